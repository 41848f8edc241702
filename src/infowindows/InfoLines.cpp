/*
 * Each line rule appends one formatted line to the list. file() also sets the missing-item flag,
 * which callers read once the page is complete. clear() empties the lines but leaves the flag as
 * it is.
 */
#include "infowindows/InfoLines.h"

#include "common/Helpers.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
// The texts of the line rules, translated in the context "TInfoLines".
struct InfoLinesTr
{
    Q_DECLARE_TR_FUNCTIONS(TInfoLines)
};
} // namespace

void TInfoLines::empty()
{
    m_lines << QString();
}

void TInfoLines::heading(const QString& label)
{
    m_lines << QLatin1Char(' ') + CapitaliseFirst(label);
}

void TInfoLines::value(const QString& label, const QString& value)
{
    // Example: the label "version" becomes " Version:" (9 characters) and is padded to 24, so the
    // value starts at column 24.
    padded(QLatin1Char(' ') + CapitaliseFirst(label) + QLatin1Char(':'), value);
}

void TInfoLines::continuation(const QString& value)
{
    m_lines << QString(kValueColumn, QLatin1Char(' ')) + value;
}

void TInfoLines::file(const QString& label, const QString& path)
{
    QString shown = path;
    // An empty path counts as missing too, so the value then shows only the mark. This is the only
    // rule that sets the flag, and it never clears it.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        shown += missingFileMark();
        m_missingItem = true;
    }
    value(label, shown);
}

void TInfoLines::line(const QString& text)
{
    m_lines << text;
}

void TInfoLines::padded(const QString& label, const QString& value)
{
    // leftJustified does not truncate by default, so a label of 24 or more characters is kept
    // whole and the value follows it directly.
    m_lines << label.leftJustified(kValueColumn, QLatin1Char(' ')) + value;
}

QString TInfoLines::yesNo(bool yes)
{
    // The translated word is capitalised here, so translations can stay lower-case.
    return CapitaliseFirst(yes ? InfoLinesTr::tr("ja") : InfoLinesTr::tr("nein"));
}

QString TInfoLines::missingFileMark()
{
    return QStringLiteral(" ** ") + InfoLinesTr::tr("nicht vorhanden").toUpper() + QStringLiteral(" **");
}
