#pragma once

#include "pdf/PdfLexoraPageTokenCache.h"
#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/parser/IPdfParserPage.h"
#include "pdf/layout/PdfLexoraTextFlowAnalyzer.h"
#include "pdf/tables/PdfLexoraTableColumn.h"
#include "pdf/tables/PdfLexoraTableStructureNormalizer.h"
#include "pdf/tables/ruled/PdfLexoraRuledTableDetector.h"
#include "pdf/tables/text/PdfLexoraCompactTextTableDetector.h"
#include "pdf/tables/text/PdfLexoraSemanticRegionClassifier.h"
#include "pdf/tables/text/PdfLexoraSemanticRegionScores.h"
#include "pdf/tables/text/PdfLexoraTableCandidateScorer.h"
#include "pdf/tables/text/PdfLexoraTextNetworkTableDetector.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace qzo {

// Finds the final tables of one page: ruled tables from its vector paths, text tables from the
// geometry of its words. Candidates pass the evidence tests and the scorer, overlaps are
// resolved, header lines above them are attached, and every kept table is normalised and
// repaired under a quality guard. Holds only its collaborators; nothing survives a call.
class PdfLexoraTableDetector
{
public:
    // Wires every collaborator with its own parameterless constructor.
    PdfLexoraTableDetector();
    PdfLexoraTableDetector(std::shared_ptr<const PdfLexoraRuledTableDetector> ruledTableDetectorInstance,
                           std::shared_ptr<const PdfLexoraTextNetworkTableDetector> textNetworkTableDetectorInstance,
                           std::shared_ptr<const PdfLexoraTableCandidateScorer> tableCandidateScorerInstance,
                           std::shared_ptr<const PdfLexoraTableStructureNormalizer> tableStructureNormalizerInstance);
    // Ends a page's detection once its windows have read this many characters of line and cell
    // texts (PdfLexoraPageTokenCache::WorkExceeded).
    explicit PdfLexoraTableDetector(qint64 maxCharactersVisited);
    virtual ~PdfLexoraTableDetector() = default;

    // A new list of tables whose line ranges index `lines`, sorted by first line; empty when the
    // page has none. No two returned tables share a line.
    PdfLexoraTableList DetectTables(const IPdfParserPage& page, const PdfLexoraTextLineList& lines) const;
    // The same from the page's rulings read before with ReadRulings: needs no parser page, so it
    // may run away from the thread that reads the document.
    virtual PdfLexoraTableList DetectTables(const std::vector<PdfLexoraTableRuling>& rulings,
                                            const PdfLexoraTextLineList& lines) const;
    // What the detection reads of the parser's page; raises what reading the page raises.
    virtual std::vector<PdfLexoraTableRuling> ReadRulings(const IPdfParserPage& page) const;

    using RowList = std::vector<PdfLexoraTableRow>;
    using CellList = std::vector<PdfLexoraTableCell>;

    // --- Pipeline stages ---

    PdfLexoraTableList ScoreAndFilterTables(const PdfLexoraTableList& candidates, bool isRuled,
                                            const PdfLexoraTextLineList& lines) const;
    // The tables of `framed` (ruled tables, by their line range) keep every row inside their
    // frame: no trailing row is trimmed from them.
    PdfLexoraTableList NormalizeFinalTables(const PdfLexoraTextLineList& lines, const PdfLexoraTableList& tables,
                                            const PdfLexoraTableList& framed = {}) const;
    // Text tables that continue one another: the detectors' windows have a largest height, so a
    // long table comes as windows that share or touch lines. Two such tables of the same column
    // count, each one row per line, are joined into one over both ranges, the lines they share
    // taken once, from the first.
    static PdfLexoraTableList JoinContinuedTextTables(const PdfLexoraTableList& tables);
    static PdfLexoraTableList ResolveOverlappingTextTables(const PdfLexoraTableList& tables);
    static PdfLexoraTableList MergeRuledAndTextTables(const PdfLexoraTableList& ruled, const PdfLexoraTableList& text);
    // Keeps the line ranges of the final tables apart: where two still share a line, the less
    // complete one is dropped and its lines stay in the reading flow.
    static PdfLexoraTableList SeparateFinalTables(const PdfLexoraTableList& tables);
    static bool Overlaps(const PdfLexoraTable& first, const PdfLexoraTable& second);
    static bool ShouldPreferTextCandidate(const PdfLexoraTable& candidate, const PdfLexoraTable& incumbent);
    static bool OwnsImmediateLeadingHeader(const PdfLexoraTable& first, const PdfLexoraTable& second);
    static double CalculateTextTablePreferenceScore(const PdfLexoraTable& table);
    static bool ShouldPreferMergedTable(const PdfLexoraTable& textTable, const PdfLexoraTable& ruledTable);
    static bool HasExplicitCellTopology(const PdfLexoraTable& table);
    static bool LooksLikeOverfragmentedWrappedTextTable(const PdfLexoraTable& first, const PdfLexoraTable& second);
    static double CalculateTableCompletenessScore(const PdfLexoraTable& table);
    static PdfLexoraTableList FilterNonDataTables(const PdfLexoraTableList& tables);
    static bool IsShallowWideSummaryGrid(const PdfLexoraTable& table);
    static PdfLexoraTablePtr ApplyGuardedFinalTableImprovements(const PdfLexoraTextLineList& lines,
                                                                const PdfLexoraTablePtr& table,
                                                                bool framed = false);
    // A text table's single header row laid out anew from its line: when the line falls into as
    // many runs of words (parted by gaps wider than the line's height) as the table has columns,
    // run k is the header of column k. Column headers set flush left over figures set flush right
    // otherwise go to the column whose figures end nearest, gluing two headers into one cell.
    static PdfLexoraTablePtr AlignHeaderRowWithItsRuns(const PdfLexoraTextLineList& lines,
                                                        const PdfLexoraTablePtr& table);
    // A text table's single header row set on two lines, the upper one naming groups of the lower
    // one's columns ("2024" over "$000's" and "%"): each cell's words come from the first line and
    // then the second, in order. The header becomes two rows; an upper name whose centre lies
    // nearer the middle of the lower cells that follow it without a name of their own than the
    // centre of its own lower cell spans them.
    static PdfLexoraTablePtr SplitTwoLineHeaderRow(const PdfLexoraTextLineList& lines,
                                                   const PdfLexoraTablePtr& table);
    // A text table whose row labels were cut in two at their word space: the first column has no
    // header of its own (its header is empty or spans the two), the first two columns hold no
    // figure, and at least half the body rows fill both (or the labels stand whole in one of the
    // two, filling at least half the body rows, and the other is empty in every body row).
    // The two columns become one, each label's parts joined with a space.
    static PdfLexoraTablePtr JoinSplitLabelColumns(const PdfLexoraTablePtr& table);
    // Whether a table covers the lines of one of the ruled tables.
    static bool IsFramed(const PdfLexoraTablePtr& table, const PdfLexoraTableList& framed);
    // The tables, each one that covers the lines of a ruled table of `framed` marked framed
    // (PdfLexoraTable::IsFramed), so that no later stage takes lines around it into it.
    static PdfLexoraTableList MarkFramed(const PdfLexoraTableList& tables, const PdfLexoraTableList& framed);
    // The best of the table and its logical repairs; a framed table's cells lie between drawn
    // rules, so none of its cells is spread over its empty neighbours.
    static PdfLexoraTablePtr BuildBestLogicalTableCandidate(const PdfLexoraTablePtr& table,
                                                            const PdfLexoraTextLineList& lines = {},
                                                            bool framed = false);

    // --- Table evidence: is a text-table candidate a data table, a paragraph or a list? ---

    static bool HasStrongGeometryTableEvidence(const PdfLexoraTable& table);
    static bool HasStrongValueTableEvidence(const PdfLexoraTable& table);
    // Records of at least three columns, each body row keyed by a short first cell and filling
    // most columns, with a column of figures, codes or dates: a table whose wrapped text columns
    // may look like side-by-side flows of prose.
    static bool HasKeyedRecordEvidence(const PdfLexoraTable& table);
    // Records of at least three columns in which two columns hold a short figure, date or code in
    // nearly every row and another column holds words in nearly every row: a table, however few its
    // rows (the part of a table carried over to the top of the next page) and however much of it is
    // wrapped text that reads as a paragraph. Prose cut into columns never sets figures under each
    // other in two columns, and the records' lines cross two wide column gaps each. Every other
    // column is filled in most records, or holds figures, dates or codes alone (a report leaves
    // such a cell empty where nothing is known), or is empty in every record.
    static bool HasValueColumnRecordEvidence(const PdfLexoraTextLineList& lines, const PdfLexoraTable& table);
    // The part of a table carried over to the next page: the page opens with the table's header
    // line (short labels without digits over three or more columns, on one or two lines that
    // together name all columns but one: a label over a group of columns leaves the cells of the
    // upper line over the group empty); every row under it fills most columns, nearly every one
    // holds figures, dates or codes, and one column holds nothing but figures in nearly every
    // record. So few records weigh too little for the region classifier; prose does not open a
    // page under a line of column labels.
    static bool IsRecordsUnderPageTopHeader(const PdfLexoraTable& table);
    // The part of a table that fills its page to the end before the table goes on over the page:
    // the same header line and records as at a page's top (IsRecordsUnderHeaderLine), and below
    // the table nothing but the wrapped lines of its last record, each set inside a column right
    // of the first and within the table's width, as closely as the lines above it. Prose closing
    // a page starts at the margin.
    static bool IsRecordsEndingThePage(const PdfLexoraTextLineList& lines, const PdfLexoraTable& table);
    // The records of IsRecordsUnderPageTopHeader wherever they stand on the page.
    static bool IsRecordsUnderHeaderLine(const PdfLexoraTable& table);
    // A ruled grid of records under a header row: at least two body rows, two to twelve columns,
    // nearly every body row named (a name in its first cell, or a first cell covered by the name
    // above) and at least half of them with some other cell filled: a record may leave its
    // values empty, as a name without a figure does. The rulings are the evidence that the
    // candidate scorer, made for text candidates, cannot see: a fully ruled two-column table of
    // terms and definitions reads as sentences to it.
    static bool HasRuledRecordEvidence(const PdfLexoraTable& table);
    // A header row over at least four body rows of four or more columns, every cell of every row
    // filled and none a sentence: a grid of whole records (wrapped text cells, few figures).
    static bool HasFullRecordGridEvidence(const PdfLexoraTable& table);
    static bool HasDenseSemanticTableEvidence(const PdfLexoraSemanticRegionScores& scores);
    static bool LooksLikeParagraphLineRegion(const PdfLexoraTextLineList& lines, const PdfLexoraTable& table);
    static bool HasStrictTextTableEvidence(const PdfLexoraTable& table);
    static bool LooksLikeListLineRegion(const PdfLexoraTextLineList& lines, const PdfLexoraTable& table);
    static bool IsListLikeLine(const PdfLexoraTextLine& line);
    static bool HasAlignedListMarkerGeometry(const PdfLexoraTextLineList& lines);
    static bool LooksLikeInflatedWordFragmentGrid(const PdfLexoraTable& table);
    static bool LooksLikeFragmentedParagraphTable(const RowList& rows, const CellList& cells, const QStringList& tokens,
                                                  double repeatRatio, double proseRowRatio);
    static int CountStableTableColumns(const RowList& rows, int columnCount);
    static double CalculateRepeatedOccupancyPatternRatio(const RowList& rows, int columnCount);
    static QString BuildOccupancySignature(const PdfLexoraTableRow& row, int columnCount);
    static bool HasRepeatedStructuredColumns(const RowList& rows, int columnCount);
    static bool HasStrictHeaderEvidence(const PdfLexoraTableRow& row, int columnCount);
    static bool IsNameLikeToken(const QString& token);
    static bool IsBulletLikeCharacter(QChar character);
    static int CountOccupiedCells(const PdfLexoraTableRow& row);
    static RowList GetBodyRows(const PdfLexoraTable& table);
    static int GetMaximumColumnCount(const PdfLexoraTable& table);
    // The table itself when no repeated fragment rows merge.
    static PdfLexoraTablePtr NormalizeRepeatedFragmentRows(const PdfLexoraTablePtr& table);
    static bool HasTrailingProseRows(const RowList& rows);
    static bool LooksLikeCollapsedLeadingDataColumn(const PdfLexoraTable& table);
    static int CountStableWordAnchors(const PdfLexoraTextLineList& lines);
    static bool StartsWithLowercaseLetter(const PdfLexoraTextLine& line);
    static bool IsProseLikeRow(const PdfLexoraTableRow& row);

    // --- Header lines above accepted tables ---

    // One table per input table, in order, each with the header lines found above it attached
    // and its repeated fragment rows merged. The tables of `framed` (ruled tables, by their line
    // range) get no header lines: a ruled table ends at its outer rulings.
    static PdfLexoraTableList AttachAcceptedTableHeaders(const PdfLexoraTextLineList& lines,
                                                         const PdfLexoraTableList& tables,
                                                         const PdfLexoraTableList& framed = {});
    // Null when no header attaches.
    static PdfLexoraTablePtr TryAttachAcceptedTableHeader(const PdfLexoraTextLineList& lines,
                                                          const PdfLexoraTable& table);
    // The header lines right above the table, top down; `continued` tells whether they continue
    // the table's own header row (set as tightly above it as the lines of one cell).
    static PdfLexoraTextLineList FindAcceptedTableHeaderLines(const PdfLexoraTextLineList& lines,
                                                              const PdfLexoraTable& table, qint32& headerStart,
                                                              bool& continued);
    static PdfLexoraTextLinePtr SelectHeaderBodyAnchorLine(const PdfLexoraTextLineList& lines,
                                                           const PdfLexoraTable& table);
    static PdfLexoraTextLinePtr SelectHeaderAnchorLine(const PdfLexoraTextLineList& headerLines);
    static double CalculateHeaderLineWidth(const PdfLexoraTextLine& line);
    static bool CanUseHeaderGroupLine(const PdfLexoraTextLine& line, const PdfLexoraTextLine& bodyAnchor,
                                      const PdfLexoraTextLineList& headerLines);
    static bool CanAttachAcceptedTableHeader(const PdfLexoraTextLine& headerAnchor,
                                             const PdfLexoraTextLine& bodyAnchor, const PdfLexoraTable& table);
    static double CalculateLineOverlapRatio(const PdfLexoraTextLine& first, const PdfLexoraTextLine& second);
    static bool IsHeaderStructuralWord(const PdfLexoraWord& word);
    static bool HasCollapsedPhysicalRows(const PdfLexoraTable& table);
    static bool TryRebuildHeaderAttachedRegionWithRectangularDetector(const PdfLexoraTextLineList& lines,
                                                                      const PdfLexoraTable& table,
                                                                      const PdfLexoraTextLineList& headerLines,
                                                                      qint32 headerStart, PdfLexoraTablePtr& rebuilt);
    static bool IsUsableHeaderAttachedRebuild(const PdfLexoraTable& rebuilt, const PdfLexoraTable& original);
    static PdfLexoraTableColumnList InferHeaderColumns(const PdfLexoraTextLineList& lines, const PdfLexoraTable& table,
                                                       const PdfLexoraTextLineList& headerLines, int columnCount);
    struct HeaderAnchorPoint
    {
        double X = 0.0;
        int LineNumber = 0;
    };
    static std::vector<double> ClusterHeaderColumnAnchors(const std::vector<HeaderAnchorPoint>& points,
                                                          double tolerance, int minimumLines);
    static std::vector<double> MergeHeaderAnchors(const std::vector<double>& anchors,
                                                  const PdfLexoraTextLineList& headerLines,
                                                  const PdfLexoraTextLineList& bodyLines, double medianHeight);
    static bool HasHeaderAnchorBodySupport(double x, const PdfLexoraTextLineList& bodyLines, double tolerance);
    static std::vector<double> RemoveClosestHeaderAnchor(const std::vector<double>& anchors);

private:
    PdfLexoraTableList FinishTables(const PdfLexoraTextLineList& lines, const PdfLexoraTableList& tables,
                                    const PdfLexoraTableList& framed) const;

    std::shared_ptr<const PdfLexoraRuledTableDetector> m_ruledTableDetector;
    std::shared_ptr<const PdfLexoraTextNetworkTableDetector> m_textNetworkTableDetector;
    std::shared_ptr<const PdfLexoraTableCandidateScorer> m_tableCandidateScorer;
    std::shared_ptr<const PdfLexoraTableStructureNormalizer> m_tableStructureNormalizer;
    PdfLexoraSemanticRegionClassifier m_semanticRegionClassifier;
    PdfLexoraTextFlowAnalyzer m_textFlowAnalyzer;
    PdfLexoraCompactTextTableDetector m_compactTextTableDetector;
    qint64 m_maxCharactersVisited = PdfLexoraPageTokenCache::DefaultMaxCharactersVisited;

    // The page lines of the table's range; false for a range that does not fit the lines.
    static bool TryGetRegionLines(const PdfLexoraTextLineList& lines, const PdfLexoraTable& table,
                                  PdfLexoraTextLineList& region);
};

} // namespace qzo
