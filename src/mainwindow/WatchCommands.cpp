/*
 * Connects the main window to a TWatchService, which files documents from the watched folders, and
 * reports that work in a status bar label. The constructor builds the service from the data module
 * and the settings. It answers the service's MayFile question through windowWritesInto and sends
 * its Happened events to happened. It also gives the core a callback for the folder states, which
 * the destructor clears again. Activity and file events start a 250 ms single-shot timer, so
 * showStatus redraws the label at most once per interval. The text of a file event takes the place
 * of the summary for kRecentMilliseconds.
 */
#include "mainwindow/WatchCommands.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "archive/RecordServices.h"
#include "mainwindow/ChangesCommands.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/GridColumns.h"
#include "mainwindow/dialogs/Warten.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"
#include "settings/WatchedFolders.h"
#include "watch/WatchService.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>

namespace {
// How long the last filed file is named in the status bar.
constexpr qint64 kRecentMilliseconds = 10000;

qint64 nowMilliseconds()
{
    return QDateTime::currentMSecsSinceEpoch();
}
} // namespace

TWatchCommands::TWatchCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
{
    TWatchService::Setup setup;
    setup.programFolder = m_dm.ProgramFolder();
    setup.settingsFolder = core.settings().folder();
    setup.userName = m_dm.userName();
    setup.computerName = m_dm.computerName();
    m_service = std::make_unique<TWatchService>(setup);
    // The service asks before filing; the answer is false for the archive the window is writing
    // into.
    m_service->MayFile = [this](const QString& archive) { return !windowWritesInto(archive); };
    m_service->Happened = [this](const QString& archive, const TWatchEvent& event) { happened(archive, event); };
    // This callback captures this, which is why the destructor resets it to null.
    core.WatchStates = [this] { return m_service->States(); };

    m_status.setSingleShot(true);
    m_status.setInterval(250);
    connect(&m_status, &QTimer::timeout, this, &TWatchCommands::showStatus);
    // The timer starts only when it is idle, so a burst of activity signals within 250 ms gives a
    // single redraw.
    connect(m_service.get(), &TWatchService::activity, this, [this] {
        if (!m_status.isActive())
            m_status.start();
    });

    // The label is parented to the window and stays hidden. showStatus adds it to the status bar
    // only once there is text to show.
    StatusWatch = new QLabel(&window);
    StatusWatch->setObjectName(QStringLiteral("StatusWatch"));
    StatusWatch->hide();
}

TWatchCommands::~TWatchCommands()
{
    m_core.WatchStates = nullptr;
}

void TWatchCommands::WatchFolders()
{
    m_service->Watch(WatchedFolders::Read(m_core.settings().user()));
    showStatus();
}

void TWatchCommands::StopWatching()
{
    m_service->StopAll();
    showStatus();
}

void TWatchCommands::PauseArchive(const QString& archive)
{
    m_service->Pause(archive);
}

void TWatchCommands::ResumeArchive(const QString& archive)
{
    m_service->Resume(archive);
}

bool TWatchCommands::windowWritesInto(const QString& archive) const
{
    // Within the window's own work (a progress window shows while it may hold the archive's write
    // lock) a session would wait for that lock in the window's own thread.
    if (m_window.progressWindow().isVisible())
        return true;
    // Besides a visible progress window, the window counts as writing only when an archive is
    // open, its document connection is in a transaction, and SameArchive matches its path to the
    // given archive.
    return m_dm.isArchiveOpen() && m_dm.AdoConnectDoc.inTransaction()
        && WatchedFolders::SameArchive(m_dm.CurrentArchive.FullPath, archive);
}

void TWatchCommands::happened(const QString& archive, const TWatchEvent& event)
{
    // Filed sets the text and, for the open archive, asks the changes unit to show the new
    // documents soon. Duplicate and Refused only set the text. Any other kind returns without
    // touching the status.
    const QString name = QFileInfo(event.path).fileName();
    switch (event.kind) {
    case TWatchEvent::Kind::Filed:
        m_recent = tr("Ablage: \"%1\" abgelegt").arg(name);
        if (m_dm.isArchiveOpen() && WatchedFolders::SameArchive(m_dm.CurrentArchive.FullPath, archive))
            m_window.changesCommands().ShowChangesSoon();
        break;
    case TWatchEvent::Kind::Duplicate: m_recent = tr("Ablage: \"%1\" ist schon im Archiv").arg(name); break;
    case TWatchEvent::Kind::Refused: m_recent = tr("Ablage: \"%1\" nicht abgelegt").arg(name); break;
    default: return;
    }
    // The text then holds for 10 s: an event at time t gives m_recentUntil = t + 10000.
    m_recentUntil = nowMilliseconds() + kRecentMilliseconds;
    if (!m_status.isActive())
        m_status.start();
}

// The order of precedence: an empty text when no folder is watched, then the recent file text
// while it lasts, then waiting files, then unreachable folders, then the count of watched folders.
// Example: 3 folders, 1 of them unreachable and none waiting, gives "1 von 3 Ordnern nicht
// erreichbar".
QString TWatchCommands::StatusText() const
{
    const QList<TWatchFolderState> states = m_service->States();
    if (states.isEmpty())
        return {};
    if (!m_recent.isEmpty() && nowMilliseconds() < m_recentUntil)
        return m_recent;
    int unreachable = 0;
    for (const TWatchFolderState& state : states)
        unreachable += state.reachable ? 0 : 1;
    const int waiting = m_service->WaitingFiles();
    if (waiting == 1)
        return tr("Ablage: 1 Datei in Arbeit");
    if (waiting > 1)
        return tr("Ablage: %1 Dateien in Arbeit").arg(waiting);
    if (unreachable > 0)
        return tr("Ablage: %1 von %2 Ordnern nicht erreichbar").arg(unreachable).arg(states.size());
    return states.size() == 1 ? tr("Ablage: 1 Ordner überwacht") : tr("Ablage: %1 Ordner überwacht").arg(states.size());
}

// One line per watched folder: the folder, the archive's file name and the state text, joined by
// newlines. The result is empty when no folder is watched.
QString TWatchCommands::StatusToolTip() const
{
    QStringList lines;
    for (const TWatchFolderState& state : m_service->States())
        lines << tr("%1 (Archiv %2): %3")
                     .arg(state.folder.Folder, QFileInfo(state.folder.Archive).fileName(),
                         WatchedFolders::StateText(state));
    return lines.join(QLatin1Char('\n'));
}

void TWatchCommands::showStatus()
{
    const QString text = StatusText();
    // With nothing to say, the label is taken out of the status bar and hidden.
    if (text.isEmpty()) {
        m_window.statusBar()->removeWidget(StatusWatch);
        StatusWatch->hide();
        return;
    }
    // The label is added only while it is not yet shown, so it is never added to the status bar
    // twice.
    if (!StatusWatch->isVisibleTo(&m_window)) {
        m_window.statusBar()->addPermanentWidget(StatusWatch);
        StatusWatch->show();
    }
    StatusWatch->setText(text);
    StatusWatch->setToolTip(StatusToolTip());
    // The name of the last file is shown for a while, then the summary again.
    if (nowMilliseconds() < m_recentUntil)
        QTimer::singleShot(int(std::clamp<qint64>(m_recentUntil - nowMilliseconds(), 250, kRecentMilliseconds)), this,
            &TWatchCommands::showStatus);
}
