#pragma once

#include "documents/MailParsing.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Field values given to a new catalogue entry: field name and value, in order. A name appears once
// (compared without regard to letter case).
using TPresets = QList<QPair<QString, QString>>;

namespace Presets {
// The value of the field, or nullopt when the presets hold none.
std::optional<QString> value(const TPresets& presets, const QString& field);
// Sets the value (replacing one of the same name); an empty value removes the field.
void set(TPresets& presets, const QString& field, const QString& value);
} // namespace Presets

namespace MailMessage {
// A date-time of RFC 822 ("Mon, 17 May 2004 10:00:00 +0100"), converted to local time; nothing
// when the text is no such date.
std::optional<QDateTime> ReadRfc822DateTime(const QString& text);
// The message's date: RFC 822, else an ISO 8601 or local date text, else the current time.
QDateTime MessageDate(const QString& dateText);

// The message's values added to the presets: "MailFrom" the sender, "Name" the subject,
// "CreateDate" and "EditDate" the message's date (as the archive reads dates). An empty value
// removes the preset.
TPresets MailPresets(const TMailProperties& message, TPresets presets);

// The document file of a message by the save format: 0 the raw text with the extension given
// (".eml" when it is no extension), 1 the raw text as ".eml", 2 a readable text: ".txt" for
// plain-text messages, ".htm" otherwise (the header escaped, and the body too unless it is HTML).
struct TMessageFile
{
    QString extension;
    QByteArray contents;
};
TMessageFile MessageFile(
    const TMailProperties& message, const QByteArray& raw, int saveFormat, const QString& saveFormatExtension);

// The messages of an mbox file, one after the other: a line "From " at the start or after an empty
// line starts a message; ">From " lines lose their first ">". A part that is no message (its first
// line is no header line) or is larger than kMaxMessageBytes is left out and named in a problem
// text. Raises IoError when the file cannot be read or does not begin with a "From " line.
struct TMboxMessage
{
    int number = 0; // 1-based
    QByteArray raw;
};
void ReadMbox(const QString& path, const std::function<void(const TMboxMessage& message)>& each, QStringList& problems);
// The message that begins at the offset of an mbox file (at its "From " line), as a mail program
// names a message by its file and place. Raises IoError when no message begins there or it cannot
// be read.
QByteArray ReadMboxMessageAt(const QString& path, qint64 offset);
// Whether a file holds one message: its first bytes are a header (header lines up to an empty
// line) with a sender, date, subject, message id or delivery field.
bool IsMessageFile(const QString& path);
// Whether a file looks like an mbox file: the extension ".mbox" or ".mbx", or no extension and
// a first line beginning with "From ".
bool IsMboxFile(const QString& path);
} // namespace MailMessage
