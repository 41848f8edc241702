/*
 * Builds and runs the program's settings dialog. A category tree on the left picks a page of a
 * stacked widget on the right, and each node's page is its position in a top-down walk of the
 * tree, children included. On a show the program itself asks for, FormShow copies the stored
 * settings into the controls through OptionsRules::ReadValues. ApplyChanges collects them again
 * with values() and first writes the watched folders, then the other settings, then the marks of
 * the document types. The watched folders are edited in a list held in memory, where m_watchShown
 * names the entry the group box shows. Changes to the full-text index only set a flag, and done()
 * uses it to offer a rebuild of the index when the dialog closes.
 */
#include "options/Optionen.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentRecords.h"
#include "common/FontText.h"
#include "common/widgets/FormLook.h"
#include "documents/ApplicationCheckListBox.h"
#include "documents/ApplicationList.h"
#include "documents/ShellIntegration.h"
#include "documents/TextConversion.h"
#include "fulltext/FtiThread.h"
#include "infowindows/ErrorLog.h"
#include "infowindows/TextWindow.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Registry.h"
#include "programcore/ProgramCore.h"
#include "properties/DBFields.h"
#include "settings/ProgramLanguage.h"
#include "settings/RegistryKeys.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Help topic numbers. Messages below pass them with their Help button, and the full-text overview
// uses one as the anchor in the help file.
constexpr int kHelpArchiveMissing = 1911;
constexpr int kHelpRebuild = 4524;
constexpr int kHelpIndexDateField = 8003;
constexpr int kHelpFullTextOverview = 4505;

// A line of a page: a label above or beside its control.
QWidget* row(QWidget* parent, const QList<QWidget*>& widgets, bool stretch = true)
{
    // The holder owns the row, because addWidget reparents each widget into it. The zero margins
    // keep the row flush with the page's other controls, and the stretch pushes the controls to
    // the left.
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    if (stretch)
        layout->addStretch();
    return holder;
}

// The bold heading comes first on the page; callers append their controls below it and finish with
// a stretch.
QVBoxLayout* pageLayout(QWidget* page, const QString& title)
{
    auto* layout = new QVBoxLayout(page);
    auto* heading = new QLabel(title, page);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    return layout;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption)
{
    // The object name is set here, as every control of the dialog gets one.
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// A font as the font dialog exchanges it (Qt's own text, or the program's font text).
FontText fontFromText(const QString& text, const FontText& base = {})
{
    // The result starts as base, so whatever the text does not set keeps the base's value. Text
    // with nine or more commas is tried first as QFont::toString output, for example
    // "Arial,10,-1,5,50,0,0,0,0,0". Anything else, or text QFont cannot read, goes to the
    // program's TextToFont. A ConversionError is swallowed, so unreadable text still yields a font
    // built on base.
    FontText font = base;
    QFont qtFont;
    if (text.count(QLatin1Char(',')) >= 9 && qtFont.fromString(text)) {
        font.font = qtFont;
        return font;
    }
    try {
        TextToFont(text, font);
    } catch (const ConversionError&) {
    }
    return font;
}
} // namespace

// Each item keeps the stored choice as its data, and only the automatic entry's caption is
// translated. The answer is true only for three or more entries; otherwise the caller hides the
// box and its label.
bool FillLanguageBox(QComboBox& box, const QString& programFolder)
{
    box.clear();
    for (const QString& choice : ProgramLanguage::choices(ProgramLanguage::translationsFolder(programFolder)))
        box.addItem(choice == QLatin1String(ProgramLanguage::kAutomatic)
                ? QCoreApplication::translate("TFormOptions", "[automatisch]")
                : choice,
            choice);
    return box.count() > 2;
}

TFormOptions::TFormOptions(ProgramCore& core, QWidget* parent)
    : QDialog(parent)
    , m_core(core)
    , m_dm(core.dm())
{
    // The bar settings are loaded before the pages are built, so ReadValues and Apply can use them
    // later.
    setObjectName(QStringLiteral("FormOptions"));
    setWindowTitle(tr("Einstellungen"));
    m_bars.Load(core.settings().user());

    TreeCategories = new QTreeWidget(this);
    TreeCategories->setObjectName(QStringLiteral("TreeCategories"));
    TreeCategories->setHeaderHidden(true);
    TreeCategories->setFixedWidth(150);
    // The nodes, read top-down with children, are Allgemein, Ansicht, Menüs, Dokumenttyp,
    // Optimieren, Volltextindex and Ablage, which gives positions 0 to 6.
    auto* general = new QTreeWidgetItem(TreeCategories, {tr("Allgemein")});
    auto* view = new QTreeWidgetItem(TreeCategories, {tr("Ansicht")});
    new QTreeWidgetItem(view, {tr("Menüs")});
    new QTreeWidgetItem(TreeCategories, {tr("Dokumenttyp")});
    new QTreeWidgetItem(TreeCategories, {tr("Optimieren")});
    new QTreeWidgetItem(TreeCategories, {tr("Volltextindex")});
    new QTreeWidgetItem(TreeCategories, {tr("Ablage")});
    TreeCategories->expandAll();
    TreeCategories->setCurrentItem(general);

    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The pages must be added in the tree's top-down order, because the handler below maps a
    // node's position straight to a page index.
    PageControl->addWidget(createMainPage());
    PageControl->addWidget(createViewPage());
    PageControl->addWidget(createMenusPage());
    PageControl->addWidget(createApplicationsPage());
    PageControl->addWidget(createOptimisePage());
    PageControl->addWidget(createFullTextPage());
    PageControl->addWidget(createWatchPage());
    connect(TreeCategories, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // A node's page is its position in the tree, counted from the top with the children.
        int position = 0;
        // For example, choosing "Menüs" walks Allgemein (0) and Ansicht (1) and stops on Menüs at
        // 2, which shows the menus page. An item that is not found, such as null while the tree
        // clears, runs position up to 7. That is not below the page count of 7, so the page stays.
        for (QTreeWidgetItemIterator it(TreeCategories); *it; ++it, ++position)
            if (*it == item)
                break;
        if (position < PageControl->count())
            PageControl->setCurrentIndex(position);
    });

    BtnOk = new QPushButton(tr("&OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnApply = new QPushButton(tr("&Übernehmen"), this);
    BtnApply->setObjectName(QStringLiteral("BtnApply"));
    BtnCancel = new QPushButton(tr("&Abbrechen"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(BtnOk, &QPushButton::clicked, this, &TFormOptions::BtnOkClick);
    connect(BtnApply, &QPushButton::clicked, this, &TFormOptions::BtnApplyClick);
    // Cancel goes through QDialog::reject, which calls the overridden done(), so a rebuild of the
    // index can also be offered on Cancel.
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* body = new QHBoxLayout;
    body->addWidget(TreeCategories);
    body->addWidget(PageControl, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnApply);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(620, 420);

    // The application list shows the desktop's file types with the document types marked.
    fillMarks();
    // The form font is applied only after every control exists, so it reaches all of them.
    if (!m_dm.Settings.FormLayoutCfg.UseSystemFont)
        ApplyFormFont(*this, m_dm.Settings);
}

TFormOptions::~TFormOptions() = default;

QToolButton* TFormOptions::browseButton(QLineEdit* edit)
{
    // The button shares the edit's parent, so the edit must already be parented. Its side equals
    // the edit's preferred height, which makes the button square and level with the edit.
    auto* button = new QToolButton(edit->parentWidget());
    button->setText(QStringLiteral("..."));
    const int side = edit->sizeHint().height();
    button->setFixedSize(side, side);
    return button;
}

QWidget* TFormOptions::createMainPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabShMain"));
    QVBoxLayout* layout = pageLayout(page, tr("Allgemein"));
    auto* archive = new QGroupBox(tr("Standardarchiv"), page);
    auto* archiveLayout = new QVBoxLayout(archive);
    EditDocDatabase = new QLineEdit(archive);
    EditDocDatabase->setObjectName(QStringLiteral("EditDocDatabase"));
    BtnDocDatabase = browseButton(EditDocDatabase);
    BtnDocDatabase->setObjectName(QStringLiteral("BtnDocDatabase"));
    auto* archiveRow = new QHBoxLayout;
    archiveRow->addWidget(EditDocDatabase);
    // AlignTop keeps the button on the edit's line when the row grows taller than the edit.
    archiveRow->addWidget(BtnDocDatabase, 0, Qt::AlignTop);
    archiveLayout->addLayout(archiveRow);
    CBOpenLastDB = checkBox(archive, "CBOpenLastDB", tr("Beim Start das zuletzt geöffnete Archiv laden"));
    archiveLayout->addWidget(CBOpenLastDB);
    layout->addWidget(archive);

    auto* programs = new QGroupBox(tr("Anwendungen"), page);
    auto* programsLayout = new QVBoxLayout(programs);
    CBApplMaximize = checkBox(programs, "CBApplMaximize", tr("Anwendungen maximiert öffnen"));
    programsLayout->addWidget(CBApplMaximize);
    programsLayout->addWidget(new QLabel(tr("Vorschauprogramm"), programs));
    EditPreviewExe = new QLineEdit(programs);
    EditPreviewExe->setObjectName(QStringLiteral("EditPreviewExe"));
    BtnPreviewExe = browseButton(EditPreviewExe);
    BtnPreviewExe->setObjectName(QStringLiteral("BtnPreviewExe"));
    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(EditPreviewExe);
    previewRow->addWidget(BtnPreviewExe, 0, Qt::AlignTop);
    programsLayout->addLayout(previewRow);
    layout->addWidget(programs);

    BtnOpenErrorLog = new QPushButton(tr("&Logdatei"), page);
    BtnOpenErrorLog->setObjectName(QStringLiteral("BtnOpenErrorLog"));
    layout->addWidget(row(page, {BtnOpenErrorLog}));
    layout->addStretch();

    connect(BtnDocDatabase, &QToolButton::clicked, this, &TFormOptions::browseDocDatabase);
    connect(BtnPreviewExe, &QToolButton::clicked, this, &TFormOptions::browsePreviewExe);
    connect(BtnOpenErrorLog, &QPushButton::clicked, this, &TFormOptions::BtnOpenErrorLogClick);
    return page;
}

QWidget* TFormOptions::createViewPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabShView"));
    QVBoxLayout* layout = pageLayout(page, tr("Ansicht"));
    CBXPVisualStyle = checkBox(page, "CBXPVisualStyle", tr("Modernen Windows XP-Stil verwenden"));
    layout->addWidget(CBXPVisualStyle);

    auto* fonts = new QGroupBox(tr("Schriftarten"), page);
    auto* fontsLayout = new QGridLayout(fonts);
    CBSystemFont = checkBox(fonts, "CBSystemFont", tr("&Standard-Systemschrift verwenden"));
    fontsLayout->addWidget(CBSystemFont, 0, 0, 1, 3);
    LabelMenuFont = new QLabel(tr("Menüs"), fonts);
    // The font edits are read-only. Their text changes only through the browse buttons, which
    // write it in the program's font text form.
    EditMenuFont = new QLineEdit(fonts);
    EditMenuFont->setObjectName(QStringLiteral("EditMenuFont"));
    EditMenuFont->setReadOnly(true);
    BtnMenuFont = browseButton(EditMenuFont);
    BtnMenuFont->setObjectName(QStringLiteral("BtnMenuFont"));
    LabelFormFont = new QLabel(tr("Fenster"), fonts);
    EditFormFont = new QLineEdit(fonts);
    EditFormFont->setObjectName(QStringLiteral("EditFormFont"));
    EditFormFont->setReadOnly(true);
    BtnFormFont = browseButton(EditFormFont);
    BtnFormFont->setObjectName(QStringLiteral("BtnFormFont"));
    fontsLayout->addWidget(LabelMenuFont, 1, 0);
    fontsLayout->addWidget(EditMenuFont, 1, 1);
    fontsLayout->addWidget(BtnMenuFont, 1, 2, Qt::AlignTop);
    fontsLayout->addWidget(LabelFormFont, 2, 0);
    fontsLayout->addWidget(EditFormFont, 2, 1);
    fontsLayout->addWidget(BtnFormFont, 2, 2, Qt::AlignTop);
    layout->addWidget(fonts);

    CBShowTooltips = checkBox(page, "CBShowTooltips", tr("&Kurzhilfe auf Symbolleisten anzeigen"));
    layout->addWidget(CBShowTooltips);
    EditDropdownCount = new QLineEdit(page);
    EditDropdownCount->setObjectName(QStringLiteral("EditDropdownCount"));
    EditDropdownCount->setFixedWidth(40);
    layout->addWidget(row(
        page, {new QLabel(tr("Auswahllisten:"), page), EditDropdownCount, new QLabel(tr("sichtbare Zeilen"), page)}));
    CoBoxLanguage = new QComboBox(page);
    CoBoxLanguage->setObjectName(QStringLiteral("CoBoxLanguage"));
    // The language box is filled before it is shown, because its entry count decides whether it
    // and its label stay visible.
    const bool languagesToChoose = FillLanguageBox(*CoBoxLanguage, m_dm.ProgramFolder());
    LabelLanguage = new QLabel(tr("S&prache:"), page);
    LabelLanguage->setBuddy(CoBoxLanguage);
    layout->addWidget(row(page, {LabelLanguage, CoBoxLanguage}));
    LabelLanguage->setVisible(languagesToChoose);
    CoBoxLanguage->setVisible(languagesToChoose);
    layout->addStretch();

    connect(CBSystemFont, &QCheckBox::clicked, this, &TFormOptions::CBSystemFontClick);
    connect(BtnMenuFont, &QToolButton::clicked, this, &TFormOptions::BtnMenuFontClick);
    connect(BtnFormFont, &QToolButton::clicked, this, &TFormOptions::BtnFormFontClick);
    return page;
}

QWidget* TFormOptions::createMenusPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabShMenus"));
    QVBoxLayout* layout = pageLayout(page, tr("Menüs"));
    auto* form = new QFormLayout;
    CoBoxMenuStyle = new QComboBox(page);
    CoBoxMenuStyle->setObjectName(QStringLiteral("CoBoxMenuStyle"));
    // The item order matters: FormShow selects the stored menu style by index, and Apply reads
    // currentIndex back, so the items must stay in this order.
    CoBoxMenuStyle->addItems({tr("Standard"), tr("Erweitert"), tr("Flach"), tr("XP"), tr("Office 11")});
    CoBoxMenuAnimation = new QComboBox(page);
    CoBoxMenuAnimation->setObjectName(QStringLiteral("CoBoxMenuAnimation"));
    CoBoxMenuAnimation->addItems({tr("(Keine)"), tr("Abwechselnd"), tr("Entfalten"), tr("Abrollen"), tr("Einblenden")});
    // The menus are drawn by the desktop's style: neither box has anything to change here. They
    // show the stored values, which are kept.
    CoBoxMenuStyle->setEnabled(false);
    CoBoxMenuAnimation->setEnabled(false);
    form->addRow(tr("Menüstil"), CoBoxMenuStyle);
    form->addRow(tr("Menüanimation"), CoBoxMenuAnimation);
    layout->addLayout(form);
    CBMenuLargeImages = checkBox(page, "CBMenuLargeImages", tr("&Große Symbole"));
    CBMenuShowCaption = checkBox(page, "CBMenuShowCaption", tr("&Text unter den Symbolen"));
    // This box holds the ColouredSymbols value, so a checked box means coloured symbols.
    CBAutoGray = checkBox(page, "CBAutoGray", tr("&Farbige Symbole"));
    CBMenuShowResent = checkBox(page, "CBMenuShowResent", tr("&Menüs zeigen zuletzt verwendete Befehle zuerst an"));
    CBUseSystemPopupMenu = checkBox(page, "CBUseSystemPopupMenu", tr("Das lokale &Datei-Menü des Explorers verwenden"));
    // Symbols are always drawn in colour, and menus always list their commands in their order.
    CBAutoGray->setEnabled(false);
    CBMenuShowResent->setEnabled(false);
    for (QWidget* box : {CBMenuLargeImages, CBMenuShowCaption, CBAutoGray, CBMenuShowResent, CBUseSystemPopupMenu})
        layout->addWidget(box);
    layout->addWidget(new QLabel(tr("Hintergrundbild"), page));
    EditMenuBkgrndImage = new QLineEdit(page);
    EditMenuBkgrndImage->setObjectName(QStringLiteral("EditMenuBkgrndImage"));
    BtnMenuBkgrndImage = browseButton(EditMenuBkgrndImage);
    BtnMenuBkgrndImage->setObjectName(QStringLiteral("BtnMenuBkgrndImage"));
    auto* imageRow = new QHBoxLayout;
    imageRow->addWidget(EditMenuBkgrndImage);
    imageRow->addWidget(BtnMenuBkgrndImage, 0, Qt::AlignTop);
    layout->addLayout(imageRow);
    layout->addStretch();
    connect(BtnMenuBkgrndImage, &QToolButton::clicked, this, &TFormOptions::browseMenuBackground);
    return page;
}

QWidget* TFormOptions::createApplicationsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabShApplications"));
    QVBoxLayout* layout = pageLayout(page, tr("Dokumenttyp"));
    ApplListBox = new TApplicationCheckListBox(page);
    ApplListBox->setObjectName(QStringLiteral("ApplListBox"));
    // One entry per desktop type: the other extensions of a type are no further choice.
    ApplListBox->ApplInfos().setIgnoreDuplicates(true);
    layout->addWidget(ApplListBox, 1);

    PopupApplTable = new QMenu(this);
    PopupApplTable->setObjectName(QStringLiteral("PopupApplTable"));
    MApplProperties = PopupApplTable->addAction(tr("Eigenschaften"));
    MApplFileProperties = PopupApplTable->addAction(tr("Datei-Eigenschaften"));
    PopupApplTable->addSeparator();
    MApplShowIcons = PopupApplTable->addAction(tr("Symbole anzeigen"));
    MApplShowIcons->setCheckable(true);
    MApplOnlyDefault = PopupApplTable->addAction(tr("Nur Standardanwendungen"));
    MApplOnlyDefault->setCheckable(true);
    PopupApplTable->addSeparator();
    MApplCheckAll = PopupApplTable->addAction(tr("Alles markieren"));
    MApplUncheckAll = PopupApplTable->addAction(tr("Markierung aufheben"));
    connect(PopupApplTable, &QMenu::aboutToShow, this, [this] {
        // The menu's items are enabled when it opens, for the current row. setRegApplIndex makes
        // RegApplInfo refer to that row. File properties are offered only when the open command's
        // program exists as a file. With no row, both property entries stay disabled.
        const int index = ApplListBox->currentRow();
        MApplProperties->setEnabled(index >= 0);
        bool programThere = false;
        if (index >= 0) {
            ApplListBox->ApplInfos().setRegApplIndex(index);
            programThere = QFileInfo(ApplListBox->ApplInfos().RegApplInfo().OpenCommand.Application).isFile();
        }
        MApplFileProperties->setEnabled(programThere);
        MApplShowIcons->setChecked(ApplListBox->ApplInfos().ShowIcons);
        MApplOnlyDefault->setChecked(ApplListBox->ApplInfos().OnlyDefault());
    });
    connect(MApplProperties, &QAction::triggered, this, &TFormOptions::MApplPropertiesClick);
    connect(MApplFileProperties, &QAction::triggered, this, &TFormOptions::MApplFilePropertiesClick);
    connect(MApplShowIcons, &QAction::triggered, this, &TFormOptions::MApplShowIconsClick);
    connect(MApplOnlyDefault, &QAction::triggered, this, &TFormOptions::MApplOnlyDefaultClick);
    connect(MApplCheckAll, &QAction::triggered, this, &TFormOptions::MApplCheckAllClick);
    connect(MApplUncheckAll, &QAction::triggered, this, &TFormOptions::MApplUncheckAllClick);

    BtnApplTable = new QPushButton(tr("Tabelle"), page);
    BtnApplTable->setObjectName(QStringLiteral("BtnApplTable"));
    // The button opens the popup itself, so it needs no click handler.
    BtnApplTable->setMenu(PopupApplTable);
    layout->addWidget(row(page, {BtnApplTable}));
    connect(ApplListBox, &TApplicationCheckListBox::OnClickCheck, this, &TFormOptions::ApplListBoxClickCheck);
    return page;
}

QWidget* TFormOptions::createOptimisePage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabShOptimise"));
    QVBoxLayout* layout = pageLayout(page, tr("Optimieren"));
    CBOptimShowIcon = checkBox(page, "CBOptimShowIcon", tr("Programmsymbole darstellen"));
    AnzahlDokCB = checkBox(page, "AnzahlDokCB", tr("Anzeige der Dokumentanzahl"));
    CBOptimPrjPreselect = checkBox(page, "CBOptimPrjPreselect", tr("Projekte vorselektieren"));
    CBLoadAllRecords = checkBox(page, "CBLoadAllRecords", tr("Alle Datensätze in den Speicher laden"));
    for (QWidget* box : {CBOptimShowIcon, AnzahlDokCB, CBOptimPrjPreselect, CBLoadAllRecords})
        layout->addWidget(box);
    layout->addStretch();
    return page;
}

QWidget* TFormOptions::createFullTextPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabShFullText"));
    QVBoxLayout* layout = pageLayout(page, tr("Volltextindex"));
    CoBoxFtiCreateMode = new QComboBox(page);
    CoBoxFtiCreateMode->setObjectName(QStringLiteral("CoBoxFtiCreateMode"));
    // The item index is the stored create mode: 0 builds no index, 1 indexes the data fields, 2
    // also indexes the documents. enableIndexControls and CoBoxFtiCreateModeChange rely on these
    // numbers.
    CoBoxFtiCreateMode->addItems(
        {tr("kein Index"), tr("Index über alle Datenfelder"), tr("Index über alle Datenfelder und Dokumente")});
    layout->addWidget(CoBoxFtiCreateMode);

    PanelFti = new QWidget(page);
    PanelFti->setObjectName(QStringLiteral("PanelFti"));
    m_ftiOptions = new QVBoxLayout(PanelFti);
    m_ftiOptions->setContentsMargins(0, 0, 0, 0);
    CBFtiIgnoreDigits = checkBox(PanelFti, "CBFtiIgnoreDigits", tr("Wörter mit Zahlen ignorieren"));
    m_ftiOptions->addWidget(CBFtiIgnoreDigits);
    EditIgnoreLength = new QLineEdit(PanelFti);
    EditIgnoreLength->setObjectName(QStringLiteral("EditIgnoreLength"));
    // Two characters at most, so the minimum word length can be at most 99. The same limit on
    // EditMaxFileSize caps the indexed part of a file at 99 MB.
    EditIgnoreLength->setMaxLength(2);
    EditIgnoreLength->setFixedWidth(40);
    m_ftiOptions->addWidget(
        row(PanelFti, {new QLabel(tr("Mindestanzahl der Zeichen je Wort"), PanelFti), EditIgnoreLength}));
    BtnStopWords = new QPushButton(tr("Öffnen"), PanelFti);
    BtnStopWords->setObjectName(QStringLiteral("BtnStopWords"));
    m_ftiOptions->addWidget(row(PanelFti, {new QLabel(tr("Ignorierte Wörter"), PanelFti), BtnStopWords}));
    LabelFileExt = new QLabel(tr("Indexierte Dateitypen"), PanelFti);
    BtnFileExt = new QPushButton(tr("Öffnen"), PanelFti);
    BtnFileExt->setObjectName(QStringLiteral("BtnFileExt"));
    m_ftiOptions->addWidget(row(PanelFti, {LabelFileExt, BtnFileExt}));
    LabelMaxFileSize = new QLabel(tr("Nur die ersten"), PanelFti);
    EditMaxFileSize = new QLineEdit(PanelFti);
    EditMaxFileSize->setObjectName(QStringLiteral("EditMaxFileSize"));
    EditMaxFileSize->setMaxLength(2);
    EditMaxFileSize->setFixedWidth(40);
    LabelMaxFileSizeUnit = new QLabel(tr("MB der Datei indexieren"), PanelFti);
    m_ftiOptions->addWidget(row(PanelFti, {LabelMaxFileSize, EditMaxFileSize, LabelMaxFileSizeUnit}));
    // These controls matter only when documents are indexed, so enableIndexControls enables them
    // in mode 2 alone. AddFullTextOption can add more.
    m_documentIndexControls = {LabelFileExt, BtnFileExt, LabelMaxFileSize, EditMaxFileSize, LabelMaxFileSizeUnit};
    // Text recognition reads the words of pictures and image PDFs, so it matters for document files only.
    CBFtiTextRecognition = checkBox(PanelFti, "CBFtiTextRecognition", tr("Texterkennung"));
    CBFtiTextRecognition->setToolTip(tr("Liest den Text in Bildern und eingescannten PDF-Seiten (tesseract)"));
    // AddFullTextOption reparents the box into the panel and lists it with the document-only
    // controls.
    AddFullTextOption(CBFtiTextRecognition, true);
    // The passages of a search and its phrases need the text of each document.
    CBFtiKeepText = checkBox(PanelFti, "CBFtiKeepText", tr("Text für Fundstellen speichern"));
    CBFtiKeepText->setToolTip(
        tr("Speichert den Text jedes Dokuments im Archiv, um die Fundstellen einer Suche zu zeigen und Wortgruppen "
           "zu prüfen"));
    AddFullTextOption(CBFtiKeepText, true);
    layout->addWidget(PanelFti);

    BtnRewriteFullTextIndex = new QPushButton(tr("Index neu erstellen"), page);
    BtnRewriteFullTextIndex->setObjectName(QStringLiteral("BtnRewriteFullTextIndex"));
    BtnFtiHelp = new QPushButton(tr("&Überblick"), page);
    BtnFtiHelp->setObjectName(QStringLiteral("BtnFtiHelp"));
    layout->addStretch();
    layout->addWidget(row(page, {BtnRewriteFullTextIndex, BtnFtiHelp}));

    // activated fires only on a user's choice, not on setCurrentIndex. FormShow therefore calls
    // CoBoxFtiCreateModeChange itself after loading the stored mode.
    connect(CoBoxFtiCreateMode, &QComboBox::activated, this, &TFormOptions::CoBoxFtiCreateModeChange);
    connect(BtnStopWords, &QPushButton::clicked, this, &TFormOptions::BtnStopWordsClick);
    connect(BtnFileExt, &QPushButton::clicked, this, &TFormOptions::BtnFileExtClick);
    connect(BtnRewriteFullTextIndex, &QPushButton::clicked, this, &TFormOptions::BtnRewriteFullTextIndexClick);
    connect(BtnFtiHelp, &QPushButton::clicked, this, [this] {
        // The help file is opened as a local URL, with the topic number as the fragment the
        // browser jumps to.
        QUrl page = QUrl::fromLocalFile(m_dm.HelpFile());
        page.setFragment(QString::number(kHelpFullTextOverview));
        m_core.shell().open(page.toString());
    });
    return page;
}

QWidget* TFormOptions::createWatchPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabShWatch"));
    QVBoxLayout* layout = pageLayout(page, tr("Ablage"));
    auto* hint = new QLabel(tr("Neue Dateien in diesen Ordnern werden von selbst im Archiv abgelegt, solange das "
                               "Programm geöffnet ist; ohne Programmfenster mit \"doxarel-cli watch\"."),
        page);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    ListWatchFolders = new QTreeWidget(page);
    ListWatchFolders->setObjectName(QStringLiteral("ListWatchFolders"));
    ListWatchFolders->setHeaderLabels({tr("Ordner"), tr("Archiv")});
    ListWatchFolders->setRootIsDecorated(false);
    ListWatchFolders->setMinimumHeight(70);
    layout->addWidget(ListWatchFolders, 1);
    BtnWatchAdd = new QPushButton(tr("&Hinzufügen..."), page);
    BtnWatchAdd->setObjectName(QStringLiteral("BtnWatchAdd"));
    BtnWatchRemove = new QPushButton(tr("&Entfernen"), page);
    BtnWatchRemove->setObjectName(QStringLiteral("BtnWatchRemove"));
    layout->addWidget(row(page, {BtnWatchAdd, BtnWatchRemove}));

    GroupWatchFolder = new QGroupBox(tr("Der gewählte Ordner"), page);
    GroupWatchFolder->setObjectName(QStringLiteral("GroupWatchFolder"));
    auto* form = new QFormLayout(GroupWatchFolder);
    // The lambda captures by reference, so it assigns the member pointers passed in, and it
    // returns the row's layout for the form. It does not name the button, so the caller names it
    // afterwards.
    auto pathRow = [&](const char* name, QLineEdit*& edit, QToolButton*& button) {
        edit = new QLineEdit(GroupWatchFolder);
        edit->setObjectName(QLatin1String(name));
        button = browseButton(edit);
        auto* line = new QHBoxLayout;
        line->addWidget(edit);
        line->addWidget(button);
        return line;
    };
    form->addRow(tr("Ordner"), pathRow("EditWatchFolder", EditWatchFolder, BtnWatchFolder));
    BtnWatchFolder->setObjectName(QStringLiteral("BtnWatchFolder"));
    form->addRow(tr("Archiv"), pathRow("EditWatchArchive", EditWatchArchive, BtnWatchArchive));
    BtnWatchArchive->setObjectName(QStringLiteral("BtnWatchArchive"));
    auto editableBox = [&](const char* name) {
        auto* box = new QComboBox(GroupWatchFolder);
        box->setObjectName(QLatin1String(name));
        // The project, group and status boxes are editable, so a value not in the archive's choice
        // lists can be typed in.
        box->setEditable(true);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return box;
    };
    CoBoxWatchProject = editableBox("CoBoxWatchProject");
    CBWatchProjectFromFolders = checkBox(GroupWatchFolder, "CBWatchProjectFromFolders", tr("aus Unterordnern"));
    CBWatchProjectFromFolders->setToolTip(
        tr("Die Unterordner, in denen eine Datei liegt, werden die Ebenen ihres Projekts (unter dem angegebenen)"));
    auto* projectLine = new QHBoxLayout;
    projectLine->addWidget(CoBoxWatchProject, 1);
    projectLine->addWidget(CBWatchProjectFromFolders);
    form->addRow(tr("Projekt"), projectLine);
    CoBoxWatchGroup = editableBox("CoBoxWatchGroup");
    form->addRow(tr("Gruppe"), CoBoxWatchGroup);
    CoBoxWatchStatus = editableBox("CoBoxWatchStatus");
    form->addRow(tr("Status"), CoBoxWatchStatus);
    // The two radio buttons share the group box as parent, so Qt makes them exclusive.
    // showWatchFolder still sets both explicitly.
    RBWatchLeave = new QRadioButton(tr("im Ordner lassen"), GroupWatchFolder);
    RBWatchLeave->setObjectName(QStringLiteral("RBWatchLeave"));
    RBWatchMove = new QRadioButton(tr("in den Dokumentordner verschieben"), GroupWatchFolder);
    RBWatchMove->setObjectName(QStringLiteral("RBWatchMove"));
    auto* filesLine = new QHBoxLayout;
    filesLine->addWidget(RBWatchLeave);
    filesLine->addWidget(RBWatchMove);
    filesLine->addStretch();
    form->addRow(tr("Dateien"), filesLine);
    EditWatchTypes = new QLineEdit(GroupWatchFolder);
    EditWatchTypes->setObjectName(QStringLiteral("EditWatchTypes"));
    EditWatchTypes->setPlaceholderText(tr("alle, oder z. B. pdf jpg png"));
    form->addRow(tr("Dateitypen"), EditWatchTypes);
    layout->addWidget(GroupWatchFolder);

    connect(BtnWatchAdd, &QPushButton::clicked, this, &TFormOptions::BtnWatchAddClick);
    connect(BtnWatchRemove, &QPushButton::clicked, this, &TFormOptions::BtnWatchRemoveClick);
    connect(ListWatchFolders, &QTreeWidget::currentItemChanged, this, &TFormOptions::ListWatchFoldersChange);
    connect(BtnWatchFolder, &QToolButton::clicked, this, [this] {
        // The folder dialog starts at the folder now typed in. A cancel yields an empty optional
        // and leaves the edit unchanged.
        if (const auto chosen = m_dm.dialogs().folder(tr("Überwachter Ordner"), EditWatchFolder->text()))
            EditWatchFolder->setText(*chosen);
    });
    connect(BtnWatchArchive, &QToolButton::clicked, this, [this] {
        Dialogs::FileRequest request;
        request.title = tr("Archiv");
        request.folder = QFileInfo(EditWatchArchive->text()).path();
        // The filter limits the choice to archive files; mustExist makes the dialog refuse a name
        // that does not exist.
        request.filters = {{tr("Dokumentarchive (*%1)").arg(QStringLiteral(".dva")), QStringLiteral("*.dva")}};
        request.mustExist = true;
        if (const auto chosen = m_dm.dialogs().openFileName(request))
            EditWatchArchive->setText(*chosen);
    });
    return page;
}

void TFormOptions::fillWatchList()
{
    // Signals are blocked, so clearing and refilling the list does not fire currentItemChanged.
    // Otherwise ListWatchFoldersChange would store the box's fields into an entry while the list
    // is rebuilt. The current item is left unset, and callers select one afterwards.
    const QSignalBlocker quiet(ListWatchFolders);
    ListWatchFolders->clear();
    for (const TWatchedFolder& folder : std::as_const(m_watchFolders))
        new QTreeWidgetItem(ListWatchFolders, {folder.Folder, QFileInfo(folder.Archive).fileName()});
    ListWatchFolders->resizeColumnToContents(0);
}

void TFormOptions::showWatchFolder()
{
    // The shown entry is the current top-level row, or -1 without one. An index outside the list
    // disables the group and the Remove button and fills the fields from an empty TWatchedFolder.
    const int index
        = ListWatchFolders->currentItem() ? ListWatchFolders->indexOfTopLevelItem(ListWatchFolders->currentItem()) : -1;
    m_watchShown = index;
    const bool shown = index >= 0 && index < m_watchFolders.size();
    GroupWatchFolder->setEnabled(shown);
    BtnWatchRemove->setEnabled(shown);
    const TWatchedFolder folder = shown ? m_watchFolders[index] : TWatchedFolder{};
    EditWatchFolder->setText(folder.Folder);
    EditWatchArchive->setText(folder.Archive);
    CoBoxWatchProject->setEditText(folder.Project);
    CBWatchProjectFromFolders->setChecked(folder.ProjectFromFolders);
    CoBoxWatchGroup->setEditText(folder.Group);
    CoBoxWatchStatus->setEditText(folder.Status);
    RBWatchMove->setChecked(folder.MoveToDocumentFolder);
    RBWatchLeave->setChecked(!folder.MoveToDocumentFolder);
    // The stored types are turned into one type per line and then onto a single line with spaces,
    // matching what storeWatchFolder accepts back.
    EditWatchTypes->setText(OptionsRules::FileTypeLines(folder.FileTypes).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

void TFormOptions::storeWatchFolder()
{
    // Does nothing while no entry is shown, for example after a removal set m_watchShown to -1.
    if (m_watchShown < 0 || m_watchShown >= m_watchFolders.size())
        return;
    TWatchedFolder& folder = m_watchFolders[m_watchShown];
    folder.Folder = EditWatchFolder->text().trimmed();
    // A non-empty folder always ends in a slash, so "C:/Scan" is stored as "C:/Scan/". This
    // matches what BtnWatchAddClick stores.
    if (!folder.Folder.isEmpty() && !folder.Folder.endsWith(QLatin1Char('/')))
        folder.Folder += QLatin1Char('/');
    folder.Archive = EditWatchArchive->text().trimmed();
    folder.Project = CoBoxWatchProject->currentText().trimmed();
    folder.ProjectFromFolders = CBWatchProjectFromFolders->isChecked();
    folder.Group = CoBoxWatchGroup->currentText().trimmed();
    folder.Status = CoBoxWatchStatus->currentText().trimmed();
    folder.MoveToDocumentFolder = RBWatchMove->isChecked();
    // "pdf, .jpg png" as the index's list of types.
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    // The typed text is split at runs of spaces, commas and semicolons. "pdf, .jpg png" becomes
    // the three lines "pdf", ".jpg" and "png", which FileTypesFromLines converts.
    folder.FileTypes
        = OptionsRules::FileTypesFromLines(EditWatchTypes->text().split(separators).join(QLatin1Char('\n')));
    // The list row is updated too, so an edited folder or archive shows at once without a refill.
    if (QTreeWidgetItem* item = ListWatchFolders->topLevelItem(m_watchShown)) {
        item->setText(0, folder.Folder);
        item->setText(1, QFileInfo(folder.Archive).fileName());
    }
}

const QList<TWatchedFolder>& TFormOptions::WatchFolders()
{
    // The shown entry is stored first, so edits not yet taken from the group box are included.
    storeWatchFolder();
    return m_watchFolders;
}

void TFormOptions::ListWatchFoldersChange()
{
    // The order matters: the box still shows the entry at the old m_watchShown and is stored there
    // before showWatchFolder switches to the new current row.
    storeWatchFolder();
    showWatchFolder();
}

void TFormOptions::BtnWatchAddClick()
{
    const std::optional<QString> chosen = m_dm.dialogs().folder(tr("Überwachter Ordner"), QString());
    if (!chosen)
        return;
    // The shown entry is stored before the append. The refill and the new selection below would
    // otherwise lose its pending edits.
    storeWatchFolder();
    TWatchedFolder folder;
    folder.Folder = *chosen;
    if (!folder.Folder.endsWith(QLatin1Char('/')))
        folder.Folder += QLatin1Char('/');
    // Into the archive open now, else the standard archive.
    folder.Archive = m_dm.isArchiveOpen() ? m_dm.CurrentArchive.FullPath : m_dm.Settings.Cfg.DocDataBase;
    m_watchFolders << folder;
    fillWatchList();
    // Selecting the new last row fires ListWatchFoldersChange, which stores the old entry again
    // and shows the new one.
    ListWatchFolders->setCurrentItem(ListWatchFolders->topLevelItem(int(m_watchFolders.size()) - 1));
}

void TFormOptions::BtnWatchRemoveClick()
{
    if (m_watchShown < 0 || m_watchShown >= m_watchFolders.size())
        return;
    m_watchFolders.removeAt(m_watchShown);
    // The shown index is cleared before the refill. The box still holds the removed entry, and the
    // next selection would otherwise store those fields into the entry that moved up to its index.
    m_watchShown = -1;
    fillWatchList();
    // With no rows left no selection change fires, so the empty, disabled box is shown directly.
    if (ListWatchFolders->topLevelItemCount() > 0)
        ListWatchFolders->setCurrentItem(ListWatchFolders->topLevelItem(0));
    else
        showWatchFolder();
}

bool TFormOptions::applyWatchFolders()
{
    // WatchFolders stores the shown entry, so validation sees the current fields.
    const QList<TWatchedFolder>& folders = WatchFolders();
    const QStringList problems = WatchedFolders::Problems(folders);
    // Any problem stops the apply before any other setting is written. The problems are shown one
    // per line and the Ablage page is brought forward.
    if (!problems.isEmpty()) {
        m_dm.dialogs().error(problems.join(QLatin1Char('\n')));
        ShowPage(PageWatch);
        return false;
    }
    // The settings are written only when the list differs from what is stored.
    if (folders != WatchedFolders::Read(m_core.settings().user()))
        WatchedFolders::Write(m_core.settings().user(), folders);
    return true;
}

void TFormOptions::AddFullTextOption(QWidget* control, bool documentsOnly)
{
    // The control moves into the index panel and goes below the options already there.
    control->setParent(PanelFti);
    m_ftiOptions->addWidget(control);
    if (documentsOnly)
        m_documentIndexControls << control;
    // The control starts with the enabled state of the current mode.
    enableIndexControls();
}

int TFormOptions::CurrentPage() const
{
    return PageControl->currentIndex();
}

void TFormOptions::ShowPage(int page)
{
    int position = 0;
    // The tree is walked in the same top-down order the page handler uses. Setting the current
    // item also fires that handler; the explicit setCurrentIndex below sets the page in any case.
    for (QTreeWidgetItemIterator it(TreeCategories); *it; ++it, ++position) {
        if (position == page) {
            TreeCategories->setCurrentItem(*it);
            break;
        }
    }
    PageControl->setCurrentIndex(page);
}

void TFormOptions::showModal(QDialog& dialog)
{
    // A caller can set ShowModal to take over how sub-dialogs are shown; without it they run with
    // exec().
    if (ShowModal)
        ShowModal(dialog);
    else
        dialog.exec();
}

// --- showing ------------------------------------------------------------------------------

void TFormOptions::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when the window is
    // restored. Only the program's own show reloads the controls, so a re-exposed dialog keeps its
    // edits.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFormOptions::FormShow()
{
    const ProgramSettings& settings = m_dm.Settings;
    // The log button works only while the log file exists.
    BtnOpenErrorLog->setEnabled(QFileInfo::exists(m_dm.LogFile()));
    m_indexSettingsChanged = false;
    m_applicationsChanged = false;
    // The users file is remembered so ApplyChanges can tell whether the settings moved it and the
    // users must be read again.
    m_usersFile = m_dm.UsersFile();

    const TOptionsValues v = OptionsRules::ReadValues(settings, m_bars);
    EditDocDatabase->setText(v.DocDataBase);
    CBOpenLastDB->setChecked(v.OpenLastDB);
    CBApplMaximize->setChecked(v.ApplMaximize);
    EditPreviewExe->setText(v.PreviewExe);
    CBSystemFont->setChecked(v.UseSystemFont);
    EditMenuFont->setText(v.MenuFont);
    EditFormFont->setText(v.FormFont);
    CBShowTooltips->setChecked(v.ShowTooltips);
    EditDropdownCount->setText(v.DropDownCount);
    // The language match ignores case. A stored language not in the box falls back to index 0, the
    // first entry.
    const int language = CoBoxLanguage->findData(v.Language, Qt::UserRole, Qt::MatchFixedString);
    CoBoxLanguage->setCurrentIndex(std::max(language, 0));
    // Stored indices are clamped to the item counts. A stored menu style of 7 selects 4, the last
    // entry, and a create mode above 2 selects 2.
    CoBoxMenuStyle->setCurrentIndex(std::clamp(v.MenuStyle, 0, CoBoxMenuStyle->count() - 1));
    CoBoxMenuAnimation->setCurrentIndex(std::clamp(v.MenuAnimation, 0, CoBoxMenuAnimation->count() - 1));
    CBMenuLargeImages->setChecked(v.MenuLargeImages);
    CBMenuShowCaption->setChecked(v.MenuShowCaption);
    CBAutoGray->setChecked(v.ColouredSymbols);
    CBMenuShowResent->setChecked(v.MenuRecentFirst);
    CBUseSystemPopupMenu->setChecked(v.UseSystemPopupMenu);
    EditMenuBkgrndImage->setText(v.MenuBckgrndImage);
    CBOptimShowIcon->setChecked(v.ShowIcon);
    AnzahlDokCB->setChecked(v.ShowDocCount);
    CBOptimPrjPreselect->setChecked(v.PrjPreselect);
    CBLoadAllRecords->setChecked(v.LoadAllRecords);
    CoBoxFtiCreateMode->setCurrentIndex(std::clamp(v.FtiCreateMode, 0, 2));
    CBFtiIgnoreDigits->setChecked(v.FtiIgnoreDigits);
    CBFtiTextRecognition->setChecked(v.FtiTextRecognition);
    CBFtiKeepText->setChecked(v.FtiKeepText);
    EditIgnoreLength->setText(v.FtiIgnoreLength);
    EditMaxFileSize->setText(v.FtiMaxFileSize);
    setFileTypesHint();
    // These handlers are called directly because the programmatic changes above do not fire their
    // signals. They set the enabled states of the font and index controls. With mode 2 and no
    // index date field in an open archive, this already asks to create the field.
    CBSystemFontClick();
    CoBoxFtiCreateModeChange();
    // Rebuilding needs an open archive.
    BtnRewriteFullTextIndex->setEnabled(m_dm.isArchiveOpen());
    // The themed look of the program has no counterpart on this desktop.
    CBXPVisualStyle->setEnabled(IsWindowsXP());
    // The box shows whether a manifest file lies next to the program's executable; ApplyChanges
    // writes or deletes that file.
    CBXPVisualStyle->setChecked(
        QFileInfo::exists(QCoreApplication::applicationFilePath() + QStringLiteral(".manifest")));
    // "Ablage": the folders of the settings; groups and states from the open archive's lists.
    for (const auto& [box, field] :
        {std::pair{CoBoxWatchGroup, DocColumn::Category}, std::pair{CoBoxWatchStatus, DocColumn::State}}) {
        box->clear();
        const int list = m_dm.Records().choiceListIndex(field);
        if (list >= 0)
            for (const QString& line :
                m_dm.Records().ChoiceLists.value(list).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (!line.trimmed().isEmpty())
                    box->addItem(line.trimmed());
    }
    // The watched folders are read again on each show. m_watchShown is reset to -1 before the
    // refill, so the first selection does not store stale box contents into an entry.
    m_watchFolders = WatchedFolders::Read(m_core.settings().user());
    m_watchShown = -1;
    fillWatchList();
    if (ListWatchFolders->topLevelItemCount() > 0)
        ListWatchFolders->setCurrentItem(ListWatchFolders->topLevelItem(0));
    else
        showWatchFolder();
}

TOptionsValues TFormOptions::values() const
{
    TOptionsValues v;
    v.DocDataBase = EditDocDatabase->text();
    v.OpenLastDB = CBOpenLastDB->isChecked();
    v.ApplMaximize = CBApplMaximize->isChecked();
    v.PreviewExe = EditPreviewExe->text();
    v.XPVisualStyle = CBXPVisualStyle->isChecked();
    // Whether the box was enabled lets ApplyChanges leave the manifest alone where the box had no
    // meaning.
    v.XPVisualStyleEnabled = CBXPVisualStyle->isEnabled();
    v.UseSystemFont = CBSystemFont->isChecked();
    v.MenuFont = EditMenuFont->text();
    v.FormFont = EditFormFont->text();
    v.ShowTooltips = CBShowTooltips->isChecked();
    v.DropDownCount = EditDropdownCount->text();
    v.Language = CoBoxLanguage->currentData().toString();
    v.MenuStyle = CoBoxMenuStyle->currentIndex();
    v.MenuAnimation = CoBoxMenuAnimation->currentIndex();
    v.MenuLargeImages = CBMenuLargeImages->isChecked();
    v.MenuShowCaption = CBMenuShowCaption->isChecked();
    v.ColouredSymbols = CBAutoGray->isChecked();
    v.MenuRecentFirst = CBMenuShowResent->isChecked();
    v.UseSystemPopupMenu = CBUseSystemPopupMenu->isChecked();
    v.MenuBckgrndImage = EditMenuBkgrndImage->text();
    v.ShowIcon = CBOptimShowIcon->isChecked();
    v.ShowDocCount = AnzahlDokCB->isChecked();
    v.PrjPreselect = CBOptimPrjPreselect->isChecked();
    v.LoadAllRecords = CBLoadAllRecords->isChecked();
    v.FtiCreateMode = CoBoxFtiCreateMode->currentIndex();
    v.FtiIgnoreDigits = CBFtiIgnoreDigits->isChecked();
    v.FtiTextRecognition = CBFtiTextRecognition->isChecked();
    v.FtiKeepText = CBFtiKeepText->isChecked();
    v.FtiIgnoreLength = EditIgnoreLength->text();
    v.FtiMaxFileSize = EditMaxFileSize->text();
    return v;
}

// --- applying -----------------------------------------------------------------------------

bool TFormOptions::ApplyChanges()
{
    // Watched folders come first because they are the only part that can refuse an apply outright.
    if (!applyWatchFolders())
        return false;
    ProgramSettings& settings = m_dm.Settings;
    const TOptionsValues v = values();
    const OptionsRules::ApplyResult result = OptionsRules::Apply(settings, m_bars, v);
    // The flags are joined with OR. An earlier Apply that needed a restart or touched the index
    // still counts when OK follows.
    m_restartNeeded = m_restartNeeded || result.restartNeeded;
    m_indexSettingsChanged = m_indexSettingsChanged || result.indexSettingsChanged;
    // A missing standard archive does not undo the apply: the other settings are still saved
    // below. It only shows the warning, brings the field forward and makes the answer false, so OK
    // keeps the dialog open.
    if (result.archiveMissing) {
        m_dm.dialogs().message(Dialogs::Kind::Warning, tr("Das Standardarchiv ist nicht vorhanden."),
            Dialogs::Ok | Dialogs::Help, kHelpArchiveMissing);
        ShowPage(PageMain);
        EditDocDatabase->setFocus();
    }
    // The word splitter follows the digit setting at once, not only after a restart.
    m_core.fulltext().Words().SetWordCharacters(settings.Cfg.FtiIgnoreDigits);
    if (ApplyToWindow)
        ApplyToWindow();
    // Failures while saving are shown but do not change the answer.
    showSaveError(OptionsRules::SaveSettings(settings, m_core.settings(), false, &m_bars));
    // Document-type marks are written only when a check changed since the last successful write.
    if (m_applicationsChanged)
        applyMarks();
    if (m_dm.UsersFile() != m_usersFile) {
        m_dm.Records().LoadUsers();
        m_usersFile = m_dm.UsersFile();
    }
    if (v.XPVisualStyleEnabled) {
        const bool manifest = QFileInfo::exists(QCoreApplication::applicationFilePath() + QStringLiteral(".manifest"));
        // The manifest is written when the box is checked and the file is missing, and deleted
        // when the box is unchecked and the file is present. Only an operation that succeeded
        // requires a restart.
        if (v.XPVisualStyle && !manifest && WriteManifest(QStringLiteral("Wendrich"), RegistryKeys::kProductTitle))
            m_restartNeeded = true;
        else if (!v.XPVisualStyle && manifest && DeleteManifest())
            m_restartNeeded = true;
    }
    if (m_restartNeeded) {
        m_dm.dialogs().information(tr("Starten Sie das Programm bitte neu."));
        // The restart request is shown once per apply; the flag is cleared so a later Apply does
        // not repeat it.
        m_restartNeeded = false;
    }
    return !result.archiveMissing;
}

void TFormOptions::showSaveError(const QString& message)
{
    if (!message.isEmpty())
        m_dm.dialogs().error(message);
}

void TFormOptions::BtnOkClick()
{
    if (ApplyChanges())
        accept();
}

void TFormOptions::BtnApplyClick()
{
    ApplyChanges();
}

void TFormOptions::done(int result)
{
    // Runs on OK, Cancel and closing alike. A rebuild is offered only while an index is being
    // built and some index setting changed. Declining keeps the flag, but FormShow clears it on
    // the next show.
    if (m_dm.Settings.Cfg.FtiCreateMode != 0 && m_indexSettingsChanged && askRebuild()) {
        if (RebuildIndex)
            RebuildIndex();
        m_indexSettingsChanged = false;
    }
    QDialog::done(result);
}

bool TFormOptions::askRebuild()
{
    // Without an archive there is no index to rebuild.
    if (!m_dm.isArchiveOpen())
        return false;
    return m_dm.dialogs().message(Dialogs::Kind::Confirmation,
               tr("Möchten Sie den Volltextindex jetzt neu erstellen? Diese Funktion ist bei großen Datenbanken "
                  "sehr zeitaufwändig und sollte z.B. nachts ausgeführt werden."),
               Dialogs::Yes | Dialogs::No | Dialogs::Help, kHelpRebuild)
        == Dialogs::Yes;
}

bool TFormOptions::saveIndexValues()
{
    // Only the index values are stored and saved here, so these settings take effect at once
    // without a full apply. The answer is true when saving reported no failure.
    OptionsRules::StoreIndexValues(m_dm.Settings, values());
    m_core.fulltext().Words().SetWordCharacters(m_dm.Settings.Cfg.FtiIgnoreDigits);
    const QString failure = OptionsRules::SaveSettings(m_dm.Settings, m_core.settings(), true);
    showSaveError(failure);
    return failure.isEmpty();
}

// --- the full-text index ------------------------------------------------------------------

void TFormOptions::CoBoxFtiCreateModeChange()
{
    const int mode = CoBoxFtiCreateMode->currentIndex();
    // Mode 2 needs the index date field in the open archive's document table. Without it the user
    // may create it. Cancel, or a failure while creating it, puts the box back to mode 1.
    // m_indexDateFieldAdded records a field that was created.
    if (mode == 2 && m_dm.isArchiveOpen() && !m_dm.AdoQueryDoc.hasField(DocColumn::FtiUpdate)) {
        const Dialogs::Button answer = m_dm.dialogs().message(Dialogs::Kind::Information,
            tr("Das Datenbankfeld \"%1\" wurde nicht gefunden. Es wird jetzt neu erstellt.").arg(DocColumn::FtiUpdate),
            Dialogs::Ok | Dialogs::Cancel | Dialogs::Help, kHelpIndexDateField);
        bool added = false;
        if (answer == Dialogs::Ok) {
            try {
                m_core.fields().AddIndexDateField();
                added = true;
                m_indexDateFieldAdded = true;
            } catch (const DxError& error) {
                m_dm.ShowErrorAndLog(error.message());
            }
        }
        if (!added)
            CoBoxFtiCreateMode->setCurrentIndex(1);
    }
    enableIndexControls();
}

void TFormOptions::enableIndexControls()
{
    const int chosen = CoBoxFtiCreateMode->currentIndex();
    // Mode 0 disables the whole panel. Mode 1 enables it but keeps the document-only controls
    // disabled. Mode 2 enables everything.
    PanelFti->setEnabled(chosen > 0);
    for (QWidget* control : std::as_const(m_documentIndexControls))
        control->setEnabled(chosen == 2);
}

void TFormOptions::setFileTypesHint()
{
    // The tooltip shows the stored type list verbatim in quotes.
    BtnFileExt->setToolTip(QLatin1Char('"') + m_dm.Settings.FtiFileTypes + QLatin1Char('"'));
}

void TFormOptions::BtnStopWordsClick()
{
    TFormTextWindow window(tr("Vom Gesamtindex ignorierte Wörter"), TFormTextWindow::Mode::Editable, this);
    window.SetFile(OptionsRules::StopWordSource(m_dm), m_dm.dialogs());
    TFormTextWindow::PlaceOnScreen(window);
    showModal(window);
    // A window closed without saving changes nothing.
    if (!window.Saved())
        return;
    m_indexSettingsChanged = true;
    saveIndexValues();
    // The index thread may be splitting the words of files with the list in use.
    m_core.fulltext().WaitForIndexThread();
    if (!OptionsRules::RebuildStopWords(m_dm, m_core.fulltext().Words()))
        m_dm.dialogs().warning(tr("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(m_dm.StopWordFile()));
}

void TFormOptions::BtnFileExtClick()
{
    TFormTextWindow window(tr("Indexierte Dateien"), TFormTextWindow::Mode::Editable, this);
    const QString shown = OptionsRules::FileTypeLines(m_dm.Settings.FtiFileTypes);
    window.SetText(shown);
    TFormTextWindow::PlaceOnScreen(window);
    showModal(window);
    // Nothing happens on cancel or when the text is unchanged.
    if (window.result() != QDialog::Accepted || window.Text() == shown)
        return;
    const QString types = OptionsRules::FileTypesFromLines(window.Text());
    // The PDF warning does not block anything. The types are stored anyway, and PDFs are not
    // indexed until the converter program is found.
    if (OptionsRules::HasFileType(types, QStringLiteral(".pdf"))
        && TextConversion::converterProgram(QStringLiteral("pdftotext")).isEmpty())
        m_dm.dialogs().warning(tr("PDF-Dateien können nicht indexiert werden, weil das Hilfsprogramm \"%1\" nicht "
                                  "gefunden wurde.")
                                   .arg(QStringLiteral("pdftotext")));
    // The types go straight into the settings and are saved as index values, so they apply at
    // once.
    m_dm.Settings.FtiFileTypes = types;
    setFileTypesHint();
    m_indexSettingsChanged = true;
    saveIndexValues();
}

void TFormOptions::BtnRewriteFullTextIndexClick()
{
    // Without an open archive, or after a No, nothing is saved.
    if (!askRebuild())
        return;
    saveIndexValues();
    if (RebuildIndex)
        RebuildIndex();
    // The index was just rebuilt, so done() does not offer another rebuild.
    m_indexSettingsChanged = false;
}

// --- general and view ---------------------------------------------------------------------

void TFormOptions::BtnOpenErrorLogClick()
{
    const auto show = [this](QDialog& dialog) { showModal(dialog); };
    // The log viewer is shown through the same modal hook. An answer of Yes disables the button,
    // as FormShow does when no log file exists.
    if (ShowErrorLog(m_dm, this, show) == Dialogs::Yes)
        BtnOpenErrorLog->setEnabled(false);
}

void TFormOptions::browseDocDatabase()
{
    Dialogs::FileRequest request;
    request.title = tr("Standardarchiv");
    request.folder = m_dm.ArchiveFolder();
    request.filters = {{tr("Dokumentarchive (*%1)").arg(QStringLiteral(".dva")), QStringLiteral("*.dva")}};
    request.mustExist = true;
    if (const auto chosen = m_dm.dialogs().openFileName(request))
        EditDocDatabase->setText(*chosen);
}

void TFormOptions::browsePreviewExe()
{
    Dialogs::FileRequest request;
    request.title = tr("Vorschauprogramm");
    request.folder = QFileInfo(EditPreviewExe->text()).path();
    request.filters = {{tr("Programme"), QStringLiteral("*")}};
    request.mustExist = true;
    if (const auto chosen = m_dm.dialogs().openFileName(request))
        EditPreviewExe->setText(*chosen);
}

void TFormOptions::browseMenuBackground()
{
    Dialogs::FileRequest request;
    request.title = tr("Hintergrundbild");
    request.folder = m_dm.ProgramFolder();
    request.filters = {{tr("Bilder"), QStringLiteral("*.bmp;*.png;*.jpg;*.jpeg")}};
    request.mustExist = true;
    if (const auto chosen = m_dm.dialogs().openFileName(request))
        EditMenuBkgrndImage->setText(*chosen);
}

void TFormOptions::CBSystemFontClick()
{
    // The six font controls are enabled only while the system font is off.
    const bool system = CBSystemFont->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(LabelMenuFont), static_cast<QWidget*>(EditMenuFont),
             static_cast<QWidget*>(BtnMenuFont), static_cast<QWidget*>(LabelFormFont),
             static_cast<QWidget*>(EditFormFont), static_cast<QWidget*>(BtnFormFont)})
        control->setEnabled(!system);
    if (system) {
        // With the system font, the dialog previews the parent's font, or the application's
        // without a parent. Otherwise the form font text is previewed, and an empty text leaves
        // the current font unchanged.
        setFont(parentWidget() ? parentWidget()->font() : QApplication::font());
    } else if (!EditFormFont->text().trimmed().isEmpty()) {
        setFont(fontFromText(EditFormFont->text()).font);
    }
}

QString TFormOptions::chooseFont(const QString& current)
{
    // The current text is read over the dialog's own font, and the font dialog receives Qt's
    // string form. The chosen font is read over that base, so fields of the program's font text
    // that Qt's form lacks keep their values. A cancel returns an empty string, which callers
    // ignore.
    const FontText base = fontFromText(current, FontText{font()});
    const auto chosen = m_dm.dialogs().font(base.font.toString());
    if (!chosen)
        return {};
    return FontToText(fontFromText(*chosen, base));
}

void TFormOptions::BtnMenuFontClick()
{
    const QString text = chooseFont(EditMenuFont->text());
    if (!text.isEmpty())
        EditMenuFont->setText(text);
}

void TFormOptions::BtnFormFontClick()
{
    const QString text = chooseFont(EditFormFont->text());
    if (text.isEmpty())
        return;
    EditFormFont->setText(text);
    // The new window font is previewed on the dialog at once.
    setFont(fontFromText(text).font);
}

// --- document types -----------------------------------------------------------------------

void TFormOptions::fillMarks()
{
    TDravonelApplicationList& types = m_core.applications();
    TRegApplicationList& catalogue = ApplListBox->ApplInfos();
    // The always-listed extensions are set before UpdateItems so those types appear in the list.
    // Marks returns one flag per list entry, in list order, and writes its notes to the log
    // without showing them.
    catalogue.IncludeExtensions = OptionsRules::AlwaysListedExtensions(types);
    ApplListBox->UpdateItems();
    const QList<bool> marks
        = OptionsRules::Marks(types, catalogue, [this](const QString& line) { m_dm.LogQuietly(line); });
    for (int i = 0; i < marks.size(); ++i)
        ApplListBox->SetChecked(i, marks.at(i));
}

QList<bool> TFormOptions::currentMarks() const
{
    QList<bool> marks;
    // One flag per list row, in row order, as ApplyMarks and the refills expect.
    for (int i = 0; i < ApplListBox->count(); ++i)
        marks << ApplListBox->Checked(i);
    return marks;
}

void TFormOptions::applyMarks()
{
    try {
        OptionsRules::ApplyMarks(m_core.applications(), ApplListBox->ApplInfos(), currentMarks());
        // The flag is cleared only after a successful write, so a failed write is tried again on
        // the next apply.
        m_applicationsChanged = false;
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(error.message());
    }
}

void TFormOptions::ApplListBoxClickCheck(int index)
{
    // Setting a mark is always allowed. Removing one is checked: if the type still has documents,
    // or the check fails, the mark is set again and no change is recorded.
    if (ApplListBox->Checked(index)) {
        m_applicationsChanged = true;
        return;
    }
    const TRegApplicationList& catalogue = ApplListBox->ApplInfos();
    // The default is true, so only a check that succeeds and finds no documents allows the mark to
    // go.
    bool hasDocuments = true;
    try {
        hasDocuments = OptionsRules::TypeHasDocuments(m_dm, catalogue.Extensions().value(index));
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(error.message());
        ApplListBox->SetChecked(index, true);
        return;
    }
    if (hasDocuments) {
        m_dm.dialogs().warning(
            tr("Der Anwendung \"%1\" sind Dokumente zugeordnet. Die Markierung kann nicht entfernt werden.")
                .arg(catalogue.Captions().value(index)));
        ApplListBox->SetChecked(index, true);
        return;
    }
    m_applicationsChanged = true;
}

void TFormOptions::MApplPropertiesClick()
{
    const int index = ApplListBox->currentRow();
    if (index < 0)
        return;
    TRegApplicationList& catalogue = ApplListBox->ApplInfos();
    // The entry is selected first, so PropertiesText describes the current row.
    catalogue.setRegApplIndex(index);
    QStringList lines;
    catalogue.PropertiesText(lines);
    TFormTextWindow window(tr("Eigenschaften der Anwendung %1").arg(catalogue.Captions().value(index)),
        TFormTextWindow::Mode::ReadOnly, this);
    window.SetText(lines.join(QLatin1Char('\n')));
    showModal(window);
}

void TFormOptions::MApplFilePropertiesClick()
{
    const int index = ApplListBox->currentRow();
    if (index < 0)
        return;
    ApplListBox->ApplInfos().setRegApplIndex(index);
    ApplListBox->ApplInfos().RegApplInfo().ShowFileProperties();
}

void TFormOptions::MApplShowIconsClick()
{
    // The marks stay with their entries while the list is drawn anew.
    const QList<bool> marks = currentMarks();
    TRegApplicationList& catalogue = ApplListBox->ApplInfos();
    catalogue.ShowIcons = !catalogue.ShowIcons;
    const QStringList extensions = catalogue.Extensions();
    ApplListBox->UpdateItems();
    for (int i = 0; i < extensions.size() && i < marks.size(); ++i) {
        const int entry = catalogue.IndexOfExtension(extensions.at(i));
        if (entry >= 0)
            ApplListBox->SetChecked(entry, marks.at(i));
    }
}

void TFormOptions::MApplOnlyDefaultClick()
{
    // fillMarks takes the marks from the stored document types, not from the list. Pending checks
    // are written first, or the refill would drop them.
    applyMarks();
    TRegApplicationList& catalogue = ApplListBox->ApplInfos();
    catalogue.setOnlyDefault(!catalogue.OnlyDefault());
    fillMarks();
}

void TFormOptions::MApplCheckAllClick()
{
    if (!m_dm.dialogs().confirm(tr("Möchten Sie wirklich alle Einträge markieren?")))
        return;
    // After confirmation every row is checked; the marks are written on the next apply.
    for (int i = 0; i < ApplListBox->count(); ++i)
        ApplListBox->SetChecked(i, true);
    m_applicationsChanged = true;
}

void TFormOptions::MApplUncheckAllClick()
{
    if (m_dm.dialogs().message(
            Dialogs::Kind::Warning, tr("Möchten Sie wirklich alle Markierungen entfernen?"), Dialogs::Yes | Dialogs::No)
        != Dialogs::Yes)
        return;
    // Types that still have documents keep their marks.
    const TRegApplicationList& catalogue = ApplListBox->ApplInfos();
    QStringList kept;
    for (int i = 0; i < ApplListBox->count(); ++i) {
        // Only checked rows are looked at. A row whose check fails is logged quietly and keeps its
        // mark, like a type that has documents. The captions kept are listed afterwards.
        if (!ApplListBox->Checked(i))
            continue;
        bool hasDocuments = true;
        try {
            hasDocuments = OptionsRules::TypeHasDocuments(m_dm, catalogue.Extensions().value(i));
        } catch (const DxError& error) {
            m_dm.LogQuietly(error.message());
        }
        if (hasDocuments)
            kept << catalogue.Captions().value(i);
        else
            ApplListBox->SetChecked(i, false);
    }
    m_applicationsChanged = true;
    if (!kept.isEmpty())
        m_dm.dialogs().information(tr("Den folgenden Anwendungen sind Dokumente zugeordnet. Ihre Markierungen "
                                      "bleiben erhalten:")
            + QLatin1Char('\n') + kept.join(QLatin1Char('\n')));
}
