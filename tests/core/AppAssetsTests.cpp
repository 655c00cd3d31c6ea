/*
 * Loads the icon and logo images from the addresses AppAssets publishes, once registration has
 * run, and pins the logo to 256x256 pixels.
 */
#include "core/assets/AppAssets.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace qzo;

TEST(AppAssetsTest, IconAndLogoOpenByTheirAddresses)
{
    AppAssets::EnsureRegistered();
    const QImage icon(AppAssets::IconPath);
    const QImage logo(AppAssets::LogoPath);
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), QSize(256, 256));
}
