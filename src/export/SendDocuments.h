#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SqlRecordSet;
class TDModul;

// Which file stands for a catalogue entry when it leaves the archive: to a file, a folder or a
// mail. A note is sent as a text file of its plain text, written on demand.
namespace SendDocuments {
// Writes the text of the note of the current record of the document record set into a text
// file: the temporary folder + a folder of its own (so that two notes of one name, or two sends of
// one note, never meet) + the cleaned name (the key when nothing is left of it) + ".txt".
// Answers its path, or "" when it could not be written.
QString WriteNoteTextFile(TDModul& dm, qint64 key, const QString& name);
// The cleaned name of a note's text file without the extension: "A/B: C" gives "AB C".
QString NoteFileBaseName(const QString& name, qint64 key);

// The files for copying into a folder, for the records at these positions of the document
// record set (in that order): a file document's file as it is, a note's text file, a web
// address's or e-mail's file when it exists; other records give nothing.
QStringList FolderFiles(TDModul& dm, const QList<int>& records);

// What a mail takes from the records: the attachments, the lines that name the documents in the
// text, and the messages about files that were not found.
struct MailDocuments
{
    QStringList attachments;
    QStringList lines;
    QStringList messages;
};
MailDocuments MailFiles(TDModul& dm, const QList<int>& records);
// " -Projekt PROJECT, Dokument NAME (file name)"
QString DocumentLine(const QString& project, const QString& name, const QString& file);
// The text of the mail: the lines of the template file when it exists, else the two standard
// lines; then the document lines.
QString MailBody(const QString& templateFile, const QStringList& documentLines);
// "sendmail.txt" of the common files folder.
QString MailTemplateFile(TDModul& dm);
} // namespace SendDocuments
