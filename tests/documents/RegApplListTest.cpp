/*
 * Tests the catalogue of registered file types built from desktop entries, the MIME database and a
 * templates folder. installEditor writes one desktop entry with three actions and makes it the
 * default for text/plain. Most tests load a TRegApplicationInfo for an extension and check its
 * commands and properties text, reusing one object to show that each Load sets every field again.
 * TApplicationInfo wraps one such info and reloads only when its extension changes, and
 * TRegApplicationList builds and filters the list of types. The remaining tests cover the ordering
 * of terminal programs, splitting Windows-style command lines, expanding %NAME% references, and
 * splitting and rejoining Exec lines.
 */
#include "DocumentsFixture.h"

#include "documents/DesktopCache.h"
#include "documents/DesktopDatabase.h"
#include "documents/RegApplList.h"
#include "platform/Errors.h"

#include <QProcess>

#include <QMimeDatabase>

#include <gtest/gtest.h>

namespace {
// A text editor with actions, the default program for text/plain.
void installEditor()
{
    // The Exec path is quoted because it holds a blank. The edit and print actions become
    // EditCommand and PrintCommand, and window has no file code. The tests expect the Name[de]
    // value as the open caption, so they rely on German being the current language.
    DocumentsTest::writeDesktopEntry("org.test.Editor.desktop",
        "Type=Application\nName=Editor\nName[de]=Texteditor\nExec=\"/opt/my editor/edit\" --new %F\n"
        "MimeType=text/plain;\nActions=edit;print;window;\n\n"
        "[Desktop Action edit]\nName=Bearbeiten\nExec=\"/opt/my editor/edit\" --edit %f\n\n"
        "[Desktop Action print]\nName=Drucken\nExec=/opt/edit-print %f\n\n"
        "[Desktop Action window]\nName=Neues Fenster\nExec=/opt/edit --window\n");
    // Makes this entry the text/plain default, which is where DesktopEntryId and the open command
    // are read from.
    DocumentsTest::writeDefaults("text/plain=org.test.Editor.desktop\n");
}

// Counts exact matches only; the tests use it to check whether a type appears once or more often
// in ProgIds.
int countOf(const QStringList& list, const QString& value)
{
    return int(list.count(value));
}
} // namespace

// A quoted program keeps its blanks, and the quotes are dropped from both parts. An unquoted
// program ends at the first blank, so "C:\Program Files\x.exe /a" splits into "C:\Program" and the
// rest. A comma also ends the program, as in "shell32.dll,3", and the blank after the comma is
// dropped. Empty text gives two empty strings.
TEST(RegApplListHelpersTest, SplitCommandLine)
{
    const struct
    {
        const char* text;
        const char* program;
        const char* parameters;
    } cases[] = {
        {R"("C:\Program Files\Word\winword.exe" /n "%1")", R"(C:\Program Files\Word\winword.exe)", "/n %1"},
        {R"(C:\Program Files\x.exe /a)", R"(C:\Program)", R"(Files\x.exe /a)"},
        {"notepad.exe", "notepad.exe", ""},
        {"shell32.dll,3", "shell32.dll", "3"},
        {R"(C:\icons\a.ico, 2)", R"(C:\icons\a.ico)", "2"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        QString program, parameters;
        SplitCommandLine(c.text, program, parameters);
        EXPECT_EQ(program, c.program) << c.text;
        EXPECT_EQ(parameters, c.parameters) << c.text;
    }
}

TEST(RegApplListHelpersTest, ExpandEnvironment)
{
    // Both variables are set or cleared here, so the cases do not depend on the environment the
    // test runs in.
    qputenv("DX_TEST_VALUE", "abc");
    qunsetenv("DX_TEST_MISSING");
    // A set variable is replaced by its value and an unset one by nothing. "a%%b" gives "ab", so
    // an empty name between two signs also becomes nothing. A single % with no closing sign stays
    // as text.
    const struct
    {
        const char* text;
        const char* expanded;
    } cases[] = {{"%DX_TEST_VALUE%\\x", "abc\\x"}, {"%DX_TEST_MISSING%y", "y"}, {"50% off", "50% off"},
        {"%DX_TEST_VALUE%%DX_TEST_VALUE%", "abcabc"}, {"a%%b", "ab"}, {"plain", "plain"}};
    for (const auto& c : cases)
        EXPECT_EQ(ExpandEnvironment(c.text), c.expanded) << c.text;
}

// In splitExec, double quotes group words, a backslash keeps the quote or $ after it, and runs of
// blanks separate words. joinCommand has to quote the words so that QProcess::splitCommand returns
// the same list.
TEST(RegApplListHelpersTest, ExecLinesSplitAndJoinBack)
{
    const struct
    {
        const char* exec;
        QStringList words;
    } cases[] = {
        {R"("/opt/my app/x" --a "b c" %f)", {"/opt/my app/x", "--a", "b c", "%f"}},
        {R"(sh -c "echo \"hi\" \$HOME")", {"sh", "-c", "echo \"hi\" $HOME"}},
        {"  vim   %F ", {"vim", "%F"}},
    };
    for (const auto& c : cases) {
        const QStringList words = DesktopDatabase::splitExec(c.exec);
        EXPECT_EQ(words, c.words) << c.exec;
        EXPECT_EQ(QProcess::splitCommand(DesktopDatabase::joinCommand(words)), words) << c.exec;
    }
}

TEST(RegApplicationInfoTest, TextTypeWithItsDefaultProgram)
{
    installEditor();
    TRegApplicationInfo info;
    ASSERT_TRUE(info.Load(".txt"));
    EXPECT_EQ(info.Extension, ".txt");
    EXPECT_EQ(info.ProgId, "text/plain");
    // Caption is the type's description in the current language, not the program's name.
    EXPECT_EQ(info.Caption, "Einfaches Textdokument");
    EXPECT_EQ(info.ShellNewKind, "NullFile") << "a text type without template makes empty files";
    EXPECT_EQ(info.ShellNewValue, "");
    EXPECT_EQ(info.DesktopEntryId, "org.test.Editor.desktop");

    // The open command comes from the default program's main Exec line: its first word is the
    // application and the rest are the parameters.
    EXPECT_TRUE(info.OpenCommand.VerbExists);
    EXPECT_EQ(info.OpenCommand.Caption, "Texteditor");
    EXPECT_EQ(info.OpenCommand.Application, "/opt/my editor/edit") << "a quoted path with blanks stays whole";
    EXPECT_EQ(info.OpenCommand.Parameters, "--new %F");
    EXPECT_EQ(info.DefaultCommand.Verb, "Open");
    EXPECT_TRUE(info.EditCommand.VerbExists);
    EXPECT_EQ(info.EditCommand.Caption, "Bearbeiten");
    EXPECT_EQ(info.EditCommand.Parameters, "--edit %f");
    EXPECT_EQ(info.PrintCommand.Application, "/opt/edit-print");
    EXPECT_FALSE(info.NewCommand.VerbExists);
    EXPECT_EQ(info.NewCommand.Caption, "New") << "a missing verb is captioned with its name";
    // Edit and print were taken up as their own commands, so only the window action is left as a
    // generic action command.
    ASSERT_EQ(info.ActionCommands.size(), 1);
    EXPECT_EQ(info.ActionCommands[0].Verb, "window");

    QStringList lines;
    info.PropertiesText(lines);
    // The first nine lines hold the type's header and its default command, each label padded to a
    // fixed width. The icon line is compared with whatever path Load found, not with a fixed path.
    EXPECT_EQ(lines.mid(0, 9),
        QStringList({"Caption       : Einfaches Textdokument", "Name          : text/plain", "Fileextension : .txt",
            "CLSID         : ", "Iconfile      : " + info.DefaultIcon, "ShellNew      : NullFile", "",
            "Deafult Cmd   : Open", ""}));
    // Each existing verb then gets a block headed by its caption and verb, followed by its
    // program, its parameters and the DDE flag.
    EXPECT_EQ(lines.mid(9, 4),
        QStringList({"Command Texteditor (Open)", "Application   : /opt/my editor/edit", "Parameter     : --new %F",
            "DDE           : No"}));
    EXPECT_TRUE(lines.contains("Command Bearbeiten (Edit)"));
    EXPECT_FALSE(lines.contains("Command New (New)")) << "blocks only for existing verbs";

    // What making a new file needs, without the program and the icons; the complete information
    // loaded afterwards is not mixed up with it.
    TRegApplicationInfo newFile;
    ASSERT_TRUE(newFile.Load(".txt", false));
    EXPECT_EQ(newFile.Caption, "Einfaches Textdokument");
    EXPECT_EQ(newFile.ShellNewKind, "NullFile");
    EXPECT_EQ(newFile.DesktopEntryId, "");
    EXPECT_FALSE(newFile.OpenCommand.VerbExists);
    EXPECT_EQ(newFile.DefaultIcon, "");
    EXPECT_TRUE(newFile.SmallIcon.isNull());
    // A full load on the same object fills in what the short load skipped.
    ASSERT_TRUE(newFile.Load(".txt"));
    EXPECT_EQ(newFile.DesktopEntryId, "org.test.Editor.desktop");
    EXPECT_EQ(newFile.DefaultIcon, info.DefaultIcon);
}

TEST(RegApplicationInfoTest, NewFileTemplatesFromTheTemplatesFolder)
{
    // A file in the Templates folder makes its type creatable from that file: ShellNewKind becomes
    // FileName, and the value is the template's path.
    const QString odt = TestEnv::writeFile("Templates/Neues Dokument.odt", "PK");
    TRegApplicationInfo info;
    // The extension matches regardless of case.
    ASSERT_TRUE(info.Load(".ODT"));
    EXPECT_EQ(info.ShellNewKind, "FileName");
    EXPECT_EQ(info.ShellNewValue, odt);
    QStringList lines;
    info.PropertiesText(lines);
    EXPECT_TRUE(lines.contains("ShellNew      : FileName = " + odt));

    // The object is reused: every load sets every field anew.
    ASSERT_TRUE(info.Load(".pdf"));
    EXPECT_EQ(info.ShellNewKind, "");
    EXPECT_EQ(info.ShellNewValue, "");
    EXPECT_FALSE(info.OpenCommand.VerbExists) << "no program for PDF files here";
    EXPECT_EQ(info.OpenCommand.Caption, "Open");

    // For an unknown extension, Load returns false and clears Registered and ProgId. The
    // properties text shrinks to one line naming the undefined key.
    EXPECT_FALSE(info.Load(".zzqx7"));
    EXPECT_FALSE(info.Registered);
    EXPECT_EQ(info.ProgId, "");
    lines.clear();
    info.PropertiesText(lines);
    EXPECT_EQ(lines, QStringList({"(Key \".zzqx7\" is undefined)"}));
}

TEST(ApplicationInfoTest, ExtensionLoadsOnceAndRaisesForUnknownTypes)
{
    TApplicationInfo info;
    try {
        // setExtension throws DxError for an unknown type but still keeps the extension. A second
        // call with the same value therefore neither loads nor throws.
        info.setExtension(".zzqx7");
        ADD_FAILURE() << "no error";
    } catch (const DxError& error) {
        EXPECT_EQ(error.message(), "Dateityp \".zzqx7\" ist nicht registriert.");
    }
    EXPECT_EQ(info.Extension(), ".zzqx7") << "the value stays";
    EXPECT_NO_THROW(info.setExtension(".zzqx7")) << "the same value is not loaded again";

    info.setExtension(".txt");
    EXPECT_EQ(info.RegApplInfo().ShellNewKind, "NullFile");
    // A template written now goes unseen while the extension stays .txt, because the info reloads
    // only when the value changes.
    TestEnv::writeFile("Templates/Notiz.txt", "Vorlage");
    info.setExtension(".txt");
    EXPECT_EQ(info.RegApplInfo().ShellNewKind, "NullFile") << "set twice, loaded once";
    // An empty extension resets the info to unregistered.
    info.setExtension("");
    EXPECT_FALSE(info.RegApplInfo().Registered);
    EXPECT_EQ(info.RegApplInfo().Extension, "");
    // Set anew, it is loaded again, with the template once the desktop's files are next looked at.
    EXPECT_TRUE(TestEnv::waitUntil([&] {
        info.setExtension("");
        info.setExtension(".txt");
        return info.RegApplInfo().ShellNewKind == "FileName";
    }));
}

TEST(RegApplicationListTest, FiltersOfTheCatalogue)
{
    installEditor();
    TestEnv::writeFile("Templates/Neu.odt", "PK");
    TRegApplicationList catalogue;
    catalogue.Build();
    // IndexOfExtension gives a row of the parallel Captions and ProgIds lists, or a negative value
    // when the extension is not listed.
    const int odt = catalogue.IndexOfExtension(".odt");
    ASSERT_GE(odt, 0) << "a type with a template is a standard type";
    EXPECT_EQ(catalogue.Captions()[odt], "ODT-Dokument");
    EXPECT_EQ(catalogue.ProgIds()[odt], "application/vnd.oasis.opendocument.text");
    EXPECT_EQ(countOf(catalogue.ProgIds(), "text/plain"), 1) << "one entry per type";
    const QMimeType plain = QMimeDatabase().mimeTypeForName("text/plain");
    EXPECT_GE(catalogue.IndexOfExtension("." + plain.preferredSuffix()), 0) << "the type's own extension";
    // A document type of another extension of the type keeps its entry, and is the type's only one.
    QString sibling;
    // The check against mimeTypeForExtension skips any suffix of text/plain that the database
    // resolves to a different type.
    for (const QString& suffix : plain.suffixes())
        if (suffix != plain.preferredSuffix() && sibling.isEmpty()
            && DesktopDatabase::mimeTypeForExtension("." + suffix).name() == "text/plain")
            sibling = "." + suffix;
    ASSERT_FALSE(sibling.isEmpty());
    // Including this sibling makes it the entry that stands for text/plain, so the preferred
    // suffix drops out and the type still appears only once.
    catalogue.IncludeExtensions = QStringList{sibling};
    catalogue.Refresh();
    EXPECT_GE(catalogue.IndexOfExtension(sibling), 0);
    EXPECT_LT(catalogue.IndexOfExtension("." + plain.preferredSuffix()), 0);
    EXPECT_EQ(countOf(catalogue.ProgIds(), "text/plain"), 1);
    EXPECT_LT(catalogue.IndexOfExtension(".pdf"), 0) << "no template, no text type";
    // Both image lists hold one icon per row.
    EXPECT_EQ(catalogue.SmallImages().size(), catalogue.Count());
    EXPECT_EQ(catalogue.LargeImages().size(), catalogue.Count());
    // Small icons give 20-pixel rows; switching to large icons below gives 36.
    EXPECT_EQ(catalogue.RowHeight(), 20);

    // IncludeExtensions lists a type even without a template, regardless of case. IgnoreExtensions
    // removes a type that would otherwise be listed. Refresh applies the changed filters.
    catalogue.IncludeExtensions = QStringList{".PDF"};
    catalogue.IgnoreExtensions = QStringList{".odt"};
    catalogue.Refresh();
    EXPECT_GE(catalogue.IndexOfExtension(".pdf"), 0) << "always listed";
    EXPECT_LT(catalogue.IndexOfExtension(".odt"), 0) << "never listed";

    // Without duplicate filtering, each extension of text/plain gets its own row after a new
    // Build.
    catalogue.setIgnoreDuplicates(false);
    catalogue.Build();
    EXPECT_GT(countOf(catalogue.ProgIds(), "text/plain"), 1) << "every extension of the type";

    catalogue.IncludeExtensions.clear();
    catalogue.setIgnoreDuplicates(true);
    // With OnlyDefault off, types that have a program are listed instead of standard types. So
    // text/plain stays, and .pdf, which has no program here, drops out.
    catalogue.setOnlyDefault(false);
    catalogue.Build();
    EXPECT_EQ(countOf(catalogue.ProgIds(), "text/plain"), 1) << "types with a program";
    EXPECT_LT(catalogue.IndexOfExtension(".pdf"), 0);

    // AutoUpdateItems is set before a row is chosen. The chosen row's info then backs RegApplInfo
    // and PropertiesText, and index -1 gives an unregistered info.
    catalogue.AutoUpdateItems = true;
    catalogue.setSmallIcons(false);
    EXPECT_EQ(catalogue.RowHeight(), 36);
    catalogue.setRegApplIndex(catalogue.ProgIds().indexOf("text/plain"));
    EXPECT_EQ(catalogue.RegApplInfo().ProgId, "text/plain");
    QStringList lines;
    catalogue.PropertiesText(lines);
    EXPECT_EQ(lines.value(1), "Name          : text/plain");
    catalogue.setRegApplIndex(-1);
    EXPECT_FALSE(catalogue.RegApplInfo().Registered);
}

// A program that runs in a terminal (vim) opens a type's files only when no other program does: it
// comes after the others, even as the user's default.
TEST(DesktopProgramsTest, AProgramThatRunsInATerminalComesAfterTheOthers)
{
    installEditor();
    DocumentsTest::writeDesktopEntry(
        "org.test.Vi.desktop", "Type=Application\nName=Vi\nExec=vi %F\nTerminal=true\nMimeType=text/plain;\n");
    DocumentsTest::writeDefaults("text/plain=org.test.Vi.desktop;org.test.Editor.desktop\n");
    const auto applications = DesktopDatabase::currentApplications();
    const QList<const DesktopDatabase::DesktopEntry*> all = applications->allFor("text/plain");
    ASSERT_GE(all.size(), 2);
    EXPECT_EQ(all.front()->id, "org.test.Editor.desktop");
    EXPECT_FALSE(all.front()->terminal);
    QStringList terminalIds;
    bool terminalSeen = false;
    // The check fails for any non-terminal entry that follows a terminal one. This proves the list
    // falls into two runs, whatever other programs the system has installed.
    for (const DesktopDatabase::DesktopEntry* entry : all) {
        EXPECT_FALSE(terminalSeen && !entry->terminal) << entry->id.toStdString() << " after a terminal program";
        terminalSeen |= entry->terminal;
        if (entry->terminal)
            terminalIds << entry->id;
    }
    EXPECT_TRUE(terminalIds.contains("org.test.Vi.desktop"));
    // defaultFor passes over the terminal program, even though the defaults list names it first.
    EXPECT_EQ(applications->defaultFor("text/plain")->id, "org.test.Editor.desktop");

    QString type;
    // programForFile returns the default program's localized name and its Exec line as written,
    // quotes kept. Through type, it gives the description of the file's type.
    const std::optional<ShellProgram> program
        = DesktopDatabase::programForFile(TestEnv::writeFile("Brief.txt", "Hallo"), type);
    ASSERT_TRUE(program);
    EXPECT_EQ(program->name, "Texteditor");
    EXPECT_EQ(program->commandLine, "\"/opt/my editor/edit\" --new %F");
    EXPECT_FALSE(program->terminal);
    EXPECT_EQ(type, "Einfaches Textdokument");
}
