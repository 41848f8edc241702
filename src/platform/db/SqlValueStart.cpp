/*
 * Reads values directly from an SQLite archive file through the sqlite3 C API on the connection's
 * handle. IsRowNumberKey checks whether a column's values are the table's rowid. ReadValueStart
 * uses such a row number with SQLite's incremental blob API to read only the first bytes of a
 * value. Both give false or nothing when the connection is not connected or is a server, so the
 * caller can fall back to a normal query.
 */
#include "platform/db/SqlValueStart.h"

#include "platform/db/SqlConnection.h"

#include <sqlite3.h>

#include <algorithm>

bool IsRowNumberKey(SqlConnection& connection, const char* table, const char* column)
{
    // A server or a closed connection has no sqlite3 handle to use.
    sqlite3* db = connection.isConnected() && !connection.isServer() ? connection.handle() : nullptr;
    if (!db)
        return false;
    // A key of one column declared INTEGER is the row number, unless the table has none.
    const char* type = nullptr;
    int primaryKey = 0;
    // The call fails for an unknown table or column. The declared type must be exactly INTEGER,
    // ignoring case, so INT or BIGINT does not qualify.
    if (sqlite3_table_column_metadata(db, "main", table, column, &type, nullptr, nullptr, &primaryKey, nullptr)
            != SQLITE_OK
        || !primaryKey || !type || sqlite3_stricmp(type, "INTEGER") != 0)
        return false;
    qint64 total = 0;
    sqlite3_stmt* statement = nullptr;
    // Counts the key's columns. A key over (a, b) gives 2 and thus false, even when a is INTEGER.
    const QByteArray sql = QByteArray("SELECT COUNT(*) FROM pragma_table_info('") + table + "') WHERE pk > 0";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        total = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    if (total != 1)
        return false;
    sqlite3_stmt* rowid = nullptr;
    // Preparing "SELECT rowid" fails on a table declared WITHOUT ROWID. The statement is only
    // prepared, never stepped.
    const bool hasRowNumbers
        = sqlite3_prepare_v2(
              db, (QByteArray("SELECT rowid FROM ") + table + " LIMIT 0").constData(), -1, &rowid, nullptr)
        == SQLITE_OK;
    sqlite3_finalize(rowid);
    return hasRowNumbers;
}

std::optional<QByteArray> ReadValueStart(
    SqlConnection& connection, const char* table, const char* column, qint64 key, qsizetype bytes, qint64& totalBytes)
{
    // Reset first, so every failure leaves 0.
    totalBytes = 0;
    sqlite3* db = connection.isConnected() && !connection.isServer() ? connection.handle() : nullptr;
    if (!db)
        return std::nullopt;
    sqlite3_blob* blob = nullptr;
    // Flag 0 opens the value read-only. key is the rowid, which is why IsRowNumberKey must hold
    // for the column.
    if (sqlite3_blob_open(db, "main", table, column, key, 0, &blob) != SQLITE_OK) {
        // On failure the blob pointer is null, and closing a null blob does nothing.
        sqlite3_blob_close(blob);
        return std::nullopt;
    }
    totalBytes = sqlite3_blob_bytes(blob);
    // Reads at most the value's length and never a negative count. With 10,000 bytes in the value
    // and bytes 256, it reads 256. With 100 bytes in the value, it reads 100. With bytes of -1, it
    // reads nothing.
    QByteArray start(qsizetype(std::min<qint64>(totalBytes, std::max<qsizetype>(bytes, 0))), Qt::Uninitialized);
    // The read starts at offset 0 of the value.
    const bool read = sqlite3_blob_read(blob, start.data(), int(start.size()), 0) == SQLITE_OK;
    sqlite3_blob_close(blob);
    if (!read)
        return std::nullopt;
    return start;
}
