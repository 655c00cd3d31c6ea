/*
 * Covers three parts of the settings visuals: the colours computed from an AppConfig, the brushes
 * and widget palette written from them, and the stepping through schemes, fonts and weights. Blend
 * is checked first with fixed numbers, and later tests use it to express expected palette colours.
 * The cycling tests change one AppConfig step by step, so their assertions depend on the values
 * set just before.
 */
#include "core/visuals/ResourceDictionary.h"
#include "core/visuals/SettingsVisualUtilities.h"

#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using namespace qzo;

namespace {

Color Argb(quint32 argb)
{
    return Color::FromArgb(argb);
}

// Each channel, alpha included, is mixed as X plus T times the difference to Y. The second row
// tells the rounding modes apart: rounding halves up would turn the alpha and red value 0.5 into
// 1, while half to even gives 0.
TEST(SettingsVisualPalette, BlendRoundsHalvesToEvenAndClampsT)
{
    struct Case
    {
        Color X, Y;
        double T;
        Color Expected;
    };
    const Case cases[] = {
        {Argb(0xFF000000), Argb(0xFFFFFFFF), 0.5, Argb(0xFF808080)},  // 127.5 -> 128
        {Argb(0x00000000), Argb(0x01010303), 0.5, Argb(0x00000202)},  // 0.5 -> 0, 1.5 -> 2
        {Argb(0xFF102030), Argb(0x80FFFFFF), 1.5, Argb(0x80FFFFFF)},  // t above 1 counts as 1
        {Argb(0xFF102030), Argb(0x80FFFFFF), -2, Argb(0xFF102030)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsVisualUtilities::Blend(c.X, c.Y, c.T), c.Expected) << c.T;
}

// With no scheme selected the base is white with dark grey text. CardActive in numbers: red goes
// from 255 towards 85 by 16 percent, 227.8, which rounds to 228 or 0xE4; green gives 240 and blue
// 217.
TEST(SettingsVisualPalette, WithoutSchemeUsesLightColoursAndTheAccent)
{
    AppConfig settings;
    settings.GlobalAccentColor = Argb(0xFF55A012);
    const SettingsVisualPalette palette = SettingsVisualUtilities::CreatePalette(settings);
    EXPECT_EQ(palette.Surface, Argb(0xFFFFFFFF));
    EXPECT_EQ(palette.Foreground, Argb(0xFF333333));
    EXPECT_EQ(palette.Muted, Argb(0xFF707070));
    EXPECT_EQ(palette.CardActive, Argb(0xFFE4F0D9));  // white with 16 % of the accent
    // The selection keeps the accent's colour and changes only its alpha, to 0x33 here and to 0x60
    // in the scheme test below.
    EXPECT_EQ(palette.InputSelection, Argb(0x3355A012));
    EXPECT_EQ(palette.Danger, Argb(0xFFC62828));

    // A selected name that matches no scheme must act like no selection, even though the list
    // holds a scheme that could be picked up by mistake.
    settings.CustomColorSchemes = {CustomColorScheme(u"1"_qs, Argb(0xFF000000), Argb(0xFFFFFFFF))};
    settings.SelectedSchemeName = u"no such scheme"_qs;
    EXPECT_EQ(SettingsVisualUtilities::CreatePalette(settings), palette);
}

// A scheme is found by its selected name alone; its kind and enabled state matter for cycling or
// elsewhere, not for the palette.
TEST(SettingsVisualPalette, SelectedSchemeTintsEvenWhenAdvancedOrDisabled)
{
    AppConfig settings;
    settings.GlobalAccentColor = Argb(0xFF55A012);
    CustomColorScheme advanced(u"4"_qs, CustomColorSchemeKind::Advanced, false);
    advanced.Foreground = Argb(0xFFFFFF00);
    advanced.Background = Argb(0xFF000080);
    settings.CustomColorSchemes = {advanced};
    settings.SelectedSchemeName = u"4"_qs;
    const SettingsVisualPalette palette = SettingsVisualUtilities::CreatePalette(settings);
    EXPECT_EQ(palette.Surface, Argb(0xFF000080));
    EXPECT_EQ(palette.Foreground, Argb(0xFFFFFF00));
    // Muted lies 45 percent of the way from the foreground to the background. The order of the
    // arguments matters, as swapping them would give 55 percent.
    EXPECT_EQ(palette.Muted, SettingsVisualUtilities::Blend(Argb(0xFFFFFF00), Argb(0xFF000080), 0.45));
    EXPECT_EQ(palette.CardActive, SettingsVisualUtilities::Blend(Argb(0xFF000080), Argb(0xFF55A012), 0.16));
    EXPECT_EQ(palette.InputSelection, Argb(0x6055A012));
    // The fixed red is pulled 15 percent towards the scheme's foreground; without a scheme it is
    // used as it stands.
    EXPECT_EQ(palette.Danger, SettingsVisualUtilities::Blend(Argb(0xFFC62828), Argb(0xFFFFFF00), 0.15));
}

// Resources are set on the outermost widget, then looked up from two levels below. This covers
// both ways down: the brush search climbs through the parents, while the colours of the palette
// arrive by Qt's inheritance.
TEST(SettingsVisualResources, BrushesAreWrittenInOrderRecolouredInPlaceAndFoundFromInside)
{
    QWidget panel;
    auto* card = new QWidget(&panel);
    auto* inner = new QWidget(card);
    AppConfig settings;
    SettingsVisualUtilities::ApplyResources(&panel, settings);

    ResourceDictionary* dictionary = ResourceDictionary::Of(&panel);
    ASSERT_NE(dictionary, nullptr);
    // Compares the order as well as the content, so adding or moving a key needs the same change
    // in ResourceKeys and in the code that writes them.
    EXPECT_EQ(dictionary->Keys(), SettingsVisualUtilities::ResourceKeys());
    EXPECT_EQ(dictionary->Keys().size(), 13);
    BrushResource* surface = ResourceDictionary::FindBrush(inner, u"SettingsSurfaceBrush"_qs);
    ASSERT_EQ(surface, dictionary->Brush(u"SettingsSurfaceBrush"_qs));
    EXPECT_EQ(surface->Color(), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(inner->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xFF));

    // Watching starts after the first call, so the count covers only the switch from white to
    // black.
    QSignalSpy changed(surface, &BrushResource::ColorChanged);
    // The constructor takes the foreground before the background: this is white text on black.
    settings.CustomColorSchemes = {CustomColorScheme(u"2"_qs, Argb(0xFFFFFFFF), Argb(0xFF000000))};
    settings.SelectedSchemeName = u"2"_qs;
    SettingsVisualUtilities::ApplyResources(&panel, settings);
    EXPECT_EQ(ResourceDictionary::FindBrush(inner, u"SettingsSurfaceBrush"_qs), surface);
    EXPECT_EQ(surface->Color(), QColor(0, 0, 0));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(inner->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0xFF));
}

// The widget has no parent and no resources of its own, so a hit can only come from the
// application. An unknown key ends in a null pointer, which callers have to check before using the
// result.
TEST(SettingsVisualResources, LookupFallsBackToTheApplication)
{
    ResourceDictionary::Application().SetBrush(u"ApplicationAccentBrush"_qs, QColor(1, 2, 3));
    QWidget loose;
    ASSERT_NE(ResourceDictionary::FindBrush(&loose, u"ApplicationAccentBrush"_qs), nullptr);
    EXPECT_EQ(ResourceDictionary::FindBrush(&loose, u"ApplicationAccentBrush"_qs)->Color(), QColor(1, 2, 3));
    EXPECT_EQ(ResourceDictionary::FindBrush(&loose, u"NoSuchBrush"_qs), nullptr);
}

// Cycling ----------------------------------------------------------------------------------------

AppConfig WithSchemes(std::initializer_list<std::pair<const char16_t*, bool>> schemes)
{
    AppConfig settings;
    for (const auto& [name, enabled] : schemes) {
        // All schemes share one pair of colours, because the cycling tests compare names only. The
        // enabled flag is set after construction.
        CustomColorScheme scheme(QString::fromUtf16(name), Argb(0xFF000000), Argb(0xFFFFFFFF));
        scheme.IsEnabled = enabled;
        settings.CustomColorSchemes.append(scheme);
    }
    return settings;
}

// The four schemes form a cycle of three entries: none, 1 and 3. From the unlisted name 2, counted
// as none, one step forward gives 1 and one step back wraps to 3.
TEST(SettingsVisualCycling, ColourSchemesWrapThroughNone)
{
    AppConfig settings = WithSchemes({{u"1", true}, {u"2", false}, {u"3", true}, {u"3", true}});
    struct Case
    {
        std::optional<QString> Current;
        bool Reverse;
        std::optional<QString> Next;
    };
    const Case cases[] = {
        {std::nullopt, false, u"1"_qs},
        {u"1"_qs, false, u"3"_qs},          // the disabled scheme is skipped
        {u"3"_qs, false, std::nullopt},     // the duplicate counts once; from the last back to none
        {std::nullopt, true, u"3"_qs},      // backward from none: the last
        {u"3"_qs, true, u"1"_qs},
        {u"2"_qs, false, u"1"_qs},          // not in the cycle: counts as the first entry
        {u"2"_qs, true, u"3"_qs},           // ...and backward gives the last
    };
    for (const Case& c : cases) {
        settings.SelectedSchemeName = c.Current;
        EXPECT_EQ(SettingsVisualUtilities::GetNextColorSchemeName(settings, c.Reverse), c.Next)
            << c.Current.value_or(u"<none>"_qs).toStdString() << (c.Reverse ? " reverse" : "");
    }
    // Only none is left in the cycle, so the stale name 1 leads to no scheme instead of staying
    // selected.
    settings.CustomColorSchemes.clear();
    settings.SelectedSchemeName = u"1"_qs;
    EXPECT_EQ(SettingsVisualUtilities::GetNextColorSchemeName(settings, false), std::nullopt);
}

// The list shrinks to none, Arial, Verdana. Were the second Arial kept, the step after Verdana
// would give Arial again and not return to none.
TEST(SettingsVisualCycling, FontsSkipEmptySlotsAndDuplicates)
{
    AppConfig settings;
    settings.EnabledAccessibilityFontFamilies = QStringList{u"Arial"_qs, QString(), u"Verdana"_qs, u"Arial"_qs};
    EXPECT_EQ(SettingsVisualUtilities::GetNextFontFamily(settings, false), u"Arial"_qs);
    settings.SelectedAccessibilityFontFamily = u"Arial"_qs;
    EXPECT_EQ(SettingsVisualUtilities::GetNextFontFamily(settings, false), u"Verdana"_qs);
    settings.SelectedAccessibilityFontFamily = u"Verdana"_qs;
    EXPECT_EQ(SettingsVisualUtilities::GetNextFontFamily(settings, false), std::nullopt);
    EXPECT_EQ(SettingsVisualUtilities::GetNextFontFamily(settings, true), u"Arial"_qs);

    // A list that was never set behaves like an empty one: none follows none in both directions.
    settings.EnabledAccessibilityFontFamilies.reset();
    EXPECT_EQ(SettingsVisualUtilities::GetNextFontFamily(settings, false), std::nullopt);
    EXPECT_EQ(SettingsVisualUtilities::GetNextFontFamily(settings, true), std::nullopt);
}

// Default is the fixed start of the cycle, so listing it after Bold adds no second entry. The
// cycle is Default, Bold.
TEST(SettingsVisualCycling, WeightsStartAtDefault)
{
    AppConfig settings;
    settings.EnabledAccessibilityWeights = QList<ViewerWeights>{ViewerWeights::Bold, ViewerWeights::Default};
    EXPECT_EQ(SettingsVisualUtilities::GetNextWeight(settings, false), ViewerWeights::Bold);
    settings.SelectedAccessibilityWeight = ViewerWeights::Bold;
    EXPECT_EQ(SettingsVisualUtilities::GetNextWeight(settings, false), ViewerWeights::Default);
    settings.SelectedAccessibilityWeight = ViewerWeights::Bioniq;  // not enabled
    EXPECT_EQ(SettingsVisualUtilities::GetNextWeight(settings, false), ViewerWeights::Bold);
    // Bioniq counts as the first entry, and in a cycle of two the backward step meets the same
    // neighbour. A second Default at the end would show up here.
    EXPECT_EQ(SettingsVisualUtilities::GetNextWeight(settings, true), ViewerWeights::Bold);

    settings.EnabledAccessibilityWeights.reset();
    EXPECT_EQ(SettingsVisualUtilities::GetNextWeight(settings, false), ViewerWeights::Default);
}

} // namespace
