#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace qzo {

// Repairs of a final table's rows: sentences of running text pulled into the bottom of a table
// are cut, body rows that hold two records are split in two, and a tail of rows whose content
// differs sharply from the body above is cut. Each returns the same table object when it does
// not apply. Pure functions of their arguments.
class PdfLexoraTableRowRepairs
{
public:
    using RowList = std::vector<PdfLexoraTableRow>;
    using CellList = std::vector<PdfLexoraTableCell>;

    // Fill, value share, prose share and cell dominance of one row.
    struct RowDistributionFeature
    {
        double Fill = 0.0;
        double ValueTokenRatio = 0.0;
        double ProseTokenRatio = 0.0;
        double DominantCellShare = 0.0;
    };

    PdfLexoraTableRowRepairs() = delete;

    // Runs without a quality guard; the first four rows after the header rows always stay. With
    // the page's lines, the end line is found from them (see EstimateTrimmedEndLineIndex);
    // without, it moves up one line per removed row.
    static PdfLexoraTablePtr TrimTrailingProseRows(const PdfLexoraTablePtr& table,
                                                   const PdfLexoraTextLineList& lines = {});
    static bool IsStructurallyTableLikeRow(const PdfLexoraTableRow& row);

    static PdfLexoraTablePtr SplitMergedBodyRows(const PdfLexoraTablePtr& table);
    // The upper and the lower row of a body row holding two records.
    static std::optional<std::pair<PdfLexoraTableRow, PdfLexoraTableRow>> TrySplitMergedBodyRow(
        const PdfLexoraTableRow& row, qint32 columnCount);
    static bool HasStrongTwoRecordSplitEvidence(const QString& text);
    static std::optional<std::pair<QString, QString>> TrySplitCellTextIntoTwoRecords(const QString& text);
    // A label twice followed by two values: the label with each value.
    static std::optional<std::pair<QString, QString>> TrySplitRepeatedLeadingRecordTokens(const QStringList& tokens);

    // A row that only goes on with the cells of the row above (see IsCellContinuationRow) and whose
    // line lies clearly closer to it (under 0.8 of the widest step between the table's body rows,
    // the rows found among the table's `lines`, see PdfLexoraTableRowWords) is joined into it, cell by
    // cell, so the lines of a multi-line cell make one cell. Where the rows' words are found on
    // their lines, a joined cell is read from them (see PdfLexoraTableCellAssigner::BuildCellText):
    // a cell that took in two columns keeps each column's lines together; elsewhere the lower
    // text follows the upper. The table comes back unchanged when a row's line is not found.
    static PdfLexoraTablePtr JoinCellContinuationRows(const PdfLexoraTablePtr& table,
                                                      const PdfLexoraTextLineList& lines);
    // Every cell whose words are found on the table's `lines` (see PdfLexoraTableRowWords) is read
    // from them again, line by line (see PdfLexoraTableCellAssigner::BuildCellText): a cell joined
    // from the texts of two drawn columns that split its lines at a word space reads each line
    // whole again. Rows whose words are not found keep their texts.
    static PdfLexoraTablePtr ReadCellsFromLines(const PdfLexoraTablePtr& table, const PdfLexoraTextLineList& lines);
    // A shaded row band of the page: its top and bottom, in PDF user space.
    struct Band
    {
        double Top = 0.0;
        double Bottom = 0.0;
    };
    // Rows of a table shaded in bands: each band, and each unshaded stretch between two bands, is
    // one row, so rows whose first lines (found among `lines` by their first words) lie between
    // the same two band edges are joined, cell by cell and in line order. Only rows between a band
    // edge above and one below are joined, header rows only with header rows and never rows with
    // spanning or covered cells. The table comes back unchanged when nothing is joined or a row's
    // line is not found.
    static PdfLexoraTablePtr JoinRowsWithinBands(const PdfLexoraTablePtr& table, const PdfLexoraTextLineList& lines,
                                                 const std::vector<Band>& bands);
    // `lower` goes on with the cells of `upper`: rows of the same kind without spans, every filled
    // cell of `lower` under a filled cell of `upper` that ends no sentence and none of them a
    // figure alone, save a figure in one of the `figureColumns` under a cell without a figure
    // (the amount under its currency), and a cell of `upper` (a key or a figure) left empty below.
    static bool IsCellContinuationRow(const PdfLexoraTableRow& upper, const PdfLexoraTableRow& lower,
                                      const std::vector<bool>& figureColumns = {});
    // Per column, whether it is a column of figures: at least two of the body rows' filled cells
    // there, and at least half of them, hold a value-like token.
    static std::vector<bool> FindFigureColumns(const PdfLexoraTable& table);

    static PdfLexoraTablePtr TrimDistributionShiftTailRows(const PdfLexoraTextLineList& lines,
                                                           const PdfLexoraTablePtr& table);
    // Compared with the means of the reference rows' features.
    static bool IsDistributionShiftTailRow(const PdfLexoraTableRow& row, qint32 columnCount,
                                           const std::vector<RowDistributionFeature>& reference);
    static RowDistributionFeature CreateRowDistributionFeature(const PdfLexoraTableRow& row, qint32 columnCount);
    // The table's lines at its end whose words all belong to the removed rows (the last rows)
    // leave with them; when none does, one line per removed row. Kept within the page's lines
    // and not before the first line.
    static qint32 EstimateTrimmedEndLineIndex(const PdfLexoraTextLineList& lines, const PdfLexoraTable& table,
                                              qint32 removedRowCount);

    // A copy of the cells, extended with empty cells to at least `columnCount`.
    static CellList NormalizeRowCells(const PdfLexoraTableRow& row, qint32 columnCount);
};

} // namespace qzo
