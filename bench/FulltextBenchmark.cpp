// bench_fulltext: how fast the full-text index of index mode 2 is built and searched, measured
// against an SQLite FTS5 index of the same text in the same run.
//
//   bench_fulltext <corpus folder> [--runs N] [--file-turns N] [--keep]
//   bench_fulltext --generate [FILES] [--runs N] [--file-turns N] [--keep]
//
// The corpus is a folder of documents as it lies on disk (scripts/make-fulltext-corpus.sh makes one
// from Debian documentation packages), or one the benchmark writes itself (--generate: 5,000 text
// and HTML files of made-up German text, with long and odd names); every file below it whose
// extension the index reads by default is a document. In a temporary home the benchmark makes two
// archives with one catalogue entry per document and measures:
//
//   (a) RebuildIndex in index mode 2 over the entries that point at the corpus files, end to end;
//   extraction: the text of every file, one after the other, through the same converters
//       (TFtiWords::ReadFileText), written to text files;
//   (b) RebuildIndex in index mode 2 over the entries of the second archive, which point at those
//       text files: the same index without the conversions;
//   (c) an FTS5 table filled with the same text files in one transaction;
//   (d) extraction followed by (c);
//   (b) and (c) run three times in turns, each on a fresh archive or database, and their medians count;
//   (a) and the extraction run --file-turns times (by default 3 on a generated corpus, 1 on a folder,
//   where a turn takes minutes);
//   prefix searches of one and two words: WordsToCondition ("AND") on the index of (a) against
//       the FTS5 queries '"w"*' and '"w1"* AND "w2"*' on the table of (c);
//   ranking: for each two-word search the first 10 results ranked by relevance (TFtiSearch, then
//       their rows) against the first 10 in catalogue order (WordsToCondition, then the first rows
//       of its condition), and the ranked ones with the passages of those 10 documents;
//   Recoll (recollindex over the corpus folder) when it is installed, for the desktop search a
//       user would otherwise pick: time, memory and the size of its index next to those of (a).
//
// With --server ADDRESS ("postgresql://host:port", no database) every archive of (a) and (b) is
// also copied, before its rebuild, to a database on that server ("doxarel-cli copy-archive"), the
// same rebuild runs there in the same turn, and the searches run on the server's index of (a) as
// well: each server figure is compared with the file's (target: within twice the file's).

#include "BenchSupport.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "archive/FileHashes.h"
#include "fulltext/FtiRanking.h"
#include "fulltext/FtiSearch.h"
#include "fulltext/FtiThread.h"
#include "fulltext/FtiWords.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"
#include "settings/ProgramSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {
using bench::median;
using bench::print;
using bench::verdict;

constexpr double kTargetFilesRatio = 0.6; // (a) / (d), with two cores or more
constexpr double kTargetBuildRatio = 1.0; // (b) / (c)
constexpr double kTargetRankingRatio = 2.0; // the first 10 ranked results / unranked
constexpr int kDefaultRuns = 5; // timed runs of each search
constexpr int kSearches = 40; // of each kind
constexpr int kDefaultGeneratedFiles = 5000;
constexpr int kTextTurns = 3; // of (b) and (c)
constexpr double kTargetServerRatio = 2.0; // a server figure against the file's
constexpr double kTargetFingerprintShare = 0.1; // the files' SHA-256 against the processor time of (a)

double seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Processor time of this process (all its threads) and of its ended children (the converters).
double cpuSeconds()
{
    auto total = [](int who) {
        rusage usage{};
        getrusage(who, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    return total(RUSAGE_SELF) + total(RUSAGE_CHILDREN);
}

struct Document
{
    QString path; // the corpus file
    QString text; // its extracted text file
    qint64 bytes = 0;
};

// The processor time of one SHA-256 fingerprint of every corpus file, taken as the reading threads of the
// rebuild take it (the file read again right after its words, so from the page cache).
double fingerprintCpuSeconds(const std::vector<Document>& documents)
{
    const double start = cpuSeconds();
    for (const Document& document : documents)
        FileHashes::compute(document.path);
    return cpuSeconds() - start;
}

// Every file below the folder whose extension the index reads by default, sorted by path.
std::vector<Document> corpusFiles(const QString& folder)
{
    const QString types = ProgramSettings::kDefaultFtiFileTypes;
    QStringList paths;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString suffix = QFileInfo(path).suffix();
        if (!suffix.isEmpty() && types.contains(QLatin1Char('.') + suffix + QLatin1Char('.')))
            paths << path;
    }
    std::sort(paths.begin(), paths.end());
    std::vector<Document> documents;
    for (const QString& path : paths)
        documents.push_back({path, QString(), QFileInfo(path).size()});
    return documents;
}

// --- the generated corpus --------------------------------------------------------------------

const char* const kSyllables[] = {"ber", "gen", "haus", "stra", "ße", "ung", "lich", "keit", "schaft", "mü", "ver",
    "an", "ein", "über", "zu", "sam", "ten", "der", "wal", "tung", "prü", "fung", "bau", "grup", "pe", "zeit", "raum",
    "ord", "nung", "kon", "trol", "le", "ä", "rung", "schluss", "sel", "wort", "la", "ge", "bü", "ro", "stel", "lung",
    "trag", "än", "de", "rech", "lie", "fe", "rant", "kün", "di", "gung", "woh", "gar", "mie", "te", "steu", "er", "be",
    "scheid", "öl", "hei", "zung", "fuß", "bo", "den", "grö", "tür", "schlüs", "kreis", "amt", "mel", "dung", "ab",
    "rech", "wa", "ren", "ein", "gang", "aus", "nah", "me", "wirt", "schaft", "prä", "sen", "ta", "tion"};
const char* const kSubjects[] = {"Protokoll der Sitzung über die Änderung der Geschäftsordnung",
    "Angebot für die Wartung der Heizungsanlage im Verwaltungsgebäude", "Rechnung über Büroausstattung & Zubehör",
    "Korrespondenz mit der Stadtverwaltung wegen Straßenreinigung",
    "Vertrag über die Lieferung von Softwarelizenzen (Entwurf)", "Mängelrüge – Fußbodenbelag im 2. Obergeschoss",
    "Bescheid des Finanzamts zur Umsatzsteuer-Voranmeldung", "Bestellung #4711; Druckerpatronen 'schwarz'",
    "Kündigung des Mietvertrags [Lager Süd] {vorläufig}", "Übersicht 100% Kostenstellen, Quartal ⅓ ✓",
    "Notiz zum Telefonat mit Frau Dr. Brückner — Rückruf erbeten 📞"};

// A made-up German word, the same for a rank on every run.
QString generatedWord(quint64 rank)
{
    bench::Random random(rank * 7919 + 17);
    const int syllables = 2 + int(rank % 3);
    QString word;
    for (int i = 0; i < syllables; ++i)
        word += random.pick(kSyllables);
    if (random.chance(35))
        word[0] = word[0].toUpper();
    return word;
}

// Words of ranks spread as in natural text: rank r comes about 1/r as often as rank 1.
QString generatedText(bench::Random& random, int bytes, bool html)
{
    constexpr double kVocabulary = 400000.0;
    QString text;
    if (html)
        text += QStringLiteral("<html><head><title>Vorgang</title></head><body>\n");
    while (text.size() < bytes) {
        text += html ? QStringLiteral("<p>") : QString();
        const int words = random.between(30, 120);
        for (int i = 0; i < words; ++i) {
            const double u = double(random.next() >> 11) / double(1ULL << 53);
            const quint64 rank = quint64(std::exp(u * std::log(kVocabulary)));
            QString word = generatedWord(rank);
            if (html && random.chance(2))
                word = QStringLiteral("Gr&ouml;&szlig;e");
            text += word;
            text += random.chance(8) ? QStringLiteral(", ")
                : random.chance(5)   ? QStringLiteral(" %1 ").arg(random.below(3000))
                                     : QStringLiteral(" ");
        }
        text += html ? QStringLiteral("</p>\n") : QStringLiteral(".\n\n");
    }
    if (html)
        text += QStringLiteral("</body></html>\n");
    return text;
}

// Writes the corpus of --generate: text and HTML files in folders, with names well beyond the width
// of the catalogue's name field and every character a file name may hold.
void generateCorpus(const QString& folder, int files)
{
    bench::Random random(4242);
    QStringList folders;
    for (int i = 0; i < 40; ++i)
        folders << QStringLiteral("Abteilung %1 – Vorgänge des Geschäftsjahres %2")
                       .arg(generatedWord(quint64(i) + 3))
                       .arg(2015 + i % 12);
    for (int i = 0; i < files; ++i) {
        const QString subject = random.pick(kSubjects);
        const int kind = random.below(10);
        const QString suffix = kind < 7 ? QStringLiteral(".txt")
            : kind < 9                  ? QStringLiteral(".html")
                                        : QStringLiteral(".htm");
        const QString name = QStringLiteral("%1  (Fassung vom %2.%3.%4) Nr. %5%6")
                                 .arg(subject)
                                 .arg(random.between(1, 28), 2, 10, QLatin1Char('0'))
                                 .arg(random.between(1, 12), 2, 10, QLatin1Char('0'))
                                 .arg(random.between(2015, 2026))
                                 .arg(i, 5, 10, QLatin1Char('0'))
                                 .arg(suffix);
        QString path = folder + QLatin1Char('/') + folders[random.below(int(folders.size()))];
        if (random.chance(30))
            path += QStringLiteral("/Unterlagen für die Ablage & Prüfung");
        QDir().mkpath(path);
        path += QLatin1Char('/') + name;
        const bool html = suffix != QLatin1String(".txt");
        const QByteArray text = generatedText(random, random.between(1500, 10000), html).toUtf8();
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            throw IoError(QStringLiteral("cannot write %1").arg(path));
    }
}

// The catalogue's fields of an archive, for cutting the texts the benchmark derives from a file to
// their width as the import does.
class CatalogueFields
{
public:
    explicit CatalogueFields(SqlConnection& db)
        : m_fields(&db)
    {
        m_fields.setSql(QStringLiteral("SELECT * FROM DOCUMENT WHERE DOCID = 0"));
        m_fields.open();
    }
    QString fit(const QString& field, const QString& text) const
    {
        return DocumentRecords::FitToField(m_fields, field, text);
    }

private:
    SqlRecordSet m_fields;
};

// Leaves out the documents whose path does not fit into the catalogue's file name field (the
// import refuses them as well); answers how many.
int dropPathsTooLong(const QString& templ, std::vector<Document>& documents)
{
    SqlConnection db;
    db.openReadOnly(templ);
    const CatalogueFields fields(db);
    const auto tooLong
        = [&](const Document& document) { return fields.fit(DocColumn::FileName, document.path) != document.path; };
    const auto end = std::remove_if(documents.begin(), documents.end(), tooLong);
    const int dropped = int(documents.end() - end);
    documents.erase(end, documents.end());
    return dropped;
}

// A copy of the template with one catalogue entry per document: name and project from the corpus
// file, cut to their fields' width, the file name taken from pick.
void makeArchive(const QString& templ, const QString& path, const std::vector<Document>& documents,
    const QString& corpus, QString Document::*pick)
{
    if (!QFile::copy(templ, path))
        throw IoError(QStringLiteral("cannot copy %1 to %2").arg(templ, path));
    SqlConnection db;
    db.open(path);
    const CatalogueFields fields(db);
    SqlTransaction transaction(db);
    db.execute(QStringLiteral("DELETE FROM DOCUMENT"));
    auto insert = db.prepare(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, DOCNO, NAME, PROJECT, CATEGORY, "
                                            "STATE, USERNAME, FILENAME, FAVORITE) VALUES (?,?,?,?,?,?,?,?,?,?)"));
    qint64 key = 0;
    for (const Document& document : documents) {
        ++key;
        const QFileInfo info(document.path);
        const QString relative = QDir(corpus).relativeFilePath(info.path());
        const QString type = fields.fit(DocColumn::ApplName, QLatin1Char('.') + info.suffix().toLower());
        const QString project = QString(relative).replace(QLatin1Char('/'), QLatin1Char('\\'));
        const QVariant values[] = {key, type, QString::number(key),
            fields.fit(DocColumn::Name, info.completeBaseName()), fields.fit(DocColumn::Project, project), QVariant(),
            QVariant(), QStringLiteral("bench"), document.*pick, QStringLiteral("F")};
        insert->reset();
        for (int k = 0; k < 10; ++k)
            insert->bind(k + 1, values[k]);
        insert->step();
    }
    insert.reset();
    transaction.commit();
}

struct IndexFigures
{
    double seconds = 0;
    qint64 entries = 0; // FTIWID rows
    qint64 words = 0; // FTIWORD rows
};

// Opens the archive as the program does and rebuilds its index in mode 2.
IndexFigures rebuild(ProgramCore& core, const QString& archive)
{
    core.openArchive(archive);
    core.dm().Settings.Cfg.FtiCreateMode = 2;
    const auto start = std::chrono::steady_clock::now();
    core.fulltext().RebuildIndex(core.dm().AdoQueryDoc);
    IndexFigures figures;
    figures.seconds = seconds(start);
    SqlConnection& db = core.dm().AdoConnectDoc;
    figures.entries = db.scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWID")).toLongLong();
    figures.words = db.scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWORD")).toLongLong();
    return figures;
}

// The text of every document through the program's converters, one after the other, each
// written to a text file (pieces separated by a line break).
double extract(const TFtiWords& words, std::vector<Document>& documents, const QString& folder, qint64& textBytes)
{
    QDir().mkpath(folder);
    textBytes = 0;
    const auto start = std::chrono::steady_clock::now();
    int n = 0;
    for (Document& document : documents) {
        QByteArray text;
        words.ReadFileText(document.path, 0, [&](const QString& piece) {
            if (!text.isEmpty())
                text += '\n';
            text += piece.toUtf8();
        });
        document.text = folder + QStringLiteral("/%1.txt").arg(++n, 5, 10, QLatin1Char('0'));
        QFile out(document.text);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            throw IoError(QStringLiteral("cannot write %1").arg(document.text));
        textBytes += text.size();
    }
    return seconds(start);
}

// SQLite itself, without the program's connection class: the baseline.
class Fts5
{
public:
    explicit Fts5(const QString& path)
    {
        if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) != SQLITE_OK)
            fail("open");
        run("PRAGMA journal_mode=WAL");
        run("PRAGMA synchronous=NORMAL");
        run("CREATE VIRTUAL TABLE fts USING fts5(body)");
    }
    ~Fts5()
    {
        sqlite3_finalize(m_query);
        sqlite3_close(m_db);
    }
    Fts5(const Fts5&) = delete;
    Fts5& operator=(const Fts5&) = delete;

    // Reads every text file and inserts it under its document key, in one transaction.
    double build(const std::vector<Document>& documents)
    {
        const auto start = std::chrono::steady_clock::now();
        run("BEGIN");
        sqlite3_stmt* insert = nullptr;
        if (sqlite3_prepare_v2(m_db, "INSERT INTO fts (rowid, body) VALUES (?, ?)", -1, &insert, nullptr) != SQLITE_OK)
            fail("prepare");
        qint64 key = 0;
        for (const Document& document : documents) {
            QFile in(document.text);
            if (!in.open(QIODevice::ReadOnly))
                throw IoError(QStringLiteral("cannot read %1").arg(document.text));
            const QByteArray text = in.readAll();
            sqlite3_reset(insert);
            sqlite3_bind_int64(insert, 1, ++key);
            sqlite3_bind_text(insert, 2, text.constData(), int(text.size()), SQLITE_STATIC);
            if (sqlite3_step(insert) != SQLITE_DONE) {
                sqlite3_finalize(insert);
                fail("insert");
            }
        }
        sqlite3_finalize(insert);
        run("COMMIT");
        return seconds(start);
    }

    // The document keys matching the query.
    std::vector<qint64> search(const QByteArray& match)
    {
        if (!m_query && sqlite3_prepare_v2(m_db, "SELECT rowid FROM fts WHERE fts MATCH ?", -1, &m_query, nullptr))
            fail("prepare");
        sqlite3_reset(m_query);
        sqlite3_bind_text(m_query, 1, match.constData(), int(match.size()), SQLITE_TRANSIENT);
        std::vector<qint64> keys;
        int rc = 0;
        while ((rc = sqlite3_step(m_query)) == SQLITE_ROW)
            keys.push_back(sqlite3_column_int64(m_query, 0));
        if (rc != SQLITE_DONE)
            fail("search");
        return keys;
    }

private:
    void run(const char* sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }
    [[noreturn]] void fail(const char* what) const
    {
        throw DbError(QStringLiteral("FTS5 %1: %2").arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(m_db))));
    }
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_query = nullptr;
};

// Prefixes to search for, taken from the stored words in a fixed way: every k-th word of at least
// seven letters, cut to its first four to six letters. Words holding the spellings the normal
// form gives to umlauts and ß are left out, because FTS5 keeps those letters apart.
QStringList searchPrefixes(SqlConnection& db, const TFtiWords& words, int count)
{
    QStringList candidates;
    auto statement = db.prepare(QStringLiteral("SELECT WORD FROM FTIWORD ORDER BY WORDID"));
    while (statement->step()) {
        const QString word = statement->value(0).toString();
        bool letters = word.size() >= 7;
        for (QChar c : word)
            letters = letters && c >= QLatin1Char('a') && c <= QLatin1Char('z');
        for (const char* pair : {"ae", "oe", "ue", "ss"})
            letters = letters && !word.contains(QLatin1String(pair));
        if (letters)
            candidates << word;
    }
    statement.reset();
    QStringList prefixes;
    const qsizetype step = std::max<qsizetype>(1, candidates.size() / count);
    for (qsizetype i = step / 2; i < candidates.size() && prefixes.size() < count; i += step) {
        const QString prefix = candidates[i].left(4 + int(i % 3));
        if (!prefixes.contains(prefix) && !words.IsStopWord(prefix))
            prefixes << prefix;
    }
    return prefixes;
}

struct SearchFigures
{
    double oursMs = 0; // median over the searches of the median of the runs
    double ftsMs = 0;
    double oursHits = 0; // documents found, summed over the searches
    double ftsHits = 0;
    int searches = 0;
};

SearchFigures measureSearches(
    ProgramCore& core, Fts5& fts, const std::vector<QStringList>& searches, int runs, QStringList& mismatches)
{
    SearchFigures figures;
    std::vector<double> ours;
    std::vector<double> theirs;
    SqlConnection& db = core.dm().AdoConnectDoc;
    TFtiWords& words = core.fulltext().Words();
    for (const QStringList& search : searches) {
        const QString typed = search.join(QLatin1Char(' '));
        QStringList parts;
        for (const QString& word : search)
            parts << QLatin1Char('"') + word + QStringLiteral("\"*");
        const QByteArray match = parts.join(QStringLiteral(" AND ")).toUtf8();
        std::vector<double> oursRuns;
        std::vector<double> theirRuns;
        QString condition;
        std::vector<qint64> keys;
        for (int run = 0; run <= runs; ++run) {
            // The first run of each warms the caches and is not counted.
            auto start = std::chrono::steady_clock::now();
            QStringList ignored;
            condition = WordsToCondition(db, PrepareSearchWords(words, typed, ignored), QStringLiteral("AND"));
            const double o = seconds(start) * 1000.0;
            start = std::chrono::steady_clock::now();
            keys = fts.search(match);
            const double t = seconds(start) * 1000.0;
            if (run > 0) {
                oursRuns.push_back(o);
                theirRuns.push_back(t);
            }
        }
        ours.push_back(median(oursRuns));
        theirs.push_back(median(theirRuns));
        const qsizetype found = condition == QLatin1String("DOCID=0") ? 0
            : condition.startsWith(QLatin1String("DOCID IN"))         ? condition.count(QLatin1Char(',')) + 1
                                                                      : 1;
        figures.oursHits += double(found);
        figures.ftsHits += double(keys.size());
        if (found != qsizetype(keys.size()))
            mismatches << QStringLiteral("%1: %2 / %3").arg(typed).arg(found).arg(keys.size());
    }
    figures.oursMs = median(ours);
    figures.ftsMs = median(theirs);
    figures.searches = int(searches.size());
    return figures;
}

struct RankingFigures
{
    // Medians over the searches of each search's median: the search with its first 10 rows as the
    // window shows them, unranked and ranked; the ranked one with the passages of those rows; and
    // the index and the engine alone, unranked and ranked.
    double unrankedMs = 0, rankedMs = 0, passagesMs = 0, indexUnrankedMs = 0, indexRankedMs = 0;
    double ratio = 0; // median of each search's ranked / unranked, as the window shows them
    double worstRatio = 0;
    double indexRatio = 0; // the same of the index and the engine alone
    QStringList lines; // one per search
};

// The first rows of a statement, every value read.
void readRows(SqlConnection& db, const QString& sql, int rows)
{
    auto statement = db.prepare(sql);
    for (int read = 0; read < rows && statement->step(); ++read)
        for (int c = 0; c < statement->columnCount(); ++c)
            statement->value(c);
}

// The values of the record, as the grid reads a row it shows.
void readRecord(SqlRecordSet& records, int row)
{
    records.moveTo(row);
    for (int c = 0; c < int(records.fields().size()); ++c)
        records.value(c);
}

// For each search its first kFirstRows results, in catalogue order and ranked:
// - as the window shows them: the condition (WordsToCondition, or TFtiSearch ranked), the
//   catalogue's statement run through DocumentQuery and read whole (as the grid does with
//   "LoadAllRecords"), and the first rows read; ranked, the rows are found by their keys through the
//   DOCID column, as the grid orders them;
// - the index and the engine alone: the condition and the first rows of a statement of its keys
//   (unranked all of them, ranked the first ones);
// and the ranked ones in the window with the passages of their documents.
RankingFigures measureRanking(ProgramCore& core, const std::vector<QStringList>& searches, int runs)
{
    constexpr int kFirstRows = 10;
    RankingFigures figures;
    SqlConnection& db = core.dm().AdoConnectDoc;
    SqlRecordSet& records = core.dm().AdoQueryDoc;
    TFtiWords& words = core.fulltext().Words();
    std::vector<double> unranked, ranked, withPassages, indexUnranked, indexRanked, ratios, indexRatios;
    const auto firstKeys = [](const std::vector<qint64>& keys) {
        return std::vector<qint64>(keys.begin(), keys.begin() + qsizetype(std::min<size_t>(kFirstRows, keys.size())));
    };
    const auto sorted = [](std::vector<qint64> keys) {
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    for (const QStringList& search : searches) {
        const QString typed = search.join(QLatin1Char(' '));
        std::vector<double> u, r, p, iu, ir;
        qsizetype found = 0;
        int passages = 0;
        for (int run = 0; run <= runs; ++run) {
            // In the window, unranked.
            auto start = std::chrono::steady_clock::now();
            QStringList ignored;
            QString condition = WordsToCondition(db, PrepareSearchWords(words, typed, ignored), QStringLiteral("AND"));
            core.query().RunSelect(QStringLiteral("WHERE ") + condition);
            const int count = records.recordCount();
            for (int row = 0; row < std::min(count, kFirstRows); ++row)
                readRecord(records, row);
            const double unrankedMs = seconds(start) * 1000.0;

            // In the window, ranked.
            start = std::chrono::steady_clock::now();
            const TFtiQuery query = PrepareFulltextQuery(words, typed, QStringLiteral("AND"));
            const TFtiSearch::Result result = TFtiSearch(db, words).Run(query, true);
            core.query().RunSelect(QStringLiteral("WHERE ") + result.condition());
            records.recordCount();
            std::unordered_map<qint64, int> rowOf;
            records.readColumn(records.fieldIndex(QStringLiteral("DOCID")),
                [&rowOf](int row, const SqlValueRef& value) { rowOf.emplace(value.integer, row); });
            const std::vector<qint64> first = firstKeys(result.keys);
            for (const qint64 key : first)
                if (const auto row = rowOf.find(key); row != rowOf.end())
                    readRecord(records, row->second);
            const double rankedMs = seconds(start) * 1000.0;
            passages = 0;
            for (const qint64 key : first)
                passages += int(DocumentPassages(db, words, query, key).size());
            const double passagesMs = seconds(start) * 1000.0;
            records.close();

            // The index and the engine alone.
            start = std::chrono::steady_clock::now();
            condition = WordsToCondition(db, PrepareSearchWords(words, typed, ignored), QStringLiteral("AND"));
            readRows(db, QStringLiteral("SELECT * FROM DOCUMENT WHERE ") + condition, kFirstRows);
            const double indexUnrankedMs = seconds(start) * 1000.0;
            start = std::chrono::steady_clock::now();
            const std::vector<qint64> ranks = TFtiSearch(db, words).Run(query, true).keys;
            if (!ranks.empty())
                readRows(db,
                    QStringLiteral("SELECT * FROM DOCUMENT WHERE ") + KeysToCondition(sorted(firstKeys(ranks))),
                    kFirstRows);
            const double indexRankedMs = seconds(start) * 1000.0;

            found = qsizetype(result.keys.size());
            if (run > 0) {
                u.push_back(unrankedMs);
                r.push_back(rankedMs);
                p.push_back(passagesMs);
                iu.push_back(indexUnrankedMs);
                ir.push_back(indexRankedMs);
            }
        }
        unranked.push_back(median(u));
        ranked.push_back(median(r));
        withPassages.push_back(median(p));
        indexUnranked.push_back(median(iu));
        indexRanked.push_back(median(ir));
        ratios.push_back(ranked.back() / std::max(1e-6, unranked.back()));
        indexRatios.push_back(indexRanked.back() / std::max(1e-6, indexUnranked.back()));
        figures.lines << QStringLiteral("  %1 %2 %3 %4 %5 %6 %7 %8")
                             .arg(typed, -22)
                             .arg(found, 6)
                             .arg(unranked.back(), 8, 'f', 3)
                             .arg(ranked.back(), 8, 'f', 3)
                             .arg(withPassages.back(), 9, 'f', 3)
                             .arg(passages, 5)
                             .arg(indexUnranked.back(), 8, 'f', 3)
                             .arg(indexRanked.back(), 8, 'f', 3);
    }
    figures.unrankedMs = median(unranked);
    figures.rankedMs = median(ranked);
    figures.passagesMs = median(withPassages);
    figures.indexUnrankedMs = median(indexUnranked);
    figures.indexRankedMs = median(indexRanked);
    figures.ratio = median(ratios);
    figures.worstRatio = *std::max_element(ratios.begin(), ratios.end());
    figures.indexRatio = median(indexRatios);
    return figures;
}

// The peak resident memory of this process so far, in MB.
double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The bytes of the files below a folder, or of the file with its write-ahead log.
qint64 bytesOf(const QString& path)
{
    if (QFileInfo(path).isFile())
        return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
    qint64 bytes = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

struct RecollFigures
{
    bench::Run run;
    qint64 indexBytes = 0;
};

// recollindex over the corpus folder with a configuration of its own in the work folder (Recoll's
// defaults otherwise); nothing when it is not installed.
std::optional<RecollFigures> runRecoll(const QString& corpus, const QString& folder)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("recollindex"));
    if (program.isEmpty())
        return std::nullopt;
    QDir().mkpath(folder);
    QFile config(folder + QStringLiteral("/recoll.conf"));
    const QByteArray text = "topdirs = \"" + QFile::encodeName(corpus) + "\"\n";
    if (!config.open(QIODevice::WriteOnly) || config.write(text) != text.size())
        throw IoError(QStringLiteral("cannot write %1").arg(config.fileName()));
    config.close();
    RecollFigures figures;
    figures.run = bench::runCommand({program, QStringLiteral("-c"), folder, QStringLiteral("-z")},
        folder + QStringLiteral("/recollindex.err"), false);
    figures.indexBytes = bytesOf(folder + QStringLiteral("/xapiandb"));
    return figures;
}

int usage()
{
    print(
        QStringLiteral("usage: bench_fulltext <corpus folder> [--runs N] [--file-turns N] [--server ADDRESS] [--keep]\n"
                       "       bench_fulltext --generate [FILES] [--runs N] [--file-turns N] [--server ADDRESS] "
                       "[--keep]\n"
                       "       (scripts/make-fulltext-corpus.sh makes a corpus; --generate writes one of FILES\n"
                       "       text and HTML files with long names, %1 by default)\n")
            .arg(kDefaultGeneratedFiles));
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString corpus;
    int generate = 0; // files of a generated corpus
    int runs = kDefaultRuns;
    int fileTurns = 0; // of (a) and the extraction; 0: 3 on a generated corpus, 1 on a folder
    bool keep = false;
    QString server; // the address of a server, without a database
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--runs" && i + 1 < argc) {
            bool ok = false;
            runs = QByteArray(argv[++i]).toInt(&ok);
            if (!ok || runs < 1)
                return usage();
        } else if (arg == "--file-turns" && i + 1 < argc) {
            bool ok = false;
            fileTurns = QByteArray(argv[++i]).toInt(&ok);
            if (!ok || fileTurns < 1)
                return usage();
        } else if (arg == "--keep") {
            keep = true;
        } else if (arg == "--server" && i + 1 < argc) {
            server = QString::fromLocal8Bit(argv[++i]);
            while (server.endsWith(QLatin1Char('/')))
                server.chop(1);
        } else if (arg == "--generate") {
            generate = kDefaultGeneratedFiles;
            bool ok = false;
            const int files = i + 1 < argc ? QByteArray(argv[i + 1]).toInt(&ok) : 0;
            if (ok && files < 1)
                return usage();
            if (ok) {
                generate = files;
                ++i;
            }
        } else if (!arg.startsWith("-") && corpus.isEmpty()) {
            corpus = QFileInfo(QFile::decodeName(arg)).absoluteFilePath();
        } else {
            return usage();
        }
    }
    if (corpus.isEmpty() == (generate == 0))
        return usage();
    if (fileTurns == 0)
        fileTurns = generate ? 3 : 1;
    if (!generate && !QFileInfo(corpus).isDir()) {
        print(QStringLiteral("bench_fulltext: %1 is not a folder\n").arg(corpus));
        return 1;
    }
    const QString programDir = bench::programFolder();
    const QString templ = programDir + QStringLiteral("/Default.mdb");
    if (!QFileInfo::exists(templ)) {
        print(QStringLiteral("bench_fulltext: %1 is missing; build doxarel_templates first\n").arg(templ));
        return 1;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        print(QStringLiteral("Note: pdftotext was not found on PATH, PDF files add no words "
                             "(scripts/install-deps.sh installs poppler-utils).\n\n"));

    const std::unique_ptr<QTemporaryDir> folder = bench::makeWorkFolder(QStringLiteral("bench_fulltext"), keep);
    if (!folder)
        return 1;
    const QTemporaryDir& work = *folder;
    const QString root = work.path() + QLatin1Char('/');
    std::vector<Document> documents;
    int tooLong = 0;
    try {
        if (generate) {
            corpus = root + QStringLiteral("corpus");
            print(QStringLiteral("Writing a corpus of %1 files ...\n").arg(generate));
            generateCorpus(corpus, generate);
        }
        documents = corpusFiles(corpus);
        tooLong = dropPathsTooLong(templ, documents);
    } catch (const DxError& error) {
        print(QStringLiteral("bench_fulltext: %1\n").arg(error.message()));
        return 1;
    }
    if (documents.empty()) {
        print(QStringLiteral("bench_fulltext: %1 holds no documents (.txt, .htm, .html, .pdf, …)\n").arg(corpus));
        return 1;
    }

    qint64 corpusBytes = 0;
    int pdfs = 0;
    int longNames = 0;
    for (const Document& document : documents) {
        corpusBytes += document.bytes;
        pdfs += document.path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? 1 : 0;
        longNames += QFileInfo(document.path).completeBaseName().size() > 50 ? 1 : 0;
    }
    const double mib = 1024.0 * 1024.0;
    print(QStringLiteral("Corpus %1: %2 files (%3 PDF, %4 names longer than 50 characters), %5 MiB\n")
              .arg(corpus)
              .arg(documents.size())
              .arg(pdfs)
              .arg(longNames)
              .arg(double(corpusBytes) / mib, 0, 'f', 1));
    if (tooLong > 0)
        print(QStringLiteral("Left out: %1 files whose path does not fit into the catalogue's FILENAME field\n")
                  .arg(tooLong));
    print(QStringLiteral("\n"));

    // Every file read once before the clock runs, so that all measurements find them in the page cache.
    for (const Document& document : documents) {
        QFile file(document.path);
        if (file.open(QIODevice::ReadOnly))
            while (!file.read(1 << 20).isEmpty()) { }
    }

    try {
        // Recoll first, over the corpus as it lies on disk.
        std::optional<RecollFigures> recoll;
        if (!QStandardPaths::findExecutable(QStringLiteral("recollindex")).isEmpty()) {
            print(QStringLiteral("    Recoll: recollindex over the corpus folder ...\n"));
            recoll = runRecoll(corpus, root + QStringLiteral("recoll"));
        }

        ScriptedDialogs dialogs;
        ProgramCore core(
            programDir, root + QStringLiteral("config/"), dialogs, QStringLiteral("bench"), QStringLiteral("bench"));
        core.loadSettings();
        core.dm().Settings.Cfg.FtiCreateMode = 2;

        // With a server: a copy of an archive on it, made before the archive's rebuild, and that
        // rebuild there. The databases go at the end of the run.
        std::vector<std::unique_ptr<bench::ServerDatabase>> serverDatabases;
        const auto copyToServer = [&](const QString& file, const QString& name) {
            const QString database
                = QStringLiteral("dxbench_fulltext_%1_%2").arg(QCoreApplication::applicationPid()).arg(name);
            serverDatabases.push_back(std::make_unique<bench::ServerDatabase>(server, database));
            const QString address = server + QLatin1Char('/') + database;
            const bench::Run copied
                = bench::runCommand({programDir + QStringLiteral("/doxarel-cli"), QStringLiteral("--config-dir"),
                                        root + QStringLiteral("cli"), QStringLiteral("copy-archive"), file, address},
                    root + QStringLiteral("copy.err"), false);
            if (copied.exitCode != 0)
                throw DxError(
                    QStringLiteral("doxarel-cli copy-archive failed (see %1)").arg(root + QStringLiteral("copy.err")));
            return address;
        };
        std::vector<double> aServerWall, bServerWall;
        QString serverA;

        // (a) end to end over the corpus files, and the extraction alone, in turns; the last archive
        // of (a) is searched.
        QString archiveA;
        const double peakBeforeA = peakMb();
        IndexFigures a;
        double peakA = 0; // up to the end of the first turn of (a)
        qint64 textBytes = 0;
        std::vector<double> aWall, aCpu, extractionWall, extractionCpu;
        for (int turn = 0; turn < fileTurns; ++turn) {
            archiveA = root + QStringLiteral("files%1.dva").arg(turn);
            makeArchive(templ, archiveA, documents, corpus, &Document::path);
            if (!server.isEmpty())
                serverA = copyToServer(archiveA, QStringLiteral("a%1").arg(turn));
            print(QStringLiteral("(a) rebuilding the index over the corpus files, turn %1 of %2 ...\n")
                      .arg(turn + 1)
                      .arg(fileTurns));
            double cpu = cpuSeconds();
            a = rebuild(core, archiveA);
            aCpu.push_back(cpuSeconds() - cpu);
            aWall.push_back(a.seconds);
            if (turn == 0)
                peakA = peakMb();
            core.closeArchive();
            if (!server.isEmpty()) {
                print(QStringLiteral("    the same on the server ...\n"));
                aServerWall.push_back(rebuild(core, serverA).seconds);
                core.closeArchive();
            }
            print(QStringLiteral("    extracting the text, one file after the other ...\n"));
            textBytes = 0;
            cpu = cpuSeconds();
            extractionWall.push_back(
                extract(core.fulltext().Words(), documents, root + QStringLiteral("text"), textBytes));
            extractionCpu.push_back(cpuSeconds() - cpu);
        }
        a.seconds = median(aWall);
        const double cpuA = median(aCpu);
        const qint64 archiveBytes = bytesOf(archiveA);
        const double extraction = median(extractionWall);
        const double cpuExtraction = median(extractionCpu);
        double cpu = 0;
        // (b) and (c) take a second or two each and scatter by a fifth from one run to the next: they
        // run in turns, each on a fresh archive and database, and their medians are compared.
        std::vector<double> bWall, bCpu, cWall, cCpu;
        IndexFigures b;
        std::unique_ptr<Fts5> fts;
        for (int turn = 0; turn < kTextTurns; ++turn) {
            const QString archiveB = root + QStringLiteral("text%1.dva").arg(turn);
            makeArchive(templ, archiveB, documents, corpus, &Document::text);
            const QString serverB
                = server.isEmpty() ? QString() : copyToServer(archiveB, QStringLiteral("b%1").arg(turn));
            print(QStringLiteral("(b) rebuilding the index over the extracted text, turn %1 of %2 ...\n")
                      .arg(turn + 1)
                      .arg(kTextTurns));
            cpu = cpuSeconds();
            b = rebuild(core, archiveB);
            bCpu.push_back(cpuSeconds() - cpu);
            bWall.push_back(b.seconds);
            core.closeArchive();
            if (!server.isEmpty()) {
                print(QStringLiteral("    the same on the server ...\n"));
                bServerWall.push_back(rebuild(core, serverB).seconds);
                core.closeArchive();
            }
            // (c) FTS5 over the same text files; (d) = extraction + (c)
            print(QStringLiteral("(c) building the FTS5 index of the extracted text, turn %1 of %2 ...\n")
                      .arg(turn + 1)
                      .arg(kTextTurns));
            fts = std::make_unique<Fts5>(root + QStringLiteral("fts5-%1.db").arg(turn));
            cpu = cpuSeconds();
            cWall.push_back(fts->build(documents));
            cCpu.push_back(cpuSeconds() - cpu);
        }
        b.seconds = median(bWall);
        const double cpuB = median(bCpu);
        const double c = median(cWall);
        const double cpuC = median(cCpu);
        const double d = extraction + c;

        // searches on the index of (a)
        core.closeArchive();
        core.openArchive(archiveA);
        const QStringList prefixes = searchPrefixes(core.dm().AdoConnectDoc, core.fulltext().Words(), kSearches);
        std::vector<QStringList> single;
        std::vector<QStringList> pairs;
        for (qsizetype i = 0; i < prefixes.size(); ++i) {
            single.push_back({prefixes[i]});
            pairs.push_back({prefixes[i], prefixes[(i * 7 + 3) % prefixes.size()]});
        }
        if (prefixes.size() < 2)
            throw DxError(QStringLiteral("the index holds too few words to search for"));
        print(QStringLiteral("    searching, %1 runs per search ...\n\n").arg(runs));
        QStringList mismatches;
        const SearchFigures one = measureSearches(core, *fts, single, runs, mismatches);
        const SearchFigures two = measureSearches(core, *fts, pairs, runs, mismatches);
        print(QStringLiteral("    ranking the two-word searches, %1 runs per search ...\n\n").arg(runs));
        const RankingFigures ranking = measureRanking(core, pairs, runs);
        const qint64 keptTexts
            = core.dm().AdoConnectDoc.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCTEXT")).toLongLong();
        const qint64 keptBytes
            = core.dm()
                  .AdoConnectDoc.scalar(QStringLiteral("SELECT SUM(LENGTH(PACKEDTEXT)) FROM DOCTEXT"))
                  .toLongLong();
        core.closeArchive();
        SearchFigures serverOne, serverTwo;
        if (!server.isEmpty()) {
            print(QStringLiteral("    searching the server's index of (a) ...\n\n"));
            core.openArchive(serverA);
            QStringList serverMismatches;
            serverOne = measureSearches(core, *fts, single, runs, serverMismatches);
            serverTwo = measureSearches(core, *fts, pairs, runs, serverMismatches);
            core.closeArchive();
        }

        print(QStringLiteral("Text extracted: %1 MiB; index (a): %2 entries for %3 words; (b): %4 entries for "
                             "%5 words\n\n")
                  .arg(double(textBytes) / mib, 0, 'f', 1)
                  .arg(a.entries)
                  .arg(a.words)
                  .arg(b.entries)
                  .arg(b.words));
        const auto line = [](const QString& label, double value, double processor) {
            print(
                QStringLiteral("%1 %2 s   cpu %3 s\n").arg(label, -46).arg(value, 8, 'f', 2).arg(processor, 7, 'f', 2));
        };
        print(QStringLiteral("%1 %2   %3\n")
                  .arg(QString(), -46)
                  .arg(QStringLiteral("wall clock"), 10)
                  .arg(QStringLiteral("processor, converters included")));
        line(QStringLiteral("(a) RebuildIndex over the corpus files"), a.seconds, cpuA);
        line(QStringLiteral("    extraction, one file after the other"), extraction, cpuExtraction);
        line(QStringLiteral("(b) RebuildIndex over the extracted text"), b.seconds, cpuB);
        line(QStringLiteral("(c) FTS5 index of the extracted text"), c, cpuC);
        line(QStringLiteral("(d) extraction + (c)"), d, cpuExtraction + cpuC);
        const auto searchLine = [](const QString& label, const SearchFigures& s) {
            print(QStringLiteral("%1 %2 ms   FTS5 %3 ms   (%4 searches; documents found %5 / FTS5 %6)\n")
                      .arg(label, -30)
                      .arg(s.oursMs, 8, 'f', 3)
                      .arg(s.ftsMs, 8, 'f', 3)
                      .arg(s.searches)
                      .arg(s.oursHits, 0, 'f', 0)
                      .arg(s.ftsHits, 0, 'f', 0));
        };
        print(QStringLiteral("\nmedian search time\n"));
        searchLine(QStringLiteral("  one word, WordsToCondition"), one);
        searchLine(QStringLiteral("  two words, WordsToCondition"), two);
        print(QStringLiteral("  (search counts differ where FTS5 splits words differently: digits, letters "
                             "beyond ä ö ü ß)\n\n"));

        const auto check = [](const QString& label, double ratio, double target) {
            print(QStringLiteral("%1 %2   target <= %3   %4\n")
                      .arg(label, -36)
                      .arg(ratio, 6, 'f', 2)
                      .arg(target, 0, 'f', 1)
                      .arg(verdict(ratio <= target)));
        };
        check(QStringLiteral("time ratio (a) / (d)"), a.seconds / d, kTargetFilesRatio);
        check(QStringLiteral("time ratio (b) / (c)"), b.seconds / c, kTargetBuildRatio);
        // The fingerprints are part of (a); their own cost is at most what hashing every file costs alone.
        check(QStringLiteral("fingerprints / (a), processor time"), fingerprintCpuSeconds(documents) / cpuA,
            kTargetFingerprintShare);
        check(QStringLiteral("search ratio, one word"), one.oursMs / one.ftsMs, 1.0);
        check(QStringLiteral("search ratio, two words"), two.oursMs / two.ftsMs, 1.0);
        print(QStringLiteral("\nranking: the first 10 results of the %1 two-word searches (ms, medians of the runs)\n"
                             "  %2 %3 %4 %5 %6 %7 %8 %9\n")
                  .arg(pairs.size())
                  .arg(QStringLiteral("words"), -22)
                  .arg(QStringLiteral("found"), 6)
                  .arg(QStringLiteral("unranked"), 8)
                  .arg(QStringLiteral("ranked"), 8)
                  .arg(QStringLiteral("+passages"), 9)
                  .arg(QStringLiteral("pass."), 5)
                  .arg(QStringLiteral("index"), 8)
                  .arg(QStringLiteral("ranked"), 8));
        for (const QString& line : std::as_const(ranking.lines))
            print(line + QLatin1Char('\n'));
        print(QStringLiteral(
            "  median: unranked %1 ms, ranked %2 ms, ranked with the passages of the first 10 %3 ms;\n"
            "          the index and the engine alone: unranked %4 ms, ranked %5 ms (ratio %6)\n"
            "  (unranked, ranked: the condition (WordsToCondition, TFtiSearch ranked), the catalogue's statement "
            "through\n   DocumentQuery read whole as the grid reads it, its first 10 rows (ranked: found by their "
            "keys);\n   passages: DocumentPassages of those 10; index: the condition and the first 10 rows of a "
            "statement of its keys)\n")
                  .arg(ranking.unrankedMs, 0, 'f', 3)
                  .arg(ranking.rankedMs, 0, 'f', 3)
                  .arg(ranking.passagesMs, 0, 'f', 3)
                  .arg(ranking.indexUnrankedMs, 0, 'f', 3)
                  .arg(ranking.indexRankedMs, 0, 'f', 3)
                  .arg(ranking.indexRatio, 0, 'f', 2));
        check(QStringLiteral("ranked / unranked, median of the searches"), ranking.ratio, kTargetRankingRatio);
        print(QStringLiteral("  (the largest ratio of one search: %1)\n").arg(ranking.worstRatio, 0, 'f', 2));
        print(QStringLiteral("kept texts (DOCTEXT): %1 documents, %2 MB packed\n")
                  .arg(keptTexts)
                  .arg(double(keptBytes) / 1e6, 0, 'f', 1));
        if (!server.isEmpty()) {
            print(QStringLiteral("\non the server %1 (the same work as on the file):\n").arg(server));
            const double aServer = median(aServerWall);
            const double bServer = median(bServerWall);
            print(QStringLiteral("%1 %2 s   file %3 s\n")
                      .arg(QStringLiteral("(a) RebuildIndex over the corpus files"), -46)
                      .arg(aServer, 8, 'f', 2)
                      .arg(a.seconds, 0, 'f', 2));
            print(QStringLiteral("%1 %2 s   file %3 s\n")
                      .arg(QStringLiteral("(b) RebuildIndex over the extracted text"), -46)
                      .arg(bServer, 8, 'f', 2)
                      .arg(b.seconds, 0, 'f', 2));
            print(QStringLiteral("%1 %2 ms  file %3 ms  (documents found %4 / file %5)\n")
                      .arg(QStringLiteral("median search, one word"), -46)
                      .arg(serverOne.oursMs, 8, 'f', 3)
                      .arg(one.oursMs, 0, 'f', 3)
                      .arg(serverOne.oursHits, 0, 'f', 0)
                      .arg(one.oursHits, 0, 'f', 0));
            print(QStringLiteral("%1 %2 ms  file %3 ms  (documents found %4 / file %5)\n")
                      .arg(QStringLiteral("median search, two words"), -46)
                      .arg(serverTwo.oursMs, 8, 'f', 3)
                      .arg(two.oursMs, 0, 'f', 3)
                      .arg(serverTwo.oursHits, 0, 'f', 0)
                      .arg(two.oursHits, 0, 'f', 0));
            check(QStringLiteral("server / file, (a)"), aServer / a.seconds, kTargetServerRatio);
            check(QStringLiteral("server / file, (b)"), bServer / b.seconds, kTargetServerRatio);
            check(
                QStringLiteral("server / file, search of one word"), serverOne.oursMs / one.oursMs, kTargetServerRatio);
            check(QStringLiteral("server / file, search of two words"), serverTwo.oursMs / two.oursMs,
                kTargetServerRatio);
        }
        print(QStringLiteral("\n%1 %2 %3 %4 %5\n")
                  .arg(QString(), -34)
                  .arg(QStringLiteral("wall (s)"), 9)
                  .arg(QStringLiteral("cpu (s)"), 9)
                  .arg(QStringLiteral("peak (MB)"), 10)
                  .arg(QStringLiteral("index (MB)"), 10));
        const auto costLine = [](const QString& label, double wall, double processor, double peak, qint64 bytes) {
            print(QStringLiteral("%1 %2 %3 %4 %5\n")
                      .arg(label, -34)
                      .arg(wall, 9, 'f', 2)
                      .arg(processor, 9, 'f', 2)
                      .arg(peak, 10, 'f', 1)
                      .arg(double(bytes) / 1e6, 10, 'f', 1));
        };
        costLine(QStringLiteral("(a) RebuildIndex, archive"), a.seconds, cpuA, peakA, archiveBytes);
        if (recoll) {
            costLine(QStringLiteral("Recoll (recollindex)"), recoll->run.seconds, recoll->run.cpuSeconds,
                recoll->run.peakMb, recoll->indexBytes);
            print(QStringLiteral("(peak of (a): this process up to the end of (a), which had %1 MB before it "
                                 "began;\n of Recoll: its largest process")
                      .arg(peakBeforeA, 0, 'f', 1)
                + (recoll->run.exitCode != 0 ? QStringLiteral("; recollindex ended with %1").arg(recoll->run.exitCode)
                                             : QString())
                + QStringLiteral(")\n"));
        } else {
            print(QStringLiteral("Recoll: recollindex is not installed, no comparison (the Debian package recoll "
                                 "provides it)\n"));
        }
        print(QStringLiteral("peak memory of the whole run: %1 MB\n").arg(peakMb(), 0, 'f', 1));
        if (a.entries != b.entries || a.words != b.words)
            print(
                QStringLiteral("\nNote: the indexes of (a) and (b) differ by %1 entries and %2 words: the words of the "
                               "file names\n      (a catalogue field) differ.\n")
                    .arg(b.entries - a.entries)
                    .arg(b.words - a.words));
        if (!mismatches.isEmpty())
            print(QStringLiteral("\nSearches whose counts differ (index / FTS5): %1 of %2, for example %3\n")
                      .arg(mismatches.size())
                      .arg(one.searches + two.searches)
                      .arg(mismatches.mid(0, 3).join(QStringLiteral("; "))));
    } catch (const DxError& error) {
        print(QStringLiteral("bench_fulltext: %1\n").arg(error.message()));
        return 1;
    }
    if (keep)
        print(QStringLiteral("\nThe archives and the text are kept in %1\n").arg(work.path()));
    return 0;
}
