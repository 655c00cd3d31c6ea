#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QPainter;

namespace qzo {

// A rounded box drawn in named palette brushes, looked up each time it paints.
class BrushBox : public QFrame
{
    Q_OBJECT

public:
    BrushBox(QString backgroundKey, QString borderKey, double borderWidth, double cornerRadius,
             QWidget* parent = nullptr);

    // The box is the frame of an input control: its border stands out by 3:1 on what lies around
    // it (SettingCardLook::ControlBorderColor).
    void SetControlBorder(bool on) { m_controlBorder = on; update(); }

    // A rounded rectangle filled with the background and outlined inside the rectangle.
    static void PaintRoundedFrame(QPainter& painter, const QRectF& rect, const QColor& background,
                                  const QColor& border, double borderWidth, double cornerRadius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_backgroundKey;
    QString m_borderKey;
    double m_borderWidth;
    double m_cornerRadius;
    bool m_controlBorder = false;
};

} // namespace qzo
