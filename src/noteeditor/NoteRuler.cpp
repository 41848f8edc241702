/*
 * Draws a fixed-height strip above a note's text with a scale of tab stops and three triangular
 * markers for the first-line, left and right indents, and lets the user drag them. Indents are
 * kept in points and shown in pixels at 4/3 pixels per point; while a marker is dragged only its
 * pixel position moves, and on release that position is turned back into points and passed to
 * IndentsChanged. The ruler does not apply the result itself: the marker returns to the old
 * indents until the owner calls SetIndents, which also cancels any drag.
 */
#include "noteeditor/NoteRuler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace {
constexpr int kMarkerWidth = 9;
constexpr int kMarkerHeight = 7;
constexpr int kLineOffset = 6; // the line across the strip starts and ends this far in
constexpr int kHeight = 26;

// trunc(points × 4/3) and trunc(pixels ÷ 4/3), toward zero as the ruler's formulas count.
int pixelsOf(int points)
{
    // 36 points give 48 pixels; 10 pixels give 7 points, and negative values truncate toward zero
    // as well.
    return points * 4 / 3;
}

int pointsOf(int pixels)
{
    return pixels * 3 / 4;
}
} // namespace

TNoteRuler::TNoteRuler(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelRuler"));
    setMinimumHeight(kHeight);
    setMaximumHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TNoteRuler::sizeHint() const
{
    return {400, kHeight};
}

void TNoteRuler::SetIndents(const Indents& indents)
{
    m_indents = indents;
    m_dragging = false;
    update();
}

void TNoteRuler::setTabDistance(int pixels)
{
    // A tab distance below 4 pixels is raised to 4, which bounds the bars painted.
    m_tabDistance = std::max(4, pixels);
    update();
}

int TNoteRuler::shownLeft(Marker marker) const
{
    switch (marker) {
    case Marker::FirstIndent: return pixelsOf(m_indents.first) + 2;
    // The left marker sits at first plus left, so left holds the other lines' place relative to
    // the first line; dropped() keeps that rule.
    case Marker::LeftIndent: return pixelsOf(m_indents.left + m_indents.first) + 2;
    // With right 0 the marker's left edge is width minus 14; with right 18 it is width minus 38.
    case Marker::RightIndent: return width() - pixelsOf(m_indents.right + 6) - 6;
    }
    return 0;
}

QRect TNoteRuler::MarkerRect(Marker marker) const
{
    const int left = m_dragging && m_dragged == marker ? m_dragLeft : shownLeft(marker);
    // The first-line marker is the upper triangle; the other two sit one pixel below it, at 10.
    const int top = marker == Marker::FirstIndent ? 2 : 2 + kMarkerHeight + 1;
    return {left, top, kMarkerWidth, kMarkerHeight};
}

TNoteRuler::Indents TNoteRuler::dropped(Marker marker, int markerLeft) const
{
    Indents result = m_indents;
    const int half = m_halfWidth;
    // The marker's centre minus 6 is turned back into points: a first indent of 36 shows at 50,
    // and 50 + 4 - 6 = 48 pixels gives 36 points again.
    auto leftFromMarker = [&](int left, int first) { return pointsOf(left + half - 6) - first; };
    switch (marker) {
    case Marker::FirstIndent:
        result.first = pointsOf(markerLeft + half - 6);
        // the left marker stays where it is: the other lines keep their place
        result.left = leftFromMarker(shownLeft(Marker::LeftIndent), result.first);
        break;
    case Marker::LeftIndent: result.left = leftFromMarker(markerLeft, result.first); break;
    // This inverts shownLeft: a marker at width minus 38 gives 4 + 38 - 2 = 40 pixels, 30 points,
    // minus 12 leaves 18.
    case Marker::RightIndent: result.right = pointsOf(width() + half - markerLeft - 2) - 12; break;
    }
    return result;
}

void TNoteRuler::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    const QPoint at = event->position().toPoint();
    // Markers are tried in this order with a one-pixel margin, so where they overlap the
    // first-line marker is taken.
    for (const Marker marker : {Marker::FirstIndent, Marker::LeftIndent, Marker::RightIndent}) {
        if (MarkerRect(marker).adjusted(-1, -1, 1, 1).contains(at)) {
            m_dragging = true;
            m_dragged = marker;
            m_halfWidth = kMarkerWidth / 2;
            // The marker is centred under the pointer from the press on, rather than keeping the
            // grab offset.
            m_dragLeft = at.x() - m_halfWidth;
            update();
            return;
        }
    }
}

void TNoteRuler::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    m_dragLeft = event->position().toPoint().x() - m_halfWidth;
    update();
}

void TNoteRuler::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button leaves the drag going.
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragLeft = event->position().toPoint().x() - m_halfWidth;
    const Indents result = dropped(m_dragged, m_dragLeft);
    m_dragging = false;
    if (IndentsChanged)
        IndentsChanged(result);
    update();
}

void TNoteRuler::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void TNoteRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QColor ink = palette().color(QPalette::WindowText);
    painter.setPen(ink);
    // the scale: a bar at every tab stop of the text, 100 of them at most
    const int baseline = height() - 4;
    painter.drawLine(kLineOffset, baseline, std::max(kLineOffset, width() - kLineOffset), baseline);
    // Bars start one tab distance in from the line's start and stop before its right end.
    for (int i = 1; i <= 100; ++i) {
        const int x = kLineOffset + i * m_tabDistance;
        if (x >= width() - kLineOffset)
            break;
        painter.drawLine(x, baseline - 5, x, baseline);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(palette().color(QPalette::Button));
    for (const Marker marker : {Marker::FirstIndent, Marker::LeftIndent, Marker::RightIndent}) {
        const QRect r = MarkerRect(marker);
        QPolygon shape;
        if (marker == Marker::FirstIndent) // pointing down onto the first line
            shape << r.topLeft() << r.topRight() << QPoint(r.center().x(), r.bottom());
        else // pointing up from below
            shape << r.bottomLeft() << r.bottomRight() << QPoint(r.center().x(), r.top());
        painter.drawPolygon(shape);
    }
}
