/*
 * Checks the macro interpreter, which expands {keyword:argument,format} placeholders in text. Each
 * test runs against a freshly created archive holding one document, key 7, selected in the
 * document record set. The fixture connects the interpreter to scripted dialogs and a recording
 * shell. Dialogs answer only queued texts and buttons, so each test can check which questions were
 * asked and that nothing reached the shell. The tests cover keyword, field and brace expansion,
 * formats, counters in files, in admin.ini and in the IDENTNO table, cancelled dialogs, restricted
 * mode, the rule that expanded values are text that never runs, and the API command prompt.
 */
#include "DocumentsFixture.h"

#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentQuery.h"
#include "documents/Macros.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"
#include "platform/SystemInfo.h"
#include "platform/db/SqlConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {
class MacrosTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets its own program folder with the two archive templates, so counters
        // written to its admin.ini do not carry over between tests.
        program = TestEnv::makeFolder("program");
        for (const char* name : {"Default.mdb", "Empty.mdb"})
            QFile::copy(TestEnv::programFolder() + name, program + name);
        // The environment gives the program folder, the common folder whose admin.ini adminini
        // reads, the user that self:username returns, the computer name and the dialogs.
        dm = std::make_unique<TDModul>(
            TDModul::Environment{program, TestEnv::home() + "common/", "anna", "PC1", &dialogs});
        macros = std::make_unique<TMacroInterpreter>(*dm, shell);
        // Wait becomes a no-op so that {wait:5} does not delay the test.
        macros->Wait = [](int) {};
        const QString archive = TestEnv::home() + "Archiv.dva";
        ArchiveSchema(*dm).CreateArchive(archive);
        dm->CurrentArchive.setPath(archive);
        dm->OpenArchive();
        // The file path contains spaces and the project contains a backslash. The format cases
        // split these into name, extension and folder levels.
        dm->AdoConnectDoc.execute(
            QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, FILENAME, PROJECT) VALUES "
                           "(7, '.txt', 'Brief', '/home/anna/Kunden/Meier/Brief an Meier.txt', 'A\\B')"));
        select();
    }
    // Reopens the document record set on a WHERE clause. Tests close the record set before
    // changing the table and call this afterwards, so macros read the updated row.
    void select(const QString& where = "WHERE DOCID = 7")
    {
        dm->AdoQueryDoc.close();
        dm->AdoQueryDoc.setSql(DocumentQuery::selectLines(where));
        dm->AdoQueryDoc.open();
    }
    // A cancelled expansion turns into the text <cancelled>, so an assertion on it is a plain
    // string comparison.
    QString expand(const QString& text, TMacroInterpreter::Mode mode = TMacroInterpreter::Mode::Full)
    {
        return macros->ExpandMacros(text, mode).value_or("<cancelled>");
    }
    QString log() const { return QString::fromUtf8(TestEnv::readFile(dm->LogFile())); }

    QString program;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    std::unique_ptr<TDModul> dm;
    std::unique_ptr<TMacroInterpreter> macros;
};

// The message for a macro that fails to evaluate. %1 is the macro without its braces, or the whole
// input when a closing brace has no opening one.
const QString kInterpreterError = "Interpreterfehler bei der Auswertung der Api-Anweisung \"%1\".";

TEST_F(MacrosTest, ExpansionOfKeywordsFieldsAndBraces)
{
    // Field names ignore case and a format follows the comma. chr emits a character by code, and
    // its braces are not expanded again. An unknown keyword gives its own text without braces, and
    // a macro nested in doc: builds the field name. Unknown self and os names, wait, stringreplace
    // and source give nothing. Quoting an empty field stays empty.
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"{doc:NAME}", "Brief"},
        {"Name: {doc:name}!", "Name: Brief!"},
        {"{doc:FILENAME,file}", "Brief an Meier.txt"},
        {"{doc:FILENAME,name}", "Brief an Meier"},
        {"{doc:FILENAME,FILEEXT}", "txt"},
        {"{doc:NAME,quoteever}", "\"Brief\""},
        {"{doc:NAME,fillleft0080}", "000Brief"},
        {"{doc:key}", "7"},
        {"{doc:CATEGORY}", ""},
        {"{doc:CATEGORY,quoteever}", ""},
        {"{chr:123}abc{chr:125}", "{abc}"},
        {"{chr:123}doc:NAME{chr:125}", "{doc:NAME}"},
        {"{chr:65}{chr:228}", "Aä"},
        {"{xyz}", "xyz"},
        {"{xyz:b}", "xyz:b"},
        {"{XYZ:a,,}", "XYZ:a,,"},
        {"{doc:{xyz:NAME}}", "Macrovariable \"doc:xyz:NAME\" verweist auf ein nicht vorhandenes Datenfeld"},
        {"{self:doctable}/{self:programname} {self:ProgramNameSuffix}", "DOCUMENT/Dravonel Lumaris"},
        {"{self:username}", "anna"},
        {"{self:unknown}", ""},
        {"{os:unknown}", ""},
        {"{minimizeapplication:x}", "*MinimizeApplication*x"},
        {"{stringreplace:a,b}", ""},
        {"{source:file}", ""},
        {"{wait:5}", ""},
        {"no macros", "no macros"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expand(c.text), QString::fromUtf8(c.expected)) << c.text;
    // No case may raise a dialog. A missing field is reported in the output text instead.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("\n").toStdString();
    // The key keyword is rewritten to the DOCID field, and the rewrite is logged.
    EXPECT_TRUE(log().contains("V3-Kompatibilität: Macrovariable \"Doc:Key\" durch \"Doc:DocID\" ersetzt"));
}

TEST_F(MacrosTest, SelfAndOsNameTheProgramsFoldersAndTheUser)
{
    // docdb gives the archive's full path and pathdocdb its folder. Folder results end in a
    // separator, except osdir.
    EXPECT_EQ(expand("{self:docdb}"), dm->CurrentArchive.FullPath);
    EXPECT_EQ(expand("{self:pathdocdb}"), TestEnv::home());
    EXPECT_EQ(expand("{self:exepath}"), program);
    EXPECT_EQ(expand("{self:commonfilespath}"), TestEnv::home() + "common/");
    EXPECT_EQ(expand("{self:docpath}"), TestEnv::home() + "Dokumente/Dokumente/");
    EXPECT_EQ(expand("{os:myfiles}"), TestEnv::home() + "Dokumente/");
    EXPECT_EQ(expand("{os:username}"), SystemInfo::userName());
    EXPECT_EQ(expand("{os:computername}"), SystemInfo::computerName());
    EXPECT_FALSE(expand("{os:osdir}").endsWith('/'));
    EXPECT_TRUE(expand("{os:desktop}").endsWith('/'));
}

TEST_F(MacrosTest, AValueIsTheArgumentOfTheMacroAroundIt)
{
    // {doc:{os:username}} reads the field named by the user's login name.
    const QString user = SystemInfo::userName().toUpper();
    ASSERT_FALSE(user.isEmpty());
    // A column named after the upper-cased login name is added, and CATEGORY is set to the name of
    // another field. The inner macro's result then becomes the outer macro's field name.
    dm->AdoQueryDoc.close();
    dm->AdoConnectDoc.execute(QStringLiteral("ALTER TABLE DOCUMENT ADD COLUMN [%1] TEXT(20)").arg(user));
    dm->AdoConnectDoc.execute(QStringLiteral("UPDATE DOCUMENT SET [%1] = 'gefunden', CATEGORY = 'NAME'").arg(user));
    select();
    EXPECT_EQ(expand("{doc:{os:username}}"), "gefunden");
    EXPECT_EQ(expand("{doc:{doc:CATEGORY}}"), "Brief");
    // A format after the inner macro still applies to the outer field.
    EXPECT_EQ(expand("{doc:{doc:CATEGORY},quoteever}"), "\"Brief\"");
}

TEST_F(MacrosTest, AValueIsTextAndNeverRuns)
{
    // Values from every source a macro reads: fields, a counter file, the admin.ini, a dialog.
    const QString victim = TestEnv::writeFile("wichtig.txt", "x");
    const QString made = TestEnv::home() + "angelegt";
    int testDocs = 0;
    macros->CreateTestDocs = [&](int count) { testDocs += count; };
    // Each value is a macro, or a fragment around one, that would delete a file, call an API
    // action or create a folder if its text were expanded again.
    const QString hostile[] = {
        "{deletefile:" + victim + ",noconfirm}",
        "{vxapi:CreateTestDocs,5}",
        "{createdir:" + made + "}",
        "x}{vxapi:CreateTestDocs,5}{",
        "}{createdir:" + made + "}",
        "{chr:123}vxapi:CreateTestDocs,5{chr:125}",
        "VXProVarBraceBeginvxapi:CreateTestDocs,5VXProVarBraceEnd",
        "{doc:NAME",
        "{{{}}}",
    };
    const QString counter = TestEnv::home() + "zaehler.txt";
    // Every source gets the same value: a field and a format of it, the argument of an enclosing
    // unknown keyword, the counter file, the common admin.ini, an input dialog and restricted
    // mode. Each must return the value unchanged.
    for (const QString& value : hostile) {
        SCOPED_TRACE(value.toStdString());
        dm->AdoQueryDoc.close();
        dm->AdoConnectDoc.execute("UPDATE DOCUMENT SET NOTES = ?", {value});
        select();
        EXPECT_EQ(expand("Betreff: {doc:NOTES}"), "Betreff: " + value);
        EXPECT_EQ(expand("{doc:NOTES,quoteever}|{doc:NOTES,file}"),
            "\"" + value + "\"|" + macros->ApplyFormat(value, "file"));
        // As the argument of a macro around it, the value is one argument: its "," and ":" are text.
        EXPECT_EQ(expand("[{xyz:{doc:NOTES}}]"), "[xyz:" + value + "]");
        // The outer braces make an unknown keyword of the value, and that keyword gives back its
        // text, the value itself.
        EXPECT_EQ(expand("{{doc:NOTES}}"), value);
        // Without +1, readlnfile returns the counter file's line and leaves the file unchanged.
        TestEnv::writeFile("zaehler.txt", value.toUtf8() + "\n");
        EXPECT_EQ(expand("<{readlnfile:" + counter + "}>"), "<" + value + ">");
        TestEnv::writeFile("common/admin.ini", "[Document]\nStandard=" + value.toUtf8() + "\n");
        EXPECT_EQ(expand("{adminini:Document,Standard}"), value);
        dialogs.queueText(value);
        EXPECT_EQ(expand("{execinputquery:Betreff}"), value);
        EXPECT_EQ(expand("{doc:NOTES}", TMacroInterpreter::Mode::Restricted), value);
    }
    // After every source and value, nothing has reached the shell, the file and the folder are as
    // before, and no test documents were made.
    EXPECT_TRUE(shell.calls().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(victim));
    EXPECT_FALSE(QFileInfo::exists(made));
    EXPECT_EQ(testDocs, 0);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("\n").toStdString();

    // A file name ending in ",noconfirm" is a name, not the format of the macro around it.
    const QString named = TestEnv::writeFile("a,noconfirm", "x");
    dm->AdoQueryDoc.close();
    // NAME holds a keyword so that the later case can try to build a macro's keyword from a field.
    dm->AdoConnectDoc.execute("UPDATE DOCUMENT SET FILENAME = ?, NAME = 'deletefile'", {named});
    select();
    expand("{deletefile:{doc:FILENAME}}"); // the trash question is answered No
    EXPECT_TRUE(shell.calls().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(named));
    // Nor does a value name the keyword of a macro.
    EXPECT_EQ(expand("{{doc:NAME}:" + victim + ",noconfirm}"), "deletefile:" + victim + ",noconfirm");
    EXPECT_TRUE(shell.calls().isEmpty());
}

TEST_F(MacrosTest, AClosingBraceWithoutOpeningStopsWithTheMessage)
{
    // An unmatched closing brace returns the input unexpanded, including the macros before and
    // after it, and reports the whole input once.
    EXPECT_EQ(expand("abc}"), "abc}");
    EXPECT_EQ(expand("{chr:65}x} {doc:NAME}"), "Ax} {doc:NAME}");
    EXPECT_EQ(dialogs.messages(),
        (QStringList{kInterpreterError.arg("abc}"), kInterpreterError.arg("{chr:65}x} {doc:NAME}")}));
    EXPECT_EQ(dialogs.asked().back().helpTopic, 20201);
}

TEST_F(MacrosTest, ErrorsInOneMacroAreReportedAndTheRestGoesOn)
{
    // A failing chr or format drops that macro's output and is reported in a dialog. A missing
    // field instead puts its message into the text and the log, with no dialog.
    EXPECT_EQ(expand("{chr:abc}-{doc:NAME,fillleftxx0}-{doc:NOSUCH}"),
        "-Brief-Macrovariable \"doc:NOSUCH\" verweist auf ein nicht vorhandenes Datenfeld");
    EXPECT_EQ(dialogs.messages(),
        (QStringList{kInterpreterError.arg("chr:abc"), kInterpreterError.arg("doc:NAME,fillleftxx0")}));
    EXPECT_TRUE(log().contains("Macrovariable \"doc:NOSUCH\" verweist auf ein nicht vorhandenes Datenfeld"));
}

TEST_F(MacrosTest, DeepNestingAndSelfReferencesEndInBoundedTime)
{
    // 10000 nested unknown keywords expand to a:a:...x. Each level adds its keyword and colon, 2
    // characters, and the final x adds 1, so the result has 20001 characters.
    QString nested;
    for (int i = 0; i < 10000; ++i)
        nested += "{a:";
    nested += "x" + QString(10000, '}');
    const QString result = expand(nested);
    EXPECT_EQ(result.size(), 10000 * 2 + 1);
    EXPECT_TRUE(result.startsWith("a:a:a:"));

    // A field whose value names itself is its text.
    dm->AdoQueryDoc.close();
    // The field's value contains macros, but as a value it is not expanded again. The result is
    // the stored text, with no recursion message.
    dm->AdoConnectDoc.execute(QStringLiteral("UPDATE DOCUMENT SET CATEGORY = '{doc:CATEGORY}{doc:CATEGORY}'"));
    select();
    dialogs.clear();
    EXPECT_EQ(expand("{doc:CATEGORY}"), "{doc:CATEGORY}{doc:CATEGORY}");
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Many macros, each with a long value, stay within the bounds of one expansion.
    const QString longValue(4000, '{');
    dm->AdoQueryDoc.close();
    dm->AdoConnectDoc.execute("UPDATE DOCUMENT SET NOTES = ?", {longValue});
    select();
    QString many;
    for (int i = 0; i < 500; ++i)
        many += "{doc:NOTES}";
    EXPECT_EQ(expand(many).size(), 500 * 4000);
}

TEST_F(MacrosTest, FormatsInTheirOrder)
{
    // The file, name, ext and path formats accept both slash and backslash. filedrive gives a
    // drive letter or a share, and nothing for a Unix path. main takes the first path element.
    // quote quotes "a b" but not "ab". quoteever quotes anything not empty and doubles inner
    // quotes. An unknown format leaves the value as it is.
    const struct
    {
        const char* value;
        const char* format;
        const char* expected;
    } cases[] = {
        {"", "quoteever", ""},
        {"/home/anna/Brief.txt", "file", "Brief.txt"},
        {"C:\\Daten\\Brief.txt", "FILE", "Brief.txt"},
        {"/home/anna/Brief.alt.txt", "name", "Brief.alt"},
        {"/home/anna/Brief.txt", "fileext", "txt"},
        {"/home/anna/Brief", "fileext", ""},
        {"/home/anna/Brief.txt", "filepath", "/home/anna/"},
        {"/home/anna/Brief.txt", "filedir", "/home/anna"},
        {"C:\\Daten\\Brief.txt", "filedrive", "C:"},
        {"\\\\server\\share\\Brief.txt", "filedrive", "\\\\server\\share"},
        {"/home/anna/Brief.txt", "filedrive", ""},
        {"C:\\Daten\\Kunden\\Brief.txt", "dir", "Daten\\Kunden"},
        {"/home/anna/Brief.txt", "dir", "home/anna"},
        {"/home/anna/Brief.txt", "asunc", "/home/anna/Brief.txt"},
        {"/home/anna/Brief.txt", "short", "/home/anna/Brief.txt"},
        {"Kunden\\Meier", "main", "Kunden"},
        {"Kunden", "main", "Kunden"},
        {"/home/anna", "main", "home"},
        {"a b c", "nospace", "abc"},
        {"a b", "quote", "\"a b\""},
        {"ab", "quote", "ab"},
        {"a \"b\"", "quoteever", "\"a \"\"b\"\"\""},
        {"/home/a?n*a/x.txt", "validate", "/home/ana/x.txt"},
        {"/home/anna/Brief.txt", "fileattr", ""},
        {"Dokumentarchiv", "copychar001004", "Doku"},
        {"Dokumentarchiv", "copychar006005", "entar"},
        {"Dokumentarchiv", "copychar020005", ""},
        {"42", "fillleft0060", "000042"},
        {"42", "fillleft005X", "xxx42"},
        {"123456", "fillleft0040", "123456"},
        {"42", "fillright005-", "42---"},
        {"17.05.2004 09:30:00", "date", "17.05.2004"},
        {"2004-05-17T09:30:00", "time", "09:30:00"},
        {"38124", "date", "17.05.2004"},
        {"Brief", "unknown", "Brief"},
    };
    // copycharSSSLLL takes LLL characters from position SSS, counting from 1. fillleft and
    // fillright pad to the width in three digits with the fourth character, lower-cased, and never
    // shorten: 42 with fillleft0060 becomes 000042.
    for (const auto& c : cases)
        EXPECT_EQ(macros->ApplyFormat(QString::fromUtf8(c.value), c.format), QString::fromUtf8(c.expected))
            << c.value << " " << c.format;
    // Malformed numbers in copychar, fillleft or fillright, and date on text that is no date,
    // throw DxError instead of showing a dialog.
    for (const char* bad : {"copychar0a1004", "fillleftabc0", "fillright", "copychar"})
        EXPECT_THROW(macros->ApplyFormat("Brief", bad), DxError) << bad;
    EXPECT_THROW(macros->ApplyFormat("kein Datum", "date"), DxError);
}

TEST_F(MacrosTest, FolderLevels)
{
    const QString file = TestEnv::writeFile("Archiv/Kunden/Meier/Brief.doc", "x");
    // base is the written file's folder as a backslash path without its leading slash. Its element
    // count n lets the test count dirpart levels from the front.
    const QString base = QString(TestEnv::home()).mid(1).replace('/', '\\') + "Archiv\\Kunden\\Meier";
    const int n = int(base.split('\\').size());
    EXPECT_EQ(macros->ApplyFormat(file, "dirpart,-1"), "Meier");
    // Levels count from 1, so level n-1 of n is the second-to-last folder.
    EXPECT_EQ(macros->ApplyFormat(file, QStringLiteral("dirpart,%1").arg(n - 1)), "Kunden");
    EXPECT_EQ(macros->ApplyFormat(file, "dirpart,-3,-2"), "Archiv\\Kunden");
    const struct
    {
        const char* format;
        const char* expected;
    } cases[] = {
        {"dirpart,2", "Kunden"},
        {"dirpart,-1", "Meier"},
        {"dirpart,1,2", "Archiv\\Kunden"},
        {"dirpart,3,1", "Archiv\\Kunden\\Meier"},
        {"dirpart,0,99", "Archiv\\Kunden\\Meier"},
        {"dirpart,-9", "Archiv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(macros->ApplyFormat("Archiv\\Kunden\\Meier", c.format), c.expected) << c.format;
    EXPECT_TRUE(dialogs.messages().isEmpty());

    const QString formatError = "Fehler in Makro-Formatparameter \"DirPart\"";
    // A level that is no number, or a path with no folder names, shows the format error and gives
    // the first element or nothing.
    EXPECT_EQ(macros->ApplyFormat("Archiv\\Kunden", "dirpart,x"), "Archiv");
    EXPECT_EQ(macros->ApplyFormat("\\\\", "dirpart,1"), "");
    EXPECT_EQ(dialogs.messages(), (QStringList{formatError, formatError}));
}

TEST_F(MacrosTest, CounterFiles)
{
    const QString path = TestEnv::home() + "zaehler/neu/nummer.txt";
    // A missing counter file is created along with its folders. Each +1 returns the stored number,
    // starting from 1, and stores the next, so three calls return 1, 2, 3 and leave 4.
    EXPECT_EQ(expand("{readlnfile:" + path + ",+1}"), "1");
    EXPECT_EQ(expand("{readlnfile:" + path + ",+1}"), "2");
    EXPECT_EQ(expand("{readlnfile:" + path + ",+1}"), "3");
    EXPECT_EQ(TestEnv::readFile(path), "4\n");
    EXPECT_EQ(expand("{readlnfile:" + path + "}"), "4");
    // Any other argument returns the current line and replaces it with that text.
    EXPECT_EQ(expand("{readlnfile:" + path + ",A-7}"), "4");
    EXPECT_EQ(TestEnv::readFile(path), "A-7\n");
    // Reading a missing file without an argument returns nothing and creates the file.
    EXPECT_EQ(expand("{readlnfile:" + TestEnv::home() + "leer.txt}"), "");
    EXPECT_TRUE(QFileInfo::exists(TestEnv::home() + "leer.txt"));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    const QString folder = TestEnv::makeFolder("ordner");
    // A folder in place of the file cannot be read. This is reported and gives nothing.
    EXPECT_EQ(expand("{readlnfile:" + folder + ",+1}"), "");
    EXPECT_EQ(dialogs.messages(), QStringList{kInterpreterError.arg("readlnfile:" + folder + ",+1")});
}

TEST_F(MacrosTest, AdminIniCounters)
{
    // Counters live in the Macro_ReadAdminIni section of the program folder's admin.ini. +1 from
    // nothing returns 1 and stores 2; +5 then returns 2 and stores 7.
    EXPECT_EQ(expand("{readadminini:Nummer,+1}"), "1");
    EXPECT_EQ(expand("{readadminini:Nummer,+5}"), "2");
    IniFile ini(program + "admin.ini");
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.value("Macro_ReadAdminIni", "Nummer"), "7");
    // A text argument stores that text and returns nothing. A plain read returns the stored text
    // once, and the next plain read returns nothing.
    EXPECT_EQ(expand("{readadminini:Text,Hallo}"), "");
    EXPECT_EQ(expand("{readadminini:Text}"), "Hallo");
    EXPECT_EQ(expand("{readadminini:Text}"), "");
    // Adding 1 to text that is no number is reported as an interpreter error.
    EXPECT_EQ(expand("{readadminini:Text,abc}{readadminini:Text,+1}"), "");
    EXPECT_EQ(dialogs.messages(), QStringList{kInterpreterError.arg("readadminini:Text,+1")});

    // The section of the common admin.ini is read by "adminini".
    TestEnv::writeFile("common/admin.ini", "[Document]\nStandard=Wert\n");
    EXPECT_EQ(expand("{adminini:Document,Standard}"), "Wert");
    // A missing key expands to a fixed error text.
    EXPECT_EQ(expand("{adminini:Document,Missing}"), "Fehler: AdminiINI");
}

TEST_F(MacrosTest, AdminIniCountersOfAReadOnlyProgramFolderGoToTheDataFolder)
{
    // With the program folder made unwritable, counters still count and no admin.ini appears
    // there. The test is skipped where the file system ignores permissions.
    PlatformTest::UnwritableFolder locked(program);
    if (!locked.effective())
        GTEST_SKIP() << "the file system ignores the permissions";
    EXPECT_EQ(expand("{readadminini:Nummer,+1}"), "1");
    EXPECT_EQ(expand("{readadminini:Nummer,+1}"), "2");
    EXPECT_FALSE(QFileInfo::exists(program + "admin.ini"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(MacrosTest, IdentifierCounters)
{
    // Counter names differ here only in case and share one row in IDENTNO, stored as MACRO_ plus
    // the upper-cased name with underscores for spaces.
    EXPECT_EQ(expand("{readidentno:Rechnung neu}"), "1");
    EXPECT_EQ(expand("{readidentno:rechnung neu,fillleft0050}"), "00002");
    SqlRecordSet counter(&dm->AdoConnectDoc);
    counter.setSql("SELECT * FROM IDENTNO WHERE IDNAME = 'MACRO_RECHNUNG_NEU'");
    counter.open();
    EXPECT_FALSE(counter.isEmpty());
}

TEST_F(MacrosTest, DialogsAnswerOrCancelTheExpansion)
{
    // The file chosen in the open dialog is kept, so the later opendlg macros format the same path
    // without asking again.
    dialogs.queueText("/tmp/Eingang/Rechnung 7.pdf");
    EXPECT_EQ(expand("{execopendlg:PDF-Dateien|*.pdf,file}|{opendlg:filepath}|{opendlg:dirpart,1}"),
        "Rechnung 7.pdf|/tmp/Eingang/|tmp");
    EXPECT_EQ(dialogs.asked().back().title, "Datei importieren");

    dialogs.queueText("Meier");
    EXPECT_EQ(expand("Kunde {execinputquery:Kundenname}"), "Kunde Meier");
    EXPECT_EQ(dialogs.asked().back().title, "Eingabe");
    EXPECT_EQ(dialogs.asked().back().text, "Kundenname");

    dialogs.queueText("/srv/ablage");
    // A chosen folder is returned with a trailing separator.
    EXPECT_EQ(expand("{execdirdlg:Ordner wählen}"), "/srv/ablage/");

    // A cancelled dialog ends the expansion at once; nothing after it is evaluated.
    const QString counter = TestEnv::home() + "cancel.txt";
    // No answer is queued, so each dialog is cancelled. ExpandMacros then returns no value, sets
    // AbortFlag and never runs the counter macro after it.
    for (const QString text : {"{execopendlg:*.txt}{readlnfile:%1,+1}", "{execsavedlg:*.txt}{readlnfile:%1,+1}",
             "{execinputquery:Name}{readlnfile:%1,+1}", "{messagedlg:Weiter?}{readlnfile:%1,+1}",
             "{execdirdlg:Ordner}{readlnfile:%1,+1}", "{execprintdlg}{readlnfile:%1,+1}"}) {
        EXPECT_FALSE(macros->ExpandMacros(text.arg(counter))) << text.toStdString();
        EXPECT_TRUE(macros->AbortFlag);
        EXPECT_FALSE(QFileInfo::exists(counter));
    }
    EXPECT_EQ(expand("{doc:NAME}"), "Brief");
    // The next expansion clears AbortFlag.
    EXPECT_FALSE(macros->AbortFlag);

    dialogs.queueButton(Dialogs::Ok);
    // With Ok, expansion continues after messagedlg, which adds no text of its own.
    EXPECT_EQ(expand("{messagedlg:Weiter?}ja"), "ja");

    QString printer;
    // With the printer hooks set, execprintdlg passes the chosen printer to SetDefaultPrinter and
    // expands to nothing.
    macros->ChoosePrinter = [] { return std::optional<QString>("Buero"); };
    macros->SetDefaultPrinter = [&](const QString& name) {
        printer = name;
        return true;
    };
    EXPECT_EQ(expand("{execprintdlg}gedruckt"), "gedruckt");
    EXPECT_EQ(printer, "Buero");
}

TEST_F(MacrosTest, FilesCopiedAndDeleted)
{
    const QString source = TestEnv::writeFile("Brief.txt", "Inhalt");
    dm->AdoQueryDoc.close();
    dm->AdoConnectDoc.execute(QStringLiteral("UPDATE DOCUMENT SET FILENAME = '%1'").arg(source));
    select();
    const QString target = TestEnv::home() + "Kopie.txt";
    // copydocfile copies the current document's file to the target.
    expand("{copydocfile:" + target + "}");
    EXPECT_EQ(TestEnv::readFile(target), "Inhalt");
    TestEnv::writeFile("Kopie.txt", "alt");
    expand("{copydocfile:" + target + "}"); // the question is answered No
    EXPECT_EQ(TestEnv::readFile(target), "alt");
    EXPECT_EQ(dialogs.messages().back(), "Soll die Datei \"" + target + "\" überschrieben werden?");

    expand("{deletefile:" + target + "}"); // the trash question is answered No
    EXPECT_TRUE(shell.calls().isEmpty());
    // Only with NoConfirm is the deletion passed to the shell, exactly once.
    expand("{deletefile:" + target + ",NoConfirm}");
    ASSERT_EQ(shell.calls().size(), 1);
}

TEST_F(MacrosTest, RestrictedModeLeavesEverythingWithEffectsAsWritten)
{
    const QString victim = TestEnv::writeFile("wichtig.txt", "x");
    const QString counter = TestEnv::home() + "zaehler.txt";
    // Restricted mode leaves each macro that has an effect as written and logs it: deletion,
    // counter, input dialog and API call. doc, chr and self still expand.
    const QString text = "{deletefile:" + victim + ",noconfirm}{readlnfile:" + counter
        + ",+1}{execinputquery:Wer?}{vxapi:setautorun,1}|{doc:NAME}|{chr:65}|{self:doctable}";
    EXPECT_EQ(expand(text, TMacroInterpreter::Mode::Restricted),
        "{deletefile:" + victim + ",noconfirm}{readlnfile:" + counter
            + ",+1}{execinputquery:Wer?}{vxapi:setautorun,1}|Brief|A|DOCUMENT");
    EXPECT_TRUE(shell.calls().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(counter));
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_TRUE(log().contains("{deletefile:" + victim + ",noconfirm}"));
}

TEST_F(MacrosTest, ACancelledMacroCancelsItsStatement)
{
    // Each SQL line is expanded in full mode, so a dialog in a WHERE clause is asked and can be
    // cancelled.
    dm->ExpandLine = [this](const QString& line) { return macros->ExpandMacros(line); };
    DocumentQuery runner(*dm);
    ASSERT_TRUE(runner.RunSelect("WHERE DOCID = 7"));
    // The current SQL is kept to check that a cancelled select leaves the record set as it was.
    const QStringList current = dm->AdoQueryDoc.sql();
    // Without the rule the second line would run with the first line's text.
    EXPECT_FALSE(runner.ExecuteDocQuery({"DELETE FROM DOCUMENT", "WHERE NAME = '{execinputquery:Name}'"}));
    EXPECT_FALSE(runner.RunSelect("WHERE NAME = '{execinputquery:Name}'"));
    // The earlier query stays open on document 7, and the cancel shows no error dialog.
    EXPECT_EQ(dm->AdoQueryDoc.sql(), current);
    EXPECT_EQ(dm->AdoQueryDoc.integer("DOCID"), 7);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    dialogs.queueText("Brief");
    // With an answer queued, the placeholder becomes Brief and the select finds document 7.
    ASSERT_TRUE(runner.RunSelect("WHERE NAME = '{execinputquery:Name}'"));
    EXPECT_EQ(dm->AdoQueryDoc.recordCount(), 1);
}

TEST_F(MacrosTest, ApiCommandsAndTheCommandPrompt)
{
    // CommandPromptText wraps typed text as a VxAPI call. A bare name, with or without arguments,
    // gets the prefix and braces, and text starting with VxAPI: gets only braces. A braced macro
    // stays as typed, while a braced bare action name gets the prefix inside.
    const struct
    {
        const char* typed;
        const char* expected;
    } prompts[] = {
        {"ListMainMenuEntries", "{VxAPI:ListMainMenuEntries}"},
        {"CreateTestDocs,10", "{VxAPI:CreateTestDocs,10}"},
        {"VxAPI:SetAutorun,1", "{VxAPI:SetAutorun,1}"},
        {"{doc:NAME}", "{doc:NAME}"},
        {"{ActDocOpen}", "{VxAPI:ActDocOpen}"},
    };
    for (const auto& p : prompts)
        EXPECT_EQ(TMacroInterpreter::CommandPromptText(p.typed), p.expected) << p.typed;

    QStringList ran;
    // Two actions share one name, and only the first one listed runs. An action without a handler
    // is still listed.
    macros->Actions = {
        {"ActDocOpen", "Dokument", "Ö&ffnen", [&] { ran << "open"; }},
        {"ActFileDbOpen", "Datei", "Archiv ö&ffnen...", [&] { ran << "archive"; }},
        {"ActFileDbOpen", "Datei", "Archiv ö&ffnen...", [&] { ran << "again"; }},
        {"ActHelp", "", "&Hilfe", nullptr},
    };
    int testDocs = -1;
    macros->CreateTestDocs = [&](int count) { testDocs = count; };
    QString shownCaption, shownText;
    macros->ShowText = [&](const QString& caption, const QString& text) {
        shownCaption = caption;
        shownText = text;
    };

    // The typed name is matched regardless of case. The prompt offers ListMainMenuEntries as its
    // preset.
    dialogs.queueText("actdocopen");
    macros->RunCommandPrompt();
    EXPECT_EQ(dialogs.asked().back().title, "Befehlsinterpreter");
    EXPECT_EQ(dialogs.asked().back().text, "Geben Sie einen Befehl ein");
    EXPECT_EQ(dialogs.asked().back().preset, "VxAPI:ListMainMenuEntries");
    dialogs.queueText("CreateTestDocs,12");
    macros->RunCommandPrompt();
    // An empty entry, a cancelled prompt and an unknown action run nothing.
    dialogs.queueText("");
    macros->RunCommandPrompt();
    macros->RunCommandPrompt(); // cancelled
    expand("{vxapi:NoSuchAction}");
    EXPECT_EQ(ran, QStringList{"open"});
    EXPECT_EQ(testDocs, 12);

    // A count that is no number is reported and leaves the hook uncalled.
    expand("{vxapi:CreateTestDocs,zwölf}");
    EXPECT_EQ(testDocs, 12);
    EXPECT_EQ(dialogs.messages(), QStringList{kInterpreterError.arg("vxapi:CreateTestDocs,zwölf")});

    // SetAutorun with 1 writes an autostart entry containing ExeName, and with nein removes it.
    const QString autostart = TestEnv::home() + ".config/autostart/VexilonPro.desktop";
    macros->ExeName = "/opt/doxarel/doxarel";
    expand("{VxAPI:SetAutorun,1}");
    EXPECT_TRUE(TestEnv::readFile(autostart).contains("/opt/doxarel/doxarel"));
    expand("{VxAPI:SetAutorun,nein}");
    EXPECT_FALSE(QFileInfo::exists(autostart));

    dialogs.queueText("ListMainMenuEntries");
    macros->RunCommandPrompt();
    EXPECT_EQ(shownCaption, "Dravonel Menüeinträge");
    // The listing is a warning, a rule of 56 dashes, a header and another rule. Then comes one
    // line per distinct action, ordered by menu path, with & marks removed and the path padded to
    // 37 characters. An action with no menu name is listed by its caption alone.
    const QString rule(56, '-');
    EXPECT_EQ(shownText.split('\n'),
        (QStringList{"ACHTUNG: Führen Sie die API-Befehle nicht unüberlegt aus!", rule,
            QString("Menüeinträge").leftJustified(37) + "API-Befehl", rule,
            QString("Datei.Archiv öffnen...").leftJustified(37) + ": ActFileDbOpen",
            QString("Dokument.Öffnen").leftJustified(37) + ": ActDocOpen",
            QString("Hilfe").leftJustified(37) + ": ActHelp"}));
}
} // namespace
