/*
 * Builds the context menu of a grid column and opens the column chooser. showHeaderPopup finds the
 * column under a point of the grid's header and hands it to showColumnPopup. showColumnPopup reads
 * the model's sorting, grouping and alignment to decide which entries are checked, enabled or
 * visible, then runs the menu. Each entry acts through the window's view commands, the model or
 * the tree view. The column chooser is made on the first call and reused after that.
 */
#include "HeaderPopup.h"

#include "mainwindow/ColumnChooser.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/FulltextResultCommands.h"
#include "mainwindow/ViewCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>

THeaderPopup::THeaderPopup(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
{
    ActViewGridColCustomiz = makeAction("ActViewGridColCustomiz", tr("Spalten &hinzufügen..."),
        tr("Spalten hinzufügen|Zeigt ausgeblendete Spalten wieder an"), tr("Ansicht"));
    connect(ActViewGridColCustomiz, &QAction::triggered, this, &THeaderPopup::ActViewGridColCustomizExecute);
}

void THeaderPopup::updateActions()
{
    ActViewGridColCustomiz->setEnabled(isCatalogueActive());
}

void THeaderPopup::showHeaderPopup(const QPoint& position)
{
    QHeaderView* header = m_window.grid().header();
    // logicalIndexAt gives -1 for a point past the last section, so no menu opens there.
    const int column = header->logicalIndexAt(position);
    if (column >= 0)
        showColumnPopup(column, header->mapToGlobal(position));
}

void THeaderPopup::showColumnPopup(int column, const QPoint& globalPosition)
{
    QTreeView* grid = &m_window.grid();
    DocumentGridModel* model = &m_window.model();
    TViewCommands* view = &m_window.viewCommands();
    QMenu menu(&m_window);
    menu.setObjectName(QStringLiteral("PopupDBGridHeader"));
    // A column that is part of the grouping can be neither grouped again nor hidden (see group and
    // hide below).
    const bool grouping = model->groupColumns().contains(column);
    Qt::SortOrder current = Qt::AscendingOrder;
    bool sorted = false;
    // The lambdas below capture sorted and current by value, so they act on the sorting as it was
    // when the menu opened.
    for (const auto& [sortColumn, order] : model->sortColumns())
        if (sortColumn == column) {
            sorted = true;
            current = order;
        }
    auto sortBy = [=](Qt::SortOrder order) {
        // Choosing the current direction again removes the column from the sorting.
        QList<QPair<int, Qt::SortOrder>> columns{{column, order}};
        // Otherwise the column becomes the only sort column. Example: with [(1, desc), (3, asc)],
        // choosing Ascending on column 3 gives [(1, desc)], and choosing Descending gives [(3,
        // desc)].
        if (sorted && current == order) {
            columns = model->sortColumns();
            columns.removeIf([column](const auto& c) { return c.first == column; });
        }
        view->SortGrid(columns);
    };
    QAction* ascending = menu.addAction(QCoreApplication::translate("HeaderPopup", "&Aufsteigend sortieren"), this,
        [=] { sortBy(Qt::AscendingOrder); });
    ascending->setCheckable(true);
    ascending->setChecked(sorted && current == Qt::AscendingOrder);
    QAction* descending = menu.addAction(QCoreApplication::translate("HeaderPopup", "A&bsteigend sortieren"), this,
        [=] { sortBy(Qt::DescendingOrder); });
    descending->setCheckable(true);
    descending->setChecked(sorted && current == Qt::DescendingOrder);
    // Sorted as a click on the header sorts: also while the records are read on demand.
    QAction* reset = menu.addAction(
        QCoreApplication::translate("HeaderPopup", "&Sortierung zurücksetzen"), this, [=] { view->SortGrid({}); });
    // The reset entry is shown only while at least one column is sorted.
    reset->setVisible(!model->sortColumns().isEmpty());
    // The results of a full-text search in their order of relevance, in place of a sorting.
    menu.addAction(m_window.fulltextResults().ActViewRankByRelevance);
    menu.addSeparator();
    QAction* group = menu.addAction(QCoreApplication::translate("HeaderPopup", "Nach diesem Feld &gruppieren"), this,
        [=] { view->DBGridDocAddGroupColumn(column); });
    group->setEnabled(!grouping && model->canGroupBy(column));
    QAction* ungroup = menu.addAction(QCoreApplication::translate("HeaderPopup", "Gruppierung aufheben"), view,
        &TViewCommands::ActViewEndGroupingExecute);
    ungroup->setVisible(model->isGrouped());
    menu.addAction(QCoreApplication::translate("HeaderPopup", "Knoten öffnen"), grid, &QTreeView::expandAll)
        ->setVisible(model->isGrouped());
    menu.addAction(QCoreApplication::translate("HeaderPopup", "Knoten schließen"), grid, &QTreeView::collapseAll)
        ->setVisible(model->isGrouped());
    menu.addSeparator();
    QAction* hide = menu.addAction(QCoreApplication::translate("HeaderPopup", "Spalte a&usblenden"), this,
        [=] { grid->setColumnHidden(column, true); });
    hide->setEnabled(!grouping);
    menu.addAction(ActViewGridColCustomiz);
    menu.addSeparator();
    const Qt::Alignment alignment = model->columnAlignment(column);
    for (const auto& [caption, side] : {std::pair{QCoreApplication::translate("HeaderPopup", "&Links"), Qt::AlignLeft},
             std::pair{QCoreApplication::translate("HeaderPopup", "&Rechts"), Qt::AlignRight},
             std::pair{QCoreApplication::translate("HeaderPopup", "&Zentriert"), Qt::AlignHCenter}}) {
        QAction* align
            = menu.addAction(caption, this, [model, column, side] { model->setColumnAlignment(column, side); });
        align->setCheckable(true);
        align->setChecked(alignment == side);
    }
    menu.addSeparator();
    menu.addAction(QCoreApplication::translate("HeaderPopup", "&Optimale Breite"), this,
        [=] { grid->resizeColumnToContents(column); });
    menu.addAction(QCoreApplication::translate("HeaderPopup", "Optimale Breite a&ller Spalten"), this, [=] {
        for (int c = 0; c < model->columnCount(); ++c)
            grid->resizeColumnToContents(c);
    });
    // exec blocks until an entry is chosen or the menu is dismissed, and the chosen lambda runs
    // before the stack-held menu is destroyed.
    menu.exec(globalPosition);
}

void THeaderPopup::ActViewGridColCustomizExecute()
{
    // Made once, with the window as its parent; later calls show the same chooser again.
    if (!m_columnChooser)
        m_columnChooser = new TColumnChooser(m_window.grid(), m_window.model(), &m_window);
    m_columnChooser->ShowColumns();
}
