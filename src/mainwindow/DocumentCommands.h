#pragma once

#include "mainwindow/WindowCommands.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>

class QMenu;
class QPoint;
class TDravonelDocument;
class TFormQuickView;

// The document commands: opening the selected documents (with their program or with one the user
// chooses), the recently opened documents, printing, the preview, the file properties, the folder
// to drag files from, the re-indexing of a document when the user comes back from editing it, and
// documents dragged from the grid onto a project of the navigator or into another group of the
// grid, which take its values. Deleting is TDocumentDeleteCommands.
class TDocumentCommands : public TWindowCommands
{
    Q_OBJECT
public:
    TDocumentCommands(TFormMain& window, ProgramCore& core);
    ~TDocumentCommands() override;

    void updateActions() override;

    void ActDocOpenExecute();
    void ActDocOpenWithExecute();
    void ActDocPrintExecute();
    void ActDocPreviewExecute();
    void ActDocApiShowPropDlgExecute();
    void ActDocExplorerExecute();

    // --- the recently opened documents ("DOCID: NAME", oldest first, at most 10)
    // The list with the entry added at its end (moved there when it is in the list already).
    static QStringList AddRecentEntry(QStringList list, const QString& entry);
    // The entry of the current record: "DOCID: NAME", or the file name part without a name.
    QString RecentEntry() const;
    void AddRecentDocument();
    void ClearRecentDocuments();
    const QStringList& recentDocuments() const { return m_recentDocuments; }
    // Opens the entry's document, looked up in the result or included in it.
    void MDocOpenLastItemsClick(const QString& entry);

    // The program became the active application again: a document opened before is indexed anew
    // when the user has changed it (and no longer holds it).
    void ApplicationActivated();

    // --- dragging documents onto a project and between groups
    bool ProjectNavigatorDragOver(const QPoint& position, QObject* source);
    void ProjectNavigatorDragDrop(const QPoint& position);
    bool DBGridDocDragOver(QObject* source) const;
    void DBGridDocDragDrop(const QPoint& position);
    // The values of the grouping fields of a record, as the documents moved into its group
    // receive them; read-only fields are named in a message and left out.
    QList<QPair<QString, QString>> CollectGroupValues(int record);

    QAction* ActDocOpen = nullptr;
    QAction* ActDocOpenWith = nullptr;
    QAction* ActDocPrint = nullptr;
    QAction* ActDocPreview = nullptr;
    QAction* ActDocApiShowPropDlg = nullptr;
    // The program's own preview window; made when first needed.
    TFormQuickView* quickView() const { return m_quickView; }
    QAction* ActDocExplorer = nullptr;
    QMenu* MDocOpenLastItems = nullptr;

private:
    void assignToSelectedDocuments(const QList<QPair<QString, QString>>& values);
    // Posts a pending edit; false (after reporting a refused one) unless the catalogue browses.
    bool readyToWork();
    // Each selected document in selection order: with several, the record set moves to each and
    // comes back afterwards; with one, the current document.
    void forEachSelectedDocument(const std::function<void(TDravonelDocument& document)>& work);
    void rebuildRecentMenu();
    // Opens the document with its program (a note with the note editor) and remembers it among the
    // recent documents; a document without type, a missing file or a failed start is named.
    void openDocument(TDravonelDocument& document);
    // A document file that did not open, and why: the reason, and "Öffnen mit..." offered.
    void reportFailedOpen(const QString& file, const QString& reason);
    void showQuickView(TDravonelDocument& document);

    QStringList m_recentDocuments;
    TFormQuickView* m_quickView = nullptr;
};
