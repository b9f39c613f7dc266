// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/currency.h"
#include "core/currencies/language.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The one way a currency is found from what a person typed, for the command
// line, the search, and the windows' currency lists.
namespace solvano {

struct CurrencyFind {
    // What the text stands for: one currency, or several that share a name
    // or a symbol. Empty when nothing matches.
    QList<const Currency *> found;
    // When nothing is found and they were asked for: up to five currencies
    // with a name close to the text, the closest first.
    QList<const Currency *> candidates;

    const Currency *one() const { return found.size() == 1 ? found.first() : nullptr; }
};

// Finds by ISO code, by a symbol ("$", "kr"), by any name in Italian,
// English, French or Spanish, singular or plural, in any letter case and
// with or without accents, and by the start of a name of at least three
// letters ("Italian Lira", "lire"), or of each of its words ("zlotys",
// "crowns"). A whole name or code wins over a start. Several found come in
// the table's order, those of `first` (ISO codes, the main window's pair)
// before the rest; for a symbol, the currencies whose rates the ECB
// publishes before the others.
enum class Candidates { No, Yes };
CurrencyFind findCurrencies(QStringView text, const QStringList &first = {},
                            Candidates candidates = Candidates::No);

// Only a whole code, symbol or name: what a batch's lines are read with,
// quickly. Empty when nothing matches.
QList<const Currency *> findCurrenciesExactly(QStringView text);

// The table's name of what a person typed in a currency list when it names
// one currency ("sek", "lire turche", "Italian Lira"); any other text as it
// is, for the caller to judge.
QString currencyNameOfTyped(const QString &text);

// Why a text does not name one currency, in one sentence without a final
// stop, as the command line's errors are: which currencies it may be, or
// the close names, in the language (English when none). `text` as it is to
// be shown.
QString currencyFindProblem(const QString &text, const CurrencyFind &find,
                            std::optional<Language> language);

} // namespace solvano
