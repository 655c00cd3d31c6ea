#pragma once

#include <QStringList>

namespace qzo {

struct Color;

// The application-wide accent colour: written under the seven colour keys and the seven brush
// keys of the application's resources, so that every control that looks the accent up by key
// (the settings cards outside a window, the reading tabs, text selection) follows it.
// UI thread only.
class GlobalAccentResources
{
public:
    // Does nothing without an application object. A brush already stored under a key is
    // recoloured in place (its users follow at once); a missing one is added.
    static void ApplyGlobalAccent(const Color& color);

    // The resource keys the accent colour is written under.
    static const QStringList& AccentColorKeys();
    static const QStringList& AccentBrushKeys();
};

} // namespace qzo
