#pragma once

#include "import/DropImport.h"
#include "mainwindow/WindowCommands.h"

#include <QList>
#include <QPoint>
#include <QStringList>

class QMimeData;

// The "&Bearbeiten" commands and what other programs give the window: cut, copy, paste, delete and
// select all work on the focused text control or, on the grid, on the selected documents (copied as
// files and as the program's own document clipboard; pasted as copies or imported as files); files,
// links, web addresses and mail messages dropped on the grid, on a project of the navigator or on
// the window become documents with the presets of the drop position.
class TEditCommands : public TWindowCommands
{
    Q_OBJECT
public:
    TEditCommands(TFormMain& window, ProgramCore& core);
    ~TEditCommands() override;

    void updateActions() override;
    // The grid, the navigator and the window accept drops from other programs.
    void installDropTargets();

    void ActEditCutExecute();
    void ActEditCopyExecute();
    void ActEditPasteExecute();
    void ActEditDeleteExecute();
    void ActEditSelectAllExecute();
    // "Dateien importieren...": files or folders with the import's options, after a question that
    // counts them.
    void ActFileImportFilesExecute();

    // The selected documents to the clipboard: their files as a file list and the records in the
    // document clipboard format. Escape stops without changing the clipboard.
    void CopyDocumentsToClipboard();
    // Copied documents come back as copies with the presets of the first selected row; files copied
    // in a file manager are imported after a question.
    void PasteDocuments();

    // Whether the data is something the window takes: files, web addresses, mail messages.
    bool AcceptsDrop(const QMimeData* data) const;
    // A drop at the screen position: the presets of the position, then by the kind of data a file
    // import, a mail import or an import of web addresses (with the presets and the duplicate check of
    // files).
    void HandleDrop(const QMimeData* data, const QPoint& globalPosition);
    // The presets of a drop position: the grouping values of the grid row there (a group row's
    // first document), or the project of the navigator's node there; with "PrjPreselect" on and no
    // project yet, the selected project.
    TPresets CollectDropPresets(const QPoint& globalPosition);
    TPresets CollectDropPresetsForRecord(int record);
    // A web address document without a dialog (a page taken from the browser): the name, the selected
    // project and the presets of the focused row; it stays visible in the current search.
    void NewWebAddressDocument(const QString& title, const QString& address);
    // Imports the files with the progress window; the grid shows the new documents. Files already in
    // the archive are named in one message at the end.
    TImportResult ImportFiles(const QStringList& files, const TPresets& presets, TImportOptions options = {});
    // Imports dropped web addresses as ImportFiles imports files.
    TImportResult ImportWebAddresses(
        const QList<TWebAddress>& addresses, const TPresets& presets, TImportOptions options = {});
    // The question before an import: the number of files to import (the text's %1), and how many of
    // them are in the archive already. True when the import goes on; with nothing new but files
    // already in the archive it goes on without asking, to name them.
    bool ConfirmImport(const QStringList& paths, const TImportOptions& options, const QString& question);
    // A raw mail message as an e-mail document.
    void ImportMessage(const QByteArray& raw, const TPresets& presets);
    // A message dragged from a mail program that gave only its address (Thunderbird): read from
    // the mbox file of a local folder that the address names, else the message why it cannot be.
    void ImportMailProgramMessage(const QMimeData* data, const TPresets& presets);

    // The local files of the data (a file list, also as file managers copy it).
    static QStringList LocalFiles(const QMimeData* data);

    QAction* ActEditCut = nullptr;
    QAction* ActEditCopy = nullptr;
    QAction* ActEditPaste = nullptr;
    QAction* ActEditDelete = nullptr;
    QAction* ActEditSelectAll = nullptr;
    QAction* ActFileImportFiles = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ImportProgress;
    bool gridFocused() const;
    // The grid shows the current result again with the record of the key as its current row.
    void showNewDocuments(const QList<qint64>& keys);
    // Runs an import with the progress window, then shows the new documents and names the
    // duplicates.
    TImportResult runImport(const std::function<TImportResult(TDropImport& importer)>& import);
    QList<TWebAddress> webAddresses(const QMimeData* data) const;

    bool m_escapePressed = false;
    // What "Dateien importieren..." offers next time in the run.
    TImportOptions m_importOptions;
    QString m_importFolder;
};
