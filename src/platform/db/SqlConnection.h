#pragma once

#include "platform/db/FieldKind.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class DbError;
class SqlCursor;
class SqlEngine;
struct sqlite3;
struct sqlite3_stmt;

struct ColumnInfo
{
    QString name;
    QString declaredType; // as written: "TEXT(30)"
    DeclaredType type;
    bool notNull = false;
    int keyPosition = 0; // 1-based position in the primary key, 0 when not part of it
};

struct TableSchema
{
    QString name;
    std::vector<ColumnInfo> columns;
    QStringList keyColumns;
    int indexOf(const QString& column) const; // ignoring case; -1 when missing
};

// One value of a row as the engine holds it, without conversion: text as UTF-8 bytes (not checked
// for validity), blobs as bytes. The bytes stay valid until the row changes.
struct SqlValueRef
{
    enum class Type { Null, Integer, Float, Text, Blob };
    Type type = Type::Null;
    qint64 integer = 0;
    double real = 0;
    const char* data = nullptr;
    qsizetype size = 0;

    bool isNull() const { return type == Type::Null; }
    // The value as SqlStatement::value gives it.
    QVariant toVariant() const;
};

// One prepared statement. Values come back as qint64, double, QString, QByteArray or a null
// QVariant.
class SqlStatement
{
public:
    SqlStatement(sqlite3* db, const QString& sqliteSql);
    // A statement of a server engine.
    explicit SqlStatement(std::unique_ptr<SqlCursor> cursor);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool step(); // true while a row is there
    void reset();
    void bind(int index, const QVariant& value); // 1-based
    int columnCount() const;
    QString columnName(int column) const;
    QString declaredType(int column) const;
    QString originTable(int column) const;
    QString originColumn(int column) const;
    QVariant value(int column) const;
    SqlValueRef valueRef(int column) const;
    bool isNull(int column) const;
    sqlite3_stmt* handle() const { return m_stmt; } // null for a statement of a server engine
    bool hasTrailingText() const { return m_trailing; }

private:
    [[noreturn]] void fail() const;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    std::unique_ptr<SqlCursor> m_cursor;
    bool m_trailing = false;
};

// A connection to one archive: a file (SQLite, the default) or a database on a server, named by a
// connection address ("postgresql://host:port/dbname", see SqlEngine). Statements are written in
// the archive's SQL dialect (see JetDialect) and every failure raises a DbError with the engine's
// message.
class SqlConnection
{
public:
    SqlConnection();
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // The code of the DbError raised when a server asks for a password that was not given.
    static constexpr int kPasswordMissing = 0x7001;

    // Whether an archive name is a server address rather than a file path.
    static bool isServerAddress(const QString& name);

    // What failed, in the program's words, for a failure the engine reports with that result
    // code (the file engine's codes; the server's are mapped onto them); the engine's own text
    // follows in parentheses.
    static QString failureText(int code, const QString& engineText);

    // Opens an existing archive; the file is not changed when it cannot be opened. A server
    // archive takes the password from ~/.pgpass unless one is given.
    void open(const QString& path, const QString& password = {});
    // Makes a new, empty archive (replacing nothing: the file must not exist, the server's
    // database must hold no archive).
    void create(const QString& path, const QString& password = {});
    void close(); // idempotent
    bool isConnected() const { return m_db != nullptr || m_server != nullptr; }
    bool isServer() const { return m_server != nullptr; }
    const QString& path() const { return m_path; }

    // A second connection to the same file with the same settings.
    std::unique_ptr<SqlConnection> secondConnection() const;
    // On a server: a connection of its own that hears the announcements on the channel, and the
    // session number this connection's announcements carry. Null and 0 on a file.
    std::unique_ptr<SqlEngine> serverListener(const QString& channel) const;
    int serverSessionId() const;

    // Runs a statement that returns no rows and answers the number of rows it changed.
    int execute(const QString& sql);
    int execute(const QStringList& lines) { return execute(lines.join(QLatin1Char('\n'))); }
    // The same with values for its "?" parameters; the prepared statement is kept for the next run.
    int execute(const QString& sql, const QVariantList& parameters);
    // Runs a statement written for SQLite itself (names in double quotes), kept prepared.
    int executeNative(const QString& sqliteSql, const QVariantList& parameters = {});
    // The first column of the first row of a statement written for SQLite itself; on a file only.
    QVariant scalarNative(const QString& sqliteSql);
    // Prepares a statement of the archive's dialect.
    std::unique_ptr<SqlStatement> prepare(const QString& sql);
    // The same for a statement whose result may be far larger than what is used of it at a time:
    // the rows come as they are stepped through, on a server too, where other statements are read
    // whole (see PgEngine::prepareLargeResult). The file engine reads every statement so.
    std::unique_ptr<SqlStatement> prepareLargeResult(const QString& sql);
    // The first column of the first row, or a null value.
    QVariant scalar(const QString& sql);
    QVariant scalar(const QString& sql, const QVariantList& parameters);

    QStringList tableNames() const;
    bool hasTable(const QString& table) const;
    // The same, answered from the kept table schemas once the table has been found (no statement
    // runs then), for the tables asked for at every document or search.
    bool hasKnownTable(const QString& table);
    // Whether an index of that name (ignoring case) is there.
    bool hasIndex(const QString& index) const;
    // The columns of a table as declared; raises when the table does not exist.
    const TableSchema& tableSchema(const QString& table);

    // Transactions nest: the outermost is a database transaction, inner ones are savepoints.
    // Immediate transactions take the write lock at once, so that several processes sharing
    // the archive wait for each other instead of failing later.
    void beginTransaction(bool immediate = false);
    // Whether a transaction of this connection is open.
    bool inTransaction() const { return m_depth > 0; }
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }
    // Whether the engine has ended the open transaction on its own (after a full disk, or with the
    // connection to the server): its changes are gone, and every statement and inner transaction
    // fails until the outermost transaction is rolled back.
    bool transactionLost() const;

    // The key the last insert took from an automatic counter.
    qint64 lastInsertId() const;

    // Makes an empty table anew with the same definition, stored without row numbers: the table is
    // then one tree ordered by its key instead of rows plus a key index, and writing in key order
    // fills half the pages. Nothing changes when the table holds rows, is stored so already, or on
    // a server.
    void storeByKey(const QString& table);

    // Writes a compacted copy of the archive to target (which must not exist).
    void vacuumInto(const QString& target);

    // Opens an archive for work that replaces its file (compaction): only when no other
    // connection has it open (else a busy DbError). The write-ahead log is checkpointed and left
    // (the file is in rollback journal mode afterwards, until the next ordinary open), and the
    // file stays locked against every other connection, readers included, until this one closes.
    // Closing it touches no file by name, so the archive's file may be replaced while it is open.
    void openExclusive(const QString& path);
    // Opens a database file for reading only: nothing is written and no journal mode changed.
    void openReadOnly(const QString& path);
    // The problems PRAGMA integrity_check finds; empty when the database is sound.
    QStringList integrityProblems();
    // The number of rows of every table, by table name.
    std::map<QString, qint64> rowCounts();
    // Whether a process other than this one has the database file open with SQLite: while open,
    // its connections to an archive (write-ahead log mode) hold a read lock on the file.
    static bool isOpenInOtherProcess(const QString& path);

    // Decides, when the write lock of an immediate transaction is held elsewhere, whether to try
    // again (after waiting as it sees fit); without a policy the busy timeout applies.
    void setWriteLockRetry(std::function<bool(const DbError&, int failures)> retry)
    {
        m_writeLockRetry = std::move(retry);
    }

    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return m_busyTimeout; }
    sqlite3* handle() const { return m_db; }

    // Whether the archive file is read in the text order it was written in, older than the
    // program's (see SqlFunctions::kTextOrderVersion): it was opened without the right to write.
    // Opened with that right, its key trees are sorted anew once.
    bool readsOlderTextOrder() const { return m_olderTextOrder; }

    // The engine's text of its last error on this connection.
    QString lastErrorText() const;

    // The engine's name and version as the information window shows them: "SQLite", "3.40.1".
    static QString engineName();
    static QString engineVersion();
    // The same for the engine of this connection (the file engine's while closed).
    QString archiveEngineName() const;
    QString archiveEngineVersion() const;
    // The settings of the open connection as one text ("Data Source=…;Journal Mode=wal;Busy
    // Timeout=5000"); empty while closed.
    QString connectionString();

private:
    void openHandle(const QString& path, int flags);
    void configure();
    void settleTextOrder(bool mayWrite);
    void waitForLocks(int milliseconds);
    void rebuildTable(const QString& table, const QString& column, const QString* newDefinition);
    void requireOpen() const;
    // Raises when the open transaction of the file engine was rolled back by the engine: a
    // statement would otherwise run and be kept on its own.
    void requireLiveTransaction() const;
    // A statement prepared once per text; keyed by the text as given.
    SqlStatement* cachedStatement(const QString& key, bool translate);
    QVariant runCached(const QString& key, bool translate, const QVariantList& parameters, bool wantValue);
    void forgetSchemas() { m_schemas.clear(); }

    sqlite3* m_db = nullptr;
    QString m_path;
    int m_depth = 0;
    int m_busyTimeout = 5000;
    int m_lockWaitLimit = 0; // of the wait installed by waitForLocks
    std::chrono::steady_clock::time_point m_lockWaitStart;
    std::map<QString, TableSchema> m_schemas; // by upper-case table name
    std::map<std::pair<bool, QString>, std::unique_ptr<SqlStatement>> m_statements;
    std::function<bool(const DbError&, int)> m_writeLockRetry;
    std::unique_ptr<SqlEngine> m_server; // set while a server archive is open
    int m_schemaGeneration = 0; // of the server engine when m_schemas was filled
    // A server's answers of hasTable while this connection holds the archive's write lock, in
    // which no other connection of the program makes or drops a table (by lower-case name).
    mutable std::map<QString, bool> m_tablesSeen;
    mutable int m_tablesSeenGeneration = 0;
    bool m_writeLocked = false; // the outermost transaction was begun immediate, on a server
    bool m_olderTextOrder = false;
};

// A transaction that rolls back unless committed.
class SqlTransaction
{
public:
    explicit SqlTransaction(SqlConnection& connection, bool immediate = true);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    void commit();

private:
    SqlConnection& m_connection;
    bool m_open = true;
};
