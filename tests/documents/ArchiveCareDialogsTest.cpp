/*
 * Tests two archive maintenance dialogs against an archive from the ArchiveTest fixture: the
 * database care dialog TFormDbRepair and the path change dialog TFormChangeDocPath. Each test
 * fills the archive with records and drives the dialog's widgets and BtnExecuteClick directly. It
 * then checks captions, enabled states, the progress display and the archive afterwards. Message
 * boxes go through the fixture's scripted `dialogs`, so answers are queued before a click and the
 * questions are read back after it.
 */
#include "DocumentsFixture.h"
#include "MaintenanceFixture.h"

#include "documents/ChangeDocPath.h"
#include "documents/DbRepair.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
using namespace MaintenanceTesting;

class ArchiveCareDialogsTest : public ArchiveTest
{
protected:
    // Saves a picture of the dialog where DOXAREL_SCREENSHOT_DIR asks for one.
    static void screenshot(QWidget& dialog, const QString& name)
    {
        // The picture is optional: with the variable unset or empty nothing is written, so
        // ordinary runs leave no files behind.
        const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        // Makes the layout place its widgets now, so the grab shows them at their laid-out sizes.
        dialog.layout()->activate();
        dialog.grab().save(folder + '/' + name);
    }
};
} // namespace

TEST_F(ArchiveCareDialogsTest, TheMaintenanceDialogOffersWhatCanRunAndShowsItsProgress)
{
    auto a = archive("Archiv.dva");
    for (const char* name : {"eins", "zwei"})
        a->dm->Records().AddDocumentToTable({{"APPLNAME", "url"}, {"NAME", name}});
    a->dm->AdoConnectDoc.execute("UPDATE IDENTNO SET NEXTID = 1 WHERE IDNAME = 'DOCID'");

    // The full-text checkbox is enabled for FtiCreateMode 2 and disabled for 1; a new dialog is
    // built after each mode change because the state is read when the dialog is constructed.
    for (const int mode : {1, 2}) {
        a->dm->Settings.Cfg.FtiCreateMode = mode;
        TFormDbRepair dialog(*a->maintenance, *a->dm, nullptr);
        EXPECT_EQ(dialog.CBFtiUpdate->isEnabled(), mode == 2);
    }
    TFormDbRepair dialog(*a->maintenance, *a->dm, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Datenbankpflege");
    EXPECT_EQ(dialog.CBIntegrity->text(), "Daten-&Integrität sicherstellen");
    EXPECT_EQ(dialog.CBCompress->text(), "Archiv &komprimieren");
    EXPECT_EQ(dialog.CBFtiUpdate->text(), "&Volltextindex aktualisieren");
    EXPECT_EQ(dialog.BtnExecute->text(), "S&tarten");
    EXPECT_EQ(dialog.BtnClose->text(), "&Schließen");
    EXPECT_TRUE(dialog.CBIntegrity->isChecked());
    EXPECT_TRUE(dialog.CBCompress->isEnabled());
    EXPECT_TRUE(dialog.LabelProgress->isHidden());
    // Start is there while at least one step is checked.
    dialog.CBIntegrity->setChecked(false);
    EXPECT_FALSE(dialog.BtnExecute->isEnabled());
    dialog.CBFtiUpdate->setChecked(true);
    EXPECT_TRUE(dialog.BtnExecute->isEnabled());
    dialog.CBFtiUpdate->setChecked(false);
    dialog.CBIntegrity->setChecked(true);
    EXPECT_TRUE(dialog.BtnExecute->isEnabled());

    // While the steps run, the dialog stays and its buttons wait.
    dialog.CBFtiUpdate->setChecked(true);
    dialog.show();
    bool checkedWhileRunning = false;
    // The hook runs in the middle of the run, so it can probe the dialog there: a reject must not
    // close it, the buttons and checkboxes are disabled, and the label names the running step. It
    // also calls the given step callback, and the test expects true from it, so the reject did not
    // cancel the run.
    a->maintenance->RefreshChangedDocuments = [&](SqlRecordSet&, const std::function<bool()>& step) {
        dialog.reject();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.BtnClose->isEnabled());
        EXPECT_FALSE(dialog.BtnExecute->isEnabled());
        EXPECT_FALSE(dialog.CBIntegrity->isEnabled());
        EXPECT_EQ(dialog.LabelProgress->text(), "Volltextindex aktualisieren...");
        checkedWhileRunning = step();
    };
    // BtnExecuteClick returns true once the checked steps have run.
    EXPECT_TRUE(dialog.BtnExecuteClick());
    EXPECT_TRUE(checkedWhileRunning);
    EXPECT_EQ(a->dm->AdoConnectDoc.scalar("SELECT NEXTID FROM IDENTNO WHERE IDNAME = 'DOCID'").toInt(), 3);
    // With two records in the archive the range is 10 + 2, and the bar ends at that maximum, so
    // every counted unit was reached.
    EXPECT_EQ(dialog.ProgressBar->maximum(), 10 + 2);
    EXPECT_EQ(dialog.ProgressBar->value(), 12);
    EXPECT_TRUE(dialog.LabelProgress->isVisible());
    EXPECT_EQ(dialog.LabelProgress->text(), "Fertig");
    EXPECT_TRUE(dialog.BtnClose->isEnabled());
    EXPECT_TRUE(dialog.BtnExecute->isEnabled());
    EXPECT_TRUE(dialog.CBIntegrity->isEnabled());
    // These checkbox changes only set up the picture; nothing runs afterwards.
    dialog.CBFtiUpdate->setChecked(false);
    dialog.CBCompress->setChecked(true);
    screenshot(dialog, "db-repair.png");
    // Once the run is over, reject closes the dialog, unlike the reject made during the run.
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());

    // Without an open archive there is nothing to compact.
    a->dm->CloseArchive();
    // Built after CloseArchive; whether compacting is offered is decided when the dialog is
    // constructed.
    TFormDbRepair closed(*a->maintenance, *a->dm, nullptr);
    EXPECT_FALSE(closed.CBCompress->isEnabled());
}

TEST_F(ArchiveCareDialogsTest, ThePathDialogAsksAboutWarningsChangesThePathsAndSumsUp)
{
    auto a = archive("Archiv.dva");
    const QString home = TestEnv::home();
    TestEnv::writeFile("Alt/a.txt", "a");
    // A single .txt record whose file really exists under Alt/, so the move further down has a
    // file to carry.
    a->dm->Records().AddDocumentToTable({{"APPLNAME", ".txt"}, {"NAME", "a"}, {"FILENAME", home + "Alt/a.txt"}});
    a->query->RunSelect({});

    TFormChangeDocPath dialog(*a->maintenance, *a->dm, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Verzeichnisse ändern");
    EXPECT_EQ(dialog.LabelOldPath->text(), "Bestehender Pfadeintrag:");
    EXPECT_EQ(dialog.LabelNewPath->text(), "Ändern in:");
    EXPECT_EQ(dialog.BtnOldPath->toolTip(), "Verzeichnis wählen");
    EXPECT_EQ(dialog.BtnHelp->text(), "&Überblick");
    EXPECT_EQ(dialog.BtnExecute->text(), "Starten");
    ASSERT_EQ(dialog.ComboBoxFileOperation->count(), 3);
    EXPECT_EQ(dialog.ComboBoxFileOperation->itemText(0), "nicht kopieren");
    EXPECT_EQ(dialog.ComboBoxFileOperation->itemText(1), "in das neue Verzeichnis kopieren");
    EXPECT_EQ(dialog.ComboBoxFileOperation->itemText(2), "in das neue Verzeichnis verschieben");
    // The first operation on every showing.
    dialog.show();
    dialog.ComboBoxFileOperation->setCurrentIndex(2);
    dialog.hide();
    dialog.show();
    // The hide and show reset the choice to index 0, "nicht kopieren", so a move chosen earlier
    // never carries over to a later showing.
    EXPECT_EQ(dialog.ComboBoxFileOperation->currentIndex(), 0);

    // Start only while the paths differ; letter case counts.
    EXPECT_FALSE(dialog.BtnExecute->isEnabled());
    dialog.EditOldPath->setText(home + "Alt/");
    dialog.EditNewPath->setText(home + "Alt/");
    EXPECT_FALSE(dialog.BtnExecute->isEnabled());
    dialog.EditNewPath->setText(home + "alt/");
    EXPECT_TRUE(dialog.BtnExecute->isEnabled());

    // A folder chosen with the button ends with "/".
    dialogs.queueText(home + "Neu");
    dialog.BtnNewPath->click();
    EXPECT_EQ(dialog.EditNewPath->text(), home + "Neu/");
    EXPECT_EQ(dialogs.asked().back().what, "folder");
    EXPECT_EQ(dialogs.asked().back().text, "Verzeichnis wählen");

    // Warnings are asked about first; No changes nothing.
    dialog.EditNewPath->setText(home + "Neu");
    dialogs.clear();
    dialogs.queueButton(Dialogs::No);
    // Answering No makes BtnExecuteClick return false and leaves the record and the file
    // untouched.
    EXPECT_FALSE(dialog.BtnExecuteClick());
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(
        dialogs.asked().front().text, "Warnungen:\r- Eine Pfadangabe endet mit \"/\", die andere nicht\rFortfahren?");
    EXPECT_EQ(dialogs.asked().front().buttons, Dialogs::Yes | Dialogs::No | Dialogs::Help);
    EXPECT_EQ(dialogs.asked().front().helpTopic, 5400);

    // The work, with the file moved, and its summary.
    dialog.EditNewPath->setText(home + "Neu/");
    // Index 2 moves the file, yet the summary still counts it under "Dateien kopiert".
    dialog.ComboBoxFileOperation->setCurrentIndex(2);
    dialogs.clear();
    dialogs.queueButton(Dialogs::Yes);
    EXPECT_TRUE(dialog.BtnExecuteClick());
    EXPECT_EQ(dialogs.messages().back(),
        "Änderung der Verzeichnisse abgeschlossen. 1 Dokumenteinträge durchlaufen, davon wurden:\r1 Datensätze "
        "geändert und\r1 Dateien kopiert.\r0 Dateien konnten nicht kopiert werden.");
    EXPECT_TRUE(QFileInfo::exists(home + "Neu/a.txt"));
    // After the run the counter label is hidden but keeps its last text, and the bar stays at 1,
    // the single record walked.
    EXPECT_TRUE(dialog.LabelRecNo->isHidden());
    EXPECT_EQ(dialog.LabelRecNo->text(), "1 von 1");
    EXPECT_EQ(dialog.ProgressBar->value(), 1);
    EXPECT_TRUE(dialog.EditOldPath->isEnabled());
    EXPECT_TRUE(dialog.BtnClose->isEnabled());
    // Reruns the selection so AdoQueryDoc reads the record as it is now stored, with FILENAME
    // under Neu/.
    a->query->RunSelect({});
    EXPECT_EQ(a->dm->AdoQueryDoc.text("FILENAME"), home + "Neu/a.txt");

    // A second dialog is filled with sample paths only for the screenshot; it is never started.
    TFormChangeDocPath fresh(*a->maintenance, *a->dm, nullptr);
    fresh.show();
    fresh.EditOldPath->setText("/home/anna/Dokumente/Kunden/");
    fresh.EditNewPath->setText("/srv/archiv/Kunden/");
    fresh.ComboBoxFileOperation->setCurrentIndex(1);
    screenshot(fresh, "change-doc-path.png");
}
