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
    // Sorts the grid by the columns, the first one first (none: as the statement gives the rows).
    // A result read on demand ("LoadAllRecords" off) is sorted by its statement, which runs again
    // in that order, so that its first rows show at once; otherwise the grid sorts what it holds.
    void SortGrid(const QList<QPair<int, Qt::SortOrder>>& columns);
    // A click on a column's header: sorts by that column alone, ascending, or descending when it
    // is sorted ascending. With Shift the column is added to the sorting, or turned round when it
    // is sorted already.
    void DBGridDocHeaderClick(int column, bool addToSorting);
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
