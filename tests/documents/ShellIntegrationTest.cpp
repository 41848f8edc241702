/*
 * Tests registering the archive file type, its new-file template and an autostart entry with the
 * desktop, and deleting registry keys. The registration tests write a program and template into
 * the test home and call RegisterArchiveFileType. They then ask xdg-mime and mimetype what they
 * report, and skip when those tools are absent. Other cases check Exec line quoting, the MIME name
 * derived from a ProgId, how an existing file in Templates is treated, and that a package's own
 * desktop entry is used instead of a per-user one.
 */
#include "DocumentsFixture.h"

#include "documents/ShellIntegration.h"
#include "platform/Registry.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <functional>

#include <gtest/gtest.h>

namespace {
// Runs a tool in the given folder and returns its trimmed standard output. After the 60-second
// wait, the result is whatever was printed by then; a failed start gives an empty string.
QString run(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
} // namespace

// A plain path is written bare, and a path with a blank is quoted. Inside quotes, $ gets a
// backslash. % is doubled so the desktop does not read it as a field code. Each line ends with %f.
TEST(ShellIntegrationTest, ExecLinesQuoteWhatNeedsIt)
{
    const struct
    {
        const char* program;
        const char* exec;
    } cases[] = {{"/usr/bin/doxarel", "/usr/bin/doxarel %f"}, {"/opt/My App/doxarel", "\"/opt/My App/doxarel\" %f"},
        {"/opt/a$b", "\"/opt/a\\$b\" %f"}, {"/opt/100%", "/opt/100%% %f"}};
    for (const auto& c : cases)
        EXPECT_EQ(DesktopExecLine(c.program), c.exec) << c.program;
    // A ProgId without a slash becomes an application/x- name in lower case; one that already has
    // a slash is only lower-cased.
    EXPECT_EQ(MimeTypeOfProgId("DravonelDB"), "application/x-dravoneldb");
    EXPECT_EQ(MimeTypeOfProgId("application/x-Test"), "application/x-test");
}

TEST(ShellIntegrationTest, ArchiveFileTypeIsRegisteredWithTheDesktop)
{
    if (QStandardPaths::findExecutable("xdg-mime").isEmpty() || QStandardPaths::findExecutable("mimetype").isEmpty())
        GTEST_SKIP() << "xdg-mime or mimetype is not installed";
    const QString program = TestEnv::writeFile("Mein Programm/doxarel", "#!/bin/sh\n");
    // The template sits beside the program, which is where registration looks for it.
    TestEnv::writeFile("Mein Programm/" + NewArchiveTemplate, "SQLite format 3 template");
    ASSERT_TRUE(RegisterArchiveFileType(program));

    const QString folder = TestEnv::makeFolder("archive");
    TestEnv::writeFile("archive/some.dva", QByteArray("SQLite format 3\0", 16));
    EXPECT_EQ(run("xdg-mime", {"query", "filetype", "some.dva"}, folder), "application/x-dravoneldb");
    EXPECT_EQ(run("xdg-mime", {"query", "default", "application/x-dravoneldb"}, folder), "doxarel-dravoneldb.desktop");

    const QByteArray entry
        = TestEnv::readFile(TestEnv::home() + ".local/share/applications/doxarel-dravoneldb.desktop");
    EXPECT_TRUE(entry.contains(("Exec=\"" + program + "\" %f\n").toUtf8())) << entry.toStdString();
    EXPECT_TRUE(entry.contains("MimeType=application/x-dravoneldb;"));
    EXPECT_TRUE(entry.contains("Comment=Dravonel-Archiv"));
    // A copy, not a link: it stays a working archive when the program is gone.
    const QString newFile = TestEnv::home() + "Templates/Dravonel-Archiv.dva";
    EXPECT_FALSE(QFileInfo(newFile).isSymLink());
    EXPECT_EQ(TestEnv::readFile(newFile), "SQLite format 3 template");
    // The copy has to be writable by its owner, so that an archive made from it can be changed.
    EXPECT_TRUE(QFileInfo(newFile).permissions().testFlag(QFile::WriteOwner));
    EXPECT_EQ(run("mimetype", {"-b", newFile}, folder), "application/x-dravoneldb");

    // Registering a type that is already registered must succeed too.
    EXPECT_TRUE(RegisterArchiveFileType(program)) << "registering again";
}

TEST(ShellIntegrationTest, TheNewFileTemplateReplacesAnOldLinkAndKeepsTheUsersFile)
{
    if (QStandardPaths::findExecutable("xdg-mime").isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed";
    const QString program = TestEnv::writeFile("bin/doxarel", "#!/bin/sh\n");
    TestEnv::writeFile("bin/" + NewArchiveTemplate, "new template");
    const QString newFile = TestEnv::makeFolder("Templates") + "Dravonel-Archiv.dva";
    // Links to a file named Default.mdb, broken or still working, are replaced by a copy of the
    // current template. Any other file or link in that place is kept.
    const struct
    {
        const char* what;
        std::function<void()> before;
        QByteArray after;
    } cases[] = {
        {"the link of an earlier version, pointing nowhere",
            [&] { QFile::link(TestEnv::home() + "gone/Default.mdb", newFile); }, "new template"},
        {"the link of an earlier version, still working",
            [&] { QFile::link(TestEnv::writeFile("old/Default.mdb", "old template"), newFile); }, "new template"},
        {"a file of the user's", [&] { TestEnv::writeFile("Templates/Dravonel-Archiv.dva", "mine"); }, "mine"},
        {"a link of the user's", [&] { QFile::link(TestEnv::writeFile("own/Leer.dva", "linked"), newFile); }, "linked"},
    };
    for (const auto& c : cases) {
        // Each case starts without the template, so one case's leftover cannot affect the next.
        QFile::remove(newFile);
        c.before();
        EXPECT_TRUE(RegisterArchiveFileType(program)) << c.what;
        EXPECT_EQ(TestEnv::readFile(newFile), c.after) << c.what;
    }
}

TEST(ShellIntegrationTest, WithoutTemplateTheTypeIsStillRegistered)
{
    if (QStandardPaths::findExecutable("xdg-mime").isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed";
    const QString program = TestEnv::writeFile("bin/doxarel", "#!/bin/sh\n");
    EXPECT_TRUE(RegisterArchiveFileType(program));
    EXPECT_FALSE(QFileInfo(TestEnv::home() + "Templates/Dravonel-Archiv.dva").exists());
    EXPECT_FALSE(RegisterFileType("dva", program, "X", "x", {})) << "an extension needs its dot";
}

TEST(ShellIntegrationTest, AnInstalledProgramUsesTheEntryOfItsPackage)
{
    if (QStandardPaths::findExecutable("xdg-mime").isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed";
    const QString program = TestEnv::writeFile("usr/bin/doxarel", "#!/bin/sh\n");
    TestEnv::writeFile("usr/share/doxarel/default.lay", "[Layout]\n");
    TestEnv::writeFile("usr/share/doxarel/" + NewArchiveTemplate, "SQLite format 3 template");
    const QString entry = InstalledDesktopId + ".desktop";
    TestEnv::writeFile("usr/share/applications/" + entry,
        "[Desktop Entry]\nType=Application\nName=Dravonel Lumaris\nExec=doxarel %f\n"
        "MimeType=application/x-dravoneldb;\n");
    // XDG_DATA_DIRS is saved and later restored, or unset again, so the fake package folder does
    // not leak into other tests. The query runs before the restore so that it still sees the
    // package's entry.
    const bool hadDataDirs = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", (TestEnv::home() + "usr/share:/usr/share").toLocal8Bit());
    const bool registered = RegisterArchiveFileType(program);
    const QString folder = TestEnv::makeFolder("archive");
    const QString defaultEntry = run("xdg-mime", {"query", "default", "application/x-dravoneldb"}, folder);
    if (hadDataDirs)
        qputenv("XDG_DATA_DIRS", dataDirs);
    else
        qunsetenv("XDG_DATA_DIRS");

    EXPECT_TRUE(registered);
    EXPECT_EQ(defaultEntry, entry);
    // When the package's entry is found, no per-user desktop entry or MIME package is written,
    // though the template is still copied.
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + ".local/share/applications/doxarel-dravoneldb.desktop"))
        << "the desktop would list the program twice";
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + ".local/share/mime/packages/doxarel-dravoneldb.xml"));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "Templates/Dravonel-Archiv.dva"), "SQLite format 3 template");
}

TEST(ShellIntegrationTest, AutoStartEntry)
{
    // SetAutoStart returns whether it changed anything, so removing an absent entry gives false.
    // The written Exec line quotes a path with blanks and has no field code.
    const QString entry = TestEnv::home() + ".config/autostart/VexilonPro.desktop";
    EXPECT_FALSE(SetAutoStart(false, "/usr/bin/doxarel")) << "nothing to remove";
    ASSERT_TRUE(SetAutoStart(true, "/opt/Dravonel Lumaris/doxarel"));
    const QByteArray text = TestEnv::readFile(entry);
    EXPECT_TRUE(text.contains("Exec=\"/opt/Dravonel Lumaris/doxarel\"\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Type=Application"));
    EXPECT_TRUE(SetAutoStart(false, "/opt/Dravonel Lumaris/doxarel"));
    EXPECT_FALSE(QFileInfo::exists(entry));
}

TEST(ShellIntegrationTest, DeleteRegistryKeyWithItsSubKeys)
{
    // The hive lives in an INI file, and flush writes it so a second Registry on the same file
    // sees the keys. Deleting also removes the subkeys, and a second delete of the removed key
    // returns false.
    Registry hive(TestEnv::home() + "user.ini");
    hive.writeString("SOFTWARE\\Test\\A", "x", "1");
    hive.writeString("SOFTWARE\\Test\\A\\B", "y", "2");
    ASSERT_TRUE(hive.flush());
    EXPECT_TRUE(DeleteRegistryKey(hive, "SOFTWARE\\Test\\A"));
    EXPECT_FALSE(Registry(TestEnv::home() + "user.ini").keyExists("SOFTWARE\\Test\\A\\B"));
    EXPECT_FALSE(DeleteRegistryKey(hive, "SOFTWARE\\Test\\A"));
}
