/*
 * Tests converting fonts to and from text and colours to and from several text forms and QColor. A
 * font text holds family, size, style letters, pitch, colour and charset, separated by commas or
 * semicolons. Each parsing case starts from startFont, runs TextToFont and compares every field
 * through expectFont, so a field the text leaves alone still shows its start value. The round-trip
 * test builds a font, checks FontToText, reads the text back and writes it again.
 */
#include "common/FontText.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace {
// A font that differs from every field of the test texts.
FontText startFont()
{
    // Every field differs from the test texts' values, so an expected Times, 8, BU, 2, clRed or 1
    // shows that TextToFont kept that field rather than setting it.
    FontText start;
    start.font = QFont(QStringLiteral("Times"), 8);
    start.font.setBold(true);
    start.font.setUnderline(true);
    start.colour = Colours::clRed;
    start.pitch = 2;
    start.charset = 1;
    return start;
}

struct Expected
{
    QString family;
    int size;
    QString styles; // the letters of the styles set
    int pitch;
    ColourValue colour;
    int charset;
};

// A style counts as set exactly when its letter B, I, U or S is in the expected styles, so an
// empty styles string demands all four cleared.
void expectFont(const FontText& font, const Expected& e)
{
    EXPECT_EQ(font.font.family(), e.family);
    EXPECT_EQ(font.font.pointSize(), e.size);
    EXPECT_EQ(font.font.bold(), e.styles.contains(QLatin1Char('B')));
    EXPECT_EQ(font.font.italic(), e.styles.contains(QLatin1Char('I')));
    EXPECT_EQ(font.font.underline(), e.styles.contains(QLatin1Char('U')));
    EXPECT_EQ(font.font.strikeOut(), e.styles.contains(QLatin1Char('S')));
    EXPECT_EQ(font.pitch, e.pitch);
    EXPECT_EQ(font.colour, e.colour);
    EXPECT_EQ(font.charset, e.charset);
}
} // namespace

TEST(FontTextTest, TextsChangeTheFieldsTheyHold)
{
    struct Case
    {
        QString text;
        Expected font;
    };
    // Missing trailing fields keep their start values. An unreadable or zero size, a pitch of 7
    // and a charset of 300 leave their fields unchanged. Fields are trimmed, style letters are
    // read in any case, an empty styles field clears every style, extra fields are ignored and an
    // empty text changes nothing. In ",," the family and size are empty and kept, while the empty
    // third field clears the styles.
    const Case cases[] = {
        {QStringLiteral("Arial,10,BI,0,clBlack,0"),
            {QStringLiteral("Arial"), 10, QStringLiteral("BI"), 0, 0x000000, 0}},
        {QStringLiteral("Arial;12"), {QStringLiteral("Arial"), 12, QStringLiteral("BU"), 2, Colours::clRed, 1}},
        {QStringLiteral("Arial,x"), {QStringLiteral("Arial"), 8, QStringLiteral("BU"), 2, Colours::clRed, 1}},
        {QStringLiteral(" Courier New ; 9 ;sUbi; 1 ;clnavy;238"),
            {QStringLiteral("Courier New"), 9, QStringLiteral("BIUS"), 1, Colours::clNavy, 238}},
        {QStringLiteral("Arial,10,,x,clWhite,y,garbage,more"),
            {QStringLiteral("Arial"), 10, QString(), 2, Colours::clWhite, 1}},
        {QStringLiteral(",,"), {QStringLiteral("Times"), 8, QString(), 2, Colours::clRed, 1}},
        {QStringLiteral("Arial,0,B,7,$00804020,300"),
            {QStringLiteral("Arial"), 8, QStringLiteral("B"), 2, 0x804020, 1}},
        {QString(), {QStringLiteral("Times"), 8, QStringLiteral("BU"), 2, Colours::clRed, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        FontText font = startFont();
        TextToFont(c.text, font);
        expectFont(font, c.font);
    }
}

TEST(FontTextTest, FontToTextAndTextToFontReadEachOther)
{
    struct Case
    {
        Expected font;
        QString text;
    };
    // Writing always uses commas and names a colour when it has a name; otherwise it writes a
    // dollar sign and eight upper-case hex digits, as for 0x804020.
    const Case cases[] = {
        {{QStringLiteral("Arial"), 10, QStringLiteral("BI"), 0, Colours::clBlack, 0},
            QStringLiteral("Arial,10,BI,0,clBlack,0")},
        {{QStringLiteral("Courier New"), 9, QStringLiteral("BIUS"), 2, 0x804020, 238},
            QStringLiteral("Courier New,9,BIUS,2,$00804020,238")},
        {{QStringLiteral("DejaVu Sans"), 11, QString(), 1, Colours::clWindowText, 1},
            QStringLiteral("DejaVu Sans,11,,1,clWindowText,1")},
        {{QStringLiteral("Tahoma"), 8, QStringLiteral("US"), 0, Colours::clBtnFace, 1},
            QStringLiteral("Tahoma,8,US,0,clBtnFace,1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        FontText font;
        font.font = QFont(c.font.family, c.font.size);
        font.font.setBold(c.font.styles.contains(QLatin1Char('B')));
        font.font.setItalic(c.font.styles.contains(QLatin1Char('I')));
        font.font.setUnderline(c.font.styles.contains(QLatin1Char('U')));
        font.font.setStrikeOut(c.font.styles.contains(QLatin1Char('S')));
        font.pitch = c.font.pitch;
        font.colour = c.font.colour;
        font.charset = c.font.charset;
        EXPECT_EQ(FontToText(font), c.text);

        FontText read = startFont();
        TextToFont(c.text, read);
        expectFont(read, c.font);
        EXPECT_EQ(FontToText(read), c.text);
    }
}

TEST(FontTextTest, AnUnreadableColourFailsAfterTheFieldsBeforeIt)
{
    FontText font = startFont();
    // The colour is the fifth field, so family, size, styles and pitch are already set when clPink
    // fails, and the charset after it is never reached and keeps its start value 1.
    EXPECT_THROW(TextToFont(QStringLiteral("Arial,12,I,1,clPink,0"), font), ConversionError);
    expectFont(font, {QStringLiteral("Arial"), 12, QStringLiteral("I"), 1, Colours::clRed, 1});
}

TEST(FontTextTest, ColourTexts)
{
    // Names are matched regardless of case and surrounding spaces, and $ or 0x gives the stored
    // value directly. # gives red, green and blue in that order, so #0080ff stores blue ff in the
    // high byte as 0xFF8000. Decimal text is a signed 32-bit number: -16777208 wraps to
    // 0xFF000008.
    const std::pair<QString, ColourValue> readable[] = {
        {QStringLiteral("clBlack"), 0x000000},
        {QStringLiteral("CLMAROON"), 0x000080},
        {QStringLiteral("clTeal"), 0x808000},
        {QStringLiteral("clSilver"), 0xC0C0C0},
        {QStringLiteral("clLtGray"), 0xC0C0C0},
        {QStringLiteral("clBlue"), 0xFF0000},
        {QStringLiteral("clAqua"), 0xFFFF00},
        {QStringLiteral("clWindow"), 0xFF000005},
        {QStringLiteral("clWindowText"), 0xFF000008},
        {QStringLiteral("clBtnFace"), 0xFF00000F},
        {QStringLiteral("clInfoBk"), 0xFF000018},
        {QStringLiteral("clNone"), 0x1FFFFFFF},
        {QStringLiteral("$00FF8000"), 0xFF8000},
        {QStringLiteral("$ff000008"), 0xFF000008},
        {QStringLiteral("0x000000FF"), 0x0000FF},
        {QStringLiteral("#0080ff"), 0xFF8000},
        {QStringLiteral("255"), 0x0000FF},
        {QStringLiteral("-16777208"), 0xFF000008},
        {QStringLiteral(" clRed "), 0x0000FF},
    };
    for (const auto& [text, value] : readable)
        EXPECT_EQ(TextToColour(text), value) << text.toStdString();

    // Rejected: the empty text, an unknown name, a # form without six hex digits, a lone $,
    // trailing non-digits, a leading plus sign and a value wider than 32 bits.
    const QString unreadable[] = {QString(), QStringLiteral("clPink"), QStringLiteral("#12345"),
        QStringLiteral("#12345g"), QStringLiteral("$xyz"), QStringLiteral("$"), QStringLiteral("12abc"),
        QStringLiteral("+5"), QStringLiteral("$1FFFFFFFF")};
    for (const QString& text : unreadable)
        EXPECT_THROW(TextToColour(text), ConversionError) << text.toStdString();

    // Where two names share a value, as clSilver and clLtGray do, clSilver is written; a value
    // with no name, even with its high byte set, falls back to the $ form.
    const std::pair<ColourValue, QString> written[] = {
        {0x000000, QStringLiteral("clBlack")},
        {0xC0C0C0, QStringLiteral("clSilver")},
        {0x808080, QStringLiteral("clGray")},
        {0xFF000008, QStringLiteral("clWindowText")},
        {0x804020, QStringLiteral("$00804020")},
        {0xFF0000FF, QStringLiteral("$FF0000FF")},
    };
    for (const auto& [value, text] : written)
        EXPECT_EQ(ColourToText(value), text);
}

TEST(FontTextTest, ColoursToPaintWith)
{
    // Only the Active group is set, which shows the system colours are taken from it: clWindowText
    // from WindowText, clBtnFace from Button and clWindow from Base.
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::WindowText, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(4, 5, 6));
    palette.setColor(QPalette::Active, QPalette::Base, QColor(7, 8, 9));
    EXPECT_EQ(ColourToQColor(Colours::clRed, palette), QColor(255, 0, 0));
    // The stored value keeps red in the low byte: 0x804020 paints as red 0x20, green 0x40, blue
    // 0x80.
    EXPECT_EQ(ColourToQColor(0x804020, palette), QColor(0x20, 0x40, 0x80));
    EXPECT_EQ(ColourToQColor(Colours::clWindowText, palette), QColor(1, 2, 3));
    EXPECT_EQ(ColourToQColor(Colours::clBtnFace, palette), QColor(4, 5, 6));
    EXPECT_EQ(ColourToQColor(Colours::clWindow, palette), QColor(7, 8, 9));
    EXPECT_EQ(ColourToQColor(Colours::clNone, palette).alpha(), 0);
    EXPECT_EQ(QColorToColour(QColor(0x20, 0x40, 0x80)), 0x804020u);
    // Without a palette argument a plain RGB value still round-trips through QColor.
    EXPECT_EQ(QColorToColour(ColourToQColor(0x123456)), 0x123456u);
}
