/*
 * Tests document records and the file helpers beneath them. The fixture creates a fresh DOCUMENT
 * table, opens a record set on it, and builds each TDravonelDocument over that record set, the
 * program settings, a RecordingShell and ScriptedDialogs. A test puts a record into insert state,
 * calls CreateFile, Open, Rename, Delete and similar, then checks FILENAME and NAME, the files on
 * disk, the shell calls recorded and the messages collected. It then posts or cancels the record
 * before inserting the next one. The free tests at the end call the file-name, copy, move and
 * recycle helpers directly, with their own dialogs, shell and progress recorders.
 */
#include "DocumentsFixture.h"

#include "archive/DataMod.h"
#include "documents/Document.h"
#include "platform/Dialogs.h"
#include "platform/FileOperations.h"
#include "platform/Shell.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "settings/ProgramLanguage.h"
#include "settings/ProgramSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Shared fixture: every member is rebuilt for each test, so files and records from one test are
// never seen by the next through these objects.
class DocumentTest : public testing::Test
{
protected:
    // The order matters: the table must exist before the record set opens its query on it.
    void SetUp() override
    {
        // dialogs is declared before dm, so it is built earlier and destroyed later, and the
        // address handed over here stays valid for dm's whole life.
        dm = std::make_unique<TDModul>(
            TDModul::Environment{TestEnv::makeFolder("program"), TestEnv::home() + "common/", "anna", "PC1", &dialogs});
        db.create(TestEnv::home() + "test.dva");
        // NAME is limited to 20 characters; the rename test relies on that limit to make saving
        // fail.
        db.execute("CREATE TABLE DOCUMENT (DOCID INTEGER NOT NULL, NAME TEXT(20), PROJECT TEXT(100), "
                   "FILENAME TEXT(250), APPLNAME TEXT(30), PRIMARY KEY (DOCID))");
        // The record set needs its connection and query before open(); after that, the current
        // record is what every document built by document() acts on.
        records.setConnection(&db);
        records.setSql("SELECT * FROM DOCUMENT");
        records.open();
    }

    // A new record in insert state, as the record rules see it before saving.
    void insert(qint64 id, const QString& name, const QString& type, const QString& project = {},
        const QString& file = "[automatisch]")
    {
        // append() leaves the record set in insert state; nothing reaches the table until post().
        records.append();
        records.setInteger("DOCID", id);
        records.setText("NAME", name);
        records.setText("PROJECT", project);
        records.setText("APPLNAME", type);
        // The default FILENAME is the automatic mark, which CreateFile replaces with a generated
        // path under the documents folder.
        records.setText("FILENAME", file);
    }
    // A saved record standing on a file.
    QString saved(qint64 id, const QString& name, const QString& type, const QString& file)
    {
        insert(id, name, type, {}, file);
        // Posting returns the record set to browse state, which the Open, Rename and Delete tests
        // start from.
        records.post();
        return file;
    }
    // Each call builds a new document over the same shared objects, so results are read back from
    // records rather than from the returned value.
    TDravonelDocument document() { return TDravonelDocument(*dm, settings, shell, records); }
    // Automatic files land in this folder, or in its subfolders when the record names a project.
    QString docs() const { return TestEnv::home() + "Dokumente/Dokumente/"; }

    ScriptedDialogs dialogs;
    std::unique_ptr<TDModul> dm;
    ProgramSettings settings;
    // Records each Open, Print, OpenWith and MoveToTrash request, and answers with the result set
    // through setResult.
    RecordingShell shell;
    SqlConnection db;
    // Declared after the connection, so it is destroyed first and never outlives the connection it
    // uses.
    SqlRecordSet records;
};

// Records what the progress window is told.
struct RecordingProgress : ProgressSink
{
    QStringList titles;
    int maximum = 0;
    int position = 0;
    void setTitle(const QString& title) override { titles.append(title); }
    void setMaximum(int m) override { maximum = m; }
    void setPosition(int p) override { position = p; }
    void setText(const QString&) override { }
    // Never reports cancelling, so every copy, move and recycle runs to its end.
    bool cancelled() override { return false; }
};
} // namespace

// Name characters that are not allowed in a file name are dropped, and the backslashes of the
// project become folders. For example, "Brief/An?Meier" in project "Kunden\Meier" gives
// Kunden/Meier/BriefAnMeier.txt.
TEST_F(DocumentTest, AutomaticFileNamesFromNameAndProject)
{
    insert(1, "Brief/An?Meier", ".txt", "Kunden\\Meier");
    auto first = document();
    ASSERT_TRUE(first.CreateFile());
    const QString expected = docs() + "Kunden/Meier/BriefAnMeier.txt";
    EXPECT_EQ(records.text("FILENAME"), expected);
    EXPECT_TRUE(QFileInfo(expected).isFile());
    EXPECT_EQ(QFileInfo(expected).size(), 0) << "a text type without template: an empty file";
    // The first record is posted so that its file exists before the second record asks for the
    // same name.
    records.post();

    // Same name and project again: the file is already there, so the number 1 goes before the
    // extension.
    insert(2, "Brief/An?Meier", ".txt", "Kunden\\Meier");
    ASSERT_TRUE(document().CreateFile());
    EXPECT_EQ(records.text("FILENAME"), docs() + "Kunden/Meier/BriefAnMeier1.txt");
    records.post();

    const struct
    {
        qint64 id;
        const char* name;
        const char* project;
        const char* type;
        const char* file;
        QString expected;
    } cases[] = {
        {7,
            "?"
            "?//",
            "", ".txt", "[automatisch]", "7.txt"},
        {8, "Plan", "..\\..\\Privat\\.", ".txt", "[automatisch]", "Privat/Plan.txt"},
        {9, "Brief v1.2", "", ".txt", "[automatisch]Vorlage.rtf", "Brief v12.rtf"},
        {10, "Mail", "", "email", "[automatisch]", "Mail.eml"},
    };
    for (const auto& c : cases) {
        insert(c.id, c.name, c.type, c.project, c.file);
        EXPECT_TRUE(document().CreateFile()) << c.name;
        EXPECT_EQ(records.text("FILENAME"), docs() + c.expected) << c.name;
        // Cancelling drops the inserted record so that the next insert starts from a clean record
        // set.
        records.cancel();
    }
    // A name is cut to 240 bytes with its extension, counted in UTF-8.
    for (const auto& [letters, letter] : {std::pair{80, u'ä'}, {118, u'ö'}, {130, u'ü'}}) {
        insert(11, QString(letters, letter), ".txt");
        EXPECT_TRUE(document().CreateFile()) << letters;
        // Each umlaut is 2 bytes in UTF-8, and ".txt" adds 4. With 80 letters that is 164 bytes,
        // which is kept. With 118 it is 236 + 4 = 240 bytes, which is exactly the limit. With 130
        // it would be 264 bytes, so the name is cut back to 118 letters.
        EXPECT_EQ(records.text("FILENAME"), docs() + QString(std::min(letters, 118), letter) + ".txt") << letters;
        records.cancel();
    }
}

// An .odt type with a template file gets a byte-for-byte copy of that template instead of an empty
// file.
TEST_F(DocumentTest, TemplatesAreCopied)
{
    TestEnv::writeFile("Templates/Brief.odt", "PK odt template");
    insert(1, "Angebot", ".odt");
    ASSERT_TRUE(document().CreateFile());
    EXPECT_EQ(TestEnv::readFile(records.text("FILENAME")), "PK odt template");
    records.post();

    // The copy command names the source of the new file.
    const QString source = TestEnv::writeFile("alt/Quelle.odt", "the old document");
    insert(2, "Kopie", ".odt");
    auto copy = document();
    // TemplatePath set on the document takes the place of the type's template, and no message is
    // shown.
    copy.TemplatePath = source;
    ASSERT_TRUE(copy.CreateFile());
    EXPECT_EQ(TestEnv::readFile(records.text("FILENAME")), "the old document");
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // An existing file is left as it is.
    records.cancel();
    // When FILENAME already names an existing file, CreateFile still reports success, keeps the
    // path and leaves the content unchanged.
    insert(3, "Da", ".odt", {}, source);
    EXPECT_TRUE(document().CreateFile());
    EXPECT_EQ(records.text("FILENAME"), source);
    EXPECT_EQ(TestEnv::readFile(source), "the old document");
}

TEST_F(DocumentTest, AVanishedTemplateGivesTheMessageAndAnEmptyFile)
{
    const QString vanishing = TestEnv::writeFile("Templates/Leer.odt", "PK");
    insert(1, "Angebot", ".odt");
    auto doc = document();
    // The type must use a template file, so removing it afterwards reaches the missing-template
    // branch. The document is built while the file still exists and is only removed before
    // CreateFile.
    ASSERT_EQ(doc.ApplInfo.RegApplInfo().ShellNewKind, "FileName");
    QFile::remove(vanishing);
    ASSERT_TRUE(doc.CreateFile());
    EXPECT_EQ(QFileInfo(records.text("FILENAME")).size(), 0);
    // After the failure, TemplatePath is set to "NullFile" and an empty file is made in place of
    // the copy.
    EXPECT_EQ(doc.TemplatePath, "NullFile");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0],
        QString("Standard-Dokumentvorlage \"%1\" nicht gefunden. Um dieses Problem zukünftig zu vermeiden, sollten Sie "
                "mit dem Anwendungsprogramm \"ODT-Dokument\" ein lerres Dokument unter dem Dateinamen \"%1\" "
                "speichern.")
            .arg(vanishing));
}

TEST_F(DocumentTest, UnknownTypesGetEmptyFilesAndAnUnnamedFilter)
{
    insert(1, "Daten", ".zzqx7");
    auto doc = document();
    // An extension the type registry does not know gives a filter with an empty caption in front
    // of " (*.ext)".
    EXPECT_EQ(doc.FileFilter(), " (*.zzqx7)|*.zzqx7");
    ASSERT_TRUE(doc.CreateFile());
    EXPECT_EQ(records.text("FILENAME"), docs() + "Daten.zzqx7");
    records.cancel();

    insert(2, "Web", "url", {}, "https://example.org");
    // A web address has no file type, so the filter offers all files.
    EXPECT_EQ(document().FileFilter(), "Alle Dateien (*.*)|*.*");
}

TEST_F(DocumentTest, AFolderWithoutWriteAccessMakesNoFile)
{
    const QString folder = TestEnv::makeFolder("Dokumente/Dokumente");
    PlatformTest::UnwritableFolder locked(folder);
    // Some systems still let this user write into a locked folder; the test is skipped there,
    // because the failure branch cannot be reached.
    if (!locked.effective())
        GTEST_SKIP() << "the file system lets this user write anyway";
    insert(1, "Brief", ".txt");
    // The failure shows exactly one message, and no file and no path are left behind.
    EXPECT_FALSE(document().CreateFile());
    EXPECT_FALSE(QFileInfo::exists(folder + "Brief.txt"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(
        dialogs.messages()[0].startsWith("Die Datei \"" + folder + "Brief.txt\" konnte nicht angelegt werden."));
}

TEST_F(DocumentTest, FileMakerUsesTheCurrentDocumentsTemplate)
{
    const QString source = TestEnv::writeFile("alt/Quelle.txt", "Inhalt");
    insert(1, "Kopie", ".txt");
    auto current = document();
    current.TemplatePath = source;
    // The file maker does the same work for records that have no document of their own. When
    // CurrentDocument is set, its TemplatePath supplies the content.
    TDocumentFileMaker maker(*dm, settings, shell);
    maker.CurrentDocument = &current;
    maker.ensureFile(records);
    EXPECT_EQ(TestEnv::readFile(records.text("FILENAME")), "Inhalt");
    records.post();

    // With no current document, the plain automatic file is made: an empty Neu.txt.
    maker.CurrentDocument = nullptr;
    insert(2, "Neu", ".txt");
    maker.ensureFile(records);
    EXPECT_EQ(records.text("FILENAME"), docs() + "Neu.txt");
    EXPECT_TRUE(QFileInfo::exists(docs() + "Neu.txt"));
    records.post();

    // A record naming an existing file keeps it; the next automatic file of the same name gets a number.
    insert(3, "Neu", ".txt", {}, docs() + "Neu.txt");
    // The record names a file that exists, so the maker keeps it. The record is cancelled
    // afterwards, but the file stays on disk, and that is what makes the next automatic name
    // collide.
    maker.ensureFile(records);
    EXPECT_EQ(records.text("FILENAME"), docs() + "Neu.txt");
    records.cancel();
    insert(4, "Neu", ".txt");
    maker.ensureFile(records);
    // Neu.txt is taken, so the automatic file becomes Neu1.txt.
    EXPECT_EQ(records.text("FILENAME"), docs() + "Neu1.txt");
    EXPECT_EQ(QFileInfo(docs() + "Neu1.txt").size(), 0);
}

TEST_F(DocumentTest, AFileNamedLikeTheAutomaticMarkIsNotTheDocumentsFile)
{
    // A file "[automatisch]" in the working folder does not keep a new document from getting its own.
    const QString before = QDir::currentPath();
    // A file literally named "[automatisch]" in the working folder must not be mistaken for the
    // record's relative file name, either by the file maker or by CreateFile.
    ASSERT_TRUE(QDir::setCurrent(TestEnv::makeFolder("arbeit")));
    TestEnv::writeFile("arbeit/[automatisch]", "fremd");
    TDocumentFileMaker maker(*dm, settings, shell);
    insert(1, "Neu", ".txt");
    maker.ensureFile(records);
    const QString made = records.text("FILENAME");
    insert(2, "Auch neu", ".txt");
    const bool created = document().CreateFile();
    const QString second = records.text("FILENAME");
    // The results are captured before the working folder is restored, so the checks below cannot
    // leave later tests running in another folder.
    QDir::setCurrent(before);
    EXPECT_EQ(made, docs() + "Neu.txt");
    EXPECT_TRUE(QFileInfo::exists(made));
    EXPECT_TRUE(created);
    EXPECT_EQ(second, docs() + "Auch neu.txt");
    // The stray file's content is unchanged, so neither path wrote through it.
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "arbeit/[automatisch]"), "fremd");
}

TEST_F(DocumentTest, TheAutomaticMarkIsStoredAndReadAlikeInEveryLanguage)
{
    // The mark is data: an English window must neither write a translated mark nor miss the stored one.
    ProgramLanguage::Translators translators;
    // With the English translation installed, the record must still hold the untranslated mark and
    // must still recognize it.
    ASSERT_TRUE(translators.install(*QCoreApplication::instance(), QStringLiteral("en"),
        ProgramLanguage::translationsFolder(TestEnv::programFolder())));
    insert(1, "Englisch", ".txt");
    EXPECT_TRUE(document().CreateFile());
    // The documents folder has its English name here; the file is made there, under the document's name.
    const QString made = records.text("FILENAME");
    EXPECT_TRUE(made.endsWith("/Englisch.txt")) << made.toStdString();
    EXPECT_TRUE(QFileInfo::exists(made)) << made.toStdString();
    // No file named after the mark appears in the working folder. That would happen if a
    // translated mark made the stored one look like a plain relative path.
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + "/[automatisch]"));
}

// CanOpen depends on the type. Internal notes and web addresses count as openable whatever
// FILENAME holds. File types and "email" need an existing file. An empty type is never openable,
// even when its file exists.
TEST_F(DocumentTest, KindsDecideWhatCanBeOpened)
{
    const QString file = TestEnv::writeFile("a.txt", "x");
    const struct
    {
        const char* type;
        QString file;
        bool canOpen;
    } cases[] = {{"vxtext", "(internes Dokument)", true}, {"url", "https://example.org", true}, {".txt", file, true},
        {".txt", TestEnv::home() + "missing.txt", false}, {"email", file, true},
        {"email", TestEnv::home() + "missing.eml", false}, {"", file, false}};
    qint64 id = 1;
    for (const auto& c : cases) {
        insert(id++, "x", c.type, {}, c.file);
        EXPECT_EQ(document().CanOpen(), c.canOpen) << c.type << " " << c.file.toStdString();
        records.cancel();
    }
}

TEST_F(DocumentTest, OpenPrintAndPreviewGoThroughTheShell)
{
    const QString file = saved(1, "Brief", ".txt", TestEnv::writeFile("Brief.txt", "x"));
    auto doc = document();
    // DocumentOpened is static and shared by all documents, so it is reset first to show that this
    // Open is the call that sets it.
    TDravonelDocument::DocumentOpened = false;
    EXPECT_TRUE(doc.Open());
    EXPECT_TRUE(TDravonelDocument::DocumentOpened);
    EXPECT_TRUE(doc.Print("Buero"));
    // From here on the shell refuses printing, and Print passes that answer on.
    shell.setResult(RecordingShell::Operation::Print, false);
    EXPECT_FALSE(doc.Print()) << "the shell's answer is the result";
    // The three calls are one Open, a print on the named printer, and a print whose empty printer
    // argument means the default printer.
    ASSERT_EQ(shell.calls().size(), 3);
    EXPECT_EQ(shell.calls()[0].operation, RecordingShell::Operation::Open);
    EXPECT_EQ(shell.calls()[0].arguments.value(0), file);
    EXPECT_EQ(shell.calls()[1].operation, RecordingShell::Operation::Print);
    EXPECT_EQ(shell.calls()[1].arguments, QStringList({file, "Buero"})) << "on the printer chosen";
    EXPECT_EQ(shell.calls()[2].arguments, QStringList({file, ""})) << "on the default printer";
    shell.setResult(RecordingShell::Operation::Open, false);
    EXPECT_FALSE(doc.Open());

    // Preview checks that the preview program exists before calling the shell. A missing one gives
    // a message and false.
    settings.ApplCfg.PreviewExe = TestEnv::home() + "viewer";
    EXPECT_FALSE(doc.Preview());
    EXPECT_EQ(
        dialogs.messages().value(0), "Das Vorschauprogramm \"" + TestEnv::home() + "viewer\" wurde nicht gefunden.");
    TestEnv::writeFile("viewer", "#!/bin/sh\n");
    // The calls from the earlier steps are cleared, so the count below only covers Preview.
    shell.clear();
    EXPECT_TRUE(doc.Preview());
    ASSERT_EQ(shell.calls().size(), 1);
    EXPECT_EQ(shell.calls()[0].operation, RecordingShell::Operation::OpenWith);
    EXPECT_EQ(shell.calls()[0].arguments, QStringList({TestEnv::home() + "viewer", file}));
}

TEST_F(DocumentTest, NotesGoToTheNoteEditor)
{
    saved(1, "Notiz", "vxtext", "(internes Dokument)");
    QStringList verbs;
    // The handler is static, so it must be reset at the end of the test, or later tests would send
    // their notes here. Each recorded entry is the verb, followed by the printer when one was
    // given.
    TDravonelDocument::setNoteVerbHandler([&](TDravonelDocument&, const QString& verb, const QString& printer) {
        verbs.append(printer.isEmpty() ? verb : verb + " " + printer);
    });
    auto doc = document();
    // ShellVerb and Print hand the verb to the note handler and still return false, while Open
    // returns true. None of them reaches the shell.
    EXPECT_FALSE(doc.ShellVerb("open"));
    EXPECT_FALSE(doc.Print());
    EXPECT_FALSE(doc.Print("Buero"));
    EXPECT_TRUE(doc.Open()) << "the note editor has it";
    TDravonelDocument::setNoteVerbHandler({});
    EXPECT_EQ(verbs, QStringList({"open", "print", "print Buero", "open"}));
    EXPECT_TRUE(shell.calls().isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Without a note editor the user is told so.
    EXPECT_FALSE(doc.Open());
    // With the handler cleared, Open and Print each add one message naming the note and the verb's
    // action.
    EXPECT_FALSE(doc.Print("Buero"));
    EXPECT_EQ(dialogs.messages(),
        QStringList({"Die interne Notiz \"Notiz\" kann nicht geöffnet werden: Der Notizeditor ist in dieser Version "
                     "noch nicht enthalten.",
            "Die interne Notiz \"Notiz\" kann nicht gedruckt werden: Der Notizeditor ist in dieser Version noch "
            "nicht enthalten."}));
    EXPECT_TRUE(shell.calls().isEmpty());
}

TEST_F(DocumentTest, OpenWithOffersTheTypesProgramsOrAProgramPicker)
{
    DocumentsTest::writeDesktopEntry(
        "org.test.Editor.desktop", "Type=Application\nName=Editor\nExec=/opt/edit %F\nMimeType=text/plain;\n");
    const QString file = saved(1, "Brief", ".txt", TestEnv::writeFile("Brief.txt", "Hallo"));
    QStringList offered;
    TDravonelDocument::setOpenWithHandler(
        [&](const QString&, const QList<const DesktopDatabase::DesktopEntry*>& programs) -> std::optional<QString> {
            for (const auto* program : programs)
                offered.append(program->id);
            // The handler returns the chosen program's command line, or nullopt when there is
            // nothing to choose. The shell then receives that command line and the file.
            return programs.isEmpty() ? std::nullopt : std::optional<QString>(programs.first()->exec);
        });
    EXPECT_TRUE(document().OpenWith());
    EXPECT_TRUE(offered.contains("org.test.Editor.desktop"));
    ASSERT_EQ(shell.calls().size(), 1);
    EXPECT_EQ(shell.calls()[0].arguments, QStringList({"/opt/edit %F", file}));
    TDravonelDocument::setOpenWithHandler({});
    // Without a handler, OpenWith fails, and no fallback is tried for a file type.
    EXPECT_FALSE(document().OpenWith()) << "no window to choose with";

    // A web address: the program picker, remembered in the settings.
    saved(2, "Web", "url", "https://example.org");
    // A web address goes to the text-entry program picker instead. A cancelled entry returns
    // false. A chosen program is stored in OpenWithExe and then started with the address.
    shell.clear();
    dialogs.queueText(std::nullopt);
    EXPECT_FALSE(document().OpenWith());
    dialogs.queueText("/usr/bin/browser");
    EXPECT_TRUE(document().OpenWith());
    EXPECT_EQ(settings.ApplCfg.OpenWithExe, "/usr/bin/browser");
    ASSERT_EQ(shell.calls().size(), 1);
    EXPECT_EQ(shell.calls()[0].arguments, QStringList({"/usr/bin/browser", "https://example.org"}));
    EXPECT_EQ(dialogs.asked().last().title, "Anwendung öffnen");
    dialogs.queueText(std::nullopt);
    document().OpenWith();
    // The next picker is preset with the program stored before.
    EXPECT_EQ(dialogs.asked().last().preset, "/usr/bin/browser") << "starts at the program chosen before";
}

TEST_F(DocumentTest, RenameKeepsTheExtensionAndStoresTheName)
{
    const QString old = saved(1, "Brief", ".txt", TestEnv::writeFile("docs/Brief.txt", "x"));
    auto doc = document();
    // The extension of the new name is ignored and the file keeps .txt. NAME stores the name
    // without an extension, and the record is posted back to browse state.
    EXPECT_TRUE(doc.Rename("Antwort.doc"));
    const QString renamed = TestEnv::home() + "docs/Antwort.txt";
    EXPECT_TRUE(QFileInfo::exists(renamed));
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_EQ(records.text("FILENAME"), renamed);
    EXPECT_EQ(records.text("NAME"), "Antwort");
    EXPECT_EQ(records.state(), SqlRecordSet::State::Browse);

    // A new name that differs only in letter case counts as success, and the file keeps its
    // current name.
    EXPECT_TRUE(doc.Rename("ANTWORT")) << "other letter case only: nothing changes";
    EXPECT_TRUE(QFileInfo::exists(renamed));

    dialogs.queueText("Abschied");
    // Without an argument, Rename asks for the name and presets the current NAME.
    EXPECT_TRUE(doc.Rename());
    EXPECT_EQ(dialogs.asked().last().title, "Umbenennen");
    EXPECT_EQ(dialogs.asked().last().text, "Neuer Dokumentname");
    EXPECT_EQ(dialogs.asked().last().preset, "Antwort");
    EXPECT_EQ(records.text("FILENAME"), TestEnv::home() + "docs/Abschied.txt");

    dialogs.queueText(std::nullopt);
    // Cancelling the question counts as success and leaves NAME as it was.
    EXPECT_TRUE(doc.Rename()) << "cancelling keeps the name";
    EXPECT_EQ(records.text("NAME"), "Abschied");
}

TEST_F(DocumentTest, RenameRefusesTakenAndInvalidNames)
{
    saved(1, "Brief", ".txt", TestEnv::writeFile("docs/Brief.txt", "mine"));
    const QString other = TestEnv::writeFile("docs/Rechnung.txt", "another document");
    auto doc = document();
    // Each rejected name shows one message: a name whose file already exists, a name with a folder
    // separator, a blank name, and a character not allowed in file names. dialogs is cleared first
    // so that every name is counted on its own.
    for (const char* name : {"Rechnung", "sub/dir", "  ", "a|b"}) {
        dialogs.clear();
        EXPECT_FALSE(doc.Rename(name)) << name;
        EXPECT_EQ(dialogs.messages().size(), 1) << name;
    }
    EXPECT_EQ(TestEnv::readFile(other), "another document");
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "docs/Brief.txt"), "mine");
    EXPECT_EQ(records.text("NAME"), "Brief");
}

TEST_F(DocumentTest, RenameGivesTheFileItsNameBackWhenTheRecordCannotStoreIt)
{
    const QString old = saved(1, "Brief", ".txt", TestEnv::writeFile("docs/Brief.txt", "x"));
    auto doc = document();
    // NAME holds at most 20 characters: the new name cannot be stored.
    EXPECT_FALSE(doc.Rename("Ein viel zu langer Dokumentname"));
    // The file is renamed first. When posting the 31-character name into the 20-character field
    // fails, the file gets its old name back, the record returns to browse state with its old
    // values, and the save error is the last message.
    EXPECT_TRUE(QFileInfo::exists(old)) << "the file has its old name again";
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + "docs/Ein viel zu langer Dokumentname.txt"));
    EXPECT_EQ(records.state(), SqlRecordSet::State::Browse);
    EXPECT_EQ(records.text("FILENAME"), old);
    EXPECT_EQ(records.text("NAME"), "Brief");
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.messages().last(), "Fehler beim Speichern von \"Name,FileName\" in Tabelle \"DOCUMENT\".");
}

TEST_F(DocumentTest, DeleteRemovesRecordAndFile)
{
    const QString file = saved(1, "Brief", ".txt", TestEnv::writeFile("Brief.txt", "x"));
    const QString kept = saved(2, "Behalten", ".txt", TestEnv::writeFile("Behalten.txt", "x"));
    // Delete works on the current record, so the first record, Brief, is selected explicitly.
    records.first();
    auto doc = document();
    doc.Delete(true);
    // The test expects State 2 after a delete with true.
    EXPECT_EQ(doc.State, 2);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(records.recordCount(), 1);
    records.first();
    // With false, the record goes but the file stays on disk.
    document().Delete(false);
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_EQ(records.recordCount(), 0);
}

// --- file helpers -------------------------------------------------------------------------

TEST(FileNameHelpersTest, CleanFileName)
{
    // With namePart true, folder separators, dots, colons, line breaks and the characters
    // []";<>|*=? are all dropped. With false, the result is a path: backslashes become slashes,
    // runs of separators shrink to one, and a leading double separator, as in a network path, is
    // kept.
    const struct
    {
        const char* text;
        bool namePart;
        const char* cleaned;
    } cases[] = {
        {"Brief/An?Meier", true, "BriefAnMeier"},
        {"a[b]c;d\"e<f>g|h*i=j", true, "abcdefghij"},
        {"C:\\Kunden\\Meier.v2", true, "CKundenMeierv2"},
        {"Zeile\nzwei", true, "Zeilezwei"},
        {"Kunden\\\\Meier\\Brief?", false, "Kunden/Meier/Brief"},
        {"/home/a//b/c.txt", false, "/home/a/b/c.txt"},
        {"\\\\server\\share\\x", false, "//server/share/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanFileName(c.text, c.namePart), c.cleaned) << c.text;
    // A worked case for the next check: "?*" is removed before counting. That leaves 250 a's plus
    // the 5 characters of "..:.\", which is 255 in all, so the cut falls right after them and
    // drops the b's. Removing the dots, colon and backslash afterwards leaves 250 a's.
    EXPECT_EQ(CleanFileName(QString(300, 'a'), true).size(), 255);
    // The 255 are counted before dots, colons and backslashes go, after the other characters.
    EXPECT_EQ(CleanFileName(QString(250, 'a') + "?*" + "..:.\\" + QString(10, 'b'), true), QString(250, 'a'));
    EXPECT_EQ(CleanFileName(QString(), true), QString());
    EXPECT_EQ(CleanFileName(QString(), false), QString());
}

// A valid name needs a non-blank file part with no colon, backslash, ?, quote or |, and no empty
// segment, except for a leading "//". A trailing slash and ".." are both rejected.
TEST(FileNameHelpersTest, ValidNamesExtensionsAndFilters)
{
    const struct
    {
        const char* path;
        bool valid;
    } cases[] = {{"/home/a/Brief.txt", true}, {"Brief.txt", true}, {"", false}, {"   ", false}, {"/home/a/", false},
        {"/home/a/b:c.txt", false}, {"/home/a\\b", false}, {"/home//a.txt", false}, {"//server/a.txt", true},
        {"/a/b?.txt", false}, {"/a/\"b\".txt", false}, {"/a/b|c", false}, {"/a/..", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsValidFileName(c.path), c.valid) << c.path;

    // Only the last path segment is searched, so a dot in a folder name gives no extension, and
    // only the last dot counts.
    EXPECT_EQ(ExtractFileExt("/a.b/c"), "");
    EXPECT_EQ(ExtractFileExt("/a/c.tar.gz"), ".gz");
    EXPECT_EQ(ChangeFileExt("/a.b/c", ".txt"), "/a.b/c.txt");
    EXPECT_EQ(ChangeFileExt("/a/c.doc", ""), "/a/c");

    const QString filter = "Word (*.doc)|*.doc;*.dot|Alle Dateien (*.*)|*.*";
    // The index counts caption|pattern pairs. Only the first pattern's extension is returned, and
    // an index past the end gives an empty string.
    EXPECT_EQ(FilterExtension(filter, 0), "doc");
    EXPECT_EQ(FilterExtension(filter, 1), "*");
    EXPECT_EQ(FilterExtension(filter, 5), "");
    const auto filters = FileFilterList(filter);
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(filters[0].caption, "Word (*.doc)");
    EXPECT_EQ(filters[0].pattern, "*.doc;*.dot");
}

TEST(FileNameHelpersTest, UniqueNamesAndSameFiles)
{
    const QString first = TestEnv::writeFile("u/name.doc", "1");
    // A free name is returned as it is. A taken name gets the lowest free number before the
    // extension: name1, then name2 once name1 exists.
    EXPECT_EQ(MakeUniqueFileName(TestEnv::home() + "u/free.doc"), TestEnv::home() + "u/free.doc");
    EXPECT_EQ(MakeUniqueFileName(first), TestEnv::home() + "u/name1.doc");
    TestEnv::writeFile("u/name1.doc", "2");
    EXPECT_EQ(MakeUniqueFileName(first), TestEnv::home() + "u/name2.doc");

    const QString link = TestEnv::home() + "u/link.doc";
    ASSERT_TRUE(QFile::link(first, link));
    // SameFileName resolves links, "..", and trailing separators before comparing, but compares
    // letter case exactly.
    EXPECT_TRUE(SameFileName(first, link));
    EXPECT_TRUE(SameFileName(TestEnv::home() + "u/../u/name.doc", first));
    EXPECT_TRUE(SameFileName(TestEnv::home() + "u/", TestEnv::home() + "u"));
    EXPECT_FALSE(SameFileName(first, TestEnv::home() + "u/NAME.doc")) << "letter case counts here";
    EXPECT_FALSE(SameFileName(first, TestEnv::home() + "u/name1.doc"));
}

TEST(FileHelpersTest, BackupCopyAndEmptyFiles)
{
    ScriptedDialogs dialogs;
    const QString file = TestEnv::writeFile("f/Brief.doc", "new");
    TestEnv::writeFile("f/Brief.~doc", "old backup");
    // The backup lives beside the file, with "~" in front of the extension. An older backup is
    // overwritten. A missing file needs no backup and returns true.
    EXPECT_TRUE(BackupFile(file, dialogs));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "f/Brief.~doc"), "new");
    EXPECT_TRUE(BackupFile(TestEnv::home() + "f/none.doc", dialogs)) << "nothing to back up";

    // Copies are named with "_Copy" and then numbered like unique names. A missing source returns
    // an empty string and reports through the dialogs.
    EXPECT_EQ(CopyAsCopy(file), TestEnv::home() + "f/Brief_Copy.doc");
    EXPECT_EQ(CopyAsCopy(file), TestEnv::home() + "f/Brief_Copy1.doc");
    EXPECT_EQ(CopyAsCopy(TestEnv::home() + "f/none.doc", &dialogs), "");

    // An existing file is never overwritten and shows no message. A missing folder fails with one
    // message, which makes two together with the failed copy.
    EXPECT_FALSE(CreateEmptyFile(file, dialogs)) << "an existing file";
    EXPECT_EQ(TestEnv::readFile(file), "new");
    EXPECT_TRUE(CreateEmptyFile(TestEnv::home() + "f/leer.txt", dialogs));
    EXPECT_FALSE(CreateEmptyFile(TestEnv::home() + "missing/folder/leer.txt", dialogs));
    EXPECT_EQ(dialogs.messages().size(), 2) << "the failed copy and the failed creation";
    // A dangling link takes its name: nothing is made through it, and the next free name is another.
    const QString dangling = TestEnv::home() + "f/weg.txt";
    // A dangling link counts as a taken name. CreateEmptyFile refuses it without a message, and
    // nothing is created at the link's target.
    ASSERT_TRUE(QFile::link(TestEnv::home() + "f/nirgends.txt", dangling));
    EXPECT_FALSE(CreateEmptyFile(dangling, dialogs));
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + "f/nirgends.txt"));
    EXPECT_EQ(MakeUniqueFileName(dangling), TestEnv::home() + "f/weg1.txt");
    EXPECT_EQ(dialogs.messages().size(), 2) << "a name taken is no error";
    // Made under the first free name, the folder too when it is missing; files and links keep theirs.
    EXPECT_EQ(CreateUniqueEmptyFile(dangling, dialogs), TestEnv::home() + "f/weg1.txt");
    // An existing file is skipped to the next numbered name, and its content is left alone.
    EXPECT_EQ(CreateUniqueEmptyFile(file, dialogs), TestEnv::home() + "f/Brief1.doc");
    EXPECT_EQ(TestEnv::readFile(file), "new");
    // The missing folders are made before the empty file.
    EXPECT_EQ(CreateUniqueEmptyFile(TestEnv::home() + "neu/tief/a.txt", dialogs), TestEnv::home() + "neu/tief/a.txt");
    EXPECT_EQ(QFileInfo(TestEnv::home() + "neu/tief/a.txt").size(), 0);
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + "f/nirgends.txt"));
    EXPECT_EQ(dialogs.messages().size(), 2);

    // With both flags false, the existing target is not replaced and no message is added. With
    // both true, it is replaced.
    EXPECT_FALSE(CopyFileDirect(file, TestEnv::home() + "f/leer.txt", false, false, &dialogs));
    EXPECT_EQ(dialogs.messages().size(), 2) << "without report nothing is shown";
    EXPECT_TRUE(CopyFileDirect(file, TestEnv::home() + "f/leer.txt", true, true, &dialogs));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "f/leer.txt"), "new");

    // Asking for the properties of a missing file gives false and a message naming it.
    EXPECT_FALSE(ShowFileProperties(TestEnv::home() + "f/none.doc", dialogs));
    EXPECT_EQ(dialogs.messages().last(), "Die Datei \"" + TestEnv::home() + "f/none.doc\" wurde nicht gefunden.");
}

TEST(FileOperationsTest, CopyAndMoveAskBeforeReplacing)
{
    ScriptedDialogs dialogs;
    RecordingProgress progress;
    const QString source = TestEnv::writeFile("s/Brief.doc", "source");
    const QString target = TestEnv::writeFile("t/Brief.doc", "target");

    // Without asking, an existing target is never replaced, and one message says so.
    EXPECT_FALSE(CopyDocFile(source, target, false, dialogs, &progress)) << "never replaced without asking";
    EXPECT_EQ(TestEnv::readFile(target), "target");
    EXPECT_EQ(dialogs.messages().size(), 1);
    dialogs.queueButton(Dialogs::No);
    // The queued answer decides: No keeps the target, and Yes replaces it.
    EXPECT_FALSE(CopyDocFile(source, target, true, dialogs, &progress));
    EXPECT_EQ(TestEnv::readFile(target), "target");
    dialogs.queueButton(Dialogs::Yes);
    EXPECT_TRUE(CopyDocFile(source, target, true, dialogs, &progress));
    EXPECT_EQ(TestEnv::readFile(target), "source");
    EXPECT_EQ(progress.titles.last(), "Dokumentdatei kopieren");

    // Moving makes the target folders, removes the source and updates the progress title. Moving
    // within one folder also serves as a rename.
    EXPECT_TRUE(MoveDocFile(source, TestEnv::home() + "neu/tief/Brief.doc", false, dialogs, &progress));
    EXPECT_TRUE(QFileInfo::exists(TestEnv::home() + "neu/tief/Brief.doc")) << "the folder is made";
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(progress.titles.last(), "Dokumentdatei verschieben");
    EXPECT_TRUE(MoveDocFile(
        TestEnv::home() + "neu/tief/Brief.doc", TestEnv::home() + "neu/tief/Umbenannt.doc", false, dialogs, &progress));
    // A missing source makes the move fail.
    EXPECT_FALSE(MoveDocFile(TestEnv::home() + "none.doc", target, false, dialogs, &progress));
}

TEST(FileOperationsTest, ListsAskAboutEachExistingTarget)
{
    ScriptedDialogs dialogs;
    RecordingProgress progress;
    const QString a = TestEnv::writeFile("s/a.txt", "new a");
    const QString b = TestEnv::writeFile("s/b.txt", "new b");
    const QString c = TestEnv::writeFile("s/c.txt", "new c");
    const QString folder = TestEnv::home() + "ziel/";
    TestEnv::writeFile("ziel/a.txt", "old a");
    TestEnv::writeFile("ziel/b.txt", "old b");

    // Only a.txt and b.txt already exist in the target folder, so only two questions come: No
    // skips a, and Yes replaces b. c.txt is copied without asking.
    dialogs.queueButton(Dialogs::No);
    dialogs.queueButton(Dialogs::Yes);
    EXPECT_TRUE(CopyDocFiles({a, b, c}, folder, dialogs, &progress));
    EXPECT_EQ(TestEnv::readFile(folder + "a.txt"), "old a") << "No skips the file";
    EXPECT_EQ(TestEnv::readFile(folder + "b.txt"), "new b");
    EXPECT_EQ(TestEnv::readFile(folder + "c.txt"), "new c");
    EXPECT_EQ(progress.titles.last(), "Dokumentdateien kopieren");
    EXPECT_EQ(progress.maximum, 2);

    dialogs.queueButton(Dialogs::Cancel);
    // Cancel on the first question stops the whole list, so no file is moved.
    EXPECT_FALSE(MoveDocFiles({a, b}, folder, dialogs, &progress));
    EXPECT_TRUE(QFileInfo::exists(a)) << "cancelled: nothing moved";

    dialogs.queueButton(Dialogs::YesToAll);
    // YesToAll answers every later question. The folder works without a trailing slash.
    EXPECT_TRUE(MoveDocFiles({a, b, c}, TestEnv::home() + "ziel", dialogs, &progress));
    EXPECT_EQ(TestEnv::readFile(folder + "a.txt"), "new a");
    EXPECT_FALSE(QFileInfo::exists(c));
    EXPECT_EQ(progress.titles.last(), "Dokumentdateien verschieben");
}

TEST(FileOperationsTest, RecycleAsksAndUsesTheTrash)
{
    ScriptedDialogs dialogs;
    RecordingShell shell;
    RecordingProgress progress;
    // The question comes before any trashing, so No leaves the shell untouched.
    dialogs.queueButton(Dialogs::No);
    EXPECT_FALSE(RecycleFiles({"/x/a.doc"}, true, dialogs, shell, &progress));
    EXPECT_TRUE(shell.calls().isEmpty());
    EXPECT_EQ(dialogs.asked().last().text, "Möchten Sie \"/x/a.doc\" wirklich in den Papierkorb verschieben?");

    // Without asking, each file is one MoveToTrash call, and the progress position ends at the
    // file count.
    EXPECT_TRUE(RecycleFiles({"/x/a.doc", "/x/b.doc"}, false, dialogs, shell, &progress));
    ASSERT_EQ(shell.calls().size(), 2);
    EXPECT_EQ(shell.calls()[1].arguments, QStringList({"/x/b.doc"}));
    EXPECT_EQ(progress.titles.last(), "Dateien löschen");
    EXPECT_EQ(progress.position, 2);

    shell.setResult(RecordingShell::Operation::MoveToTrash, false);
    // When the shell fails, a message names the file that could not be moved.
    EXPECT_FALSE(RecycleFiles({"/x/c.doc"}, false, dialogs, shell));
    EXPECT_EQ(dialogs.messages().last(), "Die Datei \"/x/c.doc\" konnte nicht in den Papierkorb verschoben werden.");
}

// The quiet variant reports instead of showing messages: declined is set when the user answers No,
// failed lists the files the shell refused, and ok() is true only with neither.
TEST(FileOperationsTest, RecyclingQuietlyTellsDeclinedFromFailed)
{
    ScriptedDialogs dialogs;
    RecordingShell shell;
    dialogs.queueButton(Dialogs::No);
    RecycleResult result = RecycleFilesQuietly({"/x/a.doc"}, true, dialogs, shell);
    EXPECT_TRUE(result.declined);
    EXPECT_TRUE(result.failed.isEmpty());
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(shell.calls().isEmpty());

    shell.setResult(RecordingShell::Operation::MoveToTrash, false);
    dialogs.queueButton(Dialogs::Yes);
    result = RecycleFilesQuietly({"/x/a.doc", "/x/b.doc"}, true, dialogs, shell);
    EXPECT_FALSE(result.declined);
    // The recorded messages hold only the two questions, one for a single file and one for two
    // files by count. The failures are left to the caller.
    EXPECT_EQ(result.failed, QStringList({"/x/a.doc", "/x/b.doc"}));
    EXPECT_EQ(dialogs.messages(),
        QStringList({"Möchten Sie \"/x/a.doc\" wirklich in den Papierkorb verschieben?",
            "Möchten Sie diese 2 Dateien wirklich in den Papierkorb verschieben?"}))
        << "the failures are the caller's to name";

    shell.setResult(RecordingShell::Operation::MoveToTrash, true);
    EXPECT_TRUE(RecycleFilesQuietly({"/x/c.doc"}, false, dialogs, shell).ok());
}
