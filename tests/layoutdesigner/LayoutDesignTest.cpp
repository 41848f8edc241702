/*
 * Tests the layout-design helpers as plain functions: hit zones along a control's edges and their
 * cursors, hit testing over nested control rectangles, grid snapping of dragged and typed bounds,
 * the lines the insert tools create, the save sort key, and the writing of one designed area into
 * an IniFile. The first six tests pass plain values and compare results. The fixture builds a data
 * module and field definitions so WriteDesignedArea can turn field names into captions and class
 * names. The last test copies a layout file to its backup name in the test home folder.
 */
#include "layoutdesigner/LayoutDesign.h"
#include "TestEnvironment.h"
#include "archive/DataMod.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "properties/DBFields.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace VxLayoutDesign;

TEST(LayoutDesignTest, TheZonesAreFiveWideBandsAlongTheEdges)
{
    const QRect bounds(10, 20, 100, 50); // x 10..109, y 20..69
    struct Case
    {
        QPoint point;
        int zone;
    };
    // Zones run clockwise from the top-left corner: 1 corner, 2 top edge, 3 top-right, 4 right
    // edge, 5 bottom-right, 6 bottom edge, 7 bottom-left, 8 left edge. Zone 0 is the interior and
    // -1 is outside. Each band is five pixels deep, so x 10..14 and 105..109 are edges. For
    // example (104,40) is one pixel short of the right band and gives 0.
    const Case cases[] = {
        {{10, 20}, 1},
        {{14, 24}, 1},
        {{15, 20}, 2},
        {{104, 20}, 2},
        {{105, 20}, 3},
        {{109, 24}, 3},
        {{109, 40}, 4},
        {{105, 40}, 4},
        {{104, 40}, 0},
        {{109, 69}, 5},
        {{60, 65}, 6},
        {{60, 64}, 0},
        {{10, 69}, 7},
        {{10, 40}, 8},
        {{14, 40}, 8},
        {{15, 25}, 0},
        {{110, 40}, -1},
        {{60, 70}, -1},
        {{9, 40}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitZone(bounds, c.point), c.zone) << c.point.x() << "," << c.point.y();
    // Opposite corners share a cursor: 1 and 5 take the forward diagonal, 3 the backward one, and
    // the horizontal and vertical edges take the vertical and horizontal size cursors.
    EXPECT_EQ(ZoneCursor(0), Qt::ArrowCursor);
    EXPECT_EQ(ZoneCursor(1), Qt::SizeFDiagCursor);
    EXPECT_EQ(ZoneCursor(5), Qt::SizeFDiagCursor);
    EXPECT_EQ(ZoneCursor(3), Qt::SizeBDiagCursor);
    EXPECT_EQ(ZoneCursor(6), Qt::SizeVerCursor);
    EXPECT_EQ(ZoneCursor(8), Qt::SizeHorCursor);
}

TEST(LayoutDesignTest, TheTopmostControlIsHitAndAChildOfAContainerWins)
{
    // The box covers 0..199 by 0..99 and holds one child at 20..69 by 30..49. `above` overlaps the
    // box in x 150..199 and y 50..99.
    THitNode box{QRect(0, 0, 200, 100), {THitNode{QRect(20, 30, 50, 20), {}}}};
    THitNode above{QRect(150, 50, 100, 100), {}};
    const QList<THitNode> nodes = {box, above};
    // Where both overlap, the later one lies above.
    auto hit = HitTest(nodes, {160, 60});
    ASSERT_TRUE(hit);
    // The path lists indices from the top level down, so {1} is the second top-level node.
    EXPECT_EQ(hit->path, QList<int>{1});
    // The child of the box, with its own zone.
    hit = HitTest(nodes, {20, 30});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->path, (QList<int>{0, 0}));
    // (20,30) is the child's own top-left corner, so the hit goes to the child with zone 1 and not
    // to the box's interior.
    EXPECT_EQ(hit->zone, 1);
    // y 97 lies in the box's bottom band (95..99), and x 100 is left of `above`, so the box is hit
    // in zone 6.
    hit = HitTest(nodes, {100, 97});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->path, QList<int>{0});
    EXPECT_EQ(hit->zone, 6);
    EXPECT_FALSE(HitTest(nodes, {300, 10}));
}

TEST(LayoutDesignTest, DraggingSnapsToTheGridAndKeepsTheMinimumSize)
{
    const QRect start(12, 20, 40, 30);
    struct Case
    {
        int zone;
        QPoint delta;
        int grid;
        QRect expected;
    };
    // A move (zone 0) snaps left and top down to the grid, e.g. 12+7=19 gives 16. In a resize the
    // dragged edge follows the delta without snapping, and width and height are then cut to the
    // grid with a minimum of 10. Zone 8 by -6 gives left 6 and width 46, cut to 44. The untouched
    // height 30 becomes 28. Zone 6 by -40 would give -10, which is raised to 10.
    const Case cases[] = {
        {0, {7, 0}, 4, QRect(16, 20, 40, 30)}, // 19 down to 16
        {0, {-3, -9}, 4, QRect(8, 8, 40, 30)},
        {0, {-20, 0}, 4, QRect(-8, 20, 40, 30)}, // truncated toward zero
        {0, {7, 3}, 1, QRect(19, 23, 40, 30)},
        {4, {-31, 0}, 4, QRect(12, 20, 10, 28)}, // 9 wide: the minimum; a resize puts both sizes on the grid
        {4, {5, 0}, 4, QRect(12, 20, 44, 28)},
        {5, {3, 9}, 8, QRect(12, 20, 40, 32)},
        {6, {0, -40}, 4, QRect(12, 20, 40, 10)},
        {1, {4, 4}, 4, QRect(16, 24, 36, 24)},
        {2, {0, 6}, 4, QRect(12, 26, 40, 24)},
        {3, {6, 6}, 4, QRect(12, 26, 44, 24)},
        {7, {-4, 6}, 4, QRect(8, 20, 44, 36)},
        {8, {-6, 0}, 4, QRect(6, 20, 44, 28)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DraggedBounds(start, c.zone, c.delta, c.grid), c.expected) << "zone " << c.zone;
    // The fifth argument false keeps the bounds unchanged even for a move.
    EXPECT_EQ(DraggedBounds(start, 0, {8, 8}, 4, false), start); // a control that may not move
}

TEST(LayoutDesignTest, TheGridStepAndTypedBoundsAreChecked)
{
    // A zero step falls back to the default, and text that is not a number gives an empty result.
    EXPECT_EQ(GridStep(QStringLiteral("8")), 8);
    EXPECT_EQ(GridStep(QStringLiteral("0")), kDefaultGridStep);
    EXPECT_FALSE(GridStep(QStringLiteral("acht")));
    EXPECT_FALSE(GridStep(QString()));

    EXPECT_EQ(TypedBounds("100", "8", "150", "21"), QRect(100, 8, 150, 21));
    // Sizes below 10 are raised to the same minimum that DraggedBounds keeps. Typed bounds are not
    // put on the grid.
    EXPECT_EQ(TypedBounds("0", "0", "9", "3"), QRect(0, 0, 10, 10)); // as small as dragging allows
    // A negative sign, trailing characters, empty text, a decimal and a blank are each rejected.
    for (const char* bad : {"-1", "1x", "", "1.5", " "})
        EXPECT_FALSE(TypedBounds(QLatin1String(bad), "8", "150", "21")) << bad;
}

TEST(LayoutDesignTest, ToolsInsertTheirElementsWithTheirDefaults)
{
    struct Case
    {
        int tool;
        const char* expected;
    };
    // The drop point 30,40 becomes left and top. Size and text come from each tool's defaults.
    // Only the picture tool uses the path argument. The two field tools carry the prompt in the
    // field column.
    const Case cases[] = {
        {kToolFieldLabel, "TLabel,1,30,40,150,19,,,\"bitte Datenfeld auswählen\""},
        {kToolDBField, "TEdit,10,30,40,150,19,,,\"bitte Datenfeld auswählen\""},
        {kToolFreeLabel, "TLabel,501,30,40,70,19,Text,,"},
        {kToolLine, "TBevel,520,30,40,100,100,,,"},
        {kToolGroupBox, "TGroupBox,540,30,40,150,50,Überschrift,,"},
        {kToolImage, "TImage,550,30,40,150,50,/bilder/logo.png,,"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewElementLine(c.tool, {30, 40}, QStringLiteral("/bilder/logo.png")), QString::fromUtf8(c.expected));
    // The prompt is shown in capitals until a field is chosen.
    TVxLayCompo compo;
    ParseLayoutLine(NewElementLine(kToolDBField, {0, 0}), compo);
    EXPECT_EQ(compo.FieldName, QStringLiteral("BITTE DATENFELD AUSWÄHLEN"));
}

TEST(LayoutDesignTest, TheSortKeyPutsLineShapesFirstThenReadingOrder)
{
    // For a line shape the first two parts become zero, so lines sort before any other control.
    // The third part is kept as given.
    EXPECT_EQ(SaveSortKey(true, 80, 200, 3), QStringLiteral("0000,0000,0003"));
    // Each part is padded to four digits, so comparing the strings orders the keys like numbers,
    // with the first part deciding first.
    EXPECT_EQ(SaveSortKey(false, 8, 120, 12), QStringLiteral("0008,0120,0012"));
    EXPECT_LT(SaveSortKey(false, 8, 120, 12), SaveSortKey(false, 8, 300, 1));
    EXPECT_LT(SaveSortKey(false, 8, 300, 1), SaveSortKey(false, 30, 0, 0));
}

namespace {
// Field definitions of a data module with no archive: NAME an edit, CATEGORY an edit with list,
// KUNDE hidden.
class WriteDesignedAreaTest : public testing::Test
{
protected:
    // The data module gets the test home, a common folder, a user and computer name, and the
    // scripted dialogs. It is needed only because TVxDBFields is built on it.
    void SetUp() override
    {
        dm = std::make_unique<TDModul>(TDModul::Environment{TestEnv::home(),
            TestEnv::home() + QStringLiteral("common/"), QStringLiteral("anna"), QStringLiteral("PC1"), &dialogs});
        fields = std::make_unique<TVxDBFields>(*dm);
        fields->Add(QStringLiteral("NAME"), QStringLiteral("Name"), nullptr, false, 0, -1, false, true);
        // The fifth argument 1 is what the expected lines below turn into list classes for
        // CATEGORY. The last false on KUNDE keeps its element out of the written section.
        fields->Add(QStringLiteral("CATEGORY"), QStringLiteral("Gruppe"), nullptr, false, 1, -1, false, true);
        fields->Add(QStringLiteral("KUNDE"), QStringLiteral("Kunde"), nullptr, false, 0, -1, false, false);
    }
    // Marks the control as a designed element and flags type numbers 520..524 as line shapes.
    // These are the shapes that SaveSortKey puts first.
    static TDesignedControl element(const char* name, int type, QRect bounds, const char* text = "")
    {
        TDesignedControl control;
        control.name = QLatin1String(name);
        control.isElement = true;
        control.typeNo = type;
        control.bounds = bounds;
        control.text = QString::fromUtf8(text);
        control.isLineShape = type >= 520 && type <= 524;
        return control;
    }
    ScriptedDialogs dialogs;
    std::unique_ptr<TDModul> dm;
    std::unique_ptr<TVxDBFields> fields;
};
} // namespace

TEST_F(WriteDesignedAreaTest, TheSectionIsWrittenInReadingOrderWithLinesFirst)
{
    IniFile file;
    // The stale entry VxLayCompo_10_9 is absent from the expected keys, so writing replaces the
    // whole section. The DesignedPixelsPerInch value 100 is replaced too.
    file.parse(QStringLiteral("[Options]\nLabelAutoSize=0\nMultiLanguage=1\n"
                              "[DesignedPixelsPerInch]\nFormMain.PanelSearchFields=100\n"
                              "[FormMain.PanelSearchFields]\nVxLayCompo_10_9=TEdit,10,1,1,1,1,,Doc,OLD\n"
                              "[FormDBEdit.TabShOther]\nVxLayCompo_1_1=TLabel,1,8,12,85,13,Mail,Doc,MAILFROM\n"));
    TDesignedArea area;
    area.formName = QStringLiteral("FormMain");
    area.areaName = QStringLiteral("PanelSearchFields");
    area.onSearchPanel = true;
    area.colour = QStringLiteral("clBtnFace");
    area.options.LabelAutoSize = true;
    area.screenPixelsPerInch = 96;
    area.formSizeAtStart = area.formSize = QSize(900, 600);
    // Several of these controls are not written as they stand. The label still holding the prompt
    // and the element on the hidden KUNDE field are left out. The free label at -5,-3 is written
    // at 1,1. The type-30 element is written with its list class.
    area.controls = {
        element("VxLayCompo_10_1", 10, QRect(100, 30, 150, 21), "NAME"),
        element("VxLayCompo_1_1", 1, QRect(8, 34, 70, 13), "NAME"),
        element("VxLayCompo_520_1", 520, QRect(300, 80, 100, 100)),
        element("VxLayCompo_10_2", 30, QRect(100, 4, 150, 21), "CATEGORY"),
        element("VxLayCompo_501_1", 501, QRect(-5, -3, 70, 19), "Suche, schnell"),
        element("VxLayCompo_1_2", 1, QRect(8, 60, 70, 13), "BITTE DATENFELD AUSWÄHLEN"), // no field chosen
        element("VxLayCompo_10_3", 10, QRect(8, 90, 70, 13), "KUNDE"), // hidden field
    };
    TDesignedControl button;
    button.name = QStringLiteral("BtnSearch");
    button.bounds = QRect(504, 6, 90, 25);
    // The button is not an element, so it is written with the class "(default)" and type 0.
    area.controls.insert(2, button);
    // Kept lines go back verbatim but are sorted with the rest by their position.
    area.keptLines = {{QStringLiteral("VxLayCompo_10_7"), QStringLiteral("TEdit,10,80,30,150,21,Ort,Doc,ORT,,,0")}};

    WriteDesignedArea(file, area, *fields);
    const QString section = QStringLiteral("FormMain.PanelSearchFields");
    // The expected order traced: Color, the line shape, then top before left. That gives 501_1 at
    // top 1, 10_2 at 4, the button at 6, 10_7 at 80,30, 10_1 at 100,30, and 1_1 at 34.
    EXPECT_EQ(file.keys(section),
        (QStringList{"Color", "VxLayCompo_520_1", "VxLayCompo_501_1", "VxLayCompo_10_2", "BtnSearch", "VxLayCompo_10_7",
            "VxLayCompo_10_1", "VxLayCompo_1_1"}));
    EXPECT_EQ(file.value(section, "Color"), QStringLiteral("clBtnFace"));
    // The caption Name comes from the field definition, not from the control's text.
    EXPECT_EQ(file.value(section, "VxLayCompo_10_1"), QStringLiteral("TEdit,10,100,30,150,21,Name,Doc,NAME,,,0"));
    EXPECT_EQ(
        file.value(section, "VxLayCompo_10_2"), QStringLiteral("TComboBox,30,100,4,150,21,Gruppe,Doc,CATEGORY,,,0"));
    // Text containing a comma is written in quotes so the line still splits into the right
    // columns.
    EXPECT_EQ(file.value(section, "VxLayCompo_501_1"), QStringLiteral("TLabel,501,1,1,70,19,\"Suche, schnell\",,,,,0"));
    EXPECT_EQ(file.value(section, "BtnSearch"), QStringLiteral("(default),0,504,6,90,25,,,,,,0"));
    EXPECT_EQ(file.value(section, "VxLayCompo_10_7"), QStringLiteral("TEdit,10,80,30,150,21,Ort,Doc,ORT,,,0"));
    EXPECT_EQ(file.value("Options", "LabelAutoSize"), QStringLiteral("1"));
    EXPECT_EQ(file.value("DesignedPixelsPerInch", section), QStringLiteral("96"));
    EXPECT_FALSE(file.hasSection("FormMain")); // the window kept its size
    // Other areas are left alone.
    EXPECT_EQ(
        file.value("FormDBEdit.TabShOther", "VxLayCompo_1_1"), QStringLiteral("TLabel,1,8,12,85,13,Mail,Doc,MAILFROM"));

    // The properties dialog's area: its own classes, no colour on a page, and its size when it changed.
    TDesignedArea page;
    page.formName = QStringLiteral("FormDBEdit");
    page.areaName = QStringLiteral("TabShOther");
    // Not a panel, so no Color key is written: the section ends up with the element alone.
    page.isPanel = false;
    page.colour = QStringLiteral("clBtnFace");
    page.screenPixelsPerInch = 96;
    page.formSizeAtStart = QSize(540, 420);
    page.formSize = QSize(600, 450);
    // On this form a type-10 element on CATEGORY becomes TDBComboBox with type 130. On the search
    // panel it became TComboBox with type 30.
    page.controls = {element("VxLayCompo_10_1", 10, QRect(100, 8, 250, 21), "CATEGORY")};
    WriteDesignedArea(file, page, *fields);
    EXPECT_EQ(file.keys("FormDBEdit.TabShOther"), QStringList{"VxLayCompo_10_1"});
    EXPECT_EQ(file.value("FormDBEdit.TabShOther", "VxLayCompo_10_1"),
        QStringLiteral("TDBComboBox,130,100,8,250,21,Gruppe,Doc,CATEGORY,,,0"));
    // formSize differs from formSizeAtStart, so the form's section gets Width and Height.
    EXPECT_EQ(file.value("FormDBEdit", "Width"), QStringLiteral("600"));
    EXPECT_EQ(file.value("FormDBEdit", "Height"), QStringLiteral("450"));
    EXPECT_EQ(file.value("DesignedPixelsPerInch", "FormDBEdit"), QStringLiteral("96"));
    // EraseFormSize removes the form's whole section, not just the two keys.
    EraseFormSize(file, QStringLiteral("FormDBEdit"));
    EXPECT_FALSE(file.hasSection("FormDBEdit"));
}

TEST(LayoutDesignBackupTest, TheBackupReplacesTheOlderOne)
{
    // mein.lay is copied over the older mein.~lay, which must end up holding the new contents.
    const QString path = TestEnv::writeFile(QStringLiteral("Layouts/mein.lay"), "neu");
    TestEnv::writeFile(QStringLiteral("Layouts/mein.~lay"), "alt");
    EXPECT_TRUE(BackupLayoutFile(path));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("Layouts/mein.~lay")), QByteArray("neu"));
    // A missing source still counts as success and creates no backup.
    EXPECT_TRUE(BackupLayoutFile(TestEnv::home() + QStringLiteral("Layouts/fehlt.lay")));
    EXPECT_FALSE(QFile::exists(TestEnv::home() + QStringLiteral("Layouts/fehlt.~lay")));
}
