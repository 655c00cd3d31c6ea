/*
 * Sends simulated key clicks to a line edit and checks what the application-wide capture shows its
 * listeners and what still reaches the widget. RecordingListener notes each key offered to it and
 * answers with its Take function; true means the key is taken. The tests compare those records
 * with the edit's text or with a shortcut's count, so both sides of each decision are seen.
 */
#include "platform/QtApplicationKeyCapture.h"

#include <QApplication>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qzo {
namespace {

// Records every key it is told about and takes those the test names.
class RecordingListener final : public IKeyCaptureListener
{
public:
    // Takes nothing unless a test replaces it, so a listener left as it is watches without
    // changing what the widget gets.
    std::function<bool(const CapturedKey&)> Take = [](const CapturedKey&) { return false; };
    std::vector<CapturedKey> Seen;

    bool OnCapturedKey(const CapturedKey& key) override
    {
        // Recorded before Take decides, so taken keys are counted too.
        Seen.push_back(key);
        return Take(key);
    }

    // Counts one phase at a time, because a single click can show the same key as
    // ShortcutOverride, Press and Release.
    int Count(CapturedKey::Phase phase, int qtKey) const
    {
        return int(std::count_if(Seen.begin(), Seen.end(),
                                 [&](const CapturedKey& key) { return key.Stage == phase && key.QtKey == qtKey; }));
    }
};

class QtApplicationKeyCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        // Focus and shortcuts depend on the active window, and activation is asynchronous, so the
        // tests must not send keys before it is done.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    }

    QLineEdit edit;
    QtApplicationKeyCapture capture;
};

TEST_F(QtApplicationKeyCaptureTest, SeesKeysBeforeTheWidgetAndTakesWhatTheListenerTakes)
{
    RecordingListener listener;
    // Asks for both the key and Alt, so a plain C would pass.
    listener.Take = [](const CapturedKey& key) { return key.QtKey == Qt::Key_C && key.Modifiers.testFlag(Qt::AltModifier); };
    capture.AddListener(listener);
    // Added twice on purpose. The count of 1 below shows that it is still told once, and the
    // single RemoveListener at the end must be enough to uninstall the capture.
    capture.AddListener(listener);
    EXPECT_TRUE(capture.IsInstalled());

    QTest::keyClick(&edit, Qt::Key_C, Qt::AltModifier);
    QTest::keyClick(&edit, Qt::Key_A);
    // The text is "a" alone: Alt+C was taken, while A passed through to the edit.
    EXPECT_EQ(edit.text(), QStringLiteral("a"));
    EXPECT_EQ(listener.Count(CapturedKey::Phase::Press, Qt::Key_C), 1) << "one entry per listener";
    EXPECT_EQ(listener.Count(CapturedKey::Phase::Release, Qt::Key_C), 1);
    EXPECT_EQ(listener.Count(CapturedKey::Phase::Press, Qt::Key_A), 1);
    // Finds the first record of A, whichever phase it has; Target and Text are expected to be
    // filled in there already.
    const auto press = std::find_if(listener.Seen.begin(), listener.Seen.end(),
                                    [](const CapturedKey& key) { return key.QtKey == Qt::Key_A; });
    ASSERT_NE(press, listener.Seen.end());
    EXPECT_EQ(press->Target, &edit);
    EXPECT_EQ(press->Text, QStringLiteral("a"));

    capture.RemoveListener(listener);
    EXPECT_FALSE(capture.IsInstalled());
    // With the last listener gone the capture is no longer installed, so this click adds no record
    // and the count stays at 1.
    QTest::keyClick(&edit, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(listener.Count(CapturedKey::Phase::Press, Qt::Key_C), 1);
}

TEST_F(QtApplicationKeyCaptureTest, ATakenShortcutOverrideKeepsTheKeyFromAWidgetShortcut)
{
    int triggered = 0;
    QShortcut shortcut(QKeySequence(Qt::CTRL | Qt::Key_K), &edit);
    QObject::connect(&shortcut, &QShortcut::activated, [&] { ++triggered; });
    QTest::keyClick(&edit, Qt::Key_K, Qt::ControlModifier);
    // Proves that the shortcut works without a listener; otherwise the unchanged count further
    // down would show nothing.
    ASSERT_EQ(triggered, 1);

    RecordingListener listener;
    listener.Take = [](const CapturedKey& key) { return key.QtKey == Qt::Key_K; };
    capture.AddListener(listener);
    QTest::keyClick(&edit, Qt::Key_K, Qt::ControlModifier);
    // Qt offers a key as ShortcutOverride before it looks for shortcuts, and an accepted one is
    // delivered as an ordinary press instead. So the shortcut's count stays at 1 while the
    // listener sees both phases once.
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(listener.Count(CapturedKey::Phase::ShortcutOverride, Qt::Key_K), 1);
    EXPECT_EQ(listener.Count(CapturedKey::Phase::Press, Qt::Key_K), 1);
}

// Listeners are asked in the order they were added. X is taken by the first, so neither the second
// nor the edit gets it; Y is declined by both and arrives as the text "y".
TEST_F(QtApplicationKeyCaptureTest, TheFirstListenerThatTakesAKeyEndsTheRound)
{
    RecordingListener first;
    RecordingListener second;
    first.Take = [](const CapturedKey& key) { return key.QtKey == Qt::Key_X; };
    capture.AddListener(first);
    capture.AddListener(second);
    QTest::keyClick(&edit, Qt::Key_X);
    QTest::keyClick(&edit, Qt::Key_Y);
    EXPECT_EQ(second.Count(CapturedKey::Phase::Press, Qt::Key_X), 0);
    EXPECT_EQ(second.Count(CapturedKey::Phase::Press, Qt::Key_Y), 1);
    EXPECT_EQ(edit.text(), QStringLiteral("y"));
}

} // namespace
} // namespace qzo
