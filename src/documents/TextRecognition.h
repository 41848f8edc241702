#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Text read from pictures: scanned pages and the pages of a PDF file that hold a picture and
// (almost) no text. Tesseract does the reading, called as a converter program like pdftotext
// (pages of a PDF are rendered by pdftoppm first). A missing program makes the reading answer
// nothing.
namespace TextRecognition {
// The resolution at which pages without text are rendered for the reading.
constexpr int kPageDpi = 300;
// A PDF page is read only when it holds fewer letters and digits than this...
constexpr int kMaxPageCharacters = 40;
// ...and its pictures cover at least this share of it.
constexpr double kMinPictureShare = 0.10;

// "tesseract" on the PATH; empty when it is not installed.
QString program();
// The languages read, of German and English those installed ("deu+eng"); asked once per run.
QString languages();
// The picture types whose text is read: ".jpg", ".jpeg", ".png", ".bmp", ".tif", ".tiff" (any case).
bool IsPictureFile(const QString& path);
bool IsPdfFile(const QString& path);

// The text of a picture file; nullopt when the program is missing or fails.
std::optional<QString> PictureText(const QString& picture);

// The pages of pdftotext's text (each ended by a form feed).
QStringList PdfPages(const QString& text);
// Whether the page holds so little text that it is worth a look for a picture.
bool HoldsLittleText(const QString& page);
// The pages (counted from 0) to be read: of those with little text, the ones whose pictures cover
// a real part of the page. The PDF file's pictures are listed (pdfimages) once for each run of
// consecutive pages with little text, its page sizes asked of poppler; a page whose size cannot be
// told is left alone.
std::vector<int> PagesToRecognise(const QString& pdf, const QStringList& pages);
// The text read from the file: a picture file's, or that of the PDF pages PagesToRecognise chooses
// (pages apart by form feeds). Empty when nothing is to be read; nullopt when the reading failed.
std::optional<QString> RecognisedText(const QString& file);
// The text read from those pages of the PDF file (counted from 0), as RecognisedText gives it.
std::optional<QString> RecognisedPages(const QString& pdf, const std::vector<int>& pages);

// For tests: called with each picture just before it is read.
extern std::function<void(const QString& picture)> beforeReading;
} // namespace TextRecognition
