/*
 * Fills gaps in the settings record and turns its font families and colours into the texts that
 * the settings file holds, and back. The Ensure methods add what is missing and leave the entries
 * already there as they are. Both shortcut methods run EnsureDefaultShortcuts first, so even
 * looking up a binding can lengthen the list. The Serialized getters and setters work in pairs,
 * and the JSON writer and reader go through them. Saving hands the whole record to AppConfigFile
 * with the settings path.
 */
#include "core/AppConfig.h"

#include "core/AppConfigFile.h"
#include "core/AppShortcutCatalog.h"
#include "core/ColorText.h"
#include "core/SharedDataPaths.h"

#include <algorithm>

namespace qzo {

void AppConfig::SaveExistingConfig() const
{
    AppConfigFile::Write(*this, SharedDataPaths::SettingsFilePath());
}

void AppConfig::EnsureDefaultSchemes()
{
    // Just an empty list gets the full set. A list with at least one scheme is taken as the user's
    // own and gains no more than the advanced scheme below.
    if (CustomColorSchemes.isEmpty()) {
        CustomColorSchemes = {
            CustomColorScheme(QStringLiteral("1"), Color::FromArgb(0xFF000000), Color::FromArgb(0xFFFFFFFF)),
            CustomColorScheme(QStringLiteral("2"), Color::FromArgb(0xFFFFFFFF), Color::FromArgb(0xFF000000)),
            CustomColorScheme(QStringLiteral("3"), Color::FromArgb(0xFFFFFF00), Color::FromArgb(0xFF00008B)),
            CreateDefaultAdvancedColorScheme(),
        };
        return;
    }
    const auto isAdvanced = [](const CustomColorScheme& scheme) { return scheme.Kind == CustomColorSchemeKind::Advanced; };
    if (std::none_of(CustomColorSchemes.cbegin(), CustomColorSchemes.cend(), isAdvanced)) {
        CustomColorScheme advanced = CreateDefaultAdvancedColorScheme();
        const bool nameTaken = std::any_of(CustomColorSchemes.cbegin(), CustomColorSchemes.cend(),
                                           [&](const CustomColorScheme& scheme) { return scheme.Name == advanced.Name; });
        // The default advanced scheme is named "4", which a user's scheme may already have. With
        // four plain schemes "1" to "4", the added one becomes "5".
        if (nameTaken)
            advanced.Name = QString::number(CustomColorSchemes.size() + 1);
        CustomColorSchemes.append(advanced);
    }
    // A rule list that is missing in the file reads as an empty list, so there is nothing more to fill.
}

void AppConfig::EnsureDefaultShortcuts()
{
    for (const auto& definition : AppShortcutCatalog::Definitions()) {
        // The test is on the id alone, so a binding whose keys the user changed counts as present
        // and is not reset.
        const bool bound = std::any_of(ShortcutBindings.cbegin(), ShortcutBindings.cend(),
                                       [&](const AppShortcutBinding& binding) { return binding.Id == definition.Id; });
        if (!bound)
            ShortcutBindings.append(definition.CreateDefaultBinding());
    }
}

CustomColorScheme AppConfig::CreateDefaultAdvancedColorScheme()
{
    return CustomColorScheme(QStringLiteral("4"), CustomColorSchemeKind::Advanced, false,
                             CreateDefaultAdvancedColorMappings());
}

QList<ColorRangeMapping> AppConfig::CreateDefaultAdvancedColorMappings()
{
    ColorRangeMapping whiteBackgrounds;
    whiteBackgrounds.Name = QStringLiteral("White backgrounds");
    whiteBackgrounds.IsEnabled = true;
    // The rule turns pure white backgrounds into the light grey F0F0F0.
    whiteBackgrounds.Source = Color::FromArgb(0xFFFFFFFF);
    whiteBackgrounds.Target = Color::FromArgb(0xFFF0F0F0);
    whiteBackgrounds.TargetProperty = ColorRangeTarget::Background;
    whiteBackgrounds.Tolerance = 8.0;
    return {whiteBackgrounds};
}

AppShortcutBinding& AppConfig::GetShortcutBinding(const QString& id)
{
    // The defaults are filled in before the loop takes references, because an append may move the
    // list's elements. The code after the loop serves ids that the filled list still lacks.
    EnsureDefaultShortcuts();
    for (auto& binding : ShortcutBindings) {
        if (binding.Id == id)
            return binding;
    }
    AppShortcutBinding binding;
    binding.Id = id;
    if (const auto* definition = AppShortcutCatalog::FindDefinition(id))
        binding = definition->CreateDefaultBinding();
    ShortcutBindings.append(binding);
    return ShortcutBindings.last();
}

void AppConfig::SetShortcutBinding(const AppShortcutBinding& binding)
{
    // With the defaults in place first, a catalogue action is replaced where it stands, and the
    // append at the end is left for other ids.
    EnsureDefaultShortcuts();
    for (auto& existing : ShortcutBindings) {
        if (existing.Id == binding.Id) {
            existing = binding;
            return;
        }
    }
    ShortcutBindings.append(binding);
}

std::optional<QStringList> AppConfig::SerializedEnabledAccessibilityFontFamilies() const
{
    return EnabledAccessibilityFontFamilies;
}

void AppConfig::SetSerializedEnabledAccessibilityFontFamilies(const std::optional<QStringList>& names)
{
    // A missing list stays missing and is not padded to empty slots, since start-up fills missing
    // lists only.
    if (!names) {
        EnabledAccessibilityFontFamilies.reset();
        return;
    }
    QStringList fontSlots;
    for (const QString& name : *names) {
        // The stored list has exactly three slots: of five names the first three are kept, and a
        // single name is followed by two empty slots.
        if (fontSlots.size() == StoredFontSlotCount)
            break;
        fontSlots.append(name.isNull() ? QString() : name);
    }
    while (fontSlots.size() < StoredFontSlotCount)
        fontSlots.append(QString());
    EnabledAccessibilityFontFamilies = fontSlots;
}

std::optional<QString> AppConfig::SerializedSelectedAccessibilityFontFamily() const
{
    return SelectedAccessibilityFontFamily;
}

void AppConfig::SetSerializedSelectedAccessibilityFontFamily(const std::optional<QString>& name)
{
    // An empty name counts as no selection, so the field never holds an empty text when set
    // through here.
    if (!name || name->isEmpty())
        SelectedAccessibilityFontFamily.reset();
    else
        SelectedAccessibilityFontFamily = *name;
}

// The colour accessors below all follow one pattern: ColorText formats the field for the file and
// parses the file's text back into it.
QString AppConfig::SerializedCursorIndicatorAccentColor() const { return ColorText::Format(CursorIndicatorAccentColor); }
void AppConfig::SetSerializedCursorIndicatorAccentColor(const QString& text) { CursorIndicatorAccentColor = ColorText::Parse(text); }
QString AppConfig::SerializedStandardCursorAccentColor() const { return ColorText::Format(StandardCursorAccentColor); }
void AppConfig::SetSerializedStandardCursorAccentColor(const QString& text) { StandardCursorAccentColor = ColorText::Parse(text); }
QString AppConfig::SerializedLinkCursorAccentColor() const { return ColorText::Format(LinkCursorAccentColor); }
void AppConfig::SetSerializedLinkCursorAccentColor(const QString& text) { LinkCursorAccentColor = ColorText::Parse(text); }
QString AppConfig::SerializedGlobalAccentColor() const { return ColorText::Format(GlobalAccentColor); }
void AppConfig::SetSerializedGlobalAccentColor(const QString& text) { GlobalAccentColor = ColorText::Parse(text); }

}  // namespace qzo
