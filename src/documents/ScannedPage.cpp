/*
 * Stores the picture of a scanned page in the file its document record names. Store settles the
 * file name, backs up a file that is already there, and then calls Write. Write goes through a
 * QSaveFile, so the file on disk changes only when the write is complete. Every failure is raised
 * as IoError with a translated message.
 */
#include "documents/ScannedPage.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/FileNameMarks.h"
#include "documents/Document.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace {
struct ScannedPageTr
{
    // Gives the tr calls in this file the translation context ScannedPage.
    Q_DECLARE_TR_FUNCTIONS(ScannedPage)
};
} // namespace

namespace ScannedPage {

QByteArray FormatOf(const QString& file)
{
    return ExtractFileExt(file).compare(QLatin1String(".jpg"), Qt::CaseInsensitive) == 0 ? QByteArrayLiteral("JPEG")
                                                                                         : QByteArrayLiteral("BMP");
}

void Write(const QImage& picture, const QString& file)
{
    const QString failed = ScannedPageTr::tr("Das Bild konnte nicht in die Datei \"%1\" geschrieben werden:").arg(file);
    if (picture.isNull())
        throw IoError(failed + QLatin1Char('\n') + ScannedPageTr::tr("Es gibt kein Bild."));
    // QSaveFile writes to a temporary file and replaces the target only in commit; cancelWriting
    // drops that temporary file.
    QSaveFile target(file);
    if (!target.open(QIODevice::WriteOnly))
        throw IoError(failed + QLatin1Char('\n') + target.errorString());
    QImageWriter writer(&target, FormatOf(file));
    if (!writer.write(picture)) {
        target.cancelWriting();
        throw IoError(failed + QLatin1Char('\n') + writer.errorString());
    }
    if (!target.commit())
        throw IoError(failed + QLatin1Char('\n') + target.errorString());
}

Stored Store(TDravonelDocument& document, const QImage& picture, TDModul& dm)
{
    Stored stored;
    stored.file = document.FileName();
    if (stored.file.startsWith(FileNameMarks::Automatic)) {
        stored.file = document.AutoFileName();
        // The automatic name is written back into the record, so the saved record names the file
        // that was written.
        document.SetField(DocColumn::FileName, stored.file);
    }
    if (stored.file.isEmpty())
        throw IoError(ScannedPageTr::tr("Für das gescannte Dokument ist kein Dateiname angegeben."));
    // Only a file that was there before the record is saved is backed up.
    if (QFileInfo::exists(stored.file)) {
        // CopyAsCopy gives an empty name when it fails, and the picture is then not written.
        stored.backup = CopyAsCopy(stored.file);
        if (stored.backup.isEmpty())
            throw IoError(ScannedPageTr::tr(
                "Von der Datei \"%1\" konnte keine Sicherheitskopie erstellt werden; sie bleibt unverändert.")
                              .arg(stored.file));
        dm.LogQuietly(
            ScannedPageTr::tr("Dokument scannen, Datei \"%1\" bereits vorhanden, Sicherheitskopie erstellt: \"%2\"")
                .arg(stored.file, stored.backup));
    } else {
        // created is set only when no file was there, and backup then stays empty.
        stored.created = true;
    }
    Write(picture, stored.file);
    return stored;
}

} // namespace ScannedPage
