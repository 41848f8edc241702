/*
 * Tests the document properties dialog TFormDBEdit in its three modes: a new document (ShowNew),
 * editing a stored one (ShowEdit) and the extended search (ShowExtendedSearch). The fixture builds
 * the dialog on the core archive fixture's data module, field list and application list, then
 * loads the default layout. Each test first queues its steps with whenShown and then calls a Show
 * method, so the steps run from the event loop that this call starts and must close the dialog
 * themselves. Prompts the dialog would raise are answered ahead of time through the fixture's
 * dialogs queue, and its messages are read back afterwards.
 */
#include "properties/DBEdit.h"
#include "PropertiesFixture.h"
#include "archive/DataMod.h"
#include "archive/DocumentRecords.h"
#include "documents/ApplicationList.h"
#include "documents/Document.h"
#include "documents/ShellIntegration.h"
#include "documents/WwwAdrDlg.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/db/SqlRecordSet.h"
#include "properties/LayoutBuilder.h"
#include "properties/LayoutControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// The dialog on the program's core, with the default layout and a text type besides the built-in ones.
class DBEditTest : public CoreArchiveFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, because it creates the core that every later line of
        // this method uses.
        CoreArchiveFixture::SetUp();
        // The text type is added before the dialog is built. chooseType relies on the dialog's
        // type combo having one row per application, in the same order as the application list.
        core->applications().Add(".txt", "Textdokument", QString(), QString());
        dialog = std::make_unique<TFormDBEdit>(core->dm(), core->fields(), core->applications(), shell);
        dialog->LoadDialogLayout(TestEnv::programFolder() + "default.lay");
    }
    void TearDown() override
    {
        // The dialog was built on the core's data module, fields and application list, so it is
        // destroyed before the base fixture takes the core down.
        dialog.reset();
        CoreArchiveFixture::TearDown();
    }

    // records() is the document query that new and edited documents go through. scratch() is the
    // temporary table that the extended search fills in.
    SqlRecordSet& records() { return core->dm().AdoQueryDoc; }
    SqlRecordSet& scratch() { return core->dm().AdoTableTmp; }

    // Runs the steps once the dialog shows; a dialog the steps leave open is cancelled.
    void whenShown(std::function<void()> steps)
    {
        // The dialog is the context object, so the timer dies with it. A zero delay fires once the
        // Show call's event loop is running. A failing ASSERT inside steps only returns from the
        // lambda, and the reject below then still ends the Show call instead of leaving the test
        // waiting.
        QTimer::singleShot(0, dialog.get(), [this, steps] {
            steps();
            if (dialog->isVisible())
                dialog->reject();
        });
    }
    // Runs the steps on the next modal window (the web address dialog) once it shows.
    static void whenModalShows(std::function<void(QWidget*)> steps)
    {
        // This has to be queued before the click that opens the address dialog, because that click
        // blocks until the modal window closes. The timer fires inside that nested loop, and
        // waitUntil polls until the active modal widget is a TwwwAdrDlgForm.
        QTimer::singleShot(0, [steps] {
            ASSERT_TRUE(
                TestEnv::waitUntil([] { return qobject_cast<TwwwAdrDlgForm*>(QApplication::activeModalWidget()); }));
            steps(QApplication::activeModalWidget());
        });
    }
    // The layout element of a field, of the type given.
    QWidget* element(const QString& field, int type)
    {
        // The main panel is searched before the Other page, and the first element that matches
        // both the field and the type wins.
        for (QWidget* area : {dialog->PanelMainFields, dialog->TabShOther})
            for (QWidget* widget : LayoutElements(area))
                if (ElementField(widget) == field && ElementType(widget) == type)
                    return widget;
        // ADD_FAILURE marks the test as failed but lets it go on. The null it returns then shows
        // up in the caller's checks.
        ADD_FAILURE() << "no element for " << field.toStdString();
        return nullptr;
    }
    // qobject_cast yields null when the type-110 element of that field is not a QLineEdit.
    QLineEdit* edit(const QString& field) { return qobject_cast<QLineEdit*>(element(field, 110)); }
    void chooseType(const QString& key)
    {
        dialog->CoBoxApplication->setCurrentIndex(core->applications().IndexOfKey(key));
    }
    // Saves a picture of the dialog where DOXAREL_SCREENSHOT_DIR asks for one.
    void screenshot(const QString& name)
    {
        // When the variable is unset or empty, no picture is written, so normal runs leave no
        // files behind.
        const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            dialog->grab().save(folder + QLatin1Char('/') + name);
    }
    // Appends a document record, sets each field from its text, posts it and returns the key the
    // archive gave the new record. EditingADocumentKeepsItsType uses this key to find the record
    // again.
    qint64 save(const QList<QPair<QString, QString>>& values)
    {
        records().append();
        for (const auto& [field, value] : values)
            records().setText(field, value);
        records().post();
        return core->dm().Records().lastNewKey();
    }

    // Records the shell calls the dialog makes, such as opening a newly made template.
    RecordingShell shell;
    // Held by pointer so that TearDown can destroy the dialog before the base fixture.
    std::unique_ptr<TFormDBEdit> dialog;
};
} // namespace

// OK without a type is refused with a message, and focus goes to the type combo. Once the type is
// set, the file name stays "[automatisch]" and the file is only made when the record is posted.
TEST_F(DBEditTest, ANewDocumentNeedsATypeAndGetsItsFileWhenSaved)
{
    records().append();
    TDravonelDocument document(core->dm(), core->dm().Settings, core->shell(), records());
    // Read inside the steps, because by the time ShowNew returns the dialog is closed and the
    // refusal can no longer be seen.
    bool stayedOpen = false;
    whenShown([&] {
        EXPECT_EQ(dialog->windowTitle(), "Neues Dokument");
        EXPECT_EQ(dialog->PageControl->currentWidget(), dialog->TabShFile);
        EXPECT_FALSE(dialog->PageControl->isTabVisible(dialog->PageControl->indexOf(dialog->TabShEditing)));
        EXPECT_TRUE(dialog->PageControl->isTabVisible(dialog->PageControl->indexOf(dialog->TabShOther)));
        EXPECT_FALSE(dialog->BtnReset->isVisible());
        EXPECT_FALSE(dialog->BtnOptItems->isEnabled()); // no choice lists dialog yet
        EXPECT_EQ(dialog->EditFileName->text(), "[automatisch]");
        QTest::keyClicks(edit("NAME"), "Brief");
        dialog->BtnOk->click();
        stayedOpen = dialog->isVisible();
        // QList::value returns an empty string when no message was shown, so a missing message
        // fails the comparison instead of reading past the end.
        EXPECT_EQ(dialogs.messages().value(0), "Geben Sie bitte einen Wert im Feld \"Dokumenttyp\" ein.");
        EXPECT_EQ(dialog->focusWidget(), dialog->CoBoxApplication);

        chooseType(".txt");
        EXPECT_EQ(dialog->FieldCaptionFileName->text(), "Dateiname");
        EXPECT_TRUE(dialog->EditFileName->isReadOnly());
        EXPECT_TRUE(dialog->CoBoxTemplate->isEnabled());
        EXPECT_TRUE(dialog->BtnNewTemplate->isVisible()); // an empty text file needs no template
        EXPECT_FALSE(dialog->BtnHelpTemplate->isVisible());
        screenshot("dbedit-new.png");
        dialog->BtnOk->click();
    });
    ASSERT_TRUE(dialog->ShowNew(records(), document));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(records().text("NAME"), "Brief");
    EXPECT_EQ(records().text("APPLNAME"), ".txt");
    // The file is named after NAME plus the type's extension: "Brief" with ".txt" gives
    // "Dokumente/Brief.txt".
    PostDocumentRecord(records(), core->documentFiles(), document);
    const QString file = records().text("FILENAME");
    EXPECT_TRUE(file.endsWith("/Dokumente/Brief.txt")) << file.toStdString();
    EXPECT_TRUE(QFileInfo(file).isFile());
}

TEST_F(DBEditTest, TheTabKeyFollowsTheReadingOrder)
{
    // The type, the main fields from top to bottom, the pages, then the buttons.
    const QList<QWidget*> expected = {dialog->CoBoxApplication, element("DOCNO", 110), element("NAME", 110),
        element("PROJECT", 150), element("CATEGORY", 130), element("STATE", 130), dialog->PageControl,
        dialog->DBCBFavorite, dialog->CoBoxTemplate, dialog->EditFileName, dialog->BtnFileDlg, dialog->DBEditLastRemark,
        dialog->MemoNote, element("MAILFROM", 110), dialog->BtnOk, dialog->BtnCancel};
    QList<QWidget*> chain;
    // Walks the circular focus chain once, starting and ending at the type combo. Only widgets
    // from the expected list are kept, each one once, so labels and inner widgets in between do
    // not matter, only the order does.
    QWidget* widget = dialog->CoBoxApplication;
    do {
        if (expected.contains(widget) && !chain.contains(widget))
            chain << widget;
        widget = widget->nextInFocusChain();
    } while (widget != dialog->CoBoxApplication);
    EXPECT_EQ(chain, expected);
}

// The web address type turns the file name into an editable address field that starts as
// WebAddressStub. BtnFileDlg then opens the address dialog instead of a file dialog.
TEST_F(DBEditTest, AWebAddressIsTypedFromItsStubInTheAddressDialog)
{
    records().append();
    TDravonelDocument document(core->dm(), core->dm().Settings, core->shell(), records());
    whenShown([&] {
        chooseType("url");
        EXPECT_EQ(dialog->EditFileName->text(), WebAddressStub);
        EXPECT_FALSE(dialog->EditFileName->isReadOnly());
        EXPECT_EQ(dialog->FieldCaptionFileName->text(), "Adresse");
        EXPECT_FALSE(dialog->CoBoxTemplate->isEnabled());

        // The stub alone is no address.
        dialog->BtnOk->click();
        EXPECT_EQ(dialogs.messages().value(0), "Geben Sie bitte einen Wert im Feld \"Adresse\" ein.");
        ASSERT_TRUE(dialog->isVisible());

        whenModalShows([](QWidget* modal) {
            auto* form = static_cast<TwwwAdrDlgForm*>(modal);
            EXPECT_EQ(form->EditURL->text(), WebAddressStub);
            EXPECT_EQ(form->LabelExample->text(), "Beispiel: \"" + ProductHomePage + "\"");
            form->EditURL->setText("https://verworfen.example/");
            form->reject();
        });
        // The address dialog is cancelled after changing its text, so the edit keeps the stub.
        dialog->BtnFileDlg->click();
        EXPECT_EQ(dialog->EditFileName->text(), WebAddressStub); // cancelled: unchanged

        whenModalShows([](QWidget* modal) {
            static_cast<TwwwAdrDlgForm*>(modal)->EditURL->setText("https://www.example.org/");
            static_cast<TwwwAdrDlgForm*>(modal)->accept();
        });
        dialog->BtnFileDlg->click();
        EXPECT_EQ(dialog->EditFileName->text(), "https://www.example.org/");
        dialog->BtnOk->click();
    });
    // The address typed in the address dialog, not the stub, ends up in FILENAME. cancel drops the
    // appended record again.
    ASSERT_TRUE(dialog->ShowNew(records(), document));
    EXPECT_EQ(records().text("FILENAME"), "https://www.example.org/");
    records().cancel();
}

TEST_F(DBEditTest, TemplatesOfANewDocument)
{
    TestEnv::writeFile("Templates/Brief.txt", "Brief");
    TestEnv::writeFile("Templates/Angebot.txt", "Angebot");
    records().append();
    TDravonelDocument document(core->dm(), core->dm().Settings, core->shell(), records());
    whenShown([&] {
        chooseType(".txt");
        // The template list is read only after the popup has been opened and closed once.
        dialog->CoBoxTemplate->showPopup();
        dialog->CoBoxTemplate->hidePopup();
        QStringList items;
        for (int i = 0; i < dialog->CoBoxTemplate->count(); ++i)
            items << dialog->CoBoxTemplate->itemText(i);
        // Templates are listed by name without extension, sorted, after an empty first entry for
        // "no template".
        EXPECT_EQ(items, QStringList({"", "Angebot", "Brief"}));

        // A typed name that would leave the template folder is refused.
        QTest::keyClicks(dialog->CoBoxTemplate->lineEdit(), "../Brief");
        dialog->BtnOk->click();
        EXPECT_EQ(dialogs.messages().value(0), "\"../Brief\" ist kein gültiger Name für eine Dokumentvorlage.");
        EXPECT_TRUE(dialog->isVisible());

        // "Neue Vorlage erstellen" makes the template, opens it and takes it.
        dialogs.queueText(QString("Rechnung"));
        dialog->BtnNewTemplate->click();
        EXPECT_TRUE(QFileInfo(TestEnv::home() + "Templates/Rechnung.txt").isFile());
        ASSERT_EQ(shell.calls().size(), 1);
        EXPECT_EQ(shell.calls().front().arguments.value(0), TestEnv::home() + "Templates/Rechnung.txt");
        EXPECT_EQ(dialog->CoBoxTemplate->currentText(), "Rechnung");
        dialog->BtnOk->click();
    });
    ASSERT_TRUE(dialog->ShowNew(records(), document));
    EXPECT_EQ(records().text("TEMPLATE"), "Rechnung");
    // The record stores only the template's name, while the document object receives the full
    // path.
    EXPECT_EQ(document.TemplatePath, TestEnv::home() + "Templates/Rechnung.txt");
    records().cancel();

    // A type that cannot make files shows the hint instead of the button.
    records().append();
    TDravonelDocument pdf(core->dm(), core->dm().Settings, core->shell(), records());
    // The PDF type is added after the dialog was built. chooseType still finds it through the
    // application list's index.
    core->applications().Add(".pdf", "PDF-Dokument", QString(), QString());
    whenShown([&] {
        chooseType(".pdf");
        EXPECT_FALSE(dialog->BtnNewTemplate->isVisible());
        ASSERT_TRUE(dialog->BtnHelpTemplate->isVisible());
        // Clearing first makes the help text message 0 and the refusal on OK message 1.
        dialogs.clear();
        dialog->BtnHelpTemplate->click();
        EXPECT_TRUE(dialogs.messages().value(0).contains("(*.pdf-Datei)"));
        // 1141 is compared as given, the help topic the hint asks for.
        EXPECT_EQ(dialogs.asked().value(0).helpTopic, 1141);
        dialog->BtnOk->click();
        EXPECT_TRUE(dialogs.messages().value(1).startsWith("Mit dem Dokumenttyp \"PDF-Dokument\" können keine"));
        EXPECT_TRUE(dialog->isVisible());
    });
    // OK is refused for this type, so the dialog is still open when the steps end. whenShown then
    // rejects it, and ShowNew returns false.
    EXPECT_FALSE(dialog->ShowNew(records(), pdf));
    records().cancel();
}

TEST_F(DBEditTest, EditingADocumentKeepsItsTypeAndMovesARenamedFile)
{
    // The record is stored first so that its file exists. LocateDocument then makes it the current
    // record of records().
    const qint64 key = save({{"APPLNAME", ".txt"}, {"NAME", "Brief"}, {"CREATEDATE", "17.05.2004"},
        {"PROJECT", "Kunden\\Meier"}, {"CATEGORY", "Korrespondenz"}, {"STATE", "Normal"}, {"FAVORITE", "T"}});
    ASSERT_TRUE(core->dm().Records().LocateDocument(key));
    const QString file = records().text("FILENAME");
    // ShowEdit is given a record that is already in edit state. The post after the dialog commits
    // both the remark and the new file name.
    records().edit();
    const QString renamed = TestEnv::home() + "Ablage/Brief an Meier.txt";
    whenShown([&] {
        // The title is built from the record's key and its CREATEDATE.
        EXPECT_EQ(dialog->windowTitle(), QString("Bearbeite Datensatz %1, erstellt am 17.05.2004 von anna").arg(key));
        EXPECT_FALSE(dialog->CoBoxApplication->isEnabled());
        EXPECT_EQ(dialog->CoBoxApplication->currentText(), "Textdokument");
        EXPECT_FALSE(dialog->CoBoxTemplate->isEnabled());
        EXPECT_EQ(edit("NAME")->text(), "Brief");
        EXPECT_TRUE(dialog->BtnFileInfo->isEnabled());
        EXPECT_TRUE(dialog->EditFileName->isReadOnly());
        screenshot("dbedit-edit.png");

        // The queued path answers the prompt for the new file name, and Yes confirms moving the
        // file. The move happens when OK is pressed: afterwards the new file exists and the old
        // one is gone.
        dialogs.queueText(renamed);
        dialogs.queueButton(Dialogs::Yes);
        dialog->BtnFileDlg->click();
        EXPECT_EQ(dialog->EditFileName->text(), renamed);
        dialog->PageControl->setCurrentWidget(dialog->TabShNote);
        QTest::keyClicks(dialog->DBEditLastRemark, "umbenannt");
        dialog->BtnOk->click();
    });
    ASSERT_TRUE(dialog->ShowEdit(records()));
    EXPECT_TRUE(QFileInfo(renamed).isFile());
    EXPECT_FALSE(QFileInfo::exists(file));
    records().post();
    EXPECT_EQ(records().text("LASTREMARK"), "umbenannt");
    EXPECT_EQ(records().text("FILENAME"), renamed);
}

// In the search, a trailing star in a value becomes %, and a plain value also gets a trailing %.
// The criteria are joined with AND, so "Brief*" in NAME gives "NAME LIKE 'Brief%'".
TEST_F(DBEditTest, TheExtendedSearchRemembersItsValuesAndCanBeReset)
{
    scratch().open();
    scratch().append();
    whenShown([&] {
        EXPECT_EQ(dialog->windowTitle(), "Erweiterte Suche");
        EXPECT_TRUE(dialog->BtnReset->isVisible());
        EXPECT_TRUE(dialog->PageControl->isTabVisible(dialog->PageControl->indexOf(dialog->TabShEditing)));
        // The partly checked state stands for "no favourite criterion", so it adds nothing to the
        // condition.
        EXPECT_EQ(dialog->DBCBFavorite->checkState(), Qt::PartiallyChecked); // no criterion
        EXPECT_FALSE(dialog->EditFileName->isReadOnly());
        QTest::keyClicks(edit("NAME"), "Brief*");
        dialog->PageControl->setCurrentWidget(dialog->TabShEditing);
        QTest::keyClicks(dialog->DBEditUserName, "anna");
        dialog->PageControl->setCurrentWidget(dialog->TabShFile);
        screenshot("dbedit-search.png");
        dialog->BtnOk->click();
    });
    const std::optional<QString> condition = dialog->ShowExtendedSearch(scratch());
    ASSERT_TRUE(condition);
    EXPECT_EQ(*condition, "WHERE NAME LIKE 'Brief%' AND USERNAME LIKE 'anna%'");
    EXPECT_EQ(dialog->PageControl->currentWidget(), dialog->TabShFile); // "Bearbeitung" is left
    scratch().cancel();

    // The next search starts with these values; "&Löschen" empties every field.
    scratch().append();
    whenShown([&] {
        EXPECT_EQ(edit("NAME")->text(), "Brief*");
        chooseType(".txt");
        dialogs.queueButton(Dialogs::Yes);
        dialog->BtnReset->click();
        EXPECT_EQ(dialogs.messages().last(), "Alle Eingabefelder löschen?");
        EXPECT_EQ(edit("NAME")->text(), QString());
        EXPECT_EQ(dialog->CoBoxApplication->currentIndex(), -1);
        dialog->BtnOk->click();
    });
    // A confirmed but empty search gives an engaged optional holding an empty string. A cancelled
    // search gives no value at all, as at 404.
    EXPECT_EQ(dialog->ShowExtendedSearch(scratch()), QString());
    scratch().cancel();
}

TEST_F(DBEditTest, ChoiceListBoxesTakeOnlyListValuesExceptInTheSearch)
{
    // The custom layout places only two elements, both in the main panel, and nothing on the Other
    // page, which is then hidden.
    TestEnv::writeFile("custom.lay",
        "[FormDBEdit.PanelMainFields]\n"
        "VxLayCompo_131_1=TDBComboBox,131,100,40,150,21,Status,Doc,STATE,,,0\n"
        "VxLayCompo_151_1=TDBTreeComboBox,151,100,70,150,21,Projekt,Doc,PROJECT,,,0\n");
    dialog->LoadDialogLayout(TestEnv::home() + "custom.lay");
    EXPECT_FALSE(dialog->PageControl->isTabVisible(dialog->PageControl->indexOf(dialog->TabShOther)));
    auto* state = qobject_cast<QComboBox*>(element("STATE", 131));
    auto* project = qobject_cast<TVxTreeComboBox*>(element("PROJECT", 151));
    ASSERT_TRUE(state && project);

    records().append();
    TDravonelDocument document(core->dm(), core->dm().Settings, core->shell(), records());
    whenShown([&] {
        EXPECT_FALSE(qobject_cast<QComboBox*>(element("STATE", 131))->isEditable());
        EXPECT_TRUE(qobject_cast<TVxTreeComboBox*>(element("PROJECT", 151))->IsListOnly());
    });
    // The result is not checked: the steps leave the dialog open, and whenShown cancels it.
    dialog->ShowNew(records(), document);
    records().cancel();

    scratch().open();
    scratch().append();
    whenShown([&] {
        auto* box = qobject_cast<QComboBox*>(element("STATE", 131));
        // Only in the search are the combo box editable and the tree combo not limited to its
        // list, so partial values such as "erl" can be typed.
        EXPECT_TRUE(box->isEditable());
        EXPECT_FALSE(qobject_cast<TVxTreeComboBox*>(element("PROJECT", 151))->IsListOnly());
        QTest::keyClicks(box->lineEdit(), "erl");
        dialog->BtnOk->click();
    });
    EXPECT_EQ(dialog->ShowExtendedSearch(scratch()), "WHERE STATE LIKE 'erl%'");
    scratch().cancel();

    // Freeing the layout removes every element from the main panel.
    dialog->FreeDialogLayout();
    EXPECT_TRUE(LayoutElements(dialog->PanelMainFields).isEmpty());
}

TEST_F(DBEditTest, AFileDroppedOnTheDialogBecomesTheDocumentsFile)
{
    // The dropped file's base name, "Rechnung 17", becomes the document name, and its extension
    // picks the PDF type.
    const QString dropped = TestEnv::writeFile("Eingang/Rechnung 17.pdf", "%PDF-1.4");
    core->applications().Add(".pdf", "PDF-Dokument", QString(), QString());
    records().append();
    TDravonelDocument document(core->dm(), core->dm().Settings, core->shell(), records());
    whenShown([&] {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dropped)});
        // A file list dragged over the file name and dropped there (a read-only edit leaves the
        // drop to the dialog, as the window system does).
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The events go to the dialog itself, as the drop would reach it past the read-only file
        // name edit.
        QApplication::sendEvent(dialog.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog.get(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(dialog->EditFileName->text(), dropped);
        EXPECT_EQ(dialog->CoBoxApplication->currentText(), "PDF-Dokument");
        EXPECT_EQ(edit("NAME")->text(), "Rechnung 17");
        dialog->BtnOk->click();
    });
    ASSERT_TRUE(dialog->ShowNew(records(), document));
    EXPECT_EQ(records().text("APPLNAME"), ".pdf");
    records().cancel();

    // The search takes no files.
    scratch().open();
    scratch().append();
    whenShown([&] {
        // In the search, the dropped file is ignored and the file name stays empty. The steps do
        // not press OK, so the search ends cancelled and returns no value.
        dialog->DropFiles({dropped});
        EXPECT_EQ(dialog->EditFileName->text(), QString());
    });
    EXPECT_FALSE(dialog->ShowExtendedSearch(scratch()));
    scratch().cancel();
}

TEST_F(DBEditTest, AFileChosenBeforeTheTypeGivesTheType)
{
    const QString chosen = TestEnv::writeFile("Eingang/Angebot Dach.pdf", "%PDF-1.4");
    core->applications().Add(".pdf", "PDF-Dokument", QString(), QString());
    records().append();
    TDravonelDocument document(core->dm(), core->dm().Settings, core->shell(), records());
    // Queued before the dialog shows. It answers the file dialog that BtnFileDlg opens even though
    // no type is chosen yet.
    dialogs.queueText(chosen);
    whenShown([&] {
        dialog->BtnFileDlg->click();
        EXPECT_EQ(dialogs.messages(), QStringList()) << "no complaint about the missing type";
        EXPECT_EQ(dialog->CoBoxApplication->currentText(), "PDF-Dokument");
        EXPECT_EQ(dialog->EditFileName->text(), chosen);
        EXPECT_EQ(edit("NAME")->text(), "Angebot Dach");
        dialog->BtnOk->click();
    });
    ASSERT_TRUE(dialog->ShowNew(records(), document));
    EXPECT_EQ(records().text("APPLNAME"), ".pdf");
    records().cancel();
}

TEST_F(DBEditTest, ReturnInADropDownConfirmsTheDialogWithWhatItShows)
{
    TestEnv::writeFile("custom.lay",
        "[FormDBEdit.PanelMainFields]\n"
        "VxLayCompo_131_1=TDBComboBox,131,100,40,150,21,Status,Doc,STATE,,,0\n"
        "VxLayCompo_110_1=TDBEdit,110,100,70,150,21,Name,Doc,NAME,,,0\n");
    dialog->LoadDialogLayout(TestEnv::home() + "custom.lay");
    scratch().open();
    scratch().append();
    whenShown([&] {
        auto* box = qobject_cast<QComboBox*>(element("STATE", 131));
        ASSERT_TRUE(box && box->isEditable());
        // Adding the items gives the typed "erl" a match in the combo's list.
        box->addItems({"erledigt", "offen"});
        QTest::keyClicks(box->lineEdit(), "erl");
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible()) << "Return confirms the dialog";
    });
    const auto condition = dialog->ShowExtendedSearch(scratch());
    ASSERT_TRUE(condition);
    // Only the start is checked, so the condition passes whether it holds the typed "erl" or a
    // completed entry.
    EXPECT_TRUE(condition->startsWith("WHERE STATE LIKE 'erl")) << condition->toStdString();
    scratch().cancel();
}
