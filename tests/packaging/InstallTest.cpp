#include "TestEnvironment.h"
#include "ToolRun.h"

#include "documents/ShellIntegration.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {
// The build installed once for the whole suite, below /usr in a folder of its own (DESTDIR).
class InstallTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_root = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/doxarel-install-XXXXXX"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), s_root->path());
        s_install = run(QStringLiteral(DOXAREL_CMAKE_COMMAND),
            {QStringLiteral("--install"), QStringLiteral(DOXAREL_BUILD_DIR), QStringLiteral("--prefix"),
                QStringLiteral("/usr")},
            environment);
    }
    static void TearDownTestSuite() { s_root.reset(); }

    void SetUp() override { ASSERT_EQ(s_install.status, 0) << s_install.out << s_install.err; }

    static QString usr(const QString& relativePath) { return s_root->path() + QStringLiteral("/usr/") + relativePath; }
    static QString desktopEntry()
    {
        return usr(QStringLiteral("share/applications/") + InstalledDesktopId + QStringLiteral(".desktop"));
    }
    static QString metainfo()
    {
        return usr(QStringLiteral("share/metainfo/") + InstalledDesktopId + QStringLiteral(".metainfo.xml"));
    }
    static QString mimePackage() { return usr(QStringLiteral("share/mime/packages/doxarel.xml")); }
    static QString extension() { return usr(QStringLiteral("lib/doxarel/libdoxarel_sqlite.so")); }

    static inline std::unique_ptr<QTemporaryDir> s_root;
    static inline ToolRun s_install;
};
} // namespace

TEST_F(InstallTest, PutsEveryFileInItsPlace)
{
    QStringList files{QStringLiteral("bin/doxarel"), QStringLiteral("bin/doxarel-cli"),
        QStringLiteral("lib/doxarel/libdoxarel_sqlite.so")};
    for (const char* shipped : {"Default.mdb", "Empty.mdb", "Templates/Archiv.dva", "default.lay", "sqlres.txt",
             "stopword.txt", "logo.bmp", "Examples/Import.xml"})
        files << QLatin1String(kInstalledDataFolder) + QLatin1Char('/') + QLatin1String(shipped);
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo(usr(file)).isFile()) << file;
    for (const QString& file : {desktopEntry(), metainfo(), mimePackage()})
        EXPECT_TRUE(QFileInfo(file).isFile()) << file;
    EXPECT_TRUE(QFileInfo(usr(QStringLiteral("bin/doxarel"))).isExecutable());
    // The desktop's new-file template is an archive as new ones are made, named as archives are.
    const QString programFolder = usr(QLatin1String(kInstalledDataFolder) + QLatin1Char('/'));
    EXPECT_EQ(TestEnv::readFile(programFolder + NewArchiveTemplate), TestEnv::readFile(programFolder + "Default.mdb"));
    EXPECT_TRUE(NewArchiveTemplate.endsWith(QLatin1String(".dva")));
    EXPECT_FALSE(QFileInfo::exists(usr(QStringLiteral("share/doxarel/tmp")))) << "what a run leaves in the build";

    // One icon per usual size, drawn at that size, and the scalable one.
    const QString theme = usr(QStringLiteral("share/icons/hicolor/"));
    const QStringList sizes = QStringLiteral(DOXAREL_ICON_SIZES).split(QLatin1Char(','));
    ASSERT_GE(sizes.size(), 5);
    for (const QString& size : sizes) {
        const QImage icon(theme + QStringLiteral("%1x%1/apps/doxarel.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size.toInt(), size.toInt())) << size.toStdString();
        EXPECT_TRUE(icon.hasAlphaChannel()) << size.toStdString();
    }
    const QByteArray svg = TestEnv::readFile(theme + QStringLiteral("scalable/apps/doxarel.svg"));
    EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).toStdString();
}

// The user service of the watched folders runs "doxarel-cli watch" (found in systemd's search
// path), ends it with SIGTERM, and is started with the user's session once enabled; systemd reads
// it without a complaint (its command given as the installed program's path for the check).
TEST_F(InstallTest, TheWatchServiceRunsTheWatchOfTheCommandLineProgram)
{
    const QString unit = usr(QStringLiteral("lib/systemd/user/doxarel-watch.service"));
    const QString text = QString::fromUtf8(TestEnv::readFile(unit));
    for (const char* line : {"\nExecStart=doxarel-cli watch\n", "\nKillSignal=SIGTERM\n", "\nWantedBy=default.target\n",
             "\nRestartPreventExitStatus=1 2\n"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << text;
    if (!have("systemd-analyze"))
        GTEST_SKIP() << "systemd-analyze is not installed";
    QTemporaryDir folder;
    const QString checked = folder.path() + QStringLiteral("/doxarel-watch.service");
    QFile copy(checked);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(QString(text)
                   .replace(QStringLiteral("\nExecStart=doxarel-cli"),
                       QStringLiteral("\nExecStart=") + usr(QStringLiteral("bin/doxarel-cli")))
                   .toUtf8());
    copy.close();
    const ToolRun verify
        = run(QStringLiteral("systemd-analyze"), {QStringLiteral("verify"), QStringLiteral("--man=no"), checked});
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
    EXPECT_EQ(verify.out + verify.err, QString());
}

TEST_F(InstallTest, DesktopFilesPassTheirValidators)
{
    if (!have("desktop-file-validate") || !have("appstreamcli"))
        GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed";
    const ToolRun entry = run(QStringLiteral("desktop-file-validate"), {desktopEntry()});
    EXPECT_EQ(entry.status, 0) << entry.out << entry.err;
    EXPECT_EQ(entry.out + entry.err, QString()) << "no warnings either";
    const ToolRun metadata = run(QStringLiteral("appstreamcli"),
        {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"), metainfo()});
    EXPECT_EQ(metadata.status, 0) << metadata.out << metadata.err;

    // The entry opens the type the program registers, shows the icon installed, and starts the
    // program installed with the file.
    const QString text = QString::fromUtf8(TestEnv::readFile(desktopEntry()));
    EXPECT_TRUE(text.contains(QStringLiteral("\nMimeType=") + MimeTypeOfProgId(QStringLiteral("DravonelDB")) + ';'))
        << text;
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=doxarel\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=doxarel %f\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nCategories=Office;\n")));
}

TEST_F(InstallTest, TheMimeTypeKnowsArchivesByNameAndHeader)
{
    if (!have("update-mime-database") || !have("mimetype"))
        GTEST_SKIP() << "update-mime-database or mimetype is not installed";
    // The package's MIME file alone in the test's data folder, compiled as the desktop does.
    const QString mime = TestEnv::makeFolder(QStringLiteral(".local/share/mime/packages"));
    ASSERT_TRUE(QFile::copy(mimePackage(), mime + QStringLiteral("doxarel.xml")));
    const QString mimeFolder = TestEnv::home() + QStringLiteral(".local/share/mime");
    const ToolRun update = run(QStringLiteral("update-mime-database"), {mimeFolder});
    ASSERT_EQ(update.status, 0) << update.err;
    EXPECT_EQ(update.err, QString()) << "the file is read without complaint";

    // The header rule with its closing zero byte, below the rule of SQLite databases in general.
    const QByteArray magic = TestEnv::readFile(mimeFolder + QStringLiteral("/magic"));
    EXPECT_TRUE(magic.contains(QByteArray("[40:application/x-dravoneldb]\n>0=\0\x10SQLite format 3\0", 47)))
        << magic.toStdString();

    const QByteArray header("SQLite format 3\0", 16);
    const struct
    {
        const char* file;
        QByteArray contents;
        const char* type;
    } cases[] = {
        {"Archiv.dva", header + QByteArray(84, '\0'), "application/x-dravoneldb"},
        {"ARCHIV.DVA", header + QByteArray(84, '\0'), "application/x-dravoneldb"},
        {"Datenbank", header + QByteArray(84, '\0'), "application/vnd.sqlite3"},
    };
    for (const auto& c : cases) {
        const QString file = TestEnv::writeFile(QStringLiteral("files/") + QLatin1String(c.file), c.contents);
        const ToolRun type = run(QStringLiteral("mimetype"), {QStringLiteral("-b"), file});
        EXPECT_EQ(type.out, QLatin1String(c.type)) << c.file << ": " << type.err.toStdString();
    }
}

TEST_F(InstallTest, TheInstalledProgramsFindTheirFiles)
{
    const QString cli = usr(QStringLiteral("bin/doxarel-cli"));
    const QString archive = TestEnv::home() + QStringLiteral("Archiv.dva");
    const ToolRun create = run(cli, {QStringLiteral("create"), archive});
    ASSERT_EQ(create.status, 0) << create.err;
    const ToolRun add
        = run(cli, {QStringLiteral("add"), archive, QStringLiteral("APPLNAME=.txt"), QStringLiteral("NAME=Müller")});
    ASSERT_EQ(add.status, 0) << add.err;

    const ToolRun info = run(cli, {QStringLiteral("info"), QStringLiteral("--page"), QStringLiteral("general")});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_TRUE(info.out.contains(usr(QStringLiteral("share/doxarel/")) + '\n')) << info.out;
    EXPECT_TRUE(info.out.contains(usr(QStringLiteral("bin/doxarel")) + '\n')) << info.out;
    for (const char* written : {"tmp", "stopword.lst", "Error.log"})
        EXPECT_FALSE(QFileInfo::exists(usr(QStringLiteral("share/doxarel/") + QLatin1String(written))))
            << written << ": the package's folder stays as it is";

    // The archive as the sqlite3 shell sees it with the installed extension.
    if (!have("sqlite3"))
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    const ToolRun shell = run(QStringLiteral("sqlite3"),
        {QStringLiteral("-cmd"), QStringLiteral(".load ") + extension(), archive,
            QStringLiteral("SELECT NAME FROM DOCUMENT WHERE NAME = 'müller'")});
    EXPECT_EQ(shell.status, 0) << shell.err;
    EXPECT_EQ(shell.out, QStringLiteral("Müller"));
}

// The manual pages, German and English, render without a warning and name every command; the shell
// completion offers the commands, a command's options and the fields of the archive, asking the
// installed program.
TEST_F(InstallTest, InstallsManualPagesAndShellCompletion)
{
    const QString cli = usr(QStringLiteral("bin/doxarel-cli"));
    const struct
    {
        const char* folder;
        const char* section; // a heading in the language of the page
    } languages[] = {{"man1", "BESCHREIBUNG"}, {"en/man1", "DESCRIPTION"}};
    for (const auto& language : languages)
        for (const char* page : {"doxarel", "doxarel-cli"}) {
            const QString file
                = usr(QStringLiteral("share/man/%1/%2.1.gz").arg(QLatin1String(language.folder), QLatin1String(page)));
            ASSERT_TRUE(QFileInfo(file).isFile()) << file;
            if (!have("man"))
                continue;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200"));
            environment.insert(QStringLiteral("MAN_KEEP_FORMATTING"), QString());
            const ToolRun man
                = run(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), file}, environment);
            EXPECT_EQ(man.status, 0) << man.err;
            EXPECT_EQ(man.err, QString()) << page;
            EXPECT_TRUE(man.out.contains(QStringLiteral("\n") + QLatin1String(language.section) + QLatin1Char('\n')))
                << file << man.out;
            if (QLatin1String(page) == QLatin1String("doxarel-cli"))
                for (const QString& command :
                    run(cli, {QStringLiteral("__complete"), QStringLiteral("commands")}).out.split(QLatin1Char('\n')))
                    EXPECT_TRUE(man.out.contains(QStringLiteral("\n       ") + command + QLatin1Char(' '))) << command;
        }
    const QString bash = usr(QStringLiteral("share/bash-completion/completions/doxarel-cli"));
    ASSERT_TRUE(QFileInfo(bash).isFile());
    EXPECT_TRUE(QFileInfo(usr(QStringLiteral("share/zsh/vendor-completions/_doxarel-cli"))).isFile());
    if (!have("bash"))
        GTEST_SKIP() << "bash is not installed";
    // The completion of a command line as bash asks for it: the words, the one being completed.
    auto complete = [&](const QStringList& words) {
        const QString script = QStringLiteral("source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _doxarel_cli; "
                                              "printf '%s\\n' \"${COMPREPLY[@]}\"")
                                   .arg(bash, QStringLiteral("'%1'").arg(words.join(QStringLiteral("' '"))))
                                   .arg(words.size() - 1);
        return run(QStringLiteral("bash"), {QStringLiteral("-c"), script}).out.split(QLatin1Char('\n'));
    };
    const QString archive = TestEnv::home() + QStringLiteral("Archiv.dva");
    ASSERT_EQ(run(cli, {QStringLiteral("create"), archive}).status, 0);
    EXPECT_EQ(complete({cli, QStringLiteral("imp")}), (QStringList{"import", "import-records"}));
    EXPECT_EQ(
        complete({cli, QStringLiteral("list"), archive, QStringLiteral("--f")}), (QStringList{"--fields", "--format"}));
    EXPECT_EQ(complete({cli, QStringLiteral("list"), archive, QStringLiteral("--format"), QString()}),
        (QStringList{"tsv", "csv", "json"}));
    EXPECT_EQ(complete({cli, QStringLiteral("list"), archive, QStringLiteral("--fields"), QStringLiteral("DOCID,NA")}),
        QStringList{"DOCID,NAME"});
    EXPECT_EQ(complete({cli, QStringLiteral("add"), archive, QStringLiteral("PROJ")}), QStringList{"PROJECT="});
    EXPECT_TRUE(complete({cli, QStringLiteral("config"), QStringLiteral("get"), QString()}).contains("Language"));
}
