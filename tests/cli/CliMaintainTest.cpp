/*
 * Checks the "maintain" command: repairing the DOCID counter, compacting the archive file and
 * keeping the old one as "A.~bak", and failing a compaction without touching the archive. SetUp
 * creates an archive with 30 documents, each carrying a 20000-character note, so that deleting
 * most of them frees enough space for compaction to shrink the file clearly. counter() reads the
 * stored next key. names() lists keys and names so the contents before and after a run can be
 * compared as text. Status texts go to stderr and stdout stays empty.
 */
#include "../platform/PlatformTestHelpers.h"
#include "CliRun.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
class CliMaintainTest : public testing::Test
{
protected:
    void SetUp() override
    {
        archive = TestEnv::home() + "A.dva";
        ASSERT_EQ(cli({"create", archive}).status, 0);
        // 30 documents with long notes; the keys 1 to 30.
        QStringList rows;
        for (int key = 1; key <= 30; ++key)
            rows << QString("(%1, 'url', 'Dokument %1', '%2')").arg(key).arg(QString(20000, 'x'));
        ASSERT_EQ(cli({"sql", archive, "INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, NOTES) VALUES " + rows.join(',')})
                      .status,
            0);
    }

    CliRun cli(const QStringList& args) { return runCliForTest(args); }
    // The output is the column header followed by the value, for example "NEXTID\n31\n".
    QString counter() { return cli({"sql", archive, "SELECT NEXTID FROM IDENTNO WHERE IDNAME = 'DOCID'"}).out; }
    QString names(const QString& path) { return cli({"list", path, "--fields", "DOCID,NAME"}).out; }

    QString archive;
};
} // namespace

TEST_F(CliMaintainTest, TheCountersAreRepairedAndTheStatusTextsPrinted)
{
    // Each case pairs maintain's options with the exact status texts expected on stderr.
    const struct
    {
        QStringList options;
        QString err;
    } cases[] = {
        {{"--integrity"}, "Daten-Integrität sicherstellen...\nFertig\n"},
        {{}, "Daten-Integrität sicherstellen...\nFertig\n"}, // as the dialog starts: the counters
        {{"--refresh-index", "--integrity"},
            "Daten-Integrität sicherstellen...\nVolltextindex aktualisieren...\nFertig\n"},
    };
    for (const auto& c : cases) {
        // The counter is set back to 1 before each case, so every run must repair it; with keys 1
        // to 30 in use, the next key becomes 31.
        ASSERT_EQ(cli({"sql", archive, "UPDATE IDENTNO SET NEXTID = 1 WHERE IDNAME = 'DOCID'"}).status, 0);
        const CliRun run = cli(QStringList{"maintain", archive} + c.options);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        // The status texts are messages: on stderr, stdout stays for results.
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(counter(), "NEXTID\n31\n") << c.options.join(' ').toStdString();
    }
    EXPECT_EQ(cli({"maintain"}).status, 2);
    // "--vacuum" is not an option, so this is a usage error like the missing archive; a missing
    // file fails later with status 1.
    EXPECT_EQ(cli({"maintain", archive, "--vacuum"}).status, 2);
    EXPECT_EQ(cli({"maintain", TestEnv::home() + "fehlt.dva"}).status, 1);
}

TEST_F(CliMaintainTest, CompactionMakesTheFileSmallerAndKeepsTheOldOneAsBackup)
{
    // Only documents 1 to 3 remain, so the space of 27 long notes is freed for the compaction to
    // reclaim.
    ASSERT_EQ(cli({"--yes", "sql", archive, "DELETE FROM DOCUMENT WHERE DOCID > 3"}).status, 0);
    const QString before = names(archive);
    ASSERT_TRUE(before.startsWith("DOCID\tNAME\n1\tDokument 1\n"));
    // The size includes the "-wal" file beside the archive, where recent writes may still sit
    // rather than in the main file.
    const qint64 size = QFileInfo(archive).size() + QFileInfo(archive + "-wal").size();
    const CliRun run = cli({"maintain", archive, "--compact"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "Archiv komprimieren...\nFertig\n");
    EXPECT_EQ(run.out, "");
    EXPECT_LT(QFileInfo(archive).size(), size / 3);
    const QString backup = TestEnv::home() + "A.~bak";
    // A backup of at least half the old size shows that the old file was kept as it was, not
    // compacted.
    EXPECT_GE(QFileInfo(backup).size(), size / 2);
    EXPECT_EQ(names(backup), before);
    EXPECT_EQ(names(archive), before);
    // The temporary compacted copy must be gone after a successful run.
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + "A.tmp"));
}

TEST_F(CliMaintainTest, AnUnwritableTemporaryFolderFailsTheCompactionWithTheArchiveKept)
{
    // A program folder of its own: its "tmp" and the cache's, where the temporary folder would be
    // else, cannot be written.
    const QString program = TestEnv::makeFolder("program");
    // The run uses this folder as its program folder, so it gets copies of the two database files
    // from the real one.
    for (const char* name : {"Default.mdb", "Empty.mdb"})
        QFile::copy(TestEnv::programFolder() + name, program + name);
    PlatformTest::UnwritableFolder programTemp(TestEnv::makeFolder("program/tmp"));
    PlatformTest::UnwritableFolder cacheTemp(TestEnv::makeFolder(".cache/Dravonel Lumaris/tmp"));
    // Where permissions are not enforced, the folders stay writable and the failure cannot be
    // provoked, so the test is skipped.
    if (!programTemp.effective() || !cacheTemp.effective())
        GTEST_SKIP() << "the file system lets everything be written";
    const QString before = names(archive);
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    // runCli is called directly so that this program folder can be passed; the settings folder is
    // given as an option instead.
    const int status
        = runCli({"--config-dir", TestEnv::home() + "settings", "maintain", archive, "--compact"}, out, err, program);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(QString::fromUtf8(err.data())
                    .startsWith("Archiv komprimieren...\nKomprimierung der Datenbank fehlgeschlagen.\n"))
        << err.data().toStdString();
    EXPECT_TRUE(QString::fromUtf8(err.data()).endsWith("\nFehlgeschlagen\n")) << err.data().toStdString();
    EXPECT_EQ(QString::fromUtf8(out.data()), "");
    EXPECT_EQ(names(archive), before);
    // All 30 rows are still there, because this test deletes none before compacting.
    EXPECT_EQ(cli({"sql", archive, "SELECT COUNT(*) AS N FROM DOCUMENT"}).out, "N\n30\n");
    // No backup is left behind, because the failed compaction never replaced the archive.
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + "A.~bak"));
}

TEST_F(CliMaintainTest, AFailedCompactionIsNotFollowedByFertig)
{
    // A folder under the name of the compacted copy cannot be removed: the compaction fails.
    TestEnv::writeFile("A.tmp/darin.txt", "x");
    const QString before = names(archive);
    const CliRun run = cli({"maintain", archive, "--compact"});
    EXPECT_EQ(run.status, 1);
    // The status lines on stderr with the message.
    EXPECT_TRUE(run.err.startsWith("Archiv komprimieren...\nKomprimierung der Datenbank fehlgeschlagen.\n"))
        << run.err.toStdString();
    // The reported reason must come from the failure itself, not from a generic "Unknown error"
    // text.
    EXPECT_FALSE(run.err.contains("Unknown error")) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith("\nFehlgeschlagen\n")) << run.err.toStdString();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(names(archive), before);
}
