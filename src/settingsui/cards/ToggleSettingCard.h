#pragma once

#include "core/Color.h"
#include "settingsui/cards/CardSwitchPart.h"
#include "settingsui/cards/SettingCard.h"

#include <QString>

class QLabel;

namespace qzo {

class CardToggleSwitch;
class FontAwesomeIcon;

// The card of an on/off setting: icon, title, a state text and a switch. A click on the card
// reports CardClicked (its user decides and calls SetToggleState); the switch flips itself and
// reports ToggleChanged. The card keeps no setting and no state texts: callers pass the on and
// off texts to every operation that shows them.
class ToggleSettingCard : public SettingCard
{
    Q_OBJECT

public:
    explicit ToggleSettingCard(QWidget* parent = nullptr);

    void Setup(const QString& title, const QString& icon, bool active, bool checked, const QString& onText,
               const QString& offText, const QString& automationName);

    bool IsActiveBoolean() const { return m_active; }
    // The "Active" look marks the card of the current choice.
    void SetIsActiveBoolean(bool active);

    void SetToggleState(bool checked, const QString& onText, const QString& offText) { m_switchPart.SetToggleState(checked, onText, offText); }
    void UpdateToggleText(const QString& onText, const QString& offText) { m_switchPart.UpdateToggleText(onText, offText); }
    void ApplyToggleAccentResources(Color accent) { m_switchPart.ApplyToggleAccentResources(accent); }
    Color RetrieveAccentColor() const { return m_switchPart.RetrieveAccentColor(); }
    Color RetrieveMutedColor() const { return m_switchPart.RetrieveMutedColor(); }
    static Color BlendColors(Color a, Color b, double weight) { return CardSwitchPart::BlendColors(a, b, weight); }

    void ApplyApplicationCursor(bool on) override;

    QLabel* TitleText() const { return m_title; }
    QLabel* ToggleLabel() const { return m_switchPart.ToggleLabel(); }
    CardToggleSwitch* EnableSwitch() const { return m_switchPart.EnableSwitch(); }
    FontAwesomeIcon* CardIcon() const { return m_icon; }

Q_SIGNALS:
    void CardClicked(ToggleSettingCard* sender);
    void ToggleChanged(ToggleSettingCard* sender, bool checked);

private:
    FontAwesomeIcon* m_icon = nullptr;
    QLabel* m_title = nullptr;
    CardSwitchPart m_switchPart;
    bool m_active = false;
};

} // namespace qzo
