#pragma once

#include "pdf/parser/PdfParserRect.h"

#include <QString>

#include <algorithm>

namespace qzo {

// One glyph as the parser reads it: its text, font, box, the start of its baseline (the origin
// the glyph is drawn from) and its point size. A letter drawn on a rotated baseline keeps the
// box around its quad.
struct PdfParserLetter
{
    QString Text;
    QString FontName;
    PdfParserRect Box;
    double OriginX = 0.0;
    double OriginY = 0.0;
    double PointSize = 0.0;

    // True when the text is empty or white space only (what trimming would leave empty).
    bool IsWhiteSpace() const
    {
        return std::all_of(Text.begin(), Text.end(), [](QChar c) { return c.isSpace(); });
    }
};

} // namespace qzo
