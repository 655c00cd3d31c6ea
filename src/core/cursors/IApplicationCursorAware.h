#pragma once

namespace qzo {

// A control that can hide the system cursor over itself while the application draws its own.
class IApplicationCursorAware
{
public:
    virtual ~IApplicationCursorAware() = default;

    // on: the control and the parts inside it that set their own cursor show the hidden cursor;
    // off: those overrides are cleared or replaced by the control's normal cursors.
    virtual void ApplyApplicationCursor(bool on) = 0;
};

} // namespace qzo
