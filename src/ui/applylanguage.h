// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QObject;

namespace solvano {
struct CaptionRow;
}

namespace solvano::ui {

// The control that a row of the caption table names, among the windows
// Form1, Form2 and Form4; nullptr when the row names a window or control
// that does not exist.
QObject *captionTarget(const CaptionRow &row);

} // namespace solvano::ui
