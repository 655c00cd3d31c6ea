#pragma once

#include "pdf/kvd/KvdBlockLayout.h"
#include "pdf/kvd/KvdEnums.h"

#include <QList>

#include <memory>

namespace qzo {

// Base of the five block types of a page. The writers dispatch on the concrete type.
class KvdBlock
{
public:
    virtual ~KvdBlock() = default;

    virtual KvdBlockKind BlockKind() const = 0;

    // Absent when the source had no position; set by the page mapper after construction.
    std::shared_ptr<KvdBlockLayout> Layout;

protected:
    KvdBlock() = default;
    KvdBlock(const KvdBlock&) = default;
    KvdBlock& operator=(const KvdBlock&) = default;
};

using KvdBlockList = QList<std::shared_ptr<KvdBlock>>;

} // namespace qzo
