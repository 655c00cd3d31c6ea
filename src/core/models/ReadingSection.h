#pragma once

#include <QString>

#include <optional>

namespace qzo {

// One section of a page in the reading overview.
struct ReadingSection
{
    std::optional<QString> Id = QString();
    std::optional<QString> Title = QString();
    std::optional<QString> Preview = QString();
    int WordCount = 0;
    int Depth = 0;
    int Index = 0;
    bool HasMore = false;
};

} // namespace qzo
