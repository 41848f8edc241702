/*
 * Tests the main window's edit commands: copy and paste of documents, drops of files, links and
 * mail messages from other programs onto the project navigator or the grid, and importing folders
 * through the import dialog. SetUp builds a fresh archive with two text documents in project
 * Kunden and opens the window, with the time zone set to UTC so that times taken from mail headers
 * convert to fixed values. Results are read either from the grid model or straight from the
 * archive file. The scripted dialogs record the messages and questions the program raises and give
 * back the answers queued before the action.
 */
#include "mainwindow/EditCommands.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "documents/ApplicationList.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/ImportFilesDlg.h"
#include "mainwindow/dialogs/Warten.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"
#include "properties/VxTreeView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <ctime>

namespace {
// The main window on an archive of two text documents whose files exist.
class EditCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The caller's TZ is kept for TearDown. tzset makes the C library's time conversion use
        // the new value at once.
        m_zone = qgetenv("TZ");
        qputenv("TZ", "UTC");
        tzset();
        const QString common = TestEnv::home() + "common/";
        archive = TestEnv::home() + "Kunden.dva";
        {
            // The module that creates the archive exists only for this block, before the program's
            // core opens the file.
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
        }
        SqlConnection db;
        db.open(archive);
        // Two documents, ids 1 and 2, each with an existing file and the project Kunden.
        for (int id : {1, 2}) {
            const QString file = TestEnv::writeFile(QString("Ablage/Brief%1.txt").arg(id), "Inhalt");
            db.execute(QString("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, FILENAME, PROJECT) "
                               "VALUES (%1, '.txt', 'Brief %1', '%2', 'Kunden')")
                           .arg(id)
                           .arg(file));
        }
        // The next id the program hands out is 3, which is why "DOCID > 2" picks exactly the
        // documents the tests add.
        db.execute("UPDATE IDENTNO SET NEXTID = 3 WHERE IDNAME = 'DOCID'");
        // The project item list holds Kunden and Lieferanten. No document is in Lieferanten, so
        // its navigator node can only come from this list.
        db.execute("INSERT INTO ITEMLISTS (ITMNAME, ITMLIST) VALUES ('PROJECT', 'Kunden\nLieferanten')");
        db.close();
        RegistryHives hives(TestEnv::home() + "settings/");
        const QString key = "SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings";
        hives.machine().writeString(key, "CommonFilesPath", common);
        hives.machine().writeInteger(key, "FtiCreateMode", 1);
        hives.user().writeString(key, "LastOpenedDocDB", archive);
        ASSERT_TRUE(hives.flush());
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), TestEnv::home() + "settings/", dialogs, "anna", "PC1");
        window = std::make_unique<TFormMain>(*core);
        window->resize(900, 500);
        window->show();
        ASSERT_TRUE(TestEnv::waitUntil([&] { return window->windowTitle().contains(" @ "); }));
        // Registers the ".txt" application the inserted rows name.
        core->applications().Add(".txt", "Textdokument", QString(), QString());
    }
    void TearDown() override
    {
        // The window holds a reference to the core, so it is destroyed first.
        window.reset();
        core.reset();
        // Restores the caller's time zone; tzset again so the change takes effect.
        qputenv("TZ", m_zone);
        tzset();
    }

    TEditCommands& commands() { return window->editCommands(); }
    QTreeView& grid() { return window->grid(); }
    SqlRecordSet& documents() { return core->dm().AdoQueryDoc; }
    // Reads the values in the grid model's record order, not sorted.
    QStringList column(const QString& name)
    {
        QStringList values;
        const int field = documents().fieldIndex(name);
        for (int row = 0; row < window->model().recordCount(); ++row)
            values << window->model().cellText(row, field);
        return values;
    }
    QStringList column(const QString& name, const QString& where)
    {
        SqlConnection db;
        db.open(archive);
        // Reads from the archive file in DOCID order, so the expected lists follow the order of
        // insertion. The column and the condition are spliced into the SQL as given.
        auto statement = db.prepare("SELECT " + name + " FROM DOCUMENT WHERE " + where + " ORDER BY DOCID");
        QStringList values;
        while (statement->step())
            values << statement->value(0).toString();
        return values;
    }
    // The navigator's node of the project, scrolled into view.
    QModelIndex navigatorNode(const QString& project)
    {
        TVxTreeView& navigator = window->projectNavigator();
        QModelIndex found;
        // Walks every node of the tree recursively. If two nodes have the path, the one visited
        // last is kept.
        std::function<void(const QModelIndex&)> find = [&](const QModelIndex& parent) {
            for (int row = 0; row < navigator.model()->rowCount(parent); ++row) {
                const QModelIndex node = navigator.model()->index(row, 0, parent);
                if (navigator.NodePath(node) == project)
                    found = node;
                find(node);
            }
        };
        find({});
        // Scrolled into view, so its visual rect lies inside the viewport where a drop can hit it.
        if (found.isValid())
            navigator.scrollTo(found);
        return found;
    }
    // A drop from another program onto the widget at the position.
    static void dropOn(QWidget* target, const QPoint& position, const QMimeData& data)
    {
        // A widget only receives the drop after it accepts the enter event, so both are sent and
        // each must be accepted.
        QDragEnterEvent enter(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(position), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        ASSERT_TRUE(drop.isAccepted());
    }

    QString archive;
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TFormMain> window;

private:
    QByteArray m_zone;
};
} // namespace

TEST_F(EditCommandsTest, TheEditMenuStandsAfterTheDocumentMenu)
{
    QStringList menus;
    for (QAction* action : window->menuBar()->actions())
        menus << action->text();
    // Only the first four menus are checked: the edit menu must come between the document and
    // search menus.
    EXPECT_EQ(menus.mid(0, 4), (QStringList{"Da&tei", "&Dokument", "&Bearbeiten", "Such&en"}));
    QStringList items;
    for (QAction* action : window->findChild<QMenu*>("MEdit")->actions())
        items << (action->isSeparator() ? QString("|") : action->text());
    // Separators are shown as "|" so their place in the menu is checked too.
    EXPECT_EQ(items, (QStringList{"&Ausschneiden", "&Kopieren", "&Einfügen", "|", "&Löschen", "Alles &markieren"}));
    EXPECT_EQ(commands().ActEditPaste->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
}

TEST_F(EditCommandsTest, FilesDroppedOnAProjectBecomeItsDocuments)
{
    TVxTreeView& navigator = window->projectNavigator();
    const QModelIndex supplier = navigatorNode("Lieferanten");
    ASSERT_TRUE(supplier.isValid());
    QMimeData data;
    QList<QUrl> urls;
    for (const char* name : {"Angebot Müller", "Lieferschein 0815", "Rechnung 4711"})
        urls << QUrl::fromLocalFile(TestEnv::writeFile("Eingang/" + QString::fromUtf8(name) + ".txt", name));
    data.setUrls(urls);
    // Dropped on the centre of the Lieferanten node, so the files take that project.
    dropOn(navigator.viewport(), navigator.visualRect(supplier).center(), data);
    EXPECT_EQ(column("NAME", "PROJECT = 'Lieferanten'"),
        (QStringList{"Angebot Müller", "Lieferschein 0815", "Rechnung 4711"}));
    // The two documents from SetUp plus the three dropped make five rows.
    EXPECT_EQ(window->model().recordCount(), 5) << "the grid shows the new documents";
    EXPECT_EQ(documents().text("NAME"), "Rechnung 4711") << "the last one is the current document";
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // Saves a screenshot only when the environment names a folder for it.
    if (const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR"); !folder.isEmpty())
        window->grab().save(folder + "/mainwindow-dropped-files.png");

    // A drop on a grid row takes the values of its groups.
    window->model().addGroupColumn(documents().fieldIndex("PROJECT"));
    window->showQueryResult(window->tableTitle());
    QModelIndex customer;
    // Finds the group row whose text contains Kunden, checking only the first column.
    for (int row = 0; row < window->model().rowCount({}); ++row)
        if (window->model().index(row, 0).data().toString().contains("Kunden"))
            customer = window->model().index(row, 0);
    ASSERT_TRUE(customer.isValid());
    QMimeData more;
    more.setUrls({QUrl::fromLocalFile(TestEnv::writeFile("Eingang/Mahnung.txt", "Mahnung"))});
    // A group row spans every column, wider than the grid: dropped where the user sees it.
    const QRect groupRow = grid().visualRect(customer);
    // The x position is held to at most half the viewport width, so the point lies on the visible
    // part of the group row.
    dropOn(grid().viewport(),
        QPoint(std::min(groupRow.center().x(), grid().viewport()->width() / 2), groupRow.center().y()), more);
    // A file dropped on the Kunden group row takes that project and follows the two documents
    // already there.
    EXPECT_EQ(column("NAME", "PROJECT = 'Kunden'"), (QStringList{"Brief 1", "Brief 2", "Mahnung"}));
}

TEST_F(EditCommandsTest, WebAddressesAndMessagesFromOtherProgramsBecomeDocuments)
{
    QMimeData link;
    const QString mozUrl = "https://example.org/preise\nPreisliste";
    // Mozilla's link format is sent as UTF-16 in the machine's byte order, the address and the
    // title on separate lines.
    link.setData("text/x-moz-url", QByteArray(reinterpret_cast<const char*>(mozUrl.utf16()), mozUrl.size() * 2));
    // The position is far outside any row or node, so no project or group values are applied.
    commands().HandleDrop(&link, QPoint(-1000, -1000));
    // The title becomes the name, and the address is stored as the file name of a document of
    // application "url".
    EXPECT_EQ(column("NAME", "APPLNAME = 'url'"), QStringList{"Preisliste"});
    EXPECT_EQ(column("FILENAME", "APPLNAME = 'url'"), QStringList{"https://example.org/preise"});

    QMimeData message;
    message.setData("message/rfc822",
        "From: Anna <anna@example.org>\r\n"
        "Subject: =?iso-8859-1?Q?Gr=FC=DFe?=\r\n"
        "Date: Mon, 17 May 2004 10:00:00 +0100\r\n\r\nHallo\r\n");
    // The subject is an encoded word; the check below expects it decoded as the document's name.
    commands().HandleDrop(&message, QPoint(-1000, -1000));
    ASSERT_EQ(column("NAME", "APPLNAME = 'email'"), QStringList{"Grüße"});
    EXPECT_EQ(documents().text("NAME"), "Grüße");
    // The header's 10:00 at +0100 is stored as 09:00, which this fixed result relies on TZ being
    // UTC for.
    EXPECT_EQ(documents().dateTime("CREATEDATE").toString(Qt::ISODate), "2004-05-17T09:00:00");
    EXPECT_TRUE(QFileInfo(documents().text("FILENAME")).isFile());

    // Plain text that is no address is not taken.
    QMimeData text;
    text.setText("rm -rf ~");
    // Text that is not an address is refused before any drop happens.
    EXPECT_FALSE(commands().AcceptsDrop(&text));
}

namespace {
// A browser's link as Qt's X11 drops give it: listed only as a URL list, the link with its title
// given when asked for by its own name.
class X11LinkDrop : public QMimeData
{
public:
    // Keeps the address and the title the drop hands out.
    X11LinkDrop(QString address, QString title)
        : m_address(std::move(address))
        , m_title(std::move(title))
    {
    }
    // Only the URL list is listed, so the program has to ask for "text/x-moz-url" by name to get
    // the title.
    QStringList formats() const override { return {"text/uri-list"}; }
    bool hasFormat(const QString& format) const override { return formats().contains(format); }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override
    {
        // For a byte array the URL list is the address in UTF-8; any other type gets a list
        // holding one QUrl.
        if (format == "text/uri-list")
            return type.id() == QMetaType::QByteArray ? QVariant(m_address.toUtf8())
                                                      : QVariant(QVariantList{QUrl(m_address)});
        if (format != "text/x-moz-url")
            return {};
        // Built like Mozilla's link format: the address, a newline, the title, as UTF-16 bytes.
        const QString link = m_address + "\n" + m_title;
        return QByteArray(reinterpret_cast<const char*>(link.utf16()), link.size() * 2);
    }

private:
    QString m_address;
    QString m_title;
};
} // namespace

// A link dragged from a browser goes the way of a dropped file: the project of the node it is dropped
// on, and a link the archive holds already is named instead of added again.
TEST_F(EditCommandsTest, LinksDroppedOnAProjectBecomeItsDocumentsOnce)
{
    TVxTreeView& navigator = window->projectNavigator();
    const QModelIndex supplier = navigatorNode("Lieferanten");
    ASSERT_TRUE(supplier.isValid());
    X11LinkDrop link("https://example.org/preise", "Preisliste");
    // Dropped on the Lieferanten node, the link becomes a url document in that project.
    dropOn(navigator.viewport(), navigator.visualRect(supplier).center(), link);
    EXPECT_EQ(column("NAME", "APPLNAME = 'url' AND PROJECT = 'Lieferanten'"), QStringList{"Preisliste"});
    EXPECT_EQ(documents().text("NAME"), "Preisliste") << "the new document is the current one";
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Dropped again, on the grid this time, and as a plain address.
    QMimeData again;
    again.setUrls({QUrl("https://example.org/preise")});
    // The same address dropped again as a plain URL list, this time on the grid, only brings up
    // the message that it is already in the archive.
    dropOn(grid().viewport(), QPoint(10, 10), again);
    EXPECT_EQ(dialogs.messages(),
        QStringList{"Die Internetadresse \"https://example.org/preise\" ist schon im Archiv und wurde nicht noch "
                    "einmal importiert."});
    // Still exactly one url document.
    EXPECT_EQ(column("COUNT(*)", "APPLNAME = 'url'"), QStringList{"1"});
}

TEST_F(EditCommandsTest, MessagesDraggedFromMailProgramsBecomeEmailDocuments)
{
    // A message file of a mail program: no extension, a mail header. It is saved as a document file
    // of its own, since the mail program renames and removes its files.
    const QString messageFile = TestEnv::writeFile("Mail/cur/1700000000.M1P2.pc:2,S",
        "Return-Path: <bernd@example.org>\nFrom: Bernd <bernd@example.org>\nSubject: Lieferung\n"
        "Date: Tue, 18 May 2004 08:00:00 +0200\n\nDie Ware ist da.\n");
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(messageFile)});
    ASSERT_TRUE(commands().AcceptsDrop(&file));
    commands().HandleDrop(&file, QPoint(-1000, -1000));
    ASSERT_EQ(column("NAME", "APPLNAME = 'email'"), QStringList{"Lieferung"});
    const QString saved = column("FILENAME", "APPLNAME = 'email'").value(0);
    // The stored file is a copy, not the mail program's own file.
    EXPECT_NE(saved, messageFile);
    QFile copy(saved);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll().contains("Die Ware ist da."));
    copy.close();

    // Thunderbird names a message of a local folder by its mbox file and the message's place in it.
    const QByteArray first = "From - Mon May 17 10:00:00 2004\nFrom: Anna <anna@example.org>\nSubject: Erste\n\n"
                             "Text\n>From the start\n\n";
    const QString inbox = TestEnv::writeFile("Thunderbird/Mail/Local Folders/Inbox",
        first
            + "From - Tue May 18 10:00:00 2004\nFrom: Carla <carla@example.org>\nSubject: Zweite\n\nMehr\n\n"
              "From - Wed May 19 10:00:00 2004\nFrom: Dora <dora@example.org>\nSubject: Dritte\n\nEnde\n");
    // Mozilla's formats carry UTF-16 text in the machine's byte order, two bytes per character.
    const auto utf16
        = [](const QString& text) { return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2); };
    // Builds a drag like a mail program's: a local message name, and a mailbox URL with the mbox
    // path and the byte offset of the message as number.
    const auto thunderbirdDrag = [&](qint64 offset) {
        auto data = std::make_unique<QMimeData>();
        data->setData("text/x-moz-message", utf16("mailbox-message://nobody@Local%20Folders/Inbox#1"));
        data->setData("text/x-moz-url",
            utf16("mailbox://" + QUrl::fromLocalFile(inbox).path(QUrl::FullyEncoded)
                + "?number=" + QString::number(offset)));
        return data;
    };
    // The first message takes first.size() bytes, so that offset is where the second message's
    // "From - " line begins.
    std::unique_ptr<QMimeData> second = thunderbirdDrag(first.size());
    ASSERT_TRUE(commands().AcceptsDrop(second.get()));
    commands().HandleDrop(second.get(), QPoint(-1000, -1000));
    EXPECT_EQ(column("NAME", "APPLNAME = 'email'"), (QStringList{"Lieferung", "Zweite"}));
    ASSERT_TRUE(QFile::exists(documents().text("FILENAME")));
    QFile secondFile(documents().text("FILENAME"));
    ASSERT_TRUE(secondFile.open(QIODevice::ReadOnly));
    const QByteArray secondText = secondFile.readAll();
    EXPECT_TRUE(secondText.contains("Mehr")) << secondText.constData();
    // The stored file must end where the next message starts.
    EXPECT_FALSE(secondText.contains("Dritte")) << "only the message at the place named";
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("\n").toStdString();

    // A place where no message begins, a message on a server: said clearly, nothing added.
    struct Case
    {
        std::unique_ptr<QMimeData> data;
        const char* expected;
    };
    // Offset 5 falls inside the first message's separator line and 1 << 30 lies past the end of
    // the file. The third drag names only a message on a server, with no mailbox URL.
    Case cases[3] = {{thunderbirdDrag(5), "keine Nachricht"}, {thunderbirdDrag(1 << 30), "keine Nachricht"},
        {std::make_unique<QMimeData>(), "nur die Adresse der Nachricht"}};
    cases[2].data->setData("text/x-moz-message", utf16("imap-message://anna@imap.example.org/INBOX#4711"));
    for (Case& test : cases) {
        // Cleared for each case, so each must raise exactly one message containing its expected
        // text.
        dialogs.clear();
        commands().HandleDrop(test.data.get(), QPoint(-1000, -1000));
        ASSERT_EQ(dialogs.messages().size(), 1) << test.expected;
        EXPECT_TRUE(dialogs.messages().front().contains(test.expected)) << dialogs.messages().front().toStdString();
    }
    // None of the three cases added a document, so the two emails from above remain.
    EXPECT_EQ(column("NAME", "APPLNAME = 'email'").size(), 2);
}

TEST_F(EditCommandsTest, CopiedDocumentsArePastedAsCopies)
{
    grid().setFocus();
    grid().selectAll();
    ASSERT_EQ(window->selectedRecords().size(), 2);
    // The edit actions' enabled state is computed here, after the selection changes.
    window->UpdateActions();
    ASSERT_TRUE(commands().ActEditCopy->isEnabled());
    commands().ActEditCopy->trigger();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    // The clipboard carries the program's own document format and one file URL for each of the two
    // documents.
    EXPECT_TRUE(copied->hasFormat("CF_VXPDOCUMENT"));
    EXPECT_EQ(copied->urls().size(), 2);
    // Recomputed so that paste sees the clipboard's new contents.
    window->UpdateActions();
    ASSERT_TRUE(commands().ActEditPaste->isEnabled());
    commands().ActEditPaste->trigger();
    QStringList names = column("NAME");
    names.sort();
    // Pasting makes copies named "Kopie von" plus the original's name, next to the originals.
    EXPECT_EQ(names, (QStringList{"Brief 1", "Brief 2", "Kopie von Brief 1", "Kopie von Brief 2"}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(EditCommandsTest, FilesCopiedInAFileManagerAreImportedAfterTheQuestion)
{
    // The clipboard takes ownership of the data, so it is created with new and not deleted here.
    auto* data = new QMimeData;
    // The GNOME file manager's clipboard format: the word "copy", then one encoded file URL per
    // line.
    data->setData("x-special/gnome-copied-files",
        "copy\n" + QUrl::fromLocalFile(TestEnv::writeFile("Eingang/a.txt", "1")).toEncoded() + "\n"
            + QUrl::fromLocalFile(TestEnv::writeFile("Eingang/b.txt", "2")).toEncoded());
    QGuiApplication::clipboard()->setMimeData(data);
    grid().setFocus();
    // No answer is queued, so the question is not confirmed and nothing is imported.
    commands().ActEditPasteExecute();
    ASSERT_EQ(dialogs.messages(), QStringList{"Importiere 2 Datei(en) aus der Zwischenablage."});
    EXPECT_EQ(window->model().recordCount(), 2) << "Cancel imports nothing";
    // With OK queued, the second paste imports both files, named after their files without the
    // extension.
    dialogs.queueButton(Dialogs::Ok);
    commands().ActEditPasteExecute();
    EXPECT_EQ(column("NAME", "DOCID > 2"), (QStringList{"a", "b"}));
}

namespace {
// Answers the import dialog when it shows: the folder button (the folder comes from the dialogs'
// queue), the boxes as given, then "Importieren".
void answerImportDialog(std::function<void(TImportFilesDlg&)> fill)
{
    // Queued before the trigger, so it runs inside the import dialog's modal loop and works on the
    // active modal widget.
    QTimer::singleShot(0, [fill] {
        auto* dialog = qobject_cast<TImportFilesDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        fill(*dialog);
        // OK is clicked after the steps, so the dialog closes and the import can go on.
        dialog->Buttons->button(QDialogButtonBox::Ok)->click();
    });
}
} // namespace

TEST_F(EditCommandsTest, ImportingAFolderFromTheMenusCountsItsFilesAndNamesTheOnesThereAlreadyOnce)
{
    // In "Datei" > "Archiv" and in the "Neu" drop-down of the document bar.
    QAction* import = commands().ActFileImportFiles;
    EXPECT_EQ(import->objectName(), "ActFileImportFiles");
    EXPECT_EQ(import->text(), "Da&teien importieren...");
    // The action carries the import dialog's help topic.
    EXPECT_EQ(import->property("helpTopic").toInt(), TImportFilesDlg::kHelpTopic);
    for (const char* menu : {"MFileArchive", "PopupNewDoc", "MDocNew"})
        EXPECT_TRUE(window->findChild<QMenu*>(menu)->actions().contains(import)) << menu;
    window->UpdateActions();
    EXPECT_TRUE(import->isEnabled());

    // i % 3 spreads the files over folders 0, 1 and 2; Datei004 goes to folder 1, since 4 % 3 is
    // 1. The number is padded to three digits.
    for (int i = 1; i <= 120; ++i)
        TestEnv::writeFile(QString("Eingang/%1/Datei%2.txt").arg(i % 3).arg(i, 3, 10, QChar('0')),
            QByteArray::number(i)); // contents of their own: a copy of another file's content is not imported
    const QString folder = TestEnv::home() + "Eingang";
    // The progress window shows while the import runs.
    bool progressShown = false;
    QTimer watch;
    // Polls every millisecond while the import runs and notes whether the progress window was ever
    // visible.
    QObject::connect(&watch, &QTimer::timeout, [&] { progressShown |= window->progressWindow().isVisible(); });
    watch.start(1);

    // The folder answers the folder button, and OK answers the question that counts the files.
    dialogs.queueText(folder);
    dialogs.queueButton(Dialogs::Ok);
    answerImportDialog([](TImportFilesDlg& dialog) {
        EXPECT_TRUE(dialog.CBRecursive->isChecked());
        // OK stays disabled until a folder is chosen.
        EXPECT_FALSE(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled()) << "nothing chosen yet";
        dialog.BtnFolder->click();
        dialog.CBProjects->setChecked(true);
    });
    import->trigger();
    // The question counts all 120 files in the three subfolders, because the recursive box is
    // checked.
    EXPECT_EQ(dialogs.messages(), QStringList{"Importiere 120 Datei(en) in das Archiv."});
    EXPECT_EQ(column("COUNT(*)", "DOCID > 2"), QStringList{"120"});
    // With projects from folder names, Datei004 in folder 1 gets the project "1".
    EXPECT_EQ(column("PROJECT", "NAME = 'Datei004'"), QStringList{"1"}) << "projects from folder names";
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(window->progressWindow().isVisible());

    // The same folder again: no question, one message naming the files, nothing imported; the
    // dialog offers the choices of the last import.
    dialogs.clear();
    progressShown = false;
    dialogs.queueText(folder);
    answerImportDialog([](TImportFilesDlg& dialog) {
        EXPECT_TRUE(dialog.CBProjects->isChecked());
        dialog.BtnFolder->click();
    });
    import->trigger();
    // Importing the same folder again asks nothing and brings up exactly one message.
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join('\n').toStdString();
    const QStringList lines = dialogs.messages().front().split('\n');
    EXPECT_EQ(lines.front(), "120 Dateien sind schon im Archiv und wurden nicht noch einmal importiert:");
    EXPECT_EQ(lines.value(1), folder + "/0/Datei003.txt");
    // The closing line counts 105 more, so 15 of the 120 files are named one per line.
    EXPECT_EQ(lines.back(), "… und 105 weitere.");
    EXPECT_EQ(dialogs.asked().front().kind, Dialogs::Kind::Information);
    EXPECT_EQ(column("COUNT(*)", "DOCID > 2"), QStringList{"120"});

    // Cancelling the dialog or the question imports nothing.
    dialogs.clear();
    // Closing the import dialog itself leaves no message and imports nothing.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    import->trigger();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    TestEnv::writeFile("Eingang/neu.txt", "neu");
    dialogs.queueText(folder);
    // Cancel answers the question; the question counts the one new file and the 120 already there,
    // and nothing is imported.
    dialogs.queueButton(Dialogs::Cancel);
    answerImportDialog([](TImportFilesDlg& dialog) { dialog.BtnFolder->click(); });
    import->trigger();
    EXPECT_EQ(dialogs.messages(),
        QStringList{"Importiere 1 Datei(en) in das Archiv.\n120 weitere Datei(en) sind schon im Archiv und werden "
                    "nicht noch einmal importiert."});
    EXPECT_EQ(column("COUNT(*)", "DOCID > 2"), QStringList{"120"});
}

TEST_F(EditCommandsTest, PastedOrDroppedFilesAlreadyInTheArchiveAreNamedInOneMessage)
{
    QStringList files;
    for (int i = 1; i <= 3; ++i)
        files << TestEnv::writeFile(QString("Eingang/%1.txt").arg(i), QByteArray::number(i));
    auto* data = new QMimeData;
    // The clipboard holds a folder, not files.
    data->setUrls({QUrl::fromLocalFile(TestEnv::home() + "Eingang")});
    QGuiApplication::clipboard()->setMimeData(data);
    grid().setFocus();
    dialogs.queueButton(Dialogs::Ok);
    commands().ActEditPasteExecute();
    // The question counts the three files inside the folder, not the folder.
    EXPECT_EQ(dialogs.messages(), QStringList{"Importiere 3 Datei(en) aus der Zwischenablage."})
        << "the files of a folder are counted";
    EXPECT_EQ(column("NAME", "DOCID > 2"), (QStringList{"1", "2", "3"}));

    // Pasted again with a new file: the question counts the new one, the message names the others.
    files << TestEnv::writeFile("Eingang/4.txt", "4");
    dialogs.clear();
    dialogs.queueButton(Dialogs::Ok);
    commands().ActEditPasteExecute();
    // First the question, then a message naming the three files already in the archive.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages().front(),
        "Importiere 1 Datei(en) aus der Zwischenablage.\n3 weitere Datei(en) sind schon im Archiv und werden nicht "
        "noch einmal importiert.");
    // The message lists the full paths of the three files already imported, one per line.
    EXPECT_EQ(dialogs.messages().back(),
        "3 Dateien sind schon im Archiv und wurden nicht noch einmal importiert:\n" + files.mid(0, 3).join('\n'));
    EXPECT_EQ(column("NAME", "DOCID > 2"), (QStringList{"1", "2", "3", "4"}));

    // Dropped: no question, one message.
    dialogs.clear();
    QMimeData dropped;
    // The first and the fourth file, both imported by now.
    dropped.setUrls({QUrl::fromLocalFile(files[0]), QUrl::fromLocalFile(files[3])});
    dropOn(grid().viewport(), QPoint(10, 10), dropped);
    // A drop asks nothing and only names the two files it skipped.
    EXPECT_EQ(dialogs.messages(),
        QStringList{
            "2 Dateien sind schon im Archiv und wurden nicht noch einmal importiert:\n" + files[0] + "\n" + files[3]});
    EXPECT_EQ(column("COUNT(*)", "DOCID > 2"), QStringList{"4"});
}
