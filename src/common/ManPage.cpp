/*
 * Builds a roff manual page by appending to m_text, so sections and paragraphs appear in the order
 * the methods are called after the constructor writes the .TH header. Plain texts pass through
 * escape. Terms, forms and synopsis lines pass through markUp, which escapes the unmarked parts
 * and wraps options and capitalised words in font changes.
 */
#include "ManPage.h"

#include <QRegularExpression>
#include <QStringList>

ManPage::ManPage(const QString& program, const QString& version, const QString& manual)
    : m_program(program)
{
    // The .TH fields are title, section, date (left empty), source (name and version) and manual.
    m_text = QStringLiteral(".TH \"%1\" \"1\" \"\" \"%2\" \"%3\"\n")
                 .arg(program.toUpper(), escape(program + QLatin1Char(' ') + version), escape(manual));
}

void ManPage::name(const QString& summary)
{
    section(QStringLiteral("NAME"));
    m_text += escape(m_program) + QStringLiteral(" \\- ") + escape(summary) + QLatin1Char('\n');
}

void ManPage::section(const QString& title)
{
    m_text += QStringLiteral(".SH \"%1\"\n").arg(escape(title));
}

void ManPage::paragraph(const QString& text)
{
    m_text += QStringLiteral(".PP\n") + escape(text) + QLatin1Char('\n');
}

void ManPage::item(const QString& term, const QString& text)
{
    m_text += QStringLiteral(".TP\n") + markUp(term) + QLatin1Char('\n') + escape(text) + QLatin1Char('\n');
}

void ManPage::command(const QString& name, const QStringList& forms, const QString& text)
{
    QStringList lines;
    for (const QString& form : forms)
        lines << QStringLiteral("\\fB%1\\fR ").arg(escape(name)) + markUp(form);
    m_text += QStringLiteral(".TP\n") + lines.join(QStringLiteral("\n.br\n")) + QLatin1Char('\n') + escape(text)
        + QLatin1Char('\n');
}

void ManPage::line(const QString& text)
{
    m_text += QStringLiteral(".br\n") + markUp(text) + QLatin1Char('\n');
}

QString ManPage::escape(const QString& text)
{
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Backslashes are replaced first; if hyphens were replaced first, this step would turn
        // each inserted \- into \e-.
        line.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
        line.replace(QLatin1Char('-'), QStringLiteral("\\-"));
        // roff reads a line starting with '.' or '\'' as a request; the zero-width \& before it
        // makes it text. The check is per line because every input line becomes a roff line.
        if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1Char('\'')))
            line.prepend(QStringLiteral("\\&"));
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QString ManPage::markUp(const QString& synopsis)
{
    // Options and the first word (the command) in bold, words in capitals (placeholders) in italics.
    static const QRegularExpression word(
        QStringLiteral("((?<![\\w-])--?[a-z][a-z-]*|\\b\\p{Lu}[\\p{Lu}0-9_,.]*\\p{Lu}\\b)"));
    QString out;
    qsizetype at = 0;
    for (auto match = word.globalMatch(synopsis); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        // The text between matches is escaped as plain text; each match is escaped inside its font
        // change.
        out += escape(synopsis.mid(at, m.capturedStart() - at));
        const QString text = m.captured();
        // Options (a leading '-') are bold and capitalised words italic: "--file NAME" gives
        // \fB\-\-file\fR \fINAME\fR.
        out += (text.startsWith(QLatin1Char('-')) ? QStringLiteral("\\fB%1\\fR") : QStringLiteral("\\fI%1\\fR"))
                   .arg(escape(text));
        at = m.capturedEnd();
    }
    out += escape(synopsis.mid(at));
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')))
        out.prepend(QStringLiteral("\\&"));
    return out;
}
