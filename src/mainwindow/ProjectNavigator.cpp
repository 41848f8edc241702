/*
 * Carries out the project navigator's popup commands and offers free helpers for choice-list
 * controls and for assigning field values to documents. The tree holds projects as
 * separator-joined paths. LoadPrjNavItems fills the tree from the in-memory choice list "Project".
 * Each editing command validates the input against the project column's length, changes the tree,
 * and then saveReporting writes the tree back to that list, stores the lists and calls the
 * registered callback. The popup is built once; its submenu's enabled states are recomputed
 * whenever the popup or the submenu is about to show. AssignToDocuments edits and posts records
 * one by one, with a guard that discards a pending change.
 */
#include "ProjectNavigator.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentRecords.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/db/SqlRecordSet.h"
#include "properties/ChoiceLists.h"
#include "properties/LayoutBuilder.h"
#include "properties/VxTreeView.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace {
// Name of the choice list behind the tree; when choiceListIndex cannot find it, loading and saving
// do nothing.
const QString kProjectList = QStringLiteral("Project");

// The entries of a choice list buffer (one a line, LF or CR LF), without empty lines.
QStringList linesOf(const QString& buffer)
{
    // Splits on LF and chops one trailing CR, so "A\r\n\r\nB\n" gives the two entries "A" and "B".
    QStringList lines;
    for (QString line : buffer.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}
} // namespace

TProjectNavigatorCommands::TProjectNavigatorCommands(TVxTreeView& navigator, Dialogs& dialogs, TDModul& dataModule,
    QAction* searchCommand, QAction* showNavigator, QObject* parent)
    : QObject(parent)
    , m_tree(navigator)
    , m_dialogs(dialogs)
    , m_dm(dataModule)
{
    // The menu is parented to the tree, so the tree also deletes it; m_popup is a QPointer, which
    // becomes null in that case.
    m_popup = new QMenu(&m_tree);
    m_popup->setObjectName(QStringLiteral("PopupPrjNav"));
    // Helper that adds an action to a menu, names it and connects it to a member slot, returning
    // the action.
    const auto command
        = [this](QMenu* menu, const QString& name, const QString& text, void (TProjectNavigatorCommands::*slot)()) {
              QAction* action = menu->addAction(text);
              action->setObjectName(name);
              connect(action, &QAction::triggered, this, slot);
              return action;
          };
    // The shared search action is added first and marked as the popup's default action.
    if (searchCommand) {
        m_popup->addAction(searchCommand);
        m_popup->setDefaultAction(searchCommand);
    }
    MPrjNavDbSelect = m_popup->addAction(QCoreApplication::translate("ProjectNavigator", "&Datenbankauswahl"));
    MPrjNavDbSelect->setObjectName(QStringLiteral("MPrjNavDbSelect"));
    // Created with text and name only, and kept hidden.
    MPrjNavDbSelect->setVisible(false);
    MPrjNavFullExpand = command(m_popup, QStringLiteral("MPrjNavFullExpand"),
        QCoreApplication::translate("ProjectNavigator", "&Knoten öffnen"),
        &TProjectNavigatorCommands::MPrjNavFullExpandClick);
    MPrjNavFullCollapse = command(m_popup, QStringLiteral("MPrjNavFullCollapse"),
        QCoreApplication::translate("ProjectNavigator", "Knoten &schließen"),
        &TProjectNavigatorCommands::MPrjNavFullCollapseClick);
    m_popup->addSeparator();
    if (showNavigator)
        m_popup->addAction(showNavigator);
    MPrjNavProjects = m_popup->addMenu(tr("&Projekte"));
    MPrjNavProjects->setObjectName(QStringLiteral("MPrjNavProjects"));
    MPrjNavNewItem = command(MPrjNavProjects, QStringLiteral("MPrjNavNewItem"),
        QCoreApplication::translate("ProjectNavigator", "&Neuer Eintrag..."),
        &TProjectNavigatorCommands::MPrjNavNewItemClick);
    MPrjNavNewSubItem = command(MPrjNavProjects, QStringLiteral("MPrjNavNewSubItem"),
        QCoreApplication::translate("ProjectNavigator", "Neuer &Untereintrag..."),
        &TProjectNavigatorCommands::MPrjNavNewSubItemClick);
    MPrjNavEditItem = command(MPrjNavProjects, QStringLiteral("MPrjNavEditItem"),
        QCoreApplication::translate("ProjectNavigator", "Än&dern..."),
        &TProjectNavigatorCommands::MPrjNavEditItemClick);
    MPrjNavDelItem = command(MPrjNavProjects, QStringLiteral("MPrjNavDelItem"),
        QCoreApplication::translate("ProjectNavigator", "&Löschen..."),
        &TProjectNavigatorCommands::MPrjNavDelItemClick);
    // Both are connected, so the enabled states are fresh whichever of the two menus opens.
    connect(m_popup, &QMenu::aboutToShow, this, &TProjectNavigatorCommands::PopupPrjNavPopup);
    connect(MPrjNavProjects, &QMenu::aboutToShow, this, &TProjectNavigatorCommands::PopupPrjNavPopup);
}

TProjectNavigatorCommands::~TProjectNavigatorCommands()
{
    // If the tree has already deleted the menu, data() is null and the delete does nothing.
    delete m_popup.data();
}

void TProjectNavigatorCommands::InstallPopup(QWidget* widget)
{
    // A null widget is ignored.
    if (!widget)
        return;
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // The popup is the connection's context object, so the connection ends when the popup is
    // deleted.
    connect(widget, &QWidget::customContextMenuRequested, m_popup, [this, widget](const QPoint& position) {
        // Scroll areas report the position in their viewport.
        const auto* area = qobject_cast<QAbstractScrollArea*>(widget);
        // A scroll area reports the click relative to its viewport; mapping from the widget itself
        // would shift the menu by the frame and any header.
        m_popup->popup(area ? area->viewport()->mapToGlobal(position) : widget->mapToGlobal(position));
    });
}

// --- loading and saving ---------------------------------------------------------------------

void TProjectNavigatorCommands::LoadPrjNavItems()
{
    DocumentRecords& records = m_dm.Records();
    // Without the list the tree is left untouched.
    const int list = records.choiceListIndex(kProjectList);
    if (list < 0)
        return;
    // Captured before the reload, because LoadItems replaces the nodes the selection pointed to.
    const QString selected = m_tree.SelectedPath();
    // Blocks the tree's signals for the whole reload and reselection, so no selection change is
    // reported.
    const QSignalBlocker quiet(&m_tree);
    // WithMissingParents adds absent parent paths: a list holding only "A\B" also yields "A".
    m_tree.LoadItems(TVxTreeItems::WithMissingParents(linesOf(records.ChoiceLists[list]), m_tree.Separator()));
    // An entry not in the list (or none) selects the first node.
    int at = -1;
    // Matched case-insensitively against the loaded paths. An empty previous selection skips the
    // search and leaves at at -1.
    for (qsizetype i = 0; i < m_tree.Items().size() && !selected.isEmpty(); ++i) {
        if (m_tree.Items()[i].compare(selected, Qt::CaseInsensitive) == 0) {
            at = int(i);
            break;
        }
    }
    // Absolute index 0 is the first node, so Items()[i] sits at i + 1. For example, a match at 2
    // selects 3, and no match selects 0. If even that fails, the selection is cleared and the fact
    // is logged.
    if (!m_tree.SelectAbsoluteIndex(at + 1)) {
        m_tree.setCurrentIndex(QModelIndex());
        m_dm.LogQuietly(QStringLiteral("FormMain.LoadPrjNavItems: Selected := nil"));
    }
}

void TProjectNavigatorCommands::SavePrjNavItems()
{
    DocumentRecords& records = m_dm.Records();
    const int list = records.choiceListIndex(kProjectList);
    if (list < 0)
        return;
    // Refreshes Items from the nodes so the edits just made to the tree are included.
    m_tree.UpdateItemsFromTree();
    QStringList entries;
    for (const QString& entry : m_tree.Items()) {
        // The first node is not a project and is left out of the list, unless its text is empty.
        if (!m_tree.FirstNodeText().isEmpty() && entry == m_tree.FirstNodeText())
            continue;
        // Two nodes of the same path make one entry.
        if (!entries.isEmpty() && entries.last().compare(entry, Qt::CaseInsensitive) == 0)
            continue;
        // Only adjacent duplicates are dropped, case-insensitively: "A" then "a" keeps "A", but
        // repeats that are not neighbours stay.
        entries << entry;
    }
    // Joined with LF only; linesOf reads this form back.
    records.ChoiceLists[list] = entries.join(QLatin1Char('\n'));
    // If storing throws, the callback below is not called and the exception reaches the caller.
    records.SaveAllItemLists();
    if (m_choiceListsChanged)
        m_choiceListsChanged();
}

void TProjectNavigatorCommands::saveReporting()
{
    // A DxError is logged and shown. The tree keeps the change that failed to store.
    try {
        SavePrjNavItems();
    } catch (const DxError& error) {
        reportError(error.message());
    }
}

void TProjectNavigatorCommands::reportError(const QString& text)
{
    m_dm.LogQuietly(text);
    m_dialogs.error(text);
}

// --- validation -----------------------------------------------------------------------------

bool TProjectNavigatorCommands::validate(const QString& prefix, const QString& value)
{
    // The prefix is passed along with the value, so the entry is checked together with its parent
    // path against the length of the project column; an empty result means the entry is accepted.
    const QString error
        = TVxChoiceLists::EntryError(prefix, value, TVxChoiceLists::FieldLength(m_dm.AdoQueryDoc, DocColumn::Project));
    if (error.isEmpty())
        return true;
    m_dialogs.error(error);
    return false;
}

QModelIndex TProjectNavigatorCommands::selectedProjectNode() const
{
    const QModelIndex node = m_tree.currentIndex();
    // The first node counts as no selection, so the project-only commands ignore it.
    return node.isValid() && !m_tree.IsFirstNode(node) ? node : QModelIndex();
}

QString TProjectNavigatorCommands::parentPrefix(const QModelIndex& node) const
{
    const QModelIndex parent = node.parent();
    // For a node at "A\B\C" the prefix is "A\B\"; for a top-level node it is empty.
    return parent.isValid() ? m_tree.NodePath(parent) + m_tree.Separator() : QString();
}

// --- commands -------------------------------------------------------------------------------

void TProjectNavigatorCommands::MPrjNavNewItemClick()
{
    const std::optional<QString> value
        = m_dialogs.inputText(QCoreApplication::translate("ProjectNavigator", "Hinzufügen"),
            QCoreApplication::translate("ProjectNavigator", "Neuer Eintrag"), QString());
    // Cancelling (no value) or entering empty text adds nothing.
    if (!value || value->isEmpty())
        return;
    // Uses the raw current index, so this command also runs when the first node or nothing is
    // selected; the prefix comes from that node's parent.
    const QModelIndex selected = m_tree.currentIndex();
    if (!validate(parentPrefix(selected), *value))
        return;
    m_tree.AddSibling(selected, *value);
    saveReporting();
}

void TProjectNavigatorCommands::MPrjNavNewSubItemClick()
{
    // Sub-entries need a project node; the popup disables the command otherwise, but a direct call
    // is checked here as well.
    const QModelIndex node = selectedProjectNode();
    if (!node.isValid())
        return;
    const std::optional<QString> value
        = m_dialogs.inputText(QCoreApplication::translate("ProjectNavigator", "Hinzufügen"),
            QCoreApplication::translate("ProjectNavigator", "Neuer Untereintrag"), QString());
    if (!value || value->isEmpty())
        return;
    if (!validate(m_tree.NodePath(node) + m_tree.Separator(), *value))
        return;
    m_tree.AddChild(node, *value);
    saveReporting();
}

void TProjectNavigatorCommands::MPrjNavEditItemClick()
{
    const QModelIndex node = selectedProjectNode();
    if (!node.isValid())
        return;
    // The node's own text, not its full path; only that last part is renamed.
    const QString old = node.data().toString();
    const std::optional<QString> value
        = m_dialogs.inputText(QCoreApplication::translate("ProjectNavigator", "Eintrag ändern"),
            QCoreApplication::translate("ProjectNavigator", "Neuer Eintrag"), old);
    // Unchanged text leaves the tree and the stored list untouched.
    if (!value || value->isEmpty() || *value == old)
        return;
    if (!validate(parentPrefix(node), *value))
        return;
    m_tree.SetNodeText(node, *value);
    saveReporting();
}

void TProjectNavigatorCommands::MPrjNavDelItemClick()
{
    const QModelIndex node = selectedProjectNode();
    if (!node.isValid())
        return;
    if (!m_dialogs.confirm(QCoreApplication::translate("ProjectNavigator", "Soll \"%1\" wirklich gelöscht werden?")
                               .arg(node.data().toString())))
        return;
    // The parent of the deleted project is selected (the first node for a top-level project).
    const QPersistentModelIndex doomed(node);
    if (node.parent().isValid())
        m_tree.setCurrentIndex(node.parent());
    else
        m_tree.SelectAbsoluteIndex(0);
    m_tree.DeleteNode(doomed);
    saveReporting();
}

void TProjectNavigatorCommands::MPrjNavFullExpandClick()
{
    m_tree.FullExpand();
}

void TProjectNavigatorCommands::MPrjNavFullCollapseClick()
{
    m_tree.FullCollapse();
}

void TProjectNavigatorCommands::PopupPrjNavPopup()
{
    // New sub-entry, rename and delete need a project node; new entry stays enabled in every case.
    const bool project = selectedProjectNode().isValid();
    MPrjNavNewSubItem->setEnabled(project);
    MPrjNavEditItem->setEnabled(project);
    MPrjNavDelItem->setEnabled(project);
}

// --- choice list controls -------------------------------------------------------------------

void RefreshChoiceListControls(QWidget* window, DocumentRecords& records)
{
    // A null window is ignored.
    if (!window)
        return;
    // Tree combo boxes are combo boxes too; SetChoiceListItems rebuilds their drop-down tree.
    for (QComboBox* box : window->findChildren<QComboBox*>()) {
        // Boxes whose hint names no field, or whose field has no choice list, keep their items.
        const QString field = ElementField(box);
        if (field.isEmpty())
            continue;
        const int list = records.choiceListIndex(field);
        if (list >= 0)
            SetChoiceListItems(box, linesOf(records.ChoiceLists[list]));
    }
}

// --- moving documents -----------------------------------------------------------------------

int AssignToDocuments(
    SqlRecordSet& documents, const QList<int>& recordNumbers, const QList<QPair<QString, QString>>& values)
{
    // An empty list returns 0 before touching the record set.
    if (recordNumbers.isEmpty())
        return 0;
    // Display updates stay suspended while this object lives, on every exit path.
    const SuspendedDisplay suspended(documents);
    // Only a pending edit made here is cancelled by the guard; the loop clears the flag after each
    // successful post.
    bool editing = false; // a change of ours is pending
    const auto restore = qScopeGuard([&] {
        if (editing && documents.isEditing())
            documents.cancel();
    });
    // The current record to return to; a negative number means there was none, and then nothing is
    // restored.
    const int before = documents.recordNumber();
    int saved = 0;
    for (const int row : recordNumbers) {
        documents.moveTo(row); // saves a change the user left pending
        documents.edit();
        editing = true;
        for (const auto& [field, value] : values)
            documents.setText(field, value);
        // A false result leaves editing set, so the guard discards the record's change; records
        // posted before it stay saved.
        if (!DocumentRecords::PostOrCancel(documents, 1))
            break; // the record rules aborted the save; the guard discards the change
        editing = false;
        ++saved;
    }
    // Not moved back while a record is still being edited. For example, starting at record 1 and
    // moving records 3 and 5 ends at 5, then returns to 1.
    if (before >= 0 && documents.recordNumber() != before && !documents.isEditing())
        documents.moveTo(before);
    return saved;
}

int MoveDocumentsToProject(SqlRecordSet& documents, const QList<int>& recordNumbers, const QString& path)
{
    // A single field pair: the project column set to the path.
    return AssignToDocuments(documents, recordNumbers, {{DocColumn::Project, path}});
}

bool AcceptsDocumentDrop(const TVxTreeView& navigator, const QModelIndex& nodeUnderMouse, bool fromGrid)
{
    // Requires a drag from the grid, a valid node under the mouse, and a node other than the first
    // node.
    return fromGrid && nodeUnderMouse.isValid() && !navigator.IsFirstNode(nodeUnderMouse);
}
