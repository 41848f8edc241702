/*
 * Tests the table export. A TableSource gives its columns and passes its group and data rows to a
 * TableWriter, and write or writeFile turns them into CSV, tab-separated text, HTML, an XML table
 * or a BIFF4 worksheet. The exported helper writes into an in-memory buffer so the tests can
 * compare the bytes directly, and biffRecords splits a worksheet into its records so cells can be
 * checked one record at a time. The field escapers appendTsvField and appendCsvField are also
 * tested on their own, with each special byte placed at every position of a text. The Excel tests
 * check the row limit: a table that is too long raises DxError and leaves any file at the target
 * unchanged.
 */
#include "export/GridExport.h"

#include "TestEnvironment.h"
#include "platform/Errors.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QtEndian>

#include <bit>

using namespace GridExport;

namespace {
// A small table: two columns, a group with two records and values that every format must escape.
class SampleTable : public TableSource
{
public:
    // The first string of each column is the heading the exports write in the header row; the
    // tests never check the second string.
    QList<Column> columns() override { return {{"Name", "NAME"}, {"Zahl", "NUM"}}; }
    // Writes the group row first, when grouped is set, and then one row per entry of values, so
    // the group always comes before its records; the HTML test checks this order.
    void rows(TableWriter& writer) override
    {
        if (grouped)
            writer.group(0, "Projekt: <x> & y (2)");
        for (const auto& [name, number] : values) {
            // The number cell gets its text, the flag true and the double; the Excel test reads
            // these cells from NUMBER records, while name cells, which get only text, become LABEL
            // records.
            Cell numberCell{QByteArray::number(number), true, number};
            writer.row({Cell{name.toUtf8()}, numberCell});
        }
    }
    // Public, so a test can change it.
    bool grouped = true;
    // The first name contains the semicolon separator. The second contains markup, quotes, a line
    // break and a tab, so it exercises each format's escaping. The XML test adds a third value
    // with control characters.
    QList<QPair<QString, double>> values{{"A;B", 1}, {"<script>alert(\"x\")</script>\n2. Zeile\tTab", 2.5}};
};

// Many rows of one text each.
class LongTable : public TableSource
{
public:
    explicit LongTable(int rows)
        : m_rows(rows)
    {
    }
    QList<Column> columns() override { return {{"Name", "NAME"}}; }
    void rows(TableWriter& writer) override
    {
        // The only cell of each row is the row's index as text, so a table of n rows writes n
        // records below the header.
        for (int i = 0; i < m_rows; ++i)
            writer.row({Cell{QByteArray::number(i)}});
    }

private:
    int m_rows;
};

// The output goes into a QBuffer opened for writing, and its bytes are returned after write
// finishes; the HTML test passes a title and finds it in the <title> element.
QByteArray exported(TableSource& table, Format format, const QString& title = {})
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(table, format, buffer, title);
    return buffer.data();
}

// The records of a BIFF file: type and data.
struct BiffRecord
{
    quint16 type;
    QByteArray data;
};
// Reads the file as a chain of records: a little-endian 16-bit type, a 16-bit length, then that
// many data bytes. For example, the bytes 09 04 06 00 followed by six data bytes give type 0x0409
// with 6 bytes of data, and the next record starts at offset 10. A record that runs past the end
// fails the check, but mid still returns the bytes that remain.
QList<BiffRecord> biffRecords(const QByteArray& file)
{
    QList<BiffRecord> records;
    qsizetype at = 0;
    // The loop stops once fewer than 4 bytes are left for a header; any leftover bytes then make
    // at differ from the file size, and the final check fails.
    while (at + 4 <= file.size()) {
        const quint16 type = qFromLittleEndian<quint16>(file.constData() + at);
        const quint16 size = qFromLittleEndian<quint16>(file.constData() + at + 2);
        EXPECT_LE(at + 4 + size, file.size()) << "record " << type << " runs past the end";
        records.append({type, file.mid(at + 4, size)});
        at += 4 + size;
    }
    EXPECT_EQ(at, file.size());
    return records;
}
// Precondition: offset + 2 must lie within data; the callers use offsets 0, 2 and 6 into records
// of at least 8 bytes.
quint16 word(const QByteArray& data, int offset)
{
    return qFromLittleEndian<quint16>(data.constData() + offset);
}
} // namespace

// CSV quotes a field that holds the separator, a quote or a line break, doubles its quotes and
// ends lines with CRLF; with a comma separator "A;B" is written bare. Text writes the line break
// and tab as backslash sequences and ends lines with LF.
TEST(GridExportTest, CsvAndTextEscapeSeparatorsQuotesTabsAndLineBreaks)
{
    SampleTable table;
    const struct
    {
        Format format;
        QByteArray expected;
    } cases[] = {
        {Format::CsvSemicolon,
            "Name;Zahl\r\n\"A;B\";1\r\n\"<script>alert(\"\"x\"\")</script>\n2. Zeile\tTab\";2.5\r\n"},
        {Format::CsvComma, "Name,Zahl\r\nA;B,1\r\n\"<script>alert(\"\"x\"\")</script>\n2. Zeile\tTab\",2.5\r\n"},
        {Format::Text, "Name\tZahl\nA;B\t1\n<script>alert(\"x\")</script>\\n2. Zeile\\tTab\t2.5\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exported(table, c.format), c.expected) << int(c.format);
}

TEST(GridExportTest, AFieldIsEscapedWhereverItsSpecialByteStands)
{
    // Each byte at every place of a longer text: the escaping looks at several bytes at a time.
    // Bytes close to the special ones (vertical tab, shift out, brackets, the bytes of "ß") stay.
    const struct
    {
        char byte;
        const char* tsv; // what tsv writes for it
        bool csvQuotes; // whether a CSV field with it is quoted (separator ';')
        const char* csv; // what CSV writes for it inside the field
    } cases[] = {
        {'\t', "\\t", false, "\t"},
        {'\n', "\\n", true, "\n"},
        {'\r', "\\r", true, "\r"},
        {'\\', "\\\\", false, "\\"},
        {';', ";", true, ";"},
        {'"', "\"", true, "\"\""},
        {'\x0B', "\x0B", false, "\x0B"},
        {'\x0E', "\x0E", false, "\x0E"},
        {'[', "[", false, "["},
        {']', "]", false, "]"},
        {',', ",", false, ","},
        {'\xC3', "\xC3", false, "\xC3"},
        {'\x9F', "\x9F", false, "\x9F"},
    };
    // A 22-byte text of letters, spaces and digits; each case byte replaces one position, so the
    // special byte is tried at the start, at the end and at every place in between.
    const QByteArray letters("Rechnung an Meier 2004");
    for (const auto& c : cases) {
        for (qsizetype at = 0; at < letters.size(); ++at) {
            QByteArray text = letters;
            text[at] = c.byte;
            const QByteArray before = letters.left(at);
            const QByteArray after = letters.mid(at + 1);
            QByteArray tsv("x");
            appendTsvField(tsv, text);
            // For example, a tab at position 0 must give "x", then backslash-t, then "echnung an
            // Meier 2004". The leading "x" checks that the field is appended after what the buffer
            // already holds.
            EXPECT_EQ(tsv, "x" + before + c.tsv + after) << int(c.byte) << " at " << at;
            QByteArray csv("x");
            appendCsvField(csv, text, ';');
            const QByteArray field = before + c.csv + after;
            // When the byte calls for quotes, the whole field is wrapped in them, not only the
            // byte; a quote byte is also doubled inside the field.
            EXPECT_EQ(csv, "x" + (c.csvQuotes ? '"' + field + '"' : field)) << int(c.byte) << " at " << at;
        }
    }
}

TEST(GridExportTest, HtmlEscapesMarkupSoThatNoValueRuns)
{
    SampleTable table;
    // The title contains angle brackets, so the test also checks how the <title> element is
    // escaped.
    const QString html = QString::fromUtf8(exported(table, Format::Html, "Tabelle: <alle> Dokumente"));
    EXPECT_FALSE(html.contains("<script>"));
    // The line break becomes <br>, while the tab stays as it is inside the cell.
    EXPECT_TRUE(html.contains("<td>&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;<br>2. Zeile\tTab</td>"));
    EXPECT_TRUE(html.contains("<title>Tabelle: &lt;alle&gt; Dokumente</title>"));
    EXPECT_TRUE(html.contains("<th>Name</th><th>Zahl</th>"));
    // The group row spans both columns.
    EXPECT_TRUE(html.contains("colspan=\"2\""));
    EXPECT_TRUE(html.contains("Projekt: &lt;x&gt; &amp; y (2)"));
    // Number cells get the class "n".
    EXPECT_TRUE(html.contains("<td class=\"n\">2.5</td>"));
    EXPECT_LT(html.indexOf("Projekt:"), html.indexOf("A;B")); // the group row above its records
}

TEST(GridExportTest, TheXmlTableIsWellFormedAndKeepsEveryValue)
{
    SampleTable table;
    // U+0001 cannot appear in XML 1.0; the reader must see it as U+FFFD, while the carriage return
    // stays as it is.
    table.values.append({QString("Steuer\x01zeichen\r"), 3});
    QXmlStreamReader xml(exported(table, Format::XmlTable));
    QStringList cells;
    QString group;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("group"))
            group = xml.attributes().value("text").toString();
        if (xml.isStartElement() && xml.name() == QLatin1String("cell"))
            cells << xml.readElementText();
    }
    // Stops here if the file is malformed, before the value checks run.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(group, "Projekt: <x> & y (2)");
    EXPECT_EQ(cells,
        QStringList({"A;B", "1", "<script>alert(\"x\")</script>\n2. Zeile\tTab", "2.5",
            QString("Steuer") + QChar(0xFFFD) + "zeichen\r", "3"}));
}

TEST(GridExportTest, TheExcelWorksheetIsBiff4WithLabelsAndNumbers)
{
    SampleTable table;
    // A non-ASCII name checks that LABEL text is written as one Windows-1252 byte per character.
    table.values[0].first = "Müller";
    const QList<BiffRecord> records = biffRecords(exported(table, Format::Excel4));
    ASSERT_GE(records.size(), 4);
    EXPECT_EQ(records.front().type, 0x0409); // BOF of BIFF4
    EXPECT_EQ(word(records.front().data, 2), 0x0010); // a worksheet
    EXPECT_EQ(records.back().type, 0x000A); // EOF
    EXPECT_TRUE(records.back().data.isEmpty());
    QMap<QPair<int, int>, QVariant> cells;
    int dimensionsRows = -1;
    int dimensionsColumns = -1;
    for (const BiffRecord& record : records) {
        if (record.type == 0x0042) {
            EXPECT_EQ(word(record.data, 0), 1252);
        }
        if (record.type == 0x0200) {
            // The test reads the row count at offset 2 and the column count at offset 6 of the
            // DIMENSIONS record.
            dimensionsRows = word(record.data, 2);
            dimensionsColumns = word(record.data, 6);
        }
        if (record.type == 0x0204) { // LABEL: row, column, format, length, Windows-1252 text
            const int length = word(record.data, 6);
            ASSERT_EQ(record.data.size(), 8 + length);
            QString text;
            // Each byte is taken as the code point of the same value; for ü (0xFC), Windows-1252
            // and Latin-1 agree.
            for (char c : record.data.mid(8))
                text += QChar(uchar(c));
            cells[{word(record.data, 0), word(record.data, 2)}] = text;
        }
        if (record.type == 0x0203) { // NUMBER: row, column, format, IEEE double
            ASSERT_EQ(record.data.size(), 14);
            // Cells are keyed by (row, column); the 64-bit little-endian pattern at offset 6 is
            // reinterpreted as a double.
            cells[{word(record.data, 0), word(record.data, 2)}]
                = std::bit_cast<double>(qFromLittleEndian<quint64>(record.data.constData() + 6));
        }
    }
    EXPECT_EQ(dimensionsRows, 4); // header, group, two records
    EXPECT_EQ(dimensionsColumns, 2);
    // Row 0 is the header and row 1 is the group, so the first record is in row 2.
    EXPECT_EQ(cells.value({0, 0}).toString(), "Name");
    EXPECT_EQ(cells.value({1, 0}).toString(), "Projekt: <x> & y (2)");
    EXPECT_EQ(cells.value({2, 0}).toString(), "Müller");
    EXPECT_EQ(cells.value({2, 1}).toDouble(), 1.0);
    EXPECT_EQ(cells.value({3, 1}).toDouble(), 2.5);
}

TEST(GridExportTest, AnExcelWorksheetTakesAtMost16384RowsAndALargerOneWritesNothing)
{
    const QString path = TestEnv::writeFile("alt.xls", "das bleibt");
    // kExcel4MaxRows - 1 data rows plus the header make exactly kExcel4MaxRows rows, the most the
    // worksheet takes.
    LongTable fits(kExcel4MaxRows - 1); // and the header
    writeFile(fits, Format::Excel4, TestEnv::home() + "fits.xls");
    EXPECT_TRUE(QFileInfo(TestEnv::home() + "fits.xls").size() > 0);

    // kExcel4MaxRows data rows plus the header are one row too many.
    LongTable tooLong(kExcel4MaxRows);
    try {
        writeFile(tooLong, Format::Excel4, path);
        FAIL() << "a table of too many rows was written";
    } catch (const DxError& error) {
        EXPECT_EQ(error.message(), excelRowsMessage());
    }
    // The failed export must leave the existing file as it was.
    EXPECT_EQ(TestEnv::readFile(path), "das bleibt");
    // When the target does not exist yet, the failure must not create it.
    EXPECT_THROW(writeFile(tooLong, Format::Excel4, TestEnv::home() + "neu.xls"), DxError);
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + "neu.xls"));
}

TEST(GridExportTest, FormatNamesAndExtensions)
{
    const struct
    {
        const char* name;
        Format format;
        const char* extension;
    } cases[] = {{"html", Format::Html, ".htm"}, {"xmltable", Format::XmlTable, ".xml"},
        {"xls", Format::Excel4, ".xls"}, {"txt", Format::Text, ".txt"}, {"csv-semicolon", Format::CsvSemicolon, ".csv"},
        {"csv-comma", Format::CsvComma, ".csv"}};
    for (const auto& c : cases) {
        EXPECT_EQ(formatNamed(c.name), c.format) << c.name;
        EXPECT_EQ(defaultExtension(c.format), c.extension) << c.name;
    }
    // An unknown name gives a result that tests false.
    EXPECT_FALSE(formatNamed("xml"));
}
