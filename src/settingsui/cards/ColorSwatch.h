#pragma once

#include "core/Color.h"

#include <QWidget>

namespace qzo {

// One block of solid colour with rounded corners, optionally framed, inset by a margin on every
// side: the swatches of the colour cards and the colour range strip. Only the corners given
// are rounded.
class ColorSwatch : public QWidget
{
    Q_OBJECT

public:
    explicit ColorSwatch(Color color = Color(), QWidget* parent = nullptr);

    Color SwatchColor() const { return m_color; }
    void SetSwatchColor(Color color);

    double CornerRadius() const { return m_cornerRadius; }
    // Rounds the given corners (Qt::TopLeftCorner ... as a bit set of 1 << corner), all by default.
    void SetCornerRadius(double radius, unsigned corners = 0xF);

    int Inset() const { return m_inset; }
    void SetInset(int inset);

    // A frame of the width in the colour; width 0 draws none.
    double BorderWidth() const { return m_borderWidth; }
    Color BorderColor() const { return m_borderColor; }
    void SetBorder(double width, Color color);
    // The frame takes the given colour only where it stands out by 3:1 on the card behind the
    // swatch; otherwise a colour of the palette that does (looked up when it paints).
    void SetReadableBorder(bool readable);
    // The colour the frame is drawn in now.
    QColor DrawnBorderColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color m_color;
    double m_cornerRadius = 0;
    unsigned m_corners = 0xF;
    int m_inset = 0;
    double m_borderWidth = 0;
    Color m_borderColor;
    bool m_readableBorder = false;
};

} // namespace qzo
