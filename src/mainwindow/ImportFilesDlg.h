#pragma once

#include "import/DropImport.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class Dialogs;
class QCheckBox;
class QDialogButtonBox;
class QListWidget;
class QPushButton;

// "Dateien importieren": gathers what an import takes — files and folders chosen through the
// program's file and folder dialogs, and the import's options (sub-folders, projects from folder
// names, files already in the archive). The import itself is TDropImport's.
class TImportFilesDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 90010;

    explicit TImportFilesDlg(Dialogs& dialogs, QWidget* parent = nullptr);

    QStringList Paths() const;
    void SetPaths(const QStringList& paths);
    // The options as the boxes show them (showNewDocuments stays as given to SetOptions).
    TImportOptions Options() const;
    void SetOptions(const TImportOptions& options);
    // Where the file and folder dialogs start.
    QString StartFolder;

    // Opens the help topic; set by the window.
    std::function<void(int topic)> HelpHandler;

    QListWidget* ListPaths = nullptr;
    QPushButton* BtnFiles = nullptr;
    QPushButton* BtnFolder = nullptr;
    QPushButton* BtnRemove = nullptr;
    QCheckBox* CBRecursive = nullptr;
    QCheckBox* CBProjects = nullptr;
    QCheckBox* CBDuplicates = nullptr;
    QDialogButtonBox* Buttons = nullptr;

private:
    void BtnFilesClick();
    void BtnFolderClick();
    void addPaths(const QStringList& paths);
    void updateControls();

    Dialogs& m_dialogs;
    TImportOptions m_options;
};
