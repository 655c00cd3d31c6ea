/*
 * Collects a run of lines from a given start and decides by position, width, spacing and wording
 * whether it forms a list without markers. Candidates are gathered until a line breaks the region,
 * then ever longer prefixes are tested, and the best prefix is split into items. The geometry test
 * works on the whole window, whereas grouping looks at neighbouring pairs. Most limits scale with
 * h but have a fixed lower bound, so a small h does not make them vanishingly strict.
 */
#include "pdf/blocks/PdfLexoraBulletlessListCollector.h"

#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/blocks/PdfLexoraLineText.h"
#include "pdf/blocks/PdfLexoraTextBlockMeasures.h"

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

// Serves as the minimum for lines and also for finished items.
constexpr std::size_t MinListLines = 3;
// Bounds the work, since each prefix from 3 to 24 lines is copied and measured anew: at most 22
// windows for one start.
constexpr std::size_t MaxCandidateLines = 24;
constexpr qsizetype MaxCandidateCharacters = 180;

double Mean(const std::vector<double>& values)
{
    if (values.empty())
        return 0.0;
    double sum = 0.0;
    for (const double value : values)
        sum += value;
    return sum / static_cast<double>(values.size());
}

// The quotient may exceed 1; the geometry test also uses it to get the average number of words per
// line.
double Share(std::size_t count, std::size_t total)
{
    return total == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(total);
}

} // namespace

// Fills run only when it returns true; on failure the caller's value is left as it was.
bool PdfLexoraBulletlessListCollector::TryCollectBulletlessListRun(const PdfLexoraTextLineList& lines,
                                                                   std::size_t start, double h,
                                                                   double contentWidth, Run& run)
{
    // The range check has to come first, because the unsigned subtraction would wrap around for a
    // start beyond the end.
    if (start >= lines.size() || lines.size() - start < MinListLines)
        return false;

    PdfLexoraTextLineList candidates;
    for (std::size_t index = start; index < lines.size() && candidates.size() < MaxCandidateLines; ++index) {
        const PdfLexoraTextLinePtr& line = lines[index];
        // An unsuitable line ends the collection instead of being skipped. Candidates thus stay
        // contiguous, and candidate k is lines[start + k], which the EndIndex calculation depends
        // on.
        if (!line || PdfLexoraTextStructureAnalyzer::IsBlank(line->Text()) || !line->HasPosition()
            || line->Words().empty() || line->Text().size() > MaxCandidateCharacters)
            break;
        if (!candidates.empty() && StartsSeparateGeometryRegion(*candidates.back(), *line, h))
            break;
        candidates.push_back(line);
    }

    std::size_t best = 0;
    for (std::size_t n = MinListLines; n <= candidates.size(); ++n) {
        const PdfLexoraTextLineList window(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(n));
        // Failures before the first match do not stop the search, as a longer prefix may show the
        // pattern more clearly. After a match, the first failure ends it: if 4 and 5 lines pass
        // and 6 fail, best stays 5.
        if (LooksLikeBulletlessListGeometry(window, h, contentWidth))
            best = n;
        else if (best > 0)
            break;
    }
    if (best < MinListLines)
        return false;

    const PdfLexoraTextLineList listLines(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(best));
    std::vector<PdfLexoraTextLineList> groups = GroupBulletlessListItems(listLines, h);
    // Enough lines may still form too few items, for instance five lines that fold into two
    // groups.
    if (groups.size() < MinListLines)
        return false;

    run.Groups = std::move(groups);
    // The index is inclusive: a start of 10 with 5 lines gives 14.
    run.EndIndex = start + best - 1;
    return true;
}

bool PdfLexoraBulletlessListCollector::StartsSeparateGeometryRegion(const PdfLexoraTextLine& a,
                                                                    const PdfLexoraTextLine& b, double h)
{
    if (PdfLexoraTextLineMetrics::VerticalGap(a, b) > std::max(22.0, 2.0 * h))
        return true;
    // A sideways shift separates regions only if the lines also barely overlap, so an indented
    // line below a wide one stays in the region. With h = 10 the shift must exceed 18.
    if (std::abs(a.Left() - b.Left()) > std::max(18.0, 1.8 * h)
        && PdfLexoraTextBlockMeasures::CalculateHorizontalOverlapRatio(a, b) < 0.35)
        return true;
    // The floor of 1 prevents division by zero. Heights of 10 and 14 give 1.4 and stay together;
    // 10 and 15 give 1.5 and separate.
    const double heightA = std::max(1.0, a.Height());
    const double heightB = std::max(1.0, b.Height());
    return std::max(heightA, heightB) / std::min(heightA, heightB) > 1.45;
}

bool PdfLexoraBulletlessListCollector::LooksLikeBulletlessListGeometry(const PdfLexoraTextLineList& lines, double h,
                                                                       double contentWidth)
{
    if (lines.size() < MinListLines || contentWidth <= 0.0)
        return false;

    std::vector<double> lefts;
    for (const PdfLexoraTextLinePtr& line : lines)
        lefts.push_back(line->Left());
    const double centre = PdfLexoraTextBlockMeasures::Median(lefts, lefts.front());
    // The median deviation tolerates a minority of indented continuation lines, where a plain
    // range would reject them. With h = 10 the limit is 7.2.
    if (PdfLexoraTextBlockMeasures::MedianAbsoluteDeviation(lefts, centre) > std::max(5.0, 0.72 * h))
        return false;

    std::vector<double> widths;
    for (const PdfLexoraTextLinePtr& line : lines) {
        const double width = PdfLexoraTextBlockMeasures::GetLineWidth(*line);
        if (width > 0.0)
            widths.push_back(width);
    }
    // One line without a usable width rejects the window. This also keeps widths in step with
    // lines and non-empty for max_element.
    if (widths.size() != lines.size())
        return false;
    const double maxWidth = *std::max_element(widths.begin(), widths.end());
    const double medianWidth = PdfLexoraTextBlockMeasures::Median(widths, Mean(widths));

    std::vector<double> gaps;
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const double gap = PdfLexoraTextLineMetrics::VerticalGap(*lines[index - 1], *lines[index]);
        if (gap > std::max(22.0, 2.0 * h))
            return false;
        gaps.push_back(gap);
    }
    const double medianGap = PdfLexoraTextBlockMeasures::Median(gaps, 0.0);

    const double widthSpread =
        PdfLexoraTextBlockMeasures::MedianAbsoluteDeviation(widths, medianWidth) / std::max(1.0, medianWidth);
    // Short is relative to the widest line of this window, not to the page: with a widest line of
    // 200, widths up to 156 count.
    const auto shortLines = static_cast<std::size_t>(
        std::count_if(widths.begin(), widths.end(), [maxWidth](double width) { return width <= 0.78 * maxWidth; }));
    const double shortShare = Share(shortLines, widths.size());
    std::size_t wordTotal = 0;
    std::size_t sentenceLines = 0;
    std::size_t boldLines = 0;
    for (const PdfLexoraTextLinePtr& line : lines) {
        wordTotal += line->Words().size();
        if (PdfLexoraTextStructureAnalyzer::HasSentencePunctuation(line->Text()))
            ++sentenceLines;
        if (line->IsBold())
            ++boldLines;
    }
    const double meanWords = Share(wordTotal, lines.size());
    const double sentenceShare = Share(sentenceLines, lines.size());
    const double boldShare = Share(boldLines, lines.size());

    // A wrapped paragraph fills the column on every line but its last.
    std::vector<double> fills;
    for (std::size_t index = 0; index + 1 < widths.size(); ++index)
        fills.push_back(widths[index] / std::max(1.0, maxWidth));
    // All three signs must agree. Widths of 200, 195, 198, 190 and 90 give a mean fill of about
    // 0.98 and a short share of 0.2, so with tight spacing they are taken for a paragraph.
    if (Mean(fills) >= 0.82 && shortShare <= 0.2 && medianGap <= 0.35 * h)
        return false;
    // Prose wrapped in a narrow column: most lines carry on the sentence of the line above, in
    // lower case, and fill a good part of the column.
    std::size_t carriedOn = 0;
    for (std::size_t index = 1; index < lines.size(); ++index) {
        if (!PdfLexoraLineText::EndsParagraphSentence(lines[index - 1]->Text())
            && PdfLexoraLineText::FirstLetterIsLowercase(lines[index]->Text()))
            ++carriedOn;
    }
    // The share is taken over pairs of neighbours, one fewer than the lines. In three lines, one
    // carried-on pair out of two already reaches 0.5.
    if (Share(carriedOn, lines.size() - 1) >= 0.5 && Mean(fills) >= 0.6)
        return false;

    // One sentence-like line in three is tolerated (0.33), two in five are not (0.4).
    if (meanWords > 5.5 || sentenceShare > 0.34)
        return false;
    // Any one sign is enough: much bold type, many short lines, or widths that vary by at least 8
    // percent of the median.
    return boldShare >= 0.45 || shortShare >= 0.34 || widthSpread >= 0.08;
}

std::vector<PdfLexoraTextLineList> PdfLexoraBulletlessListCollector::GroupBulletlessListItems(
    const PdfLexoraTextLineList& lines, double h)
{
    std::vector<PdfLexoraTextLineList> groups;
    if (lines.empty())
        return groups;

    std::vector<double> gaps;
    for (std::size_t index = 1; index < lines.size(); ++index)
        gaps.push_back(PdfLexoraTextLineMetrics::VerticalGap(*lines[index - 1], *lines[index]));
    double threshold = 0.0;
    const bool hasThreshold = TryFindContinuationGapThreshold(gaps, h, threshold);

    PdfLexoraTextLineList current{lines.front()};
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const PdfLexoraTextLine& previous = *lines[index - 1];
        const PdfLexoraTextLine& line = *lines[index];
        const double gap = gaps[index - 1];
        // Indentation is measured against the line directly above. A third line level with an
        // indented second one is not indented by this test and joins the item only through the gap
        // rule.
        const bool indented = line.Left() - previous.Left() >= std::max(4.0, 0.45 * h);
        const bool continued = hasThreshold && gap <= threshold && !PdfLexoraLineText::EndsLikeSentence(previous.Text())
            && previous.Words().size() + line.Words().size() <= 10;
        if (indented || continued) {
            current.push_back(lines[index]);
        } else {
            // The moved-from group is given fresh contents by the next assignment before it is
            // used again.
            groups.push_back(std::move(current));
            current = {lines[index]};
        }
    }
    // The last item is still open when the loop ends.
    groups.push_back(std::move(current));
    return groups;
}

bool PdfLexoraBulletlessListCollector::TryFindContinuationGapThreshold(const std::vector<double>& gaps, double h,
                                                                       double& threshold)
{
    std::vector<double> sorted;
    for (const double gap : gaps) {
        // Overlapping lines can yield negative gaps; these and non-finite values would distort the
        // sorted jumps.
        if (std::isfinite(gap) && gap >= 0.0)
            sorted.push_back(gap);
    }
    // Three gaps need four lines, so a list of three lines gets no threshold and is grouped by
    // indentation alone.
    if (sorted.size() < 3)
        return false;
    std::sort(sorted.begin(), sorted.end());

    const double minJump = std::max(1.2, 0.14 * h);
    double bestJump = 0.0;
    bool found = false;
    // Stops before the largest gap, so one outlier cannot set the threshold. For gaps 2, 2, 6, 6
    // and h = 10 the jumps examined are 0 and 4; the second exceeds the minimum of 1.4 and gives a
    // threshold of 4.
    for (std::size_t k = 1; k + 2 <= sorted.size(); ++k) {
        const double jump = sorted[k] - sorted[k - 1];
        // The strict comparison keeps the lower of two equal jumps. The output parameter is
        // written only when a jump qualifies.
        if (jump >= minJump && (!found || jump > bestJump)) {
            threshold = (sorted[k] + sorted[k - 1]) / 2.0;
            bestJump = jump;
            found = true;
        }
    }
    return found;
}

} // namespace qzo
