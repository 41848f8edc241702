/*
 * Turns positions in the document record set dm.AdoQueryDoc into files that can leave the archive:
 * FolderFiles for copying into a folder, and MailFiles for attachments together with the lines and
 * messages a mail needs. Both read each record's kind from its ApplName column and its file
 * through readableFile. Notes instead get a fresh text file from WriteNoteTextFile, which first
 * clears note folders older than a day from the temporary folder. MailBody then joins a template's
 * lines, or two standard lines, with the document lines that DocumentLine built.
 */
#include "export/SendDocuments.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentKind.h"
#include "archive/DocumentRecords.h"
#include "documents/Document.h"
#include "documents/KeptFiles.h"
#include "documents/TextConversion.h"
#include "noteeditor/NoteFiles.h"
#include "platform/FileOperations.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace SendDocuments {
namespace {
struct SendDocumentsTr
{
    // Q_DECLARE_TR_FUNCTIONS gives this struct a static tr with the context "SendDocuments", so
    // every text below is translated under that one context.
    Q_DECLARE_TR_FUNCTIONS(SendDocuments)
};

// Shared by WriteNoteTextFile's folder template and removeOldNoteFolders's name filter. Changing
// only one of the two would leave folders behind that are never cleared.
const QString kNoteFolderPrefix = QStringLiteral("notes-");

// Folders of note text files older than a day are no longer needed by any mail program.
void removeOldNoteFolders(const QString& tempFolder)
{
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    const QFileInfoList folders
        = QDir(tempFolder).entryInfoList({kNoteFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders)
        if (folder.lastModified() < dayAgo && !folder.isSymLink())
            QDir(folder.absoluteFilePath()).removeRecursively();
}

QString text(SqlRecordSet& records, int record, const QString& field)
{
    const int index = records.fieldIndex(field);
    // A record set without the field gives an empty text instead of reading at index -1.
    return index < 0 ? QString() : records.valueAt(record, index).toString();
}

qint64 keyOf(SqlRecordSet& records, int record)
{
    const int index = records.fieldIndex(DocColumn::DocId);
    // Without a DocId column the key is 0, so a note with an empty name would be written as
    // "0.txt".
    return index < 0 ? 0 : records.valueAt(record, index).toLongLong();
}

// The record's file as it is sent: a kept one checked out (its name as stored when it cannot be).
QString readableFile(TDModul& dm, SqlRecordSet& documents, int record)
{
    const QString file = text(documents, record, DocColumn::FileName);
    const QString readable = KeptFiles::fileToRead(dm.AdoConnectDoc, keyOf(documents, record), file);
    // An empty answer falls back to the stored name, which the callers then test with isFile or
    // pass on.
    return readable.isEmpty() ? file : readable;
}
} // namespace

QString NoteFileBaseName(const QString& name, qint64 key)
{
    const QString cleaned = CleanFileName(name, true).trimmed();
    // A name that cleans to nothing, or only to spaces, is replaced by the key: key 4711 gives
    // "4711".
    return cleaned.isEmpty() ? QString::number(key) : cleaned;
}

QString WriteNoteTextFile(TDModul& dm, qint64 key, const QString& name)
{
    const QString tempFolder = dm.TempFolder();
    // Old folders are cleared before the new one is made, so the fresh folder, being newer than a
    // day, is never caught in the same call.
    removeOldNoteFolders(tempFolder);
    // QTemporaryDir replaces the trailing XXXXXX with a unique part, giving each call its own
    // folder. The template is built by plain concatenation, so TempFolder has to end with a
    // separator.
    QTemporaryDir folder(tempFolder + kNoteFolderPrefix + QStringLiteral("XXXXXX"));
    if (!folder.isValid())
        return {};
    // The folder has to outlive this object because the caller hands the path on;
    // removeOldNoteFolders clears it on a later call once it is a day old.
    folder.setAutoRemove(false);
    const QString path = folder.filePath(NoteFileBaseName(name, key) + QStringLiteral(".txt"));
    if (!FileOperations::writeFileAtomically(path, NoteFiles::NotePlainText(dm, key).toUtf8())) {
        // No path is returned after a failed write, so the folder is removed at once.
        folder.remove();
        return {};
    }
    return path;
}

QStringList FolderFiles(TDModul& dm, const QList<int>& records)
{
    SqlRecordSet& documents = dm.AdoQueryDoc;
    QStringList files;
    for (int record : records) {
        const QString file = readableFile(dm, documents, record);
        switch (KindOfKey(text(documents, record, DocColumn::ApplName))) {
        // A file document's file is passed on without an existence check, unlike web links and
        // e-mails.
        case dtkFile: files << file; break;
        case dtkNote:
            if (const QString note
                = WriteNoteTextFile(dm, keyOf(documents, record), text(documents, record, DocColumn::Name));
                !note.isEmpty())
                files << note;
            break;
        case dtkWebLink:
        case dtkEmail:
            // Web links and e-mails count only when their file exists; without one they add
            // nothing.
            if (!file.isEmpty() && QFileInfo(file).isFile())
                files << file;
            break;
        case dtkNone: break;
        }
    }
    return files;
}

MailDocuments MailFiles(TDModul& dm, const QList<int>& records)
{
    SqlRecordSet& documents = dm.AdoQueryDoc;
    MailDocuments mail;
    for (int record : records) {
        QString file;
        switch (KindOfKey(text(documents, record, DocColumn::ApplName))) {
        case dtkFile:
        // E-mails are attached as their file; web links and records of no kind are skipped without
        // a message.
        case dtkEmail: file = readableFile(dm, documents, record); break;
        case dtkNote:
            file = WriteNoteTextFile(dm, keyOf(documents, record), text(documents, record, DocColumn::Name));
            break;
        case dtkWebLink:
        case dtkNone: continue;
        }
        // A missing file becomes a message instead of an attachment. A note whose text file could
        // not be written shows up with empty quotes, because its path is "".
        if (file.isEmpty() || !QFileInfo(file).isFile()) {
            mail.messages << SendDocumentsTr::tr("Die Datei \"%1\" wurde nicht gefunden.").arg(file);
            continue;
        }
        mail.attachments << file;
        // Attachments and lines grow together, so the n-th line names the n-th attachment.
        mail.lines << DocumentLine(text(documents, record, DocColumn::Project),
            text(documents, record, DocColumn::Name), QFileInfo(file).fileName());
    }
    return mail;
}

QString DocumentLine(const QString& project, const QString& name, const QString& file)
{
    // Untranslated, project "P1", name "Offer" and file "offer.pdf" give " -Projekt P1, Dokument
    // Offer (offer.pdf)".
    return QStringLiteral(" -") + SendDocumentsTr::tr("Projekt") + QLatin1Char(' ') + project + QStringLiteral(", ")
        + SendDocumentsTr::tr("Dokument") + QLatin1Char(' ') + name + QStringLiteral(" (") + file + QLatin1Char(')');
}

QString MailBody(const QString& templateFile, const QStringList& documentLines)
{
    QStringList lines;
    if (const auto text
        = QFileInfo(templateFile).isFile() ? FileOperations::readTextFile(templateFile) : std::nullopt) {
        QString body = *text;
        // Windows line ends become "\n", and one trailing line end is dropped, so "Hello\r\n"
        // gives the single line "Hello" and no empty line before the document lines.
        body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (body.endsWith(QLatin1Char('\n')))
            body.chop(1);
        lines << body.split(QLatin1Char('\n'));
    } else {
        lines << SendDocumentsTr::tr("Sehr geehrte Damen und Herren,")
              << SendDocumentsTr::tr("mit dieser Mail erhalten Sie folgende Dokumente:");
    }
    lines << documentLines;
    return lines.join(QLatin1Char('\n'));
}

QString MailTemplateFile(TDModul& dm)
{
    // Built by concatenation, so CommonFolder has to end with a separator.
    return dm.CommonFolder() + QStringLiteral("sendmail.txt");
}
} // namespace SendDocuments
