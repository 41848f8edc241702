/*
 * Implements the record dialog that edits, creates, scans and searches document records and in
 * which layouts are designed. The fixed controls are built in code, and the elements of a layout
 * file fill the main panel and the page "Weitere". Each time the elements change, afterLayoutBuilt
 * works out again the sizes, the visibility of "Weitere", the tab order and the event filters.
 * ShowModal binds the rules to a record set and a document, rebuilds the layout when the record
 * set is a new one, links the fixed controls to their fields, prepares the controls for the mode,
 * runs the dialog and unbinds. Handlers write through the rules and then refresh, while m_updating
 * keeps the controls' own refreshes from being taken as edits.
 */
#include "DBEdit.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentRecords.h"
#include "archive/FileNameMarks.h"
#include "common/widgets/FormLook.h"
#include "documents/ApplicationComboBox.h"
#include "documents/ApplicationList.h"
#include "documents/Document.h"
#include "documents/ShellIntegration.h"
#include "documents/WwwAdrDlg.h"
#include "platform/Errors.h"
#include "platform/Shell.h"
#include "platform/db/SqlRecordSet.h"
#include "properties/DBFields.h"
#include "properties/LayoutBuilder.h"
#include "properties/LayoutControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

namespace {
// The template combo rebuilds its items each time it drops down.
class TemplateComboBox : public QComboBox
{
public:
    explicit TemplateComboBox(QWidget* parent)
        : QComboBox(parent)
    {
    }
    std::function<void()> DropDown;
    // Without a DropDown hook, the list opens with the items it already has.
    void showPopup() override
    {
        if (DropDown)
            DropDown();
        QComboBox::showPopup();
    }
};

// A hint "short|long": the short part is the tool tip, the long one the status text.
void setHint(QWidget* widget, const QString& hint)
{
    // The text is split at the first bar. "Open|Opens a file" gives the tool tip "Open" and the
    // status text "Opens a file"; a hint without a bar becomes both.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    widget->setToolTip(bar < 0 ? hint : hint.left(bar));
    widget->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// Read-only edits have the colour of buttons, editable ones that of windows.
void setReadOnlyLook(QLineEdit* edit, bool readOnly)
{
    // The base colour is taken from the application palette, so the look does not depend on a
    // colour set on the edit before.
    edit->setReadOnly(readOnly);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(readOnly ? QPalette::Button : QPalette::Base));
    edit->setPalette(palette);
}

// The text is shown only when the icon is null. The button takes focus by Tab and by click.
QToolButton* squareButton(QWidget* parent, const char* name, const QIcon& icon, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    if (icon.isNull())
        button->setText(text);
    else
        button->setIcon(icon);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// The lowest right and bottom edge of an area's children, with a margin.
QSize childrenExtent(const QWidget* area, int margin)
{
    int right = 0;
    int bottom = 0;
    for (const QWidget* child : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isHidden() && IsLayoutElementName(child->objectName()))
            continue;
        right = std::max(right, child->geometry().right() + 1);
        bottom = std::max(bottom, child->geometry().bottom() + 1);
    }
    return {right + margin, bottom + margin};
}

// A null mime data, one without URLs, or only remote URLs give an empty list.
QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

// The help topic of a fixed control, as the layout elements carry theirs.
void setHelpTopic(QWidget* widget, int topic)
{
    // Kept as the dynamic property "helpTopic".
    widget->setProperty("helpTopic", topic);
}
} // namespace

TFormDBEdit::TFormDBEdit(
    TDModul& dm, const TVxDBFields& fields, TDravonelApplicationList& types, Shell& shell, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_fields(fields)
    , m_types(types)
    , m_shell(shell)
    , m_rules(dm, types, &fields)
{
    setObjectName(QStringLiteral("FormDBEdit"));
    setWindowTitle(tr("Datensatz ändern/einfügen"));
    setSizeGripEnabled(true);
    // The controls must exist before the layout below places them and before the signals further
    // down are connected.
    createMainFields();
    createPages();
    createButtons();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(PanelMainFields);
    layout->addWidget(PageControl, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(BtnReset);
    buttons->addStretch(1);
    for (QPushButton* button : {BtnOk, BtnCancel, BtnHelp})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    // The type combo is attached to the type list here and detached in the destructor. At least
    // one item is always visible.
    ApplyFormFont(*this, dm.Settings);
    AttachControl(m_types, CoBoxApplication);
    CoBoxApplication->setMaxVisibleItems(std::max(1, dm.Settings.Cfg.DropDownCount));
    // The dialog starts on "Datei". "Weitere" stays hidden until a layout gives it elements, and
    // the preview until a scan.
    PageControl->setCurrentWidget(TabShFile);
    PageControl->setTabVisible(PageControl->indexOf(TabShOther), false);
    PageControl->setTabVisible(PageControl->indexOf(TabShImagePreview), false);
    setAcceptDrops(true);
    // A change of page made while designing is undone with the tab widget's signals blocked, so
    // the undo does not call this handler again.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        // While a layout is designed, the page stays.
        if (!m_designArea || index == PageControl->indexOf(m_designPage))
            return;
        const QSignalBlocker quiet(PageControl);
        PageControl->setCurrentWidget(m_designPage);
        m_dm.dialogs().information(tr("Layoutdesigner ist aktiv, kein Seitenwechsel möglich."));
    });
    // The design size is at least 540 by 420. LoadDialogLayout goes back to it before each layout,
    // and RestoreDesignSize uses it.
    m_designSize = QSize(540, 420).expandedTo(minimumSizeHint());
    resize(m_designSize);
    setTabOrderChain();
}

TFormDBEdit::~TFormDBEdit()
{
    // Detaching pairs with the AttachControl call in the constructor.
    DetachControl(m_types, CoBoxApplication);
}

// --- building -------------------------------------------------------------------------------

void TFormDBEdit::createMainFields()
{
    // The panel the layout file fills; its fixed controls stand where the default layout puts them.
    PanelMainFields = new QWidget(this);
    // The panel has no layout manager; its controls are placed by fixed geometry, and layout
    // elements are added at their own places.
    PanelMainFields->setObjectName(QStringLiteral("PanelMainFields"));
    FieldCaptionAppl = new QLabel(tr("Dokumenttyp"), PanelMainFields);
    FieldCaptionAppl->setObjectName(QStringLiteral("FieldCaptionAppl"));
    FieldCaptionAppl->setGeometry(8, 12, 85, 16);
    CoBoxApplication = new QComboBox(PanelMainFields);
    CoBoxApplication->setObjectName(QStringLiteral("CoBoxApplication"));
    CoBoxApplication->setGeometry(100, 8, 230, 24);
    setHelpTopic(CoBoxApplication, HelpTopicForField(DocColumn::ApplName, false, false));
    FieldCaptionAppl->setBuddy(CoBoxApplication);
    BtnOptItems = new QPushButton(tr("Dokumentzuordnung"), PanelMainFields);
    BtnOptItems->setObjectName(QStringLiteral("BtnOptItems"));
    BtnOptItems->setGeometry(340, 7, 130, 26);
    BtnOptItems->setAutoDefault(false);
    connect(CoBoxApplication, &QComboBox::currentIndexChanged, this, &TFormDBEdit::CoBoxApplicationChange);
    // The format of a scanned picture stands where the type does.
    CoBoxImageFormat = new QComboBox(PanelMainFields);
    CoBoxImageFormat->setObjectName(QStringLiteral("CoBoxImageFormat"));
    // The format box takes the type combo's place. prepareShowing shows only one of the two.
    CoBoxImageFormat->setGeometry(CoBoxApplication->geometry());
    CoBoxImageFormat->addItems(TDBEditRules::ImageFormatItems());
    setHint(CoBoxImageFormat, tr("Grafikformat für das gescannte Dokument"));
    CoBoxImageFormat->hide();
    // Index changes made while the controls are refreshed are not passed to the rules.
    connect(CoBoxImageFormat, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_updating)
            m_rules.SetImageFormat(index);
    });
    connect(BtnOptItems, &QPushButton::clicked, this, &TFormDBEdit::BtnOptItemsClick);
    // The panel is at least as large as its controls reach, plus 8.
    PanelMainFields->setMinimumSize(childrenExtent(PanelMainFields, 8));
}

void TFormDBEdit::createPages()
{
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // "Datei": favourite, template and file name.
    TabShFile = new QWidget;
    TabShFile->setObjectName(QStringLiteral("TabShFile"));
    auto* fileFrame = new QGridLayout(TabShFile);
    fileFrame->setContentsMargins(12, 12, 12, 12);
    fileFrame->setHorizontalSpacing(8);
    fileFrame->setVerticalSpacing(10);
    DBCBFavorite = new QCheckBox(tr("Favorit"), TabShFile);
    DBCBFavorite->setObjectName(QStringLiteral("DBCBFavorite"));
    setHelpTopic(DBCBFavorite, HelpTopicForField(DocColumn::Favorite, false, true));
    connect(DBCBFavorite, &QCheckBox::clicked, this, &TFormDBEdit::favoriteClicked);

    FieldCaptionTemplate = new QLabel(tr("Vorlage"), TabShFile);
    FieldCaptionTemplate->setObjectName(QStringLiteral("FieldCaptionTemplate"));
    auto* templates = new TemplateComboBox(TabShFile);
    // The items are rebuilt from the rules each time the list opens.
    templates->DropDown = [this] { CoBoxTemplateDropDown(); };
    CoBoxTemplate = templates;
    CoBoxTemplate->setObjectName(QStringLiteral("CoBoxTemplate"));
    // The box is editable with NoInsert, so typed text is never added as an item;
    // CoBoxTemplateChange sends it to the rules.
    CoBoxTemplate->setEditable(true);
    CoBoxTemplate->setInsertPolicy(QComboBox::NoInsert);
    setHelpTopic(CoBoxTemplate, HelpTopicForField(DocColumn::Template, false, false));
    FieldCaptionTemplate->setBuddy(CoBoxTemplate);
    connect(CoBoxTemplate, &QComboBox::editTextChanged, this, &TFormDBEdit::CoBoxTemplateChange);
    BtnNewTemplate = squareButton(TabShFile, "BtnNewTemplate", QIcon(), QStringLiteral("+"));
    setHint(BtnNewTemplate, tr("Neue Vorlage erstellen"));
    BtnHelpTemplate = squareButton(TabShFile, "BtnHelpTemplate", QIcon(), QStringLiteral("?"));
    setHint(BtnHelpTemplate, tr("Hinweis: Neue Vorlage"));
    connect(BtnNewTemplate, &QToolButton::clicked, this, &TFormDBEdit::BtnNewTemplateClick);
    connect(BtnHelpTemplate, &QToolButton::clicked, this, &TFormDBEdit::BtnHelpTemplateClick);

    FieldCaptionFileName = new QLabel(tr("Datei"), TabShFile);
    FieldCaptionFileName->setObjectName(QStringLiteral("FieldCaptionFileName"));
    EditFileName = new QLineEdit(TabShFile);
    EditFileName->setObjectName(QStringLiteral("EditFileName"));
    FieldCaptionFileName->setBuddy(EditFileName);
    EditVxText = new QLineEdit(FileNameMarks::shownInternalDocument(), TabShFile);
    EditVxText->setObjectName(QStringLiteral("EditVxText"));
    EditVxText->setReadOnly(true);
    EditVxText->setEnabled(false);
    EditVxText->hide();
    BtnFileDlg = squareButton(TabShFile, "BtnFileDlg", QIcon(), QStringLiteral("..."));
    setHint(BtnFileDlg, tr("Durchsuchen"));
    BtnFileInfo
        = squareButton(TabShFile, "BtnFileInfo", style()->standardIcon(QStyle::SP_FileDialogInfoView), QString());
    setHint(BtnFileInfo, tr("Datei-Eigenschaften"));
    connect(BtnFileDlg, &QToolButton::clicked, this, &TFormDBEdit::BtnFileDlgClick);
    connect(BtnFileInfo, &QToolButton::clicked, this, &TFormDBEdit::BtnFileInfoClick);
    // The info button works only while the text names an existing file.
    connect(EditFileName, &QLineEdit::textChanged, this,
        [this](const QString& text) { BtnFileInfo->setEnabled(!text.isEmpty() && QFileInfo(text).isFile()); });

    // The buttons beside a control are square and as high as the control.
    const int side = std::max(CoBoxTemplate->sizeHint().height(), EditFileName->sizeHint().height());
    for (QToolButton* button : {BtnNewTemplate, BtnHelpTemplate, BtnFileDlg, BtnFileInfo})
        button->setFixedSize(side, side);
    auto* templateButtons = new QHBoxLayout;
    templateButtons->setContentsMargins(0, 0, 0, 0);
    templateButtons->setSpacing(0);
    templateButtons->addWidget(BtnNewTemplate);
    templateButtons->addWidget(BtnHelpTemplate);
    auto* fileLine = new QHBoxLayout;
    fileLine->setContentsMargins(0, 0, 0, 0);
    fileLine->setSpacing(4);
    fileLine->addWidget(EditFileName, 1);
    fileLine->addWidget(EditVxText, 1);
    fileLine->addWidget(BtnFileDlg);
    fileLine->addWidget(BtnFileInfo);

    // The rows are the favourite, the template and the file. The empty row 3 takes all extra
    // height, so the rows stay at the top.
    fileFrame->addWidget(DBCBFavorite, 0, 1, 1, 2);
    fileFrame->addWidget(FieldCaptionTemplate, 1, 0);
    fileFrame->addWidget(CoBoxTemplate, 1, 1);
    fileFrame->addLayout(templateButtons, 1, 2, Qt::AlignLeft);
    fileFrame->addWidget(FieldCaptionFileName, 2, 0);
    fileFrame->addLayout(fileLine, 2, 1, 1, 2);
    fileFrame->setColumnStretch(1, 1);
    // The fields of the page line up with those of the default main panel.
    fileFrame->setColumnMinimumWidth(0, 78);
    fileFrame->setColumnMinimumWidth(2, 2 * side);
    fileFrame->setRowStretch(3, 1);
    PageControl->addTab(TabShFile, tr("Datei"));

    // "Notizen": the last events and the notes.
    TabShNote = new QWidget;
    TabShNote->setObjectName(QStringLiteral("TabShNote"));
    auto* notes = new QGridLayout(TabShNote);
    notes->setContentsMargins(12, 12, 12, 12);
    notes->setHorizontalSpacing(8);
    notes->setVerticalSpacing(8);
    FieldCaptionLastRemark = new QLabel(tr("Letzte Ereignisse"), TabShNote);
    FieldCaptionLastRemark->setObjectName(QStringLiteral("FieldCaptionLastRemark"));
    DBEditLastRemark = new QLineEdit(TabShNote);
    DBEditLastRemark->setObjectName(QStringLiteral("DBEditLastRemark"));
    setHelpTopic(DBEditLastRemark, HelpTopicForField(DocColumn::LastRemark, false, false));
    FieldCaptionLastRemark->setBuddy(DBEditLastRemark);
    FieldCaptionNotes = new QLabel(tr("Notiz"), TabShNote);
    FieldCaptionNotes->setObjectName(QStringLiteral("FieldCaptionNotes"));
    MemoNote = new QPlainTextEdit(TabShNote);
    MemoNote->setObjectName(QStringLiteral("MemoNote"));
    // Tab leaves the memo instead of entering a tab character.
    MemoNote->setTabChangesFocus(true);
    setHelpTopic(MemoNote, HelpTopicForField(DocColumn::Notes, false, false));
    FieldCaptionNotes->setBuddy(MemoNote);
    notes->addWidget(FieldCaptionLastRemark, 0, 0);
    notes->addWidget(DBEditLastRemark, 0, 1);
    notes->addWidget(FieldCaptionNotes, 1, 0, Qt::AlignTop);
    notes->addWidget(MemoNote, 1, 1);
    notes->setRowStretch(1, 1);
    notes->setColumnMinimumWidth(0, 78);
    PageControl->addTab(TabShNote, tr("Notizen"));

    // "Bearbeitung": owner and dates, for the extended search.
    TabShEditing = new QWidget;
    TabShEditing->setObjectName(QStringLiteral("TabShEditing"));
    auto* editing = new QFormLayout(TabShEditing);
    editing->setContentsMargins(12, 12, 12, 12);
    editing->setVerticalSpacing(8);
    editing->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // The labels get no text here; prepareShowing sets it from the rules' field labels.
    auto addEditingRow
        = [&](QLabel*& label, QLineEdit*& edit, const char* labelName, const char* editName, const QString& field) {
              label = new QLabel(TabShEditing);
              label->setObjectName(QLatin1String(labelName));
              edit = new QLineEdit(TabShEditing);
              edit->setObjectName(QLatin1String(editName));
              edit->setMinimumWidth(220);
              setHelpTopic(edit, HelpTopicForField(field, false, false));
              label->setBuddy(edit);
              editing->addRow(label, edit);
          };
    addEditingRow(FieldCaptionUserName, DBEditUserName, "FieldCaptionUserName", "DBEditUserName", DocColumn::UserName);
    addEditingRow(
        FieldCaptionCreateDate, DBEditCreateDate, "FieldCaptionCreateDate", "DBEditCreateDate", DocColumn::CreateDate);
    addEditingRow(FieldCaptionEditDate, DBEditEditDate, "FieldCaptionEditDate", "DBEditEditDate", DocColumn::EditDate);
    PageControl->addTab(TabShEditing, tr("Bearbeitung"));

    // "Weitere": built from the layout file.
    TabShOther = new QWidget;
    TabShOther->setObjectName(QStringLiteral("TabShOther"));
    PageControl->addTab(TabShOther, tr("Weitere"));

    // "Bildvorschau": the scanned picture, fitted into its panel.
    TabShImagePreview = new QWidget;
    TabShImagePreview->setObjectName(QStringLiteral("TabShImagePreview"));
    auto* previewFrame = new QVBoxLayout(TabShImagePreview);
    previewFrame->setContentsMargins(8, 8, 8, 8);
    PanelImagePreview = new QWidget(TabShImagePreview);
    PanelImagePreview->setObjectName(QStringLiteral("PanelImagePreview"));
    // The filter refits the picture whenever the panel is resized or shown.
    PanelImagePreview->installEventFilter(this);
    previewFrame->addWidget(PanelImagePreview);
    ImageScanPreview = new QLabel(PanelImagePreview);
    ImageScanPreview->setObjectName(QStringLiteral("ImageScanPreview"));
    // The label's geometry decides the size at which the picture is drawn, and fitScanPreview sets
    // it.
    ImageScanPreview->setScaledContents(true);
    PageControl->addTab(TabShImagePreview, tr("Bildvorschau"));

    // The file name popup of a new document.
    PopupDocFilename = new QMenu(this);
    PopupDocFilename->setObjectName(QStringLiteral("PopupDocFilename"));
    MPopupDocFilenameAuto = PopupDocFilename->addAction(tr("Automatisch"));
    MPopupDocFilenameAuto->setObjectName(QStringLiteral("MPopupDocFilenameAuto"));
    MPopupDocFilenameAuto->setStatusTip(tr("Dateiname automatisch vergeben"));
    MPopupDocFilenameBrowse = PopupDocFilename->addAction(tr("Durchsuchen..."));
    MPopupDocFilenameBrowse->setObjectName(QStringLiteral("MPopupDocFilenameBrowse"));
    MPopupDocFilenameBrowse->setStatusTip(tr("Dateidialog öffnen"));
    connect(MPopupDocFilenameAuto, &QAction::triggered, this, [this] {
        // The rules choose the automatic name, and the refresh shows it in the file row.
        m_rules.SetAutomaticFileName();
        refreshAll();
    });
    connect(MPopupDocFilenameBrowse, &QAction::triggered, this, &TFormDBEdit::FileDialog);
}

void TFormDBEdit::createButtons()
{
    BtnReset = new QPushButton(tr("&Löschen"), this);
    BtnReset->setObjectName(QStringLiteral("BtnReset"));
    setHint(BtnReset, tr("Alle Eingabefelder löschen"));
    BtnReset->setAutoDefault(false);
    BtnOk = new QPushButton(tr("&OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    // OK is the only default button; the others have autoDefault off, so Return presses OK.
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(tr("&Abbrechen"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);
    BtnHelp = new QPushButton(tr("&Überblick"), this);
    BtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    BtnHelp->setAutoDefault(false);
    // Hidden until prepareShowing finds a HelpHandler.
    BtnHelp->hide();
    for (QPushButton* button : {BtnOk, BtnCancel, BtnHelp, BtnReset})
        button->setMinimumWidth(90);
    connect(BtnOk, &QPushButton::clicked, this, &TFormDBEdit::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnReset, &QPushButton::clicked, this, &TFormDBEdit::BtnResetClick);
    // Design mode takes precedence over search, and search over the document topic.
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        if (HelpHandler)
            HelpHandler(m_designArea                    ? kHelpTopicDesign
                    : EditMode() == TDBEditMode::Search ? kHelpTopicSearch
                                                        : kHelpTopicDocument);
    });
}

// --- the layout -----------------------------------------------------------------------------

void TFormDBEdit::LoadDialogLayout(const QString& layoutFile)
{
    // The old elements are freed first. An empty or missing layout file falls back to
    // "Default.lay" in the common folder. When that is missing too, the dialog stays without a
    // layout, and FreeDialogLayout has already adjusted it. The elements are built on the document
    // record set.
    FreeDialogLayout();
    resize(m_designSize);
    QString file = layoutFile;
    if (file.isEmpty() || !QFileInfo(file).isFile())
        file = m_dm.CommonFolder() + QStringLiteral("Default.lay");
    if (!QFileInfo(file).isFile())
        return;
    m_layout = VxLayout::ReadLayoutFile(file);
    m_hasLayout = true;
    ApplyFormSize(m_layout, this);
    buildLayout(&m_dm.AdoQueryDoc);
}

// A missing file keeps the current layout. The elements are built again on the source of the last
// build, which is null while designing.
void TFormDBEdit::ReloadDialogLayout(const QString& layoutFile)
{
    if (!QFileInfo(layoutFile).isFile())
        return;
    m_layout = VxLayout::ReadLayoutFile(layoutFile);
    m_hasLayout = true;
    buildLayout(m_layoutSource);
}

// Resizes only when the size differs from the design size.
void TFormDBEdit::RestoreDesignSize()
{
    if (size() != m_designSize)
        resize(m_designSize);
}

void TFormDBEdit::FreeDialogLayout()
{
    FreeLayoutElements(PanelMainFields);
    FreeLayoutElements(TabShOther);
    m_layout = IniFile();
    m_hasLayout = false;
    // With no source left, the next ShowModal builds the elements again.
    m_layoutSource = nullptr;
    afterLayoutBuilt();
}

void TFormDBEdit::buildLayout(SqlRecordSet* source)
{
    // The elements are freed even when there is no layout to load.
    FreeLayoutElements(PanelMainFields);
    FreeLayoutElements(TabShOther);
    m_layoutSource = source;
    if (m_hasLayout) {
        const TVxLayoutContext context = ArchiveLayoutContext(m_dm, m_fields, source);
        // The type combo's signals are blocked while the areas load, so no index change reaches
        // CoBoxApplicationChange.
        const QSignalBlocker quiet(CoBoxApplication);
        LoadLayoutArea(m_layout, PanelMainFields, context);
        LoadLayoutArea(m_layout, TabShOther, context);
    }
    afterLayoutBuilt();
}

// Runs after each build or release of elements. The new elements get their memo behaviour, minimum
// sizes, page visibility, tab order and event filters.
void TFormDBEdit::afterLayoutBuilt()
{
    for (QWidget* area : {PanelMainFields, TabShOther})
        for (QWidget* element : LayoutElements(area))
            if (auto* memo = qobject_cast<QPlainTextEdit*>(element))
                memo->setTabChangesFocus(true);
    // A button the layout made narrower than its caption keeps its left edge and shows the caption.
    if (BtnOptItems->width() < BtnOptItems->sizeHint().width())
        BtnOptItems->resize(BtnOptItems->sizeHint().width(), BtnOptItems->height());
    PanelMainFields->setMinimumSize(childrenExtent(PanelMainFields, 8));
    // "Weitere" is shown only when the layout put elements on it; otherwise its minimum size is
    // cleared.
    const bool others = !LayoutElements(TabShOther).isEmpty();
    TabShOther->setMinimumSize(others ? childrenExtent(TabShOther, 8) : QSize(0, 0));
    PageControl->setTabVisible(PageControl->indexOf(TabShOther), others);
    // The dialog grows to fit its new minimum but never shrinks here.
    resize(size().expandedTo(minimumSizeHint()));
    setTabOrderChain();
    installDropWatch();
}

void TFormDBEdit::setTabOrderChain()
{
    // Reading order: the type, the main fields, the pages, the buttons.
    QList<QWidget*> chain = {CoBoxApplication, BtnOptItems};
    // Only elements that take focus join the chain, in the order LayoutElements gives them.
    for (QWidget* element : LayoutElements(PanelMainFields))
        if (element->focusPolicy() != Qt::NoFocus)
            chain << element;
    chain << PageControl << DBCBFavorite << CoBoxTemplate << BtnNewTemplate << BtnHelpTemplate << EditFileName
          << BtnFileDlg << BtnFileInfo << DBEditLastRemark << MemoNote << DBEditUserName << DBEditCreateDate
          << DBEditEditDate;
    for (QWidget* element : LayoutElements(TabShOther))
        if (element->focusPolicy() != Qt::NoFocus)
            chain << element;
    chain << BtnReset << BtnOk << BtnCancel << BtnHelp;
    // Each control is set before the next one, so the chain follows the list.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// The dialog and each descendant get the filter, so drags and Return in any child reach
// eventFilter. It runs after every build because the elements are new widgets.
void TFormDBEdit::installDropWatch()
{
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// --- showing --------------------------------------------------------------------------------

int TFormDBEdit::ShowLayoutDesign(QWidget* area)
{
    // Other areas are refused without showing the dialog.
    if (area != PanelMainFields && area != TabShOther)
        return QDialog::Rejected;
    // No data source: the elements show nothing while the layout is designed.
    buildLayout(nullptr);
    // The title and the hidden reset button are set again by the next ShowModal.
    setWindowTitle(tr("Layout bearbeiten"));
    BtnReset->hide();
    BtnOptItems->show();
    // The type combo stands where the image format box of a scan does; the type is designed.
    CoBoxApplication->show();
    CoBoxImageFormat->hide();
    PageControl->setTabVisible(PageControl->indexOf(TabShImagePreview), false);
    PageControl->setTabVisible(PageControl->indexOf(TabShEditing), false);
    if (area == TabShOther) {
        PageControl->setTabVisible(PageControl->indexOf(TabShOther), true);
        PageControl->setCurrentWidget(TabShOther);
    } else if (!PageControl->isTabVisible(PageControl->currentIndex())) {
        PageControl->setCurrentWidget(TabShFile);
    }
    // The page shown now is the one the page lock keeps.
    m_designPage = PageControl->currentWidget();
    m_designArea = area;
    // The designer opens once exec's event loop runs. The timer checks again that design mode is
    // still on, that the dialog is visible and that a hook is set.
    QTimer::singleShot(0, this, [this] {
        if (m_designArea && isVisible() && OpenLayoutDesigner)
            OpenLayoutDesigner(m_designArea);
    });
    // Whichever way exec returns, design mode ends and sizes, page visibility and tab order are
    // worked out again for the normal elements.
    const auto leave = qScopeGuard([this] {
        m_designArea = nullptr;
        m_designPage = nullptr;
        afterLayoutBuilt();
    });
    return exec();
}

bool TFormDBEdit::ShowEdit(SqlRecordSet& records, TDravonelDocument* document)
{
    // A null document makes ShowModal create and own a temporary one.
    return ShowModal(TDBEditMode::Edit, records, document) == QDialog::Accepted;
}

bool TFormDBEdit::ShowNew(SqlRecordSet& records, TDravonelDocument& document)
{
    return ShowModal(TDBEditMode::New, records, &document) == QDialog::Accepted;
}

bool TFormDBEdit::ShowScan(SqlRecordSet& records, TDravonelDocument& document, const QImage& picture)
{
    // The picture is set and fitted before the dialog shows. The guard clears it on return, an
    // exception included.
    ImageScanPreview->setPixmap(QPixmap::fromImage(picture));
    fitScanPreview();
    const auto forget = qScopeGuard([this] { ImageScanPreview->clear(); });
    return ShowModal(TDBEditMode::Scan, records, &document) == QDialog::Accepted;
}

// Pictures are only scaled down and keep their aspect ratio. In a 400 by 300 panel, an 800 by 400
// picture becomes 400 by 200 at (0, 50), while a 200 by 100 picture keeps its size at (100, 100).
void TFormDBEdit::fitScanPreview()
{
    const QPixmap picture = ImageScanPreview->pixmap();
    // A label without a picture is shrunk to nothing.
    if (picture.isNull()) {
        ImageScanPreview->resize(0, 0);
        return;
    }
    const QSize room = PanelImagePreview->size();
    QSize fitted = picture.size();
    if (fitted.width() > room.width() || fitted.height() > room.height())
        fitted.scale(room, Qt::KeepAspectRatio);
    // Centred in its panel.
    ImageScanPreview->setGeometry(
        QRect(QPoint((room.width() - fitted.width()) / 2, (room.height() - fitted.height()) / 2), fitted));
}

std::optional<QString> TFormDBEdit::ShowExtendedSearch(SqlRecordSet& scratch)
{
    // A cancelled search gives no condition.
    if (ShowModal(TDBEditMode::Search, scratch) != QDialog::Accepted)
        return std::nullopt;
    return SearchCondition();
}

int TFormDBEdit::ShowModal(TDBEditMode mode, SqlRecordSet& records, TDravonelDocument* document)
{
    // When no document is given, one is built on the record set for this showing only.
    if (!document) {
        m_ownDocument = std::make_unique<TDravonelDocument>(m_dm, m_dm.Settings, m_shell, records);
        document = m_ownDocument.get();
    }
    m_rules.Bind(mode, records, *document);
    // The elements are built again only when the record set differs from the last one, so repeated
    // showings on the same set keep them.
    if (m_layoutSource != &records)
        buildLayout(&records);
    bindFixedControls(records);
    // Whether exec returns or throws, the rules are unbound and the document made here is
    // released.
    int result = QDialog::Rejected;
    try {
        prepareShowing();
        result = exec();
    } catch (...) {
        m_rules.Unbind();
        m_ownDocument.reset();
        throw;
    }
    m_rules.Unbind();
    m_ownDocument.reset();
    // Drops stay off between showings; prepareShowing turns them on again for Edit and New.
    m_acceptDrops = false;
    return result;
}

void TFormDBEdit::bindFixedControls(SqlRecordSet& records)
{
    const QList<QPair<QWidget*, QString>> bound = {
        {EditFileName, DocColumn::FileName},
        {DBEditLastRemark, DocColumn::LastRemark},
        {MemoNote, DocColumn::Notes},
        {DBEditUserName, DocColumn::UserName},
        {DBEditCreateDate, DocColumn::CreateDate},
        {DBEditEditDate, DocColumn::EditDate},
    };
    // Old links are deleted on each showing. A field the record set does not have leaves its
    // control unlinked.
    for (const auto& [control, field] : bound) {
        delete TVxFieldLink::Of(control);
        if (records.hasField(field))
            new TVxFieldLink(control, &records, field);
    }
}

// The order matters. The mode's defaults are in the rules before the controls are refreshed. The
// combo boxes become editable before applyFieldWidths, which can only limit a box that has a line
// edit. The type is located before TypeChanged reads it.
void TFormDBEdit::prepareShowing()
{
    const TDBEditMode mode = m_rules.Mode();
    const TDBEditFieldLabels labels = m_rules.FieldLabels();
    FieldCaptionTemplate->setText(labels.Template);
    FieldCaptionFileName->setText(labels.FileName);
    DBCBFavorite->setText(labels.Favorite);
    FieldCaptionLastRemark->setText(labels.LastRemark);
    FieldCaptionUserName->setText(labels.UserName);
    FieldCaptionCreateDate->setText(labels.CreateDate);
    FieldCaptionEditDate->setText(labels.EditDate);
    // The notes caption comes from the field's definition when there is one.
    FieldCaptionNotes->setText(
        m_fields.Find(DocColumn::Notes) ? m_fields.ShownCaptionOf(DocColumn::Notes) : tr("Notiz"));

    BtnReset->setVisible(mode == TDBEditMode::Search);
    // Without a choice lists hook the button is disabled, and its hint says so.
    BtnOptItems->setEnabled(static_cast<bool>(ChoiceListsDialog));
    setHint(BtnOptItems,
        ChoiceListsDialog ? tr("Projekt, Gruppe und Status definieren")
                          : tr("Projekt, Gruppe und Status definieren (noch nicht verfügbar)"));
    BtnHelp->setVisible(static_cast<bool>(HelpHandler));
    DBEditLastRemark->setModified(false);

    setWindowTitle(m_rules.Caption());
    const bool scan = mode == TDBEditMode::Scan;
    // A scan without a chosen format starts with the first one.
    if (scan && m_rules.ImageFormat() < 0)
        m_rules.SetImageFormat(0);
    {
        const QScopedValueRollback<bool> updating(m_updating, true);
        // The format box is set with m_updating on, so its handler does not write the index back
        // to the rules.
        CoBoxImageFormat->setCurrentIndex(scan ? m_rules.ImageFormat() : -1);
    }
    CoBoxImageFormat->setVisible(scan);
    CoBoxApplication->setVisible(!scan);
    FieldCaptionAppl->setBuddy(scan ? CoBoxImageFormat : CoBoxApplication);
    for (QWidget* control : {static_cast<QWidget*>(FieldCaptionTemplate), static_cast<QWidget*>(CoBoxTemplate)})
        control->setVisible(!scan);
    PageControl->setTabVisible(PageControl->indexOf(TabShImagePreview), scan);
    // Files can be dropped only while a record is edited or a new one made.
    m_acceptDrops = mode == TDBEditMode::Edit || mode == TDBEditMode::New;
    if (mode == TDBEditMode::Search)
        m_rules.LoadSearchDefaults();
    // Check boxes of the search know a third state: no criterion.
    DBCBFavorite->setTristate(mode == TDBEditMode::Search);
    switchChoiceListControls();
    applyFieldWidths();

    {
        // The type combo is moved to the record's type without calling CoBoxApplicationChange.
        const QScopedValueRollback<bool> updating(m_updating, true);
        m_types.Locate(m_rules.ApplName());
        CoBoxApplication->setCurrentIndex(m_types.CurrentIndex);
    }
    // The file row starts as designed; the type changes it.
    const TDBEditFileRow row = m_rules.DefaultFileRow();
    EditFileName->show();
    EditVxText->hide();
    setReadOnlyLook(EditFileName, row.readOnly);
    FieldCaptionFileName->setText(row.label);
    setHint(FieldCaptionFileName, row.hint);
    setHint(EditFileName, row.hint);
    BtnFileDlg->setEnabled(row.browseEnabled);
    m_rules.TypeChanged();
    refreshAll();

    // New records and scans open on "Datei". "Bearbeitung" is shown only in the search, and a
    // hidden current page falls back to "Datei".
    if (mode == TDBEditMode::New || scan)
        PageControl->setCurrentWidget(TabShFile);
    PageControl->setTabVisible(PageControl->indexOf(TabShEditing), mode == TDBEditMode::Search);
    if (!PageControl->isTabVisible(PageControl->currentIndex()))
        PageControl->setCurrentWidget(TabShFile);
    setTabOrderChain();
    // Focus goes to the first enabled, focusable element of the main panel that is not a label.
    // The type combo takes it instead for a new record or when no element qualifies, as long as
    // the combo is enabled.
    QWidget* first = nullptr;
    for (QWidget* element : LayoutElements(PanelMainFields))
        if (!first && element->isEnabled() && element->focusPolicy() != Qt::NoFocus && !qobject_cast<QLabel*>(element))
            first = element;
    if (CoBoxApplication->isEnabled() && (mode == TDBEditMode::New || !first))
        first = CoBoxApplication;
    if (first)
        first->setFocus();
}

void TFormDBEdit::switchChoiceListControls()
{
    // Choice-list boxes take only list values, except in the search, where part of a value does.
    const bool search = m_rules.Mode() == TDBEditMode::Search;
    for (QWidget* area : {PanelMainFields, TabShOther}) {
        for (QWidget* element : LayoutElements(area)) {
            const int type = ElementType(element);
            // Only elements of these element types are switched; the others keep their behaviour.
            if (auto* tree = qobject_cast<TVxTreeComboBox*>(element); tree && (type == 151 || type == 161)) {
                tree->SetListOnly(!search);
            } else if (auto* box = qobject_cast<QComboBox*>(element); box && (type == 131 || type == 141)) {
                // Signals are blocked so that switching editability fires no change into the
                // record.
                const QSignalBlocker quiet(box);
                box->setEditable(search);
                if (search)
                    box->setInsertPolicy(QComboBox::NoInsert);
                if (TVxFieldLink* link = TVxFieldLink::Of(box)) {
                    // A box that became editable has a new line edit; the link watches the box.
                    link->Refresh();
                }
            }
        }
    }
}

// A limit of 0 comes from an unbound dialog, a missing field or a non-text column, and it leaves
// 32767 characters.
void TFormDBEdit::applyFieldWidths()
{
    // Edits take no more characters than their text field holds.
    auto widthOf = [this](const QString& field) -> int {
        if (!m_rules.IsBound() || !m_rules.Records().hasField(field))
            return 0;
        const SqlField& f = m_rules.Records().field(field);
        return isTextKind(f.kind) ? f.size : 0;
    };
    auto limit = [&](QWidget* control, const QString& field) {
        const int width = widthOf(field);
        QLineEdit* edit = qobject_cast<QLineEdit*>(control);
        // A combo box is limited only when it is editable, since only then does it have a line
        // edit.
        if (auto* box = qobject_cast<QComboBox*>(control))
            edit = box->lineEdit();
        if (edit)
            edit->setMaxLength(width > 0 ? width : 32767);
    };
    for (QWidget* area : {PanelMainFields, TabShOther})
        for (QWidget* element : LayoutElements(area))
            if (TVxFieldLink* link = TVxFieldLink::Of(element))
                limit(element, link->FieldName());
    // The date edits and the memo are not limited.
    limit(EditFileName, DocColumn::FileName);
    limit(DBEditLastRemark, DocColumn::LastRemark);
    limit(CoBoxTemplate, DocColumn::Template);
    limit(DBEditUserName, DocColumn::UserName);
}

// --- showing the record ---------------------------------------------------------------------

void TFormDBEdit::refreshAll()
{
    // The bound controls come first, because the template text, the favourite and the file row's
    // info button read values they show.
    refreshBoundControls();
    refreshTemplateText();
    refreshFavorite();
    refreshTypeControls();
    refreshFileRow();
}

void TFormDBEdit::refreshBoundControls()
{
    // m_updating keeps the controls' change handlers from writing the values back.
    const QScopedValueRollback<bool> updating(m_updating, true);
    RefreshBoundControls(PanelMainFields);
    RefreshBoundControls(TabShOther);
    for (QWidget* control : {static_cast<QWidget*>(EditFileName), static_cast<QWidget*>(DBEditLastRemark),
             static_cast<QWidget*>(MemoNote), static_cast<QWidget*>(DBEditUserName),
             static_cast<QWidget*>(DBEditCreateDate), static_cast<QWidget*>(DBEditEditDate)})
        if (TVxFieldLink* link = TVxFieldLink::Of(control))
            link->Refresh();
}

void TFormDBEdit::refreshTypeControls()
{
    const TDBEditTypeControls controls = m_rules.TypeControls();
    CoBoxApplication->setEnabled(controls.applicationEnabled);
    // In a scan the label stands beside the format box, so it reads "Format".
    const bool typeShown = !m_rules.IsBound() || m_rules.Mode() != TDBEditMode::Scan;
    FieldCaptionAppl->setText(typeShown ? controls.typeLabel : tr("Format"));
    CoBoxTemplate->setEnabled(controls.templateEnabled);
    // The template buttons appear only beside the type and when the rules ask for them; they are
    // enabled together with the template box.
    BtnNewTemplate->setVisible(typeShown && controls.newTemplateVisible);
    BtnNewTemplate->setEnabled(controls.templateEnabled);
    BtnHelpTemplate->setVisible(typeShown && controls.helpTemplateVisible);
    BtnHelpTemplate->setEnabled(controls.templateEnabled);
}

void TFormDBEdit::refreshFileRow()
{
    // When the rules give no row, the file row stays as it is; the info button is worked out in
    // either case.
    if (const std::optional<TDBEditFileRow> row = m_rules.FileRow()) {
        EditFileName->setVisible(row->editVisible);
        EditVxText->setVisible(!row->editVisible);
        setReadOnlyLook(EditFileName, row->readOnly);
        FieldCaptionFileName->setText(row->label);
        setHint(FieldCaptionFileName, row->hint);
        setHint(EditFileName, row->hint);
        setHint(EditVxText, row->hint);
        setHelpTopic(EditFileName, row->helpTopic);
        BtnFileDlg->setEnabled(row->browseEnabled);
        TabShFile->layout()->activate(); // the label's new text gets its room now
    }
    const QString file = EditFileName->text();
    // isVisibleTo judges visibility relative to the dialog, so it also works before the dialog is
    // shown.
    BtnFileInfo->setEnabled(EditFileName->isVisibleTo(this) && !file.isEmpty() && QFileInfo(file).isFile());
}

void TFormDBEdit::refreshTemplateText()
{
    const QScopedValueRollback<bool> updating(m_updating, true);
    const QString text = GetFieldText(DocColumn::Template);
    // The text is set only when it differs, and m_updating keeps CoBoxTemplateChange from passing
    // it back.
    if (CoBoxTemplate->currentText() != text)
        CoBoxTemplate->setEditText(text);
}

void TFormDBEdit::refreshFavorite()
{
    const QScopedValueRollback<bool> updating(m_updating, true);
    if (!m_rules.IsBound() || !m_rules.Records().hasField(DocColumn::Favorite)) {
        DBCBFavorite->setEnabled(false);
        return;
    }
    DBCBFavorite->setEnabled(true);
    const QString value = m_rules.Records().text(DocColumn::Favorite);
    // An empty value in a tristate box (the search) shows no criterion. Otherwise only "T", in any
    // case, checks the box; "F" or "1" leaves it unchecked.
    if (value.isEmpty() && DBCBFavorite->isTristate())
        DBCBFavorite->setCheckState(Qt::PartiallyChecked);
    else
        DBCBFavorite->setChecked(value.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0);
}

void TFormDBEdit::favoriteClicked()
{
    // The checkbox writes only while the record set is being edited; the partial state clears the
    // field.
    if (m_updating || !m_rules.IsBound() || !m_rules.Records().isEditing())
        return;
    SqlRecordSet& records = m_rules.Records();
    switch (DBCBFavorite->checkState()) {
    case Qt::PartiallyChecked: records.clear(DocColumn::Favorite); break;
    case Qt::Checked: records.setBoolean(DocColumn::Favorite, true); break;
    case Qt::Unchecked: records.setBoolean(DocColumn::Favorite, false); break;
    }
}

// --- fields ---------------------------------------------------------------------------------

void TFormDBEdit::SetFieldText(const QString& field, const QString& text)
{
    // An unbound dialog or an unknown field ignores the call. After the write every control is
    // refreshed.
    if (!m_rules.IsBound() || !m_rules.Records().hasField(field))
        return;
    m_rules.Records().setText(field, text);
    refreshAll();
}

QString TFormDBEdit::GetFieldText(const QString& field) const
{
    // An unbound dialog, a missing field and an empty value all answer an empty text.
    if (!m_rules.IsBound() || !m_rules.Records().hasField(field))
        return {};
    return m_rules.Records().text(field);
}

// --- handlers -------------------------------------------------------------------------------

void TFormDBEdit::showProblem(const TDBEditProblem& problem)
{
    // After the message, focus goes to the control at fault; "Datei" is made current first so the
    // control can take it.
    m_dm.dialogs().error(problem.message, problem.helpTopic);
    switch (problem.focus) {
    case TDBEditProblem::Focus::Type:
        if (CoBoxApplication->isEnabled())
            CoBoxApplication->setFocus();
        break;
    case TDBEditProblem::Focus::Template:
        PageControl->setCurrentWidget(TabShFile);
        CoBoxTemplate->setFocus();
        break;
    case TDBEditProblem::Focus::FileName:
        PageControl->setCurrentWidget(TabShFile);
        EditFileName->setFocus();
        break;
    case TDBEditProblem::Focus::None: break;
    }
}

void TFormDBEdit::BtnOkClick()
{
    // In design mode OK only closes; no record is bound.
    if (m_designArea) {
        accept();
        return;
    }
    if (!m_rules.IsBound())
        return;
    try {
        // A value still being typed is written now; one the field cannot take is reported.
        CommitBoundControls(PanelMainFields);
        CommitBoundControls(TabShOther);
        if (EditMode() == TDBEditMode::Search)
            for (QLineEdit* edit : {DBEditUserName, DBEditCreateDate, DBEditEditDate})
                if (TVxFieldLink* link = TVxFieldLink::Of(edit))
                    link->Commit();
    } catch (const DxError& error) {
        m_dm.dialogs().error(error.message());
        return;
    }
    // The dialog closes only when the rules find no problem.
    if (const std::optional<TDBEditProblem> problem = m_rules.Accept()) {
        showProblem(*problem);
        return;
    }
    accept();
}

void TFormDBEdit::BtnResetClick()
{
    // Reset works only in the search and only after the user confirms.
    if (!m_rules.IsBound() || m_rules.Mode() != TDBEditMode::Search)
        return;
    if (m_dm.dialogs().message(
            Dialogs::Kind::Confirmation, tr("Alle Eingabefelder löschen?"), Dialogs::Yes | Dialogs::No)
        != Dialogs::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor even when clearing throws.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    m_rules.ClearSearchRecord();
    {
        // The combo and the type list are both cleared without calling CoBoxApplicationChange, so
        // the cleared record keeps no type.
        const QScopedValueRollback<bool> updating(m_updating, true);
        CoBoxApplication->setCurrentIndex(-1);
        m_types.CurrentIndex = -1;
    }
    m_rules.TypeChanged();
    refreshAll();
}

void TFormDBEdit::BtnOptItemsClick()
{
    // The hook answers true when the lists changed. With no hook, or false, the boxes keep their
    // items.
    if (!ChoiceListsDialog || !ChoiceListsDialog())
        return;
    // The lists changed: the boxes of this dialog show them.
    DocumentRecords& records = m_dm.Records();
    for (QWidget* area : {PanelMainFields, TabShOther})
        for (QWidget* element : LayoutElements(area)) {
            // Elements whose field has no list in memory are left alone. The list text is split at
            // LF, and empty lines are dropped.
            const int list = records.choiceListIndex(ElementField(element));
            if (list >= 0)
                SetChoiceListItems(element, records.ChoiceLists[list].split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        }
}

void TFormDBEdit::CoBoxApplicationChange(int index)
{
    // Changes made while refreshing, or while the record set is not being edited, are ignored.
    if (m_updating || !m_rules.IsBound() || !m_rules.Records().isEditing())
        return;
    m_types.CurrentIndex = index;
    m_rules.Records().setText(DocColumn::ApplName, m_types.KeyAt(index));
    m_rules.TypeChanged();
    refreshAll();
}

void TFormDBEdit::CoBoxTemplateChange(const QString& text)
{
    // Only the user's typing while the record is edited reaches the rules.
    if (m_updating || !m_rules.IsBound() || !m_rules.Records().isEditing())
        return;
    m_rules.SetTemplateText(text);
}

void TFormDBEdit::CoBoxTemplateDropDown()
{
    if (!m_rules.IsBound())
        return;
    const QScopedValueRollback<bool> updating(m_updating, true);
    // The typed text is saved before the items are cleared and put back after they are filled, so
    // opening the list does not change it.
    const QString text = CoBoxTemplate->currentText();
    const QStringList items = m_rules.TemplateItems();
    CoBoxTemplate->clear();
    CoBoxTemplate->addItems(items);
    // An empty list still shows one row.
    CoBoxTemplate->setMaxVisibleItems(items.isEmpty() ? 1 : std::max(1, m_dm.Settings.Cfg.DropDownCount));
    CoBoxTemplate->setEditText(text);
}

void TFormDBEdit::BtnNewTemplateClick()
{
    if (!m_rules.IsBound())
        return;
    const std::optional<QString> answer
        = m_dm.dialogs().inputText(tr("Neue Dokumentvorlage"), tr("Name der Vorlage"), QString());
    // A cancelled or blank name does nothing.
    if (!answer || answer->trimmed().isEmpty())
        return;
    const QString name = answer->trimmed();
    // Validity is checked before creating, so a failed creation of a valid name shows the template
    // hint.
    const bool valid = TDBEditRules::IsValidTemplateName(name);
    const std::optional<QString> file = m_rules.CreateTemplate(name);
    if (file) {
        // The new template is the document's template; its program lets the user fill it in.
        const QString fileName = QFileInfo(*file).fileName();
        // The type key's length is cut from the end of the file name: a file name of 11 characters
        // with a key of 4 leaves the first 7 as the template name.
        const QString templateName = fileName.left(fileName.size() - m_rules.ApplName().size());
        m_rules.SetTemplateText(templateName);
        refreshTemplateText();
        m_shell.open(*file);
    } else if (valid) {
        BtnHelpTemplateClick();
    }
}

void TFormDBEdit::BtnHelpTemplateClick()
{
    m_dm.dialogs().information(m_rules.TemplateHint(), TDBEditRules::kTemplateHintHelpTopic);
}

void TFormDBEdit::BtnFileInfoClick()
{
    ShowFileProperties(EditFileName->text(), m_dm.dialogs());
}

void TFormDBEdit::BtnFileDlgClick()
{
    if (!m_rules.IsBound())
        return;
    const TDBEditMode mode = m_rules.Mode();
    // A new document without a type: the file chosen first gives it its type.
    if (mode == TDBEditMode::New && m_rules.ApplName().isEmpty()) {
        FileDialog();
        return;
    }
    if (mode != TDBEditMode::Scan && m_rules.Kind() == dtkWebLink) {
        webAddressDialog();
        return;
    }
    if ((mode != TDBEditMode::New && mode != TDBEditMode::Scan)
        || GetFieldText(DocColumn::FileName) == FileNameMarks::Automatic) {
        FileDialog();
        return;
    }
    PopupDocFilename->popup(BtnFileDlg->mapToGlobal(QPoint(9, 9)));
}

void TFormDBEdit::webAddressDialog()
{
    TwwwAdrDlgForm form(m_dm.dialogs(), this);
    form.HelpHandler = HelpHandler;
    form.LabelExample->setText(tr("Beispiel") + QStringLiteral(": \"") + ProductHomePage + QLatin1Char('"'));
    const QString address = GetFieldText(DocColumn::FileName);
    // The current address is prefilled; an empty one leaves the form's own text.
    if (!address.isEmpty())
        form.EditURL->setText(address);
    // The address is written only when the form is accepted and the rules are still bound.
    if (form.exec() != QDialog::Accepted || !m_rules.IsBound())
        return;
    SetFieldText(DocColumn::FileName, form.EditURL->text());
}

void TFormDBEdit::FileDialog()
{
    if (!m_rules.IsBound())
        return;
    // The type is remembered so that a file which changes it can update the type combo.
    const QString type = m_rules.ApplName();
    const std::optional<QString> chosen = m_dm.dialogs().openFileName(m_rules.FileRequest());
    // A cancelled dialog and an empty name are both reported to the rules as a cancel. A DxError
    // is shown and logged, and the dialog stays open.
    try {
        if (!chosen || chosen->isEmpty())
            m_rules.FileDialogCancelled();
        else
            m_rules.ChooseDocumentFile(*chosen);
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(error.message());
    }
    if (m_rules.ApplName() != type) {
        showTypeOfRules();
        return;
    }
    refreshAll();
}

// The combo follows the type the rules chose without writing back through CoBoxApplicationChange.
// TypeChanged then adapts the controls to it.
void TFormDBEdit::showTypeOfRules()
{
    {
        const QScopedValueRollback<bool> updating(m_updating, true);
        m_types.Locate(m_rules.ApplName());
        CoBoxApplication->setCurrentIndex(m_types.CurrentIndex);
    }
    m_rules.TypeChanged();
    refreshAll();
}

// Only the first dropped path is used. A refused file changes nothing.
void TFormDBEdit::DropFiles(const QStringList& paths)
{
    if (!m_acceptDrops || paths.isEmpty() || !m_rules.IsBound() || !m_rules.Records().isEditing())
        return;
    const QString type = m_rules.ApplName();
    if (!m_rules.TakeDroppedFile(paths.first()))
        return;
    // A new type goes through showTypeOfRules, which calls TypeChanged itself.
    if (m_rules.ApplName() != type) {
        showTypeOfRules();
        return;
    }
    m_rules.TypeChanged();
    refreshAll();
}

namespace {
// Return in a drop-down (its list closed: an open list takes the keys itself) is meant for the dialog, not
// for the drop-down's completion of what was typed.
bool confirmsDialog(QObject* watched, QEvent* event)
{
    // Only Return or Enter without modifiers, the keypad one aside, counts. The key must go to a
    // combo box or to the line edit of one.
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (qobject_cast<QComboBox*>(watched))
        return true;
    auto* edit = qobject_cast<QLineEdit*>(watched);
    return edit && qobject_cast<QComboBox*>(edit->parentWidget());
}
} // namespace

bool TFormDBEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The key presses OK and is consumed, so the drop-down does not complete the typed text.
    if (confirmsDialog(watched, event)) {
        BtnOk->click();
        return true;
    }
    // The preview is refitted and the event still passes on.
    if (watched == PanelImagePreview && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        fitScanPreview();
        return false;
    }
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // A drag is accepted as a copy only while drops are on and it carries local files; other
        // drags go to the default handling.
        if (!m_acceptDrops || localFiles(drag->mimeData()).isEmpty())
            break;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // A drop is taken only under the same conditions; its files then go to DropFiles.
        const QStringList files = localFiles(drop->mimeData());
        if (!m_acceptDrops || files.isEmpty())
            break;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        DropFiles(files);
        return true;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormDBEdit::done(int result)
{
    // While the designer is open, OK, Cancel and Escape all beep and leave the dialog open.
    if (m_designArea && IsLayoutDesignerOpen && IsLayoutDesignerOpen()) {
        QApplication::beep();
        m_dm.dialogs().information(tr("Beenden Sie bitte zuerst den Layout-Designer."));
        return;
    }
    // The page "Bearbeitung" belongs to the search; the next time starts on "Datei".
    if (PageControl->currentWidget() == TabShEditing)
        PageControl->setCurrentWidget(TabShFile);
    QDialog::done(result);
}
