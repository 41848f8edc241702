/*
 * Exercises SqlRecordSet against the fixture's table T on both archive engines, with the set
 * reading rows either as it goes or on demand. RecordSetTest seeds three names and hands each test
 * an unopened set bound to the fixture connection, so a test can change SQL or hooks before
 * calling open(). Its hooks append event names to one list, so a test can compare the order of
 * calls. ServerRecordSetTest reuses that fixture for the server alone. OnDemandTest fills 20000
 * rows to drive key-first reading, and KeysFirstOrderTest checks sorted on-demand output against
 * an order computed here with the file engine's text comparison.
 */
#include "platform/db/SqlRecordSet.h"
#include "DbFixture.h"
#include "platform/Errors.h"
#include "platform/db/DateSerial.h"
#include "platform/db/SqlFunctions.h"

#include <algorithm>
#include <functional>

// Every behaviour holds alike on both engines and, on the file, for a set that reads its rows as it
// goes and one that reads them on demand.
struct RecordSetCase
{
    // Returned by engine() to the base fixture, which decides the archive each test runs on.
    ArchiveEngine engine;
    // Passed to setReadOnDemand() in SetUp before the set is opened.
    bool onDemand;
};

class RecordSetTest : public DbFixtureBase, public testing::WithParamInterface<RecordSetCase>
{
protected:
    ArchiveEngine engine() const override { return GetParam().engine; }
    bool onDemand() const { return GetParam().onDemand; }

    // The base SetUp runs first so that db exists; a skipped fixture returns before touching it.
    void SetUp() override
    {
        DbFixtureBase::SetUp();
        if (IsSkipped())
            return;
        // Later checks rely on these rows getting IDs 1, 2 and 3 in this order: ID 1 is read back
        // as Anna and ID 2 as Bert.
        insertNames({QStringLiteral("Anna"), QStringLiteral("Bert"), QStringLiteral("Cora")});
        rs.setReadOnDemand(onDemand());
        rs.setConnection(&db);
        // The statement is given as a list of lines; tests that reopen with other SQL replace it
        // before open().
        rs.setSql(QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM T")});
    }

    // Appends in call order, so a test can compare the whole sequence at once.
    void record(const char* event) { events << QString::fromLatin1(event); }

    // Installs every lifecycle hook except onPostError and dataChange, each logging its own name.
    void watchAll()
    {
        auto& h = rs.hooks();
        h.beforeInsert = [this](SqlRecordSet&) { record("beforeInsert"); };
        h.afterInsert = [this](SqlRecordSet&) { record("afterInsert"); };
        h.beforeEdit = [this](SqlRecordSet&) { record("beforeEdit"); };
        h.afterEdit = [this](SqlRecordSet&) { record("afterEdit"); };
        h.beforePost = [this](SqlRecordSet&) { record("beforePost"); };
        h.afterPost = [this](SqlRecordSet&) { record("afterPost"); };
        h.beforeDelete = [this](SqlRecordSet&) { record("beforeDelete"); };
        h.afterDelete = [this](SqlRecordSet&) { record("afterDelete"); };
        h.afterCancel = [this](SqlRecordSet&) { record("afterCancel"); };
    }

    // Counts through the fixture connection, so it shows what the table holds, not what the set
    // has cached.
    int rows() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(); }

    // Default-constructed; SetUp supplies its connection and SQL, and each test opens it.
    SqlRecordSet rs;
    QStringList events;
};

TEST_P(RecordSetTest, BrowsesFieldsWithKindsAndNavigates)
{
    rs.open();
    EXPECT_EQ(rs.state(), SqlRecordSet::State::Browse);
    EXPECT_EQ(rs.readsOnDemand(), onDemand());
    EXPECT_TRUE(rs.canModify());
    // The lower-case "name" finds the NAME column, so field lookup ignores case; its size of 10 is
    // the limit the long-name check below runs into.
    EXPECT_EQ(rs.field(QStringLiteral("name")).size, 10);
    EXPECT_EQ(rs.field(QStringLiteral("WHEN_")).kind, FieldKind::DateTime);
    EXPECT_TRUE(rs.field(QStringLiteral("ID")).required);
    EXPECT_EQ(rs.text(QStringLiteral("NAME")), QStringLiteral("Anna"));
    rs.next();
    rs.next();
    EXPECT_EQ(rs.text(QStringLiteral("NAME")), QStringLiteral("Cora"));
    // A third next() from Cora sets eof, yet the current record stays Cora.
    rs.next();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.text(QStringLiteral("NAME")), QStringLiteral("Cora"));
    EXPECT_EQ(rs.recordCount(), 3);
    // From eof, prior() lands on Bert (ID 2), which shows eof did not move past the last record.
    rs.prior();
    EXPECT_EQ(rs.integer(QStringLiteral("ID")), 2);
    rs.close();
    // Closing a set that is already closed must not throw.
    rs.close();
    EXPECT_FALSE(rs.isActive());
}

// Names are found by their text, whatever string object carries it: the same object after the
// set's columns changed, and new texts made where others were just freed.
TEST_P(RecordSetTest, FieldsAreFoundByNameAfterTheColumnsChangeAndThroughPassingTexts)
{
    const QString name = QStringLiteral("NAME");
    const QString id = QStringLiteral("ID");
    rs.open();
    // Under SELECT * the ID column comes first, so NAME has some other index, checked below.
    const int nameFirst = rs.fieldIndex(name);
    EXPECT_EQ(rs.fieldIndex(id), 0);
    rs.close();
    rs.setSql(QStringList{QStringLiteral("SELECT NAME, ID"), QStringLiteral("FROM T")});
    rs.open();
    // Compared only after reopening, to show that the same QString now maps to a different index.
    EXPECT_NE(nameFirst, 0);
    EXPECT_EQ(rs.fieldIndex(name), 0);
    EXPECT_EQ(rs.fieldIndex(id), 1);
    // Each pass builds and frees its own strings, so storage freed in one pass can carry a
    // different text in the next; a lookup that went by the string object instead of its text
    // would fail here. Mixed case "nAmE" must still give 0, and numeric texts match no column.
    for (int i = 0; i < 200; ++i) {
        const QString passing = i % 2 ? QString::fromLatin1("ID") : QString::fromLatin1("nAmE");
        EXPECT_EQ(rs.fieldIndex(passing), i % 2 ? 1 : 0) << i;
        EXPECT_EQ(rs.fieldIndex(QString::number(i)), -1);
    }
}

TEST_P(RecordSetTest, HooksRunInOrderAndChangesReachTheTable)
{
    watchAll();
    rs.open();
    // append() fires beforeInsert and afterInsert before any value is set.
    rs.append();
    rs.setInteger(QStringLiteral("ID"), 10);
    rs.setText(QStringLiteral("NAME"), QStringLiteral("Dora"));
    // The date is given as day.month.year and read back below as 17 May 2004, 09:30.
    rs.setText(QStringLiteral("WHEN_"), QStringLiteral("17.05.2004 09:30"));
    rs.setText(QStringLiteral("AMOUNT"), QStringLiteral("3,5"));
    rs.setBoolean(QStringLiteral("FLAG"), true);
    rs.post();
    EXPECT_EQ(rs.integer(QStringLiteral("ID")), 10);
    // FLAG true comes back as T, and AMOUNT's decimal comma comes back as 3.5. The lower-case
    // 'dora' finds the row only because NAME compares without case on both engines.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT FLAG || AMOUNT FROM T WHERE NAME = 'dora'")), QStringLiteral("T3.5"));
    EXPECT_EQ(rs.dateTime(QStringLiteral("WHEN_")), QDateTime(QDate(2004, 5, 17), QTime(9, 30)));

    // The third argument true lets "bert" match Bert; the bookmark test shows false refusing the
    // same match.
    ASSERT_TRUE(rs.locate(QStringLiteral("NAME"), QStringLiteral("bert"), true));
    rs.edit();
    EXPECT_EQ(rs.state(), SqlRecordSet::State::Edit);
    rs.setText(QStringLiteral("NAME"), QStringLiteral("Berta"));
    // Modification is tracked per field: only NAME was set since edit().
    EXPECT_TRUE(rs.isModified(QStringLiteral("NAME")));
    EXPECT_FALSE(rs.isModified(QStringLiteral("ID")));
    rs.post();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NAME FROM T WHERE ID = 2")), QStringLiteral("Berta"));

    // Removes the current row, Berta; the count is back to 3 because Dora was added earlier.
    rs.remove();
    EXPECT_EQ(rows(), 3);
    // No afterCancel appears because nothing was cancelled; each post is framed by its own
    // beforePost and afterPost.
    EXPECT_EQ(events,
        (QStringList{QStringLiteral("beforeInsert"), QStringLiteral("afterInsert"), QStringLiteral("beforePost"),
            QStringLiteral("afterPost"), QStringLiteral("beforeEdit"), QStringLiteral("afterEdit"),
            QStringLiteral("beforePost"), QStringLiteral("afterPost"), QStringLiteral("beforeDelete"),
            QStringLiteral("afterDelete")}));
}

TEST_P(RecordSetTest, SavesAndDeletesWhileTheResultIsPartlyReadAfterAnotherConnectionWrote)
{
    // A second connection then writes while the set may still hold its unfinished read; the post
    // must still succeed and reach the table.
    rs.open(); // only the first row is read
    SqlConnection other;
    other.open(path);
    other.execute(QStringLiteral("INSERT INTO T (ID, NAME) VALUES (9, 'Ida')"));
    rs.edit();
    rs.setText(QStringLiteral("NAME"), QStringLiteral("Anne"));
    ASSERT_NO_THROW(rs.post());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NAME FROM T WHERE ID = 1")), QStringLiteral("Anne"));

    rs.close();
    rs.open();
    other.execute(QStringLiteral("DELETE FROM T WHERE ID = 9"));
    ASSERT_NO_THROW(rs.remove());
    // Three seeded rows minus Anna; Ida was added and removed by the other connection.
    EXPECT_EQ(rows(), 2);
}

TEST_P(RecordSetTest, BadValuesAreRefusedAndNothingIsSaved)
{
    rs.open();
    rs.edit();
    // Conversion happens in setText itself: the text is no date, so nothing is stored.
    EXPECT_THROW(rs.setText(QStringLiteral("WHEN_"), QStringLiteral("morgen")), ConversionError);
    EXPECT_THROW(rs.setText(QStringLiteral("SMALL"), QStringLiteral("x")), ConversionError);
    // 70000 is too large for SMALL and is refused at once, like the non-numeric x.
    EXPECT_THROW(rs.setText(QStringLiteral("SMALL"), QStringLiteral("70000")), ConversionError);
    // An unknown field raises the general DbError, not a ConversionError.
    EXPECT_THROW(rs.setText(QStringLiteral("NOSUCH"), QStringLiteral("1")), DbError);
    // Nineteen characters against a size of 10: setText accepts it and only post() refuses it,
    // with both counts in the message.
    rs.setText(QStringLiteral("NAME"), QStringLiteral("viel zu langer Name"));
    try {
        rs.post();
        FAIL() << "a value wider than its column was saved";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Der Wert für das Feld \"NAME\" ist zu lang: 19 Zeichen, erlaubt sind höchstens 10."));
    }
    // A failed post leaves the set in Edit, so the values can be corrected or cancelled.
    EXPECT_EQ(rs.state(), SqlRecordSet::State::Edit);
    rs.cancel();
    // cancel() restores the value read from the archive, and the table never saw the long name.
    EXPECT_EQ(rs.text(QStringLiteral("NAME")), QStringLiteral("Anna"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NAME FROM T WHERE ID = 1")), QStringLiteral("Anna"));
}

TEST_P(RecordSetTest, PostErrorHookCanRepairAndRetry)
{
    int calls = 0;
    // On the first failure the hook moves the record to a free key and asks post() to try again.
    rs.hooks().onPostError = [&](SqlRecordSet& set, const DbError&) {
        ++calls;
        set.setInteger(QStringLiteral("ID"), 99);
        return SqlRecordSet::PostErrorAction::Retry;
    };
    rs.open();
    rs.append();
    // ID 1 belongs to Anna, so the first attempt fails and the hook runs exactly once.
    rs.setInteger(QStringLiteral("ID"), 1); // key taken
    rs.post();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE ID = 99")), 1);

    // Without a hook, a key clash reaches the caller as DbError and the set stays in Insert.
    rs.hooks().onPostError = nullptr;
    rs.append();
    rs.setInteger(QStringLiteral("ID"), 2);
    EXPECT_THROW(rs.post(), DbError);
    EXPECT_EQ(rs.state(), SqlRecordSet::State::Insert);
    rs.cancel();
    // Three seeded rows plus the row saved as 99; the cancelled insert left nothing.
    EXPECT_EQ(rows(), 4);
}

TEST_P(RecordSetTest, DeleteUndoesWhatItsHookDidWhenItFails)
{
    db.execute(QStringLiteral("CREATE TABLE NOTES (ID INTEGER NOT NULL, PRIMARY KEY (ID))"));
    db.execute(QStringLiteral("INSERT INTO NOTES VALUES (1)"));
    // The hook changes another table and then fails. NOTES still holding its row afterwards shows
    // the hook's delete was undone along with the refused remove.
    rs.hooks().beforeDelete = [&](SqlRecordSet&) {
        db.execute(QStringLiteral("DELETE FROM NOTES"));
        throw DbError(QStringLiteral("Die Notiz kann nicht gelöscht werden."));
    };
    rs.open();
    EXPECT_THROW(rs.remove(), DbError);
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM NOTES")), 1);
}

TEST_P(RecordSetTest, BookmarksLocateAndSuspendedDisplayUpdates)
{
    int changes = 0;
    // Counts notifications the set sends for display updates.
    rs.hooks().dataChange = [&](SqlRecordSet&, const SqlField*) { ++changes; };
    rs.open();
    rs.next();
    const auto mark = rs.bookmark();
    // While disabled, moves send no dataChange.
    rs.disableControls();
    const int before = changes;
    rs.last();
    rs.first();
    EXPECT_EQ(changes, before);
    rs.enableControls();
    // Re-enabling sends one notification, however many moves happened meanwhile (two here).
    EXPECT_EQ(changes, before + 1);
    // The bookmark taken on Bert still leads back to it after first() and last().
    ASSERT_TRUE(rs.gotoBookmark(mark));
    EXPECT_EQ(rs.text(QStringLiteral("NAME")), QStringLiteral("Bert"));
    // With false, "bert" no longer matches Bert.
    EXPECT_FALSE(rs.locate(QStringLiteral("NAME"), QStringLiteral("bert"), false));
    // The text "3" finds the integer ID 3.
    EXPECT_TRUE(rs.locate(QStringLiteral("ID"), QStringLiteral("3")));
    EXPECT_EQ(rs.text(QStringLiteral("NAME")), QStringLiteral("Cora"));
}

TEST_P(RecordSetTest, ComputedAndJoinedResultsAreReadOnly)
{
    rs.setSql(QStringLiteral("SELECT MAX(ID) AS MAX_ID FROM T"));
    rs.open();
    EXPECT_EQ(rs.integer(QStringLiteral("MAX_ID")), 3);
    // An aggregate result has no row of T behind it, so edit() throws.
    EXPECT_FALSE(rs.canModify());
    EXPECT_THROW(rs.edit(), DbError);
}

TEST_P(RecordSetTest, UnidirectionalKeepsOnlyTheCurrentRow)
{
    rs.setUnidirectional(true);
    rs.open();
    QStringList names;
    for (; !rs.eof(); rs.next())
        names << rs.text(QStringLiteral("NAME"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Anna"), QStringLiteral("Bert"), QStringLiteral("Cora")}));
    // Rows before the current one are not kept, so going back to the first throws.
    EXPECT_THROW(rs.first(), DbError);
}

TEST_P(RecordSetTest, EmptyResult)
{
    rs.setSql(QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM T"), QStringLiteral("WHERE ID = 42")});
    rs.open();
    EXPECT_TRUE(rs.isEmpty());
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_THROW(rs.edit(), DbError);
    // On an empty result a field's text is an empty QString instead of an error.
    EXPECT_EQ(rs.text(QStringLiteral("NAME")), QString());
}

TEST_P(RecordSetTest, ReadToEndHandsOutTheEngineValuesFromTheCurrentRecordOn)
{
    // Row 4 adds non-ASCII text, a decimal, a WHEN_ given as a raw number and a binary NOTES; row
    // 5 has NULLs and text with a line break and ß, so readToEnd meets each kind.
    db.execute(QStringLiteral("INSERT INTO T (ID, NAME, SMALL, AMOUNT, WHEN_, NOTES) VALUES "
                              "(4, 'Dörte', 7, 2.5, 38124.25, X'00FF41'), (5, NULL, NULL, NULL, 3, 'Zeile\nß')"));
    // What an ordinary record set reads, row by row.
    std::vector<QVariantList> expected;
    // The reference values come from ordinary next() and value() reading over all five rows.
    rs.open();
    for (; !rs.eof(); rs.next()) {
        QVariantList row;
        for (int i = 0; i < int(rs.fields().size()); ++i)
            row << rs.value(i);
        expected.push_back(row);
    }
    rs.close();
    ASSERT_EQ(expected.size(), 5u);

    for (bool forwardOnly : {false, true}) {
        SCOPED_TRACE(forwardOnly);
        SqlRecordSet records(&db);
        records.setSql(rs.sql());
        records.setReadOnDemand(onDemand());
        records.setUnidirectional(forwardOnly);
        int changes = 0;
        records.hooks().dataChange = [&](SqlRecordSet&, const SqlField*) { ++changes; };
        records.open();
        // readToEnd starts at the current record, so the rows handed out are the second to the
        // fifth.
        records.next(); // from the second record on
        // Reset after next() so only notifications sent by readToEnd are counted.
        changes = 0;
        std::vector<QVariantList> read;
        records.readToEnd([&](const SqlRowRef& row) {
            QVariantList values;
            for (int i = 0; i < int(records.fields().size()); ++i) {
                const SqlValueRef value = row.value(i);
                // A value reference's null test must agree with the null of the QVariant it
                // converts to.
                EXPECT_EQ(value.isNull(), value.toVariant().isNull());
                values << value.toVariant();
            }
            read.push_back(values);
        });
        EXPECT_EQ(read, std::vector<QVariantList>(expected.begin() + 1, expected.end()));
        EXPECT_TRUE(records.eof());
        // Five rows and recordNumber 4: the set ends on the last record, counted from 0.
        EXPECT_EQ(records.recordNumber(), 4);
        if (forwardOnly) {
            // The forward-only set sends a single dataChange after the read, and a second
            // readToEnd finds nothing left.
            EXPECT_EQ(changes, 1); // once at the end, not per record
            records.readToEnd([](const SqlRowRef&) { ADD_FAILURE() << "nothing is left to read"; });
        }
    }
}

TEST_P(RecordSetTest, RowsWithDifferentColumnsFilledAreWrittenAsTheyAre)
{
    // Saves alternate between sets of filled columns; each row keeps exactly its own values,
    // also after the record set was opened again over other columns.
    struct Case
    {
        // A null pointer leaves the column unset, so it is stored as NULL and shown as '-' below.
        const char* name; // nullptr: left empty
        const char* amount;
        const char* flag;
    };
    const Case cases[] = {
        {"Dora", "1,5", nullptr},
        {nullptr, nullptr, "T"},
        {"Emil", "2,5", nullptr},
        {"Fritz", nullptr, "F"},
    };
    // Round 1 lists the columns in reverse order, so saves must go by name rather than position.
    for (int round = 0; round < 2; ++round) {
        rs.close();
        rs.setSql(
            round == 0 ? QStringLiteral("SELECT * FROM T") : QStringLiteral("SELECT FLAG, AMOUNT, NAME, ID FROM T"));
        rs.open();
        // Round 0 saves IDs 11 to 14 and round 1 saves 21 to 24, so keys never clash.
        qint64 id = 10 + round * 10;
        for (const Case& c : cases) {
            rs.append();
            rs.setInteger(QStringLiteral("ID"), ++id);
            if (c.name)
                rs.setText(QStringLiteral("NAME"), QLatin1String(c.name));
            if (c.amount)
                rs.setText(QStringLiteral("AMOUNT"), QLatin1String(c.amount));
            if (c.flag)
                rs.setText(QStringLiteral("FLAG"), QLatin1String(c.flag));
            rs.post();
            // CAST AS TEXT makes AMOUNT 1.5 read "1.5", matching the expected text built by
            // swapping the comma for a point.
            const QString stored
                = db.scalar(QStringLiteral("SELECT COALESCE(NAME, '-') || '|' || "
                                           "COALESCE(CAST(AMOUNT AS TEXT), '-') || '|' || COALESCE(FLAG, '-') "
                                           "FROM T WHERE ID = %1")
                                .arg(id))
                      .toString();
            EXPECT_EQ(stored,
                QStringLiteral("%1|%2|%3")
                    .arg(c.name ? QLatin1String(c.name) : QLatin1String("-"),
                        c.amount ? QString(QLatin1String(c.amount)).replace(QLatin1Char(','), QLatin1Char('.'))
                                 : QStringLiteral("-"),
                        c.flag ? QLatin1String(c.flag) : QLatin1String("-")))
                << "round " << round << ", row " << id;
        }
        // Changes of different columns of the same row.
        ASSERT_TRUE(rs.locate(QStringLiteral("ID"), id));
        // id is the round's last row, Fritz with FLAG F. The first post changes only NAME and the
        // second only FLAG and NAME's NULL, so each save must write its own changes without
        // undoing the previous one, giving -T.
        rs.edit();
        rs.setText(QStringLiteral("NAME"), QStringLiteral("Gerd"));
        rs.post();
        rs.edit();
        rs.setText(QStringLiteral("FLAG"), QStringLiteral("T"));
        rs.clear(QStringLiteral("NAME"));
        rs.post();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COALESCE(NAME, '-') || FLAG FROM T WHERE ID = %1").arg(id)),
            QStringLiteral("-T"));
    }
    // The three seeded rows plus four saves in each of two rounds.
    EXPECT_EQ(rows(), 3 + 8);
}

std::string caseLabel(const testing::TestParamInfo<RecordSetCase>& info)
{
    // For example {File, true} gives the suffix FileOnDemand.
    return std::string(info.param.engine == ArchiveEngine::File ? "File" : "Server")
        + (info.param.onDemand ? "OnDemand" : "AsItGoes");
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordSetTest,
    testing::Values(RecordSetCase{ArchiveEngine::File, false}, RecordSetCase{ArchiveEngine::File, true},
        RecordSetCase{ArchiveEngine::Server, false}, RecordSetCase{ArchiveEngine::Server, true}),
    caseLabel);

// What only a server archive meets.
using ServerRecordSetTest = RecordSetTest;

TEST_P(ServerRecordSetTest, AServerGoneWhileSavingLeavesTheRecordUnsavedAndTheNextSaveWorks)
{
    // The query below spares the session that runs it, so admin survives while the set's session
    // is ended.
    auto admin = db.secondConnection();
    rs.open();
    rs.edit();
    rs.setText(QStringLiteral("NAME"), QStringLiteral("Xaver"));
    // The server ends the session in the middle of the save, as when it is stopped.
    rs.hooks().beforePost = [&](SqlRecordSet&) {
        // Terminates every other session of this database, including the set's own connection,
        // after the set has entered post().
        admin->scalar(QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = "
                                     "current_database() AND pid <> pg_backend_pid()"));
    };
    try {
        rs.post();
        ADD_FAILURE() << "saved without a server";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Verbindung zum Archivserver ist unterbrochen")))
            << error.message().toStdString();
    }
    // The failed post leaves the record in Edit with its unsaved value.
    EXPECT_EQ(rs.state(), SqlRecordSet::State::Edit);
    EXPECT_EQ(rs.text(QStringLiteral("NAME")), QStringLiteral("Xaver"));
    // No transaction is left counted as open on the connection.
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(admin->scalar(QStringLiteral("SELECT NAME FROM T WHERE ID = 1")), QStringLiteral("Anna"));

    rs.hooks().beforePost = nullptr;
    // With the hook gone, the next post on the same set reaches the table.
    rs.post();
    EXPECT_EQ(admin->scalar(QStringLiteral("SELECT NAME FROM T WHERE ID = 1")), QStringLiteral("Xaver"));
}

INSTANTIATE_TEST_SUITE_P(
    Engines, ServerRecordSetTest, testing::Values(RecordSetCase{ArchiveEngine::Server, false}), caseLabel);

// A result larger than the rows a set that reads on demand keeps with their values, on either
// engine: on a server the keys come through a cursor, a piece at a time.
class OnDemandTest : public DbFixture
{
protected:
    // Exceeds the rows an on-demand set keeps with their values, so rows read early must be read
    // again.
    static constexpr int kRows = 20000;

    void SetUp() override
    {
        DbFixture::SetUp();
        if (IsSkipped())
            return;
        constexpr int kBatch = 250;
        // One placeholder group per row, 250 per statement, so each INSERT binds 750 parameters.
        const QString values = QStringList(kBatch, QStringLiteral("(?, ?, ?)")).join(QLatin1Char(','));
        db.beginTransaction();
        // first runs 1, 251, …, 19751; 20000 divides by 250, so the last batch ends at row 20000.
        for (int first = 1; first <= kRows; first += kBatch) {
            QVariantList parameters;
            for (int id = first; id < first + kBatch; ++id)
                parameters << id << nameOf(id) << (id % 7 == 0 ? QVariant() : QVariant(id % 5));
            db.execute(QStringLiteral("INSERT INTO T (ID, NAME, SMALL) VALUES ") + values, parameters);
        }
        db.commit();
    }

    // For example, 12 gives N12.
    static QString nameOf(int id) { return QStringLiteral("N%1").arg(id); }

    // Whether a reader keeps an old view of the archive: on the file, it keeps a checkpoint from
    // ending; on a server, a session of this database holds a transaction open.
    bool readHeldOpen()
    {
        SqlConnection other;
        other.open(path);
        // On a server, an open read shows up as a session idle in transaction.
        if (onServer())
            return other
                       .scalar(
                           QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                          "AND state = 'idle in transaction'"))
                       .toInt()
                > 0;
        // A write gives the log content to checkpoint; a reader holding an old view keeps the
        // TRUNCATE checkpoint from finishing.
        other.execute(QStringLiteral("UPDATE T SET AMOUNT = 1 WHERE ID = 1"));
        // With no wait, the checkpoint reports busy at once, shown by 1 in its first column,
        // instead of waiting for the reader.
        other.setBusyTimeout(0);
        return other.scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).toInt() == 1;
    }
};

TEST_P(OnDemandTest, ReadsKeysAheadAndRowsWhereTheyAreUsedInTheStatementsOrder)
{
    SqlRecordSet rs(&db);
    rs.setReadOnDemand(true);
    // IDs 11 to 20000 descending give 19990 rows: row 0 is ID 20000 and row r is ID 20000 - r.
    rs.setSql(QStringLiteral("SELECT * FROM T WHERE ID > 10 ORDER BY ID DESC"));
    rs.open();
    ASSERT_TRUE(rs.readsOnDemand());
    const int first = rs.rowsRead();
    // Opening reads only a first piece of the keys.
    EXPECT_TRUE(first > 0 && first < kRows - 10);
    // readAhead(n) reads exactly n more keys and reports true while some remain.
    EXPECT_TRUE(rs.readAhead(1000));
    EXPECT_EQ(rs.rowsRead(), first + 1000);
    while (rs.readAhead(5000)) { }
    ASSERT_EQ(rs.rowsRead(), kRows - 10);
    EXPECT_EQ(rs.recordCount(), kRows - 10);
    // Taken on the first record, ID 20000, where the set still is after reading ahead.
    const SqlRecordSet::Bookmark mark = rs.bookmark();
    // More rows than are kept: those read first are read again when used again.
    for (int round = 0; round < 2; ++round)
        for (int row = 0; row < kRows - 10; row += 7)
            ASSERT_EQ(rs.valueAt(row, 1).toString(), nameOf(kRows - row)) << row;
    // The last row, ID 11; 11 does not divide by 7, so SMALL is not NULL.
    rs.moveTo(kRows - 11);
    EXPECT_EQ(rs.integer(QStringLiteral("ID")), 11);
    EXPECT_TRUE(rs.isNull(QStringLiteral("SMALL")) == (11 % 7 == 0));
    ASSERT_TRUE(rs.gotoBookmark(mark));
    EXPECT_EQ(rs.text(QStringLiteral("NAME")), nameOf(kRows));
    ASSERT_TRUE(rs.locate(QStringLiteral("ID"), 5000));
    // ID 5000 sits at 20000 - 5000 = 15000.
    EXPECT_EQ(rs.recordNumber(), kRows - 5000);
    ASSERT_TRUE(rs.locate(QStringLiteral("NAME"), nameOf(12)));
    EXPECT_EQ(rs.recordNumber(), kRows - 12);
    // ID 3 is excluded by the WHERE clause.
    EXPECT_FALSE(rs.locate(QStringLiteral("ID"), 3));
}

TEST_P(OnDemandTest, OnceItsKeysAreReadTheSetKeepsNoReadOfTheArchiveOpen)
{
    for (const bool onDemand : {false, true}) {
        SCOPED_TRACE(onDemand);
        SqlRecordSet rs(&db);
        rs.setReadOnDemand(onDemand);
        rs.setSql(QStringLiteral("SELECT * FROM T"));
        rs.open();
        // Keys not read yet are still to come from the statement.
        if (onDemand)
            EXPECT_TRUE(readHeldOpen());
        if (onDemand)
            rs.readAhead(kRows);
        // The last move goes to row 19940, short of the last row, so a set reading as it goes on
        // the file still has rows to fetch.
        for (int row = 0; row < kRows; row += 997)
            rs.moveTo(row);
        // A set reading as it goes has not read all rows of its statement yet; on a server it
        // has, all at once.
        EXPECT_EQ(readHeldOpen(), !onDemand && !onServer());
    }
}

TEST_P(OnDemandTest, RowsChangedElsewhereShowWhatTheArchiveHoldsWhenTheyAreRead)
{
    SqlRecordSet rs(&db);
    rs.setReadOnDemand(true);
    rs.setSql(QStringLiteral("SELECT NAME, ID FROM T"));
    rs.open();
    ASSERT_EQ(rs.recordCount(), kRows);
    SqlConnection other;
    other.open(path);
    other.execute(QStringLiteral("UPDATE T SET NAME = 'neu' WHERE ID = 15000"));
    other.execute(QStringLiteral("DELETE FROM T WHERE ID = 16000"));
    // Without ORDER BY this relies on rows coming in ID order, so row 14999 is ID 15000; its row
    // is read after the other connection's change and shows neu.
    EXPECT_EQ(rs.valueAt(14999, 0).toString(), QStringLiteral("neu"));
    rs.moveTo(15999);
    // The key of the deleted row is still kept, but its values are gone, so NAME reads as NULL and
    // saving it fails.
    EXPECT_EQ(rs.integer(QStringLiteral("ID")), 16000);
    EXPECT_TRUE(rs.isNull(QStringLiteral("NAME")));
    rs.edit();
    rs.setText(QStringLiteral("NAME"), QStringLiteral("weg"));
    EXPECT_THROW(rs.post(), DbError);
    rs.cancel();
    // Row 16000 is ID 16001, which still exists, so its edit is saved.
    rs.moveTo(16000);
    rs.edit();
    rs.setText(QStringLiteral("NAME"), QStringLiteral("geändert"));
    rs.post();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NAME FROM T WHERE ID = 16001")), QStringLiteral("geändert"));
    rs.remove();
    EXPECT_EQ(rs.recordCount(), kRows - 1);
    // After removal the following row, ID 16002, becomes current.
    EXPECT_EQ(rs.integer(QStringLiteral("ID")), 16002);
}

TEST_P(OnDemandTest, ReadColumnGivesEveryRowsValueOnceAsTheSetShowsIt)
{
    for (const bool onDemand : {false, true}) {
        SCOPED_TRACE(onDemand);
        SqlRecordSet rs(&db);
        rs.setReadOnDemand(onDemand);
        rs.setSql(QStringLiteral("SELECT * FROM T WHERE ID <= 300 ORDER BY NAME"));
        rs.open();
        // The appended row stays in the set as its last row even though its ID lies outside the
        // WHERE clause.
        rs.append(); // a row the statement does not give
        // kRows + 1 in the first pass and kRows + 2 in the second, so the second save does not
        // clash with the first.
        rs.setInteger(QStringLiteral("ID"), kRows + 1 + int(onDemand));
        rs.setText(QStringLiteral("NAME"), QStringLiteral("Zuletzt"));
        rs.post();
        rs.moveTo(3);
        rs.edit();
        // Left unposted, so readColumn must show the edited value rather than the stored one.
        rs.setText(QStringLiteral("NAME"), QStringLiteral("bearbeitet"));
        const int name = rs.fieldIndex(QStringLiteral("NAME"));
        std::vector<QVariant> seen(size_t(rs.recordCount()));
        std::vector<int> visits(seen.size());
        rs.readColumn(name, [&](int row, const SqlValueRef& value) {
            ASSERT_TRUE(row >= 0 && row < int(seen.size()));
            ++visits[size_t(row)];
            seen[size_t(row)] = value.toVariant();
        });
        // Every row, including the appended one, is visited exactly once.
        EXPECT_EQ(visits, std::vector<int>(seen.size(), 1));
        for (int row = 0; row < int(seen.size()); ++row)
            ASSERT_EQ(seen[size_t(row)], rs.valueAt(row, name)) << row;
        EXPECT_EQ(seen[3], QVariant(QStringLiteral("bearbeitet")));
        EXPECT_EQ(seen.back(), QVariant(QStringLiteral("Zuletzt")));
        // Drops the unposted edit before the next pass.
        rs.cancel();
    }
}

TEST_P(OnDemandTest, SwitchedOffWhileOpenTheSetReadsEveryRowAtOnce)
{
    SqlRecordSet rs(&db);
    rs.setReadOnDemand(true);
    rs.setSql(QStringLiteral("SELECT * FROM T"));
    rs.open();
    ASSERT_TRUE(rs.readsOnDemand());
    rs.setReadOnDemand(false);
    EXPECT_FALSE(rs.readsOnDemand());
    // Rows are deleted after the switch, so the values read below can only come from rows loaded
    // when on-demand reading was switched off.
    db.execute(QStringLiteral("DELETE FROM T"));
    for (int row = 0; row < kRows; row += 1111)
        ASSERT_EQ(rs.valueAt(row, 1).toString(), nameOf(row + 1));
}

TEST_P(OnDemandTest, SetsThatCannotReadOnDemandReadAsTheyGo)
{
    // A table whose key is text, for the second case below.
    db.execute(QStringLiteral("CREATE TABLE W (CODE TEXT(5) NOT NULL, PRIMARY KEY (CODE))"));
    db.execute(QStringLiteral("INSERT INTO W VALUES ('a'), ('b')"));
    const struct
    {
        const char* sql;
        int rows;
    } cases[] = {
        {"SELECT COUNT(*) AS N FROM T", 1}, // computed
        {"SELECT * FROM W", 2}, // a text key
        {"SELECT NAME FROM T WHERE ID < 3", 2}, // without the key
        {"SELECT * FROM T WHERE ID < 3;", 2}, // not to be put in a subquery
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        SqlRecordSet rs(&db);
        rs.setReadOnDemand(true);
        rs.setSql(QString::fromLatin1(c.sql));
        rs.open();
        EXPECT_FALSE(rs.readsOnDemand());
        EXPECT_EQ(rs.recordCount(), c.rows);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Engines, OnDemandTest, testing::Values(ArchiveEngine::File, ArchiveEngine::Server), engineLabel);

// Sorted by a column, a set that reads on demand gives its rows in the file engine's order on
// either engine, with and without an index on the column, over more rows than come in the first
// piece: texts in the archive's text order, rows without a value first where a term ascends and
// last where it descends, rows alike in every term by their key in the first term's direction.
using KeysFirstOrderTest = DbFixture;

TEST_P(KeysFirstOrderTest, SortedRowsComeInTheFilesOrderOnEveryEngine)
{
    const QVariantList names = {QStringLiteral("Zebra"), QStringLiteral("äpfel"), QStringLiteral("Apfel"),
        QStringLiteral("Ähre"), QStringLiteral("Straße"), QStringLiteral("Strasse"), QStringLiteral("strasse"),
        QStringLiteral(""), QVariant(), QStringLiteral("apfel"), QStringLiteral("Müller"), QStringLiteral("Mueller"),
        QStringLiteral("Muller")};
    struct Row
    {
        qint64 id;
        QVariant name;
        QVariant small;
    };
    std::vector<Row> rows;
    for (qint64 id = 1; id <= 3000; ++id)
        rows.push_back({id, names[(id * 7) % names.size()], id % 9 == 0 ? QVariant() : QVariant(id % 4)});
    db.beginTransaction();
    for (const Row& row : rows)
        db.execute(QStringLiteral("INSERT INTO T (ID, NAME, SMALL) VALUES (?, ?, ?)"), {row.id, row.name, row.small});
    db.commit();

    // -1, 0, 1 as the file engine orders the values of a column ascending.
    const auto textOrder = [](const QVariant& a, const QVariant& b) {
        if (a.isNull() || b.isNull())
            return int(b.isNull()) - int(a.isNull());
        const QByteArray x = a.toString().toUtf8();
        const QByteArray y = b.toString().toUtf8();
        // compareText takes the UTF-8 bytes with their lengths; its sign is reduced to -1, 0 or 1.
        const int order = SqlFunctions::compareText(x.constData(), int(x.size()), y.constData(), int(y.size()));
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    };
    const auto numberOrder = [](const QVariant& a, const QVariant& b) {
        if (a.isNull() || b.isNull())
            return int(b.isNull()) - int(a.isNull());
        return a.toLongLong() < b.toLongLong() ? -1 : (a.toLongLong() > b.toLongLong() ? 1 : 0);
    };
    const struct
    {
        const char* order;
        std::function<int(const Row&, const Row&)> compare; // the terms, without the key
        bool descending; // the first term
    } cases[] = {
        {"[NAME] COLLATE DXNOCASE", [&](const Row& a, const Row& b) { return textOrder(a.name, b.name); }, false},
        {"[NAME] COLLATE DXNOCASE DESC", [&](const Row& a, const Row& b) { return textOrder(b.name, a.name); }, true},
        {"[SMALL] DESC, [NAME] COLLATE DXNOCASE",
            [&](const Row& a, const Row& b) {
                // SMALL descending with NULLs last, ties broken by NAME ascending.
                const int small = numberOrder(b.small, a.small);
                return small != 0 ? small : textOrder(a.name, b.name);
            },
            true},
        {"", [](const Row&, const Row&) { return 0; }, false},
    };
    for (const bool indexed : {false, true}) {
        // Created once, so the index stays for every case that follows.
        if (indexed)
            db.execute(QStringLiteral("CREATE INDEX TNAME ON T (NAME COLLATE DXNOCASE)"));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.order) + (indexed ? ", indexed" : ""));
            std::vector<Row> expected = rows;
            std::sort(expected.begin(), expected.end(), [&](const Row& a, const Row& b) {
                const int order = c.compare(a, b);
                // Rows equal in every term fall back to the key, in the direction of the first
                // term.
                return order != 0 ? order < 0 : (c.descending ? a.id > b.id : a.id < b.id);
            });
            SqlRecordSet rs(&db);
            rs.setReadOnDemand(true);
            rs.setOrder(QString::fromUtf8(c.order));
            rs.setSql(QStringLiteral("SELECT * FROM T"));
            rs.open();
            ASSERT_TRUE(rs.readsOnDemand());
            // Fewer keys than rows are read at open, so the order must hold across the pieces read
            // later.
            ASSERT_LT(rs.rowsRead(), int(rows.size()));
            std::vector<qint64> keys;
            for (rs.first(); !rs.eof(); rs.next())
                keys.push_back(rs.integer(QStringLiteral("ID")));
            ASSERT_EQ(keys.size(), expected.size());
            for (size_t i = 0; i < keys.size(); ++i)
                ASSERT_EQ(keys[i], expected[i].id)
                    << "row " << i << ": " << rs.valueAt(int(i), 1).toString().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Engines, KeysFirstOrderTest, testing::Values(ArchiveEngine::File, ArchiveEngine::Server), engineLabel);
