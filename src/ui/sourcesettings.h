// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/sources.h"

namespace solvano::ui {

// The rate source addresses from the Sources key: "ECB", "Teletext" (the
// gateway's host), "Quotes1".."Quotes5". A value that is absent or empty
// keeps its default; a missing key gives the defaults. Nothing writes them.
RateSources rateSourcesFromSettings();

} // namespace solvano::ui
