#pragma once

#include <QString>

namespace qzo {

// The program's own images, addressed like files: the application icon ":/Qzo.ico"
// and the logo ":/Resources/Logo.png".
class AppAssets
{
public:
    static inline const QString IconPath = QStringLiteral(":/Qzo.ico");
    static inline const QString LogoPath = QStringLiteral(":/Resources/Logo.png");

    // Makes the assets reachable by their addresses; call before the first use.
    static void EnsureRegistered();
};

} // namespace qzo
