/*
 * The shared base of the window's command units: it holds references to the window, the core and
 * its data module, makes actions, and offers two state tests for the enabling rules. Its QObject
 * parent is the window, which therefore owns each unit.
 */
#include "WindowCommands.h"

#include "archive/DataMod.h"
#include "mainwindow/Deskmain.h"
#include "programcore/ProgramCore.h"

#include <QAction>

TWindowCommands::TWindowCommands(TFormMain& window, ProgramCore& core)
    : QObject(&window)
    , m_window(window)
    , m_core(core)
    , m_dm(core.dm())
{
}

QAction* TWindowCommands::makeAction(
    const char* name, const QString& caption, const QString& hint, const QString& category)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    // A hint without "|" gives the tooltip and the status tip the same text; an empty hint leaves
    // both empty.
    const auto parts = hint.split(QLatin1Char('|'));
    action->setToolTip(parts.value(0));
    action->setStatusTip(parts.value(parts.size() > 1 ? 1 : 0));
    action->setProperty("category", category);
    return action;
}

bool TWindowCommands::isArchiveOpen() const
{
    return m_dm.isArchiveOpen();
}

bool TWindowCommands::isCatalogueActive() const
{
    return m_dm.isArchiveOpen() && m_dm.AdoQueryDoc.isActive();
}
