/*
 * Checks how a print service started under the system account starts itself again as the user at
 * the console, or refuses to run. The first tests script the machine in memory and compare the
 * launcher's return value, where true tells the caller to end, with the exit code and the logged
 * messages. A second group covers how arguments are quoted for the new command line. The last
 * tests use the real Linux services: a scripted logind names the seat's user, and a helper program
 * reports which identity, folder, arguments and environment it really received.
 */
#include "print/ActiveUserProcessLauncher.h"

#include "FakeUserSessionServices.h"
#include "LogFile.h"
#include "platform/FakeLogindBus.h"
#include "platform/IdentityReport.h"
#include "platform/LinuxUserSessionServices.h"
#include "print/PrintServiceLogger.h"
#include "print/PrintWatcherOptions.h"

#include "support/QtPrinters.h"

#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qzo;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// The launcher works on the fixture's own services object, so a test can change the scripted
// machine after construction and the next call sees it. The services and the logger are therefore
// declared before the launcher.
class ActiveUserProcessLauncherTest : public ::testing::Test
{
protected:
    QStringList Log() const { return LogMessages(m_logger.LogFilePath()); }

    // The SID is in lower case on purpose: tests built on this also show that the system account
    // is recognised whatever the case.
    void RunAsSystem() { m_services.identity = {QStringLiteral("root"), QStringLiteral("s-1-5-18")}; }
    void RunAsSystemWithAliceAtTheConsole()
    {
        RunAsSystem();
        // The session number is arbitrary, but it has to be the key used in sessionUsers below,
        // otherwise the token query fails and the launcher finds no user.
        m_services.consoleSession = 2;
        m_services.sessionUsers[2] = QStringLiteral("S-1-22-1-1000");
    }

    QTemporaryDir m_folder;
    PrintServiceLogger m_logger{m_folder.filePath("log.txt")};
    FakeUserSessionServices m_services;
    ActiveUserProcessLauncher m_launcher{m_services, m_logger};
    PrintWatcherOptions m_options;
    // Starts at a value that no test expects, so an expected 0 or 1 proves that the launcher wrote
    // it.
    int m_exitCode = -1;
};

} // namespace

TEST_F(ActiveUserProcessLauncherTest, AnOrdinaryUserWithoutExpectationPassesBothChecksSilently)
{
    // False means that the caller carries on in this process; the exit code is still set, to 0.
    EXPECT_FALSE(m_launcher.TryRelaunchIfRunningAsSystem({"--service"}, m_options, m_exitCode));
    EXPECT_EQ(m_exitCode, 0);
    EXPECT_TRUE(m_launcher.IsCurrentUserAllowed(m_options));
    EXPECT_THAT(Log(), IsEmpty());
    // The console is of interest to a system start only, so no token may be requested for an
    // ordinary user.
    EXPECT_THAT(m_services.queriedSessions, IsEmpty());
}

TEST_F(ActiveUserProcessLauncherTest, ExpectedUserIsComparedIgnoringCase)
{
    m_services.identity.UserSid = QStringLiteral("s-1-22-1-1000");
    m_options.ExpectedUserSid = QStringLiteral("S-1-22-1-1000");
    EXPECT_TRUE(m_launcher.IsCurrentUserAllowed(m_options));

    m_options.ExpectedUserSid = QStringLiteral("s-1-22-1-1001");
    EXPECT_FALSE(m_launcher.IsCurrentUserAllowed(m_options));
    // The current SID was given in lower case and is logged in upper case, while the expected SID
    // appears exactly as it was passed in.
    EXPECT_THAT(Log(), ElementsAre("Print service exited because current user SID S-1-22-1-1000 does not match "
                                   "expected SID s-1-22-1-1001."));
}

TEST_F(ActiveUserProcessLauncherTest, AnUnreadableIdentityIsNeitherTheSystemNorTheExpectedUser)
{
    // The fake now throws from CurrentIdentity. The launcher has to catch that in all three calls:
    // it answers no to both questions and puts the exception's text into the description.
    m_services.identityFails = true;
    EXPECT_FALSE(m_launcher.IsRunningAsLocalSystem());
    m_options.ExpectedUserSid = QStringLiteral("S-1-22-1-1000");
    EXPECT_FALSE(m_launcher.IsCurrentUserAllowed(m_options));
    EXPECT_EQ(m_launcher.GetCurrentIdentityDescription(), QStringLiteral("unknown identity: identity unavailable"));
}

TEST_F(ActiveUserProcessLauncherTest, ASecondSystemStartRefusesWithoutStartingAnything)
{
    RunAsSystemWithAliceAtTheConsole();
    // This option is what ends the chain: a copy that finds itself under the system account again
    // must stop here, or each copy would start another one. A user is at the console, so only the
    // option can be the cause of the refusal.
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
    // A path of blanks counts as no path. No console user is set either, yet the log names the
    // path, so the path is checked before a token is sought.
    m_services.executable = QStringLiteral("  ");
    EXPECT_TRUE(m_launcher.TryRelaunchIfRunningAsSystem({"--service"}, m_options, m_exitCode));
    EXPECT_EQ(m_exitCode, 1);
    EXPECT_THAT(Log(), ElementsAre("Print service refused to run as LocalSystem because the current executable path "
                                   "could not be resolved."));
}

TEST_F(ActiveUserProcessLauncherTest, WithoutAConsoleUserTheSystemStartRefuses)
{
    RunAsSystem();
    // True together with exit code 1 is how a refusal looks: the caller must end although no copy
    // was started.
    EXPECT_TRUE(m_launcher.TryRelaunchIfRunningAsSystem({"--service"}, m_options, m_exitCode));
    EXPECT_EQ(m_exitCode, 1);
    EXPECT_THAT(m_services.queriedSessions, IsEmpty());  // no console session: nothing to ask
    EXPECT_THAT(Log(), ElementsAre("Print service refused to run as LocalSystem because no matching active user token "
                                   "was available."));
}

TEST_F(ActiveUserProcessLauncherTest, AConsoleUserOtherThanTheExpectedOneIsNotUsed)
{
    RunAsSystemWithAliceAtTheConsole();
    // The token belongs to the user ending in 1000 and the expectation ends in 2000. The token has
    // to be opened to learn its SID, so it must also be closed on this path.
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
    // Lower case here against upper case in the token: this comparison ignores case too.
    m_options.ExpectedUserSid = QStringLiteral("s-1-22-1-1000");
    EXPECT_TRUE(m_launcher.TryRelaunchIfRunningAsSystem({"--service", "--data-dir", "/srv/print dir"}, m_options,
                                                        m_exitCode));
    EXPECT_EQ(m_exitCode, 0);
    ASSERT_EQ(m_services.launches.size(), 1u);
    const IUserSessionServices::ProcessLaunch& launch = m_services.launches.front();
    EXPECT_EQ(launch.ApplicationName, QStringLiteral("/opt/qzo/qzolexora"));
    // The single string quotes each argument, which keeps the blank in the folder name together,
    // and ends with the bare marker. The list checked next holds the same arguments without
    // quotes.
    EXPECT_EQ(launch.CommandLine,
              QStringLiteral(R"("/opt/qzo/qzolexora" "--service" "--data-dir" "/srv/print dir" --system-relaunch-attempted)"));
    EXPECT_THAT(launch.Arguments,
                ElementsAre("--service", "--data-dir", "/srv/print dir", "--system-relaunch-attempted"));
    // Derived from the executable: /opt/qzo/qzolexora without its last part.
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
    // The block is needed before a process can be created, so a failure here must leave launches
    // empty.
    m_services.environmentFails = true;
    EXPECT_TRUE(m_launcher.TryRelaunchIfRunningAsSystem({"--service"}, m_options, m_exitCode));
    EXPECT_EQ(m_exitCode, 1);
    EXPECT_THAT(m_services.launches, IsEmpty());

    // The second attempt passes the environment step and fails one step later. By then both a
    // token and a block are open, and the check on open covers what the two attempts left behind.
    m_services.environmentFails = false;
    m_services.processFails = true;
    EXPECT_TRUE(m_launcher.TryRelaunchIfRunningAsSystem({"--service"}, m_options, m_exitCode));
    EXPECT_EQ(m_exitCode, 1);
    EXPECT_THAT(m_services.open, IsEmpty());
    // The numbers are those the fake leaves in lastError for each failure, which shows that the
    // launcher reads them through LastError.
    EXPECT_THAT(Log(), ElementsAre("CreateEnvironmentBlock failed. errno=5", "CreateProcessAsUser failed. errno=2"));
}

TEST(RelaunchArgumentsTest, EveryArgumentIsQuotedAndTheMarkerAppendedOnceUnquoted)
{
    // Without arguments the marker stands alone, with no blank in front of it.
    EXPECT_EQ(ActiveUserProcessLauncher::BuildRelaunchArgumentString({}), QStringLiteral("--system-relaunch-attempted"));
    // Both spellings of the marker are dropped from the input and one is added at the end, so
    // repeated relaunches can't pile it up. The empty argument stays as a pair of quotes; without
    // them it would vanish and shift those behind it.
    EXPECT_EQ(ActiveUserProcessLauncher::BuildRelaunchArgumentString(
                  {"--service", "--SYSTEM-Relaunch-Attempted", "", "say \"hi\"", "--system-relaunch-attempted"}),
              QStringLiteral(R"("--service" "" "say \"hi\"" --system-relaunch-attempted)"));
}

namespace {

struct QuoteCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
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

namespace {

// The machine's own services, but the program to start again is the identity report helper.
class HelperSessionServices final : public IUserSessionServices
{
public:
    // Keeps only a reference to the real services, which must outlive this object.
    HelperSessionServices(LinuxUserSessionServices& services, QString executable)
        : m_services(services)
        , m_executable(std::move(executable))
    {
    }
    Identity CurrentIdentity() override { return m_services.CurrentIdentity(); }
    // The one answer that is not passed on: the test program itself must not be started again, so
    // the launcher is given the path chosen by the test.
    QString CurrentExecutablePath() override { return m_executable; }
    std::uint32_t ActiveConsoleSessionId() override { return m_services.ActiveConsoleSessionId(); }
    Handle QueryUserToken(std::uint32_t sessionId) override { return m_services.QueryUserToken(sessionId); }
    QString TokenUserSid(Handle token) override { return m_services.TokenUserSid(token); }
    Handle CreateEnvironmentBlock(Handle token) override { return m_services.CreateEnvironmentBlock(token); }
    void DestroyEnvironmentBlock(Handle environment) override { m_services.DestroyEnvironmentBlock(environment); }
    bool CreateProcessAsUser(const ProcessLaunch& launch, StartedProcess& started) override
    {
        return m_services.CreateProcessAsUser(launch, started);
    }
    void CloseHandle(Handle handle) override { m_services.CloseHandle(handle); }
    // Has to come from the same object that tried to start the program, or the logged error number
    // would not belong to the failure.
    std::uint32_t LastError() const override { return m_services.LastError(); }

private:
    LinuxUserSessionServices& m_services;
    QString m_executable;
};

// A root start on a machine whose seat0 shows the session of user nobody (65534), told by a
// scripted logind on a private bus. Starting a program as another user takes root; elsewhere these
// tests are skipped.
class LinuxRelaunchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the tests need no check of
        // their own.
        if (::geteuid() != 0) {
            GTEST_SKIP() << "starting a program as another user needs root";
        }
        ASSERT_THAT(m_bus.Error().toStdString(), IsEmpty());
        ASSERT_TRUE(m_bus.ServeLogind());
        // The seat names session 5, and the session added next carries that Id. Its type and
        // display are expected again in the environment of the started copy.
        m_bus.AddSeat(QStringLiteral("seat0"), QStringLiteral("5"));
        m_bus.AddSession({.Id = "5", .UserId = 65534, .Name = "nobody", .Type = "x11", .Display = ":5"});
    }

    bool Relaunch(const QString& executable, const QStringList& arguments)
    {
        HelperSessionServices services(m_services, executable);
        ActiveUserProcessLauncher launcher(services, m_logger);
        PrintWatcherOptions options;
        // The SID ends in the user id of the seat's session, 65534, so the relaunch passes the
        // check on the expected user.
        options.ExpectedUserSid = QStringLiteral("s-1-22-1-65534");
        return launcher.TryRelaunchIfRunningAsSystem(arguments, options, m_exitCode);
    }

    QStringList Log() const { return LogMessages(m_logger.LogFilePath()); }

    FakeLogindBus m_bus;
    QTemporaryDir m_runtime;
    // Built from the bus and the runtime folder, so both are declared above. The folder's path
    // returns as the start of XDG_RUNTIME_DIR.
    LinuxUserSessionServices m_services{m_bus.Client(),
                                        UserEnvironmentBuilder(m_runtime.path(), QStringLiteral("/proc"))};
    IdentityReportFolder m_folder;
    QTemporaryDir m_logFolder;
    PrintServiceLogger m_logger{m_logFolder.filePath("log.txt")};
    int m_exitCode = -1;
};

} // namespace

TEST_F(LinuxRelaunchTest, TheCopyRunsAsTheSeatUserInItsSessionWithNothingOfRoot)
{
    // Set around the start only. The exact environment list below would fail if the copy inherited
    // it, and it is removed before any check so that later tests don't see it.
    qputenv("QZO_PARENT_ONLY", "leaks");
    const bool mustEnd =
        Relaunch(m_folder.Executable(), {m_folder.ReportPath(), "--service", "--SYSTEM-relaunch-attempted"});
    qunsetenv("QZO_PARENT_ONLY");
    EXPECT_TRUE(mustEnd);
    EXPECT_EQ(m_exitCode, 0);
    EXPECT_THAT(Log(), ElementsAre("Relaunched print service in the active user session."));

    IdentityReport report;
    // The launcher returns without waiting for the copy to finish, so the report is polled for up
    // to 30 seconds. Each poll replaces the report, and a partly written one does not count
    // because Complete is still false.
    EXPECT_TRUE(QTest::qWaitFor([&] { return (report = IdentityReport::Read(m_folder.ReportPath())).Complete; }, 30000));
    // With 0 or a negative id, waitpid would wait for other children than this one, hence the
    // check first. The wait then collects the ended copy so that no zombie stays behind.
    ASSERT_GT(report.ProcessId, 0);
    ::waitpid(report.ProcessId, nullptr, 0);

    // Group, name, home and shell of this account differ between distributions, so the expected
    // values come from the account database.
    const passwd* nobody = ::getpwuid(65534);
    ASSERT_NE(nobody, nullptr);
    EXPECT_EQ(report.UserId, 65534u);
    EXPECT_EQ(report.EffectiveUserId, 65534u);
    EXPECT_EQ(report.GroupId, nobody->pw_gid);
    EXPECT_EQ(report.EffectiveGroupId, nobody->pw_gid);
    // Changing the user and group ids alone would leave root's supplementary groups in place, so
    // the list is checked as well.
    EXPECT_THAT(report.Groups, Not(Contains(0u)));
    EXPECT_THAT(report.Groups, Contains(nobody->pw_gid));
    EXPECT_EQ(report.WorkingDirectory, m_folder.Path());  // the program's folder
    // The mixed-case marker was replaced by the one in lower case, at the end. The report path,
    // passed as the first argument, is not among the reported ones.
    EXPECT_THAT(report.Arguments, ElementsAre("--service", "--system-relaunch-attempted"));
    const QString name = QString::fromLocal8Bit(nobody->pw_name);
    // ElementsAre accepts neither an extra entry nor another order, so this also proves that
    // nothing of the parent's environment came along.
    EXPECT_THAT(report.Environment,
                ElementsAre("HOME=" + QString::fromLocal8Bit(nobody->pw_dir), "USER=" + name, "LOGNAME=" + name,
                            "SHELL=" + QString::fromLocal8Bit(nobody->pw_shell), "PATH=/usr/local/bin:/usr/bin:/bin",
                            "XDG_RUNTIME_DIR=" + m_runtime.path() + "/65534", "DISPLAY=:5", "XDG_SESSION_ID=5",
                            "XDG_SEAT=seat0", "XDG_SESSION_TYPE=x11"));
}

TEST_F(LinuxRelaunchTest, AProgramThatCannotStartQuotesTheSystemErrorNumber)
{
    // The folder exists and the program does not, so it is the start itself that fails. The caller
    // must still end, now with exit code 1.
    EXPECT_TRUE(Relaunch(m_folder.Path() + "/missing", {"--service"}));
    EXPECT_EQ(m_exitCode, 1);
    EXPECT_THAT(Log(), ElementsAre(QStringLiteral("CreateProcessAsUser failed. errno=%1").arg(ENOENT)));
}

TEST(LinuxUserSessionServicesTest, OutsideAnySessionARootStartRefusesWithExitCodeOne)
{
    QTemporaryDir folder;
    PrintServiceLogger logger(folder.filePath("log.txt"));
    // Nothing listens at this address, so there is no logind to name a console user, whatever the
    // machine really runs.
    LinuxUserSessionServices services(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                    QStringLiteral("no-system-bus")),
                                      UserEnvironmentBuilder());
    EXPECT_EQ(services.CurrentIdentity().UserSid, LinuxUserSessionServices::SidForUserId(::geteuid()));
    ActiveUserProcessLauncher launcher(services, logger);
    int exitCode = -1;
    const bool mustEnd = launcher.TryRelaunchIfRunningAsSystem({"--service"}, PrintWatcherOptions(), exitCode);
    // The test runs under any account. Root counts as the system account and is refused with 1;
    // another user gets false and 0 and may go on.
    EXPECT_EQ(mustEnd, ::geteuid() == 0);
    EXPECT_EQ(exitCode, ::geteuid() == 0 ? 1 : 0);
    if (::geteuid() == 0) {
        EXPECT_THAT(LogMessages(logger.LogFilePath()),
                    ElementsAre("Print service refused to run as LocalSystem because no matching active user token "
                                "was available."));
    }
    // Qt keeps a named connection until it is removed by name, so the name has to match the one
    // used to connect.
    QDBusConnection::disconnectFromBus(QStringLiteral("no-system-bus"));
}
