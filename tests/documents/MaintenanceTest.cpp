/*
 * Exercises the archive maintenance operations on archives created in the test home folder:
 * exporting and importing records as XML or binary exchange files, creating test and sample
 * documents, the maintenance run (counter repair, compaction, full-text refresh), changing the
 * folders that document records point to, and the link check. Each test builds its archive through
 * the fixture and drives TArchiveMaintenance. It then observes the results through the recorded
 * dialogs, a RecordingProgress, the RecordingViews window notifications, the error log and the
 * DOCUMENT table. Dialog answers are queued before the call that asks, so the order of queueButton
 * calls must match the order of the questions.
 */
#include "DocumentsFixture.h"
#include "MaintenanceFixture.h"

#include "archive/ArchiveCompaction.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "documents/ApplicationList.h"
#include "documents/ExchangeFiles.h"
#include "documents/Macros.h"
#include "documents/Maintenance.h"
#include "platform/Dialogs.h"
#include "platform/FileOperations.h"
#include "platform/Shell.h"
#include "platform/db/DateSerial.h"
#include "platform/db/SqlConnection.h"
#include "settings/ProgramSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {
using namespace MaintenanceTesting;

// Helpers shared by the tests: an archive with pages freed by deletions, the error log text, a
// key-free snapshot of the current result, and writers for XML rowset exchange files.
class MaintenanceTest : public ArchiveTest
{
protected:
    // An archive of 30 documents with long notes, 25 of them deleted again.
    std::unique_ptr<Archive> archiveWithFreePages(const QString& name)
    {
        auto a = archive(name);
        // Each 20000-character note spreads the 30 records over many pages, so deleting 25 of them
        // leaves free space that compaction can reclaim; the compaction test expects the file to
        // shrink below a third of its backup.
        const QString notes(20000, 'x');
        for (int i = 1; i <= 30; ++i)
            a->dm->Records().AddDocumentToTable(
                {{"APPLNAME", "url"}, {"NAME", QString("Web %1").arg(i)}, {"NOTES", notes}});
        // Keeps DOCID 1 to 5, which the compaction tests count as the five surviving documents.
        a->execute("DELETE FROM DOCUMENT WHERE DOCID > 5");
        return a;
    }
    // The maintenance run and path changes write their start and result lines to this log in the
    // test home.
    static QString logText() { return QString::fromUtf8(TestEnv::readFile(TestEnv::home() + "common/Error.log")); }
    // The records of the current result without their keys, one map per record.
    static QList<QMap<QString, QVariant>> contents(Archive& a)
    {
        QList<QMap<QString, QVariant>> rows;
        // Ordering by NAME lines up the snapshots of two archives row by row, since an import
        // gives the records different keys.
        a.query->RunSelect({}, "ORDER BY NAME");
        SqlRecordSet& r = a.dm->AdoQueryDoc;
        for (r.first(); !r.eof(); r.next()) {
            QMap<QString, QVariant> row;
            // DOCID and DOCNO are left out because an import assigns new keys; every other column,
            // added ones included, takes part in the comparison.
            for (int i = 0; i < int(r.fields().size()); ++i)
                if (r.fields()[std::size_t(i)].name != "DOCID" && r.fields()[std::size_t(i)].name != "DOCNO")
                    row.insert(r.fields()[std::size_t(i)].name, r.value(i));
            rows << row;
        }
        return rows;
    }
    static QString xmlFile(const QString& name, const QString& schema, const QString& rows)
    {
        // Wraps the attribute declarations and z:row elements in the rowset frame the importer
        // reads; an empty rows string gives a file with a schema but no records.
        return TestEnv::writeFile(name,
            ("<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' "
             "xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882' xmlns:rs='urn:schemas-microsoft-com:rowset' "
             "xmlns:z='#RowsetSchema'><s:Schema id='RowsetSchema'><s:ElementType name='row' content='eltOnly'>"
                + schema + "</s:ElementType></s:Schema><rs:data>" + rows + "</rs:data></xml>")
                .toUtf8());
    }
    static QString textColumn(const QString& name, int width = 50)
    {
        // The declared width defaults to 50; the import test relies on a wider declaration to let
        // a value through the file's schema that the archive column then refuses.
        return QString("<s:AttributeType name='%1'><s:datatype dt:type='string' dt:maxLength='%2'/></s:AttributeType>")
            .arg(name)
            .arg(width);
    }
};

// Carries two records with added FLOAT, INTEGER and IMAGE columns, a long marked-up text, an
// address with ampersands, a date and a two-line name through both exchange forms into a second
// archive, then compares every column.
TEST_F(MaintenanceTest, ExportedRecordsComeBackFieldByFieldInBothForms)
{
    auto source = archive("Quelle.dva");
    source->execute("ALTER TABLE DOCUMENT ADD COLUMN BETRAG FLOAT");
    source->execute("ALTER TABLE DOCUMENT ADD COLUMN ANZAHL INTEGER");
    source->execute("ALTER TABLE DOCUMENT ADD COLUMN BILD IMAGE");
    // 4000 repeats of a phrase with umlauts and the XML special characters, so both forms must
    // escape them and carry a very long value.
    const QString longText = QString("Langer Text mit Umlauten äöü und Zeichen <>&\"' ").repeated(4000);
    DocumentRecords& rules = source->dm->Records();
    rules.AddDocumentToTable({{"APPLNAME", "url"}, {"NAME", "Heimseite"}, {"FILENAME", "https://example.org/?a=1&b=2"},
        {"NOTES", longText}, {"BETRAG", "12,5"}, {"ANZAHL", "-7"}, {"CREATEDATE", "17.05.2004 09:30:00"}});
    rules.AddDocumentToTable({{"APPLNAME", "vxtext"}, {"NAME", "Notiz\nzweizeilig"}, {"FAVORITE", "T"}});
    // The IMAGE column is filled through SQL; its three bytes include a zero byte, which the
    // exchange forms must carry unchanged.
    source->execute("UPDATE DOCUMENT SET BILD = X'00FF10' WHERE NAME = 'Heimseite'");
    ASSERT_EQ(source->count(), 2);
    // Taken before exporting, so the imported rows are compared with what the source archive
    // itself stored.
    const auto expected = contents(*source);

    for (const bool asXml : {true, false}) {
        const QString file = TestEnv::home() + (asXml ? "export.xml" : "export.bin");
        // The export writes the current result of the document query, so all records are selected
        // first.
        source->query->RunSelect({});
        source->maintenance->ExportRecords(file, asXml);
        // The backup keeps the file's stem and puts a tilde in front of the extension, as the
        // check below expects.
        source->maintenance->ExportRecords(file, asXml); // the second keeps the first as backup
        EXPECT_TRUE(QFileInfo::exists(TestEnv::home() + (asXml ? "export.~xml" : "export.~bin")));

        // The target gets the same extra columns; without them the file's columns would be
        // unknown, which the bad-file test shows is refused.
        auto target = archive(asXml ? "ZielXml.dva" : "ZielBin.dva");
        target->execute("ALTER TABLE DOCUMENT ADD COLUMN BETRAG FLOAT");
        target->execute("ALTER TABLE DOCUMENT ADD COLUMN ANZAHL INTEGER");
        target->execute("ALTER TABLE DOCUMENT ADD COLUMN BILD IMAGE");
        // This record takes DOCID 1, so the imported records must receive the fresh keys 2 and 3
        // rather than the ones they had in the source.
        target->dm->Records().AddDocumentToTable({{"APPLNAME", "url"}, {"NAME", "schon da"}});
        dialogs.clear();
        const QList<qint64> keys = target->maintenance->ImportRecords(file);
        EXPECT_EQ(keys, (QList<qint64>{2, 3})) << asXml;
        EXPECT_FALSE(target->maintenance->Failed);
        // The import asks exactly once, naming the record count and the file, before writing
        // anything.
        EXPECT_EQ(dialogs.messages(),
            QStringList{QString("Möchten Sie jetzt die 2 Datensätze aus \"%1\" importieren?").arg(file)});
        // Removing the record that was already there lets the target snapshot line up with the
        // source snapshot row by row.
        target->execute("DELETE FROM DOCUMENT WHERE NAME = 'schon da'");
        const auto imported = contents(*target);
        ASSERT_EQ(imported.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            for (auto it = expected[i].begin(); it != expected[i].end(); ++it) {
                // Only the columns of the source snapshot are checked, so a column present in the
                // target alone is not compared.
                const QVariant value = imported[i].value(it.key());
                // The XML form keeps dates to the second, as the rowset files do.
                if (asXml && it.key().endsWith("DATE") && !value.isNull())
                    EXPECT_EQ(DateSerial::toIso(value.toDouble()), DateSerial::toIso(it.value().toDouble()));
                else
                    EXPECT_EQ(value, it.value()) << it.key().toStdString() << " xml " << asXml;
            }
    }
}

// Offers the importer files that are malformed, declare entities, nest too deeply, mistype a
// value, name an unknown column, are cut short, carry one wrong byte or are no file at all; each
// must fail with one read error and leave the single record alone.
TEST_F(MaintenanceTest, BadExchangeFilesAreRefusedWithNothingImported)
{
    auto a = archive("Archiv.dva");
    a->dm->Records().AddDocumentToTable({{"APPLNAME", "url"}, {"NAME", "Eintrag"}});
    const QString valid = TestEnv::home() + "gut.bin";
    // A genuine one-record binary export is the raw material for the truncated and corrupted
    // variants below.
    a->maintenance->ExportRecords(valid, false);
    const QByteArray binary = TestEnv::readFile(valid);

    // 100000 nested opening elements; the reader must refuse this with a message like every other
    // bad file.
    QString deep = "<xml>";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    QStringList files{
        TestEnv::writeFile("doctype.xml", "<?xml version='1.0'?><!DOCTYPE xml [<!ENTITY a 'x'>]><xml/>"),
        TestEnv::writeFile("laughs.xml",
            "<!DOCTYPE xml [<!ENTITY l0 'ha'><!ENTITY l1 '&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;'>"
            "<!ENTITY l2 '&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;'>]><xml>&l2;</xml>"),
        TestEnv::writeFile("extern.xml", "<!DOCTYPE xml SYSTEM 'file:///etc/passwd'><xml>&x;</xml>"),
        TestEnv::writeFile("undeclared.xml", "<xml>&x;</xml>"),
        TestEnv::writeFile("deep.xml", deep.toUtf8()),
        xmlFile("wrongtype.xml",
            "<s:AttributeType name='NAME'><s:datatype dt:type='string' dt:maxLength='50'/></s:AttributeType>"
            "<s:AttributeType name='ANZAHL'><s:datatype dt:type='int'/></s:AttributeType>",
            "<z:row NAME='eins' ANZAHL='1'/><z:row NAME='zwei' ANZAHL='zwei'/>"),
        xmlFile("unknowncolumn.xml", textColumn("NAME"), "<z:row NAME='eins' FOO='1'/>"),
        TestEnv::writeFile("broken.xml", "<xml><s:Schema"),
        TestEnv::writeFile("other.xml", "<html><body/></html>"),
        TestEnv::writeFile("empty.bin", ""),
        TestEnv::makeFolder("ordner"),
        TestEnv::home() + "fehlt.xml",
    };
    // Cuts the valid export after 5 and 20 bytes, at half its length and one byte short of the
    // end, so detection is checked early, midway and at the last byte.
    for (const qsizetype length : {qsizetype(5), qsizetype(20), binary.size() / 2, binary.size() - 1})
        files << TestEnv::writeFile(QString("truncated%1.bin").arg(length), binary.left(length));
    QByteArray badTag = binary;
    // Changes one byte just before the end while keeping the length, so the file is complete in
    // size but not in content.
    badTag[binary.size() - 2] = char(0x09);
    files << TestEnv::writeFile("badtag.bin", badTag);

    for (const QString& file : files) {
        dialogs.clear();
        EXPECT_TRUE(a->maintenance->ImportRecords(file).isEmpty()) << file.toStdString();
        EXPECT_TRUE(a->maintenance->Failed) << file.toStdString();
        ASSERT_EQ(dialogs.messages().size(), 1) << file.toStdString();
        // Only the start of the message, which names the file, is fixed; the reason after the
        // colon differs from file to file.
        EXPECT_TRUE(dialogs.messages().front().startsWith(
            QString("Die Importdatei \"%1\" kann nicht gelesen werden:").arg(file)))
            << dialogs.messages().front().toStdString();
        // Still one record: nothing read from a file before it was refused is kept.
        EXPECT_EQ(a->count(), 1) << file.toStdString();
    }
}

// Covers an empty rowset, declining the confirmation, a save that fails partway and cancelling
// through the progress.
TEST_F(MaintenanceTest, ImportAsksAndStopsAtTheFirstRecordItCannotSave)
{
    auto a = archive("Archiv.dva");
    const QString empty = xmlFile("leer.xml", textColumn("NAME"), "");
    a->maintenance->ImportRecords(empty);
    EXPECT_EQ(dialogs.messages(), QStringList{QString("Die Importdatei \"%1\" enthält keine Datensätze.").arg(empty)});
    // An empty file is reported but is not a failure, so Failed stays false.
    EXPECT_FALSE(a->maintenance->Failed);

    // The second row's 80-character NAME fits the declared width of 100 but, like the 60-character
    // edit in the maintenance test, is longer than the archive column allows, so its save fails
    // after the first row is written.
    const QString file = xmlFile("drei.xml", textColumn("APPLNAME", 20) + textColumn("NAME", 100),
        "<z:row APPLNAME='url' NAME='eins'/><z:row APPLNAME='url' NAME='" + QString(80, 'x')
            + "'/><z:row APPLNAME='url' NAME='drei'/>");
    dialogs.clear();
    // Answering No to the confirmation, whose help topic is checked below, writes nothing and
    // returns no keys.
    dialogs.queueButton(Dialogs::No);
    EXPECT_TRUE(a->maintenance->ImportRecords(file).isEmpty());
    EXPECT_EQ(dialogs.asked().back().helpTopic, 5001);
    EXPECT_EQ(a->count(), 0);

    dialogs.clear();
    RecordingProgress progress;
    a->maintenance->Progress = &progress;
    // Rows saved before the failing one stay in the archive and their keys are returned; the final
    // message says after how many records the import stopped.
    EXPECT_EQ(a->maintenance->ImportRecords(file), QList<qint64>{1});
    EXPECT_TRUE(a->maintenance->Failed);
    EXPECT_TRUE(dialogs.messages().back().endsWith("Der Import wurde nach 1 Datensätzen abgebrochen."))
        << dialogs.messages().back().toStdString();
    EXPECT_EQ(a->count(), 1);
    EXPECT_EQ(progress.title, "Daten importieren...");
    // The maximum is the number of rows in the file, three, and the first step reads 1 von 3.
    EXPECT_EQ(progress.maximum, 3);
    EXPECT_EQ(progress.texts.front(), "1 von 3");

    // With cancelAt set to 1, the import of two rows returns one key, so a cancel keeps what was
    // already saved.
    progress.cancelAt = 1;
    const QString two
        = xmlFile("zwei.xml", textColumn("APPLNAME", 20), "<z:row APPLNAME='url'/><z:row APPLNAME='url'/>");
    EXPECT_EQ(a->maintenance->ImportRecords(two).size(), 1);
}

// Values that look like macros must not act during an import: the file named for deletion stays,
// the counter file is never written and no shell call is made.
TEST_F(MaintenanceTest, MacrosInImportedRecordsDeleteAndRunNothing)
{
    auto a = archive("Archiv.dva");
    const QString victim = TestEnv::writeFile("wichtig.txt", "bleibt");
    const QString counter = TestEnv::home() + "zaehler.txt";
    const QString fileName = "{deletefile:" + victim + ",noconfirm}{readlnfile:" + counter + ",+1}";
    const QString name = "{execinputquery:Wer?}{vxapi:setautorun,1}";
    const QString file
        = xmlFile("makros.xml", textColumn("APPLNAME", 20) + textColumn("NAME") + textColumn("FILENAME", 254),
            QString("<z:row APPLNAME='.txt' NAME='%1' FILENAME='%2'/><z:row APPLNAME='url' NAME='x' "
                    "FILENAME='{self:doctable}/{chr:65}'/>")
                .arg(name, fileName));
    // The first record keeps NAME and FILENAME exactly as written, while the second record's
    // FILENAME is stored as DOCUMENT/A, so placeholders are expanded there and nothing else had an
    // effect.
    ASSERT_EQ(a->maintenance->ImportRecords(file).size(), 2);
    EXPECT_TRUE(QFileInfo::exists(victim));
    EXPECT_FALSE(QFileInfo::exists(counter));
    EXPECT_TRUE(a->shell.calls().isEmpty());
    a->query->RunSelect({}, "ORDER BY DOCID");
    EXPECT_EQ(a->dm->AdoQueryDoc.text("FILENAME"), fileName);
    EXPECT_EQ(a->dm->AdoQueryDoc.text("NAME"), name);
    a->dm->AdoQueryDoc.next();
    EXPECT_EQ(a->dm->AdoQueryDoc.text("FILENAME"), "DOCUMENT/A");
}

// Generates test documents that cycle through four document types and the project choice list, and
// checks the confirmation, the field values, the progress and a cancel.
TEST_F(MaintenanceTest, TestDocumentsRotateTypesAndProjects)
{
    auto a = archive("Archiv.dva");
    // With an added NUMBER column present, the generator fills it with Test1, Test2 and so on.
    a->execute("ALTER TABLE DOCUMENT ADD COLUMN NUMBER TEXT(20)");
    a->applications->Add(".txt", "Text", {}, {});
    DocumentRecords& rules = a->dm->Records();
    rules.ChoiceListNames << "PROJECT";
    // The list text holds Kunden twice, an empty line and a trailing newline, yet the projects
    // below cycle through three values only: Kunden, Kunden\Meier, Intern.
    rules.ChoiceLists << "Kunden\nKunden\\Meier\n\nIntern\n";
    a->query->RunSelect("WHERE DOCID = 99");

    // Cancel on the opening confirmation creates nothing; that confirmation names the count.
    dialogs.queueButton(Dialogs::Cancel);
    EXPECT_TRUE(a->maintenance->InsertTestDocuments(3).isEmpty());
    EXPECT_EQ(dialogs.messages(), QStringList{"Creating 3 test documents"});

    RecordingProgress progress;
    a->maintenance->Progress = &progress;
    EXPECT_EQ(a->maintenance->InsertTestDocuments(7).size(), 7);
    EXPECT_EQ(progress.title, "Test documents...");
    EXPECT_EQ(progress.texts.back(), "7 von 7");
    a->query->RunSelect({}, "ORDER BY DOCID");
    // Types repeat every four records and projects every three, so the fifth record is url again
    // while its project is Kunden\Meier, and the seventh is .txt with Kunden.
    const char* const types[] = {"url", "email", ".txt", "vxtext", "url", "email", ".txt"};
    const char* const projects[] = {"Kunden", "Kunden\\Meier", "Intern", "Kunden", "Kunden\\Meier", "Intern", "Kunden"};
    SqlRecordSet& r = a->dm->AdoQueryDoc;
    for (int i = 0; i < 7; ++i, r.next()) {
        ASSERT_FALSE(r.eof());
        EXPECT_EQ(r.text("APPLNAME"), types[i]) << i;
        EXPECT_EQ(r.text("PROJECT"), projects[i]) << i;
        EXPECT_EQ(r.text("NAME"), QString("CreateTestDocs-") + types[i]);
        EXPECT_EQ(r.text("NUMBER"), QString("Test%1").arg(i + 1));
        EXPECT_EQ(r.text("CATEGORY"), "Testdata (auto)");
        EXPECT_EQ(r.text("STATE"), "Test only");
        EXPECT_EQ(r.text("LASTREMARK"), "Dravonel Lumaris testdata");
        const QString type = types[i];
        if (type == "url") {
            // Web records get the fixed address from TestWebAddress; notes get the same
            // placeholder file name the other tests give vxtext records.
            EXPECT_EQ(r.text("FILENAME"), TArchiveMaintenance::TestWebAddress());
        }
        if (type == "vxtext") {
            EXPECT_EQ(r.text("FILENAME"), "(internes Dokument)");
        }
    }

    progress.cancelAt = 2;
    // Cancelling at the second of five steps keeps the two records already created.
    EXPECT_EQ(a->maintenance->InsertTestDocuments(5).size(), 2);
}

// InsertSampleDocuments reads Examples/Import.xml from the program folder, points file names into
// the program folder, leaves out rows whose file or type cannot be found, and keeps macros in the
// values from acting.
TEST_F(MaintenanceTest, SampleDocumentsFindTheirFilesAndTypes)
{
    auto a = archive("Archiv.dva");
    // Without the file it reports the full path as not found and inserts nothing.
    EXPECT_TRUE(a->maintenance->InsertSampleDocuments().isEmpty());
    EXPECT_EQ(dialogs.messages(),
        QStringList{QString("Die Datei \"%1\" wurde nicht gefunden.").arg(program + "Examples/Import.xml")});

    TestEnv::writeFile("program/HowTo/Anleitung.txt", "x");
    TestEnv::writeFile("program/Liesmich.txt", "x");
    const QString victim = TestEnv::writeFile("wichtig.txt", "bleibt");
    // Five rows: a Windows path ending in HowTo/Anleitung.txt, a file found only by its name in
    // the program folder, one found nowhere, one without a type, and a web address with a delete
    // macro in its remark.
    xmlFile("program/Examples/Import.xml",
        textColumn("APPLNAME", 20) + textColumn("NAME") + textColumn("FILENAME", 254) + textColumn("LASTREMARK", 150),
        "<z:row APPLNAME='.txt' NAME='in HowTo' FILENAME='C:\\Programme\\Dravonel\\HowTo\\Anleitung.txt'/>"
        "<z:row APPLNAME='.txt' NAME='im Programmordner' FILENAME='/weg/Liesmich.txt' LASTREMARK='{self:doctable}'/>"
        "<z:row APPLNAME='.txt' NAME='nirgends' FILENAME='/weg/fehlt.txt'/>"
        "<z:row APPLNAME='' NAME='ohne Typ' FILENAME='x'/>"
        "<z:row APPLNAME='url' NAME='Web' FILENAME='https://example.org/' LASTREMARK='{deletefile:"
            + victim + ",noconfirm}'/>");
    // Registers .txt so the file rows have a known document type.
    a->applications->Add(".txt", "Text", {}, {});
    dialogs.clear();
    // The row whose file is missing and the row without a type are left out without any message.
    EXPECT_EQ(a->maintenance->InsertSampleDocuments().size(), 3);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("\n").toStdString();
    EXPECT_TRUE(QFileInfo::exists(victim));
    a->query->RunSelect({}, "ORDER BY DOCID");
    SqlRecordSet& r = a->dm->AdoQueryDoc;
    // The HowTo subfolder is kept relative to the program folder, and USERNAME receives the sample
    // owner.
    EXPECT_EQ(r.text("FILENAME"), program + "HowTo/Anleitung.txt");
    EXPECT_EQ(r.text("USERNAME"), TArchiveMaintenance::SampleOwner());
    r.next();
    EXPECT_EQ(r.text("FILENAME"), program + "Liesmich.txt");
    // {self:doctable} is expanded to DOCUMENT, while the delete macro in the web row is stored as
    // written and its file stays.
    EXPECT_EQ(r.text("LASTREMARK"), "DOCUMENT");
    r.next();
    EXPECT_EQ(r.text("NAME"), "Web");
    EXPECT_EQ(r.text("LASTREMARK"), "{deletefile:" + victim + ",noconfirm}");
}

// Copies the shipped example files from the program source and requires six documents, one per
// expected type, with every file or e-mail record pointing to an existing file and the note
// holding its sample text.
TEST_F(MaintenanceTest, TheShippedSamplesAreComplete)
{
    QDir().mkpath(program + "Examples");
    for (const QFileInfo& file : QDir(TestEnv::programFolder() + "Examples").entryInfoList(QDir::Files))
        QFile::copy(file.filePath(), program + "Examples/" + file.fileName());
    auto a = archive("Archiv.dva");
    // The three file types are registered so their sample rows are accepted.
    for (const char* key : {".txt", ".html", ".pdf"})
        a->applications->Add(key, key, {}, {});
    EXPECT_EQ(a->maintenance->InsertSampleDocuments().size(), 6);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("\n").toStdString();
    a->query->RunSelect({}, "ORDER BY DOCID");
    QStringList types;
    for (SqlRecordSet& r = a->dm->AdoQueryDoc; !r.eof(); r.next()) {
        types << r.text("APPLNAME");
        const TDocTypeKind kind = KindOfKey(r.text("APPLNAME"));
        // Only file and e-mail kinds point to a file on disk; notes and web addresses are skipped.
        if (kind == dtkFile || kind == dtkEmail) {
            EXPECT_TRUE(QFileInfo(r.text("FILENAME")).isFile()) << r.text("FILENAME").toStdString();
        }
    }
    EXPECT_EQ(types, (QStringList{".txt", ".html", ".pdf", "email", "vxtext", "url"}));
    // The note holds its sample text.
    ASSERT_TRUE(a->query->RunSelect("WHERE APPLNAME = 'vxtext'"));
    // Finds where the note's text is kept for this DOCID; the test requires a true result before
    // reading the text through its records and field.
    const DocumentRecords::NoteText note = a->dm->Records().NoteField(a->dm->AdoQueryDoc.integer("DOCID"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note.records->text(note.field).contains("Telefonnummern"))
        << note.records->text(note.field).toStdString();
}
// --- maintenance, folders of the document files, links -------------------------------------

// The status lines of a maintenance run as they appear, each once.
QStringList statusLines(const RecordingProgress& progress)
{
    // Leaves out empty texts and repeats of the line before, so a step reported many times counts
    // once; a line coming back after a different one is kept again.
    QStringList lines;
    for (const QString& text : progress.texts)
        if (!text.isEmpty() && (lines.isEmpty() || lines.back() != text))
            lines << text;
    return lines;
}

// What the window is told around a maintenance run; all documents are shown by the query itself.
struct RecordingViews : MaintenanceViews
{
    explicit RecordingViews(Archive& archive)
        : a(archive)
    {
    }
    void showAllDocuments() override
    {
        calls << "showAllDocuments";
        // Runs an unfiltered select, as the window does when it shows all documents.
        a.query->RunSelect({});
    }
    void archiveClosing() override { calls << "archiveClosing"; }
    void archiveReopened() override
    {
        calls << QString("archiveReopened %1").arg(a.dm->AdoQueryDoc.isActive() ? "active" : "closed");
    }
    Archive& a;
    QStringList calls;
};

qint64 counter(Archive& a, const QString& name)
{
    // Reads the next key stored for the given counter name in IDENTNO.
    return a.dm->AdoConnectDoc.scalar("SELECT NEXTID FROM IDENTNO WHERE IDNAME = ?", {name}).toLongLong();
}

// After all counters are set back to 1, a run with default steps repairs them; a pending edit that
// cannot be saved blocks the run.
TEST_F(MaintenanceTest, MaintenanceRepairsTheCountersAndShowsItsSteps)
{
    auto a = archive("Archiv.dva");
    for (const char* name : {"eins", "zwei", "drei"})
        a->dm->Records().AddDocumentToTable({{"APPLNAME", "url"}, {"NAME", name}});
    a->dm->AdoConnectDoc.execute("UPDATE IDENTNO SET NEXTID = 1");
    RecordingProgress progress;
    EXPECT_TRUE(a->maintenance->RunMaintenance({}, &progress)); // the counters only, as the dialog starts
    // Three documents exist, so the repair raises DOCID to one past the highest key, 4, while
    // FTIWORDID stays at 1.
    EXPECT_EQ(counter(*a, "DOCID"), 4);
    EXPECT_EQ(counter(*a, "FTIWORDID"), 1);
    // The integrity step counts 10 progress units; with compression it is 30, and adding the index
    // refresh for five documents gives 35.
    EXPECT_EQ(progress.maximum, 10);
    EXPECT_EQ(progress.position, 10);
    EXPECT_EQ(statusLines(progress), (QStringList{"Daten-Integrität sicherstellen...", "Fertig"}));
    EXPECT_TRUE(logText().contains("Datenbankpflege gestartet"));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // A pending edit that cannot be saved: nothing runs.
    a->dm->AdoConnectDoc.execute("UPDATE IDENTNO SET NEXTID = 1");
    a->query->RunSelect({});
    a->dm->AdoQueryDoc.edit();
    // 60 characters are more than NAME holds, so saving the edit fails; the run must stop with one
    // message and leave DOCID at 1.
    a->dm->AdoQueryDoc.setText("NAME", QString(60, 'n'));
    EXPECT_FALSE(a->maintenance->RunMaintenance({}, &progress));
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(counter(*a, "DOCID"), 1);
    a->dm->AdoQueryDoc.cancel();
}

TEST_F(MaintenanceTest, MaintenanceCompactsAndTheDocumentQueryComesBack)
{
    auto a = archiveWithFreePages("Archiv.dva");
    const QString path = TestEnv::home() + "Archiv.dva";
    // A filtered result of three records; compaction must run the same statement again on the new
    // file.
    a->query->RunSelect("WHERE DOCID <= 3");
    RecordingViews views(*a);
    int refreshed = 0;
    // Counts the refreshed records instead of refreshing them; the loop stops as soon as step
    // returns false.
    a->maintenance->RefreshChangedDocuments = [&](SqlRecordSet& catalogue, const std::function<bool()>& step) {
        for (catalogue.first(); !catalogue.eof() && step(); catalogue.next())
            ++refreshed;
    };
    MaintenanceSteps steps;
    steps.compress = true;
    RecordingProgress progress;
    EXPECT_TRUE(a->maintenance->RunMaintenance(steps, &progress, &views));
    // Compaction closes the archive and opens it again; the document query is already active when
    // archiveReopened is called.
    EXPECT_EQ(views.calls, (QStringList{"archiveClosing", "archiveReopened active"}));
    EXPECT_EQ(
        statusLines(progress), (QStringList{"Daten-Integrität sicherstellen...", "Archiv komprimieren...", "Fertig"}));
    EXPECT_EQ(progress.maximum, 30);
    EXPECT_EQ(progress.position, 30);
    // The compacted file must be less than a third of the .~bak copy kept from before; only a
    // successful compaction leaves that copy.
    EXPECT_LT(QFileInfo(path).size(), QFileInfo(TestEnv::home() + "Archiv.~bak").size() / 3);
    // The same statement again, on the compacted archive.
    EXPECT_TRUE(a->dm->isArchiveOpen());
    EXPECT_EQ(a->dm->AdoQueryDoc.recordCount(), 3);
    // Five is the whole table, apart from the filter of the reopened query.
    EXPECT_EQ(a->count(), 5);
    // Without ftiUpdate the refresh is never called.
    EXPECT_EQ(refreshed, 0);

    // All three steps: all documents are shown before the index of changed files is refreshed.
    views.calls.clear();
    steps.ftiUpdate = true;
    EXPECT_TRUE(a->maintenance->RunMaintenance(steps, &progress, &views));
    // With ftiUpdate, showAllDocuments comes first, so the refresh walks all five records rather
    // than the filtered three.
    EXPECT_EQ(views.calls, (QStringList{"showAllDocuments", "archiveClosing", "archiveReopened active"}));
    EXPECT_EQ(refreshed, 5);
    EXPECT_EQ(progress.maximum, 10 + 20 + 5);
    // mid(3) skips the three lines of the previous run, since the same progress object is reused.
    EXPECT_EQ(statusLines(progress).mid(3),
        (QStringList{"Daten-Integrität sicherstellen...", "Archiv komprimieren...", "Volltextindex aktualisieren...",
            "Fertig"}));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("\n").toStdString();
}

// Compaction is refused while the index thread runs or another program holds the file, and fails
// on an unwritable temp folder; each time one message is shown, the status ends in Fehlgeschlagen,
// the query is active, five documents remain and no backup or temporary file is left.
TEST_F(MaintenanceTest, CompactionIsRefusedOrFailsWithTheArchiveAsItWas)
{
    auto a = archiveWithFreePages("Archiv.dva");
    const QString path = TestEnv::home() + "Archiv.dva";
    MaintenanceSteps steps;
    // Without the integrity step the run consists of compression alone.
    steps.integrity = false;
    steps.compress = true;
    RecordingViews views(*a);
    auto expectAsItWas = [&](const QString& message, const QStringList& calls) {
        RecordingProgress progress;
        dialogs.clear();
        views.calls.clear();
        EXPECT_FALSE(a->maintenance->RunMaintenance(steps, &progress, &views));
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages().front().startsWith(message)) << dialogs.messages().front().toStdString();
        EXPECT_EQ(views.calls, calls);
        EXPECT_EQ(statusLines(progress).back(), "Fehlgeschlagen"); // never "Fertig" after a failure
        EXPECT_TRUE(a->dm->AdoQueryDoc.isActive());
        EXPECT_EQ(a->count(), 5);
        EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + "Archiv.~bak"));
        EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + "Archiv.tmp"));
    };

    // The index thread would go on writing into the old file.
    a->dm->IndexThreadRunning = [] { return true; };
    // Refused before the archive is closed, so the window hears nothing.
    expectAsItWas("Eine Aktualisierung des Gesamtindex läuft noch im Hintergrund.", {});
    a->dm->IndexThreadRunning = nullptr;

    // So would another program.
    {
        PlatformTest::OtherProgram other(path);
        expectAsItWas(ArchiveCompaction::InUseText(path), {});
    }

    // The temporary folder cannot be written: the archive is opened again and the error shown.
    PlatformTest::UnwritableFolder unwritable(a->dm->TempFolder());
    // Checked only where the folder could actually be made unwritable.
    if (unwritable.effective())
        expectAsItWas("Komprimierung der Datenbank fehlgeschlagen.\rDie komprimierte Kopie",
            {"archiveClosing", "archiveReopened active"});
}

TEST_F(MaintenanceTest, PathWarningsNameTheInputs)
{
    // Each case pairs old and new paths with the exact warnings expected, in order.
    const struct
    {
        QString oldPath;
        QString newPath;
        QStringList warnings;
    } cases[] = {
        {"/Daten/", "/Neu/", {}},
        {"//server/daten/", "/mnt/daten/", {}},
        {"C:\\Daten\\", "/home/anna/Daten/", {}},
        {"/Daten/", "/Neu", {"- Eine Pfadangabe endet mit \"/\", die andere nicht"}},
        {"", "/Neu", {"- \"Alt:\" ist leer"}},
        {"/Daten", "", {"- \"Neu:\" ist leer"}},
        {"   ", "/Neu", {"- Ungültiges Zeichen in \"Alt:\"."}},
        {"/Da*ten/", "/Neu|/", {"- Ungültiges Zeichen in \"Alt:\".", "- Ungültiges Zeichen in \"Neu:\"."}},
        {"/Daten//Briefe/", "/Neu/", {"- Ungültiges Zeichen in \"Alt:\"."}},
        {"/Daten/Brief:1", "/Neu/Brief", {"- Ungültiges Zeichen in \"Alt:\"."}},
        {"/Da:ten/Brief", "/Neu/Brief", {"- Ungültiges Zeichen in \"Alt:\"."}},
        {"/Daten/", "\"/Neu\"",
            {"- Eine Pfadangabe endet mit \"/\", die andere nicht", "- Ungültiges Zeichen in \"Neu:\"."}},
    };
    // Paths of different styles pass when both end in a separator; an empty input, whitespace
    // only, a doubled separator inside, a colon after the first characters, a quote, an asterisk
    // or a bar is reported for the input it occurs in.
    for (const auto& c : cases)
        EXPECT_EQ(TArchiveMaintenance::PathChangeWarnings(c.oldPath, c.newPath, "Alt:", "Neu:"), c.warnings)
            << c.oldPath.toStdString() << " -> " << c.newPath.toStdString();
}

// Moves files from Data/ to Neu/; only records whose name starts with home plus Data/ in the same
// letter case change, so data/b.txt and x/Data/d.txt stay.
TEST_F(MaintenanceTest, PathChangeMovesTheFilesFirstAndComparesWithLetterCase)
{
    auto a = archive("Archiv.dva");
    const QString home = TestEnv::home();
    TestEnv::writeFile("Data/a.txt", "a");
    TestEnv::writeFile("data/b.txt", "b");
    TestEnv::writeFile("x/Data/d.txt", "d");
    DocumentRecords& rules = a->dm->Records();
    for (const QString& file :
        {home + "Data/a.txt", home + "data/b.txt", home + "Data/sub/c.txt", home + "x/Data/d.txt"})
        rules.AddDocumentToTable({{"APPLNAME", ".txt"}, {"NAME", QFileInfo(file).fileName()}, {"FILENAME", file}});
    rules.AddDocumentToTable({{"APPLNAME", "vxtext"}, {"NAME", "Notiz"}, {"FILENAME", "(internes Dokument)"}});
    a->query->RunSelect({}, "ORDER BY DOCID");

    dialogs.queueButton(Dialogs::All);
    RecordingProgress progress;
    const auto counts
        = a->maintenance->ChangeDocumentPaths(home + "Data/", home + "Neu/", DocumentFileTransfer::Move, &progress);
    ASSERT_TRUE(counts);
    // Five records walked; a.txt and sub/c.txt changed; a.txt moved; c.txt has no file, counts as
    // not copied, yet its record still points to Neu/.
    EXPECT_EQ(*counts, (PathChangeCounts{5, 2, 1, 1}));
    EXPECT_EQ(TArchiveMaintenance::PathChangeSummary(*counts),
        "Änderung der Verzeichnisse abgeschlossen. 5 Dokumenteinträge durchlaufen, davon wurden:\r2 Datensätze "
        "geändert und\r1 Dateien kopiert.\r1 Dateien konnten nicht kopiert werden.");
    ASSERT_EQ(dialogs.asked().size(), 1); // All: no more questions
    EXPECT_EQ(dialogs.asked().front().text,
        QString("Dateiname \"%1\" in \"%2\" ändern ?").arg(home + "Data/a.txt", home + "Neu/a.txt"));
    // The question carries help topic 5401.
    EXPECT_EQ(dialogs.asked().front().helpTopic, 5401);
    EXPECT_EQ(progress.maximum, 5);
    EXPECT_EQ(progress.texts.back(), "5 von 5");
    EXPECT_TRUE(
        logText().contains(QString("Dateipfade geändert von \"%1\" nach \"%2\".").arg(home + "Data/", home + "Neu/")));
    EXPECT_EQ(TestEnv::readFile(home + "Neu/a.txt"), "a");
    // Moving removes the file from its old folder.
    EXPECT_FALSE(QFileInfo::exists(home + "Data/a.txt"));
    a->query->RunSelect({}, "ORDER BY DOCID");
    QStringList names;
    for (SqlRecordSet& r = a->dm->AdoQueryDoc; !r.eof(); r.next())
        names << r.text("FILENAME");
    EXPECT_EQ(names,
        (QStringList{home + "Neu/a.txt", home + "data/b.txt", home + "Neu/sub/c.txt", home + "x/Data/d.txt",
            "(internes Dokument)"}));
}

TEST_F(MaintenanceTest, AFileThatCannotBeCopiedKeepsItsRecordsName)
{
    auto a = archive("Archiv.dva");
    const QString home = TestEnv::home();
    DocumentRecords& rules = a->dm->Records();
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        TestEnv::writeFile(QString("Alt/") + name, name);
        rules.AddDocumentToTable({{"APPLNAME", ".txt"}, {"NAME", name}, {"FILENAME", home + "Alt/" + name}});
    }
    // This file takes the target name, so the copy of b fails.
    TestEnv::writeFile("Neu/b.txt", "schon da");
    auto fileNames = [&] {
        a->query->RunSelect({}, "ORDER BY DOCID");
        QStringList names;
        for (SqlRecordSet& r = a->dm->AdoQueryDoc; !r.eof(); r.next())
            names << r.text("FILENAME").mid(home.size());
        return names;
    };
    // Opens the full result before the path change, as the other path-change test does.
    fileNames();

    // No for the first, Yes for the others; the copy of b finds its target taken.
    for (Dialogs::Button answer : {Dialogs::No, Dialogs::Yes, Dialogs::Yes})
        dialogs.queueButton(answer);
    auto counts = a->maintenance->ChangeDocumentPaths(home + "Alt/", home + "Neu/", DocumentFileTransfer::Copy);
    ASSERT_TRUE(counts);
    // Three walked; a declined; b's copy refused by the existing file, so its record keeps
    // Alt/b.txt; only c is copied and changed, and its source stays.
    EXPECT_EQ(*counts, (PathChangeCounts{3, 1, 1, 1}));
    EXPECT_EQ(fileNames(), (QStringList{"Alt/a.txt", "Alt/b.txt", "Neu/c.txt"}));
    EXPECT_EQ(TestEnv::readFile(home + "Neu/b.txt"), "schon da");
    EXPECT_EQ(TestEnv::readFile(home + "Neu/c.txt"), "c.txt");
    EXPECT_EQ(TestEnv::readFile(home + "Alt/c.txt"), "c.txt");

    // Cancel at the first question ends before anything changed.
    dialogs.queueButton(Dialogs::Cancel);
    // The counts are still returned, all zero.
    counts = a->maintenance->ChangeDocumentPaths(home + "Alt/", home + "Neu/", DocumentFileTransfer::Move);
    EXPECT_EQ(*counts, (PathChangeCounts{0, 0, 0, 0}));

    // A name the record cannot take: the moved file goes back where the record points to.
    dialogs.clear();
    // Two folders of 120 characters make the new name longer than FILENAME accepts, so the
    // record's save fails after the file was moved.
    const QString tooLong = home + QString(120, 'l') + "/" + QString(120, 'l') + "/";
    dialogs.queueButton(Dialogs::Yes);
    dialogs.queueButton(Dialogs::Yes);
    counts = a->maintenance->ChangeDocumentPaths(home + "Alt/", tooLong, DocumentFileTransfer::Move);
    // The refused save ends the run with zero counts, and a.txt is back in Alt.
    EXPECT_EQ(*counts, (PathChangeCounts{0, 0, 0, 0}));
    EXPECT_EQ(dialogs.messages().size(), 2); // the question and the refusal of the save
    EXPECT_TRUE(QFileInfo::exists(home + "Alt/a.txt"));
    EXPECT_EQ(fileNames(), (QStringList{"Alt/a.txt", "Alt/b.txt", "Neu/c.txt"}));
}

// Both refusals come before any record changes, even with no file transfer asked for.
TEST_F(MaintenanceTest, PathChangesAreRefusedWhileTheArchiveIsInUse)
{
    auto a = archive("Archiv.dva");
    a->dm->Records().AddDocumentToTable({{"APPLNAME", ".txt"}, {"NAME", "a"}, {"FILENAME", "/Alt/a.txt"}});
    a->dm->IndexThreadRunning = [] { return true; };
    EXPECT_FALSE(a->maintenance->ChangeDocumentPaths("/Alt/", "/Neu/", DocumentFileTransfer::None));
    a->dm->IndexThreadRunning = nullptr;
    {
        PlatformTest::OtherProgram other(TestEnv::home() + "Archiv.dva");
        EXPECT_FALSE(a->maintenance->ChangeDocumentPaths("/Alt/", "/Neu/", DocumentFileTransfer::None));
    }
    // One message for each refused attempt, in order.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[0], "Eine Aktualisierung des Gesamtindex läuft noch im Hintergrund.");
    EXPECT_TRUE(dialogs.messages()[1].contains("in einem anderen Programm geöffnet"));
    a->query->RunSelect({});
    EXPECT_EQ(a->dm->AdoQueryDoc.text("FILENAME"), "/Alt/a.txt");
}

TEST_F(MaintenanceTest, TheLinkCheckListsTheRecordsWhoseFilesAreMissing)
{
    auto a = archive("Archiv.dva");
    DocumentRecords& rules = a->dm->Records();
    const QString there = TestEnv::writeFile("Dokumente/da.txt", "x");
    rules.AddDocumentToTable({{"APPLNAME", ".txt"}, {"NAME", "da"}, {"FILENAME", there}});
    const qint64 missing = rules.AddDocumentToTable(
        {{"APPLNAME", ".txt"}, {"NAME", "weg"}, {"FILENAME", TestEnv::home() + "Dokumente/weg.txt"}});
    a->query->RunSelect({});
    RecordingProgress progress;
    // Walks the current result, collects the keys whose files are missing, reports the counts and
    // then runs a query for the invalid records.
    LinkCheckResult result = a->maintenance->CheckLinks(&progress);
    EXPECT_EQ(dialogs.messages(),
        QStringList{"2 Datensätze überprüft. Es wird jetzt eine Datenabfrage nach den 1 ungültigen Verknüpfungen "
                    "erstellt."});
    EXPECT_EQ(result.invalid, QList<qint64>{missing});
    EXPECT_TRUE(result.queried);
    EXPECT_EQ(progress.title, "Datensätze werden geprüft...");
    EXPECT_EQ(progress.texts.back(), "2 von 2");
    SqlRecordSet& r = a->dm->AdoQueryDoc;
    // The document query now holds only the record whose file is missing.
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text("NAME"), "weg");

    // Notes and web addresses have no file to miss; an e-mail message has. Cancel keeps the result.
    rules.AddDocumentToTable({{"APPLNAME", "vxtext"}, {"NAME", "Notiz"}, {"FILENAME", "(internes Dokument)"}});
    rules.AddDocumentToTable({{"APPLNAME", "url"}, {"NAME", "Web"}, {"FILENAME", "https://example.org/"}});
    rules.AddDocumentToTable({{"APPLNAME", "email"}, {"NAME", "Post"}, {"FILENAME", "/nirgends/post.eml"}});
    a->query->RunSelect({});
    dialogs.clear();
    // Cancel on the report keeps the previous result: queried is false and all five records stay
    // shown.
    dialogs.queueButton(Dialogs::Cancel);
    result = a->maintenance->CheckLinks();
    // Two invalid: the missing file from before and the e-mail message.
    EXPECT_EQ(result.invalid.size(), 2);
    EXPECT_FALSE(result.queried);
    EXPECT_EQ(dialogs.messages().front(),
        "5 Datensätze überprüft. Es wird jetzt eine Datenabfrage nach den 2 ungültigen Verknüpfungen erstellt.");
    EXPECT_EQ(a->dm->AdoQueryDoc.recordCount(), 5);

    // With an empty result the report says no invalid links were found.
    a->query->RunSelect("WHERE DOCID = 0");
    dialogs.clear();
    a->maintenance->CheckLinks();
    EXPECT_EQ(
        dialogs.messages(), QStringList{"0 Datensätze überprüft. Es wurden keine ungültigen Verknüpfungen gefunden."});
}

// Brackets and semicolons count as invalid in file names; the check proposes the name without
// them, adds a 1 to the stem when that name is taken, renames and updates the record on Yes, and
// leaves file and record alone on No.
TEST_F(MaintenanceTest, TheLinkCheckRenamesFilesWithInvalidCharactersAndKeepsTheFolders)
{
    auto a = archive("Archiv.dva");
    DocumentRecords& rules = a->dm->Records();
    const QString folder = TestEnv::makeFolder("Dokumente/2024");
    const QString invoice = TestEnv::writeFile("Dokumente/2024/Rechnung [1].txt", "r");
    TestEnv::writeFile("Dokumente/2024/Rechnung 1.txt", "schon da");
    const QString list = TestEnv::writeFile("Dokumente/2024/Liste;2.txt", "l");
    rules.AddDocumentToTable({{"APPLNAME", ".txt"}, {"NAME", "Rechnung"}, {"FILENAME", invoice}});
    rules.AddDocumentToTable({{"APPLNAME", ".txt"}, {"NAME", "Liste"}, {"FILENAME", list}});
    a->query->RunSelect({}, "ORDER BY DOCID");
    dialogs.queueButton(Dialogs::Yes);
    dialogs.queueButton(Dialogs::No);
    const LinkCheckResult result = a->maintenance->CheckLinks();
    EXPECT_EQ(result.renamed, 1);
    // Two questions and the closing report.
    ASSERT_EQ(dialogs.messages().size(), 3);
    EXPECT_EQ(dialogs.messages()[0],
        QString("Der Dateiname \"%1\" enthält ungültige Zeichen. Soll die Datei in \"%2\" umbenannt werden?")
            .arg(invoice, folder + "Rechnung 11.txt"));
    EXPECT_EQ(dialogs.messages()[1],
        QString("Der Dateiname \"%1\" enthält ungültige Zeichen. Soll die Datei in \"%2\" umbenannt werden?")
            .arg(list, folder + "Liste2.txt"));
    EXPECT_EQ(TestEnv::readFile(folder + "Rechnung 11.txt"), "r");
    EXPECT_FALSE(QFileInfo::exists(invoice));
    EXPECT_TRUE(QFileInfo::exists(list));
    a->query->RunSelect({}, "ORDER BY DOCID");
    EXPECT_EQ(a->dm->AdoQueryDoc.text("FILENAME"), folder + "Rechnung 11.txt");
    a->dm->AdoQueryDoc.next();
    EXPECT_EQ(a->dm->AdoQueryDoc.text("FILENAME"), list);
}
} // namespace
