/*
 * Tests the project navigator commands and the free functions around project choice lists, without
 * a main window. SetUp creates an archive whose three documents lie in projects, stores the
 * PROJECT item list, opens the archive through ProgramCore and runs a select. It then builds a
 * TVxTreeView whose first node is not a project, plus the commands with two actions of their own.
 * The choice-lists-changed callback counts each store and reloads the tree, as the window does.
 * Helpers put the list back, select nodes by path, and read what the archive holds through
 * separate connections. The tests check what each edit stores, what the tree and selection show
 * afterwards, and how moving and dropping documents behave.
 */
#include "mainwindow/ProjectNavigator.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"
#include "properties/LayoutBuilder.h"
#include "properties/LayoutControls.h"
#include "properties/VxTreeView.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include <memory>

namespace {
// Three entries in list order, one per line; Kunden\Meier is the child of Kunden. With the first
// node, the tree has four nodes.
const QString kProjects = QStringLiteral("Kunden\nKunden\\Meier\nLieferanten");

class ProjectNavigatorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString common = TestEnv::home() + QStringLiteral("common/");
        {
            RegistryHives hives(settingsFolder());
            // Only the common-files path is written; the archive is opened explicitly below and
            // not through the last opened archive.
            hives.machine().writeString(QStringLiteral("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings"),
                QStringLiteral("CommonFilesPath"), common);
            ASSERT_TRUE(hives.flush());
        }
        archive = TestEnv::home() + QStringLiteral("Projekte.dva");
        {
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
            SqlConnection db;
            db.open(archive);
            int id = 1;
            // DOCIDs 1, 2 and 3 get Kunden, Lieferanten and Kunden\Meier in that order; the move
            // test relies on document 2 being in Lieferanten.
            for (const char* project : {"Kunden", "Lieferanten", "Kunden\\Meier"})
                db.execute(QStringLiteral(
                               "INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, PROJECT) VALUES (?, '.txt', 'Dok', ?)"),
                    {id++, QString::fromUtf8(project)});
            db.execute(QStringLiteral("INSERT INTO ITEMLISTS (ITMNAME, ITMLIST) VALUES ('PROJECT', ?)"), {kProjects});
        }
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), settingsFolder(), dialogs, QStringLiteral("anna"), QStringLiteral("PC1"));
        // Settings are loaded before the archive is opened, and the select must succeed, because
        // the move test works on its record set.
        core->loadSettings();
        core->openArchive(archive);
        ASSERT_TRUE(core->query().RunSelect(QString()));
        ASSERT_GE(records().choiceListIndex(QStringLiteral("Project")), 0);

        tree = std::make_unique<TVxTreeView>();
        // Node 0 carries this text and stands for all projects; the tests treat it as no project
        // to edit.
        tree->SetFirstNodeText(QStringLiteral("[alle Projekte]"));
        search = std::make_unique<QAction>(QStringLiteral("&Suchen"));
        showNavigator = std::make_unique<QAction>(QStringLiteral("Projekt&navigator"));
        commands = std::make_unique<TProjectNavigatorCommands>(
            *tree, dialogs, core->dm(), search.get(), showNavigator.get());
        // As the window does: after storing, the navigator is loaded again.
        commands->SetChoiceListsChanged([this] {
            ++refreshed;
            commands->LoadPrjNavItems();
        });
        // The first load; only changes stored by a command increase refreshed.
        commands->LoadPrjNavItems();
        dialogs.clear();
    }

    void TearDown() override
    {
        commands.reset();
        tree.reset();
        core.reset();
    }

    QString settingsFolder() const { return TestEnv::home() + QStringLiteral("settings/"); }
    DocumentRecords& records() { return core->dm().Records(); }
    // Returns a reference into ChoiceLists, so it needs the Project list to exist, which SetUp
    // asserts. The test that removes the list does not call this afterwards.
    QString& projectList() { return records().ChoiceLists[records().choiceListIndex(QStringLiteral("Project"))]; }

    // The PROJECT list as the archive holds it, read through a connection of its own.
    QString storedList()
    {
        SqlConnection db;
        db.open(archive);
        return db.scalar(QStringLiteral("SELECT ITMLIST FROM ITEMLISTS WHERE ITMNAME = 'PROJECT'")).toString();
    }

    QString storedProject(int docId)
    {
        SqlConnection db;
        db.open(archive);
        return db.scalar(QStringLiteral("SELECT PROJECT FROM DOCUMENT WHERE DOCID = ?"), {docId}).toString();
    }

    // Puts the original list back into memory, the archive and the tree.
    void resetProjects()
    {
        // Saves kProjects to the archive, clears the selection, rebuilds the tree and resets the
        // messages and counter, so each table case starts from the same state.
        projectList() = kProjects;
        records().SaveAllItemLists();
        tree->setCurrentIndex(QModelIndex());
        commands->LoadPrjNavItems();
        dialogs.clear();
        refreshed = 0;
    }

    // Selects a project by path; "[alle Projekte]" selects the first node, "" nothing.
    void select(const QString& path)
    {
        // An ASSERT inside this void helper records the failure and returns from the helper only;
        // the calling test keeps running.
        if (path.isEmpty())
            tree->setCurrentIndex(QModelIndex());
        else if (path == tree->FirstNodeText())
            ASSERT_TRUE(tree->SelectAbsoluteIndex(0));
        else
            ASSERT_TRUE(tree->SelectPath(path)) << path.toStdString();
    }

    // The current node's display text, empty when nothing is selected.
    QString selectedText() const { return tree->currentIndex().data().toString(); }

    QString archive;
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TVxTreeView> tree;
    std::unique_ptr<QAction> search;
    std::unique_ptr<QAction> showNavigator;
    std::unique_ptr<TProjectNavigatorCommands> commands;
    int refreshed = 0;
};
} // namespace

TEST_F(ProjectNavigatorTest, EditsAreStoredAndKeepTheSelection)
{
    enum class Command { New, Sub, Edit, Delete };
    struct Case
    {
        const char* name;
        const char* selected; // path, "[alle Projekte]" or "" for none
        Command command;
        // A text answer for the input box; nullopt makes it answer as if cancelled.
        std::optional<QString> input; // the input box's answer (nullopt: cancelled); unused for Delete
        Dialogs::Button confirmation; // for Delete
        QString list; // the project list afterwards, in memory and in the archive
        // An empty value is checked as the current node being absolute index 0, the first node.
        QString selectedAfter; // the selected path afterwards ("" for the first node)
        QStringList messages;
    };
    const QString tooLong = QStringLiteral("Das Datenbankfeld hat eine maximale Länge von 80 Zeichen. Der eingegebene "
                                           "Eintrag ist zu lang.");
    const QString invalid = QStringLiteral("Ungültiges Zeichen \"\\\".");
    // "Kunden\Meier\" is 13 characters long, PROJECT 80.
    const QString fits = QString(67, QLatin1Char('x'));
    // 13 + 68 = 81, one too many for a sub-entry. As a new sibling of Kunden\Meier the path is
    // "Kunden\" (7) + 68 = 75, which fits.
    const QString overlong = QString(68, QLatin1Char('x'));
    // New places an entry in sorted order whatever is selected: Archiv lands before Kunden and
    // Zentrale after Lieferanten. A rename of 74 characters fails because "Kunden\" (7) + 74 = 81.
    // Deleting Kunden also removes Kunden\Meier and leaves the first node selected; deleting Meier
    // selects its parent.
    const Case cases[] = {
        {"new entry beside the first node", "[alle Projekte]", Command::New, QStringLiteral("Archiv"),
            Dialogs::NoButton, QStringLiteral("Archiv\nKunden\nKunden\\Meier\nLieferanten"), QString(), {}},
        {"new entry with nothing selected", "", Command::New, QStringLiteral("Zentrale"), Dialogs::NoButton,
            QStringLiteral("Kunden\nKunden\\Meier\nLieferanten\nZentrale"), QString(), {}},
        {"new entry before the selected first entry", "Kunden", Command::New, QStringLiteral("Archiv"),
            Dialogs::NoButton, QStringLiteral("Archiv\nKunden\nKunden\\Meier\nLieferanten"), QStringLiteral("Kunden"),
            {}},
        {"new entry after the selected first entry", "Kunden", Command::New, QStringLiteral("Zentrale"),
            Dialogs::NoButton, QStringLiteral("Kunden\nKunden\\Meier\nLieferanten\nZentrale"), QStringLiteral("Kunden"),
            {}},
        {"new sibling of a sub-project", "Kunden\\Meier", Command::New, QStringLiteral("Albers"), Dialogs::NoButton,
            QStringLiteral("Kunden\nKunden\\Albers\nKunden\\Meier\nLieferanten"), QStringLiteral("Kunden\\Meier"), {}},
        {"new entry cancelled", "Kunden", Command::New, std::nullopt, Dialogs::NoButton, kProjects,
            QStringLiteral("Kunden"), {}},
        {"new entry with a backslash", "Kunden", Command::New, QStringLiteral("A\\B"), Dialogs::NoButton, kProjects,
            QStringLiteral("Kunden"), {invalid}},
        {"new sub-entry", "Kunden\\Meier", Command::Sub, QStringLiteral("2004"), Dialogs::NoButton,
            QStringLiteral("Kunden\nKunden\\Meier\nKunden\\Meier\\2004\nLieferanten"), QStringLiteral("Kunden\\Meier"),
            {}},
        {"sub-entry exactly as long as the field", "Kunden\\Meier", Command::Sub, fits, Dialogs::NoButton,
            QStringLiteral("Kunden\nKunden\\Meier\nKunden\\Meier\\") + fits + QStringLiteral("\nLieferanten"),
            QStringLiteral("Kunden\\Meier"), {}},
        {"sub-entry one character too long", "Kunden\\Meier", Command::Sub, overlong, Dialogs::NoButton, kProjects,
            QStringLiteral("Kunden\\Meier"), {tooLong}},
        {"sibling too long with its parent's path", "Kunden\\Meier", Command::New, overlong, Dialogs::NoButton,
            QStringLiteral("Kunden\nKunden\\Meier\nKunden\\") + overlong + QStringLiteral("\nLieferanten"),
            QStringLiteral("Kunden\\Meier"), {}},
        {"rename a sub-project", "Kunden\\Meier", Command::Edit, QStringLiteral("Schulze"), Dialogs::NoButton,
            QStringLiteral("Kunden\nKunden\\Schulze\nLieferanten"), QStringLiteral("Kunden\\Schulze"), {}},
        {"rename a project with sub-projects", "Kunden", Command::Edit, QStringLiteral("Klienten"), Dialogs::NoButton,
            QStringLiteral("Klienten\nKlienten\\Meier\nLieferanten"), QStringLiteral("Klienten"), {}},
        {"rename to a value with a backslash", "Kunden\\Meier", Command::Edit, QStringLiteral("Meier\\Alt"),
            Dialogs::NoButton, kProjects, QStringLiteral("Kunden\\Meier"), {invalid}},
        {"rename too long with its parent's path", "Kunden\\Meier", Command::Edit, QString(74, QLatin1Char('x')),
            Dialogs::NoButton, kProjects, QStringLiteral("Kunden\\Meier"), {tooLong}},
        {"rename to the same text", "Kunden", Command::Edit, QStringLiteral("Kunden"), Dialogs::NoButton, kProjects,
            QStringLiteral("Kunden"), {}},
        {"delete with its sub-projects", "Kunden", Command::Delete, std::nullopt, Dialogs::Yes,
            QStringLiteral("Lieferanten"), QString(), {QStringLiteral("Soll \"Kunden\" wirklich gelöscht werden?")}},
        {"delete a sub-project", "Kunden\\Meier", Command::Delete, std::nullopt, Dialogs::Yes,
            QStringLiteral("Kunden\nLieferanten"), QStringLiteral("Kunden"),
            {QStringLiteral("Soll \"Meier\" wirklich gelöscht werden?")}},
        {"delete refused", "Kunden\\Meier", Command::Delete, std::nullopt, Dialogs::No, kProjects,
            QStringLiteral("Kunden\\Meier"), {QStringLiteral("Soll \"Meier\" wirklich gelöscht werden?")}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case name to any failure inside this iteration.
        SCOPED_TRACE(c.name);
        resetProjects();
        select(QString::fromUtf8(c.selected));
        // For Edit the input box must be preset with the node's own text, for example Meier and
        // not the full path.
        const QString preset = c.command == Command::Edit ? selectedText() : QString();
        // Delete uses a button answer for its confirmation; the other commands use a text answer
        // for the input box.
        if (c.command == Command::Delete)
            dialogs.queueButton(c.confirmation);
        else
            dialogs.queueText(c.input);
        const QStringList treeBefore = tree->TreeToLines();
        switch (c.command) {
        case Command::New: commands->MPrjNavNewItemClick(); break;
        case Command::Sub: commands->MPrjNavNewSubItemClick(); break;
        case Command::Edit: commands->MPrjNavEditItemClick(); break;
        case Command::Delete: commands->MPrjNavDelItemClick(); break;
        }
        if (c.command != Command::Delete) {
            // The input box must be the first thing asked, followed by exactly the case's
            // messages.
            ASSERT_EQ(dialogs.asked().size(), c.messages.size() + 1);
            const ScriptedDialogs::Asked& input = dialogs.asked().first();
            EXPECT_EQ(input.what, QStringLiteral("input"));
            EXPECT_EQ(input.title,
                c.command == Command::Edit ? QStringLiteral("Eintrag ändern") : QStringLiteral("Hinzufügen"));
            EXPECT_EQ(input.text,
                c.command == Command::Sub ? QStringLiteral("Neuer Untereintrag") : QStringLiteral("Neuer Eintrag"));
            EXPECT_EQ(input.preset, preset);
        }
        EXPECT_EQ(dialogs.messages(), c.messages);
        EXPECT_EQ(projectList(), c.list);
        EXPECT_EQ(storedList(), c.list);
        // Cancelled, refused and same-text cases leave the list equal to kProjects; then nothing
        // may be stored and the callback must not run.
        const bool changed = c.list != kProjects;
        EXPECT_EQ(refreshed, changed ? 1 : 0);
        // The tree shows the list; a refused entry leaves it as it was.
        EXPECT_EQ(tree->TreeToLines(), changed ? c.list.split(QLatin1Char('\n')) : treeBefore);
        if (c.selectedAfter.isEmpty())
            EXPECT_EQ(tree->AbsoluteIndex(tree->currentIndex()), 0) << selectedText().toStdString();
        else
            EXPECT_EQ(tree->SelectedPath(), c.selectedAfter);
    }
}

TEST_F(ProjectNavigatorTest, TheFirstNodeIsNoProjectToEdit)
{
    select(QStringLiteral("[alle Projekte]"));
    // Even with every question answered Yes, none of the three commands may ask anything on the
    // first node.
    dialogs.setAnswerYes(true);
    commands->MPrjNavNewSubItemClick();
    commands->MPrjNavEditItemClick();
    commands->MPrjNavDelItemClick();
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_EQ(storedList(), kProjects);
    // The four nodes are the first node plus the three entries, so nothing was added or removed.
    EXPECT_EQ(tree->NodeCount(), 4);
}

TEST_F(ProjectNavigatorTest, WithoutTheProjectListInMemoryEditsAreNotStored)
{
    const int list = records().choiceListIndex(QStringLiteral("Project"));
    // The name and the list are removed at the same index, which keeps the two lists parallel.
    records().ChoiceListNames.removeAt(list);
    records().ChoiceLists.removeAt(list);
    select(QStringLiteral("Kunden"));
    dialogs.queueText(QStringLiteral("Archiv"));
    // Without a list in memory, New must neither store anything, run the callback nor show a
    // message.
    commands->MPrjNavNewItemClick();
    EXPECT_EQ(storedList(), kProjects);
    EXPECT_EQ(refreshed, 0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ProjectNavigatorTest, ThePopupOffersTheProjectCommandsForProjectsOnly)
{
    QMenu* popup = commands->PopupPrjNav();
    ASSERT_TRUE(popup);
    // The search action is the default action and comes first.
    EXPECT_EQ(popup->defaultAction(), search.get());
    QStringList items;
    for (const QAction* action : popup->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text())
                + (action->isVisible() ? "" : " (hidden)");
    EXPECT_EQ(items,
        QStringList({"&Suchen", "&Datenbankauswahl (hidden)", "&Knoten öffnen", "Knoten &schließen", "-",
            "Projekt&navigator", "&Projekte"}));
    QMenu* projects = commands->MPrjNavProjects;
    // The last popup item opens the projects submenu holding the four edit commands.
    ASSERT_EQ(popup->actions().last()->menu(), projects);
    QStringList projectItems;
    for (const QAction* action : projects->actions())
        projectItems << action->text();
    EXPECT_EQ(projectItems, QStringList({"&Neuer Eintrag...", "Neuer &Untereintrag...", "Än&dern...", "&Löschen..."}));

    struct Case
    {
        const char* selected;
        bool enabled;
    };
    for (const Case& c :
        {Case{"[alle Projekte]", false}, Case{"Kunden\\Meier", true}, Case{"", false}, Case{"Lieferanten", true}}) {
        SCOPED_TRACE(c.selected);
        select(QString::fromUtf8(c.selected));
        // The enabled states are updated when the submenu is about to show, so the test emits that
        // signal itself after each selection. New stays enabled; the others need a real project
        // selected.
        Q_EMIT projects->aboutToShow();
        EXPECT_TRUE(commands->MPrjNavNewItem->isEnabled());
        EXPECT_EQ(commands->MPrjNavNewSubItem->isEnabled(), c.enabled);
        EXPECT_EQ(commands->MPrjNavEditItem->isEnabled(), c.enabled);
        EXPECT_EQ(commands->MPrjNavDelItem->isEnabled(), c.enabled);
    }

    // Absolute index 1 is the first entry after the first node.
    const QModelIndex kunden = tree->NodeAt(1);
    ASSERT_EQ(kunden.data().toString(), QStringLiteral("Kunden"));
    commands->MPrjNavFullExpand->trigger();
    EXPECT_TRUE(tree->isExpanded(kunden));
    commands->MPrjNavFullCollapse->trigger();
    EXPECT_FALSE(tree->isExpanded(kunden));
}

TEST_F(ProjectNavigatorTest, ChoiceListControlsGetTheListsInMemory)
{
    QWidget main;
    // The object names match the section name of the parsed layout, FormMain.PanelSearchFields.
    main.setObjectName(QStringLiteral("FormMain"));
    auto* panel = new QWidget(&main);
    panel->setObjectName(QStringLiteral("PanelSearchFields"));
    panel->setGeometry(0, 0, 800, 170);
    IniFile layout;
    layout.parse(QStringLiteral("[FormMain.PanelSearchFields]\n"
                                "VxLayCompo_50_1=TTreeComboBox,50,0,0,100,21,Projekt,Doc,PROJECT,,,0\n"
                                "VxLayCompo_30_1=TComboBox,30,0,30,100,21,Gruppe,Doc,CATEGORY,,,0\n"
                                "VxLayCompo_30_2=TComboBox,30,0,60,100,21,Name,Doc,NAME,,,0\n"));
    TVxLayoutContext context;
    context.Fields = &core->fields();
    context.DocSource = &core->dm().AdoQueryDoc;
    // Gives a control its list text by field name, or nullopt when that field has no choice list.
    context.ChoiceList = [this](const QString& field) -> std::optional<QString> {
        const int index = records().choiceListIndex(field);
        return index < 0 ? std::nullopt : std::optional<QString>(records().ChoiceLists[index]);
    };
    LoadLayoutArea(layout, panel, context);
    auto* project = main.findChild<TVxTreeComboBox*>(QStringLiteral("VxLayCompo_50_1"));
    auto* category = main.findChild<QComboBox*>(QStringLiteral("VxLayCompo_30_1"));
    auto* name = main.findChild<QComboBox*>(QStringLiteral("VxLayCompo_30_2"));
    ASSERT_TRUE(project && category && name);
    ASSERT_GE(records().choiceListIndex(QStringLiteral("CATEGORY")), 0);
    // NAME has no choice list, so its combo box must keep the item added below.
    ASSERT_LT(records().choiceListIndex(QStringLiteral("NAME")), 0);
    // Without a field name in its hint a combo box is none of the choice list controls.
    auto* plain = new QComboBox(panel);
    plain->addItems({QStringLiteral("eins"), QStringLiteral("zwei")});
    name->addItems({QStringLiteral("bleibt")});

    // The lists are changed in memory only, with \r\n line ends and a trailing line end. The
    // result must be three tree items and two categories, with no empty entry.
    projectList() = QStringLiteral("Archiv\nKunden\r\nKunden\\Meier");
    records().ChoiceLists[records().choiceListIndex(QStringLiteral("CATEGORY"))]
        = QStringLiteral("Brief\r\nRechnung\r\n");
    // The refresh reads only the lists in memory; nothing was saved before it.
    RefreshChoiceListControls(&main, records());

    EXPECT_EQ(project->TreeItems(), QStringList({"Archiv", "Kunden", "Kunden\\Meier"}));
    EXPECT_EQ(project->Tree()->NodeCount(), 3);
    QStringList categories;
    for (int i = 0; i < category->count(); ++i)
        categories << category->itemText(i);
    EXPECT_EQ(categories, QStringList({"Brief", "Rechnung"}));
    // Neither the NAME box nor the plain box may be changed by the refresh.
    EXPECT_EQ(name->count(), 1);
    EXPECT_EQ(plain->count(), 2);
}

TEST_F(ProjectNavigatorTest, DocumentsMoveToAProject)
{
    SqlRecordSet& documents = core->dm().AdoQueryDoc;
    // locate makes the record current, so the last call leaves document 2 current before the move.
    auto rowOf = [&](int docId) {
        EXPECT_TRUE(documents.locate(QStringLiteral("DOCID"), docId));
        return documents.recordNumber();
    };
    const int first = rowOf(1);
    const int third = rowOf(3);
    const int second = rowOf(2); // current before the move
    // Display updates stay suspended while the records are saved.
    QList<bool> suspendedAtSave;
    auto& hooks = documents.hooks();
    const auto rulesBeforePost = hooks.beforePost;
    // Wraps beforePost to record, at each save, whether display updates are suspended, then runs
    // the rules that were installed before.
    hooks.beforePost = [&](SqlRecordSet& r) {
        suspendedAtSave << r.controlsDisabled();
        rulesBeforePost(r);
    };

    // Two rows are moved and counted; document 2 keeps Lieferanten, and document 2 is current
    // again afterwards.
    EXPECT_EQ(MoveDocumentsToProject(documents, {first, third}, QStringLiteral("Lieferanten\\Nord")), 2);
    EXPECT_EQ(suspendedAtSave, QList<bool>({true, true}));
    EXPECT_EQ(storedProject(1), QStringLiteral("Lieferanten\\Nord"));
    EXPECT_EQ(storedProject(2), QStringLiteral("Lieferanten"));
    EXPECT_EQ(storedProject(3), QStringLiteral("Lieferanten\\Nord"));
    EXPECT_FALSE(documents.controlsDisabled());
    EXPECT_EQ(documents.recordNumber(), second);

    // The index thread writes the new words of the moved documents; saving goes on afterwards.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !core->dm().IsIndexThreadRunning(); }, 30000));
    EXPECT_EQ(MoveDocumentsToProject(documents, {second}, QStringLiteral("Kunden\\Meier")), 1);
    EXPECT_EQ(storedProject(2), QStringLiteral("Kunden\\Meier"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !core->dm().IsIndexThreadRunning(); }, 30000));
    // A failure passes on; display updates come back, and no change is left pending.
    struct Failure
    {
        const char* name;
        QList<int> rows;
        QString path;
        QString projectOfFirst; // afterwards
    };
    // In the first case row first is saved as Kunden before the missing row 99 throws, so document
    // 1 ends in Kunden. In the second case the 81-character path exceeds the 80-character field
    // and throws, leaving Kunden in place.
    const Failure failures[] = {
        {"a record that is not there", {first, 99}, QStringLiteral("Kunden"), QStringLiteral("Kunden")},
        {"a path too long for the field", {first}, QString(81, QLatin1Char('p')), QStringLiteral("Kunden")},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        EXPECT_THROW(MoveDocumentsToProject(documents, f.rows, f.path), DxError);
        EXPECT_FALSE(documents.controlsDisabled());
        // Browse state means no edit or insert is left pending after the exception.
        EXPECT_EQ(documents.state(), SqlRecordSet::State::Browse);
        EXPECT_EQ(storedProject(1), f.projectOfFirst);
    }
}

TEST_F(ProjectNavigatorTest, DocumentsDropOnProjectsOnly)
{
    struct Case
    {
        const char* name;
        int node; // absolute index, -1 for none
        bool fromGrid;
        bool accepted;
    };
    // Only a project node with documents coming from the grid accepts the drop; node 2 is a
    // project node, node 0 is the first node.
    const Case cases[] = {
        {"project from the grid", 2, true, true},
        {"first node from the grid", 0, true, false},
        {"project from elsewhere", 2, false, false},
        {"no node", -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AcceptsDocumentDrop(*tree, tree->NodeAt(c.node), c.fromGrid), c.accepted);
    }
}

TEST_F(ProjectNavigatorTest, AListWithALevelGapLosesNothingWhenEdited)
{
    // "Kunden\Meier\2004" without "Kunden\Meier": the tree gets the missing parent, and an edit
    // writes the whole list back instead of only the lines before the gap.
    projectList() = QStringLiteral("Kunden\nKunden\\Meier\\2004\nLieferanten");
    // The list with the gap is saved before the tree is loaded from it.
    records().SaveAllItemLists();
    commands->LoadPrjNavItems();
    // The tree fills in the missing parent Kunden\Meier above Kunden\Meier\2004.
    EXPECT_EQ(tree->Items(), (QStringList{"Kunden", "Kunden\\Meier", "Kunden\\Meier\\2004", "Lieferanten"}));
    select(QStringLiteral("Lieferanten"));
    dialogs.queueText(QStringLiteral("Zentrale"));
    commands->MPrjNavNewItemClick();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // The stored list now includes the parent the tree filled in, with Zentrale added last in
    // sorted order.
    EXPECT_EQ(storedList(), QStringLiteral("Kunden\nKunden\\Meier\nKunden\\Meier\\2004\nLieferanten\nZentrale"));
}
