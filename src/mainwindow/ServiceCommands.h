#pragma once

#include "mainwindow/WindowCommands.h"

#include <functional>

class QDialog;
class QMenu;
class Shell;

// The service commands: the system information window ("&Information"), the index information of
// the current document, the log viewer, the API command prompt and opening "admin.ini"; the
// "&Service" submenu with its enabling. The unit also shows the macro language's lists in the
// read-only text window.
class TServiceCommands : public TWindowCommands
{
    Q_OBJECT
public:
    TServiceCommands(TFormMain& window, ProgramCore& core);
    ~TServiceCommands() override;

    void updateActions() override;

    void ActFileDbInfoExecute();
    void ActAdminInfoFTIExecute();
    // The "&Service" submenu opens: the log command is enabled exactly when the log file exists.
    void MSubMenuServicePopup();
    void ActAdminShowErrorLogExecute();
    void ActAdminVxAPIExecute();
    void ActAdminOpenIniExecute();
    // The read-only text window with its caption and text, shown modally.
    void ShowTextWindow(const QString& caption, const QString& text, bool wordWrap = false, bool maximised = false);

    // Shows a window of the unit modally: exec() unless replaced (the tests look at the window).
    std::function<void(QDialog&)> ShowModal;
    // The desktop that opens "admin.ini": the core's shell unless replaced.
    Shell* DesktopShell = nullptr;

    QAction* ActFileDbInfo = nullptr;
    QAction* ActAdminInfoFTI = nullptr;
    QAction* ActAdminShowErrorLog = nullptr;
    QAction* ActAdminVxAPI = nullptr;
    QAction* ActAdminOpenIni = nullptr;
    QMenu* MSubMenuService = nullptr;

private:
    void showModal(QDialog& dialog);
};
