#include "platform/ProcessRunner.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <signal.h>
#include <unistd.h>

namespace {
// How often a running program's output is read and the cancel asked while waiting.
constexpr int kPollMs = 50;
// How long a killed program is waited for.
constexpr int kKillWaitMs = 5000;

using Result = ProcessRunner::Result;

void configure(QProcess& process, const ProcessRunner::Request& request)
{
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    if (!request.workFolder.isEmpty())
        process.setWorkingDirectory(request.workFolder);
    if (!request.environment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (auto it = request.environment.cbegin(); it != request.environment.cend(); ++it)
            environment.insert(it.key(), it.value());
        process.setProcessEnvironment(environment);
    }
    if (!request.input)
        process.setStandardInputFile(QProcess::nullDevice());
    if (request.outputLimit == ProcessRunner::kDiscard)
        process.setStandardOutputFile(QProcess::nullDevice());
    if (request.errorLimit == ProcessRunner::kDiscard)
        process.setStandardErrorFile(QProcess::nullDevice());
    // A group of its own: the programs it starts are killed with it.
    if (request.killGroup)
        process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

// Adds what was read to what is kept, up to the limit.
void keep(QByteArray& kept, bool& cut, const QByteArray& chunk, qint64 limit)
{
    if (chunk.isEmpty())
        return;
    if (limit < 0) {
        kept += chunk;
        return;
    }
    const qint64 room = std::max<qint64>(0, limit - kept.size());
    if (chunk.size() > room) {
        kept += chunk.left(room);
        cut = true;
    } else {
        kept += chunk;
    }
}

void collect(QProcess& process, const ProcessRunner::Request& request, Result& result)
{
    // A discarded channel goes to the null device and is not read.
    if (request.outputLimit != ProcessRunner::kDiscard)
        keep(result.output, result.outputCut, process.readAllStandardOutput(), request.outputLimit);
    if (request.errorLimit != ProcessRunner::kDiscard)
        keep(result.errors, result.errorsCut, process.readAllStandardError(), request.errorLimit);
}

// Kills the program, with its process group when it has one of its own. The group is only
// signalled while the program has not been reaped, so that its number cannot stand for another's.
void signalKill(QProcess& process, bool group)
{
    if (process.state() == QProcess::NotRunning)
        return;
    if (group && process.processId() > 0)
        ::kill(-pid_t(process.processId()), SIGKILL);
    process.kill();
}

void kill(QProcess& process, bool group)
{
    signalKill(process, group);
    process.waitForFinished(kKillWaitMs);
}

void setEnd(const QProcess& process, Result& result)
{
    result.outcome
        = process.exitStatus() == QProcess::NormalExit ? Result::Outcome::Finished : Result::Outcome::Crashed;
    result.exitCode = process.exitCode();
}
} // namespace

ProcessRunner::Result ProcessRunner::run(const Request& request)
{
    Result result;
    auto process = std::make_unique<QProcess>();
    configure(*process, request);
    process->start();
    if (!process->waitForStarted()) {
        result.errorString = process->errorString();
        return result;
    }
    if (request.input) {
        process->write(*request.input);
        process->closeWriteChannel();
    }
    const QDeadlineTimer deadline
        = request.timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(request.timeoutMs);
    // Waiting for new output (rather than for the end) keeps what is buffered small: output beyond
    // the limit is dropped as it comes.
    const bool readsOutput = request.outputLimit != kDiscard;
    while (process->state() != QProcess::NotRunning) {
        const qint64 remaining = deadline.remainingTime();
        const int slice = int(remaining < 0 ? kPollMs : std::min<qint64>(kPollMs, remaining));
        QElapsedTimer waited;
        waited.start();
        // A program that closed its output answers at once: the rest of the slice waits for its end.
        if (!readsOutput || !process->waitForReadyRead(slice)) {
            const int rest = slice - int(waited.elapsed());
            if (rest > 0 && process->state() != QProcess::NotRunning)
                process->waitForFinished(rest);
        }
        collect(*process, request, result);
        if (process->state() == QProcess::NotRunning)
            break;
        if (request.cancelled && request.cancelled()) {
            kill(*process, request.killGroup);
            collect(*process, request, result);
            result.outcome = Result::Outcome::Cancelled;
            result.exitCode = process->exitCode();
            return result;
        }
        if (deadline.hasExpired()) {
            if (request.onTimeout == OnTimeout::KeepRunning) {
                // It runs on; the process object goes when the program ends.
                QProcess* running = process.release();
                QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
                result.outcome = Result::Outcome::Running;
                return result;
            }
            kill(*process, request.killGroup);
            collect(*process, request, result);
            result.outcome = Result::Outcome::TimedOut;
            result.exitCode = process->exitCode();
            return result;
        }
    }
    collect(*process, request, result);
    setEnd(*process, result);
    return result;
}

bool ProcessRunner::startDetached(const QString& program, const QStringList& arguments, const QString& workFolder)
{
    if (program.isEmpty())
        return false;
    if (!workFolder.isEmpty() && !QFileInfo(workFolder).isDir())
        return false;
    return QProcess::startDetached(program, arguments, workFolder);
}

ProcessRunner::Result ProcessRunner::startWatched(
    const Request& request, QObject* context, std::function<void(const Result& result)> finished)
{
    Result result;
    // Not deleted while it runs (that would end it), not even when the context goes; it deletes
    // itself when the program ends while the context is there.
    auto* process = new QProcess;
    configure(*process, request);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    // The error output goes to a file whose name is removed once the program runs: it is read
    // through the handle kept here, nothing is left behind, and the program can go on writing
    // after we have ended.
    auto errors = std::make_shared<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/doxarel-XXXXXX.err"));
    process->setStandardErrorFile(errors->open() ? errors->fileName() : QProcess::nullDevice());
    // A session of its own: it stays when the program's terminal closes.
    process->setChildProcessModifier([] { ::setsid(); });
    process->start();
    if (!process->waitForStarted()) {
        result.errorString = process->errorString();
        delete process;
        return result;
    }
    if (errors->isOpen()) {
        ::unlink(QFile::encodeName(errors->fileName()).constData());
        errors->setAutoRemove(false);
    }
    const qint64 errorLimit = request.errorLimit;
    QObject::connect(process, &QProcess::finished, context,
        [process, errors, errorLimit, finished = std::move(finished)](int, QProcess::ExitStatus) {
            process->deleteLater();
            Result ended;
            setEnd(*process, ended);
            if (errors->isOpen() && errors->seek(0))
                keep(ended.errors, ended.errorsCut, errorLimit < 0 ? errors->readAll() : errors->read(errorLimit + 1),
                    errorLimit);
            if (finished)
                finished(ended);
        });
    result.outcome = Result::Outcome::Running;
    return result;
}

// --- started jobs -----------------------------------------------------------------------------

struct ProcessRunner::Job::State
{
    QProcess process;
    QTimer deadline;
    Request request; // the limits and the group
    Result result;
    bool timedOut = false;
    bool reported = false;
    std::function<void(const Result& result)> finished;

    // Hands the result to `finished` from the event loop; not when the job is dropped first (the
    // queued call goes with the process object).
    void report()
    {
        if (reported)
            return;
        reported = true;
        deadline.stop();
        QMetaObject::invokeMethod(
            &process,
            [this] {
                // Moved out first: `finished` may drop the job, and this state with it.
                const std::function<void(const Result&)> call = std::move(finished);
                const Result ended = result;
                if (call)
                    call(ended);
            },
            Qt::QueuedConnection);
    }
};

ProcessRunner::Job::Job(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

ProcessRunner::Job::~Job()
{
    QProcess& process = m_state->process;
    QObject::disconnect(&process, nullptr, nullptr, nullptr);
    kill(process, m_state->request.killGroup);
}

bool ProcessRunner::Job::isRunning() const
{
    return m_state->process.state() != QProcess::NotRunning;
}

std::unique_ptr<ProcessRunner::Job> ProcessRunner::start(
    const Request& request, std::function<void(const Result& result)> finished)
{
    auto state = std::make_unique<Job::State>();
    Job::State* s = state.get();
    s->request = request;
    s->finished = std::move(finished);
    QProcess& process = s->process;
    configure(process, request);
    const auto read = [s] { collect(s->process, s->request, s->result); };
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, read);
    QObject::connect(&process, &QProcess::readyReadStandardError, &process, read);
    QObject::connect(&process, &QProcess::errorOccurred, &process, [s](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        s->result.outcome = Result::Outcome::FailedToStart;
        s->result.errorString = s->process.errorString();
        s->report();
    });
    QObject::connect(&process, &QProcess::finished, &process, [s](int, QProcess::ExitStatus) {
        collect(s->process, s->request, s->result);
        setEnd(s->process, s->result);
        if (s->timedOut)
            s->result.outcome = Result::Outcome::TimedOut;
        s->report();
    });
    s->deadline.setSingleShot(true);
    QObject::connect(&s->deadline, &QTimer::timeout, &process, [s] {
        s->timedOut = true;
        signalKill(s->process, s->request.killGroup);
    });
    s->result.outcome = Result::Outcome::Running;
    process.start();
    if (request.input && process.state() != QProcess::NotRunning) {
        process.write(*request.input);
        process.closeWriteChannel();
    }
    if (request.timeoutMs >= 0 && !s->reported)
        s->deadline.start(request.timeoutMs);
    return std::unique_ptr<Job>(new Job(std::move(state)));
}

QStringList ProcessRunner::splitCommand(const QString& command)
{
    return QProcess::splitCommand(command);
}
