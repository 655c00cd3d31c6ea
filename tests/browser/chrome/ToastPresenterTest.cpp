/*
 * Shows toasts on a real widget and checks how long they stay, how they look and what assistive
 * technology is told. Each ShowToastMessage call returns an id that IsToastRunning and the
 * ToastEnded signal use, so a caller can follow its own toast after another has replaced it.
 * Timing tests run on real timers, with gaps wide enough to tell one toast's end from the next.
 * Announcements go through a separate label and a replaceable accessibility callback.
 */
#include "browser/chrome/ToastPresenter.h"

#include <QAccessible>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

struct AccessibleLog
{
    // Static because the handler has no instance to write to. The list outlives a single test, so
    // a test must clear it first.
    static inline QList<QPair<QAccessible::Event, QString>> Events;
    static void Handler(QAccessibleEvent* event)
    {
        // The name is copied when the event arrives, since the label's text changes again later.
        // An object that is not a label is logged with an empty name.
        auto* label = qobject_cast<QLabel*>(event->object());
        Events.append({event->type(), label ? label->accessibleName() : QString()});
    }
};

class ToastPresenterTest : public ::testing::Test
{
protected:
    ToastPresenterTest()
    {
        host.resize(2000, 900);
        host.show();
    }
    QWidget host;
    ToastPresenter toast{&host};
};

}  // namespace

TEST_F(ToastPresenterTest, ASecondToastReplacesTheFirstAndKeepsItsOwnTime)
{
    toast.ShowToastMessage(QStringLiteral("first"), 150, {});
    QTest::qWait(60);
    toast.ShowToastMessage(QStringLiteral("second"), 300, {});
    EXPECT_EQ(toast.ToastTextBlock()->text(), QStringLiteral("second"));
    // About 230 ms after the start: the first toast would have ended at 150, while the second,
    // shown at 60, runs until about 360.
    QTest::qWait(170);  // past the first toast's end
    EXPECT_TRUE(toast.IsToastVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toast.IsToastVisible(); }, 1000));
}

TEST_F(ToastPresenterTest, WithdrawingHidesAtOnce)
{
    toast.ShowToastMessage(QStringLiteral("x"), 5000, {});
    toast.CancelAndHideToast();
    EXPECT_FALSE(toast.IsToastVisible());
}

// The PDF conversion's bar shows only with its own toast; every toast reports its end once,
// whether its time ran out, a new toast replaced it or it was withdrawn.
TEST_F(ToastPresenterTest, TheProgressBarGoesWithItsToastAndEveryToastReportsItsEnd)
{
    QSignalSpy ended(&toast, &ToastPresenter::ToastEnded);
    const quint64 converting = toast.ShowToastMessage(QStringLiteral("Converting"), 60000, {}, true);
    EXPECT_TRUE(toast.ToastProgressBar()->isVisible());
    EXPECT_TRUE(toast.IsToastRunning(converting));

    const quint64 done = toast.ShowToastMessage(QStringLiteral("Done"), 100, {});
    EXPECT_FALSE(toast.ToastProgressBar()->isVisible());
    EXPECT_FALSE(toast.IsToastRunning(converting));
    // Replacing a toast reports its end during the call, with no event loop in between; the end by
    // timeout needs the wait below.
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended.at(0).at(0).toULongLong(), converting);
    ASSERT_TRUE(ended.wait(2000));
    EXPECT_EQ(ended.at(1).at(0).toULongLong(), done);
    EXPECT_FALSE(toast.IsToastRunning(done));

    const quint64 withdrawn = toast.ShowToastMessage(QStringLiteral("Again"), 60000, {}, true);
    toast.CancelAndHideToast();
    ASSERT_EQ(ended.size(), 3);
    EXPECT_EQ(ended.at(2).at(0).toULongLong(), withdrawn);
    EXPECT_TRUE(toast.ToastProgressBar()->isHidden());
    toast.CancelAndHideToast();  // nothing on display: nothing more to report
    EXPECT_EQ(ended.size(), 3);
}

TEST_F(ToastPresenterTest, InvertedSchemeColoursAndScaledSizes)
{
    // The toast swaps the scheme's colours: the white foreground becomes its background at 95%
    // opacity and the black background its text.
    ToastPresenter::Look look{Color::FromArgb(0xFFFFFFFF), Color::FromArgb(0xFF000000), 2.0};
    toast.ShowToastMessage(QStringLiteral("dark scheme"), 1000, look);
    const QString style = toast.ToastBorder()->styleSheet();
    EXPECT_TRUE(style.contains(QStringLiteral("background: rgba(255, 255, 255, 0.950)"))) << style.toStdString();
    EXPECT_TRUE(style.contains(QStringLiteral("color: rgba(0, 0, 0, 1.000)"))) << style.toStdString();
    EXPECT_TRUE(style.contains(QStringLiteral("font-size: 40px")));
    EXPECT_EQ(toast.ToastBorder()->maximumWidth(), 1800);
    // QRect::bottom() is the last row inside, so one is added. In a host 900 high the toast ends
    // at 780.
    EXPECT_EQ(toast.ToastBorder()->geometry().bottom() + 1, host.height() - 120);
}

TEST_F(ToastPresenterTest, AnnouncementEmptiesTheLabelThenNamesTheText)
{
    AccessibleLog::Events.clear();
    toast.AccessibilityUpdate = &AccessibleLog::Handler;
    toast.AnnounceToastMessage(QStringLiteral("Color: Default"));
    // Emptied at once and filled when events are processed. Without the empty step a repeated text
    // would be no change of name.
    EXPECT_TRUE(toast.ToastAnnouncementTextBlock()->accessibleName().isEmpty());
    QCoreApplication::processEvents();
    toast.AnnounceToastMessage(QStringLiteral("Color: Default"));  // a repeat is announced again
    QCoreApplication::processEvents();

    EXPECT_EQ(toast.ToastAnnouncementTextBlock()->accessibleName(), QStringLiteral("Color: Default"));
    int nameChanges = 0;
    for (const auto& [type, name] : AccessibleLog::Events) {
        if (type == QAccessible::NameChanged && name == QStringLiteral("Color: Default")) {
            ++nameChanges;
        }
    }
    // Events with the emptied name are not counted, so two means one for each announcement.
    EXPECT_EQ(nameChanges, 2);
}
