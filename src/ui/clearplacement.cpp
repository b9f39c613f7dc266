// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/clearplacement.h"

#include "ui/controls.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace solvano::ui {
namespace {

constexpr int kGap = 8; // between the two frames

QSize boundedBy(QSize size, QSize room) {
    return {std::min(size.width(), room.width()), std::min(size.height(), room.height())};
}

bool holds(QSize room, QSize size) {
    return room.width() >= size.width() && room.height() >= size.height();
}

// `at` moved the least that keeps [at, at + length) inside [low, high].
int within(int at, int length, int low, int high) {
    return std::max(low, std::min(at, high - length + 1));
}

} // namespace

QRect placeClearOf(const QRect &keepClear, QSize wanted, QSize minimum, const QRect &available) {
    const QRect avoid = keepClear.adjusted(-kGap, -kGap, kGap, kGap);
    enum Side { Right, Left, Below, Above };
    // Each side's room, in order of preference: beside it first.
    const QRect rooms[] = {
        QRect(QPoint(avoid.right() + 1, available.top()), available.bottomRight()),
        QRect(available.topLeft(), QPoint(avoid.left() - 1, available.bottom())),
        QRect(QPoint(available.left(), avoid.bottom() + 1), available.bottomRight()),
        QRect(available.topLeft(), QPoint(available.right(), avoid.top() - 1)),
    };
    QRect best;
    for (int side = 0; side < 4; ++side) {
        const QRect room = rooms[side] & available;
        if (room.isEmpty() || !holds(room.size(), minimum))
            continue;
        const QSize size = boundedBy(wanted, room.size());
        if (best.isValid() && size.width() * size.height() <= best.width() * best.height())
            continue;
        // Against the kept window's edge, level with it where the room allows.
        const int x = side == Left ? room.right() - size.width() + 1
                      : side == Right
                          ? room.left()
                          : within(keepClear.left(), size.width(), room.left(), room.right());
        const int y = side == Above ? room.bottom() - size.height() + 1
                      : side == Below
                          ? room.top()
                          : within(keepClear.top(), size.height(), room.top(), room.bottom());
        best = QRect(QPoint(x, y), size);
    }
    if (best.isValid())
        return best;
    const QSize size = boundedBy(wanted, available.size());
    return QRect(
        QPoint(within(keepClear.right() + 1, size.width(), available.left(), available.right()),
               within(keepClear.top(), size.height(), available.top(), available.bottom())),
        size);
}

void placeWindowClearOf(QWidget *window, const QWidget *other) {
    // A window only just shown may not know its frame yet; the program's
    // windows share one kind of frame.
    QSize frame = window->frameGeometry().size() - window->size();
    if (frame.isNull())
        frame = other->frameGeometry().size() - other->size();
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize()) + frame;
    const QRect outer = placeClearOf(outerGeometry(other), window->size() + frame, minimum,
                                     other->screen()->availableGeometry());
    window->resize(outer.size() - frame);
    moveOuter(window, outer.topLeft());
}

} // namespace solvano::ui
