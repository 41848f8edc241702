/*
 * Offers a tool window that lists the grid's columns with check boxes; checking or unchecking one
 * shows or hides that QTreeView column at once. ShowColumns rebuilds the list from the model each
 * time it is called.
 */
#include "ColumnChooser.h"

#include "mainwindow/DocumentGridModel.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeView>
#include <QVBoxLayout>

TColumnChooser::TColumnChooser(QTreeView& grid, DocumentGridModel& model, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_grid(grid)
    , m_model(model)
{
    setObjectName(QStringLiteral("FormGridColumns"));
    setWindowTitle(tr("Spalten hinzufügen"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListColumns"));
    layout->addWidget(new QLabel(tr("Angezeigte Spalten:"), this));
    layout->addWidget(m_list);
    auto* close = new QPushButton(tr("Schließen"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close);
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Each item carries its model column number in Qt::UserRole, so the skipped columns do not
        // shift the mapping.
        const int column = item->data(Qt::UserRole).toInt();
        m_grid.setColumnHidden(column, item->checkState() != Qt::Checked);
    });
}

void TColumnChooser::ShowColumns()
{
    // The signals are blocked so that the setCheckState calls made while rebuilding do not reach
    // the itemChanged handler and hide columns.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (int column = 0; column < m_model.columnCount(); ++column) {
        // Columns of kind None are never offered.
        if (m_model.column(column).kind == GridColumnKind::None)
            continue;
        auto* item = new QListWidgetItem(m_model.caption(column), m_list);
        item->setData(Qt::UserRole, column);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(m_grid.isColumnHidden(column) ? Qt::Unchecked : Qt::Checked);
    }
    show();
    raise();
}
