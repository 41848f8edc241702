/*
 * Checks SqlConnection on both engines, the archive file and the server, using the fresh table T
 * of DbFixture, along with the LIKE and folded text comparison of SqlFunctions. Tests run
 * statements and read results back through count and errorOf. errorOf turns a DbError into its
 * message, so a test can check what was refused and then that nothing changed. onServer() picks
 * how a transaction is ended, whether compaction into a copy is allowed, and whether the lock-wait
 * test runs.
 */
#include "DbFixture.h"
#include "platform/Errors.h"
#include "platform/db/SqlFunctions.h"

#include <QFile>

#include <algorithm>
#include <random>
#include <thread>
#include <vector>

using ConnectionTest = DbFixture;

namespace {
// Counts the rows of T that match a condition given as raw SQL after WHERE. The QVariant result is
// compared directly with integers.
QVariant count(SqlConnection& db, const QString& where)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) AS fRowCount FROM T WHERE ") + where);
}

// Returns the message of the DbError the action throws, or an empty string when it throws nothing,
// so a non-empty result means refused. Exceptions of other types pass through.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}
} // namespace

// Opening never creates or rewrites a file. A missing path gives a message naming it and leaves no
// file behind. Plain text or a cut-off archive is refused with its bytes unchanged.
TEST(SqlConnectionOpen, RefusesWhatIsNoArchiveAndLeavesTheFileAlone)
{
    const QString missing = TestEnv::home() + QStringLiteral("missing.dva");
    SqlConnection db;
    EXPECT_EQ(
        errorOf([&] { db.open(missing); }), QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(missing));
    EXPECT_FALSE(QFile::exists(missing));

    const QByteArray junk("This is a letter, not an archive.\n");
    const QString text = TestEnv::writeFile(QStringLiteral("letter.dva"), junk);
    EXPECT_TRUE(errorOf([&] { db.open(text); }).contains(QStringLiteral("keine Archivdatei")));
    EXPECT_EQ(TestEnv::readFile(text), junk);
    EXPECT_FALSE(db.isConnected());

    // An archive cut off after its first pages.
    const QString whole = TestEnv::home() + QStringLiteral("whole.dva");
    {
        SqlConnection full;
        full.create(whole);
        full.execute(QStringLiteral("CREATE TABLE X (A LONGTEXT)"));
        // Fifty rows of 500 characters make the file much longer than the 8192 bytes kept below,
        // so the cut copy holds only the start of an archive.
        for (int i = 0; i < 50; ++i)
            full.execute(QStringLiteral("INSERT INTO X VALUES ('%1')").arg(QString(500, QLatin1Char('x'))));
    }
    const QByteArray cut = TestEnv::readFile(whole).left(8192);
    const QString truncated = TestEnv::writeFile(QStringLiteral("cut.dva"), cut);
    EXPECT_TRUE(errorOf([&] { db.open(truncated); }).contains(QStringLiteral("beschädigt")));
    EXPECT_EQ(TestEnv::readFile(truncated), cut);
}

TEST_P(ConnectionTest, TextComparesWithoutRegardToCaseUmlautsIncluded)
{
    // insertNames starts at ID 1, so T holds just these three rows. 'MÜLLER' and 'mü%' find
    // Müller, so case folding covers umlauts. The double-quoted "meier" is a literal, not a name.
    // ß does not match SS, so STRASSE finds nothing. Sorting without case puts MEIER first.
    insertNames({QStringLiteral("Müller"), QStringLiteral("MEIER"), QStringLiteral("Straße")});
    EXPECT_EQ(count(db, QStringLiteral("NAME = 'MÜLLER'")), 1);
    EXPECT_EQ(count(db, QStringLiteral("NAME = \"meier\"")), 1);
    EXPECT_EQ(count(db, QStringLiteral("NAME LIKE 'mü%'")), 1);
    EXPECT_EQ(count(db, QStringLiteral("NAME LIKE '%E_ER'")), 1);
    EXPECT_EQ(count(db, QStringLiteral("NAME LIKE 'STRASSE'")), 0);
    EXPECT_EQ(count(db, QStringLiteral("NAME IN ('müller', 'meier')")), 2);
    EXPECT_EQ(count(db, QStringLiteral("NAME NOT LIKE 'm%'")), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NAME FROM T ORDER BY NAME")).toString(), QStringLiteral("MEIER"));
}

TEST(SqlFunctionsLike, Patterns)
{
    struct Case
    {
        const char* pattern;
        const char* text;
        bool match;
    };
    // % matches any run of characters, including none, and _ matches exactly one, so h_us fails on
    // Hus. %a%b fails on 'ab a' because the text must end in b. A pattern without % must match the
    // whole text.
    const Case cases[] = {
        {"haus%", "Hausarzt", true},
        {"%tür", "HAUSTÜR", true},
        {"h_us", "Haus", true},
        {"h_us", "Hus", false},
        {"%a%b%", "xaxxbx", true},
        {"%a%b", "ab a", false},
        {"", "", true},
        {"%", "", true},
        {"abc", "abcd", false},
        {"ä%", "Ärger", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SqlFunctions::like(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text)), c.match)
            << c.pattern << " / " << c.text;
    // With ! as the escape character, !% is a literal percent sign, so 100!% matches only 100%.
    EXPECT_TRUE(SqlFunctions::like(QStringLiteral("100!%"), QStringLiteral("100%"), QLatin1Char('!')));
    EXPECT_FALSE(SqlFunctions::like(QStringLiteral("100!%"), QStringLiteral("1000"), QLatin1Char('!')));
}

namespace {
// The order of the archive's text keys as it was first defined: both texts decoded, every code point
// case-folded, compared code point by code point. Key trees in existing archives are sorted so.
int foldedOrder(const QByteArray& a, const QByteArray& b)
{
    // QString::fromUtf8 decodes both byte strings, malformed ones too, before folding, so the
    // reference order exists for any bytes.
    auto folded = [](const QByteArray& text) {
        std::vector<char32_t> out;
        for (const char32_t c : QString::fromUtf8(text).toUcs4())
            out.push_back(QChar::toCaseFolded(c));
        return out;
    };
    const auto fa = folded(a);
    const auto fb = folded(b);
    // Comparing in both directions gives -1, 1 or 0. When one folded text is a prefix of the
    // other, the shorter sorts first.
    return std::lexicographical_compare(fa.begin(), fa.end(), fb.begin(), fb.end()) ? -1
        : std::lexicographical_compare(fb.begin(), fb.end(), fa.begin(), fa.end())  ? 1
                                                                                    : 0;
}
} // namespace

// The folded comparison (the order of archives written before the text order changed, and the tie
// breaker of today's) keeps that order for any bytes, well-formed or not.
TEST(SqlFunctionsCollation, KeepsTheFoldedOrderForEveryText)
{
    const char* const pieces[] = {"a", "A", "z", "0", "ä", "Ä", "ß", "ẞ", "ss", "σ", "Σ", "ς", "İ", "ı", "i", "€", "😀",
        "\xEF\xBB\xBF", "\xFF", "\x80", "\xE4", "\xC3", "\xE0\x80\x80", "\xED\xA0\x80", "\xEF\xBF\xBE",
        "\xF4\x90\x80\x80", "\xEF\xB7\x90", "", " "};
    const int count = int(std::size(pieces));
    // The fixed seed draws the same texts on every run, so a failure can be repeated.
    std::mt19937 random(20261213);
    auto text = [&] {
        QByteArray out;
        const int length = int(random() % 6);
        for (int i = 0; i < length; ++i)
            out += pieces[random() % unsigned(count)];
        return out;
    };
    // Each text has zero to five pieces. A quarter of the rounds compare a text with itself, which
    // must give 0. A third put the same prefix before both texts, so the difference lies after a
    // shared start. The first disagreement stops the test and prints both texts in hex.
    for (int round = 0; round < 200000; ++round) {
        QByteArray a = text();
        QByteArray b = random() % 4 == 0 ? a : text();
        if (random() % 3 == 0) {
            const QByteArray prefix = text();
            a.prepend(prefix);
            b.prepend(prefix);
        }
        const int got = SqlFunctions::compareFolded(a.constData(), int(a.size()), b.constData(), int(b.size()));
        ASSERT_EQ(got, foldedOrder(a, b)) << a.toHex().constData() << " / " << b.toHex().constData();
    }
}

TEST_P(ConnectionTest, StatementsRefuseValuesTheColumnCannotTake)
{
    // Inserts one row filling ID, NAME, SMALL, AMOUNT and WHEN_, and returns the error text, which
    // is empty when the row was taken.
    auto rejects = [&](const QString& values) {
        return errorOf(
            [&] { db.execute(QStringLiteral("INSERT INTO T (ID, NAME, SMALL, AMOUNT, WHEN_) VALUES ") + values); });
    };
    // 'elf Zeichen' has 11 characters against NAME's width of 10. 40000 is above the SMALLINT
    // bound of 32767, and a word fails in the number and date columns.
    EXPECT_TRUE(rejects(QStringLiteral("(1, 'elf Zeichen', 1, 1.5, 38000)")).contains(QStringLiteral("länger als 10")));
    EXPECT_NE(rejects(QStringLiteral("('x', 'a', 1, 1.5, 38000)")), QString());
    EXPECT_TRUE(rejects(QStringLiteral("(1, 'a', 'x', 1.5, 38000)")).contains(QStringLiteral("ganze Zahlen")));
    EXPECT_TRUE(rejects(QStringLiteral("(1, 'a', 40000, 1.5, 38000)")).contains(QStringLiteral("32767")));
    EXPECT_TRUE(rejects(QStringLiteral("(1, 'a', 1, 'viel', 38000)")).contains(QStringLiteral("nur Zahlen")));
    EXPECT_TRUE(rejects(QStringLiteral("(1, 'a', 1, 1.5, 'morgen')")).contains(QStringLiteral("Datums")));
    // Text that reads as a value of its column is taken: '7' for ID, a 10-character name, '2' and
    // '1.5'. typeof shows ID was stored as an integer. 38000.25 lies inside day 38000, so the
    // whole-day range below counts it.
    EXPECT_EQ(rejects(QStringLiteral("('7', 'zehn Zeich', '2', '1.5', 38000.25)")), QString());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT typeof(ID) FROM T")), QStringLiteral("integer"));
    // Whole-day conditions on day serials.
    EXPECT_EQ(count(db, QStringLiteral("WHEN_ >= 38000 AND WHEN_ < 38001")), 1);
}

TEST_P(ConnectionTest, BracketedNamesInANewTableKeepTheirChecks)
{
    // Bracketed names with spaces keep their checks: the messages name the column as declared, and
    // the key is reported as Kurz Name. After the added column is widened from 3 to 4, its check
    // follows the new width.
    db.execute(
        QStringLiteral("CREATE TABLE [B] ([Kurz Name] TEXT(2) NOT NULL, [N] SMALLINT, PRIMARY KEY ([Kurz Name]))"));
    db.execute(QStringLiteral("INSERT INTO B VALUES ('xy', 5)"));
    EXPECT_TRUE(errorOf([&] {
        db.execute(QStringLiteral("INSERT INTO B VALUES ('xyz', 5)"));
    }).contains(QStringLiteral("Kurz Name ist länger als 2 Zeichen")));
    EXPECT_TRUE(errorOf([&] {
        db.execute(QStringLiteral("INSERT INTO B VALUES ('ab', 99999)"));
    }).contains(QStringLiteral("32767")));
    EXPECT_EQ(db.tableSchema(QStringLiteral("B")).keyColumns, QStringList{QStringLiteral("Kurz Name")});
    db.execute(QStringLiteral("ALTER TABLE [B] ADD [Lang Name] TEXT(3)"));
    db.execute(QStringLiteral("ALTER TABLE [B] ALTER COLUMN [Lang Name] TEXT(4)"));
    db.execute(QStringLiteral("UPDATE B SET [Lang Name] = 'abcd'"));
    EXPECT_TRUE(errorOf([&] {
        db.execute(QStringLiteral("UPDATE B SET [Lang Name] = 'abcde'"));
    }).contains(QStringLiteral("Lang Name ist länger als 4 Zeichen")));
}

TEST_P(ConnectionTest, AlterColumnAndDropKeepEveryOtherValue)
{
    // Row 1 has every value and row 2 has a NULL AMOUNT, so the later drop must keep both values
    // and NULLs. CUSTOMER takes NAME's 4-character values. Narrowing it to 5 works, but narrowing
    // to 3 is refused and TEXT(5) stays.
    db.execute(QStringLiteral("INSERT INTO T (ID, NAME, AMOUNT, NOTES) VALUES (1, 'Anna', 2.5, 'eins')"));
    db.execute(QStringLiteral("INSERT INTO T (ID, NAME, AMOUNT, NOTES) VALUES (2, 'Bert', NULL, 'zwei')"));
    db.execute(QStringLiteral("ALTER TABLE T ADD CUSTOMER TEXT(40)"));
    db.execute(QStringLiteral("UPDATE T SET CUSTOMER=NAME"));
    db.execute(QStringLiteral("ALTER TABLE T ALTER COLUMN CUSTOMER TEXT(5)"));
    EXPECT_EQ(db.tableSchema(QStringLiteral("T")).columns.back().declaredType, QStringLiteral("TEXT(5)"));
    EXPECT_EQ(count(db, QStringLiteral("CUSTOMER = 'anna'")), 1); // still compares without case

    // Too narrow for the data: refused, nothing changed.
    EXPECT_NE(errorOf([&] { db.execute(QStringLiteral("ALTER TABLE T ALTER COLUMN CUSTOMER TEXT(3)")); }), QString());
    EXPECT_EQ(db.tableSchema(QStringLiteral("T")).columns.back().declaredType, QStringLiteral("TEXT(5)"));

    // After the drop the other values read back joined as einsAnna2.5, both rows remain, and
    // dropping the key column ID is refused.
    db.execute(QStringLiteral("ALTER TABLE T DROP CUSTOMER"));
    EXPECT_EQ(db.tableSchema(QStringLiteral("T")).indexOf(QStringLiteral("CUSTOMER")), -1);
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT NOTES || NAME || AMOUNT FROM T WHERE ID = 1")), QStringLiteral("einsAnna2.5"));
    EXPECT_EQ(count(db, QStringLiteral("1=1")), 2);
    EXPECT_NE(errorOf([&] { db.execute(QStringLiteral("ALTER TABLE T DROP ID")); }), QString());
}

TEST_P(ConnectionTest, SchemaIsReadBackFromTheDeclaredTypes)
{
    // Looking up 't' in lower case returns the declared name T. Only the TEXT columns report a
    // width, and only ID, the key, is NOT NULL.
    const TableSchema& schema = db.tableSchema(QStringLiteral("t"));
    EXPECT_EQ(schema.name, QStringLiteral("T"));
    EXPECT_EQ(schema.keyColumns, QStringList{QStringLiteral("ID")});
    struct Expect
    {
        const char* name;
        FieldKind kind;
        int width;
        bool notNull;
    };
    const Expect expected[] = {{"ID", FieldKind::Integer, 0, true}, {"NAME", FieldKind::String, 10, false},
        {"SMALL", FieldKind::SmallInt, 0, false}, {"AMOUNT", FieldKind::Float, 0, false},
        {"WHEN_", FieldKind::DateTime, 0, false}, {"FLAG", FieldKind::String, 1, false},
        {"NOTES", FieldKind::Memo, 0, false}};
    ASSERT_EQ(schema.columns.size(), std::size(expected));
    for (size_t i = 0; i < schema.columns.size(); ++i) {
        EXPECT_EQ(schema.columns[i].name.toStdString(), expected[i].name);
        EXPECT_EQ(schema.columns[i].type.kind, expected[i].kind) << expected[i].name;
        EXPECT_EQ(schema.columns[i].type.width, expected[i].width) << expected[i].name;
        EXPECT_EQ(schema.columns[i].notNull, expected[i].notNull) << expected[i].name;
    }
    EXPECT_EQ(db.tableNames(), QStringList{QStringLiteral("T")});
    EXPECT_TRUE(db.hasTable(QStringLiteral("t")));
}

TEST_P(ConnectionTest, TransactionsNestAndRollBack)
{
    {
        // The inner transaction, left without commit, undoes only its insert of ID 2. The outer
        // commit keeps row a, so one row remains.
        SqlTransaction outer(db);
        insertNames({QStringLiteral("a")});
        {
            SqlTransaction inner(db);
            db.execute(QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
        } // rolled back
        outer.commit();
    }
    EXPECT_EQ(count(db, QStringLiteral("1=1")), 1);
    {
        // Leaving the scope without commit undoes the DELETE, and the depth is back at 0.
        SqlTransaction discarded(db);
        db.execute(QStringLiteral("DELETE FROM T"));
    }
    EXPECT_EQ(count(db, QStringLiteral("1=1")), 1);
    EXPECT_EQ(db.transactionDepth(), 0);
}

// The engine ends a transaction on its own: the file engine after a failure such as a full disk
// (here a trigger that rolls back), the server when the connection is lost. Nothing of it is kept,
// and no later statement runs outside it, until it is rolled back; then the connection works again.
TEST_P(ConnectionTest, ATransactionTheEngineEndedRefusesEveryStatementUntilRolledBack)
{
    // On the file engine this trigger rolls the whole transaction back when ID 99 is inserted.
    if (!onServer())
        db.executeNative(QStringLiteral(
            "CREATE TRIGGER ENDS BEFORE INSERT ON T WHEN NEW.ID = 99 BEGIN SELECT RAISE(ROLLBACK, 'voll'); END"));
    auto other = db.secondConnection();
    {
        SqlTransaction transaction(db);
        insertNames({QStringLiteral("a"), QStringLiteral("b")});
        EXPECT_FALSE(db.transactionLost());
        if (onServer()) {
            // The second connection ends every session on this database except its own, which
            // includes db's, so db's next statement finds its connection gone.
            other->scalar(QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE "
                                         "datname = current_database() AND pid <> pg_backend_pid()"));
        }
        const QString ended = errorOf([&] { db.execute(QStringLiteral("INSERT INTO T (ID) VALUES (99)")); });
        EXPECT_NE(ended, QString());
        // The lost transaction still counts at depth 1. Statements, queries, a nested transaction
        // and the commit are all refused. The message of the refused insert does not come from a
        // savepoint statement.
        EXPECT_TRUE(db.transactionLost());
        EXPECT_EQ(db.transactionDepth(), 1);
        const QString refused = errorOf([&] { db.execute(QStringLiteral("INSERT INTO T (ID) VALUES (3)")); });
        EXPECT_FALSE(refused.isEmpty());
        EXPECT_FALSE(refused.contains(QStringLiteral("SAVEPOINT"))) << refused.toStdString();
        EXPECT_NE(errorOf([&] { db.scalar(QStringLiteral("SELECT COUNT(*) FROM T")); }), QString());
        EXPECT_NE(errorOf([&] { SqlTransaction inner(db); }), QString());
        EXPECT_NE(errorOf([&] { transaction.commit(); }), QString());
    }
    // Leaving the scope rolls the lost transaction back: depth 0, not lost, and neither a nor b is
    // stored.
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_FALSE(db.transactionLost());
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM T")), 0);
    // The next transaction (on the server over a new connection) works and keeps its rows.
    {
        SqlTransaction transaction(db);
        db.execute(QStringLiteral("INSERT INTO T (ID) VALUES (4)"));
        transaction.commit();
    }
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM T")), 1);
}

TEST_P(ConnectionTest, SecondConnectionAndCompactionSeeTheSameData)
{
    insertNames({QStringLiteral("a"), QStringLiteral("b")});
    // A second connection sees rows the first committed and takes over its busy timeout.
    auto second = db.secondConnection();
    EXPECT_EQ(second->scalar(QStringLiteral("SELECT COUNT(*) FROM T")), 2);
    EXPECT_EQ(second->busyTimeout(), db.busyTimeout());
    if (onServer()) {
        // The server compacts its own files.
        EXPECT_NE(errorOf([&] { db.vacuumInto(TestEnv::home() + QStringLiteral("copy.dva")); }), QString());
        return;
    }

    const QString copy = TestEnv::home() + QStringLiteral("copy.dva");
    // vacuumInto writes a compacted copy that opens as an archive of its own. 'B' finds row b
    // because text compares without regard to case.
    db.vacuumInto(copy);
    SqlConnection compacted;
    compacted.open(copy);
    EXPECT_EQ(compacted.scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE NAME = 'B'")), 1);
}

TEST_P(ConnectionTest, ErrorsCarryTheEngineText)
{
    // The messages carry the engine's text: a syntax error, or the missing table's name. Two
    // statements in one call are refused, and T still exists, so the DROP never ran.
    EXPECT_TRUE(errorOf([&] { db.execute(QStringLiteral("SELEKT 1")); }).contains(QStringLiteral("syntax error")));
    EXPECT_TRUE(
        errorOf([&] { db.execute(QStringLiteral("SELECT * FROM NOWHERE")); }).contains(QStringLiteral("NOWHERE")));
    EXPECT_NE(errorOf([&] { db.execute(QStringLiteral("SELECT 1; DROP TABLE T")); }), QString());
    EXPECT_TRUE(db.hasTable(QStringLiteral("T")));
    // Closing twice is allowed, but any statement on a closed connection throws.
    db.close();
    db.close();
    EXPECT_NE(errorOf([&] { db.execute(QStringLiteral("SELECT 1")); }), QString());
}

// Every TEST_P of ConnectionTest runs once per engine, named by engineLabel.
INSTANTIATE_TEST_SUITE_P(
    Engines, ConnectionTest, testing::Values(ArchiveEngine::File, ArchiveEngine::Server), engineLabel);

// A writer waits for another connection's write lock: it gets the lock once it is given back within
// the wait, and gives up with a busy error when the wait ends first.
TEST_P(ConnectionTest, WriterWaitsForALockGivenBackAndGivesUpAfterItsWait)
{
    if (onServer())
        GTEST_SKIP() << "the server keeps its own locks";
    auto second = db.secondConnection();
    // db holds a write transaction and its lock. With a 100 ms wait, the second connection's write
    // transaction fails with DbError.
    db.beginTransaction(true);
    second->setBusyTimeout(100);
    EXPECT_THROW(second->beginTransaction(true), DbError);

    // With a 60 s wait, beginTransaction blocks until the thread commits db after 30 ms, then
    // takes the lock. join comes after it, since that commit is what ends the wait.
    second->setBusyTimeout(60'000);
    std::thread holder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        db.commit();
    });
    second->beginTransaction(true);
    holder.join();
    second->execute(QStringLiteral("INSERT INTO T (ID, NAME) VALUES (900, 'warten')"));
    second->commit();
    EXPECT_EQ(count(db, QStringLiteral("ID = 900")), 1);
}
