#include "browser/chrome/WebViewReadabilityHost.h"

#include "webview/WebViewControl.h"

namespace qzo {

WebViewReadabilityHost::WebViewReadabilityHost(WebViewControl* webView)
    : m_webView(webView)
{
}

QCoro::Task<> WebViewReadabilityHost::ResetColors(bool blocking)
{
    if (!m_webView) {
        co_return;
    }
    if (blocking) {
        co_await m_webView->ResetColorsBlocking();
    } else {
        co_await m_webView->ResetColors();
    }
}

QCoro::Task<> WebViewReadabilityHost::ChangeColor(Color foreground, Color background, bool blocking)
{
    if (!m_webView) {
        co_return;
    }
    if (blocking) {
        co_await m_webView->ChangeColorBlocking(foreground, background);
    } else {
        co_await m_webView->ChangeColor(foreground, background);
    }
}

QCoro::Task<> WebViewReadabilityHost::ChangeAdvancedColorMappings(QList<ColorRangeMapping> rules, bool blocking)
{
    if (!m_webView) {
        co_return;
    }
    if (blocking) {
        co_await m_webView->ChangeAdvancedColorMappingsBlocking(std::move(rules));
    } else {
        co_await m_webView->ChangeAdvancedColorMappings(std::move(rules));
    }
}

QCoro::Task<> WebViewReadabilityHost::UpdateTextSelectionAppearance(bool, Color, Color)
{
    // The host has no selection styling of its own yet; the page keeps its selection colours.
    co_return;
}

QCoro::Task<> WebViewReadabilityHost::ResetFontFamily()
{
    if (m_webView) {
        co_await m_webView->ResetFontFamily();
    }
}

QCoro::Task<> WebViewReadabilityHost::ChangeFontFamily(QString family)
{
    if (m_webView) {
        co_await m_webView->ChangeFontFamily(std::move(family));
    }
}

QCoro::Task<> WebViewReadabilityHost::SetItalicReading(bool on)
{
    if (m_webView) {
        co_await m_webView->SetItalicReading(on);
    }
}

QCoro::Task<> WebViewReadabilityHost::SetBoldReading(bool on)
{
    if (m_webView) {
        co_await m_webView->SetBoldReading(on);
    }
}

QCoro::Task<> WebViewReadabilityHost::SetBioniqReading(bool on)
{
    if (m_webView) {
        co_await m_webView->SetBioniqReading(on);
    }
}

QCoro::Task<> WebViewReadabilityHost::SetNormalReading()
{
    if (m_webView) {
        co_await m_webView->SetNormalReading();
    }
}

QCoro::Task<> WebViewReadabilityHost::Zoom(double factor)
{
    if (m_webView) {
        co_await m_webView->Zoom(factor);
    }
}

int WebViewReadabilityHost::BeginReadabilityLoadMask()
{
    return m_webView ? m_webView->BeginReadabilityLoadMask() : 0;
}

void WebViewReadabilityHost::HideReadabilityLoadMask(int key)
{
    if (m_webView) {
        m_webView->HideReadabilityLoadMask(key);
    }
}

int WebViewReadabilityHost::CurrentReadabilityLoadMaskKey() const
{
    return m_webView ? m_webView->ReadabilityLoadMaskKeyCounter() : 0;
}

}  // namespace qzo
