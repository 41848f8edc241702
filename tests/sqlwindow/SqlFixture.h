/*
 * Gives each SQL-window test a data module rooted in the test's home and a document query built on
 * it. SetUp builds the module first because the query takes it by reference, and TearDown drops
 * the query first for the same reason. openArchiveWithDocuments creates and opens an archive in
 * the common folder, replaces its documents with keys 1 to 3 and runs an unfiltered select.
 * documentCount reads the table directly, bypassing the query.
 */
#pragma once

#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/DocumentQuery.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <memory>

// A data module with its common files folder in the test's home and, on request, an archive with
// three documents shown by the query runner.
class SqlFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        common = TestEnv::home() + QStringLiteral("common/");
        dm = std::make_unique<TDModul>(TDModul::Environment{
            TestEnv::programFolder(), common, QStringLiteral("anna"), QStringLiteral("PC1"), &dialogs});
        query = std::make_unique<DocumentQuery>(*dm);
    }

    void TearDown() override
    {
        query.reset();
        dm.reset();
    }

    void openArchiveWithDocuments()
    {
        const QString path = dm->CommonFolder() + QStringLiteral("A.dva");
        ArchiveSchema(*dm).CreateArchive(path);
        dm->CurrentArchive.setPath(path);
        dm->OpenArchive();
        dm->AdoConnectDoc.execute(QStringLiteral("DELETE FROM DOCUMENT"));
        for (int key = 1; key <= 3; ++key)
            dm->AdoConnectDoc.execute(
                QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (%1, '.txt', 'Dokument %1')")
                    .arg(key));
        // An ASSERT inside a helper only leaves the helper; the calling test goes on unless it
        // checks for a fatal failure.
        ASSERT_TRUE(query->RunSelect(QString()));
    }

    int documentCount() { return dm->AdoConnectDoc.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMENT")).toInt(); }

    QString common;
    ScriptedDialogs dialogs;
    std::unique_ptr<TDModul> dm;
    std::unique_ptr<DocumentQuery> query;
};
