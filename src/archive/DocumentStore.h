#pragma once

#include "archive/FileHashes.h"

#include <QByteArray>
#include <QString>

#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTemporaryDir;
class SqlConnection;

// The document files kept in the archive itself instead of being pointed to, for archives that a
// team shares on a server: each content once, by its SHA-256 digest (as in DOCFILEHASH).
//
//   DOCFILES      DIGEST, FILESIZE, REFCOUNT (the number of documents pointing to the content)
//   DOCFILECHUNK  DIGEST, CHUNKNO (from 0), BYTES: the content in pieces of kChunkSize bytes
//   DOCFILEREF    DOCID, DIGEST, CHECKINUSER, CHECKINTIME (ms since 1970, UTC): the content a
//                 document points to and who stored it last
//   ARCHIVEPROPS  NAME, VALUE: the archive's own choices (KEEPFILES "1"/"0")
//
// A document whose file is kept has FILENAME "[archiv]/" followed by the file's own name; its
// DOCFILEHASH row holds the kept content's digest. Each change (a content stored, a document
// pointed elsewhere, a content no document points to removed) is one transaction: a program
// stopped half-way leaves the content before or after it, never a part of one.
namespace DocumentStore {
inline constexpr const char* kFilesTable = "DOCFILES";
inline constexpr const char* kChunksTable = "DOCFILECHUNK";
inline constexpr const char* kReferencesTable = "DOCFILEREF";
inline constexpr const char* kPropertiesTable = "ARCHIVEPROPS";
inline constexpr qint64 kChunkSize = 1024 * 1024;

// The FILENAME of a document whose file is kept in the archive: the mark and the file's own name.
QString markedName(const QString& ownName);
bool isMarked(const QString& fileName);
// The file's own name: what follows the mark, or the name part of a path.
QString ownName(const QString& fileName);

// Makes the tables an archive lacks; raises DbError when one cannot be made.
void ensureTables(SqlConnection& connection);
bool hasTables(SqlConnection& connection);

// Whether new documents' files are kept in the archive (off when the archive never said).
bool keepsFiles(SqlConnection& connection);
void setKeepsFiles(SqlConnection& connection, bool keep);

// The content a document points to.
struct Reference
{
    QByteArray digest;
    qint64 size = 0;
    QString user; // who stored it
    qint64 time = 0;
};
std::optional<Reference> reference(SqlConnection& connection, qint64 key);
// How many documents point to the content (0 when the archive does not hold it).
qint64 referenceCount(SqlConnection& connection, const QByteArray& digest);

// Keeps the file's content for the document, named ownName (the file's name when empty), in one
// transaction (nested in the caller's when one is open): the content once per digest, the
// document pointed to it, its FILENAME marked and its fingerprint stored, the content it pointed
// to before released. Raises IoError when the file cannot be read or changes while it is read,
// DbError when the archive refuses (nothing is changed then).
FileFingerprint storeFile(
    SqlConnection& connection, qint64 key, const QString& path, const QString& user, const QString& ownName = {});

// Writes the kept content to target: into a temporary file beside it, checked against the digest,
// then renamed, so that target is the whole content or untouched. Raises IoError or DbError.
void writeContent(SqlConnection& connection, const QByteArray& digest, const QString& target);

// The document no longer points to its kept content (within the caller's transaction: a deleted
// document, one whose file is pointed to again); the content goes when no document points to it.
void release(SqlConnection& connection, qint64 key);

// Writes the document's kept file to target and points the document to it (FILENAME) instead,
// in one transaction; the written file is removed again when the archive refuses.
void moveOut(SqlConnection& connection, qint64 key, const QString& target);

// A checked-out file brought back.
struct CheckIn
{
    enum class Outcome { Stored, Unchanged, Conflict };
    Outcome outcome = Outcome::Unchanged;
    QByteArray digest; // the document's content afterwards
    QString lastUser; // for a conflict: who stored the content since the check-out
};
// Stores the edited file as the document's content when the document still has the content it was
// checked out with (checkedOut): a new digest, the old content kept while another document points
// to it. When someone stored another content meanwhile, nothing is stored (Conflict). One
// transaction; raises as storeFile.
CheckIn checkIn(
    SqlConnection& connection, qint64 key, const QString& path, const QByteArray& checkedOut, const QString& user);

// The documents whose files are kept, in key order.
struct Entry
{
    qint64 key = 0;
    QString name; // the file's own name
    QString project;
    QByteArray digest;
};
std::vector<Entry> entries(SqlConnection& connection);

// Whether every kept content has all its pieces and they have its digest and size; the digests of
// those that do not.
std::vector<QByteArray> damagedContents(SqlConnection& connection);

// Copies of kept files for the readers that need a file on disk (the index's text conversion): each
// content written once into a temporary folder of its own under the file's own name; the folder
// goes with the object.
class ReadableCopies
{
public:
    explicit ReadableCopies(SqlConnection& connection);
    ~ReadableCopies();
    // The file to read for a document's FILENAME: a copy of a kept file (empty when it cannot be
    // written), any other name as it is.
    QString pathOf(qint64 key, const QString& fileName);

private:
    SqlConnection& m_connection;
    std::unique_ptr<QTemporaryDir> m_folder;
    QHash<QByteArray, QString> m_written; // by digest
};

// For tests: called after each piece of a content is written, in the storing transaction.
extern std::function<void(qint64 piece)> afterPieceWritten;
} // namespace DocumentStore
