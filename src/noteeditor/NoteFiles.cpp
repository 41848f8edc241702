/*
 * Moves note texts between the archive and files without a window and without moving the record
 * sets: reads are direct queries on the document connection. The note's table is chosen by whether
 * DOCUMENT has an RTFTEXT column, the same choice the note binding makes on its record set.
 * WriteNoteFile picks RTF or plain text by the file's extension, and NoteTextFromFile turns any
 * text that is not RTF into note RTF. ExportNoteAs joins the save dialog to WriteNoteFile and
 * shows write errors instead of raising them.
 */
#include "noteeditor/NoteFiles.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "documents/Document.h"
#include "noteeditor/NoteRtf.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Supplies tr() under the NoteFiles context for the messages of this file.
struct NoteFilesTr
{
    Q_DECLARE_TR_FUNCTIONS(NoteFiles)
};
} // namespace

std::optional<QString> NoteFiles::StoredNoteText(TDModul& dm, qint64 docId)
{
    SqlConnection& connection = dm.AdoConnectDoc;
    const bool inDocument = connection.tableSchema(QStringLiteral("DOCUMENT")).indexOf(DocColumn::RtfText) >= 0;
    const QString table = inDocument ? QStringLiteral("DOCUMENT") : QStringLiteral("DOCBLOBS");
    const QVariant value
        = connection.scalar(QStringLiteral("SELECT RTFTEXT FROM %1 WHERE DOCID = ?").arg(table), {docId});
    // A null RTFTEXT answers nothing; an empty stored string still answers "".
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

QString NoteFiles::NotePlainText(TDModul& dm, qint64 docId)
{
    // A note with no stored text gives "", because NoteRtf::plainText answers "" for an empty
    // string.
    return NoteRtf::plainText(StoredNoteText(dm, docId).value_or(QString()));
}

bool NoteFiles::IsRtfFileName(const QString& path)
{
    // QFileInfo's suffix is the text after the last dot: "Note.RTF" counts as RTF, "note.rtf.txt"
    // does not.
    return QFileInfo(path).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0;
}

void NoteFiles::WriteNoteFile(const QString& storedText, const QString& path)
{
    QByteArray contents;
    // Stored RTF is written unchanged. A plain stored text such as "a\nb" becomes our RTF with two
    // paragraphs.
    if (IsRtfFileName(path)) {
        const QString rtf
            = NoteRtf::isRtf(storedText) ? storedText : NoteRtf::write(NoteDocument::fromPlainText(storedText));
        // Our RTF is ASCII; RTF stored by other programs is written as it was read.
        contents = rtf.toUtf8();
    } else {
        // Any other extension gets the plain text; stored RTF is converted to plain text first.
        contents = NoteRtf::plainText(storedText).toUtf8();
    }
    if (!FileOperations::writeFileAtomically(path, contents))
        throw IoError(NoteFilesTr::tr("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(path));
}

void NoteFiles::ExportNote(TDModul& dm, qint64 docId, const QString& path)
{
    // The existence check comes first because StoredNoteText cannot tell a missing document from
    // one without a note. A document without a note exports an empty text file, or an RTF file
    // with one empty paragraph.
    const QVariant exists
        = dm.AdoConnectDoc.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT WHERE DOCID = ?"), {docId});
    if (exists.toLongLong() == 0)
        throw IoError(NoteFilesTr::tr("Das Dokument %1 wurde nicht gefunden.").arg(docId));
    WriteNoteFile(StoredNoteText(dm, docId).value_or(QString()), path);
}

QString NoteFiles::NoteTextFromFile(const QString& path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw IoError(NoteFilesTr::tr("Die Datei \"%1\" wurde nicht gefunden.").arg(path));
    // The checks run in order: existence, size, readability, then content. The message shows the
    // limit in whole KB: 65536 bytes gives "64 KB".
    if (info.size() > maxBytes)
        throw IoError(NoteFilesTr::tr("Die Datei \"%1\" ist zu groß für eine Notiz (höchstens %2 KB).")
                          .arg(path)
                          .arg(maxBytes / 1024));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(NoteFilesTr::tr("Die Datei \"%1\" konnte nicht gelesen werden.").arg(path));
    const QByteArray bytes = file.readAll();
    // A NUL byte marks the file as binary, so it is refused before any decoding.
    if (bytes.contains('\0'))
        throw IoError(NoteFilesTr::tr("Die Datei \"%1\" ist keine Text- oder RTF-Datei.").arg(path));
    const QString text = TextCodec::decodeUtf8OrWindows1252(TextCodec::withoutUtf8Bom(bytes));
    // Any RTF, ours or another program's, is kept as it was read; only plain text is converted.
    if (NoteRtf::isRtf(text))
        return text;
    return NoteRtf::write(NoteDocument::fromPlainText(text));
}

std::optional<QString> NoteFiles::AskExportFileName(TDModul& dm, const QString& documentName)
{
    Dialogs::FileRequest request;
    request.title = NoteFilesTr::tr("Exportieren");
    request.folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    request.fileName = CleanFileName(documentName, true);
    request.filters = {{NoteFilesTr::tr("Text Datei (*.TXT)"), QStringLiteral("*.TXT")},
        {NoteFilesTr::tr("RTF Datei (*.RTF)"), QStringLiteral("*.RTF")}};
    // A name typed without an extension gets ".txt", so it receives the plain text.
    request.defaultSuffix = QStringLiteral("txt");
    request.confirmOverwrite = true;
    return dm.dialogs().saveFileName(request);
}

std::optional<QString> NoteFiles::ExportNoteAs(TDModul& dm, const QString& documentName, const QString& storedText)
{
    const std::optional<QString> path = AskExportFileName(dm, documentName);
    if (!path)
        return std::nullopt;
    try {
        WriteNoteFile(storedText, *path);
    } catch (const DxError& error) {
        dm.dialogs().error(error.message());
        return std::nullopt;
    }
    return path;
}
