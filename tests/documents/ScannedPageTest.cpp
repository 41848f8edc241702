/*
 * Tests how scanned page pictures are saved. FormatOf picks JPEG only for a .jpg extension, in any
 * case, and BMP for everything else. Write either produces a complete file or throws IoError and
 * leaves an existing file unchanged.
 */
#include "documents/ScannedPage.h"
#include "TestEnvironment.h"
#include "platform/Errors.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(ScannedPageTest, TheExtensionChoosesTheFormat)
{
    // Only .jpg counts as JPEG; .jpeg and a name without an extension both fall back to BMP.
    const QList<QPair<QString, QByteArray>> cases = {
        {"/a/Brief.jpg", "JPEG"},
        {"/a/Brief.JPG", "JPEG"},
        {"/a/Brief.bmp", "BMP"},
        {"/a/Brief.jpeg", "BMP"},
        {"/a/Brief", "BMP"},
    };
    for (const auto& [file, format] : cases)
        EXPECT_EQ(ScannedPage::FormatOf(file), format) << file.toStdString();
}

TEST(ScannedPageTest, APictureIsWrittenWholeOrNotAtAll)
{
    QImage picture(30, 40, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    const QString jpeg = TestEnv::home() + "Scan/Seite.JPG";
    TestEnv::makeFolder("Scan");
    ScannedPage::Write(picture, jpeg);
    // The file's first bytes and its size when read back show that a whole picture was written in
    // the format its extension chose.
    EXPECT_TRUE(TestEnv::readFile(jpeg).startsWith("\xff\xd8\xff"));
    EXPECT_EQ(QImage(jpeg).size(), QSize(30, 40));

    // A failed write leaves the file that was there as it was.
    const QString bitmap = TestEnv::writeFile("Scan/Seite.bmp", "alt");
    EXPECT_THROW(ScannedPage::Write(QImage(), bitmap), IoError);
    EXPECT_EQ(TestEnv::readFile(bitmap), "alt");
    try {
        // A null image and a path below a plain file both fail, and the old content has to survive
        // each failure.
        ScannedPage::Write(picture, bitmap + "/Unter.bmp");
        ADD_FAILURE() << "a file is no folder";
    } catch (const IoError& error) {
        EXPECT_TRUE(error.message().startsWith("Das Bild konnte nicht in die Datei")) << error.message().toStdString();
    }
    EXPECT_EQ(TestEnv::readFile(bitmap), "alt");
    ScannedPage::Write(picture, bitmap);
    EXPECT_TRUE(TestEnv::readFile(bitmap).startsWith("BM"));
}
