// bench_export: how fast and how lean "doxarel-cli export" writes a large catalogue as CSV and as
// HTML, measured against the sqlite3 shell printing the same columns as CSV in the same run.
//
// The benchmark makes the archive of bench_list (100,000 documents) in a temporary folder, asks
// doxarel-cli which columns its export writes (the header of an XML table of one record), and runs
// the baseline and both exports several times in turns; all three write their output into a file. It reports the median
// wall clock time, the peak resident memory and the ratios, and checks that the CSV file holds a header and one line
// per document. Everything runs in a temporary home.
//
// With --server ADDRESS ("postgresql://host:port", no database) the archive is also moved to a
// database on that server with "doxarel-cli copy-archive", and both exports of the server archive
// run in the same turns: their times are compared with the file's (target: within twice the file's).

#include "BenchSupport.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>
#include <vector>

using namespace bench;

namespace {
constexpr int kDefaultRows = 100000;
constexpr int kDefaultRuns = 3;
constexpr double kCsvRatio = 2.0;
constexpr double kHtmlRatio = 3.0;
constexpr double kTargetPeakMb = 300.0;
constexpr double kServerRatio = 2.0; // a server export against the same export of the file

// The fields the export writes, read from the columns of an XML table.
QStringList exportedFields(const QString& xmlTable)
{
    QFile file(xmlTable);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList fields;
    static const QRegularExpression column(QStringLiteral("<column field=\"([^\"]+)\">"));
    auto matches = column.globalMatch(QString::fromUtf8(file.readAll()));
    while (matches.hasNext())
        fields << matches.next().captured(1);
    return fields;
}

// CSV records of a file: line breaks inside quoted fields do not count.
qint64 csvRecords(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 records = 0;
    bool quoted = false;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 20);
        for (char c : chunk) {
            if (c == '"')
                quoted = !quoted;
            else if (c == '\n' && !quoted)
                ++records;
        }
    }
    return records;
}
} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parseOptions(argc, argv, {kDefaultRows, kDefaultRuns, false, {}});
    if (!options) {
        print(QStringLiteral("usage: bench_export [--rows N] [--runs N] [--keep] [--server postgresql://HOST:PORT]\n"));
        return 2;
    }
    const QString programDir = programFolder();
    const QString cli = programDir + QStringLiteral("/doxarel-cli");
    const QString templatePath = programDir + QStringLiteral("/Default.mdb");
    if (!QFileInfo(cli).isExecutable() || !QFileInfo::exists(templatePath)) {
        print(QStringLiteral("bench_export: %1 or %2 is missing; build doxarel-cli first\n").arg(cli, templatePath));
        return 1;
    }
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        print(QStringLiteral("bench_export: sqlite3 was not found on PATH (sudo apt-get install sqlite3)\n"));
        return 1;
    }
    const std::unique_ptr<QTemporaryDir> folder = makeWorkFolder(QStringLiteral("bench_export"), options->keep);
    if (!folder)
        return 1;
    const QString work = folder->path();
    const QString archive = work + QStringLiteral("/bench.dva");
    const QString errorFile = work + QStringLiteral("/stderr.txt");
    const QString config = work + QStringLiteral("/config");
    print(QStringLiteral("Making %1 documents in %2 ...\n").arg(options->rows).arg(archive));
    if (!makeArchiveInChild(templatePath, archive, options->rows))
        return 1;

    // On a server the catalogue is the file's, moved there by the program.
    const bool server = !options->server.isEmpty();
    const QString database = QStringLiteral("dxbench_export_%1").arg(QCoreApplication::applicationPid());
    const QString serverArchive = options->server + QLatin1Char('/') + database;
    std::unique_ptr<ServerDatabase> serverDatabase;
    if (server) {
        serverDatabase = std::make_unique<ServerDatabase>(options->server, database);
        if (!runChecked({QStringLiteral("copy-archive"),
                            {cli, QStringLiteral("--config-dir"), config, QStringLiteral("copy-archive"), archive,
                                serverArchive},
                            {}},
                errorFile, false))
            return 1;
        print(QStringLiteral("Moved to %1\n").arg(serverArchive));
    }

    const auto exportCommand
        = [&](const QString& file, const QString& format, const QString& where = {}, const QString& from = {}) {
              QStringList command{cli, QStringLiteral("--config-dir"), config, QStringLiteral("export"),
                  from.isEmpty() ? archive : from, file, QStringLiteral("--format"), format};
              if (!where.isEmpty())
                  command << QStringLiteral("--where") << where;
              return command;
          };
    const QString columnsFile = work + QStringLiteral("/columns.xml");
    if (!runChecked({QStringLiteral("columns"),
                        exportCommand(columnsFile, QStringLiteral("xmltable"), QStringLiteral("DOCID = 1")), {}},
            errorFile, false))
        return 1;
    const QStringList fields = exportedFields(columnsFile);
    if (fields.isEmpty()) {
        print(QStringLiteral("bench_export: the columns of the export could not be read\n"));
        return 1;
    }
    print(QStringLiteral("Columns: %1\n\n").arg(fields.join(QStringLiteral(", "))));

    const QString csvFile = work + QStringLiteral("/out.csv");
    std::vector<Measure> measures{
        {QStringLiteral("sqlite3 -csv"),
            {sqlite3, QStringLiteral("-csv"), QStringLiteral("-header"), QStringLiteral("-cmd"),
                QStringLiteral(".output '%1'").arg(work + QStringLiteral("/sqlite3.csv")), archive,
                QStringLiteral("SELECT %1 FROM DOCUMENT").arg(fields.join(QLatin1Char(',')))},
            {}},
        {QStringLiteral("export csv"), exportCommand(csvFile, QStringLiteral("csv-semicolon")), {}},
        {QStringLiteral("export html"), exportCommand(work + QStringLiteral("/out.htm"), QStringLiteral("html")), {}},
    };
    const QString serverCsvFile = work + QStringLiteral("/server.csv");
    if (server) {
        measures.push_back({QStringLiteral("server csv"),
            exportCommand(serverCsvFile, QStringLiteral("csv-semicolon"), {}, serverArchive), {}});
        measures.push_back({QStringLiteral("server html"),
            exportCommand(work + QStringLiteral("/server.htm"), QStringLiteral("html"), {}, serverArchive), {}});
    }
    try {
        for (const Measure& measure : measures)
            if (!runChecked(measure, errorFile, false))
                return 1;
        for (int i = 0; i < options->runs; ++i)
            for (Measure& measure : measures) {
                const std::optional<Run> run = runChecked(measure, errorFile, false);
                if (!run)
                    return 1;
                measure.runs.push_back(*run);
            }
    } catch (const DxError& error) {
        print(QStringLiteral("bench_export: %1\n").arg(error.message()));
        return 1;
    }

    printMeasures(measures, 16);
    const double baseline = measures[0].median();
    const double csv = measures[1].median() / baseline;
    const double html = measures[2].median() / baseline;
    const double peak = std::max(measures[1].peakMb(), measures[2].peakMb());
    const qint64 lines = csvRecords(csvFile);
    print(QStringLiteral("\ntime ratio csv/sqlite3    %1   target <= %2   %3\n")
              .arg(csv, 6, 'f', 2)
              .arg(kCsvRatio, 0, 'f', 1)
              .arg(verdict(csv <= kCsvRatio)));
    print(QStringLiteral("time ratio html/sqlite3   %1   target <= %2   %3\n")
              .arg(html, 6, 'f', 2)
              .arg(kHtmlRatio, 0, 'f', 1)
              .arg(verdict(html <= kHtmlRatio)));
    const double cpuBaseline = measures[0].median(&Run::cpuSeconds);
    print(QStringLiteral("processor time ratio      csv %1, html %2 (information)\n")
              .arg(measures[1].median(&Run::cpuSeconds) / cpuBaseline, 0, 'f', 2)
              .arg(measures[2].median(&Run::cpuSeconds) / cpuBaseline, 0, 'f', 2));
    print(QStringLiteral("peak memory export (MB)   %1   target < %2   %3\n")
              .arg(peak, 6, 'f', 1)
              .arg(kTargetPeakMb, 0, 'f', 0)
              .arg(verdict(peak < kTargetPeakMb)));
    print(QStringLiteral("csv records               %1   expected %2   %3\n")
              .arg(lines)
              .arg(options->rows + 1)
              .arg(verdict(lines == options->rows + 1)));
    const qint64 baselineLines = csvRecords(work + QStringLiteral("/sqlite3.csv"));
    print(QStringLiteral("sqlite3 records written   %1   expected %2   %3\n")
              .arg(baselineLines)
              .arg(options->rows + 1)
              .arg(verdict(baselineLines == options->rows + 1)));
    if (server) {
        const double serverCsv = measures[3].median() / measures[1].median();
        const double serverHtml = measures[4].median() / measures[2].median();
        const double serverPeak = std::max(measures[3].peakMb(), measures[4].peakMb());
        const qint64 serverLines = csvRecords(serverCsvFile);
        print(QStringLiteral("\nserver csv / file csv      %1   target <= %2   %3\n")
                  .arg(serverCsv, 6, 'f', 2)
                  .arg(kServerRatio, 0, 'f', 1)
                  .arg(verdict(serverCsv <= kServerRatio)));
        print(QStringLiteral("server html / file html    %1   target <= %2   %3\n")
                  .arg(serverHtml, 6, 'f', 2)
                  .arg(kServerRatio, 0, 'f', 1)
                  .arg(verdict(serverHtml <= kServerRatio)));
        print(QStringLiteral("peak memory server (MB)    %1   target < %2   %3\n")
                  .arg(serverPeak, 6, 'f', 1)
                  .arg(kTargetPeakMb, 0, 'f', 0)
                  .arg(verdict(serverPeak < kTargetPeakMb)));
        print(QStringLiteral("server csv records         %1   expected %2   %3\n")
                  .arg(serverLines)
                  .arg(options->rows + 1)
                  .arg(verdict(serverLines == options->rows + 1)));
    }
    return 0;
}
