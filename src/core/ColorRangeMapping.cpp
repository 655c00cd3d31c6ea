/*
 * Passes both colours through ColorText in each direction. Parse throws before the assignment, so
 * a bad text leaves the previous colour in place.
 */
#include "core/ColorRangeMapping.h"

#include "core/ColorText.h"

namespace qzo {

QString ColorRangeMapping::SerializedSource() const
{
    return ColorText::Format(Source);
}

void ColorRangeMapping::SetSerializedSource(const QString& text)
{
    Source = ColorText::Parse(text);
}

QString ColorRangeMapping::SerializedTarget() const
{
    return ColorText::Format(Target);
}

void ColorRangeMapping::SetSerializedTarget(const QString& text)
{
    Target = ColorText::Parse(text);
}

}  // namespace qzo
