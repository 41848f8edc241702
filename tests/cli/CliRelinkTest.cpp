#include "CliRun.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Files moved away from where their documents point are found again by content under the folders
// named (and the document folder) and re-linked; what is not certain is listed, not re-linked.
TEST(CliRelink, MovedFilesAreFoundByContentAndReLinkedTheUncertainOnesListed)
{
    auto cli = [](const QStringList& args) { return runCliForTest(args); };
    const QString home = TestEnv::home();
    const QString archive = home + "A.dva";
    ASSERT_EQ(cli({"create", archive}).status, 0);
    TestEnv::writeFile("alt/eins.txt", "eins");
    TestEnv::writeFile("alt/zwei.txt", "zwei");
    TestEnv::writeFile("alt/tief/drei.txt", "drei");
    TestEnv::writeFile("alt/doppelt.txt", "doppelt");
    TestEnv::writeFile("alt/verloren.txt", "verloren");
    const QString inUse = TestEnv::writeFile("vergeben/eins-auch.txt", "eins");
    const CliRun imported = cli({"import", archive, "--recursive", "--allow-duplicates", home + "alt", inUse});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    ASSERT_EQ(cli({"list", archive, "--fields", "DOCID", "--format", "tsv"}).out, "DOCID\n1\n2\n3\n4\n5\n6\n");
    // A document from before the fingerprints: only its name can be compared.
    ASSERT_EQ(cli({"sql", archive,
                      "INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, FILENAME) VALUES (9, '.txt', 'Alt', '" + home
                          + "alt/ohne.txt')"})
                  .status,
        0);
    const QString before = cli({"list", archive, "--fields", "DOCID,FILENAME"}).out;

    TestEnv::makeFolder("neu");
    ASSERT_TRUE(QDir().rename(home + "alt", home + "neu/verschoben"));
    QFile::remove(home + "neu/verschoben/verloren.txt");
    TestEnv::writeFile("zweiter/doppelt-kopie.txt", "doppelt");
    TestEnv::writeFile("zweiter/ohne.txt", "irgendwas");

    // A folder that is not there is refused before anything is done.
    const CliRun refused = cli({"maintain", archive, "--relink", home + "neu", home + "fehlt"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "Der Ordner \"" + home + "fehlt\" existiert nicht.\n");
    EXPECT_EQ(cli({"list", archive, "--fields", "DOCID,FILENAME"}).out, before);

    const CliRun run = cli({"maintain", archive, "--relink", home + "neu", home + "zweiter"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QString moved = home + "neu/verschoben/";
    const QString old = home + "alt/";
    QMap<QString, QString> byKey;
    for (const QString& line : run.out.split('\n', Qt::SkipEmptyParts))
        byKey.insert(line.section('\t', 0, 0), line);
    EXPECT_EQ(byKey.size(), 6) << run.out.toStdString();
    const auto expectLine = [&](const QString& key, const QStringList& fields) {
        EXPECT_EQ(byKey.value(key), key + '\t' + fields.join('\t'));
    };
    // The import walked the folder in name order: doppelt, eins, verloren, zwei, tief/drei.
    expectLine("1", {"several", old + "doppelt.txt", moved + "doppelt.txt", home + "zweiter/doppelt-kopie.txt"});
    expectLine("2", {"relinked", old + "eins.txt", moved + "eins.txt"});
    expectLine("3", {"missing", old + "verloren.txt"});
    expectLine("4", {"relinked", old + "zwei.txt", moved + "zwei.txt"});
    expectLine("5", {"relinked", old + "tief/drei.txt", moved + "tief/drei.txt"});
    expectLine("9", {"by-name", old + "ohne.txt", home + "zweiter/ohne.txt"});
    EXPECT_TRUE(run.err.contains("3 Dateien wurden wiedergefunden und neu verknüpft, 3 fehlen weiterhin."))
        << run.err.toStdString();

    const CliRun listed = cli({"list", archive, "--fields", "DOCID,FILENAME", "--where", "DOCID IN (2, 4, 5, 6)"});
    EXPECT_EQ(listed.out,
        "DOCID\tFILENAME\n2\t" + moved + "eins.txt\n4\t" + moved + "zwei.txt\n5\t" + moved + "tief/drei.txt\n6\t"
            + inUse + "\n");
    // The re-linked documents keep their fingerprints: nothing to list as duplicates but the real ones.
    EXPECT_EQ(cli({"duplicates", archive}).out, "2\t" + moved + "eins.txt\n6\t" + inUse + "\n");
    // Again under one folder only: the re-linked ones are no longer missing, and the copy is no
    // longer among the candidates, so the one left re-links.
    const CliRun again = cli({"maintain", archive, "--relink", home + "neu"});
    EXPECT_EQ(again.out,
        "1\trelinked\t" + old + "doppelt.txt\t" + moved + "doppelt.txt\n3\tmissing\t" + old
            + "verloren.txt\n9\tmissing\t" + old + "ohne.txt\n");
    EXPECT_EQ(cli({"maintain", archive, "--compact", "überzählig"}).status, 2);
}
