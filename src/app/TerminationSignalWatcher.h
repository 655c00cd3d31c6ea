#pragma once

#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

namespace qzo {

// Turns SIGTERM, SIGHUP and SIGINT into a call on the event loop of the thread that created the
// watcher, so the program can end the way a closed window ends it (the session's end on Linux).
// The signal handler only writes the signal's number into a socket pair; everything else runs
// later, outside the handler. One watcher at a time; the previous handlers return with it.
class TerminationSignalWatcher : public QObject
{
public:
    // Throws std::runtime_error when another watcher exists or the socket pair cannot be made.
    explicit TerminationSignalWatcher(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~TerminationSignalWatcher() override;

    TerminationSignalWatcher(const TerminationSignalWatcher&) = delete;
    TerminationSignalWatcher& operator=(const TerminationSignalWatcher&) = delete;

    static const int WatchedSignals[3];

private:
    static void OnSignal(int signal);
    void DrainSignals();

    std::function<void(int)> m_onSignal;
    int m_sockets[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    struct ::sigaction m_previous[3] = {};
};

} // namespace qzo
