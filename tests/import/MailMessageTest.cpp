/*
 * Checks the mail reader against fixed inputs: decoding of encoded words, header parsing with
 * folded lines, damaged and oversized messages, RFC 822 dates, presets taken from a message, the
 * save formats of a message file, mbox reading and the searchable text of MIME messages. The
 * fixture sets the process time zone to UTC, so expected local times are the UTC times. The
 * huge-header test runs without the fixture because it compares no dates. Each test builds raw
 * bytes, calls one static MailMessage function and compares the result with literal expectations.
 */
#include "import/MailMessage.h"
#include "TestEnvironment.h"
#include "platform/Errors.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <ctime>

namespace {
// Dates are compared in UTC.
class MailMessageTest : public testing::Test
{
protected:
    // Saves the caller's TZ before overriding it, then calls tzset so the C library rereads the
    // zone; without tzset, local-time conversions could keep the earlier zone, and the date
    // expectations would then depend on the machine.
    void SetUp() override
    {
        m_zone = qgetenv("TZ");
        qputenv("TZ", "UTC");
        tzset();
    }
    // Puts the saved TZ value back and rereads it, so later tests in the same process see the zone
    // they started with.
    void TearDown() override
    {
        qputenv("TZ", m_zone);
        tzset();
    }

private:
    // The TZ value found before the test, written back in TearDown.
    QByteArray m_zone;
};
} // namespace

TEST_F(MailMessageTest, EncodedWordsAreDecodedInTheirCharacterSets)
{
    // Each pair is raw header text and its expected decoding. The cases cover Q and B encodings,
    // several character sets, a suffix after an asterisk in the charset, and blanks between
    // adjacent encoded words. The malformed words (unknown charset, bad base64, bad hex escape,
    // lone delimiters, an unterminated word) must come back verbatim, so the decoder has to keep
    // the source text rather than drop it or decode part of it.
    const QList<QPair<QString, QString>> cases = {
        {"=?iso-8859-1?Q?Gr=FC=DFe?=", "Grüße"},
        {"=?UTF-8?B?R3LDvMOfZQ==?=", "Grüße"},
        {"=?utf-8?q?Gr=C3=BC=C3=9Fe_aus_K=C3=B6ln?=", "Grüße aus Köln"},
        {"=?windows-1252?Q?=80?= und =?iso-8859-15?Q?=A4?=", "€ und €"},
        {"=?koi8-r?B?8NLJ18XU?=", "Привет"},
        {"=?utf-8*de?Q?Tsch=C3=BC=C3=9F?=", "Tschüß"},
        // blanks between two encoded words go, others stay
        {"Re: =?utf-8?Q?a?= =?utf-8?Q?b?= c", "Re: ab c"},
        // what is no encoded word stays as it is
        {"=?x-gibt-es-nicht?Q?abc?=", "=?x-gibt-es-nicht?Q?abc?="},
        {"=?utf-8?B?kein base64!?=", "=?utf-8?B?kein base64!?="},
        {"=?utf-8?Q?=ZZ?=", "=?utf-8?Q?=ZZ?="},
        {"Preis =? 5 ?= Euro", "Preis =? 5 ?= Euro"},
        {"=?utf-8?Q?offen", "=?utf-8?Q?offen"},
    };
    // The streamed input names the failing case in the gtest output.
    for (const auto& [encoded, decoded] : cases)
        EXPECT_EQ(MailMessage::DecodeEncodedWords(encoded), decoded) << encoded.toStdString();
}

TEST_F(MailMessageTest, TheHeaderIsReadWithFoldedLinesJoined)
{
    // The Subject is folded: its continuation line starts with a blank and holds a second encoded
    // word, whose underscore becomes a space, so the subject reads "Grüße aus Bonn".
    const QByteArray raw = "From: =?utf-8?Q?J=C3=BCrgen?= <j@example.org>\r\n"
                           "Subject: =?utf-8?Q?Gr=C3=BC=C3=9Fe?=\r\n"
                           " =?utf-8?Q?_aus_Bonn?=\r\n"
                           "Date: Mon, 17 May 2004 10:00:00 +0100\r\n"
                           "Content-Type: text/plain; charset=iso-8859-1\r\n"
                           "\r\n"
                           "Zeile 1 \xE4\r\n"
                           "Zeile 2\r\n";
    // The second argument is copied into MailProgram.
    const TMailProperties message = MailMessage::ParseMessage(raw, "Thunderbird");
    EXPECT_EQ(message.Sender, "Jürgen <j@example.org>");
    EXPECT_EQ(message.Subject, "Grüße aus Bonn");
    // The header has no recipient or mailer field, and both come back as fixed placeholder texts.
    EXPECT_EQ(message.Recipient, "<Mailbox-Besitzer>");
    EXPECT_EQ(message.Mailer, "<unbekannt>");
    EXPECT_EQ(message.MailProgram, "Thunderbird");
    EXPECT_EQ(message.DateText, "Mon, 17 May 2004 10:00:00 +0100");
    // HeaderText keeps the raw lines, fold included: four field lines plus the continuation give
    // five CRLFs, so the blank separator line is not part of it.
    EXPECT_EQ(message.HeaderText.count("\r\n"), 5);
    // Unlike Sender, HeaderText keeps the sender still encoded.
    EXPECT_TRUE(message.HeaderText.startsWith("From: =?utf-8?Q?J=C3=BCrgen?= <j@example.org>\r\nSubject: "));
    // The body is decoded by the declared iso-8859-1 charset, so byte E4 becomes ä. It begins with
    // the empty line's CRLF and loses its trailing CRLF.
    EXPECT_EQ(message.BodyText, "\r\nZeile 1 ä\r\nZeile 2");
}

TEST_F(MailMessageTest, DamagedMessagesGiveEmptyValuesAndNoControlCharacters)
{
    // The inputs are empty input, text with no header, a header with no line end, binary bytes
    // with NULs, and a 1 MiB subject line. The explicit length 14 keeps the embedded NULs that a
    // plain C string would cut off.
    const QList<QByteArray> cases = {
        QByteArray(),
        QByteArray("kein Kopf, nur Text"),
        QByteArray("Subject: abgeschnitten"),
        QByteArray("\0\x01\x02\xff\xfe binär\n\n\0", 14),
        "Subject: " + QByteArray(1024 * 1024, 'x') + "\r\n\r\nText",
    };
    for (const QByteArray& raw : cases) {
        // Every case must give an empty Sender. Subject may hold text, but no control characters.
        const TMailProperties message = MailMessage::ParseMessage(raw, QString());
        EXPECT_EQ(message.Sender, QString());
        for (QChar c : message.Subject)
            EXPECT_NE(c.category(), QChar::Other_Control);
    }
    // Control characters are replaced, not removed: 0x01 and ESC each turn into a blank, so the
    // color sequence loses its escape and "[31m" stays as plain text.
    const TMailProperties bad = MailMessage::ParseMessage("Subject: a\x01\x1b[31mb\r\n\r\n", QString());
    EXPECT_EQ(bad.Subject, "a  [31mb");
}

TEST_F(MailMessageTest, Rfc822DatesAreReadAndConvertedToLocalTime)
{
    // With TZ at UTC, the results are UTC times. 10:00 at +0100 gives 09:00. 23:30 EST rolls over
    // to 04:30 the next day. 12:00 at -0230 gives 14:30. Second 60 is clamped to 59, and an
    // unknown zone name counts as UTC. Two-digit years get a full century. Out-of-range fields, an
    // impossible day, a missing time and empty text give no value.
    const QList<QPair<QString, QString>> cases = {
        {"Mon, 17 May 2004 10:00:00 +0100", "2004-05-17T09:00:00"},
        {"17 May 03 10:00 GMT", "2003-05-17T10:00:00"},
        {"Sat, 1 Feb 97 23:30:00 EST", "1997-02-02T04:30:00"},
        {"Tue, 1 Jun 2004 12:00:00 -0230 (NST)", "2004-06-01T14:30:00"},
        {"1 jan 2000 00:00:60 Z", "2000-01-01T00:00:59"},
        {"Mon, 17 May 2004 10:00:00 XYZ", "2004-05-17T10:00:00"},
        {"Mon, 32 Foo 99999 25:61:61 +9999", ""},
        {"Mon, 17 May 2004 25:00:00 +0000", ""},
        {"Mon, 17 May 2004 10:00:00 +9999", ""},
        {"Fri, 30 Feb 2004 10:00:00 +0000", ""},
        {"Mon, 17 May 2004", ""},
        {"gestern", ""},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        // The result is tested for presence; an absent one is compared as an empty string.
        const auto date = MailMessage::ReadRfc822DateTime(text);
        EXPECT_EQ(date ? date->toString(Qt::ISODate) : QString(), expected) << text.toStdString();
    }
}

TEST_F(MailMessageTest, AnUnreadableDateIsTheCurrentTime)
{
    // Besides RFC 822, MessageDate reads ISO text and day.month.year text.
    EXPECT_EQ(MailMessage::MessageDate("2004-05-17T09:00:00").toString(Qt::ISODate), "2004-05-17T09:00:00");
    EXPECT_EQ(MailMessage::MessageDate("17.05.2004 09:00:00").toString(Qt::ISODate), "2004-05-17T09:00:00");
    // One second of slack before and after keeps the check steady across a second boundary, since
    // unreadable text gives the current time.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime date = MailMessage::MessageDate("Mon, 32 Foo 99999 25:61:61 +9999");
    EXPECT_GE(date, before);
    EXPECT_LE(date, QDateTime::currentDateTime().addSecs(1));
}

TEST_F(MailMessageTest, MailPresetsTakeSenderSubjectAndDate)
{
    TMailProperties message;
    message.Sender = "anna@example.org";
    message.Subject = "Angebot";
    message.DateText = "Mon, 17 May 2004 10:00:00 +0100";
    // The existing NAME preset is overwritten by the subject and PROJECT is kept. The sender and
    // both dates are added, the dates carrying 10:00 +0100 converted to 09:00.
    const TPresets presets = MailMessage::MailPresets(message, {{"PROJECT", "Kunden"}, {"NAME", "alt"}});
    EXPECT_EQ(presets,
        (TPresets{{"PROJECT", "Kunden"}, {"NAME", "Angebot"}, {"MailFrom", "anna@example.org"},
            {"CreateDate", "17.05.2004 09:00:00"}, {"EditDate", "17.05.2004 09:00:00"}}));
    message.Subject.clear();
    // An empty subject must not produce a name preset.
    EXPECT_FALSE(Presets::value(MailMessage::MailPresets(message, {{"NAME", "alt"}}), "Name"));
}

TEST_F(MailMessageTest, TheSaveFormatDecidesExtensionAndContents)
{
    // Both the subject and the body hold markup, so the page form further down can show whether it
    // gets escaped.
    const QByteArray raw = "Subject: <b>Hallo</b>\r\nContent-Type: text/plain\r\n\r\n<script>x</script>\r\n";
    TMailProperties message = MailMessage::ParseMessage(raw, QString());
    // The third argument picks the format: 1 keeps the raw bytes as .eml.
    EXPECT_EQ(MailMessage::MessageFile(message, raw, 1, QString()).extension, ".eml");
    EXPECT_EQ(MailMessage::MessageFile(message, raw, 1, QString()).contents, raw);
    // Format 0 takes the given extension, lower-cased and with a leading dot added. A path
    // separator, an empty value or an overlong name falls back to .eml.
    EXPECT_EQ(MailMessage::MessageFile(message, raw, 0, ".MSG").extension, ".msg");
    EXPECT_EQ(MailMessage::MessageFile(message, raw, 0, "txt").extension, ".txt");
    for (const char* bad : {"../../x", ".e/ml", "", ".sehr-lang-und-falsch"})
        EXPECT_EQ(MailMessage::MessageFile(message, raw, 0, QString::fromUtf8(bad)).extension, ".eml") << bad;

    // Format 2 writes readable text. A plain text message becomes .txt with its header lines, a "
    // . . ." line and the body without its final line end.
    const auto text = MailMessage::MessageFile(message, raw, 2, QString());
    EXPECT_EQ(text.extension, ".txt");
    EXPECT_TRUE(text.contents.startsWith("Subject: <b>Hallo</b>\r\nContent-Type: text/plain\r\n . . ."));
    EXPECT_TRUE(text.contents.endsWith("\r\n\r\n<script>x</script>"));

    // Anything but plain text is a page: the header is escaped, and the body unless it is HTML.
    message.ContentType = "multipart/mixed; boundary=x";
    // Only the parsed properties are changed; the raw bytes still say text/plain, so the page form
    // is chosen from ContentType in TMailProperties.
    const QByteArray page = MailMessage::MessageFile(message, raw, 2, QString()).contents;
    EXPECT_TRUE(page.contains("Subject: &lt;b&gt;Hallo&lt;/b&gt;<br>\r\n"));
    EXPECT_TRUE(page.contains("&lt;script&gt;x&lt;/script&gt;"));
    EXPECT_FALSE(page.contains("<script>"));
    EXPECT_FALSE(page.contains("<b>Hallo"));
    message.ContentType = "text/html; charset=utf-8";
    const auto html = MailMessage::MessageFile(message, raw, 2, QString());
    // An HTML message becomes .htm and keeps its body unescaped.
    EXPECT_EQ(html.extension, ".htm");
    EXPECT_TRUE(html.contents.endsWith("\r\n<script>x</script>"));
}

TEST_F(MailMessageTest, AnMboxFileGivesItsMessagesAndNamesTheBrokenOnes)
{
    // Block 2 has a From line with no address and a body without any header field, so it is
    // skipped and reported. Block 1 tests the unquoting of ">From" lines.
    const QString path = TestEnv::writeFile("Post.mbox",
        "From anna@example.org Mon May 17 10:00:00 2004\n"
        "Subject: eins\n\nText\n>From der Zeile\n>>From zitiert\n\n"
        "From \n"
        "das ist kein Kopf\n\n"
        "From berta@example.org Tue May 18 10:00:00 2004\n"
        "Subject: drei\n\nText drei\n");
    EXPECT_TRUE(MailMessage::IsMboxFile(path));
    QList<MailMessage::TMboxMessage> messages;
    QStringList problems;
    MailMessage::ReadMbox(
        path, [&](const MailMessage::TMboxMessage& m) { messages << m; }, problems);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].number, 1);
    // raw leaves out the From separator line, and each quoted line loses one ">" only: ">>From"
    // keeps one.
    EXPECT_EQ(messages[0].raw, "Subject: eins\n\nText\nFrom der Zeile\n>From zitiert\n\n");
    // Numbers count every From block, the rejected one included, so the third block is 3.
    EXPECT_EQ(messages[1].number, 3);
    EXPECT_EQ(MailMessage::ParseMessage(messages[1].raw, QString()).Subject, "drei");
    EXPECT_EQ(problems,
        QStringList{
            "Die Nachricht 2 in \"" + path + "\" ist beschädigt (kein Nachrichtenkopf) und wurde nicht importiert."});

    const QString other = TestEnv::writeFile("Notizen.mbox", "Subject: kein mbox\n\nText\n");
    // A file that does not start with a From line is rejected as a whole with IoError.
    EXPECT_THROW(MailMessage::ReadMbox(
                     other, [](const MailMessage::TMboxMessage&) {}, problems),
        IoError);
    // A .txt file that starts with "From " is refused, while a file without an extension whose
    // From line is followed by a header is accepted.
    EXPECT_FALSE(MailMessage::IsMboxFile(TestEnv::writeFile("Notiz.txt", "From here on\n")));
    EXPECT_TRUE(MailMessage::IsMboxFile(TestEnv::writeFile("Inbox", "From a@b Mon\nSubject: x\n\n")));
}

TEST_F(MailMessageTest, TheTextOfAMessageHasItsDecodedPartsAndTheNamesOfItsAttachments)
{
    // Each case has raw bytes, substrings the text must contain, and substrings it must not. The
    // second case wants the base64 iso-8859-1 part decoded, the HTML part without style or tags
    // and with &uuml; as "ue", and the epilog after the closing boundary dropped. The third wants
    // attachment names from RFC 2231 percent-encoding and from an encoded word, but not the
    // attachments' bodies, and it wants the forwarded message's subject and body.
    const struct
    {
        QByteArray raw;
        QStringList found;
        QStringList absent;
    } cases[] = {
        {"Subject: Plan\r\n\r\nNur Text, kein MIME.\r\n", {"Plan", "Nur Text, kein MIME."}, {}},
        {"Content-Type: multipart/alternative; boundary=\"b1\"\r\n\r\n--b1\r\n"
         "Content-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: base64\r\n\r\n"
         "R3L832U=\r\n--b1\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
         "<html><head><style>.rot { color: red }</style></head><body><p>Tsch&uuml;ss</p></body></html>\r\n--b1--\r\n"
         "Epilog\r\n",
            {"Grüße", "Tschuess"}, {"color", "Epilog", "R3L832U"}},
        {"Content-Type: multipart/mixed; boundary=x\r\n\r\n--x\r\nContent-Type: text/plain\r\n\r\nHallo\r\n--x\r\n"
         "Content-Type: application/octet-stream\r\n"
         "Content-Disposition: attachment; filename*=utf-8''Pr%C3%BCfbericht%202004.pdf\r\n\r\nAAAA\r\n--x\r\n"
         "Content-Type: text/plain; name=\"=?utf-8?Q?Notiz=C3=A4.txt?=\"\r\nContent-Disposition: attachment\r\n\r\n"
         "geheim\r\n--x\r\nContent-Type: message/rfc822\r\n\r\nSubject: Weitergeleitet\r\n\r\nInnen\r\n--x--\r\n",
            {"Hallo", "Prüfbericht 2004.pdf", "Notizä.txt", "Weitergeleitet", "Innen"}, {"AAAA", "geheim"}},
    };
    for (const auto& c : cases) {
        const QString text = MailMessage::MessageText(c.raw);
        for (const QString& part : c.found)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
        for (const QString& part : c.absent)
            EXPECT_FALSE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
    }
}

// A header line of many megabytes is cut at 64 KiB: the body after it is read, and the text up to
// a limit of characters holds it.
TEST(MailMessageText, AHugeHeaderIsCutAndTheBodyIsStillRead)
{
    // An 8 MiB run between "Anfang" and "Ende"; once the line is cut at 64 KiB, "Ende" falls away.
    const QByteArray subject = "Subject: Anfang " + QByteArray(8 * 1024 * 1024, 'x') + " Ende\r\n";
    // A 3 MiB second field before Content-Type tests that reading goes on after a cut line.
    const QByteArray raw = "From: a@example.org\r\n" + subject + "X-Long: " + QByteArray(3 * 1024 * 1024, 'y')
        + "\r\nContent-Type: text/plain\r\n\r\nDer Koerper wird gelesen.\r\n";
    // The second argument is the character limit. The text stays below 100 KiB because the long
    // lines are cut first.
    const QString text = MailMessage::MessageText(raw, 200 * 1024);
    EXPECT_TRUE(text.contains(QStringLiteral("Der Koerper wird gelesen.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Anfang xxx")));
    EXPECT_FALSE(text.contains(QStringLiteral("Ende")));
    EXPECT_LT(text.size(), 100 * 1024);

    const TMailProperties parsed = MailMessage::ParseMessage(raw, QString());
    EXPECT_TRUE(parsed.Subject.startsWith(QStringLiteral("Anfang xxx")));
    EXPECT_LE(parsed.Subject.size(), 64 * 1024);
    // The bound allows about three 64 KiB lines, so both long fields must be cut in HeaderText
    // too.
    EXPECT_LT(parsed.HeaderText.size(), 3 * 64 * 1024 + 100);
    // The body is read unchanged despite the cut fields before it.
    EXPECT_EQ(parsed.BodyText, QStringLiteral("\r\nDer Koerper wird gelesen."));
}
