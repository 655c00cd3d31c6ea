/*
 * Cuts text lines that span side-by-side text flows into one line per flow, in two independent
 * ways. Segment takes its cuts from the flow analyzer and records which new lines each old line
 * became, so that the tables' ranges can be moved over at the end. OrderByFlows takes its cuts
 * from the gutter finder, is given no tables, and also reorders the pieces column by column. Both
 * measure gaps against the median height of the lines they are given and share one splitter,
 * SplitLine.
 */
#include "pdf/layout/PdfLexoraTextFlowSegmenter.h"

#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/extraction/PdfLexoraTextLineFactory.h"
#include "pdf/layout/PdfLexoraTableOwnedLines.h"
#include "pdf/model/PdfLexoraNumerics.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>

namespace qzo {

PdfLexoraTextFlowSegmenter::PdfLexoraTextFlowSegmenter()
    : PdfLexoraTextFlowSegmenter(std::make_shared<const PdfLexoraTextFlowAnalyzer>())
{
}

PdfLexoraTextFlowSegmenter::PdfLexoraTextFlowSegmenter(
    std::shared_ptr<const PdfLexoraTextFlowAnalyzer> flowAnalyzerInstance,
    std::shared_ptr<const PdfLexoraProseColumnGutterFinder> gutterFinderInstance)
    : m_flowAnalyzer(std::move(flowAnalyzerInstance))
    , m_gutterFinder(std::move(gutterFinderInstance))
{
    // The members are tested, not the parameters, which have been moved from by now.
    if (!m_flowAnalyzer)
        throw std::invalid_argument("flowAnalyzerInstance");
    if (!m_gutterFinder)
        throw std::invalid_argument("gutterFinderInstance");
}

PdfLexoraTextFlowSegmentationResult PdfLexoraTextFlowSegmenter::Segment(const PdfLexoraTextLineList& lines,
                                                                        const PdfLexoraTableList& tables,
                                                                        double pageWidth) const
{
    const std::vector<double> cuts = m_flowAnalyzer->FindFlowCuts(lines, pageWidth);
    if (cuts.empty())
        return {lines, tables};

    const std::vector<bool> owned = PdfLexoraTableOwnedLines::BuildTableOwnedLineIndexSet(tables, lines.size());
    const double h = PdfLexoraTextLineMetrics::GetMedianLineHeight(lines);

    PdfLexoraTextFlowSegmentationResult result;
    // Must end up with exactly one entry per old line, in order, because MapTable looks up the
    // tables' old indices in it.
    std::vector<LineIndexRange> ranges;
    ranges.reserve(lines.size());
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::size_t start = result.Lines.size();
        // Comes before the ownership test: owned lines are copied unsplit, so a framed table has
        // to be caught first for the text beside it to be parted from it.
        if (const PdfLexoraTablePtr framed = FramedTableAt(tables, index)) {
            const std::size_t end = std::min(lines.size() - 1, std::size_t(framed->EndLineIndex()));
            const std::size_t inside = SplitBesideFramedTable(*framed, lines, index, end, cuts, h, result.Lines);
            // Each old line of the table gets the whole first part as its range, so both ends of
            // the table map to it: with start 5 and 3 lines inside, all get 5..7. The minimum of 1
            // keeps the unsigned subtraction from wrapping when nothing is inside.
            for (std::size_t i = index; i <= end; ++i)
                ranges.push_back({start, start + std::max<std::size_t>(inside, 1) - 1});
            // The loop's own increment then moves on to the line after the table.
            index = end;
            continue;
        }
        if (owned[index]) {
            result.Lines.push_back(lines[index]);
        } else {
            const PdfLexoraTextLineList pieces = SplitLine(lines[index], cuts, h);
            result.Lines.insert(result.Lines.end(), pieces.begin(), pieces.end());
        }
        ranges.push_back({start, std::max(start, result.Lines.size() - 1)});
    }

    result.Tables.reserve(tables.size());
    // Runs only once all ranges are known, since a table's end lies further down than its start;
    // null entries stay in the list as null.
    for (const PdfLexoraTablePtr& table : tables)
        result.Tables.push_back(MapTable(table, ranges));
    return result;
}

PdfLexoraTextLineList PdfLexoraTextFlowSegmenter::OrderByFlows(const PdfLexoraTextLineList& lines) const
{
    const double h = PdfLexoraTextLineMetrics::GetMedianLineHeight(lines);
    // The gutters beside columns of prose: a table's own column gaps, however wide and however
    // wordy its cells, are no gutter to order its lines by.
    const std::vector<double> cuts = m_gutterFinder->FindGutters(lines);
    if (cuts.empty())
        return lines;
    // Slack for letters that reach slightly over a cut, at least 3 units; a median height of 12
    // gives 3.6.
    const double tolerance = std::max(3.0, 0.3 * h);

    PdfLexoraTextLineList ordered;
    ordered.reserve(lines.size());
    // The pieces of the current stretch between lines that run across a cut, by column.
    std::vector<PdfLexoraTextLineList> columns(cuts.size() + 1);
    const auto flush = [&] {
        for (PdfLexoraTextLineList& column : columns) {
            ordered.insert(ordered.end(), column.begin(), column.end());
            column.clear();
        }
    };
    // Columns set on one baseline grid join a table's rows to the lines of prose beside them as
    // well as columns whose lines interleave: either way each column's pieces keep together.
    for (const PdfLexoraTextLinePtr& line : lines) {
        for (const PdfLexoraTextLinePtr& piece : SplitLine(line, cuts, h)) {
            // A piece without a position belongs to no column, so the columns gathered so far are
            // written out first and it keeps its place in the reading order.
            if (!piece || !piece->HasPosition()) {
                flush();
                ordered.push_back(piece);
                continue;
            }
            const double left = piece->Left();
            const double right = piece->RightEdge();
            // Must reach past the cut by more than the tolerance on both sides: with a cut at 200
            // and tolerance 3.6, a heading from 50 to 450 is across, a line from 50 to 202 is not.
            const bool across = std::any_of(cuts.begin(), cuts.end(), [&](double cut) {
                return left < cut - tolerance && right > cut + tolerance;
            });
            if (across) {
                flush();
                ordered.push_back(piece);
                continue;
            }
            // The number of cuts at or left of the piece's start is its column: for cuts 200 and
            // 400, a start of 198 still counts as past the first (198 >= 196.4) and gives column
            // 1.
            const auto column = std::count_if(cuts.begin(), cuts.end(), [&](double cut) { return left >= cut - tolerance; });
            columns[static_cast<std::size_t>(column)].push_back(piece);
        }
    }
    // Writes out the last stretch, which no crossing line has closed.
    flush();
    return ordered;
}

PdfLexoraTablePtr PdfLexoraTextFlowSegmenter::FramedTableAt(const PdfLexoraTableList& tables, std::size_t index)
{
    // The first match wins. Ranges that end before they start are passed over, so the caller can
    // rely on at least one line to work through.
    for (const PdfLexoraTablePtr& table : tables)
        if (table && table->IsFramed() && table->StartLineIndex() == qint32(index)
            && table->EndLineIndex() >= table->StartLineIndex())
            return table;
    return nullptr;
}

std::size_t PdfLexoraTextFlowSegmenter::SplitBesideFramedTable(const PdfLexoraTable& table,
                                                             const PdfLexoraTextLineList& lines, std::size_t first,
                                                             std::size_t last, const std::vector<double>& cuts,
                                                             double medianLineHeight, PdfLexoraTextLineList& out)
{
    // Only the presence of a word matters later, not its count.
    QHash<QString, int> cellWords;
    for (const PdfLexoraTableRow& row : table.Rows())
        for (const PdfLexoraTableCell& cell : row.Cells())
            for (const QString& word : PdfLexoraTextStructureAnalyzer::Tokenize(cell.Text()))
                ++cellWords[word];
    // The flow (the stretch between two cuts) whose pieces hold the table's words best is the
    // table's; the pieces of the other flows stand beside it.
    const auto flowOf = [&](const PdfLexoraTextLine& piece) {
        return std::size_t(std::count_if(cuts.begin(), cuts.end(), [&](double x) { return x <= piece.Left(); }));
    };
    std::vector<std::pair<double, double>> heldByFlow(cuts.size() + 1, {0.0, 0.0});
    std::vector<PdfLexoraTextLineList> split;
    for (std::size_t i = first; i <= last; ++i) {
        split.push_back(SplitLine(lines[i], cuts, medianLineHeight));
        // A line left whole says nothing about which flow is the table's, so only split lines are
        // scored.
        if (split.back().size() < 2)
            continue;
        for (const PdfLexoraTextLinePtr& piece : split.back()) {
            const QStringList words = PdfLexoraTextStructureAnalyzer::Tokenize(piece->Text());
            auto& [held, total] = heldByFlow[flowOf(*piece)];
            held += double(std::count_if(words.begin(), words.end(),
                                         [&](const QString& word) { return cellWords.contains(word); }));
            total += double(words.size());
        }
    }
    std::size_t tableFlow = 0;
    // Shares are compared rather than counts, so a long column of prose cannot win by its length:
    // 6 of 8 words (0.75) beats 10 of 40 (0.25). A flow without words scores 0 instead of dividing
    // by zero.
    const auto ratio = [](const std::pair<double, double>& flow) { return flow.second > 0 ? flow.first / flow.second : 0.0; };
    // On a tie the leftmost flow stays chosen, also when no word matches at all.
    for (std::size_t flow = 1; flow < heldByFlow.size(); ++flow)
        if (ratio(heldByFlow[flow]) > ratio(heldByFlow[tableFlow]))
            tableFlow = flow;
    PdfLexoraTextLineList inside;
    PdfLexoraTextLineList beside;
    for (std::size_t i = first; i <= last; ++i) {
        const PdfLexoraTextLineList& pieces = split[i - first];
        if (pieces.size() < 2) {
            inside.push_back(lines[i]);
            continue;
        }
        for (const PdfLexoraTextLinePtr& piece : pieces)
            (flowOf(*piece) == tableFlow ? inside : beside).push_back(piece);
    }
    out.insert(out.end(), inside.begin(), inside.end());
    out.insert(out.end(), beside.begin(), beside.end());
    return inside.size();
}

PdfLexoraTextLineList PdfLexoraTextFlowSegmenter::SplitLine(const PdfLexoraTextLinePtr& line,
                                                            const std::vector<double>& cuts, double medianLineHeight)
{
    // The line itself comes back, null included, so callers get at least one entry for each line.
    if (!line || !line->HasPosition() || line->Words().size() < 2)
        return {line};

    std::vector<PdfLexoraWord> words;
    for (const PdfLexoraWord& word : line->Words()) {
        if (!PdfLexoraTextStructureAnalyzer::IsBlank(word.Text))
            words.push_back(word);
    }
    // Gaps are measured between neighbours, so words must run left to right; equal left edges fall
    // back to source order to keep the result fixed.
    std::stable_sort(words.begin(), words.end(), [](const PdfLexoraWord& a, const PdfLexoraWord& b) {
        const int byLeft = PdfLexoraNumerics::CompareDoubles(a.Left, b.Left);
        return byLeft != 0 ? byLeft < 0 : a.SourceIndex < b.SourceIndex;
    });
    if (words.size() < 2)
        return {line};

    const double tolerance = std::max(1.5, 0.3 * medianLineHeight);
    // With a median height of 12 the gap must be at least 10.8 and the tolerance is 3.6: words
    // ending at 190 and starting at 205 are parted by a cut at 192, but not by one at 300.
    const double minGap = std::max(9.0, MinGapFactor * medianLineHeight);
    std::vector<std::vector<PdfLexoraWord>> groups{{words.front()}};
    for (std::size_t i = 1; i < words.size(); ++i) {
        const PdfLexoraWord& previous = words[i - 1];
        const PdfLexoraWord& word = words[i];
        const bool atCut = word.Left - previous.Right >= minGap
                           && std::any_of(cuts.begin(), cuts.end(), [&](double x) {
                                  return previous.Right - tolerance < x && x < word.Left + tolerance;
                              });
        if (atCut)
            groups.emplace_back();
        groups.back().push_back(word);
    }
    // Without a split the original object is kept, blank words included; only rebuilt pieces lose
    // them.
    if (groups.size() == 1)
        return {line};

    PdfLexoraTextLineList pieces;
    pieces.reserve(groups.size());
    for (const std::vector<PdfLexoraWord>& group : groups)
        pieces.push_back(PdfLexoraTextLineFactory::Create(group));
    return pieces;
}

PdfLexoraTablePtr PdfLexoraTextFlowSegmenter::MapTable(const PdfLexoraTablePtr& table,
                                                       const std::vector<LineIndexRange>& ranges)
{
    if (!table || ranges.empty())
        return table;
    const auto last = static_cast<qint64>(ranges.size()) - 1;
    const qint64 first = std::clamp<qint64>(table->StartLineIndex(), 0, last);
    const qint64 end = std::min<qint64>(table->EndLineIndex(), last);
    // An end before the start shrinks the table to its first line.
    const qint64 covered = std::max(first, end);
    return PdfLexoraTable::Create(table->Rows(), static_cast<qint32>(ranges[static_cast<std::size_t>(first)].Start),
                                  static_cast<qint32>(ranges[static_cast<std::size_t>(covered)].End),
                                  table->IsFramed());
}

} // namespace qzo
