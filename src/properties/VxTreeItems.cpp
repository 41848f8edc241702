/*
 * Turns lines of separator-joined levels into a flat vector of nodes and back, and keeps such
 * lines in a single order. Compare and Sort order paths level by level, so a parent comes before
 * its children. BuildNodes links each line to a parent only by its level and its position, which
 * is why WithMissingParents first adds absent ancestors and sorts. PathOf and SortedPaths rebuild
 * the lines from the nodes.
 */
#include "VxTreeItems.h"

#include "platform/Errors.h"

#include <QCollator>
#include <QCoreApplication>
#include <QSet>

#include <algorithm>

namespace {
const QCollator& collator()
{
    // Built once, on first use, with the default locale of that moment; a later change of
    // QLocale's default does not reach it.
    static const QCollator instance = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return instance;
}
} // namespace

int TVxTreeItems::Compare(const QString& a, const QString& b, QChar separator)
{
    const QStringList left = a.split(separator);
    const QStringList right = b.split(separator);
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        int result = collator().compare(left.at(i), right.at(i));
        // The collator can rank two different texts as equal; the case-insensitive compare still
        // tells them apart.
        if (result == 0)
            result = left.at(i).compare(right.at(i), Qt::CaseInsensitive);
        if (result != 0)
            return result;
    }
    // All shared levels are equal, so the shorter path is the ancestor and goes first: "Kunden"
    // comes before "Kunden\Müller".
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    return a.compare(b); // equal without regard to case: a stable, definite order
}

void TVxTreeItems::Sort(QStringList& lines, QChar separator)
{
    std::stable_sort(lines.begin(), lines.end(),
        [separator](const QString& a, const QString& b) { return Compare(a, b, separator) < 0; });
}

QString TVxTreeItems::LevelErrorText(int level, const QString& line)
{
    return QCoreApplication::translate("VxTreeItems", "Ungültige Ebene (%1) für Eintrag \"%2\"").arg(level).arg(line);
}

std::vector<TVxTreeItems::Node> TVxTreeItems::BuildNodes(
    const QStringList& lines, QChar separator, std::vector<Node>* built)
{
    std::vector<Node> nodes;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.isEmpty())
            continue;
        Node node;
        // Without a separator, lastIndexOf gives -1, so the whole line becomes the text.
        node.level = int(line.count(separator));
        node.text = line.mid(line.lastIndexOf(separator) + 1);
        node.line = i;
        // The first non-empty line is top-level whatever its level. After that, only the level and
        // the previous node decide the parent; the text before the last separator is never
        // compared with the parent's path.
        if (!nodes.empty()) {
            const int previous = int(nodes.size()) - 1;
            const int previousLevel = nodes.back().level;
            if (node.level == previousLevel) {
                node.parent = nodes.back().parent;
            } else if (node.level == previousLevel + 1) {
                node.parent = previous;
            } else if (node.level > previousLevel + 1) {
                if (built)
                    *built = nodes;
                throw DxError(LevelErrorText(node.level, line));
            } else {
                // Shallower: a sibling of the nearest ancestor whose level is not above this one.
                int ancestor = nodes.back().parent;
                // Example: after "A", "A\B", "A\B\C", the line "A\E" (level 1) starts at B, which
                // is not deeper than 1, and takes B's parent A. The line "D" (level 0) walks on to
                // A and takes A's parent, -1.
                while (ancestor >= 0 && nodes.at(size_t(ancestor)).level > node.level)
                    ancestor = nodes.at(size_t(ancestor)).parent;
                node.parent = ancestor < 0 ? -1 : nodes.at(size_t(ancestor)).parent;
            }
        }
        nodes.push_back(node);
    }
    if (built)
        *built = nodes;
    return nodes;
}

QStringList TVxTreeItems::WithMissingParents(const QStringList& lines, QChar separator)
{
    QStringList result;
    QSet<QString> known; // case-folded paths
    for (const QString& line : lines) {
        if (!line.isEmpty() && !known.contains(line.toCaseFolded())) {
            known.insert(line.toCaseFolded());
            result << line;
        }
    }
    for (const QString& line : lines) {
        // Each separator gives an ancestor: "A\B\C" yields "A" and "A\B". A separator at position
        // 0 ends the loop at once, so such a line adds no ancestors.
        for (qsizetype at = line.indexOf(separator); at > 0; at = line.indexOf(separator, at + 1)) {
            const QString parent = line.left(at);
            if (!known.contains(parent.toCaseFolded())) {
                known.insert(parent.toCaseFolded());
                result << parent;
            }
        }
    }
    // Sorting puts each added parent before its children, so BuildNodes meets no level gap.
    Sort(result, separator);
    return result;
}

QString TVxTreeItems::PathOf(const std::vector<Node>& nodes, int index, QChar separator)
{
    QStringList parts;
    for (int i = index; i >= 0; i = nodes.at(size_t(i)).parent)
        parts.prepend(nodes.at(size_t(i)).text);
    return parts.join(separator);
}

QStringList TVxTreeItems::SortedPaths(const std::vector<Node>& nodes, QChar separator)
{
    QStringList paths;
    for (int i = 0; i < int(nodes.size()); ++i)
        paths << PathOf(nodes, i, separator);
    Sort(paths, separator);
    return paths;
}
