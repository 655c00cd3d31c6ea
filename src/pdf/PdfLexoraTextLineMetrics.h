#pragma once

#include "pdf/model/PdfLexoraTextLine.h"

#include <QString>

namespace qzo {

// Small line measures shared by the layout, text-block and table stages.
class PdfLexoraTextLineMetrics
{
public:
    PdfLexoraTextLineMetrics() = delete;

    static constexpr double DefaultLineHeight = 10.0;

    // Median Height of the positioned lines (finite and above 0 only); 10 when none qualifies.
    static double GetMedianLineHeight(const PdfLexoraTextLineList& lines);
    // max(0, upper Bottom - lower Top).
    static double VerticalGap(const PdfLexoraTextLine& upper, const PdfLexoraTextLine& lower);
    // Two lines as close as the lines of one wrapped cell: a cell's lines stand a leading apart
    // (a VerticalGap of at most a fifth of their mean height), rows a padding more.
    static bool SetsOneCell(const PdfLexoraTextLine& upper, const PdfLexoraTextLine& lower);
    // Every word of the line is set bold (true for a line without words).
    static bool IsAllBold(const PdfLexoraTextLine& line);
    // Pieces of the text split at spaces and tabs, empty pieces dropped.
    static qint32 CountWords(const QString& text);
    // The first line at or after the index whose text is not blank; null when there is none.
    static PdfLexoraTextLinePtr FindNextNonBlankLine(const PdfLexoraTextLineList& lines, qsizetype startIndex);
};

} // namespace qzo
