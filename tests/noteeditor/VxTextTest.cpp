/*
 * Tests for the note editor window that a document opens for its note. Each test adds a note
 * through the fixture, opens it with OpenNote and drives the window from a step. Because OpenNote
 * only returns once the window closes, the step is scheduled beforehand by a polling timer, and it
 * must close the editor itself. The tests then check what reached the DOCBLOBS table, the search
 * index, the settings, the queued dialogs and the recording shell. One test needs no window and
 * round-trips a QTextDocument through NoteTextDocument and NoteRtf.
 */
#include "noteeditor/VxText.h"
#include "NoteFixture.h"
#include "documents/Document.h"
#include "noteeditor/NoteFiles.h"
#include "noteeditor/NoteRtf.h"
#include "noteeditor/NoteTextDocument.h"
#include "platform/Registry.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <functional>

namespace {
// Runs the step on the note editor once it is shown (it runs its own event loop while open).
void onEditor(const std::function<void(TFormVxText&)>& step)
{
    // The timer is parented to nothing, so it lives on its own until deleteLater runs. Polling
    // every 10 ms lets it fire from inside the editor's own event loop, which is the only loop
    // running while OpenNote blocks.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* editor = qobject_cast<TFormVxText*>(widget);
            // Only a visible editor counts, so a hidden TFormVxText left over from an earlier open
            // is skipped and the step waits for the window that was just shown.
            if (editor && editor->isVisible()) {
                // The timer is stopped before the step runs. The step may spin nested event loops
                // (qWaitForWindowActive, dialogs, close), and a running timer would fire again
                // there and start the step a second time.
                timer->stop();
                timer->deleteLater();
                step(*editor);
                return;
            }
        }
    });
    timer->start();
}

// Types the text as key presses (umlauts included).
void type(TFormVxText& editor, const QString& text)
{
    for (const QChar c : text) {
        // Key code 0 with the character as text makes the editor insert the text itself, so
        // umlauts arrive as typed characters without needing a key code. The events are sent
        // straight to EditText, so the window does not need focus.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor.EditText, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor.EditText, &release);
    }
}
} // namespace

class VxTextTest : public NoteFixture
{
protected:
    // Opens the note of the current document as the document object does, running the step while
    // the editor is shown; the step must close it.
    void open(const std::function<void(TFormVxText&)>& step)
    {
        // Scheduling must come first: OpenNote does not return until the editor is closed, so a
        // step scheduled afterwards would never run and the test would hang.
        onEditor(step);
        OpenNote(*core, documents(), dm().AdoQueryBlobs, QStringLiteral("open"), false);
    }
};

TEST_F(VxTextTest, TypedTextIsStoredAsRtfWhenTheEditorClosesAndReachesTheIndex)
{
    const qint64 key = addNote(QStringLiteral("Stromzähler"));
    QString title;
    open([&](TFormVxText& editor) {
        title = editor.windowTitle();
        EXPECT_TRUE(editor.StatusModified->text().isEmpty());
        type(editor, QStringLiteral("Zählerstand 4711"));
        // One typed key is enough to mark the note as modified and to enable storing it.
        EXPECT_EQ(editor.StatusModified->text(), QStringLiteral("geändert"));
        EXPECT_TRUE(editor.ActDataPost->isEnabled());
        editor.close();
    });
    // The window title is the note's title followed by the fixed editor suffix.
    EXPECT_EQ(title, QStringLiteral("Stromzähler - Textverarbeitung"));
    const std::optional<QString> stored = storedText(key);
    ASSERT_TRUE(stored);
    // On close the modified text is posted as RTF, and its plain text equals exactly what was
    // typed.
    EXPECT_TRUE(stored->startsWith(QLatin1String("{\\rtf1")));
    EXPECT_EQ(NoteRtf::plainText(*stored), QStringLiteral("Zählerstand 4711"));
    EXPECT_TRUE(indexed(key, QStringLiteral("Zählerstand")));
    // After the post the blob query is back in browse state, not left in insert or edit.
    EXPECT_EQ(dm().AdoQueryBlobs.state(), SqlRecordSet::State::Browse);
}

TEST_F(VxTextTest, LookingAtANoteChangesNothing)
{
    const qint64 empty = addNote(QStringLiteral("Leer"));
    open([](TFormVxText& editor) { editor.close(); });
    // A note that is only opened and closed, with no text, gets no DOCBLOBS row at all.
    EXPECT_EQ(blobRows(empty), 0) << "no text, no row";

    // RTF of another program is shown with its formatting and stays as it is, byte for byte.
    const qint64 foreign = addNote(QStringLiteral("Fremd"));
    const QString windows
        = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
                         "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\lang1031\\b\\f0\\fs20 "
                         "Gr\\'fc\\'dfe\\b0\\par\r\n}\r\n");
    // The RTF is written straight into DOCBLOBS, bypassing the editor, so it is stored exactly as
    // the foreign program produced it.
    dm().AdoConnectDoc.execute(
        QStringLiteral("INSERT INTO DOCBLOBS (DOCID, RTFTEXT) VALUES (?, ?)"), {foreign, windows});
    // The fixture's record set must be positioned on the note again, because OpenNote works on the
    // current document.
    ASSERT_TRUE(dm().Records().LocateDocument(foreign));
    bool formatted = false;
    bool bold = false;
    QString shown;
    open([&](TFormVxText& editor) {
        formatted = editor.ShowsFormattedNote();
        shown = editor.EditText->toPlainText();
        QTextCursor cursor(editor.EditText->document());
        // A cursor's charFormat is the format of the character before its position, so position 2
        // tests the second letter of the shown word, which lies inside the bold run.
        cursor.setPosition(2);
        bold = cursor.charFormat().fontWeight() >= QFont::Bold;
        editor.close();
    });
    EXPECT_TRUE(formatted);
    EXPECT_TRUE(bold);
    EXPECT_EQ(shown, QStringLiteral("Grüße"));
    // Viewing alone must not rewrite the stored RTF: the comparison is against the original
    // string, line breaks included.
    EXPECT_EQ(storedText(foreign), windows);

    // Changed, it becomes our RTF.
    ASSERT_TRUE(dm().Records().LocateDocument(foreign));
    open([&](TFormVxText& editor) {
        editor.EditText->moveCursor(QTextCursor::End);
        type(editor, QStringLiteral(" Anna"));
        editor.close();
    });
    ASSERT_TRUE(storedText(foreign));
    // After an edit the stored text is parseable by NoteRtf::read, meaning it was rewritten in the
    // editor's own RTF, and the old and new text both survive.
    EXPECT_TRUE(NoteRtf::read(*storedText(foreign)));
    EXPECT_EQ(NoteFiles::NotePlainText(dm(), foreign), QStringLiteral("Grüße Anna"));
}

TEST_F(VxTextTest, FormattingTypedTextSurvivesReopening)
{
    addNote(QStringLiteral("Formatiert"));
    open([](TFormVxText& editor) {
        type(editor, QStringLiteral("normal "));
        // Nothing selected: the format of what is typed next.
        editor.ActFormatBold->trigger();
        type(editor, QStringLiteral("fett"));
        editor.ActFormatBold->trigger();
        // Return starts the second paragraph; justify, bullets and italic then apply to that
        // paragraph and to what is typed in it.
        QTest::keyClick(editor.EditText, Qt::Key_Return);
        editor.ActFormatAlignJustify->trigger();
        editor.ActFormatBullets->trigger();
        editor.ActFormatItalic->trigger();
        type(editor, QStringLiteral("Blocksatz kursiv"));
        editor.close();
    });
    open([](TFormVxText& editor) {
        QTextDocument* document = editor.EditText->document();
        EXPECT_EQ(document->toPlainText(), QStringLiteral("normal fett\nBlocksatz kursiv"));
        QTextCursor cursor(document);
        // "normal " fills positions 0 to 6, so position 9 follows the "e" of "fett" and reports
        // that character's format; position 3 is inside "normal".
        cursor.setPosition(9); // inside "fett"
        EXPECT_GE(cursor.charFormat().fontWeight(), QFont::Bold);
        cursor.setPosition(3);
        EXPECT_LT(cursor.charFormat().fontWeight(), QFont::Bold);
        const QTextBlock second = document->begin().next();
        // Only the horizontal bits of the alignment are compared, so any vertical flag does not
        // affect the check.
        EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
        EXPECT_NE(second.textList(), nullptr);
        EXPECT_TRUE(
            QTextCursor(second).charFormat().fontItalic() || second.begin().fragment().charFormat().fontItalic());
        // The buttons follow the caret.
        editor.EditText->setTextCursor(QTextCursor(second));
        EXPECT_TRUE(editor.ActFormatAlignJustify->isChecked());
        EXPECT_TRUE(editor.ActFormatBullets->isChecked());
        QTextCursor inBold(document);
        inBold.setPosition(9);
        editor.EditText->setTextCursor(inBold);
        EXPECT_TRUE(editor.ActFormatBold->isChecked());
        EXPECT_TRUE(editor.ActFormatAlignLeft->isChecked());
        EXPECT_FALSE(editor.ActFormatBullets->isChecked());
        editor.close();
    });
}

TEST_F(VxTextTest, TheUsualKeysFormatAndStore)
{
    const qint64 key = addNote(QStringLiteral("Tasten"));
    open([&](TFormVxText& editor) {
        // Ctrl shortcuts are only delivered to an active window, so the test waits until the
        // editor is active before pressing keys.
        editor.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
        for (const Qt::Key format : {Qt::Key_B, Qt::Key_I, Qt::Key_U})
            QTest::keyClick(editor.EditText, format, Qt::ControlModifier);
        type(editor, QStringLiteral("wichtig"));
        const QTextCharFormat typed = editor.EditText->currentCharFormat();
        EXPECT_GE(typed.fontWeight(), QFont::Bold);
        EXPECT_TRUE(typed.fontItalic());
        EXPECT_TRUE(typed.fontUnderline());
        // Ctrl+S posts at once: storing disables again and a DOCBLOBS row exists while the window
        // is still open.
        QTest::keyClick(editor.EditText, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(editor.ActDataPost->isEnabled()) << "Ctrl+S stores the note";
        EXPECT_TRUE(storedText(key).has_value());
        editor.close();
    });
    EXPECT_EQ(NoteFiles::NotePlainText(dm(), key), QStringLiteral("wichtig"));
}

TEST_F(VxTextTest, TheEditorsPlainTextEqualsThatOfItsRtf)
{
    // No editor window is needed here; the document is built in memory with mixed character
    // formats, a line separator, a tab, an indented right-aligned paragraph with RTF-special
    // characters, an empty paragraph and a bullet list.
    QTextDocument document;
    const QFont font(QStringLiteral("Arial"), 10);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat big;
    big.setFontPointSize(18);
    big.setFontFamilies({QStringLiteral("Courier New")});
    QTextCharFormat red;
    red.setForeground(QColor(200, 0, 0));
    red.setFontUnderline(true);
    cursor.insertText(QStringLiteral("Fett"), bold);
    cursor.insertText(QStringLiteral(" und groß\tmit Tab"), big);
    cursor.insertText(QString(QChar(QChar::LineSeparator)) + QStringLiteral("Zeilenumbruch rot"), red);
    QTextBlockFormat indented;
    indented.setLeftMargin(48);
    indented.setTextIndent(-24);
    indented.setRightMargin(12);
    indented.setAlignment(Qt::AlignRight);
    cursor.insertBlock(indented);
    cursor.insertText(QStringLiteral("rechts {eingerückt} \\ mit Zeichen €"));
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertBlock(QTextBlockFormat());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    cursor.createList(bullets);
    cursor.insertText(QStringLiteral("Punkt"));

    // The chain is document to note, note to RTF, RTF back to note, and note back into a fresh
    // document. The plain text must match at each stage, and converting the rebuilt document again
    // must give back the same note, so nothing drifts across one round trip.
    const NoteDocument note = NoteTextDocument::toNote(document, font);
    const std::optional<NoteDocument> read = NoteRtf::read(NoteRtf::write(note));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->plainText(), document.toPlainText());
    QTextDocument again;
    // The rebuilt document gets the same default font, because toNote is given that font to
    // compare against and a different default would change the resulting note.
    again.setDefaultFont(font);
    NoteTextDocument::fromNote(*read, again);
    EXPECT_EQ(again.toPlainText(), document.toPlainText());
    EXPECT_EQ(NoteTextDocument::toNote(again, font), note);
}

TEST_F(VxTextTest, UndoAllReturnsToThePostedText)
{
    const qint64 key = addNote(QStringLiteral("Rückgängig"));
    open([&](TFormVxText& editor) {
        type(editor, QStringLiteral("erste"));
        // A successful post resets the baseline: storing and undo-all disable and the modified
        // status clears.
        EXPECT_TRUE(editor.ActDataPostExecute());
        EXPECT_FALSE(editor.ActDataPost->isEnabled());
        EXPECT_FALSE(editor.ActDataUndoAll->isEnabled());
        EXPECT_TRUE(editor.StatusModified->text().isEmpty());
        type(editor, QStringLiteral(" zweite"));
        EXPECT_TRUE(editor.ActDataUndoAll->isEnabled());
        // Undo-all reloads the last posted text, not the empty text the note was opened with, and
        // leaves the document unmodified, so closing stores nothing new and "erste" remains.
        editor.ActDataUndoAll->trigger();
        EXPECT_EQ(editor.EditText->toPlainText(), QStringLiteral("erste"));
        EXPECT_FALSE(editor.EditText->document()->isModified());
        editor.close();
    });
    EXPECT_EQ(NoteFiles::NotePlainText(dm(), key), QStringLiteral("erste"));
}

TEST_F(VxTextTest, TheStatusShowsLineAndColumnAndTheCommandsFollowTheSelection)
{
    addNote(QStringLiteral("Status"));
    open([](TFormVxText& editor) {
        type(editor, QStringLiteral("eins"));
        QTest::keyClick(editor.EditText, Qt::Key_Return);
        type(editor, QStringLiteral("zwei"));
        QTest::keyClick(editor.EditText, Qt::Key_Return);
        EXPECT_EQ(editor.StatusPosition->text(), QStringLiteral("Zeile:   3    Spalte:   1"));
        type(editor, QStringLiteral("dr"));
        EXPECT_EQ(editor.StatusPosition->text(), QStringLiteral("Zeile:   3    Spalte:   3"));
        // Copy, cut and delete are enabled only while something is selected.
        EXPECT_FALSE(editor.ActEditCopy->isEnabled());
        EXPECT_FALSE(editor.ActEditCut->isEnabled());
        EXPECT_FALSE(editor.ActEditDelete->isEnabled());
        editor.ActEditSelectAll->trigger();
        EXPECT_TRUE(editor.ActEditCopy->isEnabled());
        EXPECT_TRUE(editor.ActEditCut->isEnabled());
        // Deleting the full selection empties the text, and one undo brings all three lines back.
        editor.ActEditDelete->trigger();
        EXPECT_TRUE(editor.EditText->toPlainText().isEmpty());
        EXPECT_TRUE(editor.ActEditUndo->isEnabled());
        editor.ActEditUndo->trigger();
        EXPECT_EQ(editor.EditText->toPlainText(), QStringLiteral("eins\nzwei\ndr"));
        // A hint shows in the last panel.
        QStatusTipEvent tip(editor.ActFilePrint->statusTip());
        QApplication::sendEvent(&editor, &tip);
        EXPECT_EQ(editor.StatusHint->text(), QStringLiteral("Text drucken"));
        editor.close();
    });
}

TEST_F(VxTextTest, AFailedSaveAsksBeforeTheWindowCloses)
{
    const qint64 key = addNote(QStringLiteral("Gesperrt"));
    // The trigger aborts every insert into DOCBLOBS, so posting the note fails on each attempt to
    // close.
    dm().AdoConnectDoc.executeNative(
        "CREATE TRIGGER gesperrt BEFORE INSERT ON DOCBLOBS BEGIN SELECT RAISE(ABORT, 'Archiv gesperrt'); END");
    int closeAttempts = 0;
    open([&](TFormVxText& editor) {
        type(editor, QStringLiteral("Text"));
        // The first answer is No, so close returns false and the window stays visible; the second
        // answer, Yes, lets it close without storing.
        dialogs.queueButton(Dialogs::No);
        EXPECT_FALSE(editor.close());
        ++closeAttempts;
        EXPECT_TRUE(editor.isVisible());
        dialogs.queueButton(Dialogs::Yes);
        EXPECT_TRUE(editor.close());
    });
    // The step ran to the end once, so the first close did not end the window or rerun the step.
    EXPECT_EQ(closeAttempts, 1);
    // The question is asked once per close attempt, hence the same message twice.
    EXPECT_EQ(dialogs.messages(),
        QStringList({"Daten konnten nicht gespeichert werden! Fenster trotzdem schließen?",
            "Daten konnten nicht gespeichert werden! Fenster trotzdem schließen?"}));
    EXPECT_EQ(blobRows(key), 0);
    // The failed post is not left pending: there is still no row and the blob query is not in edit
    // mode.
    EXPECT_FALSE(dm().AdoQueryBlobs.isEditing());
}

TEST_F(VxTextTest, ExportOffersTextAndRtfAndPrintingGoesToThePrinter)
{
    const qint64 key = addNote(QStringLiteral("Brief"));
    const QString txt = TestEnv::home() + QStringLiteral("brief.txt");
    const QString rtf = TestEnv::home() + QStringLiteral("brief.rtf");
    const QString pdf = TestEnv::home() + QStringLiteral("brief.pdf");
    open([&](TFormVxText& editor) {
        type(editor, QStringLiteral("Sehr geehrte"));
        // Each queued name answers the next file dialog; the .txt export holds just the plain
        // bytes and the .rtf export holds RTF of the same text.
        dialogs.queueText(txt);
        editor.ActFileExport->trigger();
        dialogs.queueText(rtf);
        editor.ActFileExport->trigger();
        // The print dialog also takes the queued name, so printing ends up in a PDF file that the
        // test can check by its header.
        dialogs.queueText(pdf); // the print dialog's choice: into a PDF file
        editor.ActFilePrint->trigger();
        editor.close();
    });
    EXPECT_EQ(TestEnv::readFile(txt), QByteArray("Sehr geehrte"));
    EXPECT_EQ(NoteRtf::plainText(QString::fromUtf8(TestEnv::readFile(rtf))), QStringLiteral("Sehr geehrte"));
    EXPECT_TRUE(TestEnv::readFile(pdf).startsWith("%PDF"));

    // The verb "print" prints without showing the window, on the printer given.
    ASSERT_TRUE(dm().Records().LocateDocument(key));
    shell.clear();
    // With the verb "Print" and a printer name, OpenNote produces one shell Print call whose first
    // argument is a PDF named after the note and whose second is the printer, and no editor window
    // becomes visible.
    OpenNote(*core, documents(), dm().AdoQueryBlobs, QStringLiteral("Print"), false, nullptr, QStringLiteral("Buero"));
    ASSERT_EQ(shell.calls().size(), 1);
    EXPECT_EQ(shell.calls()[0].operation, RecordingShell::Operation::Print);
    EXPECT_EQ(shell.calls()[0].arguments.value(1), QStringLiteral("Buero"));
    EXPECT_TRUE(shell.calls()[0].arguments.value(0).endsWith(QStringLiteral("/Brief.pdf")));
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TFormVxText*>(widget) && widget->isVisible());
}

TEST_F(VxTextTest, ADroppedFileIsInsertedAtTheCaretOnlyWhenItIsText)
{
    addNote(QStringLiteral("Abgelegt"));
    const QString text = TestEnv::writeFile(QStringLiteral("einfuegen.txt"), "EINGEFÜGT");
    const QString binary = TestEnv::writeFile(QStringLiteral("bild.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));
    // One byte over the editor's insert limit, so this file must be refused for its size only.
    const QString large
        = TestEnv::writeFile(QStringLiteral("gross.txt"), QByteArray(int(TNoteTextEdit::kMaxInsertedFile) + 1, 'x'));
    // A file list reaches the text control as from a drop (the clipboard carries the same data).
    auto drop = [](TFormVxText& editor, const QString& file) {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(file)});
        // Pasting a clipboard with file URLs takes the same path as a drop, so the clipboard
        // stands in for a real drag.
        QApplication::clipboard()->setMimeData(data);
        EXPECT_TRUE(editor.EditText->canPaste());
        editor.EditText->paste();
    };
    open([&](TFormVxText& editor) {
        type(editor, QStringLiteral("vorher nachher"));
        QTextCursor caret = editor.EditText->textCursor();
        // "vorher " is 7 characters, so the file text goes between the space and "nachher".
        caret.setPosition(7);
        editor.EditText->setTextCursor(caret);
        drop(editor, text);
        EXPECT_EQ(editor.EditText->toPlainText(), QStringLiteral("vorher EINGEFÜGTnachher"));
        editor.ActEditUndo->trigger();
        // The whole inserted file is one undo step.
        EXPECT_EQ(editor.EditText->toPlainText(), QStringLiteral("vorher nachher")) << "one step to undo";
        // The binary file and the oversized file each show a message and leave the text unchanged;
        // the messages are checked after the window closes.
        drop(editor, binary);
        drop(editor, large);
        EXPECT_EQ(editor.EditText->toPlainText(), QStringLiteral("vorher nachher"));
        editor.close();
    });
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[0], "Die Datei \"" + binary + "\" ist keine Text- oder RTF-Datei.");
    EXPECT_TRUE(dialogs.messages()[1].startsWith("Die Datei \"" + large + "\" ist zu groß"));
}

TEST_F(VxTextTest, TheRulerSetsTheParagraphsIndents)
{
    addNote(QStringLiteral("Lineal"));
    open([](TFormVxText& editor) {
        type(editor, QStringLiteral("Absatz"));
        TNoteRuler& ruler = *editor.PanelRuler;
        using M = TNoteRuler::Marker;
        // With no indents, the first and left markers start at x = 2 and the right marker sits 8
        // plus 6 pixels from the ruler's right edge.
        EXPECT_EQ(ruler.MarkerRect(M::FirstIndent).left(), 2);
        EXPECT_EQ(ruler.MarkerRect(M::LeftIndent).left(), 2);
        EXPECT_EQ(ruler.MarkerRect(M::RightIndent).left(), ruler.width() - 8 - 6);
        // The left marker dragged to 38 pixels: the other lines 27 points in, the first line stays.
        const QPoint from = ruler.MarkerRect(M::LeftIndent).center();
        QTest::mousePress(&ruler, Qt::LeftButton, {}, from);
        // The marker centre moves to x = 42, which puts its left edge at 38; 36 pixels from the
        // start at 2 are 27 points. The block gets a left margin of 36 and a text indent of -36,
        // so the first line stays at 0.
        QTest::mouseMove(&ruler, QPoint(42, from.y()));
        QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(42, from.y()));
        const QTextBlockFormat format = editor.EditText->textCursor().blockFormat();
        EXPECT_EQ(ruler.indents(), (TNoteRuler::Indents{0, 27, 0}));
        EXPECT_DOUBLE_EQ(format.leftMargin(), 36);
        EXPECT_DOUBLE_EQ(format.textIndent(), -36);
        EXPECT_EQ(ruler.MarkerRect(M::LeftIndent).left(), 38);
        // The right marker 30 pixels further in.
        const int right = ruler.MarkerRect(M::RightIndent).center().x();
        // Only press and release are sent here, with no move in between; the release position
        // alone sets the right indent.
        QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(right, ruler.MarkerRect(M::RightIndent).center().y()));
        QTest::mouseRelease(
            &ruler, Qt::LeftButton, {}, QPoint(right - 30, ruler.MarkerRect(M::RightIndent).center().y()));
        // 30 pixels at 4/3 pixels per point are 22.5 points, and the ruler is expected to hold 22.
        // The block's right margin is that value times 4/3.
        EXPECT_EQ(ruler.indents().right, 22);
        EXPECT_DOUBLE_EQ(editor.EditText->textCursor().blockFormat().rightMargin(), 22 * 4.0 / 3);
        editor.close();
    });
}

TEST_F(VxTextTest, TheBarLayoutIsKeptWithTheComponentSettings)
{
    addNote(QStringLiteral("Leisten"));
    open([](TFormVxText& editor) {
        // The toolbar layout is saved when the window closes, so a hidden help bar must be written
        // to the user settings and come back hidden on the next open.
        editor.ToolBarHelp->hide();
        editor.close();
    });
    EXPECT_TRUE(
        core->settings()
            .user()
            .readString(QStringLiteral("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Component Settings\\FormVxText.MainMenu"),
                QStringLiteral("State"))
            .has_value());
    bool helpBarShown = true;
    open([&](TFormVxText& editor) {
        helpBarShown = editor.ToolBarHelp->isVisible();
        editor.close();
    });
    EXPECT_FALSE(helpBarShown);
}

TEST_F(VxTextTest, TheEditorWithFormattedTextShowsItsCommands)
{
    // A screenshot is saved only when this environment variable names a folder; otherwise the test
    // just builds formatted text and checks that justify is active.
    const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
    addNote(QStringLiteral("Besprechung Heizung"));
    open([&](TFormVxText& editor) {
        editor.resize(900, 440);
        QTextEdit& text = *editor.EditText;
        editor.CoBoxFontSize->setCurrentText(QStringLiteral("14"));
        QTextCharFormat title;
        title.setFontPointSize(14);
        title.setFontWeight(QFont::Bold);
        text.mergeCurrentCharFormat(title);
        type(editor, QStringLiteral("Besprechung mit der Hausverwaltung"));
        QTest::keyClick(&text, Qt::Key_Return);
        QTextCharFormat normal;
        normal.setFontPointSize(10);
        normal.setFontWeight(QFont::Normal);
        text.mergeCurrentCharFormat(normal);
        type(editor, QStringLiteral("Termin am 12. März, Zählerstand 4711. "));
        editor.ActFormatItalic->trigger();
        type(editor, QStringLiteral("Die Heizung wird im Herbst gewartet."));
        editor.ActFormatItalic->trigger();
        QTest::keyClick(&text, Qt::Key_Return);
        editor.ActFormatBullets->trigger();
        type(editor, QStringLiteral("Angebot einholen"));
        QTest::keyClick(&text, Qt::Key_Return);
        editor.ActFormatUnderline->trigger();
        type(editor, QStringLiteral("Frist: 30. April"));
        editor.ActFormatUnderline->trigger();
        QTest::keyClick(&text, Qt::Key_Return);
        QTest::keyClick(&text, Qt::Key_Return);
        editor.ActFormatAlignJustify->trigger();
        type(editor,
            QStringLiteral("Der Blocksatz verteilt die Wörter einer Zeile gleichmäßig über die ganze Breite "
                           "des Absatzes, nur die letzte Zeile bleibt links. Das sieht man erst, wenn der Absatz über "
                           "mehr als eine "
                           "Zeile reicht, wie dieser hier."));
        EXPECT_TRUE(editor.ActFormatAlignJustify->isChecked());
        if (!folder.isEmpty())
            editor.grab().save(folder + QStringLiteral("/noteeditor.png"));
        editor.close();
    });
}

TEST_F(VxTextTest, AWordNoteShowsItsFormattingAndIsWrittenBackOnlyAfterAnEdit)
{
    // The sample RTF file is read as Latin-1 and inserted directly, so the stored string is
    // exactly the file's content.
    const QString word = QString::fromLatin1(TestEnv::readFile(QStringLiteral(DOXAREL_TEST_DATA "/rtf/word.rtf")));
    const qint64 key = addNote(QStringLiteral("Bericht aus Word"));
    dm().AdoConnectDoc.execute(QStringLiteral("INSERT INTO DOCBLOBS (DOCID, RTFTEXT) VALUES (?, ?)"), {key, word});
    ASSERT_TRUE(dm().Records().LocateDocument(key));
    QStringList lines;
    bool centred = false;
    bool listed = false;
    open([&](TFormVxText& editor) {
        editor.resize(900, 520);
        QTextDocument* document = editor.EditText->document();
        lines = document->toPlainText().split(QLatin1Char('\n'));
        // The first block is checked for centring, and the block holding "Erster Punkt" is checked
        // for list membership.
        centred = document->firstBlock().blockFormat().alignment() & Qt::AlignHCenter;
        listed = document->findBlock(document->toPlainText().indexOf(QStringLiteral("Erster Punkt"))).textList();
        const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            editor.grab().save(folder + QStringLiteral("/noteeditor-foreign-rtf.png"));
        editor.close();
    });
    EXPECT_EQ(lines.value(0), QStringLiteral("Bericht „Grüße“"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Posten\tBetrag")));
    EXPECT_TRUE(centred);
    EXPECT_TRUE(listed);
    // Viewing alone keeps the foreign RTF byte for byte, as in the earlier test with hand-written
    // RTF.
    EXPECT_EQ(storedText(key), word) << "only looked at: kept as Word wrote it";

    open([&](TFormVxText& editor) {
        editor.EditText->moveCursor(QTextCursor::End);
        type(editor, QStringLiteral(" Nachtrag"));
        editor.close();
    });
    // After an edit the stored text must parse as the editor's own RTF and keep the centred first
    // paragraph, the bold first run and all text up to the appended word.
    const std::optional<NoteDocument> written = NoteRtf::read(storedText(key).value_or(QString()));
    ASSERT_TRUE(written) << "changed, it is written in our own RTF";
    EXPECT_EQ(written->paragraphs.first().alignment, NoteAlignment::Centre);
    EXPECT_TRUE(written->paragraphs.first().runs.first().format.bold);
    EXPECT_TRUE(written->plainText().endsWith(QStringLiteral("Ende in Courier Nachtrag")));
}
