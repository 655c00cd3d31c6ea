/*
 * Draws a card's rounded frame and decides whether it reacts as a button. The look is worked out
 * afresh at each paint from the frame's kind, its style classes and the pointer, so a change of
 * state only has to call update(). Painting asks for background, border colour and border width
 * separately, and these share the same test for the active look, so they agree. Presses and
 * releases reach the button logic only for the clickable kind; the other kinds ignore them, which
 * passes them to the parent widget.
 */
#include "settingsui/cards/SettingCardBorder.h"

#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace qzo {

namespace {

constexpr double CornerRadius = 12;
constexpr double NormalBorderWidth = 2;
constexpr double ActiveBorderWidth = 4;

} // namespace

// The kinds differ in two separate ways: only Clickable takes the focus, while
// PlainWithClickableLooks shares its hover tracking and its extra backgrounds.
SettingCardBorder::SettingCardBorder(Kind kind, QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("CardBorder"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setFocusPolicy(kind == Kind::Clickable ? Qt::StrongFocus : Qt::NoFocus);
    setAttribute(Qt::WA_Hover, HasClickableLooks());
    // The padding (40 at the sides, 32 above and below) is the margin of the card's content
    // layout; the frame itself adds none, or the content would sit twice as far in while the size
    // hints count it once (and be cut off at the bottom).
    setProperty("FocusMarkRadius", CornerRadius);
    // Lists each background the frame can show, because text colours are checked against all of
    // them; a missing one could leave the text hard to read in that state.
    QStringList backdrops{QStringLiteral("CardBackgroundBrush")};
    if (HasClickableLooks())
        backdrops << QStringLiteral("CardHoverBrush") << QStringLiteral("CardActiveBrush");
    SettingCardLook::SetBackdropBrushes(this, backdrops);
}

void SettingCardBorder::AddStyleClass(const QString& name)
{
    if (m_classes.contains(name))
        return;
    m_classes.append(name);
    update();
}

void SettingCardBorder::RemoveStyleClass(const QString& name)
{
    if (m_classes.removeAll(name) > 0)
        update();
}

bool SettingCardBorder::IsActiveLook() const
{
    // On a Plain frame the class may be in the list, but it changes nothing.
    return HasClickableLooks() && m_classes.contains(QStringLiteral("Active"));
}

bool SettingCardBorder::IsPointerOver() const
{
    return HasClickableLooks() && underMouse();
}

QColor SettingCardBorder::CurrentBackground() const
{
    // Active wins over hover: an active card keeps its background under the pointer.
    QString key = QStringLiteral("CardBackgroundBrush");
    if (IsActiveLook())
        key = QStringLiteral("CardActiveBrush");
    else if (IsPointerOver())
        key = QStringLiteral("CardHoverBrush");
    return SettingCardLook::BrushColor(this, key, QColor(0xF9, 0xF9, 0xF9));
}

QColor SettingCardBorder::CurrentBorder() const
{
    if (IsActiveLook())
        return SettingCardLook::RetrieveAccentColor(this).ToQColor();
    return SettingCardLook::BrushColor(this, QStringLiteral("CardBorderBrush"), QColor(0xE0, 0xE0, 0xE0));
}

double SettingCardBorder::CurrentBorderWidth() const
{
    return IsActiveLook() ? ActiveBorderWidth : NormalBorderWidth;
}

QSize SettingCardBorder::sizeHint() const
{
    return layout() ? layout()->totalSizeHint() : QSize(200, 100);
}

QSize SettingCardBorder::minimumSizeHint() const
{
    QSize minimum = layout() ? layout()->totalMinimumSize() : QSize(0, 0);
    // The rule can only lower the width: with a layout minimum of 900, a rule of 500 gives 500 and
    // a rule of 1000 leaves 900. The height stays the layout's.
    if (m_minimumWidth)
        minimum.setWidth(std::min(minimum.width(), m_minimumWidth()));
    return minimum;
}

void SettingCardBorder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The keyboard focus shows as the panel's focus mark around the card.
    BrushBox::PaintRoundedFrame(painter, rect(), CurrentBackground(), CurrentBorder(), CurrentBorderWidth(), CornerRadius);
}

void SettingCardBorder::keyPressEvent(QKeyEvent* event)
{
    // Return is handled here, and clicks on the press; Space is left to the base class, which
    // clicks on release.
    if (m_kind == Kind::Clickable && event->modifiers() == Qt::NoModifier
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        click();
        return;
    }
    // QAbstractButton would move the focus itself on an arrow key, so these keys must not reach
    // it.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Arrow keys belong to the panel, which moves the focus through the page.
        event->ignore();
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

void SettingCardBorder::mousePressEvent(QMouseEvent* event)
{
    if (m_kind != Kind::Clickable) {
        event->ignore();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void SettingCardBorder::mouseReleaseEvent(QMouseEvent* event)
{
    // Mirrors mousePressEvent, so that the base class sees both halves of a click or neither.
    if (m_kind != Kind::Clickable) {
        event->ignore();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void SettingCardBorder::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void SettingCardBorder::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

} // namespace qzo
