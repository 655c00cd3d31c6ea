#pragma once

#include "webview/manipulators/ScriptManipulator.h"

namespace qzo {

// Recolours the page with a foreground and a background colour, or resets its colours. The
// immediate form has the engine process the colour work at once.
class ColorManipulator : public ScriptManipulator
{
public:
    ColorManipulator(IWebView2Handler& handler, const Color& foreground, const Color& background, bool immediate);
    // The reset form: the engine's own colours again.
    ColorManipulator(IWebView2Handler& handler, bool immediate);

    std::optional<QString> GetScript() const override;

private:
    std::optional<Color> m_foreground;
    std::optional<Color> m_background;
    bool m_reset = false;
    bool m_immediate = false;
};

} // namespace qzo
