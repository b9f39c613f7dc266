// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace solvano::ui {

// The main window's factor (Label5) and result (Edit2) say, in the current
// language, how old the rate behind the conversion is and where it came
// from, and when the last automatic refresh failed: as a tooltip and as the
// same accessible description. Called whenever one of these may change.
void updateRateOriginTips();

} // namespace solvano::ui
