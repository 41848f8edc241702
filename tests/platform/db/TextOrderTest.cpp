#include "DbFixture.h"
#include "platform/db/SqlFunctions.h"

#include <QFile>

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <random>
#include <vector>

namespace {
// The names of the German dictionary order's example, in the order it gives them. Names in one
// group are alike but for letter case: their order among each other is not fixed.
const std::vector<QStringList>& germanOrder()
{
    static const std::vector<QStringList> groups = {{QStringLiteral("Ähre")}, {QStringLiteral("Apfel")},
        {QStringLiteral("äpfel")}, {QStringLiteral("Strasse"), QStringLiteral("strasse")}, {QStringLiteral("Straße")},
        {QStringLiteral("Zebra")}};
    return groups;
}

const QStringList kShuffled = {QStringLiteral("Zebra"), QStringLiteral("äpfel"), QStringLiteral("Apfel"),
    QStringLiteral("Ähre"), QStringLiteral("Straße"), QStringLiteral("Strasse"), QStringLiteral("strasse")};

// Whether the list holds the groups' names in the groups' order, any order within a group.
bool inGroups(const QStringList& names, const std::vector<QStringList>& groups)
{
    qsizetype at = 0;
    for (const QStringList& group : groups) {
        QStringList found = names.mid(at, group.size());
        found.sort();
        QStringList wanted = group;
        wanted.sort();
        if (found != wanted)
            return false;
        at += group.size();
    }
    return at == names.size();
}

QStringList column(SqlConnection& db, const QString& sql)
{
    QStringList values;
    auto statement = db.prepare(sql);
    while (statement->step())
        values << statement->value(0).toString();
    return values;
}

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// The order as defined, straight from the collator: its root order at the second level, then the
// folded order.
int referenceOrder(UCollator* collator, const QByteArray& a, const QByteArray& b)
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result
        = ucol_strcollUTF8(collator, a.constData(), int(a.size()), b.constData(), int(b.size()), &status);
    EXPECT_TRUE(U_SUCCESS(status));
    if (result != UCOL_EQUAL)
        return result == UCOL_LESS ? -1 : 1;
    return sign(SqlFunctions::compareFolded(a.constData(), int(a.size()), b.constData(), int(b.size())));
}

int textOrder(const QByteArray& a, const QByteArray& b)
{
    return sign(SqlFunctions::compareText(a.constData(), int(a.size()), b.constData(), int(b.size())));
}
} // namespace

using TextOrderTest = DbFixture;

// The example of the German dictionary order sorts alike on both engines, with and without an index
// on the column; equality still ignores letter case only.
TEST_P(TextOrderTest, SortsInGermanDictionaryOrderAndComparesIgnoringCaseOnly)
{
    insertNames(kShuffled);
    const QString sorted = QStringLiteral("SELECT NAME FROM T ORDER BY NAME");
    const QStringList plain = column(db, sorted);
    EXPECT_TRUE(inGroups(plain, germanOrder())) << plain.join(QLatin1Char(',')).toStdString();
    db.execute(QStringLiteral("CREATE INDEX TNAME ON T (NAME)"));
    const QStringList indexed = column(db, sorted);
    EXPECT_TRUE(inGroups(indexed, germanOrder())) << indexed.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(column(db, QStringLiteral("SELECT NAME FROM T WHERE NAME > 'apfel' AND NAME < 'STRASSE' ORDER BY NAME")),
        QStringList{QStringLiteral("äpfel")});

    const struct
    {
        const char* where;
        int rows;
    } cases[] = {
        {"NAME = 'STRASSE'", 2},
        {"NAME = 'straße'", 1},
        {"NAME = 'ÄPFEL'", 1},
        {"NAME = 'apfel'", 1},
        {"NAME = 'Ahre'", 0},
        {"NAME IN ('zebra', 'ähre')", 2},
        {"NAME LIKE 'äp%'", 1},
        {"NAME LIKE 'stra_e'", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            db.scalar(QStringLiteral("SELECT count(*) FROM T WHERE ") + QString::fromUtf8(c.where)).toInt(), c.rows)
            << c.where;
}

INSTANTIATE_TEST_SUITE_P(
    Engines, TextOrderTest, testing::Values(ArchiveEngine::File, ArchiveEngine::Server), engineLabel);

// The comparison takes short cuts on ASCII text; whatever the text, it answers as the collator and
// the folded order do, and the same both ways round.
TEST(TextOrder, IsTheCollatorsOrderThenTheFoldedOrderForEveryText)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("", &status);
    ASSERT_TRUE(U_SUCCESS(status));
    ucol_setStrength(collator, UCOL_SECONDARY);

    std::vector<QByteArray> pieces;
    for (int c = 0; c < 128; ++c)
        pieces.push_back(QByteArray(1, char(c)));
    for (const char* piece : {"ä", "Ä", "ö", "ü", "ß", "ẞ", "ss", "é", "\xCC\x88" /* combining diaeresis */,
             "\xC2\xB7" /* middle dot, joins a preceding l */, "ł", "æ", "σ", "ς", "İ", "ı", "€", "😀", "\xEF\xBB\xBF",
             "\xEF\xBF\xBF", "\xFF", "\x80", "\xC3", "\xE0\x80\x80", "\xED\xA0\x80"})
        pieces.emplace_back(piece);
    // Letters and digits more often than the rest, as in names.
    const QByteArray common("aAbBlLsSzZ019 -.");
    std::mt19937 random(20261214);
    auto text = [&] {
        QByteArray out;
        const int length = int(random() % 7);
        for (int i = 0; i < length; ++i)
            out += random() % 2 ? QByteArray(1, common[random() % unsigned(common.size())])
                                : pieces[random() % pieces.size()];
        return out;
    };
    for (int round = 0; round < 300000; ++round) {
        QByteArray a = text();
        QByteArray b = random() % 5 == 0 ? a.toUpper() : text();
        if (random() % 3 == 0) {
            const QByteArray prefix = text();
            a.prepend(prefix);
            b.prepend(prefix);
        }
        const int expected = referenceOrder(collator, a, b);
        ASSERT_EQ(textOrder(a, b), expected) << a.toHex().constData() << " / " << b.toHex().constData();
        ASSERT_EQ(textOrder(b, a), -expected) << b.toHex().constData() << " / " << a.toHex().constData();
    }
    ucol_close(collator);
}

namespace {
// Fills the table as the program did before the text order changed: key trees in the folded order,
// the file unmarked.
void writeInOlderOrder(SqlConnection& db, const QStringList& names, int firstId)
{
    SqlFunctions::installOlderOrder(db.handle());
    int id = firstId;
    for (const QString& name : names)
        db.execute(QStringLiteral("INSERT INTO T (ID, NAME) VALUES (%1, '%2')").arg(id++).arg(name));
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS TNAME ON T (NAME)"));
    db.execute(QStringLiteral("PRAGMA user_version = 0"));
}
} // namespace

class OlderTextOrderTest : public FileDbFixture
{
protected:
    void SetUp() override
    {
        FileDbFixture::SetUp();
        writeInOlderOrder(db, kShuffled, 100);
        db.close();
    }

    QStringList integrity(SqlConnection& connection) { return connection.integrityProblems(); }
};

// An archive written before the text order changed: its key trees are sorted anew once, when it is
// opened, and it then finds and sorts as a new one does.
TEST_F(OlderTextOrderTest, IsSortedAnewOnceWhenOpened)
{
    db.open(path);
    EXPECT_FALSE(db.readsOlderTextOrder());
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), SqlFunctions::kTextOrderVersion);
    EXPECT_EQ(integrity(db), QStringList());
    const QStringList names = column(db, QStringLiteral("SELECT NAME FROM T ORDER BY NAME"));
    EXPECT_TRUE(inGroups(names, germanOrder())) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM T WHERE NAME = 'ÄPFEL'")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM T WHERE NAME >= 'a' AND NAME < 'b'")).toInt(), 3);

    // Marked: the next open sorts nothing again (the rows written in the older order stay unsorted).
    writeInOlderOrder(db, {QStringLiteral("Österreich"), QStringLiteral("Ost")}, 200);
    db.execute(QStringLiteral("PRAGMA user_version = %1").arg(SqlFunctions::kTextOrderVersion));
    db.close();
    db.open(path);
    EXPECT_NE(integrity(db), QStringList());
}

// Opened for reading only, such an archive is read as it was written: nothing changes, every name is
// found, the order is the older one, and the connection says so.
TEST_F(OlderTextOrderTest, OpenedForReadingIsReadAsItWasWritten)
{
    const QByteArray before = TestEnv::readFile(path);
    db.openReadOnly(path);
    EXPECT_TRUE(db.readsOlderTextOrder());
    EXPECT_EQ(integrity(db), QStringList());
    for (const QString& name : kShuffled)
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM T WHERE NAME = '%1'").arg(name.toLower())).toInt(),
            name.compare(QLatin1String("strasse"), Qt::CaseInsensitive) == 0 ? 2 : 1)
            << name.toStdString();
    EXPECT_EQ(column(db, QStringLiteral("SELECT NAME FROM T ORDER BY NAME")).last(), QStringLiteral("äpfel"));
    db.close();
    EXPECT_EQ(TestEnv::readFile(path), before);
    EXPECT_FALSE(db.readsOlderTextOrder());

    // Opened for writing afterwards, it is sorted anew.
    db.open(path);
    EXPECT_FALSE(db.readsOlderTextOrder());
    EXPECT_EQ(integrity(db), QStringList());
}
