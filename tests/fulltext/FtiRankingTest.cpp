#include "fulltext/FtiRanking.h"
#include "FtiFixture.h"
#include "archive/DocumentTexts.h"
#include "archive/FileHashes.h"
#include "platform/db/SqlConnection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <random>

namespace {
// Words that hold none of the searched ones.
QString filler(int words)
{
    QString text;
    for (int i = 0; i < words; ++i)
        text += QStringLiteral("Sonnenschein ");
    return text;
}

// Documents of index mode 2 whose files the index thread reads, and searches over them.
class FtiRankingTest : public FtiIndexFixture
{
protected:
    void SetUp() override
    {
        FtiIndexFixture::SetUp();
        dm->Settings.Cfg.FtiCreateMode = 2;
        dm->Settings.Cfg.FtiTextRecognition = false;
    }
    // A new document of that name whose text file holds the text; answers its key. It is saved
    // once the index thread is done with the one before.
    qint64 addDocument(const QString& name, const QString& text)
    {
        EXPECT_TRUE(index->WaitForIndexThread(10000));
        const QString path = TestEnv::writeFile(QStringLiteral("docs/d%1.txt").arg(++m_files), text.toUtf8());
        return add({{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}, {QStringLiteral("NAME"), name},
            {QStringLiteral("FILENAME"), path}});
    }
    TFtiSearch::Result search(const QString& text, const QString& op, bool rank)
    {
        EXPECT_TRUE(index->WaitForIndexThread(10000));
        return TFtiSearch(dm->AdoConnectDoc, index->Words()).Run(PrepareFulltextQuery(index->Words(), text, op), rank);
    }
    std::vector<QString> passages(const QString& text, qint64 key)
    {
        std::vector<QString> found;
        for (const TFtiPassage& passage : DocumentPassages(dm->AdoConnectDoc, index->Words(),
                 PrepareFulltextQuery(index->Words(), text, QStringLiteral("AND")), key))
            found.push_back(passage.marked(QStringLiteral("["), QStringLiteral("]")));
        return found;
    }

private:
    int m_files = 0;
};
} // namespace

TEST_F(FtiRankingTest, RankingPutsFieldsBeforeTextMoreWordsBeforeFewerAndNearBeforeFar)
{
    // In each case the document expected first is the older one: the newer one would come first
    // on an equal score, and the catalogue's order has the older first.
    const struct
    {
        const char* name;
        const char* words;
        const char* op;
        QString firstName, firstText;
        QString secondName, secondText;
    } cases[] = {
        {"field before text", "heizung", "AND", QStringLiteral("Heizung Keller"), filler(30),
            QStringLiteral("Notiz eins"), filler(10) + QStringLiteral("Heizung ") + filler(10)},
        {"both words before one", "wartung pumpe", "OR", QStringLiteral("Akte eins"),
            QStringLiteral("Die Wartung der Pumpe. ") + filler(20), QStringLiteral("Akte zwei"),
            QStringLiteral("Die Wartung des Autos. ") + filler(20)},
        {"near before far", "kessel tausch", "AND", QStringLiteral("Akte drei"),
            filler(10) + QStringLiteral("Kessel Tausch ") + filler(50), QStringLiteral("Akte vier"),
            QStringLiteral("Kessel ") + filler(50) + QStringLiteral("Tausch")},
    };
    for (const auto& c : cases) {
        const qint64 first = addDocument(c.firstName, c.firstText);
        const qint64 second = addDocument(c.secondName, c.secondText);
        const TFtiSearch::Result unranked = search(QLatin1String(c.words), QLatin1String(c.op), false);
        EXPECT_EQ(unranked.keys, (std::vector<qint64>{first, second})) << c.name;
        const TFtiSearch::Result ranked = search(QLatin1String(c.words), QLatin1String(c.op), true);
        EXPECT_EQ(ranked.keys, (std::vector<qint64>{first, second})) << c.name;
        EXPECT_EQ(ranked.condition(), unranked.condition()) << c.name;
        // Without the text and fields (none refined) the newer one comes first on the index's counts.
        if (QLatin1String(c.op) == QLatin1String("AND")) {
            TFtiSearch counts(dm->AdoConnectDoc, index->Words());
            counts.refinedDocuments = 0;
            EXPECT_EQ(counts.Run(PrepareFulltextQuery(index->Words(), QLatin1String(c.words), c.op), true).keys,
                (std::vector<qint64>{second, first}))
                << c.name;
        }
    }
}

TEST_F(FtiRankingTest, APhraseFindsItsWordsInThatOrderInTheTextOrAField)
{
    const qint64 inText = addDocument(QStringLiteral("Akte"), QStringLiteral("Die alte Heizung wurde gewartet."));
    const qint64 reversed = addDocument(QStringLiteral("Akte"), QStringLiteral("Die Heizung, alte Ware."));
    const qint64 apart = addDocument(QStringLiteral("Akte"), QStringLiteral("Alte Rohre, neue Heizung."));
    const qint64 inName = addDocument(QStringLiteral("Alte Heizung"), QStringLiteral("Ein Foto."));
    const qint64 other = addDocument(QStringLiteral("Akte"), QStringLiteral("Eine Pumpe."));
    const struct
    {
        const char* text;
        const char* op;
        std::vector<qint64> keys;
    } cases[] = {
        {"alte heizung", "AND", {inText, reversed, apart, inName}},
        {"\"alte heizung\"", "AND", {inText, inName}},
        {"\"alt heiz\"", "AND", {inText, inName}}, // each word a prefix
        {"\"heizung alte\"", "AND", {reversed}},
        {"\"alte heizung\" pumpe", "AND", {}},
        {"\"alte heizung\" pumpe", "OR", {inText, inName, other}},
        {"\"alte heizung\" rohre", "OR", {inText, apart, inName}},
    };
    for (const auto& c : cases) {
        const TFtiSearch::Result found = search(QLatin1String(c.text), QLatin1String(c.op), false);
        EXPECT_EQ(found.keys, c.keys) << c.text << " " << c.op;
        EXPECT_EQ(found.unchecked, 0) << c.text;
        std::vector<qint64> ranked = search(QLatin1String(c.text), QLatin1String(c.op), true).keys;
        std::sort(ranked.begin(), ranked.end());
        EXPECT_EQ(ranked, c.keys) << c.text << " " << c.op << " ranked";
    }

    // A file whose text the index does not keep is found by the phrase's words, and counted.
    dm->Settings.Cfg.FtiKeepText = false;
    const qint64 notKept = addDocument(QStringLiteral("Akte"), QStringLiteral("Heizung, alte."));
    const TFtiSearch::Result found = search(QStringLiteral("\"alte heizung\""), QStringLiteral("AND"), false);
    EXPECT_EQ(found.keys, (std::vector<qint64>{inText, inName, notKept}));
    EXPECT_EQ(found.unchecked, 1);
}

TEST_F(FtiRankingTest, TheKeptTextFollowsItsFileAndTheSwitch)
{
    const qint64 key = addDocument(QStringLiteral("Akte"), QStringLiteral("Wartung der Heizung im Keller."));
    ASSERT_TRUE(index->WaitForIndexThread(10000));
    const qint64 note = add(
        {{QStringLiteral("APPLNAME"), QStringLiteral(".txt")}, {QStringLiteral("NAME"), QStringLiteral("Pumpe")}});
    ASSERT_TRUE(index->WaitForIndexThread(10000));
    EXPECT_EQ(passages(QStringLiteral("heizung"), key), (std::vector<QString>{"Wartung der [Heizung] im Keller."}));
    // The row takes the digest of the file it was read from.
    const QString file
        = dm->AdoConnectDoc.scalar(QStringLiteral("SELECT FILENAME FROM DOCUMENT WHERE DOCID = ?"), {key}).toString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT DIGEST FROM DOCTEXT WHERE DOCID = %1").arg(key)).toString().toLatin1(),
        FileHashes::compute(file)->digest);
    // A document without a file keeps no text; its passages are those of its fields.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCTEXT WHERE DOCID = %1").arg(note)), 0);
    EXPECT_EQ(passages(QStringLiteral("pumpe"), note), (std::vector<QString>{"[Pumpe]"}));

    // The file changes: the refresh reads it again, and the new text replaces the old one.
    TestEnv::writeFile(QDir(TestEnv::home()).relativeFilePath(file), "Austausch der Pumpe.");
    QFile changed(file);
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    changed.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    changed.close();
    index->RefreshChangedDocuments(dm->AdoQueryDoc);
    ASSERT_TRUE(index->WaitForIndexThread(10000));
    EXPECT_EQ(passages(QStringLiteral("pumpe"), key), (std::vector<QString>{"Austausch der [Pumpe]."}));
    EXPECT_EQ(passages(QStringLiteral("heizung"), key), std::vector<QString>());
    EXPECT_EQ(scalar(QStringLiteral("SELECT DIGEST FROM DOCTEXT WHERE DOCID = %1").arg(key)).toString().toLatin1(),
        FileHashes::compute(file)->digest);

    // Rebuilt with the switch off the index keeps no text; on, every file's text again.
    dm->Settings.Cfg.FtiKeepText = false;
    index->RebuildIndex(dm->AdoQueryDoc);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCTEXT")), 0);
    dm->Settings.Cfg.FtiKeepText = true;
    index->RebuildIndex(dm->AdoQueryDoc);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DOCTEXT")), 1);
    EXPECT_EQ(passages(QStringLiteral("pumpe"), key), (std::vector<QString>{"Austausch der [Pumpe]."}));
}

// Of a long kept text only its start is read when a limit is given; what comes back is the whole
// text cut at the limit (after the character the limit falls in), for text that packs well, text
// that hardly packs and texts shorter than the part read.
TEST_F(FtiRankingTest, TheStartOfAKeptTextIsTheWholeTextCutAtTheLimit)
{
    SqlConnection& connection = dm->AdoConnectDoc;
    DocumentTexts::ensureTable(connection);
    std::mt19937 random(7);
    QString scattered; // letters in no order, with umlauts: packs to little less than its size
    for (int i = 0; i < 30000; ++i)
        scattered += QChar(u"abcdefghijklmnopqrstuvwxyzäöüß €"[random() % 32]);
    const std::vector<QString> texts
        = {filler(20000), scattered, QStringLiteral("Kurz: Grüße"), scattered.left(3000), QString()};
    std::vector<qint64> keys;
    for (size_t i = 0; i < texts.size(); ++i) {
        keys.push_back(qint64(i) + 100);
        DocumentTexts::store(connection, keys.back(), DocumentTexts::pack(texts[i]));
    }
    for (const qsizetype limit : {qsizetype(4096), qsizetype(1001), qsizetype(70000)}) {
        const std::unordered_map<qint64, QByteArray> starts = DocumentTexts::findAll(connection, keys, limit);
        for (size_t i = 0; i < texts.size(); ++i) {
            const QByteArray whole = texts[i].toUtf8();
            const auto start = starts.find(keys[i]);
            ASSERT_NE(start, starts.end()) << i;
            EXPECT_EQ(start->second, DocumentTexts::unpack(DocumentTexts::pack(texts[i]), limit)) << i << " " << limit;
            EXPECT_TRUE(whole.startsWith(start->second)) << i << " " << limit;
            EXPECT_EQ(start->second.size() >= limit, whole.size() >= limit) << i << " " << limit;
        }
    }
}
