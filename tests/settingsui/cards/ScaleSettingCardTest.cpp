/*
 * Checks a card that edits a number with a slider and shows it as text with a suffix. Setup rounds
 * the value, limits it to the range and passes it to the slider; later changes go from the slider
 * through the card, which rounds them, writes them back and emits ScaleChanged. The parameterised
 * tests cover that arithmetic without a window, while the drag fixture shows a card and sends it
 * mouse and key events. The text depends on the process-wide default locale, so the tests that
 * compare it with a decimal mark set the locale first or restore it afterwards.
 */
#include "settingsui/cards/ScaleSettingCard.h"
#include "settingsui/cards/ScaleSlider.h"

#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace qzo;

namespace {

// One row of Setup input with the slider value, text and key step it must give.
struct SetupCase
{
    const char* name;
    double value;
    double minimum;
    double maximum;
    int decimals;
    const char* suffix;
    double expectedValue;
    const char* expectedText;
    double expectedSmallChange;
};

// GoogleTest finds this by argument lookup and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const SetupCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScaleSettingCardSetupTest : public ::testing::TestWithParam<SetupCase>
{
protected:
    // The expected texts use a decimal point, so the result must not depend on the locale of the
    // machine.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English)); }
};

TEST_P(ScaleSettingCardSetupTest, RoundsHalvesToEvenAndLimitsToTheRange)
{
    const SetupCase& c = GetParam();
    ScaleSettingCard card;
    card.Setup(QStringLiteral("App scale"), c.value, QStringLiteral("App scale"), c.minimum, c.maximum,
               QStringLiteral("fa-solid fa-maximize"), std::nullopt, QString::fromLatin1(c.suffix), c.decimals);
    EXPECT_DOUBLE_EQ(card.Slider()->Value(), c.expectedValue);
    EXPECT_EQ(card.ValueText()->text(), QString::fromUtf8(c.expectedText));
    EXPECT_DOUBLE_EQ(card.Slider()->SmallChange(), c.expectedSmallChange);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleSettingCardSetupTest,
    ::testing::Values(SetupCase{"HalfDown", 1.25, 1, 5, 1, "x", 1.2, "1.2x", 0.1},
                      SetupCase{"HalfUp", 1.35, 1, 5, 1, "x", 1.4, "1.4x", 0.1},
                      SetupCase{"BelowTheRange", 0.2, 0.5, 3, 1, "x", 0.5, "0.5x", 0.1},
                      SetupCase{"AboveTheRange", 9, 0.5, 3, 1, "x", 3, "3.0x", 0.1},
                      SetupCase{"FiveDecimalsAreThree", 1.23456, 1, 5, 5, "x", 1.235, "1.235x", 0.1},
                      SetupCase{"NegativeDecimalsAreNone", 8.4, 0, 100, -1, "%", 8, "8%", 1.0}),
    [](const ::testing::TestParamInfo<SetupCase>& info) { return std::string(info.param.name); });

TEST(ScaleSettingCardTest, AMinimumAboveTheMaximumIsAnArgumentError)
{
    ScaleSettingCard card;
    EXPECT_THROW(card.Setup(QStringLiteral("T"), 1, QString(), 3, 2, QString(), std::nullopt, QStringLiteral("x"), 1),
                 std::invalid_argument);
}

TEST(ScaleSettingCardTest, NumbersFollowTheUsersCultureAndAnAbsentSuffixShowsTheBareNumber)
{
    QLocale::setDefault(QLocale(QLocale::German));
    ScaleSettingCard card;
    card.Setup(QStringLiteral("T"), 1.5, QString(), 1, 5, QString(), std::nullopt, std::nullopt, 1);
    EXPECT_EQ(card.ValueText()->text(), QStringLiteral("1,5"));
    // The default locale is shared by the whole process, so it is put back for the tests that run
    // later.
    QLocale::setDefault(QLocale(QLocale::English));
}

class ScaleSettingCardDragTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_card.Setup(QStringLiteral("Cursor size"), 1.0, QStringLiteral("Cursor size"), 0.5, 3.0,
                     QStringLiteral("fa-solid fa-maximize"), std::nullopt, QStringLiteral("x"), 1);
        m_card.resize(1400, 200);
        m_card.show();
        // Mouse positions are computed from the slider's size, so the card must be laid out and on
        // screen before a test uses them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_card));
    }

    // Turns a share of the slider's width into a point at half its height. The height also matters
    // for a fraction of 0: QTest takes the null point (0, 0) as a request for the widget's centre.
    QPoint At(double fraction) const
    {
        return QPoint(int(fraction * m_card.Slider()->width()), m_card.Slider()->height() / 2);
    }

    ScaleSettingCard m_card;
};

TEST_F(ScaleSettingCardDragTest, APressJumpsToTheSnappedValueUnderThePointer)
{
    // The range 0.5 to 3.0 spans 2.5, so a quarter of the way is 0.5 + 0.625 = 1.125, which snaps
    // to 1.1, and halfway is 1.75, which snaps to 1.8.
    struct { double fraction; double expected; } cases[] = {{0.0, 0.5}, {0.25, 1.1}, {0.5, 1.8}, {0.75, 2.4}, {1.0, 3.0}};
    for (const auto& c : cases) {
        QTest::mouseClick(m_card.Slider(), Qt::LeftButton, {}, At(c.fraction));
        EXPECT_DOUBLE_EQ(m_card.Slider()->Value(), c.expected) << c.fraction;
    }
}

TEST_F(ScaleSettingCardDragTest, ADragIsBracketedAndReportsEachNewStepOnce)
{
    QSignalSpy started(&m_card, &ScaleSettingCard::SliderDragStarted);
    QSignalSpy completed(&m_card, &ScaleSettingCard::SliderDragCompleted);
    QSignalSpy changed(&m_card, &ScaleSettingCard::ScaleChanged);
    QTest::mousePress(m_card.Slider(), Qt::LeftButton, {}, At(0.25));
    // This move stays on the pressed point, so it must not report 1.1 a second time.
    QTest::mouseMove(m_card.Slider(), At(0.25));
    QTest::mouseMove(m_card.Slider(), At(0.5));
    QTest::mouseMove(m_card.Slider(), At(0.75));
    // Released beyond the slider's end: the slider keeps the pointer until the release.
    QTest::mouseRelease(m_card.Slider(), Qt::LeftButton, {}, QPoint(m_card.Slider()->width() + 50, 5));
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(completed.count(), 1);
    // The press and the two moves to new positions make three reports. The release beyond the end
    // adds none, so the last value stays 2.4 and does not jump to the maximum.
    ASSERT_EQ(changed.count(), 3);
    EXPECT_DOUBLE_EQ(changed.at(0).at(1).toDouble(), 1.1);
    EXPECT_DOUBLE_EQ(changed.at(2).at(1).toDouble(), 2.4);
    EXPECT_FALSE(m_card.IsDragging());
}

TEST_F(ScaleSettingCardDragTest, ARightPressStartsNoDrag)
{
    QSignalSpy started(&m_card, &ScaleSettingCard::SliderDragStarted);
    QTest::mousePress(m_card.Slider(), Qt::RightButton, {}, At(0.75));
    EXPECT_EQ(started.count(), 0);
    EXPECT_DOUBLE_EQ(m_card.Slider()->Value(), 1.0);
    // Releases the button so that no pressed state is left behind for the next test.
    QTest::mouseRelease(m_card.Slider(), Qt::RightButton, {}, At(0.75));
}

TEST_F(ScaleSettingCardDragTest, AKeyReportsTheRoundedValueOnce)
{
    QSignalSpy changed(&m_card, &ScaleSettingCard::ScaleChanged);
    m_card.Slider()->setFocus();
    QTest::keyClick(m_card.Slider(), Qt::Key_Right);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed.at(0).at(1).toDouble(), 1.1);
    EXPECT_DOUBLE_EQ(m_card.Slider()->Value(), 1.1);
    EXPECT_EQ(m_card.ValueText()->accessibleName(), QStringLiteral("Cursor size 1.1x"));
}

// The card writes the rounded value back to the slider, which changes the slider again. That
// second change must stay silent: 1.26 gives one report, already holding 1.3.
TEST_F(ScaleSettingCardDragTest, AValueBetweenStepsIsPutOnTheRoundedOne)
{
    QSignalSpy changed(&m_card, &ScaleSettingCard::ScaleChanged);
    m_card.Slider()->SetValue(1.26);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed.at(0).at(1).toDouble(), 1.3);
    EXPECT_DOUBLE_EQ(m_card.Slider()->Value(), 1.3);
}

} // namespace
