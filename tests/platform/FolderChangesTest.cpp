#include "platform/FolderChanges.h"
#include "TestEnvironment.h"
#include "platform/FolderWalk.h"
#include "platform/StopSignals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <csignal>

namespace {
QString WithoutSlash(QString folder)
{
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}
} // namespace

// The system tells of a file made in a watched folder, and of the folder removed; a folder that
// is not there cannot be watched. A folder let go tells nothing more.
TEST(FolderChanges, TellsOfChangesInTheWatchedFolders)
{
    const QString inbox = TestEnv::makeFolder(QStringLiteral("Eingang"));
    const QString other = TestEnv::makeFolder(QStringLiteral("Anderes"));
    std::unique_ptr<FolderChanges> changes = makeSystemFolderChanges();
    QStringList told;
    QObject::connect(changes.get(), &FolderChanges::changed, [&](const QString& folder) { told << folder; });
    const QString missing = TestEnv::home() + QStringLiteral("Fehlt");
    EXPECT_EQ(changes->watch({inbox, other, missing}), QStringList{missing});

    TestEnv::writeFile(QStringLiteral("Eingang/neu.txt"), "neu");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return told.contains(WithoutSlash(inbox)); }, 3000));
    EXPECT_FALSE(told.contains(WithoutSlash(other)));

    told.clear();
    EXPECT_TRUE(changes->watch({inbox}).isEmpty());
    TestEnv::writeFile(QStringLiteral("Anderes/neu.txt"), "neu");
    ASSERT_TRUE(QDir(inbox).removeRecursively());
    ASSERT_TRUE(TestEnv::waitUntil([&] { return told.contains(WithoutSlash(inbox)); }, 3000));
    EXPECT_FALSE(told.contains(WithoutSlash(other))) << "a folder let go";
}

// The walk gives each file's size and modification time as a stat does, and leaves out the
// sub-folders the walker declines, with everything below them.
TEST(FolderWalk, GivesStampsAndLeavesOutTheFoldersDeclined)
{
    const QString root = TestEnv::makeFolder(QStringLiteral("Ablage"));
    const QString kept = TestEnv::writeFile(QStringLiteral("Ablage/Kunden/a.txt"), "abc");
    TestEnv::writeFile(QStringLiteral("Ablage/.versteckt/b.txt"), "b");
    TestEnv::writeFile(QStringLiteral("Ablage/.versteckt/tief/c.txt"), "c");
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    file.close();
    QStringList entered;
    QStringList files;
    FolderWalk::Visitor visitor;
    visitor.enter = [&](const QString& folder) {
        entered << folder;
        return !QFileInfo(folder).fileName().startsWith(QLatin1Char('.'));
    };
    visitor.stampedFile = [&](const QString& path, qint64 size, qint64 modified) {
        files << path;
        EXPECT_EQ(size, 3);
        EXPECT_EQ(modified, 1700000000123);
    };
    EXPECT_TRUE(FolderWalk::walk(root, visitor));
    entered.sort();
    EXPECT_EQ(entered, (QStringList{root + QStringLiteral(".versteckt"), root + QStringLiteral("Kunden")}));
    EXPECT_EQ(files, QStringList{kept});
}

// SIGTERM and SIGINT become a call in the event loop; the process goes on. Without the object the
// signals are what they were.
TEST(StopSignals, TurnTheStopSignalsIntoACall)
{
    QList<int> stops;
    {
        StopSignals stop;
        QObject::connect(&stop, &StopSignals::stopRequested, [&](int signal) { stops << signal; });
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_EQ(::raise(SIGINT), 0);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return stops.size() == 2; }, 3000));
        EXPECT_EQ(stops, (QList<int>{SIGTERM, SIGINT}));
        EXPECT_EQ(stop.received(), 2);
    }
    struct sigaction now = {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}
