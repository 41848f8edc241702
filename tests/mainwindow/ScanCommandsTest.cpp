/*
 * Tests the scan and capture commands of the main window against a temporary archive that holds
 * one text document. SetUp builds the archive, the registry settings, a picture viewer script and
 * its MIME defaults, and puts that script's folder first on PATH. Each test calls start() to open
 * the program, then may inject a fake scanner or browser window list. onDialog must be queued
 * before a command is triggered, because its steps run from the event loop while the command waits
 * on the properties dialog. Results are checked through the document record set, direct row
 * counts, recorded dialogs and the log file.
 */
#include "mainwindow/ScanCommands.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "documents/ApplicationList.h"
#include "documents/DesktopCache.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "platform/BrowserWindows.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Registry.h"
#include "platform/Scanner.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"
#include "properties/DBEdit.h"
#include "properties/LayoutBuilder.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
// Does nothing unless DOXAREL_SCREENSHOT_DIR is set, so test runs write no files by default; the
// name is taken relative to that folder.
void screenshot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        widget.grab().save(folder + QLatin1Char('/') + name);
}

// A scanner with one source that gives the page it holds, nothing (cancelled) or an error.
class FakeScanner : public Scanner
{
public:
    // An empty optional stands for a cancelled scan; a set one is returned as the acquired bytes,
    // whether or not they form a picture.
    std::optional<QByteArray> page;
    // When not empty, acquire throws before the page is looked at, so a failure wins over any
    // page.
    QString failure;
    // Counts every acquire call, including the ones that throw, so a test can prove the scanner
    // was never asked.
    int acquired = 0;
    // The single source id is the one fakeScanner() preselects and the one picked by its text
    // "flachbett:1 (Flachbett)" in NoSourceChosenMeansNoScan.
    QList<Source> sources() override { return {{"flachbett:1", "Flachbett"}}; }
    std::optional<QByteArray> acquire(const QString&, const Cancelled&) override
    {
        ++acquired;
        if (!failure.isEmpty())
            throw IoError(failure);
        return page;
    }
    // Encodes as PNG into memory, so a dialog default of BMP or a chosen JPEG means the command
    // converts the format.
    static QByteArray png()
    {
        // A letter: a heading and lines of text on a white page.
        QImage image(420, 594, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.fillRect(40, 40, 200, 22, QColor(30, 60, 120));
        // Rows sit 18 pixels apart from y = 100, so the last of the 24 starts at 100 + 23 * 18 =
        // 514, inside the 594 high page; rows 5, 11, 17 and 23 are drawn short.
        for (int line = 0; line < 24; ++line)
            painter.fillRect(40, 100 + line * 18, line % 6 == 5 ? 180 : 340, 7, QColor(90, 90, 90));
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
};

// The main window on an archive with one text document.
class ScanCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        common = TestEnv::home() + "common/";
        archive = TestEnv::home() + "Kunden.dva";
        {
            // The braces end maker before the archive file is opened directly below.
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
        }
        SqlConnection db;
        db.open(archive);
        // The CREATEDATE value is stored as given; the file is written first so FILENAME holds a
        // real path.
        db.execute(QString("INSERT INTO DOCUMENT (DOCID, DOCNO, APPLNAME, NAME, FILENAME, USERNAME, CREATEDATE) "
                           "VALUES (1, 'K-1', '.txt', 'Angebot', '%1', 'berta', 38124.5)")
                       .arg(TestEnv::writeFile("Ablage/Angebot.txt", "Inhalt")));
        // Moves the DOCID counter past the inserted id 1, so the next document does not reuse it.
        db.execute("UPDATE IDENTNO SET NEXTID = 2 WHERE IDNAME = 'DOCID'");
        db.close();
        RegistryHives hives(TestEnv::home() + "settings/");
        const QString key = "SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings";
        // The common files path is written to the machine hive and the last archive to the user
        // hive, so start() opens this archive.
        hives.machine().writeString(key, "CommonFilesPath", common);
        hives.user().writeString(key, "LastOpenedDocDB", archive);
        ASSERT_TRUE(hives.flush());
        // Opening a scanned page starts the user's program for pictures; here a script that does nothing.
        path = qgetenv("PATH");
        TestEnv::writeFile("bin/viewer", "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(TestEnv::home() + "bin/viewer", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The desktop entry and mimeapps.list make the viewer the default for JPEG and BMP, the
        // formats the scan tests save; Exec names "viewer" without a path, so it resolves only
        // through the changed PATH.
        TestEnv::writeFile(".local/share/applications/test-viewer.desktop",
            "[Desktop Entry]\nType=Application\nName=Bilder\nExec=viewer %f\nMimeType=image/jpeg;image/bmp;\n");
        TestEnv::writeFile(".config/mimeapps.list",
            "[Default Applications]\nimage/jpeg=test-viewer.desktop\nimage/bmp=test-viewer.desktop\n");
        qputenv("PATH", (TestEnv::home() + "bin:").toLocal8Bit() + path);
    }
    void TearDown() override
    {
        // The window is built on a reference to core, so it is destroyed first.
        window.reset();
        core.reset();
        qputenv("PATH", path);
        // Undoes the SANE configuration that the SANE test sets, so later tests see none.
        qunsetenv("SANE_CONFIG_DIR");
    }
    void start()
    {
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), TestEnv::home() + "settings/", dialogs, "anna", "PC1");
        window = std::make_unique<TFormMain>(*core);
        window->resize(900, 500);
        window->show();
        // The tests take a title containing " @ " as the sign that the archive is loaded, before
        // any command is used.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return window->windowTitle().contains(" @ "); }));
    }
    // A fake scanner with a page; the source is chosen already.
    FakeScanner& fakeScanner()
    {
        auto scanner = std::make_unique<FakeScanner>();
        scanner->page = FakeScanner::png();
        FakeScanner& fake = *scanner;
        commands().setScanner(std::move(scanner));
        commands().ScanSource = "flachbett:1";
        // Clearing the pending flag skips the source choice, so a trigger goes straight to
        // acquire.
        commands().ScanSourcePending = false;
        return fake;
    }

    SqlRecordSet& documents() { return core->dm().AdoQueryDoc; }
    TScanCommands& commands() { return window->scanCommands(); }
    // Counts rows in the database itself, so the result does not depend on the record set's
    // position or state.
    int documentCount() { return core->dm().AdoConnectDoc.scalar("SELECT COUNT(*) FROM DOCUMENT").toInt(); }
    // Runs the steps on the properties dialog once it shows; a dialog left open is cancelled.
    void onDialog(std::function<void(TFormDBEdit&)> steps)
    {
        dialogShown = false;
        QTimer::singleShot(0, window.get(), [this, steps] {
            TFormDBEdit* dialog = nullptr;
            ASSERT_TRUE(TestEnv::waitUntil([&] {
                dialog = window->findChild<TFormDBEdit*>();
                return dialog && dialog->isVisible();
            }));
            dialogShown = true;
            steps(*dialog);
            // Rejecting a dialog that is still open lets the triggered command return, so a test
            // whose steps do not close it does not hang.
            if (dialog->isVisible())
                dialog->reject();
        });
    }
    static QLineEdit* nameEdit(TFormDBEdit& dialog)
    {
        // Returns the first layout element bound to NAME with that element type, or nullptr when
        // there is none.
        for (QWidget* element : LayoutElements(dialog.PanelMainFields))
            if (ElementField(element) == "NAME" && ElementType(element) == 110)
                return qobject_cast<QLineEdit*>(element);
        return nullptr;
    }
    QStringList menuCaptions(QMenu& menu)
    {
        // Separators are left out here, unlike the first test, which records them as "-".
        QStringList captions;
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                captions << action->text();
        return captions;
    }

    QByteArray path;
    QString common;
    QString archive;
    // Answers questions from queued or preset replies and records every question and message for
    // the checks.
    ScriptedDialogs dialogs;
    bool dialogShown = false;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TFormMain> window;
};
} // namespace

TEST_F(ScanCommandsTest, TheCommandsStandInTheNewMenuAndTheScanPopup)
{
    start();
    auto* documentNew = window->findChild<QMenu*>("MDocNew");
    ASSERT_NE(documentNew, nullptr);
    QStringList captions;
    // A single ampersand marks the accelerator letter and a doubled one shows a literal ampersand,
    // so captions are compared with their markers.
    for (QAction* action : documentNew->actions())
        captions << (action->isSeparator() ? QString("-") : action->text());
    EXPECT_EQ(captions,
        QStringList({"&Neues Dokument...", "&Kopie erstellen...", "S&cannen...", "-", "Da&teien importieren...",
            "Browser", "&Drag&&Drop"}));
    EXPECT_EQ(menuCaptions(*commands().PopupScan),
        QStringList({"S&cannen...", "Quelle wählen...", "Scan-Software öffnen", "Scan-&Programm starten"}));
    EXPECT_TRUE(commands().MScanOptShowSource->isChecked());
    // Right after start no source has been chosen, so the first scan will ask for one.
    EXPECT_TRUE(commands().ScanSourcePending);
}

TEST_F(ScanCommandsTest, TheSaneTestDeviceIsOfferedOnceAndItsPageBecomesAJpegDocument)
{
    // The SANE test backend is reached through the scanimage tool, so the test is skipped where
    // that tool is absent.
    if (QStandardPaths::findExecutable("scanimage").isEmpty())
        GTEST_SKIP() << "scanimage (sane-utils) is not installed";
    const QString config = TestEnv::makeFolder("sane");
    TestEnv::writeFile("sane/dll.conf", "test\n");
    // The test backend offers one device with a small, low resolution page, which keeps the scan
    // short.
    TestEnv::writeFile("sane/test.conf", "number_of_devices 1\nresolution 50.0\nbr_x 40.0\nbr_y 50.0\n");
    qputenv("SANE_CONFIG_DIR", config.toLocal8Bit());
    start();
    // A yes answer picks the first choice offered, which the checks below expect to be the test
    // device.
    dialogs.setAnswerYes(true); // the source offered first is chosen
    onDialog([&](TFormDBEdit& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Dokument einscannen");
        EXPECT_TRUE(dialog.CoBoxImageFormat->isVisible());
        // For a scan the application combo is hidden and the image format combo shows in its
        // place, under the caption "Format", with Bitmap as the default.
        EXPECT_FALSE(dialog.CoBoxApplication->isVisible());
        EXPECT_EQ(dialog.FieldCaptionAppl->text(), "Format");
        EXPECT_EQ(dialog.CoBoxImageFormat->currentText(), "Bitmap (*.bmp)");
        EXPECT_FALSE(dialog.CoBoxTemplate->isVisible());
        EXPECT_TRUE(dialog.PageControl->isTabVisible(dialog.PageControl->indexOf(dialog.TabShImagePreview)));
        EXPECT_FALSE(dialog.ImageScanPreview->pixmap().isNull());
        dialog.PageControl->setCurrentWidget(dialog.TabShImagePreview);
        // The picture fits into its panel, keeping its proportions.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return dialog.ImageScanPreview->width() > 0; }));
        const QSize shown = dialog.ImageScanPreview->size();
        const QSize room = dialog.PanelImagePreview->size();
        // Both sides are compared, so a picture that is too wide or too tall fails the check.
        EXPECT_TRUE(shown.width() <= room.width() && shown.height() <= room.height());
        dialog.CoBoxImageFormat->setCurrentIndex(dialog.CoBoxImageFormat->findText("JPeg (*.jpg)"));
        QTest::keyClicks(nameEdit(dialog), "Testseite");
        dialog.BtnOk->click();
    });
    commands().ActDocNewScan->trigger();
    ASSERT_TRUE(dialogShown);

    ASSERT_FALSE(dialogs.asked().isEmpty());
    EXPECT_EQ(dialogs.asked().first().what, "choice");
    // The offered text begins with the source id "test:0", and the command keeps only that id.
    EXPECT_TRUE(dialogs.asked().first().text.startsWith("test:0")) << dialogs.asked().first().text.toStdString();
    EXPECT_EQ(commands().ScanSource, "test:0");
    // Back in Browse means the insert was posted, not left open in edit.
    EXPECT_EQ(documents().state(), SqlRecordSet::State::Browse);
    EXPECT_EQ(documentCount(), 2);
    EXPECT_EQ(documents().text("NAME"), "Testseite");
    EXPECT_EQ(documents().text("APPLNAME"), ".jpg");
    const QString file = documents().text("FILENAME");
    EXPECT_TRUE(file.endsWith("Testseite.jpg")) << file.toStdString();
    // A JPEG file begins with the bytes FF D8 FF, which proves the format choice was applied to
    // the saved picture.
    EXPECT_TRUE(TestEnv::readFile(file).startsWith("\xff\xd8\xff")) << "a JPEG file";
    EXPECT_GE(core->applications().IndexOfKey(".jpg"), 0) << "the type exists";
    EXPECT_TRUE(window->isEnabled());

    // The next scan asks for no source; cancelled, it adds nothing.
    dialogs.clear();
    // The source is now known, so this scan goes straight to the dialog, and Cancel there must add
    // no document.
    onDialog([](TFormDBEdit& dialog) { dialog.BtnCancel->click(); });
    commands().ActDocNewScan->trigger();
    ASSERT_TRUE(dialogShown);
    for (const ScriptedDialogs::Asked& asked : dialogs.asked())
        EXPECT_NE(asked.what, "choice");
    EXPECT_EQ(documents().state(), SqlRecordSet::State::Browse);
    EXPECT_EQ(documentCount(), 2);
}

TEST_F(ScanCommandsTest, NoSourceChosenMeansNoScan)
{
    start();
    auto scanner = std::make_unique<FakeScanner>();
    FakeScanner& fake = *scanner;
    commands().setScanner(std::move(scanner));
    // A nullopt text stands for the cancelled choice dialog.
    dialogs.queueText(std::nullopt); // the choice is cancelled
    commands().ActDocNewScan->trigger();
    // No source means acquire is never called and the source stays pending.
    EXPECT_EQ(fake.acquired, 0);
    EXPECT_TRUE(commands().ScanSourcePending);
    // "Quelle wählen..." chooses it for the rest of the run.
    dialogs.queueText("flachbett:1 (Flachbett)");
    commands().ActDocNewScanSelect->trigger();
    EXPECT_FALSE(commands().ScanSourcePending);
    EXPECT_EQ(commands().ScanSource, "flachbett:1");
}

TEST_F(ScanCommandsTest, AFailedOrCancelledAcquisitionAddsNothing)
{
    start();
    FakeScanner& fake = fakeScanner();
    struct Case
    {
        std::optional<QByteArray> page;
        QString failure;
        QString message; // "" when nothing is shown
    };
    // One case each: cancelled (shown silently), a thrown IoError (its text after a fixed prefix)
    // and bytes that are no picture (their own message).
    const QList<Case> cases = {
        {std::nullopt, "", ""},
        {std::nullopt, "Papierstau", "Bild konnte nicht geholt werden:\nPapierstau"},
        {QByteArray("kein Bild"), "",
            "Bild konnte nicht geholt werden:\nDer Scanner hat kein lesbares Bild geliefert."},
    };
    for (const Case& c : cases) {
        fake.page = c.page;
        fake.failure = c.failure;
        dialogs.clear();
        commands().ActDocNewScan->trigger();
        EXPECT_EQ(dialogs.messages(), c.message.isEmpty() ? QStringList() : QStringList({c.message}));
        EXPECT_EQ(documents().state(), SqlRecordSet::State::Browse);
        EXPECT_EQ(documentCount(), 1);
        // The window must be enabled again after each outcome, so the command restores it on every
        // path.
        EXPECT_TRUE(window->isEnabled());
    }
    // The properties dialog was never shown for a page that did not come.
    if (auto* dialog = window->findChild<TFormDBEdit*>()) {
        EXPECT_NE(dialog->windowTitle(), "Dokument einscannen");
    }
    // The thrown failure text is also written to the log, not only shown.
    EXPECT_TRUE(QString::fromUtf8(TestEnv::readFile(core->dm().LogFile())).contains("Papierstau"));
}

TEST_F(ScanCommandsTest, AnExistingFileIsBackedUpButANewOneIsNot)
{
    start();
    fakeScanner();
    const QString existing = TestEnv::writeFile("Ablage/Scan.bmp", "alt");
    const QString fresh = TestEnv::home() + "Ablage/Neu.bmp";
    // The new file comes first, so only the second pass, onto Scan.bmp written just before, finds
    // a file to back up.
    for (const QString& target : {fresh, existing}) {
        onDialog([&](TFormDBEdit& dialog) {
            dialog.SetFieldText("FILENAME", target);
            QTest::keyClicks(nameEdit(dialog), QFileInfo(target).completeBaseName());
            dialog.PageControl->setCurrentWidget(dialog.TabShImagePreview);
            if (target == fresh)
                screenshot(dialog, "scan-dialog.png");
            dialog.BtnOk->click();
        });
        commands().ActDocNewScan->trigger();
        EXPECT_EQ(documents().text("FILENAME"), target);
        // A Windows bitmap begins with "BM", so the default format was applied.
        EXPECT_TRUE(TestEnv::readFile(target).startsWith("BM")) << "a Windows bitmap";
    }
    EXPECT_EQ(documentCount(), 3);
    const QStringList files = QDir(TestEnv::home() + "Ablage").entryList(QDir::Files, QDir::Name);
    // The backup takes the old name with "_Copy" before the extension and keeps the old content
    // "alt", while the new picture replaces Scan.bmp.
    EXPECT_EQ(files, QStringList({"Angebot.txt", "Neu.bmp", "Scan.bmp", "Scan_Copy.bmp"}));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "Ablage/Scan_Copy.bmp"), "alt");
    const QString log = QString::fromUtf8(TestEnv::readFile(core->dm().LogFile()));
    EXPECT_TRUE(log.contains("Dokument scannen, Datei \"" + existing
        + "\" bereits vorhanden, Sicherheitskopie erstellt: \"" + TestEnv::home() + "Ablage/Scan_Copy.bmp\""))
        << log.toStdString();
    // Only a file that already existed is logged; a fresh one leaves no line.
    EXPECT_FALSE(log.contains("Neu.bmp"));
}

TEST_F(ScanCommandsTest, APictureThatCannotBeWrittenLeavesNoRecord)
{
    start();
    fakeScanner();
    // The file's folder is a file: nothing can be written there.
    const QString target = TestEnv::home() + "Ablage/Angebot.txt/Scan.jpg";
    onDialog([&](TFormDBEdit& dialog) {
        dialog.SetFieldText("FILENAME", target);
        // Index 1 is picked for a name ending in .jpg; the test checks only that the write fails.
        dialog.CoBoxImageFormat->setCurrentIndex(1);
        QTest::keyClicks(nameEdit(dialog), "Scan");
        dialog.BtnOk->click();
    });
    commands().ActDocNewScan->trigger();
    ASSERT_TRUE(dialogShown);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().startsWith("Das Bild konnte nicht in die Datei \"" + target))
        << dialogs.messages().first().toStdString();
    EXPECT_EQ(documents().state(), SqlRecordSet::State::Browse);
    EXPECT_EQ(documentCount(), 1);
    // The failed save leaves the file standing in for the folder untouched and adds no record.
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "Ablage/Angebot.txt"), "Inhalt");
    EXPECT_TRUE(QString::fromUtf8(TestEnv::readFile(core->dm().LogFile())).contains("Das Bild konnte nicht"));
}

TEST_F(ScanCommandsTest, WithoutABrowserWindowThePopupAndTheCommandSaySo)
{
    start();
    commands().PopupBrowserURLPopup();
    ASSERT_EQ(menuCaptions(*commands().PopupBrowserURL), QStringList({"(kein Browser-Fenster gefunden)"}));
    // The placeholder entry and the command each ask once, giving the two questions checked below.
    commands().PopupBrowserURL->actions().first()->trigger();
    commands().ActDocNewCaptureURL->trigger();
    ASSERT_EQ(dialogs.asked().size(), 2);
    for (const ScriptedDialogs::Asked& asked : dialogs.asked()) {
        EXPECT_TRUE(asked.text.startsWith("Es wurde kein Browser-Fenster mit geöffneter Internetseite gefunden."));
        EXPECT_EQ(asked.helpTopic, TScanCommands::kNoBrowserHelpTopic);
        // Each question carries the command's help topic and offers a Help button.
        EXPECT_TRUE(asked.buttons & Dialogs::Help);
    }
    EXPECT_EQ(documentCount(), 1);
}

TEST_F(ScanCommandsTest, TheUpperBrowserWindowMakesTheDocumentAndThePopupListsAll)
{
    start();
    auto windows = std::make_unique<ListedBrowserWindows>();
    // Each entry is a window title with its child controls; the editor window holds an address
    // too, but it must not be listed.
    windows->Windows = {
        {"Preise & Tarife - Mozilla Firefox", {{"Edit", "https://example.org/preise"}}},
        {"Notizen - Editor", {{"Edit", "https://example.org/nicht"}}},
        {"Start - Microsoft Internet Explorer", {{"Edit", "http://example.org/"}}},
    };
    commands().setBrowserWindows(std::move(windows));
    commands().PopupBrowserURLPopup();
    // Titles lose their browser suffix, and the ampersand is doubled so the menu shows it
    // literally.
    EXPECT_EQ(menuCaptions(*commands().PopupBrowserURL), QStringList({"Preise && Tarife", "Start"}));

    // The command takes the first listed browser window, here the Firefox one.
    commands().ActDocNewCaptureURL->trigger();
    EXPECT_EQ(documentCount(), 2);
    EXPECT_EQ(documents().text("NAME"), "Preise & Tarife");
    EXPECT_EQ(documents().text("FILENAME"), "https://example.org/preise");
    // Index 1 is "Start" because the editor window is left out of the popup.
    commands().PopupBrowserURL->actions().at(1)->trigger();
    EXPECT_EQ(documentCount(), 3);
    EXPECT_EQ(documents().text("NAME"), "Start");
    EXPECT_EQ(documents().text("FILENAME"), "http://example.org/");
}

TEST_F(ScanCommandsTest, TheDesktopsScanningProgramStartsInItsOrderOrIsMissedWithAMessage)
{
    start();
    // Each scanning program is a script that notes its name and its arguments.
    const QString folder = TestEnv::home() + "scanprograms/";
    const auto program = [&](const QString& name) {
        const QString path = TestEnv::writeFile("scanprograms/" + name,
            // Written whole, then named: the test never reads a file half written.
            ("#!/bin/sh\necho " + name + " \"$@\" > '" + TestEnv::home() + "started.tmp' && mv '" + TestEnv::home()
                + "started.tmp' '" + TestEnv::home() + "started.txt'\n")
                .toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    };
    const auto started = [&]() -> QString {
        // Returns a fixed marker when no program wrote a line in time; the file is removed after
        // reading so the next trigger starts clean.
        if (!TestEnv::waitUntil([&] { return QFileInfo::exists(TestEnv::home() + "started.txt"); }))
            return "<nothing started>";
        const QString line = QString::fromUtf8(TestEnv::readFile(TestEnv::home() + "started.txt")).trimmed();
        QFile::remove(TestEnv::home() + "started.txt");
        return line;
    };
    // Limits the search to this folder, so programs installed on the machine do not change the
    // result.
    commands().ScanProgramSearchPath = {folder};
    // The desktop entries written here are read at the next look.
    const int interval = DesktopDatabase::checkInterval();
    // A zero interval makes the desktop entries written below count at once; the scope guard puts
    // the old interval back when the test ends.
    DesktopDatabase::setCheckInterval(0);
    const auto restoreInterval = qScopeGuard([interval] { DesktopDatabase::setCheckInterval(interval); });
    QAction* action = commands().ActDocScanProgram;
    EXPECT_EQ(action->objectName(), "ActDocScanProgram");

    // Skanlite comes before XSane, Simple Scan before both.
    program("xsane");
    program("skanlite");
    // With xsane and skanlite present, skanlite must start first; once simple-scan exists it is
    // preferred over both.
    action->trigger();
    EXPECT_EQ(started(), "skanlite");
    const QString simpleScan = program("simple-scan");
    action->trigger();
    EXPECT_EQ(started(), "simple-scan");

    // A program known only by its desktop entry (as a Flatpak installs it) starts by its Exec line,
    // without the entry's field codes.
    QFile::remove(simpleScan);
    QFile::remove(folder + "skanlite");
    QFile::remove(folder + "xsane");
    const QString flatpak = program("flatpak");
    // Renamed out of the search folder, the script is found only through the desktop entry's Exec
    // line.
    QFile::rename(flatpak, TestEnv::home() + "flatpak-run");
    TestEnv::writeFile(".local/share/applications/org.gnome.SimpleScan.desktop",
        ("[Desktop Entry]\nType=Application\nName=Dokumentenscanner\nExec=" + TestEnv::home()
            + "flatpak-run run org.gnome.SimpleScan %U\n")
            .toUtf8());
    action->trigger();
    // The script echoes its built in name "flatpak", not its file name, followed by the arguments
    // without the %U field code.
    EXPECT_EQ(started(), "flatpak run org.gnome.SimpleScan");
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // None installed: the user is told which programs are looked for.
    QFile::remove(TestEnv::home() + ".local/share/applications/org.gnome.SimpleScan.desktop");
    action->trigger();
    EXPECT_EQ(
        dialogs.messages(), QStringList{"Es ist kein Scan-Programm installiert (Simple Scan, Skanlite oder XSane)."});
    // With nothing found, only the message appears and no script runs.
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + "started.txt"));
}

TEST_F(ScanCommandsTest, TheBrowsersSessionFileGivesThePageAndADamagedOneIsReported)
{
    start();
    // A Firefox session: the container, the size, one LZ4 sequence of literals.
    const QByteArray json
        = R"({"windows":[{"tabs":[{"entries":[{"url":"https://example.org/preise","title":"Preise & Tarife"}]}]}]})";
    // Eight header bytes, then the uncompressed size as four bytes with the lowest byte first.
    QByteArray session("mozLz40\0", 8);
    for (int i = 0; i < 4; ++i)
        session += char((json.size() >> (8 * i)) & 0xff);
    // This token marks a run of literals of 15 or more and no match, so extension bytes follow.
    session += char(0xf0);
    // Extension bytes add up to the length minus 15: for 300 bytes, 285 becomes 255 then 30, and
    // an exact 255 gets a closing 0.
    for (qsizetype length = json.size() - 15; length >= 0; length -= 255)
        session += char(std::min<qsizetype>(length, 255));
    session += json;
    // The relative profile path leads to the session file written below.
    TestEnv::writeFile(".mozilla/firefox/profiles.ini", "[Profile0]\nName=default\nIsRelative=1\nPath=abcd.default\n");
    const QString file
        = TestEnv::writeFile(".mozilla/firefox/abcd.default/sessionstore-backups/recovery.jsonlz4", session);
    auto desktop = std::make_unique<DesktopBrowserWindows>(TestEnv::home());
    // Replaces the window list with a fixed pair of program and title; the browser title uses a
    // dash other than the plain hyphen.
    desktop->ListTopLevels = [] {
        return DesktopBrowserWindows::WindowList{
            {{"Gedit", "Notizen - Editor"}, {"firefox", QString::fromUtf8("Preise & Tarife — Mozilla Firefox")}}};
    };
    DesktopBrowserWindows& windows = *desktop;
    commands().setBrowserWindows(std::move(desktop));
    commands().PopupBrowserURLPopup();
    EXPECT_EQ(menuCaptions(*commands().PopupBrowserURL), QStringList({"Preise && Tarife"}));
    commands().ActDocNewCaptureURL->trigger();
    ASSERT_EQ(documentCount(), 2);
    EXPECT_EQ(documents().text("NAME"), "Preise & Tarife");
    EXPECT_EQ(documents().text("FILENAME"), "https://example.org/preise");

    // Without a window list (Wayland) the session's window stands for itself.
    windows.ListTopLevels = [] { return DesktopBrowserWindows::WindowList(); };
    commands().PopupBrowserURLPopup();
    EXPECT_EQ(menuCaptions(*commands().PopupBrowserURL), QStringList({"Preise && Tarife"}));

    // A damaged session file: the message names it, nothing is added.
    TestEnv::writeFile(".mozilla/firefox/abcd.default/sessionstore-backups/recovery.jsonlz4",
        QByteArray("mozLz40\0", 8) + QByteArray("\xff\xff\x00\x00\xf0\xff\xff", 7));
    dialogs.clear();
    commands().ActDocNewCaptureURL->trigger();
    EXPECT_EQ(documentCount(), 2);
    ASSERT_EQ(dialogs.asked().size(), 1);
    // The message names the damaged session file and says that it is damaged, and no document is
    // added.
    EXPECT_TRUE(dialogs.asked().front().text.contains(file)) << dialogs.asked().front().text.toStdString();
    EXPECT_TRUE(dialogs.asked().front().text.contains("beschädigt")) << dialogs.asked().front().text.toStdString();
}
