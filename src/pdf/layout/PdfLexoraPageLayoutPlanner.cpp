/*
 * Turns the content of one page into a list of elements in reading order. Lines not owned by a
 * table are sorted physically and gathered one by one into text blocks, each line joining the
 * block that scores best or starting a new one. Tables and images become elements of their own,
 * and the whole list goes to the column orderer, with the spatial orderer as fallback. The median
 * line height is computed once per page and scales the distance limits in both block building and
 * ordering.
 */
#include "pdf/layout/PdfLexoraPageLayoutPlanner.h"

#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/layout/PdfLexoraLayoutGeometry.h"
#include "pdf/layout/PdfLexoraTableOwnedLines.h"
#include "pdf/model/PdfLexoraNumerics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qzo {

// The lines of one text block in the order they were added, with the measures the append score
// reads.
struct PdfLexoraPageLayoutPlanner::TextBlockBuilder
{
    std::vector<IndexedTextLine> Lines;
    bool HasPosition = false;
    double Left = 0.0;
    double Right = 0.0;
    // Holds the smallest page index among the lines. Starting at the qint32 maximum lets the first
    // Add replace it and keeps the value within the later cast to qint32.
    std::size_t SourceIndex = std::numeric_limits<qint32>::max();

    // Needs at least one line; BuildTextElements adds one right after it creates a block.
    const PdfLexoraTextLine& LastLine() const { return *Lines.back().Line; }

    // The line must not be null. One without a position is kept and counts for SourceIndex, but
    // leaves the horizontal extent alone.
    void Add(const IndexedTextLine& indexed)
    {
        Lines.push_back(indexed);
        SourceIndex = std::min(SourceIndex, indexed.Index);
        const PdfLexoraTextLine& line = *indexed.Line;
        if (!line.HasPosition())
            return;
        const double right = line.RightEdge();
        Left = HasPosition ? std::min(Left, line.Left()) : line.Left();
        Right = HasPosition ? std::max(Right, right) : right;
        HasPosition = true;
    }
};

PdfLexoraPageLayoutPlanner::PdfLexoraPageLayoutPlanner()
    : PdfLexoraPageLayoutPlanner(std::make_shared<const PdfLexoraPageSpatialOrderer>(),
                                 std::make_shared<const PdfLexoraPageColumnOrderer>())
{
}

PdfLexoraPageLayoutPlanner::PdfLexoraPageLayoutPlanner(
    std::shared_ptr<const PdfLexoraPageSpatialOrderer> spatialOrdererInstance,
    std::shared_ptr<const PdfLexoraPageColumnOrderer> columnOrdererInstance)
    : m_spatialOrderer(std::move(spatialOrdererInstance))
    , m_columnOrderer(std::move(columnOrdererInstance))
{
    // The parameters have been moved from by now, so the members are tested. OrderElements relies
    // on this and uses both without a check.
    if (!m_spatialOrderer)
        throw std::invalid_argument("spatialOrdererInstance");
    if (!m_columnOrderer)
        throw std::invalid_argument("columnOrdererInstance");
}

PdfLexoraPageLayoutElementList PdfLexoraPageLayoutPlanner::Plan(const PdfLexoraPageContent& page) const
{
    const double h = PdfLexoraTextLineMetrics::GetMedianLineHeight(page.Lines);
    // Lines flagged here are left out of the text blocks; tables collect their lines separately
    // from their own index range.
    const std::vector<bool> owned =
        PdfLexoraTableOwnedLines::BuildTableOwnedLineIndexSet(page.Tables, page.Lines.size());

    PdfLexoraPageLayoutElementList elements = BuildTextElements(page.Lines, owned, h);
    const PdfLexoraPageLayoutElementList tables = BuildTableElements(page.Tables, page.Lines);
    elements.insert(elements.end(), tables.begin(), tables.end());
    for (const PdfLexoraImage& image : page.Images)
        elements.push_back(PdfLexoraPageLayoutElement::CreateImage(image));
    return OrderElements(elements, page.Width, h);
}

// Drops null elements and hides unpositioned ones from both orderers, because their zero bounds
// would be read as a real place at the page's lower left. They follow at the end by source index.
PdfLexoraPageLayoutElementList PdfLexoraPageLayoutPlanner::OrderElements(
    const PdfLexoraPageLayoutElementList& elements, double pageWidth, double medianLineHeight) const
{
    PdfLexoraPageLayoutElementList positioned;
    PdfLexoraPageLayoutElementList unpositioned;
    for (const PdfLexoraPageLayoutElementPtr& element : elements) {
        if (!element)
            continue;
        (element->HasPosition() ? positioned : unpositioned).push_back(element);
    }
    std::stable_sort(unpositioned.begin(), unpositioned.end(),
                     [](const auto& a, const auto& b) { return a->SourceIndex() < b->SourceIndex(); });

    PdfLexoraPageLayoutElementList ordered;
    // A declined column order leaves the list empty, and the spatial order then replaces it as a
    // whole.
    if (!m_columnOrderer->TryOrderByColumns(positioned, pageWidth, medianLineHeight, ordered))
        ordered = m_spatialOrderer->Order(positioned, medianLineHeight);
    ordered.insert(ordered.end(), unpositioned.begin(), unpositioned.end());
    return ordered;
}

// Uses the same 0.35 as the element comparer, so lines and elements are held to one notion of a
// shared band.
bool PdfLexoraPageLayoutPlanner::SharesLineBand(const PdfLexoraTextLine& a, const PdfLexoraTextLine& b)
{
    return PdfLexoraLayoutGeometry::SharesBand(a.Top(), a.Bottom(), a.Height(), b.Top(), b.Bottom(), b.Height(), 0.35);
}

int PdfLexoraPageLayoutPlanner::CompareLinePhysical(const PdfLexoraTextLine& a, const PdfLexoraTextLine& b)
{
    // Zero means that geometry cannot decide; IndexedTextLinePhysicalLess then goes by page index.
    if (!a.HasPosition() || !b.HasPosition())
        return 0;
    const bool sideBySide = SharesLineBand(a, b) && std::abs(a.Left() - b.Left()) > 2.0;
    if (sideBySide)
        return PdfLexoraNumerics::CompareDoubles(a.Left(), b.Left());
    return PdfLexoraLayoutGeometry::CompareTopDownLeftToRight(a.Top(), a.Left(), b.Top(), b.Left());
}

// A missing line sorts after a present one, and two missing lines are equal.
bool PdfLexoraPageLayoutPlanner::IndexedTextLinePhysicalLess(const IndexedTextLine& a, const IndexedTextLine& b)
{
    if (!a.Line || !b.Line)
        return a.Line && !b.Line;
    const int physical = CompareLinePhysical(*a.Line, *b.Line);
    return physical != 0 ? physical < 0 : a.Index < b.Index;
}

// Works greedily: a line is placed once, by its score against the last line and the extent of each
// open block, and is not moved to another block later.
PdfLexoraPageLayoutElementList PdfLexoraPageLayoutPlanner::BuildTextElements(const PdfLexoraTextLineList& lines,
                                                                             const std::vector<bool>& ownedLineIndexes,
                                                                             double medianLineHeight)
{
    std::vector<IndexedTextLine> candidates;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // An index beyond the end of the flags counts as not owned, so a short or empty vector is
        // accepted.
        const bool owned = index < ownedLineIndexes.size() && ownedLineIndexes[index];
        // Null lines are dropped here, which lets the later steps dereference Line without a test.
        if (!owned && lines[index] && !PdfLexoraTextStructureAnalyzer::IsBlank(lines[index]->Text()))
            candidates.push_back({lines[index], index});
    }
    // Sorting has to come before the blocks are built, since the score measures the gap down from
    // the line added last.
    std::stable_sort(candidates.begin(), candidates.end(), IndexedTextLinePhysicalLess);

    // Sized by all page lines rather than by candidates, because the lookup goes by page line
    // index.
    const SideBySideLines beside = FindSideBySideLines(candidates, lines.size());
    std::vector<TextBlockBuilder> blocks;
    for (const IndexedTextLine& candidate : candidates) {
        TextBlockBuilder* chosen = nullptr;
        double chosenScore = 0.0;
        for (TextBlockBuilder& block : blocks) {
            if (IsAcrossGutter(block.Lines.back(), candidate, beside))
                continue;
            const double score = CalculateBlockAppendScore(block, *candidate.Line, medianLineHeight);
            // Starting from 0 with a strict comparison, a score of 0 never joins a line to a
            // block, and equal scores keep the block that was started first.
            if (score > chosenScore) {
                chosen = &block;
                chosenScore = score;
            }
        }
        // Adding a block can reallocate the vector, so pointers into it do not outlive this
        // iteration; the new one comes from emplace_back itself.
        if (!chosen)
            chosen = &blocks.emplace_back();
        chosen->Add(candidate);
    }

    PdfLexoraPageLayoutElementList elements;
    elements.reserve(blocks.size());
    for (TextBlockBuilder& block : blocks) {
        std::stable_sort(block.Lines.begin(), block.Lines.end(), IndexedTextLinePhysicalLess);
        PdfLexoraTextLineList blockLines;
        blockLines.reserve(block.Lines.size());
        for (const IndexedTextLine& indexed : block.Lines)
            blockLines.push_back(indexed.Line);
        elements.push_back(PdfLexoraPageLayoutElement::Create(PdfLexoraPageLayoutElementKind::Text,
                                                              std::move(blockLines), nullptr, std::nullopt,
                                                              static_cast<qint32>(block.SourceIndex)));
    }
    return elements;
}

// Visits each pair of candidates once and records it under both page indexes, so IsAcrossGutter
// can look from either line. Unpositioned lines keep an empty entry.
PdfLexoraPageLayoutPlanner::SideBySideLines PdfLexoraPageLayoutPlanner::FindSideBySideLines(
    const std::vector<IndexedTextLine>& candidates, std::size_t lineCount)
{
    SideBySideLines beside(lineCount);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const PdfLexoraTextLine& a = *candidates[i].Line;
        if (!a.HasPosition())
            continue;
        for (std::size_t j = i + 1; j < candidates.size(); ++j) {
            const PdfLexoraTextLine& b = *candidates[j].Line;
            if (b.HasPosition() && SharesLineBand(a, b) && !OverlapsHorizontally(a, b)) {
                beside[candidates[i].Index].push_back(candidates[j].Line);
                beside[candidates[j].Index].push_back(candidates[i].Line);
            }
        }
    }
    return beside;
}

// An overlap of exactly 0 counts as standing apart.
bool PdfLexoraPageLayoutPlanner::OverlapsHorizontally(const PdfLexoraTextLine& a, const PdfLexoraTextLine& b)
{
    return PdfLexoraLayoutGeometry::CalculateHorizontalOverlap(a.Left(), a.RightEdge(), b.Left(), b.RightEdge()) > 0.0;
}

// Looks only at the block's last line, not at the whole block. Take a title from 72 to 540 above
// lines at 72 to 290 and 310 to 540: the title overlaps the line beside the left one, so the left
// line cannot continue the title's block.
bool PdfLexoraPageLayoutPlanner::IsAcrossGutter(const IndexedTextLine& last, const IndexedTextLine& line,
                                                const SideBySideLines& beside)
{
    const auto overlapsAny = [](const PdfLexoraTextLine& spanning, const PdfLexoraTextLineList& others) {
        return std::any_of(others.begin(), others.end(),
                           [&](const PdfLexoraTextLinePtr& other) { return OverlapsHorizontally(spanning, *other); });
    };
    const PdfLexoraTextLineList& besideLast = beside[last.Index];
    // The line stands beside the block's last line: another flow of the same row.
    if (std::find(besideLast.begin(), besideLast.end(), line.Line) != besideLast.end())
        return true;
    // One of the two spans the gutter next to the other (a title, caption or note across the
    // columns): it belongs to no single column.
    return overlapsAny(*line.Line, besideLast) || overlapsAny(*last.Line, beside[line.Index]);
}

PdfLexoraPageLayoutElementList PdfLexoraPageLayoutPlanner::BuildTableElements(const PdfLexoraTableList& tables,
                                                                              const PdfLexoraTextLineList& lines)
{
    PdfLexoraPageLayoutElementList elements;
    for (const PdfLexoraTablePtr& table : tables) {
        if (!table)
            continue;
        PdfLexoraTextLineList tableLines;
        // A negative end index would become huge when cast to an unsigned type. Such a table gets
        // no lines and hence no position, so it ends up among the unpositioned elements.
        if (table->EndLineIndex() >= 0) {
            const auto first = static_cast<std::size_t>(std::max(0, table->StartLineIndex()));
            const auto end = std::min(static_cast<std::size_t>(table->EndLineIndex()) + 1, lines.size());
            for (std::size_t index = first; index < end; ++index)
                tableLines.push_back(lines[index]);
        }
        // The start index is on the same scale as a text block's smallest line index, so ties
        // between the two kinds follow the page's line order.
        elements.push_back(PdfLexoraPageLayoutElement::Create(PdfLexoraPageLayoutElementKind::Table,
                                                              std::move(tableLines), table, std::nullopt,
                                                              table->StartLineIndex()));
    }
    return elements;
}

// Rejects by vertical gap first, then by horizontal fit, and scores what is left. An accepted
// positioned line gets at least 0.35 and at most 1.06.
double PdfLexoraPageLayoutPlanner::CalculateBlockAppendScore(const TextBlockBuilder& block,
                                                             const PdfLexoraTextLine& line, double medianLineHeight)
{
    const double h = medianLineHeight;
    // A positioned and an unpositioned line never share a block, so the last line of a positioned
    // block has a usable Bottom. Unpositioned lines score 0.25 with each other and gather in one
    // block.
    if (!block.HasPosition || !line.HasPosition())
        return !block.HasPosition && !line.HasPosition() ? 0.25 : 0.0;

    // A last bottom of 700 and a line top of 694 give a gap of 6; a line level with or above the
    // last one gives 0. The limit is 54 for h 10 and 84 for h 20.
    const double gap = std::max(0.0, block.LastLine().Bottom() - line.Top());
    if (gap > std::max(54.0, 4.2 * h))
        return 0.0;

    const double blockLeft = block.Left;
    const double blockRight = block.Right;
    const double lineLeft = line.Left();
    const double lineRight = line.RightEdge();
    const double ratio = PdfLexoraLayoutGeometry::CalculateHorizontalOverlap(blockLeft, blockRight, lineLeft, lineRight)
                         / std::min(std::max(1.0, lineRight - lineLeft), std::max(1.0, blockRight - blockLeft));
    // With h 10 and a block starting at 72, lefts from 42 to 102 are aligned and lefts from 42 to
    // 122 indented. An aligned line is thus also indented, and only a left outside the wider range
    // depends on the overlap.
    const double v = std::max(14.0, 3.0 * h);
    const bool aligned = std::abs(blockLeft - lineLeft) <= v;
    const bool indented = lineLeft >= blockLeft - v && lineLeft <= blockLeft + std::max(42.0, 5.0 * h);
    if (ratio < 0.12 && !aligned && !indented)
        return 0.0;
    // A line that starts well inside the block and lies mostly right of it opens the next column
    // under a block that reaches a little across the gutter (a title wider than its column);
    // joining it would make the block as wide as the page.
    const double overlap = PdfLexoraLayoutGeometry::CalculateHorizontalOverlap(blockLeft, blockRight, lineLeft, lineRight);
    // With h 10, a block from 72 to 350 and a line from 310 to 540 overlap by 40, a ratio of 0.17
    // that passes the test above. The line reaches 190 beyond the block, more than both 30 and 40,
    // so it is refused.
    if (!aligned && !indented && lineLeft > blockLeft && lineRight - blockRight > std::max(v, overlap))
        return 0.0;

    // With h 10, an aligned line with full overlap and a gap of 6 gets 0.35 + 0.3 + 0.25 + 0.16 =
    // 1.06; one indented by 40 with ratio 0.5 and a gap of 12 gets 0.5.
    double score = 0.35 + std::min(0.3, 0.3 * ratio);
    if (aligned)
        score += 0.25;
    if (gap <= std::max(8.0, 0.9 * h))
        score += 0.16;
    return score;
}

} // namespace qzo
