// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/pairchart.h"

// The chart module (solvano-chart.so), loaded beside the window module the
// first time a chart is made. Throws Error, naming the module and the
// loader's reason, when it cannot be loaded.
namespace solvano::ui {

PairChartFactory chartModuleFactory();

} // namespace solvano::ui
