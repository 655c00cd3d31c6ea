/*
 * Builds the mode page and the weight page from one shared template. The two public builders
 * differ only in what they pass to it: texts, icon, section, pointers to the record members for
 * the current value and the cycle list, the callback method to report to and a function that names
 * a value. The cards write through those member pointers into the record that the panel holds at
 * the time of the click. Making a value current rebuilds the page, while a switch only updates its
 * own card.
 */
#include "settingsui/views/ReadingChoicePages.h"

#include "core/AppConfig.h"
#include "core/languages/LanguageUtilities.h"
#include "core/listeners/ISettingsUpdatedCallback.h"
#include "settingsui/cards/ToggleSettingCard.h"
#include "settingsui/views/SettingsControl.h"

#include <QList>

#include <optional>

namespace qzo {

namespace {

QString Text(const char* key)
{
    return LanguageUtilities::GetTranslation(QString::fromLatin1(key));
}

// The position in each table is the numeric value of the enumeration, with Default at 0; NameOf
// relies on that order.
constexpr const char* ModeKeys[] = {"PropertyReadModeDefault", "PropertyReadModeSimplify", "PropertyReadModeSingleWord",
                                    "PropertyReadModeSingleLine"};
constexpr const char* WeightKeys[] = {"PropertyWeightDefault", "PropertyWeightItalic", "PropertyWeightBold",
                                      "PropertyWeightBionic"};

// One page: a card per value 1..3 over the current value and the list of values in the cycle.
template <typename Value>
void BuildChoicePage(SettingsControl& panel, QObject* context, const char* titleKey, const QString& icon,
                     SettingsSectionKind section, Value AppConfig::*current,
                     std::optional<QList<Value>> AppConfig::*enabled, void (ISettingsUpdatedCallback::*report)(),
                     QString (*name)(Value))
{
    AppConfig* settings = panel.Settings();
    if (!settings)
        return;
    panel.AddCommonSubSectionHeader(Text(titleKey), QStringLiteral("fa-solid fa-arrow-left"));
    const QString on = Text("SettingsEnabled");
    const QString off = Text("SettingsDisabled");
    // Starts at 1 because 0 is the default value, which is reached by clicking the current card
    // and has no card of its own.
    for (int number = 1; number <= 3; ++number) {
        const Value value = Value(number);
        const QString title = name(value);
        const bool active = settings->*current == value;
        const bool checked = (settings->*enabled).value_or(QList<Value>()).contains(value);
        auto* card = new ToggleSettingCard();
        card->Setup(title, icon, active, checked, on, off, title);
        // With 2 current, clicking card 2 stores 0 and clicking card 3 stores 3.
        // UpdateActiveSection then replaces the cards, whose captured active flag would otherwise
        // be out of date.
        QObject::connect(card, &ToggleSettingCard::CardClicked, context, [&panel, value, active, current, report, section] {
            panel.Settings()->*current = active ? Value(0) : value;
            if (panel.Callback())
                (panel.Callback()->*report)();
            panel.UpdateActiveSection(section, false, false);
        });
        QObject::connect(card, &ToggleSettingCard::ToggleChanged, context,
                         [&panel, value, enabled, on, off](ToggleSettingCard* sender, bool isOn) {
                             // A missing list counts as empty. Switching on appends, so the list
                             // keeps the order in which values were switched on: with 3 stored,
                             // switching on 1 gives 3, 1. Switching off removes duplicates too.
                             QList<Value> list = (panel.Settings()->*enabled).value_or(QList<Value>());
                             if (isOn && !list.contains(value))
                                 list.append(value);
                             else if (!isOn)
                                 list.removeAll(value);
                             panel.Settings()->*enabled = list;
                             sender->UpdateToggleText(on, off);
                         });
        panel.AddContent(panel.ApplyCursorState(card));
    }
}

// Values without a member of the enumeration are named by their number.
template <typename Value, size_t N>
QString NameOf(Value value, const char* const (&keys)[N])
{
    // With the four keys of either table, 0 to 3 are looked up and 7 comes back as the text "7".
    const int number = int(value);
    if (number >= 0 && number < int(N))
        return Text(keys[number]);
    return QString::number(number);
}

} // namespace

ReadingChoicePages::ReadingChoicePages(SettingsControl& panel)
    : QObject(&panel)
    , m_panel(panel)
{
}

QString ReadingChoicePages::GetModeName(ReadModes mode)
{
    return NameOf(mode, ModeKeys);
}

QString ReadingChoicePages::GetWeightName(ViewerWeights weight)
{
    return NameOf(weight, WeightKeys);
}

void ReadingChoicePages::BuildModeSection()
{
    BuildChoicePage<ReadModes>(m_panel, this, "Mode", QStringLiteral("fa-solid fa-book-open"), SettingsSectionKind::Mode,
                               &AppConfig::SelectedAccessibilityReadMode, &AppConfig::EnabledAccessibilityReadModes,
                               &ISettingsUpdatedCallback::UpdatedMode, &ReadingChoicePages::GetModeName);
}

void ReadingChoicePages::BuildWeightSection()
{
    BuildChoicePage<ViewerWeights>(m_panel, this, "Text", QStringLiteral("fa-solid fa-bold"), SettingsSectionKind::Weight,
                                   &AppConfig::SelectedAccessibilityWeight, &AppConfig::EnabledAccessibilityWeights,
                                   &ISettingsUpdatedCallback::UpdatedWeight, &ReadingChoicePages::GetWeightName);
}

} // namespace qzo
