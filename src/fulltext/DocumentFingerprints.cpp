/*
 * Keeps the DOCFILEHASH fingerprints of document files in step with the files themselves. Pending
 * collects fingerprints while documents are indexed and writes them in the caller's transaction.
 * Known reads every stored row once, so a long run compares file stamps in memory. isStale and
 * refresh check one document against the table with one query each. All of them act on files that
 * fileOf accepts and store nothing when the archive has no table for fingerprints.
 */
#include "DocumentFingerprints.h"

#include "archive/DocumentColumns.h"
#include "archive/FileNameMarks.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"

#include <QFileInfo>

namespace DocumentFingerprints {

QString fileOf(const QString& fileName)
{
    // The internal-document mark, an empty name and any path that is not an existing file all give
    // "", which the other functions treat as "no file".
    if (fileName.isEmpty() || fileName == FileNameMarks::InternalDocument || !QFileInfo(fileName).isFile())
        return {};
    return fileName;
}

QString fileOf(const SqlRecordSet& record)
{
    if (!record.hasField(DocColumn::FileName))
        return {};
    return fileOf(record.text(DocColumn::FileName));
}

void Pending::write(SqlConnection& connection)
{
    if (m_rows.empty())
        return;
    // Without the table the rows are still cleared below, so a later write does not try them
    // again.
    if (FileHashes::hasTable(connection))
        for (const auto& [key, fingerprint] : m_rows)
            FileHashes::store(connection, key, fingerprint);
    m_rows.clear();
}

Known::Known(SqlConnection& connection)
{
    for (const FileHashes::Row& row : FileHashes::allRows(connection))
        m_stored.emplace(row.key, row.fingerprint);
}

bool Known::needsReading(qint64 key, const QString& file) const
{
    const auto found = m_stored.find(key);
    if (found == m_stored.end())
        return true;
    const std::optional<FileStamp> stamp = FileHashes::stampOf(file);
    // A file whose stamp cannot be read counts as needing reading, just as one with no stored row
    // does.
    return !stamp || !FileHashes::describes(found->second, *stamp);
}

bool isStale(SqlConnection& connection, qint64 key, const QString& file)
{
    if (file.isEmpty() || !FileHashes::hasTable(connection))
        return false;
    const std::optional<FileStamp> stamp = FileHashes::stampOf(file);
    // A file that cannot be stamped is reported as not stale, so refresh never tries to compute a
    // fingerprint for it.
    if (!stamp)
        return false;
    // Asked for every document saved: one count, kept prepared.
    return connection
               .scalar(
                   QStringLiteral("SELECT COUNT(*) FROM DOCFILEHASH WHERE DOCID = ? AND FILESIZE = ? AND FILETIME = ?"),
                   {key, stamp->size, stamp->modified})
               .toLongLong()
        == 0;
}

bool refresh(SqlConnection& connection, qint64 key, const QString& file)
{
    if (!isStale(connection, key, file))
        return false;
    const std::optional<FileFingerprint> read = FileHashes::compute(file);
    if (!read)
        return false;
    // The new fingerprint is stored in its own transaction, committed only after store returns.
    SqlTransaction transaction(connection, true);
    FileHashes::store(connection, key, *read);
    transaction.commit();
    return true;
}

} // namespace DocumentFingerprints
