#pragma once

#include "core/SettingsEnums.h"

#include <QString>

namespace qzo {

// Home and search addresses of the search engines the address bar can use. Every address is
// https; a value outside the enumeration counts as DuckDuckGo.
class SearchEngineUtilities
{
public:
    static QString GetHomeUrl(SearchEngines engine);
    // The engine's search prefix followed by the escaped text (a null text counts as empty).
    static QString BuildSearchUrl(SearchEngines engine, const QString& text);
    // UTF-8 percent-encoding that keeps only the unreserved characters of RFC 3986 (letters,
    // digits, "-", ".", "_", "~") and writes upper-case hex; a blank becomes %20, never "+".
    static QString EscapeDataString(const QString& text);
};

} // namespace qzo
