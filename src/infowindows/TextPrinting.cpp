/*
 * Paints text lines onto a paged device one below the other in the given font, starting a new page
 * when the next line would pass the bottom edge. The empty first line is added to a copy, so the
 * caller's list is unchanged.
 */
#include "infowindows/TextPrinting.h"

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

bool PrintTextLines(QPagedPaintDevice& device, const QFont& font, const QStringList& lines)
{
    QPainter painter;
    // When begin fails, nothing is painted and the result is false.
    if (!painter.begin(&device))
        return false;
    painter.setFont(QFont(font, &device));
    const QFontMetrics metrics(painter.font(), &device);
    // Never below 1, so every line moves top forward.
    const int lineHeight = std::max(1, metrics.lineSpacing());
    const int pageHeight = device.height();
    int top = 0;
    QStringList printed = lines;
    printed.prepend(QString());
    for (const QString& line : printed) {
        // The check top > 0 lets the first line of a page print even when it is taller than the
        // page, so no empty pages are produced.
        if (top > 0 && top + lineHeight > pageHeight) {
            device.newPage();
            top = 0;
        }
        // The y value is the baseline, so the line's top sits at top.
        painter.drawText(0, top + metrics.ascent(), line);
        top += lineHeight;
    }
    painter.end();
    return true;
}
