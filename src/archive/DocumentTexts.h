#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

class SqlConnection;

// The text the index read from each document's file (a note's plain text for a note), kept in the
// table DOCTEXT beside the index so that a search can show where its words occur and check the
// order of a phrase's words: one row per document (DOCID, DIGEST, PACKEDTEXT). PACKEDTEXT is the
// text as UTF-8, compressed with zlib in Qt's qCompress form (four bytes of the length, big-endian,
// then the zlib stream). DIGEST is the content fingerprint (SHA-256, as in DOCFILEHASH) of the file
// the text was read from, NULL for a note; the text recognised in the pictures of that content is
// DOCOCR's row of the same digest and is not kept twice. Every operation on an archive without the
// table (one opened read-only before it could be made) does nothing and finds nothing.
namespace DocumentTexts {
inline constexpr const char* kTable = "DOCTEXT";

// Makes the table when the archive lacks it; raises DbError when it cannot.
void ensureTable(SqlConnection& connection);
bool hasTable(SqlConnection& connection);

// The text as PACKEDTEXT holds it, and back to UTF-8: all of it, or its first limit bytes (a few
// more, to the end of a character). A damaged value unpacks to what could be read of it.
QByteArray pack(const QString& text);
QByteArray unpack(const QByteArray& packed, qsizetype limit = -1);

// Keeps the packed text of the document in place of the one it had, with the digest of its file's
// content as DOCFILEHASH holds it now (within the caller's transaction, after the fingerprint).
void store(SqlConnection& connection, qint64 key, const QByteArray& packed);
// Removes the document's row (within the caller's transaction).
void remove(SqlConnection& connection, qint64 key);
// Removes every row: the index is rebuilt without kept texts.
void removeAll(SqlConnection& connection);

// A document's kept text as UTF-8: its file's text, followed by the text recognised in its
// pictures when there is one. Nothing when no text is kept for it.
std::optional<QByteArray> find(SqlConnection& connection, qint64 key);
// The kept texts of the documents, read together (each up to limit bytes of its file's text, see
// unpack); documents without one are missing.
std::unordered_map<qint64, QByteArray> findAll(
    SqlConnection& connection, const std::vector<qint64>& keys, qsizetype limit = -1);
} // namespace DocumentTexts
