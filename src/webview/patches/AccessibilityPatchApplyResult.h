#pragma once

#include "webview/patches/AccessibilityPatchInfo.h"

#include <QList>
#include <QMetaType>
#include <QString>

namespace qzo {

// What applying the site patches to one page did: the address they were applied for, the patches
// that ran (in catalogue order) and whether the script call itself succeeded.
struct AccessibilityPatchApplyResult
{
    QString Url;
    QList<AccessibilityPatchInfo> AppliedPatches;
    bool Succeeded = true;

    // No address, no patches, succeeded: what the window shows when the page changes.
    static const AccessibilityPatchApplyResult& Empty()
    {
        static const AccessibilityPatchApplyResult empty;
        return empty;
    }
};

} // namespace qzo

Q_DECLARE_METATYPE(qzo::AccessibilityPatchApplyResult)
