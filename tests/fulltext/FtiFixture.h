#pragma once

#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "fulltext/FtiSearch.h"
#include "fulltext/FtiThread.h"
#include "fulltext/FtiWords.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>
#include <utility>

// An open new archive with its data module and word rules; the program folder is a copy of the
// build's shipped files that a test may change.
class FtiFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        programFolder = TestEnv::makeFolder(QStringLiteral("program"));
        for (const char* name : {"Default.mdb", "Empty.mdb", "stopword.txt"})
            QFile::copy(TestEnv::programFolder() + QLatin1String(name), programFolder + QLatin1String(name));
        commonFolder = TestEnv::home() + QStringLiteral("common/");
        dm = std::make_unique<TDModul>(
            TDModul::Environment{programFolder, commonFolder, QStringLiteral("anna"), QStringLiteral("PC1"), &dialogs});
        archive = TestEnv::home() + QStringLiteral("A.dva");
        ArchiveSchema(*dm).CreateArchive(archive);
        dm->CurrentArchive.setPath(archive);
        dm->OpenArchive();
        ASSERT_TRUE(DocumentQuery(*dm).RunSelect(QString()));
        words = std::make_unique<TFtiWords>(*dm);
        words->wait = [](int) {};
    }

    QString logText() const { return QString::fromUtf8(TestEnv::readFile(commonFolder + QStringLiteral("Error.log"))); }
    QVariant scalar(const QString& sql) { return dm->AdoConnectDoc.scalar(sql); }
    // The words stored for a document, sorted.
    QStringList wordsOf(qint64 key)
    {
        QStringList list;
        auto s = dm->AdoConnectDoc.prepare(QStringLiteral(
            "SELECT W.WORD FROM FTIWORD W, FTIWID ID WHERE W.WORDID = ID.WORDID AND ID.DOCID = %1 ORDER BY W.WORD")
                                               .arg(key));
        while (s->step())
            list << s->value(0).toString();
        return list;
    }

    QString programFolder;
    QString commonFolder;
    QString archive;
    ScriptedDialogs dialogs;
    std::unique_ptr<TDModul> dm;
    std::unique_ptr<TFtiWords> words;
};

// The same archive with its full-text index: saved records queue their words for the index thread.
class FtiIndexFixture : public FtiFixture
{
protected:
    void SetUp() override
    {
        FtiFixture::SetUp();
        runner = std::make_unique<DocumentQuery>(*dm);
        index = std::make_unique<TFtiIndex>(*dm, runner.get());
        index->Words().wait = [](int) {};
        dm->Records().indexUpdates = index.get();
        dm->Records().wait = [](int) {};
    }
    void TearDown() override
    {
        index->WaitForIndexThread();
        dm->Records().indexUpdates = nullptr;
    }

    // Saves a new document with the field values given; answers its key.
    qint64 add(const QList<QPair<QString, QString>>& values)
    {
        SqlRecordSet& records = dm->AdoQueryDoc;
        records.append();
        for (const auto& [name, value] : values)
            records.setText(name, value);
        records.post();
        return dm->Records().lastNewKey();
    }
    // The condition a full-text search for the words of text gives.
    QString find(const QString& text)
    {
        QStringList ignored;
        return WordsToCondition(dm->AdoConnectDoc, PrepareSearchWords(index->Words(), text, ignored), "AND");
    }

    std::unique_ptr<DocumentQuery> runner;
    std::unique_ptr<TFtiIndex> index;
};
