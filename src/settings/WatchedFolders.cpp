/*
 * Keeps the user's list of watched folders, each tying a folder to an archive with filing options,
 * as numbered subkeys under the settings key's WatchedFolders subkey in the user hive. Write
 * replaces the whole list, numbering entries from 1, and Read returns them in that numeric order,
 * dropping entries without a folder or an archive. Archives are compared by a resolved identity so
 * that different spellings of one archive file match. OfArchive, Archives and Problems rely on
 * that comparison, and Problems also checks folders for duplicates and nesting. StateText turns a
 * folder's watch state into a line of text.
 */
#include "WatchedFolders.h"

#include "platform/ArchiveAddress.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "settings/RegistryKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// Gives the namespace functions tr() with the translation context WatchedFolders.
struct WatchedFoldersTr
{
    Q_DECLARE_TR_FUNCTIONS(WatchedFolders)
};

// Value names shared by Read and Write, so both use the same spellings.
const QString kFolder = QStringLiteral("Folder");
const QString kArchive = QStringLiteral("Archive");
const QString kProject = QStringLiteral("Project");
const QString kProjectFromFolders = QStringLiteral("ProjectFromFolders");
const QString kGroup = QStringLiteral("Group");
const QString kStatus = QStringLiteral("Status");
const QString kMove = QStringLiteral("MoveToDocumentFolder");
const QString kFileTypes = QStringLiteral("FileTypes");

QString cleanFolder(const QString& folder)
{
    // Cleaned and given a trailing slash: "/a/b/../c" becomes "/a/c/". The slash keeps prefix
    // tests exact to whole folders, since "/a/bc/" does not start with "/a/b/". An empty folder
    // stays empty.
    return folder.isEmpty() ? QString() : WithTrailingSlash(QDir::cleanPath(folder));
}

QString archiveIdentity(const QString& archive)
{
    // Server addresses are compared as written.
    if (IsServerArchiveAddress(archive))
        return archive;
    const QFileInfo info(archive);
    const QString canonical = info.canonicalFilePath();
    // The canonical path resolves links but is empty for a missing file, which then falls back to
    // the cleaned absolute path.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}
} // namespace

bool TWatchedFolder::TakesType(const QString& fileName) const
{
    // An empty list takes every file; a name without a suffix is refused.
    if (FileTypes.isEmpty())
        return true;
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.isEmpty())
        return false;
    // Both sides are wrapped in dots so only whole suffixes match, ignoring case. FileTypes
    // "pdf.txt" becomes ".pdf.txt.", which holds ".PDF." for "a.PDF" but not ".df.". Only the last
    // suffix is tested, so "x.tar.gz" tests "gz".
    return QString(QLatin1Char('.') + FileTypes + QLatin1Char('.'))
        .contains(QLatin1Char('.') + suffix + QLatin1Char('.'), Qt::CaseInsensitive);
}

namespace WatchedFolders {

QString Key()
{
    return RegistryKeys::kSettings + QStringLiteral("\\WatchedFolders");
}

QList<TWatchedFolder> Read(const Registry& user)
{
    QList<TWatchedFolder> folders;
    // The entries in the order of their numbers (a number that is no number goes last).
    QStringList names = user.subKeys(Key());
    // Numeric names sort before the others and by value, so "2" comes before "10"; non-numeric
    // names follow in string order.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        bool aNumber = false;
        bool bNumber = false;
        const int aValue = a.toInt(&aNumber);
        const int bValue = b.toInt(&bNumber);
        if (aNumber != bNumber)
            return aNumber;
        return aNumber ? aValue < bValue : a < b;
    });
    for (const QString& name : std::as_const(names)) {
        const QString key = Key() + QLatin1Char('\\') + name;
        TWatchedFolder folder;
        folder.Folder = cleanFolder(user.readString(key, kFolder, QString()).trimmed());
        folder.Archive = user.readString(key, kArchive, QString()).trimmed();
        // Entries lacking a folder or an archive are dropped without notice.
        if (folder.Folder.isEmpty() || folder.Archive.isEmpty())
            continue;
        folder.Project = user.readString(key, kProject, QString());
        folder.ProjectFromFolders = user.readBool(key, kProjectFromFolders, false);
        folder.Group = user.readString(key, kGroup, QString());
        folder.Status = user.readString(key, kStatus, QString());
        folder.MoveToDocumentFolder = user.readBool(key, kMove, false);
        folder.FileTypes = user.readString(key, kFileTypes, QString());
        folders << folder;
    }
    return folders;
}

void Write(Registry& user, const QList<TWatchedFolder>& folders)
{
    // The whole key is deleted first so entries removed from the list vanish; the hive is not
    // flushed here.
    user.deleteKey(Key());
    user.createKey(Key());
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const TWatchedFolder& folder = folders[i];
        // Numbered from 1 in list order, matching the numbers Problems reports and the order Read
        // gives back.
        const QString key = Key() + QLatin1Char('\\') + QString::number(i + 1);
        user.writeString(key, kFolder, cleanFolder(folder.Folder));
        user.writeString(key, kArchive, folder.Archive);
        user.writeString(key, kProject, folder.Project);
        user.writeBool(key, kProjectFromFolders, folder.ProjectFromFolders);
        user.writeString(key, kGroup, folder.Group);
        user.writeString(key, kStatus, folder.Status);
        user.writeBool(key, kMove, folder.MoveToDocumentFolder);
        user.writeString(key, kFileTypes, folder.FileTypes);
    }
}

bool SameArchive(const QString& a, const QString& b)
{
    // An empty path never matches, not even another empty one.
    if (a.isEmpty() || b.isEmpty())
        return false;
    return archiveIdentity(a) == archiveIdentity(b);
}

QList<TWatchedFolder> OfArchive(const QList<TWatchedFolder>& folders, const QString& archive)
{
    QList<TWatchedFolder> of;
    // Keeps the list's order.
    for (const TWatchedFolder& folder : folders)
        if (SameArchive(folder.Archive, archive))
            of << folder;
    return of;
}

QStringList Archives(const QList<TWatchedFolder>& folders)
{
    QStringList archives;
    for (const TWatchedFolder& folder : folders) {
        bool known = false;
        // The first spelling of each archive is kept, in order of first appearance.
        for (const QString& archive : std::as_const(archives))
            known = known || SameArchive(archive, folder.Archive);
        if (!known)
            archives << folder.Archive;
    }
    return archives;
}

QString StateText(const TWatchFolderState& state)
{
    // An unwatched folder is told apart by whether the folder exists.
    if (!state.watched)
        return QFileInfo(state.folder.Folder).isDir()
            ? WatchedFoldersTr::tr("nicht überwacht (ohne Programmfenster: \"doxarel-cli watch\")")
            : WatchedFoldersTr::tr("nicht überwacht, der Ordner fehlt");
    if (!state.reachable)
        return WatchedFoldersTr::tr("nicht erreichbar: %1").arg(state.problem);
    return WatchedFoldersTr::tr("überwacht: %1 abgelegt, %2 schon im Archiv, %3 abgelehnt, %4 warten")
        .arg(state.filed)
        .arg(state.duplicates)
        .arg(state.refused)
        .arg(state.waiting);
}

QStringList Problems(const QList<TWatchedFolder>& folders)
{
    QStringList problems;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const TWatchedFolder& folder = folders[i];
        // Without a folder, no further checks are made for this entry.
        if (folder.Folder.trimmed().isEmpty()) {
            problems << WatchedFoldersTr::tr("Für den überwachten Ordner Nr. %1 ist kein Ordner angegeben.").arg(i + 1);
            continue;
        }
        if (!QDir::isAbsolutePath(folder.Folder))
            problems
                << WatchedFoldersTr::tr("Der überwachte Ordner \"%1\" ist kein vollständiger Pfad.").arg(folder.Folder);
        if (folder.Archive.trimmed().isEmpty())
            problems << WatchedFoldersTr::tr("Für den überwachten Ordner \"%1\" ist kein Archiv angegeben.")
                            .arg(folder.Folder);
        const QString mine = cleanFolder(folder.Folder);
        // Each entry is compared only with earlier ones, so a pair is reported once; only entries
        // of the same archive count.
        for (qsizetype j = 0; j < i; ++j) {
            const TWatchedFolder& other = folders[j];
            if (!SameArchive(other.Archive, folder.Archive))
                continue;
            const QString theirs = cleanFolder(other.Folder);
            if (theirs == mine)
                problems << WatchedFoldersTr::tr("Der Ordner \"%1\" wird für das Archiv \"%2\" zweimal überwacht.")
                                .arg(folder.Folder, folder.Archive);
            else if (mine.startsWith(theirs) || theirs.startsWith(mine))
                problems << WatchedFoldersTr::tr(
                    "Der Ordner \"%1\" liegt in \"%2\"; beide werden für das Archiv \"%3\" "
                    "überwacht.")
                                .arg(mine.startsWith(theirs) ? mine : theirs, mine.startsWith(theirs) ? theirs : mine,
                                    folder.Archive);
        }
    }
    return problems;
}

} // namespace WatchedFolders
