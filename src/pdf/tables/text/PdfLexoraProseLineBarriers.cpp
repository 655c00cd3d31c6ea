/*
 * Splits a page's lines into the runs where a table may be looked for, cutting at prose, captions,
 * headings and paragraph tails. FindRuns drives the work: it takes the columns from
 * FindColumnStarts, measures each column's edges, then walks its lines and puts them to the line
 * tests. The tests keep no state between calls; what depends on the lines above, such as the last
 * row of cells, lives in locals of FindRuns, so the order of the lines matters. Vertical positions
 * grow up the page: a lower line has the smaller Top.
 */
#include "pdf/tables/text/PdfLexoraProseLineBarriers.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/text/PdfLexoraTextTableSupport.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qzo {
namespace {

constexpr std::size_t MinimumWords = 6;
constexpr std::size_t SentenceWords = 8;
constexpr double WideShare = 0.55;          // of the text's width
constexpr double GapToHeight = 1.0;         // the widest gap against the line's height
constexpr double GapToMedianGap = 2.5;      // the widest gap against the usual one
constexpr double MinimumProseShare = 0.5;
constexpr double MaximumValueShare = 0.25;
constexpr std::size_t HeadingWords = 12;
constexpr double HeadingToMedianHeight = 1.35;
constexpr double TailLeftTolerance = 1.0;   // points
constexpr double TailHeightShare = 0.1;     // of the prose line's height
constexpr double TailGapToHeight = 0.25;
constexpr double CellLeftTolerance = 1.5;   // points
constexpr double CellGapToHeight = 0.5;     // a gap before a column's word, twice a word space
constexpr std::size_t JustifiedWords = 3;
constexpr double EvenGapTolerance = 0.6;    // points between a justified line's widest and narrowest gap
constexpr double EvenGapToHeight = 0.04;
constexpr double EdgeToHeight = 0.5;        // a justified line's ends against its column's edges

// The widest gap between neighbouring words, the words taken left to right; 0 for one word.
double WidestGap(std::vector<PdfLexoraWord> words)
{
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    // Starting from 0 keeps overlapping words, whose gap is negative, from giving a negative
    // result.
    double widest = 0;
    for (std::size_t i = 1; i < words.size(); ++i)
        widest = std::max(widest, words[i].Left - words[i - 1].Right);
    return widest;
}

} // namespace

bool PdfLexoraProseLineBarriers::IsCaptionLine(const PdfLexoraTextLine& line)
{
    // A caption word counts only with a number or roman numeral and a separator after it, so
    // "Table 3: Sales" matches while "Table of contents" does not. Source and note lines need the
    // colon instead.
    static const QRegularExpression caption(
        QStringLiteral("^\\s*(?:(?:table|tab\\.|figure|fig\\.|chart|exhibit|graph)\\s+[0-9ivx]+[a-z]?(?:[.:\\-\\x{2013}]|\\s)"
                       "|(?:sources?|notes?)\\s*:)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    if (!line.HasPosition() || line.Words().size() < 2 || !caption.match(line.Text()).hasMatch())
        return false;
    // A line without a height is judged as 10 points high; with 0 as the limit, an ordinary word
    // space would already be too wide.
    const double height = line.Height() > 0 ? line.Height() : 10.0;
    return WidestGap(line.Words()) <= GapToHeight * height;
}

bool PdfLexoraProseLineBarriers::IsBarrier(const PdfLexoraTextLine& line, double contentWidth)
{
    return IsCaptionLine(line) || IsProseLine(line, contentWidth);
}

double PdfLexoraProseLineBarriers::ContentWidth(const PdfLexoraTextLineList& lines)
{
    // The extremes start inverted, so a page without a usable line ends with right below left and
    // yields 0, a width IsProseLine turns down.
    double left = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    for (const PdfLexoraTextLinePtr& line : lines) {
        if (!line || !line->HasPosition() || line->Words().empty())
            continue;
        left = std::min(left, line->Left());
        right = std::max(right, line->RightEdge());
    }
    return right > left ? right - left : 0.0;
}

bool PdfLexoraProseLineBarriers::IsProseLine(const PdfLexoraTextLine& line, double contentWidth)
{
    // The word minimum also guarantees at least five gaps, so the median and the last element
    // below exist. Without a content width, the width test at the end would pass for every line.
    if (!line.HasPosition() || line.Words().size() < MinimumWords || contentWidth <= 0)
        return false;
    std::vector<PdfLexoraWord> words = line.Words();
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    std::vector<double> gaps;
    gaps.reserve(words.size());
    for (std::size_t i = 1; i < words.size(); ++i)
        gaps.push_back(std::max(0.0, words[i].Left - words[i - 1].Right));
    std::vector<double> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    // With an even number of gaps this is the upper of the two middle ones.
    const double median = sorted[sorted.size() / 2];
    const double widest = sorted.back();
    const double height = line.Height() > 0 ? line.Height() : 10.0;
    // Both limits hold at once. At height 10 and a median gap of 3, the widest gap may be 7.5; at
    // a median of 1, the floor of 0.2 heights lifts the usual gap to 2 and the limit to 5, so
    // tightly set text is not split by one normal space.
    if (widest > GapToHeight * height || widest > GapToMedianGap * std::max(median, 0.2 * height))
        return false;
    const texttable::TokenShares shares =
        texttable::MeasureTokens(PdfLexoraTextStructureAnalyzer::Tokenize(line.Text()));
    if (shares.Prose < MinimumProseShare || shares.Value > MaximumValueShare)
        return false;
    const double width = words.back().Right - words.front().Left;
    return width >= WideShare * contentWidth
        || (words.size() >= SentenceWords && PdfLexoraTextStructureAnalyzer::HasSentencePunctuation(line.Text()));
}

bool PdfLexoraProseLineBarriers::IsJustifiedProseLine(const PdfLexoraTextLine& line, double columnLeft,
                                                      double columnRight)
{
    // Written as a negated comparison so that a column without any measured line, whose edges are
    // still inverted, is turned down too.
    if (!line.HasPosition() || line.Words().size() < JustifiedWords || !(columnRight > columnLeft))
        return false;
    std::vector<PdfLexoraWord> words = line.Words();
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    const double height = line.Height() > 0 ? line.Height() : 10.0;
    // At height 10 each end of the line may lie up to 5 points from its column edge, inwards or
    // outwards.
    const double edge = EdgeToHeight * height;
    if (std::abs(words.front().Left - columnLeft) > edge || std::abs(words.back().Right - columnRight) > edge)
        return false;
    double narrowest = std::numeric_limits<double>::max();
    double widest = 0.0;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const double gap = words[i].Left - words[i - 1].Right;
        narrowest = std::min(narrowest, gap);
        widest = std::max(widest, gap);
    }
    // Only the spread of the gaps counts, not their size: gaps of 14.0 and 14.4 at height 10 pass
    // here though IsProseLine finds them too wide. The fixed 0.6 points rule up to height 15; at
    // height 20 the limit is 0.8. Touching or overlapping words rule the line out, since gaps are
    // not clamped to 0 here.
    if (narrowest <= 0 || widest - narrowest > std::max(EvenGapTolerance, EvenGapToHeight * height))
        return false;
    const texttable::TokenShares shares =
        texttable::MeasureTokens(PdfLexoraTextStructureAnalyzer::Tokenize(line.Text()));
    return shares.Prose >= MinimumProseShare && shares.Value <= MaximumValueShare;
}

std::vector<int> PdfLexoraProseLineBarriers::FindColumnStarts(const PdfLexoraTextLineList& lines)
{
    std::vector<double> heights;
    for (const PdfLexoraTextLinePtr& line : lines)
        if (line && line->HasPosition())
            heights.push_back(line->Height());
    const double medianHeight = PdfLexoraTableStatistics::Median(heights, 10.0);
    // Index 0 is there even for an empty list, so FindRuns has a first column to close with its
    // end index.
    std::vector<int> starts{0};
    const PdfLexoraTextLine* previous = nullptr;
    for (int i = 0; i < int(lines.size()); ++i) {
        const PdfLexoraTextLinePtr& line = lines[std::size_t(i)];
        if (!line || !line->HasPosition())
            continue;
        // The jump up must exceed a median line height, so that words set slightly higher on the
        // same row start no column. At a median of 10 and a previous Top of 100, a Top of 108
        // stays in the column and one of 700 opens the next.
        if (previous && line->Top() > previous->Top() + medianHeight)
            starts.push_back(i);
        previous = line.get();
    }
    return starts;
}

bool PdfLexoraProseLineBarriers::IsSetOnBelow(const PdfLexoraTextLine& previous, const PdfLexoraTextLine& line)
{
    if (!previous.HasPosition() || !line.HasPosition())
        return false;
    const double height = previous.Height() > 0 ? previous.Height() : 10.0;
    return line.Top() <= previous.Top() && previous.Bottom() - line.Top() <= TailGapToHeight * height
        && std::abs(line.Height() - previous.Height()) <= TailHeightShare * height;
}

bool PdfLexoraProseLineBarriers::StartsAtColumnOf(const PdfLexoraTextLine& row, const PdfLexoraTextLine& line)
{
    if (!row.HasPosition() || !line.HasPosition() || row.Words().size() < 2 || line.Words().empty())
        return false;
    std::vector<PdfLexoraWord> words = row.Words();
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    const double height = row.Height() > 0 ? row.Height() : 10.0;
    // The search begins at the second word, so a line at the row's own left edge does not match
    // through the first column; such a line may be a paragraph starting under the row.
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].Left - words[i - 1].Right > CellGapToHeight * height
            && std::abs(words[i].Left - line.Left()) <= CellLeftTolerance)
            return true;
    }
    return false;
}

bool PdfLexoraProseLineBarriers::IsParagraphTail(const PdfLexoraTextLine& previous, const PdfLexoraTextLine& line)
{
    if (!previous.HasPosition() || !line.HasPosition() || line.Words().empty() || previous.Words().empty())
        return false;
    const double height = previous.Height() > 0 ? previous.Height() : 10.0;
    // Only the geometry is tested here. That the line above is prose, or itself a tail, is for the
    // caller to know, as FindRuns does through afterProse.
    return std::abs(line.Left() - previous.Left()) <= TailLeftTolerance
        && std::abs(line.Height() - previous.Height()) <= TailHeightShare * height
        && previous.Bottom() - line.Top() <= TailGapToHeight * height && line.Top() <= previous.Top()
        && WidestGap(line.Words()) <= GapToHeight * height;
}

std::vector<std::pair<int, int>> PdfLexoraProseLineBarriers::FindRuns(const PdfLexoraTextLineList& lines)
{
    std::vector<double> heights;
    for (const PdfLexoraTextLinePtr& line : lines)
        if (line && line->HasPosition())
            heights.push_back(line->Height());
    const double medianHeight = PdfLexoraTableStatistics::Median(heights, 10.0);
    // A heading set well above the text's size is no row of the table under it.
    const auto isHeading = [&](const PdfLexoraTextLine& line) {
        // With a median height of 10, a line of up to twelve words counts as a heading from height
        // 13.5.
        return line.HasPosition() && !line.Words().empty() && line.Words().size() <= HeadingWords
            && line.Height() >= HeadingToMedianHeight * medianHeight;
    };
    // Lines put in column order go back up the page where the next column starts: a table runs
    // down one column and never on into the next, and a column's prose is judged by its width.
    std::vector<int> starts = FindColumnStarts(lines);
    // The closing index lets each column be read as the range from one start to the next, the last
    // one included.
    starts.push_back(int(lines.size()));
    std::vector<std::pair<int, int>> runs;
    for (std::size_t column = 0; column + 1 < starts.size(); ++column) {
        const int from = starts[column];
        const int to = starts[column + 1];
        double columnLeft = std::numeric_limits<double>::max();
        double columnRight = std::numeric_limits<double>::lowest();
        for (int i = from; i < to; ++i) {
            const PdfLexoraTextLinePtr& line = lines[std::size_t(i)];
            if (!line || !line->HasPosition() || line->Words().empty())
                continue;
            columnLeft = std::min(columnLeft, line->Left());
            columnRight = std::max(columnRight, line->RightEdge());
        }
        const double contentWidth = columnRight > columnLeft ? columnRight - columnLeft : 0.0;
        int start = from;
        bool afterProse = false; // the line above is prose or a paragraph's tail
        // The last line above set as a row of cells (words apart by a column gap), while every
        // line since stood a cell's leading below the one before it.
        const PdfLexoraTextLine* row = nullptr;
        // The loop goes one step past the column, with a null line, so that the run still open at
        // its end is closed by the same code as the others.
        for (int i = from; i <= to; ++i) {
            const PdfLexoraTextLinePtr& line = i < to ? lines[std::size_t(i)] : nullptr;
            const PdfLexoraTextLine* above = i > from ? lines[std::size_t(i - 1)].get() : nullptr;
            // One line that does not follow on directly breaks the chain for good, until another
            // row of cells is met. The first line of a column has no line above, so no row is
            // carried over from the column before.
            if (line && !(above && row && IsSetOnBelow(*above, *line)))
                row = nullptr;
            // A wrapped cell's further line, however much it reads as a sentence, goes on under
            // the row above it, from the left edge of one of that row's columns.
            const bool cellLine = line && row && StartsAtColumnOf(*row, *line);
            const bool prose = line && !cellLine
                && (IsBarrier(*line, contentWidth) || IsJustifiedProseLine(*line, columnLeft, columnRight));
            // Prose ends the row and a line with a wide gap becomes the new one. A line set as one
            // run leaves the row in place, so a third or fourth line of the same cell is still
            // matched against it.
            if (prose)
                row = nullptr;
            else if (line && line->HasPosition() && line->Words().size() >= 2
                     && WidestGap(line->Words()) > GapToHeight * (line->Height() > 0 ? line->Height() : 10.0))
                row = line.get();
            // afterProse is true only when the line before, in this column, exists and was prose
            // or a tail, which makes the dereference valid. Tails chain: each accepted one lets
            // the next line be tested.
            const bool tail = line && !prose && afterProse && IsParagraphTail(*lines[std::size_t(i - 1)], *line);
            afterProse = prose || tail;
            // A null entry inside the column does not cut the run; it is carried along in the
            // index range.
            if (i < to && !(line && (prose || tail || isHeading(*line))))
                continue;
            if (i - start >= 2)
                runs.emplace_back(start, i);
            start = i + 1;
        }
    }
    return runs;
}

} // namespace qzo
