/*
 * Adapts two data sources to TableSource. GridModelTable walks the window's grid model as a tree:
 * nodes without a record become group rows, and their children follow one level deeper.
 * RecordSetTable streams every record of a query; its constructor decides once per field whether
 * and how the column is shown. Both fill one cells vector that is overwritten for each row and
 * passed to writer.row. RecordSetTable avoids QString where it can, pointing cells at the engine's
 * bytes when the text is valid UTF-8.
 */
#include "export/GridTables.h"

#include "archive/DocumentColumns.h"
#include "archive/EditStyle.h"
#include "archive/FileNameMarks.h"
#include "mainwindow/DocumentGridModel.h"
#include "platform/db/DateSerial.h"
#include "platform/db/SqlRecordSet.h"
#include "properties/DBFields.h"

#include <QHash>

#include <charconv>

namespace GridExport {
namespace {
// Whole numbers and floating-point numbers both count.
bool isNumberKind(FieldKind kind)
{
    return isIntegerKind(kind) || isFloatKind(kind);
}

// Whether the value is text or bytes that are shown as they are: bytes that are not UTF-8 are shown
// as the replacement characters the conversion gives.
bool isUtf8Text(const SqlValueRef& value)
{
    // Only Text or Blob values whose bytes are valid UTF-8; every other type gives false.
    return (value.type == SqlValueRef::Type::Text || value.type == SqlValueRef::Type::Blob)
        && QByteArrayView(value.data, value.size).isValidUtf8();
}

// Appends the text the grid shows for the value, as SqlRecordSet::displayText gives it, without
// converting texts, whole numbers and dates through QString.
void appendDisplayText(QByteArray& out, const SqlField& field, const SqlValueRef& value)
{
    // A null value appends nothing.
    switch (value.type) {
    case SqlValueRef::Type::Null: return;
    case SqlValueRef::Type::Integer:
        // An integer in a date field is a date serial and is shown as a date.
        if (isDateKind(field.kind)) {
            DateSerial::appendDisplayText(out, double(value.integer));
            return;
        }
        {
            char digits[24];
            // Written with to_chars into a stack buffer, so no QString is built.
            const auto end = std::to_chars(digits, digits + sizeof digits, value.integer).ptr;
            out.append(digits, end - digits);
        }
        return;
    case SqlValueRef::Type::Float:
        if (isDateKind(field.kind)) {
            DateSerial::appendDisplayText(out, value.real);
            return;
        }
        // Non-date floats, like text that is not valid UTF-8, take the general path below.
        break;
    case SqlValueRef::Type::Text:
    case SqlValueRef::Type::Blob:
        if (isUtf8Text(value)) {
            out.append(value.data, value.size);
            return;
        }
        break;
    }
    // The general path goes through QVariant and QString, then back to UTF-8.
    out.append(SqlRecordSet::displayText(field, value.toVariant()).toUtf8());
}

void setNumber(Cell& cell, FieldKind kind, const QVariant& value)
{
    // Only fields of a number kind with a non-null value count as numbers.
    cell.isNumber = isNumberKind(kind) && !value.isNull();
    if (cell.isNumber)
        cell.number = value.toDouble();
}
} // namespace

// --- the grid of the window -------------------------------------------------------------------

GridModelTable::GridModelTable(const DocumentGridModel& model, const SqlRecordSet& records, QList<int> columns)
    : m_model(model)
    , m_records(records)
    , m_columns(std::move(columns))
{
}

QList<Column> GridModelTable::columns()
{
    QList<Column> result;
    // For each chosen model column, the caption and the field name given by FieldNameRole.
    for (int column : std::as_const(m_columns))
        result.append({m_model.caption(column),
            m_model.headerData(column, Qt::Horizontal, DocumentGridModel::FieldNameRole).toString()});
    return result;
}

void GridModelTable::rows(TableWriter& writer)
{
    // One cell per chosen column, reused for every row.
    std::vector<Cell> cells(size_t(m_columns.size()));
    const std::vector<SqlField>& fields = m_records.fields();
    // A generic lambda cannot name itself, so it receives itself as self in order to recurse.
    const auto walk = [&](const auto& self, const QModelIndex& parent, int level) -> void {
        const int count = m_model.rowCount(parent);
        for (int row = 0; row < count; ++row) {
            const QModelIndex index = m_model.index(row, 0, parent);
            const int record = m_model.recordOf(index);
            // A node without a record (recordOf below 0) is a group: its row is written first,
            // then its children at level + 1, before its next sibling.
            if (record < 0) {
                writer.group(level, m_model.data(index, Qt::DisplayRole).toString());
                self(self, index, level + 1);
                continue;
            }
            for (size_t i = 0; i < cells.size(); ++i) {
                const int column = m_columns[qsizetype(i)];
                Cell& cell = cells[i];
                // Reset, because the cell still holds the previous row's values.
                cell.isNumber = false;
                const GridColumnKind kind = m_model.column(column).kind;
                switch (kind) {
                case GridColumnKind::Picture:
                case GridColumnKind::None: cell.text.clear(); break;
                case GridColumnKind::CheckBox:
                case GridColumnKind::Memo:
                case GridColumnKind::Text:
                case GridColumnKind::PickList:
                    // The number flag comes from the record-set field with the same index, and
                    // only when that index is within the fields.
                    cell.text = m_model.shownText(record, column).toUtf8();
                    if (size_t(column) < fields.size())
                        setNumber(cell, fields[size_t(column)].kind, m_records.valueAt(record, column));
                    break;
                default:
                    // Every other column kind uses the model's display text for that column.
                    cell.text = m_model.data(index.siblingAtColumn(column), Qt::DisplayRole).toString().toUtf8();
                    break;
                }
            }
            writer.row(cells);
        }
    };
    walk(walk, QModelIndex(), 0);
}

// --- the records of a query -------------------------------------------------------------------

RecordSetTable::RecordSetTable(SqlRecordSet& records, const TVxDBFields& definitions, TypeCaption typeCaption)
    : m_records(records)
    , m_typeCaption(std::move(typeCaption))
    , m_storedMark(FileNameMarks::InternalDocument.toUtf8())
    , m_shownMark(FileNameMarks::shownInternalDocument().toUtf8())
{
    // Each field that is shown adds one entry to m_fields, m_show and m_columns, so the three stay
    // parallel.
    const std::vector<SqlField>& fields = records.fields();
    for (int i = 0; i < int(fields.size()); ++i) {
        const SqlField& field = fields[size_t(i)];
        const TVxDBField* definition = definitions.Find(field.name);
        Show show = Show::Text;
        if (definition) {
            const int style = definition->EditStyle;
            // A field is skipped when its definition is hidden, is a formatted memo or OLE
            // container, or has a style outside the known range. A field without a definition is
            // shown as text.
            if (!definition->Visible || style == TVxEditStyle::FormattedMemo || style == TVxEditStyle::OleContainer
                || style >= TVxEditStyle::kCount)
                continue;
            // The ApplName field shows the type's caption. Date and time styles apply only when
            // the field's kind holds date serials.
            if (field.name.compare(DocColumn::ApplName, Qt::CaseInsensitive) == 0)
                show = Show::Type;
            else if (style == TVxEditStyle::Picture)
                show = Show::Empty;
            else if (style == TVxEditStyle::Date && isDateKind(field.kind))
                show = Show::Date;
            else if (style == TVxEditStyle::Time && isDateKind(field.kind))
                show = Show::Time;
        }
        // Also applies to fields that have no definition.
        if (show == Show::Text && field.name.compare(DocColumn::FileName, Qt::CaseInsensitive) == 0)
            show = Show::FileName;
        m_fields.append(i);
        m_show.append(show);
        m_columns.append({definitions.CaptionOf(field.name), field.name});
    }
}

QList<Column> RecordSetTable::columns()
{
    return m_columns;
}

void RecordSetTable::rows(TableWriter& writer)
{
    std::vector<Cell> cells(size_t(m_fields.size()));
    // The formatted texts, one buffer per column kept from row to row. A cell shares its column's
    // buffer, a cached caption, or points at the engine's bytes of a text that needs no conversion.
    std::vector<QByteArray> formatted(cells.size());
    const std::vector<SqlField>& fields = m_records.fields();
    QHash<QByteArray, QByteArray> captions; // of the document types, by key
    // The lambda runs once per record and fills the cells anew each time.
    m_records.readToEnd([&](const SqlRowRef& row) {
        for (qsizetype i = 0; i < m_fields.size(); ++i) {
            const SqlField& field = fields[size_t(m_fields[i])];
            const SqlValueRef value = row.value(m_fields[i]);
            Cell& cell = cells[size_t(i)];
            cell.text = QByteArray(); // lets go of the buffer, which is then changed in place
            cell.isNumber = false;
            QByteArray& text = formatted[size_t(i)];
            // resize(0) keeps the buffer's capacity for the next row.
            text.resize(0);
            switch (m_show[i]) {
            case Show::Empty: continue;
            case Show::Type:
                // Text keys are cached: the first occurrence asks typeCaption, later ones reuse
                // the result. The lookup key points at the engine's bytes without copying; the
                // stored key is a copy.
                if (value.type == SqlValueRef::Type::Text) {
                    const QByteArray key = QByteArray::fromRawData(value.data, value.size);
                    auto caption = captions.constFind(key);
                    if (caption == captions.constEnd())
                        caption = captions.insert(QByteArray(value.data, value.size), typeCaption(value.toVariant()));
                    cell.text = *caption;
                    continue;
                }
                // Keys of other types are not cached and are converted each time.
                text = typeCaption(value.toVariant());
                break;
            case Show::Date:
            case Show::Time:
                // A numeric serial is formatted as a date or time. Valid UTF-8 text is passed on
                // as is, and anything else takes the display text.
                if (value.type == SqlValueRef::Type::Float || value.type == SqlValueRef::Type::Integer) {
                    const double serial = value.type == SqlValueRef::Type::Float ? value.real : double(value.integer);
                    if (m_show[i] == Show::Date)
                        DateSerial::appendDateText(text, serial);
                    else
                        DateSerial::appendTimeText(text, serial);
                    break;
                }
                if (isUtf8Text(value)) {
                    cell.text = QByteArray::fromRawData(value.data, value.size);
                    continue;
                }
                appendDisplayText(text, field, value);
                break;
            case Show::FileName:
                // The stored mark is replaced by the shown mark; any other value is treated as
                // ordinary text.
                if (value.type == SqlValueRef::Type::Text
                    && QByteArrayView(value.data, value.size) == QByteArrayView(m_storedMark)) {
                    cell.text = m_shownMark;
                    continue;
                }
                [[fallthrough]];
            case Show::Text:
                // The number is read straight from an integer or float value; other types are
                // converted through QVariant.
                cell.isNumber = isNumberKind(field.kind) && !value.isNull();
                if (cell.isNumber)
                    cell.number = value.type == SqlValueRef::Type::Integer ? double(value.integer)
                        : value.type == SqlValueRef::Type::Float           ? value.real
                                                                           : value.toVariant().toDouble();
                if (isUtf8Text(value)) {
                    cell.text = QByteArray::fromRawData(value.data, value.size);
                    continue;
                }
                appendDisplayText(text, field, value);
                break;
            }
            // Reached only by the cases that break; the cell then shares its column's buffer.
            cell.text = text;
        }
        writer.row(cells);
    });
}

QByteArray RecordSetTable::typeCaption(const QVariant& key) const
{
    // Without a callback, the key's own text is the caption.
    return (m_typeCaption ? m_typeCaption(key.toString()) : key.toString()).toUtf8();
}

} // namespace GridExport
