/*
 * Plays a list of files full screen in a frameless, maximized dialog. Start builds a
 * TDiaShowSequence, runs the dialog's own event loop and cleans up when it returns. showNext
 * either steps through the open PDF's pages or takes the next file, and displayNow picks a viewer
 * by the file's kind. A single-shot timer, restarted by startPause after each slide, drives a
 * timed show, while keys and the context menu step, hold or end it. Office files are converted
 * asynchronously; results are cached per path until the show ends and then removed. The window
 * placement is read in the constructor and saved in the destructor under one settings key.
 */
#include "slideshow/DiaShow.h"

#include "platform/Errors.h"
#include "platform/Registry.h"
#include "settings/RegistryKeys.h"
#include "slideshow/DocumentRendering.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <random>

namespace {
// Both restorePlacement and savePlacement use this key, so the stored geometry is found again on
// the next run.
QString placementKey()
{
    return RegistryKeys::kComponentSettings + TFormDiaShow::kKey;
}

} // namespace

// PanelShow gets no layout: its viewers are children placed by hand, in resizeEvent,
// startConversion, displayNow and placeShownPicture.
TFormDiaShow::TFormDiaShow(Registry& user, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_user(user)
{
    setObjectName(QStringLiteral("FormDiaShow"));
    setWindowTitle(tr("Diashow"));
    PanelShow = new QWidget(this);
    PanelShow->setObjectName(QStringLiteral("PanelShow"));
    PanelShow->setAutoFillBackground(true);
    // Scaled contents stretch the pixmap to the label's geometry, which placeShownPicture sets to
    // the fitted size, so the label's size is the picture's size on screen.
    auto picture = [this](const char* name) {
        auto* label = new QLabel(PanelShow);
        label->setObjectName(QLatin1String(name));
        label->setScaledContents(true);
        label->hide();
        return label;
    };
    ImageA = picture("ImageA");
    ImageB = picture("ImageB");
    PDFContainer = picture("PDFContainer");
    ConvertingLabel = new QLabel(PanelShow);
    ConvertingLabel->setObjectName(QStringLiteral("ConvertingLabel"));
    ConvertingLabel->setAlignment(Qt::AlignCenter);
    ConvertingLabel->setWordWrap(true);
    QFont large = ConvertingLabel->font();
    // The conversion notice is drawn at one and a half times the default font size.
    large.setPointSizeF(large.pointSizeF() * 1.5);
    ConvertingLabel->setFont(large);
    ConvertingLabel->hide();
    HtmlViewer = new QTextBrowser(PanelShow);
    HtmlViewer->setObjectName(QStringLiteral("HtmlViewer"));
    // With links not opened, clicking a link in a shown web page leaves the page in place.
    HtmlViewer->setOpenLinks(false);
    HtmlViewer->setFrameShape(QFrame::NoFrame);
    HtmlViewer->hide();

    StatusBar = new QWidget(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setAutoFillBackground(true);
    auto* status = new QHBoxLayout(StatusBar);
    status->setContentsMargins(6, 2, 6, 2);
    status->setSpacing(8);
    StatusIcon = new QLabel(StatusBar);
    StatusIcon->setObjectName(QStringLiteral("StatusIcon"));
    StatusViewer = new QLabel(StatusBar);
    StatusViewer->setObjectName(QStringLiteral("StatusViewer"));
    StatusViewer->setMinimumWidth(120);
    StatusCount = new QLabel(StatusBar);
    StatusCount->setObjectName(QStringLiteral("StatusCount"));
    StatusCount->setAlignment(Qt::AlignCenter);
    StatusCount->setMinimumWidth(100);
    StatusFile = new QLabel(StatusBar);
    StatusFile->setObjectName(QStringLiteral("StatusFile"));
    status->addWidget(StatusIcon);
    status->addWidget(StatusViewer);
    status->addWidget(StatusCount);
    status->addWidget(StatusFile, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelShow, 1);
    layout->addWidget(StatusBar);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    MClose = PopupMenu->addAction(tr("Schließen"));
    MClose->setObjectName(QStringLiteral("MClose"));
    MClose->setStatusTip(tr("Diashow beenden"));
    MClose->setToolTip(tr("Diashow beenden"));
    MPause = PopupMenu->addAction(tr("Pause"));
    MPause->setObjectName(QStringLiteral("MPause"));
    MPause->setCheckable(true);
    MPause->setStatusTip(tr("Diashow anhalten"));
    MPause->setToolTip(tr("Diashow anhalten"));
    connect(MClose, &QAction::triggered, this, &TFormDiaShow::RequestClose);
    connect(MPause, &QAction::triggered, this, [this] { SetPaused(!m_paused); });

    // Single-shot: each slide starts its own pause through startPause, so nothing advances until
    // the slide has been shown. A timeout during a pause only records that the step is owed, and
    // SetPaused(false) takes it.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_paused)
            m_advanceWhenResumed = true;
        else
            showNext();
    });
    // Keys reach the show wherever the focus is.
    for (QWidget* viewer : {static_cast<QWidget*>(HtmlViewer), HtmlViewer->viewport(), PanelShow})
        viewer->installEventFilter(this);
    // The placement is applied before Start maximizes the window, so it is the size the window
    // returns to when un-maximized.
    restorePlacement();
}

TFormDiaShow::~TFormDiaShow()
{
    // The PDF is released first; stopConversions(true) then kills a running conversion and removes
    // every PDF made during the show before the placement is written.
    closePdf();
    stopConversions(true);
    savePlacement();
}

void TFormDiaShow::restorePlacement()
{
    const QString key = placementKey();
    // Without a stored Left the window keeps its default geometry; the other values fall back to
    // defaults and are held to at least 100 pixels, so a stored width of 50 becomes 100.
    const std::optional<int> left = m_user.readInteger(key, QStringLiteral("Left"));
    if (!left)
        return;
    const int top = m_user.readInteger(key, QStringLiteral("Top"), 0);
    const int height = m_user.readInteger(key, QStringLiteral("Height"), 480);
    const int width = m_user.readInteger(key, QStringLiteral("Width"), 640);
    setGeometry(*left, top, std::max(width, 100), std::max(height, 100));
}

void TFormDiaShow::savePlacement()
{
    // A maximized, minimized or full-screen geometry is not a placement to restore, so the stored
    // one is left as it was.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const QString key = placementKey();
    const QRect bounds = geometry();
    m_user.writeInteger(key, QStringLiteral("Left"), bounds.left());
    m_user.writeInteger(key, QStringLiteral("Top"), bounds.top());
    m_user.writeInteger(key, QStringLiteral("Height"), bounds.height());
    m_user.writeInteger(key, QStringLiteral("Width"), bounds.width());
    m_user.writeBool(key, QStringLiteral("Floating"), false);
    m_user.flush();
}

// --- the show ---------------------------------------------------------------------------------

void TFormDiaShow::Start(
    const QStringList& files, bool random, const QColor& background, int pauseSeconds, bool timed, bool loop)
{
    QStringList list = files;
    if (random) {
        // The seed is the current time in milliseconds, cut to 32 bits, so two shows rarely get
        // the same order.
        std::mt19937 generator(std::uint32_t(QDateTime::currentMSecsSinceEpoch()));
        list = ShuffledFiles(list, generator);
    }
    // A new sequence replaces any earlier one, and the flags below are reset, so a second Start on
    // the same dialog begins cleanly.
    m_sequence = std::make_unique<TDiaShowSequence>(list, loop);
    m_timed = timed;
    m_pauseSeconds = pauseSeconds;
    m_paused = false;
    m_advanceWhenResumed = false;
    m_closing = false;
    MPause->setChecked(false);
    m_background = background;
    for (QWidget* widget : {static_cast<QWidget*>(this), PanelShow, StatusBar, HtmlViewer->viewport()}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::Base, background);
        // The status texts stay readable on a dark background.
        palette.setColor(QPalette::WindowText, background.lightness() < 128 ? Qt::white : Qt::black);
        widget->setPalette(palette);
    }
    StatusIcon->clear();
    StatusViewer->clear();
    StatusCount->clear();
    StatusFile->clear();
    hideViewers();
    setWindowState(windowState() | Qt::WindowMaximized);
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The mouse cursor goes to the horizontal centre of the primary screen, 12 pixels above
        // its bottom edge.
        QCursor::setPos(area.center().x(), area.bottom() - 12);
    }
    // The first document follows once the window shows (a timer, so that it comes also while
    // another handler waits in an event loop of its own).
    QTimer::singleShot(1, this, &TFormDiaShow::showNext);
    // Blocks until the show ends; the steps after it run once the dialog is closed and remove the
    // PDFs converted during this show.
    exec();
    m_timer.stop();
    hideViewers();
    closePdf();
    stopConversions(true);
}

void TFormDiaShow::showNext()
{
    // Catches the delayed first call and timer ticks that arrive after the show was closed or
    // before a sequence exists.
    if (m_closing || !isVisible() || !m_sequence)
        return;
    // A PDF file shows its pages one after another before the next document comes.
    if (m_pages && m_page + 1 < m_pages->count()) {
        ++m_page;
        showPdfPage();
        startPause();
        return;
    }
    closePdf();
    // The slide is left: a conversion for it is of no use any more.
    stopConversions(false);
    const std::optional<int> index = m_sequence->next();
    if (!index) {
        // The sequence has no further file, so the show ends.
        RequestClose();
        return;
    }
    // The index is zero-based, so index 0 of 5 files reads "1 von 5".
    StatusCount->setText(tr("%1 von %2").arg(*index + 1).arg(m_sequence->count()));
    display(m_sequence->files()[*index]);
    // A slide waiting for its conversion starts its pause once it shows the document.
    if (!m_conversion)
        startPause();
}

void TFormDiaShow::startPause()
{
    // A negative pause counts as 0, so the next slide follows as soon as the event loop runs. An
    // untimed show never starts the timer, so only keys step it.
    if (m_timed)
        m_timer.start(std::max(m_pauseSeconds, 0) * 1000);
}

void TFormDiaShow::RequestClose()
{
    // Setting the flag first keeps a showNext still pending from displaying anything more.
    m_closing = true;
    m_timer.stop();
    if (isVisible())
        done(QDialog::Accepted);
}

void TFormDiaShow::done(int result)
{
    // Also reached when the dialog is closed some other way. The running conversion is dropped,
    // but m_converted stays until Start removes its PDFs.
    m_closing = true;
    m_timer.stop();
    stopConversions(false);
    QDialog::done(result);
}

void TFormDiaShow::SetPaused(bool paused)
{
    // Repeating the current state changes nothing, so a second resume cannot step twice.
    if (paused == m_paused)
        return;
    m_paused = paused;
    MPause->setChecked(paused);
    if (paused) {
        // The pause notice replaces the "x von y" count until the show goes on.
        StatusCount->setText(QStringLiteral("* ") + tr("Pause") + QStringLiteral(" *"));
        return;
    }
    StatusCount->clear();
    // The timer ran out during the pause, so the owed step is taken now; otherwise the slide waits
    // for the next timeout or key.
    if (m_advanceWhenResumed) {
        m_advanceWhenResumed = false;
        showNext();
    }
}

bool TFormDiaShow::handleKey(int key)
{
    // This holds for every key, Escape included: Escape first ends the pause and only a second
    // Escape closes the show.
    if (m_paused) {
        // While paused a key only ends the pause.
        SetPaused(false);
        return true;
    }
    switch (key) {
    case Qt::Key_Escape: RequestClose(); return true;
    case Qt::Key_Pause: SetPaused(true); return true;
    // Modifier keys return false, so they neither step nor end the show and go on to the dialog's
    // default handling.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr: return false;
    default: break;
    }
    // A key arriving while a slide is being prepared is used up without stepping, so it cannot
    // start a second display inside the first.
    if (m_busy)
        return true;
    // Stops the pending pause so that the timer cannot step again right after this manual step.
    m_timer.stop();
    showNext();
    return true;
}

void TFormDiaShow::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event->key()))
        QDialog::keyPressEvent(event);
}

bool TFormDiaShow::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the text browser, its viewport and PanelShow, so keys that would scroll the
    // browser step the show instead, and a right click there opens the show's menu.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleKey(key->key()))
            return true;
    } else if (event->type() == QEvent::ContextMenu) {
        PopupMenu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormDiaShow::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu->popup(event->globalPos());
}

void TFormDiaShow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The browser and the conversion notice fill the panel, and the shown picture is fitted again
    // from m_picture. A PDF page is not re-rendered; its kept image is only re-fitted.
    HtmlViewer->setGeometry(PanelShow->rect());
    ConvertingLabel->setGeometry(PanelShow->rect());
    placeShownPicture();
}

// --- displaying a file ------------------------------------------------------------------------

void TFormDiaShow::hideViewers()
{
    ImageA->hide();
    ImageB->hide();
    PDFContainer->hide();
    // Clearing m_shownImage makes the next showPicture use ImageA. Clearing m_picture keeps
    // placeShownPicture from resizing a hidden label.
    PDFContainer->clear();
    HtmlViewer->hide();
    HtmlViewer->clear();
    ConvertingLabel->hide();
    ConvertingLabel->clear();
    m_shownImage = nullptr;
    m_picture = QImage();
}

void TFormDiaShow::whileBusy(const std::function<void()>& work)
{
    m_busy = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The guard restores the cursor and m_busy even when the work throws.
    const auto restore = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        m_busy = false;
    });
    work();
}

void TFormDiaShow::display(const QString& path)
{
    whileBusy([&] { displayNow(path); });
}

void TFormDiaShow::displayNow(const QString& path)
{
    // The path is shown first so that it stays visible when no preview follows.
    StatusFile->setText(QStringLiteral(" ") + path);
    StatusIcon->clear();
    const TDiaShowKind kind = DiaShowKindOf(path);
    // A missing path or one that is not a regular file replaces the path text with "nicht
    // vorhanden".
    if (!QFileInfo(path).isFile()) {
        hideViewers();
        StatusViewer->setText(tr("Keine Vorschau"));
        StatusFile->setText(QStringLiteral(" ") + tr("nicht vorhanden"));
        return;
    }
    auto noPreview = [this] {
        hideViewers();
        StatusViewer->setText(tr("Keine Vorschau"));
    };
    switch (kind) {
    case TDiaShowKind::Text:
    case TDiaShowKind::WebPage: {
        QString text;
        try {
            text = DocumentRendering::ReadText(path, DocumentRendering::kMaxTextBytes);
        } catch (const DxError&) {
            noPreview();
            return;
        }
        hideViewers();
        // Relative references in the shown HTML are looked up in the file's own folder.
        HtmlViewer->setSearchPaths({QFileInfo(path).absolutePath()});
        if (kind == TDiaShowKind::Text) {
            HtmlViewer->setPlainText(text);
            StatusIcon->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16));
            StatusViewer->clear();
        } else {
            HtmlViewer->setHtml(text);
            StatusViewer->setText(tr("HTML-Viewer"));
        }
        HtmlViewer->setGeometry(PanelShow->rect());
        HtmlViewer->show();
        HtmlViewer->setFocus();
        return;
    }
    case TDiaShowKind::Picture: {
        const QImage image = DocumentRendering::ReadPicture(path);
        // A picture without width or height has nothing to show.
        if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
            noPreview();
            return;
        }
        // ImageA and ImageB are not hidden here, so showPicture can swap from the shown picture to
        // the other label.
        HtmlViewer->hide();
        PDFContainer->hide();
        showPicture(image);
        StatusViewer->setText(tr("Grafik-Viewer"));
        return;
    }
    case TDiaShowKind::Pdf:
        if (!showPdf(path, tr("PDF-Viewer")))
            noPreview();
        return;
    case TDiaShowKind::Office:
        // A document converted earlier in this show, successfully or not, is not converted again.
        // Without a usable converter its words are shown at once.
        if (const auto converted = m_converted.constFind(path); converted != m_converted.constEnd())
            showConverted(path, *converted);
        else if (m_office.available())
            startConversion(path);
        else
            showWords(path);
        return;
    case TDiaShowKind::Other: noPreview(); return;
    }
}

void TFormDiaShow::startConversion(const QString& path)
{
    hideViewers();
    ConvertingLabel->setText(tr("\"%1\" wird umgewandelt …").arg(QFileInfo(path).fileName()));
    ConvertingLabel->setGeometry(PanelShow->rect());
    ConvertingLabel->show();
    StatusViewer->setText(tr("LibreOffice"));
    // Only the conversion of the slide shown reports: leaving the slide drops it.
    m_conversion = m_office.start(path, [this, path](const OfficeConverter::Result& result) {
        // Moving the conversion into a local ends it when the callback returns and leaves
        // m_conversion empty, which showNext checks. The result is stored even while closing, so
        // the end of the show removes its PDF.
        const std::unique_ptr<OfficeConverter::Conversion> ended = std::move(m_conversion);
        m_converted.insert(path, result);
        if (m_closing || !isVisible())
            return;
        whileBusy([&] { showConverted(path, result); });
        startPause();
    });
}

void TFormDiaShow::showConverted(const QString& path, const OfficeConverter::Result& result)
{
    // The PDF is used only when the conversion succeeded and a page of it could be rendered;
    // otherwise the document's words are shown.
    if (result.succeeded() && showPdf(result.pdf, tr("LibreOffice")))
        return;
    closePdf();
    // When LibreOffice failed: the document's words.
    showWords(path);
}

void TFormDiaShow::showWords(const QString& path)
{
    const QString words = DocumentRendering::OfficeWords(path, DocumentRendering::kMaxTextBytes);
    hideViewers();
    // Whitespace-only words count as none.
    if (words.trimmed().isEmpty()) {
        StatusViewer->setText(tr("Keine Vorschau"));
        return;
    }
    HtmlViewer->setPlainText(words);
    StatusIcon->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16));
    StatusViewer->setText(tr("Text"));
    HtmlViewer->setGeometry(PanelShow->rect());
    HtmlViewer->show();
    HtmlViewer->setFocus();
}

void TFormDiaShow::stopConversions(bool endOfShow)
{
    // Resetting the conversion kills it. Only at the end of the show are the results' files
    // removed, failed ones included, and the cache emptied.
    m_conversion.reset();
    if (!endOfShow)
        return;
    for (const OfficeConverter::Result& result : std::as_const(m_converted))
        OfficeConverter::removeConversion(result);
    m_converted.clear();
}

bool TFormDiaShow::showPdf(const QString& path, const QString& viewer)
{
    auto pages = std::make_unique<DocumentRendering::TPdfPages>(path);
    // A file without pages leaves m_pages unchanged and returns false.
    if (pages->count() == 0)
        return false;
    m_pages = std::move(pages);
    m_page = 0;
    m_pdfViewer = viewer;
    showPdfPage();
    // True only when the first page could be rendered and is now shown.
    return m_shownImage == PDFContainer;
}

void TFormDiaShow::showPdfPage()
{
    // The page is rendered at the panel's current size. hideViewers clears m_picture, which is set
    // again below.
    const QImage page = m_pages->render(m_page, PanelShow->size());
    hideViewers();
    if (page.isNull()) {
        StatusViewer->setText(tr("Keine Vorschau"));
        return;
    }
    m_picture = page;
    m_shownImage = PDFContainer;
    PDFContainer->setPixmap(QPixmap::fromImage(page));
    placeShownPicture();
    PDFContainer->show();
    // A multi-page file reads, for example, "PDF-Viewer - Seite 2 von 3"; a single page shows only
    // the viewer's name.
    StatusViewer->setText(m_pages->count() > 1
            ? tr("%1 - Seite %2 von %3").arg(m_pdfViewer).arg(m_page + 1).arg(m_pages->count())
            : m_pdfViewer);
}

void TFormDiaShow::closePdf()
{
    m_pages.reset();
    m_page = 0;
}

void TFormDiaShow::showPicture(const QImage& image)
{
    // The picture goes into the control that is not showing, then the two change places.
    QLabel* next = m_shownImage == ImageA ? ImageB : ImageA;
    QLabel* previous = next == ImageA ? ImageB : ImageA;
    next->setPixmap(QPixmap::fromImage(image));
    m_picture = image;
    m_shownImage = next;
    placeShownPicture();
    next->show();
    previous->hide();
    previous->clear();
}

void TFormDiaShow::placeShownPicture()
{
    if (!m_shownImage || m_picture.isNull())
        return;
    const QSize area = PanelShow->size();
    const QSize fitted = FitPicture(area, m_picture.size());
    // An empty fitted size leaves the label where it is.
    if (fitted.isEmpty())
        return;
    m_shownImage->setGeometry(QRect(PicturePosition(area, fitted), fitted));
}
