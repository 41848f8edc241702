#include "documents/OfficeText.h"

#include "documents/ZipArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamEntityResolver>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <vector>

namespace {
using Names = std::vector<QLatin1String>;

bool isOneOf(QStringView name, const Names& names)
{
    return std::any_of(names.begin(), names.end(), [name](QLatin1String n) { return name == n; });
}

// How the text of one kind of XML part is found; elements are named without their namespace.
struct XmlTextRules
{
    Names textElements; // when not empty, character data counts only inside these
    Names blockElements; // a line break after each
    Names spaceElements; // a blank where they stand
    Names skippedElements; // their contents are left out
    std::function<bool(const QXmlStreamReader&)> skip; // further elements to leave out
};

// Web pages in books name characters by the entities of HTML, which XML does not know.
class HtmlEntities : public QXmlStreamEntityResolver
{
public:
    QString resolveUndeclaredEntity(const QString& name) override
    {
        static const QHash<QString, QString> known{{QStringLiteral("auml"), QStringLiteral("ä")},
            {QStringLiteral("ouml"), QStringLiteral("ö")}, {QStringLiteral("uuml"), QStringLiteral("ü")},
            {QStringLiteral("Auml"), QStringLiteral("Ä")}, {QStringLiteral("Ouml"), QStringLiteral("Ö")},
            {QStringLiteral("Uuml"), QStringLiteral("Ü")}, {QStringLiteral("szlig"), QStringLiteral("ß")}};
        return known.value(name, QStringLiteral(" "));
    }
};

// Hands the XML of a part to a stream reader in pieces as it is unpacked, so that neither the part
// nor one of its text nodes is ever held whole. The reader reports a text only when it ends: a text
// run (or CDATA section) is ended and begun again every kSplit bytes, by an empty comment (or
// "]]><![CDATA["), so that its words are taken as it streams. A tag, comment or processing
// instruction beyond kMaxMarkup bytes loses its rest; a document type declaration that long ends
// the part. Parts in UTF-16, which office programs do not write, are handed over as they are.
class XmlFeed
{
public:
    static constexpr qsizetype kSplit = 64 * 1024;
    static constexpr qsizetype kMaxMarkup = 1024 * 1024;

    // The bytes to give the reader for the next piece of the part.
    QByteArray feed(QByteArrayView piece)
    {
        QByteArray out;
        out.reserve(piece.size() + 64);
        if (m_first) {
            m_first = false;
            m_passThrough = piece.size() >= 2
                && ((uchar(piece[0]) == 0xFE && uchar(piece[1]) == 0xFF)
                    || (uchar(piece[0]) == 0xFF && uchar(piece[1]) == 0xFE) || piece[0] == '\0' || piece[1] == '\0');
        }
        if (m_passThrough) {
            out.append(piece);
            return out;
        }
        const char* data = piece.data();
        const qsizetype size = piece.size();
        for (qsizetype i = 0; i < size && !m_stopped; ++i) {
            const char c = data[i];
            switch (m_state) {
            case State::Text: {
                if (m_run < kSplit) {
                    // Up to the next markup or reference, or to where the run may be split.
                    qsizetype end = i;
                    const qsizetype limit = std::min(size, i + (kSplit - m_run));
                    while (end < limit && data[end] != '<' && data[end] != '&')
                        ++end;
                    if (end > i) {
                        out.append(data + i, end - i);
                        m_run += end - i;
                        i = end - 1;
                        break;
                    }
                }
                if (c == '<') {
                    m_state = State::Open;
                    m_run = 0;
                } else if (c == '&') {
                    m_state = State::Reference;
                    m_markup = 0;
                } else if (splitsBefore(c)) {
                    out.append("<!---->");
                    m_run = 0;
                }
                out.append(c);
                ++m_run;
                break;
            }
            case State::Reference:
                out.append(c);
                ++m_run;
                if (c == ';' || ++m_markup > 64)
                    m_state = State::Text;
                break;
            case State::Open:
                out.append(c);
                m_markup = 2;
                m_quote = 0;
                m_dropping = false;
                m_last = {0, 0};
                m_bang.clear();
                m_state = c == '!' ? State::Bang : c == '?' ? State::Instruction : State::Tag;
                break;
            case State::Bang: {
                out.append(c);
                ++m_markup;
                m_bang.append(c);
                static const QByteArray cdata = "[CDATA[";
                if (m_bang == "--") {
                    m_state = State::Comment;
                } else if (m_bang == cdata) {
                    m_state = State::CData;
                    m_run = 0;
                } else if (!cdata.startsWith(m_bang) && m_bang != "-") {
                    m_state = State::Declaration;
                    m_depth = 0;
                }
                break;
            }
            case State::Comment: endsIgnored(c, '-', "-->", out); break;
            case State::Instruction: endsIgnored(c, '?', "?>", out); break;
            case State::CData:
                if (m_last[1] != ']' && splitsBefore(c)) {
                    out.append("]]><![CDATA[");
                    m_run = 0;
                }
                out.append(c);
                ++m_run;
                if (c == '>' && m_last[0] == ']' && m_last[1] == ']')
                    m_state = State::Text;
                remember(c);
                break;
            case State::Tag:
                if (!m_dropping && ++m_markup > kMaxMarkup) {
                    m_dropping = true;
                    m_droppedInQuote = m_quote;
                }
                if (m_quote != 0) {
                    if (c == m_quote)
                        m_quote = 0;
                } else if (c == '"' || c == '\'') {
                    m_quote = c;
                } else if (c == '>') {
                    if (m_dropping) {
                        if (m_droppedInQuote != 0)
                            out.append(m_droppedInQuote);
                        out.append(m_last[1] == '/' ? "/>" : ">");
                    } else {
                        out.append(c);
                    }
                    m_state = State::Text;
                    m_run = 0;
                    break;
                }
                if (!m_dropping)
                    out.append(c);
                remember(c);
                break;
            case State::Declaration:
                out.append(c);
                if (++m_markup > kMaxMarkup) {
                    m_stopped = true;
                } else if (m_quote != 0) {
                    if (c == m_quote)
                        m_quote = 0;
                } else if (c == '"' || c == '\'') {
                    m_quote = c;
                } else if (c == '[') {
                    ++m_depth;
                } else if (c == ']') {
                    --m_depth;
                } else if (c == '>' && m_depth <= 0) {
                    m_state = State::Text;
                    m_run = 0;
                }
                break;
            }
        }
        return out;
    }
    // What ends a text run left open where the part was cut, so that the reader reports it.
    QByteArray finish() const
    {
        if (m_passThrough)
            return {};
        if (m_state == State::Text && m_run > 0)
            return "<!---->";
        if (m_state == State::CData)
            return "]]>";
        return {};
    }
    // A document type declaration was too long: the part ends.
    bool stopped() const { return m_stopped; }

private:
    enum class State { Text, Reference, Open, Bang, Comment, Instruction, CData, Tag, Declaration };

    static bool isWordByte(char c)
    {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
    }
    // A long run is split between two words, or within a word that long before a character.
    bool splitsBefore(char c) const
    {
        return (m_run >= kSplit && !isWordByte(c)) || (m_run >= kSplit + 1024 && (uchar(c) & 0xC0) != 0x80);
    }
    void remember(char c)
    {
        m_last[0] = m_last[1];
        m_last[1] = c;
    }
    // A comment or processing instruction, whose contents nobody reads: beyond the limit the
    // rest is dropped up to its end, and the end written after what was kept (which must not
    // end in the end's first character).
    void endsIgnored(char c, char endFirst, const char* end, QByteArray& out)
    {
        const bool ends
            = end[2] == '\0' ? (m_last[1] == endFirst && c == '>') : (m_last[0] == '-' && m_last[1] == '-' && c == '>');
        if (!m_dropping && ++m_markup > kMaxMarkup && m_last[1] != endFirst && c != endFirst)
            m_dropping = true;
        if (m_dropping) {
            if (ends) {
                out.append(end);
                m_state = State::Text;
                m_run = 0;
            }
        } else {
            out.append(c);
            if (ends) {
                m_state = State::Text;
                m_run = 0;
            }
        }
        remember(c);
    }

    State m_state = State::Text;
    qsizetype m_run = 0; // bytes of the current text run or CDATA section since it began or was split
    qsizetype m_markup = 0; // bytes of the current markup
    int m_depth = 0; // of brackets in a declaration
    char m_quote = 0;
    char m_droppedInQuote = 0;
    std::array<char, 2> m_last{}; // the last two bytes of the markup
    QByteArray m_bang;
    bool m_dropping = false;
    bool m_stopped = false;
    bool m_first = true;
    bool m_passThrough = false;
};

// The text of the XML parts read, handed over in pieces of about kPiece characters that cut no
// word, until it holds maxCharacters. Elements nested deeper than kMaxNesting end a part (a
// reader keeps every open element). A damaged part gives its text up to the damage.
class TextCollector
{
public:
    static constexpr qsizetype kPiece = 256 * 1024;
    static constexpr int kMaxNesting = 256;

    TextCollector(qsizetype maxCharacters, std::function<void(const QString& piece)> take)
        : m_max(maxCharacters)
        , m_take(std::move(take))
    {
    }
    bool full() const { return m_max > 0 && m_count >= m_max; }

    void append(ZipArchive& zip, const QString& part, const XmlTextRules& rules)
    {
        QXmlStreamReader reader;
        HtmlEntities entities;
        reader.setEntityResolver(&entities);
        XmlFeed feed;
        int textDepth = 0;
        int skipDepth = 0;
        int depth = 0;
        bool ended = false;
        auto parse = [&] {
            while (!ended && !full()) {
                switch (reader.readNext()) {
                case QXmlStreamReader::Invalid:
                    // Waits for the next piece unless the part is damaged.
                    ended = reader.error() != QXmlStreamReader::PrematureEndOfDocumentError;
                    return;
                case QXmlStreamReader::EndDocument: ended = true; return;
                case QXmlStreamReader::StartElement:
                    if (++depth > kMaxNesting) {
                        ended = true;
                        return;
                    }
                    if (skipDepth > 0 || isOneOf(reader.name(), rules.skippedElements)
                        || (rules.skip && rules.skip(reader))) {
                        ++skipDepth;
                        break;
                    }
                    if (isOneOf(reader.name(), rules.textElements))
                        ++textDepth;
                    if (isOneOf(reader.name(), rules.spaceElements))
                        add(QStringLiteral(" "));
                    break;
                case QXmlStreamReader::EndElement:
                    --depth;
                    if (skipDepth > 0) {
                        --skipDepth;
                        break;
                    }
                    if (isOneOf(reader.name(), rules.textElements))
                        --textDepth;
                    if (isOneOf(reader.name(), rules.blockElements))
                        add(QStringLiteral("\n"));
                    break;
                case QXmlStreamReader::Characters:
                case QXmlStreamReader::EntityReference:
                    if (skipDepth == 0 && (rules.textElements.size() == 0 || textDepth > 0))
                        add(reader.text());
                    break;
                default: break;
                }
            }
        };
        zip.readPieces(part, [&](QByteArrayView piece) {
            reader.addData(feed.feed(piece));
            parse();
            return !ended && !full() && !feed.stopped();
        });
        if (!ended && !full()) {
            // The part was cut (or is damaged at its end): the text begun counts.
            reader.addData(feed.finish());
            parse();
        }
        add(QStringLiteral("\n"));
    }
    // Hands over what is left.
    void finish()
    {
        if (!m_text.isEmpty())
            m_take(m_text);
        m_text.clear();
    }

private:
    void add(QStringView text)
    {
        m_text += text;
        m_count += text.size();
        if (m_text.size() < kPiece)
            return;
        // Cut after the last character that belongs to no word, unless there is none in the last
        // kilobyte; the rest begins the next piece.
        qsizetype cut = m_text.size();
        while (cut > m_text.size() - 1024 && cut > 0 && m_text[cut - 1].isLetterOrNumber())
            --cut;
        if (cut <= m_text.size() - 1024 || cut == 0)
            cut = m_text.size();
        m_take(m_text.left(cut));
        m_text.remove(0, cut);
    }

    QString m_text;
    qsizetype m_count = 0;
    qsizetype m_max;
    std::function<void(const QString& piece)> m_take;
};

// The entries whose names match the pattern (one number captured), in the order of that number.
QStringList numberedEntries(const ZipArchive& zip, const QRegularExpression& pattern)
{
    std::map<qint64, QString> found;
    for (const QString& name : zip.entryNames())
        if (const QRegularExpressionMatch match = pattern.match(name); match.hasMatch())
            found.emplace(match.captured(1).toLongLong(), name);
    QStringList names;
    for (const auto& entry : found)
        names << entry.second;
    return names;
}

void readParts(ZipArchive& zip, const QStringList& parts, const XmlTextRules& rules, TextCollector& text)
{
    for (const QString& part : parts) {
        if (text.full() || zip.exhausted())
            return;
        text.append(zip, part, rules);
    }
}

void readOpenDocument(ZipArchive& zip, TextCollector& text)
{
    static const XmlTextRules rules{{},
        {QLatin1String("p"), QLatin1String("h"), QLatin1String("table-cell"), QLatin1String("list-item")},
        {QLatin1String("tab"), QLatin1String("s"), QLatin1String("line-break")}, {QLatin1String("tracked-changes")},
        {}};
    readParts(zip, {QStringLiteral("content.xml")}, rules, text);
}

void readWordDocument(ZipArchive& zip, TextCollector& text)
{
    static const XmlTextRules rules{{QLatin1String("t")}, {QLatin1String("p")},
        {QLatin1String("tab"), QLatin1String("br"), QLatin1String("cr")}, {}, {}};
    readParts(zip, {QStringLiteral("word/document.xml")}, rules, text);
}

void readWorkbook(ZipArchive& zip, TextCollector& text)
{
    // The texts of the cells are shared; a sheet names them by number and holds the other values.
    static const XmlTextRules strings{{QLatin1String("t")}, {QLatin1String("si")}, {}, {QLatin1String("rPh")}, {}};
    readParts(zip, {QStringLiteral("xl/sharedStrings.xml")}, strings, text);
    static const XmlTextRules sheets{{QLatin1String("v"), QLatin1String("t")}, {QLatin1String("c")}, {},
        {QLatin1String("f")}, [](const QXmlStreamReader& reader) {
            return reader.name() == QLatin1String("c")
                && reader.attributes().value(QLatin1String("t")) == QLatin1String("s");
        }};
    static const QRegularExpression sheet(QStringLiteral("^xl/worksheets/sheet(\\d+)\\.xml$"));
    readParts(zip, numberedEntries(zip, sheet), sheets, text);
}

void readPresentation(ZipArchive& zip, TextCollector& text)
{
    static const XmlTextRules rules{{QLatin1String("t")}, {QLatin1String("p")}, {QLatin1String("br")}, {}, {}};
    static const QRegularExpression slide(QStringLiteral("^ppt/slides/slide(\\d+)\\.xml$"));
    readParts(zip, numberedEntries(zip, slide), rules, text);
}

// The value of the attribute of the first element of that name; empty when there is none.
QString firstAttribute(const QByteArray& xml, QLatin1String element, QLatin1String attribute)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)
            return reader.attributes().value(attribute).toString();
    return {};
}

// The chapters of a book in reading order: container.xml names the package file, whose spine
// orders the items of its manifest.
QStringList bookChapters(ZipArchive& zip)
{
    const QString package = firstAttribute(
        zip.read(QStringLiteral("META-INF/container.xml")), QLatin1String("rootfile"), QLatin1String("full-path"));
    if (package.isEmpty())
        return {};
    const QString folder
        = package.contains(QLatin1Char('/')) ? package.left(package.lastIndexOf(QLatin1Char('/')) + 1) : QString();
    QHash<QString, QString> manifest; // id to entry name
    QStringList spine;
    QXmlStreamReader reader(zip.read(package));
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("item")) {
            QString href = QUrl::fromPercentEncoding(attributes.value(QLatin1String("href")).toUtf8());
            href = href.left(href.indexOf(QLatin1Char('#')) < 0 ? href.size() : href.indexOf(QLatin1Char('#')));
            manifest.insert(attributes.value(QLatin1String("id")).toString(), QDir::cleanPath(folder + href));
        } else if (reader.name() == QLatin1String("itemref")) {
            spine << attributes.value(QLatin1String("idref")).toString();
        }
    }
    QStringList chapters;
    for (const QString& id : std::as_const(spine))
        if (const auto item = manifest.constFind(id); item != manifest.cend() && !chapters.contains(*item))
            chapters << *item;
    return chapters;
}

void readBook(ZipArchive& zip, TextCollector& text)
{
    static const XmlTextRules rules{{},
        {QLatin1String("p"), QLatin1String("div"), QLatin1String("br"), QLatin1String("h1"), QLatin1String("h2"),
            QLatin1String("h3"), QLatin1String("h4"), QLatin1String("h5"), QLatin1String("h6"), QLatin1String("li"),
            QLatin1String("td"), QLatin1String("th"), QLatin1String("tr"), QLatin1String("dt"), QLatin1String("dd"),
            QLatin1String("blockquote"), QLatin1String("pre"), QLatin1String("section"), QLatin1String("figcaption")},
        {}, {QLatin1String("head"), QLatin1String("script"), QLatin1String("style")}, {}};
    readParts(zip, bookChapters(zip), rules, text);
}

using Reader = void (*)(ZipArchive&, TextCollector&);

Reader readerOf(const QString& path)
{
    static const QHash<QString, Reader> readers{{QStringLiteral("odt"), readOpenDocument},
        {QStringLiteral("ods"), readOpenDocument}, {QStringLiteral("odp"), readOpenDocument},
        {QStringLiteral("docx"), readWordDocument}, {QStringLiteral("xlsx"), readWorkbook},
        {QStringLiteral("pptx"), readPresentation}, {QStringLiteral("epub"), readBook}};
    return readers.value(QFileInfo(path).suffix().toLower(), nullptr);
}
} // namespace

namespace OfficeText {
bool IsOfficeFile(const QString& path)
{
    return readerOf(path) != nullptr;
}

TOfficeText ReadText(const QString& path, qsizetype maxCharacters, qint64 unpackedBudget)
{
    TOfficeText read;
    read.cut = ReadTextPieces(
        path, maxCharacters, [&read](const QString& piece) { read.text += piece; }, unpackedBudget);
    return read;
}

bool ReadTextPieces(const QString& path, qsizetype maxCharacters, const std::function<void(const QString& piece)>& take,
    qint64 unpackedBudget)
{
    const Reader reader = readerOf(path);
    if (!reader)
        return false;
    ZipArchive zip(path, unpackedBudget);
    TextCollector text(maxCharacters, take);
    reader(zip, text);
    text.finish();
    return zip.exhausted();
}
} // namespace OfficeText
