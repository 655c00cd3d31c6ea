#include "pdf/layout/PdfLexoraProseColumnGutterFinder.h"

#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;

std::vector<PdfLexoraWord> NonBlankWords(const PdfLexoraTextLine& line)
{
    // Words without a finite box (a broken file's) take no part.
    std::vector<PdfLexoraWord> words;
    for (const PdfLexoraWord& word : line.Words())
        if (!Analyzer::IsBlank(word.Text) && std::isfinite(word.Left) && std::isfinite(word.Right)
            && std::isfinite(word.Top) && std::isfinite(word.Bottom))
            words.push_back(word);
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    return words;
}

double MeanLineY(const std::vector<PdfLexoraWord>& words)
{
    double sum = 0.0;
    for (const PdfLexoraWord& word : words)
        sum += word.LineY();
    return sum / static_cast<double>(words.size());
}

} // namespace

bool PdfLexoraProseColumnGutterFinder::Side::IsProseColumn() const
{
    return Reaches && ProseLines >= MinProseLines && ProseLines >= ProseLineShare * Lines
           && Aligned >= AlignedShare * ProseLines;
}

std::vector<double> PdfLexoraProseColumnGutterFinder::FindGutters(const PdfLexoraTextLineList& lines) const
{
    PdfLexoraTextLineList positioned;
    double left = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (!line || !line->HasPosition())
            continue;
        const std::vector<PdfLexoraWord> words = NonBlankWords(*line);
        if (words.empty())
            continue;
        positioned.push_back(line);
        for (const PdfLexoraWord& word : words) {
            left = std::min(left, word.Left);
            right = std::max(right, word.Right);
        }
    }
    if (positioned.size() < std::size_t(2 * MinProseLines) || !(right > left))
        return {};
    const double h = PdfLexoraTextLineMetrics::GetMedianLineHeight(positioned);
    const double strip = std::max(MinStrip, StripFactor * h);
    const double allowed = std::max(2.0, MaxThroughShare * static_cast<double>(positioned.size()));
    // A strip whose left edge lies at x meets a word when word.Left - strip < x < word.Right: each
    // line covers the union of those spans, and the lines covering x are counted in one sweep over
    // the spans' ends (the work grows with the words, never with the page's coordinates).
    std::vector<std::pair<double, int>> ends;
    for (const PdfLexoraTextLinePtr& line : positioned) {
        const std::vector<PdfLexoraWord> words = NonBlankWords(*line);
        double spanLeft = words.front().Left - strip;
        double spanRight = words.front().Right;
        for (std::size_t i = 1; i <= words.size(); ++i) {
            if (i < words.size() && words[i].Left - strip <= spanRight) {
                spanRight = std::max(spanRight, words[i].Right);
                continue;
            }
            ends.emplace_back(spanLeft, 1);
            ends.emplace_back(spanRight, -1);
            if (i < words.size()) {
                spanLeft = words[i].Left - strip;
                spanRight = words[i].Right;
            }
        }
    }
    std::sort(ends.begin(), ends.end());

    // The clear stretches of strip positions between the text's edges.
    const double from = left + EdgeShare * (right - left);
    const double to = right - EdgeShare * (right - left) - strip;
    std::vector<std::pair<double, double>> stretches;
    int covering = 0;
    double at = from;
    for (std::size_t i = 0; i <= ends.size() && at < to; ++i) {
        const double next = i < ends.size() ? std::min(ends[i].first, to) : to;
        if (next > at && static_cast<double>(covering) <= allowed) {
            if (!stretches.empty() && stretches.back().second >= at)
                stretches.back().second = next;
            else
                stretches.emplace_back(at, next);
        }
        at = std::max(at, next);
        if (i < ends.size())
            covering += ends[i].second;
    }

    std::vector<double> gutters;
    for (std::size_t i = 0; i < stretches.size() && i < MaxStretches; ++i) {
        const double clearFrom = stretches[i].first;
        const double clearTo = stretches[i].second + strip;
        const auto [leftSide, rightSide] = MeasureSides(positioned, clearFrom, clearTo, h);
        if (IsGutter(leftSide, rightSide, h))
            gutters.push_back((clearFrom + clearTo) / 2.0);
    }
    return gutters;
}

bool PdfLexoraProseColumnGutterFinder::IsProse(const std::vector<PdfLexoraWord>& words, double lineHeight)
{
    if (words.size() < std::size_t(ProseWords))
        return false;
    std::vector<double> gaps;
    int letters = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            gaps.push_back(words[i].Left - words[i - 1].Right);
        const QString token = Analyzer::CleanToken(words[i].Text);
        if (std::any_of(token.begin(), token.end(), Analyzer::IsLetter)
            && std::none_of(token.begin(), token.end(), Analyzer::IsDecimalDigit))
            ++letters;
    }
    // Justified prose widens every space of a line alike; a table's row has wide gaps between its
    // cells and narrow ones inside them.
    std::sort(gaps.begin(), gaps.end());
    const double median = gaps[gaps.size() / 2];
    const double widest = gaps.back();
    if (widest > MaxGapFactor * lineHeight || widest > std::max(ProseGapFactor * lineHeight, EvenGapRatio * median))
        return false;
    return letters >= ProseLetterShare * static_cast<double>(words.size());
}

std::pair<PdfLexoraProseColumnGutterFinder::Side, PdfLexoraProseColumnGutterFinder::Side>
PdfLexoraProseColumnGutterFinder::MeasureSides(const PdfLexoraTextLineList& lines, double clearFrom, double clearTo,
                                               double lineHeight)
{
    const double middle = (clearFrom + clearTo) / 2.0;
    Side sides[2];
    std::vector<double> proseLefts[2];
    std::vector<double> proseRights;
    std::vector<Box> boxes[2];
    // Lines joined across the gutter from words on baselines of their own on either side.
    int shifted = 0;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const PdfLexoraTextLinePtr& line = lines[index];
        const std::vector<PdfLexoraWord> words = NonBlankWords(*line);
        // Lines running through the gutter (a heading or a note across both columns) stand on
        // neither side.
        if (std::any_of(words.begin(), words.end(), [&](const PdfLexoraWord& word) {
                return word.Left < clearTo - 0.5 && word.Right > clearFrom + 0.5;
            }))
            continue;
        const auto split = std::partition_point(words.begin(), words.end(),
                                                [&](const PdfLexoraWord& word) { return word.Right <= middle; });
        const std::vector<PdfLexoraWord> pieces[2] = {{words.begin(), split}, {split, words.end()}};
        if (!pieces[0].empty() && !pieces[1].empty()
            && std::abs(MeanLineY(pieces[0]) - MeanLineY(pieces[1])) > BaselineShiftFactor * lineHeight)
            ++shifted;
        for (int s = 0; s < 2; ++s) {
            if (pieces[s].empty())
                continue;
            Box box{pieces[s].front().Top, pieces[s].front().Bottom, index};
            for (const PdfLexoraWord& word : pieces[s]) {
                box.Top = std::max(box.Top, word.Top);
                box.Bottom = std::min(box.Bottom, word.Bottom);
            }
            boxes[s].push_back(box);
            Side& side = sides[s];
            side.Top = side.Empty() ? box.Top : std::max(side.Top, box.Top);
            side.Bottom = side.Empty() ? box.Bottom : std::min(side.Bottom, box.Bottom);
            ++side.Lines;
            if (IsProse(pieces[s], lineHeight)) {
                ++sides[s].ProseLines;
                proseLefts[s].push_back(pieces[s].front().Left);
                if (s == 0)
                    proseRights.push_back(pieces[s].back().Right);
            }
        }
    }
    for (int s = 0; s < 2; ++s)
        sides[s].Offset = CountOffset(boxes[s], boxes[1 - s]) + shifted;
    const double tolerance = AlignFactor * lineHeight;
    for (int s = 0; s < 2; ++s) {
        // The column's left edge: where most prose lines start.
        double edge = 0.0;
        for (const double at : proseLefts[s]) {
            const int aligned = int(std::count_if(proseLefts[s].begin(), proseLefts[s].end(),
                                                  [&](double other) { return std::abs(other - at) <= tolerance; }));
            if (aligned > sides[s].Aligned) {
                sides[s].Aligned = aligned;
                edge = at;
            }
        }
        if (s == 1) {
            sides[s].Reaches = !proseLefts[s].empty() && edge <= clearTo + tolerance + 1.0;
        } else {
            // Ragged or justified, most lines of the column end within a word or two of its edge.
            const auto reaching = std::count_if(proseRights.begin(), proseRights.end(), [&](double right) {
                return right >= clearFrom - RaggedFactor * lineHeight;
            });
            sides[s].Reaches = !proseRights.empty()
                               && static_cast<double>(reaching) >= ReachingShare * static_cast<double>(proseRights.size());
        }
    }
    return {sides[0], sides[1]};
}

int PdfLexoraProseColumnGutterFinder::CountOffset(const std::vector<Box>& pieces, std::vector<Box> others)
{
    std::sort(others.begin(), others.end(), [](const Box& a, const Box& b) { return a.Bottom < b.Bottom; });
    int offset = 0;
    for (const Box& piece : pieces) {
        const double height = piece.Top - piece.Bottom;
        // The other side's pieces whose bottom lies below this piece's top, from the lowest one
        // that may still reach it.
        auto other = std::lower_bound(others.begin(), others.end(), piece.Bottom - 2.0 * height,
                                      [](const Box& box, double bottom) { return box.Bottom < bottom; });
        for (; other != others.end() && other->Bottom < piece.Top; ++other) {
            const double shared = std::min(piece.Top, other->Top) - std::max(piece.Bottom, other->Bottom);
            if (other->Line != piece.Line
                && shared > OffsetOverlap * std::min(height, other->Top - other->Bottom)) {
                ++offset;
                break;
            }
        }
    }
    return offset;
}

bool PdfLexoraProseColumnGutterFinder::IsGutter(const Side& left, const Side& right, double lineHeight)
{
    if (left.Empty() || right.Empty())
        return false;
    // Side by side: the two sides share a stretch of the page's height.
    if (std::min(left.Top, right.Top) - std::max(left.Bottom, right.Bottom) < 2.0 * lineHeight)
        return false;
    const bool leftProse = left.IsProseColumn();
    const bool rightProse = right.IsProseColumn();
    if (leftProse && rightProse)
        return true;
    if (!leftProse && !rightProse)
        return false;
    // Beside a single column of prose stands a flow of its own, not the other columns of a table
    // whose wordy first or last column reads like prose: the prose runs on above or below it, or
    // its lines are set on baselines of their own beside the prose lines.
    const Side& prose = leftProse ? left : right;
    const Side& beside = leftProse ? right : left;
    const double runOn = RunOnFactor * lineHeight;
    return prose.Top - beside.Top >= runOn || beside.Bottom - prose.Bottom >= runOn
           || beside.Offset >= std::max(MinOffsetLines, OffsetShare * static_cast<double>(beside.Lines));
}

} // namespace qzo
