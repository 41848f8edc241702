/*
 * Tests the SQL window's file handling and its run rules without the window itself. TSqlQueryFiles
 * names, saves and opens statement files through the scripted dialogs, and SqlStatementRules asks
 * the confirmations before a statement runs. Each test queues the dialog answers first, then calls
 * the code, then checks what was asked, what was written and what the archive holds. The fixture
 * builds a fresh data module per test, so files, answers and documents do not carry over between
 * tests.
 */
#include "sqlwindow/SqlQueryFiles.h"
#include "SqlFixture.h"
#include "settings/ProgramLanguage.h"
#include "sqlwindow/SqlStatementRules.h"

#include <QCoreApplication>
#include <QDir>

namespace {
class SqlQueryFilesTest : public SqlFixture
{
protected:
    // A "folder" that is a file: nothing can be written below it.
    QString unwritableFolder()
    {
        // writeFile makes a plain file, so any path below it with the appended '/' fails to open;
        // this drives the cannot-be-written case.
        return TestEnv::writeFile(QStringLiteral("blocker"), "file, not folder") + QLatin1Char('/');
    }
};
} // namespace

TEST_F(SqlQueryFilesTest, AStatementStartsUntitledAndTheDialogsStartInTheSqlFolder)
{
    TSqlQueryFiles files(*dm);
    EXPECT_EQ(files.FileName(), QStringLiteral("unbenannt"));
    EXPECT_EQ(files.Caption(), QStringLiteral("SQL-Abfrage - unbenannt"));
    EXPECT_EQ(files.GridTitle(), QStringLiteral("Tabelle: Ergebnis der SQL-Abfrage: unbenannt"));
    // Without a sql subfolder the default is the common folder itself; after creating it the next
    // call returns the subfolder, so the folder is checked on each call.
    EXPECT_EQ(files.DefaultFolder(), common);
    QDir().mkpath(common + QStringLiteral("sql"));
    EXPECT_EQ(files.DefaultFolder(), common + QStringLiteral("sql/"));

    // Saving an untitled statement asks for a name; the file becomes the current one.
    dialogs.queueText(common + QStringLiteral("sql/auswahl"));
    // Untitled, so Save opens the save dialog; the queued name has no extension and the file is
    // written as auswahl.sql.
    ASSERT_TRUE(files.Save(QStringLiteral("SELECT 1")));
    const ScriptedDialogs::Asked& asked = dialogs.asked().last();
    EXPECT_EQ(asked.what, QStringLiteral("save"));
    EXPECT_EQ(asked.title, QStringLiteral("Speichern"));
    EXPECT_EQ(asked.preset, QString()); // the dialog starts with an empty name
    EXPECT_EQ(files.FileName(), QStringLiteral("auswahl.sql"));
    EXPECT_EQ(files.Caption(), QStringLiteral("SQL-Abfrage - auswahl.sql"));
    EXPECT_EQ(TestEnv::readFile(common + QStringLiteral("sql/auswahl.sql")), QByteArray("SELECT 1"));
    // Saving again writes the same file without asking.
    dialogs.clear();
    ASSERT_TRUE(files.Save(QStringLiteral("SELECT 2")));
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_EQ(TestEnv::readFile(common + QStringLiteral("sql/auswahl.sql")), QByteArray("SELECT 2"));

    // Opening reads a file written by the older program in Windows-1252.
    const QString old
        = TestEnv::writeFile(QStringLiteral("alt.sql"), "SELECT * FROM DOCUMENT WHERE NAME = 'M\xfcller'");
    dialogs.queueText(old);
    EXPECT_EQ(files.Open(), QStringLiteral("SELECT * FROM DOCUMENT WHERE NAME = 'Müller'"));
    EXPECT_EQ(dialogs.asked().last().title, QStringLiteral("Öffnen"));
    EXPECT_EQ(files.FileName(), QStringLiteral("alt.sql"));
    // Folder follows the file last opened, here the home folder, not the default sql folder.
    EXPECT_EQ(files.Folder(), TestEnv::home());
    // Reset brings back the untitled state checked at the start.
    files.Reset();
    EXPECT_TRUE(files.IsUntitled());
}

TEST_F(SqlQueryFilesTest, TheSaveQuestionGoesOnOnlyWhenNothingIsLost)
{
    const QString target = TestEnv::home() + QStringLiteral("q.sql");
    struct Case
    {
        const char* name;
        bool modified;
        Dialogs::Button answer;
        std::optional<QString> saveAs; // the save dialog's answer when asked
        bool goesOn;
        bool written;
    };
    // The save dialog answers with this path, but writing it fails because its parent is a plain
    // file.
    const QString blocked = unwritableFolder() + QStringLiteral("q.sql");
    const Case cases[] = {
        {"not modified: no question", false, Dialogs::NoButton, std::nullopt, true, false},
        {"No: on without saving", true, Dialogs::No, std::nullopt, true, false},
        {"Cancel: stop", true, Dialogs::Cancel, std::nullopt, false, false},
        {"Yes and saved: on", true, Dialogs::Yes, target, true, true},
        {"Yes, save dialog cancelled: stop", true, Dialogs::Yes, std::nullopt, false, false},
        {"Yes, file cannot be written: stop", true, Dialogs::Yes, blocked, false, false},
    };
    // Each case builds its own TSqlQueryFiles so it starts untitled and Yes always leads to the
    // save dialog; target is removed first so written reflects this case alone.
    for (const Case& c : cases) {
        QFile::remove(target);
        dialogs.clear();
        TSqlQueryFiles files(*dm);
        // NoButton marks the unmodified case, where no question may be asked, so nothing is
        // queued.
        if (c.answer != Dialogs::NoButton)
            dialogs.queueButton(c.answer);
        if (c.answer == Dialogs::Yes)
            dialogs.queueText(c.saveAs);
        EXPECT_EQ(files.AskToSave(c.modified, QStringLiteral("SELECT 1")), c.goesOn) << c.name;
        EXPECT_EQ(QFile::exists(target), c.written) << c.name;
        // value(0) is the save question itself; a write error, if any, is a later message.
        if (c.modified)
            EXPECT_EQ(dialogs.messages().value(0), QStringLiteral("Änderungen in Textdatei speichern?")) << c.name;
        else
            EXPECT_TRUE(dialogs.asked().isEmpty()) << c.name;
    }
    // The last case is the unwritable one, so the last message is its error naming the blocked
    // path.
    EXPECT_EQ(
        dialogs.messages().last(), QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.").arg(blocked));
}

TEST_F(SqlQueryFilesTest, AStatementRunsOnlyAfterBothConfirmations)
{
    openArchiveWithDocuments();
    // The delete is split over two lines, so the rules must look at the lines together.
    const QStringList remove{QStringLiteral("delete from DOCUMENT"), QStringLiteral("where DOCID = 1")};
    int repaints = 0;
    // Counts repaints; the callback is called only once a statement has actually run.
    const auto repaint = [&] { ++repaints; };

    // No to the warning: no input box, nothing runs.
    dialogs.queueButton(Dialogs::No);
    // Declining the warning refuses before the input box, so only one question was asked.
    EXPECT_EQ(SqlStatementRules::runStatement(dialogs, *query, remove, repaint), SqlStatementRules::RunResult::Refused);
    EXPECT_EQ(dialogs.asked().size(), 1);
    // "nein" left as it is: nothing runs.
    dialogs.queueButton(Dialogs::Yes);
    // The answer equals the box's preset "nein", so leaving it as it is refuses the statement.
    dialogs.queueText(QStringLiteral("nein"));
    EXPECT_EQ(SqlStatementRules::runStatement(dialogs, *query, remove, repaint), SqlStatementRules::RunResult::Refused);
    EXPECT_EQ(documentCount(), 3);
    EXPECT_EQ(repaints, 0);
    // "JA" runs it.
    dialogs.clear();
    dialogs.queueButton(Dialogs::Yes);
    // Upper case is accepted, so the word is compared without regard to case.
    dialogs.queueText(QStringLiteral("JA"));
    EXPECT_EQ(SqlStatementRules::runStatement(dialogs, *query, remove, repaint), SqlStatementRules::RunResult::Ran);
    // One of the three documents is deleted: 3 becomes 2.
    EXPECT_EQ(documentCount(), 2);
    EXPECT_EQ(repaints, 1);
    const ScriptedDialogs::Asked& input = dialogs.asked().last();
    EXPECT_EQ(input.title, QStringLiteral("Bestätigen"));
    EXPECT_EQ(input.text, QStringLiteral("Bestätigen Sie bitte mit \"ja\""));
    EXPECT_EQ(input.preset, QStringLiteral("nein"));

    // A statement the engine refuses fails; the previous statement is back.
    const QStringList shown = dm->AdoQueryDoc.sql();
    // No repaint callback and no queued answers: a SELECT asks no confirmation.
    EXPECT_EQ(SqlStatementRules::runStatement(dialogs, *query, {QStringLiteral("SELECT * FROM NIRGENDS")}),
        SqlStatementRules::RunResult::Failed);
    // After the failure the query holds its earlier SQL again and is still open.
    EXPECT_EQ(dm->AdoQueryDoc.sql(), shown);
    EXPECT_TRUE(dm->AdoQueryDoc.isActive());
}

TEST_F(SqlQueryFilesTest, InEnglishTheConfirmationWordIsTheEnglishOne)
{
    ProgramLanguage::Translators translators;
    ASSERT_TRUE(translators.install(*QCoreApplication::instance(), QStringLiteral("en"),
        ProgramLanguage::translationsFolder(TestEnv::programFolder())));
    const QString remove = QStringLiteral("DELETE FROM DOCUMENT");
    struct Case
    {
        QString typed;
        bool confirmed;
    };
    // "ja" is the German word and must fail once English is installed; only the translated word
    // confirms.
    for (const Case& c : {Case{QStringLiteral("ja"), false}, Case{QStringLiteral("Yes"), true}}) {
        dialogs.clear();
        dialogs.queueButton(Dialogs::Yes);
        dialogs.queueText(c.typed);
        EXPECT_EQ(SqlStatementRules::confirmToRun(dialogs, remove), c.confirmed) << c.typed.toStdString();
        // Prompt and preset are translated too, so the box shows the English words.
        EXPECT_EQ(dialogs.asked().last().text, QStringLiteral("Please confirm with \"yes\""));
        EXPECT_EQ(dialogs.asked().last().preset, QStringLiteral("no"));
    }
}
