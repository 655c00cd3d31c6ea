/*
 * Renders the icon widget into transparent images and reads the pixels back to learn where it
 * painted, in which colour and whether it painted at all. Both helpers resize the widget to the
 * image first, because the widget's actual size sets the scale of the drawing, while the font size
 * sets the size hint. A counter of path lookups shows when the cached path is reused.
 */
#include "core/icons/FontAwesomeIcon.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using qzo::FontAwesomeIcon;

namespace {

// The box of the pixels the icon painted (alpha above half) into a transparent image.
QRect PaintedExtent(FontAwesomeIcon& icon, QSize size)
{
    icon.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the widget's background out of the image, so
    // the pixels found are the icon's own.
    icon.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Stays null when nothing is painted, which the callers test with isEmpty().
    QRect extent;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                extent |= QRect(x, y, 1, 1);
    return extent;
}

QRgb PixelAt(FontAwesomeIcon& icon, QSize size, QPoint at)
{
    icon.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    icon.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.pixel(at);
}

TEST(FontAwesomeIcon, PaintsTheGearInItsSquare)
{
    FontAwesomeIcon icon(u"fa-solid fa-gear"_qs);
    icon.SetFontSize(64);
    EXPECT_EQ(icon.sizeHint(), QSize(64, 64));
    const QRect extent = PaintedExtent(icon, QSize(64, 64));
    // The gear's path spans almost its whole 512 x 512 view box and has a hole in the middle.
    EXPECT_LE(extent.left(), 3);
    EXPECT_LE(extent.top(), 3);
    EXPECT_GE(extent.right(), 60);
    EXPECT_GE(extent.bottom(), 60);
    EXPECT_EQ(qAlpha(PixelAt(icon, QSize(64, 64), QPoint(32, 32))), 0);
}

TEST(FontAwesomeIcon, MeasuresASquareOfItsFontSize)
{
    FontAwesomeIcon icon;
    EXPECT_EQ(icon.sizeHint(), QSize(16, 16));
    icon.SetFontSize(-3);
    // A negative font size counts as zero.
    EXPECT_EQ(icon.sizeHint(), QSize(0, 0));
}

TEST(FontAwesomeIcon, WideIconTouchesBothSidesAndIsCentredVertically)
{
    // The keyboard icon's view box is 576 x 512.
    FontAwesomeIcon icon(u"fa-solid fa-keyboard"_qs);
    icon.SetFontSize(72);
    const QRect extent = PaintedExtent(icon, QSize(72, 72));
    EXPECT_LE(extent.left(), 1);
    EXPECT_GE(extent.right(), 70);
    // At 72 pixels the scale is 72 / 576 = 0.125, so the view box is 64 pixels high and leaves 4
    // above and below. Row 71 is the last one, so the check compares the upper gap with the lower.
    EXPECT_NEAR(extent.top(), 71 - extent.bottom(), 1);
    EXPECT_GT(extent.top(), 3);
}

TEST(FontAwesomeIcon, StretchedControlScalesTheIconUp)
{
    // The square spans x 0..448 and y 32..480 of its 448 x 512 view box.
    FontAwesomeIcon icon(u"fa-solid fa-square"_qs);
    // The scale is 112 / 448 = 128 / 512 = 0.25, which puts y 32..480 at 8..120. No font size is
    // set, so it does not limit the drawing.
    EXPECT_EQ(PaintedExtent(icon, QSize(112, 128)), QRect(0, 8, 112, 112));
}

TEST(FontAwesomeIcon, PaintsInItsForeground)
{
    FontAwesomeIcon icon(u"fa-solid fa-square"_qs);
    EXPECT_EQ(PixelAt(icon, QSize(32, 32), QPoint(16, 16)), qRgba(0, 0, 0, 255));
    icon.SetForeground(QColor(200, 10, 20));
    EXPECT_EQ(PixelAt(icon, QSize(32, 32), QPoint(16, 16)), qRgb(200, 10, 20));
}

TEST(FontAwesomeIcon, ParsesEachIconTextOnce)
{
    FontAwesomeIcon icon(u"fa-solid fa-gear"_qs);
    PaintedExtent(icon, QSize(16, 16));
    icon.SetIcon(u"fa-solid fa-gear"_qs);
    PaintedExtent(icon, QSize(24, 24));
    // Neither a new size nor setting the same text again causes another lookup.
    EXPECT_EQ(icon.PathLookups(), 1);
    icon.SetIcon(u"fa-solid fa-globe"_qs);
    PaintedExtent(icon, QSize(24, 24));
    EXPECT_EQ(icon.PathLookups(), 2);
}

TEST(FontAwesomeIcon, UnknownOrAbsentIconDrawsNothingAndRecovers)
{
    FontAwesomeIcon icon(u"fa-solid fa-gear"_qs);
    icon.SetValue(QString());
    EXPECT_EQ(icon.Icon(), u""_qs);
    // Needed beside the comparison above, because QString treats null and empty as equal.
    EXPECT_FALSE(icon.Icon().isNull());
    EXPECT_TRUE(PaintedExtent(icon, QSize(32, 32)).isEmpty());

    icon.SetIcon(u"fa-solid fa-no-such-icon"_qs);
    EXPECT_TRUE(PaintedExtent(icon, QSize(32, 32)).isEmpty());
    EXPECT_TRUE(icon.CachedViewBox().isNull());

    icon.SetIcon(u"fa-regular fa-circle"_qs);
    EXPECT_FALSE(PaintedExtent(icon, QSize(32, 32)).isEmpty());
}

TEST(FontAwesomeIcon, TakesNoFocusPointerOrAnnouncement)
{
    FontAwesomeIcon icon(u"fa-solid fa-gear"_qs);
    // Set before the icon changes, so the change has to clear it.
    icon.setAccessibleName(u"stale"_qs);
    icon.SetIcon(u"fa-solid fa-globe"_qs);
    EXPECT_EQ(icon.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(icon.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(icon.accessibleName().isEmpty());
    EXPECT_TRUE(icon.accessibleDescription().isEmpty());
}

} // namespace
