#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

// Tells when the entries of watched folders change: a file made, renamed or removed, a folder
// made or gone. It is a hint to look again, nothing more: a notice may come late or twice, and none
// comes for a folder the system cannot watch (some network file systems, the user's limit of
// watches reached), for a file that is only written to, or for a folder below a watched one.
// Whoever relies on it looks again from time to time as well.
class FolderChanges : public QObject
{
    Q_OBJECT
public:
    // Watches exactly these folders from now on: those watched before and not named are let go.
    // Answers the folders that could not be watched.
    virtual QStringList watch(const QStringList& folders) = 0;

Q_SIGNALS:
    // Something changed in the folder, or the folder itself is gone (its path as it was given).
    void changed(const QString& folder);
};

// The system's notices (inotify through QFileSystemWatcher).
std::unique_ptr<FolderChanges> makeSystemFolderChanges();
