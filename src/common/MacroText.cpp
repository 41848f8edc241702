/*
 * Swaps braces for the placeholder words of MacroText.h before expansion and swaps them back
 * afterwards.
 */
#include "common/MacroText.h"

QString ProtectFromMacros(const QString& value)
{
    QString text;
    text.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('{'))
            text += kMacroBraceBegin;
        else if (c == QLatin1Char('}'))
            text += kMacroBraceEnd;
        else
            text += c;
    }
    return text;
}

QString RevealProtectedBraces(QString text)
{
    // Any placeholder word in the text becomes a brace, including one the value held literally.
    text.replace(kMacroBraceBegin, QStringLiteral("{"));
    text.replace(kMacroBraceEnd, QStringLiteral("}"));
    return text;
}
