// Our own RTF reader: the plain text of an RTF document as a rich-text control shows it. It
// knows the groups, destinations, code pages, Unicode characters and fields of RTF 1.x; what it
// does not know it skips, and damage ends the text where the damage begins.
#include "documents/TextConversion.h"

#include "platform/TextCodec.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <cctype>
#include <vector>

// Turns RTF bytes into plain text. RtfToText checks the header and hands the bytes to RtfReader,
// which reads them once and keeps a stack of group states; each '{' copies the top state and each
// '}' drops it. Control words either change that state (skipping, hidden text, font, code page,
// fallback count) or add text. Plain bytes gather in a pending buffer, and RtfDecode turns them
// into text in the code page of the current font, found through the charsets read from the font
// table. Pending bytes are flushed before any other text is added, so the text keeps its reading
// order.
int RtfCodePageOfCharset(int charset, int fallback)
{
    // Maps an RTF font charset number to the code page its bytes are decoded in. 0, 1 and any
    // unlisted number keep the document's code page passed as fallback, so \fcharset204 gives
    // 1251, while \fcharset0 under \ansicpg1250 gives 1250.
    switch (charset) {
    case 0:
    case 1: return fallback;
    case 2: return 1252; // the symbol font: its letters are shown as they come
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return fallback;
    }
}

QString RtfDecode(const QByteArray& bytes, int codePage)
{
    if (bytes.isEmpty())
        return {};
    // Zero or negative code pages, as a \ansicpg parameter that read as 0 gives, are read as 1252.
    if (codePage == 1252 || codePage <= 0)
        return TextCodec::fromWindows1252(bytes);
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    QByteArray name;
    switch (codePage) {
    case 932: name = "Shift_JIS"; break;
    case 936: name = "GBK"; break;
    case 949: name = "EUC-KR"; break;
    case 950: name = "Big5"; break;
    case 10000: name = "macintosh"; break;
    case 437:
    case 850:
    case 874: name = "CP" + QByteArray::number(codePage); break;
    // Every other number is tried as a Windows code page, e.g. 1251 becomes "windows-1251"; a name
    // the decoder does not know falls back to 1252 below.
    default: name = "windows-" + QByteArray::number(codePage);
    }
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return TextCodec::fromWindows1252(bytes);
    return decoder.decode(bytes);
}

namespace {
// Destinations whose text is not part of the document's text.
const QSet<QByteArray>& skippedDestinations()
{
    // A group that names one of these gets skip set, and because '{' copies the group state, every
    // group nested inside it is skipped too.
    static const QSet<QByteArray> names{"fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header",
        "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "xe",
        "tc", "txe", "rxe", "themedata", "colorschememapping", "datastore", "latentstyles", "listtable",
        "listoverridetable", "revtbl", "rsidtbl", "generator", "filetbl", "pgdsctbl", "mmathPr", "xmlnstbl", "fldinst",
        "shp", "shpinst", "nonshppict", "bkmkstart", "bkmkend", "private", "userprops", "docvar", "template", "pntxta",
        "pntxtb", "author", "operator", "title", "subject", "keywords", "comment", "doccomm", "atnid", "atnauthor",
        "objdata", "blipuid", "wgrffmtfilter", "passwordhash"};
    return names;
}

// m_rtf is held by reference, so the bytes must outlive the reader; read appends to m_text from
// the current position.
class RtfReader
{
public:
    explicit RtfReader(const QByteArray& rtf)
        : m_rtf(rtf)
    {
    }

    QString read()
    {
        // The outermost state. '}' never pops it, so a stray closing brace cannot empty the stack
        // and group() always has an element.
        m_groups.push_back(Group{});
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf[m_pos++];
            switch (c) {
            case '{':
                flush();
                // A new group inherits its parent's state: a font or hidden flag set before the
                // brace still holds inside it. It starts with no font of its own being defined.
                m_groups.push_back(m_groups.back());
                m_groups.back().fontDefinition = -1;
                break;
            case '}':
                flush();
                m_fallback = 0;
                if (m_groups.size() > 1)
                    m_groups.pop_back();
                break;
            case '\\': controlSequence(); break;
            case '\r':
            // Raw line breaks only format the RTF source; line breaks in the text come from \par
            // and the like or from an escaped line break.
            case '\n': break;
            default:
                if (!consumeFallback())
                    addByte(c);
            }
        }
        flush();
        // Trailing line breaks, such as the one from a final \par, are dropped.
        while (m_text.endsWith(QLatin1Char('\n')))
            m_text.chop(1);
        return m_text;
    }

private:
    struct Group
    {
        bool skip = false;
        bool inFontTable = false;
        bool inObject = false;
        bool hidden = false;
        int uc = 1;
        int font = -1;
        int fontDefinition = -1; // the font being defined in the font table
    };

    Group& group() { return m_groups.back(); }

    int currentCodePage() const
    {
        const Group& g = m_groups.back();
        // A group without \f uses the \deff font; a font whose charset was never read uses the
        // document code page.
        const int font = g.font >= 0 ? g.font : m_defaultFont;
        const auto it = m_fontCharsets.constFind(font);
        return it == m_fontCharsets.constEnd() ? m_codePage : RtfCodePageOfCharset(*it, m_codePage);
    }

    bool producing() const { return !m_groups.back().skip && !m_groups.back().hidden; }

    void addByte(char c)
    {
        if (!producing())
            return;
        const int codePage = currentCodePage();
        // Bytes of different code pages must not be decoded together, so a change of code page
        // decodes what is pending first.
        if (codePage != m_pendingCodePage)
            flush();
        m_pendingCodePage = codePage;
        // Bytes are held back rather than decoded one by one because a character of a multibyte
        // code page can arrive as two \'hh escapes in a row.
        m_pending.append(c);
    }

    void addText(const QString& text)
    {
        flush();
        if (producing())
            m_text += text;
    }

    void flush()
    {
        if (!m_pending.isEmpty()) {
            m_text += RtfDecode(m_pending, m_pendingCodePage);
            m_pending.clear();
        }
    }

    // After \uN the next uc characters are the fallback of readers without Unicode.
    bool consumeFallback()
    {
        if (m_fallback <= 0)
            return false;
        --m_fallback;
        return true;
    }

    void controlSequence()
    {
        if (m_pos >= m_rtf.size())
            return;
        const char c = m_rtf[m_pos];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_pos;
        // A control word is letters only, at most 32 of them. Its parameter is an optional '-' and
        // digits, at most 11 characters counted from the sign.
        while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos])) && m_pos - start < 32)
            ++m_pos;
        const QByteArray word = m_rtf.mid(start, m_pos - start);
        bool hasParameter = false;
        int parameter = 0;
        const qsizetype numberStart = m_pos;
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == '-')
            ++m_pos;
        while (
            m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])) && m_pos - numberStart < 11)
            ++m_pos;
        // A lone '-' is no parameter, so the position goes back and the '-' is read as text. toInt
        // yields 0 for a number that does not fit an int, so "\fs99999999999" gets parameter 0.
        if (m_pos > numberStart && !(m_pos == numberStart + 1 && m_rtf[numberStart] == '-')) {
            hasParameter = true;
            parameter = m_rtf.mid(numberStart, m_pos - numberStart).toInt();
        } else {
            m_pos = numberStart;
        }
        // One space after a control word is its delimiter, not text: "\par Hello" gives "\nHello".
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos;
        controlWord(word, hasParameter, parameter);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            if (!consumeFallback())
                addByte(c);
            return;
        case '\'': {
            // A \' escape cut off at the end of the data ends the reading.
            if (m_pos + 2 > m_rtf.size()) {
                m_pos = m_rtf.size();
                return;
            }
            bool ok = false;
            // e.g. "\'e9" gives the byte 0xE9, decoded later in the current code page. Two
            // characters are passed over even when they are not hex digits.
            const int value = m_rtf.mid(m_pos, 2).toInt(&ok, 16);
            m_pos += 2;
            if (ok && !consumeFallback() && value != 0) // a NUL is no text
                addByte(char(value));
            return;
        }
        case '*':
            flush();
            // "\*" marks the destination that follows as optional, so the group is skipped unless
            // a later \result clears skip.
            group().skip = true;
            return;
        case '~':
            if (!consumeFallback())
                addText(QString(QChar(0x00A0)));
            return;
        case '_':
            if (!consumeFallback())
                addText(QStringLiteral("-"));
            return;
        case '\r':
        case '\n': addText(QStringLiteral("\n")); return;
        default: return; // "\-" optional hyphen, "\:" index entry and the rest show nothing
        }
    }

    void controlWord(const QByteArray& word, bool hasParameter, int parameter)
    {
        if (consumeFallback())
            return;
        Group& g = group();
        // Inside the font table, \fN starts the definition of font N and \fcharsetN records its
        // charset, so \f here does not change the font of the text.
        if (g.inFontTable) {
            if (word == "f" && hasParameter) {
                g.fontDefinition = parameter;
                return;
            }
            if (word == "fcharset" && hasParameter) {
                if (g.fontDefinition >= 0)
                    m_fontCharsets.insert(g.fontDefinition, parameter);
                return;
            }
        }
        if (word == "fonttbl") {
            flush();
            g.skip = true;
            g.inFontTable = true;
            return;
        }
        if (word == "object") {
            flush();
            g.skip = true;
            g.inObject = true;
            return;
        }
        // \result is an object's text as last shown, so it is read even though the object group is
        // skipped.
        if (word == "result" && g.inObject) {
            g.skip = false;
            return;
        }
        if (skippedDestinations().contains(word)) {
            flush();
            g.skip = true;
            return;
        }
        if (word == "bin") {
            // \binN skips N raw bytes, never past the end; without a positive parameter nothing is
            // skipped.
            m_pos = std::min(m_rtf.size(), m_pos + (hasParameter && parameter > 0 ? qsizetype(parameter) : 0));
            return;
        }
        if (word == "u" && hasParameter) {
            unicode(parameter);
            // Set after unicode(), so the next uc characters of the current group are skipped as
            // this character's fallback.
            m_fallback = g.uc;
            return;
        }
        if (word == "uc") {
            g.uc = hasParameter && parameter >= 0 ? parameter : 1;
            return;
        }
        if (word == "ansicpg" && hasParameter) {
            m_codePage = parameter;
            return;
        }
        if (word == "mac") {
            m_codePage = 10000;
            return;
        }
        if (word == "pc") {
            m_codePage = 437;
            return;
        }
        if (word == "pca") {
            m_codePage = 850;
            return;
        }
        if (word == "deff" && hasParameter) {
            m_defaultFont = parameter;
            return;
        }
        if (word == "f" && hasParameter) {
            g.font = parameter;
            return;
        }
        if (word == "plain") {
            g.font = -1;
            g.hidden = false;
            return;
        }
        if (word == "v") {
            flush();
            // "\v" and "\v1" hide text, and "\v0" shows it again.
            g.hidden = !hasParameter || parameter != 0;
            return;
        }
        static const QHash<QByteArray, QString> texts{
            {"par", QStringLiteral("\n")},
            {"line", QStringLiteral("\n")},
            {"sect", QStringLiteral("\n")},
            {"page", QStringLiteral("\n")},
            {"row", QStringLiteral("\n")},
            {"tab", QStringLiteral("\t")},
            {"cell", QStringLiteral("\t")},
            {"nestcell", QStringLiteral("\t")},
            {"emdash", QString(QChar(0x2014))},
            {"endash", QString(QChar(0x2013))},
            {"emspace", QStringLiteral(" ")},
            {"enspace", QStringLiteral(" ")},
            {"qmspace", QStringLiteral(" ")},
            {"bullet", QString(QChar(0x2022))},
            {"lquote", QString(QChar(0x2018))},
            {"rquote", QString(QChar(0x2019))},
            {"ldblquote", QString(QChar(0x201C))},
            {"rdblquote", QString(QChar(0x201D))},
        };
        const auto it = texts.constFind(word);
        if (it != texts.constEnd()) {
            // A cell ends with a tab; the row's end replaces the tab of its last cell.
            if (word == "row" && m_text.endsWith(QLatin1Char('\t')) && m_pending.isEmpty())
                m_text.chop(1);
            addText(*it);
        }
    }

    void unicode(int parameter)
    {
        flush();
        if (!producing())
            return;
        const std::optional<char16_t> named = TextCodec::rtfUnicodeUnit(parameter);
        if (!named) {
            m_highSurrogate = 0;
            return; // a number that names no character is dropped
        }
        const char16_t unit = *named;
        // A low surrogate right after a stored high surrogate completes the pair, and both are
        // added only then.
        if (QChar::isLowSurrogate(unit) && m_highSurrogate) {
            m_text += QChar(m_highSurrogate);
            m_text += QChar(unit);
            m_highSurrogate = 0;
            return;
        }
        // Any other unit ends a waiting high surrogate, which is dropped; a lone low surrogate is
        // dropped too.
        m_highSurrogate = 0;
        if (QChar::isHighSurrogate(unit)) {
            m_highSurrogate = unit;
            return;
        }
        if (!QChar::isSurrogate(unit))
            m_text += QChar(unit);
    }

    const QByteArray& m_rtf;
    qsizetype m_pos = 0;
    std::vector<Group> m_groups;
    // Font number to its \fcharset value, filled while reading the font table.
    QHash<int, int> m_fontCharsets;
    int m_codePage = 1252;
    int m_defaultFont = 0;
    int m_fallback = 0;
    char16_t m_highSurrogate = 0;
    QByteArray m_pending;
    int m_pendingCodePage = 1252;
    QString m_text;
};
} // namespace

QString RtfToText(const QByteArray& rtf)
{
    QByteArray data = TextCodec::withoutUtf8Bom(rtf);
    const qsizetype start = data.indexOf('{');
    // The data must begin with "{\rtf", after an optional UTF-8 byte order mark and whitespace;
    // anything else is handed to decodeUtf8OrWindows1252 as plain text.
    if (start < 0 || !data.mid(start, 5).startsWith("{\\rtf") || !data.left(start).trimmed().isEmpty())
        return TextCodec::decodeUtf8OrWindows1252(rtf);
    return RtfReader(data).read();
}
