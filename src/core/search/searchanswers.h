// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/language.h"
#include "core/history/historystore.h"
#include "core/pastdays/pairconversion.h"
#include "core/search/searchquery.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The answers the desktop's search shows for a query: at most three pairs,
// each converted as the main window converts, with the rate's origin and
// day in the program's language.
namespace solvano {

// One conversion asked for: what an answer's id holds.
struct SearchPair {
    QString amount; // with a dot
    QString from;   // ISO codes
    QString to;
    std::optional<QDate> day; // none: today

    bool operator==(const SearchPair &) const = default;
};

// What the answers depend on beside the query, read from the settings.
struct SearchContext {
    TodayRates rates;
    std::optional<Language> language;
    QDate today;
    QString primary; // the main window's pair, ISO codes; empty when none is saved
    QString secondary;
};
SearchContext searchContext(const StoredSettings &stored, QChar decimalSeparator, QDate today);

// The pairs a query asks for, at most three: a word several names share
// gives one for each, the main window's currencies first; one currency
// alone is converted into the euro and into the main window's secondary
// currency.
QList<SearchPair> searchPairs(const SearchQuery &query, const SearchContext &context);

struct SearchAnswer {
    QString title;       // "100 USD = 92,35 EUR"
    QString description; // "ECB reference rate of 15.12.2026", or why there is no rate
    QString copyText;    // the converted amount; empty without one
};

// `history` holds the pair's currencies on the pair's day when that day is
// past. Never throws for a missing rate: the description says why.
SearchAnswer searchAnswer(const SearchPair &pair, const SearchContext &context,
                          const HistorySnapshot &history);

// The answer for a pair that cannot be converted, and why.
SearchAnswer unansweredSearch(const SearchPair &pair, const SearchContext &context,
                              const QString &why);

// An answer's id, and back: "100 USD EUR" or "100 USD EUR 2013-03-22".
QString searchPairId(const SearchPair &pair);
std::optional<SearchPair> searchPairOfId(const QString &id);

} // namespace solvano
