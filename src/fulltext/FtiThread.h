#pragma once

#include "archive/DocumentStore.h"
#include "archive/FileHashes.h"
#include "archive/RecordServices.h"
#include "fulltext/FtiWords.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class DocumentQuery;
class SqlConnection;
class SqlRecordSet;
class TDModul;

// The words of a new document whose file the index thread reads: those of its fields, joined by
// those of its file once it has been read.
struct TFtiDocumentWords
{
    TFtiWordList words;
    QStringList fieldTexts; // still to be split, before the file's words join; empty once split
    QString file; // still to be read; empty once read
    bool keepsFileTime = false; // the catalogue has FTIUPDATE
    std::optional<double> fileTime; // of the file read, when it was one
    QString fingerprintFile; // the document file whose fingerprint is still to be taken
    std::optional<FileFingerprint> fingerprint; // taken, stored with the words
    // The second pass: the file's words are those read from its pictures; the text read is kept by
    // the content's digest.
    bool recognise = false;
    QByteArray digest; // of the content read
    std::optional<QString> recognised; // read now, to be kept
    // The text of the file (a note's text) is kept for passages and phrases (DOCTEXT): packed where
    // it is read, stored with the words. A renewal without a text to keep removes the one kept.
    bool keepText = false;
    std::optional<QString> readText; // a note's text, read where the note is; split and kept with the words
    std::optional<QByteArray> packedText;
};

// One small index operation for the index thread. AddDocumentWords gives a document all its words:
// added to those it has when additive, else in their place; its words, the removal of the old ones
// and the time of the file read are written in one transaction, so that a document is marked as
// indexed only together with its words.
struct TUpdateFtiItem
{
    enum Action { AddWord = 0, RemoveWord = 1, RemoveAllWords = 2, AddDocumentWords = 3 };
    TUpdateFtiItem() = default;
    TUpdateFtiItem(
        qint64 docId, bool additive, int action, QString word = {}, std::shared_ptr<TFtiDocumentWords> document = {})
        : DocId(docId)
        , Additive(additive)
        , Action(action)
        , Word(std::move(word))
        , Document(std::move(document))
    {
    }

    qint64 DocId = 0;
    bool Additive = false;
    int Action = AddWord;
    QString Word; // normal form; empty for RemoveAllWords and AddDocumentWords
    std::shared_ptr<TFtiDocumentWords> Document; // AddDocumentWords only
    bool operator==(const TUpdateFtiItem&) const = default;

    // How much of a transaction the item takes: one that reads a file counts as many words, one
    // that reads a file's pictures as many files (so that the count of files still waiting for
    // the recognition moves on a few at a time).
    size_t weight() const
    {
        return Action != AddDocumentWords ? 1 : Document && Document->recognise ? kRecognitionWeight : 10;
    }
    static constexpr size_t kRecognitionWeight = 100;
    // Adds words to a document (a new one, or one whose words it replaces): written in bulk with
    // the additions around it.
    bool isAddition() const { return Action == AddDocumentWords || (Action == AddWord && Additive); }
    // Replaces the words of its document.
    bool renews() const { return Action == AddDocumentWords && !Additive; }
    // The file of its new document is still to be read.
    bool waitsForFile() const { return Document && !Document->file.isEmpty(); }
};

// The queue between the main thread and the index thread; every access holds its lock. It also
// knows whether a worker is on it: the main thread starts one when it queues work and none is on
// the queue, and the worker leaves when it finds the queue empty, both under the lock, so that no
// item is left without a worker.
class TUpdateFtiQueue
{
public:
    // Appends; true when no worker is on the queue: the caller starts one, which counts as on the
    // queue from now on.
    bool append(std::vector<TUpdateFtiItem> items);
    // True when no worker was on the queue: the caller starts one (as append).
    bool claimWorker();
    // For the worker: items from the front up to a weight of count (at least one), and how many
    // still wait after them. When none are there the worker leaves the queue: leaving runs first,
    // with the lock held.
    std::vector<TUpdateFtiItem> take(size_t count, size_t& remaining, const std::function<void()>& leaving);
    // For a worker that still holds items taken before: as take, but it stays on the queue when
    // none are there.
    std::vector<TUpdateFtiItem> takeMore(size_t count, size_t& remaining);
    // For a worker that cannot go on: its items go back to the front and it leaves the queue (as
    // take does).
    void giveBack(std::vector<TUpdateFtiItem> items, const std::function<void()>& leaving);
    bool hasWorker() const;
    size_t size() const;
    // How many items from the front of items make one batch of at most a weight of count (at least
    // one when there are any).
    static size_t batchLength(const std::deque<TUpdateFtiItem>& items, size_t count);

private:
    std::vector<TUpdateFtiItem> takeFront(size_t count, size_t& remaining);

    mutable std::mutex m_mutex;
    std::deque<TUpdateFtiItem> m_items;
    bool m_worker = false;
};

// Works the queue off with its own connection and ends when it is empty. The connection is opened
// in the thread, to the archive the main connection had open when the thread was made, and
// closed before the thread leaves the queue. Items are written in short transactions of at most
// a weight of kBatchSize, the additions of new documents in bulk, so that a record being saved
// waits at most for one of them. The thread holds items up to a weight of kReadAhead from the front of
// the queue, in its order: the files of new documents among them are read in other threads while
// it writes those before them, and a transaction starts once the files of its items are read.
// Progress is reported after each transaction, and the thread waits for the report.
class TUpdateFtiThread : public QThread
{
    Q_OBJECT
public:
    static constexpr size_t kBatchSize = 2000;
    static constexpr size_t kReadAhead = 2 * kBatchSize;

    // What the thread needs of the index.
    class Work
    {
    public:
        virtual ~Work() = default;
        virtual TUpdateFtiQueue& queue() = 0;
        virtual void writeItem(SqlConnection& connection, const TUpdateFtiItem& item) = 0;

        // Reads the files of new documents for one run of the thread, in other threads and outside
        // its transactions. An item keeps what was read when it goes back to the queue.
        class Reading
        {
        public:
            // Files still being read are dropped: their items read them again.
            virtual ~Reading() = default;
            // An item just taken from the queue: its file, when it waits for one, is read meanwhile.
            virtual void add(const TUpdateFtiItem& item) = 0;
            // Waits until one file handed over has been read and gives its words to its document,
            // in the calling thread; false when none is being read.
            virtual bool joinOne() = 0;
        };
        // Without one, files are read as their items are written. The connection is the thread's.
        virtual std::unique_ptr<Reading> reading(SqlConnection& /*connection*/) { return nullptr; }
        // The items of one transaction, in order; one after the other unless done better.
        virtual void writeItems(SqlConnection& connection, const std::vector<TUpdateFtiItem>& items)
        {
            for (const TUpdateFtiItem& item : items)
                writeItem(connection, item);
        }
        // Total and done items after a transaction; returns once the report has been delivered.
        virtual void reportProgress(int total, int done) = 0;
        // The last report (total 0), made with the queue's lock held: it must not wait.
        virtual void reportEnd(int done) = 0;
        virtual void logFailure(const QString& text) = 0;
        // The failure that ended the thread with items left unwritten (logged as well): its message,
        // and whether the archive was locked by another writer all the while.
        virtual void threadFailed(const QString&, bool /*busy*/) { }
        // The thread leaves an empty queue: whatever an earlier one left unwritten is written.
        virtual void queueWritten() { }
    };
    // The archive and the settings of the main connection, copied when the thread is made.
    struct Archive
    {
        QString path;
        int busyTimeout = 0;
        QString password; // of a server archive, when the user typed one for this run
    };

    TUpdateFtiThread(Work& work, Archive archive);
    ~TUpdateFtiThread() override;

protected:
    void run() override;

private:
    Work& m_work;
    const Archive m_archive;
    int m_done = 0;
};

// The index operations of the data module: indexing documents, queueing their changes for the
// index thread, rebuilding and refreshing the index, statistics and the words of a document. It
// is the record rules' IndexUpdates service. A record is always the current record of the record
// set handed over; operations over the catalogue take the document record set as "catalogue".
class TFtiIndex : public QObject, public IndexUpdates, private TUpdateFtiThread::Work
{
    Q_OBJECT
public:
    // The runner fills the catalogue with all documents before a rebuild; without one the
    // catalogue's current result is used.
    TFtiIndex(TDModul& dm, DocumentQuery* runner = nullptr);
    ~TFtiIndex() override;

    TFtiWords& Words() { return m_words; }
    const TUpdateFtiQueue& Queue() const { return m_queue; }

    // --- the record rules' service
    void addRecordWords(SqlRecordSet& records) override;
    void updateRecordWords(SqlRecordSet& records, const QMap<QString, QString>& oldValues) override;
    void renewRecordWords(SqlRecordSet& records) override;

    // --- document-level operations (main thread)
    // The document of the key, located in the catalogue (which moves to it).
    void IndexDocument(SqlRecordSet& catalogue, qint64 key, bool additive, bool queued);
    // The words of the record's fields (and file): added to its words, or in place of them when
    // not additive; queued for the index thread, or written here.
    void IndexRecord(const SqlRecordSet& record, bool additive, bool queued);
    void UpdateIndexByDifference(const SqlRecordSet& record, const QMap<QString, QString>& oldValues, bool queued);
    // The removals of old words and additions of new ones that an edit of the record's catalogue
    // fields needs, the old values being the captured texts of its indexable fields.
    std::vector<TUpdateFtiItem> DifferenceItems(
        const SqlRecordSet& record, const QMap<QString, QString>& oldValues) const;
    void RefreshDocumentIfChanged(const SqlRecordSet& record);
    // For every record of the catalogue's current result; the step is called after each record and
    // answers whether to go on. Of each document only its key, file and indexing time are read; the
    // records of the changed ones are read afterwards, and the catalogue does not move.
    void RefreshChangedDocuments(SqlRecordSet& catalogue, const std::function<bool()>& step = {});
    // Whether the file is to be indexed again: it is indexable and its modification time is not the
    // time it was indexed at (FTIUPDATE, to the second), or it was not indexed yet.
    bool fileChangedSince(const QString& file, const QVariant& indexedAt) const;

    // How a long run shows its progress: the window's progress window, or nothing.
    struct Progress
    {
        std::function<void(const QString& title, int maximum)> start;
        std::function<void(int position, const QString& firstLine, const QString& secondLine)> step;
        std::function<bool()> cancelled; // asks the user when the cancel button was pressed
        std::function<void()> finish;
    };
    Progress progress;

    // Every record of the catalogue's current result.
    bool IndexAllDocuments(SqlRecordSet& catalogue, bool additive);
    // The catalogue is the record set the runner fills.
    void RebuildIndex(SqlRecordSet& catalogue);
    QString IndexStatistics();
    // Files whose text is still to be read from their pictures in the second pass.
    int WaitingRecognitions() const { return m_recognitionsWaiting.load(); }
    QString WordsOfDocument(qint64 key);

    // --- the thread
    void StartIndexThread();
    bool IsIndexThreadRunning() const;
    // Lets events run until the thread has ended; false when the time ran out.
    bool WaitForIndexThread(int milliseconds = -1);
    // The last failure that ended the thread with items unwritten, taken once; the items wait in
    // the queue for the next thread.
    struct ThreadFailure
    {
        QString message;
        bool busy = false; // the archive was locked by another writer
    };
    std::optional<ThreadFailure> TakeIndexThreadFailure();

Q_SIGNALS:
    // Total and done items of the index thread; a total of 0 ends the progress display.
    void indexProgress(int total, int done);
    // The number of files waiting for the text recognition changed (WaitingRecognitions).
    void recognitionsWaitingChanged(int waiting);

private:
    // --- what the index thread is given
    TUpdateFtiQueue& queue() override { return m_queue; }
    void writeItem(SqlConnection& connection, const TUpdateFtiItem& item) override { process(connection, item); }
    std::unique_ptr<Reading> reading(SqlConnection& connection) override;
    void writeItems(SqlConnection& connection, const std::vector<TUpdateFtiItem>& items) override;
    void reportProgress(int total, int done) override; // delivered in the main thread, waited for
    void reportEnd(int done) override;
    void logFailure(const QString& text) override;
    void threadFailed(const QString& message, bool busy) override;
    void queueWritten() override;

    void writeQueuedItems(SqlConnection& connection, const std::vector<TUpdateFtiItem>& items);
    void process(SqlConnection& connection, const TUpdateFtiItem& item);
    // The additions through the rebuild's store, the words of the renewed documents in place of
    // those they have; one by one when that fails.
    void writeAdditions(
        SqlConnection& connection, const std::vector<TUpdateFtiItem>& items, const std::vector<qint64>& renewed);
    void writeFileTime(SqlConnection& connection, qint64 key, double time);
    void startThread();
    void enqueue(std::vector<TUpdateFtiItem> items);
    // The files noted for the second pass join the end of the queue; in the index thread the
    // thread itself goes on with them.
    void queueRecognitions(bool inThread);
    // Tells the window the new number of files waiting for the recognition, from any thread.
    void reportRecognitionsWaiting();
    void storeFileTime(const SqlRecordSet& record, qint64 key, const QString& file);
    struct ChangedDocument
    {
        qint64 key = 0;
        QString file;
    };
    // The changed documents of the catalogue's result, read in a statement of their own, and the
    // unchanged ones whose fingerprint is missing or stale; false when the catalogue's statement
    // cannot be read so (nothing was stepped then).
    bool changedDocuments(const SqlRecordSet& catalogue, const std::function<bool()>& step,
        std::vector<ChangedDocument>& changed, std::vector<ChangedDocument>& unfingerprinted);
    // Queues the renewal of the documents' words.
    void renewDocuments(SqlRecordSet& catalogue, const std::vector<ChangedDocument>& changed);
    void logRefreshFailure(const QString& file);
    // The file to read for a document: a copy of one kept in the archive, else the file named.
    QString readableFile(qint64 key, const QString& file);

    TDModul& m_dm;
    DocumentQuery* m_runner;
    TFtiWords m_words;
    TUpdateFtiQueue m_queue;
    std::unique_ptr<TUpdateFtiThread> m_thread;
    std::mutex m_failureMutex;
    std::optional<ThreadFailure> m_threadFailure; // guarded by m_failureMutex
    std::mutex m_recognitionMutex;
    std::vector<std::pair<qint64, QString>> m_recognitionWanted; // guarded by m_recognitionMutex
    std::atomic<int> m_recognitionsWaiting{0};
    std::unique_ptr<DocumentStore::ReadableCopies> m_keptCopies; // made when a kept file is read
};
