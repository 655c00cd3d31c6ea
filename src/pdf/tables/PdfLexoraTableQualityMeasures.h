#pragma once

#include "pdf/model/PdfLexoraTable.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qzo {

// Measures of a final table's logical quality and structure, and the two tests that decide
// whether a repaired version of a table may replace it: a repair must keep the table's first
// line, must not extend it, must keep at least two rows, and must pass the snapshot limits and
// the score margin of its kind. Pure functions of their arguments.
//
// Body rows, column counts, occupied cells, stable columns and prose rows are the table
// detector's shared terms.
class PdfLexoraTableQualityMeasures
{
public:
    using RowList = std::vector<PdfLexoraTableRow>;

    struct TableQualitySnapshot
    {
        qint32 ColumnCount = 0;
        qint32 StableColumnCount = 0;
        double EmptyColumnRatio = 1.0;
        double ProseRowRatio = 1.0;
        double StructureScore = 0.0;
    };

    PdfLexoraTableQualityMeasures() = delete;

    // For column and header repairs: the candidate's logical quality must reach the table's plus
    // the margin (no margin when the repair removes columns, header rows, empty columns or
    // repeated compact values).
    static bool IsSafeLogicalOptimization(const PdfLexoraTablePtr& table, const PdfLexoraTablePtr& candidate,
                                          double margin);
    // For row repairs that keep the columns: the structure score must reach the table's plus the
    // margin (no margin when rows that read as prose were removed).
    static bool IsSafeFinalImprovement(const PdfLexoraTablePtr& table, const PdfLexoraTablePtr& candidate,
                                       double margin);

    static TableQualitySnapshot CreateQualitySnapshot(const PdfLexoraTable& table);
    // -1 for a table that cannot be scored (fewer than 2 rows, no column or no body row).
    static double CalculateLogicalTableQualityScore(const PdfLexoraTable& table);
    static double CalculateHeaderCoverageScore(const PdfLexoraTable& table, qint32 columnCount);
    static double CalculateTypeConsistencyScore(const RowList& rows, qint32 columnCount);
    static QString GetCellShapeSignature(const QString& text);
    // "empty", "number", "mixed", "word" or "symbol".
    static QString GetCompactTokenShape(const QString& token);
    static double CalculateDuplicateCompactTokenPenalty(const RowList& rows);
    static double CalculateCollapsedLeadingColumnPenalty(const PdfLexoraTable& table);
    static double CalculateEmptyColumnRatio(const RowList& rows, qint32 columnCount);
    static qint32 InferPhysicalHeaderBandRowCount(const PdfLexoraTable& table);
    static bool IsLikelyPhysicalHeaderBandRow(const PdfLexoraTableRow& row, qint32 columnCount);
    static bool IsLikelyLogicalBodyDataRow(const PdfLexoraTableRow& row, qint32 columnCount);
    // One long sentence in the first cell, as when a paragraph below the table became a row.
    static bool IsCollapsedParagraphLeakRow(const PdfLexoraTableRow& row, qint32 columnCount);
    // Split at spaces, tabs, CR and LF; empty pieces dropped, nothing cleaned.
    static QStringList SplitDisplayTokens(const QString& text);
    // At least 2 tokens of at most 8 characters, all of the first one's compact shape.
    static bool IsCompactRepeatedValueSet(const QStringList& tokens);

};

} // namespace qzo
