// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/seriesrange.h"

#include "core/currencies/ecbcalendar.h"

namespace solvano {

// Counts back from `today` by calendar months or years, QDate taking the month's last day where
// the day is lacking (31 March gives 28 or 29 February), while All ignores `today`.
QDate rangeStart(SeriesRange range, QDate today) {
    switch (range) {
    case SeriesRange::OneMonth:
        return today.addMonths(-1);
    case SeriesRange::ThreeMonths:
        return today.addMonths(-3);
    case SeriesRange::OneYear:
        return today.addYears(-1);
    case SeriesRange::FiveYears:
        return today.addYears(-5);
    case SeriesRange::All:
        break;
    }
    return kFirstFixedDay;
}

} // namespace solvano
