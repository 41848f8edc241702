#pragma once

#include "platform/db/SqlConnection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// The archive engine behind SqlConnection when the archive lives on a database server. The file
// engine (SQLite) is SqlConnection's own; an engine of this interface takes over every call of a
// connection opened on a server address, so that everything above the connection runs unchanged.
//
// Statements come in the archive's dialect (see JetDialect) or in the file engine's own form
// (executeNative, the record set's writes); each engine translates them for its server.

// One prepared statement: parameters bound, then rows read one after another.
class SqlCursor
{
public:
    virtual ~SqlCursor() = default;
    virtual bool step() = 0;
    virtual void reset() = 0;
    virtual void bind(int index, const QVariant& value) = 0; // 1-based
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual QString declaredType(int column) const = 0;
    virtual QString originTable(int column) const = 0;
    virtual QString originColumn(int column) const = 0;
    virtual QVariant value(int column) const = 0;
    virtual SqlValueRef valueRef(int column) const = 0;
    virtual bool isNull(int column) const = 0;
};

class SqlEngine
{
public:
    virtual ~SqlEngine() = default;

    // The address the engine was opened with.
    virtual QString address() const = 0;
    // A new connection to the same archive.
    virtual std::unique_ptr<SqlEngine> connectAgain() const = 0;

    // Runs a statement (native: written for the file engine) and answers the rows it changed.
    virtual int execute(const QString& sql, const QVariantList& parameters, bool native) = 0;
    virtual std::unique_ptr<SqlCursor> prepare(const QString& sql, bool native) = 0;
    // A statement of the archive's dialect whose result may be far larger than what its reader uses
    // of it at a time: its rows come a piece at a time as they are stepped through, without the
    // statements run meanwhile waiting for the rest.
    virtual std::unique_ptr<SqlCursor> prepareLargeResult(const QString& sql) = 0;
    virtual QVariant scalar(const QString& sql, const QVariantList& parameters) = 0;

    virtual QStringList tableNames() = 0;
    // Changes whenever the schema may have changed, so that a connection reads it again.
    virtual int schemaGeneration() const = 0;
    virtual TableSchema tableSchema(const QString& table) = 0;

    // The outermost transaction; immediate ones take the archive's write lock, asking retry (when
    // set) while another connection holds it, else waiting up to busyTimeout milliseconds.
    virtual void begin(bool immediate, const std::function<bool(const DbError&, int)>& retry, int busyTimeout) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void savepoint(int depth) = 0;
    virtual void releaseSavepoint(int depth) = 0;
    virtual void rollbackToSavepoint(int depth) = 0;
    // Whether the open transaction ended with the connection: everything fails until it is rolled back.
    virtual bool transactionLost() const = 0;

    // The key the last insert took from an automatic counter.
    virtual qint64 lastInsertId() = 0;

    virtual QString engineName() const = 0;
    virtual QString engineVersion() = 0;
    virtual QString connectionString() = 0;

    // The session's number on the server, which its announcements carry.
    virtual int sessionId() const = 0;
    // Hears the announcements (NOTIFY) of every session on the channel from now on.
    virtual void listen(const QString& channel) = 0;
    // The sessions that announced something since the last call, one entry per announcement,
    // without waiting; raises DbError when the connection is lost.
    virtual std::vector<int> takeAnnouncements() = 0;
};
