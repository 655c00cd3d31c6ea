#pragma once

#include "pdf/parser/PdfParserRect.h"

#include <QString>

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

    bool IsWhiteSpace() const { return Text.trimmed().isEmpty(); }
};

} // namespace qzo
