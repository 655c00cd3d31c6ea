#pragma once

#include <QPointF>
#include <QSizeF>

namespace qzo {

// Where the reading tabs go: the size and place of the tab window over the web view host, and how
// far the Clean view's text keeps clear of the tabs. Sizes are in the host's units.
class ReadingTabGeometry
{
public:
    static constexpr double UnmeasuredBarWidth = 420;
    static constexpr double UnmeasuredBarHeight = 62;
    static constexpr double BarTopMargin = 12; // the strip's own margin above it
    static constexpr double WindowExtraWidth = 48;
    static constexpr double WindowExtraHeight = 24;
    static constexpr double CleanTextGap = 12;
    static constexpr double MinimumScale = 0.1;
    static constexpr double MinimumWindowSide = 1;

    static double EffectiveScale(double scale);
    // A bar that has no size yet counts as 420 x 62.
    static QSizeF BarSizeOrDefault(QSizeF measured);
    static QSizeF OverlayWindowSize(QSizeF bar, double scale);
    // Centred over the host (never left of its left edge), the external offset below its top.
    static QPointF OverlayWindowPosition(QPointF hostTopLeft, double availableWidth, double windowWidth,
        double externalTopOffset);
    static double CleanTopInset(double barHeight, double scale);
};

} // namespace qzo
