#pragma once

#include "core/listeners/INamedMessageHandler.h"
#include "core/pipe/IPeerCredentials.h"

#include <QString>

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace qzo {

// Where the server's socket lives and how it learns who connected. The defaults
// serve the running program; tests replace them.
struct NamedPipeServerOptions
{
    // A folder only the current user can enter; empty means DefaultSocketFolder().
    QString SocketFolder;
    // Empty means the kernel's answer (SO_PEERCRED).
    std::shared_ptr<const IPeerCredentials> Credentials;
    // A client that completes no line for this long is dropped.
    std::chrono::milliseconds SilenceLimit = std::chrono::seconds(5);
    // A client whose line grows past this many characters before its terminator is dropped.
    qsizetype MaxLineLength = 64 * 1024;
    // Clients served at the same time; when one more connects, the longest connected one goes.
    int MaxClients = 16;
};

// The command pipe of a running browser: a local socket named after the base name
// and the process id ("kx4242") in the user's private runtime folder. It serves its
// clients side by side on its own listener thread, reads what each writes as text, and
// hands every line that is not blank to the handler, one line of each client in turn,
// so a slow client never holds back another's command. Clients of other users are
// dropped unread; so is a client that completes no line for the silence limit, one
// whose unfinished line outgrows the line limit, and one whose lines the handler
// refuses because too many of them wait (each such drop is logged once). Nothing is
// written back.
class NamedPipeServer
{
public:
    // Throws std::invalid_argument naming "pipeNameString" or "messageHandlerInstance".
    NamedPipeServer(const QString& pipeNameString, INamedMessageHandler* messageHandlerInstance,
                    NamedPipeServerOptions options = {});
    // Stops the listener and removes the socket.
    ~NamedPipeServer();

    NamedPipeServer(const NamedPipeServer&) = delete;
    NamedPipeServer& operator=(const NamedPipeServer&) = delete;

    // Starts the listener once; later calls do nothing, also after the listener
    // ended because something failed.
    void Start();

    // The base name followed by the decimal process id.
    QString PipeName() const;
    // The full path of the socket that clients connect to.
    QString SocketPath() const;

    // The user's runtime folder ($XDG_RUNTIME_DIR, or a private folder Qt makes).
    static QString DefaultSocketFolder();

private:
    void ListenForClients(bool appendProcessId);
    // Serves the clients of this user until the server shuts down.
    void ServeClients(uid_t ownUser);
    void CloseListeningSocket();

    QString m_pipeName;
    INamedMessageHandler* m_handler;
    qint64 m_processId;
    bool m_started = false;

    QString m_socketFolder;
    std::shared_ptr<const IPeerCredentials> m_credentials;
    std::chrono::milliseconds m_silenceLimit{};
    qsizetype m_maxLineLength = 0;
    int m_maxClients = 1;
    std::string m_socketPath;
    int m_listeningSocket = -1;
    int m_wakeEvent = -1;  // written on destruction to end every wait of the listener
    std::thread m_listener;
};

} // namespace qzo
