/*
 * Provides the main window's commands for creating documents from a scanned page or from a page
 * open in a web browser, and for starting a desktop scanning program. Scanner and browser-window
 * access are interfaces created with their desktop implementations and replaceable through the
 * setters. Scanning picks a source when one is still pending and fetches the image with the window
 * disabled. Only then does it append a record, store the picture as the new document's file and
 * open it; a failed save removes a file it wrote. Browser capture takes the first matching page
 * directly, or lists the pages in a popup menu rebuilt each time it opens.
 */
#include "ScanCommands.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/FileNameMarks.h"
#include "documents/ApplicationList.h"
#include "documents/BrowserCapture.h"
#include "documents/DesktopCache.h"
#include "documents/Document.h"
#include "documents/ScannedPage.h"
#include "documents/ScanningApplication.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentEditCommands.h"
#include "mainwindow/EditCommands.h"
#include "platform/BrowserWindows.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Scanner.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QScopeGuard>

TScanCommands::TScanCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
    , m_scanner(std::make_unique<SaneScanner>())
    , m_browserWindows(std::make_unique<DesktopBrowserWindows>())
{
    // Every action here is created in the category "Dokument".
    const QString document = tr("Dokument");
    ActDocNewScan = makeAction("ActDocNewScan", tr("S&cannen..."),
        tr("Scannen|Scannt eine Seite und erstellt daraus ein neues Dokument"), document);
    connect(ActDocNewScan, &QAction::triggered, this, &TScanCommands::ActDocNewScanExecute);
    ActDocNewScanSelect = makeAction("ActDocNewScanSelect", tr("Quelle wählen..."),
        tr("Quelle wählen|Wählt den Scanner, von dem gescannt wird"), document);
    connect(ActDocNewScanSelect, &QAction::triggered, this, &TScanCommands::ActDocNewScanSelectExecute);
    MScanOptShowSource = makeAction("MScanOptShowSource", tr("Scan-Software öffnen"),
        tr("Scan-Software öffnen|Zeigt beim Scannen die Bedienoberfläche des Scanners"), document);
    // Starts checked; the scan path below does not read it.
    MScanOptShowSource->setCheckable(true);
    MScanOptShowSource->setChecked(true);
    ActDocScanProgram = makeAction("ActDocScanProgram", tr("Scan-&Programm starten"),
        tr("Scan-Programm starten|Startet das Scan-Programm des Desktops (Simple Scan, Skanlite oder XSane)"),
        document);
    connect(ActDocScanProgram, &QAction::triggered, this, &TScanCommands::ActDocScanProgramExecute);
    ActDocNewCaptureURL = makeAction("ActDocNewCaptureURL", tr("Browser"),
        tr("Browser|Übernimmt die im Web-Browser geöffnete Seite als neues Dokument"), document);
    connect(ActDocNewCaptureURL, &QAction::triggered, this, &TScanCommands::ActDocNewCaptureURLExecute);

    // Both popups are parented to the window, so the window deletes them.
    PopupScan = new QMenu(&m_window);
    PopupScan->setObjectName(QStringLiteral("PopupScan"));
    PopupScan->addActions({ActDocNewScan, ActDocNewScanSelect});
    PopupScan->addSeparator();
    PopupScan->addActions({MScanOptShowSource, ActDocScanProgram});
    PopupBrowserURL = new QMenu(&m_window);
    PopupBrowserURL->setObjectName(QStringLiteral("PopupBrowserURL"));
    // The browser menu is rebuilt each time it opens, so it reflects the windows open at that
    // moment.
    connect(PopupBrowserURL, &QMenu::aboutToShow, this, &TScanCommands::PopupBrowserURLPopup);
}

TScanCommands::~TScanCommands() = default;

void TScanCommands::setScanner(std::unique_ptr<Scanner> scanner)
{
    m_scanner = std::move(scanner);
}

void TScanCommands::setBrowserWindows(std::unique_ptr<BrowserWindows> windows)
{
    m_browserWindows = std::move(windows);
}

void TScanCommands::updateActions()
{
    // Only scanning and browser capture depend on the catalogue being active and the document set
    // being in browse state; the other actions keep their state.
    const bool browsing = isCatalogueActive() && m_dm.AdoQueryDoc.state() == SqlRecordSet::State::Browse;
    ActDocNewScan->setEnabled(browsing);
    ActDocNewCaptureURL->setEnabled(browsing);
}

// --- scanning -------------------------------------------------------------------------------

bool TScanCommands::SelectScanSource()
{
    QList<Scanner::Source> sources;
    try {
        // A DxError while listing sources is shown and logged, and no source is set.
        sources = m_scanner->sources();
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(error.message());
        return false;
    }
    if (sources.isEmpty()) {
        m_dm.dialogs().information(tr("Es wurde keine Scanner-Quelle gefunden."));
        return false;
    }
    QStringList items;
    QString current;
    for (const Scanner::Source& source : sources) {
        // An entry reads as the device alone, or as "dev1 (Flatbed)" for device "dev1" with
        // description "Flatbed"; the entry of the current source is preselected.
        const QString item = source.description.isEmpty()
            ? source.device
            : source.device + QStringLiteral(" (") + source.description + QLatin1Char(')');
        items.append(item);
        if (source.device == ScanSource)
            current = item;
    }
    const std::optional<QString> chosen = m_dm.dialogs().choose(tr("Quelle wählen"), tr("&Quellen:"), items, current);
    // The chosen text is looked up again, so identical texts resolve to the first; cancelling
    // gives -1.
    const qsizetype index = chosen ? items.indexOf(*chosen) : -1;
    if (index < 0)
        return false;
    // The device name is stored, not the display text, and the pending flag is cleared so the next
    // scan does not ask again.
    ScanSource = sources.at(index).device;
    ScanSourcePending = false;
    return true;
}

void TScanCommands::ActDocNewScanSelectExecute()
{
    SelectScanSource();
}

void TScanCommands::ActDocNewScanExecute()
{
    // Checked again because the method can be called directly, not only through the enabled
    // action.
    if (!ActDocNewScan->isEnabled())
        return;
    // While a source is still pending, one must be chosen first; cancelling the choice ends the
    // scan.
    if (ScanSourcePending && !SelectScanSource())
        return;

    // The page first: no record waits in the archive while the scanner works.
    QImage picture;
    {
        // The guard enables the window and restores the cursor on every exit, including the early
        // return and exceptions.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_window.setEnabled(false);
        const auto restore = qScopeGuard([this] {
            m_window.setEnabled(true);
            QApplication::restoreOverrideCursor();
        });
        try {
            // SANE's command-line front end has no user interface of its own to show or hide.
            const std::optional<QByteArray> page = m_scanner->acquire(ScanSource);
            // No data means the user cancelled; no record has been created yet.
            if (!page)
                return; // cancelled: nothing is added
            // Data that does not decode to an image is thrown as an IoError into the same catch,
            // so it is reported like a scanner error.
            picture = QImage::fromData(*page);
            if (picture.isNull())
                throw IoError(tr("Der Scanner hat kein lesbares Bild geliefert."));
        } catch (const DxError& error) {
            m_dm.ShowErrorAndLog(tr("Bild konnte nicht geholt werden:") + QLatin1Char('\n') + error.message());
            return;
        }
    }

    TDocumentEditCommands& edit = m_window.documentEditCommands();
    // If no record could be appended, the scanned picture is dropped.
    if (!edit.AppendDocumentRecord())
        return;
    // Sets the file name column to FileNameMarks::Automatic before the new record is edited.
    m_dm.AdoQueryDoc.setText(DocColumn::FileName, FileNameMarks::Automatic);
    ScannedPage::Stored stored;
    // The callback stores the picture while the record is being saved. stored is captured by
    // reference, so after a failure the code below knows whether a file was written.
    const bool saved = edit.EditNewDocument(true, &picture, [&] {
        TDravonelDocument* document = edit.NewDocument();
        if (!document)
            return false;
        try {
            stored = ScannedPage::Store(*document, picture, m_dm);
        } catch (const DxError& error) {
            m_dm.ShowErrorAndLog(error.message());
            return false;
        }
        return true;
    });
    // Only a file that Store reports as created is removed; a file that already existed stays.
    if (!saved) {
        // A picture written for a record that could not be saved goes again.
        if (stored.created)
            QFile::remove(stored.file);
        return;
    }
    edit.OpenCurrentDocument();
    // The extension is lowercased so that upper- and lower-case variants register as one document
    // type.
    QString key = ExtractFileExt(stored.file).toLower();
    m_core.applications().EnsureDocumentType(key);
    m_window.UpdateActions();
}

void TScanCommands::ActDocScanProgramExecute()
{
    // Searches the installed desktop applications and the configured search path; when no program
    // is found, the user is told so.
    const std::optional<ScanningApplication::Program> program
        = ScanningApplication::find(*DesktopDatabase::currentApplications(), ScanProgramSearchPath);
    if (!program) {
        m_dm.dialogs().information(tr("Es ist kein Scan-Programm installiert (Simple Scan, Skanlite oder XSane)."));
        return;
    }
    if (ScanningApplication::start(m_core.shell(), *program))
        return;
    // The shell's own failure text is preferred; without one, a message naming the program is
    // shown.
    const QString reason = m_core.shell().lastFailure();
    m_dm.dialogs().error(
        reason.isEmpty() ? tr("Das Scan-Programm \"%1\" kann nicht gestartet werden.").arg(program->name) : reason);
}

// --- browser pages --------------------------------------------------------------------------

void TScanCommands::ActDocNewCaptureURLExecute()
{
    // Only the first page found becomes the new document.
    const QList<BrowserCapture::Page> pages = BrowserCapture::FindPages(m_browserWindows->windows(),
        BrowserCapture::TitleMarkers(m_dm.Settings.BrowserWindowTitle), m_dm.Settings.BrowserEditClass, true);
    if (pages.isEmpty()) {
        // A session file that could not be read says why no page was found.
        const QStringList problems = m_browserWindows->problems();
        // Problems are shown only when no page was found; with no problems, the standard notice
        // appears instead.
        if (problems.isEmpty())
            noBrowserFound();
        else
            m_dm.ShowErrorAndLog(problems.join(QLatin1Char('\n')));
        return;
    }
    m_window.editCommands().NewWebAddressDocument(pages.first().title, pages.first().address);
}

void TScanCommands::PopupBrowserURLPopup()
{
    // QMenu::clear removes the previous entries, so each opening lists the current pages only.
    PopupBrowserURL->clear();
    const QList<BrowserCapture::Page> pages = BrowserCapture::FindPages(m_browserWindows->windows(),
        BrowserCapture::TitleMarkers(m_dm.Settings.BrowserWindowTitle), m_dm.Settings.BrowserEditClass, false);
    for (const BrowserCapture::Page& page : pages)
        addBrowserMenuItem(page.title, page.address);
    // In the menu, problems are only logged, not shown.
    for (const QString& problem : m_browserWindows->problems())
        m_dm.LogQuietly(problem);
    // An empty title and address make the placeholder entry.
    if (pages.isEmpty())
        addBrowserMenuItem({}, {});
}

void TScanCommands::addBrowserMenuItem(const QString& title, const QString& address)
{
    // The placeholder's click shows the notice with its help button.
    if (title.isEmpty() && address.isEmpty()) {
        QAction* placeholder = PopupBrowserURL->addAction(tr("(kein Browser-Fenster gefunden)"));
        placeholder->setStatusTip(tr("Online-Hilfe"));
        connect(placeholder, &QAction::triggered, this, &TScanCommands::noBrowserFound);
        return;
    }
    // The lambda keeps the caption and recovers the title from it with MenuCaptionText, rather
    // than keeping the title it was given.
    const QString caption = BrowserCapture::MenuCaption({title, address});
    QAction* item = PopupBrowserURL->addAction(caption);
    item->setStatusTip(address);
    item->setToolTip(address);
    // The page's title and address are data: they become the record's values as they are.
    connect(item, &QAction::triggered, this, [this, caption, address] {
        m_window.editCommands().NewWebAddressDocument(BrowserCapture::MenuCaptionText(caption), address);
    });
}

void TScanCommands::noBrowserFound()
{
    // Offers Ok and Help buttons; the help button uses kNoBrowserHelpTopic.
    m_dm.dialogs().message(Dialogs::Kind::Information,
        tr("Es wurde kein Browser-Fenster mit geöffneter Internetseite gefunden. Starten Sie bitte Ihren Web-Browser "
           "und öffnen Sie die Seite oder Datei, die Sie übernehmen möchten."),
        Dialogs::Ok | Dialogs::Help, kNoBrowserHelpTopic);
}
