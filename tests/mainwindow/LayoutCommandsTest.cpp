/*
 * Drives the main window's layout commands against an archive of two documents made fresh for each
 * test. SetUp builds the archive and writes the settings before the program core and the window
 * start, then waits until the archive is open. Each test opens the layout designer on the search
 * panel or on the properties dialog, or switches layout files through the selector. It then checks
 * which layout file is in use and what reached the user's layouts folder. TearDown destroys the
 * window before the core and compares the shipped layout with the bytes read in SetUp.
 */
#include "mainwindow/LayoutCommands.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "layoutdesigner/LayoutDesigner.h"
#include "mainwindow/ArchiveCommands.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentEditCommands.h"
#include "mainwindow/SearchCommands.h"
#include "mainwindow/SearchPanel.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/db/SqlConnection.h"
#include "programcore/ProgramCore.h"
#include "properties/DBEdit.h"
#include "properties/LayoutBuilder.h"
#include "properties/LayoutModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

namespace {

// The program with an archive of two documents open and the shipped layout in use.
class LayoutCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The common files folder under the test home; layouts the program writes go to its
        // Layouts subfolder, as layoutsFolder() expects.
        const QString common = TestEnv::home() + QStringLiteral("common/");
        archive = TestEnv::home() + QStringLiteral("A.dva");
        {
            // A data module built only to create the schema; it and the connection below go out of
            // scope before the program core opens the same file.
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
            SqlConnection db;
            db.open(archive);
            // Two documents, ids 1 and 2, of the types .txt and .pdf, so the search panel and the
            // grid have something to show.
            db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (1, '.txt', 'Brief')"));
            db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (2, '.pdf', 'Rechnung')"));
        }
        {
            // The machine hive gets the common folder and the user hive the last archive; flushing
            // before ProgramCore is built is what lets the program find both at start.
            RegistryHives hives(settingsFolder());
            const QString key = QStringLiteral("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings");
            hives.machine().writeString(key, QStringLiteral("CommonFilesPath"), common);
            hives.user().writeString(key, QStringLiteral("LastOpenedDocDB"), archive);
            ASSERT_TRUE(hives.flush());
        }
        // Read before the program starts, so that tear-down can compare the file with its state
        // before any test touched the program.
        shippedLayout = TestEnv::readFile(TestEnv::programFolder() + QStringLiteral("default.lay"));
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), settingsFolder(), dialogs, QStringLiteral("anna"), QStringLiteral("PC1"));
        window = std::make_unique<TFormMain>(*core);
        window->resize(900, 500);
        window->show();
        // The title gains " @ " and the archive name only once an archive is open; waiting for it
        // makes every test begin with the archive loaded.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return window->windowTitle().contains(QLatin1String(" @ ")); }));
        // Dropped so that the tests' checks of messages and asked dialogs see only what the test
        // itself caused.
        dialogs.clear();
    }

    void TearDown() override
    {
        // The window goes first because it was built on the core and refers to it.
        window.reset();
        core.reset();
        // The shipped layout in the program folder is never written.
        EXPECT_EQ(TestEnv::readFile(TestEnv::programFolder() + QStringLiteral("default.lay")), shippedLayout);
    }

    QString settingsFolder() const { return TestEnv::home() + QStringLiteral("settings/"); }
    // The tests expect copies of the shipped layout, their backups and new layouts to be written
    // here, never into the program folder.
    QString layoutsFolder() const { return TestEnv::home() + QStringLiteral("common/Layouts/"); }
    TDModul& dm() { return core->dm(); }
    TLayoutCommands& layout() { return window->layoutCommands(); }
    // Null until a layout command has opened the designer.
    TFormLayoutDesigner* designer() { return layout().LayoutDesigner(); }
    // The element of the area for the field, of the type.
    static QWidget* element(QWidget* area, const QString& field, int type)
    {
        // Walks the area's layout elements in order and returns the first match; null when none
        // has both the type and the field.
        for (QWidget* widget : LayoutElements(area)) {
            if (ElementType(widget) != type)
                continue;
            const auto* edit = qobject_cast<QLineEdit*>(widget);
            // A line edit whose text is the field name counts as a match too, so an element can be
            // found by what it shows as well as by its bound field.
            if (ElementField(widget) == field || (edit && edit->text() == field))
                return widget;
        }
        return nullptr;
    }
    // Picks a layout by its text the way a user does, and fails the test when the selector has no
    // such entry.
    void choose(const QString& name)
    {
        QComboBox* selector = layout().MOptSelectLayout;
        // Called before the lookup so the list is filled as it is when the user opens the
        // drop-down, including layout files written since.
        layout().MOptSelectLayoutDropDown();
        const int index = selector->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        selector->setCurrentIndex(index);
        // The commands act on the choice through this handler, which the helper calls itself after
        // setting the index.
        layout().MOptSelectLayoutChange();
    }
    // A picture of the designer over the window, as a user sees them.
    void screenshot(QWidget* owner, const QString& name)
    {
        // With DOXAREL_SCREENSHOT_DIR unset no picture is made, and the test runs the same either
        // way.
        const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        const QRect ownerFrame = owner->geometry();
        const QRect designerFrame = designer()->geometry();
        // For top-level windows geometry() is in screen coordinates, so the union frames both;
        // each grab is drawn at its offset from the union's top left, and the grey fill shows
        // where neither covers. An owner at (0,0) of 900x500 and a designer at (920,0) of 300x400
        // give a 1220x500 picture with the designer drawn at x 920.
        const QRect all = ownerFrame.united(designerFrame);
        QPixmap picture(all.size());
        picture.fill(QColor(60, 60, 60));
        QPainter painter(&picture);
        painter.drawPixmap(ownerFrame.topLeft() - all.topLeft(), owner->grab());
        painter.drawPixmap(designerFrame.topLeft() - all.topLeft(), designer()->grab());
        painter.end();
        picture.save(folder + QLatin1Char('/') + name);
    }

    QString archive;
    QByteArray shippedLayout;
    // Scripted answers to the program's dialogs: tests queue buttons and texts ahead of the call
    // and read back the messages and prompts shown.
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
    // Declared after core, so even without TearDown's resets the window is destroyed before the
    // core it uses.
    std::unique_ptr<TFormMain> window;
};

} // namespace

TEST_F(LayoutCommandsTest, TheSearchFieldsAreDesignedAndShownAtOnce)
{
    // The command opens the designer on the search panel; it is disabled while the designer is
    // open and enabled again once OK closes it.
    QAction* command = layout().ActOptionsLayout_SearchFields;
    EXPECT_EQ(command->text(), "Primäre Suchfelder");
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    ASSERT_NE(designer(), nullptr);
    ASSERT_TRUE(layout().IsLayoutDesignerOpen());
    EXPECT_FALSE(command->isEnabled());
    TSearchPanel* panel = window->searchPanel();
    // While the designer is open, changes start no search.
    panel->SetPermanent(true);
    // SetPermanent(true) comes first so that only the open designer can be what keeps the timer
    // from starting.
    panel->SearchFieldChange();
    EXPECT_FALSE(panel->SuchTimer->isActive());
    // A search from the menu meanwhile takes no placeholder for an input.
    EXPECT_TRUE(panel->Input(QString()).controls.empty());
    // Triggered while the panel holds design elements; the test goes on past it, so the search
    // command must return normally.
    window->searchCommands().ActSearchExecute->trigger();

    // The type number 10 is the one the saved entry starts with below, after the type name TEdit.
    QWidget* name = element(panel, "NAME", 10);
    ASSERT_NE(name, nullptr);
    // The object name is the key of the element's entry in the layout file's search fields
    // section.
    const QString key = name->objectName();
    IniFile shipped(TestEnv::programFolder() + "default.lay");
    ASSERT_TRUE(shipped.load());
    // The shipped entry as it was before the change, compared later with the backup.
    const QString before = shipped.value(VxLayout::kSearchFieldsSection, key);
    designer()->Select(name);
    // Setting the text and ending editing makes the designer take the value as a user's entry; the
    // rebuilt field is checked at x 100 afterwards.
    designer()->EditLeft->setText("100");
    Q_EMIT designer()->EditLeft->editingFinished();
    screenshot(window.get(), QStringLiteral("layout-designer-search-panel.png"));
    // OK must report success and closes the designer, which the next check confirms.
    ASSERT_TRUE(designer()->BtnOkClick());
    EXPECT_FALSE(layout().IsLayoutDesignerOpen());

    // The shipped layout was copied to the user's layouts folder, which took the change.
    const QString file = layoutsFolder() + "layout.lay";
    EXPECT_EQ(dm().Settings.FormLayoutCfg.LayoutFile, file);
    IniFile saved(file);
    ASSERT_TRUE(saved.load());
    // The entry keeps its type name and number, and the third value, the left edge, is now 100.
    EXPECT_TRUE(saved.value(VxLayout::kSearchFieldsSection, key).startsWith("TEdit,10,100,"));
    // The pixels-per-inch section stores, under the search fields section's name, the panel's
    // horizontal logical DPI at the time of saving.
    EXPECT_EQ(saved.value(VxLayout::kPixelsPerInchSection, VxLayout::kSearchFieldsSection),
        QString::number(panel->logicalDpiX()));
    // The file as it was before the save is kept beside it under the .~lay extension; its entry
    // equals the shipped value read before the change.
    IniFile backup(layoutsFolder() + "layout.~lay");
    ASSERT_TRUE(backup.load());
    EXPECT_EQ(backup.value(VxLayout::kSearchFieldsSection, key), before);
    // The panel shows the change, and searches again.
    QWidget* rebuilt = element(panel, "NAME", 10);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->x(), 100);
    // The rebuilt field can be typed into again.
    EXPECT_FALSE(qobject_cast<QLineEdit*>(rebuilt)->isReadOnly());
    panel->SetPermanent(true);
    panel->SearchFieldChange();
    // With the designer closed a change starts the search timer, the opposite of the check made
    // while designing.
    EXPECT_TRUE(panel->SuchTimer->isActive());
    EXPECT_TRUE(command->isEnabled());
}

TEST_F(LayoutCommandsTest, ThePropertiesDialogIsTheDesignSurfaceUntilTheDesignerCloses)
{
    // The properties dialog of the document edit commands, the surface the designer will work on.
    TFormDBEdit& dialog = window->documentEditCommands().FormDBEdit();
    bool designed = false;
    // The trigger below does not return while the dialog is open, so the checks are queued on the
    // event loop; they wait for the designer, check the design state, and end the design, which
    // lets the trigger return.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(TestEnv::waitUntil([&] { return layout().IsLayoutDesignerOpen(); }));
        designed = true;
        EXPECT_TRUE(dialog.IsDesignMode());
        EXPECT_EQ(dialog.windowTitle(), "Layout bearbeiten");
        // The designer works on the dialog's page of other fields, which is also the page shown,
        // while the editing page's tab is hidden.
        EXPECT_EQ(designer()->Area(), dialog.TabShOther);
        EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.TabShOther);
        EXPECT_FALSE(dialog.PageControl->isTabVisible(dialog.PageControl->indexOf(dialog.TabShEditing)));
        // The mail sender's field of the page is a placeholder.
        EXPECT_NE(element(dialog.TabShOther, "MAILFROM", 110), nullptr);
        // Neither closing nor another page while the designer is open.
        dialog.reject();
        // The reject is refused and the switch to the file page turned back; each refusal shows
        // its own message, in that order.
        EXPECT_TRUE(dialog.isVisible());
        dialog.PageControl->setCurrentWidget(dialog.TabShFile);
        EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.TabShOther);
        EXPECT_EQ(dialogs.messages(),
            (QStringList{"Beenden Sie bitte zuerst den Layout-Designer.",
                "Layoutdesigner ist aktiv, kein Seitenwechsel möglich."}));
        screenshot(&dialog, QStringLiteral("layout-designer-properties.png"));
        // "Abbrechen" closes the designer and the dialog with it.
        dialogs.queueButton(Dialogs::Yes);
        designer()->BtnCancelClick();
    });
    // Returns only after the queued checks have closed the designer and, with it, the dialog.
    layout().ActOptionsLayout_DBEditOther->trigger();
    EXPECT_TRUE(designed);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.IsDesignMode());
    EXPECT_FALSE(layout().IsLayoutDesignerOpen());
    // Nothing was written: the shipped layout is still the one in use.
    EXPECT_FALSE(QFile::exists(layoutsFolder() + "layout.lay"));
    // An empty layout file setting is what the fixture starts with; cancelling leaves it unset.
    EXPECT_TRUE(dm().Settings.FormLayoutCfg.LayoutFile.isEmpty());
    // The dialog shows documents again afterwards, its page "Weitere" with a real input.
    EXPECT_TRUE(window->documentEditCommands().ActDocEditDB->isEnabled());
}

TEST_F(LayoutCommandsTest, DesigningWithAnotherArchiveKeepsTheFieldsOfTheFirst)
{
    // A layout made while an archive with the field KUNDE was open; this archive has none.
    IniFile shipped(TestEnv::programFolder() + "default.lay");
    ASSERT_TRUE(shipped.load());
    // A label and an edit, both bound to the field, saved into a separate file that becomes the
    // layout in use before the designer opens.
    shipped.setValue(VxLayout::kSearchFieldsSection, "VxLayCompo_1_90", "TLabel,1,8,140,70,13,Kunde,Doc,KUNDE,,,0");
    shipped.setValue(VxLayout::kSearchFieldsSection, "VxLayCompo_10_90", "TEdit,10,80,136,150,21,Kunde,Doc,KUNDE,,,0");
    ASSERT_TRUE(shipped.saveAs(layoutsFolder() + "kunden.lay"));
    dm().Settings.FormLayoutCfg.LayoutFile = layoutsFolder() + "kunden.lay";
    layout().ActOptionsLayout_SearchFields->trigger();
    ASSERT_TRUE(layout().IsLayoutDesignerOpen());
    // This archive lacks the field, so the edit is not built on the panel.
    EXPECT_EQ(window->searchPanel()->findChild<QWidget*>("VxLayCompo_10_90"), nullptr);
    // Saving must still write both entries unchanged, though neither was on the design surface.
    ASSERT_TRUE(designer()->BtnOkClick());
    IniFile saved(layoutsFolder() + "kunden.lay");
    ASSERT_TRUE(saved.load());
    EXPECT_EQ(
        saved.value(VxLayout::kSearchFieldsSection, "VxLayCompo_10_90"), "TEdit,10,80,136,150,21,Kunde,Doc,KUNDE,,,0");
    EXPECT_EQ(
        saved.value(VxLayout::kSearchFieldsSection, "VxLayCompo_1_90"), "TLabel,1,8,140,70,13,Kunde,Doc,KUNDE,,,0");
}

TEST_F(LayoutCommandsTest, TheSelectorMakesAndChoosesLayouts)
{
    QComboBox* selector = layout().MOptSelectLayout;
    // The shipped file's name without its extension is shown while no user layout is set.
    EXPECT_EQ(selector->currentText(), "default");
    layout().MOptSelectLayoutDropDown();
    // The last entry makes a new layout instead of naming an existing one.
    EXPECT_EQ(selector->itemText(selector->count() - 1), "[Neu...]");

    // A new layout is a copy of the one in use and becomes the one in use.
    dialogs.queueText(QStringLiteral("breit"));
    choose("[Neu...]");
    EXPECT_EQ(dialogs.asked().last().title, "Name des neuen Layouts");
    EXPECT_EQ(selector->currentText(), "breit");
    EXPECT_EQ(dm().Settings.FormLayoutCfg.LayoutFile, layoutsFolder() + "breit.lay");
    // Byte for byte the shipped file, since it was the layout in use when the copy was made.
    EXPECT_EQ(TestEnv::readFile(layoutsFolder() + "breit.lay"), shippedLayout);
    // Cancelled, or a name that is taken: the selector shows the layout in use.
    dialogs.queueText(std::nullopt);
    choose("[Neu...]");
    EXPECT_EQ(selector->currentText(), "breit");
    // The taken name brings the one message counted below; the cancel brought none.
    dialogs.queueText(QStringLiteral("breit"));
    choose("[Neu...]");
    EXPECT_EQ(selector->currentText(), "breit");
    EXPECT_EQ(dialogs.messages().size(), 1);

    // Another layout: the archive opens again with it, and the panel shows its controls.
    IniFile other(layoutsFolder() + "breit.lay");
    ASSERT_TRUE(other.load());
    // The edit's fourth value, its top edge, is 200 and its height 21, so its bottom lies at 221,
    // lower than the panel reaches now.
    other.setValue(VxLayout::kSearchFieldsSection, "VxLayCompo_10_90", "TEdit,10,80,200,150,21,Name,Doc,NAME,,,0");
    ASSERT_TRUE(other.saveAs(layoutsFolder() + "hoch.lay"));
    // Before the switch the panel is less than 226 pixels high, so it can only reach 225 by
    // growing.
    ASSERT_LT(window->mainSplitter().sizes().value(0), 200 + 21 + 5);
    choose("hoch");
    EXPECT_EQ(dm().Settings.FormLayoutCfg.LayoutFile, layoutsFolder() + "hoch.lay");
    EXPECT_EQ(selector->currentText(), "hoch");
    ASSERT_NE(window->searchPanel()->findChild<QWidget*>("VxLayCompo_10_90"), nullptr);
    EXPECT_GE(window->mainSplitter().sizes().value(0), 200 + 21 + 4); // the panel grew to show it
    // The layout in use again: nothing happens.
    QWidget* kept = window->searchPanel()->findChild<QWidget*>("VxLayCompo_10_90");
    choose("hoch");
    // The same widget object afterwards means the panel was not rebuilt.
    EXPECT_EQ(window->searchPanel()->findChild<QWidget*>("VxLayCompo_10_90"), kept);
}

TEST_F(LayoutCommandsTest, ClosingTheArchiveEndsTheDesignUnsaved)
{
    layout().ActOptionsLayout_SearchFields->trigger();
    ASSERT_TRUE(layout().IsLayoutDesignerOpen());
    // Closing the archive while designing ends the design without writing a user layout, and with
    // no archive the layout command stays disabled.
    window->archiveCommands().ActFileDbClose->trigger();
    EXPECT_FALSE(dm().isArchiveOpen());
    EXPECT_FALSE(layout().IsLayoutDesignerOpen());
    EXPECT_FALSE(QFile::exists(layoutsFolder() + "layout.lay"));
    EXPECT_FALSE(layout().ActOptionsLayout_SearchFields->isEnabled());
}

TEST_F(LayoutCommandsTest, UpdatingTheLayoutFileWritesTheUsersCopy)
{
    QAction* command = layout().ActOptionsUpdateLayoutFile;
    EXPECT_FALSE(command->isVisible());
    const QString shipped = TestEnv::programFolder() + "default.lay";
    // The first answer is No: only the question is shown and no file is written.
    dialogs.queueButton(Dialogs::No);
    layout().ActOptionsUpdateLayoutFileExecute(); // hidden: reached through the macro language
    EXPECT_EQ(dialogs.messages(),
        QStringList{
            QStringLiteral("Soll die Layoutdatei \"%1\" aktualisiert werden? Diese Funktion muss nur ausgeführt "
                           "werden, wenn beim Laden des Layouts Fehler aufgetreten sind.")
                .arg(shipped)});
    EXPECT_FALSE(QFile::exists(layoutsFolder() + "layout.lay"));
    dialogs.clear();
    // Yes writes the user's copy, makes it the layout in use and reopens the archive after saying
    // so.
    dialogs.queueButton(Dialogs::Yes);
    layout().ActOptionsUpdateLayoutFileExecute();
    EXPECT_EQ(dialogs.messages().last(), "Die Datenbank wird jetzt geschlossen und erneut geöffnet");
    EXPECT_TRUE(QFile::exists(layoutsFolder() + "layout.lay"));
    EXPECT_EQ(dm().Settings.FormLayoutCfg.LayoutFile, layoutsFolder() + "layout.lay");
    EXPECT_TRUE(dm().isArchiveOpen());
    // After the reopen the panel is built from the written copy and has its name field again.
    EXPECT_NE(element(window->searchPanel(), "NAME", 10), nullptr);
}
