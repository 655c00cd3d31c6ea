#include "settingsui/cards/SettingCard.h"

#include "core/cursors/CursorStateUtilities.h"
#include "core/icons/FontAwesomeIcon.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qzo {

SettingCard::SettingCard(SettingCardBorder::Kind kind, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 32);
    outer->setSpacing(0);
    m_border = new SettingCardBorder(kind, this);
    outer->addWidget(m_border);
    m_grid = new QGridLayout(m_border);
    m_grid->setContentsMargins(40, 32, 40, 32);
    m_grid->setHorizontalSpacing(0);
    m_grid->setColumnStretch(1, 1);
}

void SettingCard::AddIconAndTitle(FontAwesomeIcon*& icon, QLabel*& title)
{
    QWidget* box = SettingCardLook::CreateVisualBox(m_border, icon);
    icon->setProperty("ForegroundBrush", QStringLiteral("ApplicationAccentBrush"));
    m_grid->addWidget(box, 0, 0, Qt::AlignVCenter);
    m_grid->setColumnMinimumWidth(0, 100 + 64);
    title = SettingCardLook::CreateTitleText(m_border);
    m_grid->addWidget(title, 0, 1, Qt::AlignVCenter);
}

void SettingCard::ApplyOwnCursor(bool on)
{
    CursorStateUtilities::ApplyCursor(this, on);
}

void SettingCard::ApplyPlainCardCursor(bool on, QWidget* button)
{
    ApplyOwnCursor(on);
    CursorStateUtilities::ApplyCursor(m_border, on);
    CursorStateUtilities::ApplyCursor(button, on, CursorStateUtilities::HandCursor());
}

bool SettingCard::event(QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        SettingCardLook::RefreshBrushedTexts(this);
    return QWidget::event(event);
}

} // namespace qzo
