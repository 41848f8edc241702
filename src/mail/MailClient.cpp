/*
 * Hands a prepared mail to the desktop's mail program in one of two ways. The first runs an
 * external program with an argument list and waits a limited time. The second opens a
 * percent-encoded "mailto:" text through the Shell. Both go through MailSubject, so an empty
 * subject becomes one blank and a long one is cut to 255 characters. send finds the program, runs
 * it through ProcessRunner and keeps the failure text for lastError, while arguments and
 * MailtoText only build text and need no earlier call.
 */
#include "mail/MailClient.h"

#include "platform/ProcessRunner.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QUrl>

namespace {
// The length MailSubject cuts a subject to.
constexpr int kMaxSubject = 255;

// Percent-encodes the UTF-8 bytes of the text; the result is plain ASCII, so reading it as Latin-1
// loses nothing. For example, "a b" becomes "a%20b".
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
} // namespace

XdgEmailClient::XdgEmailClient(QString program, int waitMilliseconds)
    : m_program(std::move(program))
    , m_wait(waitMilliseconds)
{
}

QStringList XdgEmailClient::arguments(const TMailMessage& mail)
{
    // The options come first and the subject goes through MailSubject; the body is passed as it
    // stands, one argument, with no quoting needed as no shell reads it.
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), MailSubject(mail.Subject),
        QStringLiteral("--body"), mail.Body};
    for (const QString& file : mail.Attachments)
        arguments << QStringLiteral("--attach") << file;
    // Recipients come after all options, and blank entries are skipped. One starting with "-" is
    // turned into a "mailto:" text: "-x@y" becomes "mailto:-x%40y".
    for (const QString& recipient : mail.Recipients) {
        const QString address = recipient.trimmed();
        if (address.isEmpty())
            continue;
        // An address is never read as an option.
        arguments << (address.startsWith(QLatin1Char('-')) ? QStringLiteral("mailto:") + encoded(address) : address);
    }
    return arguments;
}

bool XdgEmailClient::send(const TMailMessage& mail)
{
    // Cleared first, so lastError only ever tells about this call.
    m_lastError.clear();
    // A name with a slash is taken as a path as given; a bare name is looked up on the search
    // path. Not found gives an empty string, which is reported below.
    const QString program
        = m_program.contains(QLatin1Char('/')) ? m_program : QStandardPaths::findExecutable(m_program);
    if (program.isEmpty()) {
        m_lastError
            = QCoreApplication::translate("MailClient", "Das Programm \"%1\" wurde nicht gefunden.").arg(m_program);
        return false;
    }
    ProcessRunner::Request request;
    request.program = program;
    request.arguments = arguments(mail);
    request.timeoutMs = m_wait;
    // Still running at the end of the wait: its compose window is open. It goes on by itself.
    request.onTimeout = ProcessRunner::OnTimeout::KeepRunning;
    const ProcessRunner::Result result = ProcessRunner::run(request);
    // A program still running when the wait ends counts as taken, as does a run that ProcessRunner
    // counts as succeeded.
    if (result.outcome == ProcessRunner::Result::Outcome::Running || result.succeeded())
        return true;
    // A failed start reports the runner's own error text; any other failure reports what the
    // program wrote to its error output, decoded in the local 8-bit encoding.
    m_lastError = result.outcome == ProcessRunner::Result::Outcome::FailedToStart
        ? result.errorString
        : QString::fromLocal8Bit(result.errors).trimmed();
    return false;
}

QString MailSubject(const QString& subject)
{
    if (subject.isEmpty())
        return QStringLiteral(" ");
    return subject.left(kMaxSubject);
}

QString MailtoText(const TMailMessage& mail)
{
    QStringList recipients;
    for (const QString& recipient : mail.Recipients) {
        // Double quotes are dropped and "@" is left unencoded, so "a b@c" becomes "a%20b@c".
        const QString address = QString(recipient).remove(QLatin1Char('"')).trimmed();
        if (!address.isEmpty())
            recipients << QString::fromLatin1(QUrl::toPercentEncoding(address, "@"));
    }
    QString body = mail.Body;
    // CRLF is first made LF, so the second replace does not double it: "a\r\nb\nc" becomes
    // "a\r\nb\r\nc".
    body.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return QStringLiteral("mailto:") + recipients.join(QLatin1Char(',')) + QStringLiteral("?subject=")
        + encoded(MailSubject(mail.Subject)) + QStringLiteral("&body=") + encoded(body);
}

bool OpenMailto(Shell& shell, const TMailMessage& mail)
{
    return shell.open(MailtoText(mail));
}
