/*
 * Tests how a note's RTF text is bound to the current document and written to the archive.
 * TNoteBinding is bound over the document record set. Store writes the text to a DOCBLOBS row, or
 * to the document record when DOCUMENT has its own RTFTEXT column, and the words go into the
 * full-text index. Further tests cover a store that fails inside the database, export to a file
 * whose extension picks the format, the save dialog's proposed name, and turning a text or RTF
 * file into note text.
 */
#include "noteeditor/NoteBinding.h"
#include "NoteFixture.h"
#include "noteeditor/NoteFiles.h"
#include "noteeditor/NoteRtf.h"
#include "platform/Errors.h"

#include <QFile>

TEST_F(NoteFixture, ANoteIsStoredOnlyWhenThereIsTextAndItsWordsAreIndexed)
{
    // addNote leaves the new document current, so Bind picks it up.
    const qint64 key = addNote(QStringLiteral("Strom"));
    TNoteBinding binding(dm(), documents(), dm().AdoQueryBlobs);
    binding.Bind();
    EXPECT_EQ(binding.DocId(), key);
    EXPECT_EQ(binding.DocumentName(), QStringLiteral("Strom"));
    EXPECT_FALSE(binding.HasStoredText());
    EXPECT_FALSE(binding.InDocumentRecord());

    // Nothing to store: no row.
    binding.Store(QString());
    // An empty string writes no DOCBLOBS row at all.
    EXPECT_EQ(blobRows(key), 0);

    const QString rtf = NoteRtf::write(NoteDocument::fromPlainText(QStringLiteral("Zählerstand 4711")));
    binding.Store(rtf);
    // The stored value is the RTF unchanged.
    EXPECT_EQ(storedText(key), rtf);
    EXPECT_TRUE(indexed(key, QStringLiteral("Zählerstand")));
    // The document name is indexed along with the note's own words.
    EXPECT_TRUE(indexed(key, QStringLiteral("Strom")));
    // After Store the blob record set is back in browse state and the note is not flagged as
    // changed.
    EXPECT_EQ(dm().AdoQueryBlobs.state(), SqlRecordSet::State::Browse);
    EXPECT_FALSE(dm().Records().NoteTextChanged);

    // A changed text replaces the old words.
    binding.Store(NoteRtf::write(NoteDocument::fromPlainText(QStringLiteral("Wasseruhr"))));
    // The second Store updates the same row instead of adding one, and the old word leaves the
    // index.
    EXPECT_EQ(blobRows(key), 1);
    EXPECT_TRUE(indexed(key, QStringLiteral("Wasseruhr")));
    EXPECT_FALSE(indexed(key, QStringLiteral("Zählerstand")));
    EXPECT_EQ(NoteFiles::NotePlainText(dm(), key), QStringLiteral("Wasseruhr"));
}

TEST_F(NoteFixture, ANoteInTheDocumentRecordItselfIsWrittenThroughTheRecordRules)
{
    // Added before the note is created and selected, so the document record set carries the column
    // and the binding writes into the record instead of DOCBLOBS.
    dm().AdoConnectDoc.execute(QStringLiteral("ALTER TABLE DOCUMENT ADD COLUMN RTFTEXT LONGTEXT"));
    const qint64 key = addNote(QStringLiteral("Heizung"));
    TNoteBinding binding(dm(), documents(), dm().AdoQueryBlobs);
    binding.Bind();
    EXPECT_TRUE(binding.InDocumentRecord());
    binding.Store(NoteRtf::write(NoteDocument::fromPlainText(QStringLiteral("Ölstand"))));
    // The document record set ends in browse state, and no blob row exists.
    EXPECT_EQ(documents().state(), SqlRecordSet::State::Browse);
    EXPECT_EQ(blobRows(key), 0);
    EXPECT_EQ(NoteFiles::NotePlainText(dm(), key), QStringLiteral("Ölstand"));
    EXPECT_TRUE(indexed(key, QStringLiteral("Ölstand")));
}

TEST_F(NoteFixture, AFailedStoreLeavesTheArchiveAndTheRecordSetsAsTheyWere)
{
    const qint64 key = addNote(QStringLiteral("Strom"));
    // The trigger aborts every insert into DOCBLOBS with a message, so Store fails inside the
    // database.
    dm().AdoConnectDoc.executeNative(
        "CREATE TRIGGER gesperrt BEFORE INSERT ON DOCBLOBS BEGIN SELECT RAISE(ABORT, 'Archiv gesperrt'); END");
    TNoteBinding binding(dm(), documents(), dm().AdoQueryBlobs);
    binding.Bind();
    try {
        binding.Store(NoteRtf::write(NoteDocument::fromPlainText(QStringLiteral("Text"))));
        FAIL() << "the store should fail";
    } catch (const DbError& error) {
        // The trigger's message reaches the DbError.
        EXPECT_TRUE(error.message().contains(QStringLiteral("Archiv gesperrt"))) << error.message().toStdString();
    }
    // After the failure there is still no row, neither record set is left editing, and the changed
    // flag is false.
    EXPECT_EQ(blobRows(key), 0);
    EXPECT_FALSE(dm().AdoQueryBlobs.isEditing());
    EXPECT_FALSE(documents().isEditing());
    EXPECT_FALSE(dm().Records().NoteTextChanged);
}

TEST_F(NoteFixture, ExportWritesPlainTextOrRtfByTheFileNameAndKeepsForeignRtf)
{
    const qint64 ours = addNote(QStringLiteral("Eigene"));
    const qint64 foreign = addNote(QStringLiteral("Fremde"));
    NoteDocument document = NoteDocument::fromPlainText(QStringLiteral("Zeile 1\nZeile 2"));
    // Bold on the first run makes the written RTF differ from RTF for plain text.
    document.paragraphs[0].runs[0].format.bold = true;
    const QString rtf = NoteRtf::write(document);
    dm().AdoConnectDoc.execute(QStringLiteral("INSERT INTO DOCBLOBS (DOCID, RTFTEXT) VALUES (?, ?)"), {ours, rtf});
    const QString windows
        = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Gr\\'fc\\'dfe\\par}");
    // A note whose RTF was not written by NoteRtf: a .txt export gives its plain text, and a .rtf
    // export keeps it byte for byte.
    dm().AdoConnectDoc.execute(
        QStringLiteral("INSERT INTO DOCBLOBS (DOCID, RTFTEXT) VALUES (?, ?)"), {foreign, windows});
    const qint64 empty = addNote(QStringLiteral("Leer"));

    const QString folder = TestEnv::makeFolder(QStringLiteral("export"));
    // The extension decides the format whatever its case, so .RTF works like .rtf. A note with no
    // blob row exports as an empty text file.
    const struct
    {
        qint64 key;
        const char* file;
        QByteArray contents;
    } cases[] = {
        {ours, "eigene.txt", "Zeile 1\nZeile 2"},
        {ours, "eigene.RTF", rtf.toUtf8()},
        {foreign, "fremde.txt", "Grüße"},
        {foreign, "fremde.rtf", windows.toUtf8()},
        {empty, "leer.txt", ""},
    };
    for (const auto& c : cases) {
        NoteFiles::ExportNote(dm(), c.key, folder + QLatin1String(c.file));
        EXPECT_EQ(TestEnv::readFile(folder + QLatin1String(c.file)), c.contents) << c.file;
    }
    // A note without RTF becomes RTF in an RTF file.
    NoteFiles::ExportNote(dm(), empty, folder + QStringLiteral("leer.rtf"));
    // For an RTF target, a note without stored RTF is written as RTF that NoteRtf::read accepts.
    EXPECT_TRUE(NoteRtf::read(QString::fromUtf8(TestEnv::readFile(folder + QStringLiteral("leer.rtf")))));

    // An unknown key throws IoError and leaves no file behind.
    EXPECT_THROW(NoteFiles::ExportNote(dm(), 999, folder + QStringLiteral("fehlt.txt")), IoError);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("fehlt.txt")));
    // A path below a plain file cannot be written, which throws IoError as well.
    const QString notAFolder = TestEnv::writeFile(QStringLiteral("datei"), "x");
    EXPECT_THROW(NoteFiles::ExportNote(dm(), ours, notAFolder + QStringLiteral("/x.txt")), IoError);
}

TEST_F(NoteFixture, TheExportDialogOffersTextAndRtfNamedAfterTheDocument)
{
    const QString rtf = NoteRtf::write(NoteDocument::fromPlainText(QStringLiteral("Inhalt")));
    // With no answer queued the save dialog counts as cancelled and false is returned. The preset
    // name drops ':' and '/', so "Brief: an A/B" becomes "Brief an AB".
    EXPECT_FALSE(NoteFiles::ExportNoteAs(dm(), QStringLiteral("Brief: an A/B"), rtf)) << "cancelled";
    ASSERT_EQ(dialogs.asked().size(), 1);
    const ScriptedDialogs::Asked& asked = dialogs.asked().front();
    EXPECT_EQ(asked.what, QStringLiteral("save"));
    EXPECT_TRUE(asked.preset.endsWith(QStringLiteral("/Brief an AB"))) << asked.preset.toStdString();

    const QString target = TestEnv::home() + QStringLiteral("brief.rtf");
    // With a path queued, the dialog returns it, the RTF is written there unchanged and the path
    // is returned.
    dialogs.queueText(target);
    EXPECT_EQ(NoteFiles::ExportNoteAs(dm(), QStringLiteral("Brief"), rtf), target);
    EXPECT_EQ(TestEnv::readFile(target), rtf.toUtf8());
}

TEST_F(NoteFixture, AFileBecomesANoteWhenItIsTextOrRtf)
{
    // A text file with non-ASCII bytes and a CRLF line end becomes note RTF whose plain text is
    // the expected string, with a single newline.
    const QString text = TestEnv::writeFile(QStringLiteral("a.txt"),
        "Gr\xfc\xdf"
        "e\r\nZeile");
    const QString note = NoteFiles::NoteTextFromFile(text, 1024);
    ASSERT_TRUE(NoteRtf::read(note));
    EXPECT_EQ(NoteRtf::plainText(note), QStringLiteral("Grüße\nZeile"));

    const QString rtf = TestEnv::writeFile(QStringLiteral("b.rtf"), "{\\rtf1 Fremd}");
    // A file that already holds RTF comes back as it is.
    EXPECT_EQ(NoteFiles::NoteTextFromFile(rtf, 1024), QStringLiteral("{\\rtf1 Fremd}"));

    // Bytes that are not text, a limit smaller than the file (4 against its 12 bytes) and a
    // missing file each throw IoError.
    const QString binary = TestEnv::writeFile(QStringLiteral("c.bin"), QByteArray("PK\x03\x04\0\0", 6));
    EXPECT_THROW(NoteFiles::NoteTextFromFile(binary, 1024), IoError);
    EXPECT_THROW(NoteFiles::NoteTextFromFile(text, 4), IoError) << "too large";
    EXPECT_THROW(NoteFiles::NoteTextFromFile(TestEnv::home() + QStringLiteral("fehlt.txt"), 1024), IoError);
}
