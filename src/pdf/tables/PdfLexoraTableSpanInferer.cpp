/*
 * Turns rows of plain cells into a grid with column and row spans. ApplySpans works on a copy of
 * the cells and passes it through steps that change it in place, in a fixed order because later
 * steps read the spans and widths left by earlier ones. A span is an anchor cell holding the
 * counts, with covered cells in the other places it takes, so a row's width does not change when
 * spans are set. Before a row is removed or a new group begins, spans reaching over it from above
 * are shortened. Header flags are set again by position at the end.
 */
#include "pdf/tables/PdfLexoraTableSpanInferer.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;

// Share of rows with text below which a column may get row spans: 7 filled rows of 10 qualify, 8
// do not.
constexpr double RowspanFillLimit = 0.72;
constexpr int MaxLabelTokens = 3;

PdfLexoraTableCell EmptyCell()
{
    return PdfLexoraTableCell(QString(), 1, 1, false);
}

PdfLexoraTableCell CoveredCell()
{
    return PdfLexoraTableCell(QString(), 1, 1, true);
}

// The result is an anchor even if the given cell was covered, and a span under 1 becomes 1.
PdfLexoraTableCell WithSpans(const PdfLexoraTableCell& cell, int columnSpan, int rowSpan)
{
    return PdfLexoraTableCell(cell.Text(), std::max(1, columnSpan), std::max(1, rowSpan), false);
}

bool HoldsDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return Analyzer::IsDecimalDigit(c); });
}

QString TrimTrailingWhiteSpace(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && Analyzer::IsWhiteSpace(text.at(end - 1)))
        --end;
    return text.left(end);
}

int Size(const std::vector<PdfLexoraTableCell>& cells)
{
    return int(cells.size());
}

} // namespace

std::vector<PdfLexoraTableRow> PdfLexoraTableSpanInferer::ApplySpans(const std::vector<PdfLexoraTableRow>& rows,
                                                                     PdfLexoraTableSpanInferenceMode mode) const
{
    if (rows.empty())
        return rows;

    // Only the unbroken run of header rows at the top counts. A header row after the first body
    // row is handled as body and loses its flag in the result.
    int headerCount = 0;
    while (headerCount < int(rows.size()) && rows[std::size_t(headerCount)].IsHeader())
        ++headerCount;

    Rows working;
    working.reserve(rows.size());
    for (const PdfLexoraTableRow& row : rows)
        working.push_back(row.Cells());

    int resultHeaderCount = headerCount;
    if (mode == PdfLexoraTableSpanInferenceMode::HeaderOnly) {
        RemoveStructurallyEmptyBodyRows(working, headerCount);
        const int headerRows = std::min(headerCount, int(working.size()));
        // Column spans come first: ApplyHeaderRowSpans needs a label's full width to know which
        // cells below it must be empty.
        ApplyHeaderColumnSpans(working, headerRows);
        ApplyHeaderRowSpans(working, headerRows);
        NormalizeRowsToTargetWidth(working, DetermineTargetColumnCount(working, headerRows));
        resultHeaderCount = headerRows;
    } else {
        // The width is fixed before rows are split or removed, so the later steps and the final
        // fitting agree on one value.
        const int target = DetermineTargetColumnCount(working, headerCount);
        // Splitting comes before the first-column steps because it makes rows with a blank first
        // cell, which those steps then put under a group label.
        NormalizeOverwideRows(working, headerCount, target);
        RelocateFirstColumnGroupLabels(working, headerCount);
        RemoveStructurallyEmptyBodyRows(working, headerCount);
        RepairFirstColumnGroupBoundaries(working, headerCount);
        ApplyHeaderColumnSpans(working, headerCount);
        // Needs the column spans just set, since it looks for a header whose span equals the
        // number of packed labels.
        AlignPackedSubheaderRows(working, headerCount);
        for (int column : FindRowspanCandidateColumns(working)) {
            // The first column's row spans come from the group label steps above. The other
            // columns get them within the header rows only, although the candidates are chosen by
            // their fill over the whole table.
            if (column != 0)
                ApplyRowSpansForColumn(working, column, std::min(headerCount, int(working.size())));
        }
        // Rows somewhat too wide, which NormalizeOverwideRows left whole, are folded to the width
        // here.
        NormalizeRowsToTargetWidth(working, target);
    }

    std::vector<PdfLexoraTableRow> result;
    result.reserve(working.size());
    for (std::size_t i = 0; i < working.size(); ++i)
        result.emplace_back(std::move(working[i]), int(i) < resultHeaderCount);
    return result;
}

// Looks at the text alone. Covered cells made in this class have no text and so count as empty,
// and code that must tell them from open empty cells asks IsCovered as well.
bool PdfLexoraTableSpanInferer::IsOccupied(const PdfLexoraTableCell& cell)
{
    return !Analyzer::IsBlank(cell.Text());
}

int PdfLexoraTableSpanInferer::CountOccupiedCells(const Cells& cells)
{
    return int(std::count_if(cells.begin(), cells.end(), IsOccupied));
}

bool PdfLexoraTableSpanInferer::HasEnoughBodyContent(const Cells& cells)
{
    // A third of the cells, but at least 2 and at most 4: 5 cells need 2, 9 need 3 and 15 need 4.
    return CountOccupiedCells(cells) >= std::clamp(Size(cells) / 3, 2, 4);
}

// One digit is enough to refuse a text, so "Group 2" is no label. Blank text is not ruled out
// here; the callers check for it.
bool PdfLexoraTableSpanInferer::IsShortLabelText(const QString& text)
{
    return !HoldsDigit(text) && Analyzer::Tokenize(text).size() <= MaxLabelTokens;
}

bool PdfLexoraTableSpanInferer::HasFirstColumnGroupLabel(const Cells& cells)
{
    return cells.size() >= 2 && !cells.front().IsCovered() && IsOccupied(cells.front())
           && IsShortLabelText(cells.front().Text());
}

bool PdfLexoraTableSpanInferer::IsFirstColumnOnlyLabelRow(const Cells& cells)
{
    return !cells.empty() && IsOccupied(cells.front()) && !cells.front().IsCovered()
           && CountOccupiedCells(cells) == 1 && IsShortLabelText(cells.front().Text());
}

// A covered first cell already belongs to a group, so such a row is not free to join another. Two
// filled cells are asked for so that a stray word does not pass as a data row.
bool PdfLexoraTableSpanInferer::IsBlankFirstColumnBodyRow(const Cells& cells)
{
    return cells.size() >= 2 && !IsOccupied(cells.front()) && !cells.front().IsCovered()
           && CountOccupiedCells(cells) >= 2;
}

int PdfLexoraTableSpanInferer::DetermineTargetColumnCount(const Rows& rows, int leadingRows)
{
    // At least one row is looked at, so without header rows the first body row decides when it has
    // more than one cell.
    const int leading = std::min(std::max(1, leadingRows), int(rows.size()));
    int widest = 0;
    for (int i = 0; i < leading; ++i) {
        if (Size(rows[std::size_t(i)]) > 1)
            widest = std::max(widest, Size(rows[std::size_t(i)]));
    }
    if (widest > 0)
        return widest;

    // Reached when the leading rows have no more than one cell each: the most frequent width is
    // taken. Two rows of 4 and two of 5 give 5. The result stays 0 when no row has two cells, and
    // callers then leave the widths alone.
    std::map<int, int> rowsByWidth;
    for (const Cells& cells : rows) {
        if (cells.size() > 1)
            ++rowsByWidth[Size(cells)];
    }
    int target = 0;
    int targetRows = 0;
    for (const auto& [width, count] : rowsByWidth) {
        // Ascending widths: on an equal number of rows the wider count wins.
        if (count >= targetRows) {
            target = width;
            targetRows = count;
        }
    }
    return target;
}

void PdfLexoraTableSpanInferer::NormalizeRowsToTargetWidth(Rows& rows, int target)
{
    if (target <= 0)
        return;
    for (Cells& cells : rows)
        FitRowToWidth(cells, target);
}

// Short rows are padded on the right and long ones folded: for a target of 3, the cells A, B, C,
// D, E become A, B, "C D E". The target must be positive, or no cell is left to take the overflow.
void PdfLexoraTableSpanInferer::FitRowToWidth(Cells& cells, int target)
{
    while (Size(cells) < target)
        cells.push_back(EmptyCell());
    if (Size(cells) <= target)
        return;
    QStringList overflow;
    for (auto it = cells.begin() + target; it != cells.end(); ++it) {
        if (!it->IsCovered() && IsOccupied(*it))
            overflow.append(Analyzer::TrimWhiteSpace(it->Text()));
    }
    cells.erase(cells.begin() + target, cells.end());
    const QString overflowText = overflow.join(QLatin1Char(' '));
    if (Analyzer::IsBlank(overflowText))
        return;
    // Searched after the cut, so the receiver lies within the target width; covered cells are
    // passed over because their text would not belong to a visible cell.
    const int receiver = FindLastMergeableCellIndex(cells);
    const PdfLexoraTableCell& cell = cells[std::size_t(receiver)];
    const QString text = Analyzer::IsBlank(cell.Text())
                             ? overflowText
                             : TrimTrailingWhiteSpace(cell.Text()) + QLatin1Char(' ') + overflowText;
    cells[std::size_t(receiver)] = PdfLexoraTableCell(text, cell.ColumnSpan(), cell.RowSpan(), cell.IsCovered());
}

int PdfLexoraTableSpanInferer::FindLastMergeableCellIndex(const Cells& cells)
{
    for (int i = Size(cells) - 1; i >= 0; --i) {
        if (!cells[std::size_t(i)].IsCovered())
            return i;
    }
    // With only covered cells the last one is used. An empty list gives 0, which is no valid
    // index, so callers must pass at least one cell.
    return std::max(0, Size(cells) - 1);
}

void PdfLexoraTableSpanInferer::NormalizeOverwideRows(Rows& rows, int start, int target)
{
    if (target < 2)
        return;
    // A row must be wide enough to hold most of a second record: a target of 4 splits from 7 cells
    // on, a target of 10 from 15. Narrower rows stay whole.
    const int splitWidth = target + std::max(3, target / 2);
    int i = start;
    while (i < int(rows.size())) {
        const Cells& row = rows[std::size_t(i)];
        if (Size(row) < splitWidth) {
            ++i;
            continue;
        }
        Cells head(row.begin(), row.begin() + target);
        const Cells tail(row.begin() + target, row.end());
        if (!HasEnoughBodyContent(tail)) {
            ++i;
            continue;
        }
        // The label goes with the tail into the upper row, and the rest of the head follows below
        // under a blank first cell. With a target of 4, the cells Lab, a, b, c, x, y, z become
        // Lab, x, y, z and then blank, a, b, c, which the group steps can bring under one label.
        if (HasFirstColumnGroupLabel(head)) {
            const PdfLexoraTableCell label = head.front();
            head.front() = EmptyCell();
            rows[std::size_t(i)] = PrependOrReplaceFirstCell(tail, label, target);
            PadOrTrimRow(head, target);
            if (HasEnoughBodyContent(head)) {
                rows.insert(rows.begin() + i + 1, head);
                i += 2;
            } else {
                i += 1;
            }
        } else if (HasEnoughBodyContent(head)) {
            PadOrTrimRow(head, target);
            rows[std::size_t(i)] = head;
            rows.insert(rows.begin() + i + 1, PrependOrReplaceFirstCell(tail, EmptyCell(), target));
            // Both halves now have the target width, so the scan passes over them.
            i += 2;
        } else {
            ++i;
        }
    }
}

PdfLexoraTableSpanInferer::Cells PdfLexoraTableSpanInferer::PrependOrReplaceFirstCell(const Cells& cells,
                                                                                      const PdfLexoraTableCell& first,
                                                                                      int target)
{
    // The cells that no longer fit give their text to the last cell that does, so a split row
    // loses no words.
    Cells result{first};
    result.insert(result.end(), cells.begin(), cells.end());
    FitRowToWidth(result, target);
    return result;
}

void PdfLexoraTableSpanInferer::PadOrTrimRow(Cells& cells, int target)
{
    while (Size(cells) > target)
        cells.pop_back();
    while (Size(cells) < target)
        cells.push_back(EmptyCell());
}

// Moves a label standing alone in its row into the first cell of its group's top row, removes the
// emptied row and spans the label over the group. If rows 5, 6 and 8 have a blank first cell and
// row 7 is the label, the label goes to row 5, row 7 is erased and the span is 3.
void PdfLexoraTableSpanInferer::RelocateFirstColumnGroupLabels(Rows& rows, int start)
{
    int i = start;
    while (i < int(rows.size())) {
        if (!IsFirstColumnOnlyLabelRow(rows[std::size_t(i)])) {
            ++i;
            continue;
        }
        const QString label = rows[std::size_t(i)].front().Text();
        int target = i;
        while (target - 1 >= start && IsBlankFirstColumnBodyRow(rows[std::size_t(target - 1)]))
            --target;
        int groupEnd = FindGroupEndRow(rows, i);
        // Without blank rows above, the label is taken as the heading of the rows below it. With
        // none on either side it stays where it is.
        if (target == i && i + 1 < int(rows.size()) && IsBlankFirstColumnBodyRow(rows[std::size_t(i + 1)])) {
            ShortenCoveringRowSpan(rows, i, 0);
            target = i + 1;
        }
        if (target == i) {
            ++i;
            continue;
        }

        // A span from an earlier label must end above the target, or two labels would claim the
        // same cell.
        ShortenCoveringRowSpan(rows, target, 0);
        rows[std::size_t(target)].front() = PdfLexoraTableCell(label, 1, 1, false);
        rows.erase(rows.begin() + i);
        // Erasing a row above the target moves the target up by one.
        if (i < target)
            --target;
        // The erased label row lay inside the group, so the group's end moves up too.
        groupEnd = std::min(groupEnd - 1, int(rows.size()) - 1);

        int lastCovered = target;
        for (int r = target + 1; r <= groupEnd; ++r) {
            Cells& cells = rows[std::size_t(r)];
            if (IsBlankFirstColumnBodyRow(cells)) {
                cells.front() = CoveredCell();
                lastCovered = r;
            }
        }
        rows[std::size_t(target)].front() = PdfLexoraTableCell(label, 1, lastCovered - target + 1, false);
        // The scan goes on from the target row, which now has a label and data and is not taken
        // for a lone label again. Each move erases a row, so the loop ends.
        i = std::max(start, target);
    }
}

int PdfLexoraTableSpanInferer::FindGroupEndRow(const Rows& rows, int row)
{
    int end = row;
    while (end + 1 < int(rows.size()) && IsBlankFirstColumnBodyRow(rows[std::size_t(end + 1)]))
        ++end;
    return end;
}

// Looks upwards for the nearest cell of the column that spans several rows and cuts it to end just
// above `row`: a span of 4 starting at row 2 becomes 2 for row 4. Only that cell changes; covered
// cells from `row` down are left to the caller.
void PdfLexoraTableSpanInferer::ShortenCoveringRowSpan(Rows& rows, int row, int column)
{
    if (row <= 0 || column < 0)
        return;
    for (int r = row - 1; r >= 0; --r) {
        Cells& cells = rows[std::size_t(r)];
        if (Size(cells) <= column)
            continue;
        const PdfLexoraTableCell& cell = cells[std::size_t(column)];
        if (cell.IsCovered() || cell.RowSpan() <= 1)
            continue;
        if (r + cell.RowSpan() > row)
            cells[std::size_t(column)] = WithSpans(cell, cell.ColumnSpan(), row - r);
        return;
    }
}

void PdfLexoraTableSpanInferer::RemoveStructurallyEmptyBodyRows(Rows& rows, int start)
{
    // Going from the bottom up, an erase does not shift the rows still to be checked.
    for (int r = int(rows.size()) - 1; r >= start && r >= 0; --r) {
        if (CountOccupiedCells(rows[std::size_t(r)]) > 0)
            continue;
        // Must run before the erase, while the row numbers still match the spans.
        ShortenRowSpansCoveringRemovedRow(rows, r);
        rows.erase(rows.begin() + r);
    }
}

void PdfLexoraTableSpanInferer::ShortenRowSpansCoveringRemovedRow(Rows& rows, int removedRow)
{
    for (int r = 0; r < removedRow; ++r) {
        for (PdfLexoraTableCell& cell : rows[std::size_t(r)]) {
            // A span of 3 at row 3 takes rows 3 to 5, so removing row 5 leaves a span of 2. Spans
            // that end above the removed row are untouched.
            if (!cell.IsCovered() && cell.RowSpan() > 1 && r + cell.RowSpan() > removedRow)
                cell = WithSpans(cell, cell.ColumnSpan(), cell.RowSpan() - 1);
        }
    }
}

// Makes each row with a short label in its first cell the start of a group that runs over the
// blank-first rows after it.
void PdfLexoraTableSpanInferer::RepairFirstColumnGroupBoundaries(Rows& rows, int start)
{
    for (int a = start; a < int(rows.size()); ++a) {
        if (!HasFirstColumnGroupLabel(rows[std::size_t(a)]))
            continue;
        ShortenCoveringRowSpan(rows, a, 0);
        int end = a;
        while (end + 1 < int(rows.size()) && IsBlankFirstColumnBodyRow(rows[std::size_t(end + 1)])
               && !HasFirstColumnGroupLabel(rows[std::size_t(end + 1)]))
            ++end;
        // Rows already covered do not count as blank, so a label placed by
        // RelocateFirstColumnGroupLabels keeps the span it got there.
        if (end <= a)
            continue;
        const PdfLexoraTableCell& label = rows[std::size_t(a)].front();
        rows[std::size_t(a)].front() = WithSpans(label, label.ColumnSpan(), end - a + 1);
        for (int r = a + 1; r <= end; ++r)
            rows[std::size_t(r)].front() = CoveredCell();
    }
}

// Spreads a header label over the empty cells to its right: "Sales", two empty cells, "Cost" and
// one empty cell give spans of 3 and 2. Empty cells before the first label stay as they are.
void PdfLexoraTableSpanInferer::ApplyHeaderColumnSpans(Rows& rows, int headerRows)
{
    const int count = std::min(headerRows, int(rows.size()));
    for (int r = 0; r < count; ++r) {
        Cells& cells = rows[std::size_t(r)];
        int j = 0;
        while (j < Size(cells)) {
            const PdfLexoraTableCell& cell = cells[std::size_t(j)];
            if (cell.IsCovered() || !IsOccupied(cell)) {
                ++j;
                continue;
            }
            // A label (words, no figure) of a lower header row stays under the label above it: it
            // never reaches under the next label of the row above.
            const Cells* above = r > 0 && !HoldsDigit(cell.Text()) ? &rows[std::size_t(r - 1)] : nullptr;
            int run = 0;
            while (j + run + 1 < Size(cells)) {
                const int k = j + run + 1;
                const PdfLexoraTableCell& next = cells[std::size_t(k)];
                if (next.IsCovered() || IsOccupied(next))
                    break;
                // The upper row has its spans by now, so text there marks the start of another
                // label. With upper labels in columns 0 and 2, a lower label in column 0 followed
                // by three empty cells spans only 2.
                if (above && k < Size(*above) && !(*above)[std::size_t(k)].IsCovered()
                    && IsOccupied((*above)[std::size_t(k)]))
                    break;
                ++run;
            }
            if (run == 0) {
                ++j;
                continue;
            }
            cells[std::size_t(j)] = WithSpans(cell, run + 1, cell.RowSpan());
            for (int k = 1; k <= run; ++k)
                cells[std::size_t(j + k)] = CoveredCell();
            j += run + 1;
        }
    }
}

// Lets a header label reach down over empty header rows: with three header rows, a label in the
// top one and nothing under it gets a row span of 3. It stops at the last header row and does not
// enter the body.
void PdfLexoraTableSpanInferer::ApplyHeaderRowSpans(Rows& rows, int headerRows)
{
    const int count = std::min(headerRows, int(rows.size()));
    if (count < 2)
        return;
    for (int i = 0; i <= count - 2; ++i) {
        for (int j = 0; j < Size(rows[std::size_t(i)]); ++j) {
            const PdfLexoraTableCell cell = rows[std::size_t(i)][std::size_t(j)];
            if (cell.IsCovered() || !IsOccupied(cell) || cell.RowSpan() != 1)
                continue;
            // A cell over several columns reaches down only where the row below is empty under
            // every one of them.
            const int width = cell.ColumnSpan();
            const auto emptyUnder = [&](const Cells& next) {
                if (Size(next) < j + width)
                    return false;
                for (int c = j; c < j + width; ++c)
                    if (next[std::size_t(c)].IsCovered() || IsOccupied(next[std::size_t(c)]))
                        return false;
                return true;
            };
            int below = 0;
            while (i + below + 1 < count && emptyUnder(rows[std::size_t(i + below + 1)]))
                ++below;
            if (below == 0)
                continue;
            rows[std::size_t(i)][std::size_t(j)] = WithSpans(cell, width, below + 1);
            // The whole block under the label is covered, across its full width.
            for (int k = 1; k <= below; ++k)
                for (int c = j; c < j + width; ++c)
                    rows[std::size_t(i + k)][std::size_t(c)] = CoveredCell();
        }
    }
}

// Moves sub-header labels packed at the left edge under the header they divide. Below "Item" and a
// "Sales" spanning two columns, a row starting "Q1", "Q2" becomes blank, "Q1", "Q2".
void PdfLexoraTableSpanInferer::AlignPackedSubheaderRows(Rows& rows, int headerRows)
{
    const int count = std::min(headerRows, int(rows.size()));
    for (int i = 1; i < count; ++i) {
        Cells& cells = rows[std::size_t(i)];
        std::vector<int> packed;
        for (int j = 0; j < Size(cells); ++j) {
            if (!cells[std::size_t(j)].IsCovered() && IsOccupied(cells[std::size_t(j)]))
                packed.push_back(j);
        }
        // The positions ascend, so a first of 0 and a last of count - 1 prove that there is no
        // gap.
        if (packed.size() < 2 || packed.front() != 0 || packed.back() != int(packed.size()) - 1)
            continue;
        const int span = int(packed.size());
        const int start = FindMatchingHeaderSpanStart(rows[std::size_t(i - 1)], span);
        // A start of 0 means the labels already stand in place, and -1 that no header has this
        // span.
        if (start <= 0 || start + span > Size(cells))
            continue;
        // The texts are collected before anything is written back, since the old and the new
        // places can overlap.
        QStringList texts;
        for (int j : packed) {
            texts.append(cells[std::size_t(j)].Text());
            cells[std::size_t(j)] = EmptyCell();
        }
        for (int k = 0; k < span; ++k)
            cells[std::size_t(start + k)] = PdfLexoraTableCell(texts.at(k), 1, 1, false);
    }
}

int PdfLexoraTableSpanInferer::FindMatchingHeaderSpanStart(const Cells& cells, int span)
{
    for (int j = 0; j < Size(cells); ++j) {
        const PdfLexoraTableCell& cell = cells[std::size_t(j)];
        if (!cell.IsCovered() && IsOccupied(cell) && cell.ColumnSpan() == span)
            return j;
    }
    return -1;
}

std::vector<int> PdfLexoraTableSpanInferer::FindRowspanCandidateColumns(const Rows& rows)
{
    std::vector<int> candidates;
    if (rows.empty())
        return candidates;
    int width = 0;
    for (const Cells& cells : rows)
        width = std::max(width, Size(cells));
    for (int c = 0; c < width; ++c) {
        // A row too short to reach the column counts as empty there, which lowers the column's
        // share.
        const auto filled = std::count_if(rows.begin(), rows.end(), [c](const Cells& cells) {
            return Size(cells) > c && IsOccupied(cells[std::size_t(c)]);
        });
        if (double(filled) / double(rows.size()) < RowspanFillLimit)
            candidates.push_back(c);
    }
    return candidates;
}

void PdfLexoraTableSpanInferer::ApplyRowSpansForColumn(Rows& rows, int column, int headerRows)
{
    for (int i = 0; i < headerRows; ++i) {
        const Cells& cells = rows[std::size_t(i)];
        if (Size(cells) <= column)
            continue;
        const PdfLexoraTableCell cell = cells[std::size_t(column)];
        if (cell.IsCovered() || !IsOccupied(cell))
            continue;
        // The count includes the label's own row, so 1 means there is nothing to span.
        const int span = CountEmptyRowsBelow(rows, i, column, headerRows);
        if (span <= 1)
            continue;
        rows[std::size_t(i)][std::size_t(column)] = WithSpans(cell, cell.ColumnSpan(), span);
        for (int k = 1; k < span; ++k)
            rows[std::size_t(i + k)][std::size_t(column)] = CoveredCell();
    }
}

int PdfLexoraTableSpanInferer::CountEmptyRowsBelow(const Rows& rows, int row, int column, int end)
{
    int count = 1;
    for (int r = row + 1; r < end; ++r) {
        const Cells& cells = rows[std::size_t(r)];
        // A row with fewer than two filled cells ends the run: its gap in this column says little
        // when the rest of the row is bare as well.
        if (Size(cells) <= column || IsOccupied(cells[std::size_t(column)]) || CountOccupiedCells(cells) < 2)
            break;
        ++count;
    }
    return count;
}

} // namespace qzo
