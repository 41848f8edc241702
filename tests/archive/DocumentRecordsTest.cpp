/*
 * Tests DocumentRecords on both the file engine and the server engine. It covers keys taken from
 * the IDENTNO counters, defaults on new records, choice lists kept in ITEMLISTS, deletion of
 * dependent rows, index word updates, waiting and asking while the archive is busy, query text
 * helpers, dates and stored defaults, notes, and field name classes. The fixture creates an
 * archive and opens it through prepare, which installs DefaultFieldRules, replaces waiting with a
 * counter and runs a full select. The add helper appends and posts a record through AdoQueryDoc
 * and returns the key the post assigned. The refuse and allow helpers create and drop triggers so
 * that a chosen statement fails.
 */
#include "archive/DocumentRecords.h"
#include "ArchiveFixture.h"
#include "archive/ArchiveSchema.h"
#include "archive/DocumentQuery.h"
#include "platform/Errors.h"

#include <QFileInfo>

#include <thread>

namespace {
// Field rules as the default field definitions give them.
class DefaultFieldRules : public FieldRules
{
public:
    // Looks the name up in upper case, so "project" and "PROJECT" get the same rule. The second
    // Rule value is the one the tests use to stop list updates: TEMPLATE (false) gets no ITEMLISTS
    // row, and clearing updateProjects makes PROJECT additions fail.
    std::optional<Rule> ruleFor(const QString& name) const override
    {
        const QString n = name.toUpper();
        if (n == QLatin1String("PROJECT"))
            return Rule{3, updateProjects, true};
        if (n == QLatin1String("CATEGORY") || n == QLatin1String("STATE"))
            return Rule{1, true, true};
        if (n == QLatin1String("TEMPLATE"))
            return Rule{1, false, true};
        if (n == QLatin1String("USERNAME") || n == QLatin1String("FAVORITE"))
            return Rule{5, false, true};
        return Rule{0, false, true};
    }
    // Cleared by one test to turn off list updates for PROJECT.
    bool updateProjects = true;
};

// Turns each index callback into one line of text, so a test can compare which calls came, in what
// order and with which values.
class RecordingIndex : public IndexUpdates
{
public:
    void addRecordWords(SqlRecordSet& r) override
    {
        calls << QStringLiteral("add %1").arg(r.integer(QStringLiteral("DOCID")));
    }
    void updateRecordWords(SqlRecordSet& r, const QMap<QString, QString>& old) override
    {
        // Shows NAME before and after the save, taking the old value from the map handed in.
        calls << QStringLiteral("update %1 %2→%3")
                     .arg(r.integer(QStringLiteral("DOCID")))
                     .arg(old.value(QStringLiteral("NAME")), r.text(QStringLiteral("NAME")));
    }
    void renewRecordWords(SqlRecordSet& r) override
    {
        calls << QStringLiteral("renew %1").arg(r.integer(QStringLiteral("DOCID")));
    }
    QStringList calls;
};

// The record rules hold on both engines.
class DocumentRecordsTest : public ArchiveFixture, public testing::WithParamInterface<ArchiveEngine>
{
protected:
    void SetUp() override
    {
        DOXAREL_SKIP_WITHOUT_SERVER(GetParam());
        ArchiveFixture::SetUp();
        // The archive name differs per engine, so the same test body runs on both.
        path = TestEnv::archiveName(GetParam(), QStringLiteral("A.dva"));
        ArchiveSchema(*dm).CreateArchive(path);
        prepare(*dm);
    }

    // Shared by SetUp and by the reopen in one test, so a module always has the rules, the wait
    // counter, an open full select and filled choice lists.
    void prepare(TDModul& module)
    {
        module.CurrentArchive.setPath(path);
        module.OpenArchive();
        module.Records().fieldRules = &rules;
        // Retries count here instead of sleeping, which lets the busy-archive test check exactly
        // how many waits happened.
        module.Records().wait = [this](int) { ++waits; };
        DocumentQuery(module).RunSelect(QString());
        module.Records().FillChoiceLists();
    }

    // The returned key comes from lastNewKey, meaning the key the post just assigned, not one the
    // test chose.
    qint64 add(TDModul& module, const QList<QPair<QString, QString>>& values)
    {
        SqlRecordSet& records = module.AdoQueryDoc;
        records.append();
        for (const auto& [name, value] : values)
            records.setText(name, value);
        records.post();
        return module.Records().lastNewKey();
    }
    qint64 add(const QList<QPair<QString, QString>>& values) { return add(*dm, values); }

    QVariant scalar(const QString& sql) { return dm->AdoConnectDoc.scalar(sql); }

    // A trigger that refuses the event ("UPDATE", "DELETE") on the table, in the engine's language.
    void refuse(const QString& trigger, const QString& event, const QString& table)
    {
        // SQLite trigger syntax: RAISE(ABORT) fails the statement with the text "gesperrt".
        if (GetParam() == ArchiveEngine::File) {
            dm->AdoConnectDoc.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, "
                                                     "'gesperrt'); END")
                                          .arg(trigger, event, table));
            return;
        }
        // PostgreSQL needs a trigger function; CREATE OR REPLACE lets refuse be called more than
        // once.
        dm->AdoConnectDoc.execute(QStringLiteral("CREATE OR REPLACE FUNCTION refused() RETURNS trigger LANGUAGE "
                                                 "plpgsql AS $$BEGIN RAISE EXCEPTION 'gesperrt'; END$$"));
        dm->AdoConnectDoc.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION "
                                                 "refused()")
                                      .arg(trigger, event, table));
    }
    // On the server engine DROP TRIGGER must name the table; the file engine form takes only the
    // trigger name.
    void allow(const QString& trigger, const QString& table)
    {
        dm->AdoConnectDoc.execute(QStringLiteral("DROP TRIGGER %1").arg(trigger)
            + (GetParam() == ArchiveEngine::Server ? QStringLiteral(" ON ") + table : QString()));
    }
    DocumentRecords& records() { return dm->Records(); }

    QString path;
    DefaultFieldRules rules;
    int waits = 0;
};
} // namespace

TEST_P(DocumentRecordsTest, NewRecordsGetKeyOwnerNumberAndFileNameByKind)
{
    struct Case
    {
        const char* type;
        const char* number;
        const char* file;
        const char* expectedType;
        const char* expectedNumber;
        const char* expectedFile;
    };
    // Kind ".PDF" is stored lower-cased and "vxtext" kept as given. An empty number becomes the
    // key as text (1, then 2). Each kind gets its own file name text, and "url" keeps the number
    // and address it was given.
    const Case cases[] = {
        {".PDF", "", "", ".pdf", "1", "[automatisch]"},
        {"vxtext", "", "", "vxtext", "2", "(internes Dokument)"},
        {"url", "R-7", "https://example.org/", "url", "R-7", "https://example.org/"},
    };
    for (const Case& c : cases) {
        QList<QPair<QString, QString>> values{
            {QStringLiteral("APPLNAME"), QLatin1String(c.type)}, {QStringLiteral("DOCNO"), QLatin1String(c.number)}};
        // An empty file text leaves FILENAME unset, so the default for the kind applies.
        if (*c.file)
            values.append({QStringLiteral("FILENAME"), QLatin1String(c.file)});
        const qint64 key = add(values);
        SqlRecordSet& r = dm->AdoQueryDoc;
        EXPECT_EQ(r.integer(QStringLiteral("DOCID")), key);
        EXPECT_EQ(r.text(QStringLiteral("APPLNAME")).toStdString(), c.expectedType);
        EXPECT_EQ(r.text(QStringLiteral("DOCNO")).toStdString(), c.expectedNumber);
        EXPECT_EQ(r.text(QStringLiteral("FILENAME")).toStdString(), c.expectedFile);
        EXPECT_EQ(r.text(QStringLiteral("USERNAME")), QStringLiteral("anna"));
        EXPECT_EQ(r.text(QStringLiteral("FAVORITE")), QStringLiteral("F"));
    }
    // Three saves used keys 1 to 3, so the counter now stands at 4.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NEXTID FROM IDENTNO WHERE IDNAME = 'DOCID'")), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT WHERE USERNAME = 'anna'")), 3);
}

// The rows are inserted directly and the counter stays behind them. The first save then clashes
// with an existing key, reports one message, logs the repair and still gets key 3. The second
// save, with key 4, shows no new message.
TEST_P(DocumentRecordsTest, ACounterBehindTheTableIsRepairedOnTheFirstInsert)
{
    dm->AdoConnectDoc.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME) VALUES (1, '.txt')"));
    dm->AdoConnectDoc.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME) VALUES (2, '.txt')"));
    DocumentQuery(*dm).RunSelect(QString());
    const qint64 key = add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}});
    EXPECT_EQ(key, 3);
    EXPECT_EQ(dm->AdoQueryDoc.text(QStringLiteral("DOCNO")), QStringLiteral("3"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(
        dialogs.messages()[0].startsWith(QStringLiteral("Bei Speichern des neuen Datensatzes ist ein Indexfehler")));
    EXPECT_TRUE(logText().contains(QStringLiteral("Das Problem wurde behoben")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NEXTID FROM IDENTNO WHERE IDNAME = 'DOCID'")), 4);
    EXPECT_EQ(add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}}), 4);
    EXPECT_EQ(dialogs.messages().size(), 1);
}

// With IDENTNO updates blocked no key can be stored. post throws AbortError, the record stays in
// insert state and nothing reaches DOCUMENT.
TEST_P(DocumentRecordsTest, ACounterThatCannotBeSavedLeavesTheRecordUnsaved)
{
    refuse(QStringLiteral("LOCKED"), QStringLiteral("UPDATE"), QStringLiteral("IDENTNO"));
    SqlRecordSet& r = dm->AdoQueryDoc;
    r.append();
    r.setText(QStringLiteral("APPLNAME"), QStringLiteral(".txt"));
    EXPECT_THROW(r.post(), AbortError);
    EXPECT_EQ(r.state(), SqlRecordSet::State::Insert);
    EXPECT_EQ(
        dialogs.messages(), QStringList{QStringLiteral("Fehler beim Speichern von \"DOCID\" in Tabelle \"IDENTNO\".")});
    r.cancel();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT")), 0);
}

TEST_P(DocumentRecordsTest, StructuredChoiceListsGrowWithTheirParents)
{
    // The path "A\B\C" also adds its parents, so the PROJECT list becomes A, A\B, A\B\C.
    add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}, {QStringLiteral("PROJECT"), QStringLiteral("A\\B\\C")},
        {QStringLiteral("CATEGORY"), QStringLiteral("Rechnung")},
        {QStringLiteral("TEMPLATE"), QStringLiteral("Brief")}});
    EXPECT_EQ(scalar(QStringLiteral("SELECT ITMLIST FROM ITEMLISTS WHERE ITMNAME = 'PROJECT'")),
        QStringLiteral("A\nA\\B\nA\\B\\C"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT ITMLIST FROM ITEMLISTS WHERE ITMNAME = 'CATEGORY'")), QStringLiteral("Rechnung"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ITEMLISTS WHERE ITMNAME = 'TEMPLATE'")), 0); // no list update

    DocumentRecords& r = records();
    // Rejected as already present: the match ignores case and a trailing separator, so "a\b\" is
    // the same item as A\B.
    EXPECT_FALSE(r.AddItemToChoiseList(QStringLiteral("PROJECT"), QStringLiteral("a\\b\\"), true));
    EXPECT_FALSE(r.AddItemToChoiseList(QStringLiteral("project"), QStringLiteral("A\\b\\c"), true));
    EXPECT_TRUE(r.AddItemToChoiseList(QStringLiteral("PROJECT"), QStringLiteral("A\\D"), false));
    EXPECT_EQ(r.ChoiceLists[r.choiceListIndex(QStringLiteral("PROJECT"))], QStringLiteral("A\nA\\B\nA\\B\\C\nA\\D"));
    // NAME has no choice list in memory, so nothing can be added.
    EXPECT_FALSE(r.AddItemToChoiseList(QStringLiteral("NAME"), QStringLiteral("x"), true)); // no list in memory
    // ParentPath cuts the last part but keeps a drive root. A root itself, or a single part
    // without a separator, has no parent, so the result is empty.
    EXPECT_EQ(DocumentRecords::ParentPath(QStringLiteral("C:\\A")), QStringLiteral("C:\\"));
    EXPECT_EQ(DocumentRecords::ParentPath(QStringLiteral("C:\\")), QString());
    EXPECT_EQ(DocumentRecords::ParentPath(QStringLiteral("A")), QString());

    rules.updateProjects = false;
    EXPECT_FALSE(r.AddItemToChoiseList(QStringLiteral("PROJECT"), QStringLiteral("Z"), true));
}

TEST_P(DocumentRecordsTest, AChoiceListChangedElsewhereIsReadAgain)
{
    add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
        {QStringLiteral("CATEGORY"), QStringLiteral("Rechnung")}});
    DocumentRecords& r = records();
    const int index = r.choiceListIndex(QStringLiteral("CATEGORY"));
    ASSERT_GE(index, 0);
    // Rechnung is already in the list after the first save.
    EXPECT_FALSE(r.AddItemToChoiseList(QStringLiteral("CATEGORY"), QStringLiteral("Rechnung"), false));

    // Replaced by a list of the same length, and changed in place: both are read anew.
    r.ChoiceLists[index] = QStringLiteral("Angebot\nBrief");
    // The edited list in memory is used as found, and Rechnung is appended to it.
    EXPECT_TRUE(r.AddItemToChoiseList(QStringLiteral("CATEGORY"), QStringLiteral("Rechnung"), false));
    EXPECT_EQ(r.ChoiceLists[index], QStringLiteral("Angebot\nBrief\nRechnung"));
    // The first item becomes "Xngebot", so Angebot is new again.
    r.ChoiceLists[index][0] = QLatin1Char('X');
    EXPECT_TRUE(r.AddItemToChoiseList(QStringLiteral("CATEGORY"), QStringLiteral("Angebot"), false));
    // "xngebot" is refused as a duplicate of "Xngebot", which shows that the duplicate check
    // ignores case.
    EXPECT_FALSE(r.AddItemToChoiseList(QStringLiteral("CATEGORY"), QStringLiteral("xngebot"), false));

    // A save takes the values of the list fields only, into the list as it is now.
    add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}, {QStringLiteral("CATEGORY"), QStringLiteral("Vertrag")},
        {QStringLiteral("STATE"), QStringLiteral("offen")}, {QStringLiteral("NAME"), QStringLiteral("Zettel")}});
    // The stored list comes out sorted, with Vertrag placed between Rechnung and Xngebot.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ITMLIST FROM ITEMLISTS WHERE ITMNAME = 'CATEGORY'")),
        QStringLiteral("Angebot\nBrief\nRechnung\nVertrag\nXngebot"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ITMLIST FROM ITEMLISTS WHERE ITMNAME = 'STATE'")), QStringLiteral("offen"));
    // NAME has no list rule, so saving it writes no ITEMLISTS row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ITEMLISTS WHERE ITMNAME = 'NAME'")), 0);
}

TEST_P(DocumentRecordsTest, AKeyTakenForASaveThatFailsIsGivenBack)
{
    SqlRecordSet& r = dm->AdoQueryDoc;
    r.append();
    r.setText(QStringLiteral("APPLNAME"), QStringLiteral("vxtext"));
    // A 300-character NAME makes the insert fail in the database after a key has already been
    // taken.
    r.setText(QStringLiteral("NAME"), QString(300, QLatin1Char('x'))); // wider than the field
    EXPECT_THROW(r.post(), DbError);
    EXPECT_EQ(r.state(), SqlRecordSet::State::Insert);
    r.cancel();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT")), 0);
    // COALESCE covers the case where no counter row exists. Either way the counter reads 1, so the
    // key was given back.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(MAX(NEXTID), 1) FROM IDENTNO WHERE IDNAME = 'DOCID'")), 1);
    // No transaction is left open after the failed save.
    EXPECT_EQ(dm->AdoConnectDoc.transactionDepth(), 0);
    EXPECT_EQ(add({{QStringLiteral("APPLNAME"), QStringLiteral("vxtext")}}), 1);
}

// Keys follow the stored counter, not a number kept in memory. A counter moved up by another
// connection is used next, and a failed save does not use up a number.
TEST_P(DocumentRecordsTest, TheNextKeyFollowsTheCounterAsOthersAndFailedSavesLeftIt)
{
    const QList<QPair<QString, QString>> note{{QStringLiteral("APPLNAME"), QStringLiteral("vxtext")}};
    EXPECT_EQ(add(note), 1);
    EXPECT_EQ(add(note), 2);
    SqlConnection other;
    other.open(path);
    // A second connection moves the counter, as another program instance would.
    other.execute(QStringLiteral("UPDATE IDENTNO SET NEXTID = 10 WHERE IDNAME = 'DOCID'"));
    EXPECT_EQ(add(note), 10);

    SqlRecordSet& r = dm->AdoQueryDoc;
    r.append();
    r.setText(QStringLiteral("APPLNAME"), QStringLiteral("vxtext"));
    r.setText(QStringLiteral("NAME"), QString(300, QLatin1Char('x'))); // wider than the field
    EXPECT_THROW(r.post(), DbError);
    r.cancel();
    EXPECT_EQ(add(note), 11);

    other.execute(QStringLiteral("UPDATE IDENTNO SET NEXTID = 5 WHERE IDNAME = 'DOCID'"));
    // Even when the counter is lowered to 5, NewId hands out 5 and stores 6.
    EXPECT_EQ(records().NewId(QStringLiteral("DOCID")), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NEXTID FROM IDENTNO WHERE IDNAME = 'DOCID'")), 6);
}

TEST_P(DocumentRecordsTest, DeletingRemovesIndexRowsNoteAndRecordTogetherOrNotAtAll)
{
    const qint64 key = add({{QStringLiteral("APPLNAME"), QStringLiteral("vxtext")}});
    auto fill = [&] {
        // One row in each dependent table for the record, so the test can check that all of them
        // are deleted together.
        dm->AdoConnectDoc.execute(QStringLiteral("INSERT INTO FTIWID VALUES (1, %1)").arg(key));
        dm->AdoConnectDoc.execute(QStringLiteral("INSERT INTO DOCBLOBS VALUES (%1, 'Text')").arg(key));
        dm->AdoConnectDoc.execute(QStringLiteral("INSERT INTO DOCFILEHASH VALUES (%1, 3, 0, 'ab')").arg(key));
        dm->AdoConnectDoc.execute(QStringLiteral("INSERT INTO DOCTEXT (DOCID, DIGEST) VALUES (%1, 'ab')").arg(key));
    };
    fill();
    // Blocking the DOCBLOBS delete makes the whole removal fail. Every table keeps its row and no
    // deletion is logged.
    refuse(QStringLiteral("KEEP"), QStringLiteral("DELETE"), QStringLiteral("DOCBLOBS"));
    ASSERT_TRUE(records().LocateDocument(key));
    EXPECT_THROW(dm->AdoQueryDoc.remove(), DbError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWID")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCFILEHASH")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCTEXT")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT")), 1);
    EXPECT_FALSE(logText().contains(QStringLiteral("gelöscht")));

    // With the trigger gone, the same remove clears every dependent table and DOCUMENT, and logs
    // the deletion with the key.
    allow(QStringLiteral("KEEP"), QStringLiteral("DOCBLOBS"));
    dm->AdoQueryDoc.remove();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWID")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCBLOBS")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCFILEHASH")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCTEXT")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT")), 0);
    EXPECT_TRUE(logText().contains(QStringLiteral("]: Dokument \"%1\" gelöscht").arg(key)));
}

TEST_P(DocumentRecordsTest, AnArchiveWithoutFingerprintsAndKeptTextsGetsTheirTablesWhenOpenedAndDeletesWithoutThem)
{
    const qint64 kept = add({{QStringLiteral("APPLNAME"), QStringLiteral("vxtext")}});
    const qint64 gone = add({{QStringLiteral("APPLNAME"), QStringLiteral("vxtext")}});
    dm->AdoQueryDoc.close();
    // Drops both tables to mimic an archive created without them.
    dm->AdoConnectDoc.execute(QStringLiteral("DROP TABLE DOCFILEHASH"));
    dm->AdoConnectDoc.execute(QStringLiteral("DROP TABLE DOCTEXT"));
    // Without the table (an archive opened read-only by the new version) a document is deleted all the same.
    DocumentQuery(*dm).RunSelect(QString());
    ASSERT_TRUE(records().LocateDocument(gone));
    // The delete works without those tables; only the kept record remains.
    dm->AdoQueryDoc.remove();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT")), 1);

    dm->AdoQueryDoc.close();
    // Reopening through prepare creates the tables again, including the file size index.
    prepare(*dm);
    EXPECT_TRUE(dm->AdoConnectDoc.hasTable(QStringLiteral("DOCFILEHASH")));
    EXPECT_TRUE(dm->AdoConnectDoc.hasIndex(QStringLiteral("DOCFILEHASH_FILESIZE")));
    EXPECT_TRUE(dm->AdoConnectDoc.hasTable(QStringLiteral("DOCTEXT")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DOCID FROM DOCUMENT")), kept);
}

TEST_P(DocumentRecordsTest, WordsReachTheIndexOnlyAfterSavingAndOnlyWhenTheyChanged)
{
    RecordingIndex index;
    records().indexUpdates = &index;
    // A new record reaches the index once, through addRecordWords.
    const qint64 key = add(
        {{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}, {QStringLiteral("NAME"), QStringLiteral("alpha beta")}});
    SqlRecordSet& r = dm->AdoQueryDoc;
    r.edit();
    r.setText(QStringLiteral("NAME"), QStringLiteral("beta gamma"));
    r.post();
    // Changing only FAVORITE causes no index call, because the indexed words are unchanged.
    r.edit();
    r.setText(QStringLiteral("FAVORITE"), QStringLiteral("T"));
    r.post();
    EXPECT_EQ(index.calls,
        (QStringList{QStringLiteral("add %1").arg(key), QStringLiteral("update %1 alpha beta→beta gamma").arg(key)}));

    // With FtiCreateMode 0 a new record causes no add call.
    dm->Settings.Cfg.FtiCreateMode = 0;
    add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}});
    EXPECT_EQ(index.calls.size(), 2);
    // The index is a local object, so the pointer is cleared before the object goes out of scope.
    records().indexUpdates = nullptr;
}

TEST_P(DocumentRecordsTest, KeysFromTwoInstancesNeverCollide)
{
    // A second module for another user and computer opens the same archive file.
    TDModul second({programFolder, commonFolder, QStringLiteral("bert"), QStringLiteral("PC2"), &dialogs});
    // Both modules sleep briefly between retries, so that while one is waiting the other can take
    // its key.
    second.Records().wait = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
    dm->Records().wait = second.Records().wait;
    second.Records().fieldRules = &rules;
    second.CurrentArchive.setPath(path);
    second.OpenArchive();
    DocumentQuery(second).RunSelect(QStringLiteral("WHERE DocID=1"));
    constexpr int kEach = 150;
    auto loop = [&](TDModul* module) {
        for (int i = 0; i < kEach; ++i)
            add(*module,
                {{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
                    {QStringLiteral("NAME"), QStringLiteral("Dok %1").arg(i)}});
    };
    // Both modules insert at the same time, 150 records each.
    std::thread other(loop, &second);
    loop(dm.get());
    other.join();
    // 300 distinct keys, a counter just above the largest key and no question asked mean that no
    // two saves got the same key.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT DOCID) FROM DOCUMENT")), 2 * kEach);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NEXTID FROM IDENTNO WHERE IDNAME = 'DOCID'")),
        scalar(QStringLiteral("SELECT MAX(DOCID) + 1 FROM DOCUMENT")));
    EXPECT_TRUE(dialogs.asked().isEmpty());
}

TEST_P(DocumentRecordsTest, ABusyArchiveIsWaitedForAndTheUserAskedAfterTwentyAttempts)
{
    SqlConnection other;
    other.open(path);
    // An open transaction on another connection keeps the counter busy.
    other.beginTransaction(true);
    dialogs.queueButton(Dialogs::Retry);
    dialogs.queueButton(Dialogs::Cancel);
    EXPECT_THROW(records().NewId(QStringLiteral("DOCID")), DbError);
    // 40 waits with 2 questions: the user is asked after each 20 attempts. Retry allows another
    // 20, and Cancel ends with DbError.
    EXPECT_EQ(waits, 40);
    ASSERT_EQ(dialogs.asked().size(), 2);
    EXPECT_TRUE(dialogs.asked()[0].text.startsWith(
        QStringLiteral("Der Schlüsselwert für \"DOCID\" konnte nicht ermittelt werden:\r")));
    EXPECT_EQ(dialogs.asked()[0].helpTopic, 90006);
    other.rollback();
    // Once the other transaction is gone, the counter works and hands out 1.
    EXPECT_EQ(records().NewId(QStringLiteral("DOCID")), 1);

    waits = 0;
    other.beginTransaction(true);
    dialogs.queueButton(Dialogs::Cancel);
    // SetCounter asks after 10 waits and returns false on Cancel.
    EXPECT_FALSE(records().SetCounter(QStringLiteral("DOCID"), 50));
    EXPECT_EQ(waits, 10);
    other.rollback();
}

TEST_P(DocumentRecordsTest, CountersAreMadeOnFirstUseAndRepaired)
{
    DocumentRecords& r = records();
    // A counter is created on first use. Its name ignores case, so the second call continues at 2.
    EXPECT_EQ(r.NewId(QStringLiteral("MACRO_Rechnung")), 1);
    EXPECT_EQ(r.NewId(QStringLiteral("macro_rechnung")), 2);
    // After SetCounter(100) the next key is 100.
    EXPECT_TRUE(r.SetCounter(QStringLiteral("MACRO_Rechnung"), 100));
    EXPECT_EQ(r.NewId(QStringLiteral("MACRO_Rechnung")), 100);
    // MaxPlusOne gives 1 for an empty table and also for a missing one, while MaxValue throws
    // DbError for the missing table.
    EXPECT_EQ(r.MaxPlusOne(QStringLiteral("DOCUMENT"), QStringLiteral("DOCID")), 1);
    EXPECT_EQ(r.MaxPlusOne(QStringLiteral("NOWHERE"), QStringLiteral("DOCID")), 1);
    EXPECT_THROW(DocumentRecords::MaxValue(dm->AdoConnectDoc, QStringLiteral("NOWHERE"), QStringLiteral("X")), DbError);
    dm->AdoConnectDoc.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME) VALUES (41, '.txt')"));
    dm->AdoConnectDoc.execute(QStringLiteral("INSERT INTO FTIWORD VALUES ('haus', 7)"));
    // RepairCounters sets each counter just above the largest stored value: DOCID 41 gives 42, and
    // FTIWORD value 7 gives 8.
    r.RepairCounters(dm->AdoConnectDoc);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NEXTID FROM IDENTNO WHERE IDNAME = 'DOCID'")), 42);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NEXTID FROM IDENTNO WHERE IDNAME = 'FTIWORDID'")), 8);
}

TEST_P(DocumentRecordsTest, QueryTextServices)
{
    add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}, {QStringLiteral("PROJECT"), QStringLiteral("Kunden")}});
    add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}, {QStringLiteral("PROJECT"), QStringLiteral("Privat")}});
    DocumentQuery runner(*dm);
    runner.RunSelect(QString());
    DocumentRecords& r = records();
    EXPECT_FALSE(r.HasWhereClause());
    // Without a WHERE clause SqlWithDocument returns the statement unchanged.
    EXPECT_EQ(r.SqlWithDocument(17), dm->AdoQueryDoc.sql());

    const QStringList where{
        QStringLiteral("SELECT *"), QStringLiteral("FROM DOCUMENT"), QStringLiteral("WHERE PROJECT LIKE 'Kunden%'")};
    runner.ExecuteDocQuery(where);
    EXPECT_TRUE(r.HasWhereClause());
    // With a WHERE clause, " OR DOCID=17" is appended to the last line.
    EXPECT_EQ(r.SqlWithDocument(17), (QStringList{where[0], where[1], where[2] + QStringLiteral(" OR DOCID=17")}));
    EXPECT_EQ(r.SqlWithDocuments({3, 4}).last(), where[2] + QStringLiteral(" OR DOCID IN (3,4)"));
    // An empty key list leaves the statement unchanged.
    EXPECT_EQ(r.SqlWithDocuments({}), where);
    runner.ExecuteDocQuery({QStringLiteral("SELECT * FROM DOCUMENT WHERE DOCID = 1 ORDER BY NAME")});
    // The added condition goes in front of ORDER BY, so the sort stays valid.
    EXPECT_EQ(r.SqlWithDocument(2).first(),
        QStringLiteral("SELECT * FROM DOCUMENT WHERE DOCID = 1 OR DOCID=2 ORDER BY NAME"));

    runner.ExecuteDocQuery(where);
    EXPECT_EQ(dm->AdoQueryDoc.recordCount(), 1);
    // Record 2 lies outside the Kunden search. LocateOrInclude adds it to the result and makes it
    // current, and an unknown key gives false.
    EXPECT_TRUE(r.LocateOrInclude(2));
    EXPECT_EQ(dm->AdoQueryDoc.recordCount(), 2);
    EXPECT_EQ(r.CurrentDocId(), 2);
    EXPECT_FALSE(r.LocateOrInclude(99));
}

TEST_P(DocumentRecordsTest, DatesFromTheFileAndStoredDefaults)
{
    const QString file = TestEnv::writeFile(QStringLiteral("brief.txt"), "Hallo");
    {
        QFile handle(file);
        ASSERT_TRUE(handle.open(QIODevice::ReadWrite));
        // Sets a known modification time, so the record's EDITDATE can be compared with it
        // exactly.
        handle.setFileTime(QDateTime(QDate(2004, 5, 17), QTime(9, 30)), QFileDevice::FileModificationTime);
    }
    SqlRecordSet& r = dm->AdoQueryDoc;
    r.append();
    records().SetDatesFromFile(file);
    EXPECT_EQ(r.dateTime(QStringLiteral("EDITDATE")), QDateTime(QDate(2004, 5, 17), QTime(9, 30)));
    // CREATEDATE is only checked to be no later than EDITDATE.
    EXPECT_LE(r.dateTime(QStringLiteral("CREATEDATE")), r.dateTime(QStringLiteral("EDITDATE")));
    r.cancel();

    const QString defaults = TestEnv::writeFile(QStringLiteral("SearchEx.fvl"),
        "[Default]\nDOCID=5\nSTATE=offen\nCREATEDATE=17.05.2004\nNOTES=\"eins, zwei\",drei\n");
    dm->ExpandText = [](const QString& text) { return text.toUpper(); };
    r.append();
    records().LoadFieldDefaults(r, defaults, QStringLiteral("Default"));
    // DOCID is not taken from the defaults file.
    EXPECT_TRUE(r.isNull(QStringLiteral("DOCID")));
    // Default values pass through ExpandText, which this test sets to upper-case them.
    EXPECT_EQ(r.text(QStringLiteral("STATE")), QStringLiteral("OFFEN"));
    EXPECT_EQ(r.text(QStringLiteral("CREATEDATE")), QStringLiteral("17.05.2004"));
    // The quoted comma stays inside its value, while the unquoted comma starts a new line.
    EXPECT_EQ(r.text(QStringLiteral("NOTES")), QStringLiteral("EINS, ZWEI\nDREI"));
    r.cancel();
}

TEST_P(DocumentRecordsTest, NotesAndTheScratchTable)
{
    const qint64 key = add({{QStringLiteral("APPLNAME"), QStringLiteral("vxtext")}});
    // No DOCBLOBS row exists for the key yet, so no note field is found.
    EXPECT_FALSE(records().NoteField(key));
    dm->AdoConnectDoc.execute(QStringLiteral("INSERT INTO DOCBLOBS VALUES (%1, '{\\rtf1 Hallo}')").arg(key));
    const auto note = records().NoteField(key);
    ASSERT_TRUE(note);
    // The note comes back as a record set plus a field name, and reading that field gives the
    // stored text.
    EXPECT_EQ(note.records->text(note.field), QStringLiteral("{\\rtf1 Hallo}"));
    EXPECT_FALSE(records().NoteField(999));

    SqlRecordSet& tmp = dm->AdoTableTmp;
    // Opening the scratch record set creates TEMPDOC on demand.
    tmp.open();
    EXPECT_TRUE(dm->AdoConnectDoc.hasTable(QStringLiteral("TEMPDOC")));
    tmp.append();
    tmp.setText(QStringLiteral("APPLNAME"), QStringLiteral(".txt"));
    tmp.post();
    EXPECT_EQ(tmp.integer(QStringLiteral("DOCID")), 1);
    // TEMPDOC keys come from their own counter, tmpDOCID, which starts at 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NEXTID FROM IDENTNO WHERE IDNAME = 'tmpDOCID'")), 2);
}

TEST(DocumentRecordsNames, FieldNameClasses)
{
    EXPECT_TRUE(DocumentRecords::IsValidFieldName(QStringLiteral("KUNDE_2")));
    // Only letters, digits and underscore in ASCII are accepted: an empty name, a space, "ß" and a
    // hyphen are all refused.
    for (const char* bad : {"", "KUNDE 2", "Straße", "A-B"})
        EXPECT_FALSE(DocumentRecords::IsValidFieldName(QString::fromUtf8(bad))) << bad;
    // The read-only check ignores case.
    EXPECT_TRUE(DocumentRecords::IsReadOnlyField(QStringLiteral("filename")));
    EXPECT_FALSE(DocumentRecords::IsReadOnlyField(QStringLiteral("NAME")));
}

TEST_P(DocumentRecordsTest, SystemAndReservedNames)
{
    DocumentRecords& r = records();
    EXPECT_TRUE(r.IsSystemField(QStringLiteral("privat")));
    // FTIUPDATE counts as a system field unless FtiCreateMode is 1.
    EXPECT_TRUE(r.IsSystemField(QStringLiteral("FTIUPDATE")));
    dm->Settings.Cfg.FtiCreateMode = 1;
    EXPECT_FALSE(r.IsSystemField(QStringLiteral("FTIUPDATE")));
    EXPECT_FALSE(r.IsSystemField(QStringLiteral("KUNDE")));

    // Without the reserved words file nothing is reserved, and that is reported once.
    EXPECT_FALSE(r.IsReservedName(QStringLiteral("SELECT"), false));
    EXPECT_TRUE(r.IsReservedName(QStringLiteral("rtftext"), true));
    EXPECT_FALSE(r.IsReservedName(QStringLiteral("rtftext"), false));
    // One question is asked in total across both calls, with help topic 5046.
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked()[0].helpTopic, 5046);
}

// Runs every TEST_P once per engine, and engineLabel gives each run its name.
INSTANTIATE_TEST_SUITE_P(
    Engines, DocumentRecordsTest, testing::Values(ArchiveEngine::File, ArchiveEngine::Server), engineLabel);
