#pragma once

#include "mainwindow/WindowCommands.h"

// The view commands: the project navigator and the group panel shown or hidden, grouping the grid
// and ending it, opening and closing its groups, its editing mode and the navigation from document
// to document.
class TViewCommands : public TWindowCommands
{
    Q_OBJECT
public:
    TViewCommands(TFormMain& window, ProgramCore& core);

    void updateActions() override;

    // Makes the column the last grouping level; a column the grid cannot group by is refused
    // with a status text.
    bool DBGridDocAddGroupColumn(int column);
    void ActViewEndGroupingExecute();
    void ActViewShowProjectNavExecute();
    void ActViewShowGroupPanelExecute();
    // The editing mode of the grid: attributes edited in place.
    void ActViewGridEditingExecute();

    QAction* ActViewShowProjectNav = nullptr;
    QAction* ActViewShowGroupPanel = nullptr;
    QAction* ActViewEndGrouping = nullptr;
    QAction* ActViewGridEditing = nullptr;
    QAction* ActViewFullExpand = nullptr;
    QAction* ActViewFullCollapse = nullptr;
    QAction* ActDbNavFirst = nullptr;
    QAction* ActDbNavPrev = nullptr;
    QAction* ActDbNavNext = nullptr;
    QAction* ActDbNavLast = nullptr;

private:
    // First (0) and last (2) walk the visible rows; previous (-1) and next (1) step from the current row.
    void navigate(int step);
};
