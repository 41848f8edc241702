/*
 * Turns a table that is handed over row by row into one of six file formats. makeWriter picks a
 * writer for the Format, and write calls its begin with the source's columns, lets the source push
 * group and data rows, then calls end. writeFile does the same into a QSaveFile, which is
 * committed only after end returns and is cancelled on any exception. The HTML, XML and separated
 * writers append into an Output buffer that goes to the device each time it passes 1 MiB, while
 * the Excel writer keeps every cell record in memory and writes the whole file in end. The CSV,
 * TSV and XML escaping helpers at the end are exported; the CSV and TSV ones scan eight bytes at a
 * time with word arithmetic.
 */
#include "export/GridExport.h"

#include "platform/Errors.h"
#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QtEndian>

#include <bit>
#include <cstring>

namespace GridExport {
namespace {
// Gives tr() the GridExport context for the error messages raised in this file.
struct GridExportTr
{
    Q_DECLARE_TR_FUNCTIONS(GridExport)
};

// 1 << 20 is 1048576 bytes. The buffer is checked only after a whole row, so it passes this size
// by at most one row before it is flushed.
constexpr qsizetype kFlushSize = 1 << 20;

// Collects the output and hands it to the device in large pieces.
class Output
{
public:
    explicit Output(QIODevice& device)
        : m_device(device)
    {
        // The 4096 spare bytes let a buffer that crosses the threshold with a short row do so
        // without reallocating.
        m_buffer.reserve(kFlushSize + 4096);
    }
    QByteArray& buffer() { return m_buffer; }
    // Called only after complete rows and groups, so a flush never splits a row. Text appended in
    // begin waits for the first flush.
    void flushIfFull()
    {
        if (m_buffer.size() >= kFlushSize)
            flush();
    }
    void flush()
    {
        // A write that accepts fewer bytes than the buffer holds counts as a failure and is raised
        // as IoError with the device's error text.
        if (!m_buffer.isEmpty() && m_device.write(m_buffer) != m_buffer.size())
            throw IoError(
                GridExportTr::tr("Die Datei konnte nicht geschrieben werden: %1").arg(m_device.errorString()));
        m_buffer.resize(0); // keeps its memory for what follows
    }

private:
    QIODevice& m_device;
    QByteArray m_buffer;
};

// Appends text for HTML and XML: & < > " ' as entities, control characters other than tab and line
// break as U+FFFD (XML 1.0 has no place for them), a carriage return as a character reference. In
// HTML a line break (with a carriage return before it) becomes <br>.
void appendMarkup(QByteArray& out, const QByteArray& utf8, bool html)
{
    const char* data = utf8.constData();
    const qsizetype size = utf8.size();
    // start is the first byte not yet copied. Runs of plain bytes are copied in one append when a
    // special byte or the end is reached. For "a<b", "a" is copied, "&lt;" is appended, start
    // becomes 2, and the tail "b" is copied after the loop.
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        // Unsigned, so the bytes of multi-byte UTF-8 sequences (0x80 and above) pass the default
        // branch's check and are copied unchanged.
        const auto c = static_cast<unsigned char>(data[i]);
        const char* entity = nullptr;
        switch (c) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        case '\'': entity = "&#39;"; break;
        case '\t': continue;
        case '\n':
            // In XML a line feed stays a literal byte.
            if (!html)
                continue;
            entity = "<br>";
            break;
        case '\r':
            // In HTML, a CR directly before an LF yields nothing, and the LF then gives the single
            // <br>. "a\r\nb" becomes "a<br>b" in HTML and "a&#13;\nb" in XML; a lone CR is <br> in
            // HTML.
            if (html && i + 1 < size && data[i + 1] == '\n')
                entity = "";
            else
                entity = html ? "<br>" : "&#13;";
            break;
        default:
            // Only bytes below 0x20 (other than tab, LF and CR) reach the replacement, including a
            // zero byte.
            if (c >= 0x20)
                continue;
            entity = "\xEF\xBF\xBD";
            break;
        }
        out.append(data + start, i - start);
        // strlen, because the entity can be the empty string for a CR before an LF.
        out.append(entity, qsizetype(std::strlen(entity)));
        start = i + 1;
    }
    // The tail after the last special byte; with no special bytes, the whole input is copied in
    // this single append.
    out.append(data + start, size - start);
}

void appendMarkup(QByteArray& out, const QString& text, bool html)
{
    appendMarkup(out, text.toUtf8(), html);
}

// A complete HTML page with one table. Group rows span all columns and are indented by level, and
// number cells get class "n" for right alignment.
class HtmlWriter : public TableWriter
{
public:
    HtmlWriter(QIODevice& device, QString title)
        : m_out(device)
        , m_title(std::move(title))
    {
    }
    void begin(const QList<Column>& columns) override
    {
        // Kept for the colspan of group rows.
        m_columns = int(columns.size());
        QByteArray& out = m_out.buffer();
        out.append("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
        appendMarkup(out, m_title, true);
        out.append("</title>\n<style>\n"
                   "body { font-family: sans-serif; font-size: 10pt; }\n"
                   "table { border-collapse: collapse; }\n"
                   "th, td { border: 1px solid #a0a0a0; padding: 2px 6px; text-align: left; vertical-align: top; }\n"
                   "th { background: #e0e0e0; }\n"
                   "td.n { text-align: right; }\n"
                   "tr.group td { background: #f0f0f0; font-weight: bold; }\n"
                   "@media print { th { background: none; } tr.group td { background: none; } }\n"
                   "</style>\n</head>\n<body>\n");
        // The title always goes into <title>, even when empty; the visible heading appears only
        // when it is non-empty.
        if (!m_title.isEmpty()) {
            out.append("<h1>");
            appendMarkup(out, m_title, true);
            out.append("</h1>\n");
        }
        out.append("<table>\n<thead>\n<tr>");
        for (const Column& column : columns) {
            out.append("<th>");
            appendMarkup(out, column.caption, true);
            out.append("</th>");
        }
        out.append("</tr>\n</thead>\n<tbody>\n");
    }
    void group(int level, const QString& text) override
    {
        QByteArray& out = m_out.buffer();
        out.append("<tr class=\"group\"><td colspan=\"");
        // At least 1, so a table without columns still gives a valid colspan.
        out.append(QByteArray::number(std::max(m_columns, 1)));
        out.append("\" style=\"padding-left: ");
        // 6 px plus 16 px per level: level 0 gives 6px and level 2 gives 38px. 6 matches the cell
        // padding set in the style.
        out.append(QByteArray::number(6 + 16 * level));
        out.append("px\">");
        appendMarkup(out, text, true);
        out.append("</td></tr>\n");
        m_out.flushIfFull();
    }
    void row(const std::vector<Cell>& cells) override
    {
        QByteArray& out = m_out.buffer();
        // Explicit lengths avoid strlen per cell; "<td class=\"n\">" is 14 bytes.
        out.append("<tr>", 4);
        for (const Cell& cell : cells) {
            // A number cell still carries its shown text; isNumber only chooses the right-aligned
            // class.
            if (cell.isNumber)
                out.append("<td class=\"n\">", 14);
            else
                out.append("<td>", 4);
            appendMarkup(out, cell.text, true);
            out.append("</td>", 5);
        }
        out.append("</tr>\n", 6);
        m_out.flushIfFull();
    }
    void end() override
    {
        // end always flushes, so the last partial buffer reaches the device.
        m_out.buffer().append("</tbody>\n</table>\n</body>\n</html>\n");
        m_out.flush();
    }

private:
    Output m_out;
    QString m_title;
    int m_columns = 0;
};

// Groups become nested elements: a group element stays open until a group of the same or an outer
// level arrives, or until end.
class XmlTableWriter : public TableWriter
{
public:
    explicit XmlTableWriter(QIODevice& device)
        : m_out(device)
    {
    }
    void begin(const QList<Column>& columns) override
    {
        QByteArray& out = m_out.buffer();
        out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<table>\n<columns>\n");
        for (const Column& column : columns) {
            out.append("<column field=\"");
            appendMarkup(out, column.field, false);
            out.append("\">");
            appendMarkup(out, column.caption, false);
            out.append("</column>\n");
        }
        out.append("</columns>\n<rows>\n");
    }
    void group(int level, const QString& text) override
    {
        // Before opening the new group, closes the open groups of this level and deeper. With open
        // levels [0,1,2], group(1) closes 2 and then 1, leaving [0], and pushes 1 to give [0,1].
        closeGroups(level);
        QByteArray& out = m_out.buffer();
        out.append("<group level=\"");
        out.append(QByteArray::number(level));
        out.append("\" text=\"");
        appendMarkup(out, text, false);
        out.append("\">\n");
        m_open.push_back(level);
    }
    void row(const std::vector<Cell>& cells) override
    {
        QByteArray& out = m_out.buffer();
        out.append("<row>", 5);
        for (const Cell& cell : cells) {
            // An empty text gives a self-closing <cell/>. XML cells carry text only; isNumber is
            // not used here.
            if (cell.text.isEmpty()) {
                out.append("<cell/>", 7);
                continue;
            }
            out.append("<cell>", 6);
            appendMarkup(out, cell.text, false);
            out.append("</cell>", 7);
        }
        out.append("</row>\n", 7);
        m_out.flushIfFull();
    }
    void end() override
    {
        // Closes every open group, since every level pushed that is 0 or more meets the condition.
        closeGroups(0);
        m_out.buffer().append("</rows>\n</table>\n");
        m_out.flush();
    }

private:
    // Closes the open groups of the level and deeper.
    void closeGroups(int level)
    {
        while (!m_open.empty() && m_open.back() >= level) {
            m_out.buffer().append("</group>\n");
            m_open.pop_back();
        }
    }

    Output m_out;
    // The levels of the open group elements, the innermost last.
    std::vector<int> m_open;
};

// Text with tabs and the two CSV forms: a header of the captions, then one line per record.
class SeparatedWriter : public TableWriter
{
public:
    // CSV lines end in CR LF; text with tabs ends its lines in a bare LF.
    SeparatedWriter(QIODevice& device, char separator, bool csv)
        : m_out(device)
        , m_separator(separator)
        , m_csv(csv)
        , m_lineEnd(csv ? "\r\n" : "\n")
    {
    }
    void begin(const QList<Column>& columns) override
    {
        QByteArray& out = m_out.buffer();
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (i > 0)
                out.append(m_separator);
            // Captions are escaped like any other field.
            appendField(out, columns[i].caption.toUtf8());
        }
        out.append(m_lineEnd);
    }
    // Data files carry no group rows.
    void group(int, const QString&) override { }
    void row(const std::vector<Cell>& cells) override
    {
        QByteArray& out = m_out.buffer();
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                out.append(m_separator);
            appendField(out, cells[i].text);
        }
        out.append(m_lineEnd);
        m_out.flushIfFull();
    }
    void end() override { m_out.flush(); }

private:
    // CSV quotes the field when needed; text with tabs escapes with backslashes instead.
    void appendField(QByteArray& out, const QByteArray& utf8) const
    {
        if (m_csv)
            appendCsvField(out, utf8, m_separator);
        else
            appendTsvField(out, utf8);
    }

    Output m_out;
    char m_separator;
    bool m_csv;
    const char* m_lineEnd;
};

// An Excel 4.0 worksheet (BIFF4): BOF, CODEPAGE (Windows-1252), DIMENSIONS, the cells as LABEL and
// NUMBER records, EOF. The cells are collected first, as DIMENSIONS precedes them and a table of
// too many rows is refused before anything is written.
class Excel4Writer : public TableWriter
{
public:
    // Nothing reaches the device before end, so a table refused for its size leaves the device
    // untouched.
    explicit Excel4Writer(QIODevice& device)
        : m_device(device)
    {
    }
    void begin(const QList<Column>& columns) override
    {
        // More than 256 columns is refused in begin with DxError, before any cell is recorded.
        if (columns.size() > kExcel4MaxColumns)
            throw DxError(excelColumnsMessage());
        m_columns = int(columns.size());
        // The captions form row 0. m_rows counts the rows recorded so far and is the row index for
        // the next row's cells.
        for (int column = 0; column < m_columns; ++column)
            label(column, columns[column].caption);
        ++m_rows;
    }
    void group(int level, const QString& text) override
    {
        // Checked before any cell of the row is added. The header counts, so with the limit of
        // 16384 the last accepted row index is 16383.
        nextRow();
        // Two spaces per level go before the group text in column 0; level 2 gives four spaces.
        label(0, QString(level * 2, QLatin1Char(' ')) + text);
        ++m_rows;
    }
    void row(const std::vector<Cell>& cells) override
    {
        nextRow();
        for (size_t column = 0; column < cells.size(); ++column) {
            const Cell& cell = cells[column];
            // Number cells become NUMBER records. Empty text cells get no record at all.
            if (cell.isNumber)
                number(int(column), cell.number);
            else if (!cell.text.isEmpty())
                label(int(column), QString::fromUtf8(cell.text));
        }
        ++m_rows;
    }
    void end() override
    {
        // The whole file is assembled here and written in one call.
        QByteArray file;
        file.reserve(m_cells.size() + 64);
        record(file, 0x0409, {0x0000, 0x0010, 0x0000}); // BOF of a worksheet
        record(file, 0x0042, {1252}); // CODEPAGE
        // m_rows and m_columns are counts: a header plus three rows gives 4 in the row word.
        record(file, 0x0200, {0, quint16(m_rows), 0, quint16(m_columns), 0}); // DIMENSIONS
        file.append(m_cells);
        record(file, 0x000A, {}); // EOF
        // A short write raises IoError.
        if (m_device.write(file) != file.size())
            throw IoError(
                GridExportTr::tr("Die Datei konnte nicht geschrieben werden: %1").arg(m_device.errorString()));
    }

private:
    static void put16(QByteArray& out, quint16 value)
    {
        // Every BIFF field is written little-endian, whatever the host's byte order.
        const quint16 le = qToLittleEndian(value);
        out.append(reinterpret_cast<const char*>(&le), 2);
    }
    static void record(QByteArray& out, quint16 id, std::initializer_list<quint16> words)
    {
        put16(out, id);
        // The length is two bytes per word, so EOF, with no words, has length 0.
        put16(out, quint16(words.size() * 2));
        for (quint16 word : words)
            put16(out, word);
    }
    void nextRow() const
    {
        // Raises DxError with excelRowsMessage once 16384 rows are recorded.
        if (m_rows >= kExcel4MaxRows)
            throw DxError(excelRowsMessage());
    }
    void label(int column, const QString& text)
    {
        // The text is cut to 255 QString characters before it is converted to Windows-1252.
        const QByteArray bytes = TextCodec::toWindows1252(text.left(kExcel4MaxText));
        put16(m_cells, 0x0204);
        // The length covers four 16-bit words (row, column, format, text length) plus the bytes,
        // so "abc" gives 11.
        put16(m_cells, quint16(8 + bytes.size()));
        put16(m_cells, quint16(m_rows));
        put16(m_cells, quint16(column));
        put16(m_cells, 0); // the default cell format
        put16(m_cells, quint16(bytes.size()));
        m_cells.append(bytes);
    }
    void number(int column, double value)
    {
        put16(m_cells, 0x0203);
        // 14 is three 16-bit words (6 bytes) plus the 8-byte double.
        put16(m_cells, 14);
        put16(m_cells, quint16(m_rows));
        put16(m_cells, quint16(column));
        put16(m_cells, 0);
        // The double's raw bits, written little-endian.
        const quint64 bits = qToLittleEndian(std::bit_cast<quint64>(value));
        m_cells.append(reinterpret_cast<const char*>(&bits), 8);
    }

    QIODevice& m_device;
    // The LABEL and NUMBER records, in the order the cells arrived.
    QByteArray m_cells;
    int m_rows = 0;
    int m_columns = 0;
};
} // namespace

std::optional<Format> formatNamed(const QString& name)
{
    static const std::pair<const char*, Format> names[]
        = {{"html", Format::Html}, {"xmltable", Format::XmlTable}, {"xls", Format::Excel4}, {"txt", Format::Text},
            {"csv-semicolon", Format::CsvSemicolon}, {"csv-comma", Format::CsvComma}};
    // An exact, case-sensitive match against the table; an unknown name gives nullopt.
    for (const auto& [text, format] : names)
        if (name == QLatin1String(text))
            return format;
    return std::nullopt;
}

QString defaultExtension(Format format)
{
    switch (format) {
    case Format::Html: return QStringLiteral(".htm");
    case Format::XmlTable: return QStringLiteral(".xml");
    case Format::Excel4: return QStringLiteral(".xls");
    case Format::Text: return QStringLiteral(".txt");
    case Format::CsvSemicolon:
    case Format::CsvComma: return QStringLiteral(".csv");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

std::unique_ptr<TableWriter> makeWriter(Format format, QIODevice& out, const QString& title)
{
    switch (format) {
    case Format::Html: return std::make_unique<HtmlWriter>(out, title);
    case Format::XmlTable: return std::make_unique<XmlTableWriter>(out);
    case Format::Excel4: return std::make_unique<Excel4Writer>(out);
    case Format::Text: return std::make_unique<SeparatedWriter>(out, '\t', false);
    case Format::CsvSemicolon: return std::make_unique<SeparatedWriter>(out, ';', true);
    case Format::CsvComma: return std::make_unique<SeparatedWriter>(out, ',', true);
    }
    // Reached only for a value outside the enumeration; write relies on getting a writer for every
    // declared format.
    return nullptr;
}

void write(TableSource& source, Format format, QIODevice& out, const QString& title)
{
    const std::unique_ptr<TableWriter> writer = makeWriter(format, out, title);
    writer->begin(source.columns());
    // The source calls group and row on the writer; begin and end stay with this function.
    source.rows(*writer);
    writer->end();
}

void writeFile(TableSource& source, Format format, const QString& path, const QString& title)
{
    // QSaveFile writes to a temporary file and replaces the file at path only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw IoError(GridExportTr::tr("Die Datei \"%1\" konnte nicht angelegt werden.").arg(path) + QLatin1Char('\n')
            + file.errorString());
    try {
        write(source, format, file, title);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    // Even after a complete write, a failed commit is raised as IoError with the path.
    if (!file.commit())
        throw IoError(GridExportTr::tr("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(path)
            + QLatin1Char('\n') + file.errorString());
}

QString excelRowsMessage()
{
    return GridExportTr::tr("Eine Tabelle im Format Microsoft Excel 4.0 fasst höchstens %1 Zeilen; die Überschrift und "
                            "die Gruppenzeilen zählen mit. Es wurde keine Datei geschrieben.")
        .arg(kExcel4MaxRows);
}

QString excelColumnsMessage()
{
    return GridExportTr::tr(
        "Eine Tabelle im Format Microsoft Excel 4.0 fasst höchstens %1 Spalten. Es wurde keine Datei "
        "geschrieben.")
        .arg(kExcel4MaxColumns);
}

namespace {
// Multiplying a byte by kOnes repeats it in all eight lanes; kHighBits is the top bit of each
// lane.
constexpr quint64 kOnes = 0x0101010101010101ULL;
constexpr quint64 kHighBits = 0x8080808080808080ULL;

// Eight bytes, the first of them in the lowest bits.
quint64 loadWord(const char* data)
{
    return qFromLittleEndian<quint64>(data);
}

// The high bit of each byte of the word that is the byte; the lowest bit set marks the first such
// byte (the bits above it may be set for other bytes as well).
quint64 bytesEqual(quint64 word, char byte)
{
    // XOR turns matching bytes into zero. (x - kOnes) & ~x & kHighBits then sets the top bit of
    // each zero byte. With '"' in byte 2, bit 23 is set, and countr_zero of 23 divided by 8 gives
    // 2.
    const quint64 x = word ^ (kOnes * static_cast<unsigned char>(byte));
    return (x - kOnes) & ~x & kHighBits;
}

// The same for the bytes below the limit (at most 128).
quint64 bytesBelow(quint64 word, unsigned char limit)
{
    // Subtracting the limit borrows into the top bit of each byte below it, and ~word drops bytes
    // that already had the top bit set. With limit 0x0E, bytes 0x00 to 0x0D are flagged.
    return (word - kOnes * limit) & ~word & kHighBits;
}

bool needsCsvQuotes(QByteArrayView utf8, char separator)
{
    const char* data = utf8.data();
    const qsizetype size = utf8.size();
    qsizetype i = 0;
    // Eight bytes at a time, as long as none of them is one of the four.
    for (; i + 8 <= size; i += 8) {
        const quint64 word = loadWord(data + i);
        // Only whether some byte may match matters here. A zero result means none of the eight
        // bytes is special; otherwise the byte loop below rescans from this word's start.
        if (bytesEqual(word, separator) | bytesEqual(word, '"') | bytesEqual(word, '\n') | bytesEqual(word, '\r'))
            break;
    }
    // Checks the last bytes, or rescans byte by byte from the word where a candidate appeared.
    for (; i < size; ++i) {
        const char c = data[i];
        if (c == separator || c == '"' || c == '\n' || c == '\r')
            return true;
    }
    return false;
}

char* putTsvByte(char* out, char c)
{
    // Tab, LF, CR and backslash become a backslash and a letter. Other control bytes flagged by
    // bytesBelow reach here too and are copied unchanged.
    const char escaped = c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : c == '\\' ? '\\' : 0;
    if (escaped == 0) {
        *out = c;
        return out + 1;
    }
    out[0] = '\\';
    out[1] = escaped;
    return out + 2;
}
} // namespace

char* putCsvField(char* out, QByteArrayView utf8, char separator)
{
    const char* data = utf8.data();
    const qsizetype size = utf8.size();
    // A field that needs no quotes is copied as is; memcpy is skipped for size 0.
    if (!needsCsvQuotes(utf8, separator)) {
        if (size > 0)
            std::memcpy(out, data, size_t(size));
        return out + size;
    }
    *out++ = '"';
    // Each inner quote is doubled: a"b becomes "a""b", 6 bytes, within fieldRoom(3) of 8.
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] == '"')
            *out++ = '"';
        *out++ = data[i];
    }
    *out++ = '"';
    return out;
}

char* putTsvField(char* out, QByteArrayView utf8)
{
    const char* data = utf8.data();
    const qsizetype size = utf8.size();
    qsizetype i = 0;
    while (i + 8 <= size) {
        // Eight bytes in one piece (the room allows it), of which those before the first control
        // character or backslash count.
        const quint64 word = loadWord(data + i);
        // The copy happens before the check. Output never runs more than i bytes ahead of the
        // input, so out + 8 stays within 2 * size. Bytes copied past a special byte are
        // overwritten by the writes that follow.
        std::memcpy(out, data + i, 8);
        const quint64 special = bytesBelow(word, 0x0E) | bytesEqual(word, '\\');
        if (special == 0) {
            out += 8;
            i += 8;
            continue;
        }
        // The index of the first flagged byte. With a backslash in byte 3, bit 31 is set and 31 /
        // 8 is 3: bytes 0 to 2 are already in place, the escape goes after them, and i advances by
        // 4.
        const int before = std::countr_zero(special) / 8;
        out = putTsvByte(out + before, data[i + before]);
        i += before + 1;
    }
    for (; i < size; ++i)
        out = putTsvByte(out, data[i]);
    return out;
}

void appendCsvField(QByteArray& out, QByteArrayView utf8, char separator)
{
    const qsizetype used = out.size();
    // Grows the buffer by the worst case, every byte doubled plus two quotes (3 bytes give 8),
    // then trims it to the real end.
    out.resize(used + fieldRoom(utf8.size()));
    // Taken after the resize, because the resize can move the data.
    char* const begin = out.data();
    out.resize(putCsvField(begin + used, utf8, separator) - begin);
}

void appendTsvField(QByteArray& out, QByteArrayView utf8)
{
    const qsizetype used = out.size();
    out.resize(used + fieldRoom(utf8.size()));
    char* const begin = out.data();
    out.resize(putTsvField(begin + used, utf8) - begin);
}

QString xmlEscaped(const QString& text)
{
    QByteArray out;
    // XML mode: line feeds stay as they are, and a CR becomes &#13;.
    appendMarkup(out, text.toUtf8(), false);
    return QString::fromUtf8(out);
}
} // namespace GridExport
