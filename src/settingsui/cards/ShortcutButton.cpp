/*
 * Paints the field-like button of a shortcut card and sizes it at 56 high and at least 320 wide.
 * The capturing flag is set from outside and changes only the look: no keys are recorded here.
 * Border colour and width are derived at each paint from that flag, the pointer and the focus.
 */
#include "settingsui/cards/ShortcutButton.h"

#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QLayout>
#include <QPainter>

#include <algorithm>

namespace qzo {

ShortcutButton::ShortcutButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("ShortcutBorder"));
    setProperty("StyleClass", QStringLiteral("ShortcutBorder"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setMinimumWidth(320);
    setFixedHeight(56);
    // One brush is enough, as the background is the same in every state.
    SettingCardLook::SetBackdropBrushes(this, {QStringLiteral("SettingsInputBackgroundBrush")});
}

void ShortcutButton::SetCapturingLook(bool capturing)
{
    m_capturing = capturing;
    setProperty("StyleClass", capturing ? QStringLiteral("ShortcutBorder Capturing") : QStringLiteral("ShortcutBorder"));
    update();
}

QSize ShortcutButton::sizeHint() const
{
    // Content 410 wide gives 410 x 56, content 200 wide gives 320 x 56.
    const QSize content = layout() ? layout()->sizeHint() : QSize(320, 56);
    return QSize(std::max(320, content.width()), 56);
}

QColor ShortcutButton::CurrentBorder() const
{
    // While capturing, the accent border stays even without pointer or focus.
    const bool active = m_capturing || underMouse() || hasFocus();
    return SettingCardLook::ControlBorderColor(
        this, active ? QStringLiteral("ApplicationAccentBrush") : QStringLiteral("CardBorderBrush"));
}

void ShortcutButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor background = SettingCardLook::BrushColor(this, QStringLiteral("SettingsInputBackgroundBrush"), Qt::white);
    BrushBox::PaintRoundedFrame(painter, rect(), background, CurrentBorder(), CurrentBorderWidth(), 12);
}

void ShortcutButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // Repaints for the hover border; focus changes are repainted by the base class.
    update();
}

void ShortcutButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

} // namespace qzo
