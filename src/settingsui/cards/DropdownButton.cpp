/*
 * Draws a rounded input-like button around whatever layout its user puts in it. The border colour
 * is worked out anew at each paint from the pointer and focus state, so a change of state needs
 * only a repaint.
 */
#include "settingsui/cards/DropdownButton.h"

#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/ButtonKeyActivation.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QLayout>
#include <QPainter>

namespace qzo {

DropdownButton::DropdownButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("PickerBorder"));
    setProperty("StyleClass", QStringLiteral("DropdownBorder"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setMinimumWidth(520);
    setFixedHeight(56);
    SettingCardLook::SetBackdropBrushes(this, {QStringLiteral("SettingsInputBackgroundBrush")});
}

// The height stays 56 whatever the content asks for, while the width grows with it from 520 up:
// content 480 wide gives 520, content 700 wide gives 700. Without a layout the hint is 520 x 56.
QSize DropdownButton::sizeHint() const
{
    const QSize content = layout() ? layout()->sizeHint() : QSize(520, 56);
    return QSize(std::max(520, content.width()), 56);
}

void DropdownButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor background = SettingCardLook::BrushColor(this, QStringLiteral("SettingsInputBackgroundBrush"), Qt::white);
    const QColor border = SettingCardLook::ControlBorderColor(
        this, underMouse() || hasFocus() ? QStringLiteral("ApplicationAccentBrush") : QStringLiteral("CardBorderBrush"));
    BrushBox::PaintRoundedFrame(painter, rect(), background, border, 2, 12);
}

// A key that TryActivate does not take goes on to QAbstractButton, which keeps its own key
// handling working.
void DropdownButton::keyPressEvent(QKeyEvent* event)
{
    if (!ButtonKeyActivation::TryActivate(this, event))
        QAbstractButton::keyPressEvent(event);
}

// paintEvent asks underMouse() for the border colour, so entering and leaving both request a
// repaint; a focus change is repainted by QWidget's own focus handlers.
void DropdownButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void DropdownButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

} // namespace qzo
