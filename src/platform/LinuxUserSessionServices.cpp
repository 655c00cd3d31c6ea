#include "platform/LinuxUserSessionServices.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace qzo {

QString LinuxUserSessionServices::SidForUserId(unsigned int userId)
{
    return userId == 0 ? QStringLiteral("S-1-5-18") : QStringLiteral("S-1-22-1-%1").arg(userId);
}

IUserSessionServices::Identity LinuxUserSessionServices::CurrentIdentity()
{
    const uid_t userId = ::geteuid();
    long bufferSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(bufferSize > 0 ? static_cast<size_t>(bufferSize) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    const int error = ::getpwuid_r(userId, &entry, buffer.data(), buffer.size(), &found);
    Identity identity;
    identity.UserSid = SidForUserId(userId);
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
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationFilePath();
    }
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

std::uint32_t LinuxUserSessionServices::ActiveConsoleSessionId()
{
    return NoConsoleSession;
}

IUserSessionServices::Handle LinuxUserSessionServices::QueryUserToken(std::uint32_t)
{
    m_lastError = ENOSYS;
    return 0;
}

QString LinuxUserSessionServices::TokenUserSid(Handle)
{
    return {};
}

IUserSessionServices::Handle LinuxUserSessionServices::CreateEnvironmentBlock(Handle)
{
    m_lastError = ENOSYS;
    return 0;
}

void LinuxUserSessionServices::DestroyEnvironmentBlock(Handle) {}

bool LinuxUserSessionServices::CreateProcessAsUser(const ProcessLaunch&, StartedProcess&)
{
    m_lastError = ENOSYS;
    return false;
}

void LinuxUserSessionServices::CloseHandle(Handle) {}

std::uint32_t LinuxUserSessionServices::LastError() const
{
    return m_lastError;
}

} // namespace qzo
