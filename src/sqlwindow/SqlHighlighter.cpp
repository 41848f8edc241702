/*
 * Colours SQL text one block (line) at a time by passing the line to the shared SQL tokenizer and
 * mapping each token type to one of five formats made in the constructor. A literal or block
 * comment still open at the end of a line is stored as the block state. The next line's call reads
 * it back through previousBlockState, so the tokenizer sees that line as a continuation. The
 * keyword test comes from the caller, which keeps the dialect's word list outside this class.
 */
#include "sqlwindow/SqlHighlighter.h"

#include "platform/db/SqlTokenizer.h"

#include <algorithm>

namespace {
// What a line leaves open for the next one.
enum BlockState { Normal = -1, InString = 1, InDoubleQuoted = 2, InComment = 3 };

// Maps a block state back to the characters that would have opened it. Normal, and the -1 that Qt
// gives a block with no state yet, both map to an empty string.
QString openingOf(int state)
{
    switch (state) {
    case InString: return QStringLiteral("'");
    case InDoubleQuoted: return QStringLiteral("\"");
    case InComment: return QStringLiteral("/*");
    default: return {};
    }
}

// A literal is closed when its quote characters pair up: the opening, the closing and the doubled
// ones inside.
bool isClosedLiteral(const QString& text, QChar quote)
{
    // Example: 'it''s' holds four quotes and is closed; 'abc, cut off by the line end, holds one
    // and stays open; a lone quote fails the size check.
    return text.size() >= 2 && text.count(quote) % 2 == 0;
}

QTextCharFormat makeFormat(const QColor& colour, bool bold = false, bool italic = false)
{
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold)
        format.setFontWeight(QFont::Bold);
    // Italic is always set explicitly, so only the comment format shows it; bold is set only when
    // asked for.
    format.setFontItalic(italic);
    return format;
}
} // namespace

TSqlHighlighter::TSqlHighlighter(QTextDocument* document, std::function<bool(const QString&)> isKeyword)
    : QSyntaxHighlighter(document)
    , m_isKeyword(std::move(isKeyword))
{
    // The array is indexed by the order of the Part enum, so its five entries must follow Keyword,
    // Literal, Number, Name, Comment.
    m_formats[int(Part::Keyword)] = makeFormat(QColor(0, 0, 160), true);
    m_formats[int(Part::Literal)] = makeFormat(QColor(163, 21, 21));
    m_formats[int(Part::Number)] = makeFormat(QColor(128, 0, 128));
    m_formats[int(Part::Name)] = makeFormat(QColor(0, 110, 110));
    m_formats[int(Part::Comment)] = makeFormat(QColor(110, 110, 110), false, true);
}

const QTextCharFormat& TSqlHighlighter::format(Part part) const
{
    return m_formats[int(part)];
}

void TSqlHighlighter::highlightBlock(const QString& text)
{
    // A literal or comment left open by the line before goes on here: its opening is put in front.
    const QString opening = openingOf(previousBlockState());
    const QString line = opening + text;
    const qsizetype shift = opening.size();
    // Starts as Normal; only the line's last token can change it.
    int state = Normal;
    for (const SqlToken& token : tokenizeSql(line)) {
        // The tokenizer returns comments as Space tokens, so they are told apart by their opening
        // characters.
        const bool isComment = token.type == SqlToken::Space
            && (token.text.startsWith(QLatin1String("--")) || token.text.startsWith(QLatin1String("/*")));
        const QTextCharFormat* chosen = nullptr;
        switch (token.type) {
        case SqlToken::Word:
            // The keyword test may be empty, and then words stay unformatted.
            if (m_isKeyword && m_isKeyword(token.text))
                chosen = &m_formats[int(Part::Keyword)];
            break;
        case SqlToken::String:
        case SqlToken::DoubleQuoted: chosen = &m_formats[int(Part::Literal)]; break;
        case SqlToken::Number: chosen = &m_formats[int(Part::Number)]; break;
        case SqlToken::BracketName:
        case SqlToken::BacktickName:
        case SqlToken::Parameter: chosen = &m_formats[int(Part::Name)]; break;
        case SqlToken::Space:
            if (isComment)
                chosen = &m_formats[int(Part::Comment)];
            break;
        case SqlToken::Symbol: break;
        }
        const bool atEnd = token.start + token.text.size() >= line.size();
        if (atEnd) {
            if (token.type == SqlToken::String && !isClosedLiteral(token.text, QLatin1Char('\'')))
                state = InString;
            else if (token.type == SqlToken::DoubleQuoted && !isClosedLiteral(token.text, QLatin1Char('"')))
                state = InDoubleQuoted;
            else if (isComment && token.text.startsWith(QLatin1String("/*"))
                && (token.text.size() < 4 || !token.text.endsWith(QLatin1String("*/"))))
                state = InComment;
        }
        if (!chosen)
            continue;
        const qsizetype start = std::max<qsizetype>(0, token.start - shift);
        const qsizetype end = token.start + token.text.size() - shift;
        // A token lying wholly inside the prefix, such as a lone "'" on an empty continued line,
        // ends at 0 and is skipped.
        if (end > start)
            setFormat(int(start), int(end - start), *chosen);
    }
    // Qt highlights the next block again whenever this state differs from the one stored before,
    // so opening or closing a comment recolours the lines below.
    setCurrentBlockState(state);
}
