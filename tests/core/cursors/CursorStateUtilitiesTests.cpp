/*
 * Exercises the shared cursors and the way ApplyCursor chooses between hiding, a given cursor and
 * the inherited one. The steps of the second test act on one child widget, so each starts from the
 * cursor that the step before left.
 */
#include "core/cursors/CursorStateUtilities.h"

#include <QWidget>

#include <gtest/gtest.h>

using qzo::CursorStateUtilities;

namespace {

TEST(CursorStateUtilities, SharedCursorsHaveTheirShapes)
{
    EXPECT_EQ(CursorStateUtilities::HiddenCursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(CursorStateUtilities::ArrowCursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(CursorStateUtilities::HandCursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(CursorStateUtilities::TextCursor().shape(), Qt::IBeamCursor);
}

TEST(CursorStateUtilities, ApplyCursorHidesSetsAndClears)
{
    // The cross is not applied to the child below, so seeing it there proves inheritance.
    QWidget parent;
    parent.setCursor(Qt::CrossCursor);
    auto* child = new QWidget(&parent);

    CursorStateUtilities::ApplyCursor(child, false, CursorStateUtilities::HandCursor());
    EXPECT_EQ(child->cursor().shape(), Qt::PointingHandCursor);

    // Hiding wins over a given cursor.
    CursorStateUtilities::ApplyCursor(child, true, CursorStateUtilities::TextCursor());
    EXPECT_EQ(child->cursor().shape(), Qt::BlankCursor);

    // No cursor: the child drops its own and shows its parent's again.
    CursorStateUtilities::ApplyCursor(child, false);
    // The shape alone could also come from a copied cross.
    EXPECT_FALSE(child->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(child->cursor().shape(), Qt::CrossCursor);

    CursorStateUtilities::ApplyCursor(nullptr, true);  // ignored
}

} // namespace
