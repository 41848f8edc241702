/*
 * Checks the document commands of the main window: opening, open-with, preview, file properties,
 * deleting to the trash, printing, the recent-documents list, re-indexing when the application is
 * activated again, the grid's Enter key and the file context menu. Each test builds an archive
 * from Row values in start, opens it in a TFormMain with ScriptedDialogs and a WindowShell, and
 * drives the commands directly or through their actions. WindowShell records what would be opened
 * instead of starting programs. Printing runs lp and lpstat scripts placed first on PATH, which
 * log their arguments. TearDown restores PATH and the static handlers that tests replace.
 */
#include "mainwindow/DocumentCommands.h"
#include "TestEnvironment.h"
#include "ZipWriter.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/FileHashes.h"
#include "documents/Document.h"
#include "documents/FileProperties.h"
#include "fulltext/FtiThread.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentDeleteCommands.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/FileContextMenu.h"
#include "mainwindow/ScanCommands.h"
#include "mainwindow/SearchCommands.h"
#include "mainwindow/ViewCommands.h"
#include "mainwindow/dialogs/Warten.h"
#include "noteeditor/VxText.h"
#include "platform/Dialogs.h"
#include "platform/FileManager.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"
#include "slideshow/QuickView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {
// The desktop as the tests see it: opening is recorded instead of starting programs, printing runs
// the fake lp and lpstat of the test, and the trash is the real one of the test's home except for
// the files that are made to fail.
class WindowShell : public LinuxShell
{
public:
    // The lp and lpstat passed in are the test's scripts. open and openWith are overridden below,
    // so they start nothing.
    WindowShell(const QString& lp, const QString& lpstat)
        : LinuxShell(QStringLiteral("no-opener-here"), lp, lpstat)
    {
    }
    // Each call is recorded, and any earlier reason is cleared. With failing set, only an existing
    // file fails, and it fails with that reason; a web address or a missing file falls through to
    // failAll. For example, the .odt fails with the reason, while the web address fails without
    // one once failing is empty and failAll is true.
    bool open(const QString& file, const QString&, const QString&) override
    {
        opened << QStringList{file};
        clearLastFailure();
        if (!failing.isEmpty() && QFileInfo(file).isFile()) {
            setLastFailure(failing);
            return false;
        }
        return !failAll;
    }
    // Records the program and the file as one entry and always reports success.
    bool openWith(const QString& program, const QString& file) override
    {
        opened << QStringList{program, file};
        return true;
    }
    // Only the first file of the list is looked at. beforeTrash runs before the move, so a test
    // can look at the progress window or press its Cancel in the middle of a deletion. Files not
    // listed in failingTrash really go to the trash in the test home.
    bool moveToTrash(const QStringList& files) override
    {
        if (beforeTrash)
            beforeTrash(files.value(0));
        if (failingTrash.contains(files.value(0)))
            return false;
        return LinuxShell::moveToTrash(files);
    }

    QList<QStringList> opened;
    // Why an existing file does not open; a failure of every open without a reason.
    QString failing;
    bool failAll = false;
    QStringList failingTrash;
    std::function<void(const QString& file)> beforeTrash;
};

// A script in the test's bin folder.
QString script(const QString& name, const QString& body)
{
    // Scripts go into the test's bin folder, which SetUp puts first on PATH, and are made
    // executable.
    const QString path = TestEnv::writeFile("bin/" + name, ("#!/bin/sh\n" + body).toUtf8());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// The values of one DOCUMENT row: DOCID, NAME, APPLNAME and FILENAME.
struct Row
{
    qint64 key;
    QString name;
    QString type;
    QString file;
};

class DocumentCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        common = TestEnv::home() + "common/";
        writeSetting("CommonFilesPath", common);
        // The flag is static and survives between tests, so each test starts with it cleared.
        TDravonelDocument::DocumentOpened = false;
        // Whatever asks for the default printer to change meets this one.
        script("lpoptions", "echo \"$@\" >> '" + TestEnv::home() + "lpoptions.log'\n");
        path = qgetenv("PATH");
        // The old PATH is saved for TearDown. The test's bin folder goes first, so lp, lpstat and
        // lpoptions resolve to the scripts.
        qputenv("PATH", (TestEnv::home() + "bin:").toUtf8() + path);
        const QString lp = script("lp", "echo \"$@\" >> '" + TestEnv::home() + "lp.log'\n");
        // "lpstat -e" lists the lines of printers.txt and prints nothing once that file is gone.
        // "lpstat -d" always names Laser_2 as the default printer.
        const QString lpstat = script("lpstat",
            "case \"$1\" in\n-e) cat '" + TestEnv::home()
                + "printers.txt' 2>/dev/null ;;\n-d) echo 'system default destination: Laser_2' ;;\nesac\n");
        TestEnv::writeFile("printers.txt", "Buero\nLaser_2\n");
        shell = std::make_unique<WindowShell>(lp, lpstat);
    }

    void TearDown() override
    {
        window.reset();
        core.reset();
        qputenv("PATH", path);
        // Resetting the static handlers keeps lambdas that capture a finished test's locals from
        // being called later.
        TDravonelDocument::setOpenWithHandler({});
        TDravonelDocument::setNoteVerbHandler({});
        FileProperties::setHandler({});
    }

    void writeSetting(const QString& name, const QString& value)
    {
        RegistryHives hives(TestEnv::home() + "settings/");
        hives.machine().writeString("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings", name, value);
        ASSERT_TRUE(hives.flush());
    }

    // An archive of the rows, opened in the window.
    void start(const QList<Row>& rows)
    {
        archive = TestEnv::home() + "Dokumente.dva";
        {
            // The block closes the maker and the connection before the core opens the same file.
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
            SqlConnection db;
            db.open(archive);
            for (const Row& row : rows)
                db.execute("INSERT INTO DOCUMENT (DOCID, NAME, APPLNAME, FILENAME) VALUES (?, ?, ?, ?)",
                    {row.key, row.name, row.type, row.file});
        }
        RegistryHives hives(TestEnv::home() + "settings/");
        hives.user().writeString("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings", "LastOpenedDocDB", archive);
        ASSERT_TRUE(hives.flush());
        // The WindowShell is passed to the core, so every open, print and trash request of the
        // window goes through it.
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), TestEnv::home() + "settings/", dialogs, "anna", "PC1", shell.get());
        window = std::make_unique<TFormMain>(*core);
        InstallNoteEditor(*core, window.get());
        window->resize(900, 500);
        window->show();
        ASSERT_TRUE(TestEnv::waitUntil([&] { return window->windowTitle().contains(" @ "); }));
        // Messages from loading the archive are cleared so that tests see only their own.
        dialogs.clear();
    }

    QTreeView& grid() { return window->grid(); }
    DocumentGridModel& model() { return window->model(); }
    TDocumentCommands& commands() { return window->documentCommands(); }
    TDModul& dm() { return core->dm(); }

    // Selects the records of the keys in this order; the first becomes the current one.
    void select(const QList<qint64>& keys)
    {
        // setCurrentIndex makes the first key current. The rest are added with Select|Rows, so the
        // selection keeps the order of the keys. A failed assertion here returns only from this
        // helper.
        grid().clearSelection();
        bool first = true;
        for (qint64 key : keys) {
            const QModelIndex index = model().indexOfRecord(recordOf(key));
            ASSERT_TRUE(index.isValid()) << key;
            if (first)
                grid().setCurrentIndex(index);
            else
                grid().selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            first = false;
        }
    }
    int recordOf(qint64 key)
    {
        SqlRecordSet& records = dm().AdoQueryDoc;
        // Scans the loaded records for DOCID and returns -1 when the key is not loaded.
        // indexOfRecord then gives an invalid index, and select's assertion fails.
        for (int record = 0; record < model().recordCount(); ++record)
            if (records.valueAt(record, records.fieldIndex("DOCID")).toLongLong() == key)
                return record;
        return -1;
    }
    QList<qint64> keysInArchive()
    {
        // A separate connection reads what was committed to the file, independent of the window's
        // record set.
        SqlConnection db;
        db.open(archive);
        QList<qint64> keys;
        auto statement = db.prepare("SELECT DOCID FROM DOCUMENT ORDER BY DOCID");
        while (statement->step())
            keys << statement->value(0).toLongLong();
        return keys;
    }
    // The desktop trash's files folder under the test home, where a trashed file keeps its name.
    QString trashed(const QString& name) const { return TestEnv::home() + ".local/share/Trash/files/" + name; }
    QStringList printJobs() const
    {
        return QString::fromUtf8(TestEnv::readFile(TestEnv::home() + "lp.log")).split('\n', Qt::SkipEmptyParts);
    }

    QString common;
    QString archive;
    QByteArray path;
    ScriptedDialogs dialogs;
    std::unique_ptr<WindowShell> shell;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TFormMain> window;
};

QString doc(const QString& name, const QByteArray& contents = "Inhalt")
{
    // Every test document goes into docs/ with the content "Inhalt" unless other content is given.
    return TestEnv::writeFile("docs/" + name, contents);
}
} // namespace

TEST_F(DocumentCommandsTest, CaptionsShortcutsAndThePlacesInMenusBarsAndPopup)
{
    start({{1, "Rechnung", ".txt", doc("Rechnung.txt")}});
    TDocumentCommands& d = commands();
    QAction* remove = window->documentDeleteCommands().ActDocDelete;
    const struct
    {
        QAction* action;
        const char* name;
        QString caption;
        QKeySequence shortcut;
        QString toolTip;
    } cases[] = {
        {d.ActDocOpen, "ActDocOpen", "Ö&ffnen", QKeySequence("Ctrl+O"), "Öffnen"},
        {d.ActDocOpenWith, "ActDocOpenWith", "Öffnen &mit...", QKeySequence("Ctrl+M"), "Öffnen mit"},
        {d.ActDocPrint, "ActDocPrint", "&Drucken...", QKeySequence("Ctrl+P"), "Drucken"},
        {d.ActDocPreview, "ActDocPreview", "&Vorschau", QKeySequence("Ctrl+R"), "Vorschau"},
        {remove, "ActDocDelete", "&Löschen...", QKeySequence("Ctrl+Del"), "Löschen"},
        {d.ActDocApiShowPropDlg, "ActDocApiShowPropDlg", "Datei-Eigenschaften", {}, "Datei-Eigenschaften"},
        {d.ActDocExplorer, "ActDocExplorer", "&Drag&&Drop", {}, "Drag&Drop"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.action->objectName(), c.name);
        // In captions, "&" marks the access key and "&&" stands for a literal ampersand, as in
        // "&Drag&&Drop".
        EXPECT_EQ(c.action->text(), c.caption) << c.name;
        EXPECT_EQ(c.action->shortcut(), c.shortcut) << c.name;
        EXPECT_EQ(c.action->toolTip(), c.toolTip) << c.name;
        EXPECT_FALSE(c.action->statusTip().isEmpty()) << c.name;
    }
    EXPECT_EQ(remove->statusTip(), "Löscht die markierten Dokumente");
    EXPECT_EQ(remove->property("helpTopic").toInt(), 1050);

    // A submenu is listed by the object name of its menu and a separator as "|".
    auto names = [](const QMenu* menu) {
        QStringList list;
        for (QAction* action : menu->actions())
            list << (action->isSeparator() ? "|"
                    : action->menu()       ? action->menu()->objectName()
                                           : action->objectName());
        return list;
    };
    auto* document = window->findChild<QMenu*>("MDocument");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->title(), "&Dokument");
    EXPECT_EQ(names(document),
        QStringList({"MDocNew", "ActDocOpen", "ActDocOpenWith", "ActDocCheckIn", "MDocOpenLastItems", "|",
            "ActDocPreview", "ActDocSlideshow", "ActDocPrint", "MDocSendTo", "|", "ActDocDelete", "ActDocEditDB"}));
    EXPECT_EQ(d.MDocOpenLastItems->title(), "&Erneut öffnen");
    EXPECT_EQ(names(window->findChild<QMenu*>("MDocNew")),
        QStringList({"ActDocNewDefault", "ActDocNewCopy", "ActDocNewScan", "|", "ActFileImportFiles",
            "ActDocNewCaptureURL", "ActDocExplorer"}));
    EXPECT_EQ(names(window->findChild<QMenu*>("PopupOpenDoc")).mid(0, 3),
        QStringList({"ActDocOpen", "ActDocOpenWith", "MDocOpenLastItems"}));
    const QStringList popup = names(window->findChild<QMenu*>("DokTablePopup"));
    EXPECT_EQ(popup.mid(0, 9),
        QStringList({"MDocNew", "ActDocOpen", "ActDocPreview", "|", "MDocSendTo", "ActDocEditDB", "ActViewGridEditing",
            "ActDocDelete", "|"}));
    auto* bar = window->findChild<QToolBar*>("dxBarDocument");
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->actions().size(), 5);
    const TScanCommands& scan = window->scanCommands();
    // The toolbar holds five actions. Only the three in the middle are compared.
    EXPECT_EQ(bar->actions().mid(1, 3), QList<QAction*>({scan.ActDocNewCaptureURL, d.ActDocOpen, d.ActDocPreview}));

    // A picture of the menu where DOXAREL_SCREENSHOT_DIR asks for one.
    const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
    // The screenshots are taken only when DOXAREL_SCREENSHOT_DIR is set. Without it, the test
    // checks nothing more.
    if (!folder.isEmpty()) {
        select({1});
        commands().ActDocOpenExecute();
        document->popup(window->mapToGlobal(QPoint(40, 30)));
        ASSERT_TRUE(TestEnv::waitUntil([&] { return document->isVisible(); }));
        window->grab().save(folder + "/mainwindow-document.png");
        document->grab().save(folder + "/menu-document.png");
        document->hide();
    }
}

TEST_F(DocumentCommandsTest, EnablingFollowsTheSelectedDocument)
{
    // A preview program is set so that preview depends only on the file being there. The last step
    // then checks the case without one.
    const QString preview = script("viewer", "exit 0\n");
    // The seven rows cover a text file, a missing file, a web address, a note, a mail, a file
    // without type and a mail whose file is missing.
    start({{1, "Text", ".txt", doc("Text.txt")}, {2, "Fehlt", ".txt", TestEnv::home() + "docs/fehlt.txt"},
        {3, "Seite", "url", "https://www.dravonel-lumaris.de/"}, {4, "Notiz", "vxtext", "(internes Dokument)"},
        {5, "Mail", "email", doc("Mail.eml")}, {6, "Ohne Typ", "", doc("Ohne.txt")},
        {7, "Mail ohne Datei", "email", TestEnv::home() + "docs/fehlt.eml"}});
    dm().Settings.ApplCfg.PreviewExe = preview;
    TDocumentCommands& d = commands();
    QAction* remove = window->documentDeleteCommands().ActDocDelete;
    const struct
    {
        QList<qint64> keys;
        bool open, openWith, print, preview, properties, remove;
    } cases[] = {
        {{1}, true, true, true, true, true, true},
        {{2}, false, false, true, false, false, true},
        {{3}, true, true, true, false, false, true},
        {{4}, true, false, true, true, false, true}, // a note in the quick view
        {{5}, true, true, true, true, true, true},
        {{6}, false, true, true, true, true, true},
        {{7}, false, false, true, false, false, true},
        {{1, 2}, true, false, true, true, true, true}, // the current document is the first
        {{}, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        select(c.keys);
        window->UpdateActions();
        const std::string keys
            = QString::number(c.keys.value(0)).toStdString() + " of " + std::to_string(c.keys.size());
        EXPECT_EQ(d.ActDocOpen->isEnabled(), c.open) << keys;
        EXPECT_EQ(d.ActDocOpenWith->isEnabled(), c.openWith) << keys;
        EXPECT_EQ(d.ActDocPrint->isEnabled(), c.print) << keys;
        EXPECT_EQ(d.ActDocPreview->isEnabled(), c.preview) << keys;
        EXPECT_EQ(d.ActDocApiShowPropDlg->isEnabled(), c.properties) << keys;
        EXPECT_EQ(remove->isEnabled(), c.remove) << keys;
        EXPECT_TRUE(d.ActDocExplorer->isEnabled());
    }
    // Without the preview program the quick view previews.
    dm().Settings.ApplCfg.PreviewExe.clear();
    select({1});
    window->UpdateActions();
    EXPECT_TRUE(d.ActDocPreview->isEnabled());
    // Nothing has been opened yet, so the recent-documents submenu is off.
    EXPECT_FALSE(d.MDocOpenLastItems->menuAction()->isEnabled()) << "nothing opened yet";
}

TEST_F(DocumentCommandsTest, OpensEverySelectedDocumentInSelectionOrder)
{
    const QString rechnung = doc("Rechnung.txt");
    const QString mail = doc("Mail.eml");
    start({{1, "Rechnung", ".txt", rechnung}, {2, "Fehlt", ".txt", TestEnv::home() + "docs/fehlt.txt"},
        {3, "Seite", "url", "https://www.dravonel-lumaris.de/"}, {4, "Notiz", "vxtext", "(internes Dokument)"},
        {5, "Mail", "email", mail}, {6, "Ohne Typ", "", doc("Ohne.txt")}});
    // The selection order is deliberately unlike key order, so the recorded opens show that the
    // commands follow the selection.
    select({5, 2, 1, 4, 3, 6});
    // The note opens in the note editor, which waits until it is closed.
    QStringList editors;
    QTimer closer;
    closer.setInterval(10);
    // The note editor is modal and blocks the open command. Polling every 10 ms closes it as soon
    // as it shows, so the command can go on with the next document.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* editor = qobject_cast<TFormVxText*>(widget); editor && editor->isVisible()) {
                editors << editor->windowTitle();
                editor->close();
            }
    });
    closer.start();
    commands().ActDocOpenExecute();
    closer.stop();
    EXPECT_EQ(editors, QStringList({"Notiz - Textverarbeitung"}));
    // Only the mail, the text and the web address reach the shell, in selection order. The missing
    // file and the file without type produce the two messages below instead.
    EXPECT_EQ(shell->opened, QList<QStringList>({{mail}, {rechnung}, {"https://www.dravonel-lumaris.de/"}}));
    EXPECT_EQ(dialogs.messages(),
        QStringList({"Die Datei \"" + TestEnv::home() + "docs/fehlt.txt\" wurde nicht gefunden.",
            "Das Dokument \"Ohne Typ\" hat keinen Dokumenttyp und kann nicht geöffnet werden."}));
    // Only documents that opened are listed, in opening order and as "key: name". The note counts,
    // the two failures do not.
    EXPECT_EQ(commands().recentDocuments(), QStringList({"5: Mail", "1: Rechnung", "4: Notiz", "3: Seite"}));
    EXPECT_TRUE(TDravonelDocument::DocumentOpened);
    // The catalogue stands on the current document again.
    EXPECT_EQ(dm().AdoQueryDoc.recordNumber(), recordOf(5));
    EXPECT_EQ(model().recordOf(grid().currentIndex()), recordOf(5));

    // Open with: the program chosen for the file's type.
    QString offered;
    TDravonelDocument::setOpenWithHandler(
        [&](const QString& file, const QList<const DesktopDatabase::DesktopEntry*>&) -> std::optional<QString> {
            offered = file;
            // The chosen command line is passed to openWith as it is, together with the file.
            return QStringLiteral("editor --neu %f");
        });
    select({1});
    shell->opened.clear();
    commands().ActDocOpenWithExecute();
    EXPECT_EQ(offered, rechnung);
    EXPECT_EQ(shell->opened, QList<QStringList>({{"editor --neu %f", rechnung}}));

    // The preview program with each selected file.
    const QString viewer = script("viewer", "exit 0\n");
    dm().Settings.ApplCfg.PreviewExe = viewer;
    select({5, 1});
    shell->opened.clear();
    commands().ActDocPreviewExecute();
    // The preview program gets each selected file in selection order, one call per file.
    EXPECT_EQ(shell->opened, QList<QStringList>({{viewer, mail}, {viewer, rechnung}}));

    // The file properties of each file; a missing one is named.
    QStringList shown;
    FileProperties::setHandler([&](const QString& file) {
        shown << file;
        return true;
    });
    select({2, 1});
    dialogs.clear();
    commands().ActDocApiShowPropDlgExecute();
    // The missing file of record 2 produces a message and does not reach the properties handler.
    EXPECT_EQ(shown, QStringList({rechnung}));
    EXPECT_EQ(
        dialogs.messages(), QStringList({"Die Datei \"" + TestEnv::home() + "docs/fehlt.txt\" wurde nicht gefunden."}));

    // The user's documents folder in the file manager, to drag files from.
    shell->opened.clear();
    commands().ActDocExplorerExecute();
    // The Dokumente folder in the home is created if needed and handed to the shell to open.
    EXPECT_EQ(shell->opened, QList<QStringList>({{TestEnv::home() + "Dokumente/"}}));
    EXPECT_TRUE(QFileInfo(TestEnv::home() + "Dokumente").isDir());
}

TEST(RecentDocuments, TheSameDocumentMovesToTheEndAndTheEleventhDropsTheOldest)
{
    QStringList list;
    for (int key = 1; key <= 10; ++key)
        list = TDocumentCommands::AddRecentEntry(list, QString("%1: Dokument %1").arg(key));
    ASSERT_EQ(list.size(), 10);
    // Adding an entry that is already present moves it to the end without growing the list.
    list = TDocumentCommands::AddRecentEntry(list, "3: Dokument 3");
    EXPECT_EQ(list.size(), 10);
    EXPECT_EQ(list.first(), "1: Dokument 1");
    EXPECT_EQ(list.last(), "3: Dokument 3");
    EXPECT_EQ(list.count("3: Dokument 3"), 1);
    // An eleventh distinct entry pushes out the first, the oldest.
    list = TDocumentCommands::AddRecentEntry(list, "11: Dokument 11");
    EXPECT_EQ(list.size(), 10);
    EXPECT_EQ(list.first(), "2: Dokument 2") << "the oldest went";
    EXPECT_EQ(list.last(), "11: Dokument 11");
}

TEST_F(DocumentCommandsTest, RecentDocumentsReopenFindOrIncludeTheirRecordAndEndWithTheArchive)
{
    const QString rechnung = doc("Rechnung.txt");
    start({{1, "Rechnung & Mahnung", ".txt", rechnung}, {2, "Brief", ".txt", doc("Brief.txt")},
        {3, "Angebot", ".txt", doc("Angebot.txt")}, {4, "", ".txt", doc("Ohne Name.txt")}});
    // Record 1 is opened twice. The second opening moves it behind "2: Brief", and record 4, which
    // has no name, is listed under its file name.
    for (qint64 key : {1, 2, 1, 4}) {
        select({key});
        commands().ActDocOpenExecute();
    }
    EXPECT_EQ(commands().recentDocuments(), QStringList({"2: Brief", "1: Rechnung & Mahnung", "4: Ohne Name.txt"}));
    QMenu* menu = commands().MDocOpenLastItems;
    EXPECT_TRUE(menu->menuAction()->isEnabled());
    ASSERT_EQ(menu->actions().size(), 3);
    // The menu doubles the ampersand so it shows as a character and is not taken as an access key.
    EXPECT_EQ(menu->actions()[1]->text(), "1: Rechnung && Mahnung") << "an ampersand is no access key";

    // Searching for "Brief" leaves the others out; choosing one of them brings it into the result.
    dialogs.queueText(QStringLiteral("Brief"));
    window->searchCommands().SearchOtherFields("NAME");
    ASSERT_EQ(model().recordCount(), 1);
    shell->opened.clear();
    // The search result holds only "Brief". Choosing record 1 opens it, adds it to the result,
    // which grows to 2, and makes it the current record.
    menu->actions()[1]->trigger();
    EXPECT_EQ(shell->opened, QList<QStringList>({{rechnung}}));
    EXPECT_EQ(model().recordCount(), 2);
    EXPECT_EQ(dm().AdoQueryDoc.text("DOCID"), "1");
    EXPECT_EQ(model().recordOf(grid().currentIndex()), dm().AdoQueryDoc.recordNumber());

    // A record that is gone is named.
    {
        SqlConnection db;
        db.open(archive);
        db.execute("DELETE FROM DOCUMENT WHERE DOCID = 4");
    }
    dialogs.clear();
    shell->opened.clear();
    // The entry is looked up by its "key: name" text. Once the record is gone, only the message
    // with key 4 appears and nothing opens.
    commands().MDocOpenLastItemsClick("4: Ohne Name.txt");
    EXPECT_EQ(dialogs.messages(), QStringList({"Der Datensatz mit Schlüsselnummer 4 wurde nicht gefunden."}));
    EXPECT_TRUE(shell->opened.isEmpty());

    // Closing the archive empties the list.
    ASSERT_TRUE(window->UnloadArchive());
    EXPECT_TRUE(commands().recentDocuments().isEmpty());
    EXPECT_TRUE(menu->actions().isEmpty());
    EXPECT_FALSE(menu->menuAction()->isEnabled());
}

TEST_F(DocumentCommandsTest, DeletingOneRecordAsksForItByNameAndTrashesItsFile)
{
    const QString rechnung = doc("Rechnung.txt");
    start({{1, "Rechnung", ".txt", rechnung}, {2, "", ".txt", TestEnv::home() + "docs/fehlt.txt"},
        {3, "Brief", ".txt", doc("Brief.txt")}});
    TDocumentDeleteCommands& d = window->documentDeleteCommands();
    select({1});
    // Under these choices, files go to the trash without a question for each file. The later test
    // with (true, true) shows the per-file question.
    dialogs.setDeleteChoices(true, false);
    // "No" to the deletion question leaves both the record and its file.
    dialogs.queueButton(Dialogs::No);
    d.ActDocDeleteExecute();
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked()[0].what, "delete");
    EXPECT_EQ(dialogs.asked()[0].text, "Soll der markierte Datensatz \"Rechnung\" aus dem Archiv entfernt werden?");
    EXPECT_EQ(keysInArchive(), QList<qint64>({1, 2, 3})) << "No deletes nothing";
    EXPECT_TRUE(QFileInfo::exists(rechnung));

    dialogs.queueButton(Dialogs::Yes);
    d.ActDocDeleteExecute();
    EXPECT_EQ(keysInArchive(), QList<qint64>({2, 3}));
    EXPECT_FALSE(QFileInfo::exists(rechnung));
    EXPECT_TRUE(QFileInfo::exists(trashed("Rechnung.txt"))) << "in the desktop's trash";
    EXPECT_EQ(model().recordCount(), 2);
    // The progress window appears only when several records are deleted.
    EXPECT_FALSE(window->progressWindow().isVisible()) << "one record needs no progress window";
    EXPECT_EQ(dialogs.messages(), QStringList()) << "nothing stayed against the request";

    // Without a name the key is asked for; a record whose file is missing just goes.
    select({2});
    dialogs.clear();
    dialogs.queueButton(Dialogs::Yes);
    d.ActDocDeleteExecute();
    EXPECT_EQ(dialogs.asked().value(0).text, "Soll der markierte Datensatz \"2\" aus dem Archiv entfernt werden?");
    EXPECT_EQ(keysInArchive(), QList<qint64>({3}));
    EXPECT_EQ(dialogs.messages(), QStringList());
}

TEST_F(DocumentCommandsTest, DeletingSeveralRecordsNamesTheFilesThatStayed)
{
    const QString angebot = doc("Angebot.txt");
    const QString kaputt = doc("Kaputt.txt");
    const QString gemeinsam = doc("Gemeinsam.txt");
    start({{1, "Angebot", ".txt", angebot}, {2, "Kaputt", ".txt", kaputt}, {3, "Gemeinsam", ".txt", gemeinsam},
        {4, "Gemeinsam (Kopie)", ".txt", gemeinsam}});
    // Kaputt's trash move fails, and Gemeinsam's file is also named by record 4, which is not
    // selected.
    shell->failingTrash = {kaputt};
    QStringList progressSeen;
    // Logs the progress window's state before each trash move. The two entries show that only
    // Angebot and Kaputt were tried, while Gemeinsam was left alone because record 4 still names
    // it.
    shell->beforeTrash = [&](const QString&) {
        const TWartenForm& progress = window->progressWindow();
        progressSeen << (progress.isVisible() ? progress.windowTitle() + " / " + progress.LabelTop->text() : "-");
    };
    select({1, 2, 3});
    dialogs.setDeleteChoices(true, false);
    dialogs.queueButton(Dialogs::Yes);
    window->documentDeleteCommands().ActDocDeleteExecute();

    EXPECT_EQ(dialogs.asked().value(0).text, "Sollen die 3 markierten Datensätze aus dem Archiv entfernt werden?");
    EXPECT_EQ(progressSeen, QStringList(2, "Datensätze und Dateien löschen... / lösche Dateien"));
    EXPECT_FALSE(window->progressWindow().isVisible());
    // Record 1 is gone with its file, record 2 stays because its file stayed, and record 3 is gone
    // although its shared file remains.
    EXPECT_EQ(keysInArchive(), QList<qint64>({2, 4})) << "the record whose file stayed stays too";
    EXPECT_TRUE(QFileInfo::exists(trashed("Angebot.txt")));
    EXPECT_TRUE(QFileInfo::exists(kaputt));
    EXPECT_TRUE(QFileInfo::exists(gemeinsam)) << "another record still names it";
    EXPECT_EQ(dialogs.messages(),
        QStringList({"Diese Dateien konnten nicht in den Papierkorb verschoben werden; ihre Datensätze bleiben im "
                     "Archiv:\n\""
            + kaputt + "\"\n\nDiese Dateien bleiben erhalten, weil andere Datensätze sie noch verwenden:\n\""
            + gemeinsam + "\" (Schlüsselnummer 4)"}));
    EXPECT_EQ(model().recordCount(), 2);
    // The panel is recounted after deletion: two documents, with record 2 still selected.
    EXPECT_TRUE(window->findChild<QLabel*>("PanelTableInfo")->text().endsWith(": 2 Dokumente, 1 markiert"))
        << "recounted";
}

TEST_F(DocumentCommandsTest, CancellingTheProgressWindowDeletesNoRecord)
{
    const QString eins = doc("Eins.txt");
    start({{1, "Eins", ".txt", eins}, {2, "Zwei", ".txt", doc("Zwei.txt")}, {3, "Drei", ".txt", doc("Drei.txt")}});
    // The user cancels while the first file goes, and confirms the cancel question.
    shell->beforeTrash = [&](const QString& file) {
        // Pressing Cancel while the first file moves leaves Eins in the trash and Zwei untouched.
        if (file == eins)
            window->progressWindow().BtnCancel->click();
    };
    select({1, 2, 3});
    dialogs.setDeleteChoices(true, false);
    dialogs.queueButton(Dialogs::Yes); // delete
    // The first "Yes" confirms the deletion and the second confirms the cancel question.
    dialogs.queueButton(Dialogs::Yes); // cancel
    window->documentDeleteCommands().ActDocDeleteExecute();
    // A cancelled run deletes no record at all. The message names the files that already went to
    // the trash.
    EXPECT_EQ(keysInArchive(), QList<qint64>({1, 2, 3}));
    EXPECT_TRUE(QFileInfo::exists(trashed("Eins.txt")));
    EXPECT_TRUE(QFileInfo::exists(TestEnv::home() + "docs/Zwei.txt"));
    EXPECT_FALSE(window->progressWindow().isVisible());
    EXPECT_EQ(dialogs.messages(),
        QStringList({"Möchten Sie wirklich abbrechen?",
            "Das Löschen wurde abgebrochen; es wurde kein Datensatz gelöscht.\nDiese Dateien liegen schon im "
            "Papierkorb, ihre Datensätze bleiben im Archiv:\n\""
                + eins + "\""}));
    EXPECT_EQ(model().recordCount(), 3);
}

TEST_F(DocumentCommandsTest, EachFileConfirmedWithoutProgressWindow)
{
    const QString eins = doc("Eins.txt");
    const QString zwei = doc("Zwei.txt");
    start({{1, "Eins", ".txt", eins}, {2, "Zwei", ".txt", zwei}});
    bool progressShown = false;
    shell->beforeTrash = [&](const QString&) { progressShown |= window->progressWindow().isVisible(); };
    select({2, 1});
    // With the second choice true, each file is confirmed on its own, in selection order, and no
    // progress window is shown.
    dialogs.setDeleteChoices(true, true);
    dialogs.queueButton(Dialogs::Yes); // delete the records
    dialogs.queueButton(Dialogs::No); // keep "Zwei"
    dialogs.queueButton(Dialogs::Yes); // "Eins" goes
    window->documentDeleteCommands().ActDocDeleteExecute();
    EXPECT_EQ(dialogs.messages(),
        QStringList({"Möchten Sie \"" + zwei + "\" wirklich in den Papierkorb verschieben?",
            "Möchten Sie \"" + eins + "\" wirklich in den Papierkorb verschieben?"}));
    EXPECT_FALSE(progressShown);
    // "No" for Zwei keeps both the file and record 2. "Yes" for Eins trashes the file and removes
    // record 1.
    EXPECT_EQ(keysInArchive(), QList<qint64>({2})) << "the file kept keeps its record";
    EXPECT_TRUE(QFileInfo::exists(zwei));
    EXPECT_TRUE(QFileInfo::exists(trashed("Eins.txt")));
}

TEST_F(DocumentCommandsTest, PrintingUsesTheChosenPrinterAndLeavesTheDefaultAlone)
{
    const QString rechnung = doc("Rechnung.txt");
    const QString mail = doc("Mail.eml");
    start({{1, "Rechnung", ".txt", rechnung}, {2, "Mail", "email", mail}, {3, "Notiz", "vxtext", "(internes Dokument)"},
        {4, "Seite", "url", "https://www.dravonel-lumaris.de/"}});
    select({2, 1});
    // Cancelling the choice prints nothing.
    commands().ActDocPrintExecute();
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked()[0].what, "printer");
    // The printer list comes from "lpstat -e" and the preset from "lpstat -d".
    EXPECT_EQ(dialogs.asked()[0].text, "Buero\nLaser_2");
    EXPECT_EQ(dialogs.asked()[0].preset, "Laser_2") << "the default printer is offered first";
    EXPECT_TRUE(printJobs().isEmpty());

    dialogs.queueText(QStringLiteral("Buero"));
    commands().ActDocPrintExecute();
    // One lp job per file, in selection order, each sent to the chosen printer with -d.
    EXPECT_EQ(printJobs(), QStringList({"-d Buero " + mail, "-d Buero " + rechnung}));

    // A note is printed by the note editor on the printer chosen; a web address is no file to print.
    select({3, 4});
    dialogs.clear();
    dialogs.queueText(QStringLiteral("Laser_2"));
    commands().ActDocPrintExecute();
    // The note is printed through a PDF in the temporary folder. Only the web address fails, and
    // it is named with its reason.
    EXPECT_EQ(dialogs.messages(),
        QStringList(
            {"Diese Dokumente konnten nicht auf \"Laser_2\" gedruckt werden:\n\"https://www.dravonel-lumaris.de/\": "
             "Die Datei \"https://www.dravonel-lumaris.de/\" wurde nicht gefunden."}));
    ASSERT_EQ(printJobs().size(), 3);
    EXPECT_EQ(printJobs()[2], "-d Laser_2 " + dm().TempFolder() + "Notiz.pdf");

    // Without printers there is nothing to choose.
    QFile::remove(TestEnv::home() + "printers.txt");
    select({1});
    dialogs.clear();
    commands().ActDocPrintExecute();
    // Without printers.txt, "lpstat -e" lists nothing, so no printer is offered and no job is
    // added.
    EXPECT_EQ(dialogs.messages(), QStringList({"Es ist kein Drucker eingerichtet."}));
    EXPECT_EQ(printJobs().size(), 3);

    // Choosing a printer only adds -d to the job. Neither the lpoptions script nor a user
    // lpoptions file is ever touched.
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + "lpoptions.log")) << "the default printer was never changed";
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + ".cups/lpoptions"));
}

TEST_F(DocumentCommandsTest, TheDocumentIsIndexedAgainWhenTheUserComesBackAndNoLongerHoldsIt)
{
    const QString brief = doc("Brief.txt", "Anfang");
    start({{1, "Brief", ".txt", brief}});
    select({1});
    commands().ActDocOpenExecute();
    ASSERT_TRUE(TDravonelDocument::DocumentOpened);
    // Waits for the index thread, then reads the words indexed for key 1. They come back in lower
    // case, hence "zebrafink".
    auto words = [&] {
        EXPECT_TRUE(core->fulltext().WaitForIndexThread(30000));
        return core->fulltext().WordsOfDocument(1);
    };

    // The editing program still holds the file: nothing yet, and the next activation looks again.
    TestEnv::writeFile(brief, "Anfang Zebrafink");
    // An exclusive flock on the file stands for an editing program that still holds it. While the
    // lock is held, activation must neither index the file nor clear the opened flag.
    const int holder = ::open(QFile::encodeName(brief).constData(), O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // The signal is emitted the same way the application emits it when it becomes active again.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(TDravonelDocument::DocumentOpened);
    EXPECT_FALSE(words().contains("zebrafink"));

    ::flock(holder, LOCK_UN);
    ::close(holder);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(TDravonelDocument::DocumentOpened);
    // Once the lock is released, the next activation indexes the new text and clears the flag.
    EXPECT_TRUE(words().contains("zebrafink")) << words().toStdString();
    EXPECT_EQ(window->statusBar()->currentMessage(), "");

    // Switched off, coming back changes nothing.
    dm().Settings.Cfg.UpdateOnActivate = false;
    TDravonelDocument::DocumentOpened = true;
    // With UpdateOnActivate off, activation leaves the flag set and indexes nothing.
    commands().ApplicationActivated();
    EXPECT_TRUE(TDravonelDocument::DocumentOpened);
}

TEST_F(DocumentCommandsTest, TheTitleIsTheWindowsOwn)
{
    start({});
    // The title is the application's caption, the user name and the archive's file name.
    EXPECT_EQ(window->windowTitle(), "Dravonel Lumaris - anna @ Dokumente.dva");
    // The desktop appends a display name to every title when one is set: none is.
    SetApplicationNames();
    EXPECT_EQ(QCoreApplication::applicationName(), "Doxarel");
    QCoreApplication::setApplicationName("Probe");
    // No display name is set, so Qt's display name follows the application name. Setting "Probe"
    // shows that, and the name is put back afterwards.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Probe") << "no display name of its own";
    QCoreApplication::setApplicationName("Doxarel");
}

TEST_F(DocumentCommandsTest, EnterOpensTheSelectedDocumentsAsADoubleClickDoes)
{
    const QString rechnung = doc("Rechnung.txt");
    const QString brief = doc("Brief.txt");
    start({{1, "Rechnung", ".txt", rechnung}, {2, "Brief", ".txt", brief}});
    select({2, 1});
    grid().setFocus();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        shell->opened.clear();
        // Keypad Enter carries KeypadModifier. Both keys open the selection in selection order, as
        // a double click does.
        QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(&grid(), &press);
        EXPECT_EQ(shell->opened, QList<QStringList>({{brief}, {rechnung}})) << int(key);
    }
    // Not while the grid edits its cells.
    shell->opened.clear();
    // In grid editing mode, Enter belongs to the cell editor and opens nothing.
    window->viewCommands().ActViewGridEditing->trigger();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&grid(), &press);
    EXPECT_TRUE(shell->opened.isEmpty());
}

// A document that does not open says why and offers "Öffnen mit...": when the start fails, and when
// the program ends with an error right after its start.
TEST_F(DocumentCommandsTest, AFailedOpenSaysWhyAndOffersOpenWith)
{
    const QString rechnung = doc("Rechnung.odt");
    start({{1, "Rechnung", ".odt", rechnung}, {2, "Seite", "url", "https://www.dravonel-lumaris.de/"}});
    QStringList offered;
    TDravonelDocument::setOpenWithHandler(
        [&](const QString& file, const QList<const DesktopDatabase::DesktopEntry*>&) -> std::optional<QString> {
            offered << file;
            return QStringLiteral("writer %f");
        });
    // Only existing files fail with this reason, so the web address is affected only later,
    // through failAll.
    shell->failing = "Für Dateien des Typs \"ODF-Textdokument\" ist kein Programm eingerichtet.";
    select({1});
    dialogs.queueButton(Dialogs::Yes);
    commands().ActDocOpenExecute();
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().front().text,
        "Das Dokument \"" + rechnung
            + "\" konnte nicht geöffnet werden.\nFür Dateien des Typs \"ODF-Textdokument\" ist kein Programm "
              "eingerichtet.\n\nMöchten Sie die Datei mit einem anderen Programm öffnen (\"Öffnen mit...\")?");
    // Yes opens the open-with choice, and Help is tied to topic 90001.
    EXPECT_EQ(dialogs.asked().front().buttons, Dialogs::Yes | Dialogs::No | Dialogs::Help);
    EXPECT_EQ(dialogs.asked().front().helpTopic, 90001);
    EXPECT_EQ(offered, QStringList{rechnung});
    // The failed open is recorded, followed by the open-with call with the chosen command line.
    EXPECT_EQ(shell->opened, QList<QStringList>({{rechnung}, {"writer %f", rechnung}}));
    // A document that failed to open is not added to the recent list, even though it was then
    // opened with another program.
    EXPECT_TRUE(commands().recentDocuments().isEmpty());

    // No: nothing more.
    dialogs.clear();
    shell->opened.clear();
    dialogs.queueButton(Dialogs::No);
    commands().ActDocOpenExecute();
    EXPECT_EQ(dialogs.asked().size(), 1);
    // With "No", only the failed open is recorded.
    EXPECT_EQ(shell->opened.size(), 1);

    // The program ended with an error after its start.
    dialogs.clear();
    shell->opened.clear();
    offered.clear();
    dialogs.queueButton(Dialogs::Yes);
    ASSERT_TRUE(core->shell().ProgramFailed);
    // Calling the callback directly acts like a program that has reported its exit with an error.
    // It leads to the same question, and "Yes" offers the same file.
    core->shell().ProgramFailed(rechnung, "Das Programm \"Writer\" wurde mit dem Fehlercode 1 beendet.");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().startsWith("Das Dokument \"" + rechnung
        + "\" konnte nicht geöffnet werden.\nDas Programm \"Writer\" wurde mit dem Fehlercode 1 beendet.\n\n"));
    EXPECT_EQ(offered, QStringList{rechnung});

    // A web address that does not open offers no program choice.
    dialogs.clear();
    shell->failing = "";
    shell->failAll = true;
    select({2});
    commands().ActDocOpenExecute();
    // The web address fails without a reason. Its message has no reason line and no open-with
    // question.
    EXPECT_EQ(dialogs.messages(),
        QStringList{"Das Dokument \"https://www.dravonel-lumaris.de/\" konnte nicht geöffnet werden."});
    window.reset();
    // Destroying the window unsets the callback, so a late program failure finds no window to
    // report to.
    EXPECT_FALSE(core->shell().ProgramFailed) << "the window is gone";
}

TEST_F(DocumentCommandsTest, WithoutAPreviewProgramTheQuickViewShowsTheDocument)
{
    // A PDF file of three pages.
    const QString pdf = TestEnv::home() + "docs/Handbuch.pdf";
    QDir().mkpath(TestEnv::home() + "docs");
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        for (int page = 1; page <= 3; ++page) {
            if (page > 1)
                writer.newPage();
            painter.drawText(QPointF(100, 100), QString("Seite %1").arg(page));
        }
    }
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = TestEnv::home() + "docs/Bild.png";
    ASSERT_TRUE(picture.save(png));
    const QString odt = TestEnv::home() + "docs/Brief.odt";
    // A minimal ODF text: a mimetype entry and content.xml with one paragraph.
    TestEnv::writeZip(odt,
        {{"mimetype", "application/vnd.oasis.opendocument.text"},
            {"content.xml",
                "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>"
                "<text:p>Sehr geehrte Frau Meier</text:p></office:text></office:body></office:document-content>"}});
    start({{1, "Handbuch", ".pdf", pdf}, {2, "Bild", ".png", png}, {3, "Brief", ".odt", odt},
        {4, "Liesmich", ".txt", doc("Liesmich.txt", "Erste Schritte")},
        {5, "Seite", ".html", doc("Seite.html", "<html><body><h1>Willkommen</h1></body></html>")},
        {6, "Notiz", "vxtext", "(internes Dokument)"}, {7, "Daten", ".bin", doc("Daten.bin", QByteArray("\0\1\2", 3))},
        // An RTF file shows its words, not its markup.
        {8, "Gruss", ".rtf", doc("Gruss.rtf", "{\\rtf1\\ansi\\ansicpg1252 Gr\\'fc\\'dfe aus Berlin\\par}")}});
    // The note's text is stored in DOCBLOBS under its key, not in a file.
    dm().AdoConnectDoc.execute("INSERT INTO DOCBLOBS (DOCID, RTFTEXT) VALUES (?, ?)", {6, "Einkaufen: Milch"});
    dm().Settings.ApplCfg.PreviewExe.clear();
    const struct
    {
        qint64 key;
        QString kind;
        QString text; // what the view shows as text
    } cases[] = {
        {1, "PDF", ""},
        {2, "Bild", ""},
        {3, "Text", "Sehr geehrte Frau Meier"},
        {4, "Text", "Erste Schritte"},
        {5, "HTML", "Willkommen"},
        {6, "Notiz", "Einkaufen: Milch"},
        {7, "Keine Vorschau", ""},
        {8, "Text", "Grüße aus Berlin"},
    };
    for (const auto& c : cases) {
        select({c.key});
        window->UpdateActions();
        ASSERT_TRUE(commands().ActDocPreview->isEnabled()) << c.key;
        commands().ActDocPreview->trigger();
        TFormQuickView* view = commands().quickView();
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->isVisible());
        // ShownKind names the view used. "Text" content is checked in TextView, "HTML" and "Notiz"
        // content in HtmlView, while PDF and picture are checked by kind only.
        EXPECT_EQ(view->ShownKind(), c.kind) << c.key;
        if (c.kind == "Text")
            EXPECT_TRUE(view->TextView->toPlainText().contains(c.text)) << c.key;
        if (c.kind == "HTML" || c.kind == "Notiz")
            EXPECT_TRUE(view->HtmlView->toPlainText().contains(c.text)) << c.key;
    }
    // None of the eight previews started a program.
    EXPECT_TRUE(shell->opened.isEmpty()) << "no program was started";

    // Every page of the PDF file, the first ones rendered at once; the window lies on the screen.
    select({1});
    commands().ActDocPreview->trigger();
    TFormQuickView& view = *commands().quickView();
    EXPECT_EQ(view.windowTitle(), "Vorschau - Handbuch");
    ASSERT_EQ(view.Pages().size(), 3);
    const QPixmap first = view.Pages().front()->pixmap();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(view.Pages().front()->isVisible());
    // The first page is rendered at once, at its label's width. Since the page is portrait, its
    // height exceeds its width.
    EXPECT_EQ(first.width(), view.Pages().front()->width());
    EXPECT_GT(first.height(), first.width()) << "a page in portrait";
    // The frame lies within the screen's available area.
    EXPECT_TRUE(view.screen()->availableGeometry().contains(view.frameGeometry()));
    const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        view.grab().save(folder + "/quickview-pdf.png");

    // A configured preview program is used instead.
    const QString viewer = script("viewer", "exit 0\n");
    dm().Settings.ApplCfg.PreviewExe = viewer;
    view.close();
    commands().ActDocPreview->trigger();
    // With a preview program set, the shell gets the program and the file, and the quick view
    // stays closed.
    EXPECT_EQ(shell->opened, QList<QStringList>({{viewer, pdf}}));
    EXPECT_FALSE(view.isVisible());
}

namespace {
void screenshot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
    // Grabs the widget only when DOXAREL_SCREENSHOT_DIR is set.
    if (!folder.isEmpty())
        widget.grab().save(folder + QLatin1Char('/') + name);
}

// The file's menu (or the popup) that a right click on the row of the key shows; closed again after
// the check. Null when no menu showed.
QMenu* rightClick(TFormMain& window, const QModelIndex& row)
{
    // The click goes to the center of the row's rectangle.
    const QPoint position = window.grid().visualRect(row).center();
    // As the grid asks for its context menu.
    Q_EMIT window.grid().customContextMenuRequested(position);
    // The menu is shown without blocking, so it is the active popup when the signal returns.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QStringList captions(const QMenu& menu)
{
    QStringList texts;
    // Hidden actions are left out, and separators become "|". This matches what the user sees.
    for (QAction* action : menu.actions())
        if (action->isVisible())
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

QAction* itemOf(QMenu& menu, const QString& caption)
{
    // The caption must match exactly, access-key ampersand included. Null if no action has it.
    for (QAction* action : menu.actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}
} // namespace

TEST_F(DocumentCommandsTest, ARightClickOnOneFileDocumentShowsTheFilesMenuAboveThePopup)
{
    start({{1, "Rechnung", ".txt", doc("Rechnung.txt")}, {2, "Angebot", ".txt", doc("Angebot.txt")},
        {3, "Notiz", "vxtext", TestEnv::home() + "docs/Notiz.rtf"}, {4, "Fehlt", ".txt", TestEnv::home() + "weg.txt"},
        {5, "Seite", "url", doc("Seite.url")}});
    QMenu* popup = window->findChild<QMenu*>("DokTablePopup");
    ASSERT_NE(popup, nullptr);
    // The file menu starts with these items. The popup's visible items follow below the separator.
    const QStringList fileItems = {"Öffnen &mit", "Im &Dateimanager zeigen", "In den &Papierkorb verschieben",
        "Pfad &kopieren", "Datei-Eigenschaf&ten", "|"};
    const struct
    {
        QList<qint64> selected;
        bool setting;
        bool fileMenu;
    } cases[] = {
        {{1}, true, true}, {{1}, false, false}, // the setting off
        {{1, 2}, true, false}, // several rows
        {{3}, true, false}, // a note
        {{4}, true, false}, // a file that is not there
        {{5}, true, false}, // a web address
    };
    for (const auto& c : cases) {
        dm().Settings.Cfg.UseSystemPopupMenu = c.setting;
        select(c.selected);
        QMenu* shown = rightClick(*window, model().indexOfRecord(recordOf(c.selected.first())));
        ASSERT_NE(shown, nullptr) << c.selected.first();
        if (c.fileMenu) {
            EXPECT_EQ(shown, window->fileContextMenu().FileMenu.data());
            // The popup's own items follow below the separator, as the popup shows them.
            QStringList expected = fileItems;
            expected << captions(*popup);
            EXPECT_EQ(captions(*shown), expected);
        } else {
            EXPECT_EQ(shown, popup) << c.selected.first();
        }
        // Closing each menu makes sure that the next right click opens a fresh active popup.
        shown->close();
    }
    EXPECT_TRUE(dialogs.asked().isEmpty());
}

TEST_F(DocumentCommandsTest, TheFilesMenuOpensWithTheDesktopsProgramsCopiesShowsAndTellsAFileGone)
{
    // Two programs for text, the second the default, with an icon.
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    const QString iconFile = TestEnv::home() + "editor.png";
    icon.save(iconFile);
    // Two programs for text/plain in the home's applications folder. mimeapps.list makes the
    // second the default, and its name contains an "&".
    TestEnv::writeFile(".local/share/applications/a-viewer.desktop",
        "[Desktop Entry]\nType=Application\nName=Betrachter\nExec=viewer %f\nMimeType=text/plain;\n");
    TestEnv::writeFile(".local/share/applications/b-editor.desktop",
        ("[Desktop Entry]\nType=Application\nName=Editor & Co\nExec=editor --neu %U\nIcon=" + iconFile
            + "\nMimeType=text/plain;\n")
            .toUtf8());
    TestEnv::writeFile(".config/mimeapps.list", "[Default Applications]\ntext/plain=b-editor.desktop\n");
    const QString file = doc("Rechnung.txt");
    start({{1, "Rechnung", ".txt", file}});
    QStringList propertiesShown;
    FileProperties::setHandler([&](const QString& path) {
        propertiesShown << path;
        return true;
    });
    // A file manager that does not answer: the folder opens through the desktop.
    QStringList asked;
    window->fileContextMenu().setFileManager(
        std::make_unique<FileManager>(*shell, [&](const QStringList& uris, int, std::function<void(bool)> answered) {
            asked << uris;
            answered(false);
        }));
    select({1});
    QMenu* menu = rightClick(*window, model().indexOfRecord(recordOf(1)));
    ASSERT_NE(menu, nullptr);
    screenshot(*menu, "file-context-menu.png");
    // The menu keeps its actions after closing, so the items are triggered directly below.
    menu->close();

    QMenu* openWith = itemOf(*menu, "Öffnen &mit")->menu();
    ASSERT_NE(openWith, nullptr);
    // The default first; programs the system has for text come after these two.
    const QStringList programs = captions(*openWith);
    // The default comes first with its doubled ampersand, then the other program. The list ends
    // with a separator and the entry for choosing another application.
    EXPECT_EQ(programs.mid(0, 2), QStringList({"Editor && Co", "Betrachter"}));
    EXPECT_EQ(programs.mid(programs.size() - 2), QStringList({"|", "Andere &Anwendung..."}));
    EXPECT_FALSE(openWith->actions().first()->icon().isNull());
    openWith->actions().first()->trigger();
    ASSERT_FALSE(shell->opened.isEmpty());
    // The Exec line goes to openWith as written, with %U still in it.
    EXPECT_EQ(shell->opened.last(), QStringList({"editor --neu %U", file}));

    shell->opened.clear();
    itemOf(*menu, "Im &Dateimanager zeigen")->trigger();
    // The file manager is asked with the file's fully encoded file URL.
    EXPECT_EQ(asked, QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
    EXPECT_EQ(shell->opened, QList<QStringList>{{TestEnv::home() + "docs"}});

    itemOf(*menu, "Pfad &kopieren")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), file);
    itemOf(*menu, "Datei-Eigenschaf&ten")->trigger();
    EXPECT_EQ(propertiesShown, QStringList{file});
    EXPECT_TRUE(dialogs.asked().isEmpty());

    // The file gone meanwhile: each command says so and does nothing else.
    ASSERT_TRUE(QFile::remove(file));
    shell->opened.clear();
    for (const QString& caption : {"Im &Dateimanager zeigen", "Datei-Eigenschaf&ten", "In den &Papierkorb verschieben"})
        itemOf(*menu, caption)->trigger();
    openWith->actions().first()->trigger();
    // The three items and the default program each report the missing file once, for four
    // identical messages. Nothing opens, the properties are not shown again, and the record stays.
    EXPECT_EQ(dialogs.messages(), QStringList(4, QString("Die Datei \"%1\" wurde nicht gefunden.").arg(file)));
    EXPECT_TRUE(shell->opened.isEmpty());
    EXPECT_EQ(propertiesShown.size(), 1);
    EXPECT_EQ(keysInArchive(), QList<qint64>{1});
}

TEST_F(DocumentCommandsTest, TheFilesMenuMovesTheFileToTheTrashAndThenAsksAboutTheRecordAsDeletingDoes)
{
    const QString kept = doc("Bleibt.txt");
    const QString gone = doc("Rechnung.txt");
    start({{1, "Rechnung", ".txt", gone}, {2, "Bleibt", ".txt", kept}});
    shell->failingTrash << kept;

    // A file that cannot go to the trash is named; the record is not asked about.
    select({2});
    QMenu* menu = rightClick(*window, model().indexOfRecord(recordOf(2)));
    ASSERT_NE(menu, nullptr);
    menu->close();
    // The trash move of "Bleibt" fails, so only the failure is reported and no question about the
    // record is asked.
    itemOf(*menu, "In den &Papierkorb verschieben")->trigger();
    EXPECT_EQ(dialogs.messages(),
        QStringList{QString("Die Datei \"%1\" konnte nicht in den Papierkorb verschoben werden.").arg(kept)});
    EXPECT_TRUE(QFileInfo::exists(kept));

    // The file goes to the trash, then the record is asked about as "Löschen" asks, without its file.
    dialogs.clear();
    select({1});
    menu = rightClick(*window, model().indexOfRecord(recordOf(1)));
    ASSERT_NE(menu, nullptr);
    menu->close();
    dialogs.queueButton(Dialogs::Yes);
    // Once the file is in the trash, the record question is the same one the delete command asks,
    // and "Yes" removes record 1.
    itemOf(*menu, "In den &Papierkorb verschieben")->trigger();
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_TRUE(QFileInfo::exists(trashed("Rechnung.txt")));
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().first().what, "delete");
    EXPECT_EQ(
        dialogs.asked().first().text, "Soll der markierte Datensatz \"Rechnung\" aus dem Archiv entfernt werden?");
    EXPECT_EQ(keysInArchive(), QList<qint64>{2});
}

TEST_F(DocumentCommandsTest, AFileMovedNearbyIsFoundByItsContentAndOfferedWhenOpened)
{
    const QString old = doc("2024/Vertrag.txt", "Mietvertrag");
    // The fingerprint is taken before the file moves and is stored for key 1 after the archive is
    // open.
    const std::optional<FileFingerprint> fingerprint = FileHashes::compute(old);
    ASSERT_TRUE(fingerprint);
    start({{1, "Vertrag", ".txt", old}});
    FileHashes::store(dm().AdoConnectDoc, 1, *fingerprint);
    // Moved while the archive was open elsewhere, or closed: into a sibling folder, renamed.
    TestEnv::makeFolder("docs/2025");
    // The file moves to a sibling folder under a new name, so only its content can link it to the
    // record.
    ASSERT_TRUE(QFile::rename(old, TestEnv::home() + "docs/2025/Vertrag-neu.txt"));
    const QString moved = TestEnv::home() + "docs/2025/Vertrag-neu.txt";
    select({1});

    // Declined: the file is reported missing, the record keeps its name.
    dialogs.queueButton(Dialogs::No);
    // "No" to the re-link question leaves the file reported missing and the stored name unchanged.
    commands().ActDocOpenExecute();
    EXPECT_EQ(dialogs.messages(),
        QStringList({"Die Datei \"" + old + "\" des Dokuments fehlt. Eine Datei mit demselben Inhalt wurde gefunden:\n"
                + moved + "\nSoll das Dokument mit dieser Datei verknüpft werden?",
            "Die Datei \"" + old + "\" wurde nicht gefunden."}));
    EXPECT_TRUE(shell->opened.isEmpty());
    EXPECT_EQ(dm().AdoQueryDoc.text("FILENAME"), old);

    // Accepted: re-linked and opened.
    dialogs.clear();
    dialogs.queueButton(Dialogs::Yes);
    commands().ActDocOpenExecute();
    // "Yes" stores the new name, in the record set and in the file, and opens the moved file. The
    // stored fingerprint stays as it was.
    EXPECT_EQ(shell->opened, QList<QStringList>({{moved}}));
    EXPECT_EQ(dm().AdoQueryDoc.text("FILENAME"), moved);
    SqlConnection db;
    db.open(archive);
    auto statement = db.prepare("SELECT FILENAME FROM DOCUMENT WHERE DOCID = 1");
    ASSERT_TRUE(statement->step());
    EXPECT_EQ(statement->value(0).toString(), moved);
    EXPECT_EQ(FileHashes::stored(db, 1)->digest, fingerprint->digest);
}
