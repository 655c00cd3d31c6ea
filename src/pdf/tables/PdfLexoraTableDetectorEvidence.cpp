// Evidence tests of the table detector: whether a text-table candidate is a data table, a
// paragraph, a list or a grid of word fragments cut out of running text, and the small terms
// that every stage of the detector shares.

#include "pdf/tables/PdfLexoraTableDetector.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/blocks/PdfLexoraListParser.h"
#include "pdf/tables/ruled/PdfLexoraRuledTableAssembler.h"
#include "pdf/tables/text/PdfLexoraPositionClusters.h"
#include "pdf/tables/text/PdfLexoraTextTableSupport.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;
using texttable::MeasureTokens;
using texttable::TokenShares;
using wordgrid::CeilCount;

constexpr double ColumnGapToHeight = 0.6; // a gap between two table columns, against the line's height

// A covered cell counts as empty whatever text it carries, so a merged area is counted once, at
// the cell that owns it. Most of the occupancy figures below rest on this test.
bool IsOccupied(const PdfLexoraTableCell& cell)
{
    return !cell.IsCovered() && !Analyzer::IsBlank(cell.Text());
}

// A column past the end of a short row reads as empty, so rows of unequal length can be compared
// column by column. The column must not be negative, as it is cast to an unsigned index.
bool HasOccupiedCell(const PdfLexoraTableRow& row, int column)
{
    return column < int(row.Cells().size()) && IsOccupied(row.Cells()[std::size_t(column)]);
}

// An empty row list gives 0 instead of a division by zero, which then fails every minimum the
// callers compare it with.
double MeanOccupied(const PdfLexoraTableDetector::RowList& rows)
{
    if (rows.empty())
        return 0.0;
    double sum = 0.0;
    for (const PdfLexoraTableRow& row : rows)
        sum += PdfLexoraTableDetector::CountOccupiedCells(row);
    return sum / double(rows.size());
}

// The occupied cells of the rows and all their tokens.
void CollectOccupied(const PdfLexoraTableDetector::RowList& rows, PdfLexoraTableDetector::CellList& cells,
                     QStringList& tokens)
{
    for (const PdfLexoraTableRow& row : rows) {
        for (const PdfLexoraTableCell& cell : row.Cells()) {
            if (!IsOccupied(cell))
                continue;
            // Both outputs are appended to and not cleared here, so callers pass empty ones. Cells
            // and tokens come from the same pass, which keeps ratios such as tokens per cell
            // consistent.
            cells.push_back(cell);
            tokens += Analyzer::Tokenize(cell.Text());
        }
    }
}

// An empty token list has a share of 0, so it fails a minimum share instead of dividing by zero.
double ShareOf(const QStringList& tokens, bool (*test)(const QString&))
{
    if (tokens.isEmpty())
        return 0.0;
    return double(std::count_if(tokens.begin(), tokens.end(), test)) / double(tokens.size());
}

int CountValueLikeTokens(const QString& text)
{
    const QStringList tokens = Analyzer::Tokenize(text);
    return int(std::count_if(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken));
}

} // namespace

bool PdfLexoraTableDetector::TryGetRegionLines(const PdfLexoraTextLineList& lines, const PdfLexoraTable& table,
                                               PdfLexoraTextLineList& region)
{
    region.clear();
    const qint32 start = table.StartLineIndex();
    const qint32 end = table.EndLineIndex();
    // A start equal to the line count is refused too, which also covers an empty page. The region
    // has already been cleared by then, so a failed call leaves no lines of an earlier one in it.
    if (start < 0 || end < start || start >= qint32(lines.size()))
        return false;
    const qint32 last = std::min(end, qint32(lines.size()) - 1);
    for (qint32 index = start; index <= last; ++index) {
        // Null lines are dropped, which is why callers dereference the region's lines without a
        // check. The region can therefore be shorter than the range, or even empty, although the
        // call returns true.
        if (lines[std::size_t(index)])
            region.push_back(lines[std::size_t(index)]);
    }
    return true;
}

int PdfLexoraTableDetector::CountOccupiedCells(const PdfLexoraTableRow& row)
{
    return int(std::count_if(row.Cells().begin(), row.Cells().end(), IsOccupied));
}

// Returns copies of the rows that are not marked as headers; the evidence tests measure these, so
// that header labels do not distort the shares of figures and prose.
PdfLexoraTableDetector::RowList PdfLexoraTableDetector::GetBodyRows(const PdfLexoraTable& table)
{
    RowList body;
    std::copy_if(table.Rows().begin(), table.Rows().end(), std::back_inserter(body),
                 [](const PdfLexoraTableRow& row) { return !row.IsHeader(); });
    // When every row is marked as a header, all but the first are taken as body. The result is
    // then empty only for a table with no rows or with a single header row.
    if (body.empty() && !table.Rows().empty())
        body.assign(table.Rows().begin() + 1, table.Rows().end());
    return body;
}

// Rows may differ in length, so the widest one sets the column count; a table without rows has 0
// columns.
int PdfLexoraTableDetector::GetMaximumColumnCount(const PdfLexoraTable& table)
{
    std::size_t width = 0;
    for (const PdfLexoraTableRow& row : table.Rows())
        width = std::max(width, row.Cells().size());
    return int(width);
}

// A null table is handed back as null, and an unchanged table comes back as the same pointer. A
// merged table keeps the old line range, so its row count need not match the number of lines it
// covers.
PdfLexoraTablePtr PdfLexoraTableDetector::NormalizeRepeatedFragmentRows(const PdfLexoraTablePtr& table)
{
    if (!table)
        return table;
    const std::optional<RowList> merged = PdfLexoraRuledTableAssembler::MergeRepeatedFragmentRows(table->Rows());
    if (!merged)
        return table;
    return PdfLexoraTable::Create(*merged, table->StartLineIndex(), table->EndLineIndex());
}

// Walks up from the last row and looks at no more than three body rows. Header rows are skipped
// without using up one of the three, and an empty list gives false.
bool PdfLexoraTableDetector::HasTrailingProseRows(const RowList& rows)
{
    int seen = 0;
    for (auto row = rows.rbegin(); row != rows.rend() && seen < 3; ++row) {
        if (row->IsHeader())
            continue;
        ++seen;
        if (IsProseLikeRow(*row))
            return true;
    }
    return false;
}

// Recognises a grid whose first column has swallowed the content of several columns: its first
// cells are long and hold more than one value each, while the rest of the row is thinly filled or
// the first cell carries about half of the row's tokens.
bool PdfLexoraTableDetector::LooksLikeCollapsedLeadingDataColumn(const PdfLexoraTable& table)
{
    RowList body;
    std::copy_if(table.Rows().begin(), table.Rows().end(), std::back_inserter(body),
                 [](const PdfLexoraTableRow& row) { return !row.IsHeader(); });
    // Falls back sooner than GetBodyRows does: with 8 rows of which 5 are marked as headers, only
    // 3 body rows remain, so the 7 rows after the first are used instead.
    if (body.size() < 4 && !table.Rows().empty())
        body.assign(table.Rows().begin() + 1, table.Rows().end());
    if (body.size() < 4)
        return false;
    const int columns = GetMaximumColumnCount(table);
    if (columns < 4)
        return false;
    QStringList firsts;
    for (const PdfLexoraTableRow& row : body) {
        if (!row.Cells().empty() && !Analyzer::IsBlank(row.Cells().front().Text()))
            firsts.push_back(row.Cells().front().Text());
    }
    const double count = double(body.size());
    // The shares below are taken over the filled first cells, so enough of them must exist. With
    // 10 body rows at least 5 need text in the first cell.
    if (int(firsts.size()) < std::max(3, CeilCount(0.45 * count)))
        return false;
    const auto longTexts = std::count_if(firsts.begin(), firsts.end(),
                                         [](const QString& text) { return Analyzer::Tokenize(text).size() > 4; });
    const auto multiValue =
        std::count_if(firsts.begin(), firsts.end(), [](const QString& text) { return CountValueLikeTokens(text) > 1; });
    double filled = 0.0;
    double share = 0.0;
    for (const PdfLexoraTableRow& row : body) {
        int tokens = 0;
        // Every cell with text counts here, covered ones included, unlike in CountOccupiedCells.
        for (const PdfLexoraTableCell& cell : row.Cells()) {
            if (!Analyzer::IsBlank(cell.Text()))
                filled += 1.0;
            tokens += int(Analyzer::Tokenize(cell.Text()).size());
        }
        const int firstTokens = row.Cells().empty() ? 0 : int(Analyzer::Tokenize(row.Cells().front().Text()).size());
        // The share is averaged row by row, so one very long row cannot dominate it. A row without
        // tokens adds nothing but still counts in the divisor.
        if (tokens > 0)
            share += double(firstTokens) / double(tokens);
    }
    filled /= count;
    share /= count;
    const double texts = double(firsts.size());
    // With 10 columns, fewer than 6.2 filled cells per row are enough. With 6 columns the limit is
    // 4, and a grid at or above it still matches when the first cell holds at least 48% of a row's
    // tokens on average.
    return double(longTexts) / texts >= 0.45 && double(multiValue) / texts >= 0.35
        && (filled < std::max(4.0, 0.62 * columns) || (columns < 8 && share >= 0.48));
}

// Judges the pattern of filled cells alone and does not look at what the cells say, so a table of
// pure text can pass as well as one of figures.
bool PdfLexoraTableDetector::HasStrongGeometryTableEvidence(const PdfLexoraTable& table)
{
    const int columns = GetMaximumColumnCount(table);
    if (table.Rows().size() < 5 || columns < 4)
        return false;
    const RowList body = GetBodyRows(table);
    if (body.size() < 4)
        return false;
    const int stable = CountStableTableColumns(body, columns);
    const double occupied = MeanOccupied(body);
    const double repeat = CalculateRepeatedOccupancyPatternRatio(body, columns);
    const auto sparse = std::count_if(body.begin(), body.end(),
                                      [](const PdfLexoraTableRow& row) { return CountOccupiedCells(row) < 2; });
    // With 8 columns at least 5 must be stable and rows must fill 3 cells on average. The term
    // 0.34 * stable takes over from that floor of 3 at 9 stable columns, where it reaches 3.06.
    // Rows with fewer than two filled cells may make up 35% of the body.
    return stable >= std::max(4, CeilCount(0.52 * columns)) && occupied >= std::max(3.0, 0.34 * stable)
        && repeat >= 0.42 && double(sparse) / double(body.size()) <= 0.35;
}

bool PdfLexoraTableDetector::HasRuledRecordEvidence(const PdfLexoraTable& table)
{
    const std::vector<PdfLexoraTableRow>& rows = table.Rows();
    const int columns = GetMaximumColumnCount(table);
    // Without a header (a table continued from the page before) one more record is asked.
    if (rows.empty() || rows.size() < (rows.front().IsHeader() ? 3u : 4u) || columns < 2 || columns > 12)
        return false;
    int body = 0;
    int named = 0;
    int records = 0;
    for (const PdfLexoraTableRow& row : rows) {
        if (row.IsHeader())
            continue;
        ++body;
        const std::vector<PdfLexoraTableCell>& cells = row.Cells();
        // A covered first cell counts as named, because a name that spans several rows leaves the
        // cells under it covered.
        const bool name = !cells.empty() && (cells.front().IsCovered() || IsOccupied(cells.front()));
        // The offset is 0 for a row without cells, since stepping one past the start of an empty
        // vector would be undefined.
        const bool filled = std::any_of(cells.begin() + (cells.empty() ? 0 : 1), cells.end(), IsOccupied);
        named += name ? 1 : 0;
        // A row counts as a record when it has both a name and another filled cell, so records can
        // never exceed the named rows.
        records += name && filled ? 1 : 0;
    }
    // With 5 body rows, 4 must be named and 3 must be records. The body is counted again because
    // rows after the first may be marked as headers too.
    return body >= 2 && named >= 0.8 * body && records >= 0.5 * body;
}

bool PdfLexoraTableDetector::HasFullRecordGridEvidence(const PdfLexoraTable& table)
{
    const std::vector<PdfLexoraTableRow>& rows = table.Rows();
    const int columns = GetMaximumColumnCount(table);
    if (rows.size() < 5 || !rows.front().IsHeader() || columns < 4)
        return false;
    int body = 0;
    for (const PdfLexoraTableRow& row : rows) {
        const std::vector<PdfLexoraTableCell>& cells = row.Cells();
        // A single row shorter than the widest one rejects the grid, since its missing cells would
        // be holes in a record.
        if (int(cells.size()) != columns)
            return false;
        // Header cells go through the same test as body cells, so one empty, covered or
        // sentence-like cell anywhere in the table ends the check.
        for (const PdfLexoraTableCell& cell : cells) {
            if (cell.IsCovered() || !IsOccupied(cell) || Analyzer::HasSentencePunctuation(cell.Text()))
                return false;
        }
        body += row.IsHeader() ? 0 : 1;
    }
    return body >= 4;
}

// The content counterpart of HasStrongGeometryTableEvidence: it accepts smaller tables, from 3
// body rows and 2 columns, but asks that at least 28% of the body tokens be value-like.
bool PdfLexoraTableDetector::HasStrongValueTableEvidence(const PdfLexoraTable& table)
{
    const RowList body = GetBodyRows(table);
    const int columns = GetMaximumColumnCount(table);
    if (body.size() < 3 || columns < 2)
        return false;
    CellList cells;
    QStringList tokens;
    CollectOccupied(body, cells, tokens);
    if (tokens.isEmpty() || ShareOf(tokens, Analyzer::IsValueLikeToken) < 0.28)
        return false;
    const int stable = CountStableTableColumns(body, columns);
    // With 6 columns of which 5 are stable, the minimum of 3 stable columns is met, rows must fill
    // 2.75 cells on average, and 45% of the rows must share one pattern of filled cells.
    return stable >= std::max(2, CeilCount(0.5 * columns)) && MeanOccupied(body) >= std::max(2.0, 0.55 * stable)
        && CalculateRepeatedOccupancyPatternRatio(body, columns) >= 0.45;
}

bool PdfLexoraTableDetector::HasKeyedRecordEvidence(const PdfLexoraTable& table)
{
    const RowList body = GetBodyRows(table);
    const int columns = GetMaximumColumnCount(table);
    if (body.size() < 3 || columns < 3)
        return false;
    for (const PdfLexoraTableRow& row : body) {
        if (row.Cells().empty())
            return false;
        // One row without a key, or with a key of more than 5 tokens, rejects the whole table. A
        // wrapped line left as a row of its own with an empty first cell has this effect.
        const qsizetype keyTokens = Analyzer::Tokenize(row.Cells().front().Text()).size();
        if (keyTokens == 0 || keyTokens > 5)
            return false;
    }
    if (MeanOccupied(body) < 0.75 * columns)
        return false;
    // Prose set in columns has no column of figures, codes or dates.
    for (int column = 0; column < columns; ++column) {
        int filled = 0;
        int values = 0;
        for (const PdfLexoraTableRow& row : body) {
            if (std::size_t(column) >= row.Cells().size() || Analyzer::IsBlank(row.Cells()[std::size_t(column)].Text()))
                continue;
            ++filled;
            const QStringList tokens = Analyzer::Tokenize(row.Cells()[std::size_t(column)].Text());
            // A value cell is at most two tokens, all of them value-like, so a sentence that
            // mentions a figure does not count.
            values += !tokens.isEmpty() && tokens.size() <= 2
                              && std::all_of(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken)
                          ? 1
                          : 0;
        }
        // Measured against the filled cells and not against all rows: of 5 filled cells 4 must be
        // values, and a column with fewer than 3 filled cells proves nothing.
        if (filled >= 3 && values >= 0.8 * filled)
            return true;
    }
    return false;
}

bool PdfLexoraTableDetector::IsRecordsUnderPageTopHeader(const PdfLexoraTable& table)
{
    // Index 0 is the first entry of the page's line list, so any line before the table, even a
    // running title, makes this false.
    return table.StartLineIndex() == 0 && IsRecordsUnderHeaderLine(table);
}

bool PdfLexoraTableDetector::IsRecordsEndingThePage(const PdfLexoraTextLineList& lines, const PdfLexoraTable& table)
{
    PdfLexoraTextLineList region;
    // The region is needed first because its lines give the table's edges and the typical line
    // height that the lines below are measured against.
    if (!TryGetRegionLines(lines, table, region) || !IsRecordsUnderHeaderLine(table))
        return false;
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    std::vector<double> heights;
    for (const PdfLexoraTextLinePtr& line : region) {
        // Lines without a position or words have no usable edges and would spoil the bounds. If
        // none remains there is nothing to measure against, and the table is refused further down.
        if (!line || !line->HasPosition() || line->Words().empty())
            continue;
        left = std::min(left, line->Left());
        right = std::max(right, line->RightEdge());
        heights.push_back(line->Height());
    }
    if (heights.empty())
        return false;
    const double height = PdfLexoraTableStatistics::Median(heights, 10.0);
    // Only the wrapped lines of the last record may follow: each one set inside a column right of
    // the first, within the table's width, below the line above it at the leading of the lines
    // above it (the next column of a page of two starts high above).
    const PdfLexoraTextLine* above = region.back().get();
    for (std::size_t index = std::size_t(table.EndLineIndex()) + 1; index < lines.size(); ++index) {
        const PdfLexoraTextLinePtr& line = lines[index];
        // A line without position or words is passed over: it neither rejects the table nor
        // becomes the line the next one is measured from.
        if (!line || !line->HasPosition() || line->Words().empty())
            continue;
        if (line->Left() < left + 2.0 * height || line->RightEdge() > right + height
            || line->CenterY() >= above->Bottom() || above->Bottom() - line->Top() > height)
            return false;
        // Each accepted line becomes the reference for the next, so a last record may wrap over
        // many lines as long as every step is close.
        above = line.get();
    }
    // Reached as well when nothing follows the table, which is the plain case of a table that
    // fills its page.
    return true;
}

// Splits the rows into one or two label rows and the records under them, then asks three things:
// every record fills most columns, most records hold a value, and one column is made of values
// alone.
bool PdfLexoraTableDetector::IsRecordsUnderHeaderLine(const PdfLexoraTable& table)
{
    const RowList& rows = table.Rows();
    const int columns = GetMaximumColumnCount(table);
    if (columns < 3 || rows.size() < 3)
        return false;
    const auto valueTokens = [](const PdfLexoraTableCell& cell) {
        if (!IsOccupied(cell))
            return qsizetype(0);
        const QStringList tokens = Analyzer::Tokenize(cell.Text());
        return qsizetype(std::count_if(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken));
    };
    const auto holdsValue = [&](const PdfLexoraTableRow& row) {
        return std::any_of(row.Cells().begin(), row.Cells().end(),
                           [&](const PdfLexoraTableCell& cell) { return valueTokens(cell) > 0; });
    };
    // Labels are short and carry no digits; a unit such as "(%)" may stand under a label.
    const auto labels = [&](const PdfLexoraTableRow& row) {
        return std::all_of(row.Cells().begin(), row.Cells().end(), [&](const PdfLexoraTableCell& cell) {
            const QString text = cell.Text();
            // An empty cell passes as a label, so a row that is entirely empty passes too. That is
            // why the first row must also have two occupied cells.
            return !IsOccupied(cell)
                   || (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })
                       && Analyzer::Tokenize(text).size() <= 4);
        });
    };
    if (!labels(rows.front()) || CountOccupiedCells(rows.front()) < 2)
        return false;
    // The header's second line (labels set in two lines) stays with the header; a label over a
    // group of columns leaves the upper line's cells over the group empty, so the labels of the
    // two lines together name nearly every column.
    std::size_t first = 1;
    // Any second row of short texts without digits joins the header, so a first record made of
    // such words is not counted among the records below.
    if (first < rows.size() && labels(rows[first]))
        ++first;
    int named = 0;
    for (int column = 0; column < columns; ++column)
        named += HasOccupiedCell(rows[0], column) || (first == 2 && HasOccupiedCell(rows[1], column)) ? 1 : 0;
    // One column may stay without a name, often the one that holds the row labels. With 5 columns,
    // 4 must be named by either line.
    if (named < columns - 1)
        return false;
    const std::size_t records = rows.size() - first;
    if (records < 2)
        return false;
    // A record may leave its figure empty where nothing is known, but it still fills most columns.
    std::size_t valued = 0;
    for (std::size_t i = first; i < rows.size(); ++i) {
        // Whole-number form of a 60% minimum, free of rounding: with 5 columns 3 filled cells are
        // enough, and with 4 columns 3 are needed, because 2 give 10 against 12. A single thinner
        // row rejects the table.
        if (5 * CountOccupiedCells(rows[i]) < 3 * columns)
            return false;
        valued += holdsValue(rows[i]) ? 1 : 0;
    }
    // Three quarters of the records must hold a value somewhere: 4 of 5, or 6 of 8.
    if (valued < 2 || 4 * valued < 3 * records)
        return false;
    for (int column = 0; column < columns; ++column) {
        std::size_t values = 0;
        bool words = false;
        for (std::size_t i = first; i < rows.size(); ++i) {
            if (std::size_t(column) >= rows[i].Cells().size() || !IsOccupied(rows[i].Cells()[std::size_t(column)]))
                continue;
            const PdfLexoraTableCell& cell = rows[i].Cells()[std::size_t(column)];
            const qsizetype tokens = Analyzer::Tokenize(cell.Text()).size();
            const qsizetype figures = valueTokens(cell);
            // At least half of a cell's tokens must be value-like, so a figure with its unit still
            // counts as a figure.
            values += figures > 0 && 2 * figures >= tokens ? 1 : 0;
            // One filled cell without any value rules the column out, whereas an empty cell merely
            // adds nothing to the count.
            words = words || figures == 0;
        }
        // The count is set against all records and not just the filled cells, so a column of
        // figures that is mostly empty does not pass.
        if (!words && 4 * values >= 3 * records)
            return true;
    }
    return false;
}

bool PdfLexoraTableDetector::HasValueColumnRecordEvidence(const PdfLexoraTextLineList& lines,
                                                          const PdfLexoraTable& table)
{
    const int columns = GetMaximumColumnCount(table);
    std::vector<const PdfLexoraTableRow*> body;
    // GetBodyRows is not used here, as its fallback would turn header rows into records. The
    // pointers refer to the table's own rows and are valid while the table lives.
    for (const PdfLexoraTableRow& row : table.Rows())
        if (!row.IsHeader())
            body.push_back(&row);
    // A header taken from the first record still leaves the records under it.
    if (columns < 3 || table.Rows().size() < 3 || body.size() < 2)
        return false;
    // At most three tokens, at least half of them value-like: one value out of two passes, one out
    // of three does not.
    const auto valueCell = [](const PdfLexoraTableCell& cell) {
        if (!IsOccupied(cell))
            return false;
        const QStringList tokens = Analyzer::Tokenize(cell.Text());
        const auto values = std::count_if(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken);
        return tokens.size() <= 3 && values > 0 && 2 * values >= tokens.size();
    };
    // One prose-like token is enough, so the same cell can also pass as a value cell, for example
    // a figure followed by a word.
    const auto wordCell = [](const PdfLexoraTableCell& cell) {
        if (!IsOccupied(cell))
            return false;
        const QStringList tokens = Analyzer::Tokenize(cell.Text());
        return std::any_of(tokens.begin(), tokens.end(), Analyzer::IsProseLikeToken);
    };
    // Rounded up, so 7 records need 6 matching rows, and with 2 records both must match.
    const double needed = std::ceil(0.8 * double(body.size()));
    int valueColumns = 0;
    int wordColumns = 0;
    for (int column = 0; column < columns; ++column) {
        int values = 0;
        int words = 0;
        for (const PdfLexoraTableRow* row : body) {
            if (std::size_t(column) >= row->Cells().size())
                continue;
            const PdfLexoraTableCell& cell = row->Cells()[std::size_t(column)];
            values += valueCell(cell) ? 1 : 0;
            words += wordCell(cell) ? 1 : 0;
        }
        valueColumns += values >= needed ? 1 : 0;
        // A column already counted for its values is not counted again for its words, so three
        // different columns have to supply the evidence.
        wordColumns += values < needed && words >= needed ? 1 : 0;
        // A column that most records leave empty is a piece cut out of another column, unless each
        // cell it holds is a figure, date or code: reports leave such cells empty where nothing is
        // known. A column no record fills holds nothing that could be cut out.
        const auto filled = std::count_if(body.begin(), body.end(), [column](const PdfLexoraTableRow* row) {
            return HasOccupiedCell(*row, column);
        });
        // With 6 records a column filled in 3 of them is sparse, 9 against 12, and is tolerated
        // only if all 3 cells are value cells; one filled in 4 is not sparse.
        if (filled > 0 && 3 * filled < 2 * qsizetype(body.size()) && values < filled)
            return false;
    }
    if (valueColumns < 2 || wordColumns < 1)
        return false;
    // Each record's line crosses at least two column gaps, gaps far wider than the spaces between
    // words; prose set in two columns with a figure in each line crosses one.
    PdfLexoraTextLineList region;
    if (!TryGetRegionLines(lines, table, region))
        return false;
    const auto crossesTwoGaps = [](const PdfLexoraTextLinePtr& line) {
        if (!line->HasPosition() || line->Words().size() < 3)
            return false;
        // Sorted in a copy, because gaps are taken between neighbours from left to right and the
        // line's own word order need not be that order.
        std::vector<PdfLexoraWord> words = line->Words();
        std::stable_sort(words.begin(), words.end(),
                         [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
        // A line without a usable height is treated as 10 units high, so that the smallest gap
        // does not shrink to zero and make every space a column gap.
        const double gap = ColumnGapToHeight * (line->Height() > 0 ? line->Height() : 10.0);
        int gaps = 0;
        for (std::size_t i = 1; i < words.size(); ++i)
            gaps += words[i].Left - words[i - 1].Right > gap ? 1 : 0;
        return gaps >= 2;
    };
    // A count of lines held against a number derived from records: 7 records wrapped over 20 lines
    // need 6 lines that cross two gaps, so the continuation lines of long cells do no harm.
    return double(std::count_if(region.begin(), region.end(), crossesTwoGaps)) >= needed;
}

bool PdfLexoraTableDetector::HasDenseSemanticTableEvidence(const PdfLexoraSemanticRegionScores& scores)
{
    // The table score may trail the better of the other two by 0.04: 0.60 against 0.63 passes,
    // 0.60 against 0.65 does not.
    return scores.OccupancyConsistency >= 0.58 && scores.FragmentationPenalty <= 0.5
        && scores.TableScore >= std::max(scores.ListScore, scores.ParagraphScore) - 0.04;
}

// Works on the page's lines and not on the table's cells, because the cut into columns hides how
// running text reads along a line.
bool PdfLexoraTableDetector::LooksLikeParagraphLineRegion(const PdfLexoraTextLineList& lines,
                                                          const PdfLexoraTable& table)
{
    PdfLexoraTextLineList region;
    if (!TryGetRegionLines(lines, table, region))
        return false;
    PdfLexoraTextLineList kept;
    std::copy_if(region.begin(), region.end(), std::back_inserter(kept), [](const PdfLexoraTextLinePtr& line) {
        return line->HasPosition() && !line->Words().empty() && !Analyzer::IsBlank(line->Text());
    });
    if (kept.size() < 3)
        return false;
    QStringList tokens;
    double words = 0.0;
    int valueLines = 0;
    int lower = 0;
    for (std::size_t index = 0; index < kept.size(); ++index) {
        const QStringList lineTokens = Analyzer::Tokenize(kept[index]->Text());
        tokens += lineTokens;
        words += double(kept[index]->Words().size());
        if (std::count_if(lineTokens.begin(), lineTokens.end(), Analyzer::IsValueLikeToken) >= 2)
            ++valueLines;
        // The first line is left out, as a small initial letter says something about running text
        // only when another line comes before it.
        if (index > 0 && StartsWithLowercaseLetter(*kept[index]))
            ++lower;
    }
    const double count = double(kept.size());
    if (double(tokens.size()) < 6.0 * count)
        return false;
    const TokenShares shares = MeasureTokens(tokens);
    // Enough prose, few values and long lines are all required. Of 10 lines, 2 may hold two or
    // more values; a third makes 0.3 and ends the check.
    if (shares.Prose < 0.62 || shares.Value > 0.2 || words / count < 7.0 || double(valueLines) / count > 0.28)
        return false;
    // Either sign settles it: word starts that line up in three places at most, or a quarter of
    // the following lines opening in lower case, such as 2 of the 8 lines after the first of 9.
    return CountStableWordAnchors(kept) <= 3 || double(lower) / std::max(1.0, count - 1.0) >= 0.25;
}

// The most demanding of the text-table tests: it combines the shape of the grid, the kind of
// content and the absence of prose, and each of these can refuse the table.
bool PdfLexoraTableDetector::HasStrictTextTableEvidence(const PdfLexoraTable& table)
{
    const int columns = GetMaximumColumnCount(table);
    if (table.Rows().size() < 5 || columns < 4)
        return false;
    const RowList body = GetBodyRows(table);
    if (body.size() < 4)
        return false;
    CellList cells;
    QStringList tokens;
    CollectOccupied(body, cells, tokens);
    if (cells.empty() || tokens.isEmpty())
        return false;
    const int stable = CountStableTableColumns(body, columns);
    const double occupied = MeanOccupied(body);
    const double repeat = CalculateRepeatedOccupancyPatternRatio(body, columns);
    const TokenShares shares = MeasureTokens(tokens);
    const double proseRows =
        double(std::count_if(body.begin(), body.end(), IsProseLikeRow)) / double(body.size());
    // With 8 columns at least 5 must be stable, rows must fill 3 cells on average, and 48% of the
    // rows must share one pattern.
    const bool structural =
        stable >= std::max(4, CeilCount(0.55 * columns)) && occupied >= std::max(3.0, 0.42 * stable) && repeat >= 0.48;
    // One sign of typed content is enough: many values, two structured columns, or a first row
    // that reads as labels, whether or not it is marked as a header.
    const bool typed = shares.Value >= 0.24 || HasRepeatedStructuredColumns(body, columns)
        || HasStrictHeaderEvidence(table.Rows().front(), columns);
    return !LooksLikeFragmentedParagraphTable(body, cells, tokens, repeat, proseRows) && typed && structural
        && shares.Prose < 0.66 && proseRows < 0.24;
}

// The cells, the tokens and both ratios must come from the same rows; the rows themselves are
// checked here just for being present.
bool PdfLexoraTableDetector::LooksLikeFragmentedParagraphTable(const RowList& rows, const CellList& cells,
                                                               const QStringList& tokens, double repeatRatio,
                                                               double proseRowRatio)
{
    if (rows.empty() || cells.empty() || tokens.isEmpty())
        return false;
    const auto shortCells = std::count_if(cells.begin(), cells.end(), [](const PdfLexoraTableCell& cell) {
        return Analyzer::Tokenize(cell.Text()).size() < 3;
    });
    const TokenShares shares = MeasureTokens(tokens);
    const double count = double(cells.size());
    // Typical of a sentence cut at its word spaces: two thirds of the cells hold one or two
    // tokens, most tokens are prose, and cells average 2.1 tokens or fewer.
    if (double(shortCells) / count >= 0.66 && shares.Prose >= 0.54 && shares.Value <= 0.24
        && double(tokens.size()) / count <= 2.1)
        return proseRowRatio >= 0.16 || repeatRatio < 0.58;
    return false;
}

bool PdfLexoraTableDetector::LooksLikeListLineRegion(const PdfLexoraTextLineList& lines, const PdfLexoraTable& table)
{
    PdfLexoraTextLineList region;
    if (!TryGetRegionLines(lines, table, region))
        return false;
    PdfLexoraTextLineList kept;
    std::copy_if(region.begin(), region.end(), std::back_inserter(kept),
                 [](const PdfLexoraTextLinePtr& line) { return !Analyzer::IsBlank(line->Text()); });
    if (kept.size() < 2)
        return false;
    const auto listLines =
        std::count_if(kept.begin(), kept.end(), [](const PdfLexoraTextLinePtr& line) { return IsListLikeLine(*line); });
    if (listLines < 2)
        return false;
    // With 10 lines, 5 list lines are enough wherever they start.
    if (double(listLines) / double(kept.size()) >= 0.45)
        return true;
    // Items that wrap over several lines push the share below 45%. Three markers set at a common
    // left edge still show a list, say 3 in 12 lines.
    return listLines >= 3 && HasAlignedListMarkerGeometry(kept);
}

bool PdfLexoraTableDetector::IsListLikeLine(const PdfLexoraTextLine& line)
{
    if (PdfLexoraListParser::TryParse(line.Text()).Accepted)
        return true;
    // Text the list parser did not accept gets a second chance by its first visible character, so
    // leading white space is removed from a copy first.
    QString text = line.Text();
    while (!text.isEmpty() && Analyzer::IsWhiteSpace(text.front()))
        text.remove(0, 1);
    if (text.size() < 2 || !IsBulletLikeCharacter(text[0]))
        return false;
    // White space must follow the mark directly or after one more character, so a hyphen that
    // opens a longer word is not taken for a bullet.
    return Analyzer::IsWhiteSpace(text[1]) || (text.size() >= 3 && Analyzer::IsWhiteSpace(text[2]));
}

bool PdfLexoraTableDetector::HasAlignedListMarkerGeometry(const PdfLexoraTextLineList& lines)
{
    PdfLexoraTextLineList markers;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(markers), [](const PdfLexoraTextLinePtr& line) {
        return line && line->HasPosition() && IsListLikeLine(*line);
    });
    if (markers.size() < 2)
        return false;
    std::vector<double> heights;
    std::vector<double> lefts;
    for (const PdfLexoraTextLinePtr& line : markers) {
        heights.push_back(line->Height());
        lefts.push_back(line->Left());
    }
    // With markers 10 units high a start may lie up to 7 units off. The floor of 3 keeps very
    // small print from failing over slight shifts.
    const double tolerance = std::max(3.0, 0.7 * PdfLexoraTableStatistics::Median(heights, 10.0));
    // The median is used so that one indented sub-item does not move the common edge.
    const double anchor = PdfLexoraTableStatistics::Median(lefts, markers.front()->Left());
    const auto aligned = std::count_if(markers.begin(), markers.end(), [&](const PdfLexoraTextLinePtr& line) {
        return std::abs(line->Left() - anchor) <= tolerance;
    });
    // Of 5 markers 4 must line up, and two markers must both do so.
    return aligned >= std::max(2, CeilCount(0.7 * double(markers.size())));
}

// Compares single UTF-16 units, which is enough because all listed marks lie below 0x10000. The
// last two are in the private use area, where the bullets of symbol fonts often end up.
bool PdfLexoraTableDetector::IsBulletLikeCharacter(QChar character)
{
    switch (character.unicode()) {
    case 0x002A: case 0x002B: case 0x002D: case 0x00A7: case 0x00B7: case 0x2013: case 0x2014: case 0x2022:
    case 0x2023: case 0x2043: case 0x25AA: case 0x25AB: case 0x25CB: case 0x25CF: case 0x25E6: case 0xF0A7:
    case 0xF0B7:
        return true;
    default:
        return false;
    }
}

// Looks for running text cut at its word spaces into a wide grid. Six columns are the minimum,
// since narrow tables of short words are common and would be caught by mistake.
bool PdfLexoraTableDetector::LooksLikeInflatedWordFragmentGrid(const PdfLexoraTable& table)
{
    const int columns = GetMaximumColumnCount(table);
    if (table.Rows().size() < 4 || columns < 6)
        return false;
    const RowList body = GetBodyRows(table);
    if (body.size() < 3)
        return false;
    CellList cells;
    QStringList tokens;
    CollectOccupied(body, cells, tokens);
    if (cells.empty() || tokens.isEmpty())
        return false;
    const double count = double(cells.size());
    double shortCells = 0.0;
    double singleCells = 0.0;
    for (const PdfLexoraTableCell& cell : cells) {
        const qsizetype cellTokens = Analyzer::Tokenize(cell.Text()).size();
        shortCells += cellTokens < 3 ? 1.0 : 0.0;
        singleCells += cellTokens < 2 ? 1.0 : 0.0;
    }
    const TokenShares shares = MeasureTokens(tokens);
    const double names = ShareOf(tokens, IsNameLikeToken);
    // Two structured columns together with 30% values mark real data, and this exemption comes
    // before the tests on cell length, which such a table would often meet.
    if (HasRepeatedStructuredColumns(body, columns) && shares.Value >= 0.3)
        return false;
    // All three must hold: 68% of the cells with one or two tokens, 42% with a single one, and no
    // more than 1.85 tokens per cell on average.
    if (shortCells / count < 0.68 || singleCells / count < 0.42 || double(tokens.size()) / count > 1.85)
        return false;
    // With 20 columns rows must fill 6.4 cells on average. Cut-up text fills its rows, so a
    // sparser grid, or one rich in values, is not judged to be fragments.
    if (MeanOccupied(body) < std::max(4.0, 0.32 * columns) || shares.Value >= 0.42)
        return false;
    if (shares.Prose >= 0.42 || names >= 0.32)
        return true;
    // Without much prose or many names the pattern decides: word spaces fall at different places
    // from line to line, so fewer than 58% of the rows alike points to fragments.
    return CalculateRepeatedOccupancyPatternRatio(body, columns) < 0.58;
}

// A column is stable when about 38% of the rows fill it and at least two do: 4 of 10 rows. A
// single row therefore has no stable column.
int PdfLexoraTableDetector::CountStableTableColumns(const RowList& rows, int columnCount)
{
    const int needed = std::max(2, CeilCount(0.38 * double(rows.size())));
    int stable = 0;
    for (int column = 0; column < columnCount; ++column) {
        const auto occupied = std::count_if(rows.begin(), rows.end(),
                                            [column](const PdfLexoraTableRow& row) { return HasOccupiedCell(row, column); });
        if (occupied >= needed)
            ++stable;
    }
    return stable;
}

// The share of rows in the largest group with the same filled columns: 6 of 10 rows that read 1101
// give 0.6. Fewer than two rows give 0, since nothing can repeat.
double PdfLexoraTableDetector::CalculateRepeatedOccupancyPatternRatio(const RowList& rows, int columnCount)
{
    if (rows.size() < 2 || columnCount <= 0)
        return 0.0;
    QHash<QString, int> groups;
    int largest = 0;
    for (const PdfLexoraTableRow& row : rows)
        largest = std::max(largest, ++groups[BuildOccupancySignature(row, columnCount)]);
    return double(largest) / double(rows.size());
}

// One digit per column, so 1101 means that the third of four columns is empty. Cells beyond the
// column count are ignored and a short row is filled up with zeros, which makes signatures of one
// table comparable.
QString PdfLexoraTableDetector::BuildOccupancySignature(const PdfLexoraTableRow& row, int columnCount)
{
    QString signature;
    signature.reserve(std::max(0, columnCount));
    for (int column = 0; column < columnCount; ++column)
        signature.append(HasOccupiedCell(row, column) ? QLatin1Char('1') : QLatin1Char('0'));
    return signature;
}

bool PdfLexoraTableDetector::HasRepeatedStructuredColumns(const RowList& rows, int columnCount)
{
    const int needed = std::max(2, CeilCount(0.38 * double(rows.size())));
    int structured = 0;
    for (int column = 0; column < columnCount; ++column) {
        QStringList texts;
        for (const PdfLexoraTableRow& row : rows) {
            if (HasOccupiedCell(row, column))
                texts.push_back(row.Cells()[std::size_t(column)].Text());
        }
        // A column with few texts is passed over, as a share taken from one or two cells says
        // little.
        if (int(texts.size()) < needed)
            continue;
        const auto valued =
            std::count_if(texts.begin(), texts.end(), [](const QString& text) { return CountValueLikeTokens(text) > 0; });
        double tokens = 0.0;
        for (const QString& text : texts)
            tokens += double(Analyzer::Tokenize(text).size());
        const double count = double(texts.size());
        // A column is structured when 45% of its texts contain a value, or when its texts are
        // short, 2.3 tokens on average at most, and alike in form. The second way admits columns
        // of codes or brief terms.
        if (double(valued) / count >= 0.45
            || (tokens / count <= 2.3 && Analyzer::IsStructurallyConsistentTextSet(texts, 0.62)))
            ++structured;
    }
    return structured >= 2;
}

bool PdfLexoraTableDetector::HasStrictHeaderEvidence(const PdfLexoraTableRow& row, int columnCount)
{
    CellList cells;
    std::copy_if(row.Cells().begin(), row.Cells().end(), std::back_inserter(cells), IsOccupied);
    // With 8 columns 4 header cells must be filled. The floor of 3 means that a row with two
    // filled cells cannot be strict header evidence.
    if (int(cells.size()) < std::max(3, CeilCount(0.45 * columnCount)))
        return false;
    const auto labels = std::count_if(cells.begin(), cells.end(), [](const PdfLexoraTableCell& cell) {
        const qsizetype tokens = Analyzer::Tokenize(cell.Text()).size();
        return tokens >= 1 && tokens <= 4 && CountValueLikeTokens(cell.Text()) == 0
            && !Analyzer::HasSentencePunctuation(cell.Text());
    });
    // The share is taken over the filled cells, not the columns: of 6 filled cells 4 must be
    // labels, so a unit or a year among them is tolerated.
    return labels >= std::max(3, CeilCount(0.55 * double(cells.size())));
}

// Works on the cleaned token and asks for an upper-case first character and a length of two, so a
// lone initial does not count but an abbreviation in capitals does.
bool PdfLexoraTableDetector::IsNameLikeToken(const QString& token)
{
    const QString cleaned = Analyzer::CleanToken(token);
    return cleaned.size() >= 2 && std::any_of(cleaned.cbegin(), cleaned.cend(), Analyzer::IsLetter)
        && cleaned.front().isUpper();
}

// Counts the places where word starts line up over the lines. Running text has few such places
// beyond its margin, whereas table columns give several. The lines must not be null.
int PdfLexoraTableDetector::CountStableWordAnchors(const PdfLexoraTextLineList& lines)
{
    std::vector<double> heights;
    std::vector<PdfLexoraPositionClusters::Position> positions;
    for (int index = 0; index < int(lines.size()); ++index) {
        heights.push_back(lines[std::size_t(index)]->Height());
        // Each left edge carries the index of its line, so that a position can be told apart by
        // the lines that support it.
        for (const PdfLexoraWord& word : lines[std::size_t(index)]->Words())
            positions.push_back({word.Left, index});
    }
    const double tolerance = std::max(5.0, 0.72 * PdfLexoraTableStatistics::Median(heights, 10.0));
    // With 10 lines a position needs a support of 4, and with a handful of lines at least 2.
    const int needed = std::max(2, CeilCount(0.35 * double(lines.size())));
    return int(PdfLexoraPositionClusters::SupportedMeans(
                   PdfLexoraPositionClusters::Build(std::move(positions), tolerance), needed)
                   .size());
}

// The first letter decides and marks before it are skipped: "(see" gives true. A digit that comes
// first gives false, as does a line without letters.
bool PdfLexoraTableDetector::StartsWithLowercaseLetter(const PdfLexoraTextLine& line)
{
    for (const QChar character : line.Text()) {
        if (Analyzer::IsLetter(character))
            return character.isLower();
        if (Analyzer::IsDecimalDigit(character))
            return false;
    }
    return false;
}

bool PdfLexoraTableDetector::IsProseLikeRow(const PdfLexoraTableRow& row)
{
    // A cheap first test on the single cells: rows without any sentence mark leave before their
    // texts are joined and measured.
    if (std::none_of(row.Cells().begin(), row.Cells().end(), [](const PdfLexoraTableCell& cell) {
            return Analyzer::HasSentencePunctuationMark(cell.Text());
        }))
        return false;
    QStringList texts;
    for (const PdfLexoraTableCell& cell : row.Cells())
        texts.push_back(cell.Text());
    // The cells are joined because a sentence cut into columns shows its length and its share of
    // prose only as a whole.
    const QString text = Analyzer::TrimWhiteSpace(texts.join(QLatin1Char(' ')));
    if (!Analyzer::HasSentencePunctuation(text))
        return false;
    const TokenShares shares = MeasureTokens(Analyzer::Tokenize(text));
    // Fewer than 7 tokens are too short to call prose, and a row with 38% values or more is taken
    // as data even when it ends like a sentence.
    return shares.Count >= 7 && shares.Prose >= 0.58 && shares.Value < 0.38;
}

} // namespace qzo
