/*
 * Checks the archive-maintenance commands of the main window against an archive file created anew
 * for each test. SetUp creates an empty archive. A test fills it with addDocuments and then calls
 * start, which writes the common folder and the last opened archive into the settings hives,
 * builds ProgramCore and TFormMain, and waits until the title shows the archive. ScriptedDialogs
 * records every message and question and answers them with queued buttons, while whenShown drives
 * the commands' own modal dialogs. TearDown destroys the window before the core that it was built
 * on.
 */
#include "mainwindow/AdminCommands.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "documents/ChangeDocPath.h"
#include "documents/DbRepair.h"
#include "mainwindow/ArchiveCommands.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/ViewCommands.h"
#include "mainwindow/dialogs/Warten.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/db/SqlConnection.h"
#include "programcore/ProgramCore.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace {
// Runs the action on the modal dialog of the given class once it is shown, then closes it.
template <class Dialog>
void whenShown(std::function<void(Dialog&)> action)
{
    // Triggering a command blocks in the dialog's modal loop, so the action has to be queued
    // before the trigger. The zero timer then runs it inside that loop.
    QTimer::singleShot(0, [action = std::move(action)] {
        // If no dialog of this class ever becomes the active modal widget, the wait gives up and
        // the check below skips the action.
        TestEnv::waitUntil([] { return qobject_cast<Dialog*>(QApplication::activeModalWidget()) != nullptr; });
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            action(*dialog);
            // Rejecting closes the dialog so the blocked trigger returns and the test goes on.
            dialog->reject();
        }
    });
}

class AdminCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        common = TestEnv::home() + "common/";
        archive = TestEnv::home() + "Pflege.dva";
        // The archive is created by a TDModul of its own, before any window exists, so start finds
        // a complete file.
        TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
        ArchiveSchema(maker).CreateArchive(archive);
    }
    void TearDown() override
    {
        // The window was built on the core, so it goes first.
        window.reset();
        core.reset();
    }

    void setting(bool user, const QString& name, const QString& value)
    {
        // The user hive takes the last opened archive and the machine hive the common folder. The
        // flush has to succeed, or ProgramCore would read settings without them.
        RegistryHives hives(TestEnv::home() + "settings/");
        (user ? hives.user() : hives.machine())
            .writeString("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings", name, value);
        ASSERT_TRUE(hives.flush());
    }

    // Documents of the archive: name, project and file, with long notes so that there is something
    // to compact once some are deleted.
    void addDocuments(const QList<std::array<QString, 3>>& documents)
    {
        // Keys are given in list order starting at 1. The 20000-character notes make each row
        // large, so deleting rows leaves free space that compacting can reclaim.
        SqlConnection db;
        db.open(archive);
        int key = 1;
        for (const auto& [name, project, file] : documents)
            db.execute("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, PROJECT, FILENAME, NOTES) VALUES (?, '.txt', ?, "
                       "?, ?, ?)",
                {key++, name, project, file, QString(20000, 'x')});
        // NEXTID is set to the key after the last row; for three documents it becomes 4. New
        // documents made by the program then do not collide with the inserted keys.
        db.execute("UPDATE IDENTNO SET NEXTID = ? WHERE IDNAME = 'DOCID'", {key});
    }

    void start()
    {
        setting(false, "CommonFilesPath", common);
        setting(true, "LastOpenedDocDB", archive);
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), TestEnv::home() + "settings/", dialogs, "anna", "PC1");
        window = std::make_unique<TFormMain>(*core);
        window->resize(900, 500);
        window->show();
        // The title contains " @ " only once the window has loaded the archive. Until then the
        // grid and the commands have nothing to work on.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return window->windowTitle().contains(" @ "); }));
        grid = window->findChild<QTreeView*>("DBGridDoc");
    }

    TAdminCommands& commands() { return window->adminCommands(); }
    TDModul& dm() { return core->dm(); }
    QStringList names()
    {
        QStringList list;
        // Reads column 3 of each row, the column these tests compare as the document name.
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            list << grid->model()->index(row, 3).data().toString();
        return list;
    }

    QString common;
    QString archive;
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TFormMain> window;
    QTreeView* grid = nullptr;
};
} // namespace

TEST_F(AdminCommandsTest, TheCommandsOfTheArchiveMenuAndWhenTheyCanRun)
{
    addDocuments({{"eins", "", ""}});
    start();
    auto* menu = window->findChild<QMenu*>("MFileArchive");
    ASSERT_TRUE(menu);
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << (action->isSeparator() ? QString("|") : action->objectName());
    // The first two entries are skipped. The rest is compared by object name, with "|" for each
    // separator.
    EXPECT_EQ(entries.mid(2),
        (QStringList{"|", "ActFileImportFiles", "ActFileDbImport", "ActFileDBInsertDemoData", "ActFileDbExport",
            "ActFileDbExportHtml", "|", "ActFileDBFields", "ActFileDbChangeFilePath", "ActFileDbCheckFiles",
            "ActFileDbRepair", "ActFileDbKeepFiles", "ActFileDbReleaseFiles"}));
    const struct
    {
        QAction* action;
        QString caption;
        QString toolTip;
        QString statusTip;
        int helpTopic;
    } commands[] = {
        {this->commands().ActFileDbChangeFilePath, "Dateipfade &ändern...",
            "Ändert die Verzeichnisse der Dokumentdateien", "Ändert die Verzeichnisse der Dokumentdateien", 556},
        {this->commands().ActFileDbCheckFiles, "Verknüpfungen &prüfen", "Datensätze prüfen",
            "Datensätze ohne zugehörige Dokumente aufspüren", 557},
        {this->commands().ActFileDbRepair, "&Datenbankpflege...", "Datenbanken prüfen und komprimieren",
            "Datenbanken prüfen und komprimieren", 5500},
        {this->commands().ActFileDBInsertDemoData, "Beispieldokumente...", "Erstellt Beispiel-Dokumente im Archiv",
            "Erstellt Beispiel-Dokumente im Archiv", 558},
        {this->commands().ActFileDbFtiUpdateDocFiles, "Volltextindex aktualisieren...",
            "Volltextindex der Dokumentdateien bei Bedarf aktualisieren",
            "Volltextindex der Dokumentdateien bei Bedarf aktualisieren", 0},
    };
    for (const auto& c : commands) {
        EXPECT_EQ(c.action->text(), c.caption);
        EXPECT_EQ(c.action->toolTip(), c.toolTip);
        EXPECT_EQ(c.action->statusTip(), c.statusTip);
        EXPECT_EQ(c.action->property("helpTopic").toInt(), c.helpTopic) << c.caption.toStdString();
        // Every command here is enabled while the archive is open and its record set is not being
        // edited.
        EXPECT_TRUE(c.action->isEnabled()) << c.caption.toStdString();
    }

    // The sample documents need a record set that is not being edited; the index of changed files
    // needs index mode 2; the others an open catalogue.
    dm().AdoQueryDoc.edit();
    // While the record set is being edited, inserting sample documents is disabled, but database
    // maintenance stays available.
    window->UpdateActions();
    EXPECT_FALSE(this->commands().ActFileDBInsertDemoData->isEnabled());
    EXPECT_TRUE(this->commands().ActFileDbRepair->isEnabled());
    dm().AdoQueryDoc.cancel();
    dm().Settings.Cfg.FtiCreateMode = 1;
    window->UpdateActions();
    EXPECT_FALSE(this->commands().ActFileDbFtiUpdateDocFiles->isEnabled());
    // Even when called directly, the index update does nothing and asks nothing under mode 1. Its
    // own check does not rely on the action being disabled.
    this->commands().ActFileDbFtiUpdateDocFilesExecute();
    EXPECT_TRUE(dialogs.asked().isEmpty());
    dm().Settings.Cfg.FtiCreateMode = 2;
    // After the archive closes, the four catalogue commands are off. The index update stays on
    // because mode 2 is all it needs.
    window->archiveCommands().ActFileDbCloseExecute();
    for (QAction* action : {this->commands().ActFileDbChangeFilePath, this->commands().ActFileDbCheckFiles,
             this->commands().ActFileDbRepair, this->commands().ActFileDBInsertDemoData})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_TRUE(this->commands().ActFileDbFtiUpdateDocFiles->isEnabled());
}

TEST_F(AdminCommandsTest, TheLinkCheckShowsTheInvalidLinksInTheGrid)
{
    const QString there = TestEnv::writeFile("Dokumente/da.txt", "x");
    // One of the two files exists. The check therefore reports 2 records checked and 1 invalid
    // link, and the grid then shows only the record whose file is missing.
    addDocuments({{"vorhanden", "", there}, {"verschwunden", "", TestEnv::home() + "Dokumente/weg.txt"}});
    start();
    commands().ActFileDbCheckFiles->trigger();
    EXPECT_EQ(dialogs.messages(),
        QStringList{"2 Datensätze überprüft. Es wird jetzt eine Datenabfrage nach den 1 ungültigen Verknüpfungen "
                    "erstellt."});
    EXPECT_EQ(names(), QStringList{"verschwunden"});
    EXPECT_TRUE(window->findChild<QLabel*>("PanelTableInfo")->text().startsWith("Tabelle: ungültige Verknüpfungen"));
    // After the check, no progress window stays open and no override cursor is left on the
    // application.
    EXPECT_FALSE(window->progressWindow().isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AdminCommandsTest, TheMaintenanceCompactsWhileTheGridKeepsItsGrouping)
{
    QList<std::array<QString, 3>> documents{
        {"Angebot", "Kunden", ""}, {"Rechnung", "Kunden", ""}, {"Brief", "Intern", ""}};
    // Twelve documents are added and then deleted, so their long notes leave free space. Only the
    // three documents in Kunden and Intern remain.
    for (int i = 1; i <= 12; ++i)
        documents.append({QString("alt %1").arg(i), "Alt", ""});
    addDocuments(documents);
    {
        SqlConnection db;
        db.open(archive);
        db.execute("DELETE FROM DOCUMENT WHERE PROJECT = 'Alt'");
    }
    start();
    int projectColumn = -1;
    auto& model = window->model();
    // Finds the project column by field name rather than by position, since the column order of
    // the grid model is not fixed.
    for (int column = 0; column < model.columnCount(); ++column)
        if (model.headerData(column, Qt::Horizontal, DocumentGridModel::FieldNameRole) == "PROJECT")
            projectColumn = column;
    ASSERT_TRUE(window->viewCommands().DBGridDocAddGroupColumn(projectColumn));
    grid->setColumnWidth(3, 222);

    bool ran = false;
    whenShown<TFormDbRepair>([&](TFormDbRepair& dialog) {
        EXPECT_TRUE(dialog.CBCompress->isEnabled());
        dialog.CBCompress->setChecked(true);
        // Compacting is enabled for this archive, so it is checked before the dialog runs.
        ran = dialog.BtnExecuteClick();
    });
    commands().ActFileDbRepair->trigger();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
    // The archive ends up smaller than half the size of the backup kept next to it. That is only
    // possible if the free space of the deleted rows was given back.
    EXPECT_LT(QFileInfo(archive).size(), QFileInfo(TestEnv::home() + "Pflege.~bak").size() / 2);
    // The grid shows the same result, grouped as before, with its columns.
    ASSERT_EQ(model.groupColumns(), QList<int>{projectColumn});
    EXPECT_EQ(model.recordCount(), 3);
    // Groups are shown as "Projekt: <name> (<count>)". Intern comes before Kunden and holds one
    // document.
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "Projekt: Intern (1)");
    // The width set before maintenance survives the reload of the grid.
    EXPECT_EQ(grid->columnWidth(3), 222);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A pending edit that cannot be saved: the maintenance does not start.
    ASSERT_TRUE(dm().AdoQueryDoc.isActive());
    dm().AdoQueryDoc.edit();
    // A 60-character name cannot be saved. The maintenance command has to stop before its dialog
    // opens.
    dm().AdoQueryDoc.setText("NAME", QString(60, 'n'));
    bool shown = false;
    // If the maintenance dialog opened anyway, this timer would see it, note it and close it, so
    // the test would not hang.
    QTimer::singleShot(0, [&] {
        if (QApplication::activeModalWidget()) {
            shown = true;
            QApplication::activeModalWidget()->close();
        }
    });
    commands().ActFileDbRepairExecute();
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    // The failed save produces exactly one message.
    EXPECT_EQ(dialogs.messages().size(), 1);
    // Cancelling ends the edit, so the record set is no longer being edited when TearDown runs.
    dm().AdoQueryDoc.cancel();
}

TEST_F(AdminCommandsTest, ThePathCommandChangesTheNamesTheGridShows)
{
    const QString home = TestEnv::home();
    // The two paths differ only in the case of "Alt" and "alt". Only the exact-case prefix
    // matches, so one record of the two changes.
    addDocuments({{"eins", "", home + "Alt/eins.txt"}, {"zwei", "", home + "alt/zwei.txt"}});
    start();
    whenShown<TFormChangeDocPath>([&](TFormChangeDocPath& dialog) {
        EXPECT_EQ(dialog.ComboBoxFileOperation->currentIndex(), 0);
        dialog.EditOldPath->setText(home + "Alt/");
        dialog.EditNewPath->setText(home + "Neu/");
        // "All" answers the per-record question once for every record.
        dialogs.queueButton(Dialogs::All);
        // The operation at index 0 only rewrites the stored names, which is why the summary
        // reports 0 files copied.
        EXPECT_TRUE(dialog.BtnExecuteClick());
    });
    commands().ActFileDbChangeFilePath->trigger();
    EXPECT_EQ(dialogs.messages().back(),
        "Änderung der Verzeichnisse abgeschlossen. 2 Dokumenteinträge durchlaufen, davon wurden:\r1 Datensätze "
        "geändert und\r0 Dateien kopiert.\r0 Dateien konnten nicht kopiert werden.");
    // The record set's controls are enabled again once the change is done.
    EXPECT_FALSE(dm().AdoQueryDoc.controlsDisabled());
    int fileColumn = -1;
    for (int column = 0; column < window->model().columnCount(); ++column)
        if (window->model().headerData(column, Qt::Horizontal, DocumentGridModel::FieldNameRole) == "FILENAME")
            fileColumn = column;
    ASSERT_GE(fileColumn, 0);
    // The grid shows the changed name without a manual refresh. The record with the lowercase path
    // keeps its old name.
    EXPECT_EQ(grid->model()->index(0, fileColumn).data().toString(), home + "Neu/eins.txt");
    EXPECT_EQ(grid->model()->index(1, fileColumn).data().toString(), home + "alt/zwei.txt");
}

TEST_F(AdminCommandsTest, SampleDocumentsAndTheIndexOfChangedFilesAskFirst)
{
    addDocuments({{"eins", "", ""}});
    start();
    // With "No", no sample is inserted and the grid keeps its single record.
    dialogs.queueButton(Dialogs::No);
    commands().ActFileDBInsertDemoData->trigger();
    EXPECT_EQ(dialogs.messages(), QStringList{"Möchten Sie einige Beispiel-Dokumente in das Archiv einfügen?"});
    EXPECT_EQ(window->model().recordCount(), 1);
    dialogs.queueButton(Dialogs::Yes);
    commands().ActFileDBInsertDemoData->trigger();
    EXPECT_GT(window->model().recordCount(), 4); // the grid shows the samples
    EXPECT_FALSE(window->progressWindow().isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Inserting samples starts full-text indexing in a thread. It has to finish before the next
    // command, or before TearDown, touches the archive.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !dm().IsIndexThreadRunning(); }, 30000));

    dialogs.clear();
    dialogs.queueButton(Dialogs::Cancel);
    // Cancel declines the index update and Ok starts it. The same question is asked both times, so
    // it appears twice in the messages.
    commands().ActFileDbFtiUpdateDocFiles->trigger();
    dialogs.queueButton(Dialogs::Ok);
    commands().ActFileDbFtiUpdateDocFiles->trigger();
    EXPECT_EQ(dialogs.messages(),
        QStringList(2,
            "Aktualisierung des Volltextindex für alle Dokumentdateien, die seit der letzten Indexierung "
            "bearbeitet wurden."));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !dm().IsIndexThreadRunning(); }, 30000));
}
