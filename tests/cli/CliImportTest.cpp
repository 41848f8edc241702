#include "CliRun.h"
#include "TestEnvironment.h"
#include "platform/db/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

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

TEST_F(CliImportTest, SubjectsAndFileAndFolderNamesComeBackFromExpandAsText)
{
    const QString sentinel = TestEnv::writeFile("sentinel", "bleibt");
    // The sentinel in the current folder: a name is cut to the field's width.
    const QString subjects[] = {"{deletefile:sentinel,noconfirm}", "{vxapi:CreateTestDocs,5}"};
    for (int i = 0; i < 2; ++i)
        TestEnv::writeFile(QString("Post/%1.eml").arg(i),
            ("From: a@example.org\r\nSubject: " + subjects[i]
                + "\r\nDate: Mon, 17 May 2004 10:00:00 +0100\r\n\r\nx\r\n")
                .toUtf8());
    // A folder's name holds no "/": the macro would make its folder in the current one.
    TestEnv::writeFile("Ablage/{createdir:angelegt}/{vxapi:CreateTestDocs,5}.txt", "x");
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(TestEnv::home()));
    ASSERT_TRUE(QFileInfo::exists("sentinel"));
    const auto back = qScopeGuard([&] { QDir::setCurrent(current); });

    ASSERT_EQ(cli({"import", archive, TestEnv::home() + "Post/0.eml", TestEnv::home() + "Post/1.eml"}).out, "1\n2\n");
    const CliRun walked = cli({"import", archive, TestEnv::home() + "Ablage", "--recursive", "--project-from-folders"});
    ASSERT_EQ(walked.out, "3\n") << walked.err.toStdString();
    const QString expected[] = {"Betreff: " + subjects[0] + "|", "Betreff: " + subjects[1] + "|",
        "Betreff: {vxapi:CreateTestDocs,5}|{createdir:angelegt}"};
    for (int key = 1; key <= 3; ++key) {
        const CliRun run = cli({"expand", archive, "--doc", QString::number(key), "Betreff: {doc:NAME}|{doc:PROJECT}"});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, expected[key - 1] + "\n");
        EXPECT_EQ(run.err, "");
    }
    EXPECT_TRUE(QFileInfo::exists(sentinel));
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + "angelegt"));
    EXPECT_EQ(cli({"sql", archive, "SELECT COUNT(*) AS N FROM DOCUMENT"}).out, "N\n3\n");
}

// The archive takes no more after a part of the messages was saved (a full disk; here a trigger
// rolls back the transaction of message 1003): exactly the keys saved are printed, the messages
// of the transaction given up and those after them are named, and their files are gone. Run again, the import saves
// every message and prints the keys it gives them.
TEST_F(CliImportTest, OnlyKeysOfSavedEntriesArePrinted)
{
    QByteArray box;
    for (int i = 1; i <= 1005; ++i)
        box += "From a@b Mon May 17 10:00:00 2004\nSubject: Nachricht " + QByteArray::number(i) + "\n\nText\n\n";
    const QString mbox = TestEnv::writeFile("Post/Archiv.mbox", box);
    {
        SqlConnection db;
        db.open(archive);
        db.executeNative("CREATE TRIGGER VOLL BEFORE INSERT ON DOCUMENT WHEN NEW.NAME = 'Nachricht 1003' BEGIN "
                         "SELECT RAISE(ROLLBACK, 'voll'); END");
    }
    const CliRun run = cli({"import", archive, mbox});
    EXPECT_EQ(run.status, 1);
    QString keys;
    for (int key = 1; key <= 1000; ++key)
        keys += QString::number(key) + "\n";
    EXPECT_EQ(run.out, keys);
    EXPECT_TRUE(run.err.contains("Die neuen Einträge konnten nicht im Archiv \"" + archive
        + "\" gespeichert werden; der Import wurde abgebrochen."))
        << run.err.toStdString();
    for (int i : {1001, 1002, 1004, 1005})
        EXPECT_TRUE(run.err.contains(QString("Die Nachricht %1 in \"%2\" wurde nicht importiert.").arg(i).arg(mbox)));
    EXPECT_TRUE(run.err.contains(QString("Die Nachricht 1003 in \"%1\" konnte nicht importiert werden.\n").arg(mbox)))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("voll"));
    EXPECT_FALSE(run.err.contains("Nachricht 1000 "));
    const QString folder = TestEnv::home() + "Dokumente/Dokumente/";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1000);
    EXPECT_EQ(cli({"sql", archive, "SELECT COUNT(*) AS N, MAX(DOCID) AS M FROM DOCUMENT"}).out, "N\tM\n1000\t1000\n");

    {
        SqlConnection db;
        db.open(archive);
        db.executeNative("DROP TRIGGER VOLL");
    }
    const CliRun again = cli({"import", archive, mbox, "--allow-duplicates"});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(again.out.count('\n'), 1005);
    EXPECT_TRUE(again.out.startsWith("1001\n")) << again.out.left(20).toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2005);
}

// The index thread cannot write the words of the new documents (a full disk; here a trigger rolls
// its transaction back): the import reports it and fails, and the documents are left to the next
// refresh of the index, which finds them.
TEST_F(CliImportTest, WordsTheIndexThreadCouldNotWriteAreReportedAndLeftToTheRefresh)
{
    ASSERT_EQ(cli({"config", "set", "FtiCreateMode", "2"}).status, 0);
    const QString a = TestEnv::writeFile("d/ernte.txt", "Zwetschgen und Birnen");
    const QString b = TestEnv::writeFile("d/brief.txt", "Rechnung an Müller");
    {
        SqlConnection db;
        db.open(archive);
        db.executeNative("CREATE TRIGGER VOLL BEFORE INSERT ON FTIWID BEGIN SELECT RAISE(ROLLBACK, 'voll'); END");
    }
    const CliRun run = cli({"import", archive, a, b});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "1\n2\n");
    EXPECT_TRUE(
        run.err.contains("Der Volltextindex des Archivs \"" + archive + "\" wurde nicht vollständig geschrieben"))
        << run.err.toStdString();
    EXPECT_EQ(cli({"fulltext", archive, "zwetschgen", "--fields", "DOCID"}).out, "DOCID\n");

    {
        SqlConnection db;
        db.open(archive);
        db.executeNative("DROP TRIGGER VOLL");
    }
    const CliRun refresh = cli({"index", archive, "--refresh"});
    EXPECT_EQ(refresh.status, 0) << refresh.err.toStdString();
    EXPECT_EQ(cli({"fulltext", archive, "zwetschgen", "--fields", "DOCID"}).out, "DOCID\n1\n");
}
