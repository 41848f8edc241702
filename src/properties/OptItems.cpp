/*
 * Lets the user edit the choice lists of archive fields in a dialog. The left tree shows the
 * lists, with main-part lists at the top level and the others under a "Weitere" node. The middle
 * tree shows the entries of the selected list, which are loaded into m_lines. Each edit, load or
 * insert goes through changeLines, which sorts the lines, writes them into the records'
 * ChoiceLists, marks the dialog changed and rebuilds the entry tree. OK and Apply save every item
 * list. Closing without saving reloads all lists from storage. Execute answers whether a change
 * was kept.
 */
#include "OptItems.h"

#include "archive/DataMod.h"
#include "archive/DocumentRecords.h"
#include "platform/Errors.h"
#include "properties/DBFields.h"
#include "properties/VxTreeView.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kListRole = Qt::UserRole + 1; // position in m_lists; -1 for the group node

// The full paths of the expanded nodes below parent.
void collectExpanded(const TVxTreeView& tree, const QModelIndex& parent, QStringList& paths)
{
    // Recurses only into expanded nodes, so each parent path is listed before its descendants and
    // nodes under a collapsed parent are never collected.
    const QAbstractItemModel* model = tree.model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex node = model->index(row, 0, parent);
        if (tree.isExpanded(node)) {
            paths << tree.NodePath(node);
            collectExpanded(tree, node, paths);
        }
    }
}
} // namespace

// m_lists is composed and the list tree built last, because buildListTree sets the current item,
// which fires showSelectedList and updateActions through the connections made above; those need
// every action and button to exist.
TOptItemsForm::TOptItemsForm(TDModul& dm, const TVxDBFields& fields, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_fields(fields)
{
    setObjectName(QStringLiteral("OptItemsForm"));
    setWindowTitle(tr("Auswahllisten"));
    setProperty("helpTopic", 531);

    auto* lists = new QLabel(tr("Auswahlliste wählen:"), this);
    TreeViewLists = new QTreeWidget(this);
    TreeViewLists->setObjectName(QStringLiteral("TreeViewLists"));
    TreeViewLists->setHeaderHidden(true);
    TreeViewLists->setIconSize(QSize(16, 16));
    TreeViewLists->setMinimumWidth(200);
    lists->setBuddy(TreeViewLists);

    LabelItems = new QLabel(this);
    LabelItems->setObjectName(QStringLiteral("LabelItems"));
    TreeViewItems = new TVxTreeView(this);
    TreeViewItems->setObjectName(QStringLiteral("TreeViewItems"));
    // F2 or a click on an already selected node edits it in place; the result arrives through the
    // model's itemChanged signal in itemEditedInPlace.
    TreeViewItems->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    TreeViewItems->setContextMenuPolicy(Qt::CustomContextMenu);
    TreeViewItems->setMinimumWidth(260);

    // The commands, with their keys; the buttons and the entry tree's popup show them.
    auto command
        = [this](const char* name, const QString& text, const QKeySequence& key, void (TOptItemsForm::*slot)()) {
              // Each action is added to the dialog so its shortcut works;
              // WidgetWithChildrenShortcut limits the key to focus inside this dialog, and an
              // empty key sets no shortcut.
              auto* action = new QAction(text, this);
              action->setObjectName(QLatin1String(name));
              if (!key.isEmpty()) {
                  action->setShortcut(key);
                  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
              }
              connect(action, &QAction::triggered, this, slot);
              addAction(action);
              return action;
          };
    ActNewItem = command(
        "ActNewItem", tr("&Neuer Eintrag..."), QKeySequence(Qt::CTRL | Qt::Key_N), &TOptItemsForm::ActNewItemExecute);
    ActNewSubItem = command("ActNewSubItem", tr("Neuer &Untereintrag..."), QKeySequence(Qt::CTRL | Qt::Key_U),
        &TOptItemsForm::ActNewSubItemExecute);
    ActEditItem = command(
        "ActEditItem", tr("Än&dern..."), QKeySequence(Qt::CTRL | Qt::Key_D), &TOptItemsForm::ActEditItemExecute);
    ActDeleteItem = command("ActDeleteItem", tr("&Löschen..."), QKeySequence(Qt::CTRL | Qt::Key_Delete),
        &TOptItemsForm::ActDeleteItemExecute);
    ActFullExpand = command("ActFullExpand", tr("Knoten ö&ffnen"), {}, &TOptItemsForm::ActFullExpandExecute);
    ActFullCollapse = command("ActFullCollapse", tr("Knoten &schließen"), {}, &TOptItemsForm::ActFullCollapseExecute);
    ActLoad = command("ActLoad", tr("&Laden..."), {}, &TOptItemsForm::ActLoadExecute);
    ActInsert = command("ActInsert", tr("&Einfügen..."), {}, &TOptItemsForm::ActInsertExecute);
    ActSave = command("ActSave", tr("&Speichern..."), {}, &TOptItemsForm::ActSaveExecute);
    // Built apart from the command helper because ActApplyExecute answers a bool and so does not
    // fit its void slot pointer; the lambda drops the answer.
    ActApply = new QAction(tr("&Übernehmen"), this);
    ActApply->setObjectName(QStringLiteral("ActApply"));
    connect(ActApply, &QAction::triggered, this, [this] { ActApplyExecute(); });

    auto button = [this](const char* name, QAction* action) {
        // The button copies the action's text once, runs the action when clicked and follows the
        // action's enabled state through its changed signal.
        auto* b = new QPushButton(action->text(), this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
        return b;
    };
    // BtnNew pops up both "new" commands; it is bound to no single action, so updateActions
    // enables it directly.
    BtnNew = new QToolButton(this);
    BtnNew->setObjectName(QStringLiteral("BtnNew"));
    BtnNew->setText(tr("&Neu..."));
    BtnNew->setPopupMode(QToolButton::InstantPopup);
    BtnNew->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BtnNew->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* newMenu = new QMenu(BtnNew);
    newMenu->addActions({ActNewItem, ActNewSubItem});
    BtnNew->setMenu(newMenu);
    BtnEdit = button("BtnEdit", ActEditItem);
    BtnDelete = button("BtnDelete", ActDeleteItem);
    BtnLoad = button("BtnLoad", ActLoad);
    BtnInsert = button("BtnInsert", ActInsert);
    BtnSave = button("BtnSave", ActSave);
    BtnApply = button("BtnApply", ActApply);
    BtnOk = new QPushButton(tr("&OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(tr("Abbrechen"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(BtnOk, &QPushButton::clicked, this, &TOptItemsForm::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &TOptItemsForm::reject);

    PopupItems = new QMenu(this);
    PopupItems->setObjectName(QStringLiteral("PopupItems"));
    PopupItems->addActions({ActNewItem, ActNewSubItem, ActEditItem, ActDeleteItem});
    PopupItems->addSeparator();
    PopupItems->addActions({ActFullExpand, ActFullCollapse});
    PopupItems->addSeparator();
    PopupItems->addActions({ActLoad, ActInsert, ActSave});
    connect(TreeViewItems, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupItems->popup(TreeViewItems->viewport()->mapToGlobal(at)); });

    // Left the lists, in the middle the entries, at the right the commands; below the closing buttons.
    auto* left = new QVBoxLayout;
    left->addWidget(lists);
    left->addWidget(TreeViewLists, 1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(LabelItems);
    middle->addWidget(TreeViewItems, 1);
    auto* commands = new QVBoxLayout;
    // Pushes the first command button down to the top edge of the entry tree, below LabelItems.
    commands->addSpacing(LabelItems->sizeHint().height() + middle->spacing());
    for (QWidget* w : std::initializer_list<QWidget*>{BtnNew, BtnEdit, BtnDelete})
        commands->addWidget(w);
    commands->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnLoad, BtnInsert, BtnSave})
        commands->addWidget(w);
    commands->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addLayout(middle, 3);
    top->addLayout(commands);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(BtnApply);
    bottom->addWidget(BtnOk);
    bottom->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(680, 440);

    connect(TreeViewLists, &QTreeWidget::currentItemChanged, this, [this] { showSelectedList(); });
    connect(TreeViewItems, &TVxTreeView::SelectedNodeChanged, this, [this] { updateActions(); });
    connect(TreeViewItems, &QAbstractItemView::doubleClicked, this, [this] { ActEditItemExecute(); });
    // itemChanged also fires while LoadItems fills the model; itemEditedInPlace ignores those
    // through m_showing.
    connect(TreeViewItems->Model(), &QStandardItemModel::itemChanged, this, &TOptItemsForm::itemEditedInPlace);

    // m_lists stays fixed for the dialog's lifetime; the indices kept under kListRole and the
    // pointers from selectedList point into it.
    m_lists = TVxChoiceLists::ComposeLists(m_dm, m_fields);
    buildListTree();
}

TOptItemsForm::~TOptItemsForm() = default;

bool TOptItemsForm::Execute()
{
    // Modal; the answer is m_result, which changeLines sets and mayClose clears when nothing was
    // ever applied.
    exec();
    return m_result;
}

QIcon TOptItemsForm::EditStyleImage(int editStyle)
{
    // Styles with a tree list get three joined nodes, other styles an input line; ListOnly and
    // TreeOnly fill them grey instead of white, and styles with a choice list get a drop-down
    // arrow, others a text cursor stroke.
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor frame(90, 90, 90);
    const bool listOnly = editStyle == TVxEditStyle::ListOnly || editStyle == TVxEditStyle::TreeOnly;
    if (TVxEditStyle::HasTreeList(editStyle)) {
        // Three nodes joined by tree lines.
        p.setPen(frame);
        p.drawLine(3, 4, 3, 12);
        p.drawLine(3, 8, 8, 8);
        p.drawLine(3, 12, 8, 12);
        p.fillRect(1, 1, 5, 4, QColor(60, 110, 200));
        p.fillRect(8, 6, 6, 4, listOnly ? QColor(160, 160, 160) : QColor(255, 255, 255));
        p.fillRect(8, 11, 6, 4, listOnly ? QColor(160, 160, 160) : QColor(255, 255, 255));
        // With antialiasing off a 1-pixel pen outlines w+1 by h+1 pixels, so drawRect(8, 6, 5, 3)
        // frames exactly the 6×4 fill above.
        p.drawRect(8, 6, 5, 3);
        p.drawRect(8, 11, 5, 3);
    } else {
        // An input line, with the drop-down button of a list.
        p.fillRect(1, 4, 14, 9, listOnly ? QColor(215, 215, 215) : QColor(255, 255, 255));
        p.setPen(frame);
        // Frames the 14×9 fill: 13+1 by 8+1 pixels.
        p.drawRect(1, 4, 13, 8);
        if (TVxEditStyle::HasChoiceList(editStyle)) {
            p.fillRect(10, 5, 4, 7, QColor(200, 200, 200));
            p.setBrush(frame);
            const QPoint arrow[] = {QPoint(10, 7), QPoint(14, 7), QPoint(12, 10)};
            p.drawPolygon(arrow, 3);
        } else {
            p.drawLine(4, 6, 4, 10);
        }
    }
    p.end();
    return QIcon(image);
}

// --- the lists ------------------------------------------------------------------------------

void TOptItemsForm::buildListTree()
{
    // The "Weitere" group is made only when the first list not on the main part appears, and the
    // lists keep their m_lists order at each level. If the first list is not on the main part, the
    // group is the first top-level node and gets selected, so no list is shown. With no lists at
    // all, no current-item signal fires, so showSelectedList is called directly.
    TreeViewLists->clear();
    QTreeWidgetItem* group = nullptr;
    for (int i = 0; i < m_lists.size(); ++i) {
        const TVxChoiceLists::ListInfo& list = m_lists.at(i);
        QTreeWidgetItem* item = nullptr;
        if (list.OnMainPart) {
            item = new QTreeWidgetItem(TreeViewLists);
        } else {
            if (!group) {
                group = new QTreeWidgetItem(TreeViewLists);
                group->setText(0, tr("Weitere"));
                group->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
                group->setData(0, kListRole, -1);
            }
            item = new QTreeWidgetItem(group);
        }
        item->setText(0, list.Caption);
        item->setIcon(0, EditStyleImage(list.EditStyle));
        item->setData(0, kListRole, i);
        item->setToolTip(0, list.FieldName);
    }
    TreeViewLists->expandAll();
    if (TreeViewLists->topLevelItemCount() > 0)
        TreeViewLists->setCurrentItem(TreeViewLists->topLevelItem(0));
    else
        showSelectedList();
}

const TVxChoiceLists::ListInfo* TOptItemsForm::selectedList() const
{
    // The group node (-1), a missing item and any index out of range all answer nullptr.
    const QTreeWidgetItem* item = TreeViewLists->currentItem();
    const int index = item ? item->data(0, kListRole).toInt() : -1;
    return index >= 0 && index < m_lists.size() ? &m_lists.at(index) : nullptr;
}

void TOptItemsForm::showSelectedList()
{
    // m_lines is reloaded from the records each time, which loses nothing, because changeLines has
    // already written every change there. A field with no stored list shows as empty. The
    // filled-in parents reach the records only with the next change.
    const TVxChoiceLists::ListInfo* list = selectedList();
    m_lines.clear();
    if (list) {
        const int index = m_dm.Records().choiceListIndex(list->FieldName);
        const QStringList stored
            = index < 0 ? QStringList() : TVxChoiceLists::LinesOf(m_dm.Records().ChoiceLists.at(index));
        // A structured list whose lines skip a level gets the missing parents: every line is shown,
        // and a change writes the whole list back.
        m_lines = list->IsStructured() ? TVxTreeItems::WithMissingParents(stored, TVxChoiceLists::kSeparator)
                                       : TVxChoiceLists::Sorted(stored, *list);
        LabelItems->setText(tr("Liste \"%1\" bearbeiten").arg(list->Caption));
    } else {
        LabelItems->setText(QLatin1Char('(') + tr("keine Liste markiert") + QLatin1Char(')'));
    }
    TreeViewItems->setEnabled(list != nullptr);
    // Without a list the disabled tree takes the window colour as its base.
    QPalette palette = TreeViewItems->palette();
    palette.setColor(QPalette::Base,
        list ? QApplication::palette().color(QPalette::Base) : QApplication::palette().color(QPalette::Window));
    TreeViewItems->setPalette(palette);
    showLines(QString());
}

void TOptItemsForm::showLines(const QString& selectPath)
{
    // Expanded paths are collected before LoadItems rebuilds the model, which loses the expansion
    // state. The scope guard clears m_showing and updates the actions on every way out, including
    // the early return without a list.
    const TVxChoiceLists::ListInfo* list = selectedList();
    QStringList expanded;
    collectExpanded(*TreeViewItems, QModelIndex(), expanded);
    m_showing = true;
    const auto done = qScopeGuard([this] {
        m_showing = false;
        updateActions();
    });
    TreeViewItems->SetSeparator(list ? list->Separator() : TVxChoiceLists::kSeparator);
    TreeViewItems->setRootIsDecorated(list && list->IsStructured());
    try {
        TreeViewItems->LoadItems(list ? m_lines : QStringList());
    } catch (const DxError& error) {
        // The lines are complete, so this does not happen; should it, the tree shows what it built.
        m_dm.LogQuietly(error.message());
    }
    if (!list)
        return;
    // A path that no longer exists after a rename or delete fails SelectPath and is skipped; the
    // current index is then cleared, so a node stays selected only when selectPath names one.
    if (list->IsStructured()) {
        for (const QString& path : expanded) {
            if (TreeViewItems->SelectPath(path))
                TreeViewItems->expand(TreeViewItems->currentIndex());
        }
    }
    TreeViewItems->setCurrentIndex(QModelIndex());
    if (!selectPath.isEmpty() && TreeViewItems->SelectPath(selectPath))
        TreeViewItems->scrollTo(TreeViewItems->currentIndex());
}

void TOptItemsForm::changeLines(const QStringList& lines, const QString& selectPath)
{
    // The records take the text only where they already hold a list for the field; m_lines and the
    // tree change either way. m_changed marks unsaved work and m_result the change for Execute.
    const TVxChoiceLists::ListInfo* list = selectedList();
    if (!list)
        return;
    m_lines = TVxChoiceLists::Sorted(lines, *list);
    DocumentRecords& records = m_dm.Records();
    const int index = records.choiceListIndex(list->FieldName);
    if (index >= 0)
        records.ChoiceLists[index] = TVxChoiceLists::TextOf(m_lines);
    m_changed = true;
    m_result = true;
    showLines(selectPath);
}

QString TOptItemsForm::selectedPath() const
{
    // Empty when no entry node is selected.
    return TreeViewItems->SelectedPath();
}

// --- entries --------------------------------------------------------------------------------

bool TOptItemsForm::acceptsEntry(
    const QString& prefix, const QString& text, const QStringList& siblings, int descendantTail)
{
    // Shows the problem as an error and answers false; without a list the length limit passed is
    // 0.
    const TVxChoiceLists::ListInfo* list = selectedList();
    const QString problem
        = TVxChoiceLists::EntryProblem(prefix, text, list ? list->MaxLength : 0, siblings, descendantTail);
    if (problem.isEmpty())
        return true;
    m_dm.dialogs().error(problem);
    return false;
}

std::optional<QString> TOptItemsForm::askEntry(
    const QString& title, const QString& preset, const QString& prefix, const QStringList& siblings, int descendantTail)
{
    // Cancelling answers nullopt, and so does an unchanged text when editing (preset not empty);
    // new entries have an empty preset, so any text, even an empty one, goes to acceptsEntry.
    const std::optional<QString> text = m_dm.dialogs().inputText(title, tr("Neuer Eintrag"), preset);
    if (!text || (!preset.isEmpty() && *text == preset))
        return std::nullopt;
    if (!acceptsEntry(prefix, *text, siblings, descendantTail))
        return std::nullopt;
    return text;
}

void TOptItemsForm::ActNewItemExecute()
{
    const TVxChoiceLists::ListInfo* list = selectedList();
    if (!list)
        return;
    // A new entry is a sibling of the selected node, or a top-level entry when none is selected.
    // Chopping the last character off a non-empty prefix gives the parent path whose children are
    // the siblings to check.
    const QString prefix = TVxChoiceLists::PrefixOf(selectedPath(), *list);
    const QStringList siblings = TVxChoiceLists::ChildTexts(m_lines, prefix.chopped(prefix.isEmpty() ? 0 : 1), *list);
    const std::optional<QString> text = askEntry(tr("Hinzufügen"), QString(), prefix, siblings);
    if (text)
        changeLines(m_lines + QStringList{prefix + *text}, prefix + *text);
}

void TOptItemsForm::ActNewSubItemExecute()
{
    // Needs a selected node in a structured list; the node is expanded before changeLines so that
    // showLines records it as expanded and the new child is shown and selected.
    const TVxChoiceLists::ListInfo* list = selectedList();
    const QString parent = selectedPath();
    if (!list || !list->IsStructured() || parent.isEmpty())
        return;
    const QString prefix = parent + TVxChoiceLists::kSeparator;
    const std::optional<QString> text
        = askEntry(tr("Hinzufügen"), QString(), prefix, TVxChoiceLists::ChildTexts(m_lines, parent, *list));
    if (text) {
        TreeViewItems->expand(TreeViewItems->currentIndex());
        changeLines(m_lines + QStringList{prefix + *text}, prefix + *text);
    }
}

void TOptItemsForm::ActEditItemExecute()
{
    const TVxChoiceLists::ListInfo* list = selectedList();
    const QString path = selectedPath();
    if (!list || path.isEmpty())
        return;
    // The entry's own text is removed from the siblings, so it does not count as a duplicate of
    // itself.
    const QString prefix = TVxChoiceLists::PrefixOf(path, *list);
    const QString old = path.mid(prefix.size());
    QStringList siblings = TVxChoiceLists::ChildTexts(m_lines, prefix.chopped(prefix.isEmpty() ? 0 : 1), *list);
    siblings.removeOne(old);
    const std::optional<QString> text
        = askEntry(tr("Eintrag ändern"), old, prefix, siblings, TVxChoiceLists::DescendantTail(m_lines, path, *list));
    if (text)
        changeLines(TVxChoiceLists::RenameEntry(m_lines, path, *text, *list), prefix + *text);
}

void TOptItemsForm::itemEditedInPlace(QStandardItem* item)
{
    // Changes made while showLines loads the tree are ignored. The path and the text are captured
    // now, because the node may be gone when the deferred check runs.
    if (m_showing || !item)
        return;
    const QString path = TreeViewItems->NodePath(item->index());
    const QString text = item->text();
    // The tree is rebuilt after the editor has let go of the node.
    QTimer::singleShot(0, this, [this, path, text] {
        // The list is looked up again, since the selection can change before the timer fires.
        const TVxChoiceLists::ListInfo* list = selectedList();
        if (!list || path.isEmpty())
            return;
        const QString prefix = TVxChoiceLists::PrefixOf(path, *list);
        const QString old = path.mid(prefix.size());
        if (text == old)
            return;
        QStringList siblings = TVxChoiceLists::ChildTexts(m_lines, prefix.chopped(prefix.isEmpty() ? 0 : 1), *list);
        siblings.removeOne(old);
        if (acceptsEntry(prefix, text, siblings, TVxChoiceLists::DescendantTail(m_lines, path, *list)))
            changeLines(TVxChoiceLists::RenameEntry(m_lines, path, text, *list), prefix + text);
        else
            showLines(path); // the node shows its old text again
    });
}

void TOptItemsForm::ActDeleteItemExecute()
{
    const TVxChoiceLists::ListInfo* list = selectedList();
    const QString path = selectedPath();
    if (!list || path.isEmpty())
        return;
    // After removal the parent node is selected, or nothing for a top-level entry.
    if (!m_dm.dialogs().confirm(tr("Soll \"%1\" wirklich gelöscht werden?").arg(path)))
        return;
    const QString prefix = TVxChoiceLists::PrefixOf(path, *list);
    changeLines(TVxChoiceLists::RemoveEntry(m_lines, path, *list), prefix.chopped(prefix.isEmpty() ? 0 : 1));
}

void TOptItemsForm::ActFullExpandExecute()
{
    // Works on the list tree while it has the focus, otherwise on the entry tree.
    if (TreeViewLists->hasFocus())
        TreeViewLists->expandAll();
    else
        TreeViewItems->FullExpand();
}

void TOptItemsForm::ActFullCollapseExecute()
{
    if (TreeViewLists->hasFocus())
        TreeViewLists->collapseAll();
    else
        TreeViewItems->FullCollapse();
}

// --- files ----------------------------------------------------------------------------------

Dialogs::FileRequest TOptItemsForm::fileRequest(const QString& title) const
{
    Dialogs::FileRequest request;
    request.title = title;
    // Starts in the folder last used for a list file, otherwise in the common folder, with "itm"
    // added when no suffix is typed.
    request.folder = m_lastFolder.isEmpty() ? m_dm.CommonFolder() : m_lastFolder;
    request.filters = {{tr("Auswahllisten (*.itm)"), QStringLiteral("*.itm")},
        {tr("Text (*.txt)"), QStringLiteral("*.txt")}, {tr("Alle Dateien (*.*)"), QStringLiteral("*.*")}};
    request.defaultSuffix = QStringLiteral("itm");
    return request;
}

std::optional<TVxChoiceLists::FileLines> TOptItemsForm::readFile()
{
    // Both callers check for a list first, so list is dereferenced without a test. The folder is
    // remembered even when reading fails.
    const TVxChoiceLists::ListInfo* list = selectedList();
    Dialogs::FileRequest request = fileRequest(tr("Auswahlliste öffnen"));
    request.mustExist = true;
    const std::optional<QString> path = m_dm.dialogs().openFileName(request);
    if (!path)
        return std::nullopt;
    m_lastFolder = QFileInfo(*path).absolutePath();
    TVxChoiceLists::FileLines read = TVxChoiceLists::ReadListFile(*path, *list);
    if (!read.ok()) {
        m_dm.dialogs().error(read.Error);
        return std::nullopt;
    }
    return read;
}

void TOptItemsForm::ActLoadExecute()
{
    // Replaces every line; confirmation is asked only when the list already has entries.
    if (!selectedList())
        return;
    if (!m_lines.isEmpty()
        && !m_dm.dialogs().confirm(tr("Soll die Liste mit den Einträgen aus der Datei überschrieben werden?")))
        return;
    if (const auto read = readFile())
        changeLines(read->Lines, QString());
}

void TOptItemsForm::ActInsertExecute()
{
    const TVxChoiceLists::ListInfo* list = selectedList();
    if (!list)
        return;
    const auto read = readFile();
    if (!read)
        return;
    // Lines change only when something was added; the count is reported even when it is 0.
    const TVxChoiceLists::Merged merged = TVxChoiceLists::MergeLines(m_lines, read->Lines, *list);
    if (merged.Added > 0)
        changeLines(merged.Lines, QString());
    m_dm.dialogs().information(tr("%1 neue Einträge hinzugefügt.").arg(merged.Added));
}

void TOptItemsForm::ActSaveExecute()
{
    // Writes the shown lines to a file; this neither stores the lists nor clears m_changed.
    if (!selectedList())
        return;
    Dialogs::FileRequest request = fileRequest(tr("Auswahlliste speichern"));
    request.confirmOverwrite = true;
    const std::optional<QString> path = m_dm.dialogs().saveFileName(request);
    if (!path)
        return;
    m_lastFolder = QFileInfo(*path).absolutePath();
    if (const QString error = TVxChoiceLists::WriteListFile(*path, m_lines); !error.isEmpty())
        m_dm.dialogs().error(error);
}

// --- storing and closing --------------------------------------------------------------------

bool TOptItemsForm::ActApplyExecute()
{
    // Saves every item list held by the records, not only the shown one. On failure m_changed
    // stays set, so OK keeps the dialog open. m_savedOnce keeps m_result true if a later change is
    // then discarded.
    if (!m_changed)
        return true;
    try {
        m_dm.Records().SaveAllItemLists();
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(error.message());
        return false;
    }
    m_changed = false;
    m_savedOnce = true;
    updateActions();
    return true;
}

bool TOptItemsForm::mayClose()
{
    // Discarding reloads all lists from storage so the records drop the edits. A failed reload is
    // reported, but the dialog still closes.
    if (!m_changed)
        return true;
    if (!m_dm.dialogs().confirm(tr("Möchten Sie das Fenster schließen ohne die Änderungen zu speichern?")))
        return false;
    try {
        TVxChoiceLists::ReloadAllItemLists(m_dm.Records());
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(error.message());
    }
    m_changed = false;
    if (!m_savedOnce)
        m_result = false;
    return true;
}

void TOptItemsForm::accept()
{
    // OK closes only when storing succeeds or nothing was changed.
    if (ActApplyExecute())
        QDialog::accept();
}

void TOptItemsForm::reject()
{
    // Cancel, Escape and the window's close button all come here through QDialog's reject
    // handling.
    if (mayClose())
        QDialog::reject();
}

void TOptItemsForm::updateActions()
{
    // Edit and delete need a selected entry, a sub-entry also needs a structured list, and Apply
    // needs unsaved changes.
    const TVxChoiceLists::ListInfo* list = selectedList();
    const bool entry = list && !selectedPath().isEmpty();
    ActNewItem->setEnabled(list != nullptr);
    ActNewSubItem->setEnabled(entry && list->IsStructured());
    ActEditItem->setEnabled(entry);
    ActDeleteItem->setEnabled(entry);
    ActLoad->setEnabled(list != nullptr);
    ActInsert->setEnabled(list != nullptr);
    ActSave->setEnabled(list != nullptr);
    ActApply->setEnabled(m_changed);
    BtnNew->setEnabled(list != nullptr);
}
