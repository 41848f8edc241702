#pragma once

#include <QString>
#include <QStringList>

#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace bench {

// SplitMix64: the same sequence on every machine and library, so every run generates the same data.
class Random
{
public:
    explicit Random(quint64 seed)
        : m_state(seed)
    {
    }
    quint64 next()
    {
        quint64 z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % quint64(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <size_t N>
    QString pick(const char* const (&items)[N])
    {
        return QString::fromUtf8(items[below(int(N))]);
    }

private:
    quint64 m_state;
};

// The options of the benchmarks: --rows N (documents), --runs N (timed runs), --keep (keep the
// temporary folder), --server ADDRESS (the archive on a database server, "postgresql://host:port"
// without a database, for the benchmarks that offer it); nullopt for anything else or a number
// below 1.
struct Options
{
    int rows = 0;
    int runs = 0;
    bool keep = false;
    QString server;
};
std::optional<Options> parseOptions(int argc, char** argv, Options defaults);

// A database on a server that a benchmark fills; removed (with psql) when it goes.
class ServerDatabase
{
public:
    ServerDatabase(QString server, QString name);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

private:
    QString m_server;
    QString m_name;
};

// Writes to stdout at once (the benchmarks report while they work).
void print(const QString& text);

// Copies the archive template and fills its DOCUMENT table with a generated catalogue, the same on
// every run and machine: document types, names, projects, categories, states, users, senders, file
// paths, dates and notes with umlauts. Raises DxError on failure.
void makeArchive(const QString& templatePath, const QString& path, int rows);
// The same in a child process: the peak memory a child reports includes what its parent had
// mapped when it was forked, and the measuring process has to stay small.
bool makeArchiveInChild(const QString& templatePath, const QString& path, int rows);
// The NAME values of the first count documents of that catalogue.
QStringList documentNames(int count);

// The middle value (the mean of the two middle ones for an even count); 0 for none.
double median(std::vector<double> values);

struct Run
{
    double seconds = 0;
    double cpuSeconds = 0; // user and system time of the command
    double peakMb = 0;
    int exitCode = -1;
    qint64 lines = -1; // only when counted
};

struct Measure
{
    QString label;
    QStringList command;
    std::vector<Run> runs;

    double median(double Run::*time = &Run::seconds) const
    {
        std::vector<double> times;
        for (const Run& run : runs)
            times.push_back(run.*time);
        return bench::median(std::move(times));
    }
    double best() const
    {
        double value = runs.front().seconds;
        for (const Run& run : runs)
            value = std::min(value, run.seconds);
        return value;
    }
    double peakMb() const
    {
        double value = 0;
        for (const Run& run : runs)
            value = std::max(value, run.peakMb);
        return value;
    }
};

// Prints the table of measures: median, best and processor time, peak memory; labels padded to labelWidth.
void printMeasures(const std::vector<Measure>& measures, int labelWidth);

// Runs the command with stdout on /dev/null (or into a line counter) and stderr into errorFile.
Run runCommand(const QStringList& command, const QString& errorFile, bool countLines);
// Runs the command once; a failure is reported with the command's own messages.
std::optional<Run> runChecked(const Measure& measure, const QString& errorFile, bool countLines);

QString verdict(bool pass);

// Points HOME and the XDG folders into the temporary folder, for this process and its children.
bool useTemporaryHome(const QString& root);

// A temporary folder "<program>-XXXXXX" that is the home of this run (useTemporaryHome), removed at
// the end unless it is to be kept; null after a message when it cannot be made.
std::unique_ptr<QTemporaryDir> makeWorkFolder(const QString& program, bool keep);

// The build's program folder ($DOXAREL_PROGRAM_DIR, else the build's own).
QString programFolder();
} // namespace bench
