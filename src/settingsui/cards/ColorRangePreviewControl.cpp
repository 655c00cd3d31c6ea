/*
 * Shows which colours a tolerance around a source colour spans, as a strip of swatches in a card.
 * Setup converts the source to hue, saturation and lightness, discards the old swatches and
 * creates new ones, each offset from the source by its position. A chromatic source varies in hue,
 * a nearly grey one in lightness, since hue is hardly visible there. The conversions keep hue in
 * degrees from 0 up to 360 and the other parts as fractions, and alpha is carried over from the
 * source.
 */
#include "settingsui/cards/ColorRangePreviewControl.h"

#include "core/cursors/CursorStateUtilities.h"
#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/ColorSwatch.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

// Spreads of the strip at full tolerance: hue degrees for a chromatic source, lightness for a
// neutral one (narrower near black and white).
constexpr double ChromaticSaturationAbove = 0.08;
// At tolerance 100 the two hue values add up to 90 degrees to either side of the source.
constexpr double MinimumHueSpread = 2;
constexpr double FullHueSpread = 88;
constexpr double MinimumLightnessSpread = 0.02;
constexpr double NarrowLightnessBand = 0.16;
constexpr double WideLightnessBand = 0.35;

quint8 ToChannel(double value)
{
    // Clamping before the cast matters, because rounding errors can push a value slightly outside
    // 0 to 255.
    return quint8(std::clamp(std::nearbyint(value * 255.0), 0.0, 255.0));
}

} // namespace

ColorRangePreviewControl::ColorRangePreviewControl(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 32);
    outer->setSpacing(0);
    m_cardBorder = new BrushBox(QStringLiteral("CardBackgroundBrush"), QStringLiteral("CardBorderBrush"), 2, 12, this);
    m_cardBorder->setObjectName(QStringLiteral("CardBorder"));
    m_cardBorder->setProperty("StyleClass", QStringLiteral("PreviewCard"));
    m_cardBorder->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(m_cardBorder);
    auto* cardLayout = new QVBoxLayout(m_cardBorder);
    cardLayout->setContentsMargins(40, 28, 40, 28);
    auto* surface = new BrushBox(QStringLiteral("SettingsSurfaceBrush"), QStringLiteral("CardBorderBrush"), 2, 8, m_cardBorder);
    surface->setFixedHeight(76);
    cardLayout->addWidget(surface);
    auto* surfaceLayout = new QVBoxLayout(surface);
    // The margin equals the border width, so the swatches do not cover the surface's outline.
    surfaceLayout->setContentsMargins(2, 2, 2, 2);
    m_grid = new QWidget(surface);
    m_grid->setObjectName(QStringLiteral("PreviewSwatchGrid"));
    surfaceLayout->addWidget(m_grid);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(0);
}

void ColorRangePreviewControl::Setup(Color source, double tolerance, const QString& automationName)
{
    tolerance = std::clamp(tolerance, 0.0, 100.0);
    const HslColor hsl = ConvertRgbToHsl(source);
    // Swatches() returns a separate list, so taking items out of the layout does not disturb this
    // loop.
    for (ColorSwatch* swatch : Swatches()) {
        m_gridLayout->removeWidget(swatch);
        delete swatch;
    }
    // A blank name leaves the names from an earlier call in place.
    if (!automationName.trimmed().isEmpty()) {
        setAccessibleName(automationName);
        m_cardBorder->setAccessibleName(automationName);
    }
    for (int index = 0; index < SwatchCount; ++index) {
        auto* swatch = new ColorSwatch(CreatePreviewColor(hsl, source, tolerance, index), m_grid);
        swatch->setObjectName(QStringLiteral("Swatch%1").arg(index));
        if (index == MiddleSwatch)
            swatch->SetBorder(3, source);
        // Equal stretch shares the width evenly among the columns.
        m_gridLayout->setColumnStretch(index, 1);
        m_gridLayout->addWidget(swatch, 0, index);
    }
}

QList<ColorSwatch*> ColorRangePreviewControl::Swatches() const
{
    // The layout is the only record of the swatches, so Setup must remove them from it before
    // adding new ones.
    QList<ColorSwatch*> swatches;
    for (int i = 0; i < m_gridLayout->count(); ++i) {
        if (auto* swatch = qobject_cast<ColorSwatch*>(m_gridLayout->itemAt(i)->widget()))
            swatches.append(swatch);
    }
    return swatches;
}

void ColorRangePreviewControl::ApplyApplicationCursor(bool on)
{
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_cardBorder)})
        CursorStateUtilities::ApplyCursor(widget, on);
}

HslColor ColorRangePreviewControl::ConvertRgbToHsl(Color color)
{
    const double r = color.R / 255.0;
    const double g = color.G / 255.0;
    const double b = color.B / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double d = max - min;
    HslColor hsl;
    hsl.Lightness = (max + min) / 2;
    // Equal channels have no hue, and leaving here avoids dividing by zero below. Past this point
    // lightness lies strictly between 0 and 1, so the saturation divisor is not zero either.
    if (d == 0)
        return hsl;
    hsl.Saturation = d / (1 - std::abs(2 * hsl.Lightness - 1));
    double hue;
    if (max == r)
        hue = 60 * std::fmod((g - b) / d, 6.0);
    else if (max == g)
        hue = 60 * ((b - r) / d + 2);
    else
        hue = 60 * ((r - g) / d + 4);
    // The red branch can be negative: red 255, green 0, blue 128 gives about -30, which becomes
    // about 330.
    hsl.Hue = NormalizeHue(hue);
    return hsl;
}

Color ColorRangePreviewControl::CreatePreviewColor(const HslColor& source, Color sourceColor, double tolerance, int index)
{
    // Maps the index to a signed position: 0 gives -1, 50 gives 0 (the source's own place) and 100
    // gives +1.
    const double offset = index / 100.0 * 2 - 1;
    if (source.Saturation > ChromaticSaturationAbove) {
        // Tolerance 0 makes all swatches alike, while any higher value starts from the minimum
        // spread. Tolerance 50 gives 2 + 44 = 46 degrees, so index 75 shifts the hue by 23.
        const double spread = tolerance <= 0 ? 0 : MinimumHueSpread + FullHueSpread * tolerance / 100;
        const double hue = NormalizeHue(source.Hue + offset * spread);
        return ConvertHslToRgb(hue, source.Saturation, source.Lightness, sourceColor);
    }
    const double band = (source.Lightness <= 0.15 || source.Lightness >= 0.85) ? NarrowLightnessBand : WideLightnessBand;
    const double spread = tolerance <= 0 ? 0 : MinimumLightnessSpread + band * tolerance / 100;
    // Lightness 0.5 at tolerance 100 has spread 0.37 and runs from 0.13 to 0.87. With 0.05 the
    // spread is 0.18, and the dark end would be -0.13 without the clamp.
    const double lightness = std::clamp(source.Lightness + offset * spread, 0.0, 1.0);
    // Saturation 0 drops any faint tint, so this strip is pure grey.
    return ConvertHslToRgb(source.Hue, 0, lightness, sourceColor);
}

Color ColorRangePreviewControl::ConvertHslToRgb(double hue, double saturation, double lightness, Color alphaSource)
{
    // Hue becomes a position on six sectors of 60 degrees. In each, one channel gets c, one x and
    // one 0: hue 90 gives 1.5, so green is c and red is half of c.
    const double h = NormalizeHue(hue) / 60;
    const double c = (1 - std::abs(2 * lightness - 1)) * saturation;
    const double x = c * (1 - std::abs(std::fmod(h, 2.0) - 1));
    double r = 0;
    double g = 0;
    double b = 0;
    if (h < 1) {
        r = c; g = x;
    } else if (h < 2) {
        r = x; g = c;
    } else if (h < 3) {
        g = c; b = x;
    } else if (h < 4) {
        g = x; b = c;
    } else if (h < 5) {
        r = x; b = c;
    } else {
        r = c; b = x;
    }
    // Shifts all channels equally so that the middle between the largest and the smallest equals
    // the lightness.
    const double m = lightness - c / 2;
    return Color(alphaSource.A, ToChannel(r + m), ToChannel(g + m), ToChannel(b + m));
}

double ColorRangePreviewControl::NormalizeHue(double hue)
{
    // fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330,
    // while 390 becomes 30 directly.
    double result = std::fmod(hue, 360.0);
    if (result < 0)
        result += 360;
    return result;
}

} // namespace qzo
