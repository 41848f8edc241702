/*
 * Shows a sorted list of separator-joined lines as a tree of standard items and edits it node by
 * node. SetItems keeps the non-empty lines sorted, and BuildTree turns them into items that store
 * their line's index in kLineRole. After an edit, m_changed is set and paths come from the shown
 * texts; TreeToLines and UpdateItemsFromTree turn those texts back into lines. An optional first
 * node, marked by kFirstNodeRole, stands for no line and is skipped wherever paths are made.
 * Absolute indexes count every node in depth-first order, the first node included.
 */
#include "VxTreeView.h"

#include "common/ShippedTexts.h"
#include "platform/Errors.h"

#include <QHeaderView>
#include <QScopeGuard>

TVxTreeView::TVxTreeView(QWidget* parent)
    : QTreeView(parent)
    , m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Q_EMIT SelectedNodeChanged(); });
}

void TVxTreeView::SetItems(const QStringList& lines)
{
    // Only stores the lines; the tree shows them after BuildTree, which LoadItems calls.
    m_items.clear();
    for (const QString& line : lines)
        if (!line.isEmpty())
            m_items << line;
    TVxTreeItems::Sort(m_items, m_separator);
}

void TVxTreeView::SetItemsText(const QString& text)
{
    QString lines = text;
    // "\r\n" is replaced first so that it becomes one break, then any lone "\r".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    SetItems(lines.split(QLatin1Char('\n')));
}

void TVxTreeView::LoadItems(const QStringList& lines)
{
    SetItems(lines);
    BuildTree();
}

void TVxTreeView::BuildTree()
{
    setUpdatesEnabled(false);
    // The guard turns updates back on even when BuildTree throws at its end.
    const auto restore = qScopeGuard([this] { setUpdatesEnabled(true); });
    m_model->clear();
    m_changed = false;
    if (!m_firstNodeText.isEmpty()) {
        auto* first = new QStandardItem(ShippedTexts::shown(m_firstNodeText));
        first->setData(-1, kLineRole);
        first->setData(true, kFirstNodeRole);
        m_model->appendRow(first);
    }
    std::vector<TVxTreeItems::Node> nodes;
    QString error;
    try {
        // On a level gap, nodes holds those built before the bad line; they are shown, and the
        // error is thrown again once the tree is filled.
        TVxTreeItems::BuildNodes(m_items, m_separator, &nodes);
    } catch (const DxError& e) {
        error = e.message(); // the nodes before the bad line are shown all the same
    }
    std::vector<QStandardItem*> items;
    items.reserve(nodes.size());
    // items runs parallel to nodes, and a parent always comes before its children, so
    // items.at(node.parent) already exists.
    for (const TVxTreeItems::Node& node : nodes) {
        auto* item = new QStandardItem(node.text);
        item->setData(node.line, kLineRole);
        if (node.parent < 0)
            m_model->appendRow(item);
        else
            items.at(size_t(node.parent))->appendRow(item);
        items.push_back(item);
    }
    if (!error.isEmpty())
        throw DxError(error);
}

QStandardItem* TVxTreeView::itemOf(const QModelIndex& node) const
{
    return node.isValid() ? m_model->itemFromIndex(node) : nullptr;
}

void TVxTreeView::collect(const QModelIndex& parent, QModelIndexList& out) const
{
    // Pre-order: each node, then its whole subtree, which is the top-to-bottom order of the rows.
    for (int row = 0; row < m_model->rowCount(parent); ++row) {
        const QModelIndex child = m_model->index(row, 0, parent);
        out << child;
        collect(child, out);
    }
}

QStringList TVxTreeView::TreeToLines() const
{
    QModelIndexList nodes;
    collect(QModelIndex(), nodes);
    QStringList lines;
    for (const QModelIndex& node : nodes) {
        if (IsFirstNode(node))
            continue;
        QStringList parts;
        for (QModelIndex i = node; i.isValid(); i = i.parent())
            parts.prepend(i.data().toString());
        lines << parts.join(m_separator);
    }
    TVxTreeItems::Sort(lines, m_separator);
    return lines;
}

void TVxTreeView::UpdateItemsFromTree()
{
    // m_changed is left as it is, so after edits NodePath keeps joining texts instead of trusting
    // line indexes that may no longer match.
    m_items = TreeToLines();
}

bool TVxTreeView::IsFirstNode(const QModelIndex& node) const
{
    return node.isValid() && node.data(kFirstNodeRole).toBool();
}

QString TVxTreeView::NodePath(const QModelIndex& node) const
{
    if (!node.isValid() || IsFirstNode(node))
        return {};
    const int line = node.data(kLineRole).toInt();
    // For an unchanged tree this returns the stored line in its own spelling; BuildNodes keeps
    // only the last part as text, so a line "A\b" under a node "a" stays "A\b". After edits the
    // indexes may be stale, so the path is joined from the texts.
    if (!m_changed && line >= 0 && line < m_items.size())
        return m_items.at(line);
    QStringList parts;
    for (QModelIndex i = node; i.isValid(); i = i.parent())
        parts.prepend(i.data().toString());
    return parts.join(m_separator);
}

int TVxTreeView::AbsoluteIndex(const QModelIndex& node) const
{
    if (!node.isValid())
        return -1;
    QModelIndexList nodes;
    collect(QModelIndex(), nodes);
    // siblingAtColumn(0) lets an index of another column match; the result is -1 when the node is
    // not found.
    return int(nodes.indexOf(node.siblingAtColumn(0)));
}

QModelIndex TVxTreeView::NodeAt(int absoluteIndex) const
{
    QModelIndexList nodes;
    collect(QModelIndex(), nodes);
    return absoluteIndex >= 0 && absoluteIndex < nodes.size() ? nodes.at(absoluteIndex) : QModelIndex();
}

int TVxTreeView::NodeCount() const
{
    QModelIndexList nodes;
    collect(QModelIndex(), nodes);
    return int(nodes.size());
}

bool TVxTreeView::SelectAbsoluteIndex(int absoluteIndex)
{
    const QModelIndex node = NodeAt(absoluteIndex);
    if (!node.isValid())
        return false;
    setCurrentIndex(node);
    scrollTo(node);
    return true;
}

bool TVxTreeView::SelectPath(const QString& path)
{
    QModelIndexList nodes;
    collect(QModelIndex(), nodes);
    for (const QModelIndex& node : nodes) {
        if (!IsFirstNode(node) && NodePath(node).compare(path, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(node);
            scrollTo(node);
            return true;
        }
    }
    return false;
}

QModelIndex TVxTreeView::AddSibling(const QModelIndex& node, const QString& text)
{
    auto* item = new QStandardItem(text);
    // Line -1 makes NodePath join texts for this node. The node is appended last, not sorted in;
    // TreeToLines sorts.
    item->setData(-1, kLineRole);
    // A top-level or invalid node has no parent item, so the new node goes to the model's top
    // level.
    QStandardItem* parent = node.isValid() ? itemOf(node.parent()) : nullptr;
    if (parent)
        parent->appendRow(item);
    else
        m_model->appendRow(item);
    m_changed = true;
    return item->index();
}

QModelIndex TVxTreeView::AddChild(const QModelIndex& node, const QString& text)
{
    QStandardItem* parent = itemOf(node);
    if (!parent)
        return AddSibling(QModelIndex(), text);
    auto* item = new QStandardItem(text);
    item->setData(-1, kLineRole);
    parent->appendRow(item);
    m_changed = true;
    return item->index();
}

void TVxTreeView::SetNodeText(const QModelIndex& node, const QString& text)
{
    if (QStandardItem* item = itemOf(node)) {
        item->setText(text);
        m_changed = true;
    }
}

void TVxTreeView::DeleteNode(const QModelIndex& node)
{
    if (!node.isValid())
        return;
    // removeRow also drops all of the node's descendants.
    m_model->removeRow(node.row(), node.parent());
    m_changed = true;
}
