#pragma once

#include <QString>
#include <QStringList>

// A manual page in roff (man(7)), written section by section from plain texts: the programs print
// theirs with "--help-man", and the build installs what they print.
class ManPage
{
public:
    // .TH line: the program's name in capitals, section 1.
    ManPage(const QString& program, const QString& version, const QString& manual);

    // The NAME section: "program \- summary".
    void name(const QString& summary);
    void section(const QString& title);
    void paragraph(const QString& text);
    // A tagged paragraph: the term (options in bold, placeholders in italics) and its text.
    void item(const QString& term, const QString& text);
    // A command with the ways of calling it, one a line, and its text.
    void command(const QString& name, const QStringList& forms, const QString& text);
    // A line kept as it is (a synopsis).
    void line(const QString& text);

    const QString& text() const { return m_text; }

    // Plain text made safe for roff: backslashes, hyphens of options, a leading dot or quote.
    static QString escape(const QString& text);
    // An option, command or synopsis set as a manual sets it: "--" words and names in bold,
    // capitalised placeholders in italics.
    static QString markUp(const QString& synopsis);

private:
    QString m_program;
    QString m_text;
};
