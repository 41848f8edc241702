/*
 * Exercises the main window's send and export commands on a newly built archive: copying documents
 * to a file, a folder or a removable medium, handing mail to a mail program, and exporting the
 * grid. Each test calls start with its rows, which creates the archive, points the registry hives
 * at it, builds ProgramCore and TFormMain, and waits for the archive to show in the title. Dialog
 * answers are queued on ScriptedDialogs before a command runs, and asked reads back what was
 * shown. Desktop opens land in RecordingShell. A script named xdg-email, placed first on PATH,
 * logs its arguments so the mail hand-over can be checked; its exit status decides success.
 */
#include "mainwindow/SendCommands.h"

#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentStore.h"
#include "documents/KeptFiles.h"
#include "mail/MailClient.h"
#include "mail/SendMail.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/dialogs/Warten.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "platform/widgets/QtDialogs.h"
#include "programcore/ProgramCore.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace {
// One DOCUMENT row to insert: key becomes DOCID, type APPLNAME, file FILENAME. A type of "vxtext"
// also gets the RTF note in DOCBLOBS.
struct Row
{
    qint64 key;
    QString name;
    QString type;
    QString file;
    QString project = {};
};

// Returns the path TestEnv::writeFile gives for the file under docs/. The default contents
// "Inhalt" are what later checks read back.
QString doc(const QString& name, const QByteArray& contents = "Inhalt")
{
    return TestEnv::writeFile("docs/" + name, contents);
}

void screenshot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
    // Pictures are taken only when a folder is named in the environment, so ordinary runs write
    // nothing.
    if (!folder.isEmpty())
        widget.grab().save(folder + QLatin1Char('/') + name);
}

// A note's text as the archive stores it.
const QString kNoteRtf = "{\\rtf1\\ansi Erste Zeile\\par Zweite Zeile}";

class SendCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        path = qgetenv("PATH");
        // home/bin goes in front so the script from mailer is found before any installed
        // xdg-email. The old value is kept in path and restored in TearDown.
        qputenv("PATH", (TestEnv::home() + "bin:").toUtf8() + path);
        // Exit status 0 makes the hand-over succeed; a test calls mailer(1) to make it fail.
        mailer(0);
    }
    void TearDown() override
    {
        // The window is built from *core, so it is destroyed first.
        window.reset();
        core.reset();
        qputenv("PATH", path);
    }

    // A stand-in for xdg-email on the PATH that writes its arguments, one a line.
    void mailer(int status)
    {
        // Each call rewrites the script with the new exit status. The log is appended to, so it
        // collects every argument of every run in the test.
        const QString file = TestEnv::writeFile("bin/xdg-email",
            QString("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + TestEnv::home()
                + "mail.log'; done\nexit " + QString::number(status) + "\n")
                .toUtf8());
        // The owner execute bit lets the script be run by name from PATH.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QStringList mailArguments() const
    {
        // SkipEmptyParts drops the empty piece after the final newline.
        return QString::fromUtf8(TestEnv::readFile(TestEnv::home() + "mail.log")).split('\n', Qt::SkipEmptyParts);
    }

    void start(const QList<Row>& rows)
    {
        const QString common = TestEnv::home() + "common/";
        RegistryHives hives(TestEnv::home() + "settings/");
        // The common folder holds files the program reads, such as the sendmail.txt body that some
        // tests write there.
        hives.machine().writeString("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings", "CommonFilesPath", common);
        const QString archive = TestEnv::home() + "Dokumente.dva";
        {
            // The block ends the TDModul and SqlConnection before ProgramCore opens the same
            // archive file.
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
            SqlConnection db;
            db.open(archive);
            for (const Row& row : rows) {
                db.execute("INSERT INTO DOCUMENT (DOCID, NAME, APPLNAME, FILENAME, PROJECT) VALUES (?, ?, ?, ?, ?)",
                    {row.key, row.name, row.type, row.file, row.project});
                // The note's RTF is later expected back as the plain text "Erste Zeile\nZweite
                // Zeile".
                if (row.type == "vxtext")
                    db.execute("INSERT INTO DOCBLOBS (DOCID, RTFTEXT) VALUES (?, ?)", {row.key, kNoteRtf});
            }
        }
        // With LastOpenedDocDB set, the started program opens this archive, which the title check
        // below waits for.
        hives.user().writeString("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings", "LastOpenedDocDB", archive);
        // The hives are written to disk before ProgramCore reads its settings from the same
        // folder.
        ASSERT_TRUE(hives.flush());
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), TestEnv::home() + "settings/", dialogs, "anna", "PC1", &shell);
        window = std::make_unique<TFormMain>(*core);
        window->resize(900, 500);
        window->show();
        // " @ " in the title marks the archive as loaded. Clearing the dialogs afterwards keeps
        // start-up questions out of asked.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return window->windowTitle().contains(" @ "); }));
        dialogs.clear();
    }

    TSendCommands& send() { return window->sendCommands(); }
    DocumentGridModel& model() { return window->model(); }

    // Finds each DOCID's record in AdoQueryDoc; if a key occurs twice, the last record wins. An
    // unknown key leaves record at -1, gives an invalid index and fails the assert with the key.
    // The first key becomes the current index; later keys are added as whole rows.
    void select(const QList<qint64>& keys)
    {
        QTreeView& grid = window->grid();
        grid.clearSelection();
        SqlRecordSet& records = core->dm().AdoQueryDoc;
        bool first = true;
        for (qint64 key : keys) {
            int record = -1;
            for (int r = 0; r < model().recordCount(); ++r)
                if (records.valueAt(r, records.fieldIndex("DOCID")).toLongLong() == key)
                    record = r;
            const QModelIndex index = model().indexOfRecord(record);
            ASSERT_TRUE(index.isValid()) << key;
            if (first)
                grid.setCurrentIndex(index);
            else
                grid.selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            first = false;
        }
    }
    // Returns, in the order shown, the texts of every recorded question of one kind, such as
    // "save", "folder" or "message".
    QStringList asked(const QString& what) const
    {
        QStringList texts;
        for (const ScriptedDialogs::Asked& a : dialogs.asked())
            if (a.what == what)
                texts << a.text;
        return texts;
    }

    QByteArray path;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TFormMain> window;
};
} // namespace

TEST_F(SendCommandsTest, OneDocumentGoesToTheChosenFileButNeverOntoItself)
{
    const QString source = doc("Brief.txt", "Original");
    // A symbolic link to the source, so the sameness check has to resolve links and not compare
    // names.
    QFile::link(source, TestEnv::home() + "docs/Verweis.txt");
    start({{1, "Brief", ".txt", source}});
    // The same path, a path with "./" and the link are refused with the "same file" message. The
    // lower-case name is a different file on a case-sensitive file system, so it is copied like
    // the copy outside docs.
    const struct
    {
        QString target;
        bool refused;
    } cases[] = {
        {source, true},
        {TestEnv::home() + "docs/./Brief.txt", true},
        {TestEnv::home() + "docs/Verweis.txt", true},
        {TestEnv::home() + "docs/brief.txt", false}, // another file on Linux
        {TestEnv::home() + "Kopie.txt", false},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        select({1});
        dialogs.queueText(c.target);
        send().ActDocSendToExecute();
        ASSERT_EQ(asked("save"), QStringList({"Dokument senden an"})) << c.target.toStdString();
        // The offered name is the document's folder plus its name without the suffix.
        EXPECT_EQ(dialogs.asked().front().preset, TestEnv::home() + "docs/Brief");
        EXPECT_EQ(asked("message").contains("Quell- und Zieldatei sind gleich."), c.refused) << c.target.toStdString();
        // No case may change the source, whether it was refused or copied.
        EXPECT_EQ(TestEnv::readFile(source), "Original");
        if (!c.refused) {
            EXPECT_EQ(TestEnv::readFile(c.target), "Original");
        }
    }
}

TEST_F(SendCommandsTest, SeveralDocumentsGoToAFolderWithAQuestionForEachExistingFile)
{
    // Besides plain files there is an internal note whose name holds "/" and ":" and a url row,
    // checking how non-file documents are sent to a folder.
    start({{1, "Brief", ".txt", doc("Brief.txt", "neu")}, {2, "A/B: C", "vxtext", "(internes Dokument)"},
        {3, "Seite", "url", "https://example.org/"}, {4, "Tabelle", ".csv", doc("Tabelle.csv", "neu")}});
    const QString folder = TestEnv::makeFolder("Ziel");
    TestEnv::writeFile("Ziel/Brief.txt", "alt");
    TestEnv::writeFile("Ziel/Tabelle.csv", "alt");
    select({1, 2, 3, 4});
    // The buttons answer the overwrite questions in selection order: first Brief.txt, then
    // Tabelle.csv.
    dialogs.queueText(folder);
    dialogs.queueButton(Dialogs::No); // Brief.txt stays
    dialogs.queueButton(Dialogs::Yes); // Tabelle.csv is replaced
    send().ActDocSendToExecute();
    EXPECT_EQ(asked("folder"), QStringList({"Zielverzeichnis wählen"}));
    // Two questions, one for each file already in the folder.
    EXPECT_EQ(asked("message").size(), 2);
    EXPECT_EQ(TestEnv::readFile(folder + "/Brief.txt"), "alt");
    EXPECT_EQ(TestEnv::readFile(folder + "/Tabelle.csv"), "neu");
    // The note is written as text: "/" and ":" are dropped from its name and the RTF becomes plain
    // lines.
    EXPECT_EQ(TestEnv::readFile(folder + "/AB C.txt"), "Erste Zeile\nZweite Zeile");
    EXPECT_FALSE(window->progressWindow().isVisible());

    // The folder of the files themselves: nothing is copied onto itself.
    dialogs.clear();
    select({1, 4});
    dialogs.queueText(TestEnv::home() + "docs");
    send().ActDocSendToExecute();
    // Each of the two files gets the "same file" message, and no overwrite question is asked.
    EXPECT_EQ(asked("message").filter("Quell- und Zieldatei sind gleich.").size(), 2);
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "docs/Brief.txt"), "neu");
}

TEST_F(SendCommandsTest, TheDiskIsTheFirstRemovableMediumAndTheRecorderIsHidden)
{
    start({{1, "Brief", ".txt", doc("Brief.txt")}});
    // Removable media are looked for below this folder; while it has no subfolder, the disk
    // command stays hidden.
    qputenv("DOXAREL_MEDIA_ROOT", (TestEnv::home() + "media").toUtf8());
    select({1});
    // UpdateActions recomputes visibility, so it is called again after the stick folder appears.
    window->UpdateActions();
    EXPECT_FALSE(send().ActDocSendToDisk->isVisible());
    const QString stick = TestEnv::makeFolder("media/STICK");
    window->UpdateActions();
    EXPECT_TRUE(send().ActDocSendToDisk->isVisible());
    send().ActDocSendToDiskExecute();
    EXPECT_EQ(TestEnv::readFile(stick + "/Brief.txt"), "Inhalt");
    qunsetenv("DOXAREL_MEDIA_ROOT");

    EXPECT_FALSE(send().ActDocSendToCDR->isVisible());
    send().ActDocSendToCDRExecute();
    EXPECT_EQ(asked("message"), QStringList({"Die CD-Brennfunktion ist in dieser Version nicht enthalten."}));
}

TEST_F(SendCommandsTest, TheMailGoesToTheMailProgramWithRecipientSubjectAndAttachment)
{
    const QString file = doc("Angebot.pdf");
    start({{1, "Angebot", ".pdf", file, "Kunden\\Meier"}});
    select({1});
    TSendMailForm* shown = nullptr;
    send().ShowMailForm = [&](TSendMailForm& form) {
        shown = &form;
        EXPECT_EQ(form.windowTitle(), "Senden an EMail-Empfänger");
        EXPECT_EQ(form.MessageSubject->text(), "Dokumente");
        EXPECT_EQ(form.MessageText->toPlainText(),
            "Sehr geehrte Damen und Herren,\nmit dieser Mail erhalten Sie folgende Dokumente:\n"
            " -Projekt Kunden\\Meier, Dokument Angebot (Angebot.pdf)");
        // An address typed into the field but never added to the list is still sent.
        form.Recipient->setText("anna@example.org"); // typed, not added
        form.resize(560, 480);
        form.show();
        screenshot(form, "mail-dialog.png");
        form.SendMailButtonClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    };
    send().ActDocSendToEMailExecute();
    ASSERT_TRUE(shown);
    const QStringList arguments = mailArguments();
    EXPECT_TRUE(arguments.contains("anna@example.org"));
    // mid from the flag's index takes the flag and the value after it.
    EXPECT_EQ(arguments.mid(arguments.indexOf("--subject"), 2), QStringList({"--subject", "Dokumente"}));
    EXPECT_EQ(arguments.mid(arguments.indexOf("--attach"), 2), QStringList({"--attach", file}));
}

TEST_F(SendCommandsTest, AFailedHandOverOffersTheMailtoAddressAndNamesTheAttachments)
{
    // The script exits 1, which the program treats as a failed hand-over.
    mailer(1);
    const QString file = doc("Angebot.pdf");
    start({{1, "Angebot", ".pdf", file}});
    select({1});
    // Yes accepts the offer to build the mail in the standard mail program.
    dialogs.queueButton(Dialogs::Yes);
    send().ShowMailForm = [&](TSendMailForm& form) {
        form.lbTo->addItem("bob@example.org");
        form.SendMailButtonClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    };
    send().ActDocSendToEMailExecute();
    const QStringList messages = asked("message");
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0],
        "MAPI EMail-Versand gescheitert. Möchten Sie jetzt versuchen, die EMail im Standard-Mailprogramm zu erzeugen?");
    // The second message names the attachment path, which a mailto address cannot carry.
    EXPECT_TRUE(messages[1].contains(file));
    ASSERT_EQ(shell.calls().size(), 1);
    // Only the recipient and subject are checked exactly; the body follows "body=".
    EXPECT_TRUE(shell.calls().front().arguments.value(0).startsWith("mailto:bob@example.org?subject=Dokumente&body="));
}

TEST_F(SendCommandsTest, AMissingFileIsNamedFirstAndLeftOutOfTheMail)
{
    // The text that starts the mail body.
    TestEnv::writeFile("common/sendmail.txt", "Hallo,\nanbei:\n");
    start({{1, "Eins", ".txt", doc("Eins.txt")}, {2, "Fehlt", ".txt", TestEnv::home() + "docs/fehlt.txt"},
        {3, "Notiz", "vxtext", "(internes Dokument)"}, {4, "Seite", "url", "https://example.org/"}});
    select({1, 2, 3, 4});
    QStringList attachments;
    QString body;
    send().ShowMailForm = [&](TSendMailForm& form) {
        attachments = form.Mail().Attachments;
        body = form.Mail().Body;
    };
    // No is the answer to the missing-file question; it ends the command before the form is shown,
    // so the hook never runs.
    dialogs.queueButton(Dialogs::No);
    send().ActDocSendToEMailExecute();
    ASSERT_EQ(asked("message").size(), 1);
    EXPECT_EQ(asked("message").front(),
        "Meldungen:\nDie Datei \"" + TestEnv::home()
            + "docs/fehlt.txt\" wurde nicht gefunden.\nMöchten Sie fortfahren?");
    EXPECT_TRUE(attachments.isEmpty()); // No ended the command

    dialogs.queueButton(Dialogs::Yes);
    send().ActDocSendToEMailExecute();
    // Yes continues: the missing file is left out, the note is exported to TempFolder as
    // Notiz.txt, and the url row is neither attached nor listed in the body.
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(attachments[0], TestEnv::home() + "docs/Eins.txt");
    EXPECT_TRUE(attachments[1].startsWith(core->dm().TempFolder()));
    EXPECT_TRUE(attachments[1].endsWith("/Notiz.txt"));
    // An empty project still writes "Projekt ," in each body line.
    EXPECT_EQ(body, "Hallo,\nanbei:\n -Projekt , Dokument Eins (Eins.txt)\n -Projekt , Dokument Notiz (Notiz.txt)");
}

TEST_F(SendCommandsTest, AFileKeptInTheArchiveIsAttachedAsItsCheckOut)
{
    TestEnv::writeFile("common/sendmail.txt", "Hallo,\nanbei:\n");
    const QString file = doc("Vertrag.txt");
    start({{1, "Vertrag", ".txt", file}});
    // The file is kept in the archive and then removed from disk, so sending it needs a check-out
    // copy.
    DocumentStore::storeFile(core->dm().AdoConnectDoc, 1, file, "anna");
    QFile::remove(file);
    // The query is run again and shown, so the grid reflects the stored state before selecting.
    core->query().RunAgain();
    window->showQueryResult(window->tableTitle());
    select({1});
    QStringList attachments;
    send().ShowMailForm = [&](TSendMailForm& form) { attachments = form.Mail().Attachments; };
    send().ActDocSendToEMailExecute();
    EXPECT_TRUE(asked("message").isEmpty()) << asked("message").join('\n').toStdString();
    ASSERT_EQ(attachments.size(), 1);
    // The attachment is a copy in the check-out folder for the archive's path, with the original
    // file name and contents.
    EXPECT_TRUE(attachments[0].startsWith(KeptFiles::checkOutFolder(core->dm().AdoConnectDoc.path())));
    EXPECT_EQ(QFileInfo(attachments[0]).fileName(), "Vertrag.txt");
    EXPECT_EQ(TestEnv::readFile(attachments[0]), "Inhalt");
}

TEST_F(SendCommandsTest, TheMailWindowKeepsRecipientsSortedAndRemovesWithTheDeleteKey)
{
    XdgEmailClient client;
    // The form is built directly, without the main window, from the dialogs, a mail client and the
    // shell.
    TSendMailForm form(dialogs, client, shell);
    const QString a = doc("a.txt");
    const QString b = doc("b.txt");
    form.SetAttachments({a, b});
    // zoe is added before anna, so the sorted result shows that the list sorts.
    for (const QString address : {"zoe@example.org", "anna@example.org"}) {
        form.Recipient->setText(address);
        form.btnToAddClick();
    }
    form.Attach->setText(TestEnv::home() + "docs/fehlt.txt");
    // A missing file is reported and not added, so only a and b stay attached.
    form.btnAttachAddClick();
    EXPECT_EQ(
        asked("message"), QStringList({"Die Datei \"" + TestEnv::home() + "docs/fehlt.txt\" wurde nicht gefunden."}));
    form.lbAttach->setCurrentRow(0);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Delete on row 0 removes a; the current row stays 0, which is now b.
    QCoreApplication::sendEvent(form.lbAttach, &del);
    const TMailMessage mail = form.Mail();
    EXPECT_EQ(mail.Recipients, QStringList({"anna@example.org", "zoe@example.org"}));
    EXPECT_EQ(mail.Attachments, QStringList({b}));
    EXPECT_EQ(form.lbAttach->currentRow(), 0);
}

TEST_F(SendCommandsTest, ExportWritesTheGridsVisibleColumnsInTheChosenFormat)
{
    // The names test the quoting of ";" in CSV and the escaping of tags in HTML.
    start({{1, "A;B", ".txt", doc("a.txt"), "P1"}, {2, "<script>x</script>", ".txt", doc("b.txt"), "P2"}});
    QTreeView& grid = window->grid();
    int nameColumn = -1;
    for (int column = 0; column < model().columnCount(); ++column) {
        const QString field = model().headerData(column, Qt::Horizontal, DocumentGridModel::FieldNameRole).toString();
        if (field == "NAME")
            nameColumn = column;
        // Only NAME and PROJECT stay visible; the export writes only visible columns, in their
        // visual order.
        grid.setColumnHidden(column, field != "NAME" && field != "PROJECT");
    }
    grid.header()->moveSection(grid.header()->visualIndex(nameColumn), 0); // NAME first
    dialogs.queueText(TestEnv::home() + "liste");
    dialogs.queueFilter(6); // "CSV (Semikolongetrennt) (*.csv)"
    send().ActFileDbExportExecute();
    EXPECT_EQ(asked("save"), QStringList({"Dokumenttabelle exportieren"}));
    EXPECT_EQ(
        TestEnv::readFile(TestEnv::home() + "liste.csv"), "Name;Projekt\r\n\"A;B\";P1\r\n<script>x</script>;P2\r\n");

    // The overview: the same columns as HTML in the program's temporary folder, opened by the desktop.
    send().ActFileDbExportHtmlExecute();
    const QString overview = core->dm().TempFolder() + "~vxpexp.html";
    // The overview goes to a fixed file name in TempFolder.
    EXPECT_EQ(send().OverviewFile(), overview);
    const QString html = QString::fromUtf8(TestEnv::readFile(overview));
    // Tags in values are escaped, so the page contains no live script element.
    EXPECT_TRUE(html.contains("<td>&lt;script&gt;x&lt;/script&gt;</td><td>P2</td>"));
    EXPECT_FALSE(html.contains("<script>"));
    ASSERT_FALSE(shell.calls().isEmpty());
    // The last shell call opens the overview file.
    EXPECT_EQ(shell.calls().back().arguments.value(0), overview);
    QTextBrowser printed;
    printed.setHtml(html);
    printed.resize(600, 240);
    screenshot(printed, "overview.png");

    // An empty result is not exported.
    dialogs.clear();
    core->dm().AdoQueryDoc.close();
    // No row has DOCID 99, so the new result is empty.
    core->dm().AdoQueryDoc.setSql(QStringList{"SELECT * FROM DOCUMENT WHERE DOCID = 99"});
    core->dm().AdoQueryDoc.open();
    window->showQueryResult("leer");
    send().ActFileDbExportExecute();
    EXPECT_EQ(asked("message"), QStringList({"Die aktuelle Suche enthält keine Datensätze."}));
    // The empty result is refused before the save dialog appears.
    EXPECT_TRUE(asked("save").isEmpty());
}

TEST_F(SendCommandsTest, TheSendToDialogAsItLooks)
{
    // The test only takes a picture, so it is skipped when there is nowhere to save it.
    if (qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR").isEmpty())
        GTEST_SKIP() << "only a picture";
    doc("Brief.txt");
    doc("Angebot.txt");
    QtDialogs real;
    Dialogs::FileRequest request;
    request.title = "Dokument senden an";
    request.folder = TestEnv::home() + "docs/";
    request.fileName = "Brief";
    request.defaultSuffix = "txt";
    request.filters = {{"Textdokument (*.txt)", "*.txt"}, {"Alle Dateien (*.*)", "*"}};
    // The timer runs once the modal dialog is open, takes its picture and closes it.
    QTimer::singleShot(300, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        dialog->resize(640, 400);
        screenshot(*dialog, "send-to-dialog.png");
        dialog->close();
    });
    // Closing the dialog counts as cancel, so no file name comes back.
    EXPECT_FALSE(real.saveFileName(request));
}
