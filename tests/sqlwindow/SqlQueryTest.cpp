/*
 * Drives the SQL query window through its actions, with the archive opened and three documents in
 * place before each test. Dialog answers are queued on the scripted dialogs, shell calls are only
 * recorded, and AfterRun collects one line per run saying whether it ran and which grid title it
 * passed on. Tests then check the editor text, the modified flag, the window's visibility and
 * dialog result, the archive's rows and the highlighter's colours.
 */
#include "sqlwindow/SqlQuery.h"
#include "SqlFixture.h"
#include "platform/Shell.h"
#include "sqlwindow/SqlHighlighter.h"

#include <QAction>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {
class SqlQueryTest : public SqlFixture
{
protected:
    void SetUp() override
    {
        SqlFixture::SetUp();
        // The archive is opened before the form is built, so statements run against the three
        // documents from the start.
        openArchiveWithDocuments();
        form = std::make_unique<TFormSqlQuery>(*dm, *query, shell);
        // Set before show, so every run during a test lands in runs.
        form->AfterRun = [this](bool ran, const QString& title) {
            runs << (ran ? QStringLiteral("ran: ") : QStringLiteral("failed: ")) + title;
        };
        form->show();
    }

    void TearDown() override
    {
        // The form goes first, before the fixture drops the query and module it was built with.
        form.reset();
        SqlFixture::TearDown();
    }

    void type(const QString& text)
    {
        // Moving to the end makes each call append to what is already there.
        form->SQLMemo->moveCursor(QTextCursor::End);
        form->SQLMemo->insertPlainText(text); // as typed: the text is modified
    }

    // A screenshot where DOXAREL_SCREENSHOT_DIR asks for one.
    void screenshot(const QString& name)
    {
        // An unset or empty variable means no picture is taken.
        const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            form->grab().save(folder + QLatin1Char('/') + name);
    }

    RecordingShell shell;
    std::unique_ptr<TFormSqlQuery> form;
    QStringList runs;
};

// The format the highlighter gave the character at the position of a block.
QTextCharFormat formatAt(const QTextBlock& block, int position)
{
    // Scans the format ranges the highlighter left on the block's layout; a position in no range
    // gets a default format, which has no foreground.
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (position >= range.start && position < range.start + range.length)
            return range.format;
    return {};
}
} // namespace

TEST_F(SqlQueryTest, ShowingTakesTheStatementWithoutEmptyLinesAsUntitled)
{
    // Inner and trailing empty lines are both dropped, and the loaded text counts as unmodified.
    form->SetStatement({QStringLiteral("SELECT *"), QString(), QStringLiteral("FROM DOCUMENT"), QString()});
    EXPECT_EQ(form->SQLMemo->toPlainText(), QStringLiteral("SELECT *\nFROM DOCUMENT"));
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SQL-Abfrage - unbenannt"));
    EXPECT_EQ(form->SQLMemo->toolTip(), QStringLiteral("SQL-Abfragetext"));
    // Monospaced by its glyphs: the font database's own mark is missing for some monospaced fonts.
    const QFontMetrics metrics(form->SQLMemo->font());
    // Equal advances for a narrow and a wide letter show the font is fixed-width.
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));

    form->SetStatement({QStringLiteral("-- Rechnungen seit 2024, neueste zuerst"), QStringLiteral("SELECT *"),
        QStringLiteral("FROM DOCUMENT"), QStringLiteral("WHERE APPLNAME = '.pdf' AND NAME LIKE 'Rechnung%'"),
        QStringLiteral("  AND CREATEDATE >= 45292"), QStringLiteral("ORDER BY CREATEDATE DESC")});
    screenshot(QStringLiteral("sqlquery.png"));
}

TEST_F(SqlQueryTest, ADeleteRunsOnlyWhenConfirmedWithJaAndTheGridShowsTheResult)
{
    form->SetStatement({QStringLiteral("delete from DOCUMENT where DOCID = 1")});
    // Leaving "nein" runs nothing and tells the main window nothing.
    dialogs.queueButton(Dialogs::Yes);
    // No text is queued, so the input box keeps its preset "nein" and the delete is refused.
    form->ActQueryRun->trigger();
    // Only the start of the warning is compared; the message goes on past 40 characters.
    EXPECT_EQ(dialogs.messages().value(0).left(40), QStringLiteral("ACHTUNG: Die SQL-Anweisungen DELETE und "));
    EXPECT_EQ(documentCount(), 3);
    EXPECT_TRUE(runs.isEmpty());
    // "JA" runs it.
    dialogs.queueButton(Dialogs::Yes);
    dialogs.queueText(QStringLiteral("JA"));
    form->ActQueryRun->trigger();
    EXPECT_EQ(documentCount(), 2);
    EXPECT_EQ(runs, QStringList{QStringLiteral("ran: Tabelle: Ergebnis der SQL-Abfrage: unbenannt")});
    // Plain Run leaves the window open, unlike Run and Close.
    EXPECT_TRUE(form->isVisible());
}

TEST_F(SqlQueryTest, RunningRemovesLeadingBlankLinesAndDoesNotCountAsSaving)
{
    form->SetStatement({});
    // Three leading lines, one holding only a space, all removed by running.
    type(QStringLiteral("\n \n\nSELECT * FROM DOCUMENT WHERE DOCID = 2"));
    ASSERT_TRUE(form->IsModified());
    EXPECT_EQ(form->RunStatement(false), SqlStatementRules::RunResult::Ran);
    EXPECT_EQ(form->SQLMemo->toPlainText(), QStringLiteral("SELECT * FROM DOCUMENT WHERE DOCID = 2"));
    // Running is not saving: the text stays modified, so closing will ask.
    EXPECT_TRUE(form->IsModified());
    // Only the document with DOCID 2 matches.
    EXPECT_EQ(dm->AdoQueryDoc.recordCount(), 1);
    EXPECT_TRUE(dialogs.asked().isEmpty()); // no DELETE, no DROP: no question

    // Closing after running the unsaved, edited statement asks the save question; Cancel keeps it open.
    dialogs.queueButton(Dialogs::Cancel);
    form->ActFileClose->trigger();
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Änderungen in Textdatei speichern?")});
    EXPECT_TRUE(form->isVisible());
    dialogs.queueButton(Dialogs::No);
    form->ActFileClose->trigger();
    EXPECT_FALSE(form->isVisible());
    // Closing through File Close ends the dialog as Rejected.
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(SqlQueryTest, RunAndCloseClosesOnlyAfterTheStatementRan)
{
    // A refused statement: the window stays open with its text, the grid keeps its title.
    form->SetStatement({QStringLiteral("SELECT * FROM NIRGENDS")});
    form->ActQueryRunAndClose->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->SQLMemo->toPlainText(), QStringLiteral("SELECT * FROM NIRGENDS"));
    // A failed run still reports the grid title, with the failed prefix.
    EXPECT_EQ(runs, QStringList{QStringLiteral("failed: Tabelle: Ergebnis der SQL-Abfrage: unbenannt")});
    // The error message names the table the engine could not find.
    EXPECT_TRUE(dialogs.messages().value(0).contains(QStringLiteral("NIRGENDS")));
    // A confirmation not given: open, nothing told.
    runs.clear();
    form->SetStatement({QStringLiteral("DROP TABLE LAYOUT")});
    dialogs.queueButton(Dialogs::No);
    form->ActQueryRunAndClose->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(runs.isEmpty());
    // The refused DROP left the table in place.
    EXPECT_TRUE(dm->AdoConnectDoc.hasTable(QStringLiteral("LAYOUT")));
    // A statement that ran closes the window with OK.
    form->SetStatement({QStringLiteral("SELECT * FROM DOCUMENT")});
    form->ActQueryRunAndClose->trigger();
    EXPECT_FALSE(form->isVisible());
    // Only a statement that ran closes the window, and then as Accepted.
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(SqlQueryTest, ACancelledSaveAsDuringTheSaveQuestionKeepsTheWindowAndItsText)
{
    form->SetStatement({});
    type(QStringLiteral("SELECT 1"));
    dialogs.queueButton(Dialogs::Yes);
    dialogs.queueText(std::nullopt); // the save dialog cancelled
    // Yes followed by a cancelled save dialog saves nothing, so the close is abandoned and the
    // text stays modified.
    form->ActFileClose->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->SQLMemo->toPlainText(), QStringLiteral("SELECT 1"));
    EXPECT_TRUE(form->IsModified());

    // The same before opening a file: nothing is opened.
    dialogs.clear();
    dialogs.queueButton(Dialogs::Yes);
    dialogs.queueText(std::nullopt);
    form->ActFileOpen->trigger();
    EXPECT_EQ(dialogs.asked().size(), 2); // the question and the save dialog, no open dialog
    EXPECT_EQ(dialogs.asked().last().what, QStringLiteral("save"));
    EXPECT_EQ(form->SQLMemo->toPlainText(), QStringLiteral("SELECT 1"));

    // Saved: the window closes.
    const QString saved = TestEnv::home() + QStringLiteral("gespeichert.sql");
    dialogs.clear();
    dialogs.queueButton(Dialogs::Yes);
    dialogs.queueText(saved);
    // This time the save dialog returns a path, the text is written there and the close goes
    // ahead.
    form->ActFileClose->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(TestEnv::readFile(saved), QByteArray("SELECT 1"));
}

TEST_F(SqlQueryTest, FilesAndTheCurrentQueryBecomeTheText)
{
    // The file lies in common/sql; the queued answer is its full path.
    const QString file = TestEnv::writeFile(QStringLiteral("common/sql/liste.sql"), "SELECT NAME\nFROM DOCUMENT");
    form->SetStatement({QStringLiteral("SELECT *")});
    dialogs.queueText(file);
    form->ActFileOpen->trigger();
    EXPECT_EQ(form->SQLMemo->toPlainText(), QStringLiteral("SELECT NAME\nFROM DOCUMENT"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SQL-Abfrage - liste.sql"));
    EXPECT_FALSE(form->IsModified());
    type(QStringLiteral("\nWHERE DOCID = 3"));
    // The file now has a name, so Save writes without a dialog and clears the modified flag.
    form->ActFileSave->trigger();
    EXPECT_EQ(TestEnv::readFile(file), QByteArray("SELECT NAME\nFROM DOCUMENT\nWHERE DOCID = 3"));
    EXPECT_FALSE(form->IsModified());
    form->RunStatement(false);
    // The grid title follows the current file name.
    EXPECT_EQ(runs.last(), QStringLiteral("ran: Tabelle: Ergebnis der SQL-Abfrage: liste.sql"));

    // The query changes outside the form; Current Query copies its SQL into the editor, one part
    // per line, as unmodified text.
    ASSERT_TRUE(query->RunSelect(QStringLiteral("WHERE DOCID = 2")));
    form->ActFileCurrentQuery->trigger();
    EXPECT_EQ(form->SQLMemo->toPlainText(), QStringLiteral("SELECT *\nFROM DOCUMENT\nWHERE DOCID = 2"));
    EXPECT_FALSE(form->IsModified());
}

TEST_F(SqlQueryTest, TheSyntaxIsShownInColourAndItsReferenceOpened)
{
    // Built so a literal and a block comment each run into the next line, to check that the state
    // carries across blocks.
    form->SetStatement(
        {QStringLiteral("SELECT NAME, 'It''s' -- Notiz"), QStringLiteral("FROM DOCUMENT WHERE NOTES = 'a"),
            QStringLiteral("b' AND DOCID = 42 /* lang"), QStringLiteral("noch */ ORDER BY NAME")});
    auto* highlighter = form->findChild<TSqlHighlighter*>();
    ASSERT_NE(highlighter, nullptr);
    QTextDocument* document = form->SQLMemo->document();
    // Colours are read from the highlighter, so the cases do not depend on its colour choices.
    const QColor keyword = highlighter->format(TSqlHighlighter::Part::Keyword).foreground().color();
    const QColor literal = highlighter->format(TSqlHighlighter::Part::Literal).foreground().color();
    const QColor number = highlighter->format(TSqlHighlighter::Part::Number).foreground().color();
    const QColor comment = highlighter->format(TSqlHighlighter::Part::Comment).foreground().color();
    struct Case
    {
        int block;
        int position;
        QColor expected;
    };
    const Case cases[] = {
        {0, 0, keyword}, // SELECT
        {0, 8, QColor()}, // NAME is a field, no keyword
        {0, 14, literal}, // the literal with a doubled quote
        {0, 24, comment}, {1, 0, keyword}, // FROM
        {1, 29, literal}, // a literal running into the next line
        {2, 0, literal}, {2, 4, keyword}, // AND after the literal ended
        {2, 15, number}, {2, 20, comment}, // a comment running into the next line
        {3, 3, comment}, {3, 8, keyword}, // ORDER after the comment ended
    };
    for (const Case& c : cases) {
        const QTextCharFormat format = formatAt(document->findBlockByNumber(c.block), c.position);
        // A range without a foreground, or no range, counts as unhighlighted and compares as an
        // invalid colour.
        const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
        EXPECT_EQ(colour, c.expected) << c.block << ":" << c.position;
    }

    form->ActHelpSqlSyntax->trigger();
    // The help action goes through the shell once, with the link as first argument.
    ASSERT_EQ(shell.calls().size(), 1);
    EXPECT_EQ(shell.calls().front().arguments.value(0), QStringLiteral("https://www.sqlite.org/lang.html"));
}
