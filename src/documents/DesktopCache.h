#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class FileStamps;

// What the program has read from the desktop's files, kept in memory for the whole run and shared
// by every caller: the installed programs, the icon themes, the descriptions of the MIME types and
// the listing of the Templates folder. Reading them costs milliseconds; a new document needs them
// every time.
//
// Whether the files changed is checked at most once per check interval, when the cache is next
// asked: the folders and files that were read are stat()ed, and what was read from a changed one
// is read again at its next use. A change of the folders themselves (HOME, the XDG variables,
// PATH, the desktop's name) drops everything at once. The cache is safe to use from any thread.
namespace DesktopDatabase {
class Applications;
class Icons;

// The programs as the desktop knows them now. The object stays valid as long as it is held, even
// when a newer one replaces it.
std::shared_ptr<const Applications> currentApplications();
// The icons of the themes of the running desktop (see Icons()).
std::shared_ptr<const Icons> currentIcons();

// A value read from files, kept under its key until a file that the reader stamped changes.
QStringList cachedTexts(const QString& key, const std::function<QStringList(FileStamps& stamps)>& read);

// A number that changes whenever something kept here is dropped or read anew: values that
// others derive from the desktop are kept with it and taken again when it differs.
quint64 cacheGeneration();

// At most how often the files are checked for changes (milliseconds; default 1000).
int checkInterval();
void setCheckInterval(int milliseconds);
} // namespace DesktopDatabase
