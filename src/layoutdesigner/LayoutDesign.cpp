/*
 * Holds the layout designer's geometry and text rules, with no widgets involved. HitZone sorts a
 * point against one element's bounds into a zone. HitTest walks a tree of nested bounds from the
 * topmost node down and reports the index path of the deepest control hit. DraggedBounds turns a
 * mouse delta into grid-snapped bounds, and TypedBounds turns typed text into bounds; both keep
 * the minimum size. WriteDesignedArea rebuilds an area's section of a layout file from the
 * collected controls and the verbatim kept lines, ordered by SaveSortKey. The functions keep no
 * state between calls.
 */
#include "LayoutDesign.h"

#include "platform/IniFile.h"
#include "properties/DBFields.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace VxLayoutDesign {

int HitZone(const QRect& bounds, const QPoint& point)
{
    // Outside the bounds answers -1 before any band is tested, so the bands only exist inside the
    // rectangle.
    if (!bounds.contains(point))
        return -1;
    // Each flag marks a band kEdgeBand pixels wide inside one edge. For bounds (10,10,100,50), the
    // point (12,12) has left (12 < 15) and top both true, so the zone is 1. The point (109,30) has
    // right true (109 >= 105), so the zone is 4.
    const bool left = point.x() < bounds.left() + kEdgeBand;
    const bool right = point.x() >= bounds.left() + bounds.width() - kEdgeBand;
    const bool top = point.y() < bounds.top() + kEdgeBand;
    const bool bottom = point.y() >= bounds.top() + bounds.height() - kEdgeBand;
    // Corners are tested before single edges, so a point in two bands gets the corner zone. On an
    // element narrower than two bands, left and right can both hold, and the earlier test wins.
    if (top && left)
        return 1;
    if (top && right)
        return 3;
    if (bottom && right)
        return 5;
    if (bottom && left)
        return 7;
    if (top)
        return 2;
    if (right)
        return 4;
    if (bottom)
        return 6;
    if (left)
        return 8;
    return 0;
}

Qt::CursorShape ZoneCursor(int zone)
{
    // Opposite corners share one diagonal cursor, and opposite edges share one straight cursor.
    // Zone 0 and -1 both fall to the arrow.
    switch (zone) {
    case 1:
    case 5: return Qt::SizeFDiagCursor;
    case 2:
    case 6: return Qt::SizeVerCursor;
    case 3:
    case 7: return Qt::SizeBDiagCursor;
    case 4:
    case 8: return Qt::SizeHorCursor;
    default: return Qt::ArrowCursor;
    }
}

std::optional<THit> HitTest(const QList<THitNode>& nodes, const QPoint& point)
{
    // Walks from the last node back, so the topmost of overlapping siblings is found first. The
    // first node that contains the point ends the search.
    for (qsizetype i = nodes.size() - 1; i >= 0; --i) {
        const THitNode& node = nodes.at(i);
        const int zone = HitZone(node.bounds, point);
        if (zone < 0)
            continue;
        THit hit;
        hit.path = {int(i)};
        hit.zone = zone;
        // Children are tested in the hit node's own coordinates, hence the shift by its top-left.
        // A child outside its parent's bounds can never be reached. If the child is hit, its path
        // is appended and its zone replaces the parent's zone.
        if (std::optional<THit> inner = HitTest(node.children, point - node.bounds.topLeft())) {
            hit.path += inner->path;
            hit.zone = inner->zone;
        }
        return hit;
    }
    return std::nullopt;
}

// Uses the total delta from the start bounds rather than step-by-step moves, so repeated calls
// during one drag never pile up rounding.
QRect DraggedBounds(const QRect& start, int zone, const QPoint& delta, int gridStep, bool movable)
{
    const int dx = delta.x();
    const int dy = delta.y();
    int left = start.left();
    int top = start.top();
    int width = start.width();
    int height = start.height();
    switch (zone) {
    // A corner or edge moves only the sides it touches. Moving the left or top side shifts the
    // origin and shrinks the size by the same delta, so the opposite side stays put.
    case 0:
        if (movable) {
            left += dx;
            top += dy;
        }
        break;
    case 1:
        left += dx;
        top += dy;
        width -= dx;
        height -= dy;
        break;
    case 2:
        top += dy;
        height -= dy;
        break;
    case 3:
        top += dy;
        width += dx;
        height -= dy;
        break;
    case 4: width += dx; break;
    case 5:
        width += dx;
        height += dy;
        break;
    case 6: height += dy; break;
    case 7:
        left += dx;
        width -= dx;
        height += dy;
        break;
    case 8:
        left += dx;
        width -= dx;
        break;
    default: break;
    }
    const int step = gridStep > 0 ? gridStep : kDefaultGridStep;
    // A move snaps only the origin, and a resize snaps only the size. With start (10,10,100,50)
    // and step 4, zone 0 with delta (7,0) gives left 17, snapped to 16. Zone 1 with delta (3,3)
    // gives left 13, top 13, width 96 and height 44; left and top stay unsnapped.
    if (zone == 0) {
        left = left / step * step;
        top = top / step * step;
    } else {
        width = width / step * step;
        height = height / step * step;
    }
    // The minimum size is applied after snapping, so dragging an edge past the opposite side stops
    // at 10 pixels instead of flipping the rectangle.
    return QRect(left, top, std::max(width, kMinimumSize), std::max(height, kMinimumSize));
}

std::optional<int> GridStep(const QString& text)
{
    bool ok = false;
    // A signed number is accepted. "abc" gives nullopt, "0" or "-3" gives the default 4, and " 8 "
    // gives 8.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value > 0 ? value : kDefaultGridStep;
}

std::optional<QRect> TypedBounds(const QString& left, const QString& top, const QString& width, const QString& height)
{
    int values[4] = {};
    const QString* texts[4] = {&left, &top, &width, &height};
    for (int i = 0; i < 4; ++i) {
        const QString text = texts[i]->trimmed();
        // Only digit characters count, so a sign makes the input invalid: "-5", "+5" and an empty
        // field all give nullopt. A number too large for int fails toInt and also gives nullopt.
        bool ok = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
        values[i] = ok ? text.toInt(&ok) : 0;
        if (!ok)
            return std::nullopt;
    }
    return QRect(values[0], values[1], std::max(values[2], kMinimumSize), std::max(values[3], kMinimumSize));
}

QString ChooseFieldPrompt()
{
    return QCoreApplication::translate("LayoutDesign", "bitte Datenfeld auswählen");
}

QString NewElementLine(int tool, const QPoint& at, const QString& pictureFile)
{
    // Builds nine fields: type name, tool number, x, y, width, height, caption, an empty field,
    // and the field name. Field elements start with the choose-a-field prompt as their field. A
    // tool not listed gives an empty line.
    auto line = [&](const char* typeName, int width, int height, const QString& caption, const QString& field) {
        return JoinLayoutFields({QLatin1String(typeName), QString::number(tool), QString::number(at.x()),
            QString::number(at.y()), QString::number(width), QString::number(height), caption, QString(), field});
    };
    switch (tool) {
    case kToolFieldLabel: return line("TLabel", 150, 19, QString(), ChooseFieldPrompt());
    case kToolDBField: return line("TEdit", 150, 19, QString(), ChooseFieldPrompt());
    case kToolFreeLabel: return line("TLabel", 70, 19, QCoreApplication::translate("LayoutDesign", "Text"), QString());
    case kToolLine: return line("TBevel", 100, 100, QString(), QString());
    case kToolGroupBox:
        return line("TGroupBox", 150, 50, QCoreApplication::translate("LayoutDesign", "Überschrift"), QString());
    case kToolImage: return line("TImage", 150, 50, pictureFile, QString());
    default: return {};
    }
}

QStringList BevelShapeNames()
{
    return {QCoreApplication::translate("LayoutDesign", "Rechteck"),
        QCoreApplication::translate("LayoutDesign", "Linie oben"),
        QCoreApplication::translate("LayoutDesign", "Linie unten"),
        QCoreApplication::translate("LayoutDesign", "Linie links"),
        QCoreApplication::translate("LayoutDesign", "Linie rechts")};
}

QString SaveSortKey(bool isLineShape, int top, int left, int childIndex)
{
    // Pads to four digits, so the comparison as text orders like numbers. For example, top 12,
    // left 5, child 3 gives "0012,0005,0003".
    auto digits = [](int value) -> QString { return QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0')); };
    // Line shapes get zero top and left, so they sort among themselves by child index. They also
    // sort before any control whose top is above 0.
    if (isLineShape)
        return QStringLiteral("0000,0000,") + digits(childIndex);
    return digits(top) + QLatin1Char(',') + digits(left) + QLatin1Char(',') + digits(childIndex);
}

namespace {
QString coordinates(const QRect& bounds)
{
    return QStringLiteral("%1,%2,%3,%4").arg(bounds.left()).arg(bounds.top()).arg(bounds.width()).arg(bounds.height());
}
} // namespace

void WriteDesignedArea(IniFile& file, const TDesignedArea& area, const TVxDBFields& fields)
{
    const QString section = area.section();
    // The options and the form size go to other sections, so they are written before this section
    // is removed and rebuilt.
    WriteLayoutOptions(file, section, area.options, area.screenPixelsPerInch);
    // The size is stored together with the screen's pixels per inch, and only when it differs from
    // the size at the start and is valid.
    if (area.formSize != area.formSizeAtStart && area.formSize.isValid()) {
        file.setValue(VxLayout::kPixelsPerInchSection, area.formName, QString::number(area.screenPixelsPerInch));
        file.setValue(area.formName, QStringLiteral("Height"), QString::number(area.formSize.height()));
        file.setValue(area.formName, QStringLiteral("Width"), QString::number(area.formSize.width()));
    }
    file.removeSection(section);

    struct Entry
    {
        QString sortKey;
        QString key;
        QString line;
    };
    QList<Entry> entries;
    for (qsizetype i = 0; i < area.controls.size(); ++i) {
        const TDesignedControl& control = area.controls.at(i);
        QRect bounds = control.bounds;
        // Only negative coordinates are moved to 1. moveTop and moveLeft keep the width and
        // height.
        if (bounds.top() < 0)
            bounds.moveTop(1);
        if (bounds.left() < 0)
            bounds.moveLeft(1);
        QString line;
        if (control.isElement)
            line = GenerateLayoutLine(
                control.typeNo, control.text, coordinates(bounds), area.onSearchPanel, control.transparent, fields);
        else
            line = FixedControlLayoutLine(coordinates(bounds), control.transparent);
        if (line.isEmpty())
            continue;
        entries.append({SaveSortKey(control.isLineShape, bounds.top(), bounds.left(), int(i)), control.name, line});
    }
    // Kept lines are parsed only to find their type and position for sorting. Their text is
    // written back unchanged. Because designed and screen pixels per inch are equal, no scaling is
    // applied.
    for (qsizetype k = 0; k < area.keptLines.size(); ++k) {
        const TKeptLine& kept = area.keptLines.at(k);
        TVxLayCompo compo;
        compo.MultiLanguage = false;
        compo.ScreenPixelsPerInch = compo.DesignedPixelsPerInch;
        ParseLayoutLine(kept.line, compo);
        const bool lineShape = compo.TypeNo >= 520 && compo.TypeNo <= 524;
        // Kept lines raise anything under 1, including 0, to 1 for sorting. Their child index
        // continues after the controls', so no two keys are equal.
        entries.append({SaveSortKey(lineShape, std::max(compo.PosTop, 1), std::max(compo.PosLeft, 1),
                            int(area.controls.size() + k)),
            kept.key, kept.line});
    }
    // stable_sort keeps insertion order for equal keys, but the child indexes already make every
    // key distinct.
    std::stable_sort(
        entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.sortKey < b.sortKey; });
    file.addSection(section);
    // The colour goes in first, so it leads the rebuilt section, before the sorted entries.
    if (area.isPanel && !area.colour.isEmpty())
        file.setValue(section, VxLayout::kColorKey, area.colour);
    for (const Entry& entry : entries)
        file.setValue(section, entry.key, entry.line);
}

void EraseFormSize(IniFile& file, const QString& formName)
{
    file.removeSection(formName);
}

bool BackupLayoutFile(const QString& path)
{
    // A missing file needs no backup and counts as success.
    if (!QFileInfo::exists(path))
        return true;
    const QString backup = VxLayout::BackupFileName(path);
    // QFile::copy does not overwrite an existing file, so an older backup must be removed first.
    // If that removal fails, the function answers false.
    if (QFileInfo::exists(backup) && !QFile::remove(backup))
        return false;
    return QFile::copy(path, backup);
}

} // namespace VxLayoutDesign
