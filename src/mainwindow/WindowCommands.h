#pragma once

#include <QObject>
#include <QString>

class ProgramCore;
class QAction;
class TDModul;
class TFormMain;

// The main window's commands of one area (archive, document, search, view, the grid's header …).
// A unit owns its actions, made with makeAction under the names by which the macro language and the
// tests find them; their handlers; and its enabling rule, updateActions. It holds the frame and the
// core. The frame creates the units, puts their actions into its menus, bars and popups, connects its
// widgets to their handlers and calls every unit's updateActions from TFormMain::UpdateActions.
class TWindowCommands : public QObject
{
    Q_OBJECT
public:
    TWindowCommands(TFormMain& window, ProgramCore& core);

    // Enables the unit's actions for the state of the archive, the catalogue and the selection.
    virtual void updateActions() = 0;

protected:
    // An action of the unit: its object name (the command's name in the macro language), caption,
    // hint "short|long" (tooltip and status tip) and the category of the macro language's list.
    QAction* makeAction(const char* name, const QString& caption, const QString& hint, const QString& category);
    bool isArchiveOpen() const;
    // An archive is open and its catalogue is shown.
    bool isCatalogueActive() const;

    TFormMain& m_window;
    ProgramCore& m_core;
    TDModul& m_dm;
};
