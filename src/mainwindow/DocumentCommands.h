#pragma once

#include "mainwindow/WindowCommands.h"

#include <QList>
#include <QPair>

class QPoint;

// The document commands: opening the current document, and documents dragged from the grid onto a
// project of the navigator or into another group of the grid, which take its values.
class TDocumentCommands : public TWindowCommands
{
    Q_OBJECT
public:
    TDocumentCommands(TFormMain& window, ProgramCore& core);

    void updateActions() override;

    void ActDocOpenExecute();

    // --- dragging documents onto a project and between groups
    bool ProjectNavigatorDragOver(const QPoint& position, QObject* source);
    void ProjectNavigatorDragDrop(const QPoint& position);
    bool DBGridDocDragOver(QObject* source) const;
    void DBGridDocDragDrop(const QPoint& position);
    // The values of the grouping fields of a record, as the documents moved into its group
    // receive them; read-only fields are named in a message and left out.
    QList<QPair<QString, QString>> CollectGroupValues(int record);

    QAction* ActDocOpen = nullptr;

private:
    void assignToSelectedDocuments(const QList<QPair<QString, QString>>& values);
};
