#pragma once

#include "platform/OfficeConverter.h"
#include "slideshow/DiaShowRules.h"

#include <QDialog>
#include <QHash>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QAction;
class QStackedWidget;
class QTextBrowser;
class Registry;
namespace DocumentRendering {
class TPdfPages;
}

// The slideshow: the documents' files one after another in a borderless window that fills the
// screen. Pictures are fitted to the window, text and web pages shown by the HTML viewer, the
// pages of a PDF file rendered one after another (each counts as a step of the show); office
// documents are turned into PDF by LibreOffice and shown so, or without it show their words as
// text; anything else shows "Keine Vorschau". LibreOffice converts while the show goes on: the
// slide says so meanwhile, the pause of a timed show begins when the PDF is shown, a key steps on
// (the conversion is then killed), and a document converted once is not converted again during
// the show. A timer changes the
// documents (or a key, in the manual show); Escape ends the show, the Pause key holds it, the
// context menu offers both. The status bar shows the viewer, "%d von %d" and the file.
class TFormDiaShow : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kKey = QStringLiteral("FormDiaShow");

    // The window's placement is read from and written to the user's component settings.
    explicit TFormDiaShow(Registry& user, QWidget* parent = nullptr);
    ~TFormDiaShow() override;

    // Shows the files (in random order when asked) on the background colour, each for the
    // pause's seconds when timed (at once for a negative pause), else until a key is pressed;
    // again from the first while looping. Returns when the show has ended.
    void Start(
        const QStringList& files, bool random, const QColor& background, int pauseSeconds, bool timed, bool loop);

    // How office documents become PDF (the program's temporary folder; tests put a stand-in here).
    void SetOfficeConverter(const OfficeConverter& converter) { m_office = converter; }

    bool IsPaused() const { return m_paused; }
    void SetPaused(bool paused);
    // Escape and "Schließen": the show ends.
    void RequestClose();

    // --- the controls
    QWidget* PanelShow; // the area the viewers fill
    QLabel* ImageA; // the two picture controls, used alternately
    QLabel* ImageB;
    QTextBrowser* HtmlViewer;
    QLabel* PDFContainer; // the rendered PDF page
    QLabel* ConvertingLabel; // "… wird umgewandelt …" while LibreOffice converts the document shown
    QWidget* StatusBar;
    QLabel* StatusIcon;
    QLabel* StatusViewer; // left panel
    QLabel* StatusCount; // middle panel
    QLabel* StatusFile; // right panel
    QMenu* PopupMenu;
    QAction* MClose;
    QAction* MPause;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    // Shows the next file of the sequence, or ends the show.
    void showNext();
    // Runs the work with the busy cursor; keys wait meanwhile.
    void whileBusy(const std::function<void()>& work);
    void display(const QString& path);
    void displayNow(const QString& path);
    void showPicture(const QImage& image);
    // Opens the PDF file and shows its first page; false when it has none.
    bool showPdf(const QString& path, const QString& viewer);
    void showPdfPage();
    // Forgets the PDF shown.
    void closePdf();
    // Starts converting the office document of the slide shown, which says so until the result
    // comes.
    void startConversion(const QString& path);
    // The result of a conversion on the slide of its document: the PDF, else the words.
    void showConverted(const QString& path, const OfficeConverter::Result& result);
    // An office document's words as text; "Keine Vorschau" without any.
    void showWords(const QString& path);
    // Kills a conversion still running, and with endOfShow removes the PDFs made during the show.
    void stopConversions(bool endOfShow);
    // Starts the pause of a timed show.
    void startPause();
    void hideViewers();
    void placeShownPicture();
    // A key pressed on the window or a viewer: true when it was used.
    bool handleKey(int key);
    void restorePlacement();
    void savePlacement();

    Registry& m_user;
    std::unique_ptr<TDiaShowSequence> m_sequence;
    QTimer m_timer;
    bool m_timed = true;
    int m_pauseSeconds = 4;
    bool m_paused = false;
    bool m_advanceWhenResumed = false;
    bool m_closing = false;
    bool m_busy = false;
    QLabel* m_shownImage = nullptr;
    QImage m_picture; // the picture shown, kept for a new size of the window
    QColor m_background;
    OfficeConverter m_office;
    std::unique_ptr<DocumentRendering::TPdfPages> m_pages; // the PDF file shown
    int m_page = 0;
    QString m_pdfViewer; // the left panel's name for it
    // The conversion running for the document shown, and the conversions done during the show by
    // the document's path (a failed one too, so that it is not tried again).
    std::unique_ptr<OfficeConverter::Conversion> m_conversion;
    QHash<QString, OfficeConverter::Result> m_converted;
};
