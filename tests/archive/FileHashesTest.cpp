/*
 * Tests FileHashes: a fingerprint is the SHA-256 digest of a whole file together with its stamp.
 * No fingerprint is given for a folder, for a missing file, or for a file the beforeReading hook
 * changes during the read. Stored fingerprints are one per document: a new one replaces the old,
 * and only those of existing documents are listed.
 */
#include "archive/FileHashes.h"
#include "ArchiveFixture.h"
#include "archive/ArchiveSchema.h"

#include <QCryptographicHash>
#include <QFile>
#include <QScopeGuard>

namespace {
QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}
} // namespace

TEST(FileHashes, AFingerprintIsTheDigestOfTheWholeFileReadInPieces)
{
    const QString path = TestEnv::home() + QStringLiteral("large.bin");
    QByteArray content;
    // Each entry is a letter followed by its number, giving about two megabytes of content.
    for (int i = 0; i < 300'000; ++i)
        content += char('a' + i % 26) + QByteArray::number(i);
    TestEnv::writeFile(path, content);
    const std::optional<FileFingerprint> read = FileHashes::compute(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->digest, sha256Hex(content));
    EXPECT_EQ(read->stamp, FileHashes::stampOf(path));
    EXPECT_EQ(read->stamp.size, content.size());
    // ofBytes with the same stamp must give a fingerprint equal to the one read from the file.
    EXPECT_EQ(*read, FileHashes::ofBytes(content, read->stamp));
    EXPECT_EQ(FileHashes::compute(TestEnv::home()), std::nullopt); // a folder
    EXPECT_EQ(FileHashes::compute(TestEnv::home() + QStringLiteral("missing")), std::nullopt);
}

TEST(FileHashes, AFileThatVanishesOrChangesWhileReadHasNoFingerprint)
{
    const QString path = TestEnv::home() + QStringLiteral("moving.txt");
    auto reset = qScopeGuard([] { FileHashes::beforeReading = nullptr; });
    struct Case
    {
        const char* name;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"vanished", [&] { QFile::remove(path); }},
        {"emptied", [&] { TestEnv::writeFile(path, QByteArray()); }},
        {"longer", [&] { TestEnv::writeFile(path, "Inhalt und mehr"); }},
    };
    for (const Case& c : cases) {
        TestEnv::writeFile(path, "Inhalt");
        // The hook runs after compute has started but before it reads. Each case removes, empties
        // or lengthens the file then, and the result must be no fingerprint.
        FileHashes::beforeReading = [&](const QString&) { c.meanwhile(); };
        EXPECT_EQ(FileHashes::compute(path), std::nullopt) << c.name;
    }
}

using FileHashesTable = ArchiveFixture;

TEST_F(FileHashesTable, StoredFingerprintsReplaceEachOtherAndGoWithTheirDocument)
{
    const QString path = TestEnv::home() + QStringLiteral("A.dva");
    ArchiveSchema(*dm).CreateArchive(path);
    openArchive(path);
    SqlConnection& db = dm->AdoConnectDoc;
    db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, FILENAME) VALUES (7, '.txt', '/a.txt')"));
    const FileFingerprint first{{5, 1000}, QByteArray(64, 'a')};
    const FileFingerprint second{{6, 2000}, QByteArray(64, 'b')};
    FileHashes::store(db, 7, first);
    FileHashes::store(db, 7, second);
    // Document 8 does not exist, so its stored fingerprint is left out of allRows, which gives one
    // row only.
    FileHashes::store(db, 8, first); // its document is gone: no row of allRows
    EXPECT_EQ(FileHashes::stored(db, 7), second);
    const std::vector<FileHashes::Row> rows = FileHashes::allRows(db);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].key, 7);
    EXPECT_EQ(rows[0].file, QStringLiteral("/a.txt"));
    EXPECT_EQ(rows[0].fingerprint, second);
    // After removal, stored gives no fingerprint for the document.
    FileHashes::remove(db, 7);
    EXPECT_EQ(FileHashes::stored(db, 7), std::nullopt);
}
