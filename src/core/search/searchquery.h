// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// What a person types into the desktop's search to ask for a conversion:
// "100 usd", "100 usd in eur", "100 swedish crowns to €", "usd eur",
// "100 $ in € on 2013-03-22". A search asks on every keystroke, so anything
// else is simply no query, never an error.
namespace solvano {

struct SearchQuery {
    QString amount;   // with a dot; "1" when only two currencies were typed
    QStringList from; // the ISO codes the first currency may be, in the table's order
    QStringList to;   // the same for the second; empty when none was typed
    std::optional<QDate> day;
};

// Reads a query in any letter case. A currency is an ISO code of the
// program's currencies, a symbol (€ $ £ ¥) or words of names ("yen",
// "zlotys", "swedish crowns"; a word several names share stands for each).
// The two currencies may be joined by "in", "to", "en", "a" or "=". A day,
// ISO or written in `shortDateFormat` (a QDate format), may end the query,
// after "on" or its Italian, French or Spanish word, or alone.
std::optional<SearchQuery> parseSearchQuery(QStringView text, const QString &shortDateFormat);

} // namespace solvano
