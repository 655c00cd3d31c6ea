#include "browser/chrome/WebViewReadabilityHost.h"

#include "webview/NeverResume.h"
#include "webview/WebViewControl.h"

namespace qzo {


// Every restyling waits for the page through a copy of the view pointer. When the window and its
// view are gone by the time the page answers, the waiting chain stops there for good: the window's
// restyling code above it must not run on objects that no longer exist.

WebViewReadabilityHost::WebViewReadabilityHost(WebViewControl* webView)
    : m_webView(webView)
{
}

QCoro::Task<> WebViewReadabilityHost::ResetColors(bool blocking)
{
    const QPointer<WebViewControl> view = m_webView;
    if (!view) {
        co_return;
    }
    if (blocking) {
        co_await view->ResetColorsBlocking();
        if (!view) {
            co_await NeverResume{};
        }
    } else {
        co_await view->ResetColors();
        if (!view) {
            co_await NeverResume{};
        }
    }
}

QCoro::Task<> WebViewReadabilityHost::ChangeColor(Color foreground, Color background, bool blocking)
{
    const QPointer<WebViewControl> view = m_webView;
    if (!view) {
        co_return;
    }
    if (blocking) {
        co_await view->ChangeColorBlocking(foreground, background);
        if (!view) {
            co_await NeverResume{};
        }
    } else {
        co_await view->ChangeColor(foreground, background);
        if (!view) {
            co_await NeverResume{};
        }
    }
}

QCoro::Task<> WebViewReadabilityHost::ChangeAdvancedColorMappings(QList<ColorRangeMapping> rules, bool blocking)
{
    const QPointer<WebViewControl> view = m_webView;
    if (!view) {
        co_return;
    }
    if (blocking) {
        co_await view->ChangeAdvancedColorMappingsBlocking(std::move(rules));
        if (!view) {
            co_await NeverResume{};
        }
    } else {
        co_await view->ChangeAdvancedColorMappings(std::move(rules));
        if (!view) {
            co_await NeverResume{};
        }
    }
}

QCoro::Task<> WebViewReadabilityHost::UpdateTextSelectionAppearance(bool useCustomColors, Color foreground,
                                                                    Color background)
{
    if (const QPointer<WebViewControl> view = m_webView) {
        co_await view->UpdateTextSelectionAppearance(useCustomColors, foreground, background);
        if (!view) {
            co_await NeverResume{};
        }
    }
}

QCoro::Task<> WebViewReadabilityHost::ResetFontFamily()
{
    if (const QPointer<WebViewControl> view = m_webView) {
        co_await view->ResetFontFamily();
        if (!view) {
            co_await NeverResume{};
        }
    }
}

QCoro::Task<> WebViewReadabilityHost::ChangeFontFamily(QString family)
{
    if (const QPointer<WebViewControl> view = m_webView) {
        co_await view->ChangeFontFamily(std::move(family));
        if (!view) {
            co_await NeverResume{};
        }
    }
}

QCoro::Task<> WebViewReadabilityHost::SetItalicReading(bool on)
{
    if (const QPointer<WebViewControl> view = m_webView) {
        co_await view->SetItalicReading(on);
        if (!view) {
            co_await NeverResume{};
        }
    }
}

QCoro::Task<> WebViewReadabilityHost::SetBoldReading(bool on)
{
    if (const QPointer<WebViewControl> view = m_webView) {
        co_await view->SetBoldReading(on);
        if (!view) {
            co_await NeverResume{};
        }
    }
}

QCoro::Task<> WebViewReadabilityHost::SetBioniqReading(bool on)
{
    if (const QPointer<WebViewControl> view = m_webView) {
        co_await view->SetBioniqReading(on);
        if (!view) {
            co_await NeverResume{};
        }
    }
}

QCoro::Task<> WebViewReadabilityHost::SetNormalReading()
{
    if (const QPointer<WebViewControl> view = m_webView) {
        co_await view->SetNormalReading();
        if (!view) {
            co_await NeverResume{};
        }
    }
}

QCoro::Task<> WebViewReadabilityHost::Zoom(double factor)
{
    if (const QPointer<WebViewControl> view = m_webView) {
        co_await view->Zoom(factor);
        if (!view) {
            co_await NeverResume{};
        }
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
