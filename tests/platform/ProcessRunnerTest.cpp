/*
 * Checks each way ProcessRunner starts a program. run() blocks and returns a Result, and
 * startWatched() reports the end to a callback tied to a context object. start() returns a Job
 * whose callback runs from the event loop, and startDetached() returns only whether the start
 * worked. The shell() and program() helpers build requests with a 10 s time limit, which cases
 * lower or replace. The table test compares outcome, exit code, kept and cut output, succeeded()
 * and errorString, and the other tests check killing at the time limit, on cancel and on drop,
 * with and without the process group.
 */
#include "PlatformTestHelpers.h"
#include "TestEnvironment.h"

#include "platform/ProcessRunner.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include <signal.h>

namespace {
using Outcome = ProcessRunner::Result::Outcome;

// Runs the script through /bin/sh -c, so redirections, $$ and exit codes come from the shell.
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

// Gives outcomes readable names, so a mismatch in the STREQ check prints "TimedOut" rather than an
// enum number; "?" covers values outside the switch.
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
    // The name holds a space, so the expected pwd output matches only if the path reaches the
    // program as one piece.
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
                // 300000 bytes is more than a pipe usually buffers, so head ends only if the
                // runner goes on reading and drops everything past the first 1000 bytes.
                auto request = program(QStringLiteral("head"),
                    {QStringLiteral("-c"), QStringLiteral("300000"), QStringLiteral("/dev/zero")});
                request.outputLimit = 1000;
                return request;
            },
            Outcome::Finished, 0, QByteArray(1000, '\0'), true, "", false},
        {"output exactly at the limit is not cut",
            [] {
                auto request = shell(QStringLiteral("printf abc"));
                // Exactly 3 bytes at a limit of 3: "cut" means bytes were dropped, not that the
                // limit was reached.
                request.outputLimit = 3;
                return request;
            },
            Outcome::Finished, 0, "abc", false, "", false},
        {"error output beyond its limit is dropped",
            [] {
                // With errorLimit 2, "abcdef" keeps "ab" and errorsCut is set; the standard output
                // is kept whole by its own limit.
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
                // HOME is expected unchanged, showing that the entry is added to the inherited
                // environment rather than replacing it.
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
        // The longest case sleeps 30 s past its 300 ms limit, so staying under 8 s shows the
        // runner does not wait for the program's own end.
        EXPECT_LT(timer.elapsed(), 8000) << "never waits for the program's own end past the limit";
        EXPECT_STREQ(outcomeName(result.outcome), outcomeName(c.outcome));
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.output, c.output);
        EXPECT_EQ(result.outputCut, c.outputCut);
        EXPECT_EQ(result.errors, c.errors);
        EXPECT_EQ(result.errorsCut, c.errorsCut);
        // succeeded() is expected true only for Finished with exit code 0.
        EXPECT_EQ(result.succeeded(), c.outcome == Outcome::Finished && c.exitCode == 0);
        EXPECT_EQ(result.errorString.isEmpty(), c.outcome != Outcome::FailedToStart)
            << result.errorString.toStdString();
    }
}

TEST(ProcessRunner, TimeLimitAndCancelKillTheProgram)
{
    // The program writes its process number and then waits far beyond the test's time.
    const QString pidFile = TestEnv::home() + QStringLiteral("program.pid");
    // exec makes sleep take over the shell's process, so the number written is that of the program
    // that waits.
    const QString script = QStringLiteral("echo $$ > '%1'; exec sleep 60").arg(pidFile);

    auto timed = shell(script);
    timed.timeoutMs = 300;
    ASSERT_EQ(ProcessRunner::run(timed).outcome, Outcome::TimedOut);
    EXPECT_TRUE(TestEnv::processGone(pidFile)) << "killed at the time limit";

    QFile::remove(pidFile);
    std::atomic<bool> cancel{false};
    // Sets the flag only once the pid file exists, that is, after the program has started. The
    // wait is up to the default 10 s.
    std::thread canceller([&] {
        PlatformTest::waitUntil([&] { return QFile::exists(pidFile); });
        cancel = true;
    });
    auto cancelled = shell(script);
    // A 20 s limit lies beyond the 10 s check below, so an early end can come only from the
    // cancel.
    cancelled.timeoutMs = 20000;
    cancelled.cancelled = [&] { return cancel.load(); };
    QElapsedTimer timer;
    timer.start();
    const ProcessRunner::Result result = ProcessRunner::run(cancelled);
    // Joined before the checks: the thread refers to pidFile and cancel, and a std::thread
    // destroyed while joinable calls std::terminate.
    canceller.join();
    EXPECT_EQ(result.outcome, Outcome::Cancelled);
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_TRUE(TestEnv::processGone(pidFile)) << "killed on the cancel";
    EXPECT_FALSE(result.succeeded());
}

TEST(ProcessRunner, ProgramsLeftRunningAtTheTimeLimitGoOn)
{
    const QString marker = TestEnv::home() + QStringLiteral("fertig");
    auto request = shell(QStringLiteral("sleep 0.5; echo fertig > '%1'").arg(marker));
    // The 50 ms limit passes long before the 0.5 s sleep ends, so run returns Running, and the
    // marker that appears later shows the program went on.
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
    // errorLimit 8 turns "eins zwei drei" into "eins zwe" with errorsCut set.
    request.errorLimit = 8;
    const ProcessRunner::Result started
        = ProcessRunner::startWatched(request, &context, [&](const ProcessRunner::Result& result) { ended = result; });
    ASSERT_EQ(started.outcome, Outcome::Running);
    ASSERT_TRUE(PlatformTest::waitUntil([&] { return ended.has_value(); }));
    EXPECT_EQ(ended->outcome, Outcome::Finished);
    EXPECT_EQ(ended->exitCode, 4);
    EXPECT_EQ(ended->errors, "eins zwe");
    EXPECT_TRUE(ended->errorsCut);
    // The script writes a line to standard output, yet the ended result is expected to keep none
    // of it.
    EXPECT_TRUE(ended->output.isEmpty());

    bool called = false;
    const ProcessRunner::Result missing
        = ProcessRunner::startWatched(program(TestEnv::home() + QStringLiteral("gibt-es-nicht"), {}), &context,
            [&](const ProcessRunner::Result&) { called = true; });
    EXPECT_EQ(missing.outcome, Outcome::FailedToStart);
    EXPECT_FALSE(missing.errorString.isEmpty());
    // Lets any queued callback run, to show that a failed watched start is reported only in the
    // returned Result.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

// A started job answers at once and reports its end from the event loop; at the time limit or when
// the job is dropped the program is killed, with the programs it started when it has a group of its
// own; a dropped job reports nothing.
TEST(ProcessRunner, StartedJobsRunWhileTheEventLoopGoesOn)
{
    std::optional<ProcessRunner::Result> ended;
    auto request = shell(QStringLiteral("read line; echo \"$line\"; printf 'eins zwei' >&2; exit 3"));
    // The script reads this line from its input and echoes it, so the output proves the input
    // reached it.
    request.input = QByteArray("hallo\n");
    request.errorLimit = 4;
    std::unique_ptr<ProcessRunner::Job> job
        = ProcessRunner::start(request, [&](const ProcessRunner::Result& result) { ended = result; });
    // start() returns before the callback runs; the report arrives only once the event loop is
    // processed.
    EXPECT_FALSE(ended.has_value()) << "reported from the event loop, not at the start";
    ASSERT_TRUE(PlatformTest::waitUntil([&] { return ended.has_value(); }));
    EXPECT_EQ(ended->outcome, Outcome::Finished);
    EXPECT_EQ(ended->exitCode, 3);
    EXPECT_EQ(ended->output, "hallo\n");
    EXPECT_EQ(ended->errors, "eins");
    EXPECT_TRUE(ended->errorsCut);
    EXPECT_FALSE(job->isRunning());

    ended.reset();
    // Assigning a new job destroys the finished one first.
    job = ProcessRunner::start(program(TestEnv::home() + QStringLiteral("gibt-es-nicht"), {}),
        [&](const ProcessRunner::Result& result) { ended = result; });
    ASSERT_TRUE(PlatformTest::waitUntil([&] { return ended.has_value(); }));
    EXPECT_EQ(ended->outcome, Outcome::FailedToStart);
    EXPECT_FALSE(ended->errorString.isEmpty());

    // The shell waits for a program it started; both write their process numbers.
    const QString shellPid = TestEnv::home() + QStringLiteral("shell.pid");
    const QString childPid = TestEnv::home() + QStringLiteral("child.pid");
    // The shell backgrounds sleep, writes its number from $!, and waits for it, so killing the
    // shell alone leaves the sleep running.
    const QString script = QStringLiteral("echo $$ > '%1'; sleep 60 & echo $! > '%2'; wait").arg(shellPid, childPid);
    const struct
    {
        const char* name;
        int timeoutMs;
        bool drop; // dropped once running, else ended by the time limit
        bool killGroup;
        bool childKilled;
    } cases[] = {
        {"time limit, group", 300, false, true, true},
        {"dropped, group", 20000, true, true, true},
        {"dropped, program alone", 20000, true, false, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        QFile::remove(shellPid);
        QFile::remove(childPid);
        auto waiting = shell(script);
        waiting.timeoutMs = test.timeoutMs;
        waiting.killGroup = test.killGroup;
        ended.reset();
        // The ticker fires every 10 ms only while events are processed; more than 5 ticks before
        // the end shows start() did not block the loop.
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(10);
        job = ProcessRunner::start(waiting, [&](const ProcessRunner::Result& result) { ended = result; });
        // Waits until both processes have written their numbers, so both exist before the drop or
        // the time limit.
        ASSERT_TRUE(PlatformTest::waitUntil(
            [&] { return !TestEnv::readFile(childPid).isEmpty() && !TestEnv::readFile(shellPid).isEmpty(); }));
        if (test.drop) {
            EXPECT_TRUE(job->isRunning());
            // Destroying the job is the drop. The processEvents call after it gives any queued
            // report the chance to arrive, showing that none does.
            job.reset();
            QCoreApplication::processEvents();
            EXPECT_FALSE(ended.has_value()) << "a dropped job reports nothing";
        } else {
            ASSERT_TRUE(PlatformTest::waitUntil([&] { return ended.has_value(); }));
            EXPECT_EQ(ended->outcome, Outcome::TimedOut);
            EXPECT_GT(ticks, 5) << "the event loop went on while the program ran";
        }
        // The shell itself is expected to be gone in every case.
        EXPECT_TRUE(PlatformTest::waitUntil([&] { return TestEnv::processGone(shellPid); }, 5000));
        if (test.childKilled) {
            EXPECT_TRUE(PlatformTest::waitUntil([&] { return TestEnv::processGone(childPid); }, 5000));
        } else {
            // Without the group kill the background sleep survives; killing it here keeps it from
            // outliving the test by 60 s.
            EXPECT_FALSE(TestEnv::processGone(childPid)) << "only the program itself is killed";
            ::kill(pid_t(TestEnv::readFile(childPid).trimmed().toLongLong()), SIGKILL);
        }
    }
}

TEST(ProcessRunner, DetachedStarts)
{
    const QString marker = TestEnv::home() + QStringLiteral("gestartet");
    const QString work = TestEnv::makeFolder(QStringLiteral("work"));
    // The script writes its working folder into the marker, showing that the work folder was
    // applied.
    EXPECT_TRUE(ProcessRunner::startDetached(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("pwd > '%1'").arg(marker)}, work));
    // The marker exists as soon as the shell opens it for the redirection, before pwd has written
    // anything, so the wait also needs it non-empty.
    ASSERT_TRUE(PlatformTest::waitUntil([&] { return QFile::exists(marker) && !TestEnv::readFile(marker).isEmpty(); }));
    // pwd prints the folder without the trailing slash that makeFolder returns.
    EXPECT_EQ(QString::fromUtf8(TestEnv::readFile(marker)).trimmed() + QLatin1Char('/'), work);

    // An empty program, a missing work folder and a missing program are each expected to make
    // startDetached return false.
    EXPECT_FALSE(ProcessRunner::startDetached(QString(), {}));
    EXPECT_FALSE(
        ProcessRunner::startDetached(QStringLiteral("/bin/true"), {}, TestEnv::home() + QStringLiteral("nirgends")));
    EXPECT_FALSE(ProcessRunner::startDetached(TestEnv::home() + QStringLiteral("gibt-es-nicht"), {}));
}
