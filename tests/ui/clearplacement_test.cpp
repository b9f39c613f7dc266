// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/qt_printers.h"

#include "ui/clearplacement.h"

#include <gtest/gtest.h>

namespace {

// Where a window of 600 x 500 (at least 370 x 480) opens beside another,
// 8 pixels clear of its frame.
TEST(ClearPlacement, TakesTheSideWithTheMostRoomAndStaysOnTheScreen) {
    struct Case {
        const char *name;
        QRect keepClear;
        QSize wanted;
        QRect available;
        QRect expected;
    };
    const QSize window(600, 500);
    const QRect large(0, 0, 1600, 1200);
    const QRect small(0, 0, 800, 600);
    // Rectangles are left, top, width, height. To the right: 62 + 274 + 8 = 344. To the left: 1300
    // - 8 - 600 = 692. Beside the compact corner only 555 - 8 = 547 pixels are left, so the width
    // shrinks to that, and the top rises to 600 - 500 = 100. With 780 x 580 kept clear, 12 pixels
    // remain at the right, less than the minimum of 370, so the window keeps its 600 and lies over
    // it at 800 - 600 = 200.
    const Case cases[] = {
        {"to the right, level with it", {62, 91, 274, 137}, window, large, {344, 91, 600, 500}},
        {"to the left of one at the right edge",
         {1300, 100, 274, 137},
         window,
         large,
         {692, 100, 600, 500}},
        {"to the left of the compact corner, narrower",
         {555, 480, 248, 73},
         window,
         small,
         {0, 100, 547, 500}},
        {"beside it, narrower, on a small screen",
         {62, 91, 274, 137},
         window,
         small,
         {344, 91, 456, 500}},
        {"larger than the screen: bounded by the room beside it",
         {0, 0, 100, 100},
         {1200, 1000},
         small,
         {108, 0, 692, 600}},
        {"no room clear of it: over it, on the screen",
         {0, 0, 780, 580},
         window,
         small,
         {200, 0, 600, 500}},
        {"a screen that does not start at 0",
         {1700, 50, 274, 137},
         window,
         {1600, 0, 1280, 1024},
         {1982, 50, 600, 500}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed =
            solvano::ui::placeClearOf(c.keepClear, c.wanted, QSize(370, 480), c.available);
        EXPECT_EQ(placed, c.expected);
        // This holds for the table as well: an expected rectangle that leaves the screen fails
        // here.
        EXPECT_TRUE(c.available.contains(placed));
    }
}

} // namespace
