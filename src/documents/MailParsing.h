#pragma once

#include <QByteArray>
#include <QString>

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

// Reading raw mail messages (RFC 822 and MIME): the import's header values and the full-text
// index's text of a message alike.
namespace MailMessage {
// The largest message read whole (the header of a larger file is still read).
inline constexpr qint64 kMaxMessageBytes = 64 * 1024 * 1024;

// Splits a raw message into header and body. Folded header lines are joined (each field read up
// to 64 KiB, the rest cut, as each line of the header text); the values of From,
// To, Newsgroups and Subject have their encoded words decoded and control characters replaced by
// blanks. Bytes that are not UTF-8 are read as Windows-1252. Never fails: a message without
// header lines gives empty values.
TMailProperties ParseMessage(const QByteArray& raw, const QString& mailProgram);

// The MIME encoded words of a header value ("=?charset?Q?…?=" and "=?charset?B?…?=") decoded in
// any character set the platform knows; blanks between two encoded words are dropped. An encoded
// word in an unknown character set or with damaged contents stays as it is.
QString DecodeEncodedWords(const QString& text);

// The readable text of a message: sender, recipient and subject, the text parts decoded (transfer
// encoding and character set; HTML reduced to its text) and the names of the attachments, of
// messages inside the message too. Parts are separated by line breaks. With maxCharacters, the
// text stops about there: no more of the message is decoded than that needs. A header field is
// read up to 64 KiB, the rest of it cut. Never fails.
QString MessageText(const QByteArray& raw, qsizetype maxCharacters = 0);

// Whether a line of bytes is a header field: a name of visible ASCII characters and a colon.
bool IsHeaderLine(const QByteArray& line);
} // namespace MailMessage
