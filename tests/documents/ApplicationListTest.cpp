/*
 * Tests the list of document types: four built-in types plus user types kept in appl.ini in the
 * common files folder. Each type has a key, caption, icon source, program path and an index into a
 * shared image list. A list reads the file when made, and saves its user types after every change
 * or once at the end of a setUpdating batch. Each change also refreshes attached clients such as a
 * grid column. The tests cover key lookups that ignore case, adding and deleting with renumbered
 * images, Windows-1252 files, save errors, SQL conditions on captions and types taken from the
 * desktop.
 */
#include "DocumentsFixture.h"

#include "documents/ApplicationList.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "settings/ProgramSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

namespace {
class ApplicationListTest : public testing::Test
{
protected:
    // The common files folder, where appl.ini lives, points into the test home. A small file is
    // written at the program path the list is given; a loaded type with no Icon entry takes that
    // path as its icon source.
    void SetUp() override
    {
        settings.Cfg.CommonFilesPath = TestEnv::home() + "common/";
        programPath = TestEnv::writeFile("program/doxarel",
            "\x7F"
            "ELF");
    }
    // Each call makes a new list that reads appl.ini as it is at that moment, so a second list
    // sees what the first saved.
    std::unique_ptr<TDravonelApplicationList> makeList()
    {
        return std::make_unique<TDravonelApplicationList>(settings, programPath);
    }
    QString iniPath() const { return settings.Cfg.CommonFilesPath + "appl.ini"; }

    ProgramSettings settings;
    QString programPath;
};

// Counts the fillings it gets.
struct CountingClient : TApplicationListClient
{
    int fills = 0;
    QStringList keys;
    // Called once on attach and then on each refresh; keys holds the list's keys from the last
    // filling.
    void FillFromApplicationList(const TDravonelApplicationList& list) override
    {
        ++fills;
        keys = list.KeyList();
    }
};

QImage defaultImage()
{
    return ApplicationImage("ApplIcoDefault");
}
} // namespace

TEST(KindOfKeyTest, KindsByExactKey)
{
    // Kinds follow the exact key. Only the lower-case vxtext, url and email name the special
    // kinds, and the empty key has none. Anything else, including Email or URL, is a file type.
    const struct
    {
        const char* key;
        TDocTypeKind kind;
    } cases[] = {{"", dtkNone}, {"vxtext", dtkNote}, {"url", dtkWebLink}, {"email", dtkEmail}, {"Email", dtkFile},
        {"URL", dtkFile}, {".doc", dtkFile}, {"x", dtkFile}};
    for (const auto& c : cases)
        EXPECT_EQ(KindOfKey(c.key), c.kind) << c.key;
}

TEST(MatchesMaskTest, WildcardsSetsAndCase)
{
    // Masks must match the whole text, regardless of case, also for non-ASCII letters. ? needs
    // exactly one character, [a-c] a set and [!a-c] its complement, while an unclosed [ is taken
    // literally. A mask without wildcards must match all of the text, so pdf does not match
    // PDF-Dokument.
    const struct
    {
        const char* text;
        const char* mask;
        bool match;
    } cases[] = {{"Word-Dokument", "word*", true}, {"Word-Dokument", "*dok*", true}, {"Word", "w?rd", true},
        {"Word", "w?d", false}, {"", "*", true}, {"", "?", false}, {"Bild", "[a-c]ild", true},
        {"Bild", "[!a-c]ild", false}, {"Mild", "[!a-c]ild", true}, {"Ärger", "ä*", true}, {"a[b", "a[b", true},
        {"PDF-Dokument", "pdf", false}};
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMask(QString::fromUtf8(c.text), QString::fromUtf8(c.mask)), c.match)
            << c.text << " ~ " << c.mask;
}

TEST_F(ApplicationListTest, BuiltInTypesAndLookups)
{
    const auto list = makeList();
    // The built-in list holds the empty key at index 0 with no image, then three types with images
    // 1 to 3.
    ASSERT_EQ(list->Count(), 4);
    EXPECT_EQ(list->KeyList(), QStringList({"", "vxtext", "url", "email"}));
    EXPECT_EQ(list->Entry(1).Caption, "Notiz");
    EXPECT_EQ(list->Entry(2).Caption, "Internet");
    EXPECT_EQ(list->Entry(3).Caption, "EMail");
    EXPECT_EQ(list->Entry(0).ImageIndex, -1);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(list->Entry(i).ImageIndex, i);
    ASSERT_EQ(list->Images().size(), 4);
    for (const QImage& image : list->Images())
        EXPECT_EQ(image.size(), QSize(16, 16));
    EXPECT_NE(list->Images()[1], list->Images()[2]) << "the built-in images are distinct";

    // Exists ignores the empty key, though Locate still finds it at 0. Other keys are found in any
    // case, and an unknown key leaves no current type.
    EXPECT_FALSE(list->Exists(""));
    list->Locate("");
    EXPECT_EQ(list->CurrentIndex, 0);
    EXPECT_TRUE(list->Exists("Email"));
    list->Locate("EMAIL");
    EXPECT_EQ(list->CurrentIndex, 3);
    EXPECT_EQ(list->CurrentKey(), "email");
    EXPECT_EQ(list->CurrentKind(), dtkEmail);
    list->Locate(".nix");
    EXPECT_EQ(list->CurrentIndex, -1);
    EXPECT_EQ(list->KeyAt(-1), "");
    // An unknown key serves as its own caption, and built-in types cannot be deleted.
    EXPECT_EQ(list->CaptionOfKey(".xyz"), ".xyz");
    EXPECT_EQ(list->CaptionOfKey("URL"), "Internet");
    EXPECT_FALSE(list->Delete("url"));
    EXPECT_EQ(list->Count(), 4);
}

TEST_F(ApplicationListTest, AddSavesOnlyUserTypesAndLoadsThemAgain)
{
    {
        const auto list = makeList();
        // An empty caption becomes the key followed by -Datei, and an icon source that cannot be
        // loaded gives the default image.
        EXPECT_TRUE(list->Add(".abc", "", "", ""));
        EXPECT_TRUE(list->Add(".def", "Def-Typ", "/nowhere/icon.png,x", "/usr/bin/def"));
        EXPECT_EQ(list->Entry(4).Caption, ".abc-Datei");
        EXPECT_EQ(list->Entry(4).ImageIndex, 4);
        EXPECT_EQ(list->Images()[4], defaultImage()) << "no icon found: the default image";
        // Keys are unique regardless of case; the failed add throws with this message and leaves
        // the count at 6.
        EXPECT_THROW(
            try { list->Add(".ABC", "x", "", ""); } catch (const DxError& e) {
                EXPECT_EQ(e.message(), "Application \".ABC\" already exists");
                throw;
            },
            DxError);
        EXPECT_EQ(list->Count(), 6);
    }
    IniFile ini(iniPath());
    ASSERT_TRUE(ini.load());
    // Only user types reach the file. The caption goes under Name, the program under Appl and the
    // icon source, stored as given, under Icon.
    EXPECT_EQ(ini.keys("Name"), QStringList({".abc", ".def"})) << "built-in types are never saved";
    EXPECT_EQ(ini.value("Name", ".def"), "Def-Typ");
    EXPECT_EQ(ini.value("Appl", ".def"), "/usr/bin/def");
    EXPECT_EQ(ini.value("Icon", ".def"), "/nowhere/icon.png,x");

    // A new list reading the saved file gets the same keys, programs and image indexes back.
    const auto again = makeList();
    ASSERT_EQ(again->Count(), 6);
    EXPECT_EQ(again->Entry(5).Key, ".def");
    EXPECT_EQ(again->Entry(5).ApplicationPath, "/usr/bin/def");
    EXPECT_EQ(again->Entry(5).ImageIndex, 5);
}

TEST_F(ApplicationListTest, LoadsWindows1252FilesWithDefaults)
{
    // Written by the Windows program: Windows-1252, a type without icon, a built-in key and a
    // key that only the "Appl" section knows.
    TestEnv::writeFile(iniPath(),
        "[Name]\n.doc=Microsoft Word-Dokument f\xFCr Briefe\n.txt=\n"
        "url=Web\n[Appl]\n.doc=C:\\Word\\winword.exe\n.odt=nur hier\n[Icon]\n.txt=\n");
    // Keys come only from the Name section. .odt, known just under Appl, is not added, and url,
    // though listed, keeps its built-in caption. The non-ASCII byte is read as Windows-1252.
    const auto list = makeList();
    ASSERT_EQ(list->Count(), 6);
    EXPECT_EQ(list->Entry(4).Caption, QString::fromUtf8("Microsoft Word-Dokument für Briefe"));
    // A type with no Icon entry takes the program path as its icon source, while an empty Icon
    // entry stays empty. An empty caption shows the key.
    EXPECT_EQ(list->Entry(4).IconSource, programPath) << "no icon in the file: the program's own";
    EXPECT_EQ(list->Entry(5).Key, ".txt");
    EXPECT_EQ(list->Entry(5).Caption, ".txt");
    EXPECT_EQ(list->Entry(5).IconSource, "");
    EXPECT_EQ(list->CaptionOfKey("url"), "Internet");

    // Saving rewrites the file in UTF-8, whatever encoding it was read in.
    list->Save();
    const QByteArray written = TestEnv::readFile(iniPath());
    EXPECT_TRUE(written.contains(QString::fromUtf8("für").toUtf8())) << "written as UTF-8";
}

TEST_F(ApplicationListTest, DeleteRenumbersTheFollowingTypesAndTheirImages)
{
    const QString red = DocumentsTest::writeThemeIcon("test-red", qRgb(255, 0, 0));
    const QString green = DocumentsTest::writeThemeIcon("test-green", qRgb(0, 255, 0));
    const auto list = makeList();
    list->Add(".a", "A", "", "");
    // An icon source can be an image file path or a theme icon name; the centre pixel shows which
    // image was loaded.
    list->Add(".b", "B", red, "");
    list->Add(".c", "C", "test-green", "");
    ASSERT_EQ(list->Count(), 7);
    EXPECT_EQ(list->Images()[5].pixel(8, 8), qRgb(255, 0, 0)) << "an icon file";
    EXPECT_EQ(list->Images()[6].pixel(8, 8), qRgb(0, 255, 0)) << "a theme icon";
    list->Locate(".c");

    // Delete ignores case, removes the type's image and moves each later type's image index down
    // by one. So .c goes from 6 to 5 and keeps its green image, and the current type is found
    // again by key.
    EXPECT_TRUE(list->Delete(".B"));
    ASSERT_EQ(list->Count(), 6);
    EXPECT_EQ(list->Entry(5).Key, ".c");
    EXPECT_EQ(list->Entry(5).ImageIndex, 5);
    EXPECT_EQ(list->Images().size(), 6);
    EXPECT_EQ(list->Images()[5].pixel(8, 8), qRgb(0, 255, 0));
    EXPECT_EQ(list->CurrentKey(), ".c") << "the current type stays current";
    // A second delete of the same key reports false.
    EXPECT_FALSE(list->Delete(".b"));
    IniFile ini(iniPath());
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.keys("Name"), QStringList({".a", ".c"}));
    EXPECT_EQ(ini.value("Icon", ".c"), "test-green");
    (void)green;
}

// The user types' images are read when first asked for: a type deleted before that takes no other
// type's image with it, also for types read from the file.
TEST_F(ApplicationListTest, ImagesAskedForAfterADeleteBelongToTheRemainingTypes)
{
    const QString red = DocumentsTest::writeThemeIcon("test-red", qRgb(255, 0, 0));
    DocumentsTest::writeThemeIcon("test-green", qRgb(0, 255, 0));
    {
        const auto list = makeList();
        list->Add(".a", "A", red, "");
        list->Add(".b", "B", "test-green", "");
    }
    // This list reads .a and .b from the file. Deleting .a before any image is asked for must not
    // shift .b onto .a's image, nor give .c another type's image.
    const auto list = makeList();
    list->Add(".c", "C", red, "");
    ASSERT_TRUE(list->Delete(".a"));
    ASSERT_EQ(list->Count(), 6);
    ASSERT_EQ(list->Images().size(), 6);
    EXPECT_EQ(list->Images()[list->Entry(4).ImageIndex].pixel(8, 8), qRgb(0, 255, 0)) << ".b";
    EXPECT_EQ(list->Images()[list->Entry(5).ImageIndex].pixel(8, 8), qRgb(255, 0, 0)) << ".c";
    EXPECT_EQ(list->Images()[3], ApplicationImage("ApplIcoMail")) << "the built-in images stay";
}

TEST_F(ApplicationListTest, UpdatingDefersRefreshAndSave)
{
    const auto list = makeList();
    CountingClient client;
    list->AttachControl(&client);
    EXPECT_EQ(client.fills, 1) << "attaching fills";

    // Inside a batch, changes only mark the list pending: no client refresh and no file yet.
    list->setUpdating(true);
    list->Add(".a", "A", "", "");
    list->Add(".b", "B", "", "");
    list->Delete(".a");
    EXPECT_TRUE(list->ChangePending());
    EXPECT_EQ(client.fills, 1);
    EXPECT_FALSE(QFile::exists(iniPath()));
    // Ending the batch refreshes once and saves once, with the net result of all the changes.
    list->setUpdating(false);
    EXPECT_EQ(client.fills, 2) << "one refresh at the end";
    EXPECT_EQ(client.keys.last(), ".b");
    IniFile ini(iniPath());
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.keys("Name"), QStringList({".b"}));

    list->setUpdating(true);
    list->setUpdating(false);
    EXPECT_EQ(client.fills, 2) << "no change, no refresh";

    list->Add(".c", "C", "", "");
    EXPECT_EQ(client.fills, 3) << "outside a batch every change refreshes";
    // After detaching, changes no longer reach the client.
    list->DetachControl(&client);
    list->Delete(".c");
    EXPECT_EQ(client.fills, 3);

    EXPECT_THROW(
        try { list->AttachControl(nullptr); } catch (const DxError& e) {
            EXPECT_EQ(e.message(), "Invalid component type");
            throw;
        },
        DxError);
}

TEST_F(ApplicationListTest, GridColumnShowsCaptionAndImageOfAKey)
{
    const auto list = makeList();
    TApplicationImageColumn column;
    int changes = 0;
    column.Changed = [&] { ++changes; };
    list->AttachControl(&column);
    list->Add(".pdfx", "PDF", "", "");
    // Two changes: one on attach and one for the add.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(column.Values, list->KeyList());
    EXPECT_EQ(column.DescriptionOf(".pdfx"), "PDF");
    EXPECT_EQ(column.DescriptionOf("url"), "Internet");
    // Unknown keys are described by themselves and have a null image.
    EXPECT_EQ(column.DescriptionOf(".none"), ".none");
    EXPECT_EQ(column.ImageOf(".pdfx"), list->Images()[4]);
    EXPECT_TRUE(column.ImageOf(".none").isNull());
}

TEST_F(ApplicationListTest, SaveFailuresRaise)
{
    // A folder at the file's path makes reading yield only the built-in types. The save after Add
    // then throws IoError and leaves the folder in place.
    QDir().mkpath(iniPath()); // a folder where the file should be
    const auto list = makeList();
    EXPECT_EQ(list->Count(), 4);
    EXPECT_THROW(list->Add(".y", "Y", "", ""), IoError);
    EXPECT_TRUE(QFileInfo(iniPath()).isDir());
}

TEST_F(ApplicationListTest, AnUnreadableFileIsNotOverwritten)
{
    TestEnv::writeFile(iniPath(), "[Name]\n.x=X\n");
    // With every permission removed the file cannot be read; where the user can still open it, the
    // test is skipped.
    QFile::setPermissions(iniPath(), QFileDevice::Permissions());
    if (QFile(iniPath()).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "permissions do not stop this user";
    const auto list = makeList();
    EXPECT_EQ(list->Count(), 4);
    // Since the file could not be read, saving throws rather than replacing its contents, which
    // the final read checks once permissions are restored.
    EXPECT_THROW(list->Add(".y", "Y", "", ""), IoError);
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(TestEnv::readFile(iniPath()), "[Name]\n.x=X\n");
}

TEST_F(ApplicationListTest, ApplNameConditionOnCaptions)
{
    const auto list = makeList();
    list->Add(".doc", "Word-Dokument", "", "");
    list->Add(".dot", "Word-Vorlage", "", "");
    list->Add(".o'k", "Quote", "", "");
    // A pattern is matched against captions as a prefix, regardless of case, with % and _ as
    // wildcards. One match gives an equality and several give an IN list, each key quoted with
    // inner quotes doubled. With no match the pattern goes into a LIKE, as Excel gives Excel%, and
    // the empty pattern lists every key in list order.
    const struct
    {
        const char* pattern;
        const char* condition;
    } cases[] = {
        {"Word-D%", "APPLNAME='.doc'"},
        {"word", "APPLNAME IN ('.doc','.dot')"},
        {"W_rd-V", "APPLNAME='.dot'"},
        {"Quo", "APPLNAME='.o''k'"},
        {"Excel", "APPLNAME LIKE 'Excel%'"},
        {"Ex_el%%", "APPLNAME LIKE 'Ex_el%%'"}, // "***" becomes "**": one pass
        {"", "APPLNAME IN ('','vxtext','url','email','.doc','.dot','.o''k')"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list->ApplNameCondition(c.pattern), c.condition) << c.pattern;
    // The quote character is read from the settings at each call, so this change made after the
    // list was created still applies.
    settings.QuoteChar = '"';
    EXPECT_EQ(list->ApplNameCondition("Word-D"), "APPLNAME=\".doc\"");
}

TEST_F(ApplicationListTest, EnsureDocumentTypeFromTheDesktop)
{
    // Theme icons are written under the MIME icon names the desktop gives these extensions, each
    // in its own colour so the images can be told apart.
    DocumentsTest::writeThemeIcon("application-pdf", qRgb(200, 0, 0));
    DocumentsTest::writeThemeIcon("text-plain", qRgb(0, 200, 0));
    DocumentsTest::writeThemeIcon("application-vnd.oasis.opendocument.text", qRgb(0, 0, 200));
    const auto list = makeList();
    const struct
    {
        const char* key;
        const char* caption;
        const char* icon;
        QRgb colour;
    } cases[] = {{".pdf", "PDF-Dokument", "application-pdf", qRgb(200, 0, 0)},
        {".TXT", "Einfaches Textdokument", "text-plain", qRgb(0, 200, 0)},
        {".odt", "ODT-Dokument", "application-vnd.oasis.opendocument.text", qRgb(0, 0, 200)}};
    for (const auto& c : cases) {
        QString key = c.key;
        // EnsureDocumentType lower-cases the key in place and adds the type, with the desktop's
        // description as caption and the MIME icon name as icon source.
        ASSERT_TRUE(list->EnsureDocumentType(key)) << c.key;
        EXPECT_EQ(key, QString(c.key).toLower());
        const int index = list->IndexOfKey(key);
        ASSERT_GE(index, 4);
        EXPECT_EQ(list->Entry(index).Caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(list->Entry(index).IconSource, c.icon);
        EXPECT_EQ(list->Images()[list->Entry(index).ImageIndex].pixel(8, 8), c.colour);
    }
    EXPECT_EQ(list->Count(), 7);
    QString again = ".PDF";
    EXPECT_TRUE(list->EnsureDocumentType(again));
    EXPECT_EQ(list->Count(), 7) << "an existing type is not added twice";

    // Mail file extensions map to the built-in email type: the key is changed and no type is
    // added.
    for (const char* mail : {".eml", ".MSG"}) {
        QString key = mail;
        EXPECT_TRUE(list->EnsureDocumentType(key));
        EXPECT_EQ(key, "email");
    }
    // An unknown extension, the empty key and a key without a dot return false and leave the key
    // as given.
    for (const char* unknown : {".zzqx7", "", "pdf"}) {
        QString key = unknown;
        EXPECT_FALSE(list->EnsureDocumentType(key)) << unknown;
        EXPECT_EQ(key, unknown);
    }
    EXPECT_EQ(list->Count(), 7);
    IniFile ini(list->IniFileName());
    ASSERT_TRUE(ini.load());
    // Only the three added types are saved, in the order they were added.
    EXPECT_EQ(ini.keys("Name"), QStringList({".pdf", ".txt", ".odt"}));
}

TEST_F(ApplicationListTest, TypeNamesOfTheDesktopAreShownInTheProgramsLanguage)
{
    // Made by a German program: the desktop's German descriptions, and a name of the user's.
    const auto list = makeList();
    QString pdf = QStringLiteral(".pdf");
    ASSERT_TRUE(list->EnsureDocumentType(pdf));
    QString text = QStringLiteral(".txt");
    ASSERT_TRUE(list->EnsureDocumentType(text));
    list->Add(QStringLiteral(".abc"), QStringLiteral("Meine Belege"), QString(), QString());
    ASSERT_EQ(list->CaptionOfKey(QStringLiteral(".pdf")), QStringLiteral("PDF-Dokument"));
    // Under the locale the test starts with, the shown caption equals the stored German one.
    EXPECT_EQ(list->ShownCaptionOfKey(QStringLiteral(".pdf")), QStringLiteral("PDF-Dokument")) << "German";

    const QLocale before;
    // With US English as the default locale, captions taken from the desktop are shown in English
    // while the stored captions stay unchanged.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    const struct
    {
        const char* key;
        const char* shown;
    } cases[] = {
        {".pdf", "PDF document"}, {".txt", "Plain text document"}, // the desktop writes it in lower case
        {".abc", "Meine Belege"}, // the user's own name stays
        {"vxtext", "Notiz"}, // a built-in type: its name is the program's text (German without translator)
        {".zzz", ".zzz"}, // no such type
    };
    for (const auto& c : cases)
        EXPECT_EQ(list->ShownCaptionOfKey(QLatin1String(c.key)), QString::fromUtf8(c.shown)) << c.key;
    EXPECT_EQ(list->CaptionOfKey(QStringLiteral(".pdf")), QStringLiteral("PDF-Dokument")) << "stored as it was";
    // Stored by an English program, as the desktop writes it: shown with a capital.
    ASSERT_TRUE(list->Delete(QStringLiteral(".txt")));
    list->Add(QStringLiteral(".txt"), QStringLiteral("plain text document"), QString(), QString());
    EXPECT_EQ(list->ShownCaptionOfKey(QStringLiteral(".txt")), QStringLiteral("Plain text document"));
    // A type the English program adds takes the desktop's English name.
    QString odt = QStringLiteral(".odt");
    ASSERT_TRUE(list->EnsureDocumentType(odt));
    EXPECT_EQ(list->CaptionOfKey(odt), QStringLiteral("ODT document"));
    // Restores the default locale so later tests run under the one they started with.
    QLocale::setDefault(before);
}
