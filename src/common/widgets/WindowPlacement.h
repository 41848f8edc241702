#pragma once

#include <QMargins>
#include <QRect>

class QApplication;
class QWidget;

// Windows open fully on the screen that shows their parent: a restored or centred position that would put
// a part of the window (its title bar included) off that screen's free area is moved back, and a window
// larger than the area is made smaller.
namespace WindowPlacement {

// The free area of the screen that shows the window's parent, or of the window's own screen.
QRect availableArea(const QWidget& window);

// The frame `frame` made to fit `area`: no larger than it, then moved inside it.
QRect fittedFrame(QRect frame, const QRect& area);

// Where a tool window of frame size `size` goes beside the window `owner` (its frame): right of it where
// there is room, else left of it, else at the area's right edge; its top level with the owner's.
QPoint besideOwner(const QSize& size, const QRect& owner, const QRect& area);

// The window's frame margins: the window system's once it is shown, an estimate from the style before.
QMargins frameMargins(const QWidget& window);

// Fits the window (its frame) into availableArea().
void fitOnScreen(QWidget& window);

// Fits every window of the program when it is first shown.
void fitAllWindows(QApplication& application);

} // namespace WindowPlacement
