/*
 * Splits SQL text into typed tokens in one left-to-right pass and builds small helpers on that
 * stream. tokenizeSql picks each token's type from its first characters. significantTokens drops
 * blanks and comments. splitTopLevel, sortsDescending and withFileNullsOrder work on tokens rather
 * than raw characters, so commas, keywords and parentheses inside literals or quoted names are
 * never taken as syntax. Every character lands in exactly one token, so joining all tokens' text
 * gives the input back unchanged, which joinTokens builds on.
 */
#include "SqlTokenizer.h"

namespace {
// Letters of any script or an underscore; digits and '$' may only follow, as isNamePart allows.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Index just past a literal that starts at i with the given closing character; a doubled
// closing character continues the literal.
qsizetype skipQuoted(const QString& s, qsizetype i, QChar close)
{
    // i stands on the opening character, which is skipped here.
    ++i;
    while (i < s.size()) {
        if (s[i] == close) {
            // A bracket name ends at its first ']', because ']' is never doubled: "[a]]b]" ends
            // after "[a]". For "'it''s'" the doubled quote makes i jump by two, so the literal
            // runs to the last quote and is 7 characters long.
            if (i + 1 < s.size() && s[i + 1] == close && close != QLatin1Char(']')) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // Without a closing character the literal runs to the end of the text.
    return i;
}
} // namespace

bool SqlToken::isWord(const char* upperCaseWord) const
{
    // Only Word tokens match, so a quoted name spelled like a keyword never counts. The comparison
    // ignores case.
    return type == Word && text.compare(QLatin1String(upperCaseWord), Qt::CaseInsensitive) == 0;
}

QString SqlToken::unquoted() const
{
    // Drops the opening quote, drops the closing one only if present (an unterminated literal has
    // none), then folds doubled quotes: "'it''s'" becomes "it's".
    auto inner = [this](QChar quote) {
        QString body = text.mid(1);
        if (body.endsWith(quote))
            body.chop(1);
        return body.replace(QString(2, quote), QString(quote));
    };
    switch (type) {
    case String: return inner(QLatin1Char('\''));
    case DoubleQuoted: return inner(QLatin1Char('"'));
    case BacktickName: return inner(QLatin1Char('`'));
    // No folding here, matching skipQuoted, where ']' cannot be doubled.
    case BracketName: {
        QString body = text.mid(1);
        if (body.endsWith(QLatin1Char(']')))
            body.chop(1);
        return body;
    }
    // Words, numbers, parameters, symbols and spaces come back as written.
    default: return text;
    }
}

std::vector<SqlToken> tokenizeSql(const QString& s)
{
    std::vector<SqlToken> tokens;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        // Every branch below consumes at least one character, so the loop ends and the tokens
        // cover the text without gaps.
        const qsizetype start = i;
        const QChar c = s[i];
        // Stays Symbol only for the final else branch.
        SqlToken::Type type = SqlToken::Symbol;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            type = SqlToken::Space;
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            type = SqlToken::Space;
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            type = SqlToken::Space;
        } else if (c == QLatin1Char('\'')) {
            i = skipQuoted(s, i, QLatin1Char('\''));
            type = SqlToken::String;
        } else if (c == QLatin1Char('"')) {
            i = skipQuoted(s, i, QLatin1Char('"'));
            type = SqlToken::DoubleQuoted;
        } else if (c == QLatin1Char('`')) {
            i = skipQuoted(s, i, QLatin1Char('`'));
            type = SqlToken::BacktickName;
        } else if (c == QLatin1Char('[')) {
            i = skipQuoted(s, i, QLatin1Char(']'));
            type = SqlToken::BracketName;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('.')))
                ++i;
            // exponent sign
            while (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))
                && (s[i - 1] == QLatin1Char('e') || s[i - 1] == QLatin1Char('E'))) {
                ++i;
                while (i < n && s[i].isDigit())
                    ++i;
            }
            type = SqlToken::Number;
        } else if (isNameStart(c)) {
            while (i < n && isNamePart(s[i]))
                ++i;
            type = SqlToken::Word;
        } else if (c == QLatin1Char('?')
            || ((c == QLatin1Char(':') || c == QLatin1Char('@')) && i + 1 < n && isNameStart(s[i + 1]))) {
            ++i;
            while (i < n && isNamePart(s[i]))
                ++i;
            type = SqlToken::Parameter;
        } else {
            // Two-character operators are single tokens. Any other character is a one-character
            // Symbol. At the end of the text, mid returns one character and no pair matches.
            static const char* pairs[] = {"<=", ">=", "<>", "!=", "==", "||", "<<", ">>"};
            i += 1;
            for (const char* pair : pairs) {
                if (s.mid(start, 2) == QLatin1String(pair)) {
                    i = start + 2;
                    break;
                }
            }
        }
        // start is the token's offset in the text.
        tokens.push_back({type, s.mid(start, i - start), start});
    }
    return tokens;
}

std::vector<SqlToken> significantTokens(const QString& sql)
{
    std::vector<SqlToken> all = tokenizeSql(sql);
    std::vector<SqlToken> result;
    // The tokens are moved because all is discarded afterwards.
    result.reserve(all.size());
    for (SqlToken& token : all)
        if (token.type != SqlToken::Space)
            result.push_back(std::move(token));
    return result;
}

QStringList splitTopLevel(const QString& list)
{
    QStringList items;
    QString item;
    int depth = 0;
    // Depth is counted per token, so parentheses and commas inside literals or quoted names
    // neither nest nor split.
    for (const SqlToken& token : tokenizeSql(list)) {
        if (token.text == QLatin1String("("))
            ++depth;
        else if (token.text == QLatin1String(")"))
            --depth;
        // Only commas outside parentheses split. A stray ')' drives depth below zero, and no later
        // comma splits.
        if (depth == 0 && token.text == QLatin1String(",")) {
            items << item.trimmed();
            item.clear();
            continue;
        }
        item += token.text;
    }
    // Blank input gives an empty list. A trailing comma still adds a last, empty item: "a," gives
    // "a" and "".
    if (!item.trimmed().isEmpty() || !items.isEmpty())
        items << item.trimmed();
    return items;
}

namespace {
// The term's significant tokens and whether it states the place of rows without a value.
std::vector<SqlToken> termWords(const QString& term, bool& nullsGiven)
{
    std::vector<SqlToken> words = significantTokens(term);
    // Only the second-to-last significant token is checked: in "x DESC NULLS LAST" it is NULLS.
    nullsGiven = words.size() >= 2 && words[words.size() - 2].isWord("NULLS");
    return words;
}
} // namespace

bool sortsDescending(const QString& term)
{
    bool nullsGiven = false;
    const std::vector<SqlToken> words = termWords(term, nullsGiven);
    // Skips the two trailing NULLS words. For "x DESC NULLS LAST" (4 words) words[1] is DESC, so
    // the result is true. A plain "x" or an empty term gives false.
    const size_t skipped = nullsGiven ? 2 : 0;
    return words.size() > skipped && words[words.size() - 1 - skipped].isWord("DESC");
}

QString withFileNullsOrder(const QString& term)
{
    bool nullsGiven = false;
    // Only the flag is used here; the tokens are dropped.
    termWords(term, nullsGiven);
    if (nullsGiven)
        return term;
    // "name DESC" becomes "name DESC NULLS LAST" and "name" becomes "name NULLS FIRST". Only a
    // term that gets the clause is trimmed.
    return term.trimmed() + (sortsDescending(term) ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST"));
}

QString quoteSqlLiteral(const QString& text, QChar quote)
{
    QString inner = text;
    // Every quote character is doubled, so it's becomes 'it''s', which unquoted folds back.
    inner.replace(quote, QString(2, quote));
    return quote + inner + quote;
}

QString quoteSqlName(const QString& name)
{
    // The result is a double-quoted name, with inner double quotes doubled.
    return quoteSqlLiteral(name, QLatin1Char('"'));
}

bool SqlToken::endsColumnType() const
{
    // Matches only Word tokens, ignoring case, through isWord.
    static const char* words[] = {"NOT", "NULL", "PRIMARY", "DEFAULT", "CONSTRAINT", "UNIQUE", "CHECK", "COLLATE",
        "REFERENCES", "GENERATED", "AS", "WITH"};
    for (const char* word : words)
        if (isWord(word))
            return true;
    return false;
}

QString joinTokens(const std::vector<SqlToken>& tokens, qsizetype from, qsizetype to)
{
    QString text;
    // Indexes are not checked: from and to must lie within tokens. from >= to gives an empty text.
    for (qsizetype i = from; i < to; ++i)
        text += tokens[i].text;
    return text;
}
