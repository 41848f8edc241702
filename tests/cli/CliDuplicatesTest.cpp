#include "CliRun.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

// Groups of documents with the same content: those the import and the index fingerprinted, and
// after a refresh of the index those that had no fingerprint yet.
TEST(CliDuplicates, GroupsOfTheSameContentOneParagraphEach)
{
    auto cli = [](const QStringList& args) { return runCliForTest(args); };
    const QString archive = TestEnv::home() + "A.dva";
    ASSERT_EQ(cli({"create", archive}).status, 0);
    const QString first = TestEnv::writeFile("a/Brief.txt", "Gleicher Inhalt");
    const QString second = TestEnv::writeFile("b/Kopie.txt", "Gleicher Inhalt");
    const QString other = TestEnv::writeFile("b/Anders.txt", "Anderer Inhalt");
    const QString photo = TestEnv::writeFile("c/Seite.html", "Bild");
    const QString photoCopy = TestEnv::writeFile("c/Seite2.html", "Bild");
    const CliRun imported = cli({"import", archive, first, second, other, photo, photoCopy});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    ASSERT_EQ(imported.out, "1\n2\n3\n4\n5\n");

    EXPECT_EQ(cli({"duplicates", archive}).out,
        "1\t" + first + "\n2\t" + second + "\n\n4\t" + photo + "\n5\t" + photoCopy + "\n");

    // A document without a fingerprint joins its group once the index is refreshed.
    const QString late = TestEnv::writeFile("d/Spaet.txt", "Gleicher Inhalt");
    ASSERT_EQ(
        cli({"sql", archive,
                "INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, FILENAME) VALUES (9, '.txt', 'Spät', '" + late + "')"})
            .status,
        0);
    EXPECT_EQ(cli({"duplicates", archive}).out,
        "1\t" + first + "\n2\t" + second + "\n\n4\t" + photo + "\n5\t" + photoCopy + "\n");
    ASSERT_EQ(cli({"maintain", archive, "--refresh-index"}).status, 0);
    const CliRun groups = cli({"duplicates", archive});
    EXPECT_EQ(groups.status, 0);
    EXPECT_EQ(
        groups.out, "1\t" + first + "\n2\t" + second + "\n9\t" + late + "\n\n4\t" + photo + "\n5\t" + photoCopy + "\n");

    EXPECT_EQ(cli({"duplicates"}).status, 2);
    EXPECT_EQ(cli({"duplicates", TestEnv::home() + "fehlt.dva"}).status, 1);
}
