// bench_watch: 2,000 files copied into a folder that "doxarel-cli watch" watches, from the moment all
// of them are there until the last of them is in the archive (each once), against "doxarel-cli import
// --recursive" of the same files into an archive of its own, in turns, in the same run. Index mode 1
// (the fields), as bench_import; the watch waits 0.2 s for a file to be complete (--settle), which
// is in its time (the default of 2 s would add a constant 1.8 s). The watch files while the copy goes
// on; the time from the start of the copy and the copy's own time are printed as well.

#include "BenchSupport.h"
#include "platform/db/SqlConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <ctime>

#include <sys/resource.h>

namespace {
constexpr double kTargetRatio = 2.0;
constexpr double kSettleSeconds = 0.2;

// Text files of 1 to 9 KB.
QStringList makeFiles(const QString& folder, int count)
{
    QDir().mkpath(folder);
    bench::Random random(2024);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Scan %1 vom %2.txt").arg(i, 5, 10, QLatin1Char('0')).arg(1 + i % 28);
        QFile file(folder + name);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write a file");
        const int size = random.between(1000, 9000);
        QByteArray content = "Beleg " + QByteArray::number(i) + ' ';
        while (content.size() < size)
            content += char('a' + random.below(26));
        file.write(content.left(size));
        names << name;
    }
    return names;
}

// Documents and distinct files of the archive; -1 while it cannot be read.
std::pair<int, int> countDocuments(const QString& archive)
{
    try {
        SqlConnection db;
        db.open(archive);
        return {db.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT")).toInt(),
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT FILENAME FROM DOCUMENT)")).toInt()};
    } catch (...) {
        return {-1, -1};
    }
}

// As cp copies: the target written under its own name (QFile::copy writes a temporary file first).
void copyFile(const QString& from, const QString& to)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot copy a file");
    out.write(in.readAll());
}

double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Options defaults;
    defaults.rows = 2000;
    defaults.runs = 3;
    const std::optional<bench::Options> options = bench::parseOptions(argc, argv, defaults);
    if (!options) {
        std::fprintf(stderr, "usage: bench_watch [--rows FILES] [--runs N] [--keep]\n");
        return 1;
    }
    const int count = options->rows;
    const auto work = bench::makeWorkFolder(QStringLiteral("bench_watch"), options->keep);
    if (!work)
        return 1;
    const QString folder = work->path() + QLatin1Char('/');
    const QString cli = QDir(bench::programFolder()).absolutePath() + QStringLiteral("/doxarel-cli");
    const QString settings = folder + QStringLiteral("settings");
    const QString errors = folder + QStringLiteral("cli.err");
    const auto run = [&](const QStringList& args) {
        const bench::Run result
            = bench::runCommand(QStringList{cli, QStringLiteral("--config-dir"), settings} + args, errors, false);
        if (result.exitCode != 0) {
            QFile text(errors);
            text.open(QIODevice::ReadOnly);
            bench::print(QStringLiteral("doxarel-cli %1 failed:\n%2\n")
                             .arg(args.join(QLatin1Char(' ')), QString::fromUtf8(text.readAll())));
            std::exit(1);
        }
        return result;
    };
    const QString source = folder + QStringLiteral("quelle/");
    bench::print(QStringLiteral("Making %1 files ...\n").arg(count));
    const QStringList names = makeFiles(source, count);
    run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("FtiCreateMode"), QStringLiteral("1")});

    bench::Measure imported{QStringLiteral("import --recursive"), {}, {}};
    bench::Measure watched{QStringLiteral("watch, after the copy"), {}, {}};
    bench::Measure whole{QStringLiteral("watch, from the copy"), {}, {}};
    bench::Measure copied{QStringLiteral("the copy alone"), {}, {}};
    for (int turn = 0; turn < options->runs; ++turn) {
        // The import of the files.
        const QString importArchive = folder + QStringLiteral("Import%1.dva").arg(turn);
        run({QStringLiteral("create"), importArchive});
        imported.runs.push_back(run({QStringLiteral("import"), importArchive, QStringLiteral("--recursive"), source}));
        if (countDocuments(importArchive) != std::pair<int, int>{count, count}) {
            bench::print(QStringLiteral("the import did not take every file once\n"));
            return 1;
        }

        // The same files copied into a watched folder.
        const QString archive = folder + QStringLiteral("Ablage%1.dva").arg(turn);
        const QString inbox = folder + QStringLiteral("Eingang%1/").arg(turn);
        QDir().mkpath(inbox);
        run({QStringLiteral("create"), archive});
        {
            QFile user(settings + QStringLiteral("/user.ini"));
            if (!user.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return 1;
            user.write(QStringLiteral("[SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings\\WatchedFolders\\1]\n"
                                      "Folder=%1\nArchive=%2\n")
                           .arg(inbox, archive)
                           .toUtf8());
        }
        QProcess watch;
        watch.setProgram(cli);
        watch.setArguments({QStringLiteral("--config-dir"), settings, QStringLiteral("watch"), archive,
            QStringLiteral("--settle"), QString::number(kSettleSeconds)});
        watch.setStandardOutputFile(QProcess::nullDevice());
        watch.setStandardErrorFile(folder + QStringLiteral("watch.err"));
        const double cpuBefore = childCpuSeconds();
        watch.start();
        if (!watch.waitForStarted())
            return 1;
        QThread::msleep(500); // the first look through the (empty) folder
        const std::clock_t cpu = std::clock();
        QElapsedTimer timer;
        timer.start();
        for (const QString& name : names)
            copyFile(source + name, inbox + name);
        const double copySeconds = timer.nsecsElapsed() / 1e9;
        std::pair<int, int> filed{0, 0};
        while (filed.first < count && timer.elapsed() < 600000) {
            QThread::msleep(20);
            filed = countDocuments(archive);
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        const double copyCpu = double(std::clock() - cpu) / CLOCKS_PER_SEC;
        ::kill(pid_t(watch.processId()), SIGTERM);
        if (!watch.waitForFinished(60000) || watch.exitStatus() != QProcess::NormalExit || watch.exitCode() != 0) {
            bench::print(QStringLiteral("doxarel-cli watch did not end cleanly on SIGTERM\n"));
            return 1;
        }
        filed = countDocuments(archive);
        if (filed != std::pair<int, int>{count, count}) {
            bench::print(QStringLiteral("the watch filed %1 documents of %2 files, of %3 copied\n")
                             .arg(filed.first)
                             .arg(filed.second)
                             .arg(count));
            return 1;
        }
        const double cpuSeconds = copyCpu + childCpuSeconds() - cpuBefore;
        watched.runs.push_back({seconds - copySeconds, cpuSeconds, 0, 0, -1});
        whole.runs.push_back({seconds, cpuSeconds, 0, 0, -1});
        copied.runs.push_back({copySeconds, copyCpu, 0, 0, -1});
    }
    bench::printMeasures({imported, watched, whole, copied}, 24);
    const double ratio = watched.median() / imported.median();
    bench::print(QStringLiteral("\n%1 files copied into a watched folder, all filed once: %2 x the import "
                                "(limit %3): %4\n")
                     .arg(count)
                     .arg(ratio, 0, 'f', 2)
                     .arg(kTargetRatio, 0, 'f', 0)
                     .arg(bench::verdict(ratio < kTargetRatio)));
    return ratio < kTargetRatio ? 0 : 1;
}
