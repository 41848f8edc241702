/*
 * Tests TDropImport, which turns dropped files, folders, shortcuts, web addresses, mail messages
 * and mbox files into document entries of an archive opened by a ProgramCore, and tests
 * TVxDocumentClipboard's copy and paste of records. Each test gets a new archive from SetUp,
 * running under UTC. It imports through one or more TDropImport objects that share the core, then
 * reads the stored rows back over a separate SqlConnection and checks the messages ScriptedDialogs
 * collected. Failures are provoked with triggers that raise ROLLBACK, a file size limit, broken
 * symlinks and named pipes fed by a writer thread. Within a test, the results of later imports
 * depend on what earlier imports saved.
 */
#include "import/DropImport.h"
#include "FileSizeLimit.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentRecords.h"
#include "documents/ApplicationList.h"
#include "fulltext/FtiThread.h"
#include "import/DocumentClipboard.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/Registry.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Counts what the progress window would show and cancels after a number of items.
class RecordingProgress : public ProgressSink
{
public:
    void setTitle(const QString& text) override { title = text; }
    void setMaximum(int value) override { maximum = value; }
    // Every position is kept, so a test can compare the whole sequence, e.g. 1 to 7 for seven
    // files.
    void setPosition(int value) override { positions << value; }
    void setText(const QString&) override { }
    // True once the count of recorded positions reaches cancelAfter; with cancelAfter at 0 it
    // never cancels. With cancelAfter 2 the import is told to stop after positions 1 and 2, which
    // the cancel test sees as two keys.
    bool cancelled() override { return cancelAfter > 0 && positions.size() >= cancelAfter; }
    QString title;
    int maximum = 0;
    QList<int> positions;
    // 0 turns cancelling off.
    int cancelAfter = 0;
};

// An archive opened by the program's core; the catalogue shows all documents.
class DropImportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The caller's TZ is kept for TearDown. With UTC, a mail Date of 10:00 +0100 is read back
        // as 09:00, and tzset makes the C library reread the changed variable.
        m_zone = qgetenv("TZ");
        qputenv("TZ", "UTC");
        tzset();
        const QString common = TestEnv::home() + "common/";
        archive = TestEnv::home() + "A.dva";
        {
            // The TDModul only lives inside this block, so it is gone before ProgramCore opens the
            // archive it created.
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
        }
        // The common files path goes into the machine hive under the settings folder that
        // ProgramCore is later given. It is flushed before the core is built.
        RegistryHives hives(TestEnv::home() + "settings/");
        hives.machine().writeString("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings", "CommonFilesPath", common);
        ASSERT_TRUE(hives.flush());
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), TestEnv::home() + "settings/", dialogs, "anna", "PC1");
        core->loadSettings();
        core->dm().Settings.Cfg.FtiCreateMode = 1;
        core->openArchive(archive);
        // .txt is registered as a document type so the tests can use plain text files; an
        // extension with no registered type, like .zzqx, fails with the message the bad-items test
        // expects.
        core->applications().Add(".txt", "Textdokument", QString(), QString());
        // The document query is run once so documents() holds rows that tests locate and read
        // field widths from.
        ASSERT_TRUE(core->query().RunSelect(QString()));
    }
    void TearDown() override
    {
        // The core is destroyed first, closing the archive, and only then is TZ set back and
        // reread.
        core.reset();
        qputenv("TZ", m_zone);
        tzset();
    }

    // The core's live recordset, used for locating records, reading field widths and checking its
    // state after a failure.
    SqlRecordSet& documents() { return core->dm().AdoQueryDoc; }
    // The values of a document by its key.
    QString field(qint64 key, const QString& name)
    {
        // Each lookup opens its own connection to the archive file, so it reads what the import
        // actually stored, independent of the core's recordset.
        SqlConnection db;
        db.open(archive);
        return db.scalar(QString("SELECT %1 FROM DOCUMENT WHERE DOCID = %2").arg(name).arg(key)).toString();
    }
    QString date(qint64 key, const QString& name)
    {
        SqlConnection db;
        db.open(archive);
        return db.scalar(QString("SELECT %1 FROM DOCUMENT WHERE DOCID = %2").arg(name).arg(key)).toString();
    }
    int count()
    {
        SqlConnection db;
        db.open(archive);
        // Counts every row of DOCUMENT in the file, including rows from earlier imports in the
        // same test.
        return db.scalar("SELECT COUNT(*) FROM DOCUMENT").toInt();
    }
    // Where copied, moved or saved documents land; tests check it is absent, empty or holds an
    // exact set of files.
    QString documentFolder() const { return TestEnv::home() + "Dokumente/Dokumente/"; }
    QStringList filesIn(const QString& folder) const
    {
        QStringList files;
        // Lists only regular files directly in the folder, without walking sub-folders.
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
            files << info.fileName();
        return files;
    }

    QString archive;
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;

private:
    // The TZ value found before SetUp, put back in TearDown.
    QByteArray m_zone;
};

// A CRLF mail used by several tests; the expected name "Grüße" and the stored create date
// 2004-05-17T09:00:00 come from its Subject and Date headers.
const QByteArray kMessage = "From: Anna <anna@example.org>\r\n"
                            "Subject: =?iso-8859-1?Q?Gr=FC=DFe?=\r\n"
                            "Date: Mon, 17 May 2004 10:00:00 +0100\r\n"
                            "\r\n"
                            "Hallo\r\n";
} // namespace

TEST_F(DropImportTest, AFileBecomesAnEntryWhereItLies)
{
    // A file is imported in place. NAME is the base name, APPLNAME the extension, presets fill
    // their columns and USERNAME is the core's user.
    const QString file = TestEnv::writeFile("d/Rechnung.pdf", "%PDF-1.4\n");
    TDropImport import(*core);
    const TImportResult result = import.ImportFiles({file}, {{"PROJECT", "Kunden"}});
    ASSERT_EQ(result.keys.size(), 1);
    EXPECT_EQ(result.failed, 0);
    const qint64 key = result.keys.front();
    EXPECT_EQ(field(key, "NAME"), "Rechnung");
    EXPECT_EQ(field(key, "APPLNAME"), ".pdf");
    EXPECT_EQ(field(key, "FILENAME"), file);
    EXPECT_EQ(field(key, "PROJECT"), "Kunden");
    EXPECT_EQ(field(key, "USERNAME"), "anna");
    // Since the file stays where it is, the document folder is never created.
    EXPECT_FALSE(QFileInfo::exists(documentFolder())) << "the file is not copied";
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(DropImportTest, BadItemsAreNamedAndTheImportGoesOn)
{
    // Nine inputs with one good file. Eight are not imported, but only seven count as failed and
    // get a message, so the empty path is passed over without either.
    const QString good = TestEnv::writeFile("d/gut.txt", "Text");
    const QString unknown = TestEnv::writeFile("d/a.zzqx", "?");
    const QString missing = TestEnv::home() + "d/weg.txt";
    const QString dangling = TestEnv::home() + "d/zeigt-ins-leere.txt";
    QFile::link(TestEnv::home() + "d/gibt-es-nicht.txt", dangling);
    const QString loop = TestEnv::home() + "d/schleife.txt";
    QFile::link(loop, loop);
    const QString folder = TestEnv::makeFolder("d/ordner");
    const QString emptyLink = TestEnv::writeFile("d/leer.desktop", "[Desktop Entry]\nType=Link\nURL=\n");
    // A shortcut whose URL is not a web address is refused like the empty one.
    const QString badAddress = TestEnv::writeFile("d/start.url", "[InternetShortcut]\nURL=xterm -e sh\n");
    TDropImport import(*core);
    TImportOptions options;
    // With recursive off, the folder is not walked and counts as one failure.
    options.recursive = false;
    const TImportResult result
        = import.ImportFiles({unknown, missing, dangling, loop, folder, emptyLink, badAddress, "", good}, {}, options);
    EXPECT_EQ(result.keys.size(), 1);
    EXPECT_EQ(result.failed, 7);
    EXPECT_EQ(field(result.keys.front(), "FILENAME"), good);
    // One message for each, naming it (a folder is named before the files are looked at).
    const QStringList messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 7);
    // The unknown type's message joins two sentences with no space between them, exactly as
    // compared here.
    EXPECT_TRUE(messages.contains("Die Datei \"" + unknown
        + "\" konnte nicht importiert werden.Es ist kein Dokumenttyp für \".zzqx\"-Dateien registriert."));
    EXPECT_TRUE(messages.contains("Die Datei \"" + missing + "\" wurde nicht gefunden."));
    // Each remaining bad item is named in exactly one message.
    for (const QString& path : {dangling, loop, folder, emptyLink, badAddress})
        EXPECT_EQ(messages.filter("\"" + path + "\"").size(), 1) << path.toStdString();
    EXPECT_EQ(count(), 1);
}

TEST_F(DropImportTest, ShortcutsPointToTheirTargets)
{
    const QString target = TestEnv::writeFile("Ablage/Ziel.txt", "Text");
    const QString link = TestEnv::home() + "d/Verweis.txt";
    QDir().mkpath(TestEnv::home() + "d");
    // A symlink imports as its target's path but keeps the link's own base name as NAME.
    QFile::link(target, link);
    const QString desktop = TestEnv::writeFile(
        "d/Vertrag.desktop", ("[Desktop Entry]\nType=Link\nName=Vertrag\nURL=file://" + target + "\n").toUtf8());
    const QString web = TestEnv::writeFile("d/Startseite.url", "[InternetShortcut]\nURL=https://example.org/\n");
    TDropImport import(*core);
    TImportOptions options;
    // The link and the .desktop file point to the same target, so the second one would be skipped
    // as a duplicate without this.
    options.allowDuplicates = true;
    const TImportResult result = import.ImportFiles({link, desktop, web}, {}, options);
    ASSERT_EQ(result.keys.size(), 3);
    EXPECT_EQ(field(result.keys[0], "FILENAME"), target);
    EXPECT_EQ(field(result.keys[0], "NAME"), "Verweis");
    EXPECT_EQ(field(result.keys[1], "FILENAME"), target);
    EXPECT_EQ(field(result.keys[1], "APPLNAME"), ".txt");
    EXPECT_EQ(field(result.keys[2], "FILENAME"), "https://example.org/");
    // An Internet shortcut becomes a web address entry: FILENAME holds the address, APPLNAME is
    // "url" and NAME is the shortcut's base name.
    EXPECT_EQ(field(result.keys[2], "APPLNAME"), "url");
    EXPECT_EQ(field(result.keys[2], "NAME"), "Startseite");
}

TEST_F(DropImportTest, AFileTheArchivePointsToIsNotAddedTwice)
{
    const QString file = TestEnv::writeFile("d/Brief.txt", "Text");
    TDropImport first(*core);
    ASSERT_EQ(first.ImportFiles({file}, {}).keys.size(), 1);
    TDropImport again(*core);
    // The second import finds the same path in the archive, so it adds nothing, counts one
    // duplicate and no failure, and names the file in one message.
    const TImportResult skipped = again.ImportFiles({file}, {});
    EXPECT_TRUE(skipped.keys.isEmpty());
    EXPECT_EQ(skipped.duplicates, 1);
    EXPECT_EQ(skipped.failed, 0);
    EXPECT_EQ(dialogs.messages(),
        QStringList{"Die Datei \"" + file + "\" ist schon im Archiv und wurde nicht noch einmal importiert."});
    TImportOptions options;
    options.allowDuplicates = true;
    // With duplicates allowed, the same import object adds the file again, giving two rows.
    EXPECT_EQ(again.ImportFiles({file}, {}, options).keys.size(), 1);
    EXPECT_EQ(count(), 2);
}

// Links dragged from a browser: web address documents under their titles with the presets; an
// address the archive points to already, also one of an Internet shortcut, is named at the end and
// not added again unless duplicates are allowed; what is no address is named.
TEST_F(DropImportTest, WebAddressesGetThePresetsAndAreNotAddedTwice)
{
    // The first address has a title. The second has an empty title and takes the address itself as
    // NAME, as checked below.
    const TImportResult first = TDropImport(*core).ImportWebAddresses(
        {{"Preisliste", "https://example.org/preise"}, {"", "https://example.org/"}}, {{"PROJECT", "Lieferanten"}});
    ASSERT_EQ(first.keys.size(), 2);
    EXPECT_EQ(field(first.keys[0], "NAME"), "Preisliste");
    EXPECT_EQ(field(first.keys[0], "FILENAME"), "https://example.org/preise");
    EXPECT_EQ(field(first.keys[0], "APPLNAME"), "url");
    EXPECT_EQ(field(first.keys[0], "PROJECT"), "Lieferanten");
    EXPECT_EQ(field(first.keys[1], "NAME"), "https://example.org/");
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // The second batch holds an address that is already stored, a new one and a text that is not
    // an address.
    const TImportResult second = TDropImport(*core).ImportWebAddresses(
        {{"Preisliste", "https://example.org/preise"}, {"Neu", "https://example.org/neu"}, {"Kaputt", "kein Link"}},
        {});
    EXPECT_EQ(second.keys.size(), 1);
    EXPECT_EQ(second.duplicateFiles, QStringList{"https://example.org/preise"});
    EXPECT_EQ(second.failed, 1);
    // The invalid text is named at once, while known addresses are gathered and named at the end;
    // the list expects that order.
    EXPECT_EQ(dialogs.messages(),
        QStringList({"\"kein Link\" ist keine gültige Internetadresse und wurde nicht importiert.",
            "Die Internetadresse \"https://example.org/preise\" ist schon im Archiv und wurde nicht noch einmal "
            "importiert."}));

    dialogs.clear();
    const QString shortcut = TestEnv::writeFile("d/Neu.url", "[InternetShortcut]\nURL=https://example.org/neu\n");
    // The folder d holds only Neu.url, so the shortcut and the walked folder both give the address
    // just stored. It is listed twice in one summary, with nothing added.
    EXPECT_TRUE(TDropImport(*core).ImportFiles({shortcut, TestEnv::home() + "d"}, {}).keys.isEmpty());
    EXPECT_EQ(dialogs.messages(),
        QStringList{"2 Internetadressen sind schon im Archiv und wurden nicht noch einmal importiert:\n"
                    "https://example.org/neu\nhttps://example.org/neu"});

    TImportOptions options;
    options.allowDuplicates = true;
    EXPECT_EQ(
        TDropImport(*core).ImportWebAddresses({{"Preisliste", "https://example.org/preise"}}, {}, options).keys.size(),
        1);
    // 4 rows: two from the first batch, one new address, and the duplicate allowed here.
    EXPECT_EQ(count(), 4);
}

TEST_F(DropImportTest, AFileWhoseContentTheArchiveHoldsIsSkippedUnlessDuplicatesAreAllowed)
{
    const QString original = TestEnv::writeFile("a/Rechnung.txt", "Rechnung 2023");
    ASSERT_EQ(TDropImport(*core).ImportFiles({original}, {}).keys.size(), 1);
    // The next import compares file contents with what the archive holds for the first file, so it
    // waits for the fulltext index thread, with the limit given.
    ASSERT_TRUE(core->fulltext().WaitForIndexThread(10000));
    const QString copy = TestEnv::writeFile("b/Kopie.txt", "Rechnung 2023");
    // Same length as the stored file but different content, so it is taken; only the exact copy
    // counts as known.
    const QString sameSize = TestEnv::writeFile("b/Andere.txt", "Rechnung 2024");
    const QString twin = TestEnv::writeFile("c/Zwilling.txt", "Ein neuer Inhalt");
    const QString secondTwin = TestEnv::writeFile("c/Zwilling2.txt", "Ein neuer Inhalt");

    TDropImport import(*core);
    // CountFiles already knows the one copy before anything is imported; the twins count as new.
    EXPECT_EQ(import.CountFiles({copy, sameSize, twin, secondTwin}, {}).known, 1);
    const TImportResult result = import.ImportFiles({copy, sameSize, twin, secondTwin}, {});
    // Files of one import are not compared with each other: both twins are taken.
    EXPECT_EQ(result.keys.size(), 3);
    EXPECT_EQ(result.duplicateFiles, QStringList{copy});
    EXPECT_EQ(result.failed, 0);
    // The message names the document that holds the content.
    EXPECT_EQ(dialogs.messages().back(),
        "Der Inhalt der Datei \"" + copy
            + "\" ist schon im Archiv, im Dokument \"Rechnung\" (Nr. 1); die Datei wurde nicht importiert.");
    ASSERT_EQ(result.skipped.size(), 1);
    EXPECT_EQ(result.skipped.front().holder, 1);
    // DuplicateLine puts the path, the holder's name and its number on one line, the form used
    // when duplicates are listed.
    EXPECT_EQ(TDropImport::DuplicateLine(result.skipped.front()), copy + " (Inhalt wie Dokument \"Rechnung\", Nr. 1)");
    ASSERT_TRUE(core->fulltext().WaitForIndexThread(10000));

    // Changed in place with its size kept: the stored digest no longer counts, the file as it is now does.
    TestEnv::writeFile(original, "Rechnung 2025");
    {
        QFile file(original);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
    const QString oldContent = TestEnv::writeFile("d/Alt.txt", "Rechnung 2023");
    const QString newContent = TestEnv::writeFile("d/Neu.txt", "Rechnung 2025");
    dialogs.clear();
    TDropImport later(*core);
    const TImportResult changed = later.ImportFiles({oldContent, newContent}, {});
    ASSERT_EQ(changed.keys.size(), 1);
    EXPECT_EQ(field(changed.keys[0], "FILENAME"), oldContent);
    // "Rechnung 2023" is no longer held, so it is imported; "Rechnung 2025" now matches the
    // changed file and is skipped.
    EXPECT_EQ(changed.duplicateFiles, QStringList{newContent});

    TImportOptions options;
    options.allowDuplicates = true;
    EXPECT_EQ(TDropImport(*core).ImportFiles({copy}, {}, options).keys.size(), 1);
}

// A folder imported again: the count before the import knows which files are there already, and the
// import names them all in one message at the end instead of one message each.
TEST_F(DropImportTest, FilesAlreadyInTheArchiveAreCountedAndNamedInOneMessage)
{
    QStringList files;
    for (int i = 1; i <= 20; ++i)
        files << TestEnv::writeFile(QString("Ablage/%1.txt").arg(i, 2, 10, QChar('0')), QByteArray::number(i));
    const QString folder = TestEnv::home() + "Ablage";
    TDropImport import(*core);
    TImportOptions options;
    // CountFiles walks the folder like the import would, without importing or showing anything.
    TImportCount counted = import.CountFiles({folder}, options);
    EXPECT_EQ(counted.files, 20);
    EXPECT_EQ(counted.known, 0);
    ASSERT_EQ(import.ImportFiles({folder}, {}, options).keys.size(), 20);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    files << TestEnv::writeFile("Ablage/neu.txt", "neu");
    TDropImport again(*core);
    counted = again.CountFiles({folder}, options);
    EXPECT_EQ(counted.files, 21);
    EXPECT_EQ(counted.known, 20);
    EXPECT_EQ(counted.toImport(), 1);
    options.recursive = false;
    // With recursive off, a dropped folder is not walked, so it contributes no file at all.
    EXPECT_EQ(again.CountFiles({folder}, options).files, 0) << "a folder not walked gives no file";
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "counting reports nothing";
    options.recursive = true;
    const TImportResult result = again.ImportFiles({folder}, {}, options);
    EXPECT_EQ(result.keys.size(), 1);
    EXPECT_EQ(result.duplicates, 20);
    EXPECT_EQ(result.failed, 0);
    // The 20 known files are reported in name order. neu.txt sorts after the digit names and is
    // the one imported.
    EXPECT_EQ(result.duplicateFiles, files.mid(0, 20));
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().front().kind, Dialogs::Kind::Information);
    const QStringList lines = dialogs.messages().front().split('\n');
    // 17 lines: the header, the first 15 names and a closing line for the rest; 20 - 15 gives the
    // "5 weitere".
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines.front(), "20 Dateien sind schon im Archiv und wurden nicht noch einmal importiert:");
    EXPECT_EQ(lines.mid(1, 15), files.mid(0, 15));
    EXPECT_EQ(lines.back(), "… und 5 weitere.");
    EXPECT_EQ(count(), 21);

    // With duplicates allowed nothing counts as known, and every file is added again.
    options.allowDuplicates = true;
    counted = again.CountFiles({folder}, options);
    EXPECT_EQ(counted.known, 0);
    dialogs.clear();
    // With duplicates allowed, all 21 files are added again, and no summary message is shown.
    EXPECT_EQ(again.ImportFiles({folder}, {}, options).keys.size(), 21);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(DropImportTest, FoldersAreWalkedAndTheirPathsCanBecomeProjects)
{
    TestEnv::writeFile("Ablage/a.txt", "1");
    TestEnv::writeFile("Ablage/Meier/2004/b.txt", "2");
    TestEnv::writeFile("Ablage/Meier/.versteckt/c.txt", "3");
    TestEnv::writeFile("Ablage/.d.txt", "4");
    // A link inside the tree leads back to the top folder; the import must not walk into it again,
    // and it counts as no failure.
    QFile::link(TestEnv::home() + "Ablage", TestEnv::home() + "Ablage/Meier/zurück");
    TDropImport import(*core);
    TImportOptions options;
    options.projectFromFolders = true;
    // Only a.txt and Meier/2004/b.txt are taken; names starting with a dot, as files or folders,
    // are left out.
    const TImportResult result = import.ImportFiles({TestEnv::home() + "Ablage"}, {{"PROJECT", "Kunden"}}, options);
    ASSERT_EQ(result.keys.size(), 2);
    EXPECT_EQ(field(result.keys[0], "PROJECT"), "Kunden");
    // With projectFromFolders, the path below the dropped folder is appended to the PROJECT preset
    // with backslashes. Files at the top keep the preset alone.
    EXPECT_EQ(field(result.keys[1], "PROJECT"), "Kunden\\Meier\\2004");
    EXPECT_EQ(field(result.keys[1], "NAME"), "b");
    EXPECT_EQ(result.failed, 0);
}

// A folder's files come first, in the order of their names' characters, then its sub-folders the
// same way; a link to a folder is walked like a folder, one that leads nowhere is named and skipped.
// The entries point to the files by their absolute paths, however the folder was named.
TEST_F(DropImportTest, AFolderGivesItsFilesByNameBeforeItsSubFolders)
{
    // B.txt comes before a.txt because order goes by character codes, with capitals first; files
    // come before sub-folders, which are ordered the same way.
    for (const char* file :
        {"Ablage/b.txt", "Ablage/B.txt", "Ablage/a.txt", "Ablage/c/z.txt", "Ablage/A/y.txt", "Anderswo/x.txt"})
        TestEnv::writeFile(file, "x");
    TestEnv::makeFolder("leer");
    // The link Verweis points to another folder and is walked as if it were one; its file keeps
    // the path through the link.
    QFile::link(TestEnv::home() + "Anderswo", TestEnv::home() + "Ablage/Verweis");
    QFile::link(TestEnv::home() + "gibt-es-nicht.txt", TestEnv::home() + "Ablage/kaputt.txt");
    const QString current = QDir::currentPath();
    // The relative spelling "Ablage" resolves against the current folder, which is restored
    // afterwards. Only EXPECT checks follow, so the restore is always reached.
    QDir::setCurrent(TestEnv::home());
    TDropImport import(*core);
    for (const QString& folder : {TestEnv::home() + "Ablage", TestEnv::home() + "Ablage/",
             TestEnv::home() + "leer/../Ablage", QString("Ablage")}) {
        dialogs.clear();
        TImportOptions options;
        // Every pass imports the same files again, so duplicates must be allowed for each pass to
        // give all six.
        options.allowDuplicates = true;
        const TImportResult result = import.ImportFiles({folder}, {}, options);
        QStringList files;
        for (qint64 key : result.keys)
            files << field(key, "FILENAME");
        QStringList expected;
        for (const char* file : {"B.txt", "a.txt", "b.txt", "A/y.txt", "Verweis/x.txt", "c/z.txt"})
            expected << TestEnv::home() + "Ablage/" + file;
        EXPECT_EQ(files, expected) << folder.toStdString();
        // The broken link kaputt.txt is the one failure in each pass, named in one message.
        EXPECT_EQ(result.failed, 1);
        EXPECT_EQ(dialogs.messages().filter("kaputt.txt\"").size(), 1);
    }
    QDir::setCurrent(current);
}

TEST_F(DropImportTest, MoreThanFiveFilesShowTheProgressWhichCanCancel)
{
    QStringList files;
    for (int i = 1; i <= 6; ++i)
        files << TestEnv::writeFile(QString("d/%1.txt").arg(i), "x");
    RecordingProgress progress;
    TDropImport import(*core);
    import.Progress = &progress;
    // Five files stay below the threshold, so setMaximum is never called and the maximum stays at
    // 0.
    EXPECT_EQ(import.ImportFiles(files.mid(0, 5), {}).keys.size(), 5);
    EXPECT_EQ(progress.maximum, 0) << "five files show no progress";
    files.removeFirst();
    // Files 2 to 6 plus 7 and 8 make seven, over the threshold.
    files << TestEnv::writeFile("d/7.txt", "x") << TestEnv::writeFile("d/8.txt", "x");
    TImportOptions options;
    options.allowDuplicates = true;
    EXPECT_EQ(import.ImportFiles(files, {}, options).keys.size(), 7);
    EXPECT_EQ(progress.title, "importiere Dateien");
    EXPECT_EQ(progress.maximum, 7);
    // The position advances once per file, ending at the maximum.
    EXPECT_EQ(progress.positions, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    // A new recorder, told to cancel after two positions, replaces the old one behind the same
    // pointer.
    progress = RecordingProgress();
    progress.cancelAfter = 2;
    const TImportResult cancelled = import.ImportFiles(files, {}, options);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.keys.size(), 2);
    // 14 rows: 5 + 7 + the 2 saved before cancelling.
    EXPECT_EQ(count(), 14);
}

TEST_F(DropImportTest, DerivedNamesAreCutToTheFieldsWidth)
{
    const int width = documents().field("NAME").size;
    // The name is 30 characters longer than the NAME field; ä is one character in QString, so
    // left(width) gives the expected cut.
    const QString longName = QString(width + 30, QChar(u'ä'));
    const QString file = TestEnv::writeFile("d/" + longName + ".txt", "x");
    TDropImport import(*core);
    const TImportResult result = import.ImportFiles({file}, {});
    ASSERT_EQ(result.keys.size(), 1);
    EXPECT_EQ(field(result.keys.front(), "NAME"), longName.left(width));
}

TEST_F(DropImportTest, AMailFileKeepsItsPlaceAndGivesNameSenderAndDate)
{
    const QString file = TestEnv::writeFile("Post/Gruss.eml", kMessage);
    TDropImport import(*core);
    const TImportResult result = import.ImportFiles({file}, {});
    ASSERT_EQ(result.keys.size(), 1);
    const qint64 key = result.keys.front();
    // NAME comes from the decoded Subject, not from the file name.
    EXPECT_EQ(field(key, "NAME"), "Grüße");
    EXPECT_EQ(field(key, "APPLNAME"), "email");
    EXPECT_EQ(field(key, "FILENAME"), file);
    EXPECT_EQ(field(key, "MAILFROM"), "Anna <anna@example.org>");
    documents().locate("DOCID", key);
    // The Date header of 10:00 +0100 is stored as 09:00, read back under the UTC set in SetUp.
    EXPECT_EQ(documents().dateTime("CREATEDATE").toString(Qt::ISODate), "2004-05-17T09:00:00");
}

TEST_F(DropImportTest, AMessageIsSavedInTheDocumentFolderByTheSaveFormat)
{
    struct Case
    {
        int format;
        QByteArray raw;
        QString extension;
    };
    // SaveFormat 1 keeps the raw message as .eml and 2 writes text as .txt; HTML content under
    // format 2 is saved as .htm.
    const QList<Case> cases = {
        {1, kMessage, ".eml"},
        {2, kMessage, ".txt"},
        {2, "Subject: ../../../etc/passwd\r\nContent-Type: text/html\r\n\r\n<p>x</p>", ".htm"},
    };
    for (const Case& c : cases) {
        core->dm().Settings.Cfg.SaveFormat = c.format;
        TDropImport import(*core);
        // ImportMessage returns an optional key; empty means nothing was saved.
        const auto key = import.ImportMessage(c.raw, {{"PROJECT", "Post"}}, "Thunderbird");
        ASSERT_TRUE(key);
        const QString file = field(*key, "FILENAME");
        // Each file lands under the document folder plus the PROJECT preset, even for a Subject
        // that holds "../" parts.
        EXPECT_TRUE(file.startsWith(documentFolder() + "Post/")) << file.toStdString();
        EXPECT_TRUE(file.endsWith(c.extension)) << file.toStdString();
        EXPECT_EQ(field(*key, "APPLNAME"), "email");
        const QByteArray contents = TestEnv::readFile(file);
        if (c.format == 1)
            EXPECT_EQ(contents, c.raw);
        else
            EXPECT_TRUE(contents.contains("Subject: ")) << contents.toStdString();
    }
    // The three saves give three separate files, so none overwrote another.
    EXPECT_EQ(filesIn(documentFolder() + "Post/").size(), 3);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(DropImportTest, AMessageThatCannotBeSavedLeavesNothingBehind)
{
    core->dm().Settings.Cfg.SaveFormat = 1;
    TDropImport import(*core);
    // A sender too long for its field is refused by the record rules: no record, no file.
    const QByteArray raw = "From: " + QByteArray(5000, 'a') + "\r\nSubject: zu lang\r\n\r\n";
    const int width = documents().field("MAILFROM").size;
    // The test only makes sense when the MAILFROM field has a width smaller than the 5000-byte
    // sender.
    if (width <= 0 || width >= 5000)
        GTEST_SKIP() << "MAILFROM takes any length";
    // The sender is cut to the width, so the message is saved.
    const auto key = import.ImportMessage(raw, {}, QString());
    ASSERT_TRUE(key);
    EXPECT_EQ(field(*key, "MAILFROM").size(), width);
    // A preset the field refuses gives up the record and its file.
    const auto refused = import.ImportMessage(kMessage, {{"CATEGORY", QString(500, 'x')}}, QString());
    EXPECT_FALSE(refused);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(filesIn(documentFolder()).size(), 1);
    EXPECT_EQ(documents().state(), SqlRecordSet::State::Browse);
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(DropImportTest, AnMboxFileImportsEachMessage)
{
    core->dm().Settings.Cfg.SaveFormat = 1;
    // Messages are split at "From " lines. The middle one has no headers, fails and is reported as
    // message 2, so numbering counts failed messages too.
    const QString mbox = TestEnv::writeFile("Post/Archiv.mbox",
        "From a@b Mon May 17 10:00:00 2004\n" + kMessage
            + "\nFrom kaputt\nkein Kopf\n\nFrom c@d Mon May 17 10:00:00 2004\n"
              "Subject: zwei\n\nText\n");
    TDropImport import(*core);
    const TImportResult result = import.ImportFiles({mbox}, {});
    ASSERT_EQ(result.keys.size(), 2);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(field(result.keys[0], "NAME"), "Grüße");
    EXPECT_EQ(field(result.keys[1], "NAME"), "zwei");
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains("Die Nachricht 2 in \"" + mbox + "\""));
}

TEST_F(DropImportTest, CopiedRecordsComeBackAsCopiesWithTheirLinesAndThePresets)
{
    const QString file = TestEnv::writeFile("d/Brief.txt", "Text");
    TDropImport import(*core);
    // NOTES holds a CRLF and a backslash followed by n; both must survive the clipboard unchanged.
    const TImportResult made = import.ImportFiles({file}, {{"NOTES", "Zeile 1\r\nZeile 2\\n bleibt"}});
    ASSERT_EQ(made.keys.size(), 1);
    TVxDocumentClipboard copied;
    ASSERT_TRUE(documents().locate("DOCID", made.keys.front()));
    // The same record is added twice, to check that pasting gives two separate rows.
    copied.AddRecord(documents());
    copied.AddRecord(documents());
    QMimeData data;
    copied.PutOnClipboard(data);
    EXPECT_TRUE(data.hasFormat("CF_VXPDOCUMENT"));

    TVxDocumentClipboard pasted;
    ASSERT_TRUE(pasted.GetFromClipboard(&data));
    EXPECT_EQ(pasted.RecordCount(), 2);
    // The PROJECT preset is applied, but NAME takes the "Kopie von" form instead of its preset.
    const QList<qint64> keys = pasted.InsertRecords(documents(), {{"PROJECT", "Kunden"}, {"NAME", "nicht"}});
    ASSERT_EQ(keys.size(), 2);
    for (qint64 key : keys) {
        EXPECT_EQ(field(key, "NAME"), "Kopie von Brief");
        EXPECT_EQ(field(key, "PROJECT"), "Kunden");
        EXPECT_EQ(field(key, "FILENAME"), file);
        EXPECT_EQ(field(key, "NOTES"), "Zeile 1\r\nZeile 2\\n bleibt");
    }
    EXPECT_NE(keys[0], keys[1]);

    // A value the field refuses stops the paste; no record stays appended.
    TVxDocumentClipboard bad;
    // A record whose CREATEDATE is not a date makes InsertRecords throw DxError. The recordset is
    // left in Browse, and the count stays at the 3 rows from before.
    bad.SetText("[7]\r\nNAME=x\r\nCREATEDATE=kein Datum\r\n");
    EXPECT_THROW(bad.InsertRecords(documents(), {}), DxError);
    EXPECT_EQ(documents().state(), SqlRecordSet::State::Browse);
    EXPECT_EQ(count(), 3);
}

// The archive takes no more in the middle of a transaction (a full disk; here a trigger that rolls
// the transaction back at the third file): the entries of the transaction are given up and named,
// no key of them is reported, the import ends there, and the key counter is where it was. The
// next import takes the files again with the same keys the first would have given them.
TEST_F(DropImportTest, EntriesOfATransactionTheArchiveGaveUpAreNamedAndNoneIsReported)
{
    QStringList files;
    for (const char* name : {"a", "b", "c", "d", "e"})
        files << TestEnv::writeFile(QString("d/%1.txt").arg(name), "x");
    core->dm().AdoConnectDoc.executeNative(
        "CREATE TRIGGER VOLL BEFORE INSERT ON DOCUMENT WHEN NEW.NAME = 'c' BEGIN SELECT RAISE(ROLLBACK, 'voll'); END");
    QList<qint64> saved;
    // Collects the keys passed to Saved; it must receive none of the given-up transaction.
    const auto keepSaved = [&](const QList<qint64>& keys) { saved += keys; };
    TDropImport first(*core);
    first.Saved = keepSaved;
    const TImportResult result = first.ImportFiles(files, {});
    EXPECT_TRUE(result.keys.isEmpty());
    EXPECT_TRUE(saved.isEmpty());
    // All five count as failed: a and b were given up with the transaction, c failed, and d and e
    // were never started.
    EXPECT_EQ(result.failed, 5);
    EXPECT_EQ(count(), 0);
    const QString given = dialogs.messages().join("\n");
    EXPECT_TRUE(given.contains("Die neuen Einträge konnten nicht im Archiv \"" + archive
        + "\" gespeichert werden; der Import wurde abgebrochen."))
        << given.toStdString();
    for (const QString& file : files.mid(0, 2))
        EXPECT_TRUE(given.contains("Die Datei \"" + file + "\" wurde nicht importiert.")) << file.toStdString();
    // The program's words for the failure, the engine's text within them.
    EXPECT_TRUE(given.contains("Die Datei \"" + files[2] + "\" konnte nicht importiert werden.\n"))
        << given.toStdString();
    EXPECT_TRUE(given.contains("voll")) << given.toStdString();
    // The two files never started are counted in one line rather than named.
    EXPECT_TRUE(given.contains("Dateien, deren Import nicht mehr begonnen wurde: 2")) << given.toStdString();

    core->dm().AdoConnectDoc.executeNative("DROP TRIGGER VOLL");
    dialogs.clear();
    TDropImport again(*core);
    again.Saved = keepSaved;
    const TImportResult second = again.ImportFiles(files, {});
    // The rollback left the key counter where it was, so the second import gives keys 1 to 5.
    EXPECT_EQ(second.keys, (QList<qint64>{1, 2, 3, 4, 5}));
    EXPECT_EQ(saved, second.keys);
    EXPECT_EQ(second.failed, 0);
    EXPECT_EQ(count(), 5);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("\n").toStdString();
}

// Files moved into the document folder: copied under their automatic names and removed where they
// were once their entries are saved for good. When the archive gives the transaction up, the copies
// go and the files stay where they were; every file is named as not imported.
TEST_F(DropImportTest, MovedFilesLeaveTheirPlaceOnlyWithTheirEntriesSaved)
{
    QStringList files;
    for (const char* name : {"a", "b", "c"})
        files << TestEnv::writeFile(QString("Eingang/%1.txt").arg(name), QByteArray("Inhalt ") + name);
    TImportOptions options;
    options.moveIntoDocumentFolder = true;
    // The trigger fires at c, so all three copies made for the transaction must be removed and the
    // originals kept.
    core->dm().AdoConnectDoc.executeNative(
        "CREATE TRIGGER VOLL BEFORE INSERT ON DOCUMENT WHEN NEW.NAME = 'c' BEGIN SELECT RAISE(ROLLBACK, 'voll'); END");
    const TImportResult givenUp = TDropImport(*core).ImportFiles(files, {{"PROJECT", "Post"}}, options);
    EXPECT_TRUE(givenUp.keys.isEmpty());
    EXPECT_EQ(givenUp.failedFiles.keys().size(), 3);
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    // No copy remains under Post/ after the rollback.
    EXPECT_EQ(filesIn(documentFolder() + "Post/"), QStringList());

    core->dm().AdoConnectDoc.executeNative("DROP TRIGGER VOLL");
    const TImportResult moved = TDropImport(*core).ImportFiles(files, {{"PROJECT", "Post"}}, options);
    ASSERT_EQ(moved.keys.size(), 3);
    EXPECT_TRUE(moved.failedFiles.isEmpty());
    for (qsizetype i = 0; i < files.size(); ++i) {
        EXPECT_FALSE(QFileInfo::exists(files[i]));
        // keyOfFile maps each source path to its key; the copy keeps the file's name under Post/.
        const QString copy = field(moved.keyOfFile.value(files[i]), "FILENAME");
        EXPECT_EQ(copy, documentFolder() + "Post/" + QFileInfo(files[i]).fileName());
        // The copy holds the original's content, "Inhalt a" and so on.
        EXPECT_EQ(TestEnv::readFile(copy), "Inhalt " + QFileInfo(files[i]).baseName().toUtf8());
    }
}

// An mbox file whose messages the archive stops taking: the messages written before in their own
// transaction stay, the files written for the given-up ones go with their entries.
TEST_F(DropImportTest, MessagesGivenUpWithTheirTransactionLeaveNoFileBehind)
{
    core->dm().Settings.Cfg.SaveFormat = 1;
    QByteArray box;
    for (int i = 1; i <= 3; ++i)
        box += "From a@b Mon May 17 10:00:00 2004\nSubject: Nachricht " + QByteArray::number(i) + "\n\nText\n\n";
    const QString mbox = TestEnv::writeFile("Post/Archiv.mbox", box);
    // The trigger hits the third message. All three belong to one transaction, so none stays: no
    // row and no saved file.
    core->dm().AdoConnectDoc.executeNative("CREATE TRIGGER VOLL BEFORE INSERT ON DOCUMENT WHEN NEW.NAME = "
                                           "'Nachricht 3' BEGIN SELECT RAISE(ROLLBACK, 'voll'); END");
    TDropImport import(*core);
    const TImportResult result = import.ImportFiles({mbox}, {});
    EXPECT_TRUE(result.keys.isEmpty());
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(filesIn(documentFolder()), QStringList());
    const QString given = dialogs.messages().join("\n");
    // The two messages written before the rollback are each named as not imported.
    for (int i = 1; i <= 2; ++i)
        EXPECT_TRUE(given.contains(QString("Die Nachricht %1 in \"%2\" wurde nicht importiert.").arg(i).arg(mbox)))
            << given.toStdString();
    EXPECT_GT(result.failed, 0);
}

// A message file the document folder cannot take whole (the disk is full) is not kept, nor its
// entry; the message is named and counted as failed, and the next one is saved.
TEST_F(DropImportTest, AMessageFileNotWrittenWholeIsRemovedWithItsEntry)
{
    core->dm().Settings.Cfg.SaveFormat = 1;
    // A message of 3 MiB of body plus its header, more than the 2 MiB limit set below.
    const QByteArray large = "Subject: gross\n\n" + QByteArray(3 * 1024 * 1024, 'x') + "\n";
    const QString mbox = TestEnv::writeFile("Post/Archiv.mbox",
        "From a@b Mon May 17 10:00:00 2004\n" + large
            + "\nFrom a@b Mon May 17 10:00:00 2004\nSubject: klein\n\nText\n");
    TDropImport import(*core);
    TImportResult result;
    {
        // The limit holds only for this block, so it ends before the checks below touch any files.
        const FileSizeLimit limit(2 * 1024 * 1024); // the archive stays far below it
        result = import.ImportFiles({mbox}, {});
    }
    ASSERT_EQ(result.keys.size(), 1);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(field(result.keys.front(), "NAME"), "klein");
    EXPECT_EQ(count(), 1);
    const QStringList files = filesIn(documentFolder());
    ASSERT_EQ(files.size(), 1);
    // The only file left belongs to the small message and is not empty.
    EXPECT_EQ(documentFolder() + files.front(), field(result.keys.front(), "FILENAME"));
    EXPECT_GT(QFileInfo(documentFolder() + files.front()).size(), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    // The large message is named as message 1, followed by a line about its file.
    EXPECT_TRUE(dialogs.messages().front().startsWith(
        "Die Nachricht 1 in \"" + mbox + "\" konnte nicht importiert werden.\nDie Datei \""))
        << dialogs.messages().front().toStdString();
}

// A pipe named like a mail file is never waited for: it is named and left out while the rest is
// imported. A writer stands ready the whole time, so a reader that opened it would get a message.
TEST_F(DropImportTest, APipeNamedLikeAMailFileIsNamedAndNotWaitedFor)
{
    const QString good = TestEnv::writeFile("d/gut.txt", "Text");
    QStringList pipes;
    for (const char* name : {"d/brief.eml", "d/post.mbox", "d/ohne"}) {
        pipes << TestEnv::home() + name;
        // Three FIFOs: one named like a mail file, one like an mbox and one without an extension.
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipes.back()).constData(), 0600), 0);
    }
    // SIGPIPE is ignored so a write into a pipe whose reader has closed does not end the process;
    // the old handler is restored after the join.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    std::atomic<bool> done = false;
    std::thread writer([&] {
        const QByteArray message = "From a@b Mon May 17 10:00:00 2004\nSubject: aus der Leitung\n\nText\n";
        while (!done) {
            for (const QString& pipe : pipes) {
                // With O_NONBLOCK, opening a FIFO for writing fails while no reader has it open,
                // so the writer only delivers when something opened the pipe for reading.
                const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    [[maybe_unused]] const auto written = ::write(fd, message.constData(), size_t(message.size()));
                    ::close(fd);
                }
            }
            // Yields between rounds so the import thread gets time while the writer keeps
            // retrying.
            std::this_thread::yield();
        }
    });
    TDropImport import(*core);
    TImportOptions options;
    options.recursive = false;
    // Recursive is off; the pipes come first and the good file last, so the import must get past
    // all of them.
    const TImportResult result = import.ImportFiles(pipes + QStringList{good}, {}, options);
    // The writer is stopped and joined before the results are checked, so it no longer touches the
    // pipes.
    done = true;
    writer.join();
    std::signal(SIGPIPE, previous);
    ASSERT_EQ(result.keys.size(), 1);
    EXPECT_EQ(field(result.keys.front(), "FILENAME"), good);
    EXPECT_EQ(count(), 1);
    const QString messages = dialogs.messages().join("\n");
    // Every pipe is named in some message, even though none was imported.
    for (const QString& pipe : pipes)
        EXPECT_TRUE(messages.contains("\"" + pipe + "\"")) << messages.toStdString();
}
