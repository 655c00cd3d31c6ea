#pragma once

namespace qzo {

// What the settings panel asks of the window that holds it, beside the change reports of
// ISettingsUpdatedCallback: the web view host's switches, the debug console, and handing the
// keyboard back after a dialog or picker window closed over the panel.
class ISettingsPanelOwner
{
public:
    virtual ~ISettingsPanelOwner() = default;

    // The page stays hidden until the reading settings are applied (the window's own setting).
    virtual void SetReadabilityLoadMaskEnabled(bool enabled) = 0;
    // Developer tools and the page's default context menu.
    virtual void SetInspectEnabled(bool enabled) = 0;
    // Shows or hides the debug console after its setting changed.
    virtual void UpdateDebugOverlayState() = 0;
    // After a picker window closed: the window takes the keyboard back and gives it to the panel.
    virtual void RestoreSettingsFocusAfterPopup() = 0;
    // After a system dialog closed: the window takes the keyboard and the pointer back.
    virtual void RestoreApplicationInteractionAfterPopup() = 0;
};

} // namespace qzo
