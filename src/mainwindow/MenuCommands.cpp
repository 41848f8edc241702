/*
 * Keeps the items each bar and local menu holds, fills the widgets from lists of names and reads
 * them back, and stores those lists with the user's settings. Commands are first registered by
 * name and containers added with their defaults. Then RestoreLayout, the customising window or
 * ResetLayout refill them through fill. Every change goes through fill, which empties the widget
 * and adds the named actions, and itemsOf reads the widget again. On load, withNewDefaults merges
 * default commands that were added since the layout was saved into the stored layout, using the
 * known list written beside each one.
 */
#include "mainwindow/MenuCommands.h"

#include "archive/DataMod.h"
#include "mainwindow/BarCustomize.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/PreferencesCommands.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "programcore/ProgramCore.h"
#include "settings/RegistryKeys.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

// Each container's items are stored under this key by its object name, with a ".Known" value
// beside them.
const QString TMenuCommands::kBarsKey = RegistryKeys::kComponentSettings + QStringLiteral("FormMain.Bars");

TMenuCommands::TMenuCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
    , ShowCustomizing([](TFormBarCustomize& form) { form.exec(); })
{
    const QString options = QStringLiteral("Optionen");
    ActOptionsDxBarCustomizing = makeAction("ActOptionsDxBarCustomizing", tr("Menüs anpassen..."),
        tr("Menüs anpassen|Wählt die Befehle der Symbolleisten und Menüs"), options);
    ActOptionsDxBarCustomizing->setProperty("helpTopic", kCustomizingHelpTopic);
    connect(ActOptionsDxBarCustomizing, &QAction::triggered, this, &TMenuCommands::ActOptionsDxBarCustomizingExecute);
    ActOptionsDxBarReset = makeAction("ActOptionsDxBarReset", tr("Menüs zurücksetzen..."),
        tr("Menüs zurücksetzen|Setzt die Menüs und Symbolleisten auf den Auslieferungsstand zurück"), options);
    ActOptionsDxBarReset->setProperty("helpTopic", kCustomizingHelpTopic);
    connect(ActOptionsDxBarReset, &QAction::triggered, this, &TMenuCommands::ActOptionsDxBarResetExecute);
}

void TMenuCommands::updateActions()
{
}

// The first registration of a name wins, and an empty name is ignored. m_itemOrder keeps the
// registration order, which is the order the customising window lists the items in.
void TMenuCommands::registerItem(const QString& name, QAction* action)
{
    if (name.isEmpty() || m_items.contains(name))
        return;
    m_items.insert(name, action);
    m_itemOrder << name;
}

void TMenuCommands::setDropDown(QAction* action, QMenu* menu)
{
    // fill attaches the drop-down only where a toolbar holds the action.
    m_dropDowns.insert(action, menu);
}

void TMenuCommands::addContainer(
    QWidget* container, const QString& title, const QStringList& defaultItems, bool visible)
{
    // Only a local menu (QMenu) gets the customize entry. It carries the menu's object name, so
    // the customising window opens with that menu chosen.
    Container made{container, title, defaultItems, visible, nullptr};
    if (auto* menu = qobject_cast<QMenu*>(container)) {
        made.customize = new QAction(tr("Menü &anpassen..."), menu);
        made.customize->setObjectName(QStringLiteral("MOptPopupCustomize"));
        made.customize->setStatusTip(
            tr("Lokale Menüs anpassen. Dieser Befehl ist nur für lokale Menüs (rechte Maustaste) geeignet."));
        made.customize->setToolTip(made.customize->statusTip());
        const QString name = menu->objectName();
        connect(made.customize, &QAction::triggered, this, [this, name] { MOptPopupCustomizeClick(name); });
    }
    // The container is appended before filling, so fill works on the stored entry and its
    // customize action.
    m_containers << made;
    fill(m_containers.last(), defaultItems);
    // A local menu stays hidden until it pops up, and bars take the given visibility.
    container->setVisible(qobject_cast<QMenu*>(container) ? false : visible);
}

TMenuCommands::Container* TMenuCommands::find(const QString& name)
{
    // The pointer points into m_containers and stays valid only until the list changes, for
    // example by addContainer.
    for (Container& container : m_containers)
        if (container.widget->objectName() == name)
            return &container;
    return nullptr;
}

void TMenuCommands::fill(Container& container, const QStringList& items)
{
    QWidget* widget = container.widget;
    auto* toolBar = qobject_cast<QToolBar*>(widget);
    auto* menu = qobject_cast<QMenu*>(widget);
    // Emptying first means the same items always give the same contents, whatever the widget held
    // before.
    if (toolBar)
        toolBar->clear();
    else
        for (QAction* action : widget->actions())
            widget->removeAction(action);
    bool lastWasSeparator = true; // no separator at the start, none twice
    for (const QString& name : items) {
        // Separators are dropped at the start, right after another separator and on the menu bar.
        // For example, "|,A,|,|,B" gives A, a separator, B.
        if (name == TFormBarCustomize::kSeparator) {
            if (lastWasSeparator || qobject_cast<QMenuBar*>(widget))
                continue;
            if (toolBar)
                toolBar->addSeparator();
            else if (menu)
                menu->addSeparator();
            lastWasSeparator = true;
            continue;
        }
        QAction* action = m_items.value(name);
        if (!action)
            continue; // a command that no longer exists
        widget->addAction(action);
        lastWasSeparator = false;
        // The drop-down is attached after addAction because the bar has the action's button only
        // then. MenuButtonPopup leaves the click for the command and the arrow for the menu.
        if (toolBar && m_dropDowns.contains(action))
            if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action))) {
                button->setMenu(m_dropDowns.value(action));
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }
    }
    // The customize entry ends each local menu, with one separator before it unless the items
    // already end in one.
    if (container.customize) {
        if (!lastWasSeparator)
            menu->addSeparator();
        menu->addAction(container.customize);
    }
}

// The list is read from the widget rather than kept, so it shows the last fill. Separators become
// kSeparator and actions their registered names, and the customize entry is left out.
QStringList TMenuCommands::itemsOf(const QString& containerName) const
{
    for (const Container& container : m_containers) {
        if (container.widget->objectName() != containerName)
            continue;
        QStringList items;
        for (QAction* action : container.widget->actions()) {
            if (action == container.customize)
                continue;
            if (action->isSeparator()) {
                items << TFormBarCustomize::kSeparator;
                continue;
            }
            items << m_items.key(action);
        }
        // The separator before "Menü &anpassen..." belongs to that item.
        if (container.customize && items.value(items.size() - 1) == TFormBarCustomize::kSeparator)
            items.removeLast();
        return items;
    }
    // An unknown container name gives an empty list.
    return {};
}

void TMenuCommands::setItems(const QString& containerName, const QStringList& items)
{
    // An unknown container name does nothing.
    if (Container* container = find(containerName))
        fill(*container, items);
}

namespace {
// The name under which the default items a layout was saved with are kept beside it.
QString knownItemsName(const QString& containerName)
{
    return containerName + QStringLiteral(".Known");
}

// Layouts saved before the default items were kept with them knew every default item except these.
const QStringList& itemsAddedSinceFirstLayouts()
{
    static const QStringList items{QStringLiteral("ActFileImportFiles")};
    return items;
}
} // namespace

// Example: defaults "A,|,B,C", stored "C,A", known "A". B is new, and C, its next default, stands
// at 0, so B goes in at 0, giving "B,C,A". C is not known but is already in the layout, so it is
// left alone.
QStringList TMenuCommands::withNewDefaults(
    const QStringList& stored, const QStringList& known, const QStringList& defaults)
{
    // A command that came with a later version joins a stored layout where the defaults have it:
    // before the next default item the layout holds, else after the previous one. A command the
    // user removed stays removed, as it was known when the layout was saved.
    QStringList items = stored;
    for (qsizetype at = 0; at < defaults.size(); ++at) {
        const QString& item = defaults[at];
        if (item == TFormBarCustomize::kSeparator || known.contains(item) || items.contains(item))
            continue;
        qsizetype position = -1;
        // The search looks forward for the nearest later default the layout holds. indexOf gives
        // -1 for an absent one, and the search goes on.
        for (qsizetype next = at + 1; next < defaults.size() && position < 0; ++next)
            if (defaults[next] != TFormBarCustomize::kSeparator)
                position = items.indexOf(defaults[next]);
        // Otherwise the item goes just after the nearest earlier default the layout holds. With
        // neither, it goes at the end.
        for (qsizetype previous = at - 1; previous >= 0 && position < 0; --previous)
            if (defaults[previous] != TFormBarCustomize::kSeparator && items.contains(defaults[previous]))
                position = items.indexOf(defaults[previous]) + 1;
        items.insert(position < 0 ? items.size() : position, item);
    }
    return items;
}

void TMenuCommands::RestoreLayout()
{
    const Registry& user = m_core.settings().user();
    for (Container& container : m_containers) {
        const QString name = container.widget->objectName();
        const auto stored = user.readString(kBarsKey, name);
        // A container without stored items keeps the defaults that addContainer filled it with.
        if (!stored)
            continue;
        const auto storedKnown = user.readString(kBarsKey, knownItemsName(name));
        QStringList known;
        if (storedKnown) {
            known = storedKnown->split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else {
            // A layout stored without a known list is taken to know all current defaults except
            // itemsAddedSinceFirstLayouts, so exactly those are put in as new.
            known = container.defaults;
            for (const QString& added : itemsAddedSinceFirstLayouts())
                known.removeAll(added);
        }
        fill(
            container, withNewDefaults(stored->split(QLatin1Char(','), Qt::SkipEmptyParts), known, container.defaults));
    }
}

void TMenuCommands::SaveLayout()
{
    Registry& user = m_core.settings().user();
    for (const Container& container : m_containers) {
        const QString name = container.widget->objectName();
        user.writeString(kBarsKey, name, itemsOf(name).join(QLatin1Char(',')));
        // The current defaults become the known list at the next start, so only defaults added
        // after this save count as new then.
        user.writeString(kBarsKey, knownItemsName(name), container.defaults.join(QLatin1Char(',')));
    }
}

void TMenuCommands::ResetLayout()
{
    for (Container& container : m_containers) {
        fill(container, container.defaults);
        // Local menus stay hidden, and bars take the visibility given to addContainer.
        if (!qobject_cast<QMenu*>(container.widget))
            container.widget->setVisible(container.visible);
    }
}

void TMenuCommands::ActOptionsDxBarCustomizingExecute()
{
    customize(QString());
}

void TMenuCommands::MOptPopupCustomizeClick(const QString& menuName)
{
    customize(menuName);
}

void TMenuCommands::customize(const QString& first)
{
    QList<TFormBarCustomize::Bar> bars;
    for (const Container& container : m_containers) {
        const QString name = container.widget->objectName();
        const bool isBar = qobject_cast<QToolBar*>(container.widget) != nullptr;
        // Local menus are marked "Lokales Menü" to tell them from bars. Only toolbars report their
        // own visibility and can be hidden; the menu bar and local menus always count as visible.
        const QString title
            = qobject_cast<QMenu*>(container.widget) ? tr("Lokales Menü: %1").arg(container.title) : container.title;
        bars << TFormBarCustomize::Bar{
            name, title, itemsOf(name), isBar ? container.widget->isVisibleTo(&m_window) : true, isBar};
    }
    QList<TFormBarCustomize::Item> items;
    for (const QString& name : m_itemOrder) {
        QAction* action = m_items.value(name);
        QString caption = action->text();
        // Accelerator marks are dropped from the captions. Submenus are grouped under "Menüs",
        // commands under their "category" property.
        caption.remove(QLatin1Char('&'));
        const QString category = action->menu() ? tr("Menüs") : action->property("category").toString();
        items << TFormBarCustomize::Item{name, caption, category};
    }
    TFormBarCustomize form(bars, items, m_dm.Settings.FormLayoutCfg.MenuLargeImages, &m_window);
    form.HelpHandler = [this](int topic) { m_window.helpCommands().ShowHelpTopic(topic); };
    // An empty name leaves the window's own first choice.
    if (!first.isEmpty())
        form.selectBar(first);
    ShowCustomizing(form);
    // Only an accepted window refills containers and stores the layout. A returned name that
    // matches no container is skipped.
    if (form.result() == QDialog::Accepted) {
        for (const TFormBarCustomize::Bar& bar : form.bars()) {
            Container* container = find(bar.name);
            if (!container)
                continue;
            fill(*container, bar.items);
            if (bar.canHide)
                container->widget->setVisible(bar.visible);
        }
        SaveLayout();
    }
    // The large-symbol choice is applied whether or not the window was accepted.
    dxBarManMainHideCustomizingForm(form);
}

void TMenuCommands::dxBarManMainHideCustomizingForm(const TFormBarCustomize& form)
{
    m_dm.Settings.FormLayoutCfg.MenuLargeImages = form.largeImages();
    m_window.preferencesCommands().ApplyMenuSettings();
}

void TMenuCommands::ActOptionsDxBarResetExecute()
{
    const QString question = tr("Möchten Sie die Menü-Einstellungen auf den Auslieferungsstand zurücksetzen? ")
        + QLatin1Char('\r') + tr("Klicken Sie bitte auf: ") + QLatin1Char('\r')
        + tr("Ja, um das Hauptmenü jetzt zurückzusetzen oder auf ") + QLatin1Char('\r')
        + tr("Alles, um die Einstellungen aller Menüs und Tabellen zurückzusetzen ") + QLatin1Char('\r')
        + tr("       (wird erst nach einem Neustart ausgeführt).");
    Dialogs& dialogs = m_dm.dialogs();
    // Yes resets the bars now. All only sets ResetPending, and only after the restart notice is
    // confirmed with Ok. Cancel changes nothing.
    switch (dialogs.message(Dialogs::Kind::Confirmation, question, Dialogs::Yes | Dialogs::Cancel | Dialogs::All)) {
    case Dialogs::Yes: ResetLayout(); break;
    case Dialogs::All:
        if (dialogs.message(
                Dialogs::Kind::Information, tr("Starten Sie das Programm bitte neu."), Dialogs::Ok | Dialogs::Cancel)
            == Dialogs::Ok)
            ResetPending = true;
        break;
    default: break;
    }
}
