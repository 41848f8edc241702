/*
 * Builds layout areas from INI-style layout text with LoadLayoutArea, and checks the widgets it
 * creates, moves, binds, fills and wires up. An area's section is named after its window's object
 * name and its own object name, joined with a dot. In that section, a VxLayCompo_<type>_<n> key
 * may become one new element, while a key naming an existing control only moves that control.
 * Coordinates are scaled from the designed pixels per inch to the context's ScreenPixelsPerInch.
 * The fixture's TVxLayoutContext supplies the field definitions, the document query, the user and
 * choice lists, stored search values and the handlers that search-panel elements are connected to.
 */
#include "properties/LayoutBuilder.h"
#include "PropertiesFixture.h"
#include "common/ShippedTexts.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "properties/DBFields.h"
#include "properties/LayoutControls.h"
#include "properties/LayoutModel.h"
#include "settings/ProgramLanguage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// The main window and the properties dialog as far as the layout needs them.
struct Forms
{
    // The object names match the layout sections FormMain.PanelSearchFields,
    // FormDBEdit.PanelMainFields and FormDBEdit.TabShOther.
    Forms()
    {
        main.setObjectName(QStringLiteral("FormMain"));
        search = new QWidget(&main);
        search->setObjectName(QStringLiteral("PanelSearchFields"));
        search->setGeometry(0, 0, 800, 170);
        // BtnSearch is one of the form's own controls: layout lines may move it but never rebuild
        // it.
        auto* button = new QPushButton(QStringLiteral("&Suchen"), search);
        button->setObjectName(QStringLiteral("BtnSearch"));
        main.resize(800, 600);

        dialog.setObjectName(QStringLiteral("FormDBEdit"));
        mainFields = new QWidget(&dialog);
        mainFields->setObjectName(QStringLiteral("PanelMainFields"));
        mainFields->setGeometry(0, 0, 500, 150);
        auto* options = new QPushButton(QStringLiteral("Dokumentzuordnung"), mainFields);
        options->setObjectName(QStringLiteral("BtnOptItems"));
        // A small starting geometry makes the move to the layout's position visible in the checks.
        options->setGeometry(1, 1, 10, 10);
        auto* pages = new QTabWidget(&dialog);
        pages->setGeometry(0, 150, 500, 300);
        // addTab reparents this page into the tab widget, so its direct parent is not the dialog.
        // Its section still begins with the dialog's name FormDBEdit.
        other = new QWidget;
        other->setObjectName(QStringLiteral("TabShOther"));
        pages->addTab(other, QStringLiteral("Weitere"));
        dialog.resize(500, 450);
    }
    QWidget main;
    QWidget* search;
    QWidget dialog;
    QWidget* mainFields;
    QWidget* other;
};

class LayoutBuilderTest : public PropertiesFixture
{
protected:
    void SetUp() override
    {
        PropertiesFixture::SetUp();
        openArchive();
        fields = std::make_unique<TVxDBFields>(*dm);
        fields->LoadFromArchive(dm->AdoConnectDoc);
        // Choice lists are separated by CRLF, and the trailing CRLF adds no item, so CATEGORY
        // yields exactly two entries.
        choiceLists.insert(QStringLiteral("CATEGORY"), QStringLiteral("Brief\r\nRechnung\r\n"));
        choiceLists.insert(QStringLiteral("PROJECT"), QStringLiteral("Kunden\r\nKunden\\Müller\r\nIntern\r\n"));
        context.Fields = fields.get();
        context.DocSource = &dm->AdoQueryDoc;
        context.DropDownCount = 5;
        context.UserList = {QStringLiteral("anna"), QStringLiteral("bert")};
        // A field without a list yields nullopt, which is distinct from a list that exists but is
        // empty.
        context.ChoiceList = [this](const QString& field) -> std::optional<QString> {
            if (!choiceLists.contains(field))
                return std::nullopt;
            return choiceLists.value(field);
        };
        context.LayoutsFolder = dm->LayoutsFolder();
        // A screen of 96 pixels per inch means layouts designed at 96 are placed unscaled, and
        // those designed at 100 shrink by 0.96.
        context.ScreenPixelsPerInch = 96;
    }

    IniFile layout(const QString& text)
    {
        IniFile file;
        file.parse(text);
        return file;
    }

    template <typename T>
    T* element(QWidget* area, const char* name)
    {
        // findChild searches all descendants. It returns nullptr when no object has the name, or
        // when the object with that name is not a T.
        return area->findChild<T*>(QLatin1String(name));
    }

    std::unique_ptr<TVxDBFields> fields;
    QHash<QString, QString> choiceLists;
    TVxLayoutContext context;
};

TEST_F(LayoutBuilderTest, SearchPanelBuildsEveryInputKind)
{
    Forms forms;
    const IniFile file
        = layout(QStringLiteral("[FormMain.PanelSearchFields]\n"
                                "VxLayCompo_1_1=TLabel,1,100,10,80,13,Alt,Doc,PROJECT,,,1\n"
                                "VxLayCompo_10_1=TEdit,10,100,30,150,21,Name,Doc,NAME,,,0\n"
                                "VxLayCompo_20_1=TMemo,20,0,0,100,40,Notiz,Doc,NOTES,,,0\n"
                                "VxLayCompo_30_1=TComboBox,30,0,0,100,21,Gruppe,Doc,CATEGORY,,,0\n"
                                "VxLayCompo_31_1=TComboBox,31,0,0,100,21,Besitzer,Doc,USERNAME,,,0\n"
                                "VxLayCompo_40_1=TDBLookupComboBox,40,0,0,100,21,Typ,Doc,APPLNAME,APPL,APPLNAME,0\n"
                                "VxLayCompo_50_1=TTreeComboBox,50,0,0,100,21,Projekt,Doc,PROJECT,,,0\n"
                                "VxLayCompo_51_1=TTreeComboBox,51,0,0,100,21,Status,Doc,STATE,,,0\n"
                                "VxLayCompo_70_1=TCheckBox,70,0,0,100,17,Besitzer,Doc,USERNAME,,,0\n"
                                "VxLayCompo_70_2=TCheckBox,70,0,0,100,17,Favorit,Doc,FAVORITE,,,0\n"
                                "VxLayCompo_80_1=TImage,80,0,0,100,17,Bild,Doc,NAME,,,0\n"
                                "VxLayCompo_90_1=TDateTimePicker,90,0,0,100,21,Erstellt,Doc,CREATEDATE,,,0\n"
                                "VxLayCompo_91_1=TDateTimePicker,91,0,0,100,21,Bearbeitet,Doc,EDITDATE,,,0\n"
                                "VxLayCompo_180_1=TDBImage,180,0,0,100,21,Bild,Doc,NAME,,,0\n"
                                "VxLayCompo_501_1=TLabel,501,0,60,100,13,\"Frei, mit Komma\",,,,,0\n"
                                "VxLayCompo_520_1=TBevel,520,0,0,100,50,,,,0\n"
                                "VxLayCompo_524_1=TBevel,524,0,0,100,50,,,,0\n"
                                "VxLayCompo_540_1=TGroupBox,540,0,0,100,50,Gruppe,,,,,0\n"
                                "VxLayCompo_777_1=TSomething,777,0,0,100,50,x,,,,,0\n"
                                "VxLayCompo_0_1=(default),0,0,0,100,50\n"
                                "BtnSearch=(default),0,500,100,90,25,ignored,Doc,NAME,,,0\n"));
    // The whole search section is built into the panel in one call.
    LoadLayoutArea(file, forms.search, context);

    struct Expected
    {
        const char* name;
        const char* className;
    };
    // These 16 lines are expected to build; each entry names the element and the Qt class it must
    // be.
    const Expected built[] = {{"VxLayCompo_1_1", "QLabel"}, {"VxLayCompo_10_1", "QLineEdit"},
        {"VxLayCompo_20_1", "QPlainTextEdit"}, {"VxLayCompo_30_1", "QComboBox"}, {"VxLayCompo_31_1", "QComboBox"},
        {"VxLayCompo_40_1", "QComboBox"}, {"VxLayCompo_50_1", "TVxTreeComboBox"},
        {"VxLayCompo_51_1", "TVxTreeComboBox"}, {"VxLayCompo_70_1", "QCheckBox"}, {"VxLayCompo_70_2", "QCheckBox"},
        {"VxLayCompo_90_1", "TVxDateTimePicker"}, {"VxLayCompo_91_1", "TVxDateTimePicker"},
        {"VxLayCompo_501_1", "QLabel"}, {"VxLayCompo_520_1", "TVxBevel"}, {"VxLayCompo_524_1", "TVxBevel"},
        {"VxLayCompo_540_1", "QGroupBox"}};
    for (const Expected& e : built) {
        QWidget* w = element<QWidget>(forms.search, e.name);
        ASSERT_NE(w, nullptr) << e.name;
        EXPECT_STREQ(w->metaObject()->className(), e.className) << e.name;
        // The element type is the number between the first two underscores of its name; for
        // example, VxLayCompo_30_1 gives 30.
        EXPECT_EQ(ElementType(w), QString::fromLatin1(e.name).section('_', 1, 1).toInt()) << e.name;
        // Hints are kept apart from tooltips, so no built element shows a tooltip.
        EXPECT_TRUE(w->toolTip().isEmpty());
    }
    // Neither the TImage 80 nor the TDBImage 180 lines build anything, nor does the unknown type
    // 777 or the (default) line of type 0.
    for (const char* none : {"VxLayCompo_80_1", "VxLayCompo_180_1", "VxLayCompo_777_1", "VxLayCompo_0_1"})
        EXPECT_EQ(element<QWidget>(forms.search, none), nullptr) << none;
    // The area holds exactly the elements listed above and nothing else.
    EXPECT_EQ(LayoutElements(forms.search).size(), qsizetype(std::size(built)));

    // Scaled from the default of 100 pixels per inch; the label takes the definition's caption.
    auto* label = element<QLabel>(forms.search, "VxLayCompo_1_1");
    // From 100 to 96 pixels per inch, 100,10,80,13 becomes 96, 10 (9.6 rounded), 77 (76.8 rounded)
    // and 12 (12.48 rounded).
    EXPECT_EQ(label->geometry(), QRect(96, 10, 77, 12));
    EXPECT_EQ(label->text(), QStringLiteral("Projekt"));
    EXPECT_FALSE(label->autoFillBackground());

    auto* name = element<QLineEdit>(forms.search, "VxLayCompo_10_1");
    // A search element's hint is the field name, a '|', then "Suche nach " and the field caption.
    EXPECT_EQ(ElementHint(name), QStringLiteral("NAME|Suche nach Name"));
    EXPECT_EQ(ElementField(name), QStringLiteral("NAME"));
    // The quoted caption keeps its comma, and a free label's hint is that caption alone.
    EXPECT_EQ(ElementHint(element<QWidget>(forms.search, "VxLayCompo_501_1")), QStringLiteral("Frei, mit Komma"));

    auto* category = element<QComboBox>(forms.search, "VxLayCompo_30_1");
    // Type 30 is an editable box filled from the CATEGORY choice list. It shows at most the
    // context's five items at once.
    EXPECT_TRUE(category->isEditable());
    EXPECT_EQ(category->count(), 2);
    EXPECT_EQ(category->maxVisibleItems(), 5);
    auto* owner = element<QComboBox>(forms.search, "VxLayCompo_31_1");
    // Type 31 is not editable, and for USERNAME it lists the context's users in order.
    EXPECT_FALSE(owner->isEditable());
    EXPECT_EQ(owner->itemText(1), QStringLiteral("bert"));
    auto* project = element<TVxTreeComboBox>(forms.search, "VxLayCompo_50_1");
    EXPECT_FALSE(project->IsListOnly());
    // Tree items come back sorted: the list Kunden, Kunden\Müller, Intern gives Intern, Kunden,
    // Kunden\Müller.
    EXPECT_EQ(project->TreeItems(), (QStringList{"Intern", "Kunden", "Kunden\\Müller"}));
    // Type 51 differs from 50 only in being list-only, even without a choice list for STATE.
    EXPECT_TRUE(element<TVxTreeComboBox>(forms.search, "VxLayCompo_51_1")->IsListOnly());

    // Both check boxes show texts that come from their fields, not the layout's captions Besitzer
    // and Favorit.
    EXPECT_EQ(element<QCheckBox>(forms.search, "VxLayCompo_70_1")->text(), QStringLiteral("Private Suche"));
    EXPECT_EQ(element<QCheckBox>(forms.search, "VxLayCompo_70_2")->text(), QStringLiteral("Nur Favoriten"));
    auto* created = element<TVxDateTimePicker>(forms.search, "VxLayCompo_90_1");
    // A date picker starts unchecked, as a date-only picker.
    EXPECT_FALSE(created->IsChecked());
    EXPECT_EQ(created->PickerKind(), TVxDateTimePicker::Kind::Date);
    EXPECT_EQ(element<QGroupBox>(forms.search, "VxLayCompo_540_1")->title(), QStringLiteral("Gruppe"));

    // The form's own button only moves.
    auto* button = forms.search->findChild<QPushButton*>(QStringLiteral("BtnSearch"));
    // The button moves and scales like an element: 500,100,90,25 becomes 480,96,86 (86.4 rounded)
    // and 24.
    EXPECT_EQ(button->geometry(), QRect(480, 96, 86, 24));
    // The button keeps its own text and gets no hint, although the line names a caption and a
    // field.
    EXPECT_EQ(button->text(), QStringLiteral("&Suchen"));
    EXPECT_TRUE(ElementHint(button).isEmpty());

    // Freeing takes the elements and leaves the form's controls.
    FreeLayoutElements(&forms.main);
    // Freeing is called on the window, and it also empties the panel below it.
    EXPECT_TRUE(LayoutElements(forms.search).isEmpty());
    EXPECT_NE(forms.search->findChild<QPushButton*>(QStringLiteral("BtnSearch")), nullptr);
}

TEST_F(LayoutBuilderTest, BadLinesAreSkippedOrBuiltWithDefaults)
{
    Forms forms;
    // A designed density of 96 on a 96 screen means coordinates are placed as written.
    const IniFile file = layout(QStringLiteral("[DesignedPixelsPerInch]\nFormMain.PanelSearchFields=96\n"
                                               "[FormMain.PanelSearchFields]\n"
                                               "VxLayCompo_10_1=TEdit,10,5,6,70,21\n"
                                               "VxLayCompo_10_2=TEdit,abc,5,6,70,21,\"never closed, Doc,NAME\n"
                                               "VxLayCompo_10_3=TEdit,10,x,y,z,w,Name,Doc,NAME,,,0,more,fields,here\n"
                                               "VxLayCompo_10_4=\n"
                                               "das ist keine Zeile\n"
                                               "VxLayCompo_550_1=TImage,550,0,0,10,10,/no/such/picture.png,,,,,1\n"
                                               "VxLayCompo_550_2=TImage,550,0,0,10,10,/no/such/logo.png,,,,,1\n"
                                               "VxLayCompo_550_3=TImage,550,0,0,10,10,notapicture.png,,,,,1\n"
                                               "VxLayCompo_10_5=TEdit,10,1,2,3,4,Gone,Doc,GONE,,,0\n"
                                               "VxLayCompo_70_1=TCheckBox,70,1,2,3,4,Besitzer,Doc,USERNAME,,,0\n"));
    QImage logo(16, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(TestEnv::makeFolder("common/Layouts") + "logo.png"));
    TestEnv::writeFile("common/Layouts/notapicture.png", "no image");
    context.RecordFields = QStringList{"NAME", "PROJECT"}; // USERNAME is missing too

    LoadLayoutArea(file, forms.search, context);

    auto* six = element<QLineEdit>(forms.search, "VxLayCompo_10_1");
    ASSERT_NE(six, nullptr);
    // A line with only type and geometry still builds, enabled and unscaled.
    EXPECT_EQ(six->geometry(), QRect(5, 6, 70, 21));
    EXPECT_TRUE(six->isEnabled());
    // With no field and no caption, the hint degenerates to "|Suche nach ".
    EXPECT_EQ(ElementHint(six), QStringLiteral("|Suche nach "));
    // A type that is not a number reads as a free label.
    auto* open = element<QLabel>(forms.search, "VxLayCompo_10_2");
    ASSERT_NE(open, nullptr);
    // The unterminated quote takes the rest of the line, commas included, as the caption.
    EXPECT_EQ(open->text(), QStringLiteral("never closed, Doc,NAME"));
    auto* words = element<QLineEdit>(forms.search, "VxLayCompo_10_3");
    ASSERT_NE(words, nullptr);
    // Non-numeric coordinates read as 0, and fields beyond the expected ones are ignored.
    EXPECT_EQ(words->geometry().topLeft(), QPoint(0, 0));
    // An empty value builds nothing.
    EXPECT_EQ(element<QWidget>(forms.search, "VxLayCompo_10_4"), nullptr);

    // A missing picture file and a file that is not an image both build nothing.
    EXPECT_EQ(element<QWidget>(forms.search, "VxLayCompo_550_1"), nullptr);
    EXPECT_EQ(element<QWidget>(forms.search, "VxLayCompo_550_3"), nullptr);
    auto* picture = element<QLabel>(forms.search, "VxLayCompo_550_2");
    ASSERT_NE(picture, nullptr);
    // The picture label takes the image's own size, not the 10 by 10 of its line.
    EXPECT_EQ(picture->size(), QSize(16, 8));
    // A relative picture name is looked up in the layouts folder, and its hint is the resolved
    // path.
    EXPECT_EQ(ElementHint(picture), dm->LayoutsFolder() + "logo.png");
    EXPECT_EQ(forms.search->children().indexOf(picture), 0); // behind everything

    auto* gone = element<QLineEdit>(forms.search, "VxLayCompo_10_5");
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(gone->isEnabled());
    // A field missing from RecordFields gives a disabled element whose hint names the missing
    // field.
    EXPECT_EQ(ElementHint(gone), QStringLiteral("Das Datenbankfeld \"GONE\" wurde nicht gefunden."));
    auto* mine = element<QCheckBox>(forms.search, "VxLayCompo_70_1");
    EXPECT_EQ(mine->text(), QStringLiteral("Private Suche"));
    // The USERNAME check box keeps its field text but is disabled, because USERNAME is not among
    // RecordFields either.
    EXPECT_FALSE(mine->isEnabled());
}

TEST_F(LayoutBuilderTest, AreaNamesWithOddCharactersFindTheirSection)
{
    QWidget form;
    form.setObjectName(QStringLiteral("Form Ä"));
    auto* area = new QWidget(&form);
    area->setObjectName(QStringLiteral("Panel;#=]x"));
    // The section name holds ';', '#', '=', ']' and a non-ASCII letter. It is written with toText
    // and parsed again, so the round trip must keep it whole for LoadLayoutArea to find the
    // section.
    IniFile file;
    file.setValue(QStringLiteral("Form Ä.Panel;#=]x"), QStringLiteral("VxLayCompo_501_1"),
        QStringLiteral("TLabel,501,1,2,30,13,Hallo,,,,,0"));
    const IniFile reread = layout(file.toText());
    LoadLayoutArea(reread, area, context);
    auto* label = element<QLabel>(area, "VxLayCompo_501_1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Hallo"));
}

TEST_F(LayoutBuilderTest, StoredSearchValuesAndEventsReachTheSearchPanel)
{
    // Stored search values are read from a registry kept in a file in the test's home folder.
    Registry user(TestEnv::home() + QStringLiteral("user.ini"));
    const QString key = StoredSearchValuesKey();
    // The key is the fixed registry path below which the search panel's values are kept.
    EXPECT_EQ(key, QStringLiteral("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Edit.Text\\Main\\SearchFields"));
    user.writeString(key, "NAME", "Brief");
    user.writeString(key, "CATEGORY", "Rechnung");
    user.writeString(key, "PROJECT", "Kunden\\Müller");
    user.writeString(key, "USERNAME", "T");
    user.writeString(key, "FAVORITE", "0");
    // A numeric value, with its separate ".Checked" flag, is read back as a checked date.
    user.writeString(key, "CREATEDATE", "38124.5");
    user.writeBool(key, "CREATEDATE.Checked", true);
    // A value that is no date leaves the picker unchecked.
    user.writeString(key, "EDITDATE", "kein Datum");
    // GONE has no definition, so its stored value must never reach its element.
    user.writeString(key, "GONE", "darf nicht erscheinen");
    context.StoredValues = &user;
    QStringList changes;
    QStringList exits;
    QWidget* projectControl = nullptr;
    context.SearchFieldChange = [&](QWidget* w) { changes << ElementField(w); };
    context.SearchFieldExit = [&](QWidget* w) { exits << ElementField(w); };
    // The handler is given the project tree combo once it is built.
    context.ProjectFieldControl = [&](QWidget* w) { projectControl = w; };
    // Locals are destroyed in reverse order, so forms goes before changes and exits, and any
    // handler fired while its widgets are torn down still writes to live lists.
    Forms forms; // goes before the lists its handlers write to

    const IniFile file = layout(QStringLiteral("[FormMain.PanelSearchFields]\n"
                                               "VxLayCompo_1_1=TLabel,1,0,0,80,13,Projekt,Doc,PROJECT,,,1\n"
                                               "VxLayCompo_10_1=TEdit,10,0,0,150,21,Name,Doc,NAME,,,0\n"
                                               "VxLayCompo_30_1=TComboBox,30,0,0,100,21,Gruppe,Doc,CATEGORY,,,0\n"
                                               "VxLayCompo_50_1=TTreeComboBox,50,0,0,100,21,Projekt,Doc,PROJECT,,,0\n"
                                               "VxLayCompo_70_1=TCheckBox,70,0,0,100,17,x,Doc,USERNAME,,,0\n"
                                               "VxLayCompo_70_2=TCheckBox,70,0,0,100,17,x,Doc,FAVORITE,,,0\n"
                                               "VxLayCompo_90_1=TDateTimePicker,90,0,0,100,21,x,Doc,CREATEDATE,,,0\n"
                                               "VxLayCompo_91_1=TDateTimePicker,91,0,0,100,21,x,Doc,EDITDATE,,,0\n"
                                               "VxLayCompo_10_2=TEdit,10,0,0,150,21,Weg,Doc,GONE,,,0\n"));
    LoadLayoutArea(file, forms.search, context);
    // Filling elements from stored values fires no change handler.
    EXPECT_TRUE(changes.isEmpty()); // restoring is no change

    auto* name = element<QLineEdit>(forms.search, "VxLayCompo_10_1");
    EXPECT_EQ(name->text(), QStringLiteral("Brief"));
    auto* category = element<QComboBox>(forms.search, "VxLayCompo_30_1");
    EXPECT_EQ(category->currentText(), QStringLiteral("Rechnung"));
    // The cursor ends after the restored text: 8 is the length of "Rechnung".
    EXPECT_EQ(category->lineEdit()->cursorPosition(), 8);
    auto* project = element<TVxTreeComboBox>(forms.search, "VxLayCompo_50_1");
    EXPECT_EQ(project->currentText(), QStringLiteral("Kunden\\Müller"));
    EXPECT_EQ(projectControl, project);
    // "T" checks the USERNAME box and "0" leaves FAVORITE unchecked.
    EXPECT_TRUE(element<QCheckBox>(forms.search, "VxLayCompo_70_1")->isChecked());
    EXPECT_FALSE(element<QCheckBox>(forms.search, "VxLayCompo_70_2")->isChecked());
    auto* created = element<TVxDateTimePicker>(forms.search, "VxLayCompo_90_1");
    EXPECT_TRUE(created->IsChecked());
    EXPECT_EQ(created->DateTime().date(), QDate(2004, 5, 17));
    auto* edited = element<TVxDateTimePicker>(forms.search, "VxLayCompo_91_1");
    // The unreadable date leaves the picker unchecked and showing the current date.
    EXPECT_FALSE(edited->IsChecked());
    EXPECT_EQ(edited->DateTime().date(), QDate::currentDate());
    EXPECT_TRUE(element<QLineEdit>(forms.search, "VxLayCompo_10_2")->text().isEmpty());

    // Changes and leaving a field go to the panel's handlers; the missing field is not connected.
    forms.main.show();
    name->setFocus();
    QApplication::processEvents();
    // Setting the text from code after loading counts as a change, unlike the restore during
    // loading.
    name->setText(QStringLiteral("Rechnung"));
    element<QCheckBox>(forms.search, "VxLayCompo_70_2")->click();
    created->SetChecked(false);
    element<QLineEdit>(forms.search, "VxLayCompo_10_2")->setText(QStringLiteral("x"));
    category->setFocus();
    QApplication::processEvents();
    // Changes arrive in the order made. The USERNAME box was not touched, and the GONE element is
    // not connected, so neither appears.
    EXPECT_EQ(changes, (QStringList{"NAME", "FAVORITE", "CREATEDATE"}));
    // Only NAME lost focus, when focus moved to the category box.
    EXPECT_EQ(exits, QStringList{"NAME"});
}

TEST_F(LayoutBuilderTest, PropertiesDialogElementsAreBoundToTheRecord)
{
    // Record 7 is inserted, and the query is closed and opened so that it contains the new row.
    dm->AdoConnectDoc.execute(QStringLiteral(
        "INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, CATEGORY, PROJECT, FAVORITE, DOCNO) VALUES (7, '.txt', "
        "'Brief', 'Rechnung', 'Kunden\\Müller', 'T', 'A-7')"));
    dm->AdoQueryDoc.close();
    dm->AdoQueryDoc.open();
    Forms forms;
    const IniFile file
        = layout(QStringLiteral("[FormDBEdit.PanelMainFields]\n"
                                "Color=clWhite\n"
                                "BtnOptItems=(default),0,300,5,120,25,whatever,,,,,0\n"
                                "VxLayCompo_1_1=TLabel,1,5,5,80,13,Alt,Doc,NAME,,,0\n"
                                "VxLayCompo_110_1=TDBEdit,110,100,5,200,21,Name,Doc,NAME,,,0\n"
                                "VxLayCompo_101_1=TDBText,101,100,30,50,13,,Doc,DOCID,,,1\n"
                                "VxLayCompo_130_1=TDBComboBox,130,100,60,150,21,Gruppe,Doc,CATEGORY,,,0\n"
                                "VxLayCompo_150_1=TDBTreeComboBox,150,100,90,150,21,Projekt,Doc,PROJECT,,,0\n"
                                "VxLayCompo_170_1=TDBCheckBox,170,100,120,150,17,Alt,Doc,FAVORITE,,,0\n"
                                "VxLayCompo_120_1=TDBMemo,120,0,0,150,40,Notiz,Doc,NOTES,,,0\n"
                                "VxLayCompo_190_1=TDBDateTimePicker,190,0,0,100,21,Erstellt,Doc,CREATEDATE,,,0\n"
                                "VxLayCompo_141_1=TDBLookUpComboBox,141,0,0,100,21,Typ,Doc,APPLNAME,APPL,APPLNAME,0\n"
                                "VxLayCompo_140_1=TDBLookUpComboBox,140,0,0,100,21,Typ,Doc,APPLNAME,Doc,APPLNAME,0\n"
                                "VxLayCompo_110_2=TDBEdit,110,0,0,100,21,Nr,Other,DOCNO,,,0\n"
                                "[FormDBEdit.TabShOther]\n"
                                "Color=clRed\n"
                                "VxLayCompo_110_3=TDBEdit,110,10,10,100,21,Nummer,Doc,DOCNO,,,0\n"));
    LoadLayoutArea(file, forms.mainFields, context);
    LoadLayoutArea(file, forms.other, context);

    // The section's Color paints the panel, but the same key is not applied to a tab page.
    EXPECT_EQ(forms.mainFields->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_NE(forms.other->palette().color(QPalette::Window), QColor(Qt::red)); // a page is no panel
    auto* options = forms.mainFields->findChild<QPushButton*>(QStringLiteral("BtnOptItems"));
    // The dialog's own button is moved and scaled: 300,5,120,25 becomes 288,5 (4.8 rounded),115
    // (115.2 rounded),24.
    EXPECT_EQ(options->geometry(), QRect(288, 5, 115, 24));
    EXPECT_EQ(options->text(), QStringLiteral("Dokumentzuordnung"));

    // The label shows the NAME field's caption instead of the layout's "Alt".
    EXPECT_EQ(element<QLabel>(forms.mainFields, "VxLayCompo_1_1")->text(), QStringLiteral("Name"));
    auto* name = element<QLineEdit>(forms.mainFields, "VxLayCompo_110_1");
    EXPECT_EQ(name->text(), QStringLiteral("Brief"));
    // In the dialog, a bound element's hint reads "Datenfeld" plus the caption, after the field
    // name and '|'.
    EXPECT_EQ(ElementHint(name), QStringLiteral("NAME|Datenfeld Name"));
    // The text element shows the record's DOCID as text.
    EXPECT_EQ(element<QLabel>(forms.mainFields, "VxLayCompo_101_1")->text(), QStringLiteral("7"));
    EXPECT_EQ(element<QComboBox>(forms.mainFields, "VxLayCompo_130_1")->currentText(), QStringLiteral("Rechnung"));
    EXPECT_EQ(element<TVxTreeComboBox>(forms.mainFields, "VxLayCompo_150_1")->currentText(),
        QStringLiteral("Kunden\\Müller"));
    auto* favourite = element<QCheckBox>(forms.mainFields, "VxLayCompo_170_1");
    EXPECT_TRUE(favourite->isChecked());
    EXPECT_EQ(favourite->text(), QStringLiteral("Favorit"));
    // A lookup whose source is not a known data source gets no items.
    EXPECT_TRUE(element<QComboBox>(forms.mainFields, "VxLayCompo_141_1")->count() == 0); // "APPL" is no source
    // With Doc as its source, the lookup lists the query's APPLNAME values, here ".txt".
    EXPECT_EQ(element<QComboBox>(forms.mainFields, "VxLayCompo_140_1")->itemText(0), QStringLiteral(".txt"));
    // An element bound to an unknown source stays empty.
    EXPECT_TRUE(element<QLineEdit>(forms.mainFields, "VxLayCompo_110_2")->text().isEmpty()); // unknown source
    // Elements on the other page are bound to the same record.
    EXPECT_EQ(element<QLineEdit>(forms.other, "VxLayCompo_110_3")->text(), QStringLiteral("A-7"));

    // A change by the user reaches the record being edited.
    dm->AdoQueryDoc.edit();
    name->setText(QStringLiteral("Brief an Müller"));
    // QLineEdit::setText does not emit textEdited, so the signal a user's typing would send is
    // emitted by hand.
    Q_EMIT name->textEdited(name->text());
    // A check box change reaches the record without any extra signal, and is stored as "F".
    favourite->setChecked(false);
    dm->AdoQueryDoc.post();
    EXPECT_EQ(dm->AdoConnectDoc.scalar("SELECT NAME FROM DOCUMENT WHERE DOCID=7").toString(),
        QStringLiteral("Brief an Müller"));
    EXPECT_EQ(dm->AdoConnectDoc.scalar("SELECT FAVORITE FROM DOCUMENT WHERE DOCID=7").toString(), QStringLiteral("F"));

    // A value that does not fit the field is refused when the dialog writes the values.
    dm->AdoQueryDoc.edit();
    element<QLineEdit>(forms.mainFields, "VxLayCompo_190_1")->setText(QStringLiteral("kein Datum"));
    // The bound date element is reached as a line edit. Its text "kein Datum" cannot be converted,
    // so committing throws ConversionError.
    EXPECT_THROW(CommitBoundControls(forms.mainFields), ConversionError);
    dm->AdoQueryDoc.cancel();
    // After cancelling, refreshing reloads the elements from the record, which still holds the
    // text posted earlier.
    RefreshBoundControls(forms.mainFields);
    EXPECT_EQ(name->text(), QStringLiteral("Brief an Müller"));
}

TEST_F(LayoutBuilderTest, ShippedDefaultLayoutBuildsEveryLine)
{
    Forms forms;
    // default.lay also positions controls of the forms themselves, so controls with those names
    // are created for the lines to find.
    for (const char* name : {"CoBoxApplication", "BtnLockSearch", "EditFTI"}) {
        auto* control = new QLineEdit(forms.search);
        control->setObjectName(QLatin1String(name));
    }
    auto* fti = new QLabel(QStringLiteral("Im Index"), forms.search);
    fti->setObjectName(QStringLiteral("LabelFTI"));
    for (const char* name : {"FieldCaptionAppl", "CoBoxApplication", "CoBoxImageFormat"}) {
        auto* control = new QLabel(forms.mainFields);
        control->setObjectName(QLatin1String(name));
    }
    // This is the default layout from the program folder, read the same way the program reads it.
    const IniFile file = VxLayout::ReadLayoutFile(programFolder + QStringLiteral("default.lay"));
    LoadLayoutArea(file, forms.search, context);
    LoadLayoutArea(file, forms.mainFields, context);
    LoadLayoutArea(file, forms.other, context);

    // Collects a section's element keys in file order, leaving out lines for the forms' own
    // controls.
    auto elementKeys = [&](const QString& section) {
        QStringList keys;
        for (const QString& key : file.keys(section))
            if (IsLayoutElementName(key))
                keys << key;
        return keys;
    };
    // Names the area's built elements in their stored order, and expects each of them to be
    // enabled.
    auto builtNames = [](QWidget* area) {
        QStringList names;
        for (QWidget* w : LayoutElements(area)) {
            names << w->objectName();
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        }
        return names;
    };
    // The lists compare in order, so every element line builds, and LayoutElements returns the
    // elements in the file's order.
    EXPECT_EQ(builtNames(forms.search), elementKeys(VxLayout::kSearchFieldsSection));
    EXPECT_EQ(builtNames(forms.mainFields), elementKeys(VxLayout::kMainFieldsSection));
    EXPECT_EQ(builtNames(forms.other), elementKeys(VxLayout::kOtherFieldsSection));
    // Designed at 96 pixels per inch, placed unscaled; nothing leaves the 170 pixels of the panel.
    for (QWidget* w : LayoutElements(forms.search))
        EXPECT_LE(w->geometry().bottom(), 170) << w->objectName().toStdString();
    // The full-text label keeps the position the shipped layout gives it.
    EXPECT_EQ(forms.search->findChild<QLabel*>(QStringLiteral("LabelFTI"))->pos(), QPoint(504, 90));

    // Images of both windows are saved only when DOXAREL_GRAB_LAYOUT names a folder.
    if (qEnvironmentVariableIsSet("DOXAREL_GRAB_LAYOUT")) {
        forms.main.grab().save(qEnvironmentVariable("DOXAREL_GRAB_LAYOUT") + "/search.png");
        forms.dialog.grab().save(qEnvironmentVariable("DOXAREL_GRAB_LAYOUT") + "/dialog.png");
    }
}

TEST_F(LayoutBuilderTest, FormSizeAndLabelAutoSize)
{
    Forms forms;
    IniFile file = layout(QStringLiteral("[Options]\nLabelAutoSize=1\n[DesignedPixelsPerInch]\nFormDBEdit=120\n"
                                         "[FormDBEdit]\nWidth=600\nHeight=-5\n"
                                         "[FormDBEdit.PanelMainFields]\n"
                                         "VxLayCompo_501_1=TLabel,501,10,10,5,5,\"Ein langer Text\",,,,,0\n"));
    // Designed at 120 and shown at 96, Width=600 gives 480. The negative height is not applied, so
    // the height stays 450.
    EXPECT_TRUE(ApplyFormSize(file, &forms.dialog, 96));
    EXPECT_EQ(forms.dialog.size(), QSize(480, 450));
    // The file has no [FormMain] section, so the main window's size is not applied and the call
    // returns false.
    EXPECT_FALSE(ApplyFormSize(file, &forms.main, 96));
    LoadLayoutArea(file, forms.mainFields, context);
    auto* label = element<QLabel>(forms.mainFields, "VxLayCompo_501_1");
    // With LabelAutoSize=1 the label grows beyond the 5 pixels of its line, and it fills its
    // background.
    EXPECT_GT(label->width(), 5);
    EXPECT_TRUE(label->autoFillBackground());
}

TEST(LayoutColour, NamesNumbersAndSystemColours)
{
    const QPalette palette = QApplication::palette();
    struct Case
    {
        const char* text;
        std::optional<QColor> colour;
    };
    // Colour names ignore case, and system colour names map to palette roles. "$" hex numbers put
    // red in the lowest byte, so $000000FF is red and $00FF0000 is blue; decimal 255 is also red,
    // and '#' takes HTML order. Unknown names, an unmatched "$" value and the empty text give no
    // colour.
    const Case cases[] = {
        {"clWhite", QColor(255, 255, 255)},
        {"clMaroon", QColor(128, 0, 0)},
        {"clbtnface", palette.color(QPalette::Button)},
        {"clWindow", palette.color(QPalette::Base)},
        {"$000000FF", QColor(255, 0, 0)},
        {"$00FF0000", QColor(0, 0, 255)},
        {"255", QColor(255, 0, 0)},
        {"#00ff00", QColor(0, 255, 0)},
        {"$8000000F", palette.color(QPalette::Button)},
        {"-16777201", palette.color(QPalette::Button)},
        {"clNoSuchColour", std::nullopt},
        {"$12345678", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLayoutColour(QLatin1String(c.text)), c.colour) << c.text;
}

} // namespace

TEST_F(LayoutBuilderTest, LabelsAreAsWideAsTheirTexts)
{
    // A layout made for short texts: a label too narrow for its text, with a field right beside it
    // on its row and another field on the next row; and the fixed label of the full-text field.
    Forms forms;
    auto* fti = new QLabel(QStringLiteral("In the full-text index"), forms.search);
    fti->setObjectName(QStringLiteral("LabelFTI"));
    auto* ftiEdit = new QLineEdit(forms.search);
    ftiEdit->setObjectName(QStringLiteral("EditFTI"));
    // LabelFTI and EditFTI are lines for existing controls, while the three VxLayCompo lines build
    // a narrow label and two edits.
    const IniFile file
        = layout(QStringLiteral("[DesignedPixelsPerInch]\nFormMain.PanelSearchFields=96\n[FormMain.PanelSearchFields]\n"
                                "LabelFTI=(default),0,504,90,56,13,,,,,,0\n"
                                "EditFTI=(default),0,562,86,120,21,,,,,,0\n"
                                "VxLayCompo_501_1=TLabel,501,8,12,20,13,\"Ein langer Text\",,,,,1\n"
                                "VxLayCompo_10_1=TEdit,10,30,8,150,21,Name,Doc,NAME,,,0\n"
                                "VxLayCompo_10_2=TEdit,10,30,34,150,21,Name,Doc,NAME,,,0\n"));
    LoadLayoutArea(file, forms.search, context);
    auto* label = element<QLabel>(forms.search, "VxLayCompo_501_1");
    ASSERT_TRUE(label);
    // The label grows to at least its size hint and keeps its position.
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_GT(label->width(), 20);
    EXPECT_EQ(label->pos(), QPoint(8, 12));
    auto* beside = element<QLineEdit>(forms.search, "VxLayCompo_10_1");
    // The first edit spans rows 8 to 28 and overlaps the label's 12 to 24, so it counts as being
    // on the label's row and is pushed right of the grown label, keeping its y.
    EXPECT_GT(beside->x(), label->geometry().right()) << "moved right of the grown label";
    EXPECT_EQ(beside->y(), 8);
    // The second edit starts at 34, below the label, so it keeps its place.
    EXPECT_EQ(element<QLineEdit>(forms.search, "VxLayCompo_10_2")->pos(), QPoint(30, 34)) << "another row";
    EXPECT_GE(fti->width(), fti->sizeHint().width());
    EXPECT_EQ(fti->pos(), QPoint(504, 90));
    // The full-text edit is pushed right of its grown label but keeps its width of 120.
    EXPECT_GT(ftiEdit->x(), fti->geometry().right());
    EXPECT_EQ(ftiEdit->width(), 120);
}

TEST_F(LayoutBuilderTest, ShippedCaptionsAreShownInTheProgramsLanguage)
{
    // Every caption the default fields and the default layout bring is one of the shipped texts.
    for (const char* name : {"rsdfcdocid", "rsdfcapplname", "rsdfcnumber", "rsdfcname", "rsdfcproject", "rsdfccategory",
             "rsdfcstate", "rsdfcusername", "rsdfcusernamecb", "rsdfcmailfrom", "rsdfcmailattachico", "rsdfctemplate",
             "rsdfcfilename", "rsdfcfavorite", "rsdfcfavoritecb", "rsdfccreatedate", "rsdfceditdate", "rsdfcftiupdate",
             "rsdfclastremark", "rsdfcnotes"})
        EXPECT_TRUE(ShippedTexts::all().contains(TVxDBFields::BuiltInCaption(QLatin1String(name)))) << name;
    const IniFile shipped = VxLayout::ReadLayoutFile(programFolder + QStringLiteral("default.lay"));
    // Every non-empty caption on an element line of the default layout must be a shipped text too.
    for (const QString& section : shipped.sections()) {
        for (const QString& key : shipped.keys(section)) {
            if (!IsLayoutElementName(key))
                continue;
            TVxLayCompo compo;
            ParseLayoutLine(shipped.value(section, key), compo);
            if (!compo.Caption.isEmpty()) {
                EXPECT_TRUE(ShippedTexts::all().contains(compo.Caption)) << compo.Caption.toStdString();
            }
        }
    }

    // In English they are shown translated, and stored as they are; a caption of the user's stays.
    ProgramLanguage::Translators translators;
    // English translations are installed from the program folder; the test stops if they cannot be
    // loaded.
    ASSERT_TRUE(translators.install(*QCoreApplication::instance(), QStringLiteral("en"),
        ProgramLanguage::translationsFolder(TestEnv::programFolder())));
    Forms forms;
    const IniFile file
        = layout(QStringLiteral("[Options]\nMultiLanguage=0\n"
                                "[FormMain.PanelSearchFields]\n"
                                "VxLayCompo_1_1=TLabel,1,8,12,70,13,Projekt,Doc,PROJECT,,,1\n"
                                "VxLayCompo_1_2=TLabel,1,8,38,70,13,Kunde,Doc,NAME,,,1\n"
                                "VxLayCompo_70_1=TCheckBox,70,504,36,130,17,Favorit,Doc,FAVORITE,,,0\n"));
    LoadLayoutArea(file, forms.search, context);
    EXPECT_EQ(element<QLabel>(forms.search, "VxLayCompo_1_1")->text(), QStringLiteral("Project"));
    // "Kunde" is no shipped text, so the user's caption is shown unchanged.
    EXPECT_EQ(element<QLabel>(forms.search, "VxLayCompo_1_2")->text(), QStringLiteral("Kunde"));
    EXPECT_EQ(element<QCheckBox>(forms.search, "VxLayCompo_70_1")->text(), QStringLiteral("Favourites only"));
    // The definitions give the translated caption for display and keep the German one as stored.
    EXPECT_EQ(fields->ShownCaptionOf(QStringLiteral("PROJECT")), QStringLiteral("Project"));
    EXPECT_EQ(fields->CaptionOf(QStringLiteral("PROJECT")), QStringLiteral("Projekt")) << "as layouts store it";
    // Other fixed shipped texts are translated the same way.
    EXPECT_EQ(ShippedTexts::shown(ShippedTexts::kAllProjects), QStringLiteral("[all projects]"));
}
