#pragma once

#include "common/widgets/BarProgress.h"

#include <QDialog>

#include <memory>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TArchiveMaintenance;
class TDModul;

// The dialog "Verzeichnisse ändern": the folder part of the document files' names of the current
// result is changed from one path to another, and the files are copied, moved or left where they
// are. The work is TArchiveMaintenance::ChangeDocumentPaths; the dialog asks about the paths'
// warnings first, is the work's progress and shows its summary.
class TFormChangeDocPath : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 5400;

    TFormChangeDocPath(TArchiveMaintenance& maintenance, TDModul& dm, QWidget* parent = nullptr);

    QLabel* LabelOldPath = nullptr;
    QLineEdit* EditOldPath = nullptr;
    QToolButton* BtnOldPath = nullptr;
    QLabel* LabelNewPath = nullptr;
    QLineEdit* EditNewPath = nullptr;
    QToolButton* BtnNewPath = nullptr;
    QComboBox* ComboBoxFileOperation = nullptr;
    QLabel* LabelRecNo = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* BtnHelp = nullptr;
    QPushButton* BtnExecute = nullptr;
    QPushButton* BtnClose = nullptr;
    // Called with the help topic when "Überblick" is pressed.
    std::function<void(int)> HelpHandler;

    // Asks about the warnings, changes the paths and shows the summary; false when nothing ran.
    bool BtnExecuteClick();
    // Asks for a folder for the input, starting at the folder it names.
    void BrowseFolder(QLineEdit* edit);

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<TBarProgress> m_progress; // the bar and the record counter line
    void UpdateButtons();

    TArchiveMaintenance& m_maintenance;
    TDModul& m_dm;
    bool m_running = false;
};
