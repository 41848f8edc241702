#pragma once

#include "noteeditor/NoteRtf.h"

class QFont;
class QTextCharFormat;
class QTextDocument;

// Between an editor's text document and a note: what the editor shows becomes a note to write as
// RTF, and a note read back fills the editor. Indents: editor pixels are points × 4/3.
namespace NoteTextDocument {
inline constexpr double kPixelsPerPoint = 4.0 / 3.0;

// The note of the document; text without a font or size of its own takes the default font.
// Embedded objects (pictures) are left out.
NoteDocument toNote(const QTextDocument& document, const QFont& defaultFont);
// Replaces the document's contents by the note; bulleted paragraphs in a row form one list.
void fromNote(const NoteDocument& note, QTextDocument& document);

NoteCharFormat toNoteFormat(const QTextCharFormat& format, const QFont& defaultFont);
QTextCharFormat fromNoteFormat(const NoteCharFormat& format);
} // namespace NoteTextDocument
