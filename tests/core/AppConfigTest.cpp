/*
 * Checks the defaults an AppConfig starts with, how its Ensure methods complete a partly filled
 * record, and how its text forms convert. The scheme and shortcut tests share one pattern: put a
 * few entries into the public list, call the Ensure method, then check that the existing entries
 * stand untouched at the front and that only what was lacking follows them. Shortcut lookups can
 * change the record too, so list sizes are checked after each step. The last two tests go through
 * the Serialized setters and getters, which stand between stored text and typed fields.
 */
#include "core/AppConfig.h"
#include "core/AppShortcutCatalog.h"
#include "core/FormatError.h"

#include <gtest/gtest.h>

using namespace qzo;

namespace {

QStringList SchemeNames(const AppConfig& config)
{
    QStringList names;
    for (const auto& scheme : config.CustomColorSchemes)
        names.append(scheme.Name.value_or(QStringLiteral("<none>")));
    return names;
}

}  // namespace

TEST(AppConfigTest, EnsureDefaultSchemesFillsAnEmptyListWithFourSchemes)
{
    AppConfig config;
    EXPECT_TRUE(config.CustomColorSchemes.isEmpty());
    config.EnsureDefaultSchemes();

    // Stops the test here if the list has another length, because the lines below index up to
    // schemes[3].
    ASSERT_EQ(SchemeNames(config), QStringList({"1", "2", "3", "4"}));
    const auto& schemes = config.CustomColorSchemes;
    // ToArgb puts alpha in the top byte, so 0xFF000000 is opaque black and 0xFFFFFFFF opaque
    // white. The first two schemes are each other's reverse.
    EXPECT_EQ(schemes[0].Foreground.ToArgb(), 0xFF000000u);
    EXPECT_EQ(schemes[0].Background.ToArgb(), 0xFFFFFFFFu);
    EXPECT_EQ(schemes[1].Foreground.ToArgb(), 0xFFFFFFFFu);
    EXPECT_EQ(schemes[1].Background.ToArgb(), 0xFF000000u);
    EXPECT_EQ(schemes[2].Foreground.ToArgb(), 0xFFFFFF00u);
    EXPECT_EQ(schemes[2].Background.ToArgb(), 0xFF00008Bu);
    // The three fixed schemes are ready for use and carry no range rules; the fourth, checked
    // below, is the one that arrives switched off.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(schemes[i].Kind, CustomColorSchemeKind::Fixed);
        EXPECT_TRUE(schemes[i].IsEnabled);
        EXPECT_TRUE(schemes[i].ColorRangeMappings.isEmpty());
    }
    const auto& advanced = schemes[3];
    EXPECT_EQ(advanced.Kind, CustomColorSchemeKind::Advanced);
    EXPECT_FALSE(advanced.IsEnabled);
    EXPECT_EQ(advanced.Foreground.ToArgb(), 0xFF000000u);
    EXPECT_EQ(advanced.Background.ToArgb(), 0xFFFFFFFFu);
    ASSERT_EQ(advanced.ColorRangeMappings.size(), 1);
    // The one starting rule turns white backgrounds (FFFFFF) into light grey (F0F0F0). The rule
    // itself is enabled although its scheme is not.
    const auto& rule = advanced.ColorRangeMappings[0];
    EXPECT_EQ(rule.Name, QStringLiteral("White backgrounds"));
    EXPECT_TRUE(rule.IsEnabled);
    EXPECT_EQ(rule.Source.ToArgb(), 0xFFFFFFFFu);
    EXPECT_EQ(rule.Target.ToArgb(), 0xFFF0F0F0u);
    EXPECT_EQ(rule.TargetProperty, ColorRangeTarget::Background);
    EXPECT_EQ(rule.Tolerance, 8.0);

    config.EnsureDefaultSchemes();  // a complete list stays as it is
    EXPECT_EQ(SchemeNames(config), QStringList({"1", "2", "3", "4"}));
}

TEST(AppConfigTest, EnsureDefaultSchemesAddsTheAdvancedSchemeWhenNoneIsThere)
{
    AppConfig taken;
    // Neither scheme is Advanced, so one is added. Its usual name "4" is taken, and in this list
    // of two it becomes "3".
    taken.CustomColorSchemes = {CustomColorScheme("4", Color(), Color()), CustomColorScheme("X", Color(), Color())};
    taken.EnsureDefaultSchemes();
    EXPECT_EQ(SchemeNames(taken), QStringList({"4", "X", "3"}));
    EXPECT_EQ(taken.CustomColorSchemes[2].Kind, CustomColorSchemeKind::Advanced);

    AppConfig nameCaseDiffers;
    // A list that is not empty gets no fixed schemes, only the Advanced one, here under its usual
    // name "4".
    nameCaseDiffers.CustomColorSchemes = {CustomColorScheme("a", Color(), Color())};
    nameCaseDiffers.EnsureDefaultSchemes();
    EXPECT_EQ(SchemeNames(nameCaseDiffers), QStringList({"a", "4"}));

    AppConfig hasAdvanced;
    // What counts is the kind, not the name or the content: an Advanced scheme called "mine" is
    // enough, and its empty rule list is not filled in.
    hasAdvanced.CustomColorSchemes = {CustomColorScheme("mine", CustomColorSchemeKind::Advanced, true)};
    hasAdvanced.EnsureDefaultSchemes();
    EXPECT_EQ(SchemeNames(hasAdvanced), QStringList({"mine"}));
    EXPECT_TRUE(hasAdvanced.CustomColorSchemes[0].ColorRangeMappings.isEmpty());
}

TEST(AppConfigTest, DefaultsOfANewRecord)
{
    const AppConfig config;
    EXPECT_EQ(config.GlobalAccentColor.ToArgb(), 0xFF55A012u);
    // The default accent is not a known colour name, so its text form is '#' with eight lower-case
    // digits, alpha first.
    EXPECT_EQ(config.SerializedGlobalAccentColor(), QStringLiteral("#ff55a012"));
    EXPECT_EQ(config.CursorIndicatorIcon, QStringLiteral("fa-solid fa-i-cursor"));
    EXPECT_EQ(config.ZoomFactor, 1.5);
    EXPECT_EQ(config.UIZoomFactor, 3.5);
    EXPECT_EQ(config.Screen, -1);
    EXPECT_TRUE(config.IsBrowser);
    EXPECT_TRUE(config.UsePageTitleAsWindowTitle);
    // These three start without a value, which keeps "never chosen" apart from a choice that
    // happens to be empty.
    EXPECT_FALSE(config.SelectedLanguage.has_value());
    EXPECT_FALSE(config.EnabledAccessibilityFontFamilies.has_value());
    EXPECT_FALSE(config.SelectedSchemeName.has_value());
    EXPECT_TRUE(config.ShortcutBindings.isEmpty());
}

TEST(AppConfigTest, EnsureDefaultShortcutsComparesIdsExactlyAndKeepsExistingBindings)
{
    AppConfig config;
    // Differs from the catalogue's "Color" in case alone, so it must not count as that action's
    // binding.
    AppShortcutBinding lowerCase;
    lowerCase.Id = QStringLiteral("color");
    lowerCase.Key = QStringLiteral("K");
    AppShortcutBinding mine;
    mine.Id = QStringLiteral("Help");
    mine.Key = QStringLiteral("F1");
    config.ShortcutBindings = {lowerCase, mine};

    config.EnsureDefaultShortcuts();

    // Of the 28 catalogue actions only "Help" is already bound, which leaves 27 to add. "color"
    // does not stand in for "Color"; if case were ignored, 26 would be added.
    ASSERT_EQ(config.ShortcutBindings.size(), 2 + 27);
    EXPECT_EQ(config.ShortcutBindings[0], lowerCase);
    EXPECT_EQ(config.ShortcutBindings[1], mine);
    // Missing actions are appended in catalogue order, so "Settings", the first of them, follows
    // directly after the two existing bindings.
    EXPECT_EQ(config.ShortcutBindings[2].Id, QStringLiteral("Settings"));
    const auto color = std::find_if(config.ShortcutBindings.cbegin(), config.ShortcutBindings.cend(),
                                    [](const AppShortcutBinding& b) { return b.Id == QStringLiteral("Color"); });
    ASSERT_NE(color, config.ShortcutBindings.cend());
    EXPECT_EQ(color->Key, QStringLiteral("C"));
    EXPECT_TRUE(color->Alt);
}

TEST(AppConfigTest, GetAndSetShortcutBinding)
{
    AppConfig config;
    // The record starts with no bindings; this lookup fills in all 28 defaults before it answers,
    // so even a read can change the list.
    EXPECT_EQ(config.GetShortcutBinding(QStringLiteral("ZoomIn")).Key, QStringLiteral("OemPlus"));
    EXPECT_EQ(config.ShortcutBindings.size(), 28);

    // An id outside the catalogue gets a blank binding that is also stored, taking the list from
    // 28 to 29. Asking again finds that entry and adds nothing.
    const AppShortcutBinding unknown = config.GetShortcutBinding(QStringLiteral("NoSuchAction"));
    EXPECT_EQ(unknown.Id, QStringLiteral("NoSuchAction"));
    EXPECT_TRUE(unknown.Key.isEmpty());
    EXPECT_FALSE(unknown.Alt || unknown.Control || unknown.Shift);
    EXPECT_EQ(config.ShortcutBindings.size(), 29);
    config.GetShortcutBinding(QStringLiteral("NoSuchAction"));
    EXPECT_EQ(config.ShortcutBindings.size(), 29);

    AppShortcutBinding reload;
    reload.Id = QStringLiteral("Reload");
    reload.Key = QStringLiteral("R");
    reload.Control = true;
    config.SetShortcutBinding(reload);
    EXPECT_EQ(config.ShortcutBindings.size(), 29);
    // Reload is the sixteenth catalogue action, so index 15 shows that the new binding took over
    // the old position.
    EXPECT_EQ(config.ShortcutBindings[15], reload);  // in place of the old one

    AppShortcutBinding added;
    added.Id = QStringLiteral("Extra");
    config.SetShortcutBinding(added);
    EXPECT_EQ(config.ShortcutBindings.size(), 30);
    EXPECT_EQ(config.ShortcutBindings.last(), added);
}

TEST(AppConfigTest, FontTextFormsKeepThreeSlots)
{
    AppConfig config;
    EXPECT_FALSE(config.SerializedEnabledAccessibilityFontFamilies().has_value());

    // Two entries are padded to three here, and the five below are cut to the first three, so a
    // present list has exactly three slots. No value at all stays no value.
    config.SetSerializedEnabledAccessibilityFontFamilies(QStringList({"Arial", ""}));
    EXPECT_EQ(config.EnabledAccessibilityFontFamilies, QStringList({"Arial", "", ""}));

    config.SetSerializedEnabledAccessibilityFontFamilies(QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(config.SerializedEnabledAccessibilityFontFamilies(), QStringList({"A", "B", "C"}));

    config.SetSerializedEnabledAccessibilityFontFamilies(std::nullopt);
    EXPECT_FALSE(config.EnabledAccessibilityFontFamilies.has_value());

    config.SetSerializedSelectedAccessibilityFontFamily(QStringLiteral("Verdana"));
    EXPECT_EQ(config.SelectedAccessibilityFontFamily, QStringLiteral("Verdana"));
    config.SetSerializedSelectedAccessibilityFontFamily(QStringLiteral(""));
    EXPECT_FALSE(config.SelectedAccessibilityFontFamily.has_value());
}

TEST(AppConfigTest, ColourTextFormsParseOrThrow)
{
    AppConfig config;
    config.SetSerializedLinkCursorAccentColor(QStringLiteral("red"));
    EXPECT_EQ(config.LinkCursorAccentColor.ToArgb(), 0xFFFF0000u);
    // The text is built from the stored colour, not kept as typed: "red" goes in and the known
    // name "Red" comes out.
    EXPECT_EQ(config.SerializedLinkCursorAccentColor(), QStringLiteral("Red"));
    EXPECT_THROW(config.SetSerializedGlobalAccentColor(QStringLiteral("nope")), FormatError);
    // The text is parsed before the field is assigned, so a bad text throws and leaves the old
    // colour in place.
    EXPECT_EQ(config.GlobalAccentColor, AppConfig::DefaultAccentColor());
}
