/*
 * Runs the search, fulltext and index commands of doxarel-cli against A.dva, which SetUp fills
 * through the add command with three url records whose projects lie at or below Kunden and in
 * Kundendienst. The keys helper reduces a command's output to its DOCID values joined by commas,
 * so most expectations read like 1,2. The tests compare the statement --print-sql shows for each
 * kind of input and the records it finds. They also cover how fulltext joins words, ranks results
 * and prints passages, the index subcommands, and that values holding macros, braces or SQL are
 * only matched as data.
 */
#include "CliRun.h"
#include "TestEnvironment.h"
#include "cli/CliApplication.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

namespace {
// doxarel-cli search, fulltext and index over a small archive made through the record rules.
class CliSearchTest : public testing::Test
{
protected:
    // Keys 1, 2 and 3 follow the order of these records, and every test relies on them.
    void SetUp() override
    {
        archive = TestEnv::home() + QStringLiteral("A.dva");
        ASSERT_EQ(cli({QStringLiteral("create"), archive}).status, 0);
        // The backslash in Kunden\Müller puts it below Kunden, while Kundendienst only shares the
        // first letters; the --project cases rely on this.
        const QStringList records[] = {
            {QStringLiteral("APPLNAME=url"), QStringLiteral("NAME=Brief an den Hausarzt"),
                QStringLiteral("PROJECT=Kunden"), QStringLiteral("FILENAME=https://example.org/")},
            {QStringLiteral("APPLNAME=url"), QStringLiteral("NAME=Haustür Angebot"),
                QStringLiteral("PROJECT=Kunden\\Müller"), QStringLiteral("FILENAME=https://example.org/b")},
            {QStringLiteral("APPLNAME=url"), QStringLiteral("NAME=Straßenplan"), QStringLiteral("PROJECT=Kundendienst"),
                QStringLiteral("FILENAME=https://example.org/c")},
        };
        for (const QStringList& values : records) {
            const CliRun run = cli(QStringList{QStringLiteral("add"), archive} + values);
            ASSERT_EQ(run.status, 0) << run.err.toStdString();
        }
    }

    CliRun cli(const QStringList& args) { return runCliForTest(args); }
    // Appends --fields DOCID, drops the header and joins the remaining lines with commas; no
    // records gives an empty string.
    QString keys(const QStringList& args)
    {
        const CliRun run = cli(args + QStringList{QStringLiteral("--fields"), QStringLiteral("DOCID")});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!lines.isEmpty())
            lines.removeFirst(); // header
        return lines.join(QLatin1Char(','));
    }

    QString archive;
};
} // namespace

TEST_F(CliSearchTest, SearchPrintsThePanelsStatementForEveryKindOfInput)
{
    // The extra arguments to search, and the text expected after SELECT * FROM DOCUMENT.
    struct Case
    {
        QStringList args;
        const char* sql;
    };
    const QString select = QStringLiteral("SELECT *\nFROM DOCUMENT");
    // Traced: name=Brief* uppercases the field and turns * into %. A plain value such as !Brief
    // still matches as a prefix. A date becomes a half-open range from its value up to the next.
    // --project takes the project and all below it. --fulltext is turned into the keys it finds,
    // and der, an ignored word, adds no condition at all.
    const Case cases[] = {
        {{}, ""},
        {{QStringLiteral("--criterion"), QStringLiteral("name=Brief*")}, "\nWHERE NAME LIKE 'Brief%'"},
        {{QStringLiteral("--criterion"), QStringLiteral("NAME=!Brief"), QStringLiteral("--criterion"),
             QStringLiteral("DOCID=2")},
            "\nWHERE NAME NOT LIKE 'Brief%' AND DOCID = 2"},
        {{QStringLiteral("--criterion"), QStringLiteral("CREATEDATE=17.05.2004")},
            "\nWHERE (CREATEDATE >= 38124 AND CREATEDATE < 38125)"},
        {{QStringLiteral("--type"), QStringLiteral(".pdf")}, "\nWHERE APPLNAME='.pdf'"},
        {{QStringLiteral("--project"), QStringLiteral("Kunden")},
            "\nWHERE (PROJECT = 'Kunden' OR PROJECT LIKE 'Kunden\\%' ESCAPE '!')"},
        {{QStringLiteral("--fulltext"), QStringLiteral("haus*")}, "\nWHERE DOCID IN (1,2)"},
        {{QStringLiteral("--fulltext"), QStringLiteral("der")}, ""},
        {{QStringLiteral("--fulltext"), QStringLiteral("angebot"), QStringLiteral("--type"), QStringLiteral("url"),
             QStringLiteral("--criterion"), QStringLiteral("NAME=*"), QStringLiteral("--project"),
             QStringLiteral("Kunden")},
            "\nWHERE DOCID=2 AND APPLNAME='url' AND NAME IS NOT NULL AND (PROJECT = 'Kunden' OR PROJECT LIKE "
            "'Kunden\\%' ESCAPE '!')"},
    };
    // Each case must exit 0 and print exactly the statement and one newline; the arguments label a
    // failure.
    for (const Case& c : cases) {
        const CliRun run = cli(QStringList{QStringLiteral("search"), archive, QStringLiteral("--print-sql")} + c.args);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out.toStdString(), (select + QString::fromUtf8(c.sql) + QLatin1Char('\n')).toStdString())
            << c.args.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(CliSearchTest, SearchRunsTheStatement)
{
    EXPECT_EQ(keys({QStringLiteral("search"), archive, QStringLiteral("--project"), QStringLiteral("Kunden")}),
        QStringLiteral("1,2"));
    // STRASSE finding only record 3 shows that the ß in Straßenplan is matched by ss.
    EXPECT_EQ(keys({QStringLiteral("search"), archive, QStringLiteral("--fulltext"), QStringLiteral("STRASSE")}),
        QStringLiteral("3"));
    // Both words are ignored, so no full-text condition remains and all three records are listed,
    // while stderr names the words joined by a comma.
    const CliRun ignored = cli({QStringLiteral("search"), archive, QStringLiteral("--fulltext"),
        QStringLiteral("ab die"), QStringLiteral("--fields"), QStringLiteral("DOCID")});
    EXPECT_EQ(ignored.status, 0);
    EXPECT_EQ(ignored.out, QStringLiteral("DOCID\n1\n2\n3\n"));
    EXPECT_TRUE(ignored.err.contains(QStringLiteral("\"ab,die\" wurde bei der Suche im Volltextindex ignoriert.")))
        << ignored.err.toStdString();

    // An unparsable date and an unknown field both make search exit 1.
    const CliRun badDate
        = cli({QStringLiteral("search"), archive, QStringLiteral("--criterion"), QStringLiteral("CREATEDATE=morgen")});
    EXPECT_EQ(badDate.status, 1);
    EXPECT_TRUE(badDate.err.contains(QStringLiteral("'morgen' ist kein gültiges Datum")));
    const CliRun badField
        = cli({QStringLiteral("search"), archive, QStringLiteral("--criterion"), QStringLiteral("NOPE=x")});
    EXPECT_EQ(badField.status, 1);
}

TEST_F(CliSearchTest, FulltextFindsPrefixesWithEitherOperator)
{
    EXPECT_EQ(keys({QStringLiteral("fulltext"), archive, QStringLiteral("haus")}), QStringLiteral("1,2"));
    // Without --any every word must match, and haus and brief only meet in record 1; with --any
    // either word suffices, giving 1 and 3.
    EXPECT_EQ(keys({QStringLiteral("fulltext"), archive, QStringLiteral("haus brief")}), QStringLiteral("1"));
    EXPECT_EQ(
        keys({QStringLiteral("fulltext"), archive, QStringLiteral("brief strassenplan"), QStringLiteral("--any")}),
        QStringLiteral("1,3"));
    const CliRun sql
        = cli({QStringLiteral("fulltext"), archive, QStringLiteral("haustür"), QStringLiteral("--print-sql")});
    // The printed statement holds the keys the words resolved to, here only 2.
    EXPECT_EQ(sql.out, QStringLiteral("SELECT *\nFROM DOCUMENT\nWHERE DOCID=2\n"));

    // The document type's caption is indexed with APPLNAME: "Internet" for web addresses.
    EXPECT_EQ(keys({QStringLiteral("fulltext"), archive, QStringLiteral("internet")}), QStringLiteral("1,2,3"));

    // With der ignored no words are left: fulltext prints nothing, not even a header, yet exits 0
    // with a warning.
    const CliRun stop = cli({QStringLiteral("fulltext"), archive, QStringLiteral("der")});
    EXPECT_EQ(stop.status, 0);
    EXPECT_EQ(stop.out, QString());
    EXPECT_TRUE(stop.err.contains(QStringLiteral("\"der\" wurde bei der Suche im Volltextindex ignoriert.")));
}

TEST_F(CliSearchTest, FulltextRanksPrintsPassagesAndKeepsThePhrasesWordsInOrder)
{
    // far.txt holds both words far apart and near.txt holds them side by side; added after the
    // three url records, they get keys 4 and 5.
    const QString far = TestEnv::writeFile(
        QStringLiteral("far.txt"), "Alte Rohre und viele andere Dinge im Keller, dann eine Heizung.");
    const QString near = TestEnv::writeFile(QStringLiteral("near.txt"), "Die alte Heizung im Keller wurde gewartet.");
    for (const QString& path : {far, near}) {
        const CliRun run = cli({QStringLiteral("add"), archive, QStringLiteral("APPLNAME=.txt"),
            QStringLiteral("NAME=Akte"), QStringLiteral("FILENAME=") + path});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
    }
    const QString words = QStringLiteral("alte heizung");
    EXPECT_EQ(keys({QStringLiteral("fulltext"), archive, words}), QStringLiteral("4,5"));
    // --rank puts 5, where the words stand together, before 4.
    EXPECT_EQ(keys({QStringLiteral("fulltext"), archive, words, QStringLiteral("--rank")}), QStringLiteral("5,4"));
    const QString phrase = QStringLiteral("\"alte heizung\"");
    // Quoted, the words must stand together in this order, which only record 5 meets.
    EXPECT_EQ(keys({QStringLiteral("fulltext"), archive, phrase}), QStringLiteral("5"));
    EXPECT_EQ(cli({QStringLiteral("fulltext"), archive, phrase, QStringLiteral("--print-sql")}).out,
        QStringLiteral("SELECT *\nFROM DOCUMENT\nWHERE DOCID=5\n"));

    // Found words are marked with » and « and keep the file's own case, though the search was in
    // lower case.
    const QString passage = QStringLiteral("Die »alte« »Heizung« im Keller wurde gewartet.");
    const QStringList fields{QStringLiteral("--fields"), QStringLiteral("DOCID,NAME")};
    // In the tabular format a passage follows its record on its own line, which starts with #.
    EXPECT_EQ(cli(QStringList{QStringLiteral("fulltext"), archive, phrase, QStringLiteral("--passages")} + fields).out,
        QStringLiteral("DOCID\tNAME\n5\tAkte\n#\t") + passage + QLatin1Char('\n'));
    // JSON puts the passages in an array inside each record and keeps the ranked order 5, 4.
    EXPECT_EQ(cli(QStringList{QStringLiteral("fulltext"), archive, words, QStringLiteral("--rank"),
                      QStringLiteral("--passages"), QStringLiteral("--format"), QStringLiteral("json")}
                  + fields)
                  .out,
        QStringLiteral("[\n{\"DOCID\":5,\"NAME\":\"Akte\",\"PASSAGES\":[\"") + passage
            + QStringLiteral("\"]},\n{\"DOCID\":4,\"NAME\":\"Akte\",\"PASSAGES\":[\"»Alte« Rohre und viele andere "
                             "Dinge im Keller, dann eine »Heizung«.\"]}\n]\n"));
    const CliRun csv = cli(QStringList{QStringLiteral("fulltext"), archive, phrase, QStringLiteral("--passages"),
                               QStringLiteral("--format"), QStringLiteral("csv")}
        + fields);
    // CSV uses commas and CRLF line ends but the same # line for a passage.
    EXPECT_EQ(csv.out, QStringLiteral("DOCID,NAME\r\n5,Akte\r\n#,") + passage + QStringLiteral("\r\n"));
}

TEST_F(CliSearchTest, IndexCommands)
{
    const CliRun stats = cli({QStringLiteral("index"), archive, QStringLiteral("--stats")});
    EXPECT_EQ(stats.status, 0);
    EXPECT_TRUE(stats.out.endsWith(QStringLiteral(" Wörter\n"))) << stats.out.toStdString();
    // --words 2 lists record 2's index words, where haustür appears as haustuer.
    const CliRun words = cli({QStringLiteral("index"), archive, QStringLiteral("--words"), QStringLiteral("2")});
    EXPECT_TRUE(words.out.startsWith(QStringLiteral("Wörter des aktuellen Dokuments (")));
    EXPECT_TRUE(words.out.contains(QStringLiteral("haustuer, ")));
    // A key with no indexed words gives this line instead of a list.
    EXPECT_EQ(cli({QStringLiteral("index"), archive, QStringLiteral("--words"), QStringLiteral("99")}).out,
        QStringLiteral("Das Dokument ist nicht indexiert\n"));

    // Emptying FTIWID leaves fulltext unable to find haus until --rebuild, which reports its
    // progress on stderr.
    ASSERT_EQ(
        cli({QStringLiteral("sql"), archive, QStringLiteral("DELETE FROM FTIWID"), QStringLiteral("--yes")}).status, 0);
    EXPECT_EQ(keys({QStringLiteral("fulltext"), archive, QStringLiteral("haus")}), QString());
    const CliRun rebuild = cli({QStringLiteral("index"), archive, QStringLiteral("--rebuild")});
    EXPECT_EQ(rebuild.status, 0);
    EXPECT_TRUE(rebuild.err.startsWith(QStringLiteral("Fertig\nDer Index beinhaltet "))) << rebuild.err.toStdString();
    EXPECT_EQ(keys({QStringLiteral("fulltext"), archive, QStringLiteral("haus")}), QStringLiteral("1,2"));
    EXPECT_EQ(cli({QStringLiteral("index"), archive, QStringLiteral("--refresh")}).status, 0);

    // index needs exactly one action: none, or two together, exits 2.
    EXPECT_EQ(cli({QStringLiteral("index"), archive}).status, 2);
    EXPECT_EQ(
        cli({QStringLiteral("index"), archive, QStringLiteral("--stats"), QStringLiteral("--rebuild")}).status, 2);
}

// Values the program carries into a statement are data: a search for a value that looks like a
// macro, an unmatched brace or SQL finds the records holding it, runs nothing and changes nothing.
TEST_F(CliSearchTest, SearchValuesAreDataNeverMacros)
{
    // The relative paths of the file macros below point into the test's home.
    const QString previousFolder = QDir::currentPath();
    // The file macros' relative paths now resolve in the test home; the old folder is restored at
    // the end.
    QDir::setCurrent(TestEnv::home());
    TestEnv::writeFile(QStringLiteral("sentinel"), "keep");
    const QString bulky = QStringLiteral("{vxapi:CreateTestDocs,1}").repeated(4300); // about 100 KB
    // Each value goes into NAME and, after Kunden\, into PROJECT of its own record; both searches
    // below must find just that record.
    const QStringList values{
        QStringLiteral("{vxapi:CreateTestDocs,3}"),
        QStringLiteral("{deletefile:sentinel,noconfirm}"),
        QStringLiteral("{createdir:made}"),
        QStringLiteral("{copydocfile:copied}"),
        QStringLiteral("{readlnfile:sentinel}"),
        QStringLiteral("{messagedlg:Hallo}"),
        QStringLiteral("{execinputquery:Frage,Text}"),
        QStringLiteral("{doc:NAME}{os:user}{self:version}"),
        QStringLiteral("{chr:123}vxapi:CreateTestDocs,1{chr:125}"),
        QStringLiteral("a}"),
        QStringLiteral("b{"),
        QStringLiteral("}{c"),
        QStringLiteral("{{d}}"),
        QStringLiteral("O'Neil'; DROP TABLE DOCUMENT; --"),
        QStringLiteral("\"e\" -- ;"),
        QStringLiteral("[DOCUMENT] f"),
    };
    QMap<QString, QString> keyOf;
    for (const QString& value : values) {
        const CliRun run = cli({QStringLiteral("add"), archive, QStringLiteral("APPLNAME=url"),
            QStringLiteral("FILENAME=https://example.org/"), QStringLiteral("NAME=") + value,
            QStringLiteral("PROJECT=Kunden\\") + value});
        ASSERT_EQ(run.status, 0) << value.toStdString() << run.err.toStdString();
        // add prints the new record's key, which is kept to compare with each search.
        keyOf[value] = run.out.trimmed();
    }
    // The long value sits only in NOTES, so searching NAME with it must find nothing.
    const CliRun bulkyRecord = cli({QStringLiteral("add"), archive, QStringLiteral("APPLNAME=url"),
        QStringLiteral("FILENAME=https://example.org/"), QStringLiteral("NAME=bulky"),
        QStringLiteral("NOTES=") + bulky});
    ASSERT_EQ(bulkyRecord.status, 0) << bulkyRecord.err.toStdString();
    const QString schemaQuery = QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name");
    // The schema and all keys are read now and compared at the end to show that no search changed
    // tables or records.
    const QString schemaBefore = cli({QStringLiteral("sql"), archive, schemaQuery}).out;
    const QString allBefore = keys({QStringLiteral("list"), archive});

    for (const QString& value : values) {
        // The trace names the value in any failing expectation of this pass.
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(
            keys({QStringLiteral("search"), archive, QStringLiteral("--criterion"), QStringLiteral("NAME=") + value}),
            keyOf[value]);
        EXPECT_EQ(
            keys({QStringLiteral("search"), archive, QStringLiteral("--project"), QStringLiteral("Kunden\\") + value}),
            keyOf[value]);
    }
    EXPECT_EQ(
        keys({QStringLiteral("search"), archive, QStringLiteral("--criterion"), QStringLiteral("NOTES=") + bulky}),
        bulkyRecord.out.trimmed());
    EXPECT_EQ(keys({QStringLiteral("search"), archive, QStringLiteral("--criterion"), QStringLiteral("NAME=") + bulky}),
        QString());
    // A criterion's own wildcard still works beside a brace.
    EXPECT_EQ(keys({QStringLiteral("search"), archive, QStringLiteral("--criterion"), QStringLiteral("NAME=a}*")}),
        keyOf[QStringLiteral("a}")]);
    const CliRun printed = cli({QStringLiteral("search"), archive, QStringLiteral("--print-sql"),
        QStringLiteral("--criterion"), QStringLiteral("NAME={doc:NAME}")});
    // The value reaches the statement as written, with only the prefix % added.
    EXPECT_TRUE(printed.out.contains(QStringLiteral("WHERE NAME LIKE '{doc:NAME}%'"))) << printed.out.toStdString();

    EXPECT_EQ(keys({QStringLiteral("list"), archive}), allBefore);
    EXPECT_EQ(cli({QStringLiteral("sql"), archive, schemaQuery}).out, schemaBefore);
    // The files the macros name show that none of them ran: sentinel remains, and made and copied
    // never appear.
    EXPECT_TRUE(QFileInfo::exists(TestEnv::home() + QStringLiteral("sentinel")));
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + QStringLiteral("made")));
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + QStringLiteral("copied")));
    QDir::setCurrent(previousFolder);
}
