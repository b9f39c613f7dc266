// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/dayrate.h"
#include "core/settingsstore.h"
#include "platform/errors.h"

#include <QChar>
#include <QList>
#include <QString>

// A conversion of an amount between two currencies on a day, with the main
// window's arithmetic: today from the saved rates through the factor the
// configuration's Next computes, a past day from the ECB's history and the
// fixed rates. Numbers are written with a dot.
namespace solvano {

// Where one currency's rate came from.
struct RateUsed {
    enum class Kind { Fixed, Ecb, OtherAddress, OwnRate };
    QString code;
    Kind kind = Kind::Fixed;
    QDate day;       // Ecb and OtherAddress: the rate's day, when known
    QString address; // OtherAddress
};

struct PairConversion {
    QString factor;        // units of the first currency per unit of the second
    QString result;        // the amount converted, with the result field's digits
    QList<RateUsed> rates; // of the pair's currencies but the euro, each once
};

// A currency of the pair has no rate on the day.
class NoRateError : public Error {
public:
    explicit NoRateError(NoDayRate why);
    NoDayRate why;
};

// Today's rates as the main window uses them after the configuration's
// Next: the saved six (a default in place of one this system cannot read)
// and the ECB's others, each of its day.
struct TodayRates {
    RateBook book;
    QString address;
    QChar decimalSeparator;
};
TodayRates todayRates(const StoredSettings &stored, QChar decimalSeparator);

// `amount` has a dot. Codes are ISO codes, upper case. Throws NoRateError,
// MissingRateError (an ECB currency with no saved rate), ConvertError or
// MathError.
PairConversion convertToday(const QString &amount, const QString &from, const QString &to,
                            const TodayRates &rates);
PairConversion convertOnDay(const QString &amount, const QString &from, const QString &to,
                            QDate day, const HistorySnapshot &history, QDate today);

// A currency's rate as a conversion uses it, today or on a past day, in the
// same terms: where it came from and its day, and its text.
struct RateInUse {
    RateUsed used;
    QString text; // units per euro with a dot; empty when there is none
};
// Today's, as convertToday uses it.
RateInUse todayRate(const QString &code, const TodayRates &rates);
// A past day's, from the history, as convertOnDay uses it.
RateInUse pastRate(const DayRate &rate);

} // namespace solvano
