// bench_import: "doxarel-cli import --recursive" of a folder of about 5,000 files (index mode 1), against
// the same number of plain INSERT statements in one transaction plus a stat of each file, in the same
// run. The folder is generated (long, odd names in sub-folders, fixed seed) unless --corpus names one.
// With --index-files: index mode 2 (the words of the files too), the import until its index is done
// against "doxarel-cli index --rebuild" of the archive it made, in turns.
// With --refresh: "doxarel-cli index --refresh" after 1,000 files of documents (--files) changed, in
// an archive of 100,000 documents (--documents) with the index of their fields, against the import
// of those files into the same archive (index mode 2), in turns.
// With --server ADDRESS ("postgresql://host:port", no database): the import of the folder also
// into a new archive on that server, in the same turns, against the import into the file (target:
// within twice the file's time).

#include "BenchSupport.h"
#include "archive/FileHashes.h"
#include "platform/Errors.h"
#include "platform/db/SqlConnection.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/stat.h>

#include <ctime>
#include <optional>

namespace {
// Wall-time limit for the plain import, compared with <= against the median import divided by the
// median INSERT-and-stat baseline. For example, 1.2 s against 0.5 s gives 2.4, which passes.
constexpr double kTargetRatio = 3.0;
constexpr double kIndexFilesTargetRatio = 1.0;
// Checked with a strict <, unlike the other limits. A refresh of 3.0 s against an import of 2.0 s
// gives 1.5 and passes.
constexpr double kRefreshTargetRatio = 2.0;
// Median server import divided by the median file import in the same turns, checked with <=.
constexpr double kServerTargetRatio = 2.0;
constexpr double kFingerprintTargetShare = 0.1; // the files' SHA-256 against the import's processor time

// The processor time of one SHA-256 fingerprint of each file, read from the page cache as the index thread
// reads it right after the import.
double fingerprintCpuSeconds(const QStringList& paths)
{
    // std::clock counts only this process's processor time, so time spent waiting on the disk does
    // not enter the share.
    const std::clock_t start = std::clock();
    for (const QString& path : paths)
        FileHashes::compute(path);
    // Dividing by CLOCKS_PER_SEC turns clock ticks into seconds.
    return double(std::clock() - start) / CLOCKS_PER_SEC;
}

// Names such as "Rechnung Müller & Söhne #0815 [Entwurf] (Kopie 2) ~ß~ {alt} ;, 0042.pdf".
void makeCorpus(const QString& folder, int files)
{
    // A fixed seed gives the same names on every run, so generated corpora and their timings can
    // be compared between runs.
    QRandomGenerator random(4711);
    // There are exactly 16 entries to match random.bounded(16) below. Adding or removing a word
    // needs that bound changed too.
    static const char* words[] = {"Rechnung", "Müller & Söhne", "Angebot", "#0815", "[Entwurf]", "(Kopie 2)", "~ß~",
        "{alt}", ";,", "Öztürk", "Straße", "100 %", "'zitiert'", "\"Anführung\"", "a+b=c", "Ünïcödé"};
    // There are eight extensions, picked by i % 8, so they repeat evenly through the files.
    static const char* extensions[] = {".pdf", ".txt", ".odt", ".png", ".html", ".csv", ".jpg", ".xml"};
    for (int i = 0; i < files; ++i) {
        // For example, i = 40 gives "Kunde 3/2004 Ablage" (40 % 37 = 3, 40 % 9 = 4). Because 37
        // and 9 share no factor, the files spread over 333 distinct sub-folders.
        const QString sub = QStringLiteral("Kunde %1/%2 Ablage").arg(i % 37).arg(2000 + i % 9);
        QString name;
        // Five random words are added, each followed by a space. Repeats are allowed, so names may
        // share words.
        for (int w = 0; w < 5; ++w)
            name += QString::fromUtf8(words[random.bounded(16)]) + QLatin1Char(' ');
        // The zero-padded index keeps every name unique even when the random words repeat. For
        // example, i = 42 ends in "0042.odt".
        name += QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')) + QLatin1String(extensions[i % 8]);
        // mkpath creates both folder levels and also succeeds when they already exist, which
        // happens for most files.
        QDir().mkpath(folder + sub);
        QFile file(folder + sub + QLatin1Char('/') + name);
        // The DxError goes up to main, which prints the message and returns 1.
        if (!file.open(QIODevice::WriteOnly))
            throw DxError(QStringLiteral("cannot write %1").arg(file.fileName()));
        // Every file gets the same tiny content, so the load comes from the count and the names,
        // not from reading data.
        file.write("Inhalt\n");
    }
}

// Collects the regular files below a folder, recursing into sub-folders. Its count is the number
// of keys each import must report.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    // QDir::Files leaves out folders, so only the files themselves are counted and inserted.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // Sorting fixes the order, so plainInserts gives each path the same DOCID (its position + 1)
    // in every turn.
    files.sort();
    return files;
}

// Text files of about 300 words each from a vocabulary of 20,000, the same on every run; the
// generation names another set of words for the files' changed contents.
void writeTextFiles(const QString& folder, int files, int generation)
{
    QDir().mkpath(folder);
    // The seed depends on the generation. The same generation always rebuilds the same vocabulary
    // and texts, and a different one gives other words.
    bench::Random random(quint64(4711 + generation));
    auto word = [&random] {
        QString w;
        const int length = random.between(4, 11);
        for (int i = 0; i < length; ++i)
            w += QChar(u'a' + random.below(26));
        return w;
    };
    // The vocabulary is drawn first and the texts are then drawn from it. The texts therefore
    // repeat words, as an index of real files would see.
    QStringList vocabulary;
    for (int i = 0; i < 20000; ++i)
        vocabulary << word();
    for (int i = 0; i < files; ++i) {
        QString text;
        // Each file has 300 words, and every twelfth one ends a line (w = 11, 23, …, 299). That
        // gives 25 lines, the last ending in a newline.
        for (int w = 0; w < 300; ++w)
            text += vocabulary[random.below(int(vocabulary.size()))]
                + (w % 12 == 11 ? QLatin1Char('\n') : QLatin1Char(' '));
        // The names do not depend on the generation, so a later generation overwrites the same
        // files in place, for example "Akte 0042.txt".
        QFile file(folder + QStringLiteral("Akte %1.txt").arg(i, 4, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly))
            throw DxError(QStringLiteral("cannot write %1").arg(file.fileName()));
        file.write(text.toUtf8());
        file.close();
        // A changed file is newer than the time the index keeps for it.
        file.setFileTime(QDateTime::currentDateTime().addSecs(generation * 120), QFileDevice::FileModificationTime);
    }
}

// The import of the changed files' documents against the refresh after they changed, in turns,
// each on a fresh copy of an archive of `documents` documents whose fields are indexed.
int refreshBenchmark(const QString& folder, const QString& program, int files, int documents, int runs)
{
    // The doxarel-cli in the program folder is the one measured.
    const QString cli = program + QStringLiteral("doxarel-cli");
    // Every call gets this folder as --config-dir, so the FtiCreateMode set here is the mode the
    // later import, rebuild and refresh run with.
    const QString settings = folder + QStringLiteral("settings");
    // Runs doxarel-cli and sends its error output to NAME.err in the work folder. Any non-zero
    // exit throws with that file's path. countLines makes runCommand count output lines, which is
    // used for the import's keys.
    auto run = [&](const QStringList& arguments, const QString& name, bool countLines) {
        const bench::Run measured
            = bench::runCommand(QStringList{cli, QStringLiteral("--config-dir"), settings} + arguments,
                folder + name + QStringLiteral(".err"), countLines);
        if (measured.exitCode != 0)
            throw DxError(QStringLiteral("doxarel-cli %1 failed (see %2)")
                              .arg(arguments.join(QLatin1Char(' ')), folder + name + QStringLiteral(".err")));
        return measured;
    };
    // The base archive is built once. Each turn copies it, so every turn starts from the same
    // documents and index.
    const QString base = folder + QStringLiteral("base.dva");
    bench::print(
        QStringLiteral("Making an archive of %1 documents and the index of their fields ...\n").arg(documents));
    if (!bench::makeArchiveInChild(program + QStringLiteral("Default.mdb"), base, documents))
        throw DxError(QStringLiteral("cannot make the archive"));
    // The order matters. The base is rebuilt under mode 1, so it holds the index of the fields
    // only. Mode 2 is then set for the imports and refreshes in the turns.
    run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("FtiCreateMode"), QStringLiteral("1")},
        QStringLiteral("config"), false);
    run({QStringLiteral("--yes"), QStringLiteral("index"), base, QStringLiteral("--rebuild")},
        QStringLiteral("rebuild"), false);
    run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("FtiCreateMode"), QStringLiteral("2")},
        QStringLiteral("config"), false);
    {
        // The inner block closes this connection before the archive is copied and opened by
        // doxarel-cli.
        SqlConnection db;
        db.open(base);
        bench::print(QStringLiteral("%1 documents, %2 index rows\n\n")
                         .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT")).toLongLong())
                         .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWID")).toLongLong()));
    }
    // The text files are rewritten in this folder in every turn.
    const QString corpus = folder + QStringLiteral("akten/");
    // The label goes first, then an empty command, since runs here go through the run lambda, and
    // an empty list of runs.
    bench::Measure import{QStringLiteral("doxarel-cli import (%1 files)").arg(files), {}, {}};
    bench::Measure refresh{QStringLiteral("doxarel-cli index --refresh"), {}, {}};
    // The loop makes runs + 1 passes. Pass 0 is run and checked but not recorded.
    for (int turn = 0; turn <= runs; ++turn) {
        // Each turn works on its own copy, which is deleted at the end of the turn.
        const QString target = folder + QStringLiteral("refresh%1.dva").arg(turn);
        if (!QFile::copy(base, target))
            throw DxError(QStringLiteral("cannot copy the archive"));
        // Generation 0 restores the original texts and times, because the previous turn left its
        // own generation in the folder.
        writeTextFiles(corpus, files, 0);
        // The import prints one key per document. Anything other than `files` keys throws.
        const bench::Run imported = run(
            {QStringLiteral("import"), target, corpus, QStringLiteral("--recursive")}, QStringLiteral("import"), true);
        if (imported.lines != files)
            throw DxError(QStringLiteral("doxarel-cli import gave %1 keys").arg(imported.lines));
        // Each query opens a new connection, so it sees what the last doxarel-cli call wrote.
        auto scalar = [&target](const QString& sql, const QVariantList& values) {
            SqlConnection db;
            db.open(target);
            return db.scalar(sql, values);
        };
        // The documents with DOCID above `documents` are counted as the imported ones. Their
        // latest index time, taken before the change, is the threshold the refresh must pass.
        const QVariant indexedAt
            = scalar(QStringLiteral("SELECT MAX(FTIUPDATE) FROM DOCUMENT WHERE DOCID > ?"), {documents});
        // Generation turn + 1 differs from 0, so every file gets new words and a modification time
        // turn + 1 times 120 s ahead.
        writeTextFiles(corpus, files, turn + 1);
        const bench::Run refreshed
            = run({QStringLiteral("index"), target, QStringLiteral("--refresh")}, QStringLiteral("refresh"), false);
        // Every changed document was indexed again.
        const qint64 fresh = scalar(
            QStringLiteral("SELECT COUNT(*) FROM DOCUMENT WHERE DOCID > ? AND FTIUPDATE > ?"), {documents, indexedAt})
                                 .toLongLong();
        // An exact match is required: a refresh that skips some changed documents, or indexes more
        // than the changed ones, throws.
        if (fresh != files)
            throw DxError(QStringLiteral("%1 of %2 changed documents were indexed again").arg(fresh).arg(files));
        // The -wal and -shm files that SQLite keeps next to the archive are removed too, so no
        // leftovers pile up in the work folder.
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-wal"));
        QFile::remove(target + QStringLiteral("-shm"));
        // The skip comes after the checks, so the warm-up turn must still succeed.
        if (turn == 0)
            continue; // the page cache warms up
        import.runs.push_back(imported);
        refresh.runs.push_back(refreshed);
    }
    bench::printMeasures({import, refresh}, 34);
    QStringList turns;
    // Each ratio pairs the refresh and import of the same turn, showing how much the turns vary
    // around the median ratio.
    for (size_t i = 0; i < import.runs.size(); ++i)
        turns << QString::number(refresh.runs[i].seconds / import.runs[i].seconds, 'f', 2);
    const double ratio = refresh.median() / import.median();
    bench::print(QStringLiteral("\ntime ratio refresh/import %1   target < %2   %3   (turns: %4)\n")
                     .arg(ratio, 0, 'f', 2)
                     .arg(kRefreshTargetRatio, 0, 'f', 1)
                     .arg(bench::verdict(ratio < kRefreshTargetRatio), turns.join(QStringLiteral(", "))));
    // The verdict is only printed. Missing the target still returns 0, and only a thrown DxError
    // leads main to return 1.
    return 0;
}

// Wall-clock and processor seconds of the baseline, kept apart from bench::Run because no child
// process is involved.
struct Seconds
{
    double wall = 0;
    double cpu = 0;
};

// One INSERT per file in one transaction, with a stat of the file first.
Seconds plainInserts(const QString& archive, const QStringList& files)
{
    SqlConnection db;
    db.open(archive);
    // The statement is prepared once, before timing starts, and then reset and rebound for each
    // file.
    auto insert = db.prepare(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, DOCNO, NAME, USERNAME, FILENAME, "
                                            "CREATEDATE, EDITDATE) VALUES (?,?,?,?,?,?,?,?)"));
    // The timers start after opening and preparing, so only the stats, the inserts and the commit
    // are timed.
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpu = std::clock();
    // All inserts share one transaction, committed after the loop, so the baseline does not pay
    // for a commit per row.
    SqlTransaction transaction(db);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        struct stat info;
        // Each file is stat-ed as the import has to, so the baseline includes that file-system
        // cost. A missing file throws.
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            throw DxError(QStringLiteral("cannot stat %1").arg(path));
        const QFileInfo name(path);
        insert->reset();
        // The eight values are DOCID i+1, the lower-case extension with its dot, the number as
        // text, the base name cut to 50 characters, a fixed user, the full path, and the
        // modification time twice. The time is in days (seconds / 86400) plus a fixed offset, so
        // st_mtime = 86400 gives 25570.0.
        const QVariant values[] = {qint64(i + 1), QLatin1Char('.') + name.suffix().toLower(), QString::number(i + 1),
            name.completeBaseName().left(50), QStringLiteral("bench"), path, double(info.st_mtime) / 86400.0 + 25569.0,
            double(info.st_mtime) / 86400.0 + 25569.0};
        // Bind positions start at 1, hence k + 1.
        for (int k = 0; k < 8; ++k)
            insert->bind(k + 1, values[k]);
        insert->step();
    }
    transaction.commit();
    // elapsed() is in milliseconds, hence the division by 1000.
    return {timer.elapsed() / 1000.0, double(std::clock() - cpu) / CLOCKS_PER_SEC};
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int files = 5000;
    int documents = 100000;
    int runs = 3;
    bool keep = false;
    bool indexFiles = false;
    bool refresh = false;
    QString corpus;
    QString server;
    // mid(1) drops the program name.
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Options that take a value need a following argument; otherwise they fall through to the
        // usage message. A value that is not a number makes toInt return 0.
        if (args[i] == QLatin1String("--files") && i + 1 < args.size())
            files = args[++i].toInt();
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = args[++i].toInt();
        else if (args[i] == QLatin1String("--corpus") && i + 1 < args.size())
            corpus = QDir(args[++i]).absolutePath() + QLatin1Char('/');
        else if (args[i] == QLatin1String("--keep"))
            keep = true;
        else if (args[i] == QLatin1String("--index-files"))
            indexFiles = true;
        else if (args[i] == QLatin1String("--refresh"))
            refresh = true;
        else if (args[i] == QLatin1String("--documents") && i + 1 < args.size())
            documents = args[++i].toInt();
        else if (args[i] == QLatin1String("--server") && i + 1 < args.size()) {
            server = args[++i];
            // Trailing slashes are stripped so that server + '/' + database has exactly one slash
            // before the database.
            while (server.endsWith(QLatin1Char('/')))
                server.chop(1);
        } else {
            std::fprintf(stderr,
                "usage: bench_import [--files N] [--runs N] [--corpus FOLDER] [--server postgresql://HOST:PORT] "
                "[--keep]\n"
                "       bench_import --index-files [--files N] [--runs N] [--corpus FOLDER] [--keep]\n"
                "       bench_import --refresh [--files N] [--documents N] [--runs N] [--keep]\n");
            return 1;
        }
    }
    // --server is refused with --refresh or --index-files, since only the plain import loop uses
    // it.
    if (!server.isEmpty() && (refresh || indexFiles)) {
        std::fprintf(stderr, "bench_import: --server measures the import of a folder only\n");
        return 1;
    }
    // The refresh uses 1,000 files by default. An explicit --files, found as an exact argument,
    // keeps its value.
    if (refresh && !args.contains(QLatin1String("--files")))
        files = 1000;
    // A null result means the work folder could not be made, so the benchmark gives up with 1.
    const auto work = bench::makeWorkFolder(QStringLiteral("bench_import"), keep);
    if (!work)
        return 1;
    const QString folder = work->path() + QLatin1Char('/');
    const QString program = QDir(bench::programFolder()).absolutePath() + QLatin1Char('/');
    const QString cli = program + QStringLiteral("doxarel-cli");
    const QString settings = folder + QStringLiteral("settings");
    // A DxError thrown in any mode ends up in the catch below, which prints it and returns 1.
    try {
        if (refresh)
            return refreshBenchmark(folder, program, files, documents, runs);
        // A corpus is generated only when --corpus named none.
        if (corpus.isEmpty()) {
            corpus = folder + QStringLiteral("corpus/");
            bench::print(QStringLiteral("Making %1 files with long, odd names in %2 ...\n").arg(files).arg(corpus));
            makeCorpus(corpus, files);
        }
        // The files are listed once. Every import must then report exactly this many keys.
        const QStringList paths = filesBelow(corpus);
        bench::print(QStringLiteral("%1 files in %2\n\n").arg(paths.size()).arg(corpus));
        // The index mode is set before any import: 2 with --index-files, otherwise 1.
        if (bench::runCommand(
                {cli, QStringLiteral("--config-dir"), settings, QStringLiteral("config"), QStringLiteral("set"),
                    QStringLiteral("FtiCreateMode"), indexFiles ? QStringLiteral("2") : QStringLiteral("1")},
                folder + QStringLiteral("config.err"), false)
                .exitCode
            != 0)
            throw DxError(QStringLiteral("doxarel-cli config set failed"));

        if (indexFiles) {
            // The import and the rebuild of what it made, in turns, so that both meet the same load.
            bench::Measure import{QStringLiteral("doxarel-cli import --recursive"), {}, {}};
            bench::Measure rebuild{QStringLiteral("doxarel-cli index --rebuild"), {}, {}};
            // As in the refresh, pass 0 warms up and is not recorded, so runs + 1 passes are made.
            for (int run = 0; run <= runs; ++run) {
                const QString target = folder + QStringLiteral("import%1.dva").arg(run);
                // Each turn imports into a fresh copy of Default.mdb, so no turn finds documents
                // from an earlier one.
                if (!QFile::copy(program + QStringLiteral("Default.mdb"), target))
                    throw DxError(QStringLiteral("cannot copy Default.mdb"));
                const bench::Run imported
                    = bench::runCommand({cli, QStringLiteral("--config-dir"), settings, QStringLiteral("import"),
                                            target, corpus, QStringLiteral("--recursive")},
                        folder + QStringLiteral("import.err"), true);
                if (imported.exitCode != 0 || imported.lines != paths.size())
                    throw DxError(QStringLiteral("doxarel-cli import gave %1 keys, exit code %2 (see %3)")
                                      .arg(imported.lines)
                                      .arg(imported.exitCode)
                                      .arg(folder + QStringLiteral("import.err")));
                // The rebuild runs on the archive this turn's import just filled, so both index
                // the same documents.
                const bench::Run rebuilt
                    = bench::runCommand({cli, QStringLiteral("--config-dir"), settings, QStringLiteral("--yes"),
                                            QStringLiteral("index"), target, QStringLiteral("--rebuild")},
                        folder + QStringLiteral("rebuild.err"), false);
                if (rebuilt.exitCode != 0)
                    throw DxError(QStringLiteral("doxarel-cli index --rebuild failed (see %1)")
                                      .arg(folder + QStringLiteral("rebuild.err")));
                if (run == 0)
                    continue; // the page cache warms up
                import.runs.push_back(imported);
                rebuild.runs.push_back(rebuilt);
            }
            bench::printMeasures({rebuild, import}, 34);
            QStringList turns;
            for (size_t i = 0; i < import.runs.size(); ++i)
                turns << QString::number(import.runs[i].seconds / rebuild.runs[i].seconds, 'f', 2);
            // For example, an import of 10 s against a rebuild of 12 s gives 0.83, which passes
            // the <= 1.0 limit.
            const double ratio = import.median() / rebuild.median();
            bench::print(QStringLiteral("\ntime ratio import/rebuild %1   target <= %2   %3   (turns: %4)\n")
                             .arg(ratio, 0, 'f', 2)
                             .arg(kIndexFilesTargetRatio, 0, 'f', 1)
                             .arg(bench::verdict(ratio <= kIndexFilesTargetRatio), turns.join(QStringLiteral(", "))));
            // The processor-time ratio is printed for information only and is not judged.
            bench::print(
                QStringLiteral("processor time ratio      %1   (for information)\n")
                    .arg(import.median(&bench::Run::cpuSeconds) / rebuild.median(&bench::Run::cpuSeconds), 0, 'f', 2));
            return 0;
        }

        std::vector<double> baseline;
        std::vector<double> baselineCpu;
        bench::Measure import{QStringLiteral("doxarel-cli import --recursive"), {}, {}};
        bench::Measure serverImport{QStringLiteral("the same into a server archive"), {}, {}};
        // A new archive on the server each turn, made from the template by the program and removed
        // after the turn; the import alone is timed.
        const auto importIntoServer = [&](int run) {
            // The process id and turn number give each turn its own database name, so turns and
            // simultaneous benchmark runs do not collide.
            const QString database = QStringLiteral("dxbench_import_%1_%2").arg(app.applicationPid()).arg(run);
            const bench::ServerDatabase made(server, database);
            const QString address = server + QLatin1Char('/') + database;
            // Filling the new database from the template is done before the timed import and is
            // not measured.
            if (bench::runCommand({cli, QStringLiteral("--config-dir"), settings, QStringLiteral("copy-archive"),
                                      program + QStringLiteral("Default.mdb"), address},
                    folder + QStringLiteral("copy.err"), false)
                    .exitCode
                != 0)
                throw DxError(QStringLiteral("doxarel-cli copy-archive failed (see %1)")
                                  .arg(folder + QStringLiteral("copy.err")));
            const bench::Run measured
                = bench::runCommand({cli, QStringLiteral("--config-dir"), settings, QStringLiteral("import"), address,
                                        corpus, QStringLiteral("--recursive")},
                    folder + QStringLiteral("server-import.err"), true);
            if (measured.exitCode != 0 || measured.lines != paths.size())
                throw DxError(QStringLiteral("doxarel-cli import into the server gave %1 keys, exit code %2 (see %3)")
                                  .arg(measured.lines)
                                  .arg(measured.exitCode)
                                  .arg(folder + QStringLiteral("server-import.err")));
            return measured;
        };
        for (int run = 0; run <= runs; ++run) {
            const QString plain = folder + QStringLiteral("plain%1.dva").arg(run);
            const QString target = folder + QStringLiteral("import%1.dva").arg(run);
            // The baseline and the import get separate copies, so neither sees the other's rows.
            if (!QFile::copy(program + QStringLiteral("Default.mdb"), plain)
                || !QFile::copy(program + QStringLiteral("Default.mdb"), target))
                throw DxError(QStringLiteral("cannot copy Default.mdb"));
            // In each turn the baseline runs first, then the file import, then the server import
            // if any, so all three meet the same load.
            const Seconds seconds = plainInserts(plain, paths);
            const QStringList command = {cli, QStringLiteral("--config-dir"), settings, QStringLiteral("import"),
                target, corpus, QStringLiteral("--recursive")};
            const bench::Run measured = bench::runCommand(command, folder + QStringLiteral("import.err"), true);
            if (measured.exitCode != 0 || measured.lines != paths.size())
                throw DxError(QStringLiteral("doxarel-cli import gave %1 keys, exit code %2 (see %3)")
                                  .arg(measured.lines)
                                  .arg(measured.exitCode)
                                  .arg(folder + QStringLiteral("import.err")));
            // Without --server no server import is run and nothing is added to serverImport.
            const std::optional<bench::Run> onServer
                = server.isEmpty() ? std::nullopt : std::optional<bench::Run>(importIntoServer(run));
            if (run == 0)
                continue; // the page cache warms up
            baseline.push_back(seconds.wall);
            baselineCpu.push_back(seconds.cpu);
            import.runs.push_back(measured);
            if (onServer)
                serverImport.runs.push_back(*onServer);
        }
        // Both medians are taken over the `runs` recorded turns, the warm-up excluded.
        const double base = bench::median(baseline);
        const double baseCpu = bench::median(baselineCpu);
        const double ratio = import.median() / base;
        const double cpuRatio = import.median(&bench::Run::cpuSeconds) / baseCpu;
        bench::print(QStringLiteral("%1 %2 s (median of %3, processor %4 s)\n")
                         .arg(QStringLiteral("INSERT + stat, one transaction").leftJustified(34))
                         .arg(base, 0, 'f', 3)
                         .arg(runs)
                         .arg(baseCpu, 0, 'f', 3));
        bench::print(QStringLiteral("%1 %2 s (median; best %3 s, processor %4 s, peak %5 MB)\n")
                         .arg(import.label.leftJustified(34))
                         .arg(import.median(), 0, 'f', 3)
                         .arg(import.best(), 0, 'f', 3)
                         .arg(import.median(&bench::Run::cpuSeconds), 0, 'f', 3)
                         .arg(import.peakMb(), 0, 'f', 1));
        bench::print(QStringLiteral("\ntime ratio import/baseline %1   target <= %2   %3\n")
                         .arg(ratio, 0, 'f', 2)
                         .arg(kTargetRatio, 0, 'f', 1)
                         .arg(bench::verdict(ratio <= kTargetRatio)));
        bench::print(QStringLiteral("processor time ratio       %1   (for information; the import's includes the "
                                    "index thread and the start of doxarel-cli)\n")
                         .arg(cpuRatio, 0, 'f', 2));
        // The import's index thread fingerprints every file; that work is at most what hashing them alone costs.
        const double hashing = fingerprintCpuSeconds(paths);
        // Hashing runs once, after all turns, and is divided by the import's median processor
        // time. For example, 0.3 s against 4 s gives 0.075.
        const double share = hashing / import.median(&bench::Run::cpuSeconds);
        bench::print(QStringLiteral("fingerprints / import, processor time %1 (%2 s)   target <= %3   %4\n")
                         .arg(share, 0, 'f', 3)
                         .arg(hashing, 0, 'f', 3)
                         .arg(kFingerprintTargetShare, 0, 'f', 1)
                         .arg(bench::verdict(share <= kFingerprintTargetShare)));
        if (!server.isEmpty()) {
            // Both medians come from the same turns. For example, 3 s on the server against 2 s in
            // the file gives 1.5, within the limit of 2.0.
            const double serverRatio = serverImport.median() / import.median();
            bench::print(QStringLiteral("\n%1 %2 s (median; best %3 s, processor %4 s, peak %5 MB)\n")
                             .arg(serverImport.label.leftJustified(34))
                             .arg(serverImport.median(), 0, 'f', 3)
                             .arg(serverImport.best(), 0, 'f', 3)
                             .arg(serverImport.median(&bench::Run::cpuSeconds), 0, 'f', 3)
                             .arg(serverImport.peakMb(), 0, 'f', 1));
            bench::print(QStringLiteral("time ratio server/file     %1   target <= %2   %3\n")
                             .arg(serverRatio, 0, 'f', 2)
                             .arg(kServerTargetRatio, 0, 'f', 1)
                             .arg(bench::verdict(serverRatio <= kServerTargetRatio)));
        }
    } catch (const DxError& error) {
        // The message goes to stderr and the exit code is 1. The work folder is handled by the
        // object from makeWorkFolder when main returns.
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
