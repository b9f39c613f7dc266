// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// What a person types into the desktop's search to ask for a conversion:
// "100 usd", "100 usd in eur", "100 swedish crowns to €", "usd eur",
// "100 $ in € on 2013-03-22", "5 euro in lire", "100 kr", "usd". A search asks on every keystroke,
// so anything else is simply no query, never an error.
namespace solvano {

struct SearchQuery {
    QString amount;   // with a dot; "1" when only two currencies were typed
    QStringList from; // the ISO codes the first currency may be, in the table's order
    QStringList to;   // the same for the second; empty when none was typed
    std::optional<QDate> day;
};

// Reads a query in any letter case. A currency is what the currency finder
// takes: a code, a symbol (€ $ £ ¥ kr), a name or its start in any of the
// four languages ("yen", "zlotys", "lire"; a name several currencies share
// stands for each). A currency alone is one unit of it. The amount may be
// grouped with `groupMark`, the system's ("1.000" where it is a dot). The
// two currencies may be joined by "in", "to", "en", "a" or "=". A day, ISO
// or written in `shortDateFormat` (a QDate format, its year also whole),
// may end the query, after "on" or its Italian, French or Spanish word, or
// alone.
std::optional<SearchQuery> parseSearchQuery(QStringView text, const QString &shortDateFormat,
                                            QChar groupMark = {});

} // namespace solvano
