#include "FtiThread.h"

#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "archive/DocumentTexts.h"
#include "archive/FileNameMarks.h"
#include "archive/RecognisedTexts.h"
#include "common/StandardMessages.h"
#include "documents/TextConversion.h"
#include "documents/TextRecognition.h"
#include "fulltext/DocumentFingerprints.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/db/DateSerial.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>

namespace {
QString rebuildTitle()
{
    return QCoreApplication::translate("FtiThread", "Gesamtindex wird erstellt");
}

// Rows a rebuild collects before it writes them, and bytes of packed texts.
constexpr size_t kRebuildRowsHeld = 4'000'000;
constexpr qint64 kRebuildTextBytesHeld = 32LL * 1024 * 1024;

// Reads the file words of documents in worker threads, so that the conversions of several files
// run at once while the main thread stores the words of those already read. The main thread hands
// over a window of coming documents; the workers take the costliest of them first (a long PDF does
// not hold up the end of the run), and the results come back in the order they are done, so that
// no worker waits for the main thread nor the main thread for one slow file.
class FileReaders
{
public:
    struct Job
    {
        qint64 position = 0; // in the catalogue
        qint64 key = 0;
        QString file;
        qint64 cost = 0; // the larger, the earlier
        bool fingerprint = false; // the file's fingerprint is taken after its words
        bool recognise = false; // the words are those read from the file's pictures
        bool keepText = false; // the file's text is packed for DOCTEXT
    };
    struct Result
    {
        Job job;
        TFtiWordList words; // unless numbered
        TFtiReaderWords::Document numbered; // when numbered: its new words even when it failed
        bool failed = false; // an error was raised: the caller reads the file itself
        std::optional<FileFingerprint> fingerprint;
        std::optional<QString> recognised; // the text read from the pictures, when it was read
        std::optional<QByteArray> packedText; // the file's text, when kept
    };

    // Numbered: the words are handed over as the numbers of each reader's words (a rebuild's store
    // takes them so); else as a list of words.
    explicit FileReaders(const TFtiWords& words, bool numbered = false)
        : m_words(words)
        , m_numbered(numbered)
    {
        // One more than there are cores: a core stays busy while a worker starts its converter.
        const unsigned workers = std::max(2u, std::thread::hardware_concurrency()) + 1;
        for (unsigned i = 0; i < workers; ++i)
            m_threads.emplace_back([this, i] { work(int(i)); });
        m_window = size_t(workers) * 32;
    }
    ~FileReaders()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_jobsChanged.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }
    FileReaders(const FileReaders&) = delete;
    FileReaders& operator=(const FileReaders&) = delete;

    // Whether the window has room for another job.
    bool wantsJob() const
    {
        std::lock_guard lock(m_mutex);
        return m_outstanding < m_window;
    }
    void submit(Job job)
    {
        {
            std::lock_guard lock(m_mutex);
            m_waiting.push_back(std::move(job));
            std::push_heap(m_waiting.begin(), m_waiting.end(), costlier);
            ++m_outstanding;
        }
        m_jobsChanged.notify_one();
    }
    // Handed over and not yet taken back.
    size_t outstanding() const
    {
        std::lock_guard lock(m_mutex);
        return m_outstanding;
    }
    // A job that is done, waiting for one; only while jobs are outstanding.
    Result take()
    {
        std::unique_lock lock(m_mutex);
        m_resultsChanged.wait(lock, [&] { return !m_done.empty(); });
        Result result = std::move(m_done.front());
        m_done.pop_front();
        --m_outstanding;
        return result;
    }
    // A result whose words were taken: its memory is given back in a worker's thread, the one that
    // took it most likely, instead of the caller's.
    void discard(Result result)
    {
        std::lock_guard lock(m_mutex);
        m_spent.push_back(std::move(result.words));
    }

private:
    // Heap order: the costliest job on top, among equal ones the first in the catalogue.
    static bool costlier(const Job& a, const Job& b)
    {
        return a.cost != b.cost ? a.cost < b.cost : a.position > b.position;
    }
    void work(int reader)
    {
        std::optional<TFtiReaderWords> numbered;
        if (m_numbered)
            numbered.emplace(reader);
        std::vector<TFtiWordList> spent;
        for (;;) {
            spent.clear();
            Result result;
            {
                std::unique_lock lock(m_mutex);
                m_jobsChanged.wait(lock, [&] { return m_stop || !m_waiting.empty(); });
                if (m_stop)
                    return;
                std::pop_heap(m_waiting.begin(), m_waiting.end(), costlier);
                result.job = std::move(m_waiting.back());
                m_waiting.pop_back();
                spent.swap(m_spent);
            }
            QString text;
            QString* kept = result.job.keepText && !result.job.recognise ? &text : nullptr;
            try {
                if (result.job.recognise) {
                    result.recognised = TextRecognition::RecognisedText(result.job.file);
                    if (result.recognised)
                        m_words.SplitWords(*result.recognised, result.words);
                } else if (numbered)
                    m_words.CollectFileWords(result.job.file, *numbered, result.job.key, kept);
                else
                    m_words.CollectFileWords(result.job.file, result.words, result.job.key, kept);
                // Packed here, in one of the reading threads, not where the words are written.
                if (kept)
                    result.packedText = DocumentTexts::pack(text);
            } catch (...) {
                result.failed = true;
            }
            // Read again just after its words: the file is still in the system's cache.
            if (result.job.fingerprint)
                result.fingerprint = FileHashes::compute(result.job.file);
            if (numbered) {
                result.numbered = numbered->takeDocument();
                if (result.failed)
                    result.numbered.numbers.clear();
            }
            {
                std::lock_guard lock(m_mutex);
                m_done.push_back(std::move(result));
            }
            m_resultsChanged.notify_one();
        }
    }

    const TFtiWords& m_words;
    const bool m_numbered;
    std::vector<Job> m_waiting; // a heap
    std::deque<Result> m_done;
    std::vector<TFtiWordList> m_spent; // words of results taken, to be freed
    size_t m_outstanding = 0;
    size_t m_window = 0;
    bool m_stop = false;
    mutable std::mutex m_mutex;
    std::condition_variable m_jobsChanged;
    std::condition_variable m_resultsChanged;
    std::vector<std::thread> m_threads;
};

// What a converter costs for a file, roughly: PDF files are converted by a program, the others read.
qint64 readingCost(const QFileInfo& info)
{
    return info.size() * (info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0 ? 8 : 1);
}

// The texts of a new document's fields are split in the index thread, not in the save; so is a
// note's text read there, which is packed when it is kept.
void splitFieldTexts(const TFtiWords& words, TFtiDocumentWords& document)
{
    for (const QString& text : std::as_const(document.fieldTexts))
        words.SplitWords(text, document.words);
    document.fieldTexts.clear();
    if (document.readText) {
        words.SplitWords(*document.readText, document.words);
        if (document.keepText)
            document.packedText = DocumentTexts::pack(*document.readText);
        document.readText.reset();
    }
}

// The words read from the file join those of the document, each once.
void takeFileWords(TFtiDocumentWords& document, const TFtiWordList& fileWords)
{
    const QStringList& words = fileWords.words();
    for (qsizetype i = 0; i < words.size(); ++i)
        document.words.add(words[i], fileWords.hashAt(i));
    document.file.clear();
}

void noteFileTime(TFtiDocumentWords& document, const QFileInfo& info)
{
    if (document.keepsFileTime && info.isFile())
        document.fileTime = DateSerial::fromDateTime(info.lastModified());
}

// The fingerprint of the document's file, unless taken already.
void takeFingerprint(TFtiDocumentWords& document)
{
    if (document.fingerprintFile.isEmpty())
        return;
    document.fingerprint = FileHashes::compute(document.fingerprintFile);
    document.fingerprintFile.clear();
}

// Reads the document's file here; a file that cannot be read adds no words, and is logged.
void readDocumentFile(const TFtiWords& words, TDModul& dm, TFtiDocumentWords& document, qint64 key)
{
    TFtiWordList fileWords;
    if (document.recognise) {
        if (const std::optional<FileFingerprint> computed = FileHashes::compute(document.file))
            document.digest = computed->digest;
        document.recognised = TextRecognition::RecognisedText(document.file);
        if (document.recognised)
            words.SplitWords(*document.recognised, fileWords);
        takeFileWords(document, fileWords);
        return;
    }
    noteFileTime(document, QFileInfo(document.file));
    QString text;
    try {
        words.CollectFileWords(document.file, fileWords, key, document.keepText ? &text : nullptr);
        if (document.keepText)
            document.packedText = DocumentTexts::pack(text);
    } catch (const DxError& error) {
        dm.LogQuietly(error.message());
    }
    takeFileWords(document, fileWords);
}

// Reads the files of the new documents the index thread takes in a pool of readers, the costliest
// of those handed over first, while the thread writes the items before them. Only the index
// thread uses it; the readers never touch a document, the thread gives each its words.
class DocumentFileReading final : public TUpdateFtiThread::Work::Reading
{
public:
    DocumentFileReading(const TFtiWords& words, TDModul& dm, SqlConnection& connection)
        : m_words(words)
        , m_dm(dm)
        , m_connection(connection)
    {
    }

    void add(const TUpdateFtiItem& item) override
    {
        if (item.Document)
            splitFieldTexts(m_words, *item.Document);
        if (!item.waitsForFile())
            return;
        if (item.Document->recognise && takeKeptText(item.DocId, *item.Document))
            return;
        if (!m_readers)
            m_readers.emplace(m_words);
        // All files held are given to the readers at once, not a window of them as the rebuild
        // does: the costliest among them are read first, so that the last files read are small
        // ones and a long PDF file does not keep one core busy while the other waits.
        TFtiDocumentWords& document = *item.Document;
        const QFileInfo info(document.file);
        noteFileTime(document, info);
        const bool fingerprint = document.fingerprintFile == document.file;
        m_readers->submit({m_submitted, item.DocId, document.file, readingCost(info), fingerprint, document.recognise,
            document.keepText});
        m_reading.emplace(m_submitted++, item.Document);
    }
    bool joinOne() override
    {
        if (!m_readers || m_readers->outstanding() == 0)
            return false;
        FileReaders::Result read = m_readers->take();
        auto reading = m_reading.extract(read.job.position);
        TFtiDocumentWords& document = *reading.mapped();
        if (read.failed) {
            // Read again here, so that the error is logged.
            read.words = TFtiWordList();
            QString text;
            try {
                m_words.CollectFileWords(read.job.file, read.words, read.job.key, read.job.keepText ? &text : nullptr);
            } catch (const DxError& error) {
                m_dm.LogQuietly(error.message());
            }
            if (read.job.keepText)
                read.packedText = DocumentTexts::pack(text);
        }
        if (read.job.recognise)
            document.recognised = std::move(read.recognised);
        if (read.packedText)
            document.packedText = std::move(read.packedText);
        takeFileWords(document, read.words);
        if (read.job.fingerprint) {
            document.fingerprint = read.fingerprint;
            document.fingerprintFile.clear();
        }
        m_readers->discard(std::move(read));
        return true;
    }

private:
    // The text read from the file's content before, when it is kept: its words join the document's
    // and the file is not read again. The digest is noted for the text read otherwise.
    bool takeKeptText(qint64 key, TFtiDocumentWords& document)
    {
        try {
            std::optional<QByteArray> digest;
            const std::optional<FileStamp> stamp = FileHashes::stampOf(document.file);
            if (const std::optional<FileFingerprint> stored = FileHashes::stored(m_connection, key);
                stored && stamp && FileHashes::describes(*stored, *stamp))
                digest = stored->digest;
            else if (const std::optional<FileFingerprint> computed = FileHashes::compute(document.file))
                digest = computed->digest;
            if (!digest)
                return false;
            document.digest = *digest;
            const std::optional<QString> kept = RecognisedTexts::find(m_connection, *digest);
            if (!kept)
                return false;
            TFtiWordList words;
            m_words.SplitWords(*kept, words);
            takeFileWords(document, words);
            return true;
        } catch (const DxError& error) {
            m_dm.LogQuietly(error.message());
            return false;
        }
    }

    const TFtiWords& m_words;
    TDModul& m_dm;
    SqlConnection& m_connection;
    std::unordered_map<qint64, std::shared_ptr<TFtiDocumentWords>> m_reading; // by job position
    qint64 m_submitted = 0;
    std::optional<FileReaders> m_readers; // made for the first file
};
// The text read from the document's pictures is kept by its content's digest; a reading that
// failed is not kept, so that the file is read again next time.
void keepRecognisedText(SqlConnection& connection, TFtiDocumentWords& document)
{
    if (!document.recognise || !document.recognised)
        return;
    RecognisedTexts::store(connection, document.digest, *document.recognised);
    document.recognised.reset();
}

// The document's text is kept in place of the one it had, after its fingerprint was stored (the
// row takes its digest); a renewal that has none to keep removes the old one.
void keepDocumentText(SqlConnection& connection, qint64 key, TFtiDocumentWords& document, bool renews)
{
    if (document.packedText)
        DocumentTexts::store(connection, key, *document.packedText);
    else if (renews)
        DocumentTexts::remove(connection, key);
}
} // namespace

// --- queue -----------------------------------------------------------------------------------

bool TUpdateFtiQueue::append(std::vector<TUpdateFtiItem> items)
{
    std::lock_guard lock(m_mutex);
    for (TUpdateFtiItem& item : items)
        m_items.push_back(std::move(item));
    return !std::exchange(m_worker, true);
}

bool TUpdateFtiQueue::claimWorker()
{
    std::lock_guard lock(m_mutex);
    return !std::exchange(m_worker, true);
}

size_t TUpdateFtiQueue::batchLength(const std::deque<TUpdateFtiItem>& items, size_t count)
{
    size_t length = 0;
    size_t weight = 0;
    while (length < items.size() && (length == 0 || weight + items[length].weight() <= count))
        weight += items[length++].weight();
    return length;
}

std::vector<TUpdateFtiItem> TUpdateFtiQueue::takeFront(size_t count, size_t& remaining)
{
    const auto end = m_items.begin() + std::ptrdiff_t(batchLength(m_items, count));
    std::vector<TUpdateFtiItem> items(std::make_move_iterator(m_items.begin()), std::make_move_iterator(end));
    m_items.erase(m_items.begin(), end);
    remaining = m_items.size();
    return items;
}

std::vector<TUpdateFtiItem> TUpdateFtiQueue::takeMore(size_t count, size_t& remaining)
{
    std::lock_guard lock(m_mutex);
    return takeFront(count, remaining);
}

std::vector<TUpdateFtiItem> TUpdateFtiQueue::take(size_t count, size_t& remaining, const std::function<void()>& leaving)
{
    std::lock_guard lock(m_mutex);
    std::vector<TUpdateFtiItem> items = takeFront(count, remaining);
    if (items.empty()) {
        // An item queued before this moment is still taken, one queued after it starts a new
        // worker.
        leaving();
        m_worker = false;
    }
    return items;
}

void TUpdateFtiQueue::giveBack(std::vector<TUpdateFtiItem> items, const std::function<void()>& leaving)
{
    std::lock_guard lock(m_mutex);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        m_items.push_front(std::move(*it));
    leaving();
    m_worker = false;
}

bool TUpdateFtiQueue::hasWorker() const
{
    std::lock_guard lock(m_mutex);
    return m_worker;
}

size_t TUpdateFtiQueue::size() const
{
    std::lock_guard lock(m_mutex);
    return m_items.size();
}

// --- thread ----------------------------------------------------------------------------------

TUpdateFtiThread::TUpdateFtiThread(Work& work, Archive archive)
    : m_work(work)
    , m_archive(std::move(archive))
{
}

TUpdateFtiThread::~TUpdateFtiThread()
{
    wait();
}

void TUpdateFtiThread::run()
{
    // SQLite connections belong to the thread that opened them: this one lives in the thread.
    SqlConnection connection;
    auto leaving = [&] {
        connection.close();
        m_work.reportEnd(m_done);
    };
    int step = 1; // opening
    TUpdateFtiQueue& queue = m_work.queue();
    // Taken from the queue, in its order, and not yet written: the next transaction's items and
    // those after them, whose files are being read meanwhile.
    std::deque<TUpdateFtiItem> taken;
    size_t takenWeight = 0;
    size_t remaining = 0; // in the queue after the last take
    std::unique_ptr<Work::Reading> reading;
    auto hold = [&](std::vector<TUpdateFtiItem> items) {
        for (TUpdateFtiItem& item : items) {
            if (reading)
                reading->add(item);
            takenWeight += item.weight();
            taken.push_back(std::move(item));
        }
    };
    try {
        connection.setBusyTimeout(m_archive.busyTimeout);
        connection.open(m_archive.path, m_archive.password);
        reading = m_work.reading(connection);
        for (;;) {
            step = 2;
            if (taken.empty()) {
                hold(queue.take(kBatchSize, remaining, [&] {
                    m_work.queueWritten();
                    leaving();
                }));
                if (taken.empty())
                    return;
            }
            step = 4;
            // Items queued meanwhile are taken while the files of the next transaction are read,
            // so that the readers always have files to go on with, during the transaction too.
            size_t length = 0;
            for (;;) {
                if (takenWeight < kReadAhead)
                    hold(queue.takeMore(kReadAhead - takenWeight, remaining));
                length = TUpdateFtiQueue::batchLength(taken, kBatchSize);
                const bool read = std::none_of(taken.begin(), taken.begin() + std::ptrdiff_t(length),
                    [](const TUpdateFtiItem& item) { return item.waitsForFile(); });
                if (read || !reading || !reading->joinOne())
                    break;
            }
            step = 5;
            const auto end = taken.begin() + std::ptrdiff_t(length);
            {
                const std::vector<TUpdateFtiItem> items(taken.begin(), end);
                SqlTransaction transaction(connection, true);
                m_work.writeItems(connection, items);
                transaction.commit();
            }
            for (auto it = taken.begin(); it != end; ++it)
                takenWeight -= it->weight();
            taken.erase(taken.begin(), end);
            m_done += int(length);
            step = 6;
            m_work.reportProgress(m_done + int(taken.size() + remaining), m_done);
        }
    } catch (const std::exception& error) {
        const QString text = dynamic_cast<const DxError*>(&error) ? static_cast<const DxError&>(error).message()
                                                                  : QString::fromLocal8Bit(error.what());
        // Told before a next thread can start and write the items.
        const auto* engine = dynamic_cast<const DbError*>(&error);
        m_work.threadFailed(text, engine && engine->isBusy());
        // Items whose transaction did not end wait at the front for the next thread, in their order.
        queue.giveBack(
            std::vector<TUpdateFtiItem>(std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end())),
            leaving);
        m_work.logFailure(QStringLiteral("TUpdateFtiThread.Execute: ") + text + QStringLiteral(" (Pos: ")
            + QString::number(step) + QLatin1Char(')'));
    }
}

// --- index -----------------------------------------------------------------------------------

TFtiIndex::TFtiIndex(TDModul& dm, DocumentQuery* runner)
    : m_dm(dm)
    , m_runner(runner)
    , m_words(dm)
{
    m_words.NoteText = [this](qint64 key) -> QString {
        const DocumentRecords::NoteText note = m_dm.Records().NoteField(key);
        if (!note || note.records->isNull(note.field))
            return {};
        return RtfToText(note.records->text(note.field).toUtf8());
    };
    m_words.RecognitionWanted = [this](qint64 key, const QString& file) {
        std::lock_guard lock(m_recognitionMutex);
        m_recognitionWanted.emplace_back(key, file);
    };
}

TFtiIndex::~TFtiIndex()
{
    WaitForIndexThread();
    m_thread.reset();
}

void TFtiIndex::logFailure(const QString& text)
{
    m_dm.LogQuietly(text);
}

void TFtiIndex::threadFailed(const QString& message, bool busy)
{
    std::lock_guard lock(m_failureMutex);
    m_threadFailure = ThreadFailure{message, busy};
}

void TFtiIndex::queueWritten()
{
    std::lock_guard lock(m_failureMutex);
    m_threadFailure.reset();
}

std::optional<TFtiIndex::ThreadFailure> TFtiIndex::TakeIndexThreadFailure()
{
    std::lock_guard lock(m_failureMutex);
    return std::exchange(m_threadFailure, std::nullopt);
}

void TFtiIndex::process(SqlConnection& connection, const TUpdateFtiItem& item)
{
    switch (item.Action) {
    case TUpdateFtiItem::AddWord:
        m_words.AddWordToDocument(connection, item.Word, item.DocId, true, item.Additive);
        break;
    case TUpdateFtiItem::RemoveWord: m_words.RemoveWordFromDocument(connection, item.DocId, item.Word); break;
    case TUpdateFtiItem::RemoveAllWords: m_words.RemoveAllWordsOfDocument(connection, item.DocId); break;
    case TUpdateFtiItem::AddDocumentWords: {
        if (item.renews())
            m_words.RemoveAllWordsOfDocument(connection, item.DocId);
        TFtiDocumentWords& document = *item.Document;
        splitFieldTexts(m_words, document);
        if (!document.file.isEmpty())
            readDocumentFile(m_words, m_dm, document, item.DocId);
        takeFingerprint(document);
        keepRecognisedText(connection, document);
        for (const QString& word : document.words.words())
            m_words.AddWordToDocument(connection, word, item.DocId, true, item.Additive);
        if (document.fileTime)
            writeFileTime(connection, item.DocId, *document.fileTime);
        DocumentFingerprints::Pending fingerprint;
        fingerprint.add(item.DocId, document.fingerprint);
        fingerprint.write(connection);
        keepDocumentText(connection, item.DocId, document, item.renews());
        break;
    }
    default: break;
    }
}

std::unique_ptr<TUpdateFtiThread::Work::Reading> TFtiIndex::reading(SqlConnection& connection)
{
    return std::make_unique<DocumentFileReading>(m_words, m_dm, connection);
}

namespace {
// The items of documents still in the catalogue. A document deleted after its words were queued
// would keep rows in the index that a search finds: its deletion removed the rows there were then.
// The caller's transaction holds the write lock, so no deletion comes between this and the writing.
std::vector<TUpdateFtiItem> itemsOfPresentDocuments(SqlConnection& connection, const std::vector<TUpdateFtiItem>& items)
{
    std::unordered_map<qint64, bool> present;
    auto lookup = connection.prepare(QStringLiteral("SELECT 1 FROM DOCUMENT WHERE DOCID = ?"));
    for (const TUpdateFtiItem& item : items) {
        if (present.contains(item.DocId))
            continue;
        lookup->reset();
        lookup->bind(1, item.DocId);
        present[item.DocId] = lookup->step();
    }
    std::vector<TUpdateFtiItem> kept;
    kept.reserve(items.size());
    for (const TUpdateFtiItem& item : items) {
        if (present[item.DocId])
            kept.push_back(item);
    }
    return kept;
}
} // namespace

void TFtiIndex::writeItems(SqlConnection& connection, const std::vector<TUpdateFtiItem>& queued)
{
    writeQueuedItems(connection, queued);
    const int recognised = int(std::count_if(queued.begin(), queued.end(),
        [](const TUpdateFtiItem& item) { return item.Document && item.Document->recognise; }));
    if (recognised > 0) {
        m_recognitionsWaiting -= recognised;
        reportRecognitionsWaiting();
    }
    queueRecognitions(true);
}

void TFtiIndex::reportRecognitionsWaiting()
{
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT recognitionsWaitingChanged(WaitingRecognitions()); }, Qt::QueuedConnection);
}

void TFtiIndex::writeQueuedItems(SqlConnection& connection, const std::vector<TUpdateFtiItem>& queued)
{
    const std::vector<TUpdateFtiItem> items = itemsOfPresentDocuments(connection, queued);
    // Additions to documents are written together; every other item on its own, in order, so that
    // a change or a removal follows the words it changes. The documents whose words are replaced
    // lose their old words in the same bulk write, and the additions to them before their last
    // renewal among the additions are left out: the renewal gives them all their words (a new mail message is
    // indexed when saved and again once its file is written).
    std::unordered_map<qint64, size_t> lastRenewal; // by document: its place in the run
    std::vector<TUpdateFtiItem> run;
    std::vector<qint64> renewed;
    for (size_t i = 0; i < items.size();) {
        if (!items[i].isAddition()) {
            process(connection, items[i++]);
            continue;
        }
        size_t end = i;
        lastRenewal.clear();
        for (; end < items.size() && items[end].isAddition(); ++end)
            if (items[end].renews())
                lastRenewal[items[end].DocId] = end;
        run.clear();
        for (size_t k = i; k < end; ++k) {
            const auto renewal = lastRenewal.find(items[k].DocId);
            if (renewal == lastRenewal.end() || k >= renewal->second)
                run.push_back(items[k]);
        }
        renewed.clear();
        for (const auto& [document, place] : lastRenewal)
            renewed.push_back(document);
        writeAdditions(connection, run, renewed);
        i = end;
    }
}

void TFtiIndex::writeAdditions(
    SqlConnection& connection, const std::vector<TUpdateFtiItem>& items, const std::vector<qint64>& renewed)
{
    TFtiBulkStore store(m_words, connection);
    store.reuseStoredKeys();
    for (const qint64 document : renewed)
        store.renew(document);
    std::vector<std::pair<qint64, double>> fileTimes;
    DocumentFingerprints::Pending fingerprints;
    std::vector<const TUpdateFtiItem*> texts; // documents whose kept text changes
    // The words of one document, from its consecutive word items; a word met twice starts another
    // list, so that it is written twice and fails as it would alone.
    TFtiWordList words;
    qint64 document = 0;
    auto collected = [&] {
        if (!words.isEmpty())
            store.add(words, document);
        words = TFtiWordList();
    };
    for (const TUpdateFtiItem& item : items) {
        if (item.Action == TUpdateFtiItem::AddDocumentWords) {
            collected();
            TFtiDocumentWords& read = *item.Document;
            splitFieldTexts(m_words, read);
            if (!read.file.isEmpty())
                readDocumentFile(m_words, m_dm, read, item.DocId);
            takeFingerprint(read);
            keepRecognisedText(connection, read);
            store.add(read.words, item.DocId);
            if (read.fileTime)
                fileTimes.emplace_back(item.DocId, *read.fileTime);
            fingerprints.add(item.DocId, read.fingerprint);
            if (read.packedText || item.renews())
                texts.push_back(&item);
            continue;
        }
        if (item.DocId != document || words.contains(item.Word)) {
            collected();
            document = item.DocId;
        }
        words.add(item.Word);
    }
    collected();
    try {
        SqlTransaction additions(connection, true);
        store.flush();
        for (const auto& [key, time] : fileTimes)
            writeFileTime(connection, key, time);
        fingerprints.write(connection);
        for (const TUpdateFtiItem* item : texts)
            keepDocumentText(connection, item->DocId, *item->Document, item->renews());
        additions.commit();
    } catch (const DxError&) {
        // Whatever failed as a whole (a missing table) fails and is logged word by word; a renewal
        // removes its document's old words itself then.
        for (const TUpdateFtiItem& item : items)
            process(connection, item);
    }
}

void TFtiIndex::writeFileTime(SqlConnection& connection, qint64 key, double time)
{
    try {
        connection.execute(QStringLiteral("UPDATE DOCUMENT SET FTIUPDATE = ? WHERE DOCID = ?"), {time, key});
    } catch (const DxError& error) {
        const QString text
            = QCoreApplication::translate("FtiThread", "Fehler beim Speichern von \"%1\" in Tabelle \"%2\".")
                  .arg(DocColumn::FtiUpdate, QStringLiteral("DOCUMENT"))
            + QLatin1Char('\n') + error.message();
        if (QThread::currentThread() == thread()) {
            m_dm.ShowErrorAndLog(text);
            return;
        }
        // Shown in the main thread, without waiting: the thread holds the write lock meanwhile.
        m_dm.LogQuietly(text);
        QMetaObject::invokeMethod(
            this, [this, text] { m_dm.dialogs().message(Dialogs::Kind::Error, text, Dialogs::Ok); },
            Qt::QueuedConnection);
    }
}

void TFtiIndex::reportProgress(int total, int done)
{
    if (QThread::currentThread() == thread()) {
        Q_EMIT indexProgress(total, done);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, total, done] { Q_EMIT indexProgress(total, done); }, Qt::BlockingQueuedConnection);
}

void TFtiIndex::reportEnd(int done)
{
    QMetaObject::invokeMethod(
        this, [this, done] { Q_EMIT indexProgress(0, done); }, Qt::QueuedConnection);
}

void TFtiIndex::enqueue(std::vector<TUpdateFtiItem> items)
{
    if (items.empty())
        return;
    if (m_queue.append(std::move(items)))
        startThread();
}

void TFtiIndex::queueRecognitions(bool inThread)
{
    std::vector<std::pair<qint64, QString>> wanted;
    {
        std::lock_guard lock(m_recognitionMutex);
        wanted.swap(m_recognitionWanted);
    }
    if (wanted.empty())
        return;
    std::vector<TUpdateFtiItem> items;
    items.reserve(wanted.size());
    for (auto& [key, file] : wanted) {
        auto document = std::make_shared<TFtiDocumentWords>();
        document->file = std::move(file);
        document->recognise = true;
        items.emplace_back(key, true, TUpdateFtiItem::AddDocumentWords, QString(), std::move(document));
    }
    m_recognitionsWaiting += int(items.size());
    reportRecognitionsWaiting();
    if (inThread)
        m_queue.append(std::move(items));
    else
        enqueue(std::move(items));
}

void TFtiIndex::StartIndexThread()
{
    if (m_queue.claimWorker())
        startThread();
}

void TFtiIndex::startThread()
{
    // A thread that has left the queue only has its last lines to run.
    if (m_thread) {
        m_thread->wait();
        m_thread.reset();
    }
    const SqlConnection& main = m_dm.AdoConnectDoc;
    if (!main.isConnected()) {
        m_queue.giveBack({}, [] {});
        m_dm.LogQuietly(QStringLiteral("TUpdateFtiThread.Execute: ")
            + QCoreApplication::translate("FtiThread", "Die Verbindung zum Archiv ist nicht geöffnet.")
            + QStringLiteral(" (Pos: 1)"));
        return;
    }
    m_thread = std::make_unique<TUpdateFtiThread>(static_cast<TUpdateFtiThread::Work&>(*this),
        TUpdateFtiThread::Archive{main.path(), main.busyTimeout(), m_dm.archivePassword()});
    m_thread->start(QThread::LowPriority);
}

bool TFtiIndex::IsIndexThreadRunning() const
{
    return m_queue.hasWorker();
}

bool TFtiIndex::WaitForIndexThread(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(milliseconds));
    // The thread's reports, its last one before it ends included, are events posted to this
    // object's thread: there a wait for events wakes at each of them (or at the deadline's timer)
    // instead of polling.
    const bool reportsWake = QThread::currentThread() == thread() && QAbstractEventDispatcher::instance();
    QTimer deadlineReached;
    if (reportsWake && !deadline.isForever()) {
        deadlineReached.setSingleShot(true);
        deadlineReached.start(std::chrono::milliseconds(deadline.remainingTime()));
    }
    while (IsIndexThreadRunning()) {
        if (deadline.hasExpired())
            return false;
        if (reportsWake) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        } else {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::usleep(200);
        }
    }
    if (m_thread)
        m_thread->wait();
    QCoreApplication::processEvents();
    return true;
}

// --- the record rules' service ---------------------------------------------------------------

void TFtiIndex::addRecordWords(SqlRecordSet& records)
{
    IndexRecord(records, true, true);
}

void TFtiIndex::updateRecordWords(SqlRecordSet& records, const QMap<QString, QString>& oldValues)
{
    UpdateIndexByDifference(records, oldValues, true);
}

void TFtiIndex::renewRecordWords(SqlRecordSet& records)
{
    IndexRecord(records, false, true);
}

// --- document-level operations ---------------------------------------------------------------

void TFtiIndex::IndexDocument(SqlRecordSet& catalogue, qint64 key, bool additive, bool queued)
{
    const QString keyField = DocColumn::DocId;
    if (!catalogue.isActive())
        return;
    const bool current
        = catalogue.recordNumber() >= 0 && !catalogue.isNull(keyField) && catalogue.integer(keyField) == key;
    if (!current && !catalogue.locate(keyField, key))
        return;
    IndexRecord(catalogue, additive, queued);
}

void TFtiIndex::storeFileTime(const SqlRecordSet& record, qint64 key, const QString& file)
{
    if (!record.hasField(DocColumn::FtiUpdate))
        return;
    // Written directly: the record may be in the middle of its own save.
    writeFileTime(m_dm.AdoConnectDoc, key, DateSerial::fromDateTime(QFileInfo(file).lastModified()));
}

QString TFtiIndex::readableFile(qint64 key, const QString& file)
{
    if (!DocumentStore::isMarked(file) || m_words.IsTypeNotIndexable(file))
        return file;
    if (!m_keptCopies)
        m_keptCopies = std::make_unique<DocumentStore::ReadableCopies>(m_dm.AdoConnectDoc);
    return m_keptCopies->pathOf(key, file);
}

void TFtiIndex::IndexRecord(const SqlRecordSet& record, bool additive, bool queued)
{
    const qint64 key = record.integer(DocColumn::DocId);
    m_words.ProgressCounter = 0;
    const bool withFiles = m_dm.Settings.Cfg.FtiCreateMode == 2 && record.hasField(DocColumn::FileName);
    const QString file = withFiles ? readableFile(key, record.text(DocColumn::FileName)) : QString();
    const bool readsFile = withFiles && !m_words.IsFileNotIndexable(file);
    const bool keepText = readsFile && m_dm.Settings.Cfg.FtiKeepText;
    if (queued) {
        // The index thread splits the document's words and reads its file, with other files at
        // once: the save waits for neither. The words replace those the document has unless
        // additive; the time of the file is written with them. The stop words are there before
        // the thread starts. A note's text is read here, where its record is, and split there.
        m_words.EnsureStopWords();
        auto document = std::make_shared<TFtiDocumentWords>();
        document->fieldTexts = m_words.FieldTexts(record);
        document->keepText = keepText;
        if (readsFile && file == FileNameMarks::InternalDocument) {
            QString text;
            m_words.ReadFileText(file, key, [&text](const QString& piece) { text += piece; });
            document->readText = std::move(text);
        } else if (readsFile) {
            document->file = file;
            document->keepsFileTime = record.hasField(DocColumn::FtiUpdate);
        }
        if (const QString file = DocumentFingerprints::fileOf(record);
            DocumentFingerprints::isStale(m_dm.AdoConnectDoc, key, file))
            document->fingerprintFile = file;
        enqueue({{key, additive, TUpdateFtiItem::AddDocumentWords, QString(), std::move(document)}});
        return;
    }
    TFtiWordList list;
    m_words.CollectFieldWords(record, list);
    QString text;
    if (withFiles && !readsFile) {
        if (progress.step)
            progress.step(-1, QString(), QString());
    } else if (readsFile) {
        if (progress.step)
            progress.step(-1, QCoreApplication::translate("FtiThread", "Einlesen der Dokumentdatei"), file);
        // Reading a note looks its document up in the catalogue; the key was taken before.
        m_words.CollectFileWords(file, list, key, keepText ? &text : nullptr);
    }
    if (!additive)
        m_words.RemoveAllWordsOfDocument(m_dm.AdoConnectDoc, key);
    for (const QString& word : list.words())
        m_words.AddWordToDocument(m_dm.AdoConnectDoc, word, key, false, additive);
    // The file counts as indexed once its words are there (the caller's transaction holds both).
    if (readsFile && QFileInfo(file).isFile())
        storeFileTime(record, key, file);
    DocumentFingerprints::refresh(m_dm.AdoConnectDoc, key, DocumentFingerprints::fileOf(record));
    TFtiDocumentWords kept;
    if (keepText)
        kept.packedText = DocumentTexts::pack(text);
    keepDocumentText(m_dm.AdoConnectDoc, key, kept, !additive);
}

std::vector<TUpdateFtiItem> TFtiIndex::DifferenceItems(
    const SqlRecordSet& record, const QMap<QString, QString>& oldValues) const
{
    const qint64 key = record.integer(DocColumn::DocId);
    TFtiWordList old;
    for (auto it = oldValues.cbegin(); it != oldValues.cend(); ++it)
        m_words.CollectValueWords(it.key(), it.value(), old);
    TFtiWordList current;
    m_words.CollectFieldWords(record, current);
    std::vector<TUpdateFtiItem> items;
    for (const QString& word : old.words())
        if (!current.contains(word))
            items.push_back({key, false, TUpdateFtiItem::RemoveWord, word});
    for (const QString& word : current.words())
        if (!old.contains(word))
            items.push_back({key, false, TUpdateFtiItem::AddWord, word});
    return items;
}

void TFtiIndex::UpdateIndexByDifference(
    const SqlRecordSet& record, const QMap<QString, QString>& oldValues, bool queued)
{
    std::vector<TUpdateFtiItem> items = DifferenceItems(record, oldValues);
    if (queued) {
        enqueue(std::move(items));
        return;
    }
    for (const TUpdateFtiItem& item : items)
        process(m_dm.AdoConnectDoc, item);
}

bool TFtiIndex::fileChangedSince(const QString& file, const QVariant& indexedAt) const
{
    if (m_words.IsFileNotIndexable(file))
        return false;
    const QFileInfo info(file);
    if (!info.isFile())
        return false;
    // Times are compared to the second.
    const double modified = DateSerial::fromDateTime(info.lastModified());
    return indexedAt.isNull() || std::abs(indexedAt.toDouble() - modified) * 86400.0 >= 1.0;
}

void TFtiIndex::RefreshDocumentIfChanged(const SqlRecordSet& record)
{
    if (!record.isActive() || record.recordNumber() < 0 || !record.hasField(DocColumn::FileName))
        return;
    const QString file = record.text(DocColumn::FileName);
    try {
        const qint64 key = record.integer(DocColumn::DocId);
        const QVariant stored
            = m_dm.AdoConnectDoc.scalar(QStringLiteral("SELECT FTIUPDATE FROM DOCUMENT WHERE DOCID = ?"), {key});
        // A changed file gets its fingerprint with its words.
        if (fileChangedSince(file, stored)) {
            IndexRecord(record, false, true);
            return;
        }
        // A file without a fingerprint, or changed in place within the second, gets one now.
        DocumentFingerprints::refresh(m_dm.AdoConnectDoc, key, DocumentFingerprints::fileOf(file));
    } catch (const DxError&) {
        logRefreshFailure(file);
    }
}

void TFtiIndex::logRefreshFailure(const QString& file)
{
    m_dm.LogQuietly(QCoreApplication::translate("FtiThread", "Fehler bei Indexierung der Datei \"%1\"").arg(file));
}

void TFtiIndex::RefreshChangedDocuments(SqlRecordSet& catalogue, const std::function<bool()>& step)
{
    if (!catalogue.isActive())
        return;
    SuspendedDisplay suspended(catalogue);
    // Read to its end, so that no statement of the connection keeps an old view of the archive
    // while the index thread writes (a set that reads on demand reads the keys only).
    catalogue.recordCount();
    std::vector<ChangedDocument> changed;
    std::vector<ChangedDocument> unfingerprinted;
    if (!catalogue.isEditing() && catalogue.hasField(DocColumn::FileName) && catalogue.hasField(DocColumn::DocId)
        && changedDocuments(catalogue, step, changed, unfingerprinted)) {
        renewDocuments(catalogue, changed);
        // Unchanged files without a fingerprint, or changed in place within the second, get one now.
        for (const ChangedDocument& document : unfingerprinted) {
            try {
                DocumentFingerprints::refresh(m_dm.AdoConnectDoc, document.key, document.file);
            } catch (const DxError&) {
                logRefreshFailure(document.file);
            }
        }
        return;
    }
    // A statement that cannot be read in a subquery: its records, one by one.
    for (catalogue.first(); !catalogue.eof(); catalogue.next()) {
        RefreshDocumentIfChanged(catalogue);
        if (step && !step())
            break;
    }
}

bool TFtiIndex::changedDocuments(const SqlRecordSet& catalogue, const std::function<bool()>& step,
    std::vector<ChangedDocument>& changed, std::vector<ChangedDocument>& unfingerprinted)
{
    // Only the key, the file and the time it was indexed at are read of each document, the time
    // from the archive as it is now; the catalogue's statement decides which documents.
    SqlConnection* connection = catalogue.connection();
    if (!connection)
        return false;
    std::unique_ptr<SqlStatement> rows;
    try {
        rows = connection->prepare(QStringLiteral("SELECT C.DOCID, C.FILENAME, D.FTIUPDATE FROM (\n%1\n) C "
                                                  "LEFT JOIN DOCUMENT D ON D.DOCID = C.DOCID")
                                       .arg(catalogue.sqlText()));
    } catch (const DxError&) {
        return false;
    }
    std::optional<DocumentFingerprints::Known> fingerprints;
    if (FileHashes::hasTable(*connection))
        fingerprints.emplace(*connection);
    while (rows->step()) {
        const QString file = rows->value(1).toString();
        const qint64 key = rows->valueRef(0).integer;
        try {
            if (fileChangedSince(file, rows->value(2)))
                changed.push_back({key, file});
            else if (fingerprints && !file.isEmpty() && fingerprints->needsReading(key, file)
                && !DocumentFingerprints::fileOf(file).isEmpty())
                unfingerprinted.push_back({key, file});
        } catch (const DxError&) {
            logRefreshFailure(file);
        }
        if (step && !step())
            break;
    }
    return true;
}

void TFtiIndex::renewDocuments(SqlRecordSet& catalogue, const std::vector<ChangedDocument>& changed)
{
    // The records of the changed documents are read through the catalogue's statement, a block of
    // them at a time; where that gives other fields they are looked up in the catalogue.
    constexpr size_t kKeysPerStatement = 500;
    for (size_t first = 0; first < changed.size(); first += kKeysPerStatement) {
        const size_t end = std::min(changed.size(), first + kKeysPerStatement);
        QStringList keys;
        for (size_t i = first; i < end; ++i)
            keys << QString::number(changed[i].key);
        SqlRecordSet records(catalogue.connection());
        records.setUnidirectional(true);
        records.setSql(QStringLiteral("SELECT * FROM (\n%1\n) C WHERE C.DOCID IN (%2)")
                           .arg(catalogue.sqlText(), keys.join(QLatin1Char(','))));
        bool sameFields = false;
        try {
            records.open();
            sameFields = std::equal(records.fields().begin(), records.fields().end(), catalogue.fields().begin(),
                catalogue.fields().end(), [](const SqlField& a, const SqlField& b) {
                    return a.name == b.name && a.kind == b.kind && a.size == b.size;
                });
        } catch (const DxError&) {
        }
        if (sameFields) {
            for (records.first(); !records.eof(); records.next()) {
                try {
                    IndexRecord(records, false, true);
                } catch (const DxError&) {
                    logRefreshFailure(records.text(DocColumn::FileName));
                }
            }
            continue;
        }
        records.close();
        for (size_t i = first; i < end; ++i) {
            try {
                if (catalogue.locate(DocColumn::DocId, changed[i].key))
                    IndexRecord(catalogue, false, true);
            } catch (const DxError&) {
                logRefreshFailure(changed[i].file);
            }
        }
    }
}

bool TFtiIndex::IndexAllDocuments(SqlRecordSet& catalogue, bool additive)
{
    if (!catalogue.isActive())
        return true;
    SuspendedDisplay suspended(catalogue);
    const int maximum = catalogue.recordCount();
    if (progress.start)
        progress.start(rebuildTitle() + QStringLiteral("..."), maximum);
    struct Finish
    {
        Progress& progress;
        ~Finish()
        {
            if (progress.finish)
                progress.finish();
        }
    } finish{progress};
    int position = 0;
    // After each document: the progress, and whether to go on.
    auto stepped = [&]() -> bool {
        ++position;
        if (progress.step)
            progress.step(position,
                QCoreApplication::translate("FtiThread", "%1 von %2").arg(position).arg(maximum) + QStringLiteral(" (")
                    + QCoreApplication::translate("FtiThread", "Wort") + QLatin1Char(' ')
                    + QString::number(m_words.ProgressCounter.load()) + QLatin1Char(')'),
                QString());
        if (progress.cancelled && progress.cancelled()) {
            m_dm.LogQuietly(QCoreApplication::translate("FtiThread", "Abbruch") + QStringLiteral(" (") + rebuildTitle()
                + QLatin1Char(')'));
            return false;
        }
        return true;
    };
    if (!additive) {
        for (catalogue.first(); !catalogue.eof(); catalogue.next()) {
            {
                // One transaction per document: its old words go and its words come together.
                SqlTransaction transaction(m_dm.AdoConnectDoc, true);
                IndexRecord(catalogue, false, false);
                transaction.commit();
            }
            if (!stepped())
                return false;
        }
        return true;
    }

    // Adding only, as a rebuild does: the files are read in worker threads meanwhile, and the words
    // of many documents are written together. The keys of new words follow the catalogue's order
    // whatever order the files are read in.
    const QString fileField = DocColumn::FileName;
    const QString keyField = DocColumn::DocId;
    const bool files = m_dm.Settings.Cfg.FtiCreateMode == 2 && catalogue.hasField(fileField);
    const bool fileTimes = catalogue.hasField(DocColumn::FtiUpdate);
    TFtiBulkStore store(m_words, m_dm.AdoConnectDoc);
    // The fingerprints of the files are taken where their time or size differs from the stored
    // one, and written after the words.
    const bool fileNames = catalogue.hasField(fileField);
    const DocumentFingerprints::Known knownFingerprints(m_dm.AdoConnectDoc);
    DocumentFingerprints::Pending fingerprints;
    // The texts of the documents are kept, packed in the reading threads and written after the
    // fingerprints, whose digests their rows take.
    const bool keepTexts = files && m_dm.Settings.Cfg.FtiKeepText && DocumentTexts::hasTable(m_dm.AdoConnectDoc);
    std::vector<std::pair<qint64, QByteArray>> texts;
    qint64 textBytes = 0;
    auto flush = [&] {
        store.flush();
        if (fingerprints.isEmpty() && texts.empty())
            return;
        SqlTransaction transaction(m_dm.AdoConnectDoc, true);
        fingerprints.write(m_dm.AdoConnectDoc);
        for (const auto& [key, packed] : texts)
            DocumentTexts::store(m_dm.AdoConnectDoc, key, packed);
        transaction.commit();
        texts.clear();
        textBytes = 0;
    };
    auto keepText = [&](qint64 key, QByteArray packed) {
        textBytes += packed.size();
        texts.emplace_back(key, std::move(packed));
    };
    std::optional<FileReaders> readers;
    if (files) {
        m_words.EnsureStopWords();
        readers.emplace(m_words, true);
    }
    // The field words of the documents whose file is being read, by catalogue position.
    std::unordered_map<qint64, TFtiWordList> fieldWords;
    std::unordered_map<qint64, double> fileTimesOf;
    qint64 next = 0; // the catalogue position of the current record
    for (catalogue.first();;) {
        // Documents are handed to the readers while they have room; the others are stored at once.
        while (!catalogue.eof() && (!readers || readers->wantsJob())) {
            const qint64 key = catalogue.integer(keyField);
            m_words.ProgressCounter = 0;
            TFtiWordList list;
            m_words.CollectFieldWords(catalogue, list);
            bool complete = true;
            const QString fingerprintFile
                = fileNames ? DocumentFingerprints::fileOf(catalogue.text(fileField)) : QString();
            bool fingerprint = !fingerprintFile.isEmpty() && knownFingerprints.needsReading(key, fingerprintFile);
            if (files) {
                const QString file = readableFile(key, catalogue.text(fileField));
                if (m_words.IsFileNotIndexable(file)) {
                    if (progress.step)
                        progress.step(-1, QString(), QString());
                } else if (file == FileNameMarks::InternalDocument) {
                    // A note's text is read from the catalogue, here.
                    if (progress.step)
                        progress.step(-1, QCoreApplication::translate("FtiThread", "Einlesen der Dokumentdatei"), file);
                    QString text;
                    m_words.CollectFileWords(file, list, key, keepTexts ? &text : nullptr);
                    if (keepTexts)
                        keepText(key, DocumentTexts::pack(text));
                } else {
                    const QFileInfo info(file);
                    readers->submit({next, key, file, readingCost(info), fingerprint, false, keepTexts});
                    fingerprint = false;
                    if (fileTimes && info.isFile())
                        fileTimesOf.emplace(next, DateSerial::fromDateTime(info.lastModified()));
                    fieldWords.emplace(next, std::move(list));
                    complete = false;
                }
            }
            if (fingerprint)
                fingerprints.add(key, FileHashes::compute(fingerprintFile));
            if (complete) {
                store.add(list, key, nullptr, next);
                if (!stepped()) {
                    flush();
                    return false;
                }
            }
            ++next;
            catalogue.next();
        }
        if (!readers || readers->outstanding() == 0)
            break;
        FileReaders::Result read = readers->take();
        const FileReaders::Job& job = read.job;
        m_words.ProgressCounter = 0;
        auto fields = fieldWords.extract(job.position);
        TFtiWordList& list = fields.mapped();
        if (progress.step)
            progress.step(-1, QCoreApplication::translate("FtiThread", "Einlesen der Dokumentdatei"), job.file);
        if (read.failed) {
            QString text;
            m_words.CollectFileWords(job.file, list, job.key, job.keepText ? &text : nullptr);
            if (job.keepText)
                read.packedText = DocumentTexts::pack(text);
        }
        if (read.packedText)
            keepText(job.key, std::move(*read.packedText));
        store.add(list, job.key, nullptr, job.position);
        store.add(read.numbered, job.key, &list, job.position);
        if (auto time = fileTimesOf.find(job.position); time != fileTimesOf.end()) {
            store.addFileTime(job.key, time->second);
            fileTimesOf.erase(time);
        }
        fingerprints.add(job.key, read.fingerprint);
        readers->discard(std::move(read));
        if (store.pending() >= kRebuildRowsHeld || textBytes >= kRebuildTextBytesHeld)
            flush();
        if (!stepped()) {
            flush();
            return false;
        }
    }
    flush();
    return true;
}

void TFtiIndex::RebuildIndex(SqlRecordSet& catalogue)
{
    if (IsIndexThreadRunning()) {
        ShowIndexBusyMessage(m_dm.dialogs(), IndexBusyWaiting::Command, Dialogs::Ok);
        return;
    }
    SqlConnection& connection = m_dm.AdoConnectDoc;
    // The engine drops no table while a statement of the connection is still reading: the
    // catalogue is read to its end first, so that the index tables are made anew.
    try {
        if (catalogue.isActive())
            catalogue.recordCount();
    } catch (const DxError&) {
    }
    // The old tables go only together with the new ones made: on a full disk the old index stays.
    try {
        SqlTransaction tables(connection, true);
        for (const char* table : {"FTIWORD", "FTIWID"}) {
            try {
                connection.execute(QStringLiteral("DROP TABLE ") + QLatin1String(table));
            } catch (const DxError&) {
                try {
                    connection.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
                } catch (const DxError&) {
                }
            }
        }
        m_dm.LogQuietly(QCoreApplication::translate("FtiThread", "Volltextindex wird gelöscht und neu aufgebaut")
            + QStringLiteral(" (Mode ") + QString::number(m_dm.Settings.Cfg.FtiCreateMode) + QLatin1Char(')'));
        m_dm.Records().SetCounter(QStringLiteral("FTIWORDID"), 1);
        // The kept texts are written anew with the words (none when they are no longer kept).
        DocumentTexts::removeAll(connection);
        if (!connection.hasTable(QStringLiteral("FTIWORD")))
            connection.execute(QStringList{QStringLiteral("CREATE TABLE FTIWORD"), QStringLiteral("("),
                QStringLiteral("WORD TEXT(30) NOT NULL,"), QStringLiteral("WORDID INTEGER NOT NULL,"),
                QStringLiteral("PRIMARY KEY (WORD))")});
        if (!connection.hasTable(QStringLiteral("FTIWID")))
            connection.execute(QStringList{QStringLiteral("CREATE TABLE FTIWID"), QStringLiteral("("),
                QStringLiteral("WORDID INTEGER NOT NULL,"), QStringLiteral("DOCID INTEGER NOT NULL,"),
                QStringLiteral("PRIMARY KEY (WORDID,DOCID)"), QStringLiteral(")")});
        connection.storeByKey(QStringLiteral("FTIWORD"));
        connection.storeByKey(QStringLiteral("FTIWID"));
        tables.commit();
    } catch (const DxError& error) {
        throw DbError(QCoreApplication::translate("FtiThread",
                          "Der Volltextindex kann nicht neu aufgebaut werden; der bisherige bleibt erhalten.")
            + QLatin1Char('\n') + error.message());
    }
    m_words.LoadStopWords();
    if (m_runner)
        m_runner->RunSelect(QString());
    QString note;
    const bool complete = IndexAllDocuments(catalogue, true);
    // The pictures are read in the second pass, by the index thread.
    queueRecognitions(false);
    if (!complete)
        note = QStringLiteral("\r** ") + QCoreApplication::translate("FtiThread", "Der Index ist unvollständig")
            + QStringLiteral(" **");
    // The indexes beside the keys are made once the rows are in: sorting them at once costs far
    // less than keeping them in order row by row.
    try {
        ArchiveSchema::CreateIndexes(connection);
        // A server plans the searches by what it knows of the tables' rows; of tables just made it
        // learns that only later, on its own (until then a search may take many times as long).
        if (connection.isServer())
            for (const char* table : {"FTIWORD", "FTIWID"})
                connection.execute(QStringLiteral("ANALYZE ") + QLatin1String(table));
    } catch (const DxError& error) {
        m_dm.LogQuietly(error.message());
    }
    m_dm.dialogs().information(QCoreApplication::translate("FtiThread", "Fertig") + QLatin1Char('\n')
        + QCoreApplication::translate("FtiThread", "Der Index beinhaltet") + QLatin1Char(' ') + IndexStatistics()
        + note);
}

QString TFtiIndex::IndexStatistics()
{
    try {
        const qint64 entries
            = m_dm.AdoConnectDoc.scalar(QStringLiteral("SELECT COUNT(*) AS fRowCount FROM FTIWID")).toLongLong();
        const qint64 words
            = m_dm.AdoConnectDoc.scalar(QStringLiteral("SELECT COUNT(*) AS fRowCount FROM FTIWORD")).toLongLong();
        QString statistics
            = QCoreApplication::translate("FtiThread", "%1 Einträge für %2 Wörter").arg(entries).arg(words);
        if (const int waiting = WaitingRecognitions(); waiting > 0)
            statistics += QStringLiteral("; ")
                + QCoreApplication::translate("FtiThread", "%1 Dateien warten auf die Texterkennung").arg(waiting);
        return statistics;
    } catch (const DxError&) {
        return QCoreApplication::translate("FtiThread", "keine Statistik möglich");
    }
}

QString TFtiIndex::WordsOfDocument(qint64 key)
{
    if (IsIndexThreadRunning())
        return {};
    QStringList found;
    QString failure;
    try {
        auto statement
            = m_dm.AdoConnectDoc.prepare(QStringList{QStringLiteral("SELECT DISTINCT W.WORD FROM FTIWORD W, FTIWID ID"),
                QStringLiteral("WHERE W.WORDID = ID.WORDID AND ID.DOCID = ") + QString::number(key)}
                                             .join(QLatin1Char('\n')));
        while (statement->step())
            found << statement->value(0).toString();
    } catch (const DxError& error) {
        failure = error.message();
    }
    if (found.isEmpty() && failure.isEmpty())
        return QCoreApplication::translate("FtiThread", "Das Dokument ist nicht indexiert");
    QString text = QCoreApplication::translate("FtiThread", "Wörter des aktuellen Dokuments") + QStringLiteral(" (")
        + QString::number(found.size()) + QLatin1Char(' ') + QCoreApplication::translate("FtiThread", "Wörter")
        + QStringLiteral("):") + QStringLiteral("\n\n");
    for (const QString& word : found)
        text += word + QStringLiteral(", ");
    if (!failure.isEmpty())
        m_dm.ShowErrorAndLog(QCoreApplication::translate("FtiThread", "Fehler beim Erstellen der Wortliste")
            + QStringLiteral(": ") + failure);
    return text;
}
