#pragma once

#include "webview/manipulators/ScriptManipulator.h"

namespace qzo {

// Gives the page's text a font family; no family (or an empty name) restores the page's own fonts.
class FontFamilyManipulator : public ScriptManipulator
{
public:
    FontFamilyManipulator(IWebView2Handler& handler, std::optional<QString> family)
        : ScriptManipulator(handler), m_family(std::move(family))
    {
    }

    std::optional<QString> GetScript() const override;

private:
    std::optional<QString> m_family;
};

} // namespace qzo
