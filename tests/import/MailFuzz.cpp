// import_fuzz: feeds random and mutated texts to the mail reader (RFC 822 dates, encoded words, whole
// messages with their MIME parts) for a while and stops at the first crash (the process dies) or a call
// that takes more than a second of processor time. Not part of the test run: "import_fuzz [--seconds N]
// [--seed S] [--only dates|words|messages]".

#include "import/MailMessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>
#include <ctime>

namespace {
// The processor time of this thread, so that a busy machine does not count as a slow call.
qint64 threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

const char* const kPieces[] = {"=?", "?=", "?Q?", "?B?", "?q?", "?b?", "utf-8", "iso-8859-1", "koi8-r", "utf-16",
    "x-unbekannt", "*de", "_", "=C3", "=BC", "=", "==", "R3LDvMOfZQ", "Mon,", " ", "  ", "\t", "\r\n", "\n", " \r\n ",
    "17", "32", "99999", "May", "Foo", "2004", "03", "10:00", "25:61:61", ":", "+0100", "-9999", "+", "GMT", "EST", "Z",
    "(", ")", ",", "From: ", "Subject: ", "Date: ", "Content-Type: text/plain; charset=", "MIME-Version: 1.0", "\x00",
    "\xff", "\xc3", "\xe4", "From x@y Mon", "Content-Type: multipart/mixed; boundary=b", "--b", "--b--",
    "Content-Type: message/rfc822", "Content-Type: text/html", "<p>", "Content-Transfer-Encoding: quoted-printable",
    "Content-Transfer-Encoding: base64", "Content-Disposition: attachment; filename*=utf-8''%C3%A4",
    "; name*0*=utf-8''a; name*1=b", ";", "=\r\n"};

QByteArray randomText(QRandomGenerator& random)
{
    QByteArray text;
    const int parts = random.bounded(1, 40);
    for (int i = 0; i < parts; ++i) {
        switch (random.bounded(4)) {
        case 0: {
            const int length = random.bounded(1, 12);
            for (int k = 0; k < length; ++k)
                text += char(random.bounded(256));
            break;
        }
        default: {
            const auto* piece = kPieces[random.bounded(int(std::size(kPieces)))];
            text += piece[0] ? QByteArray(piece) : QByteArray(1, '\0');
        }
        }
    }
    // now and then a long run
    if (random.bounded(50) == 0)
        text += QByteArray(random.bounded(1, 200000), "=?x"[random.bounded(3)]);
    return text;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int seconds = 60;
    quint32 seed = QRandomGenerator::global()->generate();
    QString only;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--seconds"))
            seconds = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--seed"))
            seed = args[i + 1].toUInt();
        else if (args[i] == QLatin1String("--only"))
            only = args[i + 1];
    }
    std::printf("seed %u, %d s, %s\n", seed, seconds, only.isEmpty() ? "all" : qPrintable(only));
    // dates: the RFC 822 reader and the message date; words: the encoded words; messages: whole messages
    const int first = only == QLatin1String("words") ? 2 : only == QLatin1String("messages") ? 3 : 0;
    const int kinds = only == QLatin1String("dates") ? 2 : only.isEmpty() ? 4 : 1;
    QRandomGenerator random(seed);
    QElapsedTimer total;
    total.start();
    qint64 calls = 0;
    qint64 slowest = 0;
    while (total.elapsed() < qint64(seconds) * 1000) {
        const QByteArray bytes = randomText(random);
        const QString text = QString::fromLatin1(bytes);
        const qint64 start = threadMilliseconds();
        switch (first + int(calls % kinds)) {
        case 0: (void)MailMessage::ReadRfc822DateTime(text); break;
        case 1: (void)MailMessage::MessageDate(text); break;
        case 2: (void)MailMessage::DecodeEncodedWords(QString::fromUtf8(bytes)); break;
        default:
            (void)MailMessage::ParseMessage(bytes, QString());
            (void)MailMessage::MessageText(bytes);
            break;
        }
        const qint64 took = threadMilliseconds() - start;
        slowest = std::max(slowest, took);
        if (took > 1000) {
            std::printf("call %lld took %lld ms on %lld bytes\n", calls, took, qint64(bytes.size()));
            return 1;
        }
        ++calls;
    }
    std::printf("%lld calls, slowest %lld ms, no crash\n", calls, slowest);
    return 0;
}
