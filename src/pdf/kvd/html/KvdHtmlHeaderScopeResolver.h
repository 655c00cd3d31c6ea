#pragma once

#include "pdf/kvd/KvdEnums.h"

#include <QString>

namespace qzo {

class KvdHtmlHeaderScopeResolver
{
public:
    // "col", "colgroup", "row" or "rowgroup"; the empty text for None and any unknown value.
    static QString Resolve(KvdTableHeaderScope scope);
};

} // namespace qzo
