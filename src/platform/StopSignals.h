#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a call in the event loop, so that a long-running command ends its
// work cleanly (the open transaction finished, the index written) instead of dying in the middle.
// While an object exists, those signals no longer end the process; the handler runs once per
// signal received. One object at a time.
class StopSignals : public QObject
{
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

    // The number of stop signals received so far.
    int received() const { return m_received; }

Q_SIGNALS:
    // A stop signal arrived (its number).
    void stopRequested(int signal);

private:
    void readPipe();

    std::unique_ptr<QSocketNotifier> m_notifier;
    int m_received = 0;
};
