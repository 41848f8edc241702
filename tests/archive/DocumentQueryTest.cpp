/*
 * Tests DocumentQuery against an archive holding three DOCUMENT rows. Each test builds a runner
 * over the fixture's module dm and runs searches through RunSelect or ExecuteDocQuery. It then
 * checks what AdoQueryDoc holds afterwards (its SQL lines, row count and field values), the
 * messages shown through the fixture's dialogs, and how often dm->ExpandLine was called. The tests
 * cover a failing statement, a command that returns no rows, cancelled expansion, and a statement
 * that has already run being run again.
 */
#include "archive/DocumentQuery.h"
#include "ArchiveFixture.h"
#include "archive/ArchiveSchema.h"
#include "archive/DocumentRecords.h"
#include "common/Helpers.h"
#include "common/MacroText.h"

class DocumentQueryTest : public ArchiveFixture
{
protected:
    void SetUp() override
    {
        ArchiveFixture::SetUp();
        const QString path = TestEnv::home() + QStringLiteral("A.dva");
        ArchiveSchema(*dm).CreateArchive(path);
        openArchive(path);
        // Rows get DOCID 1 to 3 and NAME "Brief 1" to "Brief 3", so "WHERE DOCID < 3" yields 2
        // rows and the full select yields 3.
        for (int id = 1; id <= 3; ++id)
            dm->AdoConnectDoc.execute(
                QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (%1, '.txt', 'Brief %1')").arg(id));
    }

    // Row count of the current result set, which every test reads after each run.
    int rows() { return dm->AdoQueryDoc.recordCount(); }
};

TEST_F(DocumentQueryTest, AFailingStatementIsReportedAndThePreviousOneRunsAgain)
{
    DocumentQuery runner(*dm);
    ASSERT_TRUE(runner.RunSelect(QStringLiteral("WHERE DOCID < 3")));
    EXPECT_EQ(rows(), 2);
    // The bad column makes the statement fail, so ExecuteDocQuery returns false, shows one message
    // and restores the previous search.
    EXPECT_FALSE(runner.ExecuteDocQuery(DocumentQuery::selectLines(QStringLiteral("WHERE NOSUCH = 1"))));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].endsWith(QStringLiteral("\rDie letzte Suche wird wiederhergestellt.")));
    EXPECT_TRUE(dm->AdoQueryDoc.isActive());
    // selectLines builds the same line list that RunSelect ran, so the restored SQL compares equal
    // to it.
    EXPECT_EQ(dm->AdoQueryDoc.sql(), DocumentQuery::selectLines(QStringLiteral("WHERE DOCID < 3")));
    EXPECT_EQ(rows(), 2);
}

TEST_F(DocumentQueryTest, ACommandRunsAndTheCatalogueShowsThePreviousResultAgain)
{
    DocumentQuery runner(*dm);
    runner.RunSelect(QString());
    // An UPDATE returns no rows, so after it runs the catalogue again shows the previous select,
    // now with the updated STATE.
    EXPECT_TRUE(runner.ExecuteDocQuery({QStringLiteral("UPDATE DOCUMENT SET STATE = 'neu'")}));
    EXPECT_EQ(dm->AdoQueryDoc.sql(), DocumentQuery::selectLines(QString()));
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(dm->AdoQueryDoc.text(QStringLiteral("STATE")), QStringLiteral("neu"));
    // A lower-case "select" as the first line still counts as returning rows, while a DELETE does
    // not.
    EXPECT_TRUE(DocumentQuery::returnsRows({QStringLiteral("select"), QStringLiteral("*")}));
    EXPECT_FALSE(DocumentQuery::returnsRows({QStringLiteral("DELETE FROM DOCUMENT")}));
}

TEST_F(DocumentQueryTest, LinesAreExpandedAndTheObserverSeesTheRun)
{
    struct Recorder : DocumentQuery::Observer
    {
        QStringList events;
        void runStarting() override { events << QStringLiteral("start"); }
        void statusText(const QString& text) override { events << text; }
        void runFinished() override { events << QStringLiteral("end"); }
    } recorder;
    // Replacing "{id}" with 2 turns the WHERE clause into DOCID = 2, which finds "Brief 2".
    dm->ExpandLine
        = [](const QString& line) { return QString(line).replace(QStringLiteral("{id}"), QStringLiteral("2")); };
    DocumentQuery runner(*dm);
    runner.setObserver(&recorder);
    ASSERT_TRUE(runner.RunSelect(QStringLiteral("WHERE DOCID = {id}")));
    EXPECT_EQ(dm->AdoQueryDoc.text(QStringLiteral("NAME")), QStringLiteral("Brief 2"));
    // Between start and end the observer receives the search status text, followed by an empty
    // text that clears it.
    EXPECT_EQ(recorder.events,
        (QStringList{QStringLiteral("start"), QStringLiteral("Datenbank wird durchsucht..."), QString(),
            QStringLiteral("end")}));
}

TEST_F(DocumentQueryTest, ACancelledExpansionRunsNothingAndKeepsTheResult)
{
    DocumentQuery runner(*dm);
    ASSERT_TRUE(runner.RunSelect(QStringLiteral("WHERE DOCID < 3")));
    // The expansion of the second line is cancelled; the first line's text must not run alone.
    dm->ExpandLine = [](const QString& line) -> std::optional<QString> {
        if (line.contains(QLatin1Char('{')))
            return std::nullopt;
        return line;
    };
    // Every mode must refuse to run anything once one line's expansion is cancelled.
    for (const auto mode : {DocumentQuery::Mode::Decide, DocumentQuery::Mode::Execute, DocumentQuery::Mode::Open}) {
        EXPECT_FALSE(runner.ExecuteDocQuery(
            {QStringLiteral("DELETE FROM DOCUMENT"), QStringLiteral("WHERE NAME = '{execinputquery:Name}'")}, mode));
        EXPECT_EQ(dm->AdoQueryDoc.sql(), DocumentQuery::selectLines(QStringLiteral("WHERE DOCID < 3")));
        EXPECT_EQ(rows(), 2);
    }
    // A cancelled expansion is not an error, so no message is shown.
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // The runner still works afterwards: the full select brings back all 3 rows.
    ASSERT_TRUE(runner.RunSelect(QString()));
    EXPECT_EQ(rows(), 3);
}

// A value carried into a statement stays data: it is expanded once, and a statement that ran (the last
// search, the current one extended by a located record) is not expanded again.
TEST_F(DocumentQueryTest, AStatementThatRanIsNotExpandedAgain)
{
    // NAME holds the literal text "{id}", so only this row can match if the quoted value is left
    // unexpanded.
    dm->AdoConnectDoc.execute(
        QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (4, '.txt', '{id}')"));
    int expansions = 0;
    dm->ExpandLine = [&expansions](const QString& line) -> std::optional<QString> {
        ++expansions;
        // Each call is counted, so the test can show that later runs add no expansions.
        return RevealProtectedBraces(QString(line).replace(QStringLiteral("{id}"), QStringLiteral("Brief 2")));
    };
    DocumentQuery runner(*dm);
    // The value is quoted for SQL before expansion, so it must reach the database as "{id}" rather
    // than "Brief 2"; one row, DOCID 4, proves that.
    ASSERT_TRUE(runner.RunSelect(QStringLiteral("WHERE NAME = ") + QuoteSqlValue(QStringLiteral("{id}"), '\'')));
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(dm->AdoQueryDoc.integer(QStringLiteral("DOCID")), 4);

    // Expansions used by the first search; later runs must not add to this count.
    const int expanded = expansions;
    // Running the executed SQL again must still find record 4. Expanding it a second time would
    // have searched for "Brief 2" instead.
    ASSERT_TRUE(runner.RunExpandedStatement(dm->AdoQueryDoc.sql(), DocumentQuery::Mode::Open));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(dm->AdoQueryDoc.integer(QStringLiteral("DOCID")), 4);

    // LocateOrInclude extends the current search through this runner. With 2 rows and an unchanged
    // count, record 1 was added without the statement being expanded again.
    dm->Records().setQueryRunner(&runner);
    EXPECT_TRUE(dm->Records().LocateOrInclude(1));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(expansions, expanded);
}
