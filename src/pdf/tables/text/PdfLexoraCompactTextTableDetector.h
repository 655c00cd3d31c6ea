#pragma once

#include "pdf/layout/PdfLexoraTextFlowAnalyzer.h"
#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/tables/PdfLexoraTableCellAssigner.h"
#include "pdf/tables/PdfLexoraTableColumn.h"
#include "pdf/tables/PdfLexoraTableRowGrouper.h"
#include "pdf/tables/PdfLexoraTableTextRow.h"

#include <memory>
#include <optional>
#include <vector>

namespace qzo {

// Finds small text tables of two or three columns over 4 to 32 lines, such as lists of keys
// and values, where every column starts at a left edge that recurs on at least half of the
// lines, or of the lines that start records (cut into two blocks or more) when a column wraps
// onto lines of its own, those being a third of the lines at least. Its own score alone decides
// whether a window of lines becomes a table.
class PdfLexoraCompactTextTableDetector
{
public:
    PdfLexoraCompactTextTableDetector();
    // Throws std::invalid_argument naming "rowGrouperInstance", "cellAssignerInstance" or
    // "flowAnalyzerInstance" for a missing collaborator, in that order.
    PdfLexoraCompactTextTableDetector(std::shared_ptr<const PdfLexoraTableRowGrouper> rowGrouperInstance,
                                      std::shared_ptr<const PdfLexoraTableCellAssigner> cellAssignerInstance,
                                      std::shared_ptr<const PdfLexoraTextFlowAnalyzer> flowAnalyzerInstance);

    // Whether a window of records set between channels of white space under a header of their own
    // is weighed as records however much its wrapped cells read like prose. Lines inside a drawn
    // frame take their rows and columns from the frame instead.
    enum class ChannelRecords
    {
        Ignored,
        Weighed,
    };

    // The compact tables of the page's lines, top to bottom and never overlapping; their line
    // ranges index `lines`.
    PdfLexoraTableList DetectTables(const PdfLexoraTextLineList& lines,
                                    ChannelRecords channelRecords = ChannelRecords::Ignored) const;

private:
    using RowList = std::vector<PdfLexoraTableRow>;

    struct ScoredTable
    {
        PdfLexoraTablePtr Table;
        double Score = 0.0;
        bool SetSolid = false; // its rows are lines set solid, told apart by their columns alone
    };

    // A left edge that starts a text block in a line, with the line's place in the window.
    struct ColumnAnchor
    {
        double X = 0.0;
        int LineIndex = 0;
    };

    // The left edges of a line's non-blank words in left order (stable), each with its gap to the
    // word before (none for the first), taken once however many windows hold the line.
    struct AnchorLine
    {
        std::vector<double> Lefts;
        std::vector<double> GapsBefore;
        int MostAnchors = 0; // the anchors the line can give at any line height
    };
    using AnchorLines = std::vector<const AnchorLine*>;
    static AnchorLine MeasureAnchorLine(const PdfLexoraTextLine& line);
    // The lines of the window cut by wide gaps into more blocks than `columnCount`.
    // `lastLine`, when given, receives the window index of the last of them once there are two.
    static int CountLinesOfMoreBlocks(const AnchorLines& window, std::size_t columnCount, double lineHeight,
                                      int* lastLine = nullptr);

    // `measured` holds the window's lines measured, in window order.
    // `lineHeight` is the window's median line height.
    // `lastWiderLine` receives the window index of the last line of a wider table when the window
    // holds two lines cut into more blocks than its columns (and no table comes back).
    std::optional<ScoredTable> TryCreateTable(qint32 start, const PdfLexoraTextLineList& window,
                                              const AnchorLines& measured, double lineHeight, int& lastWiderLine,
                                              ChannelRecords channelRecords) const;
    // `records`: the window holds records set between channels under a header of their own, one
    // column between each two channels.
    std::optional<ScoredTable> TryCreateTable(qint32 start, const PdfLexoraTextLineList& window,
                                              const PdfLexoraTableColumnList& columns,
                                              PdfLexoraTableRowGrouper::TouchingLines touching, bool records) const;
    // True when the lines follow each other at one pitch (within a fifth).
    static bool IsEvenlySpaced(const PdfLexoraTextLineList& window);
    // True when a line next to the window, at the window's pitch, is cut into more blocks than
    // `columnCount`: the window is a stretch of a wider table set solid. `measured` holds each
    // line's anchors (MeasureAnchorLine).
    static bool AdjoinsWiderLine(const PdfLexoraTextLineList& lines, const std::vector<AnchorLine>& measured,
                                 int first, int last, std::size_t columnCount, double lineHeight);
    std::optional<double> TryScoreTable(const PdfLexoraTextLineList& window, const RowList& rows, int columnCount,
                                        bool hasHeader, bool records) const;
    static std::vector<double> DetectColumnAnchors(const AnchorLines& window, double lineHeight);
    static PdfLexoraTableColumnList CreateColumns(const PdfLexoraTextLineList& window,
                                                  const std::vector<double>& anchors);
    static bool HasHeaderEvidence(const PdfLexoraTableTextRowList& textRows);
    static double CalculateStableColumnRatio(const RowList& rows, int columnCount);
    static double CalculateShapeConsistency(const RowList& rows, int columnCount);
    static bool HasCompactKeyColumnEvidence(const RowList& rows, int columnCount, bool hasHeader);
    static bool IsSentenceRow(const PdfLexoraTableRow& row);
    // The best window of a start may stop short of its table's end where a last record leaves a
    // cell empty. The longest of the windows that `passed` (from the same start, shortest first)
    // that goes on `best` line by line: it keeps best's rows as they are, and each line it adds
    // lies no further below the one above than best's lines do, in their type size, and makes
    // records that fill all columns but one at least and read as no sentence.
    static ScoredTable ExtendWithRowsGoingOn(const PdfLexoraTextLineList& lines, const ScoredTable& best,
                                             const std::vector<ScoredTable>& passed);
    static int CountOccupiedCells(const PdfLexoraTableRow& row);
    static bool CanUseLine(const PdfLexoraTextLine& line);
    // Whether `last` ends a window whose lines have the median height `lineHeight`.
    static bool HasRegionBreak(const PdfLexoraTextLine& previous, const PdfLexoraTextLine& last, double lineHeight);
    // The lines a column anchor needs in a window of so many lines.
    static int MinimumAnchorSupport(std::size_t windowLines);
    static double GetLineRight(const PdfLexoraTextLine& line);

    std::shared_ptr<const PdfLexoraTableRowGrouper> m_rowGrouper;
    std::shared_ptr<const PdfLexoraTableCellAssigner> m_cellAssigner;
    std::shared_ptr<const PdfLexoraTextFlowAnalyzer> m_flowAnalyzer;
};

} // namespace qzo
