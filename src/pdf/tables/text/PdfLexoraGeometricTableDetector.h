#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/tables/PdfLexoraTableColumn.h"
#include "pdf/tables/PdfLexoraTableSpanInferer.h"
#include "pdf/tables/text/PdfLexoraGeometricRowRecord.h"
#include "pdf/tables/text/PdfLexoraGeometricVisualRow.h"
#include "pdf/tables/text/PdfLexoraPositionClusters.h"
#include "pdf/tables/text/PdfLexoraTableCellFacts.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace qzo {

// Finds tables without ruling lines from word positions alone: the page's words are regrouped
// into visual rows by their baselines, windows of rows are tried with one to three header rows
// (or none, where the first row opens a record),
// columns are inferred from the x positions the rows share, the body is cut into logical records
// and the best-scoring window of each start row is kept. Kept tables never share a line.
class PdfLexoraGeometricTableDetector
{
public:
    PdfLexoraGeometricTableDetector();

    // The page's tables by start line; header rows first in each, spans on the header rows.
    PdfLexoraTableList DetectTables(const PdfLexoraTextLineList& lines) const;

private:
    using CellFacts = PdfLexoraTableCellFacts;
    using RowFacts = std::vector<CellFacts>;
    using TableFacts = std::vector<RowFacts>;
    using VisualRow = PdfLexoraGeometricVisualRow;
    using WordGeometry = VisualRow::Word;
    using WordList = VisualRow::WordList;
    using WordPointers = std::vector<const WordGeometry*>;
    using RowList = std::vector<VisualRow>;
    using RowSpan = std::span<const VisualRow>;

    using RowRecord = PdfLexoraGeometricRowRecord;
    using RowSlice = RowRecord::Slice;
    using RecordList = std::vector<RowRecord>;

    struct TableCandidate
    {
        PdfLexoraTablePtr Table;
        double Score = 0.0;
        int RowCount = 0;
        double SelectionScore() const;
    };
    using TableRows = std::vector<PdfLexoraTableRow>;

    // The anchors a body's rows give by themselves (where their words start, or else where they
    // centre), for the windows over one page: windows with the same body rows share them, and each
    // first body row keeps the positions of the rows after it in order as its bodies grow.
    class BodyAnchorCache
    {
    public:
        BodyAnchorCache(const RowList& rows, double height);
        // The anchors of body rows taken from the page's rows.
        const std::vector<double>& Anchors(RowSpan bodyRows);
        // The columns of body rows from all their anchors (see AddHeaderAnchors).
        const PdfLexoraTableColumnList& Columns(RowSpan bodyRows, const std::vector<double>& anchors);
        // Drops the bodies that start before `first`.
        void ForgetBefore(std::size_t first);

    private:
        struct Positions
        {
            std::size_t End = 0;
            std::vector<PdfLexoraPositionClusters::Position> Sorted;
        };
        struct ColumnChoice
        {
            std::vector<double> Anchors;
            PdfLexoraTableColumnList Columns;
        };
        struct Body
        {
            Positions RunLefts;
            Positions Lefts;
            Positions Centres;
            std::map<std::size_t, std::vector<double>> AnchorsByEnd;
            std::map<std::size_t, std::vector<ColumnChoice>> ColumnsByEnd;
        };
        bool Extend(Positions& positions, std::size_t first, std::size_t end,
                    const std::vector<double> VisualRow::*xsOfRow) const;

        const RowList& m_rows;
        double m_height = 0.0;
        std::map<std::size_t, Body> m_bodies;
    };

    static WordList CreateWords(const PdfLexoraTextLineList& lines);
    static RowList ClusterWordsIntoVisualRows(const WordList& words, double height);
    // The number of rows from `first` on that form its region.
    static std::size_t CollectRegion(const RowList& rows, std::size_t first, double height);
    // The window's table and score, or without `withTable` only its score (a candidate without a
    // table, unless columns fold); nothing when it scores too low.
    // With `columns` the window's rows are placed in those columns instead of the ones its body gives.
    std::optional<TableCandidate> TryBuildTable(RowSpan window, std::size_t headerCount, double height,
                                                BodyAnchorCache& bodyAnchors, bool withTable,
                                                const PdfLexoraTableColumnList* columns = nullptr) const;
    // The best window of a start may stop short of its table's end, where a last row leaves cells
    // empty or shifts the columns its body gives. The number of rows after the body's first
    // `bodyCount` of `rows` that go on as its records in `columns`: each new record fills enough of
    // the columns, keeps within the body's gutters, reach and type size, lies no further below the
    // record above than the body's records lie apart and reads as no sentence; a line that goes on
    // a record counts only under a record found this way. A gutter moves where such a row's text
    // runs into it but keeps clear of the other side's text (`columns` is updated).
    static std::size_t CountRowsGoingOnBelow(RowSpan rows, std::size_t bodyCount,
                                             PdfLexoraTableColumnList& columns, double height);
    static bool CanUseHeaderRows(RowSpan headerRows);
    // `row` opens a record, not a header: it holds figures set in the body's plain weight and type
    // size, and `next`, a line's height or less below it, goes on its cells without a figure (the
    // wrapped lines of a table's first record at the top of a page that repeats no header).
    static bool OpensHeadlessRecord(const VisualRow& row, const VisualRow& next, double height);
    static bool LooksLikeAdditionalHeaderRow(const VisualRow& row, const PdfLexoraTableColumnList& columns,
                                             double height);
    // `row` is the first line of a record whose cells go on in `next`, not a header row under
    // `above`: `row` holds a figure, `next` none, lies within a line's height below it, clearly
    // closer to it than `row` lies to `above`, and fills only some of the columns `row` fills.
    static bool StartsMultiLineRecord(const VisualRow& above, const VisualRow& row, const VisualRow& next,
                                      const PdfLexoraTableColumnList& columns, double height);

    static std::vector<double> InferBodyAnchors(RowSpan bodyRows, double height);
    // The body anchors with the header positions the body supports, merged where close.
    static std::vector<double> AddHeaderAnchors(RowSpan bodyRows, RowSpan headerRows, std::vector<double> anchors,
                                                double height);
    static PdfLexoraTableColumnList ColumnsFromAnchors(std::vector<double> anchors, RowSpan bodyRows, double height);
    static std::vector<double> InferBoundariesFromAnchors(const std::vector<double>& anchors, RowSpan bodyRows,
                                                          double height);
    // The boundaries without the inner columns that no body word falls in: such a column joins
    // the column on its right.
    static std::vector<double> JoinWordlessColumns(std::vector<double> boundaries, RowSpan bodyRows);
    static bool IsWordSpaceOfOneLine(const WordGeometry& left, const WordGeometry& right);
    static bool HasPersistentGutter(RowSpan rows, double x, double height);
    // The rows with a word across x, or with x in the word space between two of their words.
    static int CountRowsRunningAcross(RowSpan rows, double x);
    static std::optional<double> FindLeadingGutter(RowSpan bodyRows, double previousAnchor, double anchor,
                                                   double height);
    static std::optional<double> FindTrailingGutter(RowSpan bodyRows, double previousAnchor, double anchor,
                                                    double height);
    struct RowAnchor
    {
        double X = 0.0;
        int Row = 0;
    };
    static std::vector<double> ClusterCoordinatesByRowSupport(std::vector<RowAnchor> anchors, double tolerance,
                                                              int minimumSupport);
    static std::vector<double> MergeCloseCoordinates(const std::vector<double>& values, double tolerance);
    // Drops the inner anchors with the fewest rows starting a word near them until at most the
    // most anchors are left.
    static std::vector<double> RemoveWeakestAnchors(const std::vector<double>& anchors, RowSpan rows);

    static RowSlice CreateRowSlice(const VisualRow& row, const PdfLexoraTableColumnList& columns, bool ordered);
    static RecordList SegmentBodyRows(RowSpan bodyRows, const PdfLexoraTableColumnList& columns,
                                      double height);
    static bool IsParagraphContinuationSlice(const RowSlice& slice, int columnCount);
    static bool ShouldAppendToPreviousRecord(const RowRecord& record, const RowSlice& slice, double height);
    static RecordList ExtendRowsAcrossGroupLabels(RecordList records);
    static bool IsGroupLabelRecord(const RowRecord& record);

    // Appends a record's words (its group label's first) with the columns its slices gave them.
    static void CollectRecordWords(const RowRecord& record, WordPointers& words, std::vector<int>& wordColumns);
    // The facts of the cells BuildCells makes of the same words, without their texts.
    static void MeasureWords(const WordPointers& words, const std::vector<int>& wordColumns, std::size_t columnCount,
                             RowFacts& facts);
    // The cells of words already placed in columns (a column outside the list drops the word).
    // A cell's text reads the lines of each block of its words in turn (see PdfLexoraCellTextBlocks);
    // a window's score looks for sentences in a row's lines read straight across each cell.
    enum class CellReading
    {
        ByBlocks,
        ByLines,
    };
    static std::vector<PdfLexoraTableCell> BuildCells(const WordPointers& words, const std::vector<int>& wordColumns,
                                                      std::size_t columnCount, RowFacts& facts,
                                                      CellReading reading = CellReading::ByBlocks);
    static int FindBestColumnIndex(const PdfLexoraWord& word, const PdfLexoraTableColumnList& columns);
    // The same, searching only near the word when `ordered` (see AreColumnsOrdered).
    static int FindBestColumnIndex(const PdfLexoraWord& word, const PdfLexoraTableColumnList& columns, bool ordered);
    // Whether the columns are finite, left to right and apart (one may end where the next starts).
    static bool AreColumnsOrdered(const PdfLexoraTableColumnList& columns);
    static QString BuildWordText(std::span<const WordGeometry* const> words, CellReading reading);

    // `facts` holds the rows' cells, header rows first; `rowText` gives a row's cell texts joined.
    static double CalculateScore(std::size_t headerCount, const TableFacts& facts, const RecordList& records,
                                 const PdfLexoraTableColumnList& columns,
                                 const std::function<QString(std::size_t)>& rowText);
    static double CalculateRepeatedShapeRatio(const RecordList& records);
    static double CalculateJaccard(const std::vector<int>& first, const std::vector<int>& second);
    static std::vector<TableCandidate> ResolveOverlaps(std::vector<TableCandidate> candidates);
    static bool Overlaps(const PdfLexoraTable& first, const PdfLexoraTable& second);

    std::shared_ptr<const PdfLexoraTableSpanInferer> m_spanInferer;
};

} // namespace qzo
