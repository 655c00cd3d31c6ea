#include "pdf/tables/ruled/PdfLexoraRuledTableDetector.h"

#include "pdf/tables/grid/PdfLexoraHybridTableGridRefiner.h"
#include "pdf/tables/grid/PdfLexoraTableGridBuilder.h"
#include "pdf/tables/grid/PdfLexoraTableRulingExtractor.h"
#include "pdf/tables/ruled/PdfLexoraRuledTableAssembler.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace qzo {

namespace {

template <typename T>
std::shared_ptr<const T> Required(std::shared_ptr<const T> instance, const char* name)
{
    if (!instance)
        throw std::invalid_argument(name);
    return instance;
}

} // namespace

PdfLexoraRuledTableDetector::PdfLexoraRuledTableDetector()
    : PdfLexoraRuledTableDetector(std::make_shared<PdfLexoraTableRulingExtractor>(),
                                  std::make_shared<PdfLexoraTableGridBuilder>(),
                                  std::make_shared<PdfLexoraHybridTableGridRefiner>(),
                                  std::make_shared<PdfLexoraRuledTableAssembler>())
{
}

PdfLexoraRuledTableDetector::PdfLexoraRuledTableDetector(
    std::shared_ptr<const PdfLexoraTableRulingExtractor> rulingExtractorInstance,
    std::shared_ptr<const PdfLexoraTableGridBuilder> gridBuilderInstance,
    std::shared_ptr<const PdfLexoraHybridTableGridRefiner> gridRefinerInstance,
    std::shared_ptr<const PdfLexoraRuledTableAssembler> tableAssemblerInstance)
    : m_rulingExtractor(Required(std::move(rulingExtractorInstance), "rulingExtractorInstance"))
    , m_gridBuilder(Required(std::move(gridBuilderInstance), "gridBuilderInstance"))
    , m_gridRefiner(Required(std::move(gridRefinerInstance), "gridRefinerInstance"))
    , m_tableAssembler(Required(std::move(tableAssemblerInstance), "tableAssemblerInstance"))
{
}

std::vector<PdfLexoraTableRuling> PdfLexoraRuledTableDetector::ReadRulings(const IPdfParserPage& page) const
{
    return m_rulingExtractor->ExtractRulings(page);
}

PdfLexoraTableList PdfLexoraRuledTableDetector::DetectTables(const IPdfParserPage& page,
                                                             const PdfLexoraTextLineList& lines) const
{
    return DetectTables(ReadRulings(page), lines);
}

PdfLexoraTableList PdfLexoraRuledTableDetector::DetectTables(const std::vector<PdfLexoraTableRuling>& rulings,
                                                             const PdfLexoraTextLineList& lines) const
{
    PdfLexoraTableList tables;
    // The edges of shaded bands part rows of text tables; the grids are made of drawn lines.
    std::vector<PdfLexoraTableRuling> drawn;
    std::copy_if(rulings.begin(), rulings.end(), std::back_inserter(drawn),
                 [](const PdfLexoraTableRuling& ruling) { return !ruling.IsBandEdge; });
    if (drawn.empty())
        return tables;
    for (const PdfLexoraTableGrid& grid : m_gridBuilder->BuildGrids(drawn)) {
        if (PdfLexoraTablePtr table = m_tableAssembler->TryCreateTable(m_gridRefiner->Refine(grid, lines), lines))
            tables.push_back(std::move(table));
    }
    std::stable_sort(tables.begin(), tables.end(), [](const PdfLexoraTablePtr& a, const PdfLexoraTablePtr& b) {
        return a->StartLineIndex() < b->StartLineIndex();
    });
    return tables;
}

} // namespace qzo
