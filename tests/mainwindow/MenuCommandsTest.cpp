/*
 * Exercises the main window's menus, toolbars, local menus and help commands through a real
 * ProgramCore and TFormMain opened on a freshly built archive. SetUp creates the archive with two
 * documents and writes the settings that make the program open it; start() then builds the core
 * and the window and waits for the archive to be open. restart() closes and rebuilds both, so
 * whatever the window stored on close is read back by the new instance. Dialog answers are queued
 * on ScriptedDialogs before a command is triggered and its messages are read afterwards, while
 * RecordingShell collects what would have been opened. Layouts are compared as the name lists that
 * names() produces.
 */
#include "mainwindow/MenuCommands.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "help/HelpWindow.h"
#include "mainwindow/BarCustomize.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentEditCommands.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/PreferencesCommands.h"
#include "mainwindow/SearchPanel.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/db/SqlConnection.h"
#include "programcore/ProgramCore.h"
#include "properties/DBEdit.h"
#include "properties/LayoutBuilder.h"
#include "settings/ProgramLanguage.h"
#include "settings/RegistryKeys.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWhatsThis>

namespace {
// The main window on an archive with two documents, started again as often as a test needs.
class MenuCommandsTest : public testing::Test
{
protected:
    // The archive is made and filled inside an inner block, so maker and db go out of scope before
    // start() lets the program open the same file.
    void SetUp() override
    {
        // The same common folder goes to the archive maker and, as the machine setting
        // CommonFilesPath, to the program, so both work against one folder.
        const QString common = TestEnv::home() + QStringLiteral("common/");
        const QString archive = TestEnv::home() + QStringLiteral("M.dva");
        {
            // This module is used here only to create the archive schema; the scripted dialogs
            // receive anything it would ask or report.
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
            SqlConnection db;
            db.open(archive);
            // Two documents with distinct names and projects give the grid and the search panel
            // rows to show.
            db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, PROJECT) VALUES (1, '.txt', "
                                      "'Brief', 'Kunden')"));
            db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, PROJECT) VALUES (2, '.txt', "
                                      "'Angebot', 'Lieferanten')"));
        }
        // This is the settings folder that start() hands to ProgramCore, so these values are
        // exactly what the program reads.
        RegistryHives hives(TestEnv::home() + QStringLiteral("settings/"));
        hives.machine().writeString(RegistryKeys::kSettings, QStringLiteral("CommonFilesPath"), common);
        // LastOpenedDocDB makes the program open this archive at start, which is what start()
        // waits for.
        hives.user().writeString(RegistryKeys::kSettings, QStringLiteral("LastOpenedDocDB"), archive);
        // Unless the values are flushed first, the program started next would not see them.
        ASSERT_TRUE(hives.flush());
        start();
    }

    // The window is built from *core, so it is destroyed first, in the reverse order of start().
    void TearDown() override
    {
        window.reset();
        core.reset();
    }

    void start()
    {
        // A fixed user and computer name are passed, so every start of a test runs under the same
        // identity.
        core = std::make_unique<ProgramCore>(TestEnv::programFolder(), TestEnv::home() + QStringLiteral("settings/"),
            dialogs, QStringLiteral("anna"), QStringLiteral("PC1"), &shell);
        window = std::make_unique<TFormMain>(*core);
        window->resize(1000, 600);
        window->show();
        // Starting counts as finished only when the window title contains " @ "; if that never
        // happens the test fails here.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return window->windowTitle().contains(QLatin1String(" @ ")); }));
        // Messages left over from starting are dropped, so a test's checks such as
        // messages().size() == 1 count only what its own commands produced.
        dialogs.clear();
    }

    void restart()
    {
        // The window is closed before it is destroyed, so its close path runs; the layout test
        // relies on closing to save the layout.
        window->close();
        window.reset();
        core.reset();
        start();
    }

    TMenuCommands& menus() { return window->menuCommands(); }
    THelpCommands& help() { return window->helpCommands(); }
    // Finds a toolbar by its object name and returns null when there is none, which the tests
    // check with ASSERT_TRUE.
    QToolBar* bar(const char* name) { return window->findChild<QToolBar*>(QLatin1String(name)); }

    // A menu's or bar's items: "|" for a separator, a submenu by its name, a command by its name.
    static QStringList names(const QWidget* widget)
    {
        QStringList list;
        for (QAction* action : widget->actions())
            list << (action->isSeparator() ? QStringLiteral("|")
                    : action->menu()       ? action->menu()->objectName()
                                           : action->objectName());
        return list;
    }

    // The topic is the fragment of the help browser's current source, for example "1507"; before
    // any help window exists the result is an empty string.
    QString shownTopic()
    {
        return help().hasHelpWindow() ? help().helpWindow().Browser->source().fragment() : QString();
    }

    // Tests queue buttons here before triggering a command and read the messages it showed
    // afterwards.
    ScriptedDialogs dialogs;
    // Records shell calls instead of carrying them out; the help-menu test reads back the Open
    // calls.
    RecordingShell shell;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TFormMain> window;
};
} // namespace

TEST_F(MenuCommandsTest, TheMenusBarsAndLocalMenusInTheirOrder)
{
    // Each title keeps its "&" accelerator, so the expected texts contain it too.
    QStringList titles;
    for (QAction* action : window->menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"Da&tei", "&Dokument", "&Bearbeiten", "Such&en", "&Ansicht", "&Hilfe"}));
    // The customise item closes most local menus; PopupPrint and PopupScan end without it.
    const QString customise = QStringLiteral("MOptPopupCustomize");
    const struct
    {
        const char* menu;
        QStringList items;
    } menusAndItems[] = {
        {"MFile",
            {"ActFileDbOpen", "ActFileDbInfo", "MFileArchive", "|", "MFileInternet", "|", "MFileLastOpenedArchives",
                "|", "ActFileExit"}},
        {"MFileArchive",
            {"ActFileDBNew", "ActFileDbClose", "|", "ActFileImportFiles", "ActFileDbImport", "ActFileDBInsertDemoData",
                "ActFileDbExport", "ActFileDbExportHtml", "|", "ActFileDBFields", "ActFileDbChangeFilePath",
                "ActFileDbCheckFiles", "ActFileDbRepair", "ActFileDbKeepFiles", "ActFileDbReleaseFiles"}},
        {"MFileInternet",
            {"ActHelpWebHome", "|", "ActHelpWebUpdate", "ActHelpWebSupportMail", "ActHelpWebSupportSeiten"}},
        {"MDocument",
            {"MDocNew", "ActDocOpen", "ActDocOpenWith", "ActDocCheckIn", "MDocOpenLastItems", "|", "ActDocPreview",
                "ActDocSlideshow", "ActDocPrint", "MDocSendTo", "|", "ActDocDelete", "ActDocEditDB"}},
        {"MDocNew",
            {"ActDocNewDefault", "ActDocNewCopy", "ActDocNewScan", "|", "ActFileImportFiles", "ActDocNewCaptureURL",
                "ActDocExplorer"}},
        {"MDocSendTo", {"ActDocSendToDisk", "ActDocSendTo", "ActDocSendToCDR", "ActDocSendToEMail"}},
        {"MEdit", {"ActEditCut", "ActEditCopy", "ActEditPaste", "|", "ActEditDelete", "ActEditSelectAll"}},
        {"MSearch",
            {"ActSearchExecute", "ActSearchLock", "|", "ActSearchLastSearch", "|", "MSearchOtherFields", "|",
                "ActSearchFulltextIndex", "ActSearchOthers", "|", "ActSearchCurrent", "ActSearchAll", "|",
                "ActSearchClearEdits", "ActSearchReset"}},
        {"MView",
            {"ActViewShowProjectNav", "ActViewShowGroupPanel", "ActViewEndGrouping", "ActViewGridEditing",
                "ActViewPassages", "|", "ActOptionsChoiceLists", "ActOptionsPreferences", "|", "MViewCustomize",
                "MSubMenuService"}},
        {"MViewCustomize",
            {"ActOptionsDxBarCustomizing", "ActOptionsDxBarReset", "|", "ActViewGridColCustomiz", "|",
                "MOptionsLayoutDesign", "MOptSelectLayoutAction", "MOptSelectLanguageAction"}},
        {"MHelp", {"ActHelpContents", "ActHelpToSearch", "MHelpHowToList", "ActHelpContextHelp", "|", "ActHelpAbout"}},
        {"DokTablePopup",
            {"MDocNew", "ActDocOpen", "ActDocPreview", "|", "MDocSendTo", "ActDocEditDB", "ActViewGridEditing",
                "ActDocDelete", "|", "ActViewShowGroupPanel", "ActViewEndGrouping", "ActViewFullExpand",
                "ActViewFullCollapse", "|", "ActSearchCurrent", "ActSearchAll", "|", customise}},
        {"PopupNewDoc",
            {"ActDocNewDefault", "ActDocNewCopy", "ActDocNewScan", "|", "ActFileImportFiles", "ActDocNewCaptureURL",
                "ActDocExplorer", "|", customise}},
        {"PopupOpenDoc", {"ActDocOpen", "ActDocOpenWith", "MDocOpenLastItems", "|", customise}},
        {"PopupSendTo", {"ActDocSendToDisk", "ActDocSendTo", "ActDocSendToCDR", "ActDocSendToEMail", "|", customise}},
        {"PopupBtnSearch",
            {"ActSearchExecute", "ActSearchLock", "|", "ActSearchCurrent", "ActSearchAll", "|", "ActSearchClearEdits",
                "ActSearchReset", "|", customise}},
        {"PopupPrint", {"ActDocPrint", "ActFileDbExportHtml"}},
        {"PopupScan", {"ActDocNewScan", "ActDocNewScanSelect", "|", "MScanOptShowSource", "ActDocScanProgram"}},
    };
    // Any missing menu stops the test at once; each item mismatch names the menu in its message.
    for (const auto& m : menusAndItems) {
        auto* menu = window->findChild<QMenu*>(QLatin1String(m.menu));
        ASSERT_TRUE(menu) << m.menu;
        EXPECT_EQ(names(menu), m.items) << m.menu;
    }
    EXPECT_EQ(help().ActHelpWebHome->text(), QStringLiteral("Dravonel Homepage"));
    // The homepage command shows the homepage address as its tooltip.
    EXPECT_EQ(help().ActHelpWebHome->toolTip(), THelpCommands::kHomePage);
    EXPECT_FALSE(help().ActHelpWebSupportSeiten->isVisible());
    EXPECT_EQ(help().ActHelpContextHelp->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));

    // Per bar: its items, whether it starts visible inside the window, and the object name of the
    // drop-down menu on its first button, or empty when there is none.
    const struct
    {
        const char* bar;
        QStringList items;
        bool visible;
        QString dropDown; // of the first item
    } bars[] = {
        {"dxBarDocument", {"dxBarNewDoc", "ActDocNewCaptureURL", "ActDocOpen", "ActDocPreview", "ActDocEditDB"}, true,
            "PopupNewDoc"},
        {"dxBarDBNavigator", {"dxBarDBNavFirst", "dxBarDBNavPrev", "dxBarDBNavNext", "dxBarDBNavLast"}, false, ""},
        {"dxBarSearch", {"ActSearchOthers", "ActSearchReset"}, true, ""},
        {"dxBarView", {"ActViewShowGroupPanel", "ActViewGridEditing"}, true, ""},
        {"dxBarEdit", {"ActEditCut", "ActEditCopy", "ActEditPaste", "ActEditDelete"}, false, ""},
        {"dxBarHelp", {"ActHelpContents", "ActHelpContextHelp"}, false, ""},
    };
    for (const auto& b : bars) {
        QToolBar* toolBar = bar(b.bar);
        ASSERT_TRUE(toolBar) << b.bar;
        EXPECT_EQ(names(toolBar), b.items) << b.bar;
        // isVisibleTo(window) judges the bar by its own state, independent of the window's
        // visibility on screen.
        EXPECT_EQ(toolBar->isVisibleTo(window.get()), b.visible) << b.bar;
        // When a bar has no actions, value(0) yields null, no widget is found and the ASSERT below
        // stops the test.
        auto* first = qobject_cast<QToolButton*>(toolBar->widgetForAction(toolBar->actions().value(0)));
        ASSERT_TRUE(first) << b.bar;
        EXPECT_EQ(first->menu() ? first->menu()->objectName() : QString(), b.dropDown) << b.bar;
    }
    // The browser and open buttons drop down their menus too; "&Neu..." makes a new document.
    QToolBar* document = bar("dxBarDocument");
    // The third item of the document bar is ActDocOpen, as in the table above.
    const auto* open = qobject_cast<QToolButton*>(document->widgetForAction(document->actions().value(2)));
    EXPECT_EQ(open->menu()->objectName(), QStringLiteral("PopupOpenDoc"));
    // The bar's first action is dxBarNewDoc; its text differs from the menu command of the same
    // purpose.
    EXPECT_EQ(document->actions().value(0)->text(), QStringLiteral("&Neu..."));
}

TEST_F(MenuCommandsTest, CustomisingChoosesTheItemsOfEachBarAndIsKept)
{
    // Finds the list row that holds a command or bar name in Qt::UserRole and returns nullptr when
    // no row does.
    auto row = [](QListWidget* list, const QString& name) {
        for (int r = 0; r < list->count(); ++r)
            if (list->item(r)->data(Qt::UserRole).toString() == name)
                return list->item(r);
        return static_cast<QListWidgetItem*>(nullptr);
    };
    // The hook stands in for showing the dialog modally: the lambda gets the form and acts as the
    // user would, then closes it with a button.
    menus().ShowCustomizing = [&](TFormBarCustomize& form) {
        form.selectBar(QStringLiteral("dxBarSearch"));
        EXPECT_EQ(form.ListBars->currentItem()->text(), QStringLiteral("Suche"));
        // A picture of the dialog is saved only when DOXAREL_SCREENSHOT_DIR names a folder.
        if (const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR"); !folder.isEmpty()) {
            form.show();
            form.grab().save(folder + QStringLiteral("/bar-customize.png"));
        }
        // The bar's items first, checked, then the other commands.
        EXPECT_EQ(form.ListItems->item(0)->data(Qt::UserRole).toString(), QStringLiteral("ActSearchOthers"));
        // The search bar has two items, rows 0 and 1, so row 2 is the first of the other commands
        // and is unchecked.
        EXPECT_EQ(form.ListItems->item(2)->checkState(), Qt::Unchecked);
        row(form.ListItems, QStringLiteral("ActSearchReset"))->setCheckState(Qt::Unchecked);
        QListWidgetItem* all = row(form.ListItems, QStringLiteral("ActSearchAll"));
        all->setCheckState(Qt::Checked);
        form.ListItems->setCurrentItem(all);
        // ActSearchAll is moved up one row per click until it reaches the top, pushing
        // ActSearchOthers to row 1.
        while (form.ListItems->currentRow() > 0)
            form.BtnUp->click();
        EXPECT_EQ(form.ListItems->item(1)->data(Qt::UserRole).toString(), QStringLiteral("ActSearchOthers"));
        form.BtnSeparator->click(); // a separator at the start is left out
        // Checking a bar in the bar list makes that bar visible once the dialog is confirmed.
        row(form.ListBars, QStringLiteral("dxBarHelp"))->setCheckState(Qt::Checked);
        // Without large images the bars use 16×16 icons, and the setting is stored in the layout
        // configuration.
        form.CBLargeImages->setChecked(false);
        form.BtnOk->click();
    };
    menus().ActOptionsDxBarCustomizing->trigger();
    EXPECT_EQ(names(bar("dxBarSearch")), (QStringList{"ActSearchAll", "ActSearchOthers"})); // no separator first
    EXPECT_TRUE(bar("dxBarHelp")->isVisibleTo(window.get()));
    EXPECT_FALSE(core->dm().Settings.FormLayoutCfg.MenuLargeImages);
    EXPECT_EQ(bar("dxBarSearch")->iconSize(), QSize(16, 16));

    // Cancel keeps the bars; the large symbols follow the window's box all the same.
    menus().ShowCustomizing = [&](TFormBarCustomize& form) {
        row(form.ListItems, QStringLiteral("ActSearchAll"))->setCheckState(Qt::Unchecked);
        form.CBLargeImages->setChecked(true);
        form.BtnCancel->click();
    };
    menus().ActOptionsDxBarCustomizing->trigger();
    EXPECT_EQ(names(bar("dxBarSearch")), (QStringList{"ActSearchAll", "ActSearchOthers"}));
    EXPECT_EQ(bar("dxBarSearch")->iconSize(), QSize(24, 24));

    // "Menü &anpassen..." of a local menu opens the window at that menu.
    QString chosen;
    menus().ShowCustomizing = [&](TFormBarCustomize& form) {
        chosen = form.ListBars->currentItem()->data(Qt::UserRole).toString();
        row(form.ListItems, QStringLiteral("ActDocOpenWith"))->setCheckState(Qt::Unchecked);
        form.BtnOk->click();
    };
    auto* popup = window->findChild<QMenu*>(QStringLiteral("PopupOpenDoc"));
    // A local menu's last action is its customise item; triggering it opens the dialog with that
    // menu already selected.
    popup->actions().last()->trigger();
    EXPECT_EQ(chosen, QStringLiteral("PopupOpenDoc"));
    // With ActDocOpenWith unchecked, the customise item stays last after its separator.
    EXPECT_EQ(names(popup), (QStringList{"ActDocOpen", "MDocOpenLastItems", "|", "MOptPopupCustomize"}));

    // The grid's local menu is captured before the restart so the reloaded layout, separators
    // included, can be compared with it.
    const QStringList gridPopup = names(window->findChild<QMenu*>(QStringLiteral("DokTablePopup")));
    ASSERT_TRUE(gridPopup.contains(QStringLiteral("|")));
    restart();
    EXPECT_EQ(names(window->findChild<QMenu*>(QStringLiteral("DokTablePopup"))), gridPopup); // separators too
    EXPECT_EQ(names(bar("dxBarSearch")), (QStringList{"ActSearchAll", "ActSearchOthers"}));
    EXPECT_TRUE(bar("dxBarHelp")->isVisibleTo(window.get()));
    EXPECT_EQ(names(window->findChild<QMenu*>(QStringLiteral("PopupOpenDoc"))),
        (QStringList{"ActDocOpen", "MDocOpenLastItems", "|", "MOptPopupCustomize"}));
}

// A layout saved by an earlier version (without the default items it knew) shows the commands added
// since at their default place; one the user took out after they were known stays out.
TEST_F(MenuCommandsTest, ALayoutSavedEarlierGetsTheCommandsAddedSince)
{
    // The first window is closed and discarded so the registry edits below are the last thing
    // written before start() reads the layout.
    window->close(); // saves its layout
    window.reset();
    core.reset();
    {
        RegistryHives hives(TestEnv::home() + QStringLiteral("settings/"));
        // The stored list imitates an older layout: it lacks some of today's default items.
        hives.user().writeString(TMenuCommands::kBarsKey, QStringLiteral("PopupNewDoc"),
            QStringLiteral("ActDocNewDefault,ActDocNewCopy,|,ActDocNewCaptureURL,ActDocExplorer"));
        // With the Known entry gone, the program cannot tell which commands the stored layout
        // already knew.
        hives.user().deleteValue(TMenuCommands::kBarsKey, QStringLiteral("PopupNewDoc.Known"));
        ASSERT_TRUE(hives.flush());
    }
    start();
    auto* popup = window->findChild<QMenu*>(QStringLiteral("PopupNewDoc"));
    // ActFileImportFiles returns just before ActDocNewCaptureURL, the next default item that the
    // layout holds.
    EXPECT_EQ(names(popup),
        (QStringList{"ActDocNewDefault", "ActDocNewCopy", "|", "ActFileImportFiles", "ActDocNewCaptureURL",
            "ActDocExplorer", "|", "MOptPopupCustomize"}));

    // Removing items through setItems marks them as known, so after the restart below they stay
    // out instead of returning as new commands.
    menus().setItems(QStringLiteral("PopupNewDoc"), {"ActDocNewDefault", "ActDocNewCaptureURL"});
    restart();
    popup = window->findChild<QMenu*>(QStringLiteral("PopupNewDoc"));
    EXPECT_EQ(names(popup), (QStringList{"ActDocNewDefault", "ActDocNewCaptureURL", "|", "MOptPopupCustomize"}));

    // Put in before the next default item the layout holds, else after the previous one.
    const QStringList defaults{"A", "|", "B", "C", "D"};
    // Traces: case 1 treats B and C as new; neither C nor anything before D is held, so both land
    // before D, giving A,B,C,D. In case 2 only B is new and goes before the held D, giving B,D,A,
    // while the known C stays out. In case 3 C and D are new with no held default around them and
    // are appended after X. In case 4 nothing is missing.
    const struct
    {
        QStringList stored;
        QStringList known;
        QStringList expected;
    } cases[] = {
        {{"A", "D"}, {"A", "D"}, {"A", "B", "C", "D"}},
        {{"D", "A"}, {"A", "C", "D"}, {"B", "D", "A"}},
        {{"X"}, {"A", "B"}, {"X", "C", "D"}},
        {{"A", "B", "C", "D"}, {}, {"A", "B", "C", "D"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMenuCommands::withNewDefaults(c.stored, c.known, defaults), c.expected)
            << c.stored.join(',').toStdString();
}

TEST_F(MenuCommandsTest, ResetWithYesRestoresTheBarsNowAndAllTheBarsAndTablesAtTheNextStart)
{
    const QStringList searchBar = names(bar("dxBarSearch"));
    // Changes three kinds of settings at once: a bar's items, a bar's visibility and the grid's
    // grouping.
    auto customiseSomething = [&] {
        menus().setItems(QStringLiteral("dxBarSearch"), {QStringLiteral("ActSearchAll")});
        bar("dxBarEdit")->setVisible(true);
        window->changeView([&] { window->model().addGroupColumn(2); });
    };
    customiseSomething();
    // The answer has to be queued before the trigger, since the command asks its question straight
    // away.
    dialogs.queueButton(Dialogs::Yes);
    menus().ActOptionsDxBarReset->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0],
        QStringLiteral("Möchten Sie die Menü-Einstellungen auf den Auslieferungsstand zurücksetzen? \r"
                       "Klicken Sie bitte auf: \rJa, um das Hauptmenü jetzt zurückzusetzen oder auf \r"
                       "Alles, um die Einstellungen aller Menüs und Tabellen zurückzusetzen \r"
                       "       (wird erst nach einem Neustart ausgeführt)."));
    // Yes restores the main bars immediately, both their items and their visibility.
    EXPECT_EQ(names(bar("dxBarSearch")), searchBar);
    EXPECT_FALSE(bar("dxBarEdit")->isVisibleTo(window.get()));

    // Kept over a restart as they are, the grid's grouping too.
    customiseSomething();
    restart();
    EXPECT_EQ(names(bar("dxBarSearch")), QStringList{"ActSearchAll"});
    EXPECT_TRUE(bar("dxBarEdit")->isVisibleTo(window.get()));
    EXPECT_TRUE(window->model().isGrouped());

    // "Alles", then Cancel at the restart message: nothing happens.
    dialogs.queueButton(Dialogs::All);
    dialogs.queueButton(Dialogs::Cancel);
    menus().ActOptionsDxBarReset->trigger();
    EXPECT_FALSE(menus().ResetPending);
    // The queue and the messages are cleared, so message 1 below is the restart notice that
    // follows the question at message 0.
    dialogs.clear();
    dialogs.queueButton(Dialogs::All);
    dialogs.queueButton(Dialogs::Ok);
    menus().ActOptionsDxBarReset->trigger();
    EXPECT_EQ(dialogs.messages().value(1), QStringLiteral("Starten Sie das Programm bitte neu."));
    EXPECT_TRUE(menus().ResetPending);
    // With "All", the bars stay as customised until the next start.
    EXPECT_EQ(names(bar("dxBarSearch")), QStringList{"ActSearchAll"}); // only at the next start
    restart();
    EXPECT_EQ(names(bar("dxBarSearch")), searchBar);
    EXPECT_FALSE(bar("dxBarEdit")->isVisibleTo(window.get()));
    // The pending reset also undoes the grid's grouping.
    EXPECT_FALSE(window->model().isGrouped());
}

TEST_F(MenuCommandsTest, F1AndTheDirectHelpShowTheTopicOfTheControl)
{
    QWidget* project = window->searchPanel()->ProjectFieldControl();
    ASSERT_TRUE(project);
    // The cursor is put on the field's centre before F1, so a lookup by mouse position also lands
    // on the project field.
    QCursor::setPos(project->mapToGlobal(project->rect().center()));
    QTest::keyClick(project, Qt::Key_F1);
    EXPECT_EQ(shownTopic(), QStringLiteral("1507"));

    // Normally the help window is not modal, so the main window can still be used while it is
    // open.
    EXPECT_FALSE(help().helpWindow().isModal());
    // Asked from a modal dialog, the help window can be used above it.
    {
        // While a modal dialog is active, showing help makes the help window modal as well, so it
        // can be used above the dialog.
        QDialog dialog(window.get());
        dialog.setModal(true);
        dialog.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        help().ShowHelpTopic(1000);
        EXPECT_TRUE(help().helpWindow().isModal());
        EXPECT_TRUE(help().helpWindow().isVisible());
    }
    // Once the dialog is gone, the next topic shows the help window without modality again.
    help().ShowHelpTopic(1500);
    EXPECT_FALSE(help().helpWindow().isModal());

    // "&Direkthilfe": the next click shows the topic of what was clicked.
    QTreeView& grid = window->grid();
    help().ActHelpContextHelp->trigger();
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // A WhatsThis event sent to the grid's viewport stands in for the click; it ends What's This
    // mode and shows the grid's topic.
    QHelpEvent click(QEvent::WhatsThis, QPoint(5, 5), grid.viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(grid.viewport(), &click);
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    EXPECT_EQ(shownTopic(), QStringLiteral("11"));

    // The topics of the other places.
    QHeaderView* header = grid.header();
    // Searches for the column whose field name is NAME; if several match, the last one wins, and
    // -1 means none.
    int nameColumn = -1;
    for (int column = 0; column < window->model().columnCount(); ++column)
        if (window->model().headerData(column, Qt::Horizontal, DocumentGridModel::FieldNameRole).toString() == "NAME")
            nameColumn = column;
    ASSERT_GE(nameColumn, 0);
    // A hidden column has no header section to point at, so the column is shown first.
    grid.setColumnHidden(nameColumn, false);
    const QPoint nameHeader(header->sectionViewportPosition(nameColumn) + 3, 3);
    QWidget* propertiesProject = nullptr;
    // Searches the property dialog's main field panel for the PROJECT element whose ElementType is
    // at least 100.
    for (QWidget* element : LayoutElements(window->documentEditCommands().FormDBEdit().PanelMainFields))
        if (ElementField(element) == "PROJECT" && ElementType(element) >= 100)
            propertiesProject = element;
    ASSERT_TRUE(propertiesProject);
    // Each place pairs a widget and a point inside it with the topic it should give; 0 means the
    // place has no topic of its own.
    const struct
    {
        const char* place;
        QWidget* widget;
        QPoint position; // in the widget
        int topic;
    } places[] = {
        {"search button", window->searchPanel()->BtnSearch, {2, 2}, THelpCommands::kSearchButtonHelpTopic},
        {"permanent button", window->searchPanel()->BtnLockSearch, {2, 2}, THelpCommands::kLockButtonHelpTopic},
        {"column header", header->viewport(), nameHeader, 201},
        {"group panel", &window->groupPanel(), {2, 2}, THelpCommands::kGroupPanelHelpTopic},
        {"properties dialog's project field", propertiesProject, {2, 2}, 202},
        {"search bar's extended search", bar("dxBarSearch"), {}, 0},
    };
    for (const auto& p : places)
        EXPECT_EQ(help().WhatsThisGetContext(p.widget, p.widget->mapToGlobal(p.position)), p.topic) << p.place;
    // A command with a topic on a bar.
    QToolBar* helpBar = bar("dxBarHelp");
    // The help bar is shown and given the customising command, so that command gets a button to
    // ask about.
    helpBar->show();
    menus().setItems(QStringLiteral("dxBarHelp"), {QStringLiteral("ActOptionsDxBarCustomizing")});
    QWidget* button = helpBar->widgetForAction(menus().ActOptionsDxBarCustomizing);
    ASSERT_TRUE(button);
    EXPECT_EQ(help().WhatsThisGetContext(button, button->mapToGlobal(button->rect().center())),
        TMenuCommands::kCustomizingHelpTopic);
}

TEST_F(MenuCommandsTest, TheHelpMenuTheShortGuidesAndTheWebPages)
{
    help().ActHelpToSearch->trigger();
    EXPECT_EQ(shownTopic(), QStringLiteral("1500"));
    // Topics can be named anchors as well as numbers; the anchor becomes the fragment that is
    // shown.
    help().ShowHelpAnchor(QStringLiteral("IDH_DefaultDBFields")); // the SQL window's help on the fields
    EXPECT_EQ(shownTopic(), QStringLiteral("IDH_DefaultDBFields"));
    help().ActHelpContents->trigger();
    // The contents command shows the help index page rather than a topic.
    EXPECT_EQ(help().helpWindow().Browser->source().fileName(), QStringLiteral("index.html"));

    // The short guides are the PDFs of the program folder's "HowTo" folder.
    Q_EMIT help().MHelpHowToList->aboutToShow();
    QStringList guides;
    for (QAction* item : help().MHelpHowToList->actions())
        guides << item->text();
    EXPECT_EQ(guides, (QStringList{"Dokumente suchen", "Erste Schritte", "Menüs anpassen"}));
    // Triggering the second guide opens its PDF through the shell; that call is the first entry of
    // the opened list below.
    help().MHelpHowToList->actions().value(1)->trigger();
    // A second fill rebuilds the list instead of adding to it, so the count stays at 3.
    Q_EMIT help().MHelpHowToList->aboutToShow(); // filled once each time
    EXPECT_EQ(help().MHelpHowToList->actions().size(), 3);

    // The web commands open the homepage, the update page and a mailto link with a subject and an
    // empty body, all through the shell.
    help().ActHelpWebHome->trigger();
    help().ActHelpWebUpdate->trigger();
    help().ActHelpWebSupportMail->trigger();
    QStringList opened;
    // Only Open calls are collected, in the order they were made.
    for (const RecordingShell::Call& call : shell.calls())
        if (call.operation == RecordingShell::Operation::Open)
            opened << call.arguments.value(0);
    EXPECT_EQ(opened,
        (QStringList{QDir(TestEnv::programFolder() + "HowTo").filePath("Erste Schritte.pdf"), THelpCommands::kHomePage,
            THelpCommands::kUpdatePage,
            "mailto:support@dravonel-lumaris.de?subject=Dravonel%20Lumaris%20Support&body="}));

    help().ActHelpAbout->trigger();
    // Only the about box has spoken since start() cleared the messages, so it is the sole message.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("Dravonel Lumaris\nVersion ")));
}

TEST_F(MenuCommandsTest, TheMenusBackgroundPictureWhereItsFileIsThere)
{
    TFormLayoutCfgRec& look = core->dm().Settings.FormLayoutCfg;
    const QString picture = TestEnv::home() + QStringLiteral("menu.bmp");
    // The path is set before the file exists, to show that a missing picture is ignored.
    look.MenuBckgrndImage = picture;
    // Changing the setting alone does nothing; ApplyMenuSettings has to run again to take it over.
    window->preferencesCommands().ApplyMenuSettings();
    auto* view = window->findChild<QMenu*>(QStringLiteral("MView"));
    EXPECT_TRUE(view->styleSheet().isEmpty()); // no file: ignored
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    // An 8×8 BMP is enough for the file to exist; after the next apply the path appears in the
    // style sheets of a menu, a bar and the menu bar.
    ASSERT_TRUE(image.save(picture, "BMP"));
    window->preferencesCommands().ApplyMenuSettings();
    EXPECT_TRUE(view->styleSheet().contains(picture));
    EXPECT_TRUE(bar("dxBarDocument")->styleSheet().contains(picture));
    EXPECT_TRUE(window->menuBar()->styleSheet().contains(picture));
}

TEST_F(MenuCommandsTest, EachTopMenuOpensBelowItsTitle)
{
    // Pictures of the opened menus where DOXAREL_SCREENSHOT_DIR asks for them; a language other than
    // German is named in DOXAREL_SCREENSHOT_LANGUAGE and ends the file names.
    const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
    const QString language = qEnvironmentVariable("DOXAREL_SCREENSHOT_LANGUAGE", QStringLiteral("de"));
    // Example: German gives no suffix, while "en" gives "-en", so the file becomes
    // menu-file-en.png.
    const QString suffix = language == QLatin1String("de") ? QString() : QLatin1Char('-') + language;
    // The translators object lives until the test ends, and the restart after installing rebuilds
    // the window with the translated texts.
    ProgramLanguage::Translators translators;
    if (!suffix.isEmpty()) {
        translators.install(
            *QCoreApplication::instance(), language, ProgramLanguage::translationsFolder(TestEnv::programFolder()));
        restart();
    }
    QMenuBar* menuBar = window->menuBar();
    const struct
    {
        const char* menu;
        const char* picture;
    } menus[] = {{"MFile", "menu-file"}, {"MDocument", "menu-document"}, {"MEdit", "menu-edit"},
        {"MSearch", "menu-search"}, {"MView", "menu-view"}, {"MHelp", "menu-help"}};
    for (const auto& m : menus) {
        auto* menu = window->findChild<QMenu*>(QLatin1String(m.menu));
        ASSERT_TRUE(menu) << m.menu;
        // The title's rectangle within the menu bar is invalid if the bar has not laid it out,
        // which stops the test.
        const QRect title = menuBar->actionGeometry(menu->menuAction());
        ASSERT_TRUE(title.isValid()) << m.menu;
        // The menu is opened one pixel below the bottom-left corner of its title and is expected
        // to open exactly there.
        const QPoint below = menuBar->mapToGlobal(title.bottomLeft() + QPoint(0, 1));
        menu->popup(below);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return menu->isVisible(); })) << m.menu;
        EXPECT_EQ(menu->pos(), below) << m.menu;
        // More than one action means the menu holds real commands, not only a single entry.
        EXPECT_GT(menu->actions().size(), 1) << m.menu;
        if (!folder.isEmpty()) {
            // The window with the menu drawn over it at its place.
            const QPoint offset = menu->pos() - window->mapToGlobal(QPoint(0, 0));
            const QPixmap menuPicture = menu->grab();
            QPixmap picture(window->width(), std::max(window->height(), offset.y() + menuPicture.height()));
            picture.fill(Qt::white);
            QPainter painter(&picture);
            painter.drawPixmap(0, 0, window->grab());
            painter.drawPixmap(offset, menuPicture);
            painter.end();
            picture.save(folder + QLatin1Char('/') + QLatin1String(m.picture) + suffix + QStringLiteral(".png"));
        }
        // The menu is hidden before the next one opens, so only one menu is ever on screen.
        menu->hide();
    }
}
