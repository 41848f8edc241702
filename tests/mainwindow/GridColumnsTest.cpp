/*
 * Tests how archive field definitions become grid columns and how those columns behave when shown,
 * edited and navigated. The free test feeds describeGridColumn one field and one definition at a
 * time. The fixture builds a small archive, opens it through ProgramCore and builds the columns
 * with GridColumns over a DocumentGridView and DocumentGridModel. The tests then read cells
 * through the model, drive editors through the column delegate, and compare results with values
 * read back from the archive file. Messages go to ScriptedDialogs, which the fixture empties after
 * the first build so each test starts with no messages.
 */
#include "mainwindow/GridColumns.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "documents/ApplicationList.h"
#include "mainwindow/DocumentGridModel.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/db/DateSerial.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"
#include "properties/DBFields.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {
// A 4 x 4 red picture, as a picture field stores it.
QByteArray redSquare()
{
    // A 4 x 4 picture makes any pixel inside it at an offset of 1 red, and any pixel at offset 12
    // beside it.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encodes the picture as PNG in memory; the fixture writes these bytes into PHOTO, so the grid
    // must decode them to paint the cell.
    image.save(&buffer, "PNG");
    return bytes;
}

// Registry path under which the fixture writes the machine settings that ProgramCore reads in
// loadSettings.
const QString kSettingsKey = QStringLiteral("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings");

TEST(GridColumnDescription, TheColumnKindFollowsTheEditStyle)
{
    using K = GridColumnKind;
    // One expected outcome per field, type, edit style and visibility; members after readOnly have
    // defaults, so most rows list only what differs from plain text.
    struct Case
    {
        const char* field;
        FieldKind type;
        int style;
        bool visible;
        K kind;
        bool readOnly;
        bool listOnly = false;
        QStringList items = {};
        // Expected check-box values; they stay empty for every kind except CheckBox.
        const char* checked = "";
        const char* unchecked = "";
        bool multiLine = false;
        // True only where describeGridColumn must flag the style as invalid.
        bool invalid = false;
    };
    const QStringList categories{"Angebot", "Rechnung"};
    const QStringList users{"anna", "bert"};
    // Styles 1 to 4 give pick lists, and styles 2 and 4 restrict them to the list. Style 5 gives a
    // check box, whose values follow the field type ("T"/"F" for a string, "Wahr"/"Falsch" for an
    // integer). Styles 8 to 10 give date, time or date-and-time only on a DateTime field. System
    // fields such as DOCID, FILENAME and the date stamps are read-only under any style. A hidden
    // field gives no column and no report.
    const Case cases[] = {
        {"NAME", FieldKind::String, 0, true, K::Text, false},
        {"NAME", FieldKind::String, -1, true, K::Text, false},
        {"CATEGORY", FieldKind::String, 1, true, K::PickList, false, false, categories},
        {"CATEGORY", FieldKind::String, 2, true, K::PickList, false, true, categories},
        {"CATEGORY", FieldKind::String, 3, true, K::PickList, false, false, categories},
        {"CATEGORY", FieldKind::String, 4, true, K::PickList, false, true, categories},
        {"STATE", FieldKind::String, 1, true, K::PickList, false}, // no list in memory
        {"USERNAME", FieldKind::String, 2, true, K::PickList, true, true, users},
        {"FAVORITE", FieldKind::String, 5, true, K::CheckBox, false, false, {}, "T", "F"},
        {"PAGES", FieldKind::Integer, 5, true, K::CheckBox, false, false, {}, "Wahr", "Falsch"},
        {"USERNAME", FieldKind::String, 5, true, K::Text, true},
        {"NOTES", FieldKind::Memo, 6, true, K::Memo, false, false, {}, "", "", true},
        {"NOTES", FieldKind::Memo, 0, true, K::Text, false, false, {}, "", "", true},
        {"NOTES", FieldKind::Memo, 7, true, K::None, false, false, {}, "", "", true},
        {"OBJECT", FieldKind::Blob, 12, true, K::None, false},
        {"DUE", FieldKind::DateTime, 8, true, K::Date, false},
        {"DUE", FieldKind::DateTime, 9, true, K::Time, false},
        {"DUE", FieldKind::DateTime, 10, true, K::DateTime, false},
        {"DOCNO", FieldKind::String, 8, true, K::Text, false}, // not a date field
        {"CREATEDATE", FieldKind::DateTime, 10, true, K::DateTime, true},
        {"EDITDATE", FieldKind::DateTime, 10, true, K::DateTime, true},
        {"FTIUPDATE", FieldKind::DateTime, 8, true, K::Date, true},
        {"FILENAME", FieldKind::String, 0, true, K::Text, true},
        {"DOCID", FieldKind::Integer, 0, true, K::Text, true},
        {"PHOTO", FieldKind::Graphic, 11, true, K::Picture, true},
        {"MAILFROM", FieldKind::String, 13, true, K::None, false, false, {}, "", "", false, true},
        {"MAILFROM", FieldKind::String, 13, false, K::None, false}, // hidden: nothing to report
        {"APPLNAME", FieldKind::String, 1, true, K::DocumentType, true},
        {"APPLNAME", FieldKind::String, 13, true, K::DocumentType, true},
        {"NAME", FieldKind::String, 0, false, K::None, false},
    };
    // CATEGORY is the only name with a list, so STATE with style 1 is still a pick list but has no
    // items. USERNAME takes its items from UserList, not from ChoiceList.
    GridColumnSources sources;
    sources.ChoiceList
        = [&](const QString& name) { return name == QLatin1String("CATEGORY") ? categories : QStringList(); };
    sources.UserList = users;
    // Every column that is shown must carry these 12 rows, as checked below.
    sources.DropDownCount = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " style " << c.style << (c.visible ? "" : " hidden"));
        SqlField field;
        field.name = QLatin1String(c.field);
        field.kind = c.type;
        TVxDBField definition;
        definition.FieldName = field.name;
        definition.EditStyle = c.style;
        definition.Visible = c.visible;
        // Seeded with the opposite of the expected flag, so a passing check proves that
        // describeGridColumn wrote the flag, not that it left it alone.
        bool invalid = !c.invalid;
        const GridColumn column = describeGridColumn(field, &definition, sources, &invalid);
        EXPECT_EQ(column.kind, c.kind);
        EXPECT_EQ(invalid, c.invalid);
        // A column with no kind is not shown, so its other properties are not checked.
        if (c.kind == K::None)
            continue;
        EXPECT_EQ(column.readOnly, c.readOnly);
        EXPECT_EQ(column.listOnly, c.listOnly);
        EXPECT_EQ(column.items, c.items);
        EXPECT_EQ(column.checkedValue, QLatin1String(c.checked));
        EXPECT_EQ(column.uncheckedValue, QLatin1String(c.unchecked));
        EXPECT_EQ(column.multiLine, c.multiLine);
        EXPECT_EQ(column.dropDownRows, 12);
    }

    // A field the definitions do not know (the result of another statement) is read-only text.
    SqlField computed;
    computed.name = QStringLiteral("ANZAHL");
    computed.kind = FieldKind::Integer;
    // With no definition and no invalid flag passed, the column falls back to read-only text.
    const GridColumn column = describeGridColumn(computed, nullptr, sources);
    EXPECT_EQ(column.kind, K::Text);
    EXPECT_TRUE(column.readOnly);
}

// An archive with three documents, choice lists and two fields of its own (a date and a number
// shown as a check box), opened by the program core; the grid over its catalogue.
class GridColumnsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString common = TestEnv::makeFolder(QStringLiteral("common"));
        {
            // Settings are written and flushed inside their own block, before ProgramCore is
            // created and reads them.
            RegistryHives hives(settingsFolder());
            hives.machine().writeString(kSettingsKey, QStringLiteral("CommonFilesPath"), common);
            // This count becomes dropDownRows on every column and maxVisibleItems on combo
            // editors.
            hives.machine().writeInteger(kSettingsKey, QStringLiteral("DropDownCount"), 12);
            ASSERT_TRUE(hives.flush());
        }
        archive = TestEnv::home() + QStringLiteral("Spalten.dva");
        {
            // The archive is made and altered inside this block, so the maker and the connection
            // are gone before the program core opens the same file.
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
            SqlConnection db;
            db.open(archive);
            // Adds three fields of the archive's own. The definitions inserted below make the
            // tests expect them as picture, date and check-box columns.
            db.execute(QStringLiteral("ALTER TABLE DOCUMENT ADD DUE DATETIME"));
            db.execute(QStringLiteral("ALTER TABLE DOCUMENT ADD PAGES INTEGER"));
            db.execute(QStringLiteral("ALTER TABLE DOCUMENT ADD PHOTO IMAGE"));
            db.execute(QStringLiteral("INSERT INTO DOCFLD VALUES ('PHOTO', 'Foto', 'T', 'F', 6, 11, 'F')"));
            db.execute(QStringLiteral("INSERT INTO DOCFLD VALUES ('DUE', 'Fällig', 'T', 'F', 6, 8, 'F')"));
            db.execute(QStringLiteral("INSERT INTO DOCFLD VALUES ('PAGES', 'Seiten', 'T', 'F', 6, 5, 'F')"));
            // Makes STATE a list-only pick list, gives MAILFROM a style the grid reports as
            // invalid, and gives TEMPLATE a style that yields no column.
            db.execute(QStringLiteral("UPDATE DOCFLD SET EDITSTYLE = 2 WHERE FIELDNAME = 'STATE'"));
            db.execute(QStringLiteral("UPDATE DOCFLD SET EDITSTYLE = 13 WHERE FIELDNAME = 'MAILFROM'"));
            db.execute(QStringLiteral("UPDATE DOCFLD SET EDITSTYLE = 7 WHERE FIELDNAME = 'TEMPLATE'"));
            // The two lists use different line endings, and CATEGORY has a trailing one; the tests
            // expect exactly two items from each, so both separators are split and the empty tail
            // is dropped.
            db.execute(QStringLiteral("INSERT INTO ITEMLISTS (ITMNAME, ITMLIST) VALUES ('CATEGORY', ?)"),
                {QStringLiteral("Angebot\r\nRechnung\r\n")});
            db.execute(QStringLiteral("INSERT INTO ITEMLISTS (ITMNAME, ITMLIST) VALUES ('STATE', ?)"),
                {QStringLiteral("Neu\nErledigt")});
            // CREATEDATE and USERNAME are fixed for all three rows. CREATEDATE 38124.5 is shown as
            // 17.05.2004 12:00:00, and DUE 38124.75 as 17.05.2004 18:00.
            const QString insert = QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, CATEGORY, FAVORITE, "
                                                  "NOTES, CREATEDATE, DUE, USERNAME, FILENAME) VALUES "
                                                  "(?, ?, ?, ?, ?, ?, 38124.5, ?, 'anna', 'Internes Dokument')");
            // Document 1 has a known type, a list category, a checked favourite, two-line notes
            // and a due date. Documents 2 and 3 have type keys the list lacks and empty dates.
            db.execute(insert,
                {1, QStringLiteral("vxtext"), QStringLiteral("Notiz Meier"), QStringLiteral("Rechnung"),
                    QStringLiteral("T"), QStringLiteral("Zeile 1\nZeile 2"), 38124.75});
            db.execute(QStringLiteral("UPDATE DOCUMENT SET PHOTO = ? WHERE DOCID = 1"), {redSquare()});
            db.execute(insert,
                {2, QStringLiteral(".pdf"), QStringLiteral("Angebot"), QVariant(), QStringLiteral("F"), QVariant(),
                    QVariant()});
            db.execute(insert,
                {3, QStringLiteral(".xyz"), QStringLiteral("Fremd"), QVariant(), QVariant(), QVariant(), QVariant()});
        }
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), settingsFolder(), dialogs, QStringLiteral("anna"), QStringLiteral("PC1"));
        core->loadSettings();
        core->openArchive(archive);
        // The catalogue query must succeed, because the model is fed from its record set next.
        ASSERT_TRUE(core->query().RunSelect(QString()));

        grid = std::make_unique<DocumentGridView>();
        model = std::make_unique<DocumentGridModel>();
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        grid->setModel(model.get());
        // The model gets its records before GridColumns is built, because building writes each
        // column's description into the model.
        model->setRecords(&dm().AdoQueryDoc);
        columns = std::make_unique<GridColumns>(*grid, *model, dm(), core->fields(), core->applications());
        columns->BuildGridColumns();
        // Exactly one report after the first build: the invalid MAILFROM style, and no other.
        ASSERT_EQ(reported(kInvalidEditStyleMessage), 1); // MAILFROM's style
        // The start-up messages are kept for the first test and then cleared, so later checks that
        // expect no messages are not upset by this report.
        reportedAtStart = dialogs.messages();
        dialogs.clear();
        // A shown, sized view is needed for visualRect, for grabbing pixels and for key clicks to
        // reach the grid.
        grid->resize(900, 300);
        grid->show();
    }

    void TearDown() override
    {
        // Torn down in dependency order: the columns hold the grid, the model and the core's data,
        // and the grid and the tester hold the model, so each goes before what it uses. The core
        // goes last.
        columns.reset();
        grid.reset();
        tester.reset();
        model.reset();
        core.reset();
    }

    QString settingsFolder() const { return TestEnv::home() + QStringLiteral("settings/"); }
    TDModul& dm() { return core->dm(); }
    // The index of the field in the catalogue record set, which the tests also use as the model's
    // column.
    int column(const char* field) const { return core->dm().AdoQueryDoc.fieldIndex(QLatin1String(field)); }
    // The cell of a field in the row of a record (0 is the document with DOCID 1).
    QModelIndex cell(int record, const char* field) const { return model->indexOfRecord(record, column(field)); }

    // A value of the first document as the archive holds it, read through a connection of its own.
    QString stored(const char* field, int docId = 1) const
    {
        // Reading through a separate connection shows what was actually written to the file, not
        // what the record set still buffers. A NULL value comes back as an empty string.
        SqlConnection db;
        db.open(archive);
        return db.scalar(QStringLiteral("SELECT %1 FROM DOCUMENT WHERE DOCID = ?").arg(QLatin1String(field)), {docId})
            .toString();
    }

    // Saves a picture of the grid where DOXAREL_SCREENSHOT_DIR asks for one.
    void screenshot(const QString& name)
    {
        // Without the variable set, no picture is written.
        const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            grid->grab().save(folder + QLatin1Char('/') + name);
    }

    // Counts exact matches only, so an edited wording of a message counts as zero.
    qsizetype reported(const QString& text) const { return dialogs.messages().count(text); }

    QString archive;
    QStringList reportedAtStart;
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<DocumentGridView> grid;
    std::unique_ptr<DocumentGridModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::unique_ptr<GridColumns> columns;
};
} // namespace

// Checks which fields get no column, that an invalid style is reported once per build, how pick
// lists are filled, how cells render, and that clearing the columns returns every field to plain
// text.
TEST_F(GridColumnsTest, TheDefinitionsShapeTheColumnsAndAnInvalidStyleIsReportedOncePerBuild)
{
    // Hidden field, formatted memo and an invalid style: no column.
    for (const char* field : {"FTIUPDATE", "TEMPLATE", "MAILFROM"}) {
        // The column is hidden in the view and also has kind None in the model, so both sides
        // agree.
        EXPECT_TRUE(grid->isColumnHidden(column(field))) << field;
        EXPECT_EQ(model->column(column(field)).kind, GridColumnKind::None) << field;
    }
    for (const char* field : {"NAME", "APPLNAME", "FAVORITE", "DUE", "NOTES"})
        EXPECT_FALSE(grid->isColumnHidden(column(field))) << field;
    EXPECT_EQ(reportedAtStart, QStringList{kInvalidEditStyleMessage});
    // Rebuilding from the same definitions in memory reports nothing again, since the message list
    // was cleared in SetUp and stays empty.
    columns->BuildGridColumns();
    EXPECT_EQ(reported(kInvalidEditStyleMessage), 0);
    // Definitions read again are a new build of the columns.
    {
        SqlConnection db;
        db.open(archive);
        // Reloading the definitions from the archive counts as a new build, so the next
        // BuildGridColumns reports MAILFROM once more.
        core->fields().LoadFromArchive(db);
    }
    columns->BuildGridColumns();
    EXPECT_EQ(reported(kInvalidEditStyleMessage), 1);

    // Pick lists offer the lists in memory, with the drop-down rows of the settings.
    const GridColumn& state = model->column(column("STATE"));
    EXPECT_EQ(state.kind, GridColumnKind::PickList);
    EXPECT_TRUE(state.listOnly);
    // The STATE list was stored with "\n" separators; it is split into two items.
    EXPECT_EQ(state.items, (QStringList{"Neu", "Erledigt"}));
    EXPECT_EQ(state.dropDownRows, 12);
    EXPECT_EQ(model->column(column("CATEGORY")).items, (QStringList{"Angebot", "Rechnung"}));
    // USERNAME is read-only text here, so it offers no user list.
    EXPECT_EQ(model->column(column("USERNAME")).kind, GridColumnKind::Text); // style 5

    // What the cells show.
    EXPECT_EQ(cell(0, "NOTES").data().toString(), QStringLiteral("Zeile 1 Zeile 2"));
    // The display role joins the lines with a space, while the edit role keeps the stored newline
    // for the memo editor.
    EXPECT_EQ(cell(0, "NOTES").data(Qt::EditRole).toString(), QStringLiteral("Zeile 1\nZeile 2"));
    // DUE has the date-only style, so the display drops 18:00, while the edit role keeps the full
    // date and time.
    EXPECT_EQ(cell(0, "DUE").data().toString(), QStringLiteral("17.05.2004")); // a date without its time
    EXPECT_EQ(cell(0, "DUE").data(Qt::EditRole).toDateTime(), QDateTime(QDate(2004, 5, 17), QTime(18, 0)));
    // CREATEDATE has the date-and-time style, so 38124.5 shows with its time of 12:00:00.
    EXPECT_EQ(cell(0, "CREATEDATE").data().toString(), QStringLiteral("17.05.2004 12:00:00"));
    EXPECT_EQ(cell(0, "FAVORITE").data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(cell(1, "FAVORITE").data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Document 3 has no FAVORITE value at all and still reads as unchecked, not as a third state.
    EXPECT_EQ(cell(2, "FAVORITE").data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // A check-box column shows only the box, so its display text is empty.
    EXPECT_TRUE(cell(0, "FAVORITE").data().toString().isEmpty());
    // A text column gives no check state at all.
    EXPECT_FALSE(cell(0, "NAME").data(Qt::CheckStateRole).isValid());

    // Cleared, every field is plain text again.
    columns->ClearGridColumns();
    EXPECT_EQ(model->column(column("STATE")).kind, GridColumnKind::Text);
    // After clearing, the raw stored "T" shows as text again.
    EXPECT_EQ(cell(0, "FAVORITE").data().toString(), QStringLiteral("T"));
}

// Checks that the type column maps stored keys to captions and icons, leaves unknown keys as
// stored, and updates at once when the type list changes.
TEST_F(GridColumnsTest, TheTypeColumnShowsCaptionAndIconAndFollowsTheTypeList)
{
    const int type = column("APPLNAME");
    EXPECT_EQ(model->column(type).kind, GridColumnKind::DocumentType);
    // The stored key "vxtext" is shown as its caption from the type list.
    EXPECT_EQ(cell(0, "APPLNAME").data().toString(), QStringLiteral("Notiz"));
    EXPECT_FALSE(cell(0, "APPLNAME").data(Qt::DecorationRole).value<QIcon>().isNull());
    // Keys the list does not know show as stored, without an icon.
    EXPECT_EQ(cell(1, "APPLNAME").data().toString(), QStringLiteral(".pdf"));
    EXPECT_FALSE(cell(1, "APPLNAME").data(Qt::DecorationRole).isValid());

    // A type added while the grid is registered shows at once.
    ASSERT_TRUE(core->applications().Add(QStringLiteral(".pdf"), QStringLiteral("PDF-Dokument"), QString(), QString()));
    EXPECT_EQ(cell(1, "APPLNAME").data().toString(), QStringLiteral("PDF-Dokument"));
    EXPECT_FALSE(cell(1, "APPLNAME").data(Qt::DecorationRole).value<QIcon>().isNull());
    // The caption is for display only; ValueRole still returns the key stored in the record.
    EXPECT_EQ(cell(1, "APPLNAME").data(DocumentGridModel::ValueRole).toString(), QStringLiteral(".pdf"));
    EXPECT_EQ(cell(2, "APPLNAME").data().toString(), QStringLiteral(".xyz"));

    // The grid no longer listens once it is gone.
    columns.reset();
    // The type list is changed again after the columns are destroyed; this must go through without
    // reaching the destroyed columns.
    EXPECT_TRUE(core->applications().Delete(QStringLiteral(".pdf")));
}

// Checks that a picture is painted unscaled at the cell's top left, and that the rest of the cell
// is not shaded when its row is selected.
TEST_F(GridColumnsTest, PicturesArePaintedAtTheirOwnSizeWithoutSelectionShading)
{
    const int photo = column("PHOTO");
    EXPECT_EQ(model->column(photo).kind, GridColumnKind::Picture);
    EXPECT_TRUE(model->column(photo).readOnly);
    EXPECT_TRUE(cell(0, "PHOTO").data().toString().isEmpty());
    // The column is made wider than the 4-pixel picture and moved to the front, so that there is
    // room beside the picture and its position is known.
    grid->setColumnWidth(photo, 40);
    grid->header()->moveSection(grid->header()->visualIndex(photo), 0);
    grid->selectionModel()->select(cell(0, "NAME"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    screenshot(QStringLiteral("grid-columns.png"));
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect picture = grid->visualRect(cell(0, "PHOTO"));
    const QRect name = grid->visualRect(cell(0, "NAME"));
    // With at least 20 pixels of width, the sample at x + 12 lies inside the cell but outside the
    // 4-pixel picture.
    ASSERT_GE(picture.width(), 20);
    EXPECT_EQ(shot.pixelColor(picture.topLeft() + QPoint(1, 1)), QColor(Qt::red));
    // Beside the picture the cell shows its background, not the shading of the selected row.
    const QColor beside = shot.pixelColor(picture.topLeft() + QPoint(12, 2));
    const QColor selected = shot.pixelColor(name.topRight() + QPoint(-2, 2));
    EXPECT_NE(beside, QColor(Qt::red));
    EXPECT_NE(beside, selected);
    // Row 1 has no picture and is not selected; the same colour there shows that the selected
    // row's cell was painted with the plain background.
    EXPECT_EQ(beside, shot.pixelColor(grid->visualRect(cell(1, "PHOTO")).topLeft() + QPoint(12, 2)));
}

// Checks that editing mode changes the view's behaviour, that each editor kind writes its value to
// the archive and posts the record, and that switching the mode off commits the open editor.
TEST_F(GridColumnsTest, EditsInEditingModeReachTheArchiveThroughTheRecordRules)
{
    // In browsing mode GridColumns sets no tool tip of its own.
    EXPECT_EQ(grid->toolTip(), QString()); // the window sets the browsing hint itself
    columns->setEditing(true);
    EXPECT_TRUE(columns->isEditing());
    EXPECT_EQ(grid->toolTip(), GridEditingHint());
    EXPECT_TRUE(grid->tabKeyNavigation());
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectItems);
    // Editing mode moves from row selection to cell selection and turns on editors and Tab
    // movement; switching back reverses all four settings.
    EXPECT_NE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    struct Case
    {
        const char* field;
        std::function<void(QWidget*)> change;
        QString expected;
    };
    // Only the date is changed in the editor, so the stored value must keep 18:00 from 38124.75.
    const QDateTime due(QDate(2025, 3, 5), QTime(18, 0)); // the time of day stays
    const Case cases[] = {
        {"NAME",
            [](QWidget* editor) {
                auto* line = qobject_cast<QLineEdit*>(editor);
                ASSERT_TRUE(line);
                EXPECT_EQ(line->text(), QStringLiteral("Notiz Meier"));
                line->setText(QStringLiteral("Rechnung Meier"));
            },
            QStringLiteral("Rechnung Meier")},
        {"CATEGORY",
            [](QWidget* editor) {
                auto* box = qobject_cast<QComboBox*>(editor);
                ASSERT_TRUE(box);
                EXPECT_TRUE(box->isEditable());
                EXPECT_EQ(box->count(), 2);
                // 12 visible items come from DropDownCount in the settings.
                EXPECT_EQ(box->maxVisibleItems(), 12);
                EXPECT_EQ(box->currentText(), QStringLiteral("Rechnung"));
                // CATEGORY is not list-only, so a value outside the list is accepted.
                box->setEditText(QStringLiteral("Mahnung"));
            },
            QStringLiteral("Mahnung")},
        {"STATE",
            [](QWidget* editor) {
                auto* box = qobject_cast<QComboBox*>(editor);
                ASSERT_TRUE(box);
                // STATE is list-only, so its combo box allows no free text.
                EXPECT_FALSE(box->isEditable());
                box->setCurrentIndex(1);
            },
            QStringLiteral("Erledigt")},
        {"FAVORITE",
            [](QWidget* editor) {
                auto* box = qobject_cast<QCheckBox*>(editor);
                ASSERT_TRUE(box);
                EXPECT_TRUE(box->isChecked());
                // Unchecking stores the definition's unchecked value "F", not a boolean.
                box->setChecked(false);
            },
            QStringLiteral("F")},
        {"DUE",
            [](QWidget* editor) {
                auto* edit = qobject_cast<QDateTimeEdit*>(editor);
                ASSERT_TRUE(edit);
                EXPECT_EQ(edit->displayFormat(), QStringLiteral("dd.MM.yyyy"));
                edit->setDate(QDate(2025, 3, 5));
            },
            QString::number(DateSerial::fromDateTime(due), 'g', 15)},
        {"NOTES",
            [](QWidget* editor) {
                auto* text = qobject_cast<QPlainTextEdit*>(editor);
                ASSERT_TRUE(text);
                EXPECT_EQ(text->toPlainText(), QStringLiteral("Zeile 1\nZeile 2"));
                text->setPlainText(QStringLiteral("Erste\nZweite"));
            },
            QStringLiteral("Erste\nZweite")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const QModelIndex index = cell(0, c.field);
        ASSERT_TRUE(model->flags(index) & Qt::ItemIsEditable);
        grid->setCurrentIndex(index);
        // An editor opens only for the current cell, which is set first.
        grid->edit(index);
        QWidget* editor = columns->delegate()->openEditor();
        ASSERT_TRUE(editor);
        c.change(editor);
        // Committing closes the editor, which is why none must be open after this call.
        columns->delegate()->commitOpenEditor();
        EXPECT_FALSE(columns->delegate()->openEditor());
        QString value = stored(c.field);
        if (QLatin1String(c.field) == QLatin1String("DUE"))
            value = QString::number(value.toDouble(), 'g', 15);
        EXPECT_EQ(value, c.expected);
        // Browse state shows the record was posted, not left in edit.
        EXPECT_EQ(dm().AdoQueryDoc.state(), SqlRecordSet::State::Browse);
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(cell(0, "NAME").data().toString(), QStringLiteral("Rechnung Meier"));
    EXPECT_EQ(cell(0, "DUE").data().toString(), QStringLiteral("05.03.2025"));
    // The list of a field that grows by itself offers the new value at once.
    EXPECT_TRUE(model->column(column("CATEGORY")).items.contains(QStringLiteral("Mahnung")));

    // An empty date stays empty when the editor is left without choosing one.
    grid->edit(cell(1, "DUE"));
    ASSERT_TRUE(columns->delegate()->openEditor());
    columns->delegate()->commitOpenEditor();
    // Document 2 had no DUE. An editor opened and committed without a choice must not write a
    // default date, so the value reads back as empty.
    EXPECT_EQ(stored("DUE", 2), QString());

    // Switching the mode off saves the open editor's value and goes back to browsing.
    grid->setCurrentIndex(cell(1, "NAME"));
    grid->edit(cell(1, "NAME"));
    auto* line = qobject_cast<QLineEdit*>(columns->delegate()->openEditor());
    ASSERT_TRUE(line);
    line->setText(QStringLiteral("Angebot Schulze"));
    // Switching off commits the value still in the open editor before leaving editing mode.
    columns->setEditing(false);
    EXPECT_EQ(stored("NAME", 2), QStringLiteral("Angebot Schulze"));
    EXPECT_FALSE(columns->isEditing());
    EXPECT_EQ(grid->toolTip(), GridBrowseHint());
    EXPECT_FALSE(grid->tabKeyNavigation());
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Cells are no longer editable once the mode is off.
    EXPECT_FALSE(model->flags(cell(1, "NAME")) & Qt::ItemIsEditable);
}

// Checks that Tab and Shift+Tab move between editable cells, save the editor they leave, skip
// columns that are read-only or hidden, and wrap across rows.
TEST_F(GridColumnsTest, TabGoesFromEditableCellToEditableCellAndOnIntoTheNextRow)
{
    columns->setEditing(true);
    grid->setCurrentIndex(cell(0, "NAME"));
    grid->edit(cell(0, "NAME"));
    auto* line = qobject_cast<QLineEdit*>(columns->delegate()->openEditor());
    ASSERT_TRUE(line);
    line->setText(QStringLiteral("Notiz Schulze"));
    // Leaving an editor with Tab saves its value and edits the next cell.
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(stored("NAME"), QStringLiteral("Notiz Schulze"));
    // PROJECT follows NAME in the column order and is the next editable cell.
    EXPECT_EQ(grid->currentIndex(), cell(0, "PROJECT"));
    auto* project = qobject_cast<QComboBox*>(columns->delegate()->openEditor());
    ASSERT_TRUE(project);
    // Typed into a combo box, Tab reaches the grid through the box's line.
    project->setEditText(QStringLiteral("Kunden\\Meier"));
    // The key goes to the combo box's own line edit, where typing happens; it must still reach the
    // grid and move on.
    QTest::keyClick(project->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(stored("PROJECT"), QStringLiteral("Kunden\\Meier"));
    EXPECT_EQ(grid->currentIndex(), cell(0, "CATEGORY"));
    QWidget* editor = columns->delegate()->openEditor();
    ASSERT_TRUE(qobject_cast<QComboBox*>(editor));
    // Shift+Tab from CATEGORY goes back to PROJECT and opens its editor again.
    QTest::keyClick(editor, Qt::Key_Backtab);
    EXPECT_EQ(grid->currentIndex(), cell(0, "PROJECT"));
    EXPECT_TRUE(qobject_cast<QComboBox*>(columns->delegate()->openEditor()));
    columns->delegate()->commitOpenEditor();
    EXPECT_FALSE(columns->delegate()->openEditor());

    // Read-only and hidden columns are passed over; the row's last editable cell leads on into
    // the next row and back.
    struct Case
    {
        int record;
        const char* from;
        Qt::Key key;
        int toRecord;
        const char* to;
    };
    // DOCID is read-only, so DOCNO is the first editable cell of a row. Shift+Tab there stays put
    // when no row lies above it, and goes to PAGES, the last editable cell, when one does.
    const Case cases[] = {
        {0, "STATE", Qt::Key_Tab, 0, "FAVORITE"}, // past USERNAME, MAILFROM, TEMPLATE, FILENAME
        {0, "FAVORITE", Qt::Key_Backtab, 0, "STATE"},
        {0, "PAGES", Qt::Key_Tab, 1, "DOCNO"}, // PHOTO is read-only
        {1, "DOCNO", Qt::Key_Backtab, 0, "PAGES"},
        {0, "DOCNO", Qt::Key_Backtab, 0, "DOCNO"}, // nothing before the first editable cell
        {0, "DOCID", Qt::Key_Tab, 0, "DOCNO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << (c.key == Qt::Key_Tab ? "Tab" : "Shift+Tab"));
        grid->setCurrentIndex(cell(c.record, c.from));
        // The key goes to the grid itself with no editor open, so movement alone is checked; none
        // must open.
        QTest::keyClick(grid.get(), c.key);
        EXPECT_EQ(grid->currentIndex(), cell(c.toRecord, c.to));
        EXPECT_FALSE(columns->delegate()->openEditor());
    }
    // Browsing, Tab leaves the grid alone.
    columns->setEditing(false);
    grid->setCurrentIndex(cell(0, "STATE"));
    QTest::keyClick(grid.get(), Qt::Key_Tab);
    // Only the row is compared: in browsing mode Tab must not move to another record, whatever it
    // does to the column.
    EXPECT_EQ(grid->currentIndex().row(), cell(0, "STATE").row());
}

// Checks that a value the record rules refuse gives exactly one message and leaves the archive,
// the record set and the display as they were.
TEST_F(GridColumnsTest, ARefusedValueIsReportedAndChangesNothing)
{
    columns->setEditing(true);
    struct Case
    {
        const char* field;
        QVariant value;
        int role;
        QString message;
    };
    const Case cases[] = {
        {"NAME", QString(51, QLatin1Char('x')), Qt::EditRole,
            QStringLiteral("Der Wert für das Feld \"NAME\" ist zu lang: 51 Zeichen, erlaubt sind höchstens 50.")},
        {"DUE", QStringLiteral("31.02.2025"), Qt::EditRole, QStringLiteral("'31.02.2025' ist kein gültiges Datum")},
        // A number field shown as a check box takes no "Wahr".
        {"PAGES", int(Qt::Checked), Qt::CheckStateRole, QStringLiteral("'Wahr' ist kein gültiger Integerwert")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const QModelIndex index = cell(0, c.field);
        const QString shown = index.data().toString();
        const QString before = stored(c.field);
        const qsizetype messages = dialogs.messages().size();
        // A refused value makes setData return false and cancels the change.
        EXPECT_FALSE(model->setData(index, c.value, c.role));
        ASSERT_EQ(dialogs.messages().size(), messages + 1);
        EXPECT_EQ(dialogs.messages().last(), c.message);
        // The refused edit is cancelled, not left open, so the record set is back in browsing
        // state.
        EXPECT_EQ(dm().AdoQueryDoc.state(), SqlRecordSet::State::Browse);
        EXPECT_EQ(stored(c.field), before);
        EXPECT_EQ(index.data().toString(), shown);
    }
    // The record itself can still be changed afterwards.
    EXPECT_TRUE(model->setData(cell(0, "NAME"), QStringLiteral("Notiz Müller")));
    EXPECT_EQ(stored("NAME"), QStringLiteral("Notiz Müller"));
    EXPECT_EQ(stored("DUE"), QString::number(38124.75, 'g', 15));
}

// Checks that nothing is editable in browsing mode, that read-only fields refuse values silently,
// that unchanged values do not post the record, and that group rows refuse edits.
TEST_F(GridColumnsTest, OnlyDataCellsOfWritableFieldsAreEditedAndOnlyInEditingMode)
{
    // Browsing: nothing is editable.
    EXPECT_FALSE(model->flags(cell(0, "NAME")) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->setData(cell(0, "NAME"), QStringLiteral("Anders")));
    EXPECT_EQ(stored("NAME"), QStringLiteral("Notiz Meier"));

    columns->setEditing(true);
    for (const char* field : {"DOCID", "APPLNAME", "USERNAME", "FILENAME", "CREATEDATE", "EDITDATE"}) {
        SCOPED_TRACE(field);
        const QModelIndex index = cell(0, field);
        const QString before = stored(field);
        // None of these fields accepts a value through the model or the delegate in editing mode,
        // and none is changed.
        EXPECT_FALSE(model->flags(index) & Qt::ItemIsEditable);
        EXPECT_FALSE(model->setData(index, QStringLiteral("7")));
        grid->edit(index);
        EXPECT_FALSE(columns->delegate()->openEditor());
        EXPECT_EQ(stored(field), before);
    }
    // A value that stays as it is is not written: the record is not saved again.
    int saved = 0;
    // afterPost is wrapped to count posts, while still calling any hook already installed.
    SqlRecordSet::Hooks& hooks = dm().AdoQueryDoc.hooks();
    const auto afterPost = hooks.afterPost;
    hooks.afterPost = [&](SqlRecordSet& records) {
        ++saved;
        if (afterPost)
            afterPost(records);
    };
    // Both values equal what is stored: "Notiz Meier", and FAVORITE already "T" as Checked. Both
    // calls succeed without posting.
    EXPECT_TRUE(model->setData(cell(0, "NAME"), QStringLiteral("Notiz Meier")));
    EXPECT_TRUE(model->setData(cell(0, "FAVORITE"), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(saved, 0);
    // A real change posts exactly once.
    EXPECT_TRUE(model->setData(cell(0, "NAME"), QStringLiteral("Notiz Meier 2")));
    EXPECT_EQ(saved, 1);
    // The hook is put back so the wrapper with its reference to the local counter does not outlive
    // this test's scope.
    hooks.afterPost = afterPost;
    // Group rows are no records.
    ASSERT_TRUE(model->addGroupColumn(column("CATEGORY")));
    const QModelIndex group = model->index(0, 0);
    ASSERT_EQ(model->recordOf(group), -1);
    EXPECT_FALSE(model->flags(group) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->setData(group, QStringLiteral("Anders")));
    // The refused edits in this test must not show any message.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(QLatin1Char('\n')).toStdString();
}
