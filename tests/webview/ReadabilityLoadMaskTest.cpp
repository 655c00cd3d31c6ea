/*
 * Drives the load mask through a hand-moved clock and reads the result from both the mask and the
 * widget it shows. Beginning hands out a key, and the mask stays up while at least one key is
 * pending. A key leaves by being given back, by its time limit or by switching the mask off.
 */
#include "webview/ReadabilityLoadMask.h"

#include "ManualHostClock.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace qzo {
namespace {

class ReadabilityLoadMaskTest : public ::testing::Test
{
protected:
    ReadabilityLoadMaskTest() { layer.hide(); }

    test::ManualHostClock clock;
    QWidget layer;
    // Declared last because it is built from the clock and the layer, so it is also destroyed
    // before them.
    ReadabilityLoadMask mask{clock, &layer};
};

TEST_F(ReadabilityLoadMaskTest, StaysUntilEveryKeyIsGivenBack)
{
    mask.SetReadabilityLoadMaskEnabled(true);
    const int first = mask.BeginReadabilityLoadMask();
    const int second = mask.BeginReadabilityLoadMask();
    EXPECT_EQ(second, first + 1);
    EXPECT_TRUE(mask.IsShown());
    EXPECT_FALSE(layer.isHidden());

    mask.HideReadabilityLoadMask(first);
    mask.HideReadabilityLoadMask(first);
    mask.HideReadabilityLoadMask(999);
    EXPECT_TRUE(mask.IsShown()) << "a key given twice or never pending changes nothing";

    mask.HideReadabilityLoadMask(second);
    EXPECT_FALSE(mask.IsShown());
    EXPECT_TRUE(layer.isHidden());
}

TEST_F(ReadabilityLoadMaskTest, WhenOffKeysAreStillHandedOutButNothingShows)
{
    const int key = mask.BeginReadabilityLoadMask();
    EXPECT_EQ(key, 1);
    EXPECT_EQ(mask.BeginReadabilityLoadMask(), 2);
    EXPECT_FALSE(mask.IsShown());
    EXPECT_TRUE(layer.isHidden());
    EXPECT_EQ(clock.PendingTimers(), 0u);
}

// Each key has its own ten seconds: the first, begun at 0 s, is pending at 9.999 s and gone at 10
// s, while the one begun at 5 s lasts until 15 s.
TEST_F(ReadabilityLoadMaskTest, AKeyNeverGivenBackExpiresAfterTenSeconds)
{
    mask.SetReadabilityLoadMaskEnabled(true);
    mask.BeginReadabilityLoadMask();
    clock.Advance(5s);
    const int later = mask.BeginReadabilityLoadMask();
    clock.Advance(4999ms);
    EXPECT_TRUE(mask.IsShown());
    clock.Advance(1ms);
    EXPECT_TRUE(mask.IsShown()) << "the newer key is still pending";
    EXPECT_EQ(mask.PendingKeys(), QSet<int>({later}));
    clock.Advance(5s);
    EXPECT_FALSE(mask.IsShown());
}

TEST_F(ReadabilityLoadMaskTest, SwitchingOffHidesAtOnceAndLateFallbacksFindNothing)
{
    mask.SetReadabilityLoadMaskEnabled(true);
    mask.BeginReadabilityLoadMask();
    mask.SetReadabilityLoadMaskEnabled(false);
    EXPECT_FALSE(mask.IsShown());
    EXPECT_TRUE(mask.PendingKeys().isEmpty());

    mask.SetReadabilityLoadMaskEnabled(true);
    EXPECT_FALSE(mask.IsShown()) << "switching on shows nothing until the next begin";
    const int key = mask.BeginReadabilityLoadMask();
    // Ten seconds pass the limits of both keys, the one dropped by switching off and the new one.
    clock.Advance(10s);
    EXPECT_FALSE(mask.PendingKeys().contains(key));
    EXPECT_FALSE(mask.IsShown());
}

} // namespace
} // namespace qzo
