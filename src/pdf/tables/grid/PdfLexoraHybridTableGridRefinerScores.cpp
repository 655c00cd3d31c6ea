// The refiner's shared measures (line height, clustering, rounding, header tokens) and the
// evidence score of one candidate column boundary.

#include "pdf/tables/grid/PdfLexoraHybridTableGridRefiner.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/model/PdfLexoraNumerics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/grid/PdfLexoraHybridTableGridRefinerSupport.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace qzo {

using Refiner = PdfLexoraHybridTableGridRefiner;
using Analyzer = PdfLexoraTextStructureAnalyzer;
using namespace refiner;

// Evidence for a boundary at x is gathered line by line, mostly from the neighbouring words on
// either side of x, and turned into shares of lines, pairs or words.
// CalculateVerticalBoundaryScore fills in the single measures first and then weighs them into
// Score; this test, the looser lattice test and the priority all read that finished record.
// Acceptance needs a good total, few crossed words, a limited dependency penalty and at least one
// support that is strong by itself, so many weak hints are not enough. Most tolerances grow with h
// but have a fixed minimum, which keeps them usable for small text.
bool Refiner::VerticalBoundaryScore::IsAccepted() const
{
    return Score >= 0.54 && CrossingRatio <= 0.08 && DependencyPenalty < 0.72
        && (RulingSupport > 0.0 || HeaderSupport >= 0.44 || RepetitionSupport >= 0.36 || AlignmentSupport >= 0.16
            || GutterSupport >= 0.3);
}

// Every limit is equal to or looser than in IsAccepted, so an accepted boundary also passes here.
// Only the crossing limit is the same: cutting through words is no more tolerable in the search.
bool Refiner::VerticalBoundaryScore::IsLatticeCandidate() const
{
    return Score >= 0.14 && CrossingRatio <= 0.08 && DependencyPenalty < 0.82
        && (RulingSupport > 0.0 || HeaderSupport >= 0.22 || RepetitionSupport >= 0.18 || AlignmentSupport >= 0.1
            || GutterSupport >= 0.18);
}

// Sorts a copy, so the line keeps its own word order. The measures that compare words[i - 1] with
// words[i] depend on this order to see true neighbours.
std::vector<PdfLexoraWord> Refiner::WordsByLeft(const PdfLexoraTextLine& line)
{
    std::vector<PdfLexoraWord> words = line.Words();
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return PdfLexoraNumerics::IsLess(a.Left, b.Left); });
    return words;
}

// The median keeps a single tall heading from stretching the tolerances derived from the line
// height.
double Refiner::CalculateLineHeight(const PdfLexoraTextLineList& lines)
{
    std::vector<double> heights;
    heights.reserve(lines.size());
    for (const PdfLexoraTextLinePtr& line : lines)
        heights.push_back(line->Height());
    return PdfLexoraTableStatistics::Median(heights, 10.0);
}

// Greedy clustering of sorted values around a moving mean. With tolerance 2, 100 and 102 merge to
// 101; 103.5 is then 2.5 away and starts a new cluster, although it is only 1.5 from 102.
Refiner::BoundaryList Refiner::ClusterCoordinates(BoundaryList values, double tolerance, qsizetype minimumSupport)
{
    std::sort(values.begin(), values.end(), PdfLexoraNumerics::IsLess);
    struct Cluster
    {
        double Sum = 0.0;
        qsizetype Count = 0;
        double Mean() const { return Sum / double(Count); }
    };
    std::vector<Cluster> clusters;
    for (double value : values) {
        auto it = std::find_if(clusters.begin(), clusters.end(),
                               [&](const Cluster& c) { return std::abs(c.Mean() - value) <= tolerance; });
        if (it == clusters.end())
            clusters.push_back({value, 1});
        else {
            it->Sum += value;
            ++it->Count;
        }
    }
    BoundaryList means;
    for (const Cluster& cluster : clusters) {
        if (cluster.Count >= minimumSupport)
            means.push_back(cluster.Mean());
    }
    std::sort(means.begin(), means.end(), PdfLexoraNumerics::IsLess);
    return means;
}

// Like ClusterCoordinates, but support is the number of distinct lines, so several close values
// from one line cannot make a position look repeated down the page.
Refiner::BoundaryList Refiner::ClusterLineSupportedCoordinates(std::vector<LineTaggedCoordinate> values,
                                                               double tolerance, qsizetype minimumLineCount)
{
    std::stable_sort(values.begin(), values.end(),
                     [](const LineTaggedCoordinate& a, const LineTaggedCoordinate& b) { return PdfLexoraNumerics::IsLess(a.X, b.X); });
    struct Cluster
    {
        double Sum = 0.0;
        qsizetype Count = 0;
        std::set<qint32> Lines;
        double Mean() const { return Sum / double(Count); }
    };
    std::vector<Cluster> clusters;
    for (const LineTaggedCoordinate& value : values) {
        auto it = std::find_if(clusters.begin(), clusters.end(),
                               [&](const Cluster& c) { return std::abs(c.Mean() - value.X) <= tolerance; });
        if (it == clusters.end()) {
            clusters.push_back({value.X, 1, {value.LineIndex}});
        } else {
            it->Sum += value.X;
            // Every value still weighs in the mean, even when its line has already been counted.
            ++it->Count;
            it->Lines.insert(value.LineIndex);
        }
    }
    BoundaryList means;
    for (const Cluster& cluster : clusters) {
        if (qsizetype(cluster.Lines.size()) >= minimumLineCount)
            means.push_back(cluster.Mean());
    }
    std::sort(means.begin(), means.end(), PdfLexoraNumerics::IsLess);
    return means;
}

// Rounds to the nearest half unit: 10.24 becomes 10.0 and 10.25 becomes 10.5. Halves are exact in
// binary, so results can be compared and used as keys without a tolerance.
double Refiner::QuantizeBoundary(double x)
{
    return std::round(2.0 * x) / 2.0;
}

// Accepts a short capitalised word, with hyphens allowed inside it: "Name:" passes once its colon
// is stripped, while "Q1" fails on the digit. Letters from scripts without case also fail, as they
// are not upper case.
bool Refiner::LooksLikeHeaderToken(const QString& text)
{
    QString token = Analyzer::TrimWhiteSpace(text);
    const auto isTrimmed = [](QChar c) { return c == u'-' || c == u'/' || c == u':'; };
    qsizetype start = 0;
    qsizetype end = token.size();
    while (start < end && isTrimmed(token[start]))
        ++start;
    while (end > start && isTrimmed(token[end - 1]))
        --end;
    token = token.mid(start, end - start);
    // Checked after stripping, so outer marks do not count towards the length; it also makes
    // reading token[0] below valid.
    if (token.size() < 2 || token.size() > 18)
        return false;
    for (QChar c : token) {
        if (!Analyzer::IsLetter(c) && c != u'-')
            return false;
    }
    return token[0].isUpper();
}

Refiner::VerticalBoundaryScore Refiner::CalculateVerticalBoundaryScore(const PdfLexoraTableGrid& grid,
                                                                       const PdfLexoraTextLineList& lines, double x,
                                                                       double h)
{
    VerticalBoundaryScore score;
    score.X = x;
    for (const PdfLexoraTableRuling& ruling : grid.VerticalRulings) {
        // One ruling close enough is full proof, so this support is either 0 or 1 and further
        // rulings add nothing.
        if (std::abs((ruling.X1 + ruling.X2) / 2.0 - x) <= 3.0) {
            score.RulingSupport = 1.0;
            break;
        }
    }
    qsizetype words = 0;
    qsizetype crossing = 0;
    for (const PdfLexoraTextLinePtr& line : lines) {
        for (const PdfLexoraWord& word : line->Words()) {
            ++words;
            crossing += Straddles(word, x) ? 1 : 0;
        }
    }
    // The share is of all words, not of lines: 2 crossed words out of 50 give 0.04, within the
    // 0.08 limit of both tests.
    score.CrossingRatio = words == 0 ? 0.0 : double(crossing) / double(words);
    score.GutterSupport = CalculateVerticalGutterSupport(lines, x, h);
    score.AlignmentSupport = CalculateVerticalAlignmentSupport(lines, x, h);
    score.HeaderSupport = CalculateHeaderBoundarySupport(lines, x, h);
    score.RepetitionSupport = CalculateVerticalRepetitionSupport(lines, x, h);
    score.DependencyPenalty = CalculateVerticalDependencyPenalty(lines, x, h);
    // Gutter 1, alignment 0.5 and repetition 0.6 with nothing else give 0.7 + 0.325 + 0.51 =
    // 1.535. The total is not limited to 0..1 and can be negative.
    score.Score = score.RulingSupport + 0.7 * score.GutterSupport + 0.65 * score.AlignmentSupport
        + 0.55 * score.HeaderSupport + 0.85 * score.RepetitionSupport - 0.9 * score.CrossingRatio
        - 0.75 * score.DependencyPenalty;
    return score;
}

double Refiner::CalculateVerticalGutterSupport(const PdfLexoraTextLineList& lines, double x, double h)
{
    const double minimumGap = std::max(6.0, 0.48 * h);
    qsizetype counted = 0;
    qsizetype supporting = 0;
    for (const PdfLexoraTextLinePtr& line : lines) {
        std::optional<double> leftRight;
        std::optional<double> rightLeft;
        for (const PdfLexoraWord& word : WordsByLeft(*line)) {
            if (word.Right <= x) {
                leftRight = word.Right;
            } else if (word.Left >= x) {
                rightLeft = word.Left;
                break;
            }
        }
        // A line with words on only one side of x shows no gutter, so it counts neither for nor
        // against.
        if (!leftRight || !rightLeft)
            continue;
        ++counted;
        supporting += *rightLeft - *leftRight >= minimumGap ? 1 : 0;
    }
    return counted == 0 ? 0.0 : double(supporting) / double(counted);
}

double Refiner::CalculateVerticalAlignmentSupport(const PdfLexoraTextLineList& lines, double x, double h)
{
    const double tolerance = std::max(4.0, 0.42 * h);
    qsizetype aligned = 0;
    for (const PdfLexoraTextLinePtr& line : lines) {
        // Either edge will do, so left-aligned and right-aligned columns both count. A line adds
        // at most one, however many of its words match.
        const bool hasEdge = std::any_of(line->Words().begin(), line->Words().end(), [&](const PdfLexoraWord& w) {
            return std::abs(w.Left - x) <= tolerance || std::abs(w.Right - x) <= tolerance;
        });
        aligned += hasEdge ? 1 : 0;
    }
    return double(aligned) / double(std::max<qsizetype>(1, qsizetype(lines.size())));
}

double Refiner::CalculateHeaderBoundarySupport(const PdfLexoraTextLineList& lines, double x, double h)
{
    const double tolerance = std::max(5.0, 0.55 * h);
    qsizetype count = 0;
    for (const PdfLexoraTextLinePtr& line : TopLines(lines, 3)) {
        const std::vector<PdfLexoraWord> words = WordsByLeft(*line);
        for (std::size_t i = 1; i < words.size(); ++i) {
            const double middle = (words[i - 1].Right + words[i].Left) / 2.0;
            if (std::abs(middle - x) <= tolerance && LooksLikeHeaderToken(words[i - 1].Text)
                && LooksLikeHeaderToken(words[i].Text))
                ++count;
        }
    }
    // One pair of header-like neighbours gives 0.5, already above the 0.44 that acceptance asks
    // for; two pairs reach the maximum.
    return std::min(1.0, 0.5 * double(count));
}

double Refiner::CalculateVerticalRepetitionSupport(const PdfLexoraTextLineList& lines, double x, double h)
{
    const double maximumGap = std::max(18.0, 2.0 * h);
    const double maximumOffset = std::max(6.0, 0.58 * h);
    std::vector<double> leftEdges;
    std::vector<double> rightEdges;
    for (const PdfLexoraTextLinePtr& line : lines) {
        const std::vector<PdfLexoraWord> words = WordsByLeft(*line);
        for (std::size_t i = 1; i < words.size(); ++i) {
            const double previousRight = words[i - 1].Right;
            const double nextLeft = words[i].Left;
            const double gap = nextLeft - previousRight;
            // The gap must contain x and be roughly centred on it. The upper limit, 20 with h =
            // 10, leaves out wide blank stretches that do not fix where a boundary lies.
            if (previousRight <= x && x <= nextLeft && gap > 0.0 && gap <= maximumGap
                && std::abs((previousRight + nextLeft) / 2.0 - x) <= maximumOffset) {
                leftEdges.push_back(previousRight);
                rightEdges.push_back(nextLeft);
                // One gap per line at most, so the number of recorded edges equals the number of
                // supporting lines.
                break;
            }
        }
    }
    const qsizetype recording = qsizetype(leftEdges.size());
    if (recording < AtLeastShare(2, 0.18, qsizetype(lines.size())))
        return 0.0;
    // The steadier edge cannot hide the other: the larger of the two spreads counts.
    const double spread = std::max(CalculateNormalizedSpread(leftEdges, h), CalculateNormalizedSpread(rightEdges, h));
    // Frequency outweighs steadiness. With 6 of 10 lines recording and a spread of 0.2, this is
    // 0.28 + 0.39 = 0.67.
    return std::min(1.0, 0.35 * std::max(0.0, 1.0 - spread)
                             + 0.65 * double(recording) / double(std::max<qsizetype>(1, qsizetype(lines.size()))));
}

// Mean distance from the median, in units of about one line height. Values 100, 100 and 106 with h
// = 10 give 2 / 9, about 0.22.
double Refiner::CalculateNormalizedSpread(const std::vector<double>& values, double h)
{
    if (values.size() < 2)
        return 0.0;
    const double median = PdfLexoraTableStatistics::Median(values, values.front());
    double deviation = 0.0;
    for (double value : values)
        deviation += std::abs(value - median);
    return deviation / double(values.size()) / std::max(8.0, 0.9 * h);
}

// Share of the close word pairs around x that appear to belong together, such as a number and its
// unit. Wider gaps are ignored, and with no close pair there is no penalty. Three dependent pairs
// out of four give 0.75, which blocks acceptance but still allows a lattice candidate.
double Refiner::CalculateVerticalDependencyPenalty(const PdfLexoraTextLineList& lines, double x, double h)
{
    const double limit = std::max(12.0, 1.15 * h);
    qsizetype examined = 0;
    qsizetype dependent = 0;
    for (const PdfLexoraTextLinePtr& line : lines) {
        const std::vector<PdfLexoraWord> words = WordsByLeft(*line);
        for (std::size_t i = 1; i < words.size(); ++i) {
            const double previousRight = words[i - 1].Right;
            const double nextLeft = words[i].Left;
            if (previousRight <= x && x <= nextLeft && nextLeft - previousRight <= limit
                && std::abs((previousRight + nextLeft) / 2.0 - x) <= limit) {
                ++examined;
                dependent += LooksLikeDependentTokenPair(words[i - 1].Text, words[i].Text) ? 1 : 0;
            }
        }
    }
    return examined == 0 ? 0.0 : double(dependent) / double(examined);
}

bool Refiner::LooksLikeDependentTokenPair(const QString& first, const QString& second)
{
    const QString a = Analyzer::CleanToken(first);
    const QString b = Analyzer::CleanToken(second);
    // Needed because the all-letters test is true for an empty string, which would then pass as a
    // short word.
    if (a.isEmpty() || b.isEmpty())
        return false;
    const auto hasDigit = [](const QString& t) { return std::any_of(t.begin(), t.end(), Analyzer::IsDecimalDigit); };
    const auto allLetters = [](const QString& t) { return std::all_of(t.begin(), t.end(), Analyzer::IsLetter); };
    // Covers a number before a short word ("25", "kg"), a short word before a number of any length
    // ("Page", "10234"), and a word of any length before a short number ("Section", "4").
    return (hasDigit(a) && b.size() <= 4 && allLetters(b)) || (hasDigit(b) && a.size() <= 4 && allLetters(a))
        || (allLetters(a) && b.size() <= 4 && hasDigit(b));
}

// Supports count twice, once inside Score and once directly, which favours varied evidence. A
// negative Score is clamped, but the two penalties still apply, so the result can be below 0. A
// ruling alone gives 0.46 + 0.2 = 0.66.
double Refiner::CalculateBoundaryLatticePriority(const VerticalBoundaryScore& score)
{
    return 0.46 * std::max(0.0, score.Score) + 0.2 * score.RulingSupport + 0.12 * score.GutterSupport
        + 0.16 * score.AlignmentSupport + 0.13 * score.HeaderSupport + 0.22 * score.RepetitionSupport
        - 0.42 * score.CrossingRatio - 0.24 * score.DependencyPenalty;
}

} // namespace qzo
