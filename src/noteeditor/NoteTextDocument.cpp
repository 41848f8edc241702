/*
 * Converts between a QTextDocument and a NoteDocument, in both directions. toNote walks the
 * blocks, turning each into a paragraph with alignment, indents in points, a bullet flag and runs
 * of equally formatted text. fromNote clears the target and rebuilds it paragraph by paragraph,
 * joining consecutive bulleted paragraphs into one list. Character formats pass through
 * toNoteFormat and fromNoteFormat, and indents are scaled by kPixelsPerPoint.
 */
#include "noteeditor/NoteTextDocument.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace {
// Indents are kept in whole twips, sizes in half points: what RTF can say.
double pointsOfPixels(double pixels)
{
    // Converts pixels to points and rounds to a twentieth of a point (one twip). For example, 10
    // px gives 7.5 pt, which is 150 twips, and so stays 7.5; 1 px gives 0.75 pt.
    return std::round(pixels / NoteTextDocument::kPixelsPerPoint * 20) / 20;
}

double halfPointRounded(double points)
{
    // Rounds to the nearest half point, with 0.5 as the floor. For example, 10.3 becomes 10.5, and
    // 0.1 (which would round to 0) becomes 0.5.
    return std::max(0.5, std::round(points * 2) / 2);
}

QTextBlockFormat blockFormatOf(const NoteParagraph& paragraph)
{
    QTextBlockFormat format;
    switch (paragraph.alignment) {
    case NoteAlignment::Left: format.setAlignment(Qt::AlignLeft); break;
    case NoteAlignment::Centre: format.setAlignment(Qt::AlignHCenter); break;
    case NoteAlignment::Right: format.setAlignment(Qt::AlignRight); break;
    case NoteAlignment::Justify: format.setAlignment(Qt::AlignJustify); break;
    }
    // The note's indents are in points, while the block format works in editor pixels; 9 pt
    // becomes 12 px.
    format.setLeftMargin(paragraph.leftIndent * NoteTextDocument::kPixelsPerPoint);
    format.setTextIndent(paragraph.firstLineOffset * NoteTextDocument::kPixelsPerPoint);
    format.setRightMargin(paragraph.rightIndent * NoteTextDocument::kPixelsPerPoint);
    return format;
}
} // namespace

NoteCharFormat NoteTextDocument::toNoteFormat(const QTextCharFormat& format, const QFont& defaultFont)
{
    NoteCharFormat note;
    // Any property the format does not set falls back to the default font. A missing or empty
    // family takes the default family, and a missing size takes the default size, or 10 if that is
    // not positive either.
    const QStringList families = format.fontFamilies().toStringList();
    note.fontName = !families.isEmpty() && !families.front().isEmpty() ? families.front() : defaultFont.family();
    const double size = format.fontPointSize() > 0 ? format.fontPointSize() : defaultFont.pointSizeF();
    note.pointSize = halfPointRounded(size > 0 ? size : 10);
    note.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold
                                                            : defaultFont.weight() >= QFont::DemiBold;
    note.italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : defaultFont.italic();
    note.underline
        = format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline)
        ? format.fontUnderline()
        : defaultFont.underline();
    // A colour is recorded only when the format sets a visible foreground brush; otherwise it
    // stays unset and the text follows the default colour. The mask drops the alpha byte and keeps
    // red, green and blue.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        note.colour = format.foreground().color().rgb() & 0xFFFFFF;
    return note;
}

QTextCharFormat NoteTextDocument::fromNoteFormat(const NoteCharFormat& note)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{note.fontName});
    format.setFontPointSize(note.pointSize);
    format.setFontWeight(note.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(note.italic);
    format.setFontUnderline(note.underline);
    // An unset colour leaves the foreground out. A set one gets a fully opaque alpha, mirroring
    // the mask in toNoteFormat.
    if (note.colour)
        format.setForeground(QColor::fromRgb(*note.colour | 0xFF000000u));
    return format;
}

NoteDocument NoteTextDocument::toNote(const QTextDocument& document, const QFont& defaultFont)
{
    NoteDocument note;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        NoteParagraph paragraph;
        const QTextBlockFormat format = block.blockFormat();
        const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
        // The horizontal bits are tested in a fixed order of priority. Anything that is not
        // justify, centre or right, such as leading alignment, counts as left.
        paragraph.alignment = alignment & Qt::AlignJustify ? NoteAlignment::Justify
            : alignment & Qt::AlignHCenter                 ? NoteAlignment::Centre
            : alignment & Qt::AlignRight                   ? NoteAlignment::Right
                                                           : NoteAlignment::Left;
        paragraph.leftIndent = pointsOfPixels(format.leftMargin());
        paragraph.firstLineOffset = pointsOfPixels(format.textIndent());
        paragraph.rightIndent = pointsOfPixels(format.rightMargin());
        // Only membership in some list is kept; the list's style is not carried over.
        paragraph.bullet = block.textList() != nullptr;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString text = fragment.text();
            // Embedded objects appear as object replacement characters, so removing them drops
            // pictures from the note. A fragment holding only such a character is skipped.
            text.remove(QChar::ObjectReplacementCharacter);
            if (text.isEmpty())
                continue;
            const NoteCharFormat charFormat = toNoteFormat(fragment.charFormat(), defaultFont);
            // Adjacent fragments with equal formats merge into one run, so a paragraph never holds
            // two neighbouring runs that share a format.
            if (!paragraph.runs.isEmpty() && paragraph.runs.back().format == charFormat)
                paragraph.runs.back().text += text;
            else
                paragraph.runs.append(NoteRun{text, charFormat});
        }
        // The end format is the format for text typed after the paragraph's last run. An empty
        // paragraph takes it from the block's own character format.
        paragraph.endFormat
            = paragraph.runs.isEmpty() ? toNoteFormat(block.charFormat(), defaultFont) : paragraph.runs.back().format;
        note.paragraphs.append(paragraph);
    }
    return note;
}

void NoteTextDocument::fromNote(const NoteDocument& note, QTextDocument& document)
{
    // The first paragraph reuses the block left by clear(); each later one opens a new block.
    // Together these give exactly one block per paragraph.
    document.clear();
    QTextCursor cursor(&document);
    QTextList* list = nullptr;
    for (qsizetype i = 0; i < note.paragraphs.size(); ++i) {
        const NoteParagraph& paragraph = note.paragraphs[i];
        // The block's character format comes from the first run, or from the end format if the
        // paragraph is empty, so an empty line keeps its font size.
        const QTextCharFormat blockChars
            = fromNoteFormat(paragraph.runs.isEmpty() ? paragraph.endFormat : paragraph.runs.front().format);
        if (i == 0) {
            cursor.setBlockFormat(blockFormatOf(paragraph));
            cursor.setBlockCharFormat(blockChars);
        } else {
            cursor.insertBlock(blockFormatOf(paragraph), blockChars);
        }
        if (paragraph.bullet) {
            // A bulleted paragraph joins the list of the bulleted paragraph just before it. A
            // plain paragraph resets list, so the next bullet starts a new list.
            if (list) {
                list->add(cursor.block());
            } else {
                QTextListFormat listFormat;
                listFormat.setStyle(QTextListFormat::ListDisc);
                list = cursor.createList(listFormat);
            }
        } else {
            list = nullptr;
        }
        for (const NoteRun& run : paragraph.runs) {
            QString text = run.text;
            // Newlines inside a run become line separators, so insertText keeps them within this
            // paragraph's block instead of splitting it.
            text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
            cursor.insertText(text, fromNoteFormat(run.format));
        }
        // Leaves the cursor with the paragraph's end format, so text typed later at the end of the
        // paragraph matches it.
        cursor.setCharFormat(fromNoteFormat(paragraph.endFormat));
    }
}
