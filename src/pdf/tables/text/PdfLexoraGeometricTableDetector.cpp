/*
 * Finds tables by the position of words on the page. Words are clustered into visual rows from top
 * to bottom, and from each start row windows of growing length are tried with different numbers of
 * header rows. For a window, columns are derived, the body is cut into records and the result is
 * scored, at first mostly from word facts and without building the table. The best window is then
 * built in full and may take in rows below it. Slices and records point into the row list, which
 * must stay unchanged meanwhile.
 */
#include "pdf/tables/text/PdfLexoraGeometricTableDetector.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/PdfLexoraCellTextBlocks.h"
#include "pdf/tables/text/PdfLexoraGeometricRecordBreaks.h"
#include "pdf/tables/text/PdfLexoraTextTableSupport.h"
#include "pdf/tables/text/PdfLexoraUnitColumnFolder.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <iterator>
#include <limits>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;

// Counts header rows too, so the shortest window has one header row and three body rows, or four
// body rows without a header.
constexpr std::size_t MinimumRows = 4;
constexpr std::size_t LongestRegion = 90;
// Shorter than the longest region, which bounds the windows tried from one start. Region rows past
// this limit can still join through CountRowsGoingOnBelow.
constexpr std::size_t LongestWindow = 72;
constexpr std::size_t MostHeaderRows = 3;
constexpr std::size_t MinimumColumns = 4;
constexpr std::size_t MaximumColumns = 18;
// Compared with the plain score. The bonus for length in SelectionScore chooses between windows
// but cannot lift one over this limit.
constexpr double AcceptedScore = 0.56;
constexpr double FallbackHeight = 10.0;

using texttable::MeasureTokens;
using texttable::TokenShares;

QString JoinCellTexts(const std::vector<PdfLexoraTableCell>& cells)
{
    QStringList texts;
    for (const PdfLexoraTableCell& cell : cells)
        texts.push_back(cell.Text());
    return texts.join(QLatin1Char(' '));
}

// Words are taken from top to bottom, and each joins the first group whose mean line position lies
// within the tolerance. The mean moves as words join: with tolerance 2.3 and positions 100, 99 and
// 97, the first two group at 99.5, and 97 is 2.5 away and opens a new group.
template <typename Word, typename LineY, typename Left>
std::vector<std::vector<Word>> GroupByLine(std::vector<Word> words, double tolerance, LineY lineY, Left left)
{
    std::stable_sort(words.begin(), words.end(), [&](const Word& a, const Word& b) {
        if (lineY(a) != lineY(b))
            return lineY(a) > lineY(b);
        return left(a) < left(b);
    });
    std::vector<std::vector<Word>> groups;
    std::vector<double> sums;
    for (const Word& word : words) {
        std::size_t target = 0;
        // A group gets its first word in the same pass that creates it, so the division never
        // meets an empty group.
        while (target < groups.size()
               && std::abs(sums[target] / double(groups[target].size()) - lineY(word)) > tolerance)
            ++target;
        if (target == groups.size()) {
            groups.emplace_back();
            sums.push_back(0.0);
        }
        groups[target].push_back(word);
        sums[target] += lineY(word);
    }
    return groups;
}

// The list must not be empty, since the sum is divided by its size.
double MeanLineY(const std::vector<const PdfLexoraWord*>& words)
{
    double sum = 0.0;
    for (const PdfLexoraWord* word : words)
        sum += word->LineY();
    return sum / double(words.size());
}

} // namespace

PdfLexoraGeometricTableDetector::PdfLexoraGeometricTableDetector()
    : m_spanInferer(std::make_shared<const PdfLexoraTableSpanInferer>())
{
}

// Each row above four adds 0.006, up to 0.18 at 34 rows. A window of 14 rows scoring 0.60 comes to
// 0.66 and beats one of 6 rows scoring 0.64, which comes to 0.652. RowCount is the window's visual
// rows, not its records.
double PdfLexoraGeometricTableDetector::TableCandidate::SelectionScore() const
{
    return Score + std::min(0.18, 0.006 * double(std::max(0, RowCount - 4)));
}

// The scan is greedy: once a table is accepted from a start row, the search goes on below its last
// line, and otherwise it moves down by one row. Too few words or rows give an empty list.
PdfLexoraTableList PdfLexoraGeometricTableDetector::DetectTables(const PdfLexoraTextLineList& lines) const
{
    const WordList words = CreateWords(lines);
    if (words.empty())
        return {};
    std::vector<double> heights;
    heights.reserve(words.size());
    for (const WordGeometry& word : words)
        heights.push_back(word.Word.Height());
    // The median word height is the unit for nearly all distances further on; the floor of one
    // keeps tolerances from shrinking to nothing.
    const double height = std::max(1.0, PdfLexoraTableStatistics::Median(heights, FallbackHeight));
    const RowList rows = ClusterWordsIntoVisualRows(words, height);
    if (rows.size() < MinimumRows)
        return {};

    std::vector<TableCandidate> kept;
    BodyAnchorCache bodyAnchors(rows, height);
    std::size_t start = 0;
    while (start + 3 < rows.size()) {
        bodyAnchors.ForgetBefore(start + 1);
        const std::size_t regionRows = CollectRegion(rows, start, height);
        if (regionRows <= 3) {
            ++start;
            continue;
        }
        // Windows are scored without their cell texts; only the best one's table is built.
        std::optional<TableCandidate> best;
        std::size_t bestLength = 0;
        std::size_t bestHeaders = 0;
        const std::size_t longest = std::min(regionRows, LongestWindow);
        // The header rows of a window depend on its start only, not on its length.
        std::array<bool, MostHeaderRows + 1> usableHeaders{};
        // The second bound keeps the header span inside the region and leaves at least one row
        // below it.
        for (std::size_t headers = 1; headers <= MostHeaderRows && headers < longest; ++headers)
            usableHeaders[headers] = CanUseHeaderRows(RowSpan(rows.data() + start, headers));
        // Only the top rows may go without a header: the table goes on from the page before.
        usableHeaders[0] = start == 0 && OpensHeadlessRecord(rows[start], rows[start + 1], height);
        for (std::size_t length = MinimumRows; length <= longest; ++length) {
            const RowSpan window(rows.data() + start, length);
            // At least three body rows must remain: a window of four rows allows one header row at
            // most, one of six allows three. The length starts at four, so the subtraction cannot
            // wrap.
            for (std::size_t headers = 0; headers <= std::min(length - 3, MostHeaderRows); ++headers) {
                if (!usableHeaders[headers])
                    continue;
                std::optional<TableCandidate> candidate =
                    TryBuildTable(window, headers, height, bodyAnchors, false);
                // Only a strictly better score replaces the best, so on a tie the shorter window,
                // and then the one with fewer header rows, stays.
                if (candidate && (!best || candidate->SelectionScore() > best->SelectionScore())) {
                    best = std::move(candidate);
                    bestLength = length;
                    bestHeaders = headers;
                }
            }
        }
        // The winner already has its table if its columns folded, since such windows are built in
        // full at once. Otherwise it is built here from the same rows and header count.
        if (best && !best->Table)
            best = TryBuildTable(RowSpan(rows.data() + start, bestLength), bestHeaders, height, bodyAnchors, true);
        if (best && best->Score >= AcceptedScore) {
            // The rows below the window that go on its records join it, in its columns.
            const RowSpan headerRows(rows.data() + start, bestHeaders);
            const RowSpan bodyRows(rows.data() + start + bestHeaders, bestLength - bestHeaders);
            // These are worked out from the same body and header rows as the winner's own. Handing
            // them on as fixed columns keeps the added rows from shifting the columns the window
            // was chosen for.
            PdfLexoraTableColumnList columns = bodyAnchors.Columns(
                bodyRows, AddHeaderAnchors(bodyRows, headerRows, bodyAnchors.Anchors(bodyRows), height));
            const std::size_t below = CountRowsGoingOnBelow(
                RowSpan(rows.data() + start + bestHeaders, regionRows - bestHeaders), bodyRows.size(), columns, height);
            if (below > 0) {
                std::optional<TableCandidate> longer = TryBuildTable(
                    RowSpan(rows.data() + start, bestLength + below), bestHeaders, height, bodyAnchors, true, &columns);
                // The longer window replaces the shorter one whenever it is accepted, even at a
                // lower score; if it fails, the shorter one stands.
                if (longer && longer->Table)
                    best = std::move(longer);
            }
        }
        // What gets past this test has been through a build with its cells, which the access to
        // the table below depends on.
        if (!best || best->Score < AcceptedScore) {
            ++start;
            continue;
        }
        const qint32 end = best->Table->EndLineIndex();
        kept.push_back(std::move(*best));
        // Starting one row further guarantees progress. Rows that begin within the table's lines
        // are then passed over, up to the first one that begins after its last line.
        std::size_t next = start + 1;
        while (next < rows.size() && rows[next].StartLineIndex <= end)
            ++next;
        start = next;
    }

    PdfLexoraTableList tables;
    for (const TableCandidate& candidate : ResolveOverlaps(std::move(kept)))
        tables.push_back(candidate.Table);
    // ResolveOverlaps leaves the tables in order of score, so they are put back in line order
    // here.
    std::stable_sort(tables.begin(), tables.end(), [](const PdfLexoraTablePtr& a, const PdfLexoraTablePtr& b) {
        return a->StartLineIndex() < b->StartLineIndex();
    });
    return tables;
}

// The line index is the position in the input list, and skipped lines still count, so the indexes
// of rows and tables match the caller's list. Facts are measured once per word here and only added
// up later, for every window tried.
PdfLexoraGeometricTableDetector::WordList PdfLexoraGeometricTableDetector::CreateWords(
    const PdfLexoraTextLineList& lines)
{
    WordList words;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const PdfLexoraTextLinePtr& line = lines[index];
        if (!line || !line->HasPosition())
            continue;
        for (const PdfLexoraWord& word : line->Words()) {
            if (!Analyzer::IsBlank(word.Text))
                words.push_back({qint32(index), word, CellFacts::Of(word.Text)});
        }
    }
    return words;
}

PdfLexoraGeometricTableDetector::RowList PdfLexoraGeometricTableDetector::ClusterWordsIntoVisualRows(
    const WordList& words, double height)
{
    // At height 10 the tolerance is 2.3; the floor of 1.4 takes over below a height of about 6.
    const auto groups = GroupByLine(
        words, std::max(1.4, 0.23 * height), [](const WordGeometry& w) { return w.Word.LineY(); },
        [](const WordGeometry& w) { return w.Word.Left; });
    RowList rows;
    for (const WordList& group : groups) {
        if (!group.empty())
            rows.emplace_back(group);
    }
    // Groups come in the order of their first words, which may differ from that of their centres.
    // The region, pitch and gap checks all take the next index to be the row below.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const VisualRow& a, const VisualRow& b) { return a.CenterY > b.CenterY; });
    return rows;
}

// Counts the rows from the first one down to the first gap that is too large, so the result is at
// least one. Rows that overlap vertically count as having no gap. The gap limit is 220 up to a
// height of about 12.2 and grows with the height from there, to 270 at 15.
std::size_t PdfLexoraGeometricTableDetector::CollectRegion(const RowList& rows, std::size_t first, double height)
{
    const double largestGap = std::max(220.0, 18.0 * height);
    std::size_t count = 1;
    while (first + count < rows.size() && count < LongestRegion
           && std::max(0.0, rows[first + count - 1].Bottom - rows[first + count].Top) <= largestGap)
        ++count;
    return count;
}

// Without a table asked for, the window is only scored and the candidate carries a null table.
// With one, the cells are built, folded where needed and given their spans. Both ways share the
// columns, records and score, and a window that fails any test gives no candidate.
std::optional<PdfLexoraGeometricTableDetector::TableCandidate> PdfLexoraGeometricTableDetector::TryBuildTable(
    RowSpan window, std::size_t headerCount, double height, BodyAnchorCache& bodyAnchors, bool withTable,
    const PdfLexoraTableColumnList* fixedColumns) const
{
    // At least three body rows are needed, which also makes the access to the first two of them
    // below valid.
    if (headerCount + 2 >= window.size())
        return std::nullopt;
    const RowSpan headerRows = window.first(headerCount);
    const RowSpan bodyRows = window.subspan(headerCount);
    if (headerCount > 0 ? !CanUseHeaderRows(headerRows) : !OpensHeadlessRecord(window[0], window[1], height))
        return std::nullopt;
    const PdfLexoraTableColumnList& columns = fixedColumns
        ? *fixedColumns
        : bodyAnchors.Columns(bodyRows,
                              AddHeaderAnchors(bodyRows, headerRows, bodyAnchors.Anchors(bodyRows), height));
    if (columns.size() < MinimumColumns || columns.size() > MaximumColumns)
        return std::nullopt;
    // A first body row that still looks like a header means that the header count is too small,
    // and another try with more header rows covers that case. At three header rows no such try
    // exists, so the test is dropped. A row that opens a record of several lines under a header is
    // let through.
    if (headerCount <= 2 && LooksLikeAdditionalHeaderRow(bodyRows.front(), columns, height)
        && !(headerCount > 0 && StartsMultiLineRecord(headerRows.back(), bodyRows[0], bodyRows[1], columns, height)))
        return std::nullopt;
    // No header row under the first opens a record whose lines go on below it.
    for (std::size_t index = 1; index < headerCount; ++index) {
        // The last header row is followed by the first body row, so each check sees the row that
        // really lies below.
        const VisualRow& next = index + 1 < headerCount ? headerRows[index + 1] : bodyRows[0];
        if (StartsMultiLineRecord(headerRows[index - 1], headerRows[index], next, columns, height))
            return std::nullopt;
    }
    // Records are cut first and labels folded into them afterwards, so the limit of three counts
    // records that are rows of the table, not visual rows or labels absorbed by them.
    const RecordList records = ExtendRowsAcrossGroupLabels(SegmentBodyRows(bodyRows, columns, height));
    if (records.size() <= 2)
        return std::nullopt;

    // The words of each table row (header rows first) with their columns.
    const bool ordered = AreColumnsOrdered(columns);
    // Table rows are numbered with the header rows first and the records after them. The buffers
    // are the caller's and are cleared on each call, so one pair serves all rows, but a later call
    // overwrites what an earlier one gave.
    auto rowWords = [&](std::size_t index, WordPointers& words, std::vector<int>& wordColumns) {
        words.clear();
        wordColumns.clear();
        if (index < headerCount) {
            for (const WordGeometry& word : headerRows[index].Words) {
                words.push_back(&word);
                wordColumns.push_back(FindBestColumnIndex(word.Word, columns, ordered));
            }
            return;
        }
        CollectRecordWords(records[index - headerCount], words, wordColumns);
    };
    const std::size_t rowCount = headerCount + records.size();
    qint32 start = std::numeric_limits<qint32>::max();
    qint32 end = std::numeric_limits<qint32>::min();
    // The range comes from the header rows and the records, so body rows that the segmentation
    // dropped do not stretch the table.
    for (const VisualRow& header : headerRows) {
        start = std::min(start, header.StartLineIndex);
        end = std::max(end, header.EndLineIndex);
    }
    for (const RowRecord& record : records) {
        start = std::min(start, record.StartLineIndex());
        end = std::max(end, record.EndLineIndex());
    }

    TableFacts facts(rowCount);
    WordPointers words;
    std::vector<int> wordColumns;
    if (!withTable) {
        // A cell's facts add up from its words': the texts are needed only for the rows whose
        // cells hold a punctuation mark, unless columns fold (their texts are measured anew).
        for (std::size_t index = 0; index < rowCount; ++index) {
            rowWords(index, words, wordColumns);
            MeasureWords(words, wordColumns, columns.size(), facts[index]);
        }
        // Folding changes the cells, so their facts can no longer be added up from the words. The
        // second call asks for the table and cannot come back here.
        if (PdfLexoraUnitColumnFolder::FindFoldedColumns(headerCount, facts))
            return TryBuildTable(window, headerCount, height, bodyAnchors, true, fixedColumns);
        // BuildCells has to fill a row of facts, but here only the texts are wanted and the
        // measured facts must stay as they are.
        RowFacts unused;
        const double score = CalculateScore(headerCount, facts, records, columns, [&](std::size_t index) {
            rowWords(index, words, wordColumns);
            return JoinCellTexts(BuildCells(words, wordColumns, columns.size(), unused, CellReading::ByLines));
        });
        if (score < AcceptedScore)
            return std::nullopt;
        return TableCandidate{nullptr, score, int(window.size())};
    }

    TableRows rows;
    rows.reserve(rowCount);
    for (std::size_t index = 0; index < rowCount; ++index) {
        rowWords(index, words, wordColumns);
        rows.emplace_back(BuildCells(words, wordColumns, columns.size(), facts[index]), index < headerCount);
    }
    // The decision rests on the facts that BuildCells has just filled in, so all rows must be
    // built before it.
    const std::optional<std::vector<bool>> folded = PdfLexoraUnitColumnFolder::FindFoldedColumns(headerCount, facts);
    if (folded)
        rows = PdfLexoraUnitColumnFolder::Fold(rows, *folded, facts);
    RowFacts unused;
    // Folded rows no longer match the words' columns, so their text comes from the cells.
    // Otherwise the text is read by lines, as in the scoring pass, so that a window gets the same
    // score in both even though its cells may be read differently.
    const double score = CalculateScore(headerCount, facts, records, columns, [&](std::size_t index) {
        if (folded)
            return JoinCellTexts(rows[index].Cells());
        rowWords(index, words, wordColumns);
        return JoinCellTexts(BuildCells(words, wordColumns, columns.size(), unused, CellReading::ByLines));
    });
    if (score < AcceptedScore)
        return std::nullopt;
    // Spans are inferred after the score is accepted, so they have no part in it.
    return TableCandidate{
        PdfLexoraTable::Create(m_spanInferer->ApplySpans(rows, PdfLexoraTableSpanInferenceMode::HeaderOnly), start,
                               end),
        score, int(window.size())};
}

// The words of all header rows are pooled, so a row with many values can be made up for by plain
// ones. One value-like word is allowed at any size. An empty span has no words and fails, which is
// why a window without a header is tested by OpensHeadlessRecord instead.
bool PdfLexoraGeometricTableDetector::CanUseHeaderRows(RowSpan headerRows)
{
    int words = 0;
    int valueLike = 0;
    for (const VisualRow& row : headerRows) {
        if (row.LabelSentencePunctuation)
            return false;
        words += int(row.Words.size());
        valueLike += row.ValueLikeWordCount;
    }
    return words >= 4 && valueLike <= std::max(1, wordgrid::CeilCount(0.32 * words));
}

// Accepts a first row that is itself data: it has at least two value-like words, and close below
// it comes a line with fewer words and no values, as a wrapped cell would leave. A row of six
// words with two values above a line of three plain words can pass; a single value cannot.
bool PdfLexoraGeometricTableDetector::OpensHeadlessRecord(const VisualRow& row, const VisualRow& next, double height)
{
    if (row.ValueLikeWordCount < 2 || row.SentencePunctuation || next.Words.empty() || next.ValueLikeWordCount != 0
        || next.Words.size() >= row.Words.size())
        return false;
    if (std::max(0.0, row.Bottom - next.Top) > height)
        return false;
    double heights = 0.0;
    for (const WordGeometry& word : row.Words) {
        // A header may hold years or codes, but set apart in bold.
        if (word.Facts.ValueLike > 0 && word.Word.IsBold)
            return false;
        heights += word.Word.Height();
    }
    // Words clearly larger than the page's median height point to a heading: at height 10 the mean
    // may be at most 11.5.
    if (heights / double(row.Words.size()) > 1.15 * height)
        return false;
    // The wrapped lines stay within the first line's reach.
    return next.MinLeft >= row.MinLeft - 0.5 * height && next.MaxRight <= row.MaxRight + 0.5 * height;
}

// A row passes if it reads like column titles: it reaches several columns, is not much taller than
// the usual text, holds few values, has short tokens and no sentence punctuation. The floor of two
// columns keeps a lone title or label from passing.
bool PdfLexoraGeometricTableDetector::LooksLikeAdditionalHeaderRow(const VisualRow& row,
                                                                   const PdfLexoraTableColumnList& columns,
                                                                   double height)
{
    const RowSlice slice = CreateRowSlice(row, columns, AreColumnsOrdered(columns));
    if (int(slice.Columns.size()) < std::max(2, wordgrid::CeilCount(0.22 * double(columns.size()))))
        return false;
    // Both counts are divisors below.
    if (row.TokenCount == 0 || row.Words.empty())
        return false;
    double heights = 0.0;
    for (const WordGeometry& word : row.Words)
        heights += word.Word.Height();
    if (heights / double(row.Words.size()) > 1.45 * height)
        return false;
    if (row.ValueTokenShare > 0.18)
        return false;
    return row.TokenCharacters / double(row.TokenCount) <= 14.0 && !row.SentencePunctuation;
}

// The row must hold a value and the line below it none. That line must also stand clearly closer
// than the one above: at height 10 with a gap of 2 below, the gap above must be at least 5. Evenly
// spaced lines therefore never pass.
bool PdfLexoraGeometricTableDetector::StartsMultiLineRecord(const VisualRow& above, const VisualRow& row,
                                                            const VisualRow& next,
                                                            const PdfLexoraTableColumnList& columns, double height)
{
    if (row.ValueLikeWordCount == 0 || next.ValueLikeWordCount != 0 || next.Words.empty())
        return false;
    const double gapBelow = std::max(0.0, row.Bottom - next.Top);
    const double gapAbove = std::max(0.0, above.Bottom - row.Top);
    if (gapBelow > height || gapAbove < gapBelow + 0.3 * height)
        return false;
    const bool ordered = AreColumnsOrdered(columns);
    const std::vector<int> filled = CreateRowSlice(row, columns, ordered).Columns;
    const std::vector<int> goingOn = CreateRowSlice(next, columns, ordered).Columns;
    // The line below must fill fewer columns, all of them filled by the row as well. The test for
    // inclusion needs both lists ascending, which CreateRowSlice sees to.
    return goingOn.size() < filled.size()
        && std::includes(filled.begin(), filled.end(), goingOn.begin(), goingOn.end());
}

// WordColumns runs parallel to the row's words and keeps -1 for a word without a column, while
// Columns is sorted and free of duplicates. Words in columns 2, 0, 2 and -1 give {2, 0, 2, -1} and
// {0, 2}. The slice points to the row, so the row must outlive it.
PdfLexoraGeometricTableDetector::RowSlice PdfLexoraGeometricTableDetector::CreateRowSlice(
    const VisualRow& row, const PdfLexoraTableColumnList& columns, bool ordered)
{
    RowSlice slice;
    slice.Row = &row;
    slice.WordColumns.reserve(row.Words.size());
    slice.Columns.reserve(row.Words.size());
    for (const WordGeometry& word : row.Words) {
        const int column = FindBestColumnIndex(word.Word, columns, ordered);
        slice.WordColumns.push_back(column);
        if (column >= 0)
            slice.Columns.push_back(column);
    }
    std::sort(slice.Columns.begin(), slice.Columns.end());
    slice.Columns.erase(std::unique(slice.Columns.begin(), slice.Columns.end()), slice.Columns.end());
    return slice;
}

// Rows are taken from top to bottom, and each either joins the last record or opens the next. The
// order of the tests matters: the first row has no record to be compared with, and a restarted
// cell opens a record even where ShouldAppendToPreviousRecord would join the row.
PdfLexoraGeometricTableDetector::RecordList PdfLexoraGeometricTableDetector::SegmentBodyRows(
    RowSpan bodyRows, const PdfLexoraTableColumnList& columns, double height)
{
    RecordList records;
    records.reserve(bodyRows.size());
    const bool ordered = AreColumnsOrdered(columns);
    const double pitch = PdfLexoraGeometricRecordBreaks::FindLinePitch(bodyRows, height);
    for (const VisualRow& row : bodyRows) {
        RowSlice slice = CreateRowSlice(row, columns, ordered);
        // Once three records stand, a row of running text ends the body, and everything below it
        // in the window is left out. Before that it is treated like any other row.
        if (records.size() > 2 && IsParagraphContinuationSlice(slice, int(columns.size())))
            break;
        if (records.empty() || PdfLexoraGeometricRecordBreaks::RestartsEndedCells(records.back(), slice, pitch, height)
            || !ShouldAppendToPreviousRecord(records.back(), slice, height))
            records.emplace_back();
        records.back().Slices.push_back(std::move(slice));
    }
    return records;
}

// All the signs must come together: more than six tokens in few columns, mostly prose, few values,
// sentence punctuation and even word spaces. A long wrapped cell may show some of them, so no
// single one ends the table.
bool PdfLexoraGeometricTableDetector::IsParagraphContinuationSlice(const RowSlice& slice, int columnCount)
{
    const VisualRow& row = *slice.Row;
    return row.TokenCount > 6 && int(slice.Columns.size()) <= std::max(2, wordgrid::CeilCount(0.25 * columnCount))
        && row.ProseTokenShare >= 0.58 && row.ValueTokenShare < 0.32 && row.SentencePunctuation
        && row.HasEvenWordSpaces();
}

// The first three tests can only refuse: too large a gap, too many columns for a line that goes
// on, or values under values. After them any one reason is enough to join.
bool PdfLexoraGeometricTableDetector::ShouldAppendToPreviousRecord(const RowRecord& record, const RowSlice& slice,
                                                                   double height)
{
    const VisualRow& last = *record.Slices.back().Row;
    // The limit is 30 up to a height of about 10.7 and 2.8 heights beyond, so 42 at height 15.
    if (std::max(0.0, last.Bottom - slice.Row->Top) > std::max(30.0, 2.8 * height))
        return false;
    std::vector<int> storage;
    const std::vector<int>& occupied = record.OccupiedColumnIndexes(storage);
    const int columns = int(slice.Columns.size());
    if (columns > std::max(2, wordgrid::CeilCount(0.42 * double(occupied.size()))))
        return false;
    if (PdfLexoraGeometricRecordBreaks::StacksValues(record, slice))
        return false;
    // Staying within the record's columns is the plain case. The other two let a line reach a new
    // column if it has at most three columns and one value, or at most four words and no sentence
    // punctuation.
    const bool inOccupied = std::includes(occupied.begin(), occupied.end(), slice.Columns.begin(), slice.Columns.end());
    const bool fewValues = slice.Row->ValueLikeWordCount <= 1 && columns <= 3;
    const bool shortPlain = slice.Row->Words.size() <= 4 && !slice.Row->SentencePunctuation;
    return inOccupied || fewValues || shortPlain;
}

// Label records are taken out of the list, and each record kept is given the label directly before
// it, if there is one. With fewer than three other records the list comes back unchanged, labels
// included.
PdfLexoraGeometricTableDetector::RecordList PdfLexoraGeometricTableDetector::ExtendRowsAcrossGroupLabels(
    RecordList records)
{
    std::vector<bool> labels;
    labels.reserve(records.size());
    std::size_t kept = 0;
    for (const RowRecord& record : records) {
        // The labels are found before any record is moved from, since the loop below empties the
        // records as it goes.
        labels.push_back(IsGroupLabelRecord(record));
        kept += labels.back() ? 0 : 1;
    }
    if (kept < 3)
        return records;
    RecordList extended;
    extended.reserve(kept);
    std::shared_ptr<const RowRecord> label;
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (labels[index]) {
            label = std::make_shared<const RowRecord>(std::move(records[index]));
            continue;
        }
        extended.push_back(std::move(records[index]));
        // The exchange clears the label, so it heads only the first record after it and is not
        // repeated on the rest of its group.
        extended.back().GroupLabel = std::exchange(label, nullptr);
    }
    return extended;
}

// A label lies in the first column alone, holds no value and has at most four words. A record with
// just a number in the first column is thus a row and not a label.
bool PdfLexoraGeometricTableDetector::IsGroupLabelRecord(const RowRecord& record)
{
    std::vector<int> storage;
    const std::vector<int>& occupied = record.OccupiedColumnIndexes(storage);
    if (occupied.size() != 1 || occupied.front() != 0 || record.ValueLikeWordCount() != 0
        || record.WordCount() >= 5)
        return false;
    // A record of one row without a label reads as that row.
    if (record.Slices.size() == 1 && !record.GroupLabel)
        return !record.Slices.front().Row->SentencePunctuation;
    return !Analyzer::HasSentencePunctuation(record.Text());
}

// Appends without clearing, because the call for the label must not lose its words; the caller
// empties both lists beforehand. The two lists stay parallel.
void PdfLexoraGeometricTableDetector::CollectRecordWords(const RowRecord& record, WordPointers& words,
                                                         std::vector<int>& wordColumns)
{
    // The slices know each word's column already; a group label's words come first.
    if (record.GroupLabel)
        CollectRecordWords(*record.GroupLabel, words, wordColumns);
    for (const RowSlice& slice : record.Slices) {
        for (std::size_t index = 0; index < slice.Row->Words.size(); ++index) {
            words.push_back(&slice.Row->Words[index]);
            wordColumns.push_back(slice.WordColumns[index]);
        }
    }
}

// Gives the same facts per column as BuildCells for the same words, but without the cost of the
// texts. Words without a column are left out in both.
void PdfLexoraGeometricTableDetector::MeasureWords(const WordPointers& words, const std::vector<int>& wordColumns,
                                                   std::size_t columnCount, RowFacts& facts)
{
    facts.assign(columnCount, CellFacts{});
    for (std::size_t index = 0; index < words.size(); ++index) {
        const int column = wordColumns[index];
        if (column >= 0 && std::size_t(column) < columnCount)
            facts[std::size_t(column)].Add(words[index]->Facts);
    }
}

std::vector<PdfLexoraTableCell> PdfLexoraGeometricTableDetector::BuildCells(const WordPointers& words,
                                                                           const std::vector<int>& wordColumns,
                                                                           std::size_t columnCount, RowFacts& facts,
                                                                           CellReading reading)
{
    // The words are laid out column by column, each column's in their own order.
    std::vector<std::size_t> starts(columnCount + 1, 0);
    for (int column : wordColumns) {
        if (column >= 0 && std::size_t(column) < columnCount)
            ++starts[std::size_t(column) + 1];
    }
    // The counts turn into start positions. Words in columns 1, 0 and 1 give counts {0, 1, 2} and
    // starts {0, 1, 3}: column 0 has slot 0, and column 1 has slots 1 and 2.
    for (std::size_t column = 0; column < columnCount; ++column)
        starts[column + 1] += starts[column];
    WordPointers ordered(starts.back());
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (std::size_t index = 0; index < words.size(); ++index) {
        const int column = wordColumns[index];
        // The condition must match the one used for counting; otherwise slots would stay null or
        // be written past a column's end.
        if (column >= 0 && std::size_t(column) < columnCount)
            ordered[next[std::size_t(column)]++] = words[index];
    }
    std::vector<PdfLexoraTableCell> cells;
    cells.reserve(columnCount);
    facts.assign(columnCount, CellFacts{});
    for (std::size_t column = 0; column < columnCount; ++column) {
        const std::span<const WordGeometry* const> bucket(ordered.data() + starts[column],
                                                          starts[column + 1] - starts[column]);
        cells.emplace_back(BuildWordText(bucket, reading), 1, 1, false);
        for (const WordGeometry* word : bucket)
            facts[column].Add(word->Facts);
    }
    return cells;
}

// The larger overlap wins, and overlaps within 0.1 of each other are decided by the nearer centre.
// A word from 10 to 20 overlaps a column from 0 to 12 by 2 and one from 14 to 30 by 6, so it takes
// the second. A word that overlaps nothing goes to the nearest column, and an empty list gives -1.
int PdfLexoraGeometricTableDetector::FindBestColumnIndex(const PdfLexoraWord& word,
                                                         const PdfLexoraTableColumnList& columns)
{
    double bestOverlap = 0.0;
    double bestDistance = std::numeric_limits<double>::max();
    int best = -1;
    for (int index = 0; index < int(columns.size()); ++index) {
        const PdfLexoraTableColumn& column = columns[std::size_t(index)];
        const double overlap = std::max(0.0, std::min(word.Right, column.Right) - std::max(word.Left, column.Left));
        const double distance = std::abs(word.CenterX() - column.Center());
        if (overlap > bestOverlap + 0.1 || (std::abs(overlap - bestOverlap) <= 0.1 && distance < bestDistance)) {
            bestOverlap = overlap;
            bestDistance = distance;
            best = index;
        }
    }
    return best;
}

// Gives the result of the full scan but looks only at the columns near the word. That holds only
// for ordered columns and finite, upright bounds, so anything else goes to the full scan.
int PdfLexoraGeometricTableDetector::FindBestColumnIndex(const PdfLexoraWord& word,
                                                         const PdfLexoraTableColumnList& columns, bool ordered)
{
    const double centre = word.CenterX();
    if (!ordered || !std::isfinite(word.Left) || !std::isfinite(word.Right) || !std::isfinite(centre)
        || word.Left > word.Right)
        return FindBestColumnIndex(word, columns);
    // The columns wholly left of the word overlap it by nothing and come nearer in turn: the
    // first at the nearest distance is the one the full scan keeps among them.
    const auto firstReaching = std::partition_point(columns.begin(), columns.end(), [&](const PdfLexoraTableColumn& column) {
        return column.Right <= word.Left;
    });
    const int before = int(firstReaching - columns.begin());
    double bestOverlap = 0.0;
    double bestDistance = std::numeric_limits<double>::max();
    int best = -1;
    if (before > 0) {
        best = before - 1;
        bestDistance = std::abs(centre - columns[std::size_t(best)].Center());
        // On equal distance the full scan keeps the leftmost column, because it replaces only on a
        // smaller one; stepping back does the same here.
        while (best > 0 && std::abs(centre - columns[std::size_t(best - 1)].Center()) == bestDistance)
            --best;
    }
    for (int index = before; index < int(columns.size()); ++index) {
        const PdfLexoraTableColumn& column = columns[std::size_t(index)];
        const double overlap = std::max(0.0, std::min(word.Right, column.Right) - std::max(word.Left, column.Left));
        const double distance = std::abs(centre - column.Center());
        if (overlap > bestOverlap + 0.1 || (std::abs(overlap - bestOverlap) <= 0.1 && distance < bestDistance)) {
            bestOverlap = overlap;
            bestDistance = distance;
            best = index;
        } else if (column.Left >= word.Right) {
            // Columns wholly right of the word overlap it by nothing and lie ever further away.
            break;
        }
    }
    return best;
}

// Touching columns count as ordered, overlapping ones do not. The binary search and the early end
// of the scan in FindBestColumnIndex depend on this. Callers test a column list once and pass the
// answer along for all its words.
bool PdfLexoraGeometricTableDetector::AreColumnsOrdered(const PdfLexoraTableColumnList& columns)
{
    for (std::size_t index = 0; index < columns.size(); ++index) {
        const PdfLexoraTableColumn& column = columns[index];
        if (!std::isfinite(column.Left) || !std::isfinite(column.Right) || !std::isfinite(column.Center())
            || column.Left > column.Right || (index > 0 && columns[index - 1].Right > column.Left))
            return false;
    }
    return true;
}

// Joins the words in reading order with single spaces. A word alone and words already in order on
// one baseline are joined directly; the rest are grouped into lines first, and by blocks of lines
// if asked for.
QString PdfLexoraGeometricTableDetector::BuildWordText(std::span<const WordGeometry* const> words,
                                                      CellReading reading)
{
    if (words.empty())
        return {};
    if (words.size() == 1)
        return words.front()->Word.Text;
    // Words on one baseline, left to right, form one line in their order: read them as they come.
    // (Far from the origin the running mean of equal baselines may drift, so that case is read in full.)
    const double lineY = words.front()->Word.LineY();
    const bool oneLine = std::abs(lineY) < 1e9 && std::isfinite(words.front()->Word.Left)
        && std::all_of(words.begin() + 1, words.end(), [&](const WordGeometry* word) { return word->Word.LineY() == lineY; })
        && std::adjacent_find(words.begin(), words.end(), [](const WordGeometry* a, const WordGeometry* b) {
               return !std::isfinite(b->Word.Left) || b->Word.Left < a->Word.Left;
           }) == words.end();
    if (oneLine) {
        qsizetype length = qsizetype(words.size()) - 1;
        for (const WordGeometry* word : words)
            length += word->Word.Text.size();
        QString text;
        text.reserve(length);
        for (std::size_t index = 0; index < words.size(); ++index) {
            if (index > 0)
                text += QLatin1Char(' ');
            text += words[index]->Word.Text;
        }
        return text;
    }
    // The words are ordered through pointers: a cell is built for every window tried.
    std::vector<const PdfLexoraWord*> plain;
    std::vector<double> heights;
    plain.reserve(words.size());
    heights.reserve(words.size());
    for (const WordGeometry* word : words) {
        plain.push_back(&word->Word);
        heights.push_back(word->Word.Height());
    }
    const double tolerance =
        std::max(1.4, 0.25 * std::max(1.0, PdfLexoraTableStatistics::Median(heights, FallbackHeight)));
    // A cell that took in the lines of two columns reads each column's lines in turn.
    const std::vector<std::size_t> blockOf = reading == CellReading::ByBlocks
        ? PdfLexoraCellTextBlocks::BlockIndexes(plain)
        : std::vector<std::size_t>(plain.size(), 0);
    // The words are known not to be empty here, so there is a largest index to read.
    const std::size_t blockCount = *std::max_element(blockOf.begin(), blockOf.end()) + 1;
    QStringList texts;
    for (std::size_t block = 0; block < blockCount; ++block) {
        std::vector<const PdfLexoraWord*> blockWords;
        if (blockCount == 1) {
            // With one block the pointers are not needed again, so they can be moved.
            blockWords = std::move(plain);
        } else {
            for (std::size_t index = 0; index < plain.size(); ++index)
                if (blockOf[index] == block)
                    blockWords.push_back(plain[index]);
        }
        auto groups = GroupByLine(
            std::move(blockWords), tolerance, [](const PdfLexoraWord* w) { return w->LineY(); },
            [](const PdfLexoraWord* w) { return w->Left; });
        // The mean of a group shifts while words join it, so the groups are put in order again by
        // their final means.
        std::stable_sort(groups.begin(), groups.end(),
                         [](const auto& a, const auto& b) { return MeanLineY(a) > MeanLineY(b); });
        for (auto& group : groups) {
            // Grouping saw the words by height first, so a word set slightly higher on the right
            // may stand before one on the left.
            std::stable_sort(group.begin(), group.end(),
                             [](const PdfLexoraWord* a, const PdfLexoraWord* b) { return a->Left < b->Left; });
            for (const PdfLexoraWord* word : group)
                texts.push_back(word->Text);
        }
    }
    return texts.join(QLatin1Char(' '));
}

// Adds up weighted shares and takes off for prose. With fill 0.8, dense 1, stable 1, repeated 0.9,
// value 0.5 and no prose the result is 0.096 + 0.22 + 0.28 + 0.198 + 0.07 = 0.864. The weights sum
// to 0.98, so even a perfect grid stays just below 1. The row text is asked for only where a cell
// holds a punctuation mark, as it is costly to build.
double PdfLexoraGeometricTableDetector::CalculateScore(std::size_t headerCount, const TableFacts& facts,
                                                       const RecordList& records,
                                                       const PdfLexoraTableColumnList& columns,
                                                       const std::function<QString(std::size_t)>& rowText)
{
    // The body rows follow the header rows; each row has one entry of facts per cell.
    const std::size_t firstBody = std::min(headerCount, facts.size());
    std::vector<const RowFacts*> bodyFacts;
    for (std::size_t index = firstBody; index < facts.size(); ++index)
        bodyFacts.push_back(&facts[index]);
    if (bodyFacts.size() < 3 || columns.size() < 4)
        return 0.0;
    const double count = double(bodyFacts.size());
    // Each cell is tested once: the rows' occupied counts and the columns' filled counts.
    std::size_t width = 0;
    // The width is taken from the facts and not from the columns, because folding may have left
    // fewer cells than columns.
    for (const RowFacts* row : bodyFacts)
        width = std::max(width, row->size());
    int occupied = 0;
    std::vector<int> rowOccupied;
    rowOccupied.reserve(bodyFacts.size());
    std::vector<int> columnFilled(width, 0);
    for (std::size_t index = 0; index < bodyFacts.size(); ++index) {
        int cells = 0;
        for (std::size_t column = 0; column < bodyFacts[index]->size(); ++column) {
            if ((*bodyFacts[index])[column].Occupied) {
                ++cells;
                ++columnFilled[column];
            }
        }
        rowOccupied.push_back(cells);
        occupied += cells;
    }
    const double fill = std::max(0.0, double(occupied) / std::max(1.0, count * double(width)));
    // A row needs at least three filled cells to count as dense, however narrow the table is.
    const int denseNeeded = std::max(3, wordgrid::CeilCount(0.32 * double(width)));
    const double dense =
        double(std::count_if(rowOccupied.begin(), rowOccupied.end(), [&](int cells) { return cells >= denseNeeded; }))
        / count;
    const int stableNeeded = std::max(2, wordgrid::CeilCount(0.26 * count));
    const int stableColumns = int(std::count_if(columnFilled.begin(), columnFilled.end(),
                                                [stableNeeded](int filled) { return filled >= stableNeeded; }));
    const double stable = double(stableColumns) / std::max<double>(1.0, double(width));
    const double repeated = CalculateRepeatedShapeRatio(records);
    int tokens = 0;
    int valueTokens = 0;
    int proseRows = 0;
    for (std::size_t index = 0; index < bodyFacts.size(); ++index) {
        bool punctuated = false;
        for (const CellFacts& cell : *bodyFacts[index]) {
            tokens += cell.Tokens;
            valueTokens += cell.ValueLike;
            punctuated = punctuated || cell.PunctuationMark;
        }
        // Without a mark in any cell the joined text has no sentence punctuation either.
        if (!punctuated)
            continue;
        const QString text = rowText(firstBody + index);
        if (!Analyzer::HasSentencePunctuation(text))
            continue;
        const TokenShares shares = MeasureTokens(Analyzer::Tokenize(text));
        if (shares.Count > 7 && shares.Prose >= 0.6 && shares.Value < 0.3)
            ++proseRows;
    }
    // The share is stretched so that about 38% value tokens already count in full; 20% give 0.52.
    const double value = tokens == 0 ? 0.0 : std::min(1.0, 2.6 * (double(valueTokens) / tokens));
    const double prose = double(proseRows) / std::max(1.0, count);
    const double score = 0.12 * fill + 0.22 * dense + 0.28 * stable + 0.22 * repeated + 0.14 * value - 0.26 * prose;
    return std::clamp(score, 0.0, 1.0);
}

// Takes each record's best Jaccard similarity to another record and averages these. Shapes {0, 1,
// 2}, {0, 1, 2} and {0, 1} give 1, 1 and 2/3, so about 0.89. A table with two kinds of rows still
// scores high, as each row needs only one partner.
double PdfLexoraGeometricTableDetector::CalculateRepeatedShapeRatio(const RecordList& records)
{
    if (records.empty())
        return 0.0;
    // Shapes of few columns compare as bit sets; the counts, and so the ratios, are the same.
    std::vector<std::uint32_t> masks;
    masks.reserve(records.size());
    std::vector<int> storage;
    for (const RowRecord& record : records) {
        const std::vector<int>& shape = record.OccupiedColumnIndexes(storage);
        std::uint32_t mask = 0;
        for (int column : shape) {
            if (column < 0 || column >= 32)
                break;
            mask |= std::uint32_t(1) << column;
        }
        // An index that does not fit the mask, or one that comes twice, leaves fewer bits than
        // columns. The list of masks then stays short, and all records go through the comparison
        // of index lists below.
        if (std::popcount(mask) != int(shape.size()))
            break;
        masks.push_back(mask);
    }
    if (masks.size() == records.size()) {
        double sum = 0.0;
        for (std::size_t index = 0; index < masks.size(); ++index) {
            double best = 0.0;
            // No similarity exceeds 1, so the search for a partner can stop there.
            for (std::size_t other = 0; other < masks.size() && best < 1.0; ++other) {
                if (other == index || masks[index] == 0 || masks[other] == 0)
                    continue;
                best = std::max(best, double(std::popcount(masks[index] & masks[other]))
                                          / double(std::popcount(masks[index] | masks[other])));
            }
            sum += best;
        }
        return sum / double(masks.size());
    }
    std::vector<std::vector<int>> shapes;
    shapes.reserve(records.size());
    for (const RowRecord& record : records)
        shapes.push_back(record.OccupiedColumnIndexes(storage));
    double sum = 0.0;
    for (std::size_t index = 0; index < shapes.size(); ++index) {
        double best = 0.0;
        for (std::size_t other = 0; other < shapes.size(); ++other) {
            if (other != index)
                best = std::max(best, CalculateJaccard(shapes[index], shapes[other]));
        }
        sum += best;
    }
    return sum / double(shapes.size());
}

// An empty list gives 0 even against another empty one, in line with the skipped zero masks above.
double PdfLexoraGeometricTableDetector::CalculateJaccard(const std::vector<int>& first, const std::vector<int>& second)
{
    if (first.empty() || second.empty())
        return 0.0;
    // Column index lists come ascending and distinct; anything else is put in that form first.
    auto isDistinct = [](const std::vector<int>& values) {
        return std::adjacent_find(values.begin(), values.end(), std::greater_equal<>()) == values.end();
    };
    auto distinct = [](std::vector<int> values) {
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        return values;
    };
    // Each call puts one list in order, so the recursion ends after two steps at most.
    if (!isDistinct(first))
        return CalculateJaccard(distinct(first), second);
    if (!isDistinct(second))
        return CalculateJaccard(first, distinct(second));
    const std::size_t shared = texttable::CountSharedIndexes(first, second);
    return double(shared) / double(first.size() + second.size() - shared);
}

// Candidates are taken by falling score, and each is kept only if it shares no lines with one
// already kept. The plain score decides here, without the bonus for length, and on a tie the
// candidate found first wins. Each candidate must have its table.
std::vector<PdfLexoraGeometricTableDetector::TableCandidate> PdfLexoraGeometricTableDetector::ResolveOverlaps(
    std::vector<TableCandidate> candidates)
{
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const TableCandidate& a, const TableCandidate& b) { return a.Score > b.Score; });
    std::vector<TableCandidate> kept;
    for (TableCandidate& candidate : candidates) {
        const bool clashes = std::any_of(kept.begin(), kept.end(), [&](const TableCandidate& other) {
            return Overlaps(*candidate.Table, *other.Table);
        });
        if (!clashes)
            kept.push_back(std::move(candidate));
    }
    return kept;
}

bool PdfLexoraGeometricTableDetector::Overlaps(const PdfLexoraTable& first, const PdfLexoraTable& second)
{
    return second.EndLineIndex() >= first.StartLineIndex() && first.EndLineIndex() >= second.StartLineIndex();
}

} // namespace qzo
