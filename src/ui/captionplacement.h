// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

// Where the captions of a chart's marked points go: beside their points,
// inside the plot, so that none is cut at its edge or drawn over an axis's
// labels, and none over another.
namespace solvano::ui {

struct CaptionToPlace {
    QPointF point; // the marked point, in the plot's coordinates
    QSizeF size;   // the caption's box
};

// One rectangle per caption, in order: the first of above right, above
// left, below right, below left of its point, or stacked above or below a
// caption placed before, that, moved inside the plot, covers no caption
// placed before it and no marked point; where none does, the one that
// overlaps the least. A caption larger than the plot is bound to it.
std::vector<QRectF> placeCaptions(const QRectF &plot, const std::vector<CaptionToPlace> &captions);

} // namespace solvano::ui
