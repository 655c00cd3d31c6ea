#include "print/ActiveUserProcessLauncher.h"

#include "FakeUserSessionServices.h"
#include "LogFile.h"
#include "platform/LinuxUserSessionServices.h"
#include "print/PrintServiceLogger.h"
#include "print/PrintWatcherOptions.h"

#include "support/QtPrinters.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <ostream>

using namespace qzo;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class ActiveUserProcessLauncherTest : public ::testing::Test
{
protected:
    QStringList Log() const { return LogMessages(m_logger.LogFilePath()); }

    void RunAsSystem() { m_services.identity = {QStringLiteral("root"), QStringLiteral("s-1-5-18")}; }
    void RunAsSystemWithAliceAtTheConsole()
    {
        RunAsSystem();
        m_services.consoleSession = 2;
        m_services.sessionUsers[2] = QStringLiteral("S-1-22-1-1000");
    }

    QTemporaryDir m_folder;
    PrintServiceLogger m_logger{m_folder.filePath("log.txt")};
    FakeUserSessionServices m_services;
    ActiveUserProcessLauncher m_launcher{m_services, m_logger};
    PrintWatcherOptions m_options;
    int m_exitCode = -1;
};

} // namespace

TEST_F(ActiveUserProcessLauncherTest, AnOrdinaryUserWithoutExpectationPassesBothChecksSilently)
{
    EXPECT_FALSE(m_launcher.TryRelaunchIfRunningAsSystem({"--service"}, m_options, m_exitCode));
    EXPECT_EQ(m_exitCode, 0);
    EXPECT_TRUE(m_launcher.IsCurrentUserAllowed(m_options));
    EXPECT_THAT(Log(), IsEmpty());
    EXPECT_THAT(m_services.queriedSessions, IsEmpty());
}

TEST_F(ActiveUserProcessLauncherTest, ExpectedUserIsComparedIgnoringCase)
{
    m_services.identity.UserSid = QStringLiteral("s-1-22-1-1000");
    m_options.ExpectedUserSid = QStringLiteral("S-1-22-1-1000");
    EXPECT_TRUE(m_launcher.IsCurrentUserAllowed(m_options));

    m_options.ExpectedUserSid = QStringLiteral("s-1-22-1-1001");
    EXPECT_FALSE(m_launcher.IsCurrentUserAllowed(m_options));
    EXPECT_THAT(Log(), ElementsAre("Print service exited because current user SID S-1-22-1-1000 does not match "
                                   "expected SID s-1-22-1-1001."));
}

TEST_F(ActiveUserProcessLauncherTest, AnUnreadableIdentityIsNeitherTheSystemNorTheExpectedUser)
{
    m_services.identityFails = true;
    EXPECT_FALSE(m_launcher.IsRunningAsLocalSystem());
    m_options.ExpectedUserSid = QStringLiteral("S-1-22-1-1000");
    EXPECT_FALSE(m_launcher.IsCurrentUserAllowed(m_options));
    EXPECT_EQ(m_launcher.GetCurrentIdentityDescription(), QStringLiteral("unknown identity: identity unavailable"));
}

TEST_F(ActiveUserProcessLauncherTest, ASecondSystemStartRefusesWithoutStartingAnything)
{
    RunAsSystemWithAliceAtTheConsole();
    m_options.SystemRelaunchAttempted = true;
    EXPECT_TRUE(m_launcher.TryRelaunchIfRunningAsSystem({"--service", "--system-relaunch-attempted"}, m_options, m_exitCode));
    EXPECT_EQ(m_exitCode, 1);
    EXPECT_THAT(m_services.launches, IsEmpty());
    EXPECT_THAT(Log(), ElementsAre("Print service refused to run as LocalSystem after a user-token relaunch had already "
                                   "been attempted."));
}

TEST_F(ActiveUserProcessLauncherTest, WithoutAnExecutablePathTheSystemStartRefuses)
{
    RunAsSystem();
    m_services.executable = QStringLiteral("  ");
    EXPECT_TRUE(m_launcher.TryRelaunchIfRunningAsSystem({"--service"}, m_options, m_exitCode));
    EXPECT_EQ(m_exitCode, 1);
    EXPECT_THAT(Log(), ElementsAre("Print service refused to run as LocalSystem because the current executable path "
                                   "could not be resolved."));
}

TEST_F(ActiveUserProcessLauncherTest, WithoutAConsoleUserTheSystemStartRefuses)
{
    RunAsSystem();
    EXPECT_TRUE(m_launcher.TryRelaunchIfRunningAsSystem({"--service"}, m_options, m_exitCode));
    EXPECT_EQ(m_exitCode, 1);
    EXPECT_THAT(m_services.queriedSessions, IsEmpty());  // no console session: nothing to ask
    EXPECT_THAT(Log(), ElementsAre("Print service refused to run as LocalSystem because no matching active user token "
                                   "was available."));
}

TEST_F(ActiveUserProcessLauncherTest, AConsoleUserOtherThanTheExpectedOneIsNotUsed)
{
    RunAsSystemWithAliceAtTheConsole();
    m_options.ExpectedUserSid = QStringLiteral("S-1-22-1-2000");
    EXPECT_TRUE(m_launcher.TryRelaunchIfRunningAsSystem({"--service"}, m_options, m_exitCode));
    EXPECT_EQ(m_exitCode, 1);
    EXPECT_THAT(m_services.launches, IsEmpty());
    EXPECT_THAT(m_services.open, IsEmpty());  // the token was closed
    EXPECT_THAT(Log(), ElementsAre("No active session matched expected user SID S-1-22-1-2000.",
                                   "Print service refused to run as LocalSystem because no matching active user token "
                                   "was available."));
}

TEST_F(ActiveUserProcessLauncherTest, RelaunchStartsTheCopyAsTheConsoleUserAndClosesEverything)
{
    RunAsSystemWithAliceAtTheConsole();
    m_options.ExpectedUserSid = QStringLiteral("s-1-22-1-1000");
    EXPECT_TRUE(m_launcher.TryRelaunchIfRunningAsSystem({"--service", "--data-dir", "/srv/print dir"}, m_options,
                                                        m_exitCode));
    EXPECT_EQ(m_exitCode, 0);
    ASSERT_EQ(m_services.launches.size(), 1u);
    const IUserSessionServices::ProcessLaunch& launch = m_services.launches.front();
    EXPECT_EQ(launch.ApplicationName, QStringLiteral("/opt/qzo/qzolexora"));
    EXPECT_EQ(launch.CommandLine,
              QStringLiteral(R"("/opt/qzo/qzolexora" "--service" "--data-dir" "/srv/print dir" --system-relaunch-attempted)"));
    EXPECT_EQ(launch.WorkingDirectory, QStringLiteral("/opt/qzo"));
    EXPECT_EQ(launch.Desktop, QStringLiteral("winsta0\\default"));
    EXPECT_EQ(launch.CreationFlags, 0x400u);
    EXPECT_EQ(launch.Environment, m_services.environment);
    EXPECT_THAT(m_services.open, IsEmpty());  // token, process, thread and environment all released
    EXPECT_THAT(Log(), ElementsAre("Relaunched print service in the active user session."));
}

TEST_F(ActiveUserProcessLauncherTest, FailuresToCreateTheEnvironmentOrTheProcessQuoteTheSystemError)
{
    RunAsSystemWithAliceAtTheConsole();
    m_services.environmentFails = true;
    EXPECT_TRUE(m_launcher.TryRelaunchIfRunningAsSystem({"--service"}, m_options, m_exitCode));
    EXPECT_EQ(m_exitCode, 1);
    EXPECT_THAT(m_services.launches, IsEmpty());

    m_services.environmentFails = false;
    m_services.processFails = true;
    EXPECT_TRUE(m_launcher.TryRelaunchIfRunningAsSystem({"--service"}, m_options, m_exitCode));
    EXPECT_EQ(m_exitCode, 1);
    EXPECT_THAT(m_services.open, IsEmpty());
    EXPECT_THAT(Log(), ElementsAre("CreateEnvironmentBlock failed. Win32Error=5", "CreateProcessAsUser failed. Win32Error=2"));
}

TEST(RelaunchArgumentsTest, EveryArgumentIsQuotedAndTheMarkerAppendedOnceUnquoted)
{
    EXPECT_EQ(ActiveUserProcessLauncher::BuildRelaunchArgumentString({}), QStringLiteral("--system-relaunch-attempted"));
    EXPECT_EQ(ActiveUserProcessLauncher::BuildRelaunchArgumentString(
                  {"--service", "--SYSTEM-Relaunch-Attempted", "", "say \"hi\"", "--system-relaunch-attempted"}),
              QStringLiteral(R"("--service" "" "say \"hi\"" --system-relaunch-attempted)"));
}

namespace {

struct QuoteCase
{
    const char* name;
    QString text;
    QString quoted;
};

// Cases print by their name, never as a dump of their bytes.
void PrintTo(const QuoteCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuoteCommandLineArgumentTest : public ::testing::TestWithParam<QuoteCase>
{
};

} // namespace

TEST_P(QuoteCommandLineArgumentTest, QuotesSoThatTheParserReadsTheTextBack)
{
    EXPECT_EQ(ActiveUserProcessLauncher::QuoteCommandLineArgument(GetParam().text), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteCommandLineArgumentTest,
    ::testing::Values(QuoteCase{"Empty", "", R"("")"},
                      QuoteCase{"Plain", "--service", R"("--service")"},
                      QuoteCase{"Blank", "a b", R"("a b")"},
                      QuoteCase{"Quote", R"(say "hi")", R"("say \"hi\"")"},
                      QuoteCase{"InnerBackslashesStay", R"(C:\Print\Jobs)", R"("C:\Print\Jobs")"},
                      QuoteCase{"TrailingBackslashIsDoubled", R"(C:\Print\)", R"("C:\Print\\")"},
                      QuoteCase{"BackslashBeforeQuote", R"(a\"b)", R"("a\\\"b")"}),
    [](const ::testing::TestParamInfo<QuoteCase>& info) { return std::string(info.param.name); });

TEST(LinuxUserSessionServicesTest, RootIsTheSystemAccountAndOtherUsersGetUnixIdentifiers)
{
    EXPECT_EQ(LinuxUserSessionServices::SidForUserId(0), QStringLiteral("S-1-5-18"));
    EXPECT_EQ(LinuxUserSessionServices::SidForUserId(1000), QStringLiteral("S-1-22-1-1000"));
    LinuxUserSessionServices services;
    EXPECT_EQ(services.CurrentIdentity().UserSid, LinuxUserSessionServices::SidForUserId(::geteuid()));
    EXPECT_EQ(services.ActiveConsoleSessionId(), IUserSessionServices::NoConsoleSession);
}

TEST(LinuxUserSessionServicesTest, AStartAsRootRefusesWithExitCodeOne)
{
    QTemporaryDir folder;
    PrintServiceLogger logger(folder.filePath("log.txt"));
    LinuxUserSessionServices services;
    ActiveUserProcessLauncher launcher(services, logger);
    int exitCode = -1;
    const bool mustEnd = launcher.TryRelaunchIfRunningAsSystem({"--service"}, PrintWatcherOptions(), exitCode);
    EXPECT_EQ(mustEnd, ::geteuid() == 0);
    EXPECT_EQ(exitCode, ::geteuid() == 0 ? 1 : 0);
}
