/*
 * Runs the main window against archives built per test to check the document grid, its model, the
 * search panel, the project navigator and the archive commands. It also checks what the program
 * keeps in its settings from one start to the next. The fixture writes settings into the registry
 * hives of the settings folder before start() builds the core and the window; a restart resets the
 * window, then the core, then calls start() again. Tests drive the window through synthetic mouse
 * events on the grid's header, queued dialog answers and direct calls on the command objects.
 * Several tests use DocumentGridModel on its own over a five-row table, with the set read at once
 * and read on demand.
 */
#include "../cli/CliRun.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "documents/ApplicationList.h"
#include "documents/Macros.h"
#include "fulltext/FtiThread.h"
#include "mainwindow/ArchiveCommands.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/FulltextResultCommands.h"
#include "mainwindow/GridColumns.h"
#include "mainwindow/HeaderPopup.h"
#include "mainwindow/SearchCommands.h"
#include "mainwindow/SearchPanel.h"
#include "mainwindow/ViewCommands.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"
#include "properties/VxTreeView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace {
class MainWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Every test starts with the common files path in the machine settings; any other value a
        // test writes itself before start().
        common = TestEnv::home() + QStringLiteral("common/");
        write(false, QStringLiteral("CommonFilesPath"), common);
    }

    void TearDown() override
    {
        // Window before core, since the window is built on the core.
        window.reset();
        core.reset();
    }

    // Writes a value into the user's or the machine's settings before the program starts.
    void write(bool user, const QString& name, const QString& value)
    {
        // The hives are opened, written and flushed for each value, so every write is on disk
        // before start() reads the settings.
        RegistryHives hives(settingsFolder());
        (user ? hives.user() : hives.machine())
            .writeString(QStringLiteral("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings"), name, value);
        // A failed flush ends only this helper; the test goes on and fails at its end.
        ASSERT_TRUE(hives.flush());
    }

    QString readUser(const QString& name)
    {
        RegistryHives hives(settingsFolder());
        return hives.user().readString(
            QStringLiteral("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings"), name, QString());
    }

    QString settingsFolder() const { return TestEnv::home() + QStringLiteral("settings/"); }

    void start()
    {
        // Messages left from building archives or from the last run are dropped, so checks see
        // only this start's dialogs.
        dialogs.clear();
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), settingsFolder(), dialogs, QStringLiteral("anna"), QStringLiteral("PC1"));
        window = std::make_unique<TFormMain>(*core);
        window->resize(900, 500);
        window->show();
        // The wait ends when the title names an archive or once the program has asked something,
        // as it does when the archive cannot be opened; a start that does neither fails the test.
        ASSERT_TRUE(TestEnv::waitUntil(
            [&] { return window->windowTitle().contains(QLatin1String(" @ ")) || dialogs.asked().size() > 0; }));
    }

    TDModul& dm() { return core->dm(); }

    // Saves a picture of the window where DOXAREL_SCREENSHOT_DIR asks for one.
    void screenshot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            window->grab().save(folder + QLatin1Char('/') + name);
    }

    // Looked up by object name on each call, so it stays valid after a restart builds a new
    // window.
    QTreeView* grid() const { return window->findChild<QTreeView*>(QStringLiteral("DBGridDoc")); }
    DocumentGridModel* model() const { return &window->model(); }
    DocumentGridHeader* header() const { return static_cast<DocumentGridHeader*>(grid()->header()); }
    // Tests use a field's index in the document record set as its column in the grid.
    int columnOf(const QString& field) const { return core->dm().AdoQueryDoc.fieldIndex(field); }

    // A click on the header of a column, with Shift or without.
    void clickHeader(int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Scrolled into view first, so the centre computed next lies inside the header's viewport.
        grid()->scrollTo(grid()->model()->index(0, column));
        const QPoint at = sectionCentre(column);
        mouse(QEvent::MouseButtonPress, at, modifiers);
        mouse(QEvent::MouseButtonRelease, at, modifiers);
    }
    // A mouse event on the header, with the left button.
    void mouse(QEvent::Type type, const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* viewport = header()->viewport();
        // A press holds the left button and reports it as the changed one; a move reports none
        // changed with the left held, which makes a drag; a release reports the left as changed
        // with none held.
        QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
        // Sent straight to the viewport, so no real cursor, focus or window activation is
        // involved.
        QCoreApplication::sendEvent(viewport, &event);
    }
    QPoint sectionCentre(int column) const
    {
        // Centre of the section: its viewport position plus half its width, at half the header's
        // height; a section at 120 with a width of 80 gives x 160.
        return {header()->sectionViewportPosition(column) + header()->sectionSize(column) / 2, header()->height() / 2};
    }

    // The texts of a column, row by row.
    QStringList shown(int column) const
    {
        QStringList texts;
        // Top-level rows only; when the grid is grouped these are the group rows.
        for (int row = 0; row < model()->rowCount(); ++row)
            texts << model()->index(row, column).data().toString();
        return texts;
    }

    // Shows the header popup of a column, hands it to the check and closes it.
    void withHeaderPopup(int column, const std::function<void(QMenu&)>& check)
    {
        bool seen = false;
        // showColumnPopup runs the menu's own event loop, so the check is queued to run inside it;
        // it finds the menu as the active popup, checks it and closes it, which lets
        // showColumnPopup return.
        QTimer::singleShot(0, window.get(), [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            seen = true;
            check(*menu);
            menu->close();
        });
        window->headerPopup().showColumnPopup(column, window->mapToGlobal(QPoint(10, 10)));
        // seen stays false when no popup was active by the time the queued check ran.
        EXPECT_TRUE(seen);
    }

    QString common;
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TFormMain> window;
};

QAction* actionNamed(QMenu& menu, const QString& text)
{
    // Texts include the ampersand of the shortcut, so callers pass them as the menu holds them.
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    // A missing item fails the test, and a static empty action is returned so the caller can go on
    // without a null pointer.
    ADD_FAILURE() << "no item " << text.toStdString();
    static QAction none;
    return &none;
}
} // namespace

TEST_F(MainWindowTest, FirstStartMakesAndOpensTheDefaultArchive)
{
    // The machine setting marks a first run, which makes the program create the default archive in
    // the common folder's Archive subfolder and open it.
    write(false, QStringLiteral("Initialize"), QStringLiteral("FirstRun"));
    start();
    const QString archive = common + QStringLiteral("Archive/Archiv.dva");
    EXPECT_TRUE(QFileInfo::exists(archive));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dravonel Lumaris - anna @ Archiv.dva"));
    EXPECT_EQ(dm().CurrentArchive.FullPath, archive);
    // The new archive holds the sample documents, and the common document types exist.
    auto* grid = window->findChild<QTreeView*>(QStringLiteral("DBGridDoc"));
    EXPECT_GE(grid->model()->rowCount(), 4);
    // The document type of the sample files exists among the program's applications.
    EXPECT_TRUE(core->applications().Exists(QStringLiteral(".pdf")));
    // The sample documents are being indexed in the background; closing waits for that.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !dm().IsIndexThreadRunning(); }, 30000));
    // The samples' projects are in the navigator: saving them grew the project list.
    auto* navigator = window->findChild<TVxTreeView*>(QStringLiteral("ProjectNavigator"));
    EXPECT_GT(navigator->NodeCount(), 1);
    // The progress bar hides once the background work is shown as done, before the picture is
    // taken.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return window->findChild<QProgressBar*>()->isHidden(); }));
    window->resize(1100, 600);
    screenshot(QStringLiteral("mainwindow.png"));
    auto* model = static_cast<DocumentGridModel*>(grid->model());
    // The column whose header carries APPLNAME in the field name role; it stays -1 when no column
    // does.
    int typeColumn = -1;
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal, DocumentGridModel::FieldNameRole) == QStringLiteral("APPLNAME"))
            typeColumn = column;
    ASSERT_TRUE(window->viewCommands().DBGridDocAddGroupColumn(typeColumn));
    EXPECT_GE(model->rowCount(), 3); // several types among the samples
    auto* level = window->findChild<QToolButton*>(QStringLiteral("GroupLevel0"));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->text(), QStringLiteral("Dokumenttyp"));
    screenshot(QStringLiteral("mainwindow-grouped.png"));
    window->viewCommands().ActViewEndGroupingExecute();
    // Closing the window closes the archive, which takes its name off the title, and stores it as
    // the last opened archive.
    window->close();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dravonel Lumaris - anna"));
    EXPECT_EQ(readUser(QStringLiteral("LastOpenedDocDB")), archive);

    // The second start opens the same archive in the same place.
    window.reset();
    core.reset();
    start();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dravonel Lumaris - anna @ Archiv.dva"));
    // The first-run flag is not set at the second start.
    EXPECT_FALSE(dm().Settings.FirstRun);

    // The window's commands run by name from the macro language: closing the archive.
    core->macros().RunApiCommand(QStringLiteral("ActFileDbClose"), QString());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dravonel Lumaris - anna"));
    // The macro language's listing of main menu entries names the open command by its action name.
    EXPECT_TRUE(core->macros().MainMenuEntriesText().contains(QStringLiteral(": ActFileDbOpen")));
}

// The sample archive sorted by clicks on the headers, the sort marks shown, and grouped by
// dragging a header onto the group panel.
TEST_F(MainWindowTest, AClickOnAHeaderSortsShiftAddsAColumnAndAHeaderDraggedToTheGroupPanelGroups)
{
    write(false, QStringLiteral("Initialize"), QStringLiteral("FirstRun"));
    start();
    window->resize(1100, 600);
    const int name = columnOf(QStringLiteral("NAME"));
    const int type = columnOf(QStringLiteral("APPLNAME"));
    ASSERT_GE(name, 0);
    ASSERT_GE(type, 0);
    // The first word of each name with any colon removed, so the six sample names compare as
    // single words.
    auto firstWords = [&] {
        QStringList words;
        for (const QString& text : shown(name))
            words << text.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char(':'));
        return words;
    };
    // The six sample names' first words, ascending; the archive must hold exactly these six
    // documents.
    const QStringList ascending{"Angebot", "Erste", "Homepage", "Notiz", "Rechnung", "Willkommen"};
    ASSERT_EQ(model()->rowCount(), ascending.size());

    clickHeader(name);
    EXPECT_EQ(firstWords(), ascending);
    // The first click sorts ascending and the header shows SortDown for it; the second click sorts
    // descending and shows SortUp; other columns show no mark.
    EXPECT_EQ(header()->sortMark(name), QStyleOptionHeader::SortDown);
    EXPECT_EQ(header()->sortMark(type), QStyleOptionHeader::None);
    screenshot(QStringLiteral("grid-sorted-by-name.png"));
    clickHeader(name);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(firstWords(), descending);
    EXPECT_EQ(header()->sortMark(name), QStyleOptionHeader::SortUp);

    // Shift adds the type below the name; the popup offers the sort the header shows.
    clickHeader(type, Qt::ShiftModifier);
    using Sorting = QList<QPair<int, Qt::SortOrder>>;
    EXPECT_EQ(model()->sortColumns(), (Sorting{{name, Qt::DescendingOrder}, {type, Qt::AscendingOrder}}));
    EXPECT_EQ(header()->sortMark(name), QStyleOptionHeader::SortUp);
    EXPECT_EQ(header()->sortMark(type), QStyleOptionHeader::SortDown);
    screenshot(QStringLiteral("grid-sorted-by-two-columns.png"));
    // The type's ascending item is checked, as the header shows; choosing descending from the
    // popup makes the type the only sort column and drops the name.
    withHeaderPopup(type, [&](QMenu& menu) {
        QAction* up = actionNamed(menu, QStringLiteral("&Aufsteigend sortieren"));
        EXPECT_TRUE(up->isChecked());
        EXPECT_TRUE(up->isEnabled());
        EXPECT_FALSE(actionNamed(menu, QStringLiteral("A&bsteigend sortieren"))->isChecked());
        actionNamed(menu, QStringLiteral("A&bsteigend sortieren"))->trigger();
    });
    EXPECT_EQ(model()->sortColumns(), (Sorting{{type, Qt::DescendingOrder}}));
    EXPECT_EQ(header()->sortMark(name), QStyleOptionHeader::None);
    EXPECT_EQ(header()->sortMark(type), QStyleOptionHeader::SortUp);

    // The document type sorts by the caption the grid shows, not by the stored key.
    EXPECT_EQ(shown(type),
        (QStringList{"PDF-Dokument", "Notiz", "Internet", "HTML-Dokument", "EMail", "Einfaches Textdokument"}));

    // A header dragged down out of the header row is a column for the group panel; it does not sort.
    QFrame& panel = window->groupPanel();
    bool accepted = false;
    // The header's drag start is replaced so no real drag loop runs: the hook sends an enter and a
    // drop at the group panel's centre with the drag's data, records whether the enter was taken,
    // and deletes the data.
    header()->startDrag = [&](QMimeData* data) {
        const QPoint at = panel.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel, &enter);
        accepted = enter.isAccepted();
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel, &drop);
        delete data;
    };
    const QPoint from = sectionCentre(type);
    // The column's visual place before the drag, which grouping must not move.
    const int place = header()->visualIndex(type);
    mouse(QEvent::MouseButtonPress, from);
    // Pressing and moving 40 pixels below the header's lower edge leaves the header row downward,
    // which starts a drag instead of a click sort.
    mouse(QEvent::MouseMove, from + QPoint(0, header()->height() + 40));
    mouse(QEvent::MouseButtonRelease, from + QPoint(0, header()->height() + 40));
    EXPECT_TRUE(accepted);
    // The drop groups by the type and keeps the sort chosen from the popup.
    EXPECT_EQ(model()->groupColumns(), QList<int>{type});
    EXPECT_EQ(model()->sortColumns(), (Sorting{{type, Qt::DescendingOrder}}));
    EXPECT_EQ(header()->visualIndex(type), place);
    auto* level = window->findChild<QToolButton*>(QStringLiteral("GroupLevel0"));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->text(), QStringLiteral("Dokumenttyp"));
    screenshot(QStringLiteral("grid-grouped-by-drag.png"));
    // The key cannot be a group: the panel does not take it.
    QMimeData key;
    // The data names the key column by its index written as a number, under the header's own
    // column format.
    key.setData(DocumentGridHeader::kColumnMimeType, QByteArray::number(columnOf(QStringLiteral("DOCID"))));
    QDragEnterEvent refused(panel.rect().center(), Qt::CopyAction, &key, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &refused);
    EXPECT_FALSE(refused.isAccepted());
    // The sample documents' indexing must be over before tear-down.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !dm().IsIndexThreadRunning(); }, 30000));
}

TEST_F(MainWindowTest, ShowsTheCatalogueOfTheLastArchive)
{
    // An archive of three pdf documents in one project, all with the same creation value.
    const QString archive = TestEnv::home() + QStringLiteral("Kunden.dva");
    {
        TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
        ArchiveSchema(maker).CreateArchive(archive);
    }
    {
        SqlConnection db;
        db.open(archive);
        // The second name is checked below as row 1, column 3, since the grid keeps this order.
        const char* names[] = {"Angebot Meier", "Rechnung Müller", "Brief an Schulze"};
        for (int i = 0; i < 3; ++i)
            db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, PROJECT, CREATEDATE) VALUES "
                                      "(%1, '.pdf', '%2', 'Kunden', 38124.5)")
                           .arg(i + 1)
                           .arg(QString::fromUtf8(names[i])));
    }
    // The user setting makes the program open this archive at start.
    write(true, QStringLiteral("LastOpenedDocDB"), archive);
    start();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dravonel Lumaris - anna @ Kunden.dva"));
    auto* grid = window->findChild<QTreeView*>(QStringLiteral("DBGridDoc"));
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->index(1, 3).data().toString(), QStringLiteral("Rechnung Müller"));
    // Column 3 carries the caption Name.
    EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_TRUE(grid->isColumnHidden(14)); // FTIUPDATE is not shown
    // Column 12 is the creation date, shown with its time; the value's fraction of .5 is the
    // 12:00:00 part.
    EXPECT_EQ(grid->model()->index(1, 12).data().toString(), QStringLiteral("17.05.2004 12:00:00"));
    auto* info = window->findChild<QLabel*>(QStringLiteral("PanelTableInfo"));
    ASSERT_TRUE(info);
    // One row is marked right after opening; selecting all raises the count to three.
    EXPECT_EQ(info->text(), QStringLiteral("Tabelle: Suchergebnis: 3 Dokumente, 1 markiert"));
    grid->selectAll();
    EXPECT_EQ(info->text(), QStringLiteral("Tabelle: Suchergebnis: 3 Dokumente, 3 markiert"));
    screenshot(QStringLiteral("catalogue.png"));

    // Column 0 is the key and cannot be grouped; the refusal goes to the status bar and names the
    // column's caption.
    EXPECT_FALSE(window->viewCommands().DBGridDocAddGroupColumn(0));
    EXPECT_EQ(
        window->statusBar()->currentMessage(), QStringLiteral("Eine Gruppierung nach \"Schlüssel\" ist nicht möglich"));
    ASSERT_TRUE(window->viewCommands().DBGridDocAddGroupColumn(4)); // the project
    // Grouping by the project folds the three documents into one group row that counts them, and
    // the marked count stays three.
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("Projekt: Kunden (3)"));
    EXPECT_EQ(info->text(), QStringLiteral("Tabelle: Suchergebnis: 3 Dokumente, 3 markiert"));
    screenshot(QStringLiteral("catalogue-grouped.png"));
    // A width and an alignment set here must come back at the next start, checked after the
    // restart.
    grid->setColumnWidth(3, 321);
    static_cast<DocumentGridModel*>(grid->model())->setColumnAlignment(2, Qt::AlignRight); // the number

    // The current row is the current record, with its document object; its missing file is named.
    auto* model = static_cast<DocumentGridModel*>(grid->model());
    // Record 1 is the second document; making its row current moves the record set to it.
    grid->setCurrentIndex(model->indexOfRecord(1));
    EXPECT_EQ(dm().AdoQueryDoc.text(QStringLiteral("NAME")), QStringLiteral("Rechnung Müller"));
    ASSERT_TRUE(window->currentDocument());
    // Opening fails because no file belongs to the document; the message starts by naming the
    // file.
    window->documentCommands().ActDocOpenExecute();
    EXPECT_TRUE(dialogs.messages().last().startsWith(QStringLiteral("Die Datei \"")));

    // The next start shows the grid as it was left, and the user is in the user list.
    window->close();
    window.reset();
    core.reset();
    start();
    grid = window->findChild<QTreeView*>(QStringLiteral("DBGridDoc"));
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("Projekt: Kunden (3)"));
    EXPECT_EQ(grid->columnWidth(3), 321);
    EXPECT_EQ(static_cast<DocumentGridModel*>(grid->model())->columnAlignment(2), Qt::AlignRight);
    // Opening the archive puts the program's user into the archive's user list.
    EXPECT_TRUE(dm().UserList.contains(QStringLiteral("anna")));
    // Ending grouping brings back all three rows.
    window->viewCommands().ActViewEndGroupingExecute();
    EXPECT_EQ(grid->model()->rowCount(), 3);
}

// A full-text result ranked from the grid's header popup, its passages in the strip below the grid, both
// choices kept for the next start.
TEST_F(MainWindowTest, AFullTextResultIsRankedFromTheHeaderPopupAndShowsItsPassagesBelowTheGrid)
{
    const QString archive = TestEnv::home() + QStringLiteral("Haus.dva");
    {
        TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
        ArchiveSchema(maker).CreateArchive(archive);
        SqlConnection db;
        db.open(archive);
        // The table is emptied first, so the three rows below are the only documents.
        db.execute(QStringLiteral("DELETE FROM DOCUMENT"));
        // In catalogue order: the word in the text, then in the name (which ranks first).
        const char* documents[][2] = {{"Protokoll", "Die Heizung im Keller wurde gewartet."},
            {"Heizung Angebot", "Ein Angebot für die Anlage im Keller."}, {"Brief", "Ein Brief an die Stadtwerke."}};
        for (int i = 0; i < 3; ++i)
            db.execute(
                QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, FILENAME) VALUES (?, '.txt', ?, ?)"),
                {i + 1, QString::fromUtf8(documents[i][0]),
                    TestEnv::writeFile(QStringLiteral("d%1.txt").arg(i + 1), documents[i][1])});
    }
    write(true, QStringLiteral("LastOpenedDocDB"), archive);
    start();
    dialogs.queueButton(Dialogs::Ok);
    core->fulltext().RebuildIndex(dm().AdoQueryDoc);
    // Replaces the prompt for the words: it answers the single word with AND and returns true, as
    // if confirmed.
    window->searchCommands().AskFulltextWords = [](QString& words, QString& op) {
        words = QStringLiteral("heizung");
        op = QStringLiteral("AND");
        return true;
    };
    window->searchCommands().ActSearchFulltextIndexExecute();
    const int name = columnOf(QStringLiteral("NAME"));
    // Both documents holding the word, in catalogue order while ranking is off.
    EXPECT_EQ(shown(name), (QStringList{"Protokoll", "Heizung Angebot"}));
    // The strip shows the passage of the current document, the word marked.
    TFulltextResultCommands& results = window->fulltextResults();
    EXPECT_TRUE(results.strip().isVisible());
    // The passage shown marks the word inside a span; the html is printed when the check fails.
    EXPECT_TRUE(results.passagesView().toHtml().contains(QStringLiteral("Heizung</span>")))
        << results.passagesView().toHtml().toStdString();
    EXPECT_TRUE(results.passagesView().toPlainText().contains(QStringLiteral("Die Heizung im Keller wurde gewartet.")));

    // Ranking is off at first; turning it on reverses the two rows.
    withHeaderPopup(name, [](QMenu& menu) {
        QAction* rank = actionNamed(menu, QStringLiteral("Nach &Relevanz"));
        EXPECT_FALSE(rank->isChecked());
        rank->trigger();
    });
    EXPECT_EQ(shown(name), (QStringList{"Heizung Angebot", "Protokoll"}));
    grid()->setCurrentIndex(model()->index(0, name));
    EXPECT_TRUE(results.passagesView().toPlainText().contains(QStringLiteral("Heizung Angebot")))
        << results.passagesView().toPlainText().toStdString(); // a field's passage: its text holds no "Heizung"
    window->resize(1000, 560);
    screenshot(QStringLiteral("mainwindow-passages.png"));
    // A sorted column takes the place of the order of relevance while it is set.
    clickHeader(name);
    // The first click sorts ascending, which here equals the ranked order; the second click
    // reverses it.
    EXPECT_EQ(shown(name), (QStringList{"Heizung Angebot", "Protokoll"}));
    clickHeader(name);
    EXPECT_EQ(shown(name), (QStringList{"Protokoll", "Heizung Angebot"}));
    withHeaderPopup(
        name, [](QMenu& menu) { actionNamed(menu, QStringLiteral("&Sortierung zurücksetzen"))->trigger(); });
    // Resetting the sort brings back the ranked order, since ranking stays on.
    EXPECT_EQ(shown(name), (QStringList{"Heizung Angebot", "Protokoll"}));

    // The strip is hidden; another statement drops the words.
    results.ActViewPassages->trigger();
    EXPECT_FALSE(results.strip().isVisible());
    results.ActViewPassages->trigger();
    EXPECT_TRUE(results.strip().isVisible());
    // Showing all documents is another statement: the strip hides and the third document comes
    // back.
    window->searchCommands().ShowAllDocuments();
    EXPECT_FALSE(results.strip().isVisible());
    EXPECT_EQ(shown(name), (QStringList{"Protokoll", "Heizung Angebot", "Brief"}));
    // Hidden once more before closing, so the stored setting is false.
    results.ActViewPassages->trigger();
    window->close();
    // Both choices are stored as text in the user settings at close and read back at the next
    // start.
    EXPECT_EQ(readUser(QStringLiteral("RankFulltextResults")), QStringLiteral("true"));
    EXPECT_EQ(readUser(QStringLiteral("PanelPassagesVisible")), QStringLiteral("false"));
    window.reset();
    core.reset();
    start();
    EXPECT_TRUE(window->fulltextResults().ActViewRankByRelevance->isChecked());
    EXPECT_FALSE(window->fulltextResults().ActViewPassages->isChecked());
}

TEST_F(MainWindowTest, AnArchiveThatCannotBeOpenedShowsTheNoArchivePanel)
{
    // A file holding plain text under the archive extension, which cannot be opened as an archive.
    const QString broken = TestEnv::writeFile(QStringLiteral("kaputt.dva"), "kein Archiv");
    write(true, QStringLiteral("LastOpenedDocDB"), broken);
    start();
    // The failure is the only message, and it is what ended start()'s wait.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(
        QStringLiteral("Datenbank \"%1\" konnte nicht geöffnet werden.:\r").arg(broken)));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dravonel Lumaris - anna"));
    EXPECT_FALSE(dm().isArchiveOpen());
    screenshot(QStringLiteral("no-archive.png"));

    // The link opens an archive exactly as the menu command does.
    auto* link = window->findChild<QLabel*>(QStringLiteral("LabelOpenArchive"));
    ASSERT_TRUE(link);
    const QString good = TestEnv::home() + QStringLiteral("Gut.dva");
    {
        TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
        ArchiveSchema(maker).CreateArchive(good);
    }
    // The queued text answers the open dialog with the good archive's path.
    dialogs.queueText(good);
    // The link's signal is emitted directly with the link "open".
    Q_EMIT link->linkActivated(QStringLiteral("open"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dravonel Lumaris - anna @ Gut.dva"));
}

namespace {
// A small catalogue for the grid: name, category and notes.
struct GridFixture
{
    explicit GridFixture(bool onDemand = false, const QString& name = QStringLiteral("grid"))
    {
        // Each mode and name gets its own file, such as grid0.dva and grid1.dva, so the two runs
        // of a loop never share a database.
        db.create(TestEnv::home() + QStringLiteral("%1%2.dva").arg(name).arg(int(onDemand)));
        db.execute(QStringLiteral("CREATE TABLE T (DOCID INTEGER NOT NULL, NAME TEXT(20), CATEGORY TEXT(20), "
                                  "NOTES LONGTEXT, PRIMARY KEY (DOCID))"));
        // Five rows: two with the category Rechnung, one with rechnung in lower case, one Angebot
        // and one with no category.
        const char* rows[][2] = {{"Brief", "Rechnung"}, {"Angebot 1", "Angebot"}, {"Zahlung", "rechnung"},
            {"Notiz", nullptr}, {"Mahnung", "Rechnung"}};
        int id = 1;
        for (const auto& row : rows)
            db.execute(QStringLiteral("INSERT INTO T (DOCID, NAME, CATEGORY) VALUES (?, ?, ?)"),
                {id++, QString::fromUtf8(row[0]), row[1] ? QVariant(QString::fromUtf8(row[1])) : QVariant()});
        // Set before open, since it decides how the set reads its rows.
        records.setReadOnDemand(onDemand);
        records.setSql(QStringLiteral("SELECT * FROM T"));
        records.open();
    }
    SqlConnection db;
    // Declared after db, so the set is built on an existing connection and destroyed before it.
    SqlRecordSet records{&db};
};

QStringList namesUnder(const DocumentGridModel& model, const QModelIndex& parent)
{
    QStringList names;
    // Column 1 is NAME in the fixture's table; an invalid parent lists the top level, a group row
    // its members.
    for (int row = 0; row < model.rowCount(parent); ++row)
        names << model.index(row, 1, parent).data().toString();
    return names;
}
} // namespace

TEST(DocumentGridModel, GroupsSortsAndPassesTheModelChecks)
{
    // The same checks run on a set read at once and on one read on demand.
    for (const bool onDemand : {false, true}) {
        SCOPED_TRACE(onDemand);
        GridFixture f(onDemand);
        ASSERT_EQ(f.records.readsOnDemand(), onDemand);
        DocumentGridModel model;
        // The tester checks the model's consistency on every change and aborts at the first
        // breach.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setRecords(&f.records);
        ASSERT_EQ(model.rowCount(), 5);
        EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("NAME"));
        // The captions function maps CATEGORY to Gruppe, which the group rows then show.
        model.setCaptions(
            [](const QString& name) { return name == QLatin1String("CATEGORY") ? QStringLiteral("Gruppe") : name; });

        EXPECT_FALSE(model.canGroupBy(0)); // the key
        EXPECT_FALSE(model.canGroupBy(3)); // a long text
        EXPECT_FALSE(model.addGroupColumn(3));
        ASSERT_TRUE(model.addGroupColumn(2));
        model.sort(1, Qt::DescendingOrder);
        ASSERT_EQ(model.rowCount(), 3); // no value, Angebot, Rechnung (letter case ignored)
        // The no-value group shows the caption, a colon, a space, the empty value, a space and the
        // count, hence the two spaces before (1).
        EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Gruppe:  (1)"));
        EXPECT_EQ(model.index(2, 0).data().toString(), QStringLiteral("Gruppe: Rechnung (3)"));
        // A group row stands for no record, so recordOf gives -1.
        EXPECT_EQ(model.recordOf(model.index(2, 0)), -1);
        // The descending name sort holds inside each group too.
        EXPECT_EQ(namesUnder(model, model.index(2, 0)), (QStringList{"Zahlung", "Mahnung", "Brief"}));

        // Record 4 is the fifth row inserted; indexOfRecord finds it in column 1 under its group,
        // which is its parent.
        const QModelIndex mahnung = model.indexOfRecord(4, 1);
        EXPECT_EQ(mahnung.data().toString(), QStringLiteral("Mahnung"));
        EXPECT_EQ(model.recordOf(mahnung), 4);
        EXPECT_EQ(model.parent(mahnung), model.index(2, 0));

        model.endGrouping();
        EXPECT_FALSE(model.isGrouped());
        // Ending grouping keeps the sort: all five rows at the top level, names descending.
        EXPECT_EQ(namesUnder(model, {}), (QStringList{"Zahlung", "Notiz", "Mahnung", "Brief", "Angebot 1"}));
        model.clearSorting();
        // Without sorting the rows come in record order, starting with the first row inserted.
        EXPECT_EQ(namesUnder(model, {}).first(), QStringLiteral("Brief"));
        // A null set empties the model.
        model.setRecords(nullptr);
        EXPECT_EQ(model.rowCount(), 0);
    }
}

// The order of the grid's own sort is the engine's, a type column sorts by the captions shown, a
// set that reads on demand in the grid's order is shown as it comes, and sorted and grouped columns
// follow their fields into a result with other columns.
TEST(DocumentGridModel, SortsAsTheEngineOrdersAndFollowsTheFieldsByName)
{
    using Sorting = QList<QPair<int, Qt::SortOrder>>;
    {
        // A file of its own, so the extra names do not reach the other fixtures.
        GridFixture f(false, QStringLiteral("collation"));
        // Names that differ by accents, case, a leading underscore, the sharp s and leading
        // digits.
        const char* names[] = {"äpfel", "Zebra", "apfel", "Äpfel", "_Anfang", "Straße", "strasse", "Ölsardine", "öl",
            "10 Stück", "9 Stück", "Eins"};
        int id = 100;
        for (const char* name : names)
            f.db.execute(QStringLiteral("INSERT INTO T (DOCID, NAME) VALUES (?, ?)"), {id++, QString::fromUtf8(name)});
        // Reopened so that the set reads the rows just inserted.
        f.records.close();
        f.records.open();
        DocumentGridModel model;
        model.setRecords(&f.records);
        // The grid sorts by itself here; the result is compared with the database's ORDER BY on
        // the same column.
        model.sort(1);
        QStringList engine;
        SqlRecordSet ordered(&f.db);
        ordered.setSql(QStringLiteral("SELECT NAME FROM T ORDER BY NAME"));
        ordered.open();
        for (; !ordered.eof(); ordered.next())
            engine << ordered.text(QStringLiteral("NAME"));
        QStringList grid = namesUnder(model, {});
        // Texts that compare equal may stand in either order.
        for (int row = 0; row < grid.size(); ++row) {
            if (grid[row] != engine.value(row))
                EXPECT_EQ(grid[row].compare(engine.value(row), Qt::CaseInsensitive), 0)
                    << row << ": " << grid.join(u'|').toStdString() << " / " << engine.join(u'|').toStdString();
        }
    }
    for (const bool onDemand : {false, true}) {
        SCOPED_TRACE(onDemand);
        GridFixture f(onDemand);
        DocumentGridModel model;
        model.setRecords(&f.records);
        // Four default columns, of which the third, CATEGORY at index 2, shows document types.
        std::vector<GridColumn> columns(4);
        columns[2].kind = GridColumnKind::DocumentType;
        model.setColumns(columns);
        // The keys Rechnung and Angebot are shown as Forderung and Offerte; the third list is
        // empty.
        model.setDocumentTypes({"Rechnung", "Angebot"}, {"Forderung", "Offerte"}, {});
        const Sorting byType{{2, Qt::AscendingOrder}};
        if (onDemand) {
            // The set reads its keys in the grid's order: the grid shows them as they come.
            f.records.setOrder(model.orderTerms(byType));
            f.records.close();
            f.records.open();
            model.setRecords(&f.records);
        }
        model.setSortColumns(byType);
        // The model leaves the sorting to the records only when the set already reads in its
        // order, which is the on-demand run.
        EXPECT_EQ(model.isSortedByRecords(), onDemand);
        // No type, "Forderung" (the key without regard to case) three times, "Offerte".
        const QStringList names = namesUnder(model, {});
        ASSERT_EQ(names.size(), 5);
        EXPECT_EQ(names.first(), QStringLiteral("Notiz"));
        // The three rows of the same type may stand in any order among themselves, so they are
        // compared as a set.
        EXPECT_EQ(QSet<QString>(names.begin() + 1, names.begin() + 4), (QSet<QString>{"Brief", "Zahlung", "Mahnung"}))
            << names.join(u'|').toStdString();
        EXPECT_EQ(names.last(), QStringLiteral("Angebot 1"));
        // Row 2 is one of the three, whichever, so its type caption is known.
        EXPECT_EQ(model.index(2, 2).data().toString(), QStringLiteral("Forderung"));
    }
    {
        // Sorted by the name, grouped by the category; then the same set with its fields in
        // another order, and one without the name.
        GridFixture f(false, QStringLiteral("fields"));
        DocumentGridModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setRecords(&f.records);
        // Sort by NAME, column 1, descending and group by CATEGORY, column 2, in the first field
        // order.
        model.setSortColumns({{1, Qt::DescendingOrder}});
        ASSERT_TRUE(model.addGroupColumn(2));
        f.records.close();
        f.records.setSql(QStringLiteral("SELECT CATEGORY, DOCID, NAME FROM T"));
        f.records.open();
        model.setRecords(&f.records);
        // After the fields are reordered the sort and grouping follow the names: NAME is now
        // column 2 and CATEGORY column 0.
        EXPECT_EQ(model.sortColumns(), (Sorting{{2, Qt::DescendingOrder}}));
        EXPECT_EQ(model.groupColumns(), QList<int>{0});
        ASSERT_EQ(model.rowCount(), 3);
        EXPECT_EQ(model.index(2, 0).data().toString(), QStringLiteral("CATEGORY: Rechnung (3)"));
        QStringList names;
        // Names are read from column 2 now, under the third group.
        for (int row = 0; row < model.rowCount(model.index(2, 0)); ++row)
            names << model.index(row, 2, model.index(2, 0)).data().toString();
        EXPECT_EQ(names, (QStringList{"Zahlung", "Mahnung", "Brief"}));
        f.records.close();
        f.records.setSql(QStringLiteral("SELECT DOCID FROM T"));
        f.records.open();
        model.setRecords(&f.records);
        // Without NAME and CATEGORY the sort and grouping have nothing to follow and are dropped.
        EXPECT_TRUE(model.sortColumns().isEmpty());
        EXPECT_FALSE(model.isGrouped());
        EXPECT_EQ(model.rowCount(), 5);
    }
}

TEST(DocumentGridModel, ALargeResultReadOnDemandShowsItsFirstRowsAtOnceAndTheOthersAsTheyAreRead)
{
    constexpr int kRows = 12000; // far more than the first rows and a fetch of the view
    GridFixture f;
    // All the inserts go in one transaction.
    f.db.beginTransaction();
    // Ids 6 to 12000 follow the fixture's five rows; the category is K followed by the id modulo
    // 3.
    for (int id = 6; id <= kRows; ++id)
        f.db.execute(QStringLiteral("INSERT INTO T (DOCID, NAME, CATEGORY) VALUES (?, ?, ?)"),
            {id, QStringLiteral("N%1").arg(id), QStringLiteral("K%1").arg(id % 3)});
    f.db.commit();
    f.records.close();
    // Set while closed; it takes effect at the next open, which each round makes.
    f.records.setReadOnDemand(true);
    DocumentGridModel model;
    // Counts the model's signal that all records are counted; each way of reaching the end must
    // send it exactly once.
    QSignalSpy counted(&model, &DocumentGridModel::allRecordsCounted);
    // Three ways to reach the end of the set: the view's fetches, the model's reading ahead while
    // idle, and grouping, after which all records are shown.
    for (const char* how : {"fetched by the view", "read ahead while idle", "grouped"}) {
        SCOPED_TRACE(how);
        f.records.close();
        f.records.open();
        counted.clear();
        model.setRecords(&f.records);
        // Only the first rows are there at once: more than 30 and fewer than all.
        const int first = model.rowCount();
        ASSERT_GT(first, 30);
        ASSERT_LT(first, kRows);
        EXPECT_FALSE(model.allRecordsShown());
        // Rows come in id order, so the last row shown, at row count n, holds N followed by n.
        EXPECT_EQ(model.index(first - 1, 1).data().toString(), QStringLiteral("N%1").arg(first));
        if (how == std::string("fetched by the view")) {
            while (model.canFetchMore({}))
                model.fetchMore({});
        } else if (how == std::string("read ahead while idle")) {
            ASSERT_TRUE(counted.wait(5000));
        } else {
            ASSERT_TRUE(model.addGroupColumn(2));
            ASSERT_EQ(model.rowCount(), 6); // no value, Angebot, K0, K1, K2, Rechnung
        }
        EXPECT_TRUE(model.allRecordsShown());
        EXPECT_EQ(counted.count(), 1);
        EXPECT_EQ(model.recordCount(), kRows);
        // Record 11999 is the last one and holds N12000.
        const QModelIndex last = model.indexOfRecord(kRows - 1, 1);
        EXPECT_EQ(last.data().toString(), QStringLiteral("N%1").arg(kRows));
        EXPECT_EQ(model.recordOf(last), kRows - 1);
    }
    // The grouping from the last round is still on; K0 holds the multiples of 3 from 6 to 12000,
    // which is 3999 ids.
    EXPECT_EQ(model.index(2, 0).data().toString(), QStringLiteral("CATEGORY: K0 (3999)"));

    // A set closed before the grid lets go of it (a failed statement, a message meanwhile) has
    // nothing more to show, also for the reading ahead.
    model.endGrouping();
    f.records.close();
    f.records.open();
    model.setRecords(&f.records);
    // Closed while the model still holds it.
    f.records.close();
    EXPECT_FALSE(model.canFetchMore({}));
    // Gives the idle reading ahead a chance to run on the closed set.
    QTest::qWait(20);
    model.sort(1);
    // Sorting a closed set shows no rows.
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(RecentArchives, NewestFirstAtMostThreeWithoutDuplicates)
{
    QStringList list;
    // Four additions keep the three newest, newest first; adding one already listed moves it to
    // the front without a duplicate.
    for (const char* name : {"a.dva", "b.dva", "c.dva", "d.dva"})
        list = TArchiveCommands::AddRecentArchive(list, QLatin1String(name));
    EXPECT_EQ(list, (QStringList{"d.dva", "c.dva", "b.dva"}));
    EXPECT_EQ(
        TArchiveCommands::AddRecentArchive(list, QStringLiteral("b.dva")), (QStringList{"b.dva", "d.dva", "c.dva"}));
}

TEST_F(MainWindowTest, ArchivesOfTheArchiveFolderAreRememberedAcrossStarts)
{
    const QString folder = common + QStringLiteral("Archive/");
    QDir().mkpath(folder);
    // An archive outside the common Archive folder; it is opened but not remembered.
    const QString outside = TestEnv::home() + QStringLiteral("Anderswo.dva");
    {
        TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
        for (const QString& path : {folder + QStringLiteral("Eins.dva"), folder + QStringLiteral("Zwei.dva"), outside})
            ArchiveSchema(maker).CreateArchive(path);
    }
    write(true, QStringLiteral("LastOpenedDocDB"), folder + QStringLiteral("Eins.dva"));
    start();
    QMetaObject::invokeMethod(window.get(), [&] { window->LoadArchive(folder + QStringLiteral("Zwei.dva")); });
    // The wait ends when the title ends with the second archive's name.
    TestEnv::waitUntil([&] { return window->windowTitle().endsWith(QLatin1String("Zwei.dva")); });
    window->LoadArchive(outside);
    // Only archives of the folder are listed, by name without path, newest first; the outside one
    // is left out.
    EXPECT_EQ(window->archiveCommands().recentArchives(), (QStringList{"Zwei.dva", "Eins.dva"}));
    window->close();
    // Stored at close as a comma-separated list in the user settings.
    EXPECT_EQ(readUser(QStringLiteral("LastOpenedDBs")), QStringLiteral("Zwei.dva,Eins.dva"));

    window.reset();
    core.reset();
    start();
    EXPECT_EQ(window->archiveCommands().recentArchives(), (QStringList{"Zwei.dva", "Eins.dva"}));
    auto* menu = window->findChild<QMenu*>(QStringLiteral("MFileLastOpenedArchives"));
    ASSERT_TRUE(menu);
    // The menu at the next start has one item per remembered archive.
    ASSERT_EQ(menu->actions().size(), 2);
    // The second entry's file is removed before it is chosen, so opening it reports the file as
    // not found.
    QFile::remove(folder + QStringLiteral("Eins.dva"));
    menu->actions()[1]->trigger();
    EXPECT_TRUE(dialogs.messages().contains(
        QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(folder + QStringLiteral("Eins.dva"))));
    // The first entry still opens.
    menu->actions()[0]->trigger();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dravonel Lumaris - anna @ Zwei.dva"));
}

TEST_F(MainWindowTest, TheProjectNavigatorFiltersTheCatalogue)
{
    const QString archive = TestEnv::home() + QStringLiteral("Projekte.dva");
    {
        TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
        ArchiveSchema(maker).CreateArchive(archive);
        SqlConnection db;
        db.open(archive);
        int id = 1;
        // Three projects: one, its sub-project, and a namesake that begins with the same letters.
        for (const char* project : {"Kunden", "Kunden\\Meier", "Kundendienst"})
            db.execute(
                QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, PROJECT) VALUES (?, '.txt', 'Dok', ?)"),
                {id++, QString::fromUtf8(project)});
        // The project item list holds the three paths, one per line.
        db.execute(QStringLiteral("INSERT INTO ITEMLISTS (ITMNAME, ITMLIST) VALUES ('PROJECT', ?)"),
            {QStringLiteral("Kunden\nKunden\\Meier\nKundendienst")});
    }
    write(true, QStringLiteral("LastOpenedDocDB"), archive);
    start();
    auto* navigator = window->findChild<TVxTreeView*>(QStringLiteral("ProjectNavigator"));
    ASSERT_TRUE(navigator);
    auto* grid = window->findChild<QTreeView*>(QStringLiteral("DBGridDoc"));
    EXPECT_EQ(grid->model()->rowCount(), 3);
    // With the permanent search on, choosing a project searches after the typing delay.
    auto rows = [&] { return grid->model()->rowCount(); };
    ASSERT_TRUE(navigator->SelectPath(QStringLiteral("Kunden")));
    // A project and its sub-projects, never its namesakes.
    EXPECT_TRUE(TestEnv::waitUntil([&] { return rows() == 2; })) << rows();
    ASSERT_TRUE(navigator->SelectPath(QStringLiteral("Kunden\\Meier")));
    EXPECT_TRUE(TestEnv::waitUntil([&] { return rows() == 1; })) << rows();
    ASSERT_TRUE(navigator->SelectAbsoluteIndex(0)); // [alle Projekte]
    EXPECT_TRUE(TestEnv::waitUntil([&] { return rows() == 3; })) << rows();
    screenshot(QStringLiteral("mainwindow-navigator.png"));
}

namespace {
// An archive of four documents in the projects Kunden, Kunden\Meier and Kundendienst.
QString makeSearchArchive(const QString& common, Dialogs& dialogs)
{
    // The archive the search tests share.
    const QString archive = TestEnv::home() + QStringLiteral("Suche.dva");
    TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
    ArchiveSchema(maker).CreateArchive(archive);
    SqlConnection db;
    db.open(archive);
    // Three names contain Brief; two of those are in Kunden and its sub-project, which is what a
    // search for Brief in Kunden finds.
    const char* rows[][3] = {{".txt", "Brief an Meier", "Kunden"}, {".pdf", "Brief Angebot", "Kunden\\Meier"},
        {".txt", "Rechnung", "Kundendienst"}, {".txt", "Brief Kundendienst", "Kundendienst"}};
    int id = 1;
    for (const auto& row : rows)
        db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, PROJECT) VALUES (?, ?, ?, ?)"),
            {id++, QString::fromUtf8(row[0]), QString::fromUtf8(row[1]), QString::fromUtf8(row[2])});
    db.execute(QStringLiteral("INSERT INTO ITEMLISTS (ITMNAME, ITMLIST) VALUES ('PROJECT', ?)"),
        {QStringLiteral("Kunden\nKunden\\Meier\nKundendienst")});
    return archive;
}

QString cliOutput(const QStringList& args)
{
    // Runs the command-line tool with its own settings folder; a nonzero status fails the test
    // with the tool's error output, and the trimmed output is returned.
    const CliRun run = runCliForTest(args, TestEnv::home() + QStringLiteral("cli-settings"));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return run.out.trimmed();
}
} // namespace

TEST_F(MainWindowTest, ThePermanentSearchRunsOnceAfterTheTypingDelay)
{
    const QString archive = makeSearchArchive(common, dialogs);
    write(true, QStringLiteral("LastOpenedDocDB"), archive);
    start();
    TSearchPanel* panel = window->searchPanel();
    ASSERT_TRUE(panel->IsPermanent()); // the permanent search is on at a first start
    // The name field of the search panel, found by its object name.
    auto* name = panel->findChild<QLineEdit*>(QStringLiteral("VxLayCompo_10_2"));
    ASSERT_TRUE(name);
    auto* grid = window->findChild<QTreeView*>(QStringLiteral("DBGridDoc"));
    auto* info = window->findChild<QLabel*>(QStringLiteral("PanelTableInfo"));
    ASSERT_EQ(grid->model()->rowCount(), 4);

    // Counts the panel's signal that a search is due.
    QSignalSpy searches(panel, &TSearchPanel::searchDue);
    // Five keys typed 50 ms apart; none is due while typing, and all of them together bring the
    // single search checked below.
    QTest::keyClicks(name, QStringLiteral("Brief"), Qt::NoModifier, 50);
    EXPECT_EQ(searches.count(), 0); // not while typing
    EXPECT_EQ(grid->model()->rowCount(), 4);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return searches.count() == 1; }));
    // Waiting past one more typing delay shows that no second search follows.
    QTest::qWait(TSearchPanel::kTypingDelayMs + 200);
    EXPECT_EQ(searches.count(), 1); // one search for all the keys
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(info->text(), QStringLiteral("Tabelle: Suchergebnis: 3 Dokumente, 1 markiert"));

    // The navigator's project goes into the project box; the search takes the project and its
    // sub-projects, not its namesakes, and is the one doxarel-cli composes for the same inputs.
    auto* navigator = window->findChild<TVxTreeView*>(QStringLiteral("ProjectNavigator"));
    ASSERT_TRUE(navigator->SelectPath(QStringLiteral("Kunden")));
    auto* project = qobject_cast<QComboBox*>(panel->ProjectFieldControl());
    ASSERT_TRUE(project);
    EXPECT_EQ(project->currentText(), QStringLiteral("Kunden"));
    // Choosing the project searches after the delay: the two documents with Brief in Kunden and
    // its sub-project.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return grid->model()->rowCount() == 2; })) << grid->model()->rowCount();
    const QString cli
        = cliOutput({QStringLiteral("search"), archive, QStringLiteral("--criterion"), QStringLiteral("NAME=Brief"),
            QStringLiteral("--project"), QStringLiteral("Kunden"), QStringLiteral("--print-sql")});
    // The statement the window ran, its lines joined, must equal what the tool prints for the same
    // criterion and project.
    EXPECT_EQ(dm().AdoQueryDoc.sql().join(QLatin1Char('\n')), cli);
    const QString count = cliOutput({QStringLiteral("search"), archive, QStringLiteral("--criterion"),
        QStringLiteral("NAME=Brief"), QStringLiteral("--project"), QStringLiteral("Kunden"), QStringLiteral("--fields"),
        QStringLiteral("DOCID")});
    // The tool prints one line more than it finds documents, so its line count less one equals the
    // grid's rows.
    EXPECT_EQ(count.split(QLatin1Char('\n')).size() - 1, grid->model()->rowCount());

    // Leaving a changed field searches at once.
    name->setText(QStringLiteral("Rech"));
    panel->SearchFieldExit();
    EXPECT_FALSE(panel->SuchTimer->isActive());
    // Rech within Kunden finds nothing: the only name holding it is in Kundendienst.
    EXPECT_EQ(grid->model()->rowCount(), 0);

    // Searching by hand ends the permanent search.
    window->searchCommands().ActSearchExecuteExecute(true);
    EXPECT_FALSE(panel->IsPermanent());
    name->setText(QStringLiteral("Brief"));
    // After the permanent search has ended a change starts no timer.
    EXPECT_FALSE(panel->SuchTimer->isActive());
    screenshot(QStringLiteral("mainwindow-search.png"));
}

TEST_F(MainWindowTest, SearchCommandsAndTheSearchValuesOfTheNextStart)
{
    const QString archive = makeSearchArchive(common, dialogs);
    write(true, QStringLiteral("LastOpenedDocDB"), archive);
    start();
    auto* grid = window->findChild<QTreeView*>(QStringLiteral("DBGridDoc"));
    auto* info = window->findChild<QLabel*>(QStringLiteral("PanelTableInfo"));
    TSearchPanel* panel = window->searchPanel();
    auto* name = panel->findChild<QLineEdit*>(QStringLiteral("VxLayCompo_10_2"));
    ASSERT_TRUE(name);

    // One field asked for by name: the title names field and value.
    dialogs.queueText(QStringLiteral("Rechnung"));
    window->searchCommands().SearchOtherFields(QStringLiteral("NAME"));
    EXPECT_EQ(dialogs.asked().last().title, QStringLiteral("Suche nach Name"));
    EXPECT_EQ(grid->model()->rowCount(), 1);
    // The table info names the field's caption and the value in quotes, with the count in the
    // singular.
    EXPECT_EQ(info->text(), QStringLiteral("Tabelle: Suche nach Name = \"Rechnung\": 1 Dokument, 1 markiert"));
    dialogs.queueText(QStringLiteral("   "));
    window->searchCommands().SearchOtherFields(QStringLiteral("NAME")); // a blank value changes nothing
    EXPECT_EQ(grid->model()->rowCount(), 1);
    // A title part over 20 characters keeps its first 18 followed by three dots; 21 characters
    // give the 21 shown less three, plus the dots.
    EXPECT_EQ(TSearchCommands::ShortenedForTitle(QStringLiteral("123456789012345678901")),
        QStringLiteral("123456789012345678..."));

    // The full-text command: words left out are named; with none left nothing runs.
    window->searchCommands().AskFulltextWords = [](QString& words, QString& op) {
        words = QStringLiteral("der");
        op = QStringLiteral("AND");
        return true;
    };
    window->searchCommands().ActSearchFulltextIndexExecute();
    // The ignored word is named in the balloon, and the grid keeps its one row from before.
    EXPECT_EQ(window->searchCommands().balloonText(),
        QStringLiteral("\"der\" wurde bei der Suche im Volltextindex ignoriert."));
    EXPECT_EQ(grid->model()->rowCount(), 1);

    // The last search comes back.
    window->searchCommands().ShowAllDocuments();
    EXPECT_EQ(grid->model()->rowCount(), 4);
    // The full-text command ran nothing, so the last search is still the one for Rechnung, again
    // one row.
    window->searchCommands().ActSearchLastSearchExecute();
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_TRUE(info->text().startsWith(QStringLiteral("Tabelle: letze Suche: ")));

    // A reset empties the panel, selects all projects and shows everything.
    name->setText(QStringLiteral("Brief"));
    // A check box of the search panel, found by its object name.
    auto* owner = panel->findChild<QCheckBox*>(QStringLiteral("VxLayCompo_70_1"));
    ASSERT_TRUE(owner);
    owner->setChecked(true);
    window->searchCommands().ActSearchResetExecute(true);
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_FALSE(owner->isChecked());
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(info->text(), QStringLiteral("Tabelle: alle Dokumente: 4 Dokumente, 1 markiert"));
    // A reset turns the permanent search on again.
    EXPECT_TRUE(panel->IsPermanent());

    // What was typed is there again at the next start, and the search runs at once.
    name->setText(QStringLiteral("Brief"));
    // The typed name is searched after the delay: three documents.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return grid->model()->rowCount() == 3; }));
    auto* navigator = window->findChild<TVxTreeView*>(QStringLiteral("ProjectNavigator"));
    ASSERT_TRUE(navigator->SelectPath(QStringLiteral("Kundendienst")));
    // Within Kundendienst only one name holds Brief.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return grid->model()->rowCount() == 1; }));
    window->close();
    window.reset();
    core.reset();
    start();
    panel = window->searchPanel();
    name = panel->findChild<QLineEdit*>(QStringLiteral("VxLayCompo_10_2"));
    EXPECT_EQ(name->text(), QStringLiteral("Brief"));
    navigator = window->findChild<TVxTreeView*>(QStringLiteral("ProjectNavigator"));
    // The navigator's choice is restored at the next start too.
    EXPECT_EQ(navigator->SelectedPath(), QStringLiteral("Kundendienst"));
    grid = window->findChild<QTreeView*>(QStringLiteral("DBGridDoc"));
    // The stored name and project bring back the same one row.
    EXPECT_EQ(grid->model()->rowCount(), 1);
}

TEST_F(MainWindowTest, DocumentsDroppedOnAProjectOrAnotherGroupTakeItsValues)
{
    const QString archive = makeSearchArchive(common, dialogs);
    write(true, QStringLiteral("LastOpenedDocDB"), archive);
    start();
    auto* grid = window->findChild<QTreeView*>(QStringLiteral("DBGridDoc"));
    auto* model = static_cast<DocumentGridModel*>(grid->model());
    auto* navigator = window->findChild<TVxTreeView*>(QStringLiteral("ProjectNavigator"));
    ASSERT_EQ(model->recordCount(), 4);
    // Selects the given records' whole rows, clearing the former selection first.
    auto select = [&](std::initializer_list<int> records) {
        grid->clearSelection();
        for (int record : records)
            grid->selectionModel()->select(
                model->indexOfRecord(record), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    // A separate connection reads the stored projects from the archive, in id order joined by a
    // bar.
    SqlConnection db;
    db.open(archive);
    auto projects = [&] {
        QStringList values;
        for (int id = 1; id <= 4; ++id)
            values << db.scalar(QStringLiteral("SELECT PROJECT FROM DOCUMENT WHERE DOCID = %1").arg(id)).toString();
        return values.join(QLatin1Char('|'));
    };

    // Onto a project: not onto "[alle Projekte]", and only what comes from the grid.
    navigator->FullExpand();
    const QPoint all = navigator->visualRect(navigator->NodeAt(0)).center();
    const QPoint meier = navigator->visualRect(navigator->NodeAt(2)).center();
    EXPECT_EQ(navigator->NodePath(navigator->NodeAt(2)), QStringLiteral("Kunden\\Meier"));
    // The drag is refused over the node for all projects and from any source but the grid.
    EXPECT_FALSE(window->documentCommands().ProjectNavigatorDragOver(all, grid));
    EXPECT_FALSE(window->documentCommands().ProjectNavigatorDragOver(meier, navigator));
    EXPECT_TRUE(window->documentCommands().ProjectNavigatorDragOver(meier, grid));
    // Records 2 and 3, ids 3 and 4, move into the sub-project; ids 1 and 2 keep theirs, id 2 being
    // there already.
    select({2, 3});
    window->documentCommands().ProjectNavigatorDragDrop(meier);
    EXPECT_EQ(projects(), QStringLiteral("Kunden|Kunden\\Meier|Kunden\\Meier|Kunden\\Meier"));
    // The grid still counts four documents with one marked after the drop.
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("PanelTableInfo"))->text(),
        QStringLiteral("Tabelle: Suchergebnis: 4 Dokumente, 1 markiert"));

    // Between the groups of the grid: the rows take the target group's value.
    ASSERT_TRUE(window->viewCommands().DBGridDocAddGroupColumn(4)); // the project
    // Within the grouped grid a drag coming from the navigator is refused, one from the grid is
    // taken.
    EXPECT_FALSE(window->documentCommands().DBGridDocDragOver(navigator));
    select({1});
    EXPECT_TRUE(window->documentCommands().DBGridDocDragOver(grid));
    // Group row 0 is the Kunden group.
    const QModelIndex kunden = model->index(0, 0);
    ASSERT_TRUE(kunden.data().toString().startsWith(QStringLiteral("Projekt: Kunden (")));
    // Record 1, id 2, dropped on it takes Kunden; the group now counts two.
    window->documentCommands().DBGridDocDragDrop(grid->visualRect(kunden).center());
    EXPECT_EQ(projects(), QStringLiteral("Kunden|Kunden|Kunden\\Meier|Kunden\\Meier"));
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Projekt: Kunden (2)"));

    // A read-only grouping field is named and keeps its value.
    window->viewCommands().ActViewEndGroupingExecute();
    ASSERT_TRUE(window->viewCommands().DBGridDocAddGroupColumn(1)); // the document type
    select({1});
    const int before = dialogs.messages().size();
    // Dropped on the last group row; the type cannot be written, so one message names its caption
    // and id 2 keeps .pdf.
    window->documentCommands().DBGridDocDragDrop(grid->visualRect(model->index(model->rowCount() - 1, 0)).center());
    ASSERT_EQ(dialogs.messages().size(), before + 1);
    EXPECT_EQ(dialogs.messages().last(),
        QStringLiteral("Drag&Drop:\rDem Datenfeld \"Dokumenttyp\" kann kein Wert zugewiesen werden."));
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT APPLNAME FROM DOCUMENT WHERE DOCID = 2")).toString(), QStringLiteral(".pdf"));
}

TEST_F(MainWindowTest, ColumnsKeepTheirStateAcrossSearchesAndTheChooserShowsThemAgain)
{
    const QString archive = makeSearchArchive(common, dialogs);
    write(true, QStringLiteral("LastOpenedDocDB"), archive);
    start();
    auto* grid = window->findChild<QTreeView*>(QStringLiteral("DBGridDoc"));
    grid->setColumnHidden(3, true); // the name
    grid->setColumnWidth(4, 222);
    // A new search keeps the hidden column and the width.
    window->searchCommands().ShowAllDocuments();
    EXPECT_TRUE(grid->isColumnHidden(3));
    EXPECT_EQ(grid->columnWidth(4), 222);
    EXPECT_TRUE(grid->isColumnHidden(14)); // FTIUPDATE is not a column at all

    // Opens the column chooser; its list items carry their column's index as user data.
    window->headerPopup().ActViewGridColCustomizExecute();
    auto* list = window->findChild<QListWidget*>(QStringLiteral("ListColumns"));
    ASSERT_TRUE(list);
    QListWidgetItem* name = nullptr;
    for (int row = 0; row < list->count(); ++row) {
        // The full-text update field is not offered.
        EXPECT_NE(list->item(row)->text(), QStringLiteral("FTIUPDATE"));
        if (list->item(row)->data(Qt::UserRole).toInt() == 3)
            name = list->item(row);
    }
    ASSERT_TRUE(name);
    EXPECT_EQ(name->checkState(), Qt::Unchecked);
    // Checking the item shows the column at once.
    name->setCheckState(Qt::Checked);
    EXPECT_FALSE(grid->isColumnHidden(3));

    // Reopening the archive keeps the layout of the grid.
    ASSERT_TRUE(window->archiveCommands().ReloadArchive());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dravonel Lumaris - anna @ Suche.dva"));
    EXPECT_EQ(grid->columnWidth(4), 222);
    EXPECT_EQ(grid->model()->rowCount(), 4);
}

TEST_F(MainWindowTest, ASearchFieldWhoseFieldTheArchiveLacksIsLeftOut)
{
    const QString archive = makeSearchArchive(common, dialogs);
    {
        SqlConnection db;
        db.open(archive);
        // The archive lacks a field for which the search layout has an edit.
        db.execute(QStringLiteral("ALTER TABLE DOCUMENT DROP COLUMN MAILFROM"));
    }
    write(true, QStringLiteral("LastOpenedDocDB"), archive);
    start();
    auto* mailFrom = window->searchPanel()->findChild<QLineEdit*>(QStringLiteral("VxLayCompo_10_3"));
    ASSERT_TRUE(mailFrom);
    // The edit is built but disabled.
    EXPECT_FALSE(mailFrom->isEnabled());
    auto* grid = window->findChild<QTreeView*>(QStringLiteral("DBGridDoc"));
    EXPECT_EQ(grid->model()->rowCount(), 4); // the search runs without it
    window->close();
    // After closing, the stored search values name NAME but no value of the missing field.
    RegistryHives hives(settingsFolder());
    const QStringList stored = hives.user().valueNames(
        QStringLiteral("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Edit.Text\\Main\\SearchFields"));
    EXPECT_TRUE(stored.contains(QStringLiteral("NAME"), Qt::CaseInsensitive))
        << stored.join(QLatin1Char(',')).toStdString();
    for (const QString& name : stored)
        EXPECT_FALSE(name.contains(QLatin1String("MAILFROM"), Qt::CaseInsensitive)) << name.toStdString();
}

// A shared archive on a database server opens from the command line's address and from "Archiv
// öffnen...", and the window works on it as on a file.
TEST_F(MainWindowTest, OpensAServerArchiveFromTheAddressAndShowsItsCatalogue)
{
    // Skipped where no database server is set up for the tests.
    DOXAREL_SKIP_WITHOUT_SERVER(ArchiveEngine::Server);
    // The address of a new archive on the server, used where a file path would be.
    const QString archive = TestEnv::newServerArchive();
    {
        TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
        ArchiveSchema(maker).CreateArchive(archive);
        SqlConnection db;
        db.open(archive);
        db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, PROJECT) VALUES (1, '.pdf', "
                                  "'Rechnung Müller', 'Kunden'), (2, '.pdf', 'Brief an Meier', 'Kunden')"));
    }
    write(true, QStringLiteral("LastOpenedDocDB"), archive);
    start();
    // A server archive is named in the title by its whole address.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dravonel Lumaris - anna @ ") + archive);
    auto* grid = window->findChild<QTreeView*>(QStringLiteral("DBGridDoc"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->model()->rowCount(), 2);

    // Closed and opened again through the address field of "Archiv öffnen...".
    core->macros().RunApiCommand(QStringLiteral("ActFileDbClose"), QString());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dravonel Lumaris - anna"));
    dialogs.queueText(archive);
    window->archiveCommands().ActFileDbOpenExecute();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dravonel Lumaris - anna @ ") + archive);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    // The address is remembered among the recent archives.
    EXPECT_TRUE(window->archiveCommands().recentArchives().contains(archive));

    // A record saved in the window reaches the server; the search finds it without regard to case.
    SqlRecordSet& records = dm().AdoQueryDoc;
    ASSERT_TRUE(records.locate(QStringLiteral("DOCID"), 2));
    records.edit();
    records.setText(QStringLiteral("STATE"), QStringLiteral("erledigt"));
    // Saved through the window's record set and read back on a second connection, where the
    // lower-case value is found with an upper-case comparison.
    records.post();
    SqlConnection other;
    other.open(archive);
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT DOCID FROM DOCUMENT WHERE STATE = 'ERLEDIGT'")), 2);

    // "Neu..." makes an archive on the server from the address and opens it.
    const QString fresh = TestEnv::newServerArchive();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !dm().IsIndexThreadRunning(); })); // the save's words
    dialogs.clear();
    dialogs.queueText(fresh);
    // The new archive opens empty and has the IDENTNO table that creating the schema adds.
    window->archiveCommands().ActFileDBNewExecute();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dravonel Lumaris - anna @ ") + fresh)
        << dialogs.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_TRUE(dm().AdoConnectDoc.hasTable(QStringLiteral("IDENTNO")));
}

namespace {
// An archive of "Dokument 1" to "Dokument <count>" in the categories "Art 0" to "Art 2".
QString makeManyDocumentsArchive(const QString& common, Dialogs& dialogs, int count)
{
    const QString archive = TestEnv::home() + QStringLiteral("Viele.dva");
    {
        TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
        ArchiveSchema(maker).CreateArchive(archive);
    }
    SqlConnection db;
    db.open(archive);
    db.beginTransaction();
    // Ids 1 to count, in one transaction, named by the id and in the category id modulo 3.
    for (int id = 1; id <= count; ++id)
        db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, CATEGORY) VALUES (?, '.pdf', ?, ?)"),
            {id, QStringLiteral("Dokument %1").arg(id), QStringLiteral("Art %1").arg(id % 3)});
    db.commit();
    return archive;
}
} // namespace

TEST_F(MainWindowTest, WithoutLoadAllRecordsTheGridReadsTheDocumentsWhenItShowsThem)
{
    constexpr int kDocuments = 3000;
    const QString archive = makeManyDocumentsArchive(common, dialogs, kDocuments);
    write(true, QStringLiteral("LastOpenedDocDB"), archive);
    // The machine setting 0 makes the document set read on demand.
    write(false, QStringLiteral("LoadAllRecords"), QStringLiteral("0"));
    start();
    EXPECT_TRUE(dm().AdoQueryDoc.readsOnDemand());
    auto* grid = window->findChild<QTreeView*>(QStringLiteral("DBGridDoc"));
    auto* info = window->findChild<QLabel*>(QStringLiteral("PanelTableInfo"));
    // The info text reaches 3000 only once every document is known; the grid then has every row.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return info->text().contains(QLatin1String("3000 Dokumente")); }));
    EXPECT_EQ(info->text(), QStringLiteral("Tabelle: Suchergebnis: 3000 Dokumente, 1 markiert"));
    EXPECT_EQ(grid->model()->rowCount(), kDocuments);

    // Moving to the last record makes it the current one.
    window->viewCommands().ActDbNavLast->trigger();
    EXPECT_EQ(dm().AdoQueryDoc.text(QStringLiteral("NAME")), QStringLiteral("Dokument 3000"));
    ASSERT_TRUE(
        window->viewCommands().DBGridDocAddGroupColumn(dm().AdoQueryDoc.fieldIndex(QStringLiteral("CATEGORY"))));
    ASSERT_EQ(grid->model()->rowCount(), 3);
    // Art 1 holds the ids with remainder 1 modulo 3, 1, 4, up to 2998, which is 1000 documents.
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), QStringLiteral("Gruppe: Art 1 (1000)"));
    // Grouping keeps the current record.
    EXPECT_EQ(dm().AdoQueryDoc.text(QStringLiteral("NAME")), QStringLiteral("Dokument 3000"));
    grid->selectAll();
    EXPECT_EQ(info->text(), QStringLiteral("Tabelle: Suchergebnis: 3000 Dokumente, 3000 markiert"));

    // Switched on, the setting reads every document of the result at once.
    dm().Settings.Cfg.LoadAllRecords = true;
    // Applying the setting rereads the whole result at once.
    window->ApplyLoadAllRecords();
    EXPECT_FALSE(dm().AdoQueryDoc.readsOnDemand());
    EXPECT_EQ(dm().AdoQueryDoc.rowsRead(), kDocuments);
}

// With "LoadAllRecords" off a click sorts by the statement: its first rows show at once in that
// order and the others follow as they are read; later results keep the order, and the last search
// stays what it was.
TEST_F(MainWindowTest, WithoutLoadAllRecordsAClickSortsByTheStatementAndShowsItsFirstRowsAtOnce)
{
    constexpr int kDocuments = 8000; // more than the view fetches beyond the first rows
    write(true, QStringLiteral("LastOpenedDocDB"), makeManyDocumentsArchive(common, dialogs, kDocuments));
    write(false, QStringLiteral("LoadAllRecords"), QStringLiteral("0"));
    start();
    SqlRecordSet& records = dm().AdoQueryDoc;
    ASSERT_TRUE(records.readsOnDemand());
    // Statement and previous query are kept to show that a click changes neither.
    const QStringList statement = records.sql();
    const QStringList previous = dm().PreviousQuery;
    const int name = columnOf(QStringLiteral("NAME"));
    const int category = columnOf(QStringLiteral("CATEGORY"));
    // Both sort items are offered while the set reads on demand.
    withHeaderPopup(name, [](QMenu& menu) {
        EXPECT_TRUE(actionNamed(menu, QStringLiteral("&Aufsteigend sortieren"))->isEnabled());
        EXPECT_TRUE(actionNamed(menu, QStringLiteral("A&bsteigend sortieren"))->isEnabled());
    });

    // The click makes the set read in the name's order, so the first rows come in text order: 1,
    // 10, 100, 1000.
    clickHeader(name);
    EXPECT_TRUE(model()->isSortedByRecords());
    EXPECT_TRUE(records.readsOnDemand());
    EXPECT_LT(model()->rowCount(), kDocuments); // the first rows, the others still to come
    EXPECT_EQ(shown(name).mid(0, 4), (QStringList{"Dokument 1", "Dokument 10", "Dokument 100", "Dokument 1000"}));
    EXPECT_EQ(records.sql(), statement);
    EXPECT_EQ(dm().PreviousQuery, previous);
    // The remaining rows follow as they are read; the last in text order is Dokument 999.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return model()->rowCount() == kDocuments; }));
    EXPECT_EQ(shown(name).last(), QStringLiteral("Dokument 999"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("PanelTableInfo"))->text(),
        QStringLiteral("Tabelle: Suchergebnis: 8000 Dokumente, 1 markiert"));

    // The second click reverses the order.
    clickHeader(name);
    EXPECT_EQ(model()->index(0, name).data().toString(), QStringLiteral("Dokument 999"));
    EXPECT_EQ(header()->sortMark(name), QStyleOptionHeader::SortUp);
    // The next search comes in the same order.
    window->searchCommands().ShowAllDocuments();
    EXPECT_TRUE(model()->isSortedByRecords());
    EXPECT_EQ(model()->index(0, name).data().toString(), QStringLiteral("Dokument 999"));
    EXPECT_EQ(header()->sortMark(name), QStyleOptionHeader::SortUp);

    // By the category, then (Shift) by the name descending.
    clickHeader(category);
    clickHeader(name, Qt::ShiftModifier);
    clickHeader(name, Qt::ShiftModifier);
    EXPECT_TRUE(model()->isSortedByRecords());
    EXPECT_EQ(shown(name).mid(0, 3), (QStringList{"Dokument 999", "Dokument 996", "Dokument 993"}));
    EXPECT_EQ(shown(category).mid(0, 3), (QStringList{"Art 0", "Art 0", "Art 0"}));

    // Without sorting the rows come as the statement gives them.
    withHeaderPopup(
        name, [](QMenu& menu) { actionNamed(menu, QStringLiteral("&Sortierung zurücksetzen"))->trigger(); });
    // Reset leaves no sort on the model and no order on the set; rows come in id order again.
    EXPECT_TRUE(model()->sortColumns().isEmpty());
    EXPECT_TRUE(records.appliedOrder().isEmpty());
    EXPECT_EQ(shown(name).mid(0, 2), (QStringList{"Dokument 1", "Dokument 2"}));
    EXPECT_EQ(header()->sortMark(name), QStyleOptionHeader::None);
}
