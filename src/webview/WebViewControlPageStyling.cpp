/*
 * Turns styling and listener requests into scripts run in the current page. A colour, font or
 * weight change builds a manipulator for one use, while the cursor, zoom, operation mode and
 * scroll manipulators stay in members until DropPageManipulators or a replacement releases them.
 * Zoom goes to the native view first, with a style on the page's root as the fallback, and
 * combines the page's factor with the application's. Other calls can run while a script is
 * awaited, so the chosen state is stored in members before the wait begins.
 */
#include "webview/WebViewControl.h"

#include "core/SharedDataPaths.h"
#include "webview/RuntimeWebViewScripts.h"
#include "webview/HostWebPage.h"
#include "webview/NullReadingSession.h"
#include "webview/PageReadingDrivers.h"
#include "webview/PageKeyRelayScript.h"
#include "webview/PageMessageChannel.h"
#include "webview/ReadabilityLoadMask.h"
#include "core/UiDispatcher.h"
#include "webview/WebView2DevToolsUtilities.h"
#include "webview/WebViewScriptResources.h"
#include "webview/WebViewSurfaceKeeper.h"
#include "webview/WebViewProfile.h"
#include "webview/patches/AccessibilityPatchCatalog.h"
#include "webview/patches/AccessibilityPatchManager.h"
#include "webview/manipulators/AdvancedColorManipulator.h"
#include "webview/manipulators/BionicWeightManipulator.h"
#include "webview/manipulators/BoldWeightManipulator.h"
#include "webview/manipulators/ColorManipulator.h"
#include "webview/manipulators/CursorManipulator.h"
#include "webview/manipulators/FontFamilyManipulator.h"
#include "webview/manipulators/ItalicWeightManipulator.h"
#include "webview/manipulators/NormalWeightManipulator.h"
#include "webview/manipulators/OperationModeManipulator.h"
#include "webview/manipulators/ScrollManipulator.h"
#include "webview/manipulators/ZoomManipulator.h"
#include "core/cursors/CursorStateUtilities.h"
#include "core/icons/CursorIconCatalog.h"
#include "core/json/AotJsonUtilities.h"
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <algorithm>
#include <cmath>
#include <utility>

// The host's page engine, its per-page manipulators and the page styling operations.

namespace qzo {

// ---- Page engine and per-page manipulators -------------------------------------------------

namespace {

// Keeps the manipulator alive while its script runs, whatever the host does with it meanwhile.
QCoro::Task<> ApplyManipulatorAsync(std::shared_ptr<ScriptManipulator> manipulator)
{
    co_await manipulator->ApplyScriptAsync();
}

} // namespace

QCoro::Task<> WebViewControl::EnsureQzoEngineAsync(QString engineScript)
{
    return m_engineInstaller->EnsureQzoEngineAsync(std::move(engineScript));
}

QCoro::Task<> WebViewControl::PreloadQzoEngineAsync()
{
    try {
        co_await EnsureQzoEngineAsync(ScriptManipulator::EngineScript());
    } catch (...) {
        // A page that cannot take the engine now gets another attempt from the first manipulator.
    }
}

QCoro::Task<AccessibilityPatchApplyResult> WebViewControl::ApplyAccessibilityPatchesAsync(QString address)
{
    // The control can be destroyed while the patches run. Emitting a signal then would touch a
    // dead object, so the guard drops the signal; the caller still gets its result.
    QPointer<WebViewControl> guard(this);
    AccessibilityPatchApplyResult result = co_await m_patchManager->ApplyMatchingPatchesAsync(*this, address);
    if (guard)
        Q_EMIT AccessibilityPatchesApplied(result);
    co_return result;
}

QCoro::Task<> WebViewControl::InstallBridgeAsync()
{
    const QString bridge = RuntimeWebViewScripts::Bridge(QStringLiteral("QZO_ROUTE_"));
    // A blank bridge script ends here without a call to the page.
    if (!bridge.trimmed().isEmpty())
        co_await InvokeScriptOnUiThreadAsync(bridge);
}

void WebViewControl::DropPageManipulators()
{
    // The cursor manipulator needs its own detaching because it is also connected to a signal and
    // registered for page messages; the others are merely released. One whose script is still
    // running lives on through the reference held by ApplyManipulatorAsync. Afterwards
    // RestoreScrollPosition does nothing and Zoom builds a new zoom manipulator.
    DetachCursorManipulator();
    m_readingDrivers->Drop();
    m_zoomManipulator.reset();
    m_operationModeManipulator.reset();
    m_scrollManipulator.reset();
}

void WebViewControl::DetachCursorManipulator()
{
    if (!m_cursorManipulator)
        return;
    // Disconnect before releasing: a running script may still own the manipulator, and its late
    // CursorModeChanged would otherwise reach this control on behalf of a page already left.
    disconnect(m_cursorManipulator.get(), nullptr, this, nullptr);
    m_cursorManipulator.reset();
    m_pageMessages.SetCursorReceiver(nullptr);
}

QCoro::Task<> WebViewControl::AddOperationModeIntercept()
{
    m_operationModeManipulator = std::make_shared<OperationModeManipulator>(*this);
    co_await ApplyManipulatorAsync(m_operationModeManipulator);
}

QCoro::Task<> WebViewControl::AddZoomListener(double zoomFactor)
{
    auto manipulator = std::make_shared<ZoomManipulator>(*this);
    // Stored before the wait so that a later call or DropPageManipulators can replace it. The
    // comparison after the wait then fails, and the script of the outdated manipulator is not
    // sent.
    m_zoomManipulator = manipulator;
    m_pageZoomFactor = zoomFactor;
    co_await ApplyNativeZoomAsync(zoomFactor);
    if (m_zoomManipulator == manipulator)
        co_await ApplyManipulatorAsync(manipulator);
}

QCoro::Task<> WebViewControl::AddCursorListener()
{
    // With the application cursor off nothing is installed, and a manipulator already attached
    // stays as it is; removing it is left to DetachCursorManipulator.
    if (!m_useApplicationCursor)
        co_return;
    DetachCursorManipulator();
    auto manipulator = std::make_shared<CursorManipulator>(*this);
    connect(manipulator.get(), &CursorManipulator::CursorModeChanged, this, &WebViewControl::OnCursorModeChanged);
    m_cursorManipulator = manipulator;
    // The signal and the message receiver are in place before the script starts, so the first
    // report it sends from the page already has somewhere to go.
    m_pageMessages.SetCursorReceiver(manipulator);
    co_await ApplyManipulatorAsync(manipulator);
}

QCoro::Task<> WebViewControl::AddGestureListener()
{
    co_await RunInRelayWorldAsync(PageKeyRelayScript::Source());
}

QCoro::Task<> WebViewControl::RestoreScrollPosition()
{
    // The local copy keeps this manipulator for the whole call even if the member is replaced
    // meanwhile. With none set, the call completes without touching the page.
    if (std::shared_ptr<ScrollManipulator> manipulator = m_scrollManipulator)
        co_await ApplyManipulatorAsync(std::move(manipulator));
}

void WebViewControl::SetScrollManipulator(std::shared_ptr<ScrollManipulator> manipulator)
{
    // Only stores it: the page is not scrolled until RestoreScrollPosition runs. Null clears it.
    m_scrollManipulator = std::move(manipulator);
}

// ---- Page styling --------------------------------------------------------------------------

QCoro::Task<> WebViewControl::ResetColors()
{
    try {
        SwitchBuffer();
        co_await ApplyManipulatorAsync(std::make_shared<ColorManipulator>(*this, false));
    } catch (...) {
        // Resetting is best effort: the next page starts with its own colours anyway.
    }
}

QCoro::Task<> WebViewControl::ChangeColor(Color foreground, Color background)
{
    // The buffer takes the new background at once, before the page's script has run. Unlike
    // ResetColors, an exception from the script goes on to the caller, with the buffer already
    // switched.
    SwitchBuffer(background.ToQColor());
    co_await ApplyManipulatorAsync(std::make_shared<ColorManipulator>(*this, foreground, background, false));
}

QCoro::Task<> WebViewControl::ChangeAdvancedColorMappings(std::optional<QList<ColorRangeMapping>> rules)
{
    SwitchBuffer();
    co_await ApplyManipulatorAsync(std::make_shared<AdvancedColorManipulator>(*this, rules, false));
}

QCoro::Task<> WebViewControl::ResetColorsBlocking()
{
    try {
        SwitchBuffer();
        // The blocking variants pass true as the manipulator's last argument and send its script
        // with the ten-second limit of ColorScriptExtendedTimeout instead of going through
        // ApplyScriptAsync.
        co_await ApplyColorScriptWithExtendedTimeoutAsync(std::make_shared<ColorManipulator>(*this, true));
    } catch (...) {
        // As ResetColors.
    }
}

QCoro::Task<> WebViewControl::ChangeColorBlocking(Color foreground, Color background)
{
    SwitchBuffer(background.ToQColor());
    co_await ApplyColorScriptWithExtendedTimeoutAsync(
        std::make_shared<ColorManipulator>(*this, foreground, background, true));
}

QCoro::Task<> WebViewControl::ChangeAdvancedColorMappingsBlocking(std::optional<QList<ColorRangeMapping>> rules)
{
    SwitchBuffer();
    co_await ApplyColorScriptWithExtendedTimeoutAsync(std::make_shared<AdvancedColorManipulator>(*this, rules, true));
}

QCoro::Task<> WebViewControl::ApplyColorScriptWithExtendedTimeoutAsync(std::shared_ptr<ScriptManipulator> manipulator)
{
    if (!manipulator)
        co_return;
    // The script is fetched before the engine is requested, so a manipulator with nothing to send
    // does not cause an installation.
    std::optional<QString> script = manipulator->GetScript();
    if (!script)
        co_return;
    // The script text is sent directly here, not by the manipulator, so this method has to see to
    // the engine itself, and before the script that may call it.
    co_await EnsureQzoEngineAsync(ScriptManipulator::EngineScript());
    co_await InvokeScriptOnUiThreadAsync(std::move(*script), ColorScriptExtendedTimeout);
}

QCoro::Task<> WebViewControl::ResetFontFamily()
{
    try {
        // The test for window.Qzo makes this a no-op on a page without the engine, so a font reset
        // does not install it.
        co_await ExecuteScriptAsync(QStringLiteral("if (window.Qzo) window.Qzo.setFont(null);"));
    } catch (...) {
        // As ResetColors.
    }
}

QCoro::Task<> WebViewControl::ChangeFontFamily(QString family)
{
    co_await ApplyManipulatorAsync(std::make_shared<FontFamilyManipulator>(*this, std::move(family)));
}

QCoro::Task<> WebViewControl::SetNormalReading()
{
    // Read the flags before the next line clears them, as they decide whether anything is sent.
    const bool anySent = m_bionicReading || m_italicReading || m_boldReading;
    m_bionicReading = m_italicReading = m_boldReading = false;
    if (anySent)
        co_await ApplyNormalReading();
}

QCoro::Task<> WebViewControl::SetBioniqReading(bool on)
{
    return SelectWeightAsync(m_bionicReading, on, &WebViewControl::ApplyBionicReading);
}

QCoro::Task<> WebViewControl::SetItalicReading(bool on)
{
    return SelectWeightAsync(m_italicReading, on, &WebViewControl::ApplyItalicReading);
}

QCoro::Task<> WebViewControl::SetBoldReading(bool on)
{
    return SelectWeightAsync(m_boldReading, on, &WebViewControl::ApplyBoldReading);
}

QCoro::Task<> WebViewControl::SelectWeightAsync(bool& chosen, bool on, QCoro::Task<> (WebViewControl::*apply)())
{
    // Switching a weight off sends nothing: the page keeps it until another weight is sent.
    chosen = on;
    // Only the flag passed in has changed at this point: SetBoldReading(false) while italic is
    // chosen leaves m_italicReading true.
    if (!on)
        co_return;
    // At most one weight stays chosen. chosen refers to one of these three members, so comparing
    // addresses spares it: after italic, SetBoldReading(true) clears m_italicReading, keeps
    // m_boldReading and calls ApplyBoldReading.
    for (bool* flag : {&m_bionicReading, &m_italicReading, &m_boldReading}) {
        if (flag != &chosen)
            *flag = false;
    }
    co_await (this->*apply)();
}

QCoro::Task<> WebViewControl::ApplyNormalReading()
{
    return ApplyManipulatorAsync(std::make_shared<NormalWeightManipulator>(*this));
}

QCoro::Task<> WebViewControl::ApplyBionicReading()
{
    return ApplyManipulatorAsync(std::make_shared<BionicWeightManipulator>(*this));
}

QCoro::Task<> WebViewControl::ApplyItalicReading()
{
    return ApplyManipulatorAsync(std::make_shared<ItalicWeightManipulator>(*this));
}

QCoro::Task<> WebViewControl::ApplyBoldReading()
{
    return ApplyManipulatorAsync(std::make_shared<BoldWeightManipulator>(*this));
}

QCoro::Task<> WebViewControl::Zoom(double zoomFactor)
{
    m_pageZoomFactor = zoomFactor;
    co_await ApplyNativeZoomAsync(zoomFactor);
    // Looked up after the wait, so a manipulator dropped meanwhile is not reused; AddZoomListener
    // then creates one and applies the same factor again.
    if (std::shared_ptr<ZoomManipulator> manipulator = m_zoomManipulator)
        co_await ApplyManipulatorAsync(std::move(manipulator));
    else
        co_await AddZoomListener(zoomFactor);
}

QCoro::Task<> WebViewControl::ApplyNativeZoomAsync(double zoomFactor)
{
    // The page is shown at its own zoom magnified by the window's application zoom.
    const double magnified = zoomFactor * m_applicationZoomFactor;
    // A page zoom of 1.5 under an application zoom of 1.25 gives 1.875; 4.0 under 1.5 gives 6.0
    // and is cut to 5.0. Infinity and NaN become 1.0, since clamp would let NaN through.
    const double clamped = std::isfinite(magnified) ? std::clamp(magnified, MinimumNativeZoom, MaximumNativeZoom) : 1.0;
    if (TryApplyNativeWebViewZoom(clamped)) {
        // Once the view itself zooms, a root zoom left by an earlier fallback must go, or the two
        // would multiply.
        co_await ExecuteScriptAsync(QStringLiteral(
            "(function () { var root = document.documentElement; "
            "if (root && root.style && root.style.zoom) { root.style.removeProperty('zoom'); } })();"));
    } else {
        co_await ExecuteScriptAsync(BuildRootZoomScript(clamped));
    }
}

bool WebViewControl::TryApplyNativeWebViewZoom(double zoomFactor)
{
    try {
        if (!m_webView || !m_page)
            return false;
        m_webView->setZoomFactor(zoomFactor);
        // Qt ignores a factor outside its range without reporting it, so reading the value back is
        // how a refusal shows. False sends the caller to the root style instead.
        return std::abs(m_webView->zoomFactor() - zoomFactor) < 1e-6;
    } catch (...) {
        return false;
    }
}

QString WebViewControl::BuildRootZoomScript(double zoomFactor)
{
    // Serializing adds the quotes that make the number a JavaScript string: 1.5 becomes "1.5". The
    // script compares it with root.style.zoom, which is also a string, and leaves an equal value
    // alone. QString::number writes a decimal point whatever the system's locale.
    const QString value = AotJsonUtilities::Serialize(QString::number(zoomFactor, 'g', QLocale::FloatingPointShortest));
    return QStringLiteral(
               "(function () { var root = document.documentElement; if (!root || !root.style) { return; } "
               "var value = %1; if (root.style.zoom === value) { return; } "
               "if (window.Qzo && typeof window.Qzo.__qzoSetStyleProperty === 'function') { "
               "window.Qzo.__qzoSetStyleProperty(root, 'zoom', value); } else { root.style.setProperty('zoom', value); } "
               "})();")
        .arg(value);
}

void WebViewControl::RefreshApplicationZoomSharpness()
{
    // Callable from any thread, but the view may be used only on its own, so other threads post
    // the work there. The returned task is dropped in both cases; a QCoro coroutine starts when
    // called and carries on without it.
    if (QThread::currentThread() == thread())
        ApplySharpApplicationZoomAsync();
    else
        UiDispatcher::Post(this, [this] { ApplySharpApplicationZoomAsync(); }, UiPriority::Render);
}

QCoro::Task<> WebViewControl::ApplySharpApplicationZoomAsync()
{
    // The view renders its zoom factor sharply: the application zoom goes into that factor, and
    // only when the magnified zoom really differs from the one the view shows.
    if (!m_webView || !m_page)
        co_return;
    // Uses the same limits as ApplyNativeZoomAsync. With a page zoom of 5.0 and an application
    // zoom of 1.2, both arrive at 5.0 and nothing is sent; without the clamp, 6.0 would differ
    // from the view every time.
    const double candidate = std::clamp(m_pageZoomFactor * m_applicationZoomFactor, MinimumNativeZoom, MaximumNativeZoom);
    // Written as a negation so that NaN, for which every comparison is false, also returns here.
    if (!(std::abs(candidate - m_webView->zoomFactor()) >= 0.001))
        co_return;
    // Pass the page's own factor, not candidate, because ApplyNativeZoomAsync multiplies by the
    // application zoom itself. For 1.25 and 1.2 the result is 1.5; passing candidate would give
    // 1.8.
    co_await ApplyNativeZoomAsync(m_pageZoomFactor);
}

QCoro::Task<> WebViewControl::SetControlModeLockedAsync(bool locked)
{
    // Kept even when no page is loaded. The script is then skipped, and
    // UpdateControlModeScriptAsync has to be called after loading to bring the state to the page.
    m_controlModeLocked = locked;
    co_await UpdateControlModeScriptAsync();
}

QCoro::Task<> WebViewControl::UpdateControlModeScriptAsync()
{
    // Read by the key relays, which live in the browser's own script world.
    if (m_isPageLoaded)
        co_await RunInRelayWorldAsync(RuntimeWebViewScripts::ControlModeState(m_controlModeLocked));
}

void WebViewControl::SetInspectEnabled(bool enabled)
{
    m_inspectEnabled = enabled;
    WebView2DevToolsUtilities::ApplyInspectMode(m_webView, enabled);
    // The flag is inverted: inspecting needs the context menu, so suppression is on exactly when
    // inspecting is off. Without a loaded page no script is sent.
    if (m_isPageLoaded)
        InvokeScriptOnUiThreadAsync(RuntimeWebViewScripts::ContextMenuSuppression(!enabled));
}

}  // namespace qzo
