// bench_collation: the archive's text order over a million document names, against the byte order
// of the same engine in the same run.
//
// The benchmark fills one table of an archive file with the NAME values of the generated catalogue
// (1,000,000 by default: "Rechnung 2004-0815 Müller GmbH", "Brief an Weiß Bau AG wegen …"), then
// measures, each --runs times:
//   - "SELECT NAME FROM T ORDER BY NAME", every row read: the archive's collation, as the grid sorts;
//   - the same with "ORDER BY NAME COLLATE BINARY": SQLite's byte order, the baseline;
//   - "CREATE INDEX" on NAME (the key tree every text column with an index is built in);
//   - 100,000 look-ups "WHERE NAME = ?" of names written in upper case, through that index (the
//     first row of each; "ß" has no upper case of its own and is left as it is).
// It prints the median times and the ratio of the sort to the baseline.

#include "BenchSupport.h"

#include "platform/Errors.h"
#include "platform/db/SqlConnection.h"

#include <QTemporaryDir>
#include <QVariant>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

using namespace bench;

namespace {
constexpr int kDefaultRows = 1000000;
constexpr int kDefaultRuns = 3;
constexpr int kLookups = 100000;

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The name in capitals, but "ß" kept (Qt writes it "SS", which is another name).
QString upperCase(const QString& name)
{
    QString out = name;
    for (QChar& c : out)
        if (c != QChar(0xDF))
            c = c.toUpper();
    return out;
}

qint64 readAll(SqlConnection& db, const QString& sql)
{
    auto statement = db.prepare(sql);
    qint64 rows = 0;
    while (statement->step())
        ++rows;
    return rows;
}
} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parseOptions(argc, argv, {kDefaultRows, kDefaultRuns, false, {}});
    if (!options || !options->server.isEmpty()) {
        print(QStringLiteral("usage: bench_collation [--rows N] [--runs N] [--keep]\n"));
        return 2;
    }
    const std::unique_ptr<QTemporaryDir> folder = makeWorkFolder(QStringLiteral("bench_collation"), options->keep);
    if (!folder)
        return 1;
    const QString file = folder->path() + QStringLiteral("/collation.dva");
    try {
        const QStringList names = documentNames(options->rows);
        SqlConnection db;
        db.create(file);
        db.execute(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL, NAME TEXT(50), PRIMARY KEY (ID))"));
        {
            SqlTransaction transaction(db);
            auto insert = db.prepare(QStringLiteral("INSERT INTO T (ID, NAME) VALUES (?, ?)"));
            for (qsizetype i = 0; i < names.size(); ++i) {
                insert->bind(1, qint64(i + 1));
                insert->bind(2, names[i]);
                insert->step();
                insert->reset();
            }
            transaction.commit();
        }
        print(QStringLiteral("bench_collation: %1 names, %2 runs\n").arg(names.size()).arg(options->runs));

        std::vector<double> sorted, binary, indexed, lookups;
        for (int run = 0; run < options->runs; ++run) {
            sorted.push_back(secondsOf([&] { readAll(db, QStringLiteral("SELECT NAME FROM T ORDER BY NAME")); }));
            binary.push_back(
                secondsOf([&] { readAll(db, QStringLiteral("SELECT NAME FROM T ORDER BY NAME COLLATE BINARY")); }));
            indexed.push_back(secondsOf([&] { db.execute(QStringLiteral("CREATE INDEX TNAME ON T (NAME)")); }));
            qint64 found = 0;
            lookups.push_back(secondsOf([&] {
                // The first row of each name: many names stand in the catalogue a thousand times.
                auto find = db.prepare(QStringLiteral("SELECT ID FROM T WHERE NAME = ?"));
                for (int i = 0; i < kLookups; ++i) {
                    find->bind(1, upperCase(names[(qsizetype(i) * 7919) % names.size()]));
                    found += find->step() ? 1 : 0;
                    find->reset();
                }
            }));
            db.execute(QStringLiteral("DROP INDEX TNAME"));
            if (found < kLookups)
                throw DbError(QStringLiteral("only %1 of %2 names were found").arg(found).arg(kLookups));
        }
        auto ms = [](const std::vector<double>& times) { return QString::number(median(times) * 1000, 'f', 0); };
        print(QStringLiteral("ORDER BY NAME (archive order)      %1 ms\n").arg(ms(sorted), 8));
        print(QStringLiteral("ORDER BY NAME COLLATE BINARY       %1 ms\n").arg(ms(binary), 8));
        print(QStringLiteral("CREATE INDEX on NAME               %1 ms\n").arg(ms(indexed), 8));
        print(QStringLiteral("%1 look-ups NAME = ?           %2 ms\n").arg(kLookups).arg(ms(lookups), 8));
        print(QStringLiteral("ratio archive order / byte order   %1\n")
                  .arg(QString::number(median(sorted) / median(binary), 'f', 2), 8));
    } catch (const DxError& error) {
        print(QStringLiteral("bench_collation: %1\n").arg(error.message()));
        return 1;
    }
    return 0;
}
