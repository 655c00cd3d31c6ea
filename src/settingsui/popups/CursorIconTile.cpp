/*
 * Builds one icon card, paints its two frames and turns presses, keys, focus and hover into
 * signals or new colours. The constructor fixes the sizes and makes the children but sets no
 * colours: ApplyLook stores the palette and works out the background and border that paintEvent
 * draws, and the hover handlers later pick from that same stored palette. ApplyLook therefore has
 * to run before the card is painted or hovered in its real colours.
 */
#include "settingsui/popups/CursorIconTile.h"

#include "core/icons/FontAwesomeIcon.h"
#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/ReadableColors.h"
#include "settingsui/cards/SettingCardLook.h"
#include "settingsui/popups/IconTileCaption.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <exception>

namespace qzo {

CursorIconTile::CursorIconTile(const QString& value, const QString& displayName, bool current, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_current(current)
    , m_displayName(displayName)
{
    setFixedSize(TileWidth, TileHeight);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setToolTip(value);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 20);
    stack->setSpacing(16);
    stack->setAlignment(Qt::AlignCenter);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("IconPanel"));
    m_panel->setFixedSize(100, 100);
    // Presses on the panel or the icon inside it go straight to the tile, which makes the whole
    // card one target.
    m_panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* box = new QVBoxLayout(m_panel);
    box->setContentsMargins(20, 20, 20, 20);
    m_icon = new FontAwesomeIcon(m_panel);
    m_icon->SetFontSize(44);
    // A value that makes SetIcon throw gets an empty icon instead of ending the construction; the
    // tile keeps its name, tool tip and value.
    try {
        m_icon->SetIcon(value);
    } catch (const std::exception&) {
        m_icon->SetValue(QString());
    }
    box->addWidget(m_icon, 0, Qt::AlignCenter);
    stack->addWidget(m_panel, 0, Qt::AlignHCenter);
    // The caption is laid out by IconTileCaption on two lines of the label's width, so that the
    // part of the name that tells icons apart shows; the whole name is the tool tip and the
    // accessible name.
    m_name = new QLabel(this);
    m_name->setProperty("StyleClass", QStringLiteral("IconNameLabel"));
    m_name->setAlignment(Qt::AlignCenter);
    // The text arrives with its line breaks already in it, and wrapping by the label could add
    // further lines.
    m_name->setWordWrap(false);
    // The side margins leave 176 - 2 * 24 = 128 pixels, so the 124 of the caption fit.
    m_name->setFixedWidth(CaptionWidth);
    m_name->setMaximumHeight(48);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Set before the first UpdateCaption, which measures with the label's font.
    SettingCardLook::SetTextStyle(m_name, 16, current ? 600 : 500);
    stack->addWidget(m_name, 0, Qt::AlignHCenter);
    // Matches the corner radius of 12 that paintEvent gives the card.
    setProperty("FocusMarkRadius", 12);
    UpdateCaption();
}

void CursorIconTile::UpdateCaption()
{
    // The breaks depend on the label's font metrics, so they hold only until its font changes.
    m_name->setText(IconTileCaption::Compose(m_displayName, m_name->fontMetrics(), CaptionWidth));
}

void CursorIconTile::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The label is null until the constructor makes it, and a font change may be delivered before
    // that.
    if (event->type() == QEvent::FontChange && m_name)
        UpdateCaption();
}

void CursorIconTile::ApplyLook(Color accent, const SettingsVisualPalette& palette)
{
    // Kept because paintEvent and ApplyHoverLook read it after this call.
    m_palette = palette;
    m_icon->SetForeground(accent.ToQColor());
    // The name reads at 4.5:1 on each background the tile may show.
    SettingCardLook::SetTextColor(m_name, ReadableColors::Strengthened(palette.Foreground.ToQColor(),
                                                                       {palette.CardBackground.ToQColor(), palette.CardHover.ToQColor(),
                                                                        palette.CardActive.ToQColor()},
                                                                       ReadableColors::NormalTextRatio));
    UpdateCaption();
    m_background = (m_current ? palette.CardActive : palette.CardBackground).ToQColor();
    m_border = (m_current ? accent : palette.CardBorder).ToQColor();
    update();
}

void CursorIconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    BrushBox::PaintRoundedFrame(painter, rect(), m_background, m_border, BorderWidth(), 12);
    // The tile draws the panel's frame itself, at the child's geometry; children are painted after
    // their parent, so the icon lands on top.
    BrushBox::PaintRoundedFrame(painter, m_panel->geometry(), m_palette.IconPanel.ToQColor(),
                                m_palette.CardBorder.ToQColor(), 2, 8);
}

void CursorIconTile::mousePressEvent(QMouseEvent* event)
{
    // The press chooses, without waiting for the release, and accepting it keeps it from the
    // parent widget.
    event->accept();
    Q_EMIT Chosen(this);
}

void CursorIconTile::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Return is the main key and Enter the one on the keypad.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        event->accept();
        Q_EMIT Chosen(this);
        return;
    }
    // The base class ignores other keys, so they travel on to the parent widgets.
    QWidget::keyPressEvent(event);
}

void CursorIconTile::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    Q_EMIT FocusGained(this);
}

void CursorIconTile::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    ApplyHoverLook(true);
}

void CursorIconTile::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    ApplyHoverLook(false);
}

void CursorIconTile::ApplyHoverLook(bool hovered)
{
    // The current tile keeps its marked look.
    if (m_current)
        return;
    // Only the background differs between the two states; the border stays the one ApplyLook gave
    // a tile that is not current.
    m_background = (hovered ? m_palette.CardHover : m_palette.CardBackground).ToQColor();
    m_border = m_palette.CardBorder.ToQColor();
    update();
}

} // namespace qzo
