/*
 * Decides whether a file is still in use. It first looks for office lock files beside the file,
 * then scans the open descriptors under /proc of every process it may read for a link to the
 * file's canonical path.
 */
#include "FileUse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <unistd.h>

namespace FileUse {

namespace {
// Whether a process lists the file among its descriptors (the processes this user may look into).
bool heldByProcess(const QByteArray& target)
{
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return false;
    bool held = false;
    while (!held) {
        const dirent* process = ::readdir(processes);
        if (!process)
            break;
        // Only numeric entries of /proc are processes; any other entry is skipped.
        if (process->d_name[0] < '0' || process->d_name[0] > '9')
            continue;
        const QByteArray folder = QByteArray("/proc/") + process->d_name + "/fd";
        DIR* descriptors = ::opendir(folder.constData());
        if (!descriptors)
            continue; // another user's, or gone meanwhile
        while (const dirent* descriptor = ::readdir(descriptors)) {
            if (descriptor->d_name[0] == '.')
                continue;
            char link[PATH_MAX];
            const QByteArray path = folder + '/' + descriptor->d_name;
            // Each descriptor's link holds the path it has open. readlink adds no terminating NUL,
            // so only length bytes are compared, and the length is checked first.
            const ssize_t length = ::readlink(path.constData(), link, sizeof link);
            if (length == target.size() && QByteArray(link, int(length)) == target) {
                held = true;
                break;
            }
        }
        ::closedir(descriptors);
    }
    ::closedir(processes);
    return held;
}
} // namespace

bool isOpen(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath() + QLatin1Char('/');
    // The lock-file names are checked first because they need no scan of processes.
    if (QFileInfo::exists(folder + QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#'))
        || QFileInfo::exists(folder + QStringLiteral("~$") + info.fileName()))
        return true;
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty when the file does not exist, so a missing file counts as not
    // open without scanning /proc.
    if (canonical.isEmpty())
        return false;
    // Descriptor links show resolved paths, so the canonical form lets a file reached through a
    // symbolic link still match.
    return heldByProcess(QFile::encodeName(canonical));
}
} // namespace FileUse
