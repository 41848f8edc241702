#pragma once

#include <QString>

#include <optional>

class TDModul;

// Notes leaving and entering the archive as files, without a window: the export of the note
// editor, send-to and e-mail, and doxarel-cli.
namespace NoteFiles {
// The text stored for the document's note (RTF as written), nothing when it has none. Reads the
// archive directly; the record sets do not move.
std::optional<QString> StoredNoteText(TDModul& dm, qint64 docId);
// The note's plain text ("" without a stored text).
QString NotePlainText(TDModul& dm, qint64 docId);

// Whether a file of that name takes the note as RTF: its extension is ".rtf" (letter case
// ignored); every other file takes the plain text.
bool IsRtfFileName(const QString& path);

// Writes a stored note text to the file, replacing it in one piece: as RTF into a ".rtf" file (a
// note that is no RTF becomes RTF), as plain text (UTF-8) otherwise. Raises IoError.
void WriteNoteFile(const QString& storedText, const QString& path);

// The note of the document written to the file as WriteNoteFile does. Raises IoError (also when
// the document does not exist) or DbError.
void ExportNote(TDModul& dm, qint64 docId, const QString& path);

// The export dialog of a note: a save dialog offering a text file (plain text) and an RTF file,
// named after the document, that asks before replacing a file. The chosen file, nothing when
// cancelled.
std::optional<QString> AskExportFileName(TDModul& dm, const QString& documentName);
// Asks for the file as above and writes the stored text there; a failure is shown. Answers the
// file written, nothing when cancelled or failed.
std::optional<QString> ExportNoteAs(TDModul& dm, const QString& documentName, const QString& storedText);

// The text of a file to store as a note: RTF as it is, other text (UTF-8 or Windows-1252) as a
// note in the default format. Raises IoError when the file cannot be read, is no text or is
// larger than maxBytes.
QString NoteTextFromFile(const QString& path, qint64 maxBytes);
} // namespace NoteFiles
