#include "WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace WindowPlacement {
namespace {

const char* const kFitted = "doxarelFittedOnScreen";

bool isPlacedWindow(const QWidget& widget)
{
    if (!widget.isWindow())
        return false;
    switch (widget.windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
    case Qt::SubWindow: return false;
    default: return true;
    }
}

// Fits each window once, when it is first shown; later moves are the user's.
class FitFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (isPlacedWindow(*widget) && !widget->property(kFitted).toBool()) {
                widget->setProperty(kFitted, true);
                fitOnScreen(*widget);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QRect availableArea(const QWidget& window)
{
    const QWidget* parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const QScreen* screen = parent && parent->isVisible() ? parent->screen() : window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect fittedFrame(QRect frame, const QRect& area)
{
    frame.setWidth(std::min(frame.width(), area.width()));
    frame.setHeight(std::min(frame.height(), area.height()));
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.left() + area.width() - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.top() + area.height() - frame.height()));
    return frame;
}

QPoint besideOwner(const QSize& size, const QRect& owner, const QRect& area)
{
    constexpr int kGap = 4;
    int left = area.left() + area.width() - size.width();
    if (owner.left() + owner.width() + kGap + size.width() <= area.left() + area.width())
        left = owner.left() + owner.width() + kGap;
    else if (owner.left() - kGap - size.width() >= area.left())
        left = owner.left() - kGap - size.width();
    return fittedFrame(QRect(QPoint(left, owner.top()), size), area).topLeft();
}

QMargins frameMargins(const QWidget& window)
{
    if (window.windowHandle() && window.isVisible()) {
        const QMargins known = window.windowHandle()->frameMargins();
        if (!known.isNull())
            return known;
    }
    if (window.windowFlags() & Qt::FramelessWindowHint)
        return {};
    // Before the window manager framed the window: a title bar and thin borders.
    const int border = 4;
    const int title = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight), 24) + border;
    return {border, title, border, border};
}

void fitOnScreen(QWidget& window)
{
    const QMargins margins = frameMargins(window);
    const QRect area = availableArea(window);
    QRect frame = window.geometry().marginsAdded(margins);
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    if (!window.testAttribute(Qt::WA_Moved) && owner && owner->isVisible() && !qobject_cast<QDialog*>(&window)) {
        // A window of the program that nobody placed opens over the window it belongs to. Window
        // managers place it where they like, some partly off the screen under the mouse.
        frame.moveCenter(owner->frameGeometry().center());
        window.setGeometry(fittedFrame(frame, area).marginsRemoved(margins));
        return;
    }
    const QRect fitted = fittedFrame(frame, area);
    if (fitted == frame)
        return;
    // A lone window nobody placed is placed by the window manager, which keeps it on the screen: only its size.
    if (!window.testAttribute(Qt::WA_Moved))
        window.resize(fitted.marginsRemoved(margins).size());
    else
        window.setGeometry(fitted.marginsRemoved(margins));
}

void fitAllWindows(QApplication& application)
{
    application.installEventFilter(new FitFilter(&application));
}

} // namespace WindowPlacement
