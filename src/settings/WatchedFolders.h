#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Registry;

// A folder whose new files the program files by itself: into which archive, with which presets,
// whether they are moved into the document folder or left where they are, and which file types.
struct TWatchedFolder
{
    QString Folder; // absolute, with a trailing "/"
    QString Archive; // the archive's path or server address
    QString Project; // the preset project; with ProjectFromFolders the levels above the sub-folders'
    bool ProjectFromFolders = false; // "aus Unterordnern": the sub-folder path below Folder is the project
    QString Group; // CATEGORY
    QString Status; // STATE
    bool MoveToDocumentFolder = false; // moved into the document folder; otherwise left in place
    QString FileTypes; // ".pdf.jpg." (as the index's list); empty: every type
    bool operator==(const TWatchedFolder&) const = default;

    // Whether the file's extension is among the types (every file when no types are given).
    bool TakesType(const QString& fileName) const;
};

// What a watched folder is doing, for the status bar and the system information.
struct TWatchFolderState
{
    TWatchedFolder folder;
    bool watched = false; // by this program now
    bool reachable = true;
    QString problem; // why it cannot be read, or why it is not watched
    int waiting = 0; // files seen and not filed yet (still being written, held, or in line)
    int filed = 0; // since the watch started
    int duplicates = 0;
    int refused = 0;
    QString lastEvent; // the text of the last event
    QDateTime lastEventTime;
};

// The watched folders in the user's settings: one key per folder below
// "SOFTWARE\Wendrich\Dravonel Lumaris\Settings\WatchedFolders", named by its position (1, 2, …).
namespace WatchedFolders {
QString Key();
// The folders in their order; an entry without a folder or an archive is left out.
QList<TWatchedFolder> Read(const Registry& user);
// Replaces the list (the caller flushes the settings).
void Write(Registry& user, const QList<TWatchedFolder>& folders);

// Whether two names of archives name the same archive: server addresses as they are, files by
// their absolute, cleaned paths (symbolic links resolved where the file exists).
bool SameArchive(const QString& a, const QString& b);
// The folders that file into the archive.
QList<TWatchedFolder> OfArchive(const QList<TWatchedFolder>& folders, const QString& archive);
// The archives named by the folders, each once, in the order of their first folder.
QStringList Archives(const QList<TWatchedFolder>& folders);

// What the folder is doing, in a few words: watched with its counts, not reachable and why, or not
// watched (and whether the folder is there).
QString StateText(const TWatchFolderState& state);

// What is wrong with the list, one message per problem (German, for the user): a folder that is
// not an absolute path, no archive, the same folder twice for one archive, a folder inside another
// of the list for the same archive. Empty when the list can be kept. A folder that does not exist
// (yet) is no problem: it is watched once it is there.
QStringList Problems(const QList<TWatchedFolder>& folders);
} // namespace WatchedFolders
