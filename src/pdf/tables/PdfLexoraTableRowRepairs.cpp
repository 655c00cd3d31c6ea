/*
 * Repairs the rows of a detected table: it joins rows that are wrapped lines of the same cells,
 * reads cell texts again from the text lines, splits body rows holding two records, and cuts off
 * trailing rows that read as prose. Each repair works on copies of rows and cells and returns the
 * given pointer when nothing changed, otherwise a new table. The repairs that read words from
 * lines first look up one baseline per row and give up when the counts differ. The trims also move
 * the table's end line index back, matching the words of the removed rows against the last lines
 * where lines are given.
 */
#include "pdf/tables/PdfLexoraTableRowRepairs.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/PdfLexoraTableCellAssigner.h"
#include "pdf/tables/PdfLexoraTableDetector.h"
#include "pdf/tables/PdfLexoraTableQualityMeasures.h"
#include "pdf/tables/PdfLexoraTableRowWords.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace qzo {

using Repairs = PdfLexoraTableRowRepairs;
using Measures = PdfLexoraTableQualityMeasures;
using Analyzer = PdfLexoraTextStructureAnalyzer;

namespace {

// Rounds the share up and applies the floor: floor 4 and share 0.34 give 4 for 8 columns (ceil
// 2.72 = 3) and 6 for 15 (ceil 5.1).
qint32 AtLeastShare(qint32 floor, double share, qsizetype count)
{
    return std::max(floor, qint32(std::ceil(share * double(count))));
}

// A covered cell lies under another cell's span, so it counts as empty whatever text it carries.
bool IsOccupied(const PdfLexoraTableCell& cell)
{
    return !cell.IsCovered() && !Analyzer::IsBlank(cell.Text());
}

// Callers use this count as the index of the first body row, which requires the header rows to
// stand together at the top.
qint32 HeaderRowCount(const PdfLexoraTable& table)
{
    return qint32(std::count_if(table.Rows().begin(), table.Rows().end(),
                                [](const PdfLexoraTableRow& row) { return row.IsHeader(); }));
}

bool IsProseOrLeak(const PdfLexoraTableRow& row, qint32 columnCount)
{
    return PdfLexoraTableDetector::IsProseLikeRow(row) || Measures::IsCollapsedParagraphLeakRow(row, columnCount);
}

qsizetype CountValueLike(const QStringList& tokens)
{
    return std::count_if(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken);
}

// Cells after the first that hold a value (a figure, a date, an amount with its unit), as the cells of a
// record do beside its wrapped label; a paragraph's line cut at the column gaps leaves words in
// every piece.
qsizetype CountLoneValueCells(const PdfLexoraTableRow& row)
{
    qsizetype count = 0;
    // The first cell is left out because it holds the record's label, which may itself contain a
    // number.
    for (std::size_t c = 1; c < row.Cells().size(); ++c) {
        const PdfLexoraTableCell& cell = row.Cells()[c];
        if (!IsOccupied(cell))
            continue;
        const QStringList tokens = Analyzer::Tokenize(cell.Text());
        // At most three tokens, at least half of them value-like: one value in two tokens counts,
        // one in three does not.
        count += !tokens.isEmpty() && tokens.size() <= 3 && 2 * CountValueLike(tokens) >= tokens.size() ? 1 : 0;
    }
    return count;
}

// Whether the row reads as a record: values in two of its cells, or a value beside a short key
// with text in a third cell.
bool HoldsRecord(const PdfLexoraTableRow& row)
{
    const qsizetype values = CountLoneValueCells(row);
    if (values >= 2)
        return true;
    if (values == 0 || row.Cells().empty() || Analyzer::Tokenize(row.Cells().front().Text()).size() > 3)
        return false;
    // The count includes the first cell, so a short key, one value and one further text are
    // enough.
    return std::count_if(row.Cells().begin(), row.Cells().end(), IsOccupied) >= 3;
}

// Keeps the first rows and the start line; kept must not exceed the row count, and the caller
// supplies the matching end line.
PdfLexoraTablePtr WithFirstRows(const PdfLexoraTable& table, qsizetype kept, qint32 endLineIndex)
{
    return PdfLexoraTable::Create(Repairs::RowList(table.Rows().begin(), table.Rows().begin() + kept),
                                  table.StartLineIndex(), endLineIndex);
}

} // namespace

// --- Lines of one cell ---

namespace {

using CellWords = std::vector<std::vector<PdfLexoraWord>>;

// Joins the cells of `lower` into those of `upper`, its lines going on with the row above: where
// the words of both rows were found, a joined cell is read again from them (a cell that took in
// the words of two columns reads each column's lines in turn), else its texts follow each other.
void JoinRowInto(PdfLexoraTableRow& upper, CellWords& upperWords, const PdfLexoraTableRow& lower,
                 const CellWords& lowerWords)
{
    // Once one joined line has no words, the whole row falls back to joining texts, for later
    // lines too. Rebuilding a cell from the remaining words would drop the text of the line whose
    // words are missing.
    if (lowerWords.empty())
        upperWords.clear();
    // Cells are indexed by the columns of `lower`, so both rows must have the same number of
    // cells. They must also be free of spans, since joined cells are written back with span 1;
    // both callers check this first.
    std::vector<PdfLexoraTableCell> cells = upper.Cells();
    for (std::size_t c = 0; c < lower.Cells().size(); ++c) {
        const QString below = lower.Cells()[c].Text().trimmed();
        const QString above = cells[c].Text().trimmed();
        if (below.isEmpty())
            continue;
        if (upperWords.empty()) {
            cells[c] = PdfLexoraTableCell(above.isEmpty() ? below : above + u' ' + below, 1, 1, false);
            continue;
        }
        // The lower row's words go behind those already collected, and they stay in upperWords so
        // that a third line can be added and the cell built again from all of them.
        upperWords[c].insert(upperWords[c].end(), lowerWords[c].begin(), lowerWords[c].end());
        cells[c] = PdfLexoraTableCell(PdfLexoraTableCellAssigner::BuildCellText(upperWords[c]), 1, 1, false);
    }
    upper = PdfLexoraTableRow(std::move(cells), upper.IsHeader());
}

} // namespace

PdfLexoraTablePtr Repairs::JoinCellContinuationRows(const PdfLexoraTablePtr& table, const PdfLexoraTextLineList& lines)
{
    // With fewer than three rows there is no second step between rows to compare a step with.
    if (!table || table->Rows().size() < 3)
        return table;
    const std::vector<double> baselines = PdfLexoraTableRowWords::FindRowBaselines(*table, lines);
    // Baselines are read by row index below, so a missing one would pair rows with the wrong
    // heights.
    if (baselines.size() != table->Rows().size())
        return table;
    // Rows stand apart by the table's widest step between body rows; a line clearly closer to the
    // row above than that goes on with it.
    double widest = 0.0;
    // The step from a header to the row below it is left out, as it may be wider than those in the
    // body and would make ordinary rows look close.
    for (std::size_t i = 1; i < baselines.size(); ++i)
        if (!table->Rows()[i - 1].IsHeader())
            widest = std::max(widest, baselines[i - 1] - baselines[i]);
    const std::vector<bool> figureColumns = FindFigureColumns(*table);
    RowList rows;
    // The words of each joined row's cells, where its lines' words were found; a cell that took in
    // the words of two columns reads each column's lines in turn once its rows are joined.
    std::vector<CellWords> words;
    bool joined = false;
    for (std::size_t i = 0; i < table->Rows().size(); ++i) {
        const PdfLexoraTableRow& row = table->Rows()[i];
        // With a widest step of 20, a row less than 16 below the one above may join it. The
        // distance is taken from the row directly above, not from the first line of the joined
        // row, so a cell wrapped over three lines joins step by step. Evenly spaced rows are not
        // close.
        const bool close = i > 0 && baselines[i - 1] - baselines[i] < 0.8 * widest;
        if (rows.empty() || !close || !IsCellContinuationRow(rows.back(), row, figureColumns)) {
            rows.push_back(row);
            // Kept parallel to `rows`, while the lookup uses the index in the original table;
            // after a join the two indices differ.
            words.push_back(PdfLexoraTableRowWords::FindCellWords(*table, i, lines, baselines));
            continue;
        }
        JoinRowInto(rows.back(), words.back(), row,
                    PdfLexoraTableRowWords::FindCellWords(*table, i, lines, baselines));
        joined = true;
    }
    if (!joined)
        return table;
    return PdfLexoraTable::Create(std::move(rows), table->StartLineIndex(), table->EndLineIndex());
}

PdfLexoraTablePtr Repairs::ReadCellsFromLines(const PdfLexoraTablePtr& table, const PdfLexoraTextLineList& lines)
{
    if (!table || table->Rows().empty() || lines.empty())
        return table;
    const std::vector<double> baselines = PdfLexoraTableRowWords::FindRowBaselines(*table, lines);
    if (baselines.size() != table->Rows().size())
        return table;
    RowList rows = table->Rows();
    bool changed = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CellWords words = PdfLexoraTableRowWords::FindCellWords(*table, i, lines, baselines);
        CellList cells = rows[i].Cells();
        // Words that cannot be matched cell by cell leave the row as it was.
        if (words.size() != cells.size())
            continue;
        bool rowChanged = false;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // A single word has no order to correct, and a covered or blank cell must not gain
            // text here.
            if (!IsOccupied(cells[c]) || words[c].size() < 2)
                continue;
            QString text = PdfLexoraTableCellAssigner::BuildCellText(words[c]);
            if (text == cells[c].Text())
                continue;
            // Only the text is replaced; spans are carried over so that the row still fits the
            // grid.
            cells[c] = PdfLexoraTableCell(std::move(text), cells[c].ColumnSpan(), cells[c].RowSpan(), false);
            rowChanged = true;
        }
        if (rowChanged) {
            rows[i] = PdfLexoraTableRow(std::move(cells), rows[i].IsHeader());
            changed = true;
        }
    }
    if (!changed)
        return table;
    return PdfLexoraTable::Create(std::move(rows), table->StartLineIndex(), table->EndLineIndex(), table->IsFramed());
}

PdfLexoraTablePtr Repairs::JoinRowsWithinBands(const PdfLexoraTablePtr& table, const PdfLexoraTextLineList& lines,
                                               const std::vector<Band>& bands)
{
    // With a single band there is no boundary between bands that could tell rows apart.
    if (!table || table->Rows().size() < 2 || bands.size() < 2)
        return table;
    const std::vector<double> baselines = PdfLexoraTableRowWords::FindRowStartBaselines(*table, lines);
    if (baselines.size() != table->Rows().size())
        return table;
    // Tops and bottoms go into one list, because any edge between two baselines separates them,
    // whichever band it belongs to.
    std::vector<double> bandEdges;
    for (const Band& band : bands) {
        bandEdges.push_back(band.Top);
        bandEdges.push_back(band.Bottom);
    }
    // Both comparisons are strict, so an edge exactly at a baseline does not count as lying
    // between.
    const auto edgesBetween = [&](double low, double high) {
        return std::count_if(bandEdges.begin(), bandEdges.end(), [&](double y) { return y > low && y < high; });
    };
    // Requires an edge somewhere above and one somewhere below. Rows outside the banded area have
    // no edge between them either and would otherwise be taken for one band.
    const auto inside = [&](double baseline) {
        return edgesBetween(baseline, std::numeric_limits<double>::infinity()) > 0
               && edgesBetween(-std::numeric_limits<double>::infinity(), baseline) > 0;
    };
    // Joining a row that has spans or covered cells would leave the spans of neighbouring rows
    // pointing at the wrong rows.
    const auto plain = [](const PdfLexoraTableRow& row) {
        return std::none_of(row.Cells().begin(), row.Cells().end(), [](const PdfLexoraTableCell& cell) {
            return cell.IsCovered() || cell.ColumnSpan() > 1 || cell.RowSpan() > 1;
        });
    };
    // The words of each joined row's cells where its lines' words are found: a cell that took in
    // the words of two columns reads each column's lines in turn once its rows are joined.
    const std::vector<double> wordBaselines = PdfLexoraTableRowWords::FindRowBaselines(*table, lines);
    const auto cellWords = [&](std::size_t i) {
        return PdfLexoraTableRowWords::FindCellWords(*table, i, lines, wordBaselines);
    };
    RowList rows;
    std::vector<CellWords> words;
    bool joined = false;
    for (std::size_t i = 0; i < table->Rows().size(); ++i) {
        const PdfLexoraTableRow& row = table->Rows()[i];
        // With bands 100 to 80 and 80 to 60, baselines 95 and 85 have no edge between them and
        // share a band, while 85 and 75 are parted by the edge at 80.
        const bool sameBand = i > 0 && inside(baselines[i - 1]) && inside(baselines[i])
                              && edgesBetween(baselines[i], baselines[i - 1]) == 0;
        // The checks run on the joined row so far, so a band of three lines is gathered one row at
        // a time. Header rows stay as they are.
        if (rows.empty() || !sameBand || rows.back().IsHeader() || row.IsHeader() || !plain(rows.back())
            || !plain(row) || rows.back().Cells().size() != row.Cells().size()) {
            rows.push_back(row);
            words.push_back(cellWords(i));
            continue;
        }
        JoinRowInto(rows.back(), words.back(), row, cellWords(i));
        joined = true;
    }
    if (!joined)
        return table;
    return PdfLexoraTable::Create(std::move(rows), table->StartLineIndex(), table->EndLineIndex());
}

// The result reaches only to the last column occupied in some body row, so it can be shorter than
// a row and callers must check the index.
std::vector<bool> Repairs::FindFigureColumns(const PdfLexoraTable& table)
{
    std::vector<int> figures;
    std::vector<int> filled;
    for (const PdfLexoraTableRow& row : table.Rows()) {
        if (row.IsHeader())
            continue;
        for (std::size_t c = 0; c < row.Cells().size(); ++c) {
            if (!IsOccupied(row.Cells()[c]))
                continue;
            if (filled.size() <= c) {
                filled.resize(c + 1, 0);
                figures.resize(c + 1, 0);
            }
            ++filled[c];
            // A cell counts once, however many figures it holds.
            figures[c] += CountValueLike(Analyzer::Tokenize(row.Cells()[c].Text())) > 0 ? 1 : 0;
        }
    }
    std::vector<bool> columns(filled.size(), false);
    // A column needs two figures and figures in at least half of its filled cells: 3 of 5 pass, 2
    // of 5 do not.
    for (std::size_t c = 0; c < filled.size(); ++c)
        columns[c] = figures[c] >= 2 && 2 * figures[c] >= filled[c];
    return columns;
}

bool Repairs::IsCellContinuationRow(const PdfLexoraTableRow& upper, const PdfLexoraTableRow& lower,
                                    const std::vector<bool>& figureColumns)
{
    const CellList& above = upper.Cells();
    const CellList& below = lower.Cells();
    if (upper.IsHeader() != lower.IsHeader() || above.size() != below.size() || below.empty())
        return false;
    bool filled = false;
    // Set when a cell with text above has nothing below. Without such a gap the lower row fills
    // every column the upper one does and is a record of its own.
    bool keyLeftEmpty = false;
    for (std::size_t c = 0; c < below.size(); ++c) {
        if (above[c].IsCovered() || below[c].IsCovered() || above[c].ColumnSpan() > 1 || below[c].ColumnSpan() > 1
            || above[c].RowSpan() > 1 || below[c].RowSpan() > 1)
            return false;
        const QString text = below[c].Text().trimmed();
        const QString over = above[c].Text().trimmed();
        if (text.isEmpty()) {
            keyLeftEmpty = keyLeftEmpty || !over.isEmpty();
            continue;
        }
        const QStringList tokens = Analyzer::Tokenize(text);
        // A column of figures holds one figure a row: a figure alone below goes on with a cell
        // that has none yet (a currency or unit set on the line above), never with one that has.
        const bool completes = c < figureColumns.size() && figureColumns[c]
                               && CountValueLike(Analyzer::Tokenize(over)) == 0;
        // Text under an empty cell starts something new, as does text after a full stop, colon or
        // semicolon. A text that yields no tokens also counts as all figures, since 0 equals 0.
        // One refusing cell rejects the whole row.
        if (over.isEmpty() || over.endsWith(u'.') || over.endsWith(u':') || over.endsWith(u';')
            || (CountValueLike(tokens) == tokens.size() && !completes))
            return false;
        filled = true;
    }
    // "Freight and | 120" over "handling |" passes: the first cell goes on and the second is left
    // empty below.
    return filled && keyLeftEmpty;
}

// --- Trailing prose ---

PdfLexoraTablePtr Repairs::TrimTrailingProseRows(const PdfLexoraTablePtr& table, const PdfLexoraTextLineList& lines)
{
    // Unlike the joins above, this and the repairs that follow need a table that is not null.
    const RowList& rows = table->Rows();
    const qint32 rowCount = qint32(rows.size());
    if (rowCount < 4)
        return table;
    const qint32 headers = HeaderRowCount(*table);
    const qint32 columns = PdfLexoraTableDetector::GetMaximumColumnCount(*table);
    qint32 kept = -1;
    // Looks for the first prose row from which on at most 42 percent of the rows are table-like,
    // keeping at least four rows after the headers. With 12 rows and a prose row at 8, one
    // table-like row among the last four gives 0.25 and cuts there; two give 0.5 and the search
    // goes on.
    for (qint32 k = headers + 4; k < rowCount && kept < 0; ++k) {
        if (!IsProseOrLeak(rows[std::size_t(k)], columns))
            continue;
        const auto tableLike = std::count_if(rows.begin() + k, rows.end(), IsStructurallyTableLikeRow);
        if (double(tableLike) / double(rowCount - k) <= 0.42)
            kept = k;
    }
    if (kept < 0) {
        // No cut was found from above, so an unbroken run of prose is counted from the bottom. A
        // header, a row that is not prose or one that holds a record ends it, which keeps records
        // with long wrapped labels.
        qint32 prose = 0;
        for (qint32 i = rowCount - 1; i >= 0; --i) {
            const PdfLexoraTableRow& row = rows[std::size_t(i)];
            if (row.IsHeader() || !IsProseOrLeak(row, columns) || HoldsRecord(row))
                break;
            ++prose;
        }
        // At least two rows must be left, or the table stays whole.
        if (prose == 0 || rowCount - prose < 2)
            return table;
        kept = rowCount - prose;
    }
    const qint32 removed = rowCount - kept;
    // Without lines to compare, each removed row is taken as one line, and the end does not move
    // before the start.
    const qint32 end = lines.empty() ? std::max(table->StartLineIndex(), table->EndLineIndex() - removed)
                                     : EstimateTrimmedEndLineIndex(lines, *table, removed);
    return WithFirstRows(*table, kept, end);
}

bool Repairs::IsStructurallyTableLikeRow(const PdfLexoraTableRow& row)
{
    qint32 cells = 0;
    QStringList tokens;
    for (const PdfLexoraTableCell& cell : row.Cells()) {
        if (Analyzer::IsBlank(cell.Text()))
            continue;
        ++cells;
        tokens << Analyzer::Tokenize(cell.Text());
    }
    if (cells < 2 || tokens.isEmpty())
        return false;
    const qsizetype values = CountValueLike(tokens);
    // Two values across at least two cells are enough, however much text stands beside them.
    if (values > 1)
        return true;
    // With one value or none the row needs four cells and a value share of 0.22: one value in 4
    // tokens (0.25) passes, one in 5 (0.2) does not.
    return cells > 3 && double(values) / double(tokens.size()) >= 0.22;
}

// --- Rows holding two records ---

PdfLexoraTablePtr Repairs::SplitMergedBodyRows(const PdfLexoraTablePtr& table)
{
    const qint32 columns = PdfLexoraTableDetector::GetMaximumColumnCount(*table);
    if (table->Rows().size() < 4 || columns < 4)
        return table;
    RowList rows;
    bool split = false;
    for (const PdfLexoraTableRow& row : table->Rows()) {
        // Header rows are passed on unsplit, and the halves are not tested again, so a row gives
        // at most two.
        const auto halves = row.IsHeader() ? std::nullopt : TrySplitMergedBodyRow(row, columns);
        if (!halves) {
            rows.push_back(row);
            continue;
        }
        rows.push_back(halves->first);
        rows.push_back(halves->second);
        split = true;
    }
    if (!split)
        return table;
    return PdfLexoraTable::Create(std::move(rows), table->StartLineIndex(), table->EndLineIndex());
}

std::optional<std::pair<PdfLexoraTableRow, PdfLexoraTableRow>> Repairs::TrySplitMergedBodyRow(
    const PdfLexoraTableRow& row, qint32 columnCount)
{
    // Missing cells are filled up first, so that both halves get an entry for every column.
    const CellList cells = NormalizeRowCells(row, columnCount);
    const auto occupied = std::count_if(cells.begin(), cells.end(), IsOccupied);
    if (occupied < AtLeastShare(4, 0.34, columnCount) || PdfLexoraTableDetector::IsProseLikeRow(row))
        return std::nullopt;
    const auto evidence = std::count_if(cells.begin(), cells.end(), [](const PdfLexoraTableCell& cell) {
        return HasStrongTwoRecordSplitEvidence(cell.Text());
    });
    // At least three cells, and about a third of the occupied ones, must look like two records: 4
    // of 10.
    if (evidence < AtLeastShare(3, 0.34, occupied))
        return std::nullopt;
    CellList upper;
    CellList lower;
    for (const PdfLexoraTableCell& cell : cells) {
        // An empty column stays empty in both halves. The lower one gets a plain cell, so a
        // covered mark is not repeated there.
        if (cell.IsCovered() || Analyzer::IsBlank(cell.Text())) {
            upper.push_back(cell);
            lower.emplace_back(QString(), 1, 1, false);
        } else if (const auto parts = TrySplitCellTextIntoTwoRecords(cell.Text())) {
            upper.emplace_back(parts->first, 1, 1, false);
            lower.emplace_back(parts->second, 1, 1, false);
        } else {
            // A text that cannot be divided belongs to both records: it spans the two new rows,
            // and the cell below it is marked covered to match.
            upper.emplace_back(cell.Text(), 1, 2, false);
            lower.emplace_back(QString(), 1, 1, true);
        }
    }
    PdfLexoraTableRow upperRow(std::move(upper), false);
    PdfLexoraTableRow lowerRow(std::move(lower), false);
    // The split is dropped unless each half passes as a table row by itself and keeps at least
    // three occupied cells, or a quarter of the columns if that is more.
    if (!IsStructurallyTableLikeRow(upperRow) || !IsStructurallyTableLikeRow(lowerRow)
        || std::min(PdfLexoraTableDetector::CountOccupiedCells(upperRow), PdfLexoraTableDetector::CountOccupiedCells(lowerRow))
            < AtLeastShare(3, 0.25, columnCount))
        return std::nullopt;
    return std::make_pair(std::move(upperRow), std::move(lowerRow));
}

bool Repairs::HasStrongTwoRecordSplitEvidence(const QString& text)
{
    const QStringList tokens = Analyzer::Tokenize(text);
    if (tokens.size() <= 2)
        return false;
    const qsizetype values = CountValueLike(tokens);
    // Four or more tokens with two values among them suggest a value for each record.
    if (tokens.size() > 3 && values > 1)
        return true;
    // Otherwise three to five tokens without any value qualify if each is under 15 characters
    // after cleaning, as with short names set one above the other.
    return tokens.size() <= 5 && values == 0 && std::all_of(tokens.begin(), tokens.end(), [](const QString& t) {
               return Analyzer::CleanToken(t).size() < 15;
           });
}

std::optional<std::pair<QString, QString>> Repairs::TrySplitCellTextIntoTwoRecords(const QString& text)
{
    const QStringList pieces = Measures::SplitDisplayTokens(text);
    if (pieces.size() < 2)
        return std::nullopt;
    // Must come before the cut in halves, which would turn "Item Item 4 7" into "Item Item" and "4
    // 7" instead of "Item 4" and "Item 7".
    if (const auto repeated = TrySplitRepeatedLeadingRecordTokens(pieces))
        return repeated;
    // Two pieces are parted only when both are short words; a value with its unit stays in one
    // cell.
    if (pieces.size() == 2) {
        const auto isShortWord = [](const QString& piece) {
            return Analyzer::CleanToken(piece).size() < 9 && !Analyzer::IsValueLikeToken(piece);
        };
        if (isShortWord(pieces[0]) && isShortWord(pieces[1]))
            return std::make_pair(pieces[0], pieces[1]);
        return std::nullopt;
    }
    // The upper half takes the extra piece of an odd count: 5 pieces give 3 and 2.
    const qsizetype half = qsizetype(std::ceil(0.5 * double(pieces.size())));
    const QString first = pieces.mid(0, half).join(QLatin1Char(' '));
    const QString second = pieces.mid(half).join(QLatin1Char(' '));
    if (Analyzer::IsBlank(first) || Analyzer::IsBlank(second))
        return std::nullopt;
    return std::make_pair(first, second);
}

// Pairs the first token with the third and the second with the fourth. The repeated token must
// contain a letter, since two equal numbers side by side are no sign of a repeated label.
std::optional<std::pair<QString, QString>> Repairs::TrySplitRepeatedLeadingRecordTokens(const QStringList& tokens)
{
    if (tokens.size() != 4 || tokens[0].compare(tokens[1], Qt::CaseInsensitive) != 0
        || !std::any_of(tokens[0].begin(), tokens[0].end(), Analyzer::IsLetter))
        return std::nullopt;
    return std::make_pair(tokens[0] + QLatin1Char(' ') + tokens[2], tokens[1] + QLatin1Char(' ') + tokens[3]);
}

// --- Tails that differ from the body ---

PdfLexoraTablePtr Repairs::TrimDistributionShiftTailRows(const PdfLexoraTextLineList& lines,
                                                         const PdfLexoraTablePtr& table)
{
    const RowList& rows = table->Rows();
    const qint32 rowCount = qint32(rows.size());
    if (rowCount <= 5)
        return table;
    const qint32 headers = HeaderRowCount(*table);
    const qint32 bodyCount = rowCount - std::min(headers, rowCount);
    if (bodyCount <= 4)
        return table;
    const qint32 columns = PdfLexoraTableDetector::GetMaximumColumnCount(*table);
    std::vector<RowDistributionFeature> reference;
    // The reference is the body without its last three rows, though at least three rows: 7 of 10
    // body rows, 3 of 5. The check for more than four body rows keeps the index in range.
    for (qint32 i = 0; i < std::max(3, bodyCount - 3); ++i)
        reference.push_back(CreateRowDistributionFeature(rows[std::size_t(headers + i)], columns));
    // Only the last four rows are candidates, and at least four body rows stay. With 12 rows and
    // one header, rows 8 to 11 are tested; the first that differs is removed together with
    // everything below it.
    for (qint32 s = std::max(headers + 4, rowCount - 4); s < rowCount; ++s) {
        if (IsDistributionShiftTailRow(rows[std::size_t(s)], columns, reference))
            return WithFirstRows(*table, s, EstimateTrimmedEndLineIndex(lines, *table, rowCount - s));
    }
    return table;
}

bool Repairs::IsDistributionShiftTailRow(const PdfLexoraTableRow& row, qint32 columnCount,
                                         const std::vector<RowDistributionFeature>& reference)
{
    RowDistributionFeature mean;
    for (const RowDistributionFeature& f : reference) {
        mean.Fill += f.Fill;
        mean.ValueTokenRatio += f.ValueTokenRatio;
        mean.ProseTokenRatio += f.ProseTokenRatio;
        mean.DominantCellShare += f.DominantCellShare;
    }
    // Avoids a division by zero when the reference is empty.
    const double count = double(std::max<std::size_t>(1, reference.size()));
    mean = {mean.Fill / count, mean.ValueTokenRatio / count, mean.ProseTokenRatio / count,
            mean.DominantCellShare / count};
    const RowDistributionFeature f = CreateRowDistributionFeature(row, columnCount);
    // Only changes towards prose add up: more text in one cell, fewer filled cells, fewer values,
    // more prose words. Each is divided by its own scale. A dominant share rising from 0.3 to 0.9
    // gives 2, a fill falling from 0.8 to 0.36 gives another 2, and their sum of 4 passes the
    // limit of 3.
    const double shift = std::max(0.0, f.DominantCellShare - mean.DominantCellShare) / 0.3
        + std::max(0.0, mean.Fill - f.Fill) / 0.22 + std::max(0.0, mean.ValueTokenRatio - f.ValueTokenRatio) / 0.24
        + std::max(0.0, f.ProseTokenRatio - mean.ProseTokenRatio) / 0.24;
    // The shift alone does not remove a row: a sparse subtotal that does not read as prose stays.
    return shift >= 3.0 && IsProseOrLeak(row, columnCount);
}

Repairs::RowDistributionFeature Repairs::CreateRowDistributionFeature(const PdfLexoraTableRow& row,
                                                                      qint32 columnCount)
{
    qint32 cells = 0;
    qsizetype dominant = 0;
    QStringList tokens;
    for (const PdfLexoraTableCell& cell : NormalizeRowCells(row, columnCount)) {
        if (!IsOccupied(cell))
            continue;
        ++cells;
        const QStringList own = Analyzer::Tokenize(cell.Text());
        // The largest token count in one cell. Cells with 6, 1 and 1 tokens in 4 columns give a
        // dominant share of 6 / 8 and a fill of 3 / 4.
        dominant = std::max(dominant, own.size());
        tokens << own;
    }
    // A row without tokens returns here because the ratios below divide by their number.
    if (tokens.isEmpty())
        return {};
    const double total = double(tokens.size());
    return {double(cells) / double(std::max(1, columnCount)), double(CountValueLike(tokens)) / total,
            double(std::count_if(tokens.begin(), tokens.end(), Analyzer::IsProseLikeToken)) / total,
            double(dominant) / total};
}

qint32 Repairs::EstimateTrimmedEndLineIndex(const PdfLexoraTextLineList& lines, const PdfLexoraTable& table,
                                            qint32 removedRowCount)
{
    const qint32 start = table.StartLineIndex();
    const qint32 end = table.EndLineIndex();
    // Nothing removed, or an empty line range, leaves the end as it is.
    if (end < start || removedRowCount < 1)
        return end;
    // The lines at the end of the table whose words all belong to the removed rows leave the
    // table with them, however many lines a removed row took; without such lines, one line per
    // removed row.
    std::map<QString, qint32> removedTokens;
    const RowList& rows = table.Rows();
    for (qsizetype i = std::max<qsizetype>(0, qsizetype(rows.size()) - removedRowCount); i < qsizetype(rows.size()); ++i) {
        for (const PdfLexoraTableCell& cell : rows[std::size_t(i)].Cells()) {
            for (const QString& token : Analyzer::Tokenize(cell.Text()))
                ++removedTokens[token];
        }
    }
    qint32 matchedEnd = end;
    // Goes upwards from the last line and stops before the start line, so the table keeps at least
    // that one.
    for (qint32 i = std::min(end, qint32(lines.size()) - 1); i > start; --i) {
        const QStringList tokens = Analyzer::Tokenize(lines[std::size_t(i)]->Text());
        std::map<QString, qint32> remaining = removedTokens;
        const bool consumed = !tokens.isEmpty() && std::all_of(tokens.begin(), tokens.end(), [&](const QString& t) {
            // Each removed word can be used up once, so a word standing twice in a line must occur
            // twice in the removed rows. An unknown word starts at zero and fails.
            return remaining[t]-- > 0;
        });
        // The first line with a foreign word, or with no tokens, ends the search: it may belong to
        // a row that stays.
        if (!consumed)
            break;
        removedTokens = std::move(remaining);
        matchedEnd = i - 1;
    }
    const qint32 estimated = matchedEnd < end ? matchedEnd : end - removedRowCount;
    // The result is held to the last existing line first and to the start last, so the start wins
    // when the two conflict.
    return std::max(std::min(estimated, qint32(lines.size()) - 1), start);
}

// Pads with blank cells up to columnCount; a row that is already longer is not cut.
Repairs::CellList Repairs::NormalizeRowCells(const PdfLexoraTableRow& row, qint32 columnCount)
{
    CellList cells = row.Cells();
    while (qint32(cells.size()) < columnCount)
        cells.emplace_back(QString(), 1, 1, false);
    return cells;
}

} // namespace qzo
