#pragma once

#include "pdf/kvd/html/KvdHtmlElementName.h"

#include <QString>

namespace qzo {

class KvdHtmlElementNameResolver
{
public:
    // Throws std::invalid_argument naming "elementNameValue" for a value outside the enumeration.
    static QString Resolve(KvdHtmlElementName elementNameValue);

    // "h2" to "h6": h1 is kept for the document title.
    static QString ResolveHeading(int level);
};

} // namespace qzo
