/*
 * Drives the main window's document commands end to end. Each test builds a fresh archive file,
 * points the registry settings at it, adds document rows whose files exist, and only then starts
 * the core and the window. The commands open the properties dialog modally, so onDialog queues the
 * steps that fill and confirm it before the command is triggered. The test then checks the record
 * set, the grid rows, the archive file and the paths the editor script was asked to open. Opening
 * a document runs a shell script set up as the desktop's default program for text files, and the
 * script appends each path it gets to a file.
 */
#include "mainwindow/DocumentEditCommands.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "documents/ApplicationList.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/SearchCommands.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"
#include "properties/DBEdit.h"
#include "properties/LayoutBuilder.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {
// The main window on an archive of a few text documents whose files exist, with the commands that
// go through the properties dialog.
class DocumentEditCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The common folder and the archive live under the test home, so every test starts from an
        // empty archive.
        const QString common = TestEnv::home() + "common/";
        archive = TestEnv::home() + "Kunden.dva";
        {
            // The module that creates the archive exists only for this block and is gone before
            // the program's own core is built.
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
        }
        // The machine hive names the common folder and the user hive names the archive, which the
        // program opens as the last one used when the core starts.
        RegistryHives hives(TestEnv::home() + "settings/");
        const QString key = "SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings";
        hives.machine().writeString(key, "CommonFilesPath", common);
        hives.user().writeString(key, "LastOpenedDocDB", archive);
        // The settings must be on disk before start() builds the core from the same settings
        // folder.
        ASSERT_TRUE(hives.flush());
        // Opening a document starts the program the desktop names for its type; here a script that
        // notes it, the user's default for text files.
        path = qgetenv("PATH");
        // The script appends its first argument to geoeffnet.txt in the home folder, so opened()
        // can tell which file the program handed over.
        TestEnv::writeFile("bin/editor", "#!/bin/sh\necho \"$1\" >> \"$HOME/geoeffnet.txt\"\n");
        QFile::setPermissions(TestEnv::home() + "bin/editor", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The desktop entry runs "editor" with the file as %f and claims text/plain, and
        // mimeapps.list makes it the default for that type.
        TestEnv::writeFile(".local/share/applications/test-editor.desktop",
            "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor %f\nMimeType=text/plain;\n");
        TestEnv::writeFile(".config/mimeapps.list", "[Default Applications]\ntext/plain=test-editor.desktop\n");
        // Putting bin first on PATH lets the desktop entry's bare "editor" resolve to the script.
        qputenv("PATH", (TestEnv::home() + "bin:").toLocal8Bit() + path);
    }
    void TearDown() override
    {
        // The window is built on a reference to the core, so it has to go before the core.
        window.reset();
        core.reset();
        qputenv("PATH", path);
    }

    // A text document with its file.
    void addDocument(qint64 id, const QString& name, const QByteArray& contents = "Inhalt")
    {
        // The file exists under Ablage before its row points at it, because opening and copying
        // need a real file.
        const QString file = TestEnv::writeFile("Ablage/" + name + ".txt", contents);
        SqlConnection db;
        db.open(archive);
        // The id also forms the number, so id 2 gets 'K-2'. The name and the path are spliced into
        // the SQL as they are.
        db.execute(QString("INSERT INTO DOCUMENT (DOCID, DOCNO, APPLNAME, NAME, FILENAME, USERNAME, CREATEDATE) "
                           "VALUES (%1, 'K-%1', '.txt', '%2', '%3', 'berta', 38124.5)")
                       .arg(id)
                       .arg(name, file));
        // Moves the id counter past the inserted row, so a document the program adds gets an
        // unused DOCID.
        db.execute(QString("UPDATE IDENTNO SET NEXTID = %1 WHERE IDNAME = 'DOCID'").arg(id + 1));
    }

    void start()
    {
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), TestEnv::home() + "settings/", dialogs, "anna", "PC1");
        window = std::make_unique<TFormMain>(*core);
        window->resize(900, 500);
        window->show();
        // The window title gains " @ " once an archive is open. Waiting for it keeps the tests
        // from touching the record set before it is loaded.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return window->windowTitle().contains(" @ "); }));
        // Registers the ".txt" application the inserted rows name, so the properties dialog can
        // offer and show it.
        core->applications().Add(".txt", "Textdokument", QString(), QString());
    }

    SqlRecordSet& documents() { return core->dm().AdoQueryDoc; }
    TDocumentEditCommands& commands() { return window->documentEditCommands(); }
    QTreeView& grid() { return window->grid(); }
    QStringList gridNames()
    {
        QStringList names;
        const int column = documents().fieldIndex("NAME");
        for (int row = 0; row < window->model().recordCount(); ++row)
            names << window->model().cellText(row, column);
        // Sorted, so the comparisons hold whatever order the grid shows.
        names.sort();
        return names;
    }
    void selectRecord(const QString& name)
    {
        const int column = documents().fieldIndex("NAME");
        for (int row = 0; row < window->model().recordCount(); ++row)
            if (window->model().cellText(row, column) == name)
                grid().selectionModel()->setCurrentIndex(window->model().indexOfRecord(row),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Runs the steps on the properties dialog once it shows; a dialog left open is cancelled.
    void onDialog(std::function<void(TFormDBEdit&)> steps)
    {
        // Queued with delay zero, so it runs inside the event loop the modal dialog starts once
        // the command is triggered. Posting it after the trigger would never run before the dialog
        // closes.
        QTimer::singleShot(0, window.get(), [this, steps] {
            TFormDBEdit* dialog = nullptr;
            // Polls until the dialog exists and is visible; a failed wait ends the lambda before
            // steps is called.
            ASSERT_TRUE(TestEnv::waitUntil([&] {
                dialog = window->findChild<TFormDBEdit*>();
                return dialog && dialog->isVisible();
            }));
            steps(*dialog);
            // Rejecting a dialog the steps left open lets the triggering call return instead of
            // blocking the test.
            if (dialog->isVisible())
                dialog->reject();
        });
    }
    static QLineEdit* nameEdit(TFormDBEdit& dialog)
    {
        // Looks for the field editor bound to NAME with element type 110 among the dialog's main
        // fields, and returns null when no such element is present.
        for (QWidget* element : LayoutElements(dialog.PanelMainFields))
            if (ElementField(element) == "NAME" && ElementType(element) == 110)
                return qobject_cast<QLineEdit*>(element);
        return nullptr;
    }
    // Trimmed because the script ends each path with a newline. The result is empty until the
    // script has run.
    QString opened() { return QString::fromUtf8(TestEnv::readFile(TestEnv::home() + "geoeffnet.txt")).trimmed(); }

    QByteArray path;
    QString archive;
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TFormMain> window;
};
} // namespace

TEST_F(DocumentEditCommandsTest, ANewDocumentIsMadeOpenedAndStaysInTheSearch)
{
    addDocument(1, "Angebot Meier");
    addDocument(2, "Rechnung Müller");
    start();
    // A search the new document does not match.
    core->query().RunSelect("WHERE NAME LIKE 'Angebot%'");
    window->showQueryResult("Tabelle: Suchergebnis");
    ASSERT_EQ(gridNames(), QStringList({"Angebot Meier"}));
    EXPECT_EQ(commands().ActDocNewDefault->shortcut(), QKeySequence("Ctrl+N"));

    onDialog([&](TFormDBEdit& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Neues Dokument");
        // Picks the ".txt" entry by its key, so the new document gets a text file.
        dialog.CoBoxApplication->setCurrentIndex(core->applications().IndexOfKey(".txt"));
        QTest::keyClicks(nameEdit(dialog), "Brief");
        dialog.BtnOk->click();
    });
    // The trigger blocks until the dialog is closed by the steps queued above.
    commands().ActDocNewDefault->trigger();

    EXPECT_EQ(documents().state(), SqlRecordSet::State::Browse);
    EXPECT_EQ(documents().text("NAME"), "Brief");
    EXPECT_EQ(documents().text("STATE"), "Normal");
    const QString file = documents().text("FILENAME");
    // A new document's file is placed under Dokumente/Dokumente in the home folder and named after
    // the document.
    EXPECT_TRUE(file.startsWith(TestEnv::home() + "Dokumente/Dokumente/")) << file.toStdString();
    EXPECT_TRUE(file.endsWith("Brief.txt"));
    EXPECT_TRUE(QFileInfo(file).isFile());
    // It stays in the search it does not match, as the current row, and it was opened.
    EXPECT_EQ(gridNames(), QStringList({"Angebot Meier", "Brief"}));
    // The grid's current index and the record set's current record have to be the same record.
    EXPECT_EQ(window->model().recordOf(grid().currentIndex()), documents().recordNumber());
    // The editor runs as a separate process, so the path shows up only after a while. The dialog
    // messages are printed if it never does.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !opened().isEmpty(); })) << dialogs.messages().join("|").toStdString();
    EXPECT_EQ(opened(), file);
    EXPECT_TRUE(commands().ActDocNewDefault->isEnabled());

    // Cancelled, nothing is added.
    onDialog([](TFormDBEdit& dialog) { dialog.BtnCancel->click(); });
    commands().ActDocNewDefault->trigger();
    EXPECT_EQ(documents().state(), SqlRecordSet::State::Browse);
    EXPECT_EQ(gridNames(), QStringList({"Angebot Meier", "Brief"}));
}

TEST_F(DocumentEditCommandsTest, AnAppendedDocumentWhoseSaveFailsIsCancelled)
{
    addDocument(1, "Angebot Meier");
    start();
    // This trigger aborts every insert into DOCUMENT with its own text, so saving the new document
    // fails at the database.
    core->dm().AdoConnectDoc.executeNative(
        "CREATE TRIGGER gesperrt BEFORE INSERT ON DOCUMENT BEGIN SELECT RAISE(ABORT, 'Archiv gesperrt'); END");
    onDialog([&](TFormDBEdit& dialog) {
        dialog.CoBoxApplication->setCurrentIndex(core->applications().IndexOfKey("vxtext"));
        QTest::keyClicks(nameEdit(dialog), "Notiz");
        dialog.BtnOk->click();
    });
    commands().ActDocNewDefault->trigger();
    ASSERT_FALSE(dialogs.messages().isEmpty());
    // The database's error text has to reach the user through the dialogs.
    EXPECT_TRUE(dialogs.messages().last().contains("Archiv gesperrt")) << dialogs.messages().last().toStdString();
    EXPECT_EQ(documents().state(), SqlRecordSet::State::Browse);
    EXPECT_TRUE(commands().ActDocNewDefault->isEnabled());
    EXPECT_EQ(gridNames(), QStringList({"Angebot Meier"}));
    // A document that was never saved must not be opened.
    EXPECT_TRUE(opened().isEmpty());
}

TEST_F(DocumentEditCommandsTest, PropertiesOfExactlyOneDocument)
{
    addDocument(1, "Angebot Meier");
    addDocument(2, "Rechnung Müller");
    start();
    // With both rows selected the properties command is disabled; it needs exactly one selected
    // document.
    grid().selectAll();
    EXPECT_FALSE(commands().ActDocEditDB->isEnabled());
    selectRecord("Rechnung Müller");
    ASSERT_TRUE(commands().ActDocEditDB->isEnabled());
    EXPECT_EQ(commands().ActDocEditDB->shortcut(), QKeySequence("Ctrl+D"));

    onDialog([&](TFormDBEdit& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Bearbeite Datensatz K-2, erstellt am 17.05.2004 von berta");
        EXPECT_FALSE(dialog.CoBoxApplication->isEnabled());
        QLineEdit* name = nameEdit(dialog);
        name->selectAll();
        QTest::keyClicks(name, "Rechnung Mueller bezahlt");
        dialog.BtnOk->click();
    });
    // The shortcut only works when the window is active, so the test waits for that before sending
    // Ctrl+D.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keySequence(window.get(), QKeySequence("Ctrl+D"));
    EXPECT_EQ(documents().state(), SqlRecordSet::State::Browse);
    EXPECT_EQ(gridNames(), QStringList({"Angebot Meier", "Rechnung Mueller bezahlt"}));
    // A separate connection reads the archive file, which shows the edit was written and not only
    // held in the record set.
    SqlConnection db;
    db.open(archive);
    EXPECT_EQ(db.scalar("SELECT NAME FROM DOCUMENT WHERE DOCID = 2").toString(), "Rechnung Mueller bezahlt");
}

TEST_F(DocumentEditCommandsTest, ACopyGetsItsOwnIdenticalFile)
{
    const QByteArray contents = "Sehr geehrter Herr Meier,\n\nanbei unser Angebot.\n";
    const QString longName = "Angebot Meier über die Wartung der Heizungsanlage";
    // At 49 characters, the 10 characters of "Kopie von " bring the copy's name to 59, over the
    // field's width.
    ASSERT_EQ(longName.size(), 49);
    addDocument(1, longName, contents);
    start();
    selectRecord(longName);
    EXPECT_EQ(commands().ActDocNewCopy->shortcut(), QKeySequence("Ctrl+K"));
    // Cutting 59 characters to the first 50 drops the last 9 of the original name.
    const QString copyName = QString("Kopie von " + longName).left(50); // cut to the field's width

    onDialog([&](TFormDBEdit& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Neues Dokument");
        EXPECT_EQ(nameEdit(dialog)->text(), copyName);
        // The file name is made when the copy is saved, so the dialog shows only "[automatisch]".
        EXPECT_EQ(dialog.EditFileName->text(), "[automatisch]");
        // The template box names the copied document by its first 30 characters.
        EXPECT_EQ(dialog.CoBoxTemplate->currentText(), longName.left(30));
        dialog.BtnOk->click();
    });
    commands().ActDocNewCopy->trigger();

    EXPECT_EQ(documents().text("NAME"), copyName);
    const QString file = documents().text("FILENAME");
    // The copy must get a file of its own with the same bytes, not share the original's path.
    EXPECT_NE(file, TestEnv::home() + "Ablage/" + longName + ".txt");
    EXPECT_EQ(QFileInfo(file).fileName(), copyName + ".txt");
    EXPECT_EQ(TestEnv::readFile(file), contents);
    EXPECT_EQ(gridNames(), QStringList({longName, copyName}));
}

TEST_F(DocumentEditCommandsTest, TheExtendedSearchShowsTheMatchingDocumentsAndKeepsItsValues)
{
    addDocument(1, "Brief an Meier");
    addDocument(2, "Brief an Müller");
    addDocument(3, "Rechnung Schulze");
    start();
    QAction* others = window->searchCommands().ActSearchOthers;
    EXPECT_EQ(others->text(), "Er&weitert...");
    ASSERT_TRUE(others->isEnabled());
    onDialog([&](TFormDBEdit& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Erweiterte Suche");
        QTest::keyClicks(nameEdit(dialog), "Brief*");
        dialog.BtnOk->click();
    });
    // The extended search reuses the properties dialog; with "Brief*" in the name field, OK runs
    // the search.
    others->trigger();
    EXPECT_EQ(gridNames(), QStringList({"Brief an Meier", "Brief an Müller"}));
    EXPECT_EQ(window->tableTitle(), "Tabelle: Suchergebnis");
    // The temporary table is expected to be inactive once the search has run.
    EXPECT_FALSE(core->dm().AdoTableTmp.isActive());

    // The search keeps its values in SearchEx.fvl, under the section Default, one key per field
    // filled in.
    IniFile defaults(TestEnv::home() + "SearchEx.fvl");
    ASSERT_TRUE(defaults.load());
    EXPECT_EQ(defaults.keys("Default"), QStringList({"NAME"}));
    EXPECT_EQ(defaults.value("Default", "NAME"), "Brief*");

    // Cancelled, the grid keeps its rows.
    onDialog([&](TFormDBEdit& dialog) {
        // The dialog opens with the values kept from the previous search.
        EXPECT_EQ(nameEdit(dialog)->text(), "Brief*");
        dialog.BtnCancel->click();
    });
    others->trigger();
    EXPECT_EQ(gridNames(), QStringList({"Brief an Meier", "Brief an Müller"}));
    EXPECT_FALSE(core->dm().AdoTableTmp.isActive());
}
