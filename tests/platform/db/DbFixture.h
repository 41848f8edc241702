#pragma once

#include "TestEnvironment.h"
#include "platform/db/SqlConnection.h"

#include <gtest/gtest.h>

// A fresh archive with one small table of every kind: a file in the test's home, or a database
// on the test server, as the suite's engine() says.
class DbFixtureBase : public testing::Test
{
protected:
    virtual ArchiveEngine engine() const = 0;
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

// The engine is the suite's parameter; suites that are not parameterised run on the file.
class DbFixture : public DbFixtureBase, public testing::WithParamInterface<ArchiveEngine>
{
protected:
    ArchiveEngine engine() const override { return GetParam(); }
};

// The file engine only: what is about the archive file itself.
class FileDbFixture : public DbFixtureBase
{
protected:
    ArchiveEngine engine() const override { return ArchiveEngine::File; }
};
