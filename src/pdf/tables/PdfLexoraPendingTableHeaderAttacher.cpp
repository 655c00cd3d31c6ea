/*
 * Extends an unframed text table upwards over the header lines that stand above it among the
 * pending lines. TryAttach finds a band of up to three lines, gathers the lines below it as body,
 * and checks that the band lines up with that body. It then lets the rectangular word detector
 * rebuild the whole region, and if that gives nothing usable it cuts the lines into columns
 * itself, from word edges or, failing that, into equal widths. The caller learns from the consumed
 * count how many of the last pending lines now belong to the table.
 */
#include "pdf/tables/PdfLexoraPendingTableHeaderAttacher.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/PdfLexoraTableAnchorColumns.h"
#include "pdf/tables/PdfLexoraHeaderLineFit.h"
#include "pdf/tables/PdfLexoraTableCellAssigner.h"
#include "pdf/tables/PdfLexoraTableDetector.h"
#include "pdf/tables/PdfLexoraTableSpanInferer.h"
#include "pdf/tables/text/PdfLexoraProseLineBarriers.h"
#include "pdf/tables/text/PdfLexoraRectangularWordTableDetector.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <algorithm>
#include <limits>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;
using Detector = PdfLexoraTableDetector;
using wordgrid::CeilCount;

constexpr int MostBandLines = 3;
// Counts lines that are not blank, so empty lines between header and table do not use up the
// search.
constexpr int LinesSearched = 10;
constexpr int MostColumns = 18;
constexpr int FewestColumns = 4;

// A null line counts as blank, which lets the searches dereference each line that gets past this
// test.
bool IsBlankLine(const PdfLexoraTextLinePtr& line)
{
    return !line || (line->Words().empty() && Analyzer::IsBlank(line->Text()));
}

// Not the opposite of IsBlankLine: a line with text but no words, or without a position, is
// neither blank nor usable.
bool IsUsableLine(const PdfLexoraTextLinePtr& line)
{
    return line && line->HasPosition() && !line->Words().empty();
}

// A caption reads as a sentence here: it names the table and heads none of its columns.
bool HasSentence(const PdfLexoraTextLine& line)
{
    return PdfLexoraProseLineBarriers::IsCaptionLine(line) || PdfLexoraHeaderLineFit::ReadsAsSentence(line);
}

// Starts inside out, so the first word sets both edges and IsEmpty stays true until a word has
// been seen.
struct Reach
{
    double Left = std::numeric_limits<double>::infinity();
    double Right = -std::numeric_limits<double>::infinity();
    bool IsEmpty() const { return Right < Left; }
};

// Dereferences each line, so the lists must hold no null; the band and the filtered body meet
// this.
Reach ReachOf(std::initializer_list<const PdfLexoraTextLineList*> lists)
{
    Reach reach;
    for (const PdfLexoraTextLineList* lines : lists)
        for (const PdfLexoraTextLinePtr& line : *lines)
            for (const PdfLexoraWord& word : line->Words()) {
                reach.Left = std::min(reach.Left, word.Left);
                reach.Right = std::max(reach.Right, word.Right);
            }
    return reach;
}

double Width(const PdfLexoraTextLine& line)
{
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    for (const PdfLexoraWord& word : line.Words()) {
        left = std::min(left, word.Left);
        right = std::max(right, word.Right);
    }
    return line.Words().empty() ? 0.0 : std::max(0.0, right - left);
}

// Value-like tokens and all tokens of a line's text, added to the counts.
void CountTokens(const PdfLexoraTextLine& line, int& tokens, int& values)
{
    for (const QString& token : Analyzer::Tokenize(line.Text())) {
        ++tokens;
        values += Analyzer::IsValueLikeToken(token) ? 1 : 0;
    }
}

} // namespace

// On false, result is the table passed in and consumed is 0. The pending lines must be the page
// lines directly before the table's start, blank ones included, because the new start index is
// found by counting back over them.
bool PdfLexoraPendingTableHeaderAttacher::TryAttach(const PdfLexoraTextLineList& pendingLines,
                                                    const PdfLexoraTextLineList& pageLines,
                                                    const PdfLexoraTablePtr& table, PdfLexoraTablePtr& result,
                                                    int& consumed) const
{
    result = table;
    consumed = 0;
    if (!table || table->IsFramed() || pendingLines.empty() || table->StartLineIndex() < 0
        || table->StartLineIndex() >= qint32(pageLines.size()) || table->EndLineIndex() < table->StartLineIndex())
        return false;
    const PdfLexoraTextLinePtr& firstLine = pageLines[std::size_t(table->StartLineIndex())];
    if (!firstLine)
        return false;
    int bandFirst = -1;
    int bandLast = -1;
    const PdfLexoraTextLineList band = FindHeaderLines(pendingLines, *firstLine, bandFirst, bandLast);
    if (band.empty())
        return false;

    // Lines between the band and the table were passed over in the search for a header; they
    // become body rows, so their text is kept once they are consumed.
    PdfLexoraTextLineList body;
    std::copy_if(pendingLines.begin() + bandLast + 1, pendingLines.end(), std::back_inserter(body), IsUsableLine);
    const qint32 last = std::min(table->EndLineIndex(), qint32(pageLines.size()) - 1);
    for (qint32 index = table->StartLineIndex(); index <= last; ++index)
        if (IsUsableLine(pageLines[std::size_t(index)]))
            body.push_back(pageLines[std::size_t(index)]);
    if (body.empty())
        return false;
    // A caption or a line of prose above the table is no header of it, however close it stands.
    if (!std::all_of(band.begin(), band.end(), [&](const PdfLexoraTextLinePtr& line) {
            return PdfLexoraHeaderLineFit::LinesUpWithColumns(*line, body);
        }))
        return false;

    const int taken = int(pendingLines.size()) - bandFirst;
    const qint32 newStart = table->StartLineIndex() - taken;
    if (PdfLexoraTablePtr rebuilt = TryRebuildWithRectangularDetector(band, body, newStart, *table)) {
        result = rebuilt;
        consumed = taken;
        return true;
    }

    // Columns found from word edges are used only when there are 4 to 18 of them; otherwise equal
    // widths take their place. Since at least 4 columns result and at most one may be new, a table
    // of fewer than 3 columns gets no header here.
    PdfLexoraTableColumnList columns = InferColumns(band, body);
    if (int(columns.size()) < FewestColumns || int(columns.size()) > MostColumns)
        columns = CreateFallbackColumns(band, body, *table);
    if (int(columns.size()) < FewestColumns)
        columns = CreateUniformColumns(band, body, std::max(FewestColumns, GetExistingColumnCount(*table)));
    // Lines above a table reveal at most a column of their own over it; more columns cut its
    // cells where words of a few lines happen to start at one place.
    if (columns.empty() || int(columns.size()) > GetExistingColumnCount(*table) + 1)
        return false;

    // The table's former rows are not reused: each line, in band and body alike, becomes a row of
    // its own, so a row that ran over two lines comes out as two.
    const PdfLexoraTableCellAssigner assigner;
    std::vector<PdfLexoraTableRow> rows;
    for (const PdfLexoraTextLinePtr& line : band)
        rows.emplace_back(assigner.CreateRow({{line}}, columns).Cells(), true);
    for (const PdfLexoraTextLinePtr& line : body)
        rows.emplace_back(assigner.CreateRow({{line}}, columns).Cells(), false);
    rows = PdfLexoraTableSpanInferer().ApplySpans(rows, PdfLexoraTableSpanInferenceMode::HeaderOnly);
    result = PdfLexoraTable::Create(std::move(rows), newStart, table->EndLineIndex());
    consumed = taken;
    return true;
}

// Returns the band in page order, top line first. The indices first and last enclose it, with any
// blank lines inside, and stay -1 when the band is empty.
PdfLexoraTextLineList PdfLexoraPendingTableHeaderAttacher::FindHeaderLines(const PdfLexoraTextLineList& pending,
                                                                           const PdfLexoraTextLine& firstLine,
                                                                           int& first, int& last)
{
    first = -1;
    last = -1;
    const int anchor = FindNearestHeaderAnchorLineIndex(pending, firstLine);
    if (anchor < 0)
        return {};
    PdfLexoraTextLineList band{pending[std::size_t(anchor)]};
    int top = anchor;
    for (int index = anchor - 1; index >= 0 && int(band.size()) < MostBandLines; --index) {
        const PdfLexoraTextLinePtr& line = pending[std::size_t(index)];
        if (IsBlankLine(line))
            continue;
        // Nearness is measured to the topmost line taken so far, not to the table, so a tall
        // header can grow line by line. The first line that does not fit ends the band, since a
        // line above a gap in it would not belong.
        if (!CanJoinHeaderBand(*line, *band.front(), firstLine))
            break;
        band.insert(band.begin(), line);
        top = index;
    }
    // The band stands or falls as a whole; there is no second try with the anchor line alone.
    if (!IsValidHeaderBand(band, firstLine))
        return {};
    first = top;
    last = anchor;
    return band;
}

// Walks up from the line nearest the table. The anchor test comes before the boundary test, so a
// line of 20 words can still be the header, while one that fails as anchor stops the search. A
// line that is neither is stepped over.
int PdfLexoraPendingTableHeaderAttacher::FindNearestHeaderAnchorLineIndex(const PdfLexoraTextLineList& pending,
                                                                          const PdfLexoraTextLine& firstLine)
{
    int looked = 0;
    for (int index = int(pending.size()) - 1; index >= 0 && looked < LinesSearched; --index) {
        const PdfLexoraTextLinePtr& line = pending[std::size_t(index)];
        if (IsBlankLine(line))
            continue;
        ++looked;
        if (CanUseAsHeaderAnchorLine(*line, firstLine))
            return index;
        if (IsHardHeaderSearchBoundary(*line, firstLine))
            return -1;
    }
    return -1;
}

// An anchor needs four words, and either some overlap with the table's first line or a similar
// width. It may hold few values, as a data row would hold many: of 6 tokens, 2 values pass (0.33)
// and 3 do not (0.5).
bool PdfLexoraPendingTableHeaderAttacher::CanUseAsHeaderAnchorLine(const PdfLexoraTextLine& line,
                                                                   const PdfLexoraTextLine& firstLine)
{
    if (!line.HasPosition() || CountWords(line) < 4 || HasSentence(line) || !IsCloseAbove(line, firstLine, 11.5))
        return false;
    if (Detector::CalculateLineOverlapRatio(line, firstLine) < 0.12 && CalculateWidthRatio(line, firstLine) < 0.45)
        return false;
    int tokens = 0;
    int values = 0;
    CountTokens(line, tokens, values);
    return tokens == 0 || double(values) / double(tokens) <= 0.35;
}

// Allows a wider gap than the anchor test, so a line a little too far off to be the header does
// not end the search by its distance. A sentence of under four words does not end it either.
bool PdfLexoraPendingTableHeaderAttacher::IsHardHeaderSearchBoundary(const PdfLexoraTextLine& line,
                                                                     const PdfLexoraTextLine& firstLine)
{
    if (!line.HasPosition() || !IsCloseAbove(line, firstLine, 15) || CountWords(line) > 18)
        return true;
    return CountWords(line) >= 4 && HasSentence(line);
}

// Looser than the anchor test, since an upper header line may hold just two words, such as group
// names over some columns. Its share of values is not checked here but for the whole band in
// IsValidHeaderBand.
bool PdfLexoraPendingTableHeaderAttacher::CanJoinHeaderBand(const PdfLexoraTextLine& line,
                                                            const PdfLexoraTextLine& below,
                                                            const PdfLexoraTextLine& firstLine)
{
    if (!line.HasPosition() || CountWords(line) < 2 || HasSentence(line) || !IsCloseAbove(line, below, 5.5))
        return false;
    if (Detector::CalculateLineOverlapRatio(line, firstLine) >= 0.1
        || Detector::CalculateLineOverlapRatio(line, below) >= 0.1)
        return true;
    return CalculateWidthRatio(line, firstLine) >= 0.18;
}

// The anchor already meets the word, overlap and width limits, so for a band from FindHeaderLines
// the share of values decides. An anchor with 1 value in 5 tokens under a line with 5 in 6 gives 6
// of 11, about 0.55, and the band is refused.
bool PdfLexoraPendingTableHeaderAttacher::IsValidHeaderBand(const PdfLexoraTextLineList& band,
                                                            const PdfLexoraTextLine& firstLine)
{
    if (band.empty())
        return false;
    int words = 0;
    bool wideLine = false;
    double overlap = 0.0;
    double widthRatio = 0.0;
    for (const PdfLexoraTextLinePtr& line : band) {
        const int count = CountWords(*line);
        words += count;
        wideLine = wideLine || count > 3;
        overlap = std::max(overlap, Detector::CalculateLineOverlapRatio(*line, firstLine));
        widthRatio = std::max(widthRatio, CalculateWidthRatio(*line, firstLine));
    }
    return words >= 4 && wideLine && CalculateStructuralRatio(band) <= 0.5 && (overlap >= 0.12 || widthRatio >= 0.45);
}

bool PdfLexoraPendingTableHeaderAttacher::IsCloseAbove(const PdfLexoraTextLine& upper, const PdfLexoraTextLine& lower,
                                                       double factor)
{
    const double gap = std::max(0.0, upper.Bottom() - lower.Top());
    return gap <= std::max(80.0, factor * std::max(1.0, (upper.Height() + lower.Height()) / 2.0));
}

double PdfLexoraPendingTableHeaderAttacher::CalculateWidthRatio(const PdfLexoraTextLine& first,
                                                                const PdfLexoraTextLine& second)
{
    if (first.Words().empty() || second.Words().empty())
        return 0.0;
    return std::min(Width(first), Width(second)) / std::max(1.0, std::max(Width(first), Width(second)));
}

double PdfLexoraPendingTableHeaderAttacher::CalculateStructuralRatio(const PdfLexoraTextLineList& lines)
{
    int tokens = 0;
    int values = 0;
    for (const PdfLexoraTextLinePtr& line : lines)
        CountTokens(*line, tokens, values);
    return tokens == 0 ? 0.0 : double(values) / double(tokens);
}

// Falls back on the tokens of the text when the line has no placed words.
int PdfLexoraPendingTableHeaderAttacher::CountWords(const PdfLexoraTextLine& line)
{
    return line.Words().empty() ? int(Analyzer::Tokenize(line.Text()).size()) : int(line.Words().size());
}

// Tries the detector on band and body together when they make at least five lines. Its rows are
// kept, but the range is set here, so that it ends where the old table ended.
PdfLexoraTablePtr PdfLexoraPendingTableHeaderAttacher::TryRebuildWithRectangularDetector(
    const PdfLexoraTextLineList& band, const PdfLexoraTextLineList& bodyLines, qint32 newStart,
    const PdfLexoraTable& table)
{
    if (band.size() + bodyLines.size() <= 4)
        return nullptr;
    PdfLexoraTextLineList region = band;
    region.insert(region.end(), bodyLines.begin(), bodyLines.end());
    PdfLexoraTablePtr rebuilt;
    if (!PdfLexoraRectangularWordTableDetector().TryRebuildKnownRegion(newStart, region, rebuilt) || !rebuilt
        || !IsUsableRectangularRebuild(*rebuilt, table))
        return nullptr;
    return PdfLexoraTable::Create(rebuilt->Rows(), newStart, table.EndLineIndex());
}

// Guards against a rebuild that is worse than the table it would replace: it must not lose rows,
// must have found a header itself, and must keep its body cells reasonably full.
bool PdfLexoraPendingTableHeaderAttacher::IsUsableRectangularRebuild(const PdfLexoraTable& rebuilt,
                                                                     const PdfLexoraTable& table)
{
    const std::vector<PdfLexoraTableRow>& rows = rebuilt.Rows();
    const bool hasHeader = std::any_of(rows.begin(), rows.end(), [](const PdfLexoraTableRow& row) { return row.IsHeader(); });
    if (rows.size() < table.Rows().size() || !hasHeader)
        return false;
    const int width = GetExistingColumnCount(rebuilt);
    // As with columns of its own: at most one column more than the table has.
    if (width < 4 || width > GetExistingColumnCount(table) + 1)
        return false;
    int bodyRows = 0;
    int filled = 0;
    for (const PdfLexoraTableRow& row : rows) {
        if (row.IsHeader())
            continue;
        ++bodyRows;
        filled += int(std::count_if(row.Cells().begin(), row.Cells().end(), [](const PdfLexoraTableCell& cell) {
            return !PdfLexoraTextStructureAnalyzer::IsBlank(cell.Text());
        }));
    }
    // The average body row needs three filled cells, and more only from 12 columns on, where 0.26
    // of the width is 3.12.
    if (bodyRows == 0 || double(filled) / bodyRows < std::max(3.0, 0.26 * width))
        return false;
    // The last rows are where a paragraph below the table would have been drawn in, so one such
    // row among the last three rejects the rebuild.
    const std::size_t last = std::min<std::size_t>(3, rows.size());
    return std::none_of(rows.end() - std::ptrdiff_t(last), rows.end(), IsProseLikeRow);
}

// The cells are joined first, because a sentence cut up by columns can be recognised only as a
// whole. Of 10 tokens at least 6 must be prose-like and at most 2 value-like, and sentence
// punctuation must be present; under 8 tokens there is too little to judge.
bool PdfLexoraPendingTableHeaderAttacher::IsProseLikeRow(const PdfLexoraTableRow& row)
{
    QStringList texts;
    for (const PdfLexoraTableCell& cell : row.Cells())
        texts << cell.Text();
    const QString text = texts.join(u' ').trimmed();
    const QStringList tokens = PdfLexoraTextStructureAnalyzer::Tokenize(text);
    if (tokens.size() < 8)
        return false;
    const auto prose = std::count_if(tokens.begin(), tokens.end(), PdfLexoraTextStructureAnalyzer::IsProseLikeToken);
    const auto values = std::count_if(tokens.begin(), tokens.end(), PdfLexoraTextStructureAnalyzer::IsValueLikeToken);
    return double(prose) / double(tokens.size()) >= 0.58 && double(values) / double(tokens.size()) < 0.3
        && PdfLexoraTextStructureAnalyzer::HasSentencePunctuation(text);
}

// Takes column starts from the left edges of body words, each tagged with its line number; the
// band comes in only when the anchors are merged. Limits scale with the median line height, so
// large type tolerates more scatter: 7.2 for a height of 10, and never below 5.
PdfLexoraTableColumnList PdfLexoraPendingTableHeaderAttacher::InferColumns(const PdfLexoraTextLineList& band,
                                                                           const PdfLexoraTextLineList& bodyLines)
{
    std::vector<double> heights;
    std::vector<Detector::HeaderAnchorPoint> points;
    for (int number = 0; number < int(bodyLines.size()); ++number) {
        heights.push_back(bodyLines[std::size_t(number)]->Height());
        for (const PdfLexoraWord& word : bodyLines[std::size_t(number)]->Words())
            points.push_back({word.Left, number});
    }
    const double height = PdfLexoraTableStatistics::Median(heights, 10.0);
    std::vector<double> anchors = Detector::ClusterHeaderColumnAnchors(
        points, std::max(5.0, 0.72 * height), std::max(2, CeilCount(0.18 * double(bodyLines.size()))));
    anchors = Detector::MergeHeaderAnchors(anchors, band, bodyLines, height);
    // Ends only because each call returns one anchor list shorter than the last.
    while (int(anchors.size()) > MostColumns)
        anchors = Detector::RemoveClosestHeaderAnchor(anchors);
    const Reach reach = ReachOf({&band, &bodyLines});
    if (int(anchors.size()) < FewestColumns || reach.IsEmpty())
        return {};
    const double narrowest = std::max(5.0, 0.55 * height);
    // The margin of one unit on both sides keeps the outermost words inside the first and last
    // columns.
    PdfLexoraTableColumnList columns =
        PdfLexoraTableAnchorColumns::Create(anchors, reach.Left - 1.0, reach.Right + 1.0);
    // Drops slivers without widening their neighbours. The negated test also drops a column whose
    // width is not a number. If fewer than four columns remain, TryAttach turns to equal widths.
    std::erase_if(columns, [narrowest](const PdfLexoraTableColumn& column) {
        return !(column.Right - column.Left >= narrowest);
    });
    return columns;
}

// Takes each word of a band line as a possible column header. A table of 5 columns under a line of
// 6 words gets 6 equal columns; under 7 words it gets 7, which TryAttach then refuses as more than
// one new column.
PdfLexoraTableColumnList PdfLexoraPendingTableHeaderAttacher::CreateFallbackColumns(
    const PdfLexoraTextLineList& band, const PdfLexoraTextLineList& bodyLines, const PdfLexoraTable& table)
{
    int count = GetExistingColumnCount(table);
    for (const PdfLexoraTextLinePtr& line : band)
        if (CountWords(*line) >= 4)
            count = std::max(count, CountWords(*line));
    return CreateUniformColumns(band, bodyLines, std::clamp(count, FewestColumns, MostColumns));
}

// Words reaching from 51 to 349 give a span of 50 to 350, which 4 columns divide into widths of
// 75. Each right edge is computed as the next left edge is, so no gap opens between columns.
PdfLexoraTableColumnList PdfLexoraPendingTableHeaderAttacher::CreateUniformColumns(
    const PdfLexoraTextLineList& band, const PdfLexoraTextLineList& bodyLines, int count)
{
    const Reach reach = ReachOf({&band, &bodyLines});
    if (reach.IsEmpty() || count <= 0)
        return {};
    const double left = reach.Left - 1.0;
    const double width = std::max(1.0, reach.Right + 1.0 - left);
    PdfLexoraTableColumnList columns;
    for (int column = 0; column < count; ++column)
        columns.push_back({left + column * width / count, left + (column + 1) * width / count});
    return columns;
}

// The widest row sets the count, the measure against which both ways of rebuilding limit new
// columns.
int PdfLexoraPendingTableHeaderAttacher::GetExistingColumnCount(const PdfLexoraTable& table)
{
    return Detector::GetMaximumColumnCount(table);
}

} // namespace qzo
