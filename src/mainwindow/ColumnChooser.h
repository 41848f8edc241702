#pragma once

#include <QDialog>

class DocumentGridModel;
class QListWidget;
class QTreeView;

// The column chooser ("Spalten hinzufügen"): a tool window beside the grid that lists every column
// the field definitions allow, ticked while it is shown; ticking shows or hides the column.
class TColumnChooser : public QDialog
{
    Q_OBJECT
public:
    TColumnChooser(QTreeView& grid, DocumentGridModel& model, QWidget* parent);

    // Lists the grid's columns as they are now and shows the window.
    void ShowColumns();

private:
    QTreeView& m_grid;
    DocumentGridModel& m_model;
    QListWidget* m_list = nullptr;
};
