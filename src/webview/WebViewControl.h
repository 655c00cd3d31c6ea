#pragma once

#include "webview/HostClock.h"
#include "webview/HostWebPage.h"
#include "webview/IReadingSession.h"
#include "webview/IWebView2Handler.h"
#include "webview/NavigationHistory.h"
#include "webview/PageMessageDispatcher.h"
#include "webview/QzoEngineInstaller.h"
#include "webview/WebCursorPointerState.h"
#include "webview/manipulators/CursorHoverChangedEventArgs.h"
#include "webview/ScriptRunner.h"
#include "webview/WebCursorStateChangedEventArgs.h"
#include "webview/WebViewControlNavigationCompletedEventArgs.h"
#include "webview/patches/AccessibilityPatchApplyResult.h"

#include "core/Color.h"
#include "core/listeners/IMediaControlBarListener.h"
#include "core/ColorRangeMapping.h"
#include "core/models/ReadingTextContent.h"

#include <QColor>
#include <QList>
#include <QDateTime>
#include <QPointer>
#include <QWebEngineView>
#include <QWidget>
#include <QCoro/QCoroTask>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class QFrame;
class QUrl;
class QWebEngineProfile;

namespace qzo {

class PageReadingDrivers;
class ReadabilityLoadMask;
class ScriptManipulator;
class CursorManipulator;
class ZoomManipulator;
class OperationModeManipulator;
class ScrollManipulator;
class IHostScreenServices;
class WebViewSurfaceKeeper;
class AccessibilityPatchManager;
class WebViewControl;

// What a host is built with. Anything left empty gets the real thing: the system
// clock, a persistent profile in the local folder, no reading session, the desktop's screen.
struct WebViewHostServices
{
    IHostClock* Clock = nullptr;
    QWebEngineProfile* Profile = nullptr;
    IReadingSession* ReadingSession = nullptr;
    ScriptRunner::EvaluationWrapper EvaluationWrapper;
    IHostScreenServices* Screen = nullptr;
    // Builds a reading session owned by the host (used when ReadingSession is empty); it runs while
    // the host is being built and may keep the host, but should ask nothing of it before
    // IReadingSession::InitializeReadingSessionControls.
    std::function<std::unique_ptr<IReadingSession>(WebViewControl&)> ReadingSessionFactory;
};

// Hosts the embedded web view and the layers drawn over it; opens pages, keeps its
// own history, runs scripts with time-outs, passes page messages on and keeps the
// load mask. Each concern lives in a small collaborator; this class wires them.
class WebViewControl : public QWidget, public IWebView2Handler, public IMediaControlBarListener
{
    Q_OBJECT

public:
    // Stacking order of the layers over the web view.
    static constexpr int WebViewZ = 0;
    static constexpr int LoadMaskZ = 5;
    static constexpr int CursorOverlayZ = 50;

    static constexpr std::chrono::milliseconds CoalescingWindow{5000};

    explicit WebViewControl(QWidget* parent = nullptr);
    WebViewControl(WebViewHostServices services, QWidget* parent = nullptr);
    ~WebViewControl() override;

    // Ends the work waiting on this view's page (script answers, the page engine's installation,
    // the surface keeping's delays) with WindowClosedError, now, while the view and its owner are
    // whole; later calls fail at once. The owner calls it first thing when it goes; the view's
    // destructor does as well.
    void AbandonPendingWork();

    // Structure and life.
    QCoro::Task<> RecreateWebView();
    void ShowWebView();
    QString CurrentAddressString() const;
    std::optional<QString> RequestedAddress() const { return m_requestedAddress; }
    // Puts a layer over the web view at stacking order z (higher is above; equal keeps insertion order).
    void AddLayer(QWidget* layer, int z);
    void SwitchBuffer(std::optional<QColor> color = std::nullopt);
    double PageZoomFactor() const { return m_pageZoomFactor; }
    double ApplicationZoomFactor() const { return m_applicationZoomFactor; }
    void SetApplicationZoomFactor(double factor);

    // Navigation.
    QCoro::Task<> RenderHTMLCore(QString address, bool addToHistory, bool resetScroll);
    QCoro::Task<> RenderHTMLWithFreshWebView(QString address, bool addToHistory, bool resetScroll);
    QCoro::Task<> PreviousURL();
    QCoro::Task<> NextURL();
    void RecordClientRoute(const QString& address, bool replace);
    void NavigateNativeWebView(const QString& address);
    void PrepareExistingWebViewForNavigation();
    void BeginCoalescing();
    void EndCoalescing();
    static bool IsNativePdfAddress(const QString& address);
    static QString ResolveTargetAddress(const QString& address);
    bool RefreshSurfaceAfterNextNavigation() const { return m_refreshAfterNavigation; }
    void SetRefreshSurfaceAfterNextNavigation(bool value) { m_refreshAfterNavigation = value; }

    // Surface keeping: navigation health, visual watchdog, surface recovery, scroll and focus.
    WebViewSurfaceKeeper& SurfaceKeeper() { return *m_surfaceKeeper; }
    void SetVisualCrashPreventionEnabled(bool enabled);
    bool RestoreScrollAfterNextNavigation() const;
    void SetRestoreScrollAfterNextNavigation(bool restore);
    void RestoreNativeWebViewInteraction(bool focus);

    // Script execution.
    QCoro::Task<QString> InvokeScriptOnUiThreadAsync(QString script);
    QCoro::Task<QString> InvokeScriptOnUiThreadAsync(QString script, std::chrono::milliseconds timeout);
    QCoro::Task<> ExecuteScriptAsync(QString script) override;
    QCoro::Task<QString> EvaluateScriptAsync(
        QString expression, std::optional<std::chrono::milliseconds> timeout = std::nullopt) override;
    QCoro::Task<QString> EvaluateStringAsync(
        QString expression, std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    QCoro::Task<QString> RunDebugJavaScriptAsync(std::optional<QString> code);
    static QString NormalizeScriptResult(const std::optional<QString>& raw);
    // Runs the script in the browser's own script world of the current page (where the key
    // relays live) and answers its value; an invalid value without a page or after 2 s.
    QCoro::Task<QVariant> RunInRelayWorldAsync(QString script);
    // Whether the page's typing goes to the address bar (the key relays' capture).
    QCoro::Task<> SetAddressBarCaptureAsync(bool capture);

    // Page generations and the page engine.
    QCoro::Task<> EnsureQzoEngineAsync(QString engineScript) override;
    int InstalledQzoEngineGeneration() const { return m_engineInstaller->InstalledGeneration(); }
    QCoro::Task<> PreloadQzoEngineAsync();
    QCoro::Task<> InstallBridgeAsync();
    // Runs the built-in site patches that match the address and reports them.
    QCoro::Task<AccessibilityPatchApplyResult> ApplyAccessibilityPatchesAsync(QString address);

    // Per-page listeners, installed by the window after each completed navigation.
    QCoro::Task<> AddTextSelectionListener(bool useCustomColors, Color foreground, Color background);
    QCoro::Task<> AddOperationModeIntercept();
    QCoro::Task<> AddZoomListener(double zoomFactor);
    QCoro::Task<> AddCursorListener();
    // Makes sure the page's key relays run (they come with every document; nothing more is
    // installed when they do).
    QCoro::Task<> AddGestureListener();
    QCoro::Task<> RestoreScrollPosition();
    void ResetScrollPosition();
    void SetScrollManipulator(std::shared_ptr<ScrollManipulator> manipulator);

    // Page styling.
    QCoro::Task<> ResetColors();
    QCoro::Task<> ChangeColor(Color foreground, Color background);
    QCoro::Task<> ChangeAdvancedColorMappings(std::optional<QList<ColorRangeMapping>> rules);
    QCoro::Task<> ResetColorsBlocking();
    QCoro::Task<> ChangeColorBlocking(Color foreground, Color background);
    QCoro::Task<> ChangeAdvancedColorMappingsBlocking(std::optional<QList<ColorRangeMapping>> rules);
    QCoro::Task<> ApplyColorScriptWithExtendedTimeoutAsync(std::shared_ptr<ScriptManipulator> manipulator);
    QCoro::Task<> ResetFontFamily();
    QCoro::Task<> ChangeFontFamily(QString family);
    QCoro::Task<> SetNormalReading();
    QCoro::Task<> SetBioniqReading(bool on);
    QCoro::Task<> SetItalicReading(bool on);
    QCoro::Task<> SetBoldReading(bool on);
    QCoro::Task<> ApplyNormalReading();
    QCoro::Task<> ApplyBionicReading();
    QCoro::Task<> ApplyItalicReading();
    QCoro::Task<> ApplyBoldReading();
    QCoro::Task<> Zoom(double zoomFactor);
    QCoro::Task<> ApplyNativeZoomAsync(double zoomFactor);
    bool TryApplyNativeWebViewZoom(double zoomFactor);
    static QString BuildRootZoomScript(double zoomFactor);
    void RefreshApplicationZoomSharpness();
    QCoro::Task<> ApplySharpApplicationZoomAsync();
    QCoro::Task<> UpdateTextSelectionAppearance(bool useCustomColors, Color foreground, Color background);
    QCoro::Task<> SetControlModeLockedAsync(bool locked);
    QCoro::Task<> UpdateControlModeScriptAsync();
    void SetInspectEnabled(bool enabled);
    bool IsInspectEnabled() const { return m_inspectEnabled; }

    static constexpr double MinimumNativeZoom = 0.25;
    static constexpr double MaximumNativeZoom = 5.0;
    static constexpr std::chrono::milliseconds ColorScriptExtendedTimeout{10000};

    // Cursor mode.
    static constexpr const char* NativeCursorStyleId = "qzo-native-cursor-hidden-style";
    void SetUseApplicationCursor(bool use);
    bool UseApplicationCursor() const { return m_useApplicationCursor; }
    void OnCursorModeChanged(CursorManipulator* sender, const CursorHoverChangedEventArgs& report);
    bool IsWebContentPointerSource(const QObject* source) const;
    void RefreshCursorMode();
    void RefreshCursorModeCore();
    QPointF GetLocalCursorPoint(QPointF pagePosition) const;
    void UpdateCursorAppearance(QString indicatorIcon, QColor indicatorAccent, double indicatorScale,
                                bool indicatorFrame, QString standardIcon, QColor standardAccent,
                                double standardScale, bool standardFrame, QString linkIcon, QColor linkAccent,
                                double linkScale, bool linkFrame);
    const WebCursorLook& IndicatorCursorLook() const { return m_indicatorLook; }
    const WebCursorLook& StandardCursorLook() const { return m_standardLook; }
    const WebCursorLook& LinkCursorLook() const { return m_linkLook; }
    const WebCursorPointerState& PointerState() const { return m_pointer; }
    QCoro::Task<> UpdateNativeCursorSuppressionAsync();

    // Page messages. documentAddress: the address of the document that sent a page message, as the
    // browser's own script world read it; empty for the key relays' messages.
    void OnJavascriptMessage(const QString& message, const QString& documentAddress = QString());
    void OnSelectionManipulatorChanged(const QString& text);
    PageMessageDispatcher& PageMessageReceivers() { return m_pageMessages; }

    // The page's text for the reading modes (the page-text driver is created on first use).
    QCoro::Task<QString> RequestPageTextAsync(std::chrono::milliseconds timeout);
    QCoro::Task<ReadingTextContent> RequestPageTextContentAsync(std::chrono::milliseconds timeout);
    PageReadingDrivers& ReadingDrivers() { return *m_readingDrivers; }

    // Load mask.
    void SetReadabilityLoadMaskEnabled(bool enabled);
    int BeginReadabilityLoadMask();
    void HideReadabilityLoadMask(std::optional<int> key = std::nullopt);
    bool IsReadabilityLoadMaskEnabled() const;
    int ReadabilityLoadMaskKeyCounter() const;
    // The next navigation to an http(s) address asks the server whether its cached copy is still
    // current (a reload).
    void RevalidateNextNavigation() { m_revalidateNextNavigation = true; }
    // The key of the mask the latest navigation began, whatever began after it.
    std::optional<int> NavigationReadabilityLoadMaskKey() const { return m_navigationLoadMaskKey; }
    bool IsReadabilityLoadMaskShown() const;

    // Page state.
    bool IsPageLoaded() const { return m_isPageLoaded; }
    int PageGeneration() const { return m_pageGeneration; }
    const NavigationHistory& History() const { return m_history; }
    QWebEngineView* NativeWebView() const { return m_webView; }
    QWebEngineProfile* Profile() const { return m_profile; }
    QWidget* ScreenBuffer() const { return m_screenBuffer; }
    bool IsControlModeLocked() const { return m_controlModeLocked; }
    IHostClock& Clock() const { return *m_clock; }
    IReadingSession& ReadingSession() const { return *m_readingSession; }

    // The media control bar's buttons go to the reading session (WebViewControlMediaControl.cpp).
    void OnBackClick() override;
    void OnForwardClick() override;
    void OnPlayPauseClick() override;
    void OnUpClick() override;
    void OnDownClick() override;
    // Whether someone (the window) leaves reading itself when an Escape close completes.
    bool HasReadingModeEscapeCloseListener() const;

Q_SIGNALS:
    void WebViewRecreated();
    void NavigationCompleted(const qzo::WebViewControlNavigationCompletedEventArgs& args);
    // The engine's title of the shown document changed.
    void DocumentTitleChanged();
    void SourceChanged(const QString& address);
    void SelectionChanged(const QString& text);
    void JavascriptMessage(const QString& message, const QString& documentAddress);
    void CursorStateChanged(const qzo::WebCursorStateChangedEventArgs& args);
    void MediaControlVisibilityChanged(bool wanted);
    void NextReadingModeRequested();
    void ReadingModeEscapeCloseRequested();
    void ReadingModeRestoredAfterNavigation(int mode);
    void ReadingModeSpeedChanged(int wordSpeedLevel, double lineSpeedFactor);
    void AccessibilityPatchesApplied(const qzo::AccessibilityPatchApplyResult& result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitializeComponent();
    QWebEngineView* CreateNativeWebView();
    void ConfigureNativeWebView(QWebEngineView* view, HostWebPage* page);
    void OnNativeNavigationStarted(HostWebPage* sender, const QUrl& url);
    void OnNativeNavigationCompleted(HostWebPage* sender, const WebViewControlNavigationCompletedEventArgs& args);
    void OnNativeNewWindowRequested(HostWebPage* sender, const QUrl& url);
    void RefreshNativeWebView(const QString& address);
    QCoro::Task<> ShowHistoryEntryAsync(std::optional<QString> entry);
    void DropPageManipulators();
    void DetachCursorManipulator();
    QCoro::Task<> SelectWeightAsync(bool& chosen, bool on, QCoro::Task<> (WebViewControl::*apply)());
    void StartNewPageGeneration();
    void RestackLayers();
    void LayOutLayers();
    bool IsCurrentPage(const HostWebPage* page) const;

    struct Layer
    {
        QPointer<QWidget> Widget;
        int Z = 0;
    };

    std::unique_ptr<IHostClock> m_ownedClock;
    IHostClock* m_clock = nullptr;
    std::unique_ptr<IReadingSession> m_ownedReadingSession;
    IReadingSession* m_readingSession = nullptr;
    QWebEngineProfile* m_profile = nullptr;

    QWidget* m_screenBuffer = nullptr;
    QFrame* m_loadMaskLayer = nullptr;
    QWidget* m_cursorOverlayCanvas = nullptr;
    QWidget* m_cursorIndicator = nullptr;
    std::vector<Layer> m_layers;
    QPointer<QWebEngineView> m_webView;
    QPointer<HostWebPage> m_page;
    std::optional<QColor> m_bufferColor;

    ScriptRunner* m_scriptRunner = nullptr;
    ReadabilityLoadMask* m_loadMask = nullptr;
    PageMessageDispatcher m_pageMessages;
    NavigationHistory m_history;

    bool m_isPageLoaded = false;
    std::optional<int> m_navigationLoadMaskKey;
    bool m_revalidateNextNavigation = false;
    int m_pageGeneration = 0;
    std::unique_ptr<QzoEngineInstaller> m_engineInstaller;
    WebViewSurfaceKeeper* m_surfaceKeeper = nullptr;
    std::unique_ptr<AccessibilityPatchManager> m_patchManager;
    std::shared_ptr<CursorManipulator> m_cursorManipulator;
    std::shared_ptr<ZoomManipulator> m_zoomManipulator;
    std::shared_ptr<OperationModeManipulator> m_operationModeManipulator;
    std::shared_ptr<ScrollManipulator> m_scrollManipulator;
    std::unique_ptr<PageReadingDrivers> m_readingDrivers;
    QDateTime m_coalescingDeadline;
    bool m_skipHistoryOnce = false;
    bool m_refreshAfterNavigation = false;
    std::optional<QString> m_requestedAddress;
    double m_pageZoomFactor = 1.0;
    double m_applicationZoomFactor = 1.0;
    bool m_controlModeLocked = false;
    bool m_inspectEnabled = false;
    bool m_bionicReading = false;
    bool m_italicReading = false;
    bool m_boldReading = false;

    bool m_useApplicationCursor = false;
    WebCursorPointerState m_pointer;
    WebCursorLook m_indicatorLook;
    WebCursorLook m_standardLook;
    WebCursorLook m_linkLook;
};

} // namespace qzo
