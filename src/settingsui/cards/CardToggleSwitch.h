#pragma once

#include <QAbstractButton>

namespace qzo {

// The on/off switch of the setting cards, drawn 1.3 times its normal size of 40 x 20 so it grows
// to the left of its right edge. Its track fill, track outline and knob come from twelve colour
// resources of its own ("ToggleSwitchFillOn", "ToggleSwitchKnobFillOffPointerOver", ...), which
// the cards recolour with the accent.
class CardToggleSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr double Enlargement = 1.3;

    explicit CardToggleSwitch(QWidget* parent = nullptr);

    // The colour of one of the twelve resources.
    QColor ResourceColor(const QString& key) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

} // namespace qzo
