/*
 * Drives the information windows through their widgets: the system information form with its
 * category tree and Ctrl+A developer page, saving and printing its lines, the text window in
 * read-only and editable modes, and the error log viewer. The fixture's ScriptedDialogs takes
 * queued texts or buttons as the answers to the next dialogs and records what was asked and which
 * messages were shown. The expected page lines are built by a fresh TSysInfoPages, so the tests
 * check that the window shows the same lines, not the wording of each page.
 */
#include "InfoFixture.h"
#include "infowindows/ErrorLog.h"
#include "infowindows/SysInfoPages.h"
#include "infowindows/TextPrinting.h"
#include "infowindows/TextWindow.h"
#include "infowindows/VxSysInfo.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

namespace {
// Adds helpers that read the category tree and choose a page by its caption.
class InfoWindowsTest : public InfoFixture
{
protected:
    // Saves a picture of the window where DOXAREL_SCREENSHOT_DIR asks for one.
    static void screenshot(QWidget& window, const QString& name)
    {
        // Without the variable nothing is written, so normal runs leave no files behind.
        const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            window.grab().save(folder + QLatin1Char('/') + name);
    }

    QStringList captions(const QTreeWidget& tree)
    {
        QStringList texts;
        // The iterator walks depth first in display order, children included, so nested categories
        // follow their parent. The const_cast is needed only because the iterator takes a
        // non-const tree; the tree is just read.
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it)
            texts << (*it)->text(0);
        return texts;
    }

    void select(TFormVxSysInfo& form, const QString& caption)
    {
        // The test fails unless exactly one item in the whole tree has the caption. That item is
        // then made current, and the checks that follow read its page.
        const auto found = form.TreeViewCategory->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        form.TreeViewCategory->setCurrentItem(found.front());
    }
};

// A "folder" that is a file: nothing can be written below it, whoever runs the test.
QString unwritableFolder()
{
    // Writes a plain file and adds a slash, so opening any path below it fails, whatever rights
    // the user has.
    return TestEnv::writeFile(QStringLiteral("blocker"), "file, not folder") + QLatin1Char('/');
}
} // namespace

TEST_F(InfoWindowsTest, TheInformationWindowShowsOnePageAtATimeAndTheDeveloperPageAfterCtrlA)
{
    openNewArchive();
    TFormVxSysInfo form(*core);
    form.show();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return form.isVisible(); }));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("System-Informationen"));
    // The nested categories show because captions walks the whole tree.
    EXPECT_EQ(captions(*form.TreeViewCategory),
        (QStringList{QStringLiteral("Allgemein"), QStringLiteral("Datenbank"), QStringLiteral("Archiv"),
            QStringLiteral("Volltextindex"), QStringLiteral("System"), QStringLiteral("Auswahllisten"),
            QStringLiteral("Überwachte Ordner"), QStringLiteral("Betriebssystem")}));
    EXPECT_EQ(form.TreeViewCategory->currentItem(), form.TreeViewCategory->topLevelItem(0));
    // The window's lines must equal a fresh build of the same page.
    EXPECT_EQ(form.InfoLines(), TSysInfoPages(*core).Lines(TSysInfoPage::General));
    EXPECT_EQ(form.PanelText->currentWidget(), form.InfoMemo);
    EXPECT_FALSE(form.ActContextHelp->isVisible());
    // 5 % from the screen's left and top, 90 % of its size.
    const QRect screen = form.screen()->geometry();
    // Integer division: a 1920 wide screen gives 1728.
    EXPECT_EQ(form.geometry().width(), screen.width() * 90 / 100);
    EXPECT_EQ(form.geometry().height(), screen.height() * 90 / 100);

    select(form, QStringLiteral("Archiv"));
    EXPECT_EQ(form.InfoLines(), TSysInfoPages(*core).Lines(TSysInfoPage::Archive));
    screenshot(form, QStringLiteral("sysinfo.png"));
    select(form, QStringLiteral("Volltextindex"));
    EXPECT_EQ(form.InfoLines(), TSysInfoPages(*core).Lines(TSysInfoPage::FullTextIndex));

    // Ctrl+A twice adds the developer node once.
    form.TreeViewCategory->setFocus();
    // The second Ctrl+A must not add another node; the count goes from 8 to 9 once.
    QTest::keyClick(form.TreeViewCategory, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.TreeViewCategory, Qt::Key_A, Qt::ControlModifier);
    const QStringList withDeveloper = captions(*form.TreeViewCategory);
    EXPECT_EQ(withDeveloper.size(), 9);
    EXPECT_EQ(withDeveloper.last(), QStringLiteral("DEVELOPER"));
    select(form, QStringLiteral("DEVELOPER"));
    // value(1) gives an empty string if the page is shorter, so a missing heading fails the
    // comparison instead of indexing out of range.
    EXPECT_EQ(form.InfoLines().value(1), QStringLiteral(" Developer infos"));
}

TEST_F(InfoWindowsTest, APageThatFailsIsReportedAndTheTextAreaShownAgain)
{
    TFormVxSysInfo form(*core);
    form.show();
    // No archive is open, so this page fails. The failure must show as a message, the text area
    // must come back, and the wait label must keep its text.
    select(form, QStringLiteral("Auswahllisten"));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Die Datenbank ist nicht verbunden.")});
    EXPECT_EQ(form.PanelText->currentWidget(), form.InfoMemo);
    EXPECT_EQ(form.LabelWait->text(), QStringLiteral("bitte warten..."));
    select(form, QStringLiteral("Datenbank"));
    // After the failure the next page is built as usual.
    EXPECT_EQ(form.InfoLines(),
        (QStringList{QString(), QStringLiteral(" Geöffnetes Archiv"), QString(), QStringLiteral(" ")}));
}

TEST_F(InfoWindowsTest, SavingWritesTheLinesWithCrLfAndPrintingMakesAPrintJob)
{
    TFormVxSysInfo form(*core);
    form.show();
    const QString typed = TestEnv::home() + QStringLiteral("info");
    // The queued text answers the save dialog with a name that has no extension.
    dialogs.queueText(typed);
    form.ActFileSaveAs->trigger();
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().front().title, QStringLiteral("Datei speichern"));
    QString expected;
    // Each line, the last included, is followed by CRLF.
    for (const QString& line : form.InfoLines())
        expected += line + QStringLiteral("\r\n");
    // A name typed without extension is saved with ".txt".
    EXPECT_EQ(QString::fromUtf8(TestEnv::readFile(typed + QStringLiteral(".txt"))), expected);

    // A file that cannot be written is reported.
    const QString locked = unwritableFolder();
    dialogs.clear();
    dialogs.queueText(locked + QStringLiteral("x.txt"));
    form.ActFileSaveAs->trigger();
    EXPECT_EQ(dialogs.messages(),
        QStringList{QStringLiteral("Die Datei \"%1x.txt\" konnte nicht gespeichert werden.").arg(locked)});

    // Printing into a PDF file; a cancelled print dialog prints nothing.
    const QString pdf = TestEnv::home() + QStringLiteral("info.pdf");
    // A null answer cancels the print dialog.
    dialogs.queueText(std::nullopt);
    form.ActFilePrint->trigger();
    EXPECT_FALSE(QFile::exists(pdf));
    // The queued path answers the print dialog, and the file is recognized as a PDF by its start.
    dialogs.queueText(pdf);
    form.ActFilePrint->trigger();
    EXPECT_TRUE(TestEnv::readFile(pdf).startsWith("%PDF"));
    EXPECT_EQ(dialogs.asked().last().what, QStringLiteral("print"));
}

TEST(TextPrinting, LinesThatDoNotFitOnePageGoOnTheNext)
{
    const QString one = TestEnv::home() + QStringLiteral("one.pdf");
    const QString many = TestEnv::home() + QStringLiteral("many.pdf");
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines << QStringLiteral("Zeile %1").arg(i);
    {
        QPdfWriter writer(one);
        // Three lines fit on one page; 400 lines at Courier 10 pt must need more.
        ASSERT_TRUE(PrintTextLines(writer, QFont(QStringLiteral("Courier"), 10), lines.mid(0, 3)));
    }
    {
        QPdfWriter writer(many);
        ASSERT_TRUE(PrintTextLines(writer, QFont(QStringLiteral("Courier"), 10), lines));
    }
    // Every page is an object "/Type /Page"; the page tree is "/Type /Pages".
    auto pages = [](const QString& path) {
        const QByteArray pdf = TestEnv::readFile(path);
        // "/Type /Page" also matches "/Type /Pages", so the page tree objects are subtracted.
        return pdf.count("/Type /Page") - pdf.count("/Type /Pages");
    };
    EXPECT_EQ(pages(one), 1);
    EXPECT_GT(pages(many), 1);
}

TEST_F(InfoWindowsTest, TheTextWindowShowsOrEditsTextAndSavesIntoItsFile)
{
    TFormTextWindow shown(QStringLiteral("Titel"));
    shown.SetText(QStringLiteral("eins\nzwei"));
    EXPECT_TRUE(shown.Memo->isReadOnly());
    // A read-only window has no OK button at all.
    EXPECT_EQ(shown.BtnOk, nullptr);
    EXPECT_EQ(shown.BtnClose->text(), QStringLiteral("&Schließen"));
    EXPECT_EQ(shown.Text(), QStringLiteral("eins\nzwei"));

    const QString file = TestEnv::writeFile(QStringLiteral("liste.txt"), "alt\n");
    TFormTextWindow edited(QStringLiteral("Liste"), TFormTextWindow::Mode::Editable);
    // SetFile loads the file's text and keeps the path for saving; dialogs is used to report
    // errors.
    edited.SetFile(file, dialogs);
    EXPECT_FALSE(edited.Memo->isReadOnly());
    EXPECT_EQ(edited.BtnOk->text(), QStringLiteral("&Speichern"));
    EXPECT_EQ(edited.Text(), QStringLiteral("alt\n"));
    EXPECT_FALSE(edited.IsModified());
    edited.show();
    edited.Memo->selectAll();
    // Typing over the selection replaces the whole text and sets the modified flag.
    QTest::keyClicks(edited.Memo, QStringLiteral("neu"));
    EXPECT_TRUE(edited.IsModified());
    edited.BtnOk->click();
    EXPECT_TRUE(edited.Saved());
    EXPECT_EQ(edited.result(), QDialog::Accepted);
    // The file holds exactly the typed text, with no line end added.
    EXPECT_EQ(TestEnv::readFile(file), QByteArray("neu"));

    // A file that cannot be written keeps the window open with the text.
    const QString locked = unwritableFolder();
    TFormTextWindow failing(QStringLiteral("Liste"), TFormTextWindow::Mode::Editable);
    // Nothing can be read below the blocking file, so the text starts empty.
    failing.SetFile(locked + QStringLiteral("liste.txt"), dialogs);
    EXPECT_EQ(failing.Text(), QString());
    failing.show();
    QTest::keyClicks(failing.Memo, QStringLiteral("bleibt"));
    failing.BtnOk->click();
    // A failed save leaves the window open and not accepted, so the typed text is kept.
    EXPECT_TRUE(failing.isVisible());
    EXPECT_FALSE(failing.Saved());
    EXPECT_EQ(failing.Text(), QStringLiteral("bleibt"));
    EXPECT_EQ(dialogs.messages().last(),
        QStringLiteral("Die Datei \"%1liste.txt\" konnte nicht gespeichert werden.").arg(locked));
}

TEST_F(InfoWindowsTest, TheLogViewerShowsTheLogAndDeletesItOnYes)
{
    // Without a log file nothing is shown or asked.
    int shown = 0;
    // With no log file, ShowErrorLog returns No without calling the show callback or asking
    // anything.
    EXPECT_EQ(ShowErrorLog(dm(), nullptr, [&](QDialog&) { ++shown; }), Dialogs::No);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(dialogs.asked().isEmpty());

    dm().WriteLog(QStringLiteral("Erste Zeile"));
    const QString log = dm().LogFile();
    QString title;
    QString text;
    const auto look = [&](QDialog& window) {
        ++shown;
        title = window.windowTitle();
        // The callback gets a QDialog; the casts expect it to be the text window.
        text = static_cast<TFormTextWindow&>(window).Text();
        EXPECT_TRUE(static_cast<TFormTextWindow&>(window).Memo->isReadOnly());
    };
    // The answer to the delete question is queued before the call, and No keeps the file.
    dialogs.queueButton(Dialogs::No);
    EXPECT_EQ(ShowErrorLog(dm(), nullptr, look), Dialogs::No);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(title, QStringLiteral("Logdatei ") + log);
    // The log line carries the user and computer names given to ProgramCore in the fixture.
    EXPECT_TRUE(text.contains(QStringLiteral("anna an PC1]: Erste Zeile"))) << text.toStdString();
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Soll die Logdatei gelöscht werden?")});
    EXPECT_TRUE(QFile::exists(log));

    dialogs.queueButton(Dialogs::Yes);
    EXPECT_EQ(ShowErrorLog(dm(), nullptr, look), Dialogs::Yes);
    EXPECT_FALSE(QFile::exists(log));
}
