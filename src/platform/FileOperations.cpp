/*
 * Copies, moves and renames files and reports a Result holding an error sentence, a system detail,
 * a cancel flag and the number of transfers completed. copyFiles and moveFiles go through run,
 * which walks the transfers in order, drives the optional ProgressSink and stops at the first
 * failure or cancel. moveOne renames within a file system and falls back to copyOne across file
 * systems; renameFile calls moveOne directly. The other functions write a file atomically, probe
 * for locks held elsewhere, open only regular files, read text and read file times.
 */
#include "platform/FileOperations.h"

#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileOperations {
namespace {
enum class Mode { Copy, Move, Rename };

// The texts of this file, translated in the context "FileOperations".
struct FileOperationsTr
{
    Q_DECLARE_TR_FUNCTIONS(FileOperations)
};

// The verb follows the mode. The sentence becomes the error, and the system's reason goes into the
// detail.
QString failureText(Mode mode, const QString& source, const QString& target)
{
    switch (mode) {
    case Mode::Copy:
        return FileOperationsTr::tr("Die Datei \"%1\" konnte nicht nach \"%2\" kopiert werden.").arg(source, target);
    case Mode::Move:
        return FileOperationsTr::tr("Die Datei \"%1\" konnte nicht nach \"%2\" verschoben werden.").arg(source, target);
    case Mode::Rename:
        return FileOperationsTr::tr("Die Datei \"%1\" konnte nicht in \"%2\" umbenannt werden.").arg(source, target);
    }
    return {};
}

// completed keeps its default here; run fills it in.
Result failure(QString error, QString detail = {})
{
    Result result;
    result.ok = false;
    result.error = std::move(error);
    result.detail = std::move(detail);
    return result;
}

Result cancelledResult()
{
    Result result = failure(FileOperationsTr::tr("Der Vorgang wurde abgebrochen."));
    // cancelled is set so callers can tell an abort from a failure, since both have ok false.
    result.cancelled = true;
    return result;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString resolvedTarget(const QString& source, const QString& target)
{
    // A trailing slash or an existing folder means the file goes into that folder: source
    // "/a/x.txt" with target "/b/" gives "/b/x.txt". A missing "/b" without a slash is taken as
    // the file name.
    if (target.endsWith(QLatin1Char('/')) || QFileInfo(target).isDir())
        return QDir(target).filePath(QFileInfo(source).fileName());
    return target;
}

bool sameFile(const QString& a, const QString& b)
{
    struct stat sa
    {
    }, sb{};
    // stat follows symbolic links. It fails for a missing path, which then counts as a different
    // file.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    // Device and inode also match for hard links and for two spellings of one path, such as a case
    // change on a case-insensitive file system.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool exists(const QString& path)
{
    // A dangling symbolic link is there too.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

Result makeFolderFor(const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath();
    // mkpath creates all missing parents and succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        return failure(FileOperationsTr::tr("Der Ordner \"%1\" konnte nicht angelegt werden.").arg(folder));
    return {};
}

// Copies one file through a temporary file in the target folder.
Result copyOne(const QString& source, const QString& target, const Options& options, ProgressSink* progress, Mode mode)
{
    const QFileInfo info(source);
    if (!info.exists())
        return failure(FileOperationsTr::tr("Die Datei \"%1\" wurde nicht gefunden.").arg(source));
    if (!info.isFile())
        return failure(failureText(mode, source, target), FileOperationsTr::tr("\"%1\" ist keine Datei.").arg(source));
    // This is checked before the overwrite test, so a copy onto itself fails with this sentence
    // even when overwriting is allowed.
    if (sameFile(source, target))
        return failure(FileOperationsTr::tr("Die Datei \"%1\" kann nicht auf sich selbst kopiert werden.").arg(source));
    // A folder at the target is refused even with overwrite.
    if (exists(target) && (!options.overwrite || QFileInfo(target).isDir()))
        return failure(FileOperationsTr::tr("Die Datei \"%1\" ist bereits vorhanden.").arg(target));
    if (Result folder = makeFolderFor(target); !folder.ok)
        return folder;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failure(failureText(mode, source, target), in.errorString());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so the target
    // stays as it was after any failure or cancel.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return failure(failureText(mode, source, target), out.errorString());

    // One MiB per read: a 3 MiB file takes three reads, and a fourth that returns 0 ends the loop.
    constexpr qint64 chunkSize = 1 << 20;
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    for (;;) {
        // Cancellation is checked before each chunk, so a large file can be stopped partway
        // through.
        if (progress && progress->cancelled()) {
            out.cancelWriting();
            return cancelledResult();
        }
        const qint64 read = in.read(buffer.data(), chunkSize);
        if (read < 0) {
            out.cancelWriting();
            return failure(failureText(mode, source, target), in.errorString());
        }
        if (read == 0)
            break;
        if (out.write(buffer.constData(), read) != read) {
            const QString reason = out.errorString();
            out.cancelWriting();
            return failure(failureText(mode, source, target), reason);
        }
    }
    if (!out.commit())
        return failure(failureText(mode, source, target), out.errorString());

    // The copy keeps the permissions and the time of change of its source.
    QFile::setPermissions(target, info.permissions());
    QFile written(target);
    // The file is opened for appending so its contents are not truncated; neither this step nor
    // setPermissions changes the result when it fails.
    if (written.open(QIODevice::Append))
        written.setFileTime(info.lastModified(), QFileDevice::FileModificationTime);
    return {};
}

int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    // RENAME_NOREPLACE makes the kernel refuse an existing target with EEXIST in the same step as
    // the rename. The function returns 0 or an errno value.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL or ENOSYS mean the flag or the call is not supported; any other error is final.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // The file system cannot refuse to replace by itself.
    struct stat st
    {
    };
    // lstat is used so that a dangling symbolic link at the target also counts as present.
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

Result moveOne(const QString& source, const QString& target, const Options& options, ProgressSink* progress, Mode mode)
{
    const QFileInfo info(source);
    if (!exists(source))
        return failure(FileOperationsTr::tr("Die Datei \"%1\" wurde nicht gefunden.").arg(source));
    // Moving a file onto its own path succeeds without doing anything.
    if (QFileInfo(target).absoluteFilePath() == info.absoluteFilePath())
        return {};
    // True when target already names the source's file, as when renaming "a.txt" to "A.txt" on a
    // case-insensitive file system; the existing target is then the source itself.
    const bool caseChangeOnly = sameFile(source, target);
    if (!caseChangeOnly && exists(target) && !options.overwrite)
        return failure(FileOperationsTr::tr("Die Datei \"%1\" ist bereits vorhanden.").arg(target));
    if (Result folder = makeFolderFor(target); !folder.ok)
        return folder;

    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    int error = 0;
    // These two cases need a rename that may replace the target; in every other case the target
    // must stay.
    if (options.overwrite || caseChangeOnly)
        error = ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    else
        error = renameNoReplace(from, to);
    if (error == 0)
        return {};
    if (error == EEXIST)
        return failure(FileOperationsTr::tr("Die Datei \"%1\" ist bereits vorhanden.").arg(target));
    // Only a regular file crossing file systems (EXDEV) is copied; folders and other errors fail
    // here.
    if (error != EXDEV || !info.isFile())
        return failure(failureText(mode, source, target), systemReason(error));

    // Another file system: copy, then remove the source.
    Result copied = copyOne(source, target, options, progress, mode);
    if (!copied.ok)
        return copied;
    QFile original(source);
    // If the source cannot be removed, the copy stays at the target and the result says so.
    if (!original.remove())
        return failure(
            FileOperationsTr::tr("Die Datei \"%1\" wurde nach \"%2\" kopiert, konnte aber nicht gelöscht werden.")
                .arg(source, target),
            original.errorString());
    return {};
}

using Step = Result (*)(const QString&, const QString&, const Options&, ProgressSink*, Mode);

Result run(const Transfers& transfers, ProgressSink* progress, const Options& options, Mode mode, Step step)
{
    if (progress) {
        // Rename never reaches run, so only these two titles are needed.
        progress->setTitle(mode == Mode::Copy ? FileOperationsTr::tr("Dateien kopieren")
                                              : FileOperationsTr::tr("Dateien verschieben"));
        // The maximum counts transfers, not bytes.
        progress->setMaximum(int(transfers.size()));
        progress->setPosition(0);
    }
    Result result;
    for (const Transfer& transfer : transfers) {
        // Checked before each transfer. A cancel inside copyOne arrives below as a failing result
        // carrying the same cancel flag.
        if (progress && progress->cancelled()) {
            Result cancelled = cancelledResult();
            cancelled.completed = result.completed;
            return cancelled;
        }
        if (progress)
            progress->setText(QFileInfo(transfer.source).fileName());
        // Each target is resolved on its own, so one folder target serves many sources.
        Result one = step(transfer.source, resolvedTarget(transfer.source, transfer.target), options, progress, mode);
        if (!one.ok) {
            // completed counts the transfers done before the failing one: with three transfers and
            // the second failing, it is 1. Earlier transfers are not undone.
            one.completed = result.completed;
            return one;
        }
        ++result.completed;
        if (progress)
            progress->setPosition(result.completed);
    }
    return result;
}
} // namespace

Result copyFiles(const Transfers& transfers, ProgressSink* progress, const Options& options)
{
    return run(transfers, progress, options, Mode::Copy, copyOne);
}

Result moveFiles(const Transfers& transfers, ProgressSink* progress, const Options& options)
{
    return run(transfers, progress, options, Mode::Move, moveOne);
}

Result renameFile(const QString& source, const QString& newName)
{
    const QString name = newName.trimmed();
    // The name is checked after trimming, but the error shows it as given.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.endsWith(QLatin1Char('/')))
        return failure(FileOperationsTr::tr("Der Name \"%1\" ist ungültig.").arg(newName));
    // A relative name is taken inside the source's folder, so "b.txt" renames "/a/x.txt" to
    // "/a/b.txt", and "sub/b.txt" moves it into "/a/sub", which is created if missing.
    const QString target = QFileInfo(name).isAbsolute() ? name : QFileInfo(source).absoluteDir().filePath(name);
    // Without a progress sink nothing can cancel, and the default Options apply.
    Result result = moveOne(source, target, Options{}, nullptr, Mode::Rename);
    if (result.ok)
        result.completed = 1;
    return result;
}
bool writeFileAtomically(const QString& path, const QByteArray& contents)
{
    // The target folder is created first, parents included.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // What the file device keeps in its buffer is written by flush, whose failure (a full disk)
    // the commit would not see.
    if (file.write(contents) != contents.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    // commit replaces the file with the temporary one only when everything was written.
    return file.commit();
}

bool isLocked(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    // An empty path, a missing file and anything but a regular file are reported as not locked.
    if (path.isEmpty() || ::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    // A file that cannot be opened for reading and writing, such as one without write permission,
    // is reported as locked.
    if (fd < 0)
        return true;
    // A record lock elsewhere that a write lock on the whole file would meet; open file
    // description locks see those of this process's other open files too.
    struct flock probe;
    // Zeroing sets l_start and l_len to 0, a range reaching to the end of the file, and sets l_pid
    // to 0, which F_OFD_GETLK requires.
    std::memset(&probe, 0, sizeof probe);
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // If the query itself fails, no record lock is assumed and the flock test below still runs.
    bool locked = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    if (!locked) {
        // A whole-file lock elsewhere; ours is given back at once.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::flock(fd, LOCK_UN);
        else
            locked = errno == EWOULDBLOCK;
    }
    ::close(fd);
    return locked;
}

std::optional<QString> openRegularFile(QFile& file, const QString& path)
{
    // Without O_NONBLOCK opening a pipe waits for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    struct stat info;
    // fstat checks the very file that was opened, not the path.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return FileOperationsTr::tr("Sie ist keine gewöhnliche Datei.");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.setFileName(path);
    // With AutoCloseHandle the QFile owns the descriptor once it is open; if opening fails, the
    // descriptor is closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    // nullopt means success: file is open for reading.
    return std::nullopt;
}

std::optional<QString> readTextFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives nullopt; an empty file gives an empty text.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return TextCodec::decodeUtf8OrWindows1252(file.readAll());
}

std::optional<FileTimes> fileTimes(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    struct statx info;
    // AT_NO_AUTOMOUNT keeps the call from mounting an automount point; symbolic links are
    // followed.
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MTIME | STATX_BTIME,
            &info)
        != 0)
        return std::nullopt;
    const auto milliseconds
        = [](const struct statx_timestamp& time) { return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000; };
    FileTimes times;
    times.modified = milliseconds(info.stx_mtime);
    // The birth time is filled only when the file system reports it; otherwise born keeps its
    // default.
    if (info.stx_mask & STATX_BTIME)
        times.born = milliseconds(info.stx_btime);
    times.regularFile = S_ISREG(info.stx_mode);
    return times;
}
} // namespace FileOperations
