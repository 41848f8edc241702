#include "platform/Scanner.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <utility>

namespace {
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(Scanner)
};

constexpr int kListTimeout = 60000;

// The message of a failed run: what the program wrote to its error output, else its exit code.
QString failureText(QProcess& process)
{
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (!errors.isEmpty())
        return errors;
    if (process.error() == QProcess::FailedToStart)
        return Text::tr("Das Programm \"%1\" konnte nicht gestartet werden.").arg(process.program());
    return Text::tr("Das Programm \"%1\" endete mit dem Code %2.").arg(process.program()).arg(process.exitCode());
}
} // namespace

SaneScanner::SaneScanner(QString program)
    : m_program(std::move(program))
{
}

QString SaneScanner::programPath() const
{
    if (m_program.contains(QLatin1Char('/')))
        return m_program;
    const QString found = QStandardPaths::findExecutable(m_program);
    if (found.isEmpty())
        throw IoError(Text::tr("Das Scanprogramm \"%1\" wurde nicht gefunden.").arg(m_program));
    return found;
}

QList<Scanner::Source> SaneScanner::parseSourceList(const QString& text)
{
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
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(programPath(), {QStringLiteral("-L")});
    if (!process.waitForFinished(kListTimeout)) {
        process.kill();
        process.waitForFinished();
        throw IoError(failureText(process));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw IoError(failureText(process));
    return parseSourceList(QString::fromLocal8Bit(process.readAllStandardOutput()));
}

std::optional<QByteArray> SaneScanner::acquire(const QString& device, const Cancelled& cancelled)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(programPath(), {QStringLiteral("-d"), device, QStringLiteral("--format=png")});
    if (!process.waitForStarted())
        throw IoError(failureText(process));
    // The scanner takes its time; a cancel is looked for between short waits.
    QByteArray picture;
    while (!process.waitForFinished(50)) {
        picture += process.readAllStandardOutput();
        if (process.state() == QProcess::NotRunning)
            break;
        if (cancelled && cancelled()) {
            process.kill();
            process.waitForFinished();
            return std::nullopt;
        }
    }
    picture += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw IoError(failureText(process));
    if (picture.isEmpty())
        throw IoError(Text::tr("Der Scanner hat kein Bild geliefert."));
    return picture;
}
