/*
 * Checks the FileOperations functions. copyFiles and moveFiles take source and target pairs, where
 * a target ending in a slash is a folder that keeps the source's name, and missing folders are
 * made. They work through the pairs in order, stop at the first failure or cancel, and return a
 * Result with ok, cancelled, the count completed, an error text and a detail. An optional
 * ProgressSink gets a title, maximum, positions and file names, and is asked before each file and
 * once per chunk whether to cancel; RecordingProgress records all this and cancels at a chosen
 * check. Further tests cover renaming, lock detection, file times, atomic writes and opening only
 * regular files.
 */
#include "PlatformTestHelpers.h"
#include "TestEnvironment.h"

#include "FileSizeLimit.h"
#include "platform/FileOperations.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using namespace FileOperations;

class RecordingProgress : public ProgressSink
{
public:
    explicit RecordingProgress(int cancelAtCheck = -1)
        : m_cancelAt(cancelAtCheck)
    {
    }
    void setTitle(const QString& t) override { title = t; }
    void setMaximum(int m) override { maximum = m; }
    void setPosition(int p) override { positions.append(p); }
    void setText(const QString& t) override { texts.append(t); }
    // checks starts at 0 and is raised before the compare, so the first call is check 1 and the
    // default -1 never matches.
    bool cancelled() override { return ++checks == m_cancelAt; }

    QString title;
    int maximum = -1;
    QList<int> positions;
    QStringList texts;
    int checks = 0;

private:
    int m_cancelAt;
};

// Over 3 MB of distinct numbers, so a copy takes several chunks and a chunk out of place would
// show in the content.
QByteArray bigContent()
{
    QByteArray data;
    for (int i = 0; data.size() < 3 * 1024 * 1024; ++i)
        data += QByteArray::number(i) + ' ';
    return data;
}

// Returns 0 when stat fails; an equal inode before and after a move shows a rename rather than a
// copy.
ino_t inodeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

TEST(FileOperations, CopiesIntoANewFolderWithProgress)
{
    const QString a = TestEnv::writeFile("src/a.txt", "alpha");
    const QString b = TestEnv::writeFile("src/b.pdf", "beta");
    const QDateTime old = QDateTime::currentDateTime().addDays(-30);
    {
        QFile file(a);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // Opening for append leaves the contents alone while the modification time is set back 30
        // days.
        file.setFileTime(old, QFileDevice::FileModificationTime);
    }
    const QString target = TestEnv::home() + "new/deeper/";
    RecordingProgress progress;
    const Result result = copyFiles({{a, target}, {b, target + "renamed.pdf"}}, &progress);

    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.completed, 2);
    EXPECT_EQ(TestEnv::readFile(target + "a.txt"), "alpha");
    EXPECT_EQ(TestEnv::readFile(target + "renamed.pdf"), "beta");
    EXPECT_TRUE(QFile::exists(a) && QFile::exists(b)) << "a copy keeps its sources";
    // Compared in whole seconds: the copy must carry the source's modification time over.
    EXPECT_EQ(QFileInfo(target + "a.txt").lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    EXPECT_EQ(progress.title, "Dateien kopieren");
    EXPECT_EQ(progress.maximum, 2);
    // One position before the first file and one after each, so two files give 0, 1, 2; the texts
    // are source file names even where the target renames.
    EXPECT_EQ(progress.positions, QList<int>({0, 1, 2}));
    EXPECT_EQ(progress.texts, QStringList({"a.txt", "b.pdf"}));
}

TEST(FileOperations, ExistingTargetIsKeptUnlessOverwriteIsAsked)
{
    const QString source = TestEnv::writeFile("a.txt", "new");
    const QString target = TestEnv::writeFile("out/a.txt", "old");
    // Both functions share one signature; nullptr means no progress and {} the default options,
    // which keep an existing target.
    for (auto operation : {copyFiles, moveFiles}) {
        const Result refused = operation({{source, target}}, nullptr, {});
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.error, QString("Die Datei \"%1\" ist bereits vorhanden.").arg(target));
        EXPECT_EQ(TestEnv::readFile(target), "old");
        EXPECT_EQ(TestEnv::readFile(source), "new");
    }
    // Options{true} asks for overwrite, and the copy then replaces the old contents.
    const Result copied = copyFiles({{source, target}}, nullptr, Options{true});
    ASSERT_TRUE(copied.ok) << copied.error.toStdString();
    EXPECT_EQ(TestEnv::readFile(target), "new");
}

TEST(FileOperations, CancelledCopyLeavesNoPartOfTheTarget)
{
    const QString source = TestEnv::writeFile("big.bin", bigContent());
    const QString folder = TestEnv::makeFolder("out");
    RecordingProgress progress(3); // before the first file, then once per chunk
    const Result result = copyFiles({{source, folder + "big.bin"}, {source, folder + "second.bin"}}, &progress);

    // The third check falls in the middle of the first file, so the partly written target must be
    // removed and the second pair never starts.
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.error, "Der Vorgang wurde abgebrochen.");
    EXPECT_EQ(result.completed, 0);
    EXPECT_TRUE(PlatformTest::entriesOf(folder).isEmpty()) << PlatformTest::entriesOf(folder).join(' ').toStdString();
}

TEST(FileOperations, CancelBetweenFilesKeepsWhatWasDone)
{
    const QString a = TestEnv::writeFile("a.txt", "a");
    const QString b = TestEnv::writeFile("b.txt", "b");
    const QString folder = TestEnv::makeFolder("out");
    // Checks: before a, a's chunks (one read, then end of file), before b.
    RecordingProgress progress(4);
    // The fourth check comes before b, so a's copy stays and completed is 1.
    const Result result = copyFiles({{a, folder}, {b, folder}}, &progress);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.completed, 1);
    EXPECT_EQ(PlatformTest::entriesOf(folder), QStringList({"a.txt"}));
}

TEST(FileOperations, StopsAtTheFirstFailure)
{
    const QString a = TestEnv::writeFile("a.txt", "a");
    const QString missing = TestEnv::home() + "missing.txt";
    const QString c = TestEnv::writeFile("c.txt", "c");
    const QString folder = TestEnv::home() + "out/";
    for (auto operation : {copyFiles, moveFiles}) {
        // The first pair succeeds, the missing source stops the run, and c is never copied.
        const Result result = operation({{a, folder}, {missing, folder}, {c, folder}}, nullptr, {});
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.cancelled);
        EXPECT_EQ(result.completed, 1);
        EXPECT_EQ(result.error, QString("Die Datei \"%1\" wurde nicht gefunden.").arg(missing));
        EXPECT_FALSE(QFile::exists(folder + "c.txt"));
        // Resets for the next operation: the copied or moved a.txt leaves out/, and the source is
        // written again since a move took it.
        QFile::remove(folder + "a.txt");
        TestEnv::writeFile("a.txt", "a");
    }
}

TEST(FileOperations, UnwritableTargetFolderFailsWithTheCopyMessage)
{
    const QString source = TestEnv::writeFile("a.txt", "a");
    const QString folder = TestEnv::makeFolder("locked");
    const QString target = folder + "a.txt";
    // UnwritableFolder takes write permission from the folder; effective() is false where that
    // does not stop writes, such as for root.
    PlatformTest::UnwritableFolder locked(folder);
    if (!locked.effective())
        GTEST_SKIP() << "this file system lets us write into a read-only folder";
    const Result result = copyFiles({{source, target}});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QString("Die Datei \"%1\" konnte nicht nach \"%2\" kopiert werden.").arg(source, target));
    // error carries the user's message and detail the reason behind it.
    EXPECT_FALSE(result.detail.isEmpty());
    EXPECT_TRUE(PlatformTest::entriesOf(folder).isEmpty());
}

TEST(FileOperations, TargetFolderThatCannotBeMade)
{
    const QString source = TestEnv::writeFile("a.txt", "a");
    const QString blocker = TestEnv::writeFile("blocker", "x");
    // A regular file stands where a folder on the target's path must be, so the first folder that
    // cannot be made, blocker/sub, is named.
    const Result result = copyFiles({{source, blocker + "/sub/a.txt"}});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QString("Der Ordner \"%1\" konnte nicht angelegt werden.").arg(blocker + "/sub"));
}

TEST(FileOperations, CopyOntoItselfIsRefused)
{
    const QString source = TestEnv::writeFile("a.txt", "a");
    // Even with overwrite set, a target equal to the source is refused and the contents survive.
    const Result result = copyFiles({{source, source}}, nullptr, Options{true});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(TestEnv::readFile(source), "a");
}

TEST(FileOperations, MoveWithinAFileSystemRenames)
{
    const QString source = TestEnv::writeFile("a.txt", "content");
    const ino_t inode = inodeOf(source);
    const QString target = TestEnv::home() + "moved/into/b.txt";
    RecordingProgress progress;
    const Result result = moveFiles({{source, target}}, &progress);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(TestEnv::readFile(target), "content");
    // The same inode shows the file was renamed, not copied.
    EXPECT_EQ(inodeOf(target), inode);
    EXPECT_EQ(progress.title, "Dateien verschieben");
}

TEST(FileOperations, MoveAcrossFileSystemsCopiesAndRemoves)
{
    // /dev/shm serves as a likely second file system; the test skips when it is missing or on the
    // same device as the test home.
    QTemporaryDir other(QStringLiteral("/dev/shm/doxarel-test-XXXXXX"));
    struct stat here
    {
    }, there{};
    if (!other.isValid() || ::stat(QFile::encodeName(TestEnv::home()).constData(), &here) != 0
        || ::stat(QFile::encodeName(other.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";

    const QString source = TestEnv::writeFile("big.bin", bigContent());
    const QString target = other.path() + "/sub/big.bin";
    const Result result = moveFiles({{source, target}});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(TestEnv::readFile(target), bigContent());
    // Only the moved file is in the target folder, so no temporary file is left behind.
    EXPECT_EQ(PlatformTest::entriesOf(other.path() + "/sub"), QStringList({"big.bin"}));
}

TEST(FileOperations, RenameInTheSameFolder)
{
    const QString source = TestEnv::writeFile("docs/Brief.txt", "x");
    Result result = renameFile(source, "Antwort.txt");
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(PlatformTest::entriesOf(TestEnv::home() + "docs"), QStringList({"Antwort.txt"}));

    // A rename that changes only the case must succeed and leave a single entry.
    result = renameFile(TestEnv::home() + "docs/Antwort.txt", "ANTWORT.TXT");
    ASSERT_TRUE(result.ok) << "a change of case only";
    EXPECT_EQ(PlatformTest::entriesOf(TestEnv::home() + "docs"), QStringList({"ANTWORT.TXT"}));
}

TEST(FileOperations, RenameRefusesExistingAndInvalidNames)
{
    const QString source = TestEnv::writeFile("docs/a.txt", "a");
    TestEnv::writeFile("docs/b.txt", "b");
    // An existing name is refused, and both files keep their contents.
    Result result = renameFile(source, "b.txt");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "docs/b.txt"), "b");
    EXPECT_EQ(TestEnv::readFile(source), "a");

    // Empty, blank-only, "." and ".." names are refused with the invalid-name message quoting the
    // name as given.
    for (const QString& name : {QString(), QStringLiteral("  "), QStringLiteral("."), QStringLiteral("..")}) {
        result = renameFile(source, name);
        EXPECT_FALSE(result.ok) << name.toStdString();
        EXPECT_EQ(result.error, QString("Der Name \"%1\" ist ungültig.").arg(name));
    }
    result = renameFile(TestEnv::home() + "docs/none.txt", "c.txt");
    EXPECT_EQ(result.error, QString("Die Datei \"%1\" wurde nicht gefunden.").arg(TestEnv::home() + "docs/none.txt"));
    // None of the refused renames changed the folder.
    EXPECT_EQ(PlatformTest::entriesOf(TestEnv::home() + "docs"), QStringList({"a.txt", "b.txt"}));
}
} // namespace

// isLocked is true while another open holds a record lock or a flock on the file, or when the file
// cannot be opened for writing; a missing path, a folder and an empty path are not locked.
TEST(FileOperations, LockedFilesAreThoseAnotherProgramHolds)
{
    const QString path = TestEnv::writeFile("Brief.odt", "x");
    const QByteArray name = QFile::encodeName(path);
    EXPECT_FALSE(isLocked(path));
    EXPECT_FALSE(isLocked(TestEnv::home() + "missing.odt")) << "a missing file is not locked";
    EXPECT_FALSE(isLocked(TestEnv::home())) << "nor is a folder";
    EXPECT_FALSE(isLocked({}));

    // Office programs lock the documents they edit with record locks, others with flock.
    const int other = ::open(name.constData(), O_RDWR);
    ASSERT_GE(other, 0);
    // Zero-initialised, so l_start and l_len are 0 and the lock covers the whole file.
    struct flock lock
    {
    };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);
    EXPECT_TRUE(isLocked(path)) << "a record lock";
    lock.l_type = F_UNLCK;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);
    EXPECT_FALSE(isLocked(path));
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    EXPECT_TRUE(isLocked(path)) << "a whole-file lock";
    ::flock(other, LOCK_UN);
    EXPECT_FALSE(isLocked(path));
    ::close(other);

    // A file that cannot be opened for writing (permissions do not stop root).
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    QFile probe(path);
    // If this user can still open the file read-write, as root can, the check is skipped.
    if (!probe.open(QIODevice::ReadWrite)) {
        EXPECT_TRUE(isLocked(path)) << "read-only for this user";
    }
    // Write permission is restored so the file can be cleaned up.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(FileOperations, FileTimesFollowLinksAndTellFilesFromFolders)
{
    const QString path = TestEnv::writeFile("Rechnung (alt) ~ß~.pdf", "x");
    // Milliseconds and UTC are set so the check catches lost precision or a time zone shift.
    const QDateTime modified(QDate(2019, 3, 31), QTime(1, 30, 15, 250), Qt::UTC);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    const QString link = TestEnv::home() + "Verweis.pdf";
    // A symbolic link, whose times must be those of its target.
    ASSERT_TRUE(QFile::link(path, link));

    for (const QString& name : {path, link}) {
        const auto times = fileTimes(name);
        ASSERT_TRUE(times) << name.toStdString();
        EXPECT_EQ(times->modified, modified.toMSecsSinceEpoch());
        EXPECT_TRUE(times->regularFile);
        // born may be absent and is checked only when present.
        if (times->born)
            EXPECT_LE(*times->born, QDateTime::currentMSecsSinceEpoch());
    }
    // A folder has times but is not a regular file; a missing or empty path gives none.
    const auto folder = fileTimes(TestEnv::home());
    ASSERT_TRUE(folder);
    EXPECT_FALSE(folder->regularFile);
    EXPECT_FALSE(fileTimes(TestEnv::home() + "fehlt.pdf"));
    EXPECT_FALSE(fileTimes({}));
}

// A file written in one piece is there whole or not at all: a write the disk refuses, also one the
// file device kept in its buffer until the end, leaves the earlier file as it was and no new one.
TEST(FileOperations, AFileWrittenInOnePieceIsWholeOrNotThere)
{
    const QString earlier = TestEnv::writeFile("Post/alt.eml", "alt");
    const QString fresh = TestEnv::home() + "Post/neu.eml";
    struct Case
    {
        const char* name;
        qsizetype size;
    };
    // 3000 bytes fit in the file device's buffer, so the refusal only surfaces when it is flushed
    // at the end; 300 KB are written at once and fail during the write.
    for (const Case& c : {Case{"small, kept in the buffer", 3000}, Case{"large, written at once", 300 * 1024}}) {
        const QByteArray contents(c.size, 'x');
        {
            const FileSizeLimit limit(1024); // the disk takes 1 KB of each file
            EXPECT_FALSE(writeFileAtomically(earlier, contents)) << c.name;
            EXPECT_FALSE(writeFileAtomically(fresh, contents)) << c.name;
        }
        // Both failed writes leave the earlier file as it was, create no new one and leave no
        // temporary file in the folder.
        EXPECT_EQ(TestEnv::readFile(earlier), "alt") << c.name;
        EXPECT_FALSE(QFile::exists(fresh)) << c.name;
        EXPECT_EQ(QDir(TestEnv::home() + "Post").entryList(QDir::Files), QStringList{"alt.eml"}) << c.name;
        // With the limit lifted at the end of its scope, the same write succeeds.
        ASSERT_TRUE(writeFileAtomically(fresh, contents)) << c.name;
        EXPECT_EQ(TestEnv::readFile(fresh), contents) << c.name;
        QFile::remove(fresh);
    }
}

// Only regular files are opened, and nothing waits: a pipe is refused at once. A writer stands ready
// the whole time, so that an open that waited for one would return and read from the pipe.
TEST(FileOperations, OnlyRegularFilesAreOpenedForReading)
{
    const QString file = TestEnv::writeFile("a.eml", "Subject: x\n");
    const QString pipe = TestEnv::home() + "b.eml";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = TestEnv::home() + "c.eml";
    ASSERT_TRUE(QFile::link(pipe, link));
    // SIGPIPE is ignored because the writer may write into a pipe whose reader has closed; the old
    // handler is restored at the end.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    std::atomic<bool> done = false;
    std::thread writer([&] {
        while (!done) {
            // Opening the write end with O_NONBLOCK fails at once while no reader has it open, so
            // the writer never blocks and stops once done is set.
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                [[maybe_unused]] const auto written = ::write(fd, "Subject: y\n", 11);
                ::close(fd);
            }
            std::this_thread::yield();
        }
    });
    QFile opened;
    // nullopt means the file was opened; otherwise the reason comes back as text.
    EXPECT_EQ(openRegularFile(opened, file), std::nullopt);
    EXPECT_EQ(opened.readAll(), "Subject: x\n");
    // The pipe, a link to it and a folder are all refused with the same text and left closed.
    for (const QString& path : {pipe, link, TestEnv::home()}) {
        QFile refused;
        EXPECT_EQ(openRegularFile(refused, path), QString("Sie ist keine gewöhnliche Datei.")) << path.toStdString();
        EXPECT_FALSE(refused.isOpen());
    }
    done = true;
    writer.join();
    std::signal(SIGPIPE, previous);
    QFile missing;
    // A missing file yields some reason, not nullopt.
    EXPECT_NE(openRegularFile(missing, TestEnv::home() + "fehlt.eml"), std::nullopt);
}
