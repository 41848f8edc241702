// RTF written by other programs (WordPad, Word, LibreOffice and the like) read into a note with the
// formatting a note can hold. Groups are kept on a stack of their own, so that no depth of nesting
// reaches the call stack; damage ends the reading where it begins, with what was read until then.
#include "noteeditor/NoteRtf.h"

#include "documents/TextConversion.h"
#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <vector>

namespace {

// Groups whose content is not part of the note's text.
const QSet<QString>& skippedDestinations()
{
    // The names are compared against control words after the "\*" check has been bypassed, so each
    // of these groups is skipped whether or not it is starred; nested groups inherit the skip
    // through State::inheritedSkip.
    static const QSet<QString> names{QStringLiteral("stylesheet"), QStringLiteral("info"), QStringLiteral("header"),
        QStringLiteral("headerl"), QStringLiteral("headerr"), QStringLiteral("headerf"), QStringLiteral("footer"),
        QStringLiteral("footerl"), QStringLiteral("footerr"), QStringLiteral("footerf"), QStringLiteral("footnote"),
        QStringLiteral("annotation"), QStringLiteral("xe"), QStringLiteral("tc"), QStringLiteral("txe"),
        QStringLiteral("rxe"), QStringLiteral("fldinst"), QStringLiteral("nonshppict"), QStringLiteral("listtable"),
        QStringLiteral("listoverridetable"), QStringLiteral("revtbl"), QStringLiteral("rsidtbl"),
        QStringLiteral("generator"), QStringLiteral("filetbl"), QStringLiteral("pgdsctbl"), QStringLiteral("template"),
        QStringLiteral("bkmkstart"), QStringLiteral("bkmkend"), QStringLiteral("pntxta"), QStringLiteral("pntxtb"),
        QStringLiteral("author"), QStringLiteral("operator"), QStringLiteral("title"), QStringLiteral("subject"),
        QStringLiteral("keywords"), QStringLiteral("comment"), QStringLiteral("doccomm"), QStringLiteral("objdata"),
        QStringLiteral("themedata"), QStringLiteral("colorschememapping"), QStringLiteral("datastore"),
        QStringLiteral("latentstyles"), QStringLiteral("xmlnstbl"), QStringLiteral("mmathPr"),
        QStringLiteral("nonesttables")};
    return names;
}

// One reader serves one read() call: it walks the string once, keeping the current group's state
// in m_state and the enclosing groups' states on m_stack, while the tables, the paragraph being
// built and the document are shared across all groups.
class ForeignReader
{
public:
    explicit ForeignReader(const QString& rtf)
        : m_rtf(rtf)
    {
    }

    NoteDocument read()
    {
        // Reading starts just inside the first '{'; that outermost group is never pushed, so its
        // closing '}' meets an empty stack and ends the loop, and anything after it is ignored.
        m_pos = m_rtf.indexOf(QLatin1Char('{')) + 1;
        // The font table has not been read yet here, so the name falls back to the default of
        // NoteCharFormat; a later \plain picks up the table's default font.
        m_state.format = plainFormat();
        m_stack.reserve(64);
        bool ended = false;
        while (m_pos < m_rtf.size() && !ended) {
            const QChar c = m_rtf[m_pos++];
            if (c == QLatin1Char('{')) {
                // Bytes collected from \'hh escapes belong to the outer group and must be decoded
                // into its destination before the new state takes over.
                flushBytes();
                m_stack.push_back(m_state);
                m_state.groupStart = true;
                // The pushed copy keeps the outer destination; only the new group learns that its
                // parent was skipped.
                m_state.inheritedSkip = m_state.destination == Destination::Skip;
                continue;
            }
            if (c == QLatin1Char('}')) {
                flushBytes();
                m_fallback = 0;
                ended = !closeGroup();
                continue;
            }
            // Any character other than a brace ends the group's start, so only the very first
            // control word of a group can count as its destination (see the "\*" handling in
            // symbol()).
            const bool groupStart = m_state.groupStart;
            m_state.groupStart = false;
            if (c == QLatin1Char('\\')) {
                control(groupStart);
                continue;
            }
            // Bare line ends in RTF source are formatting of the file, not text.
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                continue;
            flushBytes();
            if (m_fallback > 0) {
                --m_fallback;
                continue;
            }
            text(QString(c));
        }
        flushBytes();
        // The last paragraph is kept when it has text, and an empty document still gets one
        // paragraph.
        if (!m_paragraph.runs.isEmpty() || m_document.paragraphs.isEmpty())
            finishParagraph();
        return m_document;
    }

private:
    enum class Destination { Body, Skip, FontTable, ColourTable, ListText, Bullet };

    // A copy of the whole state is pushed at each '{' and restored at '}', so every change made by
    // control words lasts only until the end of its group.
    struct State
    {
        Destination destination = Destination::Body;
        bool groupStart = false;
        bool inheritedSkip = false; // the group lies in a skipped one
        bool hidden = false;
        bool star = false; // "\*" began the group
        bool inObject = false;
        int uc = 1;
        // The font number chosen with \f, -1 while none is; currentCodePage() falls back to the
        // document's default font then.
        int font = -1;
        NoteCharFormat format;
    };

    NoteCharFormat plainFormat() const
    {
        NoteCharFormat format;
        format.fontName = m_fonts.value(m_defaultFont, format.fontName);
        // 12 points is the size RTF assumes when no \fs is given.
        format.pointSize = 12;
        return format;
    }

    // Ends the group; false when it was the document's own (what follows is not read).
    bool closeGroup()
    {
        if (m_stack.empty())
            return false;
        // Work that depends on what the group held (a font entry, a list's number, a bullet) is
        // done when it closes, looking at the inner state after the outer one is restored.
        const State inner = m_state;
        m_state = m_stack.back();
        m_stack.pop_back();
        if (inner.destination == Destination::FontTable && m_fontNumber >= 0)
            storeFont();
        if (inner.destination == Destination::ListText && m_state.destination != Destination::ListText)
            endListText(inner.format);
        if (inner.destination == Destination::Bullet && m_state.destination != Destination::Bullet && m_pnBullet)
            m_paragraph.bullet = true;
        // m_shapeDepth is the stack size inside the \shp group, so popping that group leaves fewer
        // entries and ends the shape: a shape at depth 3 ends when the stack shrinks to 2.
        if (m_shapeDepth > int(m_stack.size()))
            m_shapeDepth = -1;
        return true;
    }

    void storeFont()
    {
        // Font entries look like "Arial;" or " Times New Roman ;": the name is trimmed, the ';'
        // dropped and trimmed again.
        QString name = m_fontName.trimmed();
        if (name.endsWith(QLatin1Char(';')))
            name.chop(1);
        // The first entry for a number wins; a repeated number does not replace it.
        if (!name.isEmpty() && !m_fonts.contains(m_fontNumber))
            m_fonts.insert(m_fontNumber, name.trimmed());
        m_fontName.clear();
        m_fontNumber = -1;
    }

    void control(bool groupStart)
    {
        if (m_pos >= m_rtf.size())
            return;
        const QChar c = m_rtf[m_pos];
        // A backslash followed by anything but an ASCII letter is a control symbol such as \' or
        // \{, and only that one character is consumed.
        if (c.unicode() >= 0x80 || !c.isLetter()) {
            ++m_pos;
            symbol(c, groupStart);
            return;
        }
        const qsizetype wordStart = m_pos;
        // Control words are capped at 32 letters so a run of letters cannot grow the word without
        // bound.
        while (
            m_pos < m_rtf.size() && m_rtf[m_pos].unicode() < 0x80 && m_rtf[m_pos].isLetter() && m_pos - wordStart < 32)
            ++m_pos;
        const QString word = m_rtf.mid(wordStart, m_pos - wordStart);
        std::optional<int> parameter;
        const qsizetype numberStart = m_pos;
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == QLatin1Char('-'))
            ++m_pos;
        while (m_pos < m_rtf.size() && m_rtf[m_pos].unicode() < 0x80 && m_rtf[m_pos].isDigit())
            ++m_pos;
        const bool minus = numberStart < m_rtf.size() && m_rtf[numberStart] == QLatin1Char('-');
        // For "\li-" with no digits the position goes back before the '-', which then reads as
        // ordinary text.
        if (m_pos > numberStart + (minus ? 1 : 0)) {
            // A number too large for RTF's 32 bits counts as none.
            bool ok = false;
            const int value = m_rtf.mid(numberStart, std::min<qsizetype>(m_pos - numberStart, 12)).toInt(&ok);
            if (ok && m_pos - numberStart <= 11)
                parameter = value;
        } else {
            m_pos = numberStart;
        }
        // One space after a control word is its delimiter and is not text.
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == QLatin1Char(' '))
            ++m_pos;
        if (word != QLatin1String("bin"))
            flushBytes();
        controlWord(word, parameter, groupStart);
    }

    void symbol(QChar c, bool groupStart)
    {
        if (c == QLatin1Char('\'')) {
            // A \' cut off by the end of the text ends the reading.
            if (m_pos + 2 > m_rtf.size()) {
                m_pos = m_rtf.size();
                return;
            }
            bool ok = false;
            const int value = m_rtf.mid(m_pos, 2).toInt(&ok, 16);
            m_pos += 2;
            if (!ok || value == 0)
                return;
            if (m_fallback > 0) {
                --m_fallback;
                return;
            }
            const int codePage = currentCodePage();
            // Bytes are decoded in runs so that multi-byte code pages see both bytes of a
            // character together; a change of font charset splits the run.
            if (!m_bytes.isEmpty() && codePage != m_bytesCodePage)
                flushBytes();
            m_bytesCodePage = codePage;
            m_bytes.append(char(value));
            return;
        }
        flushBytes();
        if (c == QLatin1Char('*')) {
            // "\*" matters only at the start of a group; keeping groupStart set lets the
            // destination word after it still be seen as first.
            if (groupStart) {
                m_state.star = true;
                m_state.groupStart = true; // the destination's word follows
            }
            return;
        }
        if (m_fallback > 0) {
            --m_fallback;
            return;
        }
        switch (c.unicode()) {
        case '\\':
        case '{':
        case '}': text(QString(c)); return;
        case '~': text(QString(QChar(0x00A0))); return;
        case '_': text(QStringLiteral("-")); return;
        // A backslash before a line end means a paragraph end in RTF.
        case '\r':
        case '\n':
            if (m_state.destination == Destination::Body && !skipping())
                finishParagraph();
            return;
        default: return; // "\-" optional hyphen, "\:" index entry and the rest show nothing
        }
    }

    bool skipping() const { return m_state.destination == Destination::Skip || m_state.inheritedSkip; }

    void controlWord(const QString& word, std::optional<int> parameter, bool groupStart)
    {
        State& s = m_state;
        if (word == QLatin1String("bin")) {
            flushBytes();
            // \binN is followed by N raw bytes that are not RTF; they are jumped over, never past
            // the end, and a negative or missing count skips nothing.
            m_pos = std::min(m_rtf.size(), m_pos + std::max<qsizetype>(0, parameter.value_or(0)));
            return;
        }
        if (skipping()) {
            // A picture inside a drawing shape is the shape's picture: one mark for the shape.
            if (word == QLatin1String("pict") && m_shapeDepth >= 0 && !m_shapeMarked) {
                m_shapeMarked = true;
                pictureMark();
            }
            // \result inside \object marks the object's shown result, so that group switches back
            // to body text and its content appears.
            if (word == QLatin1String("result") && s.inObject) {
                s.destination = Destination::Body;
                s.inheritedSkip = false;
            }
            return;
        }
        if (m_fallback > 0 && word != QLatin1String("u")) {
            --m_fallback;
            return;
        }
        // Toggle words without a number mean on: "\b" sets bold, "\b0" clears it.
        const int value = parameter.value_or(1);

        // Destinations.
        if (word == QLatin1String("fonttbl")) {
            s.destination = Destination::FontTable;
            return;
        }
        if (word == QLatin1String("colortbl")) {
            s.destination = Destination::ColourTable;
            m_colour.reset();
            return;
        }
        if (word == QLatin1String("pntext") || word == QLatin1String("listtext")) {
            s.destination = Destination::ListText;
            m_listText.clear();
            return;
        }
        if (word == QLatin1String("pn") && s.destination == Destination::Body) {
            s.destination = Destination::Bullet;
            m_pnBullet = false;
            return;
        }
        // Returning before the skip test keeps these starred groups visible, so pictures within
        // \shppict and the shown text of fields are read.
        if (word == QLatin1String("shppict") || word == QLatin1String("fldrslt")) {
            return; // their content is shown
        }
        if (word == QLatin1String("pict")) {
            pictureMark();
            s.destination = Destination::Skip;
            return;
        }
        if (word == QLatin1String("shp")) {
            m_shapeDepth = int(m_stack.size());
            m_shapeMarked = false;
            s.destination = Destination::Skip;
            return;
        }
        if (word == QLatin1String("object")) {
            s.destination = Destination::Skip;
            s.inObject = true;
            return;
        }
        // An unknown destination introduced with "\*" is skipped, as the RTF rule for starred
        // groups asks.
        if (skippedDestinations().contains(word) || (s.star && groupStart)) {
            s.destination = Destination::Skip;
            return;
        }

        switch (s.destination) {
        case Destination::FontTable:
            // Entries written without their own groups follow each other directly, so a new \f
            // stores the entry before it.
            if (word == QLatin1String("f") && parameter) {
                if (m_fontNumber >= 0)
                    storeFont();
                m_fontNumber = *parameter;
                m_fontName.clear();
            } else if (word == QLatin1String("fcharset") && parameter && m_fontNumber >= 0) {
                m_charsets.insert(m_fontNumber, *parameter);
            } else if (word == QLatin1String("u") && parameter) {
                unicode(*parameter);
            }
            return;
        case Destination::ColourTable: {
            // Components are clamped to 0..255 and merged into 0xRRGGBB; the entry is stored when
            // its ';' arrives in text().
            const quint32 part = quint32(std::clamp(value, 0, 255));
            const quint32 colour = m_colour.value_or(0);
            if (word == QLatin1String("red"))
                m_colour = (colour & 0x00FFFF) | (part << 16);
            else if (word == QLatin1String("green"))
                m_colour = (colour & 0xFF00FF) | (part << 8);
            else if (word == QLatin1String("blue"))
                m_colour = (colour & 0xFFFF00) | part;
            return;
        }
        case Destination::Bullet:
            if (word == QLatin1String("pnlvlblt"))
                m_pnBullet = true;
            return;
        case Destination::ListText:
        case Destination::Body:
        case Destination::Skip: break;
        }

        // Characters.
        if (word == QLatin1String("u") && parameter) {
            unicode(*parameter);
            // The next uc characters are the ANSI fallback for this character and are skipped.
            m_fallback = s.uc;
            return;
        }
        if (word == QLatin1String("uc")) {
            s.uc = std::max(0, parameter.value_or(1));
            return;
        }
        static const QHash<QString, QString> characters{
            {QStringLiteral("tab"), QStringLiteral("\t")},
            {QStringLiteral("cell"), QStringLiteral("\t")},
            {QStringLiteral("nestcell"), QStringLiteral("\t")},
            {QStringLiteral("line"), QString(NoteRtf::kLineBreak)},
            {QStringLiteral("emdash"), QString(QChar(0x2014))},
            {QStringLiteral("endash"), QString(QChar(0x2013))},
            {QStringLiteral("emspace"), QStringLiteral(" ")},
            {QStringLiteral("enspace"), QStringLiteral(" ")},
            {QStringLiteral("qmspace"), QStringLiteral(" ")},
            {QStringLiteral("bullet"), QString(QChar(0x2022))},
            {QStringLiteral("lquote"), QString(QChar(0x2018))},
            {QStringLiteral("rquote"), QString(QChar(0x2019))},
            {QStringLiteral("ldblquote"), QString(QChar(0x201C))},
            {QStringLiteral("rdblquote"), QString(QChar(0x201D))},
        };
        if (const auto it = characters.constFind(word); it != characters.constEnd()) {
            text(*it);
            return;
        }

        // The character format.
        if (word == QLatin1String("plain")) {
            // \plain also forgets the font number, so bytes decode with the default font's code
            // page again.
            s.format = plainFormat();
            s.font = -1;
            s.hidden = false;
            return;
        }
        if (word == QLatin1String("f") && parameter) {
            s.font = *parameter;
            // An unknown font number keeps the current name.
            s.format.fontName = m_fonts.value(*parameter, s.format.fontName);
            return;
        }
        if (word == QLatin1String("fs") && parameter && *parameter > 0) {
            // \fs counts half-points: \fs24 is 12 points; zero and negative sizes are ignored.
            s.format.pointSize = *parameter / 2.0;
            return;
        }
        if (word == QLatin1String("b")) {
            s.format.bold = value != 0;
            return;
        }
        if (word == QLatin1String("i")) {
            s.format.italic = value != 0;
            return;
        }
        if (word == QLatin1String("ulnone")) {
            s.format.underline = false;
            return;
        }
        // Every underline style becomes the one underline a note has.
        if (word == QLatin1String("ul") || word == QLatin1String("uld") || word == QLatin1String("uldb")
            || word == QLatin1String("ulw") || word == QLatin1String("uldash") || word == QLatin1String("ulwave")
            || word == QLatin1String("ulth")) {
            s.format.underline = value != 0;
            return;
        }
        if (word == QLatin1String("cf") && parameter) {
            // The table's entries counted from 0; an entry without a colour is the text's own.
            s.format.colour = m_colours.value(*parameter);
            return;
        }
        if (word == QLatin1String("v")) {
            s.hidden = value != 0;
            return;
        }
        if (s.destination == Destination::ListText)
            return; // the paragraph words of a list's number belong to its paragraph

        // The paragraph.
        if (word == QLatin1String("par")) {
            finishParagraph();
        } else if (word == QLatin1String("row") || word == QLatin1String("nestrow")) {
            // "A\cell B\cell\row" has built "A\tB\t" here; the last tab is chopped, leaving
            // "A\tB", and a run left empty is removed.
            if (!m_paragraph.runs.isEmpty() && m_paragraph.runs.back().text.endsWith(QLatin1Char('\t'))) {
                m_paragraph.runs.back().text.chop(1);
                if (m_paragraph.runs.back().text.isEmpty())
                    m_paragraph.runs.removeLast();
            }
            finishParagraph();
        } else if (word == QLatin1String("page") || word == QLatin1String("sect")) {
            // Page and section breaks end a paragraph only when it has text, so they add no blank
            // lines.
            if (!m_paragraph.runs.isEmpty())
                finishParagraph();
        } else if (word == QLatin1String("pard")) {
            // \pard resets only paragraph properties; since finishParagraph() carries them forward
            // with continued(), without \pard they stay in force.
            m_paragraph.alignment = NoteAlignment::Left;
            m_paragraph.leftIndent = m_paragraph.firstLineOffset = m_paragraph.rightIndent = 0;
            m_paragraph.bullet = false;
        } else if (word == QLatin1String("ql")) {
            m_paragraph.alignment = NoteAlignment::Left;
        } else if (word == QLatin1String("qc")) {
            m_paragraph.alignment = NoteAlignment::Centre;
        } else if (word == QLatin1String("qr")) {
            m_paragraph.alignment = NoteAlignment::Right;
        } else if (word == QLatin1String("qj") || word == QLatin1String("qd")) {
            m_paragraph.alignment = NoteAlignment::Justify;
        } else if ((word == QLatin1String("li") || word == QLatin1String("lin")) && parameter) {
            // Indents are in twips, 20 to the point: \li720 is 36 points.
            m_paragraph.leftIndent = *parameter / 20.0;
        } else if ((word == QLatin1String("ri") || word == QLatin1String("rin")) && parameter) {
            m_paragraph.rightIndent = *parameter / 20.0;
        } else if (word == QLatin1String("fi") && parameter) {
            m_paragraph.firstLineOffset = *parameter / 20.0;
        } else if (word == QLatin1String("ansicpg") && parameter) {
            m_codePage = *parameter;
        } else if (word == QLatin1String("deff") && parameter) {
            m_defaultFont = *parameter;
        }
    }

    int currentCodePage() const
    {
        // A font's \fcharset, mapped to a code page, takes precedence over the document's
        // \ansicpg, which fonts without a charset use.
        const int font = m_state.font >= 0 ? m_state.font : m_defaultFont;
        const auto it = m_charsets.constFind(font);
        return it == m_charsets.constEnd() ? m_codePage : RtfCodePageOfCharset(*it, m_codePage);
    }

    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        // The text is routed by text() into whatever destination is current, so font names with
        // \'hh escapes decode too.
        const QString decoded = RtfDecode(m_bytes, m_bytesCodePage);
        m_bytes.clear();
        text(decoded);
    }

    void unicode(int parameter)
    {
        const std::optional<char16_t> unit = TextCodec::rtfUnicodeUnit(parameter);
        if (!unit) {
            m_highSurrogate = 0;
            return; // a number that names no character is dropped
        }
        // A high surrogate is held until its low surrogate arrives; a lone low surrogate or a high
        // one followed by anything else is dropped.
        if (QChar::isHighSurrogate(*unit)) {
            m_highSurrogate = *unit;
            return;
        }
        if (QChar::isLowSurrogate(*unit)) {
            if (m_highSurrogate)
                text(QString(QChar(m_highSurrogate)) + QChar(*unit));
            m_highSurrogate = 0;
            return;
        }
        m_highSurrogate = 0;
        text(QString(QChar(*unit)));
    }

    void text(const QString& piece)
    {
        switch (m_state.destination) {
        // Each destination collects text differently: font names accumulate, the colour table only
        // counts ';' separators, list numbers are kept for endListText(), skipped and bullet
        // groups drop it.
        case Destination::FontTable: m_fontName += piece; return;
        case Destination::ColourTable:
            for (const QChar c : piece)
                if (c == QLatin1Char(';')) {
                    m_colours.append(m_colour);
                    m_colour.reset();
                }
            return;
        case Destination::ListText: m_listText += piece; return;
        case Destination::Skip:
        case Destination::Bullet: return;
        case Destination::Body: break;
        }
        // Hidden text (\v) and text in a group nested inside a skipped one never reach the note.
        if (m_state.inheritedSkip || m_state.hidden)
            return;
        addRun(piece, m_state.format);
    }

    void addRun(const QString& piece, const NoteCharFormat& format)
    {
        // Adjacent text with an equal format merges into one run, so runs change only where the
        // format does.
        if (!m_paragraph.runs.isEmpty() && m_paragraph.runs.back().format == format)
            m_paragraph.runs.back().text += piece;
        else
            m_paragraph.runs.append(NoteRun{piece, format});
        // The paragraph's end format follows the last text, which is where further typing takes
        // its format.
        m_paragraph.endFormat = format;
    }

    // The number or bullet a list writes before its paragraph's text: a lone sign is a bullet, a
    // number stays as text.
    void endListText(const NoteCharFormat& format)
    {
        QString shown = m_listText;
        m_listText.clear();
        // Trailing spaces are trimmed: "1. " becomes "1.".
        while (!shown.isEmpty() && shown.back().isSpace())
            shown.chop(1);
        if (shown.isEmpty())
            return;
        // A single sign such as a bullet character marks the paragraph as bulleted when it ends; a
        // single digit like "7" is a number and stays as text.
        if (shown.size() == 1 && !shown[0].isDigit()) {
            m_pendingBullet = true;
            return;
        }
        // The number is followed by a tab so it stands apart from the paragraph's text, e.g.
        // "1.\t".
        addRun(shown + QLatin1Char('\t'), format);
    }

    void pictureMark()
    {
        // Outside a shape, a picture in a group that already lies in a skipped one gets no mark.
        if (m_state.inheritedSkip && m_shapeDepth < 0)
            return;
        addRun(
            QCoreApplication::translate("NoteRtf", "[Bild]"), m_stack.empty() ? m_state.format : m_stack.back().format);
    }

    void finishParagraph()
    {
        if (m_pendingBullet)
            m_paragraph.bullet = true;
        m_pendingBullet = false;
        // An empty paragraph records the format in force, so a blank line keeps the size and font
        // around it.
        if (m_paragraph.runs.isEmpty())
            m_paragraph.endFormat = m_state.format;
        m_document.paragraphs.append(m_paragraph);
        // The next paragraph starts empty but with this one's alignment, indents and bullet.
        m_paragraph = m_paragraph.continued();
    }

    // The reader holds a reference, so the string must outlive it; readForeign() uses it only
    // within one expression.
    const QString& m_rtf;
    qsizetype m_pos = 0;
    std::vector<State> m_stack;
    State m_state;
    QHash<int, QString> m_fonts;
    QHash<int, int> m_charsets;
    int m_defaultFont = 0;
    int m_codePage = 1252;
    int m_fontNumber = -1;
    QString m_fontName;
    QList<std::optional<quint32>> m_colours;
    std::optional<quint32> m_colour;
    QString m_listText;
    bool m_pnBullet = false;
    bool m_pendingBullet = false;
    int m_shapeDepth = -1;
    bool m_shapeMarked = false;
    int m_fallback = 0;
    char16_t m_highSurrogate = 0;
    QByteArray m_bytes;
    // The code page the bytes in m_bytes were collected under; a different one flushes them first.
    int m_bytesCodePage = 1252;
    NoteParagraph m_paragraph;
    NoteDocument m_document;
};
} // namespace

std::optional<NoteDocument> NoteRtf::readForeign(const QString& rtf)
{
    // Text that is not RTF at all answers nothing; every RTF text gives a document, possibly
    // shortened at damage.
    if (!isRtf(rtf))
        return std::nullopt;
    return ForeignReader(rtf).read();
}

std::optional<NoteDocument> NoteRtf::readAny(const QString& rtf)
{
    // Our own writer's format is tried first; anything it rejects goes to the foreign reader.
    if (std::optional<NoteDocument> own = read(rtf))
        return own;
    return readForeign(rtf);
}
