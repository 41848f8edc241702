/*
 * Handles the trailing slash of folder paths, finds the program folder by its marker file, either
 * beside the executables or in the installed share folder, maps it back to the executables'
 * folder, and tells whether a path lies inside a folder after resolving links.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The file every program folder holds; without it a folder is not taken for one.
const QString kShippedMarker = QStringLiteral("default.lay");

QString installedDataSuffix()
{
    return QLatin1Char('/') + QLatin1String(kInstalledDataFolder);
}
} // namespace

QString WithTrailingSlash(QString folder)
{
    // "a" becomes "a/"; "a/" and "" stay as they are.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString WithoutTrailingSlash(QString folder)
{
    // "a//" becomes "a", and "//" stops at "/".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString ProgramFolderOf(const QString& executableFolder)
{
    // For "/usr/bin" this tries "/usr/bin/default.lay", then "/usr/share/doxarel/default.lay".
    const QString beside = WithTrailingSlash(QDir::cleanPath(executableFolder));
    if (QFileInfo::exists(beside + kShippedMarker))
        return beside;
    const QString installed
        = WithTrailingSlash(QDir::cleanPath(beside + QStringLiteral("../") + QLatin1String(kInstalledDataFolder)));
    if (QFileInfo::exists(installed + kShippedMarker))
        return installed;
    return beside; // a missing file is reported under the name where it was looked for
}

bool IsInstalledProgramFolder(const QString& programFolder)
{
    const QString folder = QDir::cleanPath(programFolder);
    // "/usr/share/doxarel" counts only when "/usr/bin" is a folder.
    return folder.endsWith(installedDataSuffix())
        && QFileInfo(folder.chopped(installedDataSuffix().size()) + QStringLiteral("/bin")).isDir();
}

QString ExecutableFolderOf(const QString& programFolder)
{
    const QString folder = QDir::cleanPath(programFolder);
    if (!IsInstalledProgramFolder(folder))
        return WithTrailingSlash(folder);
    return WithTrailingSlash(folder.chopped(installedDataSuffix().size()) + QStringLiteral("/bin"));
}

namespace {
// The path with ".." removed and the links of its longest existing part resolved.
QString resolvedPath(const QString& path)
{
    QString existing = QDir::cleanPath(path);
    QString rest;
    // For "/home/u/new/a.txt" with "new" missing, existing ends as "/home/u" and rest as
    // "/new/a.txt".
    while (!existing.isEmpty() && existing != QLatin1String("/") && !QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        rest = existing.mid(slash) + rest;
        existing = slash > 0 ? existing.left(slash) : QStringLiteral("/");
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}
} // namespace

bool IsInsideFolder(const QString& path, const QString& folder)
{
    if (!QDir::isAbsolutePath(path) || !QDir::isAbsolutePath(folder))
        return false;
    // The slash keeps "/data/abc" out of "/data/ab", and a folder is not inside itself.
    return resolvedPath(path).startsWith(WithTrailingSlash(resolvedPath(folder)));
}
