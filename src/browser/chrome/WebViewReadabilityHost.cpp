/*
 * Forwards restyling, zoom and load mask requests to one web view and adds only the handling of a
 * view that is absent or goes away. The restyling calls are coroutines that finish when the view's
 * own coroutine does, and the colour calls pick the view's blocking or ordinary variant. A view
 * absent from the start makes a request end quietly, while one lost during the wait raises
 * WindowClosedError in the awaiting caller. The mask functions are ordinary calls that pass
 * integer keys through.
 */
#include "browser/chrome/WebViewReadabilityHost.h"

#include "core/WindowWaits.h"
#include "webview/WebViewControl.h"

namespace qzo {


// Every restyling waits for the page through a copy of the view pointer. A view that goes ends its
// waits with WindowClosedError while it is still whole; should an answer still come in after the
// view is gone, the chain ends the same way, with the window's restyling code above it unwound
// instead of going on with objects that no longer exist.

WebViewReadabilityHost::WebViewReadabilityHost(WebViewControl* webView)
    : m_webView(webView)
{
}

QCoro::Task<> WebViewReadabilityHost::ResetColors(bool blocking)
{
    // The local copy lives in the coroutine's frame, so the check after the wait does not touch
    // this object, which may be gone by then.
    const QPointer<WebViewControl> view = m_webView;
    // With no view there is nothing to restyle, so the caller simply carries on.
    if (!view) {
        co_return;
    }
    if (blocking) {
        co_await view->ResetColorsBlocking();
        // A QPointer turns null when its object is destroyed, which is how the loss shows up after
        // the wait.
        if (!view) {
            throw WindowClosedError();
        }
    } else {
        co_await view->ResetColors();
        if (!view) {
            throw WindowClosedError();
        }
    }
}

// The colours are taken by value, so they stay valid in the frame however long the page takes.
QCoro::Task<> WebViewReadabilityHost::ChangeColor(Color foreground, Color background, bool blocking)
{
    const QPointer<WebViewControl> view = m_webView;
    if (!view) {
        co_return;
    }
    if (blocking) {
        co_await view->ChangeColorBlocking(foreground, background);
        if (!view) {
            throw WindowClosedError();
        }
    } else {
        co_await view->ChangeColor(foreground, background);
        if (!view) {
            throw WindowClosedError();
        }
    }
}

// The rules are taken by value and moved on to the view. Only one of the two branches runs, so the
// list is moved once, and it must not be read after that.
QCoro::Task<> WebViewReadabilityHost::ChangeAdvancedColorMappings(QList<ColorRangeMapping> rules, bool blocking)
{
    const QPointer<WebViewControl> view = m_webView;
    if (!view) {
        co_return;
    }
    if (blocking) {
        co_await view->ChangeAdvancedColorMappingsBlocking(std::move(rules));
        if (!view) {
            throw WindowClosedError();
        }
    } else {
        co_await view->ChangeAdvancedColorMappings(std::move(rules));
        if (!view) {
            throw WindowClosedError();
        }
    }
}

QCoro::Task<> WebViewReadabilityHost::UpdateTextSelectionAppearance(bool useCustomColors, Color foreground,
                                                                    Color background)
{
    // The pointer declared in the condition lives to the end of the block, so it is still there
    // for the check after the wait.
    if (const QPointer<WebViewControl> view = m_webView) {
        co_await view->UpdateTextSelectionAppearance(useCustomColors, foreground, background);
        if (!view) {
            throw WindowClosedError();
        }
    }
}

QCoro::Task<> WebViewReadabilityHost::ResetFontFamily()
{
    if (const QPointer<WebViewControl> view = m_webView) {
        co_await view->ResetFontFamily();
        if (!view) {
            throw WindowClosedError();
        }
    }
}

QCoro::Task<> WebViewReadabilityHost::ChangeFontFamily(QString family)
{
    if (const QPointer<WebViewControl> view = m_webView) {
        // The family is this coroutine's own copy and is not needed again, so it can be moved.
        co_await view->ChangeFontFamily(std::move(family));
        if (!view) {
            throw WindowClosedError();
        }
    }
}

QCoro::Task<> WebViewReadabilityHost::SetItalicReading(bool on)
{
    if (const QPointer<WebViewControl> view = m_webView) {
        co_await view->SetItalicReading(on);
        if (!view) {
            throw WindowClosedError();
        }
    }
}

QCoro::Task<> WebViewReadabilityHost::SetBoldReading(bool on)
{
    if (const QPointer<WebViewControl> view = m_webView) {
        co_await view->SetBoldReading(on);
        if (!view) {
            throw WindowClosedError();
        }
    }
}

QCoro::Task<> WebViewReadabilityHost::SetBioniqReading(bool on)
{
    if (const QPointer<WebViewControl> view = m_webView) {
        co_await view->SetBioniqReading(on);
        if (!view) {
            throw WindowClosedError();
        }
    }
}

// Takes no on/off argument, unlike the three styles above, and has the same two outcomes for a
// missing or lost view.
QCoro::Task<> WebViewReadabilityHost::SetNormalReading()
{
    if (const QPointer<WebViewControl> view = m_webView) {
        co_await view->SetNormalReading();
        if (!view) {
            throw WindowClosedError();
        }
    }
}

// The factor goes to the view unchanged; limits and steps have to be applied by the caller.
QCoro::Task<> WebViewReadabilityHost::Zoom(double factor)
{
    if (const QPointer<WebViewControl> view = m_webView) {
        co_await view->Zoom(factor);
        if (!view) {
            throw WindowClosedError();
        }
    }
}

// The key returned is the one to hand to HideReadabilityLoadMask later. Without a view it is 0,
// the same value CurrentReadabilityLoadMaskKey gives then, so comparing the two still works.
int WebViewReadabilityHost::BeginReadabilityLoadMask()
{
    return m_webView ? m_webView->BeginReadabilityLoadMask() : 0;
}

void WebViewReadabilityHost::HideReadabilityLoadMask(int key)
{
    // The view may have gone since the mask was begun; the call then does nothing, so a caller can
    // hide its mask without checking first.
    if (m_webView) {
        m_webView->HideReadabilityLoadMask(key);
    }
}

int WebViewReadabilityHost::CurrentReadabilityLoadMaskKey() const
{
    return m_webView ? m_webView->ReadabilityLoadMaskKeyCounter() : 0;
}

}  // namespace qzo
