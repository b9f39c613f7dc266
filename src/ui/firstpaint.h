// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

namespace solvano::ui {

// Runs `action` from the event loop once the window has been painted for the
// first time, never before.
void afterFirstPaint(QWidget *window, std::function<void()> action);

// For the start-up measurement: prints "shown" and ends the program once the
// window has been painted for the first time.
void quitAfterFirstPaint(QWidget *window);

} // namespace solvano::ui
