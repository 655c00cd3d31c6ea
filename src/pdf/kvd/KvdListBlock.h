#pragma once

#include "pdf/kvd/KvdBlock.h"
#include "pdf/kvd/KvdListItem.h"

namespace qzo {

class KvdListBlock final : public KvdBlock
{
public:
    KvdListBlock(KvdListKind kind, QList<KvdListItem> items) : Kind(kind), Items(std::move(items)) {}

    KvdBlockKind BlockKind() const override { return KvdBlockKind::List; }

    KvdListKind Kind = KvdListKind::Unordered;
    QList<KvdListItem> Items;
};

} // namespace qzo
