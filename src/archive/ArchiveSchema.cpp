/*
 * Makes the tables of a new archive, as a file or on a server, and the indexes and extra tables of
 * an existing one. CreateArchive picks the path: an empty path does nothing, a server address goes
 * to CreateServerArchive, and a file is either a plain copy of Default.mdb or a copy of Empty.mdb
 * that createTables fills. createTables runs one step per table group in a fixed order, logging
 * the group's name when a step throws a DxError. The DOCUMENT layout comes from the open archive's
 * document query, a script in the program folder, or the built-in column list, in that order of
 * preference. CreateIndexes skips whatever is already there, so it can be called after each step.
 */
#include "ArchiveSchema.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentStore.h"
#include "archive/DocumentTexts.h"
#include "archive/FileHashes.h"
#include "archive/RecognisedTexts.h"
#include "common/Helpers.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/db/JetDialect.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {
// Replaces the target with a copy of the source.
void copyFile(const QString& source, const QString& target)
{
    // QFile::copy does not overwrite an existing file, so the old target has to go first; a target
    // that cannot be removed stops the copy here.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        throw IoError(
            QCoreApplication::translate("ArchiveSchema", "Die Datei \"%1\" kann nicht ersetzt werden.").arg(target));
    // Log files left beside an earlier file of this name are removed, so they do not meet the new
    // copy.
    for (const char* suffix : {"-wal", "-shm"})
        QFile::remove(target + QLatin1String(suffix));
    QFile file(source);
    if (!file.copy(target))
        throw IoError(
            QCoreApplication::translate("ArchiveSchema", "Die Datei \"%1\" konnte nicht nach \"%2\" kopiert werden: %3")
                .arg(source, target, file.errorString()));
    // The copy keeps the template's permissions; owner write is added so that a read-only template
    // still gives an archive that can be written.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
}

// Used on failure paths; errors are ignored, since each removal is only a cleanup attempt.
void removeArchiveFile(const QString& path)
{
    QFile::remove(path);
    for (const char* suffix : {"-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}
} // namespace

// Built once. The nullability text starts with a space because CreateDocumentTable joins name,
// type and nullability with no separator of its own.
const std::vector<ArchiveSchema::BuiltInColumn>& ArchiveSchema::documentColumns()
{
    static const std::vector<BuiltInColumn> columns = {
        {"DOCID", "INTEGER", " NOT NULL"},
        {"APPLNAME", "TEXT(20)", " NOT NULL"},
        {"DOCNO", "TEXT(20)", " NULL"},
        {"NAME", "TEXT(50)", " NULL"},
        {"PROJECT", "TEXT(80)", " NULL"},
        {"CATEGORY", "TEXT(30)", " NULL"},
        {"STATE", "TEXT(30)", " NULL"},
        {"USERNAME", "TEXT(30)", " NULL"},
        {"MAILFROM", "TEXT(30)", " NULL"},
        {"TEMPLATE", "TEXT(30)", " NULL"},
        {"FILENAME", "TEXT(254)", " NULL"},
        {"FAVORITE", "TEXT(1)", " NULL"},
        {"CREATEDATE", "DATETIME", " NULL"},
        {"EDITDATE", "DATETIME", " NULL"},
        {"FTIUPDATE", "DATETIME", " NULL"},
        {"LASTREMARK", "TEXT(150)", " NULL"},
        {"NOTES", "LONGTEXT", " NULL"},
    };
    return columns;
}

// Gives one INSERT per built-in column, 17 in all, each with seven values for DOCFLD's seven
// columns. With quote ' the DOCID row becomes INSERT INTO DOCFLD
// VALUES('DOCID','{resstr:rsdfcDocID}','T','T',-1,0,'F').
QStringList ArchiveSchema::defaultFieldRows(QChar quote)
{
    struct Row
    {
        const char* field;
        const char* caption;
        const char* visible;
        const char* inSearchMenu;
        int page;
        int editStyle;
        const char* updateList;
    };
    static const Row rows[] = {
        {"DOCID", "rsdfcDocID", "T", "T", -1, 0, "F"},
        {"APPLNAME", "rsdfcApplName", "T", "F", -1, 0, "F"},
        {"DOCNO", "rsdfcNumber", "T", "T", -1, 0, "F"},
        {"NAME", "rsdfcName", "T", "T", -1, 0, "F"},
        {"PROJECT", "rsdfcProject", "T", "T", -1, 3, "T"},
        {"CATEGORY", "rsdfcCategory", "T", "F", -1, 1, "T"},
        {"STATE", "rsdfcState", "T", "F", -1, 1, "T"},
        {"USERNAME", "rsdfcUserName", "T", "F", -1, 5, "F"},
        {"MAILFROM", "rsdfcMailFrom", "T", "T", -1, 0, "F"},
        {"TEMPLATE", "rsdfcTemplate", "T", "F", -1, 1, "F"},
        {"FILENAME", "rsdfcFileName", "T", "T", -1, 0, "F"},
        {"FAVORITE", "rsdfcFavorite", "T", "F", -1, 5, "F"},
        {"CREATEDATE", "rsdfcCreateDate", "T", "F", -1, 10, "F"},
        {"EDITDATE", "rsdfcEditDate", "T", "F", -1, 10, "F"},
        {"FTIUPDATE", "rsdfcFtiUpdate", "F", "F", -1, 8, "F"},
        {"LASTREMARK", "rsdfcLastRemark", "T", "F", -1, 0, "F"},
        {"NOTES", "rsdfcNotes", "T", "F", -1, 0, "F"},
    };
    QStringList statements;
    for (const Row& row : rows) {
        const QString caption = QStringLiteral("{resstr:") + QLatin1String(row.caption) + QLatin1Char('}');
        // The first arg call fills %1 to %4 with the quoted texts. Each later call fills the
        // lowest placeholder left: %5 page, %6 edit style, %7 the quoted update flag.
        statements << QStringLiteral("INSERT INTO DOCFLD VALUES(%1,%2,%3,%4,%5,%6,%7)")
                          .arg(QuoteSql(QLatin1String(row.field), quote), QuoteSql(caption, quote),
                              QuoteSql(QLatin1String(row.visible), quote),
                              QuoteSql(QLatin1String(row.inSearchMenu), quote))
                          .arg(row.page)
                          .arg(row.editStyle)
                          .arg(QuoteSql(QLatin1String(row.updateList), quote));
    }
    return statements;
}

QString ArchiveSchema::ColumnTypeText(FieldKind kind, int width)
{
    switch (kind) {
    case FieldKind::String:
    case FieldKind::FixedChar:
    // Text widths of 255 or more are capped at 254. For example, width 300 gives TEXT(254) and
    // width 20 gives TEXT(20).
    case FieldKind::WideString: return QStringLiteral("TEXT(%1)").arg(width >= 255 ? 254 : width);
    case FieldKind::SmallInt: return QStringLiteral("SMALLINT");
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::AutoInc:
    case FieldKind::LargeInt: return QStringLiteral("INTEGER");
    case FieldKind::Boolean: return QStringLiteral("TEXT(1)");
    case FieldKind::Float: return QStringLiteral("FLOAT");
    case FieldKind::Currency: return QStringLiteral("MONEY");
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime: return QStringLiteral("DATETIME");
    case FieldKind::Blob:
    case FieldKind::Memo:
    case FieldKind::FmtMemo: return QStringLiteral("LONGTEXT");
    case FieldKind::Graphic: return QStringLiteral("IMAGE");
    // These kinds have no column type here and give an empty text.
    case FieldKind::Bytes:
    case FieldKind::Unknown: return {};
    }
    // Reached only for a value that is none of the listed enumerators.
    return {};
}

void ArchiveSchema::CreateDocumentTable(SqlConnection& connection, const QString& tableName)
{
    // With the document query open, the new table copies the open archive's fields, extra columns
    // included. DOCID is written first as NOT NULL and skipped in the loop so it appears once.
    // Only APPLNAME gets NOT NULL; every other field gets NULL. Each line ends with a comma, which
    // the PRIMARY KEY line needs.
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    if (documents.isActive()) {
        QStringList lines{QStringLiteral("CREATE TABLE ") + tableName, QStringLiteral("("),
            QStringLiteral("DOCID INTEGER NOT NULL,")};
        for (const SqlField& field : documents.fields()) {
            if (field.name.compare(DocColumn::DocId, Qt::CaseInsensitive) == 0)
                continue;
            const bool isType = field.name.compare(DocColumn::ApplName, Qt::CaseInsensitive) == 0;
            lines << field.name + QLatin1Char(' ') + ColumnTypeText(field.kind, field.size)
                    + (isType ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL")) + QLatin1Char(',');
        }
        lines << QStringLiteral("PRIMARY KEY (DOCID)") << QStringLiteral(")");
        connection.execute(lines);
        return;
    }

    // The script is run as one text and makes whatever it says; tableName plays no part on this
    // path.
    const QString script = m_dm.ProgramFolder() + QStringLiteral("newdocumenttable.sql");
    if (QFileInfo::exists(script)) {
        m_dm.dialogs().information(QCoreApplication::translate(
            "ArchiveSchema", "SQL-Skript für die neue Dokumentdatenbank wird aus \"%1\" geladen!")
                                       .arg(script));
        QFile file(script);
        if (!file.open(QIODevice::ReadOnly))
            throw IoError(QCoreApplication::translate("ArchiveSchema", "Die Datei \"%1\" kann nicht gelesen werden.")
                              .arg(script));
        connection.execute(QString::fromUtf8(file.readAll()));
        return;
    }

    // The fallback is the built-in columns, laid out in the same shape as the query-based table.
    QStringList lines{QStringLiteral("CREATE TABLE ") + tableName, QStringLiteral("(")};
    for (const BuiltInColumn& column : documentColumns())
        lines << QStringLiteral("  ") + QLatin1String(column.name) + QLatin1Char(' ') + QLatin1String(column.type)
                + QLatin1String(column.nullability) + QLatin1Char(',');
    lines << QStringLiteral("  PRIMARY KEY (DOCID)") << QStringLiteral(")");
    connection.execute(lines);
}

// The INSERT has no column list, so the values must follow the source's column order, and the
// target's DOCFLD must have its columns in that same order. NULL stays NULL, integers and doubles
// go unquoted, and everything else is quoted with the configured quote character.
void ArchiveSchema::copyFieldDefinitions(SqlConnection& target)
{
    auto source = m_dm.AdoConnectDoc.prepare(QStringLiteral("SELECT * FROM DOCFLD"));
    while (source->step()) {
        QStringList values;
        for (int i = 0; i < source->columnCount(); ++i) {
            const QVariant v = source->value(i);
            if (v.isNull())
                values << QStringLiteral("NULL");
            else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double)
                values << v.toString();
            else
                values << QuoteSql(v.toString(), m_dm.Settings.QuoteChar);
        }
        target.execute(QStringLiteral("INSERT INTO DOCFLD VALUES(") + values.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
}

namespace {
// One index to create: its name, table and single column.
struct ArchiveIndex
{
    const char* name;
    const char* table;
    const char* column;
    bool text; // ordered in the archive's text order, as the grid and the queries sort texts
};
// FTIWID by document, for the removal of a document's words; the columns users sort the grid by,
// so that the first rows of a sorted million show at once instead of after sorting them all (on
// a server too, whose keys are read through a cursor).
const ArchiveIndex kArchiveIndexes[] = {
    {"FTIWID_DOCID", "FTIWID", "DOCID", false},
    {"DOCUMENT_NAME", "DOCUMENT", "NAME", true},
    {"DOCUMENT_DOCNO", "DOCUMENT", "DOCNO", true},
    {"DOCUMENT_PROJECT", "DOCUMENT", "PROJECT", true},
    {"DOCUMENT_CREATEDATE", "DOCUMENT", "CREATEDATE", false},
    {"DOCUMENT_EDITDATE", "DOCUMENT", "EDITDATE", false},
    // The files of a size, for the search of a file's content among the documents.
    {"DOCFILEHASH_FILESIZE", "DOCFILEHASH", "FILESIZE", false},
};
} // namespace

// Works on an existing archive. The tables are ensured before CreateIndexes so that the
// DOCFILEHASH index finds its table, and the change feed is installed last.
void ArchiveSchema::CreateAddedTables(SqlConnection& connection)
{
    FileHashes::ensureTable(connection);
    RecognisedTexts::ensureTable(connection);
    DocumentTexts::ensureTable(connection);
    DocumentStore::ensureTables(connection);
    CreateIndexes(connection);
    ChangeFeed::install(connection, SharedTables());
}

// DOCUMENT is listed with its FtiUpdate column; ITEMLISTS and DOCFLD are listed with none.
std::vector<ChangeFeed::Table> ArchiveSchema::SharedTables()
{
    return {{QStringLiteral("DOCUMENT"), DocColumn::FtiUpdate}, {QStringLiteral("ITEMLISTS"), {}},
        {QStringLiteral("DOCFLD"), {}}};
}

// An index is skipped when its table is missing, its name exists already, or its column is absent.
// This makes repeated calls safe: at the FTIWORD step, FTIWID_DOCID and the DOCUMENT indexes are
// made, and only the DOCFILEHASH step adds DOCFILEHASH_FILESIZE.
void ArchiveSchema::CreateIndexes(SqlConnection& connection)
{
    for (const ArchiveIndex& index : kArchiveIndexes) {
        const QString table = QLatin1String(index.table);
        const QString name = QLatin1String(index.name);
        const QString column = QLatin1String(index.column);
        if (!connection.hasTable(table) || connection.hasIndex(name)
            || connection.tableSchema(table).indexOf(column) < 0)
            continue;
        // Only the entries flagged as text get the dialect's collation; keys and dates use the
        // default order.
        const QString order
            = index.text ? QStringLiteral(" COLLATE ") + QLatin1String(JetDialect::kCollation) : QString();
        connection.execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3%4)").arg(name, table, column, order));
    }
}

// DOCUMENT must come first: the index steps look for it, and IDENTNO reads its largest DOCID.
void ArchiveSchema::createTables(SqlConnection& target)
{
    // Each step names its tables in the failure message.
    auto step = [&](const QString& label, const std::function<void()>& work) {
        try {
            work();
        } catch (const DxError& error) {
            m_dm.ShowErrorAndLog(
                QCoreApplication::translate("ArchiveSchema", "Fehler beim Erstellen der Tabelle \"%1\".").arg(label)
                + QStringLiteral(":\n") + error.message());
            throw;
        }
    };
    step(QStringLiteral("DOCUMENT"), [&] { CreateDocumentTable(target, QStringLiteral("DOCUMENT")); });
    step(QStringLiteral("DOCFLD"), [&] {
        target.execute(QStringLiteral("CREATE TABLE DOCFLD (FIELDNAME TEXT(30) NOT NULL,CAPTION TEXT(30),VISIBLE "
                                      "TEXT(1),SHOWINSEARCHMENU TEXT(1),DBEDITTABSH SMALLINT,EDITSTYLE "
                                      "SMALLINT,UPDATELIST TEXT(1),PRIMARY KEY(FIELDNAME) )"));
        // The open archive's field definitions are carried over when it has a DOCFLD table;
        // otherwise the default rows are written.
        if (m_dm.isArchiveOpen() && m_dm.AdoConnectDoc.hasTable(QStringLiteral("DOCFLD"))) {
            copyFieldDefinitions(target);
        } else {
            for (const QString& row : defaultFieldRows(m_dm.Settings.QuoteChar))
                target.execute(row);
        }
    });
    step(QStringLiteral("FTIWORD, FTIWID"), [&] {
        target.execute(QStringList{QStringLiteral("CREATE TABLE FTIWORD"), QStringLiteral("("),
            QStringLiteral("WORD TEXT(30) NOT NULL,"), QStringLiteral("WORDID INTEGER NOT NULL,"),
            QStringLiteral("PRIMARY KEY (WORD))")});
        target.execute(QStringList{QStringLiteral("CREATE TABLE FTIWID"), QStringLiteral("("),
            QStringLiteral("WORDID INTEGER NOT NULL,"), QStringLiteral("DOCID INTEGER NOT NULL,"),
            QStringLiteral("PRIMARY KEY (WORDID,DOCID)"), QStringLiteral(")")});
        target.storeByKey(QStringLiteral("FTIWORD"));
        target.storeByKey(QStringLiteral("FTIWID"));
        CreateIndexes(target);
    });
    step(QStringLiteral("DOCBLOBS"), [&] {
        target.execute(QStringList{QStringLiteral("CREATE TABLE DOCBLOBS"), QStringLiteral("("),
            QStringLiteral("DOCID INTEGER NOT NULL,"), QStringLiteral("RTFTEXT LONGTEXT,"),
            QStringLiteral("PRIMARY KEY (DOCID)"), QStringLiteral(")")});
    });
    step(QLatin1String(FileHashes::kTable), [&] {
        FileHashes::ensureTable(target);
        CreateIndexes(target);
    });
    step(QLatin1String(RecognisedTexts::kTable), [&] { RecognisedTexts::ensureTable(target); });
    step(QLatin1String(DocumentTexts::kTable), [&] { DocumentTexts::ensureTable(target); });
    step(QStringLiteral("DOCFILES, DOCFILECHUNK, DOCFILEREF, ARCHIVEPROPS"),
        [&] { DocumentStore::ensureTables(target); });
    step(QStringLiteral("LAYOUT"), [&] {
        target.execute(QStringLiteral(
            "CREATE TABLE LAYOUT (PARENT TEXT(40) NOT NULL,POSTOP INTEGER NOT NULL,POSLEFT INTEGER NOT NULL,NAME "
            "TEXT(40) NOT NULL,TYPENAME TEXT(30),TYPENO SMALLINT,WIDTH INTEGER,HEIGHT INTEGER,CAPTION "
            "TEXT(40),TABLENAME TEXT(20),FIELDNAME TEXT(20),LOOKUPTABLE TEXT(20),LOOKUPFIELD TEXT(20),TRANSPARENT "
            "TEXT(1),PRIMARY KEY(PARENT,POSTOP,POSLEFT,NAME))"));
    });
    step(QStringLiteral("ITEMLISTS"), [&] {
        target.execute(QStringList{QStringLiteral("CREATE TABLE ITEMLISTS"), QStringLiteral("("),
            QStringLiteral("ITMNAME CHAR(30) NOT NULL,"), QStringLiteral("ITMLIST LONGTEXT,"),
            QStringLiteral("PRIMARY KEY(ITMNAME)"), QStringLiteral(")")});
    });
    // An archive without its counters cannot give keys: a failure here counts like the others.
    step(QStringLiteral("IDENTNO"), [&] {
        target.execute(QStringList{QStringLiteral("CREATE TABLE IDENTNO"), QStringLiteral("("),
            QStringLiteral("IDNAME TEXT(50) NOT NULL,"), QStringLiteral("NEXTID INTEGER NOT NULL,"),
            QStringLiteral("PRIMARY KEY (IDNAME)"), QStringLiteral(")")});
        // The fresh DOCUMENT table is empty unless a script filled it, so MAX gives NULL,
        // toLongLong gives 0, and NEXTID becomes 1.
        const qint64 next = target.scalar(QStringLiteral("SELECT MAX(DOCID) AS MAX_ID FROM DOCUMENT")).toLongLong() + 1;
        // The counter's name is the DocId column name, quoted as a text value.
        target.execute(QStringList{QStringLiteral("INSERT INTO IDENTNO"), QStringLiteral("(IDNAME,NEXTID)"),
            QStringLiteral("VALUES (") + QuoteSql(DocColumn::DocId, m_dm.Settings.QuoteChar) + QLatin1Char(',')
                + QString::number(next) + QLatin1Char(')')});
    });
}

// An empty path returns without making anything or raising an error.
void ArchiveSchema::CreateArchive(const QString& path)
{
    if (path.isEmpty())
        return;
    if (SqlConnection::isServerAddress(path)) {
        CreateServerArchive(path);
        return;
    }
    const QString defaultTemplate = m_dm.ProgramFolder() + QStringLiteral("Default.mdb");
    const QString emptyTemplate = m_dm.ProgramFolder() + QStringLiteral("Empty.mdb");

    // Default.mdb is used only when no archive is open. It is copied as it is, and no tables are
    // made.
    if (!m_dm.isArchiveOpen() && QFileInfo::exists(defaultTemplate)) {
        copyFile(defaultTemplate, path);
        return;
    }
    // A missing Empty.mdb is reported in a dialog and the call returns normally, so the caller
    // sees no exception.
    if (!QFileInfo::exists(emptyTemplate)) {
        m_dm.dialogs().error(
            QCoreApplication::translate("ArchiveSchema", "Die Datei \"%1\" wurde nicht gefunden.").arg(emptyTemplate));
        return;
    }
    // Any failure from here on, including while opening the copy, removes the file and rethrows.
    copyFile(emptyTemplate, path);
    try {
        SqlConnection target;
        target.setBusyTimeout(m_dm.AdoConnectDoc.busyTimeout());
        target.open(path);
        createTables(target);
    } catch (...) {
        // A half-made archive is never left behind.
        removeArchiveFile(path);
        throw;
    }
}

// Everything from the tables to the keep-files setting happens in one transaction; a throw before
// the commit leaves the transaction uncommitted.
void ArchiveSchema::CreateServerArchive(const QString& address, const QString& password)
{
    SqlConnection target;
    target.setBusyTimeout(m_dm.AdoConnectDoc.busyTimeout());
    target.create(address, password);
    // The server changes its schema in transactions: a failure leaves no half-made archive.
    SqlTransaction transaction(target);
    createTables(target);
    // A team shares a server archive: its documents' files are kept in it unless the team decides otherwise.
    DocumentStore::setKeepsFiles(target, true);
    transaction.commit();
}

// Any exception is swallowed and turned into false, and the table name is put into the statement
// unquoted.
bool ArchiveSchema::DropTable(const QString& tableName)
{
    try {
        m_dm.AdoConnectDoc.execute(QStringLiteral("DROP TABLE ") + tableName);
        return true;
    } catch (...) {
        return false;
    }
}
