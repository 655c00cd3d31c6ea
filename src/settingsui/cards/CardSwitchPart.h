#pragma once

#include "core/Color.h"

#include <QObject>
#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace qzo {

class CardToggleSwitch;

// The state text and on/off switch that several setting cards share (`ToggleLabel` and
// `EnableSwitch` in a row, 32 apart), with the operations that keep the text and the switch
// colours in step with the switch and the accent colour.
class CardSwitchPart
{
public:
    // Builds the row inside `owner`; the caller places Row() in its layout.
    explicit CardSwitchPart(QWidget* owner);

    QWidget* Row() const { return m_row; }
    QLabel* ToggleLabel() const { return m_label; }
    CardToggleSwitch* EnableSwitch() const { return m_switch; }

    // Sets the switch (which reports a change at once) and then refreshes the state text.
    void SetToggleState(bool checked, const QString& onText, const QString& offText);
    // A card's first setup: sets the switch and shows the state text in its colour, nothing more.
    void ShowToggleState(bool checked, const QString& onText, const QString& offText);
    // The state text of the switch's state, in the accent colour when on, else the muted colour.
    void UpdateToggleText(const QString& onText, const QString& offText);
    // The switch's "On" brushes in the accent colour, its pointer-over "On" brushes darkened by 12 %.
    void ApplyToggleAccentResources(Color accent);

    Color RetrieveAccentColor() const;
    Color RetrieveMutedColor() const;
    // Channel by channel, alpha included: a * (1 - weight) + b * weight, halves to even.
    static Color BlendColors(Color a, Color b, double weight);

private:
    void ShowStateText(bool checked, const QString& onText, const QString& offText);

    QWidget* m_owner;
    QWidget* m_row = nullptr;
    QLabel* m_label = nullptr;
    CardToggleSwitch* m_switch = nullptr;
};

} // namespace qzo
