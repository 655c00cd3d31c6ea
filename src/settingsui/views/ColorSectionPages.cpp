/*
 * Builds the colour pages of the settings panel: the scheme list, the rule list of the advanced
 * scheme, and the editor of one rule. The panel holds which page is open, the selected rule and
 * the saved scroll offsets, and BuildColorsSection picks the page from them. Card handlers write
 * straight into the settings, finding their scheme or rule again by index or kind at each event.
 * They then report to the callback where the change calls for it, and ask the panel to update the
 * section when the cards no longer match the data.
 */
#include "settingsui/views/ColorSectionPages.h"

#include "core/AppConfig.h"
#include "core/NumberRounding.h"
#include "core/icons/CursorIconCatalog.h"
#include "core/languages/LanguageUtilities.h"
#include "core/listeners/ISettingsUpdatedCallback.h"
#include "settingsui/SettingsText.h"
#include "settingsui/cards/AdvancedColorRuleSettingCard.h"
#include "settingsui/cards/ColorRangePreviewControl.h"
#include "settingsui/cards/ColorSettingCard.h"
#include "settingsui/cards/CursorAccentSettingCard.h"
#include "settingsui/cards/CursorIconSettingCard.h"
#include "settingsui/cards/ScaleSettingCard.h"
#include "settingsui/cards/SelectSettingCard.h"
#include "settingsui/cards/SelectSettingOption.h"
#include "settingsui/cards/ToggleSettingCard.h"
#include "settingsui/views/AdvancedColorRuleReorder.h"
#include "settingsui/views/SettingsControl.h"

#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace qzo {

namespace {

QString Text(const char* key)
{
    return LanguageUtilities::GetTranslation(QString::fromLatin1(key));
}

struct ApplyToRow
{
    ColorRangeTarget target;
    const char* key;
};

// The position of a row is also the option index in the rule editor, which relies on four rows
// with All at index 3. Changing the order or number of rows means changing those numbers too.
constexpr ApplyToRow ApplyToRows[] = {
    {ColorRangeTarget::Background, "ColorAdvancedApplyToBackground"},
    {ColorRangeTarget::Text, "ColorAdvancedApplyToText"},
    {ColorRangeTarget::Border, "ColorAdvancedApplyToBorder"},
    {ColorRangeTarget::All, "ColorAdvancedApplyToAll"},
};

const QString Palette = QStringLiteral("fa-solid fa-palette");
const QString ArrowLeft = QStringLiteral("fa-solid fa-arrow-left");

} // namespace

ColorSectionPages::ColorSectionPages(SettingsControl& panel)
    : QObject(&panel)
    , m_panel(panel)
    , m_reorder(std::make_unique<AdvancedColorRuleReorder>(panel, *this))
{
}

// Defaulted here, where AdvancedColorRuleReorder is a complete type, as deleting the helper
// requires.
ColorSectionPages::~ColorSectionPages() = default;

// ---- Helpers ---------------------------------------------------------------------------------

QString ColorSectionPages::GetAdvancedColorRuleTitle(int index)
{
    // Titles count from 1, so index 0 reads as rule 1.
    return Text("ColorAdvancedRule") + QLatin1Char(' ') + QString::number(index + 1);
}

QList<Color> ColorSectionPages::GetAdvancedColorRulePreviewColors(const CustomColorScheme& scheme)
{
    QList<Color> enabled;
    QList<Color> all;
    for (const ColorRangeMapping& rule : scheme.ColorRangeMappings) {
        all.append(rule.Target);
        if (rule.IsEnabled)
            enabled.append(rule.Target);
    }
    // With one rule on and one off just the enabled colour is shown; with both off both are shown.
    // The preview is thus empty only for a scheme without rules.
    return enabled.isEmpty() ? all : enabled;
}

QString ColorSectionPages::GetColorRangeTargetDisplayName(ColorRangeTarget target)
{
    for (const ApplyToRow& row : ApplyToRows) {
        if (row.target == target)
            return Text(row.key);
    }
    // A value missing from the table gets the background label instead of an empty text.
    return Text("ColorAdvancedApplyToBackground");
}

void ColorSectionPages::UpdateAdvancedColorRangePreview(ColorRangePreviewControl* preview, const ColorRangeMapping& rule)
{
    // The editor's handlers pass a guarded pointer that is null once the preview is gone.
    if (!preview)
        return;
    // Rounds halves to the even number, so 12.5 reads 12% and 13.5 reads 14%. Only the label is
    // rounded; the preview gets the exact tolerance.
    const QString percent = SettingsText::FormatNumber(NumberRounding::RoundHalfToEven(rule.Tolerance, 0), 0);
    preview->Setup(rule.Source, rule.Tolerance, Text("ColorAdvancedRangePreview") + QLatin1Char(' ') + percent + QLatin1Char('%'));
}

CustomColorScheme* ColorSectionPages::FindAdvancedScheme() const
{
    AppConfig* settings = m_panel.Settings();
    if (!settings)
        return nullptr;
    // Returns the first advanced scheme as a pointer into the settings' own list. It can dangle
    // once that list grows or shrinks, so callers fetch it anew for each event and don't keep it.
    for (CustomColorScheme& scheme : settings->CustomColorSchemes) {
        if (scheme.Kind == CustomColorSchemeKind::Advanced)
            return &scheme;
    }
    return nullptr;
}

ColorRangeMapping* ColorSectionPages::Rule(int index) const
{
    CustomColorScheme* scheme = FindAdvancedScheme();
    // Cards may carry an index that the list no longer has, so a bad index gives null and the
    // handlers stop there. The pointer is as short-lived as the one from FindAdvancedScheme.
    if (!scheme || index < 0 || index >= scheme->ColorRangeMappings.size())
        return nullptr;
    return &scheme->ColorRangeMappings[index];
}

bool ColorSectionPages::IsSelected(const CustomColorScheme& scheme) const
{
    // Selection is stored as a name, so schemes that share a name count as selected together, and
    // with no name stored none is selected.
    return m_panel.Settings() && scheme.Name == m_panel.Settings()->SelectedSchemeName;
}

void ColorSectionPages::RefreshAdvancedColorIfSelected(const CustomColorScheme& scheme)
{
    // Editing a scheme that is not selected changes the settings but raises no callback.
    if (IsSelected(scheme) && m_panel.Callback())
        m_panel.Callback()->UpdatedColor();
}

void ColorSectionPages::ToggleSchemeSelection(int schemeIndex, bool wasSelected)
{
    AppConfig* settings = m_panel.Settings();
    if (!settings || schemeIndex < 0 || schemeIndex >= settings->CustomColorSchemes.size())
        return;
    const CustomColorScheme& scheme = settings->CustomColorSchemes[schemeIndex];
    if (!scheme.IsEnabled)
        return;
    // The caller says whether the scheme was selected: a second click on the active scheme clears
    // the selection, a click on another one replaces it. A disabled scheme has already been turned
    // away above.
    if (wasSelected)
        settings->SelectedSchemeName.reset();
    else
        settings->SelectedSchemeName = scheme.Name;
    if (m_panel.Callback())
        m_panel.Callback()->UpdatedColor();
    m_panel.UpdateActiveSection(SettingsSectionKind::Colors, false, false);
}

void ColorSectionPages::SetSchemeEnabled(CustomColorScheme* scheme, bool enabled, bool reportOtherwise)
{
    if (!scheme)
        return;
    scheme->IsEnabled = enabled;
    // Switching off the selected scheme also deselects it, so a disabled scheme does not stay
    // selected. In the other cases the flag is just stored, and reported only when the caller
    // wants that and the scheme is selected.
    if (!enabled && IsSelected(*scheme))
        DeselectAndRebuild();
    else if (reportOtherwise)
        RefreshAdvancedColorIfSelected(*scheme);
}

void ColorSectionPages::DeselectAndRebuild()
{
    // The settings are known to exist here, because IsSelected was true in the one caller.
    m_panel.Settings()->SelectedSchemeName.reset();
    if (m_panel.Callback())
        m_panel.Callback()->UpdatedColor();
    m_panel.UpdateActiveSection(SettingsSectionKind::Colors, false, false);
}

// ---- Scheme list -----------------------------------------------------------------------------

void ColorSectionPages::BuildColorsSection()
{
    AppConfig* settings = m_panel.Settings();
    if (!settings)
        return;
    // Comes before either page reads the schemes, so no reference into the list is held while this
    // runs.
    settings->EnsureDefaultSchemes();
    if (m_panel.IsAdvancedColorPage()) {
        BuildAdvancedColorsSection();
        return;
    }
    m_panel.AddCommonSubSectionHeader(Text("Color"), ArrowLeft);
    for (int i = 0; i < settings->CustomColorSchemes.size(); ++i)
        BuildSchemeCard(i, i + 1);
}

void ColorSectionPages::BuildSchemeCard(int schemeIndex, int number)
{
    AppConfig* settings = m_panel.Settings();
    const CustomColorScheme& scheme = settings->CustomColorSchemes[schemeIndex];
    const QString on = Text("SettingsEnabled");
    const QString off = Text("SettingsDisabled");
    const bool advanced = scheme.Kind == CustomColorSchemeKind::Advanced;
    const bool active = IsSelected(scheme);
    const QString title = QString::number(number);
    auto* card = new ColorSettingCard();
    card->SetCommonDialogs(m_panel.CommonDialogs());
    card->Setup(title, Text("ColorForegroundLabel"), Text("ColorBackgroundLabel"), scheme.Foreground, scheme.Background,
                active, Text("Color") + QLatin1Char(' ') + title, scheme.IsEnabled, on, off,
                advanced ? Text("ColorAdvancedConfigure") : QString());
    if (advanced)
        card->UpdateAdvancedRulePreview(GetAdvancedColorRulePreviewColors(scheme));

    // The scheme reference above is good for the setup only. Handlers run later, so they look the
    // scheme up by its index and get null when the list has become shorter.
    const auto schemeAt = [this, schemeIndex]() -> CustomColorScheme* {
        AppConfig* settings = m_panel.Settings();
        if (!settings || schemeIndex >= settings->CustomColorSchemes.size())
            return nullptr;
        return &settings->CustomColorSchemes[schemeIndex];
    };
    // The captured selection state is the one the card was built with. It stays right because a
    // change of selection updates the section, which builds the cards anew.
    connect(card, &ColorSettingCard::CardClicked, this,
            [this, schemeIndex, active] { ToggleSchemeSelection(schemeIndex, active); });
    connect(card, &ColorSettingCard::ToggleChanged, this, [this, schemeAt, on, off](ColorSettingCard* sender, bool value) {
        sender->UpdateToggleText(on, off);
        // No report is asked for here, so this switch reaches the callback only by deselecting the
        // scheme.
        SetSchemeEnabled(schemeAt(), value, false);
    });
    connect(card, &ColorSettingCard::ForegroundChanged, this, [this, schemeAt](ColorSettingCard* sender, Color color) {
        if (CustomColorScheme* scheme = schemeAt()) {
            // The new colour is stored first, then the card gets the pair, with the unchanged half
            // read back from the scheme.
            scheme->Foreground = color;
            sender->UpdateColors(color, scheme->Background);
            RefreshAdvancedColorIfSelected(*scheme);
        }
    });
    connect(card, &ColorSettingCard::BackgroundChanged, this, [this, schemeAt](ColorSettingCard* sender, Color color) {
        if (CustomColorScheme* scheme = schemeAt()) {
            scheme->Background = color;
            sender->UpdateColors(scheme->Foreground, color);
            RefreshAdvancedColorIfSelected(*scheme);
        }
    });
    connect(card, &ColorSettingCard::AdvancedClicked, this, [this] {
        // The offset is taken while the scheme list is still shown. Clearing the selected rule
        // makes the next page the rule list and not the editor.
        m_panel.SetSavedSchemeListOffset(m_panel.ContentOffset());
        m_panel.SetAdvancedColorPage(true);
        m_panel.SetSelectedRule(std::nullopt);
        m_panel.UpdateActiveSection(SettingsSectionKind::Colors, true, false);
    });
    m_panel.AddContent(m_panel.ApplyCursorState(card));
}

// ---- Rule list -------------------------------------------------------------------------------

void ColorSectionPages::BuildAdvancedColorsSection()
{
    CustomColorScheme* scheme = FindAdvancedScheme();
    if (!scheme)
        return;
    // A selected rule replaces the whole rule list with its editor.
    if (const std::optional<int> selected = m_panel.SelectedRule()) {
        BuildAdvancedColorRuleSection(*selected);
        return;
    }
    m_panel.AddContent(m_panel.CreateHeaderTextBlock(Text("ColorAdvancedScheme"), QStringLiteral("SectionHeader"), true));
    m_panel.AddContent(m_panel.ApplyCursorState(CreateColorOverviewNavigationCard()));
    BuildSchemeSwitchCard(*scheme);
    BuildAddRuleCard();
    for (int i = 0; i < scheme->ColorRangeMappings.size(); ++i)
        BuildRuleCard(i);
}

void ColorSectionPages::BuildSchemeSwitchCard(CustomColorScheme& scheme)
{
    const QString on = Text("SettingsEnabled");
    const QString off = Text("SettingsDisabled");
    const QString title = Text("ColorAdvancedScheme");
    auto* card = new ToggleSettingCard();
    card->Setup(title, Palette, IsSelected(scheme), scheme.IsEnabled, on, off, title);
    connect(card, &ToggleSettingCard::CardClicked, this, [this] {
        CustomColorScheme* scheme = FindAdvancedScheme();
        if (!scheme || !scheme->IsEnabled)
            return;
        // The scheme pointer lies inside this same list, so the distance from its start is the
        // index: the third scheme gives 2. Here the selection is read at the click and not
        // captured when the card is built.
        const int index = int(scheme - m_panel.Settings()->CustomColorSchemes.data());
        ToggleSchemeSelection(index, IsSelected(*scheme));
    });
    connect(card, &ToggleSettingCard::ToggleChanged, this, [this, on, off](ToggleSettingCard* sender, bool value) {
        sender->UpdateToggleText(on, off);
        // Asks for a report, so a change that does not deselect the scheme still reaches the
        // callback if the scheme is selected.
        SetSchemeEnabled(FindAdvancedScheme(), value, true);
    });
    m_panel.AddContent(m_panel.ApplyCursorState(card));
}

void ColorSectionPages::BuildAddRuleCard()
{
    auto* card = new CursorIconSettingCard();
    card->Setup(Text("ColorAdvancedAddRule"), QStringLiteral("fa-solid fa-plus"), m_panel.Settings()->GlobalAccentColor,
                Text("SettingsOpen"));
    connect(card, &CursorIconSettingCard::CardClicked, this, [this] {
        CustomColorScheme* scheme = FindAdvancedScheme();
        if (!scheme)
            return;
        // A new rule starts enabled, turning opaque white into a light grey for every target at a
        // tolerance of 8. It can therefore take effect at once, which is why the callback is told
        // below.
        ColorRangeMapping rule;
        rule.Name = Text("ColorAdvancedRule");
        rule.Source = Color::FromArgb(0xFFFFFFFF);
        rule.Target = Color::FromArgb(0xFFF0F0F0);
        rule.TargetProperty = ColorRangeTarget::All;
        rule.Tolerance = 8.0;
        rule.IsEnabled = true;
        // Appending leaves the indices of the existing rules as they are.
        scheme->ColorRangeMappings.append(rule);
        RefreshAdvancedColorIfSelected(*scheme);
        m_panel.UpdateActiveSection(SettingsSectionKind::Colors, false, true);
    });
    m_panel.AddContent(m_panel.ApplyCursorState(card));
}

void ColorSectionPages::BuildRuleCard(int index)
{
    // The caller's loop keeps the index in range, so the result is not null. The reference serves
    // the setup only; the handlers below go by index.
    const ColorRangeMapping& rule = *Rule(index);
    const QString on = Text("SettingsEnabled");
    const QString off = Text("SettingsDisabled");
    auto* card = new AdvancedColorRuleSettingCard();
    card->Setup(GetAdvancedColorRuleTitle(index), rule.Source, rule.Target, rule.IsEnabled, on, off);
    // Shared by a click on the card and its edit button. The scroll offset is saved before the
    // page changes, and the selected rule then leads BuildAdvancedColorsSection to the editor.
    const auto open = [this, index] {
        m_panel.SetSavedRuleListOffset(m_panel.ContentOffset());
        m_panel.SetSelectedRule(index);
        m_panel.UpdateActiveSection(SettingsSectionKind::Colors, true, false);
    };
    connect(card, &AdvancedColorRuleSettingCard::CardClicked, this, open);
    connect(card, &AdvancedColorRuleSettingCard::EditClicked, this, open);
    connect(card, &AdvancedColorRuleSettingCard::ToggleChanged, this,
            [this, index, on, off](AdvancedColorRuleSettingCard* sender, bool value) {
                ColorRangeMapping* rule = Rule(index);
                if (!rule)
                    return;
                rule->IsEnabled = value;
                sender->UpdateToggleText(on, off);
                // A rule was found, so its scheme exists and the pointer can be followed without a
                // check.
                RefreshAdvancedColorIfSelected(*FindAdvancedScheme());
            });
    connect(card, &AdvancedColorRuleSettingCard::RemoveClicked, this, [this, index] { RemoveAdvancedColorRule(index); });
    m_reorder->AttachCard(card, index);
    m_panel.AddContent(m_panel.ApplyCursorState(card));
}

void ColorSectionPages::RemoveAdvancedColorRule(int index)
{
    CustomColorScheme* scheme = FindAdvancedScheme();
    if (!scheme)
        return;
    // Counted before the removal, so the comparison at the end is true only for the last rule:
    // index 2 of 3 gives true, index 1 gives false.
    const int count = int(scheme->ColorRangeMappings.size());
    if (index < 0 || index >= count)
        return;
    // Later rules move up one place, so the indices held by their cards are outdated until the
    // section is updated.
    scheme->ColorRangeMappings.removeAt(index);
    m_panel.SetSelectedRule(std::nullopt);
    RefreshAdvancedColorIfSelected(*scheme);
    m_panel.UpdateActiveSection(SettingsSectionKind::Colors, false, index == count - 1);
}

// ---- Rule editor -----------------------------------------------------------------------------

void ColorSectionPages::BuildAdvancedColorRuleSection(int index)
{
    AppConfig* settings = m_panel.Settings();
    ColorRangeMapping* rule = Rule(index);
    if (!rule) {
        // The selection must be cleared before going back to the list. BuildAdvancedColorsSection
        // would otherwise find it still set and call this method again without end.
        m_panel.SetSelectedRule(std::nullopt);
        BuildAdvancedColorsSection();
        return;
    }
    const Color accent = settings->GlobalAccentColor;
    m_panel.AddContent(m_panel.CreateHeaderTextBlock(GetAdvancedColorRuleTitle(index), QStringLiteral("SectionHeader"), true));
    m_panel.AddContent(m_panel.ApplyCursorState(CreateAdvancedColorRulesNavigationCard()));
    m_panel.AddContent(m_panel.CreateHeaderTextBlock(Text("ColorAdvancedRule"), QStringLiteral("GroupHeader"), true));

    auto* source = new CursorAccentSettingCard();
    source->SetCommonDialogs(m_panel.CommonDialogs());
    source->setObjectName(QStringLiteral("SourceColorCard"));
    source->Setup(Text("ColorAdvancedSource"), Text("ColorAdvancedSource"), Palette, rule->Source, accent);
    m_panel.AddContent(m_panel.ApplyCursorState(source));

    auto* tolerance = new ScaleSettingCard();
    // The clamp affects just the slider: a stored tolerance of 130 is shown as 100 and stays 130
    // until the slider reports a change.
    tolerance->Setup(Text("ColorAdvancedMatch"), std::clamp(rule->Tolerance, 0.0, 100.0), Text("ColorAdvancedMatch"), 0, 100,
                     QStringLiteral("fa-solid fa-sliders"), accent, QStringLiteral("%"), 0);
    m_panel.ApplySliderDragScrollSuppression(tolerance);
    m_panel.AddContent(m_panel.ApplyCursorState(tolerance));

    auto* preview = new ColorRangePreviewControl();
    UpdateAdvancedColorRangePreview(preview, *rule);
    m_panel.AddContent(m_panel.ApplyCursorState(preview));

    auto* target = new CursorAccentSettingCard();
    target->SetCommonDialogs(m_panel.CommonDialogs());
    target->setObjectName(QStringLiteral("TargetColorCard"));
    target->Setup(Text("ColorAdvancedTarget"), Text("ColorAdvancedTarget"), Palette, rule->Target, accent);
    m_panel.AddContent(m_panel.ApplyCursorState(target));

    // A target outside the four choices is shown and stored as "everything".
    int selected = -1;
    // The index found here is used as the option index, since the options below are added in table
    // order.
    for (int k = 0; k < 4; ++k) {
        if (ApplyToRows[k].target == rule->TargetProperty)
            selected = k;
    }
    if (selected < 0) {
        selected = 3;
        rule->TargetProperty = ColorRangeTarget::All;
    }
    auto* applyTo = new SelectSettingCard();
    QList<SelectSettingOption*> options;
    for (const ApplyToRow& row : ApplyToRows)
        options.append(new SelectSettingOption(Text(row.key), Palette, applyTo));
    // The cursor values are copied from the settings when the editor is built, with the icon
    // normalised first.
    SelectSettingCard::PickerLook look;
    look.Accent = accent;
    look.CursorIcon = CursorIconCatalog::Shared().NormalizeIcon(settings->StandardCursorIcon);
    look.CursorAccent = settings->StandardCursorAccentColor;
    look.CursorScale = settings->StandardCursorScale;
    look.CursorFrameEnabled = settings->StandardCursorFrameEnabled;
    applyTo->Setup(Text("ColorAdvancedApplyTo"), Palette, options, selected, Text("ColorAdvancedApplyTo"), std::nullopt,
                   settings, look, Text("SettingsOptions"));
    m_panel.AddContent(m_panel.ApplyCursorState(applyTo));

    // The cards of this page can be destroyed separately, so the handlers of the other cards hold
    // the preview through a guarded pointer and not a bare one.
    const QPointer<ColorRangePreviewControl> previewRef(preview);
    connect(source, &CursorAccentSettingCard::AccentColorChanged, this,
            [this, index, previewRef](CursorAccentSettingCard* sender, Color color) {
                ColorRangeMapping* rule = Rule(index);
                if (!rule)
                    return;
                rule->Source = color;
                sender->UpdatePreview(Palette, color, m_panel.Settings()->GlobalAccentColor);
                UpdateAdvancedColorRangePreview(previewRef, *rule);
                RefreshAdvancedColorIfSelected(*FindAdvancedScheme());
            });
    connect(tolerance, &ScaleSettingCard::ScaleChanged, this, [this, index, previewRef](ScaleSettingCard*, double value) {
        ColorRangeMapping* rule = Rule(index);
        if (!rule)
            return;
        // Stores whole percentages: 33.5 becomes 34 and 32.5 becomes 32, as halves go to the even
        // number. The clamp then keeps the result within 0 to 100.
        rule->Tolerance = std::clamp(NumberRounding::RoundHalfToEven(value, 0), 0.0, 100.0);
        UpdateAdvancedColorRangePreview(previewRef, *rule);
    });
    connect(target, &CursorAccentSettingCard::AccentColorChanged, this,
            [this, index](CursorAccentSettingCard* sender, Color color) {
                ColorRangeMapping* rule = Rule(index);
                if (!rule)
                    return;
                rule->Target = color;
                sender->UpdatePreview(Palette, color, m_panel.Settings()->GlobalAccentColor);
                RefreshAdvancedColorIfSelected(*FindAdvancedScheme());
            });
    connect(applyTo, &SelectSettingCard::SelectionIndexChanged, this, [this, index](SelectSettingCard*, int k) {
        ColorRangeMapping* rule = Rule(index);
        // The picked index is checked before it is used on the four-row table, so -1 or 4 changes
        // nothing.
        if (!rule || k < 0 || k > 3)
            return;
        rule->TargetProperty = ApplyToRows[k].target;
        RefreshAdvancedColorIfSelected(*FindAdvancedScheme());
    });
}

// ---- Navigation ------------------------------------------------------------------------------

CursorIconSettingCard* ColorSectionPages::CreateAdvancedColorRulesNavigationCard()
{
    // The card is returned without a parent; the caller applies the cursor state and adds it to
    // the panel.
    auto* card = new CursorIconSettingCard();
    card->Setup(Text("ColorAdvancedScheme"), ArrowLeft, m_panel.Settings()->GlobalAccentColor, Text("BackButton"));
    // Back to the rule list at its saved scroll position, as Escape goes.
    connect(card, &CursorIconSettingCard::CardClicked, this, [this] { m_panel.TryNavigateBack(); });
    return card;
}

CursorIconSettingCard* ColorSectionPages::CreateColorOverviewNavigationCard()
{
    auto* card = new CursorIconSettingCard();
    // Shares its back action with the rule editor's card; the panel decides from its own state
    // which page that leads to.
    card->Setup(Text("Color"), ArrowLeft, m_panel.Settings()->GlobalAccentColor, Text("BackButton"));
    // Back to the scheme list at its saved scroll position, as Escape goes.
    connect(card, &CursorIconSettingCard::CardClicked, this, [this] { m_panel.TryNavigateBack(); });
    return card;
}

} // namespace qzo
