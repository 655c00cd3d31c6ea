#pragma once

namespace qzo {

// Receives the presses of the side menu's buttons; the browser window implements it.
class INavigationBarListener
{
public:
    virtual ~INavigationBarListener() = default;
    virtual void OnColorClick() = 0;
    virtual void OnFontClick() = 0;
    virtual void OnTextClick() = 0;
    virtual void OnReadModeClick() = 0;
    virtual void OnMakeLexoraClick() = 0;
    virtual void OnZoomInClick() = 0;
    virtual void OnZoomOutClick() = 0;
    virtual void OnHelpClick() = 0;
    virtual void OnSettingsClick() = 0;
};

}  // namespace qzo
