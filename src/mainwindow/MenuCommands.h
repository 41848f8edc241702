#pragma once

#include "mainwindow/WindowCommands.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>

class QMenu;
class QWidget;
class TFormBarCustomize;

// The menus' and bars' layout: which items each bar and each local menu holds, chosen by the user
// ("Menüs anpassen...", "Menü &anpassen..." of a local menu), kept with the user's settings and reset
// ("Menüs zurücksetzen..."). The frame builds the bars and menus and registers them here with their
// default items; an item is a command by its object name, a submenu by the menu's object name, "|" a
// separator.
class TMenuCommands : public TWindowCommands
{
    Q_OBJECT
public:
    // The settings key of the items; the positions of the bars are kept by the frame.
    static const QString kBarsKey;
    static constexpr int kCustomizingHelpTopic = 537;

    TMenuCommands(TFormMain& window, ProgramCore& core);

    void updateActions() override;

    // A bar (QToolBar or the menu bar) or a local menu (QMenu) and its default items. A local menu
    // gets "Menü &anpassen..." at its end. A command with a drop-down shows it on its bar button.
    void addContainer(QWidget* container, const QString& title, const QStringList& defaultItems, bool visible = true);
    void setDropDown(QAction* action, QMenu* menu);
    // Every command and submenu that can stand on a bar, by name.
    void registerItem(const QString& name, QAction* action);

    // The stored items of every container (the defaults where none are stored), with the commands
    // that a later version added to the defaults.
    void RestoreLayout();
    void SaveLayout();
    // The defaults for every container.
    void ResetLayout();
    QStringList itemsOf(const QString& containerName) const;
    void setItems(const QString& containerName, const QStringList& items);

    // "Menüs anpassen...": the customising window with the first bar chosen.
    void ActOptionsDxBarCustomizingExecute();
    // "Menü &anpassen..." of a local menu: the customising window with that menu chosen.
    void MOptPopupCustomizeClick(const QString& menuName);
    // "Menüs zurücksetzen...": Yes resets the bars now, All at the next start (with the grid's layout).
    void ActOptionsDxBarResetExecute();
    // When the customising window closes: the large symbols as chosen there, applied at once.
    void dxBarManMainHideCustomizingForm(const TFormBarCustomize& form);

    // Set by "Alles": the frame deletes the stored bar and grid layouts instead of saving them.
    bool ResetPending = false;
    // How the customising window is shown: modally by default; tests drive it instead.
    std::function<void(TFormBarCustomize&)> ShowCustomizing;

    QAction* ActOptionsDxBarCustomizing = nullptr;
    QAction* ActOptionsDxBarReset = nullptr;

    // A stored layout with the default items that were not known when it was saved put in.
    static QStringList withNewDefaults(
        const QStringList& stored, const QStringList& known, const QStringList& defaults);

private:
    struct Container
    {
        QWidget* widget = nullptr;
        QString title;
        QStringList defaults;
        bool visible = true;
        QAction* customize = nullptr; // local menus only
    };
    Container* find(const QString& name);
    void fill(Container& container, const QStringList& items);
    void customize(const QString& first);

    QList<Container> m_containers;
    QHash<QString, QAction*> m_items;
    QStringList m_itemOrder;
    QHash<QAction*, QMenu*> m_dropDowns;
};
