/*
 * Drives the colour and font dialogs through a backend that returns prepared answers and records
 * its calls. The clock reads a fixture field, so a test moves time by assigning it. The result
 * written to the caller, the count of open dialogs and the suppression of Escape are checked after
 * a choice, a cancel and a failure.
 */
#include "core/dialogs/FakeCommonDialogBackend.h"
#include "core/dialogs/NativeCommonDialogUtilities.h"

#include <QWidget>

#include <gtest/gtest.h>

using qzo::FakeCommonDialogBackend;
using qzo::NativeCommonDialogUtilities;

namespace {

class NativeCommonDialogs : public ::testing::Test
{
protected:
    FakeCommonDialogBackend backend;
    QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);
    // The lambda reads the field at each call, so later assignments take effect.
    NativeCommonDialogUtilities dialogs{backend, [this] { return now; }};
};

TEST_F(NativeCommonDialogs, ChosenColourKeepsTheInitialAlpha)
{
    QWidget window;
    auto* card = new QWidget(&window);
    backend.ColorAnswer = QColor(10, 20, 30, 255);
    QColor chosen;
    EXPECT_TRUE(dialogs.TryShowColorDialog(card, QColor(1, 2, 3, 128), chosen));
    // Red, green and blue come from the answer, but its alpha of 255 gives way to the initial 128.
    EXPECT_EQ(chosen, QColor(10, 20, 30, 128));
    ASSERT_EQ(backend.ColorCalls.size(), 1);
    EXPECT_EQ(backend.ColorCalls[0].Owner, &window);  // shown over the top-level window
    EXPECT_EQ(backend.ColorCalls[0].Initial, QColor(1, 2, 3, 128));

    // Choosing the colour it started with is still a confirmation.
    backend.ColorAnswer = QColor(1, 2, 3);
    EXPECT_TRUE(dialogs.TryShowColorDialog(nullptr, QColor(1, 2, 3, 128), chosen));
    EXPECT_EQ(chosen, QColor(1, 2, 3, 128));
    EXPECT_EQ(backend.ColorCalls[1].Owner, nullptr);
}

TEST_F(NativeCommonDialogs, CancelOrFailureKeepsTheInitialValue)
{
    // Starting from red shows that a cancelled call writes the initial colour and does not just
    // leave the variable alone.
    QColor chosen(Qt::red);
    backend.ColorAnswer.reset();
    EXPECT_FALSE(dialogs.TryShowColorDialog(nullptr, QColor(4, 5, 6, 7), chosen));
    EXPECT_EQ(chosen, QColor(4, 5, 6, 7));

    QString family;
    backend.FontAnswer = u"   "_qs;  // a blank face name is no choice
    EXPECT_FALSE(dialogs.TryShowFontDialog(nullptr, u"Verdana"_qs, family));
    EXPECT_EQ(family, u"Verdana"_qs);

    backend.FontAnswer = u"Arial"_qs;
    backend.Fail = true;
    EXPECT_FALSE(dialogs.TryShowFontDialog(nullptr, u"Verdana"_qs, family));
    EXPECT_EQ(family, u"Verdana"_qs);
    // A failed dialog must be counted as closed too, because an open one suppresses Escape however
    // much time passes.
    EXPECT_EQ(dialogs.OpenDialogCount(), 0);

    backend.Fail = false;
    EXPECT_TRUE(dialogs.TryShowFontDialog(nullptr, u"Verdana"_qs, family));
    EXPECT_EQ(family, u"Arial"_qs);
    EXPECT_EQ(backend.FontCalls.back().InitialFamily, u"Verdana"_qs);
}

TEST_F(NativeCommonDialogs, EscapeIsSuppressedWhileOpenAndFor500Milliseconds)
{
    EXPECT_FALSE(dialogs.ShouldSuppressOwnerEscape());
    bool suppressedWhileOpen = false;
    backend.WhileOpen = [&] { suppressedWhileOpen = dialogs.ShouldSuppressOwnerEscape(); };
    QColor chosen;
    dialogs.TryShowColorDialog(nullptr, Qt::white, chosen);  // cancelled with Escape
    EXPECT_TRUE(suppressedWhileOpen);

    // The clock stood still during the dialog, so it closed at 12:00:00.000. Escape is held at 499
    // ms and free at exactly 500 ms.
    now = now.addMSecs(499);
    EXPECT_TRUE(dialogs.ShouldSuppressOwnerEscape());
    now = now.addMSecs(1);
    EXPECT_FALSE(dialogs.ShouldSuppressOwnerEscape());
}

TEST_F(NativeCommonDialogs, NestedDialogsKeepSuppressionUntilTheLastCloses)
{
    bool suppressedAfterInnerClosed = false;
    backend.WhileOpen = [&] {
        // Cleared first, so the inner dialog finds no hook that would open yet another one.
        backend.WhileOpen = nullptr;
        QString family;
        dialogs.TryShowFontDialog(nullptr, u"Arial"_qs, family);  // opened from inside the colour dialog
        // Ten seconds is far beyond the 500 ms, so only the outer dialog, still open, can explain
        // the suppression.
        now = now.addSecs(10);
        suppressedAfterInnerClosed = dialogs.ShouldSuppressOwnerEscape();
    };
    QColor chosen;
    dialogs.TryShowColorDialog(nullptr, Qt::white, chosen);
    EXPECT_TRUE(suppressedAfterInnerClosed);
    EXPECT_EQ(dialogs.OpenDialogCount(), 0);
    EXPECT_TRUE(dialogs.ShouldSuppressOwnerEscape());  // the outer close restarts the 500 ms
}

} // namespace
