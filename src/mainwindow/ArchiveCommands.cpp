/*
 * Runs the window's archive commands: creating, opening and closing an archive, and the list and
 * menu of recently opened archives. Each command refuses while an index thread is running, asks
 * for a path through the core's dialogs, and hands it to openArchiveReporting or to the window's
 * LoadArchive and UnloadArchive, which do the work. openArchiveReporting is the one place where a
 * failed open becomes a message, a password question or a closed archive view. The recent list
 * lives in m_recentArchives, and every change to it goes through setRecentArchives, which rebuilds
 * the menu from it.
 */
#include "ArchiveCommands.h"

#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "common/StandardMessages.h"
#include "mainwindow/Deskmain.h"
#include "platform/ArchiveAddress.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/db/SqlConnection.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>

namespace {
QString archiveFilterCaption()
{
    return QCoreApplication::translate("ArchiveCommands", "Dokumentarchive (*.dva)");
}

// The file question of the archive commands: archives in the archive folder.
Dialogs::FileRequest archiveRequest(const QString& title, const QString& folder)
{
    Dialogs::FileRequest request;
    request.title = title;
    request.folder = folder;
    request.filters = {{archiveFilterCaption(), QStringLiteral("*.dva")}};
    request.defaultSuffix = QStringLiteral("dva");
    // A shared archive on a database server is named by its address instead of a file.
    request.addressLabel = QCoreApplication::translate("TArchiveCommands", "Archiv auf einem Server:");
    return request;
}
} // namespace

// All four actions are made in the "Datei" category. Exit is connected to the main window's close
// rather than ending the program directly, so the window's own close handling runs.
TArchiveCommands::TArchiveCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
{
    const QString file = QStringLiteral("Datei");
    ActFileDBNew = makeAction("ActFileDBNew", tr("&Neu..."), tr("Neues Archiv|Erstellt ein neues Archiv"), file);
    connect(ActFileDBNew, &QAction::triggered, this, &TArchiveCommands::ActFileDBNewExecute);
    ActFileDbOpen
        = makeAction("ActFileDbOpen", tr("Archiv ö&ffnen..."), tr("Archiv öffnen|Öffnet ein vorhandenes Archiv"), file);
    connect(ActFileDbOpen, &QAction::triggered, this, &TArchiveCommands::ActFileDbOpenExecute);
    ActFileDbClose
        = makeAction("ActFileDbClose", tr("&Schließen"), tr("Archiv schließen|Schließt das geöffnete Archiv"), file);
    connect(ActFileDbClose, &QAction::triggered, this, &TArchiveCommands::ActFileDbCloseExecute);
    ActFileExit = makeAction("ActFileExit", tr("&Beenden"), tr("Beenden|Beendet das Programm"), file);
    ActFileExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(ActFileExit, &QAction::triggered, &m_window, &QWidget::close);

    // The menu starts empty and is filled only by setRecentArchives, so it has no entries until a
    // list is handed in.
    MFileLastOpenedArchives
        = new QMenu(QCoreApplication::translate("ArchiveCommands", "Zuletzt geöffnete Archive"), &m_window);
    MFileLastOpenedArchives->setObjectName(QStringLiteral("MFileLastOpenedArchives"));
}

void TArchiveCommands::updateActions()
{
    // Only closing depends on an open archive; the other actions are not changed here.
    ActFileDbClose->setEnabled(isArchiveOpen());
}

QStringList TArchiveCommands::AddRecentArchive(QStringList list, const QString& name)
{
    // A name already in the list moves to the front; a new name drops the oldest entry once three
    // are held. For example, ["a","b","c"] plus "d" gives ["d","a","b"], and ["a","b","c"] plus
    // "c" gives ["c","a","b"].
    if (list.contains(name))
        list.removeAll(name);
    else if (list.size() > 2)
        list.removeLast();
    list.prepend(name);
    return list;
}

void TArchiveCommands::setRecentArchives(const QStringList& names)
{
    m_recentArchives = names;
    rebuildRecentArchivesMenu();
}

void TArchiveCommands::rememberCurrentArchive()
{
    // A server archive is remembered wherever it is, and its address is passed through
    // WithoutPasswords before it goes into the list and the menu.
    if (SqlConnection::isServerAddress(m_dm.CurrentArchive.FullPath)) {
        setRecentArchives(AddRecentArchive(m_recentArchives, WithoutPasswords(m_dm.CurrentArchive.FullPath)));
        return;
    }
    // A file archive is kept as a bare file name, and only when its folder equals the archive
    // folder, compared without regard to case. MFileLastOpenedArchivesClick rebuilds the path by
    // joining ArchiveFolder() and the entry, so an archive from elsewhere could not be found
    // again.
    if (m_dm.CurrentArchive.Folder.compare(m_dm.ArchiveFolder(), Qt::CaseInsensitive) == 0)
        setRecentArchives(AddRecentArchive(m_recentArchives, m_dm.CurrentArchive.FileName));
}

void TArchiveCommands::rebuildRecentArchivesMenu()
{
    // Each new action's lambda holds its own copy of the entry, so it still opens the right
    // archive after m_recentArchives changes.
    MFileLastOpenedArchives->clear();
    for (const QString& entry : m_recentArchives) {
        QAction* action = MFileLastOpenedArchives->addAction(entry);
        connect(action, &QAction::triggered, this, [this, entry] { MFileLastOpenedArchivesClick(entry); });
    }
    MFileLastOpenedArchives->setEnabled(!m_recentArchives.isEmpty());
}

void TArchiveCommands::MFileLastOpenedArchivesClick(const QString& entry)
{
    // A server address is used as it is, and a file name is joined to the archive folder as plain
    // text. Both refusals below return before anything is unloaded, so the open archive stays
    // open.
    const QString path = SqlConnection::isServerAddress(entry) ? entry : m_dm.ArchiveFolder() + entry;
    if (!SqlConnection::isServerAddress(path) && !QFileInfo::exists(path)) {
        ShowFileNotFound(m_dm.dialogs(), path);
        return;
    }
    if (m_dm.IsIndexThreadRunning()) {
        ShowIndexBusyMessage(m_dm.dialogs());
        return;
    }
    openArchiveReporting(path);
}

void TArchiveCommands::openArchiveReporting(const QString& path)
{
    // An AbortError means the load was cancelled, and it is swallowed without a message.
    try {
        m_window.LoadArchive(path);
    } catch (const AbortError&) {
    } catch (const DbError& error) {
        // A server that asks for a password ~/.pgpass does not give: asked for, used for this run.
        if (error.code() == SqlConnection::kPasswordMissing) {
            const auto password = m_dm.dialogs().password(
                QCoreApplication::translate("TArchiveCommands", "Archiv öffnen"),
                QCoreApplication::translate("TArchiveCommands", "Kennwort für \"%1\":").arg(WithoutPasswords(path)));
            if (password) {
                // The password is given to the core before the retry. The retry goes through this
                // same method, so its own failure is handled by these same branches. Cancelling
                // the question falls through to the error message below.
                m_dm.setArchivePassword(*password);
                openArchiveReporting(path);
                return;
            }
        }
        m_dm.ShowErrorAndLog(QStringLiteral("Datenbank \"%1\" konnte nicht geöffnet werden.").arg(path)
            + QStringLiteral(":\r") + error.message());
        // ActFileDbCloseExecute hides the archive view only when UnloadArchive succeeds, so an
        // archive still open after the failure stays shown.
        if (!m_dm.isArchiveOpen())
            ActFileDbCloseExecute();
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(
            QCoreApplication::translate("ArchiveCommands", "Datenbank \"%1\" konnte nicht geöffnet werden.").arg(path)
            + QStringLiteral(":\r") + error.message());
        if (!m_dm.isArchiveOpen())
            ActFileDbCloseExecute();
    }
}

bool TArchiveCommands::ReloadArchive()
{
    // The path is read before the unload so the same archive is reopened. The method answers true
    // once the archive is unloaded, even if reopening fails, because openArchiveReporting has
    // already reported that failure.
    const QString path = m_dm.CurrentArchive.FullPath;
    if (!m_window.UnloadArchive())
        return false;
    openArchiveReporting(path);
    return true;
}

void TArchiveCommands::ActFileDBNewExecute()
{
    const Dialogs::FileRequest request
        = archiveRequest(QCoreApplication::translate("ArchiveCommands", "Neues Archiv"), m_dm.ArchiveFolder());
    if (m_dm.IsIndexThreadRunning()) {
        ShowIndexBusyMessage(m_dm.dialogs());
        return;
    }
    const auto file = m_dm.dialogs().saveFileName(request);
    if (!file)
        return;
    try {
        // The open archive is unloaded before the new one is created. A server address is opened
        // through openArchiveReporting, so a missing password is asked for. A file is loaded
        // directly, and only when it exists after creation; a DxError from that load lands in the
        // catch below.
        if (m_dm.isArchiveOpen())
            m_window.UnloadArchive();
        ArchiveSchema(m_dm).CreateArchive(*file);
        if (SqlConnection::isServerAddress(*file))
            openArchiveReporting(*file);
        else if (QFileInfo::exists(*file))
            m_window.LoadArchive(*file);
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(QCoreApplication::translate("ArchiveCommands", "Datenbank konnte nicht erstellt werden.")
            + QStringLiteral(":\r") + error.message());
        if (!m_dm.isArchiveOpen())
            ActFileDbCloseExecute();
    }
}

void TArchiveCommands::ActFileDbOpenExecute()
{
    Dialogs::FileRequest request
        = archiveRequest(QCoreApplication::translate("ArchiveCommands", "Archiv öffnen"), m_dm.ArchiveFolder());
    // Opening asks only for an archive that is already there, unlike the new-archive question.
    request.mustExist = true;
    if (m_dm.IsIndexThreadRunning()) {
        ShowIndexBusyMessage(m_dm.dialogs());
        return;
    }
    const auto file = m_dm.dialogs().openFileName(request);
    if (file)
        openArchiveReporting(*file);
}

void TArchiveCommands::ActFileDbCloseExecute()
{
    // UnloadArchive can refuse; the archive view is hidden only when it did not.
    if (m_window.UnloadArchive())
        m_window.SetArchiveVisible(false);
}
