#pragma once

#include <QWidget>

#include <functional>

// The ruler above the note's text: a scale of bars at the tab stops and three markers for the
// current paragraph's indents, which the user drags: first-line indent (top), left indent (below
// it) and right indent (right end). Indents are in points as a word processor counts them: the
// first line from the margin, the left indent of the other lines from the first line, the right
// indent from the right margin. A ruler pixel is 3/4 of a point.
class TNoteRuler : public QWidget
{
    Q_OBJECT
public:
    enum class Marker { FirstIndent, LeftIndent, RightIndent };
    struct Indents
    {
        int first = 0;
        int left = 0;
        int right = 0;
        bool operator==(const Indents&) const = default;
    };

    explicit TNoteRuler(QWidget* parent = nullptr);

    // Places the markers for the paragraph's indents.
    void SetIndents(const Indents& indents);
    const Indents& indents() const { return m_indents; }
    // The distance between the bars of the scale, in pixels.
    void setTabDistance(int pixels);

    // Where a marker is and how wide: its left edge in ruler pixels.
    QRect MarkerRect(Marker marker) const;

    // Called after a marker was dropped, with the indents it gives.
    std::function<void(const Indents&)> IndentsChanged;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int shownLeft(Marker marker) const;
    Indents dropped(Marker marker, int markerLeft) const;

    Indents m_indents;
    int m_tabDistance = 48;
    bool m_dragging = false;
    Marker m_dragged = Marker::FirstIndent;
    int m_halfWidth = 0;
    int m_dragLeft = 0;
};
