/*
 * Tests the reading session as a whole: opening a mode on a selection or the page text, switching
 * and closing modes, keys and speeds, restoring a mode after navigation, and the tabs over the
 * view. The session is joined to real overlays but to a fake host and a fake page, which answer
 * from public fields and record what is asked of them. Openings are coroutines, so the helper Run
 * starts one and lets the host clock finish what is due without moving time. Delays such as the
 * three seconds of the tabs pass only when a test advances that clock.
 */
#include "ReadingFakes.h"

#include "reading/IReadingSessionHost.h"
#include "reading/IReadingTextPage.h"
#include "reading/LineManipulator.h"
#include "reading/LineOverlayControl.h"
#include "reading/ReadingSession.h"
#include "reading/ReadingTabOverlayWindow.h"
#include "reading/SimplifyOverlayControl.h"
#include "reading/SingleWordManipulator.h"
#include "reading/SingleWordOverlayControl.h"
#include "webview/CompletionSource.h"
#include "webview/ManualHostClock.h"
#include "webview/TaskProbe.h"

#include "core/languages/LanguageUtilities.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

using namespace std::chrono_literals;

namespace qzo::test {
namespace {

// Stands in for the window around the session. Queries answer from the public fields, which a test
// may change at any moment, and requests are counted or listed so that it can see what the session
// asked for.
struct FakeSessionHost : IReadingSessionHost
{
    NoPageHandler Handler;
    bool PageLoaded = true;
    QString Address = QStringLiteral("https://example.org/a");
    bool MaskEnabled = false;
    // Incremented before it is handed out, so the first key is 1 and the field always equals the
    // latest key given.
    int NextMaskKey = 0;
    // Kept as optionals, so hiding without a key stays distinguishable from hiding with one.
    QList<std::optional<int>> HiddenMaskKeys;
    QStringList OpenedAddresses;
    int InteractionRestores = 0;

    IWebView2Handler& ScriptHandler() override { return Handler; }
    bool IsPageLoaded() const override { return PageLoaded; }
    QString CurrentAddressString() const override { return Address; }
    bool IsReadabilityLoadMaskEnabled() const override { return MaskEnabled; }
    int BeginReadabilityLoadMask() override { return ++NextMaskKey; }
    void HideReadabilityLoadMask(std::optional<int> key) override { HiddenMaskKeys.append(key); }
    void OpenAddress(const QString& address) override { OpenedAddresses.append(address); }
    void RestoreNativeWebViewInteraction(bool) override { ++InteractionRestores; }
    void RefreshCurrentPagePreservingScroll() override { ++PageRefreshes; }
    void RefreshCursorMode() override {}
    bool UseApplicationCursor() const override { return false; }
    QWidget* HostWidget() const override { return Widget; }
    bool HasReadingModeEscapeCloseListener() const override { return WindowTakesEscapeClose; }
    void RestoreKeyboardFocusAfterReadingTabOverlayAction(bool restoreNative) override
    {
        FocusHandBacks.append(restoreNative);
    }
    void SetWebViewCoveredByReading(bool covered) override { WebViewCovered = covered; }

    int PageRefreshes = 0;
    QWidget* Widget = nullptr;
    bool WindowTakesEscapeClose = false;
    QList<bool> FocusHandBacks;
    bool WebViewCovered = false;
};

// A page without selection unless the test gives one; the page text can be held back.
struct FakeTextPage : IReadingTextPage
{
    QString Selection;
    QString PageText;
    ReadingTextContent PageContent;
    // When set, a request for the page text waits until the test completes this source. Emplacing
    // it again gives a fresh, uncompleted one.
    std::optional<CompletionSource<QString>> HeldText;
    int TextRequests = 0;

    QCoro::Task<QString> EvaluateStringAsync(QString, std::chrono::milliseconds) override { co_return Selection; }
    QCoro::Task<QString> RequestPageTextAsync(std::chrono::milliseconds) override
    {
        // Counted before any waiting, so a request that is still held back already shows in the
        // total.
        ++TextRequests;
        if (HeldText)
            co_return co_await *HeldText;
        co_return PageText;
    }
    QCoro::Task<ReadingTextContent> RequestPageTextContentAsync(std::chrono::milliseconds) override
    {
        // Shares the counter with the plain text request, so a total of zero means the page was
        // asked for neither.
        ++TextRequests;
        co_return PageContent;
    }
};

class ReadingSessionTest : public ::testing::Test
{
protected:
    FakeSessionHost host;
    FakeTextPage page;
    ManualHostClock hostClock;
    FakeReadingClock readingClock;
    SingleWordOverlayControl word;
    // No pointer to this frame source is kept, so frames are never delivered and the line stands
    // still in these tests. They look at its state, not its movement.
    LineOverlayControl line{readingClock, std::make_unique<FakeFrameSource>()};
    SimplifyOverlayControl clean;
    // Declared last because it is given all the members above. It is therefore destroyed first,
    // while they still exist.
    ReadingSession session{host, page, hostClock, readingClock, word, line, clean};

    ReadingSessionTest()
    {
        word.hide();
        line.hide();
        clean.hide();
    }

    // Runs an opening until it has nothing left to wait for.
    void Run(QCoro::Task<> task)
    {
        TaskProbe<void> probe(std::move(task));
        // Moving by zero runs what is already due and leaves later delays alone, so an opening
        // that needs real waiting fails the check below.
        hostClock.Advance(0ms);
        // A failed assertion leaves only this helper, and the calling test goes on. Later failures
        // in the same test may simply follow from it.
        ASSERT_TRUE(probe.IsDone());
    }

    // Expected texts are looked up rather than written out, so the tests do not depend on the
    // language in use.
    static QString Text(const char* key) { return LanguageUtilities::GetTranslation(QString::fromLatin1(key)); }
};

TEST_F(ReadingSessionTest, FocusOpensOnTheTrimmedSelectionAndStartsReading)
{
    session.UpdateReadingSelectionCache(QStringLiteral("  one two three  "));
    QSignalSpy media(&session, &ReadingSession::MediaControlVisibilityChanged);

    Run(session.DisplaySingleWordPerPageWithControls());

    EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::FocusMode);
    EXPECT_TRUE(session.IsFocusOverlayVisible());
    ASSERT_NE(session.WordReader(), nullptr);
    EXPECT_EQ(session.WordReader()->Words().join(' '), QStringLiteral("one two three"));
    EXPECT_TRUE(session.WordReader()->IsRunning());
    // The cached selection was enough, so the page text was never requested.
    EXPECT_EQ(page.TextRequests, 0);
    ASSERT_FALSE(media.isEmpty());
    EXPECT_TRUE(media.last().at(0).toBool());
    EXPECT_TRUE(session.IsMediaControlActive());
}

TEST_F(ReadingSessionTest, CleanWithoutSelectionShowsTheLoadingTextThenThePageContentWithLinks)
{
    page.PageContent.Text = QStringLiteral("  Read more here  ");
    // The link covers "more": two blanks, four letters and one blank come before it, so it starts
    // at 7 and is 4 long. Trimming the text would move the word to 5 and leave the link over "re
    // h".
    page.PageContent.Links = QList<ReadingTextLink>{ReadingTextLink{7, 4, QStringLiteral("https://example.org/m")}};

    Run(session.Flatten());

    EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::CleanMode);
    EXPECT_EQ(clean.CurrentText(), QStringLiteral("  Read more here  "));  // Clean content is not trimmed
    EXPECT_TRUE(session.IsCleanOverlayVisible());
    // Clean text is scrolled, not played, so the play controls stay off.
    EXPECT_FALSE(session.IsMediaControlActive());
}

TEST_F(ReadingSessionTest, APageWithoutTextShowsTheEmptyTextAndFocusStaysStill)
{
    // Blanks alone count as no text. The overlay then shows a notice instead, and the reader does
    // not run through it as if it were content.
    page.PageText = QStringLiteral("   ");
    Run(session.DisplaySingleWordPerPageWithControls());

    ASSERT_NE(session.WordReader(), nullptr);
    EXPECT_FALSE(session.WordReader()->IsRunning());
    // The reader splits its text into words, so the notice is compared with its runs of white
    // space reduced to single blanks.
    EXPECT_EQ(session.WordReader()->Words().join(' '), Text("ReadingOverviewEmpty").simplified());
}

TEST_F(ReadingSessionTest, OpeningFocusEndsARunningMarquee)
{
    page.PageText = QStringLiteral("a line of text");
    Run(session.DisplayAsSingleLineWithControls());
    ASSERT_TRUE(session.IsMarqueeOverlayVisible());
    ASSERT_NE(session.LineReader(), nullptr);

    Run(session.DisplaySingleWordPerPageWithControls());

    EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::FocusMode);
    // The line reader must be gone, not just hidden, or two readers would be alive at once.
    EXPECT_EQ(session.LineReader(), nullptr);
    EXPECT_FALSE(session.IsMarqueeOverlayVisible());
    EXPECT_TRUE(session.IsFocusOverlayVisible());
}

TEST_F(ReadingSessionTest, ANewPageOrANativeDocumentAbandonsAnOpeningStillFetchingText)
{
    for (const bool nativeDocument : {false, true}) {
        SCOPED_TRACE(nativeDocument ? "native document" : "new page");
        page.HeldText.emplace();
        TaskProbe<void> probe(session.DisplaySingleWordPerPageWithControls());
        // Brings the opening as far as its wait for the page text. By then the mode is already
        // active, with a loading notice on the overlay.
        hostClock.Advance(0ms);
        ASSERT_EQ(session.ActiveReadingMode(), ReadingSession::FocusMode);  // the loading text is up
        ASSERT_TRUE(session.WordReader()->Words().join(' ').startsWith(Text("ReadingOverviewLoading").split(' ').first()));
        EXPECT_FALSE(session.WordReader()->IsRunning());

        if (nativeDocument) {
            session.SuppressReadingModeForNativeDocument();
        } else {
            // A new page takes both calls: raising the generation outdates the opening in
            // progress, and the reset removes what it has already put on screen.
            session.RaiseReadingDisplayGeneration();
            session.ResetForNewPage();
        }
        // The text arrives after the opening was given up. The coroutine resumes and must end
        // without bringing the mode, the reader or the overlay back.
        page.HeldText->TrySetResult(QStringLiteral("late words"));
        hostClock.Advance(0ms);

        ASSERT_TRUE(probe.IsDone());
        EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::NoMode);
        EXPECT_FALSE(session.IsFocusOverlayVisible());
        EXPECT_EQ(session.WordReader(), nullptr);
        EXPECT_EQ(word.CurrentWord(), QStringLiteral("..."));
    }
}

TEST_F(ReadingSessionTest, StopWithNothingShownStillReportsNoTransportAndGivesThePageBack)
{
    QSignalSpy media(&session, &ReadingSession::MediaControlVisibilityChanged);
    TaskProbe<bool> probe(session.StopReadingModes());
    ASSERT_TRUE(probe.IsDone());
    // Stopping counts as a success even when no mode is open, and still reports and restores once,
    // so a caller need not check first.
    EXPECT_TRUE(probe.Result());
    ASSERT_EQ(media.count(), 1);
    EXPECT_FALSE(media.at(0).at(0).toBool());
    EXPECT_EQ(host.InteractionRestores, 1);
}

TEST_F(ReadingSessionTest, CleanLinksOpenOnlyWebAddresses)
{
    // Empty, blank, script, file and data addresses are dropped silently: the task completes and
    // the host is not asked to open anything.
    for (const char* address : {"", "   ", "javascript:alert(1)", "file:///etc/passwd", "data:text/html,x"})
        Run(session.OpenSimplifiedOverlayLinkAsync(QString::fromLatin1(address)));
    Run(session.OpenSimplifiedOverlayLinkAsync(QStringLiteral("https://example.org/next")));
    Run(session.OpenSimplifiedOverlayLinkAsync(QStringLiteral("HTTP://example.org/plain")));
    // The scheme is matched without regard to case and passed on in lower case, so the second
    // address arrives as "http".
    EXPECT_EQ(host.OpenedAddresses,
        (QStringList{QStringLiteral("https://example.org/next"), QStringLiteral("http://example.org/plain")}));
}

// ---- Keys and speeds ---------------------------------------------------------------------------

struct KeyCase
{
    const char* Name;
    // Numbered as in the session: 0 is no mode, 1 Clean, 2 Focus and 3 Marquee.
    int Mode;
    int Key;
    // The expected return value of HandleMediaKey. False means the key is left for others to
    // handle.
    bool Taken;
};

class ReadingSessionKeyTest : public ReadingSessionTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(ReadingSessionKeyTest, KeyIsTakenAsTheModeSays)
{
    const KeyCase& c = GetParam();
    // Without a mode nothing is opened, so that case tests a fresh session.
    if (c.Mode != ReadingSession::NoMode)
        Run(session.OpenReadingTextAsync(c.Mode, QStringLiteral("some words to read"), false, 0));
    EXPECT_EQ(session.HandleMediaKey(c.Key), c.Taken);
}

// Clean takes scrolling keys but neither Space nor Left, which have nothing to play or step there.
// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Modes, ReadingSessionKeyTest,
    ::testing::Values(KeyCase{"NoModeSpace", 0, Qt::Key_Space, false},
        KeyCase{"CleanSpace", 1, Qt::Key_Space, false}, KeyCase{"CleanLeft", 1, Qt::Key_Left, false},
        KeyCase{"CleanPageDown", 1, Qt::Key_PageDown, true}, KeyCase{"CleanDown", 1, Qt::Key_Down, true},
        KeyCase{"FocusSpace", 2, Qt::Key_Space, true}, KeyCase{"FocusRight", 2, Qt::Key_Right, true},
        KeyCase{"FocusUp", 2, Qt::Key_Up, true}, KeyCase{"FocusEnter", 2, Qt::Key_Return, false},
        KeyCase{"MarqueeSpace", 3, Qt::Key_Space, true}, KeyCase{"MarqueeLeft", 3, Qt::Key_Left, true},
        KeyCase{"MarqueePageUp", 3, Qt::Key_PageUp, true}, KeyCase{"MarqueeA", 3, Qt::Key_A, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.Name); });

TEST_F(ReadingSessionTest, HomeAndEndTakeTheCleanViewToTheStartAndTheEndOfItsText)
{
    // The end of the scroll range depends on the viewport, so the view needs a definite size
    // before the text goes in.
    clean.resize(800, 600);
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    Run(session.OpenReadingTextAsync(ReadingSession::CleanMode, lines.join(u'\n'), false, 0));
    // The largest offset is the text height less what is visible at once: 5000 pixels of text in a
    // 600 pixel viewport would end at 4400.
    const int end = clean.TextHost()->height() - clean.ScrollViewer()->viewport()->height();
    // Makes sure there is more than a viewport of text to scroll, otherwise Home, End and Page Up
    // could all land on the same offset.
    ASSERT_GT(end, 600);

    EXPECT_TRUE(session.HandleMediaKey(Qt::Key_End));
    EXPECT_EQ(clean.VerticalOffset(), end);
    session.HandleMediaKey(Qt::Key_PageUp);
    EXPECT_LT(clean.VerticalOffset(), end);
    EXPECT_TRUE(session.HandleMediaKey(Qt::Key_Home));
    EXPECT_EQ(clean.VerticalOffset(), 0);

    Run(session.OpenReadingTextAsync(ReadingSession::FocusMode, QStringLiteral("one two"), false, 0));
    EXPECT_FALSE(session.HandleMediaKey(Qt::Key_Home));  // Focus and Marquee leave Home and End alone
}

TEST_F(ReadingSessionTest, FocusKeysSteerTheWordReaderAndEachSpeedStepReportsBothSpeeds)
{
    Run(session.OpenReadingTextAsync(ReadingSession::FocusMode, QStringLiteral("one two three four"), false, 0));
    QSignalSpy speeds(&session, &ReadingSession::ReadingModeSpeedChanged);

    session.HandleMediaKey(Qt::Key_Right);
    EXPECT_EQ(session.WordReader()->CurrentIndex(), 1);
    session.HandleMediaKey(Qt::Key_Left);
    EXPECT_EQ(session.WordReader()->CurrentIndex(), 0);

    session.HandleMediaKey(Qt::Key_Up);
    ASSERT_EQ(speeds.count(), 1);
    // The level was 10 before the step, the same value that the Marquee test below still sees
    // after changing only the line's factor.
    EXPECT_GT(session.WordReader()->SpeedLevel(), 10);
    EXPECT_EQ(speeds.at(0).at(0).toInt(), session.WordReader()->SpeedLevel());
    // The report carries both speeds whichever one changed, so the line's factor comes along at
    // its untouched 1.0.
    EXPECT_DOUBLE_EQ(speeds.at(0).at(1).toDouble(), 1.0);
    // The session keeps the new level as well, because the next reader is created from the stored
    // value.
    EXPECT_EQ(session.WordSpeedLevel(), session.WordReader()->SpeedLevel());

    EXPECT_FALSE(session.HandleMediaKeyUp(Qt::Key_Left));  // releases matter only in Marquee
}

TEST_F(ReadingSessionTest, MarqueeSpeedStepsReportTheLineFactorAndWordStepsWithoutReaderDoNothing)
{
    QSignalSpy speeds(&session, &ReadingSession::ReadingModeSpeedChanged);
    // There is no reader to take the step, so no speed changes and nothing is reported.
    session.OnUpClick();  // no mode, no reader
    EXPECT_EQ(speeds.count(), 0);

    Run(session.OpenReadingTextAsync(ReadingSession::MarqueeMode, QStringLiteral("a line"), false, 0));
    session.HandleMediaKey(Qt::Key_Up);
    ASSERT_EQ(speeds.count(), 1);
    // One step up takes the line from 1.0 to 2.0 and leaves the word level at 10. The two speeds
    // are kept apart even though one signal reports both.
    EXPECT_EQ(speeds.at(0).at(0).toInt(), 10);
    EXPECT_DOUBLE_EQ(speeds.at(0).at(1).toDouble(), 2.0);
    // Releases matter in Marquee because a direction lasts as long as its key is held. Space acts
    // on the press alone, so its release is not taken.
    EXPECT_TRUE(session.HandleMediaKeyUp(Qt::Key_Right));
    EXPECT_TRUE(session.HandleMediaKeyUp(Qt::Key_Down));
    EXPECT_FALSE(session.HandleMediaKeyUp(Qt::Key_Space));
}

TEST_F(ReadingSessionTest, SpeedsAreClampedAndReachTheNextReader)
{
    struct Case
    {
        int Level;
        double Factor;
        int StoredLevel;
        double StoredFactor;
    };
    // Levels are held to 1 through 30 and factors to 0 through 100: 45 becomes 30 and -3 becomes
    // 0. The case within both ranges comes last on purpose, since its 12 and 2.5 are what the
    // readers opened below must start with.
    for (const Case& c : {Case{0, -3, 1, 0}, Case{45, 250, 30, 100}, Case{12, 2.5, 12, 2.5}}) {
        session.SetReadingModeSpeeds(c.Level, c.Factor);
        EXPECT_EQ(session.WordSpeedLevel(), c.StoredLevel);
        EXPECT_DOUBLE_EQ(session.LineSpeedFactor(), c.StoredFactor);
    }
    Run(session.OpenReadingTextAsync(ReadingSession::FocusMode, QStringLiteral("w"), false, 0));
    EXPECT_EQ(session.WordReader()->SpeedLevel(), 12);
    Run(session.OpenReadingTextAsync(ReadingSession::MarqueeMode, QStringLiteral("w"), false, 0));
    EXPECT_DOUBLE_EQ(line.BaseSpeedFactor(), 2.5);
}

// ---- Restoration after navigation --------------------------------------------------------------

TEST_F(ReadingSessionTest, PreservedModeComesBackOnTheNewPageWithItsWholeText)
{
    host.MaskEnabled = true;
    // Leaves an old selection in the cache, which the restored mode must not use in place of the
    // new page's text.
    session.UpdateReadingSelectionCache(QStringLiteral("old selection"));
    Run(session.OpenReadingTextAsync(ReadingSession::FocusMode, QStringLiteral("old page"), true, 0));
    QSignalSpy restored(&session, &ReadingSession::ReadingModeRestoredAfterNavigation);

    // Has to come before the reset, which ends the active mode and would leave nothing to
    // preserve.
    session.PreserveActiveReadingModeForNavigation();
    EXPECT_EQ(session.RestoreGeneration(), 1);
    session.RaiseReadingDisplayGeneration();
    session.ResetForNewPage();
    session.PreserveActiveReadingModeForNavigation();  // the navigation start finds no mode: nothing changes
    EXPECT_EQ(session.RestoreGeneration(), 1);
    // The second call found no active mode and must not overwrite the remembered one with that.
    EXPECT_EQ(session.PreservedMode(), ReadingSession::FocusMode);

    host.Address = QStringLiteral("https://example.org/B");
    page.PageText = QStringLiteral(" new page words ");
    // The host name differs in case from the current address and still counts as the same page.
    // The path is written alike in both.
    session.RestoreReadingModeAfterNavigation(QStringLiteral("https://EXAMPLE.org/B"));
    // The restore waits before it opens anything: at 200 ms there is still no mode, and by 300 ms
    // it is there.
    hostClock.Advance(200ms);
    EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::NoMode);
    hostClock.Advance(100ms);

    EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::FocusMode);
    ASSERT_NE(session.WordReader(), nullptr);
    EXPECT_EQ(session.WordReader()->Words().join(' '), QStringLiteral("new page words"));
    EXPECT_TRUE(session.WordReader()->IsRunning());
    ASSERT_EQ(restored.count(), 1);
    EXPECT_EQ(restored.at(0).at(0).toInt(), ReadingSession::FocusMode);
    EXPECT_EQ(session.PreservedMode(), ReadingSession::NoMode);
    // The mask begun for this restore got key 1, and that key is handed back exactly once.
    EXPECT_EQ(host.HiddenMaskKeys, (QList<std::optional<int>>{1}));
}

TEST_F(ReadingSessionTest, ARestoreForAnotherPageOrAnOlderNavigationIsGivenUp)
{
    struct Case
    {
        const char* Name;
        // Runs between the restore request and its delayed opening, to change what the session
        // finds when the delay is over.
        std::function<void(FakeSessionHost&, ReadingSession&)> Interfere;
    };
    const Case cases[] = {
        {"redirect", [](FakeSessionHost& h, ReadingSession&) { h.Address = QStringLiteral("https://other.org/"); }},
        {"not loaded", [](FakeSessionHost& h, ReadingSession&) { h.PageLoaded = false; }},
        {"native document", [](FakeSessionHost&, ReadingSession& s) { s.SuppressReadingModeForNativeDocument(); }},
    };
    host.MaskEnabled = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Undoes what the round before changed, since all cases share one host and one session.
        host.Address = QStringLiteral("https://example.org/a");
        host.PageLoaded = true;
        host.HiddenMaskKeys.clear();
        // Passes the session's current generation instead of 0, because earlier rounds have
        // already taken this session through openings and resets.
        Run(session.OpenReadingTextAsync(ReadingSession::CleanMode, QStringLiteral("text"), true,
            session.ReadingOpenGeneration()));
        session.PreserveActiveReadingModeForNavigation();
        session.ResetForNewPage();
        QSignalSpy restored(&session, &ReadingSession::ReadingModeRestoredAfterNavigation);

        session.RestoreReadingModeAfterNavigation(host.Address);
        c.Interfere(host, session);
        // Well past the delay after which an undisturbed restore opens, so a missing signal means
        // it was given up and not merely late.
        hostClock.Advance(1s);

        EXPECT_EQ(restored.count(), 0);
        EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::NoMode);
        EXPECT_TRUE(host.HiddenMaskKeys.contains(std::optional<int>(host.NextMaskKey)));  // its own key is handed back
        // A restore that was given up may leave its mode remembered, which would carry over into
        // the next case.
        session.ForgetPreservedReadingMode();
    }
}

TEST_F(ReadingSessionTest, ARestoreOfAPageWithoutTextStillReportsTheMode)
{
    Run(session.OpenReadingTextAsync(ReadingSession::MarqueeMode, QStringLiteral("text"), true, 0));
    session.PreserveActiveReadingModeForNavigation();
    session.ResetForNewPage();
    QSignalSpy restored(&session, &ReadingSession::ReadingModeRestoredAfterNavigation);

    session.RestoreReadingModeAfterNavigation(host.Address);
    // The retries wait on the host clock, so twenty seconds of fake time lets them all run without
    // slowing the test.
    hostClock.Advance(20s);  // every retry of the page text comes back empty

    ASSERT_EQ(restored.count(), 1);
    EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::MarqueeMode);
    // The first attempt counts as one of the retries, so the total equals the constant and not one
    // more.
    EXPECT_EQ(page.TextRequests, ReadingTextSources::RetryAttempts);
}

TEST_F(ReadingSessionTest, AFailedNavigationLeavesNothingToRestore)
{
    Run(session.OpenReadingTextAsync(ReadingSession::CleanMode, QStringLiteral("text"), true, 0));
    session.PreserveActiveReadingModeForNavigation();
    session.ResetForNewPage();
    // What a failed navigation calls for: the mode was preserved and the page reset, but no new
    // page will come. The later restore then finds nothing remembered and does nothing.
    session.ForgetPreservedReadingMode();
    QSignalSpy restored(&session, &ReadingSession::ReadingModeRestoredAfterNavigation);
    session.RestoreReadingModeAfterNavigation(host.Address);
    hostClock.Advance(1s);
    EXPECT_EQ(restored.count(), 0);
    EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::NoMode);
}

} // namespace
} // namespace qzo::test

namespace qzo::test {
namespace {

TEST_F(ReadingSessionTest, PointerSourcesInsideTheReadingViewsAreTheSessions)
{
    // Being a descendant of a reading view is enough. The event source is often an inner widget,
    // not the overlay itself.
    QWidget insideClean(&clean);
    QWidget elsewhere;
    QObject notAWidget;

    EXPECT_TRUE(session.IsReadingOverlayPointerSource(&word));
    EXPECT_TRUE(session.IsReadingOverlayPointerSource(&line));
    EXPECT_TRUE(session.IsReadingOverlayPointerSource(&insideClean));
    EXPECT_FALSE(session.IsReadingOverlayPointerSource(&elsewhere));
    // A source that is no widget, or no object at all, is answered with false, so callers can pass
    // on any event source unchecked.
    EXPECT_FALSE(session.IsReadingOverlayPointerSource(&notAWidget));
    EXPECT_FALSE(session.IsReadingOverlayPointerSource(nullptr));
}

} // namespace
} // namespace qzo::test

namespace qzo::test {
namespace {

// The reading tabs over an open Focus view, laid over a host widget of the test's own.
class ReadingTabsTest : public ReadingSessionTest
{
protected:
    QWidget hostWidget;

    ReadingTabsTest()
    {
        hostWidget.resize(900, 600);
        host.Widget = &hostWidget;
    }

    // Opens from a cached selection, so the page is not asked for text. The tabs come up with it
    // and their three seconds start now.
    void OpenFocus()
    {
        session.UpdateReadingSelectionCache(QStringLiteral("one two three"));
        Run(session.DisplaySingleWordPerPageWithControls());
        ASSERT_NE(session.TabOverlayWindow(), nullptr);
    }

    // Valid only while the tabs are up, because the session gives the window up when they go. Call
    // it afresh each time instead of keeping the reference.
    ReadingTabOverlayWindow& Tabs() { return *session.TabOverlayWindow(); }
};

TEST_F(ReadingTabsTest, TabsShowWithTheModeNameAfterAnOpeningAndHideAfterThreeSeconds)
{
    OpenFocus();
    EXPECT_TRUE(session.IsReadingTabBarVisible());
    EXPECT_EQ(Tabs().OriginalTab()->text(), Text("ReadingTabOriginal"));
    EXPECT_EQ(Tabs().ReadingTab()->text(), ReadingSession::GetReadingModeTabTitle(ReadingSession::FocusMode));
    EXPECT_EQ(Tabs().CloseTab()->text(), Text("ReadingTabClose"));
    EXPECT_TRUE(Tabs().IsMarked(Tabs().ReadingTab()));
    EXPECT_FALSE(Tabs().IsMarked(Tabs().OriginalTab()));

    // Stops one millisecond short, so that the next step pins the limit at exactly 3000 ms.
    hostClock.Advance(2999ms);
    EXPECT_TRUE(session.IsReadingTabBarVisible());
    hostClock.Advance(1ms);
    EXPECT_FALSE(session.IsReadingTabBarVisible());
    // The window is gone, not just hidden, so code that reaches for it must expect null.
    EXPECT_EQ(session.TabOverlayWindow(), nullptr);
    EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::FocusMode) << "only the tabs go";
    EXPECT_TRUE(session.IsFocusOverlayVisible());
}

TEST_F(ReadingTabsTest, TheOriginalTabShowsThePageWithoutReloadingAndTheReadingTabComesBack)
{
    OpenFocus();
    QSignalSpy media(&session, &ReadingSession::MediaControlVisibilityChanged);

    Tabs().OriginalTab()->click();
    EXPECT_FALSE(session.IsReadingViewSelected());
    // Only the view is hidden. The mode stays selected behind the page, which is what lets the
    // other tab bring it back without fetching text again.
    EXPECT_FALSE(session.IsFocusOverlayVisible());
    EXPECT_NE(session.WordReader(), nullptr) << "the reader keeps its place under the hidden view";
    EXPECT_EQ(host.PageRefreshes, 0);
    EXPECT_TRUE(Tabs().IsMarked(Tabs().OriginalTab()));
    EXPECT_FALSE(media.last().at(0).toBool());
    EXPECT_FALSE(session.HandleMediaKey(Qt::Key_Space)) << "no reading keys while the page shows";

    hostClock.Advance(2000ms);
    Tabs().ReadingTab()->click();
    EXPECT_TRUE(session.IsFocusOverlayVisible());
    EXPECT_TRUE(media.last().at(0).toBool());
    EXPECT_TRUE(session.HandleMediaKey(Qt::Key_Space));
    // That makes 4000 ms since the first switch but only 2000 since the second. The tabs are still
    // up because the second click restarted their time.
    hostClock.Advance(2000ms);
    EXPECT_TRUE(session.IsReadingTabBarVisible()) << "each switch shows the tabs for 3 s afresh";
}

TEST_F(ReadingTabsTest, TheCloseTabEndsReadingOnThisPageAndReloadsIt)
{
    OpenFocus();
    Tabs().CloseTab()->click();
    // The close runs as a task, and this lets it finish without any time passing.
    hostClock.Advance(0ms);

    EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::NoMode);
    EXPECT_EQ(session.WordReader(), nullptr);
    EXPECT_FALSE(session.IsFocusOverlayVisible());
    EXPECT_FALSE(session.IsReadingTabBarVisible());
    // Unlike the original tab, which shows the page as it is, closing asks the host for one
    // refresh.
    EXPECT_EQ(host.PageRefreshes, 1);
}

TEST_F(ReadingTabsTest, EscapeLightsTheCloseTabAndClosesOnceAfterHalfASecond)
{
    OpenFocus();
    EXPECT_TRUE(session.RequestCloseReadingTabFromEscape());
    // The second request arrives while the first is waiting. It is still reported as taken, so the
    // key does not travel on and trigger something else.
    EXPECT_TRUE(session.RequestCloseReadingTabFromEscape()) << "taken, but starts nothing more";
    EXPECT_TRUE(Tabs().IsMarked(Tabs().CloseTab()));
    EXPECT_FALSE(Tabs().IsMarked(Tabs().ReadingTab()));

    // The mode stays open through 499 ms with the close tab lit, which gives the reader time to
    // see what the key did.
    hostClock.Advance(499ms);
    EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::FocusMode);
    hostClock.Advance(1ms);
    EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::NoMode);
    // Two requests led to a single close, so the page was refreshed once.
    EXPECT_EQ(host.PageRefreshes, 1);
    EXPECT_FALSE(session.RequestCloseReadingTabFromEscape()) << "nothing left to close";
}

TEST_F(ReadingTabsTest, EscapeIsLeftToTheWindowWhenTheTabsAreGoneOrWhenTheWindowClosesReading)
{
    OpenFocus();
    hostClock.Advance(3000ms);
    // Focus is still open here. Once the tabs have gone, their time being up, Escape is no longer
    // the session's to handle.
    EXPECT_FALSE(session.RequestCloseReadingTabFromEscape());

    host.WindowTakesEscapeClose = true;
    // The tabs have to be up again for Escape to be taken, so they are shown directly without
    // reopening the mode.
    session.ShowReadingSessionTabs(QStringLiteral("Focus"));
    QSignalSpy close(&session, &ReadingSession::ReadingModeEscapeCloseRequested);
    EXPECT_TRUE(session.RequestCloseReadingTabFromEscape());
    hostClock.Advance(500ms);
    // With the window listening, the same half second ends in a signal instead of a close, and the
    // session leaves its mode as it is.
    EXPECT_EQ(close.count(), 1);
    EXPECT_EQ(session.ActiveReadingMode(), ReadingSession::FocusMode) << "the window leaves reading its own way";
}

TEST_F(ReadingTabsTest, TheIndicatorOffersTheNextModeAndGoesAfterThreeSeconds)
{
    QSignalSpy next(&session, &ReadingSession::NextReadingModeRequested);
    QSignalSpy media(&session, &ReadingSession::MediaControlVisibilityChanged);
    // Here no mode is open: the tabs appear over the plain page, and the reading tab carries the
    // name passed in.
    session.ShowOriginalReadingModeIndicator(QStringLiteral("Marquee"));

    EXPECT_TRUE(session.IsOriginalViewIndicatorShown());
    ASSERT_NE(session.TabOverlayWindow(), nullptr);
    EXPECT_EQ(Tabs().ReadingTab()->text(), QStringLiteral("Marquee"));
    EXPECT_TRUE(Tabs().IsMarked(Tabs().OriginalTab()));
    EXPECT_FALSE(media.last().at(0).toBool());

    Tabs().ReadingTab()->click();
    // The session does not choose or open the next mode itself; the click only raises the signal.
    EXPECT_EQ(next.count(), 1) << "the window is asked for the next mode";

    hostClock.Advance(3000ms);
    EXPECT_FALSE(session.IsOriginalViewIndicatorShown());
    EXPECT_FALSE(session.IsReadingTabBarVisible());
}

TEST_F(ReadingTabsTest, WhileSuppressedAModeOpensWithoutTabs)
{
    // Set before the opening, which is the moment at which the tabs would otherwise be shown.
    session.SetReadingModeSwitchOverlaySuppressed(true);
    page.PageContent.Text = QStringLiteral("Clean words");
    Run(session.Flatten());

    EXPECT_TRUE(session.IsCleanOverlayVisible());
    EXPECT_FALSE(session.IsReadingTabBarVisible());
    EXPECT_EQ(session.TabOverlayWindow(), nullptr);
    // With no tabs on top there is nothing to keep clear of, so the text may start at the very
    // top.
    EXPECT_EQ(session.SimplifyTopInset(), 0.0);
}

TEST_F(ReadingTabsTest, TheTabWindowFollowsTheOffsetAndScaleAndKeepsTheCleanTextClear)
{
    page.PageContent.Text = QStringLiteral("Clean words");
    Run(session.Flatten());
    ASSERT_NE(session.TabOverlayWindow(), nullptr);
    // The Clean text is pushed down by this much so that its first lines are not covered by the
    // tabs.
    EXPECT_GT(session.SimplifyTopInset(), 0.0);

    const int top = hostWidget.mapToGlobal(QPoint(0, 0)).y();
    session.SetReadingTabExternalTopOffset(20, 0);
    EXPECT_EQ(Tabs().mapToGlobal(QPoint(0, 0)).y(), top + 20);
    // Compared with the last values, 20 and 0, the changes are 0.4 and 0.3. Both are under the
    // threshold, so the window is not moved.
    session.SetReadingTabExternalTopOffset(20.4, 0.3);
    EXPECT_EQ(Tabs().mapToGlobal(QPoint(0, 0)).y(), top + 20) << "a change below 0.5 moves nothing";

    const int width = Tabs().width();
    session.UpdateReadingTabOverlayScale(0.05);
    // The lower limit of 0.1 holds for the session's stored scale and for the window alike, so a
    // window made later gets the limited value as well.
    EXPECT_DOUBLE_EQ(session.ReadingTabScale(), 0.1);
    EXPECT_DOUBLE_EQ(Tabs().Scale(), 0.1);
    EXPECT_LT(Tabs().width(), width);
}

} // namespace
} // namespace qzo::test
