/*
 * Waits for changes to one file through an inotify watch on its folder, so the file itself need
 * not exist yet. The constructor opens a non-blocking descriptor, and each wait alternates between
 * draining its event queue and sleeping in poll until an event, a cancellation or the deadline.
 * The kernel's queue carries events over from one wait to the next, and a burst of events for the
 * file that is drained together counts as one change.
 */
#include "platform/InotifyFileChangeWatch.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/inotify.h>
#include <system_error>
#include <unistd.h>

namespace qzo {

namespace {

constexpr std::uint32_t kWatchedEvents =
    IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO;

[[noreturn]] void ThrowFor(const char* what, const QString& folder)
{
    // Saved first, because building the message below may itself overwrite errno.
    const int error = errno;
    throw std::system_error(error, std::generic_category(),
                            std::string(what) + " " + QFile::encodeName(folder).toStdString());
}

} // namespace

InotifyFileChangeWatch::InotifyFileChangeWatch(const QString& folder, const QString& fileName)
    : m_fileName(QFile::encodeName(fileName))
    , m_descriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_descriptor < 0) {
        ThrowFor("Cannot watch the folder", folder);
    }
    if (::inotify_add_watch(m_descriptor, QFile::encodeName(folder).constData(), kWatchedEvents | IN_ONLYDIR) < 0) {
        // The destructor does not run when a constructor throws, so the descriptor is closed here,
        // and errno is kept across that close for the message.
        const int error = errno;
        ::close(m_descriptor);
        errno = error;
        ThrowFor("Cannot watch the folder", folder);
    }
}

InotifyFileChangeWatch::~InotifyFileChangeWatch()
{
    ::close(m_descriptor);
}

IFileChangeWatch::WaitResult InotifyFileChangeWatch::WaitForChange(std::chrono::milliseconds timeout,
                                                                   const CancellationToken& cancellation)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        if (cancellation.IsCancellationRequested()) {
            return WaitResult::Cancelled;
        }
        // The queue is read before the time is checked, so a change already queued is reported
        // even with a time-out of zero.
        if (ReadEvents()) {
            return WaitResult::Changed;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return WaitResult::TimedOut;
        }
        pollfd entries[2] = {{m_descriptor, POLLIN, 0}, {cancellation.WaitDescriptor(), POLLIN, 0}};
        const nfds_t count = entries[1].fd >= 0 ? 2 : 1;
        // A signal (EINTR) only starts another round, with the time left worked out again from the
        // fixed deadline.
        if (::poll(entries, count, static_cast<int>(left.count())) < 0 && errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "Waiting for a file change failed");
        }
    }
}

bool InotifyFileChangeWatch::ReadEvents()
{
    alignas(inotify_event) char buffer[4096];
    bool matched = false;
    for (;;) {
        const ssize_t length = ::read(m_descriptor, buffer, sizeof buffer);
        if (length <= 0) {
            return matched;  // EAGAIN: the queue is empty
        }
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // Events about the folder itself carry no name (len is 0), so the length is tested
            // before the name is read.
            if (event->len > 0 && std::strcmp(event->name, m_fileName.constData()) == 0) {
                matched = true;
            }
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

} // namespace qzo
