/*
 * Tests how search words become a DOCID condition and how the search panel's inputs become a WHERE
 * clause. The fixture fills the word tables directly: index() splits a text by the archive's word
 * rules and stores each word for a key, with no index thread involved. condition() turns a search
 * text into the DOCID condition, dropping any ignored words, and where() builds the full panel
 * clause. Each case compares the exact SQL text, so key order and formatting are part of what is
 * tested.
 */
#include "fulltext/FtiSearch.h"
#include "FtiFixture.h"
#include "platform/Errors.h"
#include "platform/db/DateSerial.h"
#include "platform/db/SqlConnection.h"

namespace {
class FtiSearchTest : public FtiFixture
{
protected:
    // Every word of the text is stored for the key with the same two flags, so a document's words
    // come only from this split.
    void index(qint64 key, const QString& text)
    {
        TFtiWordList list;
        words->SplitWords(text, list);
        for (const QString& word : list.words())
            words->AddWordToDocument(dm->AdoConnectDoc, word, key, true, false);
    }
    // The operator goes in as text; the "or" case in the first test shows it is read regardless of
    // case.
    QString condition(const QString& text, const char* op = "AND")
    {
        QStringList ignored;
        return WordsToCondition(dm->AdoConnectDoc, PrepareSearchWords(*words, text, ignored), QLatin1String(op));
    }
    using Control = TSearchPanelInput::Control;
    // Keeps only the clause, so an exception from building it reaches the caller unchanged.
    QString where(const TSearchPanelInput& input)
    {
        return BuildSearchCondition(*dm, *words, dm->AdoQueryDoc, input).where;
    }
};
} // namespace

TEST_F(FtiSearchTest, WordsArePrefixesJoinedByOperator)
{
    index(1, QStringLiteral("Hausarzt Termin"));
    index(2, QStringLiteral("Haustür Schloss"));
    index(3, QStringLiteral("Garten Termin"));
    index(9, QStringLiteral("Haus"));
    index(10, QStringLiteral("Haus Garten"));
    index(100, QStringLiteral("Haus"));
    // Keys in an IN list are sorted as text, so 10 and 100 come before 2. A single key gives
    // "DOCID=n", and no match gives "DOCID=0". A trailing star reads as the plain prefix,
    // "HAUSTUER" finds "Haustür" through the umlaut spelled out, and a stopword alone matches
    // nothing.
    const std::pair<const char*, const char*> andCases[] = {
        {"haus", "DOCID IN (1,10,100,2,9)"},
        {"Haus Termin", "DOCID=1"},
        {"hau*", "DOCID IN (1,10,100,2,9)"},
        {"haustür", "DOCID=2"},
        {"HAUSTUER", "DOCID=2"},
        {"nirgends haus", "DOCID=0"},
        {"garten termin", "DOCID=3"},
        {"der", "DOCID=0"},
        {"***\"\"", "DOCID=0"},
        {"", "DOCID=0"},
    };
    for (const auto& [text, expected] : andCases)
        EXPECT_EQ(condition(QString::fromUtf8(text)).toStdString(), expected) << text;
    EXPECT_EQ(condition(QStringLiteral("schloss hausarzt"), "OR"), QStringLiteral("DOCID IN (1,2)"));
    // "nirgends" matches nothing, so under OR only garten's keys 3 and 10 remain, again in text
    // order.
    EXPECT_EQ(condition(QStringLiteral("nirgends garten"), "or"), QStringLiteral("DOCID IN (10,3)"));
}

TEST_F(FtiSearchTest, ManyKeysNearAndFarApartComeInTextOrder)
{
    // A block of keys next to each other and keys far apart, the largest a key can be among them.
    std::vector<qint64> near;
    for (qint64 key = 995; key < 1300; ++key)
        near.push_back(key);
    // 1000 and 1001 are also in the near block, and 9223372036854775807 is the largest qint64.
    const std::vector<qint64> far = {3, 12, 1000, 1001, 5000000000, 9223372036854775807};
    for (const qint64 key : near)
        index(key, QStringLiteral("Nahbereich"));
    for (const qint64 key : far)
        index(key, QStringLiteral("Fernbereich Nahbereich"));
    // Removes duplicates first, because 1000 and 1001 are indexed under both lists but appear once
    // in the condition. Then sorts the decimal strings to match the condition's text order.
    auto expected = [](std::vector<qint64> keys) -> std::string {
        QStringList texts;
        for (const qint64 key : keys)
            if (!texts.contains(QString::number(key)))
                texts << QString::number(key);
        texts.sort();
        return QStringLiteral("DOCID IN (%1)").arg(texts.join(QLatin1Char(','))).toStdString();
    };
    std::vector<qint64> both = near;
    both.insert(both.end(), far.begin(), far.end());
    EXPECT_EQ(condition(QStringLiteral("fern")).toStdString(), expected(far));
    EXPECT_EQ(condition(QStringLiteral("nah")).toStdString(), expected(both));
    // Every far key holds both words, while the near block holds only "Nahbereich", so the AND
    // result is the far keys.
    EXPECT_EQ(condition(QStringLiteral("nah fern")).toStdString(), expected(far));
    // "bereich" is no prefix of "fernbereich" or "nahbereich", so under OR only "fern" contributes
    // keys.
    EXPECT_EQ(condition(QStringLiteral("fern bereich"), "OR").toStdString(), expected(far));
    EXPECT_EQ(condition(QStringLiteral("fern nah"), "OR").toStdString(), expected(both));
}

// Words of 40 and 1000 letters, beyond the 30-letter form FtiTextTest shows, are each still found
// by searching the whole word.
TEST_F(FtiSearchTest, LongWordsAreFoundByTheirWholeText)
{
    const QString longWord = QString(40, QLatin1Char('x'));
    index(5, longWord);
    EXPECT_EQ(condition(longWord), QStringLiteral("DOCID=5"));
    index(6, QString(1000, QLatin1Char('y')));
    EXPECT_EQ(condition(QString(1000, QLatin1Char('y'))), QStringLiteral("DOCID=6"));
}

TEST_F(FtiSearchTest, IgnoredWordsAreNamedInTheHint)
{
    QStringList ignored;
    // The repeated "haus" goes to the ignored list while the word list keeps it once, which is why
    // the hint names "haus".
    const TFtiWordList list = PrepareSearchWords(*words, QStringLiteral("Haus ab der haus"), ignored);
    EXPECT_EQ(list.words(), QStringList{QStringLiteral("haus")});
    EXPECT_EQ(
        IgnoredWordsHint(ignored), QStringLiteral("\"ab,der,haus\" wurde bei der Suche im Volltextindex ignoriert."));
}

TEST_F(FtiSearchTest, PanelInputsComposeTheWhereClause)
{
    index(7, QStringLiteral("Rechnung"));
    // The 0.75 day fraction does not appear in the expected clause; the picker condition uses the
    // whole day number 38124.
    const double day = DateSerial::fromDate(QDate(2004, 5, 17)) + 0.75;
    struct Case
    {
        const char* name;
        TSearchPanelInput input;
        const char* where;
        const char* ignored;
    };
    auto text = [](const char* field, const char* value) {
        return Control{Control::Kind::Text, QLatin1String(field), QString::fromUtf8(value), false, 0};
    };
    auto check = [](const char* field, bool on) {
        return Control{Control::Kind::CheckBox, QLatin1String(field), QString(), on, 0};
    };
    auto date = [](const char* field, bool on, double serial) {
        return Control{Control::Kind::DatePicker, QLatin1String(field), QString(), on, serial};
    };
    std::vector<Case> cases;
    // A panel with nothing set produces an empty clause, with no "WHERE" at all.
    cases.push_back({"empty panel", {}, "", ""});
    {
        TSearchPanelInput in;
        in.fullTextVisible = true;
        in.fullText = QStringLiteral("rech* der");
        cases.push_back({"full text", in, "WHERE DOCID=7", "der"});
        in.fullText = QStringLiteral("der ab");
        // Unlike condition(), which gives DOCID=0, a full-text box holding only ignored words adds
        // nothing to the clause.
        cases.push_back({"full text of ignored words only", in, "", "der,ab"});
        in.fullTextVisible = false;
        in.fullText = QStringLiteral("rechnung");
        cases.push_back({"hidden full text box", in, "", ""});
    }
    {
        TSearchPanelInput in;
        in.typeFilter = true;
        in.typeKey = QStringLiteral(".pdf");
        // NOSUCHFIELD does not appear in the expected clause. A trailing star becomes a LIKE with
        // '%', and a leading "!" becomes "!=".
        in.controls = {text("NAME", "Brief*"), text("NOSUCHFIELD", "x"), text("DOCID", "!3")};
        cases.push_back({"type and criteria", in, "WHERE APPLNAME='.pdf' AND NAME LIKE 'Brief%' AND DOCID != 3", ""});
    }
    {
        TSearchPanelInput in;
        // Unchecked pickers and boxes add nothing, and a check box on DOCID is dropped. A checked
        // USERNAME box compares with the fixture's user "anna", and a checked FAVORITE box
        // compares with 'T'.
        in.controls = {date("CREATEDATE", true, day), date("EDITDATE", false, day), check("USERNAME", true),
            check("FAVORITE", true), check("DOCID", true), check("FAVORITE", false)};
        cases.push_back(
            {"pickers and check boxes", in, "WHERE CREATEDATE >= 38124 AND USERNAME = 'anna' AND FAVORITE = 'T'", ""});
    }
    {
        TSearchPanelInput in;
        in.selectedProject = QStringLiteral("Kunden");
        // A project matches itself or any path below it, using a backslash separator and '!' as
        // the LIKE escape.
        cases.push_back({"project", in, "WHERE (PROJECT = 'Kunden' OR PROJECT LIKE 'Kunden\\%' ESCAPE '!')", ""});
        in.controls = {text("NAME", "A")};
        cases.push_back({"criterion and project", in,
            "WHERE NAME LIKE 'A%' AND (PROJECT = 'Kunden' OR PROJECT LIKE 'Kunden\\%' ESCAPE '!')", ""});
        // With a project field control, a value equal to the navigator's project gives the
        // navigator condition once. The next case shows a different typed value replacing that
        // condition with a plain prefix LIKE.
        in.hasProjectFieldControl = true;
        in.controls = {text("PROJECT", "Kunden")};
        cases.push_back({"navigator path in the project control", in,
            "WHERE (PROJECT = 'Kunden' OR PROJECT LIKE 'Kunden\\%' ESCAPE '!')", ""});
        in.controls = {text("PROJECT", "Kun")};
        cases.push_back({"typed project criterion instead of the navigator", in, "WHERE PROJECT LIKE 'Kun%'", ""});
    }
    for (const Case& c : cases) {
        const TSearchCondition result = BuildSearchCondition(*dm, *words, dm->AdoQueryDoc, c.input);
        EXPECT_EQ(result.where.toStdString(), c.where) << c.name;
        EXPECT_EQ(result.ignoredWords.join(QLatin1Char(',')).toStdString(), c.ignored) << c.name;
        // Every composed clause runs.
        if (!result.where.isEmpty()) {
            // Preparing the statement only checks that the clause compiles against the DOCUMENT
            // table; nothing is read.
            EXPECT_NO_THROW(dm->AdoConnectDoc.prepare(QStringLiteral("SELECT * FROM DOCUMENT ") + result.where))
                << c.name;
        }
    }
}

TEST_F(FtiSearchTest, BadDateCriterionPassesItsErrorOn)
{
    TSearchPanelInput in;
    // "gestern" is no date, so the conversion error from the CREATEDATE criterion propagates out
    // of BuildSearchCondition.
    in.controls = {Control{Control::Kind::Text, QStringLiteral("CREATEDATE"), QStringLiteral("gestern"), false, 0}};
    EXPECT_THROW(where(in), ConversionError);
}
