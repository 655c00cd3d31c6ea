/*
 * Checks the debug console window alone and then under its controller. The window tests feed
 * output blocks and script runs and compare the list items, the plain text and the clipboard;
 * GatedExecutor holds a script's answer back so that the running state can be looked at before
 * Open() lets it finish. The controller tests share a fixture with a visible owner window and a
 * SteppedClock, and call UpdateState() and OnTick() themselves instead of waiting for the timer.
 * Results that arrive through the event loop are waited for with qWaitFor.
 */
#include "browser/debug/DebugOverlayController.h"
#include "browser/debug/DebugOverlayWindow.h"
#include "core/AppConfig.h"
#include "core/languages/LanguageUtilities.h"
#include "webview/HostClock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <coroutine>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace qzo;

namespace {

// An executor whose answer waits until the test opens the gate.
struct GatedExecutor
{
    // Single-shot: one Open() gives one opening, and whatever waits after it needs another.
    QTimer Gate;
    QString Answer;
    bool Fail = false;
    QStringList Calls;
    // Handles of the suspended runs, in the order in which they reached the gate.
    std::vector<std::coroutine_handle<>> Waiting;

    // Resumes at the gate's next opening. (Awaiting QTimer::timeout through qCoro binds its
    // private-signal argument to a null reference.)
    struct GateWait
    {
        GatedExecutor& executor;
        bool await_ready() const noexcept { return false; }
        // Only parks the handle. The run stays suspended until the timer's handler resumes it, so
        // a run that gets here after the gate has fired waits for the next Open().
        void await_suspend(std::coroutine_handle<> handle) const { executor.Waiting.push_back(handle); }
        void await_resume() const noexcept {}
    };

    GatedExecutor()
    {
        Gate.setSingleShot(true);
        QObject::connect(&Gate, &QTimer::timeout, [this] {
            // The list is emptied before anything is resumed. A run that waits again while it is
            // being resumed then lands in the new list and not in the one being walked.
            for (std::coroutine_handle<> waiting : std::exchange(Waiting, {}))
                waiting.resume();
        });
    }

    DebugOverlayWindow::Executor Function()
    {
        // The coroutine reaches this object through the lambda's capture, which is not copied into
        // the coroutine's frame. Both the function object and the GatedExecutor must therefore
        // live until the run ends; the test declares the executor before the console for this
        // reason.
        return [this](QString code) -> QCoro::Task<QString> {
            // Recorded before the wait, so a test can see that a run has begun while the gate is
            // still closed.
            Calls.append(code);
            co_await GateWait{*this};
            // Fail and Answer are read after the gate has opened, so a test may still set them
            // between starting the run and calling Open().
            if (Fail)
                throw std::runtime_error("boom");
            co_return Answer;
        };
    }

    // A zero delay fires from the event loop and not inside this call, so the caller has to run
    // the loop afterwards, here with qWaitFor.
    void Open() { Gate.start(0); }
};

QString Lines(int count, const QString& prefix)
{
    // Lines(3, "a") gives a0, a1 and a2 with a line feed between them and none at the end.
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(prefix + QString::number(i));
    return lines.join(QStringLiteral("\n"));
}

// A clock that moves only when the test sets it, without running the event loop, so the
// controller's own timer cannot tick in between.
struct SteppedClock final : IHostClock
{
    QDateTime Now = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    QDateTime UtcNow() const override { return Now; }
    // Drops the callback: nothing scheduled on this clock ever runs.
    void Schedule(std::chrono::milliseconds, std::function<void()>) override {}
};

} // namespace

TEST(DebugOverlayWindow, OutputIsCutIntoItemsOfAtMost96LinesAnd4096Characters)
{
    DebugOverlayWindow console(nullptr);
    // One line of 10000 characters is cut into 4096 + 4096 + 1808. The three pieces count as lines
    // of one item, which stays far below 96.
    console.AppendOutputBlock(QString(10000, QLatin1Char('x')));
    ASSERT_EQ(console.OutputItems().size(), 1);
    const QStringList pieces = console.OutputItems().first().split(QStringLiteral("\r\n"));
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0].size(), 4096);
    EXPECT_EQ(pieces[1].size(), 4096);
    EXPECT_EQ(pieces[2].size(), 1808);

    DebugOverlayWindow lines(nullptr);
    // 200 lines fill two items of 96 and leave 8 for the third. A separator stands between lines
    // only, hence the + 1 in the counts below.
    lines.AppendOutputBlock(Lines(200, QStringLiteral("line ")));
    const QStringList items = lines.OutputItems();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].count(QStringLiteral("\r\n")) + 1, 96);
    EXPECT_EQ(items[1].count(QStringLiteral("\r\n")) + 1, 96);
    EXPECT_EQ(items[2].count(QStringLiteral("\r\n")) + 1, 8);
    EXPECT_TRUE(items[2].endsWith(QStringLiteral("line 199")));
    // The text comes back with its own line feeds and without a trace of the cuts, although the
    // items join their lines with CR LF.
    EXPECT_EQ(lines.OutputText(), Lines(200, QStringLiteral("line ")));
}

TEST(DebugOverlayWindow, BlocksAreSeparatedByTwoEmptyItemsAndBlankBlocksIgnored)
{
    DebugOverlayWindow console(nullptr);
    console.AppendOutputBlock(QStringLiteral("   \n "));
    EXPECT_TRUE(console.OutputItems().isEmpty());
    console.AppendOutputBlock(QStringLiteral("first\n\nreport"));
    console.AppendOutputBlock(QStringLiteral("second"));
    // An empty line within a block is shown as a single space, and so is each of the two separator
    // items. No separator precedes the first block, and the blank block before it left none
    // behind.
    EXPECT_EQ(console.OutputItems(),
              (QStringList{QStringLiteral("first\r\n \r\nreport"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("second")}));
    // The plain text keeps the block's own empty line and puts just one empty line between the
    // blocks.
    EXPECT_EQ(console.OutputText(), QStringLiteral("first\n\nreport\r\n\r\nsecond"));
}

TEST(DebugOverlayWindow, RunsTheCodeOnceAtATimeAndShowsResultOrError)
{
    GatedExecutor executor;
    DebugOverlayWindow console(executor.Function());
    console.show();

    // Blank input does nothing.
    console.ScriptInput()->setPlainText(QStringLiteral("  \n "));
    QTest::mouseClick(console.RunButton(), Qt::LeftButton);
    EXPECT_TRUE(executor.Calls.isEmpty());

    // The spaces around the code are dropped for the executor and for the echoed line, but the
    // input box keeps them, as the selection check further down shows.
    console.ScriptInput()->setPlainText(QStringLiteral("  document.title "));
    QTest::keyClick(console.ScriptInput(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(console.IsRunning());
    EXPECT_FALSE(console.ScriptInput()->isEnabled());
    EXPECT_FALSE(console.RunButton()->isEnabled());
    console.RunScriptAsync(); // a second start while the first runs
    EXPECT_EQ(executor.Calls, QStringList{QStringLiteral("document.title")});
    EXPECT_EQ(console.OutputItems(), (QStringList{QStringLiteral(">>> document.title"), LanguageUtilities::GetTranslation(QStringLiteral("DebugRunning"))}));

    // Set while the run is already waiting; the executor reads it when the gate opens.
    executor.Answer = QStringLiteral("\"Inbox\"");
    executor.Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !console.IsRunning(); }, 5000));
    EXPECT_EQ(console.OutputItems().last(), QStringLiteral("\"Inbox\""));
    EXPECT_TRUE(console.ScriptInput()->isEnabled());
    EXPECT_TRUE(console.RunButton()->isEnabled());
    // After a run the whole input is selected, so typing replaces it.
    EXPECT_EQ(console.ScriptInput()->textCursor().selectedText(), QStringLiteral("  document.title "));

    // An empty answer is shown as the translated "done" text, so the run still leaves a visible
    // result.
    executor.Answer.clear();
    QTest::mouseClick(console.RunButton(), Qt::LeftButton);
    executor.Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !console.IsRunning(); }, 5000));
    EXPECT_EQ(console.OutputItems().last(), LanguageUtilities::GetTranslation(QStringLiteral("DebugDone")));

    // The exception thrown in the executor ends the run like an answer does: it becomes an output
    // line, and the input is enabled again.
    executor.Fail = true;
    QTest::mouseClick(console.RunButton(), Qt::LeftButton);
    executor.Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !console.IsRunning(); }, 5000));
    EXPECT_EQ(console.OutputItems().last(), LanguageUtilities::GetTranslation(QStringLiteral("Error")) + QStringLiteral(": boom"));
    EXPECT_TRUE(console.ScriptInput()->isEnabled());
}

TEST(DebugOverlayWindow, CtrlACopiesEverythingAndAPartialSelectionOnlyFromTheMenu)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    DebugOverlayWindow console(nullptr);
    console.show();
    console.AppendOutputBlock(QStringLiteral("one"));
    console.AppendOutputBlock(QStringLiteral("two"));
    QListWidget* list = console.OutputList();
    // Two blocks and the two separator items between them.
    ASSERT_EQ(list->count(), 4);

    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(console.IsAllSelected());
    EXPECT_EQ(list->selectedItems().size(), 4);
    clipboard->clear();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("one\r\n\r\ntwo"));

    // A manual selection clears the select-all; Ctrl+C then does nothing, the menu's copy copies it.
    list->clearSelection();
    list->item(0)->setSelected(true);
    list->item(3)->setSelected(true);
    EXPECT_FALSE(console.IsAllSelected());
    // A known text, so that a copy that should not happen would show.
    clipboard->setText(QStringLiteral("untouched"));
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("untouched"));
    console.CopyOutput();
    // Items 0 and 3 are joined directly, because the separators between them were not selected.
    EXPECT_EQ(clipboard->text(), QStringLiteral("one\r\ntwo"));

    // Without a selection the whole output is copied.
    list->clearSelection();
    console.CopyOutput();
    EXPECT_EQ(clipboard->text(), QStringLiteral("one\r\n\r\ntwo"));
}

TEST(DebugOverlayWindow, FrameRateIsRoundedAndNeverNegative)
{
    DebugOverlayWindow console(nullptr);
    const struct
    {
        double Rate;
        // Negative rates are raised to 0; the others go to the nearest whole number, so 59.6 shows
        // 60 and 61.49 shows 61.
        const char* Shown;
    } cases[] = {{-3, "0"}, {0.4, "0"}, {59.6, "60"}, {61.49, "61"}};
    for (const auto& c : cases) {
        console.UpdateMetrics(c.Rate);
        EXPECT_EQ(console.FrameRateText()->text(), QString::fromLatin1(c.Shown)) << c.Rate;
    }
}

class DebugOverlayControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_owner.resize(800, 600);
        m_owner.show();
        // Switched on before a test calls Initialize(), which then opens the console.
        m_config.DebugOverlayEnabled = true;
    }

    AppConfig m_config;
    QWidget m_owner;
    SteppedClock m_clock;
    // Declared last because it is built from the members above; it is also destroyed before them.
    DebugOverlayController m_controller{m_config, m_owner, m_clock, nullptr};
};

TEST_F(DebugOverlayControllerTest, FollowsTheSettingAndTheWindow)
{
    m_controller.Initialize();
    // A QPointer turns null when the console is deleted, which tells a hidden console from one
    // that is gone.
    QPointer<DebugOverlayWindow> console = m_controller.Window();
    ASSERT_TRUE(console);
    EXPECT_TRUE(console->isVisible());
    EXPECT_TRUE(m_controller.IsTimerActive());

    // Minimised: hidden, kept, not measured; restored: the same console again.
    m_owner.setWindowState(Qt::WindowMinimized);
    m_controller.UpdateState();
    EXPECT_FALSE(console->isVisible());
    EXPECT_FALSE(m_controller.IsTimerActive());
    m_owner.setWindowState(Qt::WindowNoState);
    m_controller.UpdateState();
    EXPECT_EQ(m_controller.Window(), console);
    EXPECT_TRUE(console->isVisible());

    // Switched off in the settings: hidden at the next tick, still there.
    m_config.DebugOverlayEnabled = false;
    m_controller.OnTick();
    EXPECT_FALSE(console->isVisible());
    EXPECT_EQ(m_controller.Window(), console);

    // Closed with the browser window: gone, the setting is left alone.
    m_config.DebugOverlayEnabled = true;
    m_controller.UpdateState();
    m_controller.Close();
    // The deletion may come through the event loop, so it is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return console.isNull(); }, 2000));
    EXPECT_TRUE(m_config.DebugOverlayEnabled);
    EXPECT_EQ(m_controller.Window(), nullptr);
}

TEST_F(DebugOverlayControllerTest, ClosingTheConsoleSwitchesTheSettingOff)
{
    int applied = 0;
    // Counts the notifications: closing the console must report the change exactly once.
    m_controller.DisableApplied = [&] { ++applied; };
    m_controller.Initialize();
    QPointer<DebugOverlayWindow> console = m_controller.Window();
    ASSERT_TRUE(console);
    // Closing the console itself counts as the user's wish and clears the setting, unlike the
    // controller's Close(), which leaves it alone.
    console->close();
    EXPECT_FALSE(m_config.DebugOverlayEnabled);
    EXPECT_EQ(m_controller.Window(), nullptr);
    EXPECT_FALSE(m_controller.IsTimerActive());
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return console.isNull(); }, 2000));
}

TEST_F(DebugOverlayControllerTest, CountsTicksPerSecondEveryHalfSecond)
{
    m_controller.Initialize();
    DebugOverlayWindow* console = m_controller.Window();
    ASSERT_NE(console, nullptr);
    // 31 ticks of 16 ms make 496 ms, just short of the half second after which a rate is computed.
    for (int tick = 0; tick < 31; ++tick) {
        m_clock.Now = m_clock.Now.addMSecs(16);
        m_controller.OnTick();
    }
    EXPECT_EQ(console->FrameRateText()->text(), QStringLiteral("0")); // 496 ms: not measured yet
    m_clock.Now = m_clock.Now.addMSecs(16);
    m_controller.OnTick();
    // The 32nd tick brings the time to 512 ms: 32 * 1000 / 512 = 62.5 ticks per second, which the
    // label rounds up to 63.
    EXPECT_DOUBLE_EQ(m_controller.LastFrameRate(), 32 * 1000.0 / 512);
    EXPECT_EQ(console->FrameRateText()->text(), QStringLiteral("63"));
}
