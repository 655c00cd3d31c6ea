#pragma once

#include "pdf/model/PdfLexoraTableGrid.h"
#include "pdf/model/PdfLexoraTableRuling.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <vector>

namespace qzo {

// Finds the tables drawn with rules across only (a rule over the table, one under its header,
// one under its last row, now and then one between rows) and no rule down: such rules never
// meet, so they form no lattice. Rules of the same length over the same x range, stacked one
// under the other, bound a table: each stack becomes a grid of the stack's x range and of the
// rules' y positions, without column boundaries (the hybrid refiner finds them in the words).
// Holds no state; every call builds new lists.
class PdfLexoraRulesAcrossGridBuilder
{
public:
    PdfLexoraRulesAcrossGridBuilder() = default;

    // The grids of the page's stacks of rules across, top first. Rules that belong to a network
    // with a rule down, or lie inside one of `lattices`, take no part. A stack is cut at a band
    // between two of its rules that holds running prose or a caption (every line one run of words,
    // one of them from the rules' left end over 60 % of their length) or a line that runs on past
    // the rules' ends without a gutter; every piece of two rules or more becomes a grid, shorter
    // rules between them (under group headers) adding their rows. A piece loses its end bands
    // while they hold only lines of one run (HoldsOnlyRuns: a heading, a caption or a note between
    // a page's rule and the table). Pieces whose words show no gutter (one column) give no grid.
    std::vector<PdfLexoraTableGrid> BuildGrids(const std::vector<PdfLexoraTableRuling>& rulings,
                                               const PdfLexoraTextLineList& lines,
                                               const std::vector<PdfLexoraTableGrid>& lattices) const;

    // The rules across that may bound a table: merged horizontal rulings of networks without a
    // vertical ruling, outside every lattice, at least MinimumLength long.
    static std::vector<PdfLexoraTableRuling> FindRulesAcross(const std::vector<PdfLexoraTableRuling>& rulings,
                                                             const std::vector<PdfLexoraTableGrid>& lattices);
    // Whether two rules run over the same x range: both ends within max(3, 2 % of the longer).
    static bool SpanTheSameRange(const PdfLexoraTableRuling& first, const PdfLexoraTableRuling& second);
    // Whether the band between two y positions (upper first) over [left, right] parts two tables
    // or a table from the page's prose rather than two rows of one table (see BuildGrids).
    static bool IsForeignBand(const PdfLexoraTextLineList& lines, double upper, double lower, double left,
                              double right);
    // The band between two y positions (upper first) holds one line at least half of whose gaps
    // between words (and one at least) lie in a gutter of two other lines between `top` and
    // `bottom` (no word of theirs over the gap's middle, words of theirs on both sides): a row of
    // tight cells that lines up with the rows of its stack, however close its words, not a line
    // of prose.
    static bool HoldsAlignedRow(const PdfLexoraTextLineList& lines, double upper, double lower, double left,
                                double right, double top, double bottom);

    // The column boundaries (ascending, without the edges) of the words between `top` and
    // `bottom` over [left, right]: the gutters that no word below `headerBottom` covers. A gutter
    // is wider than 0.8 of a word space (the lower quartile of the gaps narrower than 0.8 of a
    // line's height, at most 0.35 of the median line height: in a table of figures most such gaps
    // are gutters) and, in one line at least, the words on either side of it lie 1.5 word spaces
    // apart, or a header run starts at it and none runs across it, or one of `groupRules` ends in
    // it. The boundary lies in the middle of the gutter, or of
    // its part left of a header run that starts in it and right of one that ends in it; a run
    // over one of `groupRules` that spans the gutter heads both columns and moves nothing. A run
    // wholly inside the gutter and nearer its left end heads the column on its left when no header
    // run lies over that column and the column on the right has a run of its own. Where the labels
    // of the header's lowest line, one to a column, are each centred over its column's full width
    // from `left` to `right`, the boundaries are where those columns meet.
    static std::vector<double> FindColumnBoundaries(const PdfLexoraTextLineList& lines, double left, double right,
                                                    double top, double headerBottom, double bottom,
                                                    const std::vector<PdfLexoraTableRuling>& groupRules);

    // The band between two y positions (upper first) over [left, right] holds lines, each of them
    // one run of words parted by word spaces only: none wider than 0.45 of the words' height, nor
    // than twice the narrowest space of its line (and 1 point more).
    static bool HoldsOnlyRuns(const PdfLexoraTextLineList& lines, double upper, double lower, double left,
                              double right);

    static constexpr double MinimumLength = 48.0;
};

} // namespace qzo
