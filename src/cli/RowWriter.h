#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class SqlRecordSet;
struct SqlField;
struct SqlValueRef;

// Writes the rows of a record set in the command-line formats: tsv (default), csv and json.
class RowWriter
{
public:
    enum class Format { Tsv, Csv, Json };
    static std::optional<Format> parseFormat(const QString& name);

    RowWriter(QIODevice& out, Format format)
        : m_out(out)
        , m_format(format)
    {
    }

    // What a full-text search adds to its rows: their order of relevance and the passages found in
    // each document. The rows are those of the documents; a row's key is its DOCID.
    struct Additions
    {
        // The rows in the order of these keys (those of other keys after them, as read); empty:
        // as read.
        std::vector<qint64> order;
        // After each row: tsv and csv give each passage a line of its own after the row, marked by
        // a first field "#"; json gives each object a member PASSAGES, an array of texts.
        std::function<QStringList(qint64 key)> passages;
    };

    // Writes every row from the current position on; fields restricts and orders the columns
    // (names compared without regard to case). Raises DbError for an unknown field.
    void write(SqlRecordSet& records, const QStringList& fields = {}, const Additions* additions = nullptr);

private:
    // The output is written into one buffer, which grows to hold the longest row and is handed to
    // the device in large pieces.
    char* room(qsizetype size); // where the next bytes go; at least size bytes free
    void wrote(char* end) { m_used = end - m_data.get(); }
    void append(QByteArrayView bytes);
    // A text as the format writes it: tsv escaped, csv quoted where needed, a json string.
    void appendText(QByteArrayView utf8);
    void appendValue(const SqlField& field, const SqlValueRef& value, QByteArray& scratch);
    void flushIfFull(bool force = false);

    QIODevice& m_out;
    Format m_format;
    std::unique_ptr<char[]> m_data;
    qsizetype m_capacity = 0;
    qsizetype m_used = 0;
};
