// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/errors.h"

#include <QChar>
#include <QDate>
#include <QLatin1StringView>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <span>

// The currencies, the conversion factor between two of them, and the
// conversion of an amount by that factor.
namespace solvano {

struct Currency {
    // FirstSeventeen: the seventeen the program was made with, listed first.
    // Ecb: rates only from the ECB's documents. Former: other currencies
    // the euro replaced, at their official rate.
    enum class Group { FirstSeventeen, Ecb, Former };
    // Fixed: units per euro, as fixed by the Council. Field: one of the six
    // rate fields of the rates window, which the user may type. Ecb: a rate
    // of the ECB's, once a document has brought one.
    enum class Rate { Fixed, Field, Ecb };

    // What a rate field keeps and starts with; its texts are in the
    // system's notation, as the field shows them.
    struct Field {
        int number;                     // Edit1..Edit6, the order documents list them in
        QLatin1StringView settingsName; // the settings value that keeps it
        QLatin1StringView startText;    // before any rate was saved
        QLatin1StringView dotDefault;   // in place of one this system cannot read
        QLatin1StringView commaDefault;
        bool fromEcb; // the ECB publishes it (all but the peso)
    };

    QLatin1StringView name; // exact, as saved and shown
    QLatin1StringView code; // ISO 4217
    Group group;
    Rate rate;
    long double fixedRate;       // Rate::Fixed
    QLatin1StringView fixedText; // the official digits, as written
    int euroYear;                // Rate::Fixed: its rate holds from 1 January of this year
    Field field;                 // Rate::Field

    // Rate::Fixed: the first day of its fixed rate, 1 January of euroYear;
    // invalid for every other currency.
    QDate euroDay() const { return rate == Rate::Fixed ? QDate(euroYear, 1, 1) : QDate(); }
};

// The day the six rate fields' start texts are of, as the rates window shows it.
inline constexpr QLatin1StringView kFieldsStartDay("05.01.1999");

// In the order the combo boxes list them: the design's, then the ECB's by
// name, then the former ones by name.
std::span<const Currency> currencies();
QStringList currencyNames();

// The name compared exactly and case-sensitively; nothing outside the table.
const Currency *findCurrency(const QString &name);
// An ISO code in any letter case, white space around it aside.
const Currency *findCurrencyByCode(const QString &code);
// The six with a rate field, in the order of the fields (Edit1..Edit6).
const std::array<const Currency *, 6> &fieldCurrencies();
// A currency with a rate field, by ISO code; none for any other.
const Currency::Field *rateFieldOf(const QString &code);
// What a combo box's text stands for: a code its currency's name, any other
// text itself.
QString currencyNameForText(const QString &text);

// What the settings keep of a currency of the pair: the design's seventeen
// by name, as always; any other by ISO code, which reads the same whatever
// language the program speaks.
QString savedCurrencyText(const QString &name);
// The table's name of a saved text: a code, or a name as saved so far; any
// other text as it is.
QString currencyNameOfSaved(const QString &saved);

// A rate that is not fixed: one of the six fields or an ECB rate.
bool hasFloatingRate(const QString &name);
// The pair's factor depends on rates that change: either currency's does.
// Otherwise the factor is of fixed rates alone and no rate's day counts.
bool pairUsesFloatingRates(const QString &primary, const QString &secondary);

// A currency of the pair that has no rate yet.
class MissingRateError : public Error {
public:
    explicit MissingRateError(const Currency &currency);
    QString currencyName;
};

// A factor as text: six decimals from 1 up; below 1, ten significant digits
// without the zeros that end them, and never fewer than six decimals.
QString factorText(long double factor, QChar decimalSeparator);
// The factor as the main window's label has room for it: at most 15
// characters, rounded, but never fewer than six significant digits; any
// text that is no factor as it stands.
QString shownFactor(const QString &factor);

// A saved factor with a dot: read with the decimal mark it holds, a comma or
// a dot, whatever this system writes.
QString factorWithDot(const QString &factor);
// Whether `saved` is the factor `computed` stands for, to ten significant
// digits: a factor of earlier, shorter digits below 1, or of another pair,
// is not. Either with its own decimal mark.
bool isFactorOf(const QString &saved, const QString &computed);
// Whether a saved factor came from the rates that give `computed`: it is
// that factor, or was written with an earlier version's six decimals. It
// then names their origin; a save still writes the whole factor.
bool factorComesFrom(const QString &saved, const QString &computed);

// The factor of a pair from the two currencies' rates in units per euro:
// every factor the program shows is computed here. Each rate and the
// quotient are held as 48-bit reals.
QString pairFactor(long double primaryPerEuro, long double secondaryPerEuro,
                   QChar decimalSeparator);

// The amount divided by the factor, as text with 2 decimals (the exponent
// form beyond 14 digits before the point). The amount and the quotient are held as 48-bit reals.
// Throws ConvertError when either text is not a number, MathError for a zero
// factor or a value beyond the 48-bit range.
QString convertedAmount(const QString &amountText, const QString &factorText,
                        QChar decimalSeparator);

} // namespace solvano
