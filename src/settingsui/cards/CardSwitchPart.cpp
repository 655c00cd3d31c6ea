/*
 * Builds a label and a switch in one row and keeps their look matched to the switch's state. The
 * switch holds the state; text, label colour and accessible name are derived from it. Accent and
 * muted colours are looked up through the owning card, and the accent is written into the switch's
 * own resources, which it reads when painting.
 */
#include "settingsui/cards/CardSwitchPart.h"

#include "core/visuals/ResourceDictionary.h"
#include "core/visuals/SettingsVisualUtilities.h"
#include "settingsui/cards/CardToggleSwitch.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>

namespace qzo {

CardSwitchPart::CardSwitchPart(QWidget* owner)
    : m_owner(owner)
{
    // Qt parentage owns these widgets: the row belongs to the owner, the label and the switch to
    // the row, so nothing is deleted here.
    m_row = new QWidget(owner);
    auto* layout = new QHBoxLayout(m_row);
    layout->setContentsMargins(0, 0, 8, 0);
    layout->setSpacing(32);
    m_label = new QLabel(m_row);
    m_label->setObjectName(QStringLiteral("ToggleLabel"));
    m_label->setFocusPolicy(Qt::ClickFocus);  // focusable, but not a tab stop
    SettingCardLook::SetTextStyle(m_label, 24, 600);
    SettingCardLook::SetTextColor(m_label, RetrieveMutedColor().ToQColor());
    layout->addWidget(m_label, 0, Qt::AlignVCenter);
    m_switch = new CardToggleSwitch(m_row);
    layout->addWidget(m_switch, 0, Qt::AlignVCenter);
}

void CardSwitchPart::SetToggleState(bool checked, const QString& onText, const QString& offText)
{
    // A real change emits the switch's signals inside this call, so connected handlers run while
    // the label still shows the old word. Setting the same state again emits nothing.
    m_switch->setChecked(checked);
    UpdateToggleText(onText, offText);
}

void CardSwitchPart::ShowToggleState(bool checked, const QString& onText, const QString& offText)
{
    // Unlike SetToggleState, this path leaves the switch's accent brushes and the label's
    // accessible name as they were.
    m_switch->setChecked(checked);
    ShowStateText(checked, onText, offText);
}

void CardSwitchPart::UpdateToggleText(const QString& onText, const QString& offText)
{
    const bool checked = m_switch->isChecked();
    ApplyToggleAccentResources(RetrieveAccentColor());
    ShowStateText(checked, onText, offText);
    // Must follow the text change, since it copies the new word for assistive tools.
    m_label->setAccessibleName(m_label->text());
}

void CardSwitchPart::ShowStateText(bool checked, const QString& onText, const QString& offText)
{
    m_label->setText(checked ? onText : offText);
    // The state word names its brush, so each appearance refresh colours it anew, kept readable
    // on the card's normal, hover and active backgrounds.
    const QString key = checked ? QStringLiteral("ApplicationAccentBrush") : QStringLiteral("SettingsMutedBrush");
    m_label->setProperty("ForegroundBrush", key);
    SettingCardLook::SetTextColor(m_label, SettingCardLook::ReadableBrushColor(m_label, key, SettingCardLook::RequiredTextRatio(m_label)));
}

void CardSwitchPart::ApplyToggleAccentResources(Color accent)
{
    // Blending 12 % towards black scales each colour channel by 0.88, so 200 becomes 176; an
    // opaque accent stays opaque because the black is opaque too.
    const Color darkened = BlendColors(accent, Color::FromArgb(0xFF000000), 0.12);
    ResourceDictionary& resources = ResourceDictionary::Ensure(m_switch);
    resources.SetBrush(QStringLiteral("ToggleSwitchFillOn"), accent.ToQColor());
    resources.SetBrush(QStringLiteral("ToggleSwitchStrokeOn"), accent.ToQColor());
    resources.SetBrush(QStringLiteral("ToggleSwitchFillOnPointerOver"), darkened.ToQColor());
    resources.SetBrush(QStringLiteral("ToggleSwitchStrokeOnPointerOver"), darkened.ToQColor());
    // Asks for a repaint, as the new brushes are read only when the switch paints.
    m_switch->update();
}

Color CardSwitchPart::RetrieveAccentColor() const
{
    return SettingCardLook::RetrieveAccentColor(m_owner);
}

Color CardSwitchPart::RetrieveMutedColor() const
{
    return SettingCardLook::RetrieveMutedColor(m_owner);
}

Color CardSwitchPart::BlendColors(Color a, Color b, double weight)
{
    return SettingsVisualUtilities::Blend(a, b, weight);
}

} // namespace qzo
