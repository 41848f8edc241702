// bench_mainwindow: how fast the main window opens a large archive, searches it and groups it,
// and how much memory it takes, measured against "doxarel-cli list" of the same archive in the
// same run.
//
// The benchmark makes an archive of 100,000 generated documents (the catalogue of bench_list),
// indexes their catalogue fields with "doxarel-cli index --rebuild", and then, several times in
// turns, runs "doxarel-cli list" with its output thrown away and starts itself as a child that
// shows the main window under the offscreen platform and times, in that window:
//   open      - from showing the window until the grid has painted the first documents of the
//               archive that the last session left open (the default layout, the permanent search
//               on);
//   search    - a search from the panel on the name field;
//   fulltext  - a full-text index search of one word;
//   last      - the whole catalogue again, and the command "Letztes Dokument";
//   sort      - a click on the header of the name column, until the grid has painted the first
//               documents in the order of their names;
//   sortdesc  - a second click on it, until the grid has painted the last names first;
//   grouping  - grouping the grid by CATEGORY (not sorted).
// The user has switched "Alle Datensätze in den Speicher laden" off, so the grid reads the
// documents it shows (--load-all: on, every document is read). The child's peak resident memory
// comes from wait4. Everything runs in a temporary home.

#include "BenchSupport.h"

#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/SearchCommands.h"
#include "mainwindow/SearchPanel.h"
#include "mainwindow/ViewCommands.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Registry.h"
#include "platform/db/SqlConnection.h"
#include "programcore/ProgramCore.h"
#include "settings/RegistryKeys.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <chrono>
#include <map>

#include <sys/resource.h>

using namespace bench;

namespace {
constexpr int kDefaultRows = 100000;
constexpr int kDefaultRuns = 3;
constexpr double kTargetOpenAndSearch = 1.5;
constexpr double kTargetGrouping = 2.0;
constexpr double kTargetPeakMb = 500.0;
constexpr double kTargetOpenSeconds = 0.5; // until the first documents are shown
constexpr double kTargetSortSeconds = 1.0; // until the first sorted documents are shown
const char* const kSteps[] = {"open", "search", "fulltext", "last", "sort", "sortdesc", "grouping"};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processor time (user and system) of this process so far.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct StepResult
{
    double seconds = 0;
    int rows = 0;
    double cpu = 0;
};

// Paints the grid now, as the user would see it.
void paint(QTreeView* grid)
{
    grid->viewport()->repaint();
    QCoreApplication::processEvents();
}

bool waitFor(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The child: shows the window on the archive left open and writes "step seconds rows" lines.
int runWindow(int argc, char** argv, const QString& programDir, const QString& configDir, const QString& resultFile)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScriptedDialogs dialogs;
    ProgramCore core(programDir, configDir, dialogs, QStringLiteral("anna"), QStringLiteral("PC1"));
    std::map<QString, StepResult> results;
    double cpuStart = 0;
    const auto record = [&](const char* step, Clock::time_point start, int rows) {
        results[QLatin1String(step)] = {secondsSince(start), rows, cpuSeconds() - cpuStart};
    };

    cpuStart = cpuSeconds();
    auto start = Clock::now();
    TFormMain window(core);
    window.resize(1200, 800);
    window.show();
    auto* grid = window.findChild<QTreeView*>(QStringLiteral("DBGridDoc"));
    if (!waitFor([&] { return window.windowTitle().contains(QLatin1String(" @ ")) && grid->model()->rowCount() > 0; },
            600000)) {
        std::fprintf(stderr, "bench_mainwindow: the archive did not open: %s\n",
            dialogs.messages().join(QLatin1Char('\n')).toUtf8().constData());
        return 1;
    }
    paint(grid);
    record("open", start, grid->model()->rowCount());

    auto* name = window.searchPanel()->findChild<QLineEdit*>(QStringLiteral("VxLayCompo_10_2"));
    if (!name) {
        std::fprintf(stderr, "bench_mainwindow: the default layout has no name field\n");
        return 1;
    }
    cpuStart = cpuSeconds();
    start = Clock::now();
    name->setText(QStringLiteral("Rechnung"));
    window.searchCommands().RunPanelSearch();
    window.searchPanel()->SuchTimer->stop();
    paint(grid);
    record("search", start, grid->model()->rowCount());
    {
        // Back to the whole catalogue before the next step, untimed.
        const QSignalBlocker quiet(name);
        name->clear();
        window.searchCommands().ShowAllDocuments();
    }

    window.searchCommands().AskFulltextWords = [](QString& words, QString& op) {
        words = QStringLiteral("Büroausstattung");
        op = QStringLiteral("AND");
        return true;
    };
    cpuStart = cpuSeconds();
    start = Clock::now();
    window.searchCommands().ActSearchFulltextIndexExecute();
    paint(grid);
    record("fulltext", start, grid->model()->rowCount());

    cpuStart = cpuSeconds();
    start = Clock::now();
    window.searchCommands().ShowAllDocuments();
    paint(grid);
    window.viewCommands().ActDbNavLast->trigger();
    paint(grid);
    record("last", start, grid->model()->rowCount());

    const auto columnNamed = [grid](const char* field) {
        for (int column = 0; column < grid->model()->columnCount(); ++column)
            if (grid->model()->headerData(column, Qt::Horizontal, DocumentGridModel::FieldNameRole).toString()
                == QLatin1String(field))
                return column;
        return -1;
    };
    const int category = columnNamed("CATEGORY");
    const int nameColumn = columnNamed("NAME");
    if (category < 0 || nameColumn < 0) {
        std::fprintf(stderr, "bench_mainwindow: no CATEGORY or NAME column\n");
        return 1;
    }
    // A click on the name's header, and another one.
    for (const char* step : {"sort", "sortdesc"}) {
        cpuStart = cpuSeconds();
        start = Clock::now();
        window.viewCommands().DBGridDocHeaderClick(nameColumn, false);
        paint(grid);
        record(step, start, grid->model()->rowCount());
    }
    window.viewCommands().SortGrid({}); // untimed: grouping as before
    cpuStart = cpuSeconds();
    start = Clock::now();
    if (!window.viewCommands().DBGridDocAddGroupColumn(category))
        return 1;
    paint(grid);
    record("grouping", start, grid->model()->rowCount());

    QFile out(resultFile);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    for (const auto& [step, value] : results)
        out.write(QStringLiteral("%1 %2 %3 %4\n")
                      .arg(step)
                      .arg(value.seconds, 0, 'f', 6)
                      .arg(value.rows)
                      .arg(value.cpu, 0, 'f', 6)
                      .toUtf8());
    out.close();
    window.viewCommands().ActViewEndGroupingExecute();
    // No settings are written: the next child starts as this one did.
    std::_Exit(0);
}

std::map<QString, StepResult> readResults(const QString& file)
{
    std::map<QString, StepResult> results;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return results;
    for (const QByteArray& line : in.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 4)
            results[QString::fromUtf8(parts[0])] = {parts[1].toDouble(), parts[2].toInt(), parts[3].toDouble()};
    }
    return results;
}

} // namespace

int main(int argc, char** argv)
{
    const QString programDir = programFolder();
    if (argc == 5 && QByteArray(argv[1]) == "--window-child") {
        int childArgc = 1;
        return runWindow(childArgc, argv, programDir, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    // Options of this benchmark: the setting "LoadAllRecords" on, and an archive of an earlier run
    // (--keep) instead of a new one, which saves making and indexing a large one again.
    bool loadAll = false;
    QString givenArchive;
    std::vector<char*> common{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--load-all")
            loadAll = true;
        else if (arg == "--archive" && i + 1 < argc)
            givenArchive = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        else
            common.push_back(argv[i]);
    }
    const std::optional<Options> options
        = parseOptions(int(common.size()), common.data(), {kDefaultRows, kDefaultRuns, false, {}});
    if (!options || (!givenArchive.isEmpty() && !QFileInfo::exists(givenArchive))) {
        print(QStringLiteral(
            "usage: bench_mainwindow [--rows N] [--runs N] [--keep] [--load-all] [--archive indexed.dva]\n"
            "                        [--server postgresql://HOST:PORT]\n"));
        return 2;
    }
    int rows = options->rows;
    const int runs = options->runs;
    const bool keep = options->keep;

    const QString cli = programDir + QStringLiteral("/doxarel-cli");
    const QString templatePath = programDir + QStringLiteral("/Default.mdb");
    if (!QFileInfo(cli).isExecutable() || !QFileInfo::exists(templatePath)) {
        print(
            QStringLiteral("bench_mainwindow: %1 or %2 is missing; build doxarel-cli first\n").arg(cli, templatePath));
        return 1;
    }
    const std::unique_ptr<QTemporaryDir> folder = makeWorkFolder(QStringLiteral("bench_mainwindow"), keep);
    if (!folder)
        return 1;
    const QTemporaryDir& work = *folder;
    // With --server the catalogue is moved to a database on that server and both sides work there.
    const QString file = givenArchive.isEmpty() ? work.path() + QStringLiteral("/bench.dva") : givenArchive;
    const QString database = QStringLiteral("dxbench_window_%1").arg(QCoreApplication::applicationPid());
    const QString archive = options->server.isEmpty() ? file : options->server + QLatin1Char('/') + database;
    const QString config = work.path() + QStringLiteral("/config");
    const QString errorFile = work.path() + QStringLiteral("/stderr.txt");
    const QString resultFile = work.path() + QStringLiteral("/window.txt");

    if (givenArchive.isEmpty()) {
        print(QStringLiteral("Making %1 documents in %2 ...\n").arg(rows).arg(file));
        if (!makeArchiveInChild(templatePath, file, rows))
            return 1;
    } else {
        try {
            SqlConnection given;
            given.openReadOnly(file);
            rows = given.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT")).toInt();
        } catch (const DxError& error) {
            print(QStringLiteral("bench_mainwindow: %1\n").arg(error.message()));
            return 1;
        }
    }
    std::unique_ptr<ServerDatabase> serverDatabase;
    if (!options->server.isEmpty()) {
        serverDatabase = std::make_unique<ServerDatabase>(options->server, database);
        runCommand({cli, QStringLiteral("--config-dir"), config, QStringLiteral("copy-archive"), file, archive},
            errorFile, false);
        print(QStringLiteral("Moved to %1\n").arg(archive));
    }
    {
        // The window starts on this archive, as after a session that left it open, and the
        // catalogue words are indexed (no files: the entries point nowhere).
        RegistryHives hives(config);
        hives.user().writeString(RegistryKeys::kSettings, QStringLiteral("LastOpenedDocDB"), archive);
        hives.machine().writeString(
            RegistryKeys::kSettings, QStringLiteral("CommonFilesPath"), work.path() + QStringLiteral("/common/"));
        hives.machine().writeInteger(RegistryKeys::kSettings, QStringLiteral("FtiCreateMode"), 1);
        hives.machine().writeBool(RegistryKeys::kSettings, QStringLiteral("LoadAllRecords"), loadAll);
        if (!hives.flush()) {
            print(QStringLiteral("bench_mainwindow: cannot write the settings\n"));
            return 1;
        }
    }
    const Measure index{QStringLiteral("doxarel-cli index"),
        {cli, QStringLiteral("--config-dir"), config, QStringLiteral("index"), archive, QStringLiteral("--rebuild")},
        {}};
    const Measure list{QStringLiteral("doxarel-cli list"),
        {cli, QStringLiteral("--config-dir"), config, QStringLiteral("list"), archive}, {}};
    const Measure windowRun{QStringLiteral("main window"),
        {QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(), QStringLiteral("--window-child"), config,
            resultFile, QStringLiteral("-")},
        {}};

    std::vector<double> listTimes;
    std::map<QString, std::vector<double>> stepTimes;
    std::map<QString, std::vector<double>> stepCpu;
    std::map<QString, int> stepRows;
    double windowPeak = 0;
    double listPeak = 0;
    try {
        if (givenArchive.isEmpty()) {
            print(QStringLiteral("Indexing the catalogue words ...\n"));
            const auto indexStart = Clock::now();
            if (!runChecked(index, errorFile, false))
                return 1;
            print(QStringLiteral("  done in %1 s\n\n").arg(secondsSince(indexStart), 0, 'f', 1));
        }
        // Warm-up: the page cache and the settings files.
        if (!runChecked(list, errorFile, false) || !runChecked(windowRun, errorFile, false))
            return 1;
        for (int i = 0; i < runs; ++i) {
            const std::optional<Run> listed = runChecked(list, errorFile, false);
            const std::optional<Run> shown = runChecked(windowRun, errorFile, false);
            if (!listed || !shown)
                return 1;
            listTimes.push_back(listed->seconds);
            listPeak = std::max(listPeak, listed->peakMb);
            windowPeak = std::max(windowPeak, shown->peakMb);
            const auto results = readResults(resultFile);
            for (const char* step : kSteps) {
                const auto found = results.find(QLatin1String(step));
                if (found == results.end()) {
                    print(
                        QStringLiteral("bench_mainwindow: the window reported no %1 time\n").arg(QLatin1String(step)));
                    return 1;
                }
                stepTimes[QLatin1String(step)].push_back(found->second.seconds);
                stepCpu[QLatin1String(step)].push_back(found->second.cpu);
                stepRows[QLatin1String(step)] = found->second.rows;
            }
        }
    } catch (const DxError& error) {
        print(QStringLiteral("bench_mainwindow: %1\n").arg(error.message()));
        return 1;
    }

    const double baseline = median(listTimes);
    print(QStringLiteral("%1 documents, %2 runs each, \"LoadAllRecords\" %3; medians of wall clock time (and of "
                         "the window's processor time)\n\n")
              .arg(rows)
              .arg(runs)
              .arg(loadAll ? QStringLiteral("on") : QStringLiteral("off")));
    print(QStringLiteral("%1 %2   peak %3 MB\n")
              .arg(QStringLiteral("doxarel-cli list"), -28)
              .arg(baseline, 8, 'f', 3)
              .arg(listPeak, 0, 'f', 1));
    for (const char* step : kSteps) {
        const QString name = QLatin1String(step);
        const double seconds = median(stepTimes[name]);
        const double ratio = seconds / baseline;
        const double target = name == QLatin1String("grouping") ? kTargetGrouping : kTargetOpenAndSearch;
        print(QStringLiteral("window %1 %2 s  (cpu %3 s, %4 rows)  ratio %5  target < %6  %7\n")
                  .arg(name, -10)
                  .arg(seconds, 8, 'f', 3)
                  .arg(median(stepCpu[name]), 0, 'f', 3)
                  .arg(stepRows[name], 7)
                  .arg(ratio, 6, 'f', 2)
                  .arg(target, 0, 'f', 1)
                  .arg(verdict(ratio < target)));
    }
    for (const char* step : {"sort", "sortdesc"}) {
        const double seconds = median(stepTimes[QLatin1String(step)]);
        print(QStringLiteral("window %1 until the first sorted documents are shown %2 s  target < %3 s  %4\n")
                  .arg(QLatin1String(step), -8)
                  .arg(seconds, 0, 'f', 3)
                  .arg(kTargetSortSeconds, 0, 'f', 1)
                  .arg(verdict(seconds < kTargetSortSeconds)));
    }
    const double open = median(stepTimes[QStringLiteral("open")]);
    print(QStringLiteral("window open until the first documents are shown %1 s  target < %2 s  %3\n")
              .arg(open, 0, 'f', 3)
              .arg(kTargetOpenSeconds, 0, 'f', 1)
              .arg(verdict(open < kTargetOpenSeconds)));
    print(QStringLiteral("window peak memory %1 MB  target < %2  %3\n")
              .arg(windowPeak, 0, 'f', 1)
              .arg(kTargetPeakMb, 0, 'f', 0)
              .arg(verdict(windowPeak < kTargetPeakMb)));
    if (keep)
        print(QStringLiteral("\nThe archive is kept in %1\n").arg(work.path()));
    return 0;
}
