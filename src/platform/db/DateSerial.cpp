/*
 * Converts between day serials (days since 30 December 1899, the fraction being the time of day)
 * and dates, times and texts. split gives whole days and seconds rounded to the second, and civil
 * turns them into a proleptic Gregorian date. The append and put functions write ISO and German
 * texts digit by digit from that date. They fall back to QDateTime formatting when
 * hasFourDigitYear rejects the serial. QDateTime inputs are taken with the date and time they
 * hold, without zone conversion; parse reads German, ISO and time-only text.
 */
#include "DateSerial.h"

#include <QRegularExpression>

#include <cmath>
#include <ctime>

namespace {
constexpr qint64 kJulianDayOfEpoch = 2415019; // 30 December 1899
constexpr qint64 kSecondsPerDay = 86400;

// Splits a serial into whole days since the epoch and seconds of the day, rounded to the second.
void split(double serial, qint64& days, qint64& seconds)
{
    // Rounding the whole value first lets 23:59:59.6 carry into the next day instead of giving
    // second 86400. Example: 1.75 gives 151200 seconds, day 1 and 64800 s (18:00).
    const qint64 totalSeconds = std::llround(serial * kSecondsPerDay);
    days = totalSeconds / kSecondsPerDay;
    seconds = totalSeconds % kSecondsPerDay;
    // Division truncates toward zero, so a negative remainder moves into the day before. Example:
    // -0.25 gives -21600, first day 0 and seconds -21600, then day -1 at 64800 s.
    if (seconds < 0) {
        seconds += kSecondsPerDay;
        --days;
    }
}

// Writes value as digits decimal digits at p and answers the position after them.
char* putDigits(char* p, int value, int digits)
{
    // Fills from the right with leading zeros (7 in 2 digits is "07") and keeps only the low
    // digits of a longer value; value must not be negative.
    for (int i = digits - 1; i >= 0; --i) {
        p[i] = char('0' + value % 10);
        value /= 10;
    }
    return p + digits;
}

// A serial as a date of the proleptic Gregorian calendar and the seconds of its day.
struct Civil
{
    qint64 year;
    int month;
    int day;
    qint64 seconds;
};

Civil civil(double serial)
{
    qint64 days = 0;
    qint64 seconds = 0;
    split(serial, days, seconds);
    // Civil date from a day count (days since 1970-01-01).
    const qint64 z = days + kJulianDayOfEpoch - 2440588 + 719468;
    // Floor division into 400-year eras, also for negative z.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    qint64 year = yoe + era * 400;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so they move to the next
    // calendar year.
    if (month <= 2)
        ++year;
    return {year, month, day, seconds};
}

// "HH:mm:ss" of the seconds of a day.
char* putTime(char* p, qint64 seconds)
{
    p = putDigits(p, int(seconds / 3600), 2);
    *p++ = ':';
    p = putDigits(p, int(seconds / 60 % 60), 2);
    *p++ = ':';
    return putDigits(p, int(seconds % 60), 2);
}

// Whether the serial lies in the years 1 to 9999, where the German forms have four digits of year
// and are written directly. Others go through QDateTime.
bool hasFourDigitYear(double serial, Civil& c)
{
    // Bounds the serial before civil rounds it; a NaN or infinite serial fails the comparison and
    // also takes the QDateTime path.
    if (!(std::fabs(serial) < 3.0e6))
        return false;
    c = civil(serial);
    return c.year >= 1 && c.year <= 9999;
}

char* putGermanDate(char* p, const Civil& c)
{
    p = putDigits(p, c.day, 2);
    *p++ = '.';
    p = putDigits(p, c.month, 2);
    *p++ = '.';
    return putDigits(p, int(c.year), 4);
}
} // namespace

namespace DateSerial {
double fromDate(const QDate& date)
{
    // Day 0 is 30 December 1899 and 1 January 1900 is 2; earlier dates are negative.
    return double(date.toJulianDay() - kJulianDayOfEpoch);
}

double fromDateTime(const QDateTime& dateTime)
{
    const QTime t = dateTime.time();
    return fromDate(dateTime.date()) + double(t.msecsSinceStartOfDay()) / (kSecondsPerDay * 1000.0);
}

double fromEpochMilliseconds(qint64 milliseconds)
{
    // The remainder is forced into 0..999 so seconds round down before 1970 too: -1500 ms gives
    // remainder 500 and second -2.
    const qint64 remainder = ((milliseconds % 1000) + 1000) % 1000;
    const time_t seconds = time_t((milliseconds - remainder) / 1000);
    struct tm local
    {
    };
    // localtime_r answers null when it cannot convert the moment; the slower QDateTime conversion
    // then takes over.
    if (!localtime_r(&seconds, &local))
        return fromDateTime(QDateTime::fromMSecsSinceEpoch(milliseconds));
    const QDate day(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const qint64 secondOfDay = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return fromDate(day) + double(secondOfDay * 1000 + remainder) / (kSecondsPerDay * 1000.0);
}

QDateTime toDateTime(double serial)
{
    qint64 days = 0;
    qint64 seconds = 0;
    split(serial, days, seconds);
    return QDateTime(QDate::fromJulianDay(days + kJulianDayOfEpoch), QTime(0, 0).addSecs(int(seconds)));
}

void appendIso(QByteArray& out, double serial)
{
    char buffer[kIsoRoom];
    out.append(buffer, putIso(buffer, serial) - buffer);
}

char* putIso(char* p, double serial)
{
    // Writes at most 20 bytes (sign, four-digit year, -MM-DD, T, HH:mm:ss), within kIsoRoom.
    // Example: 1.5 gives 1899-12-31T12:00:00.
    const Civil c = civil(serial);
    qint64 year = c.year;
    if (year < 0) {
        *p++ = '-';
        year = -year;
    }
    p = putDigits(p, int(year % 10000), 4);
    *p++ = '-';
    p = putDigits(p, c.month, 2);
    *p++ = '-';
    p = putDigits(p, c.day, 2);
    *p++ = 'T';
    return putTime(p, c.seconds);
}

QString toIso(double serial)
{
    QByteArray out;
    appendIso(out, serial);
    return QString::fromLatin1(out);
}

QString toDisplayText(double serial)
{
    const QDateTime dt = toDateTime(serial);
    // A time exactly at midnight counts as no time of day, so the date is shown alone.
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
    return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

void appendDisplayText(QByteArray& out, double serial)
{
    Civil c{};
    if (!hasFourDigitYear(serial, c)) {
        out.append(toDisplayText(serial).toUtf8());
        return;
    }
    char buffer[24];
    char* p = putGermanDate(buffer, c);
    // Matches toDisplayText, leaving out the time when the rounded seconds are 0; at most 19 bytes
    // are written.
    if (c.seconds != 0) {
        *p++ = ' ';
        p = putTime(p, c.seconds);
    }
    out.append(buffer, p - buffer);
}

void appendDateText(QByteArray& out, double serial)
{
    Civil c{};
    if (!hasFourDigitYear(serial, c)) {
        out.append(toDateTime(serial).toString(QStringLiteral("dd.MM.yyyy")).toUtf8());
        return;
    }
    char buffer[16];
    out.append(buffer, putGermanDate(buffer, c) - buffer);
}

void appendTimeText(QByteArray& out, double serial)
{
    Civil c{};
    if (!hasFourDigitYear(serial, c)) {
        out.append(toDateTime(serial).toString(QStringLiteral("HH:mm:ss")).toUtf8());
        return;
    }
    char buffer[16];
    out.append(buffer, putTime(buffer, c.seconds) - buffer);
}

std::optional<double> parse(const QString& input)
{
    const QString text = input.trimmed();
    static const QRegularExpression german(
        QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.(\d{2}|\d{4})(?:[ ,]+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    // Fractional seconds are matched but not captured, so they are dropped.
    static const QRegularExpression iso(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?$)"));
    static const QRegularExpression timeOnly(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?$)"));

    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (auto m = german.match(text); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        year = m.captured(3).toInt();
        if (m.captured(3).size() == 2) // two-digit years: 00–29 are 2000–2029, the rest 19xx
            year += year < 30 ? 2000 : 1900;
        hour = m.captured(4).toInt();
        minute = m.captured(5).toInt();
        second = m.captured(6).toInt();
    } else if (auto m2 = iso.match(text); m2.hasMatch()) {
        year = m2.captured(1).toInt();
        month = m2.captured(2).toInt();
        day = m2.captured(3).toInt();
        hour = m2.captured(4).toInt();
        minute = m2.captured(5).toInt();
        second = m2.captured(6).toInt();
    } else if (auto m3 = timeOnly.match(text); m3.hasMatch()) {
        // A time alone is a fraction of day 0, e.g. 06:00 gives 0.25; QTime rejects values like
        // 24:00.
        const QTime t(m3.captured(1).toInt(), m3.captured(2).toInt(), m3.captured(3).toInt());
        if (!t.isValid())
            return std::nullopt;
        return double(t.msecsSinceStartOfDay()) / (kSecondsPerDay * 1000.0);
    } else {
        return std::nullopt;
    }
    // QDate and QTime reject values the patterns let through, e.g. 31.02.2004 or 25:00.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return fromDateTime(QDateTime(date, time));
}
} // namespace DateSerial
