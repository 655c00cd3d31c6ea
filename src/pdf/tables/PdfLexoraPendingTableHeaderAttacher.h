#pragma once

#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/tables/PdfLexoraTableColumn.h"

namespace qzo {

// Attaches the column headings that wait as text lines just above a table: finds a band of up
// to three header lines at the end of the pending lines and rebuilds the table with the band as
// its header rows and the pending lines below the band as extra body rows. Holds no state.
class PdfLexoraPendingTableHeaderAttacher
{
public:
    virtual ~PdfLexoraPendingTableHeaderAttacher() = default;

    // False with the given table and 0 consumed when no header lines are attached (never to a
    // framed table, which ends at its outer rulings); on success
    // the caller removes `consumed` lines from the end of its pending list. The new table's
    // range starts `consumed` lines earlier: the pending lines are taken to be the page lines
    // right above the table.
    virtual bool TryAttach(const PdfLexoraTextLineList& pendingLines, const PdfLexoraTextLineList& pageLines,
                           const PdfLexoraTablePtr& table, PdfLexoraTablePtr& result, int& consumed) const;

    // The band's lines and, through `first`/`last`, the pending indexes of its top line and of
    // its anchor; empty when no header band sits above `firstLine`.
    static PdfLexoraTextLineList FindHeaderLines(const PdfLexoraTextLineList& pending,
                                                 const PdfLexoraTextLine& firstLine, int& first, int& last);
    static int FindNearestHeaderAnchorLineIndex(const PdfLexoraTextLineList& pending,
                                                const PdfLexoraTextLine& firstLine);
    static bool CanUseAsHeaderAnchorLine(const PdfLexoraTextLine& line, const PdfLexoraTextLine& firstLine);
    static bool IsHardHeaderSearchBoundary(const PdfLexoraTextLine& line, const PdfLexoraTextLine& firstLine);
    static bool CanJoinHeaderBand(const PdfLexoraTextLine& line, const PdfLexoraTextLine& below,
                                  const PdfLexoraTextLine& firstLine);
    static bool IsValidHeaderBand(const PdfLexoraTextLineList& band, const PdfLexoraTextLine& firstLine);
    static bool IsCloseAbove(const PdfLexoraTextLine& upper, const PdfLexoraTextLine& lower, double factor);
    static double CalculateWidthRatio(const PdfLexoraTextLine& first, const PdfLexoraTextLine& second);
    static double CalculateStructuralRatio(const PdfLexoraTextLineList& lines);
    static int CountWords(const PdfLexoraTextLine& line);

    static PdfLexoraTablePtr TryRebuildWithRectangularDetector(const PdfLexoraTextLineList& band,
                                                               const PdfLexoraTextLineList& bodyLines,
                                                               qint32 newStart, const PdfLexoraTable& table);
    static PdfLexoraTableColumnList InferColumns(const PdfLexoraTextLineList& band,
                                                 const PdfLexoraTextLineList& bodyLines);
    static PdfLexoraTableColumnList CreateFallbackColumns(const PdfLexoraTextLineList& band,
                                                          const PdfLexoraTextLineList& bodyLines,
                                                          const PdfLexoraTable& table);
    static PdfLexoraTableColumnList CreateUniformColumns(const PdfLexoraTextLineList& band,
                                                         const PdfLexoraTextLineList& bodyLines, int count);
    static int GetExistingColumnCount(const PdfLexoraTable& table);
    // Whether a rectangular rebuild of the band and body replaces the table: at least as many rows
    // and a header row, 4 to max(table width + 4, 18) columns, body rows filled on average in
    // max(3, 0.26 x width) cells, and none of its last three rows a sentence of 8 tokens or more.
    static bool IsUsableRectangularRebuild(const PdfLexoraTable& rebuilt, const PdfLexoraTable& table);
    // Eight tokens or more, mostly prose-like (0.58), few value-like (below 0.3), with a sentence mark.
    static bool IsProseLikeRow(const PdfLexoraTableRow& row);
};

} // namespace qzo
