/*
 * Runs whole shows in the TFormDiaShow window with real files: text, web pages, pictures, PDF
 * files, and office documents converted by a scripted office program. Start returns only once the
 * show has ended, so each test first queues its steps with during(). Those steps run from the
 * event loop once the window is visible, press keys and close a show that is still running. Checks
 * read the status labels and which viewer widget is visible, and values gathered inside the steps
 * are checked after Start returns. The options dialog test stores its values through the user
 * Registry and reads them back through a new one.
 */
#include "slideshow/DiaShow.h"
#include "FakeOffice.h"
#include "TestEnvironment.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "slideshow/DiaShowOpt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

namespace {
class DiaShowTest : public testing::Test
{
protected:
    // Runs the steps once the show is visible; a show still running afterwards is closed.
    void during(TFormDiaShow& show, std::function<void()> steps)
    {
        // The zero-delay timer fires only after Start has entered its event loop. The lambda keeps
        // show by reference, so the show must outlive the timer. Closing a show the steps left
        // open lets Start return.
        QTimer::singleShot(0, &show, [&show, steps] {
            ASSERT_TRUE(TestEnv::waitUntil([&] { return show.isVisible(); }));
            steps();
            if (show.isVisible())
                show.RequestClose();
        });
    }
    // Writes a one-page A4 PDF holding a block of text and a frame.
    static QString makePdf(const QString& name)
    {
        const QString path = TestEnv::home() + name;
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(28);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, writer.width(), writer.height() / 3), Qt::AlignCenter,
            QStringLiteral("Jahresbericht 2004\nDravonel Lumaris"));
        painter.drawRect(QRect(writer.width() / 10, writer.height() / 2, writer.width() * 8 / 10, writer.height() / 4));
        return path;
    }
    // A PDF file whose pages show their numbers, big.
    static QString makePages(const QString& name, int pages)
    {
        const QString path = TestEnv::home() + name;
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(120);
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                writer.newPage();
            painter.setFont(font);
            // Each page gets a band of its own hue (page * 40) as well as its number, so the
            // rendered pages differ and can be told apart.
            painter.fillRect(QRect(0, 0, writer.width(), writer.height() / 8), QColor::fromHsv(page * 40, 160, 220));
            painter.drawText(QRect(0, 0, writer.width(), writer.height()), Qt::AlignCenter, QString::number(page));
        }
        return path;
    }
    // Reads the PDF viewer's current page back as an image so pages can be compared.
    static QImage shownPage(TFormDiaShow& show) { return show.PDFContainer->pixmap().toImage(); }
    static void screenshot(QWidget& window, const QString& name)
    {
        // A screenshot is saved only when this environment variable names a folder.
        const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            window.grab().save(folder + QLatin1Char('/') + name);
    }

    // The shows and dialogs of every test keep their settings in this file under the test home.
    Registry user{TestEnv::home() + "user.ini"};
};
} // namespace

TEST_F(DiaShowTest, AMissingDocumentIsSkippedAndTheShowEndsAfterTheLast)
{
    // The middle path is never written. The show skips it but still counts it, so the status reads
    // "1 von 3" and then "3 von 3".
    const QStringList files = {TestEnv::writeFile("eins.txt", "Erster Text"), TestEnv::home() + "fehlt.txt",
        TestEnv::writeFile("drei.htm", "<h1>Dritte Seite</h1>")};
    TFormDiaShow show(user);
    QStringList counts;
    QStringList viewers;
    during(show, [&] {
        ASSERT_TRUE(TestEnv::waitUntil([&] { return show.StatusCount->text() == "1 von 3"; }));
        counts << show.StatusCount->text();
        EXPECT_EQ(show.HtmlViewer->toPlainText(), "Erster Text");
        // Space pressed on the text viewer steps on, the same as on the window.
        QTest::keyClick(show.HtmlViewer, Qt::Key_Space);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return show.StatusCount->text() == "3 von 3"; }));
        counts << show.StatusCount->text();
        viewers << show.StatusViewer->text();
        EXPECT_EQ(show.StatusFile->text(), " " + files[2]);
        // Stepping past the last document of this show ends it.
        QTest::keyClick(&show, Qt::Key_Right);
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !show.isVisible(); }));
    });
    // Start blocks until the show ends, so the collected values are checked after it returns.
    show.Start(files, false, Qt::white, 4, false, false);
    EXPECT_EQ(counts, QStringList({"1 von 3", "3 von 3"}));
    EXPECT_EQ(viewers, QStringList({"HTML-Viewer"}));
    EXPECT_FALSE(show.isVisible());
}

TEST_F(DiaShowTest, EscapeEndsATimedLoopingShowAndAnEmptyShowEndsAtOnce)
{
    const QStringList files = {TestEnv::writeFile("a.txt", "A"), TestEnv::writeFile("b.txt", "B")};
    TFormDiaShow show(user);
    bool ended = false;
    during(show, [&] {
        // Without a pause the documents change as fast as they load, and keys still arrive.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return show.StatusCount->text() == "2 von 2"; }));
        QTest::keyClick(&show, Qt::Key_Escape);
        // The wait is limited to 1000 ms, so a show that ignores Escape fails here instead of
        // running on.
        ended = TestEnv::waitUntil([&] { return !show.isVisible(); }, 1000);
    });
    show.Start(files, false, Qt::black, -1, true, true);
    EXPECT_TRUE(ended);

    // Nothing to show, looping or not: the show ends by itself.
    for (const QStringList& list : {QStringList(), QStringList({TestEnv::home() + "fehlt.pdf"})}) {
        // The guard closes the show after 5 s if it has not ended by itself. A guard still active
        // after Start proves the show ended on its own.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &show, &TFormDiaShow::RequestClose);
        guard.start(5000);
        show.Start(list, false, Qt::white, 1, true, true);
        EXPECT_TRUE(guard.isActive()) << "the show had to be closed";
        guard.stop();
    }
}

TEST_F(DiaShowTest, AKeyPressedWhilePausedOnlyEndsThePause)
{
    const QStringList files = {TestEnv::writeFile("a.txt", "A"), TestEnv::writeFile("b.txt", "B")};
    TFormDiaShow show(user);
    during(show, [&] {
        ASSERT_TRUE(TestEnv::waitUntil([&] { return show.StatusCount->text() == "1 von 2"; }));
        // The Pause key shows "* Pause *" and checks the menu item. The next key only ends the
        // pause, clearing the count and staying on A; only the second Space steps on to B.
        QTest::keyClick(&show, Qt::Key_Pause);
        EXPECT_EQ(show.StatusCount->text(), "* Pause *");
        EXPECT_TRUE(show.MPause->isChecked());
        QTest::keyClick(&show, Qt::Key_Space);
        EXPECT_FALSE(show.IsPaused());
        EXPECT_EQ(show.StatusCount->text(), "");
        EXPECT_EQ(show.HtmlViewer->toPlainText(), "A");
        QTest::keyClick(&show, Qt::Key_Space);
        EXPECT_TRUE(TestEnv::waitUntil([&] { return show.StatusCount->text() == "2 von 2"; }));
        // The close action hides the window at once.
        show.MClose->trigger();
        EXPECT_FALSE(show.isVisible());
    });
    show.Start(files, false, Qt::white, 4, false, true);
}

TEST_F(DiaShowTest, PicturesAndPdfPagesFillTheWindowAndOtherFilesShowNoPreview)
{
    QImage wide(2000, 500, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    const QString picture = TestEnv::home() + "breit.png";
    ASSERT_TRUE(wide.save(picture));
    const QStringList files = {picture, TestEnv::writeFile("daten.xyz", "xyz"), makePdf("Bericht.pdf")};
    TFormDiaShow show(user);
    during(show, [&] {
        ASSERT_TRUE(TestEnv::waitUntil([&] { return show.StatusCount->text() == "1 von 3"; }));
        const QSize area = show.PanelShow->size();
        // Two image labels take turns showing pictures; whichever is visible holds the current
        // one.
        QLabel* shown = show.ImageA->isVisible() ? show.ImageA : show.ImageB;
        ASSERT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->size(), FitPicture(area, {2000, 500}));
        EXPECT_EQ(show.StatusViewer->text(), "Grafik-Viewer");
        QTest::keyClick(&show, Qt::Key_Space);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return show.StatusCount->text() == "2 von 3"; }));
        EXPECT_EQ(show.StatusViewer->text(), "Keine Vorschau");
        // A file of unknown kind hides every viewer, and the status names "Keine Vorschau".
        EXPECT_FALSE(show.ImageA->isVisible() || show.ImageB->isVisible() || show.HtmlViewer->isVisible());
        QTest::keyClick(&show, Qt::Key_Space);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return show.PDFContainer->isVisible(); }));
        EXPECT_EQ(show.StatusViewer->text(), "PDF-Viewer");
        // A portrait A4 page in the wide show area is bound by the area's height.
        EXPECT_EQ(show.PDFContainer->height(), area.height());
        screenshot(show, "FormDiaShow.png");
    });
    // The fixed window size keeps the fitted sizes and screenshots repeatable.
    show.resize(900, 640);
    show.Start(files, false, QColor("#202020"), 4, false, false);
}

TEST_F(DiaShowTest, TheOptionsDialogShowsAndKeepsItsValues)
{
    // ScriptedDialogs answers questions from queued texts and records what was asked, so the
    // colour choice runs without a user.
    ScriptedDialogs dialogs;
    {
        // The inner scope ends this dialog before a second Registry reads the same file.
        TFormDiaShowOptions options(dialogs, user);
        EXPECT_TRUE(options.RBSelectionAll->isChecked());
        EXPECT_TRUE(options.RBPauseTimed->isChecked());
        EXPECT_EQ(options.EditPause->text(), "4");
        EXPECT_TRUE(options.CBAutoRetry->isChecked());
        options.RBSelectionMarked->setChecked(true);
        options.EditPause->setText("7");
        // This queued text answers the colour question raised by PanelBackgroundClick. The
        // question's preset is the current background, white by default.
        dialogs.queueText(QStringLiteral("#336699"));
        options.PanelBackgroundClick();
        EXPECT_EQ(dialogs.asked().last().preset, "#ffffff");
        options.show();
        screenshot(options, "FormDiaShowOptions.png");
        options.BtnOk->click();
    }
    Registry stored(TestEnv::home() + "user.ini");
    TFormDiaShowOptions again(dialogs, stored);
    const TDiaShowOptions read = again.Options();
    // The marked selection is stored as 0.
    EXPECT_EQ(read.Selection, 0);
    EXPECT_EQ(read.PauseText, "7");
    EXPECT_EQ(read.BackgroundName(), "#336699");
}

TEST_F(DiaShowTest, EveryPageOfAPdfIsAStepOfTheShow)
{
    const QStringList files = {makePages("Sieben Seiten.pdf", 7), TestEnv::writeFile("danach.txt", "Danach")};
    TFormDiaShow show(user);
    QStringList viewers;
    during(show, [&] {
        ASSERT_TRUE(TestEnv::waitUntil([&] { return show.PDFContainer->isVisible(); }));
        const QImage first = shownPage(show);
        // Each of the seven pages is one step: the count stays "1 von 2" while the viewer text
        // names the page.
        for (int page = 1; page <= 7; ++page) {
            viewers << show.StatusViewer->text();
            EXPECT_EQ(show.StatusCount->text(), "1 von 2");
            EXPECT_TRUE(show.PDFContainer->isVisible());
            if (page > 1) {
                // Every later page must render differently from the first, which the coloured
                // bands ensure.
                EXPECT_NE(shownPage(show), first) << "page " << page << " shows a page of its own";
            }
            if (page == 5)
                screenshot(show, "slideshow-pdf-page5.png");
            QTest::keyClick(&show, Qt::Key_Space);
        }
        // Space on the last page moves on to the next document.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return show.StatusCount->text() == "2 von 2"; }));
        EXPECT_FALSE(show.PDFContainer->isVisible());
        EXPECT_EQ(show.HtmlViewer->toPlainText(), "Danach");
    });
    show.resize(900, 640);
    show.Start(files, false, QColor("#202020"), 4, false, false);
    ASSERT_EQ(viewers.size(), 7);
    EXPECT_EQ(viewers[0], "PDF-Viewer - Seite 1 von 7");
    EXPECT_EQ(viewers[4], "PDF-Viewer - Seite 5 von 7");
    EXPECT_EQ(viewers[6], "PDF-Viewer - Seite 7 von 7");
}

TEST_F(DiaShowTest, OfficeDocumentsAreShownAsPdfThroughLibreOfficeElseAsTheirWords)
{
    const QString rtf = TestEnv::writeFile("Notiz.rtf", "{\\rtf1\\ansi Hallo {\\b Welt}\\par zweite Zeile}");
    const QString broken = TestEnv::writeFile("Kaputt.docx", "kein zip");
    const QString temp = TestEnv::makeFolder("program/tmp");

    // With LibreOffice: its PDF, page by page; the conversion is gone when the show has ended.
    OfficeConverter office(
        TestEnv::fakeOffice("bin/soffice", TestEnv::home() + "soffice.out", makePages("drei.pdf", 3)));
    // The converter works in this temp folder, which must be empty once the show has ended.
    office.setTempFolder(temp);
    TFormDiaShow show(user);
    // The converter runs the program written by fakeOffice, whose PDF output has three pages.
    show.SetOfficeConverter(office);
    QStringList viewers;
    during(show, [&] {
        ASSERT_TRUE(TestEnv::waitUntil([&] { return show.PDFContainer->isVisible(); }));
        viewers << show.StatusViewer->text();
        QTest::keyClick(&show, Qt::Key_Space);
        viewers << show.StatusViewer->text();
    });
    show.Start({rtf}, false, Qt::white, 4, false, false);
    // A converted document is shown page by page, with the converter's name in the viewer text.
    EXPECT_EQ(viewers, QStringList({"LibreOffice - Seite 1 von 3", "LibreOffice - Seite 2 von 3"}));
    EXPECT_TRUE(QDir(temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // Without it: the words, and "Keine Vorschau" for a document without any.
    show.SetOfficeConverter(OfficeConverter(TestEnv::home() + "bin/no-soffice"));
    QString words;
    QString unreadable;
    during(show, [&] {
        ASSERT_TRUE(TestEnv::waitUntil([&] { return show.StatusCount->text() == "1 von 2"; }));
        words = show.HtmlViewer->isVisible() ? show.HtmlViewer->toPlainText() : QString();
        QTest::keyClick(&show, Qt::Key_Space);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return show.StatusCount->text() == "2 von 2"; }));
        unreadable = show.StatusViewer->text();
    });
    show.Start({rtf, broken}, false, Qt::white, 4, false, false);
    // The RTF markup is gone: control words and the braces of the bold group vanish, and \par
    // becomes a line break.
    EXPECT_EQ(words, "Hallo Welt\nzweite Zeile");
    EXPECT_EQ(unreadable, "Keine Vorschau");
}

// LibreOffice converts while the show goes on: the slide says so, a key steps on at once (the
// conversion is killed and its document never shown on another slide), and a document converted
// once shows at once when the show comes back to it.
TEST_F(DiaShowTest, AnOfficeDocumentIsConvertedWhileTheShowGoesOn)
{
    const QString rtf = TestEnv::writeFile("Angebot.rtf", "{\\rtf1\\ansi Angebot}");
    const QString text = TestEnv::writeFile("danach.txt", "Danach");
    const QString temp = TestEnv::makeFolder("program/tmp");
    const QString runs = TestEnv::home() + "runs";
    const QString pid = TestEnv::home() + "soffice.pid";
    // The script records its process id and appends an x to the runs file, then sleeps one second,
    // so a conversion is still running when the test steps on.
    OfficeConverter office(TestEnv::fakeOffice("bin/soffice", TestEnv::home() + "soffice.out", makePages("drei.pdf", 3),
        QString("echo $$ > '%1'; echo x >> '%2'; sleep 1").arg(pid, runs)));
    office.setTempFolder(temp);
    // Counts the conversions started so far by their x marks.
    auto conversions = [&] { return TestEnv::readFile(runs).count('x'); };
    TFormDiaShow show(user);
    show.SetOfficeConverter(office);
    during(show, [&] {
        ASSERT_TRUE(TestEnv::waitUntil([&] { return show.ConvertingLabel->isVisible(); }));
        // While the document converts, the slide names it and the count already shows it as the
        // first document.
        EXPECT_EQ(show.ConvertingLabel->text(), "\"Angebot.rtf\" wird umgewandelt …");
        EXPECT_EQ(show.StatusCount->text(), "1 von 2");
        ASSERT_TRUE(TestEnv::waitUntil([&] { return conversions() == 1; }));
        screenshot(show, "slideshow-converting.png");

        // Stepped on during the conversion: the next slide at once, the converter killed.
        QTest::keyClick(&show, Qt::Key_Space);
        // Stepping on does not wait: the next slide is there at once, and the converter process is
        // gone.
        EXPECT_EQ(show.StatusCount->text(), "2 von 2");
        EXPECT_EQ(show.HtmlViewer->toPlainText(), "Danach");
        EXPECT_FALSE(show.ConvertingLabel->isVisible());
        EXPECT_TRUE(TestEnv::processGone(pid));
        // Waits longer than the script's one-second sleep, so a conversion that had not been
        // stopped would have finished by now.
        QTest::qWait(1500);
        EXPECT_FALSE(show.PDFContainer->isVisible()) << "no PDF on the slide of another document";
        EXPECT_EQ(show.HtmlViewer->toPlainText(), "Danach");

        // Back at the document: converted to the end this time, then page by page.
        QTest::keyClick(&show, Qt::Key_Space);
        // Coming back starts a second conversion, which this time runs to its end.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return show.PDFContainer->isVisible(); }));
        EXPECT_EQ(show.StatusViewer->text(), "LibreOffice - Seite 1 von 3");
        EXPECT_FALSE(show.ConvertingLabel->isVisible());
        for (int page = 2; page <= 3; ++page)
            QTest::keyClick(&show, Qt::Key_Space);
        EXPECT_EQ(show.StatusViewer->text(), "LibreOffice - Seite 3 von 3");
        QTest::keyClick(&show, Qt::Key_Space);
        EXPECT_EQ(show.StatusCount->text(), "2 von 2");

        // Once more: shown at once, not converted again.
        QTest::keyClick(&show, Qt::Key_Space);
        // The third visit shows the PDF at once, and the run count stays at 2, so the converted
        // result is kept for the rest of the show.
        EXPECT_TRUE(show.PDFContainer->isVisible());
        EXPECT_EQ(show.StatusViewer->text(), "LibreOffice - Seite 1 von 3");
        EXPECT_EQ(conversions(), 2);
    });
    show.resize(900, 640);
    show.Start({rtf, text}, false, QColor("#202020"), 4, false, true);
    // Checked after Start returns: the converted files are removed along with the show.
    EXPECT_TRUE(QDir(temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << "the conversions go with the show";
}

// A timed show waits for a conversion before its pause begins; closing the show kills the
// converter with what it started.
TEST_F(DiaShowTest, ATimedShowWaitsForTheConversionAndClosingKillsIt)
{
    const QString rtf = TestEnv::writeFile("Angebot.rtf", "{\\rtf1\\ansi Angebot}");
    const QString text = TestEnv::writeFile("danach.txt", "Danach");
    const QString temp = TestEnv::makeFolder("program/tmp");
    const QString pid = TestEnv::home() + "soffice.pid";
    const QString child = TestEnv::home() + "child.pid";
    // Builds a converter whose script records its own process id, starts a sleep of the given
    // seconds as a child, records that child's id and waits for it. The program name carries the
    // seconds, so each converter gets its own script.
    auto converter = [&](const QString& seconds) {
        OfficeConverter office(
            TestEnv::fakeOffice("bin/soffice-" + seconds, TestEnv::home() + "soffice.out", makePages("eine.pdf", 1),
                QString("echo $$ > '%1'; sleep %3 & echo $! > '%2'; wait").arg(pid, child, seconds)));
        office.setTempFolder(temp);
        return office;
    };
    TFormDiaShow show(user);

    // The conversion takes longer than the pause: the document is shown all the same.
    show.SetOfficeConverter(converter("1.5"));
    QStringList seen;
    during(show, [&] {
        ASSERT_TRUE(TestEnv::waitUntil([&] { return show.ConvertingLabel->isVisible(); }));
        ASSERT_TRUE(TestEnv::waitUntil([&] { return show.PDFContainer->isVisible(); }));
        // Recorded only once the PDF is visible, so this entry shows the document appeared before
        // the timed show moved on.
        seen << show.StatusCount->text() + " " + show.StatusViewer->text();
        ASSERT_TRUE(TestEnv::waitUntil([&] { return show.StatusCount->text() == "2 von 2"; }));
        seen << show.StatusCount->text() + " " + show.HtmlViewer->toPlainText();
    });
    show.Start({rtf, text}, false, Qt::white, 1, true, false);
    // The one-page result shows no page number in the viewer text.
    EXPECT_EQ(seen, QStringList({"1 von 2 LibreOffice", "2 von 2 Danach"}));

    // Closed while LibreOffice converts.
    QFile::remove(pid);
    QFile::remove(child);
    show.SetOfficeConverter(converter("30"));
    bool closed = false;
    during(show, [&] {
        // Waits until the child sleep has started, so Escape arrives in the middle of the
        // conversion.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !TestEnv::readFile(child).isEmpty(); }));
        QTest::keyClick(&show, Qt::Key_Escape);
        closed = !show.isVisible();
        EXPECT_TRUE(TestEnv::processGone(pid));
        // Closing must end the child sleep as well as the script itself.
        EXPECT_TRUE(TestEnv::waitUntil([&] { return TestEnv::processGone(child); }));
    });
    show.Start({rtf, text}, false, Qt::white, 4, false, false);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(QDir(temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}
