/*
 * Paints a framed square and carries two children, a sample text and a swatch grid, stacked in the
 * same layout cell. ShowSplit and ShowSolid record colours and flags and ask for a repaint;
 * paintEvent then chooses the fill from them. Which child is visible is left to the owner through
 * the accessors, and the grid starts hidden.
 */
#include "settingsui/cards/ColorSchemePreviewBox.h"

#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace qzo {

ColorSchemePreviewBox::ColorSchemePreviewBox(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("VisualBox"));
    setFixedSize(100, 100);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_iconText = new QLabel(QStringLiteral("Aa"), this);
    m_iconText->setObjectName(QStringLiteral("IconText"));
    m_iconText->setContentsMargins(12, 8, 0, 0);
    SettingCardLook::SetTextStyle(m_iconText, 32, 700);
    layout->addWidget(m_iconText, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    m_grid = new QWidget(this);
    m_grid->setObjectName(QStringLiteral("AdvancedPreviewGrid"));
    auto* gridLayout = new QGridLayout(m_grid);
    gridLayout->setContentsMargins(8, 8, 8, 8);
    gridLayout->setSpacing(0);
    layout->addWidget(m_grid, 0, 0);
    m_grid->hide();
}

void ColorSchemePreviewBox::ShowSplit(Color foreground, Color background)
{
    m_hasBackground = true;
    m_split = true;
    m_foreground = foreground;
    m_background = background;
    update();
}

void ColorSchemePreviewBox::ShowSolid(Color background)
{
    m_hasBackground = true;
    m_split = false;
    m_background = background;
    update();
}

void ColorSchemePreviewBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QBrush fill(Qt::transparent);
    if (m_split) {
        // The gradient axis runs corner to corner, so in this square the dividing line goes from
        // top right to bottom left. The stops at 0.49 and 0.51 leave a blend of about 3 pixels on
        // the 141 pixel diagonal, which smooths the edge.
        QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
        gradient.setColorAt(0, m_foreground.ToQColor());
        gradient.setColorAt(0.49, m_foreground.ToQColor());
        gradient.setColorAt(0.51, m_background.ToQColor());
        gradient.setColorAt(1, m_background.ToQColor());
        fill = QBrush(gradient);
    } else if (m_hasBackground) {
        fill = QBrush(m_background.ToQColor());
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen of width 2 is centred on its path, so the inset of 1 keeps the whole stroke inside the
    // widget.
    const QRectF inner = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor border = SettingCardLook::BrushColor(this, QStringLiteral("CardBorderBrush"), QColor(0xE0, 0xE0, 0xE0));
    painter.setPen(QPen(SettingCardLook::SwatchOutlineColor(this, border), 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(inner, 7, 7);
}

} // namespace qzo
