#pragma once

#include "browser/SchemelessAddressPolicy.h"
#include "core/search/SearchEngineUtilities.h"

#include <QString>

#include <optional>

namespace qzo {

// Address rules of the browser window: which texts are addresses it opens, which are
// host names typed without a scheme, and which files are pages the browser wrote itself.
// Where a text typed into the address bar leads: the address to open, and whether it is a search.
struct AddressBarNavigationTarget
{
    QString Address;
    bool IsSearch = false;
    // For a host typed without a scheme and opened over https: its http form, to open once
    // when the secure connection cannot be made. Empty otherwise.
    QString InsecureFallbackAddress;
};

class LexoraAddressUtilities
{
public:
    // An existing file, a web or file address, a host name typed without a scheme (opened over
    // http or https as the policy says), else a search with the engine; none for a blank text.
    static std::optional<AddressBarNavigationTarget> ResolveAddressBarInputToNavigationTarget(
        const QString& text, SearchEngines engine, const SchemelessAddressPolicy& policy = SchemelessAddressPolicy());
    // An absolute address with the scheme http, https or file (any letter case), in its
    // absolute form (scheme and host in lower case, "/" as the path of a bare web address).
    static bool TryResolveSupportedAbsoluteUrl(const QString& text, QString& address);

    // Text typed without a scheme that still names a host: "localhost...", an IP address,
    // or a first segment with a dot or a colon. Never text with white space inside.
    static bool LooksLikeHostnameOrAddress(const QString& text);

    // The address a stored start address opens: the text itself when it is a supported
    // absolute address, else a bare host name with the scheme the policy gives it; none otherwise.
    static std::optional<SchemelessAddressPolicy::Resolution> ResolveStoredStartAddress(
        const QString& text, const SchemelessAddressPolicy& policy = SchemelessAddressPolicy());

    // A file address inside the data folder whose file name begins with "start_",
    // "manual_", "settings_" or "invalid_" (letter case ignored).
    static bool IsGeneratedApplicationPageAddress(const QString& address, const QString& dataFolder);

    // Trims white space, then double quotes at both ends when the text begins or ends with one.
    static QString TrimSourceText(const QString& text);

    // True when the text is an absolute address that is well formed as written.
    static bool IsWellFormedAbsoluteAddress(const QString& text);

    // An address a "--source" may open: http or https with a host, or a file address of an
    // existing file (the built-in pages are such files). Never script or data addresses.
    static bool IsOpenableSourceAddress(const QString& address);
};

} // namespace qzo
