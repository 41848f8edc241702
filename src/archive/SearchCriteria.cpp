/*
 * Turns the text typed for a field into a piece of an SQL condition and picks the comparison by
 * the field's kind: a prefix LIKE for texts, a contains LIKE for memos, equality for numbers, a
 * one-day range for dates. Each piece ends in " AND " so pieces can follow one another, and an
 * empty result means the field adds nothing. BooleanCondition and ProjectCondition build the
 * conditions for a check box and for a project together with its sub-projects.
 */
#include "SearchCriteria.h"

#include "archive/DataMod.h"
#include "common/Helpers.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/db/DateSerial.h"
#include "platform/db/FieldKind.h"
#include "platform/db/SqlRecordSet.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

// The user's '*' and '?' become SQL's '%' and '_': "Rech*2?" gives "Rech%2_".
QString ExpandWildcards(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('*'), QLatin1Char('%')).replace(QLatin1Char('?'), QLatin1Char('_'));
    return result;
}

namespace {
// Small integers are left out: a criterion on them restricts nothing.
bool isWholeNumberKind(FieldKind kind)
{
    return kind == FieldKind::Integer || kind == FieldKind::AutoInc || kind == FieldKind::Word
        || kind == FieldKind::LargeInt;
}

// A whole number: optional sign, digits only.
bool isWholeNumber(const QString& text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

void showNoNumber(TDModul& dm, const QString& field, const QString& text)
{
    dm.dialogs().error(QCoreApplication::translate("SearchCriteria", "Datenfeld %1: \"%2\" ist kein gültiger Zahlwert.")
                           .arg(field, text));
}
} // namespace

QString CriterionToSql(TDModul& dm, const SqlRecordSet& records, const QString& fieldName, const QString& criterion)
{
    const int index = records.fieldIndex(fieldName);
    if (index < 0)
        return {};
    return CriterionToSql(dm, records, records.fields()[size_t(index)], criterion);
}

QString CriterionToSql(TDModul& dm, const SqlRecordSet& records, const SqlField& field, const QString& criterion)
{
    if (criterion.isEmpty())
        return {};
    QString text = ExpandWildcards(criterion);
    const QString& name = field.name;
    // A lone '*' asks for any value and "!*" for none; both are tested after the wildcards are
    // expanded and before a '!' is stripped.
    if (text == QLatin1String("%"))
        return name + QStringLiteral(" IS NOT NULL AND ");
    if (text == QLatin1String("!%"))
        return name + QStringLiteral(" IS NULL AND ");
    QString notWord;
    QString notSign;
    // A leading '!' negates: NOT LIKE for texts and memos, "!=" for numbers, NOT before the range
    // for dates. For the field AGE and the criterion "!5" the piece is "AGE != 5 AND ".
    if (text.startsWith(QLatin1Char('!'))) {
        text.remove(0, 1);
        notWord = QStringLiteral(" NOT");
        notSign = QStringLiteral("!");
    }
    const QChar quote = dm.Settings.QuoteChar;
    QString condition;
    const FieldKind kind = field.kind;
    if (isTextKind(kind)) {
        condition = name + notWord + QStringLiteral(" LIKE ") + QuoteSqlValue(text + QLatin1Char('%'), quote)
            + QStringLiteral(" AND ");
    } else if (isMemoKind(kind)) {
        condition = name + notWord + QStringLiteral(" LIKE ")
            + QuoteSqlValue(QLatin1Char('%') + text + QLatin1Char('%'), quote) + QStringLiteral(" AND ");
    } else if (isWholeNumberKind(kind)) {
        // A number that does not parse is reported in a dialog, and the field is left out of the
        // search, whereas a bad date raises ConversionError.
        if (!isWholeNumber(text)) {
            showNoNumber(dm, name, text);
            return {};
        }
        condition = name + QLatin1Char(' ') + notSign + QStringLiteral("= ") + text + QStringLiteral(" AND ");
    } else if (kind == FieldKind::Float) {
        // Both "." and "," are read as the decimal separator; the statement always gets ".".
        QString number = text;
        const qsizetype point = number.indexOf(QLatin1Char('.'));
        if (point >= 0)
            number[point] = QLatin1Char('.');
        // Only the first comma is replaced: "3,5" becomes "3.5" and parses, while "1.234,5"
        // becomes "1.234.5" and is refused.
        const qsizetype comma = number.indexOf(QLatin1Char(','));
        if (comma >= 0)
            number[comma] = QLatin1Char('.');
        bool ok = false;
        QLocale::c().toDouble(number, &ok);
        if (!ok) {
            showNoNumber(dm, name, text);
            return {};
        }
        condition = name + QLatin1Char(' ') + notSign + QStringLiteral("= ") + number + QStringLiteral(" AND ");
    } else if (isDateKind(kind)) {
        const auto serial = DateSerial::parse(text.trimmed());
        if (!serial)
            throw ConversionError(
                QCoreApplication::translate("SearchCriteria", "'%1' ist kein gültiges Datum").arg(text));
        // The parsed serial is cut down to its whole day: 45000.75 gives "(F >= 45000 AND F <
        // 45001)", so any time on that day matches.
        const qint64 day = qint64(std::floor(*serial));
        condition = notWord + QLatin1Char('(') + name + QStringLiteral(" >= ") + QString::number(day)
            + QStringLiteral(" AND ") + name + QStringLiteral(" < ") + QString::number(day + 1)
            + QStringLiteral(") AND ");
    } else if (kind == FieldKind::Boolean) {
        bool value = false;
        try {
            value = records.boolean(name);
        } catch (const DxError&) {
            value = false;
        }
        condition = name + QStringLiteral(" = ")
            + QuoteSql(value ? QStringLiteral("True") : QStringLiteral("False"), quote) + QStringLiteral(" AND ");
    } else {
        return {};
    }
    // Doubled percent signs collapse: the criterion "ab*" expands to "ab%", gets the prefix's
    // trailing '%', and ends as LIKE 'ab%' rather than 'ab%%'.
    condition.replace(QLatin1String("%%"), QLatin1String("%"));
    return condition;
}

QString BooleanCondition(TDModul& dm, const SqlField& field, bool state)
{
    const QChar quote = dm.Settings.QuoteChar;
    // Text fields hold the state as 'T' or 'F' and BOOLEAN fields as 'True' or 'False'; any other
    // kind is logged and gives the empty condition.
    if (isTextKind(field.kind))
        return field.name + QStringLiteral(" = ") + QuoteSql(state ? QStringLiteral("T") : QStringLiteral("F"), quote);
    if (field.kind == FieldKind::Boolean)
        return field.name + QStringLiteral(" = ")
            + QuoteSql(state ? QStringLiteral("True") : QStringLiteral("False"), quote);
    dm.LogQuietly(QStringLiteral("The boolean field \"%1\" is not BOOLEAN or CHAR(1).").arg(field.name));
    return {};
}

QString ProjectCondition(const QString& projectPath, QChar quoteChar)
{
    if (projectPath.isEmpty())
        return {};
    // The pattern's own "%", "_" and "!" are escaped so that only the sub-project levels match.
    QString pattern = projectPath;
    // '!' is doubled first, so that the escapes added next for '%' and '_' are not escaped a
    // second time.
    pattern.replace(QLatin1Char('!'), QLatin1String("!!"))
        .replace(QLatin1Char('%'), QLatin1String("!%"))
        .replace(QLatin1Char('_'), QLatin1String("!_"));
    // For the project "Work" this matches PROJECT = 'Work' or any value starting with "Work\" and
    // something after it, which are its sub-projects. '!' is declared as the escape character so
    // that the escaped '%' and '_' count literally.
    return QStringLiteral("(PROJECT = ") + QuoteSqlValue(projectPath, quoteChar) + QStringLiteral(" OR PROJECT LIKE ")
        + QuoteSqlValue(pattern + QStringLiteral("\\%"), quoteChar) + QStringLiteral(" ESCAPE ")
        + QuoteSql(QStringLiteral("!"), quoteChar) + QLatin1Char(')');
}
