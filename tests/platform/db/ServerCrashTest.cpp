#include "TestCluster.h"
#include "TestEnvironment.h"
#include "platform/db/SqlConnection.h"

#include <gtest/gtest.h>

// The test cluster (scripts/pg-test-cluster.sh) keeps what was committed when its server crashes,
// as a real server does, so that the crash and kill tests of server archives that run on it find
// every committed transaction again. A cluster of its own is crashed right after each commit.

TEST(ServerCrash, EveryCommittedTransactionIsThereAfterTheServerCrashed)
{
    // Runs where the server tests run: a test run that was given a server.
    if (TestEnv::serverAddress().isEmpty())
        GTEST_SKIP() << "Kein Datenbankserver: DOXAREL_TEST_SERVER ist nicht gesetzt (scripts/test.sh startet einen)";
    TestCluster cluster;
    QString problem;
    ASSERT_TRUE(cluster.start(problem)) << problem.toStdString();
    const QString archive = cluster.database(QStringLiteral("crash"));
    {
        SqlConnection db;
        db.create(archive);
        db.execute(QStringLiteral("CREATE TABLE DONE (N INTEGER NOT NULL, PRIMARY KEY (N))"));
    }
    constexpr int kCrashes = 5;
    for (int n = 1; n <= kCrashes; ++n) {
        {
            SqlConnection db;
            db.open(archive);
            db.execute(QStringLiteral("INSERT INTO DONE (N) VALUES (?)"), {n});
            // Committed: the server crashes before it would write its log on its own.
            ASSERT_TRUE(cluster.crash(problem)) << problem.toStdString();
        }
        ASSERT_TRUE(cluster.restart(problem)) << problem.toStdString();
        SqlConnection db;
        db.open(archive);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM DONE")).toInt(), n) << "after crash " << n;
    }
}
