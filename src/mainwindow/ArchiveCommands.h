#pragma once

#include "mainwindow/WindowCommands.h"

#include <QStringList>

class QMenu;

// The archive commands: a new archive, opening and closing one, the recent archives and the end of
// the program.
class TArchiveCommands : public TWindowCommands
{
    Q_OBJECT
public:
    TArchiveCommands(TFormMain& window, ProgramCore& core);

    void updateActions() override;

    void ActFileDBNewExecute();
    void ActFileDbOpenExecute();
    void ActFileDbCloseExecute();
    // Opens the archive in the window; a failure is reported, and the window shows no archive when
    // none is open afterwards.
    void openArchiveReporting(const QString& path);
    // Closes and opens the current archive again (after field, layout and choice-list changes);
    // false when it could not be closed.
    bool ReloadArchive();

    // The recent archives: bare file names in the default archive folder, newest first, at most 3.
    static QStringList AddRecentArchive(QStringList list, const QString& name);
    const QStringList& recentArchives() const { return m_recentArchives; }
    void setRecentArchives(const QStringList& names);
    // The archive just opened becomes the newest recent archive when it lies in the archive folder.
    void rememberCurrentArchive();

    QAction* ActFileDBNew = nullptr;
    QAction* ActFileDbOpen = nullptr;
    QAction* ActFileDbClose = nullptr;
    QAction* ActFileExit = nullptr;
    QMenu* MFileLastOpenedArchives = nullptr;

private:
    void rebuildRecentArchivesMenu();
    void MFileLastOpenedArchivesClick(const QString& entry);

    QStringList m_recentArchives;
};
