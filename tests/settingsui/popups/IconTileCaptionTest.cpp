#include "settingsui/popups/IconTileCaption.h"

#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

struct CaptionCase
{
    const char* Name;
    const char* DisplayName;
    const char* MustShow;  // the part that tells the icon apart, whole on the tile
    bool Elided;
};

class IconTileCaptionTest : public ::testing::TestWithParam<CaptionCase>
{
};

// A tile's caption fits its two lines of 124 pixels and shows the name after the style whole,
// broken after a hyphen if need be; only a name too long for two lines is elided, in its middle.
TEST_P(IconTileCaptionTest, ShowsTheDistinguishingPartWithinTwoLines)
{
    const CaptionCase& c = GetParam();
    QFont font;
    font.setPixelSize(16);
    font.setWeight(QFont::Weight(600));
    const QFontMetrics metrics(font);
    const QStringList lines = IconTileCaption::Lines(QString::fromLatin1(c.DisplayName), metrics, 124);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_LE(lines.size(), IconTileCaption::MaximumLines);
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), 124) << line.toStdString();
    const QString shown = lines.join(QString());
    if (c.Elided) {
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(lines.last().endsWith(QString::fromLatin1(c.MustShow).right(4))) << shown.toStdString();
    } else {
        EXPECT_TRUE(shown.contains(QString::fromLatin1(c.MustShow))) << shown.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, IconTileCaptionTest,
    ::testing::Values(CaptionCase{"ShortNameUnderItsStyle", "fa-solid fa-bell", "fa-bell", false},
                      CaptionCase{"StyleKeptWhenTheNameFitsWithoutPrefix", "fa-regular fa-address-book", "address-book", false},
                      CaptionCase{"LongNameBrokenAfterAHyphen", "fa-solid fa-circle-exclamation", "circle-exclamation", false},
                      CaptionCase{"OneWordName", "arrow-pointer", "arrow-pointer", false},
                      CaptionCase{"NameTooLongForTwoLinesIsElidedInTheMiddle",
                                  "fa-solid fa-person-walking-dashed-line-arrow-right-from-the-building", "building", true}),
    [](const ::testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.Name); });

} // namespace
