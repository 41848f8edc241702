/*
 * Shows a SqlRecordSet as a tree model for the document grid. Records appear as flat rows, or
 * nested under group rows when columns are grouped. m_order maps a shown position to a record
 * number, and m_positionOfRecord maps a record number back to its position. reshow resets the
 * model and calls rebuild, which orders records by group ranks, sort ranks and relevance, and then
 * cuts that order into groups. When the set reads on demand and the grid neither groups nor sorts
 * on the client, rows grow at the end through fetchMore and an idle read-ahead timer. An index's
 * internal id holds either kRecordRow together with the shown position, or a group number; group 0
 * is the invisible root.
 */
#include "DocumentGridModel.h"

#include <QMimeData>

#include "archive/DocumentColumns.h"
#include "archive/FileNameMarks.h"
#include "common/Helpers.h"
#include "common/LocaleFormats.h"
#include "platform/db/DateSerial.h"
#include "platform/db/JetDialect.h"
#include "platform/db/SqlFunctions.h"
#include "platform/db/SqlRecordSet.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace {
// A date is stored as a serial number, either a double or a 64-bit integer. Any other value is
// shown as its text.
bool isSerial(const QVariant& value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong;
}

// A long text as one line of a cell: its beginning, with line breaks and tabs as blanks.
QString oneLine(const QString& text)
{
    // A 2000-character memo shows as its first 512 characters on one line.
    constexpr qsizetype kShown = 512; // more than any column shows
    QString line = text.left(kShown);
    for (QChar& c : line)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return line;
}

// A null record set gives an empty list, which setRecords treats as having no columns.
QStringList fieldNames(const SqlRecordSet* records)
{
    QStringList names;
    if (records)
        for (const SqlField& field : records->fields())
            names << field.name;
    return names;
}
} // namespace

namespace {
// The idle timer reads up to 50000 rows per turn, while fetchMore reads 5000 at a time when the
// view asks for more.
constexpr int kReadAheadRows = 50000; // keys read in one turn while idle
constexpr int kFetchRows = 5000; // keys read when the view reaches the last row
} // namespace

DocumentGridModel::DocumentGridModel(QObject* parent)
    : QAbstractItemModel(parent)
{
    // A single-shot timer with interval 0 queues each read-ahead turn behind pending events, so
    // the window keeps handling input between chunks.
    m_readAhead.setSingleShot(true);
    connect(&m_readAhead, &QTimer::timeout, this, &DocumentGridModel::readAhead);
}

void DocumentGridModel::setRecords(SqlRecordSet* records)
{
    // An inactive set is treated as no set at all.
    m_records = records && records->isActive() ? records : nullptr;
    const QStringList before = m_shownFields;
    m_shownFields = fieldNames(m_records);
    // If several fields are named FILENAME in any case, the last one wins. Without one, the column
    // stays -1.
    m_fileNameColumn = -1;
    for (int at = 0; at < m_shownFields.size(); ++at)
        if (m_shownFields[at].compare(DocColumn::FileName, Qt::CaseInsensitive) == 0)
            m_fileNameColumn = at;
    if (!m_records) {
        m_groupColumns.clear();
        m_sortColumns.clear();
    } else if (before != m_shownFields) {
        // Another statement's fields: grouped and sorted columns follow their fields by name, and
        // those it lacks are left out.
        const auto columnOf = [&](int column) {
            // An old column number is mapped to the new field of the same name. An out-of-range
            // number gives an empty name and therefore -1. For example, grouping on column 2 of
            // DOCID, NAME, STATE becomes column 1 of NAME, STATE.
            const QString name = before.value(column);
            for (int at = 0; at < m_shownFields.size(); ++at)
                if (!name.isEmpty() && m_shownFields[at].compare(name, Qt::CaseInsensitive) == 0)
                    return at;
            return -1;
        };
        QList<int> groups;
        // A group column is kept only if it can still be grouped by and has not already been
        // taken.
        for (int column : std::as_const(m_groupColumns))
            if (const int at = columnOf(column); at >= 0 && canGroupBy(at) && !groups.contains(at))
                groups << at;
        QList<QPair<int, Qt::SortOrder>> sorts;
        for (const auto& [column, order] : std::as_const(m_sortColumns))
            if (const int at = columnOf(column); at >= 0)
                sorts.append({at, order});
        m_groupColumns = groups;
        m_sortColumns = sorts;
    }
    // Column descriptions belong to the fields they were made for.
    if (!m_columns.empty() && m_shownFields != m_columnFields) {
        m_columns.clear();
        m_columnFields.clear();
    }
    reshow();
}

void DocumentGridModel::reshow()
{
    // The timer stops inside the reset so that a read-ahead turn cannot insert rows while the
    // model is being rebuilt.
    beginResetModel();
    m_readAhead.stop();
    if (m_records && !m_records->isActive())
        m_records = nullptr;
    // The set already delivers the sort order when its applied order text equals the text
    // orderTerms builds for the sort columns.
    m_sortedByRecords = m_records && !m_sortColumns.isEmpty() && m_records->readsOnDemand()
        && !m_records->appliedOrder().isEmpty() && m_records->appliedOrder() == orderTerms(m_sortColumns);
    bool counted = false;
    if (!m_records) {
        m_recordCount = 0;
    } else if (m_records->readsOnDemand() && !isGrouped() && !sortsOnClient()) {
        m_recordCount = m_records->rowsRead();
    } else {
        counted = !allRecordsShown();
        m_recordCount = m_records->recordCount();
    }
    rebuild();
    endResetModel();
    // The signal is sent after endResetModel, so listeners see the new row count.
    if (counted)
        Q_EMIT allRecordsCounted();
    // Read-ahead starts only when more rows can still come at the end.
    if (canFetchMore({}))
        m_readAhead.start(0);
}

bool DocumentGridModel::allRecordsShown() const
{
    // A set closed before the grid let go of it (a statement that failed, a message box meanwhile)
    // has nothing more to show.
    return !m_records || !m_records->isActive() || (m_records->allRowsRead() && m_recordCount == m_records->rowsRead());
}

void DocumentGridModel::showAllRecords()
{
    if (allRecordsShown())
        return;
    m_readAhead.stop();
    // recordCount is called only for its effect on the set; showRecordsRead then takes the count
    // from rowsRead.
    m_records->recordCount();
    showRecordsRead();
}

void DocumentGridModel::showRecordsRead()
{
    // Only an order as read grows at its end: grouping and sorting read every record first.
    const int count = m_records->rowsRead();
    if (count > m_recordCount && !isGrouped() && !sortsOnClient()) {
        // Read rows are appended after the shown ones. For example, with 5000 shown and 12000
        // read, rows 5000 to 11999 are inserted and the order is extended with the same numbers.
        beginInsertRows({}, m_recordCount, count - 1);
        m_order.resize(size_t(count));
        std::iota(m_order.begin() + m_recordCount, m_order.end(), m_recordCount);
        // Without grouping or client sorting the order is the identity, so the position map is the
        // same vector.
        m_positionOfRecord = m_order;
        // The root group holds every record when nothing is grouped.
        m_groups[0].end = m_groups[0].count = count;
        m_recordCount = count;
        endInsertRows();
    }
    if (allRecordsShown())
        Q_EMIT allRecordsCounted();
}

void DocumentGridModel::readAhead()
{
    if (allRecordsShown())
        return;
    // The rows come in one piece at the end, so the view lays them out once.
    if (m_records->readAhead(kReadAheadRows))
        m_readAhead.start(0);
    else
        showRecordsRead();
}

bool DocumentGridModel::canFetchMore(const QModelIndex& parent) const
{
    // Grouped or sorted, the grid has read every record already.
    return !parent.isValid() && !isGrouped() && !sortsOnClient() && !allRecordsShown();
}

void DocumentGridModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || allRecordsShown())
        return;
    // showRecordsRead also shows rows that an earlier read-ahead turn read but had not yet shown.
    m_records->readAhead(kFetchRows);
    showRecordsRead();
}

QString DocumentGridModel::caption(int column) const
{
    // Out-of-range columns give an empty caption. Without a caption function, the field name is
    // the caption.
    if (!m_records || column < 0 || column >= int(m_records->fields().size()))
        return {};
    const QString& name = m_records->fields()[size_t(column)].name;
    return m_captions ? m_captions(name) : name;
}

// --- columns -------------------------------------------------------------------------------

void DocumentGridModel::setColumns(std::vector<GridColumn> columns)
{
    // The field names are recorded so that setRecords can tell when these descriptions no longer
    // fit the shown fields.
    m_columns = std::move(columns);
    m_columnFields = fieldNames(m_records);
    allChanged();
}

const GridColumn& DocumentGridModel::column(int column) const
{
    // An out-of-range column gets a default-constructed description instead of an invalid
    // reference.
    static const GridColumn plain;
    return column >= 0 && column < int(m_columns.size()) ? m_columns[size_t(column)] : plain;
}

void DocumentGridModel::setColumnItems(int column, const QStringList& items)
{
    // A column outside the descriptions is ignored.
    if (column >= 0 && column < int(m_columns.size()))
        m_columns[size_t(column)].items = items;
}

void DocumentGridModel::setDocumentTypes(
    const QStringList& keys, const QStringList& captions, const QVariantList& icons)
{
    m_typeIndex.clear();
    // Keys are compared case-folded. For a repeated key the first position wins, and that position
    // indexes the captions and icons passed with it.
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (!m_typeIndex.contains(keys[i].toCaseFolded()))
            m_typeIndex.insert(keys[i].toCaseFolded(), int(i));
    m_typeCaptions = captions;
    m_typeIcons = icons;
    allChanged();
}

void DocumentGridModel::allChanged()
{
    // The view repaints; rows and columns stay as they are.
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void DocumentGridModel::setEditing(bool on)
{
    m_editing = on;
}

bool DocumentGridModel::isEditable(const QModelIndex& index) const
{
    // A cell is editable only in editing mode, with a writer set, on a record row, and in a column
    // not marked readOnly.
    return m_editing && m_writer && m_records && index.isValid() && index.column() < columnCount()
        && recordOf(index) >= 0 && !column(index.column()).readOnly;
}

bool DocumentGridModel::isChecked(int record, int column) const
{
    const QString& checked = this->column(column).checkedValue;
    // An empty checked value never counts as checked. The comparison ignores case.
    return !checked.isEmpty() && cellText(record, column).compare(checked, Qt::CaseInsensitive) == 0;
}

QString DocumentGridModel::groupText(int column, const QVariant& value) const
{
    // A type group is named by the type's caption, every other group by the value's text.
    if (this->column(column).kind == GridColumnKind::DocumentType) {
        // An unknown type key is shown as its raw value.
        const int at = typeAt(value);
        return at < 0 ? value.toString() : m_typeCaptions.value(at);
    }
    const QString text = SqlRecordSet::displayText(m_records->fields()[size_t(column)], value);
    // Values of the file-name column go through FileNameMarks::shown, just as its cells do.
    return column == m_fileNameColumn ? FileNameMarks::shown(text) : text;
}

QVariant DocumentGridModel::displayValue(int record, int column) const
{
    const GridColumn& description = this->column(column);
    switch (description.kind) {
    case GridColumnKind::None:
    case GridColumnKind::CheckBox: // the check indicator shows it
    case GridColumnKind::Picture: // painted by the view
        return {};
    case GridColumnKind::DocumentType: {
        const QString key = m_records->valueAt(record, column).toString();
        const int at = typeAt(key);
        return at < 0 ? key : m_typeCaptions.value(at);
    }
    case GridColumnKind::Date:
    case GridColumnKind::Time:
    case GridColumnKind::DateTime: {
        const QVariant value = m_records->valueAt(record, column);
        // A date column holding something other than a serial falls back to the cell text.
        if (!isSerial(value))
            return cellText(record, column);
        // A date and time at midnight shows as the date alone, as the stored text has it.
        const QDateTime when = DateSerial::toDateTime(value.toDouble());
        // A DateTime at 00:00 shows only the date, while one at 14:30 uses the date-time format.
        const bool dateOnly = description.kind == GridColumnKind::Date
            || (description.kind == GridColumnKind::DateTime && when.time() == QTime(0, 0));
        if (dateOnly)
            return when.toString(ShownDateFormat());
        return when.toString(description.kind == GridColumnKind::Time ? ShownTimeFormat() : ShownDateTimeFormat());
    }
    case GridColumnKind::Memo: return oneLine(shownText(record, column));
    case GridColumnKind::Text:
    case GridColumnKind::PickList: break;
    }
    const QString text = shownText(record, column);
    // A text or pick-list column whose field is a memo is also cut to one line.
    return isMemoKind(m_records->fields()[size_t(column)].kind) ? oneLine(text) : text;
}

QVariant DocumentGridModel::editValue(int record, int column) const
{
    switch (this->column(column).kind) {
    case GridColumnKind::Date:
    case GridColumnKind::Time:
    case GridColumnKind::DateTime: {
        const QVariant value = m_records->valueAt(record, column);
        // The editor gets a QDateTime, or a null value for a cell that is not a serial, so it
        // starts out empty.
        return isSerial(value) ? QVariant(DateSerial::toDateTime(value.toDouble())) : QVariant();
    }
    default: return cellText(record, column);
    }
}

bool DocumentGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const GridColumn& description = column(index.column());
    // The check role is accepted only for checkbox columns. Every role other than edit and check
    // is refused.
    const bool check = role == Qt::CheckStateRole && description.kind == GridColumnKind::CheckBox;
    if ((role != Qt::EditRole && !check) || !isEditable(index))
        return false;
    const int record = recordOf(index);
    QVariant newValue = value;
    if (check)
        newValue = value.toInt() == Qt::Checked ? description.checkedValue : description.uncheckedValue;
    // A value that stays as it is is not written.
    const QVariant old = m_records->valueAt(record, index.column());
    if (newValue.typeId() == QMetaType::QDateTime) {
        const QDateTime when = newValue.toDateTime();
        // An invalid date counts as unchanged when the old value is null. A valid one is compared
        // with the old serial after conversion.
        if (!when.isValid() ? old.isNull() : isSerial(old) && DateSerial::toDateTime(old.toDouble()) == when)
            return true;
    } else if (newValue.toString() == cellText(record, index.column())) {
        return true;
    }
    // If the writer fails, setData answers false and sends no signal.
    if (!m_writer(record, index.column(), newValue))
        return false;
    // The record rules may have changed other fields of the record as well.
    Q_EMIT dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
    return true;
}

bool DocumentGridModel::canGroupBy(int column) const
{
    // DOCID, memo and binary fields cannot be grouped by.
    if (!m_records || column < 0 || column >= int(m_records->fields().size()))
        return false;
    const SqlField& field = m_records->fields()[size_t(column)];
    if (field.name.compare(DocColumn::DocId, Qt::CaseInsensitive) == 0)
        return false;
    return !isMemoKind(field.kind) && !isBinaryKind(field.kind);
}

bool DocumentGridModel::addGroupColumn(int column)
{
    // A column that is already grouped, or cannot be grouped, answers false and leaves the model
    // as it is.
    if (!canGroupBy(column) || m_groupColumns.contains(column))
        return false;
    m_groupColumns.append(column);
    reshow();
    return true;
}

void DocumentGridModel::removeGroupColumn(int column)
{
    if (!m_groupColumns.contains(column))
        return;
    m_groupColumns.removeAll(column);
    reshow();
}

void DocumentGridModel::endGrouping()
{
    // Removed level by level, the last one first.
    while (!m_groupColumns.isEmpty())
        removeGroupColumn(m_groupColumns.last());
}

void DocumentGridModel::sort(int column, Qt::SortOrder order)
{
    // A negative column clears all sorting.
    setSortColumns(column < 0 ? QList<QPair<int, Qt::SortOrder>>() : QList<QPair<int, Qt::SortOrder>>{{column, order}});
}

void DocumentGridModel::setSortColumns(const QList<QPair<int, Qt::SortOrder>>& columns)
{
    m_sortColumns.clear();
    // Out-of-range columns are dropped. For a repeated column, only its first direction is kept.
    for (const auto& [column, order] : columns)
        if (column >= 0 && column < columnCount()
            && std::none_of(
                m_sortColumns.cbegin(), m_sortColumns.cend(), [column](const auto& c) { return c.first == column; }))
            m_sortColumns.append({column, order});
    reshow();
}

QVariant DocumentGridModel::orderValue(int column, const QVariant& value) const
{
    // Values of a type column sort by their caption, matching what the cells show. Null and
    // unknown keys stay as they are.
    if (this->column(column).kind != GridColumnKind::DocumentType || value.isNull())
        return value;
    const int at = typeAt(value);
    return at < 0 ? value : QVariant(m_typeCaptions.value(at));
}

int DocumentGridModel::typeAt(const QVariant& key) const
{
    // An unknown key, compared case-folded, answers -1.
    return m_typeIndex.value(key.toString().toCaseFolded(), -1);
}

QString DocumentGridModel::orderTerms(const QList<QPair<int, Qt::SortOrder>>& columns) const
{
    // The terms are written in the Jet dialect, with field names in square brackets.
    const auto name = [](const QString& field) -> QString { return QLatin1Char('[') + field + QLatin1Char(']'); };
    const QChar quote = QLatin1Char('\'');
    QStringList terms;
    for (const auto& [column, order] : columns) {
        if (!m_records || column < 0 || column >= columnCount())
            continue;
        const SqlField& field = m_records->fields()[size_t(column)];
        QString term = name(field.name);
        bool text = isTextKind(field.kind) || isMemoKind(field.kind);
        if (this->column(column).kind == GridColumnKind::DocumentType && !m_typeIndex.isEmpty()) {
            // The type's caption in place of its key, as the grid shows it.
            QStringList keys = m_typeIndex.keys();
            keys.sort();
            QString cases
                = QStringLiteral("CASE ") + term + QStringLiteral(" COLLATE ") + QLatin1String(JetDialect::kCollation);
            for (const QString& key : std::as_const(keys))
                cases += QStringLiteral(" WHEN %1 THEN %2")
                             .arg(QuoteSql(key, quote), QuoteSql(m_typeCaptions.value(m_typeIndex.value(key)), quote));
            term = cases + QStringLiteral(" ELSE ") + term + QStringLiteral(" END");
            text = true;
        }
        if (text)
            term += QStringLiteral(" COLLATE ") + QLatin1String(JetDialect::kCollation);
        if (order == Qt::DescendingOrder)
            term += QStringLiteral(" DESC");
        terms << term;
    }
    return terms.join(QStringLiteral(", "));
}

namespace {
// A value prepared once for the many comparisons of a sort: ordered as the engine orders values,
// no value first, then numbers, then texts in the engine's collation, then binary values.
struct SortKey
{
    // The order of the enumerators is the order of the kinds: Null before Number before Text
    // before Binary.
    enum Kind { Null, Number, Text, Binary };
    Kind kind = Null;
    double numeric = 0;
    QByteArray bytes; // texts as UTF-8
};

// Int, LongLong and Double become numbers, and a QByteArray becomes binary. Every other type is
// compared by the UTF-8 of its toString text.
SortKey sortKeyOf(const QVariant& value)
{
    SortKey key;
    if (value.isNull())
        return key;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        key.kind = SortKey::Number;
        key.numeric = value.toDouble();
        break;
    case QMetaType::QByteArray:
        key.kind = SortKey::Binary;
        key.bytes = value.toByteArray();
        break;
    default:
        key.kind = SortKey::Text;
        key.bytes = value.toString().toUtf8();
        break;
    }
    return key;
}

int compareKeys(const SortKey& a, const SortKey& b)
{
    // Values of different kinds are ordered by their kind alone, so any number sorts before any
    // text.
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    switch (a.kind) {
    case SortKey::Null: return 0;
    case SortKey::Number: return a.numeric < b.numeric ? -1 : (a.numeric > b.numeric ? 1 : 0);
    case SortKey::Text:
        // Texts are compared with SqlFunctions::compareText on their UTF-8 bytes; binary values
        // are compared byte by byte.
        return SqlFunctions::compareText(
            a.bytes.constData(), int(a.bytes.size()), b.bytes.constData(), int(b.bytes.size()));
    case SortKey::Binary: return a.bytes.compare(b.bytes);
    }
    return 0;
}

// One column of every record as a sort needs it: each distinct value once, and for each record the
// rank of its value (values that compare equal share a rank). A grouped or sorted column mostly
// holds few distinct values, so a million records are compared as numbers.
struct ColumnRanks
{
    std::vector<QVariant> values; // the distinct values; [0] is no value
    std::vector<int> valueOfRecord; // position in values
    std::vector<int> rankOfValue;

    int rank(int record) const { return rankOfValue[size_t(valueOfRecord[size_t(record)])]; }
    const QVariant& value(int record) const { return values[size_t(valueOfRecord[size_t(record)])]; }
};

ColumnRanks columnRanks(
    SqlRecordSet& records, int recordCount, int column, const std::function<QVariant(const QVariant&)>& orderValue)
{
    ColumnRanks ranks;
    // Slot 0 stands for no value. Every record starts in it, so a null value, or a row readColumn
    // never reports, ranks with the nulls.
    ranks.values.emplace_back();
    ranks.valueOfRecord.assign(size_t(recordCount), 0);
    QHash<qint64, int> integers;
    QHash<double, int> reals;
    // The prefix byte, 't' or 'b', keeps a text apart from a blob with the same bytes.
    QHash<QByteArray, int> texts; // texts and blobs, told apart by their first byte
    QByteArray probe;
    records.readColumn(column, [&](int record, const SqlValueRef& value) {
        if (record < 0 || record >= recordCount)
            return;
        int* known = nullptr;
        switch (value.type) {
        case SqlValueRef::Type::Null: return;
        // operator[] inserts 0 for a value not yet seen, which the test below reads as new,
        // because real slots start at 1.
        case SqlValueRef::Type::Integer: known = &integers[value.integer]; break;
        case SqlValueRef::Type::Float: known = &reals[value.real]; break;
        case SqlValueRef::Type::Text:
        case SqlValueRef::Type::Blob:
            probe.resize(value.size + 1);
            probe[0] = value.type == SqlValueRef::Type::Text ? 't' : 'b';
            std::copy_n(value.data, value.size, probe.data() + 1);
            known = &texts[probe];
            break;
        }
        if (*known == 0) { // new: positions start at 1
            *known = int(ranks.values.size());
            ranks.values.push_back(value.toVariant());
        }
        ranks.valueOfRecord[size_t(record)] = *known;
    });
    std::vector<SortKey> keys;
    keys.reserve(ranks.values.size());
    for (const QVariant& value : ranks.values)
        keys.push_back(sortKeyOf(orderValue(value)));
    // The slots are sorted by key, then equal neighbours share a rank. For example, slots null, 7,
    // 3 and 7.0 give the ranks 0, 2, 1 and 2: an integer 7 and a float 7.0 have separate slots but
    // the same rank. Two type keys with the same caption also share a rank.
    std::vector<int> byKey(ranks.values.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(
        byKey.begin(), byKey.end(), [&](int a, int b) { return compareKeys(keys[size_t(a)], keys[size_t(b)]) < 0; });
    ranks.rankOfValue.assign(ranks.values.size(), 0);
    int rank = 0;
    for (size_t i = 1; i < byKey.size(); ++i) {
        if (compareKeys(keys[size_t(byKey[i - 1])], keys[size_t(byKey[i])]) != 0)
            ++rank;
        // The loop starts at 1, so the first slot in sorted order keeps rank 0.
        ranks.rankOfValue[size_t(byKey[i])] = rank;
    }
    return ranks;
}
} // namespace

QString DocumentGridModel::cellText(int record, int column) const
{
    // cellText is the raw display text used for comparisons and editing, while shownText also
    // applies the file-name marks.
    return SqlRecordSet::displayText(m_records->fields()[size_t(column)], m_records->valueAt(record, column));
}

QString DocumentGridModel::shownText(int record, int column) const
{
    const QString text = cellText(record, column);
    return column == m_fileNameColumn ? FileNameMarks::shown(text) : text;
}

void DocumentGridModel::rebuild()
{
    // Group 0 is the root. m_recordGroups lists the groups that hold records, in their shown
    // order.
    m_groups.assign(1, Group());
    m_recordGroups.clear();
    m_order.resize(size_t(m_recordCount));
    std::iota(m_order.begin(), m_order.end(), 0);
    m_positionOfRecord = m_order;
    // An empty or missing set leaves only the root, which holds no records.
    if (!m_records || !m_records->isActive() || m_recordCount == 0) {
        m_order.clear();
        m_positionOfRecord.clear();
        m_recordGroups.push_back(0);
        return;
    }

    // Records in the order of their groups, then of the sorted columns, then as read; only the
    // grouped and sorted columns are read for that.
    // Records sorted by the record set keep its order within their groups.
    const auto ranksOf = [this](int column) {
        return columnRanks(*m_records, m_recordCount, column,
            [this, column](const QVariant& value) { return orderValue(column, value); });
    };
    std::vector<ColumnRanks> groupRanks;
    for (int column : std::as_const(m_groupColumns))
        groupRanks.push_back(ranksOf(column));
    std::vector<std::pair<ColumnRanks, bool>> sortRanks; // ranks, ascending
    // Sort ranks are built only when the sorting happens on the client. An order already applied
    // by the set is kept as it was read.
    if (sortsOnClient())
        for (const auto& [column, direction] : std::as_const(m_sortColumns))
            sortRanks.emplace_back(ranksOf(column), direction == Qt::AscendingOrder);
    // With relevance ranking, records follow their key's place in m_relevance.
    const std::vector<int> relevance = isRankedByRelevance() ? relevanceRanks() : std::vector<int>();
    if (!groupRanks.empty() || !sortRanks.empty() || !relevance.empty()) {
        // The sort is stable, so records that tie on every rank keep the order in which they were
        // read.
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            for (const ColumnRanks& ranks : groupRanks)
                if (const int ra = ranks.rank(a), rb = ranks.rank(b); ra != rb)
                    return ra < rb;
            for (const auto& [ranks, ascending] : sortRanks)
                if (const int ra = ranks.rank(a), rb = ranks.rank(b); ra != rb)
                    return ascending ? ra < rb : ra > rb;
            if (!relevance.empty())
                return relevance[size_t(a)] < relevance[size_t(b)];
            return false;
        });
        // The position map is made the inverse of the new order.
        for (int position = 0; position < m_recordCount; ++position)
            m_positionOfRecord[size_t(m_order[size_t(position)])] = position;
    }

    const int levels = int(m_groupColumns.size());
    // Without groups, the root holds every record.
    if (levels == 0) {
        m_groups[0].end = m_recordCount;
        m_groups[0].count = m_recordCount;
        m_recordGroups.push_back(0);
        return;
    }
    // open holds the current group of each level. A new group also resets every deeper level, so
    // the deeper values start new groups under it.
    std::vector<int> open(size_t(levels), -1); // the group open at each level
    for (int position = 0; position < m_recordCount; ++position) {
        const int record = m_order[size_t(position)];
        int parent = 0;
        for (int level = 0; level < levels; ++level) {
            const ColumnRanks& ranks = groupRanks[size_t(level)];
            int& current = open[size_t(level)];
            // The parent is compared too: grouping by A and then B, the records (A1,B1) and
            // (A2,B1) get two B1 groups, because their parents differ.
            const bool same = current >= 0 && m_groups[size_t(current)].parent == parent
                && ranks.rank(m_groups[size_t(current)].record) == ranks.rank(record);
            if (!same) {
                Group group;
                group.parent = parent;
                group.level = level;
                group.record = record;
                group.rowInParent = int(m_groups[size_t(parent)].children.size());
                group.first = position;
                current = int(m_groups.size());
                m_groups.push_back(std::move(group));
                m_groups[size_t(parent)].children.push_back(current);
                // Only last-level groups hold records. They are pushed in position order, which
                // the binary search in groupOfPosition relies on.
                if (level + 1 == levels)
                    m_recordGroups.push_back(current);
                for (int deeper = level + 1; deeper < levels; ++deeper)
                    open[size_t(deeper)] = -1;
            }
            Group& group = m_groups[size_t(current)];
            ++group.count;
            group.end = position + 1;
            // A group remembers its lowest record number, which is the record read first.
            group.record = std::min(group.record, record);
            parent = current;
        }
    }
    // A group shows its value as the record read first wrote it.
    for (size_t g = 1; g < m_groups.size(); ++g) {
        Group& group = m_groups[g];
        group.text = groupText(m_groupColumns[group.level], groupRanks[size_t(group.level)].value(group.record));
    }
}

std::vector<int> DocumentGridModel::relevanceRanks() const
{
    // emplace keeps the first place of a key that is listed twice.
    std::unordered_map<qint64, int> place;
    for (size_t i = 0; i < m_relevance.size(); ++i)
        place.emplace(m_relevance[i], int(i));
    // Records of other keys after those of the order.
    std::vector<int> ranks(size_t(m_recordCount), int(m_relevance.size()));
    const int keyField = m_records->fieldIndex(DocColumn::DocId);
    // Without a DOCID field every record ranks the same, so the order as read stays.
    if (keyField < 0)
        return ranks;
    m_records->readColumn(keyField, [&](int row, const SqlValueRef& value) {
        if (row < 0 || row >= m_recordCount)
            return;
        // A key stored as a float is cut to an integer.
        const qint64 key = value.type == SqlValueRef::Type::Integer ? value.integer : qint64(value.real);
        if (const auto found = place.find(key); found != place.end())
            ranks[size_t(row)] = found->second;
    });
    return ranks;
}

int DocumentGridModel::groupOfPosition(int position) const
{
    // The groups holding records follow each other in the order shown.
    const auto after = std::upper_bound(m_recordGroups.begin(), m_recordGroups.end(), position,
        [this](int p, int group) { return p < m_groups[size_t(group)].first; });
    // A position before every group, or an empty list, belongs to the root.
    return after == m_recordGroups.begin() ? 0 : *(after - 1);
}

int DocumentGridModel::recordOf(const QModelIndex& index) const
{
    // Only record rows carry kRecordRow. The remaining bits are the shown position, not the record
    // number.
    if (!index.isValid() || !(index.internalId() & kRecordRow))
        return -1;
    return m_order[size_t(index.internalId() & ~kRecordRow)];
}

QModelIndex DocumentGridModel::indexOfRecord(int record, int column) const
{
    if (record < 0 || record >= int(m_positionOfRecord.size()))
        return {};
    const int position = m_positionOfRecord[size_t(record)];
    const Group& group = m_groups[size_t(groupOfPosition(position))];
    // The row inside a group is the position minus the group's first position.
    return createIndex(position - group.first, column, kRecordRow | quintptr(position));
}

QModelIndex DocumentGridModel::index(int row, int column, const QModelIndex& parent) const
{
    // A record row has no children.
    if (parent.isValid() && (parent.internalId() & kRecordRow))
        return {};
    const size_t groupNumber = parent.isValid() ? size_t(parent.internalId()) : 0;
    if (groupNumber >= m_groups.size() || column < 0 || column >= columnCount() || row < 0)
        return {};
    const Group& group = m_groups[groupNumber];
    // A group that holds records numbers its rows by absolute position, and every other group
    // numbers them by child group number.
    if (holdsRecords(group))
        return row < group.end - group.first ? createIndex(row, column, kRecordRow | quintptr(group.first + row))
                                             : QModelIndex();
    return row < int(group.children.size()) ? createIndex(row, column, quintptr(group.children[size_t(row)]))
                                            : QModelIndex();
}

QModelIndex DocumentGridModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    // A record row finds its group by position, and a group row reads its stored parent. The root,
    // group 0, gives an invalid parent.
    const int groupNumber = (child.internalId() & kRecordRow) ? groupOfPosition(int(child.internalId() & ~kRecordRow))
                                                              : m_groups[size_t(child.internalId())].parent;
    if (groupNumber <= 0)
        return {};
    // A parent group's index always lies in column 0, at its row within its own parent.
    return createIndex(m_groups[size_t(groupNumber)].rowInParent, 0, quintptr(groupNumber));
}

int DocumentGridModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 of a group row has children.
    if (parent.isValid() && (parent.column() != 0 || (parent.internalId() & kRecordRow)))
        return 0;
    const size_t groupNumber = parent.isValid() ? size_t(parent.internalId()) : 0;
    if (groupNumber >= m_groups.size())
        return 0;
    const Group& group = m_groups[groupNumber];
    return holdsRecords(group) ? group.end - group.first : int(group.children.size());
}

int DocumentGridModel::columnCount(const QModelIndex&) const
{
    return m_records ? int(m_records->fields().size()) : 0;
}

QVariant DocumentGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_records)
        return {};
    const int record = recordOf(index);
    if (record < 0) { // a group row shows the grouping field's caption, its value and how many
        const Group& group = m_groups[size_t(index.internalId())];
        if (role == RecordRole)
            return -1;
        if (role == GroupLevelRole)
            return group.level;
        if (role != Qt::DisplayRole || index.column() != 0)
            return {};
        // For example, grouping by a field captioned Status shows "Status: Normal (12)" for a
        // group of 12 records.
        return QStringLiteral("%1: %2 (%3)").arg(caption(m_groupColumns[group.level]), group.text).arg(group.count);
    }
    switch (role) {
    case RecordRole: return record;
    case GroupLevelRole: return -1;
    // The horizontal side comes from the stored alignments, always combined with vertical
    // centring.
    case Qt::TextAlignmentRole: return int(columnAlignment(index.column()) | Qt::AlignVCenter);
    case Qt::DisplayRole: return displayValue(record, index.column());
    case Qt::EditRole: return editValue(record, index.column());
    // ValueRole returns the stored value without any formatting.
    case ValueRole: return m_records->valueAt(record, index.column());
    case Qt::CheckStateRole:
        if (column(index.column()).kind != GridColumnKind::CheckBox)
            return {};
        return isChecked(record, index.column()) ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole: {
        if (column(index.column()).kind != GridColumnKind::DocumentType)
            return {};
        const int at = typeAt(m_records->valueAt(record, index.column()));
        return at < 0 ? QVariant() : m_typeIcons.value(at);
    }
    default: return {};
    }
}

QVariant DocumentGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !m_records || section < 0 || section >= int(m_records->fields().size()))
        return {};
    if (role == FieldNameRole)
        return m_records->fields()[size_t(section)].name;
    if (role == Qt::DisplayRole)
        return caption(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags DocumentGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    // Record rows can be dragged and never have children. Group rows get only the base flags.
    if (index.isValid() && recordOf(index) >= 0)
        flags |= Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    if (isEditable(index))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QMimeData* DocumentGridModel::mimeData(const QModelIndexList& indexes) const
{
    QStringList records;
    // Several cells of one record count once. For example, three cells of record 4 and one of
    // record 9 give "4,9".
    for (const QModelIndex& index : indexes) {
        const int record = recordOf(index);
        if (record >= 0 && !records.contains(QString::number(record)))
            records << QString::number(record);
    }
    auto* data = new QMimeData;
    data->setData(kRecordsMimeType, records.join(QLatin1Char(',')).toLatin1());
    return data;
}

QList<int> DocumentGridModel::RecordsOf(const QMimeData* data)
{
    QList<int> records;
    if (!data)
        return records;
    // Parts that are empty or not numbers are skipped, and null data gives an empty list.
    for (const QByteArray& part : data->data(kRecordsMimeType).split(','))
        if (bool ok = false; !part.isEmpty() && (part.toInt(&ok), ok))
            records << part.toInt();
    return records;
}

Qt::Alignment DocumentGridModel::columnAlignment(int column) const
{
    if (!m_records || column < 0 || column >= int(m_records->fields().size()))
        return Qt::AlignLeft;
    // Alignments are keyed by the upper-case field name, so they follow a field from one statement
    // to the next. Unknown fields are left-aligned.
    return m_alignments.value(m_records->fields()[size_t(column)].name.toUpper(), Qt::AlignLeft);
}

void DocumentGridModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (!m_records || column < 0 || column >= int(m_records->fields().size()))
        return;
    // Only the horizontal bits are stored.
    m_alignments[m_records->fields()[size_t(column)].name.toUpper()] = alignment & Qt::AlignHorizontal_Mask;
    allChanged();
}

QString DocumentGridModel::alignmentsText() const
{
    QStringList parts;
    // Only alignments that are not left are written, right as R and any other as C. The parts are
    // sorted, so the same alignments always give the same text, for example "DOCID=R,NAME=C".
    for (auto it = m_alignments.cbegin(); it != m_alignments.cend(); ++it)
        if (it.value() != Qt::AlignLeft)
            parts << it.key() + QLatin1Char('=') + (it.value() == Qt::AlignRight ? QLatin1Char('R') : QLatin1Char('C'));
    parts.sort();
    return parts.join(QLatin1Char(','));
}

void DocumentGridModel::setAlignmentsText(const QString& text)
{
    // Each field is trimmed and upper-cased. A side other than R or C is skipped, which leaves
    // that field left-aligned.
    m_alignments.clear();
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString field = part.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        const QString side = part.section(QLatin1Char('='), 1).trimmed();
        if (field.isEmpty())
            continue;
        if (side == QLatin1String("R"))
            m_alignments[field] = Qt::AlignRight;
        else if (side == QLatin1String("C"))
            m_alignments[field] = Qt::AlignHCenter;
    }
    allChanged();
}
