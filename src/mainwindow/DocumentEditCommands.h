#pragma once

#include "mainwindow/WindowCommands.h"

#include <QList>
#include <QPair>

#include <functional>
#include <memory>

class QImage;
class TDravonelDocument;
class TFormDBEdit;

// The document commands that go through the properties dialog: a new document, a copy of the
// selected one and the properties of the selected one. The unit owns the properties dialog, which
// the extended search uses too (FormDBEdit), and gives it the layout of every archive opened.
class TDocumentEditCommands : public TWindowCommands
{
    Q_OBJECT
public:
    TDocumentEditCommands(TFormMain& window, ProgramCore& core);
    ~TDocumentEditCommands() override;

    void updateActions() override;

    // The properties dialog, made on first use and kept for the run.
    TFormDBEdit& FormDBEdit();
    // An archive was opened with this layout file / is being closed.
    void LoadDialogLayout(const QString& layoutFile);
    void FreeDialogLayout();

    void ActDocNewDefaultExecute();
    void ActDocNewCopyExecute();
    void ActDocEditDBExecute();

    // Appends a record to the document record set for a new document ("STATE" "Normal") after
    // saving a pending edit, and collects the grouping values of the focused row as presets.
    // False when the record set is not browsing.
    bool AppendDocumentRecord();
    // Applies the presets (all, or all but "APPLNAME"), fills an empty "PROJECT" with the
    // selected project and shows the dialog for the appended record (for a scanned picture, in
    // the scan mode with its preview). On OK, beforeSave runs first (false gives the record up),
    // then the record is saved (its dates from its file) and stays visible in the current search;
    // otherwise, and when saving fails, it is cancelled. Answers whether the new document was
    // saved.
    bool EditNewDocument(
        bool allPresets, const QImage* scannedPicture = nullptr, const std::function<bool()>& beforeSave = {});
    // Opens the current document; a failure is reported with its help topic.
    void OpenCurrentDocument();
    // The document object of the appended record (none outside the new-document flow).
    TDravonelDocument* NewDocument() const { return m_newDocument.get(); }

    QList<QPair<QString, QString>> PresetList;

    QAction* ActDocNewDefault = nullptr;
    QAction* ActDocNewCopy = nullptr;
    QAction* ActDocEditDB = nullptr;

private:
    // Shows the current result again with the record of the key as the current row.
    void showRecord(qint64 key);

    TFormDBEdit* m_formDBEdit = nullptr;
    QString m_layoutFile;
    // The document object of the appended record: its template makes the new file.
    std::unique_ptr<TDravonelDocument> m_newDocument;
};
