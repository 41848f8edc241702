#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QObject;

// Every external program the program starts goes through here: started with its arguments as they
// are (never through a shell), waited for with a time limit and a cancel, its output kept up to a
// limit; or started to run on by itself.
class ProcessRunner
{
public:
    // Output limits: everything is kept, or nothing is read at all (the output goes to the null device).
    static constexpr qint64 kUnlimited = -1;
    static constexpr qint64 kDiscard = 0;

    // What becomes of a program still running when the time limit is over.
    enum class OnTimeout {
        Kill, // it is killed; the run timed out
        KeepRunning, // it runs on by itself; the run answers Running
    };

    struct Request
    {
        QString program; // a path, or a name looked up on the PATH
        QStringList arguments;
        QString workFolder; // "" keeps ours
        // Variables set for the program on top of our environment.
        QHash<QString, QString> environment;
        // Written to its standard input, which is then closed; without it the input is the null device.
        std::optional<QByteArray> input;
        int timeoutMs = -1; // -1: no limit
        OnTimeout onTimeout = OnTimeout::Kill;
        // Bytes kept of the standard output and of the error output; what comes beyond is read and dropped.
        qint64 outputLimit = kUnlimited;
        qint64 errorLimit = kUnlimited;
        // Asked while the program runs (a few times a second); true kills it.
        std::function<bool()> cancelled;
        // The program and the programs it starts form a process group of their own, and a kill (time
        // limit, cancel, a dropped job) ends them all: for a program such as LibreOffice whose first
        // process only starts the one that does the work.
        bool killGroup = false;
    };

    struct Result
    {
        enum class Outcome {
            Finished, // it ended by itself; exitCode is its code
            Crashed, // it ended through a signal
            TimedOut, // killed at the time limit
            Cancelled, // killed on a cancel
            FailedToStart, // errorString says why
            Running, // left running (time limit with KeepRunning, or a watched start)
        };
        Outcome outcome = Outcome::FailedToStart;
        int exitCode = -1;
        QByteArray output;
        QByteArray errors;
        bool outputCut = false; // output beyond the limit was dropped
        bool errorsCut = false;
        QString errorString; // the system's reason when it failed to start

        // It ended by itself with code 0.
        bool succeeded() const { return outcome == Outcome::Finished && exitCode == 0; }
        // It ended by itself, with any code.
        bool finished() const { return outcome == Outcome::Finished; }
    };

    // Runs the program and waits until it ends, the time limit is over or it is cancelled.
    static Result run(const Request& request);

    // A program started by start(), running while the event loop goes on. Dropping the job kills a
    // program still running (its group with killGroup) and nothing is reported.
    class Job
    {
    public:
        ~Job();
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        bool isRunning() const;

    private:
        friend class ProcessRunner;
        struct State;
        explicit Job(std::unique_ptr<State> state);
        std::unique_ptr<State> m_state;
    };
    // Starts the program and answers at once. `finished` is called from the calling thread's event
    // loop, unless the job has been dropped before, with how it ended: Finished, Crashed, TimedOut
    // (killed at the time limit) or FailedToStart; with its output and error output up to the
    // request's limits. The input bytes and the time limit apply; the cancel callback does not (drop
    // the job instead), nor does KeepRunning. The job may be dropped from within `finished`.
    static std::unique_ptr<Job> start(const Request& request, std::function<void(const Result& result)> finished);

    // Starts a program that outlives us (a document's program): its own process, nothing waits for it
    // and nothing hears of its end. Answers whether it started.
    static bool startDetached(const QString& program, const QStringList& arguments, const QString& workFolder = {});

    // Starts a program that runs on by itself in a session of its own (it outlives us and its terminal)
    // and answers at once: Running, or FailedToStart. When it ends while `context` exists, `finished` is
    // called from the calling thread's event loop with how it ended and its error output (up to the
    // request's errorLimit). Its input is the null device and its standard output is discarded; the
    // input bytes, time limit and cancel of the request do not apply.
    static Result startWatched(
        const Request& request, QObject* context, std::function<void(const Result& result)> finished);

    // The words of a command line: split at blanks, double quotes group words and three double
    // quotes stand for one.
    static QStringList splitCommand(const QString& command);
};
