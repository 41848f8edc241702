// bench_relink: "doxarel-cli maintain --relink" finding 1,000 moved document files among 20,000 files
// under the search folder, against the least any search must do, measured in the same process: a
// walk over the folder reading each file's size, and the SHA-256 of every file whose size is the
// size of a moved one.

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {
// Files are spread over this many subfolders by index modulo 40. For example, file 1041 goes to
// "Ordner 1".
constexpr int kFolders = 40;

// The index is zero-padded to five digits and the year is 2000 plus the index modulo 25. For
// example, index 30 gives "Beleg 00030 vom Jahr 2005.txt".
QString fileName(int index)
{
    return QStringLiteral("Beleg %1 vom Jahr %2.txt").arg(index, 5, 10, QLatin1Char('0')).arg(2000 + index % 25);
}

// Returns an empty array when the file cannot be opened, so a missing error file prints as empty
// text.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files: sizes between 1 and 9 KB, so several files share each size.
void makeFiles(const QString& folder, int count, int first, bench::Random& random)
{
    // Indexes run from first, so the two calls in main give distinct names. Each content starts
    // with its index, so no two files are equal even when their sizes match.
    for (int i = 0; i < count; ++i) {
        const QString sub = folder + QStringLiteral("Ordner %1/").arg((first + i) % kFolders);
        QDir().mkpath(sub);
        QFile file(sub + fileName(first + i));
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write a file");
        // With 20,000 files over about 8,000 possible sizes, each size is shared by about two or
        // three files. That is what makes the baseline hash more files than were moved.
        const int size = random.between(1000, 9000);
        QByteArray content = QByteArray::number(first + i) + ' ';
        while (content.size() < size)
            content += char('a' + random.below(26));
        content.truncate(size);
        file.write(content);
    }
}

// The least work: every file's size by a walk with stat, the digest of every file of a wanted size.
bench::Run baseline(const QString& folder, const QSet<qint64>& sizes)
{
    // Both wall time and this process's processor time are measured, to compare with the command's
    // own run.
    const std::clock_t cpu = std::clock();
    QElapsedTimer timer;
    timer.start();
    QList<QString> wanted;
    // Only sizes from the directory walk are read here. Files are opened only when their size is
    // one of the moved files' sizes.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.toStdString())) {
        if (entry.is_regular_file() && sizes.contains(qint64(entry.file_size())))
            wanted << QString::fromStdString(entry.path().string());
    }
    QByteArray all;
    for (const QString& path : wanted) {
        QFile file(path);
        // A file that cannot be opened is skipped rather than ending the run.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        all += hash.result();
    }
    bench::print(QStringLiteral("  (baseline: %1 files hashed)\n").arg(wanted.size()));
    return {timer.nsecsElapsed() / 1e9, double(std::clock() - cpu) / CLOCKS_PER_SEC, 0, 0, -1};
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Options defaults;
    // By default there are 20,000 files and 3 turns.
    defaults.rows = 20000;
    defaults.runs = 3;
    const std::optional<bench::Options> options = bench::parseOptions(argc, argv, defaults);
    if (!options) {
        std::fprintf(stderr, "usage: bench_relink [--rows FILES] [--runs N] [--keep]\n");
        return 1;
    }
    const int total = options->rows;
    // One file in twenty counts as moved, and at least one. For example, 20,000 gives 1,000 and 10
    // gives 1.
    const int moved = std::max(1, total / 20);
    const auto work = bench::makeWorkFolder(QStringLiteral("bench_relink"), options->keep);
    if (!work)
        return 1;
    const QString folder = work->path() + QLatin1Char('/');
    const QString cli = QDir(bench::programFolder()).absolutePath() + QStringLiteral("/doxarel-cli");
    const QString settings = folder + QStringLiteral("settings");
    const QString errors = folder + QStringLiteral("cli.err");
    // Every command uses the private settings folder and writes its errors to cli.err. Any
    // non-zero exit prints those errors and ends the benchmark with status 1.
    const auto run = [&](const QStringList& args) {
        const bench::Run result
            = bench::runCommand(QStringList{cli, QStringLiteral("--config-dir"), settings} + args, errors, false);
        if (result.exitCode != 0) {
            bench::print(QStringLiteral("doxarel-cli %1 failed:\n%2\n")
                             .arg(args.join(QLatin1Char(' ')), QString::fromUtf8(readAll(errors))));
            std::exit(1);
        }
        return result;
    };
    bench::Random random(37);
    const QString before = folder + QStringLiteral("vorher/");
    const QString search = folder + QStringLiteral("suche/");
    bench::print(QStringLiteral("Making %1 documented files and %2 others ...\n").arg(moved).arg(total - moved));
    // The documented files take indexes 0 to moved-1 outside the search tree. The others take the
    // indexes after them inside "suche/andere".
    makeFiles(before, moved, 0, random);
    makeFiles(search + QStringLiteral("andere/"), total - moved, moved, random);
    const QString templateArchive = folder + QStringLiteral("Vorlage.dva");
    // Index mode 1 is set before the template archive is created and filled.
    run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("FtiCreateMode"), QStringLiteral("1")});
    run({QStringLiteral("create"), templateArchive});
    // The import is done once into the template, so each turn starts from an identical copy.
    run({QStringLiteral("import"), templateArchive, QStringLiteral("--recursive"), QStringLiteral("--allow-duplicates"),
        before});
    // The documented files move into the searched tree, renamed.
    QSet<qint64> sizes;
    QDir().mkpath(search + QStringLiteral("verschoben"));
    // Moving the whole folder into the search tree leaves every path recorded in the archive
    // pointing nowhere.
    if (!QDir().rename(before, search + QStringLiteral("verschoben/neu")))
        return 1;
    // Sizes are taken after the move from the new place, and the baseline searches for exactly
    // these.
    for (const auto& entry :
        std::filesystem::recursive_directory_iterator((search + QStringLiteral("verschoben")).toStdString()))
        if (entry.is_regular_file())
            sizes.insert(qint64(entry.file_size()));

    bench::Measure relink{QStringLiteral("maintain --relink"), {}, {}};
    bench::Measure least{QStringLiteral("walk + hash of equal sizes"), {}, {}};
    // Each turn copies the template afresh, because relinking changes the archive. The baseline
    // runs just before the command, on the same tree.
    for (int turn = 0; turn < options->runs; ++turn) {
        const QString archive = folder + QStringLiteral("A%1.dva").arg(turn);
        QFile::copy(templateArchive, archive);
        least.runs.push_back(baseline(search, sizes));
        bench::Run result = run({QStringLiteral("maintain"), archive, QStringLiteral("--relink"), search});
        relink.runs.push_back(result);
        const QString out = QString::fromUtf8(readAll(errors));
        // The turn counts only if the command's error output reports exactly the number of moved
        // files as found again.
        if (!out.contains(QStringLiteral("%1 Dateien wurden wiedergefunden").arg(moved))) {
            bench::print(QStringLiteral("not all re-linked:\n%1\n").arg(out));
            return 1;
        }
    }
    bench::printMeasures({least, relink}, 28);
    // Ratio of the median wall times: with a command median of 3 s and a baseline median of 2 s it
    // is 1.5, below the limit 2.0. The exit status is 0 only then.
    const double ratio = relink.median() / least.median();
    bench::print(QStringLiteral("processor time: %1 x the baseline's\n")
                     .arg(relink.median(&bench::Run::cpuSeconds) / least.median(&bench::Run::cpuSeconds), 0, 'f', 2));
    bench::print(QStringLiteral("\n%1 of %2 files re-linked among %3: %4 x the baseline (limit 2): %5\n")
                     .arg(moved)
                     .arg(moved)
                     .arg(total)
                     .arg(ratio, 0, 'f', 2)
                     .arg(bench::verdict(ratio < 2.0)));
    return ratio < 2.0 ? 0 : 1;
}
