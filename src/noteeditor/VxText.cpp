/*
 * Holds the note editor window and its rich-text control. The control accepts dropped local files
 * and inserts them as RTF or as plain text. BindNote fetches the stored note, and loadText fills
 * the editor through NoteRtf and NoteTextDocument while keeping m_posted as the text to return to.
 * Post, close and export write the text back as RTF. Formatting commands and the ruler change the
 * current paragraph. selectionChanged mirrors the cursor's format into the buttons, combo boxes
 * and ruler, guarded by m_updating so those widgets do not write back. ShowModal runs a local
 * event loop, and the closed signal emitted by an accepted closeEvent ends it.
 */
#include "noteeditor/VxText.h"

#include "archive/DataMod.h"
#include "archive/DocumentRecords.h"
#include "common/FontText.h"
#include "common/widgets/FormLook.h"
#include "documents/Document.h"
#include "documents/TextConversion.h"
#include "noteeditor/NoteFiles.h"
#include "noteeditor/NoteRtf.h"
#include "noteeditor/NoteTextDocument.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "programcore/ProgramCore.h"
#include "settings/RegistryKeys.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPdfWriter>
#include <QPointer>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace {
// The settings key under which saveBarLayout stores the toolbar and dock layout and
// restoreBarLayout reads it back.
const QString kBarLayoutKey = RegistryKeys::kComponentSettings + QStringLiteral("FormVxText.MainMenu");
// Set as the helpTopic property on the editor and on every action; openHelp also sends it as the
// fragment of the help page.
constexpr int kEditorHelpTopic = 6000;
// The editor's tab stop distance and the ruler's bar spacing use this same value, so the bars line
// up with the tab stops.
constexpr int kTabDistance = 48; // half an inch

// The wait cursor for the time of a scope.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A flag set for the time of a scope.
class Raised
{
public:
    // Saves the old value and restores it on destruction rather than clearing the flag, so nested
    // scopes leave an outer raise in place.
    explicit Raised(bool& flag)
        : m_flag(flag)
        , m_before(flag)
    {
        m_flag = true;
    }
    ~Raised() { m_flag = m_before; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& m_flag;
    bool m_before;
};

QString withoutAccessKey(QString caption)
{
    // Removes the ampersands that mark access keys, so captions can serve as tooltips.
    caption.remove(QLatin1Char('&'));
    return caption;
}
} // namespace

// --- the text control ---------------------------------------------------------------------

TNoteTextEdit::TNoteTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("EditText"));
    setAcceptRichText(true);
    setTabStopDistance(kTabDistance);
    // Defaults to Qt's standard font, which an RTF without a default font would otherwise produce.
    document()->setDocumentMargin(6); // the text keeps 6 pixels off the left and right edges
    // A default-constructed NoteCharFormat gives the font name and size used for text that has no
    // font of its own.
    const NoteCharFormat standard;
    QFont font(standard.fontName);
    font.setPointSizeF(standard.pointSize);
    document()->setDefaultFont(font);
}

QFont TNoteTextEdit::NoteFont() const
{
    return document()->defaultFont();
}

bool TNoteTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    // Accepts a drag that carries at least one local file, even when the mime data has nothing
    // else the text edit could take.
    if (source->hasUrls()) {
        for (const QUrl& url : source->urls())
            if (url.isLocalFile())
                return true;
    }
    return QTextEdit::canInsertFromMimeData(source);
}

void TNoteTextEdit::insertFromMimeData(const QMimeData* source)
{
    // If the mime data holds local files, only the first one is inserted, and the other data is
    // ignored. Otherwise the default handling pastes it.
    if (source->hasUrls()) {
        for (const QUrl& url : source->urls()) {
            if (url.isLocalFile()) {
                // the first file counts
                InsertFile(url.toLocalFile());
                setFocus();
                return;
            }
        }
    }
    QTextEdit::insertFromMimeData(source);
}

bool TNoteTextEdit::InsertFile(const QString& path)
{
    if (isReadOnly())
        return false;
    QString text;
    try {
        // The file is limited to kMaxInsertedFile. A file that is too big or unreadable raises
        // DxError, which goes to Refused (if set) instead of propagating.
        text = NoteFiles::NoteTextFromFile(path, kMaxInsertedFile);
    } catch (const DxError& error) {
        if (Refused)
            Refused(error.message());
        return false;
    }
    QTextCursor cursor = textCursor();
    // The edit block makes the whole insertion a single undo step.
    cursor.beginEditBlock();
    if (const std::optional<NoteDocument> note = NoteRtf::readAny(text)) {
        // The note is built in a separate document whose default font matches the editor's, so
        // text without its own font looks the same once inserted as a fragment.
        QTextDocument inserted;
        inserted.setDefaultFont(NoteFont());
        NoteTextDocument::fromNote(*note, inserted);
        cursor.insertFragment(QTextDocumentFragment(&inserted));
    } else {
        // Text that readAny does not recognise is inserted as plain text from NoteRtf::plainText.
        cursor.insertText(NoteRtf::plainText(text));
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    return true;
}

// --- the window ---------------------------------------------------------------------------

TFormVxText::TFormVxText(ProgramCore& core, SqlRecordSet& documents, SqlRecordSet& blobs, QWidget* parent)
    : QMainWindow(parent, Qt::Window)
    , m_core(core)
    , m_dm(core.dm())
    , m_binding(core.dm(), documents, blobs)
{
    setObjectName(QStringLiteral("FormVxText"));
    // OpenNote keeps the window as a local object, so closing it must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(tr("Textverarbeitung"));
    resize(900, 560);

    EditText = new TNoteTextEdit(this);
    // Errors from files dropped into the text are shown through the program's error dialog.
    EditText->Refused = [this](const QString& message) { m_dm.dialogs().error(message); };
    EditText->setContextMenuPolicy(Qt::CustomContextMenu);
    EditText->setProperty("helpTopic", kEditorHelpTopic);
    PanelRuler = new TNoteRuler(this);
    PanelRuler->setTabDistance(kTabDistance);
    // A dropped ruler marker applies its indents to the paragraphs at the cursor.
    PanelRuler->IndentsChanged = [this](const TNoteRuler::Indents& indents) { applyIndents(indents); };

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelRuler);
    layout->addWidget(EditText);
    setCentralWidget(central);

    StatusPosition = new QLabel(this);
    StatusPosition->setObjectName(QStringLiteral("StatusPosition"));
    // The width is measured for four-digit line and column numbers, so the panel does not grow
    // while the cursor moves.
    StatusPosition->setMinimumWidth(
        StatusPosition->fontMetrics().horizontalAdvance(tr("Zeile: %1    Spalte: %2").arg(9999).arg(9999)) + 8);
    StatusModified = new QLabel(this);
    StatusModified->setObjectName(QStringLiteral("StatusModified"));
    StatusModified->setMinimumWidth(70);
    StatusHint = new QLabel(this);
    StatusHint->setObjectName(QStringLiteral("StatusHint"));
    statusBar()->addWidget(StatusPosition);
    statusBar()->addWidget(StatusModified);
    statusBar()->addWidget(StatusHint, 1);
    statusBar()->setSizeGripEnabled(true);

    createActions();
    createBars();
    applyLook();

    // Both cursor moves and format changes refresh the buttons and the ruler. copyAvailable only
    // changes the selection-dependent actions.
    connect(EditText, &QTextEdit::textChanged, this, [this] { textChanged(); });
    connect(EditText, &QTextEdit::cursorPositionChanged, this, [this] { selectionChanged(); });
    connect(EditText, &QTextEdit::currentCharFormatChanged, this, [this] { selectionChanged(); });
    connect(EditText, &QTextEdit::copyAvailable, this, [this] { UpdateStatus(); });
    connect(EditText, &QTextEdit::undoAvailable, this, [this](bool available) { ActEditUndo->setEnabled(available); });
    connect(EditText, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupEdit->popup(EditText->viewport()->mapToGlobal(at)); });
    // Paste is enabled only while the clipboard holds something the editor can paste, and it is
    // checked again whenever the clipboard changes.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { updatePaste(); });
    // Must come after createBars, because the saved state is matched to toolbars by their object
    // names.
    restoreBarLayout();
}

TFormVxText::~TFormVxText() = default;

void TFormVxText::createActions()
{
    // Builds an action. An empty hint falls back to the caption without access keys, and the same
    // text serves as tooltip, status tip and What's This text.
    auto action = [this](const char* name, const QString& caption, const QString& hint,
                      const QKeySequence& key = {}) -> QAction* {
        auto* made = new QAction(caption, this);
        made->setObjectName(QLatin1String(name));
        const QString shortHint = hint.isEmpty() ? withoutAccessKey(caption) : hint;
        made->setToolTip(shortHint);
        made->setStatusTip(shortHint);
        made->setWhatsThis(shortHint);
        made->setProperty("helpTopic", kEditorHelpTopic);
        if (!key.isEmpty())
            made->setShortcut(key);
        return made;
    };
    ActDataPost = action(
        "ActDataPost", tr("&Übernehmen"), tr("Änderungen in Datenbank speichern"), QKeySequence(Qt::CTRL | Qt::Key_S));
    ActDataPost->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    ActFileExport = action("ActFileExport", tr("&Exportieren..."), tr("Text in Datei speichern"));
    ActFileExport->setIcon(QIcon::fromTheme(QStringLiteral("document-export")));
    ActFilePrint = action("ActFilePrint", tr("&Drucken..."), tr("Text drucken"), QKeySequence(Qt::CTRL | Qt::Key_P));
    ActFilePrint->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    ActFileClose = action("ActFileClose", tr("&Schließen"), tr("Textverarbeitung verlassen"));
    ActEditUndo = action("ActEditUndo", tr("&Rückgängig"), {}, QKeySequence(Qt::CTRL | Qt::Key_Z));
    ActEditUndo->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo")));
    ActDataUndoAll = action("ActDataUndoAll", tr("Alles Rück&gängig"), tr("Alle Änderungen verwerfen"));
    ActEditCut = action("ActEditCut", tr("&Ausschneiden"), {}, QKeySequence(Qt::CTRL | Qt::Key_X));
    ActEditCut->setIcon(QIcon::fromTheme(QStringLiteral("edit-cut")));
    ActEditCopy = action("ActEditCopy", tr("&Kopieren"), {}, QKeySequence(Qt::CTRL | Qt::Key_C));
    ActEditCopy->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    ActEditPaste = action("ActEditPaste", tr("&Einfügen"), {}, QKeySequence(Qt::CTRL | Qt::Key_V));
    ActEditPaste->setIcon(QIcon::fromTheme(QStringLiteral("edit-paste")));
    ActEditDelete = action("ActEditDelete", tr("Löschen"), {});
    ActEditSelectAll = action("ActEditSelectAll", tr("&Alles markieren"), {}, QKeySequence(Qt::CTRL | Qt::Key_A));
    ActFormatFont = action("ActFormatFont", tr("&Schriftart ändern..."), {});
    ActFormatBold = action("ActFormatBold", tr("Fett"), {}, QKeySequence(Qt::CTRL | Qt::Key_B));
    ActFormatBold->setIcon(QIcon::fromTheme(QStringLiteral("format-text-bold")));
    ActFormatItalic = action("ActFormatItalic", tr("Kursiv"), {}, QKeySequence(Qt::CTRL | Qt::Key_I));
    ActFormatItalic->setIcon(QIcon::fromTheme(QStringLiteral("format-text-italic")));
    ActFormatUnderline = action("ActFormatUnderline", tr("Unterstrichen"), {}, QKeySequence(Qt::CTRL | Qt::Key_U));
    ActFormatUnderline->setIcon(QIcon::fromTheme(QStringLiteral("format-text-underline")));
    ActFormatAlignLeft = action("ActFormatAlignLeft", tr("Linksbündig"), {});
    ActFormatAlignLeft->setIcon(QIcon::fromTheme(QStringLiteral("format-justify-left")));
    ActFormatAlignJustify = action("ActFormatAlignJustify", tr("Blocksatz"), {});
    ActFormatAlignJustify->setIcon(QIcon::fromTheme(QStringLiteral("format-justify-fill")));
    ActFormatAlignRight = action("ActFormatAlignRight", tr("Rechtsbündig"), {});
    ActFormatAlignRight->setIcon(QIcon::fromTheme(QStringLiteral("format-justify-right")));
    ActFormatBullets = action("ActFormatBullets", tr("Absatzmarke"), {});
    ActFormatBullets->setIcon(QIcon::fromTheme(QStringLiteral("format-list-unordered")));
    ActHelpContents = action("ActHelpContents", tr("&Hilfethemen"), {});
    ActHelpEditor = action("ActHelpEditor", tr("&Textverarbeitung"), {});
    ActHelpContext = action("ActHelpContext", tr("&Direkthilfe"), {});
    ActHelpContext->setIcon(QIcon::fromTheme(QStringLiteral("help-contextual")));

    for (QAction* toggle : {ActFormatBold, ActFormatItalic, ActFormatUnderline, ActFormatAlignLeft,
             ActFormatAlignJustify, ActFormatAlignRight, ActFormatBullets})
        toggle->setCheckable(true);
    // The three alignment actions form an exclusive group, so exactly one is checked, except while
    // selectionChanged clears them all for centred text.
    m_alignment = new QActionGroup(this);
    m_alignment->setExclusive(true);
    for (QAction* align : {ActFormatAlignLeft, ActFormatAlignJustify, ActFormatAlignRight})
        m_alignment->addAction(align);
    // The shortcuts work while the text has the focus and the bars are hidden.
    for (QAction* command : findChildren<QAction*>())
        addAction(command);

    connect(ActDataPost, &QAction::triggered, this, [this] { ActDataPostExecute(); });
    connect(ActFileExport, &QAction::triggered, this, [this] { ActFileExportExecute(); });
    connect(ActFilePrint, &QAction::triggered, this, [this] { ActFilePrintExecute(); });
    connect(ActFileClose, &QAction::triggered, this, &QWidget::close);
    connect(ActEditUndo, &QAction::triggered, EditText, &QTextEdit::undo);
    connect(ActDataUndoAll, &QAction::triggered, this, [this] { ActDataUndoAllExecute(); });
    connect(ActEditCut, &QAction::triggered, EditText, &QTextEdit::cut);
    connect(ActEditCopy, &QAction::triggered, EditText, &QTextEdit::copy);
    connect(ActEditPaste, &QAction::triggered, EditText, &QTextEdit::paste);
    connect(ActEditDelete, &QAction::triggered, this, [this] { EditText->textCursor().removeSelectedText(); });
    connect(ActEditSelectAll, &QAction::triggered, EditText, &QTextEdit::selectAll);
    connect(ActFormatFont, &QAction::triggered, this, [this] { ActFormatFontExecute(); });
    connect(ActFormatBold, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        // Each toggle merges only the one property it sets, so the selection's other formatting
        // stays as it is.
        mergeFormat(format);
    });
    connect(ActFormatItalic, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        mergeFormat(format);
    });
    connect(ActFormatUnderline, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        mergeFormat(format);
    });
    connect(ActFormatAlignLeft, &QAction::triggered, this, [this] { applyAlignment(Qt::AlignLeft); });
    connect(ActFormatAlignJustify, &QAction::triggered, this, [this] { applyAlignment(Qt::AlignJustify); });
    connect(ActFormatAlignRight, &QAction::triggered, this, [this] { applyAlignment(Qt::AlignRight); });
    connect(ActFormatBullets, &QAction::triggered, this, [this](bool on) { toggleBullets(on); });
    connect(ActHelpContents, &QAction::triggered, this, [this] { openHelp(QString()); });
    connect(ActHelpEditor, &QAction::triggered, this, [this] { openHelp(QString::number(kEditorHelpTopic)); });
    connect(ActHelpContext, &QAction::triggered, this, [] { QWhatsThis::enterWhatsThisMode(); });

    CoBoxFontName = new QFontComboBox(this);
    CoBoxFontName->setObjectName(QStringLiteral("CoBoxFontName"));
    CoBoxFontName->setToolTip(tr("Schriftart: "));
    CoBoxFontName->setStatusTip(tr("Schriftart: "));
    CoBoxFontName->setEditable(false);
    CoBoxFontSize = new QComboBox(this);
    CoBoxFontSize->setObjectName(QStringLiteral("CoBoxFontSize"));
    CoBoxFontSize->setToolTip(tr("Schriftgrad:"));
    CoBoxFontSize->setStatusTip(tr("Schriftgrad:"));
    CoBoxFontSize->setEditable(true);
    CoBoxFontSize->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
        QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"),
        QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28"), QStringLiteral("36"),
        QStringLiteral("48"), QStringLiteral("72")});
    CoBoxFontSize->setMinimumContentsLength(3);
    // This signal also fires when selectionChanged sets the current font. In that case m_updating
    // is raised and mergeFormat ignores it, so showing a format does not apply it.
    connect(CoBoxFontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        QTextCharFormat format;
        format.setFontFamilies(QStringList{font.family()});
        mergeFormat(format);
    });
    connect(CoBoxFontSize, &QComboBox::textActivated, this, [this](const QString& text) {
        bool ok = false;
        const double size = text.toDouble(&ok);
        // Text that is not a number, or that is zero, negative or greater than 1638, is ignored.
        // The edit keeps what was typed until the next selectionChanged.
        if (!ok || size <= 0 || size > 1638)
            return;
        QTextCharFormat format;
        format.setFontPointSize(size);
        mergeFormat(format);
    });
}

void TFormVxText::createBars()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = bar->addMenu(tr("&Datei"));
    file->setObjectName(QStringLiteral("MFile"));
    file->addActions({ActDataPost, ActFileExport, ActFilePrint});
    file->addSeparator();
    file->addAction(ActFileClose);
    QMenu* edit = bar->addMenu(tr("&Bearbeiten"));
    edit->setObjectName(QStringLiteral("MEdit"));
    edit->addActions({ActEditUndo, ActDataUndoAll});
    edit->addSeparator();
    edit->addActions({ActEditCut, ActEditCopy, ActEditPaste, ActEditDelete});
    edit->addSeparator();
    edit->addAction(ActEditSelectAll);
    QMenu* format = bar->addMenu(tr("&Format"));
    format->setObjectName(QStringLiteral("MFormat"));
    format->addAction(ActFormatFont);
    format->addSeparator();
    format->addActions({ActFormatBold, ActFormatItalic, ActFormatUnderline});
    format->addSeparator();
    format->addActions({ActFormatAlignLeft, ActFormatAlignJustify, ActFormatAlignRight});
    format->addSeparator();
    format->addAction(ActFormatBullets);
    QMenu* help = bar->addMenu(tr("&Hilfe"));
    help->setObjectName(QStringLiteral("MHelp"));
    help->addActions({ActHelpContents, ActHelpEditor});
    help->addSeparator();
    help->addAction(ActHelpContext);

    // Each toolbar gets an object name, which saveState and restoreState need to identify it.
    auto toolBar = [this](const char* name, const QString& caption) {
        auto* made = addToolBar(caption);
        made->setObjectName(QLatin1String(name));
        return made;
    };
    ToolBarFile = toolBar("ToolBarFile", tr("Datei"));
    ToolBarFile->addActions({ActDataPost, ActFilePrint, ActFileExport});
    ToolBarEdit = toolBar("ToolBarEdit", tr("Bearbeiten"));
    ToolBarEdit->addActions({ActEditCut, ActEditCopy, ActEditPaste, ActEditUndo});
    ToolBarHelp = toolBar("ToolBarHelp", tr("Hilfe"));
    ToolBarHelp->addAction(ActHelpContext);
    // Puts the format toolbar on a row of its own below the others.
    addToolBarBreak();
    ToolBarFormat = toolBar("ToolBarFormat", tr("Format"));
    ToolBarFormat->addWidget(CoBoxFontName);
    ToolBarFormat->addWidget(CoBoxFontSize);
    ToolBarFormat->addSeparator();
    ToolBarFormat->addActions({ActFormatBold, ActFormatItalic, ActFormatUnderline});
    ToolBarFormat->addSeparator();
    ToolBarFormat->addActions({ActFormatAlignLeft, ActFormatAlignJustify, ActFormatAlignRight});
    ToolBarFormat->addSeparator();
    ToolBarFormat->addAction(ActFormatBullets);

    // This is the context menu that the editor's customContextMenuRequested handler pops up.
    PopupEdit = new QMenu(this);
    PopupEdit->setObjectName(QStringLiteral("PopupEdit"));
    PopupEdit->addAction(ActEditUndo);
    PopupEdit->addSeparator();
    PopupEdit->addActions({ActEditCut, ActEditCopy, ActEditPaste, ActEditDelete});
    PopupEdit->addSeparator();
    PopupEdit->addAction(ActEditSelectAll);
    PopupEdit->addSeparator();
    PopupEdit->addAction(ActFormatFont);
}

void TFormVxText::applyLook()
{
    const ProgramSettings& settings = m_dm.Settings;
    ApplyFormFont(*this, settings);
    const QList<QMenu*> menus = findChildren<QMenu*>();
    // The menu font from the settings applies only when the system font is not chosen and a font
    // text is present. It also applies to the toolbars.
    if (!settings.FormLayoutCfg.UseSystemFont && !settings.FormLayoutCfg.MenuFont.trimmed().isEmpty()) {
        FontText menuFont;
        menuFont.font = menuBar()->font();
        try {
            TextToFont(settings.FormLayoutCfg.MenuFont, menuFont);
        } catch (const ConversionError&) {
            // the fields before the faulty one apply
        }
        menuBar()->setFont(menuFont.font);
        for (QMenu* menu : menus)
            menu->setFont(menuFont.font);
        for (QToolBar* bar : {ToolBarFile, ToolBarEdit, ToolBarFormat, ToolBarHelp})
            bar->setFont(menuFont.font);
    }
    const QString picture = settings.FormLayoutCfg.MenuBckgrndImage;
    // The background picture is used only if it names an existing file.
    if (!picture.isEmpty() && QFileInfo(picture).isFile()) {
        const QString sheet = QStringLiteral("QMenu { background-image: url(\"%1\"); }").arg(picture);
        for (QMenu* menu : menus)
            menu->setStyleSheet(sheet);
    }
}

void TFormVxText::restoreBarLayout()
{
    // The layout is stored as Base64 text. If nothing is stored, the default arrangement from
    // createBars stays.
    if (const auto state = m_core.settings().user().readString(kBarLayoutKey, QStringLiteral("State")))
        restoreState(QByteArray::fromBase64(state->toLatin1()));
}

void TFormVxText::saveBarLayout()
{
    m_core.settings().user().writeString(
        kBarLayoutKey, QStringLiteral("State"), QString::fromLatin1(saveState().toBase64()));
}

// --- the note -----------------------------------------------------------------------------

void TFormVxText::BindNote()
{
    // Bind can throw DxError; OpenNote catches it and does not show the window.
    m_binding.Bind();
    loadText(m_binding.StoredText());
}

void TFormVxText::loadText(const QString& stored)
{
    // The raised flag and the blocked signals keep the text and selection handlers from reacting
    // to the load itself.
    Raised updating(m_updating);
    const QSignalBlocker blocker(EditText);
    QTextDocument* document = EditText->document();
    // With undo off, loading cannot be undone. Turning it back on starts with an empty stack, so
    // Undo is unavailable right after a load.
    document->setUndoRedoEnabled(false);
    // Notes of other programs are shown with their formatting too; like every note they are
    // written back (in our RTF) only when changed.
    if (const std::optional<NoteDocument> note = NoteRtf::readAny(stored)) {
        m_formatted = true;
        NoteTextDocument::fromNote(*note, *document);
    } else {
        // Text that is not a recognised note counts as formatted only if it is empty. Otherwise it
        // is loaded as plain text in the default note format.
        m_formatted = stored.isEmpty();
        document->clear();
        EditText->setCurrentCharFormat(NoteTextDocument::fromNoteFormat(NoteCharFormat{}));
        EditText->insertPlainText(NoteRtf::plainText(stored));
    }
    document->setUndoRedoEnabled(true);
    document->setModified(false);
    EditText->moveCursor(QTextCursor::Start);
    // m_posted is the text that Undo All returns to and that an unchanged note is exported as.
    m_posted = stored;
    m_dm.Records().NoteTextChanged = false;
    ActEditUndo->setEnabled(false);
    ActDataUndoAll->setEnabled(false);
    ActDataPost->setEnabled(false);
    // Lowered by hand before selectionChanged, which returns at once while the flag is raised. The
    // Raised destructor only runs at the end of the function.
    m_updating = false;
    selectionChanged();
}

QString TFormVxText::NoteRtfText() const
{
    // Serialises what the editor currently shows, using the editor's default font for text without
    // a font of its own.
    return NoteRtf::write(NoteTextDocument::toNote(*EditText->document(), EditText->NoteFont()));
}

bool TFormVxText::ActDataPostExecute()
{
    if (m_readOnly)
        return false;
    try {
        // An empty document is stored as an empty string rather than as RTF.
        const QString text = EditText->document()->isEmpty() ? QString() : NoteRtfText();
        m_binding.Store(text);
        // m_posted is updated only after Store succeeds, so a failed post leaves Undo All
        // returning to the last stored text.
        m_posted = text;
    } catch (const DxError& error) {
        m_dm.dialogs().error(error.message());
        return false;
    }
    EditText->document()->setModified(false);
    ActDataUndoAll->setEnabled(false);
    ActDataPost->setEnabled(false);
    UpdateStatus();
    return true;
}

void TFormVxText::ActDataUndoAllExecute()
{
    // Reloads the last stored or loaded text, which also clears the undo stack and the modified
    // state.
    loadText(m_posted);
    UpdateStatus();
}

void TFormVxText::ExportTo(const QString& path)
{
    // An unchanged note goes out as it is stored: RTF of other programs keeps its formatting.
    const bool unchanged = !EditText->document()->isModified();
    // A changed note is written as RTF freshly generated from the editor.
    NoteFiles::WriteNoteFile(unchanged ? m_posted : NoteRtfText(), path);
}

void TFormVxText::ActFileExportExecute()
{
    const std::optional<QString> path = NoteFiles::AskExportFileName(m_dm, m_binding.DocumentName());
    if (!path)
        return;
    // The wait cursor lasts until the export finishes or fails, since it is restored when this
    // scope ends.
    WaitCursor wait;
    try {
        ExportTo(*path);
    } catch (const DxError& error) {
        m_dm.dialogs().error(error.message());
    }
}

bool TFormVxText::writePdf(const QString& path)
{
    QPdfWriter writer(path);
    writer.setTitle(m_binding.DocumentName());
    writer.setCreator(QApplication::applicationName());
    QTextDocument printed;
    printed.setDefaultFont(EditText->NoteFont());
    // The print copy is built from the note again, without the editor's 6-pixel margin, so its
    // layout follows the note's own indents.
    printed.setDocumentMargin(0);
    NoteTextDocument::fromNote(NoteTextDocument::toNote(*EditText->document(), EditText->NoteFont()), printed);
    printed.print(&writer);
    QFile written(path);
    // Success is judged from the result: the PDF must exist and be non-empty.
    return written.exists() && written.size() > 0;
}

bool TFormVxText::PrintNote(const QString& printer)
{
    WaitCursor wait;
    // The temporary PDF is named after the document, or after its id if the cleaned name is empty.
    // It is deleted before and after printing, whether or not printing succeeds.
    QString name = CleanFileName(m_binding.DocumentName(), true);
    if (name.isEmpty())
        name = QString::number(m_binding.DocId());
    const QString pdf = m_dm.TempFolder() + name + QStringLiteral(".pdf");
    QFile::remove(pdf);
    // The shell prints only if the PDF was written.
    const bool printed = writePdf(pdf) && m_core.shell().print(pdf, printer);
    QFile::remove(pdf);
    if (!printed)
        m_dm.dialogs().error(tr("Die Notiz \"%1\" konnte nicht gedruckt werden.").arg(m_binding.DocumentName()));
    return printed;
}

void TFormVxText::ActFilePrintExecute()
{
    const std::optional<Dialogs::PrintChoice> choice = m_dm.dialogs().printSetup(tr("Drucken"));
    if (!choice)
        return;
    // Choosing an output file writes the PDF there and prints nothing.
    if (!choice->outputFile.isEmpty()) {
        WaitCursor wait;
        if (!writePdf(choice->outputFile))
            m_dm.dialogs().error(tr("Der Drucker konnte nicht geöffnet werden."));
        return;
    }
    // Prints at least one copy and stops at the first failure, which PrintNote has already
    // reported.
    for (int copy = 0; copy < std::max(1, choice->copies); ++copy)
        if (!PrintNote(choice->printerName))
            return;
}

// --- formatting ---------------------------------------------------------------------------

void TFormVxText::mergeFormat(const QTextCharFormat& format)
{
    // Ignored while selectionChanged is updating the controls or the editor is read-only.
    // Returning focus to the text lets typing go on at once.
    if (m_updating || m_readOnly)
        return;
    EditText->mergeCurrentCharFormat(format);
    EditText->setFocus();
}

void TFormVxText::applyAlignment(Qt::Alignment alignment)
{
    if (m_updating || m_readOnly)
        return;
    // AlignAbsolute makes left and right mean the page's left and right, even in right-to-left
    // text.
    EditText->setAlignment(alignment | Qt::AlignAbsolute);
    EditText->setFocus();
}

void TFormVxText::toggleBullets(bool on)
{
    if (m_updating || m_readOnly)
        return;
    QTextCursor cursor = EditText->textCursor();
    // The whole list change is one undo step.
    cursor.beginEditBlock();
    if (on) {
        QTextListFormat format;
        format.setStyle(QTextListFormat::ListDisc);
        cursor.createList(format);
    } else {
        QTextDocument* document = EditText->document();
        // Turning bullets off walks every block from the selection's start to its end. Each block
        // in a list is taken out of it and gets indent 0.
        QTextBlock block = document->findBlock(cursor.selectionStart());
        const QTextBlock last = document->findBlock(cursor.selectionEnd());
        // The isValid check ends the walk at the end of the document should the last block never
        // match.
        while (block.isValid()) {
            if (QTextList* list = block.textList()) {
                list->remove(block);
                QTextCursor at(block);
                QTextBlockFormat plain = at.blockFormat();
                plain.setIndent(0);
                at.setBlockFormat(plain);
            }
            if (block == last)
                break;
            block = block.next();
        }
    }
    cursor.endEditBlock();
    EditText->setFocus();
}

void TFormVxText::applyIndents(const TNoteRuler::Indents& indents)
{
    // Nothing is changed here. selectionChanged puts the ruler back on the paragraph's actual
    // indents, undoing the drag on screen.
    if (m_updating || m_readOnly) {
        selectionChanged();
        return;
    }
    QTextBlockFormat format;
    // The first line from the margin and the others from the first: the paragraph's left margin
    // is where the other lines start, the first line's offset is taken from it.
    const double pixels = NoteTextDocument::kPixelsPerPoint;
    // For example, first 36 and left 18 give a left margin of 54 pt (72 px) and a text indent of
    // -18 pt (-24 px). The first line then starts at 72 - 24 = 48 px, which is 36 pt. The left
    // margin is clamped at 0.
    format.setLeftMargin(std::max(0, indents.first + indents.left) * pixels);
    format.setTextIndent(-indents.left * pixels);
    format.setRightMargin(std::max(0, indents.right) * pixels);
    // Merging changes only the indents, and only in the blocks touched by the cursor or selection.
    EditText->textCursor().mergeBlockFormat(format);
    selectionChanged();
}

void TFormVxText::ActFormatFontExecute()
{
    if (m_updating || m_readOnly)
        return;
    const QTextCharFormat current = EditText->currentCharFormat();
    FontText font;
    font.font = EditText->NoteFont();
    // The font offered in the dialog is the current character format resolved against the editor's
    // default font. Without a colour of its own it shows the window text colour.
    const NoteCharFormat note = NoteTextDocument::toNoteFormat(current, EditText->NoteFont());
    font.font.setFamily(note.fontName);
    font.font.setPointSizeF(note.pointSize);
    font.font.setBold(note.bold);
    font.font.setItalic(note.italic);
    font.font.setUnderline(note.underline);
    font.colour = note.colour ? QColorToColour(QColor::fromRgb(*note.colour)) : Colours::clWindowText;
    const std::optional<QString> chosen = m_dm.dialogs().font(FontToText(font));
    if (!chosen)
        return;
    try {
        // If the chosen font text cannot be fully parsed, the fields read before the error still
        // apply.
        TextToFont(*chosen, font);
    } catch (const ConversionError&) {
        // the fields before the faulty one apply
    }
    QTextCharFormat format;
    format.setFontFamilies(QStringList{font.font.family()});
    if (font.font.pointSizeF() > 0)
        format.setFontPointSize(font.font.pointSizeF());
    format.setFontWeight(font.font.bold() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.font.italic());
    format.setFontUnderline(font.font.underline());
    // System, default or no colour clears the foreground, so the text follows the editor's default
    // colour instead of a fixed one.
    if (Colours::isSystemColour(font.colour) || font.colour == Colours::clDefault || font.colour == Colours::clNone)
        format.clearForeground();
    else
        format.setForeground(ColourToQColor(font.colour));
    mergeFormat(format);
}

// --- state --------------------------------------------------------------------------------

void TFormVxText::selectionChanged()
{
    if (m_updating)
        return;
    {
        // The flag stays raised while the controls are set, so signals such as the font combo's
        // change do not merge the shown format back into the text.
        Raised updating(m_updating);
        const QTextCursor cursor = EditText->textCursor();
        const QTextBlockFormat block = cursor.blockFormat();
        const double points = 1 / NoteTextDocument::kPixelsPerPoint;
        TNoteRuler::Indents indents;
        // This reverses applyIndents, truncating to whole points. For example, a left margin of 72
        // px and a text indent of -24 px give first (72 - 24) × 0.75 = 36 and left 18.
        indents.first = int((block.leftMargin() + block.textIndent()) * points);
        indents.left = int(-block.textIndent() * points);
        indents.right = int(block.rightMargin() * points);
        PanelRuler->SetIndents(indents);
        const NoteCharFormat format
            = NoteTextDocument::toNoteFormat(EditText->currentCharFormat(), EditText->NoteFont());
        ActFormatBold->setChecked(format.bold);
        ActFormatItalic->setChecked(format.italic);
        ActFormatUnderline->setChecked(format.underline);
        ActFormatBullets->setChecked(cursor.currentList() != nullptr);
        CoBoxFontSize->setCurrentText(QString::number(format.pointSize));
        CoBoxFontName->setCurrentFont(QFont(format.fontName));
        const Qt::Alignment alignment = EditText->alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignJustify)
            ActFormatAlignJustify->setChecked(true);
        else if (alignment & Qt::AlignRight)
            ActFormatAlignRight->setChecked(true);
        else if (alignment & Qt::AlignHCenter) {
            // no button for centred paragraphs
            m_alignment->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            for (QAction* align : m_alignment->actions())
                align->setChecked(false);
            m_alignment->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        } else
            ActFormatAlignLeft->setChecked(true);
    }
    UpdateStatus();
}

void TFormVxText::textChanged()
{
    if (m_updating)
        return;
    // Post and Undo All are enabled only while there is something to undo, and never when the
    // editor is read-only.
    const bool undo = EditText->document()->isUndoAvailable();
    ActEditUndo->setEnabled(undo);
    ActDataUndoAll->setEnabled(undo && !m_readOnly);
    ActDataPost->setEnabled(undo && !m_readOnly);
    UpdateStatus();
}

void TFormVxText::UpdateStatus()
{
    const QTextCursor cursor = EditText->textCursor();
    // The line as the text is shown (wrapped lines count), and the column within it.
    const QTextBlock current = cursor.block();
    int line = 0;
    // Counts the lines shown for every block above the current one, at least one per block. For
    // example, a block wrapped into three lines adds 3.
    for (QTextBlock block = EditText->document()->begin(); block.isValid() && block != current; block = block.next())
        line += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    int column = cursor.positionInBlock();
    if (QTextLayout* layout = current.layout(); layout && layout->lineCount() > 0) {
        const QTextLine shown = layout->lineForTextPosition(cursor.positionInBlock());
        if (shown.isValid()) {
            // Adds the shown line within the current block and makes the column relative to that
            // line's start. For example, position 50 on a line starting at 40 gives column 10,
            // shown as 11.
            line += shown.lineNumber();
            column -= shown.textStart();
        }
    }
    StatusPosition->setText(tr("Zeile: %1    Spalte: %2").arg(line + 1, 3).arg(column + 1, 3));
    const bool modified = EditText->document()->isModified();
    StatusModified->setText(modified ? tr("geändert") : QString());
    // Marks the note as changed for the records once the document is modified. Only loadText
    // clears the mark again.
    if (modified)
        m_dm.Records().NoteTextChanged = true;
    const bool selected = cursor.hasSelection();
    ActEditCopy->setEnabled(selected);
    ActEditCut->setEnabled(selected && !m_readOnly);
    ActEditDelete->setEnabled(selected && !m_readOnly);
}

void TFormVxText::updatePaste()
{
    ActEditPaste->setEnabled(!m_readOnly && EditText->canPaste());
}

void TFormVxText::openHelp(const QString& topic)
{
    // A ShowHelp callback, if set, takes over. Otherwise the help file opens in the shell, with
    // the topic as the page fragment, or with no fragment for the contents.
    if (ShowHelp) {
        ShowHelp(topic);
        return;
    }
    QUrl page = QUrl::fromLocalFile(m_dm.HelpFile());
    if (!topic.isEmpty())
        page.setFragment(topic);
    m_core.shell().open(page.toString());
}

// --- showing and closing ------------------------------------------------------------------

void TFormVxText::ShowModal(bool readOnly)
{
    m_readOnly = readOnly;
    EditText->setReadOnly(readOnly);
    // Read-only mode only disables these commands; it does not re-enable them.
    for (QAction* command : {ActDataPost, ActDataUndoAll, ActFormatFont, ActFormatBold, ActFormatItalic,
             ActFormatUnderline, ActFormatAlignLeft, ActFormatAlignJustify, ActFormatAlignRight, ActFormatBullets})
        if (readOnly)
            command->setEnabled(false);
    CoBoxFontName->setEnabled(!readOnly);
    CoBoxFontSize->setEnabled(!readOnly);
    PanelRuler->setEnabled(!readOnly);
    setWindowTitle(m_binding.DocumentName() + QStringLiteral(" - ") + tr("Textverarbeitung"));
    setWindowModality(Qt::ApplicationModal);
    UpdateStatus();
    updatePaste();
    // The local loop blocks until closed is emitted, which happens only when closeEvent accepts.
    // The call therefore returns after the window has closed.
    QEventLoop loop;
    connect(this, &TFormVxText::closed, &loop, &QEventLoop::quit);
    show();
    EditText->setFocus();
    loop.exec();
}

bool TFormVxText::event(QEvent* event)
{
    // The hints of the commands show in the status bar's last panel.
    if (event->type() == QEvent::StatusTip) {
        StatusHint->setText(static_cast<QStatusTipEvent*>(event)->tip());
        // Handling the event here shows each hint in its own panel, instead of letting the main
        // window show it as a temporary status bar message.
        return true;
    }
    return QMainWindow::event(event);
}

void TFormVxText::closeEvent(QCloseEvent* event)
{
    // Closing a changed, writable note stores it first, just as Post does.
    if (EditText->document()->isModified() && !m_readOnly) {
        QString failure;
        try {
            const QString text = EditText->document()->isEmpty() ? QString() : NoteRtfText();
            m_binding.Store(text);
            m_posted = text;
            EditText->document()->setModified(false);
        } catch (const DxError& error) {
            failure = error.message();
        }
        if (!failure.isEmpty()) {
            m_dm.LogQuietly(failure);
            // If storing fails, the error is logged and the user chooses. Anything other than Yes
            // keeps the window open and skips the closed signal.
            if (m_dm.dialogs().message(Dialogs::Kind::Error,
                    tr("Daten konnten nicht gespeichert werden! Fenster trotzdem schließen?"),
                    Dialogs::Yes | Dialogs::No)
                != Dialogs::Yes) {
                event->ignore();
                return;
            }
        }
    }
    // The bar layout is saved and closed is emitted only when the close is accepted.
    saveBarLayout();
    event->accept();
    Q_EMIT closed();
}

// --- the document object's verbs ----------------------------------------------------------

void OpenNote(ProgramCore& core, SqlRecordSet& documents, SqlRecordSet& blobs, const QString& verb, bool readOnly,
    QWidget* parent, const QString& printer)
{
    // The window lives only for this call. Both printing and ShowModal finish before it is
    // destroyed.
    TFormVxText editor(core, documents, blobs, parent);
    try {
        editor.BindNote();
    } catch (const DxError& error) {
        core.dm().ShowErrorAndLog(error.message());
        return;
    }
    // The print verb, in any case, prints the note without showing the window. Every other verb
    // opens the editor.
    if (verb.compare(QLatin1String("print"), Qt::CaseInsensitive) == 0)
        editor.PrintNote(printer);
    else
        editor.ShowModal(readOnly);
}

void InstallNoteEditor(ProgramCore& core, QWidget* parent)
{
    // The QPointer becomes null if the parent is deleted, so later verbs open the editor without a
    // parent. The core is captured by reference and must outlive the handler.
    QPointer<QWidget> owner(parent);
    TDravonelDocument::setNoteVerbHandler(
        [&core, owner](TDravonelDocument& document, const QString& verb, const QString& printer) {
            // A document without its own blob dataset uses the shared blob query. Notes opened
            // this way are never read-only.
            SqlRecordSet& blobs = document.BlobDataset ? *document.BlobDataset : core.dm().AdoQueryBlobs;
            OpenNote(core, document.Dataset, blobs, verb, false, owner.data(), printer);
        });
}
