#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class SqlConnection;

// The text read from the pictures of files, kept in the table DOCOCR beside the catalogue by the
// content fingerprint (SHA-256, as in DOCFILEHASH) of the file it was read from: one row per
// content (DIGEST, OCRTEXT), so that a file is read once however often it is indexed, and copies
// of it are not read at all. A file with nothing to read keeps an empty text. Every operation on
// an archive without the table (one opened read-only before it could be made) does nothing and
// finds nothing.
namespace RecognisedTexts {
inline constexpr const char* kTable = "DOCOCR";

// Makes the table when the archive lacks it; raises DbError when it cannot.
void ensureTable(SqlConnection& connection);
bool hasTable(SqlConnection& connection);
// The text kept for the content; nothing when it has not been read yet.
std::optional<QString> find(SqlConnection& connection, const QByteArray& digest);
// Keeps the text read from the content, in place of one kept before.
void store(SqlConnection& connection, const QByteArray& digest, const QString& text);
} // namespace RecognisedTexts
