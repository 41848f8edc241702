/*
 * Drives the field-definition dialog through its widgets as a user would, and checks both what it
 * shows and what it writes to the DOCFLD table. Each test starts from a freshly opened archive
 * whose field definitions are loaded into a TVxDBFields object, which the dialog then edits. The
 * dialog must be shown and exposed before keyboard input and focus checks work. Answers to the
 * dialog's questions are queued beforehand on the fixture's dialogs object, whose recorded
 * messages the tests compare. Results are read back from the widgets, or straight from the
 * database with docfld.
 */
#include "properties/DBFieldsForm.h"
#include "PropertiesFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class DBFieldsFormTest : public PropertiesFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, so dm exists before the archive is opened and the
        // definitions are read from its document connection.
        PropertiesFixture::SetUp();
        openArchive();
        fields = std::make_unique<TVxDBFields>(*dm);
        fields->LoadFromArchive(dm->AdoConnectDoc);
        form = std::make_unique<TFormDBFields>(*dm, *fields);
        form->Editor().Pause = [](int) {};
        form->show();
        // An ASSERT in SetUp ends the test here if the window never becomes exposed, because the
        // key clicks and focus checks below rely on a visible window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Returns the list's texts in display order, so tests can check both which entries exist and
    // which comes first or last.
    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < form->ListBoxFields->count(); ++i)
            texts << form->ListBoxFields->item(i)->text();
        return texts;
    }
    void select(const QString& entry)
    {
        // Only an exact match counts. The helper's assertion fails unless exactly one entry
        // carries the text, so a missing or duplicated entry is reported with its name. A failing
        // ASSERT returns from this helper only, not from the calling test.
        const auto found = form->ListBoxFields->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        form->ListBoxFields->setCurrentItem(found.first());
    }
    QStringList styles() const
    {
        // The edit-style box is refilled when the data type or size changes, so this reads
        // whatever the form offers at that moment.
        QStringList texts;
        for (int i = 0; i < form->CoBoxEditStyle->count(); ++i)
            texts << form->CoBoxEditStyle->itemText(i);
        return texts;
    }
    // Types into a line edit as the user does.
    static void type(QLineEdit* edit, const QString& text)
    {
        // Typing goes through focus and key events rather than setText, so the form reacts as it
        // would to a user, for example by upper-casing a name or enabling Apply.
        edit->setFocus();
        edit->selectAll();
        // Backspace removes the selected old text, so the new text replaces it instead of being
        // appended.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    QString docfld(const QString& name)
    {
        // SELECT * yields the columns in the table's own order. The joined string therefore pins
        // the whole stored row, and it stays empty when no row has that name.
        auto row = dm->AdoConnectDoc.prepare(QStringLiteral("SELECT * FROM DOCFLD WHERE FIELDNAME = ?"));
        row->bind(1, name);
        QStringList values;
        if (row->step())
            for (int i = 0; i < row->columnCount(); ++i)
                values << row->value(i).toString();
        return values.join(QLatin1Char('|'));
    }

    // form is declared after fields, so it is destroyed before the definitions it was built on.
    std::unique_ptr<TVxDBFields> fields;
    std::unique_ptr<TFormDBFields> form;
};

TEST_F(DBFieldsFormTest, TheFieldsAreListedAndTheFirstIsShown)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Dokumentattribute definieren"));
    const QStringList list = entries();
    EXPECT_EQ(list.first(), QStringLiteral("[DOCID]"));
    EXPECT_TRUE(list.contains(QStringLiteral("[NAME]")));
    EXPECT_TRUE(list.contains(QStringLiteral("MAILFROM")));
    // On opening, the first entry is selected and the view page is current; with nothing changed
    // yet, Apply and Discard are both disabled.
    EXPECT_EQ(form->ListBoxFields->currentRow(), 0);
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabShView);
    EXPECT_FALSE(form->BtnApply->isEnabled());
    EXPECT_FALSE(form->BtnDiscard->isEnabled());
    // A protected field: its column stays, its definition may change.
    EXPECT_FALSE(form->EditName->isEnabled());
    EXPECT_FALSE(form->CoBoxDataType->isEnabled());
    EXPECT_FALSE(form->BtnDelete->isEnabled());
    EXPECT_FALSE(form->LabelProtected->isHidden());
    EXPECT_TRUE(form->EditCaption->isEnabled());
    EXPECT_FALSE(form->CoBoxPage->isVisibleTo(form.get()));

    select(QStringLiteral("MAILFROM"));
    // Selecting an unprotected field enables its name and delete controls and hides the protection
    // label.
    EXPECT_TRUE(form->EditName->isEnabled());
    EXPECT_TRUE(form->BtnDelete->isEnabled());
    EXPECT_TRUE(form->LabelProtected->isHidden());
    EXPECT_EQ(form->EditName->text(), QStringLiteral("MAILFROM"));
    EXPECT_EQ(form->CoBoxDataType->currentText(), QStringLiteral("Zeichenkette"));
    // The caption is shown exactly as stored, including the resource reference in braces.
    EXPECT_EQ(form->EditCaption->text(), QStringLiteral("{resstr:rsdfcMailFrom}"));
    EXPECT_EQ(styles(),
        (QStringList{"Eingabefeld", "Eingabefeld mit Liste", "Nur Auswahl aus Liste",
            "Eingabefeld mit strukturierter Liste", "Nur Auswahl aus strukturierter Liste"}));
    EXPECT_TRUE(form->CBShowInSearchMenu->isChecked());
    EXPECT_FALSE(form->CBUpdateList->isEnabled());
    // A style with a list lets the list grow; a size of 1 offers the option box.
    form->CoBoxEditStyle->setCurrentIndex(1);
    // Changing only the style already counts as a pending change, so Apply becomes available.
    EXPECT_TRUE(form->CBUpdateList->isEnabled());
    EXPECT_TRUE(form->BtnApply->isEnabled());
    type(form->EditSize, QStringLiteral("1"));
    // With a size of 1 the style list gains an extra last entry, while the style already chosen
    // stays selected.
    EXPECT_EQ(styles().last(), QStringLiteral("Optionsfeld"));
    EXPECT_EQ(form->CoBoxEditStyle->currentText(), QStringLiteral("Eingabefeld mit Liste"));
    // Another type: the size only for texts, the styles of the type, no search menu for a memo.
    form->CoBoxDataType->setCurrentText(QStringLiteral("Text (Memo)"));
    // Switching to the memo type disables the size and replaces the whole style list with the memo
    // styles.
    EXPECT_FALSE(form->EditSize->isEnabled());
    EXPECT_EQ(styles(), (QStringList{"Mehrzeiliges Eingabefeld", "Formatiertes mehrzeiliges Eingabefeld"}));
    EXPECT_FALSE(form->CBShowInSearchMenu->isEnabled());
    EXPECT_FALSE(form->CBShowInSearchMenu->isChecked());
    // Discarding shows the stored field again.
    form->BtnDiscard->click();
    // Discard reloads the stored definition, so type, search-menu state and the disabled Apply all
    // return to their opening state.
    EXPECT_EQ(form->CoBoxDataType->currentText(), QStringLiteral("Zeichenkette"));
    EXPECT_TRUE(form->CBShowInSearchMenu->isChecked());
    EXPECT_FALSE(form->BtnApply->isEnabled());
}

TEST_F(DBFieldsFormTest, ANewFieldIsAddedThroughTheInputs)
{
    // New switches to the properties page and fills in a proposed name, a size of 30 and the first
    // style.
    form->BtnNew->click();
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabShProperties);
    EXPECT_EQ(form->EditName->text(), QStringLiteral("NEWFIELD1"));
    // The proposed name is selected, so the first typed key replaces it entirely.
    EXPECT_EQ(form->EditName->selectedText(), QStringLiteral("NEWFIELD1"));
    EXPECT_EQ(form->EditSize->text(), QStringLiteral("30"));
    EXPECT_EQ(form->CoBoxEditStyle->currentText(), QStringLiteral("Eingabefeld"));
    // Row -1 shows that the new field is not in the list until it is applied.
    EXPECT_EQ(form->ListBoxFields->currentRow(), -1);
    EXPECT_TRUE(form->BtnApply->isEnabled());

    type(form->EditName, QStringLiteral("kunde"));
    // The name is upper-cased as it is typed, so "kunde" becomes "KUNDE".
    EXPECT_EQ(form->EditName->text(), QStringLiteral("KUNDE"));
    type(form->EditCaption, QStringLiteral("Kunde"));
    // A size the column cannot have is refused and focused.
    type(form->EditSize, QStringLiteral("300"));
    form->BtnApply->click();
    // The size is checked before any confirmation is asked, so the range message is the only
    // message recorded.
    EXPECT_EQ(dialogs.messages(),
        QStringList{QStringLiteral("Geben Sie für die Feldgröße bitte eine gültige Zahl zwischen 1 und 254 ein.")});
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabShProperties);
    // The refused value is left selected on the properties page, and Apply stays enabled because
    // the change is still pending.
    EXPECT_EQ(form->EditSize->selectedText(), QStringLiteral("300"));
    EXPECT_TRUE(form->BtnApply->isEnabled());

    dialogs.clear();
    type(form->EditSize, QStringLiteral("40"));
    // The queued Yes answers the question that the next Apply asks before adding the column.
    dialogs.queueButton(Dialogs::Yes);
    form->BtnApply->click();
    EXPECT_EQ(
        dialogs.messages(), QStringList{QStringLiteral("Möchten Sie das neue Datenbankfeld \"KUNDE\" hinzufügen?")});
    EXPECT_EQ(docfld(QStringLiteral("KUNDE")), QStringLiteral("KUNDE|Kunde|T|F|3|0|F"));
    // The applied field is appended at the end of the list and becomes the current entry.
    EXPECT_EQ(entries().last(), QStringLiteral("KUNDE"));
    EXPECT_EQ(form->ListBoxFields->currentItem()->text(), QStringLiteral("KUNDE"));
    EXPECT_FALSE(form->BtnApply->isEnabled());
    EXPECT_TRUE(form->BtnDelete->isEnabled());
    // Adding a column is recorded as a change of the table's structure.
    EXPECT_TRUE(form->Facts().TableStructureChanged);

    // The name of an existing field is refused.
    dialogs.clear();
    form->BtnNew->click();
    type(form->EditName, QStringLiteral("NAME"));
    type(form->EditCaption, QStringLiteral("Name"));
    form->BtnApply->click();
    // The duplicate check runs before any confirmation is asked, and focus returns to the name so
    // it can be corrected.
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Ein Feld mit dem Namen \"NAME\" existiert bereits.")});
    EXPECT_TRUE(form->EditName->hasFocus());
    // Discarding the new field selects the field selected before.
    form->BtnDiscard->click();
    EXPECT_EQ(form->ListBoxFields->currentItem()->text(), QStringLiteral("KUNDE"));
}

TEST_F(DBFieldsFormTest, PendingChangesAreKeptUnlessDiscardedAndHidingWarns)
{
    select(QStringLiteral("MAILFROM"));
    // The row is kept so the refused switch can be checked against it.
    const int row = form->ListBoxFields->currentRow();
    type(form->EditCaption, QStringLiteral("Absender"));
    ASSERT_TRUE(form->BtnApply->isEnabled());
    // No answers the warning about discarding, so the switch to the next row is refused.
    dialogs.queueButton(Dialogs::No);
    form->ListBoxFields->setCurrentRow(row + 1);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Änderungen verwerfen?")});
    EXPECT_EQ(dialogs.asked().first().kind, Dialogs::Kind::Warning);
    // Refusing puts the selection back and keeps the typed caption and the enabled Apply.
    EXPECT_EQ(form->ListBoxFields->currentRow(), row);
    EXPECT_EQ(form->EditCaption->text(), QStringLiteral("Absender"));
    EXPECT_TRUE(form->BtnApply->isEnabled());

    // Hiding warns; Cancel leaves the box unchecked.
    dialogs.clear();
    dialogs.queueButton(Dialogs::Cancel);
    form->CBHidden->click();
    EXPECT_FALSE(form->CBHidden->isChecked());
    // Exactly one question is asked for the click that was cancelled.
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().first().text,
        QStringLiteral("Wenn Sie das Feld verbergen, wird es auch in der Layout-Datei gelöscht."));
    // The warning carries a help topic as well as its text and kind.
    EXPECT_EQ(dialogs.asked().first().helpTopic, 5045);
    dialogs.queueButton(Dialogs::Ok);
    // A second click, this time answered with Ok, leaves the box checked.
    form->CBHidden->click();
    EXPECT_TRUE(form->CBHidden->isChecked());

    // Applied: the caption and the hidden state are stored, no column statement runs.
    dialogs.clear();
    form->BtnApply->click();
    // Changing an existing field asks no confirmation, so no message is recorded.
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(docfld(QStringLiteral("MAILFROM")), QStringLiteral("MAILFROM|Absender|F|T|-1|0|F"));
    // Only the definition changed, so the layouts are flagged as changed and the table structure
    // is not.
    EXPECT_TRUE(form->Facts().LayoutDefinitionsChanged);
    EXPECT_FALSE(form->Facts().TableStructureChanged);
    EXPECT_EQ(form->ListBoxFields->currentItem()->text(), QStringLiteral("MAILFROM"));
    // The resize and grab only write an image when DOXAREL_SCREENSHOT_DIR is set and not empty;
    // otherwise the test ends after its checks.
    form->resize(600, 380);
    if (const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR"); !folder.isEmpty())
        form->grab().save(folder + QStringLiteral("/field-definitions.png"));
}

TEST_F(DBFieldsFormTest, AColumnOfAnUnknownTypeIsShownWithTheWarning)
{
    // The document query is closed while the table is altered, and opened again afterwards.
    dm->AdoQueryDoc.close();
    dm->AdoConnectDoc.execute(QStringLiteral("ALTER TABLE DOCUMENT ADD BETRAG MONEY"));
    dm->AdoQueryDoc.open();
    // A default definition is added for the new column, and a new dialog is built so its list
    // contains BETRAG; this dialog is never shown.
    fields->AddDefaultDefinitions({QStringLiteral("BETRAG")});
    form = std::make_unique<TFormDBFields>(*dm, *fields);
    // Clearing here means only the messages raised by selecting BETRAG are compared.
    dialogs.clear();
    select(QStringLiteral("BETRAG"));
    EXPECT_EQ(dialogs.messages(),
        QStringList{QStringLiteral("Unbekannter Datentyp, führen Sie keine Änderungen an diesem Feld durch!")});
    // Index -1 means no offered data type matches the column, and so no edit styles are offered
    // either.
    EXPECT_EQ(form->CoBoxDataType->currentIndex(), -1);
    EXPECT_EQ(form->CoBoxEditStyle->count(), 0);
    // Its caption can still be changed; its column stays as it is.
    dialogs.clear();
    type(form->EditCaption, QStringLiteral("Betrag"));
    form->BtnApply->click();
    // On failure, any unexpected messages are printed joined with '|'.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    EXPECT_EQ(docfld(QStringLiteral("BETRAG")), QStringLiteral("BETRAG|Betrag|T|F|6|0|F"));
}

} // namespace
