#include "pdf/tables/text/PdfLexoraRecordColumnGutters.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace qzo {

namespace {

constexpr std::size_t MostHeaderLines = 3;
constexpr std::size_t FewestBodyLines = 3;
constexpr int FewestColumnsAlone = 4; // columns that need no further sign of records
constexpr double GutterToHeight = 0.6; // a channel between columns, against the line's height
constexpr double SizeStep = 0.1;       // a header set in another size differs by a tenth
constexpr double RaggedFill = 0.7;     // short cells fill less of their column than lines of prose

struct Span
{
    double Left = 0.0;
    double Right = 0.0;
};

bool HasWords(const PdfLexoraTextLinePtr& line)
{
    return line && line->HasPosition()
        && std::any_of(line->Words().begin(), line->Words().end(),
                       [](const PdfLexoraWord& word) { return !PdfLexoraTextStructureAnalyzer::IsBlank(word.Text); });
}

bool AllBold(const PdfLexoraTextLine& line)
{
    return std::all_of(line.Words().begin(), line.Words().end(), [](const PdfLexoraWord& word) {
        return word.IsBold || PdfLexoraTextStructureAnalyzer::IsBlank(word.Text);
    });
}

double MeanWordSize(const PdfLexoraTextLine& line)
{
    double sum = 0.0;
    int count = 0;
    for (const PdfLexoraWord& word : line.Words()) {
        if (word.PointSize > 0.0) {
            sum += word.PointSize;
            ++count;
        }
    }
    return count == 0 ? line.FontSize() : sum / double(count);
}

// A header line stands apart from the body by weight (all its words bold over a body that is
// mostly regular) or by size (all its words larger, or all smaller, than the body's).
bool IsSetApart(const PdfLexoraTextLine& line, double bodySize, bool bodyRegular)
{
    if (bodyRegular && AllBold(line))
        return true;
    if (!(bodySize > 0.0))
        return false;
    int larger = 0;
    int smaller = 0;
    int words = 0;
    for (const PdfLexoraWord& word : line.Words()) {
        if (PdfLexoraTextStructureAnalyzer::IsBlank(word.Text))
            continue;
        ++words;
        larger += word.PointSize >= (1.0 + SizeStep) * bodySize ? 1 : 0;
        smaller += word.PointSize > 0.0 && word.PointSize <= (1.0 - SizeStep) * bodySize ? 1 : 0;
    }
    return words > 0 && (larger == words || smaller == words);
}

// The channels that no word of the lines crosses, at least `width` wide, between the lines'
// words: each as its left and right edge, from left to right.
std::vector<Span> FindGutters(const PdfLexoraTextLineList& lines, double width)
{
    std::vector<Span> words;
    for (const PdfLexoraTextLinePtr& line : lines)
        for (const PdfLexoraWord& word : line->Words())
            if (!PdfLexoraTextStructureAnalyzer::IsBlank(word.Text))
                words.push_back({word.Left, word.Right});
    std::sort(words.begin(), words.end(), [](const Span& a, const Span& b) { return a.Left < b.Left; });
    std::vector<Span> gutters;
    double reach = -std::numeric_limits<double>::infinity();
    for (const Span& word : words) {
        if (std::isfinite(reach) && word.Left - reach >= width)
            gutters.push_back({reach, word.Left});
        reach = std::max(reach, word.Right);
    }
    return gutters;
}

int ColumnOf(double x, const std::vector<Span>& gutters)
{
    int column = 0;
    for (const Span& gutter : gutters)
        column += x >= gutter.Right ? 1 : 0;
    return column;
}

} // namespace

PdfLexoraTableColumnList PdfLexoraRecordColumnGutters::FindColumns(const PdfLexoraTextLineList& region)
{
    PdfLexoraTextLineList lines;
    std::copy_if(region.begin(), region.end(), std::back_inserter(lines), HasWords);
    if (lines.size() < FewestBodyLines + 1)
        return {};

    // The body's weight and size, measured below the most lines a header can take.
    const PdfLexoraTextLineList lower(lines.begin() + std::ptrdiff_t(MostHeaderLines), lines.end());
    std::vector<double> sizes;
    std::size_t regular = 0;
    for (const PdfLexoraTextLinePtr& line : lower) {
        sizes.push_back(MeanWordSize(*line));
        regular += AllBold(*line) ? 0 : 1;
    }
    const double bodySize = PdfLexoraTableStatistics::Median(sizes, 0.0);
    const bool bodyRegular = 10 * regular >= 8 * lower.size();

    std::size_t header = 0;
    while (header < MostHeaderLines && header < lines.size() && IsSetApart(*lines[header], bodySize, bodyRegular))
        ++header;
    if (header == 0)
        return {};
    const PdfLexoraTextLineList body(lines.begin() + std::ptrdiff_t(header), lines.end());
    if (body.size() < FewestBodyLines)
        return {};

    const double height = PdfLexoraTextLineMetrics::GetMedianLineHeight(body);
    const std::vector<Span> gutters = FindGutters(body, GutterToHeight * height);
    const int columns = int(gutters.size()) + 1;
    if (columns < 2)
        return {};

    // Every column holds words on several lines, and the header labels most of them.
    std::vector<int> linesPerColumn(std::size_t(columns), 0);
    std::vector<std::vector<double>> fills(static_cast<std::size_t>(columns));
    std::size_t gapped = 0;
    for (const PdfLexoraTextLinePtr& line : body) {
        std::vector<double> reachLeft(std::size_t(columns), std::numeric_limits<double>::infinity());
        std::vector<double> reachRight(std::size_t(columns), -std::numeric_limits<double>::infinity());
        for (const PdfLexoraWord& word : line->Words()) {
            if (PdfLexoraTextStructureAnalyzer::IsBlank(word.Text))
                continue;
            const auto column = std::size_t(ColumnOf(word.Left, gutters));
            reachLeft[column] = std::min(reachLeft[column], word.Left);
            reachRight[column] = std::max(reachRight[column], word.Right);
        }
        for (int column = 0; column < columns; ++column) {
            if (!(reachLeft[std::size_t(column)] <= reachRight[std::size_t(column)]))
                continue;
            ++linesPerColumn[std::size_t(column)];
            fills[std::size_t(column)].push_back(reachRight[std::size_t(column)] - reachLeft[std::size_t(column)]);
        }
        const int filled = int(std::count_if(reachLeft.begin(), reachLeft.end(),
                                             [](double x) { return std::isfinite(x); }));
        gapped += filled < columns ? 1 : 0;
    }
    if (std::any_of(linesPerColumn.begin(), linesPerColumn.end(), [](int count) { return count < 2; }))
        return {};
    // Each column reaches from the middle of the channel on its left to the middle of the one on
    // its right; the outer columns reach a point past the lines' outer edges.
    PdfLexoraTableColumnList bounds;
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    for (const PdfLexoraTextLinePtr& line : lines)
        for (const PdfLexoraWord& word : line->Words()) {
            left = std::min(left, word.Left - 1.0);
            right = std::max(right, word.Right + 1.0);
        }
    for (const Span& gutter : gutters) {
        const double middle = (gutter.Left + gutter.Right) / 2.0;
        bounds.push_back({left, middle});
        left = middle;
    }
    bounds.push_back({left, right});
    std::vector<bool> labelled(std::size_t(columns), false);
    for (std::size_t i = 0; i < header; ++i)
        for (const PdfLexoraWord& word : lines[i]->Words())
            for (std::size_t column = 0; column < bounds.size(); ++column)
                if (word.CenterX() >= bounds[column].Left && word.CenterX() < bounds[column].Right)
                    labelled[column] = true;
    // A header may leave one of three or more columns without a label (a row-header column); of
    // two columns it labels both, where a heading over a list sits over its markers or its text.
    const int labels = int(std::count(labelled.begin(), labelled.end(), true));
    if (labels < (columns == 2 ? 2 : columns - 1))
        return {};
    if (columns >= FewestColumnsAlone)
        return bounds;

    // Three columns: records leave a column empty beside a wrapped cell, or hold short cells. Two
    // columns, which prose set in two columns also makes, need both.
    const bool gappedRecords = 4 * gapped >= body.size();
    const bool shortCells = std::any_of(fills.begin(), fills.end(), [](const std::vector<double>& widths) {
        const double widest = *std::max_element(widths.begin(), widths.end());
        return PdfLexoraTableStatistics::Median(widths, widest) <= RaggedFill * widest;
    });
    if (columns == 3 ? gappedRecords || shortCells : gappedRecords && shortCells)
        return bounds;
    return {};
}

int PdfLexoraRecordColumnGutters::CountRecordColumns(const PdfLexoraTextLineList& region)
{
    return int(FindColumns(region).size());
}

} // namespace qzo
