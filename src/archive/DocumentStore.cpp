/*
 * Keeps document file contents inside the archive database, each content once under its SHA-256
 * digest, with a count of the documents pointing to it and its bytes split into numbered pieces of
 * kChunkSize bytes. storeFile and checkIn take the file's fingerprint first, then, in one
 * transaction, read the document's current digest, add a reference to the new content, drop the
 * old one and rewrite the document's DOCFILEREF row. addReference writes pieces only for content
 * the archive lacks and hashes them again while reading. dropReference removes the pieces once the
 * count reaches zero. writeContent, used by moveOut and ReadableCopies, reads the pieces back in
 * order and checks them before the target file appears.
 */
#include "DocumentStore.h"

#include "archive/FileNameMarks.h"
#include "platform/Errors.h"
#include "platform/db/SqlConnection.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace DocumentStore {

// Empty unless set, and then addReference skips it. When set, it runs after each piece is inserted
// inside the open transaction: a 2.5 MiB file reports pieces 0, 1 and 2.
std::function<void(qint64 piece)> afterPieceWritten;

namespace {
// The ARCHIVEPROPS name under which setKeepsFiles stores "1" or "0".
const QString kKeepFiles = QStringLiteral("KEEPFILES");

// Gives the messages below the DocumentStore translation context.
struct DocumentStoreTr
{
    Q_DECLARE_TR_FUNCTIONS(DocumentStore)
};

void createTable(SqlConnection& connection, const char* name, const QStringList& columns)
{
    // A table the connection already knows is left alone, so ensureTables can run before every
    // store. The column texts carry their own commas, so the list is only framed by the
    // parentheses.
    if (connection.hasKnownTable(QLatin1String(name)))
        return;
    connection.execute(QStringList{QStringLiteral("CREATE TABLE ") + QLatin1String(name), QStringLiteral("(")} + columns
        + QStringList{QStringLiteral(")")});
}

// The document's reference row, read within the transaction.
std::optional<QByteArray> referencedDigest(SqlConnection& connection, qint64 key)
{
    const QVariant digest = connection.scalar(QStringLiteral("SELECT DIGEST FROM DOCFILEREF WHERE DOCID = ?"), {key});
    // A null result is taken to mean that the document has no reference row.
    if (digest.isNull())
        return std::nullopt;
    return digest.toString().toLatin1();
}

// One more document points to the content; its bytes are written when the archive lacks it, read
// from the file while the digest is checked again.
void addReference(SqlConnection& connection, const QString& path, const FileFingerprint& fingerprint)
{
    const QString digest = QString::fromLatin1(fingerprint.digest);
    // The increment comes first. When a row for the digest exists, the count rises and no byte is
    // read, so one content stored for ten documents is held once, with REFCOUNT 10.
    if (connection.execute(QStringLiteral("UPDATE DOCFILES SET REFCOUNT = REFCOUNT + 1 WHERE DIGEST = ?"), {digest})
        > 0)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(DocumentStoreTr::tr("Die Datei \"%1\" kann nicht gelesen werden.").arg(path));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 total = 0;
    // An empty first read still writes an empty piece 0, so an empty file has one piece. A file of
    // exactly 2 MiB writes pieces 0 and 1; the empty third read then ends the loop before any
    // insert.
    for (qint64 piece = 0;; ++piece) {
        const QByteArray bytes = file.read(kChunkSize);
        if (file.error() != QFileDevice::NoError)
            throw IoError(DocumentStoreTr::tr("Die Datei \"%1\" kann nicht gelesen werden.").arg(path));
        if (bytes.isEmpty() && piece > 0)
            break;
        hash.addData(bytes);
        total += bytes.size();
        connection.execute(QStringLiteral("INSERT INTO DOCFILECHUNK (DIGEST, CHUNKNO, BYTES) VALUES (?, ?, ?)"),
            {digest, piece, bytes});
        if (afterPieceWritten)
            afterPieceWritten(piece);
        if (bytes.size() < kChunkSize)
            break;
    }
    // The bytes just stored must match the fingerprint taken earlier by fingerprintOf, in both
    // size and digest. When the file changed in between, the throw comes before the DOCFILES row
    // is written and the transaction is not committed.
    if (total != fingerprint.stamp.size || hash.result().toHex() != fingerprint.digest)
        throw IoError(
            DocumentStoreTr::tr("Die Datei \"%1\" wurde geändert, während sie ins Archiv übernommen wurde.").arg(path));
    // The content row is written last, with a count of 1, only after every piece has been checked.
    connection.execute(QStringLiteral("INSERT INTO DOCFILES (DIGEST, FILESIZE, REFCOUNT) VALUES (?, ?, 1)"),
        {digest, fingerprint.stamp.size});
}

// One document fewer points to the content; it goes with the last one.
void dropReference(SqlConnection& connection, const QByteArray& digest)
{
    const QString text = QString::fromLatin1(digest);
    // Decrement, then read back. A count of 2 becomes 1 and the content stays. A count of 1
    // becomes 0, and so does a missing row read as 0; either way the pieces and the row are
    // deleted.
    connection.execute(QStringLiteral("UPDATE DOCFILES SET REFCOUNT = REFCOUNT - 1 WHERE DIGEST = ?"), {text});
    if (connection.scalar(QStringLiteral("SELECT REFCOUNT FROM DOCFILES WHERE DIGEST = ?"), {text}).toLongLong() > 0)
        return;
    connection.execute(QStringLiteral("DELETE FROM DOCFILECHUNK WHERE DIGEST = ?"), {text});
    connection.execute(QStringLiteral("DELETE FROM DOCFILES WHERE DIGEST = ?"), {text});
}

std::optional<FileFingerprint> fingerprintOf(const QString& path)
{
    // The regular-file test comes first so that a missing file and an unreadable one give
    // different messages. A value is returned only when it is set, which is why callers
    // dereference it with *.
    if (!QFileInfo(path).isFile())
        throw IoError(DocumentStoreTr::tr("Die Datei \"%1\" wurde nicht gefunden.").arg(path));
    std::optional<FileFingerprint> fingerprint = FileHashes::compute(path);
    if (!fingerprint)
        throw IoError(DocumentStoreTr::tr("Die Datei \"%1\" kann nicht gelesen werden.").arg(path));
    return fingerprint;
}

// Points the document to the content (the content's reference counted already).
void pointTo(SqlConnection& connection, qint64 key, const FileFingerprint& fingerprint, const QString& user)
{
    // DOCID is the table's key, so deleting first and then inserting replaces the document's
    // single row. CHECKINTIME is in milliseconds since the epoch.
    connection.execute(QStringLiteral("DELETE FROM DOCFILEREF WHERE DOCID = ?"), {key});
    connection.execute(
        QStringLiteral("INSERT INTO DOCFILEREF (DOCID, DIGEST, CHECKINUSER, CHECKINTIME) VALUES (?, ?, ?, ?)"),
        {key, QString::fromLatin1(fingerprint.digest), user, QDateTime::currentMSecsSinceEpoch()});
    // The fingerprint row is written only where the DOCFILEHASH table exists.
    if (FileHashes::hasTable(connection))
        FileHashes::store(connection, key, fingerprint);
}
} // namespace

QString markedName(const QString& ownName)
{
    return FileNameMarks::Kept + ownName;
}

bool isMarked(const QString& fileName)
{
    return FileNameMarks::isKept(fileName);
}

QString ownName(const QString& fileName)
{
    // A marked name loses the mark. Any other name is treated as a path and keeps only its last
    // part, so "/docs/a/b.pdf" gives "b.pdf".
    return isMarked(fileName) ? fileName.mid(FileNameMarks::Kept.size()) : QFileInfo(fileName).fileName();
}

void ensureTables(SqlConnection& connection)
{
    createTable(connection, kFilesTable,
        {QStringLiteral("DIGEST TEXT(64) NOT NULL,"), QStringLiteral("FILESIZE INTEGER NOT NULL,"),
            QStringLiteral("REFCOUNT INTEGER NOT NULL,"), QStringLiteral("PRIMARY KEY (DIGEST)")});
    createTable(connection, kChunksTable,
        {QStringLiteral("DIGEST TEXT(64) NOT NULL,"), QStringLiteral("CHUNKNO INTEGER NOT NULL,"),
            QStringLiteral("BYTES IMAGE,"), QStringLiteral("PRIMARY KEY (DIGEST, CHUNKNO)")});
    createTable(connection, kReferencesTable,
        {QStringLiteral("DOCID INTEGER NOT NULL,"), QStringLiteral("DIGEST TEXT(64) NOT NULL,"),
            QStringLiteral("CHECKINUSER TEXT(50),"), QStringLiteral("CHECKINTIME INTEGER,"),
            QStringLiteral("PRIMARY KEY (DOCID)")});
    createTable(connection, kPropertiesTable,
        {QStringLiteral("NAME TEXT(50) NOT NULL,"), QStringLiteral("PROPVALUE TEXT(255),"),
            QStringLiteral("PRIMARY KEY (NAME)")});
}

bool hasTables(SqlConnection& connection)
{
    // Every reader below returns nothing, or 0, unless the connection is open and all four tables
    // exist.
    return connection.isConnected() && connection.hasKnownTable(QLatin1String(kFilesTable))
        && connection.hasKnownTable(QLatin1String(kChunksTable))
        && connection.hasKnownTable(QLatin1String(kReferencesTable))
        && connection.hasKnownTable(QLatin1String(kPropertiesTable));
}

bool keepsFiles(SqlConnection& connection)
{
    if (!hasTables(connection))
        return false;
    // Only the exact text "1" counts. A missing row reads as an empty text and so as off.
    return connection.scalar(QStringLiteral("SELECT PROPVALUE FROM ARCHIVEPROPS WHERE NAME = ?"), {kKeepFiles})
               .toString()
        == QLatin1String("1");
}

void setKeepsFiles(SqlConnection& connection, bool keep)
{
    ensureTables(connection);
    // The delete and the insert run in one transaction, so the property row is replaced in a
    // single step.
    SqlTransaction transaction(connection);
    connection.execute(QStringLiteral("DELETE FROM ARCHIVEPROPS WHERE NAME = ?"), {kKeepFiles});
    connection.execute(QStringLiteral("INSERT INTO ARCHIVEPROPS (NAME, PROPVALUE) VALUES (?, ?)"),
        {kKeepFiles, keep ? QStringLiteral("1") : QStringLiteral("0")});
    transaction.commit();
}

std::optional<Reference> reference(SqlConnection& connection, qint64 key)
{
    if (!hasTables(connection))
        return std::nullopt;
    // The LEFT JOIN still returns a reference whose content row is missing; its size then reads as
    // 0.
    auto statement = connection.prepare(QStringLiteral(
        "SELECT R.DIGEST, F.FILESIZE, R.CHECKINUSER, R.CHECKINTIME FROM DOCFILEREF R LEFT JOIN DOCFILES F ON "
        "F.DIGEST = R.DIGEST WHERE R.DOCID = ?"));
    statement->bind(1, key);
    if (!statement->step())
        return std::nullopt;
    return Reference{statement->value(0).toString().toLatin1(), statement->value(1).toLongLong(),
        statement->value(2).toString(), statement->value(3).toLongLong()};
}

qint64 referenceCount(SqlConnection& connection, const QByteArray& digest)
{
    if (!hasTables(connection))
        return 0;
    return connection
        .scalar(QStringLiteral("SELECT REFCOUNT FROM DOCFILES WHERE DIGEST = ?"), {QString::fromLatin1(digest)})
        .toLongLong();
}

FileFingerprint storeFile(
    SqlConnection& connection, qint64 key, const QString& path, const QString& user, const QString& name)
{
    ensureTables(connection);
    // The file is hashed here before the transaction, and addReference reads it again only when
    // its content is new to the archive.
    const FileFingerprint fingerprint = *fingerprintOf(path);
    SqlTransaction transaction(connection);
    const std::optional<QByteArray> before = referencedDigest(connection, key);
    // A missing earlier reference never equals a digest, so a first store always adds one. When
    // the digest is unchanged, the counts stay as they are and only the reference row and FILENAME
    // are rewritten.
    if (before != fingerprint.digest) {
        addReference(connection, path, fingerprint);
        if (before)
            dropReference(connection, *before);
    }
    pointTo(connection, key, fingerprint, user);
    // FILENAME receives the mark plus the given name, or plus the file-name part of path when no
    // name was given.
    connection.execute(QStringLiteral("UPDATE DOCUMENT SET FILENAME = ? WHERE DOCID = ?"),
        {markedName(name.isEmpty() ? QFileInfo(path).fileName() : name), key});
    transaction.commit();
    return fingerprint;
}

void writeContent(SqlConnection& connection, const QByteArray& digest, const QString& target)
{
    // A null size means the archive holds no content under this digest.
    const QVariant size = connection.scalar(
        QStringLiteral("SELECT FILESIZE FROM DOCFILES WHERE DIGEST = ?"), {QString::fromLatin1(digest)});
    if (size.isNull())
        throw IoError(DocumentStoreTr::tr("Der Inhalt \"%1\" fehlt im Archiv.").arg(QString::fromLatin1(digest)));
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QSaveFile writes to a temporary file and replaces target only on commit. An exception thrown
    // before commit leaves target as it was.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        throw IoError(DocumentStoreTr::tr("Die Datei \"%1\" kann nicht geschrieben werden (%2).")
                          .arg(target, file.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 total = 0;
    qint64 expected = 0;
    auto pieces = connection.prepareLargeResult(
        QStringLiteral("SELECT CHUNKNO, BYTES FROM DOCFILECHUNK WHERE DIGEST = ? ORDER BY CHUNKNO"));
    pieces->bind(1, QString::fromLatin1(digest));
    while (pieces->step()) {
        // The pieces must be numbered 0, 1, 2 and so on. A gap such as 0, 1, 3 stops the reading,
        // and the short total then fails the check below.
        if (pieces->value(0).toLongLong() != expected++)
            break;
        const SqlValueRef bytes = pieces->valueRef(1);
        const QByteArrayView view(bytes.data, bytes.size);
        hash.addData(view);
        total += view.size();
        if (file.write(view.data(), view.size()) != view.size())
            throw IoError(DocumentStoreTr::tr("Die Datei \"%1\" kann nicht geschrieben werden (%2).")
                              .arg(target, file.errorString()));
    }
    // Both the summed size and the hex digest of the bytes written must match what DOCFILES
    // records.
    if (total != size.toLongLong() || hash.result().toHex() != digest)
        throw IoError(DocumentStoreTr::tr("Der Inhalt der Datei \"%1\" ist im Archiv unvollständig oder beschädigt.")
                          .arg(QFileInfo(target).fileName()));
    if (!file.commit())
        throw IoError(DocumentStoreTr::tr("Die Datei \"%1\" kann nicht geschrieben werden (%2).")
                          .arg(target, file.errorString()));
}

void release(SqlConnection& connection, qint64 key)
{
    // Opens no transaction of its own. A document without a reference, or an archive without the
    // tables, is left untouched.
    if (!hasTables(connection))
        return;
    const std::optional<QByteArray> digest = referencedDigest(connection, key);
    if (!digest)
        return;
    connection.execute(QStringLiteral("DELETE FROM DOCFILEREF WHERE DOCID = ?"), {key});
    dropReference(connection, *digest);
}

void moveOut(SqlConnection& connection, qint64 key, const QString& target)
{
    const std::optional<Reference> kept = reference(connection, key);
    if (!kept)
        return;
    // The file is written before the transaction. When switching the document over then raises a
    // DxError, the written file is removed again and the error passes on.
    writeContent(connection, kept->digest, target);
    try {
        SqlTransaction transaction(connection);
        release(connection, key);
        // FILENAME becomes the plain target path, without the mark, so the document now points to
        // a file on disk.
        connection.execute(QStringLiteral("UPDATE DOCUMENT SET FILENAME = ? WHERE DOCID = ?"), {target, key});
        // The stored digest is reused, so the new file is not hashed again. The fingerprint row is
        // written only when the file's stamp can be read and the DOCFILEHASH table exists.
        if (const std::optional<FileStamp> stamp = FileHashes::stampOf(target);
            stamp && FileHashes::hasTable(connection))
            FileHashes::store(connection, key, {*stamp, kept->digest});
        transaction.commit();
    } catch (const DxError&) {
        QFile::remove(target);
        throw;
    }
}

CheckIn checkIn(
    SqlConnection& connection, qint64 key, const QString& path, const QByteArray& checkedOut, const QString& user)
{
    ensureTables(connection);
    const FileFingerprint fingerprint = *fingerprintOf(path);
    SqlTransaction transaction(connection);
    const std::optional<Reference> now = reference(connection, key);
    if (!now)
        throw IoError(DocumentStoreTr::tr("Die Datei des Dokuments %1 wird nicht im Archiv aufbewahrt.").arg(key));
    // Someone stored content after the checkout. If it matches the edited file, the result is
    // Unchanged; otherwise it is a Conflict naming that user. Nothing has been written before
    // these early returns.
    if (now->digest != checkedOut) {
        if (now->digest == fingerprint.digest)
            return {CheckIn::Outcome::Unchanged, now->digest, {}};
        return {CheckIn::Outcome::Conflict, now->digest, now->user};
    }
    if (fingerprint.digest == now->digest)
        return {CheckIn::Outcome::Unchanged, now->digest, {}};
    // A new digest: the new content is added before the old one is dropped. The old content
    // disappears only when no other document still points to it.
    addReference(connection, path, fingerprint);
    dropReference(connection, now->digest);
    pointTo(connection, key, fingerprint, user);
    transaction.commit();
    return {CheckIn::Outcome::Stored, fingerprint.digest, {}};
}

std::vector<Entry> entries(SqlConnection& connection)
{
    std::vector<Entry> result;
    if (!hasTables(connection))
        return result;
    // The inner join leaves out references whose DOCUMENT row is gone, and names are passed
    // through ownName so the mark is removed.
    auto statement = connection.prepareLargeResult(
        QStringLiteral("SELECT R.DOCID, D.FILENAME, D.PROJECT, R.DIGEST FROM DOCFILEREF R, DOCUMENT D WHERE "
                       "D.DOCID = R.DOCID ORDER BY R.DOCID"));
    while (statement->step())
        result.push_back({statement->value(0).toLongLong(), ownName(statement->value(1).toString()),
            statement->value(2).toString(), statement->value(3).toString().toLatin1()});
    return result;
}

std::vector<QByteArray> damagedContents(SqlConnection& connection)
{
    std::vector<QByteArray> damaged;
    if (!hasTables(connection))
        return damaged;
    std::vector<std::pair<QByteArray, qint64>> contents;
    // All digests and sizes are read into memory first, and each content's pieces are then queried
    // separately.
    auto files = connection.prepare(QStringLiteral("SELECT DIGEST, FILESIZE FROM DOCFILES ORDER BY DIGEST"));
    while (files->step())
        contents.emplace_back(files->value(0).toString().toLatin1(), files->value(1).toLongLong());
    for (const auto& [digest, size] : contents) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 total = 0;
        qint64 expected = 0;
        bool inOrder = true;
        auto pieces = connection.prepareLargeResult(
            QStringLiteral("SELECT CHUNKNO, BYTES FROM DOCFILECHUNK WHERE DIGEST = ? ORDER BY CHUNKNO"));
        pieces->bind(1, QString::fromLatin1(digest));
        while (pieces->step()) {
            // Unlike writeContent, a gap in the numbering does not stop the reading; it only marks
            // the content as damaged. A content with no pieces passes only if its size is 0 and
            // its digest is that of no bytes.
            inOrder = inOrder && pieces->value(0).toLongLong() == expected++;
            const SqlValueRef bytes = pieces->valueRef(1);
            hash.addData(QByteArrayView(bytes.data, bytes.size));
            total += bytes.size;
        }
        if (!inOrder || total != size || hash.result().toHex() != digest)
            damaged.push_back(digest);
    }
    return damaged;
}

ReadableCopies::ReadableCopies(SqlConnection& connection)
    : m_connection(connection)
{
}

ReadableCopies::~ReadableCopies() = default;

QString ReadableCopies::pathOf(qint64 key, const QString& fileName)
{
    // A name without the mark is returned unchanged. A marked one is written out once per digest
    // and then served from m_written, so two documents with the same content share one copy.
    if (!isMarked(fileName))
        return fileName;
    try {
        const std::optional<Reference> kept = reference(m_connection, key);
        if (!kept)
            return {};
        if (const auto found = m_written.constFind(kept->digest); found != m_written.constEnd())
            return *found;
        // The temporary folder is made on first need. Each content gets a subfolder named by its
        // digest, so equal file names with different contents do not collide.
        if (!m_folder)
            m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/doxarel-kept-XXXXXX"));
        if (!m_folder->isValid())
            return {};
        const QString path = m_folder->path() + QLatin1Char('/') + QString::fromLatin1(kept->digest) + QLatin1Char('/')
            + QFileInfo(ownName(fileName)).fileName();
        writeContent(m_connection, kept->digest, path);
        m_written.insert(kept->digest, path);
        return path;
    } catch (const DxError&) {
        return {};
    }
}

} // namespace DocumentStore
