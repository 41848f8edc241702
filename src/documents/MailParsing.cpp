#include "documents/MailParsing.h"

#include "documents/TextConversion.h"
#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <optional>

namespace {
struct MailParsingTr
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

// The lines of a text (LF, CR LF or CR), without their ends; they refer to the text, which is not
// copied.
using Lines = QList<QByteArrayView>;
Lines splitLines(const QByteArray& raw)
{
    Lines lines;
    qsizetype start = 0;
    const qsizetype size = raw.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = raw[i];
        if (c == '\n' || c == '\r') {
            lines.append(QByteArrayView(raw).sliced(start, i - start));
            if (c == '\r' && i + 1 < size && raw[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < size)
        lines.append(QByteArrayView(raw).sliced(start));
    return lines;
}

bool isHeaderLine(QByteArrayView line)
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

// A header field (its folded lines joined) is read up to this many bytes, the header text up to
// this many bytes of each line: the rest is cut, so that a hostile line of many megabytes costs
// no more, and the body after it is still read.
constexpr qsizetype kMaxHeaderField = 64 * 1024;

// The header fields of an entity from its first line up to the first empty line (or end); index
// is left on the first line of the body. The header text gets each line followed by CR LF.
QList<HeaderField> readHeader(const Lines& lines, qsizetype& index, qsizetype end, QString* header)
{
    QList<HeaderField> fields;
    QString current;
    qsizetype currentBytes = 0;
    auto finishField = [&] {
        if (current.isEmpty())
            return;
        const qsizetype colon = current.indexOf(QLatin1Char(':'));
        if (colon > 0)
            fields.append({current.left(colon).trimmed(), current.mid(colon + 1).trimmed()});
        current.clear();
    };
    for (; index < end; ++index) {
        const QByteArrayView line = lines[index];
        if (line.isEmpty()) {
            ++index;
            break;
        }
        const QString lineText
            = TextCodec::decodeUtf8OrWindows1252(line.first(std::min(line.size(), kMaxHeaderField)).toByteArray());
        if (header)
            *header += lineText + QLatin1String("\r\n");
        const bool folded = (line[0] == ' ' || line[0] == '\t') && !current.isEmpty();
        if (!folded)
            currentBytes = 0;
        const QString text = lineText.left(std::max<qsizetype>(0, kMaxHeaderField - currentBytes));
        currentBytes += line.size();
        if (folded) {
            current += text; // a folded line continues the field before it
        } else {
            finishField();
            if (isHeaderLine(line))
                current = text;
        }
    }
    finishField();
    return fields;
}

// --- the text of a MIME message

// Messages inside messages and parts inside parts are followed this deep.
constexpr int kMaxDepth = 16;

// The parameters of a header value ("text/plain; charset=\"utf-8\"; name=a.txt"), names in
// lower case, in order.
QList<QPair<QString, QString>> parameters(const QString& value)
{
    QList<QPair<QString, QString>> found;
    qsizetype i = value.indexOf(QLatin1Char(';'));
    const qsizetype size = value.size();
    while (i >= 0 && i < size) {
        ++i; // the ";"
        // Looked for only up to the next ";", so that a long value is read once.
        const qsizetype semicolon = value.indexOf(QLatin1Char(';'), i);
        const qsizetype at
            = QStringView(value).mid(i, semicolon < 0 ? size - i : semicolon - i).indexOf(QLatin1Char('='));
        if (at < 0) {
            i = semicolon;
            continue;
        }
        const qsizetype equals = i + at;
        const QString name = value.mid(i, equals - i).trimmed().toLower();
        i = equals + 1;
        while (i < size && value[i].isSpace())
            ++i;
        QString text;
        if (i < size && value[i] == QLatin1Char('"')) {
            for (++i; i < size && value[i] != QLatin1Char('"'); ++i) {
                if (value[i] == QLatin1Char('\\') && i + 1 < size)
                    ++i;
                text += value[i];
            }
            i = value.indexOf(QLatin1Char(';'), i);
        } else {
            const qsizetype next = value.indexOf(QLatin1Char(';'), i);
            text = value.mid(i, next < 0 ? -1 : next - i).trimmed();
            i = next;
        }
        found.append({name, text});
    }
    return found;
}

// An extended parameter value of RFC 2231 ("utf-8'de'Gr%C3%BC%C3%9Fe.pdf"); with charset false the
// value is a continuation without the charset part.
QString decodeExtendedValue(const QString& value, QByteArray& charset, bool first)
{
    QString encoded = value;
    if (first) {
        const QStringList parts = value.split(QLatin1Char('\''));
        if (parts.size() >= 3) {
            charset = parts[0].toLatin1();
            encoded = parts.mid(2).join(QLatin1Char('\''));
        }
    }
    const QByteArray bytes = QByteArray::fromPercentEncoding(encoded.toLatin1());
    if (!charset.isEmpty())
        if (const auto text = TextCodec::decodeCharset(bytes, charset))
            return *text;
    return TextCodec::decodeUtf8OrWindows1252(bytes);
}

// The value of a parameter, with its encoded words or RFC 2231 encoding and continuations decoded.
QString parameterOf(const QString& headerValue, const QString& name)
{
    const auto found = parameters(headerValue);
    for (const auto& [key, value] : found)
        if (key == name)
            return MailMessage::DecodeEncodedWords(value);
    QByteArray charset;
    for (const auto& [key, value] : found)
        if (key == name + QLatin1Char('*'))
            return decodeExtendedValue(value, charset, true);
    QString joined;
    for (int n = 0;; ++n) {
        const QString plain = name + QLatin1Char('*') + QString::number(n);
        const auto part = std::find_if(found.cbegin(), found.cend(),
            [&](const auto& p) { return p.first == plain || p.first == plain + QLatin1Char('*'); });
        if (part == found.cend())
            break;
        joined += part->first.endsWith(QLatin1Char('*')) ? decodeExtendedValue(part->second, charset, n == 0)
                                                         : part->second;
    }
    return joined;
}

QByteArray decodeQuotedPrintable(const QByteArray& bytes)
{
    QByteArray decoded;
    decoded.reserve(bytes.size());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '=') {
            decoded.append(c);
            continue;
        }
        if (i + 1 < size && bytes[i + 1] == '\n') { // a soft line break
            ++i;
            continue;
        }
        const int high = i + 2 < size ? hexValue(QLatin1Char(bytes[i + 1])) : -1;
        const int low = i + 2 < size ? hexValue(QLatin1Char(bytes[i + 2])) : -1;
        if (high < 0 || low < 0) {
            decoded.append(c);
            continue;
        }
        decoded.append(char(high * 16 + low));
        i += 2;
    }
    return decoded;
}

QString htmlPartText(const QString& html)
{
    QString text = html;
    for (const char* tag : {"head", "style", "script"})
        text = RemoveTagBlocks(text, QLatin1String(tag));
    return HtmlToText(text, true);
}

// The texts of a message, up to a number of characters (0: all).
struct MessageTexts
{
    QStringList parts;
    qsizetype characters = 0;
    qsizetype max = 0;
    bool full() const { return max > 0 && characters >= max; }
    // Characters still wanted; 0 for no limit.
    qsizetype room() const { return max > 0 ? std::max<qsizetype>(1, max - characters) : 0; }
    void add(QString text)
    {
        characters += text.size() + 1;
        parts << std::move(text);
    }
};

// One MIME entity of the lines from begin to end: its text appended to out.
void collectText(const Lines& lines, qsizetype begin, qsizetype end, int depth, bool message, MessageTexts& out)
{
    if (out.full())
        return;
    qsizetype index = begin;
    if (message && index < end && lines[index].startsWith("From "))
        ++index; // an mbox envelope line
    const QList<HeaderField> fields = readHeader(lines, index, end, nullptr);
    if (message)
        for (const char* name : {"From", "To", "Subject"})
            if (const QString value = headerValue(fields, name); !value.isEmpty())
                out.add(withoutControls(MailMessage::DecodeEncodedWords(value)));
    const QString contentType = headerValue(fields, "Content-Type");
    QString type = contentType.left(contentType.indexOf(QLatin1Char(';'))).trimmed().toLower();
    if (type.isEmpty())
        type = QStringLiteral("text/plain");
    if (type.startsWith(QLatin1String("multipart/"))) {
        const QByteArray boundary = "--" + parameterOf(contentType, QStringLiteral("boundary")).toUtf8();
        if (boundary.size() <= 2 || depth >= kMaxDepth)
            return;
        qsizetype partStart = -1;
        for (qsizetype i = index; i < end; ++i) {
            const QByteArrayView line = lines[i];
            if (!line.startsWith(boundary))
                continue;
            const QByteArrayView rest = line.sliced(boundary.size()).trimmed();
            if (!rest.isEmpty() && rest != "--")
                continue;
            if (partStart >= 0)
                collectText(lines, partStart, i, depth + 1, false, out);
            if (rest == "--")
                return;
            partStart = i + 1;
        }
        if (partStart >= 0)
            collectText(lines, partStart, end, depth + 1, false, out);
        return;
    }
    if (type == QLatin1String("message/rfc822")) {
        if (depth < kMaxDepth)
            collectText(lines, index, end, depth + 1, true, out);
        return;
    }
    const QString disposition = headerValue(fields, "Content-Disposition");
    QString name = parameterOf(disposition, QStringLiteral("filename"));
    if (name.isEmpty())
        name = parameterOf(contentType, QStringLiteral("name"));
    const bool attachment = disposition.trimmed().startsWith(QLatin1String("attachment"), Qt::CaseInsensitive);
    if (!name.isEmpty() && (attachment || !type.startsWith(QLatin1String("text/")))) {
        out.add(withoutControls(name));
        return;
    }
    if (!type.startsWith(QLatin1String("text/")))
        return;
    // With a limit, the bytes that can give the characters still wanted (a character takes at most
    // four bytes, base64 and HTML need more), and a few to end a word.
    const qsizetype maxBytes = out.max > 0 ? 16 * out.room() + 1024 : -1;
    QByteArray body;
    for (qsizetype i = index; i < end && (maxBytes < 0 || body.size() < maxBytes); ++i)
        body.append(lines[i]).append('\n');
    if (maxBytes >= 0 && body.size() > maxBytes)
        body.truncate(maxBytes);
    const QString encoding = headerValue(fields, "Content-Transfer-Encoding").trimmed().toLower();
    if (encoding == QLatin1String("base64"))
        body = QByteArray::fromBase64(body);
    else if (encoding == QLatin1String("quoted-printable"))
        body = decodeQuotedPrintable(body);
    const QString text = decodeBody(body, charsetOf(contentType));
    out.add(type == QLatin1String("text/html") ? htmlPartText(text) : text);
}
} // namespace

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
    const Lines lines = splitLines(raw);
    qsizetype index = 0;
    // The envelope line of an mbox message is no header line.
    if (!lines.isEmpty() && lines.front().startsWith("From "))
        index = 1;
    const QList<HeaderField> fields = readHeader(lines, index, lines.size(), &message.HeaderText);

    message.ContentType = withoutControls(headerValue(fields, "Content-Type"));
    const QByteArray charset = charsetOf(message.ContentType);
    QString body;
    for (; index < lines.size(); ++index)
        body += QLatin1String("\r\n") + decodeBody(lines[index].toByteArray(), charset);
    message.BodyText = body;

    auto decoded = [&](const char* name) -> QString {
        return withoutControls(DecodeEncodedWords(headerValue(fields, name))).trimmed();
    };
    message.Sender = decoded("From");
    message.Recipient = decoded("To");
    if (message.Recipient.isEmpty())
        message.Recipient = decoded("Newsgroups");
    if (message.Recipient.isEmpty())
        message.Recipient = QLatin1Char('<') + MailParsingTr::tr("Mailbox-Besitzer") + QLatin1Char('>');
    message.Subject = decoded("Subject");
    message.Mailer = withoutControls(headerValue(fields, "X-Mailer"));
    if (message.Mailer.isEmpty())
        message.Mailer = QLatin1Char('<') + MailParsingTr::tr("unbekannt") + QLatin1Char('>');
    message.DateText = withoutControls(headerValue(fields, "Date"));
    message.MimeVersion = withoutControls(headerValue(fields, "MIME-Version"));
    return message;
}

QString MessageText(const QByteArray& raw, qsizetype maxCharacters)
{
    const Lines lines = splitLines(raw);
    MessageTexts texts;
    texts.max = maxCharacters;
    collectText(lines, 0, lines.size(), 0, true, texts);
    return texts.parts.join(QLatin1Char('\n'));
}

bool IsHeaderLine(const QByteArray& line)
{
    return isHeaderLine(line);
}
} // namespace MailMessage
