#include "pdf/tables/grid/PdfLexoraRulesAcrossGridBuilder.h"

#include "pdf/PdfLexoraTableStatistics.h"

#include "pdf/tables/grid/PdfLexoraTableGridBuilder.h"

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

using GridBuilder = PdfLexoraTableGridBuilder;

constexpr double EndTolerance = 3.0;
constexpr double ClusterTolerance = 2.0;
constexpr double LatticeMargin = 3.0;

double CenterY(const PdfLexoraTableRuling& ruling)
{
    return (ruling.Y1 + ruling.Y2) / 2.0;
}

double Length(const PdfLexoraTableRuling& ruling)
{
    return ruling.X2 - ruling.X1;
}

bool LiesInside(const PdfLexoraTableRuling& ruling, const PdfLexoraTableGrid& grid)
{
    const double y = CenterY(ruling);
    return grid.Bottom() - LatticeMargin <= y && y <= grid.Top() + LatticeMargin
        && ruling.X1 < grid.Right() - LatticeMargin && ruling.X2 > grid.Left() + LatticeMargin;
}

// The line's words by their left edge.
std::vector<PdfLexoraWord> WordsByLeft(const PdfLexoraTextLine& line)
{
    std::vector<PdfLexoraWord> words = line.Words();
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    return words;
}

// The line's words sit in one run: no gap between them wider than a column gutter could be
// narrow (0.8 of the line's height), nor one that stands out from the line's word spaces (over
// 1.6 times their median and 2 points more, or, where gutters are most of the gaps, over 2.5
// times the narrowest and 3 points more), as a gutter between two cells does.
bool IsOneRun(const std::vector<PdfLexoraWord>& words, double height)
{
    std::vector<double> gaps;
    for (std::size_t i = 1; i < words.size(); ++i)
        gaps.push_back(words[i].Left - words[i - 1].Right);
    if (gaps.empty())
        return true;
    std::vector<double> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double narrowest = std::max(0.0, sorted.front());
    return std::none_of(gaps.begin(), gaps.end(), [&](double gap) {
        return gap > 0.8 * height || (gap > 1.6 * median && gap > median + 2.0)
            || (gap > 2.5 * narrowest && gap > narrowest + 3.0);
    });
}

// A grid over the rules of one piece of a stack and the shorter rules between them (under group
// headers), with the
// columns of the words inside.
PdfLexoraTableGrid MakeGrid(const std::vector<PdfLexoraTableRuling>& piece,
                            const std::vector<PdfLexoraTableRuling>& others, const PdfLexoraTextLineList& lines)
{
    double left = piece.front().X1;
    double right = piece.front().X2;
    for (const PdfLexoraTableRuling& rule : piece) {
        left = std::min(left, rule.X1);
        right = std::max(right, rule.X2);
    }
    const double top = CenterY(piece.front());
    const double bottom = CenterY(piece.back());
    std::vector<PdfLexoraTableRuling> horizontal = piece;
    std::vector<PdfLexoraTableRuling> groupRules;
    for (const PdfLexoraTableRuling& rule : others) {
        const double y = CenterY(rule);
        if (y < top - ClusterTolerance && y > bottom + ClusterTolerance && rule.X1 >= left - EndTolerance
            && rule.X2 <= right + EndTolerance && !PdfLexoraRulesAcrossGridBuilder::SpanTheSameRange(rule, piece.front())) {
            horizontal.push_back(rule);
            groupRules.push_back(rule);
        }
    }
    std::vector<double> ys;
    for (const PdfLexoraTableRuling& rule : horizontal)
        ys.push_back(CenterY(rule));
    std::vector<double> yBoundaries = GridBuilder::ClusterCoordinates(std::move(ys), ClusterTolerance);
    std::sort(yBoundaries.begin(), yBoundaries.end(), std::greater<double>());
    // The band over the second rule holds the header when a rule closes the table below it.
    const double headerBottom = piece.size() >= 3 ? CenterY(piece[1]) : top;
    const std::vector<double> inner =
        PdfLexoraRulesAcrossGridBuilder::FindColumnBoundaries(lines, left, right, top, headerBottom, bottom, groupRules);
    std::vector<double> xBoundaries{left};
    xBoundaries.insert(xBoundaries.end(), inner.begin(), inner.end());
    xBoundaries.push_back(right);
    return PdfLexoraTableGrid{std::move(xBoundaries), std::move(yBoundaries), std::move(horizontal), {}, inner, {}};
}

// A run of header words parted by no more than a word space.
struct Run
{
    double Left = 0.0;
    double Right = 0.0;
    double Y = 0.0;
};

// The boundaries of columns whose labels, on the header's lowest line, are each centred over
// its column's full width from the table's left edge to its right: the first label's centre
// sets the first column's right edge, which with the next label's centre sets the next one's,
// and the last comes out at the table's right edge. Each boundary lies in its gutter and each
// label inside its column. Nothing when the labels are set otherwise (flush left, over figures
// set flush right), or there is not one label to a column.
std::vector<double> FindCentredHeaderBoundaries(const std::vector<Run>& header,
                                                const std::vector<std::pair<double, double>>& gutters,
                                                double left, double right, double height)
{
    if (header.empty() || gutters.empty())
        return {};
    double lowest = header.front().Y;
    for (const Run& run : header)
        lowest = std::min(lowest, run.Y);
    std::vector<Run> labels;
    for (const Run& run : header)
        if (std::abs(run.Y - lowest) < 0.5 * height)
            labels.push_back(run);
    if (labels.size() != gutters.size() + 1)
        return {};
    std::sort(labels.begin(), labels.end(), [](const Run& a, const Run& b) { return a.Left < b.Left; });
    std::vector<double> boundaries;
    double edge = left;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const double next = labels[i].Left + labels[i].Right - edge;
        if (labels[i].Left < edge || labels[i].Right > next)
            return {};
        if (i + 1 < labels.size()) {
            if (next <= gutters[i].first || next >= gutters[i].second)
                return {};
            boundaries.push_back(next);
        } else if (std::abs(next - right) > std::max(2.0, 0.3 * height)) {
            return {};
        }
        edge = next;
    }
    return boundaries;
}

double Median(std::vector<double> values, double fallback)
{
    if (values.empty())
        return fallback;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The width of a word space among the narrow gaps of a table's lines. Those gaps are word spaces
// and gutters of tight columns, all the word spaces of one font alike: the lower quartile of the
// gaps, not their median, is a word space however many of them are gutters. Gaps of under a tenth
// of the line's height part pieces of one word.
double WordSpace(std::vector<double> gaps, double height)
{
    std::erase_if(gaps, [&](double gap) { return gap < 0.1 * height; });
    return PdfLexoraTableStatistics::LowerQuartile(std::move(gaps), 0.3 * height);
}

} // namespace

std::vector<double> PdfLexoraRulesAcrossGridBuilder::FindColumnBoundaries(
    const PdfLexoraTextLineList& lines, double left, double right, double top, double headerBottom, double bottom,
    const std::vector<PdfLexoraTableRuling>& groupRules)
{
    // The words inside the rules, line by line: the body's, and the header's as runs of words
    // parted by no more than a word space.
    std::vector<std::vector<PdfLexoraWord>> body;
    std::vector<std::vector<PdfLexoraWord>> headerLines;
    std::vector<double> heights;
    std::vector<double> spaces;
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (!line->HasPosition())
            continue;
        std::vector<PdfLexoraWord> words;
        for (const PdfLexoraWord& word : WordsByLeft(*line)) {
            if (left - EndTolerance <= word.CenterX() && word.CenterX() <= right + EndTolerance
                && bottom < word.CenterY() && word.CenterY() < top)
                words.push_back(word);
        }
        if (words.empty())
            continue;
        const double h = std::max(1.0, line->Height());
        heights.push_back(h);
        for (std::size_t i = 1; i < words.size(); ++i) {
            const double gap = words[i].Left - words[i - 1].Right;
            if (gap >= 0.0 && gap < 0.8 * h)
                spaces.push_back(gap);
        }
        (line->CenterY() > headerBottom ? headerLines : body).push_back(std::move(words));
    }
    if (body.empty())
        return {};
    const double h = Median(heights, 10.0);
    // The word space: in a table of figures most narrow gaps are gutters, so it is held to what
    // a space of the wider fonts measures.
    const double space = std::min(WordSpace(spaces, h), 0.35 * h);
    std::vector<Run> header;
    for (const std::vector<PdfLexoraWord>& words : headerLines) {
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i == 0 || words[i].Left - words[i - 1].Right > 1.5 * space)
                header.push_back({words[i].Left, words[i].Right, words[i].CenterY()});
            else
                header.back().Right = std::max(header.back().Right, words[i].Right);
        }
    }

    // The x ranges that no body word covers, between the first and the last word.
    std::vector<std::pair<double, double>> covered;
    for (const std::vector<PdfLexoraWord>& words : body)
        for (const PdfLexoraWord& word : words)
            covered.emplace_back(word.Left, word.Right);
    std::sort(covered.begin(), covered.end());
    std::vector<std::pair<double, double>> gaps;
    double reach = covered.front().second;
    for (const auto& [from, to] : covered) {
        if (from > reach)
            gaps.emplace_back(reach, from);
        reach = std::max(reach, to);
    }

    std::vector<double> boundaries;
    std::vector<std::pair<double, double>> gutters;
    for (const std::pair<double, double>& gap : gaps) {
        const double from = gap.first;
        const double to = gap.second;
        if (to - from < std::max(1.5, 0.8 * space))
            continue;
        // A gutter is wider than a word space somewhere: word spaces that happen to line up in
        // every line (a column of two-word values of one width) are no gutter. A line tells only
        // where one of its words bounds the gutter, and only at a column's edge: words of several
        // lines ending where it starts or starting where it ends, as a column of figures or of
        // text lines up. A gap of a line that runs over an empty cell says nothing else.
        bool wide = to - from >= 1.5 * space;
        const double touching = std::max(0.5, 0.3 * space);
        std::size_t endingAt = 0;
        std::size_t startingAt = 0;
        for (const std::vector<PdfLexoraWord>& words : body) {
            endingAt += std::any_of(words.begin(), words.end(),
                                    [&](const PdfLexoraWord& word) { return std::abs(word.Right - from) <= touching; });
            startingAt += std::any_of(words.begin(), words.end(),
                                      [&](const PdfLexoraWord& word) { return std::abs(word.Left - to) <= touching; });
        }
        const std::size_t aligned = std::min<std::size_t>(3, (body.size() + 1) / 2);
        const bool edge = endingAt >= aligned || startingAt >= aligned;
        for (std::size_t i = 0; i < body.size() && !wide && edge; ++i) {
            double before = -1e300;
            double after = 1e300;
            for (const PdfLexoraWord& word : body[i]) {
                if (word.Right <= from)
                    before = std::max(before, word.Right);
                if (word.Left >= to)
                    after = std::min(after, word.Left);
            }
            const bool bounds = before >= from - touching || after <= to + touching;
            wide = bounds && before > -1e300 && after < 1e300 && after - before >= 1.5 * space;
        }
        // Or a header run starts at the gutter, none running across it: the header parts the
        // columns too.
        if (!wide) {
            const bool crossed = std::any_of(header.begin(), header.end(),
                                             [&](const Run& run) { return run.Left < from && run.Right > to; });
            const bool starts = std::any_of(header.begin(), header.end(), [&](const Run& run) {
                return from <= run.Left && run.Left <= to + space;
            });
            wide = starts && !crossed;
        }
        // Or a rule under a group label ends in it: such a rule spans whole columns, and a gap
        // as narrow as a word space of a fixed-pitch font parts them there.
        if (!wide) {
            wide = std::any_of(groupRules.begin(), groupRules.end(), [&](const PdfLexoraTableRuling& rule) {
                return (from - touching <= rule.X1 && rule.X1 <= to + touching)
                    || (from - touching <= rule.X2 && rule.X2 <= to + touching);
            });
        }
        if (!wide)
            continue;
        // Header runs reaching into the gutter move the boundary: one that starts in it is set
        // from its own column's left edge, one that ends in it belongs to the column on its left.
        // A run over a group rule that spans the gutter heads both columns and moves nothing.
        // Where two runs of one header line start in the gutter, only the later heads the column
        // on the right: the earlier, centred over a narrow column on the left, belongs to it.
        const auto grouped = [&](const Run& run) {
            return std::any_of(groupRules.begin(), groupRules.end(), [&](const PdfLexoraTableRuling& rule) {
                return rule.X1 < from && to < rule.X2 && CenterY(rule) < run.Y && rule.X1 <= (run.Left + run.Right) / 2.0
                    && (run.Left + run.Right) / 2.0 <= rule.X2;
            });
        };
        // A run that lies wholly in the gutter, nearer its left end than its right, while no
        // header run lies over the column on its left and the column on its right (up to where
        // the column after it starts, past the next gap) has a run of the label's own lines (runs stacked over one another are one
        // label), is centred (or set to the right) over the column on the left: a column of
        // short values under a wide cell.
        const auto startsInGutter = [&](const Run& run) { return from < run.Left && run.Left < to; };
        const double columnStart = boundaries.empty() ? left - EndTolerance : boundaries.back();
        const double nextColumnStart = &gap + 1 < gaps.data() + gaps.size() ? (&gap + 1)->second : right + EndTolerance;
        const auto headsLeftColumn = [&](const Run& run) {
            if (!startsInGutter(run) || run.Right >= to || run.Left + run.Right >= from + to)
                return false;
            const bool leftHeaded = std::any_of(header.begin(), header.end(), [&](const Run& other) {
                return &other != &run && !grouped(other) && other.Right > columnStart && other.Right <= run.Left;
            });
            std::vector<double> labelLines{run.Y};
            for (const Run& other : header)
                if (std::abs(other.Y - run.Y) >= 1.0 && other.Left < run.Right && other.Right > run.Left)
                    labelLines.push_back(other.Y);
            const bool rightHeaded = std::any_of(header.begin(), header.end(), [&](const Run& other) {
                return &other != &run && !grouped(other) && other.Left >= to && other.Left < nextColumnStart
                    && std::any_of(labelLines.begin(), labelLines.end(),
                                   [&](double y) { return std::abs(other.Y - y) < 1.0; });
            });
            return !leftHeaded && rightHeaded;
        };
        double lower = from;
        double upper = to;
        for (const Run& run : header) {
            if (grouped(run))
                continue;
            const bool followed = std::any_of(header.begin(), header.end(), [&](const Run& other) {
                return &other != &run && std::abs(other.Y - run.Y) < 1.0 && other.Left > run.Right
                       && startsInGutter(other) && !grouped(other);
            });
            if (startsInGutter(run) && (followed || headsLeftColumn(run)) && run.Right < to)
                lower = std::max(lower, run.Right);
            else if (startsInGutter(run))
                upper = std::min(upper, run.Left);
            else if (run.Left <= from && from < run.Right && run.Right < to)
                lower = std::max(lower, run.Right);
        }
        boundaries.push_back(lower < upper ? (lower + upper) / 2.0 : (from + to) / 2.0);
        gutters.push_back(gap);
    }
    const std::vector<double> centred = FindCentredHeaderBoundaries(header, gutters, left, right, h);
    return centred.empty() ? boundaries : centred;
}

std::vector<PdfLexoraTableRuling> PdfLexoraRulesAcrossGridBuilder::FindRulesAcross(
    const std::vector<PdfLexoraTableRuling>& rulings, const std::vector<PdfLexoraTableGrid>& lattices)
{
    std::vector<PdfLexoraTableRuling> across;
    for (const std::vector<PdfLexoraTableRuling>& network : GridBuilder::BuildComponents(rulings)) {
        if (!std::all_of(network.begin(), network.end(), GridBuilder::IsHorizontal))
            continue;
        for (const PdfLexoraTableRuling& rule : GridBuilder::MergeRulings(network, true)) {
            const bool inLattice = std::any_of(lattices.begin(), lattices.end(),
                                               [&](const PdfLexoraTableGrid& grid) { return LiesInside(rule, grid); });
            if (!inLattice && std::isfinite(CenterY(rule)) && std::isfinite(Length(rule)))
                across.push_back(rule);
        }
    }
    std::stable_sort(across.begin(), across.end(), [](const PdfLexoraTableRuling& a, const PdfLexoraTableRuling& b) {
        return CenterY(a) > CenterY(b);
    });
    return across;
}

bool PdfLexoraRulesAcrossGridBuilder::SpanTheSameRange(const PdfLexoraTableRuling& first,
                                                       const PdfLexoraTableRuling& second)
{
    const double tolerance = std::max(EndTolerance, 0.02 * std::max(Length(first), Length(second)));
    return std::abs(first.X1 - second.X1) <= tolerance && std::abs(first.X2 - second.X2) <= tolerance;
}

bool PdfLexoraRulesAcrossGridBuilder::IsForeignBand(const PdfLexoraTextLineList& lines, double upper, double lower,
                                                    double left, double right)
{
    const double width = right - left;
    qsizetype count = 0;
    qsizetype runs = 0;
    qsizetype prose = 0;
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (!line->HasPosition() || line->Words().empty() || line->CenterY() >= upper || line->CenterY() <= lower)
            continue;
        const double h = std::max(1.0, line->Height());
        const double reach = std::max(EndTolerance, 0.5 * h);
        // The words inside the rules' ends; a line read across a page's columns may go on beyond
        // them, past a gutter.
        const std::vector<PdfLexoraWord> all = WordsByLeft(*line);
        std::vector<PdfLexoraWord> words;
        for (const PdfLexoraWord& word : all) {
            if (left - reach <= word.CenterX() && word.CenterX() <= right + reach)
                words.push_back(word);
        }
        if (words.empty())
            continue;
        // A line of the page's flow that runs on past the rules' ends without a gutter: they
        // close no table around it.
        const bool runsOn = std::any_of(all.begin(), all.end(), [&](const PdfLexoraWord& word) {
            return (word.Right > right + reach && word.Left - words.back().Right <= h)
                || (word.Left < left - reach && words.front().Left - word.Right <= h);
        });
        if (runsOn)
            return true;
        ++count;
        if (!IsOneRun(words, h))
            continue;
        ++runs;
        if (words.front().Left <= left + 2.5 * h && words.back().Right >= left + 0.6 * width)
            ++prose;
    }
    return prose >= 1 && runs == count;
}

bool PdfLexoraRulesAcrossGridBuilder::HoldsAlignedRow(const PdfLexoraTextLineList& lines, double upper, double lower,
                                                      double left, double right, double top, double bottom)
{
    const auto inside = [&](const PdfLexoraTextLine& line) {
        std::vector<PdfLexoraWord> words;
        for (const PdfLexoraWord& word : WordsByLeft(line))
            if (left - EndTolerance <= word.CenterX() && word.CenterX() <= right + EndTolerance)
                words.push_back(word);
        return words;
    };
    std::vector<std::vector<PdfLexoraWord>> band;
    std::vector<std::vector<PdfLexoraWord>> others;
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (!line->HasPosition() || line->CenterY() >= top || line->CenterY() <= bottom)
            continue;
        std::vector<PdfLexoraWord> words = inside(*line);
        if (words.empty())
            continue;
        const bool inBand = line->CenterY() < upper && line->CenterY() > lower;
        (inBand ? band : others).push_back(std::move(words));
    }
    if (band.size() != 1 || band.front().size() < 2)
        return false;
    const std::vector<PdfLexoraWord>& row = band.front();
    qsizetype gutters = 0;
    for (std::size_t i = 1; i < row.size(); ++i) {
        const double middle = (row[i - 1].Right + row[i].Left) / 2.0;
        const auto parted = std::count_if(others.begin(), others.end(), [&](const std::vector<PdfLexoraWord>& words) {
            return words.size() >= 2 && words.front().Left < middle && words.back().Right > middle
                && std::none_of(words.begin(), words.end(), [&](const PdfLexoraWord& word) {
                       return word.Left <= middle && middle <= word.Right;
                   });
        });
        gutters += parted >= 2 ? 1 : 0;
    }
    // Word spaces inside its cells lie in no gutter; a line of prose has more of them than gaps
    // that happen to fall into the stack's gutters.
    return gutters >= 1 && 2 * gutters >= qsizetype(row.size()) - 1;
}

bool PdfLexoraRulesAcrossGridBuilder::HoldsOnlyRuns(const PdfLexoraTextLineList& lines, double upper, double lower,
                                                    double left, double right)
{
    // The band's words by visual line: lines of text on one baseline (a header whose labels lie
    // far apart may come as a line per label) are one.
    std::vector<std::pair<double, std::vector<PdfLexoraWord>>> rows;
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (!line->HasPosition() || line->Words().empty() || line->CenterY() >= upper || line->CenterY() <= lower)
            continue;
        for (const PdfLexoraWord& word : line->Words()) {
            if (word.CenterX() < left - EndTolerance || word.CenterX() > right + EndTolerance)
                continue;
            auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
                return std::abs(r.first - word.CenterY()) <= 0.3 * std::max(1.0, word.Height());
            });
            if (row == rows.end())
                rows.push_back({word.CenterY(), {word}});
            else
                row->second.push_back(word);
        }
    }
    for (auto& [y, words] : rows) {
        std::stable_sort(words.begin(), words.end(),
                         [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
        // Parted by word spaces only, all alike and narrow: a header's labels or a row's cells
        // lie further apart.
        double smallest = 1e300;
        for (std::size_t i = 1; i < words.size(); ++i)
            smallest = std::min(smallest, words[i].Left - words[i - 1].Right);
        for (std::size_t i = 1; i < words.size(); ++i) {
            const double h = std::max(1.0, std::min(words[i].Height(), words[i - 1].Height()));
            const double gap = words[i].Left - words[i - 1].Right;
            if (gap > 0.45 * h || gap > std::max(2.0 * smallest, smallest + 1.0))
                return false;
        }
    }
    return !rows.empty();
}

std::vector<PdfLexoraTableGrid> PdfLexoraRulesAcrossGridBuilder::BuildGrids(
    const std::vector<PdfLexoraTableRuling>& rulings, const PdfLexoraTextLineList& lines,
    const std::vector<PdfLexoraTableGrid>& lattices) const
{
    const std::vector<PdfLexoraTableRuling> across = FindRulesAcross(rulings, lattices);
    std::vector<PdfLexoraTableRuling> candidates;
    for (const PdfLexoraTableRuling& rule : across)
        if (Length(rule) >= MinimumLength)
            candidates.push_back(rule);

    // The stacks, each top first: a rule joins the first stack over the same range.
    std::vector<std::vector<PdfLexoraTableRuling>> stacks;
    for (const PdfLexoraTableRuling& rule : candidates) {
        auto stack = std::find_if(stacks.begin(), stacks.end(), [&](const std::vector<PdfLexoraTableRuling>& s) {
            return SpanTheSameRange(s.front(), rule);
        });
        if (stack == stacks.end())
            stacks.push_back({rule});
        else
            stack->push_back(rule);
    }

    std::vector<PdfLexoraTableGrid> grids;
    for (const std::vector<PdfLexoraTableRuling>& stack : stacks) {
        std::vector<PdfLexoraTableRuling> piece{stack.front()};
        const auto holdsOnlyRuns = [&](const PdfLexoraTableRuling& above, const PdfLexoraTableRuling& below) {
            return HoldsOnlyRuns(lines, CenterY(above), CenterY(below), std::min(above.X1, below.X1),
                                 std::max(above.X2, below.X2));
        };
        const auto close = [&] {
            // A table's header band parts its columns, and so does its body: an end band whose
            // lines are all one run (a heading, a caption or a note between a page's rule and
            // the table) lies outside it.
            while (piece.size() >= 2 && holdsOnlyRuns(piece[0], piece[1]))
                piece.erase(piece.begin());
            while (piece.size() >= 2 && holdsOnlyRuns(piece[piece.size() - 2], piece.back()))
                piece.pop_back();
            if (piece.size() >= 2)
                grids.push_back(MakeGrid(piece, across, lines));
            piece.clear();
        };
        for (std::size_t i = 1; i < stack.size(); ++i) {
            const PdfLexoraTableRuling& above = stack[i - 1];
            const PdfLexoraTableRuling& rule = stack[i];
            const double left = std::min(above.X1, rule.X1);
            const double right = std::max(above.X2, rule.X2);
            // A row of tight cells reads as one run of words, but its gaps line up with the
            // gutters of the stack's other rows.
            if (IsForeignBand(lines, CenterY(above), CenterY(rule), left, right)
                && !HoldsAlignedRow(lines, CenterY(above), CenterY(rule), left, right, CenterY(stack.front()),
                                    CenterY(stack.back())))
                close();
            piece.push_back(rule);
        }
        close();
    }
    std::erase_if(grids, [](const PdfLexoraTableGrid& grid) { return grid.RowCount() < 1 || grid.ColumnCount() < 2; });
    std::stable_sort(grids.begin(), grids.end(),
                     [](const PdfLexoraTableGrid& a, const PdfLexoraTableGrid& b) { return a.Top() > b.Top(); });
    return grids;
}

} // namespace qzo
