// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/currency.h"

#include "platform/numtext.h"
#include "platform/real48.h"

namespace solvano {
namespace {

// Works out the factor between two currencies from their euro rates and converts amounts by it. A
// table row holds either a fixed rate or, when its index is not kFixed, the place of its rate
// among the six texts the caller passes. conversionFactorText() looks up both names and divides
// their rates; its text can serve convertedAmount() as the factor, given the same decimal
// separator.
constexpr int kFixed = -1;

struct Currency {
    const char *name;
    long double fixedRate; // units per euro, when editableIndex is kFixed
    int editableIndex;     // index into the rates window's six fields
};

// The ten legacy rates are the official irrevocable euro conversion rates.
constexpr std::array<Currency, 17> kCurrencies{{
    {"Austrian Shillings", 13.7603L, kFixed},
    {"Belgian Francs", 40.3399L, kFixed},
    {"Colombian Pesos", 0, 3},
    {"Dutch Guilders", 2.20371L, kFixed},
    {"Euro", 1, kFixed},
    {"Finnish Marks", 5.94573L, kFixed},
    {"French Francs", 6.55957L, kFixed},
    {"German Marks", 1.95583L, kFixed},
    {"Irish Liras", 0.787564L, kFixed},
    {"Italian Liras", 1936.27L, kFixed},
    {"Japanese YEN", 0, 2},
    {"Norvegian Crowns", 0, 5},
    {"Portuguese Scudos", 200.482L, kFixed},
    {"Spanish Pesetas", 166.386L, kFixed},
    {"Swiss Francs", 0, 4},
    {"UK Pounds", 0, 1},
    {"USA Dollars", 0, 0},
}};

// The pointer is into the constant table, so it stays valid; callers must test it for null.
const Currency *findCurrency(const QString &name) {
    for (const Currency &currency : kCurrencies)
        if (name == QLatin1String(currency.name))
            return &currency;
    return nullptr;
}

} // namespace

QStringList currencyNames() {
    QStringList names;
    for (const Currency &currency : kCurrencies)
        names << QLatin1String(currency.name);
    return names;
}

bool hasEditableRate(const QString &name) {
    const Currency *currency = findCurrency(name);
    return currency && currency->editableIndex != kFixed;
}

QString conversionFactorText(const QString &primary, const QString &secondary,
                             const EditableRateTexts &rateTexts, QChar decimalSeparator,
                             RatesRead read) {
    auto editableRate = [&](std::size_t index) {
        return roundToReal48(strToFloat(rateTexts[index], decimalSeparator));
    };
    // The values are dropped: this pass runs for the exception an unreadable text raises, even
    // when both currencies of the pair have fixed rates.
    if (read == RatesRead::AllSix) {
        for (std::size_t i = 0; i < rateTexts.size(); ++i)
            editableRate(i);
    }

    auto rateOf = [&](const Currency &currency) {
        return currency.editableIndex == kFixed ? roundToReal48(currency.fixedRate)
                                                : editableRate(currency.editableIndex);
    };

    // Italian Liras over German Marks: 1936.27 / 1.95583 gives 989.999131. Starting from 0 leaves
    // a defined value when the primary is not found.
    long double factor = 0;
    if (const Currency *currency = findCurrency(primary))
        factor = rateOf(*currency);
    if (const Currency *currency = findCurrency(secondary))
        factor = roundToReal48(divide(factor, rateOf(*currency)));
    return formatFixed(factor, 6, decimalSeparator);
}

// Divides because the factor is units of the primary per unit of the secondary: 1936.27 liras by
// 989.999131 give 1.96 marks.
QString convertedAmount(const QString &amountText, const QString &factorText,
                        QChar decimalSeparator) {
    const long double amount = roundToReal48(strToFloat(amountText, decimalSeparator));
    const long double factor = strToFloat(factorText, decimalSeparator);
    const long double result = roundToReal48(divide(amount, factor));
    return formatFixed(result, 2, decimalSeparator);
}

} // namespace solvano
