/*
 * Checks the "info" command's pages by running the command-line program through runCliForTest and
 * matching its standard output line by line. The first test runs without an archive and switches
 * the index mode through "config set" between calls. The second creates an archive first. The exit
 * status distinguishes three outcomes: 0 on success, 1 when a needed archive is missing or
 * unconnected, and 2 for an unknown page or a surplus argument.
 */
#include "CliRun.h"
#include "TestEnvironment.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
CliRun cli(const QStringList& args)
{
    return runCliForTest(args);
}

// Output ending in a newline yields a final empty entry, which the exact index-page comparison
// counts as the last element.
QStringList linesOf(const CliRun& run)
{
    return run.out.split(QLatin1Char('\n'));
}
} // namespace

TEST(CliInfo, PrintsTheInformationPagesAsTheWindowShowsThem)
{
    CliRun run = cli({QStringLiteral("info"), QStringLiteral("--page"), QStringLiteral("general")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QStringList lines = linesOf(run);
    // Labels are padded so every value starts in the same column, so the spaces inside the
    // expected string must match exactly.
    EXPECT_TRUE(lines.contains(QStringLiteral(" Programm-Name:         Dravonel Lumaris")));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Programmverzeichnis:   ") + TestEnv::programFolder()));

    // Without an archive the archive page says so.
    run = cli({QStringLiteral("info"), QStringLiteral("--page"), QStringLiteral("archive")});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(linesOf(run).contains(QStringLiteral(" ** Die Datenbank ist nicht verbunden. **")));

    // The index page follows the index mode of the settings.
    ASSERT_EQ(
        cli({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("FtiCreateMode"), QStringLiteral("0")})
            .status,
        0);
    // With FtiCreateMode set to 0, the index page holds only the heading and "(deaktiviert)",
    // framed by empty lines.
    run = cli({QStringLiteral("info"), QStringLiteral("--page"), QStringLiteral("index")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(linesOf(run),
        (QStringList{
            QString(), QStringLiteral(" Volltextindex"), QString(), QStringLiteral(" (deaktiviert)"), QString()}));

    // All pages, the choice lists only with an archive; those need one when asked for alone.
    run = cli({QStringLiteral("info")});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral(" Betriebssystem\n")));
    EXPECT_FALSE(run.out.contains(QStringLiteral(" Auswahllisten:")));
    // A full "info" run without an archive just leaves the lists out, but asking for that page
    // alone fails with status 1 and the message on stderr.
    run = cli({QStringLiteral("info"), QStringLiteral("--page"), QStringLiteral("lists")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, QStringLiteral("Die Datenbank ist nicht verbunden.\n"));
}

TEST(CliInfo, ShowsTheArchiveNamedAndRefusesUnknownPagesAndMissingArchives)
{
    const QString archive = TestEnv::home() + QStringLiteral("A.dva");
    ASSERT_EQ(cli({QStringLiteral("create"), archive}).status, 0);
    CliRun run = cli({QStringLiteral("info"), archive, QStringLiteral("--page"), QStringLiteral("archive")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QStringList lines = linesOf(run);
    // The page prints the absolute path, so QFileInfo normalises the expected value in the same
    // way.
    EXPECT_TRUE(lines.contains(QStringLiteral(" Datenbank:             ") + QFileInfo(archive).absoluteFilePath()));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Tabellen:              ARCHIVEPROPS")));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Aufzählungsvariablen:  IDENTNO")));
    run = cli({QStringLiteral("info"), archive});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral(" Auswahllisten:\n")));

    run = cli({QStringLiteral("info"), QStringLiteral("--page"), QStringLiteral("developer")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("doxarel-cli: Unbekannte Seite \"developer\".\n")));
    EXPECT_EQ(cli({QStringLiteral("info"), archive, archive}).status, 2);
    run = cli({QStringLiteral("info"), TestEnv::home() + QStringLiteral("fehlt.dva")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, QString());
}
