#include "settingsui/cards/ScaleSettingCard.h"

#include "core/NumberRounding.h"
#include "core/cursors/CursorStateUtilities.h"
#include "core/icons/FontAwesomeIcon.h"
#include "settingsui/SettingsText.h"
#include "settingsui/cards/ScaleSlider.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qzo {

ScaleSettingCard::ScaleSettingCard(QWidget* parent)
    : SettingCard(SettingCardBorder::Kind::Plain, parent)
{
    AddIconAndTitle(m_icon, m_title);

    auto* row = new QWidget(CardBorder());
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(32);
    m_valueText = new QLabel(row);
    m_valueText->setObjectName(QStringLiteral("ValueText"));
    m_valueText->setProperty("ForegroundBrush", QStringLiteral("ApplicationAccentBrush"));
    m_valueText->setFixedWidth(80);
    m_valueText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_valueText->setFocusPolicy(Qt::ClickFocus);
    SettingCardLook::SetTextStyle(m_valueText, 24, 600);
    rowLayout->addWidget(m_valueText, 0, Qt::AlignVCenter);
    m_slider = new ScaleSlider(row);
    rowLayout->addWidget(m_slider, 1, Qt::AlignVCenter);
    ContentGrid()->addWidget(row, 0, 2, Qt::AlignVCenter);

    connect(m_slider, &ScaleSlider::ValueChanged, this, &ScaleSettingCard::OnSliderValueChanged);
    m_slider->installEventFilter(this);
}

void ScaleSettingCard::Setup(const QString& title, double value, const QString& automationName, double minimum,
                             double maximum, const QString& icon, std::optional<Color> iconColor,
                             const std::optional<QString>& suffix, int decimals)
{
    m_suffix = suffix;
    m_decimals = std::clamp(decimals, 0, 3);
    m_title->setText(title);
    m_slider->SetRange(minimum, maximum);
    m_slider->SetSmallChange(m_decimals > 0 ? 0.1 : 1.0);
    m_slider->SetLargeChange(m_decimals > 0 ? 0.5 : 10.0);
    const double v = std::clamp(NumberRounding::RoundHalfToEven(value, m_decimals), minimum, maximum);
    m_slider->SetValue(v);
    m_valueText->setText(FormatValue(m_slider->Value()));
    SettingCardLook::SetNormalizedIcon(m_icon, icon);
    if (iconColor) {
        m_icon->setProperty("ForegroundBrush", QVariant());
        m_icon->SetForeground(iconColor->ToQColor());
    }
    if (automationName.isEmpty())
        return;
    m_slider->setAccessibleName(automationName);
    CardBorder()->setAccessibleName(automationName);
    m_title->setAccessibleName(title);
    m_valueText->setAccessibleName(automationName + QLatin1Char(' ') + m_valueText->text());
}

QString ScaleSettingCard::FormatValue(double value) const
{
    return SettingsText::FormatNumber(value, m_decimals) + m_suffix.value_or(QString());
}

void ScaleSettingCard::OnSliderValueChanged(double value)
{
    const double rounded = NumberRounding::RoundHalfToEven(value, m_decimals);
    m_valueText->setText(FormatValue(rounded));
    const QString sliderName = m_slider->accessibleName();
    if (!sliderName.trimmed().isEmpty())
        m_valueText->setAccessibleName(sliderName + QLatin1Char(' ') + m_valueText->text());
    if (!m_updating && std::fabs(m_slider->Value() - rounded) > 0.001) {
        m_updating = true;
        try {
            m_slider->SetValue(rounded);
        } catch (...) {
        }
        m_updating = false;
    }
    if (m_updating)
        return;
    Q_EMIT ScaleChanged(this, rounded);
}

bool ScaleSettingCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_slider)
        return SettingCard::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return OnScaleSliderPointerPressed(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return OnScaleSliderPointerMoved(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        OnScaleSliderPointerReleased(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::FocusOut:
        CompleteSliderDrag();
        break;
    default:
        break;
    }
    return SettingCard::eventFilter(watched, event);
}

bool ScaleSettingCard::OnScaleSliderPointerPressed(QMouseEvent* event)
{
    if (!event->buttons().testFlag(Qt::LeftButton))
        return false;
    m_dragging = true;
    Q_EMIT SliderDragStarted(this);
    m_slider->setFocus(Qt::OtherFocusReason);
    // A widget that took the press receives every move and the release until the button is up.
    UpdateSliderValueFromPointer(event);
    return true;
}

bool ScaleSettingCard::OnScaleSliderPointerMoved(QMouseEvent* event)
{
    if (!m_dragging)
        return false;
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        CompleteSliderDrag();
        return false;
    }
    UpdateSliderValueFromPointer(event);
    return true;
}

void ScaleSettingCard::OnScaleSliderPointerReleased(QMouseEvent*)
{
    CompleteSliderDrag();
}

void ScaleSettingCard::CompleteSliderDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    Q_EMIT SliderDragCompleted(this);
}

void ScaleSettingCard::UpdateSliderValueFromPointer(QMouseEvent* event)
{
    const double width = std::max(1, m_slider->width());
    const double x = event->position().x();
    const double f = std::clamp(x / width, 0.0, 1.0);
    const double minimum = m_slider->Minimum();
    const double maximum = m_slider->Maximum();
    const double raw = minimum + f * (maximum - minimum);
    const double step = m_slider->SmallChange() > 0 ? m_slider->SmallChange() : 0.1;
    double v = std::nearbyint(raw / step) * step;
    v = NumberRounding::RoundHalfToEven(v, m_decimals);
    if (minimum > maximum)
        throw std::invalid_argument("the minimum of a slider is above its maximum");
    m_slider->SetValue(std::clamp(v, minimum, maximum));
}

void ScaleSettingCard::ApplyApplicationCursor(bool on)
{
    ApplyOwnCursor(on);
    CursorStateUtilities::ApplyCursor(CardBorder(), on);
    CursorStateUtilities::ApplyCursor(m_slider, on, CursorStateUtilities::HandCursor());
}

} // namespace qzo
