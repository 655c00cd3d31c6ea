#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/tables/text/PdfLexoraTableScore.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qzo {

// The last test of every candidate table of a page: how much it reads as a data table (columns
// filled row after row, typed columns, value tokens) against running text, lists and summary
// blocks. Sixteen ordered rejection tests end the scoring with a fixed score and one reason;
// otherwise weighted evidence gives the score and the acceptance. Holds no state.
class PdfLexoraTableCandidateScorer
{
public:
    PdfLexoraTableCandidateScorer() = default;

    // `isRuled` is set for a candidate built from ruling lines, clear for one found in the text.
    PdfLexoraTableScore Score(const PdfLexoraTable& table, bool isRuled) const;

private:
    using RowList = std::vector<PdfLexoraTableRow>;

    static RowList GetBodyRows(const RowList& rows);
    static int CountStableColumns(const RowList& bodyRows, int columnCount);
    static int CountTypedColumns(const RowList& bodyRows, int columnCount);
    static double CalculateStructuralBodyRowRatio(const RowList& bodyRows, int columnCount);
    static bool IsStructurallyDenseTableRow(const PdfLexoraTableRow& row, int columnCount);
    static bool HasColumnOccupancyStructure(const RowList& bodyRows, int columnCount);
    static bool LooksLikeCompactSummaryBlock(const RowList& bodyRows, int rowCount, int columnCount,
                                             double repeatedBodyShapeRatio, double flowingTextRowRatio,
                                             double oneWordCellRatio);
    static bool LooksLikeShallowWideSummaryGrid(const RowList& bodyRows, int rowCount, int columnCount,
                                                double repeatedBodyShapeRatio, double oneWordCellRatio);
    static bool LooksLikeParagraphContinuationBlock(const RowList& bodyRows, int columnCount, int typedColumns,
                                                    int stableColumns, double valueTokenRatio,
                                                    double proseTokenRatio, double repeatedBodyShapeRatio);
    static bool IsLongProseContinuationRow(const PdfLexoraTableRow& row);
    static bool StartsWithLowercaseLetter(const PdfLexoraTableRow& row);
    static double CalculateRepeatedBodyShapeRatio(const RowList& bodyRows, int columnCount);
    static QString BuildRowShapeSignature(const PdfLexoraTableRow& row, int columnCount);
    static double CalculateSentenceRowRatio(const RowList& bodyRows);
    static double CalculateFlowingTextRowRatio(const RowList& bodyRows);
    static bool IsFlowingTextRow(const PdfLexoraTableRow& row);
    static bool HasPlausibleHeader(const PdfLexoraTableRow& headerRow);
    static bool HeaderLooksLikeProse(const PdfLexoraTableRow& headerRow);
    static bool HasHeaderColumnGeometry(const RowList& rows, int stableColumns, double averageFilledCells);
    static bool ContainsStructuralValueToken(const QString& text);
    static bool ContainsCompactDigitRun(const QString& text);
    static bool IsLowCardinalityColumn(const QStringList& values);
};

} // namespace qzo
