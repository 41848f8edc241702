/*
 * Runs the command-line program and checks its conventions: help and version on stdout, a usage
 * error as one message line plus that command's usage with status 2, "--" and "-", the wording of
 * messages, German dictionary order in SQL, completion words with the manual page, and the
 * language chosen from the locale variables. cli() runs the program through runCliForTest with a
 * settings folder inside the test home. The last test starts the program itself with QProcess so
 * that it can set the environment. kCommands is shared by the help, completion and manual page
 * checks.
 */
#include "CliRun.h"
#include "TestEnvironment.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlFunctions.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
CliRun cli(const QStringList& args, const QByteArray& input = {})
{
    // Settings go to a folder inside the test home, so each run starts from the test's own
    // settings.
    return runCliForTest(args, TestEnv::home() + QStringLiteral("settings"), 0, input);
}

// The order matters: "__complete commands" must print exactly this list, joined by newlines.
const QStringList kCommands = {"create", "copy-archive", "list", "sql", "add", "set", "delete", "search", "fulltext",
    "index", "expand", "api", "export", "import", "import-records", "duplicates", "export-files", "watch", "maintain",
    "note", "config", "info", "help"};

class CliConventionsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        archive = TestEnv::home() + "A.dva";
        // Each test of the fixture starts with a freshly created archive; if creating it fails,
        // the test stops here.
        ASSERT_EQ(cli({"create", archive}).status, 0);
    }
    QString archive;
};
} // namespace

// "help", "help COMMAND", "COMMAND --help" and "--version" print on stdout and succeed; the usage of
// one command is that command's only.
TEST(CliConventions, HelpOfAllCommandsOfOneAndTheVersion)
{
    const CliRun version = cli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, QStringLiteral("doxarel-cli %1\n").arg(QStringLiteral(DOXAREL_VERSION)));

    const CliRun all = cli({"help"});
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(cli({"--help"}).out, all.out);
    // Looking for a newline, two spaces, the command and a space checks that it opens an entry of
    // the command list, not merely that the word occurs somewhere.
    for (const QString& command : kCommands)
        EXPECT_TRUE(all.out.contains("\n  " + command + " ")) << command.toStdString();

    const CliRun one = cli({"help", "list"});
    EXPECT_EQ(one.status, 0);
    EXPECT_TRUE(one.out.contains("  list ARCHIV [--where BEDINGUNG]")) << one.out.toStdString();
    EXPECT_FALSE(one.out.contains("create")) << one.out.toStdString();
    // Fewer than 8 lines, and no "create", shows that only the usage of list is printed.
    EXPECT_LT(one.out.count('\n'), 8);
    EXPECT_EQ(cli({"list", "--help"}).out, one.out);
    // --help wins over the command's own work, even when the archive does not exist.
    EXPECT_EQ(cli({"list", "fehlt.dva", "--help"}).status, 0);
}

// A wrong call: one line "doxarel-cli: …", then the call of that command only, status 2.
TEST(CliConventions, AUsageErrorIsOneLineAndTheCommandsUsage)
{
    const struct
    {
        QStringList args;
        QString message;
        QString usage;
    } cases[] = {
        {{"list"}, "list braucht genau ein Archiv.", "Aufruf: doxarel-cli list ARCHIV [--where BEDINGUNG]"},
        {{"list", "A.dva", "--frob"}, "Unbekannte Option --frob.", "Aufruf: doxarel-cli list ARCHIV"},
        {{"note", "A.dva"}, "note braucht ein Archiv und einen Schlüssel.", "Aufruf: doxarel-cli note ARCHIV DOCID"},
        {{"frob"}, "Unbekannter Befehl \"frob\".", "Aufruf: doxarel-cli [--config-dir ORDNER] [--yes] BEFEHL"},
        {{"help", "frob"}, "Unbekannter Befehl \"frob\".", "Aufruf: doxarel-cli help [BEFEHL]"},
        {{}, "Es fehlt ein Befehl.", "Aufruf: doxarel-cli [--config-dir ORDNER] [--yes] BEFEHL"},
    };
    // run.err ends with '\n', so split() adds an empty last element. For example, "doxarel-cli:
    // X\nAufruf: Y\n" gives 3 elements, and the limit of 4 leaves room for one more usage line at
    // most.
    for (const auto& c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.status, 2) << c.args.join(' ').toStdString();
        EXPECT_EQ(run.out, QString());
        const QStringList lines = run.err.split('\n');
        ASSERT_GE(lines.size(), 2) << run.err.toStdString();
        EXPECT_EQ(lines[0], "doxarel-cli: " + c.message);
        EXPECT_TRUE(lines[1].startsWith(c.usage)) << run.err.toStdString();
        EXPECT_LE(lines.size(), 4) << run.err.toStdString(); // not the usage of every command
    }
    // The usage of config has its three forms.
    EXPECT_EQ(cli({"config"}).err.count("Aufruf: doxarel-cli config "), 3);
}

// "--" ends the options; "-" as a file that is read stands for standard input.
TEST_F(CliConventionsTest, DoubleDashEndsTheOptionsAndADashReadsStandardInput)
{
    // Without "--", "--Wert" is read as an unknown option and the call is a usage error; after
    // "--" it is the text that expand echoes back.
    EXPECT_EQ(cli({"expand", archive, "--Wert"}).status, 2);
    const CliRun literal = cli({"expand", archive, "--", "--Wert"});
    EXPECT_EQ(literal.status, 0) << literal.err.toStdString();
    EXPECT_EQ(literal.out, "--Wert\n");
    // A "--" before the command is accepted too and ends only the global options.
    EXPECT_EQ(cli({"--", "expand", archive, "--", "-x"}).out, "-x\n");

    CliRun run = cli({"add", archive, "APPLNAME=vxtext", "NAME=Notiz"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // add prints the new key alone on stdout; it is used by the next calls.
    const QString key = run.out.trimmed();
    // "-" as the file of --set-file takes the given standard input, and the next call shows it was
    // stored unchanged, line breaks included.
    run = cli({"note", archive, key, "--set-file", "-"}, "Von der Standardeingabe\nzweite Zeile\n");
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(cli({"note", archive, key}).out, "Von der Standardeingabe\nzweite Zeile\n");

    const QString exported = TestEnv::home() + "export.xml";
    // The export holds only the record just added, so the import below adds exactly one.
    ASSERT_EQ(cli({"export", archive, exported, "--where", "DOCID = " + key}).status, 0);
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // --yes answers the import's confirmation. One output line means one new key, and the count
    // below then finds two records named "Notiz".
    run = cli({"--yes", "import-records", archive, "-"}, file.readAll());
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.count('\n'), 1) << run.out.toStdString();
    EXPECT_EQ(cli({"sql", archive, "SELECT COUNT(*) AS N FROM DOCUMENT WHERE NAME = 'Notiz'"}).out, "N\n2\n");
}

// Messages read as sentences of the command line: one colon before the reason, no text of the
// window, and what to do instead of an unanswered question.
TEST_F(CliConventionsTest, MessagesSayWhatHappenedInTheCommandLinesTerms)
{
    const QString missing = TestEnv::home() + "fehlt.dva";
    CliRun run = cli({"list", missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
        QStringLiteral("Datenbank \"%1\" konnte nicht geöffnet werden: Die Datei \"%1\" wurde nicht "
                       "gefunden.\n")
            .arg(missing));

    // A broken condition is a failed query (status 1), and the message must not name the search
    // window's "letzte Suche".
    run = cli({"list", archive, "--where", "NAME ="});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.err.contains("letzte Suche")) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith("Die Abfrage konnte nicht ausgeführt werden: ")) << run.err.toStdString();

    // The archive's bytes are kept to show that the refused create left the existing file
    // untouched.
    const QByteArray before = TestEnv::readFile(archive);
    run = cli({"create", archive});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.err, QStringLiteral("Die Datei \"%1\" ist bereits vorhanden. Mit --yes wird sie ersetzt.\n").arg(archive));
    EXPECT_EQ(TestEnv::readFile(archive), before);
}

// The text order of the archive in the command line: German dictionary order, also in an archive
// written before the order changed.
TEST_F(CliConventionsTest, SortsNamesInGermanDictionaryOrder)
{
    // A lambda, so the same query can be run again after the archive is changed below.
    auto sorted = [&] { return cli({"sql", archive, "SELECT NAME FROM DOCUMENT ORDER BY NAME"}).out; };
    const QStringList names = {"Zebra", "äpfel", "Apfel", "Ähre", "Straße", "Strasse", "strasse"};
    // --yes confirms the deletion; the archive then holds only the seven names inserted next, with
    // keys 1 to 7.
    ASSERT_EQ(cli({"--yes", "sql", archive, "DELETE FROM DOCUMENT"}).status, 0);
    for (int i = 0; i < names.size(); ++i)
        ASSERT_EQ(cli({"sql", archive,
                          QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (%1, 'url', '%2')")
                              .arg(i + 1)
                              .arg(names[i])})
                      .status,
            0);
    const QString out = sorted();
    // Umlauts sort with their base letters and ß as ss: "Ähre" comes before "Apfel" because h < p,
    // "äpfel" follows "Apfel", and "Straße" follows both "Strasse" forms. The order of "Strasse"
    // and "strasse" is not fixed, so either is accepted.
    EXPECT_TRUE(out == "NAME\nÄhre\nApfel\näpfel\nStrasse\nstrasse\nStraße\nZebra\n"
        || out == "NAME\nÄhre\nApfel\näpfel\nstrasse\nStrasse\nStraße\nZebra\n")
        << out.toStdString();

    // The same archive as the program wrote it before: its key trees in the older order.
    {
        // The block makes the archive look as written before: the newer indexes are dropped and an
        // index is built under the older order.
        SqlConnection db;
        db.open(archive);
        for (const char* index : {"DOCUMENT_NAME", "DOCUMENT_DOCNO", "DOCUMENT_PROJECT"}) // made after the change
            db.execute(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));
        SqlFunctions::installOlderOrder(db.handle());
        db.execute("CREATE INDEX DOCNAME ON DOCUMENT (NAME)");
        // Rewriting every NAME makes the new index hold each row under the older order.
        db.execute("UPDATE DOCUMENT SET NAME = NAME || ''");
        // user_version 0 marks the archive as one from before the change.
        db.execute("PRAGMA user_version = 0");
    }
    // The command line is expected to sort the old archive just as the new one.
    EXPECT_EQ(sorted(), out);
    // 'ÄPFEL' finds "äpfel" and not "Apfel": letter case does not matter for equality here, but
    // the umlaut does.
    EXPECT_EQ(cli({"list", archive, "--where", "NAME = 'ÄPFEL'", "--fields", "NAME"}).out, "NAME\näpfel\n");
    SqlConnection db;
    db.open(archive);
    // No integrity problems after the command line used the old archive, so its indexes agree with
    // its rows.
    EXPECT_EQ(db.integrityProblems(), QStringList());
}

// The words of the shell completion and the manual page come from the same table as the usage.
TEST_F(CliConventionsTest, CompletionWordsAndTheManualPage)
{
    EXPECT_EQ(cli({"__complete", "commands"}).out, kCommands.join('\n') + '\n');
    EXPECT_EQ(cli({"__complete", "values", "list", "--format"}).out, "tsv\ncsv\njson\n");
    const QString valued = cli({"__complete", "valued", "search"}).out;
    // --criterion takes a value, and --print-sql, which does not, is left out of the valued
    // options of search.
    EXPECT_TRUE(valued.contains("--criterion\n") && !valued.contains("--print-sql")) << valued.toStdString();
    EXPECT_TRUE(cli({"__complete", "options", "delete"}).out.startsWith("--files\n"));
    EXPECT_TRUE(cli({"__complete", "config-keys"}).out.contains("\nLanguage\n"));

    // The fields of the archive: its own as well as the standard ones.
    ASSERT_EQ(cli({"sql", archive, "ALTER TABLE DOCUMENT ADD KUNDE TEXT(20)"}).status, 0);
    const QStringList fields = cli({"__complete", "fields", archive}).out.split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(fields.contains("NAME") && fields.contains("KUNDE")) << fields.join(',').toStdString();
    const QStringList standard = cli({"__complete", "fields"}).out.split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(standard.contains("NAME") && !standard.contains("KUNDE"));

    const QString man = cli({"--help-man"}).out;
    EXPECT_TRUE(man.startsWith(".TH \"DOXAREL-CLI\" \"1\"")) << man.left(200).toStdString();
    for (const QString& command : kCommands)
        EXPECT_TRUE(man.contains("\n\\fB" + QString(command).replace('-', "\\-") + "\\fR ")) << command.toStdString();
}

// The program run as a shell runs it: its texts in the language the locale asks for where there is
// a translation (English), German otherwise; the locale's variables take precedence as usual
// (LANGUAGE, then LC_ALL, LC_MESSAGES and LANG).
TEST_F(CliConventionsTest, SpeaksTheLanguageTheLocaleAsksFor)
{
    const QString missing = TestEnv::home() + "fehlt.dva";
    const struct
    {
        QStringList args;
        int status;
        QString english;
        QString german;
    } cases[] = {
        {{"--help"}, 0, "Usage: doxarel-cli [--config-dir FOLDER] [--yes] COMMAND ARGUMENTS...\n\nCommands:\n",
            "Aufruf: doxarel-cli [--config-dir ORDNER] [--yes] BEFEHL ARGUMENTE...\n\nBefehle:\n"},
        {{"help", "list"}, 0, "Usage: doxarel-cli [--config-dir FOLDER] [--yes]\n  list ARCHIVE [--where CONDITION]",
            "Aufruf: doxarel-cli [--config-dir ORDNER] [--yes]\n  list ARCHIV [--where BEDINGUNG]"},
        {{"frob"}, 2, "doxarel-cli: Unknown command \"frob\".\nUsage: doxarel-cli [--config-dir FOLDER]",
            "doxarel-cli: Unbekannter Befehl \"frob\".\nAufruf: doxarel-cli [--config-dir ORDNER]"},
        {{"list"}, 2, "doxarel-cli: list needs exactly one archive.\nUsage: doxarel-cli list ARCHIVE",
            "doxarel-cli: list braucht genau ein Archiv.\nAufruf: doxarel-cli list ARCHIV"},
        {{"list", missing}, 1, "Database \"%1\" could not be opened: The file \"%1\" was not found.\n",
            "Datenbank \"%1\" konnte nicht geöffnet werden: Die Datei \"%1\" wurde nicht gefunden.\n"},
        // --yes types the word the confirmation asks for in its language.
        {{"--yes", "sql", archive, "DELETE FROM DOCUMENT WHERE DOCID = 0"}, 0, "", ""},
    };
    // Expected precedence, shown by the rows: LANGUAGE over LC_ALL, LC_ALL over LANG, and
    // LC_MESSAGES over LANG. "C" and "C.UTF-8" have no translation, so they give German.
    const struct
    {
        QStringList variables;
        bool english;
    } locales[] = {
        {{"LANG=en_US.UTF-8"}, true},
        {{"LANG=de_DE.UTF-8"}, false},
        {{"LANG=C"}, false},
        {{"LANG=C.UTF-8"}, false},
        {{"LANG=de_DE.UTF-8", "LC_ALL=en_GB.UTF-8"}, true},
        {{"LANG=en_US.UTF-8", "LC_MESSAGES=de_DE.UTF-8"}, false},
        {{"LANG=de_DE.UTF-8", "LANGUAGE=en_US:de"}, true},
    };
    for (const auto& locale : locales) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The inherited locale variables are removed, so only the ones listed for the case decide.
        for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            environment.remove(name);
        for (const QString& variable : locale.variables)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        for (const auto& c : cases) {
            QProcess process;
            process.setProcessEnvironment(environment);
            // The program is started directly, not through runCliForTest, so the environment set
            // above is the one it sees.
            process.start(TestEnv::programFolder() + "doxarel-cli",
                QStringList{"--config-dir", TestEnv::home() + "settings"} + c.args);
            ASSERT_TRUE(process.waitForFinished(60000));
            // stdout and stderr are joined; in each case the expected text is at the start of the
            // one stream that is written.
            const QString text = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
            const QString what = locale.variables.join(' ') + " doxarel-cli " + c.args.join(' ');
            EXPECT_EQ(process.exitCode(), c.status) << what.toStdString() << '\n' << text.toStdString();
            // %1 in the expected text stands for the path of the missing archive. The empty
            // expectation of the --yes case matches any output, so there only the status is
            // checked.
            EXPECT_TRUE(text.startsWith(QString(locale.english ? c.english : c.german).replace("%1", missing)))
                << what.toStdString() << '\n'
                << text.toStdString();
        }
    }
}
