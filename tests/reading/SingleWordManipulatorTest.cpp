/*
 * Runs the word-by-word reader on a clock that the tests move by hand, with a view that records
 * what is shown. SetText cuts the text into words, WordStart begins the automatic advance, and
 * paging, stepping and toggling act on the same current index. Advance lets time pass with its
 * ticks, while Jump moves the time without them, as a stalled thread would. No test waits in real
 * time, so the expected indexes follow from the interval arithmetic alone.
 */
#include "ReadingFakes.h"

#include "reading/ISingleWordView.h"
#include "reading/SingleWordManipulator.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace qzo::test {
namespace {

// Keeps the two steps of the interface apart: a word is stored first and counts as shown only
// after UpdateDisplayedWord. A reader that forgot the second call would fail every check on
// Current().
class RecordingWordView final : public ISingleWordView
{
public:
    void SetCurrentWord(const QString& word) override { Stored = word; }
    void UpdateDisplayedWord() override { Shown.append(Stored); }
    QString Current() const { return Shown.isEmpty() ? QString() : Shown.last(); }

    QString Stored;
    QStringList Shown;
};

class SingleWordManipulatorTest : public ::testing::Test
{
protected:
    FakeReadingClock clock;
    NoPageHandler page;
    RecordingWordView view;
    // Holds on to the three objects above, so it has to be declared after them: members are built
    // in order and destroyed in reverse.
    SingleWordManipulator reader{page, view, clock};
};

TEST_F(SingleWordManipulatorTest, CutsLinesIntoWordsAndRemembersWhereEachLineStarts)
{
    reader.SetText(QStringLiteral("one two\r\n\r\nthree"));
    EXPECT_EQ(reader.Words(), QStringList({"one", "two", "three"}));
    // The blank line in the middle yields no words and gets no start of its own.
    EXPECT_EQ(reader.SegmentStarts(), QList<int>({0, 2}));
    EXPECT_EQ(view.Current(), "one");

    const QString exact(28, u'a');
    // Words are cut at 28 characters: 60 gives 28 + 28 + 4, and a word of exactly 28 stays whole.
    reader.SetText(QString(60, u'x') + u' ' + exact + QStringLiteral(" end."));
    ASSERT_EQ(reader.Words().size(), 5);
    EXPECT_EQ(reader.Words()[0].size(), 28);
    EXPECT_EQ(reader.Words()[1].size(), 28);
    EXPECT_EQ(reader.Words()[2].size(), 4);
    EXPECT_EQ(reader.Words()[3], exact);
    EXPECT_EQ(reader.Words()[4], "end.");  // punctuation stays with its word
}

TEST_F(SingleWordManipulatorTest, IntervalShrinksByTwelvePercentPerLevelDownToThirtyTwoMilliseconds)
{
    EXPECT_DOUBLE_EQ(SingleWordManipulator::CalculateIntervalMilliseconds(0), 560);
    EXPECT_DOUBLE_EQ(SingleWordManipulator::CalculateIntervalMilliseconds(1), 560);
    // Each level multiplies by 0.88, so level 2 gives 560 * 0.88 = 492.8. Level 24 would come to
    // about 29.6 and is held at 32. Level 0 counts as level 1.
    EXPECT_NEAR(SingleWordManipulator::CalculateIntervalMilliseconds(2), 492.8, 1e-9);
    EXPECT_NEAR(SingleWordManipulator::CalculateIntervalMilliseconds(10), 177.2, 0.05);
    EXPECT_NEAR(SingleWordManipulator::CalculateIntervalMilliseconds(20), 49.4, 0.05);
    EXPECT_NEAR(SingleWordManipulator::CalculateIntervalMilliseconds(23), 33.6, 0.05);
    for (int level = 24; level <= 30; ++level)
        EXPECT_DOUBLE_EQ(SingleWordManipulator::CalculateIntervalMilliseconds(level), 32) << level;
}

TEST_F(SingleWordManipulatorTest, AdvancesOneWordPerIntervalAndStopsOnTheLastWord)
{
    reader.SetText(QStringLiteral("a b c"));
    reader.SetSpeedLevel(1);  // 560 ms, seventy ticks
    reader.WordStart();
    // 552 ms are 69 ticks of 8 ms, one short of the interval.
    clock.Advance(552ms);
    EXPECT_EQ(reader.CurrentIndex(), 0);
    clock.Advance(8ms);
    EXPECT_EQ(reader.CurrentIndex(), 1);
    clock.Advance(5s);
    EXPECT_EQ(reader.CurrentIndex(), 2);
    EXPECT_FALSE(reader.IsRunning());
    EXPECT_EQ(view.Current(), "c");

    reader.WordStart();  // from the end: shows the last word again and finishes again
    EXPECT_TRUE(reader.IsRunning());
    clock.Advance(600ms);
    EXPECT_EQ(reader.CurrentIndex(), 2);
    EXPECT_FALSE(reader.IsRunning());
}

TEST_F(SingleWordManipulatorTest, LateTickCatchesUpAtMostSixtyFourMillisecondsOfWords)
{
    reader.SetText(QStringLiteral("a b c d e f g h i j"));
    reader.SetSpeedLevel(30);  // 32 ms
    reader.WordStart();
    clock.Jump(1s);  // the UI thread stalled
    clock.Advance(8ms);
    // 1008 ms at 32 ms a word would be 31 words and would run to the end of the text. The cap of
    // 64 ms allows two.
    EXPECT_EQ(reader.CurrentIndex(), 2);
}

TEST_F(SingleWordManipulatorTest, StartStopRepeatsWithinEightyMillisecondsAreDropped)
{
    reader.SetText(QStringLiteral("a b c"));
    reader.WordStartStop();
    EXPECT_TRUE(reader.IsRunning());
    clock.Jump(50ms);
    reader.WordStartStop();
    EXPECT_TRUE(reader.IsRunning());
    // Only 40 ms after the dropped toggle, yet accepted: a dropped repeat does not restart the 80
    // ms window.
    clock.Jump(40ms);  // 90 ms after the accepted toggle
    reader.WordStartStop();
    EXPECT_FALSE(reader.IsRunning());
}

TEST_F(SingleWordManipulatorTest, PagesBySourceLine)
{
    // The lines start at the indexes 0, 3 and 5, and the last word is 6.
    reader.SetText(QStringLiteral("a b c\nd e\nf g"));
    reader.AdvanceToNextWord(false);
    reader.WordPageBack();
    EXPECT_EQ(reader.CurrentIndex(), 0);
    reader.WordPageBack();
    EXPECT_EQ(reader.CurrentIndex(), 0);
    reader.WordPageForward();
    EXPECT_EQ(reader.CurrentIndex(), 3);
    reader.WordPageBack();  // at a line start: the line before
    EXPECT_EQ(reader.CurrentIndex(), 0);
    reader.WordPageForward();
    reader.WordPageForward();
    EXPECT_EQ(reader.CurrentIndex(), 5);
    reader.WordPageForward();  // in the last line: the last word
    EXPECT_EQ(reader.CurrentIndex(), 6);
}

TEST_F(SingleWordManipulatorTest, ManualStepsFreezeTheAdvanceUntilThreeHundredMillisecondsAfterTheLast)
{
    reader.SetText(QStringLiteral("a b c d e f g h"));
    reader.SetSpeedLevel(30);
    reader.WordStart();
    // The steps come at 0, 200 and 400 ms, and each starts the pause of 300 ms anew. Without that,
    // the 32 ms advance would resume between them and push the index past 3. The step itself does
    // not ask for the pause; the caller does.
    for (int step = 0; step < 3; ++step) {
        reader.AdvanceToNextWord(false);
        reader.PauseForManualNavigation();
        if (step < 2)
            clock.Advance(200ms);
    }
    EXPECT_EQ(reader.CurrentIndex(), 3);
    clock.Advance(296ms);
    EXPECT_TRUE(reader.IsPausedForManualNavigation());
    EXPECT_EQ(reader.CurrentIndex(), 3);
    clock.Advance(4ms + 24ms);  // resumed; a full interval has not passed yet
    EXPECT_EQ(reader.CurrentIndex(), 3);
    // 332 ms after the last step: 300 of pause and one whole interval of 32.
    clock.Advance(8ms);
    EXPECT_EQ(reader.CurrentIndex(), 4);
    EXPECT_TRUE(reader.IsRunning());
}

TEST_F(SingleWordManipulatorTest, ManualNextWordOnTheLastWordStopsTheReader)
{
    reader.SetText(QStringLiteral("a b"));
    reader.WordStart();
    reader.AdvanceToNextWord(false);
    // Already on the last word, so this call ends the reading and neither wraps around nor moves
    // the index.
    reader.AdvanceToNextWord(false);
    EXPECT_FALSE(reader.IsRunning());
    EXPECT_EQ(view.Current(), "b");
    reader.WordBack();
    EXPECT_EQ(view.Current(), "a");
}

TEST_F(SingleWordManipulatorTest, SpeedStepsByTwoWithinOneToThirty)
{
    EXPECT_EQ(reader.SpeedLevel(), 10);
    reader.SetSpeedLevel(2);
    // Two steps down from 2 would be 0, which is held at 1. Going up from there leads to the odd
    // levels, and 29 + 2 is held at 30.
    reader.WordSpeechDecrease();
    EXPECT_EQ(reader.SpeedLevel(), 1);
    reader.WordSpeechDecrease();
    EXPECT_EQ(reader.SpeedLevel(), 1);
    reader.WordSpeechIncrease();
    EXPECT_EQ(reader.SpeedLevel(), 3);
    reader.SetSpeedLevel(29);
    reader.WordSpeechIncrease();
    EXPECT_EQ(reader.SpeedLevel(), 30);
    reader.SetSpeedLevel(45);
    EXPECT_EQ(reader.SpeedLevel(), 30);
}

TEST_F(SingleWordManipulatorTest, NewTextRestartsARunningReaderAndBlankTextStopsIt)
{
    reader.SetText(QStringLiteral("a b c"));
    reader.SetSpeedLevel(30);
    reader.WordStart();
    // Two intervals lead to the last word, on which the reader is still running. It has to be, or
    // the new text would not start by itself.
    clock.Advance(64ms);
    ASSERT_EQ(reader.CurrentIndex(), 2);
    reader.SetText(QStringLiteral("x y"));
    EXPECT_TRUE(reader.IsRunning());
    EXPECT_EQ(view.Current(), "x");
    clock.Advance(32ms);
    EXPECT_EQ(view.Current(), "y");

    reader.SetText(QStringLiteral(" \n\t "));
    EXPECT_FALSE(reader.IsRunning());
    EXPECT_EQ(view.Current(), QString());
    // Without words, start, paging and stepping back must all do nothing instead of indexing an
    // empty list.
    reader.WordStart();
    reader.WordPageForward();
    reader.WordBack();
    EXPECT_FALSE(reader.IsRunning());
    EXPECT_EQ(view.Current(), QString());
}

} // namespace
} // namespace qzo::test
