#include "mainwindow/WatchCommands.h"
#include "TestEnvironment.h"
#include "TwoDocumentWindow.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentRecords.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"
#include "settings/WatchedFolders.h"
#include "watch/WatchService.h"

#include <QLabel>
#include <QStatusBar>
#include <QTreeView>

namespace {
// The window with its watch looking every few milliseconds.
class WatchCommandsTest : public TwoDocumentWindow
{
protected:
    void SetUp() override
    {
        TwoDocumentWindow::SetUp();
        if (HasFatalFailure())
            return;
        TFolderWatch::Timing timing;
        timing.settleMilliseconds = 50;
        timing.pollMilliseconds = 20;
        timing.rescanMilliseconds = 3600000;
        window->watchCommands().service().setTiming(timing);
    }
    // The folder "Eingang" watched for the archive, as the options dialog stores it.
    QString watchInbox()
    {
        TWatchedFolder folder;
        folder.Folder = TestEnv::makeFolder("Eingang");
        folder.Archive = archive;
        folder.Project = "Post";
        WatchedFolders::Write(core->settings().user(), {folder});
        EXPECT_TRUE(core->settings().user().flush());
        window->watchCommands().WatchFolders();
        return folder.Folder;
    }
    QString statusText() const { return window->watchCommands().StatusWatch->text(); }
};
} // namespace

// Without watched folders the status bar says nothing of them. With one, a file written into it is
// filed while the window is open: it shows in the grid with the current document kept current, the
// status bar names it, and the system information lists the folder as watched.
TEST_F(WatchCommandsTest, AFileWrittenIntoAWatchedFolderShowsInTheGrid)
{
    EXPECT_FALSE(window->watchCommands().StatusWatch->isVisible());
    ASSERT_TRUE(window->selectDocument(2));
    const QString inbox = watchInbox();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return statusText() == "Ablage: 1 Ordner überwacht"; }, 3000))
        << statusText().toStdString();
    EXPECT_TRUE(window->watchCommands().StatusWatch->isVisible());

    TestEnv::writeFile("Eingang/Rechnung.txt", "Rechnung");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return window->model().recordCount() == 3; }, 8000));
    EXPECT_EQ(statusText(), "Ablage: \"Rechnung.txt\" abgelegt");
    EXPECT_EQ(core->dm().AdoQueryDoc.integer("DOCID"), 2) << "the current document stays current";
    EXPECT_TRUE(
        core->dm().Records().ChoiceLists.value(core->dm().Records().choiceListIndex("PROJECT")).contains("Post"))
        << "the project preset joined the choice list the window shows";
    const QList<TWatchFolderState> states = core->WatchStates();
    ASSERT_EQ(states.size(), 1);
    EXPECT_TRUE(states.front().watched);
    EXPECT_EQ(states.front().filed, 1);
    EXPECT_TRUE(window->watchCommands().StatusToolTip().contains(inbox + " (Archiv Kunden.dva): überwacht: 1 abgelegt"))
        << window->watchCommands().StatusToolTip().toStdString();

    // The folders as the options leave them: none, and the status bar's part goes.
    WatchedFolders::Write(core->settings().user(), {});
    window->watchCommands().WatchFolders();
    EXPECT_FALSE(window->watchCommands().StatusWatch->isVisible());
}

// While the window writes into the archive itself, a session of the same archive waits with its
// files, so that it never waits for the write lock in the window's own thread.
TEST_F(WatchCommandsTest, ASessionWaitsWhileTheWindowWritesIntoTheArchive)
{
    watchInbox();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return statusText() == "Ablage: 1 Ordner überwacht"; }, 3000));
    {
        SqlTransaction writing(core->dm().AdoConnectDoc, true);
        TestEnv::writeFile("Eingang/Warten.txt", "wartet");
        TestEnv::waitUntil([] { return false; }, 500);
        EXPECT_EQ(window->watchCommands().service().WaitingFiles(), 1);
        writing.commit();
    }
    ASSERT_TRUE(TestEnv::waitUntil([&] { return window->model().recordCount() == 3; }, 8000));
}
