/*
 * Decodes and encodes text as UTF-8, Windows-1252 and the charsets iconv knows.
 * decodeUtf8OrWindows1252 tries a strict one-pass UTF-8 decoder and, at its first invalid
 * sequence, decodes the whole text as Windows-1252 instead. sequenceLength holds the UTF-8 rules
 * that both this decoder and isValidUtf8 share. The Windows-1252 table serves both directions: as
 * the decoder's map for 0x80..0x9F and as the encoder's reverse lookup.
 */
#include "platform/TextCodec.h"

#include <QtEndian>

#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace TextCodec {
namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence that starts at data[i] with a byte of 0x80 or more, or 0 where
// it is not valid: a stray continuation byte, an overlong form, a surrogate, a code point above
// U+10FFFF or a sequence cut off by the end.
int sequenceLength(const unsigned char* data, qsizetype i, qsizetype size)
{
    const unsigned char lead = data[i];
    int length = 0;
    // The second byte's allowed range is narrowed per lead byte: after 0xE0 it must be at least
    // 0xA0 (no overlong form), after 0xED at most 0x9F (no surrogate), after 0xF0 at least 0x90,
    // and after 0xF4 at most 0x8F (nothing above U+10FFFF).
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            secondLow = 0xA0;
        else if (lead == 0xED)
            secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            secondLow = 0x90;
        else if (lead == 0xF4)
            secondHigh = 0x8F;
    } else {
        // 0x80..0xC1 (continuation bytes and overlong two-byte leads) and 0xF5 and above start no
        // valid sequence.
        return 0;
    }
    // The length check comes first, so a sequence cut off by the end is never read past the data.
    if (i + length > size || data[i + 1] < secondLow || data[i + 1] > secondHigh)
        return 0;
    for (int k = 2; k < length; ++k) {
        if (!isContinuation(data[i + k]))
            return 0;
    }
    return length;
}

bool isAscii(const unsigned char* data)
{
    quint64 word;
    // memcpy reads the eight bytes without an alignment requirement; the mask tests each byte's
    // high bit, which works in either byte order.
    std::memcpy(&word, data, sizeof word);
    return (word & 0x8080808080808080ULL) == 0;
}

// Decodes data as UTF-8 in one pass; false at the first sequence that is not valid UTF-8.
bool decodeValidUtf8(const unsigned char* data, qsizetype size, QString& text)
{
    text.resize(size); // never more code units than bytes
    auto* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype i = 0;
    qsizetype n = 0;
    while (i < size) {
        // Most text is ASCII: eight bytes at a time.
        for (; i + 8 <= size && isAscii(data + i); i += 8, n += 8) {
            for (int k = 0; k < 8; ++k)
                out[n + k] = data[i + k];
        }
        if (i >= size)
            break;
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            out[n++] = lead;
            ++i;
            continue;
        }
        const int length = sequenceLength(data, i, size);
        if (length == 0)
            return false;
        // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        char32_t point = 0;
        if (length == 2)
            point = char32_t(lead & 0x1F) << 6 | (data[i + 1] & 0x3F);
        else if (length == 3)
            point = char32_t(lead & 0x0F) << 12 | char32_t(data[i + 1] & 0x3F) << 6 | (data[i + 2] & 0x3F);
        else
            point = char32_t(lead & 0x07) << 18 | char32_t(data[i + 1] & 0x3F) << 12 | char32_t(data[i + 2] & 0x3F) << 6
                | (data[i + 3] & 0x3F);
        // Code points above U+FFFF take two UTF-16 units: U+1F600 leaves 0xF600, which gives
        // 0xD83D and 0xDE00.
        if (point >= 0x10000) {
            point -= 0x10000;
            out[n++] = char16_t(0xD800 + (point >> 10));
            out[n++] = char16_t(0xDC00 + (point & 0x3FF));
        } else {
            out[n++] = char16_t(point);
        }
        i += length;
    }
    text.resize(n);
    return true;
}

QString fromWindows1252(const unsigned char* data, qsizetype size)
{
    QString text;
    text.resize(size);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char byte = data[i];
        out[i] = (byte >= 0x80 && byte <= 0x9F) ? QChar(kHighControls[byte - 0x80]) : QChar(byte);
    }
    return text;
}
} // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        if (i + 8 <= size) {
            // Eight bytes at a time up to the first of 0x80 or more.
            const quint64 high = qFromLittleEndian<quint64>(data + i) & 0x8080808080808080ULL;
            if (high == 0) {
                i += 8;
                continue;
            }
            i += std::countr_zero(high) / 8;
        } else if (data[i] < 0x80) {
            ++i;
            continue;
        }
        const int length = sequenceLength(data, i, size);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

QString fromWindows1252(const QByteArray& bytes)
{
    return fromWindows1252(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
}

QByteArray toWindows1252(const QString& text, char replacement)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out[i] = char(c);
            continue;
        }
        out[i] = replacement;
        // Characters the table does not hold get the replacement. Each output byte stands for one
        // UTF-16 unit, so a surrogate pair becomes two replacements.
        for (int k = 0; k < 32; ++k)
            if (kHighControls[k] == c)
                out[i] = char(0x80 + k);
    }
    return bytes;
}

bool hasUtf8Bom(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

QByteArray withoutUtf8Bom(const QByteArray& bytes)
{
    return hasUtf8Bom(bytes) ? bytes.mid(3) : bytes;
}

QString decodeUtf8OrWindows1252(const QByteArray& bytes)
{
    const qsizetype skip = hasUtf8Bom(bytes) ? 3 : 0;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData()) + skip;
    QString text;
    // As Qt's decoder, the UTF-8 text leaves out a byte order mark at its start as well.
    const qsizetype second = bytes.size() - skip >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    if (decodeValidUtf8(data + second, bytes.size() - skip - second, text))
        return text;
    return fromWindows1252(data, bytes.size() - skip);
}
std::optional<QString> decodeCharset(const QByteArray& bytes, const QByteArray& charset)
{
    const QByteArray name = charset.trimmed().toLower();
    if (name == "utf-8" || name == "utf8")
        return QString::fromUtf8(bytes);
    if (name == "iso-8859-1" || name == "iso8859-1" || name == "latin1" || name == "us-ascii" || name == "ascii"
        || name == "windows-1252" || name == "cp1252")
        return fromWindows1252(bytes);
    // An empty name, or one longer than 64 bytes, is refused before iconv_open is asked.
    if (name.isEmpty() || name.size() > 64)
        return std::nullopt;
    iconv_t converter = iconv_open("UTF-8", name.constData());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    QByteArray out;
    out.reserve(bytes.size() * 2 + 16);
    char buffer[4096];
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char* target = buffer;
        size_t outLeft = sizeof buffer;
        // iconv converts at most one buffer's worth per call; E2BIG only means the buffer filled,
        // so the loop goes on with the bytes left.
        const size_t done = iconv(converter, &in, &inLeft, &target, &outLeft);
        out.append(buffer, qsizetype(target - buffer));
        if (done != size_t(-1))
            break;
        if (errno == E2BIG)
            continue;
        // An invalid or cut sequence: one replacement character, and on after the byte.
        out.append("\xEF\xBF\xBD");
        ++in;
        --inLeft;
    }
    char* target = buffer;
    size_t outLeft = sizeof buffer;
    iconv(converter, nullptr, nullptr, &target, &outLeft); // the shift state's end
    out.append(buffer, qsizetype(target - buffer));
    iconv_close(converter);
    return QString::fromUtf8(out);
}

std::optional<char16_t> rtfUnicodeUnit(int parameter)
{
    if (parameter < -32768 || parameter > 65535)
        return std::nullopt;
    // RTF writes units above 32767 as negative numbers: -4064 becomes 61472.
    const char16_t unit = char16_t(parameter < 0 ? parameter + 65536 : parameter);
    // Control characters other than tab, newline and carriage return are refused, and so are the
    // noncharacters U+FFFE and U+FFFF.
    if ((unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r') || unit == 0xFFFE || unit == 0xFFFF)
        return std::nullopt;
    return unit;
}
} // namespace TextCodec
