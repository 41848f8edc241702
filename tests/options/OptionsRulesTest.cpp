/*
 * Tests the rules behind the options dialog without any window. They cover reading typed numbers
 * and type lists, applying edited values to ProgramSettings and TBarSettings with the flags Apply
 * returns, saving to the settings files, building the stop word list, and turning document types
 * into list marks. Each test builds its own ProgramSettings, or a TDModul over a copied program
 * folder, and checks the outcome by reading objects or files back.
 */
#include "options/OptionsRules.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "documents/ApplicationList.h"
#include "documents/RegApplList.h"
#include "fulltext/FtiWords.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "settings/ProgramSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings");

// Each case gives the typed ignore length and size and the values expected to be stored. "ab" and
// an empty text give 4 and 2, " 5 " is trimmed to 5, and "0" is taken as 0.
TEST(OptionsRulesTest, NumbersTypedAsTextFallBack)
{
    struct Case
    {
        const char* length;
        const char* size;
        int storedLength;
        int storedSize;
    } cases[] = {{"ab", "x", 4, 2}, {" 5 ", "0", 5, 0}, {"", "", 4, 2}, {"3", "12", 3, 12}};
    for (const Case& c : cases) {
        ProgramSettings settings;
        TBarSettings bars;
        // Values are read from fresh settings first, so only the fields set below differ from
        // them.
        TOptionsValues values = OptionsRules::ReadValues(settings, bars);
        values.FtiIgnoreLength = QString::fromUtf8(c.length);
        values.FtiMaxFileSize = QString::fromUtf8(c.size);
        values.DropDownCount = QStringLiteral("viele");
        const auto result = OptionsRules::Apply(settings, bars, values);
        EXPECT_EQ(settings.Cfg.FtiIgnoreLength, c.storedLength) << c.length;
        EXPECT_EQ(settings.Cfg.FtiMaxFileSize, c.storedSize) << c.size;
        // The defaults are 3 and 2: the index settings changed exactly when a stored value differs.
        EXPECT_EQ(result.indexSettingsChanged, c.storedLength != 3 || c.storedSize != 2) << c.length;
        EXPECT_EQ(settings.Cfg.DropDownCount, 8) << "a count that is no number keeps the old one";
    }
}

// Apply takes an archive path only when the file exists, and its result says which applied changes
// need a restart.
TEST(OptionsRulesTest, ApplyingTakesAnExistingArchiveOnlyAndKnowsWhatNeedsARestart)
{
    // The files only have to exist; their contents are not read.
    const QString archive = TestEnv::writeFile(QStringLiteral("B.dva"), "x");
    const QString picture = TestEnv::writeFile(QStringLiteral("menu.bmp"), "BM");
    ProgramSettings settings;
    settings.Cfg.DocDataBase = archive;
    settings.FormLayoutCfg.MenuBckgrndImage = picture;
    TBarSettings bars;
    TOptionsValues values = OptionsRules::ReadValues(settings, bars);
    // The lambda captures by reference, so each call applies the latest edits to values on top of
    // what earlier calls stored.
    auto apply = [&] { return OptionsRules::Apply(settings, bars, values); };

    EXPECT_FALSE(apply().restartNeeded) << "unchanged values need no restart";

    values.DocDataBase = TestEnv::home() + QStringLiteral("fehlt.dva");
    values.PreviewExe = QStringLiteral("/usr/bin/vorschau");
    auto result = apply();
    EXPECT_TRUE(result.archiveMissing);
    EXPECT_EQ(settings.Cfg.DocDataBase, archive) << "a missing archive is not taken";
    EXPECT_EQ(settings.ApplCfg.PreviewExe, QStringLiteral("/usr/bin/vorschau")) << "the other values are";

    values.DocDataBase = archive;
    // A menu picture that cannot be found is given up, and that alone needs a restart.
    values.MenuBckgrndImage = TestEnv::home() + QStringLiteral("fehlt.bmp");
    result = apply();
    EXPECT_FALSE(result.archiveMissing);
    EXPECT_TRUE(result.restartNeeded) << "the picture given up stays until the next start";

    // Clearing the system font box while one font text is empty keeps the system font, yet the
    // changed box still asks for a restart. Turning coloured symbols off sets MenuAutoGray.
    values.UseSystemFont = false;
    values.MenuFont = QStringLiteral("Arial,10,,0,clBlack,0");
    values.FormFont.clear();
    values.ColouredSymbols = false;
    values.MenuAnimation = 3;
    values.ShowTooltips = false;
    result = apply();
    EXPECT_TRUE(result.restartNeeded) << "the system font box changed";
    EXPECT_TRUE(settings.FormLayoutCfg.UseSystemFont) << "without both font texts the system font stays";
    EXPECT_TRUE(settings.FormLayoutCfg.MenuAutoGray);
    EXPECT_EQ(bars.MenuAnimations, 3);
    EXPECT_FALSE(bars.ShowHint);
}

// Each line is trimmed, blank lines are dropped, a missing leading dot is added and a trailing dot
// is not doubled. The joined list is wrapped in dots, and no lines give an empty text.
TEST(OptionsRulesTest, IndexFileTypesFromLines)
{
    struct Case
    {
        const char* lines;
        const char* types;
    } cases[] = {
        {".doc\n.pdf", ".doc.pdf."},
        {".pdf\ndoc", ".pdf.doc."}, // never ".pdfdoc."
        {"doc\npdf\n", ".doc.pdf."},
        {"  .txt  \n\n   \n.rtf.", ".txt.rtf."},
        {"", ""},
        {"\n \n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OptionsRules::FileTypesFromLines(QString::fromUtf8(c.lines)), QString::fromUtf8(c.types)) << c.lines;
    // FileTypeLines turns the list back into lines with no trailing newline. HasFileType ignores
    // case but matches whole entries only, so ".xpdf." does not contain ".pdf".
    EXPECT_EQ(OptionsRules::FileTypeLines(QStringLiteral(".doc.pdf.")), QStringLiteral(".doc\n.pdf"));
    EXPECT_EQ(OptionsRules::FileTypeLines(QString()), QString());
    EXPECT_TRUE(OptionsRules::HasFileType(QStringLiteral(".doc.PDF."), QStringLiteral(".pdf")));
    EXPECT_FALSE(OptionsRules::HasFileType(QStringLiteral(".doc.xpdf."), QStringLiteral(".pdf")));
}

// Settings files in a folder of the test home.
class OptionsSettingsFilesTest : public testing::Test
{
protected:
    QString folder = TestEnv::home() + QStringLiteral("settings/");
};

// An empty message means the save worked. The file types "doc.pdf" are stored as ".doc.pdf."; file
// types and size go to the machine file, OpenLastDB and the bars to the user file.
TEST_F(OptionsSettingsFilesTest, TheSettingsAreWrittenWithTheBars)
{
    RegistryHives hives(folder);
    ProgramSettings settings;
    settings.Cfg.FtiMaxFileSize = 7;
    settings.FtiFileTypes = QStringLiteral("doc.pdf");
    settings.UserCfg.OpenLastDB = false;
    TBarSettings bars;
    bars.MenuAnimations = 2;
    EXPECT_EQ(OptionsRules::SaveSettings(settings, hives, false, &bars), QString());
    RegistryHives again(folder);
    EXPECT_EQ(again.machine().readInteger(kKey, QStringLiteral("FtiMaxFileSize"), 0), 7);
    EXPECT_EQ(again.machine().readString(kKey, QStringLiteral("FtiFileTypes"), QString()), QStringLiteral(".doc.pdf."));
    EXPECT_FALSE(again.user().readBool(kKey, QStringLiteral("OpenLastDB"), true));
    TBarSettings read;
    read.Load(again.user());
    EXPECT_EQ(read.MenuAnimations, 2);
}

// Both files are written first, so the test can compare them byte for byte after the failed save.
TEST_F(OptionsSettingsFilesTest, AFolderThatTakesNoFilesGetsAMessageAndNothingIsWritten)
{
    {
        RegistryHives hives(folder);
        hives.machine().writeInteger(kKey, QStringLiteral("FtiMaxFileSize"), 2);
        hives.user().writeBool(kKey, QStringLiteral("OpenLastDB"), true);
        ASSERT_TRUE(hives.flush());
    }
    const QByteArray machineBefore = TestEnv::readFile(folder + QStringLiteral("machine.ini"));
    const QByteArray userBefore = TestEnv::readFile(folder + QStringLiteral("user.ini"));
    // The hives are opened before the folder is moved, so they hold the loaded values when the
    // save fails.
    RegistryHives hives(folder);
    // The folder's place is taken by a file: no file can be made in it (whoever runs the test).
    const QString moved = TestEnv::home() + QStringLiteral("moved/");
    ASSERT_TRUE(QDir().rename(folder, moved));
    ASSERT_TRUE(QFile(folder.chopped(1)).open(QIODevice::WriteOnly));
    ProgramSettings settings;
    settings.Cfg.FtiMaxFileSize = 9;
    settings.UserCfg.OpenLastDB = false;
    const QString message = OptionsRules::SaveSettings(settings, hives, false);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden")))
        << message.toStdString();
    // The message names the folder that could not be written.
    EXPECT_TRUE(message.contains(folder)) << message.toStdString();
    EXPECT_EQ(TestEnv::readFile(moved + QStringLiteral("machine.ini")), machineBefore);
    EXPECT_EQ(TestEnv::readFile(moved + QStringLiteral("user.ini")), userBefore);
    // With the third argument true, the same failure still gives a message.
    EXPECT_FALSE(OptionsRules::SaveSettings(settings, hives, true).isEmpty());
}

// A data module whose program folder the test may change, with an archive.
class OptionsArchiveTest : public testing::Test
{
protected:
    // CommonFilesPath is set by hand on the settings, beside the common folder given in the
    // environment.
    void SetUp() override
    {
        programFolder = TestEnv::makeFolder(QStringLiteral("program"));
        for (const char* name : {"Default.mdb", "Empty.mdb"})
            QFile::copy(TestEnv::programFolder() + QLatin1String(name), programFolder + QLatin1String(name));
        dm = std::make_unique<TDModul>(TDModul::Environment{programFolder, TestEnv::home() + QStringLiteral("common/"),
            QStringLiteral("anna"), QStringLiteral("PC1"), &dialogs});
        dm->Settings.Cfg.CommonFilesPath = TestEnv::home() + QStringLiteral("common/");
    }
    // Creates and opens the archive, then adds one document of type ".txt", so that type has
    // documents and ".html" has none.
    void openArchive()
    {
        const QString archive = TestEnv::home() + QStringLiteral("A.dva");
        ArchiveSchema(*dm).CreateArchive(archive);
        dm->CurrentArchive.setPath(archive);
        dm->OpenArchive();
        dm->AdoConnectDoc.execute(
            QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (1, '.txt', 'Brief')"));
    }

    QString programFolder;
    ScriptedDialogs dialogs;
    std::unique_ptr<TDModul> dm;
};

// Expected: lowercase and sorted; "ab" is dropped as too short and "x1y" for its digit, "dass"
// loses its blanks, and the 40-letter word is cut to 30.
TEST_F(OptionsArchiveTest, TheStopWordListIsMadeFromItsSourceInEitherEncoding)
{
    // "Über", "ABER", a short word, a word with a digit, blanks and a long word, in Windows-1252.
    QByteArray source = "\xDC"
                        "ber\r\nABER\r\nab\r\nx1y\r\n   dass   \r\n"
        + QByteArray(40, 'w') + "\r\n";
    TestEnv::writeFile(QStringLiteral("program/stopword.txt"), source);
    EXPECT_EQ(OptionsRules::StopWordSource(*dm), programFolder + QStringLiteral("stopword.txt"));
    TFtiWords words(*dm);
    ASSERT_TRUE(OptionsRules::RebuildStopWords(*dm, words));
    EXPECT_EQ(QString::fromUtf8(TestEnv::readFile(programFolder + QStringLiteral("stopword.lst"))),
        QStringLiteral("aber\ndass\nueber\n") + QString(30, QLatin1Char('w')) + QLatin1Char('\n'));
    EXPECT_TRUE(words.IsStopWord(QStringLiteral("ueber"))) << "the index reads the new list";
}

TEST_F(OptionsArchiveTest, ALargeStopWordSourceIsMadeIntoItsList)
{
    // About 10 MB: a million words of letters, every second one too short.
    auto letters = [](int number) -> QByteArray {
        QByteArray word = "wort";
        for (; number > 0; number /= 26)
            word += char('a' + number % 26);
        return word;
    };
    QByteArray source;
    source.reserve(11 * 1024 * 1024);
    // Odd lines are "ab", which is too short and dropped. Even lines are all different, so exactly
    // 500000 stop words must remain.
    for (int i = 0; i < 1000000; ++i)
        source += (i % 2 ? QByteArray("ab") : letters(i) + QByteArray(2, 'x')) + "\n";
    ASSERT_GT(source.size(), 5 * 1024 * 1024);
    TestEnv::writeFile(QStringLiteral("program/stopword.txt"), source);
    TFtiWords words(*dm);
    ASSERT_TRUE(OptionsRules::RebuildStopWords(*dm, words));
    EXPECT_EQ(words.StopWords().size(), 500000);
    EXPECT_TRUE(words.IsStopWord(QStringLiteral("wortcxx")));
}

TEST_F(OptionsArchiveTest, DocumentTypesFollowTheMarks)
{
    openArchive();
    TDravonelApplicationList types(dm->Settings);
    types.Load();
    types.Add(QStringLiteral(".txt"), QStringLiteral("Text"), QString(), QString());
    types.Add(QStringLiteral(".html"), QStringLiteral("HTML"), QString(), QString());
    TRegApplicationList catalogue;
    catalogue.setIgnoreDuplicates(false);
    // The always-listed extensions are the types' own plus ".pdf"; duplicates are kept so each
    // extension gets its row.
    catalogue.IncludeExtensions = OptionsRules::AlwaysListedExtensions(types);
    EXPECT_EQ(catalogue.IncludeExtensions, (QStringList{".txt", ".html", ".pdf"}));
    catalogue.Refresh();
    const int txt = catalogue.IndexOfExtension(QStringLiteral(".txt"));
    const int html = catalogue.IndexOfExtension(QStringLiteral(".html"));
    const int pdf = catalogue.IndexOfExtension(QStringLiteral(".pdf"));
    ASSERT_GE(txt, 0);
    ASSERT_GE(html, 0);
    ASSERT_GE(pdf, 0);
    QStringList logged;
    // ".unbekannt" is added after the catalogue was filled, so it has no row and is logged instead
    // of marked.
    types.Add(QStringLiteral(".unbekannt"), QStringLiteral("?"), QString(), QString());
    QList<bool> marks = OptionsRules::Marks(types, catalogue, [&](const QString& line) { logged << line; });
    EXPECT_TRUE(marks.at(txt));
    EXPECT_TRUE(marks.at(html));
    EXPECT_FALSE(marks.at(pdf));
    EXPECT_EQ(logged, QStringList{QStringLiteral("Für den Dateityp \".unbekannt\" ist keine Anwendung registriert.")});

    // The type check ignores case: ".TXT" finds the ".txt" document.
    EXPECT_TRUE(OptionsRules::TypeHasDocuments(*dm, QStringLiteral(".TXT")));
    EXPECT_FALSE(OptionsRules::TypeHasDocuments(*dm, QStringLiteral(".html")));
    marks[html] = false;
    marks[pdf] = true;
    // Applying the changed marks adds ".pdf", removes ".html" and keeps ".txt", and writes the
    // result to the types' ini file.
    OptionsRules::ApplyMarks(types, catalogue, marks);
    EXPECT_TRUE(types.Exists(QStringLiteral(".pdf")));
    EXPECT_FALSE(types.Exists(QStringLiteral(".html")));
    EXPECT_TRUE(types.Exists(QStringLiteral(".txt")));
    IniFile ini(types.IniFileName());
    ASSERT_TRUE(ini.load());
    EXPECT_TRUE(ini.hasKey(QStringLiteral("Name"), QStringLiteral(".pdf")));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Name"), QStringLiteral(".html")));
}

} // namespace
