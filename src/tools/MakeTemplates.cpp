// Makes the archive templates at build time: "Empty.mdb" (a database without tables),
// "Default.mdb" (a complete archive made by the program's own creation code) and the same archive
// as the new-file template the desktop offers ("Templates/Archiv.dva").
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "documents/ShellIntegration.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/db/SqlConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

// Builds the archive templates in a temporary work folder, then copies them into the folder given
// as the only argument. First an empty database is created, then a complete archive through
// ArchiveSchema, using a TDModul whose scripted dialogs echo their text to stderr. Exit code 2
// means wrong usage; 1 means a failed creation or copy, or a DxError.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    // QTemporaryDir deletes the work folder and its files when main returns, on every path.
    QTemporaryDir work;
    const QString folder = work.path() + QLatin1Char('/');
    try {
        {
            // Kept in its own block, so the connection object is gone before its file is copied.
            SqlConnection empty;
            empty.create(folder + QStringLiteral("Empty.mdb"));
            empty.execute(QStringLiteral("PRAGMA application_id = 1146638924")); // "DXRL"
        }
        ScriptedDialogs dialogs;
        dialogs.setEcho([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
        TDModul dm(
            {folder, folder + QStringLiteral("common/"), QStringLiteral("build"), QStringLiteral("build"), &dialogs});
        ArchiveSchema(dm).CreateArchive(folder + QStringLiteral("Default.mdb"));
        // CreateArchive can return without throwing yet leave no file; that ends with code 1 and
        // no message.
        if (!QFile::exists(folder + QStringLiteral("Default.mdb")))
            return 1;
        QDir().mkpath(output);
        const struct
        {
            QString source;
            QString target;
        } copies[] = {{QStringLiteral("Empty.mdb"), QStringLiteral("Empty.mdb")},
            {QStringLiteral("Default.mdb"), QStringLiteral("Default.mdb")},
            {QStringLiteral("Default.mdb"), NewArchiveTemplate}};
        for (const auto& copy : copies) {
            const QString target = output + copy.target;
            // QFile::copy does not overwrite an existing file, so the old target is removed first.
            QFile::remove(target);
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (!QFile::copy(folder + copy.source, target)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
                return 1;
            }
        }
    } catch (const DxError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
