#include "platform/db/ChangeFeed.h"
#include "DbFixture.h"

#include <chrono>
#include <thread>

namespace {
class ChangeFeedTest : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        if (IsSkipped())
            return;
        insertNames({"Anna", "Bernd"});
        ChangeFeed::install(db, tables);
        other = db.secondConnection();
        feed = std::make_unique<ChangeFeed>(db, tables);
    }
    void TearDown() override
    {
        feed.reset();
        other.reset();
        DbFixture::TearDown();
    }
    // Whether the feed tells of a change within the time a server takes to announce it.
    bool seen()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(onServer() ? 1000 : 0);
        do {
            if (feed->changedByOthers())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < until);
        return false;
    }

    // FLAG stands for a column only bookkeeping writes.
    const std::vector<ChangeFeed::Table> tables{{"T", "FLAG"}};
    std::unique_ptr<SqlConnection> other;
    std::unique_ptr<ChangeFeed> feed;
};
} // namespace

// Each change of another connection is told once; the connection's own changes, updates of the
// bookkeeping column and a transaction given up are not changes.
TEST_P(ChangeFeedTest, TellsOfOtherConnectionsChangesOnly)
{
    ASSERT_TRUE(ChangeFeed::isInstalled(db));
    EXPECT_FALSE(seen()) << "nothing changed yet";

    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool told;
    };
    const Case cases[] = {
        {"another inserts", [&] { other->execute("INSERT INTO T (ID, NAME) VALUES (10, 'Clara')"); }, true},
        {"another updates a value", [&] { other->execute("UPDATE T SET NAME = 'Berta' WHERE ID = 2"); }, true},
        {"another deletes", [&] { other->execute("DELETE FROM T WHERE ID = 10"); }, true},
        {"own insert", [&] { db.execute("INSERT INTO T (ID, NAME) VALUES (11, 'Dora')"); }, false},
        {"own update and delete",
            [&] {
                db.execute("UPDATE T SET NAME = 'Doris' WHERE ID = 11");
                db.execute("DELETE FROM T WHERE ID = 11");
            },
            false},
        {"another's bookkeeping", [&] { other->execute("UPDATE T SET FLAG = 'T' WHERE ID = 1"); }, false},
        {"another gives up",
            [&] {
                SqlTransaction transaction(*other, true);
                other->execute("INSERT INTO T (ID, NAME) VALUES (12, 'Emil')");
            },
            false},
        {"another inserts in a transaction",
            [&] {
                SqlTransaction transaction(*other, true);
                other->execute("INSERT INTO T (ID, NAME) VALUES (13, 'Frida')");
                other->execute("INSERT INTO T (ID, NAME) VALUES (14, 'Gustav')");
                transaction.commit();
            },
            true},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(seen(), c.told) << c.what;
        EXPECT_FALSE(feed->changedByOthers()) << c.what << ": told once";
    }
}

// An archive whose tables are not counted (opened so far only by an earlier version) says so.
TEST_P(ChangeFeedTest, AnArchiveWithoutTheCountingSaysSo)
{
    const QString bare = TestEnv::archiveName(engine(), QStringLiteral("bare.dva"));
    SqlConnection connection;
    connection.create(bare);
    EXPECT_FALSE(ChangeFeed::isInstalled(connection));
    connection.execute("CREATE TABLE T (ID INTEGER NOT NULL, FLAG TEXT(1) NULL, PRIMARY KEY (ID))");
    ChangeFeed::install(connection, tables);
    EXPECT_TRUE(ChangeFeed::isInstalled(connection));
    ChangeFeed::install(connection, tables); // again, at the next opening
}

INSTANTIATE_TEST_SUITE_P(
    Engines, ChangeFeedTest, testing::Values(ArchiveEngine::File, ArchiveEngine::Server), engineLabel);
