/*
 * Shows an icon whose colour follows the pointer unless a fixed brush is set. The key is chosen
 * first, then resolved to a colour with a fallback that suits it, and the result is handed to the
 * icon child. This runs on pointer, show and parent changes and again at each paint, while the
 * button itself paints only the surface behind the icon.
 */
#include "settingsui/cards/CardIconButton.h"

#include "core/cursors/CursorStateUtilities.h"
#include "core/icons/FontAwesomeIcon.h"
#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace qzo {

CardIconButton::CardIconButton(const QString& icon, QWidget* parent)
    : QAbstractButton(parent)
{
    setProperty("StyleClass", QStringLiteral("IconButton"));
    setFocusPolicy(Qt::StrongFocus);
    setProperty("FocusMarkRadius", 4);
    setAttribute(Qt::WA_Hover);
    setCursor(CursorStateUtilities::HandCursor());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    m_icon = new FontAwesomeIcon(icon, this);
    m_icon->SetFontSize(32);
    // The icon covers the middle of the button; letting the mouse through makes presses there
    // reach the button.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_icon, 0, Qt::AlignCenter);
    RefreshIconColor();
}

void CardIconButton::SetFixedForegroundBrush(const QString& key)
{
    m_fixedBrush = key;
    RefreshIconColor();
}

QString CardIconButton::CurrentForegroundBrush() const
{
    if (!m_fixedBrush.isEmpty())
        return m_fixedBrush;
    return underMouse() ? QStringLiteral("ApplicationAccentBrush") : QStringLiteral("SettingsMutedBrush");
}

QSize CardIconButton::sizeHint() const
{
    // The size is the layout's: the icon plus 16 on each side.
    return layout()->sizeHint();
}

void CardIconButton::RefreshIconColor()
{
    const QString key = CurrentForegroundBrush();
    // The fallback starts as the muted colour and changes only for the accent and danger keys, so
    // another fixed brush that cannot be resolved shows muted.
    QColor fallback = Color::FromArgb(SettingCardLook::FallbackMutedArgb).ToQColor();
    if (key == QLatin1String("ApplicationAccentBrush"))
        fallback = Color::FromArgb(SettingCardLook::FallbackAccentArgb).ToQColor();
    else if (key == QLatin1String("SettingsDangerBrush"))
        fallback = QColor(0xC6, 0x28, 0x28);
    const QColor color = SettingCardLook::BrushColor(this, key, fallback);
    // Painting calls this method as well, so an unchanged colour is not set again at each paint.
    if (m_icon->Foreground().color() != color)
        m_icon->SetForeground(color);
}

bool CardIconButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::Show:
    case QEvent::ParentChange:
        RefreshIconColor();
        update();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void CardIconButton::keyPressEvent(QKeyEvent* event)
{
    // Enter clicks as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting and returning early keeps the base class from handling the same key press a
        // second time.
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CardIconButton::paintEvent(QPaintEvent*)
{
    // Picks up a brush that changed without any of the events handled above.
    RefreshIconColor();
    PaintHoverSurface(this);
}

void CardIconButton::PaintHoverSurface(QWidget* widget)
{
    QPainter painter(widget);
    const QColor background = widget->underMouse()
                                  ? SettingCardLook::BrushColor(widget, QStringLiteral("CardActiveBrush"), Qt::transparent)
                                  : QColor(Qt::transparent);
    // The focus shows as the panel's focus mark around the button.
    BrushBox::PaintRoundedFrame(painter, widget->rect(), background, Qt::transparent, 0, 4);
}

} // namespace qzo
