/*
 * Checks the export command's file formats on a fixture archive whose three rows hold the
 * separator ";", a line break, the characters "<", ">" and "&", and double quotes. exported()
 * writes one format to a file in the test home and returns its bytes. Further tests cover the file
 * records, an empty result, how raw values are shown, and a note's mark under two installed
 * program languages.
 */
#include "CliRun.h"
#include "settings/ProgramLanguage.h"

#include <QCoreApplication>

#include <QFileInfo>
#include <QtEndian>

namespace {
class CliExportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        archive = TestEnv::home() + "A.dva";
        ASSERT_EQ(cli({"create", archive}).status, 0);
        // Row 1 has ";" in its name and a line break in its note, row 2 markup characters, row 3
        // double quotes.
        for (const QString& row : {QString("(1, '.txt', 'A;B', 'Zeile 1\nZeile 2')"),
                 QString("(2, '.pdf', '<b>&', NULL)"), QString("(3, 'vxtext', 'Er sagte \"ja\"', NULL)")})
            ASSERT_EQ(
                cli({"sql", archive, "INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, NOTES) VALUES " + row}).status, 0);
    }
    CliRun cli(const QStringList& args) { return runCliForTest(args); }
    QByteArray exported(const QString& format, const QString& name)
    {
        const QString file = TestEnv::home() + name;
        const CliRun run = cli({"export", archive, file, "--format", format});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return TestEnv::readFile(file);
    }

    QString archive;
};
} // namespace

TEST_F(CliExportTest, CsvWritesAHeaderAndOneQuotedLinePerRecord)
{
    const QString csv = QString::fromUtf8(exported("csv-semicolon", "out.csv"));
    ASSERT_TRUE(csv.endsWith("\r\n"));
    // Records end with "\r\n", while the line break inside a quoted value is a bare "\n", so
    // splitting gives the header and three rows.
    const QStringList lines = csv.chopped(2).split("\r\n");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("Schlüssel;")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("1;")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(";\"A;B\";"));
    EXPECT_TRUE(lines[1].endsWith(";\"Zeile 1\nZeile 2\""));
    // A quote inside a value is doubled: Er sagte "ja" becomes "Er sagte ""ja""".
    EXPECT_TRUE(lines[3].contains(";\"Er sagte \"\"ja\"\"\";"));
    const QString comma = QString::fromUtf8(exported("csv-comma", "comma.csv"));
    // With a comma as separator, "A;B" needs no quotes.
    EXPECT_TRUE(comma.contains(",A;B,"));
}

TEST_F(CliExportTest, HtmlEscapesTheValues)
{
    const QByteArray html = exported("html", "out.htm");
    EXPECT_TRUE(html.contains("<td>&lt;b&gt;&amp;</td>"));
    EXPECT_FALSE(html.contains("<b>&"));
    EXPECT_TRUE(exported("xmltable", "out.xml").contains("<cell>&lt;b&gt;&amp;</cell>"));
    // The text format separates with tabs and writes a line break inside a value as the two
    // characters "\n".
    EXPECT_TRUE(exported("txt", "out.txt").contains("\tZeile 1\\nZeile 2\n"));
}

TEST_F(CliExportTest, XlsIsABiff4Worksheet)
{
    const QByteArray xls = exported("xls", "out.xls");
    QList<quint16> types;
    qsizetype at = 0;
    // Each record is read as a 2-byte type and a 2-byte length, both little-endian, followed by
    // that many bytes. Ending exactly at the file's size shows that the records fill the file with
    // nothing left over.
    while (at + 4 <= xls.size()) {
        types << qFromLittleEndian<quint16>(xls.constData() + at);
        at += 4 + qFromLittleEndian<quint16>(xls.constData() + at + 2);
    }
    EXPECT_EQ(at, xls.size());
    ASSERT_GT(types.size(), 3);
    EXPECT_EQ(types.front(), 0x0409);
    EXPECT_EQ(types.back(), 0x000A);
    EXPECT_TRUE(types.contains(0x0204));
    EXPECT_TRUE(xls.contains("A;B"));
}

TEST_F(CliExportTest, AnEmptyResultWritesNoFile)
{
    const QString file = TestEnv::home() + "leer.csv";
    const CliRun run = cli({"export", archive, file, "--format", "csv-comma", "--where", "DOCID = 99"});
    // An empty result is an error (status 1) and leaves no file behind.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Die aktuelle Suche enthält keine Datensätze.\n");
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(CliExportTest, ValuesAreWrittenAsTheGridShowsThem)
{
    // Bytes that are not UTF-8, a blob, whole and fractional day numbers.
    ASSERT_EQ(cli({"sql", archive,
                      "INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, PROJECT, CREATEDATE, EDITDATE, NOTES) VALUES "
                      "(4, '.txt', CAST(X'41FF42C3' AS TEXT), X'C3A4', 38124, 38124.5, 'ü\"')"})
                  .status,
        0);
    // A NULL date must give an empty cell.
    ASSERT_EQ(cli({"sql", archive, "UPDATE DOCUMENT SET EDITDATE = NULL WHERE DOCID = 1"}).status, 0);
    const QString csv = QString::fromUtf8(exported("csv-semicolon", "values.csv"));
    const QStringList lines = csv.split("\r\n");
    ASSERT_GE(lines.size(), 5);
    const QStringList header = lines[0].split(';');
    // Finds the column by its caption in the header, so the test does not depend on the order of
    // the columns.
    const auto cell = [&](int line, const QString& caption) {
        const int column = int(header.indexOf(caption));
        EXPECT_GE(column, 0) << caption.toStdString();
        return lines[line].split(';').value(column);
    };
    EXPECT_EQ(cell(4, "Name"), QString("A\uFFFDB\uFFFD"));
    EXPECT_EQ(cell(4, "Projekt"), QString("ä"));
    EXPECT_EQ(cell(4, "Erstellt"), QString("17.05.2004"));
    EXPECT_EQ(cell(4, "Bearbeitet"), QString("17.05.2004 12:00:00"));
    EXPECT_EQ(cell(4, "Notiz"), QString("\"ü\"\"\""));
    EXPECT_EQ(cell(1, "Bearbeitet"), QString());
    // The numeric key cell gets the class "n" in HTML.
    EXPECT_TRUE(exported("html", "values.htm").contains("<td class=\"n\">4</td><td>"));
    const QByteArray text = exported("txt", "values.txt");
    // The text file holds the UTF-8 bytes of U+FFFD, not the raw byte 0xFF of the stored value.
    EXPECT_TRUE(text.contains("\tA\xEF\xBF\xBD"
                              "B\xEF\xBF\xBD\t\xC3\xA4\t"));
    EXPECT_FALSE(text.contains('\xFF'));
}

// A note's FILENAME is stored as its German mark in every language: the grid's export formats show
// it as the window does, in the program's language; the listing gives the value as stored.
TEST_F(CliExportTest, ANotesMarkIsShownInTheLanguageOfTheExportAndListedAsStored)
{
    // Row 3 gets the stored German mark as its FILENAME.
    ASSERT_EQ(cli({"sql", archive, "UPDATE DOCUMENT SET FILENAME = '(internes Dokument)' WHERE DOCID = 3"}).status, 0);
    const struct
    {
        const char* language;
        QString shown;
    } cases[] = {{"de", "(internes Dokument)"}, {"en", "(internal document)"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.language);
        ProgramLanguage::Translators translators;
        // install() reports whether a translation was loaded; for German none is, since German is
        // the program's own language.
        const bool translated = translators.install(*QCoreApplication::instance(), QString::fromLatin1(test.language),
            ProgramLanguage::translationsFolder(TestEnv::programFolder()));
        ASSERT_EQ(translated, test.shown != "(internes Dokument)") << "German is the program's own language";
        const QString csv = QString::fromUtf8(exported("csv-comma", QStringLiteral("notes-%1.csv").arg(test.language)));
        EXPECT_TRUE(csv.contains(test.shown)) << csv.toStdString();
        const CliRun listed = cli({"list", archive, "--fields", "FILENAME", "--where", "DOCID = 3"});
        // Whatever language is installed, list prints the value as stored.
        EXPECT_EQ(listed.out, "FILENAME\n(internes Dokument)\n");
    }
}
