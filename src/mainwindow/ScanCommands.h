#pragma once

#include "mainwindow/WindowCommands.h"

#include <QString>
#include <QStringList>

#include <memory>

class BrowserWindows;
class QMenu;
class Scanner;

// New documents without an existing file: a page scanned into a picture document, and the page
// shown in a web browser taken over as a web address document. Both end in the new-document flow
// of the properties dialog.
class TScanCommands : public TWindowCommands
{
    Q_OBJECT
public:
    static constexpr int kNoBrowserHelpTopic = 1021;

    TScanCommands(TFormMain& window, ProgramCore& core);
    ~TScanCommands() override;

    void updateActions() override;

    // Scans a page from the chosen source (asking for it first when none is chosen in this run)
    // and enters it as a new document in the scan mode of the properties dialog.
    void ActDocNewScanExecute();
    void ActDocNewScanSelectExecute();
    // The source chosen from the scanner's list; answers whether one was chosen.
    bool SelectScanSource();
    // Starts the desktop's scanning program, or says that none is installed. (The check item
    // "Scan-Software öffnen" is the scan's own option: whether the scanner's interface is shown.)
    void ActDocScanProgramExecute();
    // The folders the scanning program is looked for in (PATH when empty).
    QStringList ScanProgramSearchPath;
    // The page of the uppermost browser window as a new web address document.
    void ActDocNewCaptureURLExecute();
    // Fills the browser drop-down with the pages of all browser windows.
    void PopupBrowserURLPopup();

    // The scanner and the desktop's windows the commands use (SANE and the desktop unless set).
    void setScanner(std::unique_ptr<Scanner> scanner);
    void setBrowserWindows(std::unique_ptr<BrowserWindows> windows);

    // Set when the window is made; while set, the next scan asks for the source first.
    bool ScanSourcePending = true;
    QString ScanSource;

    QAction* ActDocNewScan = nullptr;
    QAction* ActDocNewScanSelect = nullptr;
    QAction* MScanOptShowSource = nullptr;
    QAction* ActDocScanProgram = nullptr;
    QAction* ActDocNewCaptureURL = nullptr;
    QMenu* PopupScan = nullptr;
    QMenu* PopupBrowserURL = nullptr;

private:
    void addBrowserMenuItem(const QString& title, const QString& address);
    void noBrowserFound();

    std::unique_ptr<Scanner> m_scanner;
    std::unique_ptr<BrowserWindows> m_browserWindows;
};
