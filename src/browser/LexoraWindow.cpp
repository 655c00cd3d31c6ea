/*
 * Builds the browser's main window, opens its first page and then serves the address bar and the
 * commands that arrive through the pipe. The constructors create the widgets and helpers; the
 * first show event posts the opening sequence, which lays out the web view, opens a source or the
 * configured page, and then starts the pipe and wires the address bar. Longer work runs as
 * coroutines on the window's own delays, started detached with their failures logged. When a PDF
 * dialog is in the way at that point, the surface recovery is parked under a reason and taken up
 * again later.
 */
#include "browser/LexoraWindow.h"

#include "browser/ClientRouteCoalescer.h"
#include "browser/LexoraAddressUtilities.h"
#include "browser/SecureConnectionFallback.h"
#include "browser/StartupPageChooser.h"
#include "browser/WindowPlacement.h"
#include "browser/LexoraWindowPdfHost.h"
#include "browser/LexoraWindowShortcutHost.h"
#include "browser/chrome/AddressBarTheme.h"
#include "browser/chrome/NavigationBar.h"
#include "browser/chrome/NavigationBarButton.h"
#include "browser/chrome/ReadingSettingsController.h"
#include "reading/WebViewReadingSession.h"
#include "browser/chrome/ReadingSettingsTexts.h"
#include "browser/chrome/ToastPresenter.h"
#include "browser/keyboard/WindowShortcutDispatcher.h"
#include "browser/pdf/WindowPdfWorkflow.h"
#include "browser/chrome/WebViewReadabilityHost.h"
#include "browser/pages/BuiltInPageWriter.h"
#include "core/AppConfig.h"
#include "core/SharedDataPaths.h"
#include "core/assets/AppAssets.h"
#include "core/pipe/NamedPipeServer.h"
#include "core/search/SearchEngineUtilities.h"
#include "webview/WebViewSurfaceKeeper.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QScreen>
#include <QThread>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace qzo {

Q_LOGGING_CATEGORY(lcWindow, "qzo.browser.window")

namespace {

const QString kChromeButtonStyle = QStringLiteral(
    "QToolButton { color: #FFFFFF; background: transparent; border: 0; font-size: 24px; }"
    "QToolButton:hover { color: #55A012; }");

// The parent owns the button. Without a focus policy, a click on it leaves the keyboard focus
// where it was, for instance in the page.
QToolButton* MakeChromeButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(name);
    button->setAccessibleName(name);
    button->setFixedSize(35, 35);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(kChromeButtonStyle);
    return button;
}

// The task is held by value in this coroutine's frame, so it lives as long as the wait. The text
// behind "what" is only pointed to and must outlive the task; the callers here pass string
// literals.
QCoro::Task<> LogFailures(QCoro::Task<> task, const char* what)
{
    try {
        co_await std::move(task);
    } catch (const WindowClosedError&) {
        // The window went while the work waited: nothing is left to do.
    } catch (const std::exception& error) {
        qCWarning(lcWindow) << what << "failed:" << error.what();
    } catch (...) {
        qCWarning(lcWindow) << what << "failed";
    }
}

// Outside text in the log: its beginning only, so that one junk line cannot flood the log.
QString LogExcerpt(const QString& text)
{
    // A text of 500 characters is logged as its first 200 and an ellipsis; one of exactly 200
    // stays whole.
    constexpr qsizetype limit = 200;
    return text.size() <= limit ? text : text.left(limit) + QStringLiteral("\u2026");
}

} // namespace

// The shared configuration belongs to the caller and must outlive the window. The saved placement
// is applied after the delegated constructor, because it relies on the minimum size set there and
// replaces the first size chosen there.
LexoraWindow::LexoraWindow(AppConfig& config, LexoraWindowServices services)
    : LexoraWindow(&config, nullptr, std::move(services))
{
    RestoreSavedPlacement();
}

// This window owns a fresh configuration and restores no saved placement.
LexoraWindow::LexoraWindow(LexoraWindowServices services)
    : LexoraWindow(nullptr, std::make_unique<AppConfig>(), std::move(services))
{
}

// Callers pass either a shared configuration or an owned one. Members are initialised in the order
// the class declares them, so m_ownConfig must be declared before m_config and m_services before
// m_schemelessAddresses, since the later ones read the earlier.
LexoraWindow::LexoraWindow(AppConfig* shared, std::unique_ptr<AppConfig> own, LexoraWindowServices services)
    : m_ownConfig(std::move(own))
    , m_config(shared ? shared : m_ownConfig.get())
    , m_services(std::move(services))
    , m_schemelessAddresses(m_services.PlainHttpHosts)
{
    // A clock passed in with the services is not owned here; the window makes and owns one only
    // when none is given.
    if (m_services.Clock) {
        m_clock = m_services.Clock;
    } else {
        m_ownClock = std::make_unique<QtHostClock>();
        m_clock = m_ownClock.get();
    }
    // The gaps in the host services are filled before InitializeComponent, which hands them to the
    // web view. A session or factory that was passed in is kept.
    if (!m_services.HostServices.Clock)
        m_services.HostServices.Clock = m_clock;
    if (!m_services.HostServices.ReadingSession && !m_services.HostServices.ReadingSessionFactory)
        m_services.HostServices.ReadingSessionFactory = &WebViewReadingSession::Create;
    m_config->EnsureDefaultSchemes();
    m_config->EnsureDefaultShortcuts();
    InitializePdfWorkflow();

    InitializeComponent();
    // This and the steps below dereference m_webView, which exists only once InitializeComponent
    // has run.
    m_secureFallback = new SecureConnectionFallback(*m_webView, this);
    FitFirstPlacement();
    InitializeReadingSettings();
    InitializeMediaControlBar();
    m_webView->SetReadabilityLoadMaskEnabled(m_config->HidePageUntilReadabilityApplied);
    // HandleWindowStateChanged compares against these two values, so they have to hold the real
    // state before the first change arrives.
    m_isMinimized = windowState().testFlag(Qt::WindowMinimized);
    m_lastWindowState = windowState();
    InitializeDebugOverlay();
    InitializePointerTracking();
    InitializeKeyboardShortcuts();
}

LexoraWindow::~LexoraWindow()
{
    *m_alive = false;
    m_shortcutHost.reset();
    // Work waiting on this window's delays and turns unwinds now, while everything it holds is there.
    m_waits.Abandon();
    // So does the work waiting on the page's answers.
    if (m_webView)
        m_webView->AbandonPendingWork();
    // And the favicon downloads, which would otherwise wait for a reply that goes with the window.
    AbandonFaviconDownloads();
    // The pipe's listener calls this window; it stops before the window goes.
    m_pipeServer.reset();
    // The address box loses the focus while the child widgets are destroyed, after this window's
    // own members are gone: its focus-loss handler must not run then.
    if (m_urlBox)
        m_urlBox->disconnect(this);
    // The side menu's event watcher would act on widgets already half gone.
    delete m_navigationEvents;
    m_navigationEvents = nullptr;
    // The pointer watcher sees the whole application's events; it must not see this window's end.
    delete m_pointerEvents;
    m_pointerEvents = nullptr;
    StopPointerTracking();
    // The controller restyles through the readability host: it goes first.
    delete m_readingSettings;
    m_readingSettings = nullptr;
}

QString LexoraWindow::DataFolder() const
{
    // A folder given with the services takes precedence over the shared data directory.
    return m_services.DataFolder.isEmpty() ? SharedDataPaths::DataDirectory() : m_services.DataFolder;
}

// ---- Layout --------------------------------------------------------------------------------

void LexoraWindow::InitializeComponent()
{
    setWindowTitle(QStringLiteral("Qzo Lexora"));
    resize(DefaultWidth, DefaultHeight);
    setMinimumSize(480, 320);

    auto* root = new QWidget(this);
    root->setObjectName(QStringLiteral("AppRootGrid"));
    root->setStyleSheet(QStringLiteral("#AppRootGrid { background: #000000; }"));
    auto* rows = new QVBoxLayout(root);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The build functions also set the members that later steps use, such as m_webView,
    // m_navigationBar and m_urlBox. The content row alone has a stretch factor, so it takes the
    // spare height: in a window 720 high, bars of 45 and 55 leave 620 for the page.
    rows->addWidget(BuildTopPanel());
    rows->addWidget(BuildContentGrid(), 1);
    rows->addWidget(BuildWebPanel());
    BuildRootScrollViewer(root);

    m_toast = new ToastPresenter(root);
}

void LexoraWindow::InitializeReadingSettings()
{
    // The controller is given references to this host and to the toast, and a pointer to the side
    // menu, so all three must exist first.
    m_readabilityHost = std::make_unique<WebViewReadabilityHost>(m_webView);
    m_readingSettings = new ReadingSettingsController(*m_config, *m_readabilityHost, *m_toast, m_navigationBar,
                                                      &m_colorLock, this);
    m_readingSettings->AvailableSize = [this] { return QSizeF(size()); };
    // The chrome, the media bar and the reading tabs follow the application scale.
    m_readingSettings->AppScaleApplied = [this](double) {
        ApplyChromeMagnification();
        ApplyAppScaleToReadingControls();
    };
    m_readingSettings->AppZoomApplied = [this](double oldZoom, double newZoom) { ApplyAppZoomCenter(oldZoom, newZoom); };
    // The mode is read at each call, so the controller sees a switch to or from the PDF viewer
    // without being told.
    m_readingSettings->ShowsPdfViewer = [this] { return m_pdfDocumentMode; };
    m_navigationBar->SetListener(this);
    m_navigationBar->IsFontButtonAvailable = true;
    m_navigationBar->ApplyNavigationModeAvailability();
    m_navigationBar->SetScale(m_config->AppScaleFactor);
    InitializeNavigationWindow();
    InitializeSettingsPanel();
    m_readingSettings->ApplyColorSchemeChrome();
    m_readingSettings->ClampConfiguredPageZoom();
}

QWidget* LexoraWindow::BuildTopPanel()
{
    m_topPanel = new QWidget(this);
    m_topPanel->setObjectName(QStringLiteral("TopPanel"));
    m_topPanel->setFixedHeight(45);
    m_topPanel->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(m_topPanel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_appImage = new QLabel(m_topPanel);
    m_appImage->setObjectName(QStringLiteral("AppImage"));
    m_appImage->setFixedSize(45, 45);
    m_appImage->setAlignment(Qt::AlignCenter);
    AppAssets::EnsureRegistered();
    // The logo keeps its proportions inside the square: a picture of 90 by 60 becomes 45 by 30 and
    // is centred by the label.
    m_appImage->setPixmap(QPixmap(AppAssets::LogoPath).scaled(45, 45, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    row->addWidget(m_appImage);

    auto* brand = new QLabel(QStringLiteral("LEXORA"), m_topPanel);
    brand->setStyleSheet(QStringLiteral("color: #FFFFFF; font-size: 9pt; font-weight: 700; margin-left: 5px;"));
    row->addWidget(brand, 0, Qt::AlignVCenter);
    row->addStretch(1);

    m_minimizeButton = MakeChromeButton(QStringLiteral("\u2922"), QStringLiteral("MinimizeButton"), m_topPanel);
    // The state is read at the click, so the button also toggles correctly after full screen was
    // changed by other means.
    connect(m_minimizeButton, &QToolButton::clicked, this,
        [this] { SwitchTrueFullscreen(!windowState().testFlag(Qt::WindowFullScreen)); });
    row->addWidget(m_minimizeButton);
    row->addSpacing(25);
    return m_topPanel;
}

QWidget* LexoraWindow::BuildContentGrid()
{
    m_contentGrid = new QWidget(this);
    m_contentGrid->setObjectName(QStringLiteral("ContentGrid"));
    m_contentGrid->setMinimumHeight(100);
    auto* grid = new QGridLayout(m_contentGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    m_webView = new WebViewControl(m_services.HostServices, m_contentGrid);
    m_webView->setObjectName(QStringLiteral("MainWebViewControl"));
    grid->addWidget(m_webView, 0, 1);
    grid->setColumnStretch(1, 1);
    grid->setSpacing(0);

    // The side menu floats over the page; the window shows and places it.
    m_navigationBar = new NavigationBar(m_contentGrid);
    m_navigationBar->setObjectName(QStringLiteral("LocalNavigationBar"));

    m_inputOverlay = new QWidget(m_contentGrid);
    m_inputOverlay->setObjectName(QStringLiteral("InputOverlay"));
    m_inputOverlay->setStyleSheet(QStringLiteral("#InputOverlay { background: rgba(0,0,0,16); }"));
    // The overlay shares the web view's cell and covers it when shown; passing mouse events
    // through keeps the page below clickable.
    m_inputOverlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_inputOverlay->hide();
    grid->addWidget(m_inputOverlay, 0, 1);
    return m_contentGrid;
}

QWidget* LexoraWindow::BuildWebPanel()
{
    m_webPanel = new QWidget(this);
    m_webPanel->setObjectName(QStringLiteral("WebPanel"));
    m_webPanel->setFixedHeight(55);
    auto* row = new QHBoxLayout(m_webPanel);
    row->setContentsMargins(15, 5, 5, 5);
    row->setSpacing(0);

    m_webReturnImage = MakeChromeButton(QStringLiteral("\u2190"), QStringLiteral("WebReturnImage"), m_webPanel);
    row->addWidget(m_webReturnImage);
    row->addSpacing(15);

    m_webFaviconImage = new QLabel(m_webPanel);
    m_webFaviconImage->setObjectName(QStringLiteral("WebFaviconImage"));
    m_webFaviconImage->setFixedSize(30, 30);
    m_webFaviconImage->setAlignment(Qt::AlignCenter);
    m_webFaviconImage->setText(QStringLiteral("\u25CE"));
    m_webFaviconImage->setStyleSheet(QStringLiteral("color: #FFFFFF; font-size: 18px;"));
    row->addWidget(m_webFaviconImage);
    row->addSpacing(12);

    m_urlBox = new QLineEdit(m_webPanel);
    m_urlBox->setObjectName(QStringLiteral("WebUrlBox"));
    m_urlBox->setAccessibleName(QStringLiteral("WebUrlBox"));
    m_urlBox->setFixedHeight(30);
    m_urlBox->setFocusPolicy(Qt::ClickFocus);
    m_addressBarTheme = new AddressBarTheme(m_urlBox, this);
    // The theme object works on the address box and is created just before, so this call has to
    // follow both.
    ApplyAddressBarLexoraTheme();
    row->addWidget(m_urlBox, 1);
    row->addSpacing(8);

    m_scriptsIndicator = MakeChromeButton(QStringLiteral("\u2328"), QStringLiteral("ScriptsIndicatorBorder"), m_webPanel);
    m_scriptsIndicator->hide();
    row->addWidget(m_scriptsIndicator);

    m_webRefreshImage = MakeChromeButton(QStringLiteral("\u27F3"), QStringLiteral("WebRefreshImage"), m_webPanel);
    row->addWidget(m_webRefreshImage);
    row->addSpacing(15);
    m_webForwardImage = MakeChromeButton(QStringLiteral("\u2192"), QStringLiteral("WebForwardImage"), m_webPanel);
    row->addWidget(m_webForwardImage);
    row->addSpacing(15);
    return m_webPanel;
}

void LexoraWindow::RestoreSavedPlacement()
{
    // No saved geometry leaves the size and place chosen by the constructor.
    const std::optional<QRect> saved = WindowPlacement::SavedGeometry(*m_config);
    if (!saved)
        return;
    // A screen may have gone since, or the file holds nonsense: the window must open in sight,
    // and no larger than the screen leaves room for.
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const QRect fitted = WindowPlacement::FitOntoScreens(*saved, screens);
    // The centre decides which screen's free area limits the size. It can fall into a gap between
    // screens, in which case the primary screen is used; with no screen at all the fitted size is
    // taken as it is.
    const QScreen* screen = QGuiApplication::screenAt(fitted.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    setGeometry(QRect(fitted.topLeft(),
        screen ? WindowPlacement::FirstSize(fitted.size(), minimumSize(), screen->availableGeometry()) : fitted.size()));
}

void LexoraWindow::FitFirstPlacement()
{
    // The preferred size is an upper bound: on a small screen the whole window, its own buttons
    // included, must be in sight.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(WindowPlacement::FirstSize(size(), minimumSize(), screen->availableGeometry()));
}

void LexoraWindow::KeepFrameOnScreen()
{
    // In these states the system decides the geometry, and setting one here would work against it.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect client = geometry();
    const QRect frame = frameGeometry();
    // The margins are the frame's thickness on each side. With a client of 800 by 600 at (108,
    // 131) and a frame of 816 by 639 at (100, 100), they are 8, 31, 8 and 8. QRect's right and
    // bottom are inclusive, but the differences cancel that out.
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const QRect fitted = WindowPlacement::FitOntoScreens(client, screens, margins);
    // A window that already fits is left alone, which spares it a needless move.
    if (fitted != client)
        setGeometry(fitted);
}

QCoro::Task<> LexoraWindow::KeepFrameOnScreenAsync()
{
    // The window manager may add its frame late, so the first pass can see margins of zero; the
    // second pass, after the delay, works with the settled frame.
    KeepFrameOnScreen();
    co_await Delay(FrameSettleDelay);
    KeepFrameOnScreen();
}

// ---- Life ----------------------------------------------------------------------------------

void LexoraWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events come again when a hidden window is shown anew; the flag keeps the opening
    // sequence to a single run.
    if (m_openedHandlerStarted)
        return;
    m_openedHandlerStarted = true;
    // Opened: runs once the window is on screen.
    Post([this] { StartDetached(OnOpenedAsync(), "opening the window"); }, UiPriority::Loaded);
    // Once the window manager has framed the window, its frame must be in sight as well.
    Post([this] { StartDetached(KeepFrameOnScreenAsync(), "keeping the window on screen"); }, UiPriority::Loaded);
}

void LexoraWindow::closeEvent(QCloseEvent* event)
{
    if (!IsFallbackWindow()) {
        // For a maximised or full-screen window the normal geometry is the one it returns to, so
        // the saved size is not that of the whole screen. The present geometry serves when there
        // is no valid normal one.
        const QRect normal = normalGeometry();
        WindowPlacement::Store(*m_config, normal.isValid() && !normal.isEmpty() ? normal : geometry());
        // A failed save is logged and the window still closes; letting the exception out of an
        // event handler would break Qt's event loop.
        try {
            QDir().mkpath(SharedDataPaths::DataDirectory());
            m_config->SaveExistingConfig();
        } catch (const std::exception& error) {
            qCWarning(lcWindow) << "the settings could not be saved:" << error.what();
        }
    }
    CloseDebugOverlay();
    // A conversion still running stops at its next page: the program can end without waiting for it.
    m_pdfWorkflow->CancelConversion();
    // So does a PDF download, leaving no file behind.
    m_pdfWorkflow->CancelDownloads();
    event->accept();
}

void LexoraWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        HandleWindowStateChanged();
}

// Compares the new state with the last one seen and starts what the change needs. Minimising
// suspends the surface monitoring and stops there; the other changes schedule a recovery where one
// is needed and give the focus back to the page.
void LexoraWindow::HandleWindowStateChanged()
{
    const Qt::WindowStates state = windowState();
    const Qt::WindowStates previous = m_lastWindowState;
    m_lastWindowState = state;
    const bool minimized = state.testFlag(Qt::WindowMinimized);
    // Qt can report a change that leaves the state as it was; without this return it would raise
    // the generation for nothing.
    if (minimized == m_isMinimized && state == previous)
        return;
    const bool wasMinimized = m_isMinimized;
    m_isMinimized = minimized;
    // The number identifies this change and is handed to the recovery after a restore.
    ++m_hostTransitionGeneration;
    ApplyWindowDecorationsForCurrentState();
    if (minimized) {
        m_hostTransitionDeadline = m_clock->UtcNow().addMSecs(HostTransitionWindow.count());
        m_webView->SurfaceKeeper().Stabilizer().SuspendHostSurfaceMonitoring(QStringLiteral("minimized"));
        UpdateDebugOverlayState();
        return;
    }
    // A return from minimised takes this branch even if the window comes back in full screen, so
    // one change does not schedule both recoveries.
    if (wasMinimized) {
        m_hostTransitionDeadline = m_clock->UtcNow().addMSecs(HostTransitionWindow.count());
        ScheduleWebViewSurfaceRecoveryAfterRestore(m_hostTransitionGeneration);
    } else if (state.testFlag(Qt::WindowFullScreen) != previous.testFlag(Qt::WindowFullScreen) && !IsWithinFullscreenToggle()) {
        // Full screen changed by the system rather than by the window's own toggle.
        ScheduleWebViewSurfaceRecoveryAfterFullscreen(++m_fullscreenToggleGeneration, 1);
    }
    QueueWebViewBrowseFocusRestore();
    UpdateDebugOverlayState();
}

void LexoraWindow::ApplyWindowDecorationsForCurrentState()
{
    // The button keeps its sign while minimised; the state change on restore brings it up to date.
    if (windowState().testFlag(Qt::WindowMinimized))
        return;
    // Full screen has no decorations of its own in Qt; the button shows what it will do.
    m_minimizeButton->setText(windowState().testFlag(Qt::WindowFullScreen) ? QStringLiteral("\u2921") : QStringLiteral("\u2922"));
}

// The index counts from 0, so with two screens 0 and 1 are valid and others are ignored. The
// window moves first, so that it is maximised on the chosen screen.
void LexoraWindow::OpenOnScreen(int screenIndex)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screenIndex < 0 || screenIndex >= screens.size())
        return;
    move(screens.at(screenIndex)->geometry().topLeft());
    setWindowState((windowState() & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
}

// ---- Opening -------------------------------------------------------------------------------

QCoro::Task<> LexoraWindow::OnOpenedAsync()
{
    // The handlers are attached before the first navigation, so that its events find them in
    // place.
    InitializeEventHandlers();
    // A stored factor of 0.5 becomes 1.0 and one of 7 becomes 5.0, before the web view receives
    // it.
    m_config->ZoomFactor = std::clamp(m_config->ZoomFactor, 1.0, 5.0);
    m_webView->AddZoomListener(m_config->ZoomFactor);
    // Work handed to the web view may finish after the window is gone; nothing follows then.
    QPointer<LexoraWindow> guard(this);
    co_await PrepareInitialWebViewLayoutAsync();
    if (!guard)
        co_return;
    // A custom source replaces the configured start page, and only the first of the list is
    // opened.
    if (!m_config->CustomHtmlSources.isEmpty())
        co_await OpenInitialCustomHtmlSource(m_config->CustomHtmlSources.first(), true);
    else
        co_await OpenConfiguredStartupPage(true);
    if (!guard)
        co_return;
    // The pipe starts after the first page has been handed over, so a source sent through it is
    // not overtaken by the start-up page.
    StartPipeServer();
    WireAddressBar();
    // CompleteInteractiveStartupIfAllowed returns without effect until this flag is set.
    m_isOpenedSequenceComplete = true;
    CompleteInteractiveStartupIfAllowed();
    Q_EMIT OpenedSequenceCompleted();
    UpdateDebugOverlayState();
}

QCoro::Task<> LexoraWindow::PrepareInitialWebViewLayoutAsync()
{
    // Yielding at Loaded and later at Render lets the pending layout work run before the web view
    // is shown.
    co_await Yield(UiPriority::Loaded);
    if (m_config->IsFullscreen)
        setWindowState(windowState() | Qt::WindowFullScreen);
    // When full screen and a screen are both configured, the screen has the last word:
    // OpenOnScreen clears full screen and maximises the window.
    if (m_config->Screen >= 0)
        OpenOnScreen(m_config->Screen);
    if (!m_config->IsBrowser)
        m_webPanel->hide();
    co_await Yield(UiPriority::Render);
    m_webView->ShowWebView();
}

void LexoraWindow::StartPipeServer()
{
    // An empty base name means that this window takes no pipe commands.
    if (m_services.PipeBaseName.isEmpty())
        return;
    m_pipeServer = std::make_unique<NamedPipeServer>(m_services.PipeBaseName, this);
    m_pipeServer->Start();
}

void LexoraWindow::WireAddressBar()
{
    // The address bar takes the keyboard when it is clicked or called by its shortcuts, never as
    // the next stop of the focus chain when a focused control elsewhere is hidden or rebuilt.
    m_urlBox->setFocusPolicy(Qt::ClickFocus);
    connect(m_urlBox, &QLineEdit::returnPressed, this,
        [this] { StartDetached(SubmitAddressBarTextAsync(m_urlBox->text()), "opening the typed address"); });
    // QLineEdit sends textEdited for the user's own edits and not for setText, so addresses the
    // window writes into the box do not count as typing.
    connect(m_urlBox, &QLineEdit::textEdited, this, [this] { m_addressBarTypingSession = true; });
    connect(m_urlBox, &QLineEdit::editingFinished, this, [this] {
        // The signal comes for Return as well as for loss of focus. While the box still has the
        // focus the typed text must stay; once it is gone, the box shows the page's address again.
        if (m_urlBox->hasFocus())
            return;
        EndAddressBarTypingSession();
        // The address of the page shown comes first, then the web view's current one, then the one
        // still being requested, so the box is filled even while the first page loads.
        QString shown = m_currentPageAddress;
        if (shown.isEmpty())
            shown = m_webView->CurrentAddressString();
        if (shown.isEmpty())
            shown = m_webView->RequestedAddress().value_or(QString());
        m_urlBox->setText(shown);
    });
    connect(m_webRefreshImage, &QToolButton::clicked, this,
        [this] { StartDetached(ReloadCurrentPage(true), "reloading the page"); });
    connect(m_webReturnImage, &QToolButton::clicked, this, [this] { StartDetached(PreviousUrl(), "going back"); });
    connect(m_webForwardImage, &QToolButton::clicked, this, [this] { StartDetached(NextUrl(), "going forward"); });
    InitializeAddressBar();
}

// The source is taken by value because the caller passes an element of the configuration's list,
// and a pipe command can replace that list while this coroutine waits.
QCoro::Task<> LexoraWindow::OpenInitialCustomHtmlSource(QString source, bool startup)
{
    using Kind = StartupPageChooser::InitialSource::Kind;
    const StartupPageChooser::InitialSource initial = StartupPageChooser::ClassifyInitialSource(source, m_schemelessAddresses);
    if (startup)
        m_webView->SetRefreshSurfaceAfterNextNavigation(true);
    if (initial.Source == Kind::Address) {
        if (const std::optional<QString> pdf = m_pdfWorkflow->TryResolveLocalPdfPath(initial.Text)) {
            co_await m_pdfWorkflow->OpenPdfThroughAddressBarNavigationAsync(*pdf);
        } else {
            m_pdfWorkflow->ForgetRememberedPdf();
            // The http fallback is registered before the navigation starts, so that a secure
            // connection that fails early already finds it.
            m_secureFallback->Expect(initial.Text, initial.InsecureFallbackAddress);
            co_await m_webView->RenderHTMLCore(initial.Text, true, true);
        }
        co_return;
    }
    if (initial.Source == Kind::File) {
        QPointer<LexoraWindow> guard(this);
        // Opening the file tests that it can be read; its content is loaded through the file
        // address and not from this handle.
        QFile file(initial.Text);
        // C++ does not allow co_await inside a catch block, so the outcome is kept in this flag
        // and the error page is opened after the block.
        bool handedOver = false;
        if (file.open(QIODevice::ReadOnly)) {
            const QString address = QUrl::fromLocalFile(QFileInfo(initial.Text).absoluteFilePath()).toString();
            try {
                if (initial.IsPdfFile) {
                    co_await m_pdfWorkflow->OpenPdfThroughAddressBarNavigationAsync(address);
                } else {
                    m_pdfWorkflow->ForgetRememberedPdf();
                    co_await m_webView->RenderHTMLCore(address, true, true);
                }
                handedOver = true;
            } catch (const std::exception& error) {
                qCWarning(lcWindow) << "the start-up file could not be opened:" << error.what();
            }
        }
        if (!handedOver) {
            // An unreadable file must not end the program (and with it the user's session):
            // show the error page, as for any other source that cannot be opened.
            qCWarning(lcWindow) << "the start-up file could not be read; showing the error page";
            if (guard)
                co_await OpenInvalidPage();
        }
        co_return;
    }
    // Both remaining kinds lead to the error page, but only a refused source is logged, with its
    // text shortened.
    if (initial.Source == Kind::Refused)
        qCWarning(lcWindow) << "source refused, showing the error page:" << LogExcerpt(initial.Text);
    co_await OpenInvalidPage();
}

QCoro::Task<> LexoraWindow::OpenConfiguredStartupPage(bool startup)
{
    using Kind = StartupPageChooser::ConfiguredChoice::Kind;
    // The chooser's answer falls into three cases: the manual, an address, or the start page for
    // everything else.
    const StartupPageChooser::ConfiguredChoice choice =
        StartupPageChooser::ChooseConfiguredStartupPage(*m_config, m_schemelessAddresses);
    if (choice.Page == Kind::HelpPage) {
        co_await OpenMyManual(startup);
    } else if (choice.Page == Kind::Address) {
        QPointer<LexoraWindow> guard(this);
        m_secureFallback->Expect(choice.Address, choice.InsecureFallbackAddress);
        // The start page steps in when the address cannot be resolved. The guard is read after the
        // wait, since the window may have gone meanwhile.
        if (!co_await TryOpenStartupAddressAsync(choice.Address, startup) && guard)
            co_await OpenStartPage(startup);
    } else {
        co_await OpenStartPage(startup);
    }
}

// True means that the address was resolved and handed to the web view, not that its page has
// arrived; RunStartupNavigationSanityCheck looks after that later.
QCoro::Task<bool> LexoraWindow::TryOpenStartupAddressAsync(QString address, bool startup)
{
    const std::optional<SchemelessAddressPolicy::Resolution> resolved =
        LexoraAddressUtilities::ResolveStoredStartAddress(address, m_schemelessAddresses);
    if (!resolved)
        co_return false;
    if (startup)
        m_webView->SetRefreshSurfaceAfterNextNavigation(true);
    // A stored address comes here resolved already; its fallback is expected by the caller then.
    if (!resolved->InsecureFallbackAddress.isEmpty())
        m_secureFallback->Expect(resolved->Address, resolved->InsecureFallbackAddress);
    co_await m_webView->RenderHTMLCore(resolved->Address, false, true);
    co_return true;
}

QCoro::Task<> LexoraWindow::OpenStartPage(bool startup)
{
    if (startup)
        m_webView->SetRefreshSurfaceAfterNextNavigation(true);
    // The page is written to a file first and then opened from there. If writing gives no path,
    // nothing is opened and the web view stays as it is.
    if (const std::optional<QString> path = BuiltInPageWriter::Write(BuiltInPageWriter::Page::Start, *m_config, DataFolder()))
        co_await m_webView->RenderHTMLCore(QUrl::fromLocalFile(*path).toString(), true, true);
}

QCoro::Task<> LexoraWindow::OpenMyManual(bool startup)
{
    if (startup)
        m_webView->SetRefreshSurfaceAfterNextNavigation(true);
    if (const std::optional<QString> path = BuiltInPageWriter::Write(BuiltInPageWriter::Page::Manual, *m_config, DataFolder()))
        co_await m_webView->RenderHTMLCore(QUrl::fromLocalFile(*path).toString(), true, true);
}

QCoro::Task<> LexoraWindow::OpenInvalidPage()
{
    if (const std::optional<QString> path = BuiltInPageWriter::Write(BuiltInPageWriter::Page::Invalid, *m_config, DataFolder()))
        co_await m_webView->RenderHTMLCore(QUrl::fromLocalFile(*path).toString(), true, true);
}

bool LexoraWindow::IsDialogFocusHandoffActive() const
{
    return m_pdfWorkflow->IsDialogFocusHandoffActive();
}

void LexoraWindow::CompleteInteractiveStartupIfAllowed()
{
    // The step happens once, after the opening sequence and while the window is visible. A call
    // that comes too early changes nothing, so it can be repeated.
    if (m_isInteractiveStartupComplete || !m_isOpenedSequenceComplete || !isVisible())
        return;
    const bool handoff = IsDialogFocusHandoffActive();
    m_isInteractiveStartupComplete = true;
    // While a dialog holds or awaits the focus, giving it to the page would take it from the
    // dialog. The reason is stored instead, and
    // SchedulePendingStartupSurfaceRecoveryAfterModalDialogs carries on from it.
    if (handoff) {
        m_pendingStartupSurfaceRecoveryReason = QStringLiteral("dialog-handoff");
        m_pdfWorkflow->ScheduleHeldBackOffer();
        return;
    }
    SwitchWebViewAccessible();
    QueueWebViewBrowseFocusRestore();
    m_pdfWorkflow->ScheduleHeldBackOffer();
    ScheduleStartupNavigationSanityCheck();
}

void LexoraWindow::SchedulePendingStartupSurfaceRecoveryAfterModalDialogs()
{
    if (!m_pendingStartupSurfaceRecoveryReason || m_pendingStartupSurfaceRecoveryReason->trimmed().isEmpty()
        || IsDialogFocusHandoffActive())
        return;
    // The reason is copied and cleared before the recovery is scheduled, so a second call finds
    // nothing to do. RunStartupSurfaceRecovery stores it again if another dialog appears.
    const QString reason = *m_pendingStartupSurfaceRecoveryReason;
    m_pendingStartupSurfaceRecoveryReason.reset();
    SwitchWebViewAccessible();
    QueueWebViewBrowseFocusRestore();
    ScheduleStartupSurfaceRecoveryAfterBlockingDialog(reason);
}

void LexoraWindow::QueueWebViewBrowseFocusRestore()
{
    // The conditions are tested when a pass runs and not when it is queued, so a click into the
    // address bar in between keeps the focus there.
    const auto pass = [this] {
        if (!m_isInteractiveStartupComplete || !isVisible() || m_isMinimized || m_settingsVisible || m_controlMode
            || m_urlBox->hasFocus())
            return;
        if (QWidget* native = m_webView->NativeWebView())
            native->setFocus(Qt::OtherFocusReason);
    };
    // Two passes run at different priorities, so the second can win back a focus that moved after
    // the first.
    Post(pass, UiPriority::Input);
    Post(pass, UiPriority::Render);
}

void LexoraWindow::ScheduleStartupNavigationSanityCheck()
{
    // The address is remembered now, in case the web view no longer names one when the delay is
    // over. Without a requested address there is nothing to check.
    const QString captured = m_webView->RequestedAddress().value_or(QString());
    if (captured.trimmed().isEmpty())
        return;
    // An empty box is filled unless the user has begun to type in it.
    if (m_urlBox->text().trimmed().isEmpty() && !m_addressBarTypingSession)
        m_urlBox->setText(captured);
    Post([this, captured] { StartDetached(RunStartupNavigationSanityCheck(captured), "start-up check"); },
        UiPriority::Background);
}

QCoro::Task<> LexoraWindow::RunStartupNavigationSanityCheck(QString captured)
{
    co_await Delay(StartupSanityDelay);
    // The latest request counts, since the user may have gone elsewhere during the delay; the
    // captured address is the fallback.
    QString address = m_webView->RequestedAddress().value_or(QString());
    if (address.trimmed().isEmpty())
        address = captured;
    if (address.trimmed().isEmpty())
        co_return;
    // A current address shows that a page did arrive, so it is enough to make its surface visible.
    // Loading again would throw away what the user already sees.
    if (!m_webView->CurrentAddressString().trimmed().isEmpty()) {
        co_await m_webView->SurfaceKeeper().Stabilizer().EnsureStartupSurfaceVisibleAsync(address);
        co_return;
    }
    qCInfo(lcWindow) << "the first page did not arrive; opening it again in a fresh web view";
    // Text the user is typing is not overwritten, even though the page is opened again.
    if (!m_addressBarTypingSession)
        m_urlBox->setText(address);
    m_webView->SetRefreshSurfaceAfterNextNavigation(true);
    co_await m_webView->RenderHTMLWithFreshWebView(address, false, true);
}

void LexoraWindow::ScheduleStartupSurfaceRecoveryAfterBlockingDialog(QString reason)
{
    Post([this, reason] { StartDetached(RunStartupSurfaceRecovery(reason), "start-up recovery"); },
        UiPriority::Background);
}

QCoro::Task<> LexoraWindow::RunStartupSurfaceRecovery(QString reason)
{
    // Tells whether the recovery must stop here. A hidden or minimised window simply ends it,
    // while an open dialog also puts the reason back, so that the recovery can be scheduled again
    // later.
    const auto parked = [this, &reason] {
        if (!isVisible() || m_isMinimized)
            return true;
        if (IsDialogFocusHandoffActive()) {
            m_pendingStartupSurfaceRecoveryReason = reason;
            return true;
        }
        return false;
    };
    // The two waits add up to 1000 ms, with the window activated after 350. The state is tested
    // after each, because a dialog can open or the window be minimised in the meantime.
    co_await Delay(std::chrono::milliseconds(350));
    if (parked())
        co_return;
    activateWindow();
    co_await Delay(std::chrono::milliseconds(650));
    if (parked())
        co_return;
    const QString current = m_webView->CurrentAddressString();
    const QString requested = m_webView->RequestedAddress().value_or(QString());
    // Three cases follow: nothing was requested, so the start page is opened; a page is there, so
    // its surface is made visible; or a request did not arrive, so it is repeated in a fresh web
    // view.
    if (current.trimmed().isEmpty() && requested.trimmed().isEmpty()) {
        m_webView->SetRefreshSurfaceAfterNextNavigation(true);
        co_await OpenConfiguredStartupPage(true);
    } else if (!current.trimmed().isEmpty()) {
        co_await m_webView->SurfaceKeeper().Stabilizer().EnsureStartupSurfaceVisibleAsync(current);
        // A dialog may have opened during the wait above; taking the focus now would disturb it,
        // so the reason is parked again.
        if (IsDialogFocusHandoffActive()) {
            m_pendingStartupSurfaceRecoveryReason = reason;
        } else {
            activateWindow();
            QueueWebViewBrowseFocusRestore();
        }
    } else {
        m_webView->SetRefreshSurfaceAfterNextNavigation(true);
        co_await m_webView->RenderHTMLWithFreshWebView(requested, false, true);
    }
}

// ---- Pipe commands -------------------------------------------------------------------------

bool LexoraWindow::HandleMessage(const QString& message)
{
    // The reader is woken only when the queue asks for it; lines that join a running series are
    // picked up by the turns already posted. The result is false just for a refused line.
    const PipeCommandQueue::PushOutcome outcome = m_pipeCommands.Push(message);
    if (outcome == PipeCommandQueue::PushOutcome::QueuedWakeReader)
        UiDispatcher::Post(this, [this] { RunNextPipeCommand(); }, UiPriority::Default);
    return outcome != PipeCommandQueue::PushOutcome::Refused;
}

void LexoraWindow::RunNextPipeCommand()
{
    // One command per turn, so that the window stays responsive while a client's lines wait;
    // the next turn is asked for only while lines wait (else the next line wakes this again).
    std::optional<QString> line = m_pipeCommands.TakeNext();
    // A turn that finds no line ends the series.
    if (!line)
        return;
    // The next turn is posted before the command starts, so a command that waits or fails does not
    // hold up the lines behind it. A later command can therefore begin while an earlier one is
    // still waiting.
    Post([this] { RunNextPipeCommand(); }, UiPriority::Default);
    StartDetached(ExecutePipeCommandAsync(std::move(*line)), "pipe command");
}

QCoro::Task<> LexoraWindow::ExecutePipeCommandAsync(QString line)
{
    // The line is split at its first space, so the argument may hold spaces itself: "--source my
    // page.html" gives "--source" and "my page.html". Without a space the argument is empty.
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    const QString word = space < 0 ? line : line.left(space);
    const QString argument = space < 0 ? QString() : line.mid(space + 1);
    if (word == QLatin1String("--weight")) {
        // A toast still showing from an earlier change is removed first, here and in the other
        // setting commands.
        m_readingSettings->CancelAndHideToast();
        co_await m_readingSettings->CycleWeight(false);
    } else if (word == QLatin1String("--readmode")) {
        m_readingSettings->CancelAndHideToast();
        co_await m_readingSettings->CycleReadMode(false);
    } else if (word == QLatin1String("--typeface")) {
        m_readingSettings->CancelAndHideToast();
        co_await m_readingSettings->CycleTypeface(false);
    } else if (word == QLatin1String("--colorassist")) {
        m_readingSettings->CancelAndHideToast();
        co_await m_readingSettings->CycleColor(false);
    } else if (word == QLatin1String("--zoomin")) {
        m_readingSettings->CancelAndHideToast();
        co_await m_readingSettings->IncreaseZoom();
    } else if (word == QLatin1String("--zoomout")) {
        m_readingSettings->CancelAndHideToast();
        co_await m_readingSettings->DecreaseZoom();
    } else if (word == QLatin1String("--settings")) {
        m_readingSettings->CancelAndHideToast();
        co_await OpenSettings();
    } else if (word == QLatin1String("--fullscreen")) {
        // A window already in full screen is left alone; otherwise the remembered earlier state
        // would be overwritten with full screen itself.
        if (!windowState().testFlag(Qt::WindowFullScreen)) {
            m_stateBeforeFullscreen = windowState();
            setWindowState(windowState() | Qt::WindowFullScreen);
        }
    } else if (word == QLatin1String("--screen")) {
        bool ok = false;
        // The number is read by the rules of the default locale. For text such as "abc" the
        // exception ends this command alone, because LogFailures catches and logs it.
        const int index = QLocale().toInt(argument.trimmed(), &ok);
        if (!ok)
            throw std::invalid_argument("--screen needs a whole number");
        OpenOnScreen(index);
    } else if (word == QLatin1String("--source")) {
        const QString source = LexoraAddressUtilities::TrimSourceText(argument);
        if (source.isEmpty())
            co_return;
        using Kind = StartupPageChooser::InitialSource::Kind;
        // The source is classified before anything changes, so a refused or invalid one leaves the
        // present page and the configuration untouched. Passed on directly, it would bring up the
        // error page.
        const Kind kind = StartupPageChooser::ClassifyInitialSource(source, m_schemelessAddresses).Source;
        if (kind == Kind::Refused) {
            qCWarning(lcWindow) << "pipe source refused:" << LogExcerpt(source);
        } else if (kind != Kind::Invalid) {
            m_config->CustomHtmlSources = QStringList{source};
            co_await OpenInitialCustomHtmlSource(source, true);
        }
    } else {
        qCDebug(lcWindow) << "pipe command not handled here:" << LogExcerpt(word);
    }
}

// ---- Helpers -------------------------------------------------------------------------------

void LexoraWindow::Post(std::function<void()> action, UiPriority priority)
{
    // The window is given as the context of the posted action, as in HandleMessage.
    UiDispatcher::Post(this, std::move(action), priority);
}

void LexoraWindow::StartDetached(QCoro::Task<> task, const char* what)
{
    // The task runs on by itself; a failure is logged and ends only that piece of work.
    LogFailures(std::move(task), what);
}

bool LexoraWindow::TryStartShortcutAction(QDateTime& stamp)
{
    // The stamp belongs to the caller, so different shortcuts can keep separate ones. The time
    // comes from the window's clock, which the services can replace.
    return WindowShortcutDispatcher::TryStartShortcutAction(stamp, m_clock->UtcNow());
}

} // namespace qzo
