#pragma once

#include <functional>

class QWidget;

namespace qzo {

class AppConfig;
class ISettingsUpdatedCallback;

// The settings panel the window shows over the page. The window prepares it at every opening,
// shows and hides its widget, and hands it the keyboard; the panel reports each change through
// the callback and runs the close action when the user closes it.
class ISettingsPanel
{
public:
    // The panel's sections.
    enum Section { Colors = 0, Font = 1, Mode = 2, Weight = 3, Common = 4 };

    virtual ~ISettingsPanel() = default;

    // The widget that covers the page while the panel is open.
    virtual QWidget* PanelWidget() = 0;
    // Prepares the panel on the Common overview; maximumAppScale bounds its scale setting.
    virtual void Initialize(AppConfig& settings, ISettingsUpdatedCallback& callback, std::function<void()> closeAction,
                            double maximumAppScale, QWidget* owner) = 0;
    // Rebuilds one section of the panel.
    virtual void UpdateActiveSection(int section, bool resetViewport, bool scrollToBottom) = 0;
    // The section last given to UpdateActiveSection.
    virtual int ActiveSection() const = 0;
    // One page back; false on the Common overview.
    virtual bool TryNavigateBack() = 0;
    virtual void FocusInitialElement() = 0;
    virtual void FocusPreservingContentViewport() = 0;
    virtual void RefreshAppearance() = 0;
    virtual void ApplyApplicationCursor(bool on) = 0;
    // True while a shortcut card records a new key combination: every key belongs to the panel then.
    virtual bool IsShortcutCaptureActive() const = 0;
};

} // namespace qzo
