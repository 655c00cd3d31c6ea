#include "browser/LexoraWindow.h"
#include "browser/chrome/NavigationBar.h"
#include "browser/chrome/NavigationBarButton.h"
#include "browser/chrome/ApplicationCursorIndicator.h"
#include "browser/chrome/ReadingSettingsController.h"
#include "browser/chrome/RootScrollViewer.h"
#include "browser/chrome/ZoomStepCover.h"
#include "core/icons/CursorIconCatalog.h"
#include "core/AppConfig.h"
#include "reading/MediaControlBar.h"
#include "reading/ReadingSession.h"
#include "reading/ReadingTabOverlayWindow.h"
#include "reading/SimplifyOverlayControl.h"
#include "reading/SingleWordManipulator.h"
#include "core/SharedDataPaths.h"
#include "settingsui/views/SettingsControl.h"
#include "settingsui/cards/CursorIconSettingCard.h"
#include "settingsui/cards/ToggleSettingCard.h"
#include "core/languages/LanguageUtilities.h"
#include "support/HoldableClock.h"
#include "support/LocalHttpServer.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace qzo;

namespace {

constexpr int kPageTimeoutMs = 60000;

const QByteArray kArticle = R"(<!DOCTYPE html><html><head><title>Article</title></head>
<body><p id="p">Some text to read.</p><a id="a" href="#x">a link</a></body></html>)";

// A link and a paragraph at known places in the page.
const QByteArray kPlacedParts = R"(<!DOCTYPE html><html><head><title>Parts</title><style>
body { margin: 0; } #a { position: absolute; left: 40px; top: 40px; width: 240px; height: 60px; display: block; }
#p { position: absolute; left: 40px; top: 200px; width: 400px; font-size: 40px; margin: 0; }
</style></head><body><a id="a" href="#x">a link</a><p id="p">Some text to read.</p></body></html>)";

using test::HoldableClock;

class LexoraWindowModesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        SharedDataPaths::SetDataDirectory(m_data.path());
        m_server.AddPage(QStringLiteral("/article"), kArticle);
        m_server.AddPage(QStringLiteral("/parts"), kPlacedParts);
        m_config.CustomHtmlSources = {m_server.Url(QStringLiteral("/article")).toString()};
    }

    std::unique_ptr<LexoraWindow> OpenReadyWindow(IHostClock* clock = nullptr)
    {
        LexoraWindowServices services;
        services.Clock = clock;
        services.DataFolder = m_data.path();
        services.PipeBaseName = QString();
        auto window = std::make_unique<LexoraWindow>(m_config, std::move(services));
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return window->IsInteractiveStartupComplete() && window->NavigationPipelineId() > 0;
        }, kPageTimeoutMs));
        return window;
    }

    static bool HasFocusWithin(const QWidget* widget)
    {
        const QWidget* focused = QApplication::focusWidget();
        return focused && (focused == widget || widget->isAncestorOf(focused));
    }

    QTemporaryDir m_data;
    test::LocalHttpServer m_server;
    AppConfig m_config;
};

TEST_F(LexoraWindowModesTest, SideMenuIsHiddenAtStartAndControlModeBringsTheKeyboardThereAndBack)
{
    auto window = OpenReadyWindow();
    NavigationBar* menu = window->SideMenu();
    EXPECT_FALSE(window->IsNavigationWindowVisible());
    EXPECT_TRUE(menu->isHidden());
    EXPECT_TRUE(window->MenuHintSeparator()->isVisible());

    window->SwitchWebViewInaccessible();
    EXPECT_TRUE(window->IsControlMode());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(window->MenuHintSeparator()->isVisible());
    EXPECT_TRUE(window->InputOverlay()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return HasFocusWithin(menu); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->MainWebViewControl()->IsControlModeLocked(); }, 5000));
    // Hiding is refused while the keyboard drives the window.
    window->HideNavigationWindow(false);
    EXPECT_TRUE(menu->isVisible());

    QTest::qWait(300); // past the guard between two mode switches
    window->SwitchWebViewAccessible();
    EXPECT_FALSE(window->IsControlMode());
    EXPECT_TRUE(menu->isHidden());
    EXPECT_TRUE(window->MenuHintSeparator()->isVisible());
    EXPECT_FALSE(window->InputOverlay()->isVisible());
    QWidget* page = window->MainWebViewControl()->NativeWebView();
    EXPECT_TRUE(QTest::qWaitFor([&] { return HasFocusWithin(page); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->MainWebViewControl()->IsControlModeLocked(); }, 5000));

    // A shortcut pressed twice in quick succession switches once.
    QTest::qWait(300);
    window->ToggleControlModeFromShortcut();
    window->ToggleControlModeFromShortcut();
    EXPECT_TRUE(window->IsControlMode());
    QTest::qWait(300);
    window->ToggleControlModeFromShortcut();
    EXPECT_FALSE(window->IsControlMode());
    EXPECT_TRUE(menu->isHidden());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->MainWebViewControl()->IsControlModeLocked(); }, 5000));
}

TEST_F(LexoraWindowModesTest, ShowingTheMenuOnRequestAndLeavingItWithThePointerHidesIt)
{
    auto window = OpenReadyWindow();
    window->ShowNavigationWindow();
    EXPECT_TRUE(window->SideMenu()->isVisible());
    EXPECT_FALSE(window->MenuHintSeparator()->isVisible());
    window->HideNavigationWindow(false);
    EXPECT_TRUE(window->SideMenu()->isHidden());

    // Hovering the top panel away from the full-screen button brings it up.
    QWidget* top = window->findChild<QWidget*>(QStringLiteral("TopPanel"));
    ASSERT_NE(top, nullptr);
    QTest::mouseMove(top, QPoint(top->width() / 3, top->height() / 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->SideMenu()->isVisible(); }, 2000));
}

TEST_F(LexoraWindowModesTest, EveryButtonIsReachableAtTheMinimumSizeAndEveryScale)
{
    auto window = OpenReadyWindow();
    NavigationBar* menu = window->SideMenu();
    auto* scroll = menu->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* content = window->MainWebViewControl()->parentWidget();
    const QList<QSize> sizes{QSize(LexoraWindow::DefaultWidth, LexoraWindow::DefaultHeight), window->minimumSize()};
    for (const QSize size : sizes) {
        for (const double scale : {0.75, 1.0, 1.5, 2.0, 3.0}) {
            SCOPED_TRACE(QStringLiteral("%1x%2 at %3").arg(size.width()).arg(size.height()).arg(scale).toStdString());
            window->resize(size);
            m_config.AppScaleFactor = scale;
            window->UpdatedUIScale();
            window->ShowNavigationWindow();
            QTest::qWait(50);
            EXPECT_TRUE(content->rect().contains(menu->geometry())) << "the menu stays inside the window";
            int shown = 0;
            for (NavigationBarButton* button : menu->Buttons()) {
                if (button->isHidden())
                    continue;
                ++shown;
                scroll->ensureWidgetVisible(button, 0, 0);
                QTest::qWait(5);
                const QRect inViewport(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
                EXPECT_TRUE(scroll->viewport()->rect().contains(inViewport))
                    << button->objectName().toStdString() << " lies out of reach";
            }
            EXPECT_EQ(shown, 8) << "every button but the hidden Lexora one";
            // At the default size and the usual scale every button shows without scrolling.
            if (size.width() == LexoraWindow::DefaultWidth && scale == 1.0)
                EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            window->HideNavigationWindow(false);
        }
    }
}

TEST_F(LexoraWindowModesTest, SettingsPanelTakesTheKeyboardAndGivesItBackToThePage)
{
    auto window = OpenReadyWindow();
    auto* panel = dynamic_cast<SettingsControl*>(window->SettingsPanel());
    ASSERT_NE(panel, nullptr);
    NavigationBar* menu = window->SideMenu();
    QWidget* page = window->MainWebViewControl()->NativeWebView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return HasFocusWithin(page); }, 5000));

    // Opened from control mode: control mode ends, the menu goes, the panel has the keyboard.
    window->SwitchWebViewInaccessible();
    window->OnSettingsClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsSettingsVisible(); }, 2000));
    window->OnSettingsClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsSettingsVisible(); }, 2000));
    QCoro::waitFor(window->OpenSettings());
    const int rebuilds = panel->RebuildCount();
    QCoro::waitFor(window->OpenSettings());
    EXPECT_EQ(panel->RebuildCount(), rebuilds) << "a second opening in a row prepares nothing";
    EXPECT_FALSE(window->IsControlMode());
    EXPECT_TRUE(menu->isHidden());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_GE(panel->MaximumAppScale(), 1.0);
    EXPECT_TRUE(menu->SettingsButton()->isHidden());
    EXPECT_TRUE(menu->ReadModeButton()->isHidden());
    EXPECT_TRUE(QTest::qWaitFor([&] { return HasFocusWithin(panel); }, 5000));
    EXPECT_FALSE(panel->TryNavigateBack()) << "the overview has no page before it";

    // A colour cycle from the side menu shows on the open page at once.
    const int beforeCycle = panel->RebuildCount();
    window->OnColorClick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->RebuildCount() > beforeCycle; }, 2000));
    EXPECT_EQ(panel->ActiveSectionKind(), SettingsSectionKind::Common);

    // Back on the overview closes the panel: the page takes the keyboard back.
    QTest::mouseClick(panel->BackButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->IsSettingsVisible(); }, 2000));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(menu->SettingsButton()->isHidden());
    EXPECT_FALSE(menu->ReadModeButton()->isHidden());
    EXPECT_TRUE(QTest::qWaitFor([&] { return HasFocusWithin(page); }, 5000));

    // Reopened right after a close: the late passes of that close leave the panel its keyboard.
    QCoro::waitFor(window->CloseSettings());
    QCoro::waitFor(window->OpenSettings());
    QTest::qWait(600);
    EXPECT_TRUE(window->IsSettingsVisible());
    EXPECT_TRUE(HasFocusWithin(panel));
}

TEST_F(LexoraWindowModesTest, ABurstOfFullScreenTogglesRecoversThePageOnceAndHarder)
{
    auto window = OpenReadyWindow();
    QSignalSpy recoveries(window.get(), &LexoraWindow::WebViewSurfaceRecoveryStarted);
    window->ShowNavigationWindow();
    for (int toggle = 0; toggle < 3; ++toggle) {
        window->SwitchTrueFullscreen(!window->windowState().testFlag(Qt::WindowFullScreen));
        QTest::qWait(200);
    }
    EXPECT_EQ(window->FullscreenBurstCount(), 3);
    EXPECT_TRUE(window->windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_TRUE(window->SideMenu()->isHidden()) << "full screen puts the menu away";
    EXPECT_TRUE(window->HostTransitionDeadline().isValid());
    ASSERT_TRUE(QTest::qWaitFor([&] { return recoveries.count() > 0; }, 3000));
    QTest::qWait(700);
    ASSERT_EQ(recoveries.count(), 1) << "only the latest toggle recovers the page";
    EXPECT_EQ(recoveries.at(0).at(0).toString(), QStringLiteral("fullscreen"));
    EXPECT_TRUE(recoveries.at(0).at(1).toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->HostTransitionDeadline().isValid(); }, 15000));

    // A toggle on its own, a while later, starts a new count and a gentle recovery.
    QTest::qWait(1000);
    window->SwitchTrueFullscreen(false);
    EXPECT_EQ(window->FullscreenBurstCount(), 1);
    EXPECT_FALSE(window->windowState().testFlag(Qt::WindowFullScreen));
    ASSERT_TRUE(QTest::qWaitFor([&] { return recoveries.count() == 2; }, 3000));
    EXPECT_FALSE(recoveries.at(1).at(1).toBool());

    // A quick second press is ignored.
    QTest::qWait(1000);
    const int generation = window->FullscreenToggleGeneration();
    window->SwitchTrueFullscreen(true);
    window->SwitchTrueFullscreen(false);
    EXPECT_EQ(window->FullscreenToggleGeneration(), generation + 1);
}

TEST_F(LexoraWindowModesTest, LeavingFullScreenEnteredFromMinimisedReturnsToTheNormalState)
{
    auto window = OpenReadyWindow();
    window->showMinimized();
    QTest::qWait(100);
    window->SwitchTrueFullscreen(true);
    EXPECT_TRUE(window->windowState().testFlag(Qt::WindowFullScreen));
    QTest::qWait(150);
    window->SwitchTrueFullscreen(false);
    EXPECT_FALSE(window->windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_FALSE(window->windowState().testFlag(Qt::WindowMinimized));
}

TEST_F(LexoraWindowModesTest, APressOnThePageLeavesControlMode)
{
    auto window = OpenReadyWindow();
    window->SwitchWebViewInaccessible();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->MainWebViewControl()->IsControlModeLocked(); }, 5000));
    QTest::qWait(300); // past the guard between two mode switches

    // A press on the side menu is not a press on the page.
    QTest::mousePress(window->SideMenu(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(window->SideMenu(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(window->IsControlMode());

    QWidget* overlay = window->InputOverlay();
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(overlay->width() - 20, overlay->height() / 2));
    EXPECT_FALSE(window->IsControlMode());
    EXPECT_TRUE(window->SideMenu()->isHidden());
    EXPECT_FALSE(overlay->isVisible());
    QWidget* page = window->MainWebViewControl()->NativeWebView();
    EXPECT_TRUE(QTest::qWaitFor([&] { return HasFocusWithin(page); }, 5000)) << "not left in the address box";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->MainWebViewControl()->IsControlModeLocked(); }, 5000));
}

TEST_F(LexoraWindowModesTest, KeysLandingOnTheWindowRightAfterTheSettingsCloseGoToThePage)
{
    HoldableClock clock;
    auto window = OpenReadyWindow(&clock);
    QWidget* page = window->MainWebViewControl()->NativeWebView();
    window->OnSettingsClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsSettingsVisible(); }, 2000));
    auto* panel = dynamic_cast<SettingsControl*>(window->SettingsPanel());
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel->BackButton(), Qt::LeftButton);
    // The moment after the hand-back is measured on the window's clock: held still here, so a slow
    // machine cannot let it pass while the page takes its focus back.
    clock.Hold();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsSettingsVisible() && HasFocusWithin(page); }, 5000));

    // Still within the moment after the hand-back: a scrolling key on the window refocuses the page.
    window->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window.get(), Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor([&] { return HasFocusWithin(page); }, 2000));

    // Later, the window keeps its keys. On a busy machine the page's own focus hand-back can land
    // late: the window takes the focus again until it keeps it for a while before the key goes.
    clock.Release();
    QTest::qWait(1000);
    for (int attempt = 0; attempt < 10; ++attempt) {
        window->setFocus(Qt::OtherFocusReason);
        QTest::qWait(300);
        if (!HasFocusWithin(page))
            break;
    }
    ASSERT_FALSE(HasFocusWithin(page)) << "the page kept taking the focus back";
    QTest::keyClick(window.get(), Qt::Key_Down);
    QTest::qWait(100);
    EXPECT_FALSE(HasFocusWithin(page));
}

TEST_F(LexoraWindowModesTest, ApplicationZoomMagnifiesTheWindowAndThePointerAtAnEdgeScrollsIt)
{
    auto window = OpenReadyWindow();
    RootScrollViewer* root = window->RootScroll();
    EXPECT_FALSE(window->IsEdgeScrollRunning()) << "no edge scrolling at zoom 1";
    const QSizeF client = root->ClientSize();
    const int topPanelHeight = window->findChild<QWidget*>(QStringLiteral("TopPanel"))->height();

    while (window->ApplicationZoom() < 2.0)
        window->ReadingSettings().IncreaseAppZoom();
    const double zoom = window->ApplicationZoom();
    EXPECT_NEAR(zoom, 2.1, 1e-9);
    EXPECT_NEAR(root->Extent().width(), client.width() * zoom, 1.0);
    EXPECT_NEAR(root->Extent().height(), client.height() * zoom, 1.0);
    // Zoomed about the centre.
    EXPECT_NEAR(root->Offset().x(), (client.width() * zoom - client.width()) / 2, 1.0);
    EXPECT_NEAR(root->Offset().y(), (client.height() * zoom - client.height()) / 2, 1.0);
    WebViewControl* view = window->MainWebViewControl();
    EXPECT_NEAR(view->ApplicationZoomFactor(), zoom, 1e-9);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        auto* native = qobject_cast<QWebEngineView*>(view->NativeWebView());
        return native && std::abs(native->zoomFactor() - zoom * window->Config().ZoomFactor) < 0.01;
    }, 5000)) << "the page is drawn magnified";
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return window->findChild<QWidget*>(QStringLiteral("TopPanel"))->height() > topPanelHeight * 2;
    }, 2000)) << "the chrome grows with the page";

    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }, 2000));
    EXPECT_TRUE(window->IsEdgeScrollRunning());
    const QPointF before = root->Offset();
    QCursor::setPos(window->mapToGlobal(QPoint(window->width() - 1, window->height() / 2)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return root->Offset().x() > before.x() + 50; }, 3000));
    EXPECT_NEAR(root->Offset().y(), before.y(), 1.0) << "the middle of the height does not scroll";
    // Back to the middle: no more scrolling.
    QCursor::setPos(window->mapToGlobal(QPoint(window->width() / 2, window->height() / 2)));
    QTest::qWait(50);
    const QPointF rested = root->Offset();
    QTest::qWait(100);
    EXPECT_EQ(root->Offset(), rested);

    while (window->ApplicationZoom() > 1.0)
        window->ReadingSettings().DecreaseAppZoom();
    EXPECT_EQ(root->Offset(), QPointF(0, 0));
    EXPECT_EQ(root->Extent(), client);
    EXPECT_FALSE(window->IsEdgeScrollRunning());
    EXPECT_NEAR(view->ApplicationZoomFactor(), 1.0, 1e-9);

    // Right after a step the page's last frame, stretched to the view's new size, covers the view
    // while the engine catches up (no empty band on the right and at the bottom), and goes.
    window->ReadingSettings().IncreaseAppZoom();
    ZoomStepCover* cover = window->AppZoomStepCover();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->IsCovering());
    EXPECT_EQ(cover->geometry(), view->rect());
    EXPECT_GT(view->width(), client.width()) << "the view has its new size already";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cover->IsCovering(); }, 5000)) << "the cover does not stay";
}

TEST_F(LexoraWindowModesTest, DrawnPointerFollowsWhatLiesUnderThePointer)
{
    m_config.CustomHtmlSources = {m_server.Url(QStringLiteral("/parts")).toString()};
    m_config.UseApplicationCursor = true;
    m_config.LinkCursorScale = 4;
    m_config.LinkCursorFrameEnabled = true;
    auto window = OpenReadyWindow();
    ApplicationCursorIndicator* indicator = window->AppCursorIndicator();
    WebViewControl* view = window->MainWebViewControl();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->UseApplicationCursor(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->IsSystemPointerHidden() || window->CursorPollingInterval() > 0; }, 5000));

    const auto pointAt = [&](QPoint inPage) {
        QCursor::setPos(view->mapToGlobal(inPage));
        // The page sees the pointer through its own events; the test moves it there by script.
        view->ExecuteScriptAsync(QStringLiteral("document.dispatchEvent(new MouseEvent('mousemove', { clientX: %1, clientY: %2 }));")
                                     .arg(inPage.x())
                                     .arg(inPage.y()));
    };
    const QString linkIcon = CursorIconCatalog::Shared().NormalizeIcon(m_config.LinkCursorIcon);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        pointAt(QPoint(60, 70));
        return indicator->isVisible() && indicator->Kind() == AppCursorKind::Link;
    }, 10000));
    EXPECT_EQ(indicator->IconValue(), linkIcon);
    EXPECT_EQ(indicator->size(), QSize(84, 84)) << "the link scale 4 is drawn as 3";
    EXPECT_TRUE(indicator->IsFrameVisible());
    EXPECT_TRUE(window->IsSystemPointerHidden());

    ASSERT_TRUE(QTest::qWaitFor([&] {
        pointAt(QPoint(60, 220));
        return indicator->isVisible() && indicator->Kind() == AppCursorKind::Text;
    }, 10000));
    // Centred on the pointer.
    const QPoint pointer = window->mapFromGlobal(QCursor::pos());
    EXPECT_NEAR(indicator->geometry().center().x(), pointer.x(), 2);
    EXPECT_NEAR(indicator->geometry().center().y(), pointer.y(), 2);

    // Over the address box the text kind shows whatever the page said last.
    pointAt(QPoint(60, 70));
    QCursor::setPos(window->WebUrlBox()->mapToGlobal(QPoint(20, window->WebUrlBox()->height() / 2)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return indicator->isVisible() && indicator->Kind() == AppCursorKind::Text; }, 3000));

    // Outside the window the indicator goes.
    QCursor::setPos(window->mapToGlobal(QPoint(-200, -200)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return indicator->isHidden(); }, 3000));

    // Switched off: the system pointer is back and nothing is polled.
    window->Config().UseApplicationCursor = false;
    window->UpdatedCursor();
    EXPECT_FALSE(window->IsSystemPointerHidden());
    EXPECT_EQ(window->CursorPollingInterval(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace

TEST_F(LexoraWindowModesTest, FocusFromTheReadModeButtonIsDrivenFromTheMediaBarAndTheTabs)
{
    m_config.EnabledAccessibilityReadModes = QList<ReadModes>{ReadModes::SingleWord};
    auto window = OpenReadyWindow();
    WebViewControl* host = window->MainWebViewControl();
    auto& reading = dynamic_cast<ReadingSession&>(host->ReadingSession());
    MediaControlBar* bar = window->MainMediaControlBar();
    ASSERT_NE(bar, nullptr);
    QWidget* page = host->NativeWebView();

    window->OnReadModeClick();
    // Focus runs once the page text has replaced the loading text.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return reading.ActiveReadingMode() == 2 && reading.WordReader() && reading.WordReader()->IsRunning()
            && reading.TabOverlayWindow();
    }, kPageTimeoutMs));
    EXPECT_EQ(m_config.SelectedAccessibilityReadMode, ReadModes::SingleWord);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 2000));
    ASSERT_NE(reading.TabOverlayWindow(), nullptr);
    EXPECT_TRUE(reading.TabOverlayWindow()->isVisible());

    // The media bar unfolds and drives the reader.
    QTest::mouseClick(bar->ExpanderButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->TransportButtons()[2]->isVisible(); }, 2000));
    const bool running = reading.WordReader()->IsRunning();
    QTest::mouseClick(bar->TransportButtons()[2], Qt::LeftButton);
    EXPECT_NE(reading.WordReader()->IsRunning(), running);
    const int level = m_config.SingleWordReadingSpeedLevel;
    QTest::mouseClick(bar->TransportButtons()[3], Qt::LeftButton);
    EXPECT_NE(m_config.SingleWordReadingSpeedLevel, level) << "a speed step is kept in the settings";

    // The original tab shows the page and hides the bar; the reading tab brings both back.
    reading.TabOverlayWindow()->OriginalTab()->click();
    EXPECT_FALSE(reading.IsFocusOverlayVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar->isVisible(); }, 2000));
    ASSERT_NE(reading.TabOverlayWindow(), nullptr);
    reading.TabOverlayWindow()->ReadingTab()->click();
    EXPECT_TRUE(reading.IsFocusOverlayVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 2000));

    // Escape closes through the window: Default is stored, the bar goes and the page, reloaded as it
    // was before reading, gets the keyboard back.
    QSignalSpy completed(host, &WebViewControl::NavigationCompleted);
    EXPECT_TRUE(reading.RequestCloseReadingTabFromEscape());
    ASSERT_TRUE(QTest::qWaitFor([&] { return reading.ActiveReadingMode() == 0; }, 5000));
    EXPECT_EQ(m_config.SelectedAccessibilityReadMode, ReadModes::Default);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return completed.count() > 0; }, kPageTimeoutMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return HasFocusWithin(page); }, 5000));

    // Leaving once more with nothing open reloads nothing (past the reload's own 1.5 s gap).
    QTest::qWait(1600);
    completed.clear();
    Q_EMIT host->ReadingModeEscapeCloseRequested();
    QTest::qWait(1500);
    EXPECT_EQ(completed.count(), 0);
}

TEST_F(LexoraWindowModesTest, HomeAndEndKeysTakeTheCleanViewToTheStartAndTheEnd)
{
    QByteArray body;
    for (int i = 0; i < 120; ++i)
        body += "<p>Paragraph " + QByteArray::number(i) + " of a page long enough to scroll.</p>";
    m_server.AddPage(QStringLiteral("/long"), "<!DOCTYPE html><html><body>" + body + "</body></html>");
    m_config.CustomHtmlSources = {m_server.Url(QStringLiteral("/long")).toString()};
    m_config.EnabledAccessibilityReadModes = QList<ReadModes>{ReadModes::Simplify};
    auto window = OpenReadyWindow();
    auto& reading = dynamic_cast<ReadingSession&>(window->MainWebViewControl()->ReadingSession());
    auto* clean = window->findChild<SimplifyOverlayControl*>();
    ASSERT_NE(clean, nullptr);

    window->OnReadModeClick();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return reading.ActiveReadingMode() == 1 && clean->CurrentText().contains(QStringLiteral("Paragraph 119"));
    }, kPageTimeoutMs));
    QTest::qWait(200);
    const int end = clean->TextHost()->height() - clean->ScrollViewer()->viewport()->height();
    ASSERT_GT(end, 0);

    QTest::keyClick(window->windowHandle(), Qt::Key_End);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clean->VerticalOffset() == end; }, 2000));
    QTest::keyClick(window->windowHandle(), Qt::Key_Home);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clean->VerticalOffset() == 0; }, 2000));
}

// ---- What a new user meets first -------------------------------------------------------------

namespace {

QWidget* PageInput(LexoraWindow& window)
{
    QWebEngineView* view = window.MainWebViewControl()->NativeWebView();
    return view->focusProxy() ? view->focusProxy() : view;
}

// Keys as the keyboard sends them: to the window, which hands them to whatever has the focus.
// (A modifier given here is pressed again before the key, as a held key repeats.)
void PressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyPress(window->windowHandle(), key, modifiers);
}

void ReleaseKey(QWidget* window, Qt::Key key)
{
    QTest::keyRelease(window->windowHandle(), key, Qt::NoModifier);
}

} // namespace

TEST_F(LexoraWindowModesTest, TheSideMenuHasAnOpaquePanelOverAWhitePage)
{
    auto window = OpenReadyWindow();
    NavigationBar* menu = window->SideMenu();
    EXPECT_EQ(menu->objectName(), QStringLiteral("LocalNavigationBar")) << "the window names the menu after its place";
    window->ShowNavigationWindow();
    ASSERT_TRUE(menu->isVisible());

    // The menu drawn over white: away from the buttons only the panel shows, nearly black.
    QImage shot(menu->size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::white);
    menu->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    const int w = shot.width();
    const int h = shot.height();
    for (const QPoint point : {QPoint(2, h - 3), QPoint(w / 2, h - 3), QPoint(w - 3, h - 3), QPoint(2, h / 2)}) {
        const QColor colour = shot.pixelColor(point);
        EXPECT_LE(std::max({colour.red(), colour.green(), colour.blue()}), 20)
            << point.x() << "," << point.y() << " is " << colour.name().toStdString();
    }
}

TEST_F(LexoraWindowModesTest, TheMenuShownByTheTopPanelHidesWhenThePointerLeavesForThePageOrTheWindow)
{
    auto window = OpenReadyWindow();
    window->resize(1400, 900);
    QTest::qWait(50);
    NavigationBar* menu = window->SideMenu();
    auto* top = window->findChild<QWidget*>(QStringLiteral("TopPanel"));
    ASSERT_NE(top, nullptr);
    QWidget* content = menu->parentWidget();

    // A hover spot of the top panel with page below it and no menu there.
    const auto showByHover = [&](int x) {
        QTest::mouseMove(top, QPoint(x, top->height() / 2));
        return QTest::qWaitFor([&] { return menu->isVisible(); }, 2000);
    };
    ASSERT_TRUE(showByHover(top->width() / 2));
    int spot = -1;
    for (int x = top->width() - 120; x > top->width() / 2 && spot < 0; x -= 40) {
        const QPoint below = content->mapFromGlobal(top->mapToGlobal(QPoint(x, top->height() + 60)));
        if (!menu->geometry().contains(below))
            spot = x;
    }
    ASSERT_GE(spot, 0) << "the menu covers the whole width";
    window->HideNavigationWindow(false);

    // Top panel straight down into the page.
    ASSERT_TRUE(showByHover(spot));
    QWidget* page = PageInput(*window);
    QTest::mouseMove(page, page->mapFromGlobal(top->mapToGlobal(QPoint(spot, top->height() + 60))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isHidden(); }, 2000)) << "top panel to page";

    // Top panel out of the window (each hover moves: the toolkit drops a move that goes nowhere).
    ASSERT_TRUE(showByHover(spot - 10));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window.get(), &leave);
    EXPECT_TRUE(menu->isHidden()) << "top panel out of the window";

    // Moving about the top panel keeps it.
    ASSERT_TRUE(showByHover(spot - 20));
    QTest::mouseMove(top, QPoint(spot - 50, top->height() / 2));
    QTest::qWait(50);
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(LexoraWindowModesTest, AfterAClickOnOneOfItsButtonsTheMenuHidesOnEveryWayOut)
{
    auto window = OpenReadyWindow();
    window->resize(1400, 900);
    QTest::qWait(50);
    NavigationBar* menu = window->SideMenu();
    auto* top = window->findChild<QWidget*>(QStringLiteral("TopPanel"));
    ASSERT_NE(top, nullptr);
    QWidget* content = menu->parentWidget();
    QWidget* page = PageInput(*window);

    // Brought up by the top panel, then a button clicked with the pointer, as a reader does.
    int hoverX = top->width() / 2;
    const auto showAndClick = [&](NavigationBarButton* button) {
        QTest::mouseMove(top, QPoint(hoverX, top->height() / 2));
        hoverX += 10; // each hover moves: the toolkit drops a move that goes nowhere
        if (!QTest::qWaitFor([&] { return menu->isVisible(); }, 2000))
            return false;
        QTest::mouseMove(button, button->rect().center());
        QTest::qWait(50);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QTest::qWait(300);
        return menu->isVisible();
    };
    // A spot of the page right of the menu.
    const auto pageSpot = [&] {
        const QPoint inContent(std::min(content->width() - 40, menu->geometry().right() + 80), content->height() / 2);
        return page->mapFromGlobal(content->mapToGlobal(inContent));
    };

    // Colour: the pointer goes from the menu into the page.
    ASSERT_TRUE(showAndClick(menu->EyeButton()));
    QTest::mouseMove(page, pageSpot());
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isHidden(); }, 2000)) << "menu to page after Color";

    // Weight: a click in the page, with no move before it.
    ASSERT_TRUE(showAndClick(menu->TextButton()));
    QTest::mouseClick(page, Qt::LeftButton, {}, pageSpot());
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isHidden(); }, 2000)) << "click in the page after Weight";

    // Zoom In: the pointer leaves the window from the menu.
    ASSERT_TRUE(showAndClick(menu->ZoomInButton()));
    QCursor::setPos(window->mapToGlobal(QPoint(-200, -200)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isHidden(); }, 2000)) << "out of the window after Zoom In";

    // A click leaves the keyboard with the page: a key typed next does not press the button again.
    const double zoom = window->Config().ZoomFactor;
    ASSERT_TRUE(showAndClick(menu->ZoomInButton()));
    EXPECT_FALSE(HasFocusWithin(menu));
    QTest::qWait(400);
    const double afterClick = window->Config().ZoomFactor;
    EXPECT_GT(afterClick, zoom);
    QTest::keyClick(window->windowHandle(), Qt::Key_Space);
    QTest::qWait(400);
    EXPECT_EQ(window->Config().ZoomFactor, afterClick);
}

TEST_F(LexoraWindowModesTest, NoLightBarLiesOverADarkPageUnderTheTopPanel)
{
    m_server.AddPage(QStringLiteral("/dark"), R"(<!DOCTYPE html><html><head><style>
html, body { margin: 0; height: 100%; overflow: hidden; background: #000; color: #fff; }</style></head><body><p>Dark</p></body></html>)");
    m_config.CustomHtmlSources = {m_server.Url(QStringLiteral("/dark")).toString()};
    auto window = OpenReadyWindow();
    window->resize(1024, 700);
    auto* top = window->findChild<QWidget*>(QStringLiteral("TopPanel"));
    ASSERT_NE(top, nullptr);
    QWidget* page = window->MainWebViewControl();
    ASSERT_TRUE(window->SideMenu()->isHidden());

    // The band where the page meets the top panel, across the window, as the window draws it.
    const QPoint pageTop = page->mapTo(window.get(), QPoint(0, 0));
    const auto brightestInBand = [&] {
        const QImage shot = window->grab().toImage();
        int brightest = 0;
        for (int y = pageTop.y(); y < pageTop.y() + 8; ++y) {
            for (int x = 0; x < window->width(); ++x) {
                const QColor colour = shot.pixelColor(x, y);
                brightest = std::max({brightest, colour.red(), colour.green(), colour.blue()});
            }
        }
        return brightest;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return brightestInBand() < 60; }, 10000))
        << "brightest " << brightestInBand() << " right under the top panel";
    // Nor while the menu shows: its own line lies inside its panel.
    window->ShowNavigationWindow();
    QTest::qWait(50);
    EXPECT_LT(brightestInBand(), 60) << "with the menu shown";
    window->HideNavigationWindow(false);

    // The hint that the menu comes from there lies inside the top panel.
    QWidget* hint = window->MenuHintSeparator();
    EXPECT_TRUE(hint->isVisible());
    ASSERT_TRUE(top->isAncestorOf(hint));
    EXPECT_TRUE(top->rect().contains(QRect(hint->mapTo(top, QPoint(0, 0)), hint->size())));
}

TEST_F(LexoraWindowModesTest, ReleasingAltAfterSteppingThroughTheMenuGivesThePageTheFocus)
{
    auto window = OpenReadyWindow();
    QWidget* page = window->MainWebViewControl()->NativeWebView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return HasFocusWithin(page); }, 5000));
    const QString address = window->WebUrlBox()->text();

    // Alt held through two steps of the menu, then let go.
    PressKey(window.get(), Qt::Key_Alt);
    PressKey(window.get(), Qt::Key_Down, Qt::AltModifier);
    ReleaseKey(window.get(), Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->SideMenu()->isVisible(); }, 5000));
    QTest::qWait(150);
    PressKey(window.get(), Qt::Key_Down, Qt::AltModifier);
    ReleaseKey(window.get(), Qt::Key_Down);
    QTest::qWait(150);
    ReleaseKey(window.get(), Qt::Key_Alt);

    EXPECT_TRUE(QTest::qWaitFor([&] { return window->SideMenu()->isHidden(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return HasFocusWithin(page); }, 5000));
    EXPECT_FALSE(window->WebUrlBox()->hasFocus());
    EXPECT_TRUE(window->WebUrlBox()->selectedText().isEmpty());
    // The next letter typed goes to the page, not over the address.
    QTest::keyClick(window->windowHandle(), Qt::Key_X);
    QTest::qWait(100);
    EXPECT_EQ(window->WebUrlBox()->text(), address);
}

TEST_F(LexoraWindowModesTest, InControlModeTheExpandedMediaBarLeavesEveryMenuButtonInSight)
{
    m_config.EnabledAccessibilityReadModes = QList<ReadModes>{ReadModes::SingleWord};
    auto window = OpenReadyWindow();
    window->resize(900, 600);
    auto& reading = dynamic_cast<ReadingSession&>(window->MainWebViewControl()->ReadingSession());
    MediaControlBar* bar = window->MainMediaControlBar();
    window->OnReadModeClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reading.ActiveReadingMode() == 2 && bar->isVisible(); }, kPageTimeoutMs));

    window->SwitchWebViewInaccessible();
    ASSERT_TRUE(window->SideMenu()->isVisible());
    bar->SetExpanded(true);
    QTest::qWait(50);
    for (NavigationBarButton* button : window->SideMenu()->Buttons()) {
        if (button->isHidden())
            continue;
        SCOPED_TRACE(button->objectName().toStdString());
        // What lies on top at the button's centre is the button (or a part of it).
        const QPoint centre = button->mapTo(window.get(), button->rect().center());
        QWidget* top = window->childAt(centre);
        EXPECT_TRUE(top == button || button->isAncestorOf(top)) << (top ? top->metaObject()->className() : "nothing");
    }

    // One Escape, sent as a key, leaves control mode and the running Focus.
    PressKey(window.get(), Qt::Key_Escape);
    ReleaseKey(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->IsControlMode(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return reading.ActiveReadingMode() == 0; }, 5000));
}

TEST_F(LexoraWindowModesTest, InsideTheSettingsPanelAPageRebuiltByAKeyKeepsTheFocusOnItsCard)
{
    auto window = OpenReadyWindow();
    window->OnSettingsClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->IsSettingsVisible(); }, 2000));
    auto* panel = dynamic_cast<SettingsControl*>(window->SettingsPanel());
    ASSERT_NE(panel, nullptr);
    QTest::qWait(300);
    const auto cards = [&] {
        QList<QWidget*> list = panel->ContentList();
        return list;
    };
    for (QWidget* element : cards()) {
        auto* card = qobject_cast<CursorIconSettingCard*>(element);
        if (card && card->CardBorder() && card->Title() == LanguageUtilities::GetTranslation(QStringLiteral("Cursor"))) {
            QTest::mouseClick(card->CardBorder(), Qt::LeftButton);
            break;
        }
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->CommonSection() == CommonSettingsSectionKind::Cursor; }, 2000));
    QTest::qWait(300); // the new page focuses its first element
    const auto switchCard = [&]() -> ToggleSettingCard* {
        for (QWidget* element : cards()) {
            if (auto* toggle = qobject_cast<ToggleSettingCard*>(element))
                return toggle;
        }
        return nullptr;
    };
    ASSERT_NE(switchCard(), nullptr);
    const auto focusOnSwitch = [&] {
        const QWidget* focused = QApplication::focusWidget();
        ToggleSettingCard* card = switchCard();
        return card && focused && (focused == card || card->isAncestorOf(focused));
    };
    const QString address = window->WebUrlBox()->text();
    switchCard()->CardBorder()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(focusOnSwitch());

    // "Use application cursor" switched by Enter: the page is built anew with more cards.
    const bool before = m_config.UseApplicationCursor;
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_config.UseApplicationCursor != before; }, 2000));
    QTest::qWait(300);
    EXPECT_FALSE(window->WebUrlBox()->hasFocus());
    EXPECT_TRUE(focusOnSwitch());

    // Alt+C cycles the colour and rebuilds the page under the focus again.
    const std::optional<QString> scheme = m_config.SelectedSchemeName;
    QTest::keyClick(window->windowHandle(), Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_config.SelectedSchemeName != scheme; }, 2000));
    QTest::qWait(300);
    EXPECT_FALSE(window->WebUrlBox()->hasFocus());
    EXPECT_TRUE(focusOnSwitch());

    // Typing goes nowhere near the address.
    QTest::keyClick(window->windowHandle(), Qt::Key_X);
    EXPECT_EQ(window->WebUrlBox()->text(), address);
}

TEST_F(LexoraWindowModesTest, WithHidePageUntilStyledThePageShowsOnceItsNavigationIsStyled)
{
    m_config.HidePageUntilReadabilityApplied = true;
    auto window = OpenReadyWindow();
    WebViewControl* host = window->MainWebViewControl();
    // The mask begun with the navigation goes once the page wears its settings, long before the
    // mask's own 10 s fallback.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !host->IsReadabilityLoadMaskShown(); }, 7000));

    QSignalSpy completed(host, &WebViewControl::NavigationCompleted);
    QCoro::waitFor(host->RenderHTMLWithFreshWebView(m_server.Url(QStringLiteral("/parts")).toString(), true, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed.count() > 0; }, kPageTimeoutMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !host->IsReadabilityLoadMaskShown(); }, 7000));
}

TEST_F(LexoraWindowModesTest, TheReadModeIsOnAgainWhenTheSettingsPanelCloses)
{
    m_config.EnabledAccessibilityReadModes = QList<ReadModes>{ReadModes::SingleWord};
    auto window = OpenReadyWindow();
    auto& reading = dynamic_cast<ReadingSession&>(window->MainWebViewControl()->ReadingSession());
    const auto focusShown = [&] {
        return reading.ActiveReadingMode() == 2 && reading.IsFocusOverlayVisible() && window->MainMediaControlBar()->isVisible();
    };

    // On before the panel opened.
    window->OnReadModeClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reading.ActiveReadingMode() == 2; }, kPageTimeoutMs));
    QCoro::waitFor(window->OpenSettings());
    QTest::qWait(200);
    QCoro::waitFor(window->CloseSettings());
    EXPECT_EQ(m_config.SelectedAccessibilityReadMode, ReadModes::SingleWord);
    EXPECT_TRUE(QTest::qWaitFor(focusShown, 10000)) << "on before the panel opened";

    // Chosen in the panel's mode page.
    window->OnReadModeClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reading.ActiveReadingMode() == 0; }, 10000));
    QTest::qWait(1600);
    QCoro::waitFor(window->OpenSettings());
    m_config.SelectedAccessibilityReadMode = ReadModes::SingleWord;
    window->UpdatedMode();
    QTest::qWait(500);
    QCoro::waitFor(window->CloseSettings());
    EXPECT_TRUE(QTest::qWaitFor(focusShown, 10000)) << "chosen in the panel";
}

TEST_F(LexoraWindowModesTest, ReloadAsksTheServerAgainForAPageItMayCache)
{
    test::LocalHttpServer::Route first;
    first.Body = "<!DOCTYPE html><html><body><p>First version</p></body></html>";
    first.ContentType = "text/html; charset=utf-8";
    first.CacheControl = "max-age=3600";
    m_server.SetRoute(QStringLiteral("/changing"), first);
    m_config.CustomHtmlSources = {m_server.Url(QStringLiteral("/changing")).toString()};
    auto window = OpenReadyWindow();
    WebViewControl* host = window->MainWebViewControl();
    const auto pageText = [&] { return QCoro::waitFor(host->EvaluateScriptAsync(QStringLiteral("document.body.innerText"))); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageText().contains(QStringLiteral("First version")); }, 10000));

    test::LocalHttpServer::Route second = first;
    second.Body = "<!DOCTYPE html><html><body><p>Second version</p></body></html>";
    m_server.SetRoute(QStringLiteral("/changing"), second);
    QTest::qWait(400); // past the pause after a navigation
    const int pipeline = window->NavigationPipelineId();
    QTest::keyClick(window->windowHandle(), Qt::Key_F5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->NavigationPipelineId() > pipeline; }, kPageTimeoutMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageText().contains(QStringLiteral("Second version")); }, 10000));
    EXPECT_EQ(m_server.RequestCount(QStringLiteral("/changing")), 2);
}
