/*
 * Puts a second header row on top of a table when the text line just before it reads as a name
 * over some of its columns. Attach first turns away tables of an unfit shape, then tests the label
 * line's wording, type and gap, measures where each header cell's words lie, and picks the columns
 * whose middle is nearest the label's. The old header row is then split in two and the table
 * rebuilt one line longer. When a test fails, the caller gets back the same table pointer it
 * passed in.
 */
#include "pdf/tables/PdfLexoraGroupLabelAttacher.h"

#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/PdfLexoraTableRowWords.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace qzo {
namespace {

constexpr std::size_t MostLabelWords = 3;
constexpr std::size_t MostGroupColumns = 3;
// The label stands at most a row's padding above the header: its gap is below the line height.
constexpr double MostGapToHeight = 1.0;
// A share of the header's height, used twice: for how far the two heights may differ and for how
// far the label may dip into the header line.
constexpr double MostHeightDifference = 0.15;

// Starts inside out, so the first word sets both edges through min and max. A cell without words
// stays that way and Known() is false.
struct Extent
{
    double Left = std::numeric_limits<double>::infinity();
    double Right = -std::numeric_limits<double>::infinity();
    bool Known() const { return Left <= Right; }
};

bool IsPlaced(const PdfLexoraTextLinePtr& line)
{
    return line && line->HasPosition() && !line->Words().empty();
}

// The extent of each header cell's words when the line reads back as the row's cells in order;
// nothing when it does not.
std::optional<std::vector<Extent>> HeaderExtents(const PdfLexoraTextLine& line, const PdfLexoraTableRow& row)
{
    const std::vector<std::vector<PdfLexoraWord>> cells = PdfLexoraTableRowWords::SplitLineByCells(line, row);
    if (cells.empty())
        return std::nullopt;
    std::vector<Extent> extents(cells.size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
        for (const PdfLexoraWord& word : cells[c]) {
            extents[c].Left = std::min(extents[c].Left, word.Left);
            extents[c].Right = std::max(extents[c].Right, word.Right);
        }
    }
    return extents;
}

// Lengths scale with the header's height. For a header 10 high, the label may be 8.5 to 11.5 high
// and its bottom may lie from 1.5 below the header's top to 10 above it. Y grows upwards here, so
// a label clear of the header has a positive gap.
bool IsGroupLabel(const PdfLexoraTextLine& label, const PdfLexoraTextLine& header)
{
    if (label.Words().size() > MostLabelWords || PdfLexoraTextStructureAnalyzer::HasSentencePunctuation(label.Text())
        || std::any_of(label.Text().cbegin(), label.Text().cend(), [](QChar c) { return c.isDigit(); }))
        return false;
    // The floor of 1 keeps the tolerances above zero when the header line has no height.
    const double height = std::max(1.0, header.Height());
    if (std::abs(label.Height() - header.Height()) > MostHeightDifference * height
        || PdfLexoraTextLineMetrics::IsAllBold(label) != PdfLexoraTextLineMetrics::IsAllBold(header))
        return false;
    const double gap = label.Bottom() - header.Top();
    return gap >= -MostHeightDifference * height && gap <= MostGapToHeight * height;
}

} // namespace

PdfLexoraTablePtr PdfLexoraGroupLabelAttacher::Attach(const PdfLexoraTextLineList& lines, const PdfLexoraTablePtr& table)
{
    if (!table || table->IsFramed() || table->StartLineIndex() < 1
        || std::size_t(table->StartLineIndex()) >= lines.size() || table->Rows().size() < 3)
        return table;
    const std::vector<PdfLexoraTableRow>& rows = table->Rows();
    if (!rows[0].IsHeader() || rows[1].IsHeader())
        return table;
    const std::size_t columns = rows[0].Cells().size();
    if (columns < 3)
        return table;
    // Rows of one width let a column index mean the same column in the header and in the body
    // below it.
    for (const PdfLexoraTableRow& row : rows)
        if (row.Cells().size() != columns)
            return table;
    // The header cells are given new spans below, which could not be laid over spans already
    // there.
    for (const PdfLexoraTableCell& cell : rows[0].Cells())
        if (cell.IsCovered() || cell.ColumnSpan() > 1 || cell.RowSpan() > 1)
            return table;
    const std::size_t start = std::size_t(table->StartLineIndex());
    const PdfLexoraTextLinePtr& header = lines[start];
    const PdfLexoraTextLinePtr& label = lines[start - 1];
    if (!IsPlaced(header) || !IsPlaced(label) || !IsGroupLabel(*label, *header))
        return table;
    const auto extents = HeaderExtents(*header, rows[0]);
    if (!extents)
        return table;
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    for (const PdfLexoraWord& word : label->Words()) {
        left = std::min(left, word.Left);
        right = std::max(right, word.Right);
    }
    const double centre = (left + right) / 2.0;
    // The columns the label heads: the first column never, a row label's column.
    std::optional<std::pair<std::size_t, std::size_t>> best;
    double least = std::numeric_limits<double>::infinity();
    // Tries each run of two or three neighbouring columns after the first. With five columns the
    // pairs (c, d) are (1,2), (1,3), (2,3), (2,4) and (3,4).
    for (std::size_t c = 1; c + 1 < columns; ++c) {
        for (std::size_t d = c + 1; d < columns && d < c + MostGroupColumns; ++d) {
            const Extent& from = (*extents)[c];
            const Extent& to = (*extents)[d];
            const double slack = header->Height();
            // The label may jut out past the run's header words by up to one header height on
            // either side. Both end columns need words, as their edges give the run its middle.
            if (!from.Known() || !to.Known() || left < from.Left - slack || right > to.Right + slack)
                continue;
            const double offCentre = std::abs(centre - (from.Left + to.Right) / 2.0);
            // With header words at 100-140, 160-200 and 220-260, a label centred on 150 is 0 off
            // the first two columns and 30 off all three, so the two win. On a tie the run tried
            // first stays.
            if (offCentre < least) {
                least = offCentre;
                best = std::make_pair(c, d);
            }
        }
    }
    if (!best)
        return table;
    const auto [first, last] = *best;
    std::vector<PdfLexoraTableCell> top;
    std::vector<PdfLexoraTableCell> below;
    for (std::size_t c = 0; c < columns; ++c) {
        const PdfLexoraTableCell& cell = rows[0].Cells()[c];
        if (c == first) {
            top.emplace_back(label->Text().simplified(), qint32(last - first + 1), 1, false);
        } else if (c > first && c <= last) {
            // Columns under the label's span still get a cell, marked covered, so that the row
            // keeps its full count of cells.
            top.emplace_back(QString(), 1, 1, true);
        } else if (!cell.Text().trimmed().isEmpty()) {
            // A header outside the group moves to the top row and spans both rows, with a covered
            // cell beneath it. The continue skips the push below, which would add its text a
            // second time and make the lower row one cell too long.
            top.emplace_back(cell.Text(), 1, 2, false);
            below.emplace_back(QString(), 1, 1, true);
            continue;
        } else {
            top.emplace_back(QString(), 1, 1, false);
        }
        below.push_back(cell);
    }
    std::vector<PdfLexoraTableRow> attached;
    attached.reserve(rows.size() + 1);
    attached.emplace_back(std::move(top), true);
    attached.emplace_back(std::move(below), true);
    // Copies the body from row 1 on, since the two new rows stand in for row 0.
    attached.insert(attached.end(), rows.begin() + 1, rows.end());
    // The label's line now belongs to the table, so the range starts one line earlier while its
    // end stays.
    return PdfLexoraTable::Create(std::move(attached), table->StartLineIndex() - 1, table->EndLineIndex(),
                                  table->IsFramed());
}

} // namespace qzo
