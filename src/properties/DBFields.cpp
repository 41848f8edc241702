/*
 * Keeps the archive's field definitions: the edit-style and data-type names whose list positions
 * are their numbers, the column type and edit styles allowed for each data type, and the captions,
 * including "{resstr:…}" references to built-in texts. TVxDBFields holds two parallel lists,
 * uppercased names and owned definitions, always changed together, so a name's index in one is its
 * definition's index in the other. Add, Update and Delete first run their DOCFLD statement when
 * given a connection, then change memory, so a failing statement leaves the list as it was.
 * LoadFromArchive and SaveToArchive move the whole list from or to DOCFLD, and the statement
 * builders produce the DOCFLD and DOCUMENT column SQL that the field checks at the end guard.
 */
#include "DBFields.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "common/Helpers.h"
#include "common/ShippedTexts.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/TextCodec.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

// --- edit styles and data types -----------------------------------------------------------

QStringList TVxEditStyle::Names()
{
    // A name's position in this list is its style number: Name looks styles up by it, and the bare
    // numbers in AllowedEditStyles (0 to 5) mean these positions.
    return {
        QCoreApplication::translate("DBFields", "Eingabefeld"),
        QCoreApplication::translate("DBFields", "Eingabefeld mit Liste"),
        QCoreApplication::translate("DBFields", "Nur Auswahl aus Liste"),
        QCoreApplication::translate("DBFields", "Eingabefeld mit strukturierter Liste"),
        QCoreApplication::translate("DBFields", "Nur Auswahl aus strukturierter Liste"),
        QCoreApplication::translate("DBFields", "Optionsfeld"),
        QCoreApplication::translate("DBFields", "Mehrzeiliges Eingabefeld"),
        QCoreApplication::translate("DBFields", "Formatiertes mehrzeiliges Eingabefeld"),
        QCoreApplication::translate("DBFields", "Datum"),
        QCoreApplication::translate("DBFields", "Zeit"),
        QCoreApplication::translate("DBFields", "Datum und Zeit"),
        QCoreApplication::translate("DBFields", "Grafik"),
        QCoreApplication::translate("DBFields", "OLE-Container"),
    };
}

QString TVxEditStyle::Name(int style)
{
    const QStringList names = Names();
    // A number outside the list, such as -1 or 13, gives an empty name rather than failing.
    return style >= 0 && style < names.size() ? names.at(style) : QString();
}

QStringList TVxDataTypes::Names()
{
    // A name's position here is the value of its TVxDataType; Name and FromName convert in both
    // directions by that position.
    return {
        QCoreApplication::translate("DBFields", "Zeichenkette"),
        QCoreApplication::translate("DBFields", "Text (Memo)"),
        QCoreApplication::translate("DBFields", "Formatierter Text"),
        QCoreApplication::translate("DBFields", "Ganzzahl"),
        QCoreApplication::translate("DBFields", "Fließkommazahl"),
        QCoreApplication::translate("DBFields", "Logisch (Ja, Nein)"),
        QCoreApplication::translate("DBFields", "Grafik"),
        QCoreApplication::translate("DBFields", "Datum und Zeit"),
    };
}

QString TVxDataTypes::Name(TVxDataType type)
{
    return Names().at(int(type));
}

QString TVxDataTypes::UnknownDataTypeMessage()
{
    return QCoreApplication::translate(
        "DBFields", "Unbekannter Datentyp, führen Sie keine Änderungen an diesem Feld durch!");
}

std::optional<TVxDataType> TVxDataTypes::FromName(const QString& name)
{
    // The match is exact and case-sensitive against the translated names, so only a name taken
    // from Names is found.
    const int index = Names().indexOf(name);
    if (index < 0)
        return std::nullopt;
    return TVxDataType(index);
}

QString TVxDataTypes::ColumnType(TVxDataType type, int size)
{
    switch (type) {
    // Short texts keep their size; 255 or more is capped, so 100 gives TEXT(100) and 300 gives
    // TEXT(254).
    case TVxDataType::Text: return QStringLiteral("TEXT(%1)").arg(size >= 255 ? 254 : size);
    case TVxDataType::Memo:
    case TVxDataType::FormattedText: return QStringLiteral("LONGTEXT");
    case TVxDataType::Integer: return QStringLiteral("INTEGER");
    case TVxDataType::Float: return QStringLiteral("FLOAT");
    case TVxDataType::Logical: return QStringLiteral("TEXT(1)");
    case TVxDataType::Picture: return QStringLiteral("IMAGE");
    case TVxDataType::DateTime: return QStringLiteral("DATETIME");
    }
    // Reached only for a value outside the enum, which gets no column type.
    return {};
}

QList<int> TVxDataTypes::AllowedEditStyles(TVxDataType type, const QString& sizeText, const QString& fieldName)
{
    // The document's fixed columns are checked before the data type, so their styles do not depend
    // on it.
    const QString name = fieldName.toUpper();
    if (name == DocColumn::ApplName || name == DocColumn::Template)
        return {TVxEditStyle::ListOnly};
    if (name == DocColumn::FileName)
        return {TVxEditStyle::Edit};
    switch (type) {
    case TVxDataType::Text:
        // A one-character text or the USERNAME column may also use style 5, the option field;
        // other texts stop at 4. The size text is trimmed first, so " 1" counts too.
        if (sizeText.trimmed() == QLatin1String("1") || name == DocColumn::UserName)
            return {0, 1, 2, 3, 4, 5};
        return {0, 1, 2, 3, 4};
    case TVxDataType::Memo:
    case TVxDataType::FormattedText: return {TVxEditStyle::Memo, TVxEditStyle::FormattedMemo};
    case TVxDataType::Integer:
    case TVxDataType::Float: return {0, 1, 2, 3, 4};
    case TVxDataType::Logical: return {TVxEditStyle::Option};
    case TVxDataType::Picture: return {TVxEditStyle::Picture};
    case TVxDataType::DateTime: return {TVxEditStyle::Date, TVxEditStyle::Time, TVxEditStyle::DateTime};
    }
    return {};
}

int TVxDataTypes::StoredEditStyle(TVxDataType type, int chosenStyle, const QString& fieldName)
{
    // APPLNAME and TEMPLATE are offered only ListOnly by AllowedEditStyles but are stored as
    // EditWithList, whatever was chosen.
    const QString name = fieldName.toUpper();
    if (name == DocColumn::ApplName || name == DocColumn::Template)
        return TVxEditStyle::EditWithList;
    // Formatted text is always stored with the formatted memo style, overriding the choice.
    if (type == TVxDataType::FormattedText)
        return TVxEditStyle::FormattedMemo;
    return chosenStyle;
}

int TVxDataTypes::DefaultEditStyle(TVxDataType type)
{
    switch (type) {
    case TVxDataType::Memo: return TVxEditStyle::Memo;
    case TVxDataType::FormattedText: return TVxEditStyle::FormattedMemo;
    case TVxDataType::Logical: return TVxEditStyle::Option;
    case TVxDataType::Picture: return TVxEditStyle::Picture;
    case TVxDataType::DateTime: return TVxEditStyle::DateTime;
    // Text, Integer and Float start with the plain edit field.
    default: return TVxEditStyle::Edit;
    }
}

std::optional<TVxDataType> TVxDataTypes::FromFieldKind(FieldKind kind)
{
    switch (kind) {
    case FieldKind::String:
    case FieldKind::FixedChar:
    case FieldKind::WideString: return TVxDataType::Text;
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::AutoInc:
    case FieldKind::LargeInt: return TVxDataType::Integer;
    case FieldKind::Float: return TVxDataType::Float;
    case FieldKind::Boolean: return TVxDataType::Logical;
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime: return TVxDataType::DateTime;
    case FieldKind::Memo: return TVxDataType::Memo;
    case FieldKind::FmtMemo: return TVxDataType::FormattedText;
    case FieldKind::Blob:
    case FieldKind::Graphic:
    case FieldKind::Bytes: return TVxDataType::Picture;
    case FieldKind::Currency:
    // Currency and unknown kinds have no matching data type, so the caller gets nullopt.
    case FieldKind::Unknown: return std::nullopt;
    }
    return std::nullopt;
}

// --- reserved words -----------------------------------------------------------------------

// --- captions -----------------------------------------------------------------------------

QString TVxDBFields::BuiltInCaption(const QString& name)
{
    // The keys are lowercase and the lookup lowercases the name, so the match ignores case; an
    // unknown name gives an empty text.
    static const QHash<QString, QString> texts = {
        {QStringLiteral("rsdfcdocid"), QStringLiteral("Schlüssel")},
        {QStringLiteral("rsdfcapplname"), QStringLiteral("Dokumenttyp")},
        {QStringLiteral("rsdfcnumber"), QStringLiteral("Nummer")},
        {QStringLiteral("rsdfcname"), QStringLiteral("Name")},
        {QStringLiteral("rsdfcproject"), QStringLiteral("Projekt")},
        {QStringLiteral("rsdfccategory"), QStringLiteral("Gruppe")},
        {QStringLiteral("rsdfcstate"), QStringLiteral("Status")},
        {QStringLiteral("rsdfcusername"), QStringLiteral("Besitzer")},
        {QStringLiteral("rsdfcusernamecb"), QStringLiteral("Private Suche")},
        {QStringLiteral("rsdfcmailfrom"), QStringLiteral("Mail von")},
        {QStringLiteral("rsdfcmailattachico"), QStringLiteral("Anlage")},
        {QStringLiteral("rsdfctemplate"), QStringLiteral("Vorlage")},
        {QStringLiteral("rsdfcfilename"), QStringLiteral("Datei")},
        {QStringLiteral("rsdfcfavorite"), QStringLiteral("Favorit")},
        {QStringLiteral("rsdfcfavoritecb"), QStringLiteral("Nur Favoriten")},
        {QStringLiteral("rsdfccreatedate"), QStringLiteral("Erstellt")},
        {QStringLiteral("rsdfceditdate"), QStringLiteral("Bearbeitet")},
        {QStringLiteral("rsdfcftiupdate"), QStringLiteral("Letzte Indexierung")},
        {QStringLiteral("rsdfclastremark"), QStringLiteral("Letzte Ereignisse")},
        {QStringLiteral("rsdfcnotes"), QStringLiteral("Notiz")},
    };
    return texts.value(name.toLower());
}

QString TVxDBFields::ResolveCaption(const QString& caption)
{
    static const QString prefix = QStringLiteral("{resstr:");
    // A caption that lacks the prefix, or is the prefix alone, is used as it stands.
    if (!caption.startsWith(prefix) || caption.size() <= prefix.size())
        return caption;
    // The name runs up to the last character, the closing brace.
    const QString text = BuiltInCaption(caption.mid(prefix.size(), caption.size() - prefix.size() - 1));
    // An unknown resource name leaves the caption unresolved rather than blank.
    return text.isEmpty() ? caption : text;
}

QString TVxDBField::DisplayCaption() const
{
    return TVxDBFields::ResolveCaption(Caption);
}

QString TVxDBField::ShownCaption() const
{
    return ShippedTexts::shown(DisplayCaption());
}

bool TVxDBFields::ReadBoolean(const QString& text)
{
    // Only the first character counts: "True", "yes" and "T" are true; "F", "N", "1" and an empty
    // text are false.
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    return c == QLatin1Char('T') || c == QLatin1Char('t') || c == QLatin1Char('Y') || c == QLatin1Char('y');
}

// --- the list -----------------------------------------------------------------------------

TVxDBFields::TVxDBFields(TDModul& dataModule)
    : m_dm(dataModule)
{
}

void TVxDBFields::Clear()
{
    // m_nextId is not reset, so ids go on counting after a reload.
    m_names.clear();
    m_fields.clear();
}

int TVxDBFields::IndexOf(const QString& name) const
{
    // The name is uppercased but not trimmed, while makeField trims stored names, so a lookup with
    // surrounding spaces finds nothing.
    const QString upper = name.toUpper();
    return int(m_names.indexOf(upper));
}

const TVxDBField* TVxDBFields::Find(const QString& name) const
{
    const int index = IndexOf(name);
    return index < 0 ? nullptr : m_fields.at(size_t(index)).get();
}

QString TVxDBFields::CaptionOf(const QString& name) const
{
    const TVxDBField* field = Find(name);
    // Without a definition the column name itself serves as its caption.
    return field ? field->DisplayCaption() : name;
}

QString TVxDBFields::ShownCaptionOf(const QString& name) const
{
    return ShippedTexts::shown(CaptionOf(name));
}

TVxDBField TVxDBFields::makeField(const QString& name, const QString& caption, bool UpdateList, int EditStyle,
    int DBEditTabSh, bool ShowInSearchMenu, bool Visible) const
{
    TVxDBField field;
    // Stored names are trimmed and uppercased, which is the form IndexOf compares against.
    field.FieldName = name.trimmed().toUpper();
    field.Caption = caption;
    field.UpdateList = UpdateList;
    field.EditStyle = EditStyle;
    field.DBEditTabSh = DBEditTabSh;
    field.ShowInSearchMenu = ShowInSearchMenu;
    field.Visible = Visible;
    return field;
}

const TVxDBField& TVxDBFields::Add(const QString& name, const QString& caption, SqlConnection* connection,
    bool UpdateList, int EditStyle, int DBEditTabSh, bool ShowInSearchMenu, bool Visible)
{
    auto field = std::make_unique<TVxDBField>(
        makeField(name, caption, UpdateList, EditStyle, DBEditTabSh, ShowInSearchMenu, Visible));
    // The INSERT runs before memory changes; if it throws, nothing is added and no id is used. Add
    // does not look for an existing name, and IndexOf then finds the first one.
    if (connection)
        connection->execute(InsertStatement(*field));
    // Each added definition takes the next id, also when it exists in memory only.
    field->Id = m_nextId++;
    m_names.append(field->FieldName);
    m_fields.push_back(std::move(field));
    return *m_fields.back();
}

void TVxDBFields::Update(int position, const QString& name, SqlConnection* connection, bool UpdateList, int EditStyle,
    int DBEditTabSh, bool ShowInSearchMenu, bool Visible, const QString& caption)
{
    // Anything from 0 to Count() - 1 is a valid position.
    if (position < 0 || position >= Count())
        throw DxError(QCoreApplication::translate("DBFields", "Feldliste: ungültige Position %1").arg(position));
    TVxDBField field = makeField(name, caption, UpdateList, EditStyle, DBEditTabSh, ShowInSearchMenu, Visible);
    // The definition keeps its id across the update.
    field.Id = m_fields.at(size_t(position))->Id;
    if (connection) {
        // The WHERE clause uses the old name, so a rename finds its DOCFLD row.
        const QString oldName = m_names.at(position);
        // A definition that exists in memory only (a column without a DOCFLD row) gets its row now.
        if (connection->execute(UpdateStatement(oldName, field)) == 0)
            connection->execute(InsertStatement(field));
    }
    *m_fields.at(size_t(position)) = field;
    // Memory changes only after the statements succeeded, keeping both lists in step with the
    // table.
    m_names[position] = field.FieldName;
}

void TVxDBFields::Delete(const QString& name, SqlConnection* connection)
{
    const int index = IndexOf(name);
    if (connection)
        connection->execute(DeleteStatement(index >= 0 ? m_names.at(index) : name.toUpper()));
    if (index < 0)
        return;
    m_names.removeAt(index);
    m_fields.erase(m_fields.begin() + index);
}

void TVxDBFields::LoadFromArchive(SqlConnection& connection)
{
    Clear();
    auto rows = connection.prepare(QStringLiteral("SELECT * FROM DOCFLD"));
    QHash<QString, int> column;
    for (int i = 0; i < rows->columnCount(); ++i)
        column.insert(rows->columnName(i).toUpper(), i);
    auto text = [&](const char* name) -> QString {
        const int i = column.value(QLatin1String(name), -1);
        return i < 0 ? QString() : rows->value(i).toString();
    };
    auto number = [&](const char* name, int fallback) {
        const int i = column.value(QLatin1String(name), -1);
        // A NULL or non-numeric value takes the fallback: 0 for EDITSTYLE, -1 for DBEDITTABSH.
        if (i < 0 || rows->isNull(i))
            return fallback;
        bool ok = false;
        const int value = rows->value(i).toInt(&ok);
        return ok ? value : fallback;
    };
    while (rows->step()) {
        const QString name = text("FIELDNAME");
        if (name.trimmed().isEmpty())
            continue;
        // No connection is given, so loading writes nothing back to DOCFLD.
        Add(name, text("CAPTION"), nullptr, ReadBoolean(text("UPDATELIST")), number("EDITSTYLE", 0),
            number("DBEDITTABSH", -1), ReadBoolean(text("SHOWINSEARCHMENU")), ReadBoolean(text("VISIBLE")));
    }
}

bool TVxDBFields::SaveToArchive(SqlConnection& connection)
{
    const TVxDBField* failing = nullptr;
    try {
        SqlTransaction transaction(connection);
        // All rows are replaced; commit is reached only after every insert succeeded.
        connection.execute(QStringLiteral("DELETE FROM DOCFLD"));
        for (const auto& field : m_fields) {
            // failing names the field whose insert threw; it stays null when the DELETE or the
            // commit failed, and the message then names no field.
            failing = field.get();
            connection.execute(SaveInsertStatement(*field));
        }
        failing = nullptr;
        transaction.commit();
        return true;
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(
            QCoreApplication::translate("DBFields", "Fehler beim Speichern von \"%1\" in Tabelle \"%2\".")
                .arg(failing ? failing->FieldName : QString(), QStringLiteral("DOCFLD"))
            + QLatin1Char('\n') + error.message());
        return false;
    }
}

QStringList TVxDBFields::AddDefaultDefinitions(const QStringList& columnNames)
{
    QStringList added;
    for (const QString& column : columnNames) {
        const QString name = column.toUpper();
        // A column that already has a definition, including a name repeated in columnNames, is
        // skipped.
        if (IndexOf(name) >= 0)
            continue;
        m_dm.LogQuietly(
            QStringLiteral("Error: Datafield \"%1\" has no fielddefinition, create default definition").arg(name));
        // The default definition is a visible plain edit field on tab 6 with the name as caption,
        // kept in memory only until SaveToArchive.
        Add(name, name, nullptr, false, TVxEditStyle::Edit, 6, false, true);
        added << name;
    }
    return added;
}

// --- statements ---------------------------------------------------------------------------

QString TVxDBFields::valuesText(const TVxDBField& field) const
{
    // Flags are written as 'T' or 'F', the letters ReadBoolean reads back as true and false.
    auto flag = [this](bool on) -> QString {
        return QuoteSql(on ? QStringLiteral("T") : QStringLiteral("F"), m_dm.QuoteChar);
    };
    // The order of the values must match the column list in InsertStatement and
    // SaveInsertStatement; numbers go unquoted.
    return QuoteSql(field.FieldName, m_dm.QuoteChar) + QLatin1Char(',') + QuoteSql(field.Caption, m_dm.QuoteChar)
        + QLatin1Char(',') + flag(field.Visible) + QLatin1Char(',') + flag(field.ShowInSearchMenu) + QLatin1Char(',')
        + QString::number(field.DBEditTabSh) + QLatin1Char(',') + QString::number(field.EditStyle) + QLatin1Char(',')
        + flag(field.UpdateList);
}

QString TVxDBFields::InsertStatement(const TVxDBField& field) const
{
    return QStringLiteral("INSERT INTO DOCFLD "
                          "(FIELDNAME,CAPTION,VISIBLE,SHOWINSEARCHMENU,DBEDITTABSH,EDITSTYLE,UPDATELIST) VALUES (")
        + valuesText(field) + QLatin1Char(')');
}

QStringList TVxDBFields::SaveInsertStatement(const TVxDBField& field) const
{
    // The same INSERT as InsertStatement, split over three lines.
    return {QStringLiteral("INSERT INTO DOCFLD"),
        QStringLiteral("(FIELDNAME,CAPTION,VISIBLE,SHOWINSEARCHMENU,DBEDITTABSH,EDITSTYLE,UPDATELIST)"),
        QStringLiteral("VALUES (") + valuesText(field) + QLatin1Char(')')};
}

QString TVxDBFields::UpdateStatement(const QString& oldName, const TVxDBField& field) const
{
    auto flag = [this](bool on) -> QString {
        return QuoteSql(on ? QStringLiteral("T") : QStringLiteral("F"), m_dm.QuoteChar);
    };
    return QStringLiteral("UPDATE DOCFLD SET FIELDNAME=") + QuoteSql(field.FieldName, m_dm.QuoteChar)
        + QStringLiteral(",CAPTION=") + QuoteSql(field.Caption, m_dm.QuoteChar) + QStringLiteral(",VISIBLE=")
        + flag(field.Visible) + QStringLiteral(",SHOWINSEARCHMENU=") + flag(field.ShowInSearchMenu)
        + QStringLiteral(",DBEDITTABSH=") + QString::number(field.DBEditTabSh) + QStringLiteral(",EDITSTYLE=")
        + QString::number(field.EditStyle) + QStringLiteral(",UPDATELIST=") + flag(field.UpdateList)
        + QStringLiteral(" WHERE FIELDNAME=") + QuoteSql(oldName, m_dm.QuoteChar);
}

QString TVxDBFields::DeleteStatement(const QString& name) const
{
    return QStringLiteral("DELETE FROM DOCFLD WHERE FIELDNAME=") + QuoteSql(name, m_dm.QuoteChar);
}

QString TVxDBFields::AddColumnStatement(const QString& name, const QString& columnType)
{
    // Name and column type are put into the statement unquoted.
    return QStringLiteral("ALTER TABLE DOCUMENT ADD ") + name + QLatin1Char(' ') + columnType;
}

QString TVxDBFields::ChangeColumnStatement(const QString& name, const QString& columnType)
{
    return QStringLiteral("ALTER TABLE DOCUMENT ALTER COLUMN ") + name + QLatin1Char(' ') + columnType;
}

QString TVxDBFields::DropColumnStatement(const QString& name)
{
    return QStringLiteral("ALTER TABLE DOCUMENT DROP ") + name;
}

QString TVxDBFields::CopyValuesStatement(const QString& target, const QString& source)
{
    return QStringLiteral("UPDATE DOCUMENT SET ") + target + QLatin1Char('=') + source;
}

QStringList TVxDBFields::RenameColumnStatements(
    const QString& oldName, const QString& newName, const QString& columnType)
{
    // For a rename of A to B on a table that cannot rename columns: add VXTMPFIELD, copy A into
    // it, drop A, add B, copy VXTMPFIELD into B, drop VXTMPFIELD. The order keeps the values in a
    // column at every step.
    const QString temp = QStringLiteral("VXTMPFIELD");
    return {AddColumnStatement(temp, columnType), CopyValuesStatement(temp, oldName), DropColumnStatement(oldName),
        AddColumnStatement(newName, columnType), CopyValuesStatement(newName, temp), DropColumnStatement(temp)};
}

void TVxDBFields::ExecuteColumnStatement(TDModul& dm, const QString& statement)
{
    // The document query is closed before the table changes; it is not reopened here.
    dm.AdoQueryDoc.close();
    dm.AdoConnectDoc.execute(statement);
}

void TVxDBFields::AddIndexDateField()
{
    const QString name = DocColumn::FtiUpdate;
    SqlRecordSet& query = m_dm.AdoQueryDoc;
    // The query's open state and SQL are kept so they can be restored after the ALTER.
    const bool wasOpen = query.isActive();
    const QStringList statement = query.sql();
    query.close();
    try {
        m_dm.AdoConnectDoc.execute(AddColumnStatement(name, QStringLiteral("DATETIME")));
    } catch (...) {
        query.setSql(statement);
        if (wasOpen)
            query.open();
        throw;
    }
    query.setSql(statement);
    // A definition may be left from before the column was dropped: it is written anew.
    const QString caption = QStringLiteral("Letzte Indexierung");
    int position = IndexOf(name);
    const bool added = position < 0;
    if (added) {
        // The new definition goes into memory first so that Update has a position; Update then
        // writes it, inserting the DOCFLD row when no row was changed.
        Add(name, caption, nullptr, false, TVxEditStyle::DateTime, 6, false, false);
        position = Count() - 1;
    }
    try {
        Update(position, name, &m_dm.AdoConnectDoc, false, TVxEditStyle::DateTime, 6, false, false, caption);
    } catch (...) {
        // A definition added just now is removed again when writing it fails, so memory and DOCFLD
        // do not differ.
        if (added)
            Delete(name, nullptr);
        throw;
    }
    if (wasOpen)
        query.open();
}

// --- field names --------------------------------------------------------------------------

bool TVxDBFields::IsProtectedField(const QString& name, int ftiCreateMode)
{
    static const QStringList fields = {DocColumn::ApplName, DocColumn::Category, DocColumn::CreateDate,
        DocColumn::DocId, DocColumn::EditDate, DocColumn::FileName, DocColumn::LastRemark, DocColumn::Name,
        DocColumn::Notes, DocColumn::DocNo, QStringLiteral("PRIVAT"), DocColumn::Project, DocColumn::RtfText,
        DocColumn::State, DocColumn::Template, DocColumn::UserName};
    const QString upper = name.trimmed().toUpper();
    // FTIUPDATE is protected only when ftiCreateMode is 2; the other names in the list always are,
    // compared trimmed and uppercased.
    if (upper == DocColumn::FtiUpdate)
        return ftiCreateMode == 2;
    return fields.contains(upper);
}

bool TVxDBFields::IsValidFieldName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        // Only ASCII letters, digits and underscore pass; a leading digit is allowed, so "1ABC" is
        // valid while "Größe" is not.
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

QString TVxDBFields::FieldNameProblem(const QString& name, const TVxReservedWords& reserved)
{
    // The checks run in order (characters, reserved words, the temporary column), and the first
    // problem found is the message; an empty result means the name is acceptable.
    if (!IsValidFieldName(name))
        return QCoreApplication::translate(
            "DBFields", "Geben Sie bitte einen gültigen Feldnamen ein. \rMögliche Zeichen: 'A'-'Z', '_', '0'-'9'");
    if (reserved.Contains(name))
        return QCoreApplication::translate(
            "DBFields", "\"%1\" ist ein reserviertes Wort. Geben Sie bitte einen anderen Feldnamen ein.")
            .arg(name);
    // VXTMPFIELD is the temporary column of RenameColumnStatements, whose last step drops it, so a
    // field of that name is refused in any case.
    if (name.toUpper() == QLatin1String("VXTMPFIELD"))
        return QCoreApplication::translate(
            "DBFields", "\"%1\" ist ein reserviertes Wort. Geben Sie bitte einen anderen Feldnamen ein.")
            .arg(QStringLiteral("VXTMPFIELD"));
    return {};
}
