// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pastdays/chartscale.h"

#include <algorithm>
#include <cmath>

namespace solvano {
namespace {

// The smallest of 1, 2 or 5 times a power of ten that is at least `least`.
double roundStep(double least) {
    // `least` must be above zero for the logarithm. For 0.3 the power is 0.1 and 0.5 is returned;
    // for 0.07 the power is 0.01, even 0.05 is too small, and the answer is 0.1.
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= least * (1 - 1e-9))
            return factor * power;
    }
    return 10 * power;
}

std::vector<QDate> everyMonths(QDate first, QDate last, int months) {
    std::vector<QDate> days;
    // January's multiples: every 3 months falls on January, April, July,
    // October; every 12 on January.
    QDate day(first.year(), 1, 1);
    while (day < first)
        day = day.addMonths(months);
    for (; day <= last; day = day.addMonths(months))
        days.push_back(day);
    return days;
}

std::vector<QDate> everyYears(QDate first, QDate last, int years) {
    std::vector<QDate> days;
    // Rounds up to a multiple of `years`: 2023 by fives gives 2025. 2020 stays 2020, whose first
    // of January may lie before `first`, hence the check below.
    int year = (first.year() + years - 1) / years * years;
    if (QDate(year, 1, 1) < first)
        year += years;
    for (; QDate(year, 1, 1) <= last; year += years)
        days.emplace_back(year, 1, 1);
    return days;
}

std::vector<QDate> everyDays(QDate first, QDate last, int days, bool mondays) {
    std::vector<QDate> ticks;
    QDate day = first;
    // Qt counts Monday as 1 and Sunday as 7, so a Monday moves by 0 days, a Wednesday by 5 and a
    // Sunday by 1.
    if (mondays)
        day = day.addDays((8 - day.dayOfWeek()) % 7);
    for (; day <= last; day = day.addDays(days))
        ticks.push_back(day);
    return ticks;
}

} // namespace

ValueScale valueScale(double lowest, double highest, int maxSteps) {
    double span = highest - lowest;
    // A flat line has no span; a tenth of its value stands in, or a tiny minimum near zero, so
    // that the step stays above zero.
    if (!(span > 0))
        span = std::max(std::abs(highest) * 0.1, 1e-6);
    // Room for the line to breathe at either end.
    const double bottom = lowest - span * 0.04;
    const double top = highest + span * 0.04;
    ValueScale scale;
    scale.step = roundStep((top - bottom) / maxSteps);
    // From 1.02 to 1.18 with 7 steps, the padded range is 1.0136 to 1.1864, the step 0.05 and the
    // ends 1.0 and 1.2.
    scale.low = std::floor(bottom / scale.step + 1e-9) * scale.step;
    scale.high = std::ceil(top / scale.step - 1e-9) * scale.step;
    // A rounded end can add one step more than asked.
    while ((scale.high - scale.low) / scale.step > maxSteps + 1e-9) {
        // One percent more pushes the search to the next round step: 0.05 asks for 0.0505 and gets
        // 0.1.
        scale.step = roundStep(scale.step * 1.01);
        scale.low = std::floor(bottom / scale.step + 1e-9) * scale.step;
        scale.high = std::ceil(top / scale.step - 1e-9) * scale.step;
    }
    if (lowest >= 0 && scale.low < 0)
        scale.low = 0; // no factor is below nothing
    // A step of 0.05 needs 2 decimals; a step of 20 would give -1 and is held at 0.
    scale.decimals = std::max(0, int(-std::floor(std::log10(scale.step) + 1e-9)));
    return scale;
}

DayTicks dayTicks(QDate first, QDate last, int maxTicks) {
    DayTicks ticks;
    if (!first.isValid() || !last.isValid() || last < first)
        return ticks;
    // The finest interval that fits wins. A range of 730 days or less fails each round here and
    // goes on to months.
    for (int years : {1, 2, 5, 10, 20, 50}) {
        ticks.unit = DayTicks::Unit::Year;
        ticks.days = everyYears(first, last, years);
        if (first.daysTo(last) > 2 * 365 && int(ticks.days.size()) <= maxTicks)
            return ticks;
    }
    for (int months : {1, 2, 3, 6}) {
        ticks.unit = DayTicks::Unit::Month;
        ticks.days = everyMonths(first, last, months);
        if (first.daysTo(last) > 60 && int(ticks.days.size()) <= maxTicks)
            return ticks;
    }
    ticks.unit = DayTicks::Unit::Day;
    // Over 60 days with 7 ticks, weekly gives at least 8 Mondays, so every second Monday is used.
    for (auto [days, mondays] : {std::pair{1, false}, {2, false}, {7, true}, {14, true}}) {
        ticks.days = everyDays(first, last, days, mondays);
        if (int(ticks.days.size()) <= maxTicks)
            return ticks;
    }
    return ticks;
}

} // namespace solvano
