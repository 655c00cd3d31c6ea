/*
 * Compiles a manifest's address patterns once, ignoring letter case, and then tests page addresses
 * against them; a match anywhere in the address is enough, and the first pattern that fits ends
 * the search.
 */
#include "webview/patches/AccessibilityPatchDefinition.h"

namespace qzo {

AccessibilityPatchDefinition::AccessibilityPatchDefinition(AccessibilityPatchManifest manifest, QStringList scripts)
    : m_manifest(std::move(manifest))
    , m_scripts(std::move(scripts))
{
    // Compiled once: the catalogue never changes after it was read.
    for (const QString& pattern : m_manifest.UrlPatterns.value_or(QStringList())) {
        // An empty expression would match every address, so blank patterns must not reach the
        // list.
        if (pattern.trimmed().isEmpty())
            continue;
        QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
        if (expression.isValid())
            m_patterns.append(expression);
    }
}

bool AccessibilityPatchDefinition::IsMatch(const QString& address) const
{
    if (!m_manifest.Enabled || address.trimmed().isEmpty())
        return false;
    for (const QRegularExpression& expression : m_patterns) {
        if (expression.match(address).hasMatch())
            return true;
    }
    return false;
}

} // namespace qzo
