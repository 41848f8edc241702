// The RTF of notes: a writer for formatted notes and a reader for exactly what it writes. Other
// RTF is no note of ours; its plain text comes from the program's RTF reader.
#include "noteeditor/NoteRtf.h"

#include "documents/TextConversion.h"
#include "platform/TextCodec.h"

#include <QHash>

#include <cmath>
#include <vector>

namespace {
// Plain text shows this as an ordinary space (see NoteParagraph::plainText).
constexpr QChar kNoBreakSpace(0x00A0);

// Points to twips, 20 per point, rounded: 1.5 pt gives 30 and -18 pt gives -360.
int twips(double points)
{
    return int(std::lround(points * 20));
}

// Points to the half-points of \fs, at least 1 so the reader, which takes only \fs above 0,
// accepts it: 11 pt gives 22, and 0.2 pt would round to 0 and gives 1.
int halfPoints(double points)
{
    return std::max(1, int(std::lround(points * 2)));
}

// Text for the RTF body: ASCII as it is, RTF's own characters escaped, the rest as Unicode
// escapes (one fallback character each).
void appendText(QString& out, const QString& text, bool inFontName = false)
{
    // In a font name a tab is dropped, and ';' becomes a hex escape, because the reader ends the
    // font entry at its final ';'.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == '\t' && !inFontName) {
            out += QStringLiteral("\\tab ");
        } else if (c == NoteRtf::kLineBreak && !inFontName) {
            out += QStringLiteral("\\line ");
        } else if (u == ';' && inFontName) {
            out += QStringLiteral("\\'3b");
        } else if (u < 0x20) {
            continue; // other control characters have no place in a note
        } else if (u < 0x80) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
        }
    }
}

// One Writer serves one write: collect() fills the font and colour tables as member state, and
// formatWords() then looks the numbers up in them.
class Writer
{
public:
    QString write(const NoteDocument& document)
    {
        // An empty document still gets one paragraph, so the reader gives back one empty paragraph
        // rather than none.
        QList<NoteParagraph> paragraphs = document.paragraphs;
        if (paragraphs.isEmpty())
            paragraphs.append(NoteParagraph{});
        // The tables first: every font and colour used, in the order of first use.
        for (const NoteParagraph& paragraph : paragraphs) {
            for (const NoteRun& run : paragraph.runs)
                collect(run.format);
            collect(paragraph.endFormat);
        }
        QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl");
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            // Fonts are numbered by their position in the table. \fnil is the only family word the
            // reader accepts.
            out += QStringLiteral("{\\f%1\\fnil ").arg(i);
            appendText(out, m_fonts[i], true);
            out += QStringLiteral(";}");
        }
        // The colour table starts with an empty entry, so colour i of m_colours is \cf(i+1). For
        // example 0x336699 is written \red51\green102\blue153;.
        out += QStringLiteral("}\r\n{\\colortbl ;");
        for (const quint32 colour : m_colours)
            out += QStringLiteral("\\red%1\\green%2\\blue%3;")
                       .arg((colour >> 16) & 0xFF)
                       .arg((colour >> 8) & 0xFF)
                       .arg(colour & 0xFF);
        // The reader requires this group with exactly this text, and NoteRtf::read searches for it
        // before parsing.
        out += QStringLiteral("}\r\n{\\*\\generator ") + NoteRtf::generatorName() + QStringLiteral(";}\\viewkind4\r\n");
        for (qsizetype p = 0; p < paragraphs.size(); ++p) {
            const NoteParagraph& paragraph = paragraphs[p];
            // Each paragraph restarts with \pard, so the reader resets alignment, indents and
            // bullet instead of carrying them over from the paragraph before.
            out += QStringLiteral("\\pard");
            switch (paragraph.alignment) {
            case NoteAlignment::Left: out += QStringLiteral("\\ql"); break;
            case NoteAlignment::Centre: out += QStringLiteral("\\qc"); break;
            case NoteAlignment::Right: out += QStringLiteral("\\qr"); break;
            case NoteAlignment::Justify: out += QStringLiteral("\\qj"); break;
            }
            out += QStringLiteral("\\li%1\\fi%2\\ri%3")
                       .arg(twips(paragraph.leftIndent))
                       .arg(twips(paragraph.firstLineOffset))
                       .arg(twips(paragraph.rightIndent));
            if (paragraph.bullet)
                out += QStringLiteral("{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'b7}}");
            // An empty paragraph still states its format, so the reader restores the format of an
            // empty line.
            if (paragraph.runs.isEmpty())
                out += formatWords(paragraph.endFormat) + QLatin1Char(' ');
            for (const NoteRun& run : paragraph.runs) {
                // After \plain every run states its whole format, so no run depends on the one
                // before. The reader consumes the one space that ends the control word, so a run
                // that starts with a space keeps it.
                out += formatWords(run.format) + QLatin1Char(' ');
                appendText(out, run.text);
            }
            // \par goes only between paragraphs: N paragraphs give N-1 \par, and the reader
            // completes the last paragraph at the closing brace.
            if (p + 1 < paragraphs.size())
                out += QStringLiteral("\\par\r\n");
        }
        out += QStringLiteral("\r\n}\r\n");
        return out;
    }

private:
    void collect(const NoteCharFormat& format)
    {
        if (!m_fonts.contains(format.fontName))
            m_fonts.append(format.fontName);
        // A format without a colour adds no entry and is written without \cf.
        if (format.colour && !m_colours.contains(*format.colour))
            m_colours.append(*format.colour);
    }

    QString formatWords(const NoteCharFormat& format) const
    {
        QString words = QStringLiteral("\\plain\\f%1\\fs%2")
                            .arg(m_fonts.indexOf(format.fontName))
                            .arg(halfPoints(format.pointSize));
        if (format.bold)
            words += QStringLiteral("\\b");
        if (format.italic)
            words += QStringLiteral("\\i");
        if (format.underline)
            words += QStringLiteral("\\ul");
        if (format.colour)
            words += QStringLiteral("\\cf%1").arg(m_colours.indexOf(*format.colour) + 1);
        return words;
    }

    QStringList m_fonts;
    QList<quint32> m_colours;
};

// Reads our own RTF: any word or destination the writer does not write makes it give up.
class Reader
{
public:
    explicit Reader(const QString& rtf)
        : m_rtf(rtf)
    {
    }

    // Any input the writer would not produce answers nothing, so the caller can fall back to the
    // general RTF reader.
    std::optional<NoteDocument> read()
    {
        qsizetype start = 0;
        while (start < m_rtf.size() && m_rtf[start].isSpace())
            ++start;
        if (!m_rtf.mid(start, 6).startsWith(QLatin1String("{\\rtf1")))
            return std::nullopt;
        m_pos = start;
        while (m_pos < m_rtf.size()) {
            const QChar c = m_rtf[m_pos++];
            if (c == QLatin1Char('{')) {
                // '{' saves the whole state, so a destination or format set inside a group is
                // undone at its '}'. The first '{' saves the outer state, so a stack size of 1
                // means the document's own group.
                m_stack.push_back(m_state);
                m_state.groupStart = true;
                continue;
            }
            if (c == QLatin1Char('}')) {
                if (m_stack.size() == 1) {
                    // The end of the document: only blanks may follow.
                    if (m_state.destination != Destination::Body || !m_sawGenerator || m_starred)
                        return std::nullopt;
                    for (qsizetype i = m_pos; i < m_rtf.size(); ++i)
                        if (!m_rtf[i].isSpace())
                            return std::nullopt;
                    // The last paragraph has no \par; it is completed here.
                    finishParagraph();
                    return m_document;
                }
                if (!closeGroup())
                    return std::nullopt;
                continue;
            }
            // groupStart holds only for the first token after '{'; any other character clears it.
            const bool groupStart = m_state.groupStart;
            m_state.groupStart = false;
            if (c == QLatin1Char('\\')) {
                if (!control(groupStart))
                    return std::nullopt;
                continue;
            }
            // Line breaks in the RTF source are not text; the writer puts them after tables and
            // after \par.
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                continue;
            if (!text(c))
                return std::nullopt;
        }
        return std::nullopt; // the document's group never closed
    }

private:
    // Decides what control words and characters mean in the current group.
    enum class Destination { None, Body, FontTable, Font, ColourTable, Generator, Bullet, BulletText };

    struct State
    {
        Destination destination = Destination::None;
        bool groupStart = false;
        NoteCharFormat format;
    };

    bool closeGroup()
    {
        if (m_state.destination == Destination::Font) {
            // A font entry must end with ';', which is removed: "Arial;" is stored as "Arial"
            // under its \f number.
            if (!m_fontName.endsWith(QLatin1Char(';')))
                return false;
            m_fonts.insert(m_fontNumber, m_fontName.chopped(1));
        } else if (m_state.destination == Destination::Generator) {
            if (m_generator.trimmed() != NoteRtf::generatorName() + QLatin1Char(';'))
                return false;
            m_sawGenerator = true;
        }
        if (m_stack.empty())
            return false;
        const Destination inner = m_state.destination;
        m_state = m_stack.back();
        m_stack.pop_back();
        // A bullet group closing back into the body marks the current paragraph as bulleted.
        if (inner == Destination::Bullet && m_state.destination == Destination::Body)
            m_paragraph.bullet = true;
        return true;
    }

    bool control(bool groupStart)
    {
        if (m_pos >= m_rtf.size())
            return false;
        const QChar c = m_rtf[m_pos];
        // A character that is not an ASCII letter forms a control symbol. Otherwise ASCII letters
        // form the word, an optional '-' and digits form the parameter, and one following space
        // belongs to the word: "\li-360 x" gives li and -360, with m_pos on 'x'. A '-' without
        // digits fails toInt and is rejected.
        if (!c.isLetter() || c.unicode() > 0x7F) {
            ++m_pos;
            return symbol(c, groupStart);
        }
        const qsizetype wordStart = m_pos;
        while (m_pos < m_rtf.size() && m_rtf[m_pos].unicode() < 0x80 && m_rtf[m_pos].isLetter())
            ++m_pos;
        const QString word = m_rtf.mid(wordStart, m_pos - wordStart);
        std::optional<int> parameter;
        const qsizetype numberStart = m_pos;
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == QLatin1Char('-'))
            ++m_pos;
        while (m_pos < m_rtf.size() && m_rtf[m_pos].unicode() < 0x80 && m_rtf[m_pos].isDigit())
            ++m_pos;
        if (m_pos > numberStart) {
            bool ok = false;
            parameter = m_rtf.mid(numberStart, m_pos - numberStart).toInt(&ok);
            if (!ok)
                return false;
        }
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == QLatin1Char(' '))
            ++m_pos;
        return controlWord(word, parameter, groupStart);
    }

    bool symbol(QChar c, bool groupStart)
    {
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            return text(c);
        // '*' counts only right after '{'. It keeps groupStart set, so the destination word that
        // follows is still seen as opening the group.
        if (c == QLatin1Char('*') && groupStart) {
            m_state.groupStart = true; // the destination's word follows
            m_starred = true;
            return true;
        }
        if (c == QLatin1Char('\'')) {
            if (m_pos + 2 > m_rtf.size())
                return false;
            bool ok = false;
            // Two hex digits name a Windows-1252 byte: "\'3b" gives ';', as the writer uses in
            // font names.
            const int value = m_rtf.mid(m_pos, 2).toInt(&ok, 16);
            m_pos += 2;
            if (!ok)
                return false;
            if (value == 0)
                return true; // a NUL is no text
            return text(TextCodec::fromWindows1252(QByteArray(1, char(value))).at(0));
        }
        return false;
    }

    bool controlWord(const QString& word, std::optional<int> parameter, bool groupStart)
    {
        const bool starred = m_starred;
        // The star applies only to the word right after it, so it is taken and cleared at once.
        m_starred = false;
        State& s = m_state;
        // A word without a parameter counts as 1: "\b" turns bold on and "\b0" turns it off.
        const int value = parameter.value_or(1);
        switch (s.destination) {
        case Destination::None:
            // \rtf1 is accepted only once, as the first word inside the document's group.
            if (word == QLatin1String("rtf") && parameter == 1 && m_stack.size() == 1 && !m_begun) {
                m_begun = true;
                s.destination = Destination::Body;
                return true;
            }
            return false;
        case Destination::FontTable:
            // A font entry must open as {\fN, with the number as the group's first word.
            if (word == QLatin1String("f") && parameter && groupStart) {
                s.destination = Destination::Font;
                m_fontNumber = *parameter;
                m_fontName.clear();
                return true;
            }
            return false;
        case Destination::Font: return word == QLatin1String("fnil") && !parameter;
        case Destination::ColourTable:
            // Each component is masked to 0..255 and merged into the 0xRRGGBB value being built; a
            // ';' in text() completes the entry.
            if (word == QLatin1String("red") && parameter)
                m_colour = (m_colour & 0x00FFFF) | (quint32(*parameter & 0xFF) << 16);
            else if (word == QLatin1String("green") && parameter)
                m_colour = (m_colour & 0xFF00FF) | (quint32(*parameter & 0xFF) << 8);
            else if (word == QLatin1String("blue") && parameter)
                m_colour = (m_colour & 0xFFFF00) | quint32(*parameter & 0xFF);
            else
                return false;
            return true;
        case Destination::Generator: return false;
        case Destination::Bullet:
            if (word == QLatin1String("pntxtb") && groupStart) {
                s.destination = Destination::BulletText;
                return true;
            }
            return word == QLatin1String("pnlvlblt") || word == QLatin1String("pnindent");
        case Destination::BulletText: return false;
        case Destination::Body: break;
        }

        // The body, and the header words before the first paragraph.
        if (groupStart) {
            if (word == QLatin1String("fonttbl") && !starred) {
                s.destination = Destination::FontTable;
                return true;
            }
            if (word == QLatin1String("colortbl") && !starred) {
                s.destination = Destination::ColourTable;
                m_colour = 0;
                return true;
            }
            if (word == QLatin1String("generator") && starred) {
                s.destination = Destination::Generator;
                m_generator.clear();
                return true;
            }
            if (word == QLatin1String("pn") && starred) {
                s.destination = Destination::Bullet;
                return true;
            }
            return false;
        }
        // Header words are accepted, with their parameters ignored, only before the first \pard.
        if (word == QLatin1String("ansi") || word == QLatin1String("ansicpg") || word == QLatin1String("deff")
            || word == QLatin1String("viewkind"))
            return !m_inText;
        if (word == QLatin1String("uc"))
            return parameter == 1;
        // \pard resets the paragraph's properties but keeps any runs already collected. It also
        // opens body text, which before it may only be blanks.
        if (word == QLatin1String("pard")) {
            m_paragraph.alignment = NoteAlignment::Left;
            m_paragraph.leftIndent = m_paragraph.firstLineOffset = m_paragraph.rightIndent = 0;
            m_paragraph.bullet = false;
            m_inText = true;
            return true;
        }
        if (word == QLatin1String("ql") || word == QLatin1String("qc") || word == QLatin1String("qr")
            || word == QLatin1String("qj")) {
            const QChar kind = word.at(1);
            m_paragraph.alignment = kind == QLatin1Char('c') ? NoteAlignment::Centre
                : kind == QLatin1Char('r')                   ? NoteAlignment::Right
                : kind == QLatin1Char('j')                   ? NoteAlignment::Justify
                                                             : NoteAlignment::Left;
            return true;
        }
        if (word == QLatin1String("li") && parameter) {
            // Twips back to points: \li567 gives 28.35.
            m_paragraph.leftIndent = *parameter / 20.0;
            return true;
        }
        if (word == QLatin1String("fi") && parameter) {
            m_paragraph.firstLineOffset = *parameter / 20.0;
            return true;
        }
        if (word == QLatin1String("ri") && parameter) {
            m_paragraph.rightIndent = *parameter / 20.0;
            return true;
        }
        if (word == QLatin1String("plain")) {
            // \plain resets the character format to its defaults, with font 0 when the table has
            // one and 12 pt.
            s.format = NoteCharFormat{};
            s.format.fontName = m_fonts.value(0, s.format.fontName);
            s.format.pointSize = 12;
            return true;
        }
        if (word == QLatin1String("f") && parameter) {
            // A font number missing from the table rejects the text.
            if (!m_fonts.contains(*parameter))
                return false;
            s.format.fontName = m_fonts.value(*parameter);
            return true;
        }
        if (word == QLatin1String("fs") && parameter && *parameter > 0) {
            // Half-points to points: \fs23 gives 11.5 pt.
            s.format.pointSize = *parameter / 2.0;
            return true;
        }
        if (word == QLatin1String("b")) {
            s.format.bold = value != 0;
            return true;
        }
        if (word == QLatin1String("i")) {
            s.format.italic = value != 0;
            return true;
        }
        if (word == QLatin1String("ul")) {
            s.format.underline = value != 0;
            return true;
        }
        if (word == QLatin1String("ulnone")) {
            s.format.underline = false;
            return true;
        }
        if (word == QLatin1String("cf") && parameter) {
            // \cf0 clears the colour, and \cfN picks entry N-1 of the read table, the inverse of
            // the writer's +1.
            if (*parameter == 0)
                s.format.colour.reset();
            else if (*parameter <= m_colours.size())
                s.format.colour = m_colours[*parameter - 1];
            else
                return false;
            return true;
        }
        if (word == QLatin1String("par")) {
            finishParagraph();
            return true;
        }
        if (word == QLatin1String("tab"))
            return text(QLatin1Char('\t'));
        if (word == QLatin1String("line"))
            return text(NoteRtf::kLineBreak);
        if (word == QLatin1String("u") && parameter) {
            // one fallback character follows (\uc1), which is skipped
            if (m_pos < m_rtf.size() && m_rtf[m_pos] != QLatin1Char('\\') && m_rtf[m_pos] != QLatin1Char('{')
                && m_rtf[m_pos] != QLatin1Char('}'))
                ++m_pos;
            const std::optional<char16_t> unit = TextCodec::rtfUnicodeUnit(*parameter);
            return unit ? text(QChar(*unit)) : true; // a number that names no character is dropped
        }
        return false;
    }

    bool text(QChar c)
    {
        // Characters go to the current destination: font names and the generator collect them,
        // bullet text swallows them, and other tables allow only blanks.
        switch (m_state.destination) {
        case Destination::Font: m_fontName += c; return true;
        case Destination::Generator: m_generator += c; return true;
        case Destination::ColourTable:
            if (c == QLatin1Char(';')) {
                // The first ';' closes the table's leading empty entry, which is not stored, so
                // m_colours[0] is the colour of \cf1.
                if (m_colourEntries++ > 0)
                    m_colours.append(m_colour);
                m_colour = 0;
                return true;
            }
            return c.isSpace();
        case Destination::BulletText: return true;
        case Destination::Body: break;
        default: return c.isSpace();
        }
        if (!m_inText)
            return c.isSpace();
        // A character of the same format as the last run extends that run, so "\plain\f0\fs24 ab"
        // gives one run "ab". endFormat follows the format of the last character.
        if (!m_paragraph.runs.isEmpty() && m_paragraph.runs.back().format == m_state.format)
            m_paragraph.runs.back().text += c;
        else
            m_paragraph.runs.append(NoteRun{QString(c), m_state.format});
        m_paragraph.endFormat = m_state.format;
        return true;
    }

    void finishParagraph()
    {
        // An empty paragraph takes the format in effect as its end format, matching what the
        // writer states for empty paragraphs.
        if (m_paragraph.runs.isEmpty())
            m_paragraph.endFormat = m_state.format;
        m_document.paragraphs.append(m_paragraph);
        // The format in effect goes on.
        m_paragraph = m_paragraph.continued();
    }

    const QString& m_rtf;
    qsizetype m_pos = 0;
    std::vector<State> m_stack;
    State m_state;
    bool m_begun = false;
    bool m_starred = false;
    bool m_inText = false;
    bool m_sawGenerator = false;
    // Font numbers from the table may be sparse, hence a map rather than a list.
    QHash<int, QString> m_fonts;
    int m_fontNumber = 0;
    QString m_fontName;
    QString m_generator;
    QList<quint32> m_colours;
    quint32 m_colour = 0;
    // Counts the ';' seen in the colour table, so the leading empty entry can be skipped.
    int m_colourEntries = 0;
    NoteParagraph m_paragraph;
    NoteDocument m_document;
};
} // namespace

// Copies only the paragraph properties; runs and end format start fresh.
NoteParagraph NoteParagraph::continued() const
{
    NoteParagraph next;
    next.alignment = alignment;
    next.leftIndent = leftIndent;
    next.firstLineOffset = firstLineOffset;
    next.rightIndent = rightIndent;
    next.bullet = bullet;
    return next;
}

QString NoteParagraph::plainText() const
{
    QString text;
    for (const NoteRun& run : runs)
        text += run.text;
    text.replace(NoteRtf::kLineBreak, QLatin1Char('\n'));
    text.replace(kNoBreakSpace, QLatin1Char(' '));
    return text;
}

// Paragraphs are joined with '\n' and none follows the last; a paragraph's own line breaks also
// become '\n', so the plain text does not show where paragraphs end.
QString NoteDocument::plainText() const
{
    QStringList lines;
    for (const NoteParagraph& paragraph : paragraphs)
        lines << paragraph.plainText();
    return lines.join(QLatin1Char('\n'));
}

NoteDocument NoteDocument::fromPlainText(const QString& text, const NoteCharFormat& format)
{
    NoteDocument document;
    QString normalised = text;
    // CRLF is normalised before lone CR, so "\r\n" becomes one break and not two.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Each line becomes one paragraph: "a\r\nb\n" gives "a", "b" and an empty paragraph, and an
    // empty text gives one empty paragraph. Empty lines carry the format as their end format.
    for (const QString& line : normalised.split(QLatin1Char('\n'))) {
        NoteParagraph paragraph;
        paragraph.endFormat = format;
        if (!line.isEmpty())
            paragraph.runs.append(NoteRun{line, format});
        document.paragraphs.append(paragraph);
    }
    return document;
}

QString NoteRtf::generatorName()
{
    return QStringLiteral("Dravonel Lumaris Notiz 1");
}

QString NoteRtf::write(const NoteDocument& document)
{
    return Writer().write(document);
}

std::optional<NoteDocument> NoteRtf::read(const QString& rtf)
{
    // A cheap substring test turns away RTF from other programs before any parsing.
    if (!rtf.contains(QStringLiteral("{\\*\\generator ") + generatorName() + QLatin1Char(';')))
        return std::nullopt;
    return Reader(rtf).read();
}

bool NoteRtf::isRtf(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    // Only the prefix after leading blanks is checked; neither the version nor the rest of the
    // text is examined.
    return text.mid(start, 5) == QLatin1String("{\\rtf");
}

QString NoteRtf::plainText(const QString& stored)
{
    // An empty text gives "". Our RTF gives its parsed text, a text that is not RTF is taken as
    // plain text and returned as stored, and other RTF goes to the general reader as UTF-8 bytes.
    if (stored.isEmpty())
        return {};
    if (const std::optional<NoteDocument> document = read(stored))
        return document->plainText();
    if (!isRtf(stored))
        return stored;
    return RtfToText(stored.toUtf8());
}
