#pragma once

#include "platform/db/PgDialect.h"
#include "platform/db/SqlEngine.h"

#include <QHash>

#include <functional>
#include <map>
#include <memory>

struct pg_conn;
struct pg_result;
class PgParameterTexts;

// The archive on a PostgreSQL server, through libpq. The address is a connection URI
// ("postgresql://host:port/dbname"); the password comes from ~/.pgpass or the environment, as
// libpq reads them, or from the password handed to open.
class PgEngine : public SqlEngine
{
public:
    ~PgEngine() override;

    // Opens an archive on the server; raises DbError when it cannot be reached or holds none.
    static std::unique_ptr<PgEngine> open(const QString& address, const QString& password = {});
    // Makes the database when the server has none of that name and prepares it for an archive;
    // raises DbError when the database holds an archive already.
    static std::unique_ptr<PgEngine> create(const QString& address, const QString& password = {});

    QString address() const override { return m_address; }
    int schemaGeneration() const override { return m_schemaGeneration; }
    std::unique_ptr<SqlEngine> connectAgain() const override;

    int execute(const QString& sql, const QVariantList& parameters, bool native) override;
    std::unique_ptr<SqlCursor> prepare(const QString& sql, bool native) override;
    // Read outside a transaction, the rows come through a cursor of a second connection to the
    // archive, in pieces that grow from the first rows on; within one, the result is read whole
    // (the second connection would not see what the transaction changed).
    std::unique_ptr<SqlCursor> prepareLargeResult(const QString& sql) override;
    QVariant scalar(const QString& sql, const QVariantList& parameters) override;

    QStringList tableNames() override;
    TableSchema tableSchema(const QString& table) override;

    void begin(bool immediate, const std::function<bool(const DbError&, int)>& retry, int busyTimeout) override;
    void commit() override;
    void rollback() override;
    void savepoint(int depth) override;
    void releaseSavepoint(int depth) override;
    void rollbackToSavepoint(int depth) override;
    bool transactionLost() const override { return !m_lostTransaction.isEmpty(); }
    qint64 lastInsertId() override;

    QString engineName() const override;
    QString engineVersion() override;
    QString connectionString() override;

    int sessionId() const override;
    void listen(const QString& channel) override;
    std::vector<int> takeAnnouncements() override;

    // What the cursors need of their connection.
    struct ColumnOrigin
    {
        QString table; // as the catalogue spells it
        QString column;
        QString declaredType;
    };
    ColumnOrigin origin(unsigned tableOid, int columnNumber);
    struct Prepared
    {
        PgDialect::Translation translation;
        QString name; // of the statement prepared on the server; empty when run unprepared
        bool readsOnly = false; // a SELECT
    };
    Prepared prepared(const QString& sql, bool native);
    // The names and types of a statement's columns before it runs.
    pg_result* describe(const Prepared& statement);
    // Runs a prepared statement with text (or, for bytes, binary) parameters; raises on failure.
    pg_result* run(const Prepared& statement, const QVariantList& parameters);
    bool inTransaction() const { return m_inTransaction; }

    // The cursors of large results, on the reading connection. The connection holds a transaction
    // while one of them is open and none afterwards. A cursor's owner is told to read the rest of
    // its rows (readRest) before this connection changes the schema, which would otherwise wait for
    // the reading connection's locks; it then closes the cursor.
    QString openPortal(const Prepared& statement, const QVariantList& parameters, std::function<void()> readRest);
    pg_result* fetch(const QString& portal, int rows); // rows < 0: all that are left
    void closePortal(const QString& portal);
    // Stays valid after the engine is gone, and then points to none.
    const std::shared_ptr<PgEngine*>& self() const { return m_self; }

private:
    PgEngine() = default;
    static pg_conn* connect(const QString& address, const QString& password, const QString& database = {});
    static void configure(pg_conn* conn);
    [[noreturn]] void readerFailed(pg_result* result, const QString& sql);
    pg_result* runBetweenSavepoints(const Prepared& statement, const QString& sql, const PgParameterTexts& values);
    void finishPortals();
    [[noreturn]] void fail(pg_result* result, const QString& sql);
    QString translateFailure(pg_result* result, const QString& sql);
    pg_result* exec(const QString& sql); // no parameters; raises on failure
    void execQuietly(const QString& sql);
    void execQuietlyOrFail(const QString& sql);
    void ensureConnected();
    void forgetSchema();
    void runSchemaChange(const PgDialect::Translation& translation);
    ColumnOrigin catalogueColumn(const QString& table, const QString& column);

    pg_conn* m_conn = nullptr;
    QString m_address;
    QString m_password;
    bool m_inTransaction = false;
    // The server's words when the connection was lost within a transaction: every statement
    // fails with them, and none is run outside the transaction, until the transaction is rolled
    // back.
    QString m_lostTransaction;
    int m_lastChanges = 0;
    int m_nextStatement = 1;
    int m_schemaGeneration = 0;
    std::map<std::pair<bool, QString>, Prepared> m_prepared;
    struct TableMeta
    {
        QString name;
        QHash<int, ColumnOrigin> columns; // by column number
    };
    QHash<unsigned, TableMeta> m_tables; // by table oid

    pg_conn* m_reader = nullptr; // the connection of the cursors, made when the first is opened
    std::map<QString, std::function<void()>> m_portals; // open cursors, with how their rest is read
    int m_nextPortal = 1;
    QString m_readerFailure; // why the cursors open when the reading connection last failed were closed
    std::shared_ptr<PgEngine*> m_self = std::make_shared<PgEngine*>(this);
};
