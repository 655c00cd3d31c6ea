#include "pdf/blocks/PdfLexoraHeadingLevelBalancer.h"

#include "pdf/kvd/KvdHeadingBlock.h"
#include "pdf/model/PdfLexoraNumerics.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace qzo {

namespace {

constexpr int DeepestLevel = 6;

} // namespace

void PdfLexoraHeadingLevelBalancer::Balance(QList<KvdPage>& pages) const
{
    std::vector<KvdHeadingBlock*> headings;
    for (KvdPage& page : pages) {
        for (const std::shared_ptr<KvdBlock>& block : page.Blocks) {
            if (!block || block->BlockKind() != KvdBlockKind::Heading)
                continue;
            auto* heading = static_cast<KvdHeadingBlock*>(block.get());
            if (PdfLexoraNumerics::IsFinite(heading->SourceHeight) && heading->SourceHeight > 0)
                headings.push_back(heading);
        }
    }
    std::stable_sort(headings.begin(), headings.end(), [](const KvdHeadingBlock* a, const KvdHeadingBlock* b) {
        return PdfLexoraNumerics::IsLess(b->SourceHeight, a->SourceHeight);
    });

    // Walk the tiers from the largest size down; deepestAbove is the deepest level any larger
    // tier ended with.
    int deepestAbove = 0;
    for (std::size_t start = 0; start < headings.size();) {
        const double tierHeight = headings[start]->SourceHeight;
        std::size_t end = start;
        int shallowest = DeepestLevel;
        while (end < headings.size() && headings[end]->SourceHeight * SameSizeRatio >= tierHeight) {
            shallowest = std::min(shallowest, headings[end]->Level);
            ++end;
        }
        const int floor = std::min(DeepestLevel, std::max(shallowest, deepestAbove + 1));
        for (std::size_t i = start; i < end; ++i) {
            headings[i]->Level = std::max(headings[i]->Level, floor);
            deepestAbove = std::max(deepestAbove, headings[i]->Level);
        }
        start = end;
    }
}

} // namespace qzo
