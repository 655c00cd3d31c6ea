#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qzo {

// The manifest of a site patch: which pages it applies to and which scripts it runs.
struct AccessibilityPatchManifest
{
    std::optional<QString> Id;
    std::optional<QString> Name;
    std::optional<QString> Description;
    std::optional<QString> Version;
    bool Enabled = true;
    std::optional<QStringList> UrlPatterns;
    std::optional<QStringList> ScriptFiles;
};

} // namespace qzo
