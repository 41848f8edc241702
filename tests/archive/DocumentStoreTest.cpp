/*
 * Tests DocumentStore against both archive engines: each content is kept once as pieces, documents
 * point to it, and a content goes when no document points to it any more. The fixture creates and
 * opens a new archive for each engine and adds DOCUMENT rows with rising keys. Tests store and
 * check in files, then check the rows of DOCFILES, DOCFILECHUNK and DOCFILEREF and read the stored
 * bytes back. Two tests use the static afterPieceWritten hook to change the file or stop the
 * server between pieces, and they clear it again afterwards. One test forks child processes that
 * check in over their own connections and kills them at random moments.
 */
#include "archive/DocumentStore.h"
#include "ArchiveFixture.h"
#include "TestCluster.h"
#include "archive/ArchiveSchema.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "platform/Errors.h"
#include "platform/db/SqlConnection.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Returns the lowercase hex SHA-256 digest, the form the tests compare with stored digests and
// with referenceCount keys.
QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Content of several pieces, different for each seed.
QByteArray content(int seed, qint64 size = DocumentStore::kChunkSize * 5 / 2)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed * 7 + i / 4096) % 251);
    return bytes;
}

class DocumentStoreTest : public ArchiveFixture, public testing::WithParamInterface<ArchiveEngine>
{
protected:
    void SetUp() override
    {
        // This runs before the fixture's own set-up, so a run skipped for a missing server creates
        // no archive.
        DOXAREL_SKIP_WITHOUT_SERVER(GetParam());
        ArchiveFixture::SetUp();
        path = TestEnv::archiveName(GetParam(), QStringLiteral("A.dva"));
        ArchiveSchema(*dm).CreateArchive(path);
        openArchive(path);
    }

    SqlConnection& db() { return dm->AdoConnectDoc; }
    QVariant scalar(const QString& sql, const QVariantList& parameters = {}) { return db().scalar(sql, parameters); }

    qint64 addDocument(const QString& file, const QString& project = {})
    {
        // Keys start at 1 and rise with each call, so they stay unique for the whole test, even
        // across loop rounds that never delete DOCUMENT rows.
        const qint64 key = ++lastKey;
        db().execute(
            QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, FILENAME, PROJECT) VALUES (?, ?, ?, ?, ?)"),
            {key, QStringLiteral(".pdf"), QStringLiteral("Dokument %1").arg(key), file, project});
        return key;
    }

    QString fileWith(const QString& name, const QByteArray& bytes) { return TestEnv::writeFile(name, bytes); }

    // Gives empty bytes when the document has no reference. Otherwise it writes the content under
    // the reference's digest to out/<key>.bin and reads that file back, so the stored pieces
    // themselves are compared.
    QByteArray keptBytes(qint64 key)
    {
        const std::optional<DocumentStore::Reference> kept = DocumentStore::reference(db(), key);
        if (!kept)
            return {};
        const QString out = TestEnv::home() + QStringLiteral("out/%1.bin").arg(key);
        DocumentStore::writeContent(db(), kept->digest, out);
        return TestEnv::readFile(out);
    }

    void removeDocument(qint64 key)
    {
        // An unfiltered select loads every document, so LocateDocument can find any key before the
        // record is removed through the query.
        DocumentQuery(*dm).RunSelect(QString());
        ASSERT_TRUE(dm->Records().LocateDocument(key));
        dm->AdoQueryDoc.remove();
    }

    QString path;
    qint64 lastKey = 0;
};
} // namespace

// Two documents with the same bytes share one DOCFILES row and its three pieces, and the reference
// count is 2. Removing one document drops the count to 1. Removing the second clears all three
// storage tables.
TEST_P(DocumentStoreTest, AContentIsKeptOnceWhileDocumentsPointToItAndGoesWithTheLast)
{
    const QByteArray bytes = content(1);
    const qint64 first = addDocument(fileWith(QStringLiteral("Rechnung.pdf"), bytes));
    const qint64 second = addDocument(fileWith(QStringLiteral("Kopie.pdf"), bytes));
    DocumentStore::storeFile(db(), first, TestEnv::home() + QStringLiteral("Rechnung.pdf"), QStringLiteral("anna"));
    DocumentStore::storeFile(db(), second, TestEnv::home() + QStringLiteral("Kopie.pdf"), QStringLiteral("bert"));

    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCFILES")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCFILECHUNK")), 3);
    EXPECT_EQ(DocumentStore::referenceCount(db(), sha256Hex(bytes)), 2);
    // A stored document's FILENAME is replaced by the marked form of its plain name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FILENAME FROM DOCUMENT WHERE DOCID = ?"), {first}).toString(),
        DocumentStore::markedName(QStringLiteral("Rechnung.pdf")));
    EXPECT_EQ(FileHashes::stored(db(), second)->digest, sha256Hex(bytes));
    EXPECT_EQ(DocumentStore::reference(db(), second)->user, QStringLiteral("bert"));
    EXPECT_EQ(keptBytes(first), bytes);

    removeDocument(first);
    EXPECT_EQ(DocumentStore::referenceCount(db(), sha256Hex(bytes)), 1);
    EXPECT_EQ(keptBytes(second), bytes);
    removeDocument(second);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCFILES")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCFILECHUNK")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCFILEREF")), 0);
}

TEST_P(DocumentStoreTest, ACheckInStoresANewContentOnlyOverTheOneCheckedOut)
{
    const QByteArray original = content(1, 1000);
    const QByteArray edited = content(2, 1000);
    struct Case
    {
        const char* name;
        bool sharedWithOther; // a second document points to the original content
        bool storedMeanwhile; // another user checked in since the check-out
        QByteArray checkedIn;
        DocumentStore::CheckIn::Outcome outcome;
        QByteArray contentAfter;
        qint64 originalCountAfter; // documents pointing to the original content
    };
    using Outcome = DocumentStore::CheckIn::Outcome;
    const QByteArray other = content(3, 1000);
    // Each row gives the setup, the file checked in, the outcome, the content afterwards and how
    // many documents still point to the original. For example, in "someone else first" a third
    // user replaced the original with other. The check-in based on the original digest then ends
    // in Conflict, other stays, and the original has no references left.
    const Case cases[] = {
        {"unchanged", false, false, original, Outcome::Unchanged, original, 1},
        {"edited, original gone", false, false, edited, Outcome::Stored, edited, 0},
        {"edited, original kept for another", true, false, edited, Outcome::Stored, edited, 1},
        {"someone else first", false, true, edited, Outcome::Conflict, other, 0},
        {"someone else stored the same", false, true, other, Outcome::Unchanged, other, 0},
    };
    // Each round adds its own documents, and all three storage tables are emptied at the end, so
    // the counts of the next round start from nothing.
    for (const Case& c : cases) {
        const QString source = fileWith(QStringLiteral("orig.pdf"), original);
        const qint64 key = addDocument(source);
        DocumentStore::storeFile(db(), key, source, QStringLiteral("anna"));
        // The second document gets the same original content, so it keeps the original alive after
        // a Stored check-in (count 1 instead of 0).
        if (c.sharedWithOther)
            DocumentStore::storeFile(db(), addDocument(source), source, QStringLiteral("anna"));
        if (c.storedMeanwhile) {
            const QString theirs = fileWith(QStringLiteral("theirs.pdf"), other);
            ASSERT_EQ(DocumentStore::checkIn(db(), key, theirs, sha256Hex(original), QStringLiteral("carla")).outcome,
                Outcome::Stored);
        }
        const QString mine = fileWith(QStringLiteral("mine/orig.pdf"), c.checkedIn);
        const DocumentStore::CheckIn result
            = DocumentStore::checkIn(db(), key, mine, sha256Hex(original), QStringLiteral("bert"));
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        // Only a conflict names the user whose check-in came first; the other outcomes leave
        // lastUser empty.
        EXPECT_EQ(result.lastUser, c.outcome == Outcome::Conflict ? QStringLiteral("carla") : QString()) << c.name;
        EXPECT_EQ(keptBytes(key), c.contentAfter) << c.name;
        EXPECT_EQ(DocumentStore::referenceCount(db(), sha256Hex(original)), c.originalCountAfter) << c.name;
        EXPECT_TRUE(DocumentStore::damagedContents(db()).empty()) << c.name;
        db().execute(QStringLiteral("DELETE FROM DOCFILEREF"));
        db().execute(QStringLiteral("DELETE FROM DOCFILES"));
        db().execute(QStringLiteral("DELETE FROM DOCFILECHUNK"));
    }
}

TEST_P(DocumentStoreTest, TheChoiceToKeepFilesIsTheArchivesOwnAndOlderArchivesGetTheTables)
{
    // On for a new server archive, off for a new file archive.
    EXPECT_EQ(DocumentStore::keepsFiles(db()), GetParam() == ArchiveEngine::Server);
    DocumentStore::setKeepsFiles(db(), GetParam() != ArchiveEngine::Server);
    openArchive(path);
    EXPECT_EQ(DocumentStore::keepsFiles(db()), GetParam() != ArchiveEngine::Server);

    // Dropping the storage tables and ARCHIVEPROPS leaves an archive as older ones were. Reopening
    // must create the tables again, with keeping files off for either engine.
    for (const char* table : {"DOCFILES", "DOCFILECHUNK", "DOCFILEREF", "ARCHIVEPROPS"})
        db().execute(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    openArchive(path);
    EXPECT_TRUE(DocumentStore::hasTables(db()));
    EXPECT_FALSE(DocumentStore::keepsFiles(db()));
}

TEST_P(DocumentStoreTest, AFileThatCannotBeStoredLeavesTheArchiveAsItWas)
{
    const QByteArray bytes = content(4);
    const QString file = fileWith(QStringLiteral("Plan.pdf"), bytes);
    const qint64 key = addDocument(file);
    // The file changes while its pieces are written.
    DocumentStore::afterPieceWritten = [&](qint64 piece) {
        if (piece == 1)
            TestEnv::writeFile(QStringLiteral("Plan.pdf"), content(5));
    };
    // The guard clears the static hook even if an expectation leaves the test early, so later
    // tests are not disturbed.
    auto reset = qScopeGuard([] { DocumentStore::afterPieceWritten = nullptr; });
    EXPECT_THROW(DocumentStore::storeFile(db(), key, file, QStringLiteral("anna")), IoError);
    DocumentStore::afterPieceWritten = nullptr;
    // A missing source also throws IoError. The checks below show that neither failure left pieces
    // or references behind, and that FILENAME keeps its unmarked path.
    EXPECT_THROW(DocumentStore::storeFile(db(), key, file + QStringLiteral(".fehlt"), QStringLiteral("anna")), IoError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCFILECHUNK")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCFILEREF")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FILENAME FROM DOCUMENT")).toString(), file);
}

TEST_P(DocumentStoreTest, AUserWithoutTheRightToWriteIsToldAndNothingChanges)
{
    const QString source = fileWith(QStringLiteral("Vertrag.pdf"), content(6, 5000));
    const qint64 key = addDocument(source);
    const FileFingerprint stored = DocumentStore::storeFile(db(), key, source, QStringLiteral("anna"));
    const QString edited = fileWith(QStringLiteral("edit/Vertrag.pdf"), content(7, 5000));

    // A second connection without write access: the server engine sets its session to read-only
    // transactions, the file engine opens the archive read-only.
    SqlConnection reader;
    if (GetParam() == ArchiveEngine::Server) {
        reader.open(path);
        reader.execute(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
    } else {
        reader.openReadOnly(path);
    }
    try {
        DocumentStore::checkIn(reader, key, edited, stored.digest, QStringLiteral("bert"));
        ADD_FAILURE() << "checked in without the right to write";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Das Archiv darf nicht geändert werden")))
            << error.message().toStdString();
    }
    // The main connection still sees the first content, so the refused check-in changed nothing.
    EXPECT_EQ(DocumentStore::reference(db(), key)->digest, stored.digest);
    EXPECT_EQ(keptBytes(key), content(6, 5000));
}

// A check-in killed at any moment leaves the content before or after it, whole.
TEST_P(DocumentStoreTest, AKilledCheckInLeavesTheOldOrTheNewContentNeverABrokenOne)
{
    const QString source = fileWith(QStringLiteral("Akte.pdf"), content(10));
    const qint64 key = addDocument(source);
    DocumentStore::storeFile(db(), key, source, QStringLiteral("anna"));
    // The parent closes its connection before forking, so the children do not inherit an open one
    // and each opens its own.
    db().close();

    // The check-in of a new content by a child process with its own connection.
    auto checkInByChild = [&](const QByteArray& current, const QString& edited) {
        // The child leaves only through _exit: 0 after a finished check-in, 3 after any exception.
        // This keeps it from running the parent's test code or exit handlers.
        const pid_t child = ::fork();
        if (child == 0) {
            // The child never returns into the test.
            try {
                SqlConnection own;
                own.open(path);
                // Sleeping 2 ms after each piece makes a check-in last long enough for a kill to
                // land inside it.
                DocumentStore::afterPieceWritten = [](qint64) { ::usleep(2000); };
                DocumentStore::checkIn(own, key, edited, current, QStringLiteral("bert"));
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        return child;
    };
    auto currentDigest = [&] {
        SqlConnection connection;
        connection.open(path);
        return DocumentStore::reference(connection, key)->digest;
    };

    // How long a whole check-in takes, so that the kills fall anywhere in one.
    QElapsedTimer clock;
    clock.start();
    const pid_t whole = checkInByChild(currentDigest(), fileWith(QStringLiteral("edit/Akte.pdf"), content(99)));
    ASSERT_GT(whole, 0);
    int status = 0;
    ::waitpid(whole, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The span of one whole check-in, in microseconds, which is the unit usleep takes below.
    const qint64 span = clock.nsecsElapsed() / 1000;
    ASSERT_EQ(currentDigest(), sha256Hex(content(99)));

    // A fixed seed makes the kill moments the same on every run.
    QRandomGenerator random(4711);
    int old = 0;
    int changed = 0;
    for (int round = 0; round < 20; ++round) {
        const QByteArray current = currentDigest();
        const QByteArray next = content(100 + round);
        const pid_t child = checkInByChild(current, fileWith(QStringLiteral("edit/Akte.pdf"), next));
        ASSERT_GT(child, 0);
        ::usleep(useconds_t(random.bounded(span * 5 / 4)));
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);

        SqlConnection after;
        after.open(path);
        const QByteArray now = DocumentStore::reference(after, key)->digest;
        // After the kill the document points either to the content before or to the new one, never
        // to anything else.
        EXPECT_TRUE(now == current || now == sha256Hex(next)) << round;
        (now == current ? old : changed) += 1;
        EXPECT_TRUE(DocumentStore::damagedContents(after).empty()) << round;
        // Exactly one content remains, and every piece belongs to it, so no pieces of the other
        // content are left over.
        EXPECT_EQ(after.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCFILES")), 1) << round;
        EXPECT_EQ(after.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCFILECHUNK WHERE DIGEST <> ?"),
                      {QString::fromLatin1(now)}),
            0)
            << round;
    }
    // Records how the kills split between old and new content, for the test report.
    RecordProperty("kept old", old);
    RecordProperty("stored new", changed);
}

// The server stopped while a file is stored: nothing of it is kept, and it is stored whole afterwards.
TEST(DocumentStoreServerStop, AFileBeingStoredWhenTheServerStopsLeavesNothingOfIt)
{
    // Skips when no server address is configured, since the test starts and crashes its own
    // cluster.
    if (TestEnv::serverAddress().isEmpty())
        GTEST_SKIP() << "Kein Datenbankserver: DOXAREL_TEST_SERVER ist nicht gesetzt (scripts/test.sh startet einen)";
    TestCluster cluster;
    QString problem;
    ASSERT_TRUE(cluster.start(problem)) << problem.toStdString();
    const QString archive = cluster.database(QStringLiteral("kept"));
    const QString file = TestEnv::writeFile(QStringLiteral("stop/Gross.pdf"), content(20));
    {
        SqlConnection db;
        db.create(archive);
        // A minimal DOCUMENT table with only DOCID and FILENAME; ensureTables then adds the
        // storage tables to it.
        db.execute(
            QStringLiteral("CREATE TABLE DOCUMENT (DOCID INTEGER NOT NULL, FILENAME TEXT(255), PRIMARY KEY (DOCID))"));
        db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, FILENAME) VALUES (1, ?)"), {file});
        DocumentStore::ensureTables(db);
        // The cluster is crashed after piece 1 is written, so storeFile meets a lost connection
        // and throws DbError.
        DocumentStore::afterPieceWritten = [&](qint64 piece) {
            if (piece == 1)
                ASSERT_TRUE(cluster.crash(problem)) << problem.toStdString();
        };
        auto reset = qScopeGuard([] { DocumentStore::afterPieceWritten = nullptr; });
        EXPECT_THROW(DocumentStore::storeFile(db, 1, file, QStringLiteral("anna")), DbError);
    }
    // The inner block has closed the first connection before the restart. The restarted server
    // must hold no rows of the interrupted store and the unchanged FILENAME, and the same file
    // must then store whole.
    ASSERT_TRUE(cluster.restart(problem)) << problem.toStdString();
    SqlConnection db;
    db.open(archive);
    for (const char* table : {"DOCFILES", "DOCFILECHUNK", "DOCFILEREF"})
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)), 0) << table;
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT FILENAME FROM DOCUMENT")).toString(), file);
    DocumentStore::storeFile(db, 1, file, QStringLiteral("anna"));
    EXPECT_TRUE(DocumentStore::damagedContents(db).empty());
    EXPECT_EQ(DocumentStore::reference(db, 1)->digest, sha256Hex(content(20)));
}

// Each TEST_P runs once for the file engine and once for the server engine, named by engineLabel.
INSTANTIATE_TEST_SUITE_P(
    Engines, DocumentStoreTest, testing::Values(ArchiveEngine::File, ArchiveEngine::Server), engineLabel);
