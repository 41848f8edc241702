/*
 * Shows the system information window: a category tree on the left, the selected page's text on
 * the right, and tool bar actions to close, save the text and print it. The constructor fills the
 * tree. The first show places the window and selects the first node, and every change of the
 * current node rebuilds that page through TSysInfoPages. While a page is built, a wait label
 * covers the text, and a re-entrancy flag turns further choices into one more build. Ctrl+A on the
 * tree adds the developer node once.
 */
#include "infowindows/VxSysInfo.h"

#include "archive/DataMod.h"
#include "common/FontText.h"
#include "common/Helpers.h"
#include "common/widgets/FormLook.h"
#include "infowindows/TextPrinting.h"
#include "infowindows/TextWindow.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/SpecialFolders.h"
#include "programcore/ProgramCore.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The wait cursor for the time of a scope.
class WaitCursor
{
public:
    // The cursor is restored in the destructor, so it is also restored when a build or print
    // throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The tree items store the page enum as an int under this role.
constexpr int kPageRole = Qt::UserRole + 1;
} // namespace

TFormVxSysInfo::TFormVxSysInfo(ProgramCore& core, QWidget* parent)
    : QDialog(parent)
    , m_core(core)
    , m_pages(core)
{
    setObjectName(QStringLiteral("FormVxSysInfo"));
    setWindowTitle(tr("System-Informationen"));
    setSizeGripEnabled(true);
    const ProgramSettings& settings = core.dm().Settings;
    ApplyFormFont(*this, settings);

    ToolBarFile = new QToolBar(tr("Datei"), this);
    ToolBarFile->setObjectName(QStringLiteral("ToolBarFile"));
    ToolBarFile->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Creates one text-only tool bar action with the same hint as tool tip and status tip, plus a
    // help topic number.
    auto action = [this](const char* name, const QString& caption, const QString& hint, int helpTopic) {
        auto* made = ToolBarFile->addAction(caption);
        made->setIconText(caption); // the bar shows the caption as written, "..." included
        made->setObjectName(QLatin1String(name));
        made->setToolTip(hint);
        made->setStatusTip(hint);
        made->setProperty("helpTopic", helpTopic);
        return made;
    };
    ActFileClose = action("ActFileClose", tr("Schließen"), tr("Schließen"), 103);
    ActFileSaveAs = action("ActFileSaveAs", tr("Speichern unter..."), tr("In Datei speichern"), 6002);
    ActFilePrint = action("ActFilePrint", tr("Drucken..."), tr("Drucken"), 6003);
    ActContextHelp = action("ActContextHelp", tr("Direkthilfe"), tr("Direkthilfe"), 0);
    // The context help action is created but kept hidden.
    ActContextHelp->setVisible(false);
    connect(ActFileClose, &QAction::triggered, this, &QDialog::reject);
    connect(ActFileSaveAs, &QAction::triggered, this, &TFormVxSysInfo::ActFileSaveAsExecute);
    connect(ActFilePrint, &QAction::triggered, this, &TFormVxSysInfo::ActFilePrintExecute);
    // The bar's font follows the menu font unless the system font is used.
    if (!settings.FormLayoutCfg.UseSystemFont && !settings.FormLayoutCfg.MenuFont.trimmed().isEmpty()) {
        // menuFont starts from the bar's current font, so fields the text does not give keep their
        // values. If TextToFont throws part way, the fields it already set are kept.
        FontText menuFont;
        menuFont.font = ToolBarFile->font();
        try {
            TextToFont(settings.FormLayoutCfg.MenuFont, menuFont);
        } catch (const ConversionError&) {
            // the fields before the faulty one apply
        }
        ToolBarFile->setFont(menuFont.font);
    }

    TreeViewCategory = new QTreeWidget(this);
    TreeViewCategory->setObjectName(QStringLiteral("TreeViewCategory"));
    TreeViewCategory->setHeaderHidden(true);
    TreeViewCategory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeViewCategory->setProperty("helpTopic", 1900);
    // The selection shows also while the tree has no focus.
    QPalette palette = TreeViewCategory->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    TreeViewCategory->setPalette(palette);
    // The filter catches Ctrl+A on the tree; see eventFilter.
    TreeViewCategory->installEventFilter(this);

    InfoMemo = new QPlainTextEdit(this);
    InfoMemo->setObjectName(QStringLiteral("InfoMemo"));
    InfoMemo->setReadOnly(true);
    InfoMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    // The text font is never smaller than 10 points, even when the form font is smaller.
    courier.setPointSize(std::max(10, font().pointSize()));
    InfoMemo->setFont(courier);
    InfoMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    InfoMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    LabelWait = new QLabel(tr("bitte warten..."), this);
    LabelWait->setObjectName(QStringLiteral("LabelWait"));
    LabelWait->setAlignment(Qt::AlignCenter);
    // The stack holds the memo and the wait label; setTextAreaVisible switches between them.
    PanelText = new QStackedWidget(this);
    PanelText->addWidget(InfoMemo);
    PanelText->addWidget(LabelWait);

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setHandleWidth(3);
    Splitter->addWidget(TreeViewCategory);
    Splitter->addWidget(PanelText);
    // Only the text side grows with the window, and the tree side cannot be collapsed.
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({170, 600});
    Splitter->setCollapsible(0, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBarFile);
    layout->addWidget(Splitter);

    buildTree();
    connect(TreeViewCategory, &QTreeWidget::currentItemChanged, this, [this] { ShowSelectedPage(); });
}

void TFormVxSysInfo::buildTree()
{
    QTreeWidgetItem* parent = nullptr;
    for (const TSysInfoCategory& category : TSysInfoPages::Categories()) {
        QTreeWidgetItem* item = nullptr;
        // A level 1 category hangs under the latest top-level item. One with no earlier top-level
        // item becomes top-level itself and then serves as parent.
        if (category.level > 0 && parent) {
            item = new QTreeWidgetItem(parent);
        } else {
            item = new QTreeWidgetItem(TreeViewCategory);
            parent = item;
        }
        item->setText(0, CapitaliseFirst(category.text));
        item->setData(0, kPageRole, int(category.page));
    }
}

void TFormVxSysInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placing and the first selection happen only on the first show; later shows keep the size and
    // selection.
    if (m_placed)
        return;
    m_placed = true;
    WaitCursor wait;
    TreeViewCategory->expandAll();
    TFormTextWindow::PlaceOnScreen(*this);
    // The text side gets the width minus the tree's 170 pixels and the 3-pixel handle, but at
    // least 1.
    Splitter->setSizes({170, std::max(1, width() - 173)});
    // currentItemChanged fires only on an actual change, so when the first node is already current
    // the page is built directly.
    if (TreeViewCategory->currentItem() == TreeViewCategory->topLevelItem(0))
        ShowSelectedPage();
    else
        TreeViewCategory->setCurrentItem(TreeViewCategory->topLevelItem(0));
}

TSysInfoPage TFormVxSysInfo::selectedPage() const
{
    const QTreeWidgetItem* item = TreeViewCategory->currentItem();
    // With no current item, the General page is built.
    return item ? TSysInfoPage(item->data(0, kPageRole).toInt()) : TSysInfoPage::General;
}

void TFormVxSysInfo::setTextAreaVisible(bool visible)
{
    PanelText->setCurrentWidget(visible ? static_cast<QWidget*>(InfoMemo) : LabelWait);
}

void TFormVxSysInfo::ShowSelectedPage()
{
    // A choice made while a page is built (the events run once below) builds again afterwards.
    if (m_building) {
        m_buildAgain = true;
        return;
    }
    m_building = true;
    // Each pass builds the page that is selected at that moment. A choice that arrives during
    // processEvents only sets m_buildAgain, and the loop runs once more instead of nesting builds.
    do {
        m_buildAgain = false;
        WaitCursor wait;
        setTextAreaVisible(false);
        // Lets the wait label paint while user input stays queued.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        TInfoLines lines;
        try {
            m_pages.Build(selectedPage(), lines);
        } catch (const DxError& error) {
            m_core.dm().ShowErrorAndLog(error.message());
        }
        InfoMemo->setPlainText(lines.lines().join(QLatin1Char('\n')));
        setTextAreaVisible(true);
    } while (m_buildAgain);
    m_building = false;
}

void TFormVxSysInfo::AddDeveloperNode()
{
    const int count = TreeViewCategory->topLevelItemCount();
    const TSysInfoCategory developer = TSysInfoPages::DeveloperCategory();
    const QTreeWidgetItem* last = count > 0 ? TreeViewCategory->topLevelItem(count - 1) : nullptr;
    // Only a last top-level node with the developer text stops the add, so repeated Ctrl+A adds a
    // single node.
    if (last && last->text(0) == developer.text)
        return;
    auto* item = new QTreeWidgetItem(TreeViewCategory);
    item->setText(0, developer.text);
    item->setData(0, kPageRole, int(developer.page));
}

bool TFormVxSysInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TreeViewCategory && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
            AddDeveloperNode();
            // Consuming the key keeps the tree from also acting on Ctrl+A.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QStringList TFormVxSysInfo::InfoLines() const
{
    // Saving and printing both use the text as shown, split back into lines.
    return InfoMemo->toPlainText().split(QLatin1Char('\n'));
}

void TFormVxSysInfo::ActFileSaveAsExecute()
{
    Dialogs::FileRequest request;
    request.title = tr("Datei speichern");
    request.folder = SpecialFolders::personalDocuments();
    request.filters = {{tr("Textdatei (*.txt)"), QStringLiteral("*.txt")}};
    request.defaultSuffix = QStringLiteral("txt");
    Dialogs& dialogs = m_core.dm().dialogs();
    const std::optional<QString> path = dialogs.saveFileName(request);
    // Cancelling the file dialog writes nothing.
    if (!path)
        return;
    QString text;
    for (const QString& line : InfoLines())
        text += line + QStringLiteral("\r\n");
    if (!FileOperations::writeFileAtomically(*path, text.toUtf8()))
        dialogs.error(tr("Die Datei \"%1\" konnte nicht gespeichert werden.").arg(*path));
}

void TFormVxSysInfo::ActFilePrintExecute()
{
    Dialogs& dialogs = m_core.dm().dialogs();
    const std::optional<Dialogs::PrintChoice> choice = dialogs.printSetup(tr("Drucken"));
    if (!choice)
        return;
    // Repaints the window before the wait cursor and the printing begin.
    repaint();
    WaitCursor wait;
    QPrinter printer;
    // An empty printer name keeps QPrinter's default printer. An output file switches to PDF
    // output into that file.
    if (!choice->printerName.isEmpty())
        printer.setPrinterName(choice->printerName);
    if (!choice->outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice->outputFile);
    }
    printer.setCopyCount(choice->copies);
    printer.setDocName(windowTitle());
    // Prints in the memo's own font, so the printout keeps the on-screen columns.
    if (!PrintTextLines(printer, InfoMemo->font(), InfoLines()))
        dialogs.error(tr("Der Drucker konnte nicht geöffnet werden."));
}
