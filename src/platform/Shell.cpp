/*
 * Carries out desktop actions on Linux (opening files and URLs, printing, listing printers, moving
 * to the trash, opening with a chosen program or in a terminal) by starting outside programs
 * through ProcessRunner. Most actions clear the last failure first and set a German message
 * through setLastFailure when they answer false. Programs started through startWatched run on by
 * themselves; if one ends unsuccessfully within m_watchTime milliseconds, the ProgramFailed
 * callback is told the file and the reason. Command lines with desktop-entry field codes are
 * expanded by commandWithFile. RecordingShell answers the same calls by recording each one with
 * its arguments and returning a result set per operation.
 */
#include "platform/Shell.h"

#include "platform/ProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace {
struct ShellTr
{
    Q_DECLARE_TR_FUNCTIONS(Shell)
};

// At most so much of what a failed program wrote is shown.
constexpr int kShownErrorLines = 5;
// Up to 64 KiB of a program's error output is read; only its last lines are shown.
constexpr qint64 kReadErrorBytes = 64 * 1024;

// The last lines a program wrote to its error output.
QString lastLines(const QByteArray& output)
{
    // Blank and whitespace-only lines are dropped before counting, so "a\n\n  b \nc" gives
    // "a\nb\nc"; of more than five lines only the last five remain.
    QStringList lines = QString::fromLocal8Bit(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines.mid(std::max<qsizetype>(0, lines.size() - kShownErrorLines)).join(QLatin1Char('\n'));
}

QString programName(const QString& command)
{
    const QStringList words = ProcessRunner::splitCommand(command);
    // The first word's file name: "/usr/bin/lp -d x" gives "lp". A command that splits into no
    // words falls back to the whole text.
    return QFileInfo(words.value(0, command)).fileName();
}
QString findProgram(const QString& name)
{
    // A path is accepted only if it names an existing file; a bare name is looked up on the PATH.
    // Either way an empty string means not found.
    if (name.contains(QLatin1Char('/')))
        return QFileInfo(name).isFile() ? name : QString();
    return QStandardPaths::findExecutable(name);
}

bool startDetached(const QString& program, const QStringList& arguments, const QString& workFolder)
{
    return ProcessRunner::startDetached(program, arguments, workFolder);
}
} // namespace

LinuxShell::LinuxShell(QString opener, QString printCommand, QString printerQuery)
    : m_opener(std::move(opener))
    , m_printCommand(std::move(printCommand))
    , m_printerQuery(std::move(printerQuery))
{
}

bool LinuxShell::open(const QString& fileOrUrl, const QString& parameters, const QString& workFolder)
{
    const QString target = fileOrUrl.trimmed();
    if (target.isEmpty())
        return false;

    QString local = target;
    const QUrl url(target);
    // "file:" URLs are turned into local paths so they are handled like plain file names.
    if (url.isLocalFile())
        local = url.toLocalFile();
    const QFileInfo info(
        QFileInfo(local).isRelative() && !workFolder.isEmpty() ? QDir(workFolder).filePath(local) : local);
    setLastFailure(QString());
    if (info.exists()) {
        const QString path = info.absoluteFilePath();
        if (isProgramFile(path))
            return startDetached(path, ProcessRunner::splitCommand(parameters), workFolder);
        // Without a ProgramFor callback, and for folders, the generic opener takes the path.
        if (ProgramFor && info.isFile()) {
            QString type;
            // The callback fills in the file's type name, which is used in the message when no
            // program is set up.
            const std::optional<ShellProgram> program = ProgramFor(path, type);
            if (!program) {
                setLastFailure(ShellTr::tr("Für Dateien des Typs \"%1\" ist kein Programm eingerichtet.").arg(type));
                return false;
            }
            QStringList command = commandWithFile(program->commandLine, path);
            if (program->terminal) {
                const QStringList terminal = terminalCommand();
                if (terminal.isEmpty()) {
                    setLastFailure(noTerminal(program->name));
                    return false;
                }
                command = terminal + command;
            }
            if (command.isEmpty()) {
                setLastFailure(ShellTr::tr("Das Programm \"%1\" nennt keinen Befehl.").arg(program->name));
                return false;
            }
            const QString executable = command.takeFirst();
            // The file is also passed so that a quick failure can be reported against it.
            return startWatched(executable, command, path, program->name);
        }
        return startDetached(findProgram(m_opener), {path}, workFolder);
    }
    // Not a file here: a URL ("https:", "mailto:"; one-letter schemes would be drive letters),
    // else a program on the PATH.
    if (url.isValid() && url.scheme().size() > 1 && !url.isLocalFile())
        return startDetached(findProgram(m_opener), {target}, workFolder);
    // A bare name with no slash may be a program on the PATH; any other missing target answers
    // false without a failure text.
    if (!local.contains(QLatin1Char('/'))) {
        const QString program = QStandardPaths::findExecutable(local);
        if (!program.isEmpty())
            return startDetached(program, ProcessRunner::splitCommand(parameters), workFolder);
    }
    return false;
}

bool LinuxShell::print(const QString& file, const QString& printer)
{
    setLastFailure(QString());
    const QFileInfo info(file);
    if (!info.isFile()) {
        setLastFailure(ShellTr::tr("Die Datei \"%1\" wurde nicht gefunden.").arg(file));
        return false;
    }
    const QString path = info.absoluteFilePath(); // absolute, so that a name cannot look like an option
    // Office documents are converted to PDF first, and the conversion is removed whether or not
    // printing succeeded.
    if (OfficeConverter::isOfficeFile(path)) {
        const OfficeConverter::Result converted = m_office.toPdf(path);
        if (!converted.succeeded()) {
            setLastFailure(converted.problem);
            return false;
        }
        const bool printed = sendToPrinter(converted.pdf, printer); // lp has sent the file when it ends
        OfficeConverter::removeConversion(converted);
        return printed;
    }
    if (!isPrintableAsIs(path)) {
        setLastFailure(ShellTr::tr("Für Dateien des Typs \"%1\" ist kein Programm bekannt, das \"%2\" drucken kann.")
                           .arg(QMimeDatabase().mimeTypeForFile(path).comment(), info.fileName()));
        return false;
    }
    return sendToPrinter(path, printer);
}

bool LinuxShell::isPrintableAsIs(const QString& path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    // inherits() also accepts subtypes, so source-code text types count as text/plain.
    for (const char* printable : {"application/pdf", "application/postscript", "text/plain"})
        if (type.inherits(QLatin1String(printable)))
            return true;
    return type.name().startsWith(QLatin1String("image/"));
}

bool LinuxShell::sendToPrinter(const QString& path, const QString& printer)
{
    const QString program = findProgram(m_printCommand);
    if (program.isEmpty()) {
        setLastFailure(ShellTr::tr("Zum Drucken wird das CUPS-Programm \"%1\" benötigt; es ist nicht installiert.")
                           .arg(programName(m_printCommand)));
        return false;
    }
    QStringList arguments;
    // Without a printer, lp is given no "-d" and uses the default destination.
    if (!printer.trimmed().isEmpty())
        arguments << QStringLiteral("-d") << printer.trimmed();
    arguments << path;
    ProcessRunner::Request request;
    request.program = program;
    request.arguments = arguments;
    request.timeoutMs = m_printTimeout;
    // Only the error output matters, for the failure message; standard output is not read.
    request.outputLimit = ProcessRunner::kDiscard;
    request.errorLimit = kReadErrorBytes;
    const ProcessRunner::Result result = ProcessRunner::run(request);
    if (!result.succeeded())
        setLastFailure(lastLines(result.errors));
    return result.succeeded();
}

QStringList LinuxShell::queryPrinters(const QString& option) const
{
    const QString program = findProgram(m_printerQuery);
    if (program.isEmpty())
        return {};
    ProcessRunner::Request request;
    request.program = program;
    request.arguments = {option};
    // The default printer's line is read by its words, which CUPS translates.
    request.environment
        = {{QStringLiteral("LC_ALL"), QStringLiteral("C")}, {QStringLiteral("LANG"), QStringLiteral("C")}};
    request.timeoutMs = m_printTimeout;
    request.errorLimit = ProcessRunner::kDiscard;
    const ProcessRunner::Result result = ProcessRunner::run(request);
    // Lines are kept even when the program ends with a non-zero code; only a run that did not end
    // by itself (not found, crashed, timed out) gives an empty list.
    if (!result.finished())
        return {};
    QStringList lines;
    for (const QString& line : QString::fromLocal8Bit(result.output).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    return lines;
}

QStringList LinuxShell::printers()
{
    QStringList names;
    for (const QString& line : queryPrinters(QStringLiteral("-e"))) {
        // One destination a line; a name has no blanks.
        const QString name = line.section(QLatin1Char(' '), 0, 0);
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

QString LinuxShell::defaultPrinter()
{
    // "system default destination: NAME" or "no system default destination".
    for (const QString& line : queryPrinters(QStringLiteral("-d"))) {
        // "system default destination: office" gives "office"; the other form does not start with
        // the phrase and is skipped, giving an empty name.
        const qsizetype colon = line.lastIndexOf(QLatin1Char(':'));
        if (line.startsWith(QLatin1String("system default destination")) && colon > 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

bool LinuxShell::moveToTrash(const QStringList& files)
{
    bool all = true;
    for (const QString& file : files) {
        // Every file is tried even after one fails; the answer is true only when all moved, and an
        // empty list gives true.
        if (!QFile::moveToTrash(file))
            all = false;
    }
    return all;
}

bool LinuxShell::openWith(const QString& program, const QString& file)
{
    setLastFailure(QString());
    if (program.trimmed().isEmpty())
        return false;
    // An existing file path is run directly with the file as its only argument, so a program path
    // with blanks is not split.
    if (QFileInfo(program).isFile())
        return startWatched(program, {file}, file, QFileInfo(program).fileName());
    QStringList command = commandWithFile(program, file);
    if (command.isEmpty())
        return false;
    const QString executable = command.takeFirst();
    return startWatched(executable, command, file, programName(program));
}

bool LinuxShell::openInTerminal(const QString& program, const QString& file)
{
    setLastFailure(QString());
    const QStringList terminal = terminalCommand();
    if (terminal.isEmpty()) {
        setLastFailure(noTerminal(programName(program)));
        return false;
    }
    QStringList command = commandWithFile(program, file);
    if (command.isEmpty())
        return false;
    command = terminal + command;
    const QString executable = command.takeFirst();
    return startWatched(executable, command, file, programName(program));
}

QString LinuxShell::noTerminal(const QString& name)
{
    return ShellTr::tr("Das Programm \"%1\" läuft in einem Terminal, es ist aber kein Terminalprogramm zu finden "
                       "(x-terminal-emulator oder die Umgebungsvariable TERMINAL).")
        .arg(name);
}

QStringList LinuxShell::terminalCommand()
{
    // The arguments that put a command behind each terminal; "-e" for the others.
    const QList<QPair<QString, QStringList>> known{{QStringLiteral("x-terminal-emulator"), {QStringLiteral("-e")}},
        {QStringLiteral("xdg-terminal-exec"), {}}, {QStringLiteral("gnome-terminal"), {QStringLiteral("--")}},
        {QStringLiteral("konsole"), {QStringLiteral("-e")}}, {QStringLiteral("xfce4-terminal"), {QStringLiteral("-x")}},
        {QStringLiteral("mate-terminal"), {QStringLiteral("-x")}},
        {QStringLiteral("lxterminal"), {QStringLiteral("-e")}}, {QStringLiteral("xterm"), {QStringLiteral("-e")}}};
    const auto argumentsOf = [&known](const QString& program) -> QStringList {
        const QString name = QFileInfo(program).fileName();
        for (const auto& [terminal, arguments] : known)
            if (terminal == name)
                return arguments;
        // A terminal not in the table is assumed to take "-e".
        return {QStringLiteral("-e")};
    };
    // The TERMINAL variable wins when its first word is found: "xterm -fa Mono" gives xterm's
    // path, "-fa", "Mono" and "-e". Otherwise the table is searched on the PATH in its order; an
    // empty list means no terminal, which callers report with noTerminal().
    const QStringList chosen = ProcessRunner::splitCommand(qEnvironmentVariable("TERMINAL"));
    if (!chosen.isEmpty()) {
        const QString program = findProgram(chosen.front());
        if (!program.isEmpty())
            return QStringList{program} + chosen.mid(1) + argumentsOf(program);
    }
    for (const auto& [terminal, arguments] : known) {
        const QString program = QStandardPaths::findExecutable(terminal);
        if (!program.isEmpty())
            return QStringList{program} + arguments;
    }
    return {};
}

bool LinuxShell::startWatched(
    const QString& program, const QStringList& arguments, const QString& file, const QString& name)
{
    const QString executable = findProgram(program);
    if (executable.isEmpty()) {
        setLastFailure(ShellTr::tr("Das Programm \"%1\" wurde nicht gefunden.").arg(program));
        return false;
    }
    // The watcher object is the context of every watched start; it lives as long as this shell, so
    // callbacks that use this are not called after the shell is gone.
    if (!m_watcher)
        m_watcher = std::make_unique<QObject>();
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // Copied so the callback uses the watch time that held at start.
    const int watchTime = m_watchTime;
    ProcessRunner::Request request;
    request.program = executable;
    request.arguments = arguments;
    request.errorLimit = kReadErrorBytes;
    const ProcessRunner::Result start = ProcessRunner::startWatched(
        request, m_watcher.get(), [this, started, watchTime, file, name](const ProcessRunner::Result& result) {
            // Only failures within the watch time are reported: a program that quits at once, for
            // instance because it cannot open the file. Successful ends and later ends stay
            // silent.
            if (started->elapsed() > watchTime || result.succeeded())
                return;
            QString reason = result.outcome == ProcessRunner::Result::Outcome::Crashed
                ? ShellTr::tr("Das Programm \"%1\" ist abgestürzt.").arg(name)
                : ShellTr::tr("Das Programm \"%1\" wurde mit dem Fehlercode %2 beendet.")
                      .arg(name)
                      .arg(result.exitCode);
            const QString said = lastLines(result.errors);
            if (!said.isEmpty())
                reason += QLatin1Char('\n') + said;
            if (ProgramFailed)
                ProgramFailed(file, reason);
        });
    // Only a failed start is reported here; a later end reaches the callback instead.
    if (start.outcome == ProcessRunner::Result::Outcome::FailedToStart) {
        setLastFailure(
            ShellTr::tr("Das Programm \"%1\" konnte nicht gestartet werden: %2").arg(name, start.errorString));
        return false;
    }
    return true;
}

bool LinuxShell::isProgramFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    // A regular executable file counts as a program only if it is an ELF binary or a script
    // starting with "#!"; other executable files are opened like documents.
    return head
        == QByteArrayLiteral("\x7F"
                             "ELF")
        || head.startsWith("#!");
}

QStringList LinuxShell::commandWithFile(const QString& commandLine, const QString& file)
{
    // Expands desktop-entry field codes: "viewer --page %f" with "/tmp/a b.pdf" gives "viewer",
    // "--page", "/tmp/a b.pdf", the file staying one argument. "%%" becomes "%", a lone trailing
    // "%" is kept, and each of %f, %F, %u, %U inserts the file.
    QStringList parts = ProcessRunner::splitCommand(commandLine);
    if (parts.isEmpty())
        return {};
    QStringList result{parts.takeFirst()};
    bool placed = false;
    for (const QString& part : parts) {
        QString argument;
        bool dropped = false;
        for (qsizetype i = 0; i < part.size(); ++i) {
            if (part[i] != QLatin1Char('%') || i + 1 >= part.size()) {
                argument += part[i];
                continue;
            }
            const QChar code = part[++i];
            if (code == QLatin1Char('%')) {
                argument += code;
            } else if (QStringLiteral("fFuU").contains(code)) {
                argument += file;
                placed = true;
            } else if (part.size() == 2) {
                // Inside a longer word an unknown code vanishes while the rest stays: "x%k" gives
                // "x".
                dropped = true; // a code standing alone, such as %i or %c
            }
        }
        if (!dropped)
            result.append(argument);
    }
    if (!placed)
        result.append(file);
    return result;
}

void RecordingShell::setResult(Operation operation, bool result)
{
    m_results[static_cast<int>(operation)] = result;
}

bool RecordingShell::answer(Operation operation, QStringList arguments)
{
    // Each call is recorded before it is answered, so the order of m_calls is the order of calls.
    m_calls.append({operation, std::move(arguments)});
    return m_results[static_cast<int>(operation)];
}

bool RecordingShell::open(const QString& fileOrUrl, const QString& parameters, const QString& workFolder)
{
    return answer(Operation::Open, {fileOrUrl, parameters, workFolder});
}

bool RecordingShell::print(const QString& file, const QString& printer)
{
    return answer(Operation::Print, {file, printer});
}

bool RecordingShell::moveToTrash(const QStringList& files)
{
    return answer(Operation::MoveToTrash, files);
}

bool RecordingShell::openWith(const QString& program, const QString& file)
{
    return answer(Operation::OpenWith, {program, file});
}

bool RecordingShell::openInTerminal(const QString& program, const QString& file)
{
    return answer(Operation::OpenWith, {program, file, QStringLiteral("terminal")});
}
