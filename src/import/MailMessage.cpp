#include "import/MailMessage.h"

#include "platform/Errors.h"
#include "platform/TextCodec.h"
#include "platform/db/DateSerial.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringView>
#include <QTimeZone>

namespace {
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(MailMessage)
};

// An encoded word is at most 75 characters long; damaged ones are given up after this many.
constexpr qsizetype kMaxEncodedWord = 256;
constexpr qsizetype kMaxCharsetName = 64;

QString withoutControls(QString text)
{
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return text;
}

int hexValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

// The bytes of the encoded text; nothing when it is damaged.
std::optional<QByteArray> decodeWordBytes(QChar encoding, QStringView encoded)
{
    QByteArray bytes;
    if (encoding == QLatin1Char('b') || encoding == QLatin1Char('B')) {
        for (QChar c : encoded)
            if (c.unicode() > 127)
                return std::nullopt;
        const auto result = QByteArray::fromBase64Encoding(
            encoded.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
        if (!result)
            return std::nullopt;
        return *result;
    }
    if (encoding != QLatin1Char('q') && encoding != QLatin1Char('Q'))
        return std::nullopt;
    bytes.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const QChar c = encoded[i];
        if (c == QLatin1Char('_')) {
            bytes.append(' ');
        } else if (c == QLatin1Char('=')) {
            if (i + 2 >= encoded.size())
                return std::nullopt;
            const int high = hexValue(encoded[i + 1]);
            const int low = hexValue(encoded[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            bytes.append(char(high * 16 + low));
            i += 2;
        } else if (c.unicode() > 127) {
            return std::nullopt;
        } else {
            bytes.append(char(c.unicode()));
        }
    }
    return bytes;
}

struct HeaderField
{
    QString name;
    QString value;
};

// The value of the first header field of that name, or an empty text.
QString headerValue(const QList<HeaderField>& fields, const char* name)
{
    for (const HeaderField& field : fields)
        if (field.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return field.value;
    return {};
}

// The charset parameter of a content type ("text/plain; charset=utf-8"), lower case.
QByteArray charsetOf(const QString& contentType)
{
    const qsizetype at = contentType.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    QString value = contentType.mid(at + 8).trimmed();
    if (value.startsWith(QLatin1Char('"'))) {
        const qsizetype end = value.indexOf(QLatin1Char('"'), 1);
        value = value.mid(1, end < 0 ? -1 : end - 1);
    } else {
        const qsizetype end = value.indexOf(QLatin1Char(';'));
        if (end >= 0)
            value.truncate(end);
    }
    return value.trimmed().toLatin1().toLower();
}

QString decodeBody(const QByteArray& bytes, const QByteArray& charset)
{
    if (!charset.isEmpty())
        if (const auto text = TextCodec::decodeCharset(bytes, charset))
            return *text;
    return TextCodec::decodeUtf8OrWindows1252(bytes);
}

// The lines of a text (LF, CR LF or CR), without their ends.
QList<QByteArray> splitLines(const QByteArray& raw)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = raw.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = raw[i];
        if (c == '\n' || c == '\r') {
            lines.append(raw.mid(start, i - start));
            if (c == '\r' && i + 1 < size && raw[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < size)
        lines.append(raw.mid(start));
    return lines;
}

bool isHeaderLine(const QByteArray& line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c <= 32 || c >= 127)
            return false;
    }
    return true;
}

const QString kDottedLine = QStringLiteral(" . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . .");
} // namespace

namespace Presets {
std::optional<QString> value(const TPresets& presets, const QString& field)
{
    for (const auto& [name, value] : presets)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

void set(TPresets& presets, const QString& field, const QString& value)
{
    for (qsizetype i = 0; i < presets.size(); ++i) {
        if (presets[i].first.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        if (value.isEmpty())
            presets.removeAt(i);
        else
            presets[i].second = value;
        return;
    }
    if (!value.isEmpty())
        presets.append({field, value});
}
} // namespace Presets

namespace MailMessage {

QString DecodeEncodedWords(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    bool lastWasWord = false;
    const qsizetype size = text.size();
    while (pos < size) {
        const qsizetype start = text.indexOf(QLatin1String("=?"), pos);
        if (start < 0)
            break;
        // =?charset?X?encoded?=
        const qsizetype charsetStart = start + 2;
        const QStringView window = QStringView(text).mid(charsetStart, kMaxCharsetName);
        const qsizetype charsetLength = window.indexOf(QLatin1Char('?'));
        const qsizetype encodingAt = charsetStart + charsetLength + 1;
        bool decoded = false;
        qsizetype end = -1;
        if (charsetLength > 0 && encodingAt + 1 < size && text[encodingAt + 1] == QLatin1Char('?')) {
            const qsizetype encodedStart = encodingAt + 2;
            const qsizetype closing = QStringView(text).mid(encodedStart, kMaxEncodedWord).indexOf(QLatin1String("?="));
            if (closing >= 0) {
                end = encodedStart + closing + 2;
                QString charset = text.mid(charsetStart, charsetLength);
                if (const qsizetype language = charset.indexOf(QLatin1Char('*')); language >= 0)
                    charset.truncate(language); // RFC 2231 language suffix
                const auto bytes = decodeWordBytes(text[encodingAt], QStringView(text).mid(encodedStart, closing));
                if (bytes && !charset.contains(QLatin1Char(' '))) {
                    if (const auto word = TextCodec::decodeCharset(*bytes, charset.toLatin1())) {
                        const QStringView between = QStringView(text).mid(pos, start - pos);
                        if (!(lastWasWord && between.trimmed().isEmpty()))
                            out += between;
                        out += *word;
                        decoded = true;
                    }
                }
            }
        }
        if (decoded) {
            pos = end;
            lastWasWord = true;
        } else {
            // Not an encoded word: "=?" stays as text and the search goes on after it.
            out += QStringView(text).mid(pos, start + 2 - pos);
            pos = start + 2;
            lastWasWord = false;
        }
    }
    out += QStringView(text).mid(pos);
    return out;
}

TMailProperties ParseMessage(const QByteArray& raw, const QString& mailProgram)
{
    TMailProperties message;
    message.MailProgram = mailProgram;
    const QList<QByteArray> lines = splitLines(raw);
    qsizetype index = 0;
    // The envelope line of an mbox message is no header line.
    if (!lines.isEmpty() && lines.front().startsWith("From "))
        index = 1;
    QList<HeaderField> fields;
    QString header;
    QString current;
    auto finishField = [&] {
        if (current.isEmpty())
            return;
        const qsizetype colon = current.indexOf(QLatin1Char(':'));
        if (colon > 0)
            fields.append({current.left(colon).trimmed(), current.mid(colon + 1).trimmed()});
        current.clear();
    };
    for (; index < lines.size(); ++index) {
        const QByteArray& line = lines[index];
        if (line.isEmpty()) {
            ++index;
            break;
        }
        const QString text = TextCodec::decodeUtf8OrWindows1252(line);
        header += text + QLatin1String("\r\n");
        if ((line[0] == ' ' || line[0] == '\t') && !current.isEmpty()) {
            current += text; // a folded line continues the field before it
        } else {
            finishField();
            if (isHeaderLine(line))
                current = text;
        }
    }
    finishField();
    message.HeaderText = header;

    message.ContentType = withoutControls(headerValue(fields, "Content-Type"));
    const QByteArray charset = charsetOf(message.ContentType);
    QString body;
    for (; index < lines.size(); ++index)
        body += QLatin1String("\r\n") + decodeBody(lines[index], charset);
    message.BodyText = body;

    auto decoded = [&](const char* name) -> QString {
        return withoutControls(DecodeEncodedWords(headerValue(fields, name))).trimmed();
    };
    message.Sender = decoded("From");
    message.Recipient = decoded("To");
    if (message.Recipient.isEmpty())
        message.Recipient = decoded("Newsgroups");
    if (message.Recipient.isEmpty())
        message.Recipient = QLatin1Char('<') + Text::tr("Mailbox-Besitzer") + QLatin1Char('>');
    message.Subject = decoded("Subject");
    message.Mailer = withoutControls(headerValue(fields, "X-Mailer"));
    if (message.Mailer.isEmpty())
        message.Mailer = QLatin1Char('<') + Text::tr("unbekannt") + QLatin1Char('>');
    message.DateText = withoutControls(headerValue(fields, "Date"));
    message.MimeVersion = withoutControls(headerValue(fields, "MIME-Version"));
    return message;
}

std::optional<QDateTime> ReadRfc822DateTime(const QString& text)
{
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
    if (parts[1].size() >= 3)
        for (int m = 0; m < 12; ++m)
            if (parts[1].left(3).compare(QLatin1String(months[m]), Qt::CaseInsensitive) == 0)
                month = m + 1;
    int year = number(parts[2], 4);
    if (day < 1 || month == 0 || year < 0)
        return std::nullopt;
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
    second = std::min(second, 59); // a leap second
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    int offsetMinutes = 0;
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
    const QDateTime utc = QDateTime(date, QTime(hour, minute, second), QTimeZone::utc()).addSecs(-offsetMinutes * 60);
    return utc.toLocalTime();
}

QDateTime MessageDate(const QString& dateText)
{
    const QString text = dateText.trimmed();
    if (text.isEmpty())
        return QDateTime::currentDateTime();
    if (const auto date = ReadRfc822DateTime(text))
        return *date;
    QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
    if (iso.isValid())
        return iso.toLocalTime();
    if (const auto serial = DateSerial::parse(text.left(40)))
        return DateSerial::toDateTime(*serial);
    return QDateTime::currentDateTime();
}

TPresets MailPresets(const TMailProperties& message, TPresets presets)
{
    Presets::set(presets, QStringLiteral("MailFrom"), message.Sender);
    Presets::set(presets, QStringLiteral("Name"), message.Subject);
    const QString date = DateSerial::toDisplayText(DateSerial::fromDateTime(MessageDate(message.DateText)));
    Presets::set(presets, QStringLiteral("CreateDate"), date);
    Presets::set(presets, QStringLiteral("EditDate"), date);
    return presets;
}

TMessageFile MessageFile(
    const TMailProperties& message, const QByteArray& raw, int saveFormat, const QString& saveFormatExtension)
{
    if (saveFormat == 0) {
        // Only an extension: a dot and a few letters or digits.
        static const QRegularExpression extension(QStringLiteral("^\\.[A-Za-z0-9]{1,10}$"));
        const QString given = saveFormatExtension.startsWith(QLatin1Char('.')) ? saveFormatExtension
                                                                               : QLatin1Char('.') + saveFormatExtension;
        return {extension.match(given).hasMatch() ? given.toLower() : QStringLiteral(".eml"), raw};
    }
    if (saveFormat != 2)
        return {QStringLiteral(".eml"), raw};
    const QString type = message.ContentType.trimmed().toLower();
    if (type.isEmpty() || type.startsWith(QLatin1String("text/plain")))
        return {QStringLiteral(".txt"),
            (message.HeaderText + kDottedLine + QLatin1String("\r\n") + message.BodyText).toUtf8()};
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
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("mbox") || suffix == QLatin1String("mbx"))
        return true;
    if (!suffix.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "From ";
}

void ReadMbox(const QString& path, const std::function<void(const TMboxMessage& message)>& each, QStringList& problems)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(Text::tr("Die Datei \"%1\" konnte nicht gelesen werden: %2").arg(path, file.errorString()));
    QByteArray line = file.readLine();
    if (!line.startsWith("From "))
        throw IoError(Text::tr("Die Datei \"%1\" ist keine Postfachdatei (mbox): Sie beginnt nicht mit einer "
                               "\"From \"-Zeile.")
                          .arg(path));
    int number = 1;
    QByteArray raw;
    bool tooLarge = false;
    bool previousEmpty = false;
    auto finish = [&] {
        const qsizetype firstEnd = raw.indexOf('\n');
        const QByteArray first = raw.left(firstEnd < 0 ? raw.size() : firstEnd);
        if (tooLarge)
            problems << Text::tr("Die Nachricht %1 in \"%2\" ist größer als %3 MB und wurde nicht importiert.")
                            .arg(number)
                            .arg(path)
                            .arg(kMaxMessageBytes / (1024 * 1024));
        else if (!isHeaderLine(first.trimmed()))
            problems << Text::tr("Die Nachricht %1 in \"%2\" ist beschädigt (kein Nachrichtenkopf) und wurde nicht "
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
        line = file.readLine(1024 * 1024);
        if (line.isEmpty() && file.error() != QFileDevice::NoError)
            throw IoError(Text::tr("Die Datei \"%1\" konnte nicht gelesen werden: %2").arg(path, file.errorString()));
        if (previousEmpty && line.startsWith("From ")) {
            finish();
            previousEmpty = false;
            continue;
        }
        const QByteArray bare = line.trimmed();
        previousEmpty = bare.isEmpty() && line.endsWith('\n');
        // ">From ", ">>From " …: a quoted "From " line loses one ">".
        qsizetype quotes = 0;
        while (quotes < line.size() && line[quotes] == '>')
            ++quotes;
        if (quotes > 0 && line.mid(quotes, 5) == "From ")
            line.remove(0, 1);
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
} // namespace MailMessage
