#pragma once

#include "fulltext/FtiText.h"
#include "fulltext/FtiWords.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class SqlConnection;
class SqlRecordSet;

// A full-text search as the user typed it: words, each the prefix of the stored words it finds,
// and phrases, words in double quotes that must follow one another in that order.
struct TFtiQuery
{
    static constexpr int kMaxWords = 64;

    TFtiWordList words; // searched for in the index: those outside quotes and those of the phrases, each once
    // Of each phrase of two words or more: the normal form of every word inside the quotes, short
    // ones and stop words included, in order; and the places in words of those the index holds.
    std::vector<QList<QByteArray>> phrases;
    std::vector<std::vector<int>> phraseWords;
    std::vector<bool> outsidePhrases; // of each word: it was typed outside the quotes too
    QStringList ignored; // left out, as typed
    bool all = true; // every word and phrase ("AND"), or at least one ("OR")
    bool ignoreDigits = true;

    bool isEmpty() const { return words.isEmpty(); }
    // What a kept text is searched for: the words and the phrases.
    TFtiTextQuery textQuery() const;
};

// Reads the typed text: outside double quotes as PrepareSearchWords takes it; a part in double
// quotes (an unclosed one runs to the end) is a phrase when it holds two words or more, else its
// word is one more word. A phrase without a word the index holds is left out (named in ignored),
// as are the words beyond the 64th. The operator is "AND" or anything else for "OR".
TFtiQuery PrepareFulltextQuery(const TFtiWords& words, const QString& text, const QString& op);

// The documents a full-text search finds, in catalogue order or ranked by relevance.
//
// Ranking: a word counts the more the rarer it is in the index (its documents against the
// archive's), more where it stands in the name or another indexed field than in the file's text,
// more the more often the text holds it, and a little more where it is the search word itself
// rather than a longer word; a document holding more of the words comes first; the words close
// together count more than far apart; newer documents (CREATEDATE) a little more. All documents
// are scored by the index's own counts; the first refinedDocuments of them are then scored with
// their fields and the first kTextBytesRanked bytes of their kept text, and come first in that
// order; the others follow by the index's counts.
class TFtiSearch
{
public:
    static constexpr int kDefaultRefined = 20;
    static constexpr qsizetype kTextBytesRanked = 4 * 1024;

    TFtiSearch(SqlConnection& connection, const TFtiWords& words);

    struct Result
    {
        std::vector<qint64> keys; // ascending, or ranked
        bool ranked = false;
        // Documents found by the words of a phrase whose order could not be checked: a file whose
        // text the index did not keep.
        int unchecked = 0;
        // The condition on DOCID of the documents, as WordsToCondition writes it.
        QString condition() const;
    };
    // A failing statement raises its error.
    Result Run(const TFtiQuery& query, bool rank);

    int refinedDocuments = kDefaultRefined;
    double today = 0; // a day serial; the current day when 0
    // Whether the index reads the file of a document (so that a missing kept text means that its
    // phrases cannot be checked): by default in index mode 2 an indexable file.
    std::function<bool(const QString& fileName)> readsFile;

private:
    struct Document;
    // The documents found by the words; for ranking, with the words they hold as typed.
    std::vector<Document> documentsOfWords(const TFtiQuery& query, bool rank);
    void checkPhrases(const TFtiQuery& query, std::vector<Document>& documents, Result& result);
    void rank(const TFtiQuery& query, std::vector<Document>& documents);

    SqlConnection& m_connection;
    const TFtiWords& m_words;
    std::vector<qint64> m_documentCounts; // of each search word, by the last search
};

// The passages of a document for the query: those of its kept text; where that holds none of the
// words (or there is none), those of its indexed fields. textKept tells whether a text is kept.
std::vector<TFtiPassage> DocumentPassages(
    SqlConnection& connection, const TFtiWords& words, const TFtiQuery& query, qint64 key, bool* textKept = nullptr);
