/*
 * Checks the colours of the tolerance strip, first as pure calculations and then on the widget
 * that draws them. The strip has 101 positions: index 50 is the source colour, and the indexes
 * towards 0 and 100 move away from it further as the tolerance grows. Colours with enough
 * saturation move in hue, while near-greys move in lightness. The parameterised cases pin the two
 * ends and the middle, and the single tests cover limits, hue wrapping and repeated setup.
 */
#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/ColorRangePreviewControl.h"
#include "settingsui/cards/ColorSwatch.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace qzo;

namespace {

struct StripCase
{
    const char* name;
    Color source;
    double tolerance;
    Color left;
    Color middle;
    Color right;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of StripCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StripCase& c, std::ostream* os)
{
    *os << c.name;
}

Color Rgb(int r, int g, int b)
{
    // The casts keep the low 8 bits, so arguments must lie in 0 to 255; 256 would become 0.
    return Color::FromRgb(quint8(r), quint8(g), quint8(b));
}

// Takes the same two steps for each case: source to HSL, then HSL to the colour at the index. The
// source is passed along as well because the HSL value has no alpha, and the strip has to keep it.
Color StripColor(const StripCase& c, int index)
{
    const HslColor hsl = ColorRangePreviewControl::ConvertRgbToHsl(c.source);
    return ColorRangePreviewControl::CreatePreviewColor(hsl, c.source, c.tolerance, index);
}

class ColorRangeStripTest : public ::testing::TestWithParam<StripCase>
{
};

TEST_P(ColorRangeStripTest, EndsAndMiddleOfTheStrip)
{
    const StripCase& c = GetParam();
    EXPECT_EQ(StripColor(c, 0), c.left);
    EXPECT_EQ(StripColor(c, 50), c.middle);
    EXPECT_EQ(StripColor(c, 100), c.right);
}

// At tolerance 100 red moves 90 degrees each way: hue 270 is (128, 0, 255) and hue 90 is (128,
// 255, 0). The shift is not proportional: at tolerance 8 the 38 means about 9 degrees (38 / 255 *
// 60), more than 8 percent of 90. Mid grey moves by 94 of 255 in lightness, white and black by 46.
// The lambda supplies the test names, which must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorRangeStripTest,
    ::testing::Values(StripCase{"RedFullTolerance", Rgb(255, 0, 0), 100, Rgb(128, 0, 255), Rgb(255, 0, 0), Rgb(128, 255, 0)},
                      StripCase{"RedTolerance8", Rgb(255, 0, 0), 8, Rgb(255, 0, 38), Rgb(255, 0, 0), Rgb(255, 38, 0)},
                      StripCase{"WhiteFullTolerance", Rgb(255, 255, 255), 100, Rgb(209, 209, 209), Rgb(255, 255, 255),
                                Rgb(255, 255, 255)},
                      StripCase{"BlackFullTolerance", Rgb(0, 0, 0), 100, Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(46, 46, 46)},
                      StripCase{"GreyFullTolerance", Rgb(128, 128, 128), 100, Rgb(34, 34, 34), Rgb(128, 128, 128),
                                Rgb(222, 222, 222)},
                      StripCase{"GreyTolerance8", Rgb(128, 128, 128), 8, Rgb(116, 116, 116), Rgb(128, 128, 128),
                                Rgb(140, 140, 140)},
                      StripCase{"ZeroToleranceKeepsTheColour", Rgb(10, 120, 200), 0, Rgb(10, 120, 200), Rgb(10, 120, 200),
                                Rgb(10, 120, 200)},
                      StripCase{"SemiTransparentKeepsItsAlpha", Color(0x80, 255, 0, 0), 100, Color(0x80, 128, 0, 255),
                                Color(0x80, 255, 0, 0), Color(0x80, 128, 255, 0)}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

TEST(ColorRangeMathsTest, WhiteRightOfTheMiddleStaysWhiteAndBlackLeftStaysBlack)
{
    // White cannot get lighter nor black darker, so half of each strip stays flat at the limit
    // instead of wrapping round or overflowing.
    const Color white = Rgb(255, 255, 255);
    const Color black = Rgb(0, 0, 0);
    for (int i = 51; i <= 100; ++i)
        EXPECT_EQ(ColorRangePreviewControl::CreatePreviewColor(ColorRangePreviewControl::ConvertRgbToHsl(white), white, 100, i), white);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(ColorRangePreviewControl::CreatePreviewColor(ColorRangePreviewControl::ConvertRgbToHsl(black), black, 100, i), black);
}

TEST(ColorRangeMathsTest, SaturationOf008IsNeutralAndTheBandEdgesAreNarrow)
{
    // Lightness 0.5 and saturation exactly 0.08: r - g = 0.08 (in 255ths: 20.4 is not whole, so
    // build the HSL value directly).
    const HslColor borderline{200, 0.08, 0.5};
    const Color neutral = ColorRangePreviewControl::CreatePreviewColor(borderline, Rgb(0, 0, 0), 100, 100);
    EXPECT_EQ(neutral.R, neutral.G);
    EXPECT_EQ(neutral.G, neutral.B);
    // Lightness 0.15 takes the narrow band: 0.15 + 0.18 = 0.33.
    const Color narrow = ColorRangePreviewControl::CreatePreviewColor(HslColor{0, 0, 0.15}, Rgb(0, 0, 0), 100, 100);
    EXPECT_EQ(narrow.R, 84);
    // Lightness 0.85 too: 0.85 - 0.18 = 0.67.
    const Color narrowLight = ColorRangePreviewControl::CreatePreviewColor(HslColor{0, 0, 0.85}, Rgb(0, 0, 0), 100, 0);
    EXPECT_EQ(narrowLight.R, 171);
}

TEST(ColorRangeMathsTest, HueIsNormalisedIntoZeroTo360)
{
    EXPECT_DOUBLE_EQ(ColorRangePreviewControl::NormalizeHue(-90), 270);
    // The upper end is excluded: two full turns give 0, not 360.
    EXPECT_DOUBLE_EQ(ColorRangePreviewControl::NormalizeHue(720), 0);
    EXPECT_DOUBLE_EQ(ColorRangePreviewControl::NormalizeHue(365), 5);
    // With red as the largest channel the hue is 60 * (0 - 128) / 255, about -30.1, which wraps to
    // 329.9.
    const HslColor magenta = ColorRangePreviewControl::ConvertRgbToHsl(Rgb(255, 0, 128));
    EXPECT_NEAR(magenta.Hue, 329.9, 0.1);
    EXPECT_DOUBLE_EQ(magenta.Saturation, 1);
}

TEST(ColorRangePreviewControlTest, SetupBuilds101SwatchesWithTheFramedSourceInTheMiddle)
{
    ColorRangePreviewControl preview;
    EXPECT_EQ(preview.focusPolicy(), Qt::NoFocus);
    // Setup must be repeatable. Three calls still leave 101 swatches, both in the list and among
    // the child widgets, so old ones may not pile up in the grid.
    for (int i = 0; i < 3; ++i)
        preview.Setup(Rgb(255, 0, 0), 150, QStringLiteral("Color range preview 100%"));
    const QList<ColorSwatch*> swatches = preview.Swatches();
    ASSERT_EQ(swatches.size(), 101);
    EXPECT_EQ(preview.PreviewSwatchGrid()->findChildren<ColorSwatch*>().size(), 101);
    // 150 draws what 100 draws.
    EXPECT_EQ(swatches[0]->SwatchColor(), Rgb(128, 0, 255));
    // The frame marks the source colour at index 50; its neighbour at 49 has none.
    EXPECT_EQ(swatches[50]->BorderWidth(), 3);
    EXPECT_EQ(swatches[50]->BorderColor(), Rgb(255, 0, 0));
    EXPECT_EQ(swatches[49]->BorderWidth(), 0);
    EXPECT_EQ(preview.accessibleName(), QStringLiteral("Color range preview 100%"));

    // A blank name keeps the previous one; -5 draws what 0 draws.
    preview.Setup(Rgb(255, 0, 0), -5, QStringLiteral("  "));
    EXPECT_EQ(preview.accessibleName(), QStringLiteral("Color range preview 100%"));
    EXPECT_EQ(preview.CardBorder()->accessibleName(), QStringLiteral("Color range preview 100%"));
    EXPECT_EQ(preview.Swatches()[0]->SwatchColor(), Rgb(255, 0, 0));
}

} // namespace
