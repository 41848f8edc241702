/*
 * Checks the kept-file operations against a real archive: exporting kept files into a folder tree,
 * check-out and check-in by two users who edit the same file, moving every file into and out of
 * the archive, and how kept files count in the maintenance's missing-file check. Each test opens a
 * fresh archive in SetUp. add creates a document whose file lies in a folder of its own and can
 * store that file in the archive. fileName reads back the FILENAME column, which the operations
 * rewrite.
 */
#include "documents/KeptFiles.h"
#include "MaintenanceFixture.h"
#include "archive/DocumentStore.h"

#include <QCryptographicHash>
#include <QDir>

using namespace MaintenanceTesting;

namespace {
// Hex form of the SHA-256 digest. This is the same form the tests compare with the digests that
// check-outs, the document store and FileHashes report.
QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

class KeptFilesTest : public ArchiveTest
{
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        // The archive fixture creates A.dva under the test home from the program folder's
        // templates if it does not exist yet.
        a = archive(QStringLiteral("A.dva"));
    }
    // The archive's document connection, which every SQL statement and KeptFiles call here uses.
    SqlConnection& db() { return a->dm->AdoConnectDoc; }

    // A document pointing to a new file of that content; kept in the archive when asked.
    qint64 add(const QString& file, const QByteArray& bytes, const QString& project = {}, bool keep = true)
    {
        // Keys start at 1 and rise within a test, so each file lies in its own files/<key>/
        // folder. Several documents can then share one file name without overwriting each other.
        const qint64 key = ++lastKey;
        const QString path = TestEnv::writeFile(QStringLiteral("files/%1/").arg(key) + file, bytes);
        a->dm->AdoQueryDoc.close();
        // Every document gets the application .pdf, whatever its file's extension, and an empty
        // project unless one is passed.
        db().execute(
            QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, FILENAME, PROJECT) VALUES (?, ?, ?, ?, ?)"),
            {key, QStringLiteral(".pdf"), file, path, project});
        // Only with keep set is the file stored in the archive. Otherwise the document only links
        // to the file on disk, which the move-in and missing-link tests need.
        if (keep)
            DocumentStore::storeFile(db(), key, path, QStringLiteral("anna"));
        return key;
    }
    QString fileName(qint64 key)
    {
        return db().scalar(QStringLiteral("SELECT FILENAME FROM DOCUMENT WHERE DOCID = ?"), {key}).toString();
    }

    std::unique_ptr<Archive> a;
    qint64 lastKey = 0;
};
} // namespace

TEST_F(KeptFilesTest, ExportWritesEveryKeptFileBelowItsProjectAndOverwritesNothing)
{
    // Two documents with the same file name share a project, one has no project and one is not
    // kept. Only the three kept ones are exported.
    add(QStringLiteral("Brief.pdf"), "Meier 1", QStringLiteral("Kunden\\Meier"));
    add(QStringLiteral("Brief.pdf"), "Meier 2", QStringLiteral("Kunden\\Meier"));
    add(QStringLiteral("Brief.pdf"), "ohne Projekt");
    add(QStringLiteral("Plan.pdf"), "nicht aufbewahrt", {}, false);
    const QString out = TestEnv::makeFolder(QStringLiteral("export"));
    // A file already sits in the export folder under the name of the document without a project,
    // so that document must be written under a new name.
    TestEnv::writeFile(out + QStringLiteral("Brief.pdf"), "schon da");

    RecordingProgress progress;
    const std::vector<KeptFiles::Outcome> outcomes = KeptFiles::exportAll(db(), out, &progress);
    // The unkept document gives no outcome, and the progress maximum is the number of kept files.
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(progress.maximum, 3);
    // Backslashes in the project become folders. The second file of one name in a folder gets 1
    // before its extension. The file that was already there keeps its content.
    const std::map<QString, QByteArray> expected{{QStringLiteral("Kunden/Meier/Brief.pdf"), "Meier 1"},
        {QStringLiteral("Kunden/Meier/Brief1.pdf"), "Meier 2"}, {QStringLiteral("Brief1.pdf"), "ohne Projekt"},
        {QStringLiteral("Brief.pdf"), "schon da"}};
    for (const auto& [relative, bytes] : expected)
        EXPECT_EQ(sha256Hex(TestEnv::readFile(out + relative)), sha256Hex(bytes)) << relative.toStdString();
    for (const KeptFiles::Outcome& outcome : outcomes)
        EXPECT_TRUE(outcome.failure.isEmpty()) << outcome.failure.toStdString();

    // A second export into the same folder finds the files there and writes no copies.
    KeptFiles::exportAll(db(), out);
    // Only Brief.pdf and Brief1.pdf remain in the project folder after the second run.
    EXPECT_EQ(QDir(out + QStringLiteral("Kunden/Meier")).entryList(QDir::Files).size(), 2);
}

TEST_F(KeptFilesTest, TheSecondOfTwoEditsOfTheSameFileIsRefusedAndKeptBesideIt)
{
    const qint64 key = add(QStringLiteral("Akte.pdf"), "Fassung 1");
    const QString annasFolder = TestEnv::makeFolder(QStringLiteral("cache-anna"));
    const QString bertsFolder = TestEnv::makeFolder(QStringLiteral("cache-bert"));
    // Both users check out the same stored version into separate cache folders, and the local file
    // keeps the document's name.
    const KeptFiles::CheckOut annas = KeptFiles::checkOut(db(), key, annasFolder);
    const KeptFiles::CheckOut berts = KeptFiles::checkOut(db(), key, bertsFolder);
    EXPECT_EQ(QFileInfo(annas.path).fileName(), QStringLiteral("Akte.pdf"));
    EXPECT_EQ(TestEnv::readFile(annas.path), "Fassung 1");

    // The second user edits and checks in first, so the stored version moves on and the first
    // user's check-out is based on an older version.
    TestEnv::writeFile(berts.path, "Fassung von Bert");
    EXPECT_EQ(KeptFiles::checkIn(db(), *KeptFiles::checkedOut(bertsFolder, key), QStringLiteral("bert")).kind,
        KeptFiles::CheckInResult::Kind::Stored);

    // Anna's edit, not checked in yet, is not overwritten by checking out again.
    TestEnv::writeFile(annas.path, "Fassung von Anna");
    // Checking out again over a locally edited file still reports the digest of version 1, the
    // version the edit was based on, not the archive's newer one.
    EXPECT_EQ(KeptFiles::checkOut(db(), key, annasFolder).digest, sha256Hex("Fassung 1"));
    EXPECT_EQ(TestEnv::readFile(annas.path), "Fassung von Anna");

    // A check-in from an outdated base is refused. The local edit is saved beside the file as a
    // copy whose name carries the user, the local file is replaced by the archive's current
    // version, and the result names who stored last.
    const KeptFiles::CheckInResult refused
        = KeptFiles::checkIn(db(), *KeptFiles::checkedOut(annasFolder, key), QStringLiteral("anna"));
    EXPECT_EQ(refused.kind, KeptFiles::CheckInResult::Kind::Refused);
    EXPECT_EQ(refused.lastUser, QStringLiteral("bert"));
    EXPECT_EQ(QFileInfo(refused.copy).fileName(), QStringLiteral("Akte (Kopie von anna).pdf"));
    EXPECT_EQ(TestEnv::readFile(refused.copy), "Fassung von Anna");
    EXPECT_EQ(TestEnv::readFile(annas.path), "Fassung von Bert");
    // refusedText builds the message for the user, and that message names the last user.
    EXPECT_TRUE(KeptFiles::refusedText(QStringLiteral("Akte.pdf"), refused).contains(QStringLiteral("bert")));

    // The archive's content is Bert's; Anna's check-out now follows it.
    EXPECT_EQ(DocumentStore::reference(db(), key)->digest, sha256Hex("Fassung von Bert"));
    EXPECT_EQ(KeptFiles::checkedOut(annasFolder, key)->digest, sha256Hex("Fassung von Bert"));
    // The local file now equals the stored version, so the next check-in is Unchanged rather than
    // Stored or Refused.
    EXPECT_EQ(KeptFiles::checkIn(db(), *KeptFiles::checkedOut(annasFolder, key), QStringLiteral("anna")).kind,
        KeptFiles::CheckInResult::Kind::Unchanged);
}

TEST_F(KeptFilesTest, TheFilesOfAnArchiveMoveInAndOutAgain)
{
    // None of the three files is kept yet. The third is deleted from disk so that moving in has to
    // skip it.
    const qint64 first = add(QStringLiteral("Angebot.pdf"), "Angebot", QStringLiteral("Verkauf"), false);
    const qint64 second = add(QStringLiteral("Bild.png"), "Bild", {}, false);
    const qint64 missing = add(QStringLiteral("Weg.pdf"), "weg", {}, false);
    QFile::remove(fileName(missing));
    const QString missingFile = fileName(missing);

    // Only the two documents whose files exist give outcomes. Afterwards the archive reports that
    // it keeps files, and a moved document's FILENAME becomes the marked form of its name.
    const std::vector<KeptFiles::Outcome> in = KeptFiles::moveAllIn(db(), QStringLiteral("anna"));
    ASSERT_EQ(in.size(), 2u);
    EXPECT_TRUE(DocumentStore::keepsFiles(db()));
    EXPECT_EQ(fileName(first), DocumentStore::markedName(QStringLiteral("Angebot.pdf")));
    // The skipped document's FILENAME is left as it was.
    EXPECT_EQ(fileName(missing), missingFile);

    const QString out = TestEnv::makeFolder(QStringLiteral("ausgelagert"));
    // Moving out writes each file below the folder and its project path and points FILENAME there.
    // It also empties DOCFILES and keeps the stored digest in FileHashes.
    const std::vector<KeptFiles::Outcome> back = KeptFiles::moveAllOut(db(), out);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_FALSE(DocumentStore::keepsFiles(db()));
    EXPECT_EQ(fileName(first), out + QStringLiteral("Verkauf/Angebot.pdf"));
    // The file of the document without a project is read back through its rewritten FILENAME.
    EXPECT_EQ(TestEnv::readFile(fileName(second)), "Bild");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DOCFILES")), 0);
    EXPECT_EQ(FileHashes::stored(db(), first)->digest, sha256Hex("Angebot"));
}

TEST_F(KeptFilesTest, AKeptFileIsNoMissingLinkForTheMaintenance)
{
    const qint64 kept = add(QStringLiteral("Akte.pdf"), "Akte");
    const qint64 gone = add(QStringLiteral("Weg.pdf"), "Weg", {}, false);
    // The kept document's original file is deleted through the path it was written to, not through
    // FILENAME.
    QFile::remove(TestEnv::home() + QStringLiteral("files/%1/Akte.pdf").arg(kept));
    QFile::remove(fileName(gone));
    // Reselecting makes the maintenance see the current rows.
    a->query->RunSelect({});
    // Only the unkept document is reported, although the kept one's original file is gone as well.
    EXPECT_EQ(a->maintenance->CheckDocumentFiles().invalid, QList<qint64>{gone});
    // A search in an empty folder lists just the unkept document, so relinking also leaves kept
    // files out.
    const RelinkResult relinked
        = a->maintenance->RelinkMissingFiles({TestEnv::makeFolder(QStringLiteral("leer"))}, RelinkChoice::List);
    ASSERT_EQ(relinked.missing.size(), 1);
    EXPECT_EQ(relinked.missing.front().key, gone);
}
