#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct SqlToken
{
    enum Type {
        Word, // names and keywords
        BracketName, // [name]
        DoubleQuoted, // "text": a text literal in the archive's SQL dialect
        BacktickName, // `name`
        String, // 'text'
        Number,
        Parameter, // ?, :name, @name
        Symbol, // operators and punctuation
        Space, // blanks and comments
    };
    Type type;
    QString text; // the token as written
    qsizetype start; // offset in the statement

    bool isWord(const char* upperCaseWord) const;
    // The unquoted content of a name or literal (doubled quote characters folded).
    QString unquoted() const;
    // The name a word or quoted name stands for.
    QString name() const { return type == Word ? text : unquoted(); }
    // Whether the token ends a column's type in a column definition (a constraint or clause follows).
    bool endsColumnType() const;
};

// Splits an SQL text into tokens; never fails (an unterminated literal runs to the end).
std::vector<SqlToken> tokenizeSql(const QString& sql);

// The tokens from..to-1 as written, joined.
QString joinTokens(const std::vector<SqlToken>& tokens, qsizetype from, qsizetype to);

// The tokens without blanks and comments.
std::vector<SqlToken> significantTokens(const QString& sql);

// The items of a comma-separated list ("a, f(b, c) DESC"), split outside parentheses, trimmed.
QStringList splitTopLevel(const QString& list);
// Whether an ORDER BY term (or a column of an index) sorts descending.
bool sortsDescending(const QString& term);
// The term with the place of the rows without a value stated as the file engine gives it: first
// where the term ascends, last where it descends. A term that states the place stays as it is.
QString withFileNullsOrder(const QString& term);

// Quotes a text as an SQL literal with the given quote character, doubling it inside.
QString quoteSqlLiteral(const QString& text, QChar quote = QLatin1Char('\''));
// Quotes a name for SQLite.
QString quoteSqlName(const QString& name);
