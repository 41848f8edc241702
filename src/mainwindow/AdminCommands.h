#pragma once

#include "documents/Maintenance.h"
#include "mainwindow/WindowCommands.h"

#include <QByteArray>
#include <QStringList>

// The administration commands of the archive: the sample documents, the folders of the document
// files, the link check, the maintenance and the refreshing of the index of changed document files.
// The work is the core's (TArchiveMaintenance); the commands save a pending edit first, show the
// dialogs and the progress window, and bring the grid up to date afterwards. While the maintenance
// compacts the archive, the grid lets go of the document record set and takes it up again with its
// grouping and columns.
class TAdminCommands : public TWindowCommands, private MaintenanceViews
{
    Q_OBJECT
public:
    TAdminCommands(TFormMain& window, ProgramCore& core);

    void updateActions() override;

    void ActFileDbChangeFilePathExecute();
    void ActFileDbCheckFilesExecute();
    void ActFileDbRepairExecute();
    void ActFileDBInsertDemoDataExecute();
    void ActFileDbFtiUpdateDocFilesExecute();

    QAction* ActFileDbChangeFilePath = nullptr;
    QAction* ActFileDbCheckFiles = nullptr;
    QAction* ActFileDbRepair = nullptr;
    QAction* ActFileDBInsertDemoData = nullptr;
    QAction* ActFileDbFtiUpdateDocFiles = nullptr;

private:
    // A pending edit saved and the document query browsing.
    bool browsing();
    // Offers to look for the missing files under a folder the user names, and re-links those found;
    // the re-linked ones leave the invalid links. Answers whether any was re-linked.
    bool searchMovedFiles(LinkCheckResult& result);
    // --- MaintenanceViews
    void showAllDocuments() override;
    void archiveClosing() override;
    void archiveReopened() override;

    QStringList m_groupFields; // the grid's grouping while the archive is closed
    QByteArray m_headerState;
};
