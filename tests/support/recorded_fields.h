// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/currencies/currency.h"
#include "core/documents/ratereaders.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace solvano::test {

// What the rates window would show after a reader ran: the fields start with
// marker texts, so a field the reader leaves alone stays visible. Rates of
// currencies without a field are not shown there.
struct RecordedFields {
    QMap<QString, QString> rates{
        {"USD", "old dollar"}, {"GBP", "old pound"}, {"JPY", "old yen"},
        {"COP", "old peso"},   {"CHF", "old franc"}, {"NOK", "old crown"},
    };
    QString date = "old date";

    RateSink sink() {
        return {[this](const QString &code, const QString &text) {
                    if (rateFieldOf(code))
                        rates[code] = text;
                },
                [this](const QString &text) { date = text; }};
    }
    // Edit1..6, date
    QStringList all() const {
        QStringList shown;
        for (const Currency *currency : fieldCurrencies())
            shown << rates.value(QString(currency->code));
        return shown << date;
    }
};

} // namespace solvano::test
