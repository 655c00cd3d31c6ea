#pragma once

#include "core/Key.h"

#include <QObject>
#include <QCoro/QCoroTask>

namespace qzo {

class IReadingSession;
class WebViewControl;

// Puts the keyboard focus into the page (the toolkit's focus, the view's render surface and the
// page's own document focus), keeps the web view unfocusable while the window is in control
// mode, and runs the scrolling and Tab keys that the page did not handle itself.
class WebViewFocusKeeper : public QObject
{
    Q_OBJECT

public:
    WebViewFocusKeeper(WebViewControl& control, IReadingSession& reading, QObject* parent = nullptr);

    void SetNativeWebViewFocusable(bool focusable);
    bool IsWebViewLocked() const { return m_webViewLocked; }
    QCoro::Task<> BlurNativeWebDocumentAsync();
    void RestoreNativeWebViewInteraction(bool focus);
    bool CanRestoreNativeWebViewInteraction() const;
    bool TryFocusNativeWebView();
    bool TryFocusHostedWebViewControl();
    // Qt gives no native window handle of the web view's own: this step always answers false.
    bool TryFocusNativeWebViewAdapter();
    bool TryMoveFocusIntoNativeWebContent();
    QCoro::Task<> RestoreScreenReaderDocumentFocusAsync();
    bool HandleBrowserScrollKey(Key key, bool shift);
    bool HandleBrowserTabKey(bool reverse);

private:
    void ShowAndPlaceWebView();
    void FocusIfAllowed();

    WebViewControl& m_control;
    IReadingSession& m_reading;
    bool m_webViewLocked = false;
};

} // namespace qzo
