/*
 * Presents an icon, a title and an action text inside one clickable border and passes each click
 * of that border on as CardClicked with the card as sender. Setup stores the texts and fills the
 * labels; UpdatePreview can later change the icon and its colour alone. Both end up in
 * UpdateAutomationName, which derives the border's accessible texts from the stored strings.
 */
#include "settingsui/cards/CursorIconSettingCard.h"

#include "core/cursors/CursorStateUtilities.h"
#include "core/icons/FontAwesomeIcon.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QGridLayout>
#include <QLabel>

namespace qzo {

CursorIconSettingCard::CursorIconSettingCard(QWidget* parent)
    : SettingCard(SettingCardBorder::Kind::Clickable, parent)
{
    AddIconAndTitle(m_preview, m_titleText);
    m_preview->setObjectName(QStringLiteral("PreviewIcon"));
    m_preview->setProperty("ForegroundBrush", QVariant());  // the card's users colour the preview
    m_preview->SetForeground(QColor::fromRgba(0xFF55A012));
    m_actionLabel = new QLabel(CardBorder());
    m_actionLabel->setObjectName(QStringLiteral("ActionText"));
    m_actionLabel->setProperty("ForegroundBrush", QStringLiteral("ApplicationAccentBrush"));
    SettingCardLook::SetTextStyle(m_actionLabel, 24, 600);
    ContentGrid()->addWidget(m_actionLabel, 0, 2, Qt::AlignVCenter);
    CardBorder()->setCursor(CursorStateUtilities::HandCursor());
    connect(CardBorder(), &QAbstractButton::clicked, this, [this] { Q_EMIT CardClicked(this); });
}

// The two strings are stored first because UpdatePreview already calls UpdateAutomationName, which
// reads them; stored later, the border would briefly be named after the previous title.
void CursorIconSettingCard::Setup(const QString& title, const QString& icon, Color accent, const QString& actionText)
{
    m_title = title;
    m_actionText = actionText;
    m_titleText->setText(title);
    UpdatePreview(icon, accent);
    m_actionLabel->setText(actionText);
    UpdateAutomationName();
    // Set outright because UpdateAutomationName skips a blank action text: a card set up again
    // with a blank one would otherwise keep its earlier description.
    CardBorder()->setAccessibleDescription(actionText);
    m_titleText->setAccessibleName(title);
    m_actionLabel->setAccessibleName(actionText);
}

void CursorIconSettingCard::UpdatePreview(const QString& icon, Color accent)
{
    SettingCardLook::SetNormalizedIcon(m_preview, icon);
    m_preview->SetForeground(accent.ToQColor());
    UpdateAutomationName();
}

void CursorIconSettingCard::UpdateAutomationName()
{
    CardBorder()->setAccessibleName(m_title);
    // Text of spaces alone counts as blank and leaves the present description in place.
    if (!m_actionText.trimmed().isEmpty())
        CardBorder()->setAccessibleDescription(m_actionText);
}

void CursorIconSettingCard::ApplyApplicationCursor(bool on)
{
    ApplyOwnCursor(on);
    CursorStateUtilities::ApplyCursor(CardBorder(), on, CursorStateUtilities::HandCursor());
}

} // namespace qzo
