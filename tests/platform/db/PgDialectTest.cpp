/*
 * Checks PgDialect, which rewrites statements in the archive's own SQL into PostgreSQL: quoting,
 * parameters, LIKE, NOW() and table definitions with their width and range checks. It also finds
 * which column a value in an INSERT or UPDATE fills. Each test compares the rewritten text, or the
 * facts a Translation reports about a statement, with fixed expectations.
 */
#include "platform/db/PgDialect.h"

#include <gtest/gtest.h>

TEST(PgDialect, StatementsAreWrittenForTheServer)
{
    struct Case
    {
        const char* jet;
        const char* server;
    };
    // An apostrophe inside a literal is doubled, and ?2 keeps its own number. Without ESCAPE, the
    // LIKE pattern is wrapped in replace(), which doubles every backslash. With ESCAPE '\' it is
    // passed as written, and any other escape character goes through dx_escape. Where the LIKE
    // operand ends the statement, the expected text keeps a trailing space, because the comparison
    // is exact.
    const Case cases[] = {
        // Literals in double quotes, names in brackets folded, parameters numbered.
        {R"(SELECT [Doc Name] FROM T WHERE A = "it's" AND B = ?)",
            R"(SELECT "doc name" FROM T WHERE A = 'it''s' AND B = $1)"},
        {"UPDATE T SET A = ?2 WHERE B = ?1", "UPDATE T SET A = $2 WHERE B = $1"},
        // LIKE compares without case; a backslash is an ordinary character unless ESCAPE says so.
        {"SELECT 1 FROM T WHERE NAME LIKE 'a\\%' AND X = 1",
            "SELECT 1 FROM T WHERE NAME ~~~ replace(('a\\%'), '\\', '\\\\') AND X = 1"},
        {"SELECT 1 FROM T WHERE NAME NOT LIKE ? || '%'",
            "SELECT 1 FROM T WHERE NAME !~~~ replace(($1 || '%'), '\\', '\\\\') "},
        {"SELECT 1 FROM T WHERE (P = 'a' OR P LIKE 'a\\%' ESCAPE '\\')",
            "SELECT 1 FROM T WHERE (P = 'a' OR P ~~~ ('a\\%') )"},
        {"SELECT 1 FROM T WHERE P LIKE '1!%' ESCAPE '!'", "SELECT 1 FROM T WHERE P ~~~ dx_escape(('1!%'), '!') "},
        // now() is the day serial of the program's local time.
        {"SELECT NOW() AS X", "SELECT dx_now() AS X"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PgDialect::translate(QString::fromUtf8(c.jet)).sql, QString::fromUtf8(c.server)) << c.jet;

    const PgDialect::Translation counted
        = PgDialect::translate(QStringLiteral("SELECT a FROM t WHERE b = ? AND c = ?"));
    // parameterCount counts the ? marks, two here.
    EXPECT_EQ(counted.parameterCount, 2);
    EXPECT_TRUE(PgDialect::translate(QStringLiteral("SELECT changes()")).usesChanges);
    EXPECT_EQ(PgDialect::translate(QStringLiteral("PRAGMA cache_size=-100")).kind, PgDialect::Translation::Ignored);
    // The spelling of names and aliases is kept for the result's column names.
    EXPECT_EQ(PgDialect::translate(QStringLiteral("SELECT MAX(DOCID) AS MAX_ID FROM DOCUMENT"))
                  .spellings.value(QStringLiteral("max_id")),
        QStringLiteral("MAX_ID"));
}

TEST(PgDialect, TablesKeepTheirDeclaredTypesAndChecks)
{
    using T = PgDialect::Translation;
    // TEXT(n) becomes text with the dxnocase collation and a char_length check named dxw_ plus the
    // column. SMALLINT becomes bigint with a BETWEEN check named dxk_ plus the column. DATETIME
    // becomes double precision, and LONGTEXT gets the collation but no width check. The PRIMARY
    // KEY clause is left as written and is not counted among the five columns; PostgreSQL folds
    // its unquoted name to the quoted lower-case one.
    const T create = PgDialect::translate(
        QStringLiteral("CREATE TABLE DOCFLD (FIELDNAME TEXT(30) NOT NULL, PAGE SMALLINT, WHEN_ DATETIME, N INTEGER, "
                       "NOTES LONGTEXT, PRIMARY KEY (FIELDNAME))"));
    ASSERT_EQ(create.kind, T::CreateTable);
    EXPECT_EQ(create.table, QStringLiteral("DOCFLD"));
    ASSERT_EQ(create.columns.size(), 5u);
    EXPECT_EQ(create.columns[0].jetType, QStringLiteral("TEXT(30)"));
    EXPECT_TRUE(create.columns[0].notNull);
    EXPECT_EQ(create.sql,
        QStringLiteral("CREATE TABLE \"docfld\" (\"fieldname\" text COLLATE dxnocase NOT NULL CONSTRAINT "
                       "\"dxw_fieldname\" CHECK (char_length(\"fieldname\") <= 30), \"page\" bigint CONSTRAINT "
                       "\"dxk_page\" CHECK (\"page\" BETWEEN -32768 AND 32767), \"when_\" double precision, \"n\" "
                       "bigint, \"notes\" text COLLATE dxnocase, PRIMARY KEY (FIELDNAME))"));

    // ALTER COLUMN reports the new width, 20. DROP gives the column name without its brackets.
    const T alter = PgDialect::translate(QStringLiteral("ALTER TABLE DOCUMENT ALTER COLUMN CUSTOMER TEXT(20)"));
    EXPECT_EQ(alter.kind, T::AlterColumn);
    EXPECT_EQ(alter.columns.front().type.width, 20);
    EXPECT_EQ(PgDialect::translate(QStringLiteral("ALTER TABLE DOCUMENT ADD X FLOAT")).kind, T::AddColumn);
    const T drop = PgDialect::translate(QStringLiteral("ALTER TABLE DOCUMENT DROP [X]"));
    EXPECT_EQ(drop.kind, T::DropColumn);
    EXPECT_EQ(drop.column, QStringLiteral("X"));
    EXPECT_EQ(PgDialect::translate(QStringLiteral("DROP TABLE TEMPDOC")).kind, T::DropTable);
}

TEST(PgDialect, TheColumnAValueFillsIsFoundByItsPosition)
{
    // columnFilledAt maps a character position to the column the value there fills. In an INSERT
    // this goes by the value's place in the VALUES list, and in an UPDATE by its assignment, even
    // inside lower(). A value in WHERE fills nothing. Without a column list the answer is # plus
    // the value's index from zero, so the second value gives #1.
    const QString insert = QStringLiteral("INSERT INTO t (id, name, small) VALUES (1, 'x', $1)");
    EXPECT_EQ(PgDialect::columnFilledAt(insert, insert.indexOf(QLatin1String("'x'"))), QStringLiteral("name"));
    EXPECT_EQ(PgDialect::columnFilledAt(insert, insert.indexOf(QLatin1String("$1"))), QStringLiteral("small"));
    const QString update = QStringLiteral("UPDATE t SET a = 1, b = lower('y') WHERE c = 'z'");
    EXPECT_EQ(PgDialect::columnFilledAt(update, update.indexOf(QLatin1String("'y'"))), QStringLiteral("b"));
    EXPECT_EQ(PgDialect::columnFilledAt(update, update.indexOf(QLatin1String("'z'"))), QString());
    const QString unnamed = QStringLiteral("INSERT INTO t VALUES (1, 2)");
    EXPECT_EQ(PgDialect::columnFilledAt(unnamed, unnamed.indexOf(QLatin1String("2)"))), QStringLiteral("#1"));
    EXPECT_EQ(PgDialect::targetTable(update), QStringLiteral("t"));
}
