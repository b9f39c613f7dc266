// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/pastdays/dayrate.h"
#include "core/settings/settingsstore.h"
#include "platform/errors.h"

#include <QChar>
#include <QList>
#include <QString>

// A conversion of an amount between two currencies on a day, with the main
// window's arithmetic: today from the saved rates through the factor the
// configuration's Next computes, a past day from the ECB's history and the
// fixed rates. Numbers are written with a dot.
namespace solvano {

class Model;

// Where one currency's rate came from. StartValue: the program's own, not
// yet updated. FactorUnknown: the pair converts with a saved factor its
// rates that change do not give (a hand edit); it stands alone, with no
// code.
struct RateUsed {
    enum class Kind { Fixed, Ecb, OtherAddress, OwnRate, StartValue, FactorUnknown };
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

// The main window's pair, by name, and its factor as it stands: saved by
// the configuration's Next (or edited by hand), or the program's first pair
// before any is saved.
struct SavedPair {
    QString primary;
    QString secondary;
    QString factor;
};

// Today's rates as every face converts with them: the saved six, each read
// with the decimal mark it was saved with, the program's start values
// before any was saved and a default (a start value too) in place of one
// that does not read, and the ECB's others, each of its day; and the main
// window's pair with its factor.
struct TodayRates {
    RateBook book;
    QString address;
    QChar decimalSeparator;
    SavedPair pair;
};
TodayRates todayRates(const StoredSettings &stored, QChar decimalSeparator);
// The same from the model, which holds what the settings last loaded or
// saved: for a window, which never reads the file again.
TodayRates todayRatesOf(const Model &model, QChar decimalSeparator);

// Today's answer, the same in every face: the main window's pair converts
// with its factor as it stands, any other pair with the factor its rates
// give. `amount` has a dot. Codes are ISO codes, upper case. Throws
// NoRateError, MissingRateError (an ECB currency with no saved rate),
// ConvertError (a saved factor that is no number) or MathError.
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
