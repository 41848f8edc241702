/*
 * Round-trips ProgramSettings through registry hives kept as files in a settings folder under the
 * test home. Each load, save and writeMachine opens its own RegistryHives on that folder, so each
 * read sees only what an earlier step left there. load starts from a common files path under the
 * home, requires LoadSettings to succeed, and gathers its log lines in logged; writeMachine puts a
 * single value into the machine hive's settings key to set up a case.
 */
#include "settings/ProgramSettings.h"
#include "TestEnvironment.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "settings/RegistryKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
class ProgramSettingsTest : public testing::Test
{
protected:
    QString folder() const { return TestEnv::home() + QStringLiteral("settings/"); }

    ProgramSettings load()
    {
        RegistryHives hives(folder());
        ProgramSettings settings;
        settings.Cfg.CommonFilesPath = TestEnv::home() + QStringLiteral("common/");
        // The lambda collects each log line in logged, which later tests search for messages and
        // moved files.
        EXPECT_TRUE(settings.LoadSettings(hives, dialogs, [this](const QString& text) { logged << text; }));
        return settings;
    }

    void save(ProgramSettings& settings, bool withWindow = true, bool normal = true)
    {
        RegistryHives hives(folder());
        EXPECT_TRUE(settings.SaveSettings(hives, withWindow, normal));
    }

    void writeMachine(const char* name, const QString& value)
    {
        RegistryHives hives(folder());
        hives.machine().writeString(RegistryKeys::kSettings, QLatin1String(name), value);
        ASSERT_TRUE(hives.flush());
    }

    ScriptedDialogs dialogs;
    QStringList logged;
};
} // namespace

TEST_F(ProgramSettingsTest, TheFirstRunEndsWithTheFirstSaveAndCanBeForced)
{
    ProgramSettings first = load();
    EXPECT_TRUE(first.FirstRun);
    EXPECT_FALSE(first.UserKeyExisted);
    // The first save ends the first run: later loads see the user key and clear FirstRun.
    save(first);
    EXPECT_FALSE(load().FirstRun);
    EXPECT_TRUE(load().UserKeyExisted);
    for (const char* marker : {"FirstRun", "firstrun", "FIRSTRUN"}) {
        // An Initialize value of FirstRun in the machine hive forces a first run again, in any
        // letter case.
        writeMachine("Initialize", QLatin1String(marker));
        EXPECT_TRUE(load().FirstRun) << marker;
    }
    RegistryHives hives(folder());
    EXPECT_EQ(hives.machine().readString(RegistryKeys::kSettings, QStringLiteral("Version"), QString()),
        QStringLiteral(DOXAREL_VERSION));
}

TEST_F(ProgramSettingsTest, SavedValuesReadBackUnchanged)
{
    ProgramSettings s = load();
    s.UserCfg = {false, QStringLiteral("/daten/Büro.dva")};
    s.FormLayoutCfg.MenuStyle = 1;
    s.FormLayoutCfg.MenuAutoGray = true;
    s.FormLayoutCfg.FormFont = QStringLiteral("DejaVu Sans,10,B,0,clBlack,0");
    s.FormLayoutCfg.LayoutFile = QStringLiteral("/daten/mein.lay");
    s.ApplCfg = {false, QStringLiteral("/usr/bin/vorschau"), QStringLiteral("/usr/bin/oeffne")};
    s.Cfg.DocDataBase = QStringLiteral("/daten/Archiv.dva");
    s.Cfg.DropDownCount = 12;
    s.Cfg.FtiCreateMode = 1;
    s.Cfg.FtiIgnoreDigits = false;
    s.Cfg.FtiIgnoreLength = 4;
    s.Cfg.FtiMaxFileSize = 0;
    s.Cfg.PrjPreselect = true;
    s.FtiFileTypes = QStringLiteral(".pdf.txt.");
    s.WindowCfg = {20, 30, 1000, 800, QStringLiteral("English"), QStringLiteral("a.dva,b.dva"), 200, false, 150, false};
    save(s);

    ProgramSettings r = load();
    EXPECT_EQ(r.UserCfg.OpenLastDB, false);
    EXPECT_EQ(r.UserCfg.LastOpenedDocDB, QStringLiteral("/daten/Büro.dva"));
    EXPECT_EQ(r.FormLayoutCfg.MenuStyle, 1);
    EXPECT_TRUE(r.FormLayoutCfg.MenuAutoGray);
    EXPECT_EQ(r.FormLayoutCfg.FormFont, s.FormLayoutCfg.FormFont);
    EXPECT_EQ(r.FormLayoutCfg.LayoutFile, s.FormLayoutCfg.LayoutFile);
    EXPECT_EQ(r.ApplCfg.ApplMaximize, false);
    EXPECT_EQ(r.ApplCfg.PreviewExe, s.ApplCfg.PreviewExe);
    EXPECT_EQ(r.ApplCfg.OpenWithExe, QString()); // read only, never written
    EXPECT_EQ(r.Cfg.DocDataBase, s.Cfg.DocDataBase);
    EXPECT_EQ(r.Cfg.DropDownCount, 12);
    EXPECT_EQ(r.Cfg.FtiCreateMode, 1);
    EXPECT_FALSE(r.Cfg.FtiIgnoreDigits);
    EXPECT_EQ(r.Cfg.FtiIgnoreLength, 4);
    EXPECT_EQ(r.Cfg.FtiMaxFileSize, 0);
    EXPECT_TRUE(r.Cfg.PrjPreselect);
    EXPECT_EQ(r.FtiFileTypes, QStringLiteral(".pdf.txt."));
    EXPECT_EQ(r.WindowCfg.FormLeft, 20);
    EXPECT_EQ(r.WindowCfg.FormHeight, 800);
    EXPECT_EQ(r.WindowCfg.Language, QStringLiteral("English"));
    EXPECT_EQ(r.WindowCfg.LastOpenedDBs, QStringLiteral("a.dva,b.dva"));
    EXPECT_EQ(r.WindowCfg.PanelSearchHeight, 200);
    EXPECT_FALSE(r.WindowCfg.PanelProjectNavVisible);
    EXPECT_EQ(r.WindowCfg.PanelProjectNavWidth, 150);
    EXPECT_FALSE(r.WindowCfg.LockSearch);
    EXPECT_EQ(r.CurrentArchivePath, s.Cfg.DocDataBase); // OpenLastDB is off
}

TEST_F(ProgramSettingsTest, AMaximisedWindowKeepsTheStoredBounds)
{
    ProgramSettings s = load();
    s.WindowCfg.FormWidth = 1000;
    s.WindowCfg.Language = QStringLiteral("Deutsch");
    save(s);
    s.WindowCfg.FormWidth = 1920;
    s.WindowCfg.Language = QStringLiteral("English");
    s.WindowCfg.PanelProjectNavWidth = 333;
    // Saving with normal false skips the window bounds and Language, so the width stays 1000 and
    // the language stays Deutsch, while the panel width 333 is still written.
    save(s, true, false);
    const ProgramSettings r = load();
    EXPECT_EQ(r.WindowCfg.FormWidth, 1000);
    EXPECT_EQ(r.WindowCfg.Language, QStringLiteral("Deutsch"));
    EXPECT_EQ(r.WindowCfg.PanelProjectNavWidth, 333);
}

TEST_F(ProgramSettingsTest, FileTypesGetTheirOuterPoints)
{
    // Dots are added at both ends only where they are missing; an empty string stays empty.
    EXPECT_EQ(ProgramSettings::normalisedFileTypes(QStringLiteral("doc.pdf")), QStringLiteral(".doc.pdf."));
    EXPECT_EQ(ProgramSettings::normalisedFileTypes(QStringLiteral(".doc.")), QStringLiteral(".doc."));
    EXPECT_EQ(ProgramSettings::normalisedFileTypes(QString()), QString());
    ProgramSettings s = load();
    s.FtiFileTypes = QStringLiteral("doc.pdf");
    save(s);
    EXPECT_EQ(load().FtiFileTypes, QStringLiteral(".doc.pdf."));
}

TEST_F(ProgramSettingsTest, TheCurrentArchiveFallsBackToTheStandardArchive)
{
    const QString standard = TestEnv::writeFile(QStringLiteral("Standard.dva"), "x");
    const QString last = TestEnv::writeFile(QStringLiteral("Letztes.dva"), "x");
    ProgramSettings s = load();
    s.Cfg.DocDataBase = standard;
    s.UserCfg.LastOpenedDocDB = last;
    save(s);
    // The last opened archive is used while its file exists.
    EXPECT_EQ(load().CurrentArchivePath, last);
    QFile::remove(last);
    // Once that file is gone, the standard archive DocDataBase is used.
    EXPECT_EQ(load().CurrentArchivePath, standard);

    const QString tables = TestEnv::makeFolder(QStringLiteral("Tabellen"));
    EXPECT_FALSE(ProgramSettings::ArchiveExists(tables));
    TestEnv::writeFile(QStringLiteral("Tabellen/DOCUMENT.db"), "x");
    // A folder counts as an archive only when it holds DOCUMENT.db, and an empty path never does.
    EXPECT_TRUE(ProgramSettings::ArchiveExists(tables));
    EXPECT_FALSE(ProgramSettings::ArchiveExists(QString()));
}

TEST_F(ProgramSettingsTest, GarbageValuesGiveDefaultsAndATildeIsRepaired)
{
    TestEnv::writeFile(QStringLiteral("settings/machine.ini"),
        "[SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings]\nInitialize=FirstRun\nFtiCreateMode=zwei\n"
        "ShowIcon=vielleicht\nDropDownCount=99999999999\nDocDataBase=~/Archiv.dva\n");
    const ProgramSettings s = load();
    EXPECT_EQ(s.Cfg.FtiCreateMode, 2);
    EXPECT_TRUE(s.Cfg.ShowIcon);
    // Values that cannot be read fall back: "zwei" gives 2, "vielleicht" gives true, and an
    // overflowing count gives 8.
    EXPECT_EQ(s.Cfg.DropDownCount, 8);
    EXPECT_EQ(s.Cfg.DocDataBase, QDir::homePath() + QStringLiteral("/Archiv.dva"));
    RegistryHives hives(folder());
    // The path with the tilde expanded to the home folder is written back to the machine hive.
    EXPECT_EQ(hives.machine().readString(RegistryKeys::kSettings, QStringLiteral("DocDataBase"), QString()),
        s.Cfg.DocDataBase);
}

TEST_F(ProgramSettingsTest, TheAdministrationFile)
{
    writeMachine("CommonFilesPath", TestEnv::home() + QStringLiteral("common"));
    const QString admin = TestEnv::home() + QStringLiteral("common/admin.ini");
    TestEnv::writeFile(admin,
        "[DataBase]\nQuoteChar=`'\nMultiUserAccess=0\n[FullTextIndex]\nOleToTxt=false\n"
        "[Document]\nBrowserWindowTitle=Firefox\n[eMail]\nSaveFormat=2\nSaveFormatEx=.eml\n");
    ProgramSettings s = load();
    // Only the first character of "`'" is taken as the quote character.
    EXPECT_EQ(s.QuoteChar, QLatin1Char('`'));
    EXPECT_EQ(s.Cfg.CommonFilesPath, TestEnv::home() + QStringLiteral("common/"));
    EXPECT_FALSE(s.Cfg.MultiUserAccess);
    EXPECT_FALSE(s.Cfg.OleToTxt);
    EXPECT_TRUE(s.Cfg.UpdateOnActivate);
    EXPECT_EQ(s.BrowserWindowTitle, QStringLiteral("Firefox"));
    // Keys missing from admin.ini keep their defaults, such as UpdateOnActivate and "Edit".
    EXPECT_EQ(s.BrowserEditClass, QStringLiteral("Edit"));
    EXPECT_EQ(s.Cfg.SaveFormat, 2);
    EXPECT_EQ(s.Cfg.SaveFormatEx, QStringLiteral(".eml"));
    EXPECT_TRUE(dialogs.asked().isEmpty());

    TestEnv::writeFile(admin, "[DataBase]\nQuoteChar=\n");
    s = load();
    // An empty QuoteChar falls back to the apostrophe and produces exactly one message, which is
    // both shown with a help topic and logged.
    EXPECT_EQ(s.QuoteChar, QLatin1Char('\''));
    const QString message = QStringLiteral("Fehlerhafte Angabe für \"[Database]: QuoteChar\" in admin.ini");
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked()[0].text, message);
    EXPECT_EQ(dialogs.asked()[0].helpTopic, 1984);
    EXPECT_TRUE(logged.contains(message));
}

// An account whose data folder does not exist yet: an earlier version put the common files into the documents
// folder. The first start settles on the data folder, takes those files over and keeps the choice, so that
// later starts find the same files whatever folders appear meanwhile.
TEST_F(ProgramSettingsTest, TheCommonFilesFolderIsDecidedOnceAndTakesOverAnEarlierFolder)
{
    const QString dataHome = TestEnv::home() + QStringLiteral(".local/share/");
    const QString expected = dataHome + RegistryKeys::kProductTitle + QLatin1Char('/');
    const QString earlier = TestEnv::home() + QStringLiteral("Dokumente/") + RegistryKeys::kProductTitle + '/';
    // The data folder is removed so the load has to create it.
    QDir(dataHome).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(earlier));
    for (const char* name : {"appl.ini", "users.itm"}) {
        QFile file(earlier + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Applications]\n");
    }

    const ProgramSettings first = load();
    EXPECT_EQ(first.Cfg.CommonFilesPath, expected);
    EXPECT_TRUE(QFileInfo::exists(expected + QStringLiteral("appl.ini")));
    EXPECT_TRUE(QFileInfo::exists(expected + QStringLiteral("users.itm")));
    EXPECT_FALSE(QFileInfo::exists(earlier + QStringLiteral("appl.ini")));
    // Each moved file is named in the log.
    EXPECT_TRUE(logged.join('\n').contains(QStringLiteral("appl.ini"))) << logged.join('\n').toStdString();

    // A file of the earlier folder that the chosen one already has stays where it is.
    QFile again(earlier + QStringLiteral("appl.ini"));
    ASSERT_TRUE(again.open(QIODevice::WriteOnly));
    again.close();
    EXPECT_EQ(load().Cfg.CommonFilesPath, expected);
    EXPECT_TRUE(QFileInfo::exists(earlier + QStringLiteral("appl.ini")));
    RegistryHives hives(folder());
    EXPECT_EQ(
        hives.machine().readString(RegistryKeys::kSettings, QStringLiteral("CommonFilesPath"), QString()), expected);
}

TEST_F(ProgramSettingsTest, AStoredCommonFilesFolderIsKeptAndMadeWhenMissing)
{
    const QString chosen = TestEnv::home() + QStringLiteral("gemeinsam/");
    writeMachine("CommonFilesPath", chosen);
    // A stored folder is used unchanged, and created when it does not exist.
    EXPECT_EQ(load().Cfg.CommonFilesPath, chosen);
    EXPECT_TRUE(QFileInfo(chosen).isDir());
}
