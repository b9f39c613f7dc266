// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace solvano::ui {

// Gives every edit field and combo box of the four windows the accessible
// name of the label that names it, without changing what is shown, and ties
// the check box, the language buttons, the date and the factor to the
// labels that say what they are.
void nameFieldsByTheirLabels();

// Gives the configuration, help and rates windows the window role and a name
// that tells them apart (their title bars all read "Solvano").
void nameWindowsByTheirHeadings();

} // namespace solvano::ui
