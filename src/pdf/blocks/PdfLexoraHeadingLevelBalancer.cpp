#include "pdf/blocks/PdfLexoraHeadingLevelBalancer.h"

#include "pdf/kvd/KvdHeadingBlock.h"
#include "pdf/model/PdfLexoraNumerics.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace qzo {

namespace {

constexpr int DeepestLevel = 6;

bool IsPlaced(const KvdHeadingBlock& heading)
{
    return PdfLexoraNumerics::IsFinite(heading.SourceHeight) && heading.SourceHeight > 0;
}

// The placed heading a block is, or null.
KvdHeadingBlock* PlacedHeading(const std::shared_ptr<KvdBlock>& block)
{
    if (!block || block->BlockKind() != KvdBlockKind::Heading)
        return nullptr;
    auto* heading = static_cast<KvdHeadingBlock*>(block.get());
    return IsPlaced(*heading) ? heading : nullptr;
}

} // namespace

const KvdHeadingBlock* PdfLexoraHeadingLevelBalancer::FindTitle(const QList<KvdPage>& pages)
{
    // The first placed heading and the block after it, across a page break too.
    const KvdHeadingBlock* first = nullptr;
    const KvdBlock* afterFirst = nullptr;
    double largestOther = 0;
    for (const KvdPage& page : pages) {
        for (const std::shared_ptr<KvdBlock>& block : page.Blocks) {
            if (first != nullptr && afterFirst == nullptr && block)
                afterFirst = block.get();
            const KvdHeadingBlock* heading = PlacedHeading(block);
            if (heading == nullptr)
                continue;
            if (first == nullptr)
                first = heading;
            else
                largestOther = std::max(largestOther, heading->SourceHeight);
        }
    }
    if (first == nullptr || afterFirst == nullptr || afterFirst->BlockKind() != KvdBlockKind::Heading)
        return nullptr;
    const auto* next = static_cast<const KvdHeadingBlock*>(afterFirst);
    if (!IsPlaced(*next) || next->SourceHeight * SameSizeRatio < first->SourceHeight)
        return nullptr;
    return first->SourceHeight >= TitleSizeRatio * largestOther ? first : nullptr;
}

void PdfLexoraHeadingLevelBalancer::Balance(QList<KvdPage>& pages) const
{
    std::vector<KvdHeadingBlock*> headings;
    for (KvdPage& page : pages) {
        for (const std::shared_ptr<KvdBlock>& block : page.Blocks) {
            if (KvdHeadingBlock* heading = PlacedHeading(block))
                headings.push_back(heading);
        }
    }
    const KvdHeadingBlock* title = FindTitle(pages);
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
            if (headings[start] == title)
                break;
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
