#pragma once

#include <QString>
#include <QStringList>

// The lines of an information page, made by the page's line rules: a label is shown with its
// first letter upper-cased; a value stands at column 24.
class TInfoLines
{
public:
    // Where a value starts: labels are padded with blanks to this width.
    static constexpr int kValueColumn = 24;

    void empty();
    // One blank and the label, without colon.
    void heading(const QString& label);
    // One blank, the label and ":", blanks up to column 24, the value. A label of 22 characters
    // or more gets no blanks.
    void value(const QString& label, const QString& value);
    // 24 blanks and the value: a further value under a value line.
    void continuation(const QString& value);
    // A value line naming a file; when no file is there, the missing-file mark follows and the
    // missing-item flag is set.
    void file(const QString& label, const QString& path);
    // A line as it is.
    void line(const QString& text);
    // A fixed label text padded with blanks to column 24, then the value.
    void padded(const QString& label, const QString& value);

    // "Ja" or "Nein".
    static QString yesNo(bool yes);
    // " ** NICHT VORHANDEN **".
    static QString missingFileMark();

    const QStringList& lines() const { return m_lines; }
    bool missingItem() const { return m_missingItem; }
    void setMissingItem(bool missing) { m_missingItem = missing; }
    void clear() { m_lines.clear(); }

private:
    QStringList m_lines;
    bool m_missingItem = false;
};
