#pragma once

#include <QString>
#include <QStringList>

class Shell;

// A mail being prepared: recipients, subject, text and the full paths of its attachments.
struct TMailMessage
{
    QStringList Recipients;
    QString Subject;
    QString Body;
    QStringList Attachments;
};

// Hands a mail to the user's mail program, which shows it in its own compose window.
class MailClient
{
public:
    virtual ~MailClient() = default;
    // Answers whether the mail program took the mail (its compose window opened).
    virtual bool send(const TMailMessage& mail) = 0;
};

// The desktop's mail hand-over, xdg-email: the recipients, "--subject", "--body" and one
// "--attach" per file, passed as an argument list (never through a shell). The program ends
// when the mail program has the mail; one still running after the wait keeps running, as the
// compose window is then open.
class XdgEmailClient : public MailClient
{
public:
    explicit XdgEmailClient(QString program = QStringLiteral("xdg-email"), int waitMilliseconds = 15000);
    bool send(const TMailMessage& mail) override;
    // The arguments for the mail.
    static QStringList arguments(const TMailMessage& mail);
    // What the program wrote to its error output the last time it failed.
    const QString& lastError() const { return m_lastError; }

private:
    QString m_program;
    int m_wait;
    QString m_lastError;
};

// The subject as it is sent: an empty subject is a single blank, a long one cut to 255 characters.
QString MailSubject(const QString& subject);
// The "mailto:" text of the mail (RFC 6068): the recipients without double quotes, joined by
// commas, then "?subject=" and "&body=", every value percent-encoded as UTF-8. A "mailto:" text
// carries no attachments.
QString MailtoText(const TMailMessage& mail);
// Opens the "mailto:" text of the mail with the desktop; answers whether it was taken.
bool OpenMailto(Shell& shell, const TMailMessage& mail);
