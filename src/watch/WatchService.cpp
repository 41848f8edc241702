/*
 * Runs one session per archive named by the watched folders. Each session owns a program core with
 * that archive open, its folder-change notices and a TFolderWatch that files into it. Watch
 * matches the sessions to a new folder list; open builds a session's core, watch and callbacks;
 * close tears them down after the index thread has finished. A retry timer reopens each session
 * that has no watch and is not paused. Pause and Resume close and reopen a session but keep it in
 * the list, so States can still report its folders as not watched, with the reason.
 */
#include "watch/WatchService.h"

#include "archive/DataMod.h"
#include "fulltext/FtiThread.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FolderChanges.h"
#include "programcore/ProgramCore.h"

#include <QCoreApplication>

namespace {
// Gives the free code of this file tr() under the "WatchService" context.
struct WatchServiceTr
{
    Q_DECLARE_TR_FUNCTIONS(WatchService)
};

// How many times FinishIndexWork runs the index thread in all before it leaves a busy failure as
// it is.
constexpr int kIndexAttempts = 3;
} // namespace

// Each pass waits for the index thread and takes its failure. Example: busy on pass 1 with work
// still queued, the thread is restarted; busy again on pass 3, the loop stops and the third
// message is answered. No failure on any pass answers nullopt.
std::optional<QString> FinishIndexWork(ProgramCore& core)
{
    TFtiIndex& fulltext = core.fulltext();
    std::optional<TFtiIndex::ThreadFailure> failure;
    for (int attempt = 1;; ++attempt) {
        fulltext.WaitForIndexThread();
        failure = fulltext.TakeIndexThreadFailure();
        // Stops on no failure, on a failure that is not busy, at the last attempt, or when the
        // queue is empty, since a restart would then have nothing to do.
        if (!failure || !failure->busy || attempt == kIndexAttempts || fulltext.Queue().size() == 0)
            break;
        fulltext.StartIndexThread();
    }
    if (!failure)
        return std::nullopt;
    return failure->message;
}

struct TWatchService::Session
{
    QString archive;
    QList<TWatchedFolder> folders;
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<FolderChanges> changes;
    std::unique_ptr<TFolderWatch> watch;
    // Compared with the next failure's text so that an archive failing the same way at every retry
    // is logged only once.
    QString failure; // why the archive could not be opened
    // Set by Pause; the retry timer and Watch leave a paused session closed until Resume.
    bool paused = false;
};

TWatchService::TWatchService(Setup setup)
    : m_setup(std::move(setup))
{
    // Without a replacement, every session gets the system's notices.
    if (!m_setup.makeChanges)
        m_setup.makeChanges = [] { return makeSystemFolderChanges(); };
    // The rescan interval, clamped to 100 ms … 1 h: 60000 stays 60000, 10 becomes 100, and a huge
    // value becomes 3600000.
    m_retry.setInterval(int(std::clamp<qint64>(m_setup.timing.rescanMilliseconds, 100, 3600000)));
    // Only sessions without a watch and not paused are opened again; a running session is left
    // alone.
    connect(&m_retry, &QTimer::timeout, this, [this] {
        for (const auto& session : m_sessions)
            if (!session->watch && !session->paused)
                open(*session);
    });
}

TWatchService::~TWatchService()
{
    StopAll();
}

void TWatchService::open(Session& session)
{
    session.core = std::make_unique<ProgramCore>(
        m_setup.programFolder, m_setup.settingsFolder, session.dialogs, m_setup.userName, m_setup.computerName);
    TDModul& dm = session.core->dm();
    // Questions no script answers are refused instead of waiting for a user, and their texts go
    // quietly into the archive's log.
    session.dialogs.setRefuseUnanswered(true);
    session.dialogs.setEcho([&dm](const QString& text) { dm.LogQuietly(text); });
    // Settings are loaded before the archive is opened.
    session.core->loadSettings();
    try {
        session.core->openArchive(session.archive);
    } catch (const DxError& error) {
        const QString failure
            = WatchServiceTr::tr("Das Archiv \"%1\" der überwachten Ordner kann nicht geöffnet werden: %2")
                  .arg(session.archive, error.message());
        if (failure != session.failure)
            dm.LogQuietly(failure);
        session.failure = failure;
        session.core.reset();
        Q_EMIT activity();
        return;
    }
    session.failure.clear();
    // The notices and the watch are made only once the archive is open.
    session.changes = m_setup.makeChanges();
    session.watch
        = std::make_unique<TFolderWatch>(*session.core, session.folders, session.changes.get(), m_setup.timing);
    // A copy of the name is captured so the callbacks do not refer to the session.
    const QString archive = session.archive;
    session.watch->Happened = [this, archive](const TWatchEvent& event) {
        if (Happened)
            Happened(archive, event);
    };
    // Without a service-level MayFile, filing is always allowed.
    session.watch->MayFile = [this, archive] { return !MayFile || MayFile(archive); };
    connect(session.watch.get(), &TFolderWatch::activity, this, &TWatchService::activity);
    session.watch->Start();
    Q_EMIT activity();
}

// The watch is destroyed before the notices it holds a raw pointer to, and both before the core.
// Index work is finished before the archive closes; any DxError is logged, not thrown, and the
// core is dropped either way.
void TWatchService::close(Session& session)
{
    if (session.watch)
        session.watch->Stop();
    session.watch.reset();
    session.changes.reset();
    if (session.core) {
        try {
            if (const std::optional<QString> failure = FinishIndexWork(*session.core))
                session.core->dm().LogQuietly(failure.value());
            session.core->closeArchive();
        } catch (const DxError& error) {
            session.core->dm().LogQuietly(error.message());
        }
        session.core.reset();
    }
}

void TWatchService::Watch(const QList<TWatchedFolder>& folders)
{
    // Kept for States, which reports every configured folder, even those of sessions that did not
    // open.
    m_folders = folders;
    // Sessions whose archive is gone or whose folders changed end.
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        Session& session = **it;
        // A session whose folder list, as OfArchive gives it for its archive, differs from the one
        // it runs with in any way is closed and removed; the second loop then starts it anew with
        // the new folders.
        if (WatchedFolders::OfArchive(folders, session.archive) != session.folders) {
            close(session);
            it = m_sessions.erase(it);
        } else {
            ++it;
        }
    }
    for (const QString& archive : WatchedFolders::Archives(folders)) {
        bool running = false;
        // Archives are matched with SameArchive, not by plain string equality.
        for (const auto& session : m_sessions)
            running = running || WatchedFolders::SameArchive(session->archive, archive);
        if (running)
            continue;
        auto session = std::make_unique<Session>();
        session->archive = archive;
        session->folders = WatchedFolders::OfArchive(folders, archive);
        // A session is kept even when its archive fails to open, so the retry timer can try it
        // again.
        open(*session);
        m_sessions.push_back(std::move(session));
    }
    // The retry timer runs only while at least one session exists.
    if (m_sessions.empty())
        m_retry.stop();
    else if (!m_retry.isActive())
        m_retry.start();
    Q_EMIT activity();
}

void TWatchService::StopAll()
{
    // Stopped first so it cannot reopen a session while the sessions are being closed.
    m_retry.stop();
    for (const auto& session : m_sessions)
        close(*session);
    m_sessions.clear();
}

void TWatchService::Pause(const QString& archive)
{
    for (const auto& session : m_sessions) {
        if (!WatchedFolders::SameArchive(session->archive, archive))
            continue;
        // Set before close, so a retry during the pause skips this session.
        session->paused = true;
        close(*session);
    }
}

void TWatchService::Resume(const QString& archive)
{
    for (const auto& session : m_sessions) {
        if (!WatchedFolders::SameArchive(session->archive, archive) || !session->paused)
            continue;
        // If open fails again, the session is not paused any more, so the retry timer takes it
        // over.
        session->paused = false;
        open(*session);
    }
}

void TWatchService::Step()
{
    for (const auto& session : m_sessions)
        if (session->watch)
            session->watch->Step();
}

// One state per configured folder, in the settings' order. A running session supplies the state of
// its equal folder; a closed one marks the folder unreachable with the pause text or the open
// failure. A folder whose archive has no session keeps the default state.
QList<TWatchFolderState> TWatchService::States() const
{
    QList<TWatchFolderState> states;
    for (const TWatchedFolder& folder : m_folders) {
        TWatchFolderState state;
        state.folder = folder;
        for (const auto& session : m_sessions) {
            if (!WatchedFolders::SameArchive(session->archive, folder.Archive))
                continue;
            if (session->watch) {
                for (const TWatchFolderState& watched : session->watch->States())
                    if (watched.folder == folder)
                        state = watched;
            } else {
                state.reachable = false;
                state.problem
                    = session->paused ? WatchServiceTr::tr("Das Archiv wird gerade gepflegt.") : session->failure;
            }
        }
        states << state;
    }
    return states;
}

// Sums the waiting files of the sessions that have a watch.
int TWatchService::WaitingFiles() const
{
    int waiting = 0;
    for (const auto& session : m_sessions)
        if (session->watch)
            waiting += session->watch->WaitingFiles();
    return waiting;
}
