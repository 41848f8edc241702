// doxarel-makehowto: makes the short guides of the program folder's "HowTo" folder from the help
// pages. Every page "guide-*.html" of the help folder becomes a PDF named by the page's title, with
// the page's pictures.
// Usage: doxarel-makehowto <help folder> <output folder>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

namespace {
QString pageTitle(const QString& html, const QString& fallback)
{
    static const QRegularExpression title(
        QStringLiteral("<title>(.*?)</title>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = title.match(html);
    const QString text = match.hasMatch() ? match.captured(1).trimmed() : QString();
    // A title is a file name here: no folder separators.
    return text.isEmpty() ? fallback : QString(text).replace(QLatin1Char('/'), QLatin1Char('-'));
}

bool writePdf(const QString& htmlFile, const QString& outputFolder)
{
    QFile file(htmlFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString html = QString::fromUtf8(file.readAll());
    const QString title = pageTitle(html, QFileInfo(htmlFile).completeBaseName());
    QTextDocument document;
    // Pictures are found beside the page.
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(htmlFile).absolutePath() + QLatin1Char('/'));
    document.setBaseUrl(folder);
    document.setMetaInformation(QTextDocument::DocumentUrl, folder.toString());
    document.setHtml(html);
    const QString target = QDir(outputFolder).filePath(title + QStringLiteral(".pdf"));
    const QString partial = target + QStringLiteral(".part");
    {
        QPdfWriter writer(partial);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Dravonel Lumaris"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        writer.setResolution(150);
        document.print(&writer);
    }
    QFile::remove(target);
    return QFile::rename(partial, target);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: doxarel-makehowto <Hilfeordner> <Zielordner>\n");
        return 2;
    }
    const QDir help(QString::fromLocal8Bit(argv[1]));
    const QString output = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(output)) {
        std::fprintf(stderr, "Der Ordner %s kann nicht angelegt werden.\n", argv[2]);
        return 1;
    }
    for (const QString& page : help.entryList({QStringLiteral("guide-*.html")}, QDir::Files, QDir::Name)) {
        if (!writePdf(help.filePath(page), output)) {
            std::fprintf(stderr, "Die Kurzanleitung %s konnte nicht geschrieben werden.\n", qPrintable(page));
            return 1;
        }
    }
    return 0;
}
