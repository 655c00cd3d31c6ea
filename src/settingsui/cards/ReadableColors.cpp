/*
 * Measures contrast between colours and picks one that reaches a wanted ratio. Channels are made
 * linear, weighted into a luminance and compared as a ratio; LowestContrast reduces a list of
 * backdrops to its worst case. FirstReadable and Strengthened both test against that worst case,
 * one by trying candidates and the other by blending.
 */
#include "settingsui/cards/ReadableColors.h"

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double ReadableColors::RelativeLuminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * Linear(rgb.red()) + 0.7152 * Linear(rgb.green()) + 0.0722 * Linear(rgb.blue());
}

// Mixes each channel by the colour's alpha and returns an opaque colour: black at alpha 0.2 over
// white gives 0 x 0.2 + 255 x 0.8 = 204 per channel.
QColor ReadableColors::Over(const QColor& color, const QColor& backdrop)
{
    const double a = color.alphaF();
    if (a >= 1.0)
        return color;
    const auto mix = [a](int top, int bottom) { return int(std::lround(top * a + bottom * (1.0 - a))); };
    return QColor(mix(color.red(), backdrop.red()), mix(color.green(), backdrop.green()), mix(color.blue(), backdrop.blue()));
}

double ReadableColors::ContrastRatio(const QColor& color, const QColor& backdrop)
{
    const double a = RelativeLuminance(Over(color, backdrop));
    const double b = RelativeLuminance(backdrop);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double ReadableColors::LowestContrast(const QColor& color, const QList<QColor>& backdrops)
{
    // Black on white gives 1.05 / 0.05 = 21, the highest ratio there is, so the first backdrop can
    // only keep or lower it.
    double lowest = 21.0;
    for (const QColor& backdrop : backdrops)
        lowest = std::min(lowest, ContrastRatio(color, backdrop));
    return lowest;
}

QColor ReadableColors::FirstReadable(const QList<QColor>& candidates, const QList<QColor>& backdrops, double ratio)
{
    // Order is preference: a later candidate with more contrast does not displace an earlier one
    // that suffices. Invalid colours are skipped.
    for (const QColor& candidate : candidates) {
        if (candidate.isValid() && LowestContrast(candidate, backdrops) >= ratio)
            return candidate;
    }
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    return LowestContrast(black, backdrops) >= LowestContrast(white, backdrops) ? black : white;
}

QColor ReadableColors::Strengthened(const QColor& color, const QList<QColor>& backdrops, double ratio)
{
    // Blending needs an opaque start, so a translucent colour is first laid over the first
    // backdrop. When the colour already suffices it is returned as given, alpha included.
    const QColor opaque = backdrops.isEmpty() ? color : Over(color, backdrops.first());
    if (LowestContrast(color, backdrops) >= ratio)
        return color;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor extreme = LowestContrast(black, backdrops) >= LowestContrast(white, backdrops) ? black : white;
    const auto mix = [](int a, int b, double t) { return int(std::lround(a * (1.0 - t) + b * t)); };
    // White on white at ratio 4.5 heads for black: step 5 gives 128 with about 3.9, step 6 gives
    // 102 with about 5.7 and is returned. Step 10 is the extreme itself, so the return after the
    // loop is reached only when even that falls short.
    for (int step = 1; step <= 10; ++step) {
        const double t = step / 10.0;
        const QColor blended(mix(opaque.red(), extreme.red(), t), mix(opaque.green(), extreme.green(), t),
                             mix(opaque.blue(), extreme.blue(), t));
        if (LowestContrast(blended, backdrops) >= ratio)
            return blended;
    }
    return extreme;
}

} // namespace qzo
