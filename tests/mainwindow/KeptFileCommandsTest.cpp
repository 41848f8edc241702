/*
 * Tests the main window's commands for documents whose files are kept inside the archive database.
 * The fixture builds an archive of two documents and stores only the first one's file in it. It
 * writes registry settings that make the program open that archive, then starts a ProgramCore and
 * TFormMain whose shell only records the paths it is asked to open. FileInUse and ShowModal are
 * replaced, so each test decides whether the opening program still holds a file and collects the
 * text of result dialogs without showing them. Stored content is compared by hex SHA-256 digest.
 */
#include "mainwindow/KeptFileCommands.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentStore.h"
#include "documents/KeptFiles.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/ServiceCommands.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeView>

namespace {
// Hex SHA-256 of the bytes, the same form as the digest DocumentStore::reference reports for a
// kept file, so the two can be compared directly.
QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Opens nothing: records what it was given.
class RecordingShell : public LinuxShell
{
public:
    RecordingShell()
        : LinuxShell(QStringLiteral("no-opener-here"))
    {
    }
    // Starts nothing and reports success, so the open command goes on as if a program had the
    // file; tests read the checked-out path from opened.front().
    bool open(const QString& file, const QString&, const QString&) override
    {
        opened << file;
        return true;
    }
    QStringList opened;
};

// The main window on an archive of two documents: the first one's file kept in the archive, the
// second one's on the disk.
class KeptFileCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString common = TestEnv::home() + "common/";
        archive = TestEnv::home() + "Akten.dva";
        {
            // This TDModul exists only inside this block, to create the archive file; it is
            // destroyed before the direct connection below opens the same file.
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
        }
        {
            SqlConnection db;
            db.open(archive);
            ArchiveSchema::CreateAddedTables(db);
            // Both documents get a disk file with the content "Fassung 1" and the project
            // "Kunden"; releasing files later writes them under a folder named after that project.
            for (int id : {1, 2}) {
                const QString file = TestEnv::writeFile(QString("Ablage/Akte%1.txt").arg(id), "Fassung 1");
                db.execute(
                    "INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, FILENAME, PROJECT) VALUES (?, '.txt', ?, ?, ?)",
                    {id, QString("Akte %1").arg(id), file, QString("Kunden")});
            }
            // The two rows were inserted with explicit ids, so the id counter is moved past them
            // by hand.
            db.execute("UPDATE IDENTNO SET NEXTID = 3 WHERE IDNAME = 'DOCID'");
            // Only document 1 is kept in the archive; document 2 stays on disk, which is why
            // taking over the files later reports exactly one file.
            DocumentStore::storeFile(db, 1, TestEnv::home() + "Ablage/Akte1.txt", "anna");
        }
        RegistryHives hives(TestEnv::home() + "settings/");
        const QString key = "SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings";
        hives.machine().writeString(key, "CommonFilesPath", common);
        hives.machine().writeInteger(key, "FtiCreateMode", 1);
        // LastOpenedDocDB makes the program open this archive on start.
        hives.user().writeString(key, "LastOpenedDocDB", archive);
        ASSERT_TRUE(hives.flush());
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), TestEnv::home() + "settings/", dialogs, "anna", "PC1", &shell);
        window = std::make_unique<TFormMain>(*core);
        window->resize(900, 500);
        window->show();
        // A title containing " @ " is taken as the sign that the archive is open; every test
        // relies on it.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return window->windowTitle().contains(" @ "); }));
        commands().FileInUse = [this](const QString&) { return inUse; };
        // Collects the text of every plain and rich text edit of a dialog into shownText instead
        // of running it, so result lists never block a test.
        window->serviceCommands().ShowModal = [this](QDialog& dialog) {
            for (QPlainTextEdit* text : dialog.findChildren<QPlainTextEdit*>())
                shownText += text->toPlainText();
            for (QTextEdit* text : dialog.findChildren<QTextEdit*>())
                shownText += text->toPlainText();
        };
    }
    void TearDown() override
    {
        // The window was built on *core, so it is destroyed first.
        window.reset();
        core.reset();
    }
    TKeptFileCommands& commands() { return window->keptFileCommands(); }
    TDModul& dm() { return core->dm(); }
    // Walks the loaded rows of AdoQueryDoc and makes the row with this DOCID current in the grid;
    // the assertion checks that the record set followed the grid, and it fails when no row has the
    // key.
    void select(qint64 key)
    {
        SqlRecordSet& records = dm().AdoQueryDoc;
        for (int record = 0; record < window->model().recordCount(); ++record)
            if (records.valueAt(record, records.fieldIndex("DOCID")).toLongLong() == key)
                window->grid().setCurrentIndex(window->model().indexOfRecord(record));
        ASSERT_EQ(records.integer("DOCID"), key);
    }
    // Digest of the content the archive currently keeps for the document.
    QByteArray keptDigest(qint64 key) { return DocumentStore::reference(dm().AdoConnectDoc, key)->digest; }

    QString archive;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TFormMain> window;
    // What FileInUse answers for every path; false means the opening program has closed the file.
    bool inUse = false;
    QString shownText;
};
} // namespace

TEST_F(KeptFileCommandsTest, AnOpenedFileIsCheckedInOnceItsProgramClosedIt)
{
    select(1);
    // Refreshes the enabled states for the new selection before ActDocOpen is checked.
    window->UpdateActions();
    EXPECT_TRUE(window->documentCommands().ActDocOpen->isEnabled());
    window->documentCommands().ActDocOpenExecute();
    ASSERT_EQ(shell.opened.size(), 1);
    const QString checkedOut = shell.opened.front();
    EXPECT_TRUE(checkedOut.startsWith(KeptFiles::checkOutFolder(archive))) << checkedOut.toStdString();
    EXPECT_TRUE(checkedOut.endsWith("/Akte1.txt"));
    EXPECT_EQ(TestEnv::readFile(checkedOut), "Fassung 1");

    // Saved while the program still has it: not yet.
    TestEnv::writeFile(checkedOut, "Fassung 2");
    inUse = true;
    // While the file is in use the closed-files pass leaves it alone, so the archive still holds
    // version 1.
    commands().CheckInClosedFiles();
    EXPECT_EQ(keptDigest(1), digestOf("Fassung 1"));
    // Closed: checked in, quietly.
    inUse = false;
    commands().CheckInClosedFiles();
    EXPECT_EQ(keptDigest(1), digestOf("Fassung 2"));
    EXPECT_EQ(DocumentStore::reference(dm().AdoConnectDoc, 1)->user, "anna");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();

    // Edited again and checked in by the command at once, while still open.
    TestEnv::writeFile(checkedOut, "Fassung 3");
    inUse = true;
    ASSERT_TRUE(commands().ActDocCheckIn->isEnabled());
    // The explicit command checks in even though FileInUse still answers true.
    commands().ActDocCheckInExecute();
    EXPECT_EQ(keptDigest(1), digestOf("Fassung 3"));
}

TEST_F(KeptFileCommandsTest, AnEditCheckedInByAnotherUserFirstIsKeptBesideAndNamed)
{
    select(1);
    window->documentCommands().ActDocOpenExecute();
    ASSERT_EQ(shell.opened.size(), 1);
    const QString checkedOut = shell.opened.front();
    {
        // Bert checks in his edit from another machine.
        SqlConnection other;
        // A second connection stands in for another machine; its check-in succeeds because it
        // names the digest of "Fassung 1", which the archive still holds.
        other.open(archive);
        const QString berts = TestEnv::writeFile("bert/Akte1.txt", "Fassung von Bert");
        ASSERT_EQ(DocumentStore::checkIn(other, 1, berts, digestOf("Fassung 1"), "bert").outcome,
            DocumentStore::CheckIn::Outcome::Stored);
    }
    TestEnv::writeFile(checkedOut, "Fassung von Anna");
    // The local edit was based on version 1, but the archive now holds the other user's content;
    // that content stays and the local file is saved beside the checkout as "<name> (Kopie von
    // <user>)<ext>", with one message naming the other user and the copy's path.
    commands().CheckInClosedFiles();
    EXPECT_EQ(keptDigest(1), digestOf("Fassung von Bert"));
    const QString copy = QFileInfo(checkedOut).absolutePath() + "/Akte1 (Kopie von anna).txt";
    EXPECT_EQ(TestEnv::readFile(copy), "Fassung von Anna");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains("bert")) << dialogs.messages().front().toStdString();
    EXPECT_TRUE(dialogs.messages().front().contains(copy)) << dialogs.messages().front().toStdString();
}

TEST_F(KeptFileCommandsTest, TheFilesOfTheArchiveMoveInAndOutWithAResultList)
{
    // Answers yes to the confirmation the command asks first.
    dialogs.setAnswerYes(true);
    commands().ActFileDbKeepFilesExecute();
    EXPECT_TRUE(DocumentStore::keepsFiles(dm().AdoConnectDoc));
    EXPECT_TRUE(DocumentStore::reference(dm().AdoConnectDoc, 2).has_value());
    EXPECT_TRUE(shownText.contains("1 Dateien übernommen, 0 mit Fehlern")) << shownText.toStdString();
    EXPECT_TRUE(shownText.contains(TestEnv::home() + "Ablage/Akte2.txt")) << shownText.toStdString();

    shownText.clear();
    const QString out = TestEnv::makeFolder("ausgelagert");
    dialogs.queueText(out);
    commands().ActFileDbReleaseFilesExecute();
    EXPECT_FALSE(DocumentStore::keepsFiles(dm().AdoConnectDoc));
    EXPECT_TRUE(shownText.contains("2 Dateien ausgelagert, 0 mit Fehlern")) << shownText.toStdString();
    EXPECT_EQ(TestEnv::readFile(out + "Kunden/Akte1.txt"), "Fassung 1");
    EXPECT_EQ(dm().AdoConnectDoc.scalar("SELECT FILENAME FROM DOCUMENT WHERE DOCID = 2").toString(),
        out + "Kunden/Akte2.txt");
    // The grid shows the new names.
    select(1);
    EXPECT_EQ(dm().AdoQueryDoc.text("FILENAME"), out + "Kunden/Akte1.txt");
}
