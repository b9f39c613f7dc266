// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ratereaders.h"
#include "core/settingsnames.h"

#include <iterator>

// The six editable euro rates, in the order of the rates window's fields:
// the settings value that keeps each and the defaults that the
// configuration's Next puts in place of a rate this system cannot read.
namespace solvano {

struct RateFieldRow {
    RateField field;
    QLatin1String settingsValue;
    const char *dotDefault;
    const char *commaDefault;
};

inline constexpr RateFieldRow kRateFields[] = {
    {RateField::Usd, settings::kDollarRate, "1.171", "1,171"},
    {RateField::Gbp, settings::kPoundRate, "0.70", "0,70"},
    {RateField::Jpy, settings::kYenRate, "132", "132"},
    {RateField::Cop, settings::kPesoRate, "2000", "2000"},
    {RateField::Chf, settings::kFrancRate, "1.60", "1,60"},
    {RateField::Nok, settings::kCrownRate, "8.87140", "8,87140"},
};
inline constexpr int kRateFieldCount = int(std::size(kRateFields));

} // namespace solvano
