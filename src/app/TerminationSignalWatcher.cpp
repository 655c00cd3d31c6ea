/*
 * Carries a signal out of handler context into the Qt event loop through a non-blocking socket
 * pair. OnSignal writes one byte to the first socket, and the notifier on the second wakes
 * DrainSignals, which runs the callback. The write end is published before the handlers are
 * installed, so the first signal already finds it.
 */
#include "app/TerminationSignalWatcher.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <sys/socket.h>
#include <unistd.h>

namespace qzo {

namespace {

// A signal handler reaches nothing but process-wide state: the write end of the watcher's pair.
std::atomic<int> g_signalWriteEnd{-1};

} // namespace

const int TerminationSignalWatcher::WatchedSignals[3] = {SIGTERM, SIGHUP, SIGINT};

TerminationSignalWatcher::TerminationSignalWatcher(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent)
    , m_onSignal(std::move(onSignal))
{
    if (g_signalWriteEnd.load() >= 0)
        throw std::runtime_error("another termination signal watcher is active");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_sockets) != 0)
        throw std::runtime_error("no socket pair for the termination signals");
    g_signalWriteEnd = m_sockets[0];
    m_notifier = new QSocketNotifier(m_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { DrainSignals(); });

    for (std::size_t i = 0; i < std::size(WatchedSignals); ++i) {
        struct ::sigaction action{};
        action.sa_handler = &TerminationSignalWatcher::OnSignal;
        sigemptyset(&action.sa_mask);
        // System calls that can be restarted resume after the handler instead of failing with
        // EINTR.
        action.sa_flags = SA_RESTART;
        ::sigaction(WatchedSignals[i], &action, &m_previous[i]);
    }
}

TerminationSignalWatcher::~TerminationSignalWatcher()
{
    // The old handlers come back before the sockets close; otherwise a late signal could write to
    // a closed or reused descriptor.
    for (std::size_t i = 0; i < std::size(WatchedSignals); ++i)
        ::sigaction(WatchedSignals[i], &m_previous[i], nullptr);
    g_signalWriteEnd = -1;
    // The notifier goes while its descriptor is still open, as Qt must not watch a closed one.
    delete m_notifier;
    ::close(m_sockets[0]);
    ::close(m_sockets[1]);
}

void TerminationSignalWatcher::OnSignal(int signal)
{
    // write() may change errno, and the interrupted code may be about to read it.
    const int savedErrno = errno;
    const int writeEnd = g_signalWriteEnd.load();
    if (writeEnd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        // When the socket is full the byte is dropped, because a handler must not block.
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    }
    errno = savedErrno;
}

void TerminationSignalWatcher::DrainSignals()
{
    unsigned char numbers[16];
    // Reads until the socket is empty, so signals that piled up are all reported in one
    // activation.
    for (;;) {
        const ssize_t count = ::read(m_sockets[1], numbers, sizeof numbers);
        if (count <= 0)
            break;
        for (ssize_t i = 0; i < count; ++i) {
            if (m_onSignal)
                m_onSignal(numbers[i]);
        }
    }
}

} // namespace qzo
