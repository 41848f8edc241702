#pragma once

#include "platform/db/ChangeFeed.h"
#include "platform/db/FieldKind.h"

#include <QString>
#include <QStringList>

#include <vector>

class SqlConnection;
class TDModul;

// The tables of an archive and how a new archive is made.
class ArchiveSchema
{
public:
    explicit ArchiveSchema(TDModul& dataModule)
        : m_dm(dataModule)
    {
    }

    // Makes a new archive file at path; an empty path does nothing. A failure is reported and
    // passed on, and the half-made file is removed.
    void CreateArchive(const QString& path);
    // Makes an archive in a database on a server ("postgresql://host:port/dbname"): the database
    // when the server has none of that name, and the tables; refuses a database holding one.
    void CreateServerArchive(const QString& address, const QString& password = {});
    // Makes a table with the structure of a document record.
    void CreateDocumentTable(SqlConnection& connection, const QString& tableName);
    // The indexes of an archive besides its keys (FTIWID by document; the document columns the
    // grid is most often sorted by): made with the tables, after a rebuild of the index, and when
    // an archive made without them is opened. Raises DbError when one cannot be made.
    static void CreateIndexes(SqlConnection& connection);
    // The tables an archive made by an older version lacks (the content fingerprints, the recognised
    // and the kept texts), the indexes and the counting of changes: made when such an archive is opened.
    // Raises DbError when one cannot be made.
    static void CreateAddedTables(SqlConnection& connection);
    // The tables whose changes other windows show at once: the catalogue (not the index's time of a
    // document), the choice lists and the field definitions.
    static std::vector<ChangeFeed::Table> SharedTables();
    // "DROP TABLE name" on the data module's connection; never raises.
    bool DropTable(const QString& tableName);

    // The column type text of a field kind and width ("TEXT(30)", "LONGTEXT", …).
    static QString ColumnTypeText(FieldKind kind, int width);

    // The built-in columns of DOCUMENT, in table order: name, type, nullability suffix.
    struct BuiltInColumn
    {
        const char* name;
        const char* type;
        const char* nullability;
    };
    static const std::vector<BuiltInColumn>& documentColumns();

    // The default DOCFLD rows' INSERT statements, quoted with the given quote character.
    static QStringList defaultFieldRows(QChar quote);

private:
    void createTables(SqlConnection& target);
    void copyFieldDefinitions(SqlConnection& target);

    TDModul& m_dm;
};
