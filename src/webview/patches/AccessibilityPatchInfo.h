#pragma once

#include <QString>

namespace qzo {

// Id, name and version of one site patch that ran in a page.
struct AccessibilityPatchInfo
{
    QString Id;
    QString Name;
    QString Version;

    bool operator==(const AccessibilityPatchInfo&) const = default;
};

} // namespace qzo
