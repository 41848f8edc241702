#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Files written by older versions may be in Windows-1252; we read UTF-8 when the bytes are
// valid UTF-8 and Windows-1252 otherwise, and always write UTF-8.
namespace TextCodec {
// Strict UTF-8: overlong forms, surrogates (U+D800..U+DFFF), code points above U+10FFFF and
// truncated or stray sequences are invalid.
bool isValidUtf8(QByteArrayView bytes);
// Every byte maps to one character; the five bytes Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the control characters of the same value, so nothing is lost.
QString fromWindows1252(const QByteArray& bytes);
// The text in Windows-1252; a character it has no byte for becomes the replacement.
QByteArray toWindows1252(const QString& text, char replacement = '?');
// A leading UTF-8 byte order mark is dropped; the rest is read as UTF-8 when valid, else as
// Windows-1252.
QString decodeUtf8OrWindows1252(const QByteArray& bytes);
bool hasUtf8Bom(const QByteArray& bytes);
QByteArray withoutUtf8Bom(const QByteArray& bytes);
// The bytes in the named character set ("utf-8", "iso-8859-15", "koi8-r", …, as MIME names them,
// letter case ignored), in any set the platform's converter knows; "iso-8859-1" and "us-ascii" are
// read as Windows-1252, as mail programs write them. Bytes that are invalid in the set become
// U+FFFD. Nothing when the set is unknown.
std::optional<QString> decodeCharset(const QByteArray& bytes, const QByteArray& charset);
// The UTF-16 unit an RTF "\uN" names (N is signed: -1 is 0xFFFF). Nothing for a number outside
// -32768..65535, for the control characters but tab, line feed and carriage return (a NUL would
// end the text for many readers) and for the non-characters 0xFFFE and 0xFFFF.
std::optional<char16_t> rtfUnicodeUnit(int parameter);
} // namespace TextCodec
