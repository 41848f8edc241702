#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QIODevice;

// The exports of the catalogue as the grid shows it: its visible columns in their order and its
// rows in their order, as an HTML table, an XML table, an Excel 4.0 worksheet, text with tabs or
// CSV. Every writer escapes what its format needs; a file is written in one piece, so a failed or
// refused export leaves no file (and an earlier file of that name as it was).
namespace GridExport {
enum class Format { Html, XmlTable, Excel4, Text, CsvSemicolon, CsvComma };

// The names doxarel-cli takes: "html", "xmltable", "xls", "txt", "csv-semicolon", "csv-comma".
std::optional<Format> formatNamed(const QString& name);
// The extension a file of the format gets when its name has none (".htm", ".xml", ".xls", ".txt",
// ".csv").
QString defaultExtension(Format format);

// An Excel 4.0 worksheet holds this many rows and columns at most; a larger table is refused.
constexpr int kExcel4MaxRows = 16384;
constexpr int kExcel4MaxColumns = 256;
// Text cells of an Excel 4.0 worksheet hold at most this many characters.
constexpr int kExcel4MaxText = 255;

struct Column
{
    QString caption;
    QString field; // the field's name
};

struct Cell
{
    QByteArray text; // as the grid shows it, in UTF-8
    bool isNumber = false; // a number field's value: written as a number where the format has them
    double number = 0;
};

// Receives a table row by row, in order. Raises DxError when it cannot write or the table does not
// fit the format.
class TableWriter
{
public:
    virtual ~TableWriter() = default;
    virtual void begin(const QList<Column>& columns) = 0;
    // A group row of the level (0 is the outermost) above the rows of its group, with the group's
    // text. Writers of data files (text and CSV) leave group rows out.
    virtual void group(int level, const QString& text) = 0;
    // One cell per column.
    virtual void row(const std::vector<Cell>& cells) = 0;
    virtual void end() = 0;
};

// A table to export: its columns, and its rows handed to a writer in order.
class TableSource
{
public:
    virtual ~TableSource() = default;
    virtual QList<Column> columns() = 0;
    // Calls the writer's group and row for every row; not begin or end.
    virtual void rows(TableWriter& writer) = 0;
};

// A writer of the format onto the device; the title heads an HTML page.
std::unique_ptr<TableWriter> makeWriter(Format format, QIODevice& out, const QString& title = {});
// Writes the whole table onto the device.
void write(TableSource& source, Format format, QIODevice& out, const QString& title = {});
// Writes the table into the file; the file appears only when complete. Raises DxError with the
// message for the user.
void writeFile(TableSource& source, Format format, const QString& path, const QString& title = {});

// "Eine Microsoft Excel 4.0 Tabelle fasst höchstens 16384 Zeilen. …"
QString excelRowsMessage();
QString excelColumnsMessage();

// --- escaping, shared with other writers of these formats
// Appends the value as a CSV field (RFC 4180): in double quotes, inner quotes doubled, when it
// holds the separator, a double quote or a line break.
void appendCsvField(QByteArray& out, QByteArrayView utf8, char separator);
// Appends the value as a field of tab-separated text: a tab is written \t, a line break \n, a
// carriage return \r and a backslash \\.
void appendTsvField(QByteArray& out, QByteArrayView utf8);
// The same two written at out, which has room for fieldRoom(size) bytes; they answer the end of
// what they wrote.
constexpr qsizetype fieldRoom(qsizetype size)
{
    return 2 * size + 2;
}
char* putCsvField(char* out, QByteArrayView utf8, char separator);
char* putTsvField(char* out, QByteArrayView utf8);
// The text with & < > " ' as entities; characters XML 1.0 does not allow become U+FFFD, and a
// carriage return is kept as a character reference.
QString xmlEscaped(const QString& text);
} // namespace GridExport
