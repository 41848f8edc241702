#pragma once

#include <QByteArray>
#include <QHash>
#include <QMultiHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class SqlConnection;

// What a file is at one moment, without reading it: its size and modification time (milliseconds
// since 1970, UTC).
struct FileStamp
{
    qint64 size = -1;
    qint64 modified = 0;
    bool operator==(const FileStamp&) const = default;
};

// A file's content fingerprint: its stamp when it was read and the SHA-256 of its bytes (64
// lower-case hex digits).
struct FileFingerprint
{
    FileStamp stamp;
    QByteArray digest;
    bool operator==(const FileFingerprint&) const = default;
};

// The content fingerprints of the document files, kept in the table DOCFILEHASH beside the
// catalogue: one row per file document (DOCID, FILESIZE, FILETIME, DIGEST). A stored digest
// counts only while the file's size and modification time are still the stored ones; a file
// changed in place is read again. Every operation on an archive without the table (one opened
// read-only before the table could be made) does nothing and finds nothing.
namespace FileHashes {
inline constexpr const char* kTable = "DOCFILEHASH";

// The stamp of a regular file; nothing when there is none (missing, a folder, unreadable).
std::optional<FileStamp> stampOf(const QString& path);
// Reads the file in pieces and answers its fingerprint; nothing when it cannot be opened or read,
// vanished, or changed while it was read.
std::optional<FileFingerprint> compute(const QString& path);
// Whether the two files hold the same bytes now (false when either cannot be read).
bool sameBytes(const QString& a, const QString& b);
// The fingerprint of bytes already read whole, with the stamp they were read under.
FileFingerprint ofBytes(const QByteArray& content, const FileStamp& stamp);
// The stored fingerprint still describes the file: same size, same modification time.
inline bool describes(const FileFingerprint& stored, const FileStamp& current)
{
    return stored.stamp == current;
}

// Makes the table (and its index by size) when the archive lacks it; raises DbError when it cannot.
void ensureTable(SqlConnection& connection);
bool hasTable(SqlConnection& connection);
// Stores the document's fingerprint in place of the one it had.
void store(SqlConnection& connection, qint64 key, const FileFingerprint& fingerprint);
// Removes the document's row (within the caller's transaction).
void remove(SqlConnection& connection, qint64 key);
std::optional<FileFingerprint> stored(SqlConnection& connection, qint64 key);

// One stored row with the file its document names.
struct Row
{
    qint64 key = 0;
    QString file;
    FileFingerprint fingerprint;
};
// Every stored row whose document still exists, in key order.
std::vector<Row> allRows(SqlConnection& connection);
// The digest of the row's file as it is now: the stored one while the stamp is unchanged, else
// the file read again; nothing when the file is gone or cannot be read.
std::optional<QByteArray> currentDigest(const Row& row, const FileStamp& current);
// The documents whose files have the same content, in groups of at least two: each group and the
// groups by key. The files are taken as they are now: a stored digest counts while its file has
// the stored size and time, a file changed in place is read again, a missing file is left out.
std::vector<std::vector<Row>> sameContentGroups(SqlConnection& connection);

// Whether a stored fingerprint of a document with a key greater than afterKey has that size (the
// archive as the connection sees it now).
bool hasSize(SqlConnection& connection, qint64 size, qint64 afterKey = 0);
// The document (other than one pointing to exceptFile) whose stored fingerprint has the size and
// digest, and whose file has that content now: the stored digest while the file keeps the stored
// stamp, else the file read again. Asks the archive as the connection sees it now (within its open
// transaction, what the transaction wrote included).
std::optional<Row> holderOf(SqlConnection& connection, const FileFingerprint& fingerprint, const QString& exceptFile);

// Finds the files whose content the archive holds already, under another name or path: by size
// first, from the stored rows read once; only for a file whose size matches a stored one are the
// contents compared (by digest when both are known, else the two files byte by byte), and a stored
// digest counts only while its file still has the stored size and time.
class SameContent
{
public:
    explicit SameContent(SqlConnection& connection);
    // The document whose file has the same content as the file at path (not the file itself);
    // nothing when there is none or the file cannot be read.
    std::optional<Row> find(const QString& path);
    // The same for a file whose fingerprint was taken already.
    std::optional<Row> find(const QString& path, const FileFingerprint& fingerprint);
    // A document added since the rows were read, so that later files are compared with it too;
    // without a digest, its file is compared with one of its size when asked.
    void add(const Row& row);
    // The digest of the file when it was read during the run.
    std::optional<QByteArray> digestRead(const QString& path) const { return m_digests.value(path); }

private:
    std::optional<Row> find(const QString& path, qint64 size, const std::optional<QByteArray>& known);

    QMultiHash<qint64, Row> m_stored; // by size
    QHash<QString, std::optional<QByteArray>> m_digests; // known during this run
};
// For tests: called with each path just before its bytes are read.
extern std::function<void(const QString& path)> beforeReading;
} // namespace FileHashes
