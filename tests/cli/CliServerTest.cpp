#include "CliRun.h"
#include "TestEnvironment.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Server archives through doxarel-cli: the same commands give the same output as on a file, and an
// archive moves between a file and a server whole.
namespace {
class CliServerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        DOXAREL_SKIP_WITHOUT_SERVER(ArchiveEngine::Server);
        file = TestEnv::home() + QStringLiteral("A.dva");
        server = TestEnv::newServerArchive();
    }

    // Each archive with settings of its own, so that both start alike.
    CliRun cli(const QString& archive, QStringList args)
    {
        const QString settings
            = TestEnv::home() + (archive == file ? QStringLiteral("file") : QStringLiteral("server"));
        args.replaceInStrings(QStringLiteral("ARCHIVE"), archive);
        return runCliForTest(args, settings);
    }

    QString file;
    QString server;
};

const QString kFields = QStringLiteral("DOCID,APPLNAME,DOCNO,NAME,PROJECT,STATE,NOTES");
} // namespace

TEST_F(CliServerTest, TheSameCommandsGiveTheSameOutputOnAFileAndOnAServer)
{
    const QList<QStringList> commands = {
        {"create", "ARCHIVE"},
        {"add", "ARCHIVE", "APPLNAME=vxtext", "NAME=Brief an Müller", "PROJECT=Kunden\\Müller", "NOTES=Haustür"},
        {"add", "ARCHIVE", "APPLNAME=vxtext", "NAME=MÜLLERS Rechnung", "STATE=offen", "NOTES=Straße 100%"},
        {"add", "ARCHIVE", "APPLNAME=vxtext", "NAME=Notiz", "PROJECT=Privat"},
        {"add", "ARCHIVE", "APPLNAME=vxtext", "NAME=" + QString(31, QLatin1Char('x')).repeated(3)},
        {"set", "ARCHIVE", "3", "STATE=erledigt"},
        // New documents whose files the index thread reads, written together with words stored already;
        // their files kept in the archive (as a server archive does by default), read from there by the rebuild.
        {"config", "set", "FtiCreateMode", "2"},
        {"import", "ARCHIVE", "FILES", "--recursive", "--store"},
        {"fulltext", "ARCHIVE", "zwetschgen", "--fields", "DOCID,NAME"},
        {"fulltext", "ARCHIVE", "müller rechnung", "--fields", "DOCID"},
        {"config", "set", "FtiCreateMode", "1"},
        {"list", "ARCHIVE", "--fields", kFields},
        {"search", "ARCHIVE", "--criterion", "NAME=müller", "--fields", kFields},
        {"search", "ARCHIVE", "--project", "Kunden", "--fields", "DOCID,NAME", "--format", "json"},
        {"list", "ARCHIVE", "--where", "NOTES LIKE '%100\\%%' OR NAME LIKE 'notiz'", "--fields", "DOCID"},
        {"fulltext", "ARCHIVE", "haust", "--fields", "DOCID,NAME"},
        {"fulltext", "ARCHIVE", "straße notiz", "--any", "--fields", "DOCID"},
        {"index", "ARCHIVE", "--rebuild"},
        {"index", "ARCHIVE", "--stats"},
        {"fulltext", "ARCHIVE", "rechnung", "--fields", "DOCID"},
        {"sql", "ARCHIVE", "SELECT COUNT(*) AS N, MAX(DOCID) AS M FROM DOCUMENT WHERE STATE = 'ERLEDIGT'"},
        {"sql", "ARCHIVE",
            "UPDATE DOCUMENT SET STATE = 'viel zu lang für dieses Feld mit seinen Zeichen' WHERE DOCID = 1"},
        {"sql", "ARCHIVE", "SELECT ITMNAME, ITMLIST FROM ITEMLISTS ORDER BY ITMNAME"},
        {"export", "ARCHIVE", "EXPORT.csv", "--format", "csv-semicolon", "--where", "DOCID < 3"},
        {"export", "ARCHIVE", "EXPORT.xml", "--format", "xml", "--where", "DOCID < 3"},
        {"import-records", "ARCHIVE", "EXPORT.xml"},
        {"list", "ARCHIVE", "--fields", kFields},
    };
    const QString files = TestEnv::home() + QStringLiteral("files/");
    TestEnv::writeFile(QStringLiteral("files/ernte.txt"), "Zwetschgen und Birnen");
    TestEnv::writeFile(QStringLiteral("files/post/brief.txt"), "Rechnung an Müller: Zwetschgenkuchen");
    for (QStringList command : commands) {
        command.replaceInStrings(QStringLiteral("FILES"), files);
        QStringList onFile = command;
        QStringList onServer = command;
        onFile.replaceInStrings(QStringLiteral("EXPORT"), TestEnv::home() + QStringLiteral("file"));
        onServer.replaceInStrings(QStringLiteral("EXPORT"), TestEnv::home() + QStringLiteral("server"));
        const CliRun a = cli(file, onFile);
        const CliRun b = cli(server, onServer);
        const QString name = command.join(QLatin1Char(' '));
        EXPECT_EQ(a.status, b.status) << name.toStdString() << "\n" << b.err.toStdString();
        EXPECT_EQ(a.out, b.out) << name.toStdString();
        if (command.contains(QStringLiteral("zwetschgen"))) {
            EXPECT_EQ(a.out, QStringLiteral("DOCID\tNAME\n4\ternte\n5\tbrief\n"));
        }
        EXPECT_EQ(QString(a.err)
                      .replace(file, QStringLiteral("ARCHIVE"))
                      .replace(QStringLiteral("/file."), QStringLiteral("/EXPORT.")),
            QString(b.err)
                .replace(server, QStringLiteral("ARCHIVE"))
                .replace(QStringLiteral("/server."), QStringLiteral("/EXPORT.")))
            << name.toStdString();
    }
    // The files agree but for the times of saving.
    auto exported = [](const QString& name) {
        static const QRegularExpression time(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4}( \\d\\d:\\d\\d:\\d\\d)?"));
        return QString::fromUtf8(TestEnv::readFile(TestEnv::home() + name)).replace(time, QStringLiteral("TIME"));
    };
    const QString onFile = exported(QStringLiteral("file.csv"));
    EXPECT_TRUE(onFile.contains(QStringLiteral("Brief an Müller"))) << onFile.toStdString();
    EXPECT_EQ(onFile, exported(QStringLiteral("server.csv")));
}

TEST_F(CliServerTest, CopyArchiveMovesEveryTableToTheServerAndBack)
{
    ASSERT_EQ(cli(file, {"create", "ARCHIVE"}).status, 0);
    for (const QString name : {"Brief an Müller", "Rechnung"})
        ASSERT_EQ(cli(file, {"add", "ARCHIVE", "APPLNAME=vxtext", "NAME=" + name, "NOTES=Haustür " + name}).status, 0);
    // A file whose text the index keeps (the notes keep theirs too), and a text recognised in a picture.
    const QString text = TestEnv::writeFile(QStringLiteral("text.txt"), "Die Wartung der Heizung.");
    ASSERT_EQ(cli(file, {"add", "ARCHIVE", "APPLNAME=.txt", "NAME=Wartung", "FILENAME=" + text}).status, 0);
    ASSERT_EQ(
        cli(file, {"sql", "ARCHIVE", "INSERT INTO DOCOCR (DIGEST, OCRTEXT) VALUES ('ab', 'Bildtext')"}).status, 0);
    const CliRun copied = runCliForTest({"copy-archive", file, server});
    ASSERT_EQ(copied.status, 0) << copied.err.toStdString();
    EXPECT_EQ(copied.out, QString());

    const QString back = TestEnv::home() + QStringLiteral("back.dva");
    ASSERT_EQ(runCliForTest({"copy-archive", server, back}).status, 0);
    const QString everyTable = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM DOCUMENT) || '/' || (SELECT COUNT(*) FROM DOCFLD) || '/' || (SELECT COUNT(*) "
        "FROM FTIWORD) || '/' || (SELECT COUNT(*) FROM FTIWID) || '/' || (SELECT COUNT(*) FROM ITEMLISTS) || '/' || "
        "(SELECT NEXTID FROM IDENTNO WHERE IDNAME = 'DOCID') || '/' || (SELECT COUNT(*) FROM DOCTEXT) || '/' || "
        "(SELECT COUNT(*) FROM DOCOCR) AS C");
    const QString counts = cli(file, {"sql", "ARCHIVE", everyTable}).out;
    EXPECT_TRUE(counts.contains(QStringLiteral("3/17/"))) << counts.toStdString();
    EXPECT_TRUE(counts.endsWith(QStringLiteral("/3/1\n"))) << counts.toStdString();
    for (const QString& archive : {server, back}) {
        EXPECT_EQ(runCliForTest({"sql", archive, everyTable}).out, counts) << archive.toStdString();
        EXPECT_EQ(runCliForTest({"list", archive, "--fields", kFields + ",CREATEDATE"}).out,
            cli(file, {"list", "ARCHIVE", "--fields", kFields + ",CREATEDATE"}).out);
        EXPECT_EQ(
            runCliForTest({"fulltext", archive, "haustür", "--fields", "DOCID"}).out, QStringLiteral("DOCID\n1\n2\n"));
        EXPECT_EQ(runCliForTest({"fulltext", archive, "heizung", "--passages", "--fields", "DOCID"}).out,
            QStringLiteral("DOCID\n3\n#\tDie Wartung der »Heizung«.\n"));
        EXPECT_EQ(
            runCliForTest({"sql", archive, "SELECT OCRTEXT FROM DOCOCR"}).out, QStringLiteral("OCRTEXT\nBildtext\n"));
    }

    // A target that holds an archive already is refused and kept.
    const CliRun again = runCliForTest({"copy-archive", file, server});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("bereits vorhanden"))) << again.err.toStdString();
    EXPECT_EQ(runCliForTest({"sql", server, everyTable}).out, counts);
    EXPECT_EQ(runCliForTest({"copy-archive", server, back}).status, 1);
}

TEST_F(CliServerTest, TheInformationPagesShowTheAddressWithoutItsPassword)
{
    // The test cluster trusts its users: the password in the address is never asked for.
    QString withPassword = server;
    withPassword.insert(server.indexOf('@'), QStringLiteral(":geheimeswort"));
    ASSERT_TRUE(withPassword.contains(QStringLiteral(":geheimeswort@"))) << withPassword.toStdString();
    ASSERT_EQ(runCliForTest({"create", withPassword}).status, 0);
    for (const QString page : {"archive", "connection", "general"}) {
        const CliRun info = runCliForTest({"info", withPassword, "--page", page});
        EXPECT_EQ(info.status, 0) << info.err.toStdString();
        EXPECT_FALSE((info.out + info.err).contains(QStringLiteral("geheimeswort"))) << info.out.toStdString();
        if (page == QLatin1String("archive")) {
            EXPECT_TRUE(info.out.contains(QStringLiteral("Data Source=") + server)) << info.out.toStdString();
            EXPECT_TRUE(info.out.contains(server)) << info.out.toStdString();
        }
    }
    const CliRun expanded = runCliForTest({"expand", withPassword, "{self:docdb}"});
    EXPECT_EQ(expanded.out, server + QStringLiteral("\n"));
}

// The server connection is lost in the middle of an import (the server ends the session while the
// file "d" is saved, as a restart does): the import runs nothing outside its transaction, stops
// with the server's message in German words, and prints no key of the transaction lost. Run again,
// it imports the rest; the files saved before are skipped as already in the archive.
TEST_F(CliServerTest, AnImportThatLosesItsConnectionStopsAndTheNextRunImportsTheRest)
{
    const QString psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
    if (psql.isEmpty())
        GTEST_SKIP() << "psql is needed to make the server end the session";
    ASSERT_EQ(cli(server, {"create", "ARCHIVE"}).status, 0);
    ASSERT_EQ(cli(server, {"config", "set", "FtiCreateMode", "1"}).status, 0);
    QStringList files;
    for (const char* name : {"a", "b", "c", "d", "e"})
        files << TestEnv::writeFile(QStringLiteral("Ablage/%1.txt").arg(QLatin1String(name)), name);
    const CliRun first = cli(server, {"import", "ARCHIVE", files[0], files[1]});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, QStringLiteral("1\n2\n"));

    QProcess session;
    session.start(psql,
        {server, "-v", "ON_ERROR_STOP=1", "-q", "-c",
            "CREATE SEQUENCE once; CREATE FUNCTION ends() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF NEW.name = 'd' AND nextval('once') = 1 THEN PERFORM "
            "pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END $$; CREATE TRIGGER ends "
            "BEFORE INSERT ON document FOR EACH ROW EXECUTE FUNCTION ends();"});
    ASSERT_TRUE(session.waitForFinished(30000));
    ASSERT_EQ(session.exitCode(), 0) << session.readAllStandardError().toStdString();

    const QString folder = TestEnv::home() + QStringLiteral("Ablage");
    const CliRun lost = cli(server, {"import", "ARCHIVE", folder, "--recursive"});
    EXPECT_EQ(lost.status, 1);
    EXPECT_EQ(lost.out, QString());
    EXPECT_TRUE(lost.err.contains(QStringLiteral("Die Verbindung zum Archivserver ist unterbrochen (")))
        << lost.err.toStdString();
    EXPECT_TRUE(lost.err.contains(QStringLiteral("Die Datei \"%1\" wurde nicht importiert.").arg(files[2])))
        << lost.err.toStdString();
    for (const char* outside : {"WARNING", "SAVEPOINT", "no transaction"})
        EXPECT_FALSE(lost.err.contains(QLatin1String(outside))) << lost.err.toStdString();
    EXPECT_EQ(
        cli(server, {"list", "ARCHIVE", "--fields", "DOCID,NAME"}).out, QStringLiteral("DOCID\tNAME\n1\ta\n2\tb\n"));

    const CliRun again = cli(server, {"import", "ARCHIVE", folder, "--recursive"});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(again.out, QStringLiteral("3\n4\n5\n"));
    EXPECT_TRUE(again.err.contains(QStringLiteral("2 Dateien sind schon im Archiv"))) << again.err.toStdString();
    EXPECT_EQ(cli(server, {"list", "ARCHIVE", "--fields", "NAME"}).out, QStringLiteral("NAME\na\nb\nc\nd\ne\n"));
}
