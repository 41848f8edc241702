#include "CliRun.h"
#include "TestEnvironment.h"
#include "platform/db/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

// doxarel-cli on a full disk: import, mail import, index rebuild and compaction each meet a small
// tmpfs that runs full. Nothing reported as saved may be missing afterwards, the archive must pass
// the integrity check, every file not imported must be named, and the messages must be the
// program's own German ones. Mounting needs root: the check runs with DOXAREL_DISK_FULL_CHECK set
// (CTest: cli_disk_full_check; scripts/disk-full-check.sh) and is skipped otherwise, with the reason.
namespace {
// A tmpfs of a given size mounted on a folder for the check's life.
class SmallDisk
{
public:
    SmallDisk(QString folder, qint64 bytes)
        : m_folder(std::move(folder))
    {
        QDir().mkpath(m_folder);
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        if (::mount(
                "tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData())
            != 0)
            m_problem = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk()
    {
        if (m_problem.isEmpty())
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const QString& problem() const { return m_problem; }
    QString path(const QString& name) const { return m_folder + QLatin1Char('/') + name; }
    bool resize(qint64 bytes)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        return ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", MS_REMOUNT | MS_NOSUID | MS_NODEV,
                   options.constData())
            == 0;
    }
    qint64 free() const
    {
        struct statvfs info
        {
        };
        return ::statvfs(QFile::encodeName(m_folder).constData(), &info) == 0
            ? qint64(info.f_bavail) * qint64(info.f_frsize)
            : 0;
    }
    // Takes all but the given number of bytes with a file of its own.
    void fillLeaving(qint64 bytes)
    {
        QFile filler(path(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::Append));
        const QByteArray block(4096, 'f');
        while (free() > bytes + qint64(block.size()))
            ASSERT_EQ(filler.write(block), block.size());
        filler.close();
    }
    void dropFiller() { QFile::remove(path(QStringLiteral("filler"))); }

private:
    QString m_folder;
    QString m_problem;
};

// Engine and system texts a user must not meet bare.
const QStringList kBareTexts{"database or disk is full", "disk I/O error", "No space left on device", "Unknown error",
    "unable to open database", "database is locked", "SAVEPOINT"};

void expectOwnGermanMessages(const QString& err, const char* what)
{
    // The first lines of what the user read, for the check's report.
    std::cout << "  " << what << ":\n";
    for (const QString& line : err.split('\n', Qt::SkipEmptyParts).mid(0, 3))
        std::cout << "    " << line.toStdString() << "\n";
    for (const QString& bare : kBareTexts)
        EXPECT_FALSE(err.contains(bare, Qt::CaseInsensitive)) << what << ": " << err.left(2000).toStdString();
    EXPECT_TRUE(err.contains("Der Datenträger ist voll") || err.contains("nicht genug Platz"))
        << what << ": " << err.left(2000).toStdString();
}

QList<qint64> keysOf(const QString& out)
{
    QList<qint64> keys;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
        keys << line.toLongLong();
    return keys;
}

// The documents of an archive by key, with their file names; problems of the integrity check.
QMap<qint64, QString> documentsOf(const QString& archive, QStringList& problems)
{
    SqlConnection db;
    db.open(archive);
    problems = db.integrityProblems();
    QMap<qint64, QString> documents;
    auto rows = db.prepare("SELECT DOCID, FILENAME FROM DOCUMENT");
    while (rows->step())
        documents.insert(rows->value(0).toLongLong(), rows->value(1).toString());
    return documents;
}

// Files named in the messages as not imported, and the number of those left without a name.
int namedAsNotImported(const QString& err, const QStringList& files)
{
    int named = 0;
    for (const QString& file : files)
        if (err.contains("\"" + file + "\" wurde nicht importiert") || err.contains("\"" + file + "\" konnte nicht"))
            ++named;
    const QRegularExpression rest("Dateien, deren Import nicht mehr begonnen wurde: (\\d+)");
    const auto match = rest.match(err);
    return named + (match.hasMatch() ? match.captured(1).toInt() : 0);
}

class DiskFullCheck : public testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DOXAREL_DISK_FULL_CHECK"))
            GTEST_SKIP() << "runs with DOXAREL_DISK_FULL_CHECK set (CTest: cli_disk_full_check)";
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to mount a small tmpfs (scripts/disk-full-check.sh)";
        SmallDisk probe(TestEnv::home() + "probe", 64 * 1024);
        if (!probe.problem().isEmpty())
            GTEST_SKIP() << "a tmpfs cannot be mounted here: " << probe.problem().toStdString();
    }
    CliRun cli(const QStringList& args) { return runCliForTest(args); }
};
} // namespace

// 11,000 files into an archive on a 3 MB disk: the first transaction of 5,000 entries is saved,
// the second meets the full disk. The import stops there, having printed exactly the keys it saved,
// each once, and named the files it did not import. With room again, the next run imports the
// rest, each file once, with keys never printed before.
TEST_F(DiskFullCheck, ImportPrintsOnlySavedKeysAndTheNextRunImportsTheRest)
{
    SmallDisk disk(TestEnv::home() + "voll", 3 * 1024 * 1024);
    ASSERT_EQ(disk.problem(), QString());
    const QString archive = disk.path("A.dva");
    ASSERT_EQ(cli({"create", archive}).status, 0);
    ASSERT_EQ(cli({"config", "set", "FtiCreateMode", "1"}).status, 0);
    QStringList files;
    for (int i = 0; i < 11000; ++i)
        files << TestEnv::writeFile(QString("Ablage/%1.txt").arg(i, 5, 10, QChar('0')), QByteArray::number(i));
    // Notes make each entry large enough for the disk to run full in the second transaction.
    const QString notes = "NOTES=" + QString("Vermerk zur Ablage der Briefe und Rechnungen ").repeated(6);
    const CliRun run = cli({"import", archive, TestEnv::home() + "Ablage", "--recursive", "--set", notes});
    EXPECT_EQ(run.status, 1);
    const QList<qint64> printed = keysOf(run.out);
    EXPECT_EQ(QSet<qint64>(printed.begin(), printed.end()).size(), printed.size()) << "a key printed twice";
    EXPECT_GT(printed.size(), 0) << "no transaction was saved";
    EXPECT_LT(printed.size(), files.size()) << "the disk did not run full";
    EXPECT_TRUE(run.err.contains("Die neuen Einträge konnten nicht im Archiv \"" + archive + "\" gespeichert werden"))
        << run.err.left(2000).toStdString();
    expectOwnGermanMessages(run.err, "import");

    ASSERT_TRUE(disk.resize(64 * 1024 * 1024));
    QStringList problems;
    const QMap<qint64, QString> saved = documentsOf(archive, problems);
    EXPECT_EQ(problems, QStringList());
    EXPECT_EQ(QList<qint64>(saved.keyBegin(), saved.keyEnd()), printed) << "saved and printed keys differ";
    const QSet<QString> savedFiles(saved.begin(), saved.end());
    QStringList missing;
    for (const QString& file : files)
        if (!savedFiles.contains(file))
            missing << file;
    EXPECT_EQ(namedAsNotImported(run.err, missing), missing.size()) << "files neither imported nor named";

    const CliRun again = cli({"import", archive, TestEnv::home() + "Ablage", "--recursive", "--set", notes});
    EXPECT_EQ(again.status, 0) << again.err.left(2000).toStdString();
    const QMap<qint64, QString> all = documentsOf(archive, problems);
    EXPECT_EQ(problems, QStringList());
    EXPECT_EQ(all.size(), files.size());
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), files.size()) << "a file imported twice";
    for (qint64 key : keysOf(again.out))
        EXPECT_FALSE(printed.contains(key)) << key;
}

// Files whose words do not fit on a 2 MB disk though their entries do: the index thread meets the
// full disk after the import saved every entry. The command says so and fails; every key printed
// is saved.
TEST_F(DiskFullCheck, AnIndexThreadMeetingTheFullDiskFailsTheImport)
{
    SmallDisk disk(TestEnv::home() + "voll", 2 * 1024 * 1024);
    ASSERT_EQ(disk.problem(), QString());
    const QString archive = disk.path("A.dva");
    ASSERT_EQ(cli({"create", archive}).status, 0);
    ASSERT_EQ(cli({"config", "set", "FtiCreateMode", "2"}).status, 0);
    QStringList files;
    for (int i = 0; i < 3000; ++i) {
        QStringList words;
        for (int j = 0; j < 150; ++j)
            words << QString("Wort%1").arg((i * 7919 + j * 104729) % 6000);
        files << TestEnv::writeFile(QString("Texte/%1.txt").arg(i, 4, 10, QChar('0')), words.join(' ').toUtf8());
    }
    const CliRun run = cli({"import", archive, TestEnv::home() + "Texte", "--recursive"});
    EXPECT_EQ(run.status, 1);
    expectOwnGermanMessages(run.err, "import with the index");
    const QList<qint64> printed = keysOf(run.out);
    if (printed.size() == files.size())
        EXPECT_TRUE(run.err.contains("Der Volltextindex des Archivs \"" + archive + "\" wurde nicht vollständig"))
            << run.err.left(2000).toStdString();
    ASSERT_TRUE(disk.resize(64 * 1024 * 1024));
    QStringList problems;
    const QMap<qint64, QString> saved = documentsOf(archive, problems);
    EXPECT_EQ(problems, QStringList());
    EXPECT_EQ(QList<qint64>(saved.keyBegin(), saved.keyEnd()), printed);
}

// An mbox file into a document folder on a 256 KB disk: every saved message has its whole file,
// no file is left without its entry, none is empty, and each message not saved is named.
TEST_F(DiskFullCheck, MailImportKeepsNoMessageFileThatIsNotWhole)
{
    SmallDisk folder(TestEnv::home() + "Dokumente/Dokumente", 256 * 1024);
    ASSERT_EQ(folder.problem(), QString());
    const QString archive = TestEnv::home() + "Post.dva";
    ASSERT_EQ(cli({"create", archive}).status, 0);
    ASSERT_EQ(cli({"config", "set", "FtiCreateMode", "1"}).status, 0);
    constexpr int kMessages = 300;
    QMap<QString, QByteArray> messages; // by subject
    QByteArray box;
    for (int i = 1; i <= kMessages; ++i) {
        const QByteArray subject = "Nachricht " + QByteArray::number(i);
        const QByteArray message = "Subject: " + subject + "\n\n" + QByteArray(2000 + i, 'a' + char(i % 26)) + "\n";
        messages.insert(QString::fromLatin1(subject), message);
        box += "From a@b Mon May 17 10:00:00 2004\n" + message + "\n";
    }
    const QString mbox = TestEnv::writeFile("Post.mbox", box);

    const CliRun run = cli({"import", archive, mbox});
    EXPECT_EQ(run.status, 1);
    expectOwnGermanMessages(run.err, "mail import");
    QStringList problems;
    const QMap<qint64, QString> saved = documentsOf(archive, problems);
    EXPECT_EQ(problems, QStringList());
    const QList<qint64> printed = keysOf(run.out);
    EXPECT_EQ(QList<qint64>(saved.keyBegin(), saved.keyEnd()), printed);
    EXPECT_GT(saved.size(), 0);
    EXPECT_LT(saved.size(), kMessages) << "the disk did not run full";
    SqlConnection db;
    db.open(archive);
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        const QString name = db.scalar("SELECT NAME FROM DOCUMENT WHERE DOCID = ?", {it.key()}).toString();
        EXPECT_TRUE(TestEnv::readFile(it.value()).startsWith(messages.value(name))) << name.toStdString();
    }
    for (const QFileInfo& file : QDir(TestEnv::home() + "Dokumente/Dokumente").entryInfoList(QDir::Files)) {
        EXPECT_GT(file.size(), 0) << file.filePath().toStdString();
        EXPECT_TRUE(saved.values().contains(file.filePath())) << "no entry: " << file.filePath().toStdString();
    }
    EXPECT_EQ(run.err.count(QRegularExpression("Die Nachricht \\d+ in \"[^\"]+\" (konnte|wurde) nicht importiert")),
        kMessages - saved.size())
        << run.err.left(2000).toStdString();
}

// The index rebuilt, then the archive compacted, each on a disk with too little room left: both
// fail with their own messages and the archive keeps every document; with room again both work.
TEST_F(DiskFullCheck, IndexRebuildAndCompactionFailWithoutLosingADocument)
{
    SmallDisk disk(TestEnv::home() + "voll", 4 * 1024 * 1024);
    ASSERT_EQ(disk.problem(), QString());
    const QString archive = disk.path("A.dva");
    ASSERT_EQ(cli({"create", archive}).status, 0);
    ASSERT_EQ(cli({"config", "set", "FtiCreateMode", "0"}).status, 0);
    QStringList files;
    for (int i = 0; i < 600; ++i)
        files << TestEnv::writeFile(
            QString("Ablage/Brief %1 Zwetschgen Birnen Kirschen Pflaumen Äpfel.txt").arg(i), "x");
    ASSERT_EQ(cli({"import", archive, TestEnv::home() + "Ablage", "--recursive"}).status, 0);
    QStringList problems;
    const QMap<qint64, QString> before = documentsOf(archive, problems);
    ASSERT_EQ(before.size(), files.size());

    ASSERT_EQ(cli({"config", "set", "FtiCreateMode", "1"}).status, 0);
    disk.fillLeaving(96 * 1024);
    const CliRun rebuild = cli({"index", archive, "--rebuild"});
    EXPECT_EQ(rebuild.status, 1);
    EXPECT_TRUE(rebuild.err.contains(archive)) << rebuild.err.left(2000).toStdString();
    expectOwnGermanMessages(rebuild.err, "index rebuild");
    EXPECT_EQ(documentsOf(archive, problems), before);
    EXPECT_EQ(problems, QStringList());

    disk.dropFiller();
    const CliRun rebuilt = cli({"index", archive, "--rebuild"});
    EXPECT_EQ(rebuilt.status, 0) << rebuilt.err.left(2000).toStdString();
    EXPECT_EQ(keysOf(cli({"fulltext", archive, "zwetschgen", "--fields", "DOCID"}).out.mid(6)).size(), files.size());

    disk.fillLeaving(QFileInfo(archive).size() / 2);
    const CliRun compact = cli({"maintain", archive, "--compact"});
    EXPECT_EQ(compact.status, 1);
    expectOwnGermanMessages(compact.err + compact.out, "compaction");
    disk.dropFiller();
    EXPECT_EQ(documentsOf(archive, problems), before);
    EXPECT_EQ(problems, QStringList());
    EXPECT_EQ(QDir(disk.path(QString())).entryList({"*.tmp"}, QDir::Files), QStringList()) << "a copy was left";
    const CliRun compacted = cli({"maintain", archive, "--compact"});
    EXPECT_EQ(compacted.status, 0) << compacted.err.left(2000).toStdString();
    EXPECT_EQ(documentsOf(archive, problems), before);
}
