#pragma once

#include <QList>
#include <QString>

#include <optional>

// A note as formatted text, independent of any editor: paragraphs of runs. This is what the note
// editor writes as RTF and reads back. Indents are in points, as RTF and the ruler count them.
struct NoteCharFormat
{
    QString fontName = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // 0xRRGGBB; none: the text's default colour.
    std::optional<quint32> colour;

    bool operator==(const NoteCharFormat&) const = default;
};

struct NoteRun
{
    // Tabs are '\t', line breaks within the paragraph U+2028.
    QString text;
    NoteCharFormat format;

    bool operator==(const NoteRun&) const = default;
};

enum class NoteAlignment { Left, Centre, Right, Justify };

struct NoteParagraph
{
    NoteAlignment alignment = NoteAlignment::Left;
    double leftIndent = 0; // every line, from the left margin
    double firstLineOffset = 0; // the first line, from the left indent (negative: hanging)
    double rightIndent = 0;
    bool bullet = false;
    QList<NoteRun> runs;
    // The character format of an empty paragraph (where text typed there takes its format).
    NoteCharFormat endFormat;

    QString plainText() const;
    // The next paragraph while reading RTF: empty, with this one's properties, which stay until the
    // next \pard.
    NoteParagraph continued() const;
    bool operator==(const NoteParagraph&) const = default;
};

struct NoteDocument
{
    QList<NoteParagraph> paragraphs;

    // The text as an editor shows it: paragraphs and line breaks as "\n", tabs kept.
    QString plainText() const;
    // One paragraph per line of the text, every run in the format.
    static NoteDocument fromPlainText(const QString& text, const NoteCharFormat& format = {});
    bool operator==(const NoteDocument&) const = default;
};

namespace NoteRtf {
// A line break inside a paragraph (the Unicode line separator, as the text editor keeps it); RTF's \\line.
constexpr QChar kLineBreak(0x2028);

// The mark our writer puts into every note (the RTF generator destination).
QString generatorName();

// The note as RTF: a font and a colour table, then the paragraphs with their alignment, indents
// and bullets and the runs with font, size, bold, italic, underline and colour. The text is plain
// ASCII: other characters are written as Unicode escapes.
QString write(const NoteDocument& document);

// Reads what write() wrote. Any other text (RTF of other programs, plain text, damaged RTF)
// answers nothing.
std::optional<NoteDocument> read(const QString& rtf);

// Reads RTF of other programs (WordPad, Word, LibreOffice and the like) with what a note can hold:
// fonts and sizes, bold, italic, underline, colours, paragraphs with alignment, indents and
// bullets (numbers of numbered lists stay as text), table rows as lines of tab-separated cells,
// and a mark in place of each picture. Damaged RTF gives what was read up to the damage. Text that
// is not RTF answers nothing.
std::optional<NoteDocument> readForeign(const QString& rtf);
// Our own RTF as read() reads it, else RTF of another program as readForeign() reads it.
std::optional<NoteDocument> readAny(const QString& rtf);

// Whether the text is RTF at all (begins with "{\rtf", blanks before it allowed).
bool isRtf(const QString& text);

// The plain text of a stored note: our own RTF as written, other RTF through the RTF reader,
// anything else as it is.
QString plainText(const QString& stored);
} // namespace NoteRtf
