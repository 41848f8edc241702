/*
 * Tests the watched-folder settings. A list of folder and archive entries is written under
 * WatchedFolders::Key() in the user hive and read back, and helper rules judge file types, name
 * the problems of a list and compare archives. Each test builds its entries with the local
 * folder() helper, so only the fields a test sets differ from a default TWatchedFolder. The round
 * trip flushes, then reads through a new RegistryHives object opened on the same settings folder.
 */
#include "settings/WatchedFolders.h"
#include "TestEnvironment.h"
#include "platform/Registry.h"

#include <QFile>

namespace {
// Builds an entry with only its folder and archive set; every other field keeps the TWatchedFolder
// default.
TWatchedFolder folder(const QString& path, const QString& archive)
{
    TWatchedFolder folder;
    folder.Folder = path;
    folder.Archive = archive;
    return folder;
}
} // namespace

// The list goes into the user's settings and comes back the same, in its order, however often it
// is written; entries without a folder or an archive are left out when read.
TEST(WatchedFolders, TheListIsKeptInTheUsersSettings)
{
    // Every optional field is set, so comparing the whole entry after the round trip checks that
    // each one is stored.
    TWatchedFolder scans = folder(QStringLiteral("/home/anna/Scans/"), QStringLiteral("/home/anna/A.dva"));
    scans.Project = QStringLiteral("Post\\Eingang");
    scans.ProjectFromFolders = true;
    scans.Group = QStringLiteral("Rechnung");
    scans.Status = QStringLiteral("neu");
    scans.MoveToDocumentFolder = true;
    // Each extension has a dot before and after it, the form that TakesType matches in the next
    // test.
    scans.FileTypes = QStringLiteral(".pdf.jpg.");
    // This folder has no trailing slash and the archive is an address, not a file; the read below
    // expects the slash added and the archive unchanged.
    const TWatchedFolder downloads
        = folder(QStringLiteral("/home/anna/Downloads"), QStringLiteral("postgresql://server/archiv"));
    const QString settings = TestEnv::home() + QStringLiteral("settings/");
    // The list is written twice, each time through new hive objects, and the read still expects
    // exactly two entries, so a second write replaces the list instead of adding to it.
    for (int round = 0; round < 2; ++round) {
        RegistryHives hives(settings);
        WatchedFolders::Write(hives.user(), {scans, downloads});
        ASSERT_TRUE(hives.flush());
    }
    RegistryHives hives(settings);
    QList<TWatchedFolder> read = WatchedFolders::Read(hives.user());
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0], scans);
    EXPECT_EQ(read[1].Folder, QStringLiteral("/home/anna/Downloads/")) << "a folder keeps its trailing slash";
    EXPECT_EQ(read[1].Archive, downloads.Archive);
    // Entries are stored as numbered subkeys starting at 1, so the first entry's FileTypes sits
    // under Key()\1.
    EXPECT_EQ(
        hives.user().readString(WatchedFolders::Key() + QStringLiteral("\\1"), QStringLiteral("FileTypes"), QString()),
        QStringLiteral(".pdf.jpg."));

    // Adds raw entries after the written list: number 10 has a folder but no archive, and number 3
    // has both.
    hives.user().writeString(
        WatchedFolders::Key() + QStringLiteral("\\10"), QStringLiteral("Folder"), QStringLiteral("/x"));
    hives.user().writeString(
        WatchedFolders::Key() + QStringLiteral("\\3"), QStringLiteral("Folder"), QStringLiteral("/y"));
    hives.user().writeString(
        WatchedFolders::Key() + QStringLiteral("\\3"), QStringLiteral("Archive"), QStringLiteral("/y.dva"));
    // Entries 1, 2 and 3 are kept and 10 is dropped; the new entry comes third because entries are
    // read in the order of their numbers, not the order they were written.
    read = WatchedFolders::Read(hives.user());
    ASSERT_EQ(read.size(), 3) << "the entry without an archive is left out";
    EXPECT_EQ(read[2].Folder, QStringLiteral("/y/")) << "in the order of their numbers";
}

// A file type list: every type when empty; otherwise the extension, in any letter case.
TEST(WatchedFolders, TheFileTypesOfAFolder)
{
    TWatchedFolder scans;
    // With empty FileTypes any name is taken, even one with no extension.
    EXPECT_TRUE(scans.TakesType(QStringLiteral("a.anything")));
    EXPECT_TRUE(scans.TakesType(QStringLiteral("no-extension")));
    scans.FileTypes = QStringLiteral(".pdf.jpg.");
    // Only the extension after the last dot counts, and letter case is ignored. "b.jpeg" fails
    // because ".jpeg." is not in the list, "pdf" fails because it has no extension, and the last
    // name fails because its extension is "gz".
    EXPECT_TRUE(scans.TakesType(QStringLiteral("/a/Scan.PDF")));
    EXPECT_TRUE(scans.TakesType(QStringLiteral("b.jpg")));
    EXPECT_FALSE(scans.TakesType(QStringLiteral("b.jpeg")));
    EXPECT_FALSE(scans.TakesType(QStringLiteral("pdf")));
    EXPECT_FALSE(scans.TakesType(QStringLiteral("archiv.tar.pdf.gz")));
}

// What makes a list impossible to keep, one message each; a folder that is not there yet is fine,
// and a folder watched for two archives too.
TEST(WatchedFolders, AListThatCannotBeKeptIsNamed)
{
    // Only A.dva is created on disk; B.dva is never written, yet the first case names no problem
    // for it.
    const QString a = TestEnv::home() + QStringLiteral("A.dva");
    const QString b = TestEnv::home() + QStringLiteral("B.dva");
    QFile(a).open(QIODevice::WriteOnly);
    // Each case pairs a list with the exact messages Problems must return, in order; no messages
    // means the list can be kept.
    const struct
    {
        QList<TWatchedFolder> folders;
        QStringList problems;
    } cases[] = {
        {{folder(QStringLiteral("/scans/"), a), folder(QStringLiteral("/scans/"), b),
             folder(QStringLiteral("/noch/nicht/da/"), a)},
            {}},
        {{folder(QStringLiteral("/scans/"), a),
             folder(QStringLiteral("/scans"), TestEnv::home() + QStringLiteral("./A.dva"))},
            {QStringLiteral("Der Ordner \"/scans\" wird für das Archiv \"%1./A.dva\" zweimal überwacht.")
                    .arg(TestEnv::home())}},
        {{folder(QStringLiteral("/scans/"), a), folder(QStringLiteral("/scans/Eingang/"), a)},
            {QStringLiteral("Der Ordner \"/scans/Eingang/\" liegt in \"/scans/\"; beide werden für das Archiv \"%1\" "
                            "überwacht.")
                    .arg(a)}},
        {{folder(QStringLiteral("scans"), a), folder(QString(), a), folder(QStringLiteral("/b/"), QString())},
            {QStringLiteral("Der überwachte Ordner \"scans\" ist kein vollständiger Pfad."),
                QStringLiteral("Für den überwachten Ordner Nr. 2 ist kein Ordner angegeben."),
                QStringLiteral("Für den überwachten Ordner \"/b/\" ist kein Archiv angegeben.")}},
    };
    // The second case shows that two spellings count as duplicates: "/scans" equals "/scans/", and
    // home + "./A.dva" equals A.dva. The message quotes the second entry as it was written. The
    // fourth case names an entry that has no folder by its position, counting from 1.
    for (const auto& c : cases)
        EXPECT_EQ(WatchedFolders::Problems(c.folders), c.problems);
    // Identical addresses count as one archive; two different files do not.
    EXPECT_TRUE(WatchedFolders::SameArchive(QStringLiteral("postgresql://h/a"), QStringLiteral("postgresql://h/a")));
    EXPECT_FALSE(WatchedFolders::SameArchive(a, b));
    // Each distinct archive is listed once, in first-seen order; "x/../A.dva" resolves to A.dva,
    // so it is not listed again.
    EXPECT_EQ(WatchedFolders::Archives({folder(QStringLiteral("/1/"), a), folder(QStringLiteral("/2/"), b),
                  folder(QStringLiteral("/3/"), TestEnv::home() + QStringLiteral("x/../A.dva"))}),
        (QStringList{a, b}));
}
