/*
 * Runs a script from the source tree to start, crash, restart and stop a PostgreSQL cluster owned
 * by one test. start reads the script's standard output for export lines and keeps the folder and
 * server address from them. database appends a name to that address, while crash, restart and the
 * destructor hand the folder back to the script. The object cannot be copied, so one object stops
 * its cluster.
 */
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// A PostgreSQL cluster of a test's own (scripts/pg-test-cluster.sh), which the test may crash and
// restart; stopped and removed with the object. Tests using it define DOXAREL_SOURCE_DIR.
class TestCluster
{
public:
    // Starts a cluster; empty when none can be started (the failure in problem).
    bool start(QString& problem)
    {
        QString output;
        if (!run({QStringLiteral("start")}, output, problem))
            return false;
        // Matches lines like export NAME='value'; the value cannot hold a single quote, and other
        // names are ignored.
        static const QRegularExpression exported(QStringLiteral("export (\\w+)='([^']*)'"));
        for (auto it = exported.globalMatch(output); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (match.captured(1) == QLatin1String("DOXAREL_TEST_PG_FOLDER"))
                m_folder = match.captured(2);
            else if (match.captured(1) == QLatin1String("DOXAREL_TEST_SERVER"))
                m_address = match.captured(2);
        }
        // Both values must have been exported for the cluster to be usable.
        return !m_folder.isEmpty() && !m_address.isEmpty();
    }
    ~TestCluster()
    {
        // Stops only a cluster whose folder start found; the stop's outcome is ignored.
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
    // The address comes from start; the name is appended after one '/'.
    QString database(const QString& name) const { return m_address + QLatin1Char('/') + name; }

private:
    static bool run(const QStringList& arguments, QString& output, QString& problem)
    {
        QProcess script;
        script.start(QStringLiteral("bash"),
            QStringList{QStringLiteral(DOXAREL_SOURCE_DIR "/scripts/pg-test-cluster.sh")} + arguments);
        // Waits up to 120 seconds; a timeout counts as failure, but whatever output there is is
        // still read.
        const bool finished = script.waitForFinished(120000);
        output = QString::fromUtf8(script.readAllStandardOutput());
        problem = QString::fromUtf8(script.readAllStandardError());
        return finished && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    }

    QString m_folder;
    QString m_address;
};
