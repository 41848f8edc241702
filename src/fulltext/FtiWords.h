#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class SqlConnection;
class SqlRecordSet;
class TDModul;

// The words collected for one document: each distinct normal form once, in the order found. Its
// text form begins with "." and has each word followed by ".": ".haus.garten.". The words are
// found through a table of their hashes, which keeps each word's hash for those who look the
// words up elsewhere (the rebuild's store).
class TFtiWordList
{
public:
    static size_t hashOf(QStringView word);

    bool contains(const QString& word) const { return indexOf(word, hashOf(word)) >= 0; }
    bool contains(QStringView word, size_t hash) const { return indexOf(word, hash) >= 0; }
    bool add(const QString& word) { return add(word, hashOf(word)); } // false when it is there already
    bool add(const QString& word, size_t hash);
    // The place of the word in the list, -1 when it is not there.
    qsizetype indexOf(QStringView word, size_t hash) const;
    const QStringList& words() const { return m_words; }
    // For a lookup of a large list coming soon, its memory is fetched ahead in steps: the slot of the
    // hash, then the word the slot names (answering its place, -1 when the slot is empty; it may be
    // another word's), then the word's characters.
    void prefetchSlot(size_t hash) const;
    qsizetype prefetchEntry(size_t hash) const;
    void prefetchText(qsizetype i) const;
    size_t hashAt(qsizetype i) const { return m_hashes[size_t(i)]; }
    bool isEmpty() const { return m_words.isEmpty(); }
    qsizetype size() const { return m_words.size(); }
    QString text() const;

private:
    void place(qsizetype i);

    QStringList m_words;
    std::vector<size_t> m_hashes; // of m_words
    // A word's index + 1 and the high half of its hash, or 0; open addressing, a power of two long.
    std::vector<quint64> m_slots;
};

// The words one reading thread met, each with a number of its own (0, 1, 2, ... in the order met),
// and the words of its current document as those numbers: each once, in the order found. The
// numbers go to the store with the words met for the first time in the document, so that the store
// looks each word up once per reader instead of once per document, and no word of a document is
// copied.
class TFtiReaderWords
{
public:
    struct NewWord
    {
        qint32 number = 0;
        QString text;
        size_t hash = 0;
    };
    // The words of a document, handed to the store (TFtiBulkStore::add) in the order they were made.
    struct Document
    {
        int reader = 0; // which reader's numbers
        std::vector<qint32> numbers;
        std::vector<NewWord> newWords; // met for the first time: they are learnt even when numbers is empty
    };

    explicit TFtiReaderWords(int reader)
        : m_reader(reader)
    {
        startDocument();
    }
    void startDocument();
    // The word of the current document; false when it was there already or is a stop word.
    bool take(QStringView word, size_t hash, const TFtiWordList& stopWords);
    // The current document's words, those new to the reader included; the reader starts afresh.
    Document takeDocument();

private:
    int m_reader;
    TFtiWordList m_words;
    static constexpr qint32 kStopWord = -1;
    std::vector<qint32> m_lastDocument; // of m_words: the document it was last taken for, or kStopWord
    qint32 m_document = 0;
    Document m_current;
};

// The memory that the readers of files take together: a file is read once its share is free, so
// that however many files are read at once (the index thread's readers, a rebuild's) their reading
// stays within the total, 256 MB unless set otherwise. A share larger than the total takes all.
class TFtiReadingBudget
{
public:
    static constexpr qint64 kDefaultTotal = 256LL * 1024 * 1024;
    static TFtiReadingBudget& shared();

    void setTotal(qint64 bytes);
    qint64 total() const;
    // The most taken at once since the total was set.
    qint64 peak() const;

    // A share taken, given back when it goes.
    class Share
    {
    public:
        Share(TFtiReadingBudget& budget, qint64 bytes)
            : m_budget(budget)
            , m_bytes(bytes)
        {
        }
        ~Share() { m_budget.give(m_bytes); }
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

    private:
        TFtiReadingBudget& m_budget;
        qint64 m_bytes;
    };
    // Waits until the bytes are free and takes them.
    [[nodiscard]] std::unique_ptr<Share> take(qint64 bytes);

private:
    void give(qint64 bytes);

    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
    qint64 m_total = kDefaultTotal;
    qint64 m_taken = 0;
    qint64 m_peak = 0;
};

// What a word is, how the words of a record and of its file are found, and the store operations
// on FTIWORD and FTIWID. The store operations take the connection to work on, so that the index
// thread uses its own; they may run in that thread while the main thread splits words.
class TFtiWords
{
public:
    static constexpr int kMaxWordLength = 30;
    static constexpr qint64 kPieceSize = 1024 * 1024;

    explicit TFtiWords(TDModul& dm);

    // --- words
    void SetWordCharacters(bool ignoreDigits);
    bool IsWordCharacter(QChar c) const;
    // The settings as they are now: digits separate words; the index holds the words of files
    // (index mode 2).
    bool IgnoresDigits() const;
    bool IndexesFiles() const;
    // Lower case, ä ö ü ß as ae oe ue ss, at most 30 characters.
    static QString NormalForm(const QString& word);
    // Adds the words of the text; with an ignored list every word not added is appended to it as
    // it was written.
    void SplitWords(const QString& text, TFtiWordList& list, QStringList* ignored = nullptr) const;

    // --- stop words
    void LoadStopWords();
    bool IsStopWord(const QString& word) const;
    // Loads the stop words unless that was done: afterwards words may be split in several
    // threads at once.
    void EnsureStopWords() const;
    const QStringList& StopWords() const { return m_stopWords; }
    // Writes the stop-word file from its editable source list: every line trimmed, normalised,
    // dropped when shorter than the minimum length or holding a character words may not hold;
    // sorted, and written in one piece. Answers false when the target cannot be written.
    static bool BuildStopWordFile(const QString& source, const QString& target, int ignoreLength, bool ignoreDigits);

    // --- records and files
    bool IsFileNotIndexable(const QString& fileName) const;
    // The same by the name's type alone, for a file that is not on disk (one kept in the archive).
    bool IsTypeNotIndexable(const QString& fileName) const;
    void CollectFieldWords(const SqlRecordSet& records, TFtiWordList& list) const;
    // The texts CollectFieldWords splits: the values of the indexed fields (APPLNAME: with the
    // type's caption). Taken where the record is; SplitWords may split them in another thread.
    QStringList FieldTexts(const SqlRecordSet& records) const;
    // The words of one field value (APPLNAME: with the type's caption).
    void CollectValueWords(const QString& fieldName, const QString& value, TFtiWordList& list) const;
    // The same texts of a value of an indexed field as FieldTexts gives them.
    void AppendFieldTexts(const QString& fieldName, const QString& value, QStringList& texts) const;
    // The indexed fields of the catalogue (DOCUMENT), by the declared types of its columns.
    QStringList IndexedFields(SqlConnection& connection) const;
    // The words of the document's file contents (a note's text for "(internes Dokument)"); with a
    // text, the text they were split from is appended to it (as ReadFileText hands it over).
    void CollectFileWords(const QString& fileName, TFtiWordList& list, qint64 docKey, QString* text = nullptr) const;
    // The same for a reading thread: the words go to the reader's current document.
    void CollectFileWords(
        const QString& fileName, TFtiReaderWords& words, qint64 docKey, QString* text = nullptr) const;
    // The text CollectFileWords splits, handed over piece by piece: the converted file, at most
    // FtiMaxFileSize megabytes in pieces of 1 MiB that cut no word, HTML reduced to its text; the
    // text of an office document, EPUB book or mail message (at most FtiMaxFileSize mebi-characters,
    // an office document's as it is unpacked); a note's plain text. Nothing when no words of the
    // file are to be added. The reading takes its share of the reading budget first.
    void ReadFileText(
        const QString& fileName, qint64 docKey, const std::function<void(const QString& piece)>& take) const;

    // The caption of a document type key (the key when there is no such type).
    std::function<QString(const QString& key)> TypeCaption;
    // Files whose text is to be read from their pictures in a second pass, after the text of every
    // file is in the index: a picture file, a PDF file with pages that hold a picture and (almost) no
    // text. Called from the reading threads. Without it the pictures are read as their file is.
    std::function<void(qint64 docKey, const QString& file)> RecognitionWanted;
    // The plain text of a stored note; empty when there is none.
    std::function<QString(qint64 docKey)> NoteText;

    // --- store
    void AddWordToDocument(SqlConnection& connection, const QString& word, qint64 docKey, bool quiet, bool additive);
    void RemoveWordFromDocument(SqlConnection& connection, qint64 docKey, const QString& word);
    void RemoveAllWordsOfDocument(SqlConnection& connection, qint64 docKey);
    // A key for a new word, -1 when none could be taken.
    qint64 NewWordKey(SqlConnection& connection) { return NewWordKeys(connection, 1); }
    // The first of count consecutive new keys, taken from the counter at once; -1 when none could
    // be taken.
    qint64 NewWordKeys(SqlConnection& connection, qint64 count);

    // Words handed to AddWordToDocument since the current document's indexing began.
    std::atomic<int> ProgressCounter{0};
    // Called (not quiet) after each word, for the rebuild's progress text.
    std::function<void()> ShowProgress;
    // How a failed key attempt waits; 150 ms by default.
    std::function<void(int milliseconds)> wait;

private:
    friend class TFtiBulkStore;
    qint64 multiUserKey(SqlConnection& connection, qint64 count);
    qint64 singleUserKey(SqlConnection& connection, qint64 count);
    void splitPiece(const QString& text, TFtiWordList& list) const { SplitWords(text, list, nullptr); }
    // Splits the text; take(form, hash) decides whether a word of the normal form, long enough and of
    // the characters a stored word may hold, is added (answering true when it was).
    template <class Take>
    void splitWith(const QString& text, QStringList* ignored, Take&& take) const;
    QString convertedFile(const QString& fileName, qint64 docKey, bool& skip) const;
    // Office documents, EPUB books and mail messages, whose text is read inside the program: their
    // text, at most limit characters (0: all), handed over. False for any other file.
    bool readInProgram(
        const QString& fileName, qint64 limit, const std::function<void(const QString& piece)>& take) const;
    // The text read from a picture, in a temporary file; skip when there is none.
    QString recognisedPicture(const QString& fileName, bool& skip) const;
    // A PDF file with pages that hold a picture and (almost) no text: the text of its pictures is
    // read in the second pass, or added to its text file here when there is none.
    void recognisePdfPages(const QString& fileName, const QString& textFile, qint64 docKey) const;

    TDModul& m_dm;
    bool m_ignoreDigits = true;
    mutable QStringList m_stopWords; // sorted
    mutable TFtiWordList m_stopWordSet; // the same, for the lookup by the hash the split has computed
    mutable bool m_stopWordsLoaded = false;
    std::mutex m_keyMutex;
    qint64 m_wordCounter = -1; // single-user: the last key handed out
    QString m_counterArchive;
};

// The store of a whole-index rebuild. The words of many documents are collected in memory and
// written together: the new words sorted into FTIWORD, their keys taken from the counter as one
// block in the order the words were first found, then the rows sorted into FTIWID, so that both
// tables grow along their keys. A word that another connection stored meanwhile keeps its key.
// Failing statements are logged as AddWordToDocument logs them, and writing goes on.
class TFtiBulkStore
{
public:
    TFtiBulkStore(TFtiWords& words, SqlConnection& connection);

    // The words of a document, without those of added (its words handed over already); each is
    // counted as AddWordToDocument counts it (not quiet). New words get their keys in the order
    // they were first found: by the document's place (order; by default the order of the calls),
    // and within a document the words of added before those of the list.
    void add(const TFtiWordList& list, qint64 docKey, const TFtiWordList* added = nullptr, qint64 order = -1);
    // The same for the words of a reading thread; the documents of each reader in the order it made them.
    void add(
        const TFtiReaderWords::Document& words, qint64 docKey, const TFtiWordList* added = nullptr, qint64 order = -1);
    // The modification time of a document's file, written to FTIUPDATE with its words.
    void addFileTime(qint64 docKey, double time);
    // Words in FTIWORD keep their keys: they are looked up before new keys are taken. For
    // additions to an index that holds words; a rebuild starts from empty tables.
    void reuseStoredKeys() { m_reuseStoredKeys = true; }
    // The document's words collected here replace those it has: the flush removes its stored rows
    // that are not among the collected ones and writes only its new ones, in the same transaction.
    void renew(qint64 docKey) { m_renewed.push_back(docKey); }
    // Rows collected and not yet written.
    size_t pending() const { return m_rows.size(); }
    // Writes what was collected, in one transaction.
    void flush();

private:
    struct Word
    {
        QString text;
        qint64 key = 0; // 0 until stored
        qint64 firstDocument = 0;
    };
    struct RowsByWord
    {
        std::vector<size_t> start; // of a word's documents; one more than there are words
        std::vector<qint64> documents;
    };
    // The place of the word in m_list, where it is added when it is new; found is where it was met.
    int wordId(const QString& word, size_t hash, qint64 docKey, quint64 found);
    void learn(const TFtiReaderWords::Document& words);
    template <class HashAt>
    void fetchAhead(qsizetype i, qsizetype count, const HashAt& hashAt) const;
    void countWord(int& counted);
    qint64 storeNewWords();
    qint64 storeFoundWords();
    void takeStoredKeys();
    RowsByWord groupRows(size_t words);
    std::vector<std::pair<qint64, qint64>> sortedRows(const RowsByWord& grouped) const;
    void replaceStoredRows(std::vector<std::pair<qint64, qint64>>& rows);

    TFtiWords& m_words;
    SqlConnection& m_connection;
    TFtiWordList m_known; // every word met, in the order of m_list
    std::vector<Word> m_list;
    static constexpr quint64 kNotFound = ~quint64(0); // learnt from a reader, in no document yet
    std::vector<quint64> m_firstFound; // of m_list: where it was first found (document place, place in it)
    std::vector<int> m_new; // positions of the words not yet stored, in the order found
    std::vector<std::vector<int>> m_readerWords; // of each reader: its numbers' places in m_list
    std::vector<std::pair<int, qint64>> m_rows; // word position, document key
    std::vector<std::pair<qint64, double>> m_times;
    std::vector<qint64> m_renewed; // documents whose stored rows the flush replaces
    qint64 m_calls = 0;
    bool m_reuseStoredKeys = false;
};
