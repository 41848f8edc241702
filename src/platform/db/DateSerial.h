#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// Dates and times are stored as day numbers counted from 30 December 1899; the fraction is the
// time of day. Whole-day conditions ("CREATEDATE >= 38000") therefore work on stored values.
namespace DateSerial {
double fromDateTime(const QDateTime& dateTime);
double fromDate(const QDate& date);
// A moment in milliseconds since 1970 UTC, in this machine's local time, as fromDateTime of its
// local QDateTime gives it, without that conversion's look at the time zone file on every call.
double fromEpochMilliseconds(qint64 milliseconds);
QDateTime toDateTime(double serial);
// "2004-05-17T09:30:00", written without going through QDateTime (fast path for exports).
void appendIso(QByteArray& out, double serial);
// The same written at out, which has room for kIsoRoom bytes; answers the end of what was written.
constexpr int kIsoRoom = 24;
char* putIso(char* out, double serial);
QString toIso(double serial);
// "17.05.2004 09:30:00"; without the time when the value has no time of day.
QString toDisplayText(double serial);
// The same texts appended as UTF-8, without going through QDateTime for the years 1 to 9999:
// toDisplayText, the date alone ("17.05.2004") and the time alone ("09:30:00").
void appendDisplayText(QByteArray& out, double serial);
void appendDateText(QByteArray& out, double serial);
void appendTimeText(QByteArray& out, double serial);
// Reads German ("17.05.2004", "17.05.2004 09:30[:00]", "17.05.04") and ISO 8601 forms.
std::optional<double> parse(const QString& text);
} // namespace DateSerial
