#pragma once

namespace qzo {

// The vertical rhythm of one text, measured once by the paragraph boundary detector.
struct PdfLexoraParagraphBoundaryProfile
{
    double LineHeight = 1.0;   // max(1, median line height)
    double ContentWidth = 0.0; // width of the text column, at least 0
    double TypicalGap = 0.0;   // median gap between consecutive lines
    double GapThreshold = 0.0; // a gap at or above this starts a new paragraph
};

} // namespace qzo
