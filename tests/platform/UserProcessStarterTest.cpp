/*
 * Starts a real helper program as another user and checks from its own report that it got the ids,
 * groups, arguments, environment and descriptors of the request and nothing more. NobodyRequest
 * builds a request that works; the failure tests spoil one part of it and expect the matching step
 * and errno. The helper and its report live in an IdentityReportFolder, which the other user can
 * enter.
 */
#include "platform/UserProcessStarter.h"

#include "IdentityReport.h"

#include "support/QtPrinters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <ostream>
#include <sys/wait.h>
#include <unistd.h>

using namespace qzo;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

// Starting a program as another user takes root; elsewhere these tests are skipped.
class UserProcessStarterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Changing to another user's ids needs the right to do so. Skipping in SetUp also keeps
        // the test body from running, so the tests count as skipped, not failed.
        if (::geteuid() != 0) {
            GTEST_SKIP() << "starting a program as another user needs root";
        }
    }

    UserProcessStarter::Request NobodyRequest() const
    {
        UserProcessStarter::Request request;
        request.UserId = Nobody;
        request.GroupId = NoGroup;
        // Names the supplementary groups outright, so that those of the calling root process have
        // to be replaced.
        request.Groups = {NoGroup};
        request.Executable = m_folder.Executable();
        // The first argument tells the helper where to write and is not repeated in its report.
        // "two words" would show splitting at spaces, and the empty string would show a dropped
        // argument.
        request.Arguments = {m_folder.ReportPath(), QStringLiteral("two words"), QString()};
        request.Environment = {QStringLiteral("HOME=/nonexistent"), QStringLiteral("PATH=/usr/bin:/bin"),
                               QStringLiteral("ONLY_THIS=1")};
        request.WorkingDirectory = m_folder.Path();
        return request;
    }

    IdentityReportFolder m_folder;
};

} // namespace

TEST_F(UserProcessStarterTest, TheProgramRunsAsTheUserWithOnlyWhatItWasGiven)
{
    // Plants two things that a child inherits by default, a variable and an open descriptor.
    // Neither may turn up in the report.
    qputenv("QZO_PARENT_ONLY", "leaks");
    const int inherited = ::open("/dev/zero", O_RDONLY);  // without close-on-exec
    ASSERT_GE(inherited, 0);

    const UserProcessStarter::Result result = UserProcessStarter::Start(NobodyRequest());
    ::close(inherited);
    qunsetenv("QZO_PARENT_ONLY");
    ASSERT_TRUE(result.Started) << "step " << static_cast<int>(result.FailedStep) << " errno " << result.Error;
    int status = -1;
    // Start leaves the running child to its caller, so it has to be reaped here. The wait also
    // makes sure that the report is finished before it is read.
    ASSERT_EQ(::waitpid(result.ProcessId, &status, 0), result.ProcessId);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const IdentityReport report = IdentityReport::Read(m_folder.ReportPath());
    ASSERT_TRUE(report.Complete);
    EXPECT_EQ(report.ProcessId, result.ProcessId);
    EXPECT_EQ(report.UserId, Nobody);
    EXPECT_EQ(report.EffectiveUserId, Nobody);
    EXPECT_EQ(report.GroupId, NoGroup);
    EXPECT_EQ(report.EffectiveGroupId, NoGroup);
    EXPECT_THAT(report.Groups, ElementsAre(NoGroup));  // root's groups are gone
    EXPECT_EQ(report.WorkingDirectory, m_folder.Path());
    EXPECT_THAT(report.Arguments, ElementsAre("two words", ""));
    EXPECT_THAT(report.Environment, ElementsAre("HOME=/nonexistent", "PATH=/usr/bin:/bin", "ONLY_THIS=1"));
    // The order is open because a directory listing promises none. The descriptor for /dev/zero
    // would show as a fourth entry.
    EXPECT_THAT(report.Descriptors, UnorderedElementsAre("0 /dev/null", "1 /dev/null", "2 /dev/null"));
}

namespace {

struct FailureCase
{
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing. It changes one
    // field of a request that would otherwise succeed, so the failure can be put down to that
    // field.
    void (*breakRequest)(UserProcessStarter::Request&);
    UserProcessStarter::Step step;
    int error;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

// Inherits SetUp as well, so these cases are skipped without root too.
class UserProcessStarterFailureTest : public UserProcessStarterTest,
                                      public ::testing::WithParamInterface<FailureCase>
{
};

} // namespace

TEST_P(UserProcessStarterFailureTest, AFailedStepEndsTheChildBeforeTheProgramRuns)
{
    UserProcessStarter::Request request = NobodyRequest();
    GetParam().breakRequest(request);
    const UserProcessStarter::Result result = UserProcessStarter::Start(request);
    EXPECT_FALSE(result.Started);
    EXPECT_EQ(result.FailedStep, GetParam().step);
    EXPECT_EQ(result.Error, GetParam().error);
    // The helper creates the report before it does anything else, so a missing file shows that it
    // never got to run.
    EXPECT_FALSE(QFile::exists(m_folder.ReportPath())) << "the program ran";
}

// Casting -1 to an id type gives its largest value, 4294967295, which is not a valid user or group
// id, hence EINVAL. The other two cases point to paths that do not exist and expect ENOENT, from
// the change of folder and from the exec.
INSTANTIATE_TEST_SUITE_P(
    Steps, UserProcessStarterFailureTest,
    ::testing::Values(
        FailureCase{"UnknownUserId", [](UserProcessStarter::Request& r) { r.UserId = static_cast<uid_t>(-1); },
                    UserProcessStarter::Step::UserId, EINVAL},
        FailureCase{"UnknownGroupId", [](UserProcessStarter::Request& r) { r.GroupId = static_cast<gid_t>(-1); },
                    UserProcessStarter::Step::GroupId, EINVAL},
        FailureCase{"MissingWorkingFolder",
                    [](UserProcessStarter::Request& r) { r.WorkingDirectory = QStringLiteral("/nonexistent/folder"); },
                    UserProcessStarter::Step::WorkingDirectory, ENOENT},
        FailureCase{"MissingProgram",
                    [](UserProcessStarter::Request& r) { r.Executable += QStringLiteral(".missing"); },
                    UserProcessStarter::Step::Exec, ENOENT}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });
