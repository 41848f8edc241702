#pragma once

#include "platform/db/FieldKind.h"
#include "platform/db/SqlConnection.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class SqlConnection;
class SqlStatement;
class DbError;

struct SqlField
{
    QString name;
    FieldKind kind = FieldKind::Unknown;
    int size = 0; // declared width of text fields
    bool required = false;
    QString originTable;
    QString originColumn;
    bool readOnly = false;
};

// A row handed out by SqlRecordSet::readToEnd: its values as the engine holds them, valid during
// the call.
class SqlRowRef
{
public:
    SqlValueRef value(int field) const;

private:
    friend class SqlRecordSet;
    const SqlStatement* m_statement = nullptr;
    const std::vector<QVariant>* m_values = nullptr;
    mutable std::vector<QByteArray> m_texts; // the UTF-8 of a cached row's texts
};

// A record set over a query, with the states closed, browsing, editing and inserting. Rows are
// read from the engine as the cursor moves (all of them when counted); a unidirectional record
// set keeps only the current row, and one that reads on demand keeps the keys of all rows and
// the values of the rows used last. Writing back works for a query over one table that includes
// the table's key ("SELECT * FROM DOCUMENT …").
//
// Values are kept as the engine gives them (qint64, double, QString, QByteArray, null); date
// fields hold day serials (see DateSerial) and are converted by the typed accessors.
class SqlRecordSet
{
public:
    enum class State { Closed, Browse, Edit, Insert };
    enum class PostErrorAction { Fail, Retry, Abort };
    using Bookmark = qint64;

    struct Hooks
    {
        std::function<void(SqlRecordSet&)> beforeOpen, afterOpen, beforeClose;
        std::function<void(SqlRecordSet&)> beforeInsert, afterInsert;
        std::function<void(SqlRecordSet&)> beforeEdit, afterEdit;
        std::function<void(SqlRecordSet&)> beforePost, afterPost;
        std::function<void(SqlRecordSet&)> beforeCancel, afterCancel;
        std::function<void(SqlRecordSet&)> beforeDelete, afterDelete;
        std::function<void(SqlRecordSet&)> afterScroll;
        // Called when saving fails; Retry saves again, Abort ends silently in the same state.
        std::function<PostErrorAction(SqlRecordSet&, const DbError&)> onPostError;
        // Called when the current record or one of its values changed (field is null for the
        // whole record), unless display updates are suspended.
        std::function<void(SqlRecordSet&, const SqlField*)> dataChange;
    };

    explicit SqlRecordSet(SqlConnection* connection = nullptr);
    ~SqlRecordSet();
    SqlRecordSet(const SqlRecordSet&) = delete;
    SqlRecordSet& operator=(const SqlRecordSet&) = delete;

    void setConnection(SqlConnection* connection);
    SqlConnection* connection() const { return m_connection; }

    // The statement, as lines (joined with line breaks when run).
    void setSql(const QStringList& lines);
    void setSql(const QString& text) { setSql(QStringList{text}); }
    const QStringList& sql() const { return m_sql; }
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }

    void setUnidirectional(bool on) { m_unidirectional = on; }
    // Reading on demand, for results far larger than what is shown of them: the set reads the key
    // of each row, the first ones when it opens and the others as they are needed or read ahead,
    // and the other values of a row when the row is used, together with the rows around it; only
    // the rows used last keep their values. Once the keys are read, no statement stays open, so a
    // large result holds no old view of the archive (on a server the keys come through a cursor
    // of a second connection, see SqlConnection::prepareLargeResult). It applies to a set whose
    // key is one integer column of its update table; other sets read their rows as before.
    // Switching it off while open reads every row now; switching it on applies from the next
    // opening.
    void setReadOnDemand(bool on);
    bool readsOnDemand() const { return m_onDemand; } // whether the open set reads this way
    // The order of the rows of a set that reads on demand: ORDER BY terms over the statement's
    // columns ("[NAME] DESC, [DOCID]"), in which the keys are read, so that the first rows of a
    // large result come at once in that order as well. The order is the same on every engine:
    // rows without a value come first where a term ascends and last where it descends, and rows
    // alike in every term come by their key. Empty: the statement's own order, else key order. It
    // applies from the next opening, and only where the set reads on demand; appliedOrder() tells
    // the order the open set's rows are in.
    void setOrder(const QString& terms) { m_order = terms; }
    const QString& order() const { return m_order; }
    const QString& appliedOrder() const { return m_appliedOrder; }
    // Reads up to that many more rows (reading on demand: their keys); answers whether rows are
    // left to read. Saving or deleting, counting and moving to the end read all that are left.
    bool readAhead(int rows);
    int rowsRead() const { return m_firstCached + int(m_rows.size()); }
    bool allRowsRead() const { return m_allFetched; }
    Hooks& hooks() { return m_hooks; }

    void open();
    void close(); // idempotent; a pending change is discarded
    bool isActive() const { return m_state != State::Closed; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool canModify() const { return !m_table.isEmpty(); }
    const QString& updateTable() const { return m_table; }

    // Navigation
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row); // 0-based
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty();
    int recordNumber() const { return m_current; } // 0-based; -1 without a record
    int recordCount(); // reads all remaining rows
    bool locate(const QString& field, const QVariant& value, bool ignoreCase = false);
    Bookmark bookmark() const;
    bool gotoBookmark(Bookmark bookmark);

    // Hands the records from the current one to the end to the visitor, in order, with their values
    // as the engine holds them. A forward-only set reads them straight from the engine without
    // converting or keeping them, and without a change notification per record. Afterwards the set
    // is at its end; a forward-only one has no current record then.
    void readToEnd(const std::function<void(const SqlRowRef&)>& visit);
    // Hands the value of the field of every row to the visitor, once per row, as the engine holds
    // it (valid during the call; a row being edited gives its edited value). A set that reads on
    // demand asks the engine for that column alone, without reading the rows' other values.
    void readColumn(int field, const std::function<void(int row, const SqlValueRef& value)>& visit);

    // Display updates
    void disableControls() { ++m_disabled; }
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    // Fields of the current record (or of the record being edited)
    const std::vector<SqlField>& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const; // ignoring case; -1 when missing
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    const SqlField& field(const QString& name) const; // raises when missing
    QVariant value(int field) const;
    // A value of a row already read, without moving the cursor (null for rows not read yet).
    QVariant valueAt(int row, int field) const;
    QVariant value(const QString& name) const { return value(requireField(name)); }
    bool isNull(const QString& name) const { return value(name).isNull(); }
    QString text(const QString& name) const; // the display text of the value
    qint64 integer(const QString& name) const;
    double number(const QString& name) const;
    QDateTime dateTime(const QString& name) const;
    bool boolean(const QString& name) const; // "T"/"F" text or a number

    // Assignment while editing or inserting
    void setValue(const QString& name, const QVariant& value); // stored as given
    void setText(const QString& name, const QString& text); // converted by the field's kind
    void setInteger(const QString& name, qint64 value) { setValue(name, QVariant(value)); }
    void setDateTime(const QString& name, const QDateTime& value);
    void setBoolean(const QString& name, bool value); // "T"/"F"
    void clear(const QString& name) { setValue(name, QVariant()); }
    // Whether a field's value differs from the one read (while editing).
    bool isModified(const QString& name) const;
    // What saving checks first: raises DbError naming the field when a required value is missing
    // or a text is wider than its field.
    void checkWidths() const;

    // Changes
    void edit();
    void append();
    void post();
    void cancel();
    void remove();

    // Converts a text as a field of that kind takes it; raises ConversionError.
    static QVariant convertText(const SqlField& field, const QString& text);
    static QString displayText(const SqlField& field, const QVariant& value);

private:
    struct Row
    {
        Bookmark id;
        std::vector<QVariant> values; // empty while not read (reading on demand)
        qint64 key = 0; // reading on demand: the value of the key field
    };
    static constexpr int kBlockRows = 128; // rows read together on demand
    static constexpr size_t kKeptRows = 8192; // rows read on demand that keep their values
    static constexpr int kFirstKeys = 1024; // read on opening: more than a window shows

    int requireField(const QString& name) const;
    void requireActive() const;
    void requireEditing() const;
    bool fetchRow(); // reads one more row into the cache; false at the end
    bool ensureRow(int row);
    void fetchAll();
    // Reading on demand: prepares reading the keys and reads the first; false when the set cannot
    // read that way.
    bool startReadingKeys();
    // The values of a row, read on demand when needed; empty when they cannot be read.
    const std::vector<QVariant>& rowValues(int row) const;
    void readBlock(int row, bool keepAll); // the rows around it that have no values yet
    void forgetOldRows(int keptRow);
    void readAllValues();
    QString keyFieldName() const { return m_fields[size_t(m_keyFields.front())].name; }
    void setCurrent(int row);
    void notifyChange(const SqlField* field);
    void determineUpdateTable();
    void writeRow();
    void indexFieldNames();
    // The INSERT (or UPDATE) statement that writes these columns of the update table.
    const QString& writeText(bool insert, const std::vector<int>& columns);
    const std::vector<QVariant>& currentValues() const;

    SqlConnection* m_connection = nullptr;
    QStringList m_sql;
    bool m_unidirectional = false;
    Hooks m_hooks;
    State m_state = State::Closed;
    std::unique_ptr<SqlStatement> m_statement;
    bool m_allFetched = false;
    std::vector<SqlField> m_fields;
    QHash<QString, int> m_fieldByName; // positions in m_fields
    QHash<QString, int> m_fieldByFoldedName;
    // Names asked for lately, by the address of their text: the program asks with the same few
    // constants over and over. A name is kept as a copy, so its text cannot go while it is here.
    struct RecentName
    {
        QString name;
        int index = -1;
    };
    mutable std::array<RecentName, 16> m_recentNames;
    std::vector<Row> m_rows;
    int m_firstCached = 0; // row number of m_rows[0] (unidirectional sets drop rows behind them)
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    Bookmark m_nextId = 1;
    int m_disabled = 0;
    bool m_changePending = false;
    std::vector<QVariant> m_buffer; // the record being edited or inserted
    std::vector<QVariant> m_original;
    QString m_table;
    std::vector<int> m_keyFields;
    std::map<std::vector<int>, QString> m_insertTexts; // by the columns written
    std::map<std::vector<int>, QString> m_updateTexts;
    std::vector<int> m_written;
    bool m_readOnDemand = false; // wished
    bool m_onDemand = false; // done by the open set
    QString m_order; // wished, for reading on demand
    QString m_appliedOrder; // done by the open set
    std::unique_ptr<SqlStatement> m_blockStatement; // reads a block of rows by their keys
    std::vector<Bookmark> m_readRows; // rows read on demand, the oldest first
};

// Display updates of a record set stay suspended for the scope, also when it is left by an error.
class SuspendedDisplay
{
public:
    explicit SuspendedDisplay(SqlRecordSet& records)
        : m_records(records)
    {
        m_records.disableControls();
    }
    ~SuspendedDisplay() { m_records.enableControls(); }
    SuspendedDisplay(const SuspendedDisplay&) = delete;
    SuspendedDisplay& operator=(const SuspendedDisplay&) = delete;

private:
    SqlRecordSet& m_records;
};
