#pragma once

#include "pdf/kvd/KvdBlock.h"
#include "pdf/kvd/KvdListItem.h"

namespace qzo {

class KvdListBlock final : public KvdBlock
{
public:
    KvdListBlock(KvdListKind kind, QList<KvdListItem> items,
                 KvdListNumberStyle numberStyle = KvdListNumberStyle::Decimal)
        : Kind(kind), Items(std::move(items)), NumberStyle(numberStyle)
    {
    }

    KvdBlockKind BlockKind() const override { return KvdBlockKind::List; }

    KvdListKind Kind = KvdListKind::Unordered;
    QList<KvdListItem> Items;
    // How an ordered list's markers count; its first number is its first item's Value.
    KvdListNumberStyle NumberStyle = KvdListNumberStyle::Decimal;
};

} // namespace qzo
