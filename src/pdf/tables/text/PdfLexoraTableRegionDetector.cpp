/*
 * Cuts a list of text lines into runs that may hold a table. One pass tests each line for wide
 * word gaps and against prose, then extends the run while the next line also passes and lies close
 * enough. The median line height of the whole list scales both gap limits.
 */
#include "pdf/tables/text/PdfLexoraTableRegionDetector.h"

#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"

#include <algorithm>

namespace qzo {

namespace {

constexpr qint32 ParagraphWordCount = 20;
constexpr qsizetype ParagraphCharacters = 170;
constexpr qint32 PunctuatedParagraphWordCount = 13;

} // namespace

PdfLexoraTableRegionList PdfLexoraTableRegionDetector::DetectRegions(const PdfLexoraTextLineList& lines) const
{
    PdfLexoraTableRegionList regions;
    const double height = PdfLexoraTextLineMetrics::GetMedianLineHeight(lines);
    const int count = int(lines.size());
    int index = 0;
    while (index < count) {
        if (!lines[index] || !CanBelongToTableRegion(*lines[index], height)) {
            ++index;
            continue;
        }
        int last = index;
        while (last + 1 < count && lines[last + 1] && CanBelongToTableRegion(*lines[last + 1], height)
               && IsLikelySameRegion(*lines[last], *lines[last + 1], height))
            ++last;
        if (last > index)
            regions.push_back({PdfLexoraTextLineList(lines.begin() + index, lines.begin() + last + 1), index, last});
        // The line that ended the run is tested again as a start, so one refused only for its
        // distance can open the next region.
        index = last + 1;
    }
    return regions;
}

bool PdfLexoraTableRegionDetector::HasRepeatedCellSpacing(const PdfLexoraTextLine& line, double medianLineHeight)
{
    std::vector<PdfLexoraWord> words = line.Words();
    if (words.size() < 3)
        return false;
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    // A median height of 12 gives 4.56; below about 7.9 the floor of 3 holds.
    const double minimumGap = std::max(3.0, 0.38 * medianLineHeight);
    int wide = 0;
    for (std::size_t index = 1; index < words.size(); ++index) {
        if (words[index].Left - words[index - 1].Right >= minimumGap)
            ++wide;
    }
    // Two wide gaps part the line into at least three groups, so a line of two columns does not
    // pass.
    return wide >= 2;
}

bool PdfLexoraTableRegionDetector::IsParagraphLikeLine(const PdfLexoraTextLine& line)
{
    if (line.WordCount() >= ParagraphWordCount || line.Text().size() >= ParagraphCharacters)
        return true;
    QString text = line.Text();
    while (!text.isEmpty() && PdfLexoraTextStructureAnalyzer::IsWhiteSpace(text.back()))
        text.chop(1);
    if (text.isEmpty() || line.WordCount() < PunctuatedParagraphWordCount)
        return false;
    // Reached only with 13 to 19 words, where a closing mark decides; trailing white space is cut
    // first so it cannot hide the mark.
    return QStringLiteral("!,.:;?").contains(text.back());
}

bool PdfLexoraTableRegionDetector::CanBelongToTableRegion(const PdfLexoraTextLine& line, double medianLineHeight)
{
    return line.HasPosition() && !line.Words().empty() && !PdfLexoraTextStructureAnalyzer::IsBlank(line.Text())
        && HasRepeatedCellSpacing(line, medianLineHeight) && !IsParagraphLikeLine(line);
}

bool PdfLexoraTableRegionDetector::IsLikelySameRegion(const PdfLexoraTextLine& upper, const PdfLexoraTextLine& lower,
                                                      double medianLineHeight)
{
    // The floor of 72 holds up to a median height of 9; a height of 12 allows 96.
    return PdfLexoraTextLineMetrics::VerticalGap(upper, lower) <= std::max(72.0, 8.0 * medianLineHeight);
}

} // namespace qzo
