/*
 * Checks DateSerial, which turns day serials into QDateTime, ISO and dd.MM.yyyy texts and back,
 * parses German and ISO input, and takes epoch milliseconds in local time. A day serial counts
 * days from 1899-12-30, and its fraction is the time of day. Each test compares DateSerial with a
 * value it must equal: fixed pairs, QDateTime's own formatting, or QDateTime's local-time
 * conversion.
 */
#include "platform/db/DateSerial.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(DateSerial, KnownDaysAndTimes)
{
    struct Case
    {
        QDateTime dateTime;
        double serial;
        const char* iso;
    };
    // Serial 0 is 1899-12-30 at midnight, so 1900-01-01 is 2.0. The fraction is the share of a
    // day: 0.5 is noon and 9.5/24 is 09:30. Days before the base are negative, as 1850-03-01 is at
    // -18201.
    const Case cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0, "1899-12-30T00:00:00"},
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 2.0, "1900-01-01T00:00:00"},
        {QDateTime(QDate(2000, 1, 1), QTime(12, 0)), 36526.5, "2000-01-01T12:00:00"},
        {QDateTime(QDate(2004, 5, 17), QTime(9, 30)), 38124.0 + 9.5 / 24, "2004-05-17T09:30:00"},
        {QDateTime(QDate(1850, 3, 1), QTime(0, 0)), -18201.0, "1850-03-01T00:00:00"},
    };
    // Each pair is checked in both directions and through the ISO text, so a conversion that is
    // right only one way fails.
    for (const Case& c : cases) {
        EXPECT_NEAR(DateSerial::fromDateTime(c.dateTime), c.serial, 1e-9) << c.iso;
        EXPECT_EQ(DateSerial::toDateTime(c.serial), c.dateTime) << c.iso;
        EXPECT_EQ(DateSerial::toIso(c.serial).toStdString(), c.iso);
    }
}

TEST(DateSerial, ParsesGermanAndIsoTextAndRefusesTheRest)
{
    const double may17 = DateSerial::fromDate(QDate(2004, 5, 17));
    EXPECT_EQ(DateSerial::parse(QStringLiteral("17.05.2004")), may17);
    EXPECT_EQ(DateSerial::parse(QStringLiteral("17.5.04")), may17);
    EXPECT_EQ(DateSerial::parse(QStringLiteral("2004-05-17")), may17);
    EXPECT_NEAR(*DateSerial::parse(QStringLiteral("17.05.2004 09:30")), may17 + 9.5 / 24, 1e-9);
    EXPECT_NEAR(*DateSerial::parse(QStringLiteral("2004-05-17T09:30:00")), may17 + 9.5 / 24, 1e-9);
    // Each of these gives no value at all: an unknown word, a day the month lacks, month 13, hour
    // 25 and empty text.
    for (const char* bad : {"morgen", "31.02.2004", "2004-13-01", "17.05.2004 25:00", ""})
        EXPECT_FALSE(DateSerial::parse(QString::fromUtf8(bad))) << bad;
}

TEST(DateSerial, DisplayTextLeavesOutMidnight)
{
    const double may17 = DateSerial::fromDate(QDate(2004, 5, 17));
    EXPECT_EQ(DateSerial::toDisplayText(may17), QStringLiteral("17.05.2004"));
    EXPECT_EQ(DateSerial::toDisplayText(may17 + 0.5), QStringLiteral("17.05.2004 12:00:00"));
}

TEST(DateSerial, AppendedTextsAreTheTextsOfTheDateAndTime)
{
    // Ordinary days, times close to midnight and rounding, leap days, the first and last four-digit
    // years, and serials beyond them, which take the slow way.
    const double serials[] = {0.0, 0.5, 38124.0 + 9.5 / 24, 38124.0 - 0.4 / 86400, 38124.0 + 86399.6 / 86400, 36585.0,
        -18201.25, -693593.0, -693594.0, 2958465.75, 2958466.0, 3.5e6, -1.0 / 86400};
    // 36585.0 is 2000-02-29, 59 days after 36526. The two serials 0.4 s before a midnight check
    // that the date text moves together with the time however the second is rounded.
    for (double serial : serials) {
        const QDateTime dateTime = DateSerial::toDateTime(serial);
        QByteArray display, date, time;
        DateSerial::appendDisplayText(display, serial);
        DateSerial::appendDateText(date, serial);
        DateSerial::appendTimeText(time, serial);
        EXPECT_EQ(display, DateSerial::toDisplayText(serial).toUtf8()) << serial;
        EXPECT_EQ(date, dateTime.toString(QStringLiteral("dd.MM.yyyy")).toUtf8()) << serial;
        EXPECT_EQ(time, dateTime.toString(QStringLiteral("HH:mm:ss")).toUtf8()) << serial;
    }
}

// The local time of a moment without QDateTime agrees with QDateTime's, across daylight saving
// changes, before 1970 and within a second.
TEST(DateSerial, EpochMillisecondsAreTakenInLocalTime)
{
    // TZ is saved, set and read again by tzset so that the C library and QDateTime both work in
    // Berlin time. The old value, or its absence, is put back at the end.
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // The 2024 moments lie on either side of Berlin's switch to and from summer time at 01:00 UTC.
    // The moments -1 and -999 fall in the second before the epoch.
    const qint64 moments[] = {
        0,
        -1,
        -999,
        -86'400'000LL * 365 * 10 - 1, // 1960
        QDateTime(QDate(2024, 3, 31), QTime(0, 59, 59, 999), Qt::UTC).toMSecsSinceEpoch(),
        QDateTime(QDate(2024, 3, 31), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch(),
        QDateTime(QDate(2024, 10, 27), QTime(0, 30), Qt::UTC).toMSecsSinceEpoch(),
        QDateTime(QDate(2024, 10, 27), QTime(1, 30, 0, 1), Qt::UTC).toMSecsSinceEpoch(),
        QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59, 500), Qt::UTC).toMSecsSinceEpoch(),
    };
    for (const qint64 moment : moments)
        EXPECT_NEAR(DateSerial::fromEpochMilliseconds(moment),
            DateSerial::fromDateTime(QDateTime::fromMSecsSinceEpoch(moment)), 1e-9)
            << moment;
    if (before.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    tzset();
}
