// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ratereaders.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace solvano::test {

// What the rates window would show after a reader ran: the fields start with
// marker texts, so a field the reader leaves alone stays visible.
struct RecordedFields {
    QMap<RateField, QString> rates{
        {RateField::Usd, "old dollar"}, {RateField::Gbp, "old pound"},
        {RateField::Jpy, "old yen"},    {RateField::Cop, "old peso"},
        {RateField::Chf, "old franc"},  {RateField::Nok, "old crown"},
    };
    QString date = "old date";

    RateSink sink() {
        return {[this](RateField field, const QString &text) { rates[field] = text; },
                [this](const QString &text) { date = text; }};
    }
    QStringList all() const { return QStringList(rates.values()) << date; } // Edit1..6, date
};

} // namespace solvano::test
