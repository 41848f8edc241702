/*
 * Drives the options dialog through its widgets against a real program core, archive and settings
 * folder, and checks what each action leaves in the settings files, the document types list and
 * the scripted message boxes. The fixture copies a program folder, creates an archive, writes its
 * path into the machine settings and only then builds the core and the dialog. The dialog's
 * ShowModal and RebuildIndex hooks are replaced, so tests step through text windows and count
 * rebuild requests without blocking. Answers are queued in ScriptedDialogs before the click that
 * asks, and settings are checked by reading them back from disk with new RegistryHives or the
 * command-line tool.
 */
#include "../cli/CliRun.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "documents/ApplicationCheckListBox.h"
#include "documents/ApplicationList.h"
#include "fulltext/FtiThread.h"
#include "infowindows/TextWindow.h"
#include "options/Optionen.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "programcore/ProgramCore.h"
#include "settings/WatchedFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

namespace {

// Registry path under which every value read back in these tests is looked up, by machineValue, by
// the language check and by the command-line tool.
const QString kKey = QStringLiteral("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings");

// The program's core with an archive of two documents (".txt" and ".html" are document types, only
// ".txt" has a document) and a program folder the tests may change.
class OptionsDialogTest : public testing::Test
{
protected:
    // The settings must be flushed before the core is made, so that loadSettings finds the common
    // folder and archive path written here.
    void SetUp() override
    {
        // Only the listed files are copied, so tests that write stopword.txt or a translations
        // folder change this copy and not the shared program folder.
        program = TestEnv::makeFolder(QStringLiteral("program"));
        for (const char* name : {"Default.mdb", "Empty.mdb", "stopword.txt", "default.lay", "sqlres.txt"})
            QFile::copy(TestEnv::programFolder() + QLatin1String(name), program + QLatin1String(name));
        const QString common = TestEnv::home() + QStringLiteral("common/");
        archive = TestEnv::home() + QStringLiteral("A.dva");
        {
            // The scope destroys the data module and the SQL connection before the core opens the
            // same archive file.
            TDModul maker({program, common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
            SqlConnection db;
            db.open(archive);
            // Document 1 belongs to ".txt", so that type has documents. Document 2 belongs to
            // "url", so ".html" has none; the mark tests rely on this split.
            db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (1, '.txt', 'Brief')"));
            db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (2, 'url', 'Seite')"));
        }
        {
            RegistryHives hives(settingsFolder());
            hives.machine().writeString(kKey, QStringLiteral("CommonFilesPath"), common);
            hives.machine().writeString(kKey, QStringLiteral("DocDataBase"), archive);
            // An ASSERT in SetUp ends the test at once when the settings cannot be written,
            // instead of running it against defaults.
            ASSERT_TRUE(hives.flush());
        }
        core = std::make_unique<ProgramCore>(
            program, settingsFolder(), dialogs, QStringLiteral("anna"), QStringLiteral("PC1"));
        core->loadSettings();
        core->openArchive(archive);
        // Both types are added after the archive is open, so the dialog shows them marked, as the
        // first test expects.
        core->applications().Add(QStringLiteral(".txt"), QStringLiteral("Text"), QString(), QString());
        core->applications().Add(QStringLiteral(".html"), QStringLiteral("HTML"), QString(), QString());
        dialog = std::make_unique<TFormOptions>(*core);
        // No modal loop is run: the window goes to textWindowSteps, which edits and closes it. The
        // reference dynamic_cast throws std::bad_cast if the window is not a TFormTextWindow. With
        // no steps set, the window is left unanswered.
        dialog->ShowModal = [this](QDialog& window) {
            if (textWindowSteps)
                textWindowSteps(dynamic_cast<TFormTextWindow&>(window));
        };
        // Counts rebuild requests instead of rebuilding, so tests can check whether the user's
        // answer led to one.
        dialog->RebuildIndex = [this] { ++rebuilds; };
        dialog->show();
    }

    // The dialog is destroyed before the core it was built from.
    void TearDown() override
    {
        dialog.reset();
        core.reset();
    }

    QString settingsFolder() const { return TestEnv::home() + QStringLiteral("settings/"); }
    TDModul& dm() { return core->dm(); }
    // Tests check that the row is not negative before they rely on it.
    int row(const QString& extension) { return dialog->ApplListBox->ApplInfos().IndexOfExtension(extension); }
    // Ticks or clears a mark as the user does.
    void click(int index)
    {
        QListWidgetItem* item = dialog->ApplListBox->item(index);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    QString machineValue(const QString& name)
    {
        // The "(fehlt)" default tells a value that was never written apart from one that is stored
        // as empty.
        return RegistryHives(settingsFolder()).machine().readString(kKey, name, QStringLiteral("(fehlt)"));
    }
    // Saves a picture of the dialog where DOXAREL_SCREENSHOT_DIR asks for one.
    void shoot(const QString& name)
    {
        // When the variable is unset or empty, no picture is saved and the tests behave the same.
        const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            dialog->grab().save(folder + QLatin1Char('/') + name);
    }

    QString program;
    QString archive;
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TFormOptions> dialog;
    // Empty by default; a test sets it before the click that opens a text window.
    std::function<void(TFormTextWindow&)> textWindowSteps;
    int rebuilds = 0;
};

// Walks the tree items in order and expects each to select the stacked page at the same position,
// so tree order and page order must agree. The final count must equal PageCount.
TEST_F(OptionsDialogTest, TheTreeShowsEveryPageAndThePagesShowTheSettings)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(dialog->CurrentPage(), TFormOptions::PageMain);
    const QStringList names = {"options-general", "options-view", "options-menus", "options-document-types",
        "options-optimise", "options-fulltext", "options-watch"};
    int position = 0;
    for (QTreeWidgetItemIterator it(dialog->TreeCategories); *it; ++it, ++position) {
        dialog->TreeCategories->setCurrentItem(*it);
        EXPECT_EQ(dialog->PageControl->currentIndex(), position) << (*it)->text(0).toStdString();
        // QStringList::value returns an empty string beyond the list, so any page past the seven
        // names is saved as ".png".
        shoot(names.value(position) + QStringLiteral(".png"));
    }
    EXPECT_EQ(position, int(TFormOptions::PageCount));
    // Showing a page by number must also select its tree item; the Menus item sits under
    // "Ansicht".
    dialog->ShowPage(TFormOptions::PageMenus);
    EXPECT_EQ(dialog->TreeCategories->currentItem()->text(0), QStringLiteral("Menüs"));
    EXPECT_EQ(dialog->TreeCategories->currentItem()->parent()->text(0), QStringLiteral("Ansicht"));

    EXPECT_EQ(dialog->EditDocDatabase->text(), archive);
    // These are the values the settings start with: ignore length 3, index mode 2, and the file
    // types shown as a quoted dot-separated list.
    EXPECT_EQ(dialog->EditIgnoreLength->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog->CoBoxFtiCreateMode->currentIndex(), 2);
    EXPECT_EQ(dialog->BtnFileExt->toolTip(),
        QStringLiteral("\".doc.docx.eml.epub.htm.html.odp.ods.odt.pdf.pptx.rtf.txt.xls.xlsx.\""));
    EXPECT_TRUE(dialog->BtnRewriteFullTextIndex->isEnabled());
    EXPECT_FALSE(dialog->CBXPVisualStyle->isEnabled());
    EXPECT_FALSE(dialog->CoBoxMenuAnimation->isEnabled());
    EXPECT_EQ(dialog->CoBoxMenuStyle->currentText(), QStringLiteral("XP"));
    // The document types after the built-in ones are marked.
    ASSERT_GE(row(QStringLiteral(".txt")), 0);
    EXPECT_TRUE(dialog->ApplListBox->Checked(row(QStringLiteral(".txt"))));
    EXPECT_TRUE(dialog->ApplListBox->Checked(row(QStringLiteral(".html"))));
    EXPECT_FALSE(dialog->ApplListBox->Checked(row(QStringLiteral(".pdf"))));

    // The index controls follow the mode.
    dialog->CoBoxFtiCreateMode->setCurrentIndex(1);
    dialog->CoBoxFtiCreateModeChange();
    EXPECT_TRUE(dialog->EditIgnoreLength->isEnabled());
    EXPECT_FALSE(dialog->BtnFileExt->isEnabled());
    EXPECT_FALSE(dialog->EditMaxFileSize->isEnabled());
    // An option added while mode 1 is chosen starts disabled and is enabled again with mode 2,
    // like the built-in index controls.
    auto* extra = new QCheckBox(QStringLiteral("Weitere Option"));
    dialog->AddFullTextOption(extra, true);
    EXPECT_FALSE(extra->isEnabled());
    dialog->CoBoxFtiCreateMode->setCurrentIndex(0);
    dialog->CoBoxFtiCreateModeChange();
    EXPECT_FALSE(dialog->EditIgnoreLength->isEnabled());
    dialog->CoBoxFtiCreateMode->setCurrentIndex(2);
    dialog->CoBoxFtiCreateModeChange();
    EXPECT_TRUE(extra->isEnabled());
}

TEST_F(OptionsDialogTest, FileTypesAndNumbersAreStoredAsTheCommandLineReadsThem)
{
    // The window shows one type per line. The edited text ".doc\npdf\n" must come back as
    // ".doc.pdf.": a missing dot is added and the empty last line is dropped.
    textWindowSteps = [](TFormTextWindow& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Indexierte Dateien"));
        EXPECT_EQ(window.Text(),
            QStringLiteral(
                ".doc\n.docx\n.eml\n.epub\n.htm\n.html\n.odp\n.ods\n.odt\n.pdf\n.pptx\n.rtf\n.txt\n.xls\n.xlsx"));
        window.Memo->setPlainText(QStringLiteral(".doc\npdf\n"));
        window.accept();
    };
    dialog->BtnFileExt->click();
    EXPECT_EQ(dialog->BtnFileExt->toolTip(), QStringLiteral("\".doc.pdf.\""));
    EXPECT_TRUE(dialog->IndexSettingsChanged());
    // The types reach the machine settings when the window closes, before OK or Apply.
    EXPECT_EQ(machineValue(QStringLiteral("FtiFileTypes")), QStringLiteral(".doc.pdf.")) << "saved at once";

    // The rules fall back on text that is not a number: "x" gives a size of 2 and "ab" an ignore
    // length of 4, the values the command line is expected to print below.
    dialog->EditMaxFileSize->setText(QStringLiteral("x"));
    dialog->EditIgnoreLength->setText(QStringLiteral("ab"));
    // Text recognition is an index setting of its own.
    const bool recognition = dm().Settings.Cfg.FtiTextRecognition;
    EXPECT_EQ(dialog->CBFtiTextRecognition->isChecked(), recognition);
    dialog->CBFtiTextRecognition->setChecked(!recognition);
    // The answer is queued before the click because the rebuild question is asked inside it; "No"
    // leaves the rebuild counter at 0.
    dialogs.queueButton(Dialogs::No); // no rebuild now
    dialog->BtnOk->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.messages().contains(QStringLiteral(
        "Möchten Sie den Volltextindex jetzt neu erstellen? Diese Funktion ist bei großen Datenbanken sehr "
        "zeitaufwändig und sollte z.B. nachts ausgeführt werden.")));
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(dm().Settings.Cfg.FtiTextRecognition, !recognition);
    EXPECT_FALSE(machineValue(QStringLiteral("Texterkennung")).isEmpty()) << "stored, as it differs from the default";

    // Runs the command-line tool's "config get" on the same settings folder, so the test proves
    // that the stored format is the one the tool reads.
    for (const auto& [name, value] :
        {std::pair{"FtiFileTypes", ".doc.pdf."}, std::pair{"FtiMaxFileSize", "2"}, std::pair{"FtiIgnoreLength", "4"}}) {
        const CliRun run
            = runCliForTest({QStringLiteral("config"), QStringLiteral("get"), QLatin1String(name)}, settingsFolder());
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out.trimmed(), QLatin1String(value)) << name;
    }
}

// A missing standard archive makes OK fail: the dialog stays open and jumps to the main page, and
// the message carries help topic 1911. The old archive path is kept, but the cleared
// document-count box is still written.
TEST_F(OptionsDialogTest, AMissingStandardArchiveKeepsTheDialogOpenAndTheOtherValuesAreStored)
{
    dialog->ShowPage(TFormOptions::PageOptimise);
    dialog->EditDocDatabase->setText(TestEnv::home() + QStringLiteral("fehlt.dva"));
    dialog->AnzahlDokCB->setChecked(false);
    dialog->BtnOk->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->CurrentPage(), TFormOptions::PageMain);
    ASSERT_FALSE(dialogs.asked().isEmpty());
    EXPECT_EQ(dialogs.asked().first().text, QStringLiteral("Das Standardarchiv ist nicht vorhanden."));
    EXPECT_EQ(dialogs.asked().first().helpTopic, 1911);
    EXPECT_EQ(dm().Settings.Cfg.DocDataBase, archive);
    EXPECT_EQ(machineValue(QStringLiteral("DocDataBase")), archive);
    EXPECT_EQ(machineValue(QStringLiteral("ShowDocCount")), QStringLiteral("false"));
}

// The settings folder is moved away and a plain file is put at its path (chopped(1) drops the
// trailing slash), so nothing can be created there. Apply must report this, leave the moved
// machine.ini byte for byte as it was, and create no user.ini.
TEST_F(OptionsDialogTest, ASettingsFolderThatTakesNoFilesIsReportedAndNothingIsHalfWritten)
{
    const QByteArray machineBefore = TestEnv::readFile(settingsFolder() + QStringLiteral("machine.ini"));
    ASSERT_TRUE(QDir().rename(settingsFolder(), TestEnv::home() + QStringLiteral("moved")));
    ASSERT_TRUE(QFile(settingsFolder().chopped(1)).open(QIODevice::WriteOnly));
    dialog->EditMaxFileSize->setText(QStringLiteral("9"));
    dialog->BtnApply->click();
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_TRUE(
        dialogs.messages().last().startsWith(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden")));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("moved/machine.ini")), machineBefore);
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + QStringLiteral("moved/user.ini")));
}

// Clicking ".txt" tries to clear the mark of a type that has a document. It is refused with a
// message that names its caption, the mark stays, and nothing counts as changed. Clearing ".html"
// is a change, and OK removes it from the applications ini.
TEST_F(OptionsDialogTest, AMarkOfATypeWithDocumentsStaysAndATypeWithoutIsRemovedAtOk)
{
    const int txt = row(QStringLiteral(".txt"));
    const int html = row(QStringLiteral(".html"));
    click(txt);
    EXPECT_TRUE(dialog->ApplListBox->Checked(txt));
    const QString caption = dialog->ApplListBox->ApplInfos().Captions().at(txt);
    EXPECT_EQ(dialogs.messages(),
        QStringList{QStringLiteral("Der Anwendung \"%1\" sind Dokumente zugeordnet. Die "
                                   "Markierung kann nicht entfernt werden.")
                        .arg(caption)});
    EXPECT_FALSE(dialog->ApplicationsChanged());
    click(html);
    EXPECT_TRUE(dialog->ApplicationsChanged());
    dialog->BtnOk->click();
    IniFile ini(core->applications().IniFileName());
    ASSERT_TRUE(ini.load());
    EXPECT_TRUE(ini.hasKey(QStringLiteral("Name"), QStringLiteral(".txt")));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Name"), QStringLiteral(".html")));
}

// ".pdf" is marked first so that clearing has three marks to deal with. After "Yes" only ".txt"
// stays marked, and a second message names its caption; OK then drops ".html" and ".pdf" from the
// applications.
TEST_F(OptionsDialogTest, ClearingAllMarksKeepsThoseOfTypesWithDocumentsAndSaysSo)
{
    click(row(QStringLiteral(".pdf")));
    dialogs.queueButton(Dialogs::Yes);
    dialog->MApplUncheckAllClick();
    EXPECT_TRUE(dialog->ApplListBox->Checked(row(QStringLiteral(".txt"))));
    EXPECT_FALSE(dialog->ApplListBox->Checked(row(QStringLiteral(".html"))));
    EXPECT_FALSE(dialog->ApplListBox->Checked(row(QStringLiteral(".pdf"))));
    const QStringList messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.at(0), QStringLiteral("Möchten Sie wirklich alle Markierungen entfernen?"));
    EXPECT_TRUE(messages.at(1).contains(dialog->ApplListBox->ApplInfos().Captions().at(row(QStringLiteral(".txt")))));
    dialog->BtnOk->click();
    EXPECT_TRUE(core->applications().Exists(QStringLiteral(".txt")));
    EXPECT_FALSE(core->applications().Exists(QStringLiteral(".html")));
    EXPECT_FALSE(core->applications().Exists(QStringLiteral(".pdf")));

    // Marking all is a change of the marks too: it reaches the document types at OK.
    auto again = std::make_unique<TFormOptions>(*core);
    again->show();
    EXPECT_FALSE(again->ApplicationsChanged());
    dialogs.queueButton(Dialogs::Yes);
    again->MApplCheckAllClick();
    EXPECT_TRUE(again->ApplListBox->Checked(row(QStringLiteral(".pdf"))));
    EXPECT_TRUE(again->ApplicationsChanged());
}

TEST_F(OptionsDialogTest, SavedStopWordsRebuildTheListAndAskForANewIndexAtTheEnd)
{
    // The source as the Windows program wrote it.
    TestEnv::writeFile(QStringLiteral("program/stopword.txt"),
        "der\r\ndie\r\n\xDC"
        "brigens\r\n");
    // The window must show the source word with its umlaut. The saved words come out lowercased,
    // sorted and with the umlaut spelled "ue", as in the expected "aber\nueber\n".
    textWindowSteps = [](TFormTextWindow& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Vom Gesamtindex ignorierte Wörter"));
        EXPECT_TRUE(window.Text().contains(QStringLiteral("Übrigens")));
        window.Memo->setPlainText(QStringLiteral("Über\nABER\n"));
        window.BtnOk->click();
    };
    dialog->BtnStopWords->click();
    EXPECT_EQ(QString::fromUtf8(TestEnv::readFile(program + QStringLiteral("stopword.lst"))),
        QStringLiteral("aber\nueber\n"));
    // The core's full-text words follow the new list at once, before the dialog closes.
    EXPECT_TRUE(core->fulltext().Words().IsStopWord(QStringLiteral("ueber")));
    EXPECT_TRUE(dialog->IndexSettingsChanged());
    // Cancel still asks about a rebuild, because the stop words changed the index settings; "Yes"
    // gives exactly one rebuild and help topic 4524.
    dialogs.queueButton(Dialogs::Yes);
    dialog->BtnCancel->click();
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(dialogs.asked().last().helpTopic, 4524);
}

TEST_F(OptionsDialogTest, TheIndexModeOverDocumentsNeedsTheIndexDateField)
{
    // The column is dropped while the archive is closed, and the archive is then reopened so the
    // core sees the table without it.
    core->closeArchive();
    {
        SqlConnection db;
        db.open(archive);
        db.execute(QStringLiteral("ALTER TABLE DOCUMENT DROP COLUMN FTIUPDATE"));
    }
    core->openArchive(archive);
    dialog->CoBoxFtiCreateMode->setCurrentIndex(2);
    // Choosing mode 2 without the index date field reports it. Cancel puts the box back on mode 1;
    // OK creates the field, keeps mode 2 and marks the field as added.
    dialogs.queueButton(Dialogs::Cancel);
    dialog->CoBoxFtiCreateModeChange();
    EXPECT_EQ(dialog->CoBoxFtiCreateMode->currentIndex(), 1);
    EXPECT_EQ(dialogs.messages().last(),
        QStringLiteral("Das Datenbankfeld \"FTIUPDATE\" wurde nicht gefunden. Es wird jetzt neu erstellt."));
    EXPECT_EQ(dialogs.asked().last().helpTopic, 8003);
    dialog->CoBoxFtiCreateMode->setCurrentIndex(2);
    dialogs.queueButton(Dialogs::Ok);
    dialog->CoBoxFtiCreateModeChange();
    EXPECT_EQ(dialog->CoBoxFtiCreateMode->currentIndex(), 2);
    EXPECT_TRUE(dm().AdoQueryDoc.hasField(QStringLiteral("FTIUPDATE")));
    EXPECT_TRUE(dialog->IndexDateFieldAdded());
}

} // namespace

TEST_F(OptionsDialogTest, TheLanguageBoxOffersTheTranslationsAndAChangeAsksForARestart)
{
    // Only German: the box is not shown.
    EXPECT_TRUE(dialog->CoBoxLanguage->isHidden());
    // Even while hidden, the box holds two entries, the automatic choice and German.
    EXPECT_EQ(dialog->CoBoxLanguage->count(), 2);

    // With the English translation beside the program the box offers it.
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("translations")));
    ASSERT_TRUE(QFile::copy(TestEnv::programFolder() + QStringLiteral("translations/doxarel_en.qm"),
        program + QStringLiteral("translations/doxarel_en.qm")));
    // A new dialog is built because the box is filled when a dialog is built; the old dialog still
    // had two entries.
    dialog = std::make_unique<TFormOptions>(*core);
    dialog->show();
    dialog->ShowPage(TFormOptions::PageView);
    QComboBox* box = dialog->CoBoxLanguage;
    EXPECT_TRUE(box->isVisible());
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(0), QStringLiteral("[automatisch]"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("Deutsch"));
    EXPECT_EQ(box->itemText(2), QStringLiteral("English"));
    EXPECT_EQ(box->currentIndex(), 0);

    // Choosing English keeps the choice at once and asks for a restart; OK without a change asks nothing.
    const QString restart = QStringLiteral("Starten Sie das Programm bitte neu.");
    box->setCurrentIndex(2);
    dialog->BtnApply->click();
    // Apply stores "English" in the user settings and asks for a restart once. The OK after it
    // changes nothing, so the count stays at 1.
    EXPECT_EQ(dialogs.messages().count(restart), 1);
    EXPECT_EQ(dm().Settings.WindowCfg.Language, QStringLiteral("English"));
    EXPECT_EQ(RegistryHives(settingsFolder()).user().readString(kKey, QStringLiteral("Language"), QString()),
        QStringLiteral("English"));
    dialog->BtnOk->click();
    EXPECT_EQ(dialogs.messages().count(restart), 1);

    // The next dialog shows the stored choice.
    dialog = std::make_unique<TFormOptions>(*core);
    dialog->show();
    EXPECT_EQ(dialog->CoBoxLanguage->currentText(), QStringLiteral("English"));
}

// "Ablage": a folder added files into the open archive; its presets and types are kept in the
// user's settings on "Übernehmen". A list that cannot be kept (the same folder twice for the
// archive) is named and the dialog stays on the page; removing the second folder lets it close.
TEST_F(OptionsDialogTest, TheWatchPageKeepsTheFoldersAndRefusesAListThatCannotBeKept)
{
    // The folder group stays disabled until a folder is selected. The queued text answers the
    // folder prompt, and a new folder starts with the open archive and "leave" chosen.
    dialog->ShowPage(TFormOptions::PageWatch);
    EXPECT_EQ(dialog->ListWatchFolders->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog->GroupWatchFolder->isEnabled());
    const QString scans = TestEnv::makeFolder(QStringLiteral("Scans"));
    dialogs.queueText(scans);
    dialog->BtnWatchAdd->click();
    ASSERT_EQ(dialog->ListWatchFolders->topLevelItemCount(), 1);
    EXPECT_TRUE(dialog->GroupWatchFolder->isEnabled());
    EXPECT_EQ(dialog->EditWatchArchive->text(), archive);
    EXPECT_TRUE(dialog->RBWatchLeave->isChecked());
    dialog->CoBoxWatchProject->setEditText(QStringLiteral("Post"));
    dialog->CBWatchProjectFromFolders->setChecked(true);
    dialog->CoBoxWatchGroup->setEditText(QStringLiteral("Rechnung"));
    dialog->RBWatchMove->setChecked(true);
    // The types "pdf, .JPG png" are split at commas and blanks and given dots, but keep their
    // case: ".pdf.JPG.png.". TakesType still accepts "scan.jpg", so matching ignores case.
    dialog->EditWatchTypes->setText(QStringLiteral("pdf, .JPG png"));
    shoot(QStringLiteral("options-watch-folder.png"));
    dialog->BtnApply->click();
    QList<TWatchedFolder> stored = WatchedFolders::Read(RegistryHives(settingsFolder()).user());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].Folder, scans);
    EXPECT_EQ(stored[0].Archive, archive);
    EXPECT_EQ(stored[0].Project, QStringLiteral("Post"));
    EXPECT_TRUE(stored[0].ProjectFromFolders);
    EXPECT_EQ(stored[0].Group, QStringLiteral("Rechnung"));
    EXPECT_TRUE(stored[0].MoveToDocumentFolder);
    EXPECT_EQ(stored[0].FileTypes, QStringLiteral(".pdf.JPG.png."));
    EXPECT_TRUE(stored[0].TakesType(QStringLiteral("scan.jpg")));

    // Adds the same folder a second time for the same archive. clear() empties the recorded
    // messages, so the check below sees only the refusal.
    dialogs.queueText(scans);
    dialog->BtnWatchAdd->click();
    dialogs.clear();
    dialog->ShowPage(TFormOptions::PageMain);
    // OK is pressed from the main page to show that the refusal brings the dialog back to the
    // watch page.
    dialog->BtnOk->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->CurrentPage(), TFormOptions::PageWatch);
    EXPECT_EQ(dialogs.messages(),
        QStringList{
            QStringLiteral("Der Ordner \"%1\" wird für das Archiv \"%2\" zweimal überwacht.").arg(scans, archive)});
    // Removing the duplicate lets OK close the dialog, and one folder stays stored.
    dialog->BtnWatchRemove->click();
    dialog->BtnOk->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(WatchedFolders::Read(RegistryHives(settingsFolder()).user()).size(), 1);

    // Shown again as stored.
    dialog = std::make_unique<TFormOptions>(*core);
    dialog->show();
    dialog->ShowPage(TFormOptions::PageWatch);
    EXPECT_EQ(dialog->EditWatchFolder->text(), scans);
    // Stored types are shown with blanks between them and no trailing dot.
    EXPECT_EQ(dialog->EditWatchTypes->text(), QStringLiteral(".pdf .JPG .png"));
    EXPECT_TRUE(dialog->RBWatchMove->isChecked());
}
