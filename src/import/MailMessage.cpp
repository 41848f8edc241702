/*
 * Fills the field presets of an e-mail document and reads messages from raw text and mbox files.
 * Presets::value and Presets::set treat the preset list as a case-insensitive map kept in order,
 * and MailPresets uses them with MessageDate, which tries an RFC 822 date, then ISO 8601, then a
 * DateSerial text. MessageFile turns a parsed message into its document file's extension and bytes
 * by the save format. ReadMbox and ReadMboxMessageAt both hand readMboxMessages a file already
 * past a "From " line; it splits the file into messages and collects problem texts for the parts
 * it leaves out, while IsMboxFile and IsMessageFile only look at a file's start.
 */
#include "import/MailMessage.h"

#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/db/DateSerial.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

namespace {
// Gives the error texts below a tr() with the translation context "MailMessage".
struct MailMessageTr
{
    Q_DECLARE_TR_FUNCTIONS(MailMessage)
};

// Printed between header and body in the readable .txt and .htm files that MessageFile makes.
const QString kDottedLine = QStringLiteral(" . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . .");
} // namespace

namespace Presets {
// Linear search in which the first name matching without regard to case wins, so "name" finds a
// preset stored as "Name".
std::optional<QString> value(const TPresets& presets, const QString& field)
{
    for (const auto& [name, value] : presets)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

void set(TPresets& presets, const QString& field, const QString& value)
{
    // Only the first match is changed or removed, which is enough because a name appears once in
    // the presets.
    for (qsizetype i = 0; i < presets.size(); ++i) {
        if (presets[i].first.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        if (value.isEmpty())
            presets.removeAt(i);
        else
            presets[i].second = value;
        return;
    }
    // A new field goes to the end, keeping the order of the others; an empty value for a field not
    // present changes nothing.
    if (!value.isEmpty())
        presets.append({field, value});
}
} // namespace Presets

namespace MailMessage {

std::optional<QDateTime> ReadRfc822DateTime(const QString& text)
{
    // simplified() turns runs of whitespace, including folded header lines, into single spaces, so
    // the split below sees one space between parts.
    QString rest = text.simplified();
    // An optional day name followed by ",".
    if (const qsizetype comma = rest.indexOf(QLatin1Char(',')); comma >= 0) {
        const QString day = rest.left(comma).trimmed();
        for (QChar c : day)
            if (!c.isLetter())
                return std::nullopt;
        rest = rest.mid(comma + 1).trimmed();
    }
    const QStringList parts = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 4)
        return std::nullopt;
    // Accepts only 1 to maxLength ASCII digits and answers -1 otherwise, so signs, spaces or "1a"
    // are rejected rather than partly read.
    auto number = [](const QString& digits, int maxLength) -> int {
        if (digits.isEmpty() || digits.size() > maxLength)
            return -1;
        for (QChar c : digits)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return -1;
        return digits.toInt();
    };
    const int day = number(parts[0], 2);
    static const char* const months[]
        = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    int month = 0;
    // Only the first three letters are compared, so "Sep" and "September" both give 9.
    if (parts[1].size() >= 3)
        for (int m = 0; m < 12; ++m)
            if (parts[1].left(3).compare(QLatin1String(months[m]), Qt::CaseInsensitive) == 0)
                month = m + 1;
    int year = number(parts[2], 4);
    if (day < 1 || month == 0 || year < 0)
        return std::nullopt;
    // Years 0 to 50 become 2000 to 2050, and 51 to 999 get 1900 added (99 gives 1999, 104 gives
    // 2004); years from 1000 on stay as they are.
    if (year <= 50)
        year += 2000;
    else if (year < 1000)
        year += 1900;
    // hh:mm or hh:mm:ss
    const QStringList clock = parts[3].split(QLatin1Char(':'));
    if (clock.size() < 2 || clock.size() > 3)
        return std::nullopt;
    const int hour = number(clock[0], 2);
    const int minute = number(clock[1], 2);
    int second = clock.size() == 3 ? number(clock[2], 2) : 0;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60)
        return std::nullopt;
    // 60 is accepted for a leap second and then counted as 59, because QTime takes no second 60.
    second = std::min(second, 59); // a leap second
    // QDate rejects a day the month lacks, such as 31 Apr.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    int offsetMinutes = 0;
    // A numeric zone must be a sign and exactly four digits, with hours up to 23 and minutes up to
    // 59: "-0130" gives -90 minutes. A named zone is matched by its first three letters, and an
    // unknown name or a missing zone is taken as UTC.
    if (parts.size() > 4) {
        const QString& zone = parts[4];
        if (zone.startsWith(QLatin1Char('+')) || zone.startsWith(QLatin1Char('-'))) {
            const int value = zone.size() == 5 ? number(zone.mid(1), 4) : -1;
            if (value < 0 || value / 100 > 23 || value % 100 > 59)
                return std::nullopt;
            offsetMinutes = (value / 100) * 60 + value % 100;
            if (zone.startsWith(QLatin1Char('-')))
                offsetMinutes = -offsetMinutes;
        } else {
            static const struct
            {
                const char* name;
                int hours;
            } zones[] = {{"UT", 0}, {"GMT", 0}, {"EST", -5}, {"EDT", -4}, {"CST", -6}, {"CDT", -5}, {"MST", -7},
                {"MDT", -6}, {"PST", -8}, {"PDT", -7}, {"Z", 0}, {"A", -1}, {"M", -12}, {"N", 1}, {"Y", 12}};
            const QString name = zone.left(3);
            for (const auto& known : zones)
                if (name.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0)
                    offsetMinutes = known.hours * 60;
        }
    }
    // The clock time is read as UTC and the offset is taken off to get the instant: "Mon, 17 May
    // 2004 10:00:00 +0100" gives 09:00 UTC, which is then converted to local time.
    const QDateTime utc = QDateTime(date, QTime(hour, minute, second), QTimeZone::utc()).addSecs(-offsetMinutes * 60);
    return utc.toLocalTime();
}

QDateTime MessageDate(const QString& dateText)
{
    const QString text = dateText.trimmed();
    // An empty or unreadable date gives the current time instead of failing.
    if (text.isEmpty())
        return QDateTime::currentDateTime();
    if (const auto date = ReadRfc822DateTime(text))
        return *date;
    QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
    if (iso.isValid())
        return iso.toLocalTime();
    // As the last try, the first 40 characters are read as a date text by DateSerial.
    if (const auto serial = DateSerial::parse(text.left(40)))
        return DateSerial::toDateTime(*serial);
    return QDateTime::currentDateTime();
}

TPresets MailPresets(const TMailProperties& message, TPresets presets)
{
    // Each set removes the preset when the message's value is empty, so a message without a
    // subject also drops a "Name" preset the caller gave.
    Presets::set(presets, QStringLiteral("MailFrom"), message.Sender);
    Presets::set(presets, QStringLiteral("Name"), message.Subject);
    // Both dates get the same text: the message date made a DateSerial, then display text.
    const QString date = DateSerial::toDisplayText(DateSerial::fromDateTime(MessageDate(message.DateText)));
    Presets::set(presets, QStringLiteral("CreateDate"), date);
    Presets::set(presets, QStringLiteral("EditDate"), date);
    return presets;
}

TMessageFile MessageFile(
    const TMailProperties& message, const QByteArray& raw, int saveFormat, const QString& saveFormatExtension)
{
    // In format 0 a given extension such as "pdf" or ".PDF" becomes ".pdf". One that is too long
    // or holds other characters (".tar.gz") falls back to ".eml", and the contents stay the raw
    // bytes.
    if (saveFormat == 0) {
        // Only an extension: a dot and a few letters or digits.
        static const QRegularExpression extension(QStringLiteral("^\\.[A-Za-z0-9]{1,10}$"));
        const QString given = saveFormatExtension.startsWith(QLatin1Char('.')) ? saveFormatExtension
                                                                               : QLatin1Char('.') + saveFormatExtension;
        return {extension.match(given).hasMatch() ? given.toLower() : QStringLiteral(".eml"), raw};
    }
    // Every format other than 0 and 2 keeps the raw text as ".eml".
    if (saveFormat != 2)
        return {QStringLiteral(".eml"), raw};
    const QString type = message.ContentType.trimmed().toLower();
    // A message without a content type is taken as plain text.
    if (type.isEmpty() || type.startsWith(QLatin1String("text/plain")))
        return {QStringLiteral(".txt"),
            (message.HeaderText + kDottedLine + QLatin1String("\r\n") + message.BodyText).toUtf8()};
    // The header is escaped, and each CRLF gets a <br> so its lines stay apart in the page; an
    // HTML body is inserted unchanged, any other body is escaped inside <pre>.
    QString header = message.HeaderText.toHtmlEscaped();
    header.replace(QLatin1String("\r\n"), QLatin1String("<br>\r\n"));
    const bool html = type.startsWith(QLatin1String("text/html"));
    const QString page = QStringLiteral("<meta charset=\"utf-8\">\r\n<p><nobr><font face=\"Courier New\">\r\n") + header
        + kDottedLine + QLatin1String("\r\n</font></nobr></p>\r\n")
        + (html ? message.BodyText
                : QLatin1String("<pre>") + message.BodyText.toHtmlEscaped() + QLatin1String("</pre>\r\n"));
    return {QStringLiteral(".htm"), page.toUtf8()};
}

bool IsMboxFile(const QString& path)
{
    // The suffix decides when there is one; only files without a suffix are opened.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("mbox") || suffix == QLatin1String("mbx"))
        return true;
    if (!suffix.isEmpty())
        return false;
    QFile file;
    // openRegularFile answers a problem text, so its negation means the file was opened; a file
    // that cannot be opened is no mbox file.
    return !FileOperations::openRegularFile(file, path) && file.read(5) == "From ";
}

namespace {
// Reads the messages of an mbox file from just after a "From " line; with firstOnly only the first.
void readMboxMessages(QFile& file, const QString& path, const std::function<void(const TMboxMessage& message)>& each,
    QStringList& problems, bool firstOnly)
{
    // Counts every part, reported or not, so problem texts and the numbers handed to each match
    // the part's place in the file.
    int number = 1;
    QByteArray raw;
    bool tooLarge = false;
    bool previousEmpty = false;
    // Hands the collected part to each, or names it in problems when it grew too large or its
    // first line is no header line, then resets for the next part.
    auto finish = [&] {
        const qsizetype firstEnd = raw.indexOf('\n');
        const QByteArray first = raw.left(firstEnd < 0 ? raw.size() : firstEnd);
        if (tooLarge)
            problems << MailMessageTr::tr("Die Nachricht %1 in \"%2\" ist größer als %3 MB und wurde nicht importiert.")
                            .arg(number)
                            .arg(path)
                            .arg(kMaxMessageBytes / (1024 * 1024));
        else if (!IsHeaderLine(first.trimmed()))
            problems << MailMessageTr::tr(
                "Die Nachricht %1 in \"%2\" ist beschädigt (kein Nachrichtenkopf) und wurde nicht "
                "importiert.")
                            .arg(number)
                            .arg(path);
        else
            each({number, raw});
        raw.clear();
        tooLarge = false;
        ++number;
    };
    while (!file.atEnd()) {
        // Lines are read in pieces of at most 1 MiB, so a longer line is appended piece by piece.
        QByteArray line = file.readLine(1024 * 1024);
        if (line.isEmpty() && file.error() != QFileDevice::NoError)
            throw IoError(
                MailMessageTr::tr("Die Datei \"%1\" konnte nicht gelesen werden: %2").arg(path, file.errorString()));
        // A "From " line starts a new message only after an empty line, and that empty line stays
        // at the end of the previous part. With firstOnly, reading ends at the first such
        // separator.
        if (previousEmpty && line.startsWith("From ")) {
            finish();
            if (firstOnly)
                return;
            previousEmpty = false;
            continue;
        }
        const QByteArray bare = line.trimmed();
        // A line counts as empty only when it ends in a newline, so a whitespace piece of a long
        // line cut by the read limit does not.
        previousEmpty = bare.isEmpty() && line.endsWith('\n');
        // ">From ", ">>From " …: a quoted "From " line loses one ">".
        qsizetype quotes = 0;
        while (quotes < line.size() && line[quotes] == '>')
            ++quotes;
        if (quotes > 0 && line.mid(quotes, 5) == "From ")
            line.remove(0, 1);
        // Once a part has passed the limit, its remaining lines are read only to find the next
        // separator; raw was cleared so the part is not kept in memory.
        if (tooLarge)
            continue;
        if (raw.size() + line.size() > kMaxMessageBytes) {
            tooLarge = true;
            raw.clear();
            continue;
        }
        raw += line;
    }
    finish();
}
} // namespace

void ReadMbox(const QString& path, const std::function<void(const TMboxMessage& message)>& each, QStringList& problems)
{
    QFile file;
    if (const std::optional<QString> problem = FileOperations::openRegularFile(file, path))
        throw IoError(MailMessageTr::tr("Die Datei \"%1\" konnte nicht gelesen werden: %2").arg(path, *problem));
    // Reading the first line here leaves the file at the first message's header for
    // readMboxMessages.
    if (!file.readLine().startsWith("From "))
        throw IoError(MailMessageTr::tr("Die Datei \"%1\" ist keine Postfachdatei (mbox): Sie beginnt nicht mit einer "
                                        "\"From \"-Zeile.")
                          .arg(path));
    readMboxMessages(file, path, each, problems, false);
}

QByteArray ReadMboxMessageAt(const QString& path, qint64 offset)
{
    QFile file;
    if (const std::optional<QString> problem = FileOperations::openRegularFile(file, path))
        throw IoError(MailMessageTr::tr("Die Datei \"%1\" konnte nicht gelesen werden: %2").arg(path, *problem));
    // The offset must lie in the file and point at a "From " line; reading that line leaves the
    // file at the message's header.
    if (offset < 0 || offset >= file.size() || !file.seek(offset) || !file.readLine(1024).startsWith("From "))
        throw IoError(MailMessageTr::tr("In der Postfachdatei \"%1\" beginnt an der Stelle %2 keine Nachricht.")
                          .arg(path)
                          .arg(offset));
    QByteArray raw;
    QStringList problems;
    readMboxMessages(
        file, path, [&raw](const TMboxMessage& message) { raw = message.raw; }, problems, true);
    // A damaged or too large message is raised as an error instead of being answered empty.
    if (!problems.isEmpty())
        throw IoError(problems.join(QLatin1Char('\n')));
    return raw;
}

bool IsMessageFile(const QString& path)
{
    // The header, as far as it goes in the first bytes: header lines only, and at least one of
    // the fields every message has.
    static const QList<QByteArray> fields{"from", "date", "subject", "message-id", "received", "return-path"};
    QFile file;
    if (FileOperations::openRegularFile(file, path))
        return false;
    // Only the first 64 KiB are read, so a header that does not end within them makes the file no
    // message file.
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    if (lines.isEmpty() || !IsHeaderLine(lines.front().trimmed()))
        return false;
    bool named = false;
    // The last piece is left out because the read limit may have cut that line off.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.trimmed().isEmpty())
            return named; // the end of the header
        if (line.startsWith(' ') || line.startsWith('\t'))
            continue; // a folded line
        if (!IsHeaderLine(line.trimmed()))
            return false;
        // The field name is the text before the first colon, compared in lower case.
        named = named || fields.contains(line.left(line.indexOf(':')).trimmed().toLower());
    }
    return false;
}
} // namespace MailMessage
