// The web view host's reading drivers: selection listener, selection colours and page text.
#include "webview/WebViewControl.h"

#include "webview/PageReadingDrivers.h"

namespace qzo {

// Returns the driver's task itself instead of awaiting it, so the caller awaits the driver's work
// directly and no second coroutine frame stands between them. The other methods below do the same.
QCoro::Task<> WebViewControl::AddTextSelectionListener(bool useCustomColors, Color foreground, Color background)
{
    return m_readingDrivers->AddTextSelectionListener(useCustomColors, foreground, background);
}

QCoro::Task<> WebViewControl::UpdateTextSelectionAppearance(bool useCustomColors, Color foreground, Color background)
{
    return m_readingDrivers->UpdateTextSelectionAppearance(useCustomColors, foreground, background);
}

// The timeout goes to the driver unchanged; this layer neither shortens it nor starts a timer.
QCoro::Task<QString> WebViewControl::RequestPageTextAsync(std::chrono::milliseconds timeout)
{
    return m_readingDrivers->RequestPageTextAsync(timeout);
}

QCoro::Task<ReadingTextContent> WebViewControl::RequestPageTextContentAsync(std::chrono::milliseconds timeout)
{
    return m_readingDrivers->RequestPageTextContentAsync(timeout);
}

} // namespace qzo
