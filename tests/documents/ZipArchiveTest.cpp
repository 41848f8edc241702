#include "documents/ZipArchive.h"
#include "TestEnvironment.h"
#include "ZipWriter.h"
#include "documents/OfficeText.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

TEST(ZipArchiveTest, EntriesAreReadWithinTheBudgetOfUnpackedBytes)
{
    const QString path = TestEnv::home() + QStringLiteral("bombe.zip");
    // A megabyte of zeros packs into a few hundred bytes.
    TestEnv::writeZip(path,
        {{QStringLiteral("klein.xml"), "<a>klein</a>"}, {QStringLiteral("gross.xml"), QByteArray(1024 * 1024, '\0')}});
    ZipArchive zip(path, 1000);
    EXPECT_EQ(zip.entryNames(), (QStringList{QStringLiteral("klein.xml"), QStringLiteral("gross.xml")}));
    EXPECT_TRUE(zip.contains(QStringLiteral("gross.xml")));
    EXPECT_FALSE(zip.contains(QStringLiteral("fehlt.xml")));
    EXPECT_EQ(zip.read(QStringLiteral("fehlt.xml")), QByteArray());
    EXPECT_EQ(zip.read(QStringLiteral("klein.xml")), QByteArray("<a>klein</a>"));
    EXPECT_FALSE(zip.exhausted());
    EXPECT_EQ(zip.read(QStringLiteral("gross.xml")).size(), 1000 - 12);
    EXPECT_TRUE(zip.exhausted());
    EXPECT_EQ(zip.read(QStringLiteral("klein.xml")), QByteArray());
}

TEST(ZipArchiveTest, WhatIsNoZipContainerRaisesAnError)
{
    const QString whole = TestEnv::home() + QStringLiteral("ganz.zip");
    TestEnv::writeZip(whole, {{QStringLiteral("a.xml"), TestEnv::scrambledLetters(4096)}});
    const QByteArray bytes = TestEnv::readFile(whole);
    for (const QByteArray& contents : {QByteArray("PK\x03\x04 kein Zip"), QByteArray(), bytes.left(bytes.size() / 2)}) {
        const QString path = TestEnv::writeFile(QStringLiteral("kaputt.zip"), contents);
        EXPECT_THROW(ZipArchive{path}, IoError) << contents.size();
    }
    EXPECT_THROW(ZipArchive{TestEnv::home() + QStringLiteral("fehlt.zip")}, IoError);

    // An entry whose packed bytes are damaged is found, but reading it fails.
    QByteArray damaged = bytes;
    for (qsizetype i = 40; i < 60; ++i)
        damaged[i] = char(~damaged[i]);
    ZipArchive zip(TestEnv::writeFile(QStringLiteral("beschaedigt.zip"), damaged));
    EXPECT_THROW(zip.read(QStringLiteral("a.xml")), IoError);
}

TEST(ZipArchiveTest, OfficeTextStopsAtTheBudgetOrTheCharactersAndSaysWhenItWasCut)
{
    const QString path = TestEnv::home() + QStringLiteral("lang.docx");
    const QByteArray paragraph = "<w:p><w:r><w:t>" + TestEnv::scrambledLetters(400) + "</w:t></w:r></w:p>";
    TestEnv::writeZip(path,
        {{QStringLiteral("word/document.xml"),
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" + paragraph
                + paragraph + "<w:p><w:r><w:t>Ende</w:t></w:r></w:p></w:body></w:document>"}});
    const struct
    {
        qsizetype maxCharacters;
        qint64 budget;
        bool cut;
        bool complete;
    } cases[] = {
        {0, ZipArchive::kDefaultBudget, false, true}, {0, 600, true, false}, // the first paragraph, not the last
        {100, ZipArchive::kDefaultBudget, false, false}, // the first paragraph only
    };
    for (const auto& c : cases) {
        const OfficeText::TOfficeText read = OfficeText::ReadText(path, c.maxCharacters, c.budget);
        EXPECT_EQ(read.cut, c.cut) << c.budget;
        EXPECT_EQ(read.text.contains(QStringLiteral("\nEnde\n")), c.complete) << read.text.size();
        EXPECT_TRUE(read.text.startsWith(QString::fromLatin1(TestEnv::scrambledLetters(400)) + QLatin1Char('\n')));
    }
}
