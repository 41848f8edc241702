#pragma once

#include <QString>

#include <optional>

// Text read from pictures: scanned pages and the pages of a PDF file that carry no text. Tesseract
// does the reading, called as a converter program like pdftotext (pages of a PDF are rendered by
// pdftoppm first). A missing program makes the reading answer nothing.
namespace TextRecognition {
// The resolution at which pages without text are rendered for the reading.
constexpr int kPageDpi = 300;

// "tesseract" on the PATH; empty when it is not installed.
QString program();
// The languages read, of German and English those installed ("deu+eng"); asked once per run.
QString languages();
// The picture types whose text is read: ".jpg", ".jpeg", ".png", ".bmp", ".tif", ".tiff" (any case).
bool IsPictureFile(const QString& path);

// The text of a picture file; nullopt when the program is missing or fails.
std::optional<QString> PictureText(const QString& picture);
// The text pdftotext gave for the PDF file (its pages ended by form feeds), with every page that
// holds no letter or digit replaced by the text read from its picture. Pages that cannot be read
// stay as they were.
QString WithRecognisedPages(const QString& pdf, const QString& text);
} // namespace TextRecognition
