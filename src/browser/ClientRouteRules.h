#pragma once

#include <QString>

namespace qzo {

// Rules for the route reports that a single-page site's bridge script sends.
class ClientRouteRules
{
public:
    // The first report of a freshly installed bridge ("bridge-installed", letter case ignored).
    static bool IsInitialBridgeRouteReport(const QString& reason);

    // "replaceState", "popstate" and "bridge-installed" replace the current history entry.
    static bool ShouldReplaceClientRouteHistoryEntry(const QString& reason);

    // A route report is outside input: it is taken only when it stays in the document's own
    // origin. Script, data and file addresses are refused, except a file route within the
    // local file the page already shows.
    static bool IsAcceptableRouteAddress(const QString& route, const QString& pageAddress);

    // A route report as the document that sent it may make it: within that document's own origin
    // (its address as the browser's own script world read it), while that document belongs to the
    // page shown. Never checked against the address of an earlier page.
    static bool IsAcceptableRouteFromDocument(const QString& route, const QString& documentAddress,
                                              const QString& shownAddress);
};

} // namespace qzo
