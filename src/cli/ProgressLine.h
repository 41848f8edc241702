#pragma once

#include "platform/FileOperations.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>

class QIODevice;

// What a progress line shows.
struct ProgressFigures
{
    qint64 done = 0;
    qint64 total = 0; // 0: not known
    QString current; // the file or step being worked on
    qint64 elapsedMilliseconds = 0;
};

// The text of a progress line: "12 von 340 (3 %), noch 1:05 – /pfad/datei.txt", at most width - 1
// characters (so that the terminal does not wrap it); a long current item loses its beginning.
// The time left is estimated from the time taken so far and is left out until something is done.
QString ProgressLineText(const ProgressFigures& figures, int width);

// The progress of a long command, shown on a terminal as one line that is rewritten in place
// (at most ten times a second) and ended with a line break. On anything but a terminal
// (width 0) it writes nothing at all.
class ProgressLine
{
public:
    ProgressLine(QIODevice& device, int terminalWidth);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool isShown() const { return m_width > 0; }
    void setTotal(qint64 total);
    void setDone(qint64 done);
    void setCurrent(const QString& current);
    // Takes the line off the terminal, so that other output can be written; the next change
    // draws it again.
    void clear();
    // Draws the last state and ends the line; later changes start a new one.
    void finish();

    // Milliseconds since some fixed moment; the steady clock unless replaced.
    std::function<qint64()> clock;

private:
    void changed();
    void draw();

    QIODevice& m_device;
    int m_width;
    ProgressFigures m_figures;
    QElapsedTimer m_timer;
    qint64 m_start = -1;
    qint64 m_lastDrawn = -1;
    qsizetype m_drawnLength = 0; // characters on the terminal's line
};

// A long run's progress sink shown as a progress line; the position is the number done, the text
// the current item. Never cancelled.
class ProgressLineSink : public ProgressSink
{
public:
    explicit ProgressLineSink(ProgressLine& line)
        : m_line(line)
    {
    }
    void setTitle(const QString&) override { }
    void setMaximum(int maximum) override { m_line.setTotal(maximum); }
    void setPosition(int position) override { m_line.setDone(position); }
    void setText(const QString& text) override { m_line.setCurrent(text); }
    bool cancelled() override { return false; }

private:
    ProgressLine& m_line;
};
