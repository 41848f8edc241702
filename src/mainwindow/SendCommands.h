#pragma once

#include "mainwindow/WindowCommands.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class MailClient;
class QMenu;
class TSendMailForm;

// Documents leaving the archive and the catalogue as a file: the send-to commands (one document to
// a file, several to a folder, to a removable medium, to a mail), the export of the grid and of
// the exchange files, the printable overview and the import of exchange files.
class TSendCommands : public TWindowCommands
{
    Q_OBJECT
public:
    static constexpr int kExportHelpTopic = 1540;

    TSendCommands(TFormMain& window, ProgramCore& core);
    ~TSendCommands() override;

    void updateActions() override;

    void ActDocSendToExecute();
    void ActDocSendToDiskExecute();
    void ActDocSendToEMailExecute();
    void ActDocSendToCDRExecute();
    void ActFileDbExportExecute();
    void ActFileDbExportHtmlExecute();
    void ActFileDbImportExecute();

    // One document to a file chosen in the save dialog "Dokument senden an".
    void SendSingleDocumentTo(int record);
    // The files of the records into the folder; without a folder the user picks one.
    void CopyDocumentFilesTo(const QList<int>& records, QString folder = {});

    // The first removable medium mounted for the user (below /run/media/<user>/, or the folder
    // that DOXAREL_MEDIA_ROOT names), "" when there is none: the target of "Senden an Diskette".
    static QString RemovableMediumFolder();
    // Where the overview is written: the program's temporary folder + "~vxpexp.html".
    QString OverviewFile() const;

    // The mail program; xdg-email unless replaced.
    std::unique_ptr<MailClient> Mailer;
    // Shows the mail window modally: exec() unless replaced (the tests look at the window).
    std::function<void(TSendMailForm&)> ShowMailForm;

    QAction* ActDocSendTo = nullptr;
    QAction* ActDocSendToDisk = nullptr;
    QAction* ActDocSendToEMail = nullptr;
    QAction* ActDocSendToCDR = nullptr;
    QAction* ActFileDbExport = nullptr;
    QAction* ActFileDbExportHtml = nullptr;
    QAction* ActFileDbImport = nullptr;
    QMenu* PopupSendTo = nullptr;

private:
    // Saves a pending edit; false when the catalogue is not browsing afterwards.
    bool readyToSend();
    QList<int> selectedDocuments() const;
    // The visible columns of the grid in their order on the screen.
    QList<int> visibleColumns() const;
    void exportGrid(int format, const QString& path, const QString& title);

    QString m_exportFolder;
    QString m_importFolder;
};
