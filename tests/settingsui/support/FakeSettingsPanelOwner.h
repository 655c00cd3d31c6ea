#pragma once

#include "core/listeners/ISettingsPanelOwner.h"

#include <QWidget>

namespace qzo {

// A main window that counts how often it was asked to take the keyboard back after a popup.
class FakeSettingsPanelOwner : public QWidget, public ISettingsPanelOwner
{
public:
    void SetReadabilityLoadMaskEnabled(bool) override {}
    void SetInspectEnabled(bool) override {}
    void UpdateDebugOverlayState() override {}
    void RestoreSettingsFocusAfterPopup() override { ++Restored; }
    void RestoreApplicationInteractionAfterPopup() override { ++InteractionRestored; }

    int Restored = 0;
    int InteractionRestored = 0;
};

} // namespace qzo
