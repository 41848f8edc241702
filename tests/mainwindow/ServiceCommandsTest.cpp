/*
 * Exercises the main window's service commands and the SQL window on an archive holding exactly
 * four documents. SetUp builds that archive, points the registry at it and calls start, which can
 * be called again after window and core are reset to test a restart. start replaces ShowModal with
 * shown, which records each modal window's title and, for text windows, their text, word wrap and
 * maximised state. Answers to questions are queued on ScriptedDialogs before a command runs.
 */
#include "mainwindow/ServiceCommands.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "infowindows/TextWindow.h"
#include "infowindows/VxSysInfo.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/SearchCommands.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/db/SqlConnection.h"
#include "programcore/ProgramCore.h"
#include "settings/RegistryKeys.h"
#include "sqlwindow/SqlQuery.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTreeView>

namespace {
// The main window on an archive with four documents.
class ServiceCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        common = TestEnv::home() + QStringLiteral("common/");
        archive = TestEnv::home() + QStringLiteral("Service.dva");
        {
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
            SqlConnection db;
            db.open(archive);
            // Any rows the new archive holds are removed, so the grid starts with keys 1 to 4
            // only.
            db.execute(QStringLiteral("DELETE FROM DOCUMENT"));
            for (int key = 1; key <= 4; ++key)
                db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (?, '.txt', ?)"),
                    {key, QStringLiteral("Dokument %1").arg(key)});
        }
        RegistryHives hives(TestEnv::home() + QStringLiteral("settings/"));
        hives.machine().writeString(RegistryKeys::kSettings, QStringLiteral("CommonFilesPath"), common);
        hives.user().writeString(RegistryKeys::kSettings, QStringLiteral("LastOpenedDocDB"), archive);
        ASSERT_TRUE(hives.flush());
        start();
    }

    // Starts the program as SetUp left it, again after it was ended.
    void start()
    {
        core = std::make_unique<ProgramCore>(TestEnv::programFolder(), TestEnv::home() + QStringLiteral("settings/"),
            dialogs, QStringLiteral("anna"), QStringLiteral("PC1"));
        window = std::make_unique<TFormMain>(*core);
        window->resize(900, 500);
        window->show();
        // " @ " in the title marks the archive as loaded. Clearing afterwards keeps start-up
        // messages out of later checks.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return window->windowTitle().contains(QLatin1String(" @ ")); }));
        dialogs.clear();
        // Each start builds a new window, so the hook is installed again.
        service().ShowModal = [this](QDialog& dialog) { shown(dialog); };
    }

    void TearDown() override
    {
        window.reset();
        core.reset();
    }

    TDModul& dm() { return core->dm(); }
    TServiceCommands& service() { return window->serviceCommands(); }
    // Counts the rows the grid named DBGridDoc shows now, not the rows in the table.
    int rows() { return window->findChild<QTreeView*>(QStringLiteral("DBGridDoc"))->model()->rowCount(); }

    // What the unit showed modally: the window's title and its text.
    void shown(QDialog& dialog)
    {
        titles << dialog.windowTitle();
        // Only text windows add a text; wordWrap and maximised keep the values of the last one.
        if (auto* text = qobject_cast<TFormTextWindow*>(&dialog)) {
            texts << text->Text();
            wordWrap = text->Memo->lineWrapMode() != QPlainTextEdit::NoWrap;
            maximised = text->windowState().testFlag(Qt::WindowMaximized);
        }
    }

    QString common;
    QString archive;
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TFormMain> window;
    QStringList titles;
    QStringList texts;
    bool wordWrap = false;
    bool maximised = false;
};
} // namespace

TEST_F(ServiceCommandsTest, TheSqlWindowRunsAConfirmedDeleteAndShowsItsResultInTheGrid)
{
    TSearchCommands& search = window->searchCommands();
    ASSERT_TRUE(search.ActSearchDefineSQL->isEnabled());
    ASSERT_EQ(rows(), 4);
    QStringList offered;
    search.ShowSqlWindow = [&](TFormSqlQuery& form) {
        // What the window offers first is checked after the trigger returns: "SELECT *" and "FROM
        // DOCUMENT".
        offered = form.StatementLines();
        form.show();
        form.SQLMemo->setPlainText(QStringLiteral("delete from DOCUMENT where DOCID = 1"));
        // Yes alone does not run a delete; no typed confirmation is queued, so the statement stays
        // unrun.
        dialogs.queueButton(Dialogs::Yes);
        form.ActQueryRun->trigger(); // left at "nein": nothing runs
        EXPECT_EQ(rows(), 4);
        dialogs.queueButton(Dialogs::Yes);
        // The second confirmation is the typed text "JA", and with it the delete runs.
        dialogs.queueText(QStringLiteral("JA"));
        form.ActQueryRun->trigger();
        form.SQLMemo->setPlainText(QStringLiteral("SELECT * FROM DOCUMENT WHERE DOCID > 2"));
        // Run-and-close shows DOCID 3 and 4 in the grid and closes the window.
        form.ActQueryRunAndClose->trigger();
        EXPECT_FALSE(form.isVisible());
    };
    search.ActSearchDefineSQL->trigger();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM DOCUMENT")}));
    EXPECT_EQ(dm().AdoConnectDoc.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT WHERE DOCID = 1")).toInt(), 0);
    EXPECT_EQ(window->tableTitle(), QStringLiteral("Tabelle: Ergebnis der SQL-Abfrage: unbenannt"));
    EXPECT_EQ(rows(), 2);
    // A result from a statement belongs to neither search mode, so both are unchecked.
    EXPECT_FALSE(search.ActSearchAll->isChecked());
    EXPECT_FALSE(search.ActSearchCurrent->isChecked());
}

TEST_F(ServiceCommandsTest, ARefusedStatementKeepsTheSqlWindowOpenAndTheGridItsTitle)
{
    TSearchCommands& search = window->searchCommands();
    const QString title = window->tableTitle();
    bool stayedOpen = false;
    search.ShowSqlWindow = [&](TFormSqlQuery& form) {
        form.show();
        form.SQLMemo->setPlainText(QStringLiteral("SELECT * FROM NIRGENDS"));
        // A statement on an unknown table fails, so the window stays open and keeps its text.
        form.ActQueryRunAndClose->trigger();
        stayedOpen = form.isVisible();
        EXPECT_EQ(form.SQLMemo->toPlainText(), QStringLiteral("SELECT * FROM NIRGENDS"));
        // The flag is cleared before reject, so no changed statement is left when the window
        // closes.
        form.SQLMemo->document()->setModified(false);
        form.reject();
    };
    search.ActSearchDefineSQL->trigger();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(window->tableTitle(), title);
    EXPECT_EQ(rows(), 4);
    // The failure message says the last search is restored, which keeps the title and the four
    // rows.
    EXPECT_TRUE(dialogs.messages().value(0).contains(QStringLiteral("Die letzte Suche wird wiederhergestellt.")));

    // Rows of another table are shown as they are.
    search.ShowSqlWindow = [&](TFormSqlQuery& form) {
        form.SQLMemo->setPlainText(QStringLiteral("SELECT IDNAME, NEXTID FROM IDENTNO"));
        // RunStatement(false) runs the statement while the window stays open; the grid then shows
        // the rows of IDENTNO.
        form.RunStatement(false);
    };
    search.ActSearchDefineSQL->trigger();
    EXPECT_EQ(rows(), dm().AdoConnectDoc.scalar(QStringLiteral("SELECT COUNT(*) FROM IDENTNO")).toInt());
    EXPECT_EQ(window->tableTitle(), QStringLiteral("Tabelle: Ergebnis der SQL-Abfrage: unbenannt"));
}

// A result with other columns has a layout of its own; the catalogue's columns come back with
// their widths, order and hidden columns, also at the next start when the program ended meanwhile.
TEST_F(ServiceCommandsTest, TheCatalogueKeepsItsColumnLayoutAcrossAStatementWithOtherColumns)
{
    auto grid = [this] { return window->findChild<QTreeView*>(QStringLiteral("DBGridDoc")); };
    const int columns = grid()->model()->columnCount();
    ASSERT_GT(columns, 10);
    // Field indexes of the query are used as grid columns, since the grid shows the query's fields
    // in order.
    const int name = dm().AdoQueryDoc.fieldIndex(QStringLiteral("NAME"));
    const int project = dm().AdoQueryDoc.fieldIndex(QStringLiteral("PROJECT"));
    grid()->setColumnWidth(name, 321);
    grid()->setColumnHidden(project, true);
    // NAME is moved to the first visual place; each of these three changes must come back.
    grid()->header()->moveSection(grid()->header()->visualIndex(name), 0);
    auto keysOnly = [this, &grid] {
        window->searchCommands().ShowSqlWindow = [](TFormSqlQuery& form) {
            form.SQLMemo->setPlainText(QStringLiteral("SELECT DOCID FROM DOCUMENT"));
            form.RunStatement(false);
        };
        window->searchCommands().ActSearchDefineSQL->trigger();
        // Laid out as the user sees it: the one column fills the grid.
        QCoreApplication::processEvents();
        // With one column the grid stretches it over the viewport, allowing 2 pixels.
        EXPECT_GE(grid()->columnWidth(0), grid()->viewport()->width() - 2);
    };
    auto expectCatalogueLayout = [&] {
        ASSERT_EQ(grid()->model()->columnCount(), columns);
        EXPECT_EQ(grid()->columnWidth(name), 321);
        EXPECT_TRUE(grid()->isColumnHidden(project));
        EXPECT_FALSE(grid()->isColumnHidden(name));
        EXPECT_EQ(grid()->header()->visualIndex(name), 0);
        // A first column narrower than half the viewport shows that the single-column stretch is
        // gone.
        EXPECT_LT(grid()->columnWidth(0), grid()->viewport()->width() / 2); // the key is no longer all
    };
    keysOnly();
    ASSERT_EQ(grid()->model()->columnCount(), 1);
    EXPECT_EQ(rows(), 4);
    // Resetting the search brings back the catalogue and its stored layout.
    window->searchCommands().ActSearchReset->trigger();
    expectCatalogueLayout();

    // Ended while the keys alone are shown, the program stores the catalogue's layout.
    keysOnly();
    ASSERT_EQ(grid()->model()->columnCount(), 1);
    // The window is closed before it is destroyed, the way the program ends, while only the keys
    // are shown.
    window->close();
    window.reset();
    core.reset();
    start();
    expectCatalogueLayout();
}

TEST_F(ServiceCommandsTest, TheServiceMenuOffersTheLogOnlyWhileThereIsOneAndYesDeletesIt)
{
    QMenu* menu = service().MSubMenuService;
    EXPECT_EQ(menu->title(), QStringLiteral("&Service"));
    // The menu holds exactly these two actions, in this order.
    EXPECT_EQ(menu->actions(), (QList<QAction*>{service().ActAdminInfoFTI, service().ActAdminShowErrorLog}));
    auto* view = window->menuBar()->findChild<QMenu*>(QStringLiteral("MView"));
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->actions().contains(menu->menuAction()));

    const QString log = dm().LogFile();
    QFile::remove(log);
    // The log command's enabled state follows whether the log file exists, checked when the menu
    // is about to show.
    Q_EMIT menu->aboutToShow();
    EXPECT_FALSE(service().ActAdminShowErrorLog->isEnabled());
    dm().WriteLog(QStringLiteral("Ein Eintrag"));
    Q_EMIT menu->aboutToShow();
    ASSERT_TRUE(service().ActAdminShowErrorLog->isEnabled());

    // Yes answers the question about deleting the log after it was shown.
    dialogs.queueButton(Dialogs::Yes);
    service().ActAdminShowErrorLog->trigger();
    EXPECT_EQ(titles, QStringList{QStringLiteral("Logdatei ") + log});
    EXPECT_TRUE(texts.value(0).contains(QStringLiteral("Ein Eintrag")));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Soll die Logdatei gelöscht werden?")});
    EXPECT_FALSE(QFile::exists(log));
    // With the file gone, the command is disabled without reopening the menu.
    EXPECT_FALSE(service().ActAdminShowErrorLog->isEnabled());
}

TEST_F(ServiceCommandsTest, TheIndexInformationAndTheSystemInformationOpenFromTheirCommands)
{
    ASSERT_TRUE(window->HasSelectedDocument());
    window->UpdateActions();
    ASSERT_TRUE(service().ActAdminInfoFTI->isEnabled());
    // This mode is set before the information is built; with it the text has no indexed-files
    // section.
    dm().Settings.Cfg.FtiCreateMode = 1;
    service().ActAdminInfoFTI->trigger();
    ASSERT_EQ(titles, QStringList{QStringLiteral("Info Volltextindex")});
    const QStringList lines = texts.value(0).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("Volltextindex:          ")));
    EXPECT_EQ(lines.value(3), QString(60, QLatin1Char('-')));
    EXPECT_FALSE(texts.value(0).contains(QStringLiteral("Indexierte Dateien")));
    EXPECT_TRUE(wordWrap);
    EXPECT_TRUE(maximised);

    // "&Information" stands in the file menu after opening an archive.
    auto* file = window->menuBar()->findChild<QMenu*>(QStringLiteral("MFile"));
    ASSERT_TRUE(file);
    const qsizetype position = file->actions().indexOf(service().ActFileDbInfo);
    ASSERT_GT(position, 0);
    // The information command stands right after the open command.
    EXPECT_EQ(file->actions().value(position - 1)->objectName(), QStringLiteral("ActFileDbOpen"));
    EXPECT_EQ(service().ActFileDbInfo->text(), QStringLiteral("&Information"));
    EXPECT_EQ(service().ActFileDbInfo->statusTip(), QStringLiteral("Informationen zur geöffneten Datenbank"));
    bool isInfoWindow = false;
    // The hook replaced here only checks which window type is shown.
    service().ShowModal = [&](QDialog& dialog) { isInfoWindow = qobject_cast<TFormVxSysInfo*>(&dialog) != nullptr; };
    service().ActFileDbInfo->trigger();
    EXPECT_TRUE(isInfoWindow);
}

TEST_F(ServiceCommandsTest, TheApiPromptRunsCommandsAndTheIniFileOpensOnTheDesktop)
{
    // The command typed into the prompt, which lists the main menu's entries in a text window.
    dialogs.queueText(QStringLiteral("ListMainMenuEntries"));
    service().ActAdminVxAPI->trigger();
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().front().title, QStringLiteral("Befehlsinterpreter"));
    EXPECT_EQ(titles, QStringList{QStringLiteral("Dravonel Menüeinträge")});
    EXPECT_TRUE(texts.value(0).contains(QStringLiteral("ActAdminVxAPI"))) << texts.value(0).toStdString();

    RecordingShell desktop;
    // Desktop opens for the ini file go to this recorder.
    service().DesktopShell = &desktop;
    const QString ini = dm().CommonFolder() + QStringLiteral("admin.ini");
    QFile::remove(ini);
    dialogs.clear();
    service().ActAdminOpenIni->trigger();
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(ini)});
    // A missing ini file is reported, and nothing is opened.
    EXPECT_TRUE(desktop.calls().isEmpty());
    TestEnv::writeFile(QStringLiteral("common/admin.ini"), "[DataBase]\n");
    service().ActAdminOpenIni->trigger();
    ASSERT_EQ(desktop.calls().size(), 1);
    // Once the file exists, it is opened once with its path.
    EXPECT_EQ(desktop.calls().front().arguments.value(0), ini);
}
