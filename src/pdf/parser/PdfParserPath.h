#pragma once

#include "pdf/parser/PdfParserRect.h"

#include <optional>

namespace qzo {

// One vector path of a page. Bounds is the box around all sub-paths, absent when no sub-path has
// a box. A path filled and then stroked is one path with both flags.
struct PdfParserPath
{
    std::optional<PdfParserRect> Bounds;
    bool IsStroked = false;
    bool IsFilled = false;
};

} // namespace qzo
