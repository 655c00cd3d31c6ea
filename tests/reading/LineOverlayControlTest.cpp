/*
 * Drives the scrolling reading line with a fake clock and hand-stepped display frames, so its
 * offset changes only when a test delivers a frame. The control owns the frame source and the
 * fixture keeps a borrowed pointer to it, through which tests step frames and look for pending
 * requests. Text and appearance go in first, then a start or a held key sets the line moving, and
 * its motion model is read back. Painting is checked too: which regions a frame repaints, and when
 * a separate band window takes over from the control's own painting.
 */
#include "ReadingFakes.h"

#include "reading/HeldDirectionKeyFilter.h"
#include "reading/LineManipulator.h"
#include "reading/LineOverlayControl.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QTest>

using namespace std::chrono_literals;

namespace qzo::test {
namespace {

// Two hundred seven-letter words and 199 spaces make 1599 characters, far wider than the 600 pixel
// control, so the line has room to travel in every test that scrolls it.
QString LongText()
{
    QStringList words;
    for (int i = 0; i < 200; ++i)
        words.append(QStringLiteral("reading"));
    return words.join(u' ');
}

class LineOverlayControlTest : public ::testing::Test
{
protected:
    // The raw pointer is taken before the move, since the unique pointer is empty afterwards. The
    // control is shown here because it asks for frames only while visible.
    LineOverlayControlTest()
    {
        auto frameSource = std::make_unique<FakeFrameSource>();
        frames = frameSource.get();
        overlay = std::make_unique<LineOverlayControl>(clock, std::move(frameSource));
        overlay->resize(600, 200);
        overlay->show();
    }

    // Uses Jump rather than Advance, so timers of the clock do not tick along with the frames.
    // Thirty steps stand for 480 ms, and a step with no frame pending moves time but delivers
    // nothing.
    void StepFrames(int count)
    {
        for (int i = 0; i < count; ++i) {
            clock.Jump(16ms);
            frames->Step(clock.Now());
        }
    }

    // Declared before the control, which holds on to it: members are destroyed in reverse order,
    // so the clock outlives the control.
    FakeReadingClock clock;
    FakeFrameSource* frames = nullptr;
    std::unique_ptr<LineOverlayControl> overlay;
    NoPageHandler page;
};

TEST_F(LineOverlayControlTest, LaysTheLineOutWithMeasuredWidthsInTheReadingFont)
{
    overlay->UpdateAppearance(Qt::white, Qt::black, 1.5, std::nullopt, ViewerWeights::Default);
    EXPECT_DOUBLE_EQ(overlay->FontSize(), 72);
    EXPECT_EQ(overlay->LineFont().pixelSize(), 72);
    overlay->SetText(QStringLiteral("first line\nsecond"));
    const LineMotionModel& line = overlay->Motion();
    // The line break splits the text into segments and is not kept in them. On the line, one
    // measured space takes its place, so the second segment starts at the first one's width plus
    // that space.
    ASSERT_EQ(line.Segments(), QStringList({"first line", "second"}));
    const double space = overlay->MeasureTextWidth(QStringLiteral(" "));
    EXPECT_GT(space, 0);
    EXPECT_DOUBLE_EQ(line.SegmentWidths()[0], overlay->MeasureTextWidth(QStringLiteral("first line")));
    EXPECT_NEAR(line.SegmentStarts()[1], line.SegmentWidths()[0] + space, 1e-9);
    EXPECT_NEAR(line.TotalWidth(), line.SegmentStarts()[1] + line.SegmentWidths()[1], 1.0);

    // The regular width is the baseline for the next weight. That one still reports 400 as its
    // font weight, so only the measured width can show that parts of the words are bold.
    const double regular = overlay->MeasureTextWidth(QStringLiteral("reading words"));
    overlay->UpdateAppearance(Qt::white, Qt::black, 1.5, std::nullopt, ViewerWeights::Bioniq);
    EXPECT_EQ(overlay->LineFont().weight(), 400);
    EXPECT_GT(overlay->MeasureTextWidth(QStringLiteral("reading words")), regular);  // bold word starts
    overlay->UpdateAppearance(Qt::white, Qt::black, 1.5, std::nullopt, ViewerWeights::Bold);
    EXPECT_EQ(overlay->LineFont().weight(), 700);
    overlay->UpdateAppearance(Qt::white, Qt::black, 1.5, std::nullopt, ViewerWeights::Italic);
    EXPECT_TRUE(overlay->LineFont().italic());
}

TEST_F(LineOverlayControlTest, MovesOnFramesOnlyWhileShown)
{
    overlay->SetText(LongText());
    overlay->Start();
    ASSERT_TRUE(frames->Pending());
    StepFrames(30);
    const double moved = overlay->Motion().Offset();
    EXPECT_GT(moved, 10);
    EXPECT_FALSE(overlay->grab().isNull());

    overlay->hide();
    EXPECT_FALSE(frames->Pending());
    // The running total is compared, not just the pending state, so a request that was made and
    // cancelled again would also be noticed.
    const int requests = frames->Requests;
    overlay->ApplyTapBoost(+1);
    overlay->UpdateBaseSpeed(+1);
    EXPECT_EQ(frames->Requests, requests);
    EXPECT_EQ(overlay->Motion().Offset(), moved);

    // Showing the control is enough to resume: Start is not called again, and the offset goes on
    // from where it stood when hidden.
    overlay->show();
    EXPECT_TRUE(frames->Pending());
    StepFrames(5);
    EXPECT_GT(overlay->Motion().Offset(), moved);

    overlay->PauseScrolling();
    StepFrames(200);  // settles, then asks for no more frames
    EXPECT_FALSE(frames->Pending());
}

// Keeps the regions of the paint events that a widget and its children receive, in the widget's
// coordinates.
class PaintRecorder : public QObject
{
public:
    // The search for children is recursive but happens once, so widgets created later are not
    // watched. Build the recorder after the control has made its children.
    explicit PaintRecorder(QWidget* widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    QList<QRegion> Regions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto* painted = static_cast<QWidget*>(watched);
            // The offset goes through screen coordinates because a watched child may be a window
            // of its own. With the widget at (100, 100) and the child at (110, 150), the origin is
            // (10, 50), and a region starting at (0, 0) is kept as starting there.
            const QPoint origin = painted->mapToGlobal(QPoint()) - m_widget->mapToGlobal(QPoint());
            Regions.append(static_cast<QPaintEvent*>(event)->region().translated(origin));
        }
        // The event is only noted, never consumed, so the widget still paints.
        return false;
    }

private:
    QWidget* m_widget;
};

// A motion frame repaints only the band of the line (in place, or in the band's own window over
// it), and that band holds all of the drawn line, bold word starts and a larger font included.
TEST_F(LineOverlayControlTest, FramesRepaintOnlyTheBandThatHoldsTheLine)
{
    overlay->resize(600, 400);
    overlay->UpdateAppearance(Qt::black, Qt::white, 1.5, std::nullopt, ViewerWeights::Bioniq);
    PaintRecorder recorder(overlay.get());
    overlay->SetText(LongText() + QStringLiteral(" Jylqg ÅÉÎ gjpqy"));
    overlay->Start();
    // Paints caused by the new text and the start may cover more than the band, so they are
    // awaited and dropped before the frames under test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.Regions.isEmpty(); }));
    recorder.Regions.clear();
    StepFrames(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.Regions.isEmpty(); }));

    const QRect strip = overlay->LineStrip();
    EXPECT_EQ(strip.width(), overlay->width());
    // Without this bound, a strip as tall as the control would satisfy the containment check below
    // whatever was painted.
    EXPECT_LT(strip.height(), overlay->height() / 2);
    for (const QRegion& region : recorder.Regions)
        EXPECT_TRUE(strip.contains(region.boundingRect()))
            << "painted rows " << region.boundingRect().top() << ".." << region.boundingRect().bottom() << ", band "
            << strip.top() << ".." << strip.bottom();

    const QImage image = overlay->grab().toImage();
    const QRgb background = QColor(Qt::white).rgb();
    bool inked = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool ink = image.pixel(x, y) != background;
            inked = inked || ink;
            // Stops at the first stray pixel, which gives one failure instead of one for each
            // pixel.
            if (ink && !strip.contains(x, y)) {
                ADD_FAILURE() << "the line is drawn outside its band at " << x << ", " << y;
                return;
            }
        }
    }
    // A blank image has no ink outside the band either, so some ink must have been found.
    EXPECT_TRUE(inked);
}

// The band's own window shows the moving line only while nothing of the window is stacked over
// it: a panel or a visible cursor over the line sends the line back to the control's own painting;
// a bare layer that lets the pointer through does not.
TEST_F(LineOverlayControlTest, TheBandWindowGivesWayToWidgetsOverTheLine)
{
    overlay->hide();
    QWidget host;
    host.resize(600, 400);
    auto frameSource = std::make_unique<FakeFrameSource>();
    // Repoints the fixture's frame source, so that StepFrames drives the line built here instead
    // of the hidden one.
    frames = frameSource.get();
    // The host owns the line and the widgets after it. Siblings created later are stacked higher,
    // which puts the layer and the panel above the line.
    auto* line = new LineOverlayControl(clock, std::move(frameSource), &host);
    line->setGeometry(host.rect());
    // Like the window's cursor canvas: a plain layer over the whole window, above the reading views,
    // that only holds the cursor.
    auto* layer = new QWidget(&host);
    layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    layer->setGeometry(host.rect());
    auto* cursor = new QLabel(QStringLiteral("+"), layer);  // draws itself, like the cursor indicator
    cursor->setGeometry(290, 190, 28, 28);
    cursor->hide();
    auto* panel = new QWidget(&host);
    panel->setAutoFillBackground(true);
    panel->setGeometry(100, 150, 200, 100);
    panel->hide();
    host.show();
    auto* band = line->findChild<QWidget*>(QStringLiteral("LineBand"));
    ASSERT_NE(band, nullptr);
    line->SetText(LongText());
    line->Start();

    const struct
    {
        const char* name;
        QWidget* over;
        bool bandShown;
    } cases[] = {
        {"nothing over the line", nullptr, true},
        {"a panel over the line", panel, false},
        {"the cursor over the line", cursor, false},
    };
    // Each widget is hidden again at the end of its round, so a case starts with nothing over the
    // line and the band's state has one cause.
    for (const auto& c : cases) {
        if (c.over)
            c.over->show();
        StepFrames(3);
        EXPECT_EQ(!band->isHidden(), c.bandShown) << c.name;
        // The band is a window, so its geometry is in screen coordinates and the strip has to be
        // mapped there first.
        if (c.bandShown)
            EXPECT_EQ(band->geometry(), QRect(line->mapToGlobal(line->LineStrip().topLeft()), line->LineStrip().size()))
                << c.name;
        if (c.over)
            c.over->hide();
    }

    line->PauseScrolling();
    StepFrames(200);  // the line settles and the frames stop: it is painted in place again
    EXPECT_FALSE(frames->Pending());
    EXPECT_TRUE(band->isHidden());
}

TEST_F(LineOverlayControlTest, PlayPauseTogglesInPlaceAndDropsRepeatsWithinFiftyMilliseconds)
{
    LineManipulator driver(page, *overlay, clock);
    driver.SetText(LongText());
    overlay->Start();
    StepFrames(20);
    const double offset = overlay->Motion().Offset();

    driver.LineStartStop();
    EXPECT_TRUE(overlay->IsPaused());
    clock.Jump(30ms);
    driver.LineStartStop();
    EXPECT_TRUE(overlay->IsPaused());
    // This call comes 30 ms after the dropped one. It is accepted because a dropped call does not
    // restart the fifty milliseconds.
    clock.Jump(30ms);  // 60 ms after the accepted toggle
    driver.LineStartStop();
    EXPECT_FALSE(overlay->IsPaused());
    EXPECT_NEAR(overlay->Motion().Offset(), offset, 1e-9);  // never back to the beginning

    // Pausing must also end a held direction, otherwise the line would stay in directional motion
    // while paused.
    overlay->BeginDirectionalMotion(+1);
    clock.Jump(60ms);
    driver.LineStartStop();
    EXPECT_TRUE(overlay->IsPaused());
    EXPECT_EQ(overlay->Motion().MotionDirection(), 0);

    driver.SetText(QStringLiteral(" \r\n "));
    // Text made of blanks and line breaks gives one empty segment, not an empty list, and does not
    // undo the pause.
    EXPECT_EQ(overlay->Motion().Segments(), QStringList({QString()}));
    EXPECT_TRUE(overlay->IsPaused());
}

TEST_F(LineOverlayControlTest, HeldArrowKeySpeedsTheLineUpThroughX11RepeatPairs)
{
    // The view that has the keys passes them through the filter to the line.
    QWidget keys;
    keys.show();
    HeldDirectionKeyFilter filter(clock,
        [&](int key, bool) { overlay->BeginDirectionalMotion(key == Qt::Key_Left ? -1 : +1); },
        [&](int) { overlay->EndDirectionalMotion(); });
    struct Relay : QObject
    {
        HeldDirectionKeyFilter* Filter = nullptr;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
                return false;
            auto* key = static_cast<QKeyEvent*>(event);
            if (event->type() == QEvent::KeyPress)
                Filter->KeyPressed(key->key(), key->isAutoRepeat());
            else
                Filter->KeyReleased(key->key(), key->isAutoRepeat());
            // Key events stop here, so the filter is the only one to act on them.
            return true;
        }
    } relay;
    relay.Filter = &filter;
    keys.installEventFilter(&relay);

    overlay->SetText(LongText());
    // One real press and five repeats make six steps. The releases in between are flagged as
    // repeats and must not end the motion, or the boost would not add up to 24.
    QTest::keyPress(&keys, Qt::Key_Right);
    for (int i = 0; i < 5; ++i) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&keys, &release);
        QApplication::sendEvent(&keys, &press);
    }
    EXPECT_EQ(overlay->Motion().DirectionalBoost(), 24);  // six steps of 4
    StepFrames(20);
    EXPECT_GT(overlay->Motion().Offset(), 100);

    QTest::keyRelease(&keys, Qt::Key_Right);
    EXPECT_EQ(overlay->Motion().MotionDirection(), 1);
    // Advance is needed because the grace period runs on a timer, which Jump would leave unticked.
    // A timer due exactly at the end of the span still ticks.
    clock.Advance(HeldDirectionKeyFilter::ReleaseGrace);
    EXPECT_EQ(overlay->Motion().MotionDirection(), 0);
    EXPECT_FALSE(overlay->IsPaused());  // the line goes on at its base speed
}

} // namespace
} // namespace qzo::test
