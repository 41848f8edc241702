#pragma once

#include "properties/LayoutModel.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class IniFile;
class TVxDBFields;

// What the layout designer decides without a window: the hit zones of an element and their
// cursors, dragging and typed bounds on the grid, the elements a tool inserts, and how a designed
// area is written back to its section of the layout file.
namespace VxLayoutDesign {

inline constexpr int kMinimumSize = 10; // the smallest width and height of an element
inline constexpr int kDefaultGridStep = 4;
inline constexpr int kEdgeBand = 5; // the width of the bands along the edges that resize

// The tools: 0 selects, the others insert an element of that type.
inline constexpr int kToolSelect = 0;
inline constexpr int kToolFieldLabel = 1;
inline constexpr int kToolDBField = 10;
inline constexpr int kToolFreeLabel = 501;
inline constexpr int kToolLine = 520;
inline constexpr int kToolGroupBox = 540;
inline constexpr int kToolImage = 550;

// The zone of a point on an element's bounds (both in the same coordinates): 0 inside, 1 top-left
// corner, 2 top edge, 3 top-right corner, 4 right edge, 5 bottom-right corner, 6 bottom edge,
// 7 bottom-left corner, 8 left edge; -1 outside. The bounds include their top and left edge and
// exclude the bottom and right edge.
int HitZone(const QRect& bounds, const QPoint& point);
// The cursor of a zone: arrow inside, the resizing arrows along the edges and at the corners.
Qt::CursorShape ZoneCursor(int zone);

// One control of a designed area for hit testing: its bounds in its parent's coordinates and,
// for a container, its own controls in its coordinates, in stacking order (the topmost last).
struct THitNode
{
    QRect bounds;
    QList<THitNode> children;
};
// The control hit: the indexes from the area down to it and its zone.
struct THit
{
    QList<int> path;
    int zone = 0;
};
// Tests the topmost control first; a hit control's own controls win over it.
std::optional<THit> HitTest(const QList<THitNode>& nodes, const QPoint& point);

// The bounds after dragging zone by delta from the bounds at the start: a move (zone 0, only when
// the control may move) puts left and top on the grid, a resize width and height; width and
// height are at least the minimum size. Integer division truncates toward zero.
QRect DraggedBounds(const QRect& start, int zone, const QPoint& delta, int gridStep, bool movable = true);

// The grid step of the text chosen: nullopt when it is not a number; 0 and less mean the default.
std::optional<int> GridStep(const QString& text);

// Bounds typed as left, top, width and height: each must be a whole number of 0 or more, else
// nullopt; width and height are at least the minimum size, as dragging keeps them.
std::optional<QRect> TypedBounds(const QString& left, const QString& top, const QString& width, const QString& height);

// The layout line of an element a tool inserts at the point; the picture file for pictures.
QString NewElementLine(int tool, const QPoint& at, const QString& pictureFile = {});
// The text of the field list's prompt in a new field label or data field.
QString ChooseFieldPrompt();

// The line shapes of the shape list, in the order of their type numbers 520 to 524.
QStringList BevelShapeNames();

// --- writing a designed area back

// One control of a designed area, as the designer found it when saving.
struct TDesignedControl
{
    QString name;
    // A layout element ("VxLayCompo_…") is written from its type, text and bounds; any other
    // control of the form as a fixed control with its bounds.
    bool isElement = false;
    int typeNo = 0;
    QRect bounds;
    QString text; // labels and edits: their text (the field name of field elements); pictures: the path
    bool transparent = false;
    bool isLineShape = false;
};

// A key of the area's section that the designer showed nothing for (an element of a field the
// open archive lacks, a picture whose file is missing, an unknown type): it goes back as it was.
struct TKeptLine
{
    QString key;
    QString line;
};

struct TDesignedArea
{
    QString formName;
    QString areaName;
    bool onSearchPanel = false;
    bool isPanel = true;
    QString colour; // the panel's colour in the notation of layout files; written only for panels
    TVxLayoutOptions options;
    int screenPixelsPerInch = 96;
    // The form's size when the designer opened and now: a changed size is stored with the layout.
    QSize formSizeAtStart;
    QSize formSize;
    QList<TDesignedControl> controls; // in the area's child order
    QList<TKeptLine> keptLines; // in file order
    QString section() const { return SectionName(formName, areaName); }
};

// The sort key of the saving order: line shapes first in child order, then every other control
// by top, left and child order, each with four digits.
QString SaveSortKey(bool isLineShape, int top, int left, int childIndex);

// Writes the area's section: the options and pixels per inch, the form size when it changed, the
// section anew with the panel's colour, the line shapes first and then all other controls and the
// kept lines in reading order. A negative top or left is written as 1; an element whose line comes
// out empty (a field without a visible definition) is dropped.
void WriteDesignedArea(IniFile& file, const TDesignedArea& area, const TVxDBFields& fields);

// Removes what the designer stored for the form (its section with "Width" and "Height", its
// pixels per inch).
void EraseFormSize(IniFile& file, const QString& formName);

// Copies the layout file to its backup beside it (".~" in place of the extension's dot), replacing
// an older backup. Answers false when the file exists and the copy failed.
bool BackupLayoutFile(const QString& path);

} // namespace VxLayoutDesign
