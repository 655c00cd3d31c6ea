/*
 * Answers page requests by passing them to the web view control and awaiting its reply. Each
 * method first checks that the control still exists and otherwise finishes with an empty result.
 */
#include "reading/WebViewReadingTextPage.h"

#include "webview/WebViewControl.h"

namespace qzo {

WebViewReadingTextPage::WebViewReadingTextPage(WebViewControl* host)
    : m_host(host)
{
}

// The expression is taken by value, so the coroutine keeps its own copy while suspended.
QCoro::Task<QString> WebViewReadingTextPage::EvaluateStringAsync(QString expression, std::chrono::milliseconds timeout)
{
    const QPointer<WebViewControl> host = m_host;
    if (!host)
        co_return QString();
    co_return co_await host->EvaluateStringAsync(std::move(expression), timeout);
}

QCoro::Task<QString> WebViewReadingTextPage::RequestPageTextAsync(std::chrono::milliseconds timeout)
{
    const QPointer<WebViewControl> host = m_host;
    if (!host)
        co_return QString();
    co_return co_await host->RequestPageTextAsync(timeout);
}

QCoro::Task<ReadingTextContent> WebViewReadingTextPage::RequestPageTextContentAsync(std::chrono::milliseconds timeout)
{
    const QPointer<WebViewControl> host = m_host;
    if (!host)
        co_return ReadingTextContent();
    co_return co_await host->RequestPageTextContentAsync(timeout);
}

} // namespace qzo
