/*
 * Tests ArchiveSchema: a new archive is a copy of Default.mdb when no archive is open, or is built
 * from Empty.mdb by its statements. With an archive open, it inherits that archive's columns and
 * field rows. A failed table leaves no file, and a script in the program folder can define the
 * document table. The tests also check the column types per field kind, DropTable, the SQL forms
 * later work uses, and the indexes an older archive gets when it is opened, on both engines.
 */
#include "archive/ArchiveSchema.h"
#include "ArchiveFixture.h"
#include "archive/DocumentQuery.h"
#include "platform/Errors.h"

#include <QFileInfo>

namespace {
// One expected column: name, declared type text and whether it is NOT NULL.
struct ColumnExpectation
{
    const char* name;
    const char* type;
    bool notNull;
};

// Columns are compared in their order; the count is asserted first so the loop never reads past
// the actual columns. The key columns are compared as an ordered list.
void expectTable(
    SqlConnection& db, const char* table, std::initializer_list<ColumnExpectation> columns, const QStringList& key)
{
    const TableSchema& schema = db.tableSchema(QLatin1String(table));
    ASSERT_EQ(schema.columns.size(), columns.size()) << table;
    size_t i = 0;
    for (const ColumnExpectation& expected : columns) {
        const ColumnInfo& actual = schema.columns[i++];
        EXPECT_EQ(actual.name.toStdString(), expected.name) << table;
        EXPECT_EQ(actual.declaredType.toStdString(), expected.type) << table << "." << expected.name;
        EXPECT_EQ(actual.notNull, expected.notNull) << table << "." << expected.name;
    }
    EXPECT_EQ(schema.keyColumns, key) << table;
}

// Checks every table, column, type, key, the default field rows and the counter of a new archive.
void expectCompleteArchive(const QString& path)
{
    SqlConnection db;
    db.open(path);
    // The fifteen tables a new archive must hold, compared as an ordered list.
    EXPECT_EQ(db.tableNames(),
        (QStringList{"ARCHIVEPROPS", "DOCBLOBS", "DOCFILECHUNK", "DOCFILEHASH", "DOCFILEREF", "DOCFILES", "DOCFLD",
            "DOCOCR", "DOCTEXT", "DOCUMENT", "FTIWID", "FTIWORD", "IDENTNO", "ITEMLISTS", "LAYOUT"}));
    expectTable(db, "DOCUMENT",
        {{"DOCID", "INTEGER", true}, {"APPLNAME", "TEXT(20)", true}, {"DOCNO", "TEXT(20)", false},
            {"NAME", "TEXT(50)", false}, {"PROJECT", "TEXT(80)", false}, {"CATEGORY", "TEXT(30)", false},
            {"STATE", "TEXT(30)", false}, {"USERNAME", "TEXT(30)", false}, {"MAILFROM", "TEXT(30)", false},
            {"TEMPLATE", "TEXT(30)", false}, {"FILENAME", "TEXT(254)", false}, {"FAVORITE", "TEXT(1)", false},
            {"CREATEDATE", "DATETIME", false}, {"EDITDATE", "DATETIME", false}, {"FTIUPDATE", "DATETIME", false},
            {"LASTREMARK", "TEXT(150)", false}, {"NOTES", "LONGTEXT", false}},
        {"DOCID"});
    expectTable(db, "DOCFLD",
        {{"FIELDNAME", "TEXT(30)", true}, {"CAPTION", "TEXT(30)", false}, {"VISIBLE", "TEXT(1)", false},
            {"SHOWINSEARCHMENU", "TEXT(1)", false}, {"DBEDITTABSH", "SMALLINT", false},
            {"EDITSTYLE", "SMALLINT", false}, {"UPDATELIST", "TEXT(1)", false}},
        {"FIELDNAME"});
    expectTable(db, "FTIWORD", {{"WORD", "TEXT(30)", true}, {"WORDID", "INTEGER", true}}, {"WORD"});
    expectTable(db, "FTIWID", {{"WORDID", "INTEGER", true}, {"DOCID", "INTEGER", true}}, {"WORDID", "DOCID"});
    expectTable(db, "DOCBLOBS", {{"DOCID", "INTEGER", true}, {"RTFTEXT", "LONGTEXT", false}}, {"DOCID"});
    expectTable(db, "DOCFILEHASH",
        {{"DOCID", "INTEGER", true}, {"FILESIZE", "INTEGER", true}, {"FILETIME", "INTEGER", true},
            {"DIGEST", "TEXT(64)", true}},
        {"DOCID"});
    // An index on the file size is required beside the DOCFILEHASH key.
    EXPECT_TRUE(db.hasIndex("DOCFILEHASH_FILESIZE"));
    expectTable(db, "DOCOCR", {{"DIGEST", "TEXT(64)", true}, {"OCRTEXT", "LONGTEXT", false}}, {"DIGEST"});
    expectTable(db, "DOCTEXT",
        {{"DOCID", "INTEGER", true}, {"DIGEST", "TEXT(64)", false}, {"PACKEDTEXT", "IMAGE", false}}, {"DOCID"});
    expectTable(db, "DOCFILES",
        {{"DIGEST", "TEXT(64)", true}, {"FILESIZE", "INTEGER", true}, {"REFCOUNT", "INTEGER", true}}, {"DIGEST"});
    expectTable(db, "DOCFILECHUNK",
        {{"DIGEST", "TEXT(64)", true}, {"CHUNKNO", "INTEGER", true}, {"BYTES", "IMAGE", false}}, {"DIGEST", "CHUNKNO"});
    expectTable(db, "DOCFILEREF",
        {{"DOCID", "INTEGER", true}, {"DIGEST", "TEXT(64)", true}, {"CHECKINUSER", "TEXT(50)", false},
            {"CHECKINTIME", "INTEGER", false}},
        {"DOCID"});
    expectTable(db, "ARCHIVEPROPS", {{"NAME", "TEXT(50)", true}, {"PROPVALUE", "TEXT(255)", false}}, {"NAME"});
    expectTable(db, "ITEMLISTS", {{"ITMNAME", "CHAR(30)", true}, {"ITMLIST", "LONGTEXT", false}}, {"ITMNAME"});
    expectTable(db, "IDENTNO", {{"IDNAME", "TEXT(50)", true}, {"NEXTID", "INTEGER", true}}, {"IDNAME"});
    expectTable(db, "LAYOUT",
        {{"PARENT", "TEXT(40)", true}, {"POSTOP", "INTEGER", true}, {"POSLEFT", "INTEGER", true},
            {"NAME", "TEXT(40)", true}, {"TYPENAME", "TEXT(30)", false}, {"TYPENO", "SMALLINT", false},
            {"WIDTH", "INTEGER", false}, {"HEIGHT", "INTEGER", false}, {"CAPTION", "TEXT(40)", false},
            {"TABLENAME", "TEXT(20)", false}, {"FIELDNAME", "TEXT(20)", false}, {"LOOKUPTABLE", "TEXT(20)", false},
            {"LOOKUPFIELD", "TEXT(20)", false}, {"TRANSPARENT", "TEXT(1)", false}},
        {"PARENT", "POSTOP", "POSLEFT", "NAME"});

    EXPECT_TRUE(db.hasIndex("FTIWID_DOCID"));
    // The counter table holds exactly one row, "docid", starting at 1.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM IDENTNO"), 1);
    EXPECT_EQ(db.scalar("SELECT NEXTID FROM IDENTNO WHERE IDNAME = 'docid'"), 1);
    // Each DOCFLD row becomes its values joined by "|". There are 17 rows, one per DOCUMENT column
    // in the column order: index 4 is PROJECT, 7 USERNAME, 14 FTIUPDATE, 16 NOTES.
    auto rows = db.prepare("SELECT * FROM DOCFLD");
    QStringList lines;
    while (rows->step()) {
        QStringList values;
        for (int i = 0; i < rows->columnCount(); ++i)
            values << rows->value(i).toString();
        lines << values.join(QLatin1Char('|'));
    }
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[0], QStringLiteral("DOCID|{resstr:rsdfcDocID}|T|T|-1|0|F"));
    EXPECT_EQ(lines[4], QStringLiteral("PROJECT|{resstr:rsdfcProject}|T|T|-1|3|T"));
    EXPECT_EQ(lines[7], QStringLiteral("USERNAME|{resstr:rsdfcUserName}|T|F|-1|5|F"));
    EXPECT_EQ(lines[14], QStringLiteral("FTIUPDATE|{resstr:rsdfcFtiUpdate}|F|F|-1|8|F"));
    EXPECT_EQ(lines[16], QStringLiteral("NOTES|{resstr:rsdfcNotes}|T|F|-1|0|F"));
}
} // namespace

using ArchiveSchemaTest = ArchiveFixture;

// Without an open archive the new file is byte-for-byte the template, and no question is asked.
TEST_F(ArchiveSchemaTest, WithoutAnOpenArchiveANewArchiveIsACopyOfTheCompleteTemplate)
{
    const QString path = TestEnv::home() + QStringLiteral("A.dva");
    ArchiveSchema(*dm).CreateArchive(path);
    EXPECT_EQ(TestEnv::readFile(path), TestEnv::readFile(programFolder + QStringLiteral("Default.mdb")));
    expectCompleteArchive(path);
    EXPECT_TRUE(dialogs.asked().isEmpty());
}

// Without Default.mdb, the statements must produce the same complete schema.
TEST_F(ArchiveSchemaTest, FromTheEmptyTemplateEveryTableIsMadeByItsStatements)
{
    QFile::remove(programFolder + QStringLiteral("Default.mdb"));
    const QString path = TestEnv::home() + QStringLiteral("B.dva");
    ArchiveSchema(*dm).CreateArchive(path);
    expectCompleteArchive(path);
}

// The open archive gets an extra column of width 300 and its field row; the new archive must carry
// both.
TEST_F(ArchiveSchemaTest, WithAnArchiveOpenTheNewOneInheritsItsColumnsAndFieldDefinitions)
{
    const QString first = TestEnv::home() + QStringLiteral("first.dva");
    ArchiveSchema(*dm).CreateArchive(first);
    openArchive(first);
    dm->AdoConnectDoc.execute(QStringLiteral("ALTER TABLE DOCUMENT ADD CUSTOMER TEXT(300)"));
    dm->AdoConnectDoc.execute(QStringLiteral("INSERT INTO DOCFLD VALUES('CUSTOMER','Kunde','T','T',6,1,'T')"));
    DocumentQuery(*dm).RunSelect(QStringLiteral("WHERE DocID=1"));

    const QString second = TestEnv::home() + QStringLiteral("second.dva");
    ArchiveSchema(*dm).CreateArchive(second);
    SqlConnection db;
    db.open(second);
    const TableSchema& schema = db.tableSchema(QStringLiteral("DOCUMENT"));
    // 17 template columns plus CUSTOMER; its width 300 is declared TEXT(254), as ColumnTypeText
    // caps strings.
    ASSERT_EQ(schema.columns.size(), 18u);
    EXPECT_EQ(schema.columns.back().declaredType, QStringLiteral("TEXT(254)"));
    EXPECT_EQ(schema.columns[1].notNull, true);
    EXPECT_EQ(schema.columns[2].notNull, false);
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT CAPTION FROM DOCFLD WHERE FIELDNAME = 'CUSTOMER'")), QStringLiteral("Kunde"));
    // 17 default field rows plus the inherited CUSTOMER row.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCFLD")), 18);
}

// A syntax error in the script for the document table: CreateArchive throws DbError and deletes
// the half-made file. It shows two messages, first that the script is read, then the table error,
// which also goes into the log.
TEST_F(ArchiveSchemaTest, AFailedTableIsReportedAndNoHalfMadeArchiveStays)
{
    QFile::remove(programFolder + QStringLiteral("Default.mdb"));
    TestEnv::writeFile(programFolder + QStringLiteral("newdocumenttable.sql"), "CREATE TABLE DOCUMENT (DOCID INTEGR(");
    makeModule();
    const QString path = TestEnv::home() + QStringLiteral("broken.dva");
    EXPECT_THROW(ArchiveSchema(*dm).CreateArchive(path), DbError);
    EXPECT_FALSE(QFileInfo::exists(path));
    const QStringList messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("SQL-Skript für die neue Dokumentdatenbank wird aus \"")));
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Fehler beim Erstellen der Tabelle \"DOCUMENT\".:\n")))
        << messages[1].toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("Fehler beim Erstellen der Tabelle \"DOCUMENT\".")));
}

// The script replaces the document table with three columns; the counter row is still written.
TEST_F(ArchiveSchemaTest, AScriptInTheProgramFolderDefinesTheDocumentTable)
{
    QFile::remove(programFolder + QStringLiteral("Default.mdb"));
    TestEnv::writeFile(programFolder + QStringLiteral("newdocumenttable.sql"),
        "CREATE TABLE DOCUMENT (DOCID INTEGER NOT NULL, APPLNAME TEXT(20) NOT NULL, NAME TEXT(99), "
        "PRIMARY KEY (DOCID))");
    const QString path = TestEnv::home() + QStringLiteral("script.dva");
    ArchiveSchema(*dm).CreateArchive(path);
    SqlConnection db;
    db.open(path);
    EXPECT_EQ(db.tableSchema(QStringLiteral("DOCUMENT")).columns.size(), 3u);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NEXTID FROM IDENTNO")), 1);
}

// With neither template, no file is made and the one message names the missing Empty.mdb.
TEST_F(ArchiveSchemaTest, WithoutTheEmptyTemplateNothingIsMadeAndTheFileIsNamed)
{
    QFile::remove(programFolder + QStringLiteral("Default.mdb"));
    QFile::remove(programFolder + QStringLiteral("Empty.mdb"));
    const QString path = TestEnv::home() + QStringLiteral("none.dva");
    ArchiveSchema(*dm).CreateArchive(path);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(dialogs.messages(),
        QStringList{QStringLiteral("Die Datei \"%1Empty.mdb\" wurde nicht gefunden.").arg(programFolder)});
    // An empty path must neither throw nor show a message.
    ArchiveSchema(*dm).CreateArchive(QString()); // an empty path does nothing
}

// String widths over 254, including 255 and 300, are capped at TEXT(254); fixed chars keep their
// width; Memo and Blob both map to LONGTEXT; Bytes has no column type (empty text).
TEST(ArchiveSchemaColumns, ColumnTypeTextByKindAndWidth)
{
    struct Case
    {
        FieldKind kind;
        int width;
        const char* type;
    };
    const Case cases[] = {
        {FieldKind::String, 300, "TEXT(254)"},
        {FieldKind::String, 254, "TEXT(254)"},
        {FieldKind::String, 255, "TEXT(254)"},
        {FieldKind::FixedChar, 30, "TEXT(30)"},
        {FieldKind::SmallInt, 0, "SMALLINT"},
        {FieldKind::LargeInt, 0, "INTEGER"},
        {FieldKind::AutoInc, 0, "INTEGER"},
        {FieldKind::Boolean, 0, "TEXT(1)"},
        {FieldKind::Float, 0, "FLOAT"},
        {FieldKind::Currency, 0, "MONEY"},
        {FieldKind::Time, 0, "DATETIME"},
        {FieldKind::Memo, 0, "LONGTEXT"},
        {FieldKind::Blob, 0, "LONGTEXT"},
        {FieldKind::Graphic, 0, "IMAGE"},
        {FieldKind::Bytes, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArchiveSchema::ColumnTypeText(c.kind, c.width).toStdString(), c.type)
            << fieldKindName(c.kind).toStdString();
}

// DropTable answers true when it dropped the table and false, instead of throwing, when the table
// is gone already.
TEST_F(ArchiveSchemaTest, DropTableAnswersInsteadOfRaising)
{
    const QString path = TestEnv::home() + QStringLiteral("A.dva");
    ArchiveSchema(*dm).CreateArchive(path);
    openArchive(path);
    ArchiveSchema schema(*dm);
    EXPECT_TRUE(schema.DropTable(QStringLiteral("LAYOUT")));
    EXPECT_FALSE(schema.DropTable(QStringLiteral("LAYOUT")));
    EXPECT_FALSE(dm->AdoConnectDoc.hasTable(QStringLiteral("LAYOUT")));
}

// The statement forms other code sends must run. A backslash in a literal stays a plain character.
// A QStringList is one statement. LIKE takes a double-quoted pattern and ignores case. Dates
// compare as day numbers (38124.25 lies between 38123 and 38125). ADD, ALTER COLUMN and DROP of a
// column work.
TEST_F(ArchiveSchemaTest, TheStatementsOfLaterWorkRunWithTheirMeaning)
{
    const QString path = TestEnv::home() + QStringLiteral("A.dva");
    ArchiveSchema(*dm).CreateArchive(path);
    openArchive(path);
    SqlConnection& db = dm->AdoConnectDoc;
    db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, PROJECT, CREATEDATE) VALUES "
                              "(1, '.pdf', 'Rechnung', 'Kunden\\Meier', 38124.25)"));
    db.execute(QStringList{QStringLiteral("INSERT INTO FTIWORD"), QStringLiteral("(WORD, WORDID)"),
        QStringLiteral("VALUES ('rechnung', 1)")});
    db.execute(QStringLiteral("INSERT INTO FTIWID (WORDID, DOCID) VALUES (1, 1)"));
    EXPECT_EQ(db.scalar(QStringList{QStringLiteral("SELECT DISTINCT ID.DOCID FROM FTIWID ID, FTIWORD W"),
                  QStringLiteral("WHERE ID.WORDID = W.WORDID AND W.WORD LIKE \"rech%\"")}
                            .join(QLatin1Char('\n'))),
        1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT MAX(DOCID) AS MAX_ID FROM DOCUMENT")), 1);
    // "kunden\%" matches "Kunden\Meier", so LIKE treats the backslash literally and ignores case.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) AS fRowCount FROM DOCUMENT WHERE PROJECT LIKE 'kunden\\%' AND "
                                       "(CREATEDATE>38123 AND CREATEDATE<38125) AND DOCID IN (1,2) AND NOTES IS NULL")),
        1);
    db.execute(QStringLiteral("ALTER TABLE DOCUMENT ADD CUSTOMER TEXT(40)"));
    db.execute(QStringLiteral("UPDATE DOCUMENT SET CUSTOMER=NAME"));
    db.execute(QStringLiteral("ALTER TABLE DOCUMENT ALTER COLUMN CUSTOMER TEXT(20)"));
    db.execute(QStringLiteral("ALTER TABLE DOCUMENT DROP CUSTOMER"));
    db.execute(QStringLiteral("ALTER TABLE DOCUMENT ADD FTIUPDATE2 DATETIME"));
    // Equality on NAME ignores case: "RECHNUNG" finds "Rechnung".
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT NAME FROM DOCUMENT WHERE NAME = 'RECHNUNG'")), QStringLiteral("Rechnung"));
    // CUSTOMER was dropped again and FTIUPDATE2 added, so 17 template columns plus one.
    EXPECT_EQ(db.tableSchema(QStringLiteral("DOCUMENT")).columns.size(), 18u);
}

namespace {
// Runs once per engine; the server engine is skipped where no server is available.
class ArchiveIndexesTest : public ArchiveFixture, public testing::WithParamInterface<ArchiveEngine>
{
protected:
    void SetUp() override
    {
        DOXAREL_SKIP_WITHOUT_SERVER(GetParam());
        ArchiveFixture::SetUp();
    }
};
} // namespace

// An archive made before an index was added gets it when it is opened; its rows stay, and an
// index that is there already is left alone.
TEST_P(ArchiveIndexesTest, AnArchiveWithoutItsIndexesGetsThemWhenOpened)
{
    const QString path = TestEnv::archiveName(GetParam(), QStringLiteral("A.dva"));
    ArchiveSchema(*dm).CreateArchive(path);
    {
        // A second connection makes the archive look older: it drops the index and adds three
        // rows, all for word 7.
        SqlConnection older;
        older.open(path);
        ASSERT_TRUE(older.hasIndex(QStringLiteral("FTIWID_DOCID")));
        older.execute(QStringLiteral("DROP INDEX FTIWID_DOCID"));
        for (int doc = 1; doc <= 3; ++doc)
            older.execute(QStringLiteral("INSERT INTO FTIWID (WORDID, DOCID) VALUES (7, ?)"), {doc});
        ASSERT_FALSE(older.hasIndex(QStringLiteral("FTIWID_DOCID")));
    }
    openArchive(path);
    SqlConnection& db = dm->AdoConnectDoc;
    EXPECT_TRUE(db.hasIndex(QStringLiteral("FTIWID_DOCID")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWID")), 3);
    // Mixed case in the column name must still work; removing document 2 leaves 1 + 3 = 4.
    db.execute(QStringLiteral("DELETE FROM FTIWID WHERE DocID=?"), {2});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUM(DOCID) FROM FTIWID")), 4);
    if (GetParam() == ArchiveEngine::File) {
        // The removal of a document's words looks them up by the index, not through the table.
        auto plan = db.prepare(QStringLiteral("EXPLAIN QUERY PLAN DELETE FROM FTIWID WHERE DOCID = 2"));
        QString steps;
        while (plan->step())
            steps += plan->value(3).toString() + QLatin1Char('\n');
        EXPECT_TRUE(steps.contains(QStringLiteral("USING COVERING INDEX FTIWID_DOCID"))) << steps.toStdString();
    }
    // Opening again with the index present must log nothing.
    dm->CloseArchive();
    openArchive(path);
    EXPECT_TRUE(dm->AdoConnectDoc.hasIndex(QStringLiteral("FTIWID_DOCID")));
    EXPECT_TRUE(logText().isEmpty()) << logText().toStdString();
}

// The grid reads the keys of a sorted result first; on a file archive the columns users sort by
// most are read in order from an index, both ways, instead of sorting every document first. An
// archive made without those indexes gets them when it is opened.
TEST_F(ArchiveFixture, TheGridsSortColumnsAreReadInOrderFromAnIndex)
{
    const QString path = TestEnv::home() + QStringLiteral("/Sorted.dva");
    ArchiveSchema(*dm).CreateArchive(path);
    {
        SqlConnection older;
        older.open(path);
        // Only the NAME index is dropped; opening must add it again, while the other sort indexes
        // come from the template.
        older.execute(QStringLiteral("DROP INDEX DOCUMENT_NAME"));
        int key = 0;
        for (const char* name : {"Zebra", "äpfel", "Apfel", "Ähre"})
            older.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (?, 'TXT', ?)"),
                {++key, QString::fromUtf8(name)});
    }
    openArchive(path);
    SqlConnection& db = dm->AdoConnectDoc;
    // Each sort term, ascending or descending, must read its order from a DOCUMENT_ index, with no
    // temporary B-tree sort step.
    for (const char* term : {"[NAME] COLLATE DXNOCASE", "[NAME] COLLATE DXNOCASE DESC", "[DOCNO] COLLATE DXNOCASE",
             "[PROJECT] COLLATE DXNOCASE DESC", "[CREATEDATE]", "[EDITDATE] DESC"}) {
        const QString keys
            = QStringLiteral("SELECT [DOCID] FROM (\nSELECT * FROM DOCUMENT\n)\nORDER BY ") + QLatin1String(term);
        auto plan = db.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + keys);
        QString steps;
        while (plan->step())
            steps += plan->value(3).toString() + QLatin1Char('\n');
        EXPECT_TRUE(steps.contains(QStringLiteral("INDEX DOCUMENT_"))) << term << "\n" << steps.toStdString();
        EXPECT_FALSE(steps.contains(QStringLiteral("TEMP B-TREE"))) << term << "\n" << steps.toStdString();
    }
    auto sorted = db.prepare(QStringLiteral("SELECT NAME FROM DOCUMENT ORDER BY NAME COLLATE DXNOCASE"));
    QStringList names;
    while (sorted->step())
        names << sorted->value(0).toString();
    // With DXNOCASE the expected order is Ähre, Apfel, äpfel, Zebra.
    EXPECT_EQ(names.join(QLatin1Char(' ')), QString::fromUtf8("Ähre Apfel äpfel Zebra"));
}

// engineLabel names the instances after the File and Server engines.
INSTANTIATE_TEST_SUITE_P(
    Engines, ArchiveIndexesTest, testing::Values(ArchiveEngine::File, ArchiveEngine::Server), engineLabel);
