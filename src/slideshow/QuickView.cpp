/*
 * Shows a quick view of a file or a note in its own window. A QStackedWidget holds the four views:
 * the "Keine Vorschau" label, plain text, HTML and a scroll area of page labels. ShowFile and
 * ShowNote fill one view and switch to it through present, which also places a hidden window on
 * the screen. Pictures and PDF pages first get fixed-size placeholder labels from showPages.
 * renderVisiblePages then draws the labels near the viewport and runs again on scrolling and
 * resizing. Both use m_pdf and m_picture, so these must be set before showPages runs.
 */
#include "slideshow/QuickView.h"

#include "noteeditor/NoteRtf.h"
#include "noteeditor/NoteTextDocument.h"
#include "slideshow/DiaShowRules.h"
#include "slideshow/DocumentRendering.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
// The gap between pages and around them. renderVisiblePages also uses it to estimate where a page
// sits before the layout has run.
constexpr int kPageGap = 12;
} // namespace

TFormQuickView::TFormQuickView(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormQuickView"));
    setWindowTitle(tr("Vorschau"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Views = new QStackedWidget(this);
    LabelNone = new QLabel(tr("Keine Vorschau"), Views);
    LabelNone->setObjectName(QStringLiteral("LabelNone"));
    LabelNone->setAlignment(Qt::AlignCenter);
    LabelNone->setWordWrap(true);
    TextView = new QPlainTextEdit(Views);
    TextView->setObjectName(QStringLiteral("TextView"));
    TextView->setReadOnly(true);
    HtmlView = new QTextBrowser(Views);
    HtmlView->setObjectName(QStringLiteral("HtmlView"));
    HtmlView->setOpenLinks(false); // a page shown here never leads elsewhere
    PageArea = new QScrollArea(Views);
    PageArea->setObjectName(QStringLiteral("PageArea"));
    PageArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    PageArea->setBackgroundRole(QPalette::Dark);
    // The holder is made without a parent because setWidget makes the scroll area its owner.
    m_pageHolder = new QWidget;
    m_pageLayout = new QVBoxLayout(m_pageHolder);
    m_pageLayout->setSpacing(kPageGap);
    m_pageLayout->setContentsMargins(kPageGap, kPageGap, kPageGap, kPageGap);
    PageArea->setWidget(m_pageHolder);
    PageArea->setWidgetResizable(true);
    for (QWidget* view : {static_cast<QWidget*>(LabelNone), static_cast<QWidget*>(TextView),
             static_cast<QWidget*>(HtmlView), static_cast<QWidget*>(PageArea)})
        Views->addWidget(view);
    layout->addWidget(Views, 1);
    StatusText = new QLabel(this);
    StatusText->setObjectName(QStringLiteral("StatusText"));
    StatusText->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(StatusText);
    // Scrolling renders the pages that come into view; resizeEvent does the same.
    connect(PageArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &TFormQuickView::renderVisiblePages);
}

TFormQuickView::~TFormQuickView() = default;

void TFormQuickView::ShowFile(const QString& title, const QString& path)
{
    using Kind = DocumentRendering::TDocumentView::Kind;
    const DocumentRendering::TDocumentView view = DocumentRendering::ViewOf(path);
    // The previous PDF and picture are dropped first, so the old document is never drawn into the
    // new labels.
    m_pdf.reset();
    m_picture = QImage();
    switch (view.kind) {
    case Kind::Text:
        TextView->setPlainText(view.text);
        present(title, TextView, QStringLiteral("Text"), path);
        return;
    case Kind::Html:
        HtmlView->setSearchPaths({view.folder});
        HtmlView->setHtml(view.text);
        present(title, HtmlView, QStringLiteral("HTML"), path);
        return;
    case Kind::Picture:
        m_picture = view.picture;
        // present runs before showPages because it shows and places a hidden window first. That
        // way the viewport width that showPages measures is the real one.
        present(title, PageArea, QStringLiteral("Bild"),
            tr("%1 (%2 × %3 Bildpunkte)").arg(path).arg(view.picture.width()).arg(view.picture.height()));
        showPages(1);
        return;
    case Kind::Pdf: {
        m_pdf = std::make_unique<DocumentRendering::TPdfPages>(path);
        if (m_pdf->count() > 0) {
            present(title, PageArea, QStringLiteral("PDF"), tr("%1 (%2 Seiten)").arg(path).arg(m_pdf->count()));
            showPages(m_pdf->count());
            return;
        }
        // A PDF without pages (damaged, locked or empty) falls back to the label with a reason.
        m_pdf.reset();
        LabelNone->setText(tr("Keine Vorschau") + QStringLiteral("\n\n")
            + tr("Die PDF-Datei \"%1\" kann nicht gelesen werden.").arg(path));
        present(title, LabelNone, QStringLiteral("Keine Vorschau"), path);
        return;
    }
    case Kind::None: break;
    }
    LabelNone->setText(
        view.problem.isEmpty() ? tr("Keine Vorschau") : tr("Keine Vorschau") + QStringLiteral("\n\n") + view.problem);
    present(title, LabelNone, QStringLiteral("Keine Vorschau"), path);
}

void TFormQuickView::ShowNote(const QString& title, const QString& storedText)
{
    m_pdf.reset();
    m_picture = QImage();
    QTextDocument* document = HtmlView->document();
    // A note that NoteRtf can read is built straight into the browser's document; otherwise its
    // plain text is shown.
    if (const std::optional<NoteDocument> note = NoteRtf::readAny(storedText))
        NoteTextDocument::fromNote(*note, *document);
    else
        HtmlView->setPlainText(NoteRtf::plainText(storedText));
    present(title, HtmlView, QStringLiteral("Notiz"), tr("Notiz"));
}

void TFormQuickView::present(const QString& title, QWidget* view, const QString& kind, const QString& status)
{
    m_kind = kind;
    setWindowTitle(tr("Vorschau - %1").arg(title));
    StatusText->setText(status);
    Views->setCurrentWidget(view);
    // Only a hidden window is placed, so an open window keeps the place and size the user gave it.
    if (!isVisible())
        placeOnScreen();
    show();
    raise();
    activateWindow();
}

void TFormQuickView::showPages(int count)
{
    // The old labels are deleted and the layout is emptied of their items and the trailing
    // stretch.
    qDeleteAll(m_pages);
    m_pages.clear();
    m_rendered.clear();
    while (QLayoutItem* item = m_pageLayout->takeAt(0))
        delete item;
    // The pages leave room for the vertical scroll bar, so that none is needed across.
    const int scrollBar = PageArea->verticalScrollBar()->isVisible()
        ? 0
        : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, PageArea->verticalScrollBar());
    // A visible scroll bar already narrows the viewport, so nothing more is taken off. With a
    // 700-pixel viewport and a hidden 16-pixel bar, the width is 700 − 24 − 16 = 660; it is never
    // below 100.
    m_pageWidth = std::max(100, PageArea->viewport()->width() - 2 * kPageGap - scrollBar);
    for (int page = 0; page < count; ++page) {
        auto* label = new QLabel(m_pageHolder);
        label->setObjectName(QStringLiteral("Page%1").arg(page + 1));
        label->setAlignment(Qt::AlignCenter);
        // Waiting pages take their place, so that the scroll bar is right from the start.
        const QSizeF size = m_pdf ? m_pdf->pageSize(page) : QSizeF(m_picture.size());
        // The height of 1 << 20 leaves the width as the only limit: a 595×842-point page at width
        // 660 becomes 660×934.
        QSize fitted = FitPicture(QSize(m_pageWidth, 1 << 20), size.toSize());
        if (!m_pdf && (m_picture.width() <= m_pageWidth))
            fitted = m_picture.size(); // a small picture keeps its size
        // A page without a size gets a square placeholder as wide as the page width.
        label->setFixedSize(fitted.isEmpty() ? QSize(m_pageWidth, m_pageWidth) : fitted);
        if (m_pdf) {
            // PDF labels are filled with the base colour, so a page shows as a blank sheet until
            // it is rendered.
            label->setAutoFillBackground(true);
            label->setBackgroundRole(QPalette::Base);
        }
        m_pageLayout->addWidget(label, 0, Qt::AlignHCenter);
        label->show();
        m_pages << label;
        m_rendered << false;
    }
    m_pageLayout->addStretch();
    m_pageLayout->activate(); // the pages have their places before the first are rendered
    // setValue only signals when the value changes, so the explicit call below also covers a
    // scroll bar that was already at 0.
    PageArea->verticalScrollBar()->setValue(0);
    renderVisiblePages();
}

void TFormQuickView::renderVisiblePages()
{
    const int top = PageArea->verticalScrollBar()->value();
    const int bottom = top + PageArea->viewport()->height();
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        if (m_rendered[i])
            continue;
        QLabel* label = m_pages[i];
        // The page's place, laid out or (before the first layout) estimated from the pages above.
        int y = label->y();
        // The estimate uses this page's height for every page above it: page index 2 with height
        // 934 is put at 12 + 2·946 = 1904.
        if (y == 0 && i > 0)
            y = kPageGap + int(i) * (label->height() + kPageGap);
        // Pages up to one page height above or below the viewport are rendered too. Each page is
        // rendered once and then marked as done.
        if (y > bottom + label->height() || y + label->height() < top - label->height())
            continue;
        const QImage image = m_pdf ? m_pdf->render(int(i), label->size())
                                   : m_picture.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!image.isNull())
            label->setPixmap(QPixmap::fromImage(image));
        else
            label->setText(tr("Seite %1 kann nicht dargestellt werden.").arg(i + 1));
        m_rendered[i] = true;
    }
}

void TFormQuickView::placeOnScreen()
{
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The window takes three fifths of the width and four fifths of the height, at least 480×360
    // and never more than the screen: an available area of 1920×1040 gives 1152×832.
    const QSize size(std::max(480, available.width() * 3 / 5), std::max(360, available.height() * 4 / 5));
    QRect frame(QPoint(), size.boundedTo(available.size()));
    frame.moveCenter(owner ? owner->frameGeometry().center() : available.center());
    // Fully on the screen.
    frame.moveLeft(std::clamp(frame.left(), available.left(), available.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), available.top(), available.bottom() - frame.height() + 1));
    resize(frame.size());
    move(frame.topLeft());
}

void TFormQuickView::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window; every other key goes on to QWidget.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormQuickView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // After a resize, pages that are newly in view are rendered. The labels keep the sizes that
    // showPages gave them.
    renderVisiblePages();
}
