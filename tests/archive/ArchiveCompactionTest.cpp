/*
 * Tests CompactArchive on an archive whose file is mostly free pages: 50 documents with long
 * notes, all but five deleted again. The tests check the progress positions, that the compacted
 * copy replaces the archive and the old file becomes the "A.~bak" backup, and that leftovers of an
 * interrupted run are replaced. They also check that a linked archive is compacted where its
 * target lies. Every failure before the replacement must leave the archive, its folder and the
 * temporary folder as they were. A lock on the temporary folder makes a second compaction wait.
 */
#include "archive/ArchiveCompaction.h"
#include "../platform/PlatformTestHelpers.h"
#include "ArchiveFixture.h"
#include "archive/ArchiveSchema.h"
#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/db/SqlConnection.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// Records every position set. cancelled answers true once the last recorded position is at least
// cancelAt; with the default 0 it never cancels.
struct RecordingProgress : ProgressSink
{
    void setTitle(const QString&) override { }
    void setMaximum(int) override { }
    void setPosition(int p) override { positions << p; }
    void setText(const QString&) override { }
    bool cancelled() override { return cancelAt > 0 && !positions.isEmpty() && positions.last() >= cancelAt; }
    QList<int> positions;
    int cancelAt = 0;
};

class ArchiveCompactionTest : public ArchiveFixture
{
protected:
    void SetUp() override
    {
        ArchiveFixture::SetUp();
        archive = TestEnv::home() + QStringLiteral("data/A.dva");
        QDir().mkpath(TestEnv::home() + QStringLiteral("data"));
        ArchiveSchema(*dm).CreateArchive(archive);
        tempFolder = TestEnv::makeFolder(QStringLiteral("temp"));
        // 50 documents with long notes, 45 of them deleted again: most of the file is free pages.
        SqlConnection db;
        db.open(archive);
        const QString notes(20000, QLatin1Char('x'));
        for (int key = 1; key <= 50; ++key)
            db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, NOTES) VALUES (?, '.txt', ?, ?)"),
                {key, QStringLiteral("Dokument %1").arg(key), notes});
        // Leaves the documents 1 to 5, so expectIntact can read "Dokument 5".
        db.execute(QStringLiteral("DELETE FROM DOCUMENT WHERE DOCID > 5"));
        rows = db.rowCounts();
    }

    // Answers the DxError's message, or an empty string when the call succeeds; any other
    // exception passes through.
    QString failureOf(const std::function<void()>& compact)
    {
        try {
            compact();
        } catch (const DxError& error) {
            return error.message();
        }
        return {};
    }

    // The archive opens as the program opens it, is sound and holds the rows it held.
    void expectIntact(const QString& path)
    {
        SqlConnection db;
        db.open(path);
        EXPECT_EQ(db.integrityProblems(), QStringList());
        EXPECT_EQ(db.rowCounts(), rows);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT NAME FROM DOCUMENT WHERE DOCID = 5")).toString(),
            QStringLiteral("Dokument 5"));
    }

    QString archive;
    QString tempFolder;
    std::map<QString, qint64> rows;
};
} // namespace

TEST_F(ArchiveCompactionTest, TheCompactedCopyTakesTheArchivesNameAndTheOldFileBecomesTheBackup)
{
    const qint64 before = QFileInfo(archive).size();
    RecordingProgress progress;
    // With 10 as the last argument, all positions recorded lie above 10; the exact sequence is
    // part of the expected behaviour.
    CompactArchive(archive, tempFolder, &progress, 10);
    EXPECT_EQ(progress.positions, (QList<int>{11, 12, 27, 28, 30}));
    // The compacted file must be under a quarter of the old size, since 45 of 50 large rows were
    // deleted.
    EXPECT_LT(QFileInfo(archive).size(), before / 4);
    expectIntact(archive);
    const QString backup = TestEnv::home() + QStringLiteral("data/A.~bak");
    // The backup is the untouched old file: the same size and still a sound archive.
    EXPECT_EQ(QFileInfo(backup).size(), before);
    expectIntact(backup);
    // Neither the temporary target nor the copy beside the archive is left.
    EXPECT_EQ(PlatformTest::entriesOf(tempFolder), QStringList());
    EXPECT_EQ(PlatformTest::entriesOf(TestEnv::home() + QStringLiteral("data")),
        (QStringList{QStringLiteral("A.dva"), QStringLiteral("A.~bak")}));
}

TEST_F(ArchiveCompactionTest, WhatAnInterruptedRunLeftIsReplaced)
{
    // Leftovers of an interrupted run in both places a copy can be made, plus an old backup; all
    // are replaced or removed.
    TestEnv::writeFile(tempFolder + QStringLiteral("A.tmp"), "half a copy");
    TestEnv::writeFile(QStringLiteral("data/A.tmp"), "half a copy");
    TestEnv::writeFile(QStringLiteral("data/A.~bak"), "an old backup");
    CompactArchive(archive, tempFolder);
    expectIntact(archive);
    expectIntact(TestEnv::home() + QStringLiteral("data/A.~bak"));
    EXPECT_FALSE(QFileInfo::exists(tempFolder + QStringLiteral("A.tmp")));
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + QStringLiteral("data/A.tmp")));
}

// A symbolic link to the archive: the link must still point at the same target afterwards, and the
// backup and copy are made beside the target, not beside the link.
TEST_F(ArchiveCompactionTest, AnArchiveNamedByALinkIsCompactedWhereItLies)
{
    const QString link = TestEnv::home() + QStringLiteral("Archiv.dva");
    ASSERT_TRUE(QFile::link(archive, link));
    CompactArchive(link, QString()); // without a temporary folder: the copy beside the archive
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), archive);
    expectIntact(link);
    EXPECT_TRUE(QFileInfo::exists(TestEnv::home() + QStringLiteral("data/A.~bak")));
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + QStringLiteral("data/A.tmp")));
}

TEST_F(ArchiveCompactionTest, AFailureBeforeTheReplacementLeavesTheArchiveAsItWas)
{
    // Every failure message starts with this line, the carriage return included.
    const QString failed = QStringLiteral("Komprimierung der Datenbank fehlgeschlagen.\r");
    const qint64 size = QFileInfo(archive).size();
    const QString dataFolder = TestEnv::home() + QStringLiteral("data");
    auto expectUntouched = [&] {
        EXPECT_EQ(QFileInfo(archive).size(), size);
        expectIntact(archive);
        EXPECT_EQ(PlatformTest::entriesOf(dataFolder), QStringList{QStringLiteral("A.dva")});
        EXPECT_EQ(PlatformTest::entriesOf(tempFolder), QStringList());
    };

    {
        // While another program holds the archive, compaction refuses with the in-use text.
        PlatformTest::OtherProgram other(archive);
        const QString message = failureOf([&] { CompactArchive(archive, tempFolder); });
        EXPECT_EQ(message, ArchiveCompaction::InUseText(archive));
        EXPECT_TRUE(message.startsWith(failed));
        EXPECT_TRUE(message.contains(QStringLiteral("in einem anderen Programm geöffnet")));
    }
    expectUntouched();

    {
        // Only checked where the folder really refuses writes (effective() is false otherwise).
        PlatformTest::UnwritableFolder unwritable(tempFolder);
        if (unwritable.effective()) {
            const QString message = failureOf([&] { CompactArchive(archive, tempFolder); });
            EXPECT_TRUE(message.startsWith(failed + QStringLiteral("Die komprimierte Kopie \"") + tempFolder
                + QStringLiteral("A.tmp\" kann nicht geschrieben werden:")))
                << message.toStdString();
        }
    }
    expectUntouched();

    // Cancelling at the first, the second or a later position must still leave nothing behind.
    for (int cancelAt : {1, 2, 17}) {
        RecordingProgress progress;
        progress.cancelAt = cancelAt;
        EXPECT_THROW(CompactArchive(archive, tempFolder, &progress), AbortError) << cancelAt;
        expectUntouched();
    }

    // An archive path that does not exist fails with a message about the file.
    EXPECT_TRUE(failureOf([&] {
        CompactArchive(archive + QStringLiteral(".nicht"), tempFolder);
    }).startsWith(failed + QStringLiteral("Die Datei")));
}

TEST_F(ArchiveCompactionTest, OneCompactionAtATimeUsesTheTemporaryFolder)
{
    // Another program compacts an archive of the same name: its temporary target is left alone
    // while it holds the folder.
    const QString others = TestEnv::writeFile(QStringLiteral("temp/A.tmp"), "the other program's copy");
    // An exclusive flock on the temporary folder stands for another compaction that holds it.
    const int folder = ::open(QFile::encodeName(tempFolder).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    struct CancelWhileWaiting : ProgressSink
    {
        void setTitle(const QString&) override { }
        void setMaximum(int) override { }
        void setPosition(int) override { ++moved; }
        void setText(const QString&) override { }
        // Cancels on the third question, so the test shows that the wait asks for cancellation
        // repeatedly while setting no position.
        bool cancelled() override { return ++asked >= 3; }
        int asked = 0;
        int moved = 0;
    } waiting;
    EXPECT_THROW(CompactArchive(archive, tempFolder, &waiting), AbortError);
    EXPECT_EQ(waiting.asked, 3);
    EXPECT_EQ(waiting.moved, 0);
    // The other program's copy of the same name is not touched while the folder is locked.
    EXPECT_EQ(TestEnv::readFile(others), "the other program's copy");
    ::close(folder);

    // Once the lock is released, the same leftover is treated as stale and removed.
    CompactArchive(archive, tempFolder);
    expectIntact(archive);
    EXPECT_FALSE(QFileInfo::exists(others));
}
