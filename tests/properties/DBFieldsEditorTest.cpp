/*
 * Tests the field editor, which adds, changes, renames and deletes columns of the DOCUMENT table
 * together with their DOCFLD definitions, their ITEMLISTS choice lists and the in-memory field
 * list. Each test starts from an opened archive with two documents, a field list loaded from it,
 * and an editor whose pauses are recorded instead of waited out. Answers are queued on dialogs
 * before each Apply or Delete, and the messages asked are checked afterwards. archiveText captures
 * the three tables as text, so a refused or declined change can be shown to leave them exactly as
 * before. The last tests pass the facts the editor collected to FinishFieldChanges and check the
 * layout file it writes.
 */
#include "properties/DBFieldsEditor.h"
#include "PropertiesFixture.h"
#include "platform/IniFile.h"
#include "platform/db/SqlConnection.h"
#include "properties/LayoutModel.h"

#include <QFile>

namespace {

// What the progress window was told, one line a call.
class RecordingProgress : public TVxColumnChangeProgress
{
public:
    // Joins caption, upper and lower text with '|' and puts the maximum last, so one string holds
    // the whole opening call; the rename test builds the same form with a maximum of 6.
    void Start(const QString& caption, const QString& upper, const QString& lower, int maximum) override
    {
        calls << QStringLiteral("start %1|%2|%3|%4").arg(caption, upper, lower).arg(maximum);
    }
    void SetCaption(const QString& caption) override { calls << QStringLiteral("caption ") + caption; }
    void SetUpperText(const QString& text) override { calls << QStringLiteral("upper ") + text; }
    void Step() override { calls << QStringLiteral("step"); }
    void Finish() override { calls << QStringLiteral("finish"); }
    // Calls are kept in arrival order, and tests compare the whole list, so the order of calls and
    // the number of Step calls both matter.
    QStringList calls;
};

class DBFieldsEditorTest : public PropertiesFixture
{
protected:
    void SetUp() override
    {
        PropertiesFixture::SetUp();
        // The archive must be open before the field list loads from its connection and before the
        // rows are inserted.
        openArchive();
        fields = std::make_unique<TVxDBFields>(*dm);
        fields->LoadFromArchive(dm->AdoConnectDoc);
        SqlConnection& db = dm->AdoConnectDoc;
        // Documents 1 and 2 are the rows that later tests fill with KUNDE values and read back by
        // DOCID.
        db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (1, '.txt', 'Brief')"));
        db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (2, '.pdf', 'Rechnung')"));
        // The editor works on this same field list, so its changes show up in fields->Find and
        // IndexOf.
        editor = std::make_unique<TDBFieldsEditor>(*dm, *fields);
        // Replaces the editor's waiting with a recorder, so no test sleeps and the rename test can
        // check the requested durations.
        editor->Pause = [this](int milliseconds) { pauses << milliseconds; };
    }

    // Adds KUNDE (text of 40, caption "Kunde") through the editor, answering Yes.
    void addKunde()
    {
        // Starts from the editor's defaults (NEWFIELD1, size 30, page 3, text), so only the name,
        // caption and size differ.
        TVxFieldInput input = editor->NewFieldInput();
        input.Name = QStringLiteral("KUNDE");
        input.Caption = QStringLiteral("Kunde");
        input.SizeText = QStringLiteral("40");
        // One Yes answers the question about adding the field; ASSERT_EQ ends the test at once if
        // the add did not apply.
        dialogs.queueButton(Dialogs::Yes);
        // For a new field the snapshot is taken from the input itself, because there is no earlier
        // state to compare with.
        ASSERT_EQ(
            editor->Apply(input, true, TDBFieldsEditor::SnapshotOf(input)).outcome, TDBFieldsEditor::Outcome::Applied);
        // Cleared so that later checks on the asked messages see only their own dialogs.
        dialogs.clear();
    }

    // Returns every column of the DOCFLD row joined by '|', or an empty string when no row has
    // that FIELDNAME; after addKunde it gives "KUNDE|Kunde|T|F|3|0|F".
    QString docfld(const QString& name)
    {
        auto row = dm->AdoConnectDoc.prepare(QStringLiteral("SELECT * FROM DOCFLD WHERE FIELDNAME = ?"));
        row->bind(1, name);
        if (!row->step())
            return {};
        QStringList values;
        for (int i = 0; i < row->columnCount(); ++i)
            values << row->value(i).toString();
        return values.join(QLatin1Char('|'));
    }
    // Returns the declared type of a DOCUMENT column as the schema records it, e.g. "TEXT(40)"; it
    // is empty when the column does not exist, which tests use to prove that a column is gone.
    QString declaredType(const QString& column)
    {
        const TableSchema& schema = dm->AdoConnectDoc.tableSchema(QStringLiteral("DOCUMENT"));
        const int index = schema.indexOf(column);
        return index < 0 ? QString() : schema.columns.at(size_t(index)).declaredType;
    }
    // The whole archive as text: every table's rows and DOCUMENT's columns.
    QString archiveText()
    {
        QStringList out;
        // Each value carries its column name, so an added or renamed column changes the text even
        // when the values match.
        for (const char* table : {"DOCUMENT", "DOCFLD", "ITEMLISTS"}) {
            auto rows = dm->AdoConnectDoc.prepare(QStringLiteral("SELECT * FROM ") + table);
            while (rows->step()) {
                QStringList values;
                for (int i = 0; i < rows->columnCount(); ++i)
                    values << rows->columnName(i) + QLatin1Char('=') + rows->value(i).toString();
                out << values.join(QLatin1Char('|'));
            }
        }
        // Two equal results mean that no row and no column of the three tables changed in between.
        return out.join(QLatin1Char('\n'));
    }
    // Reads the current state of KUNDE back from the editor, as a dialog would show it before
    // editing.
    TVxFieldInput kundeInput() { return editor->InputOf(QStringLiteral("KUNDE")); }

    std::unique_ptr<TVxDBFields> fields;
    std::unique_ptr<TDBFieldsEditor> editor;
    QList<int> pauses;
};

TEST_F(DBFieldsEditorTest, ANewTextFieldGetsItsColumnAndDefinitionTogether)
{
    const TVxFieldInput input = editor->NewFieldInput();
    EXPECT_EQ(input.Name, QStringLiteral("NEWFIELD1"));
    EXPECT_EQ(input.SizeText, QStringLiteral("30"));
    EXPECT_EQ(input.Page, 3);
    EXPECT_EQ(input.EditStyle, 0);
    EXPECT_EQ(input.Type, TVxDataType::Text);

    addKunde();
    // Name and caption lead the row. The last two values follow EditStyle and UpdateList: the
    // caption change below turns "0|F" into "1|T".
    EXPECT_EQ(docfld(QStringLiteral("KUNDE")), QStringLiteral("KUNDE|Kunde|T|F|3|0|F"));
    // The size text "40" becomes the declared width of the column.
    EXPECT_EQ(declaredType(QStringLiteral("KUNDE")), QStringLiteral("TEXT(40)"));
    ASSERT_NE(fields->Find(QStringLiteral("KUNDE")), nullptr);
    EXPECT_EQ(fields->Find(QStringLiteral("KUNDE"))->Caption, QStringLiteral("Kunde"));
    EXPECT_TRUE(editor->Facts().TableStructureChanged);
    EXPECT_TRUE(editor->Facts().DefinitionsChanged);
    // The document query is open again with its statement and has the new field.
    EXPECT_TRUE(dm->AdoQueryDoc.isActive());
    EXPECT_EQ(dm->AdoQueryDoc.sqlText(), QStringLiteral("SELECT *\nFROM DOCUMENT"));
    EXPECT_TRUE(dm->AdoQueryDoc.hasField(QStringLiteral("KUNDE")));
    // The suggested name is still NEWFIELD1, because the added field took a different name.
    EXPECT_EQ(editor->NewFieldName(), QStringLiteral("NEWFIELD1"));
    EXPECT_EQ(editor->ListEntry(QStringLiteral("KUNDE")), QStringLiteral("KUNDE"));
    // Protected fields such as NAME are listed in brackets; the protected-field message further
    // down refers to these brackets.
    EXPECT_EQ(editor->ListEntry(QStringLiteral("NAME")), QStringLiteral("[NAME]"));
}

TEST_F(DBFieldsEditorTest, BadInputIsRefusedWithItsMessageAndChangesNothing)
{
    addKunde();
    const QString before = archiveText();
    const QString reserved = QStringLiteral("\"%1\" ist ein reserviertes Wort. Geben Sie bitte einen anderen "
                                            "Feldnamen ein.");
    const QString badName
        = QStringLiteral("Geben Sie bitte einen gültigen Feldnamen ein. \rMögliche Zeichen: 'A'-'Z', '_', '0'-'9'");
    const QString badSize
        = QStringLiteral("Geben Sie für die Feldgröße bitte eine gültige Zahl zwischen 1 und 254 ein.");
    struct Case
    {
        const char* name;
        const char* size;
        TVxFieldPart focus;
        QString message;
        int helpTopic = 0;
    };
    // The cases cover a space and non-ASCII letters, an empty name, reserved words (SELECT and
    // DOCIMAGE expect help topic 5046, VXTMPFIELD expects none), a name longer than 30 characters,
    // and existing names in any letter case ("Kunde" against KUNDE). They also cover sizes outside
    // 1 to 254 and sizes that are not a number.
    const Case cases[] = {
        {"KUNDE NAME", "40", TVxFieldPart::Name, badName},
        {"GRÖSSE", "40", TVxFieldPart::Name, badName},
        {"", "40", TVxFieldPart::Name, badName},
        {"SELECT", "40", TVxFieldPart::Name, reserved.arg(QStringLiteral("SELECT")), 5046},
        {"DOCIMAGE", "40", TVxFieldPart::Name, reserved.arg(QStringLiteral("DOCIMAGE")), 5046},
        {"VXTMPFIELD", "40", TVxFieldPart::Name, reserved.arg(QStringLiteral("VXTMPFIELD"))},
        {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "40", TVxFieldPart::Name,
            QStringLiteral("Der Feldname darf höchstens 30 Zeichen lang sein.")},
        {"NAME", "40", TVxFieldPart::Name, QStringLiteral("Ein Feld mit dem Namen \"NAME\" existiert bereits.")},
        {"Kunde", "40", TVxFieldPart::Name, QStringLiteral("Ein Feld mit dem Namen \"Kunde\" existiert bereits.")},
        {"ORT", "0", TVxFieldPart::Size, badSize},
        {"ORT", "255", TVxFieldPart::Size, badSize},
        {"ORT", "300", TVxFieldPart::Size, badSize},
        {"ORT", "abc", TVxFieldPart::Size, badSize},
        {"ORT", "", TVxFieldPart::Size, badSize},
    };
    // Each case gets a fresh input and cleared dialogs, so exactly one error message is expected
    // per case.
    for (const Case& c : cases) {
        dialogs.clear();
        TVxFieldInput input = editor->NewFieldInput();
        // The name is read as UTF-8 so that "GRÖSSE" keeps its Ö; the sizes are plain ASCII.
        input.Name = QString::fromUtf8(c.name);
        input.Caption = QStringLiteral("Feld");
        input.SizeText = QLatin1String(c.size);
        const auto result = editor->Apply(input, true, TDBFieldsEditor::SnapshotOf(input));
        EXPECT_EQ(result.outcome, TDBFieldsEditor::Outcome::Stopped) << c.name;
        EXPECT_EQ(result.focus, c.focus) << c.name;
        ASSERT_EQ(dialogs.asked().size(), 1) << c.name;
        EXPECT_EQ(dialogs.asked().first().text, c.message) << c.name;
        EXPECT_EQ(dialogs.asked().first().kind, Dialogs::Kind::Error) << c.name;
        EXPECT_EQ(dialogs.asked().first().helpTopic, c.helpTopic) << c.name;
    }
    // No type, and a declined caption question.
    dialogs.clear();
    TVxFieldInput noType = editor->NewFieldInput();
    noType.Caption = QStringLiteral("Feld");
    // Without a type, the type message alone is shown and the focus goes to Type.
    noType.Type.reset();
    EXPECT_EQ(editor->Apply(noType, true, {}).focus, TVxFieldPart::Type);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Wählen Sie bitte den Datentyp.")});
    dialogs.clear();
    TVxFieldInput noCaption = editor->NewFieldInput();
    // An empty caption leads to a question rather than an error; declined, it sends the focus to
    // Caption.
    EXPECT_EQ(editor->Apply(noCaption, true, {}).focus, TVxFieldPart::Caption);
    EXPECT_EQ(dialogs.messages(),
        QStringList{QStringLiteral(
            "Sie haben keine Feldbezeichnung angegeben. Soll das Feld wirklich ohne Bezeichnung gespeichert werden?")});
    // Declining to add leaves the archive alone too.
    dialogs.clear();
    TVxFieldInput declined = editor->NewFieldInput();
    declined.Caption = QStringLiteral("Feld");
    // The input is valid up to the final question, and No there stops before anything is written.
    dialogs.queueButton(Dialogs::No);
    EXPECT_EQ(editor->Apply(declined, true, {}).outcome, TDBFieldsEditor::Outcome::Stopped);
    EXPECT_EQ(dialogs.messages(),
        QStringList{QStringLiteral("Möchten Sie das neue Datenbankfeld \"NEWFIELD1\" hinzufügen?")});

    // Compared with the text taken right after addKunde, none of the refused or declined attempts
    // left a trace.
    EXPECT_EQ(archiveText(), before);
    EXPECT_EQ(fields->IndexOf(QStringLiteral("NEWFIELD1")), -1);
    EXPECT_TRUE(dm->AdoQueryDoc.isActive());
}

TEST_F(DBFieldsEditorTest, RenamingKeepsEveryValueTheChoiceListAndLeavesNoTemporaryColumn)
{
    addKunde();
    SqlConnection& db = dm->AdoConnectDoc;
    db.execute(QStringLiteral("UPDATE DOCUMENT SET KUNDE = 'Meier' WHERE DOCID = 1"));
    db.execute(QStringLiteral("UPDATE DOCUMENT SET KUNDE = 'Müller' WHERE DOCID = 2"));
    db.execute(QStringLiteral("INSERT INTO ITEMLISTS (ITMNAME, ITMLIST) VALUES ('KUNDE', 'Meier\nMüller')"));
    // A list and a definition left under the new name by a field deleted long ago give way.
    db.execute(QStringLiteral("INSERT INTO ITEMLISTS (ITMNAME, ITMLIST) VALUES ('KUNDE2', 'alt')"));
    // Names().count of KUNDE2 below is 1, which shows that this entry is replaced by the rename,
    // not doubled.
    fields->Add(QStringLiteral("KUNDE2"), QStringLiteral("alt"), &db, false, 0, 3, false, true);

    TVxFieldInput input = kundeInput();
    // The snapshot is taken before the name changes, so Apply sees KUNDE to KUNDE2 as a rename.
    const TVxFieldSnapshot snapshot = TDBFieldsEditor::SnapshotOf(input);
    input.Name = QStringLiteral("KUNDE2");
    dialogs.queueButton(Dialogs::Yes);
    RecordingProgress progress;
    // false marks an existing field; the progress window is passed in and is driven only by
    // renames in these tests.
    const auto result = editor->Apply(input, false, snapshot, &progress);
    EXPECT_EQ(result.outcome, TDBFieldsEditor::Outcome::Applied);
    // A pure rename asks once, with a warning.
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().first().kind, Dialogs::Kind::Warning);
    EXPECT_TRUE(dialogs.asked().first().text.startsWith(
        QStringLiteral("Möchten Sie den Datenbank-Feldnamen wirklich ändern?\rWenn Sie nur")));

    // Each row keeps its own value under the new column, including the non-ASCII Müller.
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT KUNDE2 FROM DOCUMENT WHERE DOCID = 1")).toString(), QStringLiteral("Meier"));
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT KUNDE2 FROM DOCUMENT WHERE DOCID = 2")).toString(), QStringLiteral("Müller"));
    EXPECT_EQ(declaredType(QStringLiteral("KUNDE2")), QStringLiteral("TEXT(40)"));
    EXPECT_EQ(declaredType(QStringLiteral("KUNDE")), QString());
    // No VXTMPFIELD column remains afterwards; the same name is refused as a field name in the
    // bad-input test.
    EXPECT_EQ(declaredType(QStringLiteral("VXTMPFIELD")), QString());
    // KUNDE's list replaced the stale 'alt' list under KUNDE2, and nothing is left under KUNDE.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ITMLIST FROM ITEMLISTS WHERE ITMNAME = 'KUNDE2'")).toString(),
        QStringLiteral("Meier\nMüller"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ITEMLISTS WHERE ITMNAME = 'KUNDE'")).toInt(), 0);
    EXPECT_EQ(docfld(QStringLiteral("KUNDE2")), QStringLiteral("KUNDE2|Kunde|T|F|3|0|F"));
    EXPECT_EQ(docfld(QStringLiteral("KUNDE")), QString());
    EXPECT_EQ(fields->IndexOf(QStringLiteral("KUNDE")), -1);
    EXPECT_EQ(fields->Names().count(QStringLiteral("KUNDE2")), 1);
    EXPECT_EQ(fields->Find(QStringLiteral("KUNDE2"))->Caption, QStringLiteral("Kunde"));
    const TVxFieldChangeFacts& facts = editor->Facts();
    EXPECT_TRUE(facts.TableStructureChanged && facts.LayoutDefinitionsChanged && facts.DefinitionsChanged);
    // RenamedFields pairs the old name with the new one; the layout test shows FinishFieldChanges
    // rewriting layout entries from these pairs.
    EXPECT_EQ(facts.RenamedFields, (QList<QPair<QString, QString>>{{"KUNDE", "KUNDE2"}}));

    // The progress window: six statements, then "Fertig".
    const QStringList statements = TVxDBFields::RenameColumnStatements("KUNDE", "KUNDE2", "TEXT(40)");
    // The opening call shows statement 1 with "1 von 6" and maximum 6; the caption then moves on
    // to 2 before statement 2 is shown.
    QStringList expected{QStringLiteral("start SQL-Aktualisierung 1 von 6 ...|%1|(Fortschrittbalken bewegt sich nur "
                                        "selten)|6")
                             .arg(statements.at(0)),
        QStringLiteral("caption SQL-Aktualisierung 2 von 6 ...")};
    // For i from 1 to 5 the window shows statement i+1, steps, and then announces the next number.
    // For example, i = 1 shows statement 2 and announces 3; after the sixth statement (i = 5) no
    // caption follows.
    for (int i = 1; i < 6; ++i) {
        expected << QStringLiteral("upper ") + statements.at(i) << QStringLiteral("step");
        if (i < 5)
            expected << QStringLiteral("caption SQL-Aktualisierung %1 von 6 ...").arg(i + 2);
    }
    // Then come "Fertig", the reopening text, one more step and finish; with the five steps in the
    // loop this makes six steps, matching the maximum.
    expected << QStringLiteral("caption Fertig") << QStringLiteral("upper Datenbank wird geöffnet...")
             << QStringLiteral("step") << QStringLiteral("finish");
    EXPECT_EQ(progress.calls, expected);
    // One pause of 200 ms per statement, six in all.
    EXPECT_EQ(pauses, QList<int>(6, 200));
}

TEST_F(DBFieldsEditorTest, ARefusedChangeRollsEverythingBack)
{
    addKunde();
    SqlConnection& db = dm->AdoConnectDoc;
    // "Meier-Lüdenscheid" has 17 characters: it fits the 40 wide column but neither an integer nor
    // a width of 5.
    db.execute(QStringLiteral("UPDATE DOCUMENT SET KUNDE = 'Meier-Lüdenscheid' WHERE DOCID = 1"));
    db.execute(QStringLiteral("INSERT INTO ITEMLISTS (ITMNAME, ITMLIST) VALUES ('KUNDE', 'Meier')"));
    const QString before = archiveText();

    // A type the data does not fit: the engine's refusal is shown, nothing is lost.
    TVxFieldInput number = kundeInput();
    const TVxFieldSnapshot snapshot = TDBFieldsEditor::SnapshotOf(number);
    // Turning text that is not a number into an integer is refused by the database engine.
    number.Type = TVxDataType::Integer;
    dialogs.queueButton(Dialogs::Yes);
    auto result = editor->Apply(number, false, snapshot);
    EXPECT_EQ(result.outcome, TDBFieldsEditor::Outcome::Failed);
    // Two messages: the data-loss question, then the engine's error, whose wording comes from the
    // engine and is only checked to be non-empty.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages().at(0),
        QStringLiteral("Änderungen des Feldtypen können zu Datenverlusten führen!  Möchten Sie fortfahren?"));
    EXPECT_EQ(dialogs.asked().at(1).kind, Dialogs::Kind::Error);
    EXPECT_FALSE(dialogs.messages().at(1).isEmpty());
    EXPECT_EQ(archiveText(), before);
    EXPECT_EQ(declaredType(QStringLiteral("KUNDE")), QStringLiteral("TEXT(40)"));
    EXPECT_TRUE(dm->AdoQueryDoc.isActive());

    // A rename to a width the data does not fit fails within its transaction: no temporary column,
    // no lost value, the list and the definition where they were; the progress window is closed.
    dialogs.clear();
    TVxFieldInput narrow = kundeInput();
    narrow.Name = QStringLiteral("KUNDE2");
    narrow.SizeText = QStringLiteral("5");
    // Narrowing asks about possible data loss first, then the rename question follows.
    dialogs.queueButton(Dialogs::Yes); // possible data loss
    dialogs.queueButton(Dialogs::Yes); // rename
    RecordingProgress progress;
    result = editor->Apply(narrow, false, snapshot, &progress);
    EXPECT_EQ(result.outcome, TDBFieldsEditor::Outcome::Failed);
    EXPECT_EQ(dialogs.messages().first(),
        QStringLiteral("Möglicher Datenverlust, da die Länge des Feldes gekürzt wurde. Möchten Sie fortfahren?"));
    // The progress window is finished even when the rename fails.
    EXPECT_EQ(progress.calls.last(), QStringLiteral("finish"));
    EXPECT_EQ(archiveText(), before);
    EXPECT_EQ(declaredType(QStringLiteral("VXTMPFIELD")), QString());
    EXPECT_GE(fields->IndexOf(QStringLiteral("KUNDE")), 0);
    EXPECT_EQ(fields->IndexOf(QStringLiteral("KUNDE2")), -1);
    // A failed rename is not recorded, so FinishFieldChanges would not rewrite any layout for it.
    EXPECT_TRUE(editor->Facts().RenamedFields.isEmpty());

    // Declining the rename restores the old name and changes nothing.
    dialogs.clear();
    TVxFieldInput declined = kundeInput();
    declined.Name = QStringLiteral("KUNDE3");
    dialogs.queueButton(Dialogs::No);
    result = editor->Apply(declined, false, snapshot);
    EXPECT_EQ(result.outcome, TDBFieldsEditor::Outcome::Stopped);
    // restoreName tells the caller to put the old name back, and the focus goes to Caption.
    EXPECT_TRUE(result.restoreName);
    EXPECT_EQ(result.focus, TVxFieldPart::Caption);
    EXPECT_EQ(archiveText(), before);
}

TEST_F(DBFieldsEditorTest, AColumnAndItsDefinitionChangeTogetherOrNotAtAll)
{
    // DOCFLD refuses a caption of more than 30 characters: the column statement that ran before it
    // in the same transaction is undone.
    const QString longCaption(31, QLatin1Char('x'));
    // A new field with a 31 character caption; one Yes answers the add question.
    TVxFieldInput input = editor->NewFieldInput();
    input.Name = QStringLiteral("KUNDE");
    input.Caption = longCaption;
    dialogs.queueButton(Dialogs::Yes);
    EXPECT_EQ(editor->Apply(input, true, TDBFieldsEditor::SnapshotOf(input)).outcome, TDBFieldsEditor::Outcome::Failed);
    // The column is missing although its statement ran first, because the transaction was undone.
    EXPECT_EQ(declaredType(QStringLiteral("KUNDE")), QString());
    EXPECT_EQ(docfld(QStringLiteral("KUNDE")), QString());
    EXPECT_EQ(fields->IndexOf(QStringLiteral("KUNDE")), -1);
    // The facts record no structure change for the undone add.
    EXPECT_FALSE(editor->Facts().TableStructureChanged);
    EXPECT_TRUE(dm->AdoQueryDoc.isActive());

    // The same for a change in place and for a rename.
    addKunde();
    const QString before = archiveText();
    // "KUNDE" widens the column in place, while "KUNDE2" also renames it; both carry the caption
    // that is too long.
    for (const char* name : {"KUNDE", "KUNDE2"}) {
        TVxFieldInput change = kundeInput();
        const TVxFieldSnapshot snapshot = TDBFieldsEditor::SnapshotOf(change);
        change.Name = QLatin1String(name);
        change.SizeText = QStringLiteral("60");
        change.Caption = longCaption;
        // One Yes per attempt is enough, because a width of 60 widens the column and brings no
        // data-loss question.
        dialogs.queueButton(Dialogs::Yes);
        EXPECT_EQ(editor->Apply(change, false, snapshot).outcome, TDBFieldsEditor::Outcome::Failed) << name;
        // The same text as before shows that both the in-place change and the rename were undone
        // completely.
        EXPECT_EQ(archiveText(), before) << name;
        EXPECT_EQ(declaredType(QStringLiteral("KUNDE")), QStringLiteral("TEXT(40)")) << name;
        EXPECT_EQ(fields->Find(QStringLiteral("KUNDE"))->Caption, QStringLiteral("Kunde")) << name;
    }
}

TEST_F(DBFieldsEditorTest, ChangesInPlaceAndOfTheDefinitionOnly)
{
    addKunde();
    SqlConnection& db = dm->AdoConnectDoc;
    db.execute(QStringLiteral("UPDATE DOCUMENT SET KUNDE = 'Meier' WHERE DOCID = 1"));
    // A wider text: asked once, changed in place, the value stays.
    TVxFieldInput wider = kundeInput();
    TVxFieldSnapshot snapshot = TDBFieldsEditor::SnapshotOf(wider);
    // Going from 40 to 60 widens the column, so no data-loss question is asked.
    wider.SizeText = QStringLiteral("60");
    dialogs.queueButton(Dialogs::Yes);
    RecordingProgress progress;
    EXPECT_EQ(editor->Apply(wider, false, snapshot, &progress).outcome, TDBFieldsEditor::Outcome::Applied);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Möchten Sie das Datenbankfeld \"KUNDE\" ändern?")});
    // No progress calls: a change in place does not use the progress window.
    EXPECT_TRUE(progress.calls.isEmpty());
    EXPECT_EQ(declaredType(QStringLiteral("KUNDE")), QStringLiteral("TEXT(60)"));
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT KUNDE FROM DOCUMENT WHERE DOCID = 1")).toString(), QStringLiteral("Meier"));
    // Widening alone does not count as a layout definition change; the caption and style change
    // below does.
    EXPECT_FALSE(editor->Facts().LayoutDefinitionsChanged);

    // Only the caption and the style: no question, no column statement.
    dialogs.clear();
    TVxFieldInput caption = kundeInput();
    snapshot = TDBFieldsEditor::SnapshotOf(caption);
    caption.Caption = QStringLiteral("Auftraggeber");
    // EditStyle 1 and UpdateList true appear as "1|T" at the end of the DOCFLD row.
    caption.EditStyle = 1;
    caption.UpdateList = true;
    EXPECT_EQ(editor->Apply(caption, false, snapshot).outcome, TDBFieldsEditor::Outcome::Applied);
    // Without a column change no confirmation is asked at all.
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_EQ(docfld(QStringLiteral("KUNDE")), QStringLiteral("KUNDE|Auftraggeber|T|F|3|1|T"));
    EXPECT_TRUE(editor->Facts().LayoutDefinitionsChanged);

    // A name that differs only in letter case is no rename: the column is changed in place.
    dm->AdoQueryDoc.close();
    // A lower-case column ort is added directly, with "Bonn" in both rows, and its definition is
    // registered under ORT.
    db.execute(QStringLiteral("ALTER TABLE DOCUMENT ADD ort TEXT(20)"));
    db.execute(QStringLiteral("UPDATE DOCUMENT SET ort = 'Bonn'"));
    fields->Add(QStringLiteral("ORT"), QStringLiteral("Ort"), &db, false, 0, 3, false, true);
    dm->AdoQueryDoc.open();
    dialogs.clear();
    // InputOf finds the field under the lower-case name.
    TVxFieldInput upper = editor->InputOf(QStringLiteral("ort"));
    snapshot = TDBFieldsEditor::SnapshotOf(upper);
    upper.Name = QStringLiteral("ORT");
    dialogs.queueButton(Dialogs::Yes);
    progress.calls.clear();
    EXPECT_EQ(editor->Apply(upper, false, snapshot, &progress).outcome, TDBFieldsEditor::Outcome::Applied);
    // Again no progress calls, so the case change was handled in place and not as a rename.
    EXPECT_TRUE(progress.calls.isEmpty());
    EXPECT_TRUE(editor->ColumnNames().contains(QStringLiteral("ORT")));
    // Both rows still hold Bonn, so the count is 2.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT WHERE ORT = 'Bonn'")).toInt(), 2);
    EXPECT_TRUE(editor->Facts().RenamedFields.isEmpty());
}

TEST_F(DBFieldsEditorTest, DeletingAsksSeparatelyForTheChoiceList)
{
    SqlConnection& db = dm->AdoConnectDoc;
    // Two rounds: the list is kept on No and deleted on Yes.
    for (const char* answer : {"No", "Yes"}) {
        addKunde();
        // The list is stored as 'kunde'. On No the count for 'KUNDE' below is still 1, so that
        // lookup matches regardless of letter case, and on Yes the lower-case entry is removed.
        db.execute(QStringLiteral("INSERT INTO ITEMLISTS (ITMNAME, ITMLIST) VALUES ('kunde', 'Meier')"));
        const bool yes = QLatin1String(answer) == QLatin1String("Yes");
        // The first Yes confirms deleting the column; the second answers the question about the
        // choice list.
        dialogs.queueButton(Dialogs::Yes);
        dialogs.queueButton(yes ? Dialogs::Yes : Dialogs::No);
        EXPECT_EQ(editor->Delete(QStringLiteral("KUNDE")), TDBFieldsEditor::Outcome::Applied);
        EXPECT_EQ(dialogs.messages(),
            (QStringList{
                QStringLiteral("Möchten Sie das Datenbankfeld \"KUNDE\" wirklich löschen? Alle Daten in diesem "
                               "Feld gehen dann verloren!"),
                QStringLiteral("Soll auch die Auswahlliste gelöscht werden?")}));
        EXPECT_FALSE(editor->ColumnNames().contains(QStringLiteral("KUNDE")));
        EXPECT_EQ(docfld(QStringLiteral("KUNDE")), QString());
        EXPECT_EQ(fields->IndexOf(QStringLiteral("KUNDE")), -1);
        EXPECT_EQ(
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM ITEMLISTS WHERE ITMNAME = 'KUNDE'")).toInt(), yes ? 0 : 1)
            << answer;
        // Emptying ITEMLISTS and the dialogs lets the second round start like the first, with
        // addKunde adding the deleted field again.
        db.execute(QStringLiteral("DELETE FROM ITEMLISTS"));
        dialogs.clear();
    }
    // The column of a protected field stays as it is.
    dialogs.clear();
    TVxFieldInput name = editor->InputOf(QStringLiteral("NAME"));
    const TVxFieldSnapshot snapshot = TDBFieldsEditor::SnapshotOf(name);
    name.SizeText = QStringLiteral("60");
    // A protected field is stopped with a single message and no question.
    EXPECT_EQ(editor->Apply(name, false, snapshot).outcome, TDBFieldsEditor::Outcome::Stopped);
    EXPECT_EQ(dialogs.messages(),
        QStringList{QStringLiteral("Die Feldeigenschaften der geschützten Datenfelder (Namen in eckigen Klammern) "
                                   "können nicht geändert werden.")});
    dialogs.clear();
    // Protected fields cannot go, and a declined question changes nothing.
    EXPECT_EQ(editor->Delete(QStringLiteral("NAME")), TDBFieldsEditor::Outcome::Stopped);
    addKunde();
    // No to the delete question leaves the column in place.
    dialogs.queueButton(Dialogs::No);
    EXPECT_EQ(editor->Delete(QStringLiteral("KUNDE")), TDBFieldsEditor::Outcome::Stopped);
    EXPECT_TRUE(editor->ColumnNames().contains(QStringLiteral("KUNDE")));
}

TEST_F(DBFieldsEditorTest, AfterTheDialogTheUsersLayoutFollowsAndTheShippedOneStays)
{
    // The shipped layout's bytes are kept so the test can show that they never change.
    const QByteArray shipped = TestEnv::readFile(programFolder + QStringLiteral("default.lay"));
    ASSERT_FALSE(shipped.isEmpty());
    addKunde();
    TVxFieldChangeFacts facts = editor->Facts();
    dm->AdoTableTmp.open(); // TEMPDOC made for the old structure
    ASSERT_TRUE(dm->AdoConnectDoc.hasTable(QStringLiteral("TEMPDOC")));
    // Returns true because there were changes to finish; TEMPDOC is dropped along the way.
    EXPECT_TRUE(FinishFieldChanges(*dm, *fields, facts));
    EXPECT_FALSE(dm->AdoConnectDoc.hasTable(QStringLiteral("TEMPDOC")));
    // A copy in the user's layouts folder becomes the configured layout file, while default.lay
    // keeps its bytes.
    const QString copy = dm->LayoutsFolder() + QStringLiteral("layout.lay");
    EXPECT_EQ(dm->Settings.FormLayoutCfg.LayoutFile, copy);
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_EQ(TestEnv::readFile(programFolder + QStringLiteral("default.lay")), shipped);

    // The renamed field's elements stay in the layout.
    IniFile layout(copy);
    ASSERT_TRUE(layout.load());
    // Two components bound to KUNDE are written in comma form; the field name is the ninth item.
    layout.setValue(VxLayout::kSearchFieldsSection, QStringLiteral("VxLayCompo_10_9"),
        QStringLiteral("TEdit,10,8,200,120,21,Kunde,Doc,KUNDE,,,0"));
    layout.setValue(VxLayout::kSearchFieldsSection, QStringLiteral("VxLayCompo_1_9"),
        QStringLiteral("TLabel,1,8,180,120,17,Kunde,Doc,KUNDE,,,0"));
    ASSERT_TRUE(layout.save());
    TVxFieldInput input = kundeInput();
    const TVxFieldSnapshot snapshot = TDBFieldsEditor::SnapshotOf(input);
    input.Name = QStringLiteral("KUNDE2");
    dialogs.queueButton(Dialogs::Yes);
    ASSERT_EQ(editor->Apply(input, false, snapshot).outcome, TDBFieldsEditor::Outcome::Applied);
    EXPECT_TRUE(FinishFieldChanges(*dm, *fields, editor->Facts()));
    IniFile updated(copy);
    ASSERT_TRUE(updated.load());
    // Only the field name item changes; position, size and caption stay as they were.
    EXPECT_EQ(updated.value(VxLayout::kSearchFieldsSection, QStringLiteral("VxLayCompo_10_9")),
        QStringLiteral("TEdit,10,8,200,120,21,Kunde,Doc,KUNDE2,,,0"));
    EXPECT_EQ(updated.value(VxLayout::kSearchFieldsSection, QStringLiteral("VxLayCompo_1_9")),
        QStringLiteral("TLabel,1,8,180,120,17,Kunde,Doc,KUNDE2,,,0"));
    EXPECT_EQ(TestEnv::readFile(programFolder + QStringLiteral("default.lay")), shipped);

    // Nothing changed: nothing to do.
    EXPECT_FALSE(FinishFieldChanges(*dm, *fields, TVxFieldChangeFacts{}));
}

TEST_F(DBFieldsEditorTest, ALayoutThatCannotBeWrittenIsReported)
{
    // Even root cannot write below /proc.
    const QString unwritable = QStringLiteral("/proc/version");
    if (!QFileInfo::exists(unwritable))
        GTEST_SKIP() << "no /proc";
    // The layout file is pointed at a file that exists but cannot be written.
    dm->Settings.FormLayoutCfg.LayoutFile = unwritable;
    addKunde();
    dialogs.clear();
    // The return value is not checked; only the single error message naming the file is.
    FinishFieldChanges(*dm, *fields, editor->Facts());
    EXPECT_EQ(dialogs.messages(),
        QStringList{QStringLiteral("Die Layoutdatei \"/proc/version\" kann nicht geschrieben werden.")});
}

} // namespace
