#include "PlatformTestHelpers.h"
#include "TestEnvironment.h"

#include "platform/ProcessRunner.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <optional>
#include <thread>

#include <signal.h>

namespace {
using Outcome = ProcessRunner::Result::Outcome;

ProcessRunner::Request shell(const QString& script)
{
    ProcessRunner::Request request;
    request.program = QStringLiteral("/bin/sh");
    request.arguments = {QStringLiteral("-c"), script};
    request.timeoutMs = 10000;
    return request;
}

ProcessRunner::Request program(const QString& name, const QStringList& arguments)
{
    ProcessRunner::Request request;
    request.program = name;
    request.arguments = arguments;
    request.timeoutMs = 10000;
    return request;
}

const char* outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Finished: return "Finished";
    case Outcome::Crashed: return "Crashed";
    case Outcome::TimedOut: return "TimedOut";
    case Outcome::Cancelled: return "Cancelled";
    case Outcome::FailedToStart: return "FailedToStart";
    case Outcome::Running: return "Running";
    }
    return "?";
}

// Whether the process is gone (and reaped).
bool processGone(const QString& pidFile)
{
    const qint64 pid = QString::fromLatin1(TestEnv::readFile(pidFile)).trimmed().toLongLong();
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}
} // namespace

TEST(ProcessRunner, RunsProgramsAndReportsHowTheyEnded)
{
    struct Case
    {
        const char* name;
        std::function<ProcessRunner::Request()> request;
        Outcome outcome;
        int exitCode;
        QByteArray output;
        bool outputCut;
        QByteArray errors;
        bool errorsCut;
    };
    const QString work = TestEnv::makeFolder(QStringLiteral("work folder"));
    const QList<Case> cases{
        {"input given",
            [] {
                auto request = program(QStringLiteral("cat"), {});
                request.input = QByteArray("Zeile 1\nZeile 2\n");
                return request;
            },
            Outcome::Finished, 0, "Zeile 1\nZeile 2\n", false, "", false},
        {"no input: the null device, so a reader ends at once", [] { return program(QStringLiteral("cat"), {}); },
            Outcome::Finished, 0, "", false, "", false},
        {"exit code and both outputs", [] { return shell(QStringLiteral("echo aus; echo fehler >&2; exit 3")); },
            Outcome::Finished, 3, "aus\n", false, "fehler\n", false},
        {"output beyond the limit is dropped and the program still ends",
            [] {
                auto request = program(QStringLiteral("head"),
                    {QStringLiteral("-c"), QStringLiteral("300000"), QStringLiteral("/dev/zero")});
                request.outputLimit = 1000;
                return request;
            },
            Outcome::Finished, 0, QByteArray(1000, '\0'), true, "", false},
        {"output exactly at the limit is not cut",
            [] {
                auto request = shell(QStringLiteral("printf abc"));
                request.outputLimit = 3;
                return request;
            },
            Outcome::Finished, 0, "abc", false, "", false},
        {"error output beyond its limit is dropped",
            [] {
                auto request = shell(QStringLiteral("printf 'abcdef' >&2; printf 'ganz'"));
                request.errorLimit = 2;
                return request;
            },
            Outcome::Finished, 0, "ganz", false, "ab", true},
        {"discarded output is neither kept nor cut",
            [] {
                auto request = shell(QStringLiteral("echo aus; echo fehler >&2"));
                request.outputLimit = ProcessRunner::kDiscard;
                request.errorLimit = ProcessRunner::kDiscard;
                return request;
            },
            Outcome::Finished, 0, "", false, "", false},
        {"environment added to ours",
            [] {
                auto request = shell(QStringLiteral("printf '%s|%s' \"$DOXAREL_PROBE\" \"$HOME\""));
                request.environment.insert(QStringLiteral("DOXAREL_PROBE"), QStringLiteral("wert"));
                return request;
            },
            Outcome::Finished, 0, "wert|" + qgetenv("HOME"), false, "", false},
        {"work folder",
            [work] {
                auto request = shell(QStringLiteral("pwd"));
                request.workFolder = work;
                return request;
            },
            Outcome::Finished, 0, QFile::encodeName(work.chopped(1)) + "\n", false, "", false},
        {"ended by a signal", [] { return shell(QStringLiteral("kill -9 $$")); }, Outcome::Crashed, 9, "", false, "",
            false},
        {"a program that does not exist", [] { return program(TestEnv::home() + QStringLiteral("gibt-es-nicht"), {}); },
            Outcome::FailedToStart, -1, "", false, "", false},
        {"output is kept up to a time limit that kills",
            [] {
                auto request = shell(QStringLiteral("echo begonnen; sleep 30"));
                request.timeoutMs = 300;
                return request;
            },
            Outcome::TimedOut, 9, "begonnen\n", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer timer;
        timer.start();
        const ProcessRunner::Result result = ProcessRunner::run(c.request());
        EXPECT_LT(timer.elapsed(), 8000) << "never waits for the program's own end past the limit";
        EXPECT_STREQ(outcomeName(result.outcome), outcomeName(c.outcome));
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.output, c.output);
        EXPECT_EQ(result.outputCut, c.outputCut);
        EXPECT_EQ(result.errors, c.errors);
        EXPECT_EQ(result.errorsCut, c.errorsCut);
        EXPECT_EQ(result.succeeded(), c.outcome == Outcome::Finished && c.exitCode == 0);
        EXPECT_EQ(result.errorString.isEmpty(), c.outcome != Outcome::FailedToStart)
            << result.errorString.toStdString();
    }
}

TEST(ProcessRunner, TimeLimitAndCancelKillTheProgram)
{
    // The program writes its process number and then waits far beyond the test's time.
    const QString pidFile = TestEnv::home() + QStringLiteral("program.pid");
    const QString script = QStringLiteral("echo $$ > '%1'; exec sleep 60").arg(pidFile);

    auto timed = shell(script);
    timed.timeoutMs = 300;
    ASSERT_EQ(ProcessRunner::run(timed).outcome, Outcome::TimedOut);
    EXPECT_TRUE(processGone(pidFile)) << "killed at the time limit";

    QFile::remove(pidFile);
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        PlatformTest::waitUntil([&] { return QFile::exists(pidFile); });
        cancel = true;
    });
    auto cancelled = shell(script);
    cancelled.timeoutMs = 20000;
    cancelled.cancelled = [&] { return cancel.load(); };
    QElapsedTimer timer;
    timer.start();
    const ProcessRunner::Result result = ProcessRunner::run(cancelled);
    canceller.join();
    EXPECT_EQ(result.outcome, Outcome::Cancelled);
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_TRUE(processGone(pidFile)) << "killed on the cancel";
    EXPECT_FALSE(result.succeeded());
}

TEST(ProcessRunner, ProgramsLeftRunningAtTheTimeLimitGoOn)
{
    const QString marker = TestEnv::home() + QStringLiteral("fertig");
    auto request = shell(QStringLiteral("sleep 0.5; echo fertig > '%1'").arg(marker));
    request.timeoutMs = 50;
    request.onTimeout = ProcessRunner::OnTimeout::KeepRunning;
    EXPECT_EQ(ProcessRunner::run(request).outcome, Outcome::Running);
    EXPECT_TRUE(PlatformTest::waitUntil([&] { return QFile::exists(marker); })) << "it was not killed";
}

TEST(ProcessRunner, WatchedProgramsReportTheirEnd)
{
    QObject context;
    std::optional<ProcessRunner::Result> ended;
    auto request = shell(QStringLiteral("echo auf der Ausgabe; printf 'eins zwei drei' >&2; exit 4"));
    request.errorLimit = 8;
    const ProcessRunner::Result started
        = ProcessRunner::startWatched(request, &context, [&](const ProcessRunner::Result& result) { ended = result; });
    ASSERT_EQ(started.outcome, Outcome::Running);
    ASSERT_TRUE(PlatformTest::waitUntil([&] { return ended.has_value(); }));
    EXPECT_EQ(ended->outcome, Outcome::Finished);
    EXPECT_EQ(ended->exitCode, 4);
    EXPECT_EQ(ended->errors, "eins zwe");
    EXPECT_TRUE(ended->errorsCut);
    EXPECT_TRUE(ended->output.isEmpty());

    bool called = false;
    const ProcessRunner::Result missing
        = ProcessRunner::startWatched(program(TestEnv::home() + QStringLiteral("gibt-es-nicht"), {}), &context,
            [&](const ProcessRunner::Result&) { called = true; });
    EXPECT_EQ(missing.outcome, Outcome::FailedToStart);
    EXPECT_FALSE(missing.errorString.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST(ProcessRunner, DetachedStarts)
{
    const QString marker = TestEnv::home() + QStringLiteral("gestartet");
    const QString work = TestEnv::makeFolder(QStringLiteral("work"));
    EXPECT_TRUE(ProcessRunner::startDetached(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("pwd > '%1'").arg(marker)}, work));
    ASSERT_TRUE(PlatformTest::waitUntil([&] { return QFile::exists(marker) && !TestEnv::readFile(marker).isEmpty(); }));
    EXPECT_EQ(QString::fromUtf8(TestEnv::readFile(marker)).trimmed() + QLatin1Char('/'), work);

    EXPECT_FALSE(ProcessRunner::startDetached(QString(), {}));
    EXPECT_FALSE(
        ProcessRunner::startDetached(QStringLiteral("/bin/true"), {}, TestEnv::home() + QStringLiteral("nirgends")));
    EXPECT_FALSE(ProcessRunner::startDetached(TestEnv::home() + QStringLiteral("gibt-es-nicht"), {}));
}
