/*
 * Catches SIGTERM and SIGINT with a handler that only writes the signal's number as one byte into
 * a non-blocking pipe. A socket notifier on the pipe's read end then calls readPipe in the event
 * loop, which counts each byte and emits stopRequested. The pipe and the previous handlers are
 * globals, so only one object may exist at a time.
 */
#include "StopSignals.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The pipe the handler writes the signal's number into; read in the event loop.
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[2];
constexpr int kSignals[2] = {SIGTERM, SIGINT};

void onSignal(int signal)
{
    // write can change errno, and the handler may have interrupted code that is about to read it.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    errno = saved;
}
} // namespace

StopSignals::StopSignals(QObject* parent)
    : QObject(parent)
{
    if (g_pipe[0] >= 0)
        throw DxError(QCoreApplication::translate("StopSignals", "Die Signale werden schon abgefangen."));
    // The pipe is non-blocking, so a full pipe makes the handler's write fail instead of hanging
    // it, and readPipe's loop ends once the pipe is empty.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw IoError(QCoreApplication::translate("StopSignals", "Die Signale können nicht abgefangen werden: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno))));
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &StopSignals::readPipe);
    for (int i = 0; i < 2; ++i) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(kSignals[i], &action, &g_previous[i]);
    }
}

StopSignals::~StopSignals()
{
    // The old handlers come back before the pipe closes, so no handler writes into a closed
    // descriptor.
    for (int i = 0; i < 2; ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    m_notifier.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void StopSignals::readPipe()
{
    unsigned char number = 0;
    while (::read(g_pipe[0], &number, 1) == 1) {
        ++m_received;
        Q_EMIT stopRequested(int(number));
    }
}
