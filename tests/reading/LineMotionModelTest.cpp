/*
 * Tests a line of text that scrolls sideways through a view, driven frame by frame without a real
 * clock or font. A test sets the view width and a text whose characters are all equally wide, so
 * that offsets can be worked out by hand, then gives commands and steps frames of 1/60 s. The
 * fixture's time moves only in these steps, and the model derives each movement from the time
 * since its last frame. The splitting into segments, which the paging and font size tests build
 * on, is checked first.
 */
#include "reading/LineMotionModel.h"
#include "reading/LineTextSegmenter.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;

namespace qzo::test {
namespace {

using TimePoint = IReadingClock::TimePoint;

// Every character is `unit` wide.
LineMotionModel::MeasureText Monospace(double unit = 10)
{
    return [unit](const QString& text) { return unit * text.size(); };
}

QString Words(int count, const QString& word = QStringLiteral("abcde"))
{
    // With the default word, n words take 6n - 1 characters: 20 give 119, which fits one segment,
    // and 40 give 239, which does not.
    QStringList words;
    for (int i = 0; i < count; ++i)
        words.append(word);
    return words.join(u' ');
}

class LineMotionModelTest : public ::testing::Test
{
protected:
    // Steps display frames of 1/60 s until the line stops wanting them (or the limit).
    int RunFrames(int limit)
    {
        int frames = 0;
        while (frames < limit && line.ShouldRunAnimationFrameLoop(now)) {
            now += 16667us;
            line.OnAnimationFrame(now);
            ++frames;
        }
        return frames;
    }

    void StepFrames(int count)
    {
        // Steps on without asking, so it can also show that a paused or held line stays where it
        // is.
        for (int i = 0; i < count; ++i) {
            now += 16667us;
            line.OnAnimationFrame(now);
        }
    }

    LineMotionModel line;
    TimePoint now = TimePoint(1h);
};

TEST(LineTextSegmenterTest, CutsLongLinesIntoSegmentsOfAtMost180Characters)
{
    const QStringList segments = LineTextSegmenter::SplitIntoSegments(Words(67).left(400));
    ASSERT_GT(segments.size(), 1);
    for (const QString& segment : segments)
        EXPECT_LE(segment.size(), 180);
    // Joining with one space must give the text back, so the cuts fall at spaces and lose no word.
    EXPECT_EQ(segments.join(u' '), Words(67).left(400).trimmed());

    // A run without spaces is broken after every 48 characters by an inserted space; the resulting
    // 102 characters still make one segment.
    const QStringList chunks = LineTextSegmenter::SplitLongSegment(QString(100, u'x'));
    ASSERT_EQ(chunks.size(), 1);
    EXPECT_EQ(chunks[0], QString(48, u'x') + u' ' + QString(48, u'x') + u' ' + QString(4, u'x'));

    EXPECT_EQ(LineTextSegmenter::SplitIntoSegments(QStringLiteral("one  two\r\n\r\nthree\rfour")),
        QStringList({"one two", "three", "four"}));
    EXPECT_EQ(LineTextSegmenter::SplitIntoSegments(QStringLiteral(" \r\n ")), QStringList({QString()}));
}

TEST_F(LineMotionModelTest, TextThatFitsTheViewStaysStillAndWantsNoFrames)
{
    line.SetViewportWidth(800);
    line.SetText(QStringLiteral("short"), Monospace());
    EXPECT_EQ(line.GetMaximumScrollWidth(), 0);
    EXPECT_TRUE(line.Start());
    EXPECT_FALSE(line.ShouldRunAnimationFrameLoop(now));
    EXPECT_EQ(line.Offset(), 0);
}

TEST_F(LineMotionModelTest, MeasuresSegmentsWithASpaceBetweenThem)
{
    line.SetViewportWidth(100);
    line.SetText(QStringLiteral("ab\ncde"), Monospace());
    // The first segment takes 20 and the joining space 10, so the second starts at 30.
    EXPECT_EQ(line.SegmentStarts(), QList<double>({0, 30}));
    EXPECT_EQ(line.SegmentWidths(), QList<double>({20, 30}));
    EXPECT_EQ(line.TotalWidth(), 60);
    EXPECT_EQ(line.DisplayText(), "ab cde");
}

TEST_F(LineMotionModelTest, GlidesAtFiftyFourUnitsPerSecondAndPausesAtTheEnd)
{
    line.SetViewportWidth(200);
    line.SetText(Words(20), Monospace());
    ASSERT_TRUE(line.Start());
    StepFrames(60);
    // The first frame counts 1/120 s, the rest 1/60 s at factor 1.
    EXPECT_NEAR(line.Offset(), 54 * (1.0 / 120 + 59 * 0.016667), 0.5);

    // Factor 100 stands for 5400 units a second, so the 990 units of travel (1190 of text less 200
    // of view) end long before the frame limit.
    ASSERT_TRUE(line.SetBaseSpeedFactor(100));
    RunFrames(10000);
    EXPECT_TRUE(line.IsPaused());
    EXPECT_DOUBLE_EQ(line.Offset(), line.GetMaximumScrollWidth());
    EXPECT_FALSE(line.ShouldRunAnimationFrameLoop(now));

    EXPECT_TRUE(line.ResumeScrolling());  // at the end it pauses again at the next frame
    StepFrames(1);
    EXPECT_TRUE(line.IsPaused());
}

TEST_F(LineMotionModelTest, FrameTimeIsClampedToOneFortyFifthOfASecond)
{
    EXPECT_DOUBLE_EQ(line.GetFrameElapsedSeconds(now), 1.0 / 120);
    // Each call remembers its time, so the order of the three counts. After a stall of 2 s the
    // line moves as for 1/45 s, which is 1.2 units at factor 1 instead of 108; a repeated time
    // still counts as 1 ms.
    EXPECT_DOUBLE_EQ(line.GetFrameElapsedSeconds(now + 2s), 1.0 / 45);
    EXPECT_DOUBLE_EQ(line.GetFrameElapsedSeconds(now + 2s), 0.001);
}

TEST_F(LineMotionModelTest, SpeedStepDownFromOnePausesAndStepUpResumes)
{
    line.SetViewportWidth(200);
    line.SetText(Words(20), Monospace());
    line.Start();
    EXPECT_FALSE(line.UpdateBaseSpeed(-1));
    EXPECT_TRUE(line.IsPaused());
    EXPECT_EQ(line.BaseSpeedFactor(), 0);
    EXPECT_TRUE(line.UpdateBaseSpeed(+1));
    EXPECT_FALSE(line.IsPaused());
    EXPECT_EQ(line.BaseSpeedFactor(), 1);
    EXPECT_EQ(line.Velocity(), 1);

    line.PauseScrolling();
    line.SetBaseSpeedFactor(250);
    EXPECT_EQ(line.BaseSpeedFactor(), 100);
    EXPECT_TRUE(line.IsPaused());  // a positive factor does not end a pause
}

TEST_F(LineMotionModelTest, PageBackReturnsToTheSegmentStartThenToTheOnesBefore)
{
    line.SetViewportWidth(60);  // maximum 180
    line.SetText(QStringLiteral("aaaa\nbbbb\ncccc\ndddd\neeee"), Monospace());  // starts 0, 50, 100 ...
    line.JumpToSegment(3, false);
    line.ResumeScrolling();
    StepFrames(30);  // about 26 units into segment 3
    ASSERT_GT(line.Offset(), 156);
    line.PageBack();
    EXPECT_EQ(line.Offset(), 150);
    line.PageBack();
    EXPECT_EQ(line.Offset(), 100);
    StepFrames(3);  // a few units on: the second command still counts from the jumped-to segment
    line.PageBack();
    EXPECT_EQ(line.Offset(), 50);
    // From 50 the pages go to 100 and 150; the next start, 200, is cut to the maximum of 180, and
    // the fourth command changes nothing.
    line.PageForward();
    line.PageForward();
    line.PageForward();
    line.PageForward();
    EXPECT_EQ(line.Offset(), line.GetMaximumScrollWidth());  // the last start lies past the maximum
}

TEST_F(LineMotionModelTest, BackwardTapReversesBrieflyThenEasesBackToTheBaseSpeed)
{
    line.SetViewportWidth(200);
    line.SetText(Words(40), Monospace());
    line.Start();
    // One second brings the line about 53 units in, which leaves it room to move back.
    StepFrames(60);
    const double before = line.Offset();
    line.ApplyTapBoost(-1, now);
    StepFrames(6);
    EXPECT_LT(line.Velocity(), 0);
    EXPECT_LT(line.Offset(), before);
    StepFrames(120);
    EXPECT_EQ(line.TapBoost(), 0);
    EXPECT_DOUBLE_EQ(line.Velocity(), 1);
}

TEST_F(LineMotionModelTest, HeldDirectionGrowsWithRepeatsAndEndsByItselfAtTheBeginning)
{
    line.SetViewportWidth(200);
    line.SetText(Words(40), Monospace());
    line.BeginDirectionalMotion(+1);
    EXPECT_EQ(line.DirectionalBoost(), 4);
    EXPECT_FALSE(line.IsPaused());
    for (int i = 0; i < 20; ++i)
        line.BeginDirectionalMotion(+1);
    EXPECT_EQ(line.DirectionalBoost(), 32);  // the cap at base 1
    // Half a second at the base speed alone would give only about 27 units.
    StepFrames(30);
    EXPECT_GT(line.Offset(), 100);

    line.BeginDirectionalMotion(-1);  // a new direction starts from one step
    EXPECT_EQ(line.DirectionalBoost(), 4);
    // The limit keeps a line that never ends its motion from hanging the test.
    for (int frame = 0; frame < 600 && line.MotionDirection() != 0; ++frame)
        StepFrames(1);
    EXPECT_EQ(line.Offset(), 0);
    EXPECT_EQ(line.MotionDirection(), 0);
    line.EndDirectionalMotion();
    EXPECT_FALSE(line.IsPaused());  // it goes on at the base speed
}

TEST_F(LineMotionModelTest, ReleasingADirectionAtSpeedZeroLeavesTheLinePaused)
{
    line.SetViewportWidth(200);
    line.SetText(Words(40), Monospace());
    line.SetBaseSpeedFactor(0);
    line.BeginDirectionalMotion(+1);
    StepFrames(10);
    // With base speed 0 nothing is left to move the line once the direction ends. Frames still
    // wanted after that must run out within the 600 below.
    EXPECT_FALSE(line.EndDirectionalMotion());
    EXPECT_TRUE(line.IsPaused());
    RunFrames(600);
    EXPECT_FALSE(line.ShouldRunAnimationFrameLoop(now));
}

TEST_F(LineMotionModelTest, FontSizeChangeWhileRunningHoldsTheLineAndKeepsTheReadingPlace)
{
    line.SetViewportWidth(200);
    line.SetText(Words(40), Monospace(10));
    line.Start();
    StepFrames(100);
    const int segment = line.GetSegmentIndexForOffset(line.Offset());
    // The place is kept as a share of its segment, because starts and widths all change. Here they
    // double, so the offset goes from about 90 to about 180.
    const double relative = (line.Offset() - line.SegmentStarts()[segment]) / line.SegmentWidths()[segment];

    EXPECT_TRUE(line.RestyleKeepingPosition(Monospace(20), true, now));
    EXPECT_NEAR(line.Offset(), line.SegmentStarts()[segment] + relative * line.SegmentWidths()[segment], 1e-9);
    const double held = line.Offset();
    StepFrames(26);  // 433 ms
    EXPECT_EQ(line.Offset(), held);
    // 29 frames make about 483 ms, so the hold has to end between 433 and 483 ms after the change.
    StepFrames(3);
    EXPECT_GT(line.Offset(), held);
}

} // namespace
} // namespace qzo::test
