/*
 * Backs the field definitions dialog: it lists the DOCUMENT columns, builds the dialog's input for
 * a column from the table schema and the TVxDBFields list, checks an edit, and applies it.
 * Applying either adds a column, changes one in place, renames one through a temporary column, or
 * drops one. Each change runs inside a transaction on the document connection together with the
 * matching DOCFLD statements, and the in-memory list follows only after the commit. The document
 * query is closed before each change and reopened afterwards from the statement saved at
 * construction. What changed is collected in m_facts, which FinishFieldChanges later uses to drop
 * TEMPDOC and rewrite the layout file.
 */
#include "DBFieldsEditor.h"

#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "common/Helpers.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "properties/LayoutModel.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QThread>

namespace {
// Gives tr() the translation context "DBFields", so the messages here are translated under that
// context.
struct DBFieldsEditorTr
{
    Q_DECLARE_TR_FUNCTIONS(DBFields)
};

const QString kDocument = QStringLiteral("DOCUMENT");
const QString kTempField = QStringLiteral("VXTMPFIELD");
// The page a new field's definition gets in the properties dialog.
constexpr int kNewFieldPage = 3; // "Weitere"
// The size text a new field starts with; new fields are text fields.
constexpr int kNewFieldSize = 30;
// Checked in Validate only after the character rule has passed.
constexpr int kMaxNameLength = 30;

// True only for an explicit Yes; any other answer counts as No.
bool askWarning(Dialogs& dialogs, const QString& text)
{
    return dialogs.message(Dialogs::Kind::Warning, text, Dialogs::Yes | Dialogs::No) == Dialogs::Yes;
}

// An empty text stands for "no type", so a column whose kind has no list entry compares equal to a
// snapshot whose type text is also empty.
QString typeText(std::optional<TVxDataType> type)
{
    return type ? TVxDataTypes::Name(*type) : QString();
}
} // namespace

// Switches the busy cursor on for its lifetime and off in the destructor, so the cursor is reset
// even when a statement throws. It holds a copy of BusyCursor and does nothing when that function
// is empty; copying is disabled so the "off" call happens once.
class TDBFieldsEditor::Busy
{
public:
    explicit Busy(const TDBFieldsEditor& editor)
        : m_cursor(editor.BusyCursor)
    {
        if (m_cursor)
            m_cursor(true);
    }
    ~Busy()
    {
        if (m_cursor)
            m_cursor(false);
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    std::function<void(bool)> m_cursor;
};

// Pause sleeps the calling thread by default. m_savedStatement captures the document query's SQL
// text, which reopenQuery restores after each change.
TDBFieldsEditor::TDBFieldsEditor(TDModul& dm, TVxDBFields& fields)
    : Pause([](int milliseconds) { QThread::msleep(ulong(milliseconds)); })
    , m_dm(dm)
    , m_fields(fields)
    , m_savedStatement(dm.AdoQueryDoc.sql())
{
}

// --- the fields -----------------------------------------------------------------------------

QStringList TDBFieldsEditor::ColumnNames() const
{
    // Reads the DOCUMENT schema on each call, so names reflect any column change already made; the
    // order is schema order.
    QStringList names;
    for (const ColumnInfo& column : m_dm.AdoConnectDoc.tableSchema(kDocument).columns)
        names << column.name;
    return names;
}

bool TDBFieldsEditor::IsProtected(const QString& name) const
{
    // Which fields are protected depends on the configured FtiCreateMode.
    return TVxDBFields::IsProtectedField(name, m_dm.Settings.Cfg.FtiCreateMode);
}

QString TDBFieldsEditor::ListEntry(const QString& name) const
{
    // Protected names appear in brackets; NameOfEntry reverses this, for example "[X]" becomes
    // "X".
    return IsProtected(name) ? QLatin1Char('[') + name + QLatin1Char(']') : name;
}

QStringList TDBFieldsEditor::ListEntries() const
{
    QStringList entries;
    for (const QString& name : ColumnNames())
        entries << ListEntry(name);
    return entries;
}

QString TDBFieldsEditor::NameOfEntry(const QString& entry)
{
    // Only an entry with both brackets is stripped; "[X" comes back unchanged.
    if (entry.startsWith(QLatin1Char('[')) && entry.endsWith(QLatin1Char(']')))
        return entry.mid(1, entry.size() - 2);
    return entry;
}

bool TDBFieldsEditor::columnExists(const QString& name) const
{
    // Trims the name and ignores case, so " newfield1" matches a column NEWFIELD1.
    return ColumnNames().contains(name.trimmed(), Qt::CaseInsensitive);
}

std::optional<TVxDataType> TDBFieldsEditor::ColumnType(const QString& name, int* size) const
{
    const TableSchema& schema = m_dm.AdoConnectDoc.tableSchema(kDocument);
    const int index = schema.indexOf(name);
    // The size is reset first, so a caller sees 0 for a missing column.
    if (size)
        *size = 0;
    if (index < 0)
        return std::nullopt;
    const DeclaredType& type = schema.columns.at(size_t(index)).type;
    if (size)
        *size = type.width;
    // nullopt both for a missing column and for a kind with no entry in the type list.
    return TVxDataTypes::FromFieldKind(type.kind);
}

TVxFieldInput TDBFieldsEditor::InputOf(const QString& name) const
{
    // Flags stored in the definition are filtered through the current rules. For example, a stored
    // ShowInSearchMenu on a memo field shows as off, and saving writes it back as off.
    TVxFieldInput input;
    int size = 0;
    input.Type = ColumnType(name, &size);
    input.Name = name;
    // Only a text column fills the size text; for other types it stays empty.
    if (input.Type == TVxDataType::Text)
        input.SizeText = QString::number(size);
    if (const TVxDBField* field = m_fields.Find(name)) {
        input.Caption = field->Caption;
        input.EditStyle = field->EditStyle;
        input.Hidden = !field->Visible;
        input.ShowInSearchMenu = field->ShowInSearchMenu && SearchMenuAllowed(input.Type);
        input.UpdateList = field->UpdateList && UpdateListAllowed(field->EditStyle, name);
        input.Page = field->DBEditTabSh;
    } else {
        // Without a definition the caption is the column name, and the other members keep
        // TVxFieldInput's defaults.
        input.Caption = name;
    }
    return input;
}

QString TDBFieldsEditor::NewFieldName() const
{
    const QStringList columns = ColumnNames();
    // Takes the first free number. With NEWFIELD1 and NEWFIELD2 present, the answer is NEWFIELD3;
    // the loop ends because the column list is finite.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("NEWFIELD%1").arg(n);
        if (!columns.contains(name, Qt::CaseInsensitive))
            return name;
    }
}

TVxFieldInput TDBFieldsEditor::NewFieldInput() const
{
    TVxFieldInput input;
    input.Name = NewFieldName();
    input.Type = TVxDataType::Text;
    input.SizeText = QString::number(kNewFieldSize);
    input.EditStyle = TVxEditStyle::Edit;
    input.Page = kNewFieldPage;
    return input;
}

TVxFieldSnapshot TDBFieldsEditor::SnapshotOf(const TVxFieldInput& input)
{
    // Holds the values Validate and Apply compare against; Visible is the inverse of Hidden.
    return {input.Name, input.Caption, typeText(input.Type), input.SizeText, input.EditStyle, !input.Hidden};
}

bool TDBFieldsEditor::SearchMenuAllowed(std::optional<TVxDataType> type)
{
    // A column without a known type may still be offered in the search menu.
    if (!type)
        return true;
    switch (*type) {
    case TVxDataType::Logical:
    case TVxDataType::Picture:
    case TVxDataType::Memo:
    case TVxDataType::FormattedText: return false;
    default: return true;
    }
}

bool TDBFieldsEditor::UpdateListAllowed(int editStyle, const QString& name)
{
    // Needs a style with a choice list, and the application-name and user-name columns never
    // update a list.
    const QString upper = name.trimmed().toUpper();
    return TVxEditStyle::HasChoiceList(editStyle) && upper != DocColumn::ApplName && upper != DocColumn::UserName;
}

QList<int> TDBFieldsEditor::OfferedStyles(std::optional<TVxDataType> type, const QString& sizeText, const QString& name)
{
    // Without a type the style list stays empty.
    if (!type)
        return {};
    return TVxDataTypes::AllowedEditStyles(*type, sizeText, name);
}

// --- checks ---------------------------------------------------------------------------------

TVxFieldPart TDBFieldsEditor::Validate(const TVxFieldInput& input, bool newField, const TVxFieldSnapshot& snapshot)
{
    // The checks run in order, and the first one that fails shows its message and answers the part
    // to focus. The caption check runs even when the column itself is unchanged.
    Dialogs& dialogs = m_dm.dialogs();
    // 1. A caption.
    if (input.Caption.trimmed().isEmpty()
        && !dialogs.confirm(
            DBFieldsEditorTr::tr("Sie haben keine Feldbezeichnung angegeben. Soll das Feld wirklich ohne "
                                 "Bezeichnung gespeichert werden?")))
        return TVxFieldPart::Caption;
    // 2. The column stays as it is: nothing more to check.
    const QString name = input.Name.trimmed();
    const bool textType = input.Type == TVxDataType::Text;
    // The size only counts for text. The texts are compared after trimming, so "30" against " 30"
    // is no change, but "030" against "30" is.
    const bool columnChanges = newField || name != snapshot.Name || typeText(input.Type) != snapshot.TypeText
        || (textType && input.SizeText.trimmed() != snapshot.SizeText.trimmed());
    if (!columnChanges)
        return TVxFieldPart::None;
    // 3. A type.
    if (!input.Type) {
        dialogs.error(DBFieldsEditorTr::tr("Wählen Sie bitte den Datentyp."));
        return TVxFieldPart::Type;
    }
    // 4. The size of a text.
    if (textType) {
        bool ok = false;
        const int size = input.SizeText.trimmed().toInt(&ok);
        // A size that does not parse as a number fails, just like one outside 1 to 254.
        if (!ok || size < 1 || size > 254) {
            dialogs.error(
                DBFieldsEditorTr::tr("Geben Sie für die Feldgröße bitte eine gültige Zahl zwischen 1 und 254 ein."));
            return TVxFieldPart::Size;
        }
        bool oldOk = false;
        const int oldSize = snapshot.SizeText.trimmed().toInt(&oldOk);
        // Asks only when shrinking an existing text column whose old size parses; 50 → 30 asks, 30
        // → 50 does not.
        if (!newField && snapshot.TypeText == TVxDataTypes::Name(TVxDataType::Text) && oldOk && size < oldSize
            && !askWarning(dialogs,
                DBFieldsEditorTr::tr(
                    "Möglicher Datenverlust, da die Länge des Feldes gekürzt wurde. Möchten Sie fortfahren?")))
            return TVxFieldPart::Size;
    }
    // 5. The characters of the name.
    if (!TVxDBFields::IsValidFieldName(name)) {
        dialogs.error(
            DBFieldsEditorTr::tr("Geben Sie bitte einen gültigen Feldnamen ein. \rMögliche Zeichen: 'A'-'Z', '_', "
                                 "'0'-'9'"));
        return TVxFieldPart::Name;
    }
    if (name.size() > kMaxNameLength) {
        dialogs.error(DBFieldsEditorTr::tr("Der Feldname darf höchstens %1 Zeichen lang sein.").arg(kMaxNameLength));
        return TVxFieldPart::Name;
    }
    // 6. and 7. Reserved words and the name of the temporary column.
    if (!m_reservedRead) {
        m_reserved.Load(m_dm); // a missing file is reported; no name is reserved then
        // The words are read once per editor; after a failed load every later check still finds no
        // reserved word.
        m_reservedRead = true;
    }
    const QString reservedMessage
        = DBFieldsEditorTr::tr("\"%1\" ist ein reserviertes Wort. Geben Sie bitte einen anderen Feldnamen ein.");
    if (m_reserved.Contains(name)) {
        dialogs.error(reservedMessage.arg(name), TVxDBFields::kReservedWordHelpTopic);
        return TVxFieldPart::Name;
    }
    // The rename path uses this name for its temporary column, so it is refused with the
    // reserved-word message.
    if (name.compare(kTempField, Qt::CaseInsensitive) == 0) {
        dialogs.error(reservedMessage.arg(kTempField));
        return TVxFieldPart::Name;
    }
    // 8. A name no other column has, regardless of letter case.
    if ((newField || name.compare(snapshot.Name, Qt::CaseInsensitive) != 0) && columnExists(name)) {
        // Reached only for a new field or a real rename. A change of letter case alone skips this,
        // because the column found would be the field's own.
        dialogs.error(DBFieldsEditorTr::tr("Ein Feld mit dem Namen \"%1\" existiert bereits.").arg(name));
        return TVxFieldPart::Name;
    }
    return TVxFieldPart::None;
}

// --- changes --------------------------------------------------------------------------------

TDBFieldsEditor::ApplyResult TDBFieldsEditor::Apply(
    const TVxFieldInput& input, bool newField, const TVxFieldSnapshot& snapshot, TVxColumnChangeProgress* progress)
{
    // Nothing is asked or changed unless Validate passes; then only focus is set.
    ApplyResult result;
    result.focus = Validate(input, newField, snapshot);
    if (result.focus != TVxFieldPart::None)
        return result;
    Dialogs& dialogs = m_dm.dialogs();
    const QString name = input.Name.trimmed().toUpper();
    // Parsed without a check; a non-text size text that does not parse gives 0.
    const int size = input.SizeText.trimmed().toInt();
    // Empty without a type. That case only reaches the code for an existing field whose column
    // does not change, so only the definition is updated.
    const QString columnType = input.Type ? TVxDataTypes::ColumnType(*input.Type, size) : QString();
    // The stored style can differ from the chosen one, for example 7 for formatted text.
    const int style = input.Type ? TVxDataTypes::StoredEditStyle(*input.Type, input.EditStyle, name) : input.EditStyle;
    try {
        if (newField) {
            // Declining leaves the result at its defaults, with no focus and no change.
            if (!dialogs.confirm(
                    DBFieldsEditorTr::tr("Möchten Sie das neue Datenbankfeld \"%1\" hinzufügen?").arg(name)))
                return result;
            addField(definitionOf(input, name, style), columnType);
            m_facts.TableStructureChanged = true;
            result.columnChanged = true;
        } else {
            const int position = m_fields.IndexOf(snapshot.Name);
            // Reported through the catch below like any failed statement.
            if (position < 0)
                throw DxError(
                    DBFieldsEditorTr::tr("Das Datenbankfeld \"%1\" hat keine Felddefinition.").arg(snapshot.Name));
            TVxDBField field = definitionOf(input, name, style);
            // The replacement definition keeps the list entry's Id.
            field.Id = m_fields.At(position).Id;
            const bool nameChanged = name != snapshot.Name;
            // nameChanged is case-sensitive, renamed is not. For "Notes" → "NOTES" both the name
            // change and the in-place path apply: the column type is rewritten and the DOCFLD row
            // is renamed, with no rename statements.
            const bool renamed = name.compare(snapshot.Name, Qt::CaseInsensitive) != 0;
            const bool typeChanged = typeText(input.Type) != snapshot.TypeText;
            const bool sizeChanged
                = input.Type == TVxDataType::Text && input.SizeText.trimmed() != snapshot.SizeText.trimmed();
            // Protected fields are refused before any question is asked; caption, style and flags
            // alone may still change.
            if ((nameChanged || typeChanged || sizeChanged) && IsProtected(snapshot.Name)) {
                dialogs.error(DBFieldsEditorTr::tr(
                    "Die Feldeigenschaften der geschützten Datenfelder (Namen in eckigen Klammern) "
                    "können nicht geändert werden."));
                result.focus = TVxFieldPart::Name;
                return result;
            }
            if (nameChanged || typeChanged || sizeChanged) {
                if (nameChanged) {
                    if (!askWarning(dialogs,
                            DBFieldsEditorTr::tr(
                                "Möchten Sie den Datenbank-Feldnamen wirklich ändern?\rWenn Sie nur die im "
                                "Programm sichtbare Bezeichnung ändern möchten, dann klicken Sie jetzt beitte "
                                "auf \"Nein\" und geben Sie die Änderung im Eingabefeld \"Bezeichnung\" ein."))) {
                        result.focus = TVxFieldPart::Caption;
                        // The caller is expected to put the old name back and move the focus to
                        // the caption.
                        result.restoreName = true;
                        return result;
                    }
                } else if (typeChanged) {
                    if (!askWarning(dialogs,
                            DBFieldsEditorTr::tr(
                                "Änderungen des Feldtypen können zu Datenverlusten führen!  Möchten Sie "
                                "fortfahren?")))
                        return result;
                } else if (!dialogs.confirm(
                               DBFieldsEditorTr::tr("Möchten Sie das Datenbankfeld \"%1\" ändern?").arg(name))) {
                    return result;
                }
                if (renamed)
                    renameColumn(snapshot.Name, field, columnType, position, progress);
                else
                    changeColumnInPlace(name, columnType, position, field);
                m_facts.TableStructureChanged = true;
                result.columnChanged = true;
            } else {
                // Only the definition changes. Per Update's contract, a definition without a
                // DOCFLD row is inserted instead.
                m_fields.Update(position, name, &m_dm.AdoConnectDoc, field.UpdateList, field.EditStyle,
                    field.DBEditTabSh, field.ShowInSearchMenu, field.Visible, field.Caption);
            }
            // Layouts depend on the name, caption, style and visibility, so any change to these is
            // noted for FinishFieldChanges.
            if (name != snapshot.Name || input.Caption != snapshot.Caption || style != snapshot.EditStyle
                || field.Visible != snapshot.Visible)
                m_facts.LayoutDefinitionsChanged = true;
        }
    } catch (const DxError& error) {
        // The statements threw, so the list was not touched; reportFailure reopens the query and
        // answers Failed or QueryLost.
        result.outcome = reportFailure(error.message());
        return result;
    }
    // Set only on the paths that reached a change; declined questions return earlier.
    m_facts.DefinitionsChanged = true;
    // Only column changes closed the query, so only these reopen it.
    if (result.columnChanged && !ReopenDocumentQuery()) {
        result.outcome = Outcome::QueryLost;
        return result;
    }
    result.outcome = Outcome::Applied;
    return result;
}

TVxDBField TDBFieldsEditor::definitionOf(const TVxFieldInput& input, const QString& name, int style) const
{
    TVxDBField field;
    field.FieldName = name;
    field.Caption = input.Caption;
    // The list-update rule is checked against the stored style, not the chosen one.
    field.UpdateList = input.UpdateList && UpdateListAllowed(style, name);
    field.EditStyle = style;
    field.DBEditTabSh = input.Page;
    field.ShowInSearchMenu = input.ShowInSearchMenu && SearchMenuAllowed(input.Type);
    field.Visible = !input.Hidden;
    return field;
}

void TDBFieldsEditor::addField(const TVxDBField& field, const QString& columnType)
{
    const Busy busy(*this);
    SqlConnection& connection = m_dm.AdoConnectDoc;
    {
        SqlTransaction transaction(connection);
        // The document query is closed before the statements and stays closed until Apply reopens
        // it.
        m_dm.AdoQueryDoc.close();
        connection.execute(TVxDBFields::AddColumnStatement(field.FieldName, columnType));
        // A definition left from an earlier column of that name gives way to the new one.
        connection.execute(m_fields.DeleteStatement(field.FieldName));
        connection.execute(m_fields.InsertStatement(field));
        transaction.commit();
    }
    // The list changes only after the commit, so a throw before it leaves the list as it was.
    // Delete followed by Add leaves a single entry at the end, with a new Id.
    m_fields.Delete(field.FieldName, nullptr);
    m_fields.Add(field.FieldName, field.Caption, nullptr, field.UpdateList, field.EditStyle, field.DBEditTabSh,
        field.ShowInSearchMenu, field.Visible);
}

void TDBFieldsEditor::storeDefinition(const QString& oldName, const TVxDBField& field)
{
    // The statement runs in the caller's transaction; the list follows only when it is committed.
    if (m_dm.AdoConnectDoc.execute(m_fields.UpdateStatement(oldName, field)) == 0)
        m_dm.AdoConnectDoc.execute(m_fields.InsertStatement(field));
}

void TDBFieldsEditor::updateList(int position, const TVxDBField& field)
{
    // A null connection changes only the list; the statements already ran.
    m_fields.Update(position, field.FieldName, nullptr, field.UpdateList, field.EditStyle, field.DBEditTabSh,
        field.ShowInSearchMenu, field.Visible, field.Caption);
}

void TDBFieldsEditor::changeColumnInPlace(
    const QString& name, const QString& columnType, int position, const TVxDBField& field)
{
    SqlConnection& connection = m_dm.AdoConnectDoc;
    // The old name comes from the list, so the DOCFLD update finds the row even when only the
    // letter case changes.
    const QString oldName = m_fields.At(position).FieldName;
    const Busy busy(*this);
    {
        SqlTransaction transaction(connection);
        m_dm.AdoQueryDoc.close();
        connection.execute(TVxDBFields::ChangeColumnStatement(name, columnType));
        storeDefinition(oldName, field);
        transaction.commit();
    }
    updateList(position, field);
}

void TDBFieldsEditor::renameColumn(const QString& oldName, const TVxDBField& field, const QString& columnType,
    int position, TVxColumnChangeProgress* progress)
{
    SqlConnection& connection = m_dm.AdoConnectDoc;
    const QStringList statements = TVxDBFields::RenameColumnStatements(oldName, field.FieldName, columnType);
    const int count = int(statements.size());
    const QString caption = DBFieldsEditorTr::tr("SQL-Aktualisierung %1 von %2 ...");
    // The progress bar counts one step per statement after the first.
    if (progress)
        progress->Start(caption.arg(1).arg(count), statements.first(),
            QLatin1Char('(') + DBFieldsEditorTr::tr("Fortschrittbalken bewegt sich nur selten") + QLatin1Char(')'),
            count);
    const Busy busy(*this);
    // Finish runs on every exit, including a throw from a statement.
    const auto finish = qScopeGuard([progress] {
        if (progress)
            progress->Finish();
    });
    {
        SqlTransaction transaction(connection);
        m_dm.AdoQueryDoc.close();
        for (int i = 0; i < count; ++i) {
            if (i > 0 && progress) {
                progress->SetUpperText(statements.at(i));
                progress->Step();
                // Pause is replaceable; by default it sleeps 200 ms so the dialog can show each
                // step.
                Pause(200);
            }
            connection.execute(statements.at(i));
            if (i + 1 < count && progress)
                progress->SetCaption(caption.arg(i + 2).arg(count));
        }
        // The field keeps its choice list: a list left under the new name by an earlier field gives way.
        const QVariantList names{oldName, field.FieldName};
        // Item lists are touched only when the old name has one. A list under the new name is
        // removed so the renamed field keeps its own list.
        if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM ITEMLISTS WHERE ITMNAME = ?"), {oldName}).toInt()
            > 0) {
            connection.execute(QStringLiteral("DELETE FROM ITEMLISTS WHERE ITMNAME = ?"), {field.FieldName});
            connection.execute(QStringLiteral("UPDATE ITEMLISTS SET ITMNAME = ?2 WHERE ITMNAME = ?1"), names);
        }
        // A definition left from an earlier column of the new name gives way.
        connection.execute(m_fields.DeleteStatement(field.FieldName));
        // The update renames the old DOCFLD row; it falls back to an insert when no row matched.
        storeDefinition(oldName, field);
        if (progress) {
            progress->SetCaption(CapitaliseFirst(DBFieldsEditorTr::tr("fertig")));
            progress->SetUpperText(DBFieldsEditorTr::tr("Datenbank wird geöffnet") + QStringLiteral("..."));
            progress->Step();
            Pause(200);
        }
        transaction.commit();
    }
    // Removing a stale entry under the new name can shift the old entry. For example, old at 5 and
    // stale at 2 leaves the old entry at 4, so its position is read again.
    if (m_fields.IndexOf(field.FieldName) >= 0) {
        m_fields.Delete(field.FieldName, nullptr);
        position = m_fields.IndexOf(oldName);
    }
    updateList(position, field);
    // Passed to UpdateLayoutFile by FinishFieldChanges.
    m_facts.RenamedFields.append({oldName, field.FieldName});
}

TDBFieldsEditor::Outcome TDBFieldsEditor::Delete(const QString& name)
{
    Dialogs& dialogs = m_dm.dialogs();
    // Protected or missing columns are refused without a message.
    if (IsProtected(name) || !columnExists(name))
        return Outcome::Stopped;
    if (!askWarning(dialogs,
            DBFieldsEditorTr::tr(
                "Möchten Sie das Datenbankfeld \"%1\" wirklich löschen? Alle Daten in diesem Feld gehen dann "
                "verloren!")
                .arg(name)))
        return Outcome::Stopped;
    SqlConnection& connection = m_dm.AdoConnectDoc;
    try {
        const Busy busy(*this);
        SqlTransaction transaction(connection);
        m_dm.AdoQueryDoc.close();
        connection.execute(TVxDBFields::DropColumnStatement(name));
        connection.execute(m_fields.DeleteStatement(name));
        transaction.commit();
    } catch (const DxError& error) {
        return reportFailure(error.message());
    }
    // The list follows only after the commit; a failed statement returns above with the list
    // unchanged.
    m_fields.Delete(name, nullptr);
    m_facts.TableStructureChanged = true;
    m_facts.LayoutDefinitionsChanged = true;
    m_facts.DefinitionsChanged = true;
    try {
        // The column is already gone; a failure here is only shown and logged, and the delete
        // still counts as applied.
        if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM ITEMLISTS WHERE ITMNAME = ?"), {name}).toInt() > 0
            && dialogs.confirm(DBFieldsEditorTr::tr("Soll auch die Auswahlliste gelöscht werden?")))
            connection.execute(QStringLiteral("DELETE FROM ITEMLISTS WHERE ITMNAME = ?"), {name});
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(error.message());
    }
    return ReopenDocumentQuery() ? Outcome::Applied : Outcome::QueryLost;
}

TDBFieldsEditor::Outcome TDBFieldsEditor::reportFailure(const QString& message)
{
    // The query is reopened before the error is shown. When reopening fails, a second message
    // tells the user the window closes.
    const bool reopened = reopenQuery();
    m_dm.ShowErrorAndLog(message);
    if (!reopened) {
        showQueryLost();
        return Outcome::QueryLost;
    }
    return Outcome::Failed;
}

bool TDBFieldsEditor::reopenQuery()
{
    SqlRecordSet& query = m_dm.AdoQueryDoc;
    try {
        // The saved statement is set again, because a column statement may have closed the query;
        // a failure is only logged here, and the callers show it.
        query.close();
        query.setSql(m_savedStatement);
        query.open();
        return true;
    } catch (const DxError& error) {
        m_dm.LogQuietly(error.message());
        return false;
    }
}

void TDBFieldsEditor::showQueryLost()
{
    m_dm.dialogs().error(DBFieldsEditorTr::tr("Datenbankfehler") + QStringLiteral(". ")
        + DBFieldsEditorTr::tr("Das Fenster wird geschlossen."));
}

bool TDBFieldsEditor::ReopenDocumentQuery()
{
    if (reopenQuery())
        return true;
    showQueryLost();
    return false;
}

// --- after the dialog -----------------------------------------------------------------------

bool FinishFieldChanges(TDModul& dm, const TVxDBFields& fields, const TVxFieldChangeFacts& facts)
{
    // Nothing is reopened here except the document query, and only when it was open before.
    if (facts.TableStructureChanged) {
        // The engine drops no table while a statement of the connection is reading: the document
        // query is closed for the moment.
        SqlRecordSet& query = dm.AdoQueryDoc;
        const bool wasOpen = query.isActive();
        dm.AdoTableTmp.close();
        query.close();
        // TEMPDOC is dropped whenever the DOCUMENT structure changed.
        ArchiveSchema(dm).DropTable(QStringLiteral("TEMPDOC"));
        if (wasOpen)
            query.open();
    }
    // The answer tells the caller whether definitions or layout-relevant values changed. The
    // layout file is rewritten only when WritableLayoutFile gives a path, passing along the
    // renamed fields.
    const bool changed = facts.DefinitionsChanged || facts.LayoutDefinitionsChanged;
    if (changed) {
        const QString layout = WritableLayoutFile(dm, true);
        if (!layout.isEmpty())
            UpdateLayoutFile(layout, fields, dm, facts.RenamedFields);
    }
    return changed;
}
