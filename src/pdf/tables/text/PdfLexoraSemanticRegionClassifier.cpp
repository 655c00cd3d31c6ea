/*
 * Weighs how a page region reads, as a table, a list or a paragraph, and decides whether a
 * text-only table candidate over it is kept. The candidate's line indexes pick the region's lines,
 * the scoring step turns their geometry and the candidate's cells into measures between 0 and 1,
 * and the last step compares the three readings. Lines are filtered and sorted from top to bottom
 * before they are measured, because the rhythm and closing-line measures depend on that order. The
 * median line height is the scale for most distance tolerances. The gutter measure matters most:
 * it raises the table reading, lowers the other two and softens both fragment penalties.
 */
#include "pdf/tables/text/PdfLexoraSemanticRegionClassifier.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/text/PdfLexoraTableRowOccupancy.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;

// The words of the line in ascending left-edge order.
std::vector<PdfLexoraWord> SortedWords(const PdfLexoraTextLine& line)
{
    // Works on a copy, so the line keeps its own word order.
    std::vector<PdfLexoraWord> words = line.Words();
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    return words;
}

// An empty list gives 0, so callers need no check of their own before dividing by the count.
double Mean(const std::vector<double>& values)
{
    if (values.empty())
        return 0.0;
    double sum = 0.0;
    for (double value : values)
        sum += value;
    return sum / double(values.size());
}

// A cell marked as covered is left out even when it has text, so it neither fills a column nor
// counts as a fragment.
bool IsCounted(const PdfLexoraTableCell& cell)
{
    return !cell.IsCovered() && !Analyzer::IsBlank(cell.Text());
}

// Positions are indexes into the row's cell list. The set yields them in ascending order, and the
// occupancy profiles keep that order.
std::set<int> CountedPositions(const PdfLexoraTableRow& row)
{
    std::set<int> positions;
    for (int i = 0; i < int(row.Cells().size()); ++i) {
        if (IsCounted(row.Cells()[i]))
            positions.insert(i);
    }
    return positions;
}

// One wide gap between two neighbouring words of a line. The line index refers to the filtered and
// sorted lines, and strength is the gap divided by the smallest gutter width, so it starts at 1.
struct GutterCandidate
{
    double Center = 0.0;
    int LineIndex = 0;
    double Strength = 0.0;
};

} // namespace

// A candidate whose line range lies outside the page has no region lines. Its scores are then all
// zero, which fails the first gate of the decision.
bool PdfLexoraSemanticRegionClassifier::ShouldAcceptTextTable(const PdfLexoraTextLineList& pageLines,
                                                              const PdfLexoraTable& table,
                                                              PdfLexoraSemanticRegionScores& scores) const
{
    scores = Score(GetRegionLines(pageLines, table), table);
    return IsTableReadingAccepted(scores);
}

bool PdfLexoraSemanticRegionClassifier::IsTableReadingAccepted(const PdfLexoraSemanticRegionScores& scores)
{
    const double best = std::max(scores.ListScore, scores.ParagraphScore);
    // Dense means that rows fill much the same columns and few cells look like torn words. It
    // stands in for a high table score in the gates below.
    const bool dense = scores.OccupancyConsistency >= 0.55 && scores.FragmentationPenalty <= 0.55;
    if (scores.TableScore < 0.46 && !dense)
        return false;
    // The table reading needs a clear lead, but a dense candidate may trail slightly. With a best
    // rival of 0.50, a normal candidate needs 0.62 and a dense one 0.46.
    if (scores.TableScore < best + 0.12 && !(dense && scores.TableScore >= best - 0.04))
        return false;
    // A candidate that is not dense needs one more sign: gutters that line up, or a lead of 0.2
    // instead of 0.12.
    return dense || scores.SemanticGutterScore >= 0.3 || scores.TableScore >= best + 0.2;
}

PdfLexoraSemanticRegionScores PdfLexoraSemanticRegionClassifier::Score(const PdfLexoraTextLineList& regionLines,
                                                                       const PdfLexoraTable& table)
{
    // Lines without a position, words or text cannot be measured and are dropped. If nothing is
    // left, the scores stay at zero.
    PdfLexoraTextLineList lines;
    for (const PdfLexoraTextLinePtr& line : regionLines) {
        if (line->HasPosition() && !line->Words().empty() && !Analyzer::IsBlank(line->Text()))
            lines.push_back(line);
    }
    if (lines.empty())
        return {};
    // A larger centre is higher on the page, so this is reading order from top to bottom, then
    // left to right. The pitch between neighbours and the test for a short last line need it.
    std::stable_sort(lines.begin(), lines.end(), [](const PdfLexoraTextLinePtr& a, const PdfLexoraTextLinePtr& b) {
        if (a->CenterY() != b->CenterY())
            return a->CenterY() > b->CenterY();
        return a->Left() < b->Left();
    });

    std::vector<double> heights;
    std::vector<double> lefts;
    for (const PdfLexoraTextLinePtr& line : lines) {
        heights.push_back(line->Height());
        lefts.push_back(line->Left());
    }
    // The floor of 1 keeps the tolerances and divisors built from the height positive when lines
    // report a tiny or zero height.
    const double h = std::max(1.0, PdfLexoraTableStatistics::Median(heights, 10.0));
    // Counted from the unfiltered region, so that text which could not be measured lowers the
    // share d below. Six measured lines out of eight non-blank ones give 0.75.
    int nonBlankRegionLines = 0;
    for (const PdfLexoraTextLinePtr& line : regionLines) {
        if (!Analyzer::IsBlank(line->Text()))
            ++nonBlankRegionLines;
    }

    const double a = CalculateAnchorConsistency(lefts, h);
    // Must come before the hanging indent score, which takes this value as its proof that the text
    // after the markers lines up.
    const double s = CalculateSecondWordAnchorScore(lines, h);
    const double i = CalculateHangingIndentScore(lines, h, s);
    const double r = CalculateVerticalRhythmScore(lines, h);
    const double g = CalculateRightRaggednessScore(lines);
    const double t = CalculateIndependentShortItemScore(lines);
    const double f = CalculateParagraphFillScore(lines);
    const double u = CalculateSemanticGutterScore(lines, h);
    const double d = Clamp01(double(lines.size()) / double(std::max(1, nonBlankRegionLines)));

    PdfLexoraSemanticRegionScores scores;
    // The hanging indent and short items carry the most weight for a list. Aligned gutters and
    // well-filled lines each take off up to 0.24, since they point to a table or to prose.
    scores.ListScore = Clamp01(0.12 * std::max(s, a) + 0.16 * a + 0.3 * i + 0.22 * t + 0.1 * r + 0.1 * g + 0.1 * d
                               - 0.24 * u - 0.24 * f);
    // Prose has no gutters that line up over its lines: aligned gutters weigh against a paragraph.
    scores.ParagraphScore =
        Clamp01(0.18 * r + 0.34 * a + 0.22 * f + 0.24 * (1.0 - u) + 0.08 * (1.0 - g) + 0.08 * d) * (1.0 - 0.35 * u);

    const int n = GetMaximumColumnCount(table);
    // Occupancy and column stability look at body rows, while the fragmentation penalty further
    // down reads the whole table, header included.
    const RowList bodyRows = GetBodyRows(table.Rows());
    const double o = CalculateOccupancyConsistency(bodyRows, n);
    const double c = CalculateStableColumnScore(bodyRows, n);
    const double p = CalculateFragmentationPenalty(table, n, u);
    // Width costs nothing up to 4 columns, then grows evenly: 11 columns give 0.5, and 18 or more
    // give 1.
    const double w = Clamp01(std::max(0, n - 4) / 14.0);
    // The positive weights add up to 0.87, so that is the highest possible table score. Gutters
    // alone give up to 0.36 of it, and fragmentation can take off up to 0.26.
    scores.TableScore = Clamp01(0.36 * u + 0.2 * o + 0.15 * c + 0.1 * r + 0.06 * d - 0.26 * p - 0.16 * w
                                - 0.22 * CalculateWordFragmentPenalty(lines, table, u));
    scores.SemanticGutterScore = u;
    scores.FragmentationPenalty = p;
    scores.OccupancyConsistency = o;
    scores.RightRaggednessScore = g;
    scores.VerticalRhythmScore = r;
    scores.HangingIndentScore = i;
    scores.IndependentShortItemScore = t;
    scores.ParagraphFillScore = f;
    return scores;
}

// The index range includes both ends. A negative or reversed range, or a start past the page,
// gives no lines.
PdfLexoraTextLineList PdfLexoraSemanticRegionClassifier::GetRegionLines(const PdfLexoraTextLineList& pageLines,
                                                                        const PdfLexoraTable& table)
{
    const qint64 first = table.StartLineIndex();
    const qint64 last = table.EndLineIndex();
    PdfLexoraTextLineList lines;
    if (first < 0 || last < first || first >= qint64(pageLines.size()))
        return lines;
    const qint64 end = std::min<qint64>(last, qint64(pageLines.size()) - 1);
    for (qint64 i = first; i <= end; ++i) {
        if (!Analyzer::IsBlank(pageLines[std::size_t(i)]->Text()))
            lines.push_back(pageLines[std::size_t(i)]);
    }
    return lines;
}

// A line of n words has n - 1 gaps. Overlapping words give a negative gap, which the caller
// filters out.
std::vector<double> PdfLexoraSemanticRegionClassifier::GetWordGaps(const PdfLexoraTextLine& line)
{
    const std::vector<PdfLexoraWord> words = SortedWords(line);
    std::vector<double> gaps;
    for (std::size_t i = 1; i < words.size(); ++i)
        gaps.push_back(words[i].Left - words[i - 1].Right);
    return gaps;
}

// Looks for wide gaps that recur at the same x over many lines. Wide gaps become candidates,
// candidates with close centres form clusters, and a cluster counts once it covers enough lines.
double PdfLexoraSemanticRegionClassifier::CalculateSemanticGutterScore(const PdfLexoraTextLineList& lines,
                                                                       double lineHeight)
{
    std::vector<double> positiveGaps;
    for (const PdfLexoraTextLinePtr& line : lines) {
        for (double gap : GetWordGaps(*line)) {
            if (gap > 0)
                positiveGaps.push_back(gap);
        }
    }
    if (positiveGaps.size() <= 1)
        return 0.0;
    // The median gap is a word space in prose, but between short cells most gaps are gutters: a word
    // space is never wider than a fraction of the line height.
    const double wordSpace =
        std::min(0.4 * lineHeight, std::max(1.0, PdfLexoraTableStatistics::Median(positiveGaps, 4.0)));
    // With a line height of 10 and a median gap of 30, the word space is capped at 4 and the
    // smallest gutter is 11.5. Without the cap, 2.8 times the median would ask for 84 and miss the
    // table's real gutters.
    const double minGutter = std::max(10.0, std::max(1.15 * lineHeight, 2.8 * wordSpace));

    std::vector<GutterCandidate> candidates;
    for (int index = 0; index < int(lines.size()); ++index) {
        const std::vector<PdfLexoraWord> words = SortedWords(*lines[std::size_t(index)]);
        for (std::size_t k = 1; k < words.size(); ++k) {
            const double gap = words[k].Left - words[k - 1].Right;
            if (gap >= minGutter)
                candidates.push_back({(words[k].Left + words[k - 1].Right) / 2.0, index, gap / minGutter});
        }
    }
    if (candidates.empty())
        return 0.0;
    // A line of one word (a wrapped cell's further line) has no gap to line up with a gutter.
    const auto gappedLines = std::size_t(std::count_if(
        lines.begin(), lines.end(), [](const PdfLexoraTextLinePtr& line) { return line->Words().size() >= 2; }));
    // Going from left to right makes the clusters depend on position and not on which line was
    // read first.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const GutterCandidate& a, const GutterCandidate& b) { return a.Center < b.Center; });

    const double tolerance = std::max(6.0, 0.85 * lineHeight);
    std::vector<std::vector<GutterCandidate>> clusters;
    for (const GutterCandidate& candidate : candidates) {
        // The centre is compared with the cluster's current mean, which moves as members join.
        // With a tolerance of 8.5, centres 100 and 106 join at mean 103, and 112 is 9 away and
        // starts a new cluster.
        auto home = std::find_if(clusters.begin(), clusters.end(), [&](const std::vector<GutterCandidate>& cluster) {
            double sum = 0.0;
            for (const GutterCandidate& member : cluster)
                sum += member.Center;
            return std::abs(sum / double(cluster.size()) - candidate.Center) <= tolerance;
        });
        if (home == clusters.end())
            clusters.push_back({candidate});
        else
            home->push_back(candidate);
    }

    std::vector<double> kept;
    for (const std::vector<GutterCandidate>& cluster : clusters) {
        // A set, so that a line with two gaps in the same cluster adds to the coverage once.
        std::set<int> lineIndexes;
        double strength = 0.0;
        for (const GutterCandidate& member : cluster) {
            lineIndexes.insert(member.LineIndex);
            strength += member.Strength;
        }
        // Measured against lines that have at least two words. The floor of 1 guards the division.
        const double coverage = double(lineIndexes.size()) / double(std::max<std::size_t>(1, gappedLines));
        // A cluster on 4 of 10 gapped lines has coverage 0.4 and scores 0.72 * 0.4 + 0.28 = 0.568.
        // Below 0.3 the alignment is treated as chance.
        const double score =
            coverage >= 0.3 ? 0.72 * coverage + 0.28 * std::min(1.0, strength / double(cluster.size())) : 0.0;
        // Chance clusters are left out instead of counted as zero, so stray wide gaps do not pull
        // down the mean of the real gutters.
        if (score > 0)
            kept.push_back(score);
    }
    if (kept.empty())
        return 0.0;
    // Full credit needs three gutters. A single one with score 0.9 gives 0.3, because one aligned
    // gap also occurs after list markers.
    return Clamp01(Mean(kept) * std::min(1.0, double(kept.size()) / 3.0));
}

// Returns the share of values close to their median. With a line height of 10 the tolerance is 8,
// so left edges 50, 50, 52, 54 and 90 have median 52 and score 4 of 5, or 0.8.
double PdfLexoraSemanticRegionClassifier::CalculateAnchorConsistency(const std::vector<double>& values,
                                                                     double lineHeight)
{
    std::vector<double> finite;
    // Values that are not finite are removed before the median, and they do not count in the share
    // either.
    std::copy_if(values.begin(), values.end(), std::back_inserter(finite), [](double v) { return std::isfinite(v); });
    if (finite.empty())
        return 0.0;
    const double centre = PdfLexoraTableStatistics::Median(finite, finite.front());
    const double tolerance = std::max(4.0, 0.8 * lineHeight);
    const auto near = std::count_if(finite.begin(), finite.end(),
                                    [&](double v) { return std::abs(v - centre) <= tolerance; });
    return Clamp01(double(near) / double(finite.size()));
}

// In a list the second word is often where the item text begins after its marker, so its left edge
// should recur from line to line.
double PdfLexoraSemanticRegionClassifier::CalculateSecondWordAnchorScore(const PdfLexoraTextLineList& lines,
                                                                         double lineHeight)
{
    std::vector<double> seconds;
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (line->Words().size() >= 2)
            seconds.push_back(SortedWords(*line)[1].Left);
    }
    // Too few lines with a second word prove nothing. At least two are needed, and at least half
    // of the lines rounded down, such as 3 of 7.
    if (seconds.size() < std::max<std::size_t>(2, lines.size() / 2))
        return 0.0;
    return CalculateAnchorConsistency(seconds, lineHeight);
}

// Returns the share of lines that open with a narrow word followed closely by the next one, as a
// bullet or item number does.
double PdfLexoraSemanticRegionClassifier::CalculateHangingIndentScore(const PdfLexoraTextLineList& lines,
                                                                      double lineHeight, double secondWordAnchorScore)
{
    int candidates = 0;
    int hanging = 0;
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (line->Words().size() < 2)
            continue;
        // One-word lines are skipped before this count, so they do not lower the share.
        ++candidates;
        const std::vector<PdfLexoraWord> words = SortedWords(*line);
        // With a line height of 10 the first word may be up to 11.5 wide and the gap after it up
        // to 26.
        if (words[0].Width() <= std::max(8.0, 1.15 * lineHeight)
            && std::max(0.0, words[1].Left - words[0].Right) <= std::max(24.0, 2.6 * lineHeight))
            ++hanging;
    }
    // Prose lines can also start with a short word. Without aligned second words the pattern is
    // not taken as a list.
    if (candidates < 2 || secondWordAnchorScore < 0.55)
        return 0.0;
    return Clamp01(double(hanging) / candidates);
}

double PdfLexoraSemanticRegionClassifier::CalculateVerticalRhythmScore(const PdfLexoraTextLineList& lines,
                                                                       double lineHeight)
{
    if (lines.size() < 2)
        return 0.0;
    // Two lines have a single pitch, which cannot vary, so they get a fixed middling score instead
    // of a perfect one.
    if (lines.size() == 2)
        return 0.45;
    std::vector<double> pitches;
    for (std::size_t i = 1; i < lines.size(); ++i)
        pitches.push_back(std::abs(lines[i - 1]->CenterY() - lines[i]->CenterY()));
    const double m = std::max(1.0, PdfLexoraTableStatistics::Median(pitches, lineHeight));
    std::vector<double> deviations;
    for (double pitch : pitches)
        deviations.push_back(std::abs(pitch - m));
    // Even spacing gives 1. With a line height of 10 and pitches 12, 12, 12 and 24, the mean
    // deviation is 3 and the divisor is 18, which gives about 0.83.
    return Clamp01(1.0 - Mean(deviations) / std::max(m, 1.8 * lineHeight));
}

// Needs three lines; fewer give 0, since two right edges say little about how ragged a margin is.
double PdfLexoraSemanticRegionClassifier::CalculateRightRaggednessScore(const PdfLexoraTextLineList& lines)
{
    if (lines.size() < 3)
        return 0.0;
    std::vector<double> rights;
    std::vector<double> widths;
    for (const PdfLexoraTextLinePtr& line : lines) {
        const double right = GetLineRight(*line);
        rights.push_back(right);
        widths.push_back(std::max(0.0, right - line->Left()));
    }
    const double centre = PdfLexoraTableStatistics::Median(rights, rights.front());
    std::vector<double> deviations;
    for (double right : rights)
        deviations.push_back(std::abs(right - centre));
    // The spread is measured against line width. With a mean width of 200 the divisor is 90, so a
    // mean deviation of 45 from the median right edge scores 0.5.
    return Clamp01(Mean(deviations) / std::max(1.0, 0.45 * std::max(1.0, Mean(widths))));
}

namespace {

// The right-edge function comes in as a pointer because it is a private member that a free
// function cannot name. Zero widths are dropped, but line order is kept, as the callers treat the
// last width as the closing line.
std::vector<double> PositiveWidths(const PdfLexoraTextLineList& lines, double (*lineRight)(const PdfLexoraTextLine&))
{
    std::vector<double> widths;
    for (const PdfLexoraTextLinePtr& line : lines) {
        const double width = std::max(0.0, lineRight(*line) - line->Left());
        if (width > 0)
            widths.push_back(width);
    }
    return widths;
}

} // namespace

// High when many lines are much shorter than the widest one, as with separate items rather than
// wrapped text.
double PdfLexoraSemanticRegionClassifier::CalculateIndependentShortItemScore(const PdfLexoraTextLineList& lines)
{
    if (lines.size() <= 2)
        return 0.0;
    const std::vector<double> widths = PositiveWidths(lines, GetLineRight);
    if (widths.size() <= 2)
        return 0.0;
    const double widest = std::max(1.0, *std::max_element(widths.begin(), widths.end()));
    const double count = double(widths.size());
    const double fill = Clamp01(Mean(widths) / widest);
    // A line of at most 0.54 of the widest is counted here and again in the very short share, so
    // it weighs more than a moderately short one.
    const double shortShare =
        double(std::count_if(widths.begin(), widths.end(), [&](double w) { return w <= 0.72 * widest; })) / count;
    const double veryShortShare =
        double(std::count_if(widths.begin(), widths.end(), [&](double w) { return w <= 0.54 * widest; })) / count;
    const std::vector<double> head(widths.begin(), widths.end() - 1);
    // Full lines followed by a short last one are how a paragraph ends. Widths 100, 98, 99 and 40
    // meet both conditions, and the 0.65 taken off brings the score down to 0.
    const double closing = Mean(head) >= 0.76 * widest && widths.back() <= 0.62 * widest ? 0.65 : 0.0;
    return Clamp01(0.22 * veryShortShare + 0.52 * shortShare + 0.32 * (1.0 - fill) - closing);
}

// The last line is left out of the averages, because a paragraph may end anywhere, but it can
// still be the widest line. Widths 100, 90, 70 and 40 give a mean fill of 0.87 and a full share of
// 2/3, so about 0.76.
double PdfLexoraSemanticRegionClassifier::CalculateParagraphFillScore(const PdfLexoraTextLineList& lines)
{
    if (lines.size() <= 1)
        return 0.0;
    const std::vector<double> widths = PositiveWidths(lines, GetLineRight);
    if (widths.size() <= 1)
        return 0.0;
    const double widest = std::max(1.0, *std::max_element(widths.begin(), widths.end()));
    const std::vector<double> head(widths.begin(), widths.end() - 1);
    std::vector<double> fills;
    for (double width : head)
        fills.push_back(Clamp01(width / widest));
    const double fullShare =
        double(std::count_if(head.begin(), head.end(), [&](double w) { return w >= 0.78 * widest; }))
        / double(head.size());
    return Clamp01(0.45 * Mean(fills) + 0.55 * fullShare);
}

// Compares which positions the body rows fill. Rows without a counted cell are skipped, and with
// fewer than two rows left there is no pair to compare, so the result is 0.
double PdfLexoraSemanticRegionClassifier::CalculateOccupancyConsistency(const RowList& bodyRows, int columnCount)
{
    if (bodyRows.size() < 2 || columnCount == 0)
        return 0.0;
    std::vector<std::vector<int>> profiles;
    for (const PdfLexoraTableRow& row : bodyRows) {
        const std::set<int> positions = CountedPositions(row);
        if (!positions.empty())
            profiles.emplace_back(positions.begin(), positions.end());
    }
    if (profiles.size() < 2)
        return 0.0;
    return Clamp01(PdfLexoraTableRowOccupancy::MeanPairwiseOverlap(profiles).value_or(0.0));
}

double PdfLexoraSemanticRegionClassifier::CalculateStableColumnScore(const RowList& bodyRows, int columnCount)
{
    if (bodyRows.empty() || columnCount == 0)
        return 0.0;
    // Ten body rows need 4 filled cells in a column. The floor of 2 means that a single body row
    // cannot make a column stable.
    const int threshold = std::max(2, int(std::ceil(0.35 * double(bodyRows.size()))));
    int stable = 0;
    for (int column = 0; column < columnCount; ++column) {
        // A row too short to reach the column counts as empty there.
        const auto counted = std::count_if(bodyRows.begin(), bodyRows.end(), [&](const PdfLexoraTableRow& row) {
            return column < int(row.Cells().size()) && IsCounted(row.Cells()[std::size_t(column)]);
        });
        if (counted >= threshold)
            ++stable;
    }
    return Clamp01(double(stable) / double(std::max(1, columnCount)));
}

// Ten counted cells, four of one word and two of two words, give 0.25 * 0.6 + 0.65 * 0.4 = 0.41.
// Eight columns add 0.05, and a gutter score of 0.5 scales the 0.46 down to 0.345.
double PdfLexoraSemanticRegionClassifier::CalculateFragmentationPenalty(const PdfLexoraTable& table, int columnCount,
                                                                        double gutterScore)
{
    int cells = 0;
    int upToTwo = 0;
    int upToOne = 0;
    for (const PdfLexoraTableRow& row : table.Rows()) {
        for (const PdfLexoraTableCell& cell : row.Cells()) {
            if (!IsCounted(cell))
                continue;
            // Counted before the value test, so cells with values enlarge the divisor and dilute
            // the penalty.
            ++cells;
            // A number, date or code alone is a whole value, not a word torn from its sentence.
            const QStringList words = Analyzer::Tokenize(cell.Text());
            if (std::all_of(words.begin(), words.end(), Analyzer::IsValueLikeToken))
                continue;
            const qsizetype tokens = words.size();
            // A one-word cell passes both tests and so weighs 0.9 in total, against 0.25 for a
            // cell of two words.
            if (tokens <= 2)
                ++upToTwo;
            if (tokens <= 1)
                ++upToOne;
        }
    }
    // A table without a counted cell gets the full penalty, which also avoids dividing by zero.
    if (cells == 0)
        return 1.0;
    // Short cells are a sign of words torn apart only where no gutter parts them: a table of
    // short labels has one word in most cells.
    return Clamp01((0.25 * upToTwo / cells + 0.65 * upToOne / cells + 0.025 * std::max(0, columnCount - 6))
                   * (1.0 - 0.5 * Clamp01(gutterScore)));
}

// Compares the column count with the words on a typical line. Eight columns over a median of 8
// words suggest that each word got its own column: 1 - 0.55 = 0.45, times 0.8 at a gutter score of
// 0.2, gives 0.36.
double PdfLexoraSemanticRegionClassifier::CalculateWordFragmentPenalty(const PdfLexoraTextLineList& lines,
                                                                       const PdfLexoraTable& table,
                                                                       double gutterScore)
{
    const int n = GetMaximumColumnCount(table);
    if (n < 4 || lines.empty())
        return 0.0;
    std::vector<double> wordCounts;
    for (const PdfLexoraTextLinePtr& line : lines)
        wordCounts.push_back(double(line->Words().size()));
    const double m = PdfLexoraTableStatistics::Median(wordCounts, 0.0);
    if (m <= 0)
        return 0.0;
    return Clamp01(std::max(0.0, n / m - 0.55) * (1.0 - gutterScore));
}

// Rows may differ in length, so the longest one sets the column count.
int PdfLexoraSemanticRegionClassifier::GetMaximumColumnCount(const PdfLexoraTable& table)
{
    int count = 0;
    for (const PdfLexoraTableRow& row : table.Rows())
        count = std::max(count, int(row.Cells().size()));
    return count;
}

PdfLexoraSemanticRegionClassifier::RowList PdfLexoraSemanticRegionClassifier::GetBodyRows(const RowList& rows)
{
    return PdfLexoraTableRowOccupancy::GetBodyRows(rows);
}

double PdfLexoraSemanticRegionClassifier::GetLineRight(const PdfLexoraTextLine& line)
{
    return line.RightEdge();
}

// Infinities and NaN become 0, so a failed measure cannot spread through the weighted sums.
double PdfLexoraSemanticRegionClassifier::Clamp01(double value)
{
    if (!std::isfinite(value) || value < 0)
        return 0.0;
    return value > 1 ? 1.0 : value;
}

} // namespace qzo
