/*
 * Keeps the document records of an archive consistent as they are inserted, edited, saved and
 * deleted, by hooking the data module's document, note and scratch record sets in the constructor
 * and detaching them in the destructor. A save runs through before-post, which takes a new key
 * from the IDENTNO counter table, fills in the user and number, may make a file and prepares an
 * index job, and after-post, which stores a file fingerprint and then runs that job under the
 * final key. Counters are taken through takeCounter, which remembers where this instance left each
 * one and, while another instance holds the write lock, waits or asks the user through retryBusy.
 * Choice lists of fields are loaded from and saved to ITEMLISTS, parsed on demand and grown by the
 * values seen at saves; a stored note lives either in the document record or in a DOCBLOBS row.
 */
#include "DocumentRecords.h"

#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentKind.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentStore.h"
#include "archive/DocumentTexts.h"
#include "archive/EditStyle.h"
#include "archive/FileHashes.h"
#include "archive/FileNameMarks.h"
#include "common/StandardMessages.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "platform/db/DateSerial.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "platform/db/SqlTokenizer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

namespace {

// Field names are matched without regard to case, as in the other name checks of this file.
bool fieldIs(const SqlField& field, const QString& name)
{
    return field.name.compare(name, Qt::CaseInsensitive) == 0;
}

QStringList sortedIgnoringCase(QStringList lines)
{
    // Orders without regard to case, e.g. {"b","A","c"} gives {"A","b","c"}; std::sort is not
    // stable, so items equal apart from case keep no fixed order.
    std::sort(lines.begin(), lines.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return lines;
}

QStringList linesOf(const QString& buffer)
{
    QString text = buffer;
    // Windows line ends are made plain first so no line keeps a trailing carriage return; empty
    // lines, including the one after a final newline, are dropped: "a\r\n\r\nb\n" gives {"a","b"}.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Items of a comma text: separated by commas, an item in double quotes may hold commas and
// doubled quotes.
QStringList commaTextItems(const QString& text)
{
    QStringList items;
    qsizetype i = 0;
    while (i < text.size()) {
        // Leading spaces of every item are skipped; an empty text gives an empty list and ",a"
        // gives {"", "a"}.
        while (i < text.size() && text[i] == QLatin1Char(' '))
            ++i;
        QString item;
        if (i < text.size() && text[i] == QLatin1Char('"')) {
            ++i;
            while (i < text.size()) {
                if (text[i] == QLatin1Char('"')) {
                    // A doubled quote inside quotes stands for one quote: the text "a,""b""", c
                    // gives the items a,"b" and c.
                    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            // After the closing quote, anything up to the next comma is dropped.
            while (i < text.size() && text[i] != QLatin1Char(','))
                ++i;
        } else {
            while (i < text.size() && text[i] != QLatin1Char(','))
                item += text[i++];
            item = item.trimmed();
        }
        items << item;
        // The comma is consumed before the next round, so a trailing comma adds no empty last
        // item: "a," gives {"a"}.
        if (i < text.size() && text[i] == QLatin1Char(','))
            ++i;
    }
    return items;
}
} // namespace

DocumentRecords::DocumentRecords(TDModul& dataModule)
    : m_dm(dataModule)
{
    // The pause between write-lock retries is held in the wait member; by default it blocks the
    // calling thread.
    wait = [](int milliseconds) { QThread::msleep(ulong(milliseconds)); };

    // Every hook captures this, so the destructor has to clear them all again.
    SqlRecordSet::Hooks& h = m_dm.AdoQueryDoc.hooks();
    h.afterInsert = [this](SqlRecordSet& r) { AdoQueryDocAfterInsert(r); };
    h.beforeEdit = [this](SqlRecordSet& r) { AdoQueryDocBeforeEdit(r); };
    h.beforePost = [this](SqlRecordSet& r) { AdoQueryDocBeforePost(r); };
    h.afterPost = [this](SqlRecordSet& r) {
        // The fingerprint the caller took is stored under the record's final key, before the index
        // looks whether the file needs reading for one.
        if (std::exchange(m_inserting, false))
            storeNewFileFingerprint(r);
        // Words are handed to the index only once the record is saved under its final key.
        if (m_pendingIndex)
            m_pendingIndex(r);
        // Cleared after every post, so a job prepared for one save never runs at the next one.
        m_pendingIndex = nullptr;
    };
    h.beforeDelete = [this](SqlRecordSet& r) { AdoQueryDocBeforeDelete(r); };
    h.afterDelete = [this](SqlRecordSet& r) { AdoQueryDocAfterDelete(r); };
    // A failed insert may be repaired by moving its key past the table's highest one; the record
    // set then posts again, otherwise the error goes on to the caller.
    h.onPostError = [this](SqlRecordSet& r, const DbError& e) {
        return AdoQueryDocPostError(r, e) ? SqlRecordSet::PostErrorAction::Retry : SqlRecordSet::PostErrorAction::Fail;
    };
    // A cancelled edit drops the index job that before-post prepared.
    h.afterCancel = [this](SqlRecordSet&) { m_pendingIndex = nullptr; };
    h.dataChange = [this](SqlRecordSet& r, const SqlField* field) { DataSourceDocDataChange(r, field); };

    m_dm.AdoQueryBlobs.hooks().beforePost = [this](SqlRecordSet& r) { AdoQueryBlobsBeforePost(r); };
    m_dm.AdoQueryBlobs.hooks().afterPost = [this](SqlRecordSet& r) { AdoQueryBlobsAfterPost(r); };
    m_dm.AdoQueryBlobs.hooks().afterCancel = [this](SqlRecordSet&) { m_pendingNoteIndex = false; };
    m_dm.AdoTableTmp.hooks().beforeOpen = [this](SqlRecordSet&) { AdoTableTmpBeforeOpen(); };
    m_dm.AdoTableTmp.hooks().beforePost = [this](SqlRecordSet& r) { AdoTableTmpBeforePost(r); };

    // Several program instances share an archive: a write lock held elsewhere is waited for.
    m_dm.AdoConnectDoc.setWriteLockRetry([this](const DbError& error, int failures) {
        // retryBusy sees the counter name and question threshold that takeCounter sets for the
        // time of one counter take; outside that they are the DocId counter and 20.
        return retryBusy(m_lockCounter, error, failures, m_questionAfter);
    });
}

DocumentRecords::~DocumentRecords()
{
    // Clearing the hooks here keeps the record sets from calling into a destroyed object.
    m_dm.AdoQueryDoc.hooks() = {};
    m_dm.AdoQueryBlobs.hooks() = {};
    m_dm.AdoTableTmp.hooks() = {};
    m_dm.AdoConnectDoc.setWriteLockRetry(nullptr);
}

// --- hooks --------------------------------------------------------------------------------

void DocumentRecords::AdoQueryDocAfterInsert(SqlRecordSet& records)
{
    // Each default is set only where the query has that column; the values given to
    // AddDocumentToTable are set after these and replace them.
    if (records.hasField(DocColumn::FileName))
        records.setText(DocColumn::FileName, FileNameMarks::Automatic);
    if (records.hasField(DocColumn::Favorite))
        records.setBoolean(DocColumn::Favorite, false);
}

void DocumentRecords::storeNewFileFingerprint(SqlRecordSet& records)
{
    // Taken out with exchange, so one fingerprint serves one insert at most, even when it is not
    // stored.
    const std::optional<FileFingerprint> fingerprint = std::exchange(NewFileFingerprint, std::nullopt);
    if (!fingerprint || !records.hasField(DocColumn::FileName))
        return;
    if (FileHashes::stampOf(records.text(DocColumn::FileName)) != fingerprint->stamp)
        return; // the record points elsewhere, or the file changed: the index reads it
    try {
        // Failures are only logged: the record is already saved and the index can still read the
        // file.
        if (FileHashes::hasTable(m_dm.AdoConnectDoc))
            FileHashes::store(m_dm.AdoConnectDoc, records.integer(DocColumn::DocId), *fingerprint);
    } catch (const DxError& error) {
        m_dm.LogQuietly(error.message());
    }
}

void DocumentRecords::AdoQueryDocBeforeEdit(SqlRecordSet& records)
{
    // With the full-text index off, no old values are needed.
    if (m_dm.Settings.Cfg.FtiCreateMode == 0)
        return;
    m_oldValuesCaptured = true;
    for (const SqlField& field : records.fields()) {
        if (!IsIndexableField(field))
            continue;
        const QString text = records.text(field.name);
        // Empty values are removed, so m_oldValues.value gives empty text for them and they
        // compare equal to an empty new value in before-post.
        if (text.isEmpty())
            m_oldValues.remove(field.name);
        else
            m_oldValues.insert(field.name, text);
    }
}

void DocumentRecords::AdoQueryDocBeforePost(SqlRecordSet& records)
{
    const int mode = m_dm.Settings.Cfg.FtiCreateMode;
    // Per-save state is reset first so nothing from an earlier, failed save carries over.
    m_pendingIndex = nullptr;
    m_createdFile.clear();
    if (records.hasField(DocColumn::ApplName)) {
        const QString type = records.text(DocColumn::ApplName);
        // The application type is stored lowercase, so KindOfKey and every later comparison see
        // one spelling.
        if (const QString lowered = type.toLower(); lowered != type)
            records.setText(DocColumn::ApplName, lowered);
    }
    const TDocTypeKind kind = KindOfKey(records.text(DocColumn::ApplName));

    m_inserting = false;
    qint64 docId = 0;
    try {
        // A key that cannot be read as a number counts as none, so the record is handled as new.
        docId = records.integer(DocColumn::DocId);
    } catch (const DxError&) {
        docId = 0;
    }
    if (docId == 0) {
        const qint64 key = NewId(DocColumn::DocId);
        // NewId returns -1 after it has reported the error; throwing AbortError stops the post.
        if (key < 0)
            throw AbortError(
                QCoreApplication::translate("DocumentRecords", "Fehler beim Speichern von \"%1\" in Tabelle \"%2\".")
                    .arg(DocColumn::DocId, QStringLiteral("IDENTNO")));
        records.setInteger(DocColumn::DocId, key);
        // AddDocumentToTable returns this key; AdoQueryDocPostError replaces it when the key is
        // moved.
        m_lastNewKey = key;
        m_inserting = true;
        if (records.hasField(DocColumn::UserName))
            records.setText(DocColumn::UserName, m_dm.userName());
        if (records.hasField(DocColumn::DocNo) && records.text(DocColumn::DocNo).isEmpty())
            records.setText(DocColumn::DocNo, QString::number(key));
        if (kind == dtkNote) {
            if (records.hasField(DocColumn::FileName))
                records.setText(DocColumn::FileName, FileNameMarks::InternalDocument);
        } else if (kind != dtkWebLink && documentFiles
            && (m_statedFile.isEmpty() || records.text(DocColumn::FileName) != m_statedFile)) {
            // A file just found where the record points needs nothing made.
            const QString before = records.text(DocColumn::FileName);
            // ensureFile may change FILENAME; its result says whether a file is there afterwards.
            const bool fileThere = documentFiles->ensureFile(records, NewFilesOnlyInDocumentFolder);
            // A file is made only for a record whose FILENAME names none (or is the automatic mark).
            const QString made = records.text(DocColumn::FileName);
            // Only a file that both changed FILENAME and exists is remembered, so a failed insert
            // can remove it again.
            if (made != before && fileThere)
                m_createdFile = made;
        }
        // The words are not handed over now but after the post, when the record has its final key.
        if (mode != 0 && indexUpdates)
            m_pendingIndex = [this](SqlRecordSet& r) { indexUpdates->addRecordWords(r); };
        if (views)
            views->processPendingEvents();
    } else if (mode != 0 && m_oldValuesCaptured && indexUpdates) {
        // In mode 2 a changed note of a note record has all its words renewed instead of a
        // field-by-field comparison.
        if (mode == 2 && kind == dtkNote && records.hasField(DocColumn::RtfText) && NoteTextChanged) {
            m_pendingIndex = [this](SqlRecordSet& r) { indexUpdates->renewRecordWords(r); };
        } else {
            bool changed = false;
            // Each indexable field is compared with its captured value, e.g. NAME going from
            // "Offer" to "Offer 2" marks the record changed.
            for (const SqlField& field : records.fields())
                if (IsIndexableField(field) && records.text(field.name) != m_oldValues.value(field.name))
                    changed = true;
            if (changed) {
                // The captured values are copied into the job because the next before-edit
                // overwrites m_oldValues.
                const QMap<QString, QString> old = m_oldValues;
                m_pendingIndex = [this, old](SqlRecordSet& r) { indexUpdates->updateRecordWords(r, old); };
            }
        }
    }

    // Only fields with a choice list take anything from the values; they stand in the order of the fields.
    for (qsizetype i = 0; i < ChoiceListNames.size(); ++i) {
        // The position i is also the index of the field's list in ChoiceLists; store=true saves a
        // grown list at once.
        const QString& name = ChoiceListNames[i];
        if (!records.hasField(name))
            continue;
        const QString text = records.text(name);
        if (!text.isEmpty())
            addToChoiceList(int(i), text, true);
    }
}

bool DocumentRecords::AdoQueryDocPostError(SqlRecordSet& records, const DbError&)
{
    // Only inserts are repaired; for any other state the made-file memory is dropped and the error
    // stands.
    if (records.state() != SqlRecordSet::State::Insert) {
        m_createdFile.clear();
        return false;
    }
    // Example: the highest DOCUMENT key is 500, so next is 501; a refused key 480 lies behind it,
    // the counter is set to 502 and the record retries with 501.
    const qint64 next = MaxPlusOne(QStringLiteral("DOCUMENT"), DocColumn::DocId);
    const qint64 key = records.integer(DocColumn::DocId);
    // A key at or past the table's highest one was not the cause, so nothing is retried; the same
    // happens when the counter cannot be written.
    if (key >= next || !SetCounter(DocColumn::DocId, next + 1)) {
        // The record is not saved: the file made for it goes again.
        if (!m_createdFile.isEmpty())
            QFile::remove(m_createdFile);
        m_createdFile.clear();
        return false;
    }
    records.setInteger(DocColumn::DocId, next);
    // The document number that was taken from the refused key follows the new one.
    if (records.hasField(DocColumn::DocNo) && records.text(DocColumn::DocNo) == QString::number(key))
        records.setText(DocColumn::DocNo, QString::number(next));
    m_lastNewKey = next;
    // The user is told of the repair, which is also logged, before the retry.
    m_dm.ShowErrorAndLog(QCoreApplication::translate("DocumentRecords",
        "Bei Speichern des neuen Datensatzes ist ein Indexfehler aufgetreten. Die "
        "Ursache lag in der Datenbanktabelle IDENTNO. Das Problem wurde behoben, der "
        "Fehler sollte jetzt nicht mehr auftreten."));
    return true;
}

void DocumentRecords::AdoQueryDocBeforeDelete(SqlRecordSet& records)
{
    // The record set deletes in one transaction with what happens here: the index rows, the
    // stored note and the record go together or not at all.
    const qint64 key = records.integer(DocColumn::DocId);
    // The key is a number read from the record, so it goes into the statement text directly.
    m_dm.AdoConnectDoc.execute(
        QStringList{QStringLiteral("DELETE FROM FTIWID"), QStringLiteral("WHERE DocID=") + QString::number(key)});
    m_dm.AdoConnectDoc.execute(
        QStringList{QStringLiteral("DELETE FROM DOCBLOBS"), QStringLiteral("WHERE DOCID = ") + QString::number(key)});
    FileHashes::remove(m_dm.AdoConnectDoc, key);
    DocumentTexts::remove(m_dm.AdoConnectDoc, key);
    DocumentStore::release(m_dm.AdoConnectDoc, key);
    // Kept for after-delete, when the deleted record is no longer current.
    m_deletedKey = key;
}

void DocumentRecords::AdoQueryDocAfterDelete(SqlRecordSet&)
{
    m_dm.LogQuietly(QCoreApplication::translate("DocumentRecords", "Dokument \"%1\" gelöscht").arg(m_deletedKey));
}

void DocumentRecords::DataSourceDocDataChange(SqlRecordSet& records, const SqlField* field)
{
    // Another record, or the record read anew: the note's changed mark no longer applies. The
    // change of one value (the note itself being written) keeps it.
    if (!field && records.state() == SqlRecordSet::State::Browse)
        NoteTextChanged = false;
    // Views learn of a new current record only in browse state, not while a record is being
    // edited.
    if (views && records.state() == SqlRecordSet::State::Browse)
        views->currentRecordChanged();
}

void DocumentRecords::AdoQueryBlobsBeforePost(SqlRecordSet& blobs)
{
    // The words are read from the saved note, so they are handed on once it is written.
    m_pendingNoteIndex
        = m_dm.Settings.Cfg.FtiCreateMode == 2 && blobs.hasField(DocColumn::RtfText) && NoteTextChanged && indexUpdates;
}

void DocumentRecords::AdoQueryBlobsAfterPost(SqlRecordSet&)
{
    if (!m_pendingNoteIndex)
        return;
    m_pendingNoteIndex = false;
    // The words are renewed for the current document record, and only when the document query is
    // open and on a record.
    if (indexUpdates && m_dm.AdoQueryDoc.isActive() && m_dm.AdoQueryDoc.recordNumber() >= 0)
        indexUpdates->renewRecordWords(m_dm.AdoQueryDoc);
}

void DocumentRecords::AdoTableTmpBeforeOpen()
{
    // TEMPDOC is created on demand before the scratch table opens.
    if (m_dm.AdoConnectDoc.hasTable(QStringLiteral("TEMPDOC")))
        return;
    try {
        ArchiveSchema(m_dm).CreateDocumentTable(m_dm.AdoConnectDoc, QStringLiteral("TEMPDOC"));
    } catch (const DxError&) {
        m_dm.ShowErrorAndLog(
            QCoreApplication::translate("DocumentRecords", "Fehler beim Erstellen der Tabelle \"TEMPDOC\"."));
        // The error is shown and logged, then rethrown, so the open fails.
        throw;
    }
}

void DocumentRecords::AdoTableTmpBeforePost(SqlRecordSet& scratch)
{
    qint64 docId = 0;
    try {
        docId = scratch.integer(DocColumn::DocId);
    } catch (const DxError&) {
    }
    if (docId == 0) {
        // Scratch records take keys from their own counter, "tmp" plus the key column name, so
        // document keys are never used up for them.
        const qint64 key = NewId(QStringLiteral("tmp") + DocColumn::DocId);
        if (key < 0)
            throw AbortError(
                QCoreApplication::translate("DocumentRecords", "Fehler beim Speichern von \"%1\" in Tabelle \"%2\".")
                    .arg(QStringLiteral("tmp") + DocColumn::DocId, QStringLiteral("IDENTNO")));
        scratch.setInteger(DocColumn::DocId, key);
    }
}

// --- record services ----------------------------------------------------------------------

qint64 DocumentRecords::CurrentDocId() const
{
    // 0 when the document query is not open, the same value that stands for no key in before-post.
    return m_dm.AdoQueryDoc.isActive() ? m_dm.AdoQueryDoc.integer(DocColumn::DocId) : 0;
}

QString DocumentRecords::CurrentFileName() const
{
    return m_dm.AdoQueryDoc.isActive() ? m_dm.AdoQueryDoc.text(DocColumn::FileName) : QString();
}

bool DocumentRecords::LocateDocument(qint64 key)
{
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    if (!records.isActive())
        return false;
    // A record already on the key counts as found without a call to locate.
    if (records.recordNumber() >= 0 && !records.isNull(DocColumn::DocId) && records.integer(DocColumn::DocId) == key)
        return true;
    return records.locate(DocColumn::DocId, key);
}

bool DocumentRecords::LocateOrInclude(qint64 key)
{
    if (LocateDocument(key))
        return true;
    // Without a WHERE clause there is nothing to widen, so a record not found cannot be brought in
    // this way.
    if (!HasWhereClause())
        return false;
    DocumentQuery* runner = m_runner;
    // A runner given to this object is used; otherwise one of its own is made on first need and
    // kept.
    if (!runner) {
        if (!m_ownRunner)
            m_ownRunner = std::make_unique<DocumentQuery>(m_dm);
        runner = m_ownRunner.get();
    }
    // The query runs again with its WHERE clause widened by the key, so the record joins the
    // current selection.
    runner->RunExpandedStatement(SqlWithDocument(key), DocumentQuery::Mode::Open);
    return LocateDocument(key);
}

namespace {
// Where the WHERE clause of a statement ends (the offset after its last token), or -1 without one.
qsizetype whereClauseEnd(const QString& text)
{
    // Parentheses are counted so that WHERE, ORDER and the others inside subqueries are ignored.
    // Example: "SELECT * FROM D WHERE A=1 ORDER BY N" gives the offset just after "1".
    const auto tokens = tokenizeSql(text);
    int depth = 0;
    bool inWhere = false;
    qsizetype end = -1;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        if (t.type == SqlToken::Space)
            continue;
        if (t.text == QLatin1String("("))
            ++depth;
        else if (t.text == QLatin1String(")"))
            --depth;
        // The WHERE word itself counts, so a clause with nothing after it ends right after WHERE.
        if (depth == 0 && !inWhere && t.isWord("WHERE")) {
            inWhere = true;
        } else if (depth == 0 && inWhere
            && (t.isWord("ORDER") || t.isWord("GROUP") || t.isWord("HAVING") || t.isWord("UNION") || t.isWord("LIMIT")
                || t.text == QLatin1String(";"))) {
            break;
        }
        // The end moves past each token of the clause, so spaces after its last token stay outside
        // it.
        if (inWhere)
            end = t.start + t.text.size();
    }
    return inWhere ? end : -1;
}

QStringList extendWhere(const QStringList& lines, const QString& addition)
{
    const QString text = lines.join(QLatin1Char('\n'));
    const qsizetype end = whereClauseEnd(text);
    if (end < 0)
        return lines;
    // The lines are joined with newlines so the offsets match, and split again afterwards; " OR
    // DOCID=7" inserted into the example above gives "WHERE A=1 OR DOCID=7 ORDER BY N".
    return (text.left(end) + addition + text.mid(end)).split(QLatin1Char('\n'));
}
} // namespace

bool DocumentRecords::HasWhereClause() const
{
    return whereClauseEnd(m_dm.AdoQueryDoc.sql().join(QLatin1Char('\n'))) >= 0;
}

QStringList DocumentRecords::SqlWithDocument(qint64 key) const
{
    return extendWhere(
        m_dm.AdoQueryDoc.sql(), QStringLiteral(" OR ") + DocColumn::DocId + QLatin1Char('=') + QString::number(key));
}

QStringList DocumentRecords::SqlWithDocuments(const QList<qint64>& keys) const
{
    // With no keys the statement is returned unchanged.
    if (keys.isEmpty())
        return m_dm.AdoQueryDoc.sql();
    QStringList numbers;
    for (qint64 key : keys)
        numbers << QString::number(key);
    // Keys {3,9} add " OR ", the key column and " IN (3,9)" at the end of the WHERE clause.
    return extendWhere(m_dm.AdoQueryDoc.sql(),
        QStringLiteral(" OR ") + DocColumn::DocId + QStringLiteral(" IN (") + numbers.join(QLatin1Char(','))
            + QLatin1Char(')'));
}

bool DocumentRecords::PostOrCancel(SqlRecordSet& records, int mode)
{
    if (!records.isActive())
        return false;
    // Mode 1 posts and mode 2 cancels an edit; any other mode leaves it open, so the result is
    // false then.
    if (records.isEditing()) {
        if (mode == 1)
            records.post();
        else if (mode == 2)
            records.cancel();
    }
    // True only when the record set has reached browse state.
    return records.state() == SqlRecordSet::State::Browse;
}

qint64 DocumentRecords::AddDocumentToTable(const QList<QPair<QString, QString>>& values)
{
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    // Appending runs the after-insert hook, so the automatic file mark and other defaults are set
    // first and the given values then replace them.
    records.append();
    QString file;
    for (const auto& [name, value] : values)
        if (name.compare(DocColumn::FileName, Qt::CaseInsensitive) == 0)
            file = value;
    // The record rules need not look at a file just found where the record points.
    if (datesFromFile(file))
        m_statedFile = file;
    // The stated file is forgotten even when the post throws.
    auto forget = qScopeGuard([this] { m_statedFile.clear(); });
    for (const auto& [name, value] : values) {
        if (!records.hasField(name))
            continue;
        try {
            // A value the field refuses is logged and skipped; the other values are still set.
            records.setText(name, value);
        } catch (const DxError&) {
            m_dm.LogQuietly(
                QStringLiteral("TDModul.AddDocumentToTable: Exception while assign \"%1\" to \"%2\"").arg(value, name));
        }
    }
    records.post();
    // The key comes from before-post, or from the repair after a post error.
    return m_lastNewKey;
}

void DocumentRecords::SetDatesFromFile(const QString& path)
{
    datesFromFile(path);
}

bool DocumentRecords::datesFromFile(const QString& path)
{
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    // Without file times both dates are now.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    qint64 created = now;
    qint64 edited = now;
    const auto times = FileOperations::fileTimes(path);
    if (times) {
        edited = times->modified;
        // A missing birth time counts as now; either way the creation date is never later than the
        // modification date: born 10:00 and modified 09:00 gives 09:00 for both.
        created = std::min(times->born.value_or(now), edited);
    }
    // Only empty date fields are filled; dates already set stay.
    if (records.hasField(DocColumn::CreateDate) && records.isNull(DocColumn::CreateDate))
        records.setValue(DocColumn::CreateDate, DateSerial::fromEpochMilliseconds(created));
    if (records.hasField(DocColumn::EditDate) && records.isNull(DocColumn::EditDate))
        records.setValue(DocColumn::EditDate, DateSerial::fromEpochMilliseconds(edited));
    // True only for an existing regular file.
    return times && times->regularFile;
}

QString DocumentRecords::FitToField(const SqlRecordSet& records, const QString& fieldName, const QString& text)
{
    const int index = records.fieldIndex(fieldName);
    if (index < 0)
        return text;
    const SqlField& field = records.fields()[size_t(index)];
    // Fields other than text, fields with no declared width and texts that fit are left as they
    // are.
    if (!isTextKind(field.kind) || field.size <= 0 || text.size() <= field.size)
        return text;
    // A character made of two code units is not split.
    const qsizetype cut = text.at(field.size - 1).isHighSurrogate() ? field.size - 1 : field.size;
    return text.left(cut);
}

void DocumentRecords::SetDerivedText(SqlRecordSet& records, const QString& fieldName, const QString& text)
{
    if (records.hasField(fieldName))
        records.setText(fieldName, FitToField(records, fieldName, text));
}

void DocumentRecords::LoadFieldDefaults(SqlRecordSet& records, const QString& file, const QString& section)
{
    // A missing or unreadable defaults file leaves the record untouched.
    if (!QFileInfo::exists(file))
        return;
    IniFile defaults(file);
    if (!defaults.load())
        return;
    for (const SqlField& field : records.fields()) {
        // The key field is never defaulted, even when the file names it.
        if (fieldIs(field, DocColumn::DocId) || !defaults.hasKey(section, field.name))
            continue;
        const QString stored = defaults.value(section, field.name);
        if (field.kind == FieldKind::Boolean) {
            // "0", an empty value and "false" in any case give false; any other value, such as "1"
            // or "yes", gives true.
            records.setBoolean(field.name,
                stored.trimmed() != QLatin1String("0") && !stored.trimmed().isEmpty()
                    && stored.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0);
        } else if (isMemoKind(field.kind)) {
            QStringList lines;
            // A memo default is a comma text whose items become lines, each expanded: "a, b",c
            // gives "a, b" and "c" on two lines.
            for (const QString& item : commaTextItems(stored))
                lines << m_dm.ExpandText(item);
            records.setText(field.name, lines.join(QLatin1Char('\n')));
        } else {
            records.setText(field.name, m_dm.ExpandText(stored));
        }
    }
}

// --- counters -----------------------------------------------------------------------------

bool DocumentRecords::retryBusy(const QString& counter, const DbError& error, int failures, int questionAfter)
{
    // The first failure of a wait starts the count of failures since the last question anew.
    if (failures == 1)
        m_askedAt = 0;
    // Example with questionAfter 20: failures 1 to 20 wait 150 ms each, the 21st asks; after Retry
    // the next question comes at failure 42.
    if (failures - m_askedAt > questionAfter) {
        if (AskKeyValueRetry(m_dm.dialogs(), counter, error.message()) != Dialogs::Retry)
            return false;
        m_askedAt = failures; // counting starts anew
        return true;
    }
    wait(150);
    // Pending events of the views are processed during the wait.
    if (views)
        views->processPendingEvents();
    return true;
}

qint64 DocumentRecords::takeCounter(
    SqlConnection& connection, const QString& counter, std::optional<qint64> newValue, int questionAfter)
{
    // These are the values the write-lock callback passes to retryBusy while this counter is
    // taken.
    m_lockCounter = counter;
    m_questionAfter = questionAfter;
    // Within a transaction of the caller (saving a record) the counter is written and undone
    // together with it; on its own it gets a transaction that waits for other instances through
    // retryBusy.
    std::optional<SqlTransaction> transaction;
    if (connection.transactionDepth() == 0)
        transaction.emplace(connection);
    // Where this instance left the counter is tried first: when no one else took a number since,
    // one statement moves it on, under the write lock like a read would. Otherwise (another
    // instance, a save undone, another archive) the counter is read.
    const auto left = m_counterLeftAt.constFind(counter);
    // Only a plain take tries the fast path: left at 101, the UPDATE sets 102 where NEXTID is
    // still 101, and one changed row means 101 is taken.
    const bool movedOn = !newValue && left != m_counterLeftAt.constEnd()
        && connection.execute(QStringLiteral("UPDATE IDENTNO SET NEXTID = ? WHERE IDNAME = ? AND NEXTID = ?"),
               {*left + 1, counter, *left})
            == 1;
    qint64 value = movedOn ? *left : 1;
    if (!movedOn) {
        // A missing counter row gives the value 1 and is inserted holding 2, or the value given.
        const QVariant current
            = connection.scalar(QStringLiteral("SELECT NEXTID FROM IDENTNO WHERE IDNAME = ?"), {counter});
        const bool found = !current.isNull();
        if (found)
            value = current.toLongLong();
        connection.execute(found ? QStringLiteral("UPDATE IDENTNO SET NEXTID = ? WHERE IDNAME = ?")
                                 : QStringLiteral("INSERT INTO IDENTNO (NEXTID, IDNAME) VALUES (?, ?)"),
            {newValue ? *newValue : value + 1, counter});
    }
    // Remembered so the next take of this counter can try the fast path.
    m_counterLeftAt[counter] = newValue ? *newValue : value + 1;
    if (transaction)
        transaction->commit();
    // Reset only after success; NewId and SetCounter reset them when the take throws.
    m_lockCounter = DocColumn::DocId;
    m_questionAfter = 20;
    return value;
}

qint64 DocumentRecords::NewId(const QString& counter)
{
    try {
        return takeCounter(m_dm.AdoConnectDoc, counter, std::nullopt, 20);
    } catch (const DbError& error) {
        m_lockCounter = DocColumn::DocId;
        m_questionAfter = 20;
        // A busy error here means the user stopped waiting, and it goes on to the caller
        // unreported.
        if (error.isBusy())
            throw; // the user gave up waiting
        m_dm.ShowErrorAndLog(
            QCoreApplication::translate("DocumentRecords", "Fehler beim Speichern von \"%1\" in Tabelle \"%2\".")
                .arg(counter, QStringLiteral("IDENTNO")));
        // -1 tells the caller that no key was taken and the error was already shown.
        return -1;
    }
}

bool DocumentRecords::SetCounter(const QString& counter, qint64 value)
{
    try {
        // A counter being set asks the user sooner, after 10 failures, than one being taken.
        takeCounter(m_dm.AdoConnectDoc, counter, value, 10);
        return true;
    } catch (const DbError& error) {
        m_lockCounter = DocColumn::DocId;
        m_questionAfter = 20;
        m_dm.ShowErrorAndLog(
            QCoreApplication::translate("DocumentRecords", "Fehler beim Speichern von \"%1\" in Tabelle \"%2\".")
                .arg(counter, QStringLiteral("IDENTNO"))
            + QStringLiteral(":\n") + error.message());
        return false;
    }
}

qint64 DocumentRecords::MaxPlusOne(const QString& table, const QString& field)
{
    try {
        const QVariant max
            = m_dm.AdoConnectDoc.scalar(QStringLiteral("SELECT MAX(%1) AS MAX_ID FROM %2").arg(field, table));
        // An empty table gives 1, and any error also gives 1.
        return max.isNull() ? 1 : max.toLongLong() + 1;
    } catch (const DxError&) {
        return 1;
    }
}

qint64 DocumentRecords::MaxValue(SqlConnection& connection, const QString& table, const QString& field)
{
    const QVariant max = connection.scalar(QStringLiteral("SELECT MAX(%1) AS MAX_ID FROM %2").arg(field, table));
    // An empty table gives 0; unlike MaxPlusOne, errors go on to the caller.
    return max.isNull() ? 0 : max.toLongLong();
}

void DocumentRecords::RepairCounters(SqlConnection& connection)
{
    // Sets each counter one past the highest key in use, e.g. highest DOCUMENT key 500 gives 501;
    // the value returned by takeCounter is not needed.
    takeCounter(
        connection, DocColumn::DocId, MaxValue(connection, QStringLiteral("DOCUMENT"), DocColumn::DocId) + 1, 10);
    takeCounter(connection, QStringLiteral("FTIWORDID"),
        MaxValue(connection, QStringLiteral("FTIWORD"), QStringLiteral("WORDID")) + 1, 10);
}

// --- stored notes -------------------------------------------------------------------------

DocumentRecords::NoteText DocumentRecords::NoteField(qint64 key)
{
    // Without the document record there is no note; an empty result has no record set.
    if (!LocateDocument(key))
        return {};
    // A note column in the document query is used directly; otherwise the note is the DOCBLOBS row
    // of the key.
    if (m_dm.AdoQueryDoc.hasField(DocColumn::RtfText))
        return {&m_dm.AdoQueryDoc, DocColumn::RtfText};
    SqlRecordSet& blobs = m_dm.AdoQueryBlobs;
    const bool onKey = blobs.isActive() && blobs.recordNumber() >= 0 && !blobs.isNull(DocColumn::DocId)
        && blobs.integer(DocColumn::DocId) == key;
    // The blob query is opened again only when it is not already on the row of this key.
    if (!onKey) {
        blobs.close();
        blobs.setConnection(&m_dm.AdoConnectDoc);
        blobs.setSql(QStringList{
            QStringLiteral("SELECT * FROM DOCBLOBS"), QStringLiteral("WHERE DOCID = ") + QString::number(key)});
        blobs.open();
    }
    // No DOCBLOBS row means no note.
    if (blobs.isEmpty())
        return {};
    return {&blobs, DocColumn::RtfText};
}

void DocumentRecords::StoreNoteText(qint64 key, const QString& text)
{
    if (!LocateDocument(key))
        return;
    SqlRecordSet* target = &m_dm.AdoQueryDoc;
    if (!target->hasField(DocColumn::RtfText)) {
        target = &m_dm.AdoQueryBlobs;
        // Without a blob row, an empty text makes none; any other text gets a new row carrying the
        // key.
        if (!NoteField(key).records) {
            if (text.isEmpty())
                return;
            target->append();
            target->setInteger(DocColumn::DocId, key);
        }
    }
    if (!target->isEditing())
        target->edit();
    try {
        target->setText(DocColumn::RtfText, text);
        // The mark is set before posting so the before-post hooks can hand the note to the index.
        NoteTextChanged = true;
        target->post();
    } catch (const DxError&) {
        // A failed write is cancelled and the error rethrown, with the mark cleared.
        target->cancel();
        NoteTextChanged = false;
        throw;
    }
    NoteTextChanged = false;
}

// --- choice lists -------------------------------------------------------------------------

int DocumentRecords::choiceListIndex(const QString& fieldName) const
{
    for (qsizetype i = 0; i < ChoiceListNames.size(); ++i)
        if (ChoiceListNames[i].compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    // -1 when the field has no choice list.
    return -1;
}

void DocumentRecords::FillChoiceLists()
{
    ChoiceListNames.clear();
    ChoiceLists.clear();
    // The lists are cleared first, so without field rules or an open query there are none.
    if (!fieldRules || !m_dm.AdoQueryDoc.isActive())
        return;
    for (const SqlField& field : m_dm.AdoQueryDoc.fields()) {
        const auto rule = fieldRules->ruleFor(field.name);
        // Only visible fields whose edit style has a choice list get one; USERNAME never does.
        if (!rule || !rule->visible || !TVxEditStyle::HasChoiceList(rule->editStyle)
            || fieldIs(field, DocColumn::UserName))
            continue;
        QString list;
        LoadItemList(list, field.name);
        // Names and lists are appended together, so the same index finds a field's name and its
        // list.
        ChoiceListNames << field.name;
        ChoiceLists << list;
    }
}

void DocumentRecords::LoadItemList(QString& buffer, const QString& fieldName)
{
    buffer.clear();
    auto row = m_dm.AdoConnectDoc.prepare(QStringLiteral("SELECT ITMLIST FROM ITEMLISTS WHERE ITMNAME = ?"));
    row->bind(1, fieldName);
    // A field with no ITEMLISTS row gets an empty list.
    if (row->step())
        buffer = row->value(0).toString();
}

void DocumentRecords::SaveItemList(const QString& buffer, const QString& fieldName)
{
    SqlTransaction transaction(m_dm.AdoConnectDoc);
    auto update = m_dm.AdoConnectDoc.prepare(QStringLiteral("UPDATE ITEMLISTS SET ITMLIST = ?1 WHERE ITMNAME = ?2"));
    update->bind(1, buffer);
    update->bind(2, fieldName);
    update->step();
    update.reset();
    // changes() gives the rows changed by the UPDATE; none means the list has no row yet and one
    // is inserted.
    if (m_dm.AdoConnectDoc.scalar(QStringLiteral("SELECT changes()")).toInt() == 0) {
        auto insert
            = m_dm.AdoConnectDoc.prepare(QStringLiteral("INSERT INTO ITEMLISTS (ITMNAME, ITMLIST) VALUES (?1, ?2)"));
        insert->bind(1, fieldName);
        insert->bind(2, buffer);
        insert->step();
    }
    transaction.commit();
}

void DocumentRecords::SaveAllItemLists()
{
    // All lists or none: a failure leaves ITEMLISTS as it was.
    SqlTransaction transaction(m_dm.AdoConnectDoc);
    // ChoiceListNames and ChoiceLists are walked by the same index.
    for (qsizetype i = 0; i < ChoiceListNames.size(); ++i)
        SaveItemList(ChoiceLists[i], ChoiceListNames[i]);
    transaction.commit();
}

QString DocumentRecords::ParentPath(const QString& value)
{
    const qsizetype at = value.lastIndexOf(QLatin1Char('\\'));
    // A value without "\" has no parent.
    if (at < 0)
        return {};
    // The "\" after a drive letter or another "\" stays with the parent: C:\A → C:\.
    const bool keepSeparator = at > 0 && (value[at - 1] == QLatin1Char(':') || value[at - 1] == QLatin1Char('\\'));
    const QString parent = keepSeparator ? value.left(at + 1) : value.left(at);
    // A root keeps its own text and gets none, which ends the walk in addToChoiceList: "A\B\C"
    // gives "A\B", and "C:\" gives an empty text.
    return parent == value ? QString() : parent;
}

DocumentRecords::ParsedList& DocumentRecords::parsedList(int index)
{
    // The cache grows with the lists and is indexed like them.
    if (m_parsed.size() < size_t(ChoiceLists.size()))
        m_parsed.resize(size_t(ChoiceLists.size()));
    ParsedList& parsed = m_parsed[size_t(index)];
    const QString& buffer = ChoiceLists[index];
    // The parsed list keeps a shared copy of the text it was made from: a list that was changed
    // or replaced since has other characters (a change detaches from the copy), and the same
    // characters mean the same text.
    if (parsed.valid && parsed.source.constData() == buffer.constData() && parsed.source.size() == buffer.size())
        return parsed;
    parsed.lines = linesOf(buffer);
    // The exact set and the case-folded set answer lookups without walking the lines.
    parsed.exact = QSet<QString>(parsed.lines.cbegin(), parsed.lines.cend());
    parsed.folded.clear();
    for (const QString& line : parsed.lines)
        parsed.folded.insert(line.toCaseFolded());
    parsed.source = buffer;
    parsed.valid = true;
    return parsed;
}

bool DocumentRecords::AddItemToChoiseList(const QString& fieldName, const QString& input, bool store)
{
    const int index = choiceListIndex(fieldName);
    return index >= 0 && addToChoiceList(index, input, store);
}

bool DocumentRecords::addToChoiceList(int index, const QString& input, bool store)
{
    const QString& fieldName = ChoiceListNames.at(index);
    const std::optional<FieldRules::Rule> rule = fieldRules ? fieldRules->ruleFor(fieldName) : std::nullopt;
    if (!rule) {
        m_dm.LogQuietly(QStringLiteral("AddItemToChoiseList: VxDBField missing for field \"%1\"").arg(fieldName));
        return false;
    }
    if (!rule->updateList)
        return false;
    ParsedList& parsed = parsedList(index);
    QString value = input;
    // A trailing "\" is dropped, so "Projects\North\" is kept as "Projects\North".
    if (value.endsWith(QLatin1Char('\\')))
        value.chop(1);
    // Most values saved are in the list already, spelled as there.
    if (value.isEmpty() || parsed.exact.contains(value) || parsed.folded.contains(value.toCaseFolded()))
        return false;

    QStringList added;
    switch (rule->editStyle) {
    case TVxEditStyle::EditWithList:
    case TVxEditStyle::ListOnly: added << value; break;
    case TVxEditStyle::EditWithTree:
    case TVxEditStyle::TreeOnly:
        // Each missing parent is added too: with "Projects" already listed, "Projects\North\East"
        // adds "Projects\North" and "Projects\North\East"; the walk stops at the first parent
        // already there.
        for (QString path = value; !path.isEmpty(); path = ParentPath(path)) {
            if (parsed.folded.contains(path.toCaseFolded()) || added.contains(path, Qt::CaseInsensitive))
                break;
            added.prepend(path); // parents first
        }
        break;
    default:
        m_dm.LogQuietly(QStringLiteral("AddItemToChoiseList: ItemList missing for field \"%1\"").arg(fieldName));
        return false;
    }
    // The grown list is stored sorted; its new text no longer matches the cached parse, so the
    // next call parses it anew.
    ChoiceLists[index] = sortedIgnoringCase(parsed.lines + added).join(QLatin1Char('\n'));
    // Without store the list is changed only in memory.
    if (store) {
        SaveItemList(ChoiceLists[index], ChoiceListNames[index]);
        if (views)
            views->choiceListsChanged();
    }
    // True when at least one item was added.
    return !added.isEmpty();
}

void DocumentRecords::LoadUsers()
{
    QFile file(m_dm.UsersFile());
    // The list is cleared first, so an unreadable file leaves no users.
    m_dm.UserList.clear();
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The file may be UTF-8 or Windows-1252; empty lines are dropped.
    m_dm.UserList = linesOf(TextCodec::decodeUtf8OrWindows1252(file.readAll()));
}

// --- field name classes -------------------------------------------------------------------

bool DocumentRecords::IsSystemField(const QString& name) const
{
    static const QStringList system = {
        DocColumn::ApplName,
        DocColumn::Category,
        DocColumn::CreateDate,
        DocColumn::DocId,
        DocColumn::EditDate,
        DocColumn::FileName,
        DocColumn::LastRemark,
        DocColumn::Name,
        DocColumn::Notes,
        DocColumn::DocNo,
        QStringLiteral("PRIVAT"),
        DocColumn::Project,
        DocColumn::RtfText,
        DocColumn::State,
        DocColumn::Template,
        DocColumn::UserName,
    };
    const QString upper = name.toUpper();
    // The name is compared upper-cased; FTIUPDATE counts as a system field only in index mode 2.
    return system.contains(upper) || (upper == DocColumn::FtiUpdate && m_dm.Settings.Cfg.FtiCreateMode == 2);
}

bool DocumentRecords::IsReadOnlyField(const QString& name)
{
    static const QStringList readOnly = {DocColumn::FileName, DocColumn::ApplName, DocColumn::UserName,
        DocColumn::CreateDate, DocColumn::EditDate, DocColumn::DocId, DocColumn::FtiUpdate};
    // Compared upper-cased, like IsSystemField.
    return readOnly.contains(name.toUpper());
}

bool DocumentRecords::IsDefaultable(const QString& name)
{
    return !IsReadOnlyField(name);
}

bool DocumentRecords::IsReservedName(const QString& name, bool withExtraWords)
{
    // The reserved words are loaded on first use only.
    if (!m_reservedWordsRead) {
        m_reservedWords.Load(m_dm); // a missing file is reported once; no name is reserved then
        m_reservedWordsRead = true;
    }
    return m_reservedWords.Contains(name, withExtraWords);
}

bool DocumentRecords::IsValidFieldName(const QString& name)
{
    static const QRegularExpression valid(QStringLiteral("^[0-9A-Za-z_]+$"));
    // Letters, digits and underscores only; an empty name does not match.
    return valid.match(name).hasMatch();
}

bool DocumentRecords::IsIndexableField(const SqlField& field) const
{
    // NOTES is indexed whatever its kind and width.
    if (fieldIs(field, DocColumn::Notes))
        return true;
    // Memo fields declare no width, so of them only NOTES counts.
    const bool textual = isTextKind(field.kind) || isMemoKind(field.kind);
    // Other fields must be text wider than the ignore length, e.g. with a length of 5 a field of
    // width 6 is indexed and one of width 5 is not; the name DV is compared with its case.
    return textual && field.size > m_dm.Settings.Cfg.FtiIgnoreLength && field.name != QLatin1String("DV");
}
