#pragma once

#include "common/widgets/BarProgress.h"

#include <QDialog>

#include <memory>

class MaintenanceViews;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TArchiveMaintenance;
class TDModul;

// The maintenance dialog "Datenbankpflege": the steps to run (the counters, the compaction, the
// index of changed document files), a progress bar and the status line. The work is
// TArchiveMaintenance::RunMaintenance; the dialog is its progress, and cannot be closed while it
// runs.
class TFormDbRepair : public QDialog
{
    Q_OBJECT
public:
    TFormDbRepair(TArchiveMaintenance& maintenance, TDModul& dm, MaintenanceViews* views, QWidget* parent = nullptr);

    QCheckBox* CBIntegrity = nullptr;
    QCheckBox* CBCompress = nullptr;
    QCheckBox* CBFtiUpdate = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* LabelProgress = nullptr;
    QPushButton* BtnExecute = nullptr;
    QPushButton* BtnClose = nullptr;

    // Runs the checked steps; answers whether all of them succeeded.
    bool BtnExecuteClick();
    bool isRunning() const { return m_running; }

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<TBarProgress> m_progress; // the bar and the status line
    void UpdateButtons();

    TArchiveMaintenance& m_maintenance;
    TDModul& m_dm;
    MaintenanceViews* m_views;
    bool m_running = false;
};
