#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Dialogs;
class DocumentQuery;

// The rules the SQL window applies before it runs a statement.
namespace SqlStatementRules {
// Whether any token of the text is DELETE or DROP (letter case ignored).
bool isDestructive(const QString& text);
// For a destructive statement: the warning (Yes/No), then the input box that must be answered
// with confirmationWord(). Answers whether the statement may run; other statements may always run.
bool confirmToRun(Dialogs& dialogs, const QString& text);
// The word the input box asks for, in the program's language ("ja").
QString confirmationWord();
// Removes empty and blank lines from the start.
QStringList withoutLeadingBlankLines(QStringList lines);
// Removes every empty line (the SQL window does so when it is shown).
QStringList withoutEmptyLines(QStringList lines);

// What became of a statement the SQL window was to run.
enum class RunResult {
    Refused, // the confirmation was not given: nothing ran
    Failed, // the statement failed (reported, the previous one restored) or a macro was cancelled
    Ran,
};
// Runs the statement as the SQL window does: the confirmation of a destructive statement, then
// (after beforeRun) the query runner in its deciding mode (rows are opened, anything else executed).
RunResult runStatement(
    Dialogs& dialogs, DocumentQuery& query, const QStringList& lines, const std::function<void()>& beforeRun = {});
} // namespace SqlStatementRules
