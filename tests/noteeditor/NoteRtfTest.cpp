/*
 * Tests NoteRtf, which writes note documents as RTF and reads them back. Helpers build formats,
 * paragraphs and documents. Round-trip samples check that what write produces is ASCII, reads back
 * equal, and gives the same plain text to NoteRtf::plainText and to the program's RtfToText. Other
 * tests show that read accepts only RTF in NoteRtf's own form, while readAny and readForeign take
 * other programs' RTF, keep its paragraph and character formats, and survive damaged input. The
 * last test makes RTF with LibreOffice when it is installed.
 */
#include "noteeditor/NoteRtf.h"
#include "TestEnvironment.h"
#include "documents/TextConversion.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {
// Arial at 10 with no styles or colour is the base format of most samples.
NoteCharFormat plain(const QString& font = QStringLiteral("Arial"), double size = 10)
{
    NoteCharFormat format;
    format.fontName = font;
    format.pointSize = size;
    return format;
}

// Starts from plain(), so only the styles and the colour differ.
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
    // endFormat follows the last run, or plain() when there are no runs.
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
    // A hanging indent: the first line starts 18 left of the 36 used by the rest, at 18.
    indented.firstLineOffset = -18;
    indented.rightIndent = 12.5;
    NoteParagraph bullet = paragraph({{QStringLiteral("Punkt eins"), plain()}});
    bullet.bullet = true;
    NoteParagraph emptyBig;
    // A paragraph with no runs still carries a format, Courier New 24, which the round trip must
    // keep.
    emptyBig.endFormat = plain(QStringLiteral("Courier New"), 24);

    // Each sample targets something the writer must encode. These include RTF's own backslash and
    // braces, a tab, U+2028 inside a paragraph, characters outside Latin-1 including one beyond
    // the basic plane, and a font name with a semicolon, which in RTF ends a font table entry.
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
        // Every sample must start as RTF, hold only ASCII, read back equal, and give the same
        // plain text to both readers.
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
    // read rejects each case, yet plainText still gets the text out. The altered cases start from
    // NoteRtf's own output, either with a control word it never writes or with its last five
    // characters cut. Escapes with numbers that name no character are skipped, as the expected
    // text shows.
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
    // CRLF and LF both end a line, and the empty line gives a paragraph with no runs, four
    // paragraphs in all.
    const NoteDocument document = NoteDocument::fromPlainText(QStringLiteral("eins\r\nzwei\n\ndrei"));
    ASSERT_EQ(document.paragraphs.size(), 4);
    EXPECT_EQ(document.plainText(), QStringLiteral("eins\nzwei\n\ndrei"));
    EXPECT_TRUE(document.paragraphs[2].runs.isEmpty());
    EXPECT_EQ(NoteRtf::read(NoteRtf::write(document)), document);
}

namespace {
QString sample(const QString& name)
{
    // Sample files are read as Latin-1, one character per byte.
    return QString::fromLatin1(TestEnv::readFile(QStringLiteral(DOXAREL_TEST_DATA "/rtf/") + name));
}

// What a paragraph read from another program's RTF must show.
struct ExpectedParagraph
{
    QString text;
    NoteAlignment alignment = NoteAlignment::Left;
    bool bullet = false;
    double leftIndent = 0;
    double firstLineOffset = 0;
    double rightIndent = 0;
};

void expectParagraphs(const NoteDocument& document, const QList<ExpectedParagraph>& expected)
{
    // An ASSERT in this helper returns only from the helper, so when the counts differ no
    // paragraph is compared out of step.
    ASSERT_EQ(document.paragraphs.size(), expected.size()) << document.plainText().toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const NoteParagraph& p = document.paragraphs[i];
        const ExpectedParagraph& e = expected[i];
        SCOPED_TRACE("paragraph " + std::to_string(i));
        EXPECT_EQ(p.plainText(), e.text);
        EXPECT_EQ(p.alignment, e.alignment);
        EXPECT_EQ(p.bullet, e.bullet);
        // EXPECT_DOUBLE_EQ allows the small rounding of values such as 28.35.
        EXPECT_DOUBLE_EQ(p.leftIndent, e.leftIndent);
        EXPECT_DOUBLE_EQ(p.firstLineOffset, e.firstLineOffset);
        EXPECT_DOUBLE_EQ(p.rightIndent, e.rightIndent);
    }
}

// The format of the run that holds the text.
NoteCharFormat formatOf(const NoteDocument& document, const QString& text)
{
    // The first run containing the text wins; text found nowhere fails the test and gives a
    // default format.
    for (const NoteParagraph& p : document.paragraphs)
        for (const NoteRun& run : p.runs)
            if (run.text.contains(text))
                return run.format;
    ADD_FAILURE() << "no run holds " << text.toStdString();
    return {};
}

NoteCharFormat format(const QString& font, double size, bool bold = false, bool italic = false, bool underline = false,
    std::optional<quint32> colour = {})
{
    NoteCharFormat f;
    f.fontName = font;
    f.pointSize = size;
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    f.colour = colour;
    return f;
}
} // namespace

TEST(NoteRtfForeign, WordPadRtfKeepsItsFormatting)
{
    const QString rtf = sample(QStringLiteral("wordpad.rtf"));
    // The sample is not in NoteRtf's own form, so read refuses it and readAny reads it.
    EXPECT_FALSE(NoteRtf::read(rtf)) << "no note of ours";
    const std::optional<NoteDocument> document = NoteRtf::readAny(rtf);
    ASSERT_TRUE(document);
    // A numbered item keeps its number and tab as text instead of becoming a bullet, and a picture
    // reads as the placeholder [Bild].
    expectParagraphs(*document,
        {
            {QStringLiteral("Überschrift"), NoteAlignment::Centre},
            {QStringLiteral("Normal fett, kursiv, unterstrichen und rot.")},
            {QStringLiteral("Erster Punkt"), NoteAlignment::Left, true, 36, -18},
            {QStringLiteral("Zweiter Punkt"), NoteAlignment::Left, true, 36, -18},
            {QStringLiteral("1.\tNummer eins"), NoteAlignment::Left, false, 36, -18},
            {QStringLiteral("Eingerückt rechts"), NoteAlignment::Right, false, 72, 0, 36},
            {QStringLiteral("[Bild]")},
        });
    const struct
    {
        QString text;
        NoteCharFormat format;
    } runs[] = {
        {QStringLiteral("Überschrift"), format(QStringLiteral("Calibri"), 16, true)},
        {QStringLiteral("Normal"), format(QStringLiteral("Calibri"), 11)},
        {QStringLiteral("fett"), format(QStringLiteral("Calibri"), 11, true)},
        {QStringLiteral("kursiv"), format(QStringLiteral("Calibri"), 11, false, true)},
        {QStringLiteral("unterstrichen"), format(QStringLiteral("Calibri"), 11, false, false, true)},
        {QStringLiteral("rot"), format(QStringLiteral("Calibri"), 11, false, false, false, 0xFF0000)},
        {QStringLiteral("Einger"), format(QStringLiteral("Arial"), 10)},
    };
    for (const auto& r : runs)
        EXPECT_EQ(formatOf(*document, r.text), r.format) << r.text.toStdString();
    // The program's RTF reader (the full-text index) sees the same words.
    EXPECT_EQ(NoteRtf::plainText(rtf).remove(QChar(0x00B7)).simplified(),
        document->plainText().remove(QStringLiteral("[Bild]")).simplified());
}

TEST(NoteRtfForeign, WordRtfKeepsItsFormattingTablesAndLists)
{
    const std::optional<NoteDocument> document = NoteRtf::readAny(sample(QStringLiteral("word.rtf")));
    ASSERT_TRUE(document);
    // Table rows come out one paragraph per row, with cells joined by tabs; the link text keeps
    // its underline and colour.
    expectParagraphs(*document,
        {
            {QStringLiteral("Bericht „Grüße“"), NoteAlignment::Centre},
            {QStringLiteral("Ein kursives und ein rot unterstrichenes Wort, dazu ein Verweis."),
                NoteAlignment::Justify},
            {QStringLiteral("Erster Punkt"), NoteAlignment::Left, true, 36, -18},
            {QStringLiteral("Zweiter Punkt"), NoteAlignment::Left, true, 36, -18},
            {QStringLiteral("Kosten:")},
            {QStringLiteral("Posten\tBetrag")},
            {QStringLiteral("Miete\t800 €")},
            {QStringLiteral("[Bild]")},
            {QStringLiteral("Ende in Courier"), NoteAlignment::Right, false, 28.35, 0, 56.7},
        });
    const struct
    {
        QString text;
        NoteCharFormat format;
    } runs[] = {
        {QStringLiteral("Bericht"), format(QStringLiteral("Calibri"), 14, true, false, false, 0x0000FF)},
        {QStringLiteral("kursives"), format(QStringLiteral("Calibri"), 11, false, true)},
        {QStringLiteral("rot unterstrichenes"), format(QStringLiteral("Calibri"), 11, false, false, true, 0xFF0000)},
        {QStringLiteral("ein Verweis"), format(QStringLiteral("Calibri"), 11, false, false, true, 0x0000FF)},
        {QStringLiteral("Posten"), format(QStringLiteral("Calibri"), 11, true)},
        {QStringLiteral("Ende in Courier"), format(QStringLiteral("Courier New"), 10)},
    };
    for (const auto& r : runs)
        EXPECT_EQ(formatOf(*document, r.text), r.format) << r.text.toStdString();
}

TEST(NoteRtfForeign, DamagedRtfGivesWhatWasReadAndNeverCrashes)
{
    // 100,000 nested groups that must be read without crashing; the bold set inside still applies
    // to "tief".
    const QString deep = QStringLiteral("{\\rtf1 a") + QString(100000, QLatin1Char('{')) + QStringLiteral("\\b tief")
        + QString(100000, QLatin1Char('}')) + QStringLiteral(" b}");
    // Each damaged input still yields a document holding the text read up to the damage. Colour
    // and font numbers out of range and oversized numbers are ignored instead of failing the read.
    const struct
    {
        const char* name;
        QString rtf;
        QString text;
    } cases[] = {
        {"100,000 nested groups", deep, QStringLiteral("atief b")},
        {"100,000 groups never closed", QStringLiteral("{\\rtf1 x") + QString(100000, QLatin1Char('{')) + "y",
            QStringLiteral("xy")},
        {"more groups closed than opened", QStringLiteral("{\\rtf1 {\\b a} b}}} c}"), QStringLiteral("a b")},
        {"the document never closed", QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 offen\\par zwei"),
            QStringLiteral("offen\nzwei")},
        {"cut inside a hex escape", QStringLiteral("{\\rtf1 abc\\'4"), QStringLiteral("abc")},
        {"cut after a backslash", QStringLiteral("{\\rtf1 abc\\"), QStringLiteral("abc")},
        {"binary data longer than the file", QStringLiteral("{\\rtf1 vor\\bin999999 xyz}"), QStringLiteral("vor")},
        {"a colour beyond the table", QStringLiteral("{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf99 a\\cf-5 b}"),
            QStringLiteral("ab")},
        {"a font never defined and huge numbers",
            QStringLiteral("{\\rtf1\\f77\\fs99999999999 a\\li-99999999999 b\\u99999999999 c}"), QStringLiteral("abc")},
    };
    for (const auto& c : cases) {
        const std::optional<NoteDocument> document = NoteRtf::readForeign(c.rtf);
        ASSERT_TRUE(document) << c.name;
        EXPECT_EQ(document->plainText(), c.text) << c.name;
        // What was read can always be written as our RTF and read back.
        EXPECT_TRUE(NoteRtf::read(NoteRtf::write(*document))) << c.name;
    }
    // Text that does not start as RTF gives no document at all.
    EXPECT_FALSE(NoteRtf::readForeign(QStringLiteral("Nur Text")));
    EXPECT_EQ(formatOf(*NoteRtf::readForeign(deep), QStringLiteral("tief")).bold, true);
}

TEST(NoteRtfForeign, RtfWrittenByLibreOffice)
{
    // Skipped when soffice is not on the search path.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: its RTF cannot be made here";
    const QString html = TestEnv::writeFile(QStringLiteral("lo/Probe.html"),
        "<html><body><p align=\"center\"><b>Fett zentriert</b></p><p><i>Kursiv</i> und <u>unterstrichen</u></p>"
        "<ul><li>Punkt</li></ul><table><tr><td>A</td><td>B</td></tr></table></body></html>");
    QProcess convert;
    // A separate user profile in the test home keeps the conversion apart from any existing
    // profile; the RTF is written to lo/ beside the HTML.
    convert.start(soffice,
        {QStringLiteral("-env:UserInstallation=file://") + TestEnv::home() + QStringLiteral("lo-profile"),
            QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("rtf"),
            QStringLiteral("--outdir"), TestEnv::home() + QStringLiteral("lo"), html});
    // Waits up to 120 seconds for the converter to exit.
    ASSERT_TRUE(convert.waitForFinished(120000));
    const std::optional<NoteDocument> document = NoteRtf::readForeign(
        QString::fromLatin1(TestEnv::readFile(TestEnv::home() + QStringLiteral("lo/Probe.rtf"))));
    ASSERT_TRUE(document);
    EXPECT_TRUE(formatOf(*document, QStringLiteral("Fett zentriert")).bold);
    EXPECT_TRUE(formatOf(*document, QStringLiteral("Kursiv")).italic);
    EXPECT_TRUE(formatOf(*document, QStringLiteral("unterstrichen")).underline);
    // The table row's cells come back tab-separated.
    EXPECT_TRUE(document->plainText().contains(QStringLiteral("A\tB")));
    bool bullet = false;
    // The whole document is searched for the bullet paragraph, since the test does not fix its
    // position.
    for (const NoteParagraph& p : document->paragraphs)
        bullet = bullet || (p.bullet && p.plainText() == QStringLiteral("Punkt"));
    EXPECT_TRUE(bullet);
}
