/*
 * Runs one poll loop, on a thread of its own, over a wake event, a private listening socket and
 * the connected clients. Start launches the thread; ListenForClients sets the socket up and
 * ServeClients then loops until woken. The listening socket and the sessions are used by that
 * thread alone and need no lock; the destructor reaches it only through the wake event and then
 * joins. The handler is called on that thread and must outlive the server.
 */
#include "core/pipe/NamedPipeServer.h"

#include "core/pipe/LinuxPeerCredentials.h"
#include "core/pipe/PipeClientSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qzo {

namespace {

Q_LOGGING_CATEGORY(lcPipe, "qzo.core.pipe")

constexpr int PendingClients = 8;

// The listener's way out: any failure ends it for good.
class ListenerFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Call it directly after the failed system call, since another call may overwrite errno.
[[noreturn]] void FailWithErrno(const char* what)
{
    throw ListenerFailure(std::string(what) + ": " + std::strerror(errno));
}

// The folder must belong to this user and be closed to everyone else.
void CheckPrivateFolder(const std::string& folder, uid_t owner)
{
    struct stat info{};
    if (stat(folder.c_str(), &info) != 0) {
        FailWithErrno("stat of the socket folder");
    }
    // The mask covers every group and other bit: mode 0700 passes, while 0750 leaves 050 and is
    // refused.
    if (!S_ISDIR(info.st_mode) || info.st_uid != owner || (info.st_mode & 077) != 0) {
        throw ListenerFailure("the socket folder is not private to this user");
    }
}

} // namespace

NamedPipeServer::NamedPipeServer(const QString& pipeNameString, INamedMessageHandler* messageHandlerInstance,
                                 NamedPipeServerOptions options)
    : m_processId(QCoreApplication::applicationPid())
{
    if (pipeNameString.isEmpty()) {
        throw std::invalid_argument("pipeNameString");
    }
    if (messageHandlerInstance == nullptr) {
        throw std::invalid_argument("messageHandlerInstance");
    }
    m_pipeName = pipeNameString;
    m_handler = messageHandlerInstance;
    m_socketFolder = options.SocketFolder.isEmpty() ? DefaultSocketFolder() : options.SocketFolder;
    m_credentials = options.Credentials ? options.Credentials : std::make_shared<LinuxPeerCredentials>();
    m_silenceLimit = options.SilenceLimit;
    m_maxLineLength = options.MaxLineLength;
    // At least one place, so that a full server always has a client to drop when a new one
    // connects.
    m_maxClients = std::max(options.MaxClients, 1);
}

NamedPipeServer::~NamedPipeServer()
{
    // Wake first, then join: the listener may be waiting in poll without a time limit. The event
    // is closed only after the join because the loop polls it until it returns.
    if (m_listener.joinable()) {
        const std::uint64_t one = 1;
        (void)::write(m_wakeEvent, &one, sizeof one);
        m_listener.join();
    }
    if (m_wakeEvent >= 0) {
        ::close(m_wakeEvent);
    }
}

void NamedPipeServer::Start()
{
    if (m_started) {
        return;
    }
    m_started = true;
    m_wakeEvent = eventfd(0, EFD_CLOEXEC);
    if (m_wakeEvent < 0) {
        return;  // the listener cannot run; like any other listener failure this is final
    }
    m_listener = std::thread([this] { ListenForClients(true); });
}

QString NamedPipeServer::PipeName() const
{
    return m_pipeName + QString::number(m_processId);
}

QString NamedPipeServer::SocketPath() const
{
    return QDir(m_socketFolder).filePath(PipeName());
}

QString NamedPipeServer::DefaultSocketFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

void NamedPipeServer::ListenForClients(bool appendProcessId)
{
    try {
        const QString name = appendProcessId ? PipeName() : m_pipeName;
        m_socketPath = QDir(m_socketFolder).filePath(name).toStdString();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The limit counts UTF-8 bytes, not characters, and the equal case is refused too because
        // the terminating zero needs a place.
        if (m_socketPath.size() >= sizeof address.sun_path) {
            throw ListenerFailure("the socket path is too long");
        }
        std::memcpy(address.sun_path, m_socketPath.c_str(), m_socketPath.size() + 1);
        const uid_t ownUser = m_credentials->OwnUserId();

        CheckPrivateFolder(QDir(m_socketFolder).absolutePath().toStdString(), ownUser);

        // A socket left behind by an earlier process with the same id is ours to replace.
        struct stat existing{};
        // lstat judges the name itself, so a symbolic link is refused as not being a socket
        // instead of being followed.
        if (lstat(m_socketPath.c_str(), &existing) == 0) {
            if (!S_ISSOCK(existing.st_mode) || existing.st_uid != ownUser) {
                throw ListenerFailure("the socket name is in use");
            }
            ::unlink(m_socketPath.c_str());
        }

        m_listeningSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listeningSocket < 0) {
            FailWithErrno("socket");
        }
        if (::bind(m_listeningSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            FailWithErrno("bind");
        }
        // Done between bind, which creates the file, and listen: no client can connect before
        // listen, so none gets in under the mode bind left.
        if (::chmod(m_socketPath.c_str(), S_IRUSR | S_IWUSR) != 0) {
            FailWithErrno("chmod");
        }
        if (::listen(m_listeningSocket, PendingClients) != 0) {
            FailWithErrno("listen");
        }

        // Returns only when the wake event fires; every other end, an exception from the handler
        // included, goes through the catch below.
        ServeClients(ownUser);
        CloseListeningSocket();
    } catch (...) {
        // Whatever failed ends the listener for good; Start will not revive it.
        CloseListeningSocket();
    }
}

void NamedPipeServer::ServeClients(uid_t ownUser)
{
    using Clock = PipeClientSession::Clock;
    // Side by side: each turn hands over at most one line of every client that has one and reads
    // every other client that wrote something, so no client waits for another beyond one line.
    std::vector<std::unique_ptr<PipeClientSession>> clients;
    std::vector<pollfd> fds;
    for (;;) {
        const Clock::time_point now = Clock::now();
        bool linesWaiting = false;
        Clock::time_point nextDeadline = Clock::time_point::max();
        // Slots 0 and 1 are fixed, and client i sits at slot i + 2. The list is rebuilt each turn
        // because clients come and go.
        fds.assign({{m_wakeEvent, POLLIN, 0}, {m_listeningSocket, POLLIN, 0}});
        for (const auto& client : clients) {
            linesWaiting = linesWaiting || client->HasLines();
            const bool read = !client->HasLines() && !client->IsEnded();
            // poll skips a negative descriptor and reports no events for it. The entry still has
            // to be there to keep the slots in step with the clients. What a busy client writes
            // meanwhile stays in its socket.
            fds.push_back({read ? client->Socket() : -1, POLLIN, 0});
            if (read)
                nextDeadline = std::min(nextDeadline, client->Deadline());
        }
        int timeoutMs = -1;
        if (linesWaiting) {
            // Lines are ready to hand over, so poll only looks for new events and does not wait.
            timeoutMs = 0;
        } else if (nextDeadline != Clock::time_point::max()) {
            // Rounded up: with 0.4 ms left, rounding down would give 0 and spin until the
            // deadline. A deadline already past gives a negative number, raised to 0 because poll
            // takes a negative timeout as endless.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextDeadline - now);
            timeoutMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        if (::poll(fds.data(), fds.size(), timeoutMs) < 0) {
            if (errno == EINTR) {
                continue;
            }
            FailWithErrno("poll");
        }
        // Checked before any line is handed over, so lines still waiting at shutdown are not
        // delivered.
        if (fds[0].revents != 0) {
            return;  // shutting down
        }

        // Read again because poll may have slept; the whole turn uses this one time.
        const Clock::time_point turn = Clock::now();
        std::vector<std::unique_ptr<PipeClientSession>> kept;
        for (std::size_t i = 0; i < clients.size(); ++i) {
            PipeClientSession& client = *clients[i];
            bool keep = true;
            if (std::optional<QString> line = client.TakeLine()) {
                if (!m_handler->HandleMessage(*line)) {
                    qCWarning(lcPipe) << "a pipe client was dropped: more of its lines wait than the browser takes";
                    keep = false;
                }
            } else if (fds[i + 2].revents != 0) {
                // A line that is too long does not clear keep: the session has ended itself and
                // stays only until its earlier lines are handed over.
                if (client.Read(turn) == PipeClientSession::ReadOutcome::LineTooLong) {
                    qCWarning(lcPipe) << "a pipe client was dropped: its line grew past" << m_maxLineLength << "characters";
                }
            } else if (!client.IsEnded() && turn >= client.Deadline()) {
                // Reached only when nothing was readable, so input that has already arrived wins
                // over an expired deadline.
                keep = false;  // silent too long; its unfinished line is never delivered
            }
            // An ended client is kept while it has lines, so a program may write its commands and
            // disconnect at once.
            if (keep && (client.HasLines() || !client.IsEnded())) {
                kept.push_back(std::move(clients[i]));
            }
        }
        clients = std::move(kept);

        // One connection is accepted per turn; others stay pending and make the next poll return
        // at once. The new client has no slot in this turn's list, so it is first read in the next
        // turn.
        if (fds[1].revents != 0) {
            const int socket = ::accept4(m_listeningSocket, nullptr, nullptr, SOCK_CLOEXEC);
            if (socket < 0) {
                if (errno == EINTR || errno == ECONNABORTED) {
                    continue;
                }
                FailWithErrno("accept");
            }
            // The session owns the socket from here on, so leaving by continue also closes it.
            auto client = std::make_unique<PipeClientSession>(socket, m_maxLineLength, m_silenceLimit, turn);
            const std::optional<uid_t> peer = m_credentials->PeerUserId(socket);
            if (!peer || *peer != ownUser) {
                continue;  // another user's program: dropped without reading
            }
            if (static_cast<int>(clients.size()) >= m_maxClients) {
                // Full: the client that has held its place longest makes room for the new one.
                const auto oldest = std::min_element(clients.begin(), clients.end(), [](const auto& a, const auto& b) {
                    return a->ConnectedAt() < b->ConnectedAt();
                });
                qCWarning(lcPipe) << "a pipe client was dropped: as many clients as the pipe serves were connected";
                // Destroys the session, which closes its socket and discards its lines not yet
                // handed over.
                clients.erase(oldest);
            }
            clients.push_back(std::move(client));
        }
    }
}

void NamedPipeServer::CloseListeningSocket()
{
    // Nothing is unlinked unless this server opened a socket, so a name refused as in use keeps
    // its file. A second call does nothing.
    if (m_listeningSocket >= 0) {
        ::close(m_listeningSocket);
        m_listeningSocket = -1;
        ::unlink(m_socketPath.c_str());
    }
}

} // namespace qzo
