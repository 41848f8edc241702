#pragma once

#include <QStringList>

class QFont;
class QPagedPaintDevice;

// Prints text lines as a text printer does: one empty line first, then every line as one printed
// line in the font, from the top of the page down, a new page when a page is full. A line longer
// than the page is wide is cut at the margin. Answers whether painting could start.
bool PrintTextLines(QPagedPaintDevice& device, const QFont& font, const QStringList& lines);
