/*
 * Turns a document file into something a window can show. ViewOf picks the file's view by its MIME
 * type and extension, and for text, HTML, office files and pictures it reads the content through
 * ReadText, OfficeWords or ReadPicture. For PDF files it only names the kind, and TPdfPages then
 * renders pages on demand. Failures of the DxError kind become a problem text in ViewOf and empty
 * text in OfficeWords; they are not passed on.
 */
#include "slideshow/DocumentRendering.h"

#include "documents/OfficeText.h"
#include "documents/TextConversion.h"
#include "platform/Errors.h"
#include "platform/TextCodec.h"
#include "slideshow/DiaShowRules.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QTemporaryDir>

#include <poppler-qt6.h>

namespace {
struct DocumentRenderingTr
{
    // Gives the free functions below a tr() under the translation context "DocumentRendering".
    Q_DECLARE_TR_FUNCTIONS(DocumentRendering)
};
} // namespace

namespace DocumentRendering {

QImage ReadPicture(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Because of setAutoTransform, the EXIF orientation is applied while reading.
    return reader.read();
}

QString ReadText(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(
            DocumentRenderingTr::tr("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(path, file.errorString()));
    // Only the first maxBytes bytes are read before decoding, so the text of a longer file is cut
    // off.
    return TextCodec::decodeUtf8OrWindows1252(file.read(maxBytes));
}

TPdfPages::TPdfPages(const QString& path)
    : m_document(Poppler::Document::load(path))
{
    // A failed load or a locked file leaves m_document empty and m_count at 0. pageSize and render
    // check the page against m_count first, so they never touch the empty document.
    if (!m_document || m_document->isLocked()) {
        m_document.reset();
        return;
    }
    m_document->setRenderHint(Poppler::Document::Antialiasing);
    m_document->setRenderHint(Poppler::Document::TextAntialiasing);
    m_count = std::max(0, m_document->numPages());
}

TPdfPages::~TPdfPages() = default;

QSizeF TPdfPages::pageSize(int page) const
{
    if (page < 0 || page >= m_count)
        return {};
    const std::unique_ptr<Poppler::Page> one = m_document->page(page);
    return one ? one->pageSizeF() : QSizeF();
}

QImage TPdfPages::render(int page, const QSize& area) const
{
    if (page < 0 || page >= m_count)
        return {};
    const std::unique_ptr<Poppler::Page> one = m_document->page(page);
    if (!one)
        return {};
    const QSizeF points = one->pageSizeF();
    const QSize fitted = FitPicture(area, points.toSize());
    if (fitted.isEmpty() || points.width() <= 0)
        return {};
    // This resolution makes the page width in points come out as the fitted width in pixels. An A4
    // page of 595×842 points in an 800×600 area fits to 424×600, which gives 72·424/595 ≈ 51.3
    // dpi.
    const double dpi = 72.0 * fitted.width() / points.width();
    return one->renderToImage(dpi, dpi);
}

QString OfficeWords(const QString& path, qsizetype maxCharacters)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    try {
        // The checks run in a fixed order: formats the program reads itself, then RTF, then Word
        // and Excel through their converters. Any other extension gives empty text.
        if (OfficeText::IsOfficeFile(path))
            return OfficeText::ReadText(path, maxCharacters).text;
        if (suffix == QLatin1String("rtf")) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return {};
            return RtfToText(file.read(kMaxTextBytes)).left(maxCharacters);
        }
        if (suffix != QLatin1String("doc") && suffix != QLatin1String("xls"))
            return {};
        // The converter writes into a temporary folder, which is removed together with its file
        // when this scope ends.
        const QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("words.txt"));
        const bool converted = suffix == QLatin1String("doc") ? WordToText(path, target) : ExcelToText(path, target);
        return converted ? ReadText(target, kMaxTextBytes).left(maxCharacters) : QString();
    } catch (const DxError&) {
        return {};
    }
}

TDocumentView ViewOf(const QString& path)
{
    using Kind = TDocumentView::Kind;
    TDocumentView view;
    const QFileInfo info(path);
    if (!info.isFile()) {
        view.problem = DocumentRenderingTr::tr("Die Datei \"%1\" wurde nicht gefunden.").arg(path);
        return view;
    }
    // The MIME database decides the type. A picture also needs a format that QImageReader
    // recognises.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    try {
        if (type.inherits(QStringLiteral("application/pdf"))) {
            view.kind = Kind::Pdf;
        } else if (type.name().startsWith(QLatin1String("image/")) && !QImageReader::imageFormat(path).isEmpty()) {
            view.picture = ReadPicture(path);
            // A picture that cannot be decoded keeps the kind None and gets no problem text.
            if (!view.picture.isNull())
                view.kind = Kind::Picture;
        } else if (type.inherits(QStringLiteral("text/html"))) {
            view.kind = Kind::Html;
            view.text = ReadText(path, kMaxTextBytes);
            view.folder = info.absolutePath();
        } else if (const QString suffix = info.suffix().toLower(); OfficeText::IsOfficeFile(path)
                   || suffix == QLatin1String("rtf") || suffix == QLatin1String("doc")
                   || suffix == QLatin1String("xls")) {
            // Their words, as the index reads them (an RTF file is text to the desktop, but not to read).
            view.kind = Kind::Text;
            view.text = OfficeWords(path, kMaxTextBytes);
        } else if (type.inherits(QStringLiteral("text/plain"))) {
            view.kind = Kind::Text;
            view.text = ReadText(path, kMaxTextBytes);
        }
    } catch (const DxError& error) {
        // The view is cleared first, so that a kind or text half-filled by the failing branch is
        // not shown next to the problem.
        view = TDocumentView();
        view.problem = error.message();
    }
    return view;
}

} // namespace DocumentRendering
