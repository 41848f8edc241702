#pragma once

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

// What the import reads from a mail message.
struct TMailProperties
{
    QString Sender; // "From"
    QString Recipient; // "To", else "Newsgroups", else "<Mailbox-Besitzer>"
    QString Subject;
    QString MailProgram; // the program the message came from
    QString Mailer; // "X-Mailer", else "<unbekannt>"
    QString ContentType;
    QString DateText; // "Date"
    QString MimeVersion;
    QString HeaderText; // the header lines, each followed by CR LF
    QString BodyText; // the lines after the first empty line, each preceded by CR LF
};

namespace MailMessage {
// The largest message the import reads whole (the header of a larger file is still read).
inline constexpr qint64 kMaxMessageBytes = 64 * 1024 * 1024;

// Splits a raw message into header and body. Folded header lines are joined; the values of From,
// To, Newsgroups and Subject have their encoded words decoded and control characters replaced by
// blanks. Bytes that are not UTF-8 are read as Windows-1252. Never fails: a message without
// header lines gives empty values.
TMailProperties ParseMessage(const QByteArray& raw, const QString& mailProgram);

// The MIME encoded words of a header value ("=?charset?Q?…?=" and "=?charset?B?…?=") decoded in
// any character set the platform knows; blanks between two encoded words are dropped. An encoded
// word in an unknown character set or with damaged contents stays as it is.
QString DecodeEncodedWords(const QString& text);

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
// Whether a file looks like an mbox file: the extension ".mbox" or ".mbx", or no extension and
// a first line beginning with "From ".
bool IsMboxFile(const QString& path);
} // namespace MailMessage
