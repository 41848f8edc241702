#pragma once

#include "archive/EditStyle.h"

#include <QList>
#include <QString>
#include <QStringList>

class DocumentRecords;
class SqlRecordSet;
class TDModul;
class TVxDBFields;

// The choice lists as the choice lists dialog and the project navigator edit them: which lists the
// dialog offers, the rules every entry must keep, and list files ("*.itm", "*.txt"). The lists
// themselves live in the record rules (DocumentRecords::ChoiceLists), one text a list, one entry a
// line; structured lists hold paths whose levels are separated by "\".
namespace TVxChoiceLists {

inline constexpr QChar kSeparator = QLatin1Char('\\');
// Files larger than this are refused: a list is for choosing, not for storing documents.
inline constexpr qint64 kMaxFileSize = 1024 * 1024;

// One list of the dialog's list tree.
struct ListInfo
{
    QString FieldName;
    QString Caption; // the display caption of the field's definition
    int EditStyle = 0;
    int MaxLength = 0; // the column width of text columns; 0: no limit
    bool OnMainPart = true; // false: shown under the group node "Weitere"

    bool IsStructured() const { return TVxEditStyle::HasTreeList(EditStyle); }
    // "\" for structured lists; for plain lists a character no entry holds, so every line is one node.
    QChar Separator() const { return IsStructured() ? kSeparator : QChar(); }
};

// The lists of the document record set's fields in the order of the list tree: "PROJECT",
// "CATEGORY" and "STATE" when each has a list in memory, then the fields of the properties
// dialog's main part, then those of its pages, each in field order. A field is offered when it has
// a definition and a list in memory and its column is text, integer or floating point; "APPLNAME"
// and "TEMPLATE" never are. A missing definition of the first three is logged and the list skipped.
QList<ListInfo> ComposeLists(TDModul& dm, const TVxDBFields& fields);

// The declared width of a field of the record set; 0 when it has none or cannot be determined.
int FieldLength(const SqlRecordSet& records, const QString& fieldName);

// The message refusing an entry of prefix (the parent's path followed by "\", empty at the top
// level) and value, or an empty text: a "\" in the value, or prefix + value longer than the
// maximum length (0: no limit).
QString EntryError(const QString& prefix, const QString& value, int maximumLength);

// The full check of an entry typed or changed in the choice lists dialog: an empty value, a control
// character, EntryError, the longest descendant of a changed entry (descendantTail: the longest
// part of a descendant's path after the entry, "\" included) and a sibling with the same text
// regardless of letter case.
QString EntryProblem(const QString& prefix, const QString& value, int maximumLength, const QStringList& siblings = {},
    int descendantTail = 0);

// The entries of a list text (CR LF, LF or CR), without empty lines.
QStringList LinesOf(const QString& text);
// The text stored for entries: one a line.
QString TextOf(const QStringList& lines);
// Sorted as the dialog keeps a list: level by level for structured lists, letter case ignored.
QStringList Sorted(QStringList lines, const ListInfo& list);

// --- changes of a list, on its lines (structured lists: full paths)
// The path of an entry's parent followed by "\", empty at the top level and for plain lists.
QString PrefixOf(const QString& path, const ListInfo& list);
// The texts of the entries directly below the parent path (the top level for an empty one).
QStringList ChildTexts(const QStringList& lines, const QString& parentPath, const ListInfo& list);
// The longest part of a descendant's path after the entry's path ("\" included); 0 without one.
int DescendantTail(const QStringList& lines, const QString& path, const ListInfo& list);
// The entry and its descendants renamed (their paths follow the new text); sorted.
QStringList RenameEntry(const QStringList& lines, const QString& path, const QString& newText, const ListInfo& list);
// The entry removed with its descendants.
QStringList RemoveEntry(const QStringList& lines, const QString& path, const ListInfo& list);

// A list file read for a list.
struct FileLines
{
    QStringList Lines; // sorted; the missing parents of structured lists added
    QString Error; // the message refusing the file; empty when it can be used
    bool ok() const { return Error.isEmpty(); }
};
// Reads a list file: UTF-8 when valid, otherwise Windows-1252; lines ended by CR LF, LF or CR;
// empty lines and one trailing "\" dropped; a line that repeats another regardless of letter case
// counts once. Every line must be an entry the list accepts (EntryProblem for each level); the
// first one that is not refuses the whole file, and so does a file above kMaxFileSize.
FileLines ReadListFile(const QString& path, const ListInfo& list);
// Writes the lines as UTF-8, one a line, in one piece; answers the message of a failure or an
// empty text.
QString WriteListFile(const QString& path, const QStringList& lines);

// The lines of a file merged into a list: lines not yet in it (regardless of letter case) are
// added; the result is sorted.
struct Merged
{
    QStringList Lines;
    int Added = 0;
};
Merged MergeLines(const QStringList& existing, const QStringList& incoming, const ListInfo& list);

// Reads every list in memory again from ITEMLISTS (after the changes of a dialog were discarded).
void ReloadAllItemLists(DocumentRecords& records);

} // namespace TVxChoiceLists
