#pragma once

#include "platform/IUserSessionServices.h"

namespace qzo {

// IUserSessionServices on Linux. Accounts get identifiers in the form used where Unix accounts meet
// Windows ones: root stands for the system account "S-1-5-18", any other user is "S-1-22-1-<uid>".
// There is no console session to start a process in from the system account, so those calls fail
// with ENOSYS and a relaunch from root always ends unstarted.
class LinuxUserSessionServices final : public IUserSessionServices
{
public:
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

private:
    std::uint32_t m_lastError = 0;
};

} // namespace qzo
