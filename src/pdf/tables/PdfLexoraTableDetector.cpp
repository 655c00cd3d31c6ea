// The page pipeline of the table detector: candidates of the ruled and text detectors, the
// candidate filter, the two overlap resolutions and the final normalisation chain.

#include "pdf/tables/PdfLexoraTableDetector.h"

#include "pdf/PdfLexoraTextStructureAnalyzer.h"
#include "pdf/tables/PdfLexoraBandedTableGuard.h"
#include "pdf/tables/PdfLexoraGroupLabelAttacher.h"
#include "pdf/tables/PdfLexoraGroupLabelRejoiner.h"
#include "pdf/tables/PdfLexoraHeaderLastLineLifter.h"
#include "pdf/tables/PdfLexoraHeaderRunPlacer.h"
#include "pdf/tables/PdfLexoraHeaderWeightBand.h"
#include "pdf/tables/PdfLexoraLabelRowHeader.h"
#include "pdf/tables/PdfLexoraRuledCellComparison.h"
#include "pdf/tables/PdfLexoraWrappedHeaderJoiner.h"
#include "pdf/tables/PdfLexoraTableColumnRepairs.h"
#include "pdf/tables/PdfLexoraTableQualityMeasures.h"
#include "pdf/tables/PdfLexoraTableRowRepairs.h"
#include "pdf/tables/text/PdfLexoraProseLineBarriers.h"
#include "pdf/tables/text/PdfLexoraRecordColumnGutters.h"
#include "pdf/tables/text/PdfLexoraTextTableSupport.h"
#include "pdf/tables/text/PdfLexoraWordGridSupport.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

using Analyzer = PdfLexoraTextStructureAnalyzer;
using Quality = PdfLexoraTableQualityMeasures;
using texttable::Required;
using wordgrid::CeilCount;

int Span(const PdfLexoraTable& table)
{
    return table.EndLineIndex() - table.StartLineIndex() + 1;
}

bool IsNonBlank(const PdfLexoraTableCell& cell)
{
    return !Analyzer::IsBlank(cell.Text());
}

int CountNonBlankCells(const PdfLexoraTableRow& row)
{
    return int(std::count_if(row.Cells().begin(), row.Cells().end(), IsNonBlank));
}

// The mean runs over the rows, blank ones included, so a row without text pulls it down. An empty
// list gives 0 here, before the division by the row count.
double MeanNonBlankCells(const PdfLexoraTableDetector::RowList& rows)
{
    if (rows.empty())
        return 0.0;
    double total = 0.0;
    for (const PdfLexoraTableRow& row : rows)
        total += CountNonBlankCells(row);
    return total / double(rows.size());
}

// The result holds pointers into the cells of `rows`, so the caller must keep that list alive and
// unchanged while it reads them. The callers below keep the body rows in a named local for this
// reason.
std::vector<const PdfLexoraTableCell*> NonBlankCells(const PdfLexoraTableDetector::RowList& rows)
{
    std::vector<const PdfLexoraTableCell*> cells;
    for (const PdfLexoraTableRow& row : rows)
        for (const PdfLexoraTableCell& cell : row.Cells())
            if (IsNonBlank(cell))
                cells.push_back(&cell);
    return cells;
}

int TokenCount(const PdfLexoraTableCell& cell)
{
    return int(Analyzer::Tokenize(cell.Text()).size());
}

// Every entry must be non-null, because the comparison dereferences both sides. The sort is
// stable: tables that start on the same line keep the order in which they were added.
void SortByStart(PdfLexoraTableList& tables)
{
    std::stable_sort(tables.begin(), tables.end(), [](const PdfLexoraTablePtr& a, const PdfLexoraTablePtr& b) {
        return a->StartLineIndex() < b->StartLineIndex();
    });
}

// One common line is enough here, which is stricter than Overlaps: that one wants at least two
// lines and a share of the shorter table. Tables that Overlaps lets stand side by side can
// therefore still collide in SeparateFinalTables.
bool SharesLine(const PdfLexoraTable& first, const PdfLexoraTable& second)
{
    return std::max(first.StartLineIndex(), second.StartLineIndex())
           <= std::min(first.EndLineIndex(), second.EndLineIndex());
}

// A table found in a run of the page's lines that starts at `first`, with page line indexes.
PdfLexoraTablePtr ShiftLines(const PdfLexoraTablePtr& table, int first)
{
    if (!table || first == 0)
        return table;
    return PdfLexoraTable::Create(table->Rows(), table->StartLineIndex() + first, table->EndLineIndex() + first);
}

// The shaded row bands among the rulings: each band gives its top edge, then its bottom edge.
std::vector<PdfLexoraTableRowRepairs::Band> ShadedBands(const std::vector<PdfLexoraTableRuling>& rulings)
{
    std::vector<PdfLexoraTableRowRepairs::Band> bands;
    // Writing the bound as i + 1 < size keeps it correct for an empty list, where the unsigned
    // size minus one would wrap around.
    for (std::size_t i = 0; i + 1 < rulings.size(); ++i) {
        // The edges must come in pairs with the higher Y1 first, since page heights grow upwards.
        // Edges at 700 and 680 give the band {700, 680}, while a pair in the other order is passed
        // over and the search moves on by one ruling.
        if (rulings[i].IsBandEdge && rulings[i + 1].IsBandEdge && rulings[i].Y1 > rulings[i + 1].Y1) {
            bands.push_back({rulings[i].Y1, rulings[i + 1].Y1});
            // The second step passes the bottom edge just used. Without it that edge could pair
            // with the top of the next band and turn the unshaded stretch between them into a
            // band.
            ++i;
        }
    }
    return bands;
}

} // namespace

PdfLexoraTableDetector::PdfLexoraTableDetector()
    : PdfLexoraTableDetector(std::make_shared<PdfLexoraRuledTableDetector>(),
                             std::make_shared<PdfLexoraTextNetworkTableDetector>(),
                             std::make_shared<PdfLexoraTableCandidateScorer>(),
                             std::make_shared<PdfLexoraTableStructureNormalizer>())
{
}

PdfLexoraTableDetector::PdfLexoraTableDetector(qint64 maxCharactersVisited)
    : PdfLexoraTableDetector()
{
    // The delegated constructor has already set up the four collaborators, so the work budget is
    // all that is left to change. DetectTables hands it to the token cache it creates for each
    // page.
    m_maxCharactersVisited = maxCharactersVisited;
}

PdfLexoraTableDetector::PdfLexoraTableDetector(
    std::shared_ptr<const PdfLexoraRuledTableDetector> ruledTableDetectorInstance,
    std::shared_ptr<const PdfLexoraTextNetworkTableDetector> textNetworkTableDetectorInstance,
    std::shared_ptr<const PdfLexoraTableCandidateScorer> tableCandidateScorerInstance,
    std::shared_ptr<const PdfLexoraTableStructureNormalizer> tableStructureNormalizerInstance)
    : m_ruledTableDetector(Required(std::move(ruledTableDetectorInstance), "ruledTableDetectorInstance"))
    , m_textNetworkTableDetector(
          Required(std::move(textNetworkTableDetectorInstance), "textNetworkTableDetectorInstance"))
    , m_tableCandidateScorer(Required(std::move(tableCandidateScorerInstance), "tableCandidateScorerInstance"))
    , m_tableStructureNormalizer(
          Required(std::move(tableStructureNormalizerInstance), "tableStructureNormalizerInstance"))
{
}

std::vector<PdfLexoraTableRuling> PdfLexoraTableDetector::ReadRulings(const IPdfParserPage& page) const
{
    return m_ruledTableDetector->ReadRulings(page);
}

PdfLexoraTableList PdfLexoraTableDetector::DetectTables(const IPdfParserPage& page,
                                                        const PdfLexoraTextLineList& lines) const
{
    return DetectTables(ReadRulings(page), lines);
}

// Ruled tables are found and filtered first, because the text search asks which lines they hold.
// Text tables are then gathered run by run, moved to page line indexes, settled among themselves
// and weighed against the ruled ones. All three exits pass through FinishTables, and the filtered
// ruled tables go along as the list of frames, so that later steps can tell a drawn table from one
// read out of word positions.
PdfLexoraTableList PdfLexoraTableDetector::DetectTables(const std::vector<PdfLexoraTableRuling>& rulings,
                                                        const PdfLexoraTextLineList& lines) const
{
    // Every window of the page shares one tokenising of each line and cell; past the page's work
    // budget the detection ends with PdfLexoraPageTokenCache::WorkExceeded.
    PdfLexoraPageTokenCache tokens(m_maxCharactersVisited);
    PdfLexoraTableList ruled = m_ruledTableDetector->DetectTables(rulings, lines);
    // A drawn column folded into its neighbour joined the two cells' texts; each cell reads its
    // lines in order again from its words.
    for (PdfLexoraTablePtr& table : ruled)
        table = PdfLexoraTableRowRepairs::ReadCellsFromLines(table, lines);
    // With the ruled flag set, the tests for prose, lists and word geometry are skipped. A ruled
    // table stays when the scorer accepts it or when it shows record evidence of its own.
    ruled = ScoreAndFilterTables(ruled, true, lines);
    ruled = AttachAcceptedTableHeaders(lines, ruled, ruled);

    // Text tables are looked for only between lines of running prose, which no table built from
    // the words' geometry takes in.
    PdfLexoraTableList network;
    PdfLexoraTableList compact;
    // In a table shaded in alternate rows each band, and each stretch between two bands, is a row.
    const std::vector<PdfLexoraTableRowRepairs::Band> bands = ShadedBands(rulings);
    // The bands are heights on the page and not line indexes, so one list serves every run without
    // shifting. The table and the run must agree with each other, though, which is why this is
    // applied before ShiftLines.
    const auto banded = [&bands](const PdfLexoraTablePtr& table, const PdfLexoraTextLineList& run) {
        return PdfLexoraTableRowRepairs::JoinRowsWithinBands(table, run, bands);
    };
    for (const auto& [first, end] : PdfLexoraProseLineBarriers::FindRuns(lines)) {
        // `end` is exclusive, so a single run covering the page starts at 0 and ends at the line
        // count. In every other case the detectors see a slice that counts its lines from 0, and
        // their results have to be shifted by `first`.
        const bool whole = first == 0 && std::size_t(end) == lines.size();
        const PdfLexoraTextLineList run =
            whole ? lines : PdfLexoraTextLineList(lines.begin() + first, lines.begin() + end);
        // The lines of a multi-line cell are joined before the filter, which judges records.
        for (const PdfLexoraTablePtr& table : m_textNetworkTableDetector->DetectTables(run))
            network.push_back(
                ShiftLines(PdfLexoraTableRowRepairs::JoinCellContinuationRows(banded(table, run), run), first));
        // Records between channels are weighed only where no drawn table holds the run's lines.
        const bool framed =
            std::any_of(ruled.begin(), ruled.end(), [from = first, to = end](const PdfLexoraTablePtr& table) {
                return table->StartLineIndex() < to && table->EndLineIndex() >= from;
            });
        const auto channelRecords = framed ? PdfLexoraCompactTextTableDetector::ChannelRecords::Ignored
                                           : PdfLexoraCompactTextTableDetector::ChannelRecords::Weighed;
        // Compact tables get their rows joined within bands but not their continuation rows, and
        // they do not pass through ScoreAndFilterTables. The overlap resolution and the final
        // filter are where they first have to hold their ground.
        for (const PdfLexoraTablePtr& table : m_compactTextTableDetector.DetectTables(run, channelRecords))
            compact.push_back(ShiftLines(banded(table, run), first));
    }
    PdfLexoraTableList text = ScoreAndFilterTables(network, false, lines);
    // The order matters for ties. The sort in ResolveOverlappingTextTables is stable and a rival
    // needs a strictly better score, so of two tables over the same lines with equal scores the
    // network table stays.
    text.insert(text.end(), compact.begin(), compact.end());
    text = ResolveOverlappingTextTables(text);
    // Overlaps are settled first, so joining works on tables that touch or share too few lines to
    // count as rivals. Joining before the headers are attached lets the continued parts receive a
    // header as one table.
    text = JoinContinuedTextTables(text);
    text = AttachAcceptedTableHeaders(lines, text);
    SortByStart(text);

    // With no ruled table the list of frames is empty, so each text table goes through the full
    // set of header repairs for unframed tables, and there is nothing to mark as framed.
    if (ruled.empty())
        return FinishTables(lines, text, ruled);
    if (text.empty())
        return MarkFramed(FinishTables(lines, ruled, ruled), ruled);
    // The rows and columns of a table shaded in alternate rows come from its bands: a text table
    // read from the same lines never takes its place.
    text = PdfLexoraBandedTableGuard::DropTextTablesOverBands(ruled, text, lines, rulings);
    // A text table that the final filter drops never takes a ruled table's place.
    PdfLexoraTableList merged = FinishTables(lines, MergeRuledAndTextTables(ruled, FilterNonDataTables(text)), ruled);
    SortByStart(merged);
    return MarkFramed(merged, ruled);
}

PdfLexoraTableList PdfLexoraTableDetector::MarkFramed(const PdfLexoraTableList& tables,
                                                      const PdfLexoraTableList& framed)
{
    PdfLexoraTableList marked;
    marked.reserve(tables.size());
    for (const PdfLexoraTablePtr& table : tables) {
        marked.push_back(table && !table->IsFramed() && IsFramed(table, framed)
                             ? PdfLexoraTable::Create(table->Rows(), table->StartLineIndex(),
                                                      table->EndLineIndex(), true)
                             : table);
    }
    return marked;
}

// Filtering comes first so that rejected grids neither receive headers nor compete for lines.
// Separation comes last because it compares line ranges and body rows, and the steps before it can
// change both.
PdfLexoraTableList PdfLexoraTableDetector::FinishTables(const PdfLexoraTextLineList& lines,
                                                        const PdfLexoraTableList& tables,
                                                        const PdfLexoraTableList& framed) const
{
    PdfLexoraTableList finished = FilterNonDataTables(tables);
    finished = AttachAcceptedTableHeaders(lines, finished, framed);
    finished = NormalizeFinalTables(lines, finished, framed);
    return SeparateFinalTables(finished);
}

// Starts from the ruled tables and offers each text table in turn. One that overlaps nothing is
// added, one that wins takes the place of the table it beat, and one that overlaps without winning
// is dropped. Accepted text tables join `kept`, so a later candidate is measured against them too.
PdfLexoraTableList PdfLexoraTableDetector::MergeRuledAndTextTables(const PdfLexoraTableList& ruled,
                                                                   const PdfLexoraTableList& text)
{
    PdfLexoraTableList kept = ruled;
    for (const PdfLexoraTablePtr& candidate : text) {
        bool overlapping = false;
        auto replaced = kept.end();
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (!Overlaps(**it, *candidate))
                continue;
            overlapping = true;
            if (ShouldPreferMergedTable(*candidate, **it)) {
                // The search ends at the first table the candidate beats. A table it overlaps but
                // does not beat does not end the search, since a later one may still give way.
                replaced = it;
                break;
            }
        }
        if (!overlapping) {
            kept.push_back(candidate);
        } else if (replaced != kept.end()) {
            // The pointer is copied out before the erase, which invalidates `replaced`. The beaten
            // table is still needed afterwards, because its header is compared with the one of the
            // text table that takes its place.
            const PdfLexoraTablePtr ruledTable = *replaced;
            kept.erase(replaced);
            kept.push_back(PdfLexoraRuledCellComparison::WithRuledHeader(candidate, *ruledTable));
        }
    }
    return kept;
}

// Ruled candidates go straight to the scorer. A text candidate must first not look like separate
// flows of text, then either show geometric evidence or pass the region classifier and the
// stricter tests after it, and finally meet the scorer. Evidence of value columns or of matching
// gutters lifts a candidate over all of these gates.
PdfLexoraTableList PdfLexoraTableDetector::ScoreAndFilterTables(const PdfLexoraTableList& candidates, bool isRuled,
                                                                const PdfLexoraTextLineList& lines) const
{
    PdfLexoraTableList kept;
    for (const PdfLexoraTablePtr& original : candidates) {
        if (!original)
            continue;
        // The repeated fragment rows are dealt with before anything is measured, and the
        // normalised table is also the one that is kept, so each decision below describes the
        // table that leaves this method.
        const PdfLexoraTablePtr candidate = NormalizeRepeatedFragmentRows(original);
        const PdfLexoraTable& table = *candidate;
        // Records under a header of their own, with channels of white space down the whole body
        // between their columns, are a table however much of their cells' text is wrapped: a
        // candidate with those columns and two records at least is kept, one with a column more
        // (two columns the measure saw as one) is still weighed by the candidate scorer.
        PdfLexoraTextLineList region;
        const int recordColumns = !isRuled && TryGetRegionLines(lines, table, region)
            ? PdfLexoraRecordColumnGutters::CountRecordColumns(region)
            : 0;
        const int columns = GetMaximumColumnCount(table);
        // With 4 record columns found in the region, a table of 4 columns and two body rows has
        // `gutters` and is kept outright. One of 5 columns is merely near: it skips the region
        // tests but still needs a score. One of 4 columns with a single body row gets neither.
        // Zero record columns means that nothing was measured, so it must not match.
        const bool gutters = recordColumns > 0 && columns == recordColumns && GetBodyRows(table).size() >= 2;
        const bool nearGutters = recordColumns > 0 && (gutters || columns == recordColumns + 1);
        // Records with columns of figures (two anywhere, or one under a header line that opens or
        // ends with the page) are a table however few they are and however much of their text is
        // wrapped: neither the region classifier nor the candidate scorer weighs them, and the
        // wrapped cells of their text columns are not flows of prose side by side.
        const bool values =
            !isRuled && (HasValueColumnRecordEvidence(lines, table) || IsRecordsUnderPageTopHeader(table)
                         || IsRecordsEndingThePage(lines, table));
        if (!isRuled && !values && !nearGutters && m_textFlowAnalyzer.LooksLikeIndependentFlows(lines, table)
            && !HasStrongValueTableEvidence(table) && !HasKeyedRecordEvidence(table))
            continue;
        const bool geometry = !isRuled && (values || nearGutters || HasStrongGeometryTableEvidence(table));
        if (!isRuled && !geometry) {
            // The classifier fills `scores` as it decides, and the test for dense evidence below
            // reads them. The call therefore has to come before that test, also when the table
            // would pass the strict one.
            PdfLexoraSemanticRegionScores scores;
            if (!m_semanticRegionClassifier.ShouldAcceptTextTable(lines, table, scores))
                continue;
            if (LooksLikeListLineRegion(lines, table) || LooksLikeInflatedWordFragmentGrid(table)
                || LooksLikeParagraphLineRegion(lines, table))
                continue;
            if (!HasStrictTextTableEvidence(table) && !HasDenseSemanticTableEvidence(scores))
                continue;
        }
        const PdfLexoraTableScore score = m_tableCandidateScorer->Score(table, isRuled);
        // Geometric evidence lowers the bar without removing it. A text table that the scorer
        // turned down at 0.36 is still kept if its geometry is strong, and dropped at 0.30 unless
        // its records fill the grid. Without such evidence the scorer's own verdict decides.
        if (score.IsAccepted || values || gutters
            || (geometry && (score.Score >= 0.34 || HasFullRecordGridEvidence(table)))
            || (isRuled && HasRuledRecordEvidence(table)))
            kept.push_back(candidate);
    }
    return kept;
}

PdfLexoraTableList PdfLexoraTableDetector::JoinContinuedTextTables(const PdfLexoraTableList& tables)
{
    PdfLexoraTableList sorted = tables;
    SortByStart(sorted);
    // The join counts shared lines and skips that many rows, which is right just when each row
    // stands for exactly one line. A table with a wrapped row fails this test and stays apart.
    const auto oneRowPerLine = [](const PdfLexoraTable& table) {
        return qint64(table.Rows().size()) == qint64(table.EndLineIndex()) - table.StartLineIndex() + 1;
    };
    PdfLexoraTableList joined;
    for (const PdfLexoraTablePtr& table : sorted) {
        if (!table)
            continue;
        if (!joined.empty()) {
            const PdfLexoraTable& last = *joined.back();
            // The next table must start lower and also end lower, so one nested inside the last is
            // not joined. Since it reaches past the last end, there are fewer shared rows than
            // rows in it, and at least one row is added.
            if (table->StartLineIndex() > last.StartLineIndex() && table->StartLineIndex() <= last.EndLineIndex() + 1
                && table->EndLineIndex() > last.EndLineIndex() && oneRowPerLine(last) && oneRowPerLine(*table)
                && GetMaximumColumnCount(last) == GetMaximumColumnCount(*table)) {
                // `last` refers to the table held by joined.back(), so its rows are copied and its
                // start line is read before the assignment below replaces that table.
                RowList rows = last.Rows();
                const std::size_t shared = std::size_t(last.EndLineIndex() - table->StartLineIndex() + 1);
                // Rows taken over are entered as body rows whatever they were before, because a
                // header in the middle of the joined table would split its records.
                for (std::size_t i = shared; i < table->Rows().size(); ++i)
                    rows.emplace_back(table->Rows()[i].Cells(), false);
                joined.back() = PdfLexoraTable::Create(std::move(rows), last.StartLineIndex(), table->EndLineIndex());
                continue;
            }
        }
        joined.push_back(table);
    }
    return joined;
}

// Sorts by start line with the longer table first, so the wider reading of a region usually
// becomes the incumbent. Each later table is weighed against the first kept one it overlaps and
// either takes its place or is dropped. The result is in order of acceptance, which need not be
// page order.
PdfLexoraTableList PdfLexoraTableDetector::ResolveOverlappingTextTables(const PdfLexoraTableList& tables)
{
    PdfLexoraTableList ordered;
    std::copy_if(tables.begin(), tables.end(), std::back_inserter(ordered),
                 [](const PdfLexoraTablePtr& table) { return table != nullptr; });
    std::stable_sort(ordered.begin(), ordered.end(), [](const PdfLexoraTablePtr& a, const PdfLexoraTablePtr& b) {
        if (a->StartLineIndex() != b->StartLineIndex())
            return a->StartLineIndex() < b->StartLineIndex();
        return a->EndLineIndex() > b->EndLineIndex();
    });
    PdfLexoraTableList result;
    for (const PdfLexoraTablePtr& table : ordered) {
        const auto incumbent = std::find_if(result.begin(), result.end(),
                                            [&](const PdfLexoraTablePtr& kept) { return Overlaps(*kept, *table); });
        if (incumbent == result.end()) {
            result.push_back(table);
        } else if (ShouldPreferTextCandidate(*table, **incumbent)) {
            result.erase(incumbent);
            result.push_back(table);
        }
    }
    return result;
}

bool PdfLexoraTableDetector::Overlaps(const PdfLexoraTable& first, const PdfLexoraTable& second)
{
    const int common = std::min(first.EndLineIndex(), second.EndLineIndex())
                       - std::max(first.StartLineIndex(), second.StartLineIndex()) + 1;
    if (common <= 0)
        return false;
    return common >= std::max(2, CeilCount(0.35 * std::min(Span(first), Span(second))));
}

// Ownership of the header line is worth 0.18 points in either direction. Against an incumbent at
// 1.50, a candidate at 1.40 wins if it holds the header line just above, and one at 1.60 loses if
// the incumbent holds it. The tests run in this order, so ownership is settled before size and
// before the plain score.
bool PdfLexoraTableDetector::ShouldPreferTextCandidate(const PdfLexoraTable& candidate,
                                                       const PdfLexoraTable& incumbent)
{
    const double candidateScore = CalculateTextTablePreferenceScore(candidate);
    const double incumbentScore = CalculateTextTablePreferenceScore(incumbent);
    if (OwnsImmediateLeadingHeader(candidate, incumbent) && candidateScore >= incumbentScore - 0.18)
        return true;
    if (OwnsImmediateLeadingHeader(incumbent, candidate) && candidateScore <= incumbentScore + 0.18)
        return false;
    // A table that encloses the incumbent and is at least three lines longer may score up to 0.2
    // less and still win, because it explains more of the page. Prose rows at its end cancel this,
    // since the extra lines are then likely to be running text.
    if (candidate.StartLineIndex() <= incumbent.StartLineIndex()
        && candidate.EndLineIndex() >= incumbent.EndLineIndex() && Span(candidate) >= Span(incumbent) + 3
        && !HasTrailingProseRows(candidate.Rows()) && candidateScore >= incumbentScore - 0.2)
        return true;
    return candidateScore > incumbentScore;
}

// The first table must start exactly one line above the second, reach at least as far down and
// have a header row. Both need four columns or more, and their counts may differ by three at most:
// 4 against 7 still counts as the same table, 4 against 8 does not.
bool PdfLexoraTableDetector::OwnsImmediateLeadingHeader(const PdfLexoraTable& first, const PdfLexoraTable& second)
{
    if (first.StartLineIndex() + 1 != second.StartLineIndex() || first.EndLineIndex() < second.EndLineIndex())
        return false;
    const bool hasHeader = std::any_of(first.Rows().begin(), first.Rows().end(),
                                       [](const PdfLexoraTableRow& row) { return row.IsHeader(); });
    if (!hasHeader || HasTrailingProseRows(first.Rows()))
        return false;
    const int firstColumns = GetMaximumColumnCount(first);
    const int secondColumns = GetMaximumColumnCount(second);
    return firstColumns >= 4 && secondColumns >= 4 && std::abs(firstColumns - secondColumns) < 4;
}

// The score has no upper limit and grows with size. For 11 lines, 10 body rows, 5 stable columns,
// 4.6 filled cells a row and half of the tokens values, it is 0.55 + 1.0 + 0.8 + 0.46 + 0.175 =
// 2.985. A body made of prose rows alone loses 0.5. It compares text tables with each other and is
// not on the scale of CalculateTableCompletenessScore.
double PdfLexoraTableDetector::CalculateTextTablePreferenceScore(const PdfLexoraTable& table)
{
    const RowList body = GetBodyRows(table);
    const int columns = GetMaximumColumnCount(table);
    if (columns == 0 || body.empty())
        return 0.0;
    const double filled = MeanNonBlankCells(body);
    // The floor of two rows means that a body of one row has no stable column at all, and that a
    // column filled once in three rows is taken for a stray.
    const int need = std::max(2, CeilCount(0.35 * double(body.size())));
    int stable = 0;
    for (int column = 0; column < columns; ++column) {
        const auto rows = std::count_if(body.begin(), body.end(), [column](const PdfLexoraTableRow& row) {
            // Rows may hold fewer cells than the widest row of the table, so the index is tested
            // first. A missing cell counts as blank.
            return column < int(row.Cells().size()) && IsNonBlank(row.Cells()[std::size_t(column)]);
        });
        if (rows >= need)
            ++stable;
    }
    int tokens = 0;
    int values = 0;
    for (const PdfLexoraTableRow& row : body)
        for (const PdfLexoraTableCell& cell : row.Cells())
            for (const QString& token : Analyzer::Tokenize(cell.Text())) {
                ++tokens;
                if (Analyzer::IsValueLikeToken(token))
                    ++values;
            }
    const double valueRatio = tokens == 0 ? 0.0 : double(values) / double(tokens);
    const double proseRatio =
        double(std::count_if(body.begin(), body.end(), [](const PdfLexoraTableRow& row) { return IsProseLikeRow(row); }))
        / double(body.size());
    return 0.05 * Span(table) + 0.1 * double(body.size()) + 0.16 * stable + 0.1 * filled + 0.35 * valueRatio
           - 0.5 * proseRatio;
}

// The first argument is the challenger and the second the table in place. The early tests can each
// refuse the text table outright, whatever its score. The tests for fragmented columns follow, and
// the completeness scores are compared when none of these has decided. New refusals belong before
// the first test that returns true, or they will not be reached for the tables it accepts.
bool PdfLexoraTableDetector::ShouldPreferMergedTable(const PdfLexoraTable& textTable,
                                                     const PdfLexoraTable& ruledTable)
{
    // A ruled table ends at its outer rulings: a text table reaching past them on either side
    // took in the text around the frame (a heading, a paragraph, two columns of prose).
    if (textTable.StartLineIndex() < ruledTable.StartLineIndex() || textTable.EndLineIndex() > ruledTable.EndLineIndex())
        return false;
    if (HasTrailingProseRows(textTable.Rows()))
        return false;
    // The ruled table weighed the frame's first line against the lines under it and found no
    // header: a text table that heads itself with lines inside the frame made records a header.
    const auto headed = [](const PdfLexoraTable& table) {
        return std::any_of(table.Rows().begin(), table.Rows().end(),
                           [](const PdfLexoraTableRow& row) { return row.IsHeader(); });
    };
    if (!headed(ruledTable) && headed(textTable))
        return false;
    // A ruled table with merged cells knows more about its layout than a plain grid does. A text
    // table without any span, whose leading data columns fell into one, would lose that knowledge.
    if (HasExplicitCellTopology(ruledTable) && !HasExplicitCellTopology(textTable)
        && LooksLikeCollapsedLeadingDataColumn(textTable))
        return false;
    // Header cells glued either way: the text table lost a column the rulings draw, or cut a
    // ruled header cell at its word space ("Review | date" for "Review date").
    if (PdfLexoraRuledCellComparison::GluesHeaderCellsOf(textTable, ruledTable) || PdfLexoraRuledCellComparison::GluesHeaderCellsOf(ruledTable, textTable)
        || PdfLexoraRuledCellComparison::CutsCellsOf(textTable, ruledTable) || PdfLexoraRuledCellComparison::GluesValueCellsOf(textTable, ruledTable))
        return false;
    // The two calls ask the same question with the roles exchanged. Here the ruled table is the
    // one cut into too many narrow columns, so the text table wins. In the next test the text
    // table is the fragmented one and loses.
    if (LooksLikeOverfragmentedWrappedTextTable(ruledTable, textTable))
        return true;
    if (LooksLikeOverfragmentedWrappedTextTable(textTable, ruledTable))
        return false;
    if (LooksLikeInflatedWordFragmentGrid(textTable)
        && GetMaximumColumnCount(textTable) > GetMaximumColumnCount(ruledTable))
        return false;
    if (textTable.StartLineIndex() < ruledTable.StartLineIndex() && textTable.EndLineIndex() >= ruledTable.EndLineIndex())
        return true;
    // A text table inside the frame that ends short of it, or starts below its top, left out rows
    // the rulings hold.
    if (ruledTable.StartLineIndex() <= textTable.StartLineIndex() && ruledTable.EndLineIndex() >= textTable.EndLineIndex()
        && (ruledTable.StartLineIndex() < textTable.StartLineIndex() || ruledTable.EndLineIndex() > textTable.EndLineIndex())
        && !HasTrailingProseRows(ruledTable.Rows()))
        return false;
    // What gets here covers the same lines as the ruled table, or lies inside one that ends in
    // prose rows. The margin of 0.12 equals the weight of one body row in the score, so a
    // difference of about one row does not unseat the drawn table.
    return CalculateTableCompletenessScore(textTable) > CalculateTableCompletenessScore(ruledTable) + 0.12;
}

bool PdfLexoraTableDetector::HasExplicitCellTopology(const PdfLexoraTable& table)
{
    for (const PdfLexoraTableRow& row : table.Rows())
        for (const PdfLexoraTableCell& cell : row.Cells())
            if (cell.IsCovered() || cell.ColumnSpan() > 1 || cell.RowSpan() > 1)
                return true;
    return false;
}

// Asks whether `first` is a needlessly fine cut of what `second` shows in 2 to 8 columns. It needs
// at least four columns more, and eight in any case: against 2 or 4 columns the limit is 8,
// against 6 it is 10.
bool PdfLexoraTableDetector::LooksLikeOverfragmentedWrappedTextTable(const PdfLexoraTable& first,
                                                                     const PdfLexoraTable& second)
{
    const int firstColumns = GetMaximumColumnCount(first);
    const int secondColumns = GetMaximumColumnCount(second);
    if (secondColumns < 2 || secondColumns > 8 || firstColumns < std::max(secondColumns + 4, 8))
        return false;
    const RowList body = GetBodyRows(first);
    if (body.empty())
        return false;
    const std::vector<const PdfLexoraTableCell*> cells = NonBlankCells(body);
    if (cells.empty())
        return false;
    int shortCells = 0;
    int longCells = 0;
    for (const PdfLexoraTableCell* cell : cells) {
        const int tokens = TokenCount(*cell);
        shortCells += tokens < 3 ? 1 : 0;
        longCells += tokens > 4 ? 1 : 0;
    }
    // A row counts as sparse when it fills few of the many columns: up to 3 cells at 10 columns,
    // up to 6 at 20. The floor of 3 keeps the measure usable at the smallest widths.
    const int sparseLimit = std::max(3, CeilCount(0.28 * firstColumns));
    const auto sparse = std::count_if(body.begin(), body.end(), [sparseLimit](const PdfLexoraTableRow& row) {
        return CountNonBlankCells(row) <= sparseLimit;
    });
    // Short cells of one or two tokens must make up at least 62 percent of the filled cells. After
    // that, a body with 35 percent sparse rows is enough on its own. Otherwise long cells must be
    // rare: at most 2 in a body of three rows, at most 5 in one of ten.
    if (double(shortCells) / double(cells.size()) < 0.62)
        return false;
    if (double(sparse) / double(body.size()) >= 0.35)
        return true;
    return longCells <= std::max(2, int(body.size()) / 2);
}

// For a header, 5 body rows, 4 columns and 3.5 filled cells a row the score is 0.4 + 0.35 + 0.6 +
// 0.32 = 1.67. A table without body rows scores 0 even with a full header. A header row must fill
// three cells and 35 percent of the columns to count, so at 12 columns it takes five.
double PdfLexoraTableDetector::CalculateTableCompletenessScore(const PdfLexoraTable& table)
{
    const RowList body = GetBodyRows(table);
    if (body.empty())
        return 0.0;
    const int columns = GetMaximumColumnCount(table);
    const double filled = MeanNonBlankCells(body);
    const bool header = std::any_of(table.Rows().begin(), table.Rows().end(), [columns](const PdfLexoraTableRow& row) {
        return row.IsHeader() && CountNonBlankCells(row) >= std::max(3.0, 0.35 * columns);
    });
    return (header ? 0.4 : 0.0) + (0.1 * filled + (0.12 * double(body.size()) + 0.08 * columns));
}

// Also drops null entries, so the steps after it can dereference what they get. It runs on the
// text tables before the merge and on all tables in FinishTables. Records under a header at the
// top of the page are exempt, because a table cut by a page break can be just as shallow and wide.
PdfLexoraTableList PdfLexoraTableDetector::FilterNonDataTables(const PdfLexoraTableList& tables)
{
    PdfLexoraTableList kept;
    std::copy_if(tables.begin(), tables.end(), std::back_inserter(kept),
                 [](const PdfLexoraTablePtr& table) {
                     return table && (!IsShallowWideSummaryGrid(*table) || IsRecordsUnderPageTopHeader(*table));
                 });
    return kept;
}

// Looks at tables of 8 or more columns and at most 7 rows, header rows included. Anything smaller,
// taller or without filled body cells is left alone by returning false.
bool PdfLexoraTableDetector::IsShallowWideSummaryGrid(const PdfLexoraTable& table)
{
    const int columns = GetMaximumColumnCount(table);
    if (table.Rows().empty() || table.Rows().size() > 7 || columns < 8)
        return false;
    const RowList body = GetBodyRows(table);
    if (body.empty())
        return false;
    const std::vector<const PdfLexoraTableCell*> cells = NonBlankCells(body);
    if (cells.empty())
        return false;
    int symbols = 0;
    int single = 0;
    int longCells = 0;
    for (const PdfLexoraTableCell* cell : cells) {
        const QString trimmed = cell->Text().trimmed();
        const bool letterOrDigit =
            std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isLetter() || c.isDigit(); });
        // A cell of signs alone, such as a dash or a bullet, has neither a letter nor a digit. One
        // such cell among 25 is already the share of 0.04 that condemns the grid below.
        symbols += !trimmed.isEmpty() && !letterOrDigit ? 1 : 0;
        const int tokens = TokenCount(*cell);
        single += tokens < 2 ? 1 : 0;
        longCells += tokens > 5 ? 1 : 0;
    }
    const double count = double(cells.size());
    const double filled = MeanNonBlankCells(body);
    // Cells of a single token are normal in a full table of figures, so they count against the
    // grid just when it is also patchy. At 10 columns that means 60 percent such cells and fewer
    // than 7.5 filled cells a row.
    if (symbols / count >= 0.04 || (single / count >= 0.6 && filled < 0.75 * columns))
        return true;
    return longCells <= std::max(1, int(body.size()) / 2) && filled < 0.58 * columns;
}

// Turns rows such as "Net | price | 12" into "Net price | 12". Every row is checked before
// anything is built, and a single row that does not fit returns the table as it was. The header
// must name the pair, and the body must have at least two rows.
PdfLexoraTablePtr PdfLexoraTableDetector::JoinSplitLabelColumns(const PdfLexoraTablePtr& table)
{
    if (!table || table->Rows().size() < 3)
        return table;
    const RowList& rows = table->Rows();
    const auto text = [](const PdfLexoraTableCell& cell) { return cell.IsCovered() ? QString() : cell.Text().trimmed(); };
    const auto hasValue = [](const QString& cell) {
        const QStringList tokens = Analyzer::Tokenize(cell);
        return std::any_of(tokens.begin(), tokens.end(), Analyzer::IsValueLikeToken);
    };
    int body = 0;
    int both = 0;
    int firstFilled = 0;
    int secondFilled = 0;
    bool headed = false;
    for (const PdfLexoraTableRow& row : rows) {
        // Three cells in each row guarantee that a column remains beside the joined label. A
        // second cell that spans further would take part of a data column with it.
        if (row.Cells().size() < 3 || row.Cells()[1].ColumnSpan() > 1)
            return table;
        const QString first = text(row.Cells()[0]);
        const QString second = text(row.Cells()[1]);
        if (row.IsHeader()) {
            // The header names the label column over the second part, or over both parts at once.
            if (row.Cells()[0].ColumnSpan() == 2)
                headed = headed || !first.isEmpty();
            else if (!first.isEmpty() || row.Cells()[0].ColumnSpan() > 2)
                return table;
            else
                headed = headed || !second.isEmpty();
            continue;
        }
        if (row.Cells()[0].ColumnSpan() > 1)
            return table;
        // A value in either column means that the second one may hold data of its own, and joining
        // would merge a figure into a label. One such row is enough to stop.
        if (hasValue(first) || hasValue(second))
            return table;
        ++body;
        if (!first.isEmpty() && !second.isEmpty())
            ++both;
        firstFilled += first.isEmpty() ? 0 : 1;
        secondFilled += second.isEmpty() ? 0 : 1;
    }
    // Either the labels were cut at their word space, or their words were kept whole in one of
    // the two columns and the other stands empty.
    const bool cut = 2 * both >= body;
    // With 5 body rows, the cut form needs 3 rows with text in both columns. The other form needs
    // one column empty in all rows and the other filled in at least 3.
    const bool oneEmpty = (firstFilled == 0 && 2 * secondFilled >= body) || (secondFilled == 0 && 2 * firstFilled >= body);
    if (!headed || body < 2 || (!cut && !oneEmpty))
        return table;
    RowList joined;
    for (const PdfLexoraTableRow& row : rows) {
        std::vector<PdfLexoraTableCell> cells;
        // The outer trim removes the joining space when one of the halves is empty. The new cell
        // has a span of 1, which also shrinks a header cell that covered both parts to the width
        // of the joined column.
        const QString label = (text(row.Cells()[0]) + u' ' + text(row.Cells()[1])).trimmed();
        cells.emplace_back(label, 1, 1, false);
        cells.insert(cells.end(), row.Cells().begin() + 2, row.Cells().end());
        joined.emplace_back(std::move(cells), row.IsHeader());
    }
    return PdfLexoraTable::Create(std::move(joined), table->StartLineIndex(), table->EndLineIndex());
}

// Undoes the folding of two header lines into one row. With "Amount" above "Net" and "Gross", the
// cells "Amount Net" and "Gross" become "Amount" over two columns and a second header row with
// "Net" and "Gross". It applies to a table with exactly one leading header row, whose first two
// lines are taken to be the header's lines.
PdfLexoraTablePtr PdfLexoraTableDetector::SplitTwoLineHeaderRow(const PdfLexoraTextLineList& lines,
                                                               const PdfLexoraTablePtr& table)
{
    if (!table || table->Rows().size() < 3 || !table->Rows()[0].IsHeader() || table->Rows()[1].IsHeader()
        || table->StartLineIndex() < 0 || qsizetype(table->StartLineIndex()) + 1 >= qsizetype(lines.size()))
        return table;
    const PdfLexoraTextLinePtr& upperLine = lines[std::size_t(table->StartLineIndex())];
    const PdfLexoraTextLinePtr& lowerLine = lines[std::size_t(table->StartLineIndex()) + 1];
    if (!upperLine || !lowerLine || !upperLine->HasPosition() || !lowerLine->HasPosition()
        || upperLine->Words().empty() || lowerLine->Words().empty())
        return table;
    // Works on copies, as the line's own words must keep their order. Left to right is the order
    // in which the cells are expected to use the words up, and the word pointers taken below stay
    // valid because the sorted lists no longer change.
    const auto ordered = [](std::vector<PdfLexoraWord> words) {
        std::stable_sort(words.begin(), words.end(),
                         [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
        return words;
    };
    const std::vector<PdfLexoraWord> upper = ordered(upperLine->Words());
    const std::vector<PdfLexoraWord> lower = ordered(lowerLine->Words());
    const std::vector<PdfLexoraTableCell>& header = table->Rows()[0].Cells();
    const std::size_t columns = header.size();
    // Each cell's words: first the upper line's next words, then the lower line's.
    struct Part
    {
        QStringList Texts;
        // The infinities make the first word set both edges. Centre has no meaning for a part
        // without words, and the code below asks for it just where the part has text.
        double Left = std::numeric_limits<double>::infinity();
        double Right = -std::numeric_limits<double>::infinity();
        double Centre() const { return (Left + Right) / 2.0; }
    };
    std::vector<Part> uppers(columns);
    std::vector<Part> lowers(columns);
    std::size_t u = 0;
    std::size_t l = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        if (header[c].IsCovered() || header[c].ColumnSpan() > 1 || header[c].RowSpan() > 1)
            return table;
        for (const QString& token : header[c].Text().split(u' ', Qt::SkipEmptyParts)) {
            // Each token must be the next unused word of one of the two lines. The upper line is
            // tried first, but not once the cell has taken a word from the lower line, since a
            // cell reads from top to bottom. A token that fits neither line ends the attempt with
            // the table unchanged.
            const bool fromUpper = u < upper.size() && upper[u].Text == token && lowers[c].Texts.isEmpty();
            const bool fromLower = !fromUpper && l < lower.size() && lower[l].Text == token;
            if (!fromUpper && !fromLower)
                return table;
            const PdfLexoraWord* word = fromUpper ? &upper[u++] : &lower[l++];
            Part& part = fromUpper ? uppers[c] : lowers[c];
            part.Texts << word->Text;
            part.Left = std::min(part.Left, word->Left);
            part.Right = std::max(part.Right, word->Right);
        }
    }
    // Words left over on either line mean that the header row does not hold both lines completely.
    // Splitting it would then rest on a wrong assignment.
    if (u != upper.size() || l != lower.size())
        return table;
    std::vector<PdfLexoraTableCell> top;
    std::vector<PdfLexoraTableCell> bottom;
    bool spanned = false;
    for (std::size_t c = 0; c < columns;) {
        std::size_t end = c + 1;
        if (!uppers[c].Texts.isEmpty() && !lowers[c].Texts.isEmpty()) {
            while (end < columns && uppers[end].Texts.isEmpty() && !lowers[end].Texts.isEmpty())
                ++end;
            // The upper label keeps its span when it stands closer to the middle of the group than
            // to its own first column. With lower centres at 100 and 200 the middle is 150: a
            // label centred at 150 spans both, one at 110 is 40 from the middle but 10 from the
            // first column and stays there.
            const double middle = (lowers[c].Centre() + lowers[end - 1].Centre()) / 2.0;
            if (end > c + 1
                && std::abs(uppers[c].Centre() - middle) >= std::abs(uppers[c].Centre() - lowers[c].Centre()))
                end = c + 1;
        }
        spanned = spanned || end > c + 1;
        top.emplace_back(uppers[c].Texts.join(u' '), qint32(end - c), 1, false);
        // The columns after the first in a span get a covered, empty cell in the top row, so both
        // header rows keep as many cells as the body has columns. The loop then continues at
        // `end`, since it has no step of its own.
        for (std::size_t k = c; k < end; ++k) {
            if (k > c)
                top.emplace_back(QString(), 1, 1, true);
            bottom.emplace_back(lowers[k].Texts.join(u' '), 1, 1, false);
        }
        c = end;
    }
    if (!spanned)
        return table;
    RowList rows = table->Rows();
    rows[0] = PdfLexoraTableRow(std::move(top), true);
    rows.insert(rows.begin() + 1, PdfLexoraTableRow(std::move(bottom), true));
    return PdfLexoraTable::Create(std::move(rows), table->StartLineIndex(), table->EndLineIndex());
}

// Moves header words to the cells they belong to when the detector cut them at the wrong gaps. The
// header must hold the text of the table's first line and nothing else, and that line must fall
// into as many runs as there are cells. The body rows are not touched.
PdfLexoraTablePtr PdfLexoraTableDetector::AlignHeaderRowWithItsRuns(const PdfLexoraTextLineList& lines,
                                                                   const PdfLexoraTablePtr& table)
{
    if (!table || table->Rows().size() < 2 || !table->Rows()[0].IsHeader() || table->Rows()[1].IsHeader()
        || table->StartLineIndex() < 0 || table->StartLineIndex() >= qint32(lines.size()))
        return table;
    const PdfLexoraTextLinePtr& line = lines[std::size_t(table->StartLineIndex())];
    const PdfLexoraTableRow& header = table->Rows()[0];
    if (!line || !line->HasPosition() || line->Words().empty())
        return table;
    const auto squeezed = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s+"))); };
    QString headerText;
    for (const PdfLexoraTableCell& cell : header.Cells())
        headerText += cell.Text();
    std::vector<PdfLexoraWord> words = line->Words();
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfLexoraWord& a, const PdfLexoraWord& b) { return a.Left < b.Left; });
    QString lineText;
    for (const PdfLexoraWord& word : words)
        lineText += word.Text;
    // White space is left out on both sides, so a different division into cells does not matter
    // but a missing, added or reordered character does. A header made of two lines fails here.
    if (squeezed(headerText) != squeezed(lineText))
        return table;
    // A gap wider than the line is high separates two labels, and a smaller one is a word space.
    // At a height of 9, a gap of 12 starts a new run and a gap of 4 does not. Lines without a
    // usable height are measured with 10.
    const double gap = line->Height() > 0 ? line->Height() : 10.0;
    QStringList runs{words.front().Text};
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].Left - words[i - 1].Right > gap)
            runs << words[i].Text;
        else
            runs.last() += u' ' + words[i].Text;
    }
    const std::size_t columns = header.Cells().size();
    if (std::size_t(runs.size()) != columns || runs.size() < 2)
        return table;
    bool same = true;
    for (std::size_t k = 0; k < columns; ++k)
        same = same && header.Cells()[k].Text() == runs[qsizetype(k)] && !header.Cells()[k].IsCovered();
    if (same)
        return table;
    // The new header has one unspanned cell for each column, so each body row must have exactly
    // that many cells, or the labels would stand over the wrong values.
    for (std::size_t r = 1; r < table->Rows().size(); ++r)
        if (table->Rows()[r].Cells().size() != columns)
            return table;
    std::vector<PdfLexoraTableCell> cells;
    for (const QString& run : runs)
        cells.emplace_back(run, 1, 1, false);
    RowList rows = table->Rows();
    rows[0] = PdfLexoraTableRow(std::move(cells), true);
    return PdfLexoraTable::Create(std::move(rows), table->StartLineIndex(), table->EndLineIndex());
}

// Both ends of the range must match. The test looks at lines and not at origin, so a text table
// that took the place of a ruled one over the same lines is treated as framed too.
bool PdfLexoraTableDetector::IsFramed(const PdfLexoraTablePtr& table, const PdfLexoraTableList& framed)
{
    return table && std::any_of(framed.begin(), framed.end(), [&](const PdfLexoraTablePtr& ruled) {
               return ruled && ruled->StartLineIndex() == table->StartLineIndex()
                   && ruled->EndLineIndex() == table->EndLineIndex();
           });
}

PdfLexoraTableList PdfLexoraTableDetector::NormalizeFinalTables(const PdfLexoraTextLineList& lines,
                                                                const PdfLexoraTableList& tables,
                                                                const PdfLexoraTableList& framed) const
{
    PdfLexoraTableList normalized;
    for (const PdfLexoraTablePtr& table : tables) {
        // Asked before the table is normalised, because the answer depends on the exact line range
        // and the repairs below may return a table with another one.
        const bool isFramed = IsFramed(table, framed);
        PdfLexoraTablePtr current = m_tableStructureNormalizer->Normalize(table);
        // A text table loses its trailing prose rows; a ruled table's last rows lie inside its
        // frame (a definition written as a sentence is a cell, not prose pulled into the table).
        // A wrapped label's lines join, and so do the words of a group name cut over the columns
        // it heads, before the header band is weighed as a whole: each line goes to the label it
        // stands under, not to the column a detector gave it.
        if (!isFramed)
            current = PdfLexoraWrappedHeaderJoiner::Join(
                lines, PdfLexoraGroupLabelRejoiner::Join(
                           lines, PdfLexoraTableRowRepairs::TrimTrailingProseRows(current, lines)));
        current = ApplyGuardedFinalTableImprovements(lines, current, isFramed);
        if (isFramed) {
            normalized.push_back(current);
            continue;
        }
        // A text table's header rows: those its type sets apart, a wrapped label's lines in one
        // cell (its last line too where the first record took it in), labels over figures, each
        // run of a header line over its column, a group name above the header.
        current = PdfLexoraHeaderWeightBand::Mark(lines, current);
        current = PdfLexoraHeaderLastLineLifter::Lift(lines, PdfLexoraWrappedHeaderJoiner::Join(lines, current));
        current = PdfLexoraLabelRowHeader::Mark(current);
        current = PdfLexoraHeaderRunPlacer::Place(lines, JoinSplitLabelColumns(current));
        // The alignment goes first and leaves a header of two lines alone, since its text is more
        // than that of the first line. The split then deals with just that case.
        current = SplitTwoLineHeaderRow(lines, AlignHeaderRowWithItsRuns(lines, current));
        normalized.push_back(PdfLexoraGroupLabelAttacher::Attach(lines, current));
    }
    SortByStart(normalized);
    return normalized;
}

// Offers one repair at a time and keeps the result when the quality check accepts it, so a
// rejected repair leaves no trace in the later ones. The tail trim is skipped for framed tables by
// offering the current table itself. The column repairs run again at the end, with 0.015 in place
// of 0.03, because splitting or dropping rows can change what they find.
PdfLexoraTablePtr PdfLexoraTableDetector::ApplyGuardedFinalTableImprovements(const PdfLexoraTextLineList& lines,
                                                                             const PdfLexoraTablePtr& table,
                                                                             bool framed)
{
    PdfLexoraTablePtr current = table;
    PdfLexoraTablePtr candidate = BuildBestLogicalTableCandidate(current, lines, framed);
    if (Quality::IsSafeLogicalOptimization(current, candidate, 0.03))
        current = candidate;
    candidate = PdfLexoraTableRowRepairs::SplitMergedBodyRows(current);
    if (Quality::IsSafeFinalImprovement(current, candidate, 0.035))
        current = candidate;
    candidate = framed ? current : PdfLexoraTableRowRepairs::TrimDistributionShiftTailRows(lines, current);
    if (Quality::IsSafeFinalImprovement(current, candidate, 0.01))
        current = candidate;
    candidate = BuildBestLogicalTableCandidate(current, lines, framed);
    return Quality::IsSafeLogicalOptimization(current, candidate, 0.015) ? candidate : current;
}

PdfLexoraTablePtr PdfLexoraTableDetector::BuildBestLogicalTableCandidate(const PdfLexoraTablePtr& table,
                                                                         const PdfLexoraTextLineList& lines,
                                                                         bool framed)
{
    using Repairs = PdfLexoraTableColumnRepairs;
    // The rows of a framed table are those of its rules, or of its lines inside the frame: a row
    // under the header rows it was read with that fills more than half of the columns is a record,
    // and the header band never takes it in (a wrapped label's second line fills few cells).
    const std::vector<PdfLexoraTableRow>& rows = table->Rows();
    const auto headerRows = std::find_if(rows.begin(), rows.end(), [](const PdfLexoraTableRow& row) {
        return !row.IsHeader();
    }) - rows.begin();
    // The inferred depth is capped at the number of rows, which keeps the iterator range below
    // inside the table.
    const qsizetype band = std::min<qsizetype>(Quality::InferPhysicalHeaderBandRowCount(*table), qsizetype(rows.size()));
    const int columns = GetMaximumColumnCount(*table);
    // With one header row, an inferred band of three rows and 5 columns, a second row with 3
    // filled cells gives 6 > 5 and is a record, so the header is not flattened. With 2 filled
    // cells it gives 4 and may be the second line of a label.
    const bool deeperBand = framed && band > headerRows
        && std::any_of(rows.begin() + headerRows, rows.begin() + band,
                       [&](const PdfLexoraTableRow& row) { return 2 * CountNonBlankCells(row) > columns; });
    const PdfLexoraTablePtr flattened = deeperBand ? table : Repairs::FlattenHeaderBand(table, lines);
    const PdfLexoraTablePtr weak = Repairs::RemoveWeakLogicalColumns(flattened);
    // The repairs build on each other: the later candidates start from the flattened table or from
    // the one without weak columns. A repair that does not apply returns its input, so several
    // entries can be the same object. The null entry for framed tables is skipped in the loop.
    const PdfLexoraTableList candidates{table,
                                        flattened,
                                        Repairs::ReconstructCollapsedLeadingColumns(flattened),
                                        weak,
                                        Repairs::ReconstructCollapsedLeadingColumns(weak),
                                        framed ? nullptr : Repairs::SplitRepeatedCompactCellTokens(weak, lines)};
    PdfLexoraTablePtr best = table;
    double bestScore = Quality::CalculateLogicalTableQualityScore(*table);
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        if (!candidates[i] || candidates[i] == best)
            continue;
        const double score = Quality::CalculateLogicalTableQualityScore(*candidates[i]);
        // The comparison is strict, so on equal scores the earlier and less altered candidate
        // stays, and the original table wins over a repair that gains nothing.
        if (score > bestScore) {
            best = candidates[i];
            bestScore = score;
        }
    }
    return best;
}

PdfLexoraTableList PdfLexoraTableDetector::SeparateFinalTables(const PdfLexoraTableList& tables)
{
    PdfLexoraTableList kept;
    for (const PdfLexoraTablePtr& table : tables) {
        if (!table || table->Rows().empty() || table->EndLineIndex() < table->StartLineIndex())
            continue;
        const double score = CalculateTableCompletenessScore(*table);
        const bool wins = std::all_of(kept.begin(), kept.end(), [&](const PdfLexoraTablePtr& other) {
            return !SharesLine(*other, *table) || score > CalculateTableCompletenessScore(*other);
        });
        if (!wins)
            continue;
        std::erase_if(kept, [&](const PdfLexoraTablePtr& other) { return SharesLine(*other, *table); });
        kept.push_back(table);
    }
    SortByStart(kept);
    return kept;
}

} // namespace qzo
