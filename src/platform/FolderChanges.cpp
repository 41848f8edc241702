/*
 * Wraps QFileSystemWatcher so that watch() turns a full list of wanted folders into the removals
 * and additions needed, and forwards each directoryChanged notice as changed.
 */
#include "FolderChanges.h"

#include "platform/Paths.h"

#include <QFileSystemWatcher>
#include <QSet>

namespace {
class SystemFolderChanges : public FolderChanges
{
public:
    SystemFolderChanges() { connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderChanges::changed); }

    QStringList watch(const QStringList& folders) override
    {
        // Trailing slashes are stripped so that "a/" and "a" name the same watched folder.
        QSet<QString> wanted;
        for (const QString& folder : folders)
            wanted.insert(WithoutTrailingSlash(folder));
        QStringList gone;
        for (const QString& folder : m_watcher.directories())
            if (!wanted.contains(folder))
                gone << folder;
        if (!gone.isEmpty())
            m_watcher.removePaths(gone);
        // The list is read again after removal; a folder that could not be added before is not in
        // it, so it is tried again on every call.
        const QStringList current = m_watcher.directories();
        const QSet<QString> watched(current.cbegin(), current.cend());
        QStringList added;
        for (const QString& folder : std::as_const(wanted))
            if (!watched.contains(folder))
                added << folder;
        // addPaths answers the paths it could not add; folders already watched are not passed
        // again, so they are never reported as failing.
        return added.isEmpty() ? QStringList() : m_watcher.addPaths(added);
    }

private:
    QFileSystemWatcher m_watcher;
};
} // namespace

std::unique_ptr<FolderChanges> makeSystemFolderChanges()
{
    return std::make_unique<SystemFolderChanges>();
}
