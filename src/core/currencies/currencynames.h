// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/currency.h"
#include "core/currencies/language.h"

#include <QString>
#include <QStringList>
#include <optional>

// The names people write a currency by, in the four languages, and its
// symbols: the design's seventeen keep the design's names, every currency
// also has ICU's (CLDR's) singular and plural names and symbols.
namespace solvano {

// The name shown for a currency in the language: the design's exactly for
// its seventeen; for the others ICU's plural, as the design's names are,
// with a capital first letter ("Corone svedesi", "Swedish kronor"). In
// English when no language is selected.
QString shownCurrencyName(const Currency &currency, std::optional<Language> language);
// The same for a name of the table; any other text as it is.
QString shownCurrencyName(const QString &name, std::optional<Language> language);

// Every name of the currency in every language, singular and plural: the
// table's, then ICU's. Duplicates left out.
const QStringList &currencyNamesOf(const Currency &currency);

// The currency's symbols in the four languages ("$", "US$", "kr"), its ISO
// code left out.
const QStringList &currencySymbolsOf(const Currency &currency);

} // namespace solvano
