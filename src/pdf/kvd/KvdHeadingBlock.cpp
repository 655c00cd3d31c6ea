/*
 * Stores a heading's text and runs as given; level 9 becomes 6.
 */
#include "pdf/kvd/KvdHeadingBlock.h"

#include <algorithm>

namespace qzo {

KvdHeadingBlock::KvdHeadingBlock(int level, QString text, KvdInlineRunList runs)
    : Level(std::clamp(level, 1, 6)), Text(std::move(text)), Runs(std::move(runs))
{
}

} // namespace qzo
