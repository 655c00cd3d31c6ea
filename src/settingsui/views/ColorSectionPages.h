#pragma once

#include "core/Color.h"
#include "core/SettingsEnums.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace qzo {

class AdvancedColorRuleReorder;
class ColorRangePreviewControl;
class CursorIconSettingCard;
class SettingsControl;
struct ColorRangeMapping;
struct CustomColorScheme;

// The colour section of the settings panel: the scheme list, the rule list of the advanced
// scheme and the editor of one rule. Every change goes into the settings record at once and is
// reported with UpdatedColor when it concerns the selected scheme. Which page shows is the
// panel's state (advanced flag, selected rule), so a rebuild shows the same page again.
class ColorSectionPages : public QObject
{
    Q_OBJECT

public:
    explicit ColorSectionPages(SettingsControl& panel);
    ~ColorSectionPages() override;

    void BuildColorsSection();
    void BuildAdvancedColorsSection();
    void BuildAdvancedColorRuleSection(int index);

    static QString GetAdvancedColorRuleTitle(int index);
    static QList<Color> GetAdvancedColorRulePreviewColors(const CustomColorScheme& scheme);
    static QString GetColorRangeTargetDisplayName(ColorRangeTarget target);
    // The automation name carries the tolerance rounded to a whole number.
    static void UpdateAdvancedColorRangePreview(ColorRangePreviewControl* preview, const ColorRangeMapping& rule);

    // The first scheme of kind Advanced, or none.
    CustomColorScheme* FindAdvancedScheme() const;
    void RefreshAdvancedColorIfSelected(const CustomColorScheme& scheme);
    void RemoveAdvancedColorRule(int index);

    CursorIconSettingCard* CreateAdvancedColorRulesNavigationCard();
    CursorIconSettingCard* CreateColorOverviewNavigationCard();

    AdvancedColorRuleReorder& Reorder() const { return *m_reorder; }

private:
    bool IsSelected(const CustomColorScheme& scheme) const;
    // Selects the scheme, or no scheme when it was the selected one, reports it and rebuilds.
    void ToggleSchemeSelection(int schemeIndex, bool wasSelected);
    // Stores the switch; turning off the selected scheme selects none, reports it and rebuilds;
    // any other change is reported for the selected scheme only when asked.
    void SetSchemeEnabled(CustomColorScheme* scheme, bool enabled, bool reportOtherwise);
    void DeselectAndRebuild();
    void BuildSchemeCard(int schemeIndex, int number);
    void BuildSchemeSwitchCard(CustomColorScheme& scheme);
    void BuildAddRuleCard();
    void BuildRuleCard(int index);
    ColorRangeMapping* Rule(int index) const;

    SettingsControl& m_panel;
    std::unique_ptr<AdvancedColorRuleReorder> m_reorder;
};

} // namespace qzo
