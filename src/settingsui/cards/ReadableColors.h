#pragma once

#include <QColor>
#include <QList>

namespace qzo {

// Contrast of colours as the accessibility guidelines measure it, and the choice of a colour that
// stays readable on the surfaces it is drawn on: the palette's own colour wherever it reaches the
// contrast, else the next candidate, else black or white.
class ReadableColors
{
public:
    // Text of at least this ratio is readable at any size; icons, control borders and focus marks
    // need LargeTextRatio (the guidelines' bar for large text).
    static constexpr double NormalTextRatio = 4.5;
    static constexpr double LargeTextRatio = 3.0;

    // Relative luminance of the colour (sRGB, alpha ignored), 0 for black to 1 for white.
    static double RelativeLuminance(const QColor& color);
    // (lighter + 0.05) / (darker + 0.05): from 1 (equal) to 21 (black on white). A translucent
    // colour counts as drawn over the other one.
    static double ContrastRatio(const QColor& color, const QColor& backdrop);
    // The lowest ratio of the colour against any of the backdrops (21 without backdrops).
    static double LowestContrast(const QColor& color, const QList<QColor>& backdrops);

    // The first candidate that reaches the ratio on every backdrop; when none does, black or
    // white, whichever contrasts more.
    static QColor FirstReadable(const QList<QColor>& candidates, const QList<QColor>& backdrops, double ratio);

    // The colour itself when it reaches the ratio on every backdrop; else the colour blended step
    // by step (a tenth at a time) towards black or white, whichever the backdrops set off more,
    // until it does: so an accent that is too light on a light card is drawn as a darker accent.
    static QColor Strengthened(const QColor& color, const QList<QColor>& backdrops, double ratio);

private:
    static QColor Over(const QColor& color, const QColor& backdrop);
};

} // namespace qzo
