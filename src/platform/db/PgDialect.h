#pragma once

#include "platform/db/FieldKind.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The archive's SQL on a PostgreSQL server, with the meaning it has on the archive file:
// - names are folded to lower case (quoted ones too), so that DOCUMENT, Document and [DOCUMENT]
//   are one table; the spelling of the archive's CREATE TABLE is kept in the catalogue table
//   dxcatalog together with the declared type ("TEXT(30)"), which is how kind and width read back;
// - text columns use the collation dxnocase (letter case ignored, umlauts included); LIKE becomes
//   the operator ~~~, which compares lower() of both sides under a deterministic collation,
//   because the server refuses LIKE on a column of a nondeterministic collation;
// - "?" and "?N" parameters become "$N"; now() gives a day serial, as on the file;
// - widths and the small-integer range are CHECK constraints named dxw_<column> and
//   dxk_<column>; the engine turns their violations into the messages the file engine gives.
namespace PgDialect {

inline constexpr const char* kCatalogue = "dxcatalog";

// The statements that make a database ready for archives: collation, functions, operators and
// the catalogue.
QStringList setupStatements();

struct ColumnPlan
{
    QString name; // as written
    QString jetType; // as declared, upper case: "TEXT(30)"
    DeclaredType type;
    QString definition; // the column's definition for the server, without constraints
    QString constraints; // its CHECK constraints (with leading blank), or empty
    bool notNull = false;
};

struct Translation
{
    enum Kind {
        Plain, // run sql
        Ignored, // nothing to do on the server (PRAGMA …)
        CreateTable, // run sql, then record columns in the catalogue
        DropTable, // run sql, then forget table in the catalogue
        AddColumn, // add columns.front() to table
        AlterColumn, // change column columns.front() of table, keeping the data
        DropColumn, // remove column of table
    };
    Kind kind = Plain;
    QString sql;
    QString table; // as written
    QString column; // DropColumn
    std::vector<ColumnPlan> columns; // CreateTable, AddColumn, AlterColumn
    int parameterCount = 0;
    bool changesSchema = false;
    bool usesChanges = false; // the text holds kChangesMarker for the number of rows last changed
    QHash<QString, QString> spellings; // folded name → as written in the statement
};

inline constexpr const char* kChangesMarker = "/*dxchanges*/0";

// Translates a statement of the archive's dialect ("text" literals, [names]).
Translation translate(const QString& jetSql);
// Translates a statement written for the file engine ('text' literals, "names").
Translation translateNative(const QString& nativeSql);

// The plan for one column definition written for the file engine ("NAME TEXT(50) NULL", names in
// double quotes).
ColumnPlan planColumn(const QString& definition);

QString quoteName(const QString& name); // folded and quoted: "document"
// The server's type for a declared type, and the plain type a changed column's values are cast to.
QString serverType(const DeclaredType& type);
QString castType(const DeclaredType& type);
// The table an INSERT or UPDATE writes to; empty for other statements.
QString targetTable(const QString& sql);
QString widthConstraintName(const QString& column);
QString kindConstraintName(const QString& column);

// The column position a parameter or literal at offset in sql fills: the column of an INSERT's
// value list or of an UPDATE's assignment; empty when it fills none.
QString columnFilledAt(const QString& sql, qsizetype offset);

} // namespace PgDialect
