#pragma once

#include "mainwindow/WindowCommands.h"

class QPoint;
class TColumnChooser;

// The popup of a grid column, on its header and on its button in the group panel: sorting, grouping,
// hiding, alignment and widths; and the column chooser, which shows hidden columns again.
class THeaderPopup : public TWindowCommands
{
    Q_OBJECT
public:
    THeaderPopup(TFormMain& window, ProgramCore& core);

    void updateActions() override;

    // The popup of the column under the position of the grid's header.
    void showHeaderPopup(const QPoint& position);
    void showColumnPopup(int column, const QPoint& globalPosition);
    // The column chooser: shows hidden columns again.
    void ActViewGridColCustomizExecute();

    QAction* ActViewGridColCustomiz = nullptr;

private:
    TColumnChooser* m_columnChooser = nullptr;
};
