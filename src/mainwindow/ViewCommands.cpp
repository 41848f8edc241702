/*
 * Builds the view and record-navigation actions of the main window and runs their handlers against
 * the window's grid and its DocumentGridModel. The constructor makes each action with makeAction
 * and connects its triggered signal to a handler or lambda. updateActions then enables them from
 * the catalogue state, the grouping and the record count. A header click works out a new list of
 * sort columns and hands it to SortGrid. SortGrid either reorders the model in place inside
 * changeView, or runs the query again in the new order.
 */
#include "ViewCommands.h"

#include "archive/DataMod.h"
#include "archive/DocumentQuery.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/GridColumns.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QSplitter>
#include <QTreeView>

TViewCommands::TViewCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
{
    // The category places these actions together in the macro language's list; the navigation
    // actions below get a category of their own.
    const QString view = QStringLiteral("Ansicht");
    ActViewShowProjectNav = makeAction("ActViewShowProjectNav", tr("Projekt&navigator"),
        tr("Projektnavigator|Zeigt oder verbirgt den Projektnavigator"), view);
    ActViewShowProjectNav->setCheckable(true);
    connect(ActViewShowProjectNav, &QAction::triggered, this, &TViewCommands::ActViewShowProjectNavExecute);
    ActViewShowGroupPanel = makeAction(
        "ActViewShowGroupPanel", tr("&Gruppieren"), tr("Gruppieren|Zeigt oder verbirgt die Gruppierungsleiste"), view);
    ActViewShowGroupPanel->setCheckable(true);
    connect(ActViewShowGroupPanel, &QAction::triggered, this, &TViewCommands::ActViewShowGroupPanelExecute);
    ActViewEndGrouping = makeAction("ActViewEndGrouping", tr("Gruppierung &zurücksetzen"),
        tr("Gruppierung zurücksetzen|Hebt die Gruppierung auf"), view);
    connect(ActViewEndGrouping, &QAction::triggered, this, &TViewCommands::ActViewEndGroupingExecute);
    ActViewGridEditing = makeAction("ActViewGridEditing", tr("&Editieren"),
        tr("Editieren|Dokumentattribute direkt in der Tabelle bearbeiten"), view);
    ActViewGridEditing->setCheckable(true);
    connect(ActViewGridEditing, &QAction::triggered, this, &TViewCommands::ActViewGridEditingExecute);
    ActViewFullExpand = makeAction("ActViewFullExpand", tr("Knoten öffnen"), tr("Alle Gruppen öffnen"), view);
    // Expanding and collapsing act on the tree view directly, with no test of grouping;
    // updateActions enables them whenever the catalogue is active.
    connect(ActViewFullExpand, &QAction::triggered, this, [this] { m_window.grid().expandAll(); });
    ActViewFullCollapse = makeAction("ActViewFullCollapse", tr("Knoten schließen"), tr("Alle Gruppen schließen"), view);
    connect(ActViewFullCollapse, &QAction::triggered, this, [this] { m_window.grid().collapseAll(); });

    const QString navigation = QStringLiteral("DB Navigator");
    // The object names are the command names the macro language uses. The step codes given to
    // navigate are 0 for first, -1 for previous, 1 for next and 2 for last.
    ActDbNavFirst = makeAction("dxBarDBNavFirst", tr("Erstes Dokument"), QString(), navigation);
    connect(ActDbNavFirst, &QAction::triggered, this, [this] { navigate(0); });
    ActDbNavPrev = makeAction("dxBarDBNavPrev", tr("Vorheriges Dokument"), QString(), navigation);
    connect(ActDbNavPrev, &QAction::triggered, this, [this] { navigate(-1); });
    ActDbNavNext = makeAction("dxBarDBNavNext", tr("Nächstes Dokument"), QString(), navigation);
    connect(ActDbNavNext, &QAction::triggered, this, [this] { navigate(1); });
    ActDbNavLast = makeAction("dxBarDBNavLast", tr("Letztes Dokument"), QString(), navigation);
    connect(ActDbNavLast, &QAction::triggered, this, [this] { navigate(2); });
}

void TViewCommands::updateActions()
{
    const bool active = isCatalogueActive();
    const DocumentGridModel& model = m_window.model();
    // These need only an active catalogue. Ending the grouping also needs a grouped model, and the
    // navigation needs at least one record.
    for (QAction* action :
        {ActViewShowGroupPanel, ActViewFullCollapse, ActViewFullExpand, ActViewShowProjectNav, ActViewGridEditing})
        action->setEnabled(active);
    ActViewEndGrouping->setEnabled(active && model.isGrouped());
    for (QAction* action : {ActDbNavFirst, ActDbNavPrev, ActDbNavNext, ActDbNavLast})
        action->setEnabled(active && model.recordCount() > 0);
}

// Moves the grid's current index to the target row. An invalid target leaves the selection as it
// is, so previous on the first row (indexAbove gives an invalid index) does nothing.
void TViewCommands::navigate(int step)
{
    QTreeView& grid = m_window.grid();
    const DocumentGridModel& model = m_window.model();
    QModelIndex target;
    const QModelIndex current = grid.currentIndex();
    if (step == -1)
        target = grid.indexAbove(current);
    else if (step == 1)
        target = current.isValid() ? grid.indexBelow(current) : model.index(0, 0);
    else if (step == 0)
        target = model.index(0, 0);
    else {
        // The last row shown: the last one of the last open group, down from the top.
        m_window.model().showAllRecords();
        // Starts at the invisible root and takes the last row of each level, going deeper only
        // while that row is expanded. Example: the last group is collapsed, so the target is the
        // group row itself; if it is expanded with 5 rows, the target is row 4 inside it. An empty
        // level stops the walk with the target from the level above, or with no target when the
        // model is empty.
        for (QModelIndex parent;;) {
            const int rows = model.rowCount(parent);
            if (rows == 0)
                break;
            target = model.index(rows - 1, 0, parent);
            if (!grid.isExpanded(target))
                break;
            parent = target;
        }
    }
    if (target.isValid())
        grid.setCurrentIndex(target);
}

// A column the model cannot group by is refused with a status text naming its caption, and the
// method returns false. Otherwise the column is added inside changeView and the method returns
// true.
bool TViewCommands::DBGridDocAddGroupColumn(int column)
{
    DocumentGridModel& model = m_window.model();
    if (!model.canGroupBy(column)) {
        m_window.SetStatusText(
            QCoreApplication::translate("ViewCommands", "Eine Gruppierung nach \"%1\" ist nicht möglich")
                .arg(model.caption(column)));
        return false;
    }
    m_window.changeView([&model, column] { model.addGroupColumn(column); });
    return true;
}

void TViewCommands::SortGrid(const QList<QPair<int, Qt::SortOrder>>& columns)
{
    DocumentGridModel& model = m_window.model();
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    // Nothing happens without an active record set, or when pending grid edits cannot be posted.
    if (!records.isActive() || !m_window.postPendingEdits())
        return;
    // The next result read on demand comes in the grid's order as well.
    records.setOrder(model.orderTerms(columns));
    // A result held in full is sorted by the model alone, inside changeView. A result read on
    // demand runs its query again, after setOrder above, so the new order is already in force.
    // Then the model takes the columns, and the window shows the result under its current title.
    if (!records.readsOnDemand()) {
        m_window.changeView([&model, &columns] { model.setSortColumns(columns); });
        return;
    }
    m_core.query().RunAgain();
    model.setSortColumns(columns);
    m_window.showQueryResult(m_window.tableTitle());
}

void TViewCommands::DBGridDocHeaderClick(int column, bool addToSorting)
{
    // Example: the sorting is [(2,Asc),(5,Desc)]. A plain click on 5 gives [(5,Asc)], and a plain
    // click on 7 gives [(7,Asc)]. With addToSorting, a click on 2 gives [(2,Desc),(5,Desc)], and a
    // click on 7 appends (7,Asc).
    QList<QPair<int, Qt::SortOrder>> columns = m_window.model().sortColumns();
    const auto sorted
        = std::find_if(columns.begin(), columns.end(), [column](const auto& c) { return c.first == column; });
    const auto turned
        = [](Qt::SortOrder order) { return order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder; };
    if (!addToSorting)
        columns = {{column, sorted != columns.end() ? turned(sorted->second) : Qt::AscendingOrder}};
    else if (sorted != columns.end())
        sorted->second = turned(sorted->second);
    else
        columns.append({column, Qt::AscendingOrder});
    SortGrid(columns);
}

void TViewCommands::ActViewEndGroupingExecute()
{
    DocumentGridModel& model = m_window.model();
    m_window.changeView([&model] { model.endGrouping(); });
}

// Toggles by visibility relative to the window, so a panel that is hidden only because the window
// is hidden still counts as shown.
void TViewCommands::ActViewShowProjectNavExecute()
{
    QWidget& panel = m_window.projectNavigatorPanel();
    QSplitter& splitter = m_window.projectNavigatorSplitter();
    const bool show = !panel.isVisibleTo(&m_window);
    panel.setVisible(show);
    ActViewShowProjectNav->setChecked(show);
    // A first pane narrower than 60 pixels (or no pane at all, where value(0) is 0) gets 120
    // pixels, and the rest goes to the second pane, at least 1. Example: a width of 800 with sizes
    // {20,780} becomes {120,680}.
    if (show && splitter.sizes().value(0) < 60)
        splitter.setSizes({120, std::max(splitter.width() - 120, 1)});
}

void TViewCommands::ActViewShowGroupPanelExecute()
{
    QFrame& groupPanel = m_window.groupPanel();
    // The checked state is read back from the panel after the toggle instead of being taken from a
    // computed value.
    groupPanel.setVisible(!groupPanel.isVisibleTo(&m_window));
    ActViewShowGroupPanel->setChecked(groupPanel.isVisibleTo(&m_window));
}

void TViewCommands::ActViewGridEditingExecute()
{
    GridColumns& columns = m_window.gridColumns();
    const bool on = !columns.isEditing();
    columns.setEditing(on);
    ActViewGridEditing->setChecked(on);
    // Refreshes the actions of every unit through the window, after the editing mode has changed.
    m_window.UpdateActions();
}
