#pragma once

#include "TestEnvironment.h"
#include "platform/db/SqlConnection.h"

#include <gtest/gtest.h>

// A fresh archive with one small table of every kind: a file in the test's home, or a database
// on the test server for the server instances of a parameterised suite.
class DbFixture : public testing::TestWithParam<ArchiveEngine>
{
protected:
    // The engine of the test; suites that are not parameterised run on the file.
    virtual ArchiveEngine engine() const { return GetParam(); }
    bool onServer() const { return engine() == ArchiveEngine::Server; }

    void SetUp() override
    {
        DOXAREL_SKIP_WITHOUT_SERVER(engine());
        path = TestEnv::archiveName(engine(), QStringLiteral("test.dva"));
        db.create(path);
        db.execute(QStringList{QStringLiteral("CREATE TABLE T ("), QStringLiteral("  ID INTEGER NOT NULL,"),
            QStringLiteral("  NAME TEXT(10) NULL,"), QStringLiteral("  SMALL SMALLINT NULL,"),
            QStringLiteral("  AMOUNT FLOAT NULL,"), QStringLiteral("  WHEN_ DATETIME NULL,"),
            QStringLiteral("  FLAG TEXT(1) NULL,"), QStringLiteral("  NOTES LONGTEXT NULL,"),
            QStringLiteral("  PRIMARY KEY (ID)"), QStringLiteral(")")});
    }

    void TearDown() override { db.close(); }

    void insertNames(const QStringList& names)
    {
        int id = 1;
        for (const QString& name : names)
            db.execute(QStringLiteral("INSERT INTO T (ID, NAME) VALUES (%1, '%2')").arg(id++).arg(name));
    }

    QString path;
    SqlConnection db;
};

// The file engine only: what is about the archive file itself.
class FileDbFixture : public DbFixture
{
protected:
    ArchiveEngine engine() const override { return ArchiveEngine::File; }
};
