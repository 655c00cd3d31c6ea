#pragma once

#include "core/Color.h"
#include "settingsui/cards/SettingCard.h"

#include <QString>

#include <optional>

class QLabel;
class QMouseEvent;

namespace qzo {

class FontAwesomeIcon;
class ScaleSlider;

// The card of a number chosen on a slider: icon, title, the value with its unit and the slider.
// The whole width of the slider is one linear track: a press jumps the value under the pointer,
// which snaps to the small step. Every change ends with the slider on a value rounded to the
// card's decimals (halves to even) and one ScaleChanged; each pointer drag is bracketed by
// SliderDragStarted and SliderDragCompleted.
class ScaleSettingCard : public SettingCard
{
    Q_OBJECT

public:
    explicit ScaleSettingCard(QWidget* parent = nullptr);

    // Throws std::invalid_argument when minimum is above maximum.
    void Setup(const QString& title, double value, const QString& automationName, double minimum, double maximum,
               const QString& icon, std::optional<Color> iconColor, const std::optional<QString>& suffix, int decimals);

    QString FormatValue(double value) const;

    void ApplyApplicationCursor(bool on) override;

    QLabel* TitleText() const { return m_title; }
    QLabel* ValueText() const { return m_valueText; }
    ScaleSlider* Slider() const { return m_slider; }
    FontAwesomeIcon* CardIcon() const { return m_icon; }
    int Decimals() const { return m_decimals; }
    bool IsDragging() const { return m_dragging; }

Q_SIGNALS:
    void ScaleChanged(ScaleSettingCard* sender, double value);
    void SliderDragStarted(ScaleSettingCard* sender);
    void SliderDragCompleted(ScaleSettingCard* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSliderValueChanged(double value);
    bool OnScaleSliderPointerPressed(QMouseEvent* event);
    bool OnScaleSliderPointerMoved(QMouseEvent* event);
    void OnScaleSliderPointerReleased(QMouseEvent* event);
    void UpdateSliderValueFromPointer(QMouseEvent* event);
    void CompleteSliderDrag();

    FontAwesomeIcon* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_valueText = nullptr;
    ScaleSlider* m_slider = nullptr;
    std::optional<QString> m_suffix = QStringLiteral("x");
    int m_decimals = 1;
    bool m_dragging = false;
    bool m_updating = false;
};

} // namespace qzo
