// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>

// The names of everything the program keeps in the registry, under
// HKEY_LOCAL_MACHINE. Only the settings store uses them; the names are those
// stored files already carry, so they never change.
namespace solvano::settings {

inline constexpr QLatin1String kSetupKey{"SOFTWARE\\Marbelin\\Solvano\\Setup"};
inline constexpr QLatin1String kPrimaryCurrency{"Valuta1"};
inline constexpr QLatin1String kSecondaryCurrency{"Valuta2"};
inline constexpr QLatin1String kFactor{"Fattore"};
inline constexpr QLatin1String kNotation{"format"}; // kDotNotation or kCommaNotation
inline constexpr QLatin1String kDotNotation{"dot"};
inline constexpr QLatin1String kCommaNotation{"comma"};
inline constexpr QLatin1String kLanguage{"Locale"}; // the language code as decimal text
// The six rates' names ("USD", "BTP", "YEN", "PCO", "FSV", "CNO") are on
// their currencies' rows of the currency table.
inline constexpr QLatin1String kSourceAddress{"site"};
inline constexpr QLatin1String kUpdateDate{"Date"}; // the day of the rates
// An ECB rate of a currency without a field: "ECB." and its ISO code, the
// value the rate with a dot, a space and its day as YYYY-MM-DD. The dot in
// the name keeps these apart from every name above.
inline constexpr QLatin1String kEcbRatePrefix{"ECB."};

// The "Rates over time" window: its size ("640x480"), its pair (ISO codes)
// and its range ("1m", "3m", "1y", "5y", "all"). The dot keeps these apart
// from every name above.
inline constexpr QLatin1String kOverTimeSize{"OverTime.Size"};
inline constexpr QLatin1String kOverTimeFrom{"OverTime.From"};
inline constexpr QLatin1String kOverTimeTo{"OverTime.To"};
inline constexpr QLatin1String kOverTimeRange{"OverTime.Range"};

// The rate source addresses; read at start, written by nothing.
inline constexpr QLatin1String kSourcesKey{"SOFTWARE\\Marbelin\\Solvano\\Sources"};
inline constexpr QLatin1String kEcbSource{"ECB"};
inline constexpr QLatin1String kEcbHistorySource{"ECBHistory"}; // the whole history, a ZIP
inline constexpr QLatin1String kEcb90DaysSource{"ECB90"};       // the last 90 days, XML
inline constexpr QLatin1String kTeletextHost{"Teletext"};
inline constexpr QLatin1String kQuotesSourcePrefix{"Quotes"}; // "Quotes1".."Quotes5"

} // namespace solvano::settings
