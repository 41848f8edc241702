/*
 * Implements the checks the SQL window makes before a statement runs: a token scan for DELETE or
 * DROP, a two-step confirmation for such statements, and line clean-up helpers. runStatement ties
 * the confirmation, the caller's hook and the query runner together in that order.
 */
#include "SqlStatementRules.h"

#include "archive/DocumentQuery.h"
#include "platform/Dialogs.h"
#include "platform/db/SqlTokenizer.h"

#include <QCoreApplication>

namespace SqlStatementRules {

bool isDestructive(const QString& text)
{
    // Any occurrence counts, wherever it stands in the statement; the first match ends the scan.
    for (const SqlToken& token : significantTokens(text))
        if (token.isWord("DELETE") || token.isWord("DROP"))
            return true;
    return false;
}

bool confirmToRun(Dialogs& dialogs, const QString& text)
{
    if (!isDestructive(text))
        return true;
    const auto answer = dialogs.message(Dialogs::Kind::Warning,
        QCoreApplication::translate("SqlStatementRules",
            "ACHTUNG: Die SQL-Anweisungen DELETE und DROP löschen Datensätze bzw. ganze Tabellen aus der "
            "Datenbank. Soll die Anweisung wirklich ausgeführt werden?"),
        Dialogs::Yes | Dialogs::No, 0, Dialogs::No);
    if (answer != Dialogs::Yes)
        return false;
    const QString yes = confirmationWord();
    const auto confirmation = dialogs.inputText(QCoreApplication::translate("SqlStatementRules", "Bestätigen"),
        QCoreApplication::translate("SqlStatementRules", "Bestätigen Sie bitte mit \"%1\"").arg(yes),
        QCoreApplication::translate("SqlStatementRules", "nein"));
    // A cancelled box gives no value and refuses. Surrounding spaces and letter case are ignored,
    // so " JA " is accepted.
    return confirmation && confirmation->trimmed().compare(yes, Qt::CaseInsensitive) == 0;
}

QString confirmationWord()
{
    return QCoreApplication::translate("SqlStatementRules", "ja");
}

QStringList withoutLeadingBlankLines(QStringList lines)
{
    // Lines of only spaces count as blank here, unlike in withoutEmptyLines.
    while (!lines.isEmpty() && lines.front().trimmed().isEmpty())
        lines.removeFirst();
    return lines;
}

QStringList withoutEmptyLines(QStringList lines)
{
    lines.removeIf([](const QString& line) { return line.isEmpty(); });
    return lines;
}

RunResult runStatement(
    Dialogs& dialogs, DocumentQuery& query, const QStringList& lines, const std::function<void()>& beforeRun)
{
    // The confirmation sees the lines joined, while the query gets them unchanged.
    if (!confirmToRun(dialogs, lines.join(QLatin1Char('\n'))))
        return RunResult::Refused;
    // beforeRun is called only for a statement that passed the confirmation.
    if (beforeRun)
        beforeRun();
    return query.ExecuteDocQuery(lines, DocumentQuery::Mode::Decide) ? RunResult::Ran : RunResult::Failed;
}

} // namespace SqlStatementRules
