#pragma once

#include <QString>
#include <QStringList>

class Registry;

// The common files folder ("appl.ini", "users.itm", "admin.ini") is decided once per installation and kept
// in the machine settings, so that a later start never looks in another folder than the first one wrote to.
namespace CommonFilesFolder {

struct Settled
{
    QString path; // with a trailing "/"
    QStringList moved; // files taken over from a folder an earlier version chose
    QStringList problems; // log texts: files that could not be taken over, a folder that could not be made
};

// Reads "CommonFilesPath" from the machine settings; when it has none, decides it (the desktop's data
// folder), takes over the files an earlier version left in the personal documents folder, and writes the
// value (the caller flushes the hive). The folder is made when it is missing.
Settled settle(Registry& machine);

// Takes the files of `earlier` that `folder` lacks into `folder` (moved, or copied when a move fails).
void takeOverFiles(const QString& earlier, const QString& folder, Settled& result);

} // namespace CommonFilesFolder
