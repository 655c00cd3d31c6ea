#pragma once

#include <QWidget>

namespace qzo {

// A horizontal slider over real numbers: minimum, maximum, small change (arrow keys) and large
// change (page keys). A new value is limited to the range; every change is reported once.
// Pointer input is left to its owner, which filters the slider's pointer events.
class ScaleSlider : public QWidget
{
    Q_OBJECT

public:
    explicit ScaleSlider(QWidget* parent = nullptr);

    double Minimum() const { return m_minimum; }
    double Maximum() const { return m_maximum; }
    double Value() const { return m_value; }
    double SmallChange() const { return m_smallChange; }
    double LargeChange() const { return m_largeChange; }

    // Throws std::invalid_argument when minimum is above maximum.
    void SetRange(double minimum, double maximum);
    void SetValue(double value);
    void SetSmallChange(double change) { m_smallChange = change; }
    void SetLargeChange(double change) { m_largeChange = change; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void ValueChanged(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double m_minimum = 1.0;
    double m_maximum = 5.0;
    double m_value = 1.0;
    double m_smallChange = 0.1;
    double m_largeChange = 0.5;
};

} // namespace qzo
