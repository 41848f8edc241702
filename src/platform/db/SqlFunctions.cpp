/*
 * Installs, on one SQLite connection handle, a collation and SQL functions whose text comparisons
 * ignore case by Unicode case folding: the collation, like with and without ESCAPE, lower/upper
 * with their lcase/ucase aliases, and now. compareIgnoringCase takes one of three paths: a byte
 * loop for pure ASCII, a decode loop over well-formed UTF-8 that builds no string, and a fallback
 * through QString for everything else. like compiles its pattern into folded code points and
 * wildcard markers, then matches them greedily. install must run on each handle before statements
 * there use these names.
 */
#include "SqlFunctions.h"

#include "platform/db/DateSerial.h"
#include "platform/db/JetDialect.h"

#include <QDateTime>

#ifdef DOXAREL_SQLITE_EXTENSION
// Built into the loadable extension, the calls go through the routines of the loading program's SQLite.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#include <vector>

namespace {
// True for n == 0, so two empty texts take the ASCII path and compare equal.
bool isAscii(const char* s, int n)
{
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

// Only A–Z are shifted; callers reach here only after isAscii, so no byte at or above 0x80
// arrives.
char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// The reserve uses the UTF-16 length, which is never less than the number of code points.
std::vector<char32_t> foldedCodePoints(QStringView text)
{
    std::vector<char32_t> out;
    out.reserve(size_t(text.size()));
    for (char32_t c : text.toUcs4())
        out.push_back(QChar::toCaseFolded(c));
    return out;
}

// Lies above U+10FFFF, so it can never be a decoded code point.
constexpr char32_t kMalformed = 0xFFFFFFFF;

// The code point of the well-formed UTF-8 sequence at s[at], at moved past it; kMalformed for a
// sequence the decoder would replace (broken, overlong, a surrogate, beyond U+10FFFF) and for
// noncharacters, which are left to the decoder as well.
char32_t nextCodePoint(const unsigned char* s, int length, int& at)
{
    // Example: C3 A9 has lead C3, so extra is 1 and code is 3; then (3 << 6) | 0x29 = 0xE9, which
    // is at least 0x80 and is accepted. Overlong C0 80 gives code 0 < 0x80 and is rejected.
    const unsigned lead = s[at];
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    int extra = 0;
    char32_t code = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return kMalformed;
    }
    // at + extra indexes the last continuation byte, so it must be below length.
    if (at + extra >= length)
        return kMalformed;
    for (int k = 1; k <= extra; ++k) {
        const unsigned next = s[at + k];
        if ((next & 0xC0) != 0x80)
            return kMalformed;
        code = (code << 6) | (next & 0x3F);
    }
    // Rejects overlong forms, values above U+10FFFF, surrogates, U+FDD0–U+FDEF and every code
    // point ending in FFFE or FFFF.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || (code >= 0xFDD0 && code <= 0xFDEF)
        || (code & 0xFFFE) == 0xFFFE)
        return kMalformed;
    at += extra + 1;
    return code;
}

// Texts that start with these bytes skip the decode loop and are compared through
// QString::fromUtf8.
bool startsWithByteOrderMark(const char* s, int length)
{
    return length >= 3 && s[0] == '\xEF' && s[1] == '\xBB' && s[2] == '\xBF';
}

// Matches SQLite's collation callback signature; the user pointer is ignored.
int collate(void*, int aLength, const void* a, int bLength, const void* b)
{
    return SqlFunctions::compareInCollation(static_cast<const char*>(a), aLength, static_cast<const char*>(b), bLength);
}

// Reads the text before the byte count, so the count is the length of the UTF-8 form. Callers
// check for NULL first.
QString textArg(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    // A NULL pattern or text makes the result NULL, not false.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    QChar escape;
    if (argc == 3) {
        const QString e = textArg(argv[2]);
        // size() counts UTF-16 units, so an escape character outside the BMP (a surrogate pair) is
        // refused as well.
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    // like(pattern, text): SQLite passes the pattern first.
    sqlite3_result_int(context, SqlFunctions::like(textArg(argv[0]), textArg(argv[1]), escape) ? 1 : 0);
}

void caseFunction(sqlite3_context* context, int, sqlite3_value** argv, bool upper)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = textArg(argv[0]);
    // Uses Qt's full Unicode case mapping instead of SQLite's ASCII-only one. SQLITE_TRANSIENT
    // makes SQLite copy out before it is destroyed.
    const QByteArray out = (upper ? text.toUpper() : text.toLower()).toUtf8();
    sqlite3_result_text(context, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void lowerFunction(sqlite3_context* c, int n, sqlite3_value** v)
{
    caseFunction(c, n, v, false);
}

void upperFunction(sqlite3_context* c, int n, sqlite3_value** v)
{
    caseFunction(c, n, v, true);
}

// Gives the local current time as a DateSerial number.
void nowFunction(sqlite3_context* context, int, sqlite3_value**)
{
    sqlite3_result_double(context, DateSerial::fromDateTime(QDateTime::currentDateTime()));
}
} // namespace

namespace SqlFunctions {

int compareIgnoringCase(const char* a, int aLength, const char* b, int bLength)
{
    // Example: "abc" against "ABD" lowers to 'c' versus 'd' and gives -1. A shorter prefix sorts
    // first.
    if (isAscii(a, aLength) && isAscii(b, bLength)) {
        const int n = std::min(aLength, bLength);
        for (int i = 0; i < n; ++i) {
            const char ca = asciiLower(a[i]);
            const char cb = asciiLower(b[i]);
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
        return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
    }
    // Well-formed texts are compared code point by code point, folding only the two that differ:
    // no string is made, which matters in the key trees of the archive's text columns. What the
    // decoder would replace goes the long way, so that the order stays the same for every text.
    if (!startsWithByteOrderMark(a, aLength) && !startsWithByteOrderMark(b, bLength)) {
        const auto* ua = reinterpret_cast<const unsigned char*>(a);
        const auto* ub = reinterpret_cast<const unsigned char*>(b);
        int i = 0;
        int j = 0;
        bool wellFormed = true;
        while (i < aLength && j < bLength) {
            const char32_t ca = nextCodePoint(ua, aLength, i);
            const char32_t cb = nextCodePoint(ub, bLength, j);
            if (ca == kMalformed || cb == kMalformed) {
                wellFormed = false;
                break;
            }
            // Equal code points skip the case-folding lookups.
            if (ca == cb)
                continue;
            const char32_t fa = QChar::toCaseFolded(ca);
            const char32_t fb = QChar::toCaseFolded(cb);
            if (fa != fb)
                return fa < fb ? -1 : 1;
        }
        // Whatever bytes remain of one text decode to at least one code point: that text is longer.
        if (wellFormed)
            return i < aLength ? 1 : (j < bLength ? -1 : 0);
    }
    // fromUtf8 replaces malformed sequences, so every text, broken or not, gets a definite place
    // in the order.
    const auto fa = foldedCodePoints(QString::fromUtf8(a, aLength));
    const auto fb = foldedCodePoints(QString::fromUtf8(b, bLength));
    const size_t n = std::min(fa.size(), fb.size());
    for (size_t i = 0; i < n; ++i)
        if (fa[i] != fb[i])
            return fa[i] < fb[i] ? -1 : 1;
    return fa.size() == fb.size() ? 0 : (fa.size() < fb.size() ? -1 : 1);
}

// Example: "a%c" against "abbc" compiles to [a, run, c]. 'a' matches, the run records starP = 1,
// starS = 1, 'b' fails against 'c', and the match resumes at si = 2, then 3, where 'c' matches and
// the pattern is used up.
bool like(const QString& pattern, const QString& text, QChar escape)
{
    // The pattern as a list of elements: a code point, "any one" or "any run".
    constexpr char32_t kAnyOne = 0xFFFFFFFE;
    constexpr char32_t kAnyRun = 0xFFFFFFFF;
    std::vector<char32_t> p;
    const auto raw = pattern.toUcs4();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char32_t c = raw[i];
        // An escape as the pattern's last character fails this test and is kept as a literal.
        if (!escape.isNull() && c == escape.unicode() && i + 1 < raw.size())
            p.push_back(QChar::toCaseFolded(raw[++i]));
        else if (c == U'%')
            p.push_back(kAnyRun);
        else if (c == U'_')
            p.push_back(kAnyOne);
        else
            p.push_back(QChar::toCaseFolded(c));
    }
    const auto s = foldedCodePoints(text);

    // Greedy match with backtracking to the last "any run".
    size_t pi = 0, si = 0;
    // size_t(-1) means no "any run" has been seen yet, so a mismatch fails at once.
    size_t starP = size_t(-1), starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == kAnyOne || (p[pi] != kAnyRun && p[pi] == s[si]))) {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == kAnyRun) {
            starP = pi++;
            starS = si;
        } else if (starP != size_t(-1)) {
            pi = starP + 1;
            // Widens the text taken by the last run by one code point and retries the rest of the
            // pattern.
            si = ++starS;
        } else {
            return false;
        }
    }
    // A run left at the pattern's end matches the empty remainder.
    while (pi < p.size() && p[pi] == kAnyRun)
        ++pi;
    return pi == p.size();
}

int compareInCollation(const char* a, int aLength, const char* b, int bLength)
{
    return compareIgnoringCase(a, aLength, b, bLength);
}

// Replaces SQLite's built-in like, lower and upper on this handle only. like is registered for 2
// and 3 arguments, the second form taking ESCAPE. now is not marked deterministic because its
// value changes between calls.
void install(sqlite3* db)
{
    sqlite3_create_collation_v2(db, JetDialect::kCollation, SQLITE_UTF8, nullptr, collate, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "lower", 1, flags, nullptr, lowerFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "upper", 1, flags, nullptr, upperFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "lcase", 1, flags, nullptr, lowerFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ucase", 1, flags, nullptr, upperFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "now", 0, SQLITE_UTF8, nullptr, nowFunction, nullptr, nullptr, nullptr);
}

} // namespace SqlFunctions
