/*
 * Deletes catalogue records by key and, when asked, first moves their document files to the
 * desktop's trash. Run works in two passes: the file pass decides for each record whether its file
 * was trashed, was already gone, is still used by another record, or stayed, and marks the records
 * whose files stayed as kept. The record pass then removes every record not kept. A cancel during
 * the file pass removes no record at all. Result gathers the outcome, and Report turns it into one
 * message text.
 */
#include "documents/DocumentDeletion.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentKind.h"
#include "archive/DocumentRecords.h"
#include "documents/Document.h"
#include "platform/Errors.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

#include <vector>

namespace {
// Gives the texts below the translation context DocumentDeletion.
struct DocumentDeletionTr
{
    Q_DECLARE_TR_FUNCTIONS(DocumentDeletion)
};

// Puts each file in double quotes, one per line.
QString quotedLines(const QStringList& files)
{
    QStringList lines;
    for (const QString& file : files)
        lines << QLatin1Char('"') + file + QLatin1Char('"');
    return lines.join(QLatin1Char('\n'));
}
} // namespace

TDocumentDeletion::TDocumentDeletion(TDModul& dataModule, Shell& shell, Dialogs& dialogs)
    : m_dm(dataModule)
    , m_shell(shell)
    , m_dialogs(dialogs)
{
}

// Answers the current record's file only when it may go to the trash. It is empty without a
// current record or FILENAME column, for notes and web links, and for an empty or relative name or
// one that is not an existing regular file. Without an APPLNAME column the record counts as a
// plain file.
QString TDocumentDeletion::DocumentFile(const SqlRecordSet& records)
{
    if (!records.isActive() || records.recordNumber() < 0 || !records.hasField(DocColumn::FileName))
        return {};
    const TDocTypeKind kind
        = records.hasField(DocColumn::ApplName) ? KindOfKey(records.text(DocColumn::ApplName)) : dtkFile;
    if (kind == dtkNote || kind == dtkWebLink)
        return {};
    const QString file = records.text(DocColumn::FileName);
    if (file.isEmpty() || QFileInfo(file).isRelative() || !QFileInfo(file).isFile())
        return {};
    return file;
}

// Answers the key of a record outside keys that names the same file, or 0 when there is none; the
// records being deleted do not count.
qint64 TDocumentDeletion::otherRecordNaming(const QString& file, const QList<qint64>& keys) const
{
    // Names are compared ignoring case by the archive; the file system decides.
    auto statement
        = m_dm.AdoConnectDoc.prepare(QStringLiteral("SELECT DOCID, FILENAME FROM DOCUMENT WHERE FILENAME = ?"));
    statement->bind(1, file);
    while (statement->step()) {
        const qint64 key = statement->value(0).toLongLong();
        if (!keys.contains(key) && SameFileName(statement->value(1).toString(), file))
            return key;
    }
    return 0;
}

TDocumentDeletion::Result TDocumentDeletion::Run(
    const QList<qint64>& keys, const Options& options, const Progress& progress)
{
    Result result;
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    DocumentRecords& rules = m_dm.Records();
    struct Entry
    {
        qint64 key = 0;
        QString file;
        bool keep = false;
    };
    std::vector<Entry> entries;
    for (qint64 key : keys) {
        if (!rules.LocateDocument(key)) {
            result.errors
                << DocumentDeletionTr::tr("Der Datensatz mit Schlüsselnummer %1 wurde nicht gefunden.").arg(key);
            continue;
        }
        // LocateDocument makes the record current, so DocumentFile reads that record.
        entries.push_back({key, options.withFiles ? DocumentFile(documents) : QString(), false});
    }

    if (options.withFiles) {
        QHash<QString, bool> moved; // a file named by several of the records is handled once
        for (Entry& entry : entries) {
            if (!entry.file.isEmpty()) {
                if (progress.file)
                    progress.file(entry.file);
                // A later record with the same file follows the first one's outcome: it is kept
                // exactly when that file was not moved.
                if (const auto done = moved.constFind(entry.file); done != moved.constEnd()) {
                    entry.keep = !done.value();
                } else if (!QFileInfo::exists(entry.file)) {
                    moved.insert(entry.file, true); // gone meanwhile, under another of its names
                } else if (const qint64 other = otherRecordNaming(entry.file, keys); other != 0) {
                    result.shared.append({entry.file, other});
                    moved.insert(entry.file, true);
                } else {
                    const RecycleResult recycled
                        = RecycleFilesQuietly({entry.file}, options.confirmEach, m_dialogs, m_shell);
                    // A No or a cancel in the trash dialog keeps the record without adding it to
                    // failed. Only files the shell could not move are listed and logged.
                    entry.keep = !recycled.ok();
                    moved.insert(entry.file, recycled.ok());
                    if (recycled.ok()) {
                        result.trashed << entry.file;
                    } else if (!recycled.failed.isEmpty()) {
                        result.failed << entry.file;
                        m_dm.LogQuietly(DocumentDeletionTr::tr("\"%1\" konnte nicht gelöscht werden.").arg(entry.file));
                    }
                }
            }
            // Cancelling here returns before any record is removed, so every key is kept. Files
            // already moved stay listed in trashed for the report.
            if (progress.step && !progress.step()) {
                result.cancelled = true;
                for (const Entry& e : entries)
                    result.kept << e.key;
                return result;
            }
        }
    }

    if (progress.recordsStarting)
        progress.recordsStarting();
    for (const Entry& entry : entries) {
        if (entry.keep) {
            result.kept << entry.key;
            continue;
        }
        try {
            // Each record is located again, because the first loop left the last key's record
            // current.
            if (!rules.LocateDocument(entry.key))
                throw DbError(DocumentDeletionTr::tr("Der Datensatz wurde nicht gefunden."));
            documents.remove();
            ++result.deleted;
        } catch (const DxError& error) {
            result.kept << entry.key;
            QString text
                = DocumentDeletionTr::tr("Der Datensatz mit Schlüsselnummer %1 konnte nicht gelöscht werden: %2")
                      .arg(entry.key)
                      .arg(error.message());
            // A record that could not be removed while its file is already in the trash gets that
            // said in its error.
            if (result.trashed.contains(entry.file))
                text += QLatin1Char('\n')
                    + DocumentDeletionTr::tr("Seine Datei \"%1\" liegt im Papierkorb.").arg(entry.file);
            result.errors << text;
        }
        // The answer of step is ignored here: the record pass cannot be cancelled.
        if (progress.step)
            progress.step();
    }
    return result;
}

// Joins the parts with blank lines in this order: the cancel, the files that stayed, the shared
// files, then the record errors. The text is empty when there is nothing to report.
QString TDocumentDeletion::Result::Report() const
{
    QStringList parts;
    if (cancelled) {
        QString text = DocumentDeletionTr::tr("Das Löschen wurde abgebrochen; es wurde kein Datensatz gelöscht.");
        if (!trashed.isEmpty())
            text += QLatin1Char('\n')
                + DocumentDeletionTr::tr("Diese Dateien liegen schon im Papierkorb, ihre Datensätze bleiben im Archiv:")
                + QLatin1Char('\n') + quotedLines(trashed);
        parts << text;
    }
    if (!failed.isEmpty())
        parts << DocumentDeletionTr::tr(
                     "Diese Dateien konnten nicht in den Papierkorb verschoben werden; ihre Datensätze bleiben "
                     "im Archiv:")
                + QLatin1Char('\n') + quotedLines(failed);
    if (!shared.isEmpty()) {
        QStringList lines;
        for (const SharedFile& file : shared)
            lines << DocumentDeletionTr::tr("\"%1\" (Schlüsselnummer %2)").arg(file.file).arg(file.otherKey);
        parts << DocumentDeletionTr::tr("Diese Dateien bleiben erhalten, weil andere Datensätze sie noch verwenden:")
                + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    }
    parts << errors;
    return parts.join(QStringLiteral("\n\n"));
}
