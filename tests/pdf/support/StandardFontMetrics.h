#pragma once

// The widths of texts set in the standard Helvetica, Times and Courier fonts (regular and bold),
// from the fonts' metric files, so that generated pages wrap and align text as a writer would.

#include "support/TestPdfWriter.h"

#include <QString>

namespace qzo::test {

class StandardFontMetrics
{
public:
    using Font = TestPdfWriter::Font;
    // The advance width of the text at the given size, in points; characters outside printable
    // ASCII count as wide as an "n".
    static double Width(const QString& text, double size, Font font);
};

} // namespace qzo::test
