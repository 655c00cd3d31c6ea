/*
 * Checks that applying the global accent reaches the application properties, the application-wide
 * brush dictionary and the application palette. All of these outlive a single test, so each test
 * applies its own accent before it looks at anything.
 */
#include "core/Color.h"
#include "core/visuals/GlobalAccentResources.h"
#include "core/visuals/ResourceDictionary.h"

#include <QApplication>
#include <QBrush>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using namespace qzo;

TEST(GlobalAccentResourcesTest, WritesTheAccentUnderEveryColourAndBrushKey)
{
    const Color accent = Color::FromArgb(0xFF123456);
    GlobalAccentResources::ApplyGlobalAccent(accent);
    for (const QString& key : GlobalAccentResources::AccentColorKeys())
        EXPECT_EQ(qApp->property(key.toUtf8().constData()).value<QColor>(), accent.ToQColor()) << key.toStdString();
    for (const QString& key : GlobalAccentResources::AccentBrushKeys()) {
        EXPECT_EQ(qApp->property(key.toUtf8().constData()).value<QBrush>().color(), accent.ToQColor())
            << key.toStdString();
        // The property and the dictionary entry are separate stores under the same key, so both
        // are checked; the assertion guards the dereference below.
        ASSERT_NE(ResourceDictionary::Application().Brush(key), nullptr) << key.toStdString();
        EXPECT_EQ(ResourceDictionary::Application().Brush(key)->Color(), accent.ToQColor());
    }
    EXPECT_EQ(GlobalAccentResources::AccentColorKeys().size(), 7);
    EXPECT_EQ(GlobalAccentResources::AccentBrushKeys().first(), QStringLiteral("ApplicationAccentBrush"));
}

// The first accent makes sure the brush exists with a colour that differs from the second, so
// exactly one change signal is due. The pointer must stay the same, because holders of the brush
// learn of a new accent through that object.
TEST(GlobalAccentResourcesTest, RecoloursTheStoredBrushSoAWidgetOutsideAWindowFollows)
{
    GlobalAccentResources::ApplyGlobalAccent(Color::FromArgb(0xFF55A012));
    BrushResource* brush = ResourceDictionary::Application().Brush(QStringLiteral("ApplicationAccentBrush"));
    ASSERT_NE(brush, nullptr);
    QSignalSpy changed(brush, &BrushResource::ColorChanged);
    GlobalAccentResources::ApplyGlobalAccent(Color::FromArgb(0xFFAA0000));
    EXPECT_EQ(ResourceDictionary::Application().Brush(QStringLiteral("ApplicationAccentBrush")), brush);
    EXPECT_EQ(changed.count(), 1);
    // Without a parent there is no dictionary further up, so the lookup ends at the application's.
    QWidget loose;
    EXPECT_EQ(ResourceDictionary::FindBrush(&loose, QStringLiteral("ApplicationAccentBrush"))->Color(), QColor(0xAA, 0, 0));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), QColor(0xAA, 0, 0));
}
