#pragma once

#include <QString>
#include <Qt>

class QObject;

namespace qzo {

// One key event as the application-wide capture sees it, before the widget it is meant for.
struct CapturedKey
{
    enum class Phase { Press, Release, ShortcutOverride };

    Phase Stage = Phase::Press;
    int QtKey = 0;
    Qt::KeyboardModifiers Modifiers;
    bool AutoRepeat = false;
    quint32 NativeScanCode = 0;
    quint32 NativeVirtualKey = 0;
    QString Text;
    // The object the event is addressed to (the focused widget, or the page's own input widget).
    QObject* Target = nullptr;
};

// Told about every key press, release and shortcut override of the application.
class IKeyCaptureListener
{
public:
    virtual ~IKeyCaptureListener() = default;
    // True takes the key: the widget it was meant for never sees it.
    virtual bool OnCapturedKey(const CapturedKey& key) = 0;
};

// Sees the keys of the whole application before any widget does, the embedded web page and its
// document viewer included. Listeners are asked in the order they were added; the first that takes
// a key ends the round. UI thread only.
class IApplicationKeyCapture
{
public:
    virtual ~IApplicationKeyCapture() = default;
    // Adding a listener twice keeps one entry.
    virtual void AddListener(IKeyCaptureListener& listener) = 0;
    virtual void RemoveListener(IKeyCaptureListener& listener) = 0;
};

} // namespace qzo
