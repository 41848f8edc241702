#include "noteeditor/NoteRtf.h"
#include "TestEnvironment.h"
#include "documents/TextConversion.h"

#include <gtest/gtest.h>

namespace {
NoteCharFormat plain(const QString& font = QStringLiteral("Arial"), double size = 10)
{
    NoteCharFormat format;
    format.fontName = font;
    format.pointSize = size;
    return format;
}

NoteCharFormat styled(bool bold, bool italic, bool underline, std::optional<quint32> colour = {})
{
    NoteCharFormat format = plain();
    format.bold = bold;
    format.italic = italic;
    format.underline = underline;
    format.colour = colour;
    return format;
}

NoteParagraph paragraph(QList<NoteRun> runs, NoteAlignment alignment = NoteAlignment::Left)
{
    NoteParagraph p;
    p.alignment = alignment;
    p.runs = std::move(runs);
    p.endFormat = p.runs.isEmpty() ? plain() : p.runs.back().format;
    return p;
}

NoteDocument documentOf(QList<NoteParagraph> paragraphs)
{
    NoteDocument document;
    document.paragraphs = std::move(paragraphs);
    return document;
}
} // namespace

TEST(NoteRtf, WhatIsWrittenIsReadBackWithItsFormatAndText)
{
    NoteParagraph indented = paragraph({{QStringLiteral("Eingerückt mit hängender Zeile"), plain()}});
    indented.leftIndent = 36;
    indented.firstLineOffset = -18;
    indented.rightIndent = 12.5;
    NoteParagraph bullet = paragraph({{QStringLiteral("Punkt eins"), plain()}});
    bullet.bullet = true;
    NoteParagraph emptyBig;
    emptyBig.endFormat = plain(QStringLiteral("Courier New"), 24);

    const struct
    {
        const char* name;
        NoteDocument document;
    } samples[] = {
        {"one plain line", documentOf({paragraph({{QStringLiteral("Zählerstand 4711"), plain()}})})},
        {"bold after plain",
            documentOf({paragraph(
                {{QStringLiteral("normal "), plain()}, {QStringLiteral("Fett"), styled(true, false, false)}})})},
        {"all styles and a colour",
            documentOf({paragraph(
                {{QStringLiteral("k"), styled(false, true, false)}, {QStringLiteral("u"), styled(false, false, true)},
                    {QStringLiteral("rot"), styled(true, true, true, 0xFF0000)},
                    {QStringLiteral("blau"), styled(false, false, false, 0x0000FF)}})})},
        {"fonts and sizes",
            documentOf({paragraph({{QStringLiteral("Groß"), plain(QStringLiteral("Times New Roman"), 24)},
                {QStringLiteral("klein"), plain(QStringLiteral("Courier New"), 8.5)},
                {QStringLiteral("Semikolon"), plain(QStringLiteral("Font;mit Semikolon"), 11)}})})},
        {"alignments",
            documentOf({paragraph({{QStringLiteral("links"), plain()}}),
                paragraph({{QStringLiteral("mittig"), plain()}}, NoteAlignment::Centre),
                paragraph({{QStringLiteral("rechts"), plain()}}, NoteAlignment::Right),
                paragraph({{QStringLiteral("Blocksatz über eine lange Zeile"), plain()}}, NoteAlignment::Justify)})},
        {"indents and bullets", documentOf({indented, bullet, bullet})},
        {"empty paragraphs keep their format",
            documentOf({paragraph({{QStringLiteral("oben"), plain()}}), emptyBig,
                paragraph({{QStringLiteral("unten"), plain()}})})},
        {"RTF's own characters, tabs and line breaks",
            documentOf(
                {paragraph({{QStringLiteral("a\\b {c} d\te") + QChar(0x2028) + QStringLiteral("f"), plain()}})})},
        {"characters beyond Latin-1",
            documentOf({paragraph({{QStringLiteral("€ – ✓ ") + QString::fromUcs4(U"\U0001F600"), plain()}})})},
        {"a single empty paragraph", documentOf({paragraph({})})},
    };
    for (const auto& sample : samples) {
        const QString rtf = NoteRtf::write(sample.document);
        EXPECT_TRUE(rtf.startsWith(QLatin1String("{\\rtf1"))) << sample.name;
        for (const QChar c : rtf)
            ASSERT_LT(c.unicode(), 0x80) << sample.name << ": the RTF is plain ASCII";
        const std::optional<NoteDocument> read = NoteRtf::read(rtf);
        ASSERT_TRUE(read) << sample.name << "\n" << rtf.toStdString();
        EXPECT_EQ(*read, sample.document) << sample.name << "\n" << rtf.toStdString();
        EXPECT_EQ(NoteRtf::plainText(rtf), sample.document.plainText()) << sample.name;
        // The program's RTF reader (the full-text index) sees the same text.
        EXPECT_EQ(RtfToText(rtf.toUtf8()), sample.document.plainText()) << sample.name;
    }
}

TEST(NoteRtf, OtherTextIsNoNoteOfOurs)
{
    const QString ours = NoteRtf::write(documentOf({paragraph({{QStringLiteral("Text"), plain()}})}));
    const struct
    {
        const char* name;
        QString text;
        QString plainText;
    } cases[] = {
        {"RTF of another program",
            QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Gr\\'fc\\'dfe\\par Zeile 2}"),
            QStringLiteral("Grüße\nZeile 2")},
        {"our mark with a word we never write",
            QString(ours).replace(QLatin1String("\\plain"), QLatin1String("\\plain\\strike")), QStringLiteral("Text")},
        {"our RTF cut short", ours.left(ours.size() - 5), QStringLiteral("Text")},
        {"plain text", QStringLiteral("Nur Text\nzweite Zeile"), QStringLiteral("Nur Text\nzweite Zeile")},
        {"empty", QString(), QString()},
        {"numbers that name no character",
            QStringLiteral("{\\rtf1\\ansi a\\u0?b\\u65536?c\\u-65537?d\\u1?e\\'00f\\u-1?g\\u-4?h\\u252?}"),
            QStringLiteral("abcdefg\uFFFChü")},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(NoteRtf::read(c.text)) << c.name;
        EXPECT_EQ(NoteRtf::plainText(c.text), c.plainText) << c.name;
    }
}

TEST(NoteRtf, PlainTextBecomesOneParagraphPerLine)
{
    const NoteDocument document = NoteDocument::fromPlainText(QStringLiteral("eins\r\nzwei\n\ndrei"));
    ASSERT_EQ(document.paragraphs.size(), 4);
    EXPECT_EQ(document.plainText(), QStringLiteral("eins\nzwei\n\ndrei"));
    EXPECT_TRUE(document.paragraphs[2].runs.isEmpty());
    EXPECT_EQ(NoteRtf::read(NoteRtf::write(document)), document);
}
