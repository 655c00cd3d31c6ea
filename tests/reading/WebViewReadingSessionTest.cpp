/*
 * Takes one web view with its real reading session through the clean, focus and marquee modes and
 * then through a navigation. Two local pages are written first, and the session comes from a
 * factory passed with the host's services. The steps build on each other: a page must have loaded
 * before a mode can read its text, and the mode left open at the end of the first page is the one
 * expected back on the second. Coroutine calls are waited for on the spot, and page events through
 * signal spies.
 */
#include "reading/LineOverlayControl.h"
#include "reading/SimplifyOverlayControl.h"
#include "reading/SingleWordManipulator.h"
#include "reading/WebViewReadingSession.h"

#include "webview/WebViewControl.h"
#include "webview/WebViewProfile.h"

#include "webview/TaskProbe.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

namespace qzo {
namespace {

using test::SpinUntil;

// A real host with its real session: each mode opens on a page, a switch replaces the mode, and
// a navigation brings the mode back on the next page.
TEST(WebViewReadingSession, ModesOpenOnThePageAndComeBackAfterANavigation)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file is closed when the lambda returns, so its content is on disk before the view loads
    // it.
    const auto writePage = [&](const char* name, const char* body) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
        return QUrl::fromLocalFile(file.fileName()).toString();
    };
    const QString first = writePage("first.html", "<html><body><p>First page words</p></body></html>");
    const QString second = writePage("second.html", "<html><body><p>Second page words</p></body></html>");

    // Has no parent, so the test deletes it at the end.
    QWebEngineProfile* profile = WebViewProfile::CreateOffTheRecord(nullptr);
    WebViewHostServices services{nullptr, profile, nullptr, {}};
    // Must be set before the control is built, since the services are handed to its constructor.
    services.ReadingSessionFactory = &WebViewReadingSession::Create;
    auto* control = new WebViewControl(services);
    control->resize(800, 600);
    control->show();
    // A cast to a reference throws if the host made another kind of session, so the test cannot go
    // on with a null pointer.
    auto& session = dynamic_cast<WebViewReadingSession&>(control->ReadingSession());

    // Connected before the navigation starts, so that the signal cannot be missed.
    QSignalSpy completed(control, &WebViewControl::NavigationCompleted);
    control->RenderHTMLCore(first, true, true);
    ASSERT_TRUE(SpinUntil([&] { return completed.count() > 0; }, 20000));

    QCoro::waitFor(session.Flatten());
    EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::CleanMode);
    EXPECT_TRUE(session.IsCleanOverlayVisible());
    auto* clean = control->findChild<SimplifyOverlayControl*>(QStringLiteral("SimplifyOverlay"));
    ASSERT_NE(clean, nullptr);
    EXPECT_EQ(clean->CurrentText(), QStringLiteral("First page words"));

    // Created only now, so it records nothing from the clean mode.
    QSignalSpy media(control, &WebViewControl::MediaControlVisibilityChanged);
    QCoro::waitFor(session.StopReadingModes());
    QCoro::waitFor(session.DisplaySingleWordPerPageWithControls());
    EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::FocusMode);
    EXPECT_FALSE(session.IsCleanOverlayVisible());
    ASSERT_NE(session.WordReader(), nullptr);
    EXPECT_EQ(session.WordReader()->Words().join(' '), QStringLiteral("First page words"));
    ASSERT_FALSE(media.isEmpty());
    EXPECT_TRUE(media.last().at(0).toBool());
    // The page under an opaque reading view is not drawn; it comes back when reading ends.
    const auto webViewHidden = [&] { return control->NativeWebView() && control->NativeWebView()->isHidden(); };
    EXPECT_TRUE(webViewHidden());

    QCoro::waitFor(session.StopReadingModes());
    EXPECT_FALSE(webViewHidden());
    QCoro::waitFor(session.DisplayAsSingleLineWithControls());
    EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::MarqueeMode);
    EXPECT_TRUE(session.IsMarqueeOverlayVisible());
    EXPECT_FALSE(session.IsFocusOverlayVisible());
    EXPECT_TRUE(webViewHidden());

    QSignalSpy restored(control, &WebViewControl::ReadingModeRestoredAfterNavigation);
    // The spy still holds the first navigation, so the wait needs a count higher than this one.
    const int before = completed.count();
    control->RenderHTMLCore(second, true, true);
    ASSERT_TRUE(SpinUntil([&] { return completed.count() > before; }, 20000));
    // The mode comes back through its own signal, so a finished navigation alone does not prove
    // it.
    ASSERT_TRUE(SpinUntil([&] { return restored.count() > 0; }, 15000));
    EXPECT_EQ(restored.at(0).at(0).toInt(), ReadingSession::MarqueeMode);
    EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::MarqueeMode);
    EXPECT_TRUE(session.IsMarqueeOverlayVisible());
    // The remembered mode is used up by the restoring and must not stay behind for a later page.
    EXPECT_EQ(session.PreservedMode(), ReadingSession::NoMode);
    EXPECT_TRUE(webViewHidden());
    QCoro::waitFor(session.StopReadingModes());
    EXPECT_FALSE(webViewHidden());

    delete control;
    // After the control, because a web engine profile has to outlive the pages that use it.
    delete profile;
}

} // namespace
} // namespace qzo
