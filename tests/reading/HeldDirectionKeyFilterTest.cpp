/*
 * Checks the filter that turns the release and press pairs of a key held down into repeats of one
 * press. Both callbacks write into one list, so the tests can compare the order of downs and ups
 * as text, and the fake clock decides when a delayed release is passed on.
 */
#include "ReadingFakes.h"

#include "reading/HeldDirectionKeyFilter.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace std::chrono_literals;

namespace qzo::test {
namespace {

class HeldDirectionKeyFilterTest : public ::testing::Test
{
protected:
    FakeReadingClock clock;
    QStringList events;
    HeldDirectionKeyFilter filter{clock,
        [this](int key, bool repeat) { events.append(QStringLiteral("down %1%2").arg(key).arg(repeat ? " repeat" : "")); },
        [this](int key) { events.append(QStringLiteral("up %1").arg(key)); }};
};

TEST_F(HeldDirectionKeyFilterTest, X11RepeatPairsBecomeRepeatsOfOneHeldKey)
{
    filter.KeyPressed(1, false);
    for (int i = 0; i < 3; ++i) {
        // 33 ms is longer than the 30 ms for which a release is held back, but it passes before
        // the release; the press then follows at once and cancels it.
        clock.Advance(33ms);
        filter.KeyReleased(1, false);  // a server that does not mark its repeats
        filter.KeyPressed(1, false);
    }
    clock.Advance(33ms);
    filter.KeyReleased(1, true);  // one that does
    filter.KeyPressed(1, true);
    EXPECT_EQ(events, QStringList({"down 1", "down 1 repeat", "down 1 repeat", "down 1 repeat", "down 1 repeat"}));
    EXPECT_TRUE(filter.IsHeld(1));

    filter.KeyReleased(1, false);
    clock.Advance(29ms);
    EXPECT_EQ(events.size(), 5);
    clock.Advance(1ms);
    EXPECT_EQ(events.last(), "up 1");
    EXPECT_FALSE(filter.IsHeld(1));

    filter.KeyPressed(1, false);  // a fresh press afterwards is no repeat
    EXPECT_EQ(events.last(), "down 1");
}

TEST_F(HeldDirectionKeyFilterTest, KeysAreHeldApartAndAnUnknownReleasePassesAtOnce)
{
    filter.KeyPressed(1, false);
    filter.KeyPressed(2, false);
    filter.KeyReleased(1, false);
    // The repeat of key 2 does not cancel the pending release of key 1, which still comes through
    // after its 30 ms.
    filter.KeyPressed(2, true);
    clock.Advance(30ms);
    filter.KeyReleased(3, false);
    EXPECT_EQ(events, QStringList({"down 1", "down 2", "down 2 repeat", "up 1", "up 3"}));
}

} // namespace
} // namespace qzo::test
