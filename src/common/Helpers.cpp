/*
 * Small shared helpers: SQL quoting through the tokenizer's quoteSqlLiteral (optionally after
 * protecting macro braces), the head of a log line, picture fitting with halves rounded to even,
 * and shaping of captions and paths. None of the functions keeps state between calls. PathEllipsis
 * depends only on the measure callback it is given.
 */
#include "common/Helpers.h"

#include "common/MacroText.h"
#include "platform/db/SqlTokenizer.h"
#include "settings/ProgramSettings.h"

#include <QLocale>

#include <cmath>

QString QuoteSql(const QString& text, QChar quoteChar)
{
    return quoteSqlLiteral(text, quoteChar);
}

QString QuoteSqlValue(const QString& value, QChar quoteChar)
{
    // Braces become placeholders first, so the quoted literal holds no brace that the macro
    // interpreter could expand.
    return QuoteSql(ProtectFromMacros(value), quoteChar);
}

QString QuoteSql(const QString& text, const ProgramSettings& settings)
{
    return quoteSqlLiteral(text, settings.QuoteChar);
}

QString LogPrefix(const QString& userName, const QString& computerName, const QDateTime& when)
{
    // The timestamp format is fixed rather than taken from the locale, so every log line has the
    // same layout whatever the program's language.
    return QLatin1Char('[') + when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QLatin1Char(' ') + userName
        + QStringLiteral(" an ") + computerName + QLatin1Char(']');
}

namespace {
// Nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
int roundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5)
        return int(lower) + 1;
    if (fraction < 0.5)
        return int(lower);
    // This is the exact-half case. The result is lower when lower is even (2.5 gives lower 2, so
    // 2), else lower + 1 (3.5 gives lower 3, so 4). For -2.5, lower is -3 and fmod gives -1, so
    // the result is -2.
    return std::fmod(lower, 2.0) == 0.0 ? int(lower) : int(lower) + 1;
}
} // namespace

QSize FitSize(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight, bool alwaysScale)
{
    // The picture must be strictly smaller in both directions; one exactly as wide as the box is
    // scaled, which gives it the box width.
    if (!alwaysScale && pictureWidth < boxWidth && pictureHeight < boxHeight)
        return {pictureWidth, pictureHeight};
    double width = 0;
    double height = 0;
    // The side that overshoots the box more, in pixels, is fitted first. For a 100×100 box and a
    // 400×200 picture, 100 < 300, the ratio is 0.5, the width 100 and the height 50.
    if (pictureHeight - boxHeight < pictureWidth - boxWidth) {
        // A zero dimension would divide by zero, so the ratio falls back to 1.
        const double ratio = pictureWidth == 0 ? 1.0 : double(pictureHeight) / double(pictureWidth);
        width = boxWidth;
        height = boxWidth * ratio;
        // When fitting the width makes the picture too tall, the height is fitted instead and the
        // width is derived from it.
        if (height > boxHeight) {
            height = boxHeight;
            width = boxHeight / ratio;
        }
    } else {
        const double ratio = pictureHeight == 0 ? 1.0 : double(pictureWidth) / double(pictureHeight);
        height = boxHeight;
        width = boxHeight * ratio;
        if (width > boxWidth) {
            width = boxWidth;
            height = boxWidth / ratio;
        }
    }
    return {roundHalfEven(width), roundHalfEven(height)};
}

QString CapitaliseFirst(const QString& text)
{
    if (text.isEmpty())
        return text;
    // A character outside the Basic Multilingual Plane takes two UTF-16 units; both are
    // upper-cased together so the pair is not split.
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    // QLocale() is the program's default locale, so case mapping follows its rules.
    return QLocale().toUpper(text.left(first)) + text.mid(first);
}

QString MenuCaptionText(const QString& caption)
{
    QString text = caption;
    text.remove(QLatin1Char('&'));
    // Only the first "..." is found and removed; any later one stays.
    const qsizetype dots = text.indexOf(QLatin1String("..."));
    if (dots >= 0)
        text.remove(dots, 3);
    return text;
}

bool IsPathSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

QString PathEllipsis(const QString& path, int width, const std::function<int(const QString&)>& measure)
{
    if (measure(path) <= width)
        return path;
    const QString dots = QStringLiteral("...");
    // Only '/' counts as a folder separator here, so a path with backslashes alone is handled as a
    // bare file name.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    if (slash >= 0) {
        const QString folder = path.left(slash); // without the last "/"
        // The folder is cut one character at a time from its end, longest first, so the first
        // candidate that fits keeps as much of the folder as possible; keep 0 gives ".../name".
        for (qsizetype keep = folder.size() - 1; keep >= 0; --keep) {
            const QString candidate = folder.left(keep) + dots + QLatin1Char('/') + name;
            if (measure(candidate) <= width)
                return candidate;
        }
    }
    // Reached when no folder candidate fits or the path has no '/'. The name is shortened, always
    // keeping at least one character.
    for (qsizetype keep = name.size() - 1; keep > 0; --keep) {
        const QString candidate = name.left(keep) + dots;
        if (measure(candidate) <= width)
            return candidate;
    }
    // Even one character of the name plus the dots is too wide, or the name has at most one
    // character: only the dots are left.
    return dots;
}
