#include "pdf/tables/PdfLexoraHeaderLineFit.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace qzo {
namespace {

constexpr std::size_t LongestSpanningRun = 2; // words a header over several columns may hold
constexpr double RunGapToHeight = 1.0;
constexpr double SmallestColumnGap = 2.0;     // points between body words that part two columns
constexpr std::size_t ColumnRuns = 3;         // runs of a line that set words in columns
constexpr double OutdentTolerance = 1.0;      // points a header may stand left of the body
constexpr double EdgeTolerance = 1.0;         // points a label's edge may stand off its column's edge
constexpr double WideSpaceToRunGap = 0.5;     // a space half a run gap wide is wider than any word space

using Interval = std::pair<double, double>;

// The x ranges between the body's words that none of them covers, from its leftmost word to its
// rightmost.
std::vector<Interval> ColumnGaps(const PdfLexoraTextLineList& bodyLines)
{
    std::vector<Interval> covered;
    for (const PdfLexoraTextLinePtr& line : bodyLines) {
        if (!line || !line->HasPosition())
            continue;
        for (const PdfLexoraWord& word : line->Words())
            if (word.Right > word.Left)
                covered.emplace_back(word.Left, word.Right);
    }
    std::sort(covered.begin(), covered.end());
    std::vector<Interval> gaps;
    double reach = covered.empty() ? 0.0 : covered.front().second;
    for (const Interval& interval : covered) {
        if (interval.first - reach >= SmallestColumnGap)
            gaps.emplace_back(reach, interval.first);
        reach = std::max(reach, interval.second);
    }
    return gaps;
}

std::vector<PdfLexoraWord> LeftToRight(const PdfLexoraTextLine& line)
{
    std::vector<PdfLexoraWord> words = line.Words();
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    return words;
}

double RunGap(const PdfLexoraTextLine& line)
{
    return RunGapToHeight * (line.Height() > 0 ? line.Height() : 10.0);
}

} // namespace

bool PdfLexoraHeaderLineFit::ReadsAsSentence(const PdfLexoraTextLine& line)
{
    if (!PdfLexoraTextStructureAnalyzer::HasSentencePunctuation(line.Text()))
        return false;
    if (!line.HasPosition() || line.Words().size() < ColumnRuns)
        return true;
    const std::vector<PdfLexoraWord> words = LeftToRight(line);
    const double runGap = RunGap(line);
    std::size_t runs = 1;
    for (std::size_t i = 1; i < words.size(); ++i)
        if (words[i].Left - words[i - 1].Right > runGap)
            ++runs;
    return runs < ColumnRuns;
}

bool PdfLexoraHeaderLineFit::LinesUpWithColumns(const PdfLexoraTextLine& line, const PdfLexoraTextLineList& bodyLines)
{
    if (!line.HasPosition() || line.Words().empty())
        return true;
    const std::vector<Interval> gaps = ColumnGaps(bodyLines);
    if (gaps.empty())
        return true;
    double bodyLeft = gaps.front().first;
    double bodyRight = gaps.back().second;
    for (const PdfLexoraTextLinePtr& body : bodyLines) {
        if (!body || !body->HasPosition())
            continue;
        for (const PdfLexoraWord& word : body->Words()) {
            bodyLeft = std::min(bodyLeft, word.Left);
            bodyRight = std::max(bodyRight, word.Right);
        }
    }
    const std::vector<PdfLexoraWord> words = LeftToRight(line);
    const double runGap = RunGap(line);
    // Two column labels may be set closer than a run gap: the space between them is wider than a
    // word space, lies in a gap of the body, and one of them keeps to its column's edge there.
    const auto partsColumns = [&](const PdfLexoraWord& left, const PdfLexoraWord& right) {
        if (right.Left - left.Right < WideSpaceToRunGap * runGap)
            return false;
        return std::any_of(gaps.begin(), gaps.end(), [&](const Interval& gap) {
            return left.Right <= gap.second && right.Left >= gap.first
                   && (std::abs(right.Left - gap.second) <= EdgeTolerance
                       || std::abs(left.Right - gap.first) <= EdgeTolerance);
        });
    };
    std::size_t first = 0;
    for (std::size_t i = 1; i <= words.size(); ++i) {
        if (i < words.size() && words[i].Left - words[i - 1].Right <= runGap
            && !partsColumns(words[i - 1], words[i]))
            continue;
        const double left = words[first].Left;
        const double right = words[i - 1].Right;
        const bool crosses = std::any_of(gaps.begin(), gaps.end(), [&](const Interval& gap) {
            return left < gap.first && right > gap.second;
        });
        // A run that starts out to the left of every column and stops short of the next one, in the
        // gap before it or past the last, is set to the text's margin, not over the columns.
        const bool outdented = left < bodyLeft - OutdentTolerance
                               && (right > bodyRight || std::any_of(gaps.begin(), gaps.end(), [&](const Interval& gap) {
                                       return right > gap.first && right < gap.second;
                                   }));
        if ((crosses || outdented) && i - first > LongestSpanningRun)
            return false;
        first = i;
    }
    return true;
}

} // namespace qzo
