/*
 * Decides whether the print service may go on in its present account. For the system account it
 * takes the console user's token, builds an environment and a command line, and starts a copy of
 * the executable with the relaunch marker added. For other accounts the caller asks
 * IsCurrentUserAllowed separately. All system access goes through the session services, whose
 * tokens, environment blocks and process handles are released here after use. Failures in starting
 * the copy are logged and reported through return values and the exit code.
 */
#include "print/ActiveUserProcessLauncher.h"

#include "print/PrintServiceLogger.h"
#include "print/PrintWatcherOptions.h"

#include <QFileInfo>

#include <exception>

namespace qzo {

ActiveUserProcessLauncher::ActiveUserProcessLauncher(IUserSessionServices& services, PrintServiceLogger& logger)
    : m_services(services)
    , m_logger(logger)
{
}

bool ActiveUserProcessLauncher::TryRelaunchIfRunningAsSystem(const QStringList& arguments,
                                                             const PrintWatcherOptions& options, int& exitCode)
{
    exitCode = 0;
    if (!IsRunningAsLocalSystem()) {
        return false;
    }
    // Failure is assumed from here on, so each early return below ends the process with 1; only a
    // started copy sets it back to 0.
    exitCode = 1;
    // Ends a chain of relaunches: a copy that still finds itself in the system account gives up
    // instead of starting another.
    if (options.SystemRelaunchAttempted) {
        m_logger.Write(QStringLiteral("Print service refused to run as LocalSystem after a user-token relaunch had "
                                      "already been attempted."));
        return true;
    }
    const QString executable = m_services.CurrentExecutablePath();
    if (executable.trimmed().isEmpty()) {
        m_logger.Write(QStringLiteral("Print service refused to run as LocalSystem because the current executable "
                                      "path could not be resolved."));
        return true;
    }
    IUserSessionServices::Handle token = 0;
    // On success the token belongs to this method, which closes it below whether or not the copy
    // could be started.
    if (!TryGetTargetUserToken(options.ExpectedUserSid, token)) {
        m_logger.Write(QStringLiteral("Print service refused to run as LocalSystem because no matching active user "
                                      "token was available."));
        return true;
    }
    if (TryCreateProcessAsUser(token, executable, arguments)) {
        m_logger.Write(QStringLiteral("Relaunched print service in the active user session."));
        exitCode = 0;
    }
    m_services.CloseHandle(token);
    return true;
}

bool ActiveUserProcessLauncher::IsCurrentUserAllowed(const PrintWatcherOptions& options)
{
    if (options.ExpectedUserSid.trimmed().isEmpty()) {
        return true;
    }
    // An identity that cannot be read gives an empty SID here, which does not match a set expected
    // SID, so the service is then refused.
    const QString sid = GetCurrentUserSidString();
    if (sid.compare(options.ExpectedUserSid, Qt::CaseInsensitive) == 0) {
        return true;
    }
    m_logger.Write(QStringLiteral("Print service exited because current user SID ") + sid
                   + QStringLiteral(" does not match expected SID ") + options.ExpectedUserSid + QStringLiteral("."));
    return false;
}

bool ActiveUserProcessLauncher::IsRunningAsLocalSystem()
{
    // An unreadable identity compares as an empty string and therefore counts as not being the
    // system account.
    return GetCurrentUserSidString().compare(LocalSystemSid, Qt::CaseInsensitive) == 0;
}

QString ActiveUserProcessLauncher::GetCurrentUserSidString()
{
    try {
        return m_services.CurrentIdentity().UserSid.toUpper();
    } catch (...) {
        return {};
    }
}

QString ActiveUserProcessLauncher::GetCurrentIdentityDescription()
{
    try {
        const IUserSessionServices::Identity identity = m_services.CurrentIdentity();
        return identity.AccountName + QStringLiteral(" SID=") + identity.UserSid.toUpper();
    } catch (const std::exception& error) {
        // Only standard exceptions become text here; others pass on to the caller, unlike in
        // GetCurrentUserSidString, which catches everything.
        return QStringLiteral("unknown identity: ") + QString::fromLocal8Bit(error.what());
    }
}

bool ActiveUserProcessLauncher::TryGetTargetUserToken(const QString& expectedSid, IUserSessionServices::Handle& token)
{
    token = 0;
    // A blank expected SID accepts the first session that yields a token, without asking whose it
    // is.
    const bool anyUser = expectedSid.trimmed().isEmpty();
    for (const std::uint32_t sessionId : GetCandidateSessionIds()) {
        if (sessionId == IUserSessionServices::NoConsoleSession) {
            continue;
        }
        const IUserSessionServices::Handle candidate = m_services.QueryUserToken(sessionId);
        if (candidate == 0) {
            continue;
        }
        // The first match ends the search, and its token passes to the caller, who must close it.
        // Tokens of other users are closed before the next session is tried.
        if (anyUser || m_services.TokenUserSid(candidate).compare(expectedSid, Qt::CaseInsensitive) == 0) {
            token = candidate;
            return true;
        }
        m_services.CloseHandle(candidate);
    }
    if (!anyUser) {
        m_logger.Write(QStringLiteral("No active session matched expected user SID ") + expectedSid + QStringLiteral("."));
    }
    return false;
}

// The console session is the only candidate. Without one the list is empty, and
// TryGetTargetUserToken finds nothing.
std::vector<std::uint32_t> ActiveUserProcessLauncher::GetCandidateSessionIds()
{
    std::vector<std::uint32_t> ids;
    const std::uint32_t console = m_services.ActiveConsoleSessionId();
    if (console != IUserSessionServices::NoConsoleSession) {
        ids.push_back(console);
    }
    return ids;
}

bool ActiveUserProcessLauncher::TryCreateProcessAsUser(IUserSessionServices::Handle token, const QString& executablePath,
                                                       const QStringList& arguments)
{
    // The block is built from the token, so the copy gets the target user's variables and not
    // those of the system account. From here on it must be destroyed on every way out.
    const IUserSessionServices::Handle environment = m_services.CreateEnvironmentBlock(token);
    if (environment == 0) {
        m_logger.Write(QStringLiteral("CreateEnvironmentBlock failed. ") + SystemErrorLabel
                       + QString::number(m_services.LastError()));
        return false;
    }
    IUserSessionServices::ProcessLaunch launch;
    launch.Token = token;
    launch.ApplicationName = executablePath;
    // The launch carries the arguments in two forms: one quoted command line that starts with the
    // program, and a plain list without it. Both are built from the same entries, so they agree.
    launch.CommandLine = QuoteCommandLineArgument(executablePath);
    const QString argumentText = BuildRelaunchArgumentString(arguments);
    if (!argumentText.trimmed().isEmpty()) {
        launch.CommandLine += QLatin1Char(' ') + argumentText;
    }
    launch.Arguments = BuildRelaunchArguments(arguments);
    launch.Environment = environment;
    launch.WorkingDirectory = QFileInfo(executablePath).absolutePath();
    launch.Desktop = InteractiveDesktop;
    launch.CreationFlags = CreateUnicodeEnvironment;

    IUserSessionServices::StartedProcess started;
    const bool created = m_services.CreateProcessAsUser(launch, started);
    if (!created) {
        // The error number is read before the handles are closed below, as those calls could
        // replace it.
        m_logger.Write(QStringLiteral("CreateProcessAsUser failed. ") + SystemErrorLabel
                       + QString::number(m_services.LastError()));
    }
    // Nobody waits for the copy, so its handles are closed at once. This is done after a failed
    // start too, for whichever handle is not zero.
    if (started.Process != 0) {
        m_services.CloseHandle(started.Process);
    }
    if (started.Thread != 0) {
        m_services.CloseHandle(started.Thread);
    }
    m_services.DestroyEnvironmentBlock(environment);
    return created;
}

QStringList ActiveUserProcessLauncher::BuildRelaunchArguments(const QStringList& arguments)
{
    QStringList entries;
    for (const QString& argument : arguments) {
        // With M as the marker, the arguments a, M, b become a, b, M, so repeated relaunches do
        // not pile up markers.
        if (argument.compare(PrintWatcherOptions::SystemRelaunchMarker, Qt::CaseInsensitive) != 0) {
            entries.push_back(argument);
        }
    }
    entries.push_back(PrintWatcherOptions::SystemRelaunchMarker);
    return entries;
}

QString ActiveUserProcessLauncher::BuildRelaunchArgumentString(const QStringList& arguments)
{
    QStringList entries = BuildRelaunchArguments(arguments);
    // The bound leaves out the last entry: of three entries, 0 and 1 are quoted.
    for (qsizetype i = 0; i + 1 < entries.size(); ++i) {
        entries[i] = QuoteCommandLineArgument(entries[i]);
    }
    return entries.join(QLatin1Char(' '));  // the marker, last, stays unquoted
}

QString ActiveUserProcessLauncher::QuoteCommandLineArgument(const QString& text)
{
    QString quoted(QLatin1Char('"'));
    qsizetype backslashes = 0;
    for (const QChar character : text) {
        if (character == u'\\') {
            ++backslashes;
            continue;
        }
        if (character == u'"') {
            // Backslashes before a quote escape each other; the quote itself gets one more.
            quoted += QString(backslashes * 2 + 1, QLatin1Char('\\'));
        } else {
            quoted += QString(backslashes, QLatin1Char('\\'));
        }
        backslashes = 0;
        quoted += character;
    }
    quoted += QString(backslashes * 2, QLatin1Char('\\'));  // before the closing quote
    quoted += QLatin1Char('"');
    return quoted;
}

} // namespace qzo
