/*
 * Formats and draws a one-line terminal progress display. ProgressLineText builds the text from
 * the figures alone, so it needs no terminal. ProgressLine keeps the figures, and every setter
 * goes through changed(), which starts the elapsed time at the first change and redraws only once
 * kDrawInterval milliseconds have passed since the last draw. draw() rewrites the line after a
 * carriage return and records its length in m_drawnLength, which clear() and the next draw use to
 * blank what is on screen. finish(), also run by the destructor, draws the final state, ends the
 * line and resets the state, so a later change starts a fresh line.
 */
#include "cli/ProgressLine.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>

namespace {
// Gives the free functions below tr() with the context ProgressLine, so their texts are translated
// like the class's own.
struct ProgressLineTr
{
    Q_DECLARE_TR_FUNCTIONS(ProgressLine)
};

// A line is drawn again at most this often.
constexpr qint64 kDrawInterval = 100;

// "1:05" or "1:02:05".
QString durationText(qint64 seconds)
{
    const qint64 hours = seconds / 3600;
    // With hours, the minutes are taken modulo 60 and padded to two digits; without hours they are
    // unbounded and unpadded: 3725 s gives "1:02:05", 65 s gives "1:05".
    const QString minutesSeconds
        = QStringLiteral("%1:%2")
              .arg(hours > 0 ? (seconds / 60) % 60 : seconds / 60, hours > 0 ? 2 : 1, 10, QLatin1Char('0'))
              .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QString::number(hours) + QLatin1Char(':') + minutesSeconds : minutesSeconds;
}
} // namespace

QString ProgressLineText(const ProgressFigures& figures, int width)
{
    // The percentage uses integer division and is clamped to 0..100 because done may exceed total:
    // 12 of 340 gives 1200 / 340 = 3 %. A total of 0 shows only the count.
    QString line = figures.total > 0 ? ProgressLineTr::tr("%1 von %2 (%3 %)")
                                           .arg(figures.done)
                                           .arg(figures.total)
                                           .arg(std::clamp<qint64>(figures.done * 100 / figures.total, 0, 100))
                                     : QString::number(figures.done);
    // The time left scales the elapsed time by what is left over what is done: 2000 ms for 10 of
    // 40 gives 2000 × 30 / 10 = 6000 ms. It is rounded up to whole seconds, so any remainder shows
    // as at least 0:01. The guard also keeps done from being a divisor of zero.
    if (figures.done > 0 && figures.total > figures.done && figures.elapsedMilliseconds > 0) {
        const qint64 left = figures.elapsedMilliseconds * (figures.total - figures.done) / figures.done;
        line += ProgressLineTr::tr(", noch %1").arg(durationText((left + 999) / 1000));
    }
    // One column stays free so the terminal does not wrap; a width of 0 gives room -1 and so an
    // empty line.
    const qsizetype room = qsizetype(width) - 1;
    QString current = figures.current.simplified();
    const QString separator = QStringLiteral(" – ");
    const qsizetype left = room - line.size() - separator.size();
    // The item is added only if at least two characters fit, one for the ellipsis and one of the
    // item; with 5 left, "abcdefgh" becomes "…efgh".
    if (!current.isEmpty() && left >= 2) {
        if (current.size() > left)
            current = QStringLiteral("…") + current.right(left - 1);
        line += separator + current;
    }
    // Counts and time alone can still exceed a narrow terminal, so the end is cut off.
    if (line.size() > room)
        line.truncate(std::max<qsizetype>(room, 0));
    return line;
}

// A negative width is treated like 0, which means the line is never shown.
ProgressLine::ProgressLine(QIODevice& device, int terminalWidth)
    : m_device(device)
    , m_width(std::max(terminalWidth, 0))
{
    m_timer.start();
    // The default clock reads m_timer, which is started just before; replacing clock changes every
    // time measurement made by changed() and draw().
    clock = [this] { return m_timer.elapsed(); };
}

ProgressLine::~ProgressLine()
{
    finish();
}

void ProgressLine::setTotal(qint64 total)
{
    m_figures.total = total;
    changed();
}

void ProgressLine::setDone(qint64 done)
{
    m_figures.done = done;
    changed();
}

void ProgressLine::setCurrent(const QString& current)
{
    m_figures.current = current;
    changed();
}

void ProgressLine::changed()
{
    // When not shown, m_start stays -1, so finish() writes nothing either.
    if (!isShown())
        return;
    const qint64 now = clock();
    if (m_start < 0)
        m_start = now;
    // m_lastDrawn is -1 after construction, clear() and finish(), which makes the next change draw
    // at once.
    if (m_lastDrawn < 0 || now - m_lastDrawn >= kDrawInterval) {
        m_lastDrawn = now;
        draw();
    }
}

void ProgressLine::draw()
{
    // Elapsed time is counted from the first change, not from construction.
    m_figures.elapsedMilliseconds = clock() - m_start;
    const QString text = ProgressLineText(m_figures, m_width);
    // What is left of a longer line before is covered with blanks.
    const QString padding(std::max<qsizetype>(m_drawnLength - text.size(), 0), QLatin1Char(' '));
    m_device.write((QLatin1Char('\r') + text + padding).toUtf8());
    m_drawnLength = text.size();
}

void ProgressLine::clear()
{
    if (m_drawnLength == 0)
        return;
    // Overwriting the drawn text with blanks and returning again leaves the cursor at the start of
    // an empty line.
    m_device.write((QLatin1Char('\r') + QString(m_drawnLength, QLatin1Char(' ')) + QLatin1Char('\r')).toUtf8());
    m_drawnLength = 0;
    m_lastDrawn = -1;
}

void ProgressLine::finish()
{
    // Without a change since construction or the last finish there is no line to end.
    if (!isShown() || m_start < 0)
        return;
    draw();
    m_device.write("\n");
    m_drawnLength = 0;
    m_lastDrawn = -1;
    // Resetting m_start makes the next change start timing anew for the new line.
    m_start = -1;
}
