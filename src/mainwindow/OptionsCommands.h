#pragma once

#include "mainwindow/WindowCommands.h"

#include <functional>
#include <memory>

class QWidget;
class TFormDBFields;
class TOptItemsForm;
class TVxColumnChangeProgress;

// The options and layout commands: the field definitions ("Felder definieren...") with the main
// window's steps around the dialog, and the choice lists ("Auswahllisten...").
class TOptionsCommands : public TWindowCommands
{
    Q_OBJECT
public:
    TOptionsCommands(TFormMain& window, ProgramCore& core);
    ~TOptionsCommands() override;

    void updateActions() override;

    // Saves a pending edit, shows all documents with loading on demand and the grid let go of the
    // catalogue, shows the field definitions dialog, then drops TEMPDOC after a change of the
    // table, brings the layout file up to date and opens the archive again. The grid, the display
    // updates, the data-change notification and "LoadAllRecords" are restored on every path.
    void ActFileDBFieldsExecute();
    // Shows the choice lists dialog; lists that changed reach the grid, the navigator and the
    // search panel at once.
    void ActOptionsChoiceListsExecute();
    // The choice lists dialog over parent (the window, or the properties dialog's "Dokumentzuordnung");
    // answers whether the lists changed, which have reached the window's controls then.
    bool EditChoiceLists(QWidget* parent);

    // How the dialogs are shown: modally by default; tests drive them instead.
    std::function<void(TFormDBFields&)> ShowFieldDefinitions;
    std::function<bool(TOptItemsForm&)> ShowChoiceLists;

    QAction* ActFileDBFields = nullptr;
    QAction* ActOptionsChoiceLists = nullptr;

private:
    class WartenProgress;
    std::unique_ptr<WartenProgress> m_progress;
};
