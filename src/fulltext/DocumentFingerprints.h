#pragma once

#include "archive/FileHashes.h"

#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

class SqlConnection;
class SqlRecordSet;

// The content fingerprints the index keeps for file documents: taken where the index reads a
// document's file (in its reading threads when it reads them there) and stored with the
// document's words, in the same transaction.
namespace DocumentFingerprints {
// The file whose fingerprint the record's document keeps: its FILENAME when that names an existing
// file; empty for notes, web links and missing files.
QString fileOf(const SqlRecordSet& record);
QString fileOf(const QString& fileName);

// Fingerprints taken and not yet stored, by document.
class Pending
{
public:
    void add(qint64 key, const std::optional<FileFingerprint>& fingerprint)
    {
        if (fingerprint)
            m_rows.emplace_back(key, *fingerprint);
    }
    bool isEmpty() const { return m_rows.empty(); }
    // Stores them on the connection (in the caller's transaction) and forgets them; nothing when
    // the archive has no table for them.
    void write(SqlConnection& connection);

private:
    std::vector<std::pair<qint64, FileFingerprint>> m_rows;
};

// The stored fingerprints of the archive, read once, for a run over many documents: a file whose
// size and time are still the stored ones is not read again.
class Known
{
public:
    explicit Known(SqlConnection& connection);
    // Whether the file needs reading: no stored fingerprint, or one of another size or time.
    bool needsReading(qint64 key, const QString& file) const;

private:
    std::unordered_map<qint64, FileFingerprint> m_stored;
};

// Whether the document's existing file needs reading for its fingerprint: the archive keeps them
// and has none for it, or one of another size or time.
bool isStale(SqlConnection& connection, qint64 key, const QString& file);
// Stores the document's fingerprint when it has none or a stale one (the file changed in place);
// answers whether it stored one. Nothing without the table or the file.
bool refresh(SqlConnection& connection, qint64 key, const QString& file);
} // namespace DocumentFingerprints
