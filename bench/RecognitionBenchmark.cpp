// bench_recognition: the text of one A4 page scanned at 300 dpi, read through the program's
// converter, against "tesseract PICTURE stdout" on the same picture run from the shell.
#include "BenchSupport.h"
#include "documents/TextRecognition.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <cstdio>

namespace {
constexpr double kTargetRatio = 1.5;

// A page of a letter as a scanner gives it: A4 at 300 dpi, grey text on white.
bool writePage(const QString& path)
{
    // 2480 x 3508 pixels is A4 (210 x 297 mm) at 300 dpi, since 210 / 25.4 * 300 ≈ 2480, with one
    // grey byte per pixel.
    QImage page(2480, 3508, QImage::Format_Grayscale8);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(64);
    painter.setFont(font);
    painter.drawText(240, 400, QStringLiteral("Lieferschein Nr. 4711"));
    font.setPixelSize(42);
    painter.setFont(font);
    const QStringList words = {QStringLiteral("Die"), QStringLiteral("Lieferung"), QStringLiteral("umfasst"),
        QStringLiteral("zwölf"), QStringLiteral("Kartons"), QStringLiteral("Büromaterial"), QStringLiteral("und"),
        QStringLiteral("wird"), QStringLiteral("am"), QStringLiteral("Montag"), QStringLiteral("übergeben.")};
    for (int line = 0; line < 40; ++line) {
        QStringList text;
        for (int word = 0; word < 9; ++word)
            text << words.at((line * 3 + word) % words.size());
        painter.drawText(240, 560 + line * 70, text.join(QLatin1Char(' ')));
    }
    // The painter must end before saving, so that everything drawn is in the image.
    painter.end();
    return page.save(path, "PNG");
}
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // The defaults give 3 runs and --keep off.
    const std::optional<bench::Options> options = bench::parseOptions(argc, argv, {0, 3, false, {}});
    if (!options) {
        std::fprintf(stderr, "usage: bench_recognition [--runs N] [--keep]\n");
        return 2;
    }
    if (TextRecognition::program().isEmpty()) {
        std::fprintf(stderr, "tesseract is not installed\n");
        return 2;
    }
    QTemporaryDir folder;
    // With --keep the folder and the picture stay after the program ends.
    folder.setAutoRemove(!options->keep);
    const QString picture = folder.filePath(QStringLiteral("Seite.png"));
    if (!writePage(picture)) {
        std::fprintf(stderr, "the page cannot be written\n");
        return 1;
    }
    const QString languages = TextRecognition::languages();
    bench::print(QStringLiteral("bench_recognition: one A4 page at 300 dpi, %1 runs, languages %2\n")
                     .arg(options->runs)
                     .arg(languages));

    std::vector<double> program;
    std::vector<double> shell;
    QString text;
    for (int run = 0; run < options->runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Only the last run's text is kept, and a failed read becomes an empty string, which fails
        // the check below.
        text = TextRecognition::PictureText(picture).value_or(QString());
        program.push_back(timer.elapsed() / 1000.0);

        timer.restart();
        QStringList arguments = {picture, QStringLiteral("stdout")};
        // Tesseract gets the same languages as the converter, so that both read the page alike.
        if (!languages.isEmpty())
            arguments << QStringLiteral("-l") << languages;
        QProcess process;
        process.start(TextRecognition::program(), arguments);
        process.waitForFinished(-1);
        shell.push_back(timer.elapsed() / 1000.0);
    }
    if (!text.contains(QStringLiteral("Lieferschein"))) {
        std::fprintf(stderr, "the page was not read\n");
        return 1;
    }
    auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        // With an even count the two middle times are averaged: {1, 2, 3, 4} gives 2.5.
        return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    };
    // For example, 3.0 s against 2.4 s gives a ratio of 1.25, which passes.
    const double ratio = median(program) / median(shell);
    bench::print(QStringLiteral("  program's converter %1 s, tesseract from the shell %2 s (medians): ratio %3 "
                                "(target at most %4)\n")
                     .arg(median(program), 0, 'f', 2)
                     .arg(median(shell), 0, 'f', 2)
                     .arg(ratio, 0, 'f', 2)
                     .arg(kTargetRatio, 0, 'f', 1));
    // The verdict is only printed; the exit code is 0 either way.
    bench::print(ratio <= kTargetRatio ? QStringLiteral("  PASS\n") : QStringLiteral("  FAIL\n"));
    return 0;
}
