// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace solvano::ui {

// Gives every edit field and combo box of the four windows the accessible
// name of the label that names it, without changing what is shown.
void nameFieldsByTheirLabels();

} // namespace solvano::ui
