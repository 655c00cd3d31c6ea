/*
 * Tests the session services against a scripted logind: which session counts as the console
 * session, what token and SID its user gets, and what environment is built for it. A test puts a
 * session on seat0 with ShowOnSeat, asks for the console session's id, turns that into a token and
 * uses the token for the rest. The accounts come from the machine's own user database, so user
 * 65534 must exist there.
 */
#include "platform/LinuxUserSessionServices.h"

#include "FakeLogindBus.h"

#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <pwd.h>

using namespace qzo;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Used where a test needs a user other than root that has an account.
constexpr uint Nobody = 65534;

struct CandidateCase
{
    const char* name;
    FakeLogindBus::Session session;
    bool candidate;
};

// GoogleTest finds this by its name and argument type; it then prints the case's name in messages
// instead of the raw bytes.
void PrintTo(const CandidateCase& c, std::ostream* os)
{
    *os << c.name;
}

// The machine's seat0 shows one session on a private bus with a scripted logind.
class LinuxUserSessionServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running, so a missing dbus-daemon
        // shows its reason here once.
        ASSERT_THAT(m_bus.Error().toStdString(), IsEmpty());
        ASSERT_TRUE(m_bus.ServeLogind());
    }

    // Adds the seat and the session it points to. The seat is fixed, so a session that names
    // another Seat would contradict it.
    void ShowOnSeat(const FakeLogindBus::Session& session)
    {
        m_bus.AddSeat(QStringLiteral("seat0"), session.Id);
        m_bus.AddSession(session);
    }

    FakeLogindBus m_bus;
    QTemporaryDir m_runtime;
    // Uses m_bus and m_runtime, so it must stay declared after them: members are built in the
    // order of declaration. It also exists before SetUp runs, thus before logind's name has an
    // owner on the bus.
    LinuxUserSessionServices m_services{m_bus.Client(),
                                        UserEnvironmentBuilder(m_runtime.path(), QStringLiteral("/proc"))};
};

class ConsoleCandidateTest : public LinuxUserSessionServicesTest, public ::testing::WithParamInterface<CandidateCase>
{
};

} // namespace

// A session that is no candidate must give NoConsoleSession. For the candidate the test goes on to
// the token, where user 65534 yields the SID S-1-22-1-65534, the user id being its last part.
TEST_P(ConsoleCandidateTest, OnlyAnActiveLocalUserSessionIsTheConsoleSession)
{
    ShowOnSeat(GetParam().session);
    const std::uint32_t id = m_services.ActiveConsoleSessionId();
    if (!GetParam().candidate) {
        EXPECT_EQ(id, IUserSessionServices::NoConsoleSession);
        return;
    }
    ASSERT_NE(id, IUserSessionServices::NoConsoleSession);
    const IUserSessionServices::Handle token = m_services.QueryUserToken(id);
    ASSERT_NE(token, 0u);
    EXPECT_EQ(m_services.TokenUserSid(token), QStringLiteral("S-1-22-1-65534"));
}

// The first case passes on the defaults of Session; the others turn one property against it:
// Remote, Active, Class or a UserId of 0. The names become part of the test names, so they must be
// letters, digits or underscores, without duplicates.
INSTANTIATE_TEST_SUITE_P(
    Sessions, ConsoleCandidateTest,
    ::testing::Values(CandidateCase{"LocalUser", {.Id = "2", .UserId = Nobody}, true},
                      CandidateCase{"Remote", {.Id = "2", .UserId = Nobody, .Remote = true}, false},
                      CandidateCase{"Inactive", {.Id = "2", .UserId = Nobody, .Active = false}, false},
                      CandidateCase{"Greeter", {.Id = "c1", .UserId = Nobody, .Class = "greeter"}, false},
                      CandidateCase{"Root", {.Id = "2", .UserId = 0}, false}),
    [](const ::testing::TestParamInfo<CandidateCase>& info) { return std::string(info.param.name); });

// ElementsAre demands these entries in this order and no others. DISPLAY, XDG_SESSION_ID and
// XDG_SESSION_TYPE come from the session's fields, HOME, USER, LOGNAME and SHELL from the account.
// The temporary runtime folder holds no bus socket, so no bus address is expected.
TEST_F(LinuxUserSessionServicesTest, TheEnvironmentBlockIsBuiltForTheTokensAccountAndSession)
{
    ShowOnSeat({.Id = "9", .UserId = Nobody, .Type = "x11", .Display = ":3"});
    const passwd* nobody = ::getpwuid(Nobody);
    ASSERT_NE(nobody, nullptr);
    const IUserSessionServices::Handle token = m_services.QueryUserToken(m_services.ActiveConsoleSessionId());
    ASSERT_NE(token, 0u);
    const IUserSessionServices::Handle environment = m_services.CreateEnvironmentBlock(token);
    ASSERT_NE(environment, 0u);
    const QString name = QString::fromLocal8Bit(nobody->pw_name);
    EXPECT_THAT(m_services.EnvironmentEntries(environment),
                ElementsAre("HOME=" + QString::fromLocal8Bit(nobody->pw_dir), "USER=" + name, "LOGNAME=" + name,
                            "SHELL=" + QString::fromLocal8Bit(nobody->pw_shell), "PATH=/usr/local/bin:/usr/bin:/bin",
                            "XDG_RUNTIME_DIR=" + m_runtime.path() + "/65534", "DISPLAY=:3", "XDG_SESSION_ID=9",
                            "XDG_SEAT=seat0", "XDG_SESSION_TYPE=x11"));
    m_services.DestroyEnvironmentBlock(environment);
    // A destroyed block has no entries; asking for them by the old handle must give an empty list.
    EXPECT_THAT(m_services.EnvironmentEntries(environment), IsEmpty());
}

// The id 3999999999 fits a uint and is taken to have no account on the machine. The session still
// counts as the console session; the failure comes at the token, as handle 0 with ENOENT in
// LastError.
TEST_F(LinuxUserSessionServicesTest, AUserWithoutAnAccountGetsNoToken)
{
    ShowOnSeat({.Id = "2", .UserId = 3999999999u});
    const std::uint32_t id = m_services.ActiveConsoleSessionId();
    ASSERT_NE(id, IUserSessionServices::NoConsoleSession);
    EXPECT_EQ(m_services.QueryUserToken(id), 0u);
    EXPECT_EQ(m_services.LastError(), static_cast<std::uint32_t>(ENOENT));
}

TEST(LinuxUserSessionServicesIdentityTest, RootIsTheSystemAccountAndOtherUsersGetUnixIdentifiers)
{
    // Root maps to the fixed SID S-1-5-18, while another user's id is appended to S-1-22-1-, so
    // 1000 gives S-1-22-1-1000. Neither needs a session or a bus.
    EXPECT_EQ(LinuxUserSessionServices::SidForUserId(0), QStringLiteral("S-1-5-18"));
    EXPECT_EQ(LinuxUserSessionServices::SidForUserId(1000), QStringLiteral("S-1-22-1-1000"));
}
