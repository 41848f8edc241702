/*
 * Tests TDocumentDeletion, which deletes archive records and, when asked, moves their files to the
 * trash through a Shell. The fixture creates and opens a fresh archive with a DocumentQuery hooked
 * into its records, and inserts rows with chosen keys. It also swaps in a shell whose trash
 * refuses named files and scripted dialogs that answer the confirmations. The tests check which
 * records and files go, the lists in the result, the progress callbacks and the report text,
 * including a cancellation after some files were already trashed.
 */
#include "TestEnvironment.h"

#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "documents/DocumentDeletion.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/db/SqlConnection.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {
// The trash refuses the files named in failing.
struct TrashShell : RecordingShell
{
    QStringList failing;
    // The call is recorded before the answer, so trashed() also lists refused files; refusal is
    // judged only by the first file of a call.
    bool moveToTrash(const QStringList& files) override
    {
        RecordingShell::moveToTrash(files);
        return !failing.contains(files.value(0));
    }
    // The arguments of each MoveToTrash call, in call order.
    QStringList trashed() const
    {
        QStringList files;
        for (const Call& call : calls())
            if (call.operation == Operation::MoveToTrash)
                files << call.arguments;
        return files;
    }
};

class DocumentDeletionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The data module gets the scripted dialogs, so any question it asks is answered from the
        // queue instead of a real window.
        dm = std::make_unique<TDModul>(
            TDModul::Environment{TestEnv::programFolder(), TestEnv::home() + "common/", "anna", "PC1", &dialogs});
        const QString archive = TestEnv::home() + "Archiv.dva";
        ArchiveSchema(*dm).CreateArchive(archive);
        dm->CurrentArchive.setPath(archive);
        dm->OpenArchive();
        query = std::make_unique<DocumentQuery>(*dm);
        // TearDown unhooks the query again before the fixture's members are destroyed.
        dm->Records().setQueryRunner(query.get());
    }
    void TearDown() override { dm->Records().setQueryRunner(nullptr); }

    // Inserts the row directly with the given DOCID, so each test picks its keys.
    void add(qint64 key, const QString& name, const QString& type, const QString& fileName)
    {
        dm->AdoConnectDoc.execute(
            "INSERT INTO DOCUMENT (DOCID, NAME, APPLNAME, FILENAME) VALUES (?, ?, ?, ?)", {key, name, type, fileName});
    }
    static QString file(const QString& name) { return TestEnv::writeFile(name, "x"); }
    void showAll() { ASSERT_TRUE(query->RunSelect({})); }
    // The keys still present in DOCUMENT, in ascending order.
    QList<qint64> remainingKeys()
    {
        QList<qint64> keys;
        auto statement = dm->AdoConnectDoc.prepare("SELECT DOCID FROM DOCUMENT ORDER BY DOCID");
        while (statement->step())
            keys << statement->value(0).toLongLong();
        return keys;
    }

    ScriptedDialogs dialogs;
    TrashShell shell;
    std::unique_ptr<TDModul> dm;
    std::unique_ptr<DocumentQuery> query;
};
} // namespace

TEST_F(DocumentDeletionTest, RecordsAndFilesGoTogether)
{
    const QString rechnung = file("Rechnung.txt");
    const QString kaputt = file("Kaputt.txt");
    const QString angebot = file("Angebot.txt");
    const QString doppelt = file("Doppelt.txt");
    add(1, "Rechnung", ".txt", rechnung);
    add(2, "Kaputt", ".txt", kaputt);
    add(3, "Angebot", ".txt", angebot);
    add(4, "Angebot (Kopie)", ".txt", angebot); // not deleted: it keeps the file
    add(5, "Notiz", "vxtext", "(internes Dokument)");
    add(6, "Startseite", "url", "https://www.dravonel-lumaris.de/");
    add(7, "Doppelt", ".txt", doppelt);
    add(8, "Doppelt 2", ".txt", doppelt);
    // This path names a file that is never written.
    add(9, "Ohne Datei", ".txt", TestEnv::home() + "fehlt.txt");
    // The trash refuses "Kaputt.txt", so its record must survive.
    shell.failing = {kaputt};
    showAll();

    QStringList shownFiles;
    int steps = 0;
    bool recordsStarted = false;
    TDocumentDeletion::Progress progress;
    progress.file = [&](const QString& file) { shownFiles << file; };
    progress.step = [&] {
        ++steps;
        return true;
    };
    progress.recordsStarting = [&] { recordsStarted = true; };
    // The keys are requested out of order and 4 is left out. In these tests the first flag turns
    // trashing on and the second makes Run ask before each file.
    const auto result = TDocumentDeletion(*dm, shell, dialogs).Run({7, 1, 2, 3, 5, 6, 8, 9}, {true, false}, progress);

    EXPECT_FALSE(result.cancelled);
    // Seven of the eight requested keys go; key 2 stays because its file could not be trashed.
    EXPECT_EQ(result.deleted, 7);
    EXPECT_EQ(result.kept, QList<qint64>({2}));
    EXPECT_EQ(remainingKeys(), QList<qint64>({2, 4}));
    // Each file once, in the order of the keys; notes, web addresses and missing files have none.
    EXPECT_EQ(shell.trashed(), QStringList({doppelt, rechnung, kaputt}));
    EXPECT_EQ(result.trashed, QStringList({doppelt, rechnung}));
    EXPECT_EQ(result.failed, QStringList({kaputt}));
    // The file of key 3 is not trashed because key 4 still uses it; the result names that other
    // key.
    ASSERT_EQ(result.shared.size(), 1);
    EXPECT_EQ(result.shared[0].file, angebot);
    EXPECT_EQ(result.shared[0].otherKey, 4);
    // The file callback sees each file looked at: the three trashed, then "Angebot.txt" for key 3
    // and "Doppelt.txt" again for key 8; the note, the web address and the missing file never
    // appear.
    EXPECT_EQ(shownFiles, QStringList({doppelt, rechnung, kaputt, angebot, doppelt}));
    // Eight steps match the requested keys and seven the deleted records.
    EXPECT_EQ(steps, 8 + 7);
    EXPECT_TRUE(recordsStarted);
    EXPECT_EQ(result.Report(),
        "Diese Dateien konnten nicht in den Papierkorb verschoben werden; ihre Datensätze bleiben im Archiv:\n\""
            + kaputt + "\"\n\nDiese Dateien bleiben erhalten, weil andere Datensätze sie noch verwenden:\n\"" + angebot
            + "\" (Schlüsselnummer 4)");
    EXPECT_TRUE(dialogs.asked().isEmpty()) << "the window names what stayed";
}

TEST_F(DocumentDeletionTest, WithoutFilesOnlyTheRecordsGo)
{
    const QString rechnung = file("Rechnung.txt");
    add(1, "Rechnung", ".txt", rechnung);
    add(2, "Brief", ".txt", file("Brief.txt"));
    showAll();
    // Key 12 does not exist, so it is not counted as deleted and only shows up in the report; with
    // both flags false the shell is never called.
    const auto result = TDocumentDeletion(*dm, shell, dialogs).Run({1, 12}, {false, false});
    EXPECT_EQ(result.deleted, 1);
    EXPECT_EQ(remainingKeys(), QList<qint64>({2}));
    EXPECT_TRUE(shell.calls().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(rechnung));
    EXPECT_EQ(result.Report(), "Der Datensatz mit Schlüsselnummer 12 wurde nicht gefunden.");
}

TEST_F(DocumentDeletionTest, CancelledWhileTheFilesGoNoRecordIsDeleted)
{
    const QString rechnung = file("Rechnung.txt");
    add(1, "Rechnung", ".txt", rechnung);
    add(2, "Brief", ".txt", file("Brief.txt"));
    showAll();
    TDocumentDeletion::Progress progress;
    progress.step = [] { return false; }; // cancelled after the first file
    bool recordsStarted = false;
    progress.recordsStarting = [&] { recordsStarted = true; };
    // The first step returns false, so Run stops after the first file: no record is deleted, both
    // are kept, and the already-trashed file is named in the report.
    const auto result = TDocumentDeletion(*dm, shell, dialogs).Run({1, 2}, {true, false}, progress);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(recordsStarted);
    EXPECT_EQ(result.deleted, 0);
    EXPECT_EQ(result.kept, QList<qint64>({1, 2}));
    EXPECT_EQ(remainingKeys(), QList<qint64>({1, 2}));
    EXPECT_EQ(shell.trashed(), QStringList({rechnung}));
    EXPECT_EQ(result.Report(),
        "Das Löschen wurde abgebrochen; es wurde kein Datensatz gelöscht.\nDiese Dateien liegen schon im Papierkorb, "
        "ihre Datensätze bleiben im Archiv:\n\""
            + rechnung + "\"");
}

TEST_F(DocumentDeletionTest, AFileKeptOnRequestKeepsItsRecord)
{
    const QString rechnung = file("Rechnung.txt");
    const QString brief = file("Brief.txt");
    add(1, "Rechnung", ".txt", rechnung);
    add(2, "Brief", ".txt", brief);
    showAll();
    // The answers are used in order: No for the first file, Yes for the second.
    dialogs.queueButton(Dialogs::No);
    dialogs.queueButton(Dialogs::Yes);
    const auto result = TDocumentDeletion(*dm, shell, dialogs).Run({1, 2}, {true, true});
    EXPECT_EQ(dialogs.messages(),
        QStringList({"Möchten Sie \"" + rechnung + "\" wirklich in den Papierkorb verschieben?",
            "Möchten Sie \"" + brief + "\" wirklich in den Papierkorb verschieben?"}));
    EXPECT_EQ(shell.trashed(), QStringList({brief}));
    // Record 1 stays because its file was kept on request, while record 2 and its file go.
    EXPECT_EQ(remainingKeys(), QList<qint64>({1}));
    EXPECT_EQ(result.Report(), "") << "the user chose to keep it";
}
