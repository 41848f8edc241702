/*
 * Turns a typed full-text search into a list of document keys, ranked when asked.
 * PrepareFulltextQuery splits the text into loose words and quoted phrases, and gives each search
 * word an index that serves as its bit in 64-bit masks. TFtiSearch::Run finds documents by these
 * words in the index (documentsOfWords). It then drops the documents whose stored text and fields
 * lack the phrases they need (checkPhrases). With ranking, it orders them by a score from the
 * index counts and refines the first refinedDocuments of them with their fields, text and age
 * (rank). DocumentPassages finds the passages to show for one document.
 */
#include "FtiRanking.h"

#include "archive/DocumentColumns.h"
#include "archive/DocumentTexts.h"
#include "archive/SearchCriteria.h"
#include "fulltext/FtiSearch.h"
#include "platform/db/DateSerial.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <unordered_map>

namespace {
// The weights of the ranking, against a word found in the index (1).
constexpr double kFieldWeight = 1.5; // the word stands in a field
// The share is 0.5·n/(n+1.5): one occurrence gives 0.2, three give about 0.33, and it never
// reaches 0.5.
constexpr double kTextWeight = 0.5; // the text holds it, the more often the more, up to this
// At n = 1.5 the share is 0.5·1.5/3 = 0.25, half of kTextWeight.
constexpr double kTextSaturation = 1.5; // occurrences at which the text's share is half of it
constexpr double kSearchWordWeight = 0.2; // the stored word is the search word itself
constexpr double kNearWeight = 0.75; // the words next to one another
// Multiplied by the rarity of the words found and reduced with age, as in rank.
constexpr double kNewWeight = 0.1; // a document of today
// Age 365 days gives 0.1·365/730 = 0.05 per unit of rarity, and age 0 gives the full 0.1.
constexpr double kNewHalfDays = 365.0; // the age at which that share is half of it
// Documents whose fields and texts are held at once while their phrases are checked.
constexpr size_t kKeysPerStatement = 200;

quint64 bit(int word)
{
    // Each search word's index is one bit of a 64-bit mask, so a mask can hold word indexes 0 to
    // 63 only.
    return quint64(1) << word;
}
} // namespace

// --- the query -------------------------------------------------------------------------------

TFtiTextQuery TFtiQuery::textQuery() const
{
    TFtiTextQuery query;
    for (const QString& word : words.words())
        query.words << word.toLatin1();
    for (const QList<QByteArray>& phrase : phrases)
        query.phrases << phrase;
    query.ignoreDigits = ignoreDigits;
    return query;
}

TFtiQuery PrepareFulltextQuery(const TFtiWords& words, const QString& text, const QString& op)
{
    TFtiQuery query;
    // "AND" in any letter case means that all words are needed; any other operator means that any
    // one of them is enough.
    query.all = op.compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0;
    query.ignoreDigits = words.IgnoresDigits();
    // The parts outside and inside double quotes.
    QString outside;
    QStringList quoted;
    QString part;
    bool inQuotes = false;
    // Text between quotes becomes a phrase, and the rest is joined with spaces. For example, a "b
    // c" d gives the phrase "b c" and the outside text "a " + " d". An unclosed quote makes the
    // rest of the text a phrase.
    for (const QChar c : text) {
        if (c != QLatin1Char('"')) {
            part += c;
            continue;
        }
        if (inQuotes)
            quoted << part;
        else
            outside += part + QLatin1Char(' ');
        part.clear();
        inQuotes = !inQuotes;
    }
    if (inQuotes)
        quoted << part;
    else
        outside += part;

    const TFtiWordList typed = PrepareSearchWords(words, outside, query.ignored);
    for (const QString& word : typed.words()) {
        // Words past kMaxWords are reported as ignored and get no bit.
        if (query.words.size() >= TFtiQuery::kMaxWords) {
            query.ignored << word;
            continue;
        }
        query.words.add(word);
        // outsidePhrases runs parallel to words: true marks a word that a document may be found by
        // on its own.
        query.outsidePhrases.push_back(true);
    }
    for (const QString& phrase : quoted) {
        QList<QByteArray> forms;
        const QByteArray utf8 = phrase.toUtf8();
        // forms are the phrase's words as the text scanner reads them, compared later by
        // HasPhrase; indexed splits it as the index does, for finding documents.
        TFtiTextWords scan(utf8, query.ignoreDigits);
        while (scan.next())
            forms << scan.form().toByteArray();
        TFtiWordList indexed;
        QStringList left;
        words.SplitWords(ExpandWildcards(phrase), indexed, &left);
        qsizetype added = 0;
        for (const QString& word : indexed.words())
            added += query.words.contains(word) ? 0 : 1;
        // A phrase with no index words, or one whose new words would pass kMaxWords, is dropped
        // whole and reported trimmed.
        if (indexed.isEmpty() || query.words.size() + added > TFtiQuery::kMaxWords) {
            if (!phrase.trimmed().isEmpty())
                query.ignored << phrase.trimmed();
            continue;
        }
        std::vector<int> places;
        for (const QString& word : indexed.words()) {
            if (!query.words.contains(word)) {
                query.words.add(word);
                // A word first met in a phrase of two or more forms is not a loose word, so a
                // document found only by it has to hold the phrase. A single quoted word counts as
                // loose. A word already typed outside keeps true.
                query.outsidePhrases.push_back(forms.size() < 2);
            }
            // places holds the bit of every phrase word, including words added earlier, so a
            // phrase's mask needs all of them.
            places.push_back(int(query.words.words().indexOf(word)));
        }
        if (forms.size() < 2)
            continue; // one word in quotes is a word
        query.phrases.push_back(forms);
        query.phraseWords.push_back(places);
    }
    return query;
}

// --- the search ------------------------------------------------------------------------------

struct TFtiSearch::Document
{
    qint64 key = 0;
    // Bit i stands for query.words[i].
    quint64 words = 0; // the search words the index finds it by
    // From the exact-word statement, which is read only when ranking; otherwise 0.
    quint64 searchWords = 0; // of those, the ones it holds as they were typed
    double score = 0;
};

namespace {
struct DocumentFields
{
    QStringList texts; // of the indexed fields
    QString fileName;
    // A date serial, compared in rank with DateSerial's value for today.
    double created = 0; // 0 without a date
};

// The indexed field texts, the file and the creation date of the documents, read with one
// statement run for each key.
void readFields(SqlConnection& connection, const TFtiWords& words, const std::vector<qint64>& keys,
    const std::function<void(qint64, const DocumentFields&)>& take)
{
    if (keys.empty())
        return;
    const QStringList fields = words.IndexedFields(connection);
    const TableSchema& schema = connection.tableSchema(QStringLiteral("DOCUMENT"));
    const bool fileNames = schema.indexOf(DocColumn::FileName) >= 0;
    const bool created = schema.indexOf(DocColumn::CreateDate) >= 0;
    // Missing columns are selected as NULL, so the field texts always start at column 2.
    QStringList columns{fileNames ? DocColumn::FileName : QStringLiteral("NULL"),
        created ? DocColumn::CreateDate : QStringLiteral("NULL")};
    for (const QString& field : fields)
        columns << QLatin1Char('[') + field + QLatin1Char(']');
    auto statement = connection.prepare(
        QStringLiteral("SELECT %1 FROM DOCUMENT WHERE DOCID = ?").arg(columns.join(QLatin1Char(','))));
    for (const qint64 key : keys) {
        statement->reset();
        statement->bind(1, key);
        // A key without a DOCUMENT row is skipped and take is not called for it, so the callers
        // have to cope with keys that never arrive.
        if (!statement->step())
            continue;
        DocumentFields found;
        found.fileName = statement->value(0).toString();
        if (!statement->isNull(1))
            found.created = statement->value(1).toDouble();
        for (qsizetype f = 0; f < fields.size(); ++f)
            words.AppendFieldTexts(fields[f], statement->value(int(f) + 2).toString(), found.texts);
        take(key, found);
    }
}
} // namespace

QString TFtiSearch::Result::condition() const
{
    // Unranked keys are handed on in the order FindDocuments gave them.
    if (!ranked)
        return KeysToCondition(keys);
    // Ranked keys are in score order; the condition is built from a sorted copy, so that order
    // stays in keys.
    std::vector<qint64> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    return KeysToCondition(sorted);
}

TFtiSearch::TFtiSearch(SqlConnection& connection, const TFtiWords& words)
    : m_connection(connection)
    , m_words(words)
{
    readsFile = [this](const QString& fileName) {
        // A document counts as read from a file when the index reads files at all, it has a file
        // name, and that name is not excluded.
        return m_words.IndexesFiles() && !fileName.isEmpty() && !m_words.IsFileNotIndexable(fileName);
    };
}

TFtiSearch::Result TFtiSearch::Run(const TFtiQuery& query, bool rank)
{
    Result result;
    result.ranked = rank;
    if (query.isEmpty())
        return result;
    // Without ranking or phrases the index answers directly, with no transaction and no
    // per-document work.
    if (!rank && query.phrases.empty()) {
        result.keys = FindDocuments(m_connection, query.words, query.all);
        return result;
    }
    // The statements read in one transaction: one view of the archive, locked once.
    SqlTransaction reading(m_connection, false);
    std::vector<Document> documents = documentsOfWords(query, rank);
    if (!query.phrases.empty())
        checkPhrases(query, documents, result);
    if (rank)
        this->rank(query, documents);
    reading.commit();
    result.keys.reserve(documents.size());
    for (const Document& document : documents)
        result.keys.push_back(document.key);
    return result;
}

std::vector<TFtiSearch::Document> TFtiSearch::documentsOfWords(const TFtiQuery& query, bool rank)
{
    const QStringList& words = query.words.words();
    std::vector<std::vector<qint64>> keysOf(size_t(words.size()));
    std::vector<std::vector<qint64>> searchWordKeysOf(size_t(words.size()));
    TFtiWordStatement prefixes(m_connection);
    std::optional<TFtiWordStatement> searchWords; // only for ranking
    for (qsizetype i = 0; i < words.size(); ++i) {
        prefixes.keys(words[i], keysOf[size_t(i)]);
        // With AND, a word that no document holds ends the search at once, before the other words
        // are read.
        if (query.all && keysOf[size_t(i)].empty())
            return {};
        if (rank) {
            if (!searchWords)
                searchWords.emplace(m_connection, TFtiWordStatement::Match::Word);
            searchWords->keys(words[i], searchWordKeysOf[size_t(i)]);
        }
    }
    // set_intersection and set_union expect the key lists sorted ascending, and the combined list
    // stays sorted. With AND, [1,3,5] and [3,4,5] give [3,5]; with OR they give [1,3,4,5].
    std::vector<qint64> combined = keysOf.front();
    std::vector<qint64> next;
    for (size_t i = 1; i < keysOf.size(); ++i) {
        next.clear();
        if (query.all)
            std::set_intersection(
                combined.begin(), combined.end(), keysOf[i].begin(), keysOf[i].end(), std::back_inserter(next));
        else
            std::set_union(
                combined.begin(), combined.end(), keysOf[i].begin(), keysOf[i].end(), std::back_inserter(next));
        combined.swap(next);
    }
    std::vector<Document> documents(combined.size());
    for (size_t d = 0; d < combined.size(); ++d)
        documents[d].key = combined[d];
    // Which words each document was found by: the sorted lists walked side by side.
    const auto mark = [&documents](const std::vector<qint64>& keys, quint64 Document::*field, quint64 wordBit) {
        // d only moves forward, so each key list is walked once against documents; keys missing
        // from documents (under AND) are passed over.
        size_t d = 0;
        for (const qint64 key : keys) {
            while (d < documents.size() && documents[d].key < key)
                ++d;
            if (d == documents.size())
                break;
            if (documents[d].key == key)
                documents[d].*field |= wordBit;
        }
    };
    m_documentCounts.assign(keysOf.size(), 0);
    for (size_t i = 0; i < keysOf.size(); ++i) {
        mark(keysOf[i], &Document::words, bit(int(i)));
        mark(searchWordKeysOf[i], &Document::searchWords, bit(int(i)));
        // The index's document count for each word is kept for rank's rarity, taken before phrases
        // remove any documents.
        m_documentCounts[i] = qint64(keysOf[i].size());
    }
    return documents;
}

void TFtiSearch::checkPhrases(const TFtiQuery& query, std::vector<Document>& documents, Result& result)
{
    const TFtiTextQuery textQuery = query.textQuery();
    quint64 plainWords = 0;
    // The bits of words that may find a document without a phrase.
    for (size_t i = 0; i < query.outsidePhrases.size(); ++i)
        if (query.outsidePhrases[i])
            plainWords |= bit(int(i));
    std::vector<quint64> phraseBits;
    for (const std::vector<int>& places : query.phraseWords) {
        quint64 bits = 0;
        // A phrase's mask holds all its words, so a document can hold the phrase only if it was
        // found by every one of them.
        for (const int place : places)
            bits |= bit(place);
        phraseBits.push_back(bits);
    }
    // The phrases a document has to hold one of (all of them, with "AND"); none when it is found
    // by a word outside the phrases (with "OR").
    const auto phrasesToCheck = [&](const Document& document) {
        quint64 phrases = 0;
        if (!query.all && (document.words & plainWords) != 0)
            return phrases;
        for (size_t p = 0; p < phraseBits.size(); ++p)
            if ((document.words & phraseBits[p]) == phraseBits[p])
                phrases |= bit(int(p));
        return phrases;
    };
    std::vector<qint64> keys;
    for (const Document& document : documents)
        if (phrasesToCheck(document) != 0 || query.all)
            keys.push_back(document.key);
    std::unordered_map<qint64, bool> keep;
    // Keys are taken 200 at a time, so the texts of at most 200 documents are held at once.
    for (size_t first = 0; first < keys.size(); first += kKeysPerStatement) {
        const std::vector<qint64> part(keys.begin() + qsizetype(first),
            keys.begin() + qsizetype(std::min(keys.size(), first + kKeysPerStatement)));
        const std::unordered_map<qint64, QByteArray> texts = DocumentTexts::findAll(m_connection, part);
        readFields(m_connection, m_words, part, [&](qint64 key, const DocumentFields& fields) {
            // A binary search, which relies on documents still being sorted by key from
            // documentsOfWords.
            const auto document = std::lower_bound(
                documents.begin(), documents.end(), key, [](const Document& d, qint64 k) { return d.key < k; });
            if (document == documents.end() || document->key != key)
                return;
            const quint64 phrases = phrasesToCheck(*document);
            const auto text = texts.find(key);
            std::vector<QByteArray> fieldTexts;
            for (const QString& field : fields.texts)
                fieldTexts.push_back(field.toUtf8());
            bool holdsAll = true;
            bool holdsOne = false;
            for (size_t p = 0; p < phraseBits.size(); ++p) {
                if (!(phrases & bit(int(p))))
                    continue;
                // A phrase counts when the stored text or any one field holds it.
                bool holds = text != texts.end() && HasPhrase(text->second, textQuery, int(p));
                for (size_t f = 0; f < fieldTexts.size() && !holds; ++f)
                    holds = HasPhrase(fieldTexts[f], textQuery, int(p));
                holdsAll = holdsAll && holds;
                holdsOne = holdsOne || holds;
            }
            // With AND, a document whose words cover no phrase completely (phrases == 0) is
            // dropped, and one that covers several has to hold all of them.
            bool kept = query.all ? holdsAll && phrases != 0 : holdsOne;
            // Where the index read a file but kept no text of it, the phrase's words count.
            if (!kept && text == texts.end() && readsFile && readsFile(fields.fileName)) {
                kept = true;
                // result.unchecked counts the documents kept on their words alone.
                ++result.unchecked;
            }
            keep[key] = kept;
        });
    }
    documents.erase(std::remove_if(documents.begin(), documents.end(),
                        [&](const Document& document) {
                            // These documents were never read for phrases, so they stay.
                            if (!query.all && phrasesToCheck(document) == 0)
                                return false; // found by a word outside the phrases
                            const auto found = keep.find(document.key);
                            // Documents never read, because they have no DOCUMENT row, are missing
                            // from keep and are removed.
                            return found == keep.end() || !found->second;
                        }),
        documents.end());
}

void TFtiSearch::rank(const TFtiQuery& query, std::vector<Document>& documents)
{
    if (documents.empty())
        return;
    // How rare each word is: its documents against the archive's (the largest key stands for
    // their number; counting them would cost more than the search).
    const qint64 largestKey = m_connection.scalar(QStringLiteral("SELECT MAX(DOCID) FROM DOCUMENT")).toLongLong();
    const size_t wordCount = m_documentCounts.size();
    std::vector<double> rarity(wordCount);
    double allRarity = 0;
    for (size_t i = 0; i < wordCount; ++i) {
        const double total = double(std::max(largestKey, m_documentCounts[i]));
        // With largest key 1000, a word in 10 documents gets log(1 + 100) ≈ 4.62 and a word in
        // 1000 gets log 2 ≈ 0.69. The max keeps the ratio at 1 or more.
        rarity[i] = std::log(1.0 + total / double(std::max<qint64>(1, m_documentCounts[i])));
        allRarity += rarity[i];
    }
    const auto found = [&](quint64 words) {
        double sum = 0;
        for (size_t i = 0; i < wordCount; ++i)
            if (words & bit(int(i)))
                sum += rarity[i];
        return sum;
    };
    // By the index's counts: the words found, how rare they are, the search words themselves.
    for (Document& document : documents) {
        // share is the fraction of all rarity that the document holds, squared so that missing
        // words weigh heavily. With the rarities 4.62 and 0.69, a document with only the first
        // word has share 0.87 and scores 0.757 · 4.62 ≈ 3.50; a document with both scores 5.31.
        const double share = found(document.words) / allRarity;
        document.score = share * share
            * (found(document.words) + kSearchWordWeight * found(document.searchWords & document.words));
    }
    const auto byScore = [](const Document& a, const Document& b) {
        return a.score != b.score ? a.score > b.score : a.key > b.key; // the newer first
    };
    std::sort(documents.begin(), documents.end(), byScore);

    // The first ones with their fields and their text.
    const size_t refined = std::min(documents.size(), size_t(std::max(0, refinedDocuments)));
    if (refined == 0)
        return;
    std::vector<qint64> keys;
    for (size_t d = 0; d < refined; ++d)
        keys.push_back(documents[d].key);
    const TFtiTextQuery textQuery = query.textQuery();
    const std::unordered_map<qint64, QByteArray> texts = DocumentTexts::findAll(m_connection, keys, kTextBytesRanked);
    // today can be set; at 0 or below, the current date is used.
    const double now = today > 0 ? today : DateSerial::fromDateTime(QDateTime::currentDateTime());
    std::unordered_map<qint64, double> scores;
    readFields(m_connection, m_words, keys, [&](qint64 key, const DocumentFields& fields) {
        // Only the first refined documents are searched, because only their keys were read.
        const auto document = std::find_if(documents.begin(), documents.begin() + qsizetype(refined),
            [key](const Document& d) { return d.key == key; });
        if (document == documents.begin() + qsizetype(refined))
            return;
        std::vector<bool> inField(wordCount, false);
        double near = 0;
        // Each source on its own: a field, the text.
        const auto nearness = [&](const TFtiTextMatches& matches) {
            const qsizetype span = matches.shortestSpan();
            // With fewer than two words together there is nothing to be near. Otherwise the rarity
            // found is scaled by (wordsFound − 1)/(span − 1): three words found over a span of 5
            // give half of it.
            if (span < 2)
                return 0.0;
            double sum = 0;
            for (size_t i = 0; i < wordCount; ++i)
                if (matches.counts[i] > 0)
                    sum += rarity[i];
            return sum * double(matches.wordsFound() - 1) / double(span - 1);
        };
        for (const QString& field : fields.texts) {
            const TFtiTextMatches matches = FindInText(field.toUtf8(), textQuery);
            for (size_t i = 0; i < wordCount; ++i)
                inField[i] = inField[i] || matches.counts[i] > 0;
            // The best single source counts, not the sum over fields and text.
            near = std::max(near, nearness(matches));
        }
        std::vector<int> inText(wordCount, 0);
        if (const auto text = texts.find(key); text != texts.end()) {
            const TFtiTextMatches matches = FindInText(text->second, textQuery);
            for (size_t i = 0; i < wordCount; ++i)
                inText[i] = matches.counts[i];
            near = std::max(near, nearness(matches));
        }
        double words = 0;
        for (size_t i = 0; i < wordCount; ++i) {
            // Only words the index found the document by add to its score.
            if (!(document->words & bit(int(i))))
                continue;
            const double occurrences = inText[i];
            // With rarity 4.62, the word in a field, three occurrences in the text and an exact
            // match: 4.62 · (1 + 1.5 + 0.33 + 0.2) ≈ 14.0.
            words += rarity[i]
                * (1.0 + (inField[i] ? kFieldWeight : 0.0) + kTextWeight * occurrences / (occurrences + kTextSaturation)
                    + ((document->searchWords & bit(int(i))) ? kSearchWordWeight : 0.0));
        }
        const double share = found(document->words) / allRarity;
        double score = share * share * (words + kNearWeight * near);
        if (fields.created > 0) {
            const double age = std::max(0.0, now - fields.created);
            // With the words' rarity at 5.31 and an age of 365 days, the bonus is 0.1 · 5.31 · 0.5
            // ≈ 0.27.
            score += kNewWeight * found(document->words) * kNewHalfDays / (kNewHalfDays + age);
        }
        scores[key] = score;
    });
    // A refined document without a DOCUMENT row keeps its first score.
    for (size_t d = 0; d < refined; ++d)
        if (const auto score = scores.find(documents[d].key); score != scores.end())
            documents[d].score = score->second;
    // Only the refined front is reordered; the rest stay behind it in index-count order, whatever
    // their scores.
    std::stable_sort(documents.begin(), documents.begin() + qsizetype(refined), byScore);
}

std::vector<TFtiPassage> DocumentPassages(
    SqlConnection& connection, const TFtiWords& words, const TFtiQuery& query, qint64 key, bool* textKept)
{
    const TFtiTextQuery textQuery = query.textQuery();
    const std::optional<QByteArray> text = DocumentTexts::find(connection, key);
    // Tells the caller whether a stored text exists at all, even when it yields no passage.
    if (textKept)
        *textKept = text.has_value();
    if (text) {
        std::vector<TFtiPassage> passages = FindPassages(*text, textQuery);
        // The fields are consulted only when there is no text or the text has no passage.
        if (!passages.empty())
            return passages;
    }
    QStringList fieldTexts;
    readFields(
        connection, words, {key}, [&fieldTexts](qint64, const DocumentFields& fields) { fieldTexts = fields.texts; });
    std::vector<TFtiPassage> passages;
    for (const QString& field : std::as_const(fieldTexts)) {
        for (TFtiPassage& passage : FindPassages(field.toUtf8(), textQuery, 1))
            passages.push_back(std::move(passage));
        // Fields are taken in order until three or more passages are gathered.
        if (passages.size() >= 3)
            break;
    }
    return passages;
}
