// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/language.h"
#include "core/pastdays/dayrate.h"
#include "core/pastdays/pairconversion.h"

#include <QList>
#include <QString>
#include <optional>

// What a conversion says about its rates, and why a currency has none, in
// the program's four languages (English when none is selected). Days are
// written for programs (2013-03-22) or for people (22.03.2013).
namespace solvano {

enum class DayStyle { Iso, People };

QString dayText(QDate day, DayStyle style);

// "ECB reference rate of 2013-03-22", "fixed euro conversion rate"; for two
// currencies whose rates differ in origin, each after its code.
QString ratesUsedText(const QList<RateUsed> &rates, std::optional<Language> language,
                      DayStyle style);

// Where a rate came from in a word or two, the same in every language, for
// a table that scripts read too: "ECB 2013-03-22", "fixed", "yours" (the
// user's own), "start" (the program's start value), the host of another
// address, "none" when there is no rate.
QString shortOriginText(const RateInUse &rate);

// One sentence naming the currency and the reason.
QString noRateText(const NoDayRate &why, std::optional<Language> language, DayStyle style);

} // namespace solvano
