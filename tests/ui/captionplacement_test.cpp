// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/qt_printers.h"

#include "ui/captionplacement.h"

#include <gtest/gtest.h>

namespace {

using solvano::ui::CaptionToPlace;

// Captions of 120 x 16 beside points of a plot from (50, 10) to (450, 310):
// at its corners and edges, and crowded together.
TEST(CaptionPlacement, CaptionsStayInsideThePlotAndClearOfEachOther) {
    struct Case {
        const char *name;
        std::vector<QPointF> points;
    };
    const Case cases[] = {
        {"the lowest at the bottom left, the highest at the top right", {{52, 308}, {448, 12}}},
        {"the highest at the top left, the lowest at the bottom right", {{52, 12}, {448, 308}}},
        {"three points a pixel apart", {{200, 100}, {201, 101}, {202, 100}}},
        {"three points at the right edge", {{449, 150}, {449, 160}, {449, 170}}},
    };
    // QRectF takes left, top, width and height, so the plot ends at 450 and 310. A caption 120
    // wide fits only with its left edge between 50 and 330, so one for a point at 449 cannot start
    // at its point.
    const QRectF plot(50, 10, 400, 300);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CaptionToPlace> captions;
        for (QPointF point : c.points)
            captions.push_back({point, QSizeF(120, 16)});
        const std::vector<QRectF> boxes = solvano::ui::placeCaptions(plot, captions);
        // The checks below run over the boxes that came back. Without this stop an empty result
        // would pass them all.
        ASSERT_EQ(boxes.size(), c.points.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // The check uses the exact box. Only the message rounds it, so a box that sticks out
            // by a fraction can look inside in the output.
            EXPECT_TRUE(plot.contains(boxes[i])) << testing::PrintToString(boxes[i].toRect());
            EXPECT_EQ(boxes[i].size(), QSizeF(120, 16));
            // Starting at i + 1 checks a pair once and never a box against itself: 0-1, 0-2 and
            // 1-2 for three points.
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " and " << j;
        }
    }
    // Wider than the plot: bound to it.
    const std::vector<QRectF> wide = solvano::ui::placeCaptions(plot, {{{250, 150}, {500, 16}}});
    EXPECT_EQ(wide.at(0).left(), 50);
    EXPECT_EQ(wide.at(0).width(), 400);
}

} // namespace
