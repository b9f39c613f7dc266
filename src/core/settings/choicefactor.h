// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/language.h"
#include "core/currencies/ratebook.h"

#include <QChar>
#include <QString>
#include <optional>

// The factor the configuration's Next computes for a chosen pair.
namespace solvano {

struct Conversion;

// Puts in `book` the default of each rate field whose text is no number in
// its notation, from the column the dot notation picks, as the rates window
// will show it; then computes the pair's factor from all six. Throws Error
// naming a currency of the pair that has no rate yet (in `language`), a
// MathError naming the rate that takes the factor beyond the range of the
// program's reals, or ConvertError as the factor does.
QString choiceFactor(const Conversion &conversion, RateBook &book, QChar decimalSeparator,
                     std::optional<Language> language);

} // namespace solvano
