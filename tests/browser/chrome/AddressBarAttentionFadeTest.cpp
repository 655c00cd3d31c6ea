/*
 * Checks the light that flares up around the address box in the accent colour and dies away. The
 * curve is tested as a plain function first; then a fade is stepped by moving a settable clock and
 * calling the tick by hand. The last part leaves the ticking to the real timer. A fade lasts 1350
 * ms of the clock's time.
 */
#include "browser/chrome/AddressBarAttentionFade.h"

#include "webview/HostClock.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

// Time stands still until a test changes Now. Schedule drops its callback, so nothing handed to it
// ever runs.
class SettableClock final : public IHostClock
{
public:
    QDateTime UtcNow() const override { return Now; }
    void Schedule(std::chrono::milliseconds, std::function<void()>) override {}
    QDateTime Now = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
};

const QString BoxStyle = QStringLiteral("QLineEdit { border: 1px solid #8A8A8A; }");

} // namespace

TEST(AddressBarAttentionFadeTest, IntensityRisesFastThenFallsSlowly)
{
    // The rise takes the first 0.22 of the progress and the fall the other 0.78, so 0.11 and 0.61
    // are their halfway points. The intensity is multiplied by a top alpha of 230, and progress
    // outside 0 to 1 gives 0.
    struct Case
    {
        double Progress;
        int Alpha;
    };
    // 0.11: 1 - 0.5^3 = 0.875 -> 201.25; 0.61: 1 - 0.5^2 = 0.75 -> 172.5, a half that goes to even.
    for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{0.11, 201}, Case{0.22, 230}, Case{0.61, 172}, Case{1, 0}, Case{2, 0}})
        EXPECT_EQ(AddressBarAttentionFade::AttentionAlpha(c.Progress), c.Alpha) << c.Progress;
    EXPECT_DOUBLE_EQ(AddressBarAttentionFade::AttentionIntensity(0.22), 1.0);
}

TEST(AddressBarAttentionFadeTest, TheBorderTakesTheAccentForAWhileAndTheBoxKeepsItsOwnLook)
{
    SettableClock clock;
    QLineEdit box;
    box.setStyleSheet(BoxStyle);
    box.resize(400, 30);
    box.show();
    Color accent(0xFF, 0x12, 0x34, 0x56);
    AddressBarAttentionFade fade(&box, clock, [&] { return accent; });

    fade.ShowAddressBarAttentionFade();
    ASSERT_TRUE(fade.IsRunning());
    clock.Now = clock.Now.addMSecs(297);  // progress 0.22: the peak
    fade.OnAddressBarAttentionTick();
    // Color takes alpha first, QColor takes it last.
    EXPECT_EQ(fade.ShownBorderColor(), QColor(0x12, 0x34, 0x56, 230));
    // The light lies over the box's border, never in the way of the pointer.
    auto* light = box.findChild<QWidget*>(QStringLiteral("AddressBarAttentionBorder"));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->geometry(), box.rect());
    EXPECT_TRUE(light->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A new accent shows at the next frame; a new fade starts over.
    accent = Color(0xFF, 0xFF, 0, 0);
    // Restarting in the middle of a fade clears the colour until the next tick and counts from the
    // clock's present time.
    fade.ShowAddressBarAttentionFade();
    EXPECT_FALSE(fade.ShownBorderColor());
    // One millisecond before the end the alpha already rounds to 0, but a colour is still set.
    // Only the tick at 1350 ms clears it and stops the fade.
    clock.Now = clock.Now.addMSecs(1349);
    fade.OnAddressBarAttentionTick();
    EXPECT_EQ(fade.ShownBorderColor(), QColor(0xFF, 0, 0, 0));
    clock.Now = clock.Now.addMSecs(1);
    fade.OnAddressBarAttentionTick();
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_FALSE(fade.ShownBorderColor());
    EXPECT_EQ(box.styleSheet(), BoxStyle);

    // The real timer ends the fade by itself.
    fade.ShowAddressBarAttentionFade();
    QTimer advance;
    // Each 5 ms of real time adds 100 ms to the clock, so the fade is over after about 14 steps.
    QObject::connect(&advance, &QTimer::timeout, [&clock] { clock.Now = clock.Now.addMSecs(100); });
    advance.start(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fade.IsRunning(); }, 5000));
    EXPECT_FALSE(fade.ShownBorderColor());
}
