/*
 * Checks mail sending through an external mail program and through a mailto link. stubMailer
 * writes a shell script into the test home that appends each argument it receives as one line to a
 * log and exits with the given status, so stubArguments can read back exactly what XdgEmailClient
 * passed. The tests check how the arguments are ordered and quoted, what happens when the program
 * fails, is missing or keeps running, how the mailto text is encoded, and how the subject is
 * limited.
 */
#include "mail/MailClient.h"

#include "TestEnvironment.h"
#include "platform/Shell.h"

#include <QFile>

namespace {
// A stand-in for xdg-email that writes its arguments, one a line, and ends with the status given.
QString stubMailer(int status)
{
    // The log sits in the test home. The script appends to it, so every send made with the same
    // stub adds its lines to one log.
    const QString log = TestEnv::home() + "xdg-email.log";
    // The script loops over "$@" and prints each value separately. An argument with spaces or
    // shell characters therefore arrives as one unchanged line; for example "Text; $(rm -rf x)
    // `id`" is logged literally and never run.
    const QString path = TestEnv::writeFile("bin/xdg-email",
        QString("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log + "'; done\nexit "
            + QString::number(status) + "\n")
            .toUtf8());
    // Without the owner's execute bit, the client could not start the script.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QStringList stubArguments()
{
    // SkipEmptyParts drops the empty entry after the final newline. It would also drop an argument
    // that is itself empty, which is one reason the client sends a blank instead of an empty
    // subject.
    return QString::fromUtf8(TestEnv::readFile(TestEnv::home() + "xdg-email.log")).split('\n', Qt::SkipEmptyParts);
}
} // namespace

TEST(MailClientTest, XdgEmailGetsRecipientsSubjectBodyAndOneAttachEachAsArguments)
{
    // The recipient "--attach" looks like an option. The expected list shows it placed after all
    // options as "mailto:--attach", so the mail program cannot read it as a flag. Each attachment
    // gets its own "--attach", in list order.
    TMailMessage mail{{"anna@example.org", "--attach"}, "Dokumente", "Text; $(rm -rf x) `id`",
        {TestEnv::writeFile("a b.pdf", "x"), TestEnv::writeFile("c.txt", "y")}};
    XdgEmailClient client(stubMailer(0));
    ASSERT_TRUE(client.send(mail));
    EXPECT_EQ(stubArguments(),
        QStringList({"--utf8", "--subject", "Dokumente", "--body", "Text; $(rm -rf x) `id`", "--attach",
            mail.Attachments[0], "--attach", mail.Attachments[1], "anna@example.org", "mailto:--attach"}));
}

TEST(MailClientTest, AFailingOrMissingMailProgramIsAFailure)
{
    XdgEmailClient failing(stubMailer(3));
    EXPECT_FALSE(failing.send({{"a@b.de"}, "", "", {}}));
    // Only the first three logged lines are compared. The empty subject arrives as a single blank,
    // so it is not lost as an empty argument.
    EXPECT_EQ(stubArguments().mid(0, 3), QStringList({"--utf8", "--subject", " "})); // an empty subject is a blank
    // No file exists at this path, so the program cannot start, and send reports that as a
    // failure.
    XdgEmailClient missing(TestEnv::home() + "bin/nothing-here");
    EXPECT_FALSE(missing.send({{"a@b.de"}, "x", "", {}}));
}

TEST(MailClientTest, TheMailProgramsMessageIsTheErrorAndOneStillRunningAfterTheWaitHasSent)
{
    const QString says = TestEnv::writeFile("bin/says-why", "#!/bin/sh\necho 'Keine Adresse' >&2\nexit 1\n");
    // This script is still sleeping when the client's 100 ms wait ends.
    const QString composing = TestEnv::writeFile("bin/composing", "#!/bin/sh\nsleep 1\nexit 1\n");
    for (const QString& path : {says, composing})
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    XdgEmailClient failing(says);
    EXPECT_FALSE(failing.send({{"a@b.de"}, "x", "", {}}));
    EXPECT_EQ(failing.lastError(), "Keine Adresse");

    // The second argument is the wait. The program has not finished when the wait ends, so send
    // counts it as sent and leaves lastError empty.
    XdgEmailClient open(composing, 100);
    EXPECT_TRUE(open.send({{"a@b.de"}, "x", "", {}})) << "its compose window is open";
    EXPECT_TRUE(open.lastError().isEmpty());
}

TEST(MailClientTest, TheMailtoTextEncodesEveryValue)
{
    // The quoted display name loses its quotes; the space and angle brackets become %20, %3C and
    // %3E. The two recipients are joined by a comma. The newline becomes %0D%0A, "&" and "="
    // become %26 and %3D so "&body=x" cannot start a second field, and the attachment does not
    // appear in the link.
    const TMailMessage mail{{"\"Anna\" <anna@example.org>", "bob@example.org"}, "Dokumente & mehr?",
        "Grüße\nZeile 2 &body=x", {"/tmp/a.pdf"}};
    EXPECT_EQ(MailtoText(mail),
        "mailto:Anna%20%3Canna@example.org%3E,bob@example.org?subject=Dokumente%20%26%20mehr%3F"
        "&body=Gr%C3%BC%C3%9Fe%0D%0AZeile%202%20%26body%3Dx");
    RecordingShell shell;
    EXPECT_TRUE(OpenMailto(shell, mail));
    ASSERT_EQ(shell.calls().size(), 1);
    EXPECT_EQ(shell.calls().front().arguments.value(0), MailtoText(mail));
    // Once the shell's open operation reports failure, OpenMailto returns false.
    shell.setResult(RecordingShell::Operation::Open, false);
    EXPECT_FALSE(OpenMailto(shell, mail));
}

TEST(MailClientTest, TheSubjectIsABlankWhenEmptyAndAtMost255Characters)
{
    EXPECT_EQ(MailSubject(""), " ");
    // A 300-character subject is cut to 255 characters.
    EXPECT_EQ(MailSubject(QString(300, 'x')).size(), 255);
    EXPECT_EQ(MailSubject("Dokumente"), "Dokumente");
}
