#pragma once

#include "browser/SchemelessAddressPolicy.h"

#include <QString>

namespace qzo {

class AppConfig;

// What the window opens first: the configured start page, or a source from the command
// line or the pipe.
class StartupPageChooser
{
public:
    struct ConfiguredChoice
    {
        enum class Kind { StartPage, HelpPage, Address };
        Kind Page = Kind::StartPage;
        QString Address; // the resolved address for Kind::Address
        QString InsecureFallbackAddress; // see SchemelessAddressPolicy::Resolution
    };

    struct InitialSource
    {
        // Refused: a well-formed address of a kind a source may not open (script, data, ...).
        enum class Kind { Address, File, Invalid, Refused };
        Kind Source = Kind::Invalid;
        QString Text;       // the address with "kx://" removed, or the file name as given
        bool IsPdfFile = false;
        QString InsecureFallbackAddress; // for a host given without a scheme, see SchemelessAddressPolicy
    };

    // The help page, a stored address (last visited or custom) that resolves, else the start page.
    static ConfiguredChoice ChooseConfiguredStartupPage(const AppConfig& config,
                                                        const SchemelessAddressPolicy& policy = SchemelessAddressPolicy());

    // A well-formed absolute address that a source may open, an existing file, a host given
    // without a scheme ("localhost:8080/a", "example.org/a"), a refused address, or none of
    // these (the error page).
    static InitialSource ClassifyInitialSource(const QString& source,
                                               const SchemelessAddressPolicy& policy = SchemelessAddressPolicy());
};

} // namespace qzo
