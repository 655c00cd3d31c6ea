/*
 * Hands the media bar's button presses straight to the reading session, so m_readingSession must
 * be set before the first press arrives.
 */
#include "webview/WebViewControl.h"

#include <QMetaMethod>

namespace qzo {

void WebViewControl::OnBackClick()
{
    m_readingSession->OnBackClick();
}

void WebViewControl::OnForwardClick()
{
    m_readingSession->OnForwardClick();
}

void WebViewControl::OnPlayPauseClick()
{
    m_readingSession->OnPlayPauseClick();
}

void WebViewControl::OnUpClick()
{
    m_readingSession->OnUpClick();
}

void WebViewControl::OnDownClick()
{
    m_readingSession->OnDownClick();
}

bool WebViewControl::HasReadingModeEscapeCloseListener() const
{
    // isSignalConnected is protected in QObject, so other classes can ask only through this
    // method.
    return isSignalConnected(QMetaMethod::fromSignal(&WebViewControl::ReadingModeEscapeCloseRequested));
}

} // namespace qzo
