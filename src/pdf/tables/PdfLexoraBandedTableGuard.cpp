/*
 * Finds the stacks of shaded bands once from the rulings, then tests each text candidate against
 * the ruled tables. A candidate is dropped once a single ruled table both overlaps it and has more
 * than half its lines over one stack. The kept candidates stay in their order.
 */
#include "pdf/tables/PdfLexoraBandedTableGuard.h"

#include "pdf/tables/PdfLexoraTableDetector.h"
#include "pdf/tables/grid/PdfLexoraShadedBandGridBuilder.h"

#include <algorithm>

namespace qzo {
namespace {

// Most of the table's lines lie over one stack of shaded bands (two bands at least), between the
// stack's top and bottom.
bool LiesOnBands(const PdfLexoraTable& table, const PdfLexoraTextLineList& lines,
                 const std::vector<std::vector<PdfLexoraShadedBandGridBuilder::Band>>& stacks)
{
    // The table's line range is cut to the lines that exist; an empty range lies on no bands.
    const int first = std::max(0, table.StartLineIndex());
    const int last = std::min(int(lines.size()) - 1, table.EndLineIndex());
    if (last < first)
        return false;
    return std::any_of(stacks.begin(), stacks.end(), [&](const std::vector<PdfLexoraShadedBandGridBuilder::Band>& stack) {
        if (stack.size() < 2)
            return false;
        int inside = 0;
        for (int i = first; i <= last; ++i) {
            const PdfLexoraTextLine& line = *lines[std::size_t(i)];
            // The first band gives the top and both sides, the last the bottom. A line's centre
            // must lie strictly between top and bottom, but sideways an overlap is enough.
            inside += line.HasPosition() && line.CenterY() < stack.front().Top && line.CenterY() > stack.back().Bottom
                      && line.Left() < stack.front().Right && line.RightEdge() > stack.front().Left;
        }
        // Lines without a position count against the majority: of 6 lines, 4 inside pass (8 > 6)
        // and 3 fail.
        return 2 * inside > last - first + 1;
    });
}

} // namespace

PdfLexoraTableList PdfLexoraBandedTableGuard::DropTextTablesOverBands(const PdfLexoraTableList& ruled,
                                                                   const PdfLexoraTableList& text,
                                                                   const PdfLexoraTextLineList& lines,
                                                                   const std::vector<PdfLexoraTableRuling>& rulings)
{
    const std::vector<std::vector<PdfLexoraShadedBandGridBuilder::Band>> stacks =
        PdfLexoraShadedBandGridBuilder::FindBandStacks(rulings);
    PdfLexoraTableList kept;
    for (const PdfLexoraTablePtr& candidate : text) {
        // A null candidate counts as over no bands, so it is kept.
        const bool overBands = candidate && std::any_of(ruled.begin(), ruled.end(), [&](const PdfLexoraTablePtr& table) {
            return table && PdfLexoraTableDetector::Overlaps(*table, *candidate) && LiesOnBands(*table, lines, stacks);
        });
        if (!overBands)
            kept.push_back(candidate);
    }
    return kept;
}

} // namespace qzo
