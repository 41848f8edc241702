#include "TestEnvironment.h"
#include "platform/db/SqlConnection.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

// The test cluster (scripts/pg-test-cluster.sh) keeps what was committed when its server crashes,
// as a real server does, so that the crash and kill tests of server archives that run on it find
// every committed transaction again. A cluster of its own is crashed right after each commit.
namespace {
class TestCluster
{
public:
    // Starts a cluster; empty when none can be started (the failure in problem).
    bool start(QString& problem)
    {
        QString output;
        if (!run({QStringLiteral("start")}, output, problem))
            return false;
        static const QRegularExpression exported(QStringLiteral("export (\\w+)='([^']*)'"));
        for (auto it = exported.globalMatch(output); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (match.captured(1) == QLatin1String("DOXAREL_TEST_PG_FOLDER"))
                m_folder = match.captured(2);
            else if (match.captured(1) == QLatin1String("DOXAREL_TEST_SERVER"))
                m_address = match.captured(2);
        }
        return !m_folder.isEmpty() && !m_address.isEmpty();
    }
    ~TestCluster()
    {
        if (!m_folder.isEmpty()) {
            QString output;
            QString problem;
            run({QStringLiteral("stop"), m_folder}, output, problem);
        }
    }
    TestCluster() = default;
    TestCluster(const TestCluster&) = delete;
    TestCluster& operator=(const TestCluster&) = delete;

    bool crash(QString& problem)
    {
        QString output;
        return run({QStringLiteral("crash"), m_folder}, output, problem);
    }
    bool restart(QString& problem)
    {
        QString output;
        return run({QStringLiteral("restart"), m_folder}, output, problem);
    }
    QString database(const QString& name) const { return m_address + QLatin1Char('/') + name; }

private:
    static bool run(const QStringList& arguments, QString& output, QString& problem)
    {
        QProcess script;
        script.start(QStringLiteral("bash"),
            QStringList{QStringLiteral(DOXAREL_SOURCE_DIR "/scripts/pg-test-cluster.sh")} + arguments);
        const bool finished = script.waitForFinished(120000);
        output = QString::fromUtf8(script.readAllStandardOutput());
        problem = QString::fromUtf8(script.readAllStandardError());
        return finished && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    }

    QString m_folder;
    QString m_address;
};
} // namespace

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
