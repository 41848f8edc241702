/*
 * Takes a stat snapshot of each added path and later compares fresh snapshots with them. A path
 * stamped within the racy window of its last change makes the whole set report changed until
 * clear().
 */
#include "platform/FileStamps.h"

#include <QFile>

#include <sys/stat.h>
#include <time.h>

namespace {
std::int64_t nanoseconds(const timespec& time)
{
    // Seconds are widened to 64 bits before the multiply; for example, tv_sec 2 with tv_nsec 5
    // gives 2000000005.
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::int64_t now()
{
    timespec time{};
    clock_gettime(CLOCK_REALTIME, &time);
    return nanoseconds(time);
}
} // namespace

bool FileStamps::Stamp::operator==(const Stamp& other) const
{
    return exists == other.exists && modified == other.modified && statusChanged == other.statusChanged
        && size == other.size && inode == other.inode && device == other.device;
}

FileStamps::Stamp FileStamps::stampOf(const QString& path)
{
    Stamp stamp;
    stamp.path = path;
    struct stat info
    {
    };
    // A failed stat leaves exists false and every field zero, so a path that appears later
    // compares unequal.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.modified = nanoseconds(info.st_mtim);
    stamp.statusChanged = nanoseconds(info.st_ctim);
    stamp.size = info.st_size;
    stamp.inode = info.st_ino;
    stamp.device = info.st_dev;
    return stamp;
}

void FileStamps::add(const QString& path)
{
    Stamp stamp = stampOf(path);
    // The newer of the two times counts; with the default two-second window, a file written half a
    // second before add() sets m_racy.
    if (stamp.exists && now() - std::max(stamp.modified, stamp.statusChanged) < m_racyWindow)
        m_racy = true;
    m_stamps.push_back(std::move(stamp));
}

bool FileStamps::changed() const
{
    if (m_racy)
        return true;
    for (const Stamp& stamp : m_stamps) {
        if (!(stampOf(stamp.path) == stamp))
            return true;
    }
    return false;
}
