/*
 * Checks that the query turns logind's answers about a seat into a LogindSession, and that it
 * gives no value when a link in that chain is missing. The tests script seats and sessions on a
 * private bus and then ask through ActiveSession. The name of logind is left for each test to
 * take, because its absence is one of the cases.
 */
#include "platform/LogindSessionQuery.h"

#include "FakeLogindBus.h"

#include "support/QtPrinters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qzo;
using ::testing::IsEmpty;

namespace {

class LogindSessionQueryTest : public ::testing::Test
{
protected:
    // ServeLogind is not called here, on purpose: a test that expects a session must call it
    // first.
    void SetUp() override { ASSERT_THAT(m_bus.Error().toStdString(), IsEmpty()); }

    std::optional<LogindSession> ActiveSession(const QString& seat = QStringLiteral("seat0"))
    {
        // Makes a new query for each call, so a result shows what the bus answers now and not what
        // an earlier query object may have kept.
        return LogindSessionQuery(m_bus.Client()).ActiveSession(seat);
    }

    FakeLogindBus m_bus;
};

} // namespace

// Seat1 with session 3 is there to be passed over: a query that took the first session, or ignored
// the seat, would return bob instead of alice.
TEST_F(LogindSessionQueryTest, ReadsTheSessionShownOnTheSeat)
{
    ASSERT_TRUE(m_bus.ServeLogind());
    m_bus.AddSeat(QStringLiteral("seat0"), QStringLiteral("7"));
    m_bus.AddSeat(QStringLiteral("seat1"), QStringLiteral("3"));
    m_bus.AddSession({.Id = "3", .UserId = 1001, .Name = "bob", .Seat = "seat1"});
    m_bus.AddSession({.Id = "7",
                      .UserId = 1000,
                      .Name = "alice",
                      .Type = "wayland",
                      .Class = "user",
                      .Display = ":1",
                      .Leader = 4242,
                      .Remote = false,
                      .Active = true});

    const std::optional<LogindSession> session = ActiveSession();
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->Id, QStringLiteral("7"));
    EXPECT_EQ(session->Seat, QStringLiteral("seat0"));
    EXPECT_EQ(session->UserId, 1000u);
    EXPECT_EQ(session->UserName, QStringLiteral("alice"));
    EXPECT_EQ(session->Type, QStringLiteral("wayland"));
    EXPECT_EQ(session->Class, QStringLiteral("user"));
    EXPECT_EQ(session->Display, QStringLiteral(":1"));
    EXPECT_EQ(session->Leader, 4242u);
    EXPECT_FALSE(session->Remote);
    EXPECT_TRUE(session->Active);

    // Replaces the record of session 7 while the seat still points to it. Both flags are now the
    // opposite of before, which shows that they are read from the bus rather than assumed.
    m_bus.AddSession({.Id = "7", .UserId = 1000, .Remote = true, .Active = false});
    ASSERT_TRUE(ActiveSession().has_value());
    EXPECT_TRUE(ActiveSession()->Remote);
    EXPECT_FALSE(ActiveSession()->Active);
}

// Goes through the gaps one after another on the same bus. Seat and session are in place from the
// start, so the first failure can come from the missing name alone, as the success right after
// ServeLogind confirms.
TEST_F(LogindSessionQueryTest, WithoutLogindASeatOrASessionOnItThereIsNone)
{
    m_bus.AddSeat(QStringLiteral("seat0"), QStringLiteral("7"));
    m_bus.AddSession({.Id = "7", .UserId = 1000});
    EXPECT_FALSE(ActiveSession().has_value()) << "logind has not taken its name on the bus";

    ASSERT_TRUE(m_bus.ServeLogind());
    EXPECT_TRUE(ActiveSession().has_value());
    // The bus answers GetSeat for seat9 with a NoSuchSeat error.
    EXPECT_FALSE(ActiveSession(QStringLiteral("seat9")).has_value()) << "unknown seat";

    // Overwrites the seat's session 7 with an empty id. The bus then answers with an empty id and
    // the path "/" and not with an error, so the query has to recognise this answer itself.
    m_bus.AddSeat(QStringLiteral("seat0"));
    EXPECT_FALSE(ActiveSession().has_value()) << "nobody at the seat";
}

// Needs no daemon, hence no fixture: the socket path does not exist, so the connection is never
// made. The query must cope with such a connection and return no value.
TEST(LogindSessionQueryWithoutBusTest, ABusThatCannotBeReachedHasNoSession)
{
    const QDBusConnection missing = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/system_bus_socket"), QStringLiteral("missing-bus"));
    EXPECT_FALSE(LogindSessionQuery(missing).ActiveSession(QStringLiteral("seat0")).has_value());
    // Frees the name, which Qt would otherwise keep for the rest of the process, even for a
    // connection that failed.
    QDBusConnection::disconnectFromBus(QStringLiteral("missing-bus"));
}
