// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ratereaders.h"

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

// The six currencies whose euro rate the user edits (rates window Edit1..Edit6).
using EditableRateTexts = std::array<QString, 6>;

// A euro reference rate of a currency that has no rate field: units per
// euro with a decimal dot, as the ECB writes it, and the day it is of.
struct EcbRate {
    QString rate;
    QDate day;
    bool operator==(const EcbRate &) const = default;
};
// By ISO code.
using EcbRates = QMap<QString, EcbRate>;

struct Currency {
    // FirstSeventeen: the seventeen the program was made with, listed first.
    // Ecb: rates only from the ECB's documents. Former: other currencies
    // the euro replaced, at their official rate.
    enum class Group { FirstSeventeen, Ecb, Former };
    // Fixed: units per euro, as fixed by the Council. Field: one of the six
    // rate fields. Ecb: an EcbRate, once a document has brought one.
    enum class Rate { Fixed, Field, Ecb };

    QLatin1StringView name; // exact, as saved and shown
    QLatin1StringView code; // ISO 4217
    Group group;
    Rate rate;
    long double fixedRate;       // Rate::Fixed
    QLatin1StringView fixedText; // the official digits, as written
    RateField field;             // Rate::Field
    int euroYear;                // Rate::Fixed: its rate holds from 1 January of this year
};

// In the order the combo boxes list them: the design's, then the ECB's by
// name, then the former ones by name.
std::span<const Currency> currencies();
QStringList currencyNames();

// The name compared exactly and case-sensitively; nothing outside the table.
const Currency *findCurrency(const QString &name);
// An ISO code in any letter case, white space around it aside.
const Currency *findCurrencyByCode(const QString &code);
// One of the seventeen the program was made with, by ISO code.
bool isFirstSeventeen(const QString &code);
// What a combo box's text stands for: a code its currency's name, any other
// text itself.
QString currencyNameForText(const QString &text);

// A rate that is not fixed: one of the six fields or an ECB rate.
bool hasFloatingRate(const QString &name);
// The pair's factor depends on rates that change: either currency's does.
// Otherwise the factor is of fixed rates alone and no rate's day counts.
bool pairUsesFloatingRates(const QString &primary, const QString &secondary);

// Which rate texts a factor reads. The configuration's Next reads all six
// whichever currencies are chosen, so any unreadable one fails it; the
// automatic refresh and the settings load read only those of the pair.
enum class RatesRead { AllSix, PairOnly };

// The first currency of the pair whose rate comes from the ECB and that has
// none yet.
std::optional<Currency> firstWithoutRate(const QString &primary, const QString &secondary,
                                         const EcbRates &ecbRates);

// A currency of the pair that has no rate yet.
class MissingRateError : public Error {
public:
    explicit MissingRateError(const Currency &currency);
    QString currencyName;
};

// Units of `primary` per unit of `secondary`, as text with 6 decimals, or
// with at least six significant digits when either currency is not one of
// the design's seventeen. Every step is held as a 48-bit real. A name
// outside the table matches nothing: an unknown primary gives 0, an unknown
// secondary leaves the primary's rate. Throws ConvertError on the first
// rate text read that is not a number, MissingRateError for an ECB currency
// with no rate.
QString conversionFactorText(const QString &primary, const QString &secondary,
                             const EditableRateTexts &rateTexts, const EcbRates &ecbRates,
                             QChar decimalSeparator, RatesRead read = RatesRead::AllSix);

// A factor as text: 6 decimals for a pair of the design's seventeen, at
// least six significant digits otherwise.
QString factorText(long double factor, bool firstSeventeenPair, QChar decimalSeparator);

// The factor of two rates in units per euro, each held as a 48-bit real, as
// conversionFactorText computes it.
QString factorOfEuroRates(long double primaryPerEuro, long double secondaryPerEuro,
                          bool firstSeventeenPair, QChar decimalSeparator);

// The amount divided by the factor, as text with 2 decimals (the exponent
// form beyond 14 digits before the point). The amount and the quotient are held as 48-bit reals.
// Throws ConvertError when either text is not a number, MathError for a zero
// factor or a value beyond the 48-bit range.
QString convertedAmount(const QString &amountText, const QString &factorText,
                        QChar decimalSeparator);

} // namespace solvano
