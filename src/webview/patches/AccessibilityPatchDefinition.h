#pragma once

#include "core/models/AccessibilityPatchManifest.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace qzo {

// One usable site patch: its manifest and the texts of its script files, in manifest order.
class AccessibilityPatchDefinition
{
public:
    AccessibilityPatchDefinition(AccessibilityPatchManifest manifest, QStringList scripts);

    const AccessibilityPatchManifest& Manifest() const { return m_manifest; }
    const QStringList& Scripts() const { return m_scripts; }

    // True when the patch is enabled and one of its address patterns matches the address
    // (letter case ignored). A pattern that does not compile never matches.
    bool IsMatch(const QString& address) const;

private:
    AccessibilityPatchManifest m_manifest;
    QStringList m_scripts;
    QList<QRegularExpression> m_patterns;
};

} // namespace qzo
