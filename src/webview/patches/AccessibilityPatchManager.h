#pragma once

#include "webview/IWebView2Handler.h"
#include "webview/patches/AccessibilityPatchApplyResult.h"
#include "webview/patches/AccessibilityPatchDefinition.h"

#include <QList>
#include <QString>
#include <QCoro/QCoroTask>

namespace qzo {

// Runs the site patches whose address patterns match a page, each in its own wrapper that
// records it in window.QzoAccessibilityPatches and keeps its errors inside the page.
class AccessibilityPatchManager
{
public:
    explicit AccessibilityPatchManager(QList<AccessibilityPatchDefinition> definitions);

    const QList<AccessibilityPatchDefinition>& Definitions() const { return m_definitions; }

    // Runs every matching patch in one script call through the handler.
    QCoro::Task<AccessibilityPatchApplyResult> ApplyMatchingPatchesAsync(IWebView2Handler& handler, QString address);

    static QString BuildPatchScript(const AccessibilityPatchDefinition& definition, const QString& address);

private:
    QList<AccessibilityPatchDefinition> m_definitions;
};

} // namespace qzo
