/*
 * Tests the search for the files of documents that were moved away. A MovedFiles::Search is built
 * from the lost documents and the paths already linked; walk() notes files under a folder, and
 * candidatesFor() then picks from the noted files. With a stored fingerprint a file must have the
 * lost file's size and a digest read at that moment; without one, only the exact file name counts.
 * The global hooks FolderWalk::beforeOpening and FileHashes::beforeReading let a test change the
 * disk between listing and reading, and scope guards reset them. The last test checks
 * neighbourhoodOf() on fixed paths.
 */
#include "archive/MovedFiles.h"
#include "TestEnvironment.h"
#include "platform/FolderWalk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {
// The document that kept the file's name and fingerprint before the file was moved away.
MovedFiles::Lost lostDocument(qint64 key, const QString& relativePath, const QByteArray& content)
{
    // The file has to exist for FileHashes::compute to read it. It is removed afterwards, so the
    // Lost entry points to a path that is gone, as a moved file's does.
    const QString path = TestEnv::writeFile(relativePath, content);
    MovedFiles::Lost lost{key, path, FileHashes::compute(path)};
    QFile::remove(path);
    return lost;
}

// Keeps the candidates' order, so comparing with a QStringList checks their order as well as the
// paths.
QStringList pathsOf(const std::vector<MovedFiles::Candidate>& candidates)
{
    QStringList paths;
    for (const MovedFiles::Candidate& candidate : candidates)
        paths << candidate.path;
    return paths;
}

void setModified(const QString& path, qint64 milliseconds)
{
    QFile file(path);
    // QFile::setFileTime works only on an open file, so the file is opened for writing although
    // nothing is written.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::fromMSecsSinceEpoch(milliseconds), QFileDevice::FileModificationTime));
}
} // namespace

TEST(MovedFiles, CandidatesHaveTheSizeAndTheDigestAsTheFilesAreNow)
{
    // Each 13-byte file below has the lost file's size: the moved copy, the linked one, one with
    // other content and the one changed in place. The 8-byte file is the only one of another size.
    const MovedFiles::Lost lost = lostDocument(1, "alt/Rechnung.txt", "Rechnung 2024");
    ASSERT_TRUE(lost.fingerprint);
    const QString moved = TestEnv::writeFile("neu/2024/Rechnung-verschoben.txt", "Rechnung 2024");
    const QString inUse = TestEnv::writeFile("neu/schon-verknuepft.txt", "Rechnung 2024");
    TestEnv::writeFile("neu/gleich-gross.txt", "Rechnung 2025"); // same size, other content
    TestEnv::writeFile("neu/kleiner.txt", "Rechnung");
    // Changed in place after being moved: the size and the time of the stored fingerprint, another
    // content. Only a digest read now tells it apart.
    const QString changed = TestEnv::writeFile("neu/tief/unten/geaendert.txt", "Rechnung 1999");
    // Giving the file the stored modification time makes its size and time equal to the stored
    // stamp, and the next line checks this. A search that trusted the stamp would take the file;
    // only its digest differs.
    setModified(changed, lost.fingerprint->stamp.modified);
    ASSERT_EQ(FileHashes::stampOf(changed), lost.fingerprint->stamp);

    // The second list holds paths already linked to documents, so inUse has the right content but
    // must not come back as a candidate.
    MovedFiles::Search search({lost}, {inUse});
    EXPECT_TRUE(search.walk(TestEnv::home() + "neu"));
    // The same tree again (a folder named twice, or inside another): each file is noted once.
    EXPECT_TRUE(search.walk(TestEnv::home() + "neu/2024/"));
    const std::vector<MovedFiles::Candidate> candidates = search.candidatesFor(lost);
    EXPECT_EQ(pathsOf(candidates), QStringList{moved});
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_FALSE(candidates[0].byNameOnly());
    EXPECT_EQ(candidates[0].fingerprint->digest, lost.fingerprint->digest);
    // 4 = moved, inUse, gleich-gross.txt and geaendert.txt. The linked file is noted although it
    // is no candidate, and kleiner.txt is skipped by its size.
    EXPECT_EQ(search.filesNoted(), 4); // the files of the wanted size
    EXPECT_TRUE(search.failures().isEmpty());

    // A file once re-linked is nobody else's candidate.
    search.take(moved);
    EXPECT_TRUE(search.candidatesFor(lost).empty());

    // Depth-limited: only the folder's own files of that size are looked at.
    MovedFiles::Search shallow({lost}, {});
    // Depth 0 keeps to neu itself: schon-verknuepft.txt and gleich-gross.txt are 13 bytes, and
    // kleiner.txt is not, so 2.
    shallow.walk(TestEnv::home() + "neu", 0);
    EXPECT_EQ(shallow.filesNoted(), 2);
}

TEST(MovedFiles, WithoutAFingerprintOnlyTheNameMatchesAndTheCandidatesSaySo)
{
    // No fingerprint, so size and content cannot be compared; the two files below differ in both
    // and are still candidates.
    const MovedFiles::Lost lost{2, TestEnv::home() + "alt/Brief.odt", std::nullopt};
    const QString one = TestEnv::writeFile("neu/a/Brief.odt", "eins");
    const QString two = TestEnv::writeFile("neu/b/Brief.odt", "zwei, länger");
    // Differs from "Brief.odt" only in letter case and must not be found.
    TestEnv::writeFile("neu/brief.odt", "eins"); // letter case counts
    MovedFiles::Search search({lost}, {});
    search.walk(TestEnv::home() + "neu");
    const std::vector<MovedFiles::Candidate> candidates = search.candidatesFor(lost);
    EXPECT_EQ(pathsOf(candidates), (QStringList{one, two}));
    for (const MovedFiles::Candidate& candidate : candidates)
        EXPECT_TRUE(candidate.byNameOnly());
}

TEST(MovedFiles, AFolderThatVanishesOrCannotBeReadIsReportedAndTheSearchGoesOn)
{
    const MovedFiles::Lost lost = lostDocument(3, "alt/Plan.txt", "Bauplan");
    const QString found = TestEnv::writeFile("neu/z/Plan.txt", "Bauplan");
    TestEnv::writeFile("neu/weg/Plan-Kopie.txt", "Bauplan");
    TestEnv::writeFile("neu/datei/Plan-Kopie.txt", "Bauplan");
    const QString gone = TestEnv::home() + "neu/weg";
    const QString notAFolder = TestEnv::home() + "neu/datei";
    // The hook is global, so the guard clears it even when an assertion ends the test early.
    auto reset = qScopeGuard([] { FolderWalk::beforeOpening = nullptr; });
    // Between listing their parent and reading them, one folder goes and one becomes a file.
    FolderWalk::beforeOpening = [&](const QString& folder) {
        // The folder reaches the hook with a trailing slash, hence the added '/'.
        if (folder == gone + '/')
            QDir(gone).removeRecursively();
        if (folder == notAFolder + '/') {
            QDir(notAFolder).removeRecursively();
            TestEnv::writeFile("neu/datei", "jetzt eine Datei");
        }
    };
    MovedFiles::Search search({lost}, {});
    // Folders that fail are collected and do not make walk() return false; only a cancel does.
    EXPECT_TRUE(search.walk(TestEnv::home() + "neu"));
    // A root that does not exist is reported the same way, as the third failure.
    EXPECT_TRUE(search.walk(TestEnv::home() + "gibt-es-nicht"));
    EXPECT_EQ(pathsOf(search.candidatesFor(lost)), QStringList{found});
    QStringList failures = search.failures();
    ASSERT_EQ(failures.size(), 3) << failures.join('\n').toStdString();
    // The missing root comes last because it was walked after neu.
    EXPECT_TRUE(failures[2].contains(TestEnv::home() + "gibt-es-nicht"));
    failures.removeLast();
    failures.sort(); // the folders are listed in the order the system gives
    EXPECT_EQ(failures,
        (QStringList{QString("Der Ordner \"%1\" konnte nicht durchsucht werden: Not a directory").arg(notAFolder),
            QString("Der Ordner \"%1\" konnte nicht durchsucht werden: No such file or directory").arg(gone)}));

    // A cancel ends the walk before the next folder.
    MovedFiles::Search cancelled({lost}, {});
    // The cancel callback answers false before the first folder, so walk() returns false and no
    // file is noted.
    EXPECT_FALSE(cancelled.walk(TestEnv::home() + "neu", -1, [] { return false; }));
    EXPECT_EQ(cancelled.filesNoted(), 0);
}

TEST(MovedFiles, AFileThatVanishesOrChangesBetweenSeeingAndReadingIsNoCandidate)
{
    const MovedFiles::Lost lost = lostDocument(4, "alt/Vertrag.txt", "Vertrag");
    const QString first = TestEnv::writeFile("neu/a/Vertrag.txt", "Vertrag");
    const QString second = TestEnv::writeFile("neu/b/Vertrag.txt", "Vertrag");
    const QString third = TestEnv::writeFile("neu/c/Vertrag.txt", "Vertrag");
    MovedFiles::Search search({lost}, {});
    // The walk runs before the hook is set, so all three files are noted; the hook fires only when
    // candidatesFor() reads the digests.
    search.walk(TestEnv::home() + "neu");
    auto reset = qScopeGuard([] { FileHashes::beforeReading = nullptr; });
    FileHashes::beforeReading = [&](const QString& path) {
        if (path == first)
            QFile::remove(first);
        if (path == third)
            TestEnv::writeFile("neu/c/Vertrag.txt", "Vertrax");
    };
    // The first file is gone when read. The third keeps its size of 7 bytes ("Vertrax") but gets
    // another digest, so only the second is left.
    EXPECT_EQ(pathsOf(search.candidatesFor(lost)), QStringList{second});
}

TEST(MovedFiles, TheNeighbourhoodIsTheTreeAboveTheOldFolderThatIsStillThere)
{
    const QString home = TestEnv::home();
    // Only Archiv/2024/Januar exists; Februar, 2023 and Mai do not.
    TestEnv::makeFolder("Archiv/2024/Januar");
    const struct
    {
        QString file;
        std::optional<QString> folder;
    } cases[] = {
        {home + "Archiv/2024/Januar/a.pdf", home + "Archiv/2024"},
        {home + "Archiv/2024/Februar/a.pdf", home + "Archiv/2024"},
        {home + "Archiv/2023/Mai/a.pdf", home + "Archiv"},
        {home + "Archiv/2023/Mai/Woche/a.pdf", home + "Archiv"},
        {"/a.pdf", std::nullopt},
        {"/gibt-es-nicht/x/a.pdf", std::nullopt},
        {"relativ/a.pdf", std::nullopt},
        {"", std::nullopt},
    };
    // The result is the first existing folder above the old folder. Januar/a.pdf and the missing
    // Februar/a.pdf both give Archiv/2024. For 2023/Mai, 2023 is missing, so the search climbs to
    // Archiv. The root, a missing top folder, a relative path and an empty path give nothing.
    for (const auto& c : cases)
        EXPECT_EQ(MovedFiles::neighbourhoodOf(c.file), c.folder) << c.file.toStdString();
}
