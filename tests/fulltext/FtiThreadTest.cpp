#include "fulltext/FtiThread.h"
#include "FtiFixture.h"
#include "archive/DocumentRecords.h"
#include "fulltext/FtiSearch.h"
#include "platform/Errors.h"
#include "platform/db/SqlConnection.h"

#include <QFileInfo>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <limits>
#include <map>
#include <mutex>
#include <set>

namespace {
class FtiThreadTest : public FtiIndexFixture
{
protected:
    void SetUp() override
    {
        FtiIndexFixture::SetUp();
        QObject::connect(index.get(), &TFtiIndex::indexProgress, [this](int total, int done) {
            reports.push_back({total, done});
        });
    }
    void edit(qint64 key, const QString& field, const QString& value)
    {
        ASSERT_TRUE(dm->Records().LocateDocument(key));
        dm->AdoQueryDoc.edit();
        dm->AdoQueryDoc.setText(field, value);
        dm->AdoQueryDoc.post();
    }
    bool idle() { return index->WaitForIndexThread(10000); }
    // Index mode 2 without text recognition: the thread reads the files of new documents.
    void indexFiles()
    {
        dm->Settings.Cfg.FtiCreateMode = 2;
        dm->Settings.Cfg.FtiTextRecognition = false;
    }
    // A new document of that name whose file docs/FILE holds the contents; its type is the file's.
    qint64 addWithFile(const QString& file, const QByteArray& contents, const QString& name)
    {
        const QString path = TestEnv::writeFile(QStringLiteral("docs/") + file, contents);
        return add({{QStringLiteral("APPLNAME"), QLatin1Char('.') + QFileInfo(path).suffix()},
            {QStringLiteral("NAME"), name}, {QStringLiteral("FILENAME"), path}});
    }
    // Saves made while the thread writes wait for it, as in the program.
    void savesWaitForTheThread()
    {
        dm->Records().wait = [](int) { QThread::msleep(5); };
    }
    // Every index row names a stored word.
    int orphanRows()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWID WHERE WORDID NOT IN (SELECT WORDID FROM FTIWORD)"))
            .toInt();
    }

    enum Kind { Text, Html, OtherType, Missing };
    struct MixedDocument
    {
        qint64 key;
        QString mark;
        Kind kind;
        bool indexed() const { return kind == Text || kind == Html; }
    };
    // Documents named "Akte", each with a file below folder that holds common and a word of its own
    // (its mark): text and HTML files, files of a type the index does not read and missing files,
    // as kindOf says.
    std::vector<MixedDocument> addMixedDocuments(
        int count, const QString& folder, const QString& common, const QString& markStem, Kind (*kindOf)(int))
    {
        std::vector<MixedDocument> documents;
        for (int i = 0; i < count; ++i) {
            const QString mark = markStem + QChar(u'a' + i / 26) + QChar(u'a' + i % 26);
            const Kind kind = kindOf(i);
            const QString name = folder + QStringLiteral("/d%1.").arg(i)
                + (kind == Html             ? QStringLiteral("html")
                        : kind == OtherType ? QStringLiteral("xyz")
                                            : QStringLiteral("txt"));
            QString file = TestEnv::home() + name;
            if (kind == Html)
                file = TestEnv::writeFile(name, ("<p>" + common + "</p>\n<b>" + mark + "</b>").toUtf8());
            else if (kind != Missing)
                file = TestEnv::writeFile(name, (common + " " + mark + "\n").toUtf8());
            const qint64 key = add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
                {QStringLiteral("NAME"), QStringLiteral("Akte")}, {QStringLiteral("FILENAME"), file}});
            documents.push_back({key, mark, kind});
        }
        return documents;
    }

    // A converter for PDF files on the path that writes "Freigabewort" once release() was called,
    // after 5 s "Zuspaetwort"; the path is restored when it goes.
    class HeldConverter
    {
    public:
        HeldConverter()
            : m_path(qgetenv("PATH"))
            , m_release(TestEnv::home() + QStringLiteral("release"))
        {
            const QString bin = TestEnv::makeFolder(QStringLiteral("bin"));
            TestEnv::writeFile(QStringLiteral("bin/pdftotext"),
                ("#!/bin/sh\nfor i in $(seq 1 50); do\n  [ -e '" + m_release.toUtf8()
                    + "' ] && { echo Freigabewort > \"$6\"; exit 0; }\n  sleep 0.1\ndone\necho Zuspaetwort > "
                      "\"$6\"\n"));
            QFile::setPermissions(
                bin + QStringLiteral("pdftotext"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("PATH", QFile::encodeName(bin) + ':' + m_path);
        }
        ~HeldConverter() { qputenv("PATH", m_path); }
        HeldConverter(const HeldConverter&) = delete;
        HeldConverter& operator=(const HeldConverter&) = delete;
        void release() { TestEnv::writeFile(QStringLiteral("release"), ""); }

    private:
        const QByteArray m_path;
        const QString m_release;
    };

    std::vector<std::pair<int, int>> reports;
};
} // namespace

TEST_F(FtiThreadTest, SavedRecordsAreIndexedInTheBackground)
{
    dm->Settings.Cfg.FtiCreateMode = 1;
    const qint64 first = add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
        {QStringLiteral("NAME"), QStringLiteral("Hausarzt Rechnung")}});
    const qint64 second = add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
        {QStringLiteral("NAME"), QStringLiteral("Haustür Schlüssel")}});
    ASSERT_TRUE(idle());
    EXPECT_EQ(find(QStringLiteral("haus")), QStringLiteral("DOCID IN (%1,%2)").arg(first).arg(second));
    EXPECT_EQ(find(QStringLiteral("rech")), QStringLiteral("DOCID=%1").arg(first));
    EXPECT_EQ(find(QStringLiteral("SCHLUESSEL")), QStringLiteral("DOCID=%1").arg(second));

    edit(first, QStringLiteral("NAME"), QStringLiteral("Zahnarzt Rechnung"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(find(QStringLiteral("hausarzt")), QStringLiteral("DOCID=0"));
    EXPECT_EQ(find(QStringLiteral("zahn rechnung")), QStringLiteral("DOCID=%1").arg(first));
    EXPECT_EQ(orphanRows(), 0);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().first, 0);
}

TEST_F(FtiThreadTest, ABatchOfNewDocumentsIsSearchableAndStoredWordsKeepTheirKeys)
{
    savesWaitForTheThread();
    for (const bool multiUser : {true, false}) {
        SCOPED_TRACE(multiUser ? "multi-user" : "single-user");
        dm->Settings.Cfg.MultiUserAccess = multiUser;
        dm->Settings.Cfg.FtiCreateMode = 1;
        const QString round = multiUser ? QStringLiteral("m") : QStringLiteral("s");
        const qint64 first = add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
            {QStringLiteral("NAME"), QStringLiteral("Gemeinsam Anfang") + round}});
        ASSERT_TRUE(idle());
        auto keyOf = [this](const QString& word) {
            return scalar(QStringLiteral("SELECT WORDID FROM FTIWORD WHERE WORD = '%1'").arg(word)).toLongLong();
        };
        const qint64 shared = keyOf(QStringLiteral("gemeinsam"));
        ASSERT_GT(shared, 0);
        // More words than one transaction takes, saved while the thread writes the first ones.
        std::vector<qint64> keys;
        for (int i = 0; i < 300; ++i)
            keys.push_back(add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
                {QStringLiteral("NAME"),
                    QStringLiteral("Gemeinsam Eintrag ") + round + QStringLiteral("marke") + QChar(u'a' + i / 26 % 26)
                        + QChar(u'a' + i % 26) + QChar(u'a' + i / 676)},
                {QStringLiteral("NOTES"), QStringLiteral("alpha beta gamma delta epsilon zeta eta theta")}}));
        ASSERT_TRUE(idle());
        for (size_t i = 0; i < keys.size(); i += 37) {
            const QString mark = round + QStringLiteral("marke") + QChar(u'a' + int(i) / 26 % 26)
                + QChar(u'a' + int(i) % 26) + QChar(u'a' + int(i) / 676);
            EXPECT_EQ(find(mark), QStringLiteral("DOCID=%1").arg(keys[i])) << mark.toStdString();
            QStringList expected = wordsOf(keys[0]);
            expected.replaceInStrings(round + QStringLiteral("markeaaa"), mark);
            expected.sort();
            EXPECT_EQ(wordsOf(keys[i]), expected);
            EXPECT_TRUE(expected.contains(QStringLiteral("theta")));
        }
        EXPECT_EQ(find(QStringLiteral("anfang") + round), QStringLiteral("DOCID=%1").arg(first));
        EXPECT_EQ(keyOf(QStringLiteral("gemeinsam")), shared);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWID WHERE WORDID = %1").arg(shared)).toInt(),
            multiUser ? 301 : 602);
        // No word took a second key, and none of the keys taken was wasted.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWORD")).toLongLong(),
            scalar(QStringLiteral("SELECT MAX(WORDID) FROM FTIWORD")).toLongLong());
        if (multiUser) {
            EXPECT_EQ(scalar(QStringLiteral("SELECT NEXTID FROM IDENTNO WHERE IDNAME = 'FTIWORDID'")).toLongLong(),
                scalar(QStringLiteral("SELECT MAX(WORDID) FROM FTIWORD")).toLongLong() + 1);
        }
        EXPECT_EQ(orphanRows(), 0);
        EXPECT_FALSE(logText().contains(QStringLiteral("SQL.Text"))) << logText().toStdString();
    }
}

TEST_F(FtiThreadTest, NewDocumentsGetTheWordsOfTheirFilesReadByTheThread)
{
    savesWaitForTheThread();
    dm->Settings.Cfg.FtiCreateMode = 2;
    // The files repeat a word of the fields: it is stored once.
    const std::vector<MixedDocument> documents = addMixedDocuments(
        24, QStringLiteral("neu"), QStringLiteral("Akte Inhalt"), QStringLiteral("dateiwort"), [](int i) {
            return i % 8 == 3 ? OtherType : i % 8 == 7 ? Missing : i % 3 == 0 ? Html : Text;
        });
    ASSERT_TRUE(idle());
    int read = 0;
    for (const MixedDocument& d : documents) {
        SCOPED_TRACE(d.mark.toStdString());
        const bool indexed = d.indexed();
        read += indexed ? 1 : 0;
        EXPECT_EQ(find(d.mark), indexed ? QStringLiteral("DOCID=%1").arg(d.key) : QStringLiteral("DOCID=0"));
        EXPECT_EQ(find(QStringLiteral("akte")).contains(QString::number(d.key)), true);
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT FTIUPDATE FROM DOCUMENT WHERE DOCID = %1").arg(d.key)).isNull(), !indexed);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWID ID, FTIWORD W WHERE ID.WORDID = W.WORDID AND "
                                    "W.WORD = 'inhalt'"))
                  .toInt(),
        read);
    EXPECT_EQ(orphanRows(), 0);
    EXPECT_FALSE(logText().contains(QStringLiteral("SQL.Text"))) << logText().toStdString();
}

TEST_F(FtiThreadTest, TheSaveOfANewDocumentDoesNotWaitForItsFileToBeConverted)
{
    HeldConverter converter;
    indexFiles();
    const qint64 key = addWithFile(QStringLiteral("bericht.pdf"), "%PDF-1.4", QStringLiteral("Bericht"));
    // Saved while the file waits to be converted.
    const bool unread = scalar(QStringLiteral("SELECT FTIUPDATE FROM DOCUMENT WHERE DOCID = %1").arg(key)).isNull();
    converter.release();
    ASSERT_TRUE(idle());
    EXPECT_TRUE(unread);
    EXPECT_EQ(find(QStringLiteral("freigabewort bericht")), QStringLiteral("DOCID=%1").arg(key));
    EXPECT_EQ(find(QStringLiteral("zuspaetwort")), QStringLiteral("DOCID=0"));
    EXPECT_FALSE(scalar(QStringLiteral("SELECT FTIUPDATE FROM DOCUMENT WHERE DOCID = %1").arg(key)).isNull());
}

TEST_F(FtiThreadTest, AnEditQueuedWhileTheNewDocumentsFileIsReadIsWrittenAfterItsWords)
{
    savesWaitForTheThread();
    HeldConverter converter;
    indexFiles();
    const qint64 key = addWithFile(QStringLiteral("anlage.pdf"), "%PDF-1.4", QStringLiteral("Bericht"));
    // Queued behind the new document while its file is converted: takes "bericht" out again.
    edit(key, QStringLiteral("NAME"), QStringLiteral("Vermerk"));
    // A new document queued after the edit, whose file is read before the held one.
    const qint64 later = addWithFile(QStringLiteral("notiz.txt"), "Nachtrag", QStringLiteral("Notiz"));
    converter.release();
    ASSERT_TRUE(idle());
    EXPECT_EQ(find(QStringLiteral("freigabewort vermerk")), QStringLiteral("DOCID=%1").arg(key));
    EXPECT_EQ(find(QStringLiteral("bericht")), QStringLiteral("DOCID=0"));
    EXPECT_EQ(find(QStringLiteral("nachtrag notiz")), QStringLiteral("DOCID=%1").arg(later));
    EXPECT_EQ(orphanRows(), 0);
    EXPECT_FALSE(logText().contains(QStringLiteral("SQL.Text"))) << logText().toStdString();
}

// A document added and renewed in one transaction (as a mail message is, when saved and once its file
// is written) gets the renewal's words only; what is queued after the renewal is added to them.
TEST_F(FtiThreadTest, ARenewalReplacesTheAdditionsQueuedBeforeItInTheSameTransaction)
{
    HeldConverter converter;
    indexFiles();
    const qint64 held = addWithFile(QStringLiteral("anlage.pdf"), "%PDF-1.4", QStringLiteral("Bericht"));
    const qint64 key = addWithFile(QStringLiteral("brief.txt"), "Entwurf", QStringLiteral("Brief"));
    TestEnv::writeFile(QStringLiteral("docs/brief.txt"), "Reinschrift");
    index->IndexDocument(dm->AdoQueryDoc, key, false, true);
    const qint64 after = addWithFile(QStringLiteral("nachtrag.txt"), "Nachtrag", QStringLiteral("Notiz"));
    converter.release();
    ASSERT_TRUE(idle());
    EXPECT_EQ(find(QStringLiteral("reinschrift brief")), QStringLiteral("DOCID=%1").arg(key));
    EXPECT_EQ(find(QStringLiteral("entwurf")), QStringLiteral("DOCID=0"));
    EXPECT_EQ(find(QStringLiteral("nachtrag notiz")), QStringLiteral("DOCID=%1").arg(after));
    EXPECT_EQ(find(QStringLiteral("freigabewort bericht")), QStringLiteral("DOCID=%1").arg(held));
    EXPECT_FALSE(logText().contains(QStringLiteral("SQL.Text"))) << logText().toStdString();
}

// A document deleted while its words wait in the queue (here: its file is still converted, and an
// edit is queued behind it) leaves no index rows behind.
TEST_F(FtiThreadTest, ADocumentDeletedBeforeTheThreadWroteItsWordsLeavesNoRows)
{
    savesWaitForTheThread();
    HeldConverter converter;
    indexFiles();
    const qint64 gone = addWithFile(QStringLiteral("entwurf.pdf"), "%PDF-1.4", QStringLiteral("Entwurf"));
    edit(gone, QStringLiteral("NAME"), QStringLiteral("Verworfen"));
    const qint64 kept = addWithFile(QStringLiteral("bleibt.txt"), "Bestand", QStringLiteral("Bleibt"));
    ASSERT_TRUE(dm->Records().LocateDocument(gone));
    dm->AdoQueryDoc.remove();
    converter.release();
    ASSERT_TRUE(idle());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWID WHERE DOCID = %1").arg(gone)).toInt(), 0);
    EXPECT_EQ(find(QStringLiteral("verworfen")), QStringLiteral("DOCID=0"));
    EXPECT_EQ(find(QStringLiteral("bestand bleibt")), QStringLiteral("DOCID=%1").arg(kept));
}

TEST_F(FtiThreadTest, WordsADocumentHasAlreadyAreLoggedEachAsTheyFail)
{
    dm->Settings.Cfg.FtiCreateMode = 1;
    const qint64 key = add(
        {{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}, {QStringLiteral("NAME"), QStringLiteral("Doppelt")}});
    ASSERT_TRUE(idle());
    const QStringList before = wordsOf(key);
    index->IndexDocument(dm->AdoQueryDoc, key, true, true);
    ASSERT_TRUE(idle());
    EXPECT_EQ(wordsOf(key), before);
    for (const QString& word : before)
        EXPECT_TRUE(
            logText().contains(QStringLiteral("DocID=%1, Wort=%2, SQL.Text=INSERT INTO FTIWID").arg(key).arg(word)))
            << word.toStdString();
}

TEST_F(FtiThreadTest, AnEditQueuesExactlyTheRemovedAndTheAddedWords)
{
    dm->Settings.Cfg.FtiCreateMode = 1;
    const qint64 key = add(
        {{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}, {QStringLiteral("NAME"), QStringLiteral("alpha beta")}});
    ASSERT_TRUE(idle());
    ASSERT_TRUE(dm->Records().LocateDocument(key));
    dm->AdoQueryDoc.edit();
    const QMap<QString, QString> old = dm->Records().capturedOldValues();
    EXPECT_EQ(old.value(QStringLiteral("NAME")), QStringLiteral("alpha beta"));
    dm->AdoQueryDoc.setText(QStringLiteral("NAME"), QStringLiteral("beta gamma"));
    const std::vector<TUpdateFtiItem> items = index->DifferenceItems(dm->AdoQueryDoc, old);
    dm->AdoQueryDoc.cancel();
    const std::vector<TUpdateFtiItem> expected = {
        {key, false, TUpdateFtiItem::RemoveWord, QStringLiteral("alpha")},
        {key, false, TUpdateFtiItem::AddWord, QStringLiteral("gamma")},
    };
    EXPECT_TRUE(items == expected);

    const QStringList before = wordsOf(key);
    edit(key, QStringLiteral("NAME"), QStringLiteral("beta gamma"));
    ASSERT_TRUE(idle());
    QStringList after = before;
    after.removeAll(QStringLiteral("alpha"));
    after << QStringLiteral("gamma");
    std::sort(after.begin(), after.end());
    EXPECT_TRUE(before.contains(QStringLiteral("alpha")));
    EXPECT_EQ(wordsOf(key), after);
}

TEST_F(FtiThreadTest, ProgressCountsTheQueuedItemsAndEndsWithZero)
{
    dm->Settings.Cfg.FtiCreateMode = 1;
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QStringLiteral("wort%1").arg(QChar(u'a' + i));
    const qint64 key = add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
        {QStringLiteral("NOTES"), names.join(QLatin1Char(' '))}});
    ASSERT_TRUE(idle());
    EXPECT_GE(wordsOf(key).size(), 10);
    // A new document is one item, whatever the number of its words; a change one per word.
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports[reports.size() - 2], std::make_pair(1, 1));
    EXPECT_EQ(reports.back().first, 0);

    reports.clear();
    edit(key, QStringLiteral("NOTES"), names.mid(0, 8).join(QLatin1Char(' ')));
    ASSERT_TRUE(idle());
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports[reports.size() - 2], std::make_pair(2, 2)) << "two words removed";
    EXPECT_EQ(reports.back().first, 0);
}

TEST_F(FtiThreadTest, RebuildIndexesFieldsAndFilesAndTellsTheStatistics)
{
    dm->Settings.Cfg.FtiCreateMode = 0;
    const QString file = TestEnv::writeFile(QStringLiteral("docs/brief.txt"), "Kündigung Wohnung");
    const qint64 key = add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
        {QStringLiteral("NAME"), QStringLiteral("Brief")}, {QStringLiteral("FILENAME"), file}});
    EXPECT_EQ(find(QStringLiteral("brief")), QStringLiteral("DOCID=0"));
    dm->Settings.Cfg.FtiCreateMode = 2;
    dialogs.clear();
    index->RebuildIndex(dm->AdoQueryDoc);
    EXPECT_EQ(find(QStringLiteral("kuendigung brief")), QStringLiteral("DOCID=%1").arg(key));
    const QString statistics = index->IndexStatistics();
    const QStringList stored = wordsOf(key);
    EXPECT_TRUE(stored.contains(QStringLiteral("wohnung")));
    EXPECT_EQ(statistics, QStringLiteral("%1 Einträge für %1 Wörter").arg(stored.size()));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().front(), QStringLiteral("Fertig\nDer Index beinhaltet ") + statistics);
    EXPECT_FALSE(scalar(QStringLiteral("SELECT FTIUPDATE FROM DOCUMENT WHERE DOCID = %1").arg(key)).isNull());
    EXPECT_TRUE(logText().contains(QStringLiteral("Volltextindex wird gelöscht und neu aufgebaut (Mode 2)")));

    EXPECT_EQ(index->WordsOfDocument(key),
        QStringLiteral("Wörter des aktuellen Dokuments (%1 Wörter):\n\n").arg(stored.size())
            + stored.join(QStringLiteral(", ")) + QStringLiteral(", "));
    EXPECT_EQ(index->WordsOfDocument(999), QStringLiteral("Das Dokument ist nicht indexiert"));
}

TEST_F(FtiThreadTest, CancelledRebuildSaysTheIndexIsIncomplete)
{
    dm->Settings.Cfg.FtiCreateMode = 0;
    const qint64 first
        = add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}, {QStringLiteral("NAME"), QStringLiteral("eins")}});
    add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}, {QStringLiteral("NAME"), QStringLiteral("zwei")}});
    dm->Settings.Cfg.FtiCreateMode = 1;
    int steps = 0;
    index->progress.step = [&](int position, const QString&, const QString&) {
        if (position > 0)
            ++steps;
    };
    index->progress.cancelled = [] { return true; };
    dialogs.clear();
    index->RebuildIndex(dm->AdoQueryDoc);
    EXPECT_EQ(steps, 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().endsWith(QStringLiteral("\r** Der Index ist unvollständig **")));
    EXPECT_TRUE(logText().contains(QStringLiteral("Abbruch (Gesamtindex wird erstellt)")));
    // What was done before the cancel is in the index.
    EXPECT_EQ(find(QStringLiteral("eins")), QStringLiteral("DOCID=%1").arg(first));
    EXPECT_EQ(find(QStringLiteral("zwei")), QStringLiteral("DOCID=0"));
}

TEST_F(FtiThreadTest, RebuildReadsFilesAheadAndGivesEachDocumentItsOwnWords)
{
    // More documents than are read ahead at a time; some files are not read.
    dm->Settings.Cfg.FtiCreateMode = 0;
    const std::vector<MixedDocument> documents = addMixedDocuments(
        60, QStringLiteral("docs"), QStringLiteral("Gemeinsam"), QStringLiteral("merkwort"), [](int i) {
            return i % 10 == 4 ? OtherType : i % 10 == 9 ? Missing : i % 3 == 0 ? Html : Text;
        });
    dm->Settings.Cfg.FtiCreateMode = 2;
    index->RebuildIndex(dm->AdoQueryDoc);

    int read = 0;
    for (const MixedDocument& d : documents) {
        const bool indexed = d.indexed();
        read += indexed ? 1 : 0;
        EXPECT_EQ(find(d.mark), indexed ? QStringLiteral("DOCID=%1").arg(d.key) : QStringLiteral("DOCID=0"))
            << d.mark.toStdString();
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT FTIUPDATE FROM DOCUMENT WHERE DOCID = %1").arg(d.key)).isNull(), !indexed)
            << d.mark.toStdString();
        EXPECT_TRUE(wordsOf(d.key).contains(QStringLiteral("akte")));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWID ID, FTIWORD W WHERE ID.WORDID = W.WORDID AND "
                                    "W.WORD = 'gemeinsam'"))
                  .toInt(),
        read);
    EXPECT_EQ(orphanRows(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NEXTID FROM IDENTNO WHERE IDNAME = 'FTIWORDID'")).toLongLong(),
        scalar(QStringLiteral("SELECT MAX(WORDID) FROM FTIWORD")).toLongLong() + 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWORD")).toInt(),
        scalar(QStringLiteral("SELECT COUNT(DISTINCT WORDID) FROM FTIWORD")).toInt());
}

TEST_F(FtiThreadTest, ChangedFilesAreIndexedAgain)
{
    dm->Settings.Cfg.FtiCreateMode = 2;
    const QString file = TestEnv::writeFile(QStringLiteral("docs/notiz.txt"), "Erdbeere");
    const qint64 key = add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
        {QStringLiteral("NAME"), QStringLiteral("Obst")}, {QStringLiteral("FILENAME"), file}});
    ASSERT_TRUE(idle());
    EXPECT_EQ(find(QStringLiteral("erdbeere")), QStringLiteral("DOCID=%1").arg(key));

    // Unchanged: nothing is queued.
    ASSERT_TRUE(dm->Records().LocateDocument(key));
    reports.clear();
    index->RefreshDocumentIfChanged(dm->AdoQueryDoc);
    EXPECT_FALSE(index->IsIndexThreadRunning());
    EXPECT_TRUE(reports.empty());

    TestEnv::writeFile(QStringLiteral("docs/notiz.txt"), "Himbeere");
    QFile changed(file);
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    ASSERT_TRUE(changed.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    changed.close();
    index->RefreshChangedDocuments(dm->AdoQueryDoc);
    ASSERT_TRUE(idle());
    EXPECT_EQ(find(QStringLiteral("erdbeere")), QStringLiteral("DOCID=0"));
    EXPECT_EQ(find(QStringLiteral("himbeere obst")), QStringLiteral("DOCID=%1").arg(key));
}

// The refresh takes the documents the catalogue's statement gives, reads only what it compares of
// them, and leaves the catalogue on its record; a statement that cannot be read as a subquery is
// gone through record by record.
TEST_F(FtiThreadTest, ARefreshRenewsTheChangedDocumentsOfTheCatalogueAndLeavesItsRecord)
{
    indexFiles();
    const qint64 first = addWithFile(QStringLiteral("a.txt"), "Erdbeere", QStringLiteral("Obst"));
    const qint64 second = addWithFile(QStringLiteral("b.txt"), "Kirsche", QStringLiteral("Obst"));
    const qint64 unchanged = addWithFile(QStringLiteral("c.txt"), "Pflaume", QStringLiteral("Obst"));
    ASSERT_TRUE(idle());
    auto change = [](const QString& name, const QByteArray& contents, int seconds) {
        QFile file(TestEnv::writeFile(QStringLiteral("docs/") + name, contents));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
    };
    change(QStringLiteral("a.txt"), "Himbeere", 60);
    change(QStringLiteral("b.txt"), "Stachelbeere", 60);
    SqlRecordSet& catalogue = dm->AdoQueryDoc;
    // The words of the files among the words of each document (the others are those of its fields).
    const QStringList fileWords{"erdbeere", "himbeere", "johannisbeere", "kirsche", "stachelbeere", "pflaume"};
    auto fileWordsOf = [&](qint64 key) {
        QStringList found = wordsOf(key);
        found.removeIf([&](const QString& word) { return !fileWords.contains(word); });
        return found;
    };

    // Reading on demand, the second document left out by the statement.
    catalogue.setReadOnDemand(true);
    ASSERT_TRUE(runner->RunSelect(QStringLiteral("WHERE DOCID <> %1").arg(second)));
    ASSERT_TRUE(catalogue.locate(QStringLiteral("DOCID"), first));
    const int record = catalogue.recordNumber();
    index->RefreshChangedDocuments(catalogue);
    ASSERT_TRUE(idle());
    EXPECT_EQ(fileWordsOf(first), QStringList{"himbeere"});
    EXPECT_EQ(fileWordsOf(second), QStringList{"kirsche"});
    EXPECT_EQ(fileWordsOf(unchanged), QStringList{"pflaume"});
    EXPECT_EQ(catalogue.recordNumber(), record);
    EXPECT_EQ(catalogue.integer(QStringLiteral("DOCID")), first);

    // Every record read, through a statement that is no subquery.
    catalogue.setReadOnDemand(false);
    catalogue.close();
    catalogue.setSql(QStringLiteral("SELECT * FROM DOCUMENT;"));
    catalogue.open();
    change(QStringLiteral("a.txt"), "Johannisbeere", 120);
    index->RefreshChangedDocuments(catalogue);
    ASSERT_TRUE(idle());
    EXPECT_EQ(fileWordsOf(first), QStringList{"johannisbeere"});
    EXPECT_EQ(fileWordsOf(second), QStringList{"stachelbeere"});
    EXPECT_EQ(fileWordsOf(unchanged), QStringList{"pflaume"});
    EXPECT_EQ(orphanRows(), 0);
}

// A document is marked as indexed (the time of its file) only with its new words: a run killed
// before the index thread wrote them leaves the document to the next refresh. What a kill leaves is
// what was committed, copied while the thread still waits for a file before its transaction.
TEST_F(FtiThreadTest, ARefreshEndedBeforeTheWordsWereWrittenLeavesTheDocumentToTheNextRefresh)
{
    indexFiles();
    const QString file = TestEnv::writeFile(QStringLiteral("docs/notiz.txt"), "Erdbeere");
    const qint64 key = add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
        {QStringLiteral("NAME"), QStringLiteral("Obst")}, {QStringLiteral("FILENAME"), file}});
    ASSERT_TRUE(idle());
    const QVariant indexedAt = scalar(QStringLiteral("SELECT FTIUPDATE FROM DOCUMENT WHERE DOCID = %1").arg(key));
    ASSERT_FALSE(indexedAt.isNull());
    TestEnv::writeFile(QStringLiteral("docs/notiz.txt"), "Himbeere");
    QFile changed(file);
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    ASSERT_TRUE(changed.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    changed.close();

    const QString killed = TestEnv::home() + QStringLiteral("abgebrochen.dva");
    {
        // A new document whose file is being converted holds the thread before its transaction.
        HeldConverter converter;
        addWithFile(QStringLiteral("lang.pdf"), "%PDF", QStringLiteral("Wartet"));
        ASSERT_TRUE(dm->Records().LocateDocument(key));
        index->RefreshDocumentIfChanged(dm->AdoQueryDoc);
        dm->AdoConnectDoc.vacuumInto(killed);
        converter.release();
        ASSERT_TRUE(idle());
    }
    EXPECT_EQ(find(QStringLiteral("himbeere")), QStringLiteral("DOCID=%1").arg(key));

    // The archive as the kill left it: the old words and the old mark, so the next refresh
    // indexes the document.
    dm->CloseArchive();
    dm->CurrentArchive.setPath(killed);
    dm->OpenArchive();
    ASSERT_TRUE(runner->RunSelect(QString()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FTIUPDATE FROM DOCUMENT WHERE DOCID = %1").arg(key)), indexedAt);
    EXPECT_TRUE(wordsOf(key).contains(QStringLiteral("erdbeere")));
    index->RefreshChangedDocuments(dm->AdoQueryDoc);
    ASSERT_TRUE(idle());
    const QStringList renewed = wordsOf(key);
    EXPECT_TRUE(renewed.contains(QStringLiteral("himbeere"))) << logText().toStdString();
    EXPECT_FALSE(renewed.contains(QStringLiteral("erdbeere")));
    EXPECT_TRUE(renewed.contains(QStringLiteral("obst")));
    EXPECT_NE(scalar(QStringLiteral("SELECT FTIUPDATE FROM DOCUMENT WHERE DOCID = %1").arg(key)), indexedAt);
}

TEST_F(FtiThreadTest, FailingIndexStatementsAreLoggedAndTheThreadGoesOn)
{
    dm->Settings.Cfg.FtiCreateMode = 1;
    dm->AdoConnectDoc.execute(QStringLiteral("DROP TABLE FTIWID"));
    add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}, {QStringLiteral("NAME"), QStringLiteral("verloren")}});
    ASSERT_TRUE(idle());
    EXPECT_TRUE(logText().contains(QStringLiteral(", Wort=verloren, SQL.Text=INSERT INTO FTIWID")))
        << logText().toStdString();
    EXPECT_EQ(index->IndexStatistics(), QStringLiteral("keine Statistik möglich"));
}

TEST_F(FtiThreadTest, ItemsOfAFailedPassWaitForTheNextThread)
{
    dm->Settings.Cfg.FtiCreateMode = 0;
    const qint64 key = add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
        {QStringLiteral("NAME"), QStringLiteral("Wartezimmer")}});
    dm->Settings.Cfg.FtiCreateMode = 1;
    dm->AdoConnectDoc.setBusyTimeout(50);
    auto blocker = dm->AdoConnectDoc.secondConnection();
    blocker->beginTransaction(true); // another process holds the write lock
    index->IndexDocument(dm->AdoQueryDoc, key, true, true);
    ASSERT_TRUE(idle());
    EXPECT_TRUE(logText().contains(QStringLiteral("TUpdateFtiThread.Execute: "))) << logText().toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral(" (Pos: 5)")));
    EXPECT_GT(index->Queue().size(), 0u);
    EXPECT_EQ(reports.back().first, 0);

    blocker->rollback();
    index->StartIndexThread();
    ASSERT_TRUE(idle());
    EXPECT_EQ(index->Queue().size(), 0u);
    EXPECT_TRUE(wordsOf(key).contains(QStringLiteral("wartezimmer")));
}

TEST_F(FtiThreadTest, ANewDocumentOfAFailedPassKeepsWhatWasReadOfItsFile)
{
    dm->AdoConnectDoc.setBusyTimeout(50);
    const QString file = TestEnv::writeFile(QStringLiteral("docs/gelesen.txt"), "Vorher");
    dm->Settings.Cfg.FtiCreateMode = 0;
    const qint64 key = add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
        {QStringLiteral("NAME"), QStringLiteral("Wartend")}, {QStringLiteral("FILENAME"), file}});
    dm->Settings.Cfg.FtiCreateMode = 2;
    {
        // Another process holds the write lock: the file is read, its words cannot be written.
        auto blocker = dm->AdoConnectDoc.secondConnection();
        blocker->beginTransaction(true);
        ASSERT_TRUE(dm->Records().LocateDocument(key));
        index->addRecordWords(dm->AdoQueryDoc);
        ASSERT_TRUE(idle());
        ASSERT_TRUE(logText().contains(QStringLiteral(" (Pos: 5)")));
        ASSERT_GT(index->Queue().size(), 0u);
        blocker->rollback();
    }
    // What the file says now is not read again: the item keeps its words.
    TestEnv::writeFile(QStringLiteral("docs/gelesen.txt"), "Nachher");
    index->StartIndexThread();
    ASSERT_TRUE(idle());
    EXPECT_EQ(index->Queue().size(), 0u);
    EXPECT_EQ(find(QStringLiteral("vorher wartend")), QStringLiteral("DOCID=%1").arg(key));
    EXPECT_EQ(find(QStringLiteral("nachher")), QStringLiteral("DOCID=0"));
}

TEST_F(FtiThreadTest, TheRecordHandedOverIsTheOneIndexed)
{
    // The catalogue stands on another document than the record handed over, which is read
    // through a record set of its own.
    dm->Settings.Cfg.FtiCreateMode = 1;
    const qint64 current = add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
        {QStringLiteral("NAME"), QStringLiteral("Katalogeintrag")}});
    ASSERT_TRUE(idle());
    const QStringList currentWords = wordsOf(current);
    struct Case
    {
        const char* name;
        bool indexedBefore; // the old text's words are in the index
        std::function<void(SqlRecordSet&)> hand;
    };
    // The captured texts of an edit that changed NAME from "altwort".
    auto oldValues = [&](const SqlRecordSet& r) {
        QMap<QString, QString> values;
        for (const SqlField& field : r.fields())
            if (dm->Records().IsIndexableField(field) && !r.text(field.name).isEmpty())
                values.insert(field.name, r.text(field.name));
        values.insert(QStringLiteral("NAME"), QStringLiteral("altwort"));
        return values;
    };
    const Case cases[] = {
        {"new record", false, [&](SqlRecordSet& r) { index->addRecordWords(r); }},
        {"renewed record", true, [&](SqlRecordSet& r) { index->renewRecordWords(r); }},
        {"edited record", true, [&](SqlRecordSet& r) { index->updateRecordWords(r, oldValues(r)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dm->Settings.Cfg.FtiCreateMode = c.indexedBefore ? 1 : 0;
        const qint64 key = add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
            {QStringLiteral("NAME"), QStringLiteral("altwort")}});
        ASSERT_TRUE(idle());
        ASSERT_EQ(wordsOf(key).contains(QStringLiteral("altwort")), c.indexedBefore);
        dm->Settings.Cfg.FtiCreateMode = 1;
        dm->AdoConnectDoc.execute(QStringLiteral("UPDATE DOCUMENT SET NAME = 'neuwort' WHERE DOCID = %1").arg(key));
        ASSERT_TRUE(dm->Records().LocateDocument(current));
        const int catalogueRecord = dm->AdoQueryDoc.recordNumber();

        SqlRecordSet handed(&dm->AdoConnectDoc);
        handed.setSql(QStringLiteral("SELECT * FROM DOCUMENT WHERE DOCID = %1").arg(key));
        handed.open();
        c.hand(handed);
        handed.close(); // its reading would keep the connection's view of the index as it was
        ASSERT_TRUE(idle());
        const QStringList stored = wordsOf(key);
        EXPECT_TRUE(stored.contains(QStringLiteral("neuwort"))) << stored.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(stored.contains(QStringLiteral("altwort"))) << stored.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(stored.contains(QStringLiteral("katalogeintrag")));
        EXPECT_EQ(wordsOf(current), currentWords);
        EXPECT_FALSE(logText().contains(QStringLiteral("INSERT INTO FTIWID"))) << logText().toStdString();
        EXPECT_EQ(dm->AdoQueryDoc.recordNumber(), catalogueRecord);
    }
}

namespace {
// The index's part as the thread sees it, recording what the thread does.
class RecordingWork : public TUpdateFtiThread::Work
{
public:
    struct Write
    {
        QThread* thread = nullptr;
        sqlite3* handle = nullptr;
        QString path;
        int busyTimeout = 0;
        qint64 documents = -1; // read through the connection
        TUpdateFtiItem item;
        size_t handedOver = 0; // items given to the reading before this one was written
    };

    TUpdateFtiQueue& queue() override { return m_queue; }
    void writeItem(SqlConnection& connection, const TUpdateFtiItem& item) override
    {
        if (beforeWrite)
            beforeWrite(item);
        const qint64 documents = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT")).toLongLong();
        std::lock_guard lock(m_mutex);
        writes.push_back({QThread::currentThread(), connection.handle(), connection.path(), connection.busyTimeout(),
            documents, item, m_handedOver});
    }
    std::unique_ptr<Reading> reading(SqlConnection& /*connection*/) override
    {
        if (!readsLastFirst)
            return nullptr;
        return std::make_unique<LastFirstReading>(m_handedOver);
    }
    void reportProgress(int total, int done) override
    {
        std::lock_guard lock(m_mutex);
        reports.emplace_back(total, done);
    }
    void reportEnd(int done) override
    {
        {
            std::lock_guard lock(m_mutex);
            reports.emplace_back(0, done);
        }
        if (ending)
            ending();
    }
    void logFailure(const QString& text) override
    {
        std::lock_guard lock(m_mutex);
        failures << text;
    }

    // Called in the thread as it leaves the queue.
    std::function<void()> ending;
    // Called in the thread before an item is written; may throw.
    std::function<void(const TUpdateFtiItem&)> beforeWrite;
    // Files are read by a reading that reads the one handed over last first.
    bool readsLastFirst = false;
    // Read once the thread has ended.
    std::vector<Write> writes;
    std::vector<std::pair<int, int>> reports;
    QStringList failures;

private:
    // Reads the file handed over last first, as a pool that takes the costliest file first may: a
    // word named after the file joins the document's words.
    class LastFirstReading : public Reading
    {
    public:
        explicit LastFirstReading(size_t& handedOver)
            : m_handedOver(handedOver)
        {
        }
        void add(const TUpdateFtiItem& item) override
        {
            ++m_handedOver;
            if (item.waitsForFile())
                m_unread.push_back(item.Document);
        }
        bool joinOne() override
        {
            if (m_unread.empty())
                return false;
            TFtiDocumentWords& document = *m_unread.back();
            m_unread.pop_back();
            document.words.add(document.file);
            document.file.clear();
            return true;
        }

    private:
        size_t& m_handedOver;
        std::vector<std::shared_ptr<TFtiDocumentWords>> m_unread;
    };

    TUpdateFtiQueue m_queue;
    std::mutex m_mutex;
    size_t m_handedOver = 0; // by the thread's reading
};

std::vector<TUpdateFtiItem> someItems(int count)
{
    std::vector<TUpdateFtiItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back({1, true, TUpdateFtiItem::AddWord, QStringLiteral("wort%1").arg(i)});
    return items;
}
// In turns: a new document whose file is still to be read, a word added to it and a word taken
// from it; the documents' items weigh 12 in all.
std::vector<TUpdateFtiItem> documentItems(int documents)
{
    std::vector<TUpdateFtiItem> items;
    for (int i = 1; i <= documents; ++i) {
        auto document = std::make_shared<TFtiDocumentWords>();
        document->file = QStringLiteral("datei%1").arg(i);
        items.push_back({i, true, TUpdateFtiItem::AddDocumentWords, QString(), document});
        items.push_back({i, false, TUpdateFtiItem::AddWord, QStringLiteral("neu%1").arg(i)});
        items.push_back({i, false, TUpdateFtiItem::RemoveWord, QStringLiteral("alt%1").arg(i)});
    }
    return items;
}
constexpr int kDocumentsPerTransaction = int(TUpdateFtiThread::kBatchSize) / 12;

std::vector<TUpdateFtiItem> writtenItems(const std::vector<RecordingWork::Write>& writes)
{
    std::vector<TUpdateFtiItem> items;
    for (const RecordingWork::Write& write : writes)
        items.push_back(write.item);
    return items;
}

// Takes what waits in the queue, in its order.
std::vector<TUpdateFtiItem> queued(TUpdateFtiQueue& queue)
{
    size_t remaining = 0;
    return queue.takeMore(std::numeric_limits<size_t>::max(), remaining);
}
} // namespace

TEST_F(FtiThreadTest, ItemsAreWrittenInTheirOrderOnceTheirFilesAreReadAndTheNextFilesAreReadMeanwhile)
{
    RecordingWork work;
    work.readsLastFirst = true;
    constexpr int kDocuments = 2 * kDocumentsPerTransaction + 50;
    const std::vector<TUpdateFtiItem> items = documentItems(kDocuments);
    ASSERT_TRUE(work.queue().append(items));
    TUpdateFtiThread thread(work, {dm->AdoConnectDoc.path(), 50, {}});
    thread.start();
    ASSERT_TRUE(thread.wait(10000));

    EXPECT_TRUE(writtenItems(work.writes) == items);
    for (const RecordingWork::Write& write : work.writes)
        EXPECT_FALSE(write.item.waitsForFile()) << write.item.DocId;
    // The items of the second transaction were given to the reading before the first was written.
    const size_t first = 3 * size_t(kDocumentsPerTransaction);
    ASSERT_FALSE(work.writes.empty());
    EXPECT_GT(work.writes.front().handedOver, first);
    const int total = int(items.size());
    const std::vector<std::pair<int, int>> reports
        = {{total, int(first)}, {total, 2 * int(first)}, {total, total}, {0, total}};
    EXPECT_EQ(work.reports, reports);
    EXPECT_TRUE(work.failures.isEmpty());
}

TEST_F(FtiThreadTest, ItemsTakenAheadGoBackInTheirOrderWithWhatWasReadWhenATransactionFails)
{
    RecordingWork work;
    work.readsLastFirst = true;
    const std::vector<TUpdateFtiItem> items = documentItems(2 * kDocumentsPerTransaction + 50);
    // The second transaction fails at its first item.
    const size_t first = 3 * size_t(kDocumentsPerTransaction);
    work.beforeWrite = [&](const TUpdateFtiItem& item) {
        if (item == items[first])
            throw DxError(QStringLiteral("Schreibfehler"));
    };
    ASSERT_TRUE(work.queue().append(items));
    {
        TUpdateFtiThread thread(work, {dm->AdoConnectDoc.path(), 50, {}});
        thread.start();
        ASSERT_TRUE(thread.wait(10000));
    }
    EXPECT_EQ(work.failures, QStringList{QStringLiteral("TUpdateFtiThread.Execute: Schreibfehler (Pos: 5)")});
    EXPECT_FALSE(work.queue().hasWorker());
    const std::vector<TUpdateFtiItem> waiting = queued(work.queue());
    EXPECT_TRUE(waiting == std::vector<TUpdateFtiItem>(items.begin() + std::ptrdiff_t(first), items.end()));
    // The files of the failed transaction had been read; their words stay with their items.
    for (size_t i = first; i < 2 * first; ++i)
        EXPECT_FALSE(items[i].waitsForFile()) << i;

    // The next thread writes them, each once.
    work.beforeWrite = nullptr;
    work.writes.clear();
    ASSERT_TRUE(work.queue().append(waiting));
    TUpdateFtiThread thread(work, {dm->AdoConnectDoc.path(), 50, {}});
    thread.start();
    ASSERT_TRUE(thread.wait(10000));
    EXPECT_TRUE(writtenItems(work.writes) == waiting);
}

TEST_F(FtiThreadTest, TheThreadOpensItsOwnConnectionAndClosesItBeforeItLeavesTheQueue)
{
    dm->AdoConnectDoc.setBusyTimeout(50);
    const qint64 documents = scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT")).toLongLong();
    RecordingWork work;
    // The thread stops as it leaves the queue, until the main connection has been closed.
    std::atomic<bool> leaving = false;
    QSemaphore goOn;
    work.ending = [&] {
        leaving = true;
        goOn.tryAcquire(1, 30000);
    };
    constexpr int kBatch = int(TUpdateFtiThread::kBatchSize);
    constexpr int kItems = 2 * kBatch + 50;
    ASSERT_TRUE(work.queue().append(someItems(kItems)));
    TUpdateFtiThread thread(work, {dm->AdoConnectDoc.path(), dm->AdoConnectDoc.busyTimeout(), {}});
    thread.start();
    const bool left = TestEnv::waitUntil([&] { return leaving.load(); }, 10000);
    // The main connection is the archive's last one now: closing it removes the write-ahead log.
    dm->CloseArchive();
    const bool walLeft = QFileInfo::exists(archive + QStringLiteral("-wal"));
    goOn.release();
    thread.wait();
    ASSERT_TRUE(left);
    EXPECT_FALSE(walLeft);
    EXPECT_FALSE(work.queue().hasWorker());

    ASSERT_EQ(work.writes.size(), size_t(kItems));
    for (const RecordingWork::Write& write : work.writes) {
        EXPECT_EQ(write.thread, &thread);
        EXPECT_EQ(write.handle, work.writes.front().handle); // one connection for the thread
        EXPECT_EQ(write.path, archive);
        EXPECT_EQ(write.busyTimeout, 50);
        EXPECT_EQ(write.documents, documents);
    }
    EXPECT_NE(work.writes.front().handle, nullptr);
    const std::vector<std::pair<int, int>> reports
        = {{kItems, kBatch}, {kItems, 2 * kBatch}, {kItems, kItems}, {0, kItems}};
    EXPECT_EQ(work.reports, reports);
    EXPECT_TRUE(work.failures.isEmpty());
    EXPECT_EQ(work.queue().size(), 0u);
}

TEST_F(FtiThreadTest, AThreadThatCannotOpenTheArchiveGivesItsItemsBack)
{
    RecordingWork work;
    ASSERT_TRUE(work.queue().append(someItems(3)));
    const QString missing = TestEnv::home() + QStringLiteral("weg.dva");
    TUpdateFtiThread thread(work, {missing, 50, {}});
    thread.start();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !work.queue().hasWorker(); }, 10000));
    thread.wait();
    EXPECT_TRUE(work.writes.empty());
    EXPECT_EQ(work.queue().size(), 3u);
    EXPECT_EQ(work.failures,
        QStringList{
            QStringLiteral("TUpdateFtiThread.Execute: Die Datei \"%1\" wurde nicht gefunden. (Pos: 1)").arg(missing)});
    const std::vector<std::pair<int, int>> reports = {{0, 0}};
    EXPECT_EQ(work.reports, reports);
    // The next worker is started by whoever queues next.
    EXPECT_TRUE(work.queue().claimWorker());
}

TEST_F(FtiThreadTest, TheThreadStartsOnlyOnTheOpenArchive)
{
    // A failed pass leaves items queued without a thread.
    dm->Settings.Cfg.FtiCreateMode = 0;
    const qint64 key = add(
        {{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}, {QStringLiteral("NAME"), QStringLiteral("Ablage")}});
    dm->Settings.Cfg.FtiCreateMode = 1;
    dm->AdoConnectDoc.setBusyTimeout(50);
    {
        auto blocker = dm->AdoConnectDoc.secondConnection();
        blocker->beginTransaction(true);
        index->IndexDocument(dm->AdoQueryDoc, key, true, true);
        ASSERT_TRUE(idle());
        blocker->rollback();
    }
    const size_t waiting = index->Queue().size();
    ASSERT_GT(waiting, 0u);

    // The main connection is closed (its path stays known): no thread opens the archive.
    dm->CloseArchive();
    index->StartIndexThread();
    EXPECT_FALSE(index->IsIndexThreadRunning());
    EXPECT_EQ(index->Queue().size(), waiting);
    EXPECT_TRUE(logText().contains(
        QStringLiteral("TUpdateFtiThread.Execute: Die Verbindung zum Archiv ist nicht geöffnet. (Pos: 1)")));

    dm->OpenArchive();
    index->StartIndexThread();
    ASSERT_TRUE(idle());
    EXPECT_EQ(index->Queue().size(), 0u);
    EXPECT_TRUE(wordsOf(key).contains(QStringLiteral("ablage")));
}

TEST_F(FtiThreadTest, RebuildMakesTheTablesAnewAndKeysNewWordsInCatalogueOrderWhicheverFileIsReadFirst)
{
    // The large file in the middle is read longest; the small one after it is done before it.
    dm->Settings.Cfg.FtiCreateMode = 0;
    QByteArray large = "Mittelteil";
    for (int i = 0; i < 40000; ++i)
        large += " w" + QByteArray(1, char('a' + i % 26)) + char('a' + i / 26 % 26) + char('a' + i / 676 % 26)
            + char('a' + i / 17576);
    const char* const texts[] = {"Anfangsteil", large.constData(), "Schlussteil"};
    for (int i = 0; i < 3; ++i)
        add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}, {QStringLiteral("NAME"), QStringLiteral("Akte")},
            {QStringLiteral("FILENAME"), TestEnv::writeFile(QStringLiteral("docs/teil%1.txt").arg(i), texts[i])}});
    dm->Settings.Cfg.FtiCreateMode = 2;
    // The catalogue is open and has read only its first record.
    dm->AdoQueryDoc.close();
    dm->AdoQueryDoc.open();
    index->RebuildIndex(dm->AdoQueryDoc);

    // The tables were made anew all the same, each stored as one tree ordered by its key.
    for (const char* table : {"FTIWORD", "FTIWID"})
        EXPECT_TRUE(scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(QLatin1String(table)))
                        .toString()
                        .endsWith(QLatin1String("WITHOUT ROWID")))
            << table;
    auto key = [this](const char* word) {
        return scalar(QStringLiteral("SELECT WORDID FROM FTIWORD WHERE WORD = '%1'").arg(QLatin1String(word)))
            .toLongLong();
    };
    EXPECT_LT(key("akte"), key("anfangsteil"));
    EXPECT_LT(key("anfangsteil"), key("mittelteil"));
    EXPECT_LT(key("mittelteil"), key("waaaa"));
    EXPECT_LT(scalar(QStringLiteral("SELECT MAX(WORDID) FROM FTIWORD WHERE WORD LIKE 'w____'")).toLongLong(),
        key("schlussteil"));
}

TEST_F(FtiThreadTest, RebuildGivesTheKeysAndRowsOfReadingEveryDocumentInCatalogueOrder)
{
    // Files of words shared in changing mixes, read by several threads in an order of their own: a
    // long one, words of the name field again in the file, a missing file and one not read.
    dm->Settings.Cfg.FtiCreateMode = 0;
    const char* const pool[] = {"Apfel", "Birne", "Kirsche", "Pflaume", "Traube", "Melone", "Zitrone", "Mango",
        "Banane", "Feige", "Dattel", "Quitte", "Orange", "Limette", "Ananas", "Papaya", "Kiwi", "Beere"};
    constexpr int kPool = int(std::size(pool));
    for (int i = 0; i < 48; ++i) {
        QByteArray text;
        for (int j = 0; j < 6 + i % 7; ++j)
            text += QByteArray(pool[(i * 5 + j * 7) % kPool]) + ' ';
        const int own = i * 37 % 48; // a word of each file's own, in another order than the files'
        text += "Eigen" + QByteArray(1, char('a' + own / 26)) + char('a' + own % 26) + " Akte"
            + QByteArray(1, char('a' + i % 26));
        if (i == 9)
            for (int k = 0; k < 17000; ++k)
                text += " lang" + QByteArray(1, char('a' + k % 26)) + char('a' + k / 26 % 26) + char('a' + k / 676);
        const QString suffix = i % 4 == 1 ? QStringLiteral("html")
            : i == 20                     ? QStringLiteral("xyz")
                                          : QStringLiteral("txt");
        const QString file = i == 33 ? TestEnv::home() + QStringLiteral("fehlt.txt")
                                     : TestEnv::writeFile(QStringLiteral("mix/d%1.%2").arg(i).arg(suffix), text);
        add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")},
            {QStringLiteral("NAME"),
                QStringLiteral("Akte%1 %2").arg(QChar(u'a' + i % 26)).arg(QLatin1String(pool[i % kPool]))},
            {QStringLiteral("FILENAME"), file}});
    }
    dm->Settings.Cfg.FtiCreateMode = 2;
    index->RebuildIndex(dm->AdoQueryDoc);

    // What one reading thread gives: the words of each document in catalogue order, those of its
    // fields first, each new word keyed one after the other.
    QStringList expectedWords;
    QHash<QString, qint64> placeOf;
    std::set<std::pair<qint64, qint64>> expectedRows; // word's place, document
    SqlRecordSet& catalogue = dm->AdoQueryDoc;
    TFtiWords& rules = index->Words();
    for (catalogue.first(); !catalogue.eof(); catalogue.next()) {
        const qint64 key = catalogue.integer(QStringLiteral("DOCID"));
        TFtiWordList list;
        rules.CollectFieldWords(catalogue, list);
        const QString file = catalogue.text(QStringLiteral("FILENAME"));
        if (!rules.IsFileNotIndexable(file))
            rules.CollectFileWords(file, list, key);
        for (const QString& word : list.words()) {
            if (!placeOf.contains(word)) {
                placeOf.insert(word, expectedWords.size());
                expectedWords << word;
            }
            expectedRows.emplace(placeOf.value(word), key);
        }
    }
    ASSERT_GT(expectedWords.size(), 17000);
    QStringList storedWords;
    std::map<qint64, qint64> placeOfKey;
    auto words = dm->AdoConnectDoc.prepare(QStringLiteral("SELECT WORD, WORDID FROM FTIWORD ORDER BY WORDID"));
    while (words->step()) {
        placeOfKey[words->value(1).toLongLong()] = storedWords.size();
        storedWords << words->value(0).toString();
    }
    EXPECT_EQ(storedWords, expectedWords);
    ASSERT_FALSE(placeOfKey.empty());
    EXPECT_EQ(placeOfKey.rbegin()->first - placeOfKey.begin()->first + 1, qint64(placeOfKey.size()));
    std::set<std::pair<qint64, qint64>> storedRows;
    auto rows = dm->AdoConnectDoc.prepare(QStringLiteral("SELECT WORDID, DOCID FROM FTIWID"));
    while (rows->step())
        storedRows.emplace(placeOfKey.at(rows->value(0).toLongLong()), rows->value(1).toLongLong());
    EXPECT_TRUE(storedRows == expectedRows)
        << storedRows.size() << " rows stored, " << expectedRows.size() << " expected";
}

TEST_F(FtiThreadTest, RebuildIsRefusedWhileTheThreadWorks)
{
    dm->Settings.Cfg.FtiCreateMode = 1;
    // The thread waits for its first report until events run here: it works meanwhile.
    add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}, {QStringLiteral("NAME"), QStringLiteral("Termin")}});
    ASSERT_TRUE(index->IsIndexThreadRunning());
    dialogs.clear();
    index->RebuildIndex(dm->AdoQueryDoc);
    ASSERT_EQ(dialogs.asked().size(), 1);
    const ScriptedDialogs::Asked& asked = dialogs.asked().front();
    EXPECT_EQ(asked.kind, Dialogs::Kind::Information);
    EXPECT_EQ(asked.text, QStringLiteral("Eine Aktualisierung des Gesamtindex läuft noch im Hintergrund."));
    EXPECT_EQ(asked.buttons, Dialogs::Ok | Dialogs::Help);
    EXPECT_EQ(asked.helpTopic, 4509);
    ASSERT_TRUE(idle());
    EXPECT_FALSE(logText().contains(QStringLiteral("Volltextindex wird gelöscht")));
}
