/*
 * Measures text lines for the later stages: typical height, vertical distance, boldness, word
 * count and the next line with text. Vertical positions grow upwards, so a gap is the upper line's
 * bottom minus the lower line's top, and overlapping lines count as having none.
 */
#include "pdf/PdfLexoraTextLineMetrics.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"

#include <algorithm>
#include <vector>

namespace qzo {

double PdfLexoraTextLineMetrics::GetMedianLineHeight(const PdfLexoraTextLineList& lines)
{
    std::vector<double> heights;
    heights.reserve(lines.size());
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (line && line->HasPosition())
            heights.push_back(line->Height());
    }
    return PdfLexoraTableStatistics::Median(heights, DefaultLineHeight);
}

double PdfLexoraTextLineMetrics::VerticalGap(const PdfLexoraTextLine& upper, const PdfLexoraTextLine& lower)
{
    return std::max(0.0, upper.Bottom() - lower.Top());
}

bool PdfLexoraTextLineMetrics::SetsOneCell(const PdfLexoraTextLine& upper, const PdfLexoraTextLine& lower)
{
    constexpr double CellLineGapToHeight = 0.2;
    // The floor of 1 keeps the tolerance at 0.2 or more for very flat lines. Heights of 10 and 12
    // give a mean of 11, so a gap of up to 2.2 still joins the lines.
    const double height = std::max(1.0, (upper.Height() + lower.Height()) / 2.0);
    return VerticalGap(upper, lower) <= CellLineGapToHeight * height;
}

bool PdfLexoraTextLineMetrics::IsAllBold(const PdfLexoraTextLine& line)
{
    return std::all_of(line.Words().begin(), line.Words().end(), [](const PdfLexoraWord& word) { return word.IsBold; });
}

qint32 PdfLexoraTextLineMetrics::CountWords(const QString& text)
{
    qint32 count = 0;
    bool inWord = false;
    for (const QChar character : text) {
        // Only spaces and tabs separate words; a line break or a no-break space counts as part of
        // one.
        const bool isBreak = character == u' ' || character == u'\t';
        if (!isBreak && !inWord)
            ++count;
        inWord = !isBreak;
    }
    return count;
}

PdfLexoraTextLinePtr PdfLexoraTextLineMetrics::FindNextNonBlankLine(const PdfLexoraTextLineList& lines,
                                                                    qsizetype startIndex)
{
    // The index is raised to 0 before the cast, since a negative one would become a huge unsigned
    // number and skip every line.
    for (auto index = static_cast<std::size_t>(std::max<qsizetype>(0, startIndex)); index < lines.size(); ++index) {
        const PdfLexoraTextLinePtr& line = lines[index];
        if (line && !PdfLexoraTextStructureAnalyzer::IsBlank(line->Text()))
            return line;
    }
    return nullptr;
}

} // namespace qzo
