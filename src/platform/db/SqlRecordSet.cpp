/*
 * Runs one SQL statement on a SqlConnection and holds its result as a navigable record set that
 * can also be edited. open() prepares the statement, describes its columns as fields and checks
 * whether every column comes from one table whose key columns are all in the result; only then is
 * the set writable. Rows are then read in one of two ways: whole rows into m_rows, or, when
 * reading on demand, only the integer keys, with the other values filled in blocks by key and
 * released again later. Navigation moves m_current over m_rows, and m_firstCached is the row
 * number of m_rows[0], which only a forward-only set advances. edit() and append() fill m_buffer
 * and m_original; post() writes them in a transaction with cached INSERT or UPDATE texts and then
 * stores the buffer in the rows, with hooks and change notifications around each step.
 */
#include "SqlRecordSet.h"

#include "platform/Errors.h"
#include "platform/db/DateSerial.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlTokenizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QCoreApplication>
#include <QScopeGuard>

namespace {
QString trimmedNumberText(QString text)
{
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

// The form in which a value is written to the engine.
QVariant storageValue(const SqlField& field, const QVariant& value)
{
    // A null value stays null and is written as NULL.
    if (value.isNull())
        return {};
    // Dates become DateSerial numbers. A bool becomes 1 or 0 for a Boolean field and "T" or "F"
    // for any other field. The narrower integer types are widened to qint64, the type valueRefOf
    // treats as an integer.
    switch (value.typeId()) {
    case QMetaType::QDateTime: return DateSerial::fromDateTime(value.toDateTime());
    case QMetaType::QDate: return DateSerial::fromDate(value.toDate());
    case QMetaType::Bool:
        return field.kind == FieldKind::Boolean ? QVariant(qint64(value.toBool() ? 1 : 0))
                                                : QVariant(value.toBool() ? QStringLiteral("T") : QStringLiteral("F"));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long: return QVariant(value.toLongLong());
    default: return value;
    }
}

// A value kept by the set in the form the engine hands it out; texts and blobs are held in bytes.
SqlValueRef valueRefOf(const QVariant& value, QByteArray& bytes)
{
    SqlValueRef ref;
    // A null value is returned as the default-constructed ref.
    if (value.isNull())
        return ref;
    switch (value.typeId()) {
    case QMetaType::LongLong:
        ref.type = SqlValueRef::Type::Integer;
        ref.integer = value.toLongLong();
        return ref;
    case QMetaType::Double:
        ref.type = SqlValueRef::Type::Float;
        ref.real = value.toDouble();
        return ref;
    default: break;
    }
    // Anything that is not a LongLong or a Double is handed out as bytes: a QByteArray as a blob,
    // and every other type as the UTF-8 of its text. The ref points into the caller's bytes, so it
    // stays valid only until those bytes are assigned again; readColumn reuses one buffer, which
    // makes each ref good only during its visit.
    ref.type = value.typeId() == QMetaType::QByteArray ? SqlValueRef::Type::Blob : SqlValueRef::Type::Text;
    bytes = ref.type == SqlValueRef::Type::Blob ? value.toByteArray() : value.toString().toUtf8();
    ref.data = bytes.constData();
    ref.size = bytes.size();
    return ref;
}

// A name in the archive's dialect.
QString bracketed(const QString& name)
{
    // Wraps the name as it stands, for example "Nr" becomes "[Nr]".
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// A statement as the rows of a query around it ("SELECT … FROM (statement) AS …").
QString asRows(const QString& statement)
{
    // For example, "SELECT * FROM t" becomes "(\nSELECT * FROM t\n) AS DXROWS", ready to follow
    // FROM.
    return QStringLiteral("(\n%1\n) AS DXROWS").arg(statement);
}

// Whether a statement orders its rows itself: ORDER BY outside any parentheses.
bool ordersItself(const QString& statement)
{
    // Tracks the depth of parentheses, so an ORDER BY inside a subquery does not count. For
    // example, "SELECT a FROM (SELECT a FROM t ORDER BY a)" gives false, and "SELECT a FROM t
    // ORDER BY a" gives true. The loop stops one token early because it needs an ORDER and a BY in
    // a row.
    const std::vector<SqlToken> tokens = significantTokens(statement);
    int depth = 0;
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].text == QLatin1String("("))
            ++depth;
        else if (tokens[i].text == QLatin1String(")"))
            --depth;
        else if (depth == 0 && tokens[i].isWord("ORDER") && tokens[i + 1].isWord("BY"))
            return true;
    }
    return false;
}

// ORDER BY terms that sort alike on every engine, as the file engine sorts: rows without a value
// first where a term ascends and last where it descends, and rows alike in every term by their
// key, in the direction of the first term.
QString orderWithKey(const QString& terms, const QString& key)
{
    // The key has a value in every row: a term of the key alone is left as it is, so that the
    // engine can read the key's own index.
    const auto isKey = [&key](const QString& term) {
        // A term is the key when it has one or two tokens, the first is a word or a bracketed name
        // that, bracketed, equals the key ignoring case, and the second, if present, is ASC or
        // DESC. With key "[Nr]", "nr DESC" matches, while "Nr + 1" does not.
        const std::vector<SqlToken> words = significantTokens(term);
        return !words.empty() && words.size() <= 2
            && (words[0].type == SqlToken::Word || words[0].type == SqlToken::BracketName)
            && QString(QLatin1Char('[') + words[0].unquoted() + QLatin1Char(']')).compare(key, Qt::CaseInsensitive) == 0
            && (words.size() == 1 || words[1].isWord("ASC") || words[1].isWord("DESC"));
    };
    // Every term except the key is rewritten by withFileNullsOrder.
    const QStringList given = splitTopLevel(terms);
    QStringList written;
    for (const QString& term : given)
        written << (isKey(term) ? term : withFileNullsOrder(term));
    // The key is added as the last tie-breaker unless the last given term already is the key. For
    // example, with terms "Name DESC" and key "[Nr]", the result is the rewritten "Name DESC"
    // followed by "[Nr] DESC". Empty terms give the key alone, ascending.
    if (given.isEmpty() || !isKey(given.back()))
        written << key + (!given.isEmpty() && sortsDescending(given.front()) ? QStringLiteral(" DESC") : QString());
    return written.join(QStringLiteral(", "));
}
} // namespace

SqlRecordSet::SqlRecordSet(SqlConnection* connection)
    : m_connection(connection)
{
}

SqlRecordSet::~SqlRecordSet()
{
    // The hooks are dropped first, so close() calls neither beforeClose nor dataChange on an
    // object that is being destroyed.
    m_hooks = {};
    close();
}

void SqlRecordSet::setConnection(SqlConnection* connection)
{
    // Closing first keeps a statement prepared on the old connection from being used once the new
    // one is set.
    close();
    m_connection = connection;
}

void SqlRecordSet::setSql(const QStringList& lines)
{
    // The SQL text can change only while the set is closed.
    if (isActive())
        throw DbError(QCoreApplication::translate(
            "SqlRecordSet", "Die Abfrage kann nicht geändert werden, solange sie geöffnet ist."));
    m_sql = lines;
}

// --- opening and closing --------------------------------------------------------------------

void SqlRecordSet::open()
{
    // Opening an open set does nothing; it does not re-run the statement.
    if (isActive())
        return;
    if (!m_connection || !m_connection->isConnected())
        throw DbError(QCoreApplication::translate("SqlRecordSet", "Die Verbindung zum Archiv ist nicht geöffnet."));
    if (m_hooks.beforeOpen)
        m_hooks.beforeOpen(*this);

    // A forward-only set reads its rows once, in order, however many there are.
    std::unique_ptr<SqlStatement> statement
        = m_unidirectional ? m_connection->prepareLargeResult(sqlText()) : m_connection->prepare(sqlText());
    std::vector<SqlField> fields;
    for (int i = 0; i < statement->columnCount(); ++i) {
        SqlField field;
        field.name = statement->columnName(i);
        // The declared type gives the kind and width. A column with no origin table is computed
        // and cannot be written.
        const DeclaredType type = parseDeclaredType(statement->declaredType(i));
        field.kind = type.kind;
        field.size = type.width;
        field.originTable = statement->originTable(i);
        field.originColumn = statement->originColumn(i);
        field.readOnly = field.originTable.isEmpty();
        fields.push_back(field);
    }
    // The members are replaced only after every column has been described, so a throw up to here
    // leaves the set closed as it was.
    m_statement = std::move(statement);
    m_fields = std::move(fields);
    indexFieldNames();
    m_rows.clear();
    m_firstCached = 0;
    m_allFetched = false;
    m_state = State::Browse;
    // Any failure from here on takes the set back to Closed, undoing everything, and the exception
    // is rethrown.
    try {
        determineUpdateTable();
        // A statement without columns is a command: running it is all there is to do.
        if (m_fields.empty()) {
            // Steps the command to its end; it has no rows to keep.
            while (m_statement->step()) { }
            m_allFetched = true;
        }
        // If reading keys on demand is not chosen or fails, the first row is read here, so that
        // emptiness is known at once.
        if (!startReadingKeys())
            fetchRow();
    } catch (...) {
        m_statement.reset();
        m_fields.clear();
        indexFieldNames();
        m_rows.clear();
        m_onDemand = false;
        m_appliedOrder.clear();
        m_state = State::Closed;
        throw;
    }
    // Kinds of computed columns follow their first value.
    if (!m_rows.empty()) {
        // Fields of Unknown kind take their kind from the first row's value types. A text or null
        // first value makes the field a Memo. When reading on demand, this call reads the first
        // block of values.
        const std::vector<QVariant>& first = rowValues(0);
        for (size_t i = 0; i < m_fields.size() && i < first.size(); ++i) {
            if (m_fields[i].kind != FieldKind::Unknown)
                continue;
            switch (first[i].typeId()) {
            case QMetaType::LongLong: m_fields[i].kind = FieldKind::LargeInt; break;
            case QMetaType::Double: m_fields[i].kind = FieldKind::Float; break;
            case QMetaType::QByteArray: m_fields[i].kind = FieldKind::Blob; break;
            default: m_fields[i].kind = FieldKind::Memo;
            }
        }
    }
    // After opening, bof is always true and eof is true only when there are no rows; the current
    // row is 0, or -1 when the set is empty.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    if (m_hooks.afterOpen)
        m_hooks.afterOpen(*this);
    // A null field means the whole set has changed.
    notifyChange(nullptr);
}

void SqlRecordSet::determineUpdateTable()
{
    // The cached INSERT and UPDATE texts are keyed by field indices, so they are cleared along
    // with the key whenever the fields are described again.
    m_table.clear();
    m_keyFields.clear();
    m_insertTexts.clear();
    m_updateTexts.clear();
    if (m_fields.empty())
        return;
    const QString table = m_fields.front().originTable;
    // A result whose first column is computed, or whose columns come from more than one table,
    // leaves m_table empty, and the set is not written.
    if (table.isEmpty())
        return;
    for (const SqlField& field : m_fields)
        if (field.originTable.compare(table, Qt::CaseInsensitive) != 0)
            return;
    // Required flags are taken from the schema even when the table turns out to have no usable
    // key.
    const TableSchema& schema = m_connection->tableSchema(table);
    for (SqlField& field : m_fields) {
        const int column = schema.indexOf(field.originColumn);
        if (column >= 0)
            field.required = schema.columns[size_t(column)].notNull;
    }
    if (schema.keyColumns.isEmpty())
        return;
    // m_keyFields holds field indices in the schema's key order. For key (A, B) with result
    // columns B, X, A, it is {2, 0}. If any key column is missing from the result, the set is not
    // written.
    for (const QString& key : schema.keyColumns) {
        const auto it = std::find_if(m_fields.begin(), m_fields.end(),
            [&](const SqlField& f) { return f.originColumn.compare(key, Qt::CaseInsensitive) == 0; });
        if (it == m_fields.end())
            return;
        m_keyFields.push_back(int(it - m_fields.begin()));
    }
    // m_table is set last, only once every check above has passed.
    m_table = schema.name;
}

void SqlRecordSet::close()
{
    if (!isActive())
        return;
    if (m_hooks.beforeClose)
        m_hooks.beforeClose(*this);
    // Every piece of state is reset, down to the block statement used for reading on demand.
    m_statement.reset();
    m_blockStatement.reset();
    m_onDemand = false;
    m_appliedOrder.clear();
    m_readRows.clear();
    m_rows.clear();
    m_fields.clear();
    indexFieldNames();
    m_buffer.clear();
    m_original.clear();
    m_table.clear();
    m_keyFields.clear();
    m_insertTexts.clear();
    m_updateTexts.clear();
    m_current = -1;
    m_eof = m_bof = true;
    m_state = State::Closed;
    notifyChange(nullptr);
}

// --- reading rows ---------------------------------------------------------------------------

bool SqlRecordSet::fetchRow()
{
    // Returns false once the result is exhausted or no statement is left.
    if (m_allFetched || !m_statement)
        return false;
    // At the end, a key statement used for reading on demand is released. A normal statement is
    // kept, since readToEnd steps m_statement itself.
    if (!m_statement->step()) {
        m_allFetched = true;
        if (m_onDemand)
            m_statement.reset();
        return false;
    }
    // When reading on demand, the statement gives only the key as column 0. The row keeps its id
    // and key with empty values, which readBlock fills later.
    if (m_onDemand) {
        const SqlValueRef key = m_statement->valueRef(0);
        if (key.type != SqlValueRef::Type::Integer)
            throw DbError(QStringLiteral("Der Schlüssel eines Datensatzes ist keine Zahl."));
        m_rows.push_back({m_nextId++, {}, key.integer});
        return true;
    }
    // After the first row, a forward-only set overwrites its single cached row and advances
    // m_firstCached, so m_rows[0] is always the row with number m_firstCached. After five rows,
    // m_firstCached is 4. Ids keep growing, so every row still has its own bookmark.
    if (m_unidirectional && m_rows.size() == 1) {
        // A forward-only set reuses its one row.
        Row& row = m_rows.front();
        row.id = m_nextId++;
        for (int i = 0; i < int(m_fields.size()); ++i)
            row.values[size_t(i)] = m_statement->value(i);
        ++m_firstCached;
        return true;
    }
    Row row;
    row.id = m_nextId++;
    row.values.reserve(m_fields.size());
    for (int i = 0; i < int(m_fields.size()); ++i)
        row.values.push_back(m_statement->value(i));
    m_rows.push_back(std::move(row));
    return true;
}

bool SqlRecordSet::ensureRow(int row)
{
    // Rows before m_firstCached have already been dropped by a forward-only set and cannot be
    // reached again.
    if (row < m_firstCached)
        throw DbError(QCoreApplication::translate(
            "SqlRecordSet", "Der Datensatzzeiger kann in dieser Abfrage nicht zurückbewegt werden."));
    // Reads forward until the row is cached; returns false if the result ends first.
    while (row >= m_firstCached + int(m_rows.size()))
        if (!fetchRow())
            return false;
    return true;
}

void SqlRecordSet::fetchAll()
{
    // A forward-only set keeps only one row, so reading all of them would lose every row but the
    // last.
    if (m_unidirectional)
        throw DbError(QCoreApplication::translate(
            "SqlRecordSet", "Die Anzahl der Datensätze ist in dieser Abfrage nicht bekannt."));
    while (fetchRow()) { }
}

// --- reading on demand ----------------------------------------------------------------------

void SqlRecordSet::setReadOnDemand(bool on)
{
    // Switching this on takes effect at the next open, where startReadingKeys runs. Switching it
    // off while keys are being read fills every row at once.
    m_readOnDemand = on;
    if (!on && m_onDemand)
        readAllValues();
}

bool SqlRecordSet::startReadingKeys()
{
    m_onDemand = false;
    m_appliedOrder.clear();
    // Reading on demand needs an updatable table with exactly one integer key field, and a set
    // that is not forward-only.
    if (!m_readOnDemand || m_unidirectional || m_table.isEmpty() || m_keyFields.size() != 1
        || !isIntegerKind(m_fields[size_t(m_keyFields.front())].kind))
        return false;
    // The statement itself decides which rows; asked for the key alone, the engine reads nothing
    // else of them. They come in the order asked for, else in the statement's, else in key order,
    // alike on every engine. A statement that cannot be put in a subquery is read as it is.
    std::unique_ptr<SqlStatement> keys;
    try {
        // For key [Nr] and no order given, the text is "SELECT [Nr] FROM (\n<statement>\n) AS
        // DXROWS\nORDER BY [Nr]". The order is added only when the statement itself does not order
        // its rows.
        const QString key = bracketed(keyFieldName());
        QString text = QStringLiteral("SELECT %1 FROM %2").arg(key, asRows(sqlText()));
        if (!m_order.isEmpty())
            text += QStringLiteral("\nORDER BY ") + orderWithKey(m_order, key);
        else if (!ordersItself(sqlText()))
            text += QStringLiteral("\nORDER BY ") + key;
        keys = m_connection->prepareLargeResult(text);
    } catch (const DbError&) {
        // If the wrapped text cannot be prepared, the statement is read the normal way.
        return false;
    }
    // The full statement is kept only to be restored on failure. On success it is destroyed at
    // return, and from then on row values come only from readBlock.
    std::unique_ptr<SqlStatement> statement = std::exchange(m_statement, std::move(keys));
    m_onDemand = true;
    m_appliedOrder = m_order;
    m_readRows.clear();
    try {
        // Reads up to kFirstKeys keys at once; the rest follow through ensureRow and fetchAll.
        for (int i = 0; i < kFirstKeys && fetchRow(); ++i) { }
    } catch (const DbError&) {
        // Puts back the full statement and drops the keys read so far, so that open() reads the
        // first row from that statement.
        m_statement = std::move(statement);
        m_rows.clear();
        m_allFetched = false;
        m_onDemand = false;
        m_appliedOrder.clear();
        return false;
    }
    return true;
}

bool SqlRecordSet::readAhead(int rows)
{
    requireActive();
    // A forward-only set reads nothing here; the result only reports whether rows remain.
    if (!m_unidirectional)
        for (int i = 0; i < rows && fetchRow(); ++i) { }
    return !m_allFetched;
}

const std::vector<QVariant>& SqlRecordSet::rowValues(int row) const
{
    // An uncached row gives this empty vector, so callers tell an unread row by a size that
    // differs from the field count (as edit() does).
    static const std::vector<QVariant> none;
    const int at = row - m_firstCached;
    if (at < 0 || at >= int(m_rows.size()))
        return none;
    // The row numbers used while reading on demand index m_rows directly: that mode excludes
    // forward-only sets, so m_firstCached stays 0.
    if (m_onDemand && m_rows[size_t(at)].values.empty()) {
        // Reading a row's values changes nothing the set shows.
        try {
            const_cast<SqlRecordSet*>(this)->readBlock(row, false);
        } catch (const DbError&) {
            // The row keeps its empty values, so the next call tries again.
            return none; // read again when used next
        }
    }
    return m_rows[size_t(at)].values;
}

void SqlRecordSet::readBlock(int row, bool keepAll)
{
    // Rows are read in aligned blocks. With a block of 4 rows, row 9 reads rows 8 to 11. Only rows
    // whose values are still empty are asked for.
    const int first = row - row % kBlockRows;
    const int end = std::min(first + kBlockRows, int(m_rows.size()));
    std::vector<std::pair<qint64, int>> wanted; // key, row; sorted by key
    for (int i = first; i < end; ++i)
        if (m_rows[size_t(i)].values.empty())
            wanted.emplace_back(m_rows[size_t(i)].key, i);
    if (wanted.empty())
        return;
    // Sorting by key lets each returned row be found by binary search, and brings rows with the
    // same key next to each other.
    std::sort(wanted.begin(), wanted.end());
    if (!m_blockStatement) {
        // Built once per opening. It reads the fields' origin columns straight from the table, so
        // it gets the table's current values rather than the statement's. A fixed count of
        // kBlockRows marks lets one prepared statement serve every block.
        QStringList columns;
        for (const SqlField& field : m_fields)
            columns << bracketed(field.originColumn);
        m_blockStatement
            = m_connection->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                                        .arg(columns.join(QStringLiteral(", ")), bracketed(m_table),
                                            bracketed(m_fields[size_t(m_keyFields.front())].originColumn),
                                            QStringList(kBlockRows, QStringLiteral("?")).join(QLatin1Char(','))));
    }
    SqlStatement& statement = *m_blockStatement;
    // The statement ends its read at once, also when reading fails.
    const auto reset = qScopeGuard([&statement] { statement.reset(); });
    // Marks beyond the wanted keys are bound to NULL, which IN never matches.
    for (int i = 0; i < kBlockRows; ++i)
        statement.bind(i + 1, i < int(wanted.size()) ? QVariant(wanted[size_t(i)].first) : QVariant());
    const int keyField = m_keyFields.front();
    const int fieldCount = int(m_fields.size());
    while (statement.step()) {
        // The block statement's columns are in field order, so the key sits at the key field's
        // index.
        const qint64 key = statement.valueRef(keyField).integer;
        const auto found = std::lower_bound(wanted.begin(), wanted.end(), std::pair<qint64, int>(key, -1));
        // Every wanted row with this key receives the values.
        for (auto it = found; it != wanted.end() && it->first == key; ++it) {
            std::vector<QVariant>& values = m_rows[size_t(it->second)].values;
            values.reserve(size_t(fieldCount));
            for (int f = 0; f < fieldCount; ++f)
                values.push_back(statement.value(f));
        }
    }
    // Each row read is recorded by id, in key order within its block, for forgetOldRows.
    for (const auto& [key, i] : wanted) {
        std::vector<QVariant>& values = m_rows[size_t(i)].values;
        // A row removed meanwhile by someone else shows its key only.
        if (values.empty()) {
            // Sized to the field count, such a row passes edit()'s size check and shows null in
            // all its fields except the key.
            values.resize(size_t(fieldCount));
            values[size_t(keyField)] = key;
        }
        m_readRows.push_back(m_rows[size_t(i)].id);
    }
    // readAllValues passes keepAll, so values it has just read are not released again.
    if (!keepAll)
        forgetOldRows(row);
}

void SqlRecordSet::forgetOldRows(int keptRow)
{
    // Nothing is released until more than kKeptRows rows hold values.
    if (m_readRows.size() <= kKeptRows)
        return;
    // The older half goes; the current row and the row just asked for stay.
    const size_t forget = m_readRows.size() - kKeptRows / 2;
    std::vector<Bookmark> kept;
    for (size_t i = 0; i < forget; ++i) {
        const Bookmark id = m_readRows[i];
        // m_rows is in increasing id order, because rows are only ever appended with a new id or
        // erased, so a binary search by id finds them.
        const auto it = std::lower_bound(
            m_rows.begin(), m_rows.end(), id, [](const Row& row, Bookmark wanted) { return row.id < wanted; });
        if (it == m_rows.end() || it->id != id)
            continue;
        const int row = m_firstCached + int(it - m_rows.begin());
        if (row == m_current || row == keptRow)
            kept.push_back(id);
        else
            std::vector<QVariant>().swap(it->values);
    }
    m_readRows.erase(m_readRows.begin(), m_readRows.begin() + qsizetype(forget));
    // The rows kept are put back at the front, so they are the first released next time.
    m_readRows.insert(m_readRows.begin(), kept.begin(), kept.end());
}

void SqlRecordSet::readAllValues()
{
    // Reads all remaining keys first, then fills each block and keeps every value; after this the
    // set holds whole rows like one read the normal way.
    fetchAll();
    for (int row = 0; row < int(m_rows.size()); row += kBlockRows)
        readBlock(row, true);
    m_onDemand = false;
    m_readRows.clear();
    m_blockStatement.reset();
}

void SqlRecordSet::readColumn(int field, const std::function<void(int row, const SqlValueRef& value)>& visit)
{
    requireActive();
    if (field < 0 || field >= int(m_fields.size()))
        throw DbError(QStringLiteral("Feld %1 nicht gefunden.").arg(field + 1));
    QByteArray bytes;
    // When not reading on demand, every row is read and visited in row order from the values held,
    // with the edit buffer standing in for the row being edited.
    if (!m_onDemand) {
        fetchAll();
        for (int row = m_firstCached; row < m_firstCached + int(m_rows.size()); ++row)
            visit(row, valueRefOf(valueAt(row, field), bytes));
        return;
    }
    fetchAll();
    std::vector<bool> visited(m_rows.size());
    std::vector<std::pair<qint64, int>> byKey; // key, row; made when the rows come in another order
    // A second query over the same statement gives the key and the field's column, so a whole
    // column is read without reading whole rows. It selects the field's name as shown in the
    // result, not its origin column.
    const std::unique_ptr<SqlStatement> column = m_connection->prepareLargeResult(
        QStringLiteral("SELECT %1, %2 FROM %3")
            .arg(bracketed(keyFieldName()), bracketed(m_fields[size_t(field)].name), asRows(sqlText())));
    size_t next = 0; // the row expected next: the engine gives them in the same order again
    while (column->step()) {
        const qint64 key = column->valueRef(0).integer;
        int row = -1;
        // The common case costs one comparison. A key out of sequence builds, once, a list of all
        // rows sorted by key and searches it.
        if (next < m_rows.size() && m_rows[next].key == key) {
            row = int(next++);
        } else {
            if (byKey.empty()) {
                byKey.reserve(m_rows.size());
                for (size_t i = 0; i < m_rows.size(); ++i)
                    byKey.emplace_back(m_rows[i].key, int(i));
                std::sort(byKey.begin(), byKey.end());
            }
            const auto it = std::lower_bound(byKey.begin(), byKey.end(), std::pair<qint64, int>(key, -1));
            if (it != byKey.end() && it->first == key)
                row = it->second;
        }
        // Keys the set does not hold are skipped, and a row is visited only once even if its key
        // comes again.
        if (row < 0 || visited[size_t(row)])
            continue;
        visited[size_t(row)] = true;
        // The row being edited gives the value in the edit buffer, not the stored one.
        visit(row, isEditing() && row == m_current ? valueRefOf(m_buffer[size_t(field)], bytes) : column->valueRef(1));
    }
    // Rows the statement no longer gives (added here, or changed meanwhile by someone else) give
    // the values the set holds.
    for (size_t row = 0; row < visited.size(); ++row)
        if (!visited[row])
            visit(int(row), valueRefOf(valueAt(int(row), field), bytes));
}

const std::vector<QVariant>& SqlRecordSet::currentValues() const
{
    // While editing, the buffer stands in for the current row's values.
    if (isEditing())
        return m_buffer;
    return rowValues(m_current);
}

void SqlRecordSet::setCurrent(int row)
{
    // Hooks and notification run only when the row actually changes.
    const bool moved = row != m_current;
    m_current = row;
    if (moved) {
        if (m_hooks.afterScroll)
            m_hooks.afterScroll(*this);
        notifyChange(nullptr);
    }
}

void SqlRecordSet::requireActive() const
{
    if (!isActive())
        throw DbError(QCoreApplication::translate(
            "SqlRecordSet", "Die Operation ist bei einer geschlossenen Datenmenge nicht zulässig."));
}

void SqlRecordSet::first()
{
    requireActive();
    // Like every move, this saves a pending edit or insert first; a failed save stops the move.
    if (isEditing())
        post();
    // bof is set even when the set turns out to be empty.
    m_bof = true;
    if (!ensureRow(0)) {
        m_eof = true;
        setCurrent(-1);
        return;
    }
    m_eof = false;
    setCurrent(0);
}

void SqlRecordSet::next()
{
    requireActive();
    if (isEditing())
        post();
    m_bof = false;
    // At the end, the current row stays on the last row and only eof is set, without any
    // notification.
    if (m_current < 0 || !ensureRow(m_current + 1)) {
        m_eof = true;
        return;
    }
    m_eof = false;
    setCurrent(m_current + 1);
}

SqlValueRef SqlRowRef::value(int field) const
{
    // While readToEnd streams a forward-only set, values come straight from the statement's
    // current step.
    if (m_statement)
        return m_statement->valueRef(field);
    if (!m_values || field < 0 || field >= int(m_values->size()))
        return {};
    // Text bytes are kept per field, so the ref for one field stays valid until that same field is
    // asked for again.
    if (m_texts.size() <= size_t(field))
        m_texts.resize(size_t(field) + 1);
    return valueRefOf((*m_values)[size_t(field)], m_texts[size_t(field)]);
}

void SqlRecordSet::readToEnd(const std::function<void(const SqlRowRef&)>& visit)
{
    requireActive();
    if (isEditing())
        post();
    // Without forward-only reading, this goes through next(): every row stays cached, and
    // afterwards the current row is the last one.
    if (!m_unidirectional) {
        for (; !m_eof && m_current >= 0; next()) {
            SqlRowRef row;
            row.m_values = &currentValues();
            visit(row);
        }
        return;
    }
    // A forward-only set gives its current row from the cache, then streams every following row
    // straight from the statement without keeping it.
    if (m_eof || m_current < 0)
        return;
    {
        SqlRowRef row;
        row.m_values = &currentValues();
        visit(row);
    }
    SqlRowRef row;
    row.m_statement = m_statement.get();
    int read = 0;
    // The rows read are gone, also when reading or the visitor fails.
    const auto atEnd = [&] {
        m_allFetched = true;
        m_rows.clear();
        m_current += read;
        m_firstCached = m_current + 1;
        m_bof = false;
        m_eof = true;
    };
    try {
        // Stops at the end of the result, and also when the result was already exhausted or no
        // statement is left.
        while (!m_allFetched && m_statement && m_statement->step()) {
            ++read;
            visit(row);
        }
    } catch (...) {
        atEnd();
        throw;
    }
    atEnd();
    // The notification comes only after a streaming run that ends without an exception.
    notifyChange(nullptr);
}

void SqlRecordSet::prior()
{
    requireActive();
    if (isEditing())
        post();
    m_eof = false;
    // On the first row, or with no row at all, only bof is set.
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    // In a forward-only set this throws, because the row before has already been dropped.
    ensureRow(m_current - 1);
    m_bof = false;
    setCurrent(m_current - 1);
}

void SqlRecordSet::last()
{
    requireActive();
    if (isEditing())
        post();
    // Throws for a forward-only set. When reading on demand, it reads every key but no values.
    fetchAll();
    m_eof = true;
    // bof stays false unless the set is empty.
    m_bof = m_rows.empty();
    setCurrent(m_rows.empty() ? -1 : m_firstCached + int(m_rows.size()) - 1);
}

void SqlRecordSet::moveTo(int row)
{
    requireActive();
    if (isEditing())
        post();
    // Row numbers start at 0, while the message counts from 1.
    if (row < 0 || !ensureRow(row))
        throw DbError(QCoreApplication::translate("SqlRecordSet", "Datensatz %1 ist nicht vorhanden.").arg(row + 1));
    m_bof = row == 0;
    m_eof = false;
    setCurrent(row);
}

bool SqlRecordSet::isEmpty()
{
    requireActive();
    // A pending insert makes the set not empty even when it holds no rows.
    return !ensureRow(0) && m_state != State::Insert;
}

int SqlRecordSet::recordCount()
{
    requireActive();
    // Reads to the end; the count includes any rows a forward-only set has already dropped.
    fetchAll();
    return m_firstCached + int(m_rows.size());
}

bool SqlRecordSet::locate(const QString& fieldName, const QVariant& wanted, bool ignoreCase)
{
    requireActive();
    if (isEditing())
        post();
    const int index = requireField(fieldName);
    const SqlField& field = m_fields[size_t(index)];
    auto matches = [&](const QVariant& v) {
        // A null matches only a null.
        if (v.isNull() || wanted.isNull())
            return v.isNull() && wanted.isNull();
        // Integer fields, and LongLong values, compare as integers. A wanted value of "42" matches
        // 42, while "4.5" fails toLongLong and never matches.
        if (isIntegerKind(field.kind) || v.typeId() == QMetaType::LongLong) {
            bool ok = false;
            const qint64 w = wanted.toLongLong(&ok);
            return ok && v.toLongLong() == w;
        }
        // Doubles compare exactly; everything else compares as text, with case ignored only if
        // asked.
        if (v.typeId() == QMetaType::Double) {
            bool ok = false;
            const double w = wanted.toDouble(&ok);
            return ok && v.toDouble() == w;
        }
        return v.toString().compare(wanted.toString(), ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    };
    // Reading on demand, the key is found without reading the rows.
    const bool byKey = m_onDemand && index == m_keyFields.front();
    // A forward-only set searches from the current row on, since earlier rows are gone. A search
    // that finds nothing reads every row and leaves the current row as it was.
    for (int row = m_unidirectional ? std::max(m_current, 0) : 0; ensureRow(row); ++row) {
        if (byKey ? matches(QVariant(m_rows[size_t(row)].key)) : matches(valueAt(row, index))) {
            m_eof = m_bof = false;
            setCurrent(row);
            return true;
        }
    }
    return false;
}

SqlRecordSet::Bookmark SqlRecordSet::bookmark() const
{
    // With no current row, 0 is returned.
    if (m_current < 0 || m_current - m_firstCached >= int(m_rows.size()))
        return 0;
    return m_rows[size_t(m_current - m_firstCached)].id;
}

bool SqlRecordSet::gotoBookmark(Bookmark bookmark)
{
    requireActive();
    if (isEditing())
        post();
    // A binary search by id, since m_rows is in increasing id order. Rows removed, or dropped by a
    // forward-only set, are not found.
    const auto it = std::lower_bound(
        m_rows.begin(), m_rows.end(), bookmark, [](const Row& row, Bookmark id) { return row.id < id; });
    if (it == m_rows.end() || it->id != bookmark)
        return false;
    m_eof = m_bof = false;
    setCurrent(m_firstCached + int(it - m_rows.begin()));
    return true;
}

// --- display updates ------------------------------------------------------------------------

void SqlRecordSet::enableControls()
{
    // Only the call that brings the counter to zero sends a held-back notification, and it sends
    // one. A call made while the counter is already zero does nothing.
    if (m_disabled > 0 && --m_disabled == 0 && m_changePending) {
        m_changePending = false;
        notifyChange(nullptr);
    }
}

void SqlRecordSet::notifyChange(const SqlField* field)
{
    // A change held back loses the field it names; the one notification sent later covers the
    // whole set.
    if (m_disabled > 0) {
        m_changePending = true;
        return;
    }
    if (m_hooks.dataChange)
        m_hooks.dataChange(*this, field);
}

// --- fields ---------------------------------------------------------------------------------

void SqlRecordSet::indexFieldNames()
{
    // The first of several fields with the same name is the one found.
    m_fieldByName.clear();
    // Field indices change on every opening and closing, so the recent-name cache is emptied too.
    m_fieldByFoldedName.clear();
    m_recentNames.fill({});
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (!m_fieldByName.contains(m_fields[i].name))
            m_fieldByName.insert(m_fields[i].name, int(i));
        const QString folded = m_fields[i].name.toCaseFolded();
        if (!m_fieldByFoldedName.contains(folded))
            m_fieldByFoldedName.insert(folded, int(i));
    }
}

int SqlRecordSet::fieldIndex(const QString& name) const
{
    // The cache slot is picked by the address of the name's characters, so a name passed again and
    // again as the same QString is found without hashing. The cache holds a copy of that QString,
    // and implicit sharing keeps the characters alive, so their address cannot be reused by
    // another string while it is cached. A null name never matches the cache.
    RecentName& recent = m_recentNames[(quintptr(name.constData()) >> 4) % m_recentNames.size()];
    if (recent.name.constData() == name.constData() && recent.name.size() == name.size() && !name.isNull())
        return recent.index;
    // Names of the set are looked up often, mostly in their exact spelling.
    int index = -1;
    // The exact spelling is tried first, then the case-folded one. A miss is cached as -1 as well.
    if (const auto it = m_fieldByName.constFind(name); it != m_fieldByName.constEnd())
        index = it.value();
    else
        index = m_fieldByFoldedName.value(name.toCaseFolded(), -1);
    recent = {name, index};
    return index;
}

int SqlRecordSet::requireField(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DbError(QCoreApplication::translate("SqlRecordSet", "Feld '%1' nicht gefunden.").arg(name));
    return index;
}

const SqlField& SqlRecordSet::field(const QString& name) const
{
    return m_fields[size_t(requireField(name))];
}

QVariant SqlRecordSet::value(int field) const
{
    const auto& values = currentValues();
    // A field out of range, or a row whose values could not be read, gives null.
    return field >= 0 && field < int(values.size()) ? values[size_t(field)] : QVariant();
}

QVariant SqlRecordSet::valueAt(int row, int field) const
{
    // The row being edited shows its buffer.
    if (isEditing() && row == m_current)
        return value(field);
    const std::vector<QVariant>& values = rowValues(row);
    return field >= 0 && field < int(values.size()) ? values[size_t(field)] : QVariant();
}

QString SqlRecordSet::text(const QString& name) const
{
    const int index = requireField(name);
    return displayText(m_fields[size_t(index)], value(index));
}

qint64 SqlRecordSet::integer(const QString& name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return 0;
    bool ok = false;
    // A double is rounded to the nearest integer, with halves away from zero (2.5 gives 3). Text
    // must parse as an integer, so "2.5" as text throws.
    const qint64 result = v.typeId() == QMetaType::Double ? qint64(std::llround(v.toDouble())) : v.toLongLong(&ok);
    if (v.typeId() != QMetaType::Double && !ok)
        throw ConversionError(
            QCoreApplication::translate("SqlRecordSet", "'%1' ist kein gültiger Integerwert").arg(v.toString()));
    return result;
}

double SqlRecordSet::number(const QString& name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return 0;
    bool ok = false;
    // Goes through text, so "1,5" gives 1.5 and an integer 3 gives 3.0.
    const double result = trimmedNumberText(v.toString()).toDouble(&ok);
    if (!ok)
        throw ConversionError(
            QCoreApplication::translate("SqlRecordSet", "'%1' ist kein gültiger Gleitkommawert").arg(v.toString()));
    return result;
}

QDateTime SqlRecordSet::dateTime(const QString& name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return {};
    // A number is taken as a serial date; text must be parsed by DateSerial::parse.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
        return DateSerial::toDateTime(v.toDouble());
    const auto serial = DateSerial::parse(v.toString());
    if (!serial)
        throw ConversionError(
            QCoreApplication::translate("SqlRecordSet", "'%1' ist kein gültiges Datum").arg(v.toString()));
    return DateSerial::toDateTime(*serial);
}

bool SqlRecordSet::boolean(const QString& name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return false;
    // A number is true when it is nonzero.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double)
        return v.toDouble() != 0;
    // As text, only "T" and "true" in any case, "-1" and "1" are true; any other text is false.
    const QString t = v.toString().trimmed();
    return t.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("-1")) == 0
        || t == QLatin1String("1");
}

QString SqlRecordSet::displayText(const SqlField& field, const QVariant& value)
{
    if (value.isNull())
        return {};
    // Numbers in date fields are shown as dates.
    if (isDateKind(field.kind) && (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong))
        return DateSerial::toDisplayText(value.toDouble());
    if (value.typeId() == QMetaType::Double) {
        // Up to 15 significant digits with a decimal comma: 2.5 gives "2,5", and 1e20 gives
        // "1e+20".
        QString text = QString::number(value.toDouble(), 'g', 15);
        return text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QVariant SqlRecordSet::convertText(const SqlField& field, const QString& text)
{
    // Text kinds keep the text untrimmed; only an empty text becomes null.
    if (isTextKind(field.kind) || isMemoKind(field.kind) || field.kind == FieldKind::Unknown)
        return text.isEmpty() ? QVariant() : QVariant(text);
    // Every other kind is trimmed first, and a blank text becomes null.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (isIntegerKind(field.kind)) {
        bool ok = false;
        const qint64 value = trimmed.toLongLong(&ok);
        // SmallInt values must also lie between -32768 and 32767.
        if (!ok || (field.kind == FieldKind::SmallInt && (value < -32768 || value > 32767)))
            throw ConversionError(
                QCoreApplication::translate("SqlRecordSet", "'%1' ist kein gültiger Integerwert").arg(text));
        return value;
    }
    if (isFloatKind(field.kind)) {
        bool ok = false;
        const double value = trimmedNumberText(trimmed).toDouble(&ok);
        // Infinite and NaN results are refused.
        if (!ok || !std::isfinite(value))
            throw ConversionError(
                QCoreApplication::translate("SqlRecordSet", "'%1' ist kein gültiger Gleitkommawert").arg(text));
        return value;
    }
    if (isDateKind(field.kind)) {
        const auto serial = DateSerial::parse(trimmed);
        if (!serial)
            throw ConversionError(
                QCoreApplication::translate("SqlRecordSet", "'%1' ist kein gültiges Datum").arg(text));
        return *serial;
    }
    if (field.kind == FieldKind::Boolean) {
        static const QStringList yes{QStringLiteral("t"), QStringLiteral("true"), QStringLiteral("1"),
            QStringLiteral("-1"), QStringLiteral("ja"), QStringLiteral("wahr")};
        static const QStringList no{QStringLiteral("f"), QStringLiteral("false"), QStringLiteral("0"),
            QStringLiteral("nein"), QStringLiteral("falsch")};
        // The words are compared in lower case, and the result is 1 or 0 as qint64.
        if (yes.contains(trimmed.toLower()))
            return qint64(1);
        if (no.contains(trimmed.toLower()))
            return qint64(0);
        throw ConversionError(
            QCoreApplication::translate("SqlRecordSet", "'%1' ist kein gültiger boolescher Wert").arg(text));
    }
    // Any remaining kind gets the untrimmed text as UTF-8 bytes.
    return text.toUtf8();
}

// --- changing -------------------------------------------------------------------------------

void SqlRecordSet::requireEditing() const
{
    if (!isEditing())
        throw DbError(
            QCoreApplication::translate("SqlRecordSet", "Datenmenge nicht im Bearbeitungs- oder Einfügemodus"));
}

void SqlRecordSet::setValue(const QString& name, const QVariant& value)
{
    requireEditing();
    const int index = requireField(name);
    const SqlField& field = m_fields[size_t(index)];
    // Computed fields have no origin column to write to.
    if (field.readOnly)
        throw DbError(
            QCoreApplication::translate("SqlRecordSet", "Das Feld '%1' kann nicht geändert werden.").arg(field.name));
    // The value is stored in the form it is written in, which is the form writeRow compares
    // against m_original.
    m_buffer[size_t(index)] = storageValue(field, value);
    notifyChange(&field);
}

void SqlRecordSet::setText(const QString& name, const QString& text)
{
    // The field is looked up first to convert the text for its kind; setValue then checks the edit
    // state and read-only flag.
    const SqlField& f = field(name);
    setValue(name, convertText(f, text));
}

void SqlRecordSet::setDateTime(const QString& name, const QDateTime& value)
{
    // An invalid date and time clears the field.
    setValue(name, value.isValid() ? QVariant(DateSerial::fromDateTime(value)) : QVariant());
}

void SqlRecordSet::setBoolean(const QString& name, bool value)
{
    const SqlField& f = field(name);
    // The same conversion as storageValue's bool branch, chosen here by the field's kind.
    setValue(name,
        f.kind == FieldKind::Boolean ? QVariant(qint64(value ? 1 : 0))
                                     : QVariant(value ? QStringLiteral("T") : QStringLiteral("F")));
}

bool SqlRecordSet::isModified(const QString& name) const
{
    if (!isEditing())
        return false;
    const int index = requireField(name);
    // During an insert, any value set counts as a change.
    if (m_state == State::Insert)
        return !m_buffer[size_t(index)].isNull();
    return m_buffer[size_t(index)] != m_original[size_t(index)];
}

void SqlRecordSet::edit()
{
    requireActive();
    if (isEditing())
        return;
    // canModify is checked before the current row.
    if (!canModify())
        throw DbError(QCoreApplication::translate(
            "SqlRecordSet", "Die Datenmenge kann nicht bearbeitet werden (schreibgeschützt)."));
    if (m_current < 0 || (m_eof && m_rows.empty()))
        throw DbError(
            QCoreApplication::translate("SqlRecordSet", "Keine Datensätze vorhanden, die bearbeitet werden können."));
    // A row whose on-demand read failed has an empty or short vector and cannot be edited.
    if (currentValues().size() != m_fields.size())
        throw DbError(QCoreApplication::translate("SqlRecordSet", "Der Datensatz kann nicht gelesen werden."));
    if (m_hooks.beforeEdit)
        m_hooks.beforeEdit(*this);
    // The original keeps the key values that the UPDATE uses to find the row, even if the key
    // itself is changed.
    m_original = currentValues();
    m_buffer = m_original;
    m_state = State::Edit;
    if (m_hooks.afterEdit)
        m_hooks.afterEdit(*this);
    notifyChange(nullptr);
}

void SqlRecordSet::append()
{
    requireActive();
    // A pending edit is saved first; a failed save stops the append.
    if (isEditing())
        post();
    if (!canModify())
        throw DbError(QCoreApplication::translate(
            "SqlRecordSet", "Die Datenmenge kann nicht bearbeitet werden (schreibgeschützt)."));
    if (m_hooks.beforeInsert)
        m_hooks.beforeInsert(*this);
    // The buffer starts with every field null, and the new row is not in m_rows until post();
    // m_current stays where it was.
    m_original.assign(m_fields.size(), QVariant());
    m_buffer = m_original;
    m_state = State::Insert;
    if (m_hooks.afterInsert)
        m_hooks.afterInsert(*this);
    notifyChange(nullptr);
}

void SqlRecordSet::checkWidths() const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const SqlField& field = m_fields[i];
        const QVariant& v = m_buffer[i];
        if (v.isNull()) {
            // A single integer key left empty is exempt, because writeRow takes it from the
            // engine.
            const bool isRowKey = m_keyFields.size() == 1 && m_keyFields.front() == int(i) && isIntegerKind(field.kind);
            if (field.required && !isRowKey)
                throw DbError(QCoreApplication::translate("SqlRecordSet", "Das Feld \"%1\" muss einen Wert enthalten.")
                                  .arg(field.name));
            continue;
        }
        // Length is counted in UTF-16 units of the QString, and only for text fields with a
        // declared width.
        if (isTextKind(field.kind) && field.size > 0) {
            const qsizetype length = v.toString().size();
            if (length > field.size)
                throw DbError(QCoreApplication::translate("SqlRecordSet",
                    "Der Wert für das Feld \"%1\" ist zu lang: %2 Zeichen, erlaubt sind "
                    "höchstens %3.")
                                  .arg(field.name)
                                  .arg(length)
                                  .arg(field.size));
        }
    }
}

const QString& SqlRecordSet::writeText(bool insert, const std::vector<int>& columns)
{
    // The text depends only on which columns are written: it is made once per set of columns.
    std::map<std::vector<int>, QString>& texts = insert ? m_insertTexts : m_updateTexts;
    // Reuses the text built for the same list of columns.
    if (const auto it = texts.find(columns); it != texts.end())
        return it->second;
    QString text;
    if (insert) {
        QStringList names;
        QStringList marks;
        for (int i : columns) {
            names << quoteSqlName(m_fields[size_t(i)].originColumn);
            marks << QStringLiteral("?");
        }
        // An insert with no values at all uses DEFAULT VALUES.
        text = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteSqlName(m_table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoteSqlName(m_table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    } else {
        QStringList assignments;
        for (int i : columns)
            assignments << quoteSqlName(m_fields[size_t(i)].originColumn) + QStringLiteral(" = ?");
        QStringList keys;
        for (int k : m_keyFields)
            keys << quoteSqlName(m_fields[size_t(k)].originColumn) + QStringLiteral(" = ?");
        // For columns {1, 3} this is "UPDATE t SET a = ?, c = ? WHERE k = ?". The parameters must
        // follow the same order: the written values, then the original key values.
        text = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                   .arg(quoteSqlName(m_table), assignments.join(QStringLiteral(", ")),
                       keys.join(QStringLiteral(" AND ")));
    }
    return texts.emplace(columns, std::move(text)).first->second;
}

void SqlRecordSet::writeRow()
{
    if (m_state == State::Insert) {
        // Only fields with a value are written, so the engine fills defaults for the rest.
        // m_written also serves as the key for the cached text.
        m_written.clear();
        QVariantList parameters;
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (m_buffer[i].isNull())
                continue;
            m_written.push_back(int(i));
            parameters << m_buffer[i];
        }
        m_connection->executeNative(writeText(true, m_written), parameters);
        // An integer key left empty was given by the engine.
        if (m_keyFields.size() == 1 && m_buffer[size_t(m_keyFields.front())].isNull()
            && isIntegerKind(m_fields[size_t(m_keyFields.front())].kind))
            m_buffer[size_t(m_keyFields.front())] = m_connection->lastInsertId();
        return;
    }

    m_written.clear();
    QVariantList parameters;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        // The extra null check treats a change between null and a value as a change even where
        // QVariant's == calls them equal.
        if (m_buffer[i] == m_original[i] && m_buffer[i].isNull() == m_original[i].isNull())
            continue;
        m_written.push_back(int(i));
        parameters << m_buffer[i];
    }
    // An edit that changed nothing writes nothing and counts as saved.
    if (m_written.empty())
        return;
    // The row is found by its original key values, so a changed key still finds it.
    for (int k : m_keyFields)
        parameters << m_original[size_t(k)];
    const int updated = m_connection->executeNative(writeText(false, m_written), parameters);
    // No row updated means the row is gone from the table.
    if (updated == 0)
        throw DbError(QCoreApplication::translate("SqlRecordSet",
            "Der Datensatz wurde nicht gefunden. Er wurde möglicherweise von einem anderen "
            "Benutzer gelöscht."));
}

void SqlRecordSet::post()
{
    requireActive();
    // Saving with nothing being edited does nothing.
    if (!isEditing())
        return;
    // The rows still to be read are read first: an open read keeps the connection on the
    // archive as it was when the statement started, and after another connection has written,
    // a write from that old view is refused as locked. Rows still to be read must not meet a
    // new one either.
    if (!m_unidirectional)
        fetchAll();
    {
        // An Abort or an exception leaves this block without a commit.
        SqlTransaction transaction(*m_connection);
        if (m_hooks.beforePost)
            m_hooks.beforePost(*this);
        checkWidths();
        // The loop runs until the write succeeds or the error hook gives something other than
        // Retry. Without a hook, the error is rethrown.
        for (;;) {
            try {
                writeRow();
                break;
            } catch (const DbError& error) {
                const PostErrorAction action
                    = m_hooks.onPostError ? m_hooks.onPostError(*this, error) : PostErrorAction::Fail;
                if (action == PostErrorAction::Retry) {
                    // The hook may have changed the buffer, so the checks run again before each
                    // retry.
                    checkWidths();
                    continue;
                }
                if (action == PostErrorAction::Abort)
                    return;
                throw;
            }
        }
        transaction.commit();
    }
    if (m_state == State::Insert) {
        // The new record goes to the end of the rows and becomes the current one.
        if (m_unidirectional) {
            // A forward-only set drops its cached rows, so the new row is the only one held and
            // keeps its row number.
            m_firstCached += int(m_rows.size());
            m_rows.clear();
        }
        // The new row is appended at the end whatever order the statement gives.
        m_rows.push_back({m_nextId++, m_buffer});
        m_current = m_firstCached + int(m_rows.size()) - 1;
    } else {
        m_rows[size_t(m_current - m_firstCached)].values = m_buffer;
    }
    if (m_onDemand)
        m_rows[size_t(m_current - m_firstCached)].key = m_buffer[size_t(m_keyFields.front())].toLongLong();
    m_buffer.clear();
    m_original.clear();
    m_state = State::Browse;
    m_eof = m_bof = false;
    if (m_hooks.afterPost)
        m_hooks.afterPost(*this);
    notifyChange(nullptr);
}

void SqlRecordSet::cancel()
{
    if (!isEditing())
        return;
    if (m_hooks.beforeCancel)
        m_hooks.beforeCancel(*this);
    // The current row is unchanged, and an inserted row was never added to m_rows.
    m_buffer.clear();
    m_original.clear();
    m_state = State::Browse;
    if (m_hooks.afterCancel)
        m_hooks.afterCancel(*this);
    notifyChange(nullptr);
}

void SqlRecordSet::remove()
{
    requireActive();
    // During an insert, removing only drops the new row.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // During an edit, the changes are discarded first and then the stored row is deleted.
    if (m_state == State::Edit)
        cancel();
    if (!canModify())
        throw DbError(QCoreApplication::translate(
            "SqlRecordSet", "Die Datenmenge kann nicht bearbeitet werden (schreibgeschützt)."));
    if (m_current < 0 || m_current - m_firstCached >= int(m_rows.size()))
        throw DbError(
            QCoreApplication::translate("SqlRecordSet", "Keine Datensätze vorhanden, die gelöscht werden können."));
    if (!m_unidirectional)
        fetchAll(); // as for a save: no write from the view of an unfinished read
    const size_t at = size_t(m_current - m_firstCached);
    {
        // What the hooks remove together with the record goes in the same transaction.
        SqlTransaction transaction(*m_connection);
        if (m_hooks.beforeDelete)
            m_hooks.beforeDelete(*this);
        QStringList keys;
        for (int k : m_keyFields)
            keys << quoteSqlName(m_fields[size_t(k)].originColumn) + QStringLiteral(" = ?");
        QVariantList parameters;
        // The key values are those of the row, since the edit buffer was dropped above.
        for (int k : m_keyFields)
            parameters << valueAt(m_current, k);
        m_connection->executeNative(
            QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteSqlName(m_table), keys.join(QStringLiteral(" AND "))),
            parameters);
        transaction.commit();
    }
    // After removal, the same row number names the next row. If the removed row was the last one
    // cached, ensureRow tries to read another (which is how a forward-only set gets its next row).
    // Otherwise the current row falls back to the new last row, or to -1 when the set is empty,
    // which also sets eof and bof.
    m_rows.erase(m_rows.begin() + qsizetype(at));
    const int count = m_firstCached + int(m_rows.size());
    if (m_current >= count && !ensureRow(m_current))
        m_current = count - 1;
    m_eof = m_current < 0;
    m_bof = m_current <= 0;
    if (m_hooks.afterDelete)
        m_hooks.afterDelete(*this);
    notifyChange(nullptr);
}
