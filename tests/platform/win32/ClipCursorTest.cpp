#include "ClipCursor.h"
#include "Gdi.h"

#include <gtest/gtest.h>

namespace {

RECT Clip() {
    RECT clip{};
    GetClipCursor(&clip);
    return clip;
}

// The confinement is the system's own: the rectangle asked for, and the whole screen again once
// it is lifted.
TEST(ClipCursor, HoldsTheRectangleUntilLifted) {
    const RECT screen = Clip();
    const TRect window{100, 80, 478, 614};
    ClipCursor(&window);
    const RECT held = Clip();
    EXPECT_EQ(held.left, window.Left);
    EXPECT_EQ(held.top, window.Top);
    EXPECT_EQ(held.right, window.Right);
    EXPECT_EQ(held.bottom, window.Bottom);
    ClipCursor(nullptr);
    const RECT lifted = Clip();
    EXPECT_EQ(lifted.right - lifted.left, screen.right - screen.left);
    EXPECT_EQ(lifted.bottom - lifted.top, screen.bottom - screen.top);
}

} // namespace
