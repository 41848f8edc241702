/*
 * Reads text from picture files and from PDF pages that carry almost no text of their own, using
 * tesseract and poppler's command-line tools as converters. For a PDF, pdftotext's output is split
 * into pages at form feeds, and pages with fewer than kMaxPageCharacters letters and digits become
 * candidates. A candidate is kept when the pictures pdfimages lists for it cover at least
 * kMinPictureShare of the page size poppler reports. Each kept page is rendered by pdftoppm into a
 * grey PNG in a temporary folder, read by tesseract, and the texts are joined by form feeds. The
 * languages passed to tesseract are determined once per run.
 */
#include "documents/TextRecognition.h"

#include "documents/TextConversion.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <poppler-qt6.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace TextRecognition {
namespace {
// Looked up on the PATH through TextConversion for each call.
const QString kProgram = QStringLiteral("tesseract");

// Adds the area (in square points) the pictures cover on each page (counted from 0) of first to
// last, from the list pdfimages gives of them: their size in pixels and their resolution on the page.
void addPictureAreas(const QString& pdf, int first, int last, std::vector<double>& areas)
{
    // Listed pages at or past the end of areas are ignored.
    const int pageCount = int(areas.size());
    // pdfimages counts pages from 1, hence the +1 on both ends of the range.
    const std::optional<QByteArray> list = TextConversion::runConverter(QStringLiteral("pdfimages"),
        {QStringLiteral("-list"), QStringLiteral("-f"), QString::number(first + 1), QStringLiteral("-l"),
            QString::number(last + 1), pdf});
    if (!list)
        return;
    static const QRegularExpression kSpaces(QStringLiteral("\\s+"));
    for (const QByteArray& line : list->split('\n')) {
        const QStringList columns = QString::fromLatin1(line).trimmed().split(kSpaces);
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        if (columns.size() < 14)
            continue;
        bool ok = false;
        const int page = columns[0].toInt(&ok) - 1;
        if (!ok || page < 0 || page >= pageCount)
            continue;
        // Masks go with a picture that is listed as well.
        const QString type = columns[2];
        // Only "image" and "stencil" rows add area; other rows such as masks are skipped.
        if (type != QLatin1String("image") && type != QLatin1String("stencil"))
            continue;
        const double width = columns[3].toDouble();
        const double height = columns[4].toDouble();
        const double xPpi = columns[12].toDouble();
        const double yPpi = columns[13].toDouble();
        if (xPpi <= 0 || yPpi <= 0)
            continue;
        // A picture of 2480×3508 pixels at 300 ppi covers 595.2 × 841.9 points, about 501,100
        // square points, a whole A4 page.
        areas[size_t(page)] += (width / xPpi * 72.0) * (height / yPpi * 72.0);
    }
}

// The same for the pages given (ascending), each run of consecutive pages listed at once: listing
// reads every page of its range, and in a long manual the few pages without text lie far apart.
std::vector<double> pictureAreas(const QString& pdf, const std::vector<int>& pages, int pageCount)
{
    std::vector<double> areas(size_t(pageCount), 0.0);
    for (size_t i = 0; i < pages.size();) {
        size_t end = i + 1;
        // Pages {2, 3, 4, 40} form two runs, so pdfimages is called for pages 3–5 and 41–41.
        while (end < pages.size() && pages[end] == pages[end - 1] + 1)
            ++end;
        // A run that starts past the document's last page is skipped; one that runs past it is cut
        // to the last page.
        if (pages[i] < pageCount)
            addPictureAreas(pdf, pages[i], std::min(pages[end - 1], pageCount - 1), areas);
        i = end;
    }
    return areas;
}

std::optional<QString> recognisedPage(const QString& pdf, int page, const QString& folder)
{
    // pdftoppm counts pages from 1.
    const QString number = QString::number(page + 1);
    const QString root = folder + QStringLiteral("/page") + number;
    const std::optional<QByteArray> rendered = TextConversion::runConverter(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(kPageDpi), QStringLiteral("-gray"), QStringLiteral("-f"), number,
            QStringLiteral("-l"), number, QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, root});
    // With -singlefile pdftoppm adds only ".png" to the root, with no page number.
    const QString picture = root + QStringLiteral(".png");
    if (!rendered)
        return std::nullopt;
    std::optional<QString> read = PictureText(picture);
    // The rendered picture goes whether or not the reading succeeded.
    QFile::remove(picture);
    return read;
}
} // namespace

std::function<void(const QString& picture)> beforeReading;

QString program()
{
    return TextConversion::converterProgram(kProgram);
}

QString languages()
{
    static std::once_flag asked;
    static QString chosen;
    // Concurrent first callers wait for the one run; the answer, even an empty one when tesseract
    // is missing, holds for the rest of the run.
    std::call_once(asked, [] {
        const std::optional<QByteArray> list = TextConversion::runConverter(kProgram, {QStringLiteral("--list-langs")});
        QStringList installed;
        if (list)
            for (const QByteArray& line : list->split('\n'))
                installed << QString::fromUtf8(line.trimmed());
        QStringList wanted;
        for (const QString& language : {QStringLiteral("deu"), QStringLiteral("eng")})
            if (installed.contains(language))
                wanted << language;
        // German comes first: the answer is "deu+eng", "deu", "eng" or empty.
        chosen = wanted.join(QLatin1Char('+'));
    });
    return chosen;
}

bool IsPictureFile(const QString& path)
{
    static const QStringList kSuffixes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("bmp"), QStringLiteral("tif"), QStringLiteral("tiff")};
    // Lowering the suffix makes "scan.TIF" match.
    return kSuffixes.contains(QFileInfo(path).suffix().toLower());
}

bool IsPdfFile(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

std::optional<QString> PictureText(const QString& picture)
{
    if (!QFileInfo(picture).isFile())
        return std::nullopt;
    // The output base "stdout" makes tesseract print the text instead of writing a file.
    QStringList arguments = {picture, QStringLiteral("stdout")};
    if (beforeReading)
        beforeReading(picture);
    // Without an installed German or English, tesseract runs with its own default language.
    if (const QString wanted = languages(); !wanted.isEmpty())
        arguments << QStringLiteral("-l") << wanted;
    const std::optional<QByteArray> text = TextConversion::runConverter(kProgram, arguments);
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(*text);
}

QStringList PdfPages(const QString& text)
{
    QStringList pages = text.split(QLatin1Char('\f'));
    // pdftotext ends every page with a form feed: the piece after the last one is no page.
    if (pages.size() > 1 && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

bool HoldsLittleText(const QString& page)
{
    // Counts only letters and digits and stops at the limit: the 40th gives false without reading
    // further.
    int characters = 0;
    for (const QChar c : page)
        if (c.isLetterOrNumber() && ++characters >= kMaxPageCharacters)
            return false;
    return true;
}

std::vector<int> PagesToRecognise(const QString& pdf, const QStringList& pages)
{
    std::vector<int> candidates;
    for (qsizetype i = 0; i < pages.size(); ++i)
        if (HoldsLittleText(pages[i]))
            candidates.push_back(int(i));
    // When no page is short of text, the PDF is neither opened by poppler nor listed by pdfimages.
    if (candidates.empty())
        return {};
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdf);
    // A document poppler cannot load, or one that is locked, gives no pages.
    if (!document || document->isLocked())
        return {};
    const int pageCount = document->numPages();
    const std::vector<double> areas = pictureAreas(pdf, candidates, pageCount);
    std::vector<int> chosen;
    for (const int page : candidates) {
        // Pages beyond poppler's page count, and pages without any listed picture, are skipped.
        if (page >= pageCount || areas[size_t(page)] <= 0)
            continue;
        const std::unique_ptr<Poppler::Page> one = document->page(page);
        if (!one)
            continue;
        const QSizeF size = one->pageSizeF();
        const double pageArea = size.width() * size.height();
        // The cap keeps several pictures from counting for more than the page. On an A4 page of
        // about 501,100 square points, the 10% mark is about 50,110, so 60,000 square points of
        // pictures is enough.
        if (pageArea > 0 && std::min(areas[size_t(page)], pageArea) >= kMinPictureShare * pageArea)
            chosen.push_back(page);
    }
    return chosen;
}

std::optional<QString> RecognisedText(const QString& file)
{
    // Picture files are read directly; the PDF steps do not apply.
    if (IsPictureFile(file))
        return PictureText(file);
    // Any other file has nothing to read, which is empty, not a failure.
    if (!IsPdfFile(file))
        return QString();
    // "-" sends pdftotext's text to standard output.
    const std::optional<QByteArray> text = TextConversion::runConverter(QStringLiteral("pdftotext"),
        {QStringLiteral("-eol"), QStringLiteral("unix"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
            QStringLiteral("-")});
    if (!text)
        return std::nullopt;
    return RecognisedPages(file, PagesToRecognise(file, PdfPages(QString::fromUtf8(*text))));
}

std::optional<QString> RecognisedPages(const QString& pdf, const std::vector<int>& pages)
{
    // Checked before the program: a PDF with nothing to read succeeds even without tesseract.
    if (pages.empty())
        return QString();
    if (program().isEmpty())
        return std::nullopt;
    QTemporaryDir folder;
    if (!folder.isValid())
        return std::nullopt;
    QStringList read;
    for (const int page : pages) {
        // One page that cannot be read fails the whole file.
        const std::optional<QString> one = recognisedPage(pdf, page, folder.path());
        if (!one)
            return std::nullopt;
        read << *one;
    }
    return read.join(QLatin1Char('\f'));
}
} // namespace TextRecognition
