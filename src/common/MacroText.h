#pragma once

#include <QString>

// A brace that is text, not the start or end of a macro, written into a text before it is
// expanded: a placeholder that the interpreter turns into a brace after all macros are done. (The
// values the interpreter itself puts in are text anyway and need none.)
inline const QString kMacroBraceBegin = QStringLiteral("VXProVarBraceBegin");
inline const QString kMacroBraceEnd = QStringLiteral("VXProVarBraceEnd");

// A value that the program carries into a text the interpreter expands (a search criterion, a
// project path, a preset): its braces become placeholders, so the interpreter gives the value
// back literally and never runs it.
QString ProtectFromMacros(const QString& value);

// The placeholders turned back into braces: the text as it is run once no macro is left in it.
QString RevealProtectedBraces(QString text);
