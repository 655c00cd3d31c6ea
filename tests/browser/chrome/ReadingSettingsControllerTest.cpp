/*
 * Runs the reading settings controller against a fake page host and checks three results of each
 * action: the stored setting, the toast text and the operations sent to the page. Settings and
 * toasts change during the call, but colours reach the page through a queue, so tests of the
 * page's colours wait for it to drain. Font, weight and zoom operations finish without suspending
 * in the fake and can be checked at once. The controller keeps its state in the shared AppConfig,
 * which tests edit directly to set up a case.
 */
#include "browser/chrome/IPageReadabilityHost.h"
#include "browser/chrome/ReadingSettingsApplier.h"
#include "browser/chrome/ReadingSettingsController.h"
#include "browser/chrome/ToastPresenter.h"
#include "core/AppConfig.h"
#include "core/CustomColorScheme.h"
#include "core/languages/LanguageUtilities.h"

#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>

using namespace qzo;
using namespace std::chrono_literals;

namespace {

// Records every page operation; colour operations take a little time, like a real script.
class FakeHost : public IPageReadabilityHost
{
public:
    // One log for all operations, so that order across colour, font and weight can be compared;
    // tests clear it to start a new phase.
    QStringList Calls;
    int MaskKey = 0;
    // Keys of the masks that were released, in order; a mask released twice would show up twice.
    QList<int> HiddenMasks;

    QCoro::Task<> ResetColors(bool blocking) override
    {
        Calls << (blocking ? QStringLiteral("ResetColorsBlocking") : QStringLiteral("ResetColors"));
        // The delay keeps a colour pass running long enough for further changes to arrive during
        // it, which is what the queue tests rely on.
        co_await QCoro::sleepFor(20ms);
    }
    QCoro::Task<> ChangeColor(Color foreground, Color, bool) override
    {
        // Only the foreground is logged, as QColor::name() writes it: 0xFF333333 becomes
        // "#333333".
        Calls << QStringLiteral("ChangeColor %1").arg(foreground.ToQColor().name());
        co_await QCoro::sleepFor(20ms);
    }
    QCoro::Task<> ChangeAdvancedColorMappings(QList<ColorRangeMapping> rules, bool) override
    {
        Calls << QStringLiteral("Mappings %1").arg(rules.size());
        co_return;
    }
    QCoro::Task<> UpdateTextSelectionAppearance(bool custom, Color, Color) override
    {
        Calls << QStringLiteral("Selection %1").arg(custom);
        co_return;
    }
    QCoro::Task<> ResetFontFamily() override { Calls << QStringLiteral("ResetFont"); co_return; }
    QCoro::Task<> ChangeFontFamily(QString family) override { Calls << QStringLiteral("Font ") + family; co_return; }
    QCoro::Task<> SetItalicReading(bool) override { Calls << QStringLiteral("Italic"); co_return; }
    QCoro::Task<> SetBoldReading(bool) override { Calls << QStringLiteral("Bold"); co_return; }
    QCoro::Task<> SetBioniqReading(bool) override { Calls << QStringLiteral("Bioniq"); co_return; }
    QCoro::Task<> SetNormalReading() override { Calls << QStringLiteral("Normal"); co_return; }
    QCoro::Task<> Zoom(double factor) override { Calls << QStringLiteral("Zoom %1").arg(factor); co_return; }
    // Keys start at 1 and are not reused. The current key is the last one handed out, so an older
    // mask can be told from a newer one.
    int BeginReadabilityLoadMask() override { return ++MaskKey; }
    void HideReadabilityLoadMask(int key) override { HiddenMasks << key; }
    int CurrentReadabilityLoadMaskKey() const override { return MaskKey; }

    QStringList ColorCalls() const { return Calls.filter(QRegularExpression(QStringLiteral("^(ChangeColor|Reset|Mappings)"))); }
};

CustomColorScheme Scheme(const QString& name, quint32 foreground, bool enabled = true)
{
    CustomColorScheme scheme(name, Color::FromArgb(foreground), Color::FromArgb(0xFF000000));
    scheme.IsEnabled = enabled;
    return scheme;
}

class ReadingSettingsControllerTest : public ::testing::Test
{
protected:
    ReadingSettingsControllerTest()
    {
        // The toasts are compared with English literals, and the C locale makes numbers formatted
        // through the default locale use a decimal point.
        LanguageUtilities::LoadLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale::c());
        settings.CustomColorSchemes = {Scheme("1", 0xFF111111), Scheme("2", 0xFF222222), Scheme("3", 0xFF333333)};
        settings.SelectedSchemeName = QStringLiteral("2");
        // Called at the end of a queued pass. Counting these lets WaitForColorQueue tell a queue
        // that has finished from one that has not begun.
        controller.Applier().QueuedColorApplyFinished = [this] { ++passesFinished; };
    }

    QString ToastText() const { return toast.ToastTextBlock()->text(); }
    void WaitForColorQueue()
    {
        // Three conditions together: no pass is queued, none holds the lock, and at least one has
        // ended. The counter is not reset, so the last condition only guards the first wait in a
        // test. A failed ASSERT leaves this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return !controller.Applier().IsColorApplyQueued() && !controller.Applier().ColorLock().IsHeld()
                && passesFinished > 0;
        }, 2000));
        QTest::qWait(60);  // a re-posted pass, if any, runs now
        ASSERT_FALSE(controller.Applier().IsColorApplyQueued());
    }

    AppConfig settings;
    FakeHost host;
    QWidget window;
    ToastPresenter toast{&window};
    // Declared after the members it is built from, so they exist before it and are destroyed after
    // it.
    ReadingSettingsController controller{settings, host, toast, nullptr};
    int passesFinished = 0;
};

}  // namespace

TEST_F(ReadingSettingsControllerTest, ColourCycleGoesThroughTheEnabledSchemesAndNone)
{
    // The ring is none, 1, 2, 3. From 2 it goes forward to 3, none and 1, then one step back to
    // none.
    controller.CycleColor(false);
    EXPECT_EQ(settings.SelectedSchemeName, QStringLiteral("3"));
    EXPECT_EQ(ToastText(), QStringLiteral("Color: 3"));
    controller.CycleColor(false);
    EXPECT_EQ(settings.SelectedSchemeName, std::nullopt);
    EXPECT_EQ(ToastText(), QStringLiteral("Color: Default"));
    controller.CycleColor(false);
    EXPECT_EQ(settings.SelectedSchemeName, QStringLiteral("1"));
    controller.CycleColor(true);
    EXPECT_EQ(settings.SelectedSchemeName, std::nullopt);
    // Lets the queued pass finish before the fixture it works on is destroyed.
    WaitForColorQueue();
}

TEST_F(ReadingSettingsControllerTest, QuickColourChangesReachThePageAtMostTwiceAndEndOnTheLast)
{
    controller.OnAccessibilityColorChange(QStringLiteral("1"));
    QTest::qWait(5);  // the first pass starts and is busy on the page
    // Both arrive while the first pass is in its 20 ms operation. They must merge into one
    // follow-up pass that applies the latest choice, so scheme 2 never gets a pass of its own.
    controller.OnAccessibilityColorChange(QStringLiteral("2"));
    controller.OnAccessibilityColorChange(QStringLiteral("3"));
    EXPECT_EQ(ToastText(), QStringLiteral("Color: 3"));
    WaitForColorQueue();
    const QStringList colours = host.ColorCalls();
    // An upper bound, because changes that come before the first pass starts may merge into it as
    // well.
    ASSERT_LE(colours.size(), 2);
    EXPECT_EQ(colours.last(), QStringLiteral("ChangeColor #333333"));
}

TEST_F(ReadingSettingsControllerTest, ADisabledOrMissingSchemeResetsThePageAndTheSelection)
{
    // Index 1 is scheme 2, the one the fixture selects.
    settings.CustomColorSchemes[1].IsEnabled = false;
    controller.UpdatedColor();
    EXPECT_EQ(ToastText(), QStringLiteral("Color: 2"));  // named although disabled
    WaitForColorQueue();
    EXPECT_EQ(settings.SelectedSchemeName, std::nullopt);
    EXPECT_EQ(host.ColorCalls(), QStringList{QStringLiteral("ResetColors")});
}

TEST_F(ReadingSettingsControllerTest, MaskedColourChangeRestylesEverythingAndReleasesItsMask)
{
    settings.HidePageUntilReadabilityApplied = true;
    settings.SelectedAccessibilityFontFamily = QStringLiteral("Lexend");
    controller.OnAccessibilityColorChange(QStringLiteral("1"));
    WaitForColorQueue();
    // A masked change hides the whole page, so the font and weight are applied again along with
    // the colour. The weight was left at its default, which the host sees as Normal.
    EXPECT_TRUE(host.Calls.contains(QStringLiteral("Font Lexend")));
    EXPECT_TRUE(host.Calls.contains(QStringLiteral("Normal")));
    // The first key handed out, released exactly once.
    EXPECT_EQ(host.HiddenMasks, QList<int>{1});
}

TEST_F(ReadingSettingsControllerTest, WeightAndFontChangesApplyAndConfirm)
{
    // Contains a repeat and the default in the middle. The cycle is still default, Bold, Italic:
    // forward gives Bold, back gives the default, and back again wraps to Italic.
    settings.EnabledAccessibilityWeights = QList<ViewerWeights>{ViewerWeights::Bold, ViewerWeights::Default,
                                                                ViewerWeights::Bold, ViewerWeights::Italic};
    controller.CycleWeight(false);
    EXPECT_EQ(settings.SelectedAccessibilityWeight, ViewerWeights::Bold);
    EXPECT_EQ(ToastText(), QStringLiteral("Weight: Bold"));
    controller.CycleWeight(true);
    controller.CycleWeight(true);
    EXPECT_EQ(settings.SelectedAccessibilityWeight, ViewerWeights::Italic);
    // A value outside the enabled list falls back to the default weight, reported to the host as
    // Normal.
    controller.OnAccessibilityWeightChange(static_cast<ViewerWeights>(9));
    EXPECT_EQ(host.Calls, (QStringList{"Bold", "Normal", "Italic", "Normal"}));
    EXPECT_EQ(ToastText(), QStringLiteral("Weight: Default"));

    host.Calls.clear();
    controller.CycleTypeface(false);  // no enabled families: the default font again
    EXPECT_EQ(host.Calls, QStringList{QStringLiteral("ResetFont")});
    EXPECT_EQ(ToastText(), QStringLiteral("Font: Default"));
}

TEST_F(ReadingSettingsControllerTest, ReadModeCycleWithoutEnabledModesStaysAtDefault)
{
    controller.CycleReadMode(false);
    EXPECT_EQ(settings.SelectedAccessibilityReadMode, ReadModes::Default);
    EXPECT_EQ(ToastText(), QStringLiteral("Mode: Default"));

    // Default sits between the other two here, yet the cycle meets it once, at the wrap:
    // SingleLine, Simplify, Default, then back to Simplify.
    settings.EnabledAccessibilityReadModes = QList<ReadModes>{ReadModes::SingleLine, ReadModes::Default, ReadModes::Simplify};
    QList<ReadModes> applied;
    controller.ApplyReadMode = [&](ReadModes mode) -> QCoro::Task<> { applied << mode; co_return; };
    controller.CycleReadMode(false);
    controller.CycleReadMode(false);
    controller.CycleReadMode(false);
    controller.CycleReadMode(true);
    EXPECT_EQ(applied, (QList<ReadModes>{ReadModes::SingleLine, ReadModes::Simplify, ReadModes::Default, ReadModes::Simplify}));
}

TEST_F(ReadingSettingsControllerTest, PageZoomStepsThroughTheLadder)
{
    struct Case { double stored; bool increase; double result; } cases[] = {
        {1.45, true, 1.6}, {2.0, true, 2.1}, {2.0, false, 1.8}, {1.4, true, 1.5}, {7.0, false, 4.6}, {0.5, true, 1.1},
    };
    for (const Case& c : cases) {
        settings.ZoomFactor = c.stored;
        c.increase ? controller.IncreaseZoom() : controller.DecreaseZoom();
        EXPECT_DOUBLE_EQ(settings.ZoomFactor, c.result) << c.stored;
        EXPECT_EQ(host.Calls.last(), QStringLiteral("Zoom %1").arg(c.result));
    }

    host.Calls.clear();
    // The top of the ladder: the page gets no call, but the toast still confirms the value.
    settings.ZoomFactor = 5;
    controller.IncreaseZoom();
    EXPECT_TRUE(host.Calls.isEmpty());
    EXPECT_EQ(ToastText(), QStringLiteral("%1: 5").arg(LanguageUtilities::GetTranslation(QStringLiteral("ScalingIncrease"))));
}

// The engine's PDF viewer keeps its own zoom: page zoom says that it does not reach it, and
// neither claims nor stores a zoom.
TEST_F(ReadingSettingsControllerTest, PageZoomOnThePdfViewerSaysItDoesNotApply)
{
    bool pdf = true;
    // Captures pdf by reference, so changing the variable later switches the viewer without
    // setting the callback again.
    controller.ShowsPdfViewer = [&pdf] { return pdf; };
    settings.ZoomFactor = 1.5;
    controller.IncreaseZoom();
    EXPECT_DOUBLE_EQ(settings.ZoomFactor, 1.5);
    EXPECT_TRUE(host.Calls.filter(QStringLiteral("Zoom")).isEmpty());
    EXPECT_EQ(ToastText(), QStringLiteral("Page zoom in: does not apply to the PDF viewer (App zoom still works)"));
    controller.DecreaseZoom();
    EXPECT_DOUBLE_EQ(settings.ZoomFactor, 1.5);
    EXPECT_EQ(ToastText(), QStringLiteral("Page zoom out: does not apply to the PDF viewer (App zoom still works)"));
    controller.IncreaseAppZoom();
    EXPECT_EQ(controller.AppZoom(), 1.1) << "application zoom still works";

    pdf = false;
    controller.IncreaseZoom();
    // One step up from 1.5, which shows that the two refused presses left nothing behind.
    EXPECT_DOUBLE_EQ(settings.ZoomFactor, 1.6);
    EXPECT_EQ(ToastText(), QStringLiteral("Page zoom in: 1.6"));
}

TEST_F(ReadingSettingsControllerTest, ApplicationZoomAndScaleHoldTheirLimits)
{
    // More steps than the ladder has, so the surplus presses must stay at 30; a single step down
    // then leaves the limit at once.
    for (int i = 0; i < 40; ++i) {
        controller.IncreaseAppZoom();
    }
    EXPECT_EQ(controller.AppZoom(), 30);
    EXPECT_EQ(ToastText(), QStringLiteral("Zoom In: 30"));
    controller.DecreaseAppZoom();
    EXPECT_EQ(controller.AppZoom(), 28.1);

    QSizeF size(1200, 600);
    // Captured by reference, so the later assignment to size acts as a window resize.
    controller.AvailableSize = [&] { return size; };
    settings.AppScaleFactor = 2;
    controller.UpdatedUIScale();
    // A scale of 2 does not fit 1200 x 600, so the largest that fits is written back to the
    // settings, not just used for display.
    EXPECT_EQ(settings.AppScaleFactor, 1.1);
    EXPECT_EQ(ToastText(), QStringLiteral("App scale 1.1"));

    size = QSizeF(800, 400);  // the window shrinks below the stored scale's room
    controller.OnAvailableSizeChanged();
    EXPECT_EQ(settings.AppScaleFactor, 1.0);
}
