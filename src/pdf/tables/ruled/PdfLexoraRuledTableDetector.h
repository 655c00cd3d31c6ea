#pragma once

#include "pdf/layout/PdfLexoraTextFlowAnalyzer.h"
#include "pdf/model/PdfLexoraTable.h"
#include "pdf/model/PdfLexoraTableRuling.h"
#include "pdf/model/PdfLexoraTextLine.h"
#include "pdf/parser/IPdfParserPage.h"
#include "pdf/tables/grid/PdfLexoraShadedBandGridBuilder.h"

#include <memory>
#include <vector>

namespace qzo {

class PdfLexoraTableRulingExtractor;
class PdfLexoraTableGridBuilder;
class PdfLexoraRulesAcrossGridBuilder;
class PdfLexoraHybridTableGridRefiner;
class PdfLexoraRuledTableAssembler;

// Finds the tables of one page that are drawn with ruling lines: the page's rulings become
// grids (lattices, stacks of rules across without rules down, and stacks of shaded row
// bands), each grid gains the
// boundaries its text shows, and each refined grid is assembled into a table over the page's
// lines. Holds only its collaborators.
class PdfLexoraRuledTableDetector
{
public:
    PdfLexoraRuledTableDetector();
    // Throws std::invalid_argument naming "rulingExtractorInstance", "gridBuilderInstance",
    // "gridRefinerInstance" or "tableAssemblerInstance" for a missing collaborator, in that order.
    PdfLexoraRuledTableDetector(std::shared_ptr<const PdfLexoraTableRulingExtractor> rulingExtractorInstance,
                                std::shared_ptr<const PdfLexoraTableGridBuilder> gridBuilderInstance,
                                std::shared_ptr<const PdfLexoraHybridTableGridRefiner> gridRefinerInstance,
                                std::shared_ptr<const PdfLexoraRuledTableAssembler> tableAssemblerInstance);
    // The same with the builder of the grids of rules across; throws naming
    // "rulesAcrossGridBuilderInstance" after the others when it is missing.
    PdfLexoraRuledTableDetector(std::shared_ptr<const PdfLexoraTableRulingExtractor> rulingExtractorInstance,
                                std::shared_ptr<const PdfLexoraTableGridBuilder> gridBuilderInstance,
                                std::shared_ptr<const PdfLexoraHybridTableGridRefiner> gridRefinerInstance,
                                std::shared_ptr<const PdfLexoraRuledTableAssembler> tableAssemblerInstance,
                                std::shared_ptr<const PdfLexoraRulesAcrossGridBuilder> rulesAcrossGridBuilderInstance);

    // A new list of the page's ruled tables, by start line (stable); their line ranges index
    // `lines`, the page's lines in page order. Overlapping tables are all kept.
    PdfLexoraTableList DetectTables(const IPdfParserPage& page, const PdfLexoraTextLineList& lines) const;
    // The same from the page's rulings read before: needs no parser page.
    PdfLexoraTableList DetectTables(const std::vector<PdfLexoraTableRuling>& rulings,
                                    const PdfLexoraTextLineList& lines) const;
    // The rulings the page draws; raises what reading the page's paths raises.
    std::vector<PdfLexoraTableRuling> ReadRulings(const IPdfParserPage& page) const;

private:
    std::shared_ptr<const PdfLexoraTableRulingExtractor> m_rulingExtractor;
    std::shared_ptr<const PdfLexoraTableGridBuilder> m_gridBuilder;
    std::shared_ptr<const PdfLexoraHybridTableGridRefiner> m_gridRefiner;
    std::shared_ptr<const PdfLexoraRuledTableAssembler> m_tableAssembler;
    std::shared_ptr<const PdfLexoraRulesAcrossGridBuilder> m_rulesAcrossGridBuilder;
    PdfLexoraShadedBandGridBuilder m_shadedBandGridBuilder;
    PdfLexoraTextFlowAnalyzer m_textFlowAnalyzer;
};

} // namespace qzo
