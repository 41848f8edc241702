/*
 * Starts a program core with scripted dialogs and a recording shell, creates a fresh archive in
 * the common folder and opens it. It then empties the document, note and word tables, so every
 * count in a test refers only to what that test added. Helpers add a note through the record rules
 * and make it current, count or read its DOCBLOBS row, and ask the full-text index for a word.
 * Index checks and teardown first wait for the index thread.
 */
#pragma once

#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "fulltext/FtiThread.h"
#include "fulltext/FtiWords.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "programcore/ProgramCore.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>

// The program's core on a new archive in the test's home, with notes to work on.
class NoteFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        core = std::make_unique<ProgramCore>(TestEnv::programFolder(), TestEnv::home() + QStringLiteral("settings/"),
            dialogs, QStringLiteral("anna"), QStringLiteral("PC1"), &shell);
        core->loadSettings();
        archive = dm().CommonFolder() + QStringLiteral("A.dva");
        ArchiveSchema(dm()).CreateArchive(archive);
        core->openArchive(archive);
        dm().AdoConnectDoc.execute(QStringLiteral("DELETE FROM DOCUMENT"));
        dm().AdoConnectDoc.execute(QStringLiteral("DELETE FROM DOCBLOBS"));
        dm().AdoConnectDoc.execute(QStringLiteral("DELETE FROM FTIWID"));
    }

    void TearDown() override
    {
        // Waits for indexing to finish before the core is destroyed; the program's log is printed
        // only when the test failed.
        core->fulltext().WaitForIndexThread();
        if (HasFailure())
            std::cerr << TestEnv::readFile(dm().LogFile()).toStdString();
        core.reset();
    }

    TDModul& dm() { return core->dm(); }
    SqlRecordSet& documents() { return dm().AdoQueryDoc; }

    // A note added through the record rules; the catalogue shows all documents and stands on it.
    qint64 addNote(const QString& name)
    {
        const qint64 key = dm().Records().AddDocumentToTable(
            {{DocColumn::ApplName, QStringLiteral("vxtext")}, {DocColumn::Name, name}});
        // Waits for the new record's indexing, then reselects all documents and reads them to the
        // end, so LocateDocument can find the new key.
        core->fulltext().WaitForIndexThread();
        EXPECT_TRUE(core->query().RunSelect(QString()));
        documents().recordCount(); // all read, as the grid does
        EXPECT_TRUE(dm().Records().LocateDocument(key));
        return key;
    }

    int blobRows(qint64 key)
    {
        return dm()
            .AdoConnectDoc.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCBLOBS WHERE DOCID = ?"), {key})
            .toInt();
    }

    std::optional<QString> storedText(qint64 key)
    {
        const QVariant value
            = dm().AdoConnectDoc.scalar(QStringLiteral("SELECT RTFTEXT FROM DOCBLOBS WHERE DOCID = ?"), {key});
        // A null value gives nullopt, which a test can tell apart from an empty string.
        return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
    }

    // Whether the index holds the word for the document (after the index thread has finished).
    bool indexed(qint64 key, const QString& word)
    {
        // The word is looked up in the normal form given by TFtiWords::NormalForm.
        core->fulltext().WaitForIndexThread();
        return dm().AdoConnectDoc
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM FTIWID W INNER JOIN FTIWORD F ON F.WORDID = W.WORDID "
                                          "WHERE W.DOCID = ? AND F.WORD = ?"),
                       {key, TFtiWords::NormalForm(word)})
                   .toInt()
            > 0;
    }

    ScriptedDialogs dialogs;
    RecordingShell shell;
    std::unique_ptr<ProgramCore> core;
    QString archive;
};
