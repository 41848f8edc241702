/*
 * Tests the preferences command of the main window, on an archive with one document. SetUp builds
 * the archive and registry values as the options tests do, then opens the window and waits until
 * the title shows the archive. The ShowOptions hook replaces the modal display of TFormOptions,
 * and the test script clicks OK or Cancel. The tests cover the command's place in the View menu,
 * that accepted settings reach the search panel, the toolbars and the registry, that Cancel
 * changes nothing, that an index rebuild started from the dialog runs with the window's progress,
 * and that the customise menu's language box and the dialog share one setting.
 */
#include "mainwindow/PreferencesCommands.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "fulltext/FtiThread.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/SearchPanel.h"
#include "mainwindow/dialogs/Warten.h"
#include "options/Optionen.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/db/SqlConnection.h"
#include "programcore/ProgramCore.h"
#include "settings/RegistryKeys.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QWidgetAction>

namespace {
// The main window on an archive with one document.
class PreferencesCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString common = TestEnv::home() + QStringLiteral("common/");
        const QString archive = TestEnv::home() + QStringLiteral("P.dva");
        {
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
            SqlConnection db;
            db.open(archive);
            db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (1, '.txt', 'Brief')"));
        }
        // Here the hives stay in scope until SetUp ends; flush has already written them before
        // ProgramCore reads them.
        RegistryHives hives(TestEnv::home() + QStringLiteral("settings/"));
        hives.machine().writeString(RegistryKeys::kSettings, QStringLiteral("CommonFilesPath"), common);
        hives.user().writeString(RegistryKeys::kSettings, QStringLiteral("LastOpenedDocDB"), archive);
        ASSERT_TRUE(hives.flush());
        core = std::make_unique<ProgramCore>(TestEnv::programFolder(), TestEnv::home() + QStringLiteral("settings/"),
            dialogs, QStringLiteral("anna"), QStringLiteral("PC1"));
        window = std::make_unique<TFormMain>(*core);
        window->resize(900, 500);
        window->show();
        ASSERT_TRUE(TestEnv::waitUntil([&] { return window->windowTitle().contains(QLatin1String(" @ ")); }));
        dialogs.clear();
    }

    void TearDown() override
    {
        window.reset();
        core.reset();
    }

    TPreferencesCommands& preferences() { return window->preferencesCommands(); }

    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TFormMain> window;
};

TEST_F(PreferencesCommandsTest, TheSettingsReachTheWindowAfterTheDialog)
{
    QAction* action = preferences().ActOptionsPreferences;
    EXPECT_EQ(action->text(), QStringLiteral("&Einstellungen..."));
    EXPECT_EQ(action->property("helpTopic").toInt(), 532);
    // It stands in "&Ansicht" after "Auswahl&listen...".
    auto* view = window->menuBar()->findChild<QMenu*>(QStringLiteral("MView"));
    ASSERT_NE(view, nullptr);
    const QList<QAction*> items = view->actions();
    // The choice lists action is found by object name. If it were last, items.value(lists + 1)
    // would return a null pointer, so the check fails instead of reading past the end.
    const qsizetype lists = items.indexOf(window->findChild<QAction*>(QStringLiteral("ActOptionsChoiceLists")));
    ASSERT_GE(lists, 0);
    EXPECT_EQ(items.value(lists + 1), action);

    TSearchPanel* panel = window->searchPanel();
    ASSERT_TRUE(panel->EditFTI->isVisibleTo(panel));
    preferences().ShowOptions = [&](TFormOptions& dialog) {
        dialog.show();
        // With FTI create mode 0 stored, the search panel must hide both the full-text label and
        // its edit.
        dialog.CoBoxFtiCreateMode->setCurrentIndex(0);
        // Turning off menu captions must turn every toolbar to icon-only buttons, checked bar by
        // bar below.
        dialog.CBMenuShowCaption->setChecked(false);
        dialog.CBShowTooltips->setChecked(false);
        dialog.BtnOk->click();
    };
    action->trigger();
    EXPECT_EQ(core->dm().Settings.Cfg.FtiCreateMode, 0);
    EXPECT_FALSE(panel->LabelFTI->isVisibleTo(panel));
    EXPECT_FALSE(panel->EditFTI->isVisibleTo(panel));
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly) << bar->objectName().toStdString();
    // A fresh RegistryHives on the same folder reads what was written out. The default of true
    // makes a missing ShowHint value fail the check.
    EXPECT_EQ(RegistryHives(TestEnv::home() + QStringLiteral("settings/"))
                  .user()
                  .readBool(TBarSettings::kKey, QStringLiteral("ShowHint"), true),
        false);

    // Cancelled, the dialog changes nothing, and the window shows the stored state.
    preferences().ShowOptions = [&](TFormOptions& dialog) {
        dialog.show();
        // Index 2 is chosen and then cancelled, so the full-text edit must stay hidden as mode 0
        // left it.
        dialog.CoBoxFtiCreateMode->setCurrentIndex(2);
        dialog.BtnCancel->click();
    };
    action->trigger();
    EXPECT_FALSE(panel->EditFTI->isVisibleTo(panel));
}

TEST_F(PreferencesCommandsTest, TheIndexIsRebuiltFromTheDialogWithTheWindowsProgress)
{
    SqlConnection& db = core->dm().AdoConnectDoc;
    // Emptying FTIWID makes the row count after the rebuild show that the index was written again.
    db.execute(QStringLiteral("DELETE FROM FTIWID"));
    preferences().ShowOptions = [&](TFormOptions& dialog) {
        dialog.show();
        ASSERT_TRUE(dialog.BtnRewriteFullTextIndex->isEnabled());
        // The Yes answers the rebuild's confirmation question; Cancel afterwards closes the dialog
        // without stopping the rebuild already started.
        dialogs.queueButton(Dialogs::Yes);
        dialog.BtnRewriteFullTextIndex->click();
        dialog.BtnCancel->click();
    };
    preferences().ActOptionsPreferences->trigger();
    // The rebuild runs on the index thread, so the test waits up to 10000 ms for it before
    // counting rows.
    EXPECT_TRUE(core->fulltext().WaitForIndexThread(10000));
    EXPECT_GT(db.scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWID")).toInt(), 0);
    const QStringList messages = dialogs.messages();
    // The confirmation and one closing message are expected; the second must start with "Fertig".
    ASSERT_EQ(messages.size(), 2) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.at(1).startsWith(QStringLiteral("Fertig"))) << messages.at(1).toStdString();
    // The main window's progress window is used for the rebuild and must be hidden at the end,
    // with the grid still showing its one record.
    EXPECT_FALSE(window->progressWindow().isVisible());
    EXPECT_EQ(window->model().rowCount(), 1);
}

} // namespace

TEST_F(PreferencesCommandsTest, TheLanguageBoxOfCustomisingAndTheDialogChangeTheSameSetting)
{
    // The box stands in "&Anpassen" after the layout box and offers the languages of the program.
    auto* customise = window->findChild<QMenu*>(QStringLiteral("MViewCustomize"));
    ASSERT_NE(customise, nullptr);
    const QList<QAction*> items = customise->actions();
    ASSERT_FALSE(items.isEmpty());
    // The language box is the customise menu's last action, directly after the layout box.
    EXPECT_EQ(items.last(), static_cast<QAction*>(preferences().MOptSelectLanguageAction));
    EXPECT_EQ(items.value(items.size() - 2)->objectName(), QStringLiteral("MOptSelectLayoutAction"));
    EXPECT_TRUE(preferences().MOptSelectLanguageAction->isVisible());
    QComboBox* box = preferences().MOptSelectLanguage;
    // One automatic entry plus the program's languages; index 1 is the language the dialog later
    // sets, "Deutsch".
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(0), QStringLiteral("[automatisch]"));
    EXPECT_EQ(box->itemText(2), QStringLiteral("English"));
    EXPECT_EQ(box->currentIndex(), 0);

    // A choice is kept at once and asks for a restart; choosing it again asks nothing.
    const QString restart = QStringLiteral("Starten Sie das Programm bitte neu.");
    // setCurrentIndex alone does not emit activated in Qt, so the helper emits it the way a user's
    // choice would.
    const auto choose = [box](int index) {
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    };
    // Choosing English stores it at once, both in the settings and in the user hive, and asks for
    // one restart.
    choose(2);
    EXPECT_EQ(core->dm().Settings.WindowCfg.Language, QStringLiteral("English"));
    EXPECT_EQ(RegistryHives(TestEnv::home() + QStringLiteral("settings/"))
                  .user()
                  .readString(RegistryKeys::kSettings, QStringLiteral("Language"), QString()),
        QStringLiteral("English"));
    EXPECT_EQ(dialogs.messages(), QStringList{restart});
    // Choosing the same language again must not show the restart message a second time.
    choose(2);
    EXPECT_EQ(dialogs.messages(), QStringList{restart});

    // The dialog shows what the box chose, and the box what the dialog chose.
    preferences().ShowOptions = [&](TFormOptions& dialog) {
        dialog.show();
        EXPECT_EQ(dialog.CoBoxLanguage->currentText(), QStringLiteral("English"));
        // Index 1 in the dialog's box is Deutsch; after OK the menu box must show it too.
        dialog.CoBoxLanguage->setCurrentIndex(1);
        dialog.BtnOk->click();
    };
    preferences().ActOptionsPreferences->trigger();
    EXPECT_EQ(core->dm().Settings.WindowCfg.Language, QStringLiteral("Deutsch"));
    EXPECT_EQ(box->currentText(), QStringLiteral("Deutsch"));
}
