/*
 * Sorts the lines of a table region into rows in one pass, weighing each line against the row
 * still open. Thresholds for gap and pitch come from all lines together before the pass starts.
 * Words are then mapped to columns, and the open row carries two sets of flags: the columns it
 * occupies and those holding only a figure. A figure under a figure, a change from bold to regular
 * type, or a wide enough gap or pitch opens a row; otherwise the line joins and its flags are
 * merged. Lines must come from top to bottom with y growing upwards, since a pitch is the upper
 * centre minus the lower one.
 */
#include "pdf/tables/PdfLexoraTableRowGrouper.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/PdfLexoraTableCellAssigner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qzo {

namespace {

constexpr double PitchStepToHeight = 0.25; // a row's extra pitch, against the line's height

// Smallest left and largest right edge of the words of the lines; false when there is no word.
bool WordExtent(const PdfLexoraTextLineList& lines, double& left, double& right)
{
    // The infinities let the first word set both edges. Without a word left stays above right, so
    // callers must test the result before using the edges.
    left = std::numeric_limits<double>::infinity();
    right = -std::numeric_limits<double>::infinity();
    bool any = false;
    for (const PdfLexoraTextLinePtr& line : lines) {
        for (const PdfLexoraWord& word : line->Words()) {
            left = std::min(left, word.Left);
            right = std::max(right, word.Right);
            any = true;
        }
    }
    return any;
}

// Whether every word of the lines is set bold.
bool AllBold(const PdfLexoraTextLineList& lines)
{
    // Lines without words do not count as bold, so a row with no words is not taken for a header.
    bool any = false;
    for (const PdfLexoraTextLinePtr& line : lines) {
        for (const PdfLexoraWord& word : line->Words()) {
            if (!word.IsBold)
                return false;
            any = true;
        }
    }
    return any;
}

// Also true for a line without words. A line mixing bold and regular words is neither all bold nor
// none bold, so it causes no change of weight.
bool NoneBold(const PdfLexoraTextLine& line)
{
    return std::none_of(line.Words().begin(), line.Words().end(), [](const PdfLexoraWord& word) { return word.IsBold; });
}

// The pitch from which a line opens a row: the pitch of the lines of one row (the smallest
// between two lines) and a quarter of a line height more.
double RowPitchBreak(const PdfLexoraTextLineList& lines, double medianHeight)
{
    // With pitches 10, 10 and 16 and a line height of 8 the break is 10 + 2 = 12, and the line at
    // 16 opens a row. Without a positive pitch the result stays infinite and no line reaches it.
    double rowPitch = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const double pitch = lines[i - 1]->CenterY() - lines[i]->CenterY();
        // Lines at the same height or out of order give a pitch of zero or less, which would pull
        // the break below the real line pitch.
        if (pitch > 0.0)
            rowPitch = std::min(rowPitch, pitch);
    }
    return rowPitch + PitchStepToHeight * medianHeight;
}

} // namespace

bool PdfLexoraTableRowGrouper::SetsRowsApartByPitch(const PdfLexoraTextLineList& lines)
{
    // This is the same break GroupRows computes, so true means that grouping these lines by pitch
    // opens at least one further row.
    const double pitchBreak = RowPitchBreak(lines, PdfLexoraTextLineMetrics::GetMedianLineHeight(lines));
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i - 1]->CenterY() - lines[i]->CenterY() >= pitchBreak)
            return true;
    return false;
}

PdfLexoraTableTextRowList PdfLexoraTableRowGrouper::GroupRows(const PdfLexoraTextLineList& lines,
                                                              const PdfLexoraTableColumnList& columns,
                                                              TouchingLines touching) const
{
    PdfLexoraTableTextRowList rows;
    if (lines.empty())
        return rows;
    const double rowBreakGap = CalculateRowBreakGap(lines);
    const double medianHeight = PdfLexoraTextLineMetrics::GetMedianLineHeight(lines);
    const double pitchBreak = RowPitchBreak(lines, medianHeight);
    const PdfLexoraTextLine* previous = nullptr;
    // Each line's columns are found once; a row's columns are those of its lines together.
    ColumnFlags rowColumns;
    ColumnFlags rowFigures;
    for (const PdfLexoraTextLinePtr& line : lines) {
        ColumnFlags lineColumns = GetOccupiedColumnFlags(*line, columns);
        ColumnFlags lineFigures = GetFigureColumnFlags(*line, columns);
        // A figure does not wrap onto a line of its own: a line that fills the first column and sets
        // a figure under a figure starts a record.
        bool figureUnderFigure = false;
        // The double bound covers the first line, when rowFigures is still empty. For "Rent | 120"
        // over "Power | 80" the second column holds a figure in both and the first is filled, so
        // the second line starts a record even if the two touch.
        for (std::size_t i = 0; i < rowFigures.size() && i < lineFigures.size(); ++i)
            figureUnderFigure = figureUnderFigure || (rowFigures[i] && lineFigures[i]);
        figureUnderFigure = figureUnderFigure && !lineColumns.empty() && lineColumns.front();
        // A row set bold throughout (a header) does not go on in a line of the body's weight:
        // a cell's wrapped lines keep its type. Lines that touch share their row all the same
        // until they are weighed by their columns.
        const bool weightChanges = !rows.empty() && NoneBold(*line) && AllBold(rows.back().Lines)
            && (touching == TouchingLines::WeighedByColumns
                || PdfLexoraTextLineMetrics::VerticalGap(*rows.back().Lines.back(), *line)
                       > std::max(1.0, 0.18 * medianHeight));
        // By pitch, the distance runs from the line directly above, whatever row it went to, and
        // neither gap nor columns count. In the other modes the gap and the shared columns decide.
        const bool rowBreak = touching == TouchingLines::ApartByPitch
            ? previous && previous->CenterY() - line->CenterY() >= pitchBreak
            : !rows.empty()
                && IsVisualRowBreak(rows.back().Lines, *line, rowBreakGap, medianHeight, columns.size(), rowColumns,
                                    lineColumns, touching);
        previous = line.get();
        if (rows.empty() || figureUnderFigure || weightChanges || rowBreak) {
            rows.push_back(PdfLexoraTableTextRow{{line}});
            rowColumns = std::move(lineColumns);
            rowFigures = std::move(lineFigures);
        } else {
            rows.back().Lines.push_back(line);
            for (std::size_t i = 0; i < rowColumns.size(); ++i) {
                // A column stays a figure only while nothing but that figure stands in it.
                rowFigures[i] = rowColumns[i] ? rowFigures[i] && !lineColumns[i] : lineFigures[i];
                // Must follow the update of rowFigures, which reads whether the column was
                // occupied before this line.
                rowColumns[i] = rowColumns[i] || lineColumns[i];
            }
        }
    }
    return rows;
}

double PdfLexoraTableRowGrouper::CalculateRowBreakGap(const PdfLexoraTextLineList& lines)
{
    if (lines.size() < 2)
        return 0.0;
    std::vector<double> gaps;
    gaps.reserve(lines.size() - 1);
    for (std::size_t i = 1; i < lines.size(); ++i)
        gaps.push_back(PdfLexoraTextLineMetrics::VerticalGap(*lines[i - 1], *lines[i]));
    // The search below compares neighbours, so a jump means the step from one size of gap to the
    // next larger one.
    std::sort(gaps.begin(), gaps.end());
    const double median = PdfLexoraTableStatistics::Median(gaps, 0.0);

    // Holds when no jump qualifies: with equal gaps of 5 the threshold is 5.5 and none of them
    // exceeds it.
    double threshold = median + 0.5;
    double bestJump = 0.0;
    for (std::size_t k = 1; k < gaps.size(); ++k) {
        const double jump = gaps[k] - gaps[k - 1];
        // Jumps among the small gaps are passed over. For gaps 1, 1, 1, 7, 7 the median is 1, the
        // jump from 1 to 7 wins and the threshold becomes 4. Of equal jumps the lower one is kept.
        if (jump > bestJump && gaps[k] > median + 1.0) {
            bestJump = jump;
            threshold = (gaps[k - 1] + gaps[k]) * 0.5;
        }
    }
    return std::max(threshold, std::max(2.0, 0.35 * PdfLexoraTextLineMetrics::GetMedianLineHeight(lines)));
}

bool PdfLexoraTableRowGrouper::IsVisualRowBreak(const PdfLexoraTextLineList& rowLines, const PdfLexoraTextLine& line,
                                                double rowBreakGap, double medianLineHeight, std::size_t columnCount,
                                                const ColumnFlags& rowColumns, const ColumnFlags& lineColumns,
                                                TouchingLines touching)
{
    if (rowLines.empty())
        return true;
    const double gap = PdfLexoraTextLineMetrics::VerticalGap(*rowLines.back(), line);
    // A gap this wide breaks whatever the columns say. With a line height of 10 and a break gap of
    // 4 a gap of 14 ends here, while one of 6 is still weighed by columns.
    if (gap > std::max(rowBreakGap, 1.35 * medianLineHeight))
        return true;
    if (columnCount == 0)
        return false;
    // Centres closer than this belong to pieces of one text line, which stay together even when
    // touching lines are weighed by their columns.
    const bool lineApart = rowLines.back()->CenterY() - line.CenterY() >= 0.8 * medianLineHeight;
    if (gap <= std::max(1.0, 0.18 * medianLineHeight)
        && !(touching == TouchingLines::WeighedByColumns && lineApart))
        return false;

    int lineCount = 0;
    int rowCount = 0;
    int shared = 0;
    // Both flag vectors must have columnCount entries; GroupRows builds them from the same column
    // list.
    for (std::size_t i = 0; i < columnCount; ++i) {
        lineCount += lineColumns[i] ? 1 : 0;
        rowCount += rowColumns[i] ? 1 : 0;
        shared += lineColumns[i] && rowColumns[i] ? 1 : 0;
    }
    if (lineCount == 0 || rowCount == 0)
        return gap > rowBreakGap;

    // Measured against the sparser of the two, so a short line wholly under filled columns scores
    // 1.
    const double overlapRatio = double(shared) / std::max(1.0, double(std::min(lineCount, rowCount)));
    const bool looksLikeNewRow =
        lineCount >= std::max(2.0, std::ceil(0.22 * double(columnCount))) && overlapRatio >= 0.5;
    // For a row filling 4 of 5 columns the limit is ceil(1.36) = 2: a line in 2 columns goes on
    // with the row, while one in 3 shared columns opens a new one. Being a continuation outweighs
    // both reasons for a break below.
    const bool isContinuation = lineCount <= std::max(1.0, std::ceil(0.34 * double(rowCount)))
                                || IsIndentedContinuation(rowLines, line, medianLineHeight);
    if (isContinuation)
        return false;
    return looksLikeNewRow || gap > rowBreakGap;
}

PdfLexoraTableRowGrouper::ColumnFlags PdfLexoraTableRowGrouper::GetOccupiedColumnFlags(
    const PdfLexoraTextLine& line, const PdfLexoraTableColumnList& columns)
{
    ColumnFlags flags(columns.size(), false);
    // Returns before the loop, which would otherwise index into an empty vector.
    if (columns.empty())
        return flags;
    for (const PdfLexoraWord& word : line.Words())
        flags[std::size_t(PdfLexoraTableCellAssigner::FindBestColumnIndex(word, columns))] = true;
    return flags;
}

PdfLexoraTableRowGrouper::ColumnFlags PdfLexoraTableRowGrouper::GetFigureColumnFlags(
    const PdfLexoraTextLine& line, const PdfLexoraTableColumnList& columns)
{
    ColumnFlags figures(columns.size(), false);
    if (columns.empty())
        return figures;
    // Kept apart because words may come in any order: a column holding a figure and some other
    // word lands in both sets and is dropped at the end.
    ColumnFlags other(columns.size(), false);
    for (const PdfLexoraWord& word : line.Words()) {
        const std::size_t column = std::size_t(PdfLexoraTableCellAssigner::FindBestColumnIndex(word, columns));
        if (PdfLexoraTextStructureAnalyzer::IsValueLikeToken(word.Text))
            figures[column] = true;
        else
            other[column] = true;
    }
    for (std::size_t i = 0; i < figures.size(); ++i)
        figures[i] = figures[i] && !other[i];
    return figures;
}

bool PdfLexoraTableRowGrouper::IsIndentedContinuation(const PdfLexoraTextLineList& rowLines,
                                                      const PdfLexoraTextLine& line, double medianLineHeight)
{
    if (rowLines.empty() || line.Words().empty())
        return false;
    double rowLeft = 0.0;
    double rowRight = 0.0;
    if (!WordExtent(rowLines, rowLeft, rowRight))
        return false;
    double lineLeft = line.Words().front().Left;
    double lineRight = line.Words().front().Right;
    for (const PdfLexoraWord& word : line.Words()) {
        lineLeft = std::min(lineLeft, word.Left);
        lineRight = std::max(lineRight, word.Right);
    }
    // The line must start clearly to the right of the row's left edge: by more than 2.5 for a line
    // height of 10.
    if (lineLeft <= rowLeft + std::max(2.0, 0.25 * medianLineHeight))
        return false;
    // The share is taken of the line's own width. Under a row from 50 to 200, a line from 60 to
    // 160 scores 1 and passes, while one from 150 to 300 scores 50 / 150 = 0.33 and fails.
    const double overlap = std::max(0.0, std::min(rowRight, lineRight) - std::max(rowLeft, lineLeft));
    return overlap / std::max(1.0, lineRight - lineLeft) >= 0.45;
}

} // namespace qzo
