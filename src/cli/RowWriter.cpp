#include "RowWriter.h"
#include "export/GridExport.h"

#include "platform/Errors.h"
#include "platform/db/DateSerial.h"
#include "platform/db/SqlRecordSet.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QLocale>

#include <unordered_map>

namespace {
enum class Cell { Null, Number, Text };

// The value of a cell as UTF-8 and whether it is a number, a text or nothing; taken as the engine
// holds it, without converting it to a QVariant and back. A text is the engine's own bytes where
// they are UTF-8; what is made of other values lands in scratch.
Cell cellText(const SqlField& field, const SqlValueRef& value, QByteArray& scratch, QByteArrayView& text)
{
    scratch.truncate(0);
    text = {};
    switch (value.type) {
    case SqlValueRef::Type::Null: return Cell::Null;
    case SqlValueRef::Type::Integer:
    case SqlValueRef::Type::Float: {
        const bool integer = value.type == SqlValueRef::Type::Integer;
        Cell cell = Cell::Number;
        if (isDateKind(field.kind)) {
            DateSerial::appendIso(scratch, integer ? double(value.integer) : value.real);
            cell = Cell::Text;
        } else if (integer) {
            scratch.setNum(value.integer);
        } else {
            scratch.setNum(value.real, 'g', QLocale::FloatingPointShortest);
        }
        text = scratch;
        return cell;
    }
    case SqlValueRef::Type::Blob:
        scratch = QByteArray::fromRawData(value.data, value.size).toBase64();
        text = scratch;
        return Cell::Text;
    case SqlValueRef::Type::Text: {
        text = QByteArrayView(value.data, value.size);
        // Bytes that are not UTF-8 (written by another program) are shown as the program shows them.
        if (!text.isValidUtf8()) {
            scratch = QString::fromUtf8(text).toUtf8();
            text = scratch;
        }
        return Cell::Text;
    }
    }
    return Cell::Null;
}

void appendJsonString(QByteArray& out, QByteArrayView text)
{
    out.append('"');
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out.append("\\\"", 2); break;
        case '\\': out.append("\\\\", 2); break;
        case '\n': out.append("\\n", 2); break;
        case '\r': out.append("\\r", 2); break;
        case '\t': out.append("\\t", 2); break;
        default:
            if (u < 0x20) {
                static const char hex[] = "0123456789abcdef";
                const char escape[] = {'\\', 'u', '0', '0', hex[u >> 4], hex[u & 15]};
                out.append(escape, 6);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}
} // namespace

std::optional<RowWriter::Format> RowWriter::parseFormat(const QString& name)
{
    if (name.compare(QLatin1String("tsv"), Qt::CaseInsensitive) == 0)
        return Format::Tsv;
    if (name.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return Format::Csv;
    if (name.compare(QLatin1String("json"), Qt::CaseInsensitive) == 0)
        return Format::Json;
    return std::nullopt;
}

void RowWriter::flushIfFull(bool force)
{
    if (force || m_buffer.size() > (1 << 16)) {
        m_out.write(m_buffer);
        m_buffer.truncate(0); // keeps its memory for the next rows
    }
}

void RowWriter::write(SqlRecordSet& records, const QStringList& fields, const Additions* additions)
{
    std::vector<int> columns;
    if (fields.isEmpty()) {
        for (int i = 0; i < int(records.fields().size()); ++i)
            columns.push_back(i);
    } else {
        for (const QString& name : fields) {
            const int index = records.fieldIndex(name.trimmed());
            if (index < 0)
                throw DbError(
                    QCoreApplication::translate("SqlRecordSet", "Feld '%1' nicht gefunden.").arg(name.trimmed()));
            columns.push_back(index);
        }
    }
    std::vector<QByteArray> names;
    for (int c : columns)
        names.push_back(records.fields()[size_t(c)].name.toUtf8());
    // The key of a row, for the additions.
    const int keyColumn = additions ? records.fieldIndex(QStringLiteral("DOCID")) : -1;
    const bool passages = additions && additions->passages && keyColumn >= 0;
    const bool ordered = additions && !additions->order.empty() && keyColumn >= 0;

    const char* lineEnd = m_format == Format::Csv ? "\r\n" : "\n";
    const char separator = m_format == Format::Csv ? ',' : '\t';
    if (m_format == Format::Json) {
        m_buffer.append('[');
    } else {
        for (size_t i = 0; i < names.size(); ++i) {
            if (i > 0)
                m_buffer.append(separator);
            m_format == Format::Csv ? GridExport::appendCsvField(m_buffer, names[i], ',')
                                    : GridExport::appendTsvField(m_buffer, names[i]);
        }
        m_buffer.append(lineEnd);
    }

    QByteArray scratch;
    QByteArrayView text;
    bool firstRow = true;
    std::vector<const SqlField*> shown;
    for (int c : columns)
        shown.push_back(&records.fields()[size_t(c)]);
    // Rows written in another order than read wait here by their keys; json objects without the
    // separator before them.
    std::unordered_map<qint64, QByteArray> held;
    std::vector<std::pair<qint64, QByteArray>> others; // rows of keys not in the order, as read
    QByteArray rowText;
    std::unordered_map<qint64, size_t> place; // of the keys in the order
    if (ordered)
        for (size_t i = 0; i < additions->order.size(); ++i)
            place.emplace(additions->order[i], i);
    const auto writeRow = [&](const SqlRowRef& row) {
        QByteArray& out = ordered ? rowText : m_buffer;
        if (ordered)
            rowText.truncate(0);
        qint64 key = 0;
        if (keyColumn >= 0) {
            const SqlValueRef value = row.value(keyColumn);
            key = value.type == SqlValueRef::Type::Integer ? value.integer : qint64(value.real);
        }
        const QStringList found = passages ? additions->passages(key) : QStringList();
        if (m_format == Format::Json) {
            if (!ordered)
                out.append(firstRow ? "\n{" : ",\n{");
            else
                out.append('{');
            for (size_t i = 0; i < columns.size(); ++i) {
                if (i > 0)
                    out.append(',');
                appendJsonString(out, names[i]);
                out.append(':');
                const Cell cell = cellText(*shown[i], row.value(columns[i]), scratch, text);
                if (cell == Cell::Null)
                    out.append("null", 4);
                else if (cell == Cell::Number)
                    out.append(text);
                else
                    appendJsonString(out, text);
            }
            if (passages) {
                out.append(",\"PASSAGES\":[");
                for (qsizetype p = 0; p < found.size(); ++p) {
                    if (p > 0)
                        out.append(',');
                    appendJsonString(out, found[p].toUtf8());
                }
                out.append(']');
            }
            out.append('}');
        } else {
            for (size_t i = 0; i < columns.size(); ++i) {
                if (i > 0)
                    out.append(separator);
                cellText(*shown[i], row.value(columns[i]), scratch, text);
                m_format == Format::Csv ? GridExport::appendCsvField(out, text, ',')
                                        : GridExport::appendTsvField(out, text);
            }
            out.append(lineEnd);
            for (const QString& passage : found) {
                out.append('#');
                out.append(separator);
                const QByteArray utf8 = passage.toUtf8();
                m_format == Format::Csv ? GridExport::appendCsvField(out, utf8, ',')
                                        : GridExport::appendTsvField(out, utf8);
                out.append(lineEnd);
            }
        }
        if (ordered) {
            if (place.contains(key) && !held.contains(key))
                held.emplace(key, rowText);
            else
                others.emplace_back(key, rowText);
        } else {
            firstRow = false;
            flushIfFull();
        }
    };
    if (records.isActive())
        records.readToEnd(writeRow);
    if (ordered) {
        const auto put = [&](const QByteArray& row) {
            if (m_format == Format::Json)
                m_buffer.append(firstRow ? "\n" : ",\n");
            m_buffer.append(row);
            firstRow = false;
            flushIfFull();
        };
        for (const qint64 key : additions->order)
            if (const auto row = held.find(key); row != held.end())
                put(row->second);
        for (const auto& [key, row] : others)
            put(row);
    }
    if (m_format == Format::Json)
        m_buffer.append(firstRow ? "]\n" : "\n]\n");
    flushIfFull(true);
}
