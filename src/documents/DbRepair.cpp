/*
 * Builds and drives the maintenance dialog that runs any of three steps through
 * TArchiveMaintenance::RunMaintenance: the key counters, the compaction and the index update of
 * changed files. Compaction is offered only while an archive is open, and the index update only
 * when FtiCreateMode is 2. UpdateButtons enables Starten when at least one enabled box is checked
 * and nothing is running. BtnExecuteClick saves each control's enabled state, disables the
 * controls and runs the chosen steps with the TBarProgress and the views. A scope guard restores
 * the saved states afterwards. reject and closeEvent refuse to close during a run.
 */
#include "documents/DbRepair.h"

#include "archive/DataMod.h"
#include "documents/Maintenance.h"
#include "platform/Errors.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
constexpr int kRepairHelpTopic = 5500;
}

TFormDbRepair::TFormDbRepair(TArchiveMaintenance& maintenance, TDModul& dm, MaintenanceViews* views, QWidget* parent)
    : QDialog(parent)
    , m_maintenance(maintenance)
    , m_dm(dm)
    , m_views(views)
{
    setObjectName(QStringLiteral("FormDbRepair"));
    setWindowTitle(tr("Datenbankpflege"));
    setProperty("helpTopic", kRepairHelpTopic);

    CBIntegrity = new QCheckBox(TArchiveMaintenance::IntegrityCaption(), this);
    CBIntegrity->setObjectName(QStringLiteral("CBIntegrity"));
    // The counter step is the only one checked by default.
    CBIntegrity->setChecked(true);
    CBIntegrity->setToolTip(tr("Die Zähler der Schlüsselwerte an die Tabellen anpassen"));
    CBCompress = new QCheckBox(TArchiveMaintenance::CompressCaption(), this);
    CBCompress->setObjectName(QStringLiteral("CBCompress"));
    CBCompress->setToolTip(tr("Die Archivdatei verkleinern; die alte Datei bleibt als Sicherung \".~bak\""));
    // Re-evaluated after each run, see the guard in BtnExecuteClick.
    CBCompress->setEnabled(m_dm.isArchiveOpen());
    CBFtiUpdate = new QCheckBox(TArchiveMaintenance::FtiUpdateCaption(), this);
    CBFtiUpdate->setObjectName(QStringLiteral("CBFtiUpdate"));
    CBFtiUpdate->setToolTip(tr("Dokumentdateien, die seit ihrer Indexierung geändert wurden, neu indexieren"));
    // A disabled box is ignored even when checked, both for enabling Starten and for choosing the
    // steps.
    CBFtiUpdate->setEnabled(m_dm.Settings.Cfg.FtiCreateMode == 2);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    LabelProgress = new QLabel(this);
    LabelProgress->setObjectName(QStringLiteral("LabelProgress"));
    LabelProgress->setMinimumWidth(300);
    // The line keeps its place while it is hidden, so the dialog does not jump when it appears.
    QSizePolicy keepPlace = LabelProgress->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    LabelProgress->setSizePolicy(keepPlace);
    // The label keeps its space while hidden (set just above), so it is included in the fixed size
    // computed below.
    LabelProgress->hide();

    BtnExecute = new QPushButton(tr("S&tarten"), this);
    BtnExecute->setObjectName(QStringLiteral("BtnExecute"));
    BtnExecute->setDefault(true);
    BtnClose = new QPushButton(tr("&Schließen"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setAutoDefault(false);

    auto* options = new QVBoxLayout;
    options->setSpacing(8);
    options->addWidget(CBIntegrity);
    options->addWidget(CBCompress);
    options->addWidget(CBFtiUpdate);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnExecute);
    buttons->addWidget(BtnClose);
    m_progress = std::make_unique<TBarProgress>(*ProgressBar, *LabelProgress);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(options);
    layout->addSpacing(12);
    layout->addWidget(ProgressBar);
    layout->addWidget(LabelProgress);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // The size is fixed from the initial size hint; showing the status line later does not change
    // it.
    setFixedSize(sizeHint());

    for (QCheckBox* box : {CBIntegrity, CBCompress, CBFtiUpdate})
        connect(box, &QCheckBox::toggled, this, &TFormDbRepair::UpdateButtons);
    connect(BtnExecute, &QPushButton::clicked, this, &TFormDbRepair::BtnExecuteClick);
    connect(BtnClose, &QPushButton::clicked, this, &TFormDbRepair::reject);
    UpdateButtons();
}

void TFormDbRepair::UpdateButtons()
{
    bool any = false;
    // A box counts only when it is both checked and enabled. For example, a checked CBCompress
    // with no open archive does not enable Starten.
    for (const QCheckBox* box : {CBIntegrity, CBCompress, CBFtiUpdate})
        any = any || (box->isChecked() && box->isEnabled());
    BtnExecute->setEnabled(any && !m_running);
}

bool TFormDbRepair::BtnExecuteClick()
{
    if (m_running || !BtnExecute->isEnabled())
        return false;
    MaintenanceSteps steps;
    // The steps follow the same checked-and-enabled rule as UpdateButtons, so a step whose box is
    // disabled never runs.
    steps.integrity = CBIntegrity->isChecked() && CBIntegrity->isEnabled();
    steps.compress = CBCompress->isChecked() && CBCompress->isEnabled();
    steps.ftiUpdate = CBFtiUpdate->isChecked() && CBFtiUpdate->isEnabled();
    // While the steps run, the options and the buttons wait; afterwards they, the pointer and the
    // option that needs an open archive are as before, also after an error.
    const QList<QWidget*> controls{CBIntegrity, CBCompress, CBFtiUpdate, BtnClose};
    // The saved states match the controls by index, so they can be restored exactly, including a
    // box that was disabled before the run.
    QList<bool> enabled;
    for (QWidget* control : controls) {
        enabled << control->isEnabled();
        control->setEnabled(false);
    }
    m_running = true;
    BtnExecute->setEnabled(false);
    LabelProgress->clear();
    LabelProgress->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard runs when the function returns, after RunMaintenance has returned or thrown and
    // after the catch block. It restores the saved states, then overrides CBCompress with whether
    // an archive is open now, and finally recomputes Starten.
    const auto restore = qScopeGuard([&] {
        QApplication::restoreOverrideCursor();
        for (qsizetype i = 0; i < controls.size(); ++i)
            controls[i]->setEnabled(enabled[i]);
        CBCompress->setEnabled(m_dm.isArchiveOpen());
        m_running = false;
        UpdateButtons();
    });
    try {
        // The result of RunMaintenance is returned as is; the guard restores the controls only
        // after this value is computed.
        return m_maintenance.RunMaintenance(steps, m_progress.get(), m_views);
    } catch (const DxError& error) {
        // On a DxError the message is shown and logged, and the function reports false.
        m_dm.ShowErrorAndLog(error.message());
        return false;
    }
}

void TFormDbRepair::reject()
{
    // Escape and Schließen are ignored while the steps run.
    if (!m_running)
        QDialog::reject();
}

void TFormDbRepair::closeEvent(QCloseEvent* event)
{
    // A close from the window frame is refused during a run as well.
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
