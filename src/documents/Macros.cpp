/*
 * Expands brace macros such as "{doc:Title,quote}" inside text and runs the actions some of them
 * name. ExpandMacros repeatedly takes the innermost macro of the text's own braces, split cuts it
 * into keyword, argument and format, and evaluateMacro drops what the mode forbids before evaluate
 * dispatches on the keyword. The keywords read the current document record, program, system and
 * INI settings, show dialogs, change files and counters, or run API commands, and ApplyFormat
 * reshapes many of their values. AbortFlag, LastOpenName and LastSaveName carry state between
 * macros of one expansion, and set hooks such as Wait or ChoosePrinter take the place of the
 * built-in behaviour.
 */
#include "Macros.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentRecords.h"
#include "common/Helpers.h"
#include "common/MacroText.h"
#include "documents/Document.h"
#include "documents/ShellIntegration.h"
#include "documents/ShellLinks.h"
#include "platform/ArchiveAddress.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ProcessRunner.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemInfo.h"
#include "platform/db/DateSerial.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <algorithm>

namespace {
// Upper bound, in characters, on both the argument and the format that split keeps; longer text is
// cut off.
constexpr int kPartLimit = 250;
// Second argument given to ShowErrorAndLog for every interpreter error.
constexpr int kInterpreterHelp = 20201;
// Upper bound in milliseconds for the wait macro; larger or negative requests are clamped into
// 0..60000.
constexpr int kMaxWait = 60000;
// How long setting the default printer may take.
constexpr int kSetPrinterTimeout = 10000;

// The error text shown when a macro fails, with the macro's text put into it.
QString interpreterMessage(const QString& text)
{
    return QCoreApplication::translate("Macros", "Interpreterfehler bei der Auswertung der Api-Anweisung \"%1\".")
        .arg(text);
}

// The position after the folder part: after the last separator or a drive colon ("C:").
qsizetype nameStart(const QString& path)
{
    // Keeps the position after the last separator seen, so for "C:\docs\a.txt" the result is 8 and
    // for "C:a.txt" it is 2.
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (IsPathSeparator(path[i]) || (i == 1 && path[i] == QLatin1Char(':')))
            start = i + 1;
    }
    return start;
}

QString folderWithSeparator(const QString& path)
{
    return path.left(nameStart(path));
}

QString folderWithoutSeparator(const QString& path)
{
    QString folder = folderWithSeparator(path);
    // A root keeps its separator: "C:\docs\a.txt" gives "C:\docs", but "C:\a.txt" gives "C:\" and
    // "\a.txt" gives "\".
    if (folder.size() > 1 && IsPathSeparator(folder.back()) && !(folder.size() == 3 && folder[1] == QLatin1Char(':')))
        folder.chop(1);
    return folder;
}

// "C:", "//server/share" ("\\server\share"), or empty.
QString drivePart(const QString& path)
{
    // A letter and a colon form a drive; a path starting with two separators is a UNC path up to,
    // not including, the separator after the share name.
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter())
        return path.left(2);
    if (path.size() > 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1])) {
        qsizetype i = 2;
        int separators = 0;
        for (; i < path.size(); ++i) {
            if (IsPathSeparator(path[i]) && ++separators == 2)
                break;
        }
        // For "\\server\share\x" the second separator after the leading pair is at index 14,
        // giving "\\server\share"; with no second separator the whole path is returned.
        return path.left(i);
    }
    return {};
}

QString quoted(const QString& value)
{
    // Inner quotes are doubled, so a"b becomes "a""b".
    return QLatin1Char('"') + QString(value).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

// A decimal number out of a format's fixed positions; raises for anything else.
int formatNumber(const QString& text)
{
    // Used for the fixed three-digit fields of copychar, fillleft and fillright; surrounding
    // blanks are allowed.
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QCoreApplication::translate("Macros", "\"%1\" ist keine gültige ganze Zahl.").arg(text));
    return number;
}

qint64 wholeNumber(const QString& text)
{
    // The 64-bit counterpart for macro arguments; the ConversionError it throws is caught in
    // evaluate and reported as an interpreter error.
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw ConversionError(QCoreApplication::translate("Macros", "\"%1\" ist keine gültige ganze Zahl.").arg(text));
    return number;
}

qint64 wholeNumberOrZero(const QString& text)
{
    // Unlike wholeNumber it never throws: empty or non-numeric text counts as 0, which lets a
    // counter file start from nothing.
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

double dateValue(const QString& value)
{
    // A recognised date text wins; otherwise the value is taken as a serial number, with a decimal
    // comma accepted, so "45000,5" gives 45000.5.
    if (const auto serial = DateSerial::parse(value))
        return *serial;
    bool ok = false;
    const double serial = QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        throw ConversionError(QCoreApplication::translate("Macros", "\"%1\" ist kein gültiges Datum.").arg(value));
    return serial;
}

} // namespace

QString MacroAdminIniFile(const TDModul& dataModule)
{
    // The program folder's admin.ini is used only when that folder is a writable directory and the
    // file is absent or writable; otherwise the copy under the common application data folder is
    // used.
    const QString program = dataModule.ProgramFolder();
    const QFileInfo folder(program);
    const QFileInfo file(program + QStringLiteral("admin.ini"));
    if (!program.isEmpty() && folder.isDir() && folder.isWritable() && (!file.exists() || file.isWritable()))
        return file.filePath();
    return SpecialFolders::commonAppData() + QStringLiteral("Dravonel Lumaris/admin.ini");
}

TMacroInterpreter::TMacroInterpreter(TDModul& dataModule, Shell& shell)
    : m_dm(dataModule)
    , m_shell(shell)
{
}

void TMacroInterpreter::interpreterError(const QString& text)
{
    // Shows and logs the message for the given macro text; evaluation continues, the failing macro
    // just yields what evaluate had so far.
    m_dm.ShowErrorAndLog(interpreterMessage(text), kInterpreterHelp);
}

Dialogs& TMacroInterpreter::interactive() const
{
    // A set InteractiveDialogs replaces the data module's dialogs for every prompt a macro shows.
    return InteractiveDialogs ? *InteractiveDialogs : m_dm.dialogs();
}

QString TMacroInterpreter::exeName() const
{
    // A set ExeName overrides the running executable's path, both for self:exename and for the
    // file type and autostart commands.
    return ExeName.isEmpty() ? QCoreApplication::applicationFilePath() : ExeName;
}

namespace {
// The position of the first character c at or after from that is the text's own (not part of a
// value), or -1.
qsizetype nextOwn(const QString& text, const QByteArray& inserted, QChar c, qsizetype from)
{
    // inserted holds one mark per character of text: nonzero for characters that came from a
    // macro's value, zero for the text's own.
    for (qsizetype i = text.indexOf(c, from); i >= 0; i = text.indexOf(c, i + 1))
        if (!inserted[i])
            return i;
    return -1;
}

// The position of the last character c before before that is the text's own, or -1.
qsizetype previousOwn(const QString& text, const QByteArray& inserted, QChar c, qsizetype before)
{
    // Each step jumps to the next earlier c with lastIndexOf; a marked hit is skipped by the
    // loop's decrement and the search goes on before it.
    for (qsizetype i = before - 1; i >= 0; --i) {
        i = text.lastIndexOf(c, i);
        if (i < 0 || !inserted[i])
            return i;
    }
    return -1;
}

// The brace placeholders of the text's own characters become braces; a value keeps its text.
QString revealOwnPlaceholders(const QString& text, const QByteArray& inserted)
{
    QString result;
    result.reserve(text.size());
    // Walks runs of equally marked characters, so each run is revealed or kept as a whole.
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        while (end < text.size() && inserted[end] == inserted[start])
            ++end;
        const QString run = text.mid(start, end - start);
        result += inserted[start] ? run : RevealProtectedBraces(run);
        start = end;
    }
    return result;
}
} // namespace

std::optional<QString> TMacroInterpreter::ExpandMacros(const QString& input, Mode mode)
{
    // The value of a macro is text. Its characters are marked as inserted: the search for braces,
    // the split into keyword, argument and format and the brace placeholders pass them by, so a
    // value (a field, a file name, a setting) can be the argument of the macro around it but never
    // becomes a macro itself.
    QString text = input;
    // Starts with every character unmarked, since the caller's text is all its own.
    QByteArray inserted(text.size(), 0);
    qsizetype from = 0;
    int evaluations = 0;
    qint64 work = 0; // characters moved by the replacements
    for (;;) {
        // Nothing before the value just put in holds a "}" of the text's own.
        const qsizetype close = nextOwn(text, inserted, QLatin1Char('}'), from);
        if (close < 0)
            break;
        const qsizetype open = previousOwn(text, inserted, QLatin1Char('{'), close);
        // A "}" without an own "{" before it ends the expansion; the text built so far is still
        // returned.
        if (open < 0) {
            interpreterError(input);
            break;
        }
        const qsizetype length = close - open + 1;
        const QString value = evaluateMacro(text.mid(open + 1, length - 2), inserted.mid(open + 1, length - 2), mode);
        text.replace(open, length, value);
        // The value's characters are all marked, keeping the marks aligned with the text after the
        // replacement changed its length.
        inserted.replace(open, length, QByteArray(value.size(), 1));
        // A cancelled dialog or refused confirmation in the macro just evaluated stops the whole
        // expansion with no text at all.
        if (AbortFlag)
            return std::nullopt;
        from = open + value.size();
        // Counts the characters from the replacement to the end, a measure of how much each
        // replace shifted, so deep or repeated expansion hits the limit even when the text stays
        // short.
        work += text.size() - open;
        if (++evaluations > kMaxEvaluations || text.size() > kMaxTextLength || work > kMaxWork) {
            // Long input is cut to 200 characters in the message.
            interpreterError(input.size() > 200 ? input.left(200) + QStringLiteral("...") : input);
            break;
        }
    }
    return revealOwnPlaceholders(text, inserted);
}

TMacroInterpreter::Parts TMacroInterpreter::split(const QString& inner, const QByteArray& inserted)
{
    // Only the macro's own ":" and "," separate; those of a value are text.
    Parts parts;
    // The keyword is everything up to the first own colon, lowercased; with no colon the whole
    // inner text is the keyword and there is no argument.
    const qsizetype colon = nextOwn(inner, inserted, QLatin1Char(':'), 0);
    const qsizetype keywordEnd = colon < 0 ? inner.size() : colon;
    parts.keyword = inner.left(keywordEnd).toLower();
    // Any value character in the keyword marks it, so evaluateMacro can refuse to run it.
    parts.keywordFromValue = inserted.left(keywordEnd).contains(char(1));
    if (colon < 0)
        return parts;
    parts.argument = inner.mid(colon + 1).left(kPartLimit);
    const QByteArray argumentInserted = inserted.mid(colon + 1).left(kPartLimit);
    // Only the last own comma separates the format, so "{x:a,b,c}" gives argument "a,b" and format
    // "c". A comma at position 0 is not taken as a separator.
    const qsizetype comma = previousOwn(parts.argument, argumentInserted, QLatin1Char(','), parts.argument.size());
    if (comma > 0) {
        // For "{x:a,,}" the last comma follows another own comma, so one is removed and the
        // argument is "a," with no format.
        if (parts.argument[comma - 1] == QLatin1Char(',') && !argumentInserted[comma - 1]) {
            parts.argument.remove(comma, 1); // a doubled comma is one literal comma
        } else {
            parts.format = parts.argument.mid(comma + 1).left(kPartLimit);
            parts.argument.truncate(comma);
            parts.hasFormat = true;
        }
    }
    return parts;
}

bool TMacroInterpreter::allowedWhenRestricted(const QString& keyword)
{
    // Only these seven keywords run in restricted mode; they read values or reshape the stored
    // dialog names, and none opens a dialog, writes a file or runs a command.
    static const QSet<QString> allowed{QStringLiteral("doc"), QStringLiteral("self"), QStringLiteral("os"),
        QStringLiteral("chr"), QStringLiteral("adminini"), QStringLiteral("opendlg"), QStringLiteral("savedlg")};
    return allowed.contains(keyword);
}

QString TMacroInterpreter::EvaluateMacro(const QString& macro, Mode mode)
{
    // The first and last characters are dropped as the braces without being checked, and nothing
    // is marked as a value.
    const QString inner = macro.mid(1, macro.size() - 2);
    return evaluateMacro(inner, QByteArray(inner.size(), 0), mode);
}

QString TMacroInterpreter::evaluateMacro(const QString& inner, const QByteArray& inserted, Mode mode)
{
    // Reset for each macro, so AbortFlag after evaluation tells only whether this one was
    // cancelled.
    AbortFlag = false;
    const Parts parts = split(inner, inserted);
    if (parts.keywordFromValue)
        return inner; // a value never names what runs
    if (mode == Mode::Restricted && !allowedWhenRestricted(parts.keyword)) {
        // A refused macro is given back with its braces and only logged, unlike an unknown
        // keyword, which loses its braces.
        const QString macro = QLatin1Char('{') + inner + QLatin1Char('}');
        m_dm.LogQuietly(
            QCoreApplication::translate("Macros", "Makro \"%1\" aus einer fremden Datei wurde nicht ausgeführt.")
                .arg(macro));
        return macro; // stays as written
    }
    return evaluate(inner, parts);
}

QString TMacroInterpreter::evaluate(const QString& inner, const Parts& parts)
{
    QString value;
    const QString& keyword = parts.keyword;
    const QString& argument = parts.argument;
    // Lowercased once for the keywords that compare the format to a fixed word such as "create" or
    // "noconfirm".
    const QString formatLower = parts.format.toLower();
    // Keywords that leave this false either use the format themselves, as an INI key, a counter
    // step or a file mode, or ignore it.
    bool formatted = false; // the keyword applies the format
    try {
        if (keyword == QLatin1String("doc")) {
            value = docValue(inner, argument);
            formatted = true;
        } else if (keyword == QLatin1String("self")) {
            value = selfValue(argument);
            formatted = true;
        } else if (keyword == QLatin1String("os")) {
            value = osValue(argument);
            formatted = true;
        } else if (keyword == QLatin1String("adminini")) {
            value = adminIniValue(argument, parts.format);
        } else if (keyword == QLatin1String("chr")) {
            // A brace given this way is a value like any other: text, never a macro's start or end.
            const qint64 code = wholeNumber(argument);
            // Negative numbers, numbers above the Unicode range and surrogate halves are rejected.
            if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                throw ConversionError(QCoreApplication::translate("Macros", "%1 ist kein Zeichencode.").arg(code));
            const char32_t c = char32_t(code);
            value = QString::fromUcs4(&c, 1);
        } else if (keyword == QLatin1String("execopendlg")) {
            Dialogs::FileRequest request;
            request.title = QCoreApplication::translate("Macros", "Datei importieren");
            request.filters = FileFilterList(argument);
            request.mustExist = true;
            // The chosen name is kept in LastOpenName for later opendlg macros; a cancel returns
            // empty and sets AbortFlag, so ExpandMacros returns no text.
            const auto name = interactive().openFileName(request);
            if (!name) {
                AbortFlag = true;
                return value;
            }
            LastOpenName = *name;
            value = *name;
            formatted = true;
        } else if (keyword == QLatin1String("opendlg") || keyword == QLatin1String("savedlg")) {
            // The argument is the format; a comma inside it belongs to it ("dirpart,2").
            const QString format = parts.hasFormat ? argument + QLatin1Char(',') + parts.format : argument;
            value = ApplyFormat(keyword == QLatin1String("opendlg") ? LastOpenName : LastSaveName, format);
        } else if (keyword == QLatin1String("execsavedlg")) {
            Dialogs::FileRequest request;
            request.title = QCoreApplication::translate("Macros", "Speichern unter");
            request.filters = FileFilterList(argument);
            // As with execopendlg, the name is kept for savedlg and a cancel aborts the expansion.
            const auto name = interactive().saveFileName(request);
            if (!name) {
                AbortFlag = true;
                return value;
            }
            LastSaveName = *name;
            value = *name;
            formatted = true;
        } else if (keyword == QLatin1String("execdirdlg")) {
            // The dialog starts on the desktop; the chosen folder is returned with a trailing
            // separator.
            const auto folder = interactive().folder(argument, SpecialFolders::desktop());
            if (!folder) {
                AbortFlag = true;
                return value;
            }
            value = WithTrailingSlash(*folder);
        } else if (keyword == QLatin1String("execinputquery")) {
            const auto text
                = interactive().inputText(QCoreApplication::translate("Macros", "Eingabe"), argument, QString());
            if (!text) {
                AbortFlag = true;
                return value;
            }
            value = *text;
        } else if (keyword == QLatin1String("execprintdlg")) {
            // Without a ChoosePrinter hook there is no choice, which aborts the expansion like a
            // cancel.
            const auto printer = ChoosePrinter ? ChoosePrinter() : std::nullopt;
            if (!printer) {
                AbortFlag = true;
                return value;
            }
            // With no SetDefaultPrinter hook an external process sets the default printer, its
            // output discarded and its run limited to kSetPrinterTimeout; failure becomes an
            // interpreter error. The macro itself yields empty text.
            const bool made = SetDefaultPrinter ? SetDefaultPrinter(*printer) : [&] {
                ProcessRunner::Request request;
                request.program = QStringLiteral("lpoptions");
                request.arguments = {QStringLiteral("-d"), *printer};
                request.timeoutMs = kSetPrinterTimeout;
                request.outputLimit = ProcessRunner::kDiscard;
                request.errorLimit = ProcessRunner::kDiscard;
                return ProcessRunner::run(request).succeeded();
            }();
            if (!made)
                throw IoError(QCoreApplication::translate(
                    "Macros", "Der Drucker \"%1\" konnte nicht als Standarddrucker eingetragen werden.")
                                  .arg(*printer));
        } else if (keyword == QLatin1String("createdir")) {
            // An existing folder counts as success; otherwise the whole path is created.
            if (!QFileInfo(argument).isDir() && !QDir().mkpath(argument))
                throw IoError(QCoreApplication::translate("Macros", "Der Ordner \"%1\" konnte nicht angelegt werden.")
                                  .arg(argument));
            // The format "0" makes the macro create the folder silently; any other format returns
            // the path.
            value = parts.format == QLatin1String("0") ? QString() : argument;
        } else if (keyword == QLatin1String("readshortcuturl")) {
            value = ReadInternetShortcut(argument);
        } else if (keyword == QLatin1String("readidentno")) {
            const QString counter
                = QStringLiteral("MACRO_") + argument.toUpper().replace(QLatin1Char(' '), QLatin1Char('_'));
            if (!m_dm.isArchiveOpen())
                throw DbError(QCoreApplication::translate("Macros", "Es ist kein Archiv geöffnet."));
            const qint64 number = m_dm.Records().NewId(counter);
            // A negative id is treated as a failed read and becomes an interpreter error.
            if (number < 0)
                throw DbError(QCoreApplication::translate("Macros", "Der Zähler \"%1\" konnte nicht gelesen werden.")
                                  .arg(counter));
            value = QString::number(number);
            formatted = true;
        } else if (keyword == QLatin1String("readlnfile")) {
            value = readLnFile(argument, parts);
        } else if (keyword == QLatin1String("readadminini")) {
            value = readAdminIni(argument, parts);
        } else if (keyword == QLatin1String("wait")) {
            // Without a Wait hook the calling thread sleeps for the whole time.
            const int milliseconds = std::clamp(int(wholeNumber(argument)), 0, kMaxWait);
            if (Wait)
                Wait(milliseconds);
            else
                QThread::msleep(ulong(milliseconds));
        } else if (keyword == QLatin1String("messagedlg")) {
            // Any answer other than Ok, including closing the dialog, aborts the expansion.
            if (interactive().message(Dialogs::Kind::Confirmation, argument, Dialogs::Ok | Dialogs::Cancel)
                != Dialogs::Ok)
                AbortFlag = true;
        } else if (keyword == QLatin1String("changedir")) {
            // The format "create" makes a missing folder first; failing to switch into the folder
            // aborts the expansion rather than reporting an error.
            if (formatLower == QLatin1String("create") && !QFileInfo(argument).isDir())
                QDir().mkpath(argument);
            if (!QDir::setCurrent(argument))
                AbortFlag = true;
        } else if (keyword == QLatin1String("copydocfile")) {
            // The source is the FILENAME field of the current document record, read through
            // docValue.
            const QString source = docValue(QStringLiteral("doc:FILENAME"), DocColumn::FileName);
            // An existing target is overwritten only after a Yes; any other answer skips the copy
            // and the macro yields empty text.
            if (QFileInfo::exists(argument)
                && interactive().message(Dialogs::Kind::Confirmation,
                       QCoreApplication::translate("Macros", "Soll die Datei \"%1\" überschrieben werden?")
                           .arg(argument),
                       Dialogs::Yes | Dialogs::No)
                    != Dialogs::Yes)
                return value;
            CopyFileDirect(source, argument, true, true, &interactive());
        } else if (keyword == QLatin1String("deletefile")) {
            // A missing file is ignored; otherwise the files are recycled with a confirmation
            // unless the format is "noconfirm".
            if (QFileInfo::exists(argument))
                RecycleFiles({argument}, formatLower != QLatin1String("noconfirm"), interactive(), m_shell);
        } else if (keyword == QLatin1String("setstayontop")) {
            // Only the argument "self" is acted on; the format "true" switches staying on top on
            // and any other format switches it off.
            if (argument.compare(QLatin1String("self"), Qt::CaseInsensitive) == 0 && SetStayOnTop)
                SetStayOnTop(formatLower == QLatin1String("true"));
        } else if (keyword == QLatin1String("minimizeapplication")) {
            if (argument.compare(QLatin1String("self"), Qt::CaseInsensitive) == 0) {
                if (MinimizeApplication)
                    MinimizeApplication();
            } else {
                // For any other argument no action is taken here; the macro's value is this marker
                // followed by the argument.
                value = QStringLiteral("*MinimizeApplication*") + argument;
            }
        } else if (keyword == QLatin1String("createkey")) {
            const qint64 code = wholeNumber(argument);
            // Any 16-bit code is accepted and sent as one UTF-16 unit through the SendKey hook, if
            // set.
            if (code < 0 || code > 0xFFFF)
                throw ConversionError(QCoreApplication::translate("Macros", "%1 ist kein Zeichencode.").arg(code));
            if (SendKey)
                SendKey(QChar(char16_t(code)));
        } else if (keyword == QLatin1String("vxapi")) {
            // "{VxAPI:CreateTestDocs,100}" runs the command with parameter "100".
            RunApiCommand(argument, parts.format);
        } else if (keyword == QLatin1String("stringreplace")) {
            // Works on the value before any keyword set it, which is always empty.
            value = QString(value).replace(argument, parts.format);
        } else if (keyword == QLatin1String("source")) {
            // The source text is reshaped like the stored dialog names, with the argument and
            // format joined back into one format.
            value = ApplyFormat(SourceText, parts.hasFormat ? argument + QLatin1Char(',') + parts.format : argument);
        } else {
            // An unknown keyword yields its inner text, so "{foo}" turns into "foo" and loses its
            // braces.
            value = inner;
        }
        // Only values of doc, self, os, the two file dialogs and readidentno pass through
        // ApplyFormat here.
        if (formatted && parts.hasFormat)
            value = ApplyFormat(value, parts.format);
    } catch (const DxError&) {
        // Every DxError raised by a keyword, a number check or ApplyFormat ends up here; the macro
        // then yields the value as it stood when the error came.
        interpreterError(inner);
    }
    return value;
}

QString TMacroInterpreter::docValue(const QString& inner, QString field)
{
    // The old field name "key" is mapped to the document id and the mapping is logged.
    if (field.compare(QLatin1String("key"), Qt::CaseInsensitive) == 0) {
        field = DocColumn::DocId;
        m_dm.LogQuietly(QCoreApplication::translate(
            "Macros", "V3-Kompatibilität: Macrovariable \"Doc:Key\" durch \"Doc:DocID\" ersetzt"));
    }
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    // A field missing from the document query yields the logged message itself as the macro's
    // value rather than an error.
    if (!records.hasField(field.trimmed())) {
        const QString message
            = QCoreApplication::translate("Macros", "Macrovariable \"%1\" verweist auf ein nicht vorhandenes Datenfeld")
                  .arg(inner);
        m_dm.LogQuietly(message);
        return message;
    }
    // With no current record, the query being both at end and at start and not being edited, the
    // value is empty.
    if (!records.isEditing() && (records.eof() && records.bof()))
        return {};
    return records.text(field.trimmed());
}

QString TMacroInterpreter::selfValue(const QString& argument) const
{
    const QString name = argument.toLower();
    if (name == QLatin1String("docpath"))
        return TDravonelDocument(m_dm, m_dm.Settings, m_shell, m_dm.AdoQueryDoc).DocumentFolder();
    if (name == QLatin1String("commonfilespath"))
        return m_dm.CommonFolder();
    if (name == QLatin1String("docdb"))
        return WithoutPasswords(m_dm.CurrentArchive.FullPath);
    if (name == QLatin1String("pathdocdb"))
        return m_dm.CurrentArchive.Folder;
    if (name == QLatin1String("doctable"))
        return QStringLiteral("DOCUMENT");
    if (name == QLatin1String("exename"))
        return exeName();
    if (name == QLatin1String("exepath"))
        return m_dm.ProgramFolder();
    // Without a WindowTitle hook a fixed title is returned.
    if (name == QLatin1String("windowtitle"))
        return WindowTitle ? WindowTitle() : QStringLiteral("Doxarel");
    if (name == QLatin1String("programname"))
        return QStringLiteral("Dravonel");
    if (name == QLatin1String("programnamesuffix"))
        return QStringLiteral("Lumaris");
    if (name == QLatin1String("urlhome"))
        return ProductHomePage;
    if (name == QLatin1String("username"))
        return m_dm.userName();
    // An unknown name yields empty text, not an error.
    return {};
}

QString TMacroInterpreter::osValue(const QString& argument)
{
    const QString name = argument.toLower();
    if (name == QLatin1String("osdir"))
        return WithoutTrailingSlash(SpecialFolders::windowsFolder());
    if (name == QLatin1String("sysdir"))
        return WithoutTrailingSlash(SpecialFolders::systemFolder());
    if (name == QLatin1String("myfiles"))
        return WithTrailingSlash(SpecialFolders::personalDocuments());
    if (name == QLatin1String("desktop"))
        return WithTrailingSlash(SpecialFolders::desktop());
    if (name == QLatin1String("programs"))
        return WithTrailingSlash(SpecialFolders::programs());
    if (name == QLatin1String("templates"))
        return WithTrailingSlash(SpecialFolders::templates());
    if (name == QLatin1String("username"))
        return SystemInfo::userName();
    if (name == QLatin1String("computername"))
        return SystemInfo::computerName();
    return {};
}

QString TMacroInterpreter::adminIniValue(const QString& section, const QString& key) const
{
    // Reads admin.ini from the common folder, which may differ from the file MacroAdminIniFile
    // picks. The argument is the section and the format the key: "{adminini:General,Path}".
    IniFile ini(m_dm.CommonFolder() + QStringLiteral("admin.ini"));
    if (key.isEmpty() || !ini.load() || !ini.hasKey(section, key))
        return QCoreApplication::translate("Macros", "Fehler: AdminiINI");
    return ini.value(section, key);
}

QString TMacroInterpreter::readLnFile(const QString& argument, const Parts& parts)
{
    // Reads or keeps a counter in a one-line text file; the format, if given, is written back
    // after the read.
    const QString path = CleanFileName(argument, false);
    const QFileInfo info(path);
    QString value;
    if (info.exists()) {
        if (!info.isFile())
            throw IoError(QCoreApplication::translate("Macros", "\"%1\" ist keine Datei.").arg(path));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw IoError(
                QCoreApplication::translate("Macros", "Die Datei \"%1\" kann nicht gelesen werden.").arg(path));
        // Only the first line is read, capped at 64 KiB, with its line break removed.
        value = QString::fromUtf8(file.readLine(64 * 1024)).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    } else {
        // A missing file is created together with its folders; without a format it stays empty and
        // the macro yields empty text.
        if (!QDir().mkpath(info.absolutePath()))
            throw IoError(QCoreApplication::translate("Macros", "Der Ordner \"%1\" konnte nicht angelegt werden.")
                              .arg(info.absolutePath()));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw IoError(
                QCoreApplication::translate("Macros", "Die Datei \"%1\" kann nicht angelegt werden.").arg(path));
        if (parts.hasFormat)
            value = QString::number(wholeNumberOrZero(parts.format));
    }
    if (parts.hasFormat) {
        // A leading sign makes the format a step: a file holding "41" with format "+1" yields "41"
        // and then holds "42". Any other format replaces the content. A new file with "+1" yields
        // "1" and holds "2".
        const QString content = parts.format.startsWith(QLatin1Char('+')) || parts.format.startsWith(QLatin1Char('-'))
            ? QString::number(wholeNumberOrZero(value) + wholeNumberOrZero(parts.format))
            : parts.format;
        QFile file(path);
        // The file is truncated and rewritten with one line; a failed open or write raises.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write((content + u'\n').toUtf8()) < 0)
            throw IoError(
                QCoreApplication::translate("Macros", "Die Datei \"%1\" kann nicht geschrieben werden.").arg(path));
    }
    return value;
}

QString TMacroInterpreter::readAdminIni(const QString& key, const Parts& parts)
{
    // All counters live in one fixed section of the file MacroAdminIniFile chooses; a file that
    // cannot be loaded raises.
    const QString section = QStringLiteral("Macro_ReadAdminIni");
    IniFile ini(MacroAdminIniFile(m_dm));
    if (!ini.load())
        throw IoError(
            QCoreApplication::translate("Macros", "Die Datei \"%1\" kann nicht gelesen werden.").arg(ini.path()));
    QString value;
    QString content;
    // With a signed format, a missing key starts at the format itself: key absent and format "+5"
    // yields "5" and stores 10. Non-numeric stored values raise through wholeNumber.
    if (parts.format.startsWith(QLatin1Char('+')) || parts.format.startsWith(QLatin1Char('-'))) {
        value = ini.value(section, key, parts.format);
        if (value.startsWith(QLatin1Char('+')))
            value.remove(0, 1);
        content = QString::number(wholeNumber(value) + wholeNumber(parts.format));
    } else {
        // Without a sign the old value is returned and the format replaces it, an empty format
        // storing empty text.
        value = ini.value(section, key);
        content = parts.format;
    }
    // The file is written back on every call, even when the stored value does not change.
    ini.setValue(section, key, content);
    if (!ini.save())
        throw IoError(
            QCoreApplication::translate("Macros", "Die Datei \"%1\" kann nicht geschrieben werden.").arg(ini.path()));
    return value;
}

QString TMacroInterpreter::dirPart(const QString& value, const QString& format)
{
    const QString formatMessage = QCoreApplication::translate("Macros", "Fehler in Makro-Formatparameter \"%1\"")
                                      .arg(QStringLiteral("DirPart"));
    QString base = value;
    // For an existing file the levels are taken from its folder, without drive and leading
    // separators; any other value is split as it stands, a drive or server name counting as a
    // level.
    if (QFileInfo(value).isFile()) {
        base = folderWithoutSeparator(value);
        base.remove(0, drivePart(base).size());
        while (!base.isEmpty() && IsPathSeparator(base.front()))
            base.remove(0, 1);
    }
    // The format is the whole "dirpart,a[,b]" text, so items[1] is the first number; a single
    // number selects one level.
    const QStringList items = format.split(QLatin1Char(','));
    int a = 0;
    int b = 0;
    bool ok = true;
    if (items.size() > 1) {
        a = items[1].trimmed().toInt(&ok);
        // A bad number is counted as 0, which clamps to level 1, and an error is shown but the
        // result is still built.
        if (!ok)
            a = 0;
        else if (items.size() > 2) {
            b = items[2].trimmed().toInt(&ok);
            if (!ok)
                b = 0;
        } else {
            b = a;
        }
    }
    if (!ok)
        m_dm.ShowErrorAndLog(formatMessage);
    QStringList levels;
    for (const QString& level : base.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts))
        levels << level;
    const int n = int(levels.size());
    if (n == 0) {
        m_dm.ShowErrorAndLog(formatMessage);
        return {};
    }
    // Negative numbers count from the end: with levels a, b and c, -1 becomes 3.
    if (a < 0)
        a += n + 1;
    if (b < 0)
        b += n + 1;
    if (b < a)
        std::swap(a, b);
    a = std::clamp(a, 1, n);
    b = std::clamp(b, 1, n);
    // For the file "C:\a\b\c\f.txt": "dirpart,2" gives "b", "dirpart,-1" gives "c", and
    // "dirpart,1,-1" gives "a\b\c", always joined with backslashes.
    return levels.mid(a - 1, b - a + 1).join(QLatin1Char('\\'));
}

QString TMacroInterpreter::ApplyFormat(const QString& value, const QString& formatText)
{
    // An empty value stays empty whatever the format, so no format check or error happens for it.
    if (value.isEmpty())
        return {};
    const QString format = formatText.toLower();
    if (format == QLatin1String("file"))
        return value.mid(nameStart(value));
    if (format == QLatin1String("name")) {
        const QString name = value.mid(nameStart(value));
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // A dot at position 0 is not an extension, so ".profile" keeps its whole name.
        return dot > 0 ? name.left(dot) : name;
    }
    if (format == QLatin1String("fileext")) {
        const QString name = value.mid(nameStart(value));
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        return dot >= 0 ? name.mid(dot + 1) : QString();
    }
    if (format == QLatin1String("filepath"))
        return folderWithSeparator(value);
    if (format == QLatin1String("filedir"))
        return folderWithoutSeparator(value);
    if (format == QLatin1String("filedrive"))
        return drivePart(value);
    if (format == QLatin1String("dir")) {
        // Leaves the folder without drive and leading separator: "C:\docs\sub\a.txt" gives
        // "docs\sub".
        QString folder = folderWithoutSeparator(value);
        folder.remove(0, drivePart(folder).size());
        if (folder.startsWith(QLatin1Char(':')))
            folder.remove(0, 1);
        if (!folder.isEmpty() && IsPathSeparator(folder.front()))
            folder.remove(0, 1);
        return folder;
    }
    if (format.startsWith(QLatin1String("dirpart,")))
        return dirPart(value, format);
    if (format == QLatin1String("asunc") || format == QLatin1String("short"))
        return value; // no mapped drives and no short names here
    if (format == QLatin1String("main")) {
        // Returns the first path level after leading separators: "\\server\share\x" gives
        // "server". A value with no separator after that is returned unchanged.
        QString rest = value;
        while (!rest.isEmpty() && IsPathSeparator(rest.front()))
            rest.remove(0, 1);
        for (qsizetype i = 0; i < rest.size(); ++i)
            if (IsPathSeparator(rest[i]))
                return rest.left(i);
        return value;
    }
    if (format == QLatin1String("nospace"))
        return QString(value).remove(QLatin1Char(' '));
    if (format == QLatin1String("quote"))
        return value.contains(QLatin1Char(' ')) ? quoted(value) : value;
    if (format == QLatin1String("quoteever"))
        return quoted(value);
    if (format == QLatin1String("validate"))
        return CleanFileName(value, false);
    if (format == QLatin1String("fileattr"))
        return {};
    if (format.contains(QLatin1String("copychar"))) {
        // The numbers sit at fixed positions after the keyword, so the keyword must open the
        // format: "copychar002003" takes 3 characters from position 2. Start 0 is taken as 1, a
        // negative length as 0.
        const int start = formatNumber(format.mid(8, 3));
        const int length = formatNumber(format.mid(11, 3));
        return value.mid(std::max(start, 1) - 1, std::max(length, 0));
    }
    if (format.contains(QLatin1String("fillleft"))) {
        // "fillleft0100" pads to width 10 with "0"; with no fill character a blank is used. The
        // fill character is lowercased with the rest of the format.
        const int width = formatNumber(format.mid(8, 3));
        const QChar fill = format.size() > 11 ? format[11] : QLatin1Char(' ');
        return value.size() >= width ? value : value.rightJustified(width, fill);
    }
    if (format.contains(QLatin1String("fillright"))) {
        // Same as fillleft, but the keyword is one character longer, so width and fill sit one
        // position later.
        const int width = formatNumber(format.mid(9, 3));
        const QChar fill = format.size() > 12 ? format[12] : QLatin1Char(' ');
        return value.size() >= width ? value : value.leftJustified(width, fill);
    }
    if (format == QLatin1String("date"))
        return DateSerial::toDateTime(dateValue(value)).toString(QStringLiteral("dd.MM.yyyy"));
    if (format == QLatin1String("time"))
        return DateSerial::toDateTime(dateValue(value)).toString(QStringLiteral("HH:mm:ss"));
    // Unknown formats leave the value unchanged.
    return value;
}

void TMacroInterpreter::RunApiCommand(const QString& commandText, const QString& parameter)
{
    // The command name is trimmed and lowercased; the built-in names are checked before the
    // actions.
    const QString command = commandText.trimmed().toLower();
    if (command == QLatin1String("registervxp")) {
        if (RegisterArchiveFileType(exeName()))
            m_dm.dialogs().information(
                QCoreApplication::translate("Macros", "Dateityp \"%1\" wurde mit \"%2\" verknüpft.")
                    .arg(QStringLiteral(".dva"), exeName()));
        else
            m_dm.dialogs().error(QCoreApplication::translate("Macros", "Verküpfung fehlgeschlagen!"));
    } else if (command == QLatin1String("createdemodocs")) {
        if (CreateDemoDocs)
            CreateDemoDocs();
    } else if (command == QLatin1String("createtestdocs")) {
        const qint64 count = wholeNumber(parameter);
        // Counts outside 0..1000000 raise before the CreateTestDocs hook is called.
        if (count < 0 || count > 1000000)
            throw ConversionError(QCoreApplication::translate("Macros", "%1 ist keine gültige Anzahl.").arg(count));
        if (CreateTestDocs)
            CreateTestDocs(int(count));
    } else if (command == QLatin1String("listmainmenuentries")) {
        ListMainMenuEntries();
    } else if (command == QLatin1String("setautorun")) {
        // Only the exact parameter "1" switches autostart on; anything else switches it off.
        SetAutoStart(parameter.trimmed() == QLatin1String("1"), exeName());
    } else {
        // The first action whose name matches ignoring case runs; no match means nothing happens.
        for (const Action& action : Actions) {
            if (action.name.compare(command, Qt::CaseInsensitive) == 0) {
                if (action.execute)
                    action.execute();
                break;
            }
        }
    }
}

QString TMacroInterpreter::MainMenuEntriesText() const
{
    constexpr int kWidth = 37;
    const QString rule(56, QLatin1Char('-'));
    QStringList entries;
    for (const Action& action : Actions) {
        // Each entry is "category.caption", mnemonic ampersands removed, padded to 37 characters
        // and followed by the action's API name.
        const QString caption = (action.category.isEmpty() ? QString() : action.category + QLatin1Char('.'))
            + QString(action.caption).remove(QLatin1Char('&'));
        entries << caption.leftJustified(kWidth) + QStringLiteral(": ") + action.name;
    }
    // Equal entries are listed once, and the list is sorted after the caption text.
    entries.removeDuplicates();
    entries.sort();
    QStringList lines{
        QCoreApplication::translate("Macros", "ACHTUNG: Führen Sie die API-Befehle nicht unüberlegt aus!"), rule,
        QCoreApplication::translate("Macros", "Menüeinträge").leftJustified(kWidth) + QStringLiteral("API-Befehl"),
        rule};
    lines << entries;
    return lines.join(QLatin1Char('\n'));
}

void TMacroInterpreter::ListMainMenuEntries()
{
    const QString caption
        = QStringLiteral("Dravonel") + QLatin1Char(' ') + QCoreApplication::translate("Macros", "Menüeinträge");
    // The ShowText hook gets its own caption; without it the listing goes to an information
    // dialog.
    if (ShowText)
        ShowText(caption, MainMenuEntriesText());
    else
        m_dm.dialogs().information(MainMenuEntriesText());
}

QString TMacroInterpreter::CommandPromptText(const QString& typed)
{
    QString text = typed;
    // A typed command gains braces when it does not start with one, and "VxAPI:" when it has no
    // colon anywhere: "ListMainMenuEntries" becomes "{VxAPI:ListMainMenuEntries}".
    if (!text.startsWith(QLatin1Char('{')))
        text = QLatin1Char('{') + text + QLatin1Char('}');
    if (!text.contains(QLatin1Char(':')))
        text.insert(1, QStringLiteral("VxAPI:"));
    return text;
}

void TMacroInterpreter::RunCommandPrompt()
{
    const auto typed = m_dm.dialogs().inputText(QCoreApplication::translate("Macros", "Befehlsinterpreter"),
        QCoreApplication::translate("Macros", "Geben Sie einen Befehl ein"),
        QStringLiteral("VxAPI:ListMainMenuEntries"));
    // A cancelled or empty entry does nothing.
    if (!typed || typed->isEmpty())
        return;
    ExpandMacros(CommandPromptText(*typed)); // only the effects count
}
