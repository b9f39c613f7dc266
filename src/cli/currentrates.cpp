// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliio.h"
#include "core/history/historystore.h"
#include "core/pastdays/newestheld.h"
#include "platform/clock.h"
#include "platform/regional.h"

namespace solvano::cli {

// Builds today's rates from the stored setup and the system's decimal separator, then passes them
// through takeNewestHeld() with the history store and the current time.
TodayRates currentRates(const Setup &setup) {
    TodayRates rates = todayRates(setup.stored, regionalSettings().decimalSeparator);
    takeNewestHeld(rates, HistoryStore(), currentTime());
    return rates;
}

} // namespace solvano::cli
