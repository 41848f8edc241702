/*
 * Checks that FileStamps, once it has recorded a set of paths, reports changed() for each kind of
 * change to a file or folder but not before one happens. It also checks that a path written within
 * the same clock tick as its stamp counts as changed until the stamps are cleared, while a missing
 * path does not.
 */
#include "TestEnvironment.h"

#include "platform/FileStamps.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {
// Stamps taken without the racy window, so only a real change counts.
FileStamps stampsOf(const QStringList& paths)
{
    FileStamps stamps;
    // Each case writes its file just before stamping it, so with the racy window left on,
    // changed() would already be true (as the second test shows) and the first check in each case
    // would fail.
    stamps.setRacyWindow(0);
    for (const QString& path : paths)
        stamps.add(path);
    return stamps;
}
} // namespace

TEST(FileStampsTest, SeesEachKindOfChange)
{
    const struct
    {
        const char* what;
        std::function<void(const QString& folder, const QString& file)> change;
    } cases[] = {
        {"file rewritten with other contents",
            [](const QString&, const QString& file) { TestEnv::writeFile(file, "a longer text"); }},
        {"file removed", [](const QString&, const QString& file) { QFile::remove(file); }},
        {"entry added to the folder",
            [](const QString& folder, const QString&) { TestEnv::writeFile(folder + "new.desktop", "x"); }},
        {"missing path made", [](const QString& folder, const QString&) { QDir().mkpath(folder + "later"); }},
        {"file replaced by a rename",
            [](const QString& folder, const QString& file) {
                // The new file has the same contents and size as the old one ("text", 4 bytes) and
                // ends up under the same name, so only the replacement itself can be seen.
                TestEnv::writeFile(folder + "other", "text");
                QFile::remove(file);
                QFile::rename(folder + "other", file);
            }},
    };
    for (const auto& c : cases) {
        // Hashing the case text gives each case a folder of its own, so a file removed or a folder
        // made by an earlier case cannot leak into a later one.
        const QString folder = TestEnv::makeFolder(QString("stamps/%1").arg(qHash(QString(c.what))));
        const QString file = TestEnv::writeFile(folder + "entry.desktop", "text");
        // The "later" folder does not exist yet, so stamping it as missing is what lets the case
        // that creates it see a change.
        const FileStamps stamps = stampsOf({folder, file, folder + "later"});
        EXPECT_FALSE(stamps.changed()) << c.what;
        c.change(folder, file);
        EXPECT_TRUE(stamps.changed()) << c.what;
    }
}

TEST(FileStampsTest, AFreshChangeCountsAsChangedUntilReadAgainLater)
{
    const QString file = TestEnv::writeFile("fresh.list", "text");
    FileStamps fresh;
    fresh.add(file);
    EXPECT_TRUE(fresh.changed()) << "written within the clock tick of reading: a second change could be missed";
    // clear() drops the recorded stamps, and with none left changed() is expected to be false.
    fresh.clear();
    EXPECT_FALSE(fresh.changed());
    FileStamps missing;
    missing.add(TestEnv::home() + "missing");
    EXPECT_FALSE(missing.changed()) << "a missing path is no fresh change";
}
