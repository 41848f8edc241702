#pragma once

#include <QString>

#include <functional>

// Walks the regular files under a folder, reading each entry's size as the folder lists it. Symbolic
// links are not followed (neither to files nor to folders), so a walk never runs in a circle. A
// folder that cannot be read (gone, unreadable, no longer a folder) is reported and skipped; the
// walk goes on with the others.
namespace FolderWalk {
struct Visitor
{
    // A regular file: its full path (the walked folder's path + the names below it) and size.
    std::function<void(const QString& path, qint64 size)> file;
    // The same with its modification time (milliseconds since 1970, UTC), for a walker that needs it.
    std::function<void(const QString& path, qint64 size, qint64 modified)> stampedFile;
    // Asked for each sub-folder found (its path without the trailing "/"); false leaves it and
    // everything below it out. Every sub-folder is walked without it.
    std::function<bool(const QString& folder)> enter;
    // A folder that could not be read, with the system's reason.
    std::function<void(const QString& folder, const QString& reason)> failed;
    // Asked before each folder is read; false ends the walk (the progress's cancel).
    std::function<bool()> goOn;
};

// Walks the folder and its sub-folders down to maxDepth levels below it (0: only the folder's own
// files; negative: no limit). Answers false when the walk was ended by goOn.
bool walk(const QString& folder, const Visitor& visitor, int maxDepth = -1);

// For tests: called with each folder just before it is opened.
extern std::function<void(const QString& folder)> beforeOpening;
} // namespace FolderWalk
