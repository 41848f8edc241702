#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QTextBrowser;
class QVBoxLayout;

namespace DocumentRendering {
class TPdfPages;
}

// "Vorschau" without a preview program: a window of the program's own that shows a document as the
// slideshow renders it — a picture, every page of a PDF file (rendered as they scroll into view),
// text, an HTML page, a note, the words of an office file — or "Keine Vorschau". Escape closes it.
// One window, shown again for the next document.
class TFormQuickView : public QWidget
{
    Q_OBJECT
public:
    explicit TFormQuickView(QWidget* parent = nullptr);
    ~TFormQuickView() override;

    // The document file, titled by the document's name.
    void ShowFile(const QString& title, const QString& path);
    // A note as stored (its RTF, or plain text).
    void ShowNote(const QString& title, const QString& storedText);

    // What is shown now: "Keine Vorschau", "Text", "HTML", "Notiz", "Bild", "PDF".
    QString ShownKind() const { return m_kind; }
    // The pages of a PDF file, rendered or waiting to be.
    QList<QLabel*> Pages() const { return m_pages; }

    QStackedWidget* Views = nullptr;
    QLabel* LabelNone = nullptr;
    QPlainTextEdit* TextView = nullptr;
    QTextBrowser* HtmlView = nullptr;
    QScrollArea* PageArea = nullptr;
    QLabel* StatusText = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void present(const QString& title, QWidget* view, const QString& kind, const QString& status);
    void showPages(int count);
    void renderVisiblePages();
    void placeOnScreen();

    QWidget* m_pageHolder = nullptr;
    QVBoxLayout* m_pageLayout = nullptr;
    std::unique_ptr<DocumentRendering::TPdfPages> m_pdf;
    QList<QLabel*> m_pages;
    QList<bool> m_rendered;
    QImage m_picture; // a picture shown, fitted again when the window changes
    int m_pageWidth = 0;
    QString m_kind;
};
