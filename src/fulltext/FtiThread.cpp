#include "FtiThread.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "common/StandardMessages.h"
#include "documents/TextConversion.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/db/DateSerial.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <thread>
#include <utility>

namespace {
const QString kRebuildTitle = QStringLiteral("Gesamtindex wird erstellt");

const QString kInternalDocument = QStringLiteral("(internes Dokument)");

// An empty index table made anew with the same definition, stored without row numbers: the
// table is then one tree ordered by its key, and a rebuild writes half the pages. Nothing
// changes when that fails.
void storeByKey(SqlConnection& connection, const QString& table)
{
    QString sql;
    {
        SqlStatement read(connection.handle(),
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1 AND NOT EXISTS "
                           "(SELECT 1 FROM \"%1\")")
                .arg(table));
        read.bind(1, table);
        if (read.step())
            sql = read.value(0).toString();
    }
    if (sql.isEmpty() || sql.contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive))
        return;
    try {
        SqlTransaction transaction(connection, true);
        SqlStatement(connection.handle(), QStringLiteral("DROP TABLE \"%1\"").arg(table)).step();
        SqlStatement(connection.handle(), sql + QStringLiteral(" WITHOUT ROWID")).step();
        transaction.commit();
    } catch (const DxError&) {
        // The table stays as it was made.
    }
}

// Rows a rebuild collects before it writes them.
constexpr size_t kRebuildRowsHeld = 4'000'000;

// Reads the file words of the coming documents in worker threads while the main thread stores
// the words of the current one, so that the conversions of several files run at the same time.
// At most a few documents are read ahead of the one taken last.
class FileWordsAhead
{
public:
    struct Job
    {
        qint64 key = 0;
        QString file; // empty: nothing to read
    };
    struct Result
    {
        TFtiWordList words;
        bool failed = false; // an error was raised: the caller reads the file itself
    };

    FileWordsAhead(const TFtiWords& words, std::vector<Job> jobs)
        : m_words(words)
        , m_jobs(std::move(jobs))
        , m_results(m_jobs.size())
    {
        const unsigned workers = std::max(2u, std::thread::hardware_concurrency());
        m_window = size_t(workers) * 8;
        for (unsigned i = 0; i < workers; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    ~FileWordsAhead()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }
    FileWordsAhead(const FileWordsAhead&) = delete;
    FileWordsAhead& operator=(const FileWordsAhead&) = delete;

    size_t size() const { return m_jobs.size(); }
    const Job& job(size_t i) const { return m_jobs[i]; }
    // The words of job i, waiting for them; the jobs are taken in their order.
    Result take(size_t i)
    {
        std::unique_lock lock(m_mutex);
        m_taken = i + 1;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_results[i].has_value(); });
        Result result = std::move(*m_results[i]);
        m_results[i].reset();
        return result;
    }

private:
    void work()
    {
        for (;;) {
            size_t i = 0;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return m_stop || m_next >= m_jobs.size() || m_next < m_taken + m_window; });
                if (m_stop || m_next >= m_jobs.size())
                    return;
                i = m_next++;
            }
            Result result;
            if (!m_jobs[i].file.isEmpty()) {
                try {
                    m_words.CollectFileWords(m_jobs[i].file, result.words, m_jobs[i].key);
                } catch (...) {
                    result.failed = true;
                }
            }
            {
                std::lock_guard lock(m_mutex);
                m_results[i] = std::move(result);
            }
            m_changed.notify_all();
        }
    }

    const TFtiWords& m_words;
    std::vector<Job> m_jobs;
    std::vector<std::optional<Result>> m_results;
    size_t m_window = 4;
    size_t m_next = 0; // the next job to start
    size_t m_taken = 0; // jobs up to here were asked for
    bool m_stop = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::thread> m_threads;
};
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

std::vector<TUpdateFtiItem> TUpdateFtiQueue::take(size_t count, size_t& remaining, const std::function<void()>& leaving)
{
    std::lock_guard lock(m_mutex);
    std::vector<TUpdateFtiItem> items;
    while (count-- > 0 && !m_items.empty()) {
        items.push_back(std::move(m_items.front()));
        m_items.pop_front();
    }
    remaining = m_items.size();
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
    std::vector<TUpdateFtiItem> items; // taken, not yet written
    try {
        connection.setBusyTimeout(m_archive.busyTimeout);
        connection.open(m_archive.path);
        for (;;) {
            items.clear();
            size_t remaining = 0;
            step = 2;
            items = queue.take(kBatchSize, remaining, leaving);
            step = 3;
            if (items.empty())
                return;
            step = 5;
            {
                SqlTransaction transaction(connection, true);
                m_work.writeItems(connection, items);
                transaction.commit();
            }
            const int written = int(items.size());
            items.clear();
            m_done += written;
            step = 6;
            m_work.reportProgress(m_done + int(remaining), m_done);
        }
    } catch (const std::exception& error) {
        const QString text = dynamic_cast<const DxError*>(&error) ? static_cast<const DxError&>(error).message()
                                                                  : QString::fromLocal8Bit(error.what());
        // Items whose transaction did not end wait at the front for the next thread.
        queue.giveBack(std::move(items), leaving);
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

void TFtiIndex::process(SqlConnection& connection, const TUpdateFtiItem& item)
{
    switch (item.Action) {
    case TUpdateFtiItem::AddWord:
        m_words.AddWordToDocument(connection, item.Word, item.DocId, true, item.Additive);
        break;
    case TUpdateFtiItem::RemoveWord: m_words.RemoveWordFromDocument(connection, item.DocId, item.Word); break;
    case TUpdateFtiItem::RemoveAllWords: m_words.RemoveAllWordsOfDocument(connection, item.DocId); break;
    default: break;
    }
}

void TFtiIndex::writeItems(SqlConnection& connection, const std::vector<TUpdateFtiItem>& items)
{
    // Words added are collected per document and written together: the words stored already
    // looked up once, the new ones given their keys as one block, the rows in multi-row
    // statements. A removal writes what was collected before it, so the order stays.
    TFtiBulkStore store(m_words, connection, TFtiBulkStore::Mode::Additions);
    TFtiWordList words;
    qint64 document = 0;
    auto collect = [&] {
        if (!words.isEmpty())
            store.add(words, document);
        words = TFtiWordList();
    };
    for (const TUpdateFtiItem& item : items) {
        if (item.Action == TUpdateFtiItem::AddWord) {
            if (item.DocId != document || words.contains(item.Word)) {
                collect();
                document = item.DocId;
            }
            words.add(item.Word);
            continue;
        }
        collect();
        store.flush();
        process(connection, item);
    }
    collect();
    store.flush();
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
            + QStringLiteral("Die Verbindung zum Archiv ist nicht geöffnet.") + QStringLiteral(" (Pos: 1)"));
        return;
    }
    m_thread = std::make_unique<TUpdateFtiThread>(
        static_cast<TUpdateFtiThread::Work&>(*this), TUpdateFtiThread::Archive{main.path(), main.busyTimeout()});
    m_thread->start(QThread::LowPriority);
}

bool TFtiIndex::IsIndexThreadRunning() const
{
    return m_queue.hasWorker();
}

bool TFtiIndex::WaitForIndexThread(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(milliseconds));
    while (IsIndexThreadRunning()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(200);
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
    try {
        // Written directly: the record may be in the middle of its own save.
        m_dm.AdoConnectDoc.execute(QStringLiteral("UPDATE DOCUMENT SET FTIUPDATE = ? WHERE DOCID = ?"),
            {DateSerial::fromDateTime(QFileInfo(file).lastModified()), key});
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(QStringLiteral("Fehler beim Speichern von \"%1\" in Tabelle \"%2\".")
                                 .arg(DocColumn::FtiUpdate, QStringLiteral("DOCUMENT"))
            + QLatin1Char('\n') + error.message());
    }
}

void TFtiIndex::IndexRecord(const SqlRecordSet& record, bool additive, bool queued)
{
    const qint64 key = record.integer(DocColumn::DocId);
    m_words.ProgressCounter = 0;
    TFtiWordList list;
    m_words.CollectFieldWords(record, list);
    if (m_dm.Settings.Cfg.FtiCreateMode == 2 && record.hasField(DocColumn::FileName)) {
        const QString file = record.text(DocColumn::FileName);
        if (m_words.IsFileNotIndexable(file)) {
            if (progress.step && !queued)
                progress.step(-1, QString(), QString());
        } else {
            if (progress.step && !queued)
                progress.step(-1, QStringLiteral("Einlesen der Dokumentdatei"), file);
            // Reading a note looks its document up in the catalogue; the key was taken before.
            m_words.CollectFileWords(file, list, key);
            if (QFileInfo(file).isFile())
                storeFileTime(record, key, file);
        }
    }
    if (queued) {
        std::vector<TUpdateFtiItem> items;
        items.reserve(size_t(list.size()) + 1);
        if (!additive)
            items.push_back({key, false, TUpdateFtiItem::RemoveAllWords, QString()});
        for (const QString& word : list.words())
            items.push_back({key, additive, TUpdateFtiItem::AddWord, word});
        enqueue(std::move(items));
        return;
    }
    if (!additive)
        m_words.RemoveAllWordsOfDocument(m_dm.AdoConnectDoc, key);
    for (const QString& word : list.words())
        m_words.AddWordToDocument(m_dm.AdoConnectDoc, word, key, false, additive);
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

void TFtiIndex::RefreshDocumentIfChanged(const SqlRecordSet& record)
{
    if (!record.isActive() || record.recordNumber() < 0 || !record.hasField(DocColumn::FileName))
        return;
    const QString file = record.text(DocColumn::FileName);
    try {
        if (m_words.IsFileNotIndexable(file) || !QFileInfo(file).isFile())
            return;
        const qint64 key = record.integer(DocColumn::DocId);
        const QVariant stored
            = m_dm.AdoConnectDoc.scalar(QStringLiteral("SELECT FTIUPDATE FROM DOCUMENT WHERE DOCID = ?"), {key});
        const double modified = DateSerial::fromDateTime(QFileInfo(file).lastModified());
        // Times are compared to the second.
        if (!stored.isNull() && std::abs(stored.toDouble() - modified) * 86400.0 < 1.0)
            return;
        IndexRecord(record, false, true);
    } catch (const DxError&) {
        m_dm.LogQuietly(QStringLiteral("Fehler bei Indexierung der Datei \"%1\"").arg(file));
    }
}

void TFtiIndex::RefreshChangedDocuments(SqlRecordSet& catalogue, const std::function<bool()>& step)
{
    if (!catalogue.isActive())
        return;
    SuspendedDisplay suspended(catalogue);
    catalogue.recordCount();
    for (catalogue.first(); !catalogue.eof(); catalogue.next()) {
        RefreshDocumentIfChanged(catalogue);
        if (step && !step())
            break;
    }
}

bool TFtiIndex::IndexAllDocuments(SqlRecordSet& catalogue, bool additive)
{
    if (!catalogue.isActive())
        return true;
    SuspendedDisplay suspended(catalogue);
    const int maximum = catalogue.recordCount();
    if (progress.start)
        progress.start(kRebuildTitle + QStringLiteral("..."), maximum);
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
                QStringLiteral("%1 von %2").arg(position).arg(maximum) + QStringLiteral(" (") + QStringLiteral("Wort")
                    + QLatin1Char(' ') + QString::number(m_words.ProgressCounter.load()) + QLatin1Char(')'),
                QString());
        if (progress.cancelled && progress.cancelled()) {
            m_dm.LogQuietly(QStringLiteral("Abbruch") + QStringLiteral(" (") + kRebuildTitle + QLatin1Char(')'));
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

    // Adding only, as a rebuild does: the file words of the coming documents are read in worker
    // threads meanwhile, and the words of many documents are written together.
    const QString fileField = DocColumn::FileName;
    const QString keyField = DocColumn::DocId;
    const bool files = m_dm.Settings.Cfg.FtiCreateMode == 2 && catalogue.hasField(fileField);
    const bool fileTimes = catalogue.hasField(DocColumn::FtiUpdate);
    std::optional<FileWordsAhead> ahead;
    if (files) {
        std::vector<FileWordsAhead::Job> jobs;
        jobs.reserve(size_t(std::max(maximum, 0)));
        for (catalogue.first(); !catalogue.eof(); catalogue.next()) {
            const QString file = catalogue.text(fileField);
            const bool read = file != kInternalDocument && !m_words.IsFileNotIndexable(file);
            jobs.push_back({catalogue.integer(keyField), read ? file : QString()});
        }
        m_words.EnsureStopWords();
        ahead.emplace(m_words, std::move(jobs));
    }
    TFtiBulkStore store(m_words, m_dm.AdoConnectDoc);
    for (catalogue.first(); !catalogue.eof(); catalogue.next()) {
        const qint64 key = catalogue.integer(keyField);
        m_words.ProgressCounter = 0;
        TFtiWordList list;
        TFtiWordList fileWords; // read ahead: the words not in list are the document's too
        m_words.CollectFieldWords(catalogue, list);
        if (files) {
            const QString file = catalogue.text(fileField);
            std::optional<FileWordsAhead::Result> read;
            if (size_t(position) < ahead->size())
                read = ahead->take(size_t(position));
            if (m_words.IsFileNotIndexable(file)) {
                if (progress.step)
                    progress.step(-1, QString(), QString());
            } else {
                if (progress.step)
                    progress.step(-1, QStringLiteral("Einlesen der Dokumentdatei"), file);
                const FileWordsAhead::Job* job = read ? &ahead->job(size_t(position)) : nullptr;
                if (job && !read->failed && job->key == key && job->file == file)
                    fileWords = std::move(read->words);
                else
                    m_words.CollectFileWords(file, list, key);
                const QFileInfo info(file);
                if (fileTimes && info.isFile())
                    store.addFileTime(key, DateSerial::fromDateTime(info.lastModified()));
            }
        }
        store.add(list, key);
        store.add(fileWords, key, &list);
        if (store.pending() >= kRebuildRowsHeld)
            store.flush();
        if (!stepped()) {
            store.flush();
            return false;
        }
    }
    store.flush();
    return true;
}

void TFtiIndex::RebuildIndex(SqlRecordSet& catalogue)
{
    if (IsIndexThreadRunning()) {
        ShowIndexBusyMessage(m_dm.dialogs(), IndexBusyWaiting::Command, Dialogs::Ok);
        return;
    }
    SqlConnection& connection = m_dm.AdoConnectDoc;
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
    m_dm.LogQuietly(QStringLiteral("Volltextindex wird gelöscht und neu aufgebaut") + QStringLiteral(" (Mode ")
        + QString::number(m_dm.Settings.Cfg.FtiCreateMode) + QLatin1Char(')'));
    m_dm.Records().SetCounter(QStringLiteral("FTIWORDID"), 1);
    m_words.LoadStopWords();
    try {
        if (!connection.hasTable(QStringLiteral("FTIWORD")))
            connection.execute(QStringList{QStringLiteral("CREATE TABLE FTIWORD"), QStringLiteral("("),
                QStringLiteral("WORD TEXT(30) NOT NULL,"), QStringLiteral("WORDID INTEGER NOT NULL,"),
                QStringLiteral("PRIMARY KEY (WORD))")});
        if (!connection.hasTable(QStringLiteral("FTIWID")))
            connection.execute(QStringList{QStringLiteral("CREATE TABLE FTIWID"), QStringLiteral("("),
                QStringLiteral("WORDID INTEGER NOT NULL,"), QStringLiteral("DOCID INTEGER NOT NULL,"),
                QStringLiteral("PRIMARY KEY (WORDID,DOCID)"), QStringLiteral(")")});
        storeByKey(connection, QStringLiteral("FTIWORD"));
        storeByKey(connection, QStringLiteral("FTIWID"));
    } catch (const DxError& error) {
        m_dm.LogQuietly(
            QStringLiteral("Fehler beim Erstellen der Tabelle \"%1\".").arg(QStringLiteral("FTIWORD,FTIWID"))
            + QStringLiteral(":\n") + error.message());
    }
    if (m_runner)
        m_runner->RunSelect(QString());
    QString note;
    if (!IndexAllDocuments(catalogue, true))
        note = QStringLiteral("\r** ") + QStringLiteral("Der Index ist unvollständig") + QStringLiteral(" **");
    m_dm.dialogs().information(QStringLiteral("Fertig") + QLatin1Char('\n') + QStringLiteral("Der Index beinhaltet")
        + QLatin1Char(' ') + IndexStatistics() + note);
}

QString TFtiIndex::IndexStatistics()
{
    try {
        const qint64 entries
            = m_dm.AdoConnectDoc.scalar(QStringLiteral("SELECT COUNT(*) AS fRowCount FROM FTIWID")).toLongLong();
        const qint64 words
            = m_dm.AdoConnectDoc.scalar(QStringLiteral("SELECT COUNT(*) AS fRowCount FROM FTIWORD")).toLongLong();
        return QStringLiteral("%1 Einträge für %2 Wörter").arg(entries).arg(words);
    } catch (const DxError&) {
        return QStringLiteral("keine Statistik möglich");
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
        return QStringLiteral("Das Dokument ist nicht indexiert");
    QString text = QStringLiteral("Wörter des aktuellen Dokuments") + QStringLiteral(" (")
        + QString::number(found.size()) + QLatin1Char(' ') + QStringLiteral("Wörter") + QStringLiteral("):")
        + QStringLiteral("\n\n");
    for (const QString& word : found)
        text += word + QStringLiteral(", ");
    if (!failure.isEmpty())
        m_dm.ShowErrorAndLog(QStringLiteral("Fehler beim Erstellen der Wortliste") + QStringLiteral(": ") + failure);
    return text;
}
