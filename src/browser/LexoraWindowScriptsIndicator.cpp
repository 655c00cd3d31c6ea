// The scripts indicator in the address-bar row: it shows how many site patches repaired the page.

#include "browser/LexoraWindow.h"

#include "core/languages/LanguageUtilities.h"

#include <QThread>
#include <QToolButton>

namespace qzo {

void LexoraWindow::OnAccessibilityPatchesApplied(const AccessibilityPatchApplyResult& result)
{
    UpdateScriptsIndicator(result);
}

bool LexoraWindow::IsScriptsIndicatorResultCurrent(const AccessibilityPatchApplyResult& result) const
{
    // A late result for a page the window has since left must not light the indicator.
    const QString address = result.Url.trimmed();
    if (address.isEmpty())
        return false;
    return address.compare(m_currentPageAddress.trimmed(), Qt::CaseInsensitive) == 0
        || address.compare(m_webView->CurrentAddressString().trimmed(), Qt::CaseInsensitive) == 0;
}

void LexoraWindow::UpdateScriptsIndicator(const AccessibilityPatchApplyResult& result)
{
    if (QThread::currentThread() != thread()) {
        Post([this, result] { UpdateScriptsIndicator(result); }, UiPriority::Input);
        return;
    }
    const qsizetype count = result.AppliedPatches.size();
    if (count == 0 || !IsScriptsIndicatorResultCurrent(result)) {
        m_scriptsIndicator->hide();
        m_scriptsIndicator->setAccessibleName(QString());
        m_scriptsIndicator->setToolTip(QString());
        return;
    }
    const QString summary = LanguageUtilities::GetTranslation(QStringLiteral("Scripts")) + QStringLiteral(": ")
        + QString::number(count);
    QStringList toolTip{summary};
    for (const AccessibilityPatchInfo& patch : result.AppliedPatches)
        toolTip.append(patch.Name);
    m_scriptsIndicator->setAccessibleName(summary);
    m_scriptsIndicator->setToolTip(toolTip.join(QLatin1Char('\n')));
    m_scriptsIndicator->show();
}

} // namespace qzo
