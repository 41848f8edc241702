#include "CliRun.h"
#include "TestEnvironment.h"
#include "platform/db/SqlConnection.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <optional>
#include <random>
#include <sys/stat.h>

// doxarel-cli compacting an archive is killed (SIGKILL) at random moments. Every time the archive
// under its name must open, pass the integrity check and hold every document and the whole index,
// and the next run must cope with what the killed one left. The parameters come from
// DOXAREL_KILL_CHECK ("documents=N,kills=K,seed=S"); without it the check is skipped. CTest runs a
// small one as cli_compact_kill_check (label "killcheck"); scripts/compact-kill-check.sh the full one.
namespace {
struct Parameters
{
    int documents = 2000;
    int kills = 10;
    unsigned seed = 1;
};

std::optional<Parameters> parameters()
{
    const QString text = qEnvironmentVariable("DOXAREL_KILL_CHECK");
    if (text.isEmpty())
        return std::nullopt;
    Parameters p;
    for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
        const QString name = part.section('=', 0, 0).trimmed();
        const int value = part.section('=', 1).trimmed().toInt();
        if (name == "documents")
            p.documents = value;
        else if (name == "kills")
            p.kills = value;
        else if (name == "seed")
            p.seed = unsigned(value);
    }
    return p;
}

// What an archive holds, in figures that change when a document, a name or an index row is missing.
struct Contents
{
    qint64 documents = 0;
    qint64 keySum = 0;
    qint64 nameLength = 0;
    qint64 indexRows = 0;
    bool operator==(const Contents&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Contents& c)
{
    return out << c.documents << " documents, key sum " << c.keySum << ", name length " << c.nameLength << ", "
               << c.indexRows << " index rows";
}

// Opens the archive as the program does; the problems the integrity check finds go to problems.
Contents contentsOf(const QString& path, QStringList& problems)
{
    SqlConnection db;
    db.open(path);
    problems = db.integrityProblems();
    auto number = [&](const char* sql) { return db.scalar(QString::fromLatin1(sql)).toLongLong(); };
    return {number("SELECT COUNT(*) FROM DOCUMENT"), number("SELECT SUM(DOCID) FROM DOCUMENT"),
        number("SELECT SUM(LENGTH(NAME)) FROM DOCUMENT"), number("SELECT COUNT(*) FROM FTIWID")};
}

ino_t inodeOf(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// An archive of generated documents with words enough for an index, which doxarel-cli rebuilds.
void makeArchive(const QString& path, int documents, std::mt19937& random)
{
    ASSERT_EQ(runCliForTest({"create", path}).status, 0);
    static const QStringList words{"Rechnung", "Angebot", "Vertrag", "Brief", "Protokoll", "Bericht", "Müller", "Meier",
        "Schmidt", "Kunde", "Lieferung", "Zahlung", "Mahnung", "Auftrag", "Projekt", "Steuer", "Versicherung", "Konto",
        "Reise", "Handbuch", "Garten", "Fahrzeug", "Wohnung", "Schule", "Arzt"};
    auto word = [&] { return words[int(random() % words.size())]; };
    {
        SqlConnection db;
        db.open(path);
        SqlTransaction transaction(db);
        for (int key = 1; key <= documents; ++key) {
            QStringList notes;
            for (int i = 0; i < 40; ++i)
                notes << word() + QString::number(random() % 500);
            db.execute("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, PROJECT, NOTES) VALUES (?, 'vxtext', ?, ?, ?)",
                {key, QString("%1 %2 %3").arg(word(), word()).arg(key), "Kunden\\" + word(), notes.join(' ')});
        }
        db.execute("UPDATE IDENTNO SET NEXTID = ? WHERE IDNAME = 'DOCID'", {documents + 1});
        transaction.commit();
    }
    const CliRun index = runCliForTest({"index", path, "--rebuild"});
    ASSERT_EQ(index.status, 0) << index.err.toStdString();
}
} // namespace

TEST(CompactKillCheck, EveryKillLeavesACompleteArchiveUnderItsName)
{
    const std::optional<Parameters> p = parameters();
    if (!p)
        GTEST_SKIP() << "runs with DOXAREL_KILL_CHECK set (CTest: cli_compact_kill_check)";
    std::mt19937 random(p->seed);
    const QString archive = TestEnv::home() + "Killcheck.dva";
    const QString sibling = TestEnv::home() + "Killcheck.tmp";
    const QString backup = TestEnv::home() + "Killcheck.~bak";
    const QString target = TestEnv::programFolder() + "tmp/Killcheck.tmp";
    QElapsedTimer clock;
    clock.start();
    makeArchive(archive, p->documents, random);
    const qint64 madeIn = clock.elapsed();
    QStringList problems;
    const Contents reference = contentsOf(archive, problems);
    ASSERT_EQ(problems, QStringList());
    ASSERT_EQ(reference.documents, p->documents);
    ASSERT_GT(reference.indexRows, p->documents);

    auto compaction = [&](QProcess& process) {
        process.setProgram(TestEnv::programFolder() + "doxarel-cli");
        process.setArguments({"--config-dir", TestEnv::home() + "settings", "maintain", archive, "--compact"});
        process.start();
        return process.waitForStarted();
    };
    // One run without a kill: how long a run takes, and when the compacted copy takes the
    // archive's name (watched by polling).
    qint64 runTime = 0;
    qint64 replacedAt = -1;
    {
        const ino_t before = inodeOf(archive);
        QProcess run;
        clock.restart();
        ASSERT_TRUE(compaction(run));
        while (!run.waitForFinished(1))
            if (replacedAt < 0 && inodeOf(archive) != before)
                replacedAt = clock.elapsed();
        runTime = clock.elapsed();
        ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        if (replacedAt < 0)
            replacedAt = runTime;
    }

    // Moments anywhere in the run, and every second one near the replacement (from a fifth of the
    // run before it to a tenth after it), where the backup is made and the copy put in place. Runs
    // that finish first are checked as well, and do not count as kills.
    int killed = 0;
    int finishedFirst = 0;
    int replaced = 0;
    int backupNamed = 0; // killed with the backup made and the copy not yet in place
    int siblingsLeft = 0;
    int targetsLeft = 0;
    // A run that finishes before its moment (the first run was slowed by a busy machine) narrows
    // the window for the next ones, so the number of kills is reached on a loaded machine too.
    qint64 window = runTime;
    for (int attempt = 1; killed < p->kills && attempt <= 10 * p->kills; ++attempt) {
        std::uniform_int_distribution<int> anyMoment(0, int(window));
        std::uniform_int_distribution<int> nearReplacement(
            int(std::max<qint64>(0, replacedAt - window / 5)), int(std::min(window, replacedAt + window / 10)));
        const ino_t before = inodeOf(archive);
        QProcess run;
        ASSERT_TRUE(compaction(run));
        if (run.waitForFinished(attempt % 2 ? anyMoment(random) : nearReplacement(random))) {
            ++finishedFirst;
            window = std::max<qint64>(1, window * 3 / 4);
            replacedAt = std::min(replacedAt, window);
            EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        } else {
            ::kill(pid_t(run.processId()), SIGKILL);
            run.waitForFinished(60000);
            ++killed;
            replaced += inodeOf(archive) != before ? 1 : 0;
            backupNamed += inodeOf(archive) == before && inodeOf(backup) == before ? 1 : 0;
            siblingsLeft += QFileInfo::exists(sibling) ? 1 : 0;
            targetsLeft += QFileInfo::exists(target) ? 1 : 0;
        }
        ASSERT_TRUE(QFileInfo(archive).isFile()) << "attempt " << attempt;
        EXPECT_EQ(contentsOf(archive, problems), reference) << "attempt " << attempt;
        ASSERT_EQ(problems, QStringList()) << "attempt " << attempt;
    }
    EXPECT_EQ(killed, p->kills);

    // The next run copes with whatever the killed ones left.
    QProcess last;
    ASSERT_TRUE(compaction(last));
    ASSERT_TRUE(last.waitForFinished(600000));
    EXPECT_EQ(last.exitCode(), 0) << last.readAllStandardError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(sibling));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(contentsOf(archive, problems), reference);
    EXPECT_EQ(problems, QStringList());
    EXPECT_EQ(contentsOf(backup, problems), reference);
    EXPECT_EQ(problems, QStringList());

    std::cout << "Kill check: " << p->documents << " documents, " << reference.indexRows << " index rows, archive "
              << QFileInfo(archive).size() / 1024 << " KiB, made in " << madeIn << " ms; a run takes " << runTime
              << " ms, the copy takes the archive's name after " << replacedAt << " ms\n"
              << "  " << killed << " runs killed at random moments (" << finishedFirst
              << " more finished before their moment); the compacted archive was in place after " << replaced
              << " kills, the old one after " << killed - replaced << " (" << backupNamed
              << " of them with the backup made)\n"
              << "  left behind: the copy beside the archive after " << siblingsLeft << " kills, the temporary "
              << "target after " << targetsLeft << "; every time the archive opened, passed the integrity check "
              << "and held every document and index row, and the next run went on\n";
}
