/*
 * Tests the "watch" command end to end by running it in this process while single-shot timers act
 * on the world around it. The timers only fire while the command's run spins this process's event
 * loop. They write files into the watched folders and finally raise SIGTERM. Before each run,
 * watch() writes the folder-to-archive pairs into the settings under the test home. Afterwards the
 * tests check the exit status, the tab-separated stdout lines, the German messages on stderr, and
 * what "list" finds in each archive.
 */
#include "CliRun.h"
#include "TestEnvironment.h"
#include "platform/Registry.h"
#include "settings/WatchedFolders.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {
// Thin wrapper so every call goes through the shared test runner with the test's own home and
// settings.
CliRun cli(const QStringList& args)
{
    return runCliForTest(args);
}

// Watched folders for two archives in the settings of the test's home.
void watch(const QList<QPair<QString, QString>>& folders)
{
    // Each pair becomes one entry; two pairs naming different archives let the test show that a
    // folder of another archive is ignored.
    QList<TWatchedFolder> list;
    for (const auto& [folder, archive] : folders) {
        TWatchedFolder watched;
        watched.Folder = folder;
        watched.Archive = archive;
        list << watched;
    }
    RegistryHives hives(TestEnv::home() + QStringLiteral("settings/"));
    WatchedFolders::Write(hives.user(), list);
    // The flush must succeed before the command runs, or it would read settings without these
    // folders.
    ASSERT_TRUE(hives.flush());
}
} // namespace

// "watch ARCHIVE" files what appears in the archive's watched folders until SIGTERM: one line per
// file, a copy under another name as a duplicate naming the document of its content; the folder
// of another archive is not watched. It ends cleanly (status 0) with its index work written.
TEST(CliWatch, FilesUntilStoppedAndNamesEachFile)
{
    const QString archive = TestEnv::home() + QStringLiteral("A.dva");
    const QString other = TestEnv::home() + QStringLiteral("B.dva");
    ASSERT_EQ(cli({QStringLiteral("create"), archive}).status, 0);
    ASSERT_EQ(cli({QStringLiteral("create"), other}).status, 0);
    const QString inbox = TestEnv::makeFolder(QStringLiteral("Eingang"));
    const QString elsewhere = TestEnv::makeFolder(QStringLiteral("Woanders"));
    watch({{inbox, archive}, {elsewhere, other}});
    QString first;
    QString second;
    QString copy;
    // The copy at 1300 ms has the same content as Brief.txt, so it arrives after that file has
    // been filed and is reported as a duplicate of key 1. SIGTERM at 2600 ms ends the run after
    // all three.
    QTimer::singleShot(300, [&] {
        first = TestEnv::writeFile(QStringLiteral("Eingang/Brief.txt"), "Brief");
        second = TestEnv::writeFile(QStringLiteral("Eingang/Rechnung.txt"), "Rechnung");
        TestEnv::writeFile(QStringLiteral("Woanders/Nein.txt"), "nicht hier");
    });
    QTimer::singleShot(1300, [&] { copy = TestEnv::writeFile(QStringLiteral("Eingang/Kopie.txt"), "Brief"); });
    QTimer::singleShot(2600, [] { ::raise(SIGTERM); });
    const CliRun run = cli({QStringLiteral("watch"), archive, QStringLiteral("--settle"), QStringLiteral("0.2")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Keys follow write order, so Brief.txt gets 1 and Rechnung.txt gets 2; the copy line carries
    // 1, the key of the document it duplicates.
    EXPECT_EQ(run.out, QStringLiteral("filed\t%1\t1\nfiled\t%2\t2\nduplicate\t%3\t1\n").arg(first, second, copy));
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Überwacht: %1 (Archiv \"%2\")\n").arg(inbox, archive)))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("im Dokument \"Brief\" (Nr. 1)"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith(QStringLiteral("Die Überwachung endet.\n"))) << run.err.toStdString();
    const CliRun listed
        = cli({QStringLiteral("list"), archive, QStringLiteral("--fields"), QStringLiteral("FILENAME")});
    EXPECT_EQ(listed.out, QStringLiteral("FILENAME\n%1\n%2\n").arg(first, second));
    // A count of one newline means "list" printed its header and no rows.
    EXPECT_EQ(cli({QStringLiteral("list"), other}).out.count('\n'), 1) << "only the header: not watched";
}

// Nothing to watch, or a wrong call: a message and the status for it.
TEST(CliWatch, WithoutFoldersOrWithAWrongCallItSaysSo)
{
    const QString archive = TestEnv::home() + QStringLiteral("A.dva");
    ASSERT_EQ(cli({QStringLiteral("create"), archive}).status, 0);
    // Without an archive and with no folder in the settings at all, the command fails with status
    // 1.
    CliRun run = cli({QStringLiteral("watch")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
        QStringLiteral("In den Einstellungen ist kein überwachter Ordner eingetragen (Einstellungen, "
                       "Seite \"Ablage\").\n"));
    // The archive exists but no watched folder names it, which is still status 1, with a different
    // message.
    run = cli({QStringLiteral("watch"), archive});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Für das Archiv \"%1\" ist in den Einstellungen kein überwachter "
                                                  "Ordner eingetragen")
                                       .arg(archive)));
    run = cli({QStringLiteral("watch"), TestEnv::home() + QStringLiteral("Fehlt.dva")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, QStringLiteral("Das Archiv \"%1Fehlt.dva\" wurde nicht gefunden.\n").arg(TestEnv::home()));
    // An extra argument, or a --settle value that is not a number, is a usage error: status 2 with
    // the program-name prefix.
    for (const QStringList& wrong : {QStringList{QStringLiteral("watch"), archive, archive},
             QStringList{QStringLiteral("watch"), archive, QStringLiteral("--settle"), QStringLiteral("bald")}}) {
        run = cli(wrong);
        EXPECT_EQ(run.status, 2) << wrong.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("doxarel-cli: "))) << run.err.toStdString();
    }
}
