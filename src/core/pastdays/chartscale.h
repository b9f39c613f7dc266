// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <vector>

// The steps of a chart's axes as a person reads them: values at 1, 2 or 5
// times a power of ten, days at the first of a year, of a month or on a
// Monday.
namespace solvano {

struct ValueScale {
    double low = 0; // the axis's ends, each a whole number of steps
    double high = 1;
    double step = 0.2;
    int decimals = 1; // what a step needs, no more
};

// An axis over [lowest, highest] with at most `maxSteps` steps and a little
// room above and below; a flat line gets room on either side.
ValueScale valueScale(double lowest, double highest, int maxSteps = 7);

struct DayTicks {
    enum class Unit { Day, Month, Year };
    std::vector<QDate> days; // from `first` to `last`, oldest first
    Unit unit = Unit::Day;
};

// At most `maxTicks` days between `first` and `last`: the first of January
// every 1, 2, 5 or 10 years, the first of the month every 1, 2, 3 or 6
// months, or every Monday, every other day or every day.
DayTicks dayTicks(QDate first, QDate last, int maxTicks = 7);

} // namespace solvano
