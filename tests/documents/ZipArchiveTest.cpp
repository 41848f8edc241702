#include "documents/ZipArchive.h"
#include "TestEnvironment.h"
#include "ZipWriter.h"
#include "documents/OfficeText.h"
#include "platform/Errors.h"

#include <QFileInfo>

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

namespace {
QByteArray wordDocument(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
           "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        + body + "</w:body></w:document>";
}

QByteArray paragraph(const QByteArray& text)
{
    return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// The text of the document read in pieces, and the largest piece.
struct Pieces
{
    QString text;
    qsizetype largest = 0;
    bool cut = false;
};
Pieces readPieces(const QString& path, qsizetype maxCharacters = 0, qint64 budget = ZipArchive::kDefaultBudget)
{
    Pieces read;
    read.cut = OfficeText::ReadTextPieces(
        path, maxCharacters,
        [&read](const QString& piece) {
            read.largest = std::max(read.largest, piece.size());
            read.text += piece;
        },
        budget);
    return read;
}
} // namespace

// A text node is read as it streams: a long one gives its words piece by piece, exactly as written
// (the pieces cut no word and no reference), and one cut at the budget still gives the words before
// the cut.
TEST(ZipArchiveTest, OfficeTextTakesTheWordsOfALongTextAsItStreams)
{
    QByteArray words;
    QString expected; // of the text node; in the CDATA section the reference is text
    for (int i = 0; words.size() < 3 * 1024 * 1024; ++i) {
        const QByteArray word = TestEnv::scrambledLetters(3 + i % 11).mid(i % 3) + QByteArray::number(i);
        words += word + (i % 7 == 0 ? " &amp; " : i % 5 == 0 ? "\n" : " ");
        expected += QString::fromLatin1(word) + (i % 7 == 0 ? QStringLiteral(" & ") : i % 5 == 0 ? "\n" : " ");
    }
    const QString cdata = QString::fromLatin1(words);
    const QString path = TestEnv::home() + QStringLiteral("lang.docx");
    TestEnv::writeZip(path,
        {{QStringLiteral("word/document.xml"),
            wordDocument(paragraph(words) + paragraph("<![CDATA[" + words + "]]>"))}});
    const Pieces read = readPieces(path);
    EXPECT_FALSE(read.cut);
    // Compared where they first differ: the texts are megabytes long.
    const QString whole = expected + QLatin1Char('\n') + cdata + QStringLiteral("\n\n");
    qsizetype same = 0;
    while (same < whole.size() && same < read.text.size() && whole[same] == read.text[same])
        ++same;
    EXPECT_EQ(same, whole.size()) << "read: " << read.text.mid(same - 40, 80).toStdString()
                                  << "\nwritten: " << whole.mid(same - 40, 80).toStdString();
    EXPECT_EQ(read.text.size(), whole.size());
    EXPECT_LT(read.largest, 1024 * 1024);

    // One node of 100 MiB packed into a small file, cut at the budget: the words before the cut.
    const QString bomb = TestEnv::home() + QStringLiteral("bombe.docx");
    TestEnv::writeZip(bomb,
        {{QStringLiteral("word/document.xml"),
            wordDocument(paragraph("Vorwort " + QByteArray(100 * 1024 * 1024, 'a') + " Nachwort"))}});
    EXPECT_LT(QFileInfo(bomb).size(), 1024 * 1024);
    const Pieces cut = readPieces(bomb, 0, 8 * 1024 * 1024);
    EXPECT_TRUE(cut.cut);
    EXPECT_TRUE(cut.text.startsWith(QStringLiteral("Vorwort aaaa")));
    EXPECT_GT(cut.text.size(), 7 * 1024 * 1024);
    EXPECT_FALSE(cut.text.contains(QStringLiteral("Nachwort")));
    EXPECT_LT(cut.largest, 1024 * 1024);
    // With a limit of characters the reading stops there.
    const Pieces limited = readPieces(bomb, 1000);
    EXPECT_FALSE(limited.cut);
    EXPECT_TRUE(limited.text.startsWith(QStringLiteral("Vorwort aaaa")));
    EXPECT_LT(limited.text.size(), 1024 * 1024);
}

// Markup too long or too deep is cut, and the reading goes on after it where the part allows.
TEST(ZipArchiveTest, OfficeTextCutsHostileMarkup)
{
    const QByteArray huge(3 * 1024 * 1024, 'x');
    QByteArray nested;
    for (int i = 0; i < 200000; ++i)
        nested += "<w:r>";
    const struct
    {
        const char* name;
        QByteArray body;
        QString text;
    } cases[] = {
        {"attribute", paragraph("Vorher") + "<w:p w:rsid=\"" + huge + "\"><w:r><w:t>Nachher</w:t></w:r></w:p>",
            QStringLiteral("Vorher\nNachher\n\n")},
        {"self-closing tag", paragraph("Vorher") + "<w:p w:rsid='" + huge + "'/>" + paragraph("Nachher"),
            QStringLiteral("Vorher\n\nNachher\n\n")},
        {"comment", paragraph("Vorher") + "<!-- " + huge + " -->" + paragraph("Nachher"),
            QStringLiteral("Vorher\nNachher\n\n")},
        {"instruction", paragraph("Vorher") + "<?pi " + huge + "?>" + paragraph("Nachher"),
            QStringLiteral("Vorher\nNachher\n\n")},
        {"nesting", paragraph("Vorher") + "<w:p>" + nested + "<w:t>Zutief</w:t>", QStringLiteral("Vorher\n\n")},
    };
    for (const auto& c : cases) {
        const QString path = TestEnv::home() + QStringLiteral("feindlich.docx");
        TestEnv::writeZip(path, {{QStringLiteral("word/document.xml"), wordDocument(c.body)}});
        EXPECT_EQ(readPieces(path).text, c.text) << c.name;
    }
}
