#pragma once

#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

#include "archive/DocumentQuery.h"

class DocumentGridModel;
class GridColumns;
class ProgramCore;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QTreeView;
class RecordViews;
class TAdminCommands;
class TLayoutCommands;
class TArchiveCommands;
class TDModul;
class TDocumentCommands;
class TDocumentDeleteCommands;
class TDocumentEditCommands;
class TEditCommands;
class TFulltextResultCommands;
class THelpCommands;
class TMenuCommands;
class TDocumentSlideshowCommands;
class TScanCommands;
class TDravonelDocument;
class TFileContextMenu;
class TFormDeleteFileDlg;
class THeaderPopup;
class TOptionsCommands;
class TPreferencesCommands;
class TProjectNavigatorCommands;
class TSearchCommands;
class TSearchPanel;
class TSendCommands;
class TServiceCommands;
class TViewCommands;
class TVxTreeView;
class TWartenForm;
class TWatchCommands;
class TKeptFileCommands;
class TChangesCommands;
class TWindowCommands;

// The program's name for the desktop, set once at start. No display name is set: Qt would append it
// to every window title ("… — Doxarel"), and the main window's title is its own.
void SetApplicationNames();

// The main window's frame: the catalogue with its grid, group panel and table info line, the search
// panel, the project navigator, the menus, bars and the status bar. Its commands are units of their
// own (TWindowCommands): archive, document, search, view, options, service and administration commands and
// the grid's header popup.
class TFormMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFormMain(ProgramCore& core, QWidget* parent = nullptr);
    ~TFormMain() override;

    // --- the command units
    TArchiveCommands& archiveCommands() const { return *m_archive; }
    TDocumentCommands& documentCommands() const { return *m_document; }
    TDocumentDeleteCommands& documentDeleteCommands() const { return *m_documentDelete; }
    TDocumentEditCommands& documentEditCommands() const { return *m_documentEdit; }
    TEditCommands& editCommands() const { return *m_edit; }
    TDocumentSlideshowCommands& slideshowCommands() const { return *m_slideshow; }
    TScanCommands& scanCommands() const { return *m_scan; }
    TSearchCommands& searchCommands() const { return *m_search; }
    TViewCommands& viewCommands() const { return *m_view; }
    THeaderPopup& headerPopup() const { return *m_header; }
    TFulltextResultCommands& fulltextResults() const { return *m_fulltextResults; }
    TFileContextMenu& fileContextMenu() const { return *m_fileMenu; }
    TOptionsCommands& optionsCommands() const { return *m_options; }
    TPreferencesCommands& preferencesCommands() const { return *m_preferences; }
    TServiceCommands& serviceCommands() const { return *m_service; }
    TAdminCommands& adminCommands() const { return *m_admin; }
    TLayoutCommands& layoutCommands() const { return *m_layout; }
    TSendCommands& sendCommands() const { return *m_send; }
    THelpCommands& helpCommands() const { return *m_help; }
    TMenuCommands& menuCommands() const { return *m_menus; }
    TWatchCommands& watchCommands() const { return *m_watch; }
    TKeptFileCommands& keptFileCommands() const { return *m_keptFiles; }
    TChangesCommands& changesCommands() const { return *m_changes; }
    TProjectNavigatorCommands* projectNavigatorCommands() const { return m_prjNav; }
    // The enabling rules of all units.
    void UpdateActions();

    // --- the archive
    void LoadArchive(const QString& path);
    bool UnloadArchive();
    void SetArchiveVisible(bool visible);
    void UpdateCaption();
    void SetStatusText(const QString& text);
    // Progress of a full-text index update in the status bar; a maximum of 0 hides it. Beside it,
    // how many files still wait for the text recognition, while there are any.
    void ShowIndexProgress(int maximum, int position);
    void ShowWaitingRecognitions(int waiting);

    // --- the widgets the commands work on
    QTreeView& grid() const { return *DBGridDoc; }
    DocumentGridModel& model() const { return *m_model; }
    GridColumns& gridColumns() const { return *m_gridColumns; }
    TSearchPanel* searchPanel() const { return PanelSearchFields; }
    TVxTreeView& projectNavigator() const { return *ProjectNavigator; }
    QWidget& projectNavigatorPanel() const { return *PanelProjectNav; }
    QSplitter& projectNavigatorSplitter() const { return *SplitterProjectNav; }
    QFrame& groupPanel() const { return *m_groupPanel; }
    QSplitter& mainSplitter() const { return *SplitterMain; } // the search panel above the catalogue

    // --- the catalogue
    // The grid's current row became the current record: a new document object for it.
    void CurrentRecordChanged();
    TDravonelDocument* currentDocument() const { return m_currentDocument.get(); }
    bool HasSelectedDocument() const;
    // The selected records (numbers of the document record set), ascending.
    QList<int> selectedRecords() const;
    // The same in the order they were selected.
    QList<int> selectedRecordsInSelectionOrder() const;
    // Saves a pending change of the current record; a refused one is reported and answers false.
    bool postPendingEdits();
    // Shows the document record set's result in the grid under the title.
    void showQueryResult(const QString& title);
    // Makes the document of the result current, selected alone and scrolled to; false when the
    // result does not hold it.
    bool selectDocument(qint64 key);
    // "LoadAllRecords" on: the grid holds every document of a result; off: it reads the documents
    // it shows when it shows them (from the next result on).
    void ApplyLoadAllRecords();
    const QString& tableTitle() const { return m_tableTitle; }
    // Changes the grid's grouping or sorting and keeps the selected records selected.
    void changeView(const std::function<void()>& change);

    // --- project navigator and search panel
    void LoadPrjNavItems();
    // The selected project goes into the search panel's project control; with the permanent
    // search on, a search follows after the typing delay.
    void ProjectNavigatorChange();
    void LoadLayout(const QString& file);
    void SaveSearchValues();
    void FreeLayoutControls();
    // Stores the grid's column widths, order, hidden columns and grouping with the user's settings.
    void saveGridLayout();

    // --- the progress window and the deletion dialog, made once and kept for the run
    // (Windows of their own, not children of the main window.)
    TWartenForm& progressWindow() const { return *FormWarten; }
    TFormDeleteFileDlg& deleteFileDialog() const { return *FormDeleteFileDlg; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The parts of the window, in the order the constructor builds and connects them.
    QWidget* createCatalogue();
    void createProjectNavigator();
    void createSearchArea(QWidget* catalogue);
    void createStatusBar();
    void restoreWindowSettings();
    void connectToCore();
    void connectGrid();
    void StartUp();
    void RegisterUserName();
    void saveBarLayout();
    void restoreBarLayout();
    void deleteStoredLayouts();
    void restoreGridLayout();
    void FirstRunSetup();
    void createMenus();
    void createNoArchivePanel();
    void showDocumentIcon();
    void UpdateTableInfo();
    // The count of the table info line (when shown), as soon as all documents of the result are.
    void CountDocuments();
    void groupingChanged();
    bool groupPanelEvent(QEvent* event);
    // The names of the fields whose columns the grid shows, and of the catalogue's own columns.
    QStringList shownFields() const;
    QStringList catalogueFields() const;
    // Keeps the column layout of the fields shown (before the grid shows other columns).
    void keepColumnLayout();

    ProgramCore& m_core;
    TDModul& m_dm;
    TArchiveCommands* m_archive = nullptr;
    TDocumentCommands* m_document = nullptr;
    TDocumentDeleteCommands* m_documentDelete = nullptr;
    TDocumentEditCommands* m_documentEdit = nullptr;
    TEditCommands* m_edit = nullptr;
    TDocumentSlideshowCommands* m_slideshow = nullptr;
    TScanCommands* m_scan = nullptr;
    TSearchCommands* m_search = nullptr;
    TViewCommands* m_view = nullptr;
    THeaderPopup* m_header = nullptr;
    TFulltextResultCommands* m_fulltextResults = nullptr;
    TFileContextMenu* m_fileMenu = nullptr;
    TOptionsCommands* m_options = nullptr;
    TPreferencesCommands* m_preferences = nullptr;
    TServiceCommands* m_service = nullptr;
    TAdminCommands* m_admin = nullptr;
    TLayoutCommands* m_layout = nullptr;
    TSendCommands* m_send = nullptr;
    THelpCommands* m_help = nullptr;
    TMenuCommands* m_menus = nullptr;
    TWatchCommands* m_watch = nullptr;
    TKeptFileCommands* m_keptFiles = nullptr;
    TChangesCommands* m_changes = nullptr;
    QList<TWindowCommands*> m_commandUnits;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_noArchivePanel = nullptr;
    QTreeView* DBGridDoc = nullptr;
    DocumentGridModel* m_model = nullptr;
    QFrame* m_groupPanel = nullptr;
    QLabel* m_groupPanelText = nullptr;
    QWidget* PanelProjectNav = nullptr;
    TVxTreeView* ProjectNavigator = nullptr;
    QSplitter* SplitterProjectNav = nullptr;
    QSplitter* SplitterMain = nullptr;
    std::unique_ptr<TDravonelDocument> m_currentDocument;
    QLabel* PanelTableInfo = nullptr;
    QLabel* IconImage = nullptr;
    TSearchPanel* PanelSearchFields = nullptr;
    TProjectNavigatorCommands* m_prjNav = nullptr;
    QMenu* PopupBtnSearch = nullptr;
    QMenu* DokTablePopup = nullptr;
    QMenu* PopupOpenDoc = nullptr;
    QMenu* PopupNewDoc = nullptr;
    std::unique_ptr<TWartenForm> FormWarten;
    std::unique_ptr<TFormDeleteFileDlg> FormDeleteFileDlg;
    std::unique_ptr<GridColumns> m_gridColumns;
    std::unique_ptr<RecordViews> m_recordViews;
    QProgressBar* m_statusProgress = nullptr;
    QLabel* m_statusRecognition = nullptr; // files still waiting for the text recognition
    QString m_tableTitle = tr("Tabelle: alle Dokumente");
    QString m_countText;
    bool m_counting = false; // the status bar says that documents are counted
    std::unique_ptr<DocumentQuery::Observer> m_queryObserver;
    bool m_started = false;
    QStringList m_headerFields; // the fields of the columns the header was laid out for
    QHash<QString, QByteArray> m_columnLayouts; // header states by their fields' names
    bool m_searchPanelSized = false;
};
