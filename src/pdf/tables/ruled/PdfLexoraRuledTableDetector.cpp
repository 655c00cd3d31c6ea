#include "pdf/tables/ruled/PdfLexoraRuledTableDetector.h"

#include "pdf/tables/grid/PdfLexoraHybridTableGridRefiner.h"
#include "pdf/tables/grid/PdfLexoraRulesAcrossGridBuilder.h"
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
    : PdfLexoraRuledTableDetector(std::move(rulingExtractorInstance), std::move(gridBuilderInstance),
                                  std::move(gridRefinerInstance), std::move(tableAssemblerInstance),
                                  std::make_shared<PdfLexoraRulesAcrossGridBuilder>())
{
}

PdfLexoraRuledTableDetector::PdfLexoraRuledTableDetector(
    std::shared_ptr<const PdfLexoraTableRulingExtractor> rulingExtractorInstance,
    std::shared_ptr<const PdfLexoraTableGridBuilder> gridBuilderInstance,
    std::shared_ptr<const PdfLexoraHybridTableGridRefiner> gridRefinerInstance,
    std::shared_ptr<const PdfLexoraRuledTableAssembler> tableAssemblerInstance,
    std::shared_ptr<const PdfLexoraRulesAcrossGridBuilder> rulesAcrossGridBuilderInstance)
    : m_rulingExtractor(Required(std::move(rulingExtractorInstance), "rulingExtractorInstance"))
    , m_gridBuilder(Required(std::move(gridBuilderInstance), "gridBuilderInstance"))
    , m_gridRefiner(Required(std::move(gridRefinerInstance), "gridRefinerInstance"))
    , m_tableAssembler(Required(std::move(tableAssemblerInstance), "tableAssemblerInstance"))
    , m_rulesAcrossGridBuilder(Required(std::move(rulesAcrossGridBuilderInstance), "rulesAcrossGridBuilderInstance"))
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
    // Lattices and rules across are made of drawn lines; the edges of shaded bands make grids of
    // their own.
    std::vector<PdfLexoraTableRuling> drawn;
    std::copy_if(rulings.begin(), rulings.end(), std::back_inserter(drawn),
                 [](const PdfLexoraTableRuling& ruling) { return !ruling.IsBandEdge; });
    const std::vector<PdfLexoraTableGrid> lattices =
        drawn.empty() ? std::vector<PdfLexoraTableGrid>{} : m_gridBuilder->BuildGrids(drawn);
    // Two flows of prose in a frame, parted by a rule down and by no rule across, are no table; nor
    // are they between a rule over them and one under them alone.
    const auto keep = [&](const PdfLexoraTableGrid& grid, PdfLexoraTablePtr table) {
        if (table && !(grid.RowCount() <= 1 && m_textFlowAnalyzer.LooksLikeIndependentFlows(lines, *table)))
            tables.push_back(std::move(table));
    };
    for (const PdfLexoraTableGrid& grid : lattices)
        keep(grid, m_tableAssembler->TryCreateTable(m_gridRefiner->Refine(grid, lines), lines));
    // The grids of rules across come with the columns of their words already.
    std::vector<PdfLexoraTableGrid> drawnGrids = lattices;
    for (const PdfLexoraTableGrid& grid : m_rulesAcrossGridBuilder->BuildGrids(drawn, lines, lattices)) {
        drawnGrids.push_back(grid);
        keep(grid, m_tableAssembler->TryCreateTable(grid, lines));
    }
    // A stack of bands shaded in alternate rows bounds a table as rules across do: each band is
    // a row, and so is each stretch between two bands. Bands inside a drawn table only shade it.
    for (const PdfLexoraTableGrid& grid : m_shadedBandGridBuilder.BuildGrids(rulings, lines)) {
        const bool drawnOver = std::any_of(drawnGrids.begin(), drawnGrids.end(), [&](const PdfLexoraTableGrid& other) {
            return std::min(grid.Top(), other.Top()) > std::max(grid.Bottom(), other.Bottom())
                   && std::min(grid.Right(), other.Right()) > std::max(grid.Left(), other.Left());
        });
        if (drawnOver)
            continue;
        PdfLexoraTablePtr table = m_tableAssembler->TryCreateTable(grid, lines);
        if (table)
            tables.push_back(std::move(table));
    }
    std::stable_sort(tables.begin(), tables.end(), [](const PdfLexoraTablePtr& a, const PdfLexoraTablePtr& b) {
        return a->StartLineIndex() < b->StartLineIndex();
    });
    return tables;
}

} // namespace qzo
