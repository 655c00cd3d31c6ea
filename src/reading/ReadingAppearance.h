#pragma once

#include "core/SettingsEnums.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace qzo {

// How the reading overlays look: the colour scheme's two colours, the page zoom as size factor,
// the reading font (none: the toolkit's default family) and the reading weight.
struct ReadingAppearance
{
    static constexpr int RegularWeight = 400;
    static constexpr int BoldWeight = 700;  // also the weight of a word's bionic start

    QColor Foreground = Qt::black;
    QColor Background = Qt::white;
    double SizeFactor = 1.0;
    std::optional<QString> FontFamily;
    ViewerWeights Weight = ViewerWeights::Default;

    // A size factor that is not a finite number above 0 counts as 1.
    static double EffectiveSizeFactor(double factor);
    // Bold for the Bold weight, regular otherwise (Bioniq marks word starts instead).
    int TextWeight() const { return Weight == ViewerWeights::Bold ? BoldWeight : RegularWeight; }
    bool IsItalic() const { return Weight == ViewerWeights::Italic; }
    bool IsBionic() const { return Weight == ViewerWeights::Bioniq; }
    // The reading font at a size in device-independent pixels.
    QFont MakeFont(double pixelSize, int weight) const;
};

} // namespace qzo
