#pragma once

#include "archive/ReservedWords.h"
#include "properties/DBFields.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TDModul;

// What the inputs of the field definitions dialog hold for one field.
struct TVxFieldInput
{
    QString Name; // "Interner Name"
    QString Caption; // "Bezeichnung"
    std::optional<TVxDataType> Type; // "Datentyp"; none when the column's type has no entry
    QString SizeText; // "Feldgröße"
    int EditStyle = 0; // the style chosen in "Eingabe-Stil"
    bool Hidden = false; // "Feld verbergen"
    bool ShowInSearchMenu = false; // checked, and the box enabled
    bool UpdateList = false; // "Liste automatisch erweitern" checked, and the box enabled
    int Page = -1; // DBEditTabSh
};

// The inputs as they were when a field was selected or stored, to tell what the user changed.
struct TVxFieldSnapshot
{
    QString Name;
    QString Caption;
    QString TypeText;
    QString SizeText;
    int EditStyle = 0;
    bool Visible = true;
};

// The input a failed check points to; the dialog focuses it.
enum class TVxFieldPart { None, Caption, Type, Size, Name };

// The three facts the field definitions dialog reports to the main window, and the fields it
// renamed (old name, new name, in order), whose layout elements are renamed with them.
struct TVxFieldChangeFacts
{
    bool DefinitionsChanged = false;
    bool LayoutDefinitionsChanged = false;
    bool TableStructureChanged = false;
    QList<QPair<QString, QString>> RenamedFields;
};

// The progress window as a column rename uses it.
class TVxColumnChangeProgress
{
public:
    virtual ~TVxColumnChangeProgress() = default;
    // Shows the window with the caption, the upper and the lower text and a bar from 0 to maximum.
    virtual void Start(const QString& caption, const QString& upperText, const QString& lowerText, int maximum) = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void SetUpperText(const QString& text) = 0;
    // Advances the bar by one step and repaints the window.
    virtual void Step() = 0;
    // Closes the window; called on every path.
    virtual void Finish() = 0;
};

// The work of the field definitions dialog without its widgets: what the inputs show for a field,
// the checks before a change, adding, changing and renaming columns with their definitions, and
// deleting fields. A column statement and the DOCFLD statement of the same change run in one
// transaction; a rename also moves the field's choice list. Whatever fails leaves the archive and
// the definitions as they were. Questions and messages go through the data module's dialogs.
class TDBFieldsEditor
{
public:
    // Remembers the document query's statement, with which it is opened again after a change.
    TDBFieldsEditor(TDModul& dm, TVxDBFields& fields);

    // --- the fields
    // The columns of DOCUMENT in table order.
    QStringList ColumnNames() const;
    bool IsProtected(const QString& name) const;
    // The entry of the field list: the name, in square brackets for a protected field.
    QString ListEntry(const QString& name) const;
    QStringList ListEntries() const;
    // The list entry's field name (brackets removed).
    static QString NameOfEntry(const QString& entry);
    // The data type entry of a column and its width; none for a type the list has no entry for.
    std::optional<TVxDataType> ColumnType(const QString& name, int* size = nullptr) const;
    // The inputs for a field: type and size from its column, the rest from its definition.
    TVxFieldInput InputOf(const QString& name) const;
    // "NEWFIELD" + the smallest n from 1 that is no column yet.
    QString NewFieldName() const;
    // A new field: "Zeichenkette" of 30, "Eingabefeld", page "Weitere" (3), visible.
    TVxFieldInput NewFieldInput() const;
    static TVxFieldSnapshot SnapshotOf(const TVxFieldInput& input);

    // --- the rules of the inputs
    // Whether the box "Eintrag im Menü Suchen" may be checked for a type.
    static bool SearchMenuAllowed(std::optional<TVxDataType> type);
    static inline const int kHideFieldHelpTopic = 5045;
    static inline const int kOverviewHelpTopic = 8000;
    // Whether the box "Liste automatisch erweitern" is enabled for a style and field.
    static bool UpdateListAllowed(int editStyle, const QString& name);
    // The styles the style list offers.
    static QList<int> OfferedStyles(std::optional<TVxDataType> type, const QString& sizeText, const QString& name);

    // --- checks and changes
    // The checks before applying, in their order; each failure is shown and answers the input to
    // focus. None: the change may be applied.
    TVxFieldPart Validate(const TVxFieldInput& input, bool newField, const TVxFieldSnapshot& snapshot);

    enum class Outcome {
        Applied,
        Stopped, // a check failed or a question was declined; nothing changed
        Failed, // the engine refused; reported, nothing changed
        QueryLost, // the document query could not be opened again; reported, the dialog closes
    };
    struct ApplyResult
    {
        Outcome outcome = Outcome::Stopped;
        TVxFieldPart focus = TVxFieldPart::None;
        bool restoreName = false; // a declined rename: the name input shows the old name again
        bool columnChanged = false;
    };
    // Validates and applies: adds a new field, changes a column in place (same name regardless of
    // case) or renames it through "VXTMPFIELD" with the progress shown, and stores the definition.
    ApplyResult Apply(const TVxFieldInput& input, bool newField, const TVxFieldSnapshot& snapshot,
        TVxColumnChangeProgress* progress = nullptr);
    // Asks, drops the column with its definition, then asks whether its choice list goes too.
    Outcome Delete(const QString& name);

    // Opens the document query with the statement it had; on failure shows "Datenbankfehler. Das
    // Fenster wird geschlossen." and answers false.
    bool ReopenDocumentQuery();

    const TVxFieldChangeFacts& Facts() const { return m_facts; }
    // How a rename waits between its steps so that the progress can be seen; 200 ms by default.
    std::function<void(int milliseconds)> Pause;
    // Called with true before the column statements of a change run (after its questions) and with
    // false afterwards, on every path: the window shows the hourglass meanwhile.
    std::function<void(bool busy)> BusyCursor;

private:
    bool columnExists(const QString& name) const;
    TVxDBField definitionOf(const TVxFieldInput& input, const QString& name, int style) const;
    void addField(const TVxDBField& field, const QString& columnType);
    void changeColumnInPlace(const QString& name, const QString& columnType, int position, const TVxDBField& field);
    void renameColumn(const QString& oldName, const TVxDBField& field, const QString& columnType, int position,
        TVxColumnChangeProgress* progress);
    void storeDefinition(const QString& oldName, const TVxDBField& field);
    void updateList(int position, const TVxDBField& field);
    // Opens the document query again after a failure, reports the failure and, when the query
    // cannot be opened, that the dialog closes.
    Outcome reportFailure(const QString& message);
    bool reopenQuery();
    // The busy cursor for the scope.
    class Busy;
    void showQueryLost();

    TDModul& m_dm;
    TVxDBFields& m_fields;
    QStringList m_savedStatement;
    TVxFieldChangeFacts m_facts;
    TVxReservedWords m_reserved;
    bool m_reservedRead = false;
};

// The main window's steps after the dialog: when the table structure changed, TEMPDOC is dropped
// (the data module makes it anew with the next use); when definitions changed, the layout file in
// use is brought up to date with the renamed fields' elements renamed first (the program folder's
// "default.lay" is copied to the user's layouts folder before). Answers whether the archive must
// be opened again.
bool FinishFieldChanges(TDModul& dm, const TVxDBFields& fields, const TVxFieldChangeFacts& facts);
