/*
 * Presents Unix accounts, logind sessions and started processes through a handle-based interface.
 * A launch goes step by step: the console session id leads to a token, the token to an environment
 * block, and token and block together to a process. Each step looks up its input in a table filled
 * by an earlier one, so the calls must come in that order and on the same object. One counter
 * numbers the entries of all the tables, so a number is never shared by two kinds of handle.
 */
#include "platform/LinuxUserSessionServices.h"

#include "platform/LogindSessionQuery.h"
#include "platform/UserProcessStarter.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace qzo {

LinuxUserSessionServices::LinuxUserSessionServices(QDBusConnection bus, UserEnvironmentBuilder environmentBuilder)
    : m_bus(std::move(bus))
    , m_environmentBuilder(std::move(environmentBuilder))
{
}

QString LinuxUserSessionServices::SidForUserId(unsigned int userId)
{
    // User id 1000 becomes "S-1-22-1-1000", while 0 becomes "S-1-5-18".
    return userId == 0 ? QStringLiteral("S-1-5-18") : QStringLiteral("S-1-22-1-%1").arg(userId);
}

IUserSessionServices::Identity LinuxUserSessionServices::CurrentIdentity()
{
    // The effective user id decides what the process may do, so it is the one reported.
    const uid_t userId = ::geteuid();
    long bufferSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system sets no limit, and 16384 bytes are used then. The strings
    // of the entry point into this buffer, so it must outlive the copy of the name below.
    std::vector<char> buffer(bufferSize > 0 ? static_cast<size_t>(bufferSize) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    const int error = ::getpwuid_r(userId, &entry, buffer.data(), buffer.size(), &found);
    Identity identity;
    identity.UserSid = SidForUserId(userId);
    // A null result with error 0 means that the lookup worked but found no account. User id 1234
    // is then named "1234", and only a real error throws.
    if (found != nullptr) {
        identity.AccountName = QString::fromLocal8Bit(found->pw_name);
    } else if (error != 0) {
        throw std::runtime_error("The account of user id " + std::to_string(userId) + " could not be read.");
    } else {
        identity.AccountName = QString::number(userId);  // an id without an account entry
    }
    return identity;
}

QString LinuxUserSessionServices::CurrentExecutablePath()
{
    // applicationFilePath needs an application object. Without one, the kernel's link to the
    // running program answers instead.
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationFilePath();
    }
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

std::uint32_t LinuxUserSessionServices::ActiveConsoleSessionId()
{
    // A connection given to the constructor is kept. Otherwise the system bus is connected here
    // once and used again by later calls.
    if (!m_bus) {
        m_bus = QDBusConnection::systemBus();
    }
    const std::optional<LogindSession> session = LogindSessionQuery(*m_bus).ActiveSession(ConsoleSeat);
    // Only a user's own local session in front of the screen counts: not a remote one, not one in
    // the background, not a greeter's or a lock screen's, and not root's, whose copy would run as
    // the system account again.
    if (!session || !session->Active || session->Remote || session->UserId == 0
        || (!session->Class.isEmpty() && session->Class != QLatin1String("user"))) {
        return NoConsoleSession;
    }
    // Each call hands out a new id, even for the same session, and stores a copy of what logind
    // said at this moment. Later steps work from that copy and do not ask logind again.
    const auto id = static_cast<std::uint32_t>(NextHandle());
    m_sessions[id] = *session;
    return id;
}

IUserSessionServices::Handle LinuxUserSessionServices::QueryUserToken(std::uint32_t sessionId)
{
    const auto session = m_sessions.find(sessionId);
    if (session == m_sessions.end()) {
        m_lastError = ENOENT;
        return 0;
    }
    int error = 0;
    std::optional<UnixUserAccount> account = UnixUserAccount::Find(session->second.UserId, error);
    if (!account) {
        m_lastError = static_cast<std::uint32_t>(error);
        return 0;
    }
    const Handle token = NextHandle();
    // The session is kept beside the account because building the environment needs both.
    m_tokens[token] = Token{std::move(*account), session->second};
    return token;
}

QString LinuxUserSessionServices::TokenUserSid(Handle token)
{
    const auto found = m_tokens.find(token);
    if (found == m_tokens.end()) {
        m_lastError = EBADF;
        return {};
    }
    return SidForUserId(found->second.Account.UserId);
}

IUserSessionServices::Handle LinuxUserSessionServices::CreateEnvironmentBlock(Handle token)
{
    const auto found = m_tokens.find(token);
    if (found == m_tokens.end()) {
        m_lastError = EBADF;
        return 0;
    }
    const Handle environment = NextHandle();
    // The block is a list of its own, so closing the token leaves it in place until
    // DestroyEnvironmentBlock removes it.
    m_environments[environment] = m_environmentBuilder.Build(found->second.Account, found->second.Session);
    return environment;
}

void LinuxUserSessionServices::DestroyEnvironmentBlock(Handle environment)
{
    m_environments.erase(environment);
}

bool LinuxUserSessionServices::CreateProcessAsUser(const ProcessLaunch& launch, StartedProcess& started)
{
    const auto token = m_tokens.find(launch.Token);
    const auto environment = m_environments.find(launch.Environment);
    // Both handles must still be open here, so a caller may close the token only after this call.
    if (token == m_tokens.end() || environment == m_environments.end()) {
        m_lastError = EBADF;
        return false;
    }
    UserProcessStarter::Request request;
    request.UserId = token->second.Account.UserId;
    request.GroupId = token->second.Account.GroupId;
    request.Groups = token->second.Account.Groups;
    request.Executable = launch.ApplicationName;
    // The argument list is passed on instead of the command line, so no quoting has to be taken
    // apart.
    request.Arguments = launch.Arguments;
    request.Environment = environment->second;
    request.WorkingDirectory = launch.WorkingDirectory;
    const UserProcessStarter::Result result = UserProcessStarter::Start(request);
    if (!result.Started) {
        m_lastError = static_cast<std::uint32_t>(result.Error);
        return false;
    }
    // The output is written only on success, and its Thread member is left as the caller set it.
    started.Process = NextHandle();
    m_processes[started.Process] = result.ProcessId;
    return true;
}

void LinuxUserSessionServices::CloseHandle(Handle handle)
{
    // The handle may be a token or a process, and erasing a number that a table lacks does
    // nothing. Closing a process handle only forgets its id; the process itself is not touched.
    m_tokens.erase(handle);
    m_processes.erase(handle);
}

std::uint32_t LinuxUserSessionServices::LastError() const
{
    return m_lastError;
}

std::optional<pid_t> LinuxUserSessionServices::ProcessId(Handle process) const
{
    const auto found = m_processes.find(process);
    return found == m_processes.end() ? std::nullopt : std::optional<pid_t>(found->second);
}

QStringList LinuxUserSessionServices::EnvironmentEntries(Handle environment) const
{
    const auto found = m_environments.find(environment);
    return found == m_environments.end() ? QStringList() : found->second;
}

IUserSessionServices::Handle LinuxUserSessionServices::NextHandle()
{
    // Counting starts at 1 because 0 stands for none. On a new object a full launch gives session
    // 1, token 2, environment 3 and process 4.
    return ++m_lastHandle;
}

} // namespace qzo
