#pragma once

#include "options/OptionsRules.h"
#include "settings/WatchedFolders.h"

#include <QDialog>

#include <functional>

class ProgramCore;
class QAction;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class TApplicationCheckListBox;
class TDModul;

// Fills a language box with the program's languages (ProgramLanguage::choices): each entry carries
// the text the setting "Language" stores, only "[automatisch]" is shown in the program's language.
// Answers whether there is a language to choose besides German.
bool FillLanguageBox(QComboBox& box, const QString& programFolder);

// The options dialog "Einstellungen": a category tree at the left, one page per node at the right,
// and "&OK", "&Übernehmen" and "&Abbrechen". It reads the settings when shown and writes them back
// on OK or "&Übernehmen"; the stop words and the indexed file types are saved at once. The rules
// are OptionsRules'; the main window's part of applying is ApplyToWindow.
class TFormOptions : public QDialog
{
    Q_OBJECT
public:
    // The pages, in the order of their nodes in the tree.
    enum Page { PageMain, PageView, PageMenus, PageApplications, PageOptimise, PageFullText, PageWatch, PageCount };

    explicit TFormOptions(ProgramCore& core, QWidget* parent = nullptr);
    ~TFormOptions() override;

    // --- what the window provides
    // Shows a text window or the log viewer modally (exec() when not set); tests drive them.
    std::function<void(QDialog&)> ShowModal;
    // The main window applies the settings to itself.
    std::function<void()> ApplyToWindow;
    // Rebuilds the whole full-text index of the open archive.
    std::function<void()> RebuildIndex;

    // --- state
    bool IndexSettingsChanged() const { return m_indexSettingsChanged; }
    bool ApplicationsChanged() const { return m_applicationsChanged; }
    // Whether the column FTIUPDATE was added to the archive while the dialog was open.
    bool IndexDateFieldAdded() const { return m_indexDateFieldAdded; }
    int CurrentPage() const;
    void ShowPage(int page);
    // Adds a control to the options of the full-text index page ("Volltextindex"); it is enabled
    // with the index, or only with the index over documents.
    void AddFullTextOption(QWidget* control, bool documentsOnly);

    // --- handlers
    void FormShow();
    // Applies the values and saves the settings; false when the dialog must stay open.
    bool ApplyChanges();
    void BtnOkClick();
    void BtnApplyClick();
    void CoBoxFtiCreateModeChange();
    void BtnStopWordsClick();
    void BtnFileExtClick();
    void BtnRewriteFullTextIndexClick();
    void BtnOpenErrorLogClick();
    void CBSystemFontClick();
    void BtnMenuFontClick();
    void BtnFormFontClick();
    void ApplListBoxClickCheck(int index);
    void MApplPropertiesClick();
    void MApplFilePropertiesClick();
    void MApplShowIconsClick();
    void MApplOnlyDefaultClick();
    void MApplCheckAllClick();
    void MApplUncheckAllClick();
    // "Ablage": a new folder (chosen in the folder dialog, filing into the open archive), the one
    // selected removed, another one selected.
    void BtnWatchAddClick();
    void BtnWatchRemoveClick();
    void ListWatchFoldersChange();
    // The watched folders as the page shows them.
    const QList<TWatchedFolder>& WatchFolders();

    // --- controls
    QTreeWidget* TreeCategories = nullptr;
    QStackedWidget* PageControl = nullptr;
    // "Allgemein"
    QLineEdit* EditDocDatabase = nullptr;
    QToolButton* BtnDocDatabase = nullptr;
    QCheckBox* CBOpenLastDB = nullptr;
    QCheckBox* CBApplMaximize = nullptr;
    QLineEdit* EditPreviewExe = nullptr;
    QToolButton* BtnPreviewExe = nullptr;
    QPushButton* BtnOpenErrorLog = nullptr;
    // "Ansicht"
    QCheckBox* CBXPVisualStyle = nullptr;
    QCheckBox* CBSystemFont = nullptr;
    QLabel* LabelMenuFont = nullptr;
    QLineEdit* EditMenuFont = nullptr;
    QToolButton* BtnMenuFont = nullptr;
    QLabel* LabelFormFont = nullptr;
    QLineEdit* EditFormFont = nullptr;
    QToolButton* BtnFormFont = nullptr;
    QCheckBox* CBShowTooltips = nullptr;
    QLineEdit* EditDropdownCount = nullptr;
    QLabel* LabelLanguage = nullptr;
    QComboBox* CoBoxLanguage = nullptr; // hidden when the program has no further language
    // "Menüs"
    QComboBox* CoBoxMenuStyle = nullptr;
    QComboBox* CoBoxMenuAnimation = nullptr;
    QCheckBox* CBMenuLargeImages = nullptr;
    QCheckBox* CBMenuShowCaption = nullptr;
    QCheckBox* CBAutoGray = nullptr;
    QCheckBox* CBMenuShowResent = nullptr;
    QCheckBox* CBUseSystemPopupMenu = nullptr;
    QLineEdit* EditMenuBkgrndImage = nullptr;
    QToolButton* BtnMenuBkgrndImage = nullptr;
    // "Dokumenttyp"
    TApplicationCheckListBox* ApplListBox = nullptr;
    QPushButton* BtnApplTable = nullptr;
    QMenu* PopupApplTable = nullptr;
    QAction* MApplProperties = nullptr;
    QAction* MApplFileProperties = nullptr;
    QAction* MApplShowIcons = nullptr;
    QAction* MApplOnlyDefault = nullptr;
    QAction* MApplCheckAll = nullptr;
    QAction* MApplUncheckAll = nullptr;
    // "Optimieren"
    QCheckBox* CBOptimShowIcon = nullptr;
    QCheckBox* AnzahlDokCB = nullptr;
    QCheckBox* CBOptimPrjPreselect = nullptr;
    QCheckBox* CBLoadAllRecords = nullptr;
    // "Volltextindex"
    QComboBox* CoBoxFtiCreateMode = nullptr;
    QWidget* PanelFti = nullptr; // every control that works only with an index
    QCheckBox* CBFtiTextRecognition = nullptr;
    QCheckBox* CBFtiKeepText = nullptr;
    QCheckBox* CBFtiIgnoreDigits = nullptr;
    QLineEdit* EditIgnoreLength = nullptr;
    QPushButton* BtnStopWords = nullptr;
    QLabel* LabelFileExt = nullptr;
    QPushButton* BtnFileExt = nullptr;
    QLabel* LabelMaxFileSize = nullptr;
    QLineEdit* EditMaxFileSize = nullptr;
    QLabel* LabelMaxFileSizeUnit = nullptr;
    QPushButton* BtnRewriteFullTextIndex = nullptr;
    QPushButton* BtnFtiHelp = nullptr;
    // "Ablage"
    QTreeWidget* ListWatchFolders = nullptr;
    QPushButton* BtnWatchAdd = nullptr;
    QPushButton* BtnWatchRemove = nullptr;
    QGroupBox* GroupWatchFolder = nullptr; // the selected folder's settings
    QLineEdit* EditWatchFolder = nullptr;
    QToolButton* BtnWatchFolder = nullptr;
    QLineEdit* EditWatchArchive = nullptr;
    QToolButton* BtnWatchArchive = nullptr;
    QComboBox* CoBoxWatchProject = nullptr;
    QCheckBox* CBWatchProjectFromFolders = nullptr;
    QComboBox* CoBoxWatchGroup = nullptr;
    QComboBox* CoBoxWatchStatus = nullptr;
    QRadioButton* RBWatchLeave = nullptr;
    QRadioButton* RBWatchMove = nullptr;
    QLineEdit* EditWatchTypes = nullptr;
    // buttons
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnApply = nullptr;
    QPushButton* BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QWidget* createMainPage();
    QWidget* createViewPage();
    QWidget* createMenusPage();
    QWidget* createApplicationsPage();
    QWidget* createOptimisePage();
    QWidget* createFullTextPage();
    QWidget* createWatchPage();
    // The selected entry from the controls, and the controls from it.
    void storeWatchFolder();
    void showWatchFolder();
    void fillWatchList();
    // Writes the watched folders into the user's settings (flushed with the others); false, after
    // the message, when the list cannot be kept.
    bool applyWatchFolders();
    QToolButton* browseButton(QLineEdit* edit);
    TOptionsValues values() const;
    void fillMarks();
    QList<bool> currentMarks() const;
    void applyMarks();
    void enableIndexControls();
    bool askRebuild();
    bool saveIndexValues();
    void showSaveError(const QString& message);
    void showModal(QDialog& dialog);
    void browseDocDatabase();
    void browsePreviewExe();
    void browseMenuBackground();
    void setFileTypesHint();
    QString chooseFont(const QString& current);

    ProgramCore& m_core;
    TDModul& m_dm;
    TBarSettings m_bars;
    bool m_indexSettingsChanged = false;
    bool m_applicationsChanged = false;
    bool m_restartNeeded = false;
    bool m_indexDateFieldAdded = false;
    QString m_usersFile;
    QVBoxLayout* m_ftiOptions = nullptr;
    QList<QWidget*> m_documentIndexControls;
    QList<TWatchedFolder> m_watchFolders;
    int m_watchShown = -1; // the entry the controls show
};
