/*
 * Tests RunFirstRunSetup on a first start. It should make, open and fill the default archive in
 * the common files folder, store the archive path, register the common document types, remove
 * stored component layouts, and write a desktop entry for the program. The fixture writes machine
 * and user settings into RegistryHives under a settings folder and flushes them. It then builds a
 * ProgramCore over those settings with ScriptedDialogs, so any question is recorded and not shown,
 * and loads the settings. The second test blocks the archive folder with a file and checks that
 * only the archive step fails and is reported, while the rest of the setup still happens.
 */
#include "programcore/FirstRunSetup.h"
#include "TestEnvironment.h"
#include "archive/DataMod.h"
#include "documents/ApplicationList.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/db/SqlConnection.h"
#include "programcore/ProgramCore.h"
#include "settings/RegistryKeys.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

namespace {
// The machine key where the fixture stores the common files path and the first-run flag, and where
// the stored archive path is read back.
const QString kSettingsKey = QStringLiteral("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings");

// A first start: the common files folder in the home, a bar layout stored by an earlier window.
class FirstRunSetupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Ends in a slash, because archive() appends the relative path directly.
        common = TestEnv::home() + QStringLiteral("common/");
        RegistryHives hives(settingsFolder());
        hives.machine().writeString(kSettingsKey, QStringLiteral("CommonFilesPath"), common);
        // Together with CommonFilesPath, this value is what makes loadSettings report a first
        // start, as asserted below.
        hives.machine().writeString(kSettingsKey, QStringLiteral("Initialize"), QStringLiteral("FirstRun"));
        // A stored main-menu state under the component settings. expectTypesAndDesktopSetUp checks
        // that the setup removes it.
        hives.user().writeString(RegistryKeys::kComponentSettings + QStringLiteral("FormMain.MainMenu"),
            QStringLiteral("State"), QStringLiteral("AAAA"));
        // Flushed to disk before ProgramCore is made, so that loadSettings reads these values.
        ASSERT_TRUE(hives.flush());
        // The last two arguments are the user and computer name the core runs under.
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), settingsFolder(), dialogs, QStringLiteral("anna"), QStringLiteral("PC1"));
        core->loadSettings();
        ASSERT_TRUE(core->dm().Settings.FirstRun);
        // A small shell script whose path is passed to RunFirstRunSetup; the desktop entry's Exec
        // line must name it.
        program = TestEnv::writeFile(QStringLiteral("bin/doxarel"), "#!/bin/sh\n");
    }

    QString settingsFolder() const { return TestEnv::home() + QStringLiteral("settings/"); }
    QString archive() const { return common + QStringLiteral("Archive/Archiv.dva"); }

    // The common document types are known, the stored layouts are gone and the archive file type
    // belongs to the program.
    void expectTypesAndDesktopSetUp()
    {
        for (const char* extension : {".doc", ".xls", ".pdf", ".txt", ".bmp", ".jpg"})
            EXPECT_TRUE(core->applications().Exists(QLatin1String(extension))) << extension;
        EXPECT_FALSE(core->settings().user().keyExists(RegistryKeys::kComponentSettings));
        // Fresh hives read from disk, so this shows the removal was written out and not just made
        // in memory.
        EXPECT_FALSE(RegistryHives(settingsFolder()).user().keyExists(RegistryKeys::kComponentSettings));
        // The desktop entry is only checked when xdg-mime is on the PATH.
        if (!QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()) {
            const QByteArray entry = TestEnv::readFile(
                TestEnv::home() + QStringLiteral(".local/share/applications/doxarel-dravoneldb.desktop"));
            // The Exec line must hold the program path followed by " %f" and a newline.
            EXPECT_TRUE(entry.contains(("Exec=" + program + " %f\n").toUtf8())) << entry.toStdString();
        }
    }

    QString common;
    QString program;
    ScriptedDialogs dialogs;
    // Declared after dialogs, so the core is destroyed before the dialogs object it was given.
    std::unique_ptr<ProgramCore> core;
};
} // namespace

TEST_F(FirstRunSetupTest, MakesOpensAndFillsTheDefaultArchive)
{
    int shown = 0;
    FirstRunHooks hooks;
    // Counts the calls and checks that the archive is already open at the moment the samples are
    // reported as inserted.
    hooks.samplesInserted = [&] {
        ++shown;
        EXPECT_TRUE(core->dm().isArchiveOpen());
    };
    RunFirstRunSetup(*core, program, hooks);

    // No question at all may be asked; the recorded messages are printed if one was.
    EXPECT_TRUE(dialogs.asked().isEmpty()) << dialogs.messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(core->dm().isArchiveOpen());
    EXPECT_EQ(core->dm().CurrentArchive.FullPath, archive());
    EXPECT_EQ(core->dm().Settings.Cfg.DocDataBase, archive());
    EXPECT_EQ(core->dm().Settings.CurrentArchivePath, archive());
    // The archive of the settings is stored at once.
    EXPECT_EQ(RegistryHives(settingsFolder()).machine().readString(kSettingsKey, QStringLiteral("DocDataBase"), {}),
        archive());
    // The samples hook runs exactly once.
    EXPECT_EQ(shown, 1);
    // A separate connection reads the file itself, so the count shows rows actually written to the
    // archive.
    SqlConnection db;
    db.open(archive());
    EXPECT_GE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT")).toInt(), 4);
    expectTypesAndDesktopSetUp();
}

TEST_F(FirstRunSetupTest, AnArchiveThatCannotBeMadeIsReportedAndTheRestIsSetUpAllTheSame)
{
    // The archive folder's place is taken by a file.
    TestEnv::writeFile(QStringLiteral("common/Archive"), "kein Ordner");
    QStringList opened;
    FirstRunHooks hooks;
    // Records every path the setup asks to open; none may be asked for when the archive could not
    // be made.
    hooks.openArchive = [&](const QString& path) { opened << path; };
    // Fails the test if the setup reports samples without an archive.
    hooks.samplesInserted = [&] { ADD_FAILURE() << "no archive, no samples"; };
    RunFirstRunSetup(*core, program, hooks);

    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().front().kind, Dialogs::Kind::Error);
    // The error text begins with the German creation-failure message, followed by a carriage
    // return.
    EXPECT_TRUE(dialogs.messages().front().startsWith(QStringLiteral("Datenbank konnte nicht erstellt werden.:\r")))
        << dialogs.messages().front().toStdString();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(core->dm().isArchiveOpen());
    EXPECT_FALSE(QFileInfo::exists(archive()));
    // The intended archive path is still kept as the current one, although nothing was made or
    // opened.
    EXPECT_EQ(core->dm().Settings.CurrentArchivePath, archive());
    // Document types, layout removal and the desktop entry are set up just as on success.
    expectTypesAndDesktopSetUp();
}
