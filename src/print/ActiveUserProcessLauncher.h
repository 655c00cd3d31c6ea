#pragma once

#include "platform/IUserSessionServices.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace qzo {

class PrintServiceLogger;
struct PrintWatcherOptions;

// Keeps the print service out of the system account and, where an expected user is given, under
// that user only. Started as the system account, it starts a copy of the process as the user signed
// in at the console and tells the caller to end this one.
class ActiveUserProcessLauncher
{
public:
    static inline const QString LocalSystemSid = QStringLiteral("S-1-5-18");
    static inline const QString InteractiveDesktop = QStringLiteral("winsta0\\default");
    static constexpr std::uint32_t CreateUnicodeEnvironment = 0x400;
    // How failure messages name the system's error number.
#ifdef Q_OS_WIN
    static inline const QString SystemErrorLabel = QStringLiteral("Win32Error=");
#else
    static inline const QString SystemErrorLabel = QStringLiteral("errno=");
#endif

    ActiveUserProcessLauncher(IUserSessionServices& services, PrintServiceLogger& logger);

    // False (exit code 0) when the process is not the system account; true when it is and must
    // end now with `exitCode`: 0 when the copy in the user's session was started, else 1.
    bool TryRelaunchIfRunningAsSystem(const QStringList& arguments, const PrintWatcherOptions& options, int& exitCode);

    // True when no expected user is set or it is the current one (letter case ignored); otherwise
    // logs why not.
    bool IsCurrentUserAllowed(const PrintWatcherOptions& options);

    bool IsRunningAsLocalSystem();
    // Upper case; empty when there is none or it cannot be read.
    QString GetCurrentUserSidString();
    // "account SID=S-..." for the log, or "unknown identity: " and the reason.
    QString GetCurrentIdentityDescription();

    bool TryGetTargetUserToken(const QString& expectedSid, IUserSessionServices::Handle& token);
    std::vector<std::uint32_t> GetCandidateSessionIds();
    bool TryCreateProcessAsUser(IUserSessionServices::Handle token, const QString& executablePath,
                                const QStringList& arguments);

    // The arguments in order with the relaunch marker (in any case) dropped and appended once.
    static QStringList BuildRelaunchArguments(const QStringList& arguments);
    // Every argument quoted, the relaunch marker (in any case) dropped and appended once, unquoted.
    static QString BuildRelaunchArgumentString(const QStringList& arguments);
    // One argument in double quotes, read back unchanged by the usual command-line parser: quotes
    // are escaped, and backslashes before a quote or the closing quote are doubled.
    static QString QuoteCommandLineArgument(const QString& text);

private:
    IUserSessionServices& m_services;
    PrintServiceLogger& m_logger;
};

} // namespace qzo
