// The extent of a geometric table: rows below the best window that go on its records.

#include "pdf/tables/text/PdfLexoraGeometricTableDetector.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qzo {

namespace {

// How far a word may reach over a column edge before it crosses into the next column.
constexpr double EdgeSlack = 1.0;
// A record's type may differ from the body's by this much (bold against regular, rounding).
constexpr double SmallestTypeRatio = 0.9;
constexpr double LargestTypeRatio = 1.12;

// Whether a stretch of a row reaches over the space between two neighbouring columns into both.
bool CrossesBetween(double left, double right, const PdfLexoraTableColumn& first, const PdfLexoraTableColumn& second)
{
    return left < first.Right - EdgeSlack && right > second.Left + EdgeSlack;
}

// Calls `visit` with the left and right edge of each run of the row: words of one line a word
// space apart, which read as one text however the columns fall.
template <typename Visit>
void ForEachRun(const PdfLexoraGeometricVisualRow& row, Visit visit)
{
    const auto& words = row.Words;
    for (std::size_t first = 0; first < words.size();) {
        std::size_t end = first + 1;
        double right = words[first].Word.Right;
        while (end < words.size() && words[end].LineIndex == words[end - 1].LineIndex
               && wordgrid::IsWordSpace(words[end - 1].Word, words[end].Word)) {
            right = std::max(right, words[end].Word.Right);
            ++end;
        }
        visit(words[first].Word.Left, right);
        first = end;
    }
}

} // namespace

std::size_t PdfLexoraGeometricTableDetector::CountRowsGoingOnBelow(RowSpan rows, std::size_t bodyCount,
                                                                  PdfLexoraTableColumnList& columns, double height)
{
    if (bodyCount < 3 || rows.size() <= bodyCount || columns.size() < 2 || !AreColumnsOrdered(columns))
        return 0;
    const RowSpan body = rows.first(bodyCount);
    RecordList records = SegmentBodyRows(body, columns, height);
    if (records.size() < 3)
        return 0;

    // What the body's records share: their type size, how many columns they fill and how far
    // apart they lie.
    std::vector<double> heights;
    for (const VisualRow& row : body)
        for (const WordGeometry& word : row.Words)
            heights.push_back(word.Word.Height());
    const double bodyType = PdfLexoraTableStatistics::Median(heights, height);
    std::vector<double> filled;
    std::vector<int> storage;
    for (const RowRecord& record : records)
        filled.push_back(double(record.OccupiedColumnIndexes(storage).size()));
    const int fewestFilled = std::max(2, wordgrid::CeilCount(0.5 * PdfLexoraTableStatistics::Median(filled, 2.0)));
    double widestGap = 0.0;
    for (std::size_t index = 1; index < records.size(); ++index)
        widestGap = std::max(widestGap, records[index - 1].Slices.back().Row->Bottom
                                            - records[index].Slices.front().Row->Top);
    const double furthestGap = std::max(0.0, widestGap) + 0.35 * height;
    // The spacing of a wrapped cell's lines, and the narrowest space between two records.
    double widestInnerGap = -std::numeric_limits<double>::infinity();
    for (const RowRecord& record : records)
        for (std::size_t index = 1; index < record.Slices.size(); ++index)
            widestInnerGap = std::max(widestInnerGap,
                                      record.Slices[index - 1].Row->Bottom - record.Slices[index].Row->Top);
    double narrowestGap = std::numeric_limits<double>::infinity();
    for (std::size_t index = 1; index < records.size(); ++index)
        narrowestGap = std::min(narrowestGap, records[index - 1].Slices.back().Row->Bottom
                                                  - records[index].Slices.front().Row->Top);

    // Where each column's body words lie, and the spaces between columns that the body's runs
    // keep open.
    const std::size_t count = columns.size();
    std::vector<double> textLeft(count, std::numeric_limits<double>::infinity());
    std::vector<double> textRight(count, -std::numeric_limits<double>::infinity());
    for (const VisualRow& row : body) {
        for (const WordGeometry& word : row.Words) {
            const int column = FindBestColumnIndex(word.Word, columns, true);
            if (column < 0)
                continue;
            textLeft[std::size_t(column)] = std::min(textLeft[std::size_t(column)], word.Word.Left);
            textRight[std::size_t(column)] = std::max(textRight[std::size_t(column)], word.Word.Right);
        }
    }
    // Columns that the body leaves (nearly) empty, or whose gutters its own runs cross, are not
    // the table's: nothing is added to them.
    const int stableNeeded = std::max(2, wordgrid::CeilCount(0.26 * double(records.size())));
    for (std::size_t column = 0; column < count; ++column) {
        const int filledRecords = int(std::count_if(records.begin(), records.end(), [&](const RowRecord& record) {
            const std::vector<int>& occupied = record.OccupiedColumnIndexes(storage);
            return std::binary_search(occupied.begin(), occupied.end(), int(column));
        }));
        if (filledRecords < stableNeeded)
            return 0;
    }
    const int crossingAllowed = std::max(1, wordgrid::CeilCount(0.08 * double(bodyCount)));
    std::vector<bool> open(count - 1, false);
    for (std::size_t gutter = 0; gutter + 1 < count; ++gutter) {
        const int crossing = int(std::count_if(body.begin(), body.end(), [&](const VisualRow& row) {
            bool crosses = false;
            ForEachRun(row, [&](double left, double right) {
                crosses = crosses || CrossesBetween(left, right, columns[gutter], columns[gutter + 1]);
            });
            return crosses;
        }));
        open[gutter] = crossing <= crossingAllowed;
    }
    if (std::find(open.begin(), open.end(), false) != open.end())
        return 0;

    // A run over an open gutter that keeps clear of the text on one side belongs to the other
    // side: the gutter moves to the middle of the space left. Any other run over it breaks the
    // columns, as a line of running text does.
    const auto placeRuns = [&](const VisualRow& row, PdfLexoraTableColumnList& placed) {
        bool fits = true;
        ForEachRun(row, [&](double left, double right) {
            for (std::size_t gutter = 0; fits && gutter + 1 < count; ++gutter) {
                PdfLexoraTableColumn& first = placed[gutter];
                PdfLexoraTableColumn& second = placed[gutter + 1];
                if (!open[gutter] || !CrossesBetween(left, right, first, second))
                    continue;
                double boundary = 0.0;
                if (right < textLeft[gutter + 1] - EdgeSlack)
                    boundary = (right + textLeft[gutter + 1]) / 2.0;
                else if (left > textRight[gutter] + EdgeSlack)
                    boundary = (textRight[gutter] + left) / 2.0;
                else
                    fits = false;
                if (!fits || boundary <= first.Left || boundary >= second.Right) {
                    fits = false;
                    continue;
                }
                first.Right = boundary;
                second.Left = boundary;
            }
        });
        return fits;
    };
    const double left = columns.front().Left - height;
    const double right = columns.back().Right + height;
    const auto fits = [&](const VisualRow& row, PdfLexoraTableColumnList& placed) {
        if (row.Words.empty() || !row.FiniteEdges || row.MinLeft < left || row.MaxRight > right)
            return false;
        double type = 0.0;
        for (const WordGeometry& word : row.Words)
            type += word.Word.Height();
        type /= double(row.Words.size());
        if (type < SmallestTypeRatio * bodyType || type > LargestTypeRatio * bodyType)
            return false;
        // A sentence of running text, as the window's score counts one, unless its words stand in
        // cells: the spaces between them differ as word spaces and gutters do.
        if (row.TokenCount > 7 && row.ProseTokenShare >= 0.6 && row.ValueTokenShare < 0.3 && row.SentencePunctuation
            && row.HasEvenWordSpaces())
            return false;
        return placeRuns(row, placed);
    };

    // Lines that go on the window's last record join only with a new record below them: the
    // window may end inside a wrapped record, but a note set under the table's first column
    // also reads as going on. A line set as closely under the last record as wrapped cells' lines are (without such cells
    // in the body, within half the space between records), closer than records lie, with its
    // words under that record's words, wraps the record's cells.
    const double wrapGap =
        std::isfinite(widestInnerGap) ? widestInnerGap + 0.15 * height : 0.5 * narrowestGap;
    const auto wrapsLastRecord = [&](const RowSlice& slice, double gap) {
        const std::vector<int>& above = records.back().Slices.back().Columns;
        return gap <= wrapGap && gap < narrowestGap - 0.15 * height
               && std::includes(above.begin(), above.end(), slice.Columns.begin(), slice.Columns.end());
    };
    std::size_t taken = 0;
    bool underNewRecord = false;
    std::size_t wrapping = 0;
    bool allWrap = true;
    PdfLexoraTableColumnList kept = columns;
    PdfLexoraTableColumnList taking = columns;
    PdfLexoraTableColumnList wrapped = columns;
    for (std::size_t index = bodyCount; index < rows.size(); ++index) {
        const VisualRow& row = rows[index];
        PdfLexoraTableColumnList placed = kept;
        const double gap = rows[index - 1].Bottom - row.Top;
        if (gap > furthestGap || !fits(row, placed))
            break;
        RowSlice slice = CreateRowSlice(row, placed, true);
        if (IsParagraphContinuationSlice(slice, int(count)))
            break;
        if (ShouldAppendToPreviousRecord(records.back(), slice, height)) {
            if (!underNewRecord && allWrap && wrapsLastRecord(slice, gap)) {
                ++wrapping;
                wrapped = placed;
            } else {
                allWrap = false;
            }
            records.back().Slices.push_back(std::move(slice));
        } else {
            if (int(slice.Columns.size()) < fewestFilled)
                break;
            records.emplace_back();
            records.back().Slices.push_back(std::move(slice));
            underNewRecord = true;
        }
        kept = std::move(placed);
        if (underNewRecord) {
            taking = kept;
            taken = index + 1 - bodyCount;
        }
    }
    // With no record below them, the lines that go on the last record join only when they wrap
    // its cells.
    if (!underNewRecord && allWrap && wrapping > 0) {
        taken = wrapping;
        taking = std::move(wrapped);
    }
    if (taken > 0)
        columns = std::move(taking);
    return taken;
}

} // namespace qzo
