/*
 * Computes SHA-256 fingerprints of document files, keeps them in DOCFILEHASH, and uses them to
 * find documents whose files share content. A file's stamp (size and modification time from a
 * single stat) decides whether a stored digest still describes it; when it does not, the file is
 * read again through compute. sameContentGroups and holderOf ask the table directly, while
 * SameContent reads every row once, indexes it by size, and caches the digests it learns during a
 * run, so that a later file costs a read only when a size matches.
 */
#include "FileHashes.h"

#include "archive/DocumentColumns.h"
#include "archive/FileNameMarks.h"
#include "platform/Errors.h"
#include "platform/db/SqlConnection.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace FileHashes {

// Empty unless set. compute calls it after the first stamp and before opening the file, so a
// change made there is caught by the second stamp.
std::function<void(const QString& path)> beforeReading;

namespace {
const QString kTableName = QLatin1String(kTable);

// The stamp of a row's file now: a file kept in the archive is the stored content.
std::optional<FileStamp> currentStamp(const Row& row)
{
    // The stored stamp comes back unchanged, so describes() holds and the stored digest is used
    // without reading anything.
    if (FileNameMarks::isKept(row.file))
        return row.fingerprint.stamp;
    return stampOf(row.file);
}
// Read in pieces this large: a large file never sits in memory whole.
constexpr qint64 kPiece = 256 * 1024;
} // namespace

// Only a regular file has a stamp: a missing path, a folder or a failed stat gives nothing.
std::optional<FileStamp> stampOf(const QString& path)
{
    // One stat, without the local time zone a QDateTime would look up for each file.
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // Milliseconds are truncated, not rounded: tv_sec 1000 with tv_nsec 999999999 gives 1000999.
    return FileStamp{qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000 + qint64(info.st_mtim.tv_nsec) / 1000000};
}

std::optional<FileFingerprint> compute(const QString& path)
{
    // Taken before reading and compared with a second stamp afterwards; the fingerprint carries
    // this first one.
    const std::optional<FileStamp> before = stampOf(path);
    if (!before)
        return std::nullopt;
    if (beforeReading)
        beforeReading(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // One buffer per thread: most files are small, and a new large buffer for each would cost more
    // than reading them.
    thread_local QByteArray piece(kPiece, Qt::Uninitialized);
    // Counts the bytes hashed, so they can be checked against the size stamped at the start.
    qint64 total = 0;
    for (;;) {
        const qint64 read = file.read(piece.data(), kPiece);
        // A read error gives no fingerprint at all, never the digest of a partial file.
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        hash.addData(QByteArrayView(piece.constData(), read));
        total += read;
    }
    // A file written meanwhile has no fingerprint now: it gets one when it is read again.
    const std::optional<FileStamp> after = stampOf(path);
    // Three conditions must all hold: the second stat succeeds, both stamps are equal, and exactly
    // the stamped number of bytes was hashed.
    if (!after || *after != *before || total != before->size)
        return std::nullopt;
    return FileFingerprint{*before, hash.result().toHex()};
}

// Sizes are compared first, so files of different lengths are never read.
bool sameBytes(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    constexpr qint64 kCompared = 64 * 1024;
    thread_local QByteArray one(kCompared, Qt::Uninitialized);
    thread_local QByteArray two(kCompared, Qt::Uninitialized);
    for (;;) {
        const qint64 read = first.read(one.data(), kCompared);
        // The second file must yield as many bytes as the first did, or the files are taken to
        // differ.
        if (read < 0 || second.read(two.data(), read) != read)
            return false;
        // The first file is exhausted; the result is true only if the second has no bytes left
        // either.
        if (read == 0)
            return second.atEnd();
        if (std::memcmp(one.constData(), two.constData(), size_t(read)) != 0)
            return false;
    }
}

// Reads nothing from disk: the stamp is taken as given, so it must be the stamp under which
// content was read.
FileFingerprint ofBytes(const QByteArray& content, const FileStamp& stamp)
{
    return {stamp, QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()};
}

bool hasTable(SqlConnection& connection)
{
    return connection.isConnected() && connection.hasKnownTable(kTableName);
}

void ensureTable(SqlConnection& connection)
{
    if (hasTable(connection))
        return;
    connection.execute(QStringList{QStringLiteral("CREATE TABLE ") + kTableName, QStringLiteral("("),
        QStringLiteral("DOCID INTEGER NOT NULL,"), QStringLiteral("FILESIZE INTEGER NOT NULL,"),
        QStringLiteral("FILETIME INTEGER NOT NULL,"), QStringLiteral("DIGEST TEXT(64) NOT NULL,"),
        QStringLiteral("PRIMARY KEY (DOCID)"), QStringLiteral(")")});
}

// Delete then insert keeps a single row per DOCID. Unlike remove, there is no hasTable check, so
// the table must exist.
void store(SqlConnection& connection, qint64 key, const FileFingerprint& fingerprint)
{
    connection.execute(QStringLiteral("DELETE FROM DOCFILEHASH WHERE DOCID = ?"), {key});
    // The hex digest is stored as Latin-1 text, matching the 64-character DIGEST column.
    connection.execute(
        QStringLiteral("INSERT INTO DOCFILEHASH (DOCID, FILESIZE, FILETIME, DIGEST) VALUES (?, ?, ?, ?)"),
        {key, fingerprint.stamp.size, fingerprint.stamp.modified, QString::fromLatin1(fingerprint.digest)});
}

void remove(SqlConnection& connection, qint64 key)
{
    if (hasTable(connection))
        connection.execute(QStringLiteral("DELETE FROM DOCFILEHASH WHERE DOCID = ?"), {key});
}

// Nothing when the table is absent or the document has no row.
std::optional<FileFingerprint> stored(SqlConnection& connection, qint64 key)
{
    if (!hasTable(connection))
        return std::nullopt;
    auto statement
        = connection.prepare(QStringLiteral("SELECT FILESIZE, FILETIME, DIGEST FROM DOCFILEHASH WHERE DOCID = ?"));
    statement->bind(1, key);
    if (!statement->step())
        return std::nullopt;
    return FileFingerprint{{statement->value(0).toLongLong(), statement->value(1).toLongLong()},
        statement->value(2).toString().toLatin1()};
}

// The join with DOCUMENT drops fingerprints whose document no longer exists; ORDER BY gives the
// key order.
std::vector<Row> allRows(SqlConnection& connection)
{
    std::vector<Row> rows;
    if (!hasTable(connection))
        return rows;
    auto statement = connection.prepare(QStringLiteral(
        "SELECT H.DOCID, D.FILENAME, H.FILESIZE, H.FILETIME, H.DIGEST FROM DOCFILEHASH H, DOCUMENT D WHERE "
        "H.DOCID = D.DOCID ORDER BY H.DOCID"));
    while (statement->step())
        rows.push_back({statement->value(0).toLongLong(), statement->value(1).toString(),
            {{statement->value(2).toLongLong(), statement->value(3).toLongLong()},
                statement->value(4).toString().toLatin1()}});
    return rows;
}

// The file is read only when its stamp has moved; a failed read gives nothing.
std::optional<QByteArray> currentDigest(const Row& row, const FileStamp& current)
{
    if (describes(row.fingerprint, current))
        return row.fingerprint.digest;
    const std::optional<FileFingerprint> read = compute(row.file);
    if (!read)
        return std::nullopt;
    return read->digest;
}

// Example: three rows whose files now measure 100, 100 and 200 bytes. The 200-byte file is alone
// in its size and is never digested; the two 100-byte files are digested and grouped only if their
// digests match.
std::vector<std::vector<Row>> sameContentGroups(SqlConnection& connection)
{
    // By size as the files are now; digests only within a size that several files have.
    QHash<qint64, std::vector<std::pair<Row, FileStamp>>> bySize;
    for (Row& row : allRows(connection)) {
        // Rows whose file is gone now get no stamp and are left out.
        if (const std::optional<FileStamp> current = currentStamp(row))
            bySize[current->size].emplace_back(std::move(row), *current);
    }
    std::vector<std::vector<Row>> groups;
    for (auto& sized : bySize) {
        // A size held by a single file cannot share content with anything, so no digest is
        // computed for it.
        if (sized.size() < 2)
            continue;
        QHash<QByteArray, std::vector<Row>> byDigest;
        for (auto& [row, current] : sized) {
            if (const std::optional<QByteArray> digest = currentDigest(row, current))
                byDigest[*digest].push_back(std::move(row));
        }
        for (std::vector<Row>& group : byDigest) {
            // A digest found once is not a group.
            if (group.size() > 1)
                groups.push_back(std::move(group));
        }
    }
    // Keys are sorted within each group, then groups by their first key: {7,3} and {5,9} become
    // {3,7} and {5,9}.
    for (std::vector<Row>& group : groups)
        std::sort(group.begin(), group.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    std::sort(groups.begin(), groups.end(),
        [](const std::vector<Row>& a, const std::vector<Row>& b) { return a.front().key < b.front().key; });
    return groups;
}

// Rows are indexed by stored size; find still checks each row's current size before using it.
SameContent::SameContent(SqlConnection& connection)
{
    for (Row& row : allRows(connection))
        m_stored.insert(row.fingerprint.stamp.size, std::move(row));
}

// No digest is known for the file yet; the private find reuses one read earlier in the run, or
// compares bytes.
std::optional<Row> SameContent::find(const QString& path)
{
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp)
        return std::nullopt;
    return find(path, stamp->size, std::nullopt);
}

// The digest is cached first, so later lookups that reach this path as another file's partner use
// it too.
std::optional<Row> SameContent::find(const QString& path, const FileFingerprint& fingerprint)
{
    m_digests.insert(path, fingerprint.digest);
    return find(path, fingerprint.stamp.size, fingerprint.digest);
}

std::optional<Row> SameContent::find(const QString& path, qint64 size, const std::optional<QByteArray>& known)
{
    // A size no stored row has ends the search without reading anything.
    if (!m_stored.contains(size))
        return std::nullopt;
    // A digest passed in wins; otherwise the one cached for this path during the run, or nothing.
    std::optional<QByteArray> digest = known ? known : m_digests.value(path);
    for (auto it = m_stored.constFind(size); it != m_stored.constEnd() && it.key() == size; ++it) {
        const Row& row = *it;
        if (row.file == path)
            continue;
        // The stored digest only while the file is as it was when read; else the file as it is now.
        const std::optional<FileStamp> current = currentStamp(row);
        if (!current || current->size != size)
            continue;
        // A kept file is compared by its digest.
        if (!digest && FileNameMarks::isKept(row.file)) {
            // If this read fails, the whole search answers nothing, not just this row.
            const std::optional<FileFingerprint> read = compute(path);
            if (!read)
                return std::nullopt;
            digest = read->digest;
            m_digests.insert(path, *digest);
        }
        // An empty digest, as from add without one, or a stamp that has moved, makes the stored
        // digest unusable.
        const bool stored = !row.fingerprint.digest.isEmpty() && describes(row.fingerprint, *current);
        std::optional<QByteArray> other = stored ? std::optional<QByteArray>(row.fingerprint.digest) : std::nullopt;
        // Falls back to a digest computed for that file earlier in this run.
        if (!other)
            other = m_digests.value(row.file);
        // Digests when both are at hand; else the two files compared (most differ in their first piece,
        // which costs less than reading either whole for a digest).
        if (digest && other ? *digest == *other : sameBytes(path, row.file))
            return row;
    }
    return std::nullopt;
}

// Filed under its stored size; a digest is cached only when the row has one.
void SameContent::add(const Row& row)
{
    m_stored.insert(row.fingerprint.stamp.size, row);
    if (!row.fingerprint.digest.isEmpty())
        m_digests.insert(row.file, row.fingerprint.digest);
}

// With the default afterKey of 0, rows of any positive key count.
bool hasSize(SqlConnection& connection, qint64 size, qint64 afterKey)
{
    return hasTable(connection)
        && connection
               .scalar(QStringLiteral("SELECT COUNT(*) FROM DOCFILEHASH WHERE FILESIZE = ? AND DOCID > ?"),
                   {size, afterKey})
               .toLongLong()
        > 0;
}

std::optional<Row> holderOf(SqlConnection& connection, const FileFingerprint& fingerprint, const QString& exceptFile)
{
    if (!hasTable(connection))
        return std::nullopt;
    // Mostly there is none: asked first with a statement kept prepared.
    const QString digest = QString::fromLatin1(fingerprint.digest);
    // A positive count only shows that a stored row matches; each file must still be checked as it
    // is now.
    if (connection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM DOCFILEHASH WHERE FILESIZE = ? AND DIGEST = ?"),
                {fingerprint.stamp.size, digest})
            .toLongLong()
        == 0)
        return std::nullopt;
    auto statement = connection.prepare(QStringLiteral(
        "SELECT H.DOCID, D.FILENAME, H.FILESIZE, H.FILETIME, H.DIGEST FROM DOCFILEHASH H, DOCUMENT D WHERE "
        "H.DOCID = D.DOCID AND H.FILESIZE = ? AND H.DIGEST = ? ORDER BY H.DOCID"));
    statement->bind(1, fingerprint.stamp.size);
    statement->bind(2, digest);
    std::vector<Row> rows;
    while (statement->step())
        rows.push_back({statement->value(0).toLongLong(), statement->value(1).toString(),
            {{statement->value(2).toLongLong(), statement->value(3).toLongLong()},
                statement->value(4).toString().toLatin1()}});
    // Rows come in DOCID order, so the lowest key whose file still matches is answered.
    for (const Row& row : rows) {
        if (row.file == exceptFile)
            continue;
        const std::optional<FileStamp> current = currentStamp(row);
        if (!current || current->size != fingerprint.stamp.size)
            continue;
        // A file that cannot be read gives nothing, which never equals the digest, so that row is
        // passed over.
        if (currentDigest(row, *current) == fingerprint.digest)
            return row;
    }
    return std::nullopt;
}

} // namespace FileHashes
