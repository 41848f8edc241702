/*
 * Checks how the program's translation files in a folder become the language choices and codes,
 * and that installed translators switch the application's texts and are removed together with
 * their object.
 */
#include "settings/ProgramLanguage.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>

namespace {
// Makes the translations folder under the test home and puts a one-byte file there for each name;
// the tests depend only on the names.
QString folderWith(const QStringList& files)
{
    const QString folder = TestEnv::makeFolder(QStringLiteral("program/translations"));
    for (const QString& file : files)
        TestEnv::writeFile(QStringLiteral("program/translations/") + file, QByteArray("x"));
    return folder;
}
} // namespace

TEST(ProgramLanguageTest, LanguagesComeFromTheTranslationFiles)
{
    EXPECT_EQ(ProgramLanguage::translationsFolder(QStringLiteral("/opt/doxarel")),
        QStringLiteral("/opt/doxarel/translations"));
    // Only the program's own files count; German is built in and comes first.
    const QString folder = folderWith({"doxarel_en.qm", "qtbase_fr.qm", "doxarel_en.ts", "doxarel_.qm"});
    // Of the four names only the .qm file with the program's prefix and a non-empty code counts;
    // other prefixes, .ts files and an empty code are skipped.
    EXPECT_EQ(ProgramLanguage::availableCodes(folder), QStringList({"de", "en"}));
    EXPECT_EQ(ProgramLanguage::choices(folder), QStringList({"[automatisch]", "Deutsch", "English"}));
    // A missing folder still gives the automatic choice and German.
    EXPECT_EQ(ProgramLanguage::choices(TestEnv::home() + QStringLiteral("missing")),
        QStringList({"[automatisch]", "Deutsch"}));
}

TEST(ProgramLanguageTest, ChoiceGivesTheLanguageCode)
{
    const QString withEnglish = folderWith({"doxarel_en.qm"});
    const QString germanOnly = TestEnv::makeFolder(QStringLiteral("german-only"));
    struct Case
    {
        QString choice;
        QString folder;
        QLocale desktop;
        QString code;
    };
    const Case cases[] = {
        {"English", withEnglish, QLocale(QLocale::German, QLocale::Germany), "en"},
        {"english", withEnglish, QLocale(QLocale::German, QLocale::Germany), "en"},
        {"Deutsch", withEnglish, QLocale(QLocale::English, QLocale::UnitedStates), "de"},
        {"[automatisch]", withEnglish, QLocale(QLocale::English, QLocale::UnitedKingdom), "en"},
        {"[automatisch]", withEnglish, QLocale(QLocale::German, QLocale::Austria), "de"},
        // A desktop language without a translation, and a choice whose file is gone: German.
        {"[automatisch]", withEnglish, QLocale(QLocale::French, QLocale::France), "de"},
        {"English", germanOnly, QLocale(QLocale::English, QLocale::UnitedStates), "de"},
        {"Klingonisch", withEnglish, QLocale(QLocale::French, QLocale::France), "de"},
    };
    // Choices are matched without case, "[automatisch]" follows the desktop language when a
    // translation exists, and a missing translation or an unknown choice gives "de".
    for (const Case& c : cases)
        EXPECT_EQ(ProgramLanguage::codeOfChoice(c.choice, c.folder, c.desktop), c.code)
            << c.choice.toStdString() << " / " << c.desktop.name().toStdString();
}

TEST(ProgramLanguageTest, TranslatorsFollowTheLanguageAndGoWithTheirObject)
{
    const QString folder = ProgramLanguage::translationsFolder(TestEnv::programFolder());
    auto cancel = [] { return QCoreApplication::translate("QtDialogs", "Abbrechen"); };
    {
        ProgramLanguage::Translators translators;
        EXPECT_TRUE(translators.install(*QCoreApplication::instance(), QStringLiteral("en"), folder));
        EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
        // Switching to German drops the English texts.
        EXPECT_FALSE(translators.install(*QCoreApplication::instance(), QStringLiteral("de"), folder));
        EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));
        translators.install(*QCoreApplication::instance(), QStringLiteral("en"), folder);
    }
    // When translators is destroyed at the end of the block, its texts go with it and German comes
    // back.
    EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));
}
