#include "mainwindow/ChangesCommands.h"
#include "TestEnvironment.h"
#include "TwoDocumentWindow.h"
#include "archive/DataMod.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"

namespace {
using ChangesCommandsTest = TwoDocumentWindow;

// Another program working on the archive (a second window, doxarel-cli).
void addDocumentElsewhere(const QString& archive, int key)
{
    SqlConnection other;
    other.open(archive);
    other.execute(QString("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME, PROJECT) VALUES (%1, '.txt', 'Von nebenan %1', "
                          "'Nachbarn')")
                      .arg(key));
}
} // namespace

// A document another program adds shows in the grid by itself within a second or so, with the
// current document kept current; while the user edits a record nothing is read again, and the
// change shows once the edit is done.
TEST_F(ChangesCommandsTest, ChangesOfOthersShowByThemselvesOnceTheWindowIsIdle)
{
    ASSERT_TRUE(window->selectDocument(2));
    addDocumentElsewhere(archive, 3);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return window->model().recordCount() == 3; }, 3000));
    EXPECT_EQ(core->dm().AdoQueryDoc.integer("DOCID"), 2) << "the current document stays current";

    SqlRecordSet& documents = core->dm().AdoQueryDoc;
    documents.edit();
    documents.setText("NAME", "Brief 2, geändert");
    addDocumentElsewhere(archive, 4);
    TestEnv::waitUntil([] { return false; }, 1200);
    EXPECT_EQ(window->model().recordCount(), 3) << "not while a record is edited";
    EXPECT_TRUE(documents.isEditing()) << "the edit is the user's";
    documents.post();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return window->model().recordCount() == 4; }, 3000));
    EXPECT_EQ(core->dm().AdoQueryDoc.integer("DOCID"), 2);
    EXPECT_EQ(core->dm().AdoQueryDoc.text("NAME"), "Brief 2, geändert");
}
