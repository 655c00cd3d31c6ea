#pragma once

#include "pdf/layout/PdfLexoraProseColumnGutterFinder.h"
#include "pdf/layout/PdfLexoraTextFlowAnalyzer.h"
#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTextLine.h"

#include <memory>
#include <vector>

namespace qzo {

struct PdfLexoraTextFlowSegmentationResult
{
    PdfLexoraTextLineList Lines;
    PdfLexoraTableList Tables;
};

// Splits lines that run across flow cuts into one line per flow and maps the tables' line
// ranges onto the new line list. Lines inside a table's range are never split, except beside a
// framed table: there the pieces of its lines whose words are not its cells' words (the other
// column of a two-column page) follow the table as lines of their own.
class PdfLexoraTextFlowSegmenter
{
public:
    PdfLexoraTextFlowSegmenter();
    // Throws std::invalid_argument("flowAnalyzerInstance") when the analyzer is missing, and
    // std::invalid_argument("gutterFinderInstance") when the gutter finder is.
    explicit PdfLexoraTextFlowSegmenter(std::shared_ptr<const PdfLexoraTextFlowAnalyzer> flowAnalyzerInstance,
                                        std::shared_ptr<const PdfLexoraProseColumnGutterFinder> gutterFinderInstance =
                                            std::make_shared<const PdfLexoraProseColumnGutterFinder>());

    // Without a cut the given lines and tables come back as they are.
    PdfLexoraTextFlowSegmentationResult Segment(const PdfLexoraTextLineList& lines, const PdfLexoraTableList& tables,
                                                double pageWidth) const;

    // The lines split at the gutters beside columns of prose and put in column order, for finding
    // tables in one column without the text beside it: top to bottom, the lines running across a
    // gutter each stand alone, and between them the lines of each column follow one another, left
    // column first. Without a gutter the lines come back as they are.
    PdfLexoraTextLineList OrderByFlows(const PdfLexoraTextLineList& lines) const;

private:
    // A gap split at a cut, in median line heights: below the cut finder's own minimum, so that
    // every line that crosses a found gutter is split there.
    static constexpr double MinGapFactor = 0.9;

    // The first and last index, in the new line list, of the lines made from one old line.
    struct LineIndexRange
    {
        std::size_t Start = 0;
        std::size_t End = 0;
    };

    static PdfLexoraTextLineList SplitLine(const PdfLexoraTextLinePtr& line, const std::vector<double>& cuts,
                                           double medianLineHeight);
    // The framed table whose range starts at the line, if any.
    static PdfLexoraTablePtr FramedTableAt(const PdfLexoraTableList& tables, std::size_t index);
    // Appends the lines first..last of a framed table to `out`: first the lines and pieces that
    // hold its cells' words (the table's new range), then the pieces beside it; returns how many
    // lines the first part has.
    static std::size_t SplitBesideFramedTable(const PdfLexoraTable& table, const PdfLexoraTextLineList& lines,
                                              std::size_t first, std::size_t last, const std::vector<double>& cuts,
                                              double medianLineHeight, PdfLexoraTextLineList& out);
    static PdfLexoraTablePtr MapTable(const PdfLexoraTablePtr& table, const std::vector<LineIndexRange>& ranges);

    std::shared_ptr<const PdfLexoraTextFlowAnalyzer> m_flowAnalyzer;
    std::shared_ptr<const PdfLexoraProseColumnGutterFinder> m_gutterFinder;
};

} // namespace qzo
