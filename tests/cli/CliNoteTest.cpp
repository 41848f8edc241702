/*
 * Checks the "note" command, which reads or replaces the internal note of a document added with
 * APPLNAME "vxtext". The first test follows one note from empty, through plain text and foreign
 * RTF, and checks after each change that full-text search finds the new words and no longer finds
 * the old ones. The second runs a table of refusals, each with its exit status and, where given,
 * its exact stderr message. It ends by checking that none of them stored anything.
 */
#include "CliRun.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace {
CliRun cli(const QStringList& args)
{
    return runCliForTest(args);
}
} // namespace

TEST(CliNote, StoresAFileAsTheNoteAndPrintsItsTextForTheIndexToFind)
{
    const QString archive = TestEnv::home() + QStringLiteral("A.dva");
    ASSERT_EQ(cli({QStringLiteral("create"), archive}).status, 0);
    CliRun run = cli({QStringLiteral("add"), archive, QStringLiteral("APPLNAME=vxtext"), QStringLiteral("NAME=Strom")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // "add" prints the new document's key on stdout; trimming drops the line break so the key can
    // be used as an argument.
    const QString key = run.out.trimmed();

    // A new note has no text.
    run = cli({QStringLiteral("note"), archive, key});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, QString());

    const QString text = TestEnv::writeFile(QStringLiteral("notiz.txt"), "Zählerstand 4711\nzweite Zeile\n");
    run = cli({QStringLiteral("note"), archive, key, QStringLiteral("--set-file"), text});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    run = cli({QStringLiteral("note"), archive, key});
    EXPECT_EQ(run.out, QStringLiteral("Zählerstand 4711\nzweite Zeile\n"));
    run = cli({QStringLiteral("note"), archive, key, QStringLiteral("--rtf")});
    // Text stored from a plain file is given back as RTF when "--rtf" is passed.
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("{\\rtf1")));

    run = cli({QStringLiteral("fulltext"), archive, QStringLiteral("zählerstand"), QStringLiteral("--fields"),
        QStringLiteral("DOCID,NAME")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The lowercase search word with its umlaut finds the note, so the text was indexed when it
    // was stored.
    EXPECT_EQ(run.out, QStringLiteral("DOCID\tNAME\n") + key + QStringLiteral("\tStrom\n"));

    // RTF of another program is stored and given back byte for byte; its text is read from it.
    const QByteArray foreign = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Gr\\'fc\\'dfe Wasseruhr\\par}";
    const QString rtf = TestEnv::writeFile(QStringLiteral("fremd.rtf"), foreign);
    ASSERT_EQ(cli({QStringLiteral("note"), archive, key, QStringLiteral("--set-file"), rtf}).status, 0);
    // The stored RTF must equal the file's bytes exactly, so it is compared as UTF-8 bytes rather
    // than as text.
    EXPECT_EQ(cli({QStringLiteral("note"), archive, key, QStringLiteral("--rtf")}).out.toUtf8(), foreign);
    // The test expects the "\'fc" and "\'df" escapes of the foreign RTF to read as ü and ß in the
    // plain text.
    EXPECT_EQ(cli({QStringLiteral("note"), archive, key}).out, QStringLiteral("Grüße Wasseruhr\n"));
    run = cli({QStringLiteral("fulltext"), archive, QStringLiteral("zählerstand")});
    // Only the header line is left, because replacing the note also replaced its words in the
    // index.
    EXPECT_EQ(run.out.count(QLatin1Char('\n')), 1) << "the old words are gone: " << run.out.toStdString();
    run = cli({QStringLiteral("fulltext"), archive, QStringLiteral("wasseruhr"), QStringLiteral("--fields"),
        QStringLiteral("NAME")});
    EXPECT_EQ(run.out, QStringLiteral("NAME\nStrom\n"));
}

TEST(CliNote, RefusesWhatIsNoNote)
{
    const QString archive = TestEnv::home() + QStringLiteral("A.dva");
    ASSERT_EQ(cli({QStringLiteral("create"), archive}).status, 0);
    CliRun run = cli({QStringLiteral("add"), archive, QStringLiteral("APPLNAME=url"), QStringLiteral("NAME=Seite"),
        QStringLiteral("FILENAME=https://www.dravonel-lumaris.de/")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString page = run.out.trimmed();
    run = cli({QStringLiteral("add"), archive, QStringLiteral("APPLNAME=vxtext"), QStringLiteral("NAME=Notiz")});
    const QString note = run.out.trimmed();
    // The explicit length of 10 keeps the two trailing NUL bytes, which the plain string
    // constructor would stop at.
    const QString binary = TestEnv::writeFile(QStringLiteral("bild.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));

    // Each case holds the arguments after the archive, the expected status and the stderr text; an
    // empty text means only the status is checked.
    const struct
    {
        QStringList args;
        int status;
        QString err;
    } cases[] = {
        {{page}, 1, "Das Dokument " + page + " ist keine interne Notiz.\n"},
        {{"99999"}, 1, "Das Dokument 99999 wurde nicht gefunden.\n"},
        {{note, "--set-file", binary}, 1, "Die Datei \"" + binary + "\" ist keine Text- oder RTF-Datei.\n"},
        {{note, "--set-file", TestEnv::home() + "fehlt.txt"}, 1,
            "Die Datei \"" + TestEnv::home() + "fehlt.txt\" wurde nicht gefunden.\n"},
        {{"x"}, 2, {}},
        {{note, "--rtf", "--set-file", binary}, 2, {}},
    };
    for (const auto& c : cases) {
        run = cli(QStringList{QStringLiteral("note"), archive} + c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(' ').toStdString();
        if (!c.err.isEmpty()) {
            EXPECT_EQ(run.err, c.err) << c.args.join(' ').toStdString();
        }
    }
    // After all the refused "--set-file" calls, the note still has no text.
    EXPECT_EQ(cli({QStringLiteral("note"), archive, note}).out, QString()) << "nothing was stored";
}
