#include "platform/ArchiveAddress.h"

#include <QRegularExpression>

namespace {
// Where the address that starts at start ends in a longer text: at a blank, a quote or an angle
// bracket, which an address holds only encoded.
qsizetype addressEnd(const QString& text, qsizetype start)
{
    qsizetype end = start;
    while (end < text.size()) {
        const QChar c = text[end];
        if (c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('<')
            || c == QLatin1Char('>'))
            break;
        ++end;
    }
    return end;
}

QString addressWithoutPassword(QString address)
{
    const qsizetype authorityStart = address.indexOf(QLatin1String("://")) + 3;
    // The user part ends at the last "@" before the path; a password may hold an "@" of its own.
    qsizetype authorityEnd = address.size();
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = address.indexOf(c, authorityStart);
        if (at >= 0 && at < authorityEnd)
            authorityEnd = at;
    }
    const qsizetype userEnd = address.lastIndexOf(QLatin1Char('@'), authorityEnd - 1);
    if (userEnd >= authorityStart) {
        const qsizetype colon = address.indexOf(QLatin1Char(':'), authorityStart);
        if (colon >= 0 && colon < userEnd)
            address.remove(colon, userEnd - colon);
    }
    // A "password" parameter, in any letter case, with its value.
    const qsizetype query = address.indexOf(QLatin1Char('?'));
    if (query >= 0) {
        static const QRegularExpression parameter(
            QStringLiteral("[?&]password=[^&#]*"), QRegularExpression::CaseInsensitiveOption);
        QString rest = address.mid(query);
        rest.replace(parameter, QString());
        if (!rest.isEmpty() && rest.front() == QLatin1Char('&'))
            rest.front() = QLatin1Char('?');
        address = address.left(query) + rest;
    }
    return address;
}
} // namespace

QString WithoutPasswords(const QString& text)
{
    static const QRegularExpression scheme(
        QStringLiteral("postgres(ql)?://"), QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype done = 0;
    for (qsizetype start = text.indexOf(scheme); start >= 0; start = text.indexOf(scheme, done)) {
        const qsizetype end = addressEnd(text, start);
        result += text.mid(done, start - done) + addressWithoutPassword(text.mid(start, end - start));
        done = end;
    }
    return result + text.mid(done);
}
