/*
 * Tests the watch service, which files what lands in watched folders into the archives named for
 * them. Each test first creates two empty archives and writes machine settings naming the common
 * folder and setting FtiCreateMode to 1. It then starts a service with short settle and poll times
 * and reads the filed documents back through a connection of its own. The one test covers, in
 * order, filing into two archives, a folder whose archive is missing, pausing and resuming an
 * archive, and dropping a folder from the watched set.
 */
#include "watch/WatchService.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "platform/Dialogs.h"
#include "platform/FolderChanges.h"
#include "platform/Registry.h"
#include "platform/db/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
void letEventsRun(int milliseconds)
{
    // The condition never holds, so this always runs events for the full time given.
    TestEnv::waitUntil([] { return false; }, milliseconds);
}

class WatchServiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString common = TestEnv::home() + "common/";
        // Each pass gets its own dialogs and maker, which are gone before the next archive is
        // made.
        for (const QString name : {"A.dva", "B.dva"}) {
            ScriptedDialogs dialogs;
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(TestEnv::home() + name);
        }
        RegistryHives hives(TestEnv::home() + "settings/");
        hives.machine().writeString("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings", "CommonFilesPath", common);
        hives.machine().writeInteger("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings", "FtiCreateMode", 1);
        ASSERT_TRUE(hives.flush());
    }

    // The caller chooses the rescan time, so a test can set it far beyond its own run time and
    // have every filing come from a change notice.
    TWatchService::Setup setup(qint64 rescan) const
    {
        TWatchService::Setup setup;
        setup.programFolder = TestEnv::programFolder();
        setup.settingsFolder = TestEnv::home() + "settings/";
        setup.userName = "anna";
        setup.computerName = "PC1";
        setup.timing.settleMilliseconds = 50;
        setup.timing.pollMilliseconds = 20;
        setup.timing.rescanMilliseconds = rescan;
        return setup;
    }
    static TWatchedFolder folder(const QString& path, const QString& archive)
    {
        TWatchedFolder folder;
        folder.Folder = TestEnv::makeFolder(path) + "/";
        folder.Archive = TestEnv::home() + archive;
        return folder;
    }
    static QStringList files(const QString& archive)
    {
        SqlConnection db;
        db.open(TestEnv::home() + archive);
        QStringList files;
        // Ordered by DOCID, so the list is in filing order and the last entry is the newest
        // document.
        auto statement = db.prepare("SELECT FILENAME FROM DOCUMENT ORDER BY DOCID");
        while (statement->step())
            files << statement->value(0).toString();
        return files;
    }
};
} // namespace

// Each archive's folders are watched in a session of their own; a file written into a folder is
// filed into its archive on the system's notice, long before the folder would be looked through
// again. An archive that cannot be opened leaves its folders unwatched, with the reason.
TEST_F(WatchServiceTest, EachArchivesFoldersAreFiledIntoIt)
{
    // One hour of rescan against waits of at most five seconds: files can only be filed in
    // response to a notice.
    TWatchService service(setup(3600000));
    QStringList events;
    service.Happened = [&](const QString& archive, const TWatchEvent& event) {
        events << QFileInfo(archive).fileName() + ": " + event.path;
    };
    const TWatchedFolder a = folder("a", "A.dva");
    const TWatchedFolder b = folder("b", "B.dva");
    const TWatchedFolder missing = folder("c", "Fehlt.dva");
    service.Watch({a, b, missing});
    // Waiting for the first folder to be reachable means A's session has opened its archive.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return service.States().value(0).reachable; }, 2000));
    const QList<TWatchFolderState> states = service.States();
    ASSERT_EQ(states.size(), 3);
    // Fehlt.dva was never created, so its folder cannot be watched, and the problem names that
    // archive.
    EXPECT_FALSE(states[2].reachable);
    EXPECT_TRUE(states[2].problem.contains("Fehlt.dva")) << states[2].problem.toStdString();

    letEventsRun(100); // the sessions have looked through their folders
    const QString inA = TestEnv::writeFile("a/eins.txt", "eins");
    const QString inB = TestEnv::writeFile("b/zwei.txt", "zwei");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return events.size() == 2; }, 5000)) << events.join('\n').toStdString();
    EXPECT_EQ(files("A.dva"), QStringList{inA});
    EXPECT_EQ(files("B.dva"), QStringList{inB});

    // Paused (the window compacts the archive): nothing is filed, and it is taken up afterwards.
    service.Pause(a.Archive);
    const QString paused = TestEnv::writeFile("a/drei.txt", "drei");
    // 300 ms spans many poll (20 ms) and settle (50 ms) periods, so a file still unfiled after it
    // was held back by the pause.
    letEventsRun(300);
    EXPECT_EQ(files("A.dva"), QStringList{inA});
    EXPECT_FALSE(service.States().value(0).reachable);
    service.Resume(a.Archive);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return files("A.dva").size() == 2; }, 5000));
    EXPECT_EQ(files("A.dva").back(), paused);

    // Without its folder, the session of B ends.
    service.Watch({a});
    EXPECT_EQ(service.States().size(), 1);
    TestEnv::writeFile("b/vier.txt", "vier");
    letEventsRun(300);
    EXPECT_EQ(files("B.dva"), QStringList{inB});
    service.StopAll();
}
