/*
 * Checks how the program folder is found from the folder of the executables, whether it counts as
 * installed, and how the executables folder is found back from it. It also checks IsInsideFolder
 * against dots, links and look-alike paths.
 */
#include "platform/Paths.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Where a program finds its shipped files: beside itself in a build, in PREFIX/share/doxarel when installed.
TEST(ProgramFolder, FoundFromTheExecutablesFolder)
{
    const QString build = TestEnv::makeFolder(QStringLiteral("build/bin"));
    TestEnv::writeFile(QStringLiteral("build/bin/default.lay"), "[Layout]\n");
    const QString prefix = TestEnv::makeFolder(QStringLiteral("prefix"));
    TestEnv::makeFolder(QStringLiteral("prefix/bin"));
    // Only this layout ships default.lay under share/doxarel, so bin beneath this prefix is
    // expected to lead there and count as installed.
    TestEnv::writeFile(QStringLiteral("prefix/share/doxarel/default.lay"), "[Layout]\n");
    // No default.lay exists here or under a matching share folder.
    const QString bare = TestEnv::makeFolder(QStringLiteral("bare/bin"));

    const struct
    {
        QString executables;
        QString programFolder;
        bool installed;
    } cases[] = {
        {build, build, false}, {WithoutTrailingSlash(build), build, false},
        {prefix + QStringLiteral("bin"), prefix + QStringLiteral("share/doxarel/"), true},
        {prefix + QStringLiteral("bin/../bin/"), prefix + QStringLiteral("share/doxarel/"), true},
        {bare, bare, false}, // nothing shipped anywhere: missing files are reported where they were looked for
    };
    for (const auto& c : cases) {
        const QString folder = ProgramFolderOf(c.executables);
        EXPECT_EQ(folder, c.programFolder) << c.executables.toStdString();
        EXPECT_EQ(IsInstalledProgramFolder(folder), c.installed) << c.executables.toStdString();
        // ExecutableFolderOf is expected to undo ProgramFolderOf. For example, prefix/bin/../bin/
        // leads to prefix/share/doxarel/ and back to prefix/bin/.
        EXPECT_EQ(ExecutableFolderOf(folder), WithTrailingSlash(QDir::cleanPath(c.executables)))
            << c.executables.toStdString();
    }
    EXPECT_FALSE(IsInstalledProgramFolder(TestEnv::makeFolder(QStringLiteral("elsewhere/share/doxarel"))))
        << "no bin beside it";
}

// Only what lies below the folder, as the file system resolves the path, is inside it.
TEST(InsideFolder, DotsAndLinksAreFollowed)
{
    const QString folder = TestEnv::makeFolder(QStringLiteral("Dokumente"));
    const QString outside = TestEnv::makeFolder(QStringLiteral("anderswo"));
    // The link lies inside the folder but points outside it, so paths through it must be judged by
    // where they resolve.
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("Verweis")));
    const struct
    {
        QString path;
        bool inside;
    } cases[] = {
        {folder + QStringLiteral("a.txt"), true},
        {folder + QStringLiteral("neu/tiefer/a.txt"), true},
        {folder + QStringLiteral("neu/../a.txt"), true},
        {folder + QStringLiteral("../a.txt"), false},
        {folder + QStringLiteral("neu/../../.bash_logout"), false},
        {folder + QStringLiteral("Verweis/a.txt"), false},
        {TestEnv::home() + QStringLiteral("Dokumente2/a.txt"), false},
        {WithoutTrailingSlash(folder), false},
        {QStringLiteral("Dokumente/a.txt"), false},
        {QStringLiteral("/etc/passwd"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInsideFolder(c.path, folder), c.inside) << c.path.toStdString();
}
