/*
 * Provides the service commands of the main window and the read-only text window that also serves
 * the macro language. The constructor builds the actions with their help topics and the "&Service"
 * submenu, and installs a text hook in the macro object that the destructor removes again. Every
 * window goes through showModal, which calls the ShowModal hook when set and otherwise exec().
 */
#include "ServiceCommands.h"

#include "archive/DataMod.h"
#include "archive/DocumentRecords.h"
#include "common/Helpers.h"
#include "common/StandardMessages.h"
#include "documents/Macros.h"
#include "infowindows/ErrorLog.h"
#include "infowindows/SysInfoPages.h"
#include "infowindows/TextWindow.h"
#include "infowindows/VxSysInfo.h"
#include "mainwindow/Deskmain.h"
#include "platform/Shell.h"
#include "programcore/ProgramCore.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>

namespace {
// The wait cursor for the time of a scope.
class WaitCursor
{
public:
    // Pairs each override with one restore, so the cursor comes back even when the scope is left
    // by an exception.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
} // namespace

TServiceCommands::TServiceCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
{
    const QString service = tr("Service");
    ActFileDbInfo = makeAction(
        "ActFileDbInfo", tr("&Information"), tr("Information|Informationen zur geöffneten Datenbank"), tr("Datei"));
    // The "helpTopic" property holds the help topic for the action.
    ActFileDbInfo->setProperty("helpTopic", 551);
    connect(ActFileDbInfo, &QAction::triggered, this, &TServiceCommands::ActFileDbInfoExecute);
    ActAdminInfoFTI = makeAction(
        "ActAdminInfoFTI", tr("Info Volltextindex"), tr("Zeigt den Volltextindex des aktuellen Dokuments"), service);
    ActAdminInfoFTI->setProperty("helpTopic", 562);
    connect(ActAdminInfoFTI, &QAction::triggered, this, &TServiceCommands::ActAdminInfoFTIExecute);
    ActAdminShowErrorLog
        = makeAction("ActAdminShowErrorLog", tr("Lo&gdatei öffnen"), tr("Fehler-Logdatei öffnen"), service);
    ActAdminShowErrorLog->setProperty("helpTopic", 1983);
    connect(ActAdminShowErrorLog, &QAction::triggered, this, &TServiceCommands::ActAdminShowErrorLogExecute);
    ActAdminVxAPI = makeAction("ActAdminVxAPI", tr("A&PI-Befehl"), tr("Programm API-Befehl ausführen"), service);
    ActAdminVxAPI->setProperty("helpTopic", 20200);
    connect(ActAdminVxAPI, &QAction::triggered, this, &TServiceCommands::ActAdminVxAPIExecute);
    ActAdminOpenIni = makeAction("ActAdminOpenIni", tr("INI-Datei öffnen"), tr("Öffnet die Datei admin.ini"), service);
    connect(ActAdminOpenIni, &QAction::triggered, this, &TServiceCommands::ActAdminOpenIniExecute);

    MSubMenuService = new QMenu(tr("&Service"), &m_window);
    MSubMenuService->setObjectName(QStringLiteral("MSubMenuService"));
    // The submenu holds only the index information and the log command. The other actions are
    // placed elsewhere.
    MSubMenuService->addActions({ActAdminInfoFTI, ActAdminShowErrorLog});
    connect(MSubMenuService, &QMenu::aboutToShow, this, &TServiceCommands::MSubMenuServicePopup);

    // The lists of the macro language ("ListMainMenuEntries") in the text window.
    m_core.macros().ShowText = [this](const QString& caption, const QString& text) { ShowTextWindow(caption, text); };
}

TServiceCommands::~TServiceCommands()
{
    m_core.macros().ShowText = nullptr;
}

void TServiceCommands::updateActions()
{
    // The index information needs a selected document to have a current document id.
    ActAdminInfoFTI->setEnabled(m_window.HasSelectedDocument());
}

void TServiceCommands::showModal(QDialog& dialog)
{
    if (ShowModal)
        ShowModal(dialog);
    else
        dialog.exec();
}

void TServiceCommands::ActFileDbInfoExecute()
{
    TFormVxSysInfo form(m_core, &m_window);
    showModal(form);
}

void TServiceCommands::ShowTextWindow(const QString& caption, const QString& text, bool wordWrap, bool maximised)
{
    TFormTextWindow window(caption, TFormTextWindow::Mode::ReadOnly, &m_window);
    window.SetText(text);
    window.SetWordWrap(wordWrap);
    // Adds the maximised flag while keeping any other window state bits.
    if (maximised)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    showModal(window);
}

void TServiceCommands::ActAdminInfoFTIExecute()
{
    QString text;
    {
        // The wait cursor covers only the gathering of the index information and is gone before
        // the modal window opens.
        WaitCursor wait;
        text = TSysInfoPages(m_core).IndexInformation(m_dm.Records().CurrentDocId());
    }
    // The caption is derived from the action's menu text through MenuCaptionText. The long text is
    // shown wrapped and maximised.
    ShowTextWindow(MenuCaptionText(ActAdminInfoFTI->text()), text, true, true);
}

void TServiceCommands::MSubMenuServicePopup()
{
    ActAdminShowErrorLog->setEnabled(QFileInfo(m_dm.LogFile()).isFile());
}

void TServiceCommands::ActAdminShowErrorLogExecute()
{
    ShowErrorLog(m_dm, &m_window, [this](QDialog& dialog) { showModal(dialog); });
    // Re-evaluates the log command after the viewer closes, so its enabled state follows whether
    // the log file still exists.
    MSubMenuServicePopup();
}

void TServiceCommands::ActAdminVxAPIExecute()
{
    m_core.macros().RunCommandPrompt();
}

void TServiceCommands::ActAdminOpenIniExecute()
{
    // admin.ini is looked for only in the common folder. A missing file gets the standard
    // not-found message instead of an open attempt.
    const QString file = m_dm.CommonFolder() + QStringLiteral("admin.ini");
    if (!QFileInfo(file).isFile()) {
        ShowFileNotFound(m_dm.dialogs(), file);
        return;
    }
    (DesktopShell ? *DesktopShell : m_core.shell()).open(file);
}
