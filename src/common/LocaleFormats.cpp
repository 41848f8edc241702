/*
 * Chooses the date, time and date-time formats shown to the user, and the language subfolder for
 * shipped files, from the default QLocale at each call. German and the C locale take one fixed
 * branch. Other locales are adjusted so that years have four digits and times carry seconds.
 */
#include "common/LocaleFormats.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace {
bool germanFormats(const QLocale& locale)
{
    return locale.language() == QLocale::German || locale.language() == QLocale::C;
}
} // namespace

QString ShownDateFormat()
{
    const QLocale locale;
    if (germanFormats(locale))
        return QStringLiteral("dd.MM.yyyy");
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    return format;
}

QString ShownTimeFormat()
{
    const QLocale locale;
    if (germanFormats(locale))
        return QStringLiteral("HH:mm:ss");
    QString format = locale.timeFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String(":ss")))
        format.replace(QRegularExpression(QStringLiteral("(m+)")), QStringLiteral("\\1:ss"));
    return format;
}

QString ShownDateTimeFormat()
{
    return ShownDateFormat() + QLatin1Char(' ') + ShownTimeFormat();
}

QString LocalisedFolder(const QString& folder)
{
    const QLocale locale;
    if (germanFormats(locale))
        return folder;
    // Only the language part of the locale name is used: "en_US" looks for the subfolder "en".
    const QString localised = QDir(folder).filePath(locale.name().section(QLatin1Char('_'), 0, 0));
    return QFileInfo(localised).isDir() ? localised : folder;
}
