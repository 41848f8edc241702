/*
 * Decides the common files folder on the first start and records it in the machine settings, so
 * later starts read the stored path. settle makes the folder and, only on the start that decides
 * it, moves over the files left in the personal documents folder. Moved names and problem texts
 * are collected in the Settled result instead of stopping the start.
 */
#include "CommonFilesFolder.h"

#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "settings/RegistryKeys.h"
#include "settings/SettingsCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace CommonFilesFolder {
namespace {

const QString kValueName = QStringLiteral("CommonFilesPath");

QString earlierDocumentsFolder()
{
    const QString documents = SpecialFolders::personalDocuments();
    // Empty when the desktop reports no documents folder, which makes takeOverFiles return at
    // once.
    return documents.isEmpty() ? QString() : WithTrailingSlash(documents) + RegistryKeys::kProductTitle + '/';
}

bool moveFile(const QString& from, const QString& to)
{
    // rename fails, for example, across file systems. The answer is true only when both copy and
    // remove succeed; a failed copy leaves the source alone.
    if (QFile::rename(from, to))
        return true;
    // Another file system: copy, and remove the original only once the copy is whole.
    return QFile::copy(from, to) && QFile::remove(from);
}

} // namespace

void takeOverFiles(const QString& earlier, const QString& folder, Settled& result)
{
    const QDir source(earlier);
    if (earlier.isEmpty() || QDir(earlier) == QDir(folder) || !source.exists())
        return;
    // Only files, hidden ones included; subfolders are not taken over.
    const QFileInfoList files = source.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& file : files) {
        // Relies on folder ending with "/", as settle's path does.
        const QString target = folder + file.fileName();
        if (QFileInfo::exists(target))
            continue; // the chosen folder's own file wins
        if (moveFile(file.absoluteFilePath(), target))
            result.moved << file.fileName();
        else
            result.problems << QCoreApplication::translate("CommonFilesFolder",
                "Die Datei \"%1\" konnte nicht in den Ordner für gemeinsame Dateien \"%2\" übernommen werden.")
                                   .arg(file.absoluteFilePath(), folder);
    }
}

Settled settle(Registry& machine)
{
    Settled result;
    const QString stored = machine.readString(RegistryKeys::kSettings, kValueName, QString());
    result.path = WithTrailingSlash(stored.isEmpty() ? SettingsCatalogue::defaultCommonFilesPath() : stored);
    if (!QDir().mkpath(result.path))
        result.problems << QCoreApplication::translate(
            "CommonFilesFolder", "Der Ordner für gemeinsame Dateien \"%1\" konnte nicht angelegt werden.")
                               .arg(result.path);
    if (stored.isEmpty()) {
        takeOverFiles(earlierDocumentsFolder(), result.path, result);
        // Written only when nothing was stored, so a later change of the default folder leaves an
        // existing installation where it is.
        machine.writeString(RegistryKeys::kSettings, kValueName, result.path);
    }
    return result;
}

} // namespace CommonFilesFolder
