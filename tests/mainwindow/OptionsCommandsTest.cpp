/*
 * Tests the main window's commands for defining archive fields and for editing choice lists, run
 * against a newly created archive with two documents. SetUp creates the archive through
 * ArchiveSchema and puts rows in it over a direct connection. It then writes the common-files path
 * and the last opened archive into registry hives kept in the test settings folder. Next it builds
 * ProgramCore and TFormMain and waits until the window title contains " @ ", which the tests take
 * as the archive being open. The dialogs are never shown modally: each test sets the
 * ShowFieldDefinitions or ShowChoiceLists hook to script the dialog, while ScriptedDialogs answers
 * message and input boxes from a queue and records what was shown.
 */
#include "mainwindow/OptionsCommands.h"
#include "../cli/CliRun.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentEditCommands.h"
#include "mainwindow/DocumentGridModel.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "programcore/ProgramCore.h"
#include "properties/DBEdit.h"
#include "properties/DBFieldsForm.h"
#include "properties/LayoutBuilder.h"
#include "properties/LayoutControls.h"
#include "properties/LayoutModel.h"
#include "properties/OptItems.h"
#include "properties/VxTreeView.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

namespace {

// The program with an archive of two documents open; the field definitions dialog and the choice
// lists dialog are driven by the tests instead of being shown modally.
class OptionsCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString common = TestEnv::home() + QStringLiteral("common/");
        archive = TestEnv::home() + QStringLiteral("A.dva");
        {
            // The inner scope destroys the maker module and the direct connection before
            // ProgramCore opens the same archive file.
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
            SqlConnection db;
            db.open(archive);
            // Two documents give the grid the record count of 2 that the tests check before and
            // after a reload.
            db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (1, '.txt', 'Brief')"));
            db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (2, '.pdf', 'Rechnung')"));
        }
        {
            // The hives live in the test settings folder, and flush must succeed before
            // ProgramCore reads from them, so SetUp stops if it fails.
            RegistryHives hives(settingsFolder());
            const QString key = QStringLiteral("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings");
            hives.machine().writeString(key, QStringLiteral("CommonFilesPath"), common);
            hives.user().writeString(key, QStringLiteral("LastOpenedDocDB"), archive);
            ASSERT_TRUE(hives.flush());
        }
        // A snapshot of the shipped layout, which TearDown compares byte for byte to show that
        // editing fields only writes the user's copy.
        shippedLayout = TestEnv::readFile(TestEnv::programFolder() + QStringLiteral("default.lay"));
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), settingsFolder(), dialogs, QStringLiteral("anna"), QStringLiteral("PC1"));
        window = std::make_unique<TFormMain>(*core);
        window->resize(900, 500);
        window->show();
        // waitUntil polls the title; if the archive never finishes loading, the ASSERT ends SetUp
        // and the test does not run.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return window->windowTitle().contains(QLatin1String(" @ ")); }));
        // Drops any messages from startup, so a test's message checks see only its own dialogs.
        dialogs.clear();
    }

    void TearDown() override
    {
        // The window was constructed on *core, so it is destroyed before the core it refers to.
        window.reset();
        core.reset();
        // The shipped layout in the program folder is never written.
        EXPECT_EQ(TestEnv::readFile(TestEnv::programFolder() + QStringLiteral("default.lay")), shippedLayout);
    }

    QString settingsFolder() const { return TestEnv::home() + QStringLiteral("settings/"); }
    TDModul& dm() { return core->dm(); }
    TOptionsCommands& options() { return window->optionsCommands(); }
    // Collects the display text of every horizontal header in column order, as the model reports
    // it after any reload.
    QStringList gridCaptions()
    {
        QStringList captions;
        for (int column = 0; column < window->model().columnCount(); ++column)
            captions << window->model().headerData(column, Qt::Horizontal).toString();
        return captions;
    }
    // Runs the command with the dialog driven by steps.
    void defineFields(const std::function<void(TFormDBFields&)>& steps)
    {
        // steps is captured by reference, so the hook is only valid while defineFields is running,
        // which is the case because trigger() is called before it returns. The editor's Pause
        // callback is replaced with one that does nothing before the steps run.
        options().ShowFieldDefinitions = [&](TFormDBFields& dialog) {
            dialog.Editor().Pause = [](int) {};
            steps(dialog);
        };
        options().ActFileDBFields->trigger();
    }
    // Creates the field KUNDE with caption Kunde and size 40. The Yes is queued before Apply
    // because applying asks a confirmation question, and the first test checks that this question
    // is the only message.
    static void addKunde(TFormDBFields& dialog, ScriptedDialogs& dialogs)
    {
        dialog.BtnNewClick();
        dialog.EditName->setText(QStringLiteral("KUNDE"));
        dialog.EditCaption->setText(QStringLiteral("Kunde"));
        dialog.EditSize->setText(QStringLiteral("40"));
        dialogs.queueButton(Dialogs::Yes);
        dialog.BtnApplyClick();
    }

    // The archive path is kept for the command-line run, which opens the file on its own.
    QString archive;
    QByteArray shippedLayout;
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TFormMain> window;
};

TEST_F(OptionsCommandsTest, ANewFieldIsInTheArchiveTheGridAndTheLayoutAndDoxarelCliFillsIt)
{
    ASSERT_TRUE(options().ActFileDBFields->isEnabled());
    EXPECT_EQ(options().ActFileDBFields->text(), QStringLiteral("&Felder definieren..."));
    // The user's grid layout: a hidden column.
    auto columnOf = [&](const QString& name) {
        for (int column = 0; column < window->model().columnCount(); ++column)
            if (window->model().headerData(column, Qt::Horizontal, DocumentGridModel::FieldNameRole) == name)
                return column;
        return -1;
    };
    // A user layout choice made before the dialog, used to check that the reload after the change
    // keeps it.
    window->grid().setColumnHidden(columnOf(QStringLiteral("MAILFROM")), true);
    bool loadAllWhileOpen = true;
    bool gridAttachedWhileOpen = true;
    // Captured while the dialog is open: the test expects loading all records to be off and the
    // grid detached (zero columns) during editing, and both restored afterwards.
    defineFields([&](TFormDBFields& dialog) {
        loadAllWhileOpen = dm().Settings.Cfg.LoadAllRecords;
        gridAttachedWhileOpen = window->model().columnCount() > 0;
        addKunde(dialog, dialogs);
    });
    EXPECT_FALSE(loadAllWhileOpen);
    EXPECT_FALSE(gridAttachedWhileOpen);
    EXPECT_TRUE(dm().Settings.Cfg.LoadAllRecords);
    // The record set's data-change hook must be installed again once the dialog closes.
    EXPECT_TRUE(dm().AdoQueryDoc.hooks().dataChange != nullptr);
    EXPECT_EQ(
        dialogs.messages(), QStringList{QStringLiteral("Möchten Sie das neue Datenbankfeld \"KUNDE\" hinzufügen?")});

    // The archive was opened again: the grid has the column, the definitions the field.
    EXPECT_TRUE(gridCaptions().contains(QStringLiteral("Kunde")));
    EXPECT_EQ(window->model().recordCount(), 2);
    // MAILFROM stays hidden across the reopen, while the new KUNDE column is shown.
    EXPECT_TRUE(window->grid().isColumnHidden(columnOf(QStringLiteral("MAILFROM"))));
    EXPECT_FALSE(window->grid().isColumnHidden(columnOf(QStringLiteral("KUNDE"))));
    ASSERT_NE(core->fields().Find(QStringLiteral("KUNDE")), nullptr);
    // The size 40 entered in the dialog becomes the declared column type TEXT(40) in the DOCUMENT
    // table.
    EXPECT_EQ(dm().AdoConnectDoc.tableSchema(QStringLiteral("DOCUMENT"))
                  .columns.at(size_t(dm().AdoConnectDoc.tableSchema(QStringLiteral("DOCUMENT")).indexOf("KUNDE")))
                  .declaredType,
        QStringLiteral("TEXT(40)"));
    // The layout in use is the user's copy of the shipped one.
    EXPECT_EQ(dm().Settings.FormLayoutCfg.LayoutFile, dm().LayoutsFolder() + QStringLiteral("layout.lay"));
    // After a change the layout file in use switches to layout.lay in the user's layouts folder,
    // which now exists.
    EXPECT_TRUE(QFileInfo::exists(dm().LayoutsFolder() + QStringLiteral("layout.lay")));

    // The command-line "add" gets field assignments, including the new field. It prints the new
    // DOCID, which is read back through the program's own connection.
    const CliRun run = runCliForTest({QStringLiteral("add"), archive, QStringLiteral("APPLNAME=.txt"),
        QStringLiteral("NAME=x"), QStringLiteral("KUNDE=Meier")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(
        dm().AdoConnectDoc
            .scalar(QStringLiteral("SELECT KUNDE FROM DOCUMENT WHERE DOCID = ?"), {run.out.trimmed().toLongLong()})
            .toString(),
        QStringLiteral("Meier"));
}

TEST_F(OptionsCommandsTest, RenamingAFieldKeepsItsValuesListAndLayoutElements)
{
    // The first dialog run creates KUNDE; the value, item list and layout entry below are then all
    // attached under the old name.
    defineFields([&](TFormDBFields& dialog) { addKunde(dialog, dialogs); });
    SqlConnection& db = dm().AdoConnectDoc;
    db.execute(QStringLiteral("UPDATE DOCUMENT SET KUNDE = 'Meier' WHERE DOCID = 1"));
    db.execute(QStringLiteral("INSERT INTO ITEMLISTS (ITMNAME, ITMLIST) VALUES ('KUNDE', 'Meier')"));
    const QString layoutPath = dm().Settings.FormLayoutCfg.LayoutFile;
    {
        // A TDBEdit element in the other-fields section bound to KUNDE, written straight into the
        // layout file the program uses.
        IniFile layout(layoutPath);
        ASSERT_TRUE(layout.load());
        layout.setValue(VxLayout::kOtherFieldsSection, QStringLiteral("VxLayCompo_110_40"),
            QStringLiteral("TDBEdit,110,8,8,150,21,Kunde,Doc,KUNDE,,,0"));
        ASSERT_TRUE(layout.save());
    }
    dialogs.clear();
    // Selects KUNDE by exact text, renames it to KUNDE2 and confirms. The list's current item must
    // follow the renamed field.
    defineFields([&](TFormDBFields& dialog) {
        const auto found = dialog.ListBoxFields->findItems(QStringLiteral("KUNDE"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog.ListBoxFields->setCurrentItem(found.first());
        dialog.EditName->setText(QStringLiteral("KUNDE2"));
        dialogs.queueButton(Dialogs::Yes);
        dialog.BtnApplyClick();
        EXPECT_EQ(dialog.ListBoxFields->currentItem()->text(), QStringLiteral("KUNDE2"));
    });
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT KUNDE2 FROM DOCUMENT WHERE DOCID = 1")).toString(), QStringLiteral("Meier"));
    // Neither a column named VXTMPFIELD nor the old KUNDE column may remain in DOCUMENT after the
    // rename.
    EXPECT_EQ(db.tableSchema(QStringLiteral("DOCUMENT")).indexOf(QStringLiteral("VXTMPFIELD")), -1);
    EXPECT_EQ(db.tableSchema(QStringLiteral("DOCUMENT")).indexOf(QStringLiteral("KUNDE")), -1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ITMLIST FROM ITEMLISTS WHERE ITMNAME = 'KUNDE2'")).toString(),
        QStringLiteral("Meier"));
    IniFile layout(layoutPath);
    ASSERT_TRUE(layout.load());
    // Only the field name in the element line changes; position, size, caption and the other parts
    // stay as written.
    EXPECT_EQ(layout.value(VxLayout::kOtherFieldsSection, QStringLiteral("VxLayCompo_110_40")),
        QStringLiteral("TDBEdit,110,8,8,150,21,Kunde,Doc,KUNDE2,,,0"));
    // The caption was not edited, so the grid still shows Kunde.
    EXPECT_TRUE(gridCaptions().contains(QStringLiteral("Kunde")));
    // The progress window was shown and is closed again.
    auto* progress = window->findChild<QDialog*>(QStringLiteral("WartenForm"));
    ASSERT_TRUE(progress);
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(OptionsCommandsTest, AFailingDialogLeavesTheWindowAsItWas)
{
    // A hook that throws stands for a dialog that fails while it is open.
    options().ShowFieldDefinitions = [](TFormDBFields&) { throw DxError(QStringLiteral("kaputt")); };
    // The exception passes out of trigger(); the checks below require that everything switched off
    // for the dialog was switched back on anyway.
    EXPECT_THROW(options().ActFileDBFields->trigger(), DxError);
    EXPECT_TRUE(dm().Settings.Cfg.LoadAllRecords);
    EXPECT_TRUE(dm().AdoQueryDoc.hooks().dataChange != nullptr);
    EXPECT_FALSE(dm().AdoQueryDoc.controlsDisabled());
    EXPECT_EQ(window->model().recordCount(), 2);

    // Closing without a change leaves the archive open as it was, without a reload.
    const QString title = window->windowTitle();
    // Empty steps means the dialog closes with no change: no reload, the same title, and no user
    // copy of the layout is made.
    defineFields([](TFormDBFields&) {});
    EXPECT_EQ(window->model().recordCount(), 2);
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_FALSE(QFileInfo::exists(dm().LayoutsFolder() + QStringLiteral("layout.lay")));
}

TEST_F(OptionsCommandsTest, NewChoiceListEntriesReachTheNavigatorAtOnce)
{
    EXPECT_EQ(options().ActOptionsChoiceLists->text(), QStringLiteral("Auswahl&listen..."));
    // The hook returns ListsChanged(), which tells the command whether the lists were edited. The
    // queued texts answer the input boxes for a new item and a sub-item of the selected Kunden.
    options().ShowChoiceLists = [&](TOptItemsForm& dialog) {
        dialogs.queueText(QStringLiteral("Kunden"));
        dialog.ActNewItemExecute();
        dialog.TreeViewItems->SelectPath(QStringLiteral("Kunden"));
        dialogs.queueText(QStringLiteral("Meier"));
        dialog.ActNewSubItemExecute();
        dialog.accept();
        return dialog.ListsChanged();
    };
    options().ActOptionsChoiceLists->trigger();
    TVxTreeView& navigator = window->projectNavigator();
    // Sub-items are addressed by a path joined with a backslash.
    EXPECT_EQ(navigator.Items(), (QStringList{"Kunden", "Kunden\\Meier"}));
    EXPECT_TRUE(navigator.SelectPath(QStringLiteral("Kunden\\Meier")));
    // The PROJECT item list is stored as lines joined with \n, parent before child.
    EXPECT_EQ(
        dm().AdoConnectDoc.scalar(QStringLiteral("SELECT ITMLIST FROM ITEMLISTS WHERE ITMNAME = 'PROJECT'")).toString(),
        QStringLiteral("Kunden\nKunden\\Meier"));
    // The search panel's project box has them too.
    QStringList projectBoxItems;
    // The project box is found by the field its layout element is bound to, not by its object
    // name.
    for (TVxTreeComboBox* box : window->findChildren<TVxTreeComboBox*>())
        if (ElementField(box) == QLatin1String("PROJECT"))
            projectBoxItems = box->TreeItems();
    EXPECT_EQ(projectBoxItems, (QStringList{"Kunden", "Kunden\\Meier"}));
}

} // namespace

namespace {

TEST_F(OptionsCommandsTest, DocumentAssignmentInThePropertiesDialogOpensTheChoiceListsOverIt)
{
    // The properties form opens the same choice lists command through its BtnOptItems button.
    TFormDBEdit& form = window->documentEditCommands().FormDBEdit();
    ASSERT_TRUE(form.BtnOptItems->isEnabled());
    QWidget* parent = nullptr;
    options().ShowChoiceLists = [&](TOptItemsForm& dialog) {
        parent = dialog.parentWidget();
        dialogs.queueText(QStringLiteral("Lieferanten"));
        dialog.ActNewItemExecute();
        dialog.accept();
        return dialog.ListsChanged();
    };
    form.BtnOptItems->click();
    // The dialog is parented to the properties form, so it opens over that form and not over the
    // main window.
    EXPECT_EQ(parent, &form);
    // The new entry reaches the project navigator through the same path as the View menu command.
    EXPECT_TRUE(window->projectNavigator().SelectPath(QStringLiteral("Lieferanten")));
}

} // namespace
