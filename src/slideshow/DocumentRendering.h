#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

namespace Poppler {
class Document;
}

// How the program shows a document file itself, in the slideshow and in the quick view: pictures,
// the pages of a PDF file, text, HTML and the words of an office file. One piece of rendering for
// both windows.
namespace DocumentRendering {

// A picture file as Qt reads it, turned as its EXIF data says; a null image when it cannot be read.
QImage ReadPicture(const QString& path);

// The text of a text or HTML file, read as UTF-8 when valid, else as Windows-1252; at most maxBytes.
QString ReadText(const QString& path, qint64 maxBytes);

// The pages of a PDF file, rendered one at a time. A damaged, locked or empty file has no pages.
class TPdfPages
{
public:
    explicit TPdfPages(const QString& path);
    ~TPdfPages();
    TPdfPages(const TPdfPages&) = delete;
    TPdfPages& operator=(const TPdfPages&) = delete;

    int count() const { return m_count; }
    // The page's size in points; empty for a page that is not there.
    QSizeF pageSize(int page) const;
    // The page rendered to fit into the area (its proportions kept); a null image when it cannot be.
    QImage render(int page, const QSize& area) const;

private:
    std::unique_ptr<Poppler::Document> m_document;
    int m_count = 0;
};

// What a file shows in the quick view.
struct TDocumentView
{
    enum class Kind {
        None, // "Keine Vorschau"
        Text, // text: plain text
        Html, // text: an HTML page whose links are relative to folder
        Picture, // picture
        Pdf, // the pages, rendered by the viewer (TPdfPages)
    };
    Kind kind = Kind::None;
    QString text;
    QString folder;
    QImage picture;
    // Why nothing is shown, for a file that could not be read.
    QString problem;
};

// The most text the quick view reads from a file.
inline constexpr qint64 kMaxTextBytes = 4 * 1024 * 1024;

// The words of an office document as the full-text index reads them (OpenDocument and Office Open
// XML in the program, RTF by the RTF reader, Word and Excel through their text converters), at
// most maxCharacters; empty when there are none or they cannot be read.
QString OfficeWords(const QString& path, qsizetype maxCharacters);

// The quick view's content of the file, by what the file is: a picture Qt reads, a PDF file, an
// HTML file, an office file (its text), any other text file; else nothing.
TDocumentView ViewOf(const QString& path);

} // namespace DocumentRendering
