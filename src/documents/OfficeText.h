#pragma once

#include "documents/ZipArchive.h"

#include <QString>

#include <functional>

// The text of office documents and EPUB books, read inside the program from their zip container
// and XML: OpenDocument (".odt", ".ods", ".odp"), Office Open XML (".docx", ".xlsx", ".pptx") and
// EPUB (".epub"). Paragraphs, cells and slides are separated by line breaks, so that words of two
// of them never run together.
namespace OfficeText {
// Whether the file is of one of those kinds (by its extension, ignoring case).
bool IsOfficeFile(const QString& path);

struct TOfficeText
{
    QString text;
    // The reading stopped at the limit of uncompressed bytes before the document's end.
    bool cut = false;
};
// Reads the document's text; stops once the text holds maxCharacters (0: no limit) or the unpacked
// bytes read reach the budget. Raises IoError when the container is damaged or no zip container.
TOfficeText ReadText(
    const QString& path, qsizetype maxCharacters = 0, qint64 unpackedBudget = ZipArchive::kDefaultBudget);
// The same handed over in pieces as the parts are unpacked (each of a few hundred kilobytes, cutting
// no word), so that neither a part nor one of its texts is held whole; answers whether the reading
// was cut at the budget. Elements nested more than 256 deep end their part.
bool ReadTextPieces(const QString& path, qsizetype maxCharacters, const std::function<void(const QString& piece)>& take,
    qint64 unpackedBudget = ZipArchive::kDefaultBudget);
} // namespace OfficeText
