#pragma once

namespace qzo {

// Told by the settings panel after it changed the shared settings record in place; the window
// re-reads the record and applies the change.
class ISettingsUpdatedCallback
{
public:
    virtual ~ISettingsUpdatedCallback() = default;
    virtual void UpdatedColor() = 0;
    virtual void UpdatedFont() = 0;
    virtual void UpdatedMode() = 0;
    virtual void UpdatedWeight() = 0;
    virtual void UpdatedUIScale() = 0;
    virtual void UpdatedAccent() = 0;
    virtual void UpdatedWindowTitle() = 0;
    virtual void UpdatedCursor() = 0;
    virtual void UpdatedCrashPrevention() = 0;
};

}  // namespace qzo
