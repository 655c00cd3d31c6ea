#include "core/pipe/NamedPipeServer.h"

#include "core/pipe/LinuxPeerCredentials.h"
#include "core/pipe/PipeLineDecoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <cstring>
#include <stdexcept>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qzo {

namespace {

Q_LOGGING_CATEGORY(lcPipe, "qzo.core.pipe")

constexpr std::size_t ReadBufferSize = 1024;
constexpr int PendingClients = 8;

// The listener's way out: any failure ends it for good.
class ListenerFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void FailWithErrno(const char* what)
{
    throw ListenerFailure(std::string(what) + ": " + std::strerror(errno));
}

enum class WaitResult { Readable, Woken, TimedOut };

// Waits until the descriptor is readable, the wake event fires or the deadline (if any) passes.
WaitResult WaitReadable(int descriptor, int wakeEvent,
                        std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt)
{
    pollfd fds[2] = {{descriptor, POLLIN, 0}, {wakeEvent, POLLIN, 0}};
    for (;;) {
        int timeoutMs = -1;
        if (deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
            timeoutMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        const int ready = poll(fds, 2, timeoutMs);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            FailWithErrno("poll");
        }
        if (fds[1].revents != 0) {
            return WaitResult::Woken;
        }
        if (ready == 0) {
            return WaitResult::TimedOut;
        }
        return WaitResult::Readable;
    }
}

// The folder must belong to this user and be closed to everyone else.
void CheckPrivateFolder(const std::string& folder, uid_t owner)
{
    struct stat info{};
    if (stat(folder.c_str(), &info) != 0) {
        FailWithErrno("stat of the socket folder");
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != owner || (info.st_mode & 077) != 0) {
        throw ListenerFailure("the socket folder is not private to this user");
    }
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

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
}

NamedPipeServer::~NamedPipeServer()
{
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
        if (m_socketPath.size() >= sizeof address.sun_path) {
            throw ListenerFailure("the socket path is too long");
        }
        std::memcpy(address.sun_path, m_socketPath.c_str(), m_socketPath.size() + 1);
        const uid_t ownUser = m_credentials->OwnUserId();

        CheckPrivateFolder(QDir(m_socketFolder).absolutePath().toStdString(), ownUser);

        // A socket left behind by an earlier process with the same id is ours to replace.
        struct stat existing{};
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
        if (::chmod(m_socketPath.c_str(), S_IRUSR | S_IWUSR) != 0) {
            FailWithErrno("chmod");
        }
        if (::listen(m_listeningSocket, PendingClients) != 0) {
            FailWithErrno("listen");
        }

        // One client at a time; a client that connects meanwhile waits in the
        // socket's queue and is served when the current one has gone.
        for (;;) {
            if (WaitReadable(m_listeningSocket, m_wakeEvent) == WaitResult::Woken) {
                break;
            }
            const int client = ::accept4(m_listeningSocket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                if (errno == EINTR || errno == ECONNABORTED) {
                    continue;
                }
                FailWithErrno("accept");
            }
            Descriptor connection(client);
            const std::optional<uid_t> peer = m_credentials->PeerUserId(client);
            if (!peer || *peer != ownUser) {
                continue;  // another user's program: dropped without reading
            }
            if (!ServeClient(client)) {
                break;
            }
        }
        CloseListeningSocket();
    } catch (...) {
        // Whatever failed ends the listener for good; Start will not revive it.
        CloseListeningSocket();
    }
}

bool NamedPipeServer::ServeClient(int clientSocket)
{
    PipeLineDecoder decoder(m_maxLineLength);
    // False when the handler refused a line: too many of this client's lines wait already.
    const auto deliver = [this](const QStringList& lines) {
        for (const QString& line : lines) {
            if (!line.trimmed().isEmpty() && !m_handler->HandleMessage(line)) {
                qCWarning(lcPipe) << "a pipe client was dropped: more of its lines wait than the browser takes";
                return false;
            }
        }
        return true;
    };
    // The others wait in the queue meanwhile, so a client that goes quiet in the middle of a line
    // (or never writes one) is dropped once it has completed no line for the silence limit.
    auto deadline = std::chrono::steady_clock::now() + m_silenceLimit;
    char buffer[ReadBufferSize];
    for (;;) {
        const WaitResult wait = WaitReadable(clientSocket, m_wakeEvent, deadline);
        if (wait == WaitResult::Woken) {
            return false;  // shutting down
        }
        if (wait == WaitResult::TimedOut) {
            return true;  // dropped; its unfinished line is never delivered
        }
        const ssize_t count = ::read(clientSocket, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            FailWithErrno("read");
        }
        if (count == 0) {
            deliver(decoder.Finish());
            return true;
        }
        const QStringList lines = decoder.Feed(QByteArrayView(buffer, count));
        if (!lines.isEmpty()) {
            deadline = std::chrono::steady_clock::now() + m_silenceLimit;
        }
        if (!deliver(lines)) {
            return true;  // dropped, with whatever it still has to say
        }
        if (decoder.IsOverflowed()) {
            qCWarning(lcPipe) << "a pipe client was dropped: its line grew past" << m_maxLineLength << "characters";
            return true;
        }
    }
}

void NamedPipeServer::CloseListeningSocket()
{
    if (m_listeningSocket >= 0) {
        ::close(m_listeningSocket);
        m_listeningSocket = -1;
        ::unlink(m_socketPath.c_str());
    }
}

} // namespace qzo
