// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pairchartview.h"

// The chart module's entry: the "Rates over time" window loads this module
// when it first opens, so that Qt Charts costs the program's start nothing.
extern "C" __attribute__((visibility("default"))) solvano::ui::PairChart *
solvanoCreatePairChart(QWidget *parent) {
    return new solvano::ui::PairChartView(parent);
}
