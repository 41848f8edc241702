#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// What a set of files and folders looked like when they were read: for each path whether it
// existed, its modification and status change times, size and inode. changed() answers whether
// any of them is different now, so what was read from them can be kept until then. A folder's
// times change when an entry is added, removed or renamed in it, a file's when it is written.
//
// File systems keep times in ticks of a few milliseconds: a path changed in the same tick in
// which it was read could change again unseen. Such a path counts as changed until it has been
// read again later, so what was read from it is read once more.
class FileStamps
{
public:
    // How long after its last change a path added from now on still counts as changed (by default
    // two seconds). A reader that sees the files through a cache of its own that is refreshed
    // every few seconds takes a longer window.
    void setRacyWindow(int milliseconds) { m_racyWindow = std::int64_t(milliseconds) * 1'000'000; }
    // Takes the stamp of the path now (a missing path is stamped as missing).
    void add(const QString& path);
    bool changed() const;
    bool isEmpty() const { return m_stamps.empty(); }
    int size() const { return int(m_stamps.size()); }
    void clear()
    {
        m_stamps.clear();
        m_racy = false;
    }

private:
    struct Stamp
    {
        QString path;
        bool exists = false;
        std::int64_t modified = 0; // nanoseconds since the epoch
        std::int64_t statusChanged = 0;
        std::int64_t size = 0;
        std::uint64_t inode = 0;
        std::uint64_t device = 0;
        bool operator==(const Stamp& other) const;
    };
    static Stamp stampOf(const QString& path);

    std::vector<Stamp> m_stamps;
    std::int64_t m_racyWindow = 2'000'000'000; // nanoseconds
    bool m_racy = false; // a path was read within a tick of its last change
};
