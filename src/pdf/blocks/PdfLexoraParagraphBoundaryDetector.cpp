/*
 * Learns the usual line spacing of a text and then judges pairs of neighbouring lines against it.
 * Analyze comes first: it collects the gaps between neighbouring lines and derives a typical gap
 * and a threshold from them. StartsNewParagraph then takes that profile with two lines and tries
 * its tests in turn, the first that holds deciding. No state is kept, so one profile can serve any
 * number of pairs.
 */
#include "pdf/blocks/PdfLexoraParagraphBoundaryDetector.h"

#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/blocks/PdfLexoraLineText.h"

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

// NaN has to go before sorting, because it breaks the ordering std::sort relies on.
std::vector<double> SortedFinite(const std::vector<double>& values, bool nonNegativeOnly)
{
    std::vector<double> kept;
    kept.reserve(values.size());
    for (const double value : values) {
        if (std::isfinite(value) && (!nonNegativeOnly || value >= 0.0))
            kept.push_back(value);
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

} // namespace

PdfLexoraParagraphBoundaryProfile PdfLexoraParagraphBoundaryDetector::Analyze(const PdfLexoraTextLineList& lines,
                                                                              double h, double contentWidth) const
{
    // Larger gaps, above 33.6 for h = 12, are left out so that breaks between distant parts do not
    // distort the spacing.
    const double maxGap = std::max(30.0, 2.8 * h);
    std::vector<double> gaps;
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const PdfLexoraTextLinePtr& first = lines[index - 1];
        const PdfLexoraTextLinePtr& second = lines[index];
        if (!first || !second || !first->HasPosition() || !second->HasPosition()
            || PdfLexoraTextStructureAnalyzer::IsBlank(first->Text())
            || PdfLexoraTextStructureAnalyzer::IsBlank(second->Text()))
            continue;
        const double gap = PdfLexoraTextLineMetrics::VerticalGap(*first, *second);
        if (gap <= maxGap)
            gaps.push_back(gap);
    }

    PdfLexoraParagraphBoundaryProfile profile;
    // Negative gaps from overlapping lines count towards this median but are dropped when the
    // threshold is computed. Without gaps it is 0.
    profile.TypicalGap = Percentile(gaps, 0.5, 0.0);
    profile.GapThreshold = CalculateParagraphGapThreshold(gaps, h, profile.TypicalGap);
    profile.LineHeight = std::max(1.0, h);
    profile.ContentWidth = contentWidth < 0.0 ? 0.0 : contentWidth;
    return profile;
}

double PdfLexoraParagraphBoundaryDetector::CalculateParagraphGapThreshold(const std::vector<double>& gaps, double h,
                                                                          double typical)
{
    const std::vector<double> sorted = SortedFinite(gaps, true);
    const auto n = static_cast<double>(sorted.size());
    // For h = 10 and a typical gap of 2 this is 7.2, the larger of 4.5 and 7.2. It also serves
    // when there are too few gaps or no clear jump.
    const double fallback = std::max(typical + std::max(1.8, 0.25 * h), 0.72 * h);
    if (sorted.size() < 3)
        return fallback;

    const double step = std::max(1.35, 0.14 * h);
    double threshold = fallback;
    for (std::size_t k = 1; k < sorted.size(); ++k) {
        const auto position = static_cast<double>(k);
        // A cut may leave at most 42% of the gaps above it, since paragraph breaks are expected to
        // be the minority. With h = 10 and gaps 2, 2, 2, 2, 8, 8, the jump at k = 4 leaves a third
        // above and gives a threshold of 5.
        if (position / n < 0.5 || (n - position) / n > 0.42)
            continue;
        if (sorted[k] - sorted[k - 1] >= step) {
            threshold = (sorted[k] + sorted[k - 1]) / 2.0;
            break;
        }
    }
    // Keeps the threshold clear of the typical gap, so ordinary line spacing does not split a
    // paragraph.
    return std::max(threshold, typical + 0.45 * step);
}

double PdfLexoraParagraphBoundaryDetector::Percentile(const std::vector<double>& values, double p, double fallback)
{
    const std::vector<double> sorted = SortedFinite(values, false);
    if (sorted.empty())
        return fallback;
    // The values 1, 2, 3, 10 at p = 0.5 give x = 1.5, halfway between 2 and 3, so 2.5. The empty
    // case must have returned already, or size() - 1 would wrap around.
    const double x = static_cast<double>(sorted.size() - 1) * std::clamp(p, 0.0, 1.0);
    const auto lower = static_cast<std::size_t>(std::floor(x));
    const auto upper = static_cast<std::size_t>(std::ceil(x));
    if (lower == upper)
        return sorted[lower];
    return sorted[lower] + (sorted[upper] - sorted[lower]) * (x - static_cast<double>(lower));
}

bool PdfLexoraParagraphBoundaryDetector::StartsNewParagraph(const PdfLexoraTextLine& previous,
                                                            const PdfLexoraTextLine& line,
                                                            const PdfLexoraParagraphBoundaryProfile& profile) const
{
    if (!previous.HasPosition() || !line.HasPosition())
        return false;

    const double a = profile.LineHeight;
    const double w = profile.ContentWidth;
    const double gap = PdfLexoraTextLineMetrics::VerticalGap(previous, line);
    if (gap >= profile.GapThreshold)
        return true;

    const bool previousEndsSentence = PdfLexoraLineText::EndsParagraphSentence(previous.Text());
    // A first-line indent counts only after a sentence end; with a line height of 10 it must
    // exceed 10.5.
    if (previousEndsSentence && line.Left() > previous.Left() + 1.05 * a)
        return true;
    // A shifted left edge needs no sentence end but does need slightly more than the typical gap.
    if (gap >= profile.TypicalGap + 0.18 * a && std::abs(previous.Left() - line.Left()) >= 1.45 * a)
        return true;
    // With a content width of 400, a sentence ending on a line up to 288 wide closes the
    // paragraph. A width of 0 means unknown and turns this test off.
    if (previousEndsSentence && w > 0.0 && LineWidth(previous) <= 0.72 * w
        && line.Left() <= previous.Left() + 1.2 * a)
        return true;

    const double previousSize = SizeOf(previous);
    const double size = SizeOf(line);
    // Sizes 14 and 10 give 1.4, enough for a break if there is also some space. The lower bound of
    // 1 avoids dividing by zero.
    return std::max(previousSize, size) / std::max(1.0, std::min(previousSize, size)) >= 1.28 && gap >= 0.2 * a;
}

double PdfLexoraParagraphBoundaryDetector::LineWidth(const PdfLexoraTextLine& line)
{
    // A line without words has width 0, which the short-line test treats as short.
    if (line.Words().empty())
        return 0.0;
    return std::max(0.0, line.RightEdge() - line.Left());
}

double PdfLexoraParagraphBoundaryDetector::SizeOf(const PdfLexoraTextLine& line)
{
    return line.FontSize() > 0.0 ? line.FontSize() : line.Height();
}

} // namespace qzo
