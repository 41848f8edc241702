/*
 * Drives TFormLayoutDesigner through its widgets on a real ProgramCore whose archive is copied
 * from the template, over a small form whose search panel carries a fixed button. Each test calls
 * design(), which writes a layout section into the user's layouts file and opens the designer with
 * a session. The session's rebuild callback frees the panel's elements and loads the file again,
 * and its closed callback counts closings. Tests send mouse events, type bounds and press the
 * designer's buttons, then read the saved file back through IniFile to compare single lines.
 */
#include "layoutdesigner/LayoutDesigner.h"
#include "TestEnvironment.h"
#include "archive/DataMod.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"
#include "properties/DBFields.h"
#include "properties/LayoutBuilder.h"
#include "properties/LayoutControls.h"
#include "properties/LayoutModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {
// The designer on a stand-in of the main window's search panel ("FormMain.PanelSearchFields") with
// its fixed button, over an archive made from the template, with the layout file in the user's
// layouts folder.
class LayoutDesignerTest : public testing::Test
{
protected:
    // The order matters: settings load before the archive opens, and the select runs so that
    // AdoQueryDoc has the record fields that design() lists for the session. The form is shown
    // before the designer is built over it.
    void SetUp() override
    {
        core = std::make_unique<ProgramCore>(TestEnv::programFolder(), TestEnv::home() + QStringLiteral("settings/"),
            dialogs, QStringLiteral("anna"), QStringLiteral("PC1"));
        core->loadSettings();
        archive = TestEnv::home() + QStringLiteral("Archiv.dva");
        QFile::copy(TestEnv::programFolder() + QStringLiteral("Default.mdb"), archive);
        // Makes sure the owner may write to the copied archive before it is opened.
        QFile::setPermissions(archive, QFile::permissions(archive) | QFile::WriteOwner);
        core->openArchive(archive);
        core->query().RunSelect(QString());

        form = std::make_unique<QWidget>();
        form->setObjectName(QStringLiteral("FormMain"));
        form->setGeometry(20, 20, 700, 300);
        panel = new QWidget(form.get());
        panel->setObjectName(QStringLiteral("PanelSearchFields"));
        panel->setGeometry(0, 0, 700, 200);
        button = new QToolButton(panel);
        button->setObjectName(QStringLiteral("BtnSearch"));
        button->setGeometry(504, 6, 90, 25);
        form->show();
        designer = std::make_unique<TFormLayoutDesigner>(core->dm(), core->fields());
    }
    // Resets in reverse dependence: the designer works on the panel inside the form and was built
    // with the core's data module and fields.
    void TearDown() override
    {
        designer.reset();
        form.reset();
        core.reset();
    }

    // Writes the layout and opens the designer on the panel.
    void design(const QByteArray& section)
    {
        // LabelAutoSize starts off and the recorded resolution is 96 dpi. The tests check the
        // toggled option and the written resolution against these values.
        layoutFile = TestEnv::writeFile(QStringLiteral("common/Layouts/mein.lay"),
            "[Options]\nLabelAutoSize=0\nMultiLanguage=1\n[DesignedPixelsPerInch]\nFormMain.PanelSearchFields=96\n"
            "[FormMain.PanelSearchFields]\n"
                + section);
        // Kept to compare with the backup after OK and with the file after Cancel.
        original = TestEnv::readFile(layoutFile);
        TVxDesignSession session;
        session.area = panel;
        session.layoutFile = layoutFile;
        for (const SqlField& field : core->dm().AdoQueryDoc.fields())
            session.recordFields << field.name;
        session.rebuild = [this](const QString& file) {
            ++rebuilt;
            FreeLayoutElements(panel);
            LoadLayoutArea(file, panel, ArchiveLayoutContext(core->dm(), core->fields(), &core->dm().AdoQueryDoc));
        };
        session.closed = [this] { ++closed; };
        designer->Design(session);
        ASSERT_TRUE(designer->isVisible());
        // Clears messages from opening, so each test compares only the ones its own steps cause.
        dialogs.clear();
    }
    QWidget* element(const QString& name) { return panel->findChild<QWidget*>(name); }
    IniFile saved()
    {
        IniFile file(layoutFile);
        file.load();
        return file;
    }
    QString line(const QString& key) { return saved().value(QStringLiteral("FormMain.PanelSearchFields"), key); }
    // Press and release name the left button as the changing button, while moves name none. The
    // held buttons are passed separately. sendEvent delivers the event at once, so the effects can
    // be checked on the next line.
    static void mouse(QWidget* widget, QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // Drags with the left button from one point of the widget by the distance.
    static void drag(QWidget* widget, const QPoint& from, const QPoint& by)
    {
        // One press, one move and a release with no buttons held. A zero distance therefore acts
        // as a click.
        mouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(widget, QEvent::MouseMove, from + by, Qt::LeftButton);
        mouse(widget, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
    }
    void setBound(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        // setText does not emit editingFinished, so it is emitted by hand to make the designer
        // apply the value.
        Q_EMIT edit->editingFinished();
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
    QString archive;
    std::unique_ptr<QWidget> form;
    QWidget* panel = nullptr;
    QToolButton* button = nullptr;
    std::unique_ptr<TFormLayoutDesigner> designer;
    QString layoutFile;
    QByteArray original;
    int rebuilt = 0;
    int closed = 0;
};

// The last column of the label line, 1, is its transparency. KUNDE is not a field of this archive,
// the picture file does not exist, and type 521 is one of the line shapes.
const QByteArray kSection = "VxLayCompo_1_1=TLabel,1,8,12,70,13,Name,Doc,NAME,,,1\n"
                            "VxLayCompo_10_1=TEdit,10,12,8,150,21,Name,Doc,NAME,,,0\n"
                            "VxLayCompo_10_2=TEdit,10,80,60,150,21,Kunde,Doc,KUNDE,,,0\n"
                            "VxLayCompo_550_1=TImage,550,300,100,40,40,/nirgends/logo.bmp,,,,,0\n"
                            "VxLayCompo_520_1=TBevel,521,2,150,600,4,,,,0\n"
                            "BtnSearch=(default),0,504,6,90,25,,,,,,0\n";
} // namespace

TEST_F(LayoutDesignerTest, PlaceholdersStandForTheElementsAndWhatTheyCannotShowIsKept)
{
    design(kSection);
    auto* edit = qobject_cast<QLineEdit*>(element("VxLayCompo_10_1"));
    ASSERT_NE(edit, nullptr);
    // Placeholders are read-only and show the field name rather than data.
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->text(), "NAME");
    EXPECT_EQ(edit->geometry(), QRect(12, 8, 150, 21));
    EXPECT_EQ(ElementHint(edit), "Datenbank-Eingabefeld (Typ 10)");
    auto* label = qobject_cast<QLabel*>(element("VxLayCompo_1_1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "NAME");
    EXPECT_EQ(ElementHint(label), "Textfeld mit der Bezeichnung eines Datenfeldes (Typ 1)");
    auto* bevel = qobject_cast<TVxBevel*>(element("VxLayCompo_520_1"));
    ASSERT_NE(bevel, nullptr);
    EXPECT_EQ(bevel->BevelShape(), TVxBevel::Shape::TopLine);
    // The archive has no field KUNDE, the picture has no file: nothing is shown for them.
    EXPECT_EQ(element("VxLayCompo_10_2"), nullptr);
    EXPECT_EQ(element("VxLayCompo_550_1"), nullptr);
    EXPECT_TRUE(designer->windowTitle().contains("mein.lay"));

    ASSERT_TRUE(designer->BtnOkClick());
    EXPECT_FALSE(designer->isVisible());
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(closed, 1);
    // Another archive's field and the picture go back unchanged; the label keeps its transparency.
    EXPECT_EQ(line("VxLayCompo_10_2"), "TEdit,10,80,60,150,21,Kunde,Doc,KUNDE,,,0");
    EXPECT_EQ(line("VxLayCompo_550_1"), "TImage,550,300,100,40,40,/nirgends/logo.bmp,,,,,0");
    EXPECT_TRUE(line("VxLayCompo_1_1").startsWith("TLabel,1,8,12,70,13,"));
    EXPECT_TRUE(line("VxLayCompo_1_1").endsWith(",1"));
    EXPECT_EQ(line("BtnSearch"), "(default),0,504,6,90,25,,,,,,0");
    // Index 1 because Color comes first and the line shape sorts before all other controls.
    EXPECT_EQ(saved().keys("FormMain.PanelSearchFields").at(1), "VxLayCompo_520_1"); // after "Color"
    // The backup holds the file as it was before saving.
    EXPECT_EQ(TestEnv::readFile(VxLayout::BackupFileName(layoutFile)), original);
    // The panel is built from the file again: real controls, no placeholders.
    EXPECT_FALSE(qobject_cast<QLineEdit*>(element("VxLayCompo_10_1"))->isReadOnly());
}

TEST_F(LayoutDesignerTest, TheMouseMovesAndSizesOnTheGridAndReachesNoControl)
{
    design(kSection);
    QWidget* edit = element("VxLayCompo_10_1");
    ASSERT_EQ(designer->GridStepValue(), 4);
    // From left 12 by 7 pixels: 19, on the grid 16.
    drag(edit, {60, 10}, {7, 0});
    EXPECT_EQ(edit->geometry(), QRect(16, 8, 150, 21));
    EXPECT_EQ(designer->Selected(), edit);
    EXPECT_EQ(designer->EditLeft->text(), "16");
    // The right edge, far to the left: the smallest width.
    drag(edit, {148, 10}, {-200, 0});
    EXPECT_EQ(edit->width(), 10);
    // The form's own button is moved, not clicked.
    QSignalSpy clicks(button, &QToolButton::clicked);
    // 504-9=495 snaps to 492. Top 6 is put on the grid as 4 even though the drag has no vertical
    // distance.
    drag(button, {40, 12}, {-9, 0});
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(button->geometry(), QRect(492, 4, 90, 25));
    mouse(panel, QEvent::MouseMove, {300, 150}, Qt::NoButton);
    EXPECT_TRUE(designer->StatusBar->currentMessage().contains(" , "));
    // x 2 is in the left band, zone 8, which sets the horizontal size cursor and names the element
    // in the status bar.
    mouse(edit, QEvent::MouseMove, {2, 10}, Qt::NoButton);
    EXPECT_TRUE(designer->StatusBar->currentMessage().endsWith(": VxLayCompo_10_1 (Type 10)"));
    EXPECT_EQ(edit->cursor().shape(), Qt::SizeHorCursor);

    ASSERT_TRUE(designer->BtnOkClick());
    EXPECT_EQ(
        line("VxLayCompo_10_1"), "TEdit,10,16,8,10,20,Name,Doc,NAME,,,0"); // a resize puts the height on the grid too
    EXPECT_EQ(line("BtnSearch"), "(default),0,492,4,90,25,,,,,,0");
}

TEST_F(LayoutDesignerTest, TypedBoundsAreCheckedAndKeepTheMinimumSize)
{
    design(kSection);
    QWidget* edit = element("VxLayCompo_10_1");
    designer->Select(edit);
    // 9 is raised to the minimum 10, and the input is rewritten to show the applied width.
    setBound(designer->EditWidth, "9");
    EXPECT_EQ(edit->width(), 10);
    EXPECT_EQ(designer->EditWidth->text(), "10");
    setBound(designer->EditLeft, "100");
    EXPECT_EQ(edit->x(), 100);
    // Not a number: nothing is applied and the inputs show the control again.
    setBound(designer->EditTop, "-3");
    EXPECT_EQ(edit->y(), 8);
    EXPECT_EQ(designer->EditTop->text(), "8");
    ASSERT_TRUE(designer->BtnOkClick());
    // Typed bounds are not snapped, so the height stays 21 even though the earlier drag would have
    // made it 20.
    EXPECT_EQ(line("VxLayCompo_10_1"), "TEdit,10,100,8,10,21,Name,Doc,NAME,,,0");
}

TEST_F(LayoutDesignerTest, DeletingInsertingAndChoosingAField)
{
    design(kSection);
    // The fixed button is not a layout element, so deleting it is refused with a message.
    designer->Select(button);
    designer->BtnDeleteClick();
    EXPECT_EQ(
        dialogs.messages(), QStringList{"Die Komponente \"BtnSearch\" wird benötigt und kann nicht gelöscht werden."});
    EXPECT_NE(element("BtnSearch"), nullptr);
    designer->Select(element("VxLayCompo_1_1"));
    designer->BtnDeleteClick();
    EXPECT_EQ(element("VxLayCompo_1_1"), nullptr);
    EXPECT_EQ(designer->Selected(), nullptr);
    EXPECT_FALSE(designer->BtnDelete->isEnabled());

    // A field label whose field is never chosen, and a data field bound to CATEGORY.
    designer->BtnInsertFieldLabel->click();
    EXPECT_EQ(designer->InsertTool(), 1);
    drag(panel, {200, 120}, {0, 0});
    QWidget* label = designer->Selected();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->objectName(), "VxLayCompo_1_1");
    EXPECT_EQ(label->pos(), QPoint(200, 120));
    EXPECT_EQ(designer->InsertTool(), 0);
    EXPECT_TRUE(designer->BtnInsertSelect->isChecked());
    // 10_1 and 10_2 are taken, so the new data field is named VxLayCompo_10_3.
    designer->BtnInsertDBField->click();
    drag(panel, {300, 160}, {0, 0});
    auto* field = qobject_cast<QLineEdit*>(designer->Selected());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "BITTE DATENFELD AUSWÄHLEN");
    EXPECT_TRUE(designer->ComboBoxDBField->isEnabled());
    const int category = designer->ComboBoxDBField->findText("CATEGORY");
    ASSERT_GE(category, 0);
    designer->ComboBoxDBField->setCurrentIndex(category);
    // Calling the handler binds the chosen field to the selected placeholder, which then shows its
    // name.
    designer->ComboBoxDBFieldChange(category);
    EXPECT_EQ(field->text(), "CATEGORY");

    ASSERT_TRUE(designer->BtnOkClick());
    const IniFile file = saved();
    // The inserted label never got a field, so it is left out of the saved section.
    EXPECT_FALSE(file.hasKey("FormMain.PanelSearchFields", "VxLayCompo_1_1"));
    // Bound to CATEGORY, the edit is saved as the list class with type 30. Its height 19 comes
    // from the insert tool's default.
    EXPECT_EQ(line(QStringLiteral("VxLayCompo_10_3")), "TComboBox,30,300,160,150,19,Gruppe,Doc,CATEGORY,,,0");
}

TEST_F(LayoutDesignerTest, CancelLeavesTheFileAsItWasAndTheControlsInTheirPlaces)
{
    design(kSection);
    // Moves the button and the edit and deletes the label so that Cancel has changes to undo.
    drag(button, {40, 12}, {-40, 20});
    drag(element("VxLayCompo_10_1"), {60, 10}, {40, 40});
    designer->Select(element("VxLayCompo_1_1"));
    designer->BtnDeleteClick();
    // "No": the designer stays.
    dialogs.queueButton(Dialogs::No);
    designer->BtnCancelClick();
    EXPECT_TRUE(designer->isVisible());
    dialogs.queueButton(Dialogs::Yes);
    designer->BtnCancelClick();
    EXPECT_EQ(dialogs.messages().last(), "Möchten Sie das Fenster schließen ohne die Änderungen zu speichern?");
    EXPECT_FALSE(designer->isVisible());
    EXPECT_EQ(TestEnv::readFile(layoutFile), original);
    EXPECT_FALSE(QFile::exists(VxLayout::BackupFileName(layoutFile)));
    // Cancel puts the fixed button back at its old place and leaves the layout file and its backup
    // untouched.
    EXPECT_EQ(button->geometry(), QRect(504, 6, 90, 25));
    ASSERT_NE(element("VxLayCompo_10_1"), nullptr);
    EXPECT_EQ(element("VxLayCompo_10_1")->geometry(), QRect(12, 8, 150, 21));
    EXPECT_NE(element("VxLayCompo_1_1"), nullptr);
    EXPECT_EQ(closed, 1);
}

TEST_F(LayoutDesignerTest, TheGridStepAndTheOptions)
{
    design(kSection);
    // A grid step that is not a number is refused with a message, and the previous step 4 is shown
    // again.
    designer->ComboBoxStepToGrid->setEditText("zehn");
    designer->ComboBoxStepToGridChange();
    EXPECT_EQ(dialogs.messages(), QStringList{"Geben Sie bitte einen gültigen Wert für das Raster ein."});
    EXPECT_EQ(designer->GridStepValue(), 4);
    EXPECT_EQ(designer->ComboBoxStepToGrid->currentText(), "4");
    designer->ComboBoxStepToGrid->setEditText("10");
    designer->ComboBoxStepToGridChange();
    QWidget* edit = element("VxLayCompo_10_1");
    // With step 10 both coordinates land on 21 and snap down to 20: 12+9 for left and 8+13 for
    // top.
    drag(edit, {60, 10}, {9, 13});
    EXPECT_EQ(edit->pos(), QPoint(20, 20));

    // Labels size themselves to their text; their size is not typed then.
    EXPECT_FALSE(designer->MPopupOptAutoSize->isChecked());
    designer->MPopupOptAutoSize->trigger();
    QWidget* label = element("VxLayCompo_1_1");
    designer->Select(label);
    // With auto-size on, the label's width is not typed, so the input is disabled. The transparent
    // box reflects the 1 in the label's last column.
    EXPECT_FALSE(designer->EditWidth->isEnabled());
    EXPECT_TRUE(designer->CBTransparent->isEnabled());
    EXPECT_TRUE(designer->CBTransparent->isChecked());
    // Unsorted, the list shows the record's fields in their order.
    designer->MPopupOptSortCBFields->trigger();
    EXPECT_EQ(designer->ComboBoxDBField->itemText(0), core->dm().AdoQueryDoc.fields().front().name);
    ASSERT_TRUE(designer->BtnOkClick());
    EXPECT_EQ(saved().value("Options", "LabelAutoSize"), "1");
}
