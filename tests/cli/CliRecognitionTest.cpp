/*
 * Runs doxarel-cli's add, config, index and fulltext commands to show that images and image-only
 * PDF pages become searchable through the external tesseract program. SetUp skips each test when
 * tesseract is not on the path, then creates Scans.dva and sets FtiCreateMode; the add and found
 * helpers each wrap a single command. The main test rebuilds the index with recognition off, then
 * on, then once more with a fake tesseract first on PATH.
 */
#include "CliRun.h"
#include "ScannedPage.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {
using TestEnv::scannedPage;

// doxarel-cli over an archive of scanned documents, indexed in mode 2.
class CliRecognitionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty())
            GTEST_SKIP() << "tesseract is not installed: the text of pictures cannot be read";
        archive = TestEnv::home() + QStringLiteral("Scans.dva");
        ASSERT_EQ(runCliForTest({QStringLiteral("create"), archive}).status, 0);
        // Settings are written to the folder that runCliForTest passes to every run, so they hold
        // for the rest of the test.
        ASSERT_EQ(runCliForTest({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("FtiCreateMode"),
                                    QStringLiteral("2")})
                      .status,
            0);
    }
    // An ASSERT here returns from the helper only, so the calling test goes on after a failed add.
    void add(const QString& type, const QString& name, const QString& file)
    {
        const CliRun run = runCliForTest({QStringLiteral("add"), archive, QStringLiteral("APPLNAME=") + type,
            QStringLiteral("NAME=") + name, QStringLiteral("FILENAME=") + file});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
    }
    // Returns fulltext's output limited to the NAME column; callers look for document names in it.
    QString found(const QString& word)
    {
        const CliRun run = runCliForTest(
            {QStringLiteral("fulltext"), archive, word, QStringLiteral("--fields"), QStringLiteral("NAME")});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return run.out;
    }

    QString archive;
};
} // namespace

TEST_F(CliRecognitionTest, ScannedPagesAndPdfPagesWithoutTextAreFoundByTheirWords)
{
    const QString jpeg = TestEnv::home() + QStringLiteral("Ablage/scan.jpg");
    TestEnv::makeFolder(QStringLiteral("Ablage"));
    ASSERT_TRUE(scannedPage().save(jpeg, "JPG", 95));
    // A PDF file whose only page is a picture.
    const QString pdf = TestEnv::home() + QStringLiteral("Ablage/fax.pdf");
    {
        // At the block's end the painter is destroyed before the writer, which finishes the PDF
        // before add reads it.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(150);
        QPainter painter(&writer);
        // The picture fills the whole page, so the PDF has no text except what recognition reads
        // from it.
        painter.drawImage(QRect(0, 0, writer.width(), writer.height()), scannedPage());
    }
    add(QStringLiteral(".jpg"), QStringLiteral("Eingescannt"), jpeg);
    add(QStringLiteral(".pdf"), QStringLiteral("Telefax"), pdf);

    // Without the text recognition the pictures give no words.
    ASSERT_EQ(runCliForTest({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("Texterkennung"),
                                QStringLiteral("false")})
                  .status,
        0);
    ASSERT_EQ(runCliForTest({QStringLiteral("index"), archive, QStringLiteral("--rebuild")}).status, 0);
    EXPECT_FALSE(found(QStringLiteral("Sonnenblumen")).contains(QStringLiteral("Eingescannt")));

    ASSERT_EQ(runCliForTest({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("Texterkennung"),
                                QStringLiteral("true")})
                  .status,
        0);
    const CliRun rebuild = runCliForTest({QStringLiteral("index"), archive, QStringLiteral("--rebuild")});
    ASSERT_EQ(rebuild.status, 0) << rebuild.err.toStdString();
    // Each word must be found in both the image document and the PDF document.
    for (const QString& word : {QStringLiteral("Sonnenblumen"), QStringLiteral("Gärtnerei")}) {
        const QString names = found(word);
        EXPECT_TRUE(names.contains(QStringLiteral("Eingescannt"))) << word.toStdString() << ": " << names.toStdString();
        EXPECT_TRUE(names.contains(QStringLiteral("Telefax"))) << word.toStdString() << ": " << names.toStdString();
    }

    // Read once: a rebuild of the unchanged files takes what was recognised before, by their content,
    // and runs no recognition (a recogniser that only leaves a mark stands first on the path).
    const QString marker = TestEnv::home() + QStringLiteral("recognised-again");
    const QString fake = TestEnv::writeFile(
        QStringLiteral("bin/tesseract"), QStringLiteral("#!/bin/sh\ntouch '%1'\nexit 1\n").arg(marker).toUtf8());
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // It is put in front of PATH so it is found before the real tesseract.
    qputenv("PATH", QFileInfo(fake).absolutePath().toUtf8() + ':' + path);
    const CliRun again = runCliForTest({QStringLiteral("index"), archive, QStringLiteral("--rebuild")});
    // PATH is restored before the assertions, so no later command sees the fake.
    qputenv("PATH", path);
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(marker)) << "an unchanged file was recognised again";
    const QString names = found(QStringLiteral("Sonnenblumen"));
    EXPECT_TRUE(names.contains(QStringLiteral("Eingescannt")) && names.contains(QStringLiteral("Telefax")))
        << names.toStdString();
}

// No setting is written first, so this reads the default; SetUp has already skipped the test
// wherever tesseract is missing.
TEST_F(CliRecognitionTest, TheSettingIsOnByDefaultWhenTheProgramIsThere)
{
    const CliRun run
        = runCliForTest({QStringLiteral("config"), QStringLiteral("get"), QStringLiteral("Texterkennung")});
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("true"));
}
