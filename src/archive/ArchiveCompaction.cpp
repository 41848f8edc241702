#include "archive/ArchiveCompaction.h"

#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/Paths.h"
#include "platform/db/SqlConnection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace {
// The texts of the compaction, translated in the context "ArchiveCompaction".
struct ArchiveCompactionTr
{
    Q_DECLARE_TR_FUNCTIONS(ArchiveCompaction)
};

QString failureText(const QString& reason)
{
    return ArchiveCompactionTr::tr("Komprimierung der Datenbank fehlgeschlagen.") + QLatin1Char('\r') + reason;
}

[[noreturn]] void fail(const QString& reason)
{
    throw DxError(failureText(reason));
}

[[noreturn]] void cancel()
{
    throw AbortError(ArchiveCompactionTr::tr("Der Vorgang wurde abgebrochen."));
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool present(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// Removes the file when it is there; false when it stays.
bool removeFile(const QString& path)
{
    return !present(path) || QFile::remove(path);
}

// Writes what the system still holds of the file (or of the folder's entries) to the disk.
bool sync(const QString& path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The bar's position and the cancel flag.
class Steps
{
public:
    Steps(ProgressSink* progress, int position)
        : m_progress(progress)
        , m_position(position)
    {
    }
    void advance(int steps)
    {
        m_position += steps;
        if (m_progress)
            m_progress->setPosition(m_position);
    }
    void stopWhenCancelled() const
    {
        if (m_progress && m_progress->cancelled())
            cancel();
    }

private:
    ProgressSink* m_progress;
    int m_position;
};

// A copy that could not be written: a full disk in the program's words, else the system's.
[[noreturn]] void failWriting(const QFile& copy, qint64 size)
{
    const QStorageInfo disk(QFileInfo(copy.fileName()).absolutePath());
    const bool full = copy.error() == QFileDevice::ResourceError || (disk.isValid() && disk.bytesAvailable() < size);
    fail(ArchiveCompactionTr::tr("Die Datei \"%1\" kann nicht geschrieben werden: %2")
             .arg(copy.fileName(), full ? ArchiveCompactionTr::tr("Der Datenträger ist voll.") : copy.errorString()));
}

// Copies the file to a new one and syncs the copy to the disk.
void copySynced(const QString& source, const QString& target, const Steps& steps)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly))
        fail(ArchiveCompactionTr::tr("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(source, in.errorString()));
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        fail(ArchiveCompactionTr::tr("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                 .arg(target, out.errorString()));
    constexpr qint64 chunkSize = 1 << 20;
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    for (;;) {
        steps.stopWhenCancelled();
        const qint64 read = in.read(buffer.data(), chunkSize);
        if (read < 0)
            fail(ArchiveCompactionTr::tr("Die Datei \"%1\" kann nicht gelesen werden: %2")
                     .arg(source, in.errorString()));
        if (read == 0)
            break;
        if (out.write(buffer.constData(), read) != read)
            failWriting(out, in.size());
    }
    if (!out.flush())
        failWriting(out, in.size());
    // The file knows nothing of a failed sync: the system's reason is told.
    if (::fsync(out.handle()) != 0)
        fail(ArchiveCompactionTr::tr("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                 .arg(target, systemReason(errno)));
}

// The compacted copy opens, passes the integrity check and holds as many rows as the archive.
void checkCopy(const QString& copy, const std::map<QString, qint64>& rows)
{
    QStringList problems;
    try {
        SqlConnection check;
        check.openReadOnly(copy);
        problems = check.integrityProblems();
        if (problems.isEmpty() && check.rowCounts() != rows)
            problems << ArchiveCompactionTr::tr("Die Kopie enthält nicht alle Datensätze.");
    } catch (const DbError& error) {
        problems << error.message();
    }
    if (!problems.isEmpty())
        fail(ArchiveCompactionTr::tr("Die komprimierte Kopie \"%1\" ist fehlerhaft:").arg(copy) + QLatin1Char('\r')
            + problems.mid(0, 10).join(QLatin1Char('\r')));
}

// The temporary folder for one compaction at a time: the temporary target is named after the
// archive's file name alone, so two archives of the same name would share it. A program that is
// killed lets go of it with its descriptors.
class TemporaryFolderLock
{
public:
    TemporaryFolderLock(const QString& folder, const Steps& steps)
    {
        m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            return; // no folder: the target cannot be written, which the copy reports
        QDeadlineTimer deadline(std::chrono::minutes(2));
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                return; // a file system without locks
            steps.stopWhenCancelled();
            if (deadline.hasExpired())
                fail(ArchiveCompactionTr::tr("Im Ordner \"%1\" wird gerade ein anderes Archiv komprimiert.")
                         .arg(folder));
            QThread::msleep(50);
        }
    }
    ~TemporaryFolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TemporaryFolderLock(const TemporaryFolderLock&) = delete;
    TemporaryFolderLock& operator=(const TemporaryFolderLock&) = delete;

private:
    int m_fd = -1;
};

// Removes the files it holds when it goes, unless they were released.
struct MadeFiles
{
    QStringList files;
    ~MadeFiles()
    {
        for (const QString& file : files)
            QFile::remove(file);
    }
};
} // namespace

namespace ArchiveCompaction {
QString TemporaryTarget(const QString& archivePath, const QString& tempFolder)
{
    if (tempFolder.isEmpty())
        return SiblingTarget(archivePath);
    return WithTrailingSlash(tempFolder) + QFileInfo(archivePath).completeBaseName() + QStringLiteral(".tmp");
}

QString SiblingTarget(const QString& archivePath)
{
    const QFileInfo info(archivePath);
    return WithTrailingSlash(info.absolutePath()) + info.completeBaseName() + QStringLiteral(".tmp");
}

QString BackupPath(const QString& archivePath)
{
    const QFileInfo info(archivePath);
    return WithTrailingSlash(info.absolutePath()) + info.completeBaseName() + QStringLiteral(".~bak");
}

QString InUseText(const QString& archivePath)
{
    return failureText(
        ArchiveCompactionTr::tr("Das Archiv \"%1\" ist noch in einem anderen Programm geöffnet. Es kann nur "
                                "komprimiert werden, wenn kein anderes Programm es verwendet.")
            .arg(archivePath));
}
} // namespace ArchiveCompaction

void CompactArchive(const QString& archivePath, const QString& tempFolder, ProgressSink* progress, int firstPosition)
{
    using namespace ArchiveCompaction;
    // The archive's own file, also when its name is a symbolic link.
    const QFileInfo info(archivePath);
    if (!info.isFile())
        fail(ArchiveCompactionTr::tr("Die Datei \"%1\" wurde nicht gefunden.").arg(archivePath));
    const QString archive = info.canonicalFilePath();
    const QString target = TemporaryTarget(archive, tempFolder);
    const QString sibling = SiblingTarget(archive);
    const QString backup = BackupPath(archive);
    Steps steps(progress, firstPosition);
    std::optional<TemporaryFolderLock> temporaryFolder;
    if (target != sibling)
        temporaryFolder.emplace(QFileInfo(target).absolutePath(), steps);

    // What an interrupted run left goes first.
    for (const QString& leftover : {target, sibling})
        if (!removeFile(leftover))
            fail(ArchiveCompactionTr::tr("Die Datei \"%1\" kann nicht gelöscht werden.").arg(leftover));
    steps.advance(kSteps[0]);
    steps.stopWhenCancelled();

    // From here on no other connection reads or writes the archive until it is replaced.
    SqlConnection locked;
    locked.setBusyTimeout(1000);
    try {
        locked.openExclusive(archive);
    } catch (const DbError& error) {
        if (error.isBusy())
            throw DxError(InUseText(archivePath));
        fail(error.message());
    }
    steps.advance(kSteps[1]);

    MadeFiles made{{target, sibling}};
    std::map<QString, qint64> rows;
    try {
        rows = locked.rowCounts();
        locked.vacuumInto(target);
    } catch (const DbError& error) {
        fail(ArchiveCompactionTr::tr("Die komprimierte Kopie \"%1\" kann nicht geschrieben werden:").arg(target)
            + QLatin1Char('\r') + error.message());
    }
    if (!QFileInfo(target).isFile())
        fail(ArchiveCompactionTr::tr("Die komprimierte Kopie \"%1\" wurde nicht angelegt.").arg(target));
    steps.stopWhenCancelled();
    // The copy that replaces the archive lies beside it, so that one rename puts it in place.
    if (target != sibling) {
        copySynced(target, sibling, steps);
        QFile::remove(target);
        temporaryFolder.reset();
    } else if (!sync(sibling, false))
        fail(ArchiveCompactionTr::tr("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                 .arg(sibling, systemReason(errno)));
    checkCopy(sibling, rows);
    steps.advance(kSteps[2]);
    steps.stopWhenCancelled();

    // The backup is a second name of the old file; where the file system has none, a copy made
    // through the lock (opening the file apart from it would give the lock up).
    if (!removeFile(backup))
        fail(ArchiveCompactionTr::tr("Die Datei \"%1\" kann nicht gelöscht werden.").arg(backup));
    if (::link(QFile::encodeName(archive).constData(), QFile::encodeName(backup).constData()) != 0) {
        try {
            locked.vacuumInto(backup);
        } catch (const DbError& error) {
            QFile::remove(backup);
            fail(ArchiveCompactionTr::tr("Die Sicherungskopie \"%1\" kann nicht angelegt werden:").arg(backup)
                + QLatin1Char('\r') + error.message());
        }
    }
    if (!QFileInfo(backup).isFile())
        fail(ArchiveCompactionTr::tr("Die Sicherungskopie \"%1\" kann nicht angelegt werden.").arg(backup));
    steps.advance(kSteps[3]);

    // The old file's journal and log are empty and belong to no one now; under the archive's name
    // they must not meet the new file.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(archive + QLatin1String(suffix));
    if (::rename(QFile::encodeName(sibling).constData(), QFile::encodeName(archive).constData()) != 0) {
        const QString reason = systemReason(errno);
        if (!present(archive) && present(backup))
            ::link(QFile::encodeName(backup).constData(), QFile::encodeName(archive).constData());
        fail(ArchiveCompactionTr::tr("Die komprimierte Kopie \"%1\" kann nicht nach \"%2\" umbenannt werden: %3")
                 .arg(sibling, archive, reason));
    }
    made.files = {target};
    sync(QFileInfo(archive).absolutePath(), true);
    locked.close();
    steps.advance(kSteps[4]);
}
