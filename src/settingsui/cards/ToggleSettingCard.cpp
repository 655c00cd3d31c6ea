/*
 * Joins a clickable frame with a switch and reports a click on the one and a flip of the other as
 * two separate signals. The switch, its state text and its colours are handled by m_switchPart,
 * while the card itself keeps only whether it is active.
 */
#include "settingsui/cards/ToggleSettingCard.h"

#include "core/cursors/CursorStateUtilities.h"
#include "core/icons/FontAwesomeIcon.h"
#include "settingsui/cards/CardToggleSwitch.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QGridLayout>
#include <QLabel>

namespace qzo {

// m_switchPart is built on the frame, which exists by then because the base class is constructed
// before the members.
ToggleSettingCard::ToggleSettingCard(QWidget* parent)
    : SettingCard(SettingCardBorder::Kind::Clickable, parent)
    , m_switchPart(CardBorder())
{
    AddIconAndTitle(m_icon, m_title);
    ContentGrid()->addWidget(m_switchPart.Row(), 0, 2, Qt::AlignVCenter);
    CardBorder()->setCursor(CursorStateUtilities::HandCursor());
    EnableSwitch()->setCursor(CursorStateUtilities::HandCursor());

    // A click of the switch stays with the switch (a child widget takes its own mouse events),
    // so only a click elsewhere on the frame reports CardClicked.
    connect(CardBorder(), &QAbstractButton::clicked, this, [this] { Q_EMIT CardClicked(this); });
    connect(EnableSwitch(), &QAbstractButton::toggled, this, [this](bool checked) { Q_EMIT ToggleChanged(this, checked); });
}

void ToggleSettingCard::Setup(const QString& title, const QString& icon, bool active, bool checked,
                              const QString& onText, const QString& offText, const QString& automationName)
{
    m_title->setText(title);
    // The accent is asked for again here and in ApplyApplicationCursor instead of being kept, so a
    // changed accent is picked up by either call.
    ApplyToggleAccentResources(RetrieveAccentColor());
    SettingCardLook::SetNormalizedIcon(m_icon, icon);
    SetIsActiveBoolean(active);
    m_switchPart.ShowToggleState(checked, onText, offText);
    // Without a name the accessible names stay as they were; title, icon and state are already set
    // by then.
    if (automationName.isEmpty())
        return;
    CardBorder()->setAccessibleName(automationName);
    EnableSwitch()->setAccessibleName(automationName);
    m_title->setAccessibleName(title);
    // Read back from the label, so it has to follow ShowToggleState, which receives the texts.
    ToggleLabel()->setAccessibleName(ToggleLabel()->text());
}

void ToggleSettingCard::SetIsActiveBoolean(bool active)
{
    m_active = active;
    // The flag and the frame's style class change together, so IsActiveBoolean agrees with the
    // look.
    if (active)
        CardBorder()->AddStyleClass(QStringLiteral("Active"));
    else
        CardBorder()->RemoveStyleClass(QStringLiteral("Active"));
}

void ToggleSettingCard::ApplyApplicationCursor(bool on)
{
    ApplyToggleAccentResources(RetrieveAccentColor());
    ApplyOwnCursor(on);
    // Frame and switch each got a hand cursor in the constructor, so each needs its own call.
    CursorStateUtilities::ApplyCursor(CardBorder(), on, CursorStateUtilities::HandCursor());
    CursorStateUtilities::ApplyCursor(EnableSwitch(), on, CursorStateUtilities::HandCursor());
}

} // namespace qzo
