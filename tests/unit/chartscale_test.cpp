// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pastdays/chartscale.h"

#include <gtest/gtest.h>

namespace {

using solvano::DayTicks;

// Checks `valueScale` on the ends, step and decimals together, over steps from 0.000005 to 200.
// The tolerances are therefore fractions of the expected step, since one fixed amount could not
// suit both extremes.
TEST(ChartScale, ValueStepsAreOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        const char *name;
        double lowest;
        double highest;
        double low;
        double high;
        double step;
        int decimals;
    };
    // An end goes past a round value that the data touches or nearly touches: 0.8252 and 1.599 at
    // step 0.2 give 0.6 and 1.8, not 0.8 and 1.6, while 1.2834 at step 0.01 stays at 1.28. The
    // last row stops at 0 instead of going one step below it.
    const Case cases[] = {
        {"the dollar since 1999", 0.8252, 1.599, 0.6, 1.8, 0.2, 1},
        {"a month of the dollar", 1.2834, 1.3274, 1.28, 1.33, 0.01, 2},
        {"the lira in dollars", 1210.83, 2346.48, 1000, 2400, 200, 0},
        {"a fixed pair: room on either side", 1936.27, 1936.27, 1925, 1945, 5, 0},
        {"the rupiah per euro", 0.00005, 0.00007, 0.000045, 0.000075, 0.000005, 6},
        {"never below nothing", 0.001, 10, 0, 12, 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const solvano::ValueScale scale = solvano::valueScale(c.lowest, c.highest);
        EXPECT_NEAR(scale.step, c.step, c.step * 1e-9);
        EXPECT_NEAR(scale.low, c.low, c.step * 1e-6);
        EXPECT_NEAR(scale.high, c.high, c.step * 1e-6);
        EXPECT_EQ(scale.decimals, c.decimals);
        // These two bounds have no tolerance, so rounding must not leave a value outside the
        // scale.
        EXPECT_LE(scale.low, c.lowest);
        EXPECT_GE(scale.high, c.highest);
        // The lira row reaches the limit, (2400 - 1000) / 200 = 7; the small allowance is for
        // floating-point division.
        EXPECT_LE((scale.high - scale.low) / scale.step, 7 + 1e-9);
    }
}

TEST(ChartScale, DayTicksFallOnRoundDays) {
    struct Case {
        const char *name;
        QDate first;
        QDate last;
        DayTicks::Unit unit;
        std::vector<QDate> days;
    };
    // A tick is a round day inside the range, not a count from its first day: from 15 April 2025,
    // every other month starts at 1 May and keeps to odd months. Both ends belong to the range, as
    // the week from 18 to 22 March shows. A last day before the first gives no ticks, with the
    // unit still Day.
    const Case cases[] = {
        {"all since 1999: every five years",
         {1999, 1, 4},
         {2026, 4, 13},
         DayTicks::Unit::Year,
         {{2000, 1, 1}, {2005, 1, 1}, {2010, 1, 1}, {2015, 1, 1}, {2020, 1, 1}, {2025, 1, 1}}},
        {"five years: every year",
         {2021, 4, 15},
         {2026, 4, 15},
         DayTicks::Unit::Year,
         {{2022, 1, 1}, {2023, 1, 1}, {2024, 1, 1}, {2025, 1, 1}, {2026, 1, 1}}},
        {"a year: every other month",
         {2025, 4, 15},
         {2026, 4, 15},
         DayTicks::Unit::Month,
         {{2025, 5, 1}, {2025, 7, 1}, {2025, 9, 1}, {2025, 11, 1}, {2026, 1, 1}, {2026, 3, 1}}},
        {"three months: every month",
         {2026, 1, 15},
         {2026, 4, 15},
         DayTicks::Unit::Month,
         {{2026, 2, 1}, {2026, 3, 1}, {2026, 4, 1}}},
        {"a month: every Monday",
         {2013, 2, 22},
         {2013, 3, 22},
         DayTicks::Unit::Day,
         {{2013, 2, 25}, {2013, 3, 4}, {2013, 3, 11}, {2013, 3, 18}}},
        {"a week: every day",
         {2013, 3, 18},
         {2013, 3, 22},
         DayTicks::Unit::Day,
         {{2013, 3, 18}, {2013, 3, 19}, {2013, 3, 20}, {2013, 3, 21}, {2013, 3, 22}}},
        {"no days", {2013, 3, 22}, {2013, 3, 21}, DayTicks::Unit::Day, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DayTicks ticks = solvano::dayTicks(c.first, c.last);
        EXPECT_EQ(ticks.unit, c.unit);
        EXPECT_EQ(ticks.days, c.days);
    }
}

} // namespace
