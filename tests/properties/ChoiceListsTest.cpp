/*
 * Tests the choice-list rules of TVxChoiceLists and TVxTreeItems. They cover checking a single
 * entry, completing structured lines with their missing parents, reading list files in either
 * encoding and with any line ends, refusing bad or oversized files, writing and merging lines, and
 * composing the lists an archive's fields offer. Structured entries use a backslash between
 * levels, as in "Kunden\Meier". The helpers build a ListInfo for the structured PROJECT list and
 * for the flat STATE list. Errors are compared as the German message texts.
 */
#include "properties/ChoiceLists.h"
#include "PropertiesFixture.h"
#include "archive/DocumentRecords.h"
#include "properties/DBFields.h"
#include "properties/VxTreeItems.h"

#include <QFile>

namespace {

// The message for a backslash inside a single entry.
const QString kInvalid = QStringLiteral("Ungültiges Zeichen \"\\\".");
// The message for an entry that exceeds the field's length, with the maximum filled in.
QString tooLong(int length)
{
    return QStringLiteral("Das Datenbankfeld hat eine maximale Länge von %1 Zeichen. Der eingegebene Eintrag ist zu "
                          "lang.")
        .arg(length);
}

// Edit style 3 is read as a structured list, as the gap and level file cases below show. A
// maxLength of 0 is used wherever the length is not under test.
TVxChoiceLists::ListInfo structuredList(int maxLength = 0)
{
    TVxChoiceLists::ListInfo list;
    list.FieldName = QStringLiteral("PROJECT");
    list.EditStyle = 3;
    list.MaxLength = maxLength;
    return list;
}

// Edit style 1 with the STATE field: a flat list, where a backslash is an invalid character.
TVxChoiceLists::ListInfo flatList(int maxLength = 0)
{
    TVxChoiceLists::ListInfo list;
    list.FieldName = QStringLiteral("STATE");
    list.EditStyle = 1;
    list.MaxLength = maxLength;
    return list;
}

TEST(ChoiceLists, EntriesAreCheckedBeforeTheyJoinAList)
{
    struct Case
    {
        // The parent's path with its trailing backslash; it counts toward the length.
        const char* prefix;
        const char* value;
        int maxLength;
        QStringList siblings;
        // The length of the longest sub-entry that would follow the value, used when a parent is
        // renamed.
        int descendantTail;
        QString problem;
    };
    // Worked lengths: "Kunden\" + "Meier" is 6 + 1 + 5 = 12 characters, which is allowed at a
    // maximum of 12, while "Meiers" makes 13 and is refused. "Kundendienst" is 12 characters plus
    // a tail of 5, giving 17, which is refused at 16 and fits at 17. Blank text counts as empty. A
    // sibling differing only in case is a duplicate, and the message names the existing spelling.
    const Case cases[] = {
        {"", "Kunden", 0, {}, 0, {}},
        {"Kunden\\", "Meier", 12, {}, 0, {}}, // exactly 12
        {"", "A\\B", 0, {}, 0, kInvalid},
        {"Kunden\\", "Meiers", 12, {}, 0, tooLong(12)},
        {"", "", 0, {}, 0, QStringLiteral("Der Eintrag darf nicht leer sein.")},
        {"", "   ", 0, {}, 0, QStringLiteral("Der Eintrag darf nicht leer sein.")},
        {"", "A\tB", 0, {}, 0, QStringLiteral("Der Eintrag enthält ein Steuerzeichen.")},
        {"", "kunden", 0, {"Intern", "Kunden"}, 0, QStringLiteral("Der Eintrag \"Kunden\" ist bereits vorhanden.")},
        {"", "Kundin", 0, {"Intern", "Kunden"}, 0, {}},
        // A renamed parent whose sub-entry "\2004" (5 characters) would no longer fit.
        {"", "Kundendienst", 16, {}, 5, tooLong(16)},
        {"", "Kundendienst", 17, {}, 5, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TVxChoiceLists::EntryProblem(QString::fromUtf8(c.prefix), QString::fromUtf8(c.value), c.maxLength,
                      c.siblings, c.descendantTail),
            c.problem)
            << c.value;
    // The navigator's check: only the character and the length.
    EXPECT_EQ(TVxChoiceLists::EntryError(QString(), QStringLiteral("A\\B"), 0), kInvalid);
    // The navigator's check does not report an empty value; only the characters and the length are
    // checked.
    EXPECT_EQ(TVxChoiceLists::EntryError(QString(), QString(), 0), QString());
}

TEST(ChoiceLists, MissingParentsAreAddedSoNoLineIsLost)
{
    // "A\B" is inserted between A and A\B\C, and "x" is added as the parent of "x\Y". The parents
    // of "a\b\c\e" already exist in another case (A, A\B, A\B\C), so nothing is added for them.
    // The result is ordered ignoring case.
    const QStringList lines{"A", "A\\B\\C", "D", "a\\b\\c\\e", "x\\Y"};
    const QStringList completed = TVxTreeItems::WithMissingParents(lines);
    EXPECT_EQ(completed, (QStringList{"A", "A\\B", "A\\B\\C", "a\\b\\c\\e", "D", "x", "x\\Y"}));
    // BuildNodes must accept the completed list without throwing.
    EXPECT_NO_THROW(TVxTreeItems::BuildNodes(completed));
    // Lines that repeat another regardless of letter case count once.
    EXPECT_EQ(TVxTreeItems::WithMissingParents({"A", "a", "A\\B"}), (QStringList{"A", "A\\B"}));
}

class ChoiceListFilesTest : public PropertiesFixture
{
protected:
    // Writes the contents into the test home and returns the file's path.
    QString file(const char* name, const QByteArray& contents) { return TestEnv::writeFile(name, contents); }
};

TEST_F(ChoiceListFilesTest, FilesAreReadInEitherEncodingAndWithAnyLineEnds)
{
    struct Case
    {
        const char* name;
        QByteArray contents;
        bool structured;
        QStringList lines;
    };
    // The lines come back sorted ignoring case and without duplicates, whatever their order in the
    // file. Bytes that are not UTF-8 are read as CP1252, where 0x80 is € and 0xFC is ü. A UTF-8
    // BOM is dropped. CRLF, LF and CR all end a line, and empty lines are skipped. In a structured
    // list, missing parents are added and a trailing backslash is dropped ("D\E\" becomes "D\E").
    // An empty file is read as an empty list.
    const Case cases[] = {
        {"utf8.itm", "Zöllner\r\nMüller\r\n", false, {"Müller", "Zöllner"}},
        {"cp1252.txt", "Z\x80\r\nM\xfcller\r\n", false, {"Müller", "Z€"}},
        {"bom.itm", "\xEF\xBB\xBFzwei\neins\n", false, {"eins", "zwei"}},
        {"mixed.itm", "c\r\na\nb\rd\r\n\r\n\n", false, {"a", "b", "c", "d"}},
        {"twice.itm", "Kunde\nkunde\nKUNDE\n", false, {"Kunde"}},
        {"gap.itm", "A\r\nA\\B\\C\r\nD\\E\\\r\n", true, {"A", "A\\B", "A\\B\\C", "D", "D\\E"}},
        {"empty.itm", "", true, {}},
    };
    for (const Case& c : cases) {
        const auto read
            = TVxChoiceLists::ReadListFile(file(c.name, c.contents), c.structured ? structuredList() : flatList());
        // The error text is printed when a file that should be read is not.
        EXPECT_TRUE(read.ok()) << c.name << read.Error.toStdString();
        EXPECT_EQ(read.Lines, c.lines) << c.name;
    }
}

TEST_F(ChoiceListFilesTest, AFileWithABadLineOrTooLargeIsRefusedWhole)
{
    struct Case
    {
        const char* name;
        QByteArray contents;
        TVxChoiceLists::ListInfo list;
        QString error; // after the file's path
    };
    // Line numbers in the errors count from 1. "A\\C" in the level case has an empty middle level.
    // The control case holds a NUL byte, so its length is given explicitly. The big file of 10 MB
    // is reported as 10240 KB against a limit of 1024 KB.
    const Case cases[] = {
        {"slash.itm", "gut\nA\\B\n", flatList(),
            QStringLiteral("\" kann nicht übernommen werden.\nZeile 2: ") + kInvalid},
        {"long.itm", "Kunden\nKunden\\Meier\n", structuredList(10),
            QStringLiteral("\" kann nicht übernommen werden.\nZeile 2: ") + tooLong(10)},
        {"level.itm", "A\nA\\\\C\n", structuredList(),
            QStringLiteral("\" kann nicht übernommen werden.\nZeile 2: Der Eintrag darf nicht leer sein.")},
        {"control.itm", QByteArray("A\0B\n", 4), flatList(),
            QStringLiteral("\" kann nicht übernommen werden.\nZeile 1: Der Eintrag enthält ein Steuerzeichen.")},
        {"big.itm", QByteArray(10 * 1024 * 1024, 'x'), flatList(),
            QStringLiteral("\" ist zu groß für eine Auswahlliste (10240 KB, höchstens 1024 KB).")},
    };
    for (const Case& c : cases) {
        const QString path = file(c.name, c.contents);
        const auto read = TVxChoiceLists::ReadListFile(path, c.list);
        EXPECT_FALSE(read.ok()) << c.name;
        // Every error starts with Die Datei " and the file's path, followed by the case's text.
        EXPECT_EQ(read.Error, QStringLiteral("Die Datei \"") + path + c.error) << c.name;
        // A refused file yields no lines at all, not the lines read before the bad one.
        EXPECT_TRUE(read.Lines.isEmpty()) << c.name;
    }
    // A file that does not exist gives the "cannot be read" message with its full path.
    const auto missing = TVxChoiceLists::ReadListFile(TestEnv::home() + QStringLiteral("fehlt.itm"), flatList());
    EXPECT_EQ(
        missing.Error, QStringLiteral("Die Datei \"%1fehlt.itm\" kann nicht gelesen werden.").arg(TestEnv::home()));
}

TEST_F(ChoiceListFilesTest, ListsAreWrittenAsUtf8AndReadBack)
{
    const QString path = TestEnv::home() + QStringLiteral("out/Projekte.itm");
    const QStringList lines{"Kunden", "Kunden\\Müller", "Lieferanten"};
    // An empty string means the write succeeded.
    EXPECT_EQ(TVxChoiceLists::WriteListFile(path, lines), QString());
    // Written as UTF-8 (ü as C3 BC) with LF line ends and a newline after the last line.
    EXPECT_EQ(TestEnv::readFile(path), QByteArray("Kunden\nKunden\\M\xc3\xbcller\nLieferanten\n"));
    // Reading the file back as a structured list gives the same lines.
    EXPECT_EQ(TVxChoiceLists::ReadListFile(path, structuredList()).Lines, lines);
    // A folder in the way: the failure is a message, nothing is written.
    TestEnv::makeFolder(QStringLiteral("folder.itm"));
    // A folder with the target's name makes the write fail with a message.
    EXPECT_EQ(TVxChoiceLists::WriteListFile(TestEnv::home() + QStringLiteral("folder.itm"), lines),
        QStringLiteral("Die Datei \"%1folder.itm\" kann nicht geschrieben werden.").arg(TestEnv::home()));
}

TEST(ChoiceLists, MergingAddsOnlyNewLines)
{
    // "b" matches "B" and "c" matches the "C" added just before it, ignoring case, so only C and D
    // count as added.
    const auto merged = TVxChoiceLists::MergeLines({"A", "B"}, {"b", "C", "c", "D"}, flatList());
    EXPECT_EQ(merged.Added, 2);
    EXPECT_EQ(merged.Lines, (QStringList{"A", "B", "C", "D"}));
    // Both lines are new when merged into an empty structured list, so both count.
    const auto intoEmpty = TVxChoiceLists::MergeLines({}, {"X", "X\\Y"}, structuredList());
    EXPECT_EQ(intoEmpty.Added, 2);
    EXPECT_EQ(intoEmpty.Lines, (QStringList{"X", "X\\Y"}));
}

TEST_F(ChoiceListFilesTest, TheListTreeOffersProjectGroupStateThenTheMainPartThenThePages)
{
    openArchive();
    SqlConnection& db = dm->AdoConnectDoc;
    TVxDBFields fields(*dm);
    // The document query is closed while the four columns are added and reopened afterwards.
    dm->AdoQueryDoc.close();
    db.execute(QStringLiteral("ALTER TABLE DOCUMENT ADD ORT TEXT(20)"));
    db.execute(QStringLiteral("ALTER TABLE DOCUMENT ADD KUNDE TEXT(40)"));
    db.execute(QStringLiteral("ALTER TABLE DOCUMENT ADD BEMERKUNG LONGTEXT"));
    db.execute(QStringLiteral("ALTER TABLE DOCUMENT ADD MENGE INTEGER"));
    dm->AdoQueryDoc.open();
    // Loads the archive's existing field definitions before the four new fields are defined.
    fields.LoadFromArchive(db);
    fields.Add(QStringLiteral("ORT"), QStringLiteral("Ort"), &db, true, 3, 3, false, true);
    fields.Add(QStringLiteral("KUNDE"), QStringLiteral("Kunde"), &db, true, 1, -1, false, true);
    fields.Add(QStringLiteral("BEMERKUNG"), QStringLiteral("Bemerkung"), &db, true, 1, -1, false, true);
    fields.Add(QStringLiteral("MENGE"), QStringLiteral("Menge"), &db, false, 2, -1, false, true);
    DocumentRecords& records = dm->Records();
    // One empty list text per name; ChoiceLists is kept parallel to ChoiceListNames.
    records.ChoiceListNames = {"PROJECT", "CATEGORY", "STATE", "TEMPLATE", "ORT", "KUNDE", "BEMERKUNG", "MENGE"};
    records.ChoiceLists = QStringList(records.ChoiceListNames.size(), QString());

    // Expected order: PROJECT, CATEGORY and STATE first, then the other main-part fields, then the
    // rest. MaxLength comes from the column width, for example TEXT(40) gives 40 for KUNDE and
    // INTEGER gives 0 for MENGE. TEMPLATE and BEMERKUNG do not appear.
    const auto lists = TVxChoiceLists::ComposeLists(*dm, fields);
    QStringList described;
    for (const auto& list : lists)
        described << QStringLiteral("%1:%2:%3:%4")
                         .arg(list.FieldName, list.Caption)
                         .arg(list.MaxLength)
                         .arg(list.OnMainPart ? QStringLiteral("main") : QStringLiteral("Weitere"));
    EXPECT_EQ(described,
        (QStringList{"PROJECT:Projekt:80:main", "CATEGORY:Gruppe:30:main", "STATE:Status:30:main",
            "KUNDE:Kunde:40:main", "MENGE:Menge:0:main", "ORT:Ort:20:Weitere"}));
    // The first list, PROJECT, is the structured one.
    EXPECT_TRUE(lists.first().IsStructured());

    // A missing definition of the first three is logged and the list left out.
    fields.Delete(QStringLiteral("STATE"), nullptr);
    // Without STATE's definition only five lists remain, and the log names the missing definition.
    EXPECT_EQ(TVxChoiceLists::ComposeLists(*dm, fields).size(), 5);
    EXPECT_TRUE(logText().contains(
        QStringLiteral("TOptItemsForm.SetTreeViewSelectItems: DModul.VxDBFields.GetDBField('State') = nil")));
}

} // namespace
