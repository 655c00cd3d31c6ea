#pragma once

#include "platform/IUserSessionServices.h"
#include "platform/LogindSession.h"
#include "platform/UnixUserAccount.h"
#include "platform/UserEnvironmentBuilder.h"

#include <QDBusConnection>
#include <QStringList>

#include <map>
#include <optional>
#include <sys/types.h>

namespace qzo {

// IUserSessionServices on Linux. Accounts get identifiers in the form used where Unix accounts meet
// Windows ones: root stands for the system account "S-1-5-18", any other user is "S-1-22-1-<uid>".
// The console session is the active session of seat0 as systemd-logind tells it on the system bus;
// a user's token is that user's account (ids and groups), and a process is started as the user by
// UserProcessStarter. Sessions, tokens, environment blocks and processes are numbered handles into
// tables of this object. Failures leave the system's error number (errno) in `LastError`.
class LinuxUserSessionServices final : public IUserSessionServices
{
public:
    static inline const QString ConsoleSeat = QStringLiteral("seat0");

    // Asks logind on the system bus, connected on the first question.
    LinuxUserSessionServices() = default;
    LinuxUserSessionServices(QDBusConnection bus, UserEnvironmentBuilder environmentBuilder);

    Identity CurrentIdentity() override;
    QString CurrentExecutablePath() override;
    std::uint32_t ActiveConsoleSessionId() override;
    Handle QueryUserToken(std::uint32_t sessionId) override;
    QString TokenUserSid(Handle token) override;
    Handle CreateEnvironmentBlock(Handle token) override;
    void DestroyEnvironmentBlock(Handle environment) override;
    bool CreateProcessAsUser(const ProcessLaunch& launch, StartedProcess& started) override;
    void CloseHandle(Handle handle) override;
    std::uint32_t LastError() const override;

    // The identifier of a user id.
    static QString SidForUserId(unsigned int userId);
    // The id of a started process's handle; nullopt when the handle is no open process.
    std::optional<pid_t> ProcessId(Handle process) const;
    // The entries of an environment block; empty when the handle is no open block.
    QStringList EnvironmentEntries(Handle environment) const;

private:
    struct Token
    {
        UnixUserAccount Account;
        LogindSession Session;
    };

    Handle NextHandle();

    std::optional<QDBusConnection> m_bus;
    UserEnvironmentBuilder m_environmentBuilder;
    std::map<std::uint32_t, LogindSession> m_sessions;
    std::map<Handle, Token> m_tokens;
    std::map<Handle, QStringList> m_environments;
    std::map<Handle, pid_t> m_processes;
    Handle m_lastHandle = 0;
    std::uint32_t m_lastError = 0;
};

} // namespace qzo
