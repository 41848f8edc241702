/*
 * Tests matching done directly on UTF-8 text bytes, without the database. TFtiTextWords walks the
 * words, giving each one's normal form and byte bounds. FindPassages cuts marked excerpts around
 * the searched words, and HasPhrase and FindInText check word order and nearness. Queries are
 * given already in normal form: lower case, with umlauts and ß spelled out.
 */
#include "fulltext/FtiText.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {
// With no phrases given, the query searches single words only.
TFtiTextQuery query(const QList<QByteArray>& words, const QList<QList<QByteArray>>& phrases = {})
{
    TFtiTextQuery q;
    q.words = words;
    q.phrases = phrases;
    return q;
}

// Words that hold none of the searched ones.
QByteArray filler(int words)
{
    QByteArray text;
    for (int i = 0; i < words; ++i)
        text += (i % 3 == 0 ? "Sonnenschein " : i % 3 == 1 ? "und Regenwetter, " : "Wolken.\n");
    return text;
}
} // namespace

TEST(FtiTextTest, WordsAreFoundByTheIndexsRulesAndTheirNormalForms)
{
    const QByteArray text = "Größe: STRASSE-Äpfel, abc123 und ein Wort von vierzigbuchstabenlangerundnochvielmehrtext";
    const struct
    {
        bool ignoreDigits;
        QStringList forms;
    } cases[] = {
        {true, {"groesse", "strasse", "aepfel", "abc", "und", "ein", "wort", "von", "vierzigbuchstabenlangerundnoch"}},
        {false,
            {"groesse", "strasse", "aepfel", "abc123", "und", "ein", "wort", "von", "vierzigbuchstabenlangerundnoch"}},
    };
    for (const auto& c : cases) {
        TFtiTextWords words(text, c.ignoreDigits);
        QStringList forms;
        QStringList written;
        while (words.next()) {
            forms << QString::fromLatin1(words.form());
            // start() and end() are byte offsets into the UTF-8 text, so decoding that byte range
            // gives back the original spelling, as the next checks show.
            written << QString::fromUtf8(text.mid(words.start(), words.end() - words.start()));
        }
        EXPECT_EQ(forms, c.forms) << c.ignoreDigits;
        EXPECT_EQ(written.value(0), QStringLiteral("Größe"));
        EXPECT_EQ(written.value(2), QStringLiteral("Äpfel"));
    }
}

TEST(FtiTextTest, APassageMarksTheWordsAndIsCutAtWordBounds)
{
    const QByteArray text
        = filler(60) + "Die Größe der Heizungsanlage im Keller wurde geprüft." + filler(60) + "Noch einmal Größe.";
    const std::vector<TFtiPassage> passages = FindPassages(text, query({"groesse", "heizung"}), 1);
    ASSERT_EQ(passages.size(), 1u);
    const TFtiPassage& passage = passages.front();
    // Both words, close together, rather than the second Größe alone.
    ASSERT_EQ(passage.marks.size(), 2u);
    EXPECT_EQ(passage.text.mid(passage.marks[0].first, passage.marks[0].second), QStringLiteral("Größe"));
    EXPECT_EQ(passage.text.mid(passage.marks[1].first, passage.marks[1].second), QStringLiteral("Heizungsanlage"));
    EXPECT_TRUE(passage.cutBefore);
    EXPECT_TRUE(passage.cutAfter);
    EXPECT_GE(passage.text.size(), 150);
    EXPECT_LE(passage.text.size(), 210);
    // Line breaks are folded to spaces, which is why the passage is looked up in the simplified
    // text.
    EXPECT_FALSE(passage.text.contains(QLatin1Char('\n')));
    // Whole words at both ends: what comes before and after in the text is no letter.
    const QString whole = QString::fromUtf8(text).simplified();
    const qsizetype at = whole.indexOf(passage.text);
    ASSERT_GE(at, 0) << passage.text.toStdString();
    // Reading the character before the passage is valid only because cutBefore says the passage
    // does not start the text.
    EXPECT_FALSE(whole.at(at - 1).isLetter());
    EXPECT_FALSE(whole.at(at + passage.text.size()).isLetter());
    EXPECT_TRUE(passage.marked(QStringLiteral("»"), QStringLiteral("«"))
                    .contains(QStringLiteral("Die »Größe« der »Heizungsanlage« im Keller")));
    // A passage cut at its start begins with an ellipsis and a space.
    EXPECT_TRUE(passage.marked(QStringLiteral("»"), QStringLiteral("«")).startsWith(QStringLiteral("… ")));
    EXPECT_TRUE(passage.html().contains(QStringLiteral(">Heizungsanlage</b>")));

    // A short text is one passage, whole.
    const std::vector<TFtiPassage> whole2 = FindPassages("Wartung der Heizung.", query({"heizung"}));
    ASSERT_EQ(whole2.size(), 1u);
    EXPECT_EQ(whole2[0].marked(QStringLiteral("["), QStringLiteral("]")), QStringLiteral("Wartung der [Heizung]."));
    EXPECT_TRUE(FindPassages("Wartung der Pumpe.", query({"heizung"})).empty());
}

TEST(FtiTextTest, ALongTextGivesPassagesFromSeveralPlaces)
{
    const QByteArray text
        = "Heizung am Anfang. " + filler(600) + "Heizung in der Mitte. " + filler(600) + "Heizung am Ende.";
    const std::vector<TFtiPassage> passages = FindPassages(text, query({"heizung"}));
    // The 600 filler words between the mentions keep them apart, so each mention gets its own
    // passage.
    ASSERT_EQ(passages.size(), 3u);
    // One from each place.
    for (const char* place : {"Heizung am Anfang", "Heizung in der Mitte", "Heizung am Ende"}) {
        int holding = 0;
        for (const TFtiPassage& passage : passages)
            holding += passage.text.contains(QLatin1String(place)) ? 1 : 0;
        EXPECT_EQ(holding, 1) << place;
    }
    // A short text of the same words gives one.
    EXPECT_EQ(FindPassages("Heizung am Anfang. " + filler(20) + "Heizung am Ende.", query({"heizung"})).size(), 1u);
}

TEST(FtiTextTest, PhrasesAndNearnessFollowTheOrderOfTheWords)
{
    const struct
    {
        const char* text;
        bool phrase; // "alte heizung"
        // The span counts the words from the first match to the last, both included. For example,
        // "alte, laute Heizung" gives 3, and 0 means not all the words occur.
        qsizetype span; // of alte and heizung
    } cases[] = {
        {"Die alte Heizung im Keller.", true, 2},
        {"Die alte, laute Heizung.", false, 3},
        {"Heizung, alte.", false, 2},
        {"Die Alten-Heizungen.", true, 2}, // each word a prefix
        {"alte Sachen und eine neue Heizung", false, 6},
        {"Heizung", false, 0},
    };
    const TFtiTextQuery q = query({"alte", "heizung"}, {{"alte", "heizung"}});
    for (const auto& c : cases) {
        EXPECT_EQ(HasPhrase(c.text, q), c.phrase) << c.text;
        const TFtiTextMatches matches = FindInText(c.text, q);
        EXPECT_EQ(matches.shortestSpan(), c.span) << c.text;
        // phrases holds one flag per phrase of the query, matching HasPhrase.
        EXPECT_EQ(matches.phrases.front(), c.phrase) << c.text;
    }
}
