/*
 * Prepares the program on its first start. It points the settings at the default archive path,
 * creates the archive there if missing, and opens it. It then inserts the sample documents and
 * makes sure the common document types are known. Finally it clears the component settings key and
 * registers the archive file type. Each failure is shown or logged, and the later steps still run;
 * only an open archive gets the samples.
 */
#include "FirstRunSetup.h"

#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "documents/ApplicationList.h"
#include "documents/Maintenance.h"
#include "documents/ShellIntegration.h"
#include "platform/Errors.h"
#include "programcore/ProgramCore.h"
#include "settings/RegistryKeys.h"

#include <QCoreApplication>
#include <QFileInfo>

void RunFirstRunSetup(ProgramCore& core, const QString& programPath, const FirstRunHooks& hooks)
{
    TDModul& dm = core.dm();
    ProgramSettings& settings = dm.Settings;
    settings.Cfg.DocDataBase = dm.DefaultArchivePath();
    // The path is saved before the archive exists.
    settings.SaveSettings(core.settings(), false);
    // An existing archive is kept, not created anew.
    if (!QFileInfo::exists(settings.Cfg.DocDataBase)) {
        try {
            ArchiveSchema(dm).CreateArchive(settings.Cfg.DocDataBase);
        } catch (const DxError& error) {
            // A failed creation is shown and setup goes on.
            dm.ShowErrorAndLog(QCoreApplication::translate("FirstRunSetup", "Datenbank konnte nicht erstellt werden.")
                + QStringLiteral(":\r") + error.message());
        }
    }
    // Set even when creation failed.
    settings.CurrentArchivePath = settings.Cfg.DocDataBase;
    // Checked again, so the archive is opened only if it already existed or was just created.
    if (QFileInfo::exists(settings.Cfg.DocDataBase)) {
        // A hook replaces the core's own opening.
        if (hooks.openArchive)
            hooks.openArchive(settings.Cfg.DocDataBase);
        else
            core.openArchive(settings.Cfg.DocDataBase);
    }

    // A new user finds the sample documents and the common document types.
    if (dm.isArchiveOpen()) {
        try {
            core.maintenance().InsertSampleDocuments();
            if (hooks.samplesInserted)
                hooks.samplesInserted();
        } catch (const DxError& error) {
            // A failure with the samples is only logged.
            dm.LogQuietly(error.message());
        }
    }
    try {
        // The try surrounds the whole loop, so one failing type skips the ones after it.
        for (const char* extension : {".doc", ".xls", ".pdf", ".txt", ".bmp", ".jpg"}) {
            QString key = QLatin1String(extension);
            core.applications().EnsureDocumentType(key);
        }
    } catch (const DxError&) {
        dm.LogQuietly(QStringLiteral("Error FindApplication"));
    }
    core.settings().user().deleteKey(RegistryKeys::kComponentSettings);
    // Writes the removal out at once.
    core.settings().user().flush();
    // A failed registration is only logged.
    if (!RegisterArchiveFileType(programPath))
        dm.LogQuietly(QStringLiteral("Error RegisterFileExtension"));
}
