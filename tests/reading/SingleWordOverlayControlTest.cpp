/*
 * Checks how a single word is split, styled, measured and scaled in its overlay. Each test goes
 * through Show, which sets the appearance, stores the word and then updates the display; only
 * after that are the two text parts, their fonts, the measured size and the scale read. The word
 * consists of a prefix and a suffix, and the prefix is used only for the Bioniq weight. The last
 * test also grabs the picture to see that the fitted word is really drawn.
 */
#include "reading/SingleWordOverlayControl.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

namespace qzo::test {
namespace {

class SingleWordOverlayControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fitting and pixel checks below calculate with this width of 800 and with 200 as the
        // middle row.
        overlay.resize(800, 400);
        overlay.show();
    }

    void Show(const QString& word, ViewerWeights weight, double size = 1.0, std::optional<QString> family = std::nullopt)
    {
        overlay.UpdateAppearance(Qt::yellow, Qt::darkBlue, size, family, weight);
        overlay.SetCurrentWord(word);
        overlay.UpdateDisplayedWord();
    }

    SingleWordOverlayControl overlay;
};

TEST_F(SingleWordOverlayControlTest, BioniqDrawsTheFirstHalfOfAWordBold)
{
    Show(QStringLiteral("reads"), ViewerWeights::Bioniq);
    // The prefix takes half the letters, rounded up: 3 of 5, 2 of 4. A single letter is the
    // exception and stays entirely in the regular suffix.
    EXPECT_EQ(overlay.PrefixText(), "rea");
    EXPECT_EQ(overlay.SuffixText(), "ds");
    EXPECT_EQ(overlay.PrefixFont().weight(), 700);
    EXPECT_EQ(overlay.SuffixFont().weight(), 400);

    Show(QStringLiteral("word"), ViewerWeights::Bioniq);
    EXPECT_EQ(overlay.PrefixText(), "wo");
    EXPECT_EQ(overlay.SuffixText(), "rd");

    Show(QStringLiteral("a"), ViewerWeights::Bioniq);
    EXPECT_EQ(overlay.PrefixText(), QString());
    EXPECT_EQ(overlay.SuffixText(), "a");
    EXPECT_EQ(overlay.SuffixFont().weight(), 400);

    Show(QString(), ViewerWeights::Bioniq);
    EXPECT_EQ(overlay.PrefixText() + overlay.SuffixText(), QString());
    EXPECT_EQ(overlay.MeasuredWordSize().width(), 0);
}

TEST_F(SingleWordOverlayControlTest, WeightsAndSizesFollowTheAppearance)
{
    Show(QStringLiteral("bold"), ViewerWeights::Bold, 1.5);
    // The factor scales a base size of 120: 120 * 1.5 = 180. A factor of 0 falls back to the base
    // size instead of making the word vanish.
    EXPECT_DOUBLE_EQ(overlay.FontSize(), 180);
    EXPECT_EQ(overlay.SuffixFont().pixelSize(), 180);
    EXPECT_EQ(overlay.SuffixFont().weight(), 700);
    // Outside Bioniq the whole word sits in the suffix, so that font alone describes it.
    EXPECT_EQ(overlay.PrefixText(), QString());

    Show(QStringLiteral("slanted"), ViewerWeights::Italic);
    EXPECT_TRUE(overlay.SuffixFont().italic());
    EXPECT_EQ(overlay.SuffixFont().weight(), 400);

    Show(QStringLiteral("plain"), ViewerWeights::Default);
    EXPECT_FALSE(overlay.SuffixFont().italic());
    EXPECT_EQ(overlay.SuffixFont().weight(), 400);
    EXPECT_EQ(overlay.SuffixFont().family(), QApplication::font().family());

    Show(QStringLiteral("plain"), ViewerWeights::Default, 0.0);  // no size: the normal size
    EXPECT_DOUBLE_EQ(overlay.FontSize(), 120);
}

TEST_F(SingleWordOverlayControlTest, LongWordsShrinkToFitInsideTheMarginsShortOnesKeepTheirSize)
{
    Show(QStringLiteral("hi"), ViewerWeights::Default);
    EXPECT_DOUBLE_EQ(overlay.ContentScale(), 1.0);
    const double shortWidth = overlay.MeasuredWordSize().width();
    EXPECT_GT(shortWidth, 0);

    Show(QString(28, u'W'), ViewerWeights::Bioniq);
    // The size before scaling. It has to exceed the view, or the shrinking would not be tested at
    // all.
    const QSizeF natural = overlay.MeasuredWordSize();
    ASSERT_GT(natural.width(), 800);
    const double scale = overlay.ContentScale();
    EXPECT_LT(scale, 1.0);
    // The scale fits the word exactly between the two margins, so the scaled width is the view's
    // width less both of them.
    EXPECT_NEAR(natural.width() * scale, 800 - 2 * SingleWordOverlayControl::Margin, 0.5);

    // Drawn inside the view in the reading colours.
    const QImage image = overlay.grab().toImage();
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::darkBlue));
    EXPECT_EQ(image.pixelColor(16, 200), QColor(Qt::darkBlue));  // the margin stays clear
    bool drawn = false;
    // Searches the middle row for one pixel of the pure text colour. Edges are blended with the
    // background, so a fixed position might miss it.
    for (int x = 32; x < 768 && !drawn; ++x)
        drawn = image.pixelColor(x, 200) == QColor(Qt::yellow);
    EXPECT_TRUE(drawn);

    // The bold half is wider than the same letters at the regular weight.
    Show(QString(28, u'W'), ViewerWeights::Default);
    EXPECT_LT(overlay.MeasuredWordSize().width(), natural.width());
}

} // namespace
} // namespace qzo::test
