/*
 * Tests that the full-text index stores a fingerprint for each file document, made of a SHA-256
 * hex digest of the file's bytes and the stamp FileHashes::stampOf gives. The index stores it when
 * a document is added, when changed documents are refreshed and when the index is rebuilt. The
 * fixture adds documents, waits for the index thread and then reads the stored fingerprints
 * directly from the document connection. The refresh test counts file reads through the
 * FileHashes::beforeReading hook and resets it with a scope guard. A fingerprint whose stamp still
 * matches its file is kept without reading the file again; a missing or stale one is computed
 * anew.
 */
#include "fulltext/DocumentFingerprints.h"
#include "FtiFixture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QScopeGuard>
#include <QThread>

#include <atomic>

namespace {
class DocumentFingerprintsTest : public FtiIndexFixture
{
protected:
    // Saves and the refresh's own writes wait for the index thread, as in the program.
    void SetUp() override
    {
        FtiIndexFixture::SetUp();
        // The int the callback receives is ignored; each wait sleeps 5 ms, and the busy timeout
        // allows up to 10 s.
        dm->Records().wait = [](int) { QThread::msleep(5); };
        dm->AdoConnectDoc.setBusyTimeout(10000);
    }
    qint64 addFile(const QString& name, const QByteArray& contents)
    {
        // The file lands under docs/, and APPLNAME is a dot plus the suffix, for example ".txt"
        // for brief.txt or ".xyz" for bild.xyz; returns the key that add gives.
        const QString path = TestEnv::writeFile(QStringLiteral("docs/") + name, contents);
        return add({{QStringLiteral("APPLNAME"), QLatin1Char('.') + QFileInfo(path).suffix()},
            {QStringLiteral("NAME"), name}, {QStringLiteral("FILENAME"), path}});
    }
    static QByteArray sha(const QByteArray& bytes)
    {
        // Gives 64 lowercase hex characters, the form the stored digests are compared in; this is
        // also why fake digests below are 64 bytes long.
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    }
    QByteArray digestOf(qint64 key)
    {
        const auto stored = FileHashes::stored(dm->AdoConnectDoc, key);
        // An empty array when nothing is stored, so a missing fingerprint never equals a computed
        // digest.
        return stored ? stored->digest : QByteArray();
    }
    // Gives the file new contents of the same size and a modification time that many seconds on.
    static void rewrite(const QString& path, const QByteArray& contents, int seconds)
    {
        TestEnv::writeFile(path, contents);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // setFileTime needs the file open; even with seconds 0 the time is set a quarter second
        // after now.
        ASSERT_TRUE(file.setFileTime(
            QDateTime::currentDateTime().addMSecs(qint64(seconds) * 1000 + 250), QFileDevice::FileModificationTime));
    }
};
} // namespace

TEST_F(DocumentFingerprintsTest, EveryNewFileDocumentGetsItsFingerprintWithItsWords)
{
    struct Case
    {
        int mode;
        const char* file;
    };
    // Index modes with and without the files' words; a type the index reads and one it does not.
    const Case cases[] = {{2, "brief.txt"}, {2, "bild.xyz"}, {1, "liste.txt"}, {1, "plan.xyz"}};
    for (const Case& c : cases) {
        dm->Settings.Cfg.FtiCreateMode = c.mode;
        // Text recognition is off, so only plain file reading takes part.
        dm->Settings.Cfg.FtiTextRecognition = false;
        const QByteArray contents = QByteArray("Inhalt von ") + c.file;
        const qint64 key = addFile(QLatin1String(c.file), contents);
        ASSERT_TRUE(index->WaitForIndexThread(10000));
        const auto stored = FileHashes::stored(dm->AdoConnectDoc, key);
        ASSERT_TRUE(stored) << c.file;
        EXPECT_EQ(stored->digest, sha(contents)) << c.file;
        // The stamp is computed again from the same path and must equal the stored one.
        EXPECT_EQ(stored->stamp, FileHashes::stampOf(TestEnv::home() + QStringLiteral("docs/") + c.file)) << c.file;
    }
    // Notes, web links and missing files have none.
    const qint64 link = add({{QStringLiteral("APPLNAME"), QStringLiteral("url")},
        {QStringLiteral("FILENAME"), QStringLiteral("https://example.org/")}});
    const qint64 missing = add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
        {QStringLiteral("FILENAME"), TestEnv::home() + QStringLiteral("nowhere/x.txt")}});
    ASSERT_TRUE(index->WaitForIndexThread(10000));
    EXPECT_EQ(FileHashes::stored(dm->AdoConnectDoc, link), std::nullopt);
    EXPECT_EQ(FileHashes::stored(dm->AdoConnectDoc, missing), std::nullopt);
}

TEST_F(DocumentFingerprintsTest, ARefreshFillsMissingFingerprintsAndReadsFilesChangedInPlace)
{
    for (const int mode : {1, 2}) {
        dm->Settings.Cfg.FtiCreateMode = mode;
        const qint64 kept = addFile(QStringLiteral("kept%1.txt").arg(mode), "unverändert");
        const qint64 filled = addFile(QStringLiteral("filled%1.txt").arg(mode), "ohne Fingerabdruck");
        const QString changedFile = TestEnv::home() + QStringLiteral("docs/changed%1.txt").arg(mode);
        const qint64 changed = addFile(QStringLiteral("changed%1.txt").arg(mode), "Himbeere");
        ASSERT_TRUE(index->WaitForIndexThread(10000));
        // Removes the fingerprint of filled, so the refresh has to add it again.
        FileHashes::remove(dm->AdoConnectDoc, filled);
        // The same size, another time: the stored digest no longer describes the file.
        rewrite(changedFile, "Erdbeere", 0);
        // "Erdbeere" and "Himbeere" are both 8 bytes, so after the second call only the
        // modification time, a minute on, shows that the file changed.
        rewrite(changedFile, "Erdbeere", 60);

        std::atomic<int> reads = 0;
        const QString ofThisMode = QStringLiteral("%1.txt").arg(mode);
        // Counts only files of this mode: in mode 2, "kept1.txt" does not end with "2.txt". The
        // counter is atomic so the count stays exact if the hook runs on another thread.
        FileHashes::beforeReading = [&](const QString& path) { reads += path.endsWith(ofThisMode) ? 1 : 0; };
        auto reset = qScopeGuard([] { FileHashes::beforeReading = nullptr; });
        index->RefreshChangedDocuments(dm->AdoQueryDoc);
        ASSERT_TRUE(index->WaitForIndexThread(10000));
        EXPECT_EQ(digestOf(kept), sha("unverändert")) << mode;
        EXPECT_EQ(digestOf(filled), sha("ohne Fingerabdruck")) << mode;
        EXPECT_EQ(digestOf(changed), sha("Erdbeere")) << mode;
        // The refresh reads two files: filled, which lost its fingerprint, and changed, which has
        // a new stamp.
        EXPECT_EQ(reads, 2) << mode; // the unchanged file is not read again
    }
}

TEST_F(DocumentFingerprintsTest, ARebuildTakesTheFingerprintsThatAreMissingOrStale)
{
    // Mode 0 stores no fingerprint when a document is added; the check below confirms this for
    // plain.
    dm->Settings.Cfg.FtiCreateMode = 0;
    const qint64 plain = addFile(QStringLiteral("a.txt"), "Apfel");
    const qint64 other = addFile(QStringLiteral("b.xyz"), "Birne");
    const qint64 current = addFile(QStringLiteral("c.txt"), "Quitte");
    ASSERT_EQ(FileHashes::stored(dm->AdoConnectDoc, plain), std::nullopt);
    const auto stamp = FileHashes::stampOf(TestEnv::home() + QStringLiteral("docs/c.txt"));
    // current gets its true stamp but a fake digest; other gets the stamp {5, 0}, which does not
    // match its file. If current's fake digest survives the rebuild, the file was not read again.
    FileHashes::store(dm->AdoConnectDoc, current, {*stamp, QByteArray(64, 'c')});
    FileHashes::store(dm->AdoConnectDoc, other, {{5, 0}, QByteArray(64, 'b')});

    dm->Settings.Cfg.FtiCreateMode = 2;
    dm->Settings.Cfg.FtiTextRecognition = false;
    index->RebuildIndex(dm->AdoQueryDoc);
    EXPECT_EQ(digestOf(plain), sha("Apfel"));
    EXPECT_EQ(digestOf(other), sha("Birne"));
    EXPECT_EQ(digestOf(current), QByteArray(64, 'c')); // still describes its file: not read again
}
