// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Where a window opens so that it hides nothing of another it belongs to:
// beside it, below it, to its left or above it, on the screen's available
// area.
namespace solvano::ui {

// The outer rectangle for a window of outer size `wanted` that overlaps
// none of `keepClear`: of the four sides, the one that leaves the window
// the most of its size, `wanted` itself where one can; the window is
// smaller there, never below `minimum`. Where no side has room for
// `minimum`, the window overlaps, its size bounded by `available` alone.
QRect placeClearOf(const QRect &keepClear, QSize wanted, QSize minimum, const QRect &available);

// Moves and sizes the shown `window` by the rule above, clear of `other`'s
// frame on `other`'s screen.
void placeWindowClearOf(QWidget *window, const QWidget *other);

} // namespace solvano::ui
