/*
 * Checks a card with a title, a state label and a switch. The switch and the card are separate
 * targets: flipping the switch emits ToggleChanged, while a click or key on the rest of the card
 * emits CardClicked and leaves the state to the listener, who sets it through SetToggleState.
 * Colours come from an accent brush looked up in resource dictionaries; the card blends it for the
 * switch and darkens it for the label where contrast is too low. The last part checks the blending
 * arithmetic and the lookup in the application's resources.
 */
#include "core/visuals/ResourceDictionary.h"
#include "settingsui/cards/CardToggleSwitch.h"
#include "settingsui/cards/SettingCardBorder.h"
#include "settingsui/cards/ReadableColors.h"
#include "settingsui/cards/ToggleSettingCard.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

const QString On = QStringLiteral("Enabled");
const QString Off = QStringLiteral("Disabled");

class ToggleSettingCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_card.Setup(QStringLiteral("Debug"), QStringLiteral("fa-solid fa-gauge-high"), false, false, On, Off,
                     QStringLiteral("Debug"));
        m_card.resize(1200, 200);
        m_card.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_card));
    }

    // Reads a colour the card has stored on the switch under the given key, which shows the result
    // of the accent lookup without painting.
    QColor SwitchBrush(const char* key) const
    {
        return m_card.EnableSwitch()->ResourceColor(QString::fromLatin1(key));
    }

    ToggleSettingCard m_card;
};

TEST_F(ToggleSettingCardTest, SetupFillsTheCardAndNamesItsParts)
{
    EXPECT_EQ(m_card.TitleText()->text(), QStringLiteral("Debug"));
    EXPECT_EQ(m_card.ToggleLabel()->text(), Off);
    EXPECT_FALSE(m_card.EnableSwitch()->isChecked());
    EXPECT_EQ(m_card.CardBorder()->accessibleName(), QStringLiteral("Debug"));
    EXPECT_EQ(m_card.EnableSwitch()->accessibleName(), QStringLiteral("Debug"));
    EXPECT_EQ(m_card.ToggleLabel()->accessibleName(), Off);
    EXPECT_TRUE(m_card.CardBorder()->HasStyleClass(QStringLiteral("InteractiveCard")));
    EXPECT_EQ(m_card.ToggleLabel()->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF707070))
        << "an off state shows in the muted colour";
}

// The switch lies inside the card, so its click must be used up there and not also reach the card
// as a card click.
TEST_F(ToggleSettingCardTest, AClickOnTheSwitchFlipsItAndNeverClicksTheCard)
{
    QSignalSpy clicked(&m_card, &ToggleSettingCard::CardClicked);
    QSignalSpy toggled(&m_card, &ToggleSettingCard::ToggleChanged);
    QTest::mouseClick(m_card.EnableSwitch(), Qt::LeftButton);
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_TRUE(toggled.at(0).at(1).toBool());
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(ToggleSettingCardTest, AClickElsewhereOrEnterOrSpaceClicksTheCardOnly)
{
    QSignalSpy clicked(&m_card, &ToggleSettingCard::CardClicked);
    QSignalSpy toggled(&m_card, &ToggleSettingCard::ToggleChanged);
    // The title is a child of the card, and a click on it must count as a click on the card.
    QTest::mouseClick(m_card.TitleText(), Qt::LeftButton);
    m_card.CardBorder()->setFocus();
    QTest::keyClick(m_card.CardBorder(), Qt::Key_Return);
    QTest::keyClick(m_card.CardBorder(), Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 3);
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_FALSE(m_card.EnableSwitch()->isChecked()) << "the switch waits for SetToggleState";
}

TEST_F(ToggleSettingCardTest, SetToggleStateReportsOnlyAChangeButAlwaysRefreshesTheText)
{
    QSignalSpy toggled(&m_card, &ToggleSettingCard::ToggleChanged);
    // Puts a wrong text in the label to prove that setting the state it already has, false,
    // rewrites the text although no signal is sent.
    m_card.ToggleLabel()->setText(QStringLiteral("stale"));
    m_card.SetToggleState(false, On, Off);
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_EQ(m_card.ToggleLabel()->text(), Off);
    m_card.SetToggleState(true, On, Off);
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_EQ(m_card.ToggleLabel()->text(), On);
    EXPECT_EQ(m_card.ToggleLabel()->accessibleName(), On);
    // The accent, darkened where it falls short of 4.5:1 on what lies behind it (a card outside
    // the panel finds no brushes: white).
    const QColor shown = m_card.ToggleLabel()->palette().color(QPalette::WindowText);
    // The default accent reaches only about 3.3:1 on white, so the label cannot show it unchanged.
    // The hue check below makes sure it was darkened and not swapped for another colour.
    EXPECT_GE(ReadableColors::ContrastRatio(shown, Qt::white), ReadableColors::NormalTextRatio);
    EXPECT_NEAR(shown.hueF(), QColor::fromRgba(0xFF55A012).hueF(), 0.01);
}

// Setting the same state twice must not add the class twice, or one removal would leave a copy
// behind. The other class, InteractiveCard, has to survive both changes.
TEST_F(ToggleSettingCardTest, TheActiveClassIsAddedOnceAndRemovedQuietly)
{
    m_card.SetIsActiveBoolean(true);
    m_card.SetIsActiveBoolean(true);
    EXPECT_EQ(m_card.CardBorder()->StyleClasses().count(QStringLiteral("Active")), 1);
    EXPECT_EQ(m_card.CardBorder()->CurrentBorderWidth(), 4);
    m_card.SetIsActiveBoolean(false);
    m_card.SetIsActiveBoolean(false);
    EXPECT_FALSE(m_card.CardBorder()->HasStyleClass(QStringLiteral("Active")));
    EXPECT_EQ(m_card.CardBorder()->StyleClasses(), QStringList{QStringLiteral("InteractiveCard")});
}

TEST_F(ToggleSettingCardTest, TheSwitchFollowsTheAccentWithItsDarkenedPointerOverColour)
{
    EXPECT_EQ(SwitchBrush("ToggleSwitchFillOn"), QColor::fromRgba(0xFF55A012));
    // The pointer-over colour is the accent mixed with 12% black: 0x55 is 85, times 0.88 is 74.8,
    // rounded to 75 or 0x4B, and the other channels likewise give 0x8D and 0x10.
    EXPECT_EQ(SwitchBrush("ToggleSwitchStrokeOnPointerOver"), QColor::fromRgba(0xFF4B8D10))
        << "not the #FF4A8B10 of the layout";
    EXPECT_EQ(SwitchBrush("ToggleSwitchFillOff"), QColor::fromRgba(0xFFE0E0E0));

    ResourceDictionary::Ensure(&m_card).SetBrush(QStringLiteral("ApplicationAccentBrush"), QColor::fromRgba(0xFF0000FF));
    // The test refreshes the text after replacing the brush, and the switch colours must then
    // follow the new accent. Full blue 255 times 0.88 is 224.4, which gives 0xE0.
    m_card.UpdateToggleText(On, Off);
    EXPECT_EQ(SwitchBrush("ToggleSwitchStrokeOn"), QColor::fromRgba(0xFF0000FF));
    EXPECT_EQ(SwitchBrush("ToggleSwitchFillOnPointerOver"), QColor::fromRgba(0xFF0000E0));
}

TEST_F(ToggleSettingCardTest, ApplicationCursorHidesThePointerOverTheCardAndItsSwitch)
{
    m_card.ApplyApplicationCursor(true);
    EXPECT_EQ(m_card.cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(m_card.EnableSwitch()->cursor().shape(), Qt::BlankCursor);
    m_card.ApplyApplicationCursor(false);
    EXPECT_EQ(m_card.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(m_card.CardBorder()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(m_card.EnableSwitch()->cursor().shape(), Qt::PointingHandCursor);
}

// Two ARGB colours, the share of the second one and the blend they must give.
struct BlendCase
{
    const char* name;
    quint32 a;
    quint32 b;
    double weight;
    quint32 expected;
};

void PrintTo(const BlendCase& c, std::ostream* os)
{
    *os << c.name;
}

class BlendColorsTest : public ::testing::TestWithParam<BlendCase>
{
};

// Alpha is blended like the other channels, and ties go to the even number: halfway between 0 and
// 1 gives 0, halfway between 1 and 2 gives 2. A weight outside 0 to 1 is limited, so -1 returns
// the first colour and 2 the second, with its alpha of 0x80.
TEST_P(BlendColorsTest, BlendsEachChannelHalvesToEven)
{
    const BlendCase& c = GetParam();
    EXPECT_EQ(ToggleSettingCard::BlendColors(Color::FromArgb(c.a), Color::FromArgb(c.b), c.weight).ToArgb(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlendColorsTest,
    ::testing::Values(BlendCase{"AccentDarkened", 0xFF55A012, 0xFF000000, 0.12, 0xFF4B8D10},
                      BlendCase{"WeightBelowZeroGivesA", 0xFF102030, 0x80FFFFFF, -1.0, 0xFF102030},
                      BlendCase{"WeightAboveOneGivesB", 0xFF102030, 0x80FFFFFF, 2.0, 0x80FFFFFF},
                      BlendCase{"HalfBetweenZeroAndOneIsZero", 0x00000000, 0x01010101, 0.5, 0x00000000},
                      BlendCase{"HalfBetweenOneAndTwoIsTwo", 0x01010101, 0x02020202, 0.5, 0x02020202}),
    [](const ::testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

TEST(ToggleSettingCardOutsideAWindowTest, FindsTheAccentInTheApplicationsResources)
{
    ResourceDictionary& application = ResourceDictionary::Application();
    // Set before Setup, which reads the accent when it colours the label.
    application.SetBrush(QStringLiteral("ApplicationAccentBrush"), QColor::fromRgba(0xFFAA0000));
    ToggleSettingCard card;
    card.Setup(QStringLiteral("T"), QString(), false, true, On, Off, QString());
    EXPECT_EQ(card.RetrieveAccentColor().ToArgb(), 0xFFAA0000u);
    // This red already has more than 4.5:1 on white, so the label shows it without darkening.
    EXPECT_EQ(card.ToggleLabel()->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFAA0000));
    EXPECT_EQ(card.CardBorder()->accessibleName(), QString()) << "no automation name leaves the names alone";
    // The application's dictionary is shared by the whole process, and other tests here expect
    // this green accent, so it is put back.
    application.SetBrush(QStringLiteral("ApplicationAccentBrush"), QColor::fromRgba(0xFF55A012));
}

} // namespace
