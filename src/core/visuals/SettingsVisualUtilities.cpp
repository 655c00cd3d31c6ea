/*
 * Turns the configuration into the look of a settings surface and steps through the choices
 * enabled in it. CreatePalette derives the colours from the selected scheme, or from fixed light
 * values without one, and ApplyResources writes them both as keyed brushes and as palette roles on
 * the same control. Typography goes through one override method, which the configured values also
 * use. The GetNext methods build a duplicate-free cycle headed by a neutral entry and leave the
 * wrapping to Step; they return the next choice and do not change the configuration.
 */
#include "core/visuals/SettingsVisualUtilities.h"

#include "core/visuals/BionicText.h"
#include "core/visuals/ResourceDictionary.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

const CustomColorScheme* FindSelectedScheme(const AppConfig& settings)
{
    // Trimming serves only this blank test; the comparison below needs the exact name, case and
    // spaces included. The scheme's IsEnabled is not consulted, so a selected scheme keeps
    // colouring the surfaces after it has left the stepping cycle.
    if (!settings.SelectedSchemeName || settings.SelectedSchemeName->trimmed().isEmpty())
        return nullptr;
    for (const CustomColorScheme& scheme : settings.CustomColorSchemes) {
        if (scheme.Name && *scheme.Name == *settings.SelectedSchemeName)
            return &scheme;
    }
    return nullptr;
}

Color WithAlpha(Color color, quint8 alpha)
{
    color.A = alpha;
    return color;
}

// Steps through a cycle whose first entry is the "none" entry. A current value that is not in
// the cycle counts as the first entry going forward and gives the last entry going back.
template<typename T>
T Step(const QList<T>& cycle, const T& current, bool reverse)
{
    // The cycle must hold at least one entry, which the callers ensure by seeding it. A missing
    // value gives index -1, which acts like index 0 in both directions. With three entries,
    // forward from index 2 gives (2 + 1) % 3 = 0, and back from index 0 gives index 2. A single
    // entry returns itself either way.
    const qsizetype index = cycle.indexOf(current);
    const qsizetype count = cycle.size();
    if (reverse)
        return index <= 0 ? cycle[count - 1] : cycle[index - 1];
    return cycle[(std::max<qsizetype>(index, 0) + 1) % count];
}

std::optional<QString> NoneIfEmpty(const std::optional<QString>& value)
{
    if (!value || value->isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

const QStringList& SettingsVisualUtilities::ResourceKeys()
{
    static const QStringList keys{
        QStringLiteral("ApplicationAccentBrush"),
        QStringLiteral("SettingsSurfaceBrush"),
        QStringLiteral("SettingsForegroundBrush"),
        QStringLiteral("SettingsMutedBrush"),
        QStringLiteral("CardBackgroundBrush"),
        QStringLiteral("CardHoverBrush"),
        QStringLiteral("CardActiveBrush"),
        QStringLiteral("CardBorderBrush"),
        QStringLiteral("SettingsIconPanelBrush"),
        QStringLiteral("SettingsInputBackgroundBrush"),
        QStringLiteral("SettingsInputForegroundBrush"),
        QStringLiteral("SettingsInputSelectionBrush"),
        QStringLiteral("SettingsDangerBrush"),
    };
    return keys;
}

const QStringList& SettingsVisualUtilities::DefaultFontFamilies()
{
    static const QStringList families{QStringLiteral("Inter"), QStringLiteral("Segoe UI")};
    return families;
}

Color SettingsVisualUtilities::Blend(Color x, Color y, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const auto mix = [t](quint8 a, quint8 b) {
        // nearbyint rounds halves to the even neighbour in the default rounding mode.
        const double value = std::nearbyint(a * (1.0 - t) + b * t);
        // The clamp keeps the conversion to eight bits in range. For example, 255 mixed with 0 at
        // t = 0.16 gives 214.2, stored as 214.
        return static_cast<quint8>(std::clamp(value, 0.0, 255.0));
    };
    return Color(mix(x.A, y.A), mix(x.R, y.R), mix(x.G, y.G), mix(x.B, y.B));
}

SettingsVisualPalette SettingsVisualUtilities::CreatePalette(const AppConfig& settings)
{
    const Color accent = settings.GlobalAccentColor;
    const Color white = Color::FromArgb(0xFFFFFFFF);
    const Color danger = Color::FromArgb(0xFFC62828);
    const CustomColorScheme* scheme = FindSelectedScheme(settings);
    if (!scheme) {
        // The values are matched to the fields of SettingsVisualPalette by position. All of them
        // are of type Color, so a reordered field would still compile and silently swap colours.
        // The selection takes the accent at alpha 51, which is 51 / 255 = 20 % opacity, so the
        // text under it stays readable.
        return SettingsVisualPalette{
            white,
            Color::FromArgb(0xFF333333),
            Color::FromArgb(0xFF707070),
            Color::FromArgb(0xFFF9F9F9),
            Color::FromArgb(0xFFF5F5F5),
            Blend(white, accent, 0.16),
            Color::FromArgb(0xFFE0E0E0),
            Color::FromArgb(0xFFF9F9F9),
            white,
            Color::FromArgb(0xFF111111),
            WithAlpha(accent, 51),
            danger,
        };
    }
    const Color f = scheme->Foreground;
    const Color b = scheme->Background;
    // Every shade is a mix of the scheme's own colours, so dark and light schemes need no separate
    // cases. Muted text starts at the foreground and moves towards the background; the card shades
    // start at the background. With foreground 0 and background 255 in a channel, Muted becomes
    // 115 and CardBackground 240. The order again follows the struct's fields.
    return SettingsVisualPalette{
        b,
        f,
        Blend(f, b, 0.45),
        Blend(b, f, 0.06),
        Blend(b, f, 0.12),
        Blend(b, accent, 0.16),
        Blend(b, f, 0.26),
        Blend(b, f, 0.08),
        b,
        f,
        WithAlpha(accent, 96),
        Blend(danger, f, 0.15),
    };
}

void SettingsVisualUtilities::ApplyResources(QWidget* control, const AppConfig& settings)
{
    if (!control)
        return;
    const SettingsVisualPalette p = CreatePalette(settings);
    // Entry i belongs to key i of ResourceKeys, thirteen on each side. The loop below runs over
    // the keys, so a key added there without a colour here would read past the end of this array.
    const Color colors[] = {settings.GlobalAccentColor, p.Surface, p.Foreground, p.Muted, p.CardBackground,
                            p.CardHover, p.CardActive, p.CardBorder, p.IconPanel, p.InputBackground,
                            p.InputForeground, p.InputSelection, p.Danger};
    ResourceDictionary& dictionary = ResourceDictionary::Ensure(control);
    const QStringList& keys = ResourceKeys();
    for (qsizetype i = 0; i < keys.size(); ++i)
        dictionary.SetBrush(keys[i], colors[i].ToQColor());

    // The toolkit's own widgets read colour roles, inherited by every child.
    QPalette palette = control->palette();
    // Setting a role without naming a colour group writes it for the active, inactive and disabled
    // states alike. The changes go into a copy of the palette, and the control receives them
    // together in the setPalette call at the end.
    palette.setColor(QPalette::Window, p.Surface.ToQColor());
    palette.setColor(QPalette::WindowText, p.Foreground.ToQColor());
    palette.setColor(QPalette::Base, p.InputBackground.ToQColor());
    palette.setColor(QPalette::Text, p.InputForeground.ToQColor());
    palette.setColor(QPalette::PlaceholderText, p.Muted.ToQColor());
    palette.setColor(QPalette::Button, p.CardBackground.ToQColor());
    palette.setColor(QPalette::ButtonText, p.Foreground.ToQColor());
    palette.setColor(QPalette::AlternateBase, p.CardHover.ToQColor());
    palette.setColor(QPalette::Mid, p.CardBorder.ToQColor());
    palette.setColor(QPalette::Highlight, p.InputSelection.ToQColor());
    palette.setColor(QPalette::HighlightedText, p.InputForeground.ToQColor());
    palette.setColor(QPalette::Link, settings.GlobalAccentColor.ToQColor());
    control->setPalette(palette);
}

void SettingsVisualUtilities::ApplyTypography(QWidget* control, const AppConfig& settings)
{
    ApplyTypographyOverride(control, settings.SelectedAccessibilityFontFamily, settings.SelectedAccessibilityWeight);
}

void SettingsVisualUtilities::ApplyTypographyOverride(QWidget* control, const std::optional<QString>& family,
                                                      ViewerWeights weight)
{
    if (!control)
        return;
    QFont font = control->font();
    // An empty family name counts as no choice and leads to the default family list.
    const std::optional<QString> chosen = NoneIfEmpty(family);
    font.setFamilies(chosen ? QStringList{*chosen} : DefaultFontFamilies());

    QSet<QWidget*> visited;
    // Called for every weight, with false for all but Bioniq, so that switching to another weight
    // passes on the off state too. The visited set starts empty for each call.
    BionicText::ApplyBionicTextToControl(control, weight == ViewerWeights::Bioniq, visited);

    if (weight == ViewerWeights::Default) {
        // Drop the control's own weight and style, so it shows its parent's (the toolkit's default).
        font.setResolveMask(font.resolveMask() & ~uint(QFont::WeightResolved | QFont::StyleResolved));
    } else {
        // Weight and style are both set explicitly, so a value inherited from the parent or left
        // by the previous choice cannot show through. Bioniq, like Italic, takes the normal weight
        // here.
        font.setWeight(weight == ViewerWeights::Bold ? QFont::Bold : QFont::Normal);
        font.setItalic(weight == ViewerWeights::Italic);
    }
    control->setFont(font);
}

std::optional<QString> SettingsVisualUtilities::GetNextColorSchemeName(const AppConfig& settings, bool reverse)
{
    // The leading empty entry stands for no scheme. With A enabled, B disabled and C enabled, the
    // cycle is none, A, C: forward from C returns to none, and a selected B steps forward to A or
    // back to C.
    QList<std::optional<QString>> cycle{std::nullopt};
    for (const CustomColorScheme& scheme : settings.CustomColorSchemes) {
        // A repeated name would trap the stepping, because indexOf finds the first occurrence: in
        // A, B, A, C the second A would lead to B again and C would never be reached.
        if (scheme.IsEnabled && scheme.Name && !cycle.contains(scheme.Name))
            cycle.append(scheme.Name);
    }
    return Step(cycle, settings.SelectedSchemeName, reverse);
}

std::optional<QString> SettingsVisualUtilities::GetNextFontFamily(const AppConfig& settings, bool reverse)
{
    QList<std::optional<QString>> cycle{std::nullopt};
    // Without a list the cycle holds only the empty entry, so Step returns no family whatever is
    // selected now.
    if (settings.EnabledAccessibilityFontFamilies) {
        for (const QString& family : *settings.EnabledAccessibilityFontFamilies) {
            if (!family.isEmpty() && !cycle.contains(family))
                cycle.append(family);
        }
    }
    return Step(cycle, NoneIfEmpty(settings.SelectedAccessibilityFontFamily), reverse);
}

ViewerWeights SettingsVisualUtilities::GetNextWeight(const AppConfig& settings, bool reverse)
{
    // Default heads the cycle even when the enabled list omits it, and the contains test below
    // keeps it from appearing twice when the list names it.
    QList<ViewerWeights> cycle{ViewerWeights::Default};
    if (settings.EnabledAccessibilityWeights) {
        for (const ViewerWeights weight : *settings.EnabledAccessibilityWeights) {
            if (!cycle.contains(weight))
                cycle.append(weight);
        }
    }
    return Step(cycle, settings.SelectedAccessibilityWeight, reverse);
}

ReadModes SettingsVisualUtilities::GetNextReadMode(const AppConfig& settings, bool reverse)
{
    // Built like the weight cycle: Default first, then the enabled modes in their configured
    // order.
    QList<ReadModes> cycle{ReadModes::Default};
    if (settings.EnabledAccessibilityReadModes) {
        for (const ReadModes mode : *settings.EnabledAccessibilityReadModes) {
            if (!cycle.contains(mode))
                cycle.append(mode);
        }
    }
    return Step(cycle, settings.SelectedAccessibilityReadMode, reverse);
}

} // namespace qzo
