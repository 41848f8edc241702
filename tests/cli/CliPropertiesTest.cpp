/*
 * Runs the add and set commands of doxarel-cli in-process against an archive that SetUp creates
 * fresh for each test, then reads the result back with the list and sql commands. Refused adds
 * must print one exact message, exit 1 and leave no record, no file and no spent key. Set must
 * refuse a type change, and it stores a new FILENAME only after the file has really moved.
 */
#include "CliRun.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

// "add" and "set" take their values as the properties dialog takes them: its checks and messages,
// its templates and its way of moving a renamed file.
namespace {
class CliPropertiesTest : public testing::Test
{
protected:
    // A failed create aborts the test before any command runs against an archive that is not
    // there.
    void SetUp() override
    {
        archive = TestEnv::home() + "A.dva";
        ASSERT_EQ(cli({"create", archive}).status, 0);
    }

    CliRun cli(const QStringList& args) { return runCliForTest(args); }
    // The output is a header line of the field names, then one tab-separated line per record.
    QString list(const QString& fields) { return cli({"list", archive, "--fields", fields}).out; }
    QString documentsFolder() const { return TestEnv::home() + "Dokumente/Dokumente/"; }

    QString archive;
};
} // namespace

TEST_F(CliPropertiesTest, AddRefusesWhatTheDialogRefusesWithItsMessages)
{
    struct Case
    {
        QStringList values;
        QString message;
    };
    // A template is looked up in this folder with the type's extension appended, as the second
    // case's message shows.
    const QString templates = TestEnv::home() + "Templates/";
    const QList<Case> cases = {
        {{"NAME=ohne Typ"}, "Geben Sie bitte einen Wert im Feld \"Dokumenttyp\" ein."},
        {{"APPLNAME=.txt", "NAME=x", "TEMPLATE=Gibtsnicht"},
            "Die Dokumentvorlage \"" + templates + "Gibtsnicht.txt\" wurde nicht gefunden."},
        {{"APPLNAME=.txt", "NAME=x", "TEMPLATE=../../.bashrc"},
            "\"../../.bashrc\" ist kein gültiger Name für eine Dokumentvorlage."},
        {{"APPLNAME=url", "NAME=Startseite"}, "Geben Sie bitte einen Wert im Feld \"Adresse\" ein."},
        {{"APPLNAME=url", "NAME=Startseite", "FILENAME=http://www."},
            "Geben Sie bitte einen Wert im Feld \"Adresse\" ein."},
        {{"APPLNAME=.pdf", "NAME=Rechnung"},
            "Mit dem Dokumenttyp \".pdf\" können keine neuen Dokumente erstellt, sondern nur bestehende übernommen "
            "werden. Definieren Sie bitte eine Dokumentvorlage, um neue Dokumente erstellen zu können."},
    };
    // The joined values label a failing case; stderr must hold the message and nothing else.
    for (const Case& c : cases) {
        const CliRun run = cli(QStringList{"add", archive} + c.values);
        EXPECT_EQ(run.status, 1) << c.values.join(' ').toStdString();
        EXPECT_EQ(run.err, c.message + "\n");
    }
    EXPECT_EQ(list("DOCID"), "DOCID\n");
    EXPECT_FALSE(QFileInfo::exists(documentsFolder())) << "no file was made for a refused document";
    // NEXTID still reads 1, which shows the refused adds used up no key.
    EXPECT_EQ(cli({"sql", archive, "SELECT NEXTID FROM IDENTNO WHERE IDNAME = 'DOCID'"}).out, "NEXTID\n1\n");
}

TEST_F(CliPropertiesTest, AddMakesTheFileFromTheNamedTemplate)
{
    const QByteArray letter = "Sehr geehrte Damen und Herren,\n\nmit freundlichen Grüßen\n";
    TestEnv::writeFile("Templates/Brief.txt", letter);
    const CliRun run = cli({"add", archive, "APPLNAME=.txt", "NAME=Angebot Meier", "TEMPLATE=Brief"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Without FILENAME the file is named from NAME plus the type's extension, inside the documents
    // folder.
    const QString file = documentsFolder() + "Angebot Meier.txt";
    EXPECT_EQ(list("TEMPLATE,FILENAME"), "TEMPLATE\tFILENAME\nBrief\t" + file + "\n");
    EXPECT_EQ(TestEnv::readFile(file), letter);

    // An existing file is taken over, with or without a template.
    const QString existing = TestEnv::writeFile("Eingang/Scan 17.pdf", "%PDF-1.4");
    // This is record 2; when FILENAME is given, add keeps the existing path instead of making a
    // new file.
    ASSERT_EQ(cli({"add", archive, "APPLNAME=.pdf", "NAME=Scan", "FILENAME=" + existing}).status, 0);
    EXPECT_EQ(
        cli({"list", archive, "--fields", "FILENAME", "--where", "DOCID = 2"}).out, "FILENAME\n" + existing + "\n");
}

TEST_F(CliPropertiesTest, SetKeepsTheTypeAndMovesARenamedFileFirst)
{
    ASSERT_EQ(cli({"add", archive, "APPLNAME=.txt", "NAME=Brief"}).status, 0);
    const QString file = documentsFolder() + "Brief.txt";
    ASSERT_TRUE(QFileInfo(file).isFile());

    // Record 1 keeps its type: both another type and an empty one are refused with status 1.
    CliRun run = cli({"set", archive, "1", "APPLNAME=.pdf"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Der Dokumenttyp \".txt\" eines Dokuments kann nicht geändert werden.\n");
    run = cli({"set", archive, "1", "APPLNAME="});
    EXPECT_EQ(run.status, 1);

    // Without agreement nothing moves and nothing changes.
    const QString renamed = documentsFolder() + "Brief an Meier.txt";
    // Without --yes the question goes unanswered, so the command exits 1.
    run = cli({"set", archive, "1", "NAME=Brief an Meier", "FILENAME=" + renamed});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith("Soll die Dokumentdatei \"" + file + "\" nach \"" + renamed + "\" verschoben"));
    EXPECT_EQ(list("NAME,FILENAME"), "NAME\tFILENAME\nBrief\t" + file + "\n");
    EXPECT_TRUE(QFileInfo(file).isFile());

    // A move that fails keeps the old name in the archive: the folder cannot be made below a file.
    const QString impossible = file + "/Brief.txt";
    run = cli({"--yes", "set", archive, "1", "FILENAME=" + impossible});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(list("FILENAME"), "FILENAME\n" + file + "\n");
    EXPECT_TRUE(QFileInfo(file).isFile());

    // Agreed, the file moves and the archive learns its new name with the other values.
    run = cli({"--yes", "set", archive, "1", "NAME=Brief an Meier", "FILENAME=" + renamed});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(list("NAME,FILENAME"), "NAME\tFILENAME\nBrief an Meier\t" + renamed + "\n");
    EXPECT_TRUE(QFileInfo(renamed).isFile());
    EXPECT_FALSE(QFileInfo::exists(file));
}
