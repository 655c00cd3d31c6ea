#include "reading/ReadingAppearance.h"

#include <QApplication>

#include <cmath>

namespace qzo {

double ReadingAppearance::EffectiveSizeFactor(double factor)
{
    return std::isfinite(factor) && factor > 0 ? factor : 1.0;
}

QFont ReadingAppearance::MakeFont(double pixelSize, int weight) const
{
    QFont font = QApplication::font();
    if (FontFamily && !FontFamily->trimmed().isEmpty())
        font.setFamilies({*FontFamily});
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::Weight(weight));
    font.setItalic(IsItalic());
    // Unhinted glyphs keep their shapes when text moves by fractions of a pixel.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace qzo
