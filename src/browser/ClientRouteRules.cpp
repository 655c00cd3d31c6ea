/*
 * Classifies the reasons given for route changes and decides whether a reported address may stand
 * for the page it came from. The functions keep no state and work on their arguments alone. The
 * document check applies the address check twice, so route to document and document to shown page
 * must both match.
 */
#include "browser/ClientRouteRules.h"

#include <QUrl>

namespace qzo {

bool ClientRouteRules::IsInitialBridgeRouteReport(const QString& reason)
{
    return reason.trimmed().compare(QLatin1String("bridge-installed"), Qt::CaseInsensitive) == 0;
}

bool ClientRouteRules::ShouldReplaceClientRouteHistoryEntry(const QString& reason)
{
    // A reason outside these three, an empty one included, counts as adding an entry.
    const QString trimmed = reason.trimmed();
    for (const char* replacing : {"replaceState", "popstate", "bridge-installed"}) {
        if (trimmed.compare(QLatin1String(replacing), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool ClientRouteRules::IsAcceptableRouteAddress(const QString& route, const QString& pageAddress)
{
    const QUrl target(route.trimmed(), QUrl::StrictMode);
    const QUrl page(pageAddress.trimmed(), QUrl::StrictMode);
    if (!target.isValid() || target.isRelative() || !page.isValid() || page.isRelative())
        return false;
    const QString scheme = target.scheme().toLower();
    if (scheme != page.scheme().toLower())
        return false;
    if (scheme == QLatin1String("file")) {
        // Only the fragment or query of the local file that is already shown may change.
        return !page.toLocalFile().isEmpty() && target.toLocalFile() == page.toLocalFile()
            && target.host().isEmpty() && page.host().isEmpty();
    }
    // Other schemes, such as "about" or "data", are refused even when both addresses share them.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    // Path, query and fragment may differ, but host and port may not. A missing port takes the
    // scheme's default, so an https address without a port matches one with 443.
    return !target.host().isEmpty()
        && target.host().compare(page.host(), Qt::CaseInsensitive) == 0
        && target.port(scheme == QLatin1String("https") ? 443 : 80) == page.port(scheme == QLatin1String("https") ? 443 : 80);
}

bool ClientRouteRules::IsAcceptableRouteFromDocument(const QString& route, const QString& documentAddress,
                                                     const QString& shownAddress)
{
    return IsAcceptableRouteAddress(route, documentAddress) && IsAcceptableRouteAddress(documentAddress, shownAddress);
}

} // namespace qzo
