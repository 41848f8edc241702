#pragma once

#include <QString>

// Whether a program still has a file open: a process of the user holds it (an open descriptor
// under /proc), or an office program keeps its lock file beside it (".~lock.NAME#" of
// LibreOffice, "~$NAME" of others). Programs that read a file whole and close it (most viewers)
// do not hold it; for them the file counts as closed once it was read.
namespace FileUse {
bool isOpen(const QString& path);
} // namespace FileUse
