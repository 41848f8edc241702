/*
 * Builds and runs the program's main window, whose stacked page shows either a panel with a link
 * to open an archive or the work area: project navigator, search panel, table info line, group
 * panel and document grid. The constructor creates the command units first, then the menus and
 * bars from their actions, then the widgets, then restores the stored window settings and connects
 * the core and the grid. StartUp runs once after the first show and may open an archive.
 * LoadArchive and UnloadArchive bracket each archive: loading fills the navigator, the layouts,
 * the first result and the grid layout, and unloading saves the grid layout and search values
 * before the core closes the archive. Column layouts are kept in m_columnLayouts, keyed by the
 * list of field names they were made for, so a result with other columns leaves the catalogue's
 * layout untouched. closeEvent writes the window settings and refuses to close while the index
 * thread runs.
 */
#include "Deskmain.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "archive/RecordServices.h"
#include "common/ShippedTexts.h"
#include "common/StandardMessages.h"
#include "documents/ApplicationComboBox.h"
#include "documents/ApplicationList.h"
#include "documents/Document.h"
#include "documents/DocumentWindows.h"
#include "documents/Macros.h"
#include "fulltext/FtiThread.h"
#include "mainwindow/AdminCommands.h"
#include "mainwindow/ArchiveCommands.h"
#include "mainwindow/BarCustomize.h"
#include "mainwindow/ChangesCommands.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/DocumentDeleteCommands.h"
#include "mainwindow/DocumentEditCommands.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/DocumentSlideshowCommands.h"
#include "mainwindow/EditCommands.h"
#include "mainwindow/FileContextMenu.h"
#include "mainwindow/FulltextResultCommands.h"
#include "mainwindow/GridColumns.h"
#include "mainwindow/HeaderPopup.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/KeptFileCommands.h"
#include "mainwindow/LayoutCommands.h"
#include "mainwindow/MenuCommands.h"
#include "mainwindow/OptionsCommands.h"
#include "mainwindow/PreferencesCommands.h"
#include "mainwindow/ProjectNavigator.h"
#include "mainwindow/ScanCommands.h"
#include "mainwindow/SearchCommands.h"
#include "mainwindow/SearchPanel.h"
#include "mainwindow/SendCommands.h"
#include "mainwindow/ServiceCommands.h"
#include "mainwindow/ViewCommands.h"
#include "mainwindow/WatchCommands.h"
#include "mainwindow/dialogs/DeleteFileDlg.h"
#include "mainwindow/dialogs/Warten.h"
#include "platform/ArchiveAddress.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "programcore/FirstRunSetup.h"
#include "programcore/ProgramCore.h"
#include "properties/DBFields.h"
#include "properties/LayoutBuilder.h"
#include "properties/VxTreeView.h"
#include "settings/RegistryKeys.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QSet>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {
// What the window adds around a run of the document query: the wait cursor and the status text.
class WindowQueryObserver : public DocumentQuery::Observer
{
public:
    // Holds only a reference to the window; the window's destructor removes the observer from the
    // query before this object is destroyed.
    explicit WindowQueryObserver(TFormMain& window)
        : m_window(window)
    {
    }
    // Override cursors stack in Qt, so every runStarting needs its runFinished to bring the normal
    // cursor back.
    void runStarting() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
    void statusText(const QString& text) override
    {
        m_window.SetStatusText(text);
        // Repaints at once, because the event loop may not run while a long query is working and
        // the text would otherwise appear only after the query ends.
        m_window.statusBar()->repaint();
    }
    void runFinished() override { QApplication::restoreOverrideCursor(); }

private:
    TFormMain& m_window;
};

// What the record rules tell the window: a choice list grew while a record was saved.
class WindowRecordViews : public RecordViews
{
public:
    // The callback is the same one the project navigator commands get, so a grown choice list
    // refreshes the window the same way from either side.
    explicit WindowRecordViews(std::function<void()> choiceListsChanged)
        : m_choiceListsChanged(std::move(choiceListsChanged))
    {
    }
    void choiceListsChanged() override { m_choiceListsChanged(); }

private:
    std::function<void()> m_choiceListsChanged;
};
} // namespace

// The order of steps matters: createMenus reads the units' actions, createCatalogue needs
// DokTablePopup from createMenus, and connectToCore has to run after every action exists, because
// it collects them for the macros.
TFormMain::TFormMain(ProgramCore& core, QWidget* parent)
    : QMainWindow(parent)
    , m_core(core)
    , m_dm(core.dm())
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(RegistryKeys::kProductTitle);
    // The icon is set only when the program folder has a loadable logo; otherwise the window keeps
    // the default icon.
    if (const QPixmap logo(m_dm.ProgramFolder() + QStringLiteral("logo.bmp")); !logo.isNull())
        setWindowIcon(QIcon(logo));
    // A starting size only; restoreWindowSettings replaces it with the stored or computed
    // geometry.
    resize(900, 600);
    // The command units, each with its actions.
    m_archive = new TArchiveCommands(*this, core);
    m_document = new TDocumentCommands(*this, core);
    m_documentDelete = new TDocumentDeleteCommands(*this, core);
    m_documentEdit = new TDocumentEditCommands(*this, core);
    m_search = new TSearchCommands(*this, core);
    m_view = new TViewCommands(*this, core);
    m_header = new THeaderPopup(*this, core);
    m_fulltextResults = new TFulltextResultCommands(*this, core);
    m_options = new TOptionsCommands(*this, core);
    m_preferences = new TPreferencesCommands(*this, core);
    m_service = new TServiceCommands(*this, core);
    m_admin = new TAdminCommands(*this, core);
    m_layout = new TLayoutCommands(*this, core);
    m_send = new TSendCommands(*this, core);
    m_edit = new TEditCommands(*this, core);
    m_slideshow = new TDocumentSlideshowCommands(*this, core);
    m_scan = new TScanCommands(*this, core);
    m_help = new THelpCommands(*this, core);
    m_menus = new TMenuCommands(*this, core);
    m_watch = new TWatchCommands(*this, core);
    m_keptFiles = new TKeptFileCommands(*this, core);
    m_changes = new TChangesCommands(*this, core);
    // UpdateActions and the registration of bar items in createMenus go through this list, so a
    // new unit has to be added here as well as created above.
    m_commandUnits = {m_archive, m_document, m_documentDelete, m_documentEdit, m_search, m_view, m_header,
        m_fulltextResults, m_options, m_service, m_admin, m_preferences, m_layout, m_send, m_edit, m_slideshow, m_scan,
        m_help, m_menus, m_watch, m_keptFiles, m_changes};
    createMenus();
    // Runs after createMenus so the menu settings find the menus and actions they apply to.
    m_preferences->ApplyMenuSettings();
    // The progress window, the deletion dialog and the document windows (open with, file
    // properties) serve the whole run.
    FormWarten = std::make_unique<TWartenForm>(m_dm.dialogs());
    FormDeleteFileDlg = std::make_unique<TFormDeleteFileDlg>();
    FormDeleteFileDlg->setHelpHandler([this](int topic) { m_help->ShowHelpTopic(topic); });
    InstallDocumentWindows(m_dm.dialogs(), this);

    // The no-archive panel is added first and becomes page 0; createSearchArea adds the work area
    // as page 1, which SetArchiveVisible selects by that index.
    m_pages = new QStackedWidget(this);
    createNoArchivePanel();
    // The catalogue is created with m_pages as parent but is not a page; createSearchArea moves it
    // into SplitterMain.
    QWidget* work = createCatalogue();
    createProjectNavigator();
    createSearchArea(work);
    setCentralWidget(m_pages);
    createStatusBar();
    // The window starts on the no-archive panel; LoadArchive switches pages once a result is
    // shown.
    SetArchiveVisible(false);

    // Needs the splitters, the search panel and the toolbars, which the steps above created.
    restoreWindowSettings();
    ApplyLoadAllRecords();
    connectToCore();
    connectGrid();
    m_edit->installDropTargets();
}

// Returns the catalogue widget without placing it; the caller puts it below the search panel.
QWidget* TFormMain::createCatalogue()
{
    // The catalogue: the table info line, the group panel and the grid.
    auto* work = new QWidget(m_pages);
    work->setObjectName(QStringLiteral("PanelMain"));
    auto* layout = new QVBoxLayout(work);
    PanelTableInfo = new QLabel(work);
    PanelTableInfo->setObjectName(QStringLiteral("PanelTableInfo"));
    PanelTableInfo->setMinimumHeight(32);
    // The group panel: a button per grouping level; its right click shows the column's popup.
    m_groupPanel = new QFrame(work);
    m_groupPanel->setObjectName(QStringLiteral("GroupPanel"));
    m_groupPanel->setMinimumHeight(28);
    m_groupPanel->setFrameShape(QFrame::StyledPanel);
    auto* groupLayout = new QHBoxLayout(m_groupPanel);
    groupLayout->setContentsMargins(6, 2, 6, 2);
    m_groupPanelText = new QLabel(m_groupPanel);
    groupLayout->addWidget(m_groupPanelText);
    groupLayout->addStretch(1);
    DBGridDoc = new DocumentGridView(work);
    DBGridDoc->setObjectName(QStringLiteral("DBGridDoc"));
    // A click on a column's header sorts; a column dragged onto the group panel groups.
    auto* header = new DocumentGridHeader(DBGridDoc);
    // The header emits sortClicked for a click and hands out column drags, which the group panel
    // accepts through eventFilter.
    header->install(*DBGridDoc);
    connect(header, &DocumentGridHeader::sortClicked, m_view, &TViewCommands::DBGridDocHeaderClick);
    m_groupPanel->setAcceptDrops(true);
    // The group panel's drag and drop events reach groupPanelEvent through the window's
    // eventFilter.
    m_groupPanel->installEventFilter(this);
    DBGridDoc->setToolTip(tr("Suchergebnis, Doppelklick öffnet das Dokument"));
    DBGridDoc->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridDoc->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGridDoc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridDoc->setUniformRowHeights(true);
    DBGridDoc->setDragEnabled(true);
    // DragOnly lets the grid start drags but not take drops itself; drops on its viewport are
    // handled in eventFilter instead.
    DBGridDoc->setDragDropMode(QAbstractItemView::DragOnly);
    DBGridDoc->setDefaultDropAction(Qt::CopyAction);
    // Turns drops back on for the viewport, so the events reach the window's filter, which decides
    // whether to accept each one.
    DBGridDoc->viewport()->setAcceptDrops(true);
    DBGridDoc->viewport()->installEventFilter(this);
    DBGridDoc->setRootIsDecorated(false);
    DBGridDoc->setAlternatingRowColors(true);
    // The window owns the model; the query's records are attached later by showQueryResult and
    // detached by UnloadArchive.
    m_model = new DocumentGridModel(this);
    DBGridDoc->setModel(m_model);
    // GridColumns decides from the field definitions which columns are shown and how they edit; it
    // needs the grid and model created just above.
    m_gridColumns = std::make_unique<GridColumns>(*DBGridDoc, *m_model, m_dm, m_core.fields(), m_core.applications());
    DBGridDoc->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGridDoc->header()->setDefaultAlignment(Qt::AlignCenter);
    connect(DBGridDoc->header(), &QWidget::customContextMenuRequested, m_header, &THeaderPopup::showHeaderPopup);
    DBGridDoc->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click shows the file's own menu above the popup's items, or the popup alone.
    m_fileMenu = new TFileContextMenu(*this, m_core, *DokTablePopup);
    connect(DBGridDoc, &QWidget::customContextMenuRequested, m_fileMenu, &TFileContextMenu::GridContextMenu);
    // The table info line with the symbol of the current document's type at its right.
    auto* infoLine = new QWidget(work);
    auto* infoLayout = new QHBoxLayout(infoLine);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    infoLayout->addWidget(PanelTableInfo, 1);
    IconImage = new QLabel(infoLine);
    IconImage->setObjectName(QStringLiteral("IconImage"));
    IconImage->setFixedSize(32, 32);
    infoLayout->addWidget(IconImage);
    layout->addWidget(infoLine);
    layout->addWidget(m_groupPanel);
    layout->addWidget(DBGridDoc);
    // The passages of a full-text search below the grid.
    layout->addWidget(m_fulltextResults->createStrip(work));
    return work;
}

// The panel is made without a parent; createSearchArea adds it to SplitterProjectNav, which then
// owns it.
void TFormMain::createProjectNavigator()
{
    // The project navigator at the left of the work area.
    PanelProjectNav = new QWidget;
    PanelProjectNav->setObjectName(QStringLiteral("PanelProjectNav"));
    PanelProjectNav->setToolTip(tr("Projektauswahl"));
    auto* navLayout = new QVBoxLayout(PanelProjectNav);
    navLayout->setContentsMargins(0, 0, 0, 0);
    navLayout->addWidget(new QLabel(tr("  Projektnavigator"), PanelProjectNav));
    ProjectNavigator = new TVxTreeView(PanelProjectNav);
    ProjectNavigator->setObjectName(QStringLiteral("ProjectNavigator"));
    ProjectNavigator->SetFirstNodeText(ShippedTexts::kAllProjects);
    navLayout->addWidget(ProjectNavigator);
    // A changed selection copies the project's path into the search panel and reports a search
    // field change (see ProjectNavigatorChange).
    connect(ProjectNavigator, &TVxTreeView::SelectedNodeChanged, this, &TFormMain::ProjectNavigatorChange);
    connect(ProjectNavigator, &QAbstractItemView::doubleClicked, m_search,
        [this] { m_search->ActSearchExecuteExecute(false); });
    // The navigator's search runs as its double click does; its editing commands and popup.
    auto* navigatorSearch = new QAction(m_search->ActSearchExecute->text(), this);
    navigatorSearch->setObjectName(QStringLiteral("MPrjNavSearch"));
    connect(navigatorSearch, &QAction::triggered, m_search, [this] { m_search->ActSearchExecuteExecute(false); });
    // The navigator commands get the search action for their popup and the view's action that
    // shows or hides the navigator.
    m_prjNav = new TProjectNavigatorCommands(
        *ProjectNavigator, m_dm.dialogs(), m_dm, navigatorSearch, m_view->ActViewShowProjectNav, this);
    m_prjNav->InstallPopup(ProjectNavigator);
    m_prjNav->InstallPopup(PanelProjectNav);
    // Refreshes every choice list control for the records, then the grid's pick lists, then the
    // navigator's items, which are built from a choice list.
    auto choiceListsChanged = [this] {
        RefreshChoiceListControls(this, m_dm.Records());
        m_gridColumns->RefreshPickLists();
        LoadPrjNavItems();
    };
    m_prjNav->SetChoiceListsChanged(choiceListsChanged);
    m_recordViews = std::make_unique<WindowRecordViews>(choiceListsChanged);
    // The records hold a plain pointer to the window's views; the destructor clears it again when
    // it is still this one.
    m_dm.Records().views = m_recordViews.get();
    // Documents dragged from the grid onto a project, and between the grid's groups.
    ProjectNavigator->viewport()->setAcceptDrops(true);
    // Drops on the navigator go through eventFilter to the document commands, which file dragged
    // documents into the project under the cursor.
    ProjectNavigator->viewport()->installEventFilter(this);
}

void TFormMain::createSearchArea(QWidget* catalogue)
{
    // The navigator at the left; at the right the search panel above the table info line and the
    // grid, each pair with its splitter.
    SplitterMain = new QSplitter(Qt::Vertical);
    SplitterMain->setObjectName(QStringLiteral("SplitterMain"));
    SplitterMain->setHandleWidth(3);
    SplitterMain->setChildrenCollapsible(false);
    PanelSearchFields = new TSearchPanel(SplitterMain);
    SplitterMain->addWidget(PanelSearchFields);
    SplitterMain->addWidget(catalogue);
    SplitterMain->setStretchFactor(1, 1);
    // Ties the panel's application box to the application list of the core.
    AttachControl(m_core.applications(), PanelSearchFields->CoBoxApplication);
    connect(PanelSearchFields, &TSearchPanel::searchDue, m_search, &TSearchCommands::RunPanelSearch);
    connect(
        PanelSearchFields, &TSearchPanel::searchClicked, m_search, [this] { m_search->ActSearchExecuteExecute(true); });
    connect(PanelSearchFields, &TSearchPanel::lockClicked, m_search, &TSearchCommands::ActSearchLockExecute);
    // The speed buttons' tags are their help topics.
    PanelSearchFields->BtnSearch->setProperty("tag", THelpCommands::kSearchButtonHelpTopic);
    PanelSearchFields->BtnLockSearch->setProperty("tag", THelpCommands::kLockButtonHelpTopic);
    connect(PanelSearchFields, &TSearchPanel::buttonPopupRequested, this,
        [this](const QPoint& position) { PopupBtnSearch->popup(position); });
    // With no-archive panel already at index 0, this splitter becomes page 1 of m_pages.
    SplitterProjectNav = new QSplitter(Qt::Horizontal, m_pages);
    SplitterProjectNav->setObjectName(QStringLiteral("PanelMain"));
    SplitterProjectNav->setHandleWidth(3);
    SplitterProjectNav->addWidget(PanelProjectNav);
    SplitterProjectNav->addWidget(SplitterMain);
    SplitterProjectNav->setStretchFactor(1, 1);
    m_pages->addWidget(SplitterProjectNav);
}

// Both status widgets start hidden; ShowIndexProgress and ShowWaitingRecognitions show them only
// while there is something to report.
void TFormMain::createStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("StatusBarMain"));
    m_statusProgress = new QProgressBar(statusBar());
    m_statusProgress->setObjectName(QStringLiteral("StatusProgressBar"));
    m_statusProgress->setMaximumWidth(80);
    m_statusProgress->setTextVisible(false);
    m_statusProgress->hide();
    statusBar()->addWidget(m_statusProgress);
    m_statusRecognition = new QLabel(statusBar());
    m_statusRecognition->setObjectName(QStringLiteral("StatusRecognition"));
    m_statusRecognition->hide();
    statusBar()->addWidget(m_statusRecognition);
}

void TFormMain::restoreWindowSettings()
{
    // A failed read is reported and logged, and the window continues with whatever values the
    // settings hold.
    if (!m_core.loadSettings())
        m_dm.ShowErrorAndLog(tr("Fehler beim Lesen der Programmoptionen."));
    const TWindowCfg& w = m_dm.Settings.WindowCfg;
    // Only a user whose settings key existed before gets the stored geometry; everyone else gets
    // the computed first-start size below.
    if (m_dm.Settings.UserKeyExisted) {
        setGeometry(w.FormLeft, w.FormTop, w.FormWidth, w.FormHeight);
    } else {
        // A first start: top left, wide enough for the full-text box, 700 high, smaller where the
        // screen is smaller.
        const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                              : QRect(0, 0, 1024, 768);
        int initialWidth = width();
        // Example: navigator width 200, handle 3, EditFTI's right edge at 599 gives 200 + 3 + 600
        // + 50 = 853; on a 1280 by 680 screen the window becomes 853 wide and 660 high.
        if (m_dm.Settings.Cfg.FtiCreateMode != 0)
            initialWidth = w.PanelProjectNavWidth + SplitterProjectNav->handleWidth()
                + PanelSearchFields->EditFTI->geometry().right() + 1 + 50;
        setGeometry(10, 10, std::min(initialWidth, screen.width() - 20), std::min(700, screen.height() - 20));
    }
    PanelProjectNav->setVisible(w.PanelProjectNavVisible);
    m_view->ActViewShowProjectNav->setChecked(w.PanelProjectNavVisible);
    m_search->ActSearchLock->setChecked(w.LockSearch);
    PanelSearchFields->SetPermanent(w.LockSearch);
    m_view->ActViewShowGroupPanel->setChecked(true);
    m_fulltextResults->ActViewRankByRelevance->setChecked(w.RankFulltextResults);
    m_fulltextResults->ActViewPassages->setChecked(w.PanelPassagesVisible);
    // Each part is at least 1, so a stored navigator width larger than the window gives {width, 1}
    // and never a zero size; a window 900 wide with a navigator of 200 gives {200, 700}.
    SplitterProjectNav->setSizes({std::max(w.PanelProjectNavWidth, 1), std::max(width() - w.PanelProjectNavWidth, 1)});
    SplitterMain->setSizes({std::max(w.PanelSearchHeight, 1), std::max(height() - w.PanelSearchHeight, 1)});
    // Must come after createMenus, because restoring the bar state needs the toolbars to exist
    // with their object names.
    restoreBarLayout();
    // closeEvent writes this list joined with commas; empty entries are dropped, so an empty
    // setting gives no recent archives.
    m_archive->setRecentArchives(w.LastOpenedDBs.split(QLatin1Char(','), Qt::SkipEmptyParts));
}

// Runs after every unit and the window's own actions exist, because the macro list is built once
// here and cleared only in the destructor.
void TFormMain::connectToCore()
{
    // The window's commands can be run by name from the macro language.
    for (QAction* action : findChildren<QAction*>()) {
        // Only actions named with "Act" are commands for the macros; the bar's dxBarNewDoc and the
        // navigator's MPrjNavSearch are left out by this test.
        if (!action->objectName().startsWith(QLatin1String("Act")))
            continue;
        // Each entry carries the action's name, its "category" property, its text and a callback
        // that triggers the action, so a macro runs it with its enabled check.
        m_core.macros().Actions.append({action->objectName(), action->property("category").toString(), action->text(),
            [action] { action->trigger(); }});
    }
    m_core.macros().WindowTitle = [this] { return windowTitle(); };
    // The index thread reports its progress through the event loop.
    connect(
        &m_core.fulltext(), &TFtiIndex::indexProgress, this,
        [this](int total, int done) { ShowIndexProgress(total, done); }, Qt::QueuedConnection);
    // The waiting recognitions are shown in the status bar beside the progress bar.
    connect(&m_core.fulltext(), &TFtiIndex::recognitionsWaitingChanged, this, &TFormMain::ShowWaitingRecognitions);

    m_queryObserver = std::make_unique<WindowQueryObserver>(*this);
    // The observer stays set until the destructor clears it; the query then shows the wait cursor
    // and status text through this window.
    m_core.query().setObserver(m_queryObserver.get());
}

void TFormMain::connectGrid()
{
    // Saves the header state of the old columns before a reset replaces them, keyed by the fields
    // still in m_headerFields.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &TFormMain::keepColumnLayout);
    // Sent when a result read on demand has been counted, so the count text and the actions follow
    // it.
    connect(m_model, &DocumentGridModel::allRecordsCounted, this, [this] {
        CountDocuments();
        UpdateActions();
    });
    connect(DBGridDoc->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        UpdateTableInfo();
        UpdateActions();
    });
    // Keeps the query's cursor on the record of the grid's current row, so commands that read the
    // query act on the row the user sees.
    connect(
        DBGridDoc->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
            const int record = m_model->recordOf(current);
            // Group rows give a negative record and leave the cursor where it was; a cursor
            // already on the record is not moved again.
            if (record >= 0 && m_dm.AdoQueryDoc.isActive() && m_dm.AdoQueryDoc.recordNumber() != record)
                m_dm.AdoQueryDoc.moveTo(record);
            CurrentRecordChanged();
        });
    // No document opens from a group row or while the grid is in editing mode, where a double
    // click edits a cell.
    const auto openDocuments = [this](const QModelIndex& index) {
        if (!m_gridColumns->isEditing() && m_model->recordOf(index) >= 0)
            m_document->ActDocOpenExecute();
    };
    connect(DBGridDoc, &QAbstractItemView::doubleClicked, m_document, openDocuments);
    // DBGridDoc was created as a DocumentGridView in createCatalogue, which makes this cast valid.
    connect(static_cast<DocumentGridView*>(DBGridDoc), &DocumentGridView::openRequested, m_document, openDocuments);
}

// "1" takes the singular text; zero hides the label while its text is still set.
void TFormMain::ShowWaitingRecognitions(int waiting)
{
    m_statusRecognition->setText(waiting == 1 ? tr("1 Datei wartet auf die Texterkennung")
                                              : tr("%1 Dateien warten auf die Texterkennung").arg(waiting));
    m_statusRecognition->setVisible(waiting > 0);
}

// A maximum of 0 means no index update is running, so the progress bar is hidden; the waiting
// recognitions are refreshed on every report either way.
void TFormMain::ShowIndexProgress(int maximum, int position)
{
    ShowWaitingRecognitions(m_core.fulltext().WaitingRecognitions());
    if (maximum == 0) {
        m_statusProgress->hide();
        return;
    }
    m_statusProgress->show();
    m_statusProgress->setMaximum(maximum);
    m_statusProgress->setValue(position);
    // The tool tip shows what is left: a maximum of 1000 with position 250 reads "noch 750".
    m_statusProgress->setToolTip(tr("Aktualisiere Gesamtindex: noch %1 Wörter").arg(maximum - position));
}

// Without an active query, or on a group row, no document object exists, and the icon and actions
// are updated for that.
void TFormMain::CurrentRecordChanged()
{
    const int record = m_model->recordOf(DBGridDoc->currentIndex());
    if (!m_dm.AdoQueryDoc.isActive() || record < 0) {
        m_currentDocument.reset();
        showDocumentIcon();
        UpdateActions();
        return;
    }
    try {
        // The document object is built from the query's current row, which the currentChanged
        // handler in connectGrid moved there before calling this method.
        m_currentDocument = std::make_unique<TDravonelDocument>(
            m_dm, m_dm.Settings, m_core.shell(), m_dm.AdoQueryDoc, &m_dm.AdoQueryBlobs);
    } catch (const DxError&) {
        m_currentDocument.reset(); // rows without the document's columns (an SQL window's statement) are no documents
    }
    showDocumentIcon();
    m_fulltextResults->currentRecordChanged();
    UpdateActions();
}

// The label is visible only when the settings ask for the icon; an empty pixmap clears it when
// there is no document or no image.
void TFormMain::showDocumentIcon()
{
    IconImage->setVisible(m_dm.Settings.Cfg.ShowIcon);
    QPixmap icon;
    if (m_currentDocument && m_dm.Settings.Cfg.ShowIcon) {
        const TDravonelApplicationList& types = m_core.applications();
        // The icon is found through the row's application name; an unknown name, an image index of
        // -1 or one beyond the image list leaves the pixmap empty.
        const int index = types.IndexOfKey(m_dm.AdoQueryDoc.text(DocColumn::ApplName));
        const int image = index >= 0 ? types.Entry(index).ImageIndex : -1;
        if (image >= 0 && image < types.Images().size())
            icon = QPixmap::fromImage(
                types.Images()[image].scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    IconImage->setPixmap(icon);
}

// Errors from the navigator's loading are shown and logged, not passed to the caller, so
// LoadArchive continues without the items.
void TFormMain::LoadPrjNavItems()
{
    try {
        m_prjNav->LoadPrjNavItems();
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(error.message());
    }
}

// Handles drags and drops for the group panel, the navigator's viewport and the grid's viewport;
// every other watched object and event goes to the base class.
bool TFormMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_groupPanel)
        return groupPanelEvent(event) || QMainWindow::eventFilter(watched, event);
    const bool onNavigator = watched == ProjectNavigator->viewport();
    const bool onGrid = watched == DBGridDoc->viewport();
    if (!onNavigator && !onGrid)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // The navigator asks about the position, because the project under the cursor decides; the
        // grid only asks about the drag's source.
        const bool accept = onNavigator
            ? m_document->ProjectNavigatorDragOver(drag->position().toPoint(), drag->source())
            : m_document->DBGridDocDragOver(drag->source());
        if (accept) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // Drag events are always consumed here, so the views' own drag handling never decides
        // about these drops.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Copy is forced, so the source of a drag is never told to remove its data.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (onNavigator)
            m_document->ProjectNavigatorDragDrop(drop->position().toPoint());
        else
            m_document->DBGridDocDragDrop(drop->position().toPoint());
        return true;
    }
    default: return QMainWindow::eventFilter(watched, event);
    }
}

// Returns true when the event is handled here; a column drag carries its column in the mime data,
// which DocumentGridHeader reads back.
bool TFormMain::groupPanelEvent(QEvent* event)
{
    // A column dragged out of the grid's header groups by it.
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const int column = DocumentGridHeader::columnOf(drag->mimeData());
        // Only a column that is not yet a grouping level and that the model can group by is
        // accepted while dragged.
        if (column >= 0 && !m_model->groupColumns().contains(column) && m_model->canGroupBy(column)) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const int column = DocumentGridHeader::columnOf(drop->mimeData());
        // A drop whose column is negative or past the model's columns is refused; an already
        // grouped column is accepted but adds nothing.
        if (column < 0 || column >= m_model->columnCount()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (!m_model->groupColumns().contains(column))
            m_view->DBGridDocAddGroupColumn(column);
        return true;
    }
    // False hands the event on, so eventFilter passes it to the base class.
    default: return false;
    }
}

// The path is copied only when the search panel has a project field; SearchFieldChange runs in
// either case.
void TFormMain::ProjectNavigatorChange()
{
    if (PanelSearchFields->ProjectFieldControl())
        PanelSearchFields->SetProjectFieldText(ProjectNavigator->SelectedPath());
    PanelSearchFields->SearchFieldChange();
}

// Returns the selected document records sorted and without duplicates; group rows are left out.
// Example: editing-mode cells in the rows of records 7, 3 and 7 give {3, 7}.
QList<int> TFormMain::selectedRecords() const
{
    // Whole rows are selected, or single cells in the editing mode.
    QList<int> records;
    const QModelIndexList selected = m_gridColumns->isEditing() ? DBGridDoc->selectionModel()->selectedIndexes()
                                                                : DBGridDoc->selectionModel()->selectedRows();
    for (const QModelIndex& index : selected)
        if (const int record = m_model->recordOf(index); record >= 0)
            records << record;
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    return records;
}

// Example: a row of record 9 selected before one of record 4 gives {9, 4}; column 0 of each row
// stands for the whole row.
QList<int> TFormMain::selectedRecordsInSelectionOrder() const
{
    // The ranges of the selection keep the order in which they were selected.
    QList<int> records;
    QSet<int> seen; // in the editing mode the cells of a row are selected one by one
    const QItemSelection selection = DBGridDoc->selectionModel()->selection();
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const int record = m_model->recordOf(m_model->index(row, 0, range.parent()));
            if (record >= 0 && !seen.contains(record)) {
                seen.insert(record);
                records << record;
            }
        }
    }
    return records;
}

// Posts or cancels a pending edit of the query; on an error the message is shown and logged and
// false is returned instead of the exception.
bool TFormMain::postPendingEdits()
{
    try {
        DocumentRecords::PostOrCancel(m_dm.AdoQueryDoc, 1);
        return true;
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(error.message());
        return false;
    }
}

// Loads the search panel's layout from the ini file. A missing or unreadable file is only logged,
// and everything after the check is skipped, though the full-text controls' visibility is already
// set.
void TFormMain::LoadLayout(const QString& file)
{
    const bool fullText = m_dm.Settings.Cfg.FtiCreateMode != 0;
    PanelSearchFields->LabelFTI->setVisible(fullText);
    PanelSearchFields->EditFTI->setVisible(fullText);
    IniFile layout(file);
    // The file has to exist and load; either failure stops here.
    if (!QFileInfo::exists(file) || !layout.load()) {
        m_dm.LogQuietly(QCoreApplication::translate("Deskmain", "Die Datei \"%1\" wurde nicht gefunden.").arg(file));
        return;
    }
    ApplyFormSize(layout, this);
    // The layout context gives the panel the archive's fields and query, and the user's registry
    // for the stored values.
    TVxLayoutContext context = ArchiveLayoutContext(m_dm, m_core.fields(), &m_dm.AdoQueryDoc);
    const Registry& user = m_core.settings().user();
    context.StoredValues = &user;
    {
        // Restoring the stored values is no reason for a search.
        const QSignalBlocker quiet(ProjectNavigator);
        PanelSearchFields->LoadLayout(layout, context);
        PanelSearchFields->RestoreFixedValues(user);
        const auto index = user.readInteger(StoredMainValuesKey(), QStringLiteral("ProjectIndex"));
        // With no stored index, or one the navigator no longer has, the first node (the one of all
        // projects) is selected.
        if (!index || !ProjectNavigator->SelectAbsoluteIndex(*index))
            ProjectNavigator->SelectAbsoluteIndex(0);
    }
    // At a first start the panel is as high as its controls need; later it keeps the stored height.
    if (!m_dm.Settings.UserKeyExisted && !m_searchPanelSized) {
        const int total = SplitterMain->sizes().value(0) + SplitterMain->sizes().value(1);
        const int required = PanelSearchFields->RequiredHeight();
        SplitterMain->setSizes({required, std::max(total - required, 1)});
    }
    m_searchPanelSized = true;
    // Done after the blocker ended; the project field shows the navigator's selection restored
    // above.
    if (PanelSearchFields->ProjectFieldControl() && !ProjectNavigator->SelectedPath().isEmpty())
        PanelSearchFields->SetProjectFieldText(ProjectNavigator->SelectedPath());
    // Stopping SuchTimer last discards any run of it that the loading above started.
    PanelSearchFields->SuchTimer->stop();
}

// The project index is stored as 0 when the navigator's current item has no valid index, and the
// registry is flushed at once.
void TFormMain::SaveSearchValues()
{
    Registry& user = m_core.settings().user();
    PanelSearchFields->SaveSearchValues(user);
    user.writeInteger(StoredMainValuesKey(), QStringLiteral("ProjectIndex"),
        std::max(0, ProjectNavigator->AbsoluteIndex(ProjectNavigator->currentIndex())));
    user.flush();
}

void TFormMain::FreeLayoutControls()
{
    PanelSearchFields->FreeLayoutControls();
}

// Clears what the core keeps pointing into this window (record views, macro callbacks, the query
// observer) before the members they refer to are destroyed.
TFormMain::~TFormMain()
{
    // The views are cleared only when they are still this window's, so views set by someone else
    // are left in place.
    if (m_dm.Records().views == m_recordViews.get())
        m_dm.Records().views = nullptr;
    m_core.macros().Actions.clear();
    m_core.macros().WindowTitle = nullptr;
    m_core.query().setObserver(nullptr);
    m_commandUnits.clear(); // the units go before the widgets that report to UpdateActions
}

// Builds the menu bar, the local menus and the default bars; every item a bar or popup can hold is
// registered by object name, and the containers list the names they show.
void TFormMain::createMenus()
{
    // The units' actions.
    const TArchiveCommands& a = *m_archive;
    const TDocumentCommands& d = *m_document;
    const TDocumentDeleteCommands& dd = *m_documentDelete;
    const TDocumentEditCommands& e = *m_documentEdit;
    const TSearchCommands& s = *m_search;
    const TViewCommands& v = *m_view;
    const TAdminCommands& adm = *m_admin;
    const TSendCommands& send = *m_send;
    const TScanCommands& scan = *m_scan;
    const TEditCommands& edit = *m_edit;
    const THelpCommands& help = *m_help;
    TMenuCommands& menus = *m_menus;
    // A nullptr in the list becomes a separator, so {A, nullptr, B} gives A, a line, B.
    auto submenu = [this](const char* name, const QString& title, const QList<QAction*>& items) {
        auto* menu = new QMenu(title, menuBar());
        menu->setObjectName(QLatin1String(name));
        for (QAction* item : items)
            if (item)
                menu->addAction(item);
            else
                menu->addSeparator();
        return menu;
    };

    // "Da&tei"
    QMenu* archive = submenu("MFileArchive", tr("&Archiv"),
        {a.ActFileDBNew, a.ActFileDbClose, nullptr, edit.ActFileImportFiles, send.ActFileDbImport,
            adm.ActFileDBInsertDemoData, send.ActFileDbExport, send.ActFileDbExportHtml, nullptr,
            m_options->ActFileDBFields, adm.ActFileDbChangeFilePath, adm.ActFileDbCheckFiles, adm.ActFileDbRepair,
            m_keptFiles->ActFileDbKeepFiles, m_keptFiles->ActFileDbReleaseFiles});
    QMenu* file = submenu("MFile", tr("Da&tei"), {a.ActFileDbOpen, m_service->ActFileDbInfo});
    file->addMenu(archive);
    file->addSeparator();
    file->addMenu(help.MFileInternet);
    file->addSeparator();
    file->addMenu(a.MFileLastOpenedArchives);
    file->addSeparator();
    file->addAction(a.ActFileExit);

    // "&Dokument"
    QMenu* documentNew = submenu("MDocNew", tr("&Neu"),
        {e.ActDocNewDefault, e.ActDocNewCopy, scan.ActDocNewScan, nullptr, edit.ActFileImportFiles,
            scan.ActDocNewCaptureURL, d.ActDocExplorer});
    QMenu* sendTo = submenu("MDocSendTo", tr("&Senden an"), send.PopupSendTo->actions());
    // The menu updates the send actions before it opens, since whether a removable medium is
    // present can change at any time.
    connect(sendTo, &QMenu::aboutToShow, m_send, &TSendCommands::updateActions); // the removable medium
    QMenu* document = submenu("MDocument", tr("&Dokument"), {});
    document->addMenu(documentNew);
    document->addActions({d.ActDocOpen, d.ActDocOpenWith, m_keptFiles->ActDocCheckIn});
    document->addMenu(d.MDocOpenLastItems);
    document->addSeparator();
    document->addActions({d.ActDocPreview, m_slideshow->ActDocSlideshow, d.ActDocPrint});
    document->addMenu(sendTo);
    document->addSeparator();
    document->addActions({dd.ActDocDelete, e.ActDocEditDB});

    // "&Bearbeiten", enabled for what has the focus when it opens.
    QMenu* editMenu = submenu("MEdit", tr("&Bearbeiten"),
        {edit.ActEditCut, edit.ActEditCopy, edit.ActEditPaste, nullptr, edit.ActEditDelete, edit.ActEditSelectAll});
    connect(editMenu, &QMenu::aboutToShow, m_edit, &TEditCommands::updateActions);

    // "Such&en"
    QMenu* search = submenu(
        "MSearch", tr("Such&en"), {s.ActSearchExecute, s.ActSearchLock, nullptr, s.ActSearchLastSearch, nullptr});
    search->addMenu(s.MSearchOtherFields);
    search->addSeparator();
    search->addActions({s.ActSearchFulltextIndex, s.ActSearchOthers});
    search->addSeparator();
    search->addActions({s.ActSearchCurrent, s.ActSearchAll});
    search->addSeparator();
    search->addActions({s.ActSearchClearEdits, s.ActSearchReset});

    // "&Ansicht"
    QMenu* customise = submenu("MViewCustomize", tr("&Anpassen"),
        {menus.ActOptionsDxBarCustomizing, menus.ActOptionsDxBarReset, nullptr, m_header->ActViewGridColCustomiz,
            nullptr});
    customise->addMenu(m_layout->MOptionsLayoutDesign);
    customise->addAction(m_layout->MOptSelectLayoutAction);
    customise->addAction(m_preferences->MOptSelectLanguageAction);
    QMenu* view = submenu("MView", tr("&Ansicht"),
        {v.ActViewShowProjectNav, v.ActViewShowGroupPanel, v.ActViewEndGrouping, v.ActViewGridEditing,
            m_fulltextResults->ActViewPassages, nullptr, m_options->ActOptionsChoiceLists,
            m_preferences->ActOptionsPreferences, nullptr});
    view->addMenu(customise);
    view->addMenu(m_service->MSubMenuService);

    // "&Hilfe"
    QMenu* helpMenu = submenu("MHelp", tr("&Hilfe"), {help.ActHelpContents, help.ActHelpToSearch});
    helpMenu->addMenu(help.MHelpHowToList);
    helpMenu->addAction(help.ActHelpContextHelp);
    helpMenu->addSeparator();
    helpMenu->addAction(help.ActHelpAbout);

    // The local menus: the drop-downs of the bar buttons and the popups of the grid and the search button.
    PopupNewDoc = submenu("PopupNewDoc", tr("&Neu"), {});
    PopupOpenDoc = submenu("PopupOpenDoc", tr("Ö&ffnen"), {});
    QMenu* popupPrint = submenu("PopupPrint", tr("&Drucken"), {d.ActDocPrint, send.ActFileDbExportHtml});
    DokTablePopup = submenu("DokTablePopup", QString(), {});
    PopupBtnSearch = submenu("PopupBtnSearch", QString(), {});
    // Expanding and collapsing fit only grouped data, so they are hidden in this popup while the
    // grid is flat.
    connect(DokTablePopup, &QMenu::aboutToShow, this, [this] {
        m_view->ActViewFullExpand->setVisible(m_model->isGrouped());
        m_view->ActViewFullCollapse->setVisible(m_model->isGrouped());
    });
    // They are shown again when the popup closes, so other containers holding the same actions are
    // not affected.
    connect(DokTablePopup, &QMenu::aboutToHide, this, [this] {
        m_view->ActViewFullExpand->setVisible(true);
        m_view->ActViewFullCollapse->setVisible(true);
    });
    // "&Neu..." of the document bar: a new document, the other ways in its drop-down.
    auto* barNewDoc = new QAction(tr("&Neu..."), this);
    barNewDoc->setObjectName(QStringLiteral("dxBarNewDoc"));
    barNewDoc->setToolTip(e.ActDocNewDefault->toolTip());
    barNewDoc->setStatusTip(e.ActDocNewDefault->statusTip());
    barNewDoc->setIcon(e.ActDocNewDefault->icon());
    barNewDoc->setProperty("category", e.ActDocNewDefault->property("category"));
    connect(barNewDoc, &QAction::triggered, e.ActDocNewDefault, &QAction::trigger);
    // The button's enabled state follows ActDocNewDefault whenever that action changes.
    connect(e.ActDocNewDefault, &QAction::changed, barNewDoc,
        [barNewDoc, source = e.ActDocNewDefault] { barNewDoc->setEnabled(source->isEnabled()); });

    // Every command and submenu that a bar or local menu can hold, by name.
    for (QMenu* menu : {file, archive, help.MFileInternet, a.MFileLastOpenedArchives, document, documentNew,
             d.MDocOpenLastItems, sendTo, editMenu, search, s.MSearchOtherFields, view, customise,
             m_layout->MOptionsLayoutDesign, m_service->MSubMenuService, helpMenu, help.MHelpHowToList})
        menus.registerItem(menu->objectName(), menu->menuAction());
    menus.registerItem(barNewDoc->objectName(), barNewDoc);
    // Only direct child actions of each unit are registered, and widget actions such as boxes are
    // skipped.
    for (TWindowCommands* unit : m_commandUnits)
        for (QAction* action : unit->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
            if (!qobject_cast<QWidgetAction*>(action)) // a box stays where it is
                menus.registerItem(action->objectName(), action);
    // Each pair gives the bar button for the action the popup as its drop-down.
    menus.setDropDown(barNewDoc, PopupNewDoc);
    menus.setDropDown(scan.ActDocNewCaptureURL, scan.PopupBrowserURL);
    menus.setDropDown(d.ActDocOpen, PopupOpenDoc);
    menus.setDropDown(scan.ActDocNewScan, scan.PopupScan);
    menus.setDropDown(send.ActDocSendTo, send.PopupSendTo);
    menus.setDropDown(d.ActDocPrint, popupPrint);

    // The bars of the default layout, all at the top, and the local menus.
    const QString separator = TFormBarCustomize::kSeparator;
    menuBar()->setObjectName(QStringLiteral("dxBarMainMenu"));
    // The main menu lists the object names of the submenus built above, in the order they appear.
    menus.addContainer(menuBar(), tr("Hauptmenü"), {"MFile", "MDocument", "MEdit", "MSearch", "MView", "MHelp"});
    // The last argument tells addContainer whether the bar is shown in the default layout.
    auto bar = [this, &menus](const char* name, const QString& title, const QStringList& items, bool visible) {
        QToolBar* toolBar = addToolBar(title);
        toolBar->setObjectName(QLatin1String(name));
        toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        menus.addContainer(toolBar, title, items, visible);
    };
    bar("dxBarDocument", tr("Dokument"),
        {"dxBarNewDoc", "ActDocNewCaptureURL", "ActDocOpen", "ActDocPreview", "ActDocEditDB"}, true);
    bar("dxBarDBNavigator", tr("Datenbank-Navigation"),
        {"dxBarDBNavFirst", "dxBarDBNavPrev", "dxBarDBNavNext", "dxBarDBNavLast"}, false);
    bar("dxBarSearch", tr("Suche"), {"ActSearchOthers", "ActSearchReset"}, true);
    bar("dxBarView", tr("Ansicht"), {"ActViewShowGroupPanel", "ActViewGridEditing"}, true);
    bar("dxBarEdit", tr("Bearbeiten"), {"ActEditCut", "ActEditCopy", "ActEditPaste", "ActEditDelete"}, false);
    bar("dxBarHelp", tr("Hilfe"), {"ActHelpContents", "ActHelpContextHelp"}, false);
    menus.addContainer(DokTablePopup, tr("Tabelle"),
        {"MDocNew", "ActDocOpen", "ActDocPreview", separator, "MDocSendTo", "ActDocEditDB", "ActViewGridEditing",
            "ActDocDelete", separator, "ActViewShowGroupPanel", "ActViewEndGrouping", "ActViewFullExpand",
            "ActViewFullCollapse", separator, "ActSearchCurrent", "ActSearchAll"});
    menus.addContainer(PopupNewDoc, tr("Neu"),
        {"ActDocNewDefault", "ActDocNewCopy", "ActDocNewScan", separator, "ActFileImportFiles", "ActDocNewCaptureURL",
            "ActDocExplorer"});
    menus.addContainer(PopupOpenDoc, tr("Öffnen"), {"ActDocOpen", "ActDocOpenWith", "MDocOpenLastItems"});
    menus.addContainer(send.PopupSendTo, tr("Senden an"),
        {"ActDocSendToDisk", "ActDocSendTo", "ActDocSendToCDR", "ActDocSendToEMail"});
    menus.addContainer(PopupBtnSearch, tr("Suchen"),
        {"ActSearchExecute", "ActSearchLock", separator, "ActSearchCurrent", "ActSearchAll", separator,
            "ActSearchClearEdits", "ActSearchReset"});
}

// Without a logo the text starts at 60 + 50 + 40 = 150 pixels; a logo 200 wide moves it to 60 +
// 200 + 40 = 300, so it sits 40 pixels right of the image.
void TFormMain::createNoArchivePanel()
{
    // The logo at the left (when the program folder has one), the message and the link beside it.
    m_noArchivePanel = new QWidget(m_pages);
    m_noArchivePanel->setObjectName(QStringLiteral("PanelNoArchive"));
    int left = 60 + 50 + 40;
    const QString logoFile = m_dm.ProgramFolder() + QStringLiteral("logo.bmp");
    const QPixmap logo(logoFile);
    if (!logo.isNull()) {
        auto* image = new QLabel(m_noArchivePanel);
        image->setPixmap(logo);
        image->setToolTip(logoFile);
        image->setGeometry(60, 80, logo.width(), logo.height());
        left = 60 + logo.width() + 40;
    }
    auto* none = new QLabel(tr("Es ist kein Archiv geöffnet"), m_noArchivePanel);
    none->move(left, 80);
    auto* open = new QLabel(tr("<a href=\"open\" style=\"color:blue\">Archiv öffnen</a>"), m_noArchivePanel);
    open->setObjectName(QStringLiteral("LabelOpenArchive"));
    open->setToolTip(tr("Archiv öffnen"));
    open->setCursor(Qt::PointingHandCursor);
    open->move(left, 80 + 35);
    // Clicking the link runs the same command as opening an archive from the menu.
    connect(open, &QLabel::linkActivated, m_archive, &TArchiveCommands::ActFileDbOpenExecute);
    m_pages->addWidget(m_noArchivePanel);
}

// m_started makes StartUp run only on the first show, not after the window is hidden or minimized
// and shown again.
void TFormMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_started) {
        m_started = true;
        // The window is visible before any archive work starts.
        QTimer::singleShot(0, this, &TFormMain::StartUp);
    }
}

// Reads the user list, adds the current user when missing (compared without case), sorts it
// without case and writes it back one name per line, ending with a newline; an empty user name
// changes nothing.
void TFormMain::RegisterUserName()
{
    // The user list of the common files folder knows everyone who used the program.
    DocumentRecords& records = m_dm.Records();
    records.LoadUsers();
    const QString user = m_dm.userName();
    if (user.isEmpty() || m_dm.UserList.contains(user, Qt::CaseInsensitive))
        return;
    m_dm.UserList.append(user);
    std::sort(m_dm.UserList.begin(), m_dm.UserList.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // The file is written atomically, so a failed write does not leave a half-written user list.
    FileOperations::writeFileAtomically(
        m_dm.UsersFile(), (m_dm.UserList.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

namespace {
// Registry key for the grid's header state, stored fields, grouping and alignments.
const QString kGridLayoutKey = RegistryKeys::kComponentSettings + QStringLiteral("FormMain.DBGridDoc");

// The key of a list of fields in the column layouts kept.
QString fieldsKey(const QStringList& fields)
{
    return fields.join(QLatin1Char(',')).toUpper();
}
} // namespace

namespace {
const QString kBarLayoutKey = RegistryKeys::kComponentSettings + QStringLiteral("FormMain.MainMenu");
}

// The menus' item layout is saved first, then the main window's bar state as Base64 text.
void TFormMain::saveBarLayout()
{
    m_menus->SaveLayout();
    Registry& user = m_core.settings().user();
    user.writeString(kBarLayoutKey, QStringLiteral("State"), QString::fromLatin1(saveState().toBase64()));
}

// Without a stored state the bars stay as createMenus arranged them.
void TFormMain::restoreBarLayout()
{
    m_menus->RestoreLayout();
    if (const auto state = m_core.settings().user().readString(kBarLayoutKey, QStringLiteral("State")))
        restoreState(QByteArray::fromBase64(state->toLatin1()));
}

// Returns the column names of the DOCUMENT table, or an empty list when there is no connection or
// no such table.
QStringList TFormMain::catalogueFields() const
{
    QStringList fields;
    const QString table = QStringLiteral("DOCUMENT");
    if (m_dm.AdoConnectDoc.isConnected() && m_dm.AdoConnectDoc.hasTable(table))
        for (const ColumnInfo& column : m_dm.AdoConnectDoc.tableSchema(table).columns)
            fields << column.name;
    return fields;
}

// Stores the grid layout in the user's registry; with no active query nothing is written and the
// stored layout stays.
void TFormMain::saveGridLayout()
{
    if (!m_dm.AdoQueryDoc.isActive())
        return;
    Registry& user = m_core.settings().user();
    QStringList grouping;
    // Grouping is stored by field name, not by column number, so it still matches after columns
    // were added or moved.
    for (int column : m_model->groupColumns())
        grouping << m_model->headerData(column, Qt::Horizontal, DocumentGridModel::FieldNameRole).toString();
    // The layout of the catalogue's columns, also while a result with other columns is shown.
    keepColumnLayout();
    const QStringList fields = catalogueFields();
    // When the catalogue's fields cannot be read, the layout of the shown fields is used and
    // stored with an empty Fields value, which restoreGridLayout applies to whatever is shown.
    const QByteArray header = m_columnLayouts.value(fieldsKey(fields.isEmpty() ? m_headerFields : fields));
    // With no layout kept for those fields, Header and Fields keep their earlier values, while
    // grouping and alignments are written anyway.
    if (!header.isEmpty()) {
        user.writeString(kGridLayoutKey, QStringLiteral("Header"), QString::fromLatin1(header.toBase64()));
        user.writeString(kGridLayoutKey, QStringLiteral("Fields"), fields.join(QLatin1Char(',')));
    }
    user.writeString(kGridLayoutKey, QStringLiteral("Grouping"), grouping.join(QLatin1Char(',')));
    user.writeString(kGridLayoutKey, QStringLiteral("Alignment"), m_model->alignmentsText());
    user.flush();
}

void TFormMain::restoreGridLayout()
{
    const Registry& user = m_core.settings().user();
    // A layout stored with its fields applies to those fields, also when fields were added after them
    // (their columns come at the end); one stored without them, by an earlier version, to whatever is
    // shown.
    const auto header = user.readString(kGridLayoutKey, QStringLiteral("Header"));
    const QString fields = user.readString(kGridLayoutKey, QStringLiteral("Fields"), QString());
    // Example: stored fields "TITLE,DATE" apply when the shown key is "TITLE,DATE,AUTHOR"; with
    // "AUTHOR,TITLE" shown, the state is kept in m_columnLayouts until a result with the stored
    // fields appears.
    if (header) {
        const QByteArray state = QByteArray::fromBase64(header->toLatin1());
        const QString shown = fieldsKey(m_headerFields);
        if (fields.isEmpty() || shown == fields.toUpper() || shown.startsWith(fields.toUpper() + QLatin1Char(',')))
            DBGridDoc->header()->restoreState(state);
        else
            m_columnLayouts.insert(fields.toUpper(), state);
    }
    m_gridColumns->BuildGridColumns(); // a stored layout cannot show fields that have no column
    // Alignments are read as text and handed to the model whole; missing text gives the empty
    // default.
    m_model->setAlignmentsText(user.readString(kGridLayoutKey, QStringLiteral("Alignment"), QString()));
    const QStringList grouping = user.readString(kGridLayoutKey, QStringLiteral("Grouping"), QString())
                                     .split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (grouping.isEmpty())
        return;
    // Applied through changeView so selection and current record survive; a stored name with no
    // column is skipped.
    changeView([&] {
        for (const QString& name : grouping)
            for (int column = 0; column < m_model->columnCount(); ++column)
                if (m_model->headerData(column, Qt::Horizontal, DocumentGridModel::FieldNameRole).toString() == name)
                    m_model->addGroupColumn(column);
    });
}

// Registers the user, runs the first-start setup once, then opens the archive chosen by the
// settings or the command line, and starts watching folders.
void TFormMain::StartUp()
{
    RegisterUserName();
    if (m_dm.Settings.FirstRun) {
        FirstRunSetup();
        m_dm.Settings.FirstRun = false;
    }
    QString path = m_dm.Settings.CurrentArchivePath;
    const QStringList args = QCoreApplication::arguments().mid(1);
    // The last suitable argument wins: a server address, or an existing file ending in ".dva" (any
    // case), taken with its absolute path.
    for (const QString& arg : args) {
        if (SqlConnection::isServerAddress(arg))
            path = arg;
        else if (arg.endsWith(QLatin1String(".dva"), Qt::CaseInsensitive) && QFileInfo(arg).isFile())
            path = QFileInfo(arg).absoluteFilePath();
    }

    const bool server = SqlConnection::isServerAddress(path);
    // A file path is opened only when it exists; a server address is tried without that check.
    if (!m_dm.isArchiveOpen() && !path.isEmpty() && (server || QFileInfo::exists(path)))
        m_archive->openArchiveReporting(path);
    // After a failed or skipped open, the no-archive panel is shown.
    if (!m_dm.isArchiveOpen())
        SetArchiveVisible(false);
    UpdateCaption();
    // The watched folders are filed while the window is open.
    m_watch->WatchFolders();
}

void TFormMain::FirstRunSetup()
{
    FirstRunHooks hooks;
    // The setup opens its archive through the window, so the window's pages, layouts and result
    // follow as for any other archive.
    hooks.openArchive = [this](const QString& path) { m_archive->openArchiveReporting(path); };
    // After sample documents are added, all documents are shown and every column is fitted to its
    // contents.
    hooks.samplesInserted = [this] {
        m_search->ShowAllDocumentsUnfiltered();
        for (int column = 0; column < m_model->columnCount(); ++column)
            DBGridDoc->resizeColumnToContents(column);
    };
    RunFirstRunSetup(m_core, QCoreApplication::applicationFilePath(), hooks);
}

// Opens an archive, first closing the current one. The core's exception is passed on after the
// no-archive panel and caption are set back.
void TFormMain::LoadArchive(const QString& path)
{
    if (m_dm.isArchiveOpen())
        UnloadArchive();
    try {
        m_core.openArchive(path);
    } catch (...) {
        SetArchiveVisible(false);
        UpdateCaption();
        throw;
    }
    UpdateCaption();
    m_archive->rememberCurrentArchive();
    LoadPrjNavItems();
    m_search->rebuildOtherFieldsMenu();
    // The search panel's layout and the document dialog's layout come from the same layout file.
    LoadLayout(m_dm.LayoutFile(m_dm.Settings.FormLayoutCfg.LayoutFile, false));
    m_documentEdit->LoadDialogLayout(m_dm.LayoutFile(m_dm.Settings.FormLayoutCfg.LayoutFile, false));
    // A locked search runs the panel's search at once; otherwise all documents are shown.
    if (m_search->ActSearchLock->isChecked())
        m_search->RunPanelSearch();
    else
        m_search->ShowAllDocuments();
    // The grid layout is restored only after a result has set up the columns it refers to.
    restoreGridLayout();
    // Without an active query after the search, the archive is closed again and the no-archive
    // panel stays.
    SetArchiveVisible(m_dm.AdoQueryDoc.isActive());
    if (!m_dm.AdoQueryDoc.isActive())
        UnloadArchive();
    else
        m_changes->ArchiveOpened();
}

void TFormMain::ApplyLoadAllRecords()
{
    // When all records are not to be loaded, the query reads on demand, and counts come later
    // through allRecordsCounted.
    m_dm.AdoQueryDoc.setReadOnDemand(!m_dm.Settings.Cfg.LoadAllRecords);
}

// Returns the field names of the model's columns in model order; it is the key base for
// m_columnLayouts.
QStringList TFormMain::shownFields() const
{
    QStringList fields;
    for (int column = 0; column < m_model->columnCount(); ++column)
        fields << m_model->headerData(column, Qt::Horizontal, DocumentGridModel::FieldNameRole).toString();
    return fields;
}

void TFormMain::keepColumnLayout()
{
    // Only while the header still shows the columns of those fields.
    const QHeaderView* header = DBGridDoc->header();
    // The state is stored under the fields' key and replaces any earlier state for the same
    // fields.
    if (!m_headerFields.isEmpty() && header->count() == m_headerFields.size())
        m_columnLayouts.insert(fieldsKey(m_headerFields), header->saveState());
}

// Shows the query's current result in the grid under the given title, restoring a kept column
// layout for its fields or fitting new columns to their contents.
void TFormMain::showQueryResult(const QString& title)
{
    m_model->setCaptions([this](const QString& name) { return m_core.fields().ShownCaptionOf(name); });
    // The columns keep their widths, order and hidden state from one result to the next, each
    // layout with the fields it was made for: a result with other columns (a statement of the SQL
    // window) has its own, and the catalogue's columns come back as they were. Columns never
    // shown before are fitted to their contents.
    m_currentDocument.reset(); // it belonged to a record of the result before
    m_fulltextResults->resultShowing(); // a full-text result's order of relevance
    // setRecords resets the model, whose reset signal runs keepColumnLayout while m_headerFields
    // still names the old result's fields; so the new fields may be read only afterwards.
    m_model->setRecords(&m_dm.AdoQueryDoc); // keeps the layout of the columns before
    m_headerFields = shownFields();
    const QByteArray header = m_columnLayouts.value(fieldsKey(m_headerFields));
    // keepHeader is false when no layout is kept for these fields or when the header rejects the
    // stored state.
    const bool keepHeader = !header.isEmpty() && DBGridDoc->header()->restoreState(header);
    // Columns by the field definitions; hidden fields get none.
    if (!keepHeader)
        for (int column = 0; column < m_model->columnCount(); ++column)
            DBGridDoc->setColumnHidden(column, false);
    // BuildGridColumns runs after the unhiding, so columns are hidden only by the field
    // definitions.
    m_gridColumns->BuildGridColumns();
    m_tableTitle = title;
    groupingChanged();
    // Making the first row current moves the query there and creates its document through the
    // currentChanged handler.
    if (m_model->recordCount() > 0)
        DBGridDoc->setCurrentIndex(m_model->index(0, 0));
    CountDocuments();
    // Fitting comes after the rows are set, so the widths follow the data.
    if (!keepHeader)
        for (int column = 0; column < m_model->columnCount(); ++column)
            DBGridDoc->resizeColumnToContents(column);
    // The next result read on demand comes in the grid's order (or none, when the grid lost it).
    m_dm.AdoQueryDoc.setOrder(m_model->orderTerms(m_model->sortColumns()));
    UpdateActions();
}

// Moves the query to the document with that key and makes its row current and selected; false when
// the key is not found or its record has no row in the grid.
bool TFormMain::selectDocument(qint64 key)
{
    if (!m_dm.Records().LocateDocument(key))
        return false;
    const QModelIndex index = m_model->indexOfRecord(m_dm.AdoQueryDoc.recordNumber());
    if (!index.isValid())
        return false;
    DBGridDoc->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    DBGridDoc->scrollTo(index);
    return true;
}

// Rebuilds the group panel's buttons from the model's grouping levels and sets up spanning and
// expansion of the group rows.
void TFormMain::groupingChanged()
{
    // All old buttons are deleted first, so the panel never shows stale levels.
    for (QToolButton* button : m_groupPanel->findChildren<QToolButton*>())
        delete button;
    const QList<int> levels = m_model->groupColumns();
    m_groupPanelText->setText(levels.isEmpty()
            ? tr("Keine Gruppierung (Spaltenüberschrift hierher ziehen oder mit der rechten Maustaste anklicken)")
            : tr("Gruppiert nach:"));
    auto* groupLayout = static_cast<QHBoxLayout*>(m_groupPanel->layout());
    for (qsizetype level = 0; level < levels.size(); ++level) {
        const int column = levels[level];
        auto* button = new QToolButton(m_groupPanel);
        button->setObjectName(QStringLiteral("GroupLevel%1").arg(level));
        button->setText(m_model->caption(column));
        button->setToolTip(tr("Rechte Maustaste: Sortieren, Gruppierung aufheben"));
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this, [this, button, column](const QPoint& position) {
            m_header->showColumnPopup(column, button->mapToGlobal(position));
        });
        // Position 0 is the label, so level 0 goes to 1, level 1 to 2 and so on, all before the
        // stretch.
        groupLayout->insertWidget(int(level) + 1, button);
        button->show();
    }
    DBGridDoc->setRootIsDecorated(m_model->isGrouped());
    // Group rows span the whole width.
    std::function<void(const QModelIndex&)> span = [&](const QModelIndex& parent) {
        for (int row = 0; row < m_model->rowCount(parent); ++row) {
            const QModelIndex index = m_model->index(row, 0, parent);
            if (m_model->recordOf(index) >= 0)
                return; // the rows below a group are all groups or all documents
            DBGridDoc->setFirstColumnSpanned(row, parent, true);
            span(index);
        }
    };
    // Only a grouped model has group rows; they are all expanded after every change of grouping.
    if (m_model->isGrouped()) {
        span({});
        DBGridDoc->expandAll();
    }
    UpdateTableInfo();
}

// Runs a change that rebuilds the model's rows and then restores the selection and the current row
// by record number, not by row.
void TFormMain::changeView(const std::function<void()>& change)
{
    const QList<int> selected = selectedRecords();
    const int current = m_model->recordOf(DBGridDoc->currentIndex());
    change();
    groupingChanged();
    QItemSelection selection;
    for (int record : selected) {
        const QModelIndex index = m_model->indexOfRecord(record);
        selection.select(index, index);
    }
    DBGridDoc->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate keeps the selection just restored while moving the current index.
    if (current >= 0)
        DBGridDoc->selectionModel()->setCurrentIndex(m_model->indexOfRecord(current), QItemSelectionModel::NoUpdate);
    UpdateTableInfo();
}

bool TFormMain::HasSelectedDocument() const
{
    // The current document object exists only on a document row, so any selection will do here.
    return m_dm.isArchiveOpen() && m_dm.AdoQueryDoc.isActive() && m_currentDocument
        && DBGridDoc->selectionModel()->hasSelection();
}

// Each unit enables and disables its own actions from the window's current state.
void TFormMain::UpdateActions()
{
    for (TWindowCommands* unit : m_commandUnits)
        unit->updateActions();
}

// Example: a count of 1 gives "1 Dokument, ", 25 gives "25 Dokumente, ". When ShowDocCount is off
// the count text stays empty.
void TFormMain::CountDocuments()
{
    // The documents of a result read on demand are counted while the program is idle; the count
    // follows when they are.
    m_countText.clear();
    if (m_dm.Settings.Cfg.ShowDocCount) {
        if (m_model->allRecordsShown()) {
            const int count = m_model->recordCount();
            m_countText = (count == 1 ? QStringLiteral("1 ") + tr("Dokument")
                                      : QString::number(count) + QLatin1Char(' ') + tr("Dokumente"))
                + QStringLiteral(", ");
            // The "counting" status text is cleared only when it was shown by an earlier call.
            if (m_counting)
                SetStatusText(QString());
            m_counting = false;
        } else {
            SetStatusText(tr("Dokumente werden gezählt") + QStringLiteral("..."));
            m_counting = true;
        }
    }
    UpdateTableInfo();
}

// Example: title T, 25 documents and 3 selected rows read "T: 25 Dokumente, 3 markiert".
void TFormMain::UpdateTableInfo()
{
    const int selected = int(selectedRecords().size());
    PanelTableInfo->setText(m_tableTitle + QStringLiteral(": ") + m_countText + tr("%1 markiert").arg(selected));
}

// Closes the current archive. While the index thread runs, the user is told and false is returned
// without any change.
bool TFormMain::UnloadArchive()
{
    if (m_dm.IsIndexThreadRunning()) {
        ShowIndexBusyMessage(m_dm.dialogs());
        return false;
    }
    // Ending the editing mode posts the edits before the grid layout is saved and the query
    // closed.
    if (m_gridColumns->isEditing())
        m_view->ActViewGridEditingExecute(); // posts what was edited
    // Saved while the query is still active; saveGridLayout writes nothing once it is not.
    saveGridLayout();
    // The next archive's columns start from its stored layout, in the statements' own order.
    m_columnLayouts.clear();
    m_headerFields.clear();
    m_dm.AdoQueryDoc.setOrder({});
    // Search values and layout controls are saved and freed only when an archive is open.
    if (m_dm.isArchiveOpen()) {
        m_layout->EndSearchPanelDesign(); // the panel's inputs are its own again
        SaveSearchValues();
        FreeLayoutControls();
        m_documentEdit->FreeDialogLayout();
    }
    m_currentDocument.reset();
    m_document->ClearRecentDocuments();
    ProjectNavigator->LoadItems({});
    m_search->clearOtherFieldsMenu();
    // The model lets go of the query before the core closes the archive.
    m_model->setRecords(nullptr);
    m_changes->ArchiveClosed();
    m_core.closeArchive();
    UpdateCaption();
    return true;
}

void TFormMain::SetArchiveVisible(bool visible)
{
    // Page 1 is the work area added by createSearchArea.
    m_pages->setCurrentWidget(visible ? m_pages->widget(1) : m_noArchivePanel);
    UpdateActions();
}

// Sets the application name Qt reports for the process.
void SetApplicationNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("Doxarel"));
}

void TFormMain::UpdateCaption()
{
    // Example: user U with archive file A.dva gives "<product title> - U @ A.dva"; without an
    // archive the part after the user is left out.
    QString caption = RegistryKeys::kProductTitle + QStringLiteral(" - ") + m_dm.userName();
    if (!m_dm.CurrentArchive.isEmpty())
        caption += QStringLiteral(" @ ") + m_dm.CurrentArchive.FileName;
    setWindowTitle(caption);
}

void TFormMain::SetStatusText(const QString& text)
{
    statusBar()->showMessage(text);
}

// Pending edits are posted first; a failure is only shown and does not stop the close. A running
// index thread stops it.
void TFormMain::closeEvent(QCloseEvent* event)
{
    postPendingEdits();
    if (m_dm.IsIndexThreadRunning()) {
        ShowIndexBusyMessage(m_dm.dialogs(), IndexBusyWaiting::ProgramExit);
        event->ignore();
        return;
    }
    ProgramSettings& settings = m_dm.Settings;
    // The last archive's path is stored without passwords.
    settings.UserCfg.LastOpenedDocDB = WithoutPasswords(m_dm.CurrentArchive.FullPath);
    settings.WindowCfg.LastOpenedDBs = m_archive->recentArchives().join(QLatin1Char(','));
    settings.WindowCfg.PanelProjectNavVisible = PanelProjectNav->isVisibleTo(this);
    settings.WindowCfg.LockSearch = m_search->ActSearchLock->isChecked();
    settings.WindowCfg.RankFulltextResults = m_fulltextResults->ActViewRankByRelevance->isChecked();
    settings.WindowCfg.PanelPassagesVisible = m_fulltextResults->ActViewPassages->isChecked();
    // A collapsed or hidden search panel leaves the stored height unchanged; the same holds for
    // the navigator's width below.
    if (PanelSearchFields->height() > 0)
        settings.WindowCfg.PanelSearchHeight = SplitterMain->sizes().value(0, PanelSearchFields->height());
    // With a menu reset pending the bar layout is not saved, as deleteStoredLayouts removes it
    // below.
    if (!m_menus->ResetPending)
        saveBarLayout();
    if (PanelProjectNav->width() > 0)
        settings.WindowCfg.PanelProjectNavWidth = SplitterProjectNav->sizes().value(0, PanelProjectNav->width());
    const QRect bounds = geometry();
    settings.WindowCfg.FormLeft = bounds.left();
    settings.WindowCfg.FormTop = bounds.top();
    settings.WindowCfg.FormWidth = bounds.width();
    settings.WindowCfg.FormHeight = bounds.height();
    // The last argument is true only when the window is neither maximized nor minimized.
    settings.SaveSettings(m_core.settings(), true, !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)));
    m_watch->StopWatching();
    // The archive is closed after the settings are saved; it saves the grid layout on its way.
    UnloadArchive();
    // Deleting comes after UnloadArchive, so the grid layout it just saved is removed too.
    if (m_menus->ResetPending)
        deleteStoredLayouts();
    event->accept();
}

// Removes the stored bar state, the menus' bars key and the grid layout from the user's registry
// and flushes it.
void TFormMain::deleteStoredLayouts()
{
    // "Alles" of the menus' reset: the next start shows the default bars, menus and grid.
    Registry& user = m_core.settings().user();
    for (const QString& key : {kBarLayoutKey, TMenuCommands::kBarsKey, kGridLayoutKey})
        user.deleteKey(key);
    user.flush();
}
