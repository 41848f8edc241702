/*
 * Drives the choice-list dialog through its actions against a real archive and compares three
 * places that hold a list: the dialog's trees, the records' in-memory ChoiceLists, and the
 * ITEMLISTS table. The fixture adds two text columns, registers them as fields, stores the PROJECT
 * and KUNDE lists, loads all five lists into memory and only then builds the form, so the form
 * starts from the stored state. Entry texts, file names and confirmations come from the scripted
 * dialogs: each test queues answers before the action that asks, then reads back the recorded
 * questions and messages. Edits change memory at once, while the table changes only through Apply
 * or accept.
 */
#include "properties/OptItems.h"
#include "PropertiesFixture.h"
#include "archive/DocumentRecords.h"
#include "properties/DBFields.h"
#include "properties/VxTreeView.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeWidget>

namespace {

// An archive with the fields KUNDE (text of 12, a structured list on the main part) and ORT (on a
// page), and the choice lists of PROJECT, CATEGORY, STATE, KUNDE and ORT in memory as stored.
class OptItemsTest : public PropertiesFixture
{
protected:
    void SetUp() override
    {
        PropertiesFixture::SetUp();
        openArchive();
        SqlConnection& db = dm->AdoConnectDoc;
        // The document query is closed around the ALTER TABLE statements and opened again after
        // them, so it is open on the table that already has KUNDE and ORT.
        dm->AdoQueryDoc.close();
        db.execute(QStringLiteral("ALTER TABLE DOCUMENT ADD KUNDE TEXT(12)"));
        db.execute(QStringLiteral("ALTER TABLE DOCUMENT ADD ORT TEXT(30)"));
        dm->AdoQueryDoc.open();
        fields = std::make_unique<TVxDBFields>(*dm);
        fields->LoadFromArchive(db);
        fields->Add(QStringLiteral("KUNDE"), QStringLiteral("Kunde"), &db, true, 3, -1, false, true);
        // ORT differs from KUNDE only in the two numeric arguments, and the first test shows the
        // effect: Kunde becomes a top-level list, while Ort sits under the "Weitere" node.
        fields->Add(QStringLiteral("ORT"), QStringLiteral("Ort"), &db, true, 1, 3, false, true);
        store(QStringLiteral("PROJECT"), QStringLiteral("Intern"));
        // Lines are separated by newlines and levels by a backslash, so this stores the entry
        // Kunden with its child Meier.
        store(QStringLiteral("KUNDE"), QStringLiteral("Kunden\nKunden\\Meier"));
        records().ChoiceListNames = {"PROJECT", "CATEGORY", "STATE", "KUNDE", "ORT"};
        // Five empty slots are made first so that LoadItemList can fill each slot in place; slot i
        // belongs to name i, which is how inMemory later finds a list through choiceListIndex.
        records().ChoiceLists = QStringList(5, QString());
        for (int i = 0; i < 5; ++i)
            records().LoadItemList(records().ChoiceLists[i], records().ChoiceListNames[i]);
        // The form is built last, so it shows the lists as they were just loaded.
        form = std::make_unique<TOptItemsForm>(*dm, *fields);
    }

    DocumentRecords& records() { return dm->Records(); }
    void store(const QString& name, const QString& list) { records().SaveItemList(list, name); }
    QString stored(const QString& name)
    {
        return dm->AdoConnectDoc.scalar(QStringLiteral("SELECT ITMLIST FROM ITEMLISTS WHERE ITMNAME = ?"), {name})
            .toString();
    }
    QString inMemory(const QString& name) { return records().ChoiceLists.at(records().choiceListIndex(name)); }
    void selectList(const QString& caption)
    {
        // The search is recursive and exact, and exactly one hit is required, so a caption names a
        // single node even when it sits under a group such as "Weitere".
        const auto found = form->TreeViewLists->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        form->TreeViewLists->setCurrentItem(found.first());
    }
    // SelectPath takes a backslash path such as "Kunden\Meier" and reports whether the entry was
    // found; a miss fails the test and names the path.
    void selectEntry(const QString& path) { ASSERT_TRUE(form->TreeViewItems->SelectPath(path)) << path.toStdString(); }
    QStringList topLevelLists() const
    {
        QStringList texts;
        for (int i = 0; i < form->TreeViewLists->topLevelItemCount(); ++i)
            texts << form->TreeViewLists->topLevelItem(i)->text(0);
        return texts;
    }
    void screenshot(QWidget& widget, const QString& name)
    {
        // Screenshots are taken only when this variable names a folder; otherwise the call does
        // nothing.
        const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            widget.grab().save(folder + QLatin1Char('/') + name);
    }

    std::unique_ptr<TVxDBFields> fields;
    std::unique_ptr<TOptItemsForm> form;
};

TEST_F(OptItemsTest, TheListsAreShownWithTheirEntriesAndHeading)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Auswahllisten"));
    EXPECT_EQ(topLevelLists(), (QStringList{"Projekt", "Gruppe", "Status", "Kunde", "Weitere"}));
    ASSERT_EQ(form->TreeViewLists->topLevelItem(4)->childCount(), 1);
    EXPECT_EQ(form->TreeViewLists->topLevelItem(4)->child(0)->text(0), QStringLiteral("Ort"));
    EXPECT_FALSE(form->TreeViewLists->topLevelItem(0)->icon(0).isNull());
    // The first list is selected.
    EXPECT_EQ(form->LabelItems->text(), QStringLiteral("Liste \"Projekt\" bearbeiten"));
    EXPECT_EQ(form->TreeViewItems->Items(), QStringList{"Intern"});
    EXPECT_FALSE(form->ActApply->isEnabled());
    EXPECT_FALSE(form->ActEditItem->isEnabled());

    // "Weitere" is a group node and not a list, so the entry tree is disabled and empty and no
    // entry can be added.
    selectList(QStringLiteral("Weitere"));
    EXPECT_EQ(form->LabelItems->text(), QStringLiteral("(keine Liste markiert)"));
    EXPECT_FALSE(form->TreeViewItems->isEnabled());
    EXPECT_EQ(form->TreeViewItems->NodeCount(), 0);
    EXPECT_FALSE(form->ActNewItem->isEnabled());

    selectList(QStringLiteral("Kunde"));
    form->TreeViewItems->expandAll();
    form->resize(680, 440);
    selectEntry(QStringLiteral("Kunden\\Meier"));
    screenshot(*form, QStringLiteral("choice-lists.png"));
    // With an entry selected, a child can be added to it.
    EXPECT_TRUE(form->ActNewSubItem->isEnabled());
}

TEST_F(OptItemsTest, NewEntriesReachTheArchiveOnlyWithApplyOrOk)
{
    // No list is selected explicitly, so the first one, PROJECT, receives the entry.
    dialogs.queueText(QStringLiteral("Kunden"));
    form->ActNewItemExecute();
    selectEntry(QStringLiteral("Kunden"));
    dialogs.queueText(QStringLiteral("Meier"));
    // The new child goes under the selected "Kunden", which gives the path "Kunden\Meier" in the
    // third line below.
    form->ActNewSubItemExecute();
    EXPECT_EQ(dialogs.asked().at(0).title, QStringLiteral("Hinzufügen"));
    EXPECT_EQ(dialogs.asked().at(0).text, QStringLiteral("Neuer Eintrag"));
    EXPECT_EQ(inMemory(QStringLiteral("PROJECT")), QStringLiteral("Intern\nKunden\nKunden\\Meier"));
    EXPECT_EQ(form->TreeViewItems->SelectedPath(), QStringLiteral("Kunden\\Meier"));
    // The table still holds the old list: edits live only in memory until Apply or OK.
    EXPECT_EQ(stored(QStringLiteral("PROJECT")), QStringLiteral("Intern"));
    EXPECT_TRUE(form->ActApply->isEnabled());
    EXPECT_TRUE(form->ListsChanged());

    // Refused entries: the message, and nothing changes.
    struct Case
    {
        const char* text;
        QString message;
    };
    const Case cases[] = {
        {"A\\B", QStringLiteral("Ungültiges Zeichen \"\\\".")},
        {"", QStringLiteral("Der Eintrag darf nicht leer sein.")},
        {"intern", QStringLiteral("Der Eintrag \"Intern\" ist bereits vorhanden.")},
    };
    // With no current entry the refused texts are tried as top-level entries.
    form->TreeViewItems->setCurrentIndex(QModelIndex());
    for (const Case& c : cases) {
        // Messages are cleared for each case, so each check sees only that case's single message.
        dialogs.clear();
        dialogs.queueText(QString::fromUtf8(c.text));
        form->ActNewItemExecute();
        EXPECT_EQ(dialogs.messages(), QStringList{c.message}) << c.text;
        // "intern" is refused against "Intern": duplicates are compared without case, and the
        // message quotes the stored spelling.
        EXPECT_EQ(inMemory(QStringLiteral("PROJECT")), QStringLiteral("Intern\nKunden\nKunden\\Meier")) << c.text;
    }

    // Accepting writes the in-memory list to the table, as the next check shows.
    form->accept();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(stored(QStringLiteral("PROJECT")), QStringLiteral("Intern\nKunden\nKunden\\Meier"));
    EXPECT_TRUE(form->ListsChanged());
}

TEST_F(OptItemsTest, ChangingAParentKeepsItsChildrenWithinTheColumnWidth)
{
    selectList(QStringLiteral("Kunde"));
    selectEntry(QStringLiteral("Kunden"));
    // "Kundendienst\Meier" would be 18 characters in a field of 12.
    dialogs.queueText(QStringLiteral("Kundendienst"));
    form->ActEditItemExecute();
    EXPECT_EQ(dialogs.asked().first().title, QStringLiteral("Eintrag ändern"));
    // The edit dialog opens with the current text of the entry.
    EXPECT_EQ(dialogs.asked().first().preset, QStringLiteral("Kunden"));
    EXPECT_EQ(dialogs.messages(),
        QStringList{QStringLiteral(
            "Das Datenbankfeld hat eine maximale Länge von 12 Zeichen. Der eingegebene Eintrag ist zu lang.")});
    // The refused rename leaves the list as it was in memory.
    EXPECT_EQ(inMemory(QStringLiteral("KUNDE")), QStringLiteral("Kunden\nKunden\\Meier"));

    // A name that fits renames the entry with its children.
    dialogs.clear();
    selectEntry(QStringLiteral("Kunden"));
    dialogs.queueText(QStringLiteral("Firmen"));
    form->ActEditItemExecute();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // Renaming a parent rewrites each child path that starts with it, so "Kunden\Meier" becomes
    // "Firmen\Meier".
    EXPECT_EQ(inMemory(QStringLiteral("KUNDE")), QStringLiteral("Firmen\nFirmen\\Meier"));

    // In place: an invalid text is shown and the old one comes back.
    selectEntry(QStringLiteral("Firmen\\Meier"));
    auto* model = form->TreeViewItems->Model();
    // Setting the text on the model item takes the in-place edit route; its check runs later, so
    // the results are awaited instead of read at once.
    model->itemFromIndex(form->TreeViewItems->currentIndex())->setText(QStringLiteral("Mei\\er"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !dialogs.messages().isEmpty(); }));
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Ungültiges Zeichen \"\\\"."));
    // After the refusal the tree shows the old text again.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return form->TreeViewItems->Items().contains("Firmen\\Meier"); }));
    EXPECT_EQ(inMemory(QStringLiteral("KUNDE")), QStringLiteral("Firmen\nFirmen\\Meier"));
    // A valid one is taken.
    selectEntry(QStringLiteral("Firmen\\Meier"));
    model->itemFromIndex(form->TreeViewItems->currentIndex())->setText(QStringLiteral("Maier"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return inMemory(QStringLiteral("KUNDE")).contains("Maier"); }));
    EXPECT_EQ(inMemory(QStringLiteral("KUNDE")), QStringLiteral("Firmen\nFirmen\\Maier"));

    // Deleting asks with the full path and takes the children along.
    dialogs.clear();
    selectEntry(QStringLiteral("Firmen"));
    dialogs.queueButton(Dialogs::Yes);
    form->ActDeleteItemExecute();
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Soll \"Firmen\" wirklich gelöscht werden?")});
    // Deleting the parent removes its child too, which leaves KUNDE as an empty string.
    EXPECT_EQ(inMemory(QStringLiteral("KUNDE")), QString());
}

TEST_F(OptItemsTest, AListWithALevelGapIsShownWholeAndNeverWrittenBackPartly)
{
    // The list skips a level: "A\B\C" is stored without its parent "A\B".
    store(QStringLiteral("PROJECT"), QStringLiteral("A\nA\\B\\C\nD\nE"));
    records().LoadItemList(records().ChoiceLists[0], QStringLiteral("PROJECT"));
    form = std::make_unique<TOptItemsForm>(*dm, *fields);
    // The missing parent "A\B" is shown as its own entry, and the list is taken without a message.
    EXPECT_EQ(form->TreeViewItems->Items(), (QStringList{"A", "A\\B", "A\\B\\C", "D", "E"}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // One edit writes the whole list back, the missing parent included.
    selectEntry(QStringLiteral("E"));
    dialogs.queueButton(Dialogs::Yes);
    form->ActDeleteItemExecute();
    // Deleting E writes the whole tree back, so "A\B" now appears as a line of its own.
    EXPECT_EQ(inMemory(QStringLiteral("PROJECT")), QStringLiteral("A\nA\\B\nA\\B\\C\nD"));
}

TEST_F(OptItemsTest, FilesAreLoadedInsertedAndSaved)
{
    selectList(QStringLiteral("Ort"));
    // The file mixes CRLF, LF and a lone CR ending, and its ö is a single byte; all three lines
    // arrive, sorted, with the ö read correctly.
    const QString cp1252 = TestEnv::writeFile("orte.txt", "K\xf6ln\r\nBonn\nAachen\r");
    dialogs.queueText(cp1252);
    form->ActLoadExecute(); // the list is empty: no question
    EXPECT_EQ(inMemory(QStringLiteral("ORT")), QStringLiteral("Aachen\nBonn\nKöln"));
    EXPECT_EQ(dialogs.asked().first().what, QStringLiteral("open"));

    dialogs.clear();
    const QString more = TestEnv::writeFile("mehr.itm", "bonn\nDüren\nEssen\nEssen\n");
    dialogs.queueText(more);
    // Inserting merges: "bonn" matches Bonn without case and Essen appears twice, so only Düren
    // and Essen are new, which makes 2.
    form->ActInsertExecute();
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("2 neue Einträge hinzugefügt.")});
    EXPECT_EQ(inMemory(QStringLiteral("ORT")), QStringLiteral("Aachen\nBonn\nDüren\nEssen\nKöln"));

    // A file the list cannot take changes nothing.
    dialogs.clear();
    const QString bad = TestEnv::writeFile("bad.itm", "Berlin\nA\\B\n");
    // The Yes answer is queued before the file name because the list is no longer empty and Load
    // first asks whether to overwrite it.
    dialogs.queueButton(Dialogs::Yes);
    dialogs.queueText(bad);
    form->ActLoadExecute();
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages().at(0),
        QStringLiteral("Soll die Liste mit den Einträgen aus der Datei überschrieben werden?"));
    EXPECT_EQ(dialogs.messages().at(1),
        QStringLiteral("Die Datei \"%1\" kann nicht übernommen werden.\nZeile 2: Ungültiges Zeichen \"\\\".").arg(bad));
    EXPECT_EQ(inMemory(QStringLiteral("ORT")), QStringLiteral("Aachen\nBonn\nDüren\nEssen\nKöln"));

    dialogs.clear();
    const QString saved = TestEnv::home() + QStringLiteral("orte");
    // The name is given without an extension, and Save appends ".itm".
    dialogs.queueText(saved);
    form->ActSaveExecute();
    EXPECT_EQ(TestEnv::readFile(saved + QStringLiteral(".itm")),
        QByteArray("Aachen\nBonn\nD\xc3\xbcren\nEssen\nK\xc3\xb6ln\n"));
}

TEST_F(OptItemsTest, ClosingWithoutStoringAsksAndRestoresTheStoredLists)
{
    dialogs.queueText(QStringLiteral("Kunden"));
    form->ActNewItemExecute();
    // No keeps the dialog and the change.
    dialogs.queueButton(Dialogs::No);
    // With No the dialog stays open and the change is kept.
    form->reject();
    EXPECT_EQ(dialogs.messages().last(),
        QStringLiteral("Möchten Sie das Fenster schließen ohne die Änderungen zu speichern?"));
    EXPECT_EQ(inMemory(QStringLiteral("PROJECT")), QStringLiteral("Intern\nKunden"));
    EXPECT_TRUE(form->ListsChanged());
    // Yes discards it: the lists are the stored ones again and the caller sees no change.
    dialogs.queueButton(Dialogs::Yes);
    form->reject();
    // With Yes the in-memory lists are reset to the stored ones, so the caller sees no change.
    EXPECT_EQ(inMemory(QStringLiteral("PROJECT")), QStringLiteral("Intern"));
    EXPECT_FALSE(form->ListsChanged());

    // After "Übernehmen" a discarded later change still leaves the caller a change to show.
    form = std::make_unique<TOptItemsForm>(*dm, *fields);
    dialogs.queueText(QStringLiteral("Kunden"));
    form->ActNewItemExecute();
    // Apply reports success, writes to the table and disables itself until the next change.
    EXPECT_TRUE(form->ActApplyExecute());
    EXPECT_FALSE(form->ActApply->isEnabled());
    EXPECT_EQ(stored(QStringLiteral("PROJECT")), QStringLiteral("Intern\nKunden"));
    dialogs.queueText(QStringLiteral("Lieferanten"));
    form->ActNewItemExecute();
    dialogs.queueButton(Dialogs::Yes);
    form->reject();
    // The discard goes back only to the applied state, and ListsChanged stays true because Apply
    // had already stored a change.
    EXPECT_EQ(inMemory(QStringLiteral("PROJECT")), QStringLiteral("Intern\nKunden"));
    EXPECT_TRUE(form->ListsChanged());
}

} // namespace
