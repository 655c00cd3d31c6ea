#pragma once

#include "browser/AsyncLock.h"
#include "browser/SchemelessAddressPolicy.h"
#include "browser/chrome/AddressBarPipedText.h"
#include "core/WindowWaits.h"
#include "core/listeners/INamedMessageHandler.h"
#include "core/listeners/INavigationBarListener.h"
#include "core/listeners/ISettingsPanelOwner.h"
#include "core/listeners/ISettingsUpdatedCallback.h"
#include "core/pipe/PipeCommandQueue.h"
#include "core/messages/WebRouteChangedPayload.h"
#include "webview/HostAwaiters.h"
#include "webview/HostClock.h"
#include "core/SettingsEnums.h"
#include "core/UiDispatcher.h"
#include "webview/WebViewControl.h"

#include <QDateTime>
#include <QFuture>
#include <QImage>
#include <QUrl>
#include <QMainWindow>
#include <QPointer>
#include <QPointF>
#include <QtNumeric>
#include <QCoro/QCoroTask>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QTimer;
class QToolButton;
class QWidget;

namespace qzo {

class AddressBarAttentionFade;
class AddressBarIcons;
class AddressBarTheme;
class ChromePanelScale;
class ClientRouteCoalescer;
class AppConfig;
class ApplicationCursorIndicator;
class DebugOverlayController;
class DebugOverlayWindow;
class IPdfLexoraConversionService;
class LexoraWindowPdfHost;
class WindowPdfWorkflow;
class IMakeLexoraConfirmation;
class FontAwesomeIcon;
class IApplicationKeyCapture;
class ISettingsPanel;
class LexoraWindowShortcutHost;
class WindowShortcutDispatcher;
struct WebKeyboardShortcutPayload;
class MediaControlBar;
class NamedPipeServer;
class NavigationBar;
class ReadingSettingsController;
class SecureConnectionFallback;
class RootScrollViewer;
class ZoomStepCover;
class ToastPresenter;
class WebViewReadabilityHost;

// What a window is built with. Anything left empty gets the real thing.
struct LexoraWindowServices
{
    IHostClock* Clock = nullptr;
    WebViewHostServices HostServices;
    // The data folder for the browser's own pages; the configured one when empty.
    QString DataFolder;
    // Base name of the command pipe; the pipe is not opened when empty.
    QString PipeBaseName = QStringLiteral("kx");
    // Asks before a PDF is converted; the modal confirmation dialog when empty.
    std::shared_ptr<IMakeLexoraConfirmation> PdfConfirmation;
    // Sees the application's keys before any widget; the toolkit's application filter when empty.
    IApplicationKeyCapture* KeyCapture = nullptr;
    // The favicon of an address's origin, for the search engine's icon; the shared favicon cache
    // when empty.
    std::function<QFuture<std::optional<QImage>>(const QString& address)> SearchEngineFavicons;
    // Which hosts typed without a scheme open over http; SchemelessAddressPolicy's own rule when
    // empty.
    SchemelessAddressPolicy::PlainHttpHostRule PlainHttpHosts;
};

// The browser's main window: the web view host with the side menu beside it, the address bar
// below it and the window bar above it. It opens the first page, follows the page's navigations
// and in-page routes, restyles each page with the reading settings, takes pipe commands and
// stores its placement when it closes.
class LexoraWindow : public QMainWindow,
                     public INamedMessageHandler,
                     public INavigationBarListener,
                     public ISettingsUpdatedCallback,
                     public ISettingsPanelOwner
{
    Q_OBJECT

public:
    static constexpr int DefaultWidth = 1400;
    static constexpr int DefaultHeight = 720;
    static constexpr std::chrono::milliseconds StartupSanityDelay{3500};
    static constexpr std::chrono::milliseconds RouteSettleDelay{850};
    static constexpr std::chrono::milliseconds ReloadDebounce{250};
    static constexpr std::chrono::milliseconds HostTransitionWindow{1200};
    static constexpr std::chrono::milliseconds TitleTimeout{800};
    static constexpr int FullscreenButtonRightMargin = 25;
    // How long a window manager may take to frame a newly shown window.
    static constexpr std::chrono::milliseconds FrameSettleDelay{400};

    // The normal window: shares the start-up's settings record and writes it on close.
    explicit LexoraWindow(AppConfig& config, LexoraWindowServices services = {});
    // The fallback window: a fresh default record that is never written.
    explicit LexoraWindow(LexoraWindowServices services = {});
    ~LexoraWindow() override;

    // INamedMessageHandler: called on the pipe's thread; queues the command for the UI thread,
    // which runs the waiting commands one per turn. False when the queue is full.
    bool HandleMessage(const QString& message) override;
    const PipeCommandQueue& PipeCommands() const { return m_pipeCommands; }

    // INavigationBarListener: the side menu's buttons (and the same commands from shortcuts).
    void OnColorClick() override;
    void OnFontClick() override;
    void OnTextClick() override;
    void OnReadModeClick() override;
    void OnMakeLexoraClick() override;
    void OnZoomInClick() override;
    void OnZoomOutClick() override;
    void OnHelpClick() override;
    void OnSettingsClick() override;

    // ISettingsUpdatedCallback: the settings record changed in place; re-read and re-apply.
    void UpdatedColor() override;
    void UpdatedFont() override;
    void UpdatedMode() override;
    void UpdatedWeight() override;
    void UpdatedUIScale() override;
    void UpdatedAccent() override;
    void UpdatedWindowTitle() override;
    void UpdatedCursor() override;
    void UpdatedCrashPrevention() override;

    // Opening.
    QCoro::Task<> OnOpenedAsync();
    QCoro::Task<> OpenInitialCustomHtmlSource(QString source, bool startup);
    QCoro::Task<> OpenConfiguredStartupPage(bool startup);
    QCoro::Task<bool> TryOpenStartupAddressAsync(QString address, bool startup);
    QCoro::Task<> OpenStartPage(bool startup);
    QCoro::Task<> OpenMyManual(bool startup);
    QCoro::Task<> OpenInvalidPage();
    void CompleteInteractiveStartupIfAllowed();
    void SchedulePendingStartupSurfaceRecoveryAfterModalDialogs();
    void OpenOnScreen(int screenIndex);

    // Navigation.
    QCoro::Task<> ReloadCurrentPage(bool keepScroll);
    QCoro::Task<> PreviousUrl();
    QCoro::Task<> NextUrl();
    QCoro::Task<> HandleWebRouteChangedAsync(WebRouteChangedPayload payload);
    // documentAddress: the address of the document that sent the message (WebViewControl::JavascriptMessage).
    void OnJavascriptMessage(const QString& message, const QString& documentAddress);
    void ApplyConfiguredWindowTitle(const QString& pageTitle, const QString& address);
    void UpdateAddressBarForClientRoute(const QString& address);
    void UpdateLastVisitedAddress(const QString& address);
    bool IsGeneratedApplicationPageAddress(const QString& address) const;

    // Scripts indicator: shown while the current page has at least one site patch applied.
    void OnAccessibilityPatchesApplied(const AccessibilityPatchApplyResult& result);
    void UpdateScriptsIndicator(const AccessibilityPatchApplyResult& result);
    bool IsScriptsIndicatorResultCurrent(const AccessibilityPatchApplyResult& result) const;
    QToolButton* ScriptsIndicator() const { return m_scriptsIndicator; }
    // Address bar (LexoraWindowAddressBar.cpp): Enter opens the text's target, Escape restores
    // the page's address and gives the page the keyboard back.
    QCoro::Task<> SubmitAddressBarTextAsync(QString text, bool freshWebView = true);
    QCoro::Task<> CancelAddressBarAndRestoreWebViewFocusAsync();
    void QueueAddressBarFaviconRefresh();
    void UpdateAddressBarIconForCurrentInput();
    // "favicon" while the page's favicon shows, else the icon value shown in its place.
    QString AddressBarIconValue() const;
    QString ShownFaviconOrigin() const { return m_shownFaviconKey; }
    // Typing relayed by the page while the address bar captures the keys.
    QCoro::Task<> HandleAddressBarPipedInputAsync(QString type, QString text, QString command);
    bool IsAddressBarTypingSession() const { return m_addressBarTypingSession; }
    AddressBarAttentionFade* AttentionFade() const { return m_addressBarAttentionFade; }

    // State read by tests and by the window's parts.
    AppConfig& Config() { return *m_config; }
    WebViewControl* MainWebViewControl() const { return m_webView; }
    QLineEdit* WebUrlBox() const { return m_urlBox; }
    QWidget* WebPanel() const { return m_webPanel; }
    NavigationBar* SideMenu() const { return m_navigationBar; }
    ToastPresenter* Toast() const { return m_toast; }
    ReadingSettingsController& ReadingSettings() { return *m_readingSettings; }
    MediaControlBar* MainMediaControlBar() const { return m_mediaControlBar; }
    NamedPipeServer* PipeServer() const { return m_pipeServer.get(); }
    QString CurrentPageAddress() const { return m_currentPageAddress; }
    bool IsOpenedSequenceComplete() const { return m_isOpenedSequenceComplete; }
    bool IsInteractiveStartupComplete() const { return m_isInteractiveStartupComplete; }
    int HostTransitionGeneration() const { return m_hostTransitionGeneration; }
    QDateTime HostTransitionDeadline() const { return m_hostTransitionDeadline; }
    std::int32_t NavigationPipelineId() const { return m_navigationPipelineId; }
    bool IsFallbackWindow() const { return m_ownConfig != nullptr; }
    QString DataFolder() const;

    // The debug console: shown while its setting is on and the window is visible and not
    // minimised; DebugOverlay() is none until it was first shown or after it was closed.
    void UpdateDebugOverlayState() override;
    DebugOverlayWindow* DebugOverlay() const;
    QCoro::Task<QString> ExecuteDebugJavaScriptAsync(QString code);

    // Keyboard modes and the side menu floating over the page.
    void ShowNavigationWindow();
    void HideNavigationWindow(bool keepSelection);
    bool IsNavigationWindowVisible() const;
    void SwitchWebViewInaccessible();
    void SwitchWebViewAccessible();
    void ToggleControlModeFromShortcut();
    void RestoreWebViewControlInteraction();
    bool IsControlMode() const { return m_controlMode; }
    QWidget* MenuHintSeparator() const { return m_menuHintSeparator; }
    QWidget* InputOverlay() const { return m_inputOverlay; }

    // Full screen: toggles less than 900 ms apart form a burst, and only the latest one recovers the page.
    void SwitchTrueFullscreen(bool enter);
    int FullscreenBurstCount() const { return m_fullscreenBurstCount; }
    int FullscreenToggleGeneration() const { return m_fullscreenToggleGeneration; }

    // The settings panel over the page.
    QCoro::Task<> OpenSettings();
    QCoro::Task<> CloseSettings();
    void RestoreSettingsFocusAfterPopup() override;
    bool IsSettingsVisible() const { return m_settingsVisible; }
    // ISettingsPanelOwner (LexoraWindowSettingsPanel.cpp); UpdateDebugOverlayState and
    // RestoreSettingsFocusAfterPopup above serve it too.
    void SetReadabilityLoadMaskEnabled(bool enabled) override;
    void SetInspectEnabled(bool enabled) override;
    void RestoreApplicationInteractionAfterPopup() override;
    ISettingsPanel* SettingsPanel() const { return m_settingsPanel; }

    // Application zoom: the whole window magnified about its centre and scrolled by the pointer
    // at its edges (LexoraWindowAppZoom.cpp).
    double ApplicationZoom() const;
    RootScrollViewer* RootScroll() const { return m_rootScrollViewer; }
    ZoomStepCover* AppZoomStepCover() const { return m_zoomStepCover; }
    void ApplyAppZoomCenter(double oldZoom, double newZoom);
    void UpdateWebViewApplicationZoom();
    void ClampRootScrollOffset();
    void UpdateEdgeScrollTimerState();
    bool IsEdgeScrollRunning() const;

    // The pointer the window draws itself while UseApplicationCursor is on (LexoraWindowCursor.cpp).
    ApplicationCursorIndicator* AppCursorIndicator() const { return m_appCursorIndicator; }
    void ApplyApplicationCursorState();
    void EnsureCursorStateApplied(bool force);
    void QueueCursorStateReapply();
    int CursorPollingInterval() const;
    bool IsSystemPointerHidden() const { return m_systemPointerHidden; }

    // PDF documents (LexoraWindowPdf.cpp): opening files, the conversion offer, PDF document mode.
    QCoro::Task<> OpenPdfDocumentAsync();
    QCoro::Task<bool> PromptMakeCurrentPdfLexoraAsync(std::optional<QString> address);
    bool TryPromptMakeLexoraForPdfOnlyAction();
    void UpdatePdfViewerHotKeyStateForAddress(const QString& address);
    void SetPdfDocumentMode(bool mode);
    bool IsPdfDocumentMode() const { return m_pdfDocumentMode; }
    WindowPdfWorkflow& PdfWorkflow() const { return *m_pdfWorkflow; }

    // Keyboard shortcuts (LexoraWindowKeyboard.cpp): every key of the window, the page's included,
    // and the keys the page relays go through one dispatch.
    void HandleWebKeyboardShortcut(const WebKeyboardShortcutPayload& payload);

Q_SIGNALS:
    void OpenedSequenceCompleted();
    void NavigationPipelineFinished(std::int32_t id);
    void SourcePipelineFinished();
    void RouteSettledReapplied(const QString& address);
    // A surface recovery after a window transition begins (reason "fullscreen" or "window-restore").
    void WebViewSurfaceRecoveryStarted(const QString& reason, bool aggressive);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class LexoraWindowPdfHost;
    friend class LexoraWindowShortcutHost;
    void InitializeKeyboardShortcuts();
    LexoraWindow(AppConfig* shared, std::unique_ptr<AppConfig> own, LexoraWindowServices services);
    void InitializePdfWorkflow();
    std::shared_ptr<IPdfLexoraConversionService> CreatePdfLexoraConversionService();

    void InitializeComponent();
    void InitializeDebugOverlay();
    void CloseDebugOverlay();
    void InitializeReadingSettings();
    void InitializeNavigationWindow();
    void InitializeSettingsPanel();
    void FocusSettingsPanel();
    void RepeatSettingsPanelFocus(void (ISettingsPanel::*focus)());
    void RestoreWebViewFocusAfterSettingsClose(int generation);
    QCoro::Task<> RestoreWebViewFocusAfterSettingsCloseDelayedAsync(int generation);
    void RestoreWebViewFocusAfterSettingsClosePass(int generation);
    int SideMenuMinimumWidth() const;
    void PlaceNavigationWindow();
    bool OnTopPanelPointerMoved(QPoint position);
    void LocalNavigationBar_PointerExited();
    // Hides the menu shown by hovering the top panel once the pointer, at globalPointer (none:
    // out of the window), is over neither the top panel nor the menu.
    void HideHoverMenuIfPointerLeft(std::optional<QPointF> globalPointer);
    bool IsBeforeHostTransitionDeadline() const;
    // Takes the keyboard focus out of a control about to be hidden or rebuilt, to the page.
    void MoveFocusOutOf(QWidget* leaving);
    void FocusNavigationWindowForControlMode();
    void QueueNavigationWindowControlFocusRestore();
    QCoro::Task<> FocusNavigationWindowLaterAsync();
    void ApplyControlModeState();
    void RestoreWebViewBrowseInteraction(bool focus);
    void RestoreWebViewInteractionAfterHostTransition(bool focus);
    QCoro::Task<> RestoreWebViewInteractionAfterHostTransitionAsync(bool focus);
    static bool IsShiftDown();
    QCoro::Task<> OpenHelpAsync();
    QWidget* BuildTopPanel();
    QWidget* BuildContentGrid();
    QWidget* BuildWebPanel();
    void RestoreSavedPlacement();
    void FitFirstPlacement();
    void KeepFrameOnScreen();
    QCoro::Task<> KeepFrameOnScreenAsync();
    void InitializeEventHandlers();
    void AttachWebViewEventHandlers();
    QCoro::Task<> PrepareInitialWebViewLayoutAsync();
    void StartPipeServer();
    void WireAddressBar();
    void BuildRootScrollViewer(QWidget* root);
    void ApplyChromeMagnification();
    void ApplyChromePanelScale();
    void RefreshWindowLayoutViewport();
    void OnEdgeScrollTick();

    void InitializePointerTracking();
    bool OnWindowPointerEvent(QObject* watched, QEvent* event);
    void OnWindowActivationChanged();
    void StopPointerTracking();
    void OnPagePointerPressed();
    void UpdateAppCursorIndicator(QPointF point);
    void HideAppCursorIndicator();
    void ApplyAppCursorAppearance(bool text, bool link);
    void ApplyWindowCursorState(bool on);
    void SetSystemPointerHidden(bool hidden);
    void ApplySystemCursorState();
    void StartAppCursorPolling();
    void UpdateCursorPollingInterval(bool active);
    void OnAppCursorPollingTick();
    void SyncCurrentPointerPosition();
    void TakePolledPointerPosition(QPointF pointer);
    void ReinforceApplicationCursorVisibility();
    void OnWebViewCursorStateChanged(const WebCursorStateChangedEventArgs& args);
    std::optional<QPointF> TryGetCurrentPointerPosition(bool allowOutside);
    bool UpdateApplicationCursorOwnedPopupSuspension(QPoint screenPoint);
    void ClearApplicationCursorOwnedPopupSuspension();
    bool IsPointOverWebContent(QPointF point) const;
    bool IsPointOverControl(QPointF point, const QWidget* control) const;
    bool IsWebCursorStateCurrent(QPointF point) const;
    bool IsApplicationOverlayPointerSource(const QObject* source) const;
    void ForgetPointerPositions();
    void HandCursorLooksToHost();
    void MarkWebViewBrowseFocusRestorePending();
    void InitializeAddressBar();
    // The address box in the global accent colour (LexoraWindowAddressBarTheme.cpp).
    void ApplyAddressBarLexoraTheme();
    void UpdateAddressBarBorderForFocus();
    void BeginAddressBarTypingSession();
    void EndAddressBarTypingSession();
    QCoro::Task<> SetWebViewAddressBarCaptureAsync(bool capture);
    void MirrorPipedAddressText();
    bool IsAddressBarTextSearchedWith(SearchEngines engine) const;
    void RestoreWebViewFocusFromBrowserChrome();
    QCoro::Task<> RestoreWebViewFocusFromBrowserChromeDelayedAsync();
    void RestoreWebViewFocusFromBrowserChromePass();
    QCoro::Task<> UpdateAddressBarFaviconForCurrentPageAsync(int requestId);
    QCoro::Task<std::optional<QString>> TryGetFaviconUrlFromDocumentAsync(QUrl page);
    QCoro::Task<std::optional<QImage>> TryDownloadBitmapAsync(QString address);
    // Ends the favicon downloads still running (as the window goes): their work unwinds now.
    void AbandonFaviconDownloads();
    void ApplyFaviconBitmap(std::optional<QImage> image, QString origin, int requestId);

    void ScheduleStartupNavigationSanityCheck();
    QCoro::Task<> RunStartupNavigationSanityCheck(QString captured);
    void ScheduleStartupSurfaceRecoveryAfterBlockingDialog(QString reason);
    QCoro::Task<> RunStartupSurfaceRecovery(QString reason);
    bool IsDialogFocusHandoffActive() const;
    void QueueWebViewBrowseFocusRestore();

    void HandleWindowStateChanged();
    void ScheduleWebViewSurfaceRecoveryAfterRestore(int generation);
    void ScheduleWebViewSurfaceRecoveryAfterFullscreen(int generation, int burstCount);
    QCoro::Task<> RecoverWebViewSurfaceAfterRestoreAsync(int generation, std::chrono::milliseconds delay, QString reason);
    QCoro::Task<> RecoverWebViewSurfaceAfterFullscreenAsync(int generation, int burstCount);
    bool IsWithinFullscreenToggle() const;
    void ApplyWindowDecorationsForCurrentState();

    void MainWebViewControl_NavigationCompleted(const WebViewControlNavigationCompletedEventArgs& args);
    QCoro::Task<> OnMainWebViewNavigationCompletedForReadabilityLoadMask(bool success);
    void MainWebViewControl_SourceChanged(const QString& address);
    void OnSourceChanged(const QString& address);
    void RunSourcePipeline(const QString& address);
    void OnNavigationCompleted();
    std::int32_t BeginNavigationPipeline();
    QCoro::Task<> RunNavigationPipeline(std::int32_t id);
    void ScheduleRouteSettledVisualReapply(const QString& address);
    QCoro::Task<> ReapplyVisualSettingsAfterRouteSettledAsync(QString address, int generation, std::optional<int> loadMaskKey);
    QCoro::Task<> RefreshWindowTitleFromCurrentPageAsync(int requestId);
    QString EngineDocumentTitle(const QString& address) const;
    void OnDocumentTitleChanged();
    QCoro::Task<> ApplyCurrentSettingsAsync(bool alsoApplyReadMode = false);
    void OnReadingModeRestoredAfterNavigation(int mode);
    void OnReadingModeSpeedChanged(int wordSpeedLevel, double lineSpeedFactor);
    // Reading modes (LexoraWindowReadingModes.cpp).
    void InitializeReadingModeHandlers();
    QCoro::Task<> ApplyReadModeAsync(ReadModes mode, bool restoreFocus, bool refreshAfterLeaving);
    QCoro::Task<> CloseReadingModeFromEscapeAsync();
    void RefreshReadingModeAppearance();
    void SetMediaControlBarVisible(bool visible);
    void ReapplyReadingCursorState();
    QCoro::Task<> CycleReadModeFromSideMenuAsync(bool reverse);
    void OnReadingSwitchedOff();
    // The media control bar and the reading tabs' placement (LexoraWindowMediaControlBar.cpp).
    void InitializeMediaControlBar();
    void OnMediaControlBarExpandedChanged();
    void KeepSideMenuAboveMediaControlBar();
    void ColorMediaControlBar();
    void ApplyAppScaleToReadingControls();
    QCoro::Task<> DispatchJavascriptMessageAsync(QString message, QString documentAddress);
    QCoro::Task<> ExecutePipeCommandAsync(QString line);
    void RunNextPipeCommand();
    void FocusAddressBarFromStartPage();
    QColor PageBackgroundColor() const;
    std::optional<int> BeginReadabilityLoadMaskIfEnabled();
    void HideReadabilityLoadMaskIfCurrent(std::optional<int> key);
    bool TryStartShortcutAction(QDateTime& stamp);
    void Post(std::function<void()> action, UiPriority priority);
    void StartDetached(QCoro::Task<> task, const char* what);

    // co_await Delay(ms): resumes on the UI thread after the delay; co_await Yield(priority): when
    // the UI dispatcher reaches that priority. When the window goes first, the wait ends with
    // WindowClosedError thrown, so the waiting work unwinds instead of running on.
    AbandonableDelay Delay(std::chrono::milliseconds delay) { return {*m_clock, delay, m_waits, this}; }
    AbandonableYield Yield(UiPriority priority) { return {this, priority, m_waits}; }
    WindowWaits m_waits;

    std::unique_ptr<AppConfig> m_ownConfig;
    AppConfig* m_config = nullptr;
    LexoraWindowServices m_services;
    std::unique_ptr<QtHostClock> m_ownClock;
    IHostClock* m_clock = nullptr;
    SchemelessAddressPolicy m_schemelessAddresses;
    SecureConnectionFallback* m_secureFallback = nullptr;
    std::unique_ptr<LexoraWindowPdfHost> m_pdfHost;
    std::unique_ptr<WindowPdfWorkflow> m_pdfWorkflow;
    bool m_pdfDocumentMode = false;
    std::unique_ptr<NamedPipeServer> m_pipeServer;
    PipeCommandQueue m_pipeCommands;
    std::unique_ptr<IApplicationKeyCapture> m_ownKeyCapture;
    std::unique_ptr<LexoraWindowShortcutHost> m_shortcutHost;
    AsyncLock m_colorLock;

    // Layout.
    QWidget* m_topPanel = nullptr;
    QLabel* m_appImage = nullptr;
    QToolButton* m_minimizeButton = nullptr;
    QWidget* m_contentGrid = nullptr;
    WebViewControl* m_webView = nullptr;
    QWidget* m_inputOverlay = nullptr;
    QWidget* m_menuHintSeparator = nullptr;
    QObject* m_navigationEvents = nullptr;
    ISettingsPanel* m_settingsPanel = nullptr;
    QWidget* m_webPanel = nullptr;
    QToolButton* m_webReturnImage = nullptr;
    QLabel* m_webFaviconImage = nullptr;
    QLineEdit* m_urlBox = nullptr;
    QToolButton* m_scriptsIndicator = nullptr;
    QToolButton* m_webRefreshImage = nullptr;
    QToolButton* m_webForwardImage = nullptr;
    NavigationBar* m_navigationBar = nullptr;
    ToastPresenter* m_toast = nullptr;
    std::unique_ptr<WebViewReadabilityHost> m_readabilityHost;
    ReadingSettingsController* m_readingSettings = nullptr;
    MediaControlBar* m_mediaControlBar = nullptr;
    DebugOverlayController* m_debugOverlay = nullptr;

    // Start-up state.
    bool m_openedHandlerStarted = false;
    bool m_isOpenedSequenceComplete = false;
    bool m_isInteractiveStartupComplete = false;
    std::optional<QString> m_pendingStartupSurfaceRecoveryReason;

    // Window state.
    Qt::WindowStates m_lastWindowState = Qt::WindowNoState;
    Qt::WindowStates m_stateBeforeFullscreen = Qt::WindowNoState;
    bool m_isMinimized = false;
    int m_hostTransitionGeneration = 0;
    QDateTime m_hostTransitionDeadline;
    QDateTime m_fullscreenStamp;
    QDateTime m_lastFullscreenToggle;
    int m_fullscreenBurstCount = 0;
    int m_fullscreenToggleGeneration = 0;

    // Page state.
    QString m_currentPageAddress;
    std::int32_t m_navigationPipelineId = 0;
    int m_titleRequestId = 0;
    int m_routeSettleGeneration = 0;
    // The page's route reports, at most one per interval (made with the event handlers).
    std::unique_ptr<ClientRouteCoalescer> m_routeCoalescer;
    int m_faviconRequestId = 0;
    QDateTime m_lastReloadOrNavigationTime;
    QDateTime m_backStamp;
    QDateTime m_forwardStamp;
    bool m_preserveScrollOnNextSource = false;
    // The read mode that a source change to this address keeps in place of the default one (a
    // converted document replacing its PDF); used once.
    std::optional<std::pair<QString, ReadModes>> m_readModeKeptForSource;
    bool m_addressBarTypingSession = false;
    bool m_addressBarSubmitted = false;
    bool m_controlMode = false;
    bool m_navigationExitAttached = false;
    bool m_navigationShownByPointer = false;
    QDateTime m_lastModeSwitch;
    QDateTime m_controlModeStamp;
    bool m_settingsVisible = false;
    int m_settingsCloseGeneration = 0;
    QDateTime m_browseFocusRestoreDeadline;
    // Work still running when the window goes checks this before touching the window again.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    AddressBarTheme* m_addressBarTheme = nullptr;

    // Address bar icon.
    FontAwesomeIcon* m_addressBarFallbackIcon = nullptr;
    AddressBarIcons* m_addressBarIcons = nullptr;
    AddressBarAttentionFade* m_addressBarAttentionFade = nullptr;
    ChromePanelScale* m_topPanelScale = nullptr;
    ChromePanelScale* m_webPanelScale = nullptr;
    QNetworkAccessManager* m_faviconNetwork = nullptr;
    QString m_shownFaviconKey;
    std::optional<QImage> m_shownFavicon;
    AddressBarPipedText m_pipedAddress;

    // Application zoom and the drawn pointer.
    QWidget* m_appRootGrid = nullptr;
    RootScrollViewer* m_rootScrollViewer = nullptr;
    QTimer* m_edgeScrollTimer = nullptr;
    ZoomStepCover* m_zoomStepCover = nullptr;
    void CoverWebViewForZoomStep();
    void DismissZoomStepCover();
    QWidget* m_appCursorCanvas = nullptr;
    ApplicationCursorIndicator* m_appCursorIndicator = nullptr;
    QObject* m_pointerEvents = nullptr;
    QTimer* m_cursorPollingTimer = nullptr;
    QPointF m_lastPointerPosition{qQNaN(), qQNaN()};
    QDateTime m_lastPointerActivity;
    bool m_pointerOverPageContent = false;
    bool m_pageCursorInside = false;
    bool m_pageCursorText = false;
    bool m_pageCursorLink = false;
    QPointF m_pageCursorPosition{qQNaN(), qQNaN()};
    QDateTime m_pageCursorReportTime;
    QPointF m_indicatorPosition{qQNaN(), qQNaN()};
    bool m_indicatorText = false;
    bool m_indicatorLink = false;
    bool m_cursorPopupSuspended = false;
    QDateTime m_cursorStateAppliedAt;
    bool m_systemPointerHidden = false;
    std::optional<std::pair<quint64, QPointF>> m_lastPointerDelivery;
    int m_lastPointerDeliveryType = 0;
    bool m_attached = false;
};

} // namespace qzo
