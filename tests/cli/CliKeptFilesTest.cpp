/*
 * Runs "import --store", "export-files" and a full-text rebuild once per archive engine, file and
 * server, through the parameterised fixture. SetUp creates a fresh archive with the engine's name
 * for it and sets FtiCreateMode to 1 before each test. Exported files are compared with the
 * imported bytes by their SHA-256 digests.
 */
#include "CliRun.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// "import --store" keeps the files in the archive, "export-files" writes them out again by project.
namespace {
class CliKeptFilesTest : public testing::TestWithParam<ArchiveEngine>
{
protected:
    void SetUp() override
    {
        DOXAREL_SKIP_WITHOUT_SERVER(GetParam());
        archive = TestEnv::archiveName(GetParam(), QStringLiteral("A.dva"));
        ASSERT_EQ(cli({"create", archive}).status, 0);
        ASSERT_EQ(cli({"config", "set", "FtiCreateMode", "1"}).status, 0);
    }

    CliRun cli(const QStringList& args) { return runCliForTest(args); }

    QString archive;
};

// A hex digest keeps a failure message short and readable, even for files of several kilobytes.
QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}
} // namespace

TEST_P(CliKeptFilesTest, StoredFilesAreWrittenOutByProjectWithTheirDigests)
{
    // Files in folders that become projects; each with a content of its own, one a copy.
    constexpr int kFiles = 1000;
    std::map<QString, QByteArray> files; // the path below the import folder, the content
    for (int i = 0; i < kFiles; ++i) {
        // For example, i = 10 gives "Kunde 3/Jahr 2021/Beleg 10.pdf": 7 customer folders times 3
        // year folders, and the trailing i keeps all 1000 paths distinct.
        const QString relative = QStringLiteral("Kunde %1/Jahr %2/Beleg %3.pdf").arg(i % 7).arg(2020 + i % 3).arg(i);
        // After a numbered prefix comes filler of (i % 50) * 97 bytes of one letter, from 0 up to
        // 4753 bytes; for i = 10 that is 970 'k's.
        files[relative] = "%PDF-1.4 Beleg " + QByteArray::number(i) + QByteArray((i % 50) * 97, char('a' + i % 26));
    }
    const QString source = TestEnv::home() + QStringLiteral("eingang/");
    for (const auto& [relative, bytes] : files)
        TestEnv::writeFile(source + relative, bytes);
    const CliRun imported = cli({"import", archive, source, "--recursive", "--project-from-folders", "--store"});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    // The import prints one line per document it adds, so the line count must equal the number of
    // files.
    ASSERT_EQ(imported.out.count('\n'), kFiles);
    // The archive holds the files: the originals are not needed any more.
    QDir(source).removeRecursively();

    // Stored files carry a FILENAME beginning with "[archiv]/"; the expected count adds one for
    // the DOCID header line.
    const CliRun listed = cli({"list", archive, "--where", "FILENAME LIKE '[archiv]/%'", "--fields", "DOCID"});
    EXPECT_EQ(listed.out.count('\n'), kFiles + 1) << listed.out.toStdString();

    const QString out = TestEnv::home() + QStringLiteral("ausgabe");
    const CliRun exported = cli({"export-files", archive, out});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    int written = 0;
    // Walking the map checks that each relative path, with its customer and year folders, is
    // recreated under the output folder.
    for (const auto& [relative, bytes] : files) {
        QFile file(out + QLatin1Char('/') + relative);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        EXPECT_EQ(digestOf(file.readAll()), digestOf(bytes)) << relative.toStdString();
        ++written;
    }
    EXPECT_EQ(written, kFiles);

    // A file whose content the archive keeps is a duplicate, though no file of it is left.
    const QString again = TestEnv::writeFile(QStringLiteral("nochmal.pdf"), files.begin()->second);
    const CliRun duplicate = cli({"import", archive, again, "--store"});
    EXPECT_EQ(duplicate.status, 0) << duplicate.err.toStdString();
    // Nothing on stdout means no document was added; the skipped file is named on stderr instead.
    EXPECT_EQ(duplicate.out, "");
    EXPECT_TRUE(duplicate.err.contains(QStringLiteral("nochmal.pdf"))) << duplicate.err.toStdString();
}

TEST_P(CliKeptFilesTest, TheIndexReadsAKeptFileFromTheArchive)
{
    // Index mode 2 replaces SetUp's 1 for this test alone.
    ASSERT_EQ(cli({"config", "set", "FtiCreateMode", "2"}).status, 0);
    const QString file = TestEnv::writeFile(QStringLiteral("Rezept.txt"), "Zwetschgenkuchen mit Streuseln");
    ASSERT_EQ(cli({"import", archive, file, "--store"}).out, "1\n");
    // With the source file gone, the rebuilt index can only take the words from the archive's
    // stored copy.
    QFile::remove(file);
    ASSERT_EQ(cli({"index", archive, "--rebuild"}).status, 0);
    EXPECT_EQ(cli({"fulltext", archive, "zwetschgenkuchen", "--fields", "DOCID"}).out, "DOCID\n1\n");
}

TEST_P(CliKeptFilesTest, ExportFilesNeedsAnArchiveAndAFolder)
{
    EXPECT_EQ(cli({"export-files", archive}).status, 2);
    const QString blocked = TestEnv::writeFile(QStringLiteral("eine Datei"), "x");
    // A path below a regular file cannot become a folder, so this is a runtime failure with status
    // 1, unlike the usage error above.
    const CliRun run = cli({"export-files", archive, blocked + QStringLiteral("/unter")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("kann nicht angelegt werden"))) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Engines, CliKeptFilesTest, testing::Values(ArchiveEngine::File, ArchiveEngine::Server), engineLabel);
