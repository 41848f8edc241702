/*
 * Turns HTML, RTF, Word, Excel and Outlook files into plain text. HTML is handled in memory:
 * RemoveTagBlocks can cut script and head blocks, removeTags strips the remaining tags and turns
 * block-level tags into line breaks, withoutBlankLines drops empty lines, and umlaut entities can
 * be spelled out. Word, Excel and Outlook files go through programs looked up on the PATH;
 * runConverter collects each program's standard output. RTF is read in process through RtfToText.
 * Every converted target is written through FileOperations::writeFileAtomically.
 */
#include "documents/TextConversion.h"

#include "platform/FileOperations.h"
#include "platform/ProcessRunner.h"
#include "platform/TextCodec.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <string_view>

namespace {
// Two minutes, in milliseconds, handed to ProcessRunner as the limit for each converter run.
constexpr int kConverterTimeout = 120000;

// The position of "<" + tag (or "</" + tag with closing) from `from`, where the tag name ends
// there (">", "/", a blank or the end follows); -1 when there is none.
qsizetype findTag(const QString& text, const QString& tag, qsizetype from, bool closing)
{
    // With tag "head" this searches for "<head" (or "</head"), ignoring case, so "<HEAD>" is found
    // as well.
    const QString opening = (closing ? QStringLiteral("</") : QStringLiteral("<")) + tag;
    // Each hit is checked for what follows it. In "<header><head>" with tag "head", the hit at 0
    // is followed by 'e' and skipped; the search resumes one character on and finds 8, followed by
    // '>'.
    for (qsizetype at = text.indexOf(opening, from, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(opening, at + 1, Qt::CaseInsensitive)) {
        const qsizetype after = at + opening.size();
        // A match at the very end of the text counts, since no character follows that could
        // lengthen the name.
        if (after >= text.size())
            return at;
        const QChar next = text[after];
        if (next == QLatin1Char('>') || next == QLatin1Char('/') || next.isSpace())
            return at;
    }
    return -1;
}

// Whether the tag text from "<" on opens or closes an element that a browser shows on a line of its
// own (or is a line break): its text must not run into the next element's.
bool breaksLine(QStringView tag)
{
    // Lowercase ASCII names, matched exactly and one by one against the lowered tag name.
    static constexpr std::string_view kBlocks[] = {"address", "article", "aside", "blockquote", "body", "br", "caption",
        "dd", "details", "div", "dl", "dt", "figcaption", "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5",
        "h6", "head", "header", "hr", "html", "li", "main", "nav", "ol", "option", "p", "pre", "section", "summary",
        "table", "tbody", "td", "tfoot", "th", "thead", "title", "tr", "ul"};
    // Skips the "<" and at most one "/", so a closing tag is judged like its opening tag.
    qsizetype at = 1;
    if (at < tag.size() && tag[at] == QLatin1Char('/'))
        ++at;
    // The longest names in the list have ten characters, so a name that fills all twelve cannot be
    // a block element and answers false.
    char name[12];
    size_t length = 0;
    // Only ASCII letters and digits form the name, so "<h1 class=x" reads "h1" and "<p>" reads
    // "p".
    for (; at < tag.size() && tag[at].isLetterOrNumber() && tag[at].unicode() < 0x80; ++at) {
        if (length == sizeof name)
            return false;
        // Lowering lets "<BR>" match "br".
        name[length++] = char(QChar::toLower(tag[at].unicode()));
    }
    // A tag without a name, such as "<!-- -->" or "</>", gives an empty view that matches nothing.
    const std::string_view wanted(name, length);
    return std::find(std::begin(kBlocks), std::end(kBlocks), wanted) != std::end(kBlocks);
}

// Every tag removed; the tag of an element shown on a line of its own becomes a line break, so that
// "<p>eins</p><p>zwei</p>" gives two words, and "Gr<b>ü</b>ße" one.
QString removeTags(const QString& text)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), i);
        if (open < 0) {
            result += QStringView(text).mid(i);
            break;
        }
        result += QStringView(text).mid(i, open - i);
        const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0)
            break; // an open tag runs to the end
        // The view runs from "<" up to but not including ">". "<p>eins</p><p>zwei</p>" gives
        // "\neins\n\nzwei\n", and withoutBlankLines later drops the empty lines.
        if (breaksLine(QStringView(text).mid(open, close - open)))
            result += QLatin1Char('\n');
        i = close + 1;
    }
    return result;
}

// Keeps each line with at least one non-space character, joined by "\n" with a trailing "\r" cut
// off. "a\r\n\r\n  \nb" gives "a\nb".
QString withoutBlankLines(const QString& text)
{
    QString result;
    result.reserve(text.size());
    const QStringView all(text);
    // "<=" lets the piece after the last newline (or a text without one) be handled; start then
    // passes the size and ends the loop.
    for (qsizetype start = 0; start <= all.size();) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = all.size();
        QStringView line = all.mid(start, end - start);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (std::any_of(line.begin(), line.end(), [](QChar c) { return !c.isSpace(); })) {
            if (!result.isEmpty())
                result += QLatin1Char('\n');
            result += line;
        }
        start = end + 1;
    }
    return result;
}

// The single place where the converters write their targets.
bool writeTarget(const QString& target, const QByteArray& contents)
{
    return FileOperations::writeFileAtomically(target, contents);
}

// Checked before any converter starts, so a missing source or a folder fails at once.
bool readableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}
} // namespace

namespace TextConversion {
// Runs a converter and answers what it wrote to its standard output; nullopt on any failure.
std::optional<QByteArray> runConverter(const QString& name, const QStringList& arguments, const QString& workFolder)
{
    // An empty path means the program is not on the PATH; nothing is started.
    const QString program = TextConversion::converterProgram(name);
    if (program.isEmpty())
        return std::nullopt;
    ProcessRunner::Request request;
    request.program = program;
    request.arguments = arguments;
    request.workFolder = workFolder;
    request.timeoutMs = kConverterTimeout;
    // The converter's error output is not kept; only success and standard output count.
    request.errorLimit = ProcessRunner::kDiscard;
    ProcessRunner::Result result = ProcessRunner::run(request);
    if (!result.succeeded())
        return std::nullopt;
    return std::move(result.output);
}

QString converterProgram(const QString& name)
{
    // findExecutable searches the PATH and gives an absolute path, or an empty string.
    return QStandardPaths::findExecutable(name);
}
} // namespace TextConversion

bool IsHtmlFile(const QString& path)
{
    // The suffix is what follows the last dot: "page.HTML" gives "HTML" and matches, while
    // "page.html.bak" gives "bak".
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("htm"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0;
}

// Worked example with tag "script": "a<script>x</script>b" has its block start at 1 and the
// closing tag at 10, with ">" at 18. So end is 19, 18 characters go, and "ab" remains.
QString RemoveTagBlocks(const QString& text, const QString& tag)
{
    if (tag.isEmpty())
        return text;
    QString result = text;
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = findTag(result, tag, from, false);
        if (start < 0)
            break;
        const qsizetype closing = findTag(result, tag, start + 1, true);
        qsizetype end = result.size();
        if (closing >= 0) {
            const qsizetype gt = result.indexOf(QLatin1Char('>'), closing);
            // A "</tag" without a following ">" removes everything to the end of the text.
            end = gt < 0 ? result.size() : gt + 1;
        }
        result.remove(start, end - start);
        // The text after the cut now begins at start, so the search resumes there.
        from = start;
    }
    return result;
}

namespace {
// "&auml;", "&ouml;" and "&uuml;" in any case become "ae", "oe" and "ue", "&szlig;" becomes "ss";
// in one pass over the text.
QString withUmlautEntitiesSpelledOut(const QString& text)
{
    // A text without "&" is answered as it is, without building a copy.
    qsizetype at = text.indexOf(QLatin1Char('&'));
    if (at < 0)
        return text;
    struct Entity
    {
        QLatin1StringView name; // after the "&"
        Qt::CaseSensitivity cs;
        QLatin1StringView spelled;
    };
    // The umlaut entities match in any case, so "&Auml;" becomes lowercase "ae". "&szlig;" matches
    // only in lowercase.
    static const Entity kEntities[] = {
        {QLatin1StringView("auml;"), Qt::CaseInsensitive, QLatin1StringView("ae")},
        {QLatin1StringView("ouml;"), Qt::CaseInsensitive, QLatin1StringView("oe")},
        {QLatin1StringView("uuml;"), Qt::CaseInsensitive, QLatin1StringView("ue")},
        {QLatin1StringView("szlig;"), Qt::CaseSensitive, QLatin1StringView("ss")},
    };
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    for (; at >= 0; at = text.indexOf(QLatin1Char('&'), at + 1)) {
        const QStringView rest = QStringView(text).mid(at + 1);
        for (const Entity& entity : kEntities) {
            if (!rest.startsWith(entity.name, entity.cs))
                continue;
            result += QStringView(text).mid(copied, at - copied);
            result += entity.spelled;
            // Jumps past the entity: for "&auml;x", at 0 and the five-character name give copied
            // 6, and at becomes 5 so the next search starts at 6.
            copied = at + 1 + entity.name.size();
            at = copied - 1;
            break;
        }
    }
    // Entities not in the table, such as "&amp;", are copied unchanged with the rest.
    result += QStringView(text).mid(copied);
    return result;
}
} // namespace

QString HtmlToText(const QString& html, bool entities)
{
    QString text = html;
    // With entities the script and head blocks stay, so only their tags go and their text remains.
    if (!entities) {
        text = RemoveTagBlocks(text, QStringLiteral("script"));
        text = RemoveTagBlocks(text, QStringLiteral("head"));
    }
    // Tags go first, so the line breaks set for block tags can leave blank lines, which are then
    // dropped.
    text = withoutBlankLines(removeTags(text));
    // Entities are spelled out only after the tags are gone, so an entity inside an attribute has
    // already been removed with its tag.
    return entities ? withUmlautEntitiesSpelledOut(text) : text;
}

bool RtfToText(QIODevice& stream)
{
    // A closed device is opened for reading and writing; an open one must already allow both.
    if (!stream.isOpen() && !stream.open(QIODevice::ReadWrite))
        return false;
    if (!stream.isReadable() || !stream.isWritable())
        return false;
    // A sequential device is read from where it stands, since it cannot seek.
    if (!stream.isSequential())
        stream.seek(0);
    const QByteArray rtf = stream.readAll();
    // Calls the QByteArray overload that reads the RTF itself.
    const QByteArray text = RtfToText(rtf).toUtf8();
    // Only a QBuffer or a QFile can be emptied. Any other device answers false after reading, with
    // its contents unchanged.
    if (auto* buffer = qobject_cast<QBuffer*>(&stream)) {
        buffer->buffer().clear();
        buffer->seek(0);
    } else if (auto* file = qobject_cast<QFile*>(&stream)) {
        // Truncating keeps the shorter plain text from being followed by the rest of the RTF.
        if (!file->resize(0))
            return false;
        file->seek(0);
    } else {
        return false;
    }
    // True only when every byte of the text was written.
    return stream.write(text) == text.size();
}

bool WordToText(const QString& source, const QString& target)
{
    if (!readableFile(source))
        return false;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // peek reads the first 16 bytes without using them up. An RTF document with another extension
    // is still sent to the RTF reader, and leading blanks are allowed.
    const QByteArray head = file.peek(16);
    if (QFileInfo(source).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0
        || head.trimmed().startsWith("{\\rtf")) {
        const QByteArray rtf = file.readAll();
        return writeTarget(target, RtfToText(rtf).toUtf8());
    }
    // Closed before antiword opens the file itself.
    file.close();
    // The path is made absolute because no work folder is given for this converter.
    const std::optional<QByteArray> text = TextConversion::runConverter(QStringLiteral("antiword"),
        {QStringLiteral("-m"), QStringLiteral("UTF-8.txt"), QStringLiteral("-w"), QStringLiteral("0"),
            QFileInfo(source).absoluteFilePath()});
    return text && writeTarget(target, *text);
}

bool ExcelToText(const QString& source, const QString& target)
{
    if (!readableFile(source))
        return false;
    // "-d utf-8" asks xls2csv for UTF-8 output, which goes to the target as it is.
    const std::optional<QByteArray> text = TextConversion::runConverter(QStringLiteral("xls2csv"),
        {QStringLiteral("-d"), QStringLiteral("utf-8"), QFileInfo(source).absoluteFilePath()});
    return text && writeTarget(target, *text);
}

bool OutlookMsgToText(const QString& source, const QString& target)
{
    // Checked before the temporary folder is made, so a missing msgconvert costs nothing.
    if (!readableFile(source) || TextConversion::converterProgram(QStringLiteral("msgconvert")).isEmpty())
        return false;
    // QTemporaryDir deletes the folder with its contents when it goes out of scope, so the .eml
    // file does not outlive the call.
    QTemporaryDir work;
    if (!work.isValid())
        return false;
    const QString converted = work.filePath(QStringLiteral("message.eml"));
    // msgconvert writes into the file given by --outfile, so its standard output is ignored and
    // only its success counts.
    if (!TextConversion::runConverter(QStringLiteral("msgconvert"),
            {QStringLiteral("--outfile"), converted, QFileInfo(source).absoluteFilePath()}, work.path()))
        return false;
    QFile message(converted);
    if (!message.open(QIODevice::ReadOnly))
        return false;
    // The message file is copied byte for byte into the target.
    return writeTarget(target, message.readAll());
}
