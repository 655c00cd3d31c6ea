#pragma once

#include "core/Color.h"
#include "core/cursors/IApplicationCursorAware.h"
#include "settingsui/cards/HslColor.h"

#include <QWidget>

class QGridLayout;

namespace qzo {

class BrushBox;
class ColorSwatch;

// The strip under a colour rule's match slider: 101 swatches around the rule's source colour,
// the source in the framed middle one. A chromatic source varies in hue only, a nearly grey one
// in lightness; the strip widens with the tolerance. It illustrates the rule and takes no input.
class ColorRangePreviewControl : public QWidget, public IApplicationCursorAware
{
    Q_OBJECT

public:
    static constexpr int SwatchCount = 101;
    static constexpr int MiddleSwatch = 50;

    explicit ColorRangePreviewControl(QWidget* parent = nullptr);

    // Replaces the strip; a blank automation name keeps the previous one.
    void Setup(Color source, double tolerance, const QString& automationName);

    void ApplyApplicationCursor(bool on) override;

    BrushBox* CardBorder() const { return m_cardBorder; }
    QWidget* PreviewSwatchGrid() const { return m_grid; }
    // The swatches left to right, as the last Setup made them.
    QList<ColorSwatch*> Swatches() const;

    // The colour maths of the strip.
    static HslColor ConvertRgbToHsl(Color color);
    static Color CreatePreviewColor(const HslColor& source, Color sourceColor, double tolerance, int index);
    static Color ConvertHslToRgb(double hue, double saturation, double lightness, Color alphaSource);
    static double NormalizeHue(double hue);

private:
    BrushBox* m_cardBorder = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
};

} // namespace qzo
