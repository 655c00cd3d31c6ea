#include "pdf/blocks/PdfLexoraHeadingLevelBalancer.h"

#include "pdf/kvd/KvdHeadingBlock.h"
#include "pdf/model/PdfLexoraNumerics.h"

#include <algorithm>
#include <memory>
#include <numeric>

namespace qzo {

namespace {

constexpr int DeepestLevel = 6;

bool IsPlaced(const KvdHeadingBlock& heading)
{
    return PdfLexoraNumerics::IsFinite(heading.SourceHeight) && heading.SourceHeight > 0;
}

// The heading a block is, or null.
KvdHeadingBlock* AsHeading(const std::shared_ptr<KvdBlock>& block)
{
    if (!block || block->BlockKind() != KvdBlockKind::Heading)
        return nullptr;
    return static_cast<KvdHeadingBlock*>(block.get());
}

} // namespace

void PdfLexoraHeadingLevelBalancer::Tally::AddPage(const KvdPage& page)
{
    for (const std::shared_ptr<KvdBlock>& block : page.Blocks) {
        const KvdHeadingBlock* heading = AsHeading(block);
        // The block after the first placed heading, across a page break too.
        if (m_first >= 0 && !m_afterFirstSeen && block) {
            m_afterFirstSeen = true;
            m_afterFirstFits = heading != nullptr && IsPlaced(*heading)
                && heading->SourceHeight * SameSizeRatio >= m_headings[std::size_t(m_first)].SourceHeight;
        }
        if (heading == nullptr)
            continue;
        const bool placed = IsPlaced(*heading);
        if (placed && m_first < 0)
            m_first = std::ptrdiff_t(m_headings.size());
        m_headings.push_back({heading->Level, heading->SourceHeight, placed});
    }
}

std::vector<int> PdfLexoraHeadingLevelBalancer::Tally::BalancedLevels() const
{
    std::vector<int> levels;
    levels.reserve(m_headings.size());
    std::vector<std::size_t> placed;
    double largestOther = 0;
    for (std::size_t i = 0; i < m_headings.size(); ++i) {
        levels.push_back(m_headings[i].Level);
        if (!m_headings[i].IsPlaced)
            continue;
        placed.push_back(i);
        if (std::ptrdiff_t(i) != m_first)
            largestOther = std::max(largestOther, m_headings[i].SourceHeight);
    }
    const bool hasTitle = m_first >= 0 && m_afterFirstFits
        && m_headings[std::size_t(m_first)].SourceHeight >= TitleSizeRatio * largestOther;
    const auto height = [this](std::size_t i) { return m_headings[i].SourceHeight; };
    std::stable_sort(placed.begin(), placed.end(), [&](std::size_t a, std::size_t b) {
        return PdfLexoraNumerics::IsLess(height(b), height(a));
    });

    // Walk the tiers from the largest size down; deepestAbove is the deepest level any larger
    // tier ended with.
    int deepestAbove = 0;
    for (std::size_t start = 0; start < placed.size();) {
        const double tierHeight = height(placed[start]);
        std::size_t end = start;
        int shallowest = DeepestLevel;
        while (end < placed.size() && height(placed[end]) * SameSizeRatio >= tierHeight) {
            shallowest = std::min(shallowest, levels[placed[end]]);
            ++end;
            if (hasTitle && std::ptrdiff_t(placed[start]) == m_first)
                break;
        }
        const int floor = std::min(DeepestLevel, std::max(shallowest, deepestAbove + 1));
        for (std::size_t i = start; i < end; ++i) {
            int& level = levels[placed[i]];
            level = std::max(level, floor);
            deepestAbove = std::max(deepestAbove, level);
        }
        start = end;
    }
    // The document's title is its h1: no heading goes more than one level below the heading
    // before it (the first one at most to level 2), so a document whose headings are all small
    // does not start at h3 and a run of small headings before the first large one does not skip;
    // a heading of the same level as the one before it stays beside it.
    int previous = 1;
    int previousBalanced = 0;
    for (int& level : levels) {
        const int balanced = level;
        level = balanced == previousBalanced ? previous : std::min(balanced, previous + 1);
        previous = level;
        previousBalanced = balanced;
    }
    return levels;
}

void PdfLexoraHeadingLevelBalancer::Balance(QList<KvdPage>& pages) const
{
    Tally tally;
    for (const KvdPage& page : pages)
        tally.AddPage(page);
    const std::vector<int> levels = tally.BalancedLevels();
    std::size_t next = 0;
    for (KvdPage& page : pages) {
        for (const std::shared_ptr<KvdBlock>& block : page.Blocks) {
            if (KvdHeadingBlock* heading = AsHeading(block))
                heading->Level = levels[next++];
        }
    }
}

} // namespace qzo
