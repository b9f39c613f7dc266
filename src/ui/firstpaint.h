// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace solvano::ui {

// For the start-up measurement: prints "shown" and ends the program once the
// window has been painted for the first time.
void quitAfterFirstPaint(QWidget *window);

} // namespace solvano::ui
