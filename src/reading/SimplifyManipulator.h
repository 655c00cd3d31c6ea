#pragma once

#include "webview/manipulators/ScriptManipulator.h"

namespace qzo {

class SimplifyOverlayControl;

// Marks an open Clean view on the page side: applying it makes sure the page engine is installed
// and runs nothing more.
class SimplifyManipulator final : public ScriptManipulator
{
public:
    SimplifyManipulator(IWebView2Handler& handler, SimplifyOverlayControl& overlay)
        : ScriptManipulator(handler)
        , m_overlay(overlay)
    {
    }

    std::optional<QString> GetScript() const override { return QString(); }
    SimplifyOverlayControl& Overlay() const { return m_overlay; }
    void Dispose() {}

private:
    SimplifyOverlayControl& m_overlay;
};

} // namespace qzo
