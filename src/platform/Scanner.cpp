/*
 * Lists scanner sources and acquires pages by running SANE's scanimage program through
 * ProcessRunner. The program is resolved on each call, either as a given path or by a PATH lookup;
 * the source list is parsed from scanimage's text output, and a page is the program's standard
 * output as PNG bytes. Failures become IoError with a German message that prefers the program's
 * own error output.
 */
#include "platform/Scanner.h"

#include "platform/Errors.h"
#include "platform/ProcessRunner.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStandardPaths>

#include <utility>

namespace {
struct ScannerTr
{
    // Gives the anonymous helpers tr() under the Scanner translation context.
    Q_DECLARE_TR_FUNCTIONS(Scanner)
};

// Listing sources gets one minute; acquiring a page has no time limit and relies on the cancel
// callback instead.
constexpr int kListTimeout = 60000;

// The message of a failed run: what the program wrote to its error output, else its exit code.
QString failureText(const QString& program, const ProcessRunner::Result& result)
{
    const QString errors = QString::fromLocal8Bit(result.errors).trimmed();
    if (!errors.isEmpty())
        return errors;
    // A FailedToStart result carries no exit code worth showing, so it gets its own message.
    if (result.outcome == ProcessRunner::Result::Outcome::FailedToStart)
        return ScannerTr::tr("Das Programm \"%1\" konnte nicht gestartet werden.").arg(program);
    return ScannerTr::tr("Das Programm \"%1\" endete mit dem Code %2.").arg(program).arg(result.exitCode);
}
} // namespace

SaneScanner::SaneScanner(QString program)
    : m_program(std::move(program))
{
}

QString SaneScanner::programPath() const
{
    // A name containing a slash is used as given and is not checked for existence here; a failed
    // start then shows up as a run failure.
    if (m_program.contains(QLatin1Char('/')))
        return m_program;
    const QString found = QStandardPaths::findExecutable(m_program);
    if (found.isEmpty())
        throw IoError(ScannerTr::tr("Das Scanprogramm \"%1\" wurde nicht gefunden.").arg(m_program));
    return found;
}

QList<Scanner::Source> SaneScanner::parseSourceList(const QString& text)
{
    // The opening quote may be a backquote or an apostrophe. "device `test:0' is a
    // frontend-tester" gives device "test:0" and description "frontend-tester"; lines that do not
    // match, such as headers or a "no devices" notice, are skipped, so no match yields an empty
    // list.
    static const QRegularExpression line(QStringLiteral("^device [`'](.+)' is an? (.*)$"));
    QList<Source> sources;
    for (const QString& row : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(row.trimmed());
        if (match.hasMatch())
            sources.append({match.captured(1), match.captured(2).trimmed()});
    }
    return sources;
}

QList<Scanner::Source> SaneScanner::sources()
{
    ProcessRunner::Request request;
    request.program = programPath();
    request.arguments = {QStringLiteral("-L")};
    request.timeoutMs = kListTimeout;
    const ProcessRunner::Result result = ProcessRunner::run(request);
    if (!result.succeeded())
        throw IoError(failureText(request.program, result));
    return parseSourceList(QString::fromLocal8Bit(result.output));
}

std::optional<QByteArray> SaneScanner::acquire(const QString& device, const Cancelled& cancelled)
{
    ProcessRunner::Request request;
    request.program = programPath();
    request.arguments = {QStringLiteral("-d"), device, QStringLiteral("--format=png")};
    // The scanner takes its time; a cancel is looked for while it works.
    request.cancelled = cancelled;
    const ProcessRunner::Result result = ProcessRunner::run(request);
    if (result.outcome == ProcessRunner::Result::Outcome::Cancelled)
        return std::nullopt;
    if (!result.succeeded())
        throw IoError(failureText(request.program, result));
    // A run that ends with code 0 but writes nothing is still treated as a failed scan.
    if (result.output.isEmpty())
        throw IoError(ScannerTr::tr("Der Scanner hat kein Bild geliefert."));
    return result.output;
}
