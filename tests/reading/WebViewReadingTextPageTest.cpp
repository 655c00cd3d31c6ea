/*
 * Follows a text selection from a real page into the cache of the reading text sources. The
 * control reports the selection to its session, the session passes it on, and the sources answer
 * from the cache or, without one, read the whole page. The test selects text by script, removes
 * the selection, clears the cache and finally deletes the host, checking after each step what a
 * reading mode would get.
 */
#include "reading/ReadingTextSources.h"
#include "reading/WebViewReadingTextPage.h"

#include "webview/NullReadingSession.h"
#include "webview/WebViewControl.h"
#include "webview/WebViewProfile.h"

#include "webview/TaskProbe.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineProfile>
#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace qzo {
namespace {

using test::SpinUntil;

// The part of a reading session that this test needs: the host's selection reports go to the cache.
struct SelectionCachingSession : NullReadingSession
{
    // Set after construction because the objects depend on each other in a ring: the control needs
    // the session, the page needs the control and the sources need the page. It has to point to
    // the sources before the first selection is reported.
    ReadingTextSources* Sources = nullptr;
    void UpdateReadingSelectionCache(const QString& text) override { Sources->UpdateReadingSelectionCache(text); }
};

TEST(WebViewReadingTextPage, SelectingTextFillsTheCacheThatTheReadingModesUse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><p id='p'>Words to read</p><p>More <a href='https://example.org/'>link</a></p></body></html>");
    // Writes the buffered text to disk before the page is loaded.
    file.close();

    QtHostClock clock;
    SelectionCachingSession session;
    QWebEngineProfile* profile = WebViewProfile::CreateOffTheRecord(nullptr);
    auto* control = new WebViewControl(WebViewHostServices{&clock, profile, &session, {}});
    WebViewReadingTextPage page(control);
    ReadingTextSources sources(page, clock);
    session.Sources = &sources;
    control->resize(800, 600);
    control->show();

    QSignalSpy completed(control, &WebViewControl::NavigationCompleted);
    control->RenderHTMLCore(QUrl::fromLocalFile(path).toString(), true, true);
    ASSERT_TRUE(SpinUntil([&] { return completed.count() > 0; }, 20000));
    // Has to be in place before the script below selects anything, or that change would go
    // unreported.
    QCoro::waitFor(control->AddTextSelectionListener(false, Color(), Color()));

    // The closing 1 gives the script a plain number as its result.
    QCoro::waitFor(control->EvaluateScriptAsync(QStringLiteral(
        "var r = document.createRange(); r.selectNodeContents(document.getElementById('p'));"
        " getSelection().removeAllRanges(); getSelection().addRange(r); 1")));
    // The report comes back from the page on its own time, so the end of the script is not enough.
    ASSERT_TRUE(SpinUntil([&] { return sources.IsSelectionPresent(); }, 3000));
    EXPECT_EQ(sources.CachedSelection(), QStringLiteral("Words to read"));

    // The page loses its selection; the cached one still opens the reading mode for a moment.
    QCoro::waitFor(control->EvaluateScriptAsync(QStringLiteral("getSelection().removeAllRanges(); 1")));
    // Presence and cached text are separate: the first follows the page at once, the second lasts
    // a little longer.
    ASSERT_TRUE(SpinUntil([&] { return !sources.IsSelectionPresent(); }, 3000));
    EXPECT_EQ(QCoro::waitFor(sources.GetSelectionOrCachedReadingTextAsync()), QStringLiteral("Words to read"));

    // Without a selection the reading modes take the whole page.
    sources.ClearReadingSelection();
    EXPECT_EQ(QCoro::waitFor(sources.GetSelectionOrCachedReadingTextAsync()), QString());
    EXPECT_EQ(QCoro::waitFor(sources.GetFullPageReadingTextAsync()),
              QStringLiteral("Words to read\n\nMore link"));
    const ReadingTextContent content = QCoro::waitFor(sources.GetFullPageReadingTextContentAsync());
    EXPECT_EQ(content.Text, QStringLiteral("Words to read\n\nMore link"));
    ASSERT_EQ(content.Links->size(), 1);
    // Counted in the joined text: 13 characters of the first paragraph, 2 line breaks and the 5 of
    // More with its space put the link at 20.
    EXPECT_EQ(content.Links->at(0).StartIndex, 20);
    EXPECT_EQ(content.Links->at(0).Length, 4);

    // The page object does not own the control and is still used below, after its host has been
    // deleted.
    delete control;
    delete profile;
    // A page whose host is gone answers nothing.
    EXPECT_EQ(QCoro::waitFor(page.RequestPageTextAsync(100ms)), QString());
}

} // namespace
} // namespace qzo
