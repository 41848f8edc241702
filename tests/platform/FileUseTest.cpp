/*
 * Checks that FileUse::isOpen reports a file as open while this process holds a handle to it, or
 * while a lock file in either of two office naming styles lies in the same folder.
 */
#include "platform/FileUse.h"
#include "TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(FileUse, AFileIsOpenWhileAProcessHoldsItOrAnOfficeLockFileIsBesideIt)
{
    const QString path = TestEnv::writeFile(QStringLiteral("docs/Angebot.odt"), "Inhalt");
    EXPECT_FALSE(FileUse::isOpen(path));
    {
        QFile held(path);
        ASSERT_TRUE(held.open(QIODevice::ReadOnly));
        EXPECT_TRUE(FileUse::isOpen(path));
    }
    // The scope has closed the QFile, so no handle to the path remains.
    EXPECT_FALSE(FileUse::isOpen(path));

    for (const char* lock : {"docs/.~lock.Angebot.odt#", "docs/~$Angebot.odt"}) {
        const QString lockFile = TestEnv::writeFile(QLatin1String(lock), "anna");
        EXPECT_TRUE(FileUse::isOpen(path)) << lock;
        QFile::remove(lockFile);
    }
    EXPECT_FALSE(FileUse::isOpen(path));
}
