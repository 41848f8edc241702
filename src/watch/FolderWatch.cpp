#include "watch/FolderWatch.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentRecords.h"
#include "documents/Document.h"
#include "fulltext/FtiThread.h"
#include "import/DropImport.h"
#include "import/MailMessage.h"
#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/FolderChanges.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "platform/db/SqlConnection.h"
#include "programcore/ProgramCore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <map>

namespace {
struct FolderWatchTr
{
    Q_DECLARE_TR_FUNCTIONS(FolderWatch)
};

// The names under which browsers and other programs write a file before it gets its own name.
const QStringList& temporarySuffixes()
{
    static const QStringList suffixes{QStringLiteral(".part"), QStringLiteral(".crdownload"),
        QStringLiteral(".download"), QStringLiteral(".partial"), QStringLiteral(".tmp"), QStringLiteral(".temp"),
        QStringLiteral(".opdownload"), QStringLiteral(".filepart"), QStringLiteral(".!qb")};
    return suffixes;
}

// The suffixes of an archive file and its companions, never filed.
const QStringList& archiveSuffixes()
{
    static const QStringList suffixes{
        QStringLiteral(".dva"), QStringLiteral(".dva-wal"), QStringLiteral(".dva-shm"), QStringLiteral(".dva-journal")};
    return suffixes;
}

// A folder that cannot be read is looked for this often.
constexpr qint64 kRetryMilliseconds = 2000;

const QString kProject = QStringLiteral("PROJECT");
const QString kCategory = QStringLiteral("CATEGORY");
const QString kState = QStringLiteral("STATE");

bool isBelow(const QString& path, const QString& folder)
{
    return path.startsWith(folder);
}

QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
} // namespace

struct TFolderWatch::Root
{
    TWatchedFolder config;
    QString path; // with a trailing "/"
    bool reachable = true;
    bool looked = false; // looked through once
    qint64 nextLook = 0; // the next look through the whole folder
    QStringList folders; // the folder and those below it that are watched
    QHash<QString, QString> unreadable; // folders below it that cannot be read, with the reason (with "/")
    TWatchFolderState state;
};

TFolderWatch::TFolderWatch(
    ProgramCore& core, const QList<TWatchedFolder>& folders, FolderChanges* changes, Timing timing)
    : m_core(core)
    , m_folders(folders)
    , m_changes(changes)
    , m_timing(timing)
{
    for (const TWatchedFolder& folder : folders) {
        auto* root = new Root;
        root->config = folder;
        root->path = WithTrailingSlash(QDir::cleanPath(folder.Folder));
        root->state.folder = folder;
        root->state.watched = true;
        m_roots << root;
    }
    m_documentFolder = WithTrailingSlash(QDir::cleanPath(TDravonelDocument::DocumentFolder()));
    m_timer.setInterval(std::max(1, m_timing.pollMilliseconds));
    connect(&m_timer, &QTimer::timeout, this, [this] { Step(); });
    if (m_changes)
        connect(m_changes, &FolderChanges::changed, this, &TFolderWatch::LookAt);
}

TFolderWatch::~TFolderWatch()
{
    qDeleteAll(m_roots);
}

qint64 TFolderWatch::now() const
{
    if (Clock)
        return Clock();
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}

void TFolderWatch::Start()
{
    m_timer.start();
    QTimer::singleShot(0, this, [this] { Step(); });
}

void TFolderWatch::Stop()
{
    m_timer.stop();
    if (m_changes)
        m_changes->watch({});
}

void TFolderWatch::LookAt(const QString& folder)
{
    m_toLook.insert(WithTrailingSlash(folder));
}

QList<TWatchFolderState> TFolderWatch::States() const
{
    QList<TWatchFolderState> states;
    for (const Root* root : m_roots)
        states << root->state;
    for (auto it = m_candidates.cbegin(); it != m_candidates.cend(); ++it)
        ++states[it->root].waiting;
    return states;
}

bool TFolderWatch::skipsName(const QString& name) const
{
    if (name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char('~')) || name.startsWith(QLatin1String("~$")))
        return true;
    for (const QString& suffix : temporarySuffixes())
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    for (const QString& suffix : archiveSuffixes())
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    return false;
}

bool TFolderWatch::skipsFolder(const QString& folder) const
{
    // The document folder holds the archive's own files (and, moved, those filed from here).
    return WithTrailingSlash(folder).startsWith(m_documentFolder);
}

void TFolderWatch::emitEvent(int rootIndex, TWatchEvent event)
{
    Root& root = *m_roots[rootIndex];
    event.folder = root.config.Folder;
    // Written together at the end of the step: one opening of the log for a round of files.
    m_logLines << event.text;
    root.state.lastEvent = event.text;
    root.state.lastEventTime = QDateTime::currentDateTime();
    if (Happened)
        Happened(event);
    Q_EMIT activity();
}

void TFolderWatch::readKnownFiles()
{
    m_knownFiles.clear();
    m_knownStamps.clear();
    SqlConnection& connection = m_core.dm().AdoConnectDoc;
    try {
        auto statement
            = connection.prepare(QStringLiteral("SELECT DOCID, FILENAME FROM DOCUMENT WHERE FILENAME IS NOT NULL"));
        while (statement->step()) {
            const QString file = statement->value(1).toString();
            for (const Root* root : std::as_const(m_roots)) {
                if (isBelow(file, root->path)) {
                    m_knownFiles.insert(file, statement->value(0).toLongLong());
                    break;
                }
            }
        }
        for (const FileHashes::Row& row : FileHashes::allRows(connection))
            if (m_knownFiles.value(row.file) == row.key)
                m_knownStamps.insert(row.key, row.fingerprint.stamp);
    } catch (const DxError& error) {
        // Every file is then handed to the import, which knows the archive's files itself.
        m_knownFiles.clear();
        m_knownStamps.clear();
        m_core.dm().LogQuietly(error.message());
    }
}

void TFolderWatch::scan(int rootIndex, const QString& folder, qint64 time, bool full)
{
    Root& root = *m_roots[rootIndex];
    const bool isRoot = folder == root.path;
    QHash<QString, FileStamp> found;
    QStringList seenFolders{WithoutTrailingSlash(folder)};
    QHash<QString, QString> failedFolders;
    std::optional<QString> ownFailure;
    FolderWalk::Visitor visitor;
    visitor.stampedFile = [&](const QString& path, qint64 size, qint64 modified) {
        if (!skipsName(fileNameOf(path)) && root.config.TakesType(path))
            found.insert(path, FileStamp{size, modified});
    };
    visitor.enter = [&](const QString& sub) {
        if (skipsName(fileNameOf(sub)) || skipsFolder(sub))
            return false;
        seenFolders << sub;
        return true;
    };
    visitor.failed = [&](const QString& failed, const QString& reason) {
        if (WithTrailingSlash(failed) == folder)
            ownFailure = reason;
        else
            failedFolders.insert(WithTrailingSlash(failed), reason);
    };
    FolderWalk::walk(folder, visitor);

    if (ownFailure) {
        if (isRoot) {
            // Its files are kept as they were; they are filed once the folder is back, which is
            // looked for every few seconds.
            root.looked = true;
            root.nextLook = time + std::min<qint64>(m_timing.rescanMilliseconds, kRetryMilliseconds);
            if (root.reachable) {
                root.reachable = false;
                root.state.reachable = false;
                root.state.problem = *ownFailure;
                emitEvent(rootIndex,
                    {TWatchEvent::Kind::FolderLost, {}, root.path, 0,
                        FolderWatchTr::tr(
                            "Der überwachte Ordner \"%1\" kann nicht gelesen werden: %2. Seine Dateien werden "
                            "abgelegt, sobald er wieder da ist.")
                            .arg(root.config.Folder, *ownFailure)});
            }
            return;
        }
        // A folder below that is gone may be gone with the watched folder itself.
        if (!QFileInfo(root.path).isDir()) {
            scan(rootIndex, root.path, time, true);
            return;
        }
        if (QFileInfo::exists(folder)) {
            failedFolders.insert(folder, *ownFailure);
            found.clear();
        }
        // A folder below that is gone: nothing of it is left to file.
    }
    if (isRoot && !root.reachable) {
        root.reachable = true;
        root.state.reachable = true;
        root.state.problem.clear();
        emitEvent(rootIndex,
            {TWatchEvent::Kind::FolderBack, {}, root.path, 0,
                FolderWatchTr::tr("Der überwachte Ordner \"%1\" ist wieder da.").arg(root.config.Folder)});
    }
    // Folders below that cannot be read: logged once, their files kept.
    for (auto it = failedFolders.cbegin(); it != failedFolders.cend(); ++it) {
        if (root.unreadable.contains(it.key()))
            continue;
        root.unreadable.insert(it.key(), it.value());
        emitEvent(rootIndex,
            {TWatchEvent::Kind::FolderLost, {}, it.key(), 0,
                FolderWatchTr::tr("Der Ordner \"%1\" im überwachten Ordner \"%2\" kann nicht gelesen werden: %3")
                    .arg(WithoutTrailingSlash(it.key()), root.config.Folder, it.value())});
    }
    for (auto it = root.unreadable.begin(); it != root.unreadable.end();) {
        if (isBelow(it.key(), folder) && !failedFolders.contains(it.key())) {
            const QString back = it.key();
            it = root.unreadable.erase(it);
            if (QFileInfo(back).isDir())
                emitEvent(rootIndex,
                    {TWatchEvent::Kind::FolderBack, {}, back, 0,
                        FolderWatchTr::tr("Der Ordner \"%1\" im überwachten Ordner \"%2\" kann wieder gelesen werden.")
                            .arg(WithoutTrailingSlash(back), root.config.Folder)});
        } else {
            ++it;
        }
    }
    const auto underUnreadable = [&](const QString& path) {
        for (auto it = root.unreadable.cbegin(); it != root.unreadable.cend(); ++it)
            if (isBelow(path, it.key()))
                return true;
        return false;
    };

    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        const QString& path = it.key();
        const FileStamp& stamp = it.value();
        const auto handled = m_handled.find(path);
        if (handled != m_handled.end()) {
            // Refused files are tried again at each look through the whole folder.
            if (handled->stamp == stamp && !(full && handled->refused))
                continue;
            if (handled->stamp != stamp)
                handled->refused = false;
        }
        if (full && handled == m_handled.end()) {
            if (const auto known = m_knownFiles.constFind(path); known != m_knownFiles.cend()) {
                m_candidates.remove(path);
                filedAlready(rootIndex, path, *known, stamp);
                continue;
            }
        }
        const auto candidate = m_candidates.find(path);
        if (candidate == m_candidates.end()) {
            m_candidates.insert(path, {rootIndex, stamp, time, false});
        } else if (candidate->stamp != stamp) {
            candidate->stamp = stamp;
            candidate->since = time;
        }
    }
    // What is gone from the folder is forgotten.
    for (auto it = m_candidates.begin(); it != m_candidates.end();) {
        if (it->root == rootIndex && isBelow(it.key(), folder) && !found.contains(it.key())
            && !underUnreadable(it.key()))
            it = m_candidates.erase(it);
        else
            ++it;
    }
    for (auto it = m_handled.begin(); it != m_handled.end();) {
        if (isBelow(it.key(), folder) && !found.contains(it.key()) && !underUnreadable(it.key()))
            it = m_handled.erase(it);
        else
            ++it;
    }
    QStringList kept;
    for (const QString& watched : std::as_const(root.folders))
        if (!isBelow(WithTrailingSlash(watched), folder))
            kept << watched;
    root.folders = kept + seenFolders;
    if (full) {
        root.looked = true;
        root.nextLook = time + m_timing.rescanMilliseconds;
    }
}

void TFolderWatch::updateWatches()
{
    if (!m_changes)
        return;
    QStringList folders;
    for (const Root* root : std::as_const(m_roots))
        if (root->reachable)
            folders += root->folders;
    folders.removeDuplicates();
    m_changes->watch(folders);
}

void TFolderWatch::filedAlready(int rootIndex, const QString& path, qint64 key, const FileStamp& stamp)
{
    m_handled.insert(path, {stamp, {}, false});
    // A document whose fingerprint no longer describes its file: changed in place.
    std::optional<FileFingerprint> stored;
    if (const auto known = m_knownStamps.constFind(key); known != m_knownStamps.cend())
        stored = FileFingerprint{*known, {}};
    else
        stored = FileHashes::stored(m_core.dm().AdoConnectDoc, key);
    if (!stored || FileHashes::describes(*stored, stamp))
        return;
    m_knownStamps.remove(key);
    emitEvent(rootIndex,
        {TWatchEvent::Kind::Changed, {}, path, key,
            FolderWatchTr::tr(
                "Überwachter Ordner \"%1\": Die Datei \"%2\" des Dokuments %3 wurde an ihrem Ort geändert; das "
                "Dokument wird neu indexiert.")
                .arg(m_roots[rootIndex]->config.Folder, path)
                .arg(key)});
    // The index service reads the file again: its words (as the index is set up) and its fingerprint.
    TDModul& dm = m_core.dm();
    try {
        if (dm.Records().LocateOrInclude(key)) {
            // Read to its end: no statement keeps an old view of the archive while the index thread writes.
            dm.AdoQueryDoc.recordCount();
            m_core.fulltext().RefreshDocumentIfChanged(dm.AdoQueryDoc);
        }
    } catch (const DxError& error) {
        dm.LogQuietly(error.message());
    }
}

void TFolderWatch::refuse(int rootIndex, const QString& path, const FileStamp& stamp, const QString& message)
{
    Handled& handled = m_handled[path];
    const bool told = handled.refused && handled.message == message;
    handled = {stamp, message, true};
    if (told)
        return;
    ++m_roots[rootIndex]->state.refused;
    emitEvent(rootIndex,
        {TWatchEvent::Kind::Refused, {}, path, 0,
            FolderWatchTr::tr("Überwachter Ordner \"%1\": %2").arg(m_roots[rootIndex]->config.Folder, message),
            message});
}

QStringList TFolderWatch::readyFiles(qint64 time)
{
    // Those unchanged for the settle time, in the order of their paths, looked at until a round is full.
    QStringList settled;
    for (auto it = m_candidates.cbegin(); it != m_candidates.cend(); ++it)
        if (m_roots[it->root]->reachable && time - it->since >= m_timing.settleMilliseconds)
            settled << it.key();
    std::sort(settled.begin(), settled.end());
    QStringList ready;
    for (const QString& path : std::as_const(settled)) {
        if (ready.size() >= m_timing.roundFiles)
            break;
        Candidate& candidate = m_candidates[path];
        const Root& root = *m_roots[candidate.root];
        const std::optional<FileStamp> stamp = FileHashes::stampOf(path);
        if (!stamp) {
            // Gone (a temporary file of another program), or its folder is: the next look at the
            // folder tells which.
            LookAt(QFileInfo(path).path());
            continue;
        }
        if (*stamp != candidate.stamp) {
            candidate.stamp = *stamp;
            candidate.since = time;
            continue;
        }
        bool wait = stamp->size == 0; // made, not yet written
        // A download written under a temporary name beside the file it will replace.
        for (qsizetype i = 0; !wait && i < 2; ++i)
            wait = QFileInfo::exists(path + temporarySuffixes()[i]);
        if (!wait && QFileInfo(path).isWritable() && FileOperations::isLocked(path)) {
            wait = true;
            if (!candidate.heldLogged) {
                candidate.heldLogged = true;
                emitEvent(candidate.root,
                    {TWatchEvent::Kind::Waiting, {}, path, 0,
                        FolderWatchTr::tr(
                            "Überwachter Ordner \"%1\": Die Datei \"%2\" ist von einem anderen Programm gesperrt; "
                            "sie wird abgelegt, sobald sie frei ist.")
                            .arg(root.config.Folder, path)});
            }
        }
        if (wait) {
            candidate.since = time;
            continue;
        }
        ready << path;
    }
    return ready;
}

bool TFolderWatch::Step()
{
    if (m_inStep)
        return !m_candidates.isEmpty();
    m_inStep = true;
    const auto leave = qScopeGuard([this] { m_inStep = false; });
    try {
        step();
    } catch (const DxError& error) {
        // The archive failed in the middle (a lost connection, say): what waits is tried at the next step.
        m_logLines << error.message();
    }
    m_core.dm().LogQuietly(std::exchange(m_logLines, {}));
    return !m_candidates.isEmpty();
}

void TFolderWatch::step()
{
    const qint64 time = now();
    const int waitingBefore = int(m_candidates.size());

    // Whole folders: at first, at every rescan, and while they cannot be read.
    std::vector<int> whole;
    for (qsizetype i = 0; i < m_roots.size(); ++i) {
        const Root& root = *m_roots[i];
        if (!root.looked || time >= root.nextLook)
            whole.push_back(int(i));
    }
    bool foldersChanged = !whole.empty();
    if (!whole.empty()) {
        // By the next look through the folders the index has stored what was filed before.
        m_recentlyFiled.erase(std::remove_if(m_recentlyFiled.begin(), m_recentlyFiled.end(),
                                  [&](const auto& filed) { return time - filed.second > m_timing.rescanMilliseconds; }),
            m_recentlyFiled.end());
        readKnownFiles();
        m_import.reset(); // read again: documents removed meanwhile count no more
        for (const int index : whole)
            scan(index, m_roots[index]->path, time, true);
        m_knownFiles.clear();
        m_knownStamps.clear();
    }
    // The folders the system said changed (those inside a folder looked through just now need
    // nothing, nor those inside another one noticed), looked at together at most every half settle
    // time: no file can be complete sooner.
    const qint64 lookInterval = m_timing.settleMilliseconds / 2;
    QStringList noticed;
    if (!m_toLook.isEmpty() && time - m_lastNoticeLook >= lookInterval) {
        m_lastNoticeLook = time;
        noticed = QStringList(m_toLook.cbegin(), m_toLook.cend());
        m_toLook.clear();
        std::sort(noticed.begin(), noticed.end());
        QStringList outermost;
        for (const QString& folder : std::as_const(noticed))
            if (outermost.isEmpty() || !isBelow(folder, outermost.back()))
                outermost << folder;
        noticed = outermost;
    }
    for (const QString& folder : std::as_const(noticed)) {
        for (qsizetype i = 0; i < m_roots.size(); ++i) {
            Root& root = *m_roots[i];
            if (!isBelow(folder, root.path) || std::find(whole.begin(), whole.end(), int(i)) != whole.end())
                continue;
            if (!root.reachable)
                break;
            scan(int(i), folder, time, false);
            foldersChanged = true;
            break;
        }
    }
    if (foldersChanged)
        updateWatches();

    // A round takes what is complete; one not full waits as long as a look, so that files arriving
    // one by one are filed together.
    const QStringList ready = readyFiles(time);
    const bool fullRound = ready.size() >= m_timing.roundFiles;
    if (!ready.isEmpty() && (fullRound || time - m_lastRound >= lookInterval) && (!MayFile || MayFile())) {
        m_lastRound = time;
        fileRound(ready, time);
        // More complete files wait: the next round follows at once, after the events in between.
        if (fullRound && m_timer.isActive())
            QTimer::singleShot(0, this, [this] { Step(); });
    }
    if (int(m_candidates.size()) != waitingBefore)
        Q_EMIT activity();
}

void TFolderWatch::fileRound(const QStringList& ready, qint64 time)
{
    // By folder and, for projects from sub-folders, by sub-folder: one preset each.
    std::map<std::pair<int, QString>, QStringList> groups;
    for (const QString& path : ready) {
        const int rootIndex = m_candidates.value(path).root;
        const Root& root = *m_roots[rootIndex];
        // Mail files that the import saves as documents of their own leave nothing the archive
        // points to: filed from a folder that keeps its files, they would be filed again at the
        // next start.
        QString refusal;
        if (MailMessage::IsMboxFile(path)) {
            refusal = FolderWatchTr::tr(
                "Die Postfachdatei \"%1\" wird aus überwachten Ordnern nicht abgelegt; sie kann mit "
                "\"Dateien importieren...\" aufgenommen werden.")
                          .arg(path);
        } else if (!root.config.MoveToDocumentFolder) {
            static const QRegularExpression extension(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
            if (!extension.match(QFileInfo(path).suffix()).hasMatch() && MailMessage::IsMessageFile(path))
                refusal = FolderWatchTr::tr(
                    "Die Nachricht \"%1\" hat keine Dateiendung und wird nur aus einem Ordner abgelegt, "
                    "dessen Dateien in den Dokumentordner verschoben werden.")
                              .arg(path);
        }
        if (!refusal.isEmpty()) {
            const FileStamp stamp = m_candidates.value(path).stamp;
            m_candidates.remove(path);
            refuse(rootIndex, path, stamp, refusal);
            continue;
        }
        QString levels;
        if (root.config.ProjectFromFolders) {
            levels = QFileInfo(path).path().mid(root.path.size());
            levels.replace(QLatin1Char('/'), QLatin1Char('\\'));
        }
        groups[{rootIndex, levels}] << path;
    }
    // One import from one look through the folders to the next: what it read of the archive (the
    // files it points to, the fingerprints, the digests read) serves every round; what other
    // programs add meanwhile it asks the archive for within its write transactions.
    if (!m_import) {
        m_import = std::make_unique<TDropImport>(m_core);
        for (const auto& [row, filed] : std::as_const(m_recentlyFiled))
            m_import->KnowContent(row);
    }
    for (const auto& [group, paths] : groups)
        fileGroup(*m_import, group.first, group.second, paths, time);
}

void TFolderWatch::fileGroup(
    TDropImport& import, int rootIndex, const QString& levels, const QStringList& paths, qint64 time)
{
    const Root& root = *m_roots[rootIndex];
    TPresets presets;
    QString project = root.config.Project;
    if (root.config.ProjectFromFolders && !levels.isEmpty())
        project = project.isEmpty() ? levels : project + QLatin1Char('\\') + levels;
    Presets::set(presets, kProject, project);
    Presets::set(presets, kCategory, root.config.Group);
    Presets::set(presets, kState, root.config.Status);
    TImportOptions options;
    options.recursive = false;
    options.showNewDocuments = false;
    options.recheckInTransaction = true;
    options.moveIntoDocumentFolder = root.config.MoveToDocumentFolder;
    QStringList reports;
    import.Report = [&reports](const QString& text) { reports << text;
};
import.ReportDuplicates = [](const QList<TDuplicateFile>&){};
TImportResult result;
try {
    result = import.ImportFiles(paths, presets, options);
} catch (const DxError& error) {
    // The files wait for the next step.
    m_core.dm().LogQuietly(error.message());
    return;
}
takeResult(rootIndex, paths, result, reports, time);
}

void TFolderWatch::takeResult(
    int rootIndex, const QStringList& paths, const TImportResult& result, const QStringList& otherReports, qint64 time)
{
    Root& root = *m_roots[rootIndex];
    // What the import said beyond the single files (the archive taking no more, say).
    const QStringList failures = result.failedFiles.values();
    for (const QString& text : otherReports)
        if (!failures.contains(text))
            m_core.dm().LogQuietly(FolderWatchTr::tr("Überwachter Ordner \"%1\": %2").arg(root.config.Folder, text));
    QHash<QString, TDuplicateFile> duplicates;
    for (const TDuplicateFile& duplicate : result.skipped)
        duplicates.insert(duplicate.path, duplicate);
    for (const QString& path : paths) {
        const FileStamp handed = m_candidates.value(path).stamp;
        if (const auto key = result.keyOfFile.constFind(path); key != result.keyOfFile.cend()) {
            m_candidates.remove(path);
            m_handled.insert(path, {handed, {}, false});
            if (!root.config.MoveToDocumentFolder) // a moved file's fingerprint is stored with it
                m_recentlyFiled.push_back({{*key, path, {handed, {}}}, time});
            ++root.state.filed;
            emitEvent(rootIndex,
                {TWatchEvent::Kind::Filed, {}, path, *key,
                    (root.config.MoveToDocumentFolder
                            ? FolderWatchTr::tr(
                                "Überwachter Ordner \"%1\": Die Datei \"%2\" wurde als Dokument %3 abgelegt und "
                                "in den Dokumentordner verschoben.")
                            : FolderWatchTr::tr(
                                "Überwachter Ordner \"%1\": Die Datei \"%2\" wurde als Dokument %3 abgelegt."))
                        .arg(root.config.Folder, path)
                        .arg(*key)});
        } else if (const auto duplicate = duplicates.constFind(path); duplicate != duplicates.cend()) {
            m_candidates.remove(path);
            if (duplicate->holder == 0) {
                // Filed before (by this program or another): only a change in place matters.
                qint64 key = 0;
                try {
                    auto statement = m_core.dm().AdoConnectDoc.prepare(
                        QStringLiteral("SELECT DOCID, FILENAME FROM DOCUMENT WHERE FILENAME = ?"));
                    statement->bind(1, path);
                    while (key == 0 && statement->step())
                        if (statement->value(1).toString() == path)
                            key = statement->value(0).toLongLong();
                } catch (const DxError& error) {
                    m_core.dm().LogQuietly(error.message());
                }
                if (key != 0)
                    filedAlready(rootIndex, path, key, handed);
                else
                    m_handled.insert(path, {handed, {}, false});
                continue;
            }
            m_handled.insert(path, {handed, {}, false});
            ++root.state.duplicates;
            emitEvent(rootIndex,
                {TWatchEvent::Kind::Duplicate, {}, path, duplicate->holder,
                    FolderWatchTr::tr("Überwachter Ordner \"%1\": %2")
                        .arg(root.config.Folder, TDropImport::DuplicatesMessage({*duplicate}))});
        } else if (const auto failed = result.failedFiles.constFind(path); failed != result.failedFiles.cend()) {
            const std::optional<FileStamp> current = FileHashes::stampOf(path);
            if (!current) {
                m_candidates.remove(path);
                m_handled.remove(path);
                emitEvent(rootIndex,
                    {TWatchEvent::Kind::Vanished, {}, path, 0,
                        FolderWatchTr::tr(
                            "Überwachter Ordner \"%1\": Die Datei \"%2\" war verschwunden, bevor sie abgelegt "
                            "werden konnte.")
                            .arg(root.config.Folder, path)});
            } else if (*current != handed) {
                // Written to while it was filed: it is taken up again once it is complete.
                Candidate& candidate = m_candidates[path];
                candidate.root = rootIndex;
                candidate.stamp = *current;
                candidate.since = time;
                m_core.dm().LogQuietly(FolderWatchTr::tr(
                    "Überwachter Ordner \"%1\": %2 Sie wird erneut aufgenommen, sobald sie vollständig ist.")
                                           .arg(root.config.Folder, failed.value()));
            } else {
                m_candidates.remove(path);
                refuse(rootIndex, path, handed, failed.value());
            }
        } else {
            // The import said nothing of it (a shortcut whose target is known, say): nothing to file.
            m_candidates.remove(path);
            m_handled.insert(path, {handed, {}, false});
        }
    }
}
