/*
 * Wraps the scripts of each patch that matches a page address in a JavaScript function of its own
 * and sends all the wrappers to the page as one script. The patches are collected first, both as
 * text and as entries in the result, and only then does the coroutine wait for the page. Without a
 * match the page is not called at all.
 */
#include "webview/patches/AccessibilityPatchManager.h"

#include "core/json/AotJsonUtilities.h"

namespace qzo {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The quotes around the value come from the serializer, which also escapes it, so a quote inside a
// name does not end the literal early. A missing text becomes an empty one.
QString Literal(const std::optional<QString>& text)
{
    return AotJsonUtilities::Serialize(text.value_or(QString()));
}

} // namespace

AccessibilityPatchManager::AccessibilityPatchManager(QList<AccessibilityPatchDefinition> definitions)
    : m_definitions(std::move(definitions))
{
}

QString AccessibilityPatchManager::BuildPatchScript(const AccessibilityPatchDefinition& definition,
                                                    const QString& address)
{
    const AccessibilityPatchManifest& manifest = definition.Manifest();
    // The patch registers itself ahead of the try block, so one that throws is still listed in the
    // page. An inner try guards the warning too.
    const QStringList lines{
        QStringLiteral("(function() {"),
        QStringLiteral("    var patchInfo = {"),
        QStringLiteral("        id: ") + Literal(manifest.Id) + QLatin1Char(','),
        QStringLiteral("        name: ") + Literal(manifest.Name) + QLatin1Char(','),
        QStringLiteral("        version: ") + Literal(manifest.Version) + QLatin1Char(','),
        QStringLiteral("        url: ") + Literal(address),
        QStringLiteral("    };"),
        QStringLiteral("    window.QzoAccessibilityPatches = window.QzoAccessibilityPatches || {};"),
        QStringLiteral("    window.QzoAccessibilityPatches[patchInfo.id] = patchInfo;"),
        QStringLiteral("    try {"),
        definition.Scripts().join(kCrLf),
        QStringLiteral("    } catch (error) {"),
        QStringLiteral("        try {"),
        QStringLiteral("            console.warn('Qzo accessibility patch failed', patchInfo.id, error);"),
        QStringLiteral("        } catch (ignoredError) {"),
        QStringLiteral("        }"),
        QStringLiteral("    }"),
        QStringLiteral("})();"),
    };
    return lines.join(QLatin1Char('\n'));
}

QCoro::Task<AccessibilityPatchApplyResult> AccessibilityPatchManager::ApplyMatchingPatchesAsync(
    IWebView2Handler& handler, QString address)
{
    AccessibilityPatchApplyResult result;
    result.Url = address.isNull() ? QString() : address;
    if (m_definitions.isEmpty() || address.trimmed().isEmpty())
        co_return result;

    QString combined;
    for (const AccessibilityPatchDefinition& definition : m_definitions) {
        if (!definition.IsMatch(address))
            continue;
        combined += BuildPatchScript(definition, address) + kCrLf;
        const AccessibilityPatchManifest& manifest = definition.Manifest();
        // Entered before the script runs, so the list still names the patches when the call fails;
        // only Succeeded tells the difference.
        result.AppliedPatches.append(AccessibilityPatchInfo{
            manifest.Id.value_or(QString()), manifest.Name.value_or(QString()), manifest.Version.value_or(QString())});
    }
    if (result.AppliedPatches.isEmpty())
        co_return result;

    try {
        co_await handler.ExecuteScriptAsync(combined);
    } catch (...) {
        // The page keeps whatever ran; the caller learns only that the call failed.
        result.Succeeded = false;
    }
    co_return result;
}

} // namespace qzo
