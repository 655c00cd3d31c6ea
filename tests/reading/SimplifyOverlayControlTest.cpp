/*
 * Drives the overlay and its text surface with synthetic mouse, key and scroll calls, then reads
 * the result back from the surface, from signal spies or from grabbed pixels. Text usually goes in
 * through the overlay, which hands it to the surface. Pointer tests then ask the surface where a
 * character lies and click there, so they do not hard-code glyph widths. The text therefore has to
 * be set before a position is looked up, and a press needs its release before the next gesture
 * starts.
 */
#include "reading/SelectableTextSurfaceControl.h"
#include "reading/SimplifyOverlayControl.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace qzo::test {
namespace {

// Googletest builds a new fixture for each test, so selection, scroll offset and appearance do not
// carry over from one test to the next.
class SimplifyOverlayControlTest : public ::testing::Test
{
protected:
    SimplifyOverlayControlTest()
    {
        overlay.resize(800, 600);
        // The pixel checks of the drag test rely on this black text on white.
        overlay.UpdateAppearance(Qt::black, Qt::white, 1.0, std::nullopt, ViewerWeights::Default);
        overlay.show();
        surface = overlay.TextSurface();
    }

    // The middle of the characters [start, start + length), in surface coordinates.
    QPoint PointAt(int start, int length = 1)
    {
        // The rectangles are relative to the text itself, so the padding has to be added to reach
        // surface coordinates. Only the first rectangle counts if a range yields several. With no
        // rectangle the expectation fails, and value(0) gives an empty one, so the test goes on
        // with the padding corner instead of reading out of range.
        const QList<QRectF> rects = surface->GetRangeRects(start, length);
        EXPECT_FALSE(rects.isEmpty());
        return rects.value(0).center().toPoint() + QPoint(SimplifyOverlayControl::TextPadding, SimplifyOverlayControl::TextPadding);
    }

    void DoubleClick(QPoint point)
    {
        QTest::mouseDClick(surface, Qt::LeftButton, {}, point);
    }

    // Reports whether the key was taken. Qt passes an ignored key press on to the parent widgets,
    // so false means that no widget up to the window accepted it.
    bool SendKey(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(surface, &event);
        return event.isAccepted();
    }

    SimplifyOverlayControl overlay;
    // Borrowed from the overlay and valid only as long as it lives.
    SelectableTextSurfaceControl* surface = nullptr;
};

TEST_F(SimplifyOverlayControlTest, DragSelectsTextAndLeavesNoLinkRequest)
{
    overlay.SetText(QStringLiteral("alpha beta gamma delta"));
    QSignalSpy links(&overlay, &SimplifyOverlayControl::LinkRequested);
    // The centre of a character lies on the border between the caret before it and the caret after
    // it. Starting 4 pixels to the left and ending 6 to the right settles that: the caret falls
    // before index 0 and after index 15, the last letter of gamma.
    QTest::mousePress(surface, Qt::LeftButton, {}, PointAt(0) - QPoint(4, 0));
    QTest::mouseMove(surface, PointAt(8));
    QTest::mouseMove(surface, PointAt(15) + QPoint(6, 0));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, PointAt(15) + QPoint(6, 0));
    EXPECT_EQ(surface->SelectedText(), "alpha beta gamma");
    EXPECT_EQ(links.count(), 0);
    // The selection shows in inverted colours.
    const QImage image = overlay.grab().toImage();
    // Sampled 12 pixels below the centre to meet the line's background and not a glyph stroke.
    // Index 2 lies inside the selection, index 20 in the unselected delta. The point is mapped to
    // the overlay because the grab covers the whole overlay; widget and image coordinates agree at
    // a device pixel ratio of 1.
    EXPECT_EQ(image.pixelColor(surface->mapTo(&overlay, PointAt(2) + QPoint(0, 12))), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(surface->mapTo(&overlay, PointAt(20) + QPoint(0, 12))), QColor(Qt::white));
    // Asks the window for its focus widget instead of calling hasFocus(), which would also need
    // the window to be active.
    EXPECT_EQ(surface->window()->focusWidget(), surface);
}

TEST_F(SimplifyOverlayControlTest, DoubleClickSelectsTheWordUnderOrJustBeforeThePointer)
{
    // Apostrophe, hyphen and underscore belong to a word, the comma does not. The words start at
    // 0, 5, 19 and 23, and the spaces at 16 to 18 form the run.
    overlay.SetText(QStringLiteral("it's well-known,   x_1 done"));
    DoubleClick(PointAt(7));
    EXPECT_EQ(surface->SelectedText(), "well-known");
    DoubleClick(PointAt(0));
    EXPECT_EQ(surface->SelectedText(), "it's");
    DoubleClick(PointAt(4));  // the space right after a word
    EXPECT_EQ(surface->SelectedText(), "it's");
    // The character before index 17 is a space too, so there is no word to fall back on, and the
    // earlier selection has to go.
    DoubleClick(PointAt(17));  // inside a run of spaces: a plain press follows
    EXPECT_EQ(surface->SelectedText(), QString());
    DoubleClick(PointAt(20));
    EXPECT_EQ(surface->SelectedText(), "x_1");
}

TEST_F(SimplifyOverlayControlTest, CtrlASelectsAllCtrlCCopiesAndEscapeClears)
{
    const QString text = QStringLiteral("First line\nsecond line");
    overlay.SetText(text);
    surface->setFocus();
    QTest::keyClick(surface, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(surface->SelectedText(), text);
    // Emptied first, so that text left from elsewhere cannot satisfy the check below.
    QApplication::clipboard()->clear();
    QTest::keyClick(surface, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), text);

    // An extra Shift is tolerated above, but Alt turns the shortcut off and the key stays free for
    // others.
    EXPECT_FALSE(SendKey(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier));
    EXPECT_TRUE(SendKey(Qt::Key_Escape));
    EXPECT_EQ(surface->SelectedText(), QString());
    // With nothing left to clear, Escape is not consumed and can serve a parent widget.
    EXPECT_FALSE(SendKey(Qt::Key_Escape));
}

TEST_F(SimplifyOverlayControlTest, ClickOnALinkRaisesItsNormalizedAddressOnce)
{
    // The address covers 6 to 20. The full stop at 21 ends the sentence and is not part of the
    // link.
    overlay.SetText(QStringLiteral("Visit www.example.org. Then more text"));
    QSignalSpy links(&overlay, &SimplifyOverlayControl::LinkRequested);
    const QPoint link = PointAt(10);
    QTest::mousePress(surface, Qt::LeftButton, {}, link);
    QTest::mouseMove(surface, link + QPoint(5, 0));  // under the link drag threshold
    QTest::mouseRelease(surface, Qt::LeftButton, {}, link + QPoint(5, 0));
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links[0][0].toString(), "https://www.example.org");
    EXPECT_EQ(surface->SelectedText(), QString());

    // The same press on the link, now dragged from index 10 to 16. The movement decides between
    // click and selection, so the count stays at 1.
    QTest::mousePress(surface, Qt::LeftButton, {}, link);
    QTest::mouseMove(surface, PointAt(16));  // far enough: a selection
    QTest::mouseRelease(surface, Qt::LeftButton, {}, PointAt(16));
    EXPECT_EQ(links.count(), 1);
    EXPECT_FALSE(surface->SelectedText().isEmpty());

    links.clear();
    const QPoint plain = PointAt(30);
    QTest::mousePress(surface, Qt::LeftButton, {}, plain);
    // On plain text 4 pixels already start a selection, while 5 pixels on the link above still
    // counted as a click.
    QTest::mouseMove(surface, plain + QPoint(4, 0));  // beyond the plain drag threshold of 3
    QTest::mouseRelease(surface, Qt::LeftButton, {}, plain + QPoint(4, 0));
    EXPECT_EQ(links.count(), 0);
}

TEST_F(SimplifyOverlayControlTest, LineBreaksKeepLinkRangesOnTheirCharacters)
{
    // The given link covers two, at 4 to 6. The address in the last line is found by detection and
    // has to live beside it.
    QList<ReadingTextLink> pageLinks{{4, 3, QStringLiteral("https://two.example")}};
    overlay.SetTextContent(ReadingTextContent{QStringLiteral("one\ntwo\r\nsee www.x.org"), pageLinks});
    const QList<SelectableTextSurfaceControl::VisualLine> lines = surface->GetVisualLines();
    ASSERT_EQ(lines.size(), 3);
    // End indexes are exclusive and leave out the line break. The single \n takes index 3, the
    // \r\n takes 7 and 8, so the third line starts at 9. Folding \r\n into one character would
    // shift every link behind it by one.
    EXPECT_EQ(lines[0].EndIndex, 3);
    EXPECT_EQ(lines[1].StartIndex, 4);
    EXPECT_EQ(lines[1].EndIndex, 7);
    EXPECT_EQ(lines[2].StartIndex, 9);

    QSignalSpy links(&overlay, &SimplifyOverlayControl::LinkRequested);
    QTest::mouseClick(surface, Qt::LeftButton, {}, PointAt(5));
    // Index 16 is the first dot of the address, which covers 13 to 21.
    QTest::mouseClick(surface, Qt::LeftButton, {}, PointAt(16));
    ASSERT_EQ(links.count(), 2);
    EXPECT_EQ(links[0][0].toString(), "https://two.example");
    EXPECT_EQ(links[1][0].toString(), "https://www.x.org");
    // Makes sure that the two clicks really landed on different lines.
    EXPECT_GT(PointAt(16).y(), PointAt(5).y());
}

TEST_F(SimplifyOverlayControlTest, PointsBesideOrBetweenLinesMapToTheNearestLineEnds)
{
    overlay.SetText(QStringLiteral("short\nsecond line\nlast"));
    const int padding = SimplifyOverlayControl::TextPadding;
    // Far to the right of the short first line, at its height.
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(surface->width() - 60, PointAt(0).y()));
    EXPECT_EQ(surface->SelectionCaret(), 5);  // before the line break
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(surface->width() - 60, PointAt(0).y()));
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(PointAt(2).x(), padding / 2));
    // The exact caret depends on which half of the glyph is hit, so only the line is checked: 5 is
    // the last caret position of short.
    EXPECT_LE(surface->SelectionCaret(), 5);  // above the first line: the first line
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(PointAt(2).x(), padding / 2));
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(5, surface->height() - 5));
    // The lines start at 0, 6 and 18.
    EXPECT_EQ(surface->SelectionCaret(), 18);  // below the last line, left of it: its start
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(5, surface->height() - 5));
}

TEST_F(SimplifyOverlayControlTest, NewLinksKeepTheSelectionANewTextClearsIt)
{
    overlay.SetText(QStringLiteral("some words here"));
    surface->SelectAll();
    // Links are only an overlay on unchanged text, so the selected range stays valid; a new text
    // would leave it pointing at other characters.
    surface->SetLinks(QList<ReadingTextLink>{{0, 4, QStringLiteral("https://x")}});
    EXPECT_EQ(surface->SelectedText(), "some words here");
    surface->SetText(QStringLiteral("other"));
    EXPECT_EQ(surface->SelectedText(), QString());

    overlay.SetText(QString());
    QSignalSpy hover(surface, &SelectableTextSurfaceControl::TextHoverChanged);
    // With no text there is nothing to hit: no selection starts, and the hover state stays false,
    // so no change is signalled.
    EXPECT_FALSE(surface->BeginSelectionFromSurface(QPointF(100, 100), 1));
    EXPECT_FALSE(surface->IsTextHovered());
    EXPECT_EQ(hover.count(), 0);
}

TEST_F(SimplifyOverlayControlTest, TextAreaReachesTheBottomOfTheViewBelowTheTopInset)
{
    overlay.SetText(QStringLiteral("a little text"));
    overlay.SetTopInset(50);
    EXPECT_EQ(overlay.ScrollViewer()->viewport()->height(), 600);
    // The minimum is the larger of 1000 and the view height less the inset. Here 600 - 50 = 550
    // loses to 1000; at a height of 1400 the result is 1400 - 50 = 1350.
    EXPECT_EQ(surface->minimumHeight(), 1000);
    overlay.resize(800, 1400);
    EXPECT_EQ(surface->minimumHeight(), 1350);
    EXPECT_EQ(surface->y(), 50);
    // A negative inset counts as 0, so the area gets the full 1400.
    overlay.SetTopInset(-20);
    EXPECT_EQ(overlay.TopMargin(), 0);
    EXPECT_EQ(surface->minimumHeight(), 1400);
}

TEST_F(SimplifyOverlayControlTest, ScrollsByLineAndPageWithinTheText)
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    overlay.SetText(lines.join(u'\n'));
    const int maximum = overlay.TextHost()->height() - overlay.ScrollViewer()->viewport()->height();
    // Leaves room for a whole page of 600, the height of the viewport.
    ASSERT_GT(maximum, 600);
    // The first argument chooses the direction, true for down; the second chooses a page instead
    // of a line. A line is 40 pixels, so 40 + 600 = 640 follows, and two pages back stop at 0
    // instead of going negative.
    overlay.Scroll(true, false);
    EXPECT_EQ(overlay.VerticalOffset(), 40);
    overlay.Scroll(true, true);
    EXPECT_EQ(overlay.VerticalOffset(), 640);
    overlay.Scroll(false, true);
    overlay.Scroll(false, true);
    EXPECT_EQ(overlay.VerticalOffset(), 0);
    for (int i = 0; i < 400; ++i)
        overlay.Scroll(true, false);
    EXPECT_EQ(overlay.VerticalOffset(), maximum);
    // A new text starts at its top, whatever the offset was.
    overlay.SetText(QStringLiteral("new"));
    EXPECT_EQ(overlay.VerticalOffset(), 0);
}

TEST_F(SimplifyOverlayControlTest, AppearanceSetsColoursFontAndWeight)
{
    overlay.UpdateAppearance(Qt::yellow, Qt::darkBlue, 1.5, QStringLiteral("DejaVu Serif"), ViewerWeights::Bold);
    EXPECT_EQ(overlay.BackgroundColor(), QColor(Qt::darkBlue));
    EXPECT_EQ(surface->ForegroundBrush(), QColor(Qt::yellow));
    // A factor of 1.5 gives 36, and the line height is 1.5 times the font size: 54.
    EXPECT_DOUBLE_EQ(surface->FontSize(), 36);
    EXPECT_DOUBLE_EQ(*surface->LineHeight(), 54);
    EXPECT_EQ(surface->FontFamily(), "DejaVu Serif");
    EXPECT_EQ(surface->FontWeight(), 700);
    EXPECT_FALSE(surface->IsItalic());

    // Each update replaces the whole appearance: the bold weight goes, and a missing family brings
    // back the application font.
    overlay.UpdateAppearance(Qt::black, Qt::white, 1.0, std::nullopt, ViewerWeights::Italic);
    EXPECT_EQ(surface->FontWeight(), 400);
    EXPECT_TRUE(surface->IsItalic());
    EXPECT_EQ(surface->FontFamily(), QApplication::font().family());
    // Bioniq has no weight of its own on this surface; it must also undo the italic.
    overlay.UpdateAppearance(Qt::black, Qt::white, 1.0, std::nullopt, ViewerWeights::Bioniq);
    EXPECT_EQ(surface->FontWeight(), 400);
    EXPECT_FALSE(surface->IsItalic());
}

TEST_F(SimplifyOverlayControlTest, ApplicationCursorHidesTheSystemCursorEverywhere)
{
    overlay.SetText(QStringLiteral("hover over this text"));
    QTest::mouseMove(surface, PointAt(3));
    ASSERT_TRUE(surface->IsTextHovered());
    EXPECT_EQ(surface->cursor().shape(), Qt::IBeamCursor);

    overlay.ApplyApplicationCursor(true);
    // Each of these widgets is checked because a cursor set on a child wins over that of its
    // parent, so one forgotten widget would show the pointer again.
    for (QWidget* control : {static_cast<QWidget*>(&overlay), static_cast<QWidget*>(overlay.ScrollViewer()),
             overlay.ScrollViewer()->viewport(), overlay.TextHost(), static_cast<QWidget*>(surface)})
        EXPECT_EQ(control->cursor().shape(), Qt::BlankCursor) << control->objectName().toStdString();

    overlay.ApplyApplicationCursor(false);
    EXPECT_EQ(surface->cursor().shape(), Qt::IBeamCursor);
    // The host's cursor is removed, not set to an arrow, so it inherits from its parent again.
    EXPECT_FALSE(overlay.TextHost()->testAttribute(Qt::WA_SetCursor));
}

} // namespace
} // namespace qzo::test
