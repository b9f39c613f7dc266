// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/currency.h"
#include "core/currencies/language.h"
#include "core/settings/model.h"

#include <QChar>
#include <QString>
#include <optional>

namespace solvano {

// What a currency's entry in the combo boxes tells on hover: its ISO code,
// then its rate per euro and the day of that rate ("SEK 10,9455
// (15.12.2026)"), its official rate and "fixed" ("GRD 340,750 (fixed)"), or
// that it has no rate yet ("PLN (no rate yet)"). Numbers use the system's
// decimal separator; the words are in English when no language is selected.
QString currencyTip(const Currency &currency, const Rates &rates, QChar decimalSeparator,
                    std::optional<Language> language);

} // namespace solvano
