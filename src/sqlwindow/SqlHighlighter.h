#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <functional>

// Shows the syntax of SQL statements in colour, token by token as the engine's SQL tokenizer splits
// them: keywords, text literals, numbers, bracketed names and comments. Literals and comments may
// run over several lines.
class TSqlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    enum class Part { Keyword, Literal, Number, Name, Comment };

    // isKeyword answers for a word whether it is a keyword of the dialect.
    TSqlHighlighter(QTextDocument* document, std::function<bool(const QString&)> isKeyword);

    const QTextCharFormat& format(Part part) const;

protected:
    void highlightBlock(const QString& text) override;

private:
    std::function<bool(const QString&)> m_isKeyword;
    QTextCharFormat m_formats[5];
};
