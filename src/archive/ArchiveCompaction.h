#pragma once

#include <QString>

class ProgressSink;

// Compaction of an archive file. The archive is locked against every other connection, its
// write-ahead log checkpointed, and a compacted copy written with VACUUM INTO to the temporary
// target in the temporary folder. The copy goes to a sibling of the archive (its name with ".tmp"),
// is synced to disk and checked: it must open, pass the integrity check and hold as many rows in
// every table as the archive. Only then the archive gets its backup ".~bak" (a second name for the
// old file) and the copy is renamed over the archive in one step. At every moment the archive's name
// therefore holds either the old or the new archive, complete; leftovers of an interrupted run
// (temporary target, sibling copy) are removed by the next one.
namespace ArchiveCompaction {
// The temporary target: the temporary folder + the archive's file name with the extension ".tmp";
// the sibling when there is no temporary folder.
QString TemporaryTarget(const QString& archivePath, const QString& tempFolder);
// The compacted copy beside the archive: its path with the extension ".tmp".
QString SiblingTarget(const QString& archivePath);
// The backup of the archive: its path with the extension ".~bak".
QString BackupPath(const QString& archivePath);
// "Komprimierung der Datenbank fehlgeschlagen." and that another program has the archive open.
QString InUseText(const QString& archivePath);
// The bar advances by these steps: target prepared, archive locked, copy made and checked,
// backup made, copy in place.
inline constexpr int kSteps[] = {1, 1, 15, 1, 2};
inline constexpr int kTotalSteps = 20;
} // namespace ArchiveCompaction

// Compacts the archive file; no connection of this program may have it open. The progress bar is
// moved on from firstPosition (kTotalSteps in all); the cancel flag is honoured until the archive
// is replaced. Raises DxError with "Komprimierung der Datenbank fehlgeschlagen." and the reason on
// the next line (AbortError when cancelled); the archive then is the old one, untouched.
void CompactArchive(
    const QString& archivePath, const QString& tempFolder, ProgressSink* progress = nullptr, int firstPosition = 0);
