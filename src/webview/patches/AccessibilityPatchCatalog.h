#pragma once

#include "webview/patches/AccessibilityPatchDefinition.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qzo {

// Reads the site patches that the program carries among its own resources. A patch is a folder
// below "<root>/Scripts" holding "manifest.json" and its script files; its resource names are the
// paths with "." in place of "/", e.g. "QzoLexora.Scripts.BancoBpiParticulares.manifest.json".
// Patches are never read from disk or the network: only code shipped with the program runs.
class AccessibilityPatchCatalog
{
public:
    static constexpr const char* DefaultRoot = ":/QzoLexora";

    // The built-in patches.
    static QList<AccessibilityPatchDefinition> LoadBuiltIn();

    // Every usable patch below the resource root, in the order the resources are listed.
    static QList<AccessibilityPatchDefinition> LoadEmbeddedPatches(const QString& root = QString::fromLatin1(DefaultRoot));

    // The names of all resources below the root ("QzoLexora.Scripts.X.manifest.json" style).
    static QStringList ResourceNames(const QString& root = QString::fromLatin1(DefaultRoot));

    // Contains ".Scripts." and ends with ".manifest.json", letter case ignored.
    static bool IsManifestResource(const QString& resourceName);

    // The resource's text (UTF-8, byte-order mark honoured); empty when missing or unreadable.
    static QString ReadEmbeddedResource(const QString& resourceName,
                                        const QString& root = QString::fromLatin1(DefaultRoot));

    // The manifest, or none when the text is not a manifest object.
    static std::optional<AccessibilityPatchManifest> TryDeserializeManifest(const QString& text);

    // Id and name not blank, at least one address pattern and one script file.
    static bool IsManifestUsable(const AccessibilityPatchManifest& manifest);
};

} // namespace qzo
