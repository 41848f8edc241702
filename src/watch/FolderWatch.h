#pragma once

#include "archive/FileHashes.h"
#include "settings/WatchedFolders.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class FolderChanges;
class ProgramCore;
class TDropImport;
struct TImportResult;

// What became of a file of a watched folder, or of the folder itself.
struct TWatchEvent
{
    enum class Kind {
        Filed, // a new document (key)
        Duplicate, // skipped: its content is in the document key already
        Changed, // the file of the document key was changed in place; the document is indexed anew
        Waiting, // the file is held by another program and is filed once it is free
        Refused, // not filed, for the reason in the text; the file stays where it is
        Vanished, // the file was gone before it could be read
        FolderLost, // the folder (or one below it) cannot be read
        FolderBack, // it can be read again
    };
    Kind kind = Kind::Filed;
    QString folder; // the watched folder
    QString path; // the file, or the folder for the folder events
    qint64 key = 0;
    QString text; // the line written to the log
    QString reason; // Refused: why, without the folder's name
};

// Files the new files of watched folders into one archive, through the import that dropping and
// "doxarel-cli import" use (TDropImport), on the given core with its archive open. A file is filed
// once it is complete: its size and modification time unchanged for the settle time, no download
// of it under a temporary name (".part", ".crdownload" …) beside it, not held by another program,
// not empty. Sub-folders are watched too (hidden ones and the document folder left out); hidden
// files, temporary names, backup copies ("name~") and archive files are never filed.
//
// Notices of the system (FolderChanges) say where to look; every folder is also looked through
// every rescan interval, so nothing is missed where notices do not come. The first look at a folder
// takes everything that appeared while nothing watched: a file the archive points to is filed
// already (one changed in place since is indexed anew), any other file is filed unless its content
// is in the archive.
//
// A file that cannot be filed stays where it is and is logged with the reason, once; it is tried
// again when it changes and at every rescan. A file that changed while it was filed is taken up
// again. A folder that cannot be read is logged once, its files are kept, and it is looked at
// again until it is back. Everything that happens is written to the archive's log.
class TFolderWatch : public QObject
{
    Q_OBJECT
public:
    struct Timing
    {
        qint64 settleMilliseconds = 2000; // a file is complete after so long unchanged
        qint64 rescanMilliseconds = 60000; // every folder is looked through this often
        int pollMilliseconds = 500; // waiting files are looked at this often
        int roundFiles = 200; // files filed at most in one step, so that a window stays responsive
    };

    // The folders must all file into the archive open in the core.
    TFolderWatch(ProgramCore& core, const QList<TWatchedFolder>& folders, FolderChanges* changes, Timing timing);
    ~TFolderWatch() override;

    // The clock in milliseconds (a steady one unless replaced; tests step it).
    std::function<qint64()> Clock;
    // Told of every event after it is logged.
    std::function<void(const TWatchEvent& event)> Happened;
    // Asked before files are filed; false puts it off to a later step (the window, while it writes
    // into the same archive itself).
    std::function<bool()> MayFile;

    // Starts the timer (and the first look at every folder); Stop stops it.
    void Start();
    void Stop();
    bool isRunning() const { return m_timer.isActive(); }
    // One step: looks where needed, files the complete files (at most roundFiles). Answers whether
    // files are waiting. Does nothing when called from within itself.
    bool Step();
    // Marks the folder (or the folder around a file) to be looked at in the next step.
    void LookAt(const QString& folder);

    QList<TWatchFolderState> States() const;
    const QList<TWatchedFolder>& folders() const { return m_folders; }
    int WaitingFiles() const { return int(m_candidates.size()); }

Q_SIGNALS:
    // Something happened or the number of waiting files changed.
    void activity();

private:
    struct Root;
    struct Candidate
    {
        int root = 0;
        FileStamp stamp;
        qint64 since = 0; // when the stamp was last seen to change
        bool heldLogged = false;
    };
    struct Handled
    {
        FileStamp stamp;
        QString message; // the last refusal logged for it
        bool refused = false;
    };

    qint64 now() const;
    void step();
    void scan(int rootIndex, const QString& folder, qint64 time, bool full);
    bool skipsName(const QString& name) const;
    bool skipsFolder(const QString& folder) const;
    void updateWatches();
    // The complete files, in the order of their paths; at most roundFiles.
    QStringList readyFiles(qint64 time);
    void fileRound(const QStringList& ready, qint64 time);
    void fileGroup(TDropImport& import, int rootIndex, const QString& levels, const QStringList& paths, qint64 time);
    void takeResult(int rootIndex, const QStringList& paths, const TImportResult& result,
        const QStringList& otherReports, qint64 time);
    // A file the archive points to was looked at again: a change in place is indexed anew.
    void filedAlready(int rootIndex, const QString& path, qint64 key, const FileStamp& stamp);
    void refuse(int rootIndex, const QString& path, const FileStamp& stamp, const QString& message);
    void emitEvent(int rootIndex, TWatchEvent event);
    // The documents that point to files under the roots, read at a full look.
    void readKnownFiles();

    ProgramCore& m_core;
    QList<TWatchedFolder> m_folders;
    QList<Root*> m_roots;
    FolderChanges* m_changes;
    Timing m_timing;
    QTimer m_timer;
    QHash<QString, Candidate> m_candidates; // by path
    QHash<QString, Handled> m_handled; // files looked at in this run, by path
    QSet<QString> m_toLook; // folders noticed to have changed
    QStringList m_logLines; // the events of the step, for the log
    // The documents filed in this run whose fingerprints the index may not have stored yet, with
    // when they were filed: later files are compared with them.
    QList<std::pair<FileHashes::Row, qint64>> m_recentlyFiled;
    std::unique_ptr<TDropImport> m_import; // kept from one look through the folders to the next
    QHash<QString, qint64> m_knownFiles; // FILENAME → DOCID, during a full look
    QHash<qint64, FileStamp> m_knownStamps; // the stored fingerprints' stamps, during a full look
    QString m_documentFolder;
    qint64 m_lastNoticeLook = std::numeric_limits<qint64>::min() / 2;
    qint64 m_lastRound = std::numeric_limits<qint64>::min() / 2;
    bool m_inStep = false;
};
