#include "CliRun.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

// "import": one new key a line, a message for each path that failed, exit status 1 then.
namespace {
class CliImportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        archive = TestEnv::home() + "A.dva";
        ASSERT_EQ(cli({"create", archive}).status, 0);
        // The catalogue fields only, so that no file converter is needed.
        ASSERT_EQ(cli({"config", "set", "FtiCreateMode", "1"}).status, 0);
    }

    CliRun cli(const QStringList& args) { return runCliForTest(args); }
    QString list(const QString& fields) { return cli({"list", archive, "--fields", fields}).out; }

    QString archive;
};
} // namespace

TEST_F(CliImportTest, AFileIsImportedWhereItLiesWithThePresets)
{
    const QString file = TestEnv::writeFile("d/Rechnung.pdf", "%PDF-1.4\n");
    const CliRun run = cli({"import", archive, file, "--set", "project=Kunden"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "1\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(list("DOCID,NAME,APPLNAME,FILENAME,PROJECT"),
        "DOCID\tNAME\tAPPLNAME\tFILENAME\tPROJECT\n1\tRechnung\t.pdf\t" + file + "\tKunden\n");
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + "Dokumente/Dokumente")) << "nothing is copied";
}

TEST_F(CliImportTest, AFileWithoutTypeIsNamedAndTheOthersAreImported)
{
    const QString unknown = TestEnv::writeFile("d/a.zzqx", "?");
    const CliRun alone = cli({"import", archive, unknown});
    EXPECT_EQ(alone.status, 1);
    EXPECT_EQ(alone.out, "");
    EXPECT_EQ(alone.err,
        "Die Datei \"" + unknown
            + "\" konnte nicht importiert werden.Es ist kein Dokumenttyp für \".zzqx\"-Dateien registriert.\n");

    const QString good = TestEnv::writeFile("d/Notiz.txt", "Text");
    const QString missing = TestEnv::home() + "d/weg.txt";
    const CliRun mixed = cli({"import", archive, unknown, missing, good});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.out, "1\n");
    EXPECT_EQ(mixed.err.count('\n'), 2);
    EXPECT_TRUE(mixed.err.contains("Die Datei \"" + missing + "\" wurde nicht gefunden."));
    EXPECT_EQ(list("FILENAME"), "FILENAME\n" + good + "\n");
}

TEST_F(CliImportTest, FoldersDuplicatesAndPresetsFollowTheOptions)
{
    TestEnv::writeFile("Ablage/Meier/2004/b.txt", "2");
    TestEnv::writeFile("Ablage/a.txt", "1");
    const QString folder = TestEnv::home() + "Ablage";
    const CliRun flat = cli({"import", archive, folder});
    EXPECT_EQ(flat.status, 1);
    EXPECT_EQ(flat.out, "");

    const CliRun walked
        = cli({"import", archive, folder, "--recursive", "--project-from-folders", "--set", "PROJECT=Kunden"});
    EXPECT_EQ(walked.status, 0) << walked.err.toStdString();
    EXPECT_EQ(walked.out, "1\n2\n");
    EXPECT_EQ(list("NAME,PROJECT"), "NAME\tPROJECT\na\tKunden\nb\tKunden\\\\Meier\\\\2004\n");

    // Files the archive points to already are skipped, which is no failure, and named in one message.
    const CliRun again = cli({"import", archive, folder, "--recursive"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err.count("schon im Archiv"), 1) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains("2 Dateien sind schon im Archiv und wurden nicht noch einmal importiert:\n" + folder
        + "/a.txt\n" + folder + "/Meier/2004/b.txt"))
        << again.err.toStdString();
    EXPECT_EQ(cli({"import", archive, folder, "--recursive", "--allow-duplicates"}).out, "3\n4\n");

    // Presets are taken as "add" takes values: known fields only, no key, values the field accepts.
    const QString file = TestEnv::writeFile("d/c.txt", "3");
    for (const QString& set : {QString("GIBTESNICHT=1"), QString("DOCID=5"), QString("CREATEDATE=kein Datum"),
             "CATEGORY=" + QString(300, 'x')}) {
        const CliRun refused = cli({"import", archive, file, "--set", set});
        EXPECT_EQ(refused.status, 1) << set.toStdString();
        EXPECT_EQ(refused.out, "");
        EXPECT_FALSE(refused.err.isEmpty());
    }
    EXPECT_EQ(cli({"import", archive}).status, 2);
}
