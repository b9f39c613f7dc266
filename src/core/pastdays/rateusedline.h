// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/language.h"
#include "core/pastdays/dayrate.h"
#include "core/pastdays/pairconversion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The line under a conversion on a chosen day, for people: which rate was
// used, of which day and why ("ECB reference rate of Friday 22.03.2013: the
// ECB publishes none on Saturdays"), or why there is none. In the program's
// four languages, English when none is selected; days as 22.03.2013.
namespace solvano {

// `chosen` is the day asked; `fromHistory` tells a past day, answered from
// the ECB's history, from today, answered with the saved rates (whose day
// is named without a reason).
QString rateUsedLine(const QList<RateUsed> &rates, QDate chosen, bool fromHistory,
                     std::optional<Language> language);

// Why there is no rate; a day not held says how the window gets it.
QString noRateLine(const NoDayRate &why, std::optional<Language> language);

// The text of a currency box is neither a name nor a code.
QString unknownCurrencyLine(const QString &text, std::optional<Language> language);

} // namespace solvano
