#pragma once

#include "core/Color.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

namespace qzo {

class FontAwesomeIcon;

// The application-drawn cursor indicator of a popup window (`CursorIndicator`): an icon of
// 20 x scale on an optional white plate of 28 x scale with an accent border, placed in window
// coordinates with its hot spot 18 % inside its top-left corner. It takes no pointer input.
class PopupCursorIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit PopupCursorIndicator(QWidget* parent = nullptr);

    void Configure(const QString& icon, Color accent, double scale, bool frameEnabled);
    // Hides the indicator for an unknown position; otherwise places it for the window size.
    void UpdatePosition(QPointF position, QSizeF windowSize);

    bool IsFrameVisible() const { return m_frameEnabled; }
    FontAwesomeIcon* Icon() const { return m_icon; }
    double Scale() const { return m_scale; }

    // The indicator's top-left corner for a pointer at (x, y), kept between -size and the window size.
    static QPointF IndicatorPosition(QPointF pointer, QSizeF window, QSizeF indicator);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FontAwesomeIcon* m_icon = nullptr;
    QColor m_accent{0x55, 0xA0, 0x12};
    double m_scale = 1.0;
    bool m_frameEnabled = false;
};

} // namespace qzo
