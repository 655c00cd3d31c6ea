/*
 * Puts the three reading overlays into a real web view control as layers and checks that they fill
 * it. The line overlay gets a fake clock and frame source, so the test can show that starting it
 * while hidden requests no frame, that showing it does, and that hiding it cancels the request.
 */
#include "ReadingFakes.h"

#include "reading/LineOverlayControl.h"
#include "reading/SimplifyOverlayControl.h"
#include "reading/SingleWordOverlayControl.h"
#include "webview/WebViewControl.h"
#include "webview/WebViewProfile.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QWebEngineProfile>

using namespace std::chrono_literals;

namespace qzo::test {
namespace {

// The host places the three overlays over the web view, hidden, at stacking order 10.
TEST(ReadingOverlayLayerTest, OverlaysCoverTheWebViewAndTheLineMovesOnlyWhileItsLayerIsShown)
{
    QWebEngineProfile* profile = WebViewProfile::CreateOffTheRecord(nullptr);
    auto* control = new WebViewControl(WebViewHostServices{nullptr, profile, nullptr, {}});
    control->resize(800, 600);
    control->show();

    FakeReadingClock clock;
    auto frameSource = std::make_unique<FakeFrameSource>();
    FakeFrameSource* frames = frameSource.get();
    auto* word = new SingleWordOverlayControl;
    auto* line = new LineOverlayControl(clock, std::move(frameSource));
    auto* clean = new SimplifyOverlayControl;
    // The casts give the three pointers one common type, which the braced list needs.
    for (QWidget* overlay : {static_cast<QWidget*>(word), static_cast<QWidget*>(line), static_cast<QWidget*>(clean)}) {
        overlay->hide();
        control->AddLayer(overlay, 10);
    }

    QStringList words;
    for (int i = 0; i < 100; ++i)
        words.append(QStringLiteral("word"));
    line->SetText(words.join(u' '));
    line->Start();  // the host may start the line before it shows the layer
    EXPECT_FALSE(frames->Pending());

    line->show();
    EXPECT_EQ(line->geometry(), line->parentWidget()->rect());
    EXPECT_EQ(line->size(), control->size());
    ASSERT_TRUE(frames->Pending());
    for (int i = 0; i < 10; ++i) {
        clock.Jump(16ms);
        frames->Step(clock.Now());
    }
    EXPECT_GT(line->Motion().Offset(), 0);

    line->hide();
    EXPECT_FALSE(frames->Pending());
    clean->show();
    EXPECT_EQ(clean->size(), control->size());
    // The text area keeps the control's full 600 pixels of height, with nothing taken off for
    // margins or a horizontal scroll bar.
    EXPECT_EQ(clean->ScrollViewer()->viewport()->height(), 600);

    // The control goes first, since a web engine profile must outlive the pages that use it.
    delete control;
    delete profile;
}

} // namespace
} // namespace qzo::test
