// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>

// The ranges of days the "Rates over time" window offers, each ending today.
namespace solvano {

enum class SeriesRange { OneMonth, ThreeMonths, OneYear, FiveYears, All };
inline constexpr SeriesRange kSeriesRanges[] = {SeriesRange::OneMonth, SeriesRange::ThreeMonths,
                                                SeriesRange::OneYear, SeriesRange::FiveYears,
                                                SeriesRange::All};

// The range's first day; All: the euro's first day, 1999-01-01.
QDate rangeStart(SeriesRange range, QDate today);

} // namespace solvano
