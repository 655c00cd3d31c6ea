/*
 * Finds tables of two or three columns on a page from word positions alone, using no drawn rules.
 * From each usable start line it grows a window of 4 to 32 lines, derives columns from the left
 * edges of word blocks or from white channels, groups the lines into rows and scores the result.
 * The best window for a start becomes a table, possibly lengthened by further rows, and the search
 * goes on below it, so tables come out in page order and share no line. Windows caught inside a
 * wider table are refused and the lines of that table are skipped as starts. The thresholds build
 * on each other: the rough anchor count saves the costlier steps, and the scoring relies on the
 * header decision taken before it.
 */
#include "pdf/tables/text/PdfLexoraCompactTextTableDetector.h"

#include "pdf/PdfLexoraTableStatistics.h"
#include "pdf/PdfLexoraTextLineMetrics.h"
#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/PdfLexoraTableAnchorColumns.h"
#include "pdf/tables/text/PdfLexoraRecordColumnGutters.h"
#include "pdf/tables/text/PdfLexoraTextTableSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;

// Four lines are the least that can pass, since four text rows are required later on and a header
// leaves three body rows.
constexpr int MinimumWindowLines = 4;
// This bounds the work for each start line and also the length of a table: the later extension
// picks from the same windows, so more than 32 lines cannot end up in one table.
constexpr int MaximumWindowLines = 32;
// A longer window may score up to this much below the current best and still replace it, so that a
// table is not cut short over a trifle.
constexpr double TieMargin = 0.025;
// A word starts a column anchor after a gap of at least this (more for tall lines).
constexpr double SmallestBlockGap = 8.0;
// Lines starting records, against all the window's lines, that bear a column's anchor at least.
constexpr double WrappedLineShare = 0.34;

using texttable::Required;

int CeilCount(double value)
{
    return int(std::ceil(value));
}

double MeanTokenCount(const QStringList& texts)
{
    if (texts.isEmpty())
        return 0.0;
    qsizetype tokens = 0;
    for (const QString& text : texts)
        tokens += Analyzer::Tokenize(text).size();
    return double(tokens) / double(texts.size());
}

// One signature for each text in the same order, so that the cluster ratio computed from them is a
// share of the texts passed in.
QStringList ShapeSignatures(const QStringList& texts)
{
    QStringList signatures;
    for (const QString& text : texts)
        signatures.append(Analyzer::GetTextShapeSignature(text));
    return signatures;
}

// Bold words and point sizes of the words of the lines of some text rows.
struct WordTraits
{
    int Words = 0;
    int Bold = 0;
    std::vector<double> PointSizes;

    // Sums up over calls, so one instance can gather a single header row or all the body rows.
    void Add(const PdfLexoraTableTextRow& row)
    {
        for (const PdfLexoraTextLinePtr& line : row.Lines) {
            for (const PdfLexoraWord& word : line->Words()) {
                ++Words;
                if (word.IsBold)
                    ++Bold;
                PointSizes.push_back(word.PointSize);
            }
        }
    }

    // Needs at least one word, as 0 / 0 would give NaN; HasHeaderEvidence checks both counts
    // before it asks for the share.
    double BoldShare() const { return double(Bold) / double(Words); }
};

} // namespace

PdfLexoraCompactTextTableDetector::PdfLexoraCompactTextTableDetector()
    : PdfLexoraCompactTextTableDetector(std::make_shared<PdfLexoraTableRowGrouper>(),
                                        std::make_shared<PdfLexoraTableCellAssigner>(),
                                        std::make_shared<PdfLexoraTextFlowAnalyzer>())
{
}

PdfLexoraCompactTextTableDetector::PdfLexoraCompactTextTableDetector(
    std::shared_ptr<const PdfLexoraTableRowGrouper> rowGrouperInstance,
    std::shared_ptr<const PdfLexoraTableCellAssigner> cellAssignerInstance,
    std::shared_ptr<const PdfLexoraTextFlowAnalyzer> flowAnalyzerInstance)
    : m_rowGrouper(Required(std::move(rowGrouperInstance), "rowGrouperInstance"))
    , m_cellAssigner(Required(std::move(cellAssignerInstance), "cellAssignerInstance"))
    , m_flowAnalyzer(Required(std::move(flowAnalyzerInstance), "flowAnalyzerInstance"))
{
}

// Tries each start line with windows of growing length and keeps the best scoring one. After a
// table the search resumes on the line below it; without one it moves on by a line, or past the
// last line known to belong to a wider table.
PdfLexoraTableList PdfLexoraCompactTextTableDetector::DetectTables(const PdfLexoraTextLineList& lines,
                                                                  ChannelRecords channelRecords) const
{
    PdfLexoraTableList tables;
    const int count = int(lines.size());
    std::vector<AnchorLine> measured;
    measured.reserve(lines.size());
    // The measures depend on the line alone, so they are taken once here and shared by the many
    // overlapping windows. The list stays parallel to the lines: a null line gets an empty entry
    // and keeps the indexes aligned.
    for (const PdfLexoraTextLinePtr& line : lines)
        measured.push_back(line ? MeasureAnchorLine(*line) : AnchorLine{});
    int i = 0;
    int widerThrough = -1; // the last line known to belong to a wider table
    std::vector<double> heights; // the window's line heights (none NaN), ascending
    // Keeps the heights sorted while the window grows, so the median needs no new sort for each
    // end line. NaN is left out because it has no place in an ordering and would break the binary
    // search.
    auto addHeight = [&heights, &lines](int k) {
        const PdfLexoraTextLinePtr& line = lines[std::size_t(k)];
        if (line && line->HasPosition() && !std::isnan(line->Height()))
            heights.insert(std::upper_bound(heights.begin(), heights.end(), line->Height()), line->Height());
    };
    while (i <= count - MinimumWindowLines) {
        if (!CanUseLine(*lines[std::size_t(i)])) {
            ++i;
            continue;
        }
        std::optional<ScoredTable> best;
        std::vector<ScoredTable> passed; // every window from i that makes a table, shortest first
        const int lastEnd = std::min(i + MaximumWindowLines - 1, count - 1);
        AnchorLines windowAnchors;
        heights.clear();
        int mostAnchors = 0;
        // Loads the first three lines; the loop below adds the fourth and then judges the first
        // complete window.
        for (int k = i; k < std::min(i + MinimumWindowLines - 1, count); ++k) {
            windowAnchors.push_back(&measured[std::size_t(k)]);
            addHeight(k);
            mostAnchors += measured[std::size_t(k)].MostAnchors;
        }
        for (int j = i + MinimumWindowLines - 1; j <= lastEnd; ++j) {
            addHeight(j);
            // The median changes as lines join, so the gaps and tolerances derived from it are
            // worked out anew for every window length.
            const double lineHeight =
                PdfLexoraTableStatistics::MedianOfAscending(heights, PdfLexoraTextLineMetrics::DefaultLineHeight);
            // A break ends the growth for this start altogether, since any longer window would
            // contain the same break.
            if (HasRegionBreak(*lines[std::size_t(j - 1)], *lines[std::size_t(j)], lineHeight))
                break;
            windowAnchors.push_back(&measured[std::size_t(j)]);
            // MostAnchors counts gaps from the smallest threshold on, while the real threshold may
            // be larger, so this sum can overstate the anchors but not understate them. A window
            // of 4 lines needs a support of 2 for each of two columns, hence 4 anchors in total.
            mostAnchors += measured[std::size_t(j)].MostAnchors;
            // Fewer anchors than two columns' support give at most one column: no table.
            if (mostAnchors < 2 * MinimumAnchorSupport(windowAnchors.size()))
                continue;
            const PdfLexoraTextLineList window(lines.begin() + i, lines.begin() + j + 1);
            int lastWiderLine = -1;
            std::optional<ScoredTable> candidate =
                TryCreateTable(qint32(i), window, windowAnchors, lineHeight, lastWiderLine, channelRecords);
            // The index comes back relative to the window and is turned into a page index. It is
            // recorded even though the window was refused, and it only grows, so a shorter window
            // cannot take back what a longer one has found.
            if (lastWiderLine >= 0)
                widerThrough = std::max(widerThrough, i + lastWiderLine);
            if (!candidate)
                continue;
            // Rows told apart by their columns rather than by spacing are weaker evidence, so such
            // a window is dropped when the lines running on above or below it show more columns
            // than it has.
            if (candidate->SetSolid
                && AdjoinsWiderLine(lines, measured, i, j, candidate->Table->Rows().front().Cells().size(), lineHeight))
                continue;
            const double bestScore = best ? best->Score : 0.0;
            const qint32 bestEnd = best ? best->Table->EndLineIndex() : -1;
            // The copy must be stored before the candidate is moved into best below. Windows that
            // lose on score stay in the list too, as the extension may still choose them.
            passed.push_back(*candidate);
            // Later windows end further down, so a near tie goes to the longer one. The comparison
            // is with the current best, not the highest score seen: after 0.90, a longer 0.88
            // takes over, and then 0.86 does as well, being within 0.025 of 0.88.
            if (candidate->Score > bestScore
                || (std::abs(candidate->Score - bestScore) <= TieMargin && candidate->Table->EndLineIndex() > bestEnd))
                best = std::move(candidate);
        }
        if (best)
            best = ExtendWithRowsGoingOn(lines, *best, passed);
        if (best) {
            tables.push_back(best->Table);
            i = best->Table->EndLineIndex() + 1;
        } else {
            // No window starts among the lines of a wider table.
            i = std::max(i, widerThrough) + 1;
        }
    }
    return tables;
}

// Lengthens the best table by windows that scored too low to win but only add good rows below it.
// It goes one line at a time and stops at the first window that fails, so the result has no
// skipped line; if nothing fits, the best table is returned as it was.
PdfLexoraCompactTextTableDetector::ScoredTable PdfLexoraCompactTextTableDetector::ExtendWithRowsGoingOn(
    const PdfLexoraTextLineList& lines, const ScoredTable& best, const std::vector<ScoredTable>& passed)
{
    const PdfLexoraTable& table = *best.Table;
    const RowList& rows = table.Rows();
    if (rows.empty())
        return best;
    // The table's lines: how far apart they lie at most and how high they are.
    double widestGap = 0.0;
    std::vector<double> heights;
    for (qint32 index = table.StartLineIndex(); index <= table.EndLineIndex(); ++index) {
        const PdfLexoraTextLine& line = *lines[std::size_t(index)];
        heights.push_back(line.Height());
        // The gap before the first line lies outside the table and is not counted. As the maximum
        // starts from 0, overlapping lines with negative gaps leave it at 0.
        if (index > table.StartLineIndex())
            widestGap = std::max(widestGap,
                                 PdfLexoraTextLineMetrics::VerticalGap(*lines[std::size_t(index) - 1], line));
    }
    const double height = PdfLexoraTableStatistics::Median(heights, PdfLexoraTextLineMetrics::DefaultLineHeight);
    const int columns = int(rows.front().Cells().size());
    // Compares header flag and cell texts. A longer window can move the columns or change the
    // header decision, and either would alter rows already accepted.
    const auto sameRow = [](const PdfLexoraTableRow& a, const PdfLexoraTableRow& b) {
        return a.IsHeader() == b.IsHeader()
            && std::equal(a.Cells().begin(), a.Cells().end(), b.Cells().begin(), b.Cells().end(),
                          [](const PdfLexoraTableCell& x, const PdfLexoraTableCell& y) { return x.Text() == y.Text(); });
    };
    // A longer window goes on the table when it keeps the table's rows as they are and adds, line
    // by line, records that fill all columns but one at least, read as no sentence and keep the
    // table's line spacing and type.
    ScoredTable extended = best;
    for (const ScoredTable& candidate : passed) {
        const PdfLexoraTable& longer = *candidate.Table;
        if (longer.EndLineIndex() <= extended.Table->EndLineIndex())
            continue;
        // The windows come in order of their end line. A jump means the window in between made no
        // table, and rows beyond it are not taken on.
        if (longer.EndLineIndex() != extended.Table->EndLineIndex() + 1)
            break;
        const PdfLexoraTextLine& last = *lines[std::size_t(longer.EndLineIndex())];
        const PdfLexoraTextLine& above = *lines[std::size_t(longer.EndLineIndex()) - 1];
        // With a height of 10 and a widest gap of 4, the added line may lie up to 7.5 below the
        // one above and must be 9 to 11.2 high. This keeps out a paragraph or heading set close
        // under the table.
        const bool spaced = PdfLexoraTextLineMetrics::VerticalGap(above, last) <= widestGap + 0.35 * height
            && last.Height() >= 0.9 * height && last.Height() <= 1.12 * height;
        const RowList& longerRows = longer.Rows();
        bool keeps = spaced && longerRows.size() > rows.size()
            && std::equal(rows.begin(), rows.end(), longerRows.begin(), longerRows.begin() + std::ptrdiff_t(rows.size()),
                          sameRow);
        // Rows past the original ones are all checked again for each window, because a new line
        // can change how the added rows are grouped. Two columns must both be filled, while of
        // three columns one may be empty.
        for (std::size_t index = rows.size(); keeps && index < longerRows.size(); ++index)
            keeps = CountOccupiedCells(longerRows[index]) >= std::max(2, columns - 1)
                && !IsSentenceRow(longerRows[index]);
        if (!keeps)
            break;
        extended = candidate;
    }
    return extended;
}

// Settles the columns of a window and the way touching lines are split into rows, then leaves
// building and scoring to the other overload. It refuses windows that seem to show only part of a
// wider table and reports through lastWiderLine how far that table reaches.
std::optional<PdfLexoraCompactTextTableDetector::ScoredTable>
PdfLexoraCompactTextTableDetector::TryCreateTable(qint32 start, const PdfLexoraTextLineList& window,
                                                  const AnchorLines& measured, double lineHeight,
                                                  int& lastWiderLine, ChannelRecords channelRecords) const
{
    // Records set between channels of white space under a header of their own take their columns
    // from the channels, however few of their lines a wrapped cell beside them leaves to each.
    const PdfLexoraTableColumnList channelColumns = channelRecords == ChannelRecords::Weighed
        ? PdfLexoraRecordColumnGutters::FindColumns(window)
        : PdfLexoraTableColumnList{};
    // Any other number of channels is ignored, and the columns are then looked for through
    // anchors.
    const bool records = channelColumns.size() == 2 || channelColumns.size() == 3;
    std::vector<double> anchors;
    if (records)
        for (const PdfLexoraTableColumn& column : channelColumns)
            anchors.push_back(column.Left);
    else
        anchors = DetectColumnAnchors(measured, lineHeight);
    if (anchors.size() < 2 || anchors.size() > 3)
        return std::nullopt;
    // Lines cut into more blocks than the window has columns belong to a wider table whose narrow
    // stretch (two wrapped columns of it) the window has caught; two of them are enough to tell.
    if (!records && CountLinesOfMoreBlocks(measured, anchors.size(), lineHeight, &lastWiderLine) >= 2)
        return std::nullopt;
    // A gap too short to start an anchor still parts two columns when lines of the window hold it
    // on top of the anchors' blocks (figures set flush right just before a column of dates): the
    // window's columns would join two cells in one.
    if (!records && CountLinesOfMoreBlocks(measured, anchors.size(), 0.0) >= 2)
        return std::nullopt;
    const PdfLexoraTableColumnList columns = records ? channelColumns : CreateColumns(window, anchors);
    // The lines of records between channels may touch all through, their boxes taller than their
    // pitch: where a wider pitch sets records apart, it alone tells them apart; at one pitch all
    // through, each line is weighed by its columns.
    if (records) {
        using Touching = PdfLexoraTableRowGrouper::TouchingLines;
        const bool pitched = PdfLexoraTableRowGrouper::SetsRowsApartByPitch(window);
        return TryCreateTable(start, window, columns, pitched ? Touching::ApartByPitch : Touching::WeighedByColumns,
                              records);
    }
    std::optional<ScoredTable> table =
        TryCreateTable(start, window, columns, PdfLexoraTableRowGrouper::TouchingLines::ShareRow, false);
    // Lines set solid touch from row to row: at one pitch, each line is weighed by its columns.
    if (!table && IsEvenlySpaced(window) && CountLinesOfMoreBlocks(measured, anchors.size(), lineHeight) == 0)
        table = TryCreateTable(start, window, columns, PdfLexoraTableRowGrouper::TouchingLines::WeighedByColumns,
                               false);
    return table;
}

// Groups the window into text rows, cuts them into cells and scores them. The table's range takes
// in all lines of the window, which lets the caller resume right below it.
std::optional<PdfLexoraCompactTextTableDetector::ScoredTable>
PdfLexoraCompactTextTableDetector::TryCreateTable(qint32 start, const PdfLexoraTextLineList& window,
                                                  const PdfLexoraTableColumnList& columns,
                                                  PdfLexoraTableRowGrouper::TouchingLines touching,
                                                  bool records) const
{
    const PdfLexoraTableTextRowList textRows = m_rowGrouper->GroupRows(window, columns, touching);
    // Counts rows, not lines: wrapped cells can bring a window of many lines below four rows.
    if (textRows.size() < 4)
        return std::nullopt;
    const bool hasHeader = HasHeaderEvidence(textRows);
    RowList rows;
    // Only the first row can become a header, and it gets its columns from the same list as the
    // body, so cell positions agree throughout.
    for (std::size_t k = 0; k < textRows.size(); ++k)
        rows.emplace_back(m_cellAssigner->CreateRow(textRows[k], columns).Cells(), hasHeader && k == 0);
    const std::optional<double> score = TryScoreTable(window, rows, int(columns.size()), hasHeader, records);
    if (!score)
        return std::nullopt;
    const qint32 end = start + qint32(window.size()) - 1;
    return ScoredTable{PdfLexoraTable::Create(std::move(rows), start, end), *score,
                       touching == PdfLexoraTableRowGrouper::TouchingLines::WeighedByColumns};
}

// Measures pitch between line centres, with y growing upward. A shortest pitch above 0 requires
// that every line lies below the one before, and the longest may exceed it by a fifth: 12 and 14
// pass, as 14 is under 14.4, while 12 and 15 do not.
bool PdfLexoraCompactTextTableDetector::IsEvenlySpaced(const PdfLexoraTextLineList& window)
{
    double shortest = std::numeric_limits<double>::infinity();
    double longest = 0.0;
    for (std::size_t k = 1; k < window.size(); ++k) {
        const double pitch = window[k - 1]->CenterY() - window[k]->CenterY();
        shortest = std::min(shortest, pitch);
        longest = std::max(longest, pitch);
    }
    return window.size() > 1 && shortest > 0.0 && longest <= 1.2 * shortest;
}

// Follows the lines above the window and then those below for as long as they keep its pitch, and
// reports whether one of them has more blocks than the window has columns. It looks beyond the
// nearest line, since a wrapped row may put narrow lines between the window and the next full one.
bool PdfLexoraCompactTextTableDetector::AdjoinsWiderLine(const PdfLexoraTextLineList& lines,
                                                        const std::vector<AnchorLine>& measured, int first, int last,
                                                        std::size_t columnCount, double lineHeight)
{
    const double pitch = (lines[std::size_t(first)]->CenterY() - lines[std::size_t(last)]->CenterY())
                         / double(std::max(1, last - first));
    for (const int step : {-1, 1}) {
        for (int k = (step < 0 ? first : last) + step; k >= 0 && k < int(lines.size()); k += step) {
            const PdfLexoraTextLinePtr& line = lines[std::size_t(k)];
            const PdfLexoraTextLinePtr& inner = lines[std::size_t(k - step)];
            if (!line || !line->HasPosition() || line->Words().empty())
                break;
            // The sign makes the distance positive in the direction of the walk, upward for -1 and
            // downward for 1. Zero or less means the line is out of order, for instance beside its
            // neighbour, and ends the walk.
            const double distance = double(-step) * (line->CenterY() - inner->CenterY());
            if (distance <= 0.0 || distance > 1.2 * pitch)
                break;
            if (CountLinesOfMoreBlocks({&measured[std::size_t(k)]}, columnCount, lineHeight) > 0)
                return true;
        }
    }
    return false;
}

// Turns the body rows into a few ratios, refuses the window if one is out of bounds and otherwise
// returns a weighted score from 0.62 to 1. The header counts only as evidence, as its words would
// distort the ratios of the body.
std::optional<double> PdfLexoraCompactTextTableDetector::TryScoreTable(const PdfLexoraTextLineList& window,
                                                                      const RowList& rows, int columnCount,
                                                                      bool hasHeader, bool records) const
{
    const RowList body(rows.begin() + (hasHeader && !rows.empty() ? 1 : 0), rows.end());
    if (body.size() < 3)
        return std::nullopt;
    const double rowCount = double(body.size());
    double occupied = 0.0;
    int full = 0;
    int sentences = 0;
    QStringList cells;
    for (const PdfLexoraTableRow& row : body) {
        const int rowOccupied = CountOccupiedCells(row);
        occupied += rowOccupied;
        if (rowOccupied == columnCount)
            ++full;
        if (IsSentenceRow(row))
            ++sentences;
        for (const PdfLexoraTableCell& cell : row.Cells()) {
            if (!Analyzer::IsBlank(cell.Text()))
                cells.append(cell.Text());
        }
    }
    if (cells.isEmpty())
        return std::nullopt;
    // Mean filled cells in a row, followed by the share of rows with every column filled and the
    // share of columns filled often enough.
    const double a = occupied / rowCount;
    const double f = full / rowCount;
    const double s = CalculateStableColumnRatio(body, columnCount);
    int tokens = 0;
    int values = 0;
    for (const QString& cell : cells) {
        for (const QString& token : Analyzer::Tokenize(cell)) {
            ++tokens;
            if (Analyzer::IsValueLikeToken(token))
                ++values;
        }
    }
    // Share of tokens that look like values, then the mean number of tokens in a filled cell and
    // the share of rows that read as sentences.
    const double v = tokens == 0 ? 0.0 : double(values) / tokens;
    const double t = double(tokens) / double(cells.size());
    const double n = sentences / rowCount;
    const double k = CalculateShapeConsistency(body, columnCount);
    const bool key = HasCompactKeyColumnEvidence(body, columnCount, hasHeader);

    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    for (const PdfLexoraTextLinePtr& line : window) {
        left = std::min(left, line->Left());
        right = std::max(right, GetLineRight(*line));
    }
    // Records set between channels are no columns of prose, however many words their wrapped
    // cells hold.
    if (!records && !m_flowAnalyzer->FindFlowCuts(window, right - left).empty() && v < 0.28 && !key)
        return std::nullopt;
    // Two columns need 1.7 filled cells a row and three need 2.16. As 1/2 and 2/3 both lie under
    // 0.75, every column has to be stable. With a key column or channel records the sentence limit
    // of 1.0 excludes nothing, and cells may hold 12 tokens on average instead of 5.5.
    if (a < std::max(1.7, 0.72 * columnCount) || f < 0.42 || s < 0.75 || n > (key || records ? 1.0 : 0.28)
        || t > (key || records ? 12.0 : 5.5))
        return std::nullopt;
    // Words in every column of nearly every row, a few to a cell and never a sentence, under a
    // header set apart: records of text, with no figures or shapes to repeat.
    const bool textRecords = hasHeader && f >= 0.8 && t <= 3.0 && sentences == 0;
    // Without a header neither a key column nor text records can apply, so a headerless window
    // needs channel records or a value share of at least 0.25.
    if (!key && !records && v < 0.25 && !(hasHeader && k >= 0.68) && !textRecords)
        return std::nullopt;
    // The weights add up to 1. Five text records under a header, four of them full and one with
    // one of its two cells, have f 0.8 and a 1.8; even if v and k are 0 that gives 0.144 + 0.24 +
    // 0.162 + 0.08 = 0.626, just enough to pass.
    const double score = std::min(1.0, 0.18 * f + 0.24 * s + 0.18 * std::min(1.0, a / columnCount)
                                           + 0.18 * std::min(1.0, v / 0.38) + 0.14 * k + (hasHeader ? 0.08 : 0.0));
    if (score < 0.62)
        return std::nullopt;
    return score;
}

// Reduces a line to the left edges of its words and the gap before each, the two lists running in
// parallel. Blank words are dropped first, since one lying in a column gap would split it into two
// smaller gaps.
PdfLexoraCompactTextTableDetector::AnchorLine PdfLexoraCompactTextTableDetector::MeasureAnchorLine(
    const PdfLexoraTextLine& line)
{
    std::vector<const PdfLexoraWord*> words;
    words.reserve(line.Words().size());
    for (const PdfLexoraWord& word : line.Words()) {
        if (!Analyzer::IsBlank(word.Text))
            words.push_back(&word);
    }
    // Gaps make sense only from left to right, whatever order the words are stored in. Overlapping
    // words then give a negative gap, which starts no block.
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord* a, const PdfLexoraWord* b) { return a->Left < b->Left; });
    AnchorLine measured;
    measured.Lefts.reserve(words.size());
    measured.GapsBefore.reserve(words.size());
    for (std::size_t w = 0; w < words.size(); ++w) {
        measured.Lefts.push_back(words[w]->Left);
        measured.GapsBefore.push_back(w == 0 ? 0.0 : words[w]->Left - words[w - 1]->Right);
        if (w == 0 || measured.GapsBefore.back() >= SmallestBlockGap)
            ++measured.MostAnchors;
    }
    return measured;
}

// Counts the lines with more blocks than the given columns. lastLine is written from the second
// such line on and is otherwise left untouched, so the caller has to set it to -1 beforehand.
int PdfLexoraCompactTextTableDetector::CountLinesOfMoreBlocks(const AnchorLines& window, std::size_t columnCount,
                                                              double lineHeight, int* lastLine)
{
    const double blockGap = std::max(SmallestBlockGap, 0.95 * lineHeight);
    int lines = 0;
    for (std::size_t k = 0; k < window.size(); ++k) {
        const AnchorLine* line = window[k];
        std::size_t blocks = 0;
        for (std::size_t w = 0; w < line->Lefts.size(); ++w) {
            if (w == 0 || line->GapsBefore[w] >= blockGap)
                ++blocks;
        }
        if (blocks > columnCount) {
            ++lines;
            if (lastLine && lines >= 2)
                *lastLine = int(k);
        }
    }
    return lines;
}

// Collects the left edge of every block, clusters edges that lie close together and returns the
// median of each cluster found on enough lines, in ascending order. The number of columns is not
// limited here; the caller accepts two or three.
std::vector<double> PdfLexoraCompactTextTableDetector::DetectColumnAnchors(const AnchorLines& window,
                                                                          double lineHeight)
{
    // At a line height of 10 edges may lie 6.2 from a cluster's mean, and a block starts after a
    // gap of 9.5.
    const double tolerance = std::max(4.5, 0.62 * lineHeight);
    const double blockGap = std::max(SmallestBlockGap, 0.95 * lineHeight);
    std::vector<ColumnAnchor> anchors;
    for (int i = 0; i < int(window.size()); ++i) {
        const AnchorLine& line = *window[std::size_t(i)];
        for (std::size_t w = 0; w < line.Lefts.size(); ++w) {
            if (w == 0 || line.GapsBefore[w] >= blockGap)
                anchors.push_back({line.Lefts[w], i});
        }
    }
    std::stable_sort(anchors.begin(), anchors.end(),
                     [](const ColumnAnchor& a, const ColumnAnchor& b) { return a.X < b.X; });

    // Each anchor joins the nearest cluster (the earliest on equal distances) when its running mean
    // lies within the tolerance; the sums grow in the order the anchors join.
    // With finite positions in ascending order, a cluster whose mean lies more than the tolerance
    // below an anchor can take neither it nor any later anchor (a nearest cluster out of reach
    // opens a new one all the same), and it stays as it is: the search starts past such clusters.
    const bool ascending = std::all_of(anchors.begin(), anchors.end(),
                                       [](const ColumnAnchor& anchor) { return std::isfinite(anchor.X); });
    std::vector<std::size_t> owners; // each anchor's cluster
    owners.reserve(anchors.size());
    std::vector<double> sums;
    std::vector<std::size_t> counts;
    std::size_t first = 0;
    for (const ColumnAnchor& anchor : anchors) {
        if (ascending) {
            while (first < sums.size() && sums[first] / double(counts[first]) <= anchor.X
                   && anchor.X - sums[first] / double(counts[first]) > tolerance)
                ++first;
        }
        std::size_t nearest = sums.size();
        double nearestDistance = 0.0;
        for (std::size_t c = first; c < sums.size(); ++c) {
            const double distance = std::abs(sums[c] / double(counts[c]) - anchor.X);
            if (nearest == sums.size() || distance < nearestDistance) {
                nearest = c;
                nearestDistance = distance;
            }
        }
        // With a tolerance of 6.2, edges at 100 and 102 have a mean of 101, and 107 joins at a
        // distance of 6. The mean is then 103, so 110 is 7 away and opens a new cluster.
        if (nearest < sums.size() && nearestDistance <= tolerance) {
            sums[nearest] += anchor.X;
            ++counts[nearest];
        } else {
            nearest = sums.size();
            sums.push_back(anchor.X);
            counts.push_back(1);
        }
        owners.push_back(nearest);
    }

    // The members of each cluster in the order they joined, laid out cluster by cluster.
    std::vector<std::size_t> starts(sums.size() + 1, 0);
    // Running totals of the cluster sizes: members of cluster c occupy starts[c] up to, but not
    // including, starts[c + 1].
    for (std::size_t c = 0; c < sums.size(); ++c)
        starts[c + 1] = starts[c] + counts[c];
    std::vector<const ColumnAnchor*> members(anchors.size());
    // A copy serves as the write positions, because starts must stay unchanged for the loops that
    // read the clusters below.
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (std::size_t k = 0; k < anchors.size(); ++k)
        members[next[owners[k]]++] = &anchors[k];

    // Lines cut into two blocks or more start records; the further lines of a wrapped cell hold
    // its column's block alone, and a column that never wraps starts a block on record lines only.
    int recordLines = 0;
    for (const AnchorLine* line : window) {
        int blocks = 0;
        for (std::size_t w = 0; w < line->Lefts.size(); ++w)
            if (w == 0 || line->GapsBefore[w] >= blockGap)
                ++blocks;
        if (blocks >= 2)
            ++recordLines;
    }
    // Of 12 lines with 4 cut into blocks, the share gives 5 lines (4.08 rounded up), which is more
    // than 4, so a column needs 3 lines instead of the 6 asked of the whole window. The share
    // keeps a handful of cut lines in a long window from lowering the bar too far.
    const int recordSupport =
        MinimumAnchorSupport(std::size_t(std::max(recordLines, CeilCount(WrappedLineShare * double(window.size())))));
    const int minimumSupport = std::min(MinimumAnchorSupport(window.size()), recordSupport);
    std::vector<double> positions;
    std::vector<std::size_t> seenIn(window.size(), 0); // the cluster (plus one) a line was last counted for
    std::vector<double> xs;
    for (std::size_t c = 0; c < sums.size(); ++c) {
        int lines = 0;
        for (std::size_t k = starts[c]; k < starts[c + 1]; ++k) {
            std::size_t& seen = seenIn[std::size_t(members[k]->LineIndex)];
            // Support means different lines, so two blocks of one line in the same cluster count
            // once. Storing c + 1 leaves 0 to mean not yet counted, and the list needs no reset
            // between clusters.
            if (seen != c + 1) {
                seen = c + 1;
                ++lines;
            }
        }
        if (lines < minimumSupport)
            continue;
        xs.clear();
        for (std::size_t k = starts[c]; k < starts[c + 1]; ++k)
            xs.push_back(members[k]->X);
        // The median, unlike the running mean used for joining, is hardly moved by a single
        // indented line.
        positions.push_back(PdfLexoraTableStatistics::Median(xs, 0.0));
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}

// Spans the columns over the outermost words of the window, with a margin of 1 on both sides so
// that no word touches the outer edge. The infinite start values are replaced by the first word;
// the caller has at least two anchors by now, and those come from words.
PdfLexoraTableColumnList PdfLexoraCompactTextTableDetector::CreateColumns(const PdfLexoraTextLineList& window,
                                                                         const std::vector<double>& anchors)
{
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    for (const PdfLexoraTextLinePtr& line : window) {
        for (const PdfLexoraWord& word : line->Words()) {
            left = std::min(left, word.Left);
            right = std::max(right, word.Right);
        }
    }
    return PdfLexoraTableAnchorColumns::Create(anchors, left - 1.0, right + 1.0);
}

// Takes the first row for a header when it is clearly bolder or larger than the rest. A wrong yes
// would remove a record from the body and add to the score.
bool PdfLexoraCompactTextTableDetector::HasHeaderEvidence(const PdfLexoraTableTextRowList& textRows)
{
    if (textRows.size() < 4)
        return false;
    WordTraits header;
    header.Add(textRows.front());
    WordTraits body;
    for (std::size_t k = 1; k < textRows.size(); ++k)
        body.Add(textRows[k]);
    if (header.Words == 0 || body.Words == 0)
        return false;
    // A body that is 30 percent bold asks for 50 percent in the header. If the whole table is bold
    // the bar rises above 1 and cannot be met, which leaves the decision to the type size.
    if (header.BoldShare() >= std::max(0.45, body.BoldShare() + 0.2))
        return true;
    const double headerSize = PdfLexoraTableStatistics::Median(header.PointSizes, 0.0);
    const double bodySize = PdfLexoraTableStatistics::Median(body.PointSizes, 0.0);
    // Over a body of 10 points the header must have at least 11.2. A median of 0 gives no usable
    // size and counts as no evidence.
    return headerSize > 0 && bodySize > 0 && headerSize >= 1.12 * bodySize;
}

// A column is stable when at least 55 percent of the rows, and no fewer than two, have text in it.
// Three rows need 2 and ten need 6. A row with too few cells counts as empty in the missing
// columns.
double PdfLexoraCompactTextTableDetector::CalculateStableColumnRatio(const RowList& rows, int columnCount)
{
    if (columnCount <= 0)
        return 0.0;
    const int minimum = std::max(2, CeilCount(0.55 * double(rows.size())));
    int stable = 0;
    for (int column = 0; column < columnCount; ++column) {
        const auto filled = std::count_if(rows.begin(), rows.end(), [&](const PdfLexoraTableRow& row) {
            return column < int(row.Cells().size()) && !Analyzer::IsBlank(row.Cells()[std::size_t(column)].Text());
        });
        if (filled >= minimum)
            ++stable;
    }
    return double(stable) / columnCount;
}

double PdfLexoraCompactTextTableDetector::CalculateShapeConsistency(const RowList& rows, int columnCount)
{
    std::vector<double> ratios;
    for (int column = 0; column < columnCount; ++column) {
        QStringList texts;
        for (const PdfLexoraTableRow& row : rows) {
            if (column < int(row.Cells().size()) && !Analyzer::IsBlank(row.Cells()[std::size_t(column)].Text()))
                texts.append(row.Cells()[std::size_t(column)].Text());
        }
        // Two texts say little about a repeated shape, so such columns are left out of the mean
        // altogether instead of lowering it.
        if (texts.size() > 2)
            ratios.push_back(Analyzer::CalculateBestShapeClusterRatio(ShapeSignatures(texts)));
    }
    if (ratios.empty())
        return 0.0;
    double sum = 0.0;
    for (double ratio : ratios)
        sum += ratio;
    return sum / double(ratios.size());
}

// Looks for a first column of short keys, alike in shape or holding values, beside columns of
// longer text. A yes relaxes the scoring limits for words and sentences, which is why a header is
// required as well.
bool PdfLexoraCompactTextTableDetector::HasCompactKeyColumnEvidence(const RowList& rows, int columnCount,
                                                                    bool hasHeader)
{
    if (!hasHeader || columnCount < 2 || rows.size() < 3)
        return false;
    QStringList keys;
    QStringList others;
    for (const PdfLexoraTableRow& row : rows) {
        for (std::size_t c = 0; c < row.Cells().size(); ++c) {
            const QString& text = row.Cells()[c].Text();
            if (Analyzer::IsBlank(text))
                continue;
            (c == 0 ? keys : others).append(text);
        }
    }
    // Three rows need all 3 keys and ten need 8, so wrapped text that leaves the first column
    // mostly empty does not qualify.
    if (keys.size() < std::max(3, CeilCount(0.72 * double(rows.size()))))
        return false;
    const double keyTokens = MeanTokenCount(keys);
    const double keyShapes = Analyzer::CalculateBestShapeClusterRatio(ShapeSignatures(keys));
    const auto valueKeys = std::count_if(keys.begin(), keys.end(), [](const QString& key) {
        const QStringList tokens = Analyzer::Tokenize(key);
        return std::any_of(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken);
    });
    const double keyValues = double(valueKeys) / double(keys.size());
    // With nothing beside the keys the mean is set to the largest number, which fails the limit of
    // 22 below, so keys alone are no evidence.
    const double otherTokens = others.isEmpty() ? std::numeric_limits<double>::max() : MeanTokenCount(others);
    return keyTokens <= 2.6 && otherTokens <= 22 && (keyShapes >= 0.58 || keyValues >= 0.35);
}

// Joins the cells before testing, so a sentence that the column cut has spread over several cells
// is still recognised. Eight tokens are required so that a short cell with a full stop does not
// count.
bool PdfLexoraCompactTextTableDetector::IsSentenceRow(const PdfLexoraTableRow& row)
{
    QStringList texts;
    for (const PdfLexoraTableCell& cell : row.Cells()) {
        if (!Analyzer::IsBlank(cell.Text()))
            texts.append(cell.Text());
    }
    const QString text = texts.join(u' ');
    return Analyzer::Tokenize(text).size() >= 8 && Analyzer::HasSentencePunctuation(text);
}

// Cells covered by a neighbour's span are not counted, so a row with a wide cell has fewer filled
// cells than columns and is not a full one.
int PdfLexoraCompactTextTableDetector::CountOccupiedCells(const PdfLexoraTableRow& row)
{
    return int(std::count_if(row.Cells().begin(), row.Cells().end(), [](const PdfLexoraTableCell& cell) {
        return !cell.IsCovered() && !Analyzer::IsBlank(cell.Text());
    }));
}

// Applies to the first line of a window only. Later lines may hold a single word, as the further
// lines of a wrapped cell often do.
bool PdfLexoraCompactTextTableDetector::CanUseLine(const PdfLexoraTextLine& line)
{
    return line.HasPosition() && line.Words().size() >= 2 && !Analyzer::IsBlank(line.Text());
}

// Ends a window at a line without position or text, or after a gap above 42 or 3.4 line heights,
// whichever is larger. At a height of 10 the limit is 42, at 15 it is 51.
bool PdfLexoraCompactTextTableDetector::HasRegionBreak(const PdfLexoraTextLine& previous, const PdfLexoraTextLine& last,
                                                       double lineHeight)
{
    return !last.HasPosition() || Analyzer::IsBlank(last.Text())
           || PdfLexoraTextLineMetrics::VerticalGap(previous, last) > std::max(42.0, 3.4 * lineHeight);
}

// Half of the lines rounded up, but at least two, so one line alone cannot make a column: 4 lines
// give 2, 5 give 3 and 32 give 16.
int PdfLexoraCompactTextTableDetector::MinimumAnchorSupport(std::size_t windowLines)
{
    return std::max(2, CeilCount(0.5 * double(windowLines)));
}

double PdfLexoraCompactTextTableDetector::GetLineRight(const PdfLexoraTextLine& line)
{
    return line.RightEdge();
}

} // namespace qzo
