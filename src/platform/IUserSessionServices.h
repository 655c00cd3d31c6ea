#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace qzo {

// What the operating system tells and does about accounts and sign-in sessions: who this process
// runs as, the user signed in at the console, and starting a process as that user. Users are named
// by security identifiers in their text form ("S-1-5-18" is the system account). Calls that fail
// leave their reason in `LastError`.
class IUserSessionServices
{
public:
    using Handle = std::uintptr_t;  // 0 stands for none
    static constexpr std::uint32_t NoConsoleSession = 0xFFFFFFFFu;

    struct Identity
    {
        QString AccountName;
        QString UserSid;  // empty when the identity has none
    };

    // Everything CreateProcessAsUser needs to start a program in a user's session.
    struct ProcessLaunch
    {
        Handle Token = 0;
        QString ApplicationName;
        QString CommandLine;
        // The same arguments one by one, without the program, for systems that start a program
        // from a list rather than from a command line.
        QStringList Arguments;
        Handle Environment = 0;
        QString WorkingDirectory;
        QString Desktop;
        std::uint32_t CreationFlags = 0;
    };

    struct StartedProcess
    {
        Handle Process = 0;
        Handle Thread = 0;
    };

    virtual ~IUserSessionServices() = default;

    // Throws std::runtime_error when the identity cannot be read.
    virtual Identity CurrentIdentity() = 0;
    // The full path of the running program; empty when unknown.
    virtual QString CurrentExecutablePath() = 0;

    virtual std::uint32_t ActiveConsoleSessionId() = 0;
    // The primary token of the user signed in to the session; 0 on failure.
    virtual Handle QueryUserToken(std::uint32_t sessionId) = 0;
    // The user SID a token stands for; empty when it cannot be read.
    virtual QString TokenUserSid(Handle token) = 0;
    // The user's own environment (not this process's); 0 on failure.
    virtual Handle CreateEnvironmentBlock(Handle token) = 0;
    virtual void DestroyEnvironmentBlock(Handle environment) = 0;
    virtual bool CreateProcessAsUser(const ProcessLaunch& launch, StartedProcess& started) = 0;
    virtual void CloseHandle(Handle handle) = 0;
    // The system's error number of the last failed call.
    virtual std::uint32_t LastError() const = 0;
};

} // namespace qzo
