#include "core/WindowWaits.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <optional>

using namespace qzo;

namespace {

// Waits on the list as the window's delays do, and throws when the wait was abandoned.
struct ListWait
{
    WindowWaits& waits;
    std::optional<WindowWaits::Ticket>& ticket;
    bool abandoned = false;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        ticket = waits.Add(handle, &abandoned);
        return ticket.has_value();
    }
    void await_resume() const
    {
        if (abandoned)
            throw WindowClosedError();
    }
};

enum class Outcome { Waiting, Resumed, Closed };

// Counts its live frames through a local whose destructor runs when the frame ends.
struct FrameCount
{
    int& live;
    explicit FrameCount(int& count) : live(count) { ++live; }
    ~FrameCount() { --live; }
};

QCoro::Task<> WaitOnce(WindowWaits& waits, std::optional<WindowWaits::Ticket>& ticket, Outcome& outcome, int& live)
{
    const FrameCount frame(live);
    try {
        co_await ListWait{waits, ticket};
        outcome = Outcome::Resumed;
    } catch (const WindowClosedError&) {
        outcome = Outcome::Closed;
    }
}

} // namespace

TEST(WindowWaits, ResumeEndsOneWaitAndAbandonThrowsIntoTheOthersSoTheirFramesEnd)
{
    WindowWaits waits;
    std::optional<WindowWaits::Ticket> first, second;
    Outcome firstOutcome = Outcome::Waiting, secondOutcome = Outcome::Waiting;
    int live = 0;
    WaitOnce(waits, first, firstOutcome, live);
    WaitOnce(waits, second, secondOutcome, live);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(live, 2);

    waits.Resume(*first);
    EXPECT_EQ(firstOutcome, Outcome::Resumed);
    waits.Resume(*first);  // a second resumption of an ended wait does nothing
    EXPECT_EQ(live, 1);

    waits.Abandon();
    EXPECT_EQ(secondOutcome, Outcome::Closed);
    EXPECT_EQ(live, 0);
    EXPECT_TRUE(waits.IsEmpty());
    waits.Resume(*second);  // the timer of an abandoned wait may still fire
    EXPECT_EQ(live, 0);
}

TEST(WindowWaits, AWaitBegunAfterAbandonFailsAtOnce)
{
    WindowWaits waits;
    waits.Abandon();
    std::optional<WindowWaits::Ticket> ticket;
    Outcome outcome = Outcome::Waiting;
    int live = 0;
    WaitOnce(waits, ticket, outcome, live);
    EXPECT_FALSE(ticket.has_value());
    EXPECT_EQ(outcome, Outcome::Closed);
    EXPECT_EQ(live, 0);
}
