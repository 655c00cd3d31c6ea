/*
 * Exercises the PDF conversion dialog on its own, without the main window: first its static colour
 * and zoom rules and the name it shows, then its keyboard handling, placement and awaitable
 * confirmation. The keyboard tests share a fixture that shows and activates a fresh dialog, send
 * keys to one of its widgets and read the outcome from focus, result, zoom or visibility. The
 * confirmation test instead awaits the answer through a small coroutine writing into the test's
 * locals, and finds the dialog among the owner's children.
 */
#include "browser/pdf/MakeLexoraDialog.h"
#include "browser/pdf/MakeLexoraDialogConfirmation.h"

#include "core/AppConfig.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using qzo::AppConfig;
using qzo::Color;
using qzo::MakeLexoraDialog;

namespace {

TEST(MakeLexoraDialogRulesTest, PrimaryTextIsWhicheverOfBlackAndWhiteContrastsMore)
{
    const Color black = Color::FromArgb(0xFF000000);
    const Color white = Color::FromArgb(0xFFFFFFFF);
    EXPECT_EQ(MakeLexoraDialog::LegibleForeground(Color::FromArgb(0xFFFFFF00)), black);
    EXPECT_EQ(MakeLexoraDialog::LegibleForeground(Color::FromArgb(0xFF00008B)), white);
    // Red is the close case: by the WCAG formula its luminance is 0.2126, giving about 5.25
    // against black and 4.0 against white.
    EXPECT_EQ(MakeLexoraDialog::LegibleForeground(Color::FromArgb(0xFFFF0000)), black);
}

TEST(MakeLexoraDialogRulesTest, ZoomStepsInExactTenthsWithinItsLimits)
{
    double zoom = 1.0;
    for (int i = 0; i < 9; ++i)
        zoom = MakeLexoraDialog::NextZoom(zoom, MakeLexoraDialog::ZoomStep);
    // The comparison is exact on purpose: adding 0.1 nine times in doubles drifts to about
    // 1.9000000000000008, so each step has to round to a tenth.
    EXPECT_EQ(zoom, 1.9);
    // A step past either end stays on the limit, 5.0 above and 1.0 below.
    EXPECT_EQ(MakeLexoraDialog::NextZoom(5.0, MakeLexoraDialog::ZoomStep), 5.0);
    EXPECT_EQ(MakeLexoraDialog::NextZoom(1.0, -MakeLexoraDialog::ZoomStep), 1.0);
}

// The PDF is named as the caller says (a web PDF's own name in place of its download's file name),
// as plain text whatever the name holds; without a name, by the file's name.
TEST(MakeLexoraDialogNameTest, ShowsTheGivenNameAsPlainTextElseTheFileName)
{
    AppConfig settings;
    MakeLexoraDialog named(settings, QStringLiteral("/cache/DownloadedPdfs/doc-c53355a4e10b32b1.pdf"), nullptr,
                           QStringLiteral("<b>Annual</b> report.pdf"));
    EXPECT_EQ(named.FileNameTextBlock()->text(), QStringLiteral("<b>Annual</b> report.pdf"));
    // The format is checked apart from the text because QLabel returns the same text() even when
    // it renders the tags as bold.
    EXPECT_EQ(named.FileNameTextBlock()->textFormat(), Qt::PlainText);
    MakeLexoraDialog unnamed(settings, QStringLiteral("/tmp/docs/Report.pdf"));
    EXPECT_EQ(unnamed.FileNameTextBlock()->text(), QStringLiteral("Report.pdf"));
}

class MakeLexoraDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dialog = std::make_unique<MakeLexoraDialog>(m_settings, QStringLiteral("/tmp/docs/Report.pdf"));
        m_dialog->show();
        // QApplication::focusWidget() is null while no window is active, so the focus checks need
        // the activation and the event pass after it.
        QApplication::setActiveWindow(m_dialog.get());
        QApplication::processEvents();
    }

    void Press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(target, key, modifiers);
    }

    // Declared before the dialog built from it, so that it is destroyed after the dialog.
    AppConfig m_settings;
    std::unique_ptr<MakeLexoraDialog> m_dialog;
};

TEST_F(MakeLexoraDialogTest, ShowsTheFileNameAndFocusesConfirm)
{
    EXPECT_EQ(m_dialog->FileNameTextBlock()->text(), QStringLiteral("Report.pdf"));
    m_dialog->EnsureDialogKeyboardFocus(true);
    EXPECT_EQ(QApplication::focusWidget(), m_dialog->ConfirmButton());
}

TEST_F(MakeLexoraDialogTest, EnterConfirmsExceptOnCancel)
{
    m_dialog->CancelButton()->setFocus();
    Press(m_dialog->CancelButton(), Qt::Key_Return);
    EXPECT_FALSE(m_dialog->IsConfirmed());
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);

    // The first Enter ended the dialog, so it is shown again. Focus then goes to a label, which
    // shows that Enter confirms without the Confirm button being focused.
    m_dialog->show();
    m_dialog->FileNameTextBlock()->setFocus();
    Press(m_dialog->FileNameTextBlock(), Qt::Key_Return);
    EXPECT_TRUE(m_dialog->IsConfirmed());
}

TEST_F(MakeLexoraDialogTest, EscapeCancels)
{
    m_dialog->ConfirmButton()->setFocus();
    Press(m_dialog->ConfirmButton(), Qt::Key_Escape);
    EXPECT_FALSE(m_dialog->IsConfirmed());
    EXPECT_FALSE(m_dialog->isVisible());
}

// Confirm is the last stop and the title the first: Down on Confirm and Up on the title leave the
// focus where it is, while Up from Confirm reaches Cancel.
TEST_F(MakeLexoraDialogTest, ArrowsWalkTheTextsAndButtonsWithoutWrapping)
{
    m_dialog->ConfirmButton()->setFocus();
    Press(m_dialog->ConfirmButton(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), m_dialog->ConfirmButton());
    Press(m_dialog->ConfirmButton(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), m_dialog->CancelButton());
    m_dialog->TitleTextBlock()->setFocus();
    Press(m_dialog->TitleTextBlock(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), m_dialog->TitleTextBlock());
}

TEST_F(MakeLexoraDialogTest, TabWithTheFocusOutsideTheDialogFocusesConfirm)
{
    m_dialog->FileNameTextBlock()->setFocus();
    // Setting and then clearing the focus leaves no widget focused, so the Tab is built by hand
    // and given straight to HandleKey.
    m_dialog->FileNameTextBlock()->clearFocus();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_TRUE(m_dialog->HandleKey(&tab));
    EXPECT_EQ(m_dialog->focusWidget(), m_dialog->ConfirmButton());
}

TEST_F(MakeLexoraDialogTest, AltPlusAndMinusZoomTheContent)
{
    m_dialog->ConfirmButton()->setFocus();
    const int width = m_dialog->width();
    Press(m_dialog->ConfirmButton(), Qt::Key_Plus, Qt::AltModifier);
    Press(m_dialog->ConfirmButton(), Qt::Key_BracketLeft, Qt::AltModifier);
    // Plus and the left bracket both zoom in, 1.0 to 1.1 to 1.2; minus then goes back to 1.1.
    EXPECT_DOUBLE_EQ(m_dialog->Zoom(), 1.2);
    EXPECT_GT(m_dialog->width(), width);
    Press(m_dialog->ConfirmButton(), Qt::Key_Minus, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(m_dialog->Zoom(), 1.1);
    EXPECT_TRUE(m_dialog->isVisible());
}

} // namespace

namespace {

// Opened for a window, the dialog sits over the window's middle each time, wherever it was before.
TEST(MakeLexoraDialogPlacementTest, OpensCentredOnItsWindowEveryTime)
{
    AppConfig settings;
    QWidget owner;
    owner.setGeometry(60, 50, 700, 500);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        QApplication::processEvents();
        const QPoint centre = owner.mapToGlobal(owner.rect().center());
        MakeLexoraDialog dialog(settings, QStringLiteral("/tmp/docs/Report.pdf"), &owner);
        // Qt centres a dialog on its parent only if it was never moved, so after this move the
        // centring has to come from the dialog itself.
        dialog.move(0, 0);
        dialog.show();
        QApplication::processEvents();
        const QPoint shown = dialog.frameGeometry().center();
        // Two pixels allow for integer halving of the sizes.
        EXPECT_LE((shown - centre).manhattanLength(), 2) << shown.x() << "," << shown.y();
        dialog.close();
        // Moves the owner's centre 30 pixels in Manhattan length, so a position kept from the
        // first opening would fail the second check.
        owner.move(owner.pos() + QPoint(20, 10));
    }
}

} // namespace

namespace confirmation {

using qzo::MakeLexoraDialogConfirmation;

// The references must outlive the coroutine, which writes through them when the confirmation ends.
// The count rises after the answer is stored, so a count above zero means the answer is there.
QCoro::Task<> Record(QCoro::Task<bool> confirm, std::optional<bool>& answer, int& ends)
{
    answer = co_await std::move(confirm);
    ++ends;
}

// The dialog the confirmation opened over the owner.
MakeLexoraDialog* OpenedDialog(QWidget& owner)
{
    const auto dialogs = owner.findChildren<MakeLexoraDialog*>();
    return dialogs.isEmpty() ? nullptr : dialogs.front();
}

// The confirmation ends once, with the first answer, however often its dialog reports its end (the
// wait used to resume through a queued call into the waiting coroutine, which the second report
// ran on the freed frame); and it ends as declined when the dialog goes with its owner (it used
// to wait for good).
TEST(MakeLexoraDialogConfirmationTest, EndsOnceWhenTheDialogFinishesTwiceOrGoes)
{
    AppConfig config;
    for (const bool ownerGoes : {false, true}) {
        SCOPED_TRACE(ownerGoes ? "the owner goes" : "the dialog finishes twice");
        auto owner = std::make_unique<QWidget>();
        owner->show();
        MakeLexoraDialogConfirmation confirmation;
        std::optional<bool> answer;
        int ends = 0;
        QCoro::Task<> recording = Record(confirmation.ConfirmAsync(owner.get(), config, QStringLiteral("/tmp/Report.pdf"), {}),
                                         answer, ends);
        // QCoro tasks start at once and run to their first suspension, so the dialog can be looked
        // up without running the event loop.
        MakeLexoraDialog* dialog = OpenedDialog(*owner);
        ASSERT_NE(dialog, nullptr);
        if (ownerGoes) {
            // Destroying the owner deletes its child dialog before any answer was given.
            owner.reset();
        } else {
            QTest::keyClick(dialog, Qt::Key_Return);
            // Reports a second end with the opposite result; the confirmation from Enter must
            // stand.
            dialog->done(QDialog::Rejected);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return ends > 0; }, 5000));
        // Gives a late second resumption time to show up in the count.
        QTest::qWait(20);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(answer, std::optional<bool>(!ownerGoes));
    }
}

} // namespace confirmation
