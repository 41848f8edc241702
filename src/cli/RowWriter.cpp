/*
 * Serialises the rows of a record set as tsv, csv or json into one growing byte buffer, which is
 * written to the device once kFlushSize bytes have come together and at the end. write() picks the
 * columns, writes a header line or json's opening bracket, and passes each row's values to
 * appendValue, which chooses the output for nulls, dates, numbers, blobs and texts; appendText
 * escapes texts for the format. Raw writers first reserve space with room() and then report the
 * new end with wrote(), and every append follows that order. With a relevance order, each row is
 * cut back out of the buffer after being written and emitted at the end in that order.
 */
#include "RowWriter.h"
#include "export/GridExport.h"

#include "platform/Errors.h"
#include "platform/TextCodec.h"
#include "platform/db/DateSerial.h"
#include "platform/db/SqlRecordSet.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_map>

namespace {
// What is written is handed to the device when this much has come together.
constexpr qsizetype kFlushSize = 1 << 16;

// Writes the text as a json string at out, which has room for 6 × its size + 2 bytes.
char* putJsonString(char* out, QByteArrayView text)
{
    *out++ = '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const char escaped = c == '"' ? '"'
            : c == '\\'               ? '\\'
            : c == '\n'               ? 'n'
            : c == '\r'               ? 'r'
            : c == '\t'               ? 't'
                                      : 0;
        if (escaped != 0) {
            out[0] = '\\';
            out[1] = escaped;
            out += 2;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            const char escape[] = {'\\', 'u', '0', '0', hex[u >> 4], hex[u & 15]};
            std::memcpy(out, escape, sizeof escape);
            out += sizeof escape;
        } else {
            *out++ = c;
        }
    }
    *out++ = '"';
    return out;
}
} // namespace

std::optional<RowWriter::Format> RowWriter::parseFormat(const QString& name)
{
    // Names are compared without regard to case, so "CSV" is accepted; any other name gives
    // nullopt for the caller to report.
    if (name.compare(QLatin1String("tsv"), Qt::CaseInsensitive) == 0)
        return Format::Tsv;
    if (name.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return Format::Csv;
    if (name.compare(QLatin1String("json"), Qt::CaseInsensitive) == 0)
        return Format::Json;
    return std::nullopt;
}

char* RowWriter::room(qsizetype size)
{
    if (m_capacity - m_used < size) {
        // Capacity at least doubles, so repeated growth costs amortised linear time, and the first
        // allocation is at least 2 × kFlushSize, so the buffer can pass the flush threshold
        // without growing: a first request of 10 bytes allocates 131072. Only the used part is
        // copied, and pointers from an earlier call are no longer valid after growth.
        const qsizetype capacity = std::max({2 * m_capacity, m_used + size, 2 * kFlushSize});
        std::unique_ptr<char[]> data(new char[size_t(capacity)]);
        if (m_used > 0)
            std::memcpy(data.get(), m_data.get(), size_t(m_used));
        m_data = std::move(data);
        m_capacity = capacity;
    }
    return m_data.get() + m_used;
}

void RowWriter::append(QByteArrayView bytes)
{
    char* out = room(bytes.size());
    // The copy is skipped for an empty view, whose data pointer may be null.
    if (!bytes.isEmpty())
        std::memcpy(out, bytes.data(), size_t(bytes.size()));
    wrote(out + bytes.size());
}

void RowWriter::appendText(QByteArrayView utf8)
{
    // Each branch reserves the most its writer can produce for this text before the writer fills
    // the buffer directly.
    if (m_format == Format::Json)
        wrote(putJsonString(room(6 * utf8.size() + 2), utf8));
    else if (m_format == Format::Csv)
        wrote(GridExport::putCsvField(room(GridExport::fieldRoom(utf8.size())), utf8, ','));
    else
        wrote(GridExport::putTsvField(room(GridExport::fieldRoom(utf8.size())), utf8));
}

void RowWriter::appendValue(const SqlField& field, const SqlValueRef& value, QByteArray& scratch)
{
    switch (value.type) {
    case SqlValueRef::Type::Null:
        // json gets the literal null; in tsv and csv a null leaves the field empty.
        if (m_format == Format::Json)
            append("null");
        return;
    case SqlValueRef::Type::Integer:
    case SqlValueRef::Type::Float: {
        const bool integer = value.type == SqlValueRef::Type::Integer;
        // A date column is written through DateSerial::putIso whether it is stored as an integer
        // or a float; an integer is passed as a double.
        if (isDateKind(field.kind)) {
            // A date is a text in every format; it holds nothing that needs escaping.
            const bool json = m_format == Format::Json;
            char* out = room(DateSerial::kIsoRoom + 2);
            if (json)
                *out++ = '"';
            out = DateSerial::putIso(out, integer ? double(value.integer) : value.real);
            if (json)
                *out++ = '"';
            wrote(out);
        } else if (integer) {
            // 24 bytes exceed the 20 characters of the longest 64-bit integer with its sign.
            constexpr int kDigits = 24;
            char* out = room(kDigits);
            wrote(std::to_chars(out, out + kDigits, value.integer).ptr);
        } else {
            // A number is written as it is, also in json; it holds nothing that needs escaping.
            scratch.setNum(value.real, 'g', QLocale::FloatingPointShortest);
            append(scratch);
        }
        return;
    }
    case SqlValueRef::Type::Blob:
        // A blob becomes base64 text and then goes through appendText, so in json it is a quoted
        // string.
        scratch = QByteArray::fromRawData(value.data, value.size).toBase64();
        appendText(scratch);
        return;
    case SqlValueRef::Type::Text: {
        const QByteArrayView text(value.data, value.size);
        // Bytes that are not UTF-8 (written by another program) are shown as the program shows them.
        if (TextCodec::isValidUtf8(text)) {
            appendText(text);
        } else {
            // Decoding and re-encoding replaces each invalid sequence with the replacement
            // character, so every format receives valid UTF-8.
            scratch = QString::fromUtf8(text).toUtf8();
            appendText(scratch);
        }
        return;
    }
    }
}

void RowWriter::flushIfFull(bool force)
{
    // Without force, the buffer is written only once it holds kFlushSize bytes; it is written
    // whole and then refilled from its start.
    if (m_used > 0 && (force || m_used >= kFlushSize)) {
        m_out.write(m_data.get(), m_used);
        m_used = 0;
    }
}

void RowWriter::write(SqlRecordSet& records, const QStringList& fields, const Additions* additions)
{
    std::vector<int> columns;
    // No fields means every column in the record set's order. Otherwise each name is trimmed and
    // looked up, a name given twice gives the column twice, and the first unknown name throws
    // before anything is written.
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

    const bool json = m_format == Format::Json;
    // csv ends lines with CRLF and separates by commas, tsv uses LF and tabs.
    const QByteArrayView lineEnd = m_format == Format::Csv ? QByteArrayView("\r\n") : QByteArrayView("\n");
    const char separator = m_format == Format::Csv ? ',' : '\t';
    if (json) {
        append("[");
    } else {
        // The header holds the column names, escaped or quoted like any other text of the format.
        for (size_t i = 0; i < names.size(); ++i) {
            if (i > 0)
                append(QByteArrayView(&separator, 1));
            appendText(names[i]);
        }
        append(lineEnd);
    }

    QByteArray scratch;
    bool firstRow = true;
    std::vector<const SqlField*> shown;
    for (int c : columns)
        shown.push_back(&records.fields()[size_t(c)]);
    // Rows written in another order than read wait here by their keys; json objects without the
    // separator before them.
    std::unordered_map<qint64, QByteArray> held;
    std::vector<std::pair<qint64, QByteArray>> others; // rows of keys not in the order, as read
    std::unordered_map<qint64, size_t> place; // of the keys in the order
    // Of this map, only whether a key is in the order is used.
    if (ordered)
        for (size_t i = 0; i < additions->order.size(); ++i)
            place.emplace(additions->order[i], i);
    const auto writeRow = [&](const SqlRowRef& row) {
        // Where this row begins in the buffer, so that an ordered row can be cut back out.
        const qsizetype rowStart = m_used;
        qint64 key = 0;
        if (keyColumn >= 0) {
            const SqlValueRef value = row.value(keyColumn);
            // A key stored as a float is truncated toward zero: 12.0 gives 12.
            key = value.type == SqlValueRef::Type::Integer ? value.integer : qint64(value.real);
        }
        const QStringList found = passages ? additions->passages(key) : QStringList();
        if (json) {
            // Unordered json rows carry their own separator; ordered rows are stored bare and get
            // it from put(), since their final place is not known yet.
            if (!ordered)
                append(firstRow ? "\n{" : ",\n{");
            else
                append("{");
            for (size_t i = 0; i < columns.size(); ++i) {
                if (i > 0)
                    append(",");
                appendText(names[i]);
                append(":");
                appendValue(*shown[i], row.value(columns[i]), scratch);
            }
            if (passages) {
                append(",\"PASSAGES\":[");
                for (qsizetype p = 0; p < found.size(); ++p) {
                    if (p > 0)
                        append(",");
                    appendText(found[p].toUtf8());
                }
                append("]");
            }
            append("}");
        } else {
            for (size_t i = 0; i < columns.size(); ++i) {
                if (i > 0)
                    append(QByteArrayView(&separator, 1));
                appendValue(*shown[i], row.value(columns[i]), scratch);
            }
            append(lineEnd);
            // In tsv and csv each passage is a line of its own with the two fields "#" and the
            // passage text.
            for (const QString& passage : found) {
                append("#");
                append(QByteArrayView(&separator, 1));
                appendText(passage.toUtf8());
                append(lineEnd);
            }
        }
        if (ordered) {
            // The row is copied out and the buffer rewound, so the buffer never holds more than
            // one row of the ordered output. The first row of a key in the order is held; a
            // repeated key or one outside the order goes to others in reading order.
            QByteArray rowText(m_data.get() + rowStart, m_used - rowStart);
            m_used = rowStart;
            if (place.contains(key) && !held.contains(key))
                held.emplace(key, std::move(rowText));
            else
                others.emplace_back(key, std::move(rowText));
        } else {
            firstRow = false;
            // Clearing firstRow makes later json rows begin with a comma.
            flushIfFull();
        }
    };
    // An inactive record set gives only the header, or "[]" in json.
    if (records.isActive())
        records.readToEnd(writeRow);
    if (ordered) {
        const auto put = [&](const QByteArray& row) {
            if (json)
                append(firstRow ? "\n" : ",\n");
            append(row);
            firstRow = false;
            flushIfFull();
        };
        // Held rows come out in the order of the keys, then the others as they were read.
        for (const qint64 key : additions->order)
            if (const auto row = held.find(key); row != held.end())
                put(row->second);
        for (const auto& [key, row] : others)
            put(row);
    }
    if (json)
        append(firstRow ? "]\n" : "\n]\n");
    // Forcing writes whatever is left, however small.
    flushIfFull(true);
}
