// bench_slideshow: how long the slideshow takes to show a 100-page PDF file at its turn, against the
// 300 ms a viewer may take to turn to the next document. The show runs without a pause, so each
// document follows as soon as the one before it is shown; the time per turn is the whole show's time
// divided by the documents shown.
#include "BenchSupport.h"
#include "platform/Registry.h"
#include "slideshow/DiaShow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>

#include <cstdio>

namespace {
constexpr double kTargetMs = 300.0;

// A PDF file of A4 pages, each with a heading and lines of text.
bool writePdf(const QString& path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(150);
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    QFont font = painter.font();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        font.setPointSize(20);
        painter.setFont(font);
        painter.drawText(100, 150, QStringLiteral("Seite %1 von %2").arg(page).arg(pages));
        font.setPointSize(10);
        painter.setFont(font);
        for (int line = 0; line < 50; ++line)
            painter.drawText(100, 260 + line * 30,
                QStringLiteral("Zeile %1: Prüfbericht über die Lieferung Nr. %2 an die Kundschaft.")
                    .arg(line + 1)
                    .arg(page));
    }
    return painter.end();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::optional<bench::Options> options = bench::parseOptions(argc, argv, {0, 10, false, {}});
    if (!options) {
        std::fprintf(stderr, "usage: bench_slideshow [--runs N] [--keep]\n");
        return 2;
    }
    QTemporaryDir folder;
    folder.setAutoRemove(!options->keep);
    const QString first = folder.filePath(QStringLiteral("Handbuch-1.pdf"));
    if (!writePdf(first, 100)) {
        std::fprintf(stderr, "the PDF file cannot be written\n");
        return 1;
    }
    QStringList files = {first};
    for (int copy = 2; copy <= options->runs; ++copy) {
        const QString file = folder.filePath(QStringLiteral("Handbuch-%1.pdf").arg(copy));
        QFile::copy(first, file);
        files << file;
    }
    bench::print(QStringLiteral("bench_slideshow: %1 PDF files of 100 pages (%2 KB each), shown one after the other\n")
                     .arg(files.size())
                     .arg(QFileInfo(first).size() / 1024));

    Registry user(folder.filePath(QStringLiteral("user.ini")));
    TFormDiaShow show(user);
    show.resize(1024, 768);
    // Whether a PDF page was on the screen during the show (the show clears it when it ends).
    bool pageShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        pageShown = pageShown
            || (show.StatusViewer->text() == QStringLiteral("PDF-Viewer") && !show.PDFContainer->pixmap().isNull());
    });
    watch.start(0);
    QElapsedTimer timer;
    timer.start();
    show.Start(files, false, Qt::black, -1, true, false);
    const double perTurnMs = double(timer.elapsed()) / files.size();
    watch.stop();
    if (!pageShown) {
        std::fprintf(stderr, "the PDF page was not shown\n");
        return 1;
    }
    bench::print(QStringLiteral("  a page shown %1 ms after its turn (target %2 ms): ratio %3\n")
                     .arg(perTurnMs, 0, 'f', 1)
                     .arg(kTargetMs, 0, 'f', 0)
                     .arg(perTurnMs / kTargetMs, 0, 'f', 2));
    bench::print(perTurnMs <= kTargetMs ? QStringLiteral("  PASS\n") : QStringLiteral("  FAIL\n"));
    return 0;
}
