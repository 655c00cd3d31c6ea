#pragma once

#include "pdf/kvd/KvdHeadingBlock.h"
#include "pdf/kvd/KvdPage.h"

#include <QList>

#include <cstddef>
#include <vector>

namespace qzo {

// Keeps the heading levels of a whole document in the order of the headings' sizes. The text
// block mapper gives each heading level 2 or 3 from its height against the text around it, so
// headings of three clearly different sizes (a browser's h1, h2 and h3) share a level. Headings
// are grouped into size tiers, largest first; a tier keeps its own level unless a larger tier
// already uses it, in which case it moves one level below the larger tier.
// A document's title is often set only a little larger than the section headings (a custom size
// against a browser's h2): the document's first heading, set directly above another heading of
// its tier and larger than every other heading, is a tier of its own.
// Under the document's title (h1) no heading skips a level: each is at most one level below the
// heading before it.
class PdfLexoraHeadingLevelBalancer
{
public:
    // Heights within this ratio of a tier's largest heading belong to that tier.
    static constexpr double SameSizeRatio = 1.15;
    // A title must be at least this much larger than every other heading.
    static constexpr double TitleSizeRatio = 1.02;

    // What the balancing needs of a document's pages, taken page by page so that the pages need
    // not be kept: each heading's level and height and whether the first heading is a title.
    class Tally
    {
    public:
        void AddPage(const KvdPage& page);
        // The balanced level of every heading block added, placed or not, in document order.
        std::vector<int> BalancedLevels() const;

    private:
        struct Heading
        {
            int Level = 1;
            double SourceHeight = 0;
            bool IsPlaced = false;
        };
        std::vector<Heading> m_headings;
        // The first placed heading, and whether the block after it is a placed heading of its tier.
        std::ptrdiff_t m_first = -1;
        bool m_afterFirstSeen = false;
        bool m_afterFirstFits = false;
    };

    void Balance(QList<KvdPage>& pages) const;
};

} // namespace qzo
