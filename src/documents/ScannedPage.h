#pragma once

#include <QByteArray>
#include <QString>

class QImage;
class TDModul;
class TDravonelDocument;

// The file of a scanned page: where it goes, the backup of a file already there, and the picture
// written in the format of its extension.
namespace ScannedPage {
// "JPEG" for a name ending in ".jpg" (any case), "BMP" for every other name.
QByteArray FormatOf(const QString& file);
// Writes the picture whole or not at all: a failed write leaves no new file and an existing file
// as it was. Raises IoError with the reason.
void Write(const QImage& picture, const QString& file);

// What Store did: the file written, whether it is new, and the backup of the file that was there.
struct Stored
{
    QString file;
    bool created = false;
    QString backup;
};
// Before the new record of a scanned page is saved: FILENAME "[automatisch]…" becomes the
// automatic name; a file that is already there is backed up first ("_Copy", logged) and never
// overwritten without that backup; then the picture is written. Raises IoError when the backup or
// the picture cannot be written; the file is then as it was.
Stored Store(TDravonelDocument& document, const QImage& picture, TDModul& dm);
} // namespace ScannedPage
