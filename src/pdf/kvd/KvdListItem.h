#pragma once

#include "pdf/kvd/KvdInlineRun.h"

#include <optional>

namespace qzo {

// One list item; it may span several source lines.
struct KvdListItem
{
    KvdListItem() = default;
    explicit KvdListItem(KvdInlineRunList runs, std::optional<int> value = std::nullopt)
        : Runs(std::move(runs)), Value(value)
    {
    }

    KvdInlineRunList Runs;
    // The number the page gives the item in an ordered list (1 for a, i or 1); none when it gives
    // none that could be read.
    std::optional<int> Value;
};

} // namespace qzo
