/*
 * Builds a card from an icon box and a label, paints its frame by selection and hover, and turns a
 * left release inside it into a Tapped signal. A tap doesn't select the card: the owner decides
 * that through SetSelected, which stores the flag and asks for a repaint. The owner also calls
 * RefreshIcon when the option's picture changes, since the card doesn't listen to its option.
 */
#include "settingsui/popups/OptionCardItem.h"

#include "core/icons/FontAwesomeIcon.h"
#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/SelectSettingOption.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>

namespace qzo {

OptionCardItem::OptionCardItem(SelectSettingOption* option, QWidget* parent)
    : QWidget(parent)
    , m_option(option)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The card paints these backgrounds (normal, pointer over, selected): its name and icon are
    // kept readable on all of them.
    SettingCardLook::SetBackdropBrushes(this, {QStringLiteral("CardBackgroundBrush"), QStringLiteral("CardHoverBrush"),
                                               QStringLiteral("CardActiveBrush")});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(20);
    auto* iconBox = new QWidget(this);
    iconBox->setFixedSize(28, 28);
    auto* stack = new QStackedLayout(iconBox);
    // StackAll leaves both layers showing at once, where the default mode would show just the
    // current one. This lets RefreshIcon choose between them by visibility alone.
    stack->setStackingMode(QStackedLayout::StackAll);
    m_image = new QLabel(iconBox);
    m_image->setFixedSize(28, 28);
    m_image->setScaledContents(true);
    m_fallback = new FontAwesomeIcon(iconBox);
    m_fallback->SetFontSize(26);
    m_fallback->setProperty("ForegroundBrush", QStringLiteral("SettingsInputForegroundBrush"));
    stack->addWidget(m_image);
    stack->addWidget(m_fallback);
    layout->addWidget(iconBox, 0, Qt::AlignVCenter);
    // A null option gives a card with an empty label, and RefreshIcon then returns before touching
    // either icon layer.
    m_label = new QLabel(option ? option->Label() : QString(), this);
    m_label->setProperty("ForegroundBrush", QStringLiteral("SettingsInputForegroundBrush"));
    SettingCardLook::SetTextStyle(m_label, 24, 600);
    layout->addWidget(m_label, 1, Qt::AlignVCenter);
    setAccessibleName(m_label->text());
    RefreshIcon();
}

void OptionCardItem::SetSelected(bool selected)
{
    m_selected = selected;
    update();
}

void OptionCardItem::RefreshIcon()
{
    if (!m_option)
        return;
    const bool hasBitmap = m_option->HasIconBitmapBoolean();
    m_image->setPixmap(m_option->IconBitmapInstance());
    m_image->setVisible(hasBitmap);
    SettingCardLook::SetNormalizedIcon(m_fallback, m_option->FallbackIcon());
    if (m_option->FallbackIcon().isEmpty())
        m_fallback->SetValue(QString());
    // The bitmap wins: the fallback is filled in above even when a bitmap exists, but is shown
    // only without one.
    m_fallback->setVisible(!hasBitmap);
}

void OptionCardItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor background = SettingCardLook::BrushColor(this, QStringLiteral("CardBackgroundBrush"), QColor(0xF9, 0xF9, 0xF9));
    QColor border = SettingCardLook::BrushColor(this, QStringLiteral("CardBorderBrush"), QColor(0xE0, 0xE0, 0xE0));
    double width = 2;
    const QColor accent = SettingCardLook::RetrieveAccentColor(this).ToQColor();
    // Selection is tested before hover, so a selected card under the pointer keeps its active
    // background and its border of 3 instead of 2. The background found so far is passed on as the
    // default for the next lookup.
    if (m_selected) {
        background = SettingCardLook::BrushColor(this, QStringLiteral("CardActiveBrush"), background);
        border = accent;
        width = 3;
    } else if (underMouse()) {
        background = SettingCardLook::BrushColor(this, QStringLiteral("CardHoverBrush"), background);
        border = accent;
    }
    BrushBox::PaintRoundedFrame(painter, rect(), background, border, width, 12);
}

void OptionCardItem::mousePressEvent(QMouseEvent* event)
{
    // QWidget ignores presses by default, which would pass this one on to the parent.
    event->accept();
}

void OptionCardItem::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the card and released outside it isn't a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        Q_EMIT Tapped(this);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void OptionCardItem::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // paintEvent reads underMouse(), so the look follows the pointer only if crossing the edge
    // causes a repaint.
    update();
}

void OptionCardItem::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    update();
}

} // namespace qzo
