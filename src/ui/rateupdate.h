// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ratereaders.h"

namespace solvano::ui {

// Where a reader's rates and date go: the rates window's Edit1..Edit6 and
// Label10. The Ok button and the automatic refresh both write through it.
RateSink rateWindowSink();

} // namespace solvano::ui
