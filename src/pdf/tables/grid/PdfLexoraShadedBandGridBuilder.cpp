#include "pdf/tables/grid/PdfLexoraShadedBandGridBuilder.h"

#include "pdf/tables/grid/PdfLexoraRulesAcrossGridBuilder.h"
#include "pdf/tables/grid/PdfLexoraTableGridBuilder.h"

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

using Band = PdfLexoraShadedBandGridBuilder::Band;

constexpr double ClusterTolerance = 2.0;

double Median(std::vector<double> values, double fallback)
{
    if (values.empty())
        return fallback;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The words of one line over a table's x range, by their left edge, and the line's words beyond.
struct LineWords
{
    std::vector<PdfLexoraWord> Inside;
    std::vector<PdfLexoraWord> Outside;
    double Top = 0.0;
    double Bottom = 0.0;
    double Height = 0.0;
};

LineWords WordsOver(const PdfLexoraTextLine& line, double left, double right)
{
    LineWords result;
    result.Height = std::max(1.0, line.Height());
    const double reach = std::max(PdfLexoraShadedBandGridBuilder::EdgeTolerance, 0.5 * result.Height);
    for (const PdfLexoraWord& word : line.Words()) {
        if (left - reach <= word.CenterX() && word.CenterX() <= right + reach)
            result.Inside.push_back(word);
        else
            result.Outside.push_back(word);
    }
    std::stable_sort(result.Inside.begin(), result.Inside.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    if (!result.Inside.empty()) {
        result.Top = result.Inside.front().Top;
        result.Bottom = result.Inside.front().Bottom;
        for (const PdfLexoraWord& word : result.Inside) {
            result.Top = std::max(result.Top, word.Top);
            result.Bottom = std::min(result.Bottom, word.Bottom);
        }
    }
    return result;
}

// The runs of words of a line: words parted by no more than a word space, as the gutter between
// two cells is wider than the line's own spaces (1.6 times their median and 2 points more) or
// than 0.8 of the line's height.
std::vector<std::pair<double, double>> Runs(const std::vector<PdfLexoraWord>& words, double height)
{
    std::vector<double> gaps;
    for (std::size_t i = 1; i < words.size(); ++i)
        gaps.push_back(words[i].Left - words[i - 1].Right);
    const double median = Median(gaps, 0.0);
    std::vector<std::pair<double, double>> runs;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const double gap = i == 0 ? 0.0 : gaps[i - 1];
        if (i == 0 || gap > 0.8 * height || (gap > 1.6 * median && gap > median + 2.0))
            runs.emplace_back(words[i].Left, words[i].Right);
        else
            runs.back().second = std::max(runs.back().second, words[i].Right);
    }
    return runs;
}

// A line outside the bands that the table does not take in: it runs on past the table's edges
// with no gutter, or one run of its words starts at the table's text edge and reaches over a
// gutter of the columns, as a caption, a note or a line of prose does; a label spanning columns
// of a header is set over them, away from that edge.
bool IsForeignLine(const LineWords& line, double textLeft, const std::vector<double>& boundaries)
{
    const double h = line.Height;
    for (const PdfLexoraWord& word : line.Outside) {
        if ((word.Left >= line.Inside.back().Right && word.Left - line.Inside.back().Right <= h)
            || (word.Right <= line.Inside.front().Left && line.Inside.front().Left - word.Right <= h))
            return true;
    }
    for (const std::pair<double, double>& run : Runs(line.Inside, h)) {
        if (run.first > textLeft + 1.5 * h)
            continue;
        if (std::any_of(boundaries.begin(), boundaries.end(),
                        [&](double x) { return run.first < x - 1.0 && run.second > x + 1.0; }))
            return true;
    }
    return false;
}

// Where a label over several columns sits above their own labels, as a row of its own: the
// height it parts them at, and the x range of the columns it heads.
struct GroupLabelEdge
{
    double Y = 0.0;
    double Left = 0.0;
    double Right = 0.0;
};

// The labels of a header that head several columns from a row of their own. Such a label is a
// run of words with a gap under it wider than a wrapped label's leading (and than half the room a
// row's lines leave to its edges), over columns whose own labels all lie under that gap, and it
// is centred over them; a label reaching down over both rows holds its column out of the group.
std::vector<GroupLabelEdge> FindGroupLabelEdges(const std::vector<const LineWords*>& header,
                                                const std::vector<double>& xs, double rowPads, double height)
{
    const double rowGap = std::max(0.25 * height, 0.5 * rowPads);
    const std::size_t columns = xs.size() - 1;
    const auto columnOf = [&](double x) {
        std::size_t c = 0;
        while (c + 1 < columns && x > xs[c + 1])
            ++c;
        return c;
    };
    std::vector<GroupLabelEdge> edges;
    for (const LineWords* line : header) {
        for (const std::pair<double, double>& run : Runs(line->Inside, line->Height)) {
            // Each column's highest word outside the run, and its highest word under the gap.
            std::vector<bool> blocked(columns, false);
            std::vector<double> below(columns, -1e9);
            std::vector<bool> own(columns, false);
            for (const LineWords* other : header) {
                for (const PdfLexoraWord& word : other->Inside) {
                    const std::size_t c = columnOf(word.CenterX());
                    if (other == line && word.Left >= run.first - 0.5 && word.Right <= run.second + 0.5) {
                        own[c] = true;
                        continue;
                    }
                    if (line->Bottom - word.Top > rowGap)
                        below[c] = std::max(below[c], word.Top);
                    else
                        blocked[c] = true;
                }
            }
            const auto first = std::find(own.begin(), own.end(), true) - own.begin();
            const auto last = columns - 1 - (std::find(own.rbegin(), own.rend(), true) - own.rbegin());
            const double centre = (run.first + run.second) / 2.0;
            const auto heads = [&](std::size_t c) { return !blocked[c] && below[c] > -1e9; };
            std::size_t bestFrom = 0;
            std::size_t bestTo = 0;
            for (std::size_t size = 2; size <= columns && bestTo == 0; ++size) {
                double bestMiss = 0.0;
                for (std::size_t from = 0; from + size <= columns; ++from) {
                    const std::size_t to = from + size - 1;
                    if (std::ptrdiff_t(from) > first || std::ptrdiff_t(to) < std::ptrdiff_t(last))
                        continue;
                    bool all = true;
                    for (std::size_t c = from; c <= to; ++c)
                        all = all && heads(c);
                    const double miss = std::abs(centre - (xs[from] + xs[to + 1]) / 2.0);
                    if (all && miss <= 0.15 * (xs[to + 1] - xs[from]) && (bestTo == 0 || miss < bestMiss)) {
                        bestFrom = from;
                        bestTo = to;
                        bestMiss = miss;
                    }
                }
            }
            if (bestTo == 0)
                continue;
            double under = -1e9;
            for (std::size_t c = bestFrom; c <= bestTo; ++c)
                under = std::max(under, below[c]);
            edges.push_back(GroupLabelEdge{(line->Bottom + under) / 2.0, xs[bestFrom], xs[bestTo + 1]});
        }
    }
    return edges;
}

bool Touches(const Band& upper, const Band& lower)
{
    return upper.Bottom - lower.Top <= PdfLexoraShadedBandGridBuilder::EdgeTolerance;
}

} // namespace

std::vector<std::vector<Band>> PdfLexoraShadedBandGridBuilder::FindBandStacks(
    const std::vector<PdfLexoraTableRuling>& rulings)
{
    std::vector<std::vector<Band>> stacks;
    for (std::size_t i = 0; i + 1 < rulings.size(); ++i) {
        const PdfLexoraTableRuling& top = rulings[i];
        const PdfLexoraTableRuling& bottom = rulings[i + 1];
        if (!top.IsBandEdge || !bottom.IsBandEdge || !(top.Y1 > bottom.Y1))
            continue;
        const Band band{std::min(top.X1, bottom.X1), std::max(top.X2, bottom.X2), top.Y1, bottom.Y1};
        ++i;
        const bool continues = !stacks.empty() && std::abs(stacks.back().back().Left - band.Left) <= EdgeTolerance
                               && std::abs(stacks.back().back().Right - band.Right) <= EdgeTolerance
                               && band.Top <= stacks.back().back().Bottom + EdgeTolerance;
        if (continues)
            stacks.back().push_back(band);
        else
            stacks.push_back({band});
    }
    return stacks;
}

std::vector<PdfLexoraTableGrid> PdfLexoraShadedBandGridBuilder::BuildGrids(
    const std::vector<PdfLexoraTableRuling>& rulings, const PdfLexoraTextLineList& lines) const
{
    std::vector<PdfLexoraTableGrid> grids;
    for (const std::vector<Band>& stack : FindBandStacks(rulings)) {
        if (stack.size() < 2)
            continue;
        double left = stack.front().Left;
        double right = stack.front().Right;
        for (const Band& band : stack) {
            left = std::min(left, band.Left);
            right = std::max(right, band.Right);
        }
        const double bandsTop = stack.front().Top;
        const double bandsBottom = stack.back().Bottom;

        // The page's lines over the table's x range, and how far the bands' lines keep from the
        // bands' top and bottom edges.
        std::vector<LineWords> over;
        std::vector<double> topPads;
        std::vector<double> bottomPads;
        std::vector<double> heights;
        double textLeft = right;
        for (const PdfLexoraTextLinePtr& line : lines) {
            if (!line || !line->HasPosition() || line->Words().empty())
                continue;
            LineWords words = WordsOver(*line, left, right);
            if (words.Inside.empty())
                continue;
            const double y = (words.Top + words.Bottom) / 2.0;
            for (const Band& band : stack) {
                if (band.Bottom < y && y < band.Top) {
                    topPads.push_back(band.Top - words.Top);
                    bottomPads.push_back(words.Bottom - band.Bottom);
                    heights.push_back(words.Height);
                }
            }
            if (bandsBottom < y && y < bandsTop)
                textLeft = std::min(textLeft, words.Inside.front().Left);
            over.push_back(std::move(words));
        }
        if (heights.empty())
            continue;
        const double h = Median(heights, 10.0);
        const double topPad = std::max(0.0, *std::min_element(topPads.begin(), topPads.end()));
        const double bottomPad = std::max(0.0, *std::min_element(bottomPads.begin(), bottomPads.end()));
        const double slack = std::max(2.0, 0.4 * h);

        // A first band that touches the next one is the table's shaded header.
        const bool shadedHeader = Touches(stack[0], stack[1]) && (stack.size() < 3 || !Touches(stack[1], stack[2]));
        const double bodyTop = shadedHeader ? stack.front().Bottom : bandsTop;
        const std::vector<double> bodyColumns =
            PdfLexoraRulesAcrossGridBuilder::FindColumnBoundaries(lines, left, right, bodyTop, bodyTop, bandsBottom, {});
        if (bodyColumns.empty())
            continue;

        // The header over the first band: the lines close above it, each close above the next,
        // up to a line that is no part of the table.
        std::vector<const LineWords*> above;
        std::vector<const LineWords*> below;
        for (const LineWords& line : over) {
            if (line.Bottom >= bandsTop - EdgeTolerance)
                above.push_back(&line);
            else if (line.Top <= bandsBottom + EdgeTolerance)
                below.push_back(&line);
        }
        std::stable_sort(above.begin(), above.end(), [](const LineWords* a, const LineWords* b) { return a->Bottom < b->Bottom; });
        std::stable_sort(below.begin(), below.end(), [](const LineWords* a, const LineWords* b) { return a->Top > b->Top; });
        // A shaded header is the first band itself.
        double top = bandsTop;
        std::size_t headerLines = 0;
        double edge = bandsTop;
        double lowestHeaderTop = bandsTop;
        std::vector<const LineWords*> headerRows;
        for (const LineWords* line : above) {
            if (shadedHeader)
                break;
            const double gap = line->Bottom - edge;
            const double allowed = headerLines == 0 ? bottomPad + slack : std::max(1.2 * h, 2.0 * bottomPad + slack);
            if (gap > allowed || headerLines >= MaximumHeaderLines || IsForeignLine(*line, textLeft, bodyColumns))
                break;
            // Over a header line, a lone run from the table's text edge is the last line of a
            // paragraph unless it lies as close as the lines of one wrapped label do.
            const std::vector<std::pair<double, double>> runs = Runs(line->Inside, line->Height);
            if (headerLines > 0 && runs.size() == 1 && runs.front().first <= textLeft + 1.5 * h && gap > 0.4 * h)
                break;
            if (headerLines == 0)
                lowestHeaderTop = line->Top;
            headerRows.push_back(line);
            ++headerLines;
            edge = std::max(edge, line->Top);
            top = std::max(top, line->Top + topPad);
        }
        // One more row under the last band, its lines as close to the band as a band's lines lie
        // to its top edge, each close under the last.
        double bottom = bandsBottom;
        edge = bandsBottom;
        bool lowerRow = false;
        for (const LineWords* line : below) {
            const double gap = edge - line->Top;
            const double allowed = lowerRow ? 0.6 * h : topPad + slack;
            if (gap > allowed || IsForeignLine(*line, textLeft, bodyColumns))
                break;
            lowerRow = true;
            edge = std::min(edge, line->Bottom);
            bottom = std::min(bottom, line->Bottom - bottomPad);
        }

        std::vector<double> ys{top, bottom};
        for (const Band& band : stack) {
            ys.push_back(band.Top);
            ys.push_back(band.Bottom);
        }
        std::vector<double> yBoundaries = PdfLexoraTableGridBuilder::ClusterCoordinates(std::move(ys), ClusterTolerance);
        std::sort(yBoundaries.begin(), yBoundaries.end(), std::greater<double>());
        const double headerBottom = headerLines > 0 ? bandsTop : (shadedHeader ? stack.front().Bottom : top);
        // The lines of a shaded header are the header's lines too. The header's lowest line labels
        // the columns; a label over several of them lies higher, in a shaded header as well as
        // over the bands.
        bool labelled = headerLines > 0;
        for (const LineWords& line : over) {
            const double y = (line.Top + line.Bottom) / 2.0;
            if (shadedHeader && stack.front().Bottom < y && y < stack.front().Top) {
                headerRows.push_back(&line);
                lowestHeaderTop = std::min(lowestHeaderTop, line.Top);
                labelled = true;
            }
        }
        const double labelsTop = labelled ? lowestHeaderTop + 0.3 * h : yBoundaries.front();
        const std::vector<double> inner = PdfLexoraRulesAcrossGridBuilder::FindColumnBoundaries(
            lines, left, right, labelsTop, headerBottom, yBoundaries.back(), {});
        if (inner.empty())
            continue;
        std::vector<double> xBoundaries{left};
        xBoundaries.insert(xBoundaries.end(), inner.begin(), inner.end());
        xBoundaries.push_back(right);
        std::vector<PdfLexoraTableRuling> horizontal;
        for (const double y : yBoundaries) {
            horizontal.push_back(PdfLexoraTableRuling::FromPoints(left, y, right, y));
            horizontal.back().IsBandEdge = true;
        }
        // A label heading several columns from a row of its own is parted from their labels by
        // an edge under those columns alone; the header's other labels reach down over both rows.
        const std::vector<GroupLabelEdge> groups = FindGroupLabelEdges(headerRows, xBoundaries, topPad + bottomPad, h);
        std::vector<double> groupYs;
        for (const GroupLabelEdge& group : groups) {
            horizontal.push_back(PdfLexoraTableRuling::FromPoints(group.Left, group.Y, group.Right, group.Y));
            horizontal.back().IsBandEdge = true;
            groupYs.push_back(group.Y);
        }
        groupYs = PdfLexoraTableGridBuilder::ClusterCoordinates(std::move(groupYs), ClusterTolerance);
        yBoundaries.insert(yBoundaries.end(), groupYs.begin(), groupYs.end());
        std::sort(yBoundaries.begin(), yBoundaries.end(), std::greater<double>());
        // With no header above the bands nor a shaded one, the first band is a record.
        grids.push_back(PdfLexoraTableGrid{std::move(xBoundaries), std::move(yBoundaries), std::move(horizontal), {},
                                           inner, {}, headerLines == 0 && !shadedHeader});
        if (!groupYs.empty())
            grids.back().HeaderRows = qint32(groupYs.size()) + 1;
    }
    return grids;
}

} // namespace qzo
