/*
 * Forwards progress to a bar and label held by reference, which must outlive this object.
 */
#include "common/widgets/BarProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

TBarProgress::TBarProgress(QProgressBar& bar, QLabel& text)
    : m_bar(bar)
    , m_text(text)
{
}

void TBarProgress::setMaximum(int maximum)
{
    // A maximum below 1 becomes 1, so the range is never empty.
    m_bar.setRange(0, std::max(maximum, 1));
}

void TBarProgress::setPosition(int position)
{
    m_bar.setValue(std::clamp(position, m_bar.minimum(), m_bar.maximum()));
    // Keeps the dialog painted while user input stays queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TBarProgress::setText(const QString& text)
{
    m_text.setText(text);
    // Draws at once instead of waiting for the event loop.
    m_text.repaint();
}
