#pragma once

#include "pdf/kvd/KvdInlineRun.h"

namespace qzo {

// One list item; it may span several source lines.
struct KvdListItem
{
    KvdListItem() = default;
    explicit KvdListItem(KvdInlineRunList runs) : Runs(std::move(runs)) {}

    KvdInlineRunList Runs;
};

} // namespace qzo
