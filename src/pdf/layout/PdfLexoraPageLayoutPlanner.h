#pragma once

#include "pdf/layout/PdfLexoraPageColumnOrderer.h"
#include "pdf/layout/PdfLexoraPageLayoutElement.h"
#include "pdf/layout/PdfLexoraPageSpatialOrderer.h"
#include "pdf/model/PdfLexoraPageContent.h"

#include <memory>
#include <vector>

namespace qzo {

// Decides what a converted page consists of (text blocks, tables, images) and in which order it
// is read: by columns on a two- or three-column page, else spatially; elements without a
// position come last.
class PdfLexoraPageLayoutPlanner
{
public:
    PdfLexoraPageLayoutPlanner();
    // Throws std::invalid_argument naming the missing orderer.
    PdfLexoraPageLayoutPlanner(std::shared_ptr<const PdfLexoraPageSpatialOrderer> spatialOrdererInstance,
                               std::shared_ptr<const PdfLexoraPageColumnOrderer> columnOrdererInstance);

    PdfLexoraPageLayoutElementList Plan(const PdfLexoraPageContent& page) const;

    PdfLexoraPageLayoutElementList OrderElements(const PdfLexoraPageLayoutElementList& elements, double pageWidth,
                                                 double medianLineHeight) const;

    // Text blocks from the lines that no table owns and whose text is not blank, in the order
    // the blocks were started.
    static PdfLexoraPageLayoutElementList BuildTextElements(const PdfLexoraTextLineList& lines,
                                                            const std::vector<bool>& ownedLineIndexes,
                                                            double medianLineHeight);
    // One element per table with the page lines of its range (clipped to the list).
    static PdfLexoraPageLayoutElementList BuildTableElements(const PdfLexoraTableList& tables,
                                                             const PdfLexoraTextLineList& lines);

    // Physical line order: lines on one band more than 2 points apart left to right, otherwise
    // the higher Top first, then the smaller Left; a line without position equals any line.
    static int CompareLinePhysical(const PdfLexoraTextLine& a, const PdfLexoraTextLine& b);

private:
    struct IndexedTextLine
    {
        PdfLexoraTextLinePtr Line;
        std::size_t Index = 0;
    };
    struct TextBlockBuilder;
    // For each page line index, the lines on its band that stand apart from it (other flows).
    using SideBySideLines = std::vector<PdfLexoraTextLineList>;

    static bool SharesLineBand(const PdfLexoraTextLine& a, const PdfLexoraTextLine& b);
    static bool OverlapsHorizontally(const PdfLexoraTextLine& a, const PdfLexoraTextLine& b);
    static SideBySideLines FindSideBySideLines(const std::vector<IndexedTextLine>& candidates, std::size_t lineCount);
    // A line never continues a block across a gutter: not from a line beside it, and not when
    // either of the two spans the gutter next to the other.
    static bool IsAcrossGutter(const IndexedTextLine& last, const IndexedTextLine& line,
                               const SideBySideLines& beside);
    static bool IndexedTextLinePhysicalLess(const IndexedTextLine& a, const IndexedTextLine& b);
    // 0 when the line does not belong to the block, else higher for a better fit.
    static double CalculateBlockAppendScore(const TextBlockBuilder& block, const PdfLexoraTextLine& line,
                                            double medianLineHeight);

    std::shared_ptr<const PdfLexoraPageSpatialOrderer> m_spatialOrderer;
    std::shared_ptr<const PdfLexoraPageColumnOrderer> m_columnOrderer;
};

} // namespace qzo
