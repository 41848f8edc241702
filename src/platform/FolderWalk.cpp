/*
 * Walks a folder tree breadth first with a growing list of pending folders and their depths. It
 * reads each entry's type and size with fstatat relative to the open folder. It hands regular
 * files, sub-folder decisions and read errors to the visitor's callbacks.
 */
#include "FolderWalk.h"

#include "platform/Paths.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace FolderWalk {

// Stays empty unless a test sets it; walk only calls it when set.
std::function<void(const QString& folder)> beforeOpening;

namespace {
QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

bool walk(const QString& folder, const Visitor& visitor, int maxDepth)
{
    // Breadth first, with the folders still to read and their depth.
    std::vector<std::pair<QString, int>> pending{{WithTrailingSlash(folder), 0}};
    for (std::size_t next = 0; next < pending.size(); ++next) {
        if (visitor.goOn && !visitor.goOn())
            return false;
        // The pair is copied out rather than referenced, because emplace_back below may reallocate
        // pending and would leave a reference dangling.
        const auto [current, depth] = pending[next];
        if (beforeOpening)
            beforeOpening(current);
        const QByteArray encoded = QFile::encodeName(current);
        DIR* dir = opendir(encoded.constData());
        if (!dir) {
            if (visitor.failed)
                visitor.failed(WithoutTrailingSlash(current), reasonOf(errno));
            continue;
        }
        const int descriptor = dirfd(dir);
        for (;;) {
            // errno is cleared so a null from readdir can be told apart: errno still zero means
            // the end of the folder, anything else a read error.
            errno = 0;
            const dirent* entry = readdir(dir);
            if (!entry) {
                if (errno != 0 && visitor.failed)
                    visitor.failed(WithoutTrailingSlash(current), reasonOf(errno));
                break;
            }
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            // The entry may be gone by now: it is simply not there.
            struct stat info;
            // Statting relative to the open folder's descriptor avoids resolving the full path
            // again. AT_SYMLINK_NOFOLLOW makes a link count as neither folder nor regular file, so
            // it is skipped.
            if (fstatat(descriptor, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            const QString path = current + QFile::decodeName(name);
            if (S_ISDIR(info.st_mode)) {
                // With maxDepth 0 no sub-folder is queued; with 1, the top folder's sub-folders
                // are queued at depth 1 but nothing below them.
                if ((maxDepth < 0 || depth < maxDepth) && (!visitor.enter || visitor.enter(path)))
                    pending.emplace_back(path + QLatin1Char('/'), depth + 1);
            } else if (S_ISREG(info.st_mode)) {
                if (visitor.file)
                    visitor.file(path, qint64(info.st_size));
                // Nanoseconds are truncated to milliseconds: tv_sec 10 with tv_nsec 999999999
                // gives 10999.
                if (visitor.stampedFile)
                    visitor.stampedFile(path, qint64(info.st_size),
                        qint64(info.st_mtim.tv_sec) * 1000 + qint64(info.st_mtim.tv_nsec) / 1000000);
            }
        }
        closedir(dir);
    }
    // Folders that could not be read are only reported; the walk still answers true.
    return true;
}

} // namespace FolderWalk
