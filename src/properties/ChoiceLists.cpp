/*
 * Implements the helpers of the choice lists. They compose the order of the dialog's list tree
 * from the document record set's columns and definitions, check entries, edit list lines, and
 * read, write and merge list files. Entries of structured lists are handled as full path lines. An
 * entry's descendants are the lines that start, ignoring case, with its path followed by "\".
 * Duplicates are found by case folding, and the first spelling wins. Apart from ComposeLists,
 * which may log, file I/O and ReloadAllItemLists, the functions work only on the string lists
 * passed in.
 */
#include "ChoiceLists.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentRecords.h"
#include "platform/FileOperations.h"
#include "platform/TextCodec.h"
#include "platform/db/SqlRecordSet.h"
#include "properties/DBFields.h"
#include "properties/VxTreeItems.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {
// Gives the free functions tr() in the translation context "ChoiceLists".
struct ChoiceListsTr
{
    Q_DECLARE_TR_FUNCTIONS(ChoiceLists)
};

QString lengthMessage(int maximumLength)
{
    return ChoiceListsTr::tr(
        "Das Datenbankfeld hat eine maximale Länge von %1 Zeichen. Der eingegebene Eintrag ist zu lang.")
        .arg(maximumLength);
}

// Only text, integer and floating-point columns get a list.
bool isListColumn(FieldKind kind)
{
    return isTextKind(kind) || isIntegerKind(kind) || kind == FieldKind::Float;
}
} // namespace

namespace TVxChoiceLists {

QList<ListInfo> ComposeLists(TDModul& dm, const TVxDBFields& fields)
{
    const SqlRecordSet& documents = dm.AdoQueryDoc;
    DocumentRecords& records = dm.Records();
    QList<ListInfo> main;
    QList<ListInfo> pages;
    // An inactive record set has no columns to offer, so no list is composed.
    if (!documents.isActive())
        return {};
    // MaxLength is the column size for text columns only. A negative size is clamped to 0, which
    // means no limit. The list belongs to the main part when the definition's DBEditTabSh is -1.
    auto infoOf = [&](const SqlField& field, const TVxDBField& definition) -> ListInfo {
        ListInfo info;
        info.FieldName = field.name;
        info.Caption = definition.ShownCaption();
        info.EditStyle = definition.EditStyle;
        info.MaxLength = isTextKind(field.kind) ? qMax(0, field.size) : 0;
        info.OnMainPart = definition.DBEditTabSh == -1;
        return info;
    };
    // The field name is compared in upper case. The first three are skipped here because they are
    // added below in a fixed order; the last two are never offered.
    static const QStringList special
        = {DocColumn::Project, DocColumn::Category, DocColumn::State, DocColumn::ApplName, DocColumn::Template};
    for (const SqlField& field : documents.fields()) {
        if (special.contains(field.name.toUpper()) || records.choiceListIndex(field.name) < 0
            || !isListColumn(field.kind))
            continue;
        const TVxDBField* definition = fields.Find(field.name);
        if (!definition)
            continue;
        (definition->DBEditTabSh == -1 ? main : pages) << infoOf(field, *definition);
    }
    // "PROJECT" first, then "CATEGORY" and "STATE".
    QList<ListInfo> first;
    // The second member is used only in the log message.
    const std::pair<QString, const char*> fixed[]
        = {{DocColumn::Project, "Project"}, {DocColumn::Category, "Category"}, {DocColumn::State, "State"}};
    for (const auto& [name, logName] : fixed) {
        // These three need a list in memory and a column, but not a list column kind.
        if (records.choiceListIndex(name) < 0 || !documents.hasField(name))
            continue;
        const TVxDBField* definition = fields.Find(name);
        if (!definition) {
            dm.LogQuietly(
                QStringLiteral("TOptItemsForm.SetTreeViewSelectItems: DModul.VxDBFields.GetDBField('%1') = nil")
                    .arg(QLatin1String(logName)));
            continue;
        }
        ListInfo info = infoOf(documents.field(name), *definition);
        // These three always count as the main part, whatever their DBEditTabSh.
        info.OnMainPart = true;
        first << info;
    }
    return first + main + pages;
}

// An inactive record set or a missing field gives 0. A negative size also gives 0.
int FieldLength(const SqlRecordSet& records, const QString& fieldName)
{
    if (!records.isActive() || !records.hasField(fieldName))
        return 0;
    return qMax(0, records.field(fieldName).size);
}

// The separator check comes first, so a too-long value that holds "\" reports the character. The
// length counts the prefix too: prefix "Kunden\" (7) plus value "Meier" (5) is 12, which a maximum
// of 10 refuses.
QString EntryError(const QString& prefix, const QString& value, int maximumLength)
{
    if (value.contains(kSeparator))
        return ChoiceListsTr::tr("Ungültiges Zeichen \"%1\".").arg(kSeparator);
    if (maximumLength > 0 && prefix.size() + value.size() > maximumLength)
        return lengthMessage(maximumLength);
    return {};
}

// The checks run in order and the first message found is answered. A value of blanks is empty.
// Example of the tail check: renaming to "ABCD" at the top level with a tail of 5 under a maximum
// of 8 gives 0 + 4 + 5 = 9, which is refused.
QString EntryProblem(
    const QString& prefix, const QString& value, int maximumLength, const QStringList& siblings, int descendantTail)
{
    if (value.trimmed().isEmpty())
        return ChoiceListsTr::tr("Der Eintrag darf nicht leer sein.");
    for (const QChar c : value)
        if (c.category() == QChar::Other_Control)
            return ChoiceListsTr::tr("Der Eintrag enthält ein Steuerzeichen.");
    if (QString error = EntryError(prefix, value, maximumLength); !error.isEmpty())
        return error;
    if (maximumLength > 0 && descendantTail > 0 && prefix.size() + value.size() + descendantTail > maximumLength)
        return lengthMessage(maximumLength);
    for (const QString& sibling : siblings)
        if (sibling.compare(value, Qt::CaseInsensitive) == 0)
            return ChoiceListsTr::tr("Der Eintrag \"%1\" ist bereits vorhanden.").arg(sibling);
    return {};
}

// CR LF is replaced first so it does not become two breaks. Lines of blanks are kept.
QStringList LinesOf(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Joined with LF, with no line feed after the last entry.
QString TextOf(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

QStringList Sorted(QStringList lines, const ListInfo& list)
{
    TVxTreeItems::Sort(lines, list.Separator());
    return lines;
}

namespace {
// The line is the path itself (ignoring case) or, for structured lists only, a descendant. For
// path "A\B", the line "a\b\c" is inside, while "A\BC" is not, because its character after the
// path is "C" and not "\".
bool isInside(const QString& line, const QString& path, const ListInfo& list)
{
    return line.compare(path, Qt::CaseInsensitive) == 0
        || (list.IsStructured() && line.size() > path.size() && line.at(path.size()) == kSeparator
            && line.startsWith(path, Qt::CaseInsensitive));
}
} // namespace

// "A\B\C" gives "A\B\", and a top-level "A" gives an empty prefix.
QString PrefixOf(const QString& path, const ListInfo& list)
{
    if (!list.IsStructured())
        return {};
    const qsizetype at = path.lastIndexOf(kSeparator);
    return at < 0 ? QString() : path.left(at + 1);
}

// With an empty parent, every line matches and only those without "\" remain, which is the top
// level. For plain lists every line is returned. Example: parent "A" over "A\B", "A\B\C" and "AB"
// gives only "B".
QStringList ChildTexts(const QStringList& lines, const QString& parentPath, const ListInfo& list)
{
    QStringList texts;
    const QString prefix = parentPath.isEmpty() || !list.IsStructured() ? QString() : parentPath + kSeparator;
    for (const QString& line : lines) {
        if (!line.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString rest = line.mid(prefix.size());
        if (!list.IsStructured() || !rest.contains(kSeparator))
            texts << rest;
    }
    return texts;
}

// The tail includes the separator. For path "A", the lines "A\BC" and "A\B\D" give 3 and 4, so the
// answer is 4. Plain lists always give 0, because only the exact path is inside.
int DescendantTail(const QStringList& lines, const QString& path, const ListInfo& list)
{
    int longest = 0;
    for (const QString& line : lines)
        if (line.size() > path.size() && isInside(line, path, list))
            longest = qMax(longest, int(line.size() - path.size()));
    return longest;
}

// The descendants keep their own text after the path. Renaming "A\B" to "X" turns "A\B\C" into
// "A\X\C". The result is sorted again.
QStringList RenameEntry(const QStringList& lines, const QString& path, const QString& newText, const ListInfo& list)
{
    const QString newPath = PrefixOf(path, list) + newText;
    QStringList renamed;
    for (const QString& line : lines)
        renamed << (isInside(line, path, list) ? newPath + line.mid(path.size()) : line);
    return Sorted(renamed, list);
}

// The remaining lines keep their order, so no sort is needed.
QStringList RemoveEntry(const QStringList& lines, const QString& path, const ListInfo& list)
{
    QStringList kept;
    for (const QString& line : lines)
        if (!isInside(line, path, list))
            kept << line;
    return kept;
}

namespace {
// The message refusing a line of a file for the list, or an empty text.
QString lineProblem(const QString& line, const ListInfo& list)
{
    // A plain line is checked whole, so a "\" in it is refused. A structured line is checked level
    // by level with the parents' prefix added, so each level's length includes its parents. An
    // empty level, as in "A\\B", is refused as an empty entry. No siblings are passed; the caller
    // drops duplicates.
    if (!list.IsStructured())
        return EntryProblem(QString(), line, list.MaxLength);
    const QStringList levels = line.split(kSeparator);
    QString prefix;
    for (const QString& level : levels) {
        if (QString problem = EntryProblem(prefix, level, list.MaxLength); !problem.isEmpty())
            return problem;
        prefix += level + kSeparator;
    }
    return {};
}
} // namespace

FileLines ReadListFile(const QString& path, const ListInfo& list)
{
    FileLines result;
    QFile file(path);
    // A missing path, a directory and a file that cannot be opened all give the same message.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        result.Error = ChoiceListsTr::tr("Die Datei \"%1\" kann nicht gelesen werden.").arg(path);
        return result;
    }
    // The size is checked before anything is read. Kilobytes are rounded up: 1,572,865 bytes shows
    // as 1537 KB.
    if (file.size() > kMaxFileSize) {
        result.Error = ChoiceListsTr::tr("Die Datei \"%1\" ist zu groß für eine Auswahlliste (%2 KB, höchstens %3 KB).")
                           .arg(path)
                           .arg((file.size() + 1023) / 1024)
                           .arg(kMaxFileSize / 1024);
        return result;
    }
    // Empty lines stay in the split, so i + 1 is the line's number in the file.
    const QStringList raw = TextCodec::decodeUtf8OrWindows1252(file.readAll())
                                .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                .split(QLatin1Char('\n'));
    QSet<QString> seen;
    QStringList lines;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QString line = raw.at(i);
        // The trailing "\" is removed before the empty check, so a line holding only "\" is
        // skipped.
        if (list.IsStructured() && line.endsWith(kSeparator))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // The first refused line ends the read with its number in the message, and Lines stays
        // empty.
        if (const QString problem = lineProblem(line, list); !problem.isEmpty()) {
            result.Error = ChoiceListsTr::tr("Die Datei \"%1\" kann nicht übernommen werden.\nZeile %2: %3")
                               .arg(path)
                               .arg(i + 1)
                               .arg(problem);
            return result;
        }
        // Case folding makes "Abc" and "ABC" one entry; the earlier line is kept.
        const QString folded = line.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        lines << line;
    }
    // Structured lists get the parent paths they are missing; plain lists are sorted.
    result.Lines = list.IsStructured() ? TVxTreeItems::WithMissingParents(lines, kSeparator) : Sorted(lines, list);
    return result;
}

// Every line, the last one included, ends with LF.
QString WriteListFile(const QString& path, const QStringList& lines)
{
    QByteArray contents;
    for (const QString& line : lines)
        contents += line.toUtf8() + '\n';
    if (!FileOperations::writeFileAtomically(path, contents))
        return ChoiceListsTr::tr("Die Datei \"%1\" kann nicht geschrieben werden.").arg(path);
    return {};
}

// Existing lines are all kept, even those that repeat one another. Incoming lines are dropped when
// they repeat an existing line or an earlier incoming one. Existing "Alpha" with incoming "alpha",
// "Beta" and "BETA" adds only "Beta", so Added is 1.
Merged MergeLines(const QStringList& existing, const QStringList& incoming, const ListInfo& list)
{
    Merged merged;
    QSet<QString> known;
    for (const QString& line : existing)
        known.insert(line.toCaseFolded());
    merged.Lines = existing;
    for (const QString& line : incoming) {
        const QString folded = line.toCaseFolded();
        if (known.contains(folded))
            continue;
        known.insert(folded);
        merged.Lines << line;
        ++merged.Added;
    }
    merged.Lines = Sorted(merged.Lines, list);
    return merged;
}

// Names and lists are paired by index.
void ReloadAllItemLists(DocumentRecords& records)
{
    for (qsizetype i = 0; i < records.ChoiceListNames.size(); ++i)
        records.LoadItemList(records.ChoiceLists[i], records.ChoiceListNames[i]);
}

} // namespace TVxChoiceLists
