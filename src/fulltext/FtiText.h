#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

// The words of a text kept for passages and phrases (UTF-8, as DOCTEXT holds it), found by the
// index's own rules: a word is a run of the letters A–Z, a–z, Ä Ö Ü ä ö ü ß (and of the digits
// 0–9 when digits are not ignored); its normal form is in lower case with ä ö ü ß spelled out as
// ae oe ue ss, at most 30 characters long. Every other character separates words.
class TFtiTextWords
{
public:
    TFtiTextWords(QByteArrayView text, bool ignoreDigits)
        : m_text(text)
        , m_ignoreDigits(ignoreDigits)
    {
    }
    // Moves to the next word; false at the end of the text.
    bool next();
    // The current word: its bytes in the text and its normal form, made when it is asked for.
    qsizetype start() const { return m_start; }
    qsizetype end() const { return m_end; }
    QByteArrayView form();
    // The first character of the normal form, without making it.
    char firstOfForm() const;
    // The words passed so far, the current one included.
    qsizetype count() const { return m_count; }

private:
    QByteArrayView m_text;
    bool m_ignoreDigits;
    qsizetype m_at = 0;
    qsizetype m_start = 0;
    qsizetype m_end = 0;
    qsizetype m_count = 0;
    char m_form[32] = {};
    qsizetype m_formSize = -1; // -1 until made
};

// The search words (normal forms, each a prefix of the words it finds) and phrases (the normal
// forms of every word inside the quotes, in order: each must be followed by the next) looked for
// in a text.
struct TFtiTextQuery
{
    QList<QByteArray> words;
    QList<QList<QByteArray>> phrases;
    bool ignoreDigits = true;
};

// Where the words of a query occur in a text.
struct TFtiTextMatches
{
    struct Match
    {
        qsizetype word = 0; // the place of the text's word among its words
        qsizetype start = 0; // bytes
        qsizetype end = 0;
        int query = 0; // the query word it matches (the first of several)
    };
    std::vector<Match> matches; // in text order
    std::vector<int> counts; // of each query word
    std::vector<bool> phrases; // of each phrase: it occurs
    qsizetype words = 0; // of the text

    // The fewest consecutive words of the text that hold every query word it holds (0 for fewer
    // than two of them).
    qsizetype shortestSpan() const;
    int wordsFound() const;
};

// Looks for the query's words and phrases in the text.
TFtiTextMatches FindInText(QByteArrayView text, const TFtiTextQuery& query);
// Whether a phrase occurs in the text (every phrase when phrase is -1).
bool HasPhrase(QByteArrayView text, const TFtiTextQuery& query, int phrase = -1);

// A passage of a text: about 200 characters around the words found there, cut at word bounds,
// its line breaks and runs of blanks made single blanks. marks are the places of the words found
// (position and length in text).
struct TFtiPassage
{
    QString text;
    std::vector<std::pair<qsizetype, qsizetype>> marks;
    bool cutBefore = false; // text comes before it
    bool cutAfter = false;
    // The passage with its words between the marks and "…" where it cuts the text.
    QString marked(const QString& open, const QString& close) const;
    // For a rich-text view: escaped, the words in bold on a light background.
    QString html() const;
};

// The best passages of the text: the one where most of the query's words are found close
// together, and for a longer text up to two more from other places; none when no word is found.
std::vector<TFtiPassage> FindPassages(QByteArrayView text, const TFtiTextQuery& query, int maxPassages = -1);
