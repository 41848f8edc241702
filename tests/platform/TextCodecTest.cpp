/*
 * Checks TextCodec's strict UTF-8 validation, its Windows-1252 decoding, and the decoder that
 * chooses between the two. The validation cases are table-driven and cover overlong forms,
 * surrogates, values past U+10FFFF, and truncated or broken sequences, including ones that follow
 * long ASCII runs. Byte order mark handling is tested, and a randomized test compares the one-pass
 * decoder with validating first and decoding afterwards.
 */
#include "PlatformTestHelpers.h"

#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <random>

namespace {
// One validation case: a name used as the test's name, the bytes, and whether they are well-formed
// UTF-8.
struct Utf8Case
{
    const char* name;
    QByteArray bytes;
    bool valid;
};

class Utf8Validation : public testing::TestWithParam<Utf8Case>
{
};

TEST_P(Utf8Validation, AcceptsWellFormedAndRejectsTheRest)
{
    EXPECT_EQ(TextCodec::isValidUtf8(GetParam().bytes), GetParam().valid);
}

// The naming lambda turns each case's name into its test name, so the names must be unique and
// made only of identifier characters.
INSTANTIATE_TEST_SUITE_P(TextCodec, Utf8Validation,
    testing::Values(Utf8Case{"empty", QByteArray(), true}, Utf8Case{"ascii", QByteArray("plain text\n"), true},
        Utf8Case{"twoBytes",
            QByteArray("Gr\xC3\xBC\xC3\x9F"
                       "e"),
            true},
        Utf8Case{"threeBytes", QByteArray("\xE2\x82\xAC"), true},
        Utf8Case{"fourBytes", QByteArray("\xF0\x9F\x98\x80"), true},
        Utf8Case{"lastCodePoint", QByteArray("\xF4\x8F\xBF\xBF"), true},
        Utf8Case{"lastBeforeSurrogates", QByteArray("\xED\x9F\xBF"), true},
        Utf8Case{"overlongNul", QByteArray("\xC0\x80"), false},
        Utf8Case{"overlongTwoBytes", QByteArray("\xC1\xBF"), false},
        Utf8Case{"overlongThreeBytes", QByteArray("\xE0\x80\xAF"), false},
        Utf8Case{"overlongFourBytes", QByteArray("\xF0\x80\x80\xAF"), false},
        Utf8Case{"highSurrogate", QByteArray("\xED\xA0\x80"), false},
        Utf8Case{"lowSurrogate", QByteArray("\xED\xBF\xBF"), false},
        Utf8Case{"aboveLastCodePoint", QByteArray("\xF4\x90\x80\x80"), false},
        Utf8Case{"leadF5", QByteArray("\xF5\x80\x80\x80"), false}, Utf8Case{"byteFF", QByteArray("a\xFF"), false},
        Utf8Case{"strayContinuation", QByteArray("a\x80z"), false},
        Utf8Case{"truncatedAtEnd", QByteArray("ok\xE2\x82"), false},
        Utf8Case{"badSecondByte", QByteArray("\xE2\x28\xA1"), false},
        Utf8Case{"badThirdByte", QByteArray("\xE2\x82\x28"), false},
        Utf8Case{"latin1Umlaut", QByteArray("M\xFCller"), false},
        Utf8Case{"longMixed",
            QByteArray("Stra\xC3\x9F"
                       "e 12, Gr\xC3\xBC\xC3\x9F"
                       "e aus K\xC3\xB6ln \xE2\x82\xAC"),
            true},
        Utf8Case{"badByteAfterLongAscii", QByteArray("sixteen plain by\xFFtes"), false},
        Utf8Case{"truncatedAfterLongAscii", QByteArray("eight by\xE2\x82"), false}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

TEST(TextCodec, Windows1252MapsTheHighControlRange)
{
    const struct
    {
        char byte;
        char16_t expected;
    } cases[] = {
        {'\x80', u'\u20AC'},
        {'\x85', u'\u2026'},
        {'\x8A', u'\u0160'},
        {'\x93', u'\u201C'},
        {'\x96', u'\u2013'},
        {'\x99', u'\u2122'},
        {'\x9F', u'\u0178'},
        {'\x81', u'\u0081'},
        {'\x9D', u'\u009D'},
        {'\xA0', u'\u00A0'},
        {'\xE4', u'\u00E4'},
        {'\xFF', u'\u00FF'},
        {'A', u'A'},
    };
    for (const auto& c : cases) {
        // Each byte decoded alone must give exactly one character. 0x81 and 0x9D, which have no
        // character of their own in Windows-1252, come out as the control code with the same
        // value.
        const QString decoded = TextCodec::fromWindows1252(QByteArray(1, c.byte));
        ASSERT_EQ(decoded.size(), 1);
        EXPECT_EQ(decoded.at(0).unicode(), c.expected) << "byte " << int(static_cast<unsigned char>(c.byte));
    }
}

TEST(TextCodec, Windows1252KeepsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString decoded = TextCodec::fromWindows1252(all);
    ASSERT_EQ(decoded.size(), 256);
    QStringList seen;
    for (const QChar c : decoded)
        seen.append(c);
    seen.removeDuplicates();
    // All 256 characters are distinct, so no two bytes collapse into one and the decoding can be
    // reversed.
    EXPECT_EQ(seen.size(), 256) << "two bytes decode to the same character";
}

TEST(TextCodec, DecodesUtf8WhenValidAndWindows1252Otherwise)
{
    const QString expected = QStringLiteral("Grüße – 5 €");
    EXPECT_EQ(TextCodec::decodeUtf8OrWindows1252(expected.toUtf8()), expected);
    // These bytes are not valid UTF-8, so they are read as Windows-1252 and yield the same string
    // as the UTF-8 form.
    EXPECT_EQ(TextCodec::decodeUtf8OrWindows1252(QByteArray("Gr\xFC\xDF"
                                                            "e \x96 5 \x80")),
        expected);
}

TEST(TextCodec, DropsTheByteOrderMark)
{
    EXPECT_EQ(TextCodec::decodeUtf8OrWindows1252(QByteArray("\xEF\xBB\xBF"
                                                            "K\xC3\xA4se")),
        QStringLiteral("Käse"));
    // A mark followed by bytes that are no UTF-8: the rest is still read, as Windows-1252.
    EXPECT_EQ(TextCodec::decodeUtf8OrWindows1252(QByteArray("\xEF\xBB\xBF"
                                                            "K\xE4se")),
        QStringLiteral("Käse"));
    // Text consisting only of a mark decodes to an empty string.
    EXPECT_EQ(TextCodec::decodeUtf8OrWindows1252(QByteArray("\xEF\xBB\xBF")), QString());
    // Two of the three mark bytes are not a mark, and they are kept.
    EXPECT_EQ(TextCodec::withoutUtf8Bom(QByteArray("\xEF\xBB")), QByteArray("\xEF\xBB"));
}
} // namespace

// The one-pass decoder agrees with validating first and decoding then, on random texts of ASCII
// runs, sequences of every length, broken and cut sequences, surrogates and overlong forms.
TEST(TextCodec, OnePassDecodingAgreesWithValidatingFirst)
{
    // The pieces mix valid sequences of every length with stray, cut, surrogate, overlong and
    // out-of-range bytes, plus a mark and a NUL.
    const QByteArray pieces[] = {"Rechnung ", "abcdefghijklmnop", "\xC3\xBC", "\xC3\x9F", "\xE2\x82\xAC",
        "\xF0\x9F\x93\x84", "\xEF\xBB\xBF", "\xEF\xBF\xBF", "\x80", "\xC3", "\xE2\x82", "\xED\xA0\x80", "\xC0\xAF",
        "\xF4\x90\x80\x80", "\xF8", "\x9F", "\x00", "\n"};
    // A fixed seed makes every run use the same texts, so a failure can be reproduced.
    std::mt19937 random(4711);
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<int> validOnly(0, 1);
    for (int round = 0; round < 20'000; ++round) {
        QByteArray bytes;
        // About half the rounds keep only pieces that are valid on their own, so valid texts, and
        // the UTF-8 path, are tested as often as the fallback.
        const bool valid = validOnly(random) == 0;
        for (int n = length(random); n > 0; --n) {
            const QByteArray& piece = pieces[pick(random)];
            if (!valid || TextCodec::isValidUtf8(piece))
                bytes += piece;
        }
        // Only a leading mark is stripped; one that a valid round places later stays part of the
        // text.
        const QByteArray body = TextCodec::hasUtf8Bom(bytes) ? bytes.mid(3) : bytes;
        const QString expected
            = TextCodec::isValidUtf8(body) ? QString::fromUtf8(body) : TextCodec::fromWindows1252(body);
        // The hex of the input is printed on failure so the exact bytes can be replayed.
        ASSERT_EQ(TextCodec::decodeUtf8OrWindows1252(bytes), expected) << bytes.toHex().toStdString();
    }
}
