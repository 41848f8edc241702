#include "documents/TextRecognition.h"
#include "ScannedPage.h"
#include "TestEnvironment.h"
#include "documents/TextConversion.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {
using TestEnv::scannedPage;

bool havePopplerPrograms()
{
    return !TextConversion::converterProgram(QStringLiteral("pdftotext")).isEmpty()
        && !TextConversion::converterProgram(QStringLiteral("pdfimages")).isEmpty();
}
} // namespace

// Of a blank page, a page of lines, a scanned page, a page with a small picture, a page of text and
// another scanned page, only the scanned pages are read (the pages without text lie in two runs).
TEST(TextRecognition, OnlyPagesWithAPictureAndNoTextAreRead)
{
    if (!havePopplerPrograms())
        GTEST_SKIP() << "pdftotext and pdfimages are not installed";
    const QString pdf = TestEnv::home() + QStringLiteral("pages.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(150);
        QPainter painter(&writer);
        // 1: blank
        writer.newPage(); // 2: a drawing of lines
        painter.setPen(QPen(Qt::black, 4));
        for (int i = 0; i < 20; ++i)
            painter.drawLine(0, i * 60, writer.width(), writer.height() - i * 60);
        painter.drawRect(100, 100, 600, 600);
        writer.newPage(); // 3: a scanned page
        painter.drawImage(QRect(0, 0, writer.width(), writer.height()), scannedPage());
        writer.newPage(); // 4: a small picture (a logo), under a tenth of the page
        painter.drawImage(QRect(50, 50, 200, 100), scannedPage());
        writer.newPage(); // 5: text beside a picture
        painter.drawImage(QRect(0, 0, writer.width(), writer.height() / 2), scannedPage());
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        painter.drawText(QRect(50, writer.height() / 2 + 50, writer.width() - 100, 600), Qt::TextWordWrap,
            QStringLiteral("Dieser Absatz ist echter Text mit weit mehr als vierzig Buchstaben auf der Seite."));
        writer.newPage(); // 6: another scanned page
        painter.drawImage(QRect(0, 0, writer.width(), writer.height()), scannedPage());
    }
    const std::optional<QByteArray> text = TextConversion::runConverter(
        QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text);
    const QStringList pages = TextRecognition::PdfPages(QString::fromUtf8(*text));
    ASSERT_EQ(pages.size(), 6);
    EXPECT_EQ(TextRecognition::PagesToRecognise(pdf, pages), (std::vector<int>{2, 5}));

    if (TextRecognition::program().isEmpty())
        GTEST_SKIP() << "tesseract is not installed";
    QStringList read;
    TextRecognition::beforeReading = [&read](const QString& picture) { read << picture; };
    const auto restore = qScopeGuard([] { TextRecognition::beforeReading = nullptr; });
    const std::optional<QString> recognised = TextRecognition::RecognisedText(pdf);
    ASSERT_TRUE(recognised);
    EXPECT_TRUE(recognised->contains(QStringLiteral("Sonnenblumen"))) << recognised->toStdString();
    EXPECT_EQ(read.size(), 2);
}

TEST(TextRecognition, APageHoldsLittleTextBelowTheLimitOfLettersAndDigits)
{
    EXPECT_TRUE(TextRecognition::HoldsLittleText(QString()));
    EXPECT_TRUE(TextRecognition::HoldsLittleText(QStringLiteral("  - 12 -\n Abbildung 3  ")));
    EXPECT_FALSE(TextRecognition::HoldsLittleText(QString(TextRecognition::kMaxPageCharacters, QLatin1Char('a'))));
    EXPECT_TRUE(TextRecognition::HoldsLittleText(QString(TextRecognition::kMaxPageCharacters * 3, QLatin1Char('.'))));
}
