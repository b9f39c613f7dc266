// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/captionplacement.h"

#include <algorithm>

namespace solvano::ui {
namespace {

// Captions are placed one by one in the order given: each tries a list of boxes around its point,
// and each box is moved inside the plot, then priced by the area it covers. A placed box is not
// moved again, so earlier captions get the better spots. Tops grow downwards, and nothing is kept
// between calls.
constexpr qreal kOffset = 6;    // between a point and its caption
constexpr qreal kPointSize = 8; // of a marked point's dot
constexpr qreal kGap = 2;       // between two captions stacked

QRectF inside(QRectF box, const QRectF &plot) {
    // Shrinking comes first: std::clamp needs a lower bound not above the upper one, which a box
    // larger than the plot would break.
    box.setWidth(std::min(box.width(), plot.width()));
    box.setHeight(std::min(box.height(), plot.height()));
    box.moveLeft(std::clamp(box.left(), plot.left(), plot.right() - box.width()));
    box.moveTop(std::clamp(box.top(), plot.top(), plot.bottom() - box.height()));
    return box;
}

qreal overlap(const QRectF &a, const QRectF &b) {
    const QRectF common = a.intersected(b);
    return common.isEmpty() ? 0 : common.width() * common.height();
}

} // namespace

std::vector<QRectF> placeCaptions(const QRectF &plot, const std::vector<CaptionToPlace> &captions) {
    // All dots are gathered before any caption is placed, so that an early caption also avoids the
    // points of later ones.
    std::vector<QRectF> points;
    for (const CaptionToPlace &caption : captions)
        points.emplace_back(caption.point - QPointF(kPointSize / 2, kPointSize / 2),
                            QSizeF(kPointSize, kPointSize));
    std::vector<QRectF> placed;
    for (const CaptionToPlace &caption : captions) {
        const QPointF at = caption.point;
        const qreal w = caption.size.width();
        const qreal h = caption.size.height();
        std::vector<QRectF> candidates = {
            {at.x() + kOffset, at.y() - kOffset - h, w, h},
            {at.x() - kOffset - w, at.y() - kOffset - h, w, h},
            {at.x() + kOffset, at.y() + kOffset, w, h},
            {at.x() - kOffset - w, at.y() + kOffset, w, h},
        };
        // Near a caption placed before: stacked above or below it.
        for (const QRectF &other : placed) {
            for (qreal x : {at.x() + kOffset, at.x() - kOffset - w}) {
                // With other.top() at 100 and h at 12, the box spans 86 to 98, leaving the gap of
                // 2.
                candidates.emplace_back(x, other.top() - kGap - h, w, h);
                candidates.emplace_back(x, other.bottom() + kGap, w, h);
            }
        }
        QRectF best;
        qreal bestCost = -1;
        for (const QRectF &candidate : candidates) {
            const QRectF box = inside(candidate, plot);
            // Over another caption is worse than over a point.
            qreal cost = 0;
            // One square unit over a caption costs 1000, a whole dot only 8 * 8 = 64.
            for (const QRectF &other : placed)
                cost += 1000 * overlap(box, other);
            for (const QRectF &point : points)
                cost += overlap(box, point);
            // The -1 lets the first candidate in; on equal cost the earlier one stays.
            if (bestCost < 0 || cost < bestCost) {
                best = box;
                bestCost = cost;
            }
            if (cost == 0)
                break;
        }
        placed.push_back(best);
    }
    return placed;
}

} // namespace solvano::ui
