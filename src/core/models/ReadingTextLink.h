#pragma once

#include <QString>

#include <optional>

namespace qzo {

// A link inside a reading text; positions and lengths count UTF-16 code units.
struct ReadingTextLink
{
    int StartIndex = 0;
    int Length = 0;
    std::optional<QString> Url = QString();
};

} // namespace qzo
