#pragma once

#include <QByteArray>

#include <optional>

class SqlConnection;

// Whether the column is the key of an archive file's table that is the engine's row number (an
// INTEGER PRIMARY KEY of a table with row numbers); false on a server.
bool IsRowNumberKey(SqlConnection& connection, const char* table, const char* column);
// The first bytes of a text or binary value of an archive file's table, by the row's number (see
// IsRowNumberKey), read without the rest of it: of a long value only its start is read from the
// file. totalBytes receives the value's whole length. Nothing when the row or the value is missing
// or the engine cannot read part of a value (a server): the caller reads it whole.
std::optional<QByteArray> ReadValueStart(
    SqlConnection& connection, const char* table, const char* column, qint64 row, qsizetype bytes, qint64& totalBytes);
